// Account 1, the equity account a balance sheet's net-worth section shows under its own name (the household's
// Unrealized Gains, the woodworks' Owner's Draws), stands in every balance sheet once: in the closing lines, not also
// as a line of its equity class, and only when it passes the chart selection and the account qualifier, so that
// TOTAL ASSETS and the liabilities and net worth agree. Run the way the selection dialog runs them, on the sample
// books (data/sample/README.md).
#include <gtest/gtest.h>

#include <map>

#include "StatementBooks.h"
#include "StatementCatalogues.h"
#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/FiscalCalendar.h"
#include "chart/ChartIndexTable.h"
#include "ledger/LegacyGroups.h"
#include "pickers/ChartSelection.h"
#include "platform/ReportGrid.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"
#include "report/ReportRun.h"
#include "report/RunEntitySettings.h"
#include "engines/statements/StatementState.h"
#include "engines/statements/Statements.h"

using namespace stmttest;

namespace {

const QString kHousehold = QStringLiteral("Hollis & Mae Tarrow");
const QString kWoodworks = QStringLiteral("Tarrow Woodworks LLC");
const QString kFamily = QStringLiteral("Tarrow Family");
// Account 1 of the members.
const QStringList kAccountOne = {QStringLiteral("Unrealized Gains"), QStringLiteral("Owner's Draws")};

bool RunReport(bool family, const QString& name, int report) {
    InitCommonArea();
    app::SetPeriodNames(GLOBAL.sMonthNames);
    report::RegisterBuiltInEngines();
    report::run::SetLastLoadedEntity(0);
    const bool multiYear = kMultiYear.count({2, report}) != 0;
    GLOBAL.ICommon[107] = 12;
    GLOBAL.ICommon[108] = int16_t(multiYear ? 2006 : 2008);
    GLOBAL.ICommon[109] = 2008;
    report::run::RunChoice c;
    c.group = 2;
    c.listPosition = 1;
    c.reportNo = report;
    c.familyChosen = family;
    c.entityChosen = !family;
    c.chosenName = name;
    return report::run::RunSelectedReport(report::run::kModeScreen, c, {});
}

// One grid row as the reader sees it: the label (the first text that is not an amount, after the member column)
// and the amounts by column (percentages and "--" left out).
struct Row {
    long row = 0;
    QString member, label;
    std::map<long, double> amounts;
};

bool AmountOf(const QString& text, double& value) {
    QString t = text.trimmed();
    if (t.isEmpty() || t.contains(u'%')) return false;
    t.remove(u',');
    bool ok = false;
    value = t.toDouble(&ok);
    return ok;
}

std::vector<Row> GridRows() {
    const platform::ReportGrid& g = report::Grid();
    const long member = statements::Memory().c.colEntity;
    std::vector<Row> rows;
    for (long r = 1; r <= report::GetUsedRowCount(); ++r) {
        Row row;
        row.row = r;
        if (member > 0) row.member = g.text(int(r), int(member)).trimmed();
        for (long c = member + 1; c < g.cols(); ++c) {
            if (g.column(int(c)).hidden) continue;  // the summary statements' keys
            const QString text = g.displayText(int(r), int(c));
            double v = 0;
            if (AmountOf(text, v))
                row.amounts[c] = v;
            else if (row.label.isEmpty() && !text.trimmed().isEmpty() && text.trimmed() != QStringLiteral("$"))
                row.label = text.trimmed();
        }
        rows.push_back(row);
    }
    return rows;
}

bool IsTotalAssets(const QString& label) { return label.toUpper().startsWith(QStringLiteral("TOTAL ASSETS")); }
// "Total LIABILITIES and Net Worth", "TOT LIAB + Net Worth", "Total LIABILITIES and Owner's Equity" ...
bool IsLiabilitiesAndNetWorth(const QString& label) {
    const QString u = label.toUpper();
    return u.startsWith(QStringLiteral("TOT")) && u.contains(QStringLiteral("LIAB")) &&
           (u.contains(QStringLiteral(" AND ")) || u.contains(u'+'));
}

// The checks of one member's block (or of the whole grid): account 1 once at most; TOTAL ASSETS equal to the
// liabilities and net worth in every amount column; with `linesAddUp`, the lines after the liabilities (the equity
// class and the net-worth lines) add up to the total net worth in every amount column but the basis columns'
// differences (`columns`: how many amount columns to add, from the first; 0 all). `balanceOnly`: only the first
// amount column must agree (report 18, whose net-worth lines repeat their amount as their budget).
void CheckBlock(const std::vector<Row>& rows, bool linesAddUp, int columns, bool balanceOnly = false) {
    for (const QString& name : kAccountOne) {
        int count = 0;
        for (const Row& r : rows) count += r.label == name;
        EXPECT_LE(count, 1) << name.toStdString();
    }
    // TOTAL ASSETS; the liabilities and net worth; the total net worth, the last total above them; the liabilities'
    // total above that (or TOTAL ASSETS, when the sheet has no liabilities).
    const Row *assets = nullptr, *both = nullptr, *netWorth = nullptr, *start = nullptr;
    for (const Row& r : rows) {
        if (IsTotalAssets(r.label) && assets == nullptr) assets = &r;
        if (IsLiabilitiesAndNetWorth(r.label) && both == nullptr) both = &r;
    }
    ASSERT_NE(assets, nullptr);
    ASSERT_NE(both, nullptr);
    for (const Row& r : rows) {
        if (r.row >= both->row) break;
        if (r.label.toUpper().startsWith(QStringLiteral("TOTAL "))) netWorth = &r;
    }
    for (const Row& r : rows) {
        if (netWorth == nullptr || r.row >= netWorth->row) break;
        if (&r == assets || r.label.toUpper().startsWith(QStringLiteral("TOTAL LIAB"))) start = &r;
    }
    ASSERT_FALSE(assets->amounts.empty());
    ASSERT_TRUE(both->amounts.count(assets->amounts.begin()->first)) << both->label.toStdString();
    int n = 0;
    for (const auto& [col, v] : assets->amounts) {
        if (balanceOnly && n++ > 0) break;
        const auto it = both->amounts.find(col);
        if (it == both->amounts.end()) continue;  // report 41's deferred tax stands under the assets only
        EXPECT_NEAR(it->second, v, 1.0) << both->label.toStdString() << " column " << col;
    }
    if (!linesAddUp) return;
    ASSERT_NE(netWorth, nullptr);
    ASSERT_NE(start, nullptr);
    n = 0;
    for (const auto& [col, total] : netWorth->amounts) {
        if (columns > 0 && n++ >= columns) break;
        double sum = 0;
        int lines = 0;
        for (const Row& r : rows)
            if (r.row > start->row && r.row < netWorth->row && r.amounts.count(col)) {
                sum += r.amounts.at(col);
                ++lines;
            }
        // Each line is rounded to the dollar on its own.
        EXPECT_NEAR(sum, total, 0.5 * lines + 0.01) << netWorth->label.toStdString() << " column " << col;
    }
}

// The reports of group 2 that close with a net worth (not the cash-account reports 42 to 45, nor 46, nor the
// statements of changes in net worth 5, 7 and 51, which walk the income classes).
bool ClosesWithNetWorth(int report) {
    return !(report >= 42 && report <= 46) && report != 5 && report != 7 && report != 51;
}

// The one-period sheets whose net-worth lines stand between the liabilities and the total net worth; their first
// amount column is the balance (the basis reports' other columns carry "--" and differences).
bool NetWorthLinesAddUp(int report) {
    switch (report) {
    case 13: case 14: case 16: case 17: case 18: case 40: case 41: case 52: case 8: return true;
    default: return false;
    }
}

const Row& RowLabelled(const std::vector<Row>& rows, const QString& member, const QString& label) {
    static const Row none;
    for (const Row& r : rows)
        if (r.member == member && r.label == label) return r;
    ADD_FAILURE() << "no row " << label.toStdString();
    return none;
}

double First(const Row& r) { return r.amounts.empty() ? -1e9 : r.amounts.begin()->second; }

}  // namespace

