// Cash-flow statements on the cash book of CashFlowBooks.h (entity 9), whose figures are worked out there by hand,
// and on the sample books.
#include <gtest/gtest.h>

#include "CashFlowBooks.h"
#include "StatementBooks.h"
#include "app/CommonArea.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"
#include "report/TotalsCheck.h"
#include "engines/statements/StatementState.h"
#include "engines/statements/Statements.h"

using namespace stmttest;
using stmttest::LastStep;
using statements::Memory;

namespace {

const QString kJanuary = QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec2005");

// Flows of 2005 through June (cents in the stored sign of the flow table, reported as sources or uses):
//   Salary -2,000.00 in months 1-4 and 6: a source of 10,000.00 (June 2,000.00); Interest 12.34 in March and June:
//   24.68; account 1 (the draw) +100.00 in June: the unrealized line shows -100.00; Loan -1,500.00 (April)
//   +250.00 (June): a source of 1,250.00 (June -250.00). Sources 10,000.00 + 24.68 - 100.00 + 1,250.00 =
//   11,174.68 (June 2,000.00 + 12.34 - 100.00 - 250.00 = 1,662.34).
//   Rent 800.00 x 5 + 100.00 = 4,100.00; Food 200.00 x 4 + 250.50 = 1,050.50 (the voided 999.99 is not counted);
//   Stock 600.00. Uses 5,750.50 (June 1,000.00). Net cash flow 5,424.18 (June 662.34).
//   Cash moved 10,924.18 - 5,800.00 = 5,124.18, so CHANGES IN ACCT BALANCES is -300.00 (the Visa payment entered
//   in the Visa register posts no flow to a listed account); in June 10,924.18 - 10,561.84 - 662.34 = -300.00.
// Budgets to June: salary 12,000.00, rent 4,800.00, food 1,200.00 (interest has no Cash_Flow mark): net 6,000.00,
// June 1,000.00. Ending comparison 5,800.00 + 6,000.00 = 11,800.00; June 10,561.84 + 1,000.00 = 11,561.84.
class CashFlow : public testing::TestWithParam<platform::Backend> {};

INSTANTIATE_TEST_SUITE_P(Backends, CashFlow, testing::Values(platform::Backend::Access, platform::Backend::MySql),
                         [](const testing::TestParamInfo<platform::Backend>& info) {
                             return info.param == platform::Backend::MySql ? "MariaDb" : "Sqlite";
                         });

#define CASH_BOOK(book)                                                 \
    StatementBook book(GetParam());                                     \
    STMT_REQUIRE_BOOK(book);                                            \
    {                                                                   \
        QString error;                                                  \
        ASSERT_TRUE(AddCashFlowEntity(book, &error)) << error.toStdString(); \
    }

#define CASH_BOOK_SQLITE(book)                                          \
    StatementBook book(platform::Backend::Access);                      \
    STMT_REQUIRE_BOOK(book);                                            \
    {                                                                   \
        QString error;                                                  \
        ASSERT_TRUE(AddCashFlowEntity(book, &error)) << error.toStdString(); \
    }

void Dump() {
    if (qEnvironmentVariableIsSet("STMT_DUMP")) printf("%s", qPrintable(DumpGrid()));
}

int RunCash(int jtitle, int period, const std::array<QString, 13>& ownership = {}) {
    SetRunGlobals(kCashEntity, 2005, period, kJanuary, 60);
    report::Grid().clear();
    report::SetUsedRowCount(0);
    int status = 0;
    status = RunEntry(60, jtitle, statements::IncomeReportName(jtitle), false, ownership);
    Dump();
    return status;
}

struct Expect {
    const char* caption;
    double ytd, period;
};

// Cash-Flow Report at June: every line of the report and the reconciliation, whole dollars.
TEST_P(CashFlow, ReportFootsToTheBankBalances) {
    CASH_BOOK(book);
    ASSERT_EQ(RunCash(26, 6), 0);
    EXPECT_TRUE(book.boxes().isEmpty());
    const auto& c = Memory().c;
    const long name = c.colAccount;
    const Expect lines[] = {
        {"Salary", 10000, 2000},
        {"Interest", 25, 12},          // 24.68, June 12.34
        {"Owner Draws", -100, -100},   // the unrealized gains/losses line
        {"Loan", 1250, -250},
        {"TOTAL SOURCES OF CASH", 11175, 1662},
        {"Rent", 4100, 800},
        {"Food", 1051, 200},           // 1,050.50 rounds away from zero
        {"Stock", 600, 0},
        {"TOTAL USES OF CASH", 5751, 1000},
        {"NET CASH FLOW", 5424, 662},
        {"BEGINNING BALANCE", 5800, 10562},
        {"CHANGES IN ACCT BALANCES", -300, -300},
        {"ENDING BALANCE", 10924, 10924},
    };
    for (const Expect& e : lines) {
        SCOPED_TRACE(e.caption);
        EXPECT_DOUBLE_EQ(ValueOf(name, QString::fromLatin1(e.caption), c.colCFActivityYtd), e.ytd);
        EXPECT_DOUBLE_EQ(ValueOf(name, QString::fromLatin1(e.caption), c.colCFActivity), e.period);
    }
    // Comparisons: budgets of the accounts with the Cash_Flow mark only.
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Salary"), c.colCFCompareYtd), 12000);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Interest"), c.colCFCompareYtd), 0);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("NET CASH FLOW"), c.colCFCompareYtd), 6000);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("ENDING BALANCE"), c.colCFCompareYtd), 11800);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("ENDING BALANCE"), c.colCFCompare), 11562);
    // The reconciliation repeats the net cash flow.
    const long net = FindLastRow(name, QStringLiteral("NET CASH FLOW"));
    EXPECT_GT(net, FindRow(name, QStringLiteral("NET CASH FLOW")));
    EXPECT_DOUBLE_EQ(report::GetCellValue(net, c.colCFActivityYtd), 5424);
    // Cash accounts are never listed as sources or uses; a transfer between non-cash accounts posts nothing.
    const long bank = FindRow(name, QStringLiteral("BANK ACCOUNTS"));
    ASSERT_GT(bank, 0);
    EXPECT_GT(FindRow(name, QStringLiteral("Checking")), bank);
    EXPECT_EQ(FindRow(name, QStringLiteral("Car")), 0);
    EXPECT_EQ(FindRow(name, QStringLiteral("Visa")), 0);
    EXPECT_LT(FindRow(name, QStringLiteral("SOURCES OF CASH")), FindRow(name, QStringLiteral("USES OF CASH")));
    // The bank block: June's activity and the balance; its total is the ending balance.
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Checking"), c.colCFActivity), 350);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Checking"), c.colCFActivityYtd), 10100);  // 10,099.50
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Broker Cash"), c.colCFActivityYtd), 825);  // 824.68
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("TOTAL BANK ACCOUNTS"), c.colCFActivityYtd), 10924);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("TOTAL BANK ACCOUNTS"), c.colCFActivity), 362);
    EXPECT_EQ(report::GetCellText(0, c.colCFActivity), QStringLiteral("Jun Activity"));
    EXPECT_EQ(report::GetCellText(0, c.colCFCompareYtd), QStringLiteral("Ytd Budget"));
    EXPECT_EQ(LastStep().headingLayout, QStringLiteral("  5  1  2  3 53  5"));
}

