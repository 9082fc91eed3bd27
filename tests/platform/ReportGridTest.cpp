#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <tuple>

#include "output/WorkbookCells.h"
#include "platform/ErrorBox.h"
#include "platform/GridToolkit.h"
#include "platform/ReportGrid.h"
#include "report/TotalsCheck.h"

using platform::ReportGrid;

namespace {

// A small report: heading row, a name column, a group column and an amount column.
void FillSample(ReportGrid& g) {
    g.clear(1, 4);
    g.setText(0, 1, "Name");
    g.setText(0, 2, "Group");
    g.setText(0, 3, "Amount");
    const char* rows[][3] = {{"Ann", "Smith", "10"}, {"Bob", "Smith", "20.5"}, {"Cid", "Jones", "5"},
                             {"Dee", "Jones", "-1"}, {"Eve", "Young", "100"}};
    for (auto& r : rows) {
        g.addItem(QString());
        const int n = g.rows() - 1;
        g.setText(n, 1, r[0]);
        g.setText(n, 2, r[1]);
        g.setText(n, 3, r[2]);
    }
}

QStringList Column(const ReportGrid& g, int col) {
    QStringList out;
    for (int r = 0; r < g.rows(); ++r) out << g.text(r, col);
    return out;
}

}  // namespace

TEST(ReportGrid, CellsOutsideTheGridRaiseSubscriptError) {
    ReportGrid g;
    g.clear(2, 3);
    EXPECT_NO_THROW(g.setText(1, 2, "x"));
    try {
        g.setText(2, 1, "x");
        FAIL();
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.number(), 381);
    }
    EXPECT_THROW(g.text(0, 3), platform::RuntimeError);
    EXPECT_THROW(g.text(-1, 0), platform::RuntimeError);
}

TEST(ReportGrid, ColumnFormatChangesOnlyTheShownText) {
    ReportGrid g;
    g.clear(2, 2);
    g.setText(1, 1, "1234.5");
    struct Case { const char* format; const char* shown; } cases[] = {
        {"#,###.00", "1,234.50"}, {"#,##0", "1,235"}, {"####.00", "1234.50"}, {"###0", "1235"}, {"", "1234.5"}};
    for (const auto& c : cases) {
        g.setColFormat(1, c.format);
        EXPECT_EQ(g.displayText(1, 1), c.shown) << c.format;
        EXPECT_EQ(g.text(1, 1), "1234.5");
        EXPECT_DOUBLE_EQ(g.value(1, 1), 1234.5);
    }
    g.setText(1, 1, "abc");
    EXPECT_EQ(g.displayText(1, 1), "abc");
    EXPECT_DOUBLE_EQ(g.value(1, 1), 0.0);
}

TEST(ReportGrid, SubtotalsGoBelowEachGroupAndGrandTotalAtTheEnd) {
    ReportGrid g;
    FillSample(g);
    g.subtotal(platform::SubtotalSum, -1, 3, "#,###.00");
    g.subtotal(platform::SubtotalSum, 2, 3, "#,###.00", -1, -1, true, "Total %s");
    EXPECT_EQ(Column(g, 2), (QStringList{"Group", "Smith", "Smith", "Total Smith", "Jones", "Jones", "Total Jones",
                                         "Young", "Total Young", ""}));
    EXPECT_EQ(Column(g, 3), (QStringList{"Amount", "10", "20.5", "30.50", "5", "-1", "4.00", "100", "100.00",
                                         "134.50"}));
    EXPECT_EQ(g.text(9, 1), "Grand Total");
    EXPECT_TRUE(g.isSubtotal(3));
    EXPECT_TRUE(g.cell(3, 3).bold());
    EXPECT_FALSE(g.isSubtotal(4));

    // A second totals column fills the same rows instead of adding new ones.
    g.subtotal(platform::SubtotalCount, -1, 1, "#");
    g.subtotal(platform::SubtotalCount, 2, 1, "#", -1, -1, false, "Total %s");
    EXPECT_EQ(g.rows(), 10);
    EXPECT_EQ(Column(g, 1), (QStringList{"Name", "Ann", "Bob", "2", "Cid", "Dee", "2", "Eve", "1", "5"}));

    g.subtotal(platform::SubtotalClear);
    EXPECT_EQ(g.rows(), 6);
    EXPECT_EQ(Column(g, 3), (QStringList{"Amount", "10", "20.5", "5", "-1", "100"}));
}

TEST(ReportGrid, FinerBreakSubtotalsStandBeforeCoarserOnes) {
    ReportGrid g;
    g.clear(1, 4);
    const char* rows[][3] = {{"A", "x", "1"}, {"A", "y", "2"}, {"B", "y", "3"}};
    for (auto& r : rows) {
        g.addItem(QStringLiteral("\t%1\t%2\t%3").arg(r[0], r[1], r[2]));
    }
    g.subtotal(platform::SubtotalSum, 1, 3, "0", -1, -1, false, "Total %s");
    g.subtotal(platform::SubtotalSum, 2, 3, "0", -1, -1, false, "Total %s");
    EXPECT_EQ(Column(g, 1), (QStringList{"", "A", "", "A", "", "Total A", "B", "", "Total B"}));
    EXPECT_EQ(Column(g, 2), (QStringList{"", "x", "Total x", "y", "Total y", "", "y", "Total y", ""}));
    EXPECT_EQ(Column(g, 3), (QStringList{"", "1", "1", "2", "2", "3", "3", "3", "3"}));
}

