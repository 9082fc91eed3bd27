/*
 * Turns failed system calls and failed Qt file operations into the numbered run-time errors the
 * program reports, and throws them with their standard text. A failure passes through one of two
 * mappings, from errno or from Qt's own file error; the second hands over to the first whenever an
 * errno value is at hand. The number then picks its description from a fixed table, and both
 * travel in a RuntimeError. The mappings only return a number, with 0 for no failure, while the
 * raising functions always throw.
 */
#include "platform/RuntimeErrors.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>

namespace platform {
namespace {

struct ErrorEntry {
    long number;
    const char* description;
};

// The standard descriptions of the run-time errors the program can meet.
constexpr ErrorEntry kDescriptions[] = {
    {3, "Return without GoSub"},
    {5, "Invalid procedure call or argument"},
    {6, "Overflow"},
    {7, "Out of memory"},
    {9, "Subscript out of range"},
    {10, "This array is fixed or temporarily locked"},
    {11, "Division by zero"},
    {13, "Type mismatch"},
    {14, "Out of string space"},
    {16, "Expression too complex"},
    {17, "Can't perform requested operation"},
    {18, "User interrupt occurred"},
    {20, "Resume without error"},
    {28, "Out of stack space"},
    {35, "Sub or Function not defined"},
    {47, "Too many DLL application clients"},
    {48, "Error in loading DLL"},
    {49, "Bad DLL calling convention"},
    {51, "Internal error"},
    {52, "Bad file name or number"},
    {53, "File not found"},
    {54, "Bad file mode"},
    {55, "File already open"},
    {57, "Device I/O error"},
    {58, "File already exists"},
    {59, "Bad record length"},
    {61, "Disk full"},
    {62, "Input past end of file"},
    {63, "Bad record number"},
    {64, "Bad file name"},
    {67, "Too many files"},
    {68, "Device unavailable"},
    {70, "Permission denied"},
    {71, "Disk not ready"},
    {74, "Can't rename with different drive"},
    {75, "Path/File access error"},
    {76, "Path not found"},
    {91, "Object variable or With block variable not set"},
    {92, "For loop not initialized"},
    {93, "Invalid pattern string"},
    {94, "Invalid use of Null"},
    {380, "Invalid property value"},
    {381, "Invalid property array index"},
    {402, "Must close or hide topmost modal form first"},
    {422, "Property not found"},
    {424, "Object required"},
    {429, "ActiveX component can't create object"},
    {438, "Object doesn't support this property or method"},
    {440, "Automation error"},
    {482, "Printer error"},
};

// Tells a missing file from a missing folder. For "/data/a/b.txt" it asks whether "/data/a" is a
// directory; a relative path is first resolved against the current directory.
bool folderOfPathExists(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    return QFileInfo(info.absolutePath()).isDir();
}

}  // namespace

QString RuntimeErrorDescription(long number) {
    // The table needs no sorting: it is searched from the top and the first entry with the number
    // wins.
    for (const ErrorEntry& entry : kDescriptions)
        if (entry.number == number) return QString::fromLatin1(entry.description);
    return QStringLiteral("Application-defined or object-defined error");
}

long RuntimeErrorFromErrno(int errorCode, const QString& path) {
    switch (errorCode) {
    case 0: return 0;
    case ENOENT:
        if (path.isEmpty()) return kErrBadFileNameOrNumber;
        return folderOfPathExists(path) ? kErrFileNotFound : kErrPathNotFound;
    case ENOTDIR: return kErrPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EBUSY:
    case EWOULDBLOCK: return kErrPermissionDenied;  // read-only, protected or locked by another process
    case EISDIR:
    case ELOOP: return kErrPathFileAccess;
    case EEXIST:
    case ENOTEMPTY: return kErrFileExists;
    // A used-up quota and a file grown past the size limit count as a full disk too.
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kErrDiskFull;
    case EMFILE:
    case ENFILE: return kErrTooManyFiles;
    case EIO: return kErrDeviceIO;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return kErrDeviceUnavailable;
    case ENAMETOOLONG: return kErrBadFileName;
    case EXDEV: return kErrRenameAcrossDrives;
    case ENOMEM: return kErrOutOfMemory;
    case EINVAL: return kErrInvalidCall;
    // Any code not listed gives 75, so only errno 0 ever maps to 0.
    default: return kErrPathFileAccess;
    }
}

long RuntimeErrorFromFileError(QFileDevice::FileError error, int errorCode, const QString& path) {
    // This test comes before errorCode, because errno may still hold the value of an earlier call
    // when the device itself reports no error.
    if (error == QFileDevice::NoError) return 0;
    if (errorCode != 0) return RuntimeErrorFromErrno(errorCode, path);
    switch (error) {
    case QFileDevice::OpenError:
        // Without an errno value OpenError does not say why the open failed, so the file system is
        // asked again. Only a path that is given and does not exist becomes 53 or 76; otherwise it
        // is an access error.
        if (!path.isEmpty() && !QFileInfo::exists(path))
            return folderOfPathExists(path) ? kErrFileNotFound : kErrPathNotFound;
        return kErrPathFileAccess;
    case QFileDevice::PermissionsError: return kErrPermissionDenied;
    case QFileDevice::ResourceError: return kErrDiskFull;  // Qt reports a full disk as a resource error
    case QFileDevice::ReadError:
    case QFileDevice::WriteError:
    case QFileDevice::FatalError:
    case QFileDevice::AbortError:
    case QFileDevice::TimeOutError: return kErrDeviceIO;
    case QFileDevice::PositionError: return kErrBadRecordNumber;
    default: return kErrPathFileAccess;  // copy, rename, remove, resize, unspecified
    }
}

RuntimeError MakeRuntimeError(long number) { return RuntimeError(number, RuntimeErrorDescription(number)); }

void RaiseRuntimeError(long number) { throw MakeRuntimeError(number); }

void RaiseErrnoError(int errorCode, const QString& path) {
    const long number = RuntimeErrorFromErrno(errorCode, path);
    // The caller already knows the call failed, so an errno of 0 must still raise a file error
    // instead of number 0 with the general description.
    RaiseRuntimeError(number != 0 ? number : long(kErrPathFileAccess));
}

void RaiseFileError(const QFileDevice& file, int errorCode) {
    const long number = RuntimeErrorFromFileError(file.error(), errorCode, file.fileName());
    // A device whose state is NoError maps to 0 even with an errno given; that too is raised as
    // 75.
    RaiseRuntimeError(number != 0 ? number : long(kErrPathFileAccess));
}

}  // namespace platform
