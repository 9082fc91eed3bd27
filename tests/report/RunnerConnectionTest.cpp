// The report runner without a usable connection to the books: every case ends with exit code 3 and its box on
// standard error within seconds, never a loop of retries.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTcpServer>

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
        QProcess runner;
        QElapsedTimer timer;
        timer.start();
        runner.start(ORBISK_REPORT_RUNNER, {"--home", home.path(), "--entity", "Alder Farm", "--group", "1",
                                            "--report", "1", "--month-year", "12,2003,2003"});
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
    }
}

}  // namespace
