#include <gtest/gtest.h>

#include <initializer_list>

#include "app/CommonArea.h"
#include "platform/ErrorBox.h"
#include "platform/GridToolkit.h"
#include "platform/ReportGrid.h"
#include "report/GridPreparation.h"
#include "report/ReportGridInterface.h"
#include "report/ReportHeading.h"
#include "report/ReportTotals.h"
#include "report/RestartableStep.h"
#include "report/SavedReportFiles.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"
#include "report/TestEngine.h"

using namespace report;
using testengine::TestEngine;

namespace {

QStringList Column(long col) {
    QStringList out;
    for (long r = 0; r < Grid().rows(); ++r) out << Grid().displayText(static_cast<int>(r), static_cast<int>(col));
    return out;
}

// A grid of payee lines (column 1, the break) with amounts (column 3, totalled), one line a text of tab-separated cells.
void PayeeLines(std::initializer_list<const char*> lines) {
    Grid().clear(1, 4);
    SetColumnCount(4);
    SetBreakColumn(1);
    SetTotalColumn(3);
    Grid().setColDataType(3, platform::TypeDouble);
    Grid().setColFormat(3, "#,###.00");
    for (const char* line : lines) Grid().addItem(line);
}

class ReportGridInterface : public ::testing::Test {
protected:
    TempFolders folders;
    ScopedScriptedUi ui;
    void SetUp() override { GLOBAL.Rpt.optEntity = true; }
};

}  // namespace

TEST_F(ReportGridInterface, RowsGrowInStepsOf500) {
    Grid().clear(2, 3);
    SetUsedRowCount(0);
    EXPECT_EQ(NextGridRow(), 1);
    EXPECT_EQ(Grid().rows(), 2);
    EXPECT_EQ(NextGridRow(), 2);
    EXPECT_EQ(Grid().rows(), 502);
    for (int i = 3; i <= 502; ++i) NextGridRow();
    EXPECT_EQ(GetUsedRowCount(), 502);
    EXPECT_EQ(Grid().rows(), 1002);
    EXPECT_EQ(GetLastGridRow(), 1001);
    SyncUsedRowCount();
    EXPECT_EQ(GetUsedRowCount(), 1001);
}

// A report step that writes a line of an earlier step's kind, lines of 10, 20 and 30 that it adds into the run's
// sum, and a total row; its first try fails after the line of 20. By hand: Retry leaves "Before", the three lines
// and the total of 60 once, the grid as a run without the failure leaves it (rows, marks, row count); Ignore keeps
// the failed try's two lines and their sum of 30 and goes on; Abort keeps them too and leaves the runner.
TEST_F(ReportGridInterface, RestartableStepStartsAgainWhereItBegan) {
    auto runStep = [&](bool fail, const char* answer, double& sum) {
        Grid().clear(2, 3);
        SetUsedRowCount(0);
        AddRowText(1, "Before");
        sum = 0;
        if (answer) ui->addAnswers({answer});
        platform::StepRunner run = platform::StepRunner::withContext("Creating Test");
        RunRestartableStep(
            run,
            [&] {
                for (double amount : {10.0, 20.0, 30.0}) {
                    const long row = AddRowText(1, "Line");
                    SetCellNumber(2, row, amount);
                    sum += amount;
                    if (amount == 20 && fail) {
                        fail = false;
                        throw platform::RuntimeError(7, "Out of memory");
                    }
                }
                const long row = AddRowText(1, "Total");
                SetCellNumber(2, row, sum);
                MarkTotalRow(row);
            },
            sum);
        return run.aborted();
    };
    double sum = 0;
    EXPECT_FALSE(runStep(false, nullptr, sum));
    const QString clean = Grid().dump();
    EXPECT_EQ(sum, 60);
    EXPECT_TRUE(ui->shown().isEmpty());

    struct Case {
        const char* answer;
        QStringList names;
        double sum;
        bool aborted;
    };
    for (const Case& c : {Case{"Retry", {"Before", "Line", "Line", "Line", "Total"}, 60, false},
                          Case{"Ignore", {"Before", "Line", "Line"}, 30, false},
                          Case{"Abort", {"Before", "Line", "Line"}, 30, true}}) {
        SCOPED_TRACE(c.answer);
        ui->clearShown();
        EXPECT_EQ(runStep(true, c.answer, sum), c.aborted);
        ASSERT_EQ(ui->shown().size(), 1);
        EXPECT_EQ(sum, c.sum);
        QStringList names;
        for (long r = 1; r <= GetUsedRowCount(); ++r) names << GetCellText(r, 1);
        EXPECT_EQ(names, c.names);
        if (c.sum == 60) {
            EXPECT_EQ(Grid().dump(), clean);
            EXPECT_EQ(GetCellValue(5, 2), 60);
            EXPECT_TRUE(IsTotalRow(5));
        }
    }

    // Put back, the mark leaves the rows above the used ones alone and every later row blank, without the kind,
    // hidden mark or height the step gave it, and the grid at its row count.
    Grid().clear(2, 3);
    SetUsedRowCount(0);
    AddRowText(1, "Kept");
    const GridRowsMark mark;
    for (int i = 0; i < 3; ++i) {
        const long row = AddRowText(1, "Gone");
        MarkSubtotalRow(row);
        Grid().setRowHidden(int(row), true);
        Grid().setRowHeight(int(row), 500);
    }
    ASSERT_EQ(Grid().rows(), 502);
    mark.restore();
    EXPECT_EQ(GetUsedRowCount(), 1);
    EXPECT_EQ(Grid().rows(), 2);
    EXPECT_EQ(GetCellText(1, 1), "Kept");
    EXPECT_EQ(NextGridRow(), 2);
    EXPECT_EQ(GetCellText(2, 1), "");
    EXPECT_FALSE(IsSubtotalRow(2));
    EXPECT_FALSE(Grid().rowHidden(2));
    EXPECT_EQ(Grid().hiddenRowCount(), 0);
    EXPECT_EQ(Grid().customRowHeightCount(), 0);
}

