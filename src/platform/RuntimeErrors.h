#pragma once
// Run-time error numbers: the numbers and standard descriptions the program's boxes and advice texts are keyed on,
// and the mapping from the system's file errors to them. File routines throw RuntimeError with these numbers so a
// box anywhere in the program can show the right description and advice.
#include <QFileDevice>
#include <QString>

#include "platform/ErrorBox.h"

namespace platform {

// The numbers the program tests for by name.
enum RuntimeErrorNumber : long {
    kErrInvalidCall = 5,         // Invalid procedure call or argument
    kErrOverflow = 6,            // Overflow
    kErrOutOfMemory = 7,         // Out of memory
    kErrSubscript = 9,           // Subscript out of range
    kErrDivisionByZero = 11,     // Division by zero
    kErrTypeMismatch = 13,       // Type mismatch
    kErrOutOfStringSpace = 14,   // Out of string space
    kErrBadFileNameOrNumber = 52,
    kErrFileNotFound = 53,
    kErrBadFileMode = 54,
    kErrFileAlreadyOpen = 55,
    kErrDeviceIO = 57,
    kErrFileExists = 58,
    kErrDiskFull = 61,
    kErrInputPastEnd = 62,
    kErrBadRecordNumber = 63,
    kErrBadFileName = 64,
    kErrTooManyFiles = 67,
    kErrDeviceUnavailable = 68,
    kErrPermissionDenied = 70,
    kErrDiskNotReady = 71,
    kErrRenameAcrossDrives = 74,
    kErrPathFileAccess = 75,
    kErrPathNotFound = 76,
    kErrObjectNotSet = 91,
    kErrInvalidPropertyValue = 380,
    kErrModalFormOpen = 402,
    kErrPrinter = 482,
};

// The standard description of a run-time error number; numbers without a description of their own give
// "Application-defined or object-defined error".
QString RuntimeErrorDescription(long number);

// The run-time error number of a system error code (errno) met while working on a path. ENOENT gives 53 (file not
// found) when the path's folder exists and 76 (path not found) when it does not; an empty path gives 52.
long RuntimeErrorFromErrno(int errorCode, const QString& path = QString());

// The run-time error number of a failed QFile/QSaveFile operation. errno is consulted first (Qt leaves it as the
// failing system call set it); the coarse FileError is the fallback.
long RuntimeErrorFromFileError(QFileDevice::FileError error, int errorCode = 0, const QString& path = QString());

// A RuntimeError carrying the number and its standard description.
RuntimeError MakeRuntimeError(long number);
[[noreturn]] void RaiseRuntimeError(long number);
// Raises the error of a failed system call on a path (errno taken at the call).
[[noreturn]] void RaiseErrnoError(int errorCode, const QString& path);
// Raises the error of a failed file device operation.
[[noreturn]] void RaiseFileError(const QFileDevice& file, int errorCode = 0);

}  // namespace platform
