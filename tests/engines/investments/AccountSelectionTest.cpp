// The investment reports' account selection: the account qualifier of the pass and the chart selection of the
// selection dialog's "Use Chart of Accounts Selection" box, on the books of InvestmentBooks.h.
#include <gtest/gtest.h>

#include "InvestmentBooks.h"
#include "app/CommonArea.h"
#include "chart/ChartIndexTable.h"
#include "db/SqlExecutor.h"
#include "engines/investments/InvestmentRun.h"
#include "pickers/ChartSelection.h"
#include "report/ReportGridInterface.h"

using namespace invtest;
using investments::Memory;

namespace {

class InvestmentSelection : public testing::TestWithParam<platform::Backend> {
protected:
    void TearDown() override { pickers::ResetChartSelection(); }
};

INSTANTIATE_TEST_SUITE_P(Backends, InvestmentSelection,
                         testing::Values(platform::Backend::Access, platform::Backend::MySql),
                         [](const testing::TestParamInfo<platform::Backend>& info) {
                             return info.param == platform::Backend::MySql ? "MariaDb" : "Sqlite";
                         });

void Exec(const QString& sql) {
    platform::RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL(sql, rs, error, true);
    ASSERT_EQ(error, 0) << sql.toStdString();
}

long ChartPosition(long account) {
    chart::chart_index::LoadCOAIndex();
    for (long i = 1; i <= GLOBAL.lCOAIdxCode[0]; ++i)
        if (GLOBAL.ICOAIdxType[size_t(i)] >= 4 && GLOBAL.lCOAIdxRec[size_t(i)] == account) return i;
    return -1;
}

double Value(long row, long col) { return invtest::ShownValue(row, col); }

// The report's grand total: {basis, value}.
std::pair<double, double> Total(const QString& caption) {
    const auto& c = Memory().c;
    const long row = FindRow(c.category, caption) + FindRow(c.security, caption);
    if (row <= 0) return {-1, -1};
    return {Value(row, c.basis), Value(row, c.value)};
}

}  // namespace

// Qualifier A keeps Acme Corp Lot 1/A (100 x 30 = 3,000, basis 2,000) and drops Acme Corp Lot 2/B and every account
// without a qualifier; shown with its qualifier (word 114 bit 32 clear) and with no ACME subtotal, as it stands
// alone.
// Without a qualifier both lots count again (11,004 / 9,381).
TEST_P(InvestmentSelection, QualifierKeepsOneOfTwoHoldings) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    Exec(QStringLiteral("UPDATE Accounts SET Account_Name = 'Acme Corp Lot 1/A' WHERE Entity_No = 1 AND Account_No = 4"));
    Exec(QStringLiteral("UPDATE Accounts SET Account_Name = 'Acme Corp Lot 2/B' WHERE Entity_No = 1 AND Account_No = 5"));
    SetRunGlobals(1, kUnrealizedAndSold);
    GLOBAL.sAcctQual = QStringLiteral("A");
    ASSERT_EQ(RunInvestment(4), 0);
    const auto& c = Memory().c;
    SCOPED_TRACE(DumpGrid().toStdString());
    const long lot1 = FindRow(c.security, QStringLiteral("Acme Corp Lot 1/A"));
    ASSERT_GT(lot1, 0);
    EXPECT_EQ(Cell(lot1, c.qualifier), QStringLiteral("A"));
    EXPECT_EQ(FindRow(c.security, QStringLiteral("Acme Corp Lot 2/B")), 0);
    EXPECT_EQ(FindRow(c.security, QStringLiteral("Broker Cash")), 0);
    EXPECT_EQ(FindRow(c.security, QStringLiteral("City Bond")), 0);
    EXPECT_EQ(FindRow(c.security, QStringLiteral("Acme Corp Lot")), 0);
    EXPECT_EQ(Total(QStringLiteral("TOTAL ALL SECURITIES")), std::make_pair(2000.0, 3000.0));

    // The qualifier also picks the activity report's lines: Lot 2/B's purchase is not listed.
    ASSERT_EQ(RunInvestment(19), 0);
    EXPECT_GT(FindRow(c.security, QStringLiteral("Acme Corp Lot 1/A")), 0) << DumpGrid().toStdString();
    EXPECT_EQ(FindRow(c.security, QStringLiteral("Acme Corp Lot 2/B")), 0);
    EXPECT_EQ(FindRow(c.security, QStringLiteral("Later Co")), 0);

    GLOBAL.sAcctQual.clear();
    ASSERT_EQ(RunInvestment(4), 0);
    EXPECT_EQ(Total(QStringLiteral("TOTAL ALL SECURITIES")), std::make_pair(9381.0, 11004.0));
    EXPECT_TRUE(book.boxes().isEmpty());
}

// Only Acme Corp Lot 2 marked in the chart selection: with the box checked report 4 lists it alone (1,500 for a basis
// of 1,250.50 shown as 1,251); with the box cleared the marks do not count. Report 1 of entity 3 with only Lake Lot
// marked: cost 50,000, value 60,000, income 1,200 (Farm Partnership and Mill Building left out).
TEST_P(InvestmentSelection, ChartSelectionKeepsTheMarkedHolding) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    SetRunGlobals(1, kUnrealizedAndSold);
    const long lot2 = ChartPosition(5);
    ASSERT_GT(lot2, 0);
    pickers::ResetChartSelection();
    pickers::StoreChartSelection({0, -lot2}, {"Chart", "Acme Corp Lot 2"});
    GLOBAL.Rpt.UseCOASelection = true;
    ASSERT_EQ(RunInvestment(4), 0);
    const auto& c = Memory().c;
    {
        SCOPED_TRACE(DumpGrid().toStdString());
        EXPECT_GT(FindRow(c.security, QStringLiteral("Acme Corp Lot 2")), 0);
        EXPECT_EQ(FindRow(c.security, QStringLiteral("Acme Corp Lot 1")), 0);
        EXPECT_EQ(FindRow(c.security, QStringLiteral("City Bond")), 0);
        EXPECT_EQ(Total(QStringLiteral("TOTAL ALL SECURITIES")), std::make_pair(1251.0, 1500.0));
    }
    GLOBAL.Rpt.UseCOASelection = false;
    ASSERT_EQ(RunInvestment(4), 0);
    EXPECT_EQ(Total(QStringLiteral("TOTAL ALL SECURITIES")), std::make_pair(9381.0, 11004.0));

    SetRunGlobals(3, kUnrealized);
    const long lake = ChartPosition(6);
    ASSERT_GT(lake, 0);
    pickers::ResetChartSelection();
    pickers::StoreChartSelection({0, -lake}, {"Chart", "Lake Lot"});
    GLOBAL.Rpt.UseCOASelection = true;
    ASSERT_EQ(RunInvestment(1), 0);
    SCOPED_TRACE(DumpGrid().toStdString());
    const long total = FindRow(c.security, QStringLiteral("TOTAL LONG-TERM INVESTMENTS"));
    ASSERT_GT(total, 0);
    EXPECT_DOUBLE_EQ(Value(total, c.basis), 50000);
    EXPECT_DOUBLE_EQ(Value(total, c.value), 60000);
    EXPECT_DOUBLE_EQ(Value(total, c.income), 1200);
    EXPECT_EQ(FindRow(c.security, QStringLiteral("Farm Partnership")), 0);
    EXPECT_TRUE(book.boxes().isEmpty());
}