// Every balance sheet of group 2 at December 2008 for the household, the woodworks and the family, member by member:
// account 1 once at most, and TOTAL ASSETS = the liabilities and net worth in every column; in the one-period and
// 12-month sheets the lines under the liabilities add up to the total net worth.
//
// Balance Sheet Analysis (13) by hand, whole dollars:
//   household: assets 786,299.77, liabilities 269,882.27. Account 1 (Unrealized Gains) -2,265.00 at the start of
//     the year (a gain: credit, shown +2,265.00), 663.00 debit at its end (shown -663). Net worth at the start
//     717,203.55 - 273,735.91 - 2,265.00 = 441,202.64, less the years before 135,242.64 = beginning 305,960.00;
//     + 135,242.64 + the year's 75,877.86 + account 1's -663.00 = 516,417.50 = 786,299.77 - 269,882.27. Lines
//     305,960 + 135,243 + 75,878 - 663 = 516,418 = Total Net Worth; Unrealized Gains stands once (before: also in
//     the EQUITY class, so the lines above the total added to 515,755).
//   woodworks: assets 46,142.05, no liabilities at the year end. Owner's Draws (account 1) 48,000.00 drawn before
//     2008, 72,000.00 at its end (shown -72,000). Net worth at the start 37,603.60 - 1,000.00 + 48,000.00 =
//     84,603.60, less the years before 61,103.60 = beginning 23,500.00; lines 23,500 + 61,104 + 33,538 (the
//     year's 33,538.45) - 72,000 = 46,142 = Total Owner's Equity = TOTAL ASSETS. Before, Owner's Draws stood twice
//     and the lines added to -25,858.
//   family: the woodworks at 40 %: 9,400 + 24,441 + 13,415 - 28,800 = 18,456, Total Owner's Equity (40%) 18,457
//     (the unrounded lines, 18,456.82).
TEST(AccountOne, EveryBalanceSheetListsItOnceAndBalances) {
    StatementBook book(platform::Backend::Access, Books::Sample);
    STMT_REQUIRE_BOOK(book);
    struct Run {
        bool family;
        QString name;
    };
    const Run runs[] = {{false, kHousehold}, {false, kWoodworks}, {true, kFamily}};
    int checked = 0;
    for (const Run& run : runs) {
        std::vector<int> reports = run.family ? kBalanceFamilyOnly : kBalanceEntityOnly;
        reports.insert(reports.end(), kBalanceBoth.begin(), kBalanceBoth.end());
        for (int report : reports) {
            if (!ClosesWithNetWorth(report)) continue;
            SCOPED_TRACE(testing::Message() << "2-" << report << " " << run.name.toStdString());
            const qsizetype boxes = book.boxes().size();
            ASSERT_TRUE(RunReport(run.family, run.name, report));
            EXPECT_EQ(book.boxes().size(), boxes) << book.boxes().mid(boxes).join(u'|').toStdString();
            const std::vector<Row> rows = GridRows();
            // Member by member (a grid without a member column is one block).
            std::map<QString, std::vector<Row>> blocks;
            for (const Row& r : rows) blocks[r.member].push_back(r);
            for (const auto& [member, block] : blocks) {
                SCOPED_TRACE(member.toStdString());
                if (member.isEmpty() && blocks.size() > 1) continue;  // the heading rows before the members
                CheckBlock(block, NetWorthLinesAddUp(report), report == 8 ? 0 : 1, report == 18);
                if (HasFatalFailure()) {
                    ADD_FAILURE() << DumpGrid().toStdString();
                    return;
                }
            }
            ++checked;
        }
    }
    EXPECT_GE(checked, 30);

    // The figures of report 13 worked out above.
    ASSERT_TRUE(RunReport(false, kHousehold, 13));
    std::vector<Row> rows = GridRows();
    EXPECT_EQ(First(RowLabelled(rows, {}, QStringLiteral("Unrealized Gains"))), -663);
    EXPECT_EQ(First(RowLabelled(rows, {}, QStringLiteral("Net Worth-BEGINNING"))), 305960);
    EXPECT_EQ(First(RowLabelled(rows, {}, QStringLiteral("Total Net Worth"))), 516418);
    EXPECT_EQ(First(RowLabelled(rows, {}, QStringLiteral("TOTAL ASSETS"))), 786300);
    ASSERT_TRUE(RunReport(false, kWoodworks, 13));
    rows = GridRows();
    EXPECT_EQ(First(RowLabelled(rows, {}, QStringLiteral("Owner's Draws"))), -72000);
    EXPECT_EQ(First(RowLabelled(rows, {}, QStringLiteral("Owner's Equity-BEGINNING"))), 23500);
    EXPECT_EQ(First(RowLabelled(rows, {}, QStringLiteral("Total Owner's Equity"))), 46142);
    ASSERT_TRUE(RunReport(true, kFamily, 13));
    rows = GridRows();
    EXPECT_EQ(First(RowLabelled(rows, QStringLiteral("WOOD"), QStringLiteral("Owner's Draws"))), -28800);
    EXPECT_EQ(First(RowLabelled(rows, QStringLiteral("WOOD"), QStringLiteral("Total Owner's Equity (40%)"))), 18457);
    EXPECT_EQ(First(RowLabelled(rows, QStringLiteral("TARROW"), QStringLiteral("Unrealized Gains"))), -663);
}

