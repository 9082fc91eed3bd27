// The MariaDB server stopped and started again under the program (the test's own server): a statement that meets the
// lost connection fails and the loss is told in one box (the statements failing after it have none), and the next
// one opens a new connection once the server is back, without a box;
// inside a transaction nothing is reopened until it ends, so no part of it is written on its own. At exit the
// session row is deleted on a new connection even when the loss was never noticed. A loss met by work the user did
// not ask for (the heartbeat, a window's refresh tick) is told by the user's next command, or not at all once the
// server answers again by then, and the heartbeat goes on once it does.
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

#include <QElapsedTimer>
#include <QTimer>

using namespace db;
using platform::Backend;

namespace {

class LostServer : public dbtest::LostServerFixture {
protected:
    // The server's wait of the settings file, taken by a connection opened anew; then a session registered.
    void useServerTimeoutAndRegister(int seconds) {
        ASSERT_TRUE(platform::WritePrivateProfileString("SQL", "ServerTimeout", QString::number(seconds),
                                                        env.path("qxsql.ini")));
        GLOBAL.SQL.bDBConnected = false;  // the wait is set when the connection opens
        EnsureConnected();
        SessionTracker::GetSessionTracker().RegisterLogin(QStringLiteral("CLERK"), 2);
        ASSERT_EQ(number("SELECT COUNT(*) FROM UserActivity"), 1);
    }
};

TEST_F(LostServer, TheNextStatementReconnectsOnceTheServerIsBackAndTheSessionRowIsEndedAtExit) {
    SessionTracker& session = SessionTracker::GetSessionTracker();
    session.RegisterLogin(QStringLiteral("CLERK"), 2);
    ASSERT_EQ(number("SELECT COUNT(*) FROM UserActivity"), 1);

    // A report run meets the stopped server: its box (Abort, the default) leaves the run, incomplete.
    server.stop();
    {
        platform::FailureScope reportRun;
        RecordSetPtr rs;
        long error = 0;
        EXPECT_THROW(ExecuteSQL("SELECT Pay_Name FROM Payee", rs, error), platform::RunAborted);
        EXPECT_TRUE(reportRun.failed());
    }
    const QStringList boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("Lost connection to the books' server (")) << boxes[0].toStdString();
    EXPECT_TRUE(ConnectionLost());
    // While the server is away every statement fails, without a box more (the loss was told), and nothing hangs.
    EXPECT_EQ(number("SELECT COUNT(*) FROM Payee"), -1);
    EXPECT_EQ(number("SELECT COUNT(*) FROM Payee"), -1);
    EXPECT_TRUE(takeBoxes().isEmpty());

    // Back: the next statement runs on a new connection, without a box.
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    EXPECT_EQ(number("SELECT COUNT(*) FROM Payee"), 1);
    EXPECT_TRUE(takeBoxes().isEmpty());
    EXPECT_FALSE(ConnectionLost());

    // Restarted while the program did nothing: the exit still ends the session, on a new connection, without a box.
    server.stop();
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    session.DeregisterLogin();
    EXPECT_TRUE(takeBoxes().isEmpty());
    EXPECT_EQ(number("SELECT COUNT(*) FROM UserActivity"), 0);
}

TEST_F(LostServer, NothingIsReopenedInsideATransactionUntilItEnds) {
    run("START TRANSACTION");
    run("INSERT INTO Payee (Pay_No, Pay_Name) VALUES (2, 'Birch')");
    server.stop();
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    // The server rolled the transaction back; its later statements must not be written on their own.
    RecordSetPtr rs;
    long error = 0;
    ExecuteSQL("INSERT INTO Payee (Pay_No, Pay_Name) VALUES (3, 'Cedar')", rs, error);
    EXPECT_NE(error, 0);
    error = 0;
    ExecuteSQL("SELECT COUNT(*) FROM Payee", rs, error);  // a read inside it is not reopened either
    EXPECT_NE(error, 0);
    const QStringList boxes = takeBoxes();  // the loss, told once
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("Lost connection to the books' server (")) << boxes[0].toStdString();
    error = 0;
    ExecuteSQL("COMMIT", rs, error);  // fails: the transaction is gone; the next statement may reopen
    EXPECT_NE(error, 0);
    takeBoxes();
    EXPECT_EQ(number("SELECT COUNT(*) FROM Payee"), 1);  // neither Birch nor Cedar
    EXPECT_TRUE(takeBoxes().isEmpty());
}