TEST_F(ReportGridInterface, GuardsOfTheWriters) {
    Grid().clear(3, 4);
    SetUsedRowCount(0);
    const long row = AddRowText(0, "entity");  // Entity mode: no entity column
    EXPECT_EQ(row, 1);
    EXPECT_TRUE(IsRowBlankExcept(1, 0));
    EXPECT_NO_THROW(SetCellText(4, 1, "x"));   // col = Cols: nothing, no error
    EXPECT_THROW(SetCellText(1, 3, "x"), platform::RuntimeError);  // row = Rows: the grid's error
    PutCellText(0, 1, "fixed");
    EXPECT_EQ(GetCellText(1, 0), "fixed");
    SetCellText(0, 1, "not written");
    EXPECT_EQ(GetCellText(1, 0), "fixed");
    EXPECT_FALSE(IsRowBlankExcept(0, 1));
    SetCellText(2, 2, "only");
    EXPECT_TRUE(IsRowBlankExcept(2, 2));
    EXPECT_FALSE(IsRowBlankExcept(2, 1));
    SetCellNumber(3, 2, -1234.5);
    EXPECT_EQ(GetCellText(2, 3), "-1234.5");
    EXPECT_DOUBLE_EQ(CellValuePlus(2, 3, 0.5), -1234.0);
    EXPECT_EQ(Grid().alignment(2, 3), platform::AlignRightCenter);
}

TEST_F(ReportGridInterface, ColumnKeysFollowTheMode) {
    GLOBAL.Rpt.optEntity = false;
    GLOBAL.Rpt.optFamily = true;
    Grid().clear(2, 1);
    SetColumnCount(5);
    QStringList keys;
    for (int c = 1; c <= 5; ++c) keys << Grid().column(c).key;
    EXPECT_EQ(keys, (QStringList{"0", "1", "2", "3", "4"}));
    EXPECT_EQ(GetColumnKey(3), 2);
    long entityCol = -1, offset = -1;
    GetEntityColumn(entityCol, offset);
    EXPECT_EQ(entityCol, 1);
    EXPECT_EQ(offset, 1);

    GLOBAL.Rpt.optFamily = false;
    GLOBAL.Rpt.optEntity = true;
    SetColumnCount(5);
    keys.clear();
    for (int c = 1; c <= 5; ++c) keys << Grid().column(c).key;
    EXPECT_EQ(keys, (QStringList{"1", "2", "3", "4", "5"}));
    GetEntityColumn(entityCol, offset);
    EXPECT_EQ(entityCol, 0);
    ClearEntityColumn(entityCol, offset);
    EXPECT_EQ(offset, 0);

    // Neither option set: Family, with focus moved to its option.
    GLOBAL.Rpt.optEntity = false;
    int focused = 0;
    GLOBAL.Rpt.FocusFamilyOption = [&] { ++focused; };
    EXPECT_EQ(FamilyOrEntityChoice(), 1);
    EXPECT_EQ(focused, 1);
}

