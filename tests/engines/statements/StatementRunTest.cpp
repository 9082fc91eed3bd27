// Statements run on the fixture books (StatementBooks.h has the hand-worked figures) and on the sample books.
#include <gtest/gtest.h>

#include "app/CommonArea.h"
#include "db/EntityTable.h"
#include "db/SqlExecutor.h"
#include "report/RunContext.h"
#include "report/ReportEngines.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"
#include "StatementBooks.h"
#include "engines/statements/StatementState.h"
#include "engines/statements/Statements.h"

using namespace stmttest;
using stmttest::LastStep;
using statements::Memory;

namespace {

const QString kJanuary = QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec2005");
const QString kApril = QStringLiteral("AprMayJunJulAugSepOctNovDecJanFebMar2005");

class StatementRun : public testing::TestWithParam<platform::Backend> {};

INSTANTIATE_TEST_SUITE_P(Backends, StatementRun, testing::Values(platform::Backend::Access, platform::Backend::MySql),
                         [](const testing::TestParamInfo<platform::Backend>& info) {
                             return info.param == platform::Backend::MySql ? "MariaDb" : "Sqlite";
                         });

// Balance sheet analysis at June: total assets are the asset balances in whole dollars, and liabilities plus net
// worth foot to them.
TEST_P(StatementRun, BalanceSheetFootsToTotalAssets) {
    StatementBook book(GetParam());
    STMT_REQUIRE_BOOK(book);
    SetRunGlobals(1, 2005, 6, kJanuary, 61);
    GLOBAL.ICommon[110] = 1;  // one decimal in percentages
    ASSERT_EQ(RunStatement(61, 13), 0);
    EXPECT_TRUE(book.boxes().isEmpty());
    if (qEnvironmentVariableIsSet("STMT_DUMP")) printf("%s", qPrintable(DumpGrid()));
    const long name = Memory().c.colAccount, bal = Memory().c.colBalance;
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Checking"), bal), 6859);        // 6,859.10
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("TOTAL ASSETS"), bal), 23859);   // 23,859.10
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("TOTAL LIABILITIES"), bal), 5800);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Net Worth-BEGINNING"), bal), 12200);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Net Income-PRIOR YEARS"), bal), 4000);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Net Income-CURRENT YEAR"), bal), 1859);
    EXPECT_EQ(FindRow(name, QStringLiteral("CHANGES IN ACCT BALANCES")), 0);  // nothing left to explain
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Total Net Worth"), bal), 18059);
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Total LIABILITIES and Net Worth"), bal), 23859);
    // Percent of total assets and of working assets (11,859.10).
    const long wRow = FindRow(Memory().c.colGroup, QStringLiteral("TOTAL WORKING ASSETS"));
    ASSERT_GT(wRow, 0);
    EXPECT_DOUBLE_EQ(report::GetCellValue(wRow, bal), 11859);
    EXPECT_EQ(report::GetCellText(wRow, Memory().c.colPctTotalAssets), QStringLiteral("49.7%"));  // 11,859.10 / 23,859.10
    EXPECT_EQ(report::GetCellText(wRow, Memory().c.colPctWorkingAssets), QStringLiteral("100.0%"));
    // Headings.
    EXPECT_EQ(LastStep().headingLayout, QStringLiteral("  4  1  2  3  5"));
    EXPECT_TRUE(LastStep().titleLines[5].startsWith(QStringLiteral("As of: "))) << LastStep().titleLines[5].toStdString();
    EXPECT_TRUE(LastStep().titleLines[5].contains(QStringLiteral("June"))) << LastStep().titleLines[5].toStdString();
}