TEST(ReportGrid, SortByColumnSortsWholeRowsStably) {
    ReportGrid g;
    FillSample(g);
    g.setBold(2, 1, true);
    g.setColSort(2, platform::SortGenericAscending);
    g.setColSort(3, platform::SortNumericDescending);
    g.sortByColSort(1, 1, g.rows() - 1, 3);
    EXPECT_EQ(Column(g, 1), (QStringList{"Name", "Cid", "Dee", "Bob", "Ann", "Eve"}));
    EXPECT_TRUE(g.cell(3, 1).bold());  // Bob's format went with him

    ReportGrid n;
    n.clear(1, 2);
    for (const char* t : {"10", "9", "abc", "100"}) n.addItem(QStringLiteral("\t") + t);
    n.sortByColumn(1, 4, 1, platform::SortGenericAscending);
    EXPECT_EQ(Column(n, 1), (QStringList{"", "9", "10", "100", "abc"}));
    n.sortByColumn(1, 4, 1, platform::SortStringAscending);
    EXPECT_EQ(Column(n, 1), (QStringList{"", "10", "100", "9", "abc"}));
    // Finished percent texts sort by their value.
    ReportGrid p;
    p.clear(1, 2);
    for (const char* t : {"9.8%", "-", "100.0%", ".8%", "-12.50%"}) p.addItem(QStringLiteral("\t") + t);
    p.sortByColumn(1, 5, 1, platform::SortNumericAscending);
    EXPECT_EQ(Column(p, 1), (QStringList{"", "-12.50%", "-", ".8%", "9.8%", "100.0%"}));
    // Without sort codes nothing moves.
    n.setColSort(1, platform::SortNone);
    n.sortByColSort(1, 1, 4, 1);
    EXPECT_EQ(Column(n, 1), (QStringList{"", "10", "100", "9", "abc"}));
}

// Two blocks (two year-ends of a report), each opened by its caption row: the same group name in both blocks is two
// groups, each block has its own grand total (Smith 30 and 7, grand totals 35 and 107), sorting sorts each block on
// its own with its caption in place, an outline group ends at a caption, and the totals come off again.
TEST(ReportGrid, BlocksAreTotalledAndSortedEachOnItsOwn) {
    ReportGrid g;
    g.clear(1, 4);
    const char* rows[][3] = {{"2008", "", ""},      {"Bob", "Smith", "20"}, {"Ann", "Smith", "10"},
                             {"Cid", "Jones", "5"}, {"2007", "", ""},      {"Dee", "Smith", "7"},
                             {"Eve", "Young", "100"}};
    for (auto& r : rows) g.addItem(QStringLiteral("\t%1\t%2\t%3").arg(r[0], r[1], r[2]));
    g.setRowData(1, platform::kGridRowBlockCaption);
    g.setRowData(5, platform::kGridRowBlockCaption);
    EXPECT_TRUE(g.isBlockCaption(5));
    EXPECT_FALSE(g.isBlockCaption(6));

    g.setColSort(1, platform::SortGenericAscending);
    g.sortByColSort(1, 1, g.rows() - 1, 3);
    EXPECT_EQ(Column(g, 1), (QStringList{"", "2008", "Ann", "Bob", "Cid", "2007", "Dee", "Eve"}));

    g.subtotal(platform::SubtotalSum, -1, 3, "0");
    g.subtotal(platform::SubtotalSum, 2, 3, "0", -1, -1, false, "Total %s");
    EXPECT_EQ(Column(g, 1), (QStringList{"", "2008", "Ann", "Bob", "", "Cid", "", "Grand Total", "2007", "Dee", "",
                                         "Eve", "", "Grand Total"}));
    EXPECT_EQ(Column(g, 2), (QStringList{"", "", "Smith", "Smith", "Total Smith", "Jones", "Total Jones", "", "",
                                         "Smith", "Total Smith", "Young", "Total Young", ""}));
    EXPECT_EQ(Column(g, 3), (QStringList{"", "", "10", "20", "30", "5", "5", "35", "", "7", "7", "100", "100",
                                         "107"}));
    EXPECT_EQ(g.outlineGroupStart(7), 2);   // the 2008 grand total: its block's rows
    EXPECT_EQ(g.outlineGroupStart(13), 9);  // the 2007 grand total stops at the 2007 caption
    EXPECT_EQ(g.outlineGroupStart(10), 9);  // "Total Smith" of 2007 takes nothing of 2008
    g.setCollapsed(13, true);
    EXPECT_FALSE(g.rowHidden(8));
    EXPECT_TRUE(g.rowHidden(9) && g.rowHidden(12));
    g.setCollapsed(13, false);
    // Only the total lines shown: the captions stay, so that each total still says which year it closes.
    platform::FlexShowOnlyTotalLines(g, true);
    EXPECT_FALSE(g.rowHidden(1) || g.rowHidden(8) || g.rowHidden(7));
    EXPECT_TRUE(g.rowHidden(2) && g.rowHidden(9));
    platform::FlexShowOnlyTotalLines(g, false);

    // A second totals column fills the same rows.
    g.subtotal(platform::SubtotalCount, -1, 1, "#");
    EXPECT_EQ(g.rows(), 14);
    EXPECT_EQ(g.text(7, 1), "3");
    EXPECT_EQ(g.text(13, 1), "2");

    g.subtotal(platform::SubtotalClear);
    EXPECT_EQ(Column(g, 1), (QStringList{"", "2008", "Ann", "Bob", "Cid", "2007", "Dee", "Eve"}));
    EXPECT_TRUE(g.isBlockCaption(5));
    // A saved report keeps its blocks: opened again, its totals stay within the years.
    ReportGrid saved;
    saved.deserialize(g.serialize());
    saved.subtotal(platform::SubtotalSum, -1, 3, "0");
    EXPECT_EQ(Column(saved, 3), (QStringList{"", "", "10", "20", "5", "35", "", "7", "100", "107"}));

    // Rows above the first caption are a block of their own when they hold a line; a block without lines gets no
    // total.
    g.addItem(QStringLiteral("\t2006"));
    g.setRowData(g.rows() - 1, platform::kGridRowBlockCaption);
    g.addItem(QStringLiteral("\tZed\tYoung\t1"), 1);
    g.subtotal(platform::SubtotalSum, -1, 3, "0");
    EXPECT_EQ(Column(g, 3), (QStringList{"", "1", "1", "", "10", "20", "5", "35", "", "7", "100", "107", ""}));
    EXPECT_EQ(Column(g, 1).last(), "2006");
}

