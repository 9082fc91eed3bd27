// The real program on books without an Entity table: it shows the message and ends before any window.
#include <gtest/gtest.h>

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "platform/ScriptedUiService.h"
#include "support/TempFolders.h"

TEST(UpgradeEndToEnd, BooksWithoutAnEntityTableEndTheProgramWithTheMessage) {
    TempFolders folders;
    const QString books = folders.inHome(QStringLiteral("books.mdb"));
    {
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("e2e-noentity"));
        db.setDatabaseName(books);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE DBVersion (VerNo DOUBLE)")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO DBVersion (VerNo) VALUES (8.9301)")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("e2e-noentity"));
    const QString connect = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + books;
    TempFolders::write(folders.inHome(QStringLiteral("qxsql.ini")),
                       ("[SQL]\r\nConnect=" + connect + "\r\nDBType=ACCESS\r\n").toUtf8());
    const QString log = folders.root() + QStringLiteral("/ui-log.txt");
    TempFolders::write(folders.root() + QStringLiteral("/ui-script.txt"), QByteArray());

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORBISK_HOME"), folders.home());
    env.insert(QStringLiteral("ORBISK_WINDIR"), folders.windows());
    env.insert(QStringLiteral("ORBISK_UI_SCRIPT"), folders.root() + QStringLiteral("/ui-script.txt"));
    env.insert(QStringLiteral("ORBISK_UI_LOG"), log);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(ORBISK_BINARY), {});
    ASSERT_TRUE(process.waitForStarted(10000));
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        FAIL() << "the program did not end";
    }
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(process.exitCode(), 0) << process.readAll().constData();

    QList<platform::ShownBox> shown;
    for (const QByteArray& line : TempFolders::read(log).split('\n'))
        if (auto box = platform::ScriptedUiService::parseLogLine(QString::fromUtf8(line))) shown << *box;
    ASSERT_EQ(shown.size(), 1) << process.readAll().constData();
    EXPECT_EQ(shown.first().kind, QStringLiteral("box"));
    EXPECT_EQ(shown.first().text, QStringLiteral("Cannot locate Quexal entity database.\r\n\r\nEnsure Quexal database "
                                                 "exists in program data directory.\r\nVerify connection string:\r\n") +
                                      connect);
}
