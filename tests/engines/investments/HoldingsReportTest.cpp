// The holdings reports on the books of InvestmentBooks.h, whose figures are worked out there by hand.
#include <gtest/gtest.h>

#include "InvestmentBooks.h"
#include "app/CommonArea.h"
#include "app/DateTexts.h"
#include "app/Progress.h"
#include "db/SqlExecutor.h"
#include "engines/investments/AfterShow.h"
#include "engines/investments/InvestmentRun.h"
#include "engines/investments/Investments.h"
#include "platform/ProgressWindow.h"
#include "platform/ReportGrid.h"
#include "platform/ScriptedUiService.h"
#include "report/ReportGridInterface.h"
#include "report/ReportTotals.h"

using namespace invtest;
using investments::Memory;

namespace {

class HoldingsReport : public testing::TestWithParam<platform::Backend> {};

INSTANTIATE_TEST_SUITE_P(Backends, HoldingsReport, testing::Values(platform::Backend::Access, platform::Backend::MySql),
                         [](const testing::TestParamInfo<platform::Backend>& info) {
                             return info.param == platform::Backend::MySql ? "MariaDb" : "Sqlite";
                         });

double Value(long row, long col) { return ShownValue(row, col); }

// A UI service whose progress windows keep every item text they were given.
class ProgressLog : public platform::RecordedProgressWindow {
public:
    explicit ProgressLog(QStringList& items) : items_(items) {}
    void setLine(int index, const QString& text) override {
        RecordedProgressWindow::setLine(index, text);
        if (index == 2) items_ << text;
    }

private:
    QStringList& items_;
};
class ProgressLogUi : public platform::ScriptedUiService {
public:
    std::unique_ptr<platform::ProgressWindow> createProgressWindow() override { return std::make_unique<ProgressLog>(items); }
    QStringList items;
};

// Report 4 with every account line, symbol subtotals and category subtotals (kUnrealizedAndSold: unrealized and sold this
// year): the lots of one symbol subtotalled under their common name, the bond in thousands, the sold lot at its
// proceeds, and subtotals and the total that are the rounded sums of the lines' unrounded amounts, shown in whole
// dollars (Stocks' bases 2,000 + 1,250.50 + 1,000 + 100 + 80 = 4,430.50, shown 4,431).
TEST_P(HoldingsReport, PositionsAddTheShownAmounts) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    SetRunGlobals(1, kUnrealizedAndSold);
    ASSERT_EQ(RunInvestment(4), 0);
    EXPECT_TRUE(book.boxes().isEmpty());
    const auto& c = Memory().c;
    SCOPED_TRACE(DumpGrid().toStdString());
    ASSERT_EQ(c.entity, 0);
    ASSERT_EQ(c.security, 4);
    EXPECT_EQ(report::GetCellText(0, c.quantity), QStringLiteral("Quantity"));
    EXPECT_EQ(report::GetCellText(0, c.basis), QStringLiteral("Cost Basis"));

    const long lot1 = FindRow(c.security, QStringLiteral("Acme Corp Lot 1"));
    const long lot2 = FindRow(c.security, QStringLiteral("Acme Corp Lot 2"));
    const long acme = FindRow(c.security, QStringLiteral("Acme Corp Lot"));
    ASSERT_GT(lot1, 0);
    ASSERT_EQ(lot2, lot1 + 1);
    ASSERT_EQ(acme, lot2 + 1);
    EXPECT_EQ(Cell(lot1, c.symAcct), QStringLiteral("ACME, ACME CORP"));
    EXPECT_DOUBLE_EQ(Value(lot1, c.value), 3000);  // 100 x 30.00, not the balance of 2,900.00
    EXPECT_DOUBLE_EQ(Value(lot2, c.basis), 1251);  // 1,250.50 shown in whole dollars
    EXPECT_DOUBLE_EQ(Value(lot2, c.gain), 250);    // 249.50
    EXPECT_EQ(Cell(acme, c.quantity), QStringLiteral("150"));
    EXPECT_DOUBLE_EQ(Value(acme, c.basis), 3251);  // 2,000 + 1,250.50 = 3,250.50
    EXPECT_DOUBLE_EQ(Value(acme, c.value), 4500);
    EXPECT_TRUE(report::IsSubtotalRow(acme));

    const long bond = FindRow(c.security, QStringLiteral("City Bond"));
    ASSERT_GT(bond, 0);
    EXPECT_EQ(Cell(bond, c.quantity), QStringLiteral("2,500"));
    EXPECT_EQ(Cell(bond, c.unit), QStringLiteral("98.00"));
    EXPECT_DOUBLE_EQ(Value(bond, c.value), 2450);  // 2.5 x 98 x 10: by price, not the balance of 2,400.00

    EXPECT_DOUBLE_EQ(Value(FindRow(c.security, QStringLiteral("Sold Co")), c.value), 1234);  // proceeds 1,234.49
    EXPECT_DOUBLE_EQ(Value(FindRow(c.security, QStringLiteral("Later Co")), c.value), 200);  // sold the day after
    EXPECT_DOUBLE_EQ(Value(FindRow(c.security, QStringLiteral("Old Price Co")), c.value), 120);
    const long cash = FindRow(c.security, QStringLiteral("Broker Cash"));
    EXPECT_EQ(Cell(cash, c.unit), QStringLiteral("1.00"));

    const long stocks = FindRow(c.security, QStringLiteral("Total Stocks"));
    ASSERT_GT(stocks, 0);
    EXPECT_EQ(Cell(stocks, c.category), QStringLiteral("Stocks"));
    EXPECT_DOUBLE_EQ(Value(stocks, c.basis), 4431);
    EXPECT_DOUBLE_EQ(Value(stocks, c.value), 6054);
    const long total = FindRow(c.category, QStringLiteral("TOTAL ALL SECURITIES"));
    ASSERT_GT(total, 0);
    EXPECT_DOUBLE_EQ(Value(total, c.basis), 9381);
    EXPECT_DOUBLE_EQ(Value(total, c.value), 11004);
    EXPECT_TRUE(report::IsTotalRow(total));
    // The checking account and the liabilities are no securities.
    EXPECT_EQ(FindRow(c.security, QStringLiteral("Checking")), 0);
    EXPECT_EQ(FindRow(c.security, QStringLiteral("Visa")), 0);
}

// Symbol subtotals without "AccountsSameSymbol": the ACME lots show only through their symbol line, which carries
// the run's earliest purchase (Lot 1, 15 Jan 2003) and no sale, in the holdings report and in the activity report
// alike; a symbol of one account (Later Co) writes no symbol line. Lots whose names share less than the symbol are
// named "Subtotal for ACME".
TEST_P(HoldingsReport, SymbolLineOfLotsNotShown) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    OptionNames options = kUnrealizedAndSold;
    std::erase(options, std::string_view("AccountsSameSymbol"));
    const auto& c = Memory().c;
    for (int report : {4, 19}) {
        SCOPED_TRACE(report);
        SetRunGlobals(1, options);
        ASSERT_EQ(RunInvestment(report), 0);
        SCOPED_TRACE(DumpGrid().toStdString());
        EXPECT_EQ(FindRow(c.security, QStringLiteral("Acme Corp Lot 1")), 0);
        EXPECT_EQ(FindRow(c.security, QStringLiteral("Acme Corp Lot 2")), 0);
        const long acme = FindRow(c.security, QStringLiteral("Acme Corp Lot"));
        ASSERT_GT(acme, 0);
        EXPECT_EQ(Cell(acme, c.dateAcquired), QStringLiteral("Jan 15 03"));
        EXPECT_EQ(Cell(acme, c.dateSold).trimmed(), QString());
        EXPECT_EQ(Cell(acme, c.no), QString());
        EXPECT_GT(FindRow(c.security, QStringLiteral("Later Co")), 0);
        EXPECT_EQ(FindRow(c.security, QStringLiteral("Subtotal for LTR")), 0);
    }
    platform::RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL(QStringLiteral("UPDATE Accounts SET Account_Name = 'Second ACME lot' WHERE Account_No = 5"), rs, error,
                   true);
    ASSERT_EQ(error, 0);
    SetRunGlobals(1, kUnrealizedAndSold);
    ASSERT_EQ(RunInvestment(4), 0);
    SCOPED_TRACE(DumpGrid().toStdString());
    const long second = FindRow(c.security, QStringLiteral("Second ACME lot"));
    ASSERT_GT(second, 0);
    EXPECT_EQ(Cell(second + 1, c.security), QStringLiteral("Subtotal for ACME"));
    EXPECT_EQ(Cell(second + 1, c.quantity), QStringLiteral("150"));
    EXPECT_EQ(Cell(second + 1, c.dateAcquired).trimmed(), QString());  // the lots' own lines show their dates
}

// The valuation marks in the Gain and Loss report: sold on the valuation day "S" at its proceeds, sold the day
// after by price "P", a 1999 evaluation valued in 2005 by price "P", price x quantity equal to the balance no mark,
// broker cash never a mark. With only "Unrealized" the lot sold on the valuation day is left out.
TEST_P(HoldingsReport, MarksAndSaleStatus) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    SetRunGlobals(1, kUnrealizedAndSold);
    ASSERT_EQ(RunInvestment(16), 0);
    const auto& c = Memory().c;
    SCOPED_TRACE(DumpGrid().toStdString());
    struct Case {
        const char* name;
        const char* mark;
    } cases[] = {{"Acme Corp Lot 1", "P"}, {"Acme Corp Lot 2", " "}, {"Sold Co", "S"},    {"Later Co", "P"},
                 {"Old Price Co", "P"},    {"City Bond", "P"},       {"Broker Cash", " "}};
    for (const Case& k : cases) {
        const long row = FindLastRow(c.security, QString::fromLatin1(k.name));  // below a caption of that name
        ASSERT_GT(row, 0) << k.name;
        EXPECT_EQ(Cell(row, c.mark), QString::fromLatin1(k.mark)) << k.name;
    }
    EXPECT_EQ(report::GetCellText(0, c.mark), QStringLiteral(" "));

    SetRunGlobals(1, kUnrealized);
    ASSERT_EQ(RunInvestment(16), 0);
    EXPECT_EQ(FindRow(c.security, QStringLiteral("Sold Co")), 0);
    EXPECT_GT(FindRow(c.security, QStringLiteral("Later Co")), 0);
    const long total = FindRow(c.security, QStringLiteral("TOTAL ALL SECURITIES"));
    ASSERT_GT(total, 0);
    EXPECT_DOUBLE_EQ(Value(total, c.value), 11004 - 1234);
    EXPECT_DOUBLE_EQ(Value(total, c.basis), 9381 - 1000);
}

