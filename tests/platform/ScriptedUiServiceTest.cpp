#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/ScriptedUi.h"

using namespace platform;

namespace {

MessageBoxRequest Box(int buttons, int defaultButton = MB_DEFBUTTON1, const QString& text = QStringLiteral("t")) {
    MessageBoxRequest request;
    request.text = text;
    request.title = QStringLiteral("Title");
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    return request;
}

QString ReadAll(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

}  // namespace

TEST(ButtonNames, NamesAndCodes) {
    EXPECT_EQ(ButtonNames(MB_OK), QStringList{"OK"});
    EXPECT_EQ(ButtonNames(MB_ABORTRETRYIGNORE), (QStringList{"Abort", "Retry", "Ignore"}));
    EXPECT_EQ(ButtonNames(MB_YESNOCANCEL), (QStringList{"Yes", "No", "Cancel"}));
    EXPECT_EQ(ButtonNames(MB_RETRYCANCEL), (QStringList{"Retry", "Cancel"}));
    EXPECT_EQ(AnswerCode("ignore"), IDIGNORE);
    EXPECT_EQ(AnswerCode("No"), IDNO);
    EXPECT_EQ(AnswerCode("Maybe"), 0);
}

TEST(ScriptedUiService, AnswersInOrderThenDefaults) {
    struct Case {
        int buttons;
        int defaultButton;
        QString answer;  // empty: the answers have run out
        int expected;
    };
    const Case cases[] = {
        {MB_YESNOCANCEL, MB_DEFBUTTON1, "No", IDNO},
        {MB_YESNOCANCEL, MB_DEFBUTTON2, "default", IDNO},
        {MB_YESNOCANCEL, MB_DEFBUTTON1, "escape", IDCANCEL},
        {MB_OKCANCEL, MB_DEFBUTTON1, "close", IDCANCEL},
        {MB_OK, MB_DEFBUTTON1, "escape", IDOK},
        {MB_ABORTRETRYIGNORE, MB_DEFBUTTON3, "escape", IDIGNORE},  // cannot be escaped: its default
        {MB_ABORTRETRYIGNORE, MB_DEFBUTTON2, "ABORT", IDABORT},
        {MB_RETRYCANCEL, MB_DEFBUTTON1, "cancel", IDCANCEL},
        {MB_ABORTRETRYIGNORE, MB_DEFBUTTON2, "", IDRETRY},
        {MB_YESNOCANCEL, MB_DEFBUTTON3, "", IDCANCEL},
    };
    for (const Case& c : cases) {
        ScopedScriptedUi scripted(c.answer.isEmpty() ? QStringList{} : QStringList{c.answer});
        EXPECT_EQ(ui().messageBox(Box(c.buttons, c.defaultButton)), c.expected) << c.answer.toStdString();
        EXPECT_TRUE(scripted->failures().isEmpty());
    }
}

TEST(ScriptedUiService, RecordsEveryBox) {
    ScopedScriptedUi scripted({"Retry"});
    MessageBoxRequest request = Box(MB_ABORTRETRYIGNORE, MB_DEFBUTTON3, "Error: 91 x\r\nWhile y");
    request.icon = MB_ICONNONE;
    ui().messageBox(request);
    ASSERT_EQ(scripted->shown().size(), 1);
    const ShownBox& box = scripted->shown()[0];
    EXPECT_EQ(box.kind, "box");
    EXPECT_EQ(box.title, "Title");
    EXPECT_EQ(box.text, "Error: 91 x\r\nWhile y");
    EXPECT_EQ(box.buttons, (QStringList{"Abort", "Retry", "Ignore"}));
    EXPECT_EQ(box.defaultButton, "Ignore");
    EXPECT_EQ(box.answer, "Retry");
    EXPECT_EQ(box.code, IDRETRY);
    EXPECT_TRUE(box.error.isEmpty());
}

TEST(ScriptedUiService, UnexpectedAnswerFailsLoudlyAndTakesDefault) {
    ScopedScriptedUi scripted({"Retry", "file:/tmp/x"});
    EXPECT_EQ(ui().messageBox(Box(MB_YESNOCANCEL, MB_DEFBUTTON2)), IDNO);
    EXPECT_EQ(ui().messageBox(Box(MB_OK)), IDOK);
    ASSERT_EQ(scripted->failures().size(), 2);
    EXPECT_TRUE(scripted->failures()[0].contains("\"Retry\""));
    EXPECT_EQ(scripted->shown()[0].answer, "No");
}

TEST(ScriptedUiService, FileChoosers) {
    ScopedScriptedUi scripted({"file:/data/books.mdb", "cancel", "Yes"});
    EXPECT_EQ(ui().chooseOpenFile("Open", "/data", "*.mdb"), "/data/books.mdb");
    EXPECT_EQ(ui().chooseSaveFile("Save", "/data/a.qor", "*.qor"), "");
    EXPECT_EQ(ui().chooseOpenFile("Open", "/data", "*.mdb"), "");  // "Yes" does not fit
    EXPECT_EQ(ui().chooseOpenFile("Open", "/data", "*.mdb"), "");  // answers ran out
    ASSERT_EQ(scripted->shown().size(), 4);
    EXPECT_EQ(scripted->shown()[1].kind, "save");
    EXPECT_EQ(scripted->shown()[1].path, "/data/a.qor");
    EXPECT_EQ(scripted->failures().size(), 1);
}

TEST(ScriptedUiService, AlertCheckBoxAnswers) {
    ScopedScriptedUi scripted({"No,checked", "escape", "close", "&yes, unchecked", "Help"});
    AlertCheckRequest request{"Heading", "Message", "&Don't show in the future", false, "Caption"};
    AlertCheckResult result = ui().alertCheckBox(request);
    EXPECT_EQ(result.answer, IDNO);
    EXPECT_TRUE(result.checked);
    request.checked = true;
    result = ui().alertCheckBox(request);
    EXPECT_EQ(result.answer, IDCANCEL);
    EXPECT_TRUE(result.checked);  // unchanged
    result = ui().alertCheckBox(request);
    EXPECT_EQ(result.answer, 0);
    EXPECT_FALSE(result.checked);  // closed from the title bar: cleared
    result = ui().alertCheckBox(request);
    EXPECT_EQ(result.answer, IDYES);
    EXPECT_FALSE(result.checked);
    result = ui().alertCheckBox(request);  // Help does not close the dialog: not a script answer
    EXPECT_EQ(result.answer, IDYES);
    EXPECT_EQ(scripted->failures().size(), 1);
    EXPECT_EQ(scripted->shown()[0].answer, "No");
    EXPECT_EQ(scripted->shown()[2].answer, "close");
}

TEST(ScriptedUiService, AlertThreeButtonsAnswers) {
    ScopedScriptedUi scripted({"replace", "&Replace", "escape", "close", "OK", "Cancel", "Skip"});
    AlertThreeRequest request;
    request.message = "Replace all?";
    request.thirdCaption = "&Replace";
    request.title = "Orbisk";
    for (int expected : {3, 3, 2, 0, 1, 2, 1}) EXPECT_EQ(ui().alertThreeButtons(request), expected);
    EXPECT_EQ(scripted->failures().size(), 1);
    EXPECT_EQ(scripted->shown()[0].buttons, (QStringList{"O&K", "Cancel", "&Replace"}));
    EXPECT_EQ(scripted->shown()[0].answer, "Replace");
}

TEST(ScriptedUiService, WaitCursorIsAState) {
    ScopedScriptedUi scripted;
    ui().setWaitCursor(true);
    ui().setWaitCursor(true);
    ui().setWaitCursor(false);
    EXPECT_FALSE(scripted->waitCursorOn());
    EXPECT_EQ(scripted->waitCursorCalls(), 3);
}

TEST(ScriptedUiService, DefaultStandInAnswersDefaults) {
    auto previous = setUi(nullptr);
    EXPECT_EQ(ui().messageBox(Box(MB_YESNOCANCEL, MB_DEFBUTTON2)), IDNO);
    setUi(std::move(previous));
}

TEST(ScriptedUiService, ScriptFileSkipsCommentsAndBlankLines) {
    QTemporaryDir dir;
    const QString path = dir.filePath("answers.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# start-up\r\n  Retry  \r\n\r\nfile:/a b/c.txt\r\nescape\n");
    file.close();
    QString error;
    auto service = ScriptedUiService::fromFile(path, &error);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(service->remainingAnswers(), (QStringList{"Retry", "file:/a b/c.txt", "escape"}));
    ScriptedUiService::fromFile(dir.filePath("missing.txt"), &error);
    EXPECT_FALSE(error.isEmpty());
}

// Answers are read as the boxes ask, a line at a time: a pipe whose writer never ends serves its answers at once,
// and a source that never ends (a device, an endless line) ends within the bounds instead of being read whole.
TEST(ScriptedUiService, AnswersComeFromAPipeOrADeviceALineAtATime) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ASSERT_EQ(::write(fds[1], "Yes\n# note\nNo\n", 14), 14);
    {
        // The writer stays open: reading the whole source first would wait for ever.
        auto service = ScriptedUiService::fromFile(QStringLiteral("/dev/fd/%1").arg(fds[0]));
        EXPECT_EQ(service->messageBox(Box(MB_YESNO)), IDYES);
        EXPECT_EQ(service->messageBox(Box(MB_YESNO)), IDNO);
        ::close(fds[1]);
        EXPECT_EQ(service->messageBox(Box(MB_YESNO, MB_DEFBUTTON2)), IDNO);  // the end: the default
        EXPECT_TRUE(service->failures().isEmpty());
    }
    ::close(fds[0]);