// The server freezes (its process stopped: it takes connections and answers none). The read that meets it waits
// ServerTimeout and the loss is told once; no new connection is tried again in the same command, the server back
// or not (before, each statement of the command first waited for a new connection's handshake); the user's next
// command opens one and reads.
TEST_F(LostServer, AServerThatStopsAnsweringIsAskedAgainOnlyByTheNextCommand) {
    ASSERT_TRUE(platform::WritePrivateProfileString("SQL", "ServerTimeout", "2", env.path("qxsql.ini")));
    GLOBAL.SQL.bDBConnected = false;  // the wait is set when the connection opens
    EnsureConnected();
    ASSERT_EQ(number("SELECT COUNT(*) FROM Payee"), 1);

    ASSERT_TRUE(server.pause());
    EXPECT_EQ(number("SELECT COUNT(*) FROM Payee"), -1);
    EXPECT_TRUE(platform::ServerSilent());
    EXPECT_EQ(number("SELECT Pay_Name FROM Payee"), -1);
    server.resume();
    EXPECT_EQ(number("SELECT COUNT(*) FROM Payee"), -1);  // the same command: still the lost connection
    const QStringList boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1) << boxes.join("\n---\n").toStdString();
    EXPECT_TRUE(boxes[0].startsWith("Lost connection to the books' server (")) << boxes[0].toStdString();
    EXPECT_TRUE(ConnectionLost());

    platform::UserCommandBegins();  // the user's next click
    EXPECT_FALSE(platform::ServerSilent());
    EXPECT_EQ(number("SELECT COUNT(*) FROM Payee"), 1);
    EXPECT_FALSE(ConnectionLost());
    EXPECT_TRUE(takeBoxes().isEmpty());
}

// Two commands on a frozen server (ServerTimeout 2): each waits one wait at most, whatever it reads, on the
// program's connection or on one of its own (an entity lock's, a look-up's; before, each such connection waited the
// connect's wait again and then put up "Cannot connect ..." with Retry as its default). The loss is told once,
// until a new connection is open. The server thawed and no key pressed since, the end of the session at exit still
// deletes its row, without a box.
TEST_F(LostServer, EachCommandOnAFrozenServerWaitsOneWaitAtMostAndTheExitEndsTheSessionOnceItAnswers) {
    constexpr int kTimeout = 2;
    useServerTimeoutAndRegister(kTimeout);
    if (HasFatalFailure()) return;
    SessionTracker& session = SessionTracker::GetSessionTracker();
    env.ui().setDefaultRetryLimit(1);  // so that a Retry box cannot hold the test for ever

    ASSERT_TRUE(server.pause());
    for (int command = 1; command <= 2; ++command) {
        if (command > 1) platform::UserCommandBegins();  // the user's next click
        QElapsedTimer waited;
        waited.start();
        EXPECT_EQ(number("SELECT COUNT(*) FROM Payee"), -1);
        DBConnectionHandle own;  // as a look-up on a connection of its own opens it
        RecordSetPtr rs;
        OpenConnectionReadOnly(own, rs);
        EXPECT_FALSE(own.isOpen());
        own.close();
        EXPECT_EQ(number("SELECT Pay_Name FROM Payee"), -1);
        EXPECT_LT(waited.elapsed(), kTimeout * 1500) << "command " << command;
        // The loss is told once, until a new connection is open.
        const QStringList boxes = takeBoxes();
        EXPECT_EQ(boxes.size(), command == 1 ? 1 : 0) << "command " << command << ": "
                                                      << boxes.join("\n---\n").toStdString();
        if (!boxes.isEmpty()) {
            EXPECT_TRUE(boxes[0].startsWith("Lost connection to the books' server (")) << boxes[0].toStdString();
        }
    }

    server.resume();
    session.DeregisterLogin();  // File | Exit, or the end of the session on SIGTERM: no key since the freeze
    EXPECT_TRUE(takeBoxes().isEmpty());
    EXPECT_EQ(number("SELECT COUNT(*) FROM UserActivity"), 0);
}

// The server freezes while a read waits on it and the window's events run meanwhile: a read that one of them asks for
// (a window's activation reading its lists, the heartbeat) waits for it and then takes its outcome. It is not sent on
// the connection the wait lost and tries no new one: the command waits one wait, with one box (before, it was sent
// at once, failed, and waited a connect's wait more for a new connection).
TEST_F(LostServer, AReadAnEventAsksForDuringAWaitOnAFrozenServerWaitsNothingMore) {
    constexpr int kTimeout = 2;
    useServerTimeoutAndRegister(kTimeout);
    if (HasFatalFailure()) return;
    env.ui().setDefaultRetryLimit(1);  // so that a Retry box cannot hold the test for ever

    long eventRead = 0;
    bool eventRan = false;
    // Runs once the first read has waited past the moment the window's events are let run.
    QTimer::singleShot(1300, [&] {
        eventRan = true;
        eventRead = number("SELECT Pay_Name FROM Payee");
    });
    ASSERT_TRUE(server.pause());
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(number("SELECT COUNT(*) FROM Payee"), -1);
    const qint64 elapsed = waited.elapsed();
    server.resume();
    EXPECT_TRUE(eventRan);
    EXPECT_EQ(eventRead, -1);
    EXPECT_LT(elapsed, kTimeout * 1500);
    EXPECT_TRUE(platform::ServerSilent());
    const QStringList boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1) << boxes.join("\n---\n").toStdString();
    EXPECT_TRUE(boxes[0].startsWith("Lost connection to the books' server (")) << boxes[0].toStdString();

    platform::UserCommandBegins();  // the user's next click: a new connection, and the read
    EXPECT_EQ(number("SELECT COUNT(*) FROM Payee"), 1);
    EXPECT_TRUE(takeBoxes().isEmpty());
}