// A family run: the 50 % member's quantities, bases and values count half (prices do not), under an Entity column
// that carries the member on every line.
TEST_P(HoldingsReport, FamilyMemberWeightedByOwnership) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    SetRunGlobals(1, kUnrealizedAndSold, true);
    ASSERT_EQ(RunInvestment(4), 0);
    SetRunGlobals(2, kUnrealizedAndSold, true);
    ASSERT_EQ(RunInvestment(4, QStringLiteral("50"), true), 0);
    const auto& c = Memory().c;
    SCOPED_TRACE(DumpGrid().toStdString());
    ASSERT_EQ(c.entity, 1);
    EXPECT_EQ(c.security, 5);
    const long first = FindRow(c.category, QStringLiteral("TOTAL ALL SECURITIES"));
    const long second = FindLastRow(c.category, QStringLiteral("TOTAL ALL SECURITIES"));
    ASSERT_GT(first, 0);
    ASSERT_GT(second, first);
    EXPECT_EQ(Cell(first, c.entity), QStringLiteral("Alder Books"));
    EXPECT_EQ(Cell(second, c.entity), QStringLiteral("Birch Shop"));
    EXPECT_DOUBLE_EQ(Value(first, c.value), 11004);
    EXPECT_DOUBLE_EQ(Value(second, c.value), 5502);
    EXPECT_DOUBLE_EQ(Value(second, c.basis), 4690);
    const long bond = FindLastRow(c.security, QStringLiteral("City Bond"));
    EXPECT_EQ(Cell(bond, c.quantity), QStringLiteral("1,250"));
    EXPECT_EQ(Cell(bond, c.price), QStringLiteral("98.00"));
    EXPECT_EQ(Cell(bond, c.entity), QStringLiteral("Birch Shop"));
}

// A family run whose second step fails in its middle, after Birch Shop's cash and stock lines are written and
// while its bond line is: answered Retry, the step starts again from the end of Alder Books' lines, so the finished
// grid is the grid of a run without the failure, cell for cell and row for row. By hand (InvestmentBooks.h): Alder
// Books' TOTAL ALL SECURITIES 11,004 / 9,381, Birch Shop's at 50 % 5,502 / 4,690, each member's bond line once.
TEST_P(HoldingsReport, RetriedFamilyStepWritesItsLinesOnce) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    enginetest::ExpectRetryRestartsTheStep(
        book, QStringLiteral("City Bond"),
        [] {
            SetRunGlobals(1, kUnrealizedAndSold, true);
            EXPECT_EQ(RunInvestment(4), 0);
        },
        [] {
            SetRunGlobals(2, kUnrealizedAndSold, true);
            EXPECT_EQ(RunInvestment(4, QStringLiteral("50"), true), 0);
        });
    const auto& c = Memory().c;
    SCOPED_TRACE(DumpGrid().toStdString());
    long bonds = 0, totals = 0;
    for (long row = 1; row <= report::GetUsedRowCount(); ++row) {
        bonds += Cell(row, c.security).trimmed() == QStringLiteral("City Bond");
        totals += Cell(row, c.category).trimmed() == QStringLiteral("TOTAL ALL SECURITIES");
    }
    EXPECT_EQ(bonds, 2);
    EXPECT_EQ(totals, 2);
    const long second = FindLastRow(c.category, QStringLiteral("TOTAL ALL SECURITIES"));
    EXPECT_EQ(Cell(second, c.entity), QStringLiteral("Birch Shop"));
    EXPECT_DOUBLE_EQ(Value(second, c.value), 5502);
    EXPECT_DOUBLE_EQ(Value(second, c.basis), 4690);
    EXPECT_DOUBLE_EQ(Value(FindRow(c.category, QStringLiteral("TOTAL ALL SECURITIES")), c.value), 11004);
}

// Report 6 shows the format-type columns that received an amount (stocks and sold stocks, the bond, the broker
// cash) and the Total; the other six stay hidden. Report 24 sorted by name has no Grp# or COA column role and hides
// columns 1 and 3; its hidden Group and Category columns keep the category width of the other layouts, so that
// they show at that width when shown.
TEST_P(HoldingsReport, FormatTypeAndCombinedLayouts) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    SetRunGlobals(1, kUnrealizedAndSold);
    ASSERT_EQ(RunInvestment(6), 0);
    const auto& g = report::Grid();
    const auto& m = Memory();
    ASSERT_EQ(m.typeColumns.size(), size_t(9));
    const bool shown[] = {true, false, false, false, false, false, true, false, true};
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(g.column(int(m.typeColumns[i])).hidden, !shown[i]) << report::GetCellText(0, m.typeColumns[i]).toStdString();
    EXPECT_EQ(report::GetCellText(0, m.c.value), QStringLiteral("Total"));
    EXPECT_FALSE(g.column(int(m.c.value)).hidden);
    const int categoryWidth = g.column(int(m.c.category)).width;
    EXPECT_GT(categoryWidth, 0);

    SetRunGlobals(1, With(kUnrealized, {"SortCombinedAlphabetical", "GroupNames"}));
    ASSERT_EQ(RunInvestment(24), 0);
    EXPECT_EQ(m.c.grpNo, 0);
    EXPECT_EQ(m.c.coa, 0);
    EXPECT_TRUE(g.column(1).hidden);
    EXPECT_TRUE(g.column(3).hidden);
    EXPECT_EQ(m.c.group, 2);
    EXPECT_EQ(m.c.category, 4);
    EXPECT_EQ(g.column(2).width, categoryWidth);
    EXPECT_EQ(g.column(4).width, categoryWidth);
}

// The portfolio layouts list what their report kind holds: report 8 the bond alone, 11 nothing of these books
// (no other investments), 9 everything of report 4.
TEST_P(HoldingsReport, ReportKindsChooseTheAccounts) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    SetRunGlobals(1, kUnrealizedAndSold);
    ASSERT_EQ(RunInvestment(8), 0);
    auto& c = Memory().c;
    EXPECT_EQ(report::GetCellText(0, 1), QStringLiteral("Face Value"));
    EXPECT_EQ(report::Grid().cols(), 18);  // 15 data columns and the lines' groups and categories, hidden
    EXPECT_TRUE(report::Grid().column(int(c.grpKey)).hidden);
    EXPECT_TRUE(report::Grid().column(int(c.catKey)).hidden);
    long total = FindRow(c.security, QStringLiteral("TOTAL ALL BONDS"));
    ASSERT_GT(total, 0) << DumpGrid().toStdString();
    EXPECT_DOUBLE_EQ(Value(total, c.value), 2450);
    EXPECT_EQ(FindRow(c.security, QStringLiteral("Acme Corp Lot 1")), 0);

    ASSERT_EQ(RunInvestment(9), 0);
    total = FindRow(c.security, QStringLiteral("TOTAL ALL INVESTMENTS"));
    ASSERT_GT(total, 0);
    EXPECT_DOUBLE_EQ(Value(total, c.value), 11004);
    EXPECT_EQ(Cell(total, c.totalPct), QStringLiteral("100.0%"));

    ASSERT_EQ(RunInvestment(11), 0);
    total = FindRow(c.security, QStringLiteral("TOTAL ALL INVESTMENTS"));
    ASSERT_GT(total, 0);
    EXPECT_DOUBLE_EQ(Value(total, c.value), 0);
}

// Reports that are not built yet show their name in a box, write nothing and stop the run; 13 is no report.
TEST_P(HoldingsReport, UnbuiltReportsStopTheRun) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    SetRunGlobals(1, kUnrealizedAndSold);
    int unbuilt = 0;
    for (int n = 28; n >= 1; --n)
        if (n != 13 && !investments::IsBuiltInvestmentReport(n)) unbuilt = n;
    QStringList boxes;
    if (unbuilt != 0) {
        EXPECT_EQ(RunInvestment(unbuilt), -1);
        EXPECT_EQ(report::GetUsedRowCount(), 0);
        boxes = book.boxes();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].contains(investments::InvestmentReportName(unbuilt))) << boxes[0].toStdString();
    }
    // 13 builds nothing, but ends like any step: the box shows while the progress window is open, the window is
    // closed afterwards, and the drill-down columns are set (no payee column), whatever an earlier run left.
    report::SetAccountColumn(77);
    report::SetPayeeColumn(5);
    bool progressOpenAtBox = false;
    book.ui().setShownHook([&](const platform::ShownBox&) { progressOpenAtBox = app::CurrentProgressWindow(); });
    EXPECT_EQ(RunInvestment(13), 0);
    book.ui().setShownHook({});
    boxes = book.boxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], QStringLiteral("Invalid JTITLE 13 in MMT2(140)"));
    EXPECT_TRUE(progressOpenAtBox);
    EXPECT_EQ(app::CurrentProgressWindow(), nullptr);
    EXPECT_NE(report::GetAccountColumn(), 77);
    EXPECT_EQ(report::GetPayeeColumn(), 0);
    EXPECT_EQ(report::GetUsedRowCount(), 0);
}

}  // namespace

