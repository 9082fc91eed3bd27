#include <gtest/gtest.h>

#include <QDir>
#include <cerrno>

#include "RecordingUi.h"
#include "ScratchFolders.h"
#include "app/ErrorTexts.h"
#include "platform/RuntimeErrors.h"

using namespace app;

TEST(RunTimeErrorText, FileNotFoundHasNoAdvice) {
    EXPECT_EQ(RunTimeErrorText(53), QStringLiteral("File not found (Error # 53)\r\n\r\n"));
}

// Each advice line ends in its own line break and one more break closes the text, so callers can
// append their own lines straight after it.
TEST(RunTimeErrorText, PermissionDeniedHasItsTwoAdviceLinesInOrder) {
    EXPECT_EQ(RunTimeErrorText(70), QStringLiteral("Permission denied (Error # 70)\r\n\r\n"
                                                   "File is read-only - change file attributes.\r\n"
                                                   "Diskette is write protected - remove tab.\r\n\r\n"));
}

TEST(RunTimeErrorText, ThreeAdviceLinesAndUnknownNumbers) {
    EXPECT_EQ(RunTimeErrorText(75), QStringLiteral("Path/File access error (Error # 75)\r\n\r\nCheck file name.\r\n"
                                                   "File is read-only.\r\n"
                                                   "Change file attributes or user's rights to write file.\r\n\r\n"));
    // The place after "#" holds a blank for a number without a sign and the minus for a negative
    // one, hence "# 75" but "#-3".
    EXPECT_EQ(RunTimeErrorText(-3), QStringLiteral("Application-defined or object-defined error (Error #-3)\r\n\r\n"));
}

TEST(ShellErrorText, KnownAndUnknownCodes) {
    EXPECT_EQ(ShellErrorText(31), QStringLiteral("No association exists"));
    EXPECT_EQ(ShellErrorText(2), QStringLiteral("File not found"));
    EXPECT_EQ(ShellErrorText(4), QString());
    EXPECT_EQ(ShellErrorText(42), QString());
}

TEST(ErrorBoxes, WriteFileErrorBoxAsksRetryOrCancel) {
    ScopedRecordingUi ui;
    ui->answers = {platform::IDCANCEL};
    EXPECT_EQ(WriteFileErrorBox(61, QStringLiteral("/data/report.txt")), 2);
    ASSERT_EQ(ui->shown.size(), 1);
    EXPECT_EQ(ui->shown[0].buttons, platform::MB_RETRYCANCEL);
    EXPECT_EQ(ui->shown[0].icon, platform::MB_ICONEXCLAMATION);
    // The second half is built with RunTimeErrorText, so a change to the wording for 61 does not
    // break this test.
    EXPECT_EQ(ui->shown[0].text, QStringLiteral("Error writing file:\r\n     /data/report.txt\r\n") + RunTimeErrorText(61));
}

TEST(ErrorBoxes, ShowRunProgramErrorTellsAMissingProgram) {
    ScopedRecordingUi ui;
    ShowRunProgramError(53, QStringLiteral("calc"), QStringLiteral("Calculator"));
    ShowRunProgramError(70, QStringLiteral("calc"), QStringLiteral("Calculator"));
    ASSERT_EQ(ui->shown.size(), 2);
    // Error 53 replaces the general text altogether, error number included, and lowers the icon to
    // information. Any change that puts RunTimeErrorText in front here would break the plain "not
    // installed" message.
    EXPECT_EQ(ui->shown[0].text, QStringLiteral("Calculator is not installed or has not been installed in the correct "
                                                "folder.\r\nUsing:\r\n     calc"));
    EXPECT_EQ(ui->shown[0].icon, platform::MB_ICONINFORMATION);
    EXPECT_EQ(ui->shown[1].text, RunTimeErrorText(70) + QStringLiteral("Calculator\r\nUsing:\r\n     calc"));
    EXPECT_EQ(ui->shown[1].icon, platform::MB_ICONEXCLAMATION);
    EXPECT_EQ(ProgramMissingHint(53), QStringLiteral("Program may not be installed."));
    EXPECT_EQ(ProgramMissingHint(5), QString());
}

TEST(RuntimeErrors, SystemErrorsMapToRunTimeErrorNumbers) {
    ScratchFolders folders;
    // The folder of the first path exists and "nofolder" is never created. That difference alone
    // makes the same ENOENT become 53 for the one and 76 for the other.
    const QString inExistingFolder = folders.file(QStringLiteral("missing.txt"));
    const QString inMissingFolder = folders.file(QStringLiteral("nofolder/missing.txt"));
    EXPECT_EQ(platform::RuntimeErrorFromErrno(ENOENT, inExistingFolder), 53);
    EXPECT_EQ(platform::RuntimeErrorFromErrno(ENOENT, inMissingFolder), 76);
    EXPECT_EQ(platform::RuntimeErrorFromErrno(EACCES, inExistingFolder), 70);
    EXPECT_EQ(platform::RuntimeErrorFromErrno(ENOSPC, inExistingFolder), 61);
    EXPECT_EQ(platform::RuntimeErrorFromErrno(EMFILE, inExistingFolder), 67);
    EXPECT_EQ(platform::RuntimeErrorFromErrno(EEXIST, inExistingFolder), 58);
    // With a system error of 0 there is nothing to map, yet the missing file still gives 53.
    EXPECT_EQ(platform::RuntimeErrorFromFileError(QFileDevice::OpenError, 0, inExistingFolder), 53);
    EXPECT_EQ(platform::RuntimeErrorFromFileError(QFileDevice::PermissionsError), 70);

    QFile missing(inMissingFolder);
    EXPECT_FALSE(missing.open(QIODevice::ReadOnly));
    try {
        // errno must be read straight after the failed open, since a library call placed between
        // the two could overwrite it.
        platform::RaiseFileError(missing, errno);
        // Reached only when nothing was thrown; without it a silent return would pass the test.
        FAIL() << "no error raised";
    } catch (const platform::RuntimeError& error) {
        EXPECT_EQ(error.number(), 76);
        EXPECT_EQ(error.description(), QStringLiteral("Path not found"));
    }
}
