// What the one box of a lost connection says, on the test's own MariaDB server: what the loss met and what there is
// to do. A change sent and never answered may have been carried out; a wait that ran out may be a server stopped or
// busy with another program's lock; a new connection the server refuses (a user or password it does not accept,
// nothing listening at the port) names the setting to mend; books without the program's tables are told once a
// command; and at the exit the session row that stays behind is named, with what removes it.
#include <gtest/gtest.h>

#include "LostServerFixture.h"
#include "app/CommonArea.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "platform/ConnectionLoss.h"
#include "platform/ErrorBox.h"
#include "platform/ProfileStrings.h"
#include "platform/WaitOnServer.h"
#include "support/MariaDb.h"
#include "users/SessionTracker.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

using namespace db;
using platform::Backend;

namespace {

constexpr int kTimeout = 2;

class LostServerWords : public dbtest::LostServerFixture {
protected:
    void SetUp() override {
        LostServerFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(platform::WritePrivateProfileString("SQL", "ServerTimeout", QString::number(kTimeout),
                                                        env.path("qxsql.ini")));
        GLOBAL.SQL.bDBConnected = false;  // the wait is set when the connection opens
        EnsureConnected();
        run("CREATE TABLE Entity (Entity_No INTEGER NOT NULL PRIMARY KEY)");
        env.ui().setDefaultRetryLimit(1);  // so that a Retry box cannot hold a test for ever
    }
    // The one box of the command, or an empty text (with a failure) when there is not exactly one.
    QString oneBox() {
        const QStringList boxes = takeBoxes();
        EXPECT_EQ(boxes.size(), 1) << boxes.join("\n---\n").toStdString();
        return boxes.size() == 1 ? boxes[0] : QString();
    }
};

// Options OK, a save, any change sent into a frozen server: its answer never comes, so it is told as perhaps saved
// (the server carries it out once it runs again), not as "could not be finished". A read that waits as long is told
// as what the wait may be: the server stopped, or busy with another program's lock.
TEST_F(LostServerWords, AChangeWhoseAnswerNeverCameMayOrMayNotHaveBeenSaved) {
    ASSERT_TRUE(server.pause());
    RecordSetPtr rs;
    long error = 0;
    ExecuteSQL("UPDATE Payee SET Pay_Name = 'Birch' WHERE Pay_No = 1", rs, error);
    EXPECT_NE(error, 0);
    server.resume();
    const QString text = oneBox();
    EXPECT_TRUE(text.startsWith("Lost connection to the books' server (")) << text.toStdString();
    EXPECT_TRUE(text.contains("no answer within 2 seconds (ServerTimeout in the connection settings)"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("What this command was saving may or may not have been saved")) << text.toStdString();
    EXPECT_FALSE(text.contains("could not be finished")) << text.toStdString();

    // A read that waits out the wait (once a new connection was open: the loss is told once until then): no word
    // of saving.
    platform::UserCommandBegins();
    EXPECT_EQ(number("SELECT COUNT(*) FROM Payee"), 1);
    ASSERT_TRUE(server.pause());
    EXPECT_EQ(number("SELECT COUNT(*) FROM Payee"), -1);
    server.resume();
    const QString read = oneBox();
    EXPECT_TRUE(read.contains("The server may have stopped, or it may be busy with another program's lock"))
        << read.toStdString();
    EXPECT_TRUE(read.contains("could not be finished")) << read.toStdString();
}

// Another program holds a table locked (LOCK TABLES ... WRITE): the read waits ServerTimeout, and its box says the
// server may be busy with another program's lock, though it answers at once afterwards.
TEST_F(LostServerWords, AReadThatWaitsForAnotherProgramsLockIsToldAsSuch) {
    QSqlDatabase other = book->secondConnection(QStringLiteral("words-lock"));
    {
        QSqlQuery lock(other);
        ASSERT_TRUE(lock.exec(QStringLiteral("LOCK TABLES Payee WRITE"))) << lock.lastError().text().toStdString();
        EXPECT_EQ(number("SELECT COUNT(*) FROM Payee"), -1);
        ASSERT_TRUE(lock.exec(QStringLiteral("UNLOCK TABLES")));
    }
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("words-lock"));
    const QString text = oneBox();
    EXPECT_TRUE(text.contains("no answer within 2 seconds")) << text.toStdString();
    EXPECT_TRUE(text.contains("busy with another program's lock on what this command reads or writes"))
        << text.toStdString();
    platform::UserCommandBegins();
    EXPECT_EQ(number("SELECT COUNT(*) FROM Payee"), 1);
}

// The connection gone (killed, as a restart leaves it) and the server then frozen: the new connection's connect waits
// its whole wait, and the box tells that wait, not the old connection's "gone away" (before: "Server has gone away"
// after the wait, with nothing said of it).
TEST_F(LostServerWords, ANewConnectionThatTheServerNeverAnswersIsToldAsAWait) {
    const long id = number("SELECT CONNECTION_ID()");
    ASSERT_GT(id, 0);
    QSqlDatabase other = book->secondConnection(QStringLiteral("words-kill"));
    {
        QSqlQuery kill(other);
        ASSERT_TRUE(kill.exec(QStringLiteral("KILL %1").arg(id))) << kill.lastError().text().toStdString();
    }
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("words-kill"));
    ASSERT_TRUE(server.pause());
    platform::UserCommandBegins();
    EXPECT_EQ(number("SELECT COUNT(*) FROM Payee"), -1);
    server.resume();
    const QString text = oneBox();
    EXPECT_TRUE(text.contains("a new connection had no answer within 2 seconds (ServerTimeout in the connection "
                              "settings, at most 10 seconds for a connect)."))
        << text.toStdString();
    EXPECT_TRUE(text.contains("The server may have stopped, or it may be busy")) << text.toStdString();
    EXPECT_FALSE(text.contains("gone away")) << text.toStdString();
    platform::UserCommandBegins();
    EXPECT_EQ(number("SELECT COUNT(*) FROM Payee"), 1);
}