// A chart without an equity class: after the liabilities' total a separator row and the "Net Worth" heading open the
// net-worth lines, in the one-period balance sheet (13) and the 12-month one (8). June 2005, figures of the fixture:
// beginning 12,200, years before 4,000, this year 1,859.10, total net worth 18,059.10 (16,200.00 at period 0),
// liabilities and net worth 23,859.10.
TEST_P(StatementRun, NetWorthHeadingWithoutEquityClass) {
    StatementBook book(GetParam(), Books::NoEquity);
    STMT_REQUIRE_BOOK(book);
    for (int report : {13, 8}) {
        SCOPED_TRACE(report);
        SetRunGlobals(1, 2005, 6, kJanuary, 61);
        ASSERT_EQ(RunStatement(61, report), 0);
        EXPECT_TRUE(book.boxes().isEmpty());
        if (qEnvironmentVariableIsSet("STMT_DUMP")) printf("%s", qPrintable(DumpGrid()));
        const auto& c = Memory().c;
        const long name = c.colAccount;
        EXPECT_EQ(FindRow(name, QStringLiteral("EQUITY")), 0);
        const long liabilities = FindRow(name, QStringLiteral("TOTAL LIABILITIES"));
        const long beginning = FindRow(name, QStringLiteral("Net Worth-BEGINNING"));
        ASSERT_GT(liabilities, 0);
        ASSERT_EQ(beginning, liabilities + 3) << DumpGrid().toStdString();
        EXPECT_EQ(report::GetCellText(beginning - 1, c.colClass).trimmed(), QStringLiteral("Net Worth"));
        for (int col = 1; col < report::Grid().cols(); ++col)
            if (col != c.colEntity) { EXPECT_TRUE(report::GetCellText(beginning - 2, col).trimmed().isEmpty()) << col; }
        // The amounts: the balance column, or period 6 of the 12 (period 0 in the first month column).
        const long amount = report == 13 ? c.colBalance : c.colFirstMonth + 6;
        EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Net Worth-BEGINNING"), amount), 12200);
        EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Net Income-PRIOR YEARS"), amount), 4000);
        EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Net Income-CURRENT YEAR"), amount), 1859);
        EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Total Net Worth"), amount), 18059);
        if (report == 13) {
            EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Total LIABILITIES and Net Worth"), amount), 23859);
        } else {
            EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Total Net Worth"), c.colFirstMonth), 16200);
            EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("TOT LIAB + Net Worth"), amount), 23859);
        }
    }
}

// The income statement at June: the net income line is income less expenses, period and year to date.
TEST_P(StatementRun, IncomeStatementNetIncome) {
    StatementBook book(GetParam());
    STMT_REQUIRE_BOOK(book);
    SetRunGlobals(1, 2005, 6, kJanuary, 60);
    ASSERT_EQ(RunStatement(60, 4), 0);
    EXPECT_TRUE(book.boxes().isEmpty());
    const auto& c = Memory().c;
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("TOTAL INCOME"), c.colActualYtd), 6062);  // 6,061.50
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("TOTAL EXPENSES"), c.colActualYtd), 4202);
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("NET INCOME"), c.colActualYtd), 1859);   // 1,859.10
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("NET INCOME"), c.colActual), 310);       // June 309.85
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("NET INCOME"), c.colCompareYtd), 1260);  // 5,460 - 4,200 budget
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("Salary"), c.colActual), 1000);
    EXPECT_EQ(report::GetCellText(0, c.colActual), QStringLiteral("Jun Actual"));
    EXPECT_EQ(report::GetCellText(0, c.colCompareYtd), QStringLiteral("Ytd Budget"));
    EXPECT_EQ(LastStep().headingLayout, QStringLiteral("  5  1  2  3 53  5"));
    EXPECT_EQ(LastStep().titleLines[53].trimmed(), QStringLiteral("June & Year-to-Date"));
    EXPECT_TRUE(LastStep().titleLines[5].startsWith(QStringLiteral("For the Period Ending: "))) << LastStep().titleLines[5].toStdString();
    EXPECT_EQ(report::GetAccountColumn(), c.colAccount);
}

