// SQLite's check of the tables a report run reads, on the sample books in a file: each table (with its indexes) is
// checked before the run's first read of it, once a run; a later run on the unchanged file, in this process or a
// later one, checks nothing; a change of the file is seen and the tables read are checked again.
#include <gtest/gtest.h>

#include <QSqlDriver>
#include <QThread>
#include <sqlite3.h>

#include "ChartBook.h"
#include "app/CommonArea.h"
#include "db/BooksPagesCheck.h"
#include "db/SqlExecutor.h"
#include "platform/ErrorBox.h"
#include "platform/Folders.h"
#include "users/SessionTracker.h"
#include "users/UserActivityTable.h"

namespace {

// Each integrity check SQLite begins on the connection, by its text.
int noteCheck(unsigned, void* checks, void* statement, void*) {
    const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
    if (sql && QByteArray(sql).startsWith("PRAGMA integrity_check"))
        static_cast<QStringList*>(checks)->append(QString::fromUtf8(sql));
    return 0;
}

// The integrity checks SQLite begins while fn runs, joined by "|".
template <typename Fn>
std::string checksWhile(Fn fn) {
    QStringList checks;
    sqlite3* connection = *static_cast<sqlite3* const*>(GLOBAL.SQL.DBConnection.database().driver()->handle().constData());
    sqlite3_trace_v2(connection, SQLITE_TRACE_STMT, noteCheck, &checks);
    fn();
    sqlite3_trace_v2(connection, 0, nullptr, nullptr);
    return checks.join(u'|').toStdString();
}

sqlite3* programConnection() {
    const QVariant handle = GLOBAL.SQL.DBConnection.database().driver()->handle();
    return *static_cast<sqlite3* const*>(handle.constData());
}

}  // namespace

TEST(BooksTablesCheck, EachTableReadIsCheckedOnceForTheFileAsItIs) {
    charttest::ChartBook book(platform::Backend::Access, charttest::Content::Sample);
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    QThread::msleep(2100);  // a file is remembered once a later change must move its times
    db::ForgetCheckedBooks();
    QStringList checks;
    const auto run = [&] {
        sqlite3_trace_v2(programConnection(), SQLITE_TRACE_STMT, noteCheck, &checks);
        checks.clear();
        {
            platform::FailureScope failures;
            db::BooksTablesCheck tablesRead;
            // The balances, the transactions only counted (a read of no column), the balances again with the
            // accounts: three tables, each checked once.
            for (const char* sql :
                 {"SELECT Balance12 FROM Balances WHERE Entity_No = 1 AND Yr = 2008",
                  "SELECT count(*) FROM Transactions WHERE Entity_No = 1",
                  "SELECT a.Account_Name, b.Balance1 FROM Balances b JOIN Accounts a ON a.Entity_No = b.Entity_No AND "
                  "a.Account_No = b.Account_No WHERE b.Entity_No = 1 AND b.Yr = 2008"})
                EXPECT_TRUE(db::ForEachRow(QString::fromLatin1(sql), [](const platform::RecordSetPtr&) {})) << sql;
            EXPECT_FALSE(tablesRead.damaged());
        }
        sqlite3_trace_v2(programConnection(), 0, nullptr, nullptr);
        return checks.join(u'|').toStdString();
    };
    const std::string each = "PRAGMA integrity_check(\"Balances\")|PRAGMA integrity_check(\"Transactions\")|"
                             "PRAGMA integrity_check(\"Accounts\")";
    EXPECT_EQ(run(), each);
    EXPECT_EQ(run(), "");
    db::ForgetCheckedBooks();  // a later process: the program folder's record
    EXPECT_EQ(run(), "");
    // Outside a run's scope nothing is checked.
    checks.clear();
    sqlite3_trace_v2(programConnection(), SQLITE_TRACE_STMT, noteCheck, &checks);
    book.exec("UPDATE Accounts SET Account_Desc = 'changed' WHERE Entity_No = 1 AND Account_No = 2");
    EXPECT_TRUE(db::ForEachRow(QStringLiteral("SELECT Memo_No FROM Memos"), [](const platform::RecordSetPtr&) {}));
    sqlite3_trace_v2(programConnection(), 0, nullptr, nullptr);
    EXPECT_EQ(checks.join(u'|').toStdString(), "");
    // The file changed: every table read is checked again.
    EXPECT_EQ(run(), each);
    EXPECT_TRUE(book.boxTexts().isEmpty());
}