namespace {

// The evaluation report values at the entity's last evaluation date (15 March 2005) in its fiscal month, and puts
// the as-of month back afterwards; prices evaluated after March give way to the month's balance ("B"). Without an
// evaluation date a family run says so once, on its first member, and values at the as-of month.
TEST_P(HoldingsReport, EvaluationReportValuesAtTheLastEvaluationDate) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    SetRunGlobals(1, kUnrealized);
    GLOBAL.ILastEvalDate = app::DateToDateWord(QDate(2005, 3, 15));
    ASSERT_EQ(RunInvestment(15), 0);
    EXPECT_EQ(GLOBAL.IPeriod, 6);
    EXPECT_TRUE(book.boxes().isEmpty());
    const auto& c = Memory().c;
    SCOPED_TRACE(DumpGrid().toStdString());
    EXPECT_TRUE(GLOBAL.Rpt.HeadingParts.value(54).startsWith(QStringLiteral("As of: ")));
    EXPECT_TRUE(GLOBAL.Rpt.HeadingParts.value(54).contains(QStringLiteral("2005")));
    EXPECT_TRUE(GLOBAL.Rpt.HeadingParts.value(54).endsWith(u' '));
    const long lot1 = FindLastRow(c.security, QStringLiteral("Acme Corp Lot 1"));
    ASSERT_GT(lot1, 0);
    EXPECT_EQ(Cell(lot1, c.mark), QStringLiteral("B"));
    EXPECT_DOUBLE_EQ(Value(lot1, c.value), 2900);
    EXPECT_EQ(Cell(FindLastRow(c.security, QStringLiteral("Old Price Co")), c.mark), QStringLiteral("P"));
    const long total = FindRow(c.security, QStringLiteral("TOTAL ALL SECURITIES"));
    ASSERT_GT(total, 0);
    EXPECT_DOUBLE_EQ(Value(total, c.value), 9570);  // 2,500 + 2,900 + 1,500 + 0 + 150 + 120 + 2,400

    GLOBAL.ILastEvalDate = 0;
    SetRunGlobals(1, kUnrealized, true);
    ASSERT_EQ(RunInvestment(15), 0);
    SetRunGlobals(2, kUnrealized, true);
    ASSERT_EQ(RunInvestment(15, QStringLiteral("50"), true), 0);
    EXPECT_EQ(book.boxes(), QStringList{QStringLiteral("No Evaluation Date.\r\nAssume current month.")});
    EXPECT_GT(FindLastRow(Memory().c.security, QStringLiteral("TOTAL ALL SECURITIES")), 0);
}

}  // namespace

namespace {

// Report 20 on one entity: the symbol first, no Entity column (the quantity keeps column 2), and after the show
// every line's share of the last row's total.
TEST_P(HoldingsReport, SymbolReportOnOneEntityHasNoEntityColumn) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    SetRunGlobals(1, kUnrealizedAndSold);
    ASSERT_EQ(RunInvestment(20), 0);
    const auto& c = Memory().c;
    SCOPED_TRACE(DumpGrid().toStdString());
    EXPECT_EQ(c.entity, 0);
    EXPECT_EQ(c.symAcct, 1);
    EXPECT_EQ(c.quantity, 2);
    EXPECT_EQ(report::GetCellText(0, 1), QStringLiteral("Symbol"));
    const long lot1 = FindRow(c.security, QStringLiteral("Acme Corp Lot 1"));
    ASSERT_GT(lot1, 0);
    EXPECT_EQ(Cell(lot1, c.symAcct), QStringLiteral("ACME"));
    EXPECT_EQ(Cell(lot1, c.quantity), QStringLiteral("100"));
    investments::CombinedSymbolShareAfterShow();
    EXPECT_EQ(Cell(lot1, c.totalPct), QStringLiteral("27.3%"));  // 3,000 of 11,004
    EXPECT_EQ(Cell(report::GetUsedRowCount(), c.totalPct), QStringLiteral("100.0%"));
}

}  // namespace

namespace {

// Report 12 spreads each private-equity account over the slots that hold its format type and shows only the
// columns that received an amount; the fund's four accounts share a symbol and show as one line under their common
// name (report 12 never shows the accounts of a symbol one by one).
TEST_P(HoldingsReport, PrivateEquitySlots) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    SetRunGlobals(3, kUnrealized);
    ASSERT_EQ(RunInvestment(12), 0);
    SCOPED_TRACE(DumpGrid().toStdString());
    const auto& m = Memory();
    ASSERT_EQ(m.typeColumns.size(), 8u);
    const long total = FindRow(m.c.category, QStringLiteral("TOTAL"));
    ASSERT_GT(total, 0);
    const double expected[] = {10000, 4000, 14000, 0, 1200, 0, 6500, 21700};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_DOUBLE_EQ(Value(total, m.typeColumns[i]), expected[i]) << i;
        EXPECT_EQ(report::Grid().column(int(m.typeColumns[i])).hidden, expected[i] == 0) << i;
    }
    const long fund = FindRow(m.c.security, QStringLiteral("Harbor Fund III"));
    ASSERT_GT(fund, 0);
    EXPECT_DOUBLE_EQ(Value(fund, m.typeColumns[7]), 21700);
    EXPECT_EQ(FindRow(m.c.category, QStringLiteral("Total Private Equity")), 0);
    // With group totals the report's one group is closed at its end, above the total.
    SetRunGlobals(3, With(kUnrealized, {"GroupNames", "GroupTotals"}));
    ASSERT_EQ(RunInvestment(12), 0);
    const long group = FindRow(m.c.category, QStringLiteral("Private Equity"));
    const long groupTotal = FindRow(m.c.security, QStringLiteral("Total Private Equity"));
    ASSERT_GT(group, 0);
    ASSERT_GT(groupTotal, group);
    EXPECT_LT(groupTotal, FindRow(m.c.category, QStringLiteral("TOTAL")));
    EXPECT_DOUBLE_EQ(Value(groupTotal, m.typeColumns[7]), 21700);
}

}  // namespace

namespace {

// Report 2 writes every holding in two rows and closes categories and the report with the gains by holding term.
TEST_P(HoldingsReport, AnalysisGainsByTerm) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    SetRunGlobals(1, kUnrealizedAndSold);
    ASSERT_EQ(RunInvestment(2), 0);
    const auto& c = Memory().c;
    const auto& d = Memory().lower;
    SCOPED_TRACE(DumpGrid().toStdString());
    ASSERT_TRUE(Memory().twoRows);
    const long lot1 = FindRow(c.security, QStringLiteral("Acme Corp Lot 1"));
    ASSERT_GT(lot1, 0);
    EXPECT_EQ(Cell(lot1, c.catPct), QStringLiteral("49.6%"));  // 3,000.00 of the category's 6,054.49
    EXPECT_EQ(Cell(lot1 + 1, d.symAcct), QStringLiteral("ACME, ACME CORP"));
    EXPECT_EQ(Cell(lot1 + 1, d.term), QStringLiteral("*Lt"));  // held since January 2003
    EXPECT_DOUBLE_EQ(Value(lot1 + 1, d.gain), 1000);
    EXPECT_EQ(Cell(FindRow(c.security, QStringLiteral("Acme Corp Lot 2")) + 1, d.term), QStringLiteral("*St"));
    // The category's gains: short 250 (Acme Lot 2) + 100 (Later Co), long 1,000 (Acme Lot 1) + 234 (Sold Co) + 40.
    const long stocks = FindRow(c.security, QStringLiteral("Total Stocks"));
    ASSERT_GT(stocks, 0);
    EXPECT_EQ(Cell(stocks + 1, c.security), QStringLiteral("Short-term"));
    EXPECT_DOUBLE_EQ(Value(stocks + 1, c.value), 350);
    EXPECT_EQ(Cell(stocks + 2, c.security), QStringLiteral("Long-term"));  // no mid-term gain: no row
    EXPECT_DOUBLE_EQ(Value(stocks + 2, c.value), 1274);
    EXPECT_EQ(Cell(stocks + 3, c.security), QStringLiteral("Total Gain/Loss(-)"));
    EXPECT_DOUBLE_EQ(Value(stocks + 3, c.value), 1624);
    // A term's percent is the annualised return of its lines weighted by their market values (it read value / base,
    // 125.8 % and 141.4 %): short Acme Lot 2 98.4 % on 1,500.00 and Later Co 321.4 % on 200.00 = 124.6 %; long Acme
    // Lot 1 18.3 % on 3,000.00, Sold Co 16.1 % on 1,234.49, Old Price Co 5.8 % on 120.00 = 17.3 %; all 47.5 %.
    EXPECT_EQ(Cell(stocks + 1, c.totalPct), QStringLiteral("124.6%"));
    EXPECT_EQ(Cell(stocks + 2, c.totalPct), QStringLiteral("17.3%"));
    EXPECT_EQ(Cell(stocks + 3, c.totalPct), QStringLiteral("47.5%"));
    const long total = FindRow(c.security, QStringLiteral("TOTAL ALL SECURITIES"));
    ASSERT_GT(total, 0);
    EXPECT_DOUBLE_EQ(Value(total, c.basis), 9381);
    EXPECT_DOUBLE_EQ(Value(total, c.value), 11004);
    EXPECT_EQ(Cell(total, c.totalPct), QStringLiteral("100.0%"));
    EXPECT_TRUE(report::IsTotalRow(total));
    // The report's gains always show all three terms.
    const long shortTerm = FindRow(c.security, QStringLiteral("SHORT-TERM"));
    ASSERT_GT(shortTerm, total);
    EXPECT_EQ(Cell(shortTerm + 1, c.security), QStringLiteral("MID-TERM"));
    EXPECT_DOUBLE_EQ(Value(shortTerm + 1, c.value), 0);
    EXPECT_DOUBLE_EQ(Value(shortTerm + 2, c.value), 1274);
    const long all = FindRow(c.security, QStringLiteral("TOTAL GAIN/LOSS(-)"));
    EXPECT_DOUBLE_EQ(Value(all, c.value), 1624);
    EXPECT_TRUE(report::IsTotalRow(all));
    // The report's terms add the City Bond (short, 0.0 % on 2,450.00); the broker cash has no return and no weight.
    EXPECT_EQ(Cell(shortTerm, c.totalPct), QStringLiteral("51.1%"));
    EXPECT_EQ(Cell(shortTerm + 1, c.totalPct), QStringLiteral(".0%"));
    EXPECT_EQ(Cell(shortTerm + 2, c.totalPct), QStringLiteral("17.3%"));
    EXPECT_EQ(Cell(all, c.totalPct), QStringLiteral("33.8%"));
    // The dates are a date column, Total% and the percent below it a percent column; the number and term column
    // keeps the grid's own width until the finished report fits it.
    const platform::ReportGrid& g = report::Grid();
    EXPECT_EQ(g.column(int(c.dateAcquired)).dataType, platform::TypeDate);
    EXPECT_EQ(d.dateValued, c.dateAcquired);
    EXPECT_EQ(g.column(int(c.totalPct)).dataType, platform::TypeSingle);
    EXPECT_EQ(d.pct, c.totalPct);
    EXPECT_EQ(g.column(int(d.term)).width, -1);
}