    // NUL bytes without a line end: the first line is too long, and the answers end there.
    auto zeros = ScriptedUiService::fromFile(QStringLiteral("/dev/zero"));
    EXPECT_EQ(zeros->messageBox(Box(MB_OKCANCEL, MB_DEFBUTTON2)), IDCANCEL);
    EXPECT_TRUE(zeros->remainingAnswers().isEmpty());

    // A file of more lines than any script: read up to the bound.
    QTemporaryDir dir;
    QFile many(dir.filePath(QStringLiteral("many.txt")));
    ASSERT_TRUE(many.open(QIODevice::WriteOnly));
    for (qint64 i = 0; i < ScriptedUiService::kMaxScriptLines + 10; ++i) many.write("OK\n");
    many.close();
    auto bounded = ScriptedUiService::fromFile(many.fileName());
    EXPECT_EQ(bounded->remainingAnswers().size(), ScriptedUiService::kMaxScriptLines);
}

TEST(ScriptedUiService, LogHasOneEscapedLinePerBox) {
    QTemporaryDir dir;
    const QString log = dir.filePath("ui.log");
    ScopedScriptedUi scripted({"Yes", "file:C:\\x\ty", "Replace|All", "No,checked"});
    scripted->setLogFile(log);
    MessageBoxRequest request = Box(MB_YESNOCANCEL, MB_DEFBUTTON2, "Line 1\r\nback\\slash");
    request.icon = MB_ICONQUESTION;
    ui().messageBox(request);
    ui().chooseOpenFile("Open", "/data", "Books (*.mdb)");
    AlertThreeRequest three;
    three.message = "m";
    three.thirdCaption = "&Replace|All";
    three.title = "T";
    ui().alertThreeButtons(three);
    ui().alertCheckBox({"H", "M\r\n", "&Don't", false, "C"});

    const QStringList lines = ReadAll(log).split('\n');
    ASSERT_EQ(lines.size(), 5);  // four records and the empty rest after the last line break
    EXPECT_EQ(lines[0],
              "box\ttitle=Title\ttext=Line 1\\r\\nback\\\\slash\tbuttons=Yes|No|Cancel\ticon=question\t"
              "default=No\tanswer=Yes\tcode=6");
    EXPECT_EQ(lines[1], "open\ttitle=Open\tpath=/data\tfilter=Books (*.mdb)\tanswer=C:\\\\x\\ty");
    EXPECT_EQ(lines[2],
              "alertb3\ttitle=T\ttext=m\tbuttons=O&K|Cancel|&Replace\\|All\tdefault=O&K\tanswer=Replace|All\tcode=3");
    EXPECT_EQ(lines[3],
              "alertchk\ttitle=C\theading=H\ttext=M\\r\\n\tcheck=&Don't\tcheckin=0\tbuttons=&Yes|&No|&Cancel\t"
              "default=&Yes\tanswer=No\tcode=7\tcheckout=1");
    EXPECT_EQ(lines[4], "");
    for (int i = 0; i < 4; ++i) {
        const auto parsed = ScriptedUiService::parseLogLine(lines[i]);
        ASSERT_TRUE(parsed.has_value()) << i;
        EXPECT_EQ(*parsed, scripted->shown()[i]) << i;
    }
    EXPECT_FALSE(ScriptedUiService::parseLogLine("hello\tworld").has_value());
}