// Actual against budget at June, year to date: an income line's variance is actual less budget (Salary 6,000 -
// 5,400 = 600, Interest 61.50 - 60.00 = 1.50, shown 62 - 60 = 2), and the totals of the last income group and
// category carry the sign of their lines though the next entry of the chart is the expense class: Earned 602
// (6,062 - 5,460; it showed -602). The expenses' variance is budget less actual: Living 4,200 - 4,202 = -2.
TEST(StatementFixture, IncomeTotalsVarianceKeepsTheIncomeSign) {
    StatementBook book(platform::Backend::Access);
    STMT_REQUIRE_BOOK(book);
    SetRunGlobals(1, 2005, 6, kJanuary, 60);
    GLOBAL.ICommon[27] = 1 | 4;  // group totals and names
    ASSERT_EQ(RunStatement(60, 15), 0);
    if (qEnvironmentVariableIsSet("STMT_DUMP")) printf("%s", qPrintable(DumpGrid()));
    const auto& c = Memory().c;
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("Salary"), c.colVariance), 600);
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("Interest"), c.colVariance), 2);
    EXPECT_DOUBLE_EQ(ValueOf(c.colGroup, QStringLiteral("Total Earned"), c.colVariance), 602);
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("TOTAL INCOME"), c.colVariance), 602);
    EXPECT_DOUBLE_EQ(ValueOf(c.colGroup, QStringLiteral("Total Living"), c.colVariance), -2);
}

// The 12-month income statement by quarter at June: a quarter is its months' exact sum rounded once. Interest is
// 10.25 a month: Q1 and Q2 30.75, shown 31 (from the rounded month texts 10 + 10 + 10 it showed 30); Food 200.40 a
// month: 601.20, shown 601; total income 3,030.75, shown 3,031 (3,000 + 30 before); the net income 309.85 a month:
// 929.55, shown 930.
TEST(StatementFixture, QuarterIsTheExactSumOfItsMonths) {
    StatementBook book(platform::Backend::Access);
    STMT_REQUIRE_BOOK(book);
    SetRunGlobals(1, 2005, 6, kJanuary, 60);
    GLOBAL.ICommon[51] = 512;  // Quarterly
    ASSERT_EQ(RunStatement(60, 19), 0);
    if (qEnvironmentVariableIsSet("STMT_DUMP")) printf("%s", qPrintable(DumpGrid()));
    const auto& c = Memory().c;
    for (const long quarter : {c.colFirstMonth + 2, c.colFirstMonth + 5}) {
        EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("Interest"), quarter), 31);
        EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("Food"), quarter), 601);
        EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("TOTAL INCOME"), quarter), 3031);  // 3,030.75
        EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("NET INCOME"), quarter), 930);     // 929.55
    }
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("Interest"), c.colLastMonth), 62);  // 61.50
}

// The 12-month analysis prints the comparison under each account: an account with a budget and no activity keeps
// its line (Food, 250.00 a month budgeted, its actual balances emptied), so the expenses' comparison total
// (Rent 450.00 + Food 250.00 = 700.00 a month) is the sum of the lines shown above it.
TEST(StatementFixture, ABudgetOnlyAccountKeepsItsLineInTheTwelveMonthAnalysis) {
    StatementBook book(platform::Backend::Access);
    STMT_REQUIRE_BOOK(book);
    platform::RecordSetPtr rs;
    long error = 0;
    QString zero;
    for (int m = 0; m <= 12; ++m) zero += (m ? QStringLiteral(", ") : QString()) + QStringLiteral("Balance%1 = 0").arg(m);
    db::ExecuteSQL(QStringLiteral("UPDATE Balances SET ") + zero + QStringLiteral(" WHERE Account_No = 21 AND Yr = 2005"),
                   rs, error, true);
    ASSERT_EQ(error, 0);
    SetRunGlobals(1, 2005, 6, kJanuary, 60);
    ASSERT_EQ(RunStatement(60, 19), 0);
    if (qEnvironmentVariableIsSet("STMT_DUMP")) printf("%s", qPrintable(DumpGrid()));
    const auto& c = Memory().c;
    const long food = FindRow(c.colAccount, QStringLiteral("Food"));
    ASSERT_GT(food, 0) << DumpGrid().toStdString();
    EXPECT_DOUBLE_EQ(report::GetCellValue(food + 1, c.colFirstMonth), 250);  // its budget row
    EXPECT_DOUBLE_EQ(report::GetCellValue(food, c.colLastMonth), 0);
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("Rent"), c.colLastMonth), 3000);  // 500.00 x 6
    const long expenses = FindRow(c.colAccount, QStringLiteral("TOTAL EXPENSES"));
    ASSERT_GT(expenses, 0);
    EXPECT_DOUBLE_EQ(report::GetCellValue(expenses + 1, c.colFirstMonth), 700);
}

