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

namespace {

// Each integrity check SQLite begins on the connection, by its text.
int noteCheck(unsigned, void* checks, void* statement, void*) {
    const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
    if (sql && QByteArray(sql).startsWith("PRAGMA integrity_check"))
        static_cast<QStringList*>(checks)->append(QString::fromUtf8(sql));
    return 0;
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