// The year-to-date analysis: the variance is favourable when positive on every line and total (a source above its
// budget, a use below it; Stock, a balance-sheet account that took cash, counts as a use like the expenses), and
// every "% Tot" is a share of the report's cash totals: sources of the total sources 11,175 (11,174.68) and their
// budget 12,000.00, uses of the total uses 5,751 (5,750.50) and their budget 6,000.00 (rent 4,800.00 + food
// 1,200.00); the net cash flow and the balances of the total sources.
//   Sources: Salary 10,000 (budget 12,000, -2,000), Interest 25 (no Cash_Flow mark: budget 0, +25), Owner Draws
//   -100 (-100), Loan 1,250 (+1,250): -825 as the total. Uses: Rent 4,100 (4,800, +700), Food 1,051 (1,050.50
//   against 1,200.00: +149.50, shown 150), Stock 600 (0, -600): +249.50 as the total, shown 250. A variance is that
//   of the unrounded amounts, rounded once.
TEST(CashFlowFixture, YearToDateAnalysisVariance) {
    CASH_BOOK_SQLITE(book);
    GLOBAL.ICommon[111] = 2;  // two decimals in percentages
    ASSERT_EQ(RunCash(25, 6), 0);
    const auto& c = Memory().c;
    const long name = c.colAccount;
    struct Case {
        const char* caption;
        double actual, compare, variance;
        const char *pctActual, *pctCompare;
    };
    const Case cases[] = {
        {"Salary", 10000, 12000, -2000, "89.49%", "100.00%"},   // 10,000 / 11,175; 12,000 / 12,000
        {"Owner Draws", -100, 0, -100, "-.89%", ".00%"},
        {"Loan", 1250, 0, 1250, "11.19%", ".00%"},
        {"TOTAL SOURCES OF CASH", 11175, 12000, -825, "100.00%", "100.00%"},
        {"Rent", 4100, 4800, 700, "71.29%", "80.00%"},          // 4,100 / 5,751; 4,800 / 6,000
        {"Food", 1051, 1200, 150, "18.28%", "20.00%"},
        {"Stock", 600, 0, -600, "10.43%", ".00%"},
        {"TOTAL USES OF CASH", 5751, 6000, 250, "100.00%", "100.00%"},
        {"NET CASH FLOW", 5424, 6000, -576, "48.54%", "50.00%"},  // 5,424 / 11,175; 6,000 / 12,000
        {"BEGINNING BALANCE", 5800, 5800, 0, "51.90%", "48.33%"},
        {"ENDING BALANCE", 10924, 11800, -876, "97.75%", "98.33%"},
    };
    for (const Case& e : cases) {
        SCOPED_TRACE(e.caption);
        const long row = FindRow(name, QString::fromLatin1(e.caption));
        EXPECT_DOUBLE_EQ(ValueOf(name, QString::fromLatin1(e.caption), c.colActual), e.actual);
        EXPECT_DOUBLE_EQ(ValueOf(name, QString::fromLatin1(e.caption), c.colCompareAnalysis), e.compare);
        EXPECT_DOUBLE_EQ(ValueOf(name, QString::fromLatin1(e.caption), c.colVariance), e.variance);
        EXPECT_EQ(report::GetCellText(row, c.colPctActual), QString::fromLatin1(e.pctActual));
        EXPECT_EQ(report::GetCellText(row, c.colPctCompare), QString::fromLatin1(e.pctCompare));
    }
    EXPECT_EQ(report::GetCellText(FindRow(name, QStringLiteral("Salary")), c.colVariancePct),
              QStringLiteral("-16.67%"));  // -2,000 / 12,000
    // Every total adds up to its lines as shown.
    for (const report::TotalsFault& f : report::CheckReportTotals(report::Grid())) ADD_FAILURE() << f.text.toStdString();
    // Activity and balance share the one amount column here: the bank block shows the balances.
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("TOTAL BANK ACCOUNTS"), c.colActual), 10924);
    EXPECT_TRUE(book.boxes().isEmpty());
}

