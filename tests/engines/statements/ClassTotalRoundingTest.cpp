// A balance sheet's class total adds every column unrounded, so that lines whose balance and basis agree never leave a
// difference of pure rounding in the class total; the category and group subtotals are likewise the rounded sums of
// their lines' unrounded amounts, never the sums of the printed lines. Run the way the selection dialog runs them, on
// the family of two of FamilyBooks.h with the cents off and every subtotal on, on SQLite and MariaDB.
//
// The books are FamilyBooks.h's, at June 2005, with cents that the rounding of the lines loses (worked by hand; none
// of these accounts has a cost-basis format, so its cost and tax basis are its balance):
//   Alder Books (100 %): Checking 13,244.20 (prints 13,244), Stock Lot 4,000.40 (prints 4,000).
//     Printed lines add to 17,244; the true sum 17,244.60 rounds to 17,245. TOTAL ASSETS 17,245 in the balance and
//     in the basis column, difference 0 (the basis once added the printed 17,244, leaving a difference of 1).
//     Net worth 17,244.60 - 1,200.00 = 16,044.60: Total Net Worth 16,045 in both columns; the account-1 line
//     (Unrealized Gains, balance 0) stays away, where the basis it balanced held the 0.60 of rounding (a line
//     0 / -1 / 1).
//   Birch Shop (50 %): Checking 4,201.80 -> 2,100.90 (prints 2,101), Receivable 1,501.00 -> 750.50 (751), Bond
//     1,001.20 -> 500.60 (501), Stock Lot 2,000.00 -> 1,000.00. Printed lines add to 4,353; the true sum 4,352.00
//     is 4,352 in both columns, difference 0. Visa -600.00 -> 300.00. Net worth 4,052.00 -> 4,052.
//   Subtotals round their true sums once: Alder's Total Cash 13,244, Total Investments 4,000; Birch's Total Cash
//     2,100.90 + 750.50 = 2,851.40 -> 2,851 (its printed lines 2,101 + 751 add to 2,852, which the subtotal once
//     showed), Total Investments 500.60 + 1,000.00 = 1,500.60 -> 1,501.
#include <gtest/gtest.h>

#include "StatementBooks.h"
#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/FiscalCalendar.h"
#include "db/SqlExecutor.h"
#include "platform/ReportGrid.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"
#include "report/ReportRun.h"
#include "engines/statements/StatementState.h"
#include "engines/statements/Statements.h"

using namespace stmttest;
using statements::Memory;

