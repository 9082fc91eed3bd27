#pragma once
// Where the program's files live: the program folder (ORBISK_HOME, else ~/.local/share/orbisk) and the
// Windows folder (ORBISK_WINDIR, else ~/.config/orbisk). Both are created on first use.
#include <QString>

namespace platform {

QString ProgramFolder();   // no trailing separator
QString WindowsFolder();   // no trailing separator
// A file of the folder, found without regard to case (files made on Windows may differ in case);
// when none exists the name is joined as given.
QString FileInFolder(const QString& folder, const QString& fileName);
inline QString ProgramFile(const QString& fileName) { return FileInFolder(ProgramFolder(), fileName); }
inline QString WindowsFile(const QString& fileName) { return FileInFolder(WindowsFolder(), fileName); }

}  // namespace platform
