#pragma once
// Whole-file helpers, file dates and the program's own paths.
#include <QDateTime>
#include <QString>

namespace app {

// True after deleting the file; False when there is no such file or it cannot be deleted.
bool DeleteFile(const QString& path);
// "" after creating (or emptying) the file; "0" on failure.
QString CreateEmptyFile(const QString& path);
// "" after writing the text and CR LF as the whole file (replaced in one step); "0" on failure.
QString WriteTextFile(const QString& path, const QString& text);
// The whole file as text (UTF-8, or Latin-1 for files that are not UTF-8); "0" on failure.
QString ReadTextFile(const QString& path);
// The number of lines (a last line without a line break counts); raises RuntimeError on failure.
long CountLines(const QString& path);
// True for a folder; False also when the path cannot be read.
bool IsFolder(const QString& path);
// Copies source over target; error receives 0 on success, else the run-time error number (also returned).
long CopyFileTrap(const QString& source, const QString& target, long& error);
// The program folder's file names matching the pattern (case ignored), joined by "," in listing order.
QString ListProgramFiles(const QString& pattern);
// The file's last-write date in the system's short date form; "" when it cannot be read.
QString FileDateText(const QString& path);
// The short date and "hh:mm am/pm"; both "" when the date cannot be read.
void FileDateTimeTexts(const QString& path, QString& dateText, QString& timeText);
// The creation or last-write time as a local date-time; a null QDateTime when the file is absent or empty.
// (Where the file system keeps no creation time, the last-write time stands in.)
QDateTime FileCreatedTime(const QString& path);
QDateTime FileModifiedTime(const QString& path);
// Whole hours from UTC to local time now.
int UtcOffsetHours();
// The label of the file system the path lies on ("" when it has none).
QString VolumeLabel(const QString& path);
// Paths have no short form here: the path itself.
QString ShortPathName(const QString& path);
// Where a file dialog starts: the folder of the file last chosen in it while that folder exists, else the program
// folder (never the folder the program happened to be started from); with a name, that name in that folder. A name
// that holds a folder of its own starts there.
QString FileDialogStartPath(const QString& lastChosen, const QString& name = QString());
// The program folder joined with the help file name.
QString HelpFilePath();
// The running program's file.
QString ExeFilePath();
// The folder of the system's shared files, and of the suite's settings files (both the Windows folder here).
QString SystemFolder();
QString WindowsFolderPath();

inline const QString kHelpFileName = QStringLiteral("Orbisk.chm");

}  // namespace app