TEST_F(ReportGridInterface, AmountAndPercentFormats) {
    Grid().clear(2, 6);
    struct Case { bool commas, cents; const char* format; const char* shown; } cases[] = {
        {true, true, "#,###.00", "1,234.50"}, {true, false, "#,##0", "1,235"},
        {false, true, "####.00", "1234.50"}, {false, false, "###0", "1235"}};
    for (const auto& c : cases) {
        FormatAmountColumn(1, c.commas, c.cents, false);
        SetCellNumber(1, 1, 1234.5);
        EXPECT_EQ(Grid().column(1).format, c.format);
        EXPECT_EQ(Grid().displayText(1, 1), c.shown);
        EXPECT_EQ(Grid().alignment(1, 1), platform::AlignRightCenter);  // the number's own alignment
    }
    EXPECT_EQ(Grid().column(1).dataType, platform::TypeDouble);
    FormatPercentColumn(2, true, 0);
    EXPECT_EQ(Grid().column(2).format, "#,##0%");
    FormatPercentColumn(2, true, 3);
    EXPECT_EQ(Grid().column(2).format, "#,###.000%");
    EXPECT_EQ(Grid().column(2).dataType, platform::TypeSingle);
    FormatAmountColumns(5, 3, true, true, true);
    for (int c = 3; c <= 5; ++c) EXPECT_EQ(Grid().column(c).data.toInt(), RoleTotal) << c;
}

// A grid cleared for a new report keeps the former report's rows, empty, for the rows to come. The new report's
// columns, set up before it writes a line, leave those rows as a fresh grid's: a text it writes later into an amount
// or percent column stands in the column's own alignment (left for a text), not right-aligned as the amounts the
// set-up meant. Rows the report has written when a column is formatted take the amounts' alignment as before.
TEST_F(ReportGridInterface, ColumnsSetUpAfterAnotherReportLeaveTheEmptyRowsAsAFreshGrids) {
    Grid().clear(40, 6);
    for (int r = 1; r < 40; ++r) Grid().setText(r, 2, QStringLiteral("%1.00").arg(r));
    ClearReportGrid();
    ASSERT_GE(Grid().rows(), 40);
    FormatAmountColumn(2, true, true, false);
    FormatPercentColumn(3, false, 1);
    SetTextColumnRight(4);
    PutCellText(2, 5, QStringLiteral("Bank Accounts"));
    PutCellText(3, 6, QStringLiteral("Acct 4471-2090"));
    EXPECT_EQ(Grid().alignment(5, 2), Grid().column(2).alignment);
    EXPECT_EQ(Grid().alignment(5, 2), platform::AlignGeneral);
    EXPECT_EQ(Grid().alignment(6, 3), Grid().column(3).alignment);
    EXPECT_EQ(Grid().alignment(7, 4), platform::AlignRightCenter);  // a column of right-aligned texts, by the column
    SetUsedRowCount(3);
    FormatAmountColumn(5, true, true, false);
    EXPECT_EQ(Grid().alignment(2, 5), platform::AlignRightTop);
    EXPECT_EQ(Grid().alignment(3, 5), platform::AlignRightTop);
    EXPECT_EQ(Grid().alignment(4, 5), platform::AlignGeneral);
}

