// Column layouts, 12-column statements and the special balance sheets on the fixture books (figures in
// StatementBooks.h).
#include <gtest/gtest.h>

#include "app/CommonArea.h"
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

bool Hidden(long col) { return report::Grid().column(int(col)).hidden; }

// A family run puts the entity in column 1 and moves every other column one to the right; Print Column None
// keeps the comparison columns but hides them.
TEST(StatementLayout, FamilyRunOfTheIncomeStatement) {
    StatementBook book(platform::Backend::Access);
    STMT_REQUIRE_BOOK(book);
    SetRunGlobals(1, 2005, 6, kJanuary, 60);
    GLOBAL.Rpt.optFamily = true;
    GLOBAL.Rpt.optEntity = false;
    GLOBAL.ICommon[27] = 64;  // Print Column None
    ASSERT_EQ(RunStatement(60, 4), 0);
    const auto& c = Memory().c;
    EXPECT_EQ(c.colEntity, 1);
    EXPECT_EQ(c.colAccount, 2);
    EXPECT_EQ(std::vector<long>({c.colActual, c.colCompare, c.colActualYtd, c.colCompareYtd}),
              std::vector<long>({3, 4, 5, 6}));
    EXPECT_EQ(report::GetCellText(0, 1), QStringLiteral("Entity"));
    EXPECT_TRUE(Hidden(c.colCompare));
    EXPECT_TRUE(Hidden(c.colCompareYtd));
    EXPECT_FALSE(Hidden(c.colActualYtd));
    const long row = FindRow(c.colAccount, QStringLiteral("NET INCOME"));
    ASSERT_GT(row, 0);
    EXPECT_EQ(report::GetCellText(row, c.colEntity), LastStep().sEntityCell);
    EXPECT_DOUBLE_EQ(report::GetCellValue(row, c.colActualYtd), 1859);
}

// The 12-month income statement at May with a Budget column: June to December show the budget activity, headed
// "Budget Jun" and so on, and the year total includes them.
TEST(StatementLayout, TwelveMonthIncomeStatementWithBudget) {
    StatementBook book(platform::Backend::Access);
    STMT_REQUIRE_BOOK(book);
    SetRunGlobals(1, 2005, 5, kJanuary, 60);
    ASSERT_EQ(RunStatement(60, 8), 0);
    EXPECT_TRUE(book.boxes().isEmpty());
    const auto& c = Memory().c;
    EXPECT_EQ(report::GetCellText(0, c.colFirstMonth + 4), QStringLiteral("May"));
    EXPECT_EQ(report::GetCellText(0, c.colFirstMonth + 5), QStringLiteral("Budget Jun"));
    EXPECT_EQ(report::GetCellText(0, c.colLastMonth), QStringLiteral("Total"));
    const long salary = FindRow(c.colAccount, QStringLiteral("Salary"));
    ASSERT_GT(salary, 0);
    EXPECT_DOUBLE_EQ(report::GetCellValue(salary, c.colFirstMonth), 1000);       // January actual
    EXPECT_DOUBLE_EQ(report::GetCellValue(salary, c.colFirstMonth + 5), 900);    // June budget
    EXPECT_DOUBLE_EQ(report::GetCellValue(salary, c.colLastMonth), 11300);       // 5 x 1,000 + 7 x 900
    // Net income: 309.85 a month actual (each month rounds to 310), budget 210 a month.
    const long net = FindRow(c.colAccount, QStringLiteral("NET INCOME"));
    EXPECT_DOUBLE_EQ(report::GetCellValue(net, c.colFirstMonth + 11), 210);
    EXPECT_DOUBLE_EQ(report::GetCellValue(net, c.colLastMonth), 3019);  // 1,549.25 + 1,470.00 = 3,019.25
}

