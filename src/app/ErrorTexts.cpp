/*
 * Turns run-time error numbers and shell result codes into wording for the user, and shows that
 * wording in message boxes. RunTimeErrorText is the centre: it puts the platform's description,
 * the number and the lines from adviceLines into one text, which the file-write and program-start
 * boxes then build on. The program-start texts treat "file not found" apart, since there it means
 * that the program is not installed. ShellErrorText stands alone with its own code table, and
 * nothing here keeps state between calls.
 */
#include "app/ErrorTexts.h"

#include <QStringList>

#include "app/MessageBoxes.h"
#include "platform/ErrorBox.h"
#include "platform/RuntimeErrors.h"

namespace app {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kFiveBlanks = QStringLiteral("     ");

// Each string becomes one line in RunTimeErrorText, so a new hint needs no line break of its own.
// An empty list means "no advice" and also decides how that text ends.
QStringList adviceLines(int errorNumber) {
    switch (errorNumber) {
    case 7: return {QStringLiteral("Reduce the number of programs running.")};
    case 14: return {QStringLiteral("Not enough memory.")};
    case 57: return {QStringLiteral("Device error - check drive.")};
    case 61: return {QStringLiteral("Move some files to another disk, or delete some files.")};
    case 64:
    case 76: return {QStringLiteral("Check file name.")};
    case 67: return {QStringLiteral("Disk folder full - try another disk.")};
    case 68:
        return {QStringLiteral("Disk error - check drive and disk."),
                QStringLiteral("If new diskette, it may need to be formatted.")};
    case 70:
        return {QStringLiteral("File is read-only - change file attributes."),
                QStringLiteral("Diskette is write protected - remove tab.")};
    case 71:
        return {QStringLiteral("Check drive door and disk."),
                QStringLiteral("If new diskette, it may need to be formatted.")};
    case 75:
        return {QStringLiteral("Check file name."), QStringLiteral("File is read-only."),
                QStringLiteral("Change file attributes or user's rights to write file.")};
    case 482: return {QStringLiteral("Check print setup.")};
    default: return {};
    }
}

}  // namespace

// Error 76 gives the description with its number, a blank line, "Check file name." and another
// blank line. Callers append straight after the result and rely on it ending in line breaks.
QString RunTimeErrorText(int16_t errorNumber) {
    QString text = platform::RuntimeErrorDescription(errorNumber) + QStringLiteral(" (Error #") +
                   platform::SignedNumberText(errorNumber) + QStringLiteral(")") + kCrLf + kCrLf;
    const QStringList advice = adviceLines(errorNumber);
    // The text already ends in two line breaks here, so an error without advice closes with the
    // same blank line as one with advice.
    if (advice.isEmpty()) return text;
    for (const QString& line : advice) text += line + kCrLf;
    return text + kCrLf;
}

// The number is narrowed to 16 bits for the text, so it has to lie within -32768 to 32767 to be
// shown as it is.
int WriteFileErrorBox(long errorNumber, const QString& path) {
    return app::RetryCancelBox(QStringLiteral("Error writing file:") + kCrLf + kFiveBlanks + path + kCrLf +
                                        RunTimeErrorText(int16_t(errorNumber)));
}

void ShowRunProgramError(long errorNumber, const QString& command, const QString& programName) {
    const QString usingText = kCrLf + QStringLiteral("Using:") + kCrLf + kFiveBlanks + command;
    // A missing program gets the milder information box and no error number. Other errors get the
    // warning box, where the program name starts on its own line because RunTimeErrorText ends in
    // line breaks.
    if (errorNumber == platform::kErrFileNotFound)
        app::InfoBox(programName +
                              QStringLiteral(" is not installed or has not been installed in the correct folder.") +
                              usingText);
    else
        app::WarnBox(RunTimeErrorText(int16_t(errorNumber)) + programName + usingText);
}

QString ProgramMissingHint(long errorNumber) {
    return errorNumber == platform::kErrFileNotFound ? QStringLiteral("Program may not be installed.") : QString();
}

// The table has gaps: codes such as 1, 4, 7 and 9 give "" although they are below 32. An empty
// result therefore means "no wording for this code", not that the start succeeded.
QString ShellErrorText(long resultCode) {
    switch (resultCode) {
    case 0: return QStringLiteral("Insufficient system memory or corrupt program file");
    case 2: return QStringLiteral("File not found");
    case 3: return QStringLiteral("Invalid path");
    case 5: return QStringLiteral("Sharing or protection error");
    case 6: return QStringLiteral("Separate data segments are required for each task");
    case 8: return QStringLiteral("Insufficient memory to run the program");
    case 10: return QStringLiteral("Incorrect Windows version");
    case 11: return QStringLiteral("Invalid program file");
    case 12: return QStringLiteral("Program file requires a different operating system");
    case 13: return QStringLiteral("Program requires MS-DOS 4.0");
    case 14: return QStringLiteral("Unknown program file type");
    case 15: return QStringLiteral("Windows program does not support protected menory mode");
    case 16: return QStringLiteral("Invalid use of data segments when loading a second instance of a program");
    case 19: return QStringLiteral("Attempt to run a compressed program file");
    case 20: return QStringLiteral("Invalid dynamic link library");
    case 21: return QStringLiteral("Program requires Windows 32-bit extensions");
    case 31: return QStringLiteral("No association exists");
    default: return QString();
    }
}

}  // namespace app