// The charge and discharge statement keeps the principal and the income apart by the chart's sections for every
// entity of the run, not only the first (a family's later members). The cash book at June 2005 with Food in
// "Distributions from Income" (section 12), run after Alder Books into the same grid:
//   income 10,000.00 + 24.68 = 10,024.68 (10,025), expenses Rent 4,100.00: principal net 5,924.68 (5,925);
//   Food 1,050.50 (1,051) in the Income column alone, its section's net -1,051; the statement's NET INCOME
//   5,925 in the three principal columns and -1,051 as income.
TEST(CashFlowFixture, ChargeAndDischargeOfALaterEntityKeepsTheIncomeApart) {
    StatementBook book(platform::Backend::Access);
    STMT_REQUIRE_BOOK(book);
    {
        QString error;
        ASSERT_TRUE(AddCashFlowEntity(book, &error, CashSections::FoodFromIncome)) << error.toStdString();
    }
    SetRunGlobals(1, 2005, 6, kJanuary, 61);
    ASSERT_EQ(RunStatement(61, 51), 0);
    SetRunGlobals(kCashEntity, 2005, 6, kJanuary, 61);
    int status = 0;
    status = RunEntry(61, 51, statements::BalanceReportName(51));
    ASSERT_EQ(status, 0);
    Dump();
    const auto& c = Memory().c;
    const long name = c.colAccount;
    const long food = FindLastRow(name, QStringLiteral("Food"));
    ASSERT_GT(food, 0);
    EXPECT_DOUBLE_EQ(report::GetCellValue(food, c.colActualYtd), 1051);
    EXPECT_DOUBLE_EQ(report::GetCellValue(food, c.colBalance), 0);
    const long net = FindLastRow(name, QStringLiteral("NET INCOME"));
    ASSERT_GT(net, food);
    for (long col : {c.colBalance, c.colBasisOrBudget, c.colTaxBasis})
        EXPECT_DOUBLE_EQ(report::GetCellValue(net, col), 5925) << col;
    EXPECT_DOUBLE_EQ(report::GetCellValue(net, c.colActualYtd), -1051);
    for (const report::TotalsFault& f : report::CheckReportTotals(report::Grid())) ADD_FAILURE() << f.text.toStdString();
}