// A block's own heading line under its caption (an earlier year whose date columns are other months): its titles
// show as written ("2010", not "2,010" in an amount column), sorting leaves it right under its caption, no total adds
// it nor does a group break at it, it keeps its underlined titles when the totals' lines are cleared, it stays shown
// with the total lines, and a workbook takes its titles as texts.
TEST(ReportGrid, ABlocksHeadingLineIsTitlesNotAmounts) {
    ReportGrid g;
    g.clear(1, 3);
    const char* rows[][2] = {{"2008", ""}, {"Bond B", "700"}, {"Bond A", "300"},
                             {"2007", ""}, {"Fixed Income", "2010"}, {"Bond B", "500"}, {"Bond A", "50"}};
    for (auto& r : rows) g.addItem(QStringLiteral("\t%1\t%2").arg(r[0], r[1]));
    g.setRowData(1, platform::kGridRowBlockCaption);
    g.setRowData(4, platform::kGridRowBlockCaption);
    platform::FlexMarkBlockHeadingRow(g, 5);
    g.setColFormat(2, QStringLiteral("#,##0"));
    EXPECT_TRUE(g.isBlockHeading(5));
    EXPECT_FALSE(g.isBlockHeading(4) || g.isBlockCaption(5));
    EXPECT_EQ(g.displayText(5, 2), "2010");
    EXPECT_TRUE(g.cell(5, 1).underline() && g.cell(5, 2).underline());
    EXPECT_EQ(g.alignment(5, 2), platform::AlignCenterTop);

    g.setColSort(1, platform::SortGenericAscending);
    g.sortByColSort(1, 1, g.rows() - 1, 2);
    EXPECT_EQ(Column(g, 1), (QStringList{"", "2008", "Bond A", "Bond B", "2007", "Fixed Income", "Bond A", "Bond B"}));

    g.subtotal(platform::SubtotalSum, -1, 2, "0");
    EXPECT_EQ(Column(g, 2), (QStringList{"", "", "300", "700", "1000", "", "2010", "50", "500", "550"}));
    g.subtotal(platform::SubtotalClear);
    g.subtotal(platform::SubtotalSum, 1, 2, "0", -1, -1, false, "Total %s");
    EXPECT_EQ(Column(g, 1), (QStringList{"", "2008", "Bond A", "Total Bond A", "Bond B", "Total Bond B", "2007",
                                         "Fixed Income", "Bond A", "Total Bond A", "Bond B", "Total Bond B"}));
    EXPECT_TRUE(report::CheckReportTotals(g).empty());

    g.setUnderline(8, 2, true);
    platform::FlexClearUnderlines(g);
    EXPECT_TRUE(g.cell(7, 2).underline());
    EXPECT_FALSE(g.cell(8, 2).underline());
    platform::FlexShowOnlyTotalLines(g, true);
    EXPECT_FALSE(g.rowHidden(6) || g.rowHidden(7));
    EXPECT_TRUE(g.rowHidden(8));
    EXPECT_EQ(output::WorkbookCellValue(g, 7, 2, g.displayText(7, 2)).kind, output::SheetCellKind::Text);
    EXPECT_EQ(output::WorkbookCellValue(g, 8, 2, g.displayText(8, 2)).kind, output::SheetCellKind::Number);
}

// Reordering rows moves whole rows; an order that is no arrangement of the range is refused and changes nothing.
TEST(ReportGrid, ReorderRowsMovesWholeRowsAndRefusesAnythingButAnArrangement) {
    ReportGrid g;
    FillSample(g);
    g.setBold(2, 1, true);
    g.reorderRows(2, {4, 2, 3});
    EXPECT_EQ(Column(g, 1), (QStringList{"Name", "Ann", "Dee", "Bob", "Cid", "Eve"}));
    EXPECT_TRUE(g.cell(3, 1).bold());
    const QString before = g.dump();
    for (const std::vector<int>& order : {std::vector<int>{2, 2, 3}, std::vector<int>{1, 2, 3}, std::vector<int>{5, 6}}) {
        EXPECT_THROW(g.reorderRows(2, order), platform::RuntimeError);
        EXPECT_EQ(g.dump(), before);
    }
}

TEST(ReportGrid, MergedCellsJoinEqualNeighboursOfMarkedColumns) {
    ReportGrid g;
    FillSample(g);
    g.setMergeCol(2, true);
    EXPECT_FALSE(g.mergedWithAbove(2, 2));  // merging off
    g.setMergeCells(1);
    EXPECT_TRUE(g.mergedWithAbove(2, 2));
    EXPECT_FALSE(g.mergedWithAbove(3, 2));
    EXPECT_FALSE(g.mergedWithAbove(2, 3));  // column not marked
    EXPECT_EQ(g.mergedBlock(4, 2), std::make_pair(3, 4));
}

TEST(ReportGrid, MoveColumnCarriesKeysAndCells) {
    ReportGrid g;
    FillSample(g);
    g.setColKey(1, "1");
    g.setColKey(3, "3");
    g.moveColumn(3, 1);
    EXPECT_EQ(g.column(1).key, "3");
    EXPECT_EQ(g.text(0, 1), "Amount");
    EXPECT_EQ(g.text(0, 2), "Name");
    EXPECT_EQ(g.colIndex("1"), 2);
}

