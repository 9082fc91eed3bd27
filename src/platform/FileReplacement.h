#pragma once
// Files replaced whole or not at all: the one way the program writes a file that takes the place of another.
//
// The new content goes into a new file beside the target, which takes the target's place only once every byte has
// reached it. Each step is checked: the write, the flush of Qt's write buffer (a file smaller than the buffer meets
// a full disk or a file-size limit only there, and QSaveFile::commit() alone would then put an empty file in the
// old one's place), the sync and the close. On any failure the new file is removed, the old file stays as it was and
// the error carries the run-time error number of the failing system call (61 "Disk full" for a full disk or a
// file-size limit, 70 "Permission denied", ...), so that the caller's error box tells the user what went wrong.
// A target that exists and is not a regular file (a named pipe, a device, a socket, a folder) is refused before
// anything is made: the program writes only into regular files, never in the place of a pipe or a device.
#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include "platform/ErrorBox.h"

namespace platform {

class FileReplacement {
public:
    // directWriteFallback: where no new file can be made beside the target (a folder that cannot be written, a
    // device), write the target in place; the old content is then lost on a failure.
    explicit FileReplacement(const QString& path, bool directWriteFallback = false);
    // Call before open(): the new file is readable and writable by its owner alone (0600) from its creation on,
    // whatever the old file allowed (a file that holds secrets, such as password hashes).
    void setOwnerOnly() { ownerOnly_ = true; }
    ~FileReplacement();  // a replacement that was not committed is cancelled: the old file stays
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    bool open();
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // Flushes, syncs and puts the new file in the target's place; false (and the old file kept) on any failure.
    bool commit();
    // Drops the new file; the old one stays.
    void cancel();

    bool failed() const { return number_ != 0; }
    long errorNumber() const { return number_; }
    // The error as a RuntimeError: the number, its standard description and the file's name.
    RuntimeError error() const;
    // The system's words for the failure ("No space left on device"), for boxes that show a file's error text. A
    // target that is no regular file: the sentence that names it and what it is.
    const QString& errorText() const { return text_; }
    [[noreturn]] void raise() const { throw error(); }

private:
    bool fail(int errorCode);
    bool refuseNonRegularTarget();  // true (and the error set) when the target is there and no regular file
    QSaveFile file_;
    QString path_;
    long number_ = 0;
    QString text_;
    bool open_ = false;
    bool ownerOnly_ = false;
    bool notRegular_ = false;
};

// What a path that exists and is not a regular file is (after following links): "a named pipe", "a device", "a
// socket", "a folder"; empty when it is missing or a regular file.
QString NonRegularFileKind(const QString& path);
// The sentence a refusal to write into it gives: "<path> is a named pipe, not a regular file: ...".
QString NonRegularFileText(const QString& path, const QString& kind);

// Who may read the file a whole-file write makes: as the old file allowed (a new file: as the umask lets everyone),
// or its owner alone.
enum class FileAccess { AsBefore, OwnerOnly };

// Writes the bytes as the whole new content of path. Returns false on failure with the old file kept whole; error,
// when given, receives what failed.
bool WriteWholeFile(const QString& path, const QByteArray& bytes, RuntimeError* error = nullptr,
                    FileAccess access = FileAccess::AsBefore);
// The same, throwing the RuntimeError of the failure (for steps run under an error box).
void WriteWholeFileOrRaise(const QString& path, const QByteArray& bytes, FileAccess access = FileAccess::AsBefore);

// A file that holds a secret and was left readable by others (made by an older version, or by hand): from now on
// its owner alone may read and write it. Nothing when the file is missing or already private.
void KeepFileToOwner(const QString& path);

}  // namespace platform
