// The real program on books without an Entity table: it shows the message and ends before any window.
#include <gtest/gtest.h>

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "OldBooks.h"
#include "platform/ScriptedUiService.h"
#include "support/TempFolders.h"

// Starts the built program as a child process on prepared books and judges it from outside, by its
// exit code and by the log that its scripted message boxes leave. Each test lays down the books
// first, then the script of answers, then hands both to the child through environment variables,
// with Qt on its offscreen platform. The log is parsed back into boxes once the process has ended.
// One test takes books without an Entity table, the other an upgrade that fails under three
// sequences of answers.
TEST(UpgradeEndToEnd, BooksWithoutAnEntityTableEndTheProgramWithTheMessage) {
    TempFolders folders;
    const QString books = folders.inHome(QStringLiteral("books.mdb"));
    {
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("e2e-noentity"));
        db.setDatabaseName(books);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE DBVersion (VerNo DOUBLE)")));
        // 8.9301 is the newest rung of the upgrade ladder, so no rung is outstanding and the
        // missing Entity table alone has to stop the start.
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO DBVersion (VerNo) VALUES (8.9301)")));
        db.close();
    }
    // The connection and the query must be destroyed before the name is removed, hence the block
    // above; Qt otherwise warns that the connection is still in use.
    QSqlDatabase::removeDatabase(QStringLiteral("e2e-noentity"));
    const QString connect = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + books;
    TempFolders::write(folders.inHome(QStringLiteral("qxsql.ini")),
                       ("[SQL]\r\nConnect=" + connect + "\r\nDBType=ACCESS\r\n").toUtf8());
    const QString log = folders.root() + QStringLiteral("/ui-log.txt");
    TempFolders::write(folders.root() + QStringLiteral("/ui-script.txt"), QByteArray());

    QProcess process;
    // The child inherits the whole environment, library paths included, and only the variables
    // below are set on top of it.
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
    // Pieces that are no log entry, such as the empty one after the last line break, yield no box
    // and are skipped.
    for (const QByteArray& line : TempFolders::read(log).split('\n'))
        if (auto box = platform::ScriptedUiService::parseLogLine(QString::fromUtf8(line))) shown << *box;
    ASSERT_EQ(shown.size(), 1) << process.readAll().constData();
    EXPECT_EQ(shown.first().kind, QStringLiteral("box"));
    EXPECT_EQ(shown.first().text, QStringLiteral("Cannot locate Quexal entity database.\r\n\r\nEnsure Quexal database "
                                                 "exists in program data directory.\r\nVerify connection string:\r\n") +
                                      connect);
}

// Books at version 8.8 whose Transactions hold one key twice: the rung that keys them fails. Whatever the boxes are
// answered (Abort at the failing statement, or Ignore there and then Abort or Retry at the start's box), the
// program does not open, and a start that does not open the program ends with a non-zero exit code.
TEST(UpgradeEndToEnd, AStartWhoseUpgradeFailsEndsNonZeroWhateverTheAnswers) {
    // In the longest script Ignore passes the failing statement, Retry at the start's box runs the
    // upgrade again, the same statement fails and is ignored again, and Abort ends it: four
    // answers, four boxes.
    const QStringList scripts[] = {{"Abort"}, {"Ignore", "Abort"}, {"Ignore", "Retry", "Ignore", "Abort"}};
    for (const QStringList& answers : scripts) {
        SCOPED_TRACE(answers.join(',').toStdString());
        // Each pass needs fresh books, because a failed upgrade keeps the rungs it finished and so
        // changes the version.
        upgradetest::OldBooks books(platform::Backend::Access, upgradetest::Layout::Oldest);
        ASSERT_TRUE(books.ok()) << books.error().toStdString();
        // Entity 1, transaction 1, year 2009 repeats the key of a row the books already hold; the
        // month is not part of that key.
        ASSERT_TRUE(books.exec(QStringLiteral(
            "INSERT INTO Transactions (Entity_No, Trans_No, Yr, Mth, Amount) VALUES (1, 1, 2009, 1, 250)")));
        QTemporaryDir scratch;
        ASSERT_TRUE(scratch.isValid());
        const QString log = scratch.filePath(QStringLiteral("ui-log.txt"));
        TempFolders::write(scratch.filePath(QStringLiteral("ui-script.txt")), answers.join('\n').toUtf8() + '\n');

        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORBISK_HOME"), books.home());
        env.insert(QStringLiteral("ORBISK_WINDIR"), books.windows());
        env.insert(QStringLiteral("ORBISK_UI_SCRIPT"), scratch.filePath(QStringLiteral("ui-script.txt")));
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
        EXPECT_EQ(process.exitCode(), 1) << process.readAll().constData();

        QStringList texts;
        for (const QByteArray& line : TempFolders::read(log).split('\n'))
            if (auto box = platform::ScriptedUiService::parseLogLine(QString::fromUtf8(line)))
                texts << box->text + QStringLiteral(" -> ") + box->answer;
        // One box per answer: fewer would mean an early end, more a box the script did not
        // foresee.
        EXPECT_EQ(texts.size(), answers.size()) << texts.join('\n').toStdString();
        // A lone Abort ends at the statement's own box, so the message naming the version is
        // looked for only from two answers on.
        if (answers.size() > 1) {
            EXPECT_TRUE(texts.last().contains(QStringLiteral("could not be upgraded to version 8.8318")))
                << texts.join('\n').toStdString();
        }
        // Both rows with the same key survive: the failed rung must not remove data to make its
        // key fit.
        EXPECT_EQ(books.value(QStringLiteral("SELECT COUNT(*) FROM Transactions")).toInt(), 2);
    }
}