TEST(ReportGrid, SavedGridLoadsBackExactly) {
    ReportGrid g;
    FillSample(g);
    g.setText(1, 1, QStringLiteral("A b\\c\te\nf\rg \\e ü€"));
    g.setText(2, 1, QStringLiteral("\\e"));
    g.setText(3, 1, QStringLiteral(" "));
    g.setCellData(0, 1, "Name");
    g.setCellData(1, 2, 3.25);
    g.setCellData(2, 2, 0.1 + 0.2);
    g.setAlignment(1, 3, platform::AlignRightTop);
    g.setBold(1, 1, true);
    g.setUnderline(2, 1, true);
    g.setItalic(2, 2, true);
    g.setBold(2, 2, true);
    g.setBackColor(3, 2, 0x8000000D);
    g.setForeColor(3, 3, 0xFF00FF);
    g.setBorder(4, 3, platform::BorderDouble);
    g.setTopBorder(4, 2, platform::BorderSingle);
    g.setFontName(3, 1, QStringLiteral("Courier New"));
    g.setFontSize(3, 1, 11.5);
    g.setFontWidth(3, 1, 6);
    g.setRowData(2, 5);  // a line the one below adds: still a detail line of its group
    g.setRowHeight(1, 0);
    g.setRowHidden(1, true);
    g.setIsSubtotal(5, true);
    g.setRowOutlineLevel(5, 2);
    g.setColKey(1, "0");
    g.setColData(3, 1);
    g.setColWidth(2, 1440);
    g.setColHidden(2, true);
    g.setColAlignment(3, 7);
    g.setColDataType(3, platform::TypeDouble);
    g.setColFormat(3, "#,###.00");
    g.setColSort(2, platform::SortGenericDescending);
    g.setMergeCol(1, true);
    g.setMergeCells(1);
    g.setWordWrap(true);
    g.setFixedCols(2);
    g.setFont({QStringLiteral("Times New Roman"), 10.5, true, true, 0x112233, 0xEEEEEE});
    g.subtotal(platform::SubtotalSum, 2, 3, QString(), 255, -1, true, "Total %s");

    QTemporaryDir dir;
    const QString path = dir.filePath("report.qor");
    g.saveGrid(path);
    ReportGrid back;
    back.loadGrid(path);
    EXPECT_EQ(back.serialize(), g.serialize());
    EXPECT_EQ(back.dump(), g.dump());
    ASSERT_EQ(back.rows(), g.rows());
    for (int r = 0; r < g.rows(); ++r) {
        EXPECT_EQ(back.rowData(r), g.rowData(r)) << r;
        for (int c = 0; c < g.cols(); ++c) EXPECT_EQ(back.cell(r, c), g.cell(r, c)) << r << "," << c;
    }
    EXPECT_EQ(back.text(1, 1), QStringLiteral("A b\\c\te\nf\rg \\e ü€"));
    EXPECT_EQ(back.text(2, 1), QStringLiteral("\\e"));
    EXPECT_EQ(back.cellData(2, 2).toDouble(), 0.1 + 0.2);
    EXPECT_EQ(back.font(), g.font());
    EXPECT_EQ(back.hiddenRowCount(), 1);
    EXPECT_EQ(back.customRowHeightCount(), 1);
}

TEST(ReportGrid, CellFontsAndTopBordersAndFilesOfTheFirstVersion) {
    ReportGrid g;
    g.clear(2, 2);
    g.setFontName(1, 1, QStringLiteral("Courier New"));
    g.setFontSize(1, 1, 12);
    g.setFontWidth(1, 1, 5);
    EXPECT_EQ(g.cellFontName(1, 1), QStringLiteral("Courier New"));
    EXPECT_EQ(g.cellFontName(0, 1), g.font().name);
    EXPECT_EQ(g.cellFontSize(1, 1), 12);
    EXPECT_EQ(g.cellFontSize(1, 0), g.font().size);
    g.setFontSize(1, 1, 14);  // a new size takes the width that suits it
    EXPECT_EQ(g.cell(1, 1).fontWidth, 0);
    g.setFontName(1, 1, g.font().name);  // the grid's own font is no font of the cell's
    EXPECT_TRUE(g.cell(1, 1).fontName.isEmpty());
    g.setTopBorder(1, 0, platform::BorderDouble);
    EXPECT_EQ(g.cell(1, 0).topBorder, platform::BorderSingle);
    EXPECT_TRUE(g.serialize().startsWith("ORBISK-GRID 3\n"));

    // A saved report of the first version opens with its cells as they were.
    g.deserialize("ORBISK-GRID 1\nsize 2 2 1 1\ngrid 0 0 0 240 960\nfont Arial 9 0 0 0 16777215\n"
                  "cell 1 1 a\\sb - 7 5 255 -1 1\nend\n");
    EXPECT_EQ(g.text(1, 1), QStringLiteral("a b"));
    EXPECT_TRUE(g.cell(1, 1).bold());
    EXPECT_TRUE(g.cell(1, 1).italic());
    EXPECT_EQ(g.cell(1, 1).border, platform::BorderSingle);
    EXPECT_EQ(g.cell(1, 1).fontSize, 0);
    EXPECT_EQ(g.cellFontName(1, 1), QStringLiteral("Arial"));
}

// A flood bar is kept by the cell, cut to 0..100 %, removed by 0, and saved and loaded with the grid; a saved
// report of the second version opens without bars.
TEST(ReportGrid, FloodBarsAreKeptAndSaved) {
    ReportGrid g;
    g.clear(3, 3);
    g.setCellFlood(1, 1, 20, 0x00FF00);
    g.setCellFlood(2, 1, 150, 0x0000FF);
    g.setCellFlood(2, 2, 50, 0x0000FF);
    g.setCellFlood(2, 2, 0, 0x0000FF);
    EXPECT_EQ(g.cell(1, 1).floodPercent, 20);
    EXPECT_EQ(g.cell(1, 1).floodColor, 0x00FF00);
    EXPECT_EQ(g.cell(2, 1).floodPercent, 100);
    EXPECT_EQ(g.cell(2, 2), platform::GridCell());
    ReportGrid back;
    back.deserialize(g.serialize());
    EXPECT_EQ(back.cell(1, 1).floodPercent, 20);
    EXPECT_EQ(back.cell(1, 1).floodColor, 0x00FF00);
    EXPECT_EQ(back.cell(2, 1).floodPercent, 100);
    back.deserialize("ORBISK-GRID 2\nsize 2 2 1 1\ngrid 0 0 0 240 960\nfont Arial 9 0 0 0 16777215\n"
                     "cell 1 1 x - -1 0 -1 -1 0 \\e 0 0 0\nend\n");
    EXPECT_EQ(back.cell(1, 1).floodPercent, 0);
    EXPECT_EQ(back.cell(1, 1).floodColor, -1);
}