TEST(StatementFixture, LossYearAndCents) {
    StatementBook book(platform::Backend::Access);
    STMT_REQUIRE_BOOK(book);
    SetRunGlobals(1, 2004, 12, kJanuary.left(36) + QStringLiteral("2004"), 60);
    ASSERT_EQ(RunStatement(60, 4), 0);
    const auto& c = Memory().c;
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("NET INCOME"), c.colActualYtd), -2400);
    // Cents (1 month): balance sheet figures to the cent.
    GLOBAL.ICommon[27] = 512;
    SetRunGlobals(1, 2005, 6, kJanuary, 61);
    ASSERT_EQ(RunStatement(61, 13), 0);
    EXPECT_DOUBLE_EQ(ValueOf(Memory().c.colAccount, QStringLiteral("TOTAL ASSETS"), Memory().c.colBalance), 23859.10);
    EXPECT_DOUBLE_EQ(ValueOf(Memory().c.colAccount, QStringLiteral("Total LIABILITIES and Net Worth"), Memory().c.colBalance),
                     23859.10);
    EXPECT_TRUE(book.boxes().isEmpty());
}

// An April fiscal year: period 10 is January of the next calendar year.
TEST(StatementFixture, AprilFiscalYearHeadings) {
    StatementBook book(platform::Backend::Access);
    STMT_REQUIRE_BOOK(book);
    SetRunGlobals(1, 2005, 10, kApril, 60);
    ASSERT_EQ(RunStatement(60, 4), 0);
    EXPECT_EQ(LastStep().sPeriodYearText, QStringLiteral(" 2006"));
    EXPECT_EQ(LastStep().titleLines[53].trimmed(), QStringLiteral("January & Year-to-Date"));
    EXPECT_TRUE(LastStep().titleLines[5].contains(QStringLiteral("January"))) << LastStep().titleLines[5].toStdString();
    EXPECT_TRUE(LastStep().titleLines[5].contains(QStringLiteral("2006"))) << LastStep().titleLines[5].toStdString();
    EXPECT_EQ(LastStep().titleLines[34], QStringLiteral("Year: 2005-2006"));
    // Ten months of the fixture's activity: 3,098.50 net income.
    EXPECT_DOUBLE_EQ(ValueOf(Memory().c.colAccount, QStringLiteral("NET INCOME"), Memory().c.colActualYtd), 3099);
    // Quarterly: the third quarter's ordinal.
    GLOBAL.ICommon[51] = 512;
    ASSERT_EQ(RunStatement(60, 4), 0);
    EXPECT_EQ(LastStep().titleLines[53].trimmed(), QStringLiteral("4th Quarter & Year-to-Date"));
    // The quarter so far is January alone: headed by its month (never "Jan-Jan").
    EXPECT_EQ(report::GetCellText(0, Memory().c.colActual), QStringLiteral("Jan Actual"));
}

// Starting balances run at period 0 and give the caller's period back.
TEST(StatementFixture, StartingBalancesRunAtPeriodZero) {
    StatementBook book(platform::Backend::Access);
    STMT_REQUIRE_BOOK(book);
    SetRunGlobals(1, 2005, 6, kJanuary, 61);
    ASSERT_EQ(RunStatement(61, 14), 0);
    EXPECT_EQ(GLOBAL.IPeriod, 6);
    const auto& c = Memory().c;
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("TOTAL ASSETS"), c.colBalance), 22000);
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("Total LIABILITIES and Net Worth"), c.colBalance), 22000);
    EXPECT_EQ(LastStep().headingLayout, QStringLiteral("  4  1  2  3 41 "));
    EXPECT_TRUE(LastStep().titleLines[41].trimmed().startsWith(QStringLiteral("As of:"))) << LastStep().titleLines[41].toStdString();
    EXPECT_TRUE(LastStep().titleLines[41].contains(QStringLiteral("January"))) << LastStep().titleLines[41].toStdString();
    // Run in the first month of the fiscal year: the period line shows today, the starting line still the 1st.
    const QString keptToday = GLOBAL.sToday;
    GLOBAL.sToday = QStringLiteral("Jan 15 05");
    report::Grid().clear();
    report::SetUsedRowCount(0);
    ASSERT_EQ(RunStatement(61, 14), 0);
    GLOBAL.sToday = keptToday;
    const QString line41 = LastStep().titleLines[41].trimmed();
    EXPECT_TRUE(line41.startsWith(QStringLiteral("As of:")) && line41.contains(QStringLiteral("January")) &&
                line41.contains(u'1') && !line41.contains(QStringLiteral("15")))
        << line41.toStdString();
}