namespace {

const QString kFamily = QStringLiteral("Alder Family");
const QString kAlder = QStringLiteral("Alder Books");

void Exec(const QString& sql) {
    platform::RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL(sql, rs, error, true);
    ASSERT_EQ(error, 0) << sql.toStdString();
}

// Every Balances column of the account's 2005 row at one amount (a balance-sheet account that did not move).
void SetLevel(int entity, long account, double dollars) {
    QStringList set;
    for (int m = 0; m <= 12; ++m) set << QStringLiteral("Balance%1 = %2").arg(m).arg(dollars, 0, 'f', 2);
    Exec(QStringLiteral("UPDATE Balances SET %1 WHERE Entity_No = %2 AND Account_No = %3 AND Yr = 2005")
             .arg(set.join(QStringLiteral(", ")))
             .arg(entity)
             .arg(account));
}

void PrepareBooks() {
    SetLevel(1, 4, 4000.40);  // Alder's Stock Lot
    SetLevel(2, 3, 1501.00);  // Birch's Receivable
    SetLevel(2, 5, 1001.20);  // Birch's Bond
    // Balance-sheet options of both members: group names (8), group totals (2) and category names (32), cents off;
    // category subtotals (cell 51: 2) with the accounts and commas on.
    Exec(QStringLiteral("UPDATE Entity SET Rpt_Opt_ISBS = 42, Rpt_Opt_ISBS2 = 2"));
}

bool RunSheet(bool family, int report) {
    InitCommonArea();
    app::SetPeriodNames(GLOBAL.sMonthNames);
    report::RegisterBuiltInEngines();
    report::run::SetLastLoadedEntity(0);
    GLOBAL.ICommon[107] = 6;
    GLOBAL.ICommon[108] = 2005;
    GLOBAL.ICommon[109] = 2005;
    report::run::RunChoice c;
    c.group = 2;
    c.listPosition = 1;
    c.reportNo = report;
    c.familyChosen = family;
    c.entityChosen = !family;
    c.chosenName = family ? kFamily : kAlder;
    return report::run::RunSelectedReport(report::run::kModeScreen, c, {});
}

// The rows of one member's block: from its first row to the row before the next member's (a family run writes the
// members one after the other; an entity run is one block).
struct Block {
    long first = 1, last = 0;
};

std::vector<Block> MemberBlocks() {
    const auto& c = Memory().c;
    std::vector<Block> blocks;
    const long rows = report::GetUsedRowCount();
    for (long r = 1; r <= rows; ++r) {
        const QString label = report::GetCellText(r, c.colAccount).trimmed();
        if (label == QStringLiteral("ASSETS") || report::GetCellText(r, c.colClass).trimmed() == QStringLiteral("ASSETS")) {
            if (!blocks.empty()) blocks.back().last = r - 1;
            blocks.push_back({r, rows});
        }
    }
    return blocks;
}

// The row of the block whose label (any text cell left of the balance) is the caption, or the caption followed by
// the member's share ("Total Net Worth (50%)"); 0 when none.
long RowOf(const Block& b, const QString& caption) {
    const auto& c = Memory().c;
    for (long r = b.first; r <= b.last; ++r)
        for (long col = 1; col < c.colBalance; ++col) {
            const QString text = report::GetCellText(r, col).trimmed();
            if (text == caption || text.startsWith(caption + QStringLiteral(" ("))) return r;
        }
    return 0;
}

struct Expected {
    const char* caption;
    double balance, basis, difference;
};

class ClassTotalRounding : public testing::TestWithParam<platform::Backend> {};

INSTANTIATE_TEST_SUITE_P(Backends, ClassTotalRounding,
                         testing::Values(platform::Backend::Access, platform::Backend::MySql),
                         [](const testing::TestParamInfo<platform::Backend>& info) {
                             return info.param == platform::Backend::MySql ? "MariaDb" : "Sqlite";
                         });

// The cost basis sheet (16) and the deferred tax report (41, the basis column its tax basis), for the entity and for
// the family: each class, group and category total shows the rounded true sum in both columns and no difference;
// the net-worth section repeats the true sums and no line of rounding appears in it.
TEST_P(ClassTotalRounding, ClassTotalsAddEveryColumnUnroundedAndShowNoRoundingDifference) {
    StatementBook book(GetParam(), Books::Family);
    STMT_REQUIRE_BOOK(book);
    PrepareBooks();
    const std::vector<Expected> alder = {
        {"Checking", 13244, 13244, -1},  // -1: a "--" (no cost-basis format)
        {"Stock Lot", 4000, 4000, -1},
        {"Total Bank:", 13244, 13244, 0},
        {"Total Cash", 13244, 13244, 0},
        {"Total Stocks", 4000, 4000, 0},
        {"Total Investments", 4000, 4000, 0},
        {"TOTAL ASSETS", 17245, 17245, 0},
        {"TOTAL LIABILITIES", 1200, 1200, 0},
        {"Total Net Worth", 16045, 16045, 0},
        {"Total LIABILITIES and Net Worth", 17245, 17245, 0},
    };
    const std::vector<Expected> birch = {
        {"Checking", 2101, 2101, -1},
        {"Receivable", 751, 751, -1},
        {"Bond", 501, 501, -1},
        {"Total Bank:", 2101, 2101, 0},
        {"Total Receivables", 751, 751, 0},
        {"Total Cash", 2851, 2851, 0},  // 2,851.40 (the printed lines add to 2,852)
        {"Total Bonds", 501, 501, 0},
        {"Total Stocks", 1000, 1000, 0},
        {"Total Investments", 1501, 1501, 0},
        {"TOTAL ASSETS", 4352, 4352, 0},
        {"TOTAL LIABILITIES", 300, 300, 0},
        {"Total Net Worth", 4052, 4052, 0},
        {"Total LIABILITIES and Net Worth", 4352, 4352, 0},
    };
    for (int report : {16, 41}) {
        for (bool family : {false, true}) {
            SCOPED_TRACE(testing::Message() << "report " << report << (family ? " family" : " entity"));
            ASSERT_TRUE(RunSheet(family, report));
            const auto& c = Memory().c;
            const long basisCol = report == 41 ? c.colTaxBasis : c.colBasisOrBudget;
            ASSERT_GT(basisCol, 0);
            ASSERT_GT(c.colDifference, 0);
            const std::vector<Block> blocks = MemberBlocks();
            ASSERT_EQ(blocks.size(), family ? 2u : 1u) << DumpGrid().toStdString();
            for (size_t m = 0; m < blocks.size(); ++m) {
                const Block& b = blocks[m];
                for (const Expected& e : m == 0 ? alder : birch) {
                    SCOPED_TRACE(testing::Message() << "member " << m << ": " << e.caption);
                    const long row = RowOf(b, QString::fromLatin1(e.caption));
                    ASSERT_GT(row, 0) << DumpGrid().toStdString();
                    EXPECT_DOUBLE_EQ(report::GetCellValue(row, c.colBalance), e.balance);
                    EXPECT_DOUBLE_EQ(report::GetCellValue(row, basisCol), e.basis);
                    const QString difference = e.difference < 0 ? QStringLiteral("--") : QStringLiteral("0");
                    EXPECT_EQ(report::GetCellText(row, c.colDifference).trimmed(), difference);
                    // The class totals of the deferred tax report carry a deferred tax: none here.
                    const QString caption = QString::fromLatin1(e.caption);
                    if (report == 41 && (caption == QStringLiteral("TOTAL ASSETS") ||
                                         caption == QStringLiteral("TOTAL LIABILITIES"))) {
                        EXPECT_EQ(report::GetCellText(row, c.colDeferredTax).trimmed(), QStringLiteral("0"));
                    }
                }
                EXPECT_EQ(RowOf(b, QStringLiteral("Unrealized Gains")), 0) << DumpGrid().toStdString();
            }
        }
    }
}

}  // namespace