TEST(ReportGrid, DamagedFilesAreRefusedAndLeaveTheGridAsItWas) {
    ReportGrid g;
    FillSample(g);
    const QByteArray good = g.serialize();
    const QByteArray cases[] = {
        "",
        "something else\n",
        "ORBISK-GRID 5\nsize 1 1 0 0\ngrid 0 0 0 240 960\nfont Arial 9 0 0 0 16777215\nend\n",
        // a version 3 cell without its flood fields, one with a flood above 100 %
        "ORBISK-GRID 3\nsize 2 2 1 1\ngrid 0 0 0 240 960\nfont Arial 9 0 0 0 16777215\ncell 1 0 x - -1 0 -1 -1 0 \\e 0 0 0\nend\n",
        "ORBISK-GRID 3\nsize 2 2 1 1\ngrid 0 0 0 240 960\nfont Arial 9 0 0 0 16777215\ncell 1 0 x - -1 0 -1 -1 0 \\e 0 0 0 101 255\nend\n",
        // a version 2 cell without its font fields, a version 1 cell with them, a bad top border
        "ORBISK-GRID 2\nsize 2 2 1 1\ngrid 0 0 0 240 960\nfont Arial 9 0 0 0 16777215\ncell 1 0 x - -1 0 -1 -1 0\nend\n",
        "ORBISK-GRID 1\nsize 2 2 1 1\ngrid 0 0 0 240 960\nfont Arial 9 0 0 0 16777215\ncell 1 0 x - -1 0 -1 -1 0 \\e 0 0 0\nend\n",
        "ORBISK-GRID 2\nsize 2 2 1 1\ngrid 0 0 0 240 960\nfont Arial 9 0 0 0 16777215\ncell 1 0 x - -1 0 -1 -1 0 \\e 0 0 7\nend\n",
        "ORBISK-GRID 1\nsize 99999999 1 0 0\ngrid 0 0 0 240 960\nfont Arial 9 0 0 0 16777215\nend\n",
        "ORBISK-GRID 1\nsize 2 2 1 1\ngrid 0 0 0 240 960\nfont Arial 9 0 0 0 16777215\ncell 2 0 x - -1 0 -1 -1 0\nend\n",
        "ORBISK-GRID 1\nsize 2 2 1 1\ngrid 0 0 0 240 960\nfont Arial 9 0 0 0 16777215\ncell 1 0 x\\q - -1 0 -1 -1 0\nend\n",
        "ORBISK-GRID 1\nsize 2 2 1 1\ngrid 0 0 0 240 960\nfont Arial 9 0 0 0 16777215\ncell 1 0 x - -1 0 -1 -1 0\n",
        "ORBISK-GRID 1\nsize 2 2 1 1\ngrid 0 0 0 240 960\nfont Arial 9 0 0 0 16777215\nbogus\nend\n",
        "ORBISK-GRID 1\nsize 2 2 3 1\ngrid 0 0 0 240 960\nfont Arial 9 0 0 0 16777215\nend\n",
        "ORBISK-GRID 1\nsize 2 2 1 1\ngrid 0 0 0 240 960\nfont Arial x 0 0 0 16777215\nend\n",
        "ORBISK-GRID 1\nsize 2 2 1 1\ngrid 0 0 0 240 960\nend\n",
    };
    for (const QByteArray& bytes : cases) {
        EXPECT_THROW(g.deserialize(bytes), platform::RuntimeError) << bytes.constData();
        EXPECT_EQ(g.serialize(), good);
    }
    QTemporaryDir dir;
    EXPECT_THROW(g.loadGrid(dir.filePath("missing.qor")), platform::RuntimeError);
}

// A font size that is no number in range (NaN, which every comparison lets through, and the infinities) is refused
// like any other bad value, naming the line: the grid's font on line 4, a cell's font on line 5.
TEST(ReportGrid, FontSizesThatAreNoNumberAreRefusedNamingTheLine) {
    const std::pair<QByteArray, QString> cases[] = {
        {"ORBISK-GRID 2\nsize 2 2 1 1\ngrid 0 0 0 240 960\nfont Arial nan 0 0 0 16777215\nend\n", "line 4"},
        {"ORBISK-GRID 2\nsize 2 2 1 1\ngrid 0 0 0 240 960\nfont Arial NaN 0 0 0 16777215\nend\n", "line 4"},
        {"ORBISK-GRID 2\nsize 2 2 1 1\ngrid 0 0 0 240 960\nfont Arial inf 0 0 0 16777215\nend\n", "line 4"},
        {"ORBISK-GRID 2\nsize 2 2 1 1\ngrid 0 0 0 240 960\nfont Arial 9 0 0 0 16777215\n"
         "cell 1 0 x - -1 0 -1 -1 0 Arial nan 0 0\nend\n", "line 5"},
        {"ORBISK-GRID 3\nsize 2 2 1 1\ngrid 0 0 0 240 960\nfont Arial 9 0 0 0 16777215\n"
         "cell 1 0 x - -1 0 -1 -1 0 Arial -nan 0 0 0 0\nend\n", "line 5"},
    };
    for (const auto& [bytes, line] : cases) {
        ReportGrid g;
        FillSample(g);
        const QByteArray before = g.serialize();
        try {
            g.deserialize(bytes);
            ADD_FAILURE() << "accepted: " << bytes.constData();
        } catch (const platform::RuntimeError& e) {
            EXPECT_EQ(e.description(), QStringLiteral("Invalid grid file (%1: bad font size)").arg(line))
                << bytes.constData();
        }
        EXPECT_EQ(g.serialize(), before);
    }
}