// Quarterly at May: the months of a quarter add up into its last month (or into May), the other columns hide.
TEST(StatementLayout, QuarterlyTwelveMonthStatements) {
    StatementBook book(platform::Backend::Access);
    STMT_REQUIRE_BOOK(book);
    SetRunGlobals(1, 2005, 5, kJanuary, 60);
    GLOBAL.ICommon[51] = 512;
    GLOBAL.ICommon[27] = 64;  // no comparison column: actual months only
    ASSERT_EQ(RunStatement(60, 8), 0);
    const auto& c = Memory().c;
    const long salary = FindRow(c.colAccount, QStringLiteral("Salary"));
    ASSERT_GT(salary, 0);
    EXPECT_DOUBLE_EQ(report::GetCellValue(salary, c.colFirstMonth + 2), 3000);  // Jan-Mar
    EXPECT_DOUBLE_EQ(report::GetCellValue(salary, c.colFirstMonth + 4), 2000);  // Apr-May
    for (int month : {1, 2, 4}) EXPECT_EQ(report::GetCellText(salary, c.colFirstMonth + month - 1), QString()) << month;
    EXPECT_EQ(report::GetCellText(0, c.colFirstMonth + 4), QStringLiteral("Apr-May"));
    for (int month = 1; month <= 12; ++month)
        EXPECT_EQ(Hidden(c.colFirstMonth + month - 1), !(month % 3 == 0 || month == 5)) << month;
    // The 12-month balance sheet keeps periods 3, 5, 6, 9 and 12; the starting balance hides even when chosen.
    SetRunGlobals(1, 2005, 5, kJanuary, 61);
    GLOBAL.ICommon[71] = 16384;
    ASSERT_EQ(RunStatement(61, 8), 0);
    std::vector<int> visible;
    for (int period = 0; period <= 12; ++period)
        if (!Hidden(Memory().c.colFirstMonth + period)) visible.push_back(period);
    EXPECT_EQ(visible, std::vector<int>({3, 5, 6, 9, 12}));
    const long total = FindRow(Memory().c.colAccount, QStringLiteral("TOTAL ASSETS"));
    EXPECT_DOUBLE_EQ(report::GetCellValue(total, Memory().c.colFirstMonth + 5), 23549);  // 23,549.25 at May
    const long both = FindRow(Memory().c.colAccount, QStringLiteral("TOT LIAB + Net Worth"));
    EXPECT_DOUBLE_EQ(report::GetCellValue(both, Memory().c.colFirstMonth + 5), 23549);
}

// Quarterly with the Budget column at May: June alone is the rest of its quarter, headed "Budget Jun" (not
// "Budget Jun-Jun"); the later quarters are whole.
TEST(StatementLayout, QuarterlyBudgetHeadsAOneMonthPieceByItsMonth) {
    StatementBook book(platform::Backend::Access);
    STMT_REQUIRE_BOOK(book);
    SetRunGlobals(1, 2005, 5, kJanuary, 60);
    GLOBAL.ICommon[51] = 512;
    ASSERT_EQ(RunStatement(60, 8), 0);
    const auto& c = Memory().c;
    EXPECT_EQ(report::GetCellText(0, c.colFirstMonth + 4), QStringLiteral("Apr-May"));
    EXPECT_EQ(report::GetCellText(0, c.colFirstMonth + 5), QStringLiteral("Budget Jun"));
    EXPECT_EQ(report::GetCellText(0, c.colFirstMonth + 8), QStringLiteral("Budget Jul-Sep"));
}

// The statement of changes in net worth captions its classes as realized increases and decreases.
TEST(StatementLayout, ChangesInNetWorth) {
    StatementBook book(platform::Backend::Access);
    STMT_REQUIRE_BOOK(book);
    SetRunGlobals(1, 2005, 5, kJanuary, 61);
    ASSERT_EQ(RunStatement(61, 5), 0);
    const auto& c = Memory().c;
    EXPECT_GT(FindRow(c.colAccount, QStringLiteral("Realized Incr-Net Worth")), 0);
    EXPECT_GT(FindRow(c.colAccount, QStringLiteral("Realized Decr-Net Worth")), 0);
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("NET REALIZED CHG IN NET WORTH"), c.colActualYtd), 1549);
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("TOTAL CHANGES IN NET WORTH"), c.colActualYtd), 1549);
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("TOTAL CHANGES IN NET WORTH"), c.colActual), 310);
}

