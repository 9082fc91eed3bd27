#pragma once
// Access to any settings file: keys, whole sections and the write-error box. A file name without a folder lies in
// the Windows folder. Writes answer 1 when written and 0 when the file could not be written. A null value
// (QString()) deletes the key; a null entry list deletes the section.
#include <QString>

namespace app::settings {

// The value into buffer (at most bufferSize - 1 characters); answers its length, 0 when missing or empty.
int GetIniString(const QString& section, const QString& key, QString& buffer, int bufferSize, const QString& file);
// The value (at most 8,191 characters, trailing blanks removed), or the default when the key gives nothing.
QString ReadIniDefault(const QString& section, const QString& key, const QString& defaultValue, const QString& file);
int WriteIniKey(const QString& section, const QString& key, const QString& value, const QString& file);
// As WriteIniKey. A failed write shows the write-error box unless errorFlag is already -1 and then sets it to -1;
// a successful write sets it to 0. One flag per series of writes shows the box once for the series.
int WriteIniChecked(const QString& section, const QString& key, const QString& value, const QString& file,
                    const QString& displayName, int& errorFlag);

// The section's entries "key=value", each followed by a NUL, into buffer; answers the number of characters.
// When they do not fit into bufferSize - 1 characters they are cut and the answer is bufferSize - 2.
int ReadIniSection(const QString& section, QString& buffer, int bufferSize, const QString& file);
// Replaces the section's entries by the NUL-separated entries of the text (an empty entry ends the list);
// a null text deletes the section.
int WriteIniSection(const QString& section, const QString& entries, const QString& file);
int WriteIniSectionChecked(const QString& section, const QString& entries, const QString& file,
                           const QString& displayName, int& errorFlag);
// The same as WriteIniSectionChecked, under the name other parts of the program call.
int WriteIniSection(const QString& section, const QString& entries, const QString& file, const QString& displayName,
                    int& errorFlag);
// Leaves the section with no entries (its heading stays).
int ClearIniSection(const QString& section, const QString& file);
// Removes the whole section, with the write-error box.
int DeleteIniSection(const QString& section, const QString& file, const QString& displayName, int& errorFlag);
// Writes the source section's entries (up to 32,767 characters) as the target section of the same file.
int CopyIniSection(const QString& sourceSection, const QString& targetSection, const QString& file);
// The lines after the section's heading up to the next line that begins with "[", each followed by a NUL, read
// from the file as plain text. A missing file gives "". A read error asks Abort/Retry/Ignore.
void ReadIniSectionText(const QString& section, QString& text, int unused, const QString& file);

// WIN.INI of the Windows folder.
int GetWinIniString(const QString& section, const QString& key, QString& buffer, int bufferSize);
// There is no registry here: no key exists.
bool RegistryKeyExists(const QString& keyPath);
// The box: OK only, the program's title.
void IniWriteErrorBox(const QString& file, const QString& displayName);
// Its text.
QString IniWriteErrorText(const QString& file, const QString& displayName);

}  // namespace app::settings
