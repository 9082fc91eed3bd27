// What the program remembers of books on a MariaDB server (the year's check that found nothing, on the small book of
// entity 3, 2004): a later run in the same process, and in a later process, reads nothing for the check while the
// server tells that the books' tables are unchanged, the session's own heartbeat between included; a write of another
// connection since, committed at once or from a transaction that was open while the check ran, is checked and named.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>
#include <QUuid>
#include <tuple>

#include "LedgerFixture.h"
#include "SmallBook.h"
#include "app/RunNotices.h"
#include "db/BooksPagesCheck.h"
#include "ledger/TransactionYearCheck.h"
#include "platform/ReadCacheScope.h"
#include "users/SessionTracker.h"

using ledgertest::LedgerBook;
using platform::Backend;

namespace {

// A connection of another program to the test's database.
class OtherConnection {
public:
    explicit OtherConnection(const testsupport::MariaDbDatabase& maria)
        : name_(QStringLiteral("other-") + QUuid::createUuid().toString(QUuid::Id128)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name_);
        db.setHostName(maria.server().host);
        db.setPort(maria.server().port);
        db.setDatabaseName(maria.name());
        db.setUserName(QStringLiteral("root"));
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    }
    ~OtherConnection() {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    void exec(const QString& sql) {
        QSqlQuery q(QSqlDatabase::database(name_, false));
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    // The first value of a statement's first row (null when it has none).
    QVariant value(const QString& sql) {
        QSqlQuery q(QSqlDatabase::database(name_, false));
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return q.next() ? q.value(0) : QVariant();
    }

private:
    QString name_;
};

class ServerBooksFacts : public testing::Test {
protected:
    void SetUp() override {
        LEDGER_REQUIRE_BOOK(book);
        book.exec(ledgertest::SmallBookStatements());
        // Sound books: transaction 4 of the small book holds a status the program does not know.
        book.exec({"UPDATE Transactions SET Status = 2, Dis_No = 0 WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 4"});
        GLOBAL.IEntityNo = 3;
        GLOBAL.IYear = 2004;
        GLOBAL.sCalendar = "JanFebMarAprMayJunJulAugSepOctNovDec2004";
        book.ui().clearShown();
        QThread::msleep(1100);  // the tables' times before the present second
        db::ForgetCheckedBooks();
    }
    void TearDown() override { app::ClearRunNotices(); }

    // One run's check of the year: whether it read the year's rows, its notices and boxes.
    std::tuple<bool, QStringList, QStringList> run() {
        book.statements();
        app::ClearRunNotices();
        {
            platform::ReadCacheScope scope;
            ledger::CheckYearTransactions();
        }
        int reads = 0;
        for (const QString& statement : book.statements())
            if (statement.contains("Yr = 2004") || statement.contains("Yr IS NULL")) ++reads;
        return {reads > 0, app::RunNotices(), ledgertest::TakeBoxes(book.ui())};
    }
    LedgerBook book{Backend::MySql};
    const QStringList none;
};

// The status NULL written into transaction 1 by another program, as the check names it.
bool NamesTheStatus(const std::tuple<bool, QStringList, QStringList>& result) {
    const auto& [read, notices, boxes] = result;
    return read && notices.size() == 1 && notices[0].startsWith("Transaction 1 of 2004 in ") &&
           notices[0].contains("holds the status NULL, which is no status the program knows") && boxes.isEmpty();
}

TEST_F(ServerBooksFacts, ALaterRunReadsNothingAgainUntilAnotherConnectionWrites) {
    auto& session = SessionTracker::GetSessionTracker();
    session.RegisterLogin(QStringLiteral("Tester"), 2);
    ASSERT_TRUE(session.registered());
    QThread::msleep(1100);
    EXPECT_EQ(run(), std::make_tuple(true, none, none)) << "the first run";
    EXPECT_EQ(run(), std::make_tuple(false, none, none)) << "a later run";
    // The session's heartbeat a second later writes its row (the clock moved): the books' other tables are unchanged.
    QThread::msleep(1100);
    session.UpdateLoginHeartbeat();
    EXPECT_EQ(run(), std::make_tuple(false, none, none)) << "a later run after the heartbeat";
    db::ForgetCheckedBooks();
    EXPECT_EQ(run(), std::make_tuple(false, none, none)) << "a later process";

    // Another program writes a status that is no status: the next run, in the same process, checks and names it.
    OtherConnection other(*book.maria());
    other.exec("UPDATE Transactions SET Status = NULL WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 1");
    EXPECT_TRUE(NamesTheStatus(run())) << "right after the write";
    QThread::msleep(1100);
    EXPECT_TRUE(NamesTheStatus(run())) << "a second later";
    session.DeregisterLogin();
}

// InnoDB gives a table the second its writing transaction started, at the commit: a transaction that started in the
// same second as the last commit, open while the check runs, keeps the table's time when it commits its damage later.
// The books are then not known while it is open, and the damage it commits is named.
TEST_F(ServerBooksFacts, ATransactionOpenWhileTheCheckRanIsCheckedOnceCommitted) {
    OtherConnection writer(*book.maria()), reader(*book.maria());
    // Both transactions start within the same second of the clock: the reader's start is the table's time once the
    // writer has committed. A busy machine may let the second pass between them; then they start again.
    bool sameSecond = false;
    for (int attempt = 0; attempt < 5 && !sameSecond; ++attempt) {
        if (attempt > 0) reader.exec("ROLLBACK");
        while (QDateTime::currentMSecsSinceEpoch() % 1000 > 300) QThread::msleep(20);
        writer.exec("START TRANSACTION");
        writer.exec(QStringLiteral("UPDATE Transactions SET Check_No = %1 WHERE Entity_No = 3 AND Yr = 2004 AND "
                                   "Trans_No = 2").arg(7707 + attempt));
        reader.exec("START TRANSACTION");
        reader.exec("SELECT COUNT(*) FROM Transactions");
        const QVariant started = reader.value(
            "SELECT trx_started FROM information_schema.INNODB_TRX WHERE trx_mysql_thread_id = CONNECTION_ID()");
        writer.exec("COMMIT");
        const QVariant updated = writer.value(
            "SELECT UPDATE_TIME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND "
            "TABLE_NAME = 'Transactions'");
        sameSecond = !started.isNull() && !updated.isNull() &&
                     started.toDateTime().toSecsSinceEpoch() == updated.toDateTime().toSecsSinceEpoch();
    }
    // Where the server never gives them one second (a busy server, or one that tells no start of a reading
    // transaction), what the test is about cannot be set up: it is said, not failed.
    if (!sameSecond) GTEST_SKIP() << "the two transactions never started within one second of the table's time";
    QThread::msleep(1100);
    EXPECT_EQ(run(), std::make_tuple(true, none, none));
    EXPECT_EQ(std::get<0>(run()), true) << "not known while the transaction is open";
    reader.exec("UPDATE Transactions SET Status = NULL WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 1");
    reader.exec("COMMIT");
    QThread::msleep(1100);
    EXPECT_TRUE(NamesTheStatus(run()));
}

}  // namespace
