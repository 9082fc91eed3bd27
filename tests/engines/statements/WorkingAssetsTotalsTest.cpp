// "% of Working Assets" on the total lines of the Balance Sheet Analysis (report 13), with the account lines on and
// off: a total of working assets or of liabilities or equity shows its share of the working assets as those accounts'
// lines do; a total of other assets does not; the closing total of liabilities and net worth goes without.
//
// The fixture of StatementBooks.h as of June 2005 (m = 6): working assets (codes below 600) 11,859.10: Checking
// 6,859.10 and Brokerage Cash 2,000.00 (Cash 8,859.10, 74.7 %), Stock Lot 3,000.00 (Investments, 25.3 %); Property
// (Car, code 740) is no working asset. Total assets 23,859.10 (201.2 %); Current liabilities 800.00 (6.7 %), Long Term
// 5,000.00 (42.2 %), total liabilities 5,800.00 (48.9 %); net worth 18,059.10 (152.3 %).
#include <gtest/gtest.h>

#include "StatementBooks.h"
#include "app/CommonArea.h"
#include "engines/statements/StatementState.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"

using namespace stmttest;
using statements::Memory;

namespace {

const QString kCalendar2005 = QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec2005");

// The row whose text in any column (trimmed) is the caption; 0 when none.
long RowNamed(const QString& caption) {
    for (long r = 1; r <= report::GetUsedRowCount(); ++r)
        for (long c = 1; c < report::Grid().cols(); ++c)
            if (report::GetCellText(r, c).trimmed() == caption) return r;
    return 0;
}

TEST(WorkingAssetsTotals, TotalLinesShowTheirShareOfWorkingAssets) {
    StatementBook book(platform::Backend::Access);
    STMT_REQUIRE_BOOK(book);
    // Without account lines a group's total is its one line and reads the group's name.
    const struct {
        const char* caption;
        const char* withoutAccounts;
        const char* pct;  // "" none
    } lines[] = {{"Total Cash", "Cash", "74.7%"},
                 {"Total Investments", "Investments", "25.3%"},
                 {"Total Property", "Property", ""},
                 {"TOTAL ASSETS", "TOTAL ASSETS", "201.2%"},
                 {"Total Current", "Current", "6.7%"},
                 {"Total Long Term", "Long Term", "42.2%"},
                 {"TOTAL LIABILITIES", "TOTAL LIABILITIES", "48.9%"},
                 {"Total Net Worth", "Total Net Worth", "152.3%"},
                 {"Total LIABILITIES and Net Worth", "Total LIABILITIES and Net Worth", ""}};
    for (const bool accounts : {true, false}) {
        SCOPED_TRACE(accounts ? "account lines on" : "account lines off");
        SetRunGlobals(1, 2005, 6, kCalendar2005, 61);
        GLOBAL.ICommon[27] = 2 | 8;            // group names and group totals
        GLOBAL.ICommon[51] = accounts ? 0 : 8;  // account lines off: their bit set
        GLOBAL.ICommon[71] = 0;
        GLOBAL.ICommon[110] = 1;
        ASSERT_EQ(RunStatement(61, 13), 0);
        EXPECT_TRUE(book.boxes().isEmpty()) << book.boxes().join('\n').toStdString();
        const long pct = Memory().c.colPctWorkingAssets;
        ASSERT_GT(pct, 0);
        const QString grid = DumpGrid();
        for (const auto& line : lines) {
            const long row = RowNamed(QString::fromLatin1(accounts ? line.caption : line.withoutAccounts));
            ASSERT_GT(row, 0) << line.caption << "\n" << grid.toStdString();
            EXPECT_EQ(report::GetCellText(row, pct).trimmed(), QString::fromLatin1(line.pct))
                << line.caption << "\n" << grid.toStdString();
        }
    }
}

}  // namespace