// 12 months at June with the Budget column: actual months to June, budgets after; the cash is carried forward.
TEST(CashFlowFixture, TwelveMonthsWithBudgetMonths) {
    CASH_BOOK_SQLITE(book);
    ASSERT_EQ(RunCash(27, 6), 0);
    const auto& c = Memory().c;
    const long name = c.colAccount;
    auto month = [&](int i) { return c.colFirstMonth + i - 1; };
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Salary"), month(5)), 0);     // May: no activity
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Salary"), month(6)), 2000);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Salary"), month(7)), 2000);  // budget
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Salary"), c.colLastMonth), 22000);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Loan"), month(4)), 1500);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Loan"), month(6)), -250);
    // Net flow by month: 1,000.00; 400.00; 861.84; 2,500.00; 0; 662.34; then the budgeted 1,000.00 a month.
    const long net = FindLastRow(name, QStringLiteral("NET CASH FLOW"));
    ASSERT_GT(net, 0);
    const double netByMonth[] = {1000, 400, 862, 2500, 0, 662, 1000, 1000, 1000, 1000, 1000, 1000};
    for (int i = 1; i <= 12; ++i) EXPECT_DOUBLE_EQ(report::GetCellValue(net, month(i)), netByMonth[i - 1]) << i;
    EXPECT_DOUBLE_EQ(report::GetCellValue(net, c.colLastMonth), 11424);  // 5,424.18 + 6,000.00
    // Beginning: the cash at the end of the month before, projected after June; the total the opening cash.
    const long begin = FindRow(name, QStringLiteral("BEGINNING BALANCE"));
    const double beginning[] = {5800, 6800, 7200, 8062, 10562, 10562, 10924, 11924, 12924, 13924, 14924, 15924};
    for (int i = 1; i <= 12; ++i) EXPECT_DOUBLE_EQ(report::GetCellValue(begin, month(i)), beginning[i - 1]) << i;
    EXPECT_DOUBLE_EQ(report::GetCellValue(begin, c.colLastMonth), 5800);
    const long change = FindRow(name, QStringLiteral("CHANGES IN ACCT BALANCES"));
    EXPECT_DOUBLE_EQ(report::GetCellValue(change, month(6)), -300);
    EXPECT_DOUBLE_EQ(report::GetCellValue(change, month(4)), 0);
    EXPECT_DOUBLE_EQ(report::GetCellValue(change, c.colLastMonth), -300);
    // The months after June carry projected balances: they have no changes to show, blank as without the column.
    for (int i = 7; i <= 12; ++i) EXPECT_TRUE(report::GetCellText(change, month(i)).trimmed().isEmpty()) << i;
    const long end = FindRow(name, QStringLiteral("ENDING BALANCE"));
    EXPECT_DOUBLE_EQ(report::GetCellValue(end, month(6)), 10924);
    EXPECT_DOUBLE_EQ(report::GetCellValue(end, month(12)), 16924);
    EXPECT_DOUBLE_EQ(report::GetCellValue(end, c.colLastMonth), 16924);
    // The bank block shows the balances of the months to June only.
    const long checking = FindRow(name, QStringLiteral("Checking"));
    EXPECT_DOUBLE_EQ(report::GetCellValue(checking, month(6)), 10100);
    EXPECT_TRUE(report::GetCellText(checking, month(7)).trimmed().isEmpty());
    EXPECT_EQ(report::GetCellText(0, month(6)), QStringLiteral("Jun"));
    EXPECT_EQ(report::GetCellText(0, month(7)), QStringLiteral("Budget Jul"));
    EXPECT_EQ(LastStep().headingLayout, QStringLiteral("  4  1  2  3 34"));

    // Without the comparison column the months after June are blank and the ending total is the June cash.
    GLOBAL.ICommon[27] = 64;
    ASSERT_EQ(RunCash(27, 6), 0);
    const long end2 = FindRow(Memory().c.colAccount, QStringLiteral("ENDING BALANCE"));
    EXPECT_DOUBLE_EQ(report::GetCellValue(end2, Memory().c.colLastMonth), 10924);
    EXPECT_TRUE(report::GetCellText(end2, month(7)).trimmed().isEmpty());
    const long net2 = FindLastRow(Memory().c.colAccount, QStringLiteral("NET CASH FLOW"));
    EXPECT_DOUBLE_EQ(report::GetCellValue(net2, Memory().c.colLastMonth), 5424);
    EXPECT_TRUE(report::GetCellText(net2, month(8)).trimmed().isEmpty());
    EXPECT_TRUE(book.boxes().isEmpty());
}

