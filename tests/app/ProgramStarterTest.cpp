#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrlQuery>
#include <QThread>
#include <csignal>

#include "RecordingUi.h"
#include "ScratchFolders.h"
#include "app/CommonArea.h"
#include "app/ProgramStarter.h"
#include "platform/DesktopShell.h"
#include "platform/ErrorBox.h"
#include "platform/ProgramEnd.h"

using namespace app;

TEST(ProgramStarter, RunsRealProgramsFromArgumentLists) {
    ScopedRecordingUi ui;
    EXPECT_GT(RunProgram({QStringLiteral("/bin/true")}, 1, QStringLiteral("True")), 0);
    EXPECT_EQ(ShellAndWait({QStringLiteral("/bin/true")}), 0);
    EXPECT_EQ(ShellAndWait({QStringLiteral("/bin/sh"), QStringLiteral("-c"), QStringLiteral("exit 3")}), 3);
    EXPECT_TRUE(ui->shown.isEmpty());
}

TEST(ProgramStarter, PathWithBlanksAndQuotesIsOneArgumentNoShellSees) {
    ScratchFolders folders;
    ScopedRecordingUi ui;
    const QString odd = folders.file(QStringLiteral("a b \"q\" 'x' $(touch pwned); `touch pwned2` & .txt"));
    EXPECT_EQ(ShellAndWait({QStringLiteral("/usr/bin/touch"), odd}), 0);
    EXPECT_TRUE(QFileInfo::exists(odd));
    const QStringList created = QDir(folders.path()).entryList(QDir::Files);
    EXPECT_EQ(created, QStringList{QFileInfo(odd).fileName()});
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("pwned")));

    // The editor command keeps the path as one argument too.
    const QStringList configured = NotepadCommandFor(QStringLiteral("\"/opt/my editor/edit\" --new"), odd);
    EXPECT_EQ(configured, (QStringList{QStringLiteral("/opt/my editor/edit"), QStringLiteral("--new"), odd}));
    EXPECT_EQ(NotepadCommandFor(QStringLiteral("Notepad.Exe"), odd).last(), odd);
}

TEST(ProgramStarter, MissingProgramAsksRetryOrCancel) {
    ScopedRecordingUi ui;
    ui->answers = {platform::IDRETRY, platform::IDCANCEL};
    const QStringList command{QStringLiteral("/no/such/program"), QStringLiteral("x y")};
    EXPECT_EQ(RunProgram(command, 1, QStringLiteral("Tool")), 0);
    ASSERT_EQ(ui->shown.size(), 2);
    EXPECT_EQ(ui->shown[0].text, QStringLiteral("Error with Tool\r\n/no/such/program \"x y\"\r\n"
                                                "Path not found (Error # 76)\r\n\r\nCheck file name.\r\n\r\n"));
    EXPECT_EQ(ui->shown[0].buttons, platform::MB_RETRYCANCEL);

    ui->shown.clear();
    ui->answers = {platform::IDCANCEL};
    EXPECT_EQ(RunProgram({QStringLiteral("no-such-program-here")}, 1, QStringLiteral("Tool")), 0);
    ASSERT_EQ(ui->shown.size(), 1);
    EXPECT_TRUE(ui->shown[0].text.endsWith(QStringLiteral("File not found (Error # 53)\r\n\r\nProgram may not be installed.")));
}

TEST(ProgramStarter, ShellAndWaitRaisesFileNotFoundWithoutABox) {
    ScopedRecordingUi ui;
    try {
        ShellAndWait({QStringLiteral("no-such-program-here")});
        FAIL() << "no error raised";
    } catch (const platform::RuntimeError& error) {
        EXPECT_EQ(error.number(), 53);
    }
    EXPECT_TRUE(ui->shown.isEmpty());
}

TEST(ProgramStarter, ShellAndWaitAsksForOtherFailures) {
    ScratchFolders folders;
    ScopedRecordingUi ui;
    const QString notExecutable = folders.write(QStringLiteral("script"), "#!/bin/sh\n");
    ui->answers = {platform::IDIGNORE};
    EXPECT_EQ(ShellAndWait({notExecutable}), -1);
    ASSERT_EQ(ui->shown.size(), 1);
    EXPECT_TRUE(ui->shown[0].text.startsWith(QStringLiteral("Error in calling\r\n") + notExecutable +
                                             QStringLiteral("\r\nPermission denied (Error # 70)\r\n\r\n"
                                                            "File is read-only - change file attributes.")));
    EXPECT_EQ(ui->shown[0].defaultButton, platform::MB_DEFBUTTON3);
}

