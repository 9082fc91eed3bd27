// The net-equity lines of a balance sheet by sections, on the Balance Sheet-Actual vs Budget (report 18): each
// "Net Equity for:" line and the closing TOTAL NET EQUITY show the budget's share beside the balance's, the net
// equity's budget of the same section's budgeted assets (of all sections' for the total), as the balance's share is of
// the section's assets.
//
// The fixture of StatementBooks.h as of June 2005, the car (12,000.00) and the loan (5,000.00) in section 2, with the
// June budgets: Checking 7,000.00, Brokerage Cash 2,000.00, Stock Lot 3,000.00 (section 0's budgeted assets
// 12,000.00), Visa 1,000.00; Car 10,000.00 (section 2's budgeted assets), Loan 4,000.00.
//   Section 0: balance 11,859.10 - 800.00 = 11,059.10 of 11,859.10, 93.3 %; budget 12,000.00 - 1,000.00 = 11,000.00
//     of 12,000.00, 91.7 %.
//   Section 2: balance 12,000.00 - 5,000.00 = 7,000.00 of 12,000.00, 58.3 %; budget 10,000.00 - 4,000.00 = 6,000.00
//     of 10,000.00, 60.0 %.
//   TOTAL NET EQUITY: balance 18,059.10 of 23,859.10, 75.7 %; budget 17,000.00 of 22,000.00, 77.3 %.
#include <gtest/gtest.h>

#include "StatementBooks.h"
#include "app/AccountClasses.h"
#include "app/CommonArea.h"
#include "db/SqlExecutor.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"
#include "engines/statements/StatementState.h"
#include "engines/statements/Statements.h"

using namespace stmttest;
using statements::Memory;

namespace {

void Exec(const QString& sql) {
    platform::RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL(sql, rs, error, true);
    ASSERT_EQ(error, 0) << sql.toStdString();
}

TEST(NetEquityPercent, EachSectionsNetEquityShowsItsBudgetsShare) {
    StatementBook book(platform::Backend::Access);
    STMT_REQUIRE_BOOK(book);
    Exec(QStringLiteral("UPDATE COAIdx SET Pass = 2 WHERE Entity_No = 1 AND Index_No IN (8, 13)"));  // Car, Loan
    const struct {
        int account;
        double budget;  // stored sign: a liability's is negative
    } budgets[] = {{2, 7000}, {3, 2000}, {4, 3000}, {5, 10000}, {6, -1000}, {7, -4000}};
    for (const auto& b : budgets)
        Exec(QStringLiteral("UPDATE Balances SET Budget6 = %1 WHERE Entity_No = 1 AND Account_No = %2 AND Yr = 2005")
                 .arg(b.budget)
                 .arg(b.account));
    SetRunGlobals(1, 2005, 6, QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec2005"), 61);
    GLOBAL.ICommon[27] = 2 | 8;  // group names and group totals
    GLOBAL.ICommon[51] = 0;
    GLOBAL.ICommon[71] = 512;  // sections from the chart
    GLOBAL.ICommon[110] = 1;
    ASSERT_EQ(RunStatement(61, 18), 0);
    EXPECT_TRUE(book.boxes().isEmpty()) << book.boxes().join('\n').toStdString();
    const auto& c = Memory().c;
    ASSERT_GT(c.colPctTotalAssets, 0);
    ASSERT_GT(c.colPctBudget, 0);
    const QString grid = DumpGrid();
    const struct {
        QString caption;
        const char* balance;
        double budget;  // the cell holds the share as a number: 91.7 % is 0.917
    } lines[] = {{QStringLiteral("Net Equity for:  (default)"), "93.3%", 0.917},
                 {statements::JoinCaption(QStringLiteral("Net Equity for: "), app::SectionCaption(2), {}), "58.3%", 0.6},
                 {QStringLiteral("TOTAL NET EQUITY"), "75.7%", 0.773}};
    for (const auto& line : lines) {
        SCOPED_TRACE(line.caption.toStdString());
        const long row = FindRow(c.colAccount, line.caption);
        ASSERT_GT(row, 0) << grid.toStdString();
        EXPECT_EQ(report::GetCellText(row, c.colPctTotalAssets).trimmed(), QString::fromLatin1(line.balance))
            << grid.toStdString();
        EXPECT_FALSE(report::GetCellText(row, c.colPctBudget).trimmed().isEmpty()) << grid.toStdString();
        EXPECT_NEAR(report::GetCellValue(row, c.colPctBudget), line.budget, 1e-9) << grid.toStdString();
    }
}

}  // namespace
