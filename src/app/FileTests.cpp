/*
 * Answers questions about files by asking the operating system afresh on each call, with nothing
 * remembered in between. Two local helpers do the work: one reads a length without opening the
 * file, the other opens it, tries a lock and closes it again. The public functions turn the
 * helpers' error numbers into flags, raised errors or boxes for the user. No lock outlives the
 * call, so a 0 describes that moment and a caller's own later open can still fail.
 */
#include "app/FileTests.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include "app/ErrorTexts.h"
#include "app/FileNames.h"
#include "app/MessageBoxes.h"
#include "platform/ErrorBox.h"
#include "platform/Folders.h"
#include "platform/RuntimeErrors.h"
#include "platform/UiService.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The length of a regular file, or the run-time error of reading it (a folder counts as no file).
long lengthOf(const QString& path, qint64& length) {
    // Cleared first, so that every error return leaves a length of 0.
    length = 0;
    if (path.isEmpty()) return platform::kErrBadFileNameOrNumber;
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return platform::RuntimeErrorFromErrno(errno, path);
    // stat follows symbolic links, so a link to a regular file passes, while folders, devices and
    // pipes are reported as not found.
    if (!S_ISREG(status.st_mode)) return platform::kErrFileNotFound;
    length = status.st_size;
    return 0;
}

// Opens for input and takes a non-blocking lock; 0 or the run-time error number. Locks are advisory here: they
// keep out every program that asks for one, as this program's own opens do.
long openWithLock(const QString& path, int lockKind) {
    if (path.isEmpty()) return platform::kErrBadFileNameOrNumber;
    // Read-only is enough even for LOCK_EX, because flock does not ask for write access. O_CLOEXEC
    // keeps the descriptor out of programs started meanwhile, which would otherwise hold the lock
    // beyond the close below.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return platform::RuntimeErrorFromErrno(errno, path);
    long number = 0;
    struct stat status {};
    // A read-only open succeeds on a folder, so folders are turned away here. LOCK_NB makes a held
    // lock fail at once instead of waiting, and errno is read before close can change it.
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode))
        number = platform::kErrPathFileAccess;
    else if (::flock(fd, lockKind | LOCK_NB) != 0)
        number = platform::RuntimeErrorFromErrno(errno, path);
    ::close(fd);  // also releases the lock
    return number;
}

}  // namespace

namespace app {

bool FileExistsWithData(const QString& path) {
    if (path.isEmpty()) return false;
    bool result = false;
    platform::StepRunner runner(
        [&](const platform::RuntimeError& error) {
            return app::RunTimeErrorText(int16_t(error.number())) + QStringLiteral(" while checking for file ") +
                   path;
        },
        platform::StepRunner::Default::Ignore);
    runner.step([&] {
        qint64 length = 0;
        const long number = lengthOf(path, length);
        // Errors meaning that nothing usable is there become a quiet False. The others are raised
        // so that the runner can ask the user; after Ignore the result is still its initial false.
        switch (number) {
        case 0: result = length > 0; break;
        case platform::kErrInvalidCall:
        case platform::kErrFileNotFound:
        case platform::kErrDeviceUnavailable:
        case platform::kErrPathNotFound: result = false; break;
        default: platform::RaiseRuntimeError(number);
        }
    });
    return result;
}

int FileState(const QString& path) {
    qint64 length = 0;
    if (lengthOf(path, length) != 0) return -1;
    return length > 0 ? 1 : 0;
}

qint64 FileSize(const QString& path) {
    if (path.isEmpty()) return 0;
    qint64 length = 0;
    const long number = lengthOf(path, length);
    if (number != 0) platform::RaiseRuntimeError(number);
    return length;
}

void LocateFile(const QString& name, QString& path, int& found) {
    // When the name fails the test, path becomes the program folder's even if no file is there;
    // the next line tests whichever was chosen.
    path = FileExistsWithData(name) ? name : platform::FileInFolder(platform::ProgramFolder(), name);
    found = FileExistsWithData(path) ? -1 : 0;
}

long TryExclusiveOpen(const QString& path) { return openWithLock(path, LOCK_EX); }

long TryOpenForInput(const QString& path) { return openWithLock(path, LOCK_SH); }

long DataFilesInUse(const QString& path) {
    const long number = TryExclusiveOpen(path);
    if (number != platform::kErrPermissionDenied) return number;
    // The last 8 characters are cut as the file name: "/data/x/FILE.DAT" shows "/data/x/". A
    // shorter path is shown whole, since left() with a negative count returns all the text.
    app::InfoBox(QStringLiteral("Data files on:") + kCrLf + QStringLiteral("     ") + path.left(path.size() - 8) +
                          kCrLf + QStringLiteral("in use by another user."));
    return -1;
}

// Abort and Ignore return the same error number, so the caller must look at answer to tell them
// apart. If the first try succeeds answer is not written, and after a successful retry it holds
// IDRETRY.
long RetryWhileFileInUse(const QString& path, int& answer) {
    for (;;) {
        const long number = TryOpenForInput(path);
        if (number == 0) return 0;
        const QString head = number == platform::kErrPermissionDenied
                                 ? QStringLiteral("File in use ")
                                 : QStringLiteral("Error:") + platform::SignedNumberText(number) + QLatin1Char(' ') +
                                       platform::RuntimeErrorDescription(number) + kCrLf + QStringLiteral("File:");
        // Retry first, with a Help button on the program's help.
        const platform::BoxAnswer reply = platform::AskAbortRetryIgnore(
            head + kCrLf + path + kCrLf + kCrLf + QStringLiteral("Select Abort to quit.") + kCrLf +
                QStringLiteral("Select Retry after exiting the data files.") + kCrLf +
                QStringLiteral("Select Ignore to skip this data and continue."),
            platform::StepRunner::Default::Retry, QString(), platform::MB_ICONNONE, QStringLiteral("Contents"));
        answer = reply == platform::BoxAnswer::Retry    ? platform::IDRETRY
                 : reply == platform::BoxAnswer::Ignore ? platform::IDIGNORE
                                                        : platform::IDABORT;
        if (reply != platform::BoxAnswer::Retry) return number;
    }
}

}  // namespace app
