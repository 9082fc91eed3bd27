/*
 * Runs the program-starting code against real processes and scratch scripts, checking exit codes,
 * process numbers and the exact boxes shown when a start fails. Most tests install a recording UI,
 * queue the answers its boxes will get, make the call and then read back what was shown. The
 * desktop tests narrow PATH to a scratch folder, so installing a script there decides which
 * program is found, and the file the script writes tells how it was started. The end-of-program
 * handler and the tool process slots are global, so the tests that change them reset them at the
 * end.
 */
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
#include "platform/Folders.h"
#include "platform/ProfileStrings.h"
#include "platform/ProgramEnd.h"

using namespace app;

TEST(ProgramStarter, RunsRealProgramsFromArgumentLists) {
    ScopedRecordingUi ui;
    // The two results read differently: RunProgram gives a number above 0 for a started program
    // and 0 for a cancelled start, while ShellAndWait gives the exit code, where 0 is success.
    EXPECT_GT(RunProgram({QStringLiteral("/bin/true")}, 1, QStringLiteral("True")), 0);
    EXPECT_EQ(ShellAndWait({QStringLiteral("/bin/true")}), 0);
    // The list items stay separate, so sh gets "exit 3" as the single argument of -c and its exit
    // code 3 comes back unchanged.
    EXPECT_EQ(ShellAndWait({QStringLiteral("/bin/sh"), QStringLiteral("-c"), QStringLiteral("exit 3")}), 3);
    EXPECT_TRUE(ui->shown.isEmpty());
}

TEST(ProgramStarter, PathWithBlanksAndQuotesIsOneArgumentNoShellSees) {
    ScratchFolders folders;
    ScopedRecordingUi ui;
    // A shell parsing this name would split it at the blanks and run both touch commands inside
    // it. Handed over as one argument, it names a single file.
    const QString odd = folders.file(QStringLiteral("a b \"q\" 'x' $(touch pwned); `touch pwned2` & .txt"));
    EXPECT_EQ(ShellAndWait({QStringLiteral("/usr/bin/touch"), odd}), 0);
    EXPECT_TRUE(QFileInfo::exists(odd));
    // A split at the first blank would leave a file named "a" in this folder, so the whole listing
    // is compared, not just the presence of the odd name.
    const QStringList created = QDir(folders.path()).entryList(QDir::Files);
    EXPECT_EQ(created, QStringList{QFileInfo(odd).fileName()});
    // The name is relative and so is looked up in the test's working directory, where a
    // substituted touch command would have put it.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("pwned")));

    // The editor command keeps the path as one argument too.
    const QStringList configured = NotepadCommandFor(QStringLiteral("\"/opt/my editor/edit\" --new"), odd);
    // The quotes in the setting hold the program path together and are then dropped. The file
    // comes last with its own quotes and blanks untouched.
    EXPECT_EQ(configured, (QStringList{QStringLiteral("/opt/my editor/edit"), QStringLiteral("--new"), odd}));
}

TEST(ProgramStarter, MissingProgramAsksRetryOrCancel) {
    ScopedRecordingUi ui;
    // One answer for each failed attempt: Retry starts the command again, which fails the same
    // way, and Cancel then gives up with 0. That makes two boxes for one call.
    ui->answers = {platform::IDRETRY, platform::IDCANCEL};
    const QStringList command{QStringLiteral("/no/such/program"), QStringLiteral("x y")};
    EXPECT_EQ(RunProgram(command, 1, QStringLiteral("Tool")), 0);
    ASSERT_EQ(ui->shown.size(), 2);
    // In the command line shown, the argument with a blank is quoted and the plain path is not. A
    // program named with a folder gives error 76; the bare name below gives 53 and other advice.
    EXPECT_EQ(ui->shown[0].text, QStringLiteral("Error with Tool\r\n/no/such/program \"x y\"\r\n"
                                                "Path not found (Error # 76)\r\n\r\nCheck file name.\r\n\r\n"));
    EXPECT_EQ(ui->shown[0].buttons, platform::MB_RETRYCANCEL);

    // Emptied so that shown[0] is the first box of the next call. The answer queue is already
    // empty, since both answers were taken.
    ui->shown.clear();
    ui->answers = {platform::IDCANCEL};
    EXPECT_EQ(RunProgram({QStringLiteral("no-such-program-here")}, 1, QStringLiteral("Tool")), 0);
    ASSERT_EQ(ui->shown.size(), 1);
    EXPECT_TRUE(ui->shown[0].text.endsWith(QStringLiteral("File not found (Error # 53)\r\n\r\nProgram may not be installed.")));
}