// A share written into a percent column as a number shows as the engines write a percentage's text: every decimal
// of the options kept, no leading zero, so that a zero share reads ".0%" (not ".%") and a whole one "50.0%".
TEST_F(ReportGridInterface, APercentColumnShowsEveryDecimalOfAShare) {
    const struct {
        int decimals;
        double share;
        const char* shown;
    } cases[] = {
        {1, 0, ".0%"},       {1, 0.5, "50.0%"},  {1, 1, "100.0%"},      {1, 0.1234, "12.3%"}, {1, -0.523, "-52.3%"},
        {1, 0.0004, ".0%"},  {1, 12.345, "1,234.5%"}, {0, 0, "0%"},     {0, 0.125, "13%"},    {0, -0.005, "-1%"},
        {2, 0, ".00%"},      {2, 0.0005, ".05%"}, {3, 0.5, "50.000%"},  {9, 0, ".000000000%"},
    };
    for (const auto& c : cases) {
        Grid().clear(2, 3);
        FormatPercentColumn(2, false, c.decimals);
        SetCellNumber(2, 1, c.share);
        EXPECT_EQ(Grid().displayText(1, 2).toStdString(), c.shown) << c.decimals << " decimals, " << c.share;
    }
}

TEST_F(ReportGridInterface, SortCodes) {
    Grid().clear(2, 4);
    FormatAmountColumn(2, true, true, false);
    SetColumnSortOrder(1, "A");
    SetColumnSortOrder(2, "D");
    EXPECT_EQ(Grid().column(1).sort, platform::SortGenericAscending);
    EXPECT_EQ(Grid().column(2).sort, platform::SortNumericDescending);
    SetColumnSortOrder(2, " ");
    EXPECT_EQ(Grid().column(2).sort, platform::SortNone);
    EXPECT_TRUE(ui->shown().isEmpty());
    SetColumnSortOrder(1, "X");
    EXPECT_EQ(Grid().column(1).sort, platform::SortNone);
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text, "Invalid sort seq" "X");
    SetColumnSortOrder(4, "A");  // outside 1 .. Cols - 1: nothing
    EXPECT_EQ(ui->shown().size(), 1);
}

TEST_F(ReportGridInterface, RemoveBlankRowsExaminesOnlyTheRange) {
    Grid().clear(7, 3);
    for (int r = 1; r < 7; ++r) Grid().setText(r, 1, QString::number(r));
    Grid().setText(3, 1, "  ");
    Grid().setText(5, 1, "");
    Grid().setText(6, 1, "");
    RemoveBlankRows(5, 2);
    EXPECT_EQ(Column(1), (QStringList{"", "1", "2", "4", "", ""}));
    // A hidden column does not count.
    Grid().clear(3, 3);
    Grid().setText(1, 2, "hidden text");
    HideColumn(2);
    RemoveBlankRows(1, 3);
    EXPECT_EQ(Grid().rows(), 1);
}

TEST_F(ReportGridInterface, DrillDownColumnsAndColours) {
    SetAccountColumn(-3);
    EXPECT_EQ(GetAccountColumn(), 0);
    EXPECT_TRUE(IsAccountColumn(0));
    SetPayeeColumn(4);
    EXPECT_TRUE(IsPayeeColumn(4));
    EXPECT_EQ(GetSecondColor(), 0x80000002L);
    SetShadeTotalColor(0xC0C0C0);
    EXPECT_EQ(GetShadeTotalColor(), 0xC0C0C0);
}

TEST_F(ReportGridInterface, TestEngineWritesTheReport) {
    GLOBAL.Rpt.UnderlineTotals = true;
    TestEngine engine;
    engine.Run("Tarrow");
    EXPECT_EQ(Grid().dump(),
              "rows=9 cols=4 fixed=1,1 wrap=1 merge=0\n"
              "col 0 key= w=-1 align=9 type=0 fmt= sort=0 data=\n"
              "col 1 key=1 w=-1 align=9 type=0 fmt= sort=0 merge data=\n"
              "col 2 key=2 w=-1 align=9 type=0 fmt= sort=0 data=2\n"
              "col 3 key=3 w=-1 align=9 type=5 fmt=#,###.00 sort=0 data=1\n"
              "0||Payee{u}{a3}|Category{u}{a3}|Amount{u}{a3}\n"
              "1 k4||Food{u}||{a6}\n"
              "2||Grocer|Food|10.00{a7}\n"
              "3||Baker|Food|20.50{line1}{a7}\n"
              "4 S k2||Total Food||30.50{a7}\n"
              "5 k7|| ||\n"
              "6||Landlord|Rent|1,000.00{line1}{a7}\n"
              "7 S k2||Total Rent||1,000.00{a7}\n"
              "8 S k3||Total||1,030.50{line100}{a7}\n");
    EXPECT_EQ(Grid().cellData(0, 2).toString(), "Category");
    EXPECT_TRUE(IsSubtotalRow(4));
    EXPECT_TRUE(IsTotalRow(8));
    EXPECT_TRUE(IsGroupCaptionRow(1));
    EXPECT_FALSE(IsGridEmpty());
}

