// The primary-key steps of the start-up schema upgrade for the chart-of-accounts and payee tables: each adds the key
// "PrimaryKey" to a table created without one.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <functional>

#include "ChartBook.h"
#include "app/CommonArea.h"
#include "chart/AccountIndexTable.h"
#include "chart/ChartGroupsTable.h"
#include "chart/ChartIndexTable.h"
#include "chart/MemoPayeeTable.h"
#include "chart/PayeeAutoEntryTable.h"
#include "chart/PayeeIndexTable.h"
#include "chart/PayeeTable.h"
#include "db/SqlExecutor.h"

using charttest::ChartBook;
using platform::Backend;

namespace {

// One table's case. The duplicate row is inserted twice: before the step runs, when no key stands
// in its way, and again afterwards, when the new key must refuse it. The row therefore has to fill
// every column of the key.
struct Step {
    const char* table;
    const char* create;  // the table as an older layout had it, without a key
    // The steps take no arguments and return nothing, so the test judges them by the traced
    // statements, the message boxes and the table itself.
    std::function<void()> run;
    const char* statement;
    const char* duplicate;  // a row whose key is already there
};

// Adds nothing to its base; a class of its own gives these tests a suite name that can be
// instantiated per back-end.
class PrimaryKeySteps : public charttest::EmptyBookTest {};

TEST_P(PrimaryKeySteps, EachStepAddsItsKey) {
    CHART_REQUIRE_BOOK(book);
    const std::vector<Step> steps{
        {"COAIdx",
         "CREATE TABLE COAIdx (Entity_No INTEGER NOT NULL, Index_No INTEGER NOT NULL, Account_Code INTEGER, Tax_Code "
         "INTEGER, Group_Type INTEGER, Pass INTEGER, Group_No INTEGER)",
         chart::chart_index::GRPIDXSQLAddPrimaryKey,
         "ALTER TABLE COAIdx ADD CONSTRAINT PrimaryKey PRIMARY KEY (Entity_No, Index_No )",
         "INSERT INTO COAIdx (Entity_No, Index_No) VALUES (1, 1)"},
        {"COA",
         "CREATE TABLE COA (Group_No INTEGER NOT NULL, Group_Name VARCHAR(255), Account_Code INTEGER, Format_Type "
         "INTEGER, Tax_Code INTEGER, Group_Type INTEGER, Entity_No INTEGER NOT NULL)",
         chart::chart_groups::GRPSQLAddPrimaryKey, "ALTER TABLE COA ADD CONSTRAINT PrimaryKey PRIMARY KEY (Entity_No, Group_No )",
         "INSERT INTO COA (Entity_No, Group_No) VALUES (1, 1)"},
        {"AccountIdx",
         "CREATE TABLE AccountIdx (Entity_No INTEGER NOT NULL, Account_No INTEGER, Index_No INTEGER NOT NULL)",
         chart::account_index::ACTIDXSQLAddPrimaryKey,
         "ALTER TABLE AccountIdx ADD CONSTRAINT PrimaryKey PRIMARY KEY (Entity_No, Index_No )",
         "INSERT INTO AccountIdx (Entity_No, Index_No) VALUES (1, 1)"},
        {"Payee",
         "CREATE TABLE Payee (Pay_Name VARCHAR(255), Pay_No INTEGER NOT NULL, Pay_For VARCHAR(255), Entity_No INTEGER "
         "NOT NULL)",
         chart::payees::PAYSQLAddPrimaryKey, "ALTER TABLE Payee ADD CONSTRAINT PrimaryKey PRIMARY KEY (Entity_No, Pay_No )",
         "INSERT INTO Payee (Entity_No, Pay_No) VALUES (1, 1)"},
        {"PayeeIdx", "CREATE TABLE PayeeIdx (Entity_No INTEGER NOT NULL, Pay_No INTEGER, Index_No INTEGER NOT NULL)",
         chart::payee_index::PAYIDXSQLAddPrimaryKey,
         "ALTER TABLE PayeeIdx ADD CONSTRAINT PrimaryKey PRIMARY KEY (Entity_No, Index_No )",
         "INSERT INTO PayeeIdx (Entity_No, Index_No) VALUES (1, 1)"},
        {"PayeeAE",
         "CREATE TABLE PayeeAE (Entity_No INTEGER NOT NULL, Pay_No INTEGER NOT NULL, Line_No INTEGER NOT NULL, "
         "Account_No INTEGER, Pay_Action INTEGER, Pay_Memo VARCHAR(255), Amount DOUBLE)",
         chart::payee_auto_entries::PAYAESQLAddPrimaryKey,
         "ALTER TABLE PayeeAE ADD CONSTRAINT PrimaryKey PRIMARY KEY (Entity_No, Pay_No, Line_No )",
         "INSERT INTO PayeeAE (Entity_No, Pay_No, Line_No) VALUES (1, 1, 1)"},
        {"MemoPayees",
         "CREATE TABLE MemoPayees (Entity_No INTEGER NOT NULL, Memo_Pay_No INTEGER NOT NULL, Yr INTEGER NOT NULL, "
         "Memo_Pay_Name VARCHAR(255))",
         chart::memo_payees::MemoPayeeSQLAddPrimaryKey,
         "ALTER TABLE MemoPayees ADD CONSTRAINT PrimaryKey PRIMARY KEY (Entity_No, Yr, Memo_Pay_No )",
         "INSERT INTO MemoPayees (Entity_No, Yr, Memo_Pay_No) VALUES (1, 2007, 1)"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.table);
        // DROP TABLE has no IF EXISTS, so the empty book must already hold the table. The row goes
        // in before the key, which also makes the ALTER run on a table that is not empty.
        book.exec({QStringLiteral("DROP TABLE ") + step.table, step.create, step.duplicate});
        // Reading the trace empties it. Without this call the comparison below could also see
        // statements from before the step.
        book.statements();
        step.run();
        // The match is exact, down to the blank before the closing parenthesis, and the list of
        // one entry also proves that the step sends no second statement.
        EXPECT_EQ(book.statements(), QStringList({step.statement}));
        EXPECT_TRUE(book.boxTexts().isEmpty());
        EXPECT_ANY_THROW(book.exec(step.duplicate));  // the key now refuses a second row
    }
}

TEST_P(PrimaryKeySteps, FailingStatementIsReportedByTheExecutor) {
    CHART_REQUIRE_BOOK(book);
    // With the table gone, the ALTER must fail on both back-ends.
    book.exec("DROP TABLE Payee");
    // The answer is queued before the call, because the box comes up while the step is still
    // running.
    book.ui().addAnswers({"Ignore"});
    chart::payees::PAYSQLAddPrimaryKey();
    const QStringList boxes = book.boxTexts();
    // One box only: after Ignore the statement is neither repeated nor reported again.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().startsWith("SQL Query Error")) << boxes.first().toStdString();
    EXPECT_TRUE(boxes.first().contains("ALTER TABLE Payee ADD CONSTRAINT PrimaryKey PRIMARY KEY (Entity_No, Pay_No )"))
        << boxes.first().toStdString();
    // The payee module must not keep hold of a record set after the failed statement.
    EXPECT_FALSE(chart::payees::Module().rs);
}

// Runs each TEST_P above once per back-end, with BackendName supplying the suffix of the test
// names.
INSTANTIATE_TEST_SUITE_P(Backends, PrimaryKeySteps, testing::Values(Backend::Access, Backend::MySql),
                         charttest::BackendName);

}  // namespace