TEST(ProgramStarter, ShellAndWaitRaisesFileNotFoundWithoutABox) {
    ScopedRecordingUi ui;
    try {
        // A program that cannot be found leaves ShellAndWait as an exception, so its caller must
        // catch it. RunAndWait shows a box for the same name instead.
        ShellAndWait({QStringLiteral("no-such-program-here")});
        // Reached when nothing was thrown; without it the test would pass although the call
        // returned normally.
        FAIL() << "no error raised";
    } catch (const platform::RuntimeError& error) {
        EXPECT_EQ(error.number(), 53);
    }
    EXPECT_TRUE(ui->shown.isEmpty());
}

TEST(ProgramStarter, ShellAndWaitAsksForOtherFailures) {
    ScratchFolders folders;
    ScopedRecordingUi ui;
    // Written without execute permission, so the file exists but cannot be started. That gives
    // error 70, which is asked about, and not 53, which is raised.
    const QString notExecutable = folders.write(QStringLiteral("script"), "#!/bin/sh\n");
    ui->answers = {platform::IDIGNORE};
    // Ignore ends the asking with -1, which lies outside the 0 to 255 of a normal exit code.
    EXPECT_EQ(ShellAndWait({notExecutable}), -1);
    ASSERT_EQ(ui->shown.size(), 1);
    EXPECT_TRUE(ui->shown[0].text.startsWith(QStringLiteral("Error in calling\r\n") + notExecutable +
                                             QStringLiteral("\r\nPermission denied (Error # 70)\r\n\r\n"
                                                            "File is read-only - change file attributes.")));
    // The third button counts as index 2 in the recorder's defaultAnswer, which is Ignore in an
    // Abort, Retry, Ignore box.
    EXPECT_EQ(ui->shown[0].defaultButton, platform::MB_DEFBUTTON3);
}

TEST(ProgramStarter, RunAndWaitNamesTheAdviceTextAndAbortEndsTheProgram) {
    ScratchFolders folders;
    ScopedRecordingUi ui;
    int ended = 0;
    // Counts the calls in place of ending the process, so the test can go on after Abort.
    SetEndProgramHandler([&] { ++ended; });
    const QString notExecutable = folders.write(QStringLiteral("script"), "#!/bin/sh\n");
    EXPECT_EQ(RunAndWait({QStringLiteral("/bin/sh"), QStringLiteral("-c"), QStringLiteral("exit 4")}), 4);
    EXPECT_TRUE(ui->shown.isEmpty());

    ui->answers = {platform::IDIGNORE};
    EXPECT_EQ(RunAndWait({notExecutable}), -1);
    ASSERT_EQ(ui->shown.size(), 1);
    // The wording matches that of ShellAndWait except for "#70", which has no blank after the sign
    // here. The comparison is exact, so sharing one text between the two functions would break one
    // of the tests.
    EXPECT_TRUE(ui->shown[0].text.startsWith(QStringLiteral("Error in calling\r\n") + notExecutable +
                                             QStringLiteral("\r\nPermission denied (Error #70)\r\n\r\n"
                                                            "File is read-only - change file attributes.")));
    EXPECT_EQ(ui->shown[0].defaultButton, platform::MB_DEFBUTTON3);
    // Ignore goes back to the caller and leaves the program running.
    EXPECT_EQ(ended, 0);

    // A missing program is asked about too, not raised; Abort ends the program.
    ui->shown.clear();
    ui->answers = {platform::IDABORT};
    // The handler returns here, so RunAndWait carries on after Abort and gives -1, as it does for
    // Ignore.
    EXPECT_EQ(RunAndWait({QStringLiteral("no-such-program-here")}), -1);
    ASSERT_EQ(ui->shown.size(), 1);
    EXPECT_TRUE(ui->shown[0].text.endsWith(QStringLiteral("\r\n\r\nProgram may not be installed.")));
    EXPECT_EQ(ended, 1);
    // The counting handler refers to the local variable ended, so it must be replaced before the
    // test returns.
    SetEndProgramHandler([] { platform::EndProgram(0); });
}