// The connection lost and the server refusing a new one: what the new connect met is named, with the setting to
// mend, not the old connection's "gone away". A user the server does not accept (a password changed on the server);
// nothing listening at the port (the server stopped or moved).
TEST_F(LostServerWords, TheServersRefusalOfANewConnectionNamesTheSettingToMend) {
    const long id = number("SELECT CONNECTION_ID()");
    ASSERT_GT(id, 0);
    const QString connect = book->maria()->connectString();
    QString refused = connect;
    refused.replace(QRegularExpression(QStringLiteral("Uid=[^;]*"), QRegularExpression::CaseInsensitiveOption),
                    QStringLiteral("Uid=nobody_here"));
    ASSERT_NE(refused, connect);
    ASSERT_TRUE(platform::WritePrivateProfileString("SQL", "Connect", refused, env.path("qxsql.ini")));
    QSqlDatabase other = book->secondConnection(QStringLiteral("words-kill"));
    {
        QSqlQuery kill(other);
        ASSERT_TRUE(kill.exec(QStringLiteral("KILL %1").arg(id))) << kill.lastError().text().toStdString();
    }
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("words-kill"));
    EXPECT_EQ(number("SELECT COUNT(*) FROM Payee"), -1);
    const QString denied = oneBox();
    EXPECT_TRUE(denied.contains("and the server refuses a new one:\r\n")) << denied.toStdString();
    EXPECT_TRUE(denied.contains("Access denied for user 'nobody_here'")) << denied.toStdString();
    EXPECT_TRUE(denied.contains("correct Uid and Pwd there")) << denied.toStdString();
    EXPECT_TRUE(denied.contains(GetSqlIniPath())) << denied.toStdString();
    EXPECT_FALSE(denied.contains("gone away")) << denied.toStdString();

    ASSERT_TRUE(platform::WritePrivateProfileString("SQL", "Connect", connect, env.path("qxsql.ini")));
    platform::UserCommandBegins();
    EXPECT_EQ(number("SELECT COUNT(*) FROM Payee"), 1);
    EXPECT_TRUE(takeBoxes().isEmpty());

    server.stop();
    platform::UserCommandBegins();
    EXPECT_EQ(number("SELECT COUNT(*) FROM Payee"), -1);
    const QString stopped = oneBox();
    EXPECT_TRUE(stopped.contains(QStringLiteral(", and nothing is listening at %1, port %2:")
                                     .arg(book->maria()->server().host)
                                     .arg(server.port())))
        << stopped.toStdString();
    EXPECT_TRUE(stopped.contains("start it, or correct Server and Port in the connection settings"))
        << stopped.toStdString();
}

// The books' database dropped and created again empty under the program: each command tells it once, as books
// without the program's tables (before, a box "Table ... doesn't exist" for each statement of the command).
TEST_F(LostServerWords, BooksWithoutTheProgramsTablesAreToldOnceACommand) {
    const QString name = book->maria()->name();
    QSqlDatabase other = book->secondConnection(QStringLiteral("words-empty"));
    {
        QSqlQuery q(other);
        ASSERT_TRUE(q.exec(QStringLiteral("DROP DATABASE `%1`").arg(name))) << q.lastError().text().toStdString();
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE DATABASE `%1`").arg(name))) << q.lastError().text().toStdString();
    }
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("words-empty"));
    for (int command = 1; command <= 2; ++command) {
        if (command > 1) platform::UserCommandBegins();
        EXPECT_EQ(number("SELECT COUNT(*) FROM Payee"), -1);
        EXPECT_EQ(number("SELECT Pay_Name FROM Payee"), -1);
        EXPECT_EQ(number("SELECT COUNT(*) FROM Entity"), -1);
        const QString text = oneBox();
        EXPECT_TRUE(text.startsWith(QStringLiteral("The books' database holds none of the program's tables (%1):")
                                        .arg(name)))
            << "command " << command << ": " << text.toStdString();
    }
}

// The exit on a frozen server (File | Exit, SIGTERM): its one box names the session row left behind and what removes
// it, not "the next command" that will never come.
TEST_F(LostServerWords, TheExitsLossBoxNamesTheSessionRowLeftBehind) {
    SessionTracker& session = SessionTracker::GetSessionTracker();
    session.RegisterLogin(QStringLiteral("CLERK"), 2);
    ASSERT_EQ(number("SELECT COUNT(*) FROM UserActivity"), 1);
    ASSERT_TRUE(server.pause());
    platform::UserCommandBegins();  // File | Exit
    session.DeregisterAtEnd();
    server.resume();
    const QString text = oneBox();
    EXPECT_TRUE(text.startsWith("Lost connection to the books' server (")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("The session's row in UserActivity could not be removed. The next start of the program "
                              "by the same user removes it, and Logged In Users purges it once it has been idle for "
                              "96 hours."))
        << text.toStdString();
    EXPECT_FALSE(text.contains("next command")) << text.toStdString();
    platform::UserCommandBegins();
    EXPECT_EQ(number("SELECT COUNT(*) FROM UserActivity"), 1);
}

}  // namespace