// A report none of whose columns the grid can total keeps its own total lines under Show Totals: nothing would take
// their place. Show Totals off hides them, with the captions it would take away, and on again shows them as they
// were; no line is removed or added.
TEST_F(ReportGridInterface, ShowTotalsKeepsTheOwnTotalsOfAReportWithoutTotalsColumns) {
    TestEngine engine;
    engine.Run("Tarrow");
    Grid().setColData(2, RoleNone);
    Grid().setColData(3, RoleNone);
    const int rows = Grid().rows();
    GLOBAL.Rpt.ShowTotals = true;
    ApplyShowTotals();
    EXPECT_EQ(Grid().rows(), rows);
    EXPECT_EQ(Column(1), (QStringList{"Payee", "Food", "Grocer", "Baker", "Total Food", " ", "Landlord", "Total Rent",
                                      "Total"}));
    for (int r = 1; r < rows; ++r) EXPECT_FALSE(Grid().row(r).hidden) << r;
    GLOBAL.Rpt.ShowTotals = false;
    ApplyShowTotals();
    EXPECT_EQ(Grid().rows(), rows);
    for (int r : {1, 4, 7, 8}) EXPECT_TRUE(Grid().row(r).hidden) << r;
    for (int r : {2, 3, 5, 6}) EXPECT_FALSE(Grid().row(r).hidden) << r;
    GLOBAL.Rpt.ShowTotals = true;
    ApplyShowTotals();
    EXPECT_EQ(Grid().rows(), rows);
    for (int r = 1; r < rows; ++r) EXPECT_FALSE(Grid().row(r).hidden) << r;
    EXPECT_EQ(Grid().text(8, 1), "Total");
    EXPECT_EQ(Grid().displayText(8, 3), "1,030.50");
}

TEST_F(ReportGridInterface, ShowTotalsReplacesTheEngineLines) {
    TestEngine engine;
    engine.Run("Tarrow");
    GLOBAL.Rpt.ShowTotals = true;
    GLOBAL.Rpt.BoldTotals = true;
    SetTotalColumn(1);  // a text column with role 1 counts its rows
    ApplyShowTotals();
    // The spacer line holds no category, but it is no line of the report: it makes no group of its own.
    EXPECT_EQ(Column(1), (QStringList{"Payee", "Grocer", "Baker", "2", "", " ", "Landlord", "1", "3"}));
    // The count took the place of "Grand Total" in column 1: the label stands in the next column.
    EXPECT_EQ(Column(2), (QStringList{"Category", "Food", "Food", "Total Food", "", "", "Rent", "Total Rent",
                                      "Grand Total"}));
    EXPECT_EQ(Column(3), (QStringList{"Amount", "10.00", "20.50", "30.50", "", "", "1,000.00", "1,000.00",
                                      "1,030.50"}));
    EXPECT_TRUE(Grid().isSubtotal(3));
    EXPECT_TRUE(Grid().cell(3, 3).bold());
    EXPECT_FALSE(Grid().isSubtotal(4));
    EXPECT_EQ(Grid().rows(), 9);
}

// Data | Totals on a column of whole numbers without a format of its own (a quantity), standing first after the
// fixed columns: its total is a whole number like its lines (1,200 + 30 = 1,230, not "1,230.00"), and "Grand Total"
// stays on the total line, in the first column that is not totalled.
TEST_F(ReportGridInterface, AWholeNumberColumnTotalsAsAWholeNumberAndKeepsTheLabel) {
    Grid().clear(1, 4);
    SetColumnCount(4);
    SetTotalColumn(1);
    SetTotalColumn(3);
    Grid().setColDataType(1, platform::TypeDouble);
    Grid().setColDataType(3, platform::TypeDouble);
    Grid().setColFormat(3, "#,###.00");
    for (const char* line : {"\t1,200\tNorthwind\t26.90", "\t30\tCrane\t11.80"}) Grid().addItem(line);
    SetUsedRowCount(2);
    GLOBAL.Rpt.ShowTotals = true;
    ApplyShowTotals();
    EXPECT_EQ(Column(1).last(), "1,230");
    EXPECT_EQ(Column(2).last(), "Grand Total");
    EXPECT_EQ(Column(3).last(), "38.70");
}

