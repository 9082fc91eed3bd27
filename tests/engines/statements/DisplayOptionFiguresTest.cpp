// Display options of the balance sheets change no figure: the average fair market value adds every asset whether
// the account lines are asked for or not, and a symbol subtotal that stands in an account's place shows the "--" of
// an account without a cost basis. Run the way the selection dialog runs them, on the sample books
// (data/sample/README.md), for the household at the end of 2008.
#include <gtest/gtest.h>

#include <map>

#include "StatementBooks.h"
#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/FiscalCalendar.h"
#include "db/EntityTable.h"
#include "output/ReportOptionWords.h"
#include "platform/ReportGrid.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"
#include "report/ReportRun.h"

using namespace stmttest;

namespace {

const QString kHousehold = QStringLiteral("Hollis & Mae Tarrow");
const int16_t kHouseholdNo = 1;

// The balance sheet options of the household as stored, with the named check boxes set.
void SetBalanceOptions(const std::map<QString, bool>& boxes) {
    const output::OptionDialogSpec& d = *output::OptionDialogOf(2);
    output::OptionCells cells{};
    for (const output::OptionWordSpec& w : d.words) db::entity::GetEntityOption(kHouseholdNo, w.column, cells[size_t(w.cell)]);
    output::OptionValues v = output::DecodeOptionWords(d, cells);
    for (const auto& [key, on] : boxes) {
        bool found = false;
        for (const output::OptionCheckSpec& c : d.checks)
            if (key == QLatin1String(c.key)) {
                v.checks[size_t(c.index)] = on;
                found = true;
            }
        ASSERT_TRUE(found) << key.toStdString();
    }
    output::EncodeOptionWords(d, v, cells);
    for (const output::OptionWordSpec& w : d.words) db::entity::SetEntityOption(kHouseholdNo, w.column, cells[size_t(w.cell)]);
}

bool RunBalanceSheet(int report) {
    InitCommonArea();
    app::SetPeriodNames(GLOBAL.sMonthNames);
    report::RegisterBuiltInEngines();
    report::run::SetLastLoadedEntity(0);
    GLOBAL.ICommon[107] = 12;
    GLOBAL.ICommon[108] = GLOBAL.ICommon[109] = 2008;
    report::run::RunChoice c;
    c.group = 2;
    c.listPosition = 1;
    c.reportNo = report;
    c.entityChosen = true;
    c.chosenName = kHousehold;
    return report::run::RunSelectedReport(report::run::kModeScreen, c, {});
}

// The shown texts of the rows, by the text of their first column ("December", "Total"); without their empty cells
// when asked, by their first text.
std::map<QString, QStringList> RowsByFirstText(bool dropEmpty = false) {
    const platform::ReportGrid& g = report::Grid();
    std::map<QString, QStringList> rows;
    for (long r = 1; r <= report::GetUsedRowCount(); ++r) {
        QStringList texts;
        for (int c = 1; c < g.cols(); ++c)
            if (!g.column(c).hidden) texts << g.displayText(int(r), c).trimmed();
        if (dropEmpty) texts.removeAll(QString());
        if (!texts.isEmpty() && !texts.first().isEmpty()) rows[texts.first()] = texts;
    }
    return rows;
}

}  // namespace

// Average Fair Market Value with "Accounts" off: the same months, total, average and distribution as with it on.
// December by hand: cash = First Harbor Checking 64,193.65 + Harbor Savings 72,841.62 + Brenner Brokerage Cash
// 75,398.00 = 212,433.27, shown 212,433; the total is the sheet's TOTAL ASSETS 786,300 (2-13), so the other assets
// are 786,300 - 212,433 = 573,867. The distribution is 5 % of the average total: 9,076,520 / 12 = 756,377 (756,376.6),
// x 5 % = 37,819. Before, with the account lines off no asset was added: every month read nothing.
TEST(DisplayOptionFigures, AverageFairMarketValueAddsTheAssetsWithTheAccountLinesOff) {
    StatementBook book(platform::Backend::Access, Books::Sample);
    STMT_REQUIRE_BOOK(book);
    std::map<bool, std::map<QString, QStringList>> runs;
    for (bool accounts : {true, false}) {
        SCOPED_TRACE(accounts ? "Accounts on" : "Accounts off");
        SetBalanceOptions({{QStringLiteral("Accounts"), accounts}});
        ASSERT_TRUE(RunBalanceSheet(46));
        runs[accounts] = RowsByFirstText();
        const std::map<QString, QStringList>& rows = runs[accounts];
        ASSERT_EQ(rows.count(QStringLiteral("December")), 1u) << DumpGrid().toStdString();
        EXPECT_EQ(rows.at(QStringLiteral("December")),
                  (QStringList{"December", "212,433", "573,867", "786,300"}));
        ASSERT_EQ(rows.count(QStringLiteral("Total")), 1u);
        EXPECT_EQ(rows.at(QStringLiteral("Total")).last(), QStringLiteral("9,076,520"));
        ASSERT_EQ(rows.count(QStringLiteral("Average")), 1u);
        EXPECT_EQ(rows.at(QStringLiteral("Average")).last(), QStringLiteral("756,377"));
        ASSERT_EQ(rows.count(QStringLiteral("Qualifying Distribution (5%)")), 1u);
        EXPECT_EQ(rows.at(QStringLiteral("Qualifying Distribution (5%)")).last(), QStringLiteral("37,819"));
    }
    EXPECT_EQ(runs[true], runs[false]);
}

// Deferred Tax Report with the accounts off and symbol subtotals on: each account stands as its symbol's subtotal.
// An account without a cost basis (a bank account, a card, the mortgage) shows "--" as its deferred tax there, as
// its own line does; before, its subtotal read 0. The two lots of the Meridian Income Fund (MINCX) share one line
// named by their common name: balance 11,800.00 + 13,334.00 = 25,134, tax basis 12,000.00 + 13,059.50 = 25,059.50,
// shown 25,060; difference 25,134.00 - 25,059.50 = 74.50, shown 75 (the lots' own lines show -200 and 275; the
// subtotal once added their rounded tax bases and read 74); deferred tax 74.50 x 31 % = 23.095, shown 23.
TEST(DisplayOptionFigures, SymbolSubtotalOfAnAccountWithoutCostBasisShowsNoDeferredTax) {
    StatementBook book(platform::Backend::Access, Books::Sample);
    STMT_REQUIRE_BOOK(book);
    SetBalanceOptions({{QStringLiteral("Accounts"), false},
                       {QStringLiteral("SymbolSubtotals"), true},
                       {QStringLiteral("Difference"), true}});
    ASSERT_TRUE(RunBalanceSheet(41));
    // Name, Balance, Tax Basis, Difference, Deferred Tax.
    const std::map<QString, QStringList> rows = RowsByFirstText(true);
    const QStringList expected[] = {
        {"First Harbor Checking", "64,194", "64,194", "--", "--"},
        {"Harbor Visa", "847", "847", "--", "--"},
        {"Alder Lane Mortgage", "269,035", "269,035", "--", "--"},
        {"Meridian Income Fund", "25,134", "25,060", "75", "23"},
        {"Palmer Foods", "8,070", "8,520", "-450", "-140"},
    };
    for (const QStringList& line : expected) {
        ASSERT_EQ(rows.count(line.first()), 1u) << line.first().toStdString() << "\n" << DumpGrid().toStdString();
        EXPECT_EQ(rows.at(line.first()), line);
    }
}