TEST(ProgramStarter, RunOrActivateStartsOnlyWhenTheProgramHasEnded) {
    ScopedRecordingUi ui;
    // Long enough to be still running at the checks below; the test ends these processes itself
    // and does not wait out the 30 seconds.
    const QStringList command{QStringLiteral("/bin/sleep"), QStringLiteral("30")};
    // RunOrActivate takes the slot by reference, reads the number of the last start from it and
    // writes a new one into it. 0 means that nothing was started yet.
    int64_t slot = 0;
    RunOrActivate(command, QString(), QStringLiteral("Sleeper"), slot);
    const int64_t first = slot;
    ASSERT_GT(first, 0);
    RunOrActivate(command, QString(), QStringLiteral("Sleeper"), slot);
    EXPECT_EQ(slot, first);  // still running: no second one

    // Another command in the same slot (another file for the editor) starts anew.
    const QStringList other{QStringLiteral("/bin/sleep"), QStringLiteral("31")};
    // One differing argument, 31 for 30, makes it another command, so the running first program
    // does not stop the start. The slot is overwritten, which is why first was saved: it is needed
    // to end that process.
    RunOrActivate(other, QString(), QStringLiteral("Sleeper"), slot);
    const int64_t second = slot;
    EXPECT_NE(second, first);

    ::kill(pid_t(first), SIGTERM);
    ::kill(pid_t(second), SIGTERM);
    // The signal takes effect some time after kill returns. Waits in steps of 10 ms, 200 at most,
    // so about 2 seconds; without this RunOrActivate could still see the program running and keep
    // the slot.
    for (int i = 0; i < 200 && platform::IsProgramRunning(second); ++i) QThread::msleep(10);
    ASSERT_FALSE(platform::IsProgramRunning(second));
    RunOrActivate(other, QString(), QStringLiteral("Sleeper"), slot);
    // The command is the same as in the last start, so a new number can come only from noticing
    // that the program has ended.
    EXPECT_NE(slot, second);
    EXPECT_GT(slot, 0);
    ::kill(pid_t(slot), SIGTERM);
    EXPECT_TRUE(ui->shown.isEmpty());
}

TEST(ProgramStarter, ConfiguredCalculator) {
    // A setting other than the default name is split into program and arguments and used as it
    // stands.
    EXPECT_EQ(CalculatorCommandFor(QStringLiteral("/usr/bin/mycalc --basic")),
              (QStringList{QStringLiteral("/usr/bin/mycalc"), QStringLiteral("--basic")}));
    // The expected value depends on the machine running the test. A desktop without a calculator
    // must give an empty list, not a list holding one empty string.
    const QString desktop = platform::DesktopCalculator();
    EXPECT_EQ(CalculatorCommandFor(QStringLiteral("Calc.Exe")),
              desktop.isEmpty() ? QStringList() : QStringList{desktop});
    // Letter case and surrounding blanks do not matter when the setting is compared with the
    // default name.
    EXPECT_EQ(CalculatorCommandFor(QStringLiteral(" calc.exe ")), CalculatorCommandFor(QStringLiteral("Calc.Exe")));
}