// Subtotal breaks come only where the detail lines change: a section's title and a memo line under its transaction
// make no group of their own, and a memo between two lines of one payee does not split them. Making the totals
// again gives the same lines.
TEST_F(ReportGridInterface, SubtotalBreaksOnlyWhereDetailLinesChangeAndARerunIsTheSame) {
    PayeeLines({"\tFirst Harbor Checking\t\t", "\tA\tx\t1", "\t  Buy 320 MINCX\tmemo\t", "\tA\tx\t2",
                "\tB\tx\t4"});
    platform::FlexMarkNotTotalledRow(Grid(), 1);
    platform::FlexMarkNotTotalledRow(Grid(), 3);
    SetUsedRowCount(5);
    GLOBAL.Rpt.ShowTotals = true;
    const QStringList payees{"", "First Harbor Checking", "A", "  Buy 320 MINCX", "A", "Total A", "", "B", "Total B",
                             "Grand Total"};
    const QStringList amounts{"", "", "1.00", "", "2.00", "3.00", "", "4.00", "4.00", "7.00"};
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        RemoveBlankRows(1, Grid().rows());  // as Data | Totals and a run with saved totals do
        ApplyShowTotals();
        EXPECT_EQ(Column(1), payees);
        EXPECT_EQ(Column(3), amounts);
    }
}

// A transaction's memo and distribution lines go with it: no break of their own, counted in its group (the
// distribution's 0.50 in payee A's subtotal), the group's subtotal after them, also when they end the group. A
// memo line after a caption belongs to no group.
TEST_F(ReportGridInterface, LinesThatGoWithTheLineAboveStayInItsGroup) {
    PayeeLines({"\tA\tx\t1", "\t  Groceries\tdr\t0.50", "\t  weekly shop\tmemo\t", "\tB\tx\t4",
                "\t  weekly shop\tmemo\t"});
    for (int r : {2, 3, 5}) platform::FlexMarkPartOfAboveRow(Grid(), r);
    SetUsedRowCount(5);
    GLOBAL.Rpt.ShowTotals = true;
    ApplyShowTotals();
    EXPECT_EQ(Column(1), (QStringList{"", "A", "  Groceries", "  weekly shop", "Total A", "", "B", "  weekly shop",
                                      "Total B", "Grand Total"}));
    EXPECT_EQ(Column(3), (QStringList{"", "1.00", ".50", "", "1.50", "", "4.00", "", "4.00", "5.50"}));
}

TEST_F(ReportGridInterface, ShowTotalsOffRemovesEngineTotalsAndAddsNone) {
    TestEngine engine;
    engine.Run("Tarrow");
    GLOBAL.Rpt.ShowTotals = false;
    ApplyShowTotals();
    EXPECT_EQ(Column(1), (QStringList{"Payee", "Grocer", "Baker", " ", "Landlord"}));
    EXPECT_EQ(Grid().cell(2, 3).border, platform::BorderNone);  // underlines gone
    EXPECT_TRUE(Grid().cell(0, 3).underline());                // headings keep theirs
}

// Two break columns: a subtotal at each change of either, the second's inside the first's groups, the grand total
// last, and a blank line after each run of subtotal lines.
TEST_F(ReportGridInterface, ShowTotalsWithTwoBreakColumns) {
    Grid().clear(1, 4);
    SetColumnCount(4);
    SetBreakColumn(1);
    SetBreakColumn(2);
    SetTotalColumn(3);
    Grid().setColDataType(3, platform::TypeDouble);
    Grid().setColFormat(3, "#,###.00");
    for (const char* line : {"\tA\tx\t1", "\tA\tx\t2", "\tA\ty\t4", "\tB\tx\t8"}) Grid().addItem(line);
    SetUsedRowCount(4);
    GLOBAL.Rpt.ShowTotals = true;
    ApplyShowTotals();
    EXPECT_EQ(Column(1), (QStringList{"", "A", "A", "", "", "A", "", "Total A", "", "B", "", "Total B",
                                      "Grand Total"}));
    EXPECT_EQ(Column(2), (QStringList{"", "x", "x", "Total x", "", "y", "Total y", "", "", "x", "Total x", "", ""}));
    EXPECT_EQ(Column(3), (QStringList{"", "1.00", "2.00", "3.00", "", "4.00", "4.00", "7.00", "", "8.00", "8.00",
                                      "8.00", "15.00"}));
    EXPECT_EQ(Grid().rows(), 13);
}

