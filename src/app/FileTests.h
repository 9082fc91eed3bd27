#pragma once
// File tests: whether a file is there with data, and whether it can be opened while other programs use it.
#include <QString>

namespace app {

// True when a regular file with at least one byte is there. An empty path, an empty file, a missing file or
// folder give False without a box; other errors ask Abort/Retry/Ignore (Retry reads again).
bool FileExistsWithData(const QString& path);
// 1 when the file has data, 0 when it is empty, -1 when it is absent or its length cannot be read.
int FileState(const QString& path);
inline int FileLengthState(const QString& path) { return FileState(path); }
// The file's length in bytes; 0 for an empty path; raises RuntimeError when it cannot be read.
qint64 FileSize(const QString& path);
// path: the name as given when it is a file with data, else the name in the program folder; found -1 when that
// one is a file with data, else 0.
void LocateFile(const QString& name, QString& path, int& found);

// 0 when the file can be opened for input with a lock against all other users (70 when another holds a lock),
// else the run-time error number.
long TryExclusiveOpen(const QString& path);
// 0 when the file can be opened for input (70 when another holds it exclusively), else the error number.
long TryOpenForInput(const QString& path);
// 0 when the exclusive open succeeds; 70 tells the user the data files are in use and gives -1; other errors
// give their number.
long DataFilesInUse(const QString& path);
// 0 when the file can be opened for input; otherwise asks Abort/Retry/Ignore (Retry tries again) and gives the
// error number. answer receives the last answer (IDABORT, IDRETRY or IDIGNORE) when a box was shown.
long RetryWhileFileInUse(const QString& path, int& answer);

}  // namespace app
