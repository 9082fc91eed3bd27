#include "platform/FileReplacement.h"

#include "platform/RuntimeErrors.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
}  // namespace

QString NonRegularFileKind(const QString& path) {
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) return QString();
    if (S_ISREG(st.st_mode)) return QString();
    if (S_ISFIFO(st.st_mode)) return QStringLiteral("a named pipe");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return QStringLiteral("a device");
    if (S_ISSOCK(st.st_mode)) return QStringLiteral("a socket");
    if (S_ISDIR(st.st_mode)) return QStringLiteral("a folder");
    return QStringLiteral("no regular file");
}

QString NonRegularFileText(const QString& path, const QString& kind) {
    return QStringLiteral("%1 is %2, not a regular file: the program writes only into regular files, never in the "
                          "place of a pipe, a device or a folder")
        .arg(path, kind);
}

FileReplacement::FileReplacement(const QString& path, bool directWriteFallback) : file_(path), path_(path) {
    file_.setDirectWriteFallback(directWriteFallback);
}

FileReplacement::~FileReplacement() { cancel(); }

bool FileReplacement::fail(int errorCode) {
    // The system's code of the failing call comes first; Qt's coarse error is the fallback.
    number_ = RuntimeErrorFromFileError(file_.error() == QFileDevice::NoError ? QFileDevice::WriteError : file_.error(),
                                        errorCode, path_);
    if (number_ == 0) number_ = kErrDeviceIO;
    text_ = errorCode != 0 ? QString::fromLocal8Bit(std::strerror(errorCode)) : file_.errorString();
    cancel();
    return false;
}

void FileReplacement::cancel() {
    if (!open_) return;
    open_ = false;
    file_.cancelWriting();
    file_.commit();  // after cancelWriting this only removes the new file
}

bool FileReplacement::refuseNonRegularTarget() {
    const QString kind = NonRegularFileKind(path_);
    if (kind.isEmpty()) return false;
    number_ = kErrPathFileAccess;
    text_ = NonRegularFileText(path_, kind);
    notRegular_ = true;
    return true;
}

bool FileReplacement::open() {
    if (failed()) return false;
    // The system takes a name only up to a NUL: the file made would be another one, named by the part before it.
    if (path_.contains(QChar(u'\0'))) {
        number_ = kErrBadFileName;
        text_ = QStringLiteral("The file name holds a NUL character");
        return false;
    }
    // A pipe or a device would be replaced by a regular file (or, written in place, take the report somewhere the
    // user never chose): refused before anything is made.
    if (refuseNonRegularTarget()) return false;
    errno = 0;
    if (!file_.open(QIODevice::WriteOnly)) {
        const int code = errno;
        number_ = RuntimeErrorFromFileError(file_.error(), code, path_);
        if (number_ == 0) number_ = kErrPathFileAccess;
        text_ = file_.errorString();
        return false;
    }
    open_ = true;
    // The new file is private before a byte of it is written; the rename keeps its mode.
    if (ownerOnly_ && !file_.setPermissions(kOwnerOnly)) return fail(errno);
    return true;
}

bool FileReplacement::write(const char* data, qint64 size) {
    if (!open_ || failed()) return false;
    qint64 done = 0;
    while (done < size) {
        errno = 0;
        const qint64 wrote = file_.write(data + done, size - done);
        if (wrote <= 0) return fail(errno);
        done += wrote;
    }
    return true;
}

bool FileReplacement::commit() {
    if (!open_ || failed()) return false;
    // What is still in Qt's buffer is written here: its failure is the write's failure.
    errno = 0;
    if (!file_.flush()) return fail(errno);
    // The target may have become a pipe or a device while the new file was written.
    if (refuseNonRegularTarget()) {
        cancel();
        return false;
    }
    const int handle = file_.handle();
    if (handle >= 0 && ::fdatasync(handle) != 0 && errno != EINVAL && errno != EROFS) return fail(errno);
    errno = 0;
    open_ = false;
    if (!file_.commit()) {
        const int code = errno;
        number_ = RuntimeErrorFromFileError(file_.error() == QFileDevice::NoError ? QFileDevice::RenameError
                                                                                   : file_.error(),
                                            code, path_);
        if (number_ == 0) number_ = kErrPathFileAccess;
        text_ = code != 0 ? QString::fromLocal8Bit(std::strerror(code)) : file_.errorString();
        return false;
    }
    return true;
}

RuntimeError FileReplacement::error() const {
    const long number = number_ != 0 ? number_ : long(kErrPathFileAccess);
    if (notRegular_) return RuntimeError(number, text_);
    return RuntimeError(number, RuntimeErrorDescription(number));
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes, RuntimeError* error, FileAccess access) {
    FileReplacement file(path);
    if (access == FileAccess::OwnerOnly) file.setOwnerOnly();
    if (file.open() && file.write(bytes) && file.commit()) return true;
    if (error) *error = file.error();
    return false;
}

void WriteWholeFileOrRaise(const QString& path, const QByteArray& bytes, FileAccess access) {
    FileReplacement file(path);
    if (access == FileAccess::OwnerOnly) file.setOwnerOnly();
    if (!(file.open() && file.write(bytes) && file.commit())) file.raise();
}

void KeepFileToOwner(const QString& path) {
    // QFile's ReadUser/WriteUser are the owner's bits seen by the owner: they are no wider access.
    const QFileDevice::Permissions given = QFile::permissions(path);
    if (given & ~(kOwnerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser)) QFile::setPermissions(path, kOwnerOnly);
}

}  // namespace platform
