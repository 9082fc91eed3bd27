// The report runner without a usable connection to the books: every case ends with exit code 3 and its box on
// standard error within seconds, never a loop of retries, with answers or without. A server that stops answering in
// the middle of a report ends the run the same way once its wait ([SQL] ServerTimeout) is over.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QTextStream>

#include <memory>
#include <optional>

#include "ReportRunner.h"
#include "RunBooks.h"
#include "app/CommonArea.h"
#include "db/SqlExecutor.h"
#include "platform/ProfileStrings.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"
#include "report/RunContext.h"
#include "support/MariaDb.h"

namespace {

struct Case {
    const char* name;
    bool server;             // needs the MariaDB test server
    QByteArray ini;          // qxsql.ini; empty with noIni: none at all
    bool noIni = false;
    bool booksFolder = false;  // a folder named books.mdb in the program folder
};

// Bytes of no settings file: NUL, bytes that are no UTF-8, brackets without a section, control characters.
QByteArray Garbage() {
    static const char bytes[] = "\x00\xff\xfe[[[SQL\n=\x01\x02garbage\r\n\x7f";
    return QByteArray(bytes, sizeof bytes - 1).repeated(50);
}

int UnusedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();  // closed again when the probe goes
}

TEST(RunnerConnection, FailuresEndWithExitCodeThreeAndTheirBox) {
    const testsupport::MariaDbServer maria = testsupport::ConfiguredMariaDb();
    const QByteArray server = "Server=127.0.0.1;Port=" + QByteArray::number(maria.port);
    const Case cases[] = {
        {"missing qxsql.ini", false, {}, true},
        {"empty qxsql.ini", false, {}},
        {"garbage qxsql.ini", false, Garbage()},
        {"missing books file", false, "[SQL]\r\nConnect=Data Source=books.mdb\r\nDBType=ACCESS\r\n"},
        {"a folder in place of the books", false, "[SQL]\r\nConnect=Data Source=books.mdb\r\nDBType=ACCESS\r\n", false,
         true},
        {"server down", false,
         "[SQL]\r\nConnect=Server=127.0.0.1;Port=" + QByteArray::number(UnusedPort()) +
             ";Database=qx001;Uid=root;Pwd=\r\nDBType=MYSQL\r\n"},
        {"wrong password", true, "[SQL]\r\nConnect=" + server + ";Database=mysql;Uid=root;Pwd=wrong\r\nDBType=MYSQL\r\n"},
        {"missing database", true,
         "[SQL]\r\nConnect=" + server + ";Database=orbisk_no_such_db;Uid=root;Pwd=\r\nDBType=MYSQL\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.server && maria.port == 0) {
            if (testsupport::MariaDbRequired()) ADD_FAILURE() << "MariaDB required";
            continue;
        }
        QTemporaryDir home;
        if (!c.noIni) {
            QFile ini(home.filePath("qxsql.ini"));
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write(c.ini);
        }
        if (c.booksFolder) QDir(home.path()).mkdir("books.mdb");
        // Without answers, and with answers that run out after the first box (its Retry where it has one): then
        // the defaults take over with the same bounded retries, never a Retry for ever.
        QFile answers(home.filePath("answers.txt"));
        ASSERT_TRUE(answers.open(QIODevice::WriteOnly));
        answers.write("Retry\n");
        answers.close();
        qsizetype boxesWithoutAnswers = 0;
        for (const bool withAnswers : {false, true}) {
            SCOPED_TRACE(withAnswers ? "answers that run out" : "no answers");
            QStringList arguments{"--home", home.path(), "--entity", "Alder Farm", "--group", "1",
                                  "--report", "1", "--month-year", "12,2003,2003"};
            if (withAnswers) arguments << "--answers" << answers.fileName();
            QProcess runner;
            QElapsedTimer timer;
            timer.start();
            runner.start(ORBISK_REPORT_RUNNER, arguments);
            const bool finished = runner.waitForFinished(30000);
            if (!finished) runner.kill();
            ASSERT_TRUE(finished) << "still running after 30 s";
            const QString err = QString::fromUtf8(runner.readAllStandardError());
            EXPECT_EQ(runner.exitCode(), 3) << err.toStdString();
            EXPECT_TRUE(err.contains("[box] ")) << err.toStdString();
            EXPECT_EQ(runner.readAllStandardOutput(), QByteArray());
            EXPECT_LT(timer.elapsed(), 30000);
            // No password ever shows.
            EXPECT_FALSE(err.contains("wrong")) << err.toStdString();
            const qsizetype boxes = err.count("[box] ");
            if (!withAnswers) boxesWithoutAnswers = boxes;
            else EXPECT_LE(boxes, boxesWithoutAnswers + 1) << err.toStdString();
        }
    }
}