// 4 quarters: a quarter's beginning is the cash at the start of its first month, its ending the cash at its end.
TEST(CashFlowFixture, FourQuarters) {
    CASH_BOOK_SQLITE(book);
    GLOBAL.ICommon[51] = 512;  // Quarterly
    struct Case {
        int period;
        int column;
        double salary, beginning, ending;
    };
    const Case cases[] = {
        {6, 3, 6000, 5800, 8062},     // Q1
        {6, 6, 4000, 8062, 10924},    // Q2: April to June
        {6, 9, 6000, 10924, 13924},   // Q3 from budgets
        {6, 12, 6000, 13924, 16924},
        {5, 5, 2000, 8062, 10562},    // as of May: April and May
        {5, 6, 2000, 10562, 11562},   // June from the budget, starting from the May cash
    };
    for (const Case& e : cases) {
        SCOPED_TRACE(std::to_string(e.period) + "/" + std::to_string(e.column));
        ASSERT_EQ(RunCash(27, e.period), 0);
        const auto& c = Memory().c;
        const long col = c.colFirstMonth + e.column - 1;
        EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("Salary"), col), e.salary);
        EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("BEGINNING BALANCE"), col), e.beginning);
        EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("ENDING BALANCE"), col), e.ending);
    }
    EXPECT_EQ(LastStep().f.bQuarterly, true);
    EXPECT_EQ(statements::IncomeReportName(27), QStringLiteral("4 Quarter Cash-Flow Report"));
}

// The budget report takes every month from the budgets: 1,000.00 a month from the opening cash of 5,800.00.
TEST(CashFlowFixture, BudgetReportFromBudgets) {
    CASH_BOOK_SQLITE(book);
    ASSERT_EQ(RunCash(28, 6), 0);
    const auto& c = Memory().c;
    const long name = c.colAccount;
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Salary"), c.colFirstMonth), 2000);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Salary"), c.colLastMonth), 24000);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Rent"), c.colLastMonth), 9600);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("NET CASH FLOW"), c.colLastMonth), 12000);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("BEGINNING BALANCE"), c.colFirstMonth), 5800);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("ENDING BALANCE"), c.colLastMonth), 17800);
    EXPECT_EQ(FindRow(name, QStringLiteral("BANK ACCOUNTS")), 0);
    EXPECT_EQ(report::GetCellText(0, c.colFirstMonth + 6), QStringLiteral("Jul"));
    EXPECT_EQ(GLOBAL.IPeriod, 6);  // the caller's period is back
}

// The one-period report with Quarterly on, as of May: the period is April and May.
TEST(CashFlowFixture, QuarterlyPeriodIsQuarterToDate) {
    CASH_BOOK_SQLITE(book);
    GLOBAL.ICommon[51] = 512;
    ASSERT_EQ(RunCash(26, 5), 0);
    const auto& c = Memory().c;
    const long name = c.colAccount;
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Salary"), c.colCFActivity), 2000);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Loan"), c.colCFActivity), 1500);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("NET CASH FLOW"), c.colCFActivity), 2500);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("BEGINNING BALANCE"), c.colCFActivity), 8062);  // end of March
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("ENDING BALANCE"), c.colCFActivityYtd), 10562);
    EXPECT_EQ(FindRow(name, QStringLiteral("CHANGES IN ACCT BALANCES")), 0);  // every move of cash explained
    EXPECT_EQ(report::GetCellText(0, c.colCFActivity), QStringLiteral("Apr-May Activity"));
}