// A holding sold before the valuation month ends on its sale day, as its tax return has it. Sold Co, bought
// 1 June 2004 and sold 15 March 2005 for 1,234.49 (cost 1,000.00), was held 287 days: in the June report it is
// short-term, and its annualised return is 1.23449 ^ (365.25 / 287) - 1 = 30.7 % (to the valuation day, 394 days,
// it would read long-term and 21.6 %). Its date valued is the sale day, and its gain of 234 counts with the
// short-term gains of Stocks: 250 + 100 + 234 = 584, long-term 1,274 - 234 = 1,040.
TEST_P(HoldingsReport, SoldHoldingEndsOnItsSaleDay) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    platform::RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL(QStringLiteral("UPDATE Accounts SET Date_Acquired = '2004-06-01', Date_Sold = '2005-03-15' "
                                  "WHERE Entity_No = 1 AND Account_No = 6"),
                   rs, error, true);
    ASSERT_EQ(error, 0);
    SetRunGlobals(1, kUnrealizedAndSold);
    ASSERT_EQ(RunInvestment(2), 0);
    const auto& c = Memory().c;
    const auto& d = Memory().lower;
    SCOPED_TRACE(DumpGrid().toStdString());
    const long sold = FindRow(c.security, QStringLiteral("Sold Co"));
    ASSERT_GT(sold, 0);
    EXPECT_EQ(Cell(sold, c.mark), QStringLiteral("S"));
    EXPECT_DOUBLE_EQ(Value(sold, c.value), 1234);
    EXPECT_EQ(Cell(sold, c.dateAcquired), QStringLiteral("Jun  1 04"));
    EXPECT_EQ(Cell(sold + 1, d.dateValued), QStringLiteral("Mar 15 05"));
    EXPECT_EQ(Cell(sold + 1, d.term), QStringLiteral("*St"));
    EXPECT_EQ(Cell(sold + 1, d.pct), QStringLiteral("30.7%"));
    const long stocks = FindRow(c.security, QStringLiteral("Total Stocks"));
    ASSERT_GT(stocks, 0);
    EXPECT_EQ(Cell(stocks + 1, c.security), QStringLiteral("Short-term"));
    EXPECT_DOUBLE_EQ(Value(stocks + 1, c.value), 584);
    EXPECT_EQ(Cell(stocks + 2, c.security), QStringLiteral("Long-term"));
    EXPECT_DOUBLE_EQ(Value(stocks + 2, c.value), 1040);
}

}  // namespace

namespace {

// The run loop's finish of a combined portfolio report: the engine's total rows go, the grid is sorted by its sort
// columns and given its subtotal rows, then the after-show step.
void FinishCombinedReport() {
    report::Grid().setRows(int(report::GetUsedRowCount() + 1));
    report::ClearTotalRows();
    report::SortReportByColumns();
    GLOBAL.Rpt.ShowTotals = true;
    report::ApplyShowTotals();
    report::SyncUsedRowCount();
    investments::CombinedSecInvPortAfterShow();
}

// Report 25 for the family: one visible line per symbol carrying the members' summed quantity, basis and value
// (the 50 % member counting half), the holding lines hidden, and Total% of the family's grand total adding to
// 100.0%. A symbol line and a total are the rounded sums of the members' unrounded amounts: SLD 1,234.49 + 617.245 =
// 1,851.735, shown 1,852 (not 1,234 + 617 as the members' lines show them).
TEST_P(HoldingsReport, CombinedSummaryOneLinePerSymbol) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    SetRunGlobals(1, kUnrealizedAndSold, true);
    ASSERT_EQ(RunInvestment(25), 0);
    SetRunGlobals(2, kUnrealizedAndSold, true);
    ASSERT_EQ(RunInvestment(25, QStringLiteral("50"), true), 0);
    FinishCombinedReport();
    const auto& c = Memory().c;
    SCOPED_TRACE(DumpGrid().toStdString());
    auto& g = report::Grid();
    struct Line {
        const char* symbol;
        const char* quantity;
        double value;
        const char* share;
    } lines[] = {{"CASH", "3,750", 3750, "22.7%"}, {"ACME", "225", 6750, "40.9%"}, {"SLD", "15", 1852, "11.2%"},
                 {"LTR", "15", 300, "1.8%"},       {"OLD", "15", 180, "1.1%"},    {"CTY", "3,750", 3675, "22.3%"}};
    double shares = 0;
    for (const Line& l : lines) {
        long visible = 0, row = 0;
        for (long r = 1; r < g.rows(); ++r)
            if (report::GetCellText(r, c.symAcct) == QString::fromLatin1(l.symbol) && !g.row(int(r)).hidden) {
                ++visible;
                row = r;
            }
        ASSERT_EQ(visible, 1) << l.symbol;
        EXPECT_EQ(g.displayText(int(row), int(c.quantity)), QString::fromLatin1(l.quantity)) << l.symbol;
        EXPECT_DOUBLE_EQ(Value(row, c.value), l.value) << l.symbol;
        EXPECT_EQ(Cell(row, c.totalPct), QString::fromLatin1(l.share)) << l.symbol;
        shares += Cell(row, c.totalPct).chopped(1).toDouble();
    }
    EXPECT_NEAR(shares, 100.0, 1e-9);
    const long acme = FindRow(c.security, QStringLiteral("Acme Corp Lot"));
    ASSERT_GT(acme, 0);
    EXPECT_EQ(Cell(acme, c.unit), QStringLiteral("21.67"));  // 4,876 / 225
    const long bond = FindLastRow(c.security, QStringLiteral("City Bond"));
    EXPECT_FALSE(g.row(int(bond)).hidden);  // the symbol line, named by its one account
    EXPECT_EQ(Cell(bond, c.unit), QStringLiteral("98.00"));
    const long grand = FindRow(c.security, QStringLiteral("Grand Total"));
    ASSERT_GT(grand, 0);
    EXPECT_DOUBLE_EQ(Value(grand, c.value), 16507);  // 11,004.49 + 5,502.245 = 16,506.735
    EXPECT_EQ(Cell(grand, c.totalPct), QStringLiteral("100.0%"));
    // Category captions and subtotals stay; every holding line of a member is hidden.
    EXPECT_GT(FindRow(c.security, QStringLiteral("Stocks")), 0);
    const long stocks = FindRow(c.security, QStringLiteral("Total Stocks"));
    ASSERT_GT(stocks, 0);
    EXPECT_DOUBLE_EQ(Value(stocks, c.value), 9082);  // 6,750 + 1,851.735 + 300 + 180
    for (long r = 1; r < g.rows(); ++r)
        if (report::GetCellText(r, c.entity) == QStringLiteral("Birch Shop")) {
            EXPECT_TRUE(g.row(int(r)).hidden) << r;
        }
}

}  // namespace

namespace {

// Quantities add up only over one security. Report 4 for the family, totalled by the grid at each member: Alder
// Books' lines hold broker cash, 100 and 50 Acme shares, the bond's face value and other stocks, so its total has no
// quantity (the old build showed their sum); the symbol lines of report 25 keep theirs (Acme 150 + 75 = 225, above).
TEST_P(HoldingsReport, QuantityTotalsOnlyOverOneSecurity) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    SetRunGlobals(1, kUnrealizedAndSold, true);
    ASSERT_EQ(RunInvestment(4), 0);
    SetRunGlobals(2, kUnrealizedAndSold, true);
    ASSERT_EQ(RunInvestment(4, QStringLiteral("50"), true), 0);
    report::Grid().setRows(int(report::GetUsedRowCount() + 1));
    report::ClearTotalRows();
    report::SortReportByColumns();
    GLOBAL.Rpt.ShowTotals = true;
    report::ApplyShowTotals();
    report::SyncUsedRowCount();
    const auto& c = Memory().c;
    SCOPED_TRACE(DumpGrid().toStdString());
    auto& g = report::Grid();
    long members = 0;
    for (int r = 1; r < g.rows(); ++r) {
        if (!g.isSubtotal(r) || g.row(r).subtotalGroup != int(c.entity)) continue;
        ++members;
        EXPECT_EQ(g.text(r, int(c.quantity)), QString()) << "row " << r;
        EXPECT_GT(Value(r, c.value), 0) << "row " << r;
    }
    EXPECT_EQ(members, 2);
}

