#pragma once
// Path and file-name helpers. Both "\" (paths written on Windows) and "/" (this system's own) count as folder
// separators; joining adds "/".
#include <QString>

namespace app {

// folder & separator & name; the separator is added only when the folder does not already end with one.
QString JoinPath(const QString& folder, const QString& name);
inline QString JoinPathFile(const QString& folder, const QString& name) { return JoinPath(folder, name); }
// The path up to and including its last separator; "" when it has none.
QString FolderOfPath(const QString& path);
// The part after the last separator; the path itself when it has none.
QString FileNameOnly(const QString& path);
// One trailing separator dropped, then characters dropped until the text ends with a separator (kept) or ":".
QString ParentFolder(const QString& path);
// "." & the text after the last "."; "" for an empty name.
QString FileExtensionText(const QString& fileName);
// The text after the last occurrence of the character; "" when it does not occur or the text is empty.
QString TextAfterLast(const QString& text, QChar character);
// The text before the first " - "; the whole text when it has none.
QString TextBeforeSpacedDash(const QString& text);
// A drive-relative name ("C:qxdata.log": a letter and a colon with no separator after them, a file in the drive's
// current folder) as a name in the current folder ("qxdata.log"); any other name unchanged.
QString CurrentFolderName(const QString& name);
// Each of \ : * ? / | < > and the double quote replaced by "_".
QString SafeFileName(const QString& text);
// True for an acceptable path and file name: no blanks or forbidden characters, a drive colon only at position 2
// after a letter, no empty or dot-led part after a separator, one dot per name part, extensions of at most 3.
bool IsValidFileName(const QString& text);

// The absolute folder form of a path (relative paths taken from the current folder), ending in a separator.
QString FullFolderPath(const QString& path);
// Creates the folder and any missing parents; sets failed (and never clears it) when it cannot, after a box.
// An existing folder counts as made.
void MakeFolderTree(const QString& path, bool& failed);
// 0 when the path can be listed; 75 and 76 are given back at once, other errors ask Retry/Cancel first.
long CheckPathAccess(const QString& path);
// 0 when the folder exists or the path is a drive ("C:" or "C:\"); 76 when it does not; others as CheckPathAccess.
long CheckFolderExists(const QString& path);

}  // namespace app