// A folder (or anything that is no file) where the books file should be: no server to start and nothing a Retry
// could change. One box says so and names the path, and the run ends with exit code 3: never the server's
// "Cannot connect" box, and never a second box, with answers to give or without.
TEST(RunnerConnection, BooksThatAreAFolderAreNamedInOneBox) {
    QTemporaryDir home;
    QFile ini(home.filePath("qxsql.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[SQL]\r\nConnect=Data Source=books.mdb\r\nDBType=ACCESS\r\n");
    ini.close();
    ASSERT_TRUE(QDir(home.path()).mkdir("books.mdb"));
    QFile answers(home.filePath("answers.txt"));
    ASSERT_TRUE(answers.open(QIODevice::WriteOnly));
    answers.write("Retry\nRetry\nRetry\n");
    answers.close();
    const QString box = "[box] The books " + home.filePath("books.mdb") +
                        " are no file (a folder or another thing stands in its place): they cannot be opened.";
    for (const bool withAnswers : {false, true}) {
        SCOPED_TRACE(withAnswers ? "Retry as the answers" : "no answers");
        QStringList arguments{"--home", home.path(), "--entity", "Alder Farm", "--group", "1", "--report", "1"};
        if (withAnswers) arguments << "--answers" << answers.fileName();
        QProcess runner;
        runner.start(ORBISK_REPORT_RUNNER, arguments);
        ASSERT_TRUE(runner.waitForFinished(30000)) << "still running after 30 s";
        const QString err = QString::fromUtf8(runner.readAllStandardError());
        EXPECT_EQ(runner.exitCode(), 3) << err.toStdString();
        EXPECT_EQ(err.count("[box] "), 1) << err.toStdString();
        EXPECT_TRUE(err.contains(box + "\n")) << err.toStdString();
        EXPECT_FALSE(err.contains("Cannot connect")) << err.toStdString();
        EXPECT_EQ(runner.readAllStandardOutput(), QByteArray());
        EXPECT_TRUE(QFileInfo(home.filePath("books.mdb")).isDir());
    }
}

// Books that open but cannot be read: a file of random bytes, an empty file, a MariaDB database without the tables.
// The runner says so in one line and ends with exit code 3, with or without a report to run (--no-report).
TEST(RunnerConnection, UnreadableBooksEndWithExitCodeThreeAndOneLine) {
    const testsupport::MariaDbServer maria = testsupport::ConfiguredMariaDb();
    std::unique_ptr<testsupport::MariaDbDatabase> empty;
    if (maria.port != 0) empty = std::make_unique<testsupport::MariaDbDatabase>();
    QByteArray noise(64 * 1024, '\0');
    for (char& b : noise) b = static_cast<char>(QRandomGenerator::global()->bounded(256));
    const QByteArray sqlite = "[SQL]\r\nConnect=Data Source=books.mdb\r\nDBType=ACCESS\r\n";
    const struct {
        const char* name;
        std::optional<QByteArray> books;  // the books file (SQLite); none: the MariaDB database
        QString line;                     // how the one line on standard error begins
    } cases[] = {
        {"random bytes", noise, "orbisk-report-runner: The books are not a database, or are damaged: "},
        {"empty file", QByteArray(), "orbisk-report-runner: The books hold no tables of Orbisk (no Entity table): "},
        {"MariaDB database without tables", std::nullopt,
         "orbisk-report-runner: The books hold no tables of Orbisk (no Entity table): "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        QFile ini(home.filePath("qxsql.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        if (c.books) {
            ini.write(sqlite);
            QFile books(home.filePath("books.mdb"));
            ASSERT_TRUE(books.open(QIODevice::WriteOnly));
            books.write(*c.books);
        } else {
            if (!empty || !empty->ok()) {
                if (testsupport::MariaDbRequired()) ADD_FAILURE() << "MariaDB required";
                continue;
            }
            ini.write("[SQL]\r\nConnect=" + empty->connectString().toUtf8() + "\r\nDBType=MYSQL\r\n");
        }
        ini.close();
        const QByteArray before = c.books ? *c.books : QByteArray();
        for (const QStringList& run : {QStringList{"--entity", "Alder Farm", "--group", "1", "--report", "1"},
                                       QStringList{"--no-report"}}) {
            QProcess runner;
            runner.start(ORBISK_REPORT_RUNNER, QStringList{"--home", home.path()} + run);
            ASSERT_TRUE(runner.waitForFinished(30000));
            const QString err = QString::fromUtf8(runner.readAllStandardError());
            EXPECT_EQ(runner.exitCode(), 3) << run.join(' ').toStdString() << "\n" << err.toStdString();
            EXPECT_TRUE(err.startsWith(c.line)) << err.toStdString();
            EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
            EXPECT_EQ(runner.readAllStandardOutput(), QByteArray());
        }
        // Nothing was written into the books.
        if (c.books) {
            QFile books(home.filePath("books.mdb"));
            ASSERT_TRUE(books.open(QIODevice::ReadOnly));
            EXPECT_EQ(books.readAll(), before);
        }
    }
}

// Books held by another program's write lock (a second connection's exclusive transaction on the SQLite file):
// the executor's busy retry and the unattended "Retry?" twice, then the runner says the books are busy and ends with
// exit code 3. Each box is on standard error while the runner still waits, not only at its end.
TEST(RunnerConnection, BooksLockedByAnotherProgramAreBusyWithExitCodeThree) {
    ledgertest::LedgerBook book(platform::Backend::Access);
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    book.exec(runtest::RunBookRows());
    const QString output = book.path("out.csv");
    {
        QFile old(output);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the old report\n");
    }
    {
        QSqlDatabase holder = QSqlDatabase::addDatabase("QSQLITE", "runner-lock-holder");
        holder.setDatabaseName(book.path("books.mdb"));
        ASSERT_TRUE(holder.open());
        QSqlQuery hold(holder);
        ASSERT_TRUE(hold.exec("BEGIN EXCLUSIVE")) << hold.lastError().text().toStdString();

        QProcess runner;
        QElapsedTimer timer;
        timer.start();
        runner.start(ORBISK_REPORT_RUNNER, {"--home", book.folder(), "--entity", "Alder Farm", "--group", "1",
                                            "--report", "1", "--month-year", "12,2003,2003", "--output", output});
        // The first box is there while the runner still waits for the lock.
        QByteArray err;
        while (!err.contains("[box] ") && runner.state() != QProcess::NotRunning && timer.elapsed() < 30000) {
            runner.waitForReadyRead(200);
            err += runner.readAllStandardError();
        }
        EXPECT_TRUE(err.contains("[box] Database is currently busy.")) << err.constData();
        EXPECT_EQ(runner.state(), QProcess::Running) << "the box came only at the end";
        const bool finished = runner.waitForFinished(60000);
        if (!finished) runner.kill();
        ASSERT_TRUE(finished) << "still running after a minute";
        err += runner.readAllStandardError();
        // The busy retry (1, 2, 3 s) before each of three boxes: Yes twice, then No.
        EXPECT_GE(timer.elapsed(), 17000);
        EXPECT_LT(timer.elapsed(), 40000);
        EXPECT_EQ(runner.exitCode(), 3) << err.constData();
        EXPECT_EQ(err.count("[box] Database is currently busy."), 3) << err.constData();
        EXPECT_TRUE(err.endsWith("\norbisk-report-runner: The books are busy: another program holds a lock on them (" +
                                 book.path("books.mdb").toUtf8() + "); run the report again once it has finished\n"))
            << err.constData();
        EXPECT_EQ(runner.readAllStandardOutput(), QByteArray());
        hold.exec("ROLLBACK");
    }
    QSqlDatabase::removeDatabase("runner-lock-holder");
    QFile old(output);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("the old report\n"));
}

// The books' MariaDB server freezes in the middle of a report (its process stopped: the port still takes
// connections, nothing answers). With [SQL] ServerTimeout=2 the engine's read gives up after its wait, no new
// connection is tried in the same run, and the runner ends with exit code 3 and the lost connection's line; the
// step after the read never ran.
TEST(RunnerConnection, AServerThatStopsAnsweringEndsTheRunAsLost) {
    testsupport::OwnMariaDbServer server;
    if (!server.ok()) {
        if (testsupport::MariaDbRequired()) FAIL() << server.error().toStdString();
        GTEST_SKIP() << server.error().toStdString();
    }
    ledgertest::LedgerBook book(platform::Backend::MySql);
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    book.exec(runtest::RunBookRows());
    ASSERT_TRUE(platform::WritePrivateProfileString("SQL", "ServerTimeout", "2", book.path("qxsql.ini")));
    auto afterRead = std::make_shared<bool>(false);
    report::RegisterEngine(3, [&server, afterRead](report::RunContext&) {
        using namespace report;
        if (IsGridEmpty()) {
            SetFixedRowAndColumn();
            SetColumnCount(1);
            SetColumnHeader(1, "Year");
        }
        AddRowText(1, QString::number(GLOBAL.IYear));
        ASSERT_TRUE(server.pause());
        db::RecordSetPtr rs;
        long error = 0;
        db::ExecuteSQL("SELECT COUNT(*) FROM Entity", rs, error);
        *afterRead = true;
    });
    runner::Options options;
    QString error;
    ASSERT_TRUE(runner::ParseArguments({"--home", book.folder(), "--entity", "Alder Farm", "--group", "3", "--report",
                                        "1", "--month-year", "12,2002,2003"},
                                       options, &error))
        << error.toStdString();
    QString log;
    QTextStream stream(&log);
    const int code = runner::RunReport(options, stream);
    stream.flush();
    server.resume();
    report::RegisterEngine(3, {});

    EXPECT_EQ(code, 3) << log.toStdString();
    EXPECT_FALSE(*afterRead);
    EXPECT_TRUE(log.startsWith("[box] Lost connection to the books' server (")) << log.toStdString();
    EXPECT_EQ(log.count("[box] "), 1) << log.toStdString();
    EXPECT_TRUE(log.endsWith("\norbisk-report-runner: Lost connection to the books' server (" +
                             book.maria()->name() + "); run the report again once the server answers\n"))
        << log.toStdString();
}

}  // namespace