// A chosen report title replaces title line 3; a custom report keeps its own.
TEST(StatementFixture, ChosenReportTitle) {
    StatementBook book(platform::Backend::Access);
    STMT_REQUIRE_BOOK(book);
    SetRunGlobals(1, 2005, 6, kJanuary, 60);
    GLOBAL.ICommon[55] = 6;
    ASSERT_EQ(RunStatement(60, 4), 0);
    EXPECT_EQ(LastStep().titleLines[3], QStringLiteral("PROFIT AND LOSS STATEMENT"));
    EXPECT_EQ(LastStep().sReportTitle, QStringLiteral("Income Statement"));
    report::Grid().clear();
    report::SetUsedRowCount(0);
    EXPECT_EQ(RunEntry(60, 4, QStringLiteral("My Statement"), true), 0);
    EXPECT_EQ(LastStep().titleLines[3], QStringLiteral("My Statement"));
}

// "Change Report Titles...": the picker offers the usable titles of the kind, preselects the chosen one, and the
// pick is kept in the settings word and in the entity's row; a cancel changes nothing.
TEST(StatementFixture, ChangeReportTitlesPicker) {
    StatementBook book(platform::Backend::Access);
    STMT_REQUIRE_BOOK(book);
    SetRunGlobals(1, 2005, 6, kJanuary, 60);
    GLOBAL.ICommon[55] = 0;
    GLOBAL.ICommon[56] = 2;
    {
        // The fixture's books keep no Entity row; the pick is stored in the entity's row.
        platform::RecordSetPtr rs;
        long error = 0;
        db::ExecuteSQL(QStringLiteral("INSERT INTO Entity (Entity_No, Entity_Name) VALUES (1, 'Alder Books')"), rs, error,
                       true);
        ASSERT_EQ(error, 0);
    }
    book.ui().addAnswers({QStringLiteral("7"), QStringLiteral("escape")});
    statements::ChangeIncomeReportTitles();
    const platform::ShownBox income = book.ui().shown().back();
    EXPECT_EQ(income.kind, QStringLiteral("list"));
    EXPECT_EQ(income.title, QStringLiteral("Change Report Titles - Income Statements"));
    ASSERT_EQ(income.buttons.size(), 8);
    EXPECT_EQ(income.buttons[0].trimmed(), QStringLiteral("Normal Report Titles for Income Statements"));
    EXPECT_EQ(income.defaultButton, income.buttons[0]);
    EXPECT_EQ(income.buttons[6].trimmed(), QStringLiteral("PROFIT AND LOSS STATEMENT"));
    EXPECT_EQ(GLOBAL.ICommon[55], 6);
    int16_t stored = 0;
    db::entity::GetEntityOption(1, 57, stored);
    EXPECT_EQ(stored, 6);
    statements::ChangeBalanceReportTitles();
    const platform::ShownBox balance = book.ui().shown().back();
    EXPECT_EQ(balance.title, QStringLiteral("Change Report Titles - Balance Sheets"));
    ASSERT_EQ(balance.buttons.size(), 11);
    EXPECT_EQ(balance.defaultButton.trimmed(), QStringLiteral("STATEMENT OF FINANCIAL CONDITION"));
    EXPECT_EQ(GLOBAL.ICommon[56], 2);
}

