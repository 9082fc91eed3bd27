// The category lines of the reports whose category names stand in the name column (16 "Gain and Loss Security
// Report", 17 "Securities Portfolio Analysis"; 8, 9, 11 and 15 share their layouts), once the grid's totals took
// the place of the report's own lines as every investment report shows them: with the account lines on, each
// category's name above its lines and its "Total <category>" under them. Figures of InvestmentBooks.h (Alder Books,
// June 2005, unrealized and sold this year), by hand: Broker Cash 2,500 / 2,500 / 0; Stocks bases 3,251 (the ACME
// lots' symbol line) + 1,000 + 100 + 80 = 4,431, values 4,500 + 1,234 + 200 + 120 = 6,054, gains 1,250 + 234 + 100
// + 40 = 1,624; Bonds 2,450 / 2,450 / 0; Grand Total 9,381 / 11,004 / 1,624.
#include <gtest/gtest.h>

#include "InvestmentBooks.h"
#include "app/CommonArea.h"
#include "engines/investments/AfterShow.h"
#include "engines/investments/InvestmentRun.h"
#include "platform/GridToolkit.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"
#include "report/ReportTotals.h"

using namespace invtest;
using investments::Memory;

namespace {

class CategoryLines : public testing::TestWithParam<platform::Backend> {};

INSTANTIATE_TEST_SUITE_P(Backends, CategoryLines, testing::Values(platform::Backend::Access, platform::Backend::MySql),
                         [](const testing::TestParamInfo<platform::Backend>& info) {
                             return info.param == platform::Backend::MySql ? "MariaDb" : "Sqlite";
                         });

// The report as the run shows it: the grid's totals in place of the report's own lines, then the step after the show.
void ShowWithTotals(int jtitle) {
    report::Grid().setRows(int(report::GetUsedRowCount() + 1));
    GLOBAL.Rpt.ShowTotals = true;
    report::ApplyShowTotals();
    report::SyncUsedRowCount();
    GLOBAL.Rpt.ShowTotals = false;
    GLOBAL.JTITLE = jtitle;
    investments::CategoryLinesAfterShow();
}

}  // namespace

