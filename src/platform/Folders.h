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

// What one stat() of a path tells, compared to see whether a file read earlier is still the same file. The change
// time is in it because a writer may put the modification time back (copies keeping times, archives unpacked):
// the system moves the change time on every write and no program can set it.
struct FileStamp {
    bool exists = false;
    bool isDir = false;
    bool isRegular = false;  // a plain file (after following links): no folder, pipe, device or socket
    qint64 size = 0;
    qint64 modifiedNs = 0;  // modification time, nanoseconds since the epoch
    quint64 inode = 0;
    qint64 changedNs = 0;   // status change time, nanoseconds since the epoch
    bool operator==(const FileStamp&) const = default;
};
FileStamp StatFile(const QString& path);
// True when the stamp's modification and change times lie far enough in the past that a later change of the file
// must move them: the file system's clock ticks coarsely, so a file changed twice within one tick keeps its time.
bool StampSettled(const FileStamp& stamp);

}  // namespace platform