TEST(ScriptedUiService, InstallFromEnvironment) {
    QTemporaryDir dir;
    const QString script = dir.filePath("answers.txt");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("No\n");
    file.close();
    auto previous = setUi(nullptr);

    qputenv("ORBISK_UI_SCRIPT", script.toUtf8());
    qunsetenv("ORBISK_UI_LOG");
    bool factoryCalled = false;
    InstallUiFromEnvironment([&] {
        factoryCalled = true;
        return std::make_unique<ScriptedUiService>();
    });
    EXPECT_FALSE(factoryCalled);
    EXPECT_EQ(ui().messageBox(Box(MB_YESNOCANCEL)), IDNO);
    EXPECT_TRUE(ReadAll(script + ".log").startsWith("box\ttitle=Title\t"));

    qputenv("ORBISK_UI_LOG", dir.filePath("other.log").toUtf8());
    InstallUiFromEnvironment(nullptr);
    ui().messageBox(Box(MB_YESNOCANCEL));
    EXPECT_TRUE(QFile::exists(dir.filePath("other.log")));

    qunsetenv("ORBISK_UI_SCRIPT");
    qunsetenv("ORBISK_UI_LOG");
    InstallUiFromEnvironment([&] {
        factoryCalled = true;
        return std::make_unique<ScriptedUiService>(QStringList{"Cancel"});
    });
    EXPECT_TRUE(factoryCalled);
    EXPECT_EQ(ui().messageBox(Box(MB_YESNOCANCEL)), IDCANCEL);
    setUi(std::move(previous));
}