// Clearing empties the rows it keeps where they stand: no text, data, format, font or flood bar of the report before
// is left in a cell, nor a row's kind, height or outline, whether the grid keeps, gains or loses rows and columns.
// Every cell and row setting made different from the defaults.
void FillEverySetting(ReportGrid& g) {
    for (int r = 0; r < g.rows(); ++r) {
        for (int c = 0; c < g.cols(); ++c) {
            g.setText(r, c, QStringLiteral("x%1").arg(r * 4 + c));
            g.setCellData(r, c, r * 4 + c);
            g.setAlignment(r, c, platform::AlignRightTop);
            g.setBold(r, c, true);
            g.setUnderline(r, c, true);
            g.setItalic(r, c, true);
            g.setBackColor(r, c, 0x123456);
            g.setForeColor(r, c, 0x654321);
            g.setBorder(r, c, platform::BorderDouble);
            g.setTopBorder(r, c, platform::BorderSingle);
            g.setFontName(r, c, QStringLiteral("Courier New"));
            g.setFontSize(r, c, 12);
            g.setFontWidth(r, c, 7);
            g.setCellFlood(r, c, 40, 0xFF);
        }
        g.setRowData(r, 3);
        g.setRowHeight(r, 500);
        g.setRowHidden(r, true);
        g.setIsSubtotal(r, true);
        g.setRowOutlineLevel(r, 2);
    }
    g.setCollapsed(g.rows() - 1, true);
}

TEST(ReportGrid, ClearLeavesNoStaleCellOrRow) {
    // The last size has fewer rows than columns: the report clearing adds rows up to the column count.
    struct Size { int rows, cols; } sizes[] = {{6, 4}, {3, 4}, {9, 6}, {4, 2}, {2, 5}};
    for (const Size& size : sizes) {
        ReportGrid g;
        g.clear(6, 4);
        FillEverySetting(g);
        g.clear(size.rows, size.cols);
        ASSERT_EQ(std::make_pair(g.rows(), g.cols()), std::make_pair(size.rows, size.cols));
        EXPECT_EQ(std::make_pair(g.customRowHeightCount(), g.hiddenRowCount()), std::make_pair(0, 0));
        for (int r = 0; r < g.rows(); ++r) {
            const platform::GridRow& row = g.row(r);
            EXPECT_EQ(row.texts.size(), size_t(size.cols));
            EXPECT_EQ(std::make_tuple(row.data.isValid(), row.height, row.hidden, row.isSubtotal, row.outlineLevel,
                                      row.subtotalGroup, row.collapsed),
                      std::make_tuple(false, -1, false, false, 0, -2, false))
                << size.rows << "x" << size.cols << " row " << r;
            for (int c = 0; c < g.cols(); ++c) {
                EXPECT_TRUE(g.cell(r, c) == platform::GridCell{}) << size.rows << "x" << size.cols << " " << r << "," << c;
                EXPECT_FALSE(g.cell(r, c).data.isValid());
            }
        }
        // The emptied grid saves as a new one of its size does.
        ReportGrid fresh;
        fresh.clear(size.rows, size.cols);
        EXPECT_EQ(g.serialize(), fresh.serialize());

        // The report clearing (one pass that also gives every row but the heading row the data 0) leaves the grid
        // as clearing it and then setting each row one by one does.
        FillEverySetting(g);
        g.setColWidth(0, 1500);
        platform::FlexClearGrid(g);
        ReportGrid expected;
        expected.clear(std::max(size.rows, size.cols), size.cols);
        expected.setColWidth(0, 1500);
        for (int c = 1; c < expected.cols(); ++c) expected.setColData(c, 0);
        for (int r = 1; r < expected.rows(); ++r) expected.setRowData(r, 0);
        expected.setRowHeight(0, g.rowHeight(0));
        EXPECT_EQ(g.serialize().toStdString(), expected.serialize().toStdString()) << size.rows << "x" << size.cols;
        for (int r = 0; r < g.rows(); ++r) {
            EXPECT_EQ(std::make_tuple(g.rowData(r), g.rowHidden(r), g.isSubtotal(r), g.isCollapsed(r)),
                      std::make_tuple(r == 0 ? QVariant() : QVariant(0LL), false, false, false))
                << size.rows << "x" << size.cols << " row " << r;
            for (int c = 0; c < g.cols(); ++c) EXPECT_TRUE(g.cell(r, c) == platform::GridCell{}) << r << "," << c;
        }
        EXPECT_EQ(std::make_pair(g.customRowHeightCount(), g.hiddenRowCount()), std::make_pair(1, 0));
    }
}

TEST(ReportGrid, CurrentCellFollowsTheGridAndCanBeNone) {
    ReportGrid g;
    FillSample(g);
    EXPECT_EQ(g.currentRow(), -1);
    g.select(2, 1, 4, 3);
    EXPECT_EQ(std::make_tuple(g.currentRow(), g.currentCol(), g.rowSel(), g.colSel()), std::make_tuple(2, 1, 4, 3));
    g.setCurrentCell(3, 2);
    EXPECT_EQ(std::make_tuple(g.rowSel(), g.colSel()), std::make_tuple(3, 2));
    EXPECT_THROW(g.setCurrentCell(6, 1), platform::RuntimeError);
    EXPECT_EQ(g.currentRow(), 3);  // a refused move leaves the cell
    // Rows going away below the cell bring it to the last row; -1 in either number means no current cell.
    g.removeRows(2, 4);
    EXPECT_EQ(std::make_tuple(g.currentRow(), g.currentCol()), std::make_tuple(1, 2));
    g.setCurrentCell(1, -1);
    EXPECT_EQ(std::make_tuple(g.currentRow(), g.currentCol(), g.rowSel(), g.colSel()), std::make_tuple(-1, -1, -1, -1));
    g.setCurrentCell(1, 1);
    g.clear(3, 3);
    EXPECT_EQ(g.currentRow(), -1);
}