TEST(ProgramStarter, RunAndWaitNamesTheAdviceTextAndAbortEndsTheProgram) {
    ScratchFolders folders;
    ScopedRecordingUi ui;
    int ended = 0;
    SetEndProgramHandler([&] { ++ended; });
    const QString notExecutable = folders.write(QStringLiteral("script"), "#!/bin/sh\n");
    EXPECT_EQ(RunAndWait({QStringLiteral("/bin/sh"), QStringLiteral("-c"), QStringLiteral("exit 4")}), 4);
    EXPECT_TRUE(ui->shown.isEmpty());

    ui->answers = {platform::IDIGNORE};
    EXPECT_EQ(RunAndWait({notExecutable}), -1);
    ASSERT_EQ(ui->shown.size(), 1);
    EXPECT_TRUE(ui->shown[0].text.startsWith(QStringLiteral("Error in calling\r\n") + notExecutable +
                                             QStringLiteral("\r\nPermission denied (Error #70)\r\n\r\n"
                                                            "File is read-only - change file attributes.")));
    EXPECT_EQ(ui->shown[0].defaultButton, platform::MB_DEFBUTTON3);
    EXPECT_EQ(ended, 0);

    // A missing program is asked about too, not raised; Abort ends the program.
    ui->shown.clear();
    ui->answers = {platform::IDABORT};
    EXPECT_EQ(RunAndWait({QStringLiteral("no-such-program-here")}), -1);
    ASSERT_EQ(ui->shown.size(), 1);
    EXPECT_TRUE(ui->shown[0].text.endsWith(QStringLiteral("\r\n\r\nProgram may not be installed.")));
    EXPECT_EQ(ended, 1);
    SetEndProgramHandler([] { platform::EndProgram(0); });
}

TEST(ProgramStarter, RunOrActivateStartsOnlyWhenTheProgramHasEnded) {
    ScopedRecordingUi ui;
    const QStringList command{QStringLiteral("/bin/sleep"), QStringLiteral("30")};
    int64_t slot = 0;
    RunOrActivate(command, QString(), QStringLiteral("Sleeper"), slot);
    const int64_t first = slot;
    ASSERT_GT(first, 0);
    RunOrActivate(command, QString(), QStringLiteral("Sleeper"), slot);
    EXPECT_EQ(slot, first);  // still running: no second one

    // Another command in the same slot (another file for the editor) starts anew.
    const QStringList other{QStringLiteral("/bin/sleep"), QStringLiteral("31")};
    RunOrActivate(other, QString(), QStringLiteral("Sleeper"), slot);
    const int64_t second = slot;
    EXPECT_NE(second, first);

    ::kill(pid_t(first), SIGTERM);
    ::kill(pid_t(second), SIGTERM);
    for (int i = 0; i < 200 && platform::IsProgramRunning(second); ++i) QThread::msleep(10);
    ASSERT_FALSE(platform::IsProgramRunning(second));
    RunOrActivate(other, QString(), QStringLiteral("Sleeper"), slot);
    EXPECT_NE(slot, second);
    EXPECT_GT(slot, 0);
    ::kill(pid_t(slot), SIGTERM);
    EXPECT_TRUE(ui->shown.isEmpty());
}

TEST(ProgramStarter, ConfiguredCalculator) {
    EXPECT_EQ(CalculatorCommandFor(QStringLiteral("/usr/bin/mycalc --basic")),
              (QStringList{QStringLiteral("/usr/bin/mycalc"), QStringLiteral("--basic")}));
    const QString desktop = platform::DesktopCalculator();
    EXPECT_EQ(CalculatorCommandFor(QStringLiteral("Calc.Exe")),
              QStringList{desktop.isEmpty() ? QStringLiteral("Calc.Exe") : desktop});
    EXPECT_EQ(CalculatorCommandFor(QStringLiteral(" calc.exe ")).size(), 1);
}

TEST(ProgramStarter, SettingsDefaultsWithoutAnIniFile) {
    ScratchFolders folders;
    EXPECT_EQ(NotepadProgram(), QStringLiteral("Notepad.Exe"));
    EXPECT_EQ(NotepadTitle(), QStringLiteral("Notepad"));
    EXPECT_EQ(CalculatorProgram(), QStringLiteral("Calc.Exe"));
    EXPECT_EQ(CalculatorTitle(), QStringLiteral("Calculator"));
}