// The scripted program is unattended: once its script has run out, a box that defaults to Retry is retried twice
// in a row and then answered Abort (never Retry for ever), and the boxes go to the log without being kept, so that a
// long run holds no growing record of them.
TEST(ScriptedUiService, FromTheEnvironmentItRetriesABoundedNumberOfTimesAndKeepsNoBoxes) {
    QTemporaryDir dir;
    const QString script = dir.filePath("answers.txt");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Retry\n");
    file.close();
    auto previous = setUi(nullptr);
    qputenv("ORBISK_UI_SCRIPT", script.toUtf8());
    qputenv("ORBISK_UI_LOG", dir.filePath("ui.log").toUtf8());
    InstallUiFromEnvironment(nullptr);
    auto* scripted = dynamic_cast<ScriptedUiService*>(&ui());
    ASSERT_NE(scripted, nullptr);

    const MessageBoxRequest retryBox = Box(MB_ABORTRETRYIGNORE, MB_DEFBUTTON2);
    QList<int> answers;
    for (int i = 0; i < 5; ++i) answers << ui().messageBox(retryBox);
    // The script's Retry, two by default, then Abort; after it the count starts again.
    EXPECT_EQ(answers, (QList<int>{IDRETRY, IDRETRY, IDRETRY, IDABORT, IDRETRY}));
    for (int i = 0; i < 20000; ++i) ui().messageBox(Box(MB_OK));
    EXPECT_TRUE(scripted->shown().isEmpty());
    EXPECT_EQ(scripted->recordedCount(), 20005);
    EXPECT_EQ(ReadAll(dir.filePath("ui.log")).count(QLatin1Char('\n')), 20005);

    qunsetenv("ORBISK_UI_SCRIPT");
    qunsetenv("ORBISK_UI_LOG");
    setUi(std::move(previous));
}

namespace {

// Unattended runs: with the answers used up, a box that defaults to Retry takes Retry twice in a row, then Abort
// (Cancel where it has no Abort); another box between starts the count again; a scripted answer is taken as it is.
TEST(ScriptedUiService, BoundedRetryWhenTheAnswersRunOut) {
    ScriptedUiService ui({"Retry"});
    ui.setDefaultRetryLimit(2);
    const MessageBoxRequest retryBox = Box(MB_ABORTRETRYIGNORE, MB_DEFBUTTON2);
    EXPECT_EQ(ui.messageBox(retryBox), IDRETRY);  // scripted
    EXPECT_EQ(ui.messageBox(retryBox), IDRETRY);
    EXPECT_EQ(ui.messageBox(retryBox), IDRETRY);
    EXPECT_EQ(ui.messageBox(retryBox), IDABORT);
    EXPECT_EQ(ui.messageBox(retryBox), IDRETRY);
    EXPECT_EQ(ui.messageBox(Box(MB_OK)), IDOK);
    EXPECT_EQ(ui.messageBox(retryBox), IDRETRY);
    EXPECT_EQ(ui.messageBox(retryBox), IDRETRY);
    EXPECT_EQ(ui.messageBox(Box(MB_RETRYCANCEL)), IDCANCEL);
    // The busy database's question: Yes twice, then No; a Yes/No box that asks something else keeps its default.
    const MessageBoxRequest busyBox = Box(MB_YESNO, MB_DEFBUTTON1, QStringLiteral("Database is currently busy.\r\nRetry? "));
    EXPECT_EQ(ui.messageBox(busyBox), IDYES);
    EXPECT_EQ(ui.messageBox(busyBox), IDYES);
    EXPECT_EQ(ui.messageBox(busyBox), IDNO);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ui.messageBox(Box(MB_YESNO, MB_DEFBUTTON1, QStringLiteral("Go on?"))), IDYES);
    // Without a limit the default is taken every time.
    ScriptedUiService plain;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(plain.messageBox(retryBox), IDRETRY);
}