TEST(ReportGrid, CollapsingASubtotalHidesItsGroupAndExpandingKeepsInnerCollapsedGroups) {
    ReportGrid g;
    g.clear(1, 4);
    const char* rows[][3] = {{"A", "x", "1"}, {"A", "y", "2"}, {"B", "y", "3"}};
    for (auto& r : rows) g.addItem(QStringLiteral("\t%1\t%2\t%3").arg(r[0], r[1], r[2]));
    g.subtotal(platform::SubtotalSum, -1, 3, "0");
    g.subtotal(platform::SubtotalSum, 1, 3, "0", -1, -1, false, "Total %s");
    g.subtotal(platform::SubtotalSum, 2, 3, "0", -1, -1, false, "Total %s");
    // 1 A x | 2 Total x | 3 A y | 4 Total y | 5 Total A | 6 B y | 7 Total y | 8 Total B | 9 Grand Total
    ASSERT_EQ(Column(g, 2).mid(1), (QStringList{"x", "Total x", "y", "Total y", "", "y", "Total y", "", ""}));
    auto hidden = [&] {
        QString marks;
        for (int r = 1; r < g.rows(); ++r) marks += g.rowHidden(r) ? QLatin1Char('h') : QLatin1Char('.');
        return marks;
    };
    EXPECT_EQ(g.outlineGroupStart(5), 1);
    EXPECT_EQ(g.outlineGroupStart(7), 6);
    EXPECT_EQ(g.outlineGroupStart(9), 1);

    g.setCollapsed(2, true);
    EXPECT_EQ(hidden(), "h........");
    g.setCollapsed(5, true);
    EXPECT_EQ(hidden(), "hhhh.....");
    EXPECT_TRUE(g.isCollapsed(5));
    g.setCollapsed(5, false);
    EXPECT_EQ(hidden(), "h........");  // "Total x" stays collapsed
    g.setCollapsed(9, true);
    EXPECT_EQ(hidden(), "hhhhhhhh.");
    g.setCollapsed(9, false);
    g.setCollapsed(2, false);
    EXPECT_EQ(hidden(), ".........");
    g.setCollapsed(3, true);  // a detail row is no node
    EXPECT_FALSE(g.isCollapsed(3));
    EXPECT_EQ(hidden(), ".........");
}

// Cells that look alike share one look: changing one of them leaves the others as they were, whichever way the
// change comes (one attribute, a block, a subtotal row's style).
TEST(ReportGrid, SharedLooksChangeOneCellAtATime) {
    ReportGrid g;
    g.clear(4, 3);
    for (int r = 1; r < 4; ++r)
        for (int c = 1; c < 3; ++c) {
            g.setText(r, c, QString::number(r * 10 + c));
            g.setAlignment(r, c, platform::AlignRightCenter);
            g.setBold(r, c, true);
        }
    g.setBold(2, 2, false);
    g.forRange(3, 1, 3, 1, [](platform::GridCell& c) { c.backColor = 0x00FF00; });
    g.setFontName(1, 1, QStringLiteral("Courier New"));
    for (int r = 1; r < 4; ++r)
        for (int c = 1; c < 3; ++c) {
            const platform::GridCell cell = g.cell(r, c);
            EXPECT_EQ(cell.text, QString::number(r * 10 + c));
            EXPECT_EQ(cell.alignment, platform::AlignRightCenter) << r << "," << c;
            EXPECT_EQ(cell.bold(), !(r == 2 && c == 2)) << r << "," << c;
            EXPECT_EQ(cell.backColor, r == 3 && c == 1 ? 0x00FF00 : -1) << r << "," << c;
            EXPECT_EQ(cell.fontName, r == 1 && c == 1 ? QStringLiteral("Courier New") : QString()) << r << "," << c;
        }
    // Back to the plain look, a cell is plain again (nothing of it is saved).
    g.setBold(2, 1, false);
    g.setAlignment(2, 1, platform::AlignRightCenter);
    g.forRange(2, 1, 2, 1, [](platform::GridCell& c) { c.alignment = -1; });
    EXPECT_EQ(g.cell(2, 1), [] {
        platform::GridCell plain;
        plain.text = QStringLiteral("21");
        return plain;
    }());
    // A row whose cells all went back to the plain look saves as one that never had another.
    g.setBold(2, 2, true);
    for (int c = 1; c < 3; ++c) g.forRange(2, c, 2, c, [](platform::GridCell& cell) {
        static_cast<platform::GridCellLook&>(cell) = platform::GridCellLook{};
    });
    ReportGrid plain;
    plain.clear(4, 3);
    for (int r = 1; r < 4; ++r)
        for (int c = 1; c < 3; ++c) {
            plain.setText(r, c, QString::number(r * 10 + c));
            if (r != 2) plain.forRange(r, c, r, c, [&](platform::GridCell& cell) {
                static_cast<platform::GridCellLook&>(cell) = g.look(r, c);
            });
        }
    EXPECT_EQ(plain.serialize().toStdString(), g.serialize().toStdString());
}