TEST_F(ReportGridInterface, BlankRowsAfterSubtotalsKeepTheBreakValues) {
    Grid().clear(1, 3);
    SetBreakColumn(1);
    for (const char* g : {"A", "A", "B"}) Grid().addItem(QStringLiteral("\t%1\t1").arg(g));
    Grid().setIsSubtotal(1, true);
    SetUsedRowCount(3);
    BlankRowsAfterSubtotals();
    EXPECT_EQ(Column(1), (QStringList{"", "A", "A", "A", "B"}));
    EXPECT_EQ(GetUsedRowCount(), 4);
}

TEST_F(ReportGridInterface, MergedColumnsTurnToTopAlignments) {
    Grid().clear(3, 3);
    SetColumnMerge(1);
    SetColumnLeft(2);
    Grid().forRange(1, 1, 2, 1, [](platform::GridCell& c) { c.alignment = platform::AlignRightCenter; });
    ShowMergedColumns(true);
    EXPECT_EQ(Grid().mergeCells(), 1);
    EXPECT_EQ(Grid().alignment(2, 1), platform::AlignRightTop);
    EXPECT_EQ(Grid().alignment(2, 2), platform::AlignLeftCenter);  // not a merge column
    ShowMergedColumns(false);
    EXPECT_EQ(Grid().mergeCells(), 0);
    EXPECT_EQ(Grid().alignment(2, 1), platform::AlignRightTop);
}

// Printed with merged columns, each cell of a merge column moves to the top on its own side, whatever the column's
// first row holds: a class caption centred over its accounts ("ASSETS", under a blank first row) stays centred on
// paper as on the screen, an amount stays right, a plain text goes left top; a cell already at the top stays.
TEST_F(ReportGridInterface, MergedColumnsKeepEachCellsSideAtTheTop) {
    Grid().clear(7, 3);
    SetColumnMerge(1);
    const struct {
        int row;
        const char* text;
        int before, after;
    } cells[] = {
        {1, "", platform::AlignGeneral, platform::AlignLeftTop},
        {2, "ASSETS", platform::AlignCenterTop, platform::AlignCenterTop},
        {3, "Checking", platform::AlignGeneral, platform::AlignLeftTop},
        {4, "Total", platform::AlignCenterCenter, platform::AlignCenterTop},
        {5, "64,193.65", platform::AlignRightCenter, platform::AlignRightTop},
        {6, "Savings", platform::AlignLeftBottom, platform::AlignLeftTop},
    };
    for (const auto& c : cells) {
        Grid().setText(c.row, 1, QString::fromLatin1(c.text));
        if (c.before != platform::AlignGeneral) Grid().setAlignment(c.row, 1, c.before);
    }
    ShowMergedColumns(true);
    for (const auto& c : cells) EXPECT_EQ(Grid().alignment(c.row, 1), c.after) << c.text;
    ShowMergedColumns(false);
    EXPECT_EQ(Grid().alignment(2, 1), platform::AlignCenterTop);
}

TEST_F(ReportGridInterface, SortHidesGroupCaptions) {
    TestEngine engine;
    engine.Run("Tarrow");
    const QString before = Grid().dump();
    SortReportByColumns();
    EXPECT_TRUE(Grid().rowHidden(1));
    Grid().setRowHidden(1, false);
    EXPECT_EQ(Grid().dump(), before);
}