// Unattended runs: answers that say Retry (or "default" on a box whose default is Retry) retry one box twice in a row
// at most, as the defaults do; the third is answered Abort, so that an endless stream of Retry answers, however slow,
// ends. Another box between starts the count again; the busy database's Yes likewise. Without a limit the answers
// are taken as they are.
TEST(ScriptedUiService, AnswersRetryOneBoxTwiceInARowAtMost) {
    const MessageBoxRequest retryBox = Box(MB_ABORTRETRYIGNORE, MB_DEFBUTTON2);
    const MessageBoxRequest otherBox = Box(MB_ABORTRETRYIGNORE, MB_DEFBUTTON2, QStringLiteral("another failure"));
    const MessageBoxRequest busyBox = Box(MB_YESNO, MB_DEFBUTTON1, QStringLiteral("Database is currently busy.\r\nRetry? "));
    ScriptedUiService ui(QStringList(12, QStringLiteral("Retry")) + QStringList{"default", "default", "default"} +
                         QStringList{"Yes", "Yes", "Yes"});
    ui.setDefaultRetryLimit(ScriptedUiService::kUnattendedRetries);
    QList<int> answers;
    for (int i = 0; i < 4; ++i) answers << ui.messageBox(retryBox);
    answers << ui.messageBox(otherBox) << ui.messageBox(otherBox) << ui.messageBox(retryBox) << ui.messageBox(retryBox)
            << ui.messageBox(retryBox);
    EXPECT_EQ(answers, (QList<int>{IDRETRY, IDRETRY, IDABORT, IDRETRY, IDRETRY, IDRETRY, IDRETRY, IDRETRY, IDABORT}));
    // Three answers left: Retry, Retry, Retry on the same box after the Abort: counted afresh.
    answers.clear();
    for (int i = 0; i < 6; ++i) answers << ui.messageBox(retryBox);
    EXPECT_EQ(answers, (QList<int>{IDRETRY, IDRETRY, IDABORT, IDRETRY, IDRETRY, IDABORT}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ui.messageBox(busyBox), i < 2 ? IDYES : IDNO);
    ScriptedUiService plain(QStringList(5, QStringLiteral("Retry")));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(plain.messageBox(retryBox), IDRETRY);
}

// A named pipe as the answers: one that no program writes into gives no answers within a second (the opening of a
// pipe waits for a writer for ever); one a program writes into gives its answers, the first byte included.
TEST(ScriptedUiService, ANamedPipeWithoutAWriterGivesNoAnswers) {
    QTemporaryDir dir;
    const QString pipe = dir.filePath("answers");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QString error;
    auto lonely = ScriptedUiService::fromFile(pipe, &error);
    EXPECT_TRUE(error.contains(pipe + ": it is a named pipe that no program writes into")) << error.toStdString();
    EXPECT_TRUE(lonely->remainingAnswers().isEmpty());
    // A writer: a child process writes two answers and closes the pipe.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY);
        const char text[] = "Abort\nRetry\n";
        const bool ok = fd >= 0 && ::write(fd, text, sizeof text - 1) == ssize_t(sizeof text - 1);
        ::_exit(ok ? 0 : 1);
    }
    auto fed = ScriptedUiService::fromFile(pipe, &error);
    EXPECT_EQ(error, QString());
    EXPECT_EQ(fed->remainingAnswers(), (QStringList{"Abort", "Retry"}));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