namespace {
// A search path of one scratch folder: the programs a test puts there are all the desktop has. Each program is a
// small script that writes its arguments, one a line, into "<name>.ran" beside it.
class DesktopOfOwnPrograms {
public:
    // The initializer saves the old PATH before the body replaces it. The member folders is
    // declared ahead of path_ and so already exists here.
    DesktopOfOwnPrograms() : path_(qgetenv("PATH")) { qputenv("PATH", folders.path().toLocal8Bit()); }
    // The body runs before the members are destroyed, so PATH no longer names the scratch folder
    // when folders goes.
    ~DesktopOfOwnPrograms() { qputenv("PATH", path_); }
    QString install(const QString& name, const QByteArray& extra = QByteArray()) {
        // Uses shell built-ins and an absolute /bin/sh, so it runs although PATH offers nothing
        // else. $0 is the path the script was started by, which puts the record beside it. The
        // redirect creates the record even when there are no arguments.
        const QString file = folders.write(name, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$0.ran\"\n" +
                                                     extra);
        // Without the execute permission the script could not be started.
        QFile(file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return file;
    }
    // The arguments the program was started with; waits for it a few seconds; {"<not run>"} when it never ran.
    QStringList ran(const QString& name) const {
        QFile file(folders.file(name + QStringLiteral(".ran")));
        // The program runs on its own and may start late, so this waits up to 100 times 50 ms,
        // about 5 seconds.
        for (int i = 0; i < 100 && !file.exists(); ++i) QThread::msleep(50);
        // The redirect creates the record before the loop fills it, so seeing the file does not
        // mean that its lines are complete. The pause gives the script time to finish.
        QThread::msleep(50);
        if (!file.open(QIODevice::ReadOnly)) return {QStringLiteral("<not run>")};
        const QString text = QString::fromLocal8Bit(file.readAll());
        // An empty record means a start without arguments. It is handled apart because splitting
        // an empty text would give a list of one empty string; trimmed drops the line end of the
        // last echo.
        return text.isEmpty() ? QStringList() : text.trimmed().split(QLatin1Char('\n'));
    }
    ScratchFolders folders;

private:
    // Kept as raw bytes, so PATH is put back without a text conversion.
    QByteArray path_;
};
}  // namespace

// View | Calculator, View | Notepad and Help | Send Email open the desktop's programs; a desktop without one gets a
// box that names the missing program and the setting that names one, and nothing is started.
TEST(DesktopPrograms, OpenTheDesktopsOwnOrSayWhichIsMissing) {
    DesktopOfOwnPrograms desktop;
    ScopedRecordingUi ui;
    // The slots are global and may hold numbers from earlier tests. Starting at 0 also lets the
    // checks below show that nothing was started.
    GLOBAL.ToolProcessId[0] = GLOBAL.ToolProcessId[1] = 0;
    OpenCalculator();
    OpenInNotepad(QString());
    SendMail(QStringLiteral("support@example.com"), QStringLiteral("Support"), QString());
    // One box for each of the three calls, in call order, which fixes the indices used below.
    ASSERT_EQ(ui->shown.size(), 3);
    EXPECT_EQ(ui->shown[0].title, QStringLiteral("Calculator"));
    EXPECT_EQ(ui->shown[0].text, QStringLiteral("No calculator was found on this computer.\r\n\r\nInstall the desktop's "
                                                "calculator (gnome-calculator, kcalc, galculator or xcalc), or name "
                                                "the program to start in QXWIN.INI, section [Quexal], key Calc.Exe."));
    EXPECT_EQ(ui->shown[1].title, QStringLiteral("Notepad"));
    EXPECT_TRUE(ui->shown[1].text.startsWith(QStringLiteral("No text editor was found on this computer.")));
    EXPECT_TRUE(ui->shown[1].text.endsWith(QStringLiteral("key Notepad.Exe.")));
    EXPECT_EQ(ui->shown[2].title, QStringLiteral("Send Email"));
    EXPECT_TRUE(ui->shown[2].text.startsWith(
        QStringLiteral("No e-mail program is set up on this computer to write to support@example.com.")));
    EXPECT_TRUE(ui->shown[2].text.contains(QStringLiteral("key MailProgram")));
    EXPECT_EQ(GLOBAL.ToolProcessId[0], 0);
    EXPECT_EQ(GLOBAL.ToolProcessId[1], 0);

    // A file, though, opens with the desktop's program for its kind when there is no editor.
    desktop.install(QStringLiteral("xdg-open"));
    const QString log = desktop.folders.write(QStringLiteral("trace.log"), "x");
    OpenInNotepad(log);
    EXPECT_EQ(desktop.ran(QStringLiteral("xdg-open")), QStringList{log});

    // The desktop's calculator and editor: the editor opens a new text without a file argument.
    desktop.install(QStringLiteral("galculator"));
    // xdg-open stays installed, so the checks below also show that an editor, once found, comes
    // before it.
    desktop.install(QStringLiteral("mousepad"));
    OpenCalculator();
    OpenInNotepad(QString());
    // An empty list means started without arguments; a program that never ran would give the "<not
    // run>" mark.
    EXPECT_EQ(desktop.ran(QStringLiteral("galculator")), QStringList());
    EXPECT_EQ(desktop.ran(QStringLiteral("mousepad")), QStringList());
    // A file is the editor's one argument, whatever it holds.
    const QString odd = desktop.folders.file(QStringLiteral("a b \"q\" $(touch pwned).txt"));
    // The default name resolves to the full path of the editor found on PATH. This only builds the
    // command and starts nothing.
    EXPECT_EQ(NotepadCommandFor(QStringLiteral("Notepad.Exe"), odd),
              (QStringList{desktop.folders.file(QStringLiteral("mousepad")), odd}));

    // The mail program the settings name gets the message's address.
    const QString mail = desktop.install(QStringLiteral("my mailer"));
    // The script's name holds a blank, so the setting quotes the path; unquoted, it would be split
    // after "my". The argument --compose stays in front of the address.
    platform::WritePrivateProfileString(QStringLiteral("Quexal"), QStringLiteral("MailProgram"),
                                        QLatin1Char('"') + mail + QStringLiteral("\" --compose"),
                                        platform::WindowsFile(QStringLiteral("QXWIN.INI")));
    SendMail(QStringLiteral("support@example.com"), QStringLiteral("Support & help"), QString());
    // The blanks of the subject become %20 and its ampersand %26, so the ampersand cannot begin
    // another field. The empty body adds no field at all.
    EXPECT_EQ(desktop.ran(QStringLiteral("my mailer")),
              (QStringList{QStringLiteral("--compose"), QStringLiteral("mailto:support@example.com?Subject=Support%20%26%20help")}));
    // Still the three boxes from the start, so none of the later calls asked or complained.
    EXPECT_EQ(ui->shown.size(), 3);
    // Cleared so that a later test does not take the numbers of these scripts for running tools.
    GLOBAL.ToolProcessId[0] = GLOBAL.ToolProcessId[1] = 0;
}

// The desktop's mail program is the default handler of "mailto" addresses, as xdg-mime names it.
TEST(DesktopPrograms, TheMailHandlerIsTheDesktopsDefaultForMailto) {
    DesktopOfOwnPrograms desktop;
    // Without xdg-mime on the search path the answer is an empty string, not an error.
    EXPECT_EQ(platform::DesktopSchemeHandler(QStringLiteral("mailto")), QString());
    // Answers only when the third argument is the mailto type, which pins the form of the query.
    // For other types it prints nothing and still exits with 0, so the caller has to take empty
    // output, not the exit code, as "no handler".
    desktop.folders.write(QStringLiteral("xdg-mime"),
                          "#!/bin/sh\n[ \"$3\" = x-scheme-handler/mailto ] && echo mailer.desktop\nexit 0\n");
    QFile(desktop.folders.file(QStringLiteral("xdg-mime")))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The line end added by echo must not be part of the result.
    EXPECT_EQ(platform::DesktopSchemeHandler(QStringLiteral("mailto")), QStringLiteral("mailer.desktop"));
    EXPECT_EQ(platform::DesktopSchemeHandler(QStringLiteral("news")), QString());
}

TEST(ProgramStarter, SettingsDefaultsWithoutAnIniFile) {
    ScratchFolders folders;
    // These defaults are the names that NotepadCommandFor and CalculatorCommandFor take to mean
    // the desktop's own program, so changing one here means changing the match there.
    EXPECT_EQ(NotepadProgram(), QStringLiteral("Notepad.Exe"));
    EXPECT_EQ(NotepadTitle(), QStringLiteral("Notepad"));
    EXPECT_EQ(CalculatorProgram(), QStringLiteral("Calc.Exe"));
    EXPECT_EQ(CalculatorTitle(), QStringLiteral("Calculator"));
}

TEST(MailTo, SubjectAndBodyCannotAddFields) {
    // The signs chosen have a meaning in an address: ? starts the fields, & parts them, # starts a
    // fragment and % starts an escape.
    const QString subject = QStringLiteral("Q&A?cc=boss@example.com#x + 100%");
    const QString body = QStringLiteral("Line 1\r\nLine 2 & Body=evil é");
    const QUrl url = platform::MailToUrl(QStringLiteral("help@example.com"), subject, body);
    const QString text = url.toString(QUrl::FullyEncoded);
    EXPECT_TRUE(text.startsWith(QStringLiteral("mailto:help@example.com?Subject="))) << text.toStdString();
    // The one ampersand left stands between Subject and Body, and the one question mark before
    // Subject; those inside the texts must have been escaped.
    EXPECT_EQ(text.count(QLatin1Char('&')), 1) << text.toStdString();
    EXPECT_EQ(text.count(QLatin1Char('?')), 1) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1Char(' ')));
    EXPECT_FALSE(text.contains(QLatin1Char('#')));
    // Reads the address back as a mail program would. The query is taken in encoded form, so an
    // escaped ampersand is not turned back before the split; two items then show that cc and the
    // inner Body stayed plain text.
    const QUrlQuery query(QUrl(text).query(QUrl::FullyEncoded));
    const QList<QPair<QString, QString>> items = query.queryItems(QUrl::FullyDecoded);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].first, QStringLiteral("Subject"));
    EXPECT_EQ(QUrl::fromPercentEncoding(items[0].second.toUtf8()), subject);
    EXPECT_EQ(items[1].first, QStringLiteral("Body"));

    // With neither subject nor body, the question mark is left out too.
    EXPECT_EQ(platform::MailToUrl(QStringLiteral("a@b.c"), QString(), QString()).toString(),
              QStringLiteral("mailto:a@b.c"));
    // A body without a subject is the first field, so it follows the question mark and not an
    // ampersand.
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
    // The title passed in becomes the start of the sentence, after the path on its own line.
    EXPECT_EQ(ui->shown[0].text, missing + QStringLiteral("\r\nAudit log does not exist."));
}

