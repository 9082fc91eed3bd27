// The busy retry against a real second connection holding a write lock: SQLite (BEGIN IMMEDIATE on another
// connection) and MariaDB (a row lock held in an open transaction; this session waits 1 s for a lock).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTimer>

#include "DbTestSupport.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "platform/ErrorBox.h"

using namespace db;
using platform::Backend;

namespace {

// GetParam() picks the backend, and SetUp leaves the connection named "busy-holder" holding its
// lock. A statement of the program's own connection that writes to Payee therefore meets the lock
// until release() is called.
class BusyRetry : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        DB_REQUIRE_BOOK(book);
        EnsureConnected();
        run("CREATE TABLE Payee (Entity_No INTEGER NOT NULL, Pay_No INTEGER NOT NULL, Pay_Name VARCHAR(50), "
            "PRIMARY KEY (Entity_No, Pay_No))");
        run("INSERT INTO Payee (Entity_No,Pay_No,Pay_Name) VALUES ('1', '1', 'old')");
        if (GetParam() == Backend::MySql) run("SET SESSION innodb_lock_wait_timeout=1");
        other = book.secondConnection("busy-holder");
        ASSERT_TRUE(other.isOpen());
        QSqlQuery hold(other);
        if (GetParam() == Backend::MySql) {
            ASSERT_TRUE(hold.exec("START TRANSACTION"));
            ASSERT_TRUE(hold.exec("UPDATE Payee SET Pay_Name = 'held' WHERE Pay_No = 1"));
        } else {
            ASSERT_TRUE(hold.exec("BEGIN IMMEDIATE"));
        }
        // Drops the trace lines written during the set-up, so that traceCount() counts only what
        // the test body causes.
        QFile::remove(env.path("trace.log"));
    }
    // Also runs when SetUp stopped before opening the second connection; the handle is then
    // invalid and there is nothing to undo. Otherwise the order matters: Qt wants no QSqlDatabase
    // copy alive when removeDatabase() is called, so the member is emptied first.
    void TearDown() override {
        if (other.isValid()) {
            release();
            other.close();
            other = QSqlDatabase();
            QSqlDatabase::removeDatabase("busy-holder");
        }
    }
    // The flag makes a second call harmless, since a test may release the lock itself before
    // TearDown does. ROLLBACK takes back 'held' and COMMIT ends a transaction that changed
    // nothing, so on both backends the row reads 'old' again.
    void release() {
        if (!released) QSqlQuery(other).exec(GetParam() == Backend::MySql ? "ROLLBACK" : "COMMIT");
        released = true;
    }
    // A failing ASSERT_EQ leaves only this function; the caller carries on with its next line.
    void run(const QString& sql) {
        RecordSetPtr rs;
        long error = 0;
        ExecuteSQL(sql, rs, error, true);
        ASSERT_EQ(error, 0) << sql.toStdString();
    }
    QString payName() {
        RecordSetPtr rs;
        long error = 0;
        ExecuteSQL("SELECT Pay_Name FROM Payee WHERE Pay_No = 1", rs, error);
        return rs && rs->isOpen() && !rs->eof() ? rs->Field(0).toString() : QString("<none>");
    }
    int traceCount(const QString& event) {
        int n = 0;
        for (const QString& line : env.traceLines()) n += line.contains(event) ? 1 : 0;
        return n;
    }
    // The declaration order counts: book is initialised with env, so env must be built first and
    // destroyed last.
    dbtest::DbEnvironment env;
    dbtest::Book book{env, GetParam()};
    QSqlDatabase other;
    bool released = false;
    const QString update = "UPDATE Payee SET Pay_Name='new' WHERE Pay_No = 1";
};

TEST_P(BusyRetry, BusyForGoodWaitsOneTwoThreeSecondsThenAsks) {
    // The answer has to be queued beforehand, because the box opens while ExecuteSQL is still
    // running.
    env.ui().addAnswers({"No"});
    RecordSetPtr rs;
    long error = 0;
    QElapsedTimer timer;
    timer.start();
    ExecuteSQL(update, rs, error, true);  // the busy retry applies to silent statements too
    // 1 + 2 + 3 s make 6000 ms, less 100 ms for timer tolerance. There is no upper bound, as on
    // MariaDB the lock wait of each try comes on top.
    EXPECT_GE(timer.elapsed(), 5900);     // the three waits happened before the question
    EXPECT_EQ(error, platform::kErrUnspecified);
    ASSERT_EQ(env.ui().shown().size(), 1);
    const auto& box = env.ui().shown()[0];
    EXPECT_EQ(box.buttons, QStringList({"Yes", "No"}));
    EXPECT_EQ(box.icon, platform::MB_ICONNONE);
    EXPECT_TRUE(box.text.startsWith("Database is currently busy.\r\n Error-2147467259\r\n")) << box.text.toStdString();
    EXPECT_TRUE(box.text.endsWith("\r\n" + update + "\r\n\r\nRetry? ")) << box.text.toStdString();
    for (const char* n : {"1", "2", "3"}) EXPECT_EQ(traceCount(QString(n) + " Retry SQL Query " + update), 1) << n;
    EXPECT_EQ(traceCount("Abort Retry SQL Query " + update), 1);
    EXPECT_EQ(traceCount("Locktype= 1, " + update), 4);  // the first try and three retries
    release();
    EXPECT_EQ(payName(), "old");
}

// Inside a report run No leaves the whole run, incomplete: every later statement would wait for the same lock.
TEST_P(BusyRetry, NoInsideARunLeavesTheRun) {
    env.ui().addAnswers({"No"});
    platform::FailureScope run;
    RecordSetPtr rs;
    long error = 0;
    EXPECT_THROW(ExecuteSQL(update, rs, error), platform::RunAborted);
    EXPECT_TRUE(run.failed());
    EXPECT_TRUE(run.aborted());
    EXPECT_EQ(env.ui().shown().size(), 1);
    release();
    EXPECT_EQ(payName(), "old");
}

TEST_P(BusyRetry, ReleasedEarlyTheWriteSucceedsWithoutABox) {
    // The timer fires from this thread's event loop, so the lock is released only if the wait
    // between two tries processes events. On MariaDB the first try blocks for about 1 s, so the
    // release at 1.5 s falls into the first wait and a third retry is never needed.
    QTimer::singleShot(1500, [&] { release(); });
    RecordSetPtr rs;
    long error = 0;
    ExecuteSQL(update, rs, error);
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(env.ui().shown().isEmpty());
    EXPECT_GE(traceCount("1 Retry SQL Query "), 1);
    EXPECT_EQ(traceCount("3 Retry SQL Query "), 0);
    EXPECT_EQ(traceCount("Abort Retry"), 0);
    EXPECT_EQ(payName(), "new");
}

INSTANTIATE_TEST_SUITE_P(Backends, BusyRetry, testing::Values(Backend::Access, Backend::MySql), dbtest::BackendName);

}  // namespace