TEST(MailTo, SubjectAndBodyCannotAddFields) {
    const QString subject = QStringLiteral("Q&A?cc=boss@example.com#x + 100%");
    const QString body = QStringLiteral("Line 1\r\nLine 2 & Body=evil é");
    const QUrl url = platform::MailToUrl(QStringLiteral("help@example.com"), subject, body);
    const QString text = url.toString(QUrl::FullyEncoded);
    EXPECT_TRUE(text.startsWith(QStringLiteral("mailto:help@example.com?Subject="))) << text.toStdString();
    EXPECT_EQ(text.count(QLatin1Char('&')), 1) << text.toStdString();
    EXPECT_EQ(text.count(QLatin1Char('?')), 1) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1Char(' ')));
    EXPECT_FALSE(text.contains(QLatin1Char('#')));
    const QUrlQuery query(QUrl(text).query(QUrl::FullyEncoded));
    const QList<QPair<QString, QString>> items = query.queryItems(QUrl::FullyDecoded);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].first, QStringLiteral("Subject"));
    EXPECT_EQ(QUrl::fromPercentEncoding(items[0].second.toUtf8()), subject);
    EXPECT_EQ(items[1].first, QStringLiteral("Body"));

    EXPECT_EQ(platform::MailToUrl(QStringLiteral("a@b.c"), QString(), QString()).toString(),
              QStringLiteral("mailto:a@b.c"));
    EXPECT_TRUE(platform::MailToUrl(QStringLiteral("a@b.c"), QString(), QStringLiteral("hi"))
                    .toString(QUrl::FullyEncoded)
                    .endsWith(QStringLiteral("?Body=hi")));
}

TEST(ProgramStarter, ViewFileIfExistsTellsAMissingFile) {
    ScratchFolders folders;
    ScopedRecordingUi ui;
    const QString missing = folders.file(QStringLiteral("audit.log"));
    ViewFileIfExists(missing, QStringLiteral("Audit log"), false);
    ASSERT_EQ(ui->shown.size(), 1);
    EXPECT_EQ(ui->shown[0].text, missing + QStringLiteral("\r\nAudit log does not exist."));
}

TEST(ProgramStarter, CheckedStartsAndTheEditorTellAMissingOrEmptyFile) {
    ScratchFolders folders;
    ScopedRecordingUi ui;
    const QString missing = folders.file(QStringLiteral("no such program"));
    RunProgramChecked({missing, QStringLiteral("--flag")});
    ASSERT_EQ(ui->shown.size(), 1);
    EXPECT_EQ(ui->shown[0].text, QStringLiteral("ERROR: File Not Found\r\n\r\n     File: ") +
                                     platform::CommandLineText({missing, QStringLiteral("--flag")}));
    EXPECT_EQ(ui->shown[0].title, QStringLiteral("File Not Found"));
    EXPECT_EQ(ui->shown[0].icon, platform::MB_ICONEXCLAMATION);

    // A program given by its path or by its bare name on the search path starts without a box.
    RunProgramChecked({QStringLiteral("/bin/true")});
    RunProgramChecked({QStringLiteral("true")});
    EXPECT_EQ(ui->shown.size(), 1);

    // An empty file counts as missing, for the editor as for a program.
    const QString empty = folders.file(QStringLiteral("empty.txt"));
    {
        QFile file(empty);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    OpenFileInNotepad(empty);
    ASSERT_EQ(ui->shown.size(), 2);
    EXPECT_EQ(ui->shown[1].text, QStringLiteral("ERROR: File does not exist.\r\n") + empty);
    EXPECT_EQ(ui->shown[1].title, QStringLiteral("File Not Found"));
    EXPECT_EQ(ui->shown[1].icon, platform::MB_ICONHAND);
    RunProgramChecked({empty});
    EXPECT_EQ(ui->shown.size(), 3);
}

TEST(ProgramStarter, TextBeforeNul) {
    const QChar nul(0);
    EXPECT_EQ(TextBeforeNul(QStringLiteral("/usr/bin/firefox") + nul + QStringLiteral("junk")),
              QStringLiteral("/usr/bin/firefox"));
    EXPECT_EQ(TextBeforeNul(QString(nul) + QStringLiteral("x")), QString());
    EXPECT_EQ(TextBeforeNul(QStringLiteral("no terminator")), QString());
}