TEST_P(CategoryLines, NamesAndTotalsStandInTheNameColumnUnderTheGridsTotals) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    struct Case {
        const char* name;
        int report;
        OptionNames options;
        bool names;   // "Stocks" above the stocks' lines
        bool totals;  // "Total Stocks" under them
    };
    const OptionNames selection{"Unrealized", "SoldThisYear"};
    const Case cases[] = {
        {"16, the default options", 16, With(selection, {"CategoryNames", "CategorySubtotals", "SymbolSubtotals"}), true,
         true},
        {"17, the default options", 17, With(selection, {"CategoryNames", "CategorySubtotals", "SymbolSubtotals"}), true,
         true},
        {"17, accounts of one symbol together", 17,
         With(selection, {"CategoryNames", "CategorySubtotals", "AccountsSameSymbol"}), true, true},
        {"16, subtotals without names", 16, With(selection, {"CategorySubtotals", "SymbolSubtotals"}), false, true},
        {"17, names without subtotals", 17, With(selection, {"CategoryNames", "SymbolSubtotals"}), true, false},
    };
    // The totals made again from the report window: Show Totals off and on, and a sort (Data | Sort Report) while
    // they are shown. Either takes the category lines away with the totals; they are written again.
    const struct {
        const char* name;
        std::function<void()> step;
    } afterwards[] = {
        {"as the run shows it", [] {}},
        {"Show Totals off and on",
         [] {
             GLOBAL.Rpt.ShowTotals = false;
             report::ApplyShowTotals();
             GLOBAL.Rpt.ShowTotals = true;
             report::RemoveBlankRows(1, report::Grid().rows());
             report::ApplyShowTotals();
             report::SyncUsedRowCount();
         }},
        {"sorted with the totals shown",
         [] {
             GLOBAL.Rpt.ShowTotals = true;
             report::ClearTotalRows();
             report::SortReportByColumns();
             report::RemoveBlankRows(1, report::Grid().rows());
             report::ApplyShowTotals();
             report::SyncUsedRowCount();
         }},
    };
    for (const Case& c : cases) {
        for (const auto& after : afterwards) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(after.name);
            SetRunGlobals(1, c.options);
            ASSERT_EQ(RunInvestment(c.report), 0);
            ShowWithTotals(c.report);
            after.step();
            const auto& m = Memory().c;
            const auto& g = report::Grid();
            SCOPED_TRACE(DumpGrid().toStdString());
            ASSERT_GT(m.catKey, 0);
            const struct {
                const char* category;
                double basis, value, gain;
            } categories[] = {{"Broker Cash", 2500, 2500, 0}, {"Stocks", 4431, 6054, 1624}, {"Bonds", 2450, 2450, 0}};
            long previous = 0;
            for (const auto& k : categories) {
                SCOPED_TRACE(k.category);
                const QString name = QString::fromLatin1(k.category);
                // The category's first line (its key in the hidden column) and its name line, if any.
                long first = 0, caption = 0;
                for (long r = 1; r < g.rows(); ++r) {
                    if (first == 0 && report::GetCellText(r, m.catKey) == name) first = r;
                    if (caption == 0 && report::IsGroupCaptionRow(r) && report::GetCellText(r, m.security) == name)
                        caption = r;
                }
                ASSERT_GT(first, previous);
                if (c.names) {
                    EXPECT_EQ(caption, first - 1);
                    EXPECT_EQ(report::GetCellText(caption, m.value), QString());
                } else {
                    EXPECT_EQ(caption, 0);
                }
                const long total = FindRow(m.security, QStringLiteral("Total ") + name);
                if (!c.totals) {
                    EXPECT_EQ(total, 0);
                    previous = first;
                    continue;
                }
                ASSERT_GT(total, first);
                EXPECT_TRUE(g.isSubtotal(int(total)));
                EXPECT_DOUBLE_EQ(invtest::ShownValue(total, m.basis), k.basis);
                EXPECT_DOUBLE_EQ(invtest::ShownValue(total, m.value), k.value);
                EXPECT_DOUBLE_EQ(invtest::ShownValue(total, m.gain), k.gain);
                // One blank line after the total, not two: before the next category and before the Grand Total
                // alike, as the run first shows it, however often the totals are made again.
                EXPECT_TRUE(report::IsRowBlankExcept(total + 1, 0));
                EXPECT_FALSE(report::IsRowBlankExcept(total + 2, 0));
                previous = total;
            }
            // The category's own column stays hidden: no shown column but the name column holds a category's total.
            for (int col = 1; col < g.cols(); ++col)
                if (!g.column(col).hidden && col != int(m.security)) {
                    EXPECT_EQ(FindRow(col, QStringLiteral("Total Stocks")), 0) << col;
                }
            const long grand = FindRow(1, QStringLiteral("Grand Total")) > 0 ? FindRow(1, QStringLiteral("Grand Total"))
                                                                              : FindRow(m.security, QStringLiteral("Grand Total"));
            ASSERT_GT(grand, previous);
            if (c.totals) {
                EXPECT_EQ(grand, previous + 2);  // one blank line between the last total and the Grand Total
            }
            EXPECT_DOUBLE_EQ(invtest::ShownValue(grand, m.basis), 9381);
            EXPECT_DOUBLE_EQ(invtest::ShownValue(grand, m.value), 11004);
            EXPECT_DOUBLE_EQ(invtest::ShownValue(grand, m.gain), 1624);
        }
    }
}

// With Category Subtotals alone the report writes one line a category, named by it; the grid totals them in the
// Grand Total and writes no category totals of its own.
TEST_P(CategoryLines, CategorySubtotalsAloneKeepOneLineACategory) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    SetRunGlobals(1, OptionNames{"Unrealized", "SoldThisYear", "CategorySubtotals"});
    ASSERT_EQ(RunInvestment(17), 0);
    ShowWithTotals(17);
    const auto& m = Memory().c;
    SCOPED_TRACE(DumpGrid().toStdString());
    const long stocks = FindRow(m.security, QStringLiteral("Stocks"));
    ASSERT_GT(stocks, 0);
    EXPECT_DOUBLE_EQ(invtest::ShownValue(stocks, m.basis), 4431);
    EXPECT_DOUBLE_EQ(invtest::ShownValue(stocks, m.value), 6054);
    EXPECT_EQ(FindRow(m.security, QStringLiteral("Total Stocks")), 0);
    EXPECT_EQ(FindLastRow(m.security, QStringLiteral("Stocks")), stocks);
}