// Report 1: the long-term investments with income and yield; one group, so no group subtotal even with group
// totals on; an account with nothing in it that is active this year is still listed.
TEST_P(HoldingsReport, LongTermInvestments) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    SetRunGlobals(3, With(kUnrealized, {"GroupTotals"}));
    {
        // The progress counts the lines written, the last one included.
        auto logging = std::make_unique<ProgressLogUi>();
        const QStringList& items = logging->items;
        std::unique_ptr<platform::UiService> kept = platform::setUi(std::move(logging));
        const int status = RunInvestment(1);
        const QStringList shown = items;
        platform::setUi(std::move(kept));
        ASSERT_EQ(status, 0);
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.back(), QStringLiteral(" 3 of 3 Accounts")) << shown.join(QStringLiteral(" | ")).toStdString();
    }
    const auto& c = Memory().c;
    SCOPED_TRACE(DumpGrid().toStdString());
    EXPECT_EQ(report::GetCellText(0, c.security), QStringLiteral("Investment Name"));
    const long lake = FindRow(c.security, QStringLiteral("Lake Lot"));
    ASSERT_GT(lake, 0);
    EXPECT_DOUBLE_EQ(Value(lake, c.income), 1200);
    EXPECT_EQ(Cell(lake, c.pct), QStringLiteral("2.0%"));
    const long land = FindRow(c.security, QStringLiteral("Total Land"));
    ASSERT_GT(land, 0);
    EXPECT_DOUBLE_EQ(Value(land, c.basis), 70000);
    EXPECT_DOUBLE_EQ(Value(land, c.value), 78500);
    EXPECT_DOUBLE_EQ(Value(land, c.income), 1800);
    EXPECT_EQ(Cell(land, c.pct), QStringLiteral("2.3%"));
    EXPECT_GT(FindRow(c.security, QStringLiteral("Mill Building")), 0);
    EXPECT_EQ(Cell(FindRow(c.security, QStringLiteral("Total Buildings")), c.pct), QStringLiteral(".0%"));
    EXPECT_EQ(FindRow(c.security, QStringLiteral("Total Long-Term")), 0);
    const long total = FindRow(c.security, QStringLiteral("TOTAL LONG-TERM INVESTMENTS"));
    ASSERT_GT(total, 0);
    EXPECT_DOUBLE_EQ(Value(total, c.value), 78500);
    EXPECT_DOUBLE_EQ(Value(total, c.income), 1800);
    // An entity without long-term investments writes the total line alone, with zeros.
    SetRunGlobals(1, With(kUnrealized, {"GroupTotals"}));
    ASSERT_EQ(RunInvestment(1), 0);
    EXPECT_EQ(FindRow(c.security, QStringLiteral("TOTAL LONG-TERM INVESTMENTS")), 1);
    EXPECT_DOUBLE_EQ(Value(1, c.value), 0);
}

// Report 24 for the family with group names: the grid's subtotal row of the group becomes the group's "Total" line
// when group totals are on, and only its Quantity cell loses the underline drawn above it; with group totals off
// the row is hidden and the line above it keeps no underline from Quantity to Yield%.
TEST_P(HoldingsReport, CombinedGroupTotalsHiddenWhenOff) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    GLOBAL.Rpt.UnderlineTotals = true;
    for (bool totals : {true, false}) {
        SCOPED_TRACE(totals);
        const OptionNames options = totals ? With(kUnrealizedAndSold, {"GroupNames", "GroupTotals"})
                                           : With(kUnrealizedAndSold, {"GroupNames"});
        SetRunGlobals(1, options, true);
        ASSERT_EQ(RunInvestment(24), 0);
        SetRunGlobals(2, options, true);
        ASSERT_EQ(RunInvestment(24, QStringLiteral("50"), true), 0);
        report::Grid().setRows(int(report::GetUsedRowCount() + 1));
        report::ClearTotalRows();
        report::SortReportByColumns();
        GLOBAL.Rpt.ShowTotals = true;
        report::ApplyShowTotals();
        report::SyncUsedRowCount();
        const auto& c = Memory().c;
        const auto& g = report::Grid();
        // The totals' underline above the group's subtotal row, as "Underline Totals" draws it.
        const long gridTotal = FindRow(c.group, QStringLiteral("Total Brokerage"));
        ASSERT_GT(gridTotal, 1);
        report::UnderlineCells(gridTotal - 1, c.quantity, c.yield);
        investments::CombinedSecInvPortAfterShow();
        SCOPED_TRACE(DumpGrid().toStdString());
        const long total = FindRow(c.security, QStringLiteral("Total Brokerage"));
        ASSERT_GT(total, 1);
        EXPECT_EQ(g.row(int(total)).hidden, !totals);
        EXPECT_EQ(Cell(total, c.quantity), QString());
        EXPECT_EQ(g.look(int(total - 1), int(c.quantity)).border, platform::BorderNone);
        EXPECT_EQ(g.look(int(total - 1), int(c.value)).border != platform::BorderNone, totals);
        EXPECT_EQ(g.look(int(total - 1), int(c.yield)).border != platform::BorderNone, totals);
    }
    GLOBAL.Rpt.UnderlineTotals = false;
}

}  // namespace

namespace {

// Report 16 with every display box off: the Quantity column goes with the account lines, and the grid's Grand Total,
// whose label the grid writes into the first column, names its line in the first shown column without a total, the
// Security column (before, the line showed no name). Its figures add the lines: basis 9,381, value 11,004 (as TOTAL
// ALL SECURITIES), gain 1,000 + 250 (Acme Corp Lot 2's 249.50) + 234 + 100 + 40 = 1,624.
TEST_P(HoldingsReport, GrandTotalNamedWhereTheQuantityColumnIsHidden) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    SetRunGlobals(1, OptionNames{"Unrealized", "SoldThisYear"});
    ASSERT_EQ(RunInvestment(16), 0);
    report::Grid().setRows(int(report::GetUsedRowCount() + 1));
    report::ClearTotalRows();
    GLOBAL.Rpt.ShowTotals = true;
    report::ApplyShowTotals();
    report::SyncUsedRowCount();
    GLOBAL.Rpt.ShowTotals = false;
    const auto& c = Memory().c;
    const auto& g = report::Grid();
    SCOPED_TRACE(DumpGrid().toStdString());
    ASSERT_EQ(c.quantity, 1);
    ASSERT_TRUE(g.column(int(c.quantity)).hidden);
    ASSERT_FALSE(g.column(int(c.security)).hidden);
    const long grand = FindRow(c.security, QStringLiteral("Grand Total"));
    ASSERT_GT(grand, 0);
    EXPECT_TRUE(g.isSubtotal(int(grand)));
    EXPECT_DOUBLE_EQ(Value(grand, c.basis), 9381);
    EXPECT_DOUBLE_EQ(Value(grand, c.value), 11004);
    EXPECT_DOUBLE_EQ(Value(grand, c.gain), 1624);
    // No other shown column of the line repeats it.
    for (int col = 1; col < g.cols(); ++col) {
        if (col != int(c.security) && !g.column(col).hidden) {
            EXPECT_NE(Cell(grand, col), QStringLiteral("Grand Total")) << col;
        }
    }
}

}  // namespace

namespace {

// Report 18: each grant classified at the valuation date, the total line, and the summary by state (no row for a
// state without shares). The grants have no symbol, so each is a security of its own and no total adds their shares;
// given one symbol, both total lines show the 2,000 shares.
TEST_P(HoldingsReport, EmployeeStockOptions) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    SetRunGlobals(3, kUnrealized);
    GLOBAL.Rpt.UnderlineTotals = true;  // Format | Underline Totals
    ASSERT_EQ(RunInvestment(18), 0);
    GLOBAL.Rpt.UnderlineTotals = false;
    const auto& c = Memory().c;
    SCOPED_TRACE(DumpGrid().toStdString());
    const long expired = FindRow(c.security, QStringLiteral("Grant 2001"));
    ASSERT_GT(expired, 0);
    EXPECT_EQ(Cell(expired, c.valueNotExercised), QStringLiteral("Expired"));
    const long exercisable = FindRow(c.security, QStringLiteral("Grant 2003"));
    EXPECT_DOUBLE_EQ(Value(exercisable, c.valueExercised), 2500);
    EXPECT_DOUBLE_EQ(Value(exercisable, c.fundsRequired), 10000);
    EXPECT_EQ(Cell(exercisable, c.valuePerShare), QStringLiteral("5.00"));
    const long noValue = FindRow(c.security, QStringLiteral("Grant 2004"));
    EXPECT_EQ(Cell(noValue, c.valueExercised), QStringLiteral("--"));
    const long notYet = FindRow(c.security, QStringLiteral("Grant 2005"));
    EXPECT_DOUBLE_EQ(Value(notYet, c.valueNotExercised), 3000);
    const long total = FindRow(c.security, QStringLiteral("TOTAL"));
    ASSERT_GT(total, 0);
    EXPECT_EQ(Cell(total, c.quantity), QString());
    EXPECT_DOUBLE_EQ(Value(total, c.fundsRequired), 14500);
    EXPECT_DOUBLE_EQ(Value(total, c.valueExercised), 2500);
    EXPECT_DOUBLE_EQ(Value(total, c.valueNotExercised), 3000);
    // The last grant's line is underlined with its shares; the total's double underline takes the three amounts.
    EXPECT_EQ(report::Grid().cell(int(total - 1), int(c.quantity)).border, platform::BorderSingle);
    for (long col : {c.fundsRequired, c.valueExercised, c.valueNotExercised})
        EXPECT_EQ(report::Grid().cell(int(total), int(col)).border, platform::BorderDouble) << col;
    EXPECT_EQ(report::Grid().cell(int(total), int(c.quantity)).border, platform::BorderNone);
    const long summary = FindRow(c.security, QStringLiteral("SUMMARY"));
    ASSERT_GT(summary, total);
    const struct {
        const char* state;
        double shares;
    } states[] = {{"Expired or Exercised", 1000}, {"Exercisable", 500}, {"Exercisable-no value", 200},
                  {"Not Exercisable", 300}};
    for (size_t i = 0; i < std::size(states); ++i) {
        EXPECT_EQ(Cell(summary + 1 + long(i), c.security), QString::fromLatin1(states[i].state));
        EXPECT_DOUBLE_EQ(Value(summary + 1 + long(i), c.quantity), states[i].shares);
    }
    EXPECT_EQ(FindRow(c.security, QStringLiteral("Not Exercisable-no value")), 0);
    EXPECT_EQ(Cell(summary + 1, c.fundsRequired), QStringLiteral("--"));
    // The last summary row is underlined under its amounts, not under its shares.
    EXPECT_EQ(report::Grid().cell(int(summary + 4), int(c.fundsRequired)).border, platform::BorderSingle);
    EXPECT_EQ(report::Grid().cell(int(summary + 4), int(c.quantity)).border, platform::BorderNone);
    EXPECT_EQ(FindLastRow(c.security, QStringLiteral("TOTAL")), summary + 5);
    EXPECT_DOUBLE_EQ(Value(summary + 5, c.fundsRequired), 14500);
    EXPECT_EQ(Cell(summary + 5, c.quantity), QString());

