// A variance, on an account line as on a total, is the difference of the unrounded actual and comparison, rounded
// once: never the difference of the two amounts as they print, which, each rounded its own way, can stand a dollar
// away from it. The same quantity then reads the same in the month and year-to-date analyses and in the 12-month data
// output.
//
// The fixture of StatementBooks.h at June 2005, cents off, with Food's budget 250.60 a month (stored year to date):
//   Food, June: actual 200.40 (prints 200), budget 250.60 (prints 251); an expense's variance is budget less actual:
//     50.20, shown 50 (from the printed amounts it was 51).
//   Food, year to date: 1,202.40 (1,202) against 1,503.60 (1,504): 301.20, shown 301 (was 302).
//   TOTAL EXPENSES, June: Rent 500.00 + Food 200.40 = 700.40 (700) against 450.00 + 250.60 = 700.60 (701): 0.20,
//     shown 0 (was 1); year to date 4,202.40 (4,202) against 2,700.00 + 1,503.60 = 4,203.60 (4,204): 1.20, shown 1
//     (was 2).
#include <gtest/gtest.h>

#include "StatementBooks.h"
#include "app/CommonArea.h"
#include "db/SqlExecutor.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"
#include "engines/statements/StatementState.h"

using namespace stmttest;
using statements::Memory;

namespace {

const QString kJanuary = QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec2005");

TEST(VarianceRounding, AVarianceIsTheRoundedDifferenceOfTheUnroundedAmounts) {
    StatementBook book(platform::Backend::Access);
    STMT_REQUIRE_BOOK(book);
    QStringList set;
    for (int m = 1; m <= 12; ++m) set << QStringLiteral("Budget%1 = %2").arg(m).arg(250.60 * m, 0, 'f', 2);
    platform::RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL(QStringLiteral("UPDATE Balances SET %1 WHERE Entity_No = 1 AND Account_No = 21 AND Yr = 2005")
                       .arg(set.join(QStringLiteral(", "))),
                   rs, error, true);
    ASSERT_EQ(error, 0);
    // Reports 6 (the month) and 20 (the month's variance column) read June; report 15 the year to date.
    const struct {
        int report;
        double food, expenses;
    } cases[] = {{6, 50, 0}, {15, 301, 1}, {20, 50, 0}};
    for (const auto& e : cases) {
        SCOPED_TRACE(e.report);
        SetRunGlobals(1, 2005, 6, kJanuary, 60);
        ASSERT_EQ(RunStatement(60, e.report), 0);
        EXPECT_TRUE(book.boxes().isEmpty()) << book.boxes().join('\n').toStdString();
        const auto& c = Memory().c;
        const QString grid = DumpGrid();
        // The data output has four columns a month: actual, budget, variance, variance %.
        const long column = e.report == 20 ? c.colFirstMonth + 4 * 6 - 4 + 2 : c.colVariance;
        ASSERT_GT(column, 0);
        EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("Food"), column), e.food) << grid.toStdString();
        EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("TOTAL EXPENSES"), column), e.expenses)
            << grid.toStdString();
    }
}

}  // namespace