// Data values and looks stay with their cells when columns move, the grid narrows, rows sort and the grid is saved
// and loaded; a row without any look keeps none.
TEST(ReportGrid, CellDataAndLooksFollowTheirCells) {
    ReportGrid g;
    g.clear(4, 4);
    g.setColSort(1, platform::SortStringAscending);
    const char* names[] = {"", "Cid", "Ann", "Bob"};
    for (int r = 1; r < 4; ++r) {
        g.setText(r, 1, names[r]);
        g.setText(r, 2, QStringLiteral("%1-2").arg(names[r]));
        g.setText(r, 3, QStringLiteral("%1-3").arg(names[r]));
        g.setCellData(r, 3, QStringLiteral("d-%1").arg(names[r]));
    }
    g.setCellData(2, 2, 42);
    g.setUnderline(2, 3, true);
    EXPECT_TRUE(g.row(1).looks.empty());  // texts and data only
    g.sortByColSort(1, 1, 3, 3);
    EXPECT_EQ(Column(g, 1), (QStringList{"", "Ann", "Bob", "Cid"}));
    g.moveColumn(3, 1);  // 3 → 1, 1 → 2, 2 → 3
    const auto expectCells = [](const ReportGrid& grid) {
        EXPECT_EQ(grid.text(1, 1), "Ann-3");
        EXPECT_EQ(grid.cellData(1, 1).toString(), "d-Ann");
        EXPECT_TRUE(grid.cell(1, 1).underline());
        EXPECT_EQ(grid.text(1, 3), "Ann-2");
        EXPECT_EQ(grid.cellData(1, 3), QVariant(42LL));
        EXPECT_FALSE(grid.cellData(1, 2).isValid());
        EXPECT_EQ(grid.cellData(3, 1).toString(), "d-Cid");
        EXPECT_FALSE(grid.cell(3, 1).underline());
    };
    expectCells(g);
    ReportGrid loaded;
    loaded.deserialize(g.serialize());
    expectCells(loaded);
    EXPECT_EQ(loaded.serialize(), g.serialize());
    EXPECT_EQ(loaded.dump(), g.dump());
    g.setCols(2);
    g.setCols(4);
    EXPECT_EQ(g.cellData(1, 1).toString(), "d-Ann");
    EXPECT_FALSE(g.cellData(1, 3).isValid());
    EXPECT_TRUE(g.text(1, 3).isEmpty());
    g.setCellData(1, 1, QVariant());
    EXPECT_FALSE(g.cellData(1, 1).isValid());
}

// A text written again into a column shares the characters of the one written before it; the cells still change
// one by one.
TEST(ReportGrid, RepeatedTextsOfAColumnShareTheirCharacters) {
    ReportGrid g;
    g.clear(1, 3);
    for (int i = 0; i < 100; ++i) {
        g.addItem(QString());
        const int r = g.rows() - 1;
        g.setText(r, 1, QString::number(i % 3));        // made anew for every row
        g.setText(r, 2, QStringLiteral("12/%1/2008").arg(i % 2 + 1));
    }
    EXPECT_EQ(g.text(1, 1).constData(), g.text(4, 1).constData());
    EXPECT_EQ(g.text(1, 2).constData(), g.text(3, 2).constData());
    EXPECT_NE(g.text(1, 1).constData(), g.text(2, 1).constData());
    g.setText(4, 1, QStringLiteral("changed"));
    EXPECT_EQ(g.text(1, 1), "0");
    EXPECT_EQ(g.text(7, 1), "0");
    EXPECT_EQ(g.text(4, 1), "changed");
    // The same holds for a loaded grid.
    ReportGrid loaded;
    loaded.deserialize(g.serialize());
    EXPECT_EQ(loaded.text(1, 1).constData(), loaded.text(7, 1).constData());
    EXPECT_EQ(loaded.serialize(), g.serialize());
}

// A saved report copied through a program that ends its lines with CR LF opens as it was saved: the saver writes a
// text's own CR as "\r", so a CR before a line's end is only the line end. A line whose field is cut short is still
// refused.
TEST(ReportGrid, ASavedReportWithCrLfLineEndsOpensAsSaved) {
    ReportGrid g;
    g.clear(3, 2);
    g.setText(1, 1, QStringLiteral("Line one\r\nline two"));
    g.setText(2, 0, QStringLiteral("Total"));
    QByteArray bytes = g.serialize();
    ASSERT_FALSE(bytes.contains('\r'));
    bytes.replace("\n", "\r\n");
    ReportGrid back;
    back.deserialize(bytes);
    EXPECT_EQ(back.serialize(), g.serialize());
    EXPECT_EQ(back.text(1, 1), QStringLiteral("Line one\r\nline two"));
    EXPECT_THROW(back.deserialize("ORBISK-GRID 2\r\nsize 2\r\n"), platform::RuntimeError);
}

TEST(ReportGrid, ACopyHoldsWhatTheGridHeldAndGoesItsOwnWayAfter) {
    ReportGrid g;
    g.clear(5, 4);
    g.setText(0, 1, "Payee");
    g.setText(1, 1, "Corner Store");
    g.setText(2, 1, "Corner Store");
    g.setText(3, 3, "12.50");
    g.setCellData(3, 3, 12.5);
    g.setBold(1, 1, true);
    g.setFontSize(2, 2, 7.5);
    g.setRowHidden(4, true);
    g.setColWidth(2, 2000);
    g.setMergeCol(1, true);
    g.setMergeCells(1);
    g.setColFormat(3, "#,##0.00");
    ReportGrid copy;
    copy.clear(2, 2);
    copy.setText(1, 1, "what the copy held before");
    copy.copyFrom(g);
    EXPECT_EQ(copy.serialize(), g.serialize());
    EXPECT_EQ(copy.dump(), g.dump());
    EXPECT_TRUE(copy.mergedWithAbove(2, 1));
    // Either changed afterwards leaves the other as it was.
    g.setText(1, 1, "Other Store");
    g.setFontSize(2, 2, 12);
    g.setColWidth(2, 500);
    copy.setBold(3, 3, true);
    EXPECT_EQ(copy.text(1, 1), "Corner Store");
    EXPECT_EQ(copy.cell(2, 2).fontSize, 7.5f);
    EXPECT_EQ(copy.colWidth(2), 2000);
    EXPECT_FALSE(g.cell(3, 3).bold());
}