    // The four grants of one company's stock: the totals add their shares.
    platform::RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL(QStringLiteral("UPDATE Accounts SET Account_Desc = 'CDR, Cedar Corp options' "
                                  "WHERE Entity_No = 3 AND Account_No >= 11 AND Account_No <= 14"),
                   rs, error, true);
    ASSERT_EQ(error, 0);
    SetRunGlobals(3, kUnrealized);
    GLOBAL.Rpt.UnderlineTotals = true;
    ASSERT_EQ(RunInvestment(18), 0);
    GLOBAL.Rpt.UnderlineTotals = false;
    const long oneTotal = FindRow(c.security, QStringLiteral("TOTAL"));
    ASSERT_GT(oneTotal, 0);
    EXPECT_DOUBLE_EQ(Value(oneTotal, c.quantity), 2000);
    EXPECT_EQ(report::Grid().cell(int(oneTotal), int(c.quantity)).border, platform::BorderDouble);
    EXPECT_DOUBLE_EQ(Value(FindLastRow(c.security, QStringLiteral("TOTAL")), c.quantity), 2000);
}

}  // namespace

namespace {

// Report 19: purchases and sales of the year from the investment transactions, a total line under an account with
// several, the broker cash's activity from its balance, and the 50 % member's trades at half.
TEST_P(HoldingsReport, PortfolioActivity) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    SetRunGlobals(1, kUnrealizedAndSold, true);
    ASSERT_EQ(RunInvestment(19), 0);
    SetRunGlobals(2, kUnrealizedAndSold, true);
    ASSERT_EQ(RunInvestment(19, QStringLiteral("50"), true), 0);
    EXPECT_TRUE(book.boxes().isEmpty());
    const auto& c = Memory().c;
    SCOPED_TRACE(DumpGrid().toStdString());
    const long later = FindRow(c.security, QStringLiteral("Later Co"));
    ASSERT_GT(later, 0);
    EXPECT_EQ(Cell(later, c.dateAcquired), QStringLiteral("Jan  5 05"));
    EXPECT_EQ(Cell(later, c.purchQty), QStringLiteral("6"));
    EXPECT_EQ(Cell(later + 1, c.dateAcquired), QStringLiteral("Feb  7 05"));
    EXPECT_DOUBLE_EQ(Value(later + 1, c.purchCost), 40);
    // The total line: no dates, the sums, begin quantity = end - purchased + sold.
    EXPECT_EQ(Cell(later + 2, c.entity), QStringLiteral("Alder Books"));
    EXPECT_EQ(Cell(later + 2, c.dateAcquired), QString());
    EXPECT_EQ(Cell(later + 2, c.purchQty), QStringLiteral("10"));
    EXPECT_DOUBLE_EQ(Value(later + 2, c.purchCost), 100);
    EXPECT_EQ(Cell(later + 2, c.begQty), QStringLiteral("0"));
    EXPECT_EQ(Cell(later + 2, c.quantity), QStringLiteral("10"));
    const long lot2 = FindRow(c.security, QStringLiteral("Acme Corp Lot 2"));
    EXPECT_EQ(Cell(lot2, c.dateAcquired), QStringLiteral("Mar 10 05"));
    EXPECT_DOUBLE_EQ(Value(lot2, c.purchCost), 1251);
    EXPECT_EQ(Cell(lot2 + 1, c.security), QStringLiteral("Acme Corp Lot"));  // the ACME symbol line follows
    const long sold = FindRow(c.security, QStringLiteral("Sold Co"));
    EXPECT_EQ(Cell(sold, c.dateSold), QStringLiteral("Jun 30 05"));
    EXPECT_DOUBLE_EQ(Value(sold, c.proceeds), 1234);
    EXPECT_DOUBLE_EQ(Value(sold, c.soldCost), 1000);
    EXPECT_DOUBLE_EQ(Value(sold, c.gain), 234);
    EXPECT_EQ(Cell(sold, c.quantity), QStringLiteral("0"));
    EXPECT_EQ(Cell(sold, c.begQty), QStringLiteral("10"));
    const long cash = FindRow(c.security, QStringLiteral("Broker Cash")) + 1;  // under the category's caption
    EXPECT_EQ(Cell(cash, c.quantity), QStringLiteral("2,500"));
    const long stocks = FindRow(c.security, QStringLiteral("Total Stocks"));
    ASSERT_GT(stocks, 0);
    EXPECT_DOUBLE_EQ(Value(stocks, c.purchCost), 1351);
    EXPECT_DOUBLE_EQ(Value(stocks, c.proceeds), 1234);
    EXPECT_DOUBLE_EQ(Value(stocks, c.soldCost), 1000);
    const long total = FindRow(c.security, QStringLiteral("TOTAL ALL SECURITIES"));
    ASSERT_GT(total, 0);
    EXPECT_DOUBLE_EQ(Value(total, c.begBal), 9550);
    EXPECT_DOUBLE_EQ(Value(total, c.value), 9550);
    EXPECT_DOUBLE_EQ(Value(total, c.gain), 234);
    // Birch Shop at 50 %.
    const long birchSold = FindLastRow(c.security, QStringLiteral("Sold Co"));
    ASSERT_GT(birchSold, sold);
    EXPECT_EQ(Cell(birchSold, c.entity), QStringLiteral("Birch Shop"));
    EXPECT_EQ(Cell(birchSold, c.soldQty), QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(Value(birchSold, c.proceeds), 617);
    EXPECT_DOUBLE_EQ(Value(birchSold, c.soldCost), 500);

    // A purchase whose commission is a line of its own to the lot costs both lines: Acme Lot 2's 50 shares for
    // 1,250.50 and 9.50 show 1,260 (the first line alone read 1,251, the last alone 10); Stocks 100 + 1,260.
    for (const char* sql :
         {"UPDATE Distributions SET Dis_Ptr = 32 WHERE Entity_No = 1 AND Yr = 2005 AND Dis_No = 31",
          "INSERT INTO Distributions (Entity_No, Dis_No, Yr, Trans_No, Line_No, Account_No, Memos, Amount, Dis_Ptr) "
          "VALUES (1, 32, 2005, 3, 3, 5, 'commission', 9.5, 0)",
          "UPDATE Transactions SET Amount = 1260 WHERE Entity_No = 1 AND Yr = 2005 AND Trans_No = 3"}) {
        platform::RecordSetPtr rs;
        long error = 0;
        db::ExecuteSQL(QString::fromLatin1(sql), rs, error, true);
        ASSERT_EQ(error, 0) << sql;
    }
    SetRunGlobals(1, kUnrealizedAndSold);
    ASSERT_EQ(RunInvestment(19), 0);
    const long withFee = FindRow(c.security, QStringLiteral("Acme Corp Lot 2"));
    ASSERT_GT(withFee, 0);
    EXPECT_EQ(Cell(withFee, c.purchQty), QStringLiteral("50"));
    EXPECT_DOUBLE_EQ(Value(withFee, c.purchCost), 1260);
    EXPECT_DOUBLE_EQ(Value(FindRow(c.security, QStringLiteral("Total Stocks")), c.purchCost), 1360);
}

}  // namespace

namespace {

// Report 19 names an account on its first activity line as on its total line, with the qualifier only when the
// Account Qualifier option shows qualifiers: Later Co, renamed "Later Co/Brk", has two purchase lines (6 shares on
// 5 January, 4 on 7 February) and a total line of 10.
TEST_P(HoldingsReport, PortfolioActivityNamesTheAccountAlikeOnItsLines) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    platform::RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL(QStringLiteral("UPDATE Accounts SET Account_Name = 'Later Co/Brk' WHERE Account_No = 7"), rs, error,
                   true);
    ASSERT_EQ(error, 0);
    const auto& c = Memory().c;
    for (const bool qualifier : {false, true}) {
        OptionNames options;
        for (std::string_view o : kUnrealizedAndSold)
            if (o != "AccountQualifier") options.push_back(o);
        if (qualifier) options.push_back("AccountQualifier");
        SetRunGlobals(1, options);
        ASSERT_EQ(RunInvestment(19), 0);
        SCOPED_TRACE(DumpGrid().toStdString());
        const QString name = qualifier ? QStringLiteral("Later Co/Brk") : QStringLiteral("Later Co");
        const long first = FindRow(c.security, name);
        ASSERT_GT(first, 0);
        EXPECT_EQ(Cell(first, c.dateAcquired), QStringLiteral("Jan  5 05"));
        EXPECT_EQ(Cell(first + 1, c.security), QString());
        EXPECT_EQ(Cell(first + 2, c.security), name);
        EXPECT_EQ(Cell(first + 2, c.purchQty), QStringLiteral("10"));
    }
}

