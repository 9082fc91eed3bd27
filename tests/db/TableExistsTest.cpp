// The table-exists test: only "no such table" means missing. Books locked by another writer take the busy retry and
// its box and are never taken for books without tables; a damaged books file is reported as damaged.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "DbTestSupport.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"

using namespace db;
using platform::Backend;

namespace {

class TableExistsTest : public testing::TestWithParam<Backend> {
protected:
    dbtest::DbEnvironment env;
    dbtest::Book book{env, GetParam()};
};

TEST_P(TableExistsTest, OnlyAMissingTableIsMissing) {
    DB_REQUIRE_BOOK(book);
    EnsureConnected();
    RecordSetPtr rs;
    long error = 0;
    ExecuteSQL("CREATE TABLE Payee (Entity_No INTEGER NOT NULL, Pay_Name VARCHAR(50))", rs, error, true);
    ASSERT_EQ(error, 0);
    ExecuteSQL("INSERT INTO Payee (Entity_No, Pay_Name) VALUES (1, 'a')", rs, error, true);
    EXPECT_TRUE(TableExists("Payee"));
    EXPECT_FALSE(TableExists("NoSuchTable"));
    EXPECT_TRUE(env.ui().shown().empty()) << env.ui().shown().front().text.toStdString();
    // Nothing of the look-up goes to the trace.
    for (const QString& line : env.traceLines()) EXPECT_FALSE(line.contains("NoSuchTable")) << line.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, TableExistsTest, testing::Values(Backend::Access, Backend::MySql),
                         dbtest::BackendName);

// Another writer holds the SQLite books exclusively: the look-up waits 1, 2 and 3 seconds, then asks; told not to
// wait longer, it answers that the table exists (it never says the books have no tables).
TEST(TableExistsSqlite, LockedBooksAreBusyNotMissing) {
    dbtest::DbEnvironment env;
    dbtest::Book book(env, Backend::Access);
    EnsureConnected();
    RecordSetPtr rs;
    long error = 0;
    ExecuteSQL("CREATE TABLE Entity (Entity_No INTEGER NOT NULL)", rs, error, true);
    ASSERT_EQ(error, 0);
    {
        QSqlDatabase other = book.secondConnection("exclusive-holder");
        ASSERT_TRUE(other.isOpen());
        QSqlQuery hold(other);
        ASSERT_TRUE(hold.exec("BEGIN EXCLUSIVE"));
        env.ui().addAnswers({"No"});
        EXPECT_TRUE(TableExists("Entity"));
        ASSERT_EQ(env.ui().shown().size(), 1);
        EXPECT_TRUE(env.ui().shown()[0].text.startsWith("Database is currently busy.")) << env.ui().shown()[0].text.toStdString();
        hold.exec("COMMIT");
        other.close();
    }
    QSqlDatabase::removeDatabase("exclusive-holder");
}

// A books file that is no database: the box says the books are damaged; the table is not taken for missing.
TEST(TableExistsSqlite, DamagedBooksAreReportedAsDamaged) {
    dbtest::DbEnvironment env;
    dbtest::Book book(env, Backend::Access);
    env.writeFile("books.mdb", QByteArray("this is no database file at all, only text. ").repeated(200));
    EnsureConnected();
    env.ui().addAnswers({"Ignore"});
    EXPECT_TRUE(TableExists("Entity"));
    ASSERT_EQ(env.ui().shown().size(), 1);
    const QString text = env.ui().shown()[0].text;
    EXPECT_TRUE(text.startsWith("The books are damaged: ")) << text.toStdString();
    EXPECT_TRUE(text.contains("while looking for table Entity")) << text.toStdString();
}

}  // namespace