// A family member: flows weigh by the ownership of their month, cash balances by the ownership of the period.
TEST(CashFlowFixture, FamilyMemberOwnership) {
    CASH_BOOK_SQLITE(book);
    std::array<QString, 13> half;
    half.fill(QStringLiteral("50%"));
    ASSERT_EQ(RunCash(26, 6, half), 0);
    const auto& c = Memory().c;
    const long name = c.colAccount;
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Salary"), c.colCFActivityYtd), 5000);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("NET CASH FLOW (50%)"), c.colCFActivityYtd), 2712);  // 2,712.09
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("ENDING BALANCE"), c.colCFActivityYtd), 5462);       // 5,462.09
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("TOTAL BANK ACCOUNTS"), c.colCFActivityYtd), 5462);
    // Owned half in March only: March's flows count half (salary 9,000.00; food 925.25; net 5,424.18 - 861.84 / 2
    // = 4,993.26), the June cash in full, and 10,924.18 - 5,800.00 - 4,993.26 = 130.92 is left unexplained.
    std::array<QString, 13> march;
    march[3] = QStringLiteral("50%");
    ASSERT_EQ(RunCash(26, 6, march), 0);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Salary"), c.colCFActivityYtd), 9000);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Food"), c.colCFActivityYtd), 925);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("NET CASH FLOW"), c.colCFActivityYtd), 4993);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("CHANGES IN ACCT BALANCES"), c.colCFActivityYtd), 131);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("ENDING BALANCE"), c.colCFActivityYtd), 10924);
}

// The loss year 2004: 500.00 in and 600.00 out each month; cents on.
TEST(CashFlowFixture, LossYearInCents) {
    CASH_BOOK_SQLITE(book);
    GLOBAL.ICommon[27] = 256;  // cents (1 month)
    SetRunGlobals(kCashEntity, 2004, 12, kJanuary.left(36) + QStringLiteral("2004"), 60);
    ASSERT_EQ(RunStatement(60, 26), 0);
    Dump();
    const auto& c = Memory().c;
    const long name = c.colAccount;
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Salary"), c.colCFActivityYtd), 6000);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Rent"), c.colCFActivityYtd), 7200);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("NET CASH FLOW"), c.colCFActivityYtd), -1200);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("BEGINNING BALANCE"), c.colCFActivityYtd), 7000);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("ENDING BALANCE"), c.colCFActivityYtd), 5800);
    EXPECT_EQ(FindRow(name, QStringLiteral("USES OF CASH")) > 0, true);
    EXPECT_TRUE(book.boxes().isEmpty());
}

// The sample books at December 2006 (data/sample/README.md): the ending balance is the sum of the bank and
// broker cash balances, and every move of cash is explained by a transaction, so there is no change line.
// Household: 22,042.21 + 33,705.81 + 33,060.00 = 88,808.02; the trust owned 50 %: (12,400.00 + 8,420.00) / 2 =
// 10,410.00; the business owned 60 %: 6,627.50 x 0.6 = 3,976.50.
TEST(CashFlowSample, EndingBalanceIsTheCashOfTheBooks) {
    StatementBook book(platform::Backend::Access, true);
    STMT_REQUIRE_BOOK(book);
    struct Case {
        int entity;
        const char* ownership;
        double ending;
    };
    const Case cases[] = {{1, "", 88808}, {2, "50%", 10410}, {3, "60%", 3977}};
    for (const Case& e : cases) {
        SCOPED_TRACE(e.entity);
        SetRunGlobals(e.entity, 2006, 12, QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec2006"), 60);
        std::array<QString, 13> ownership;
        ownership.fill(QString::fromLatin1(e.ownership));
        report::Grid().clear();
        report::SetUsedRowCount(0);
        int status = 0;
        status = RunEntry(60, 26, statements::IncomeReportName(26), false, ownership);
        ASSERT_EQ(status, 0);
        Dump();
        const auto& c = Memory().c;
        EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("ENDING BALANCE"), c.colCFActivityYtd), e.ending);
        EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("TOTAL BANK ACCOUNTS"), c.colCFActivityYtd), e.ending);
        EXPECT_EQ(FindRow(c.colAccount, QStringLiteral("CHANGES IN ACCT BALANCES")), 0);
    }
    EXPECT_TRUE(book.boxes().isEmpty());
}