// The registered engines of groups 1 and 2 run through the report-engine registry.
TEST(StatementFixture, RegisteredEngines) {
    StatementBook book(platform::Backend::Access);
    STMT_REQUIRE_BOOK(book);
    report::RegisterBuiltInEngines();
    ASSERT_TRUE(report::HasEngine(1));
    ASSERT_TRUE(report::HasEngine(2));
    EXPECT_EQ(report::ReportName(2, 13), QStringLiteral("Balance Sheet Analysis"));
    SetRunGlobals(1, 2005, 6, kJanuary, 61);
    report::Grid().clear();
    report::SetUsedRowCount(0);
    report::RunContext run = report::RunContext::FromCommonArea(2, 13);
    run.args.title = QStringLiteral("Balance Sheet Analysis");
    report::Engine(2)(run);
    EXPECT_EQ(run.status, 0);
    EXPECT_DOUBLE_EQ(ValueOf(Memory().c.colAccount, QStringLiteral("TOTAL ASSETS"), Memory().c.colBalance), 23859);
}

// Every statement this engine builds runs on the sample books without a box; a few figures against the sample's
// worked totals (entity 1, 2006, December).
TEST(StatementSample, EveryBuiltReportRuns) {
    StatementBook book(platform::Backend::Access, true);
    STMT_REQUIRE_BOOK(book);
    const QString cal = QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec2006");
    for (int kind : {1, 2}) {
        for (int report : statements::BuiltStatementNumbers(kind)) {
            for (int period : {3, 12}) {
                SetRunGlobals(1, 2006, period, cal, 59 + kind);
                EXPECT_EQ(RunStatement(59 + kind, report), 0) << kind << "/" << report;
                EXPECT_TRUE(book.boxes().isEmpty()) << kind << "/" << report << " " << book.boxes().join('|').toStdString();
                EXPECT_GT(report::GetUsedRowCount(), 0) << kind << "/" << report;
            }
        }
    }
    SetRunGlobals(1, 2006, 12, cal, 61);
    ASSERT_EQ(RunStatement(61, 13), 0);
    const long name = Memory().c.colAccount, bal = Memory().c.colBalance;
    // With the holdings kept since before 2006 (48,000.00 land, 57,700.00 private equity).
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("TOTAL ASSETS"), bal), 647478);             // 647,478.02
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("TOTAL LIABILITIES"), bal), 277364);        // 277,364.40
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Total Net Worth"), bal), 370114);          // 370,113.62
    EXPECT_DOUBLE_EQ(ValueOf(name, QStringLiteral("Total LIABILITIES and Net Worth"), bal), 647478);
    SetRunGlobals(1, 2006, 12, cal, 60);
    ASSERT_EQ(RunStatement(60, 4), 0);
    if (qEnvironmentVariableIsSet("STMT_DUMP")) printf("%s", qPrintable(DumpGrid()));
    // The taxes are report section 7 of the sample's chart: the expenses come in two sections, each with its net
    // income, and the statement's net income closes the report.
    const auto& c = Memory().c;
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("TOTAL INCOME"), c.colActualYtd), 139516);  // 139,515.81 (the IRA's 220.00 and 80.00)
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("TOTAL EXPENSES"), c.colActualYtd) +
                         ValueOf(c.colAccount, QStringLiteral("Total EXPENSES for: Taxes"), c.colActualYtd),
                     75762);  // 37,604.62 + 38,157.00 = 75,761.62 (each rounded on its own line: 37,605 + 38,157)
    const long last = FindLastRow(c.colAccount, QStringLiteral("NET INCOME"));
    ASSERT_GT(last, FindRow(c.colAccount, QStringLiteral("Net Income for: Taxes")));
    EXPECT_DOUBLE_EQ(report::GetCellValue(last, c.colActualYtd), 63754);  // 63,753.62
    // 2007: the years before carry 63,753.62.
    SetRunGlobals(1, 2007, 12, cal.left(36) + QStringLiteral("2007"), 61);
    ASSERT_EQ(RunStatement(61, 13), 0);
    EXPECT_DOUBLE_EQ(ValueOf(Memory().c.colAccount, QStringLiteral("Net Income-PRIOR YEARS"), Memory().c.colBalance), 63754);
    EXPECT_DOUBLE_EQ(ValueOf(Memory().c.colAccount, QStringLiteral("Total Net Worth"), Memory().c.colBalance), 443468);
}

}  // namespace
