// The statements read only some columns of this year's Balances rows (statements::BalanceColumnsOfLoad); a value
// they leave out reads as NaN, never as zero. Every statement of groups 1 and 2, for the sample household and for
// the sample family, at two as-of months, is run twice the way the selection dialog runs it: once with the chosen
// columns and once with every column read (ledger::balances::EveryColumnScope). A report that used a column the
// choice leaves out would show the NaN in its grid, so the two grids must be the same text, cell by cell.
#include <gtest/gtest.h>

#include "StatementBooks.h"
#include "StatementCatalogues.h"
#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/FiscalCalendar.h"
#include "db/EntityTable.h"
#include "ledger/BalancesTable.h"
#include "output/ReportOptionWords.h"
#include "platform/ReportGrid.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"
#include "report/ReportRun.h"
#include "engines/statements/StatementState.h"
#include "engines/statements/Statements.h"

using namespace stmttest;

namespace {

const QString kHousehold = QStringLiteral("Hollis & Mae Tarrow");
const QString kFamily = QStringLiteral("Tarrow Family");

struct RunResult {
    bool done = false;
    QString grid;
    QStringList boxes;
};

RunResult RunOnce(StatementBook& book, bool family, int group, int report, int month) {
    InitCommonArea();
    app::SetPeriodNames(GLOBAL.sMonthNames);
    report::RegisterBuiltInEngines();
    report::run::SetLastLoadedEntity(0);
    const bool multiYear = kMultiYear.count({group, report}) != 0;
    GLOBAL.ICommon[107] = int16_t(month);
    GLOBAL.ICommon[108] = int16_t(multiYear ? 2006 : 2008);
    GLOBAL.ICommon[109] = 2008;
    report::run::RunChoice c;
    c.group = group;
    c.listPosition = 1;
    c.reportNo = report;
    c.familyChosen = family;
    c.entityChosen = !family;
    c.chosenName = family ? kFamily : kHousehold;
    const qsizetype boxesBefore = book.boxes().size();
    RunResult r;
    r.done = report::run::RunSelectedReport(report::run::kModeScreen, c, {});
    r.grid = DumpGrid();
    r.boxes = book.boxes().mid(boxesBefore);
    return r;
}

// Every check box of the income and balance sheet options on, each option group at its button `choice` (or its
// last), written into the option words of the sample's three entities, as Options' OK writes them.
void SetEveryOption(int choice) {
    for (int group : {1, 2}) {
        const output::OptionDialogSpec& d = *output::OptionDialogOf(group);
        output::OptionCells cells{};
        output::OptionValues v = output::DecodeOptionWords(d, cells);
        for (size_t i = 1; i < v.checks.size(); ++i) v.checks[i] = true;
        for (size_t g = 0; g < d.groups.size(); ++g) {
            const auto& buttons = d.groups[g].buttons;
            v.choices[g] = buttons[std::min(size_t(choice), buttons.size() - 1)].index;
        }
        output::EncodeOptionWords(d, v, cells);
        for (int16_t entity = 1; entity <= 3; ++entity)
            for (const auto& w : d.words) db::entity::SetEntityOption(entity, w.column, cells[size_t(w.cell)]);
    }
}

}  // namespace

TEST(StatementBalanceColumns, TheLoadNamesWhatTheBuildersUse) {
    using ledger::balances::Series;
    // An income statement, a balance sheet, a cash flow, and the reports that show or add a basis.
    const struct {
        int report;
        bool basis;
    } reports[] = {{4, false}, {13, false}, {25, false}, {16, true}, {17, true}, {41, true}, {52, true}, {51, true}};
    for (const auto& r : reports) {
        SCOPED_TRACE(r.report);
        const ledger::balances::RowColumns c = statements::BalanceColumnsOfLoad(6, r.report);
        EXPECT_TRUE(c.has(Series::Payment));
        for (int p = 0; p <= 12; ++p) {
            EXPECT_TRUE(c.has(Series::Balance, p)) << p;
            EXPECT_EQ(c.has(Series::Budget, p), p > 0) << p;  // the table has no Budget0
            EXPECT_EQ(c.has(Series::Cost, p), r.basis && (p == 0 || p == 6)) << p;
            EXPECT_EQ(c.has(Series::Tax, p), r.basis && (p == 0 || p == 6)) << p;
            EXPECT_EQ(c.has(Series::Qty, p), p == 6) << p;
            EXPECT_EQ(c.has(Series::Price, p), p == 6) << p;
            EXPECT_EQ(c.has(Series::EvalDate, p), p == 6) << p;
        }
        EXPECT_FALSE(c.every());
    }
}

// Every statement of both groups, household and family (the catalogues of the golden files), at June and December,
// with the sample's options and with every option on (each option group's choices in turn): the chosen columns give
// the grid that every column gives.
class StatementBalanceColumnsOn : public testing::TestWithParam<platform::Backend> {};

INSTANTIATE_TEST_SUITE_P(Backends, StatementBalanceColumnsOn,
                         testing::Values(platform::Backend::Access, platform::Backend::MySql),
                         [](const testing::TestParamInfo<platform::Backend>& info) {
                             return info.param == platform::Backend::MySql ? "MariaDb" : "Sqlite";
                         });

TEST_P(StatementBalanceColumnsOn, EveryStatementGivesTheSameGridAsWithEveryColumn) {
    StatementBook book(GetParam(), Books::Sample);
    STMT_REQUIRE_BOOK(book);
    int runs = 0;
    for (int options = -1; options < 3; ++options) {
        if (options >= 0) SetEveryOption(options);
        for (const auto& [run, family] : EveryStatement()) {
            const auto [group, report] = run;
            for (int month : {6, 12}) {
                SCOPED_TRACE(testing::Message() << group << "-" << report << (family ? " family" : " entity")
                                                << " month " << month << " options " << options);
                RunResult every;
                {
                    ledger::balances::EveryColumnScope scope;
                    every = RunOnce(book, family, group, report, month);
                }
                const RunResult chosen = RunOnce(book, family, group, report, month);
                ASSERT_TRUE(every.done);
                EXPECT_TRUE(every.boxes.isEmpty()) << every.boxes.join(u'|').toStdString();
                EXPECT_EQ(chosen.boxes.join(u'|').toStdString(), every.boxes.join(u'|').toStdString());
                ASSERT_EQ(chosen.grid.toStdString(), every.grid.toStdString());
                ++runs;
            }
        }
    }
    EXPECT_EQ(runs, 4 * 2 * int(EveryStatement().size()));
}