// Report 19 with the grid's totals (the family run as the window and the runner show it): the purchase lines of
// Later Co (60.00 and 40.00) stand above its own line (100), which alone counts. Purchases: Alder Books 100 +
// 1,251 (Acme Lot 2) = 1,351, Birch Shop at 50 % 50 + 625 = 675; Grand Total 2,026 (2,176 when the purchase lines
// were added as well).
TEST_P(HoldingsReport, PortfolioActivityTotalsCountEachAccountOnce) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    SetRunGlobals(1, 3, 0, true);
    ASSERT_EQ(RunInvestment(19), 0);
    SetRunGlobals(2, 3, 0, true);
    ASSERT_EQ(RunInvestment(19, QStringLiteral("50"), true), 0);
    report::Grid().setRows(int(report::GetUsedRowCount() + 1));
    report::ClearTotalRows();
    GLOBAL.Rpt.ShowTotals = true;
    report::ApplyShowTotals();
    report::SyncUsedRowCount();
    const auto& c = Memory().c;
    SCOPED_TRACE(DumpGrid().toStdString());
    const long later = FindRow(c.security, QStringLiteral("Later Co"));
    ASSERT_GT(later, 0);
    EXPECT_DOUBLE_EQ(Value(later, c.purchCost), 60);
    EXPECT_DOUBLE_EQ(Value(later + 1, c.purchCost), 40);
    EXPECT_DOUBLE_EQ(Value(later + 2, c.purchCost), 100);
    const long grand = report::Grid().rows() - 1;
    ASSERT_TRUE(report::Grid().isSubtotal(int(grand)));
    EXPECT_DOUBLE_EQ(Value(grand, c.purchCost), 2026);
}

// Report 28: the recorded 12-month cost, tax basis and quantity against the values rebuilt from the year's
// purchases, with the calculated and difference lines where they disagree; with "Show Only Differences" an
// account that agrees writes nothing.
TEST_P(HoldingsReport, TwelveMonthALInfo) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    SetRunGlobals(3, kUnrealized);
    ASSERT_EQ(RunInvestment(28), 0);
    const auto& c = Memory().c;
    SCOPED_TRACE(DumpGrid().toStdString());
    EXPECT_EQ(report::GetCellText(0, c.begBal), QStringLiteral("Begin"));
    EXPECT_EQ(report::GetCellText(0, c.begBal + 6), QStringLiteral("Jun"));
    EXPECT_EQ(report::Grid().cols(), 10);  // name, number and 7 months
    const long stock = FindRow(c.security, QStringLiteral("Cedar Stock"));
    ASSERT_GT(stock, 0);
    EXPECT_EQ(Cell(stock + 1, c.security).trimmed(), QStringLiteral("Cost"));
    EXPECT_DOUBLE_EQ(Value(stock + 1, c.begBal), 300);
    EXPECT_EQ(Cell(stock + 2, c.security).trimmed(), QStringLiteral("Cost - Calculated"));
    EXPECT_DOUBLE_EQ(Value(stock + 2, c.begBal + 3), 200);
    EXPECT_DOUBLE_EQ(Value(stock + 2, c.begBal + 4), 300);
    EXPECT_EQ(Cell(stock + 3, c.security).trimmed(), QStringLiteral("Cost - Difference"));
    EXPECT_DOUBLE_EQ(Value(stock + 3, c.begBal), 100);
    EXPECT_EQ(Cell(stock + 3, c.begBal + 4), QString());
    const long qty = FindRow(c.security, QStringLiteral("Qty - Difference"));
    EXPECT_DOUBLE_EQ(Value(qty, c.begBal + 2), 10);
    const long total = FindRow(c.security, QStringLiteral("TOTAL"));
    ASSERT_GT(total, 0);
    EXPECT_DOUBLE_EQ(Value(total + 1, c.begBal + 6), 70300);  // with the long-term investments
    // The TOTAL adds shares of different securities: it has no quantity line (an account's own line keeps one).
    for (long r = total + 1; r < report::Grid().rows(); ++r)
        EXPECT_FALSE(Cell(r, c.security).trimmed().startsWith(QStringLiteral("Qty"))) << r;
    // Entity 1's accounts agree with their purchases: one line an item, ending in "*".
    SetRunGlobals(1, kUnrealized);
    ASSERT_EQ(RunInvestment(28), 0);
    const long lot = FindRow(c.security, QStringLiteral("Acme Corp Lot 1"));
    ASSERT_GT(lot, 0);
    EXPECT_EQ(Cell(lot + 1, c.security).trimmed(), QStringLiteral("Cost*"));
    EXPECT_EQ(Cell(lot + 2, c.security).trimmed(), QStringLiteral("Tax*"));
    SetRunGlobals(1, With(kUnrealized, {"OnlyDifferences"}));
    ASSERT_EQ(RunInvestment(28), 0);
    EXPECT_EQ(FindRow(c.security, QStringLiteral("Acme Corp Lot 1")), 0);
    EXPECT_EQ(FindRow(c.security, QStringLiteral("Total Stocks")), 0);
}

}  // namespace

namespace {

// Report 3: a block per account that holds data, its fields captioned by its format type; every class heading,
// even one with nothing under it; accounts without a format type or without data are left out.
TEST_P(HoldingsReport, AssetLiabilityInformation) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    SetRunGlobals(1, kUnrealized);
    ASSERT_EQ(RunInvestment(3), 0);
    EXPECT_TRUE(book.boxes().isEmpty());
    const auto& c = Memory().c;
    SCOPED_TRACE(DumpGrid().toStdString());
    EXPECT_GT(FindRow(c.security, QStringLiteral("ASSETS")), 0);
    EXPECT_GT(FindRow(c.security, QStringLiteral("LIABILITIES")), 0);
    EXPECT_EQ(FindRow(c.security, QStringLiteral("Checking")), 0);  // no data
    EXPECT_EQ(FindRow(c.security, QStringLiteral("Visa")), 0);      // no format type
    const long lot = FindRow(c.security, QStringLiteral("Acme Corp Lot 1"));
    ASSERT_GT(lot, 0);
    EXPECT_EQ(Cell(lot + 1, c.security), QStringLiteral("Cost Basis$"));
    EXPECT_EQ(Cell(lot + 1, c.security + 2), QStringLiteral("2,000.00"));
    EXPECT_EQ(Cell(lot + 1, c.sideB), QStringLiteral("Fmt:"));
    EXPECT_EQ(Cell(lot + 1, c.sideB + 1), QStringLiteral("Common/Preferred Stocks"));
    EXPECT_EQ(Cell(lot + 2, c.sideB + 1), QStringLiteral("Jan 15 03"));  // Date Acquired
    EXPECT_EQ(Cell(lot + 4, c.sideB + 3), QStringLiteral("30$     "));   // the price and the currency, padded to 8
    const long bond = FindRow(c.security, QStringLiteral("City Bond"));
    ASSERT_GT(bond, 0);
    EXPECT_EQ(report::GetCellText(0, c.security), QStringLiteral("Category"));
    // The name and the second caption are wide; the third caption keeps the grid's own width.
    EXPECT_EQ(report::Grid().colWidth(int(c.security)), 255);
    EXPECT_EQ(report::Grid().colWidth(int(c.sideB)), 255);
    EXPECT_EQ(report::Grid().column(int(c.sideB + 2)).width, -1);

    // Texts of digits stay what they are: the last check number a number text ("1207", never "1,207.00"), a
    // description of digits a text; the amounts are money as the walk writes them.
    platform::RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL(QStringLiteral("UPDATE Accounts SET Last_Check_No = 1207, Account_Desc = '12345' "
                                  "WHERE Entity_No = 1 AND Account_Name = 'Checking'"),
                   rs, error, true);
    ASSERT_EQ(error, 0);
    ASSERT_EQ(RunInvestment(3), 0);
    const long checking = FindRow(c.security, QStringLiteral("Checking"));
    ASSERT_GT(checking, 0) << "listed for its check number and description";
    QStringList shown;
    for (long row = checking + 1; row <= checking + 4; ++row)
        for (long col : {c.security + 2, c.sideB + 1, c.sideB + 3}) shown << report::Grid().displayText(int(row), int(col));
    EXPECT_TRUE(shown.contains(QStringLiteral("1207"))) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral(" 12345"))) << shown.join(u'|').toStdString();
    for (const QString& text : shown) EXPECT_FALSE(text.contains(QStringLiteral("1,2"))) << text.toStdString();
    const long stock = FindRow(c.security, QStringLiteral("Acme Corp Lot 1"));
    EXPECT_EQ(report::Grid().displayText(int(stock + 1), int(c.security + 2)), QStringLiteral("2,000.00"));

    // A damaged row with a negative format type is shown as a type outside the table, never looked up.
    db::ExecuteSQL(QStringLiteral("UPDATE Accounts SET Format_Type = -3 WHERE Account_Name = 'Acme Corp Lot 1'"), rs,
                   error, true);
    ASSERT_EQ(error, 0);
    ASSERT_EQ(RunInvestment(3), 0);
    const long damaged = FindRow(c.security, QStringLiteral("Acme Corp Lot 1"));
    ASSERT_GT(damaged, 0);
    EXPECT_EQ(Cell(damaged + 1, c.sideB + 1), QStringLiteral("-3Fmt"));
}

}  // namespace

