// The statements' account selection: the account qualifier and the chart selection of the selection dialog's
// "Use Chart of Accounts Selection" box, on the fixture books (StatementBooks.h).
#include <gtest/gtest.h>

#include "app/CommonArea.h"
#include "chart/ChartIndexTable.h"
#include "db/SqlExecutor.h"
#include "pickers/ChartSelection.h"
#include "StatementBooks.h"
#include "engines/statements/StatementState.h"
#include "engines/statements/Statements.h"

using namespace stmttest;
using statements::Memory;

namespace {

const QString kJanuary = QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec2005");

void Exec(const QString& sql) {
    platform::RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL(sql, rs, error, true);
    ASSERT_EQ(error, 0) << sql.toStdString();
}

long ChartPosition(long account) {
    chart::chart_index::LoadCOAIndex();
    for (long i = 1; i <= GLOBAL.lCOAIdxCode[0]; ++i)
        if (GLOBAL.ICOAIdxType[size_t(i)] >= 4 && GLOBAL.lCOAIdxRec[size_t(i)] == account) return i;
    return -1;
}

}  // namespace

// Income statement at June with only Salary (10) and Rent (20) marked: income 6 x 1,000.00 = 6,000.00, expenses
// 6 x 500.00 = 3,000.00, net income 3,000.00; Interest and Food are not listed. With the box cleared the marks do
// not count: the full figures (6,061.50 income, 1,859.10 net income).
TEST(StatementSelection, ChartSelectionCountsOnlyWithTheBoxChecked) {
    StatementBook book(platform::Backend::Access);
    STMT_REQUIRE_BOOK(book);
    SetRunGlobals(1, 2005, 6, kJanuary, 60);
    const long salary = ChartPosition(10), rent = ChartPosition(20);
    ASSERT_GT(salary, 0);
    ASSERT_GT(rent, 0);
    pickers::ResetChartSelection();
    pickers::StoreChartSelection({0, -salary, -rent}, {"Chart", "Salary", "Rent"});

    GLOBAL.Rpt.UseCOASelection = true;
    ASSERT_EQ(RunStatement(60, 4), 0);
    const auto& c = Memory().c;
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("TOTAL INCOME"), c.colActualYtd), 6000);
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("TOTAL EXPENSES"), c.colActualYtd), 3000);
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("NET INCOME"), c.colActualYtd), 3000);
    EXPECT_GT(FindRow(c.colAccount, QStringLiteral("Salary")), 0);
    EXPECT_EQ(FindRow(c.colAccount, QStringLiteral("Interest")), 0);
    EXPECT_EQ(FindRow(c.colAccount, QStringLiteral("Food")), 0);

    GLOBAL.Rpt.UseCOASelection = false;
    ASSERT_EQ(RunStatement(60, 4), 0);
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("TOTAL INCOME"), c.colActualYtd), 6062);
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("NET INCOME"), c.colActualYtd), 1859);
    EXPECT_GT(FindRow(c.colAccount, QStringLiteral("Food")), 0);
    EXPECT_TRUE(book.boxes().isEmpty());
}

// Qualifier A is a prefix of the qualifier: Salary/AB is listed (6,000.00), Interest/B is not; the expense side has
// no account with a qualifier, so nothing of it is listed.
TEST(StatementSelection, QualifierIsAPrefixOfTheAccountsQualifier) {
    StatementBook book(platform::Backend::Access);
    STMT_REQUIRE_BOOK(book);
    Exec(QStringLiteral("UPDATE Accounts SET Account_Name = 'Salary/AB' WHERE Entity_No = 1 AND Account_No = 10"));
    Exec(QStringLiteral("UPDATE Accounts SET Account_Name = 'Interest/B' WHERE Entity_No = 1 AND Account_No = 11"));
    SetRunGlobals(1, 2005, 6, kJanuary, 60);
    GLOBAL.sAcctQual = QStringLiteral("A");
    ASSERT_EQ(RunStatement(60, 4), 0);
    const auto& c = Memory().c;
    EXPECT_GT(FindRow(c.colAccount, QStringLiteral("Salary/AB")) + FindRow(c.colAccount, QStringLiteral("Salary")), 0)
        << DumpGrid().toStdString();
    EXPECT_EQ(FindRow(c.colAccount, QStringLiteral("Interest/B")) + FindRow(c.colAccount, QStringLiteral("Interest")), 0);
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("TOTAL INCOME"), c.colActualYtd), 6000);
    EXPECT_TRUE(book.boxes().isEmpty());
}