// The program's own session row, written at start and every minute with the real clock, moves the file's times but
// changes no table a report reads: a run after it on books nobody else changed is a later run, in this process (at
// once and once the times are settled) and in a later one. A commit of another connection while the session's write
// is made is seen (SQLite's data_version), and the tables read are checked again.
TEST(BooksTablesCheck, TheSessionsOwnWritesKeepWhatIsRememberedOfTheOtherTables) {
    charttest::ChartBook book(platform::Backend::Access, charttest::Content::Sample);
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    auto& session = SessionTracker::GetSessionTracker();
    session.RegisterLogin(QStringLiteral("Tester"), 2);
    ASSERT_TRUE(session.registered());
    QThread::msleep(2100);  // a file is remembered once a later change must move its times
    db::ForgetCheckedBooks();
    const auto run = [] {
        return checksWhile([] {
            platform::FailureScope failures;
            db::BooksTablesCheck tablesRead;
            for (const char* sql : {"SELECT Balance12 FROM Balances WHERE Entity_No = 1 AND Yr = 2008",
                                    "SELECT Account_Name FROM Accounts WHERE Entity_No = 1",
                                    "SELECT UserName FROM UserActivity"})
                EXPECT_TRUE(db::ForEachRow(QString::fromLatin1(sql), [](const platform::RecordSetPtr&) {})) << sql;
            EXPECT_FALSE(tablesRead.damaged());
        });
    };
    const auto stamp = [] { return platform::StatFile(GLOBAL.SQL.DBConnection.defaultDatabase()); };
    const std::string each = "PRAGMA integrity_check(\"Balances\")|PRAGMA integrity_check(\"Accounts\")|"
                             "PRAGMA integrity_check(\"UserActivity\")";
    const std::string sessionTable = "PRAGMA integrity_check(\"UserActivity\")";
    EXPECT_EQ(run(), each);
    EXPECT_EQ(run(), "");
    // A fact of the books as a whole (as the year's check remembers its pass) is carried over the same way.
    const QString fact = QStringLiteral("a fact of the test");
    db::RememberBooksFact(db::SettledBooksStamp(), fact, QStringLiteral("held"));
    const auto factNow = [&] { return db::RememberedBooksFact(db::SettledBooksStamp(), fact).value_or("none").toStdString(); };
    ASSERT_EQ(factNow(), "held");
    // A beat a second later (the clock moves): the file's times move, its session table alone is checked again.
    QThread::msleep(1100);
    const platform::FileStamp beforeBeat = stamp();
    session.UpdateLoginHeartbeat();
    ASSERT_FALSE(stamp() == beforeBeat);
    EXPECT_EQ(run(), sessionTable);
    EXPECT_EQ(run(), "");
    EXPECT_EQ(factNow(), "held");
    QThread::msleep(1100);
    session.UpdateLoginHeartbeat();
    QThread::msleep(2100);
    EXPECT_EQ(run(), sessionTable);
    db::ForgetCheckedBooks();  // a later process: the record now holds the facts under the settled times
    EXPECT_EQ(run(), "");
    EXPECT_EQ(factNow(), "held");
    // Another connection commits while the session's row is written: nothing is carried over.
    {
        const db::OwnBooksWrite write(QStringList{QStringLiteral("UserActivity")});
        book.exec("UPDATE Accounts SET Account_Desc = 'changed' WHERE Entity_No = 1 AND Account_No = 2");
        users::user_activity::UserActivitySQLHeartbeat(session.sessionId(), 0);
    }
    EXPECT_EQ(run(), each);
    EXPECT_EQ(factNow(), "none");
    // Another connection's commit after the beat moves the file as before.
    EXPECT_EQ(run(), "");
    session.UpdateLoginHeartbeat();
    book.exec("UPDATE Accounts SET Account_Desc = 'again' WHERE Entity_No = 1 AND Account_No = 2");
    EXPECT_EQ(run(), each);
    session.DeregisterLogin();
    EXPECT_TRUE(book.boxTexts().isEmpty());
}