// Sections from the chart (on for income statements by default): section 0 holds the balance-sheet accounts and
// the unrealized line (sources -100.00 + 1,250.00 = 1,150.00, uses 600.00: net 550.00), section 1 "Gross Margin"
// the income (10,024.68), section 2 "Operating" the expenses (-5,150.50). After section 1 the cumulative flow
// is 550.00 + 10,024.68 = 10,574.68; the report's net cash flow is still 5,424.18.
TEST(CashFlowFixture, SectionsFromTheChart) {
    StatementBook book(platform::Backend::Access);
    STMT_REQUIRE_BOOK(book);
    QString error;
    ASSERT_TRUE(AddCashFlowEntity(book, &error, true)) << error.toStdString();
    ASSERT_EQ(RunCash(26, 6), 0);
    const auto& c = Memory().c;
    const long name = c.colAccount, ytd = c.colCFActivityYtd;
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("NET CASH FLOW"), ytd), 550);  // section 0
    EXPECT_GT(FindRow(name, QStringLiteral("SOURCES OF CASH: GROSS MARGIN")), 0);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("TOTAL SOURCES OF CASH: GROSS MARGIN"), ytd), 10025);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("NET GROSS MARGIN CASH FLOW"), ytd), 10025);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("CASH FLOW AFTER GROSS MARGIN"), ytd), 10575);
    EXPECT_EQ(FindRow(name, QStringLiteral("SOURCES OF CASH: OPERATING")), 0);  // nothing to list
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("NET OPERATING CASH FLOW"), ytd), -5151);
    EXPECT_EQ(FindRow(name, QStringLiteral("CASH FLOW AFTER OPERATING")), 0);  // not after the last section
    // The report's total, then the reconciliation.
    long total = 0;
    for (long r = FindRow(name, QStringLiteral("NET OPERATING CASH FLOW")) + 1; r <= report::GetUsedRowCount(); ++r)
        if (report::GetCellText(r, name).trimmed() == QStringLiteral("NET CASH FLOW")) {
            total = r;
            break;
        }
    ASSERT_GT(total, 0);
    EXPECT_DOUBLE_EQ(report::GetCellValue(total, ytd), 5424);
    EXPECT_LT(total, FindRow(name, QStringLiteral("BEGINNING BALANCE")));
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("ENDING BALANCE"), ytd), 10924);
    EXPECT_TRUE(book.boxes().isEmpty());
}

// Last Year as the comparison: 2004 to June gave salary 3,000.00 and rent 3,600.00, a net of -600.00, so the
// ending comparison is 5,800.00 - 600.00 = 5,200.00.
TEST(CashFlowFixture, LastYearComparison) {
    CASH_BOOK_SQLITE(book);
    GLOBAL.ICommon[51] = 64;  // Last Year rather than Budget
    ASSERT_EQ(RunCash(26, 6), 0);
    const auto& c = Memory().c;
    const long name = c.colAccount;
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Salary"), c.colCFCompareYtd), 3000);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Salary"), c.colCFCompare), 500);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Rent"), c.colCFCompareYtd), 3600);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("NET CASH FLOW"), c.colCFCompareYtd), -600);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("ENDING BALANCE"), c.colCFCompareYtd), 5200);
    EXPECT_EQ(report::GetCellText(0, c.colCFCompareYtd), QStringLiteral("Ytd Last Year"));
}