TEST(ProgramStarter, CheckedStartsAndTheEditorTellAMissingOrEmptyFile) {
    ScratchFolders folders;
    ScopedRecordingUi ui;
    const QString missing = folders.file(QStringLiteral("no such program"));
    RunProgramChecked({missing, QStringLiteral("--flag")});
    ASSERT_EQ(ui->shown.size(), 1);
    // The box shows the whole command with its arguments, quoted the way CommandLineText does it,
    // and not just the path that was missing.
    EXPECT_EQ(ui->shown[0].text, QStringLiteral("ERROR: File Not Found\r\n\r\n     File: ") +
                                     platform::CommandLineText({missing, QStringLiteral("--flag")}));
    EXPECT_EQ(ui->shown[0].title, QStringLiteral("File Not Found"));
    EXPECT_EQ(ui->shown[0].icon, platform::MB_ICONEXCLAMATION);

    // A program given by its path or by its bare name on the search path starts without a box.
    RunProgramChecked({QStringLiteral("/bin/true")});
    RunProgramChecked({QStringLiteral("true")});
    // The one box is still that of the missing program, so neither start added another.
    EXPECT_EQ(ui->shown.size(), 1);

    // An empty file counts as missing, for the editor as for a program.
    const QString empty = folders.file(QStringLiteral("empty.txt"));
    {
        // Opening for writing creates the file with no bytes in it; the end of the block closes it
        // before it is checked.
        QFile file(empty);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    OpenFileInNotepad(empty);
    ASSERT_EQ(ui->shown.size(), 2);
    EXPECT_EQ(ui->shown[1].text, QStringLiteral("ERROR: File does not exist.\r\n") + empty);
    EXPECT_EQ(ui->shown[1].title, QStringLiteral("File Not Found"));
    // The editor's box has the same title as that of RunProgramChecked but another text and icon,
    // so the two cannot share one message.
    EXPECT_EQ(ui->shown[1].icon, platform::MB_ICONHAND);
    RunProgramChecked({empty});
    EXPECT_EQ(ui->shown.size(), 3);
}

TEST(ProgramStarter, TextBeforeNul) {
    const QChar nul(0);
    EXPECT_EQ(TextBeforeNul(QStringLiteral("/usr/bin/firefox") + nul + QStringLiteral("junk")),
              QStringLiteral("/usr/bin/firefox"));
    // A NUL in first place leaves nothing before it, so the result is empty.
    EXPECT_EQ(TextBeforeNul(QString(nul) + QStringLiteral("x")), QString());
    // Without a NUL the result is empty and not the whole text, so a caller must pass the
    // terminator along with the text.
    EXPECT_EQ(TextBeforeNul(QStringLiteral("no terminator")), QString());
}