// "Use Chart of Accounts Selection" with only the Stocks category chosen (Palmer Foods 8,070.00 at the end of
// 2008; the three other lots of the category were sold, 0.00): the balance sheets hold Palmer Foods alone, and
// account 1, which is not chosen, stays out of the net worth: TOTAL ASSETS 8,070 = Total LIABILITIES and Net Worth
// 8,070 (before: 7,407, account 1's -663 added though not chosen). The summary sheet's net worth is 8,070; the
// analysis shows the net-worth lines of the chosen accounts: beginning 9,330 (Palmer Foods at the start of the
// year) - the years before 135,243 = -125,913, + 135,243 + the year's income 75,878 + the change not from income
// (8,070 - 9,330 - 75,878 = -77,138) = 8,070.
TEST(AccountOne, OnlyWhenTheChartSelectionChoosesIt) {
    StatementBook book(platform::Backend::Access, Books::Sample);
    STMT_REQUIRE_BOOK(book);
    // The household's chart index, as the run loads it for the household.
    InitCommonArea();
    GLOBAL.IEntityNo = 1;
    chart::chart_index::LoadCOAIndex();
    const long count = GLOBAL.lCOAIdxCode[0];
    std::vector<long> tags = {0};
    bool inStocks = false;
    for (long i = 1; i <= count; ++i) {
        const int type = GLOBAL.ICOAIdxType[size_t(i)];
        if (type >= 1 && type <= 3)
            inStocks = type == 3 && ledger::legacy::groups::GetGroupName(GLOBAL.lCOAIdxRec[size_t(i)]).trimmed() ==
                                         QStringLiteral("Stocks");
        if (inStocks) tags.push_back(-i);
    }
    ASSERT_GE(tags.size(), 3u);  // the category and its lots
    for (int report : {11, 13}) {
        SCOPED_TRACE(report);
        // The run resets the selection when it loads an entity: the marks are stored again after that reset.
        report::RegisterBuiltInEngines();
        report::SetChartSelectionReset([&tags] {
            pickers::ResetChartSelection();
            pickers::StoreChartSelection(tags, std::vector<QString>(tags.size()));
        });
        InitCommonArea();
        GLOBAL.Rpt.UseCOASelection = true;
        app::SetPeriodNames(GLOBAL.sMonthNames);
        report::run::SetLastLoadedEntity(0);
        GLOBAL.ICommon[107] = 12;
        GLOBAL.ICommon[108] = GLOBAL.ICommon[109] = 2008;
        report::run::RunChoice c;
        c.group = 2;
        c.listPosition = 1;
        c.reportNo = report;
        c.entityChosen = true;
        c.chosenName = kHousehold;
        ASSERT_TRUE(report::run::RunSelectedReport(report::run::kModeScreen, c, {}));
        GLOBAL.Rpt.UseCOASelection = false;
        report::RegisterBuiltInEngines();
        const std::vector<Row> rows = GridRows();
        CheckBlock(rows, report == 13, 1);
        EXPECT_EQ(First(RowLabelled(rows, {}, QStringLiteral("TOTAL ASSETS"))), 8070) << DumpGrid().toStdString();
        EXPECT_EQ(First(RowLabelled(rows, {}, QStringLiteral("Total LIABILITIES and Net Worth"))), 8070);
        EXPECT_EQ(First(RowLabelled(rows, {}, QStringLiteral("Total Net Worth"))), 8070);
        for (const QString& name : kAccountOne)
            for (const Row& r : rows) EXPECT_NE(r.label, name);
    }
    pickers::ResetChartSelection();
}