// A flow that shows as zero goes by its budget, as a flow of exactly zero does: the car, paid 0.30 from Checking in
// March and budgeted (with the Cash_Flow mark) to bring in 1,000.00 by June, is a source in whole dollars (0.30
// shows as 0; its budget 1,000 as a source) and a use with cents (.30, its budget -1,000.00 as a use). Either way
// it is listed once.
TEST(CashFlowFixture, FlowShownAsZeroGoesByItsBudget) {
    CASH_BOOK_SQLITE(book);
    QStringList budgets;
    for (int m = 1; m <= 12; ++m) budgets << QStringLiteral("Budget%1 = -1000").arg(m);
    for (const QString& sql :
         {QStringLiteral("INSERT INTO Transactions (Entity_No, Trans_No, Yr, Mth, Journal_No, Check_No, Pay_No, "
                         "Trans_Date, Status, Amount, Account_No, Dis_No, InvMemo_No) VALUES (9, 9001, 2005, 3, 2, "
                         "5001, 0, '2005-03-25', 2, 0.3, 8, 0, 0)"),
          QStringLiteral("UPDATE Accounts SET Cash_Flow = 1 WHERE Entity_No = 9 AND Account_No = 8"),
          QStringLiteral("UPDATE Balances SET ") + budgets.join(QStringLiteral(", ")) +
              QStringLiteral(" WHERE Entity_No = 9 AND Yr = 2005 AND Account_No = 8")}) {
        QString error;
        ASSERT_TRUE(ExecOnBook(book, sql, &error)) << error.toStdString();
    }
    const struct {
        bool cents;
        bool source;
        double ytd, budget;
    } cases[] = {{false, true, 0, 1000}, {true, false, 0.3, -1000}};
    const int16_t kept = GLOBAL.ICommon[27];
    for (const auto& e : cases) {
        GLOBAL.ICommon[27] = e.cents ? int16_t(kept | 256) : int16_t(kept & ~256);  // cents (1 month)
        ASSERT_EQ(RunCash(26, 6), 0);
        const auto& c = Memory().c;
        const long name = c.colAccount;
        SCOPED_TRACE(DumpGrid().toStdString());
        const long car = FindRow(name, QStringLiteral("Car"));
        ASSERT_GT(car, 0) << e.cents;
        EXPECT_EQ(FindLastRow(name, QStringLiteral("Car")), car) << e.cents;
        EXPECT_EQ(car < FindRow(name, QStringLiteral("USES OF CASH")), e.source) << e.cents;
        EXPECT_DOUBLE_EQ(report::GetCellValue(car, c.colCFActivityYtd), e.ytd) << e.cents;
        EXPECT_DOUBLE_EQ(report::GetCellValue(car, c.colCFCompareYtd), e.budget) << e.cents;
    }
    GLOBAL.ICommon[27] = kept;
}

// Interest deposited to an account outside the account index: one warning for the run, and the deposits stay
// out of the flows, so the net cash flow is 5,424.18 - 24.68 = 5,399.50 and 24.68 more is left unexplained
// (5,124.18 - 5,399.50 = -275.32).
TEST(CashFlowFixture, AccountOutsideTheIndexIsLeftOut) {
    CASH_BOOK_SQLITE(book);
    QString error;
    ASSERT_TRUE(ExecOnBook(book,
                           QStringLiteral("UPDATE Transactions SET Account_No = 99 WHERE Entity_No = 9 AND "
                                          "Yr = 2005 AND Account_No = 11"),
                           &error))
        << error.toStdString();
    ASSERT_EQ(RunCash(26, 6), 0);
    const QStringList boxes = book.boxes();
    ASSERT_EQ(boxes.size(), 1) << boxes.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("99) not in index."))) << boxes[0].toStdString();
    const auto& c = Memory().c;
    const long name = c.colAccount;
    EXPECT_EQ(FindRow(name, QStringLiteral("Interest")), 0);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("NET CASH FLOW"), c.colCFActivityYtd), 5400);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("CHANGES IN ACCT BALANCES"), c.colCFActivityYtd), -275);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("ENDING BALANCE"), c.colCFActivityYtd), 10924);
}

}  // namespace

// The year-to-date analysis with group totals, owned 11.11 % in every month: a group total is the rounded sum of its
// lines' unrounded flows. Rent 4,100.00 x 11.11 % = 455.51 (shown 456), Food 1,050.50 x 11.11 % = 116.71 (117):
// "Total Living" 572.22, shown 572 (the shown lines add to 573); Salary 1,111.00 and Interest 2.74 (3): "Total
// Earned" 1,113.74, shown 1,114.
TEST(CashFlowFixture, GroupTotalsRoundTheSumOfTheirFlows) {
    CASH_BOOK_SQLITE(book);
    GLOBAL.ICommon[27] = 1;  // group totals
    std::array<QString, 13> share;
    share.fill(QStringLiteral("11.11%"));
    ASSERT_EQ(RunCash(25, 6, share), 0);
    const auto& c = Memory().c;
    const long name = c.colAccount;
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Rent"), c.colActual), 456);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Food"), c.colActual), 117);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Total Living"), c.colActual), 572) << DumpGrid().toStdString();
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Total Earned"), c.colActual), 1114);
}