// The heartbeat and a window's refresh tick meet the stopped server: no box, and the loss is not taken as told: the
// user's next command that reads the books tells it, once. Once the server is back the next beat stamps the session
// row on a new connection, without a box.
TEST_F(LostServer, ALossTheHeartbeatOrATickMeetsIsToldByTheNextCommandAndTheHeartbeatGoesOnOnceTheServerIsBack) {
    SessionTracker& session = SessionTracker::GetSessionTracker();
    session.RegisterLogin(QStringLiteral("CLERK"), 2);
    run("UPDATE UserActivity SET LastHeartBeat = '2001-01-01 00:00:00'");

    server.stop();
    session.UpdateLoginHeartbeat();
    {
        const platform::BackgroundWork tick;
        EXPECT_EQ(number("SELECT COUNT(*) FROM Payee"), -1);
        EXPECT_EQ(number("SELECT Pay_Name FROM Payee"), -1);
    }
    session.UpdateLoginHeartbeat();
    EXPECT_TRUE(takeBoxes().isEmpty());
    EXPECT_TRUE(ConnectionLost());

    EXPECT_EQ(number("SELECT COUNT(*) FROM Payee"), -1);  // the user's next command
    EXPECT_EQ(number("SELECT Pay_Name FROM Payee"), -1);
    const QStringList boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1) << boxes.join("\n---\n").toStdString();
    EXPECT_TRUE(boxes[0].startsWith("Lost connection to the books' server (")) << boxes[0].toStdString();

    ASSERT_TRUE(server.start()) << server.error().toStdString();
    session.UpdateLoginHeartbeat();
    EXPECT_FALSE(ConnectionLost());
    EXPECT_TRUE(takeBoxes().isEmpty());
    EXPECT_EQ(number("SELECT COUNT(*) FROM UserActivity WHERE LastHeartBeat > '2001-01-01 00:00:00'"), 1);
    session.DeregisterLogin();
}

// The server stopped and started again between a tick that met it and the user's next command: nothing is told, and
// the command reads on a new connection.
TEST_F(LostServer, ALossMetInTheBackgroundIsNotToldOnceTheServerAnswersAgain) {
    server.stop();
    {
        const platform::BackgroundWork tick;
        EXPECT_EQ(number("SELECT COUNT(*) FROM Payee"), -1);
    }
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    EXPECT_EQ(number("SELECT COUNT(*) FROM Payee"), 1);
    EXPECT_FALSE(ConnectionLost());
    EXPECT_TRUE(takeBoxes().isEmpty());
}

// The server restarted while the program was idle (its connection dead without its knowing), then frozen: the exit's
// end of the session meets the dead connection at once and waits one connect's wait for a new one, which marks the
// server silent; the DELETE after it is not sent, and its loss is told in one box (before: a second connect's wait
// for the DELETE, the exit twice as long as the wait). Thawed, the row is still there: nothing was written.
TEST_F(LostServer, TheExitOnAServerRestartedAndThenFrozenWaitsOneWait) {
    constexpr int kTimeout = 2;
    useServerTimeoutAndRegister(kTimeout);
    if (HasFatalFailure()) return;
    SessionTracker& session = SessionTracker::GetSessionTracker();

    server.stop();
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    ASSERT_TRUE(server.pause());
    platform::UserCommandBegins();  // File | Exit
    QElapsedTimer waited;
    waited.start();
    session.DeregisterLogin();
    EXPECT_LT(waited.elapsed(), kTimeout * 1500);
    server.resume();
    const QStringList boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1) << boxes.join("\n---\n").toStdString();
    EXPECT_TRUE(boxes[0].startsWith("Lost connection to the books' server (")) << boxes[0].toStdString();
    platform::UserCommandBegins();
    EXPECT_EQ(number("SELECT COUNT(*) FROM UserActivity"), 1);
}

}  // namespace