// Deferred taxes: the rate is account 1's element 2 (30 in the fixture: 30 %), the stock lot's difference is
// 3,000.00 - 2,900.00 tax basis, its deferred tax 30.00, and the footnote line carries the rate.
TEST(StatementLayout, DeferredTaxReport) {
    StatementBook book(platform::Backend::Access);
    STMT_REQUIRE_BOOK(book);
    SetRunGlobals(1, 2005, 5, kJanuary, 61);
    ASSERT_EQ(RunStatement(61, 41), 0);
    const auto& c = Memory().c;
    EXPECT_EQ(LastStep().titleLines[75], QStringLiteral("Deferred Tax Rate: 30%    "));
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("Stock Lot"), c.colDifference), 100);
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("Stock Lot"), c.colDeferredTax), 30);
    EXPECT_EQ(report::GetCellText(FindRow(c.colAccount, QStringLiteral("Checking")), c.colDeferredTax), QStringLiteral("--"));
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("TOTAL DEFERRED TAXES REQUIRED"), c.colDeferredTax), 30);
    // The net-worth basis agrees with assets less liabilities on tax basis: 23,449.25 - 5,800.00.
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("Total Net Worth"), c.colTaxBasis), 17649);
}

// Average fair market value at May: five month rows, their total, the average and 5 % of the average.
TEST(StatementLayout, AverageFairMarketValue) {
    StatementBook book(platform::Backend::Access);
    STMT_REQUIRE_BOOK(book);
    SetRunGlobals(1, 2005, 5, kJanuary, 61);
    ASSERT_EQ(RunStatement(61, 46), 0);
    const auto& c = Memory().c;
    const long month = c.colCash - 1;
    // Cash: checking and brokerage cash, 7,000.00 + 309.85 m; other assets 15,000.00.
    EXPECT_DOUBLE_EQ(ValueOf(month, QStringLiteral("January"), c.colCash), 7309.85);
    EXPECT_DOUBLE_EQ(ValueOf(month, QStringLiteral("Total"), c.colBalance), 114647.75);
    EXPECT_DOUBLE_EQ(ValueOf(month, QStringLiteral("Average"), c.colBalance), 22929.55);
    EXPECT_NEAR(ValueOf(month, QStringLiteral("Qualifying Distribution (5%)"), c.colBalance), 1146.4775, 1e-9);
}

// A lot sold before the report's month counts in the months it was held: with the Bond Lot (1,000.00 from January to
// March, 0.00 from April) each month's row reads the same whether the report runs for March, May or December.
// Other assets: Stock Lot 3,000.00 + Car 12,000.00 = 15,000.00 a month, + 1,000.00 in January to March.
// At May: the total is the fixture's 114,647.75 + 3 x 1,000.00 = 117,647.75, the average 117,647.75 / 5 =
// 23,529.55 and the qualifying distribution 5 % of it, 1,176.4775.
TEST(StatementLayout, AverageFairMarketValueKeepsTheMonthsOfASoldLot) {
    StatementBook book(platform::Backend::Access, Books::SoldLot);
    STMT_REQUIRE_BOOK(book);
    struct Case {
        const char* month;
        double otherAssets;
    };
    const Case months[] = {{"January", 16000}, {"March", 16000}, {"April", 15000}, {"May", 15000}};
    for (int period : {3, 5, 12}) {
        SetRunGlobals(1, 2005, period, kJanuary, 61);
        ASSERT_EQ(RunStatement(61, 46), 0);
        const auto& c = Memory().c;
        const long month = c.colCash - 1;
        for (const Case& m : months) {
            if (FindRow(month, QString::fromLatin1(m.month)) <= 0) continue;  // after the report's month
            EXPECT_DOUBLE_EQ(ValueOf(month, QString::fromLatin1(m.month), c.colOtherAssets), m.otherAssets)
                << m.month << " run for period " << period;
        }
        if (period == 5) {
            EXPECT_DOUBLE_EQ(ValueOf(month, QStringLiteral("Total"), c.colBalance), 117647.75);
            EXPECT_DOUBLE_EQ(ValueOf(month, QStringLiteral("Average"), c.colBalance), 23529.55);
            EXPECT_NEAR(ValueOf(month, QStringLiteral("Qualifying Distribution (5%)"), c.colBalance), 1176.4775, 1e-9);
        }
    }
}

}  // namespace