namespace {

// Report 7 asks for its symbols once a family run, on the first member; each member's lines are the holdings of
// those symbols and the run is titled with them. Cancel stops the run before anything is written.
TEST_P(HoldingsReport, SelectedSecuritiesAskOnce) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    book.ui().addAnswers({QStringLiteral("text:acme, cty")});
    SetRunGlobals(1, kUnrealizedAndSold, true);
    ASSERT_EQ(RunInvestment(7), 0);
    SetRunGlobals(2, kUnrealizedAndSold, true);
    ASSERT_EQ(RunInvestment(7, QStringLiteral("50"), true), 0);
    EXPECT_EQ(book.boxes(), QStringList{QStringLiteral("Enter Symbol")});
    const auto& c = Memory().c;
    SCOPED_TRACE(DumpGrid().toStdString());
    EXPECT_EQ(GLOBAL.Rpt.HeadingParts.value(3), QStringLiteral("Holdings for Selected Securities (acme, cty)"));
    const long first = FindRow(c.category, QStringLiteral("TOTAL ALL SECURITIES"));
    const long second = FindLastRow(c.category, QStringLiteral("TOTAL ALL SECURITIES"));
    ASSERT_GT(second, first);
    EXPECT_DOUBLE_EQ(Value(first, c.value), 3000 + 1500 + 2450);
    EXPECT_DOUBLE_EQ(Value(second, c.value), 1500 + 750 + 1225);
    EXPECT_EQ(FindRow(c.security, QStringLiteral("Sold Co")), 0);

    // Cancel: status -1, nothing written.
    SetRunGlobals(1, kUnrealizedAndSold);
    book.ui().addAnswers({QStringLiteral("cancel")});
    EXPECT_EQ(RunInvestment(7), -1);
    EXPECT_EQ(report::GetUsedRowCount(), 0);
}

// Report 7 answered as the runner's --symbol answers it: a symbol selects the securities of that whole symbol,
// never those whose symbol begins with it or sorts beside it. Later Co becomes ACMEX (value 200), Old Price Co ACM
// (120) and the City Bond ACME.B (2,450) beside the two ACME lots (3,000 + 1,500).
TEST_P(HoldingsReport, SelectedSecuritiesMatchWholeSymbols) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    platform::RecordSetPtr rs;
    long error = 0;
    for (const char* sql : {"UPDATE Accounts SET Account_Desc = 'ACMEX, Acme Extra' WHERE Account_No = 7",
                            "UPDATE Accounts SET Account_Desc = 'ACM, Acme Holding' WHERE Account_No = 8",
                            "UPDATE Accounts SET Account_Desc = 'ACME.B, Acme bond' WHERE Account_No = 9"}) {
        db::ExecuteSQL(QString::fromLatin1(sql), rs, error, true);
        ASSERT_EQ(error, 0) << sql;
    }
    const struct {
        const char* symbol;
        double total;  // the value of TOTAL ALL SECURITIES
    } cases[] = {{"acme", 3000 + 1500}, {"ACM", 120},     {"acme.b", 2450},
                 {"acme*", 3000 + 1500 + 200 + 2450}, {"acmex acm", 200 + 120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        investments::SetSymbolPrompt([&c](QString& typed) {
            typed = QString::fromLatin1(c.symbol);
            return true;
        });
        SetRunGlobals(1, kUnrealizedAndSold);
        const int status = RunInvestment(7);
        investments::SetSymbolPrompt({});
        ASSERT_EQ(status, 0);
        SCOPED_TRACE(DumpGrid().toStdString());
        const long total = FindRow(Memory().c.category, QStringLiteral("TOTAL ALL SECURITIES"));
        ASSERT_GT(total, 0);
        EXPECT_DOUBLE_EQ(Value(total, Memory().c.value), c.total);
    }
    EXPECT_EQ(book.boxes(), QStringList());
}

// A lot sold by the valuation day stands on its own line, at its proceeds and marked "S", whether the lots of its
// symbol are shown one by one (Accounts-Same Symbol) or only through their symbol line (the Gain and Loss Security
// Report): Sold Co made a third ACME lot
// ("Acme Corp Lot 3": 10 shares sold for 1,234.49, cost 1,000.00). The held lots' line "Acme Corp Lot": 150 shares,
// basis 2,000 + 1,251 = 3,251, value 3,000 + 1,500 = 4,500, no mark, and the gain its lots show, 1,000 + 250
// (249.50) = 1,250, not value - basis of the rounded sums (1,249). The sold lot's gain 1,234 - 1,000 = 234.
// Gains of every lot: cash 0, 1,000, 250, 234, Later Co 100, Old Price Co 40, the bond 0: 1,624, the total in both
// runs and the sum of the lines shown.
TEST_P(HoldingsReport, ASoldLotStandsApartFromTheHeldLotsOfItsSymbol) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    platform::RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL(QStringLiteral("UPDATE Accounts SET Account_Desc = 'ACME, Acme Corp', Account_Name = 'Acme Corp "
                                  "Lot 3' WHERE Account_No = 6"),
                   rs, error, true);
    ASSERT_EQ(error, 0);
    const auto& c = Memory().c;
    for (const bool sameSymbol : {true, false}) {
        SCOPED_TRACE(sameSymbol ? "lots shown one by one" : "lots shown through their symbol line");
        OptionNames options = kUnrealizedAndSold;
        if (!sameSymbol) std::erase(options, std::string_view("AccountsSameSymbol"));
        SetRunGlobals(1, options);
        ASSERT_EQ(RunInvestment(16), 0);
        SCOPED_TRACE(DumpGrid().toStdString());
        const long held = FindRow(c.security, QStringLiteral("Acme Corp Lot"));
        ASSERT_GT(held, 0);
        EXPECT_EQ(Cell(held, c.quantity), QStringLiteral("150"));
        EXPECT_DOUBLE_EQ(Value(held, c.basis), 3251);
        EXPECT_DOUBLE_EQ(Value(held, c.value), 4500);
        EXPECT_DOUBLE_EQ(Value(held, c.gain), 1250);
        EXPECT_EQ(Cell(held, c.mark).trimmed(), QString());
        const long sold = FindRow(c.security, QStringLiteral("Acme Corp Lot 3"));
        ASSERT_GT(sold, 0);
        EXPECT_EQ(Cell(sold, c.quantity), QStringLiteral("10"));
        EXPECT_DOUBLE_EQ(Value(sold, c.value), 1234);
        EXPECT_DOUBLE_EQ(Value(sold, c.gain), 234);
        EXPECT_EQ(Cell(sold, c.mark), QStringLiteral("S"));
        EXPECT_FALSE(report::IsSubtotalRow(sold));
        const long total = FindRow(c.category, QStringLiteral("TOTAL ALL SECURITIES"));
        ASSERT_GT(total, 0);
        EXPECT_DOUBLE_EQ(Value(total, c.gain), 1624);
        double lines = 0;
        for (long r = 1; r < total; ++r)
            if (!report::IsSubtotalRow(r)) lines += Value(r, c.gain);
        EXPECT_DOUBLE_EQ(lines, 1624);
    }
}

// Group 4's display boxes that leave the holdings' own lines out: the lowest level shown (categories, or the group)
// are the report's lines, and the grand total is the total of them, so that Show Totals (every group 4 report)
// replaces it by the grid's total of those lines: 11,004 in each case (Broker Cash 2,500, Stocks 6,054, Bonds 2,450,
// all of group Brokerage), never the portfolio twice (the group's line and the total's both added). Where no line is
// shown the total is the one line.
TEST_P(HoldingsReport, TotalsOfTheSubtotalLinesAddThePortfolioOnce) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    const OptionNames sold = {"Unrealized", "SoldThisYear", "SoldPriorYears"};
    const struct {
        OptionNames boxes;
        int lines;  // lines the grid's total adds
    } cases[] = {{{"GroupTotals"}, 1},
                 {{"CategorySubtotals"}, 3},
                 {{"CategorySubtotals", "GroupTotals"}, 3},
                 {{"GroupNames", "GroupTotals", "CategoryNames"}, 1},
                 {{}, 1}};
    const auto& c = Memory().c;
    for (const auto& k : cases) {
        OptionNames options = sold;
        options.insert(options.end(), k.boxes.begin(), k.boxes.end());
        QString name;
        for (std::string_view b : k.boxes) name += QString::fromLatin1(b.data(), qsizetype(b.size())) + u' ';
        SCOPED_TRACE(name.toStdString());
        SetRunGlobals(1, options);
        ASSERT_EQ(RunInvestment(16), 0);
        report::Grid().setRows(int(report::GetUsedRowCount() + 1));
        report::ClearTotalRows();
        GLOBAL.Rpt.ShowTotals = true;
        report::ApplyShowTotals();
        report::SyncUsedRowCount();
        SCOPED_TRACE(DumpGrid().toStdString());
        const platform::ReportGrid& g = report::Grid();
        const int grand = g.rows() - 1;
        ASSERT_TRUE(g.isSubtotal(grand));
        EXPECT_DOUBLE_EQ(Value(grand, c.value), 11004);
        int lines = 0;
        for (int r = 1; r < grand; ++r)
            if (!g.isSubtotal(r) && !report::GetCellText(r, c.value).trimmed().isEmpty()) ++lines;
        EXPECT_EQ(lines, k.lines);
    }
}

}  // namespace