TEST_F(ReportGridInterface, SavedReportReopensExactly) {
    TestEngine engine;
    engine.Run("Tarrow");
    SetReportCaption("Payees by Category");
    SetHeaderRtf("{\\rtf1 \\qc Title\\par }");
    SetFooterRtf("{\\rtf1 \\qc  Page %d \\par }");
    const QString dump = Grid().dump();
    const QString path = folders.inHome("payees.qor");
    SaveReportFile(path);
    EXPECT_EQ(Grid().dump(), dump);  // the label rows went again

    Grid().clear(2, 2);
    SetReportCaption("");
    SetHeaderRtf("");
    SetFooterRtf("");
    QString name = path;
    LoadReportFile(name);
    EXPECT_EQ(Grid().dump(), dump);
    EXPECT_EQ(GLOBAL.Rpt.ReportCaption, "Payees by Category");
    EXPECT_EQ(GLOBAL.Rpt.HeaderRtf, "{\\rtf1 \\qc Title\\par }");
    EXPECT_EQ(GLOBAL.Rpt.FooterRtf, "{\\rtf1 \\qc  Page %d \\par }");
    EXPECT_TRUE(GLOBAL.Rpt.ReportMenusEnabled);
}

TEST_F(ReportGridInterface, ReportFileLabelsAreReadFromTheBottomUp) {
    // A grid file without label rows: the file name becomes the caption.
    const QString plain = folders.inHome("plain.qor");
    Grid().clear(3, 3);
    Grid().setText(2, 1, "data");
    Grid().saveGrid(plain);
    SetHeaderRtf("old");
    LoadReportFile(plain);
    EXPECT_EQ(Grid().rows(), 3);
    EXPECT_EQ(GLOBAL.Rpt.ReportCaption, plain);
    EXPECT_EQ(GLOBAL.Rpt.HeaderRtf, "");

    // Footer with Caption above it and no Header row.
    const QString two = folders.inHome("two.qor");
    Grid().clear(3, 3);
    Grid().setText(1, 1, "Caption");
    Grid().setText(1, 2, "My report");
    Grid().setText(2, 1, "Footer");
    Grid().setText(2, 2, "foot");
    Grid().saveGrid(two);
    LoadReportFile(two);
    EXPECT_EQ(Grid().rows(), 1);
    EXPECT_EQ(GLOBAL.Rpt.ReportCaption, "My report");
    EXPECT_EQ(GLOBAL.Rpt.FooterRtf, "foot");
    EXPECT_EQ(GLOBAL.Rpt.HeaderRtf, "");
}

TEST_F(ReportGridInterface, DamagedReportFileShowsTheLoadBox) {
    const QString path = folders.inHome("bad.qor");
    TempFolders::write(path, "not a report");
    ui->addAnswers({"Abort"});
    LoadReportFile(path);
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_TRUE(ui->shown()[0].text.contains("While loading Orbisk file:\r\n" + path));
    EXPECT_TRUE(ui->shown()[0].text.startsWith("Error:"));
}

TEST_F(ReportGridInterface, CancelledOpenLoadsNothingButStillFits) {
    int fitted = 0;
    GLOBAL.Rpt.FitGridToForm = [&] { ++fitted; };
    Grid().clear(2, 2);
    Grid().setText(1, 1, "kept");
    ui->addAnswers({"cancel"});
    QString name;
    OpenReportFile(name, 1);
    EXPECT_EQ(name, "");
    EXPECT_EQ(Grid().text(1, 1), "kept");
    EXPECT_EQ(fitted, 1);
}

// The grand total's caption stands in the first column after the fixed ones, on a transaction report the narrow
// number column: the column widens to show "Grand Total" whole (on the screen, in the preview and the PDF).
TEST_F(ReportGridInterface, ShowTotalsWidensTheColumnOfGrandTotal) {
    Grid().clear(1, 4);
    SetColumnCount(4);
    SetTotalColumn(3);
    Grid().setColDataType(3, platform::TypeDouble);
    Grid().setColFormat(3, "#,###.00");
    for (const char* line : {"\t2155\tPierside Properties\t1,300.00", "\t2156\tCoastal Hardwoods\t1,414.80"})
        Grid().addItem(line);
    SetUsedRowCount(2);
    Grid().setColWidth(1, 450);  // "2155" and a little room
    GLOBAL.Rpt.ShowTotals = true;
    ApplyShowTotals();
    ASSERT_EQ(Column(1).last(), "Grand Total");
    EXPECT_GE(Grid().colWidth(1), 1000);
    EXPECT_EQ(Column(3).last(), "2,714.80");
}
