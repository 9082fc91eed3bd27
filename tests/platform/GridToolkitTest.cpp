#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "support/ScriptedUi.h"
#include "platform/ErrorBox.h"
#include "platform/GridToolkit.h"
#include "platform/NumberFormat.h"
#include "platform/ReportGrid.h"
#include "platform/TextWidths.h"

using namespace platform;

TEST(GridToolkit, ClearGridResetsColumnsAndRowsButKeepsWidths) {
    ReportGrid g;
    g.clear(1, 10);
    g.setColWidth(3, 2000);
    g.setText(0, 2, "Heading");
    g.setBold(0, 2, true);
    g.setColSort(2, SortNumericDescending);
    g.setColAlignment(2, AlignRightCenter);
    g.setColData(2, 1);
    g.setColDataType(2, TypeDouble);
    g.setColFormat(2, "#,###.00");
    g.setMergeCol(2, true);
    g.setColHidden(4, true);
    g.setMergeCells(1);
    g.setOutlineBar(1);
    FlexClearGrid(g);
    EXPECT_EQ(g.rows(), 10);  // at least as many rows as columns
    EXPECT_EQ(g.cols(), 10);
    EXPECT_EQ(g.rowHeight(0), 270);
    EXPECT_EQ(g.colWidth(3), 2000);
    EXPECT_EQ(g.text(0, 2), QString());
    EXPECT_FALSE(g.cell(0, 2).bold());
    const GridColumn& c = g.column(2);
    EXPECT_EQ(std::make_tuple(c.sort, c.alignment, c.data.toInt(), c.dataType, c.format, c.merge),
              std::make_tuple(int(SortNone), int(AlignGeneral), 0, int(TypeNone), QString(), false));
    EXPECT_FALSE(g.column(4).hidden);
    EXPECT_EQ(g.mergeCells(), 0);
    EXPECT_EQ(g.outlineBar(), 0);
}

TEST(GridToolkit, ClearGridNamesItsPhaseInTheBoxAndEndsTheClear) {
    // A view that fails to redraw: the grid comes back on in the last phase.
    struct FailingView : GridObserver {
        void gridCellsChanged(int, int, int, int) override {}
        void gridRowsInserted(int, int) override {}
        void gridRowsRemoved(int, int) override {}
        void gridRowFormatChanged(int) override {}
        void gridColumnsChanged() override {}
        void gridReset() override { throw RuntimeError(7, "Out of memory"); }
    } view;
    for (const char* answer : {"Ignore", "Abort"}) {
        ScopedScriptedUi ui({answer});
        ReportGrid g;
        g.clear(1, 4);
        g.setText(0, 1, "x");
        g.setObserver(&view);
        FlexClearGrid(g);
        ASSERT_EQ(ui->shown().size(), 1) << answer;
        EXPECT_EQ(ui->shown()[0].text, "Error: 7 Out of memory\r\nIn FlexClearGrid during phase Q") << answer;
        EXPECT_EQ(ui->shown()[0].buttons, (QStringList{"Abort", "Retry", "Ignore"}));
        EXPECT_TRUE(g.redraw());
        EXPECT_EQ(g.rows(), 4);
        EXPECT_EQ(g.rowHeight(0), 270);
        EXPECT_EQ(g.text(0, 1), QString());
        g.setObserver(nullptr);
    }
}

TEST(GridToolkit, SingleLineSubtotalsTakeDashesForZeroWrittenShortOnly) {
    // "--" above a subtotal ".00" or "0" is the same line; above "0.00" it is not.
    struct Case { const char* above; const char* subtotal; bool hidden; } cases[] = {
        {"--", ".00", true}, {"--", "0", true}, {"--", "0.00", false}, {"12.50", "12.50", true}, {"7", "8", false},
        // Compared as shown, not as numbers: a subtotal shown "12.50" under a line shown "12.5" stays.
        {"12.5", "12.50", false}};
    for (const auto& k : cases) {
        ReportGrid g;
        g.clear(3, 2);
        g.setColData(1, 1);
        g.setText(1, 1, k.above);
        g.setText(2, 1, k.subtotal);
        FlexMarkSubtotalRow(g, 2);
        FlexRemoveSingleLineSubtotals(g, true);
        EXPECT_EQ(g.rowHidden(2), k.hidden) << k.above << " / " << k.subtotal;
    }
}

// Total lines go under the totals columns (column data 1) only, never under a hidden total row or above an empty
// cell of a total row; a grid without a totals column gets none (no other numeric column is ruled off).
TEST(GridToolkit, UnderlineTotalsLeavesHiddenRowsAndEmptyCellsAlone) {
    ReportGrid g;
    g.clear(8, 4);
    g.setColData(1, 1);
    g.setColData(2, 1);
    g.setColDataType(3, TypeDouble);  // a numeric column that is no totals column
    for (int r : {1, 2, 4, 5})
        for (int c = 1; c <= 3; ++c) g.setText(r, c, QStringLiteral("10"));
    g.setText(3, 1, QStringLiteral("20"));  // shown subtotal, column 2 empty
    g.setText(3, 3, QStringLiteral("20"));
    FlexMarkSubtotalRow(g, 3);
    g.setText(6, 1, QStringLiteral("20"));  // hidden subtotal
    g.setText(6, 2, QStringLiteral("20"));
    FlexMarkSubtotalRow(g, 6);
    g.setRowHidden(6, true);
    g.setText(7, 1, QStringLiteral("40"));  // the total
    FlexMarkTotalRow(g, 7);
    FlexUnderlineTotals(g, true);
    EXPECT_EQ(g.cell(2, 1).border, BorderSingle);
    EXPECT_EQ(g.cell(2, 2).border, 0) << "the subtotal's cell is empty";
    EXPECT_EQ(g.cell(2, 3).border, 0) << "no totals column";
    EXPECT_EQ(g.cell(5, 1).border, 0) << "the subtotal below is hidden";
    EXPECT_EQ(g.cell(5, 2).border, 0);
    EXPECT_EQ(g.cell(6, 1).border, BorderSingle) << "the total's line above";
    EXPECT_EQ(g.cell(7, 1).border, BorderDouble);
    EXPECT_EQ(g.cell(7, 2).border, 0);
    FlexUnderlineTotals(g, false);
    for (int r = 1; r < g.rows(); ++r)
        for (int c = 1; c < g.cols(); ++c) EXPECT_EQ(g.cell(r, c).border, 0) << r << "," << c;
    // Without a totals column nothing is drawn.
    g.setColData(1, 0);
    g.setColData(2, 0);
    FlexUnderlineTotals(g, true);
    for (int r = 1; r < g.rows(); ++r)
        for (int c = 1; c < g.cols(); ++c) EXPECT_EQ(g.cell(r, c).border, 0) << r << "," << c;
    // A report of nothing but its total: the total right under the heading is ruled off and double-underlined.
    ReportGrid only;
    only.clear(2, 2);
    only.setColData(1, 1);
    only.setText(0, 1, QStringLiteral("Amount"));
    only.setText(1, 1, QStringLiteral(".00"));
    FlexMarkTotalRow(only, 1);
    FlexUnderlineTotals(only, true);
    EXPECT_EQ(only.cell(0, 1).border, BorderSingle);
    EXPECT_EQ(only.cell(1, 1).border, BorderDouble);
}

TEST(GridToolkit, CopyIsTabsAndCarriageReturns) {
    ReportGrid g;
    g.clear(3, 3);
    g.setText(1, 1, "a");
    g.setText(1, 2, "b");
    g.setText(2, 1, "c");
    g.setText(2, 2, "d");
    g.select(2, 2, 1, 1);  // selected upwards
    EXPECT_EQ(FlexSelectionText(g), QStringLiteral("a\tb\rc\td"));
    FlexCopyToClipboard(g);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("a\tb\rc\td"));
    g.setCurrentCell(1, 2);
    EXPECT_EQ(FlexSelectionText(g), QStringLiteral("b"));
}

TEST(GridToolkit, SelectionsLinesAndOtherGrids) {
    ReportGrid g;
    g.clear(4, 3);
    FlexSetSelection(g, -5, 1, 99, 99);  // kept inside the grid
    EXPECT_EQ(std::make_tuple(g.currentRow(), g.currentCol(), g.rowSel(), g.colSel()), std::make_tuple(0, 1, 3, 2));
    EXPECT_TRUE(FlexIsWholeGridSelected(g));
    FlexSetSelection(g, 2, 1, 3, 2);
    EXPECT_FALSE(FlexIsWholeGridSelected(g));

    FlexSetOverlineRange(g, 2, 1, 2, true);
    FlexSetUnderlineRange(g, 2, 2, 1, true);  // either direction
    EXPECT_EQ(g.cell(2, 1).topBorder, BorderSingle);
    EXPECT_EQ(g.cell(2, 2).border, BorderSingle);
    FlexSetUnderlineRange(g, 2, 1, 2, false);  // the line over stays
    EXPECT_EQ(g.cell(2, 1).border, BorderNone);
    EXPECT_EQ(g.cell(2, 1).topBorder, BorderSingle);
    FlexDoubleUnderline(g, 3, -1, -1, true);  // the row above row 3, columns 1.. (never column 0)
    EXPECT_EQ(g.cell(2, 0).border, BorderNone);
    EXPECT_EQ(g.cell(2, 2).border, BorderDouble);

    g.setText(1, 1, "x");
    g.setText(2, 2, "y");
    FlexSwapCells(g, 1, 1, 4, 1);  // one cell outside: nothing
    EXPECT_EQ(g.text(1, 1), QStringLiteral("x"));
    FlexSwapCells(g, 1, 1, 2, 2);
    EXPECT_EQ(g.text(1, 1) + g.text(2, 2), QStringLiteral("yx"));

    ReportGrid t;
    FlexTransposeCopy(g, t);
    EXPECT_EQ(std::make_pair(t.rows(), t.cols()), std::make_pair(3, 4));
    EXPECT_EQ(t.text(2, 2) + t.text(1, 1), QStringLiteral("xy"));
    ReportGrid c;
    c.clear(1, 1);
    FlexCopyColumnFrom(g, c, 2, 2, 1, 1);
    EXPECT_EQ(std::make_pair(c.rows(), c.cols()), std::make_pair(4, 3));
    EXPECT_EQ(c.text(2, 2), QStringLiteral("x"));
    EXPECT_EQ(FlexFirstEmptyRow(c, 2), 1);

    for (int r = 1; r < 4; ++r) g.setRowHidden(r, true);
    EXPECT_EQ(FlexNearestVisibleRow(g, 2), 0);
    g.setRowHidden(1, false);
    EXPECT_EQ(FlexNearestVisibleRow(g, 2), 1);
}

TEST(GridToolkit, RemoveBlankRowsInEitherDirection) {
    ReportGrid g;
    g.clear(7, 2);
    const char* texts[] = {"h", "a", "", " ", "b", "", "c"};
    for (int r = 0; r < 7; ++r) g.setText(r, 1, texts[r]);
    FlexRemoveBlankRows(g, 5, 1, 1, 1);  // rows 2 and 3 (adjacent) and 5 go; 6 lies outside the range
    QStringList left;
    for (int r = 0; r < g.rows(); ++r) left << g.text(r, 1);
    EXPECT_EQ(left.join(','), QStringLiteral("h,a,b,c"));
}

// The sum leaves out hidden rows and columns set hidden, but adds a column hidden only by its zero width; the box
// is a plain question with No as its default. Counting rows that are all hidden gives nothing after " is ".
TEST(GridToolkit, SubtotalAndCountRowsLeaveHiddenLinesOut) {
    ScopedScriptedUi ui({QStringLiteral("Yes"), QStringLiteral("OK"), QStringLiteral("OK")});
    ReportGrid g;
    g.clear(5, 5);
    g.setText(1, 2, "$1,000");
    g.setText(2, 2, "(250.5)");
    g.setText(3, 2, "99");
    g.setRowHidden(3, true);
    g.setText(1, 3, "7");
    g.setText(2, 3, "5");
    g.setColWidth(3, 0);
    g.setText(1, 4, "1000");
    g.setColHidden(4, true);
    g.setText(2, 1, "Cash");
    g.select(1, 1, 3, 4);
    SubtotalSelection(g);
    ASSERT_EQ(ui->shown().size(), 1u);
    EXPECT_EQ(ui->shown()[0].title, QStringLiteral("Subtotal"));
    EXPECT_EQ(ui->shown()[0].text, QStringLiteral("Subtotal is \r\n761.50\r\n\r\nCopy subtotal to clipboard?"));
    EXPECT_EQ(ui->shown()[0].buttons, (QStringList{"Yes", "No", "Cancel"}));
    EXPECT_EQ(ui->shown()[0].defaultButton, QStringLiteral("No"));
    EXPECT_EQ(ui->shown()[0].icon, MB_ICONNONE);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("761.50"));

    for (int r = 1; r < 5; ++r) g.setRowHidden(r, true);
    FlexCountVisibleRows(g, QStringLiteral("Count Rows"));
    ASSERT_EQ(ui->shown().size(), 2u);
    EXPECT_EQ(ui->shown()[1].text, QStringLiteral("Count Rows is "));
    EXPECT_EQ(ui->shown()[1].title, QStringLiteral("Count Rows"));
    g.setRowHidden(2, false);
    FlexCountVisibleRows(g, QStringLiteral("Count Rows"));
    EXPECT_EQ(ui->shown()[2].text, QStringLiteral("Count Rows is 1"));
}

TEST(GridToolkit, DifferenceTakesTheLastColumnFromTheRest) {
    ScopedScriptedUi ui({QStringLiteral("Yes"), QStringLiteral("No")});
    ReportGrid g;
    g.clear(3, 3);
    g.setText(1, 1, "100");
    g.setText(1, 2, "30");
    g.setText(2, 1, "$50");
    g.setText(2, 2, "(20)");
    g.select(1, 1, 2, 2);
    DifferenceOfCells(g);
    ASSERT_EQ(ui->shown().size(), 1u);
    EXPECT_EQ(ui->shown()[0].text, QStringLiteral("Difference between \r\n150.00 and \r\n10.00 is \r\n140.00\r\n\r\n"
                                                  "Copy difference to clipboard?"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("140.00"));
    // A column narrowed to 15 twips or less counts as hidden, as one with its hidden flag does.
    g.setCols(4);
    g.setText(1, 3, "7");
    g.setText(2, 3, "3");
    g.setColWidth(2, 15);
    g.select(1, 1, 2, 3);
    DifferenceOfCells(g);
    ASSERT_EQ(ui->shown().size(), 2u);
    EXPECT_EQ(ui->shown()[1].text, QStringLiteral("Difference between \r\n150.00 and \r\n10.00 is \r\n140.00\r\n\r\n"
                                                  "Copy difference to clipboard?"));
}

// Fitting measures the shown texts (the column's format applied, hidden rows left out); a run whose widths no one
// reads gives every column the width of an empty one, which no fitted column is narrower than, and a column still
// counts as shown.
TEST(GridToolkit, AutoSizeMeasuresShownTextsUnlessNoOneReadsTheWidths) {
    ReportGrid g;
    g.clear(4, 3);
    g.setFixedRows(1);
    g.setText(1, 1, "1234567.5");
    g.setColFormat(1, "#,##0.00");
    g.setText(2, 2, "Short");
    g.setText(3, 2, "A much longer text in a hidden row");
    g.setRowHidden(3, true);
    FlexAutoSizeCol(g, 0);
    const int empty = g.colWidth(0);
    EXPECT_EQ(empty, 132);  // the margins and a tenth
    FlexAutoSizeCol(g, 1);
    FlexAutoSizeCol(g, 2);
    EXPECT_EQ(g.colWidth(1), int(RoundHalfEven((TextTwips("1,234,567.50", false) + 120) * 1.1)));
    EXPECT_EQ(g.colWidth(2), int(RoundHalfEven((TextTwips("Short", false) + 120) * 1.1)));
    {
        UnmeasuredColumnsScope unmeasured;
        EXPECT_TRUE(UnmeasuredColumnsScope::active());
        FlexAutoSizeCol(g, 1);
        EXPECT_EQ(g.colWidth(1), empty);
        EXPECT_FALSE(FlexIsColumnHidden(g, 1));
    }
    EXPECT_FALSE(UnmeasuredColumnsScope::active());
    FlexAutoSizeCol(g, 1);
    EXPECT_EQ(g.colWidth(1), int(RoundHalfEven((TextTwips("1,234,567.50", false) + 120) * 1.1)));

    // One string held by several cells is measured in each cell's own weight.
    const QString shared = QStringLiteral("Wages & Salaries");
    ReportGrid h;
    h.clear(5, 2);
    for (int r = 1; r < 5; ++r) h.setText(r, 1, shared);
    h.setBold(3, 1, true);
    FlexAutoSizeCol(h, 1);
    EXPECT_EQ(h.colWidth(1), int(RoundHalfEven((TextTwips(shared, true) + 120) * 1.1)));
    h.setBold(3, 1, false);
    FlexAutoSizeCol(h, 1);
    EXPECT_EQ(h.colWidth(1), int(RoundHalfEven((TextTwips(shared, false) + 120) * 1.1)));
}

// A text is measured at the size it is shown in: the grid's size after a change of the body font (every way of
// fitting: a shared text, an amount by its widest value, a text in an amount column), or a cell's own size. Widening
// to some rows' texts never narrows a column and leaves hidden rows and hidden columns alone.
TEST(GridToolkit, FittingAndWideningMeasureTheShownSize) {
    auto fitted = [](double twips) { return int(RoundHalfEven((twips + 120) * 1.1)); };
    struct Case {
        const char* what;
        double gridSize, ownSize;  // ownSize 0: the cell follows the grid
        double scale;
    };
    for (const Case& k : {Case{"grid at 9", 9, 0, 1}, Case{"grid at 18", 18, 0, 2}, Case{"own 18 in 9", 9, 18, 2},
                          Case{"own 9 in 18", 18, 9, 1}}) {
        SCOPED_TRACE(k.what);
        ReportGrid g;
        g.clear(3, 4);
        g.setFixedRows(1);
        platform::GridFont font = g.font();
        font.size = k.gridSize;
        g.setFont(font);
        g.setText(1, 1, "Grand Total");
        g.setText(1, 2, "31697.2");
        g.setColFormat(2, "#,##0.00");
        g.setText(2, 2, "n/a");
        if (k.ownSize > 0)
            for (int c = 1; c <= 2; ++c) g.setFontSize(1, c, k.ownSize);
        FlexAutoSizeColRange(g, 1, 2);
        EXPECT_EQ(g.colWidth(1), fitted(TextTwips("Grand Total", false) * k.scale));
        EXPECT_EQ(g.colWidth(2), fitted(std::max(TextTwips("31,697.20", false) * k.scale,
                                                 TextTwips("n/a", false) * k.gridSize / 9)));
        EXPECT_TRUE(FlexCellTextFits(g, 1, 2));
        g.setColWidth(2, g.colWidth(2) / 2);
        EXPECT_FALSE(FlexCellTextFits(g, 1, 2));
        EXPECT_TRUE(FlexWidenColToRows(g, 2, {1}));
        EXPECT_EQ(g.colWidth(2), fitted(TextTwips("31,697.20", false) * k.scale));
        EXPECT_FALSE(FlexWidenColToRows(g, 2, {2}));  // never narrower
        EXPECT_EQ(g.colWidth(2), fitted(TextTwips("31,697.20", false) * k.scale));
    }
    ReportGrid g;
    g.clear(3, 3);
    g.setText(1, 1, "A text in a hidden row");
    g.setRowHidden(1, true);
    g.setText(2, 2, "In a hidden column");
    g.setColWidth(1, 300);
    g.setColWidth(2, 0);
    EXPECT_FALSE(FlexWidenColToRows(g, 1, {1}));
    EXPECT_FALSE(FlexWidenColToRows(g, 2, {2}));
    EXPECT_EQ(g.colWidth(1), 300);
    EXPECT_EQ(g.colWidth(2), 0);
}

// Fitting a range of columns in one pass over the rows gives each column the width fitting it alone gives: a text
// column with a shared string in bold and plain, a formatted amount column with a text that is no number, a cell in
// a font of its own, a hidden row, an empty column and the fixed row.
TEST(GridToolkit, AutoSizeOfARangeEqualsFittingEachColumn) {
    const QString shared = QStringLiteral("Office Supplies");
    auto fill = [&](ReportGrid& g) {
        g.clear(7, 5);
        g.setFixedRows(1);
        g.setText(0, 1, "A long heading of the text column");
        g.setText(0, 2, "Amount");
        g.setColFormat(2, "#,##0.00;(#,##0.00)");
        g.setColFormat(4, "#,##0.00");
        for (int r = 1; r < 7; ++r) g.setText(r, 1, shared);
        g.setBold(2, 1, true);
        const char* amounts[] = {"12.5", "-123456.78", "n/a", "99999.999", "0", "7"};
        for (int r = 1; r < 7; ++r) g.setText(r, 2, amounts[r - 1]);
        g.setBold(4, 2, true);
        g.setText(3, 3, "Own font");
        g.setFontSize(3, 3, 14);
        g.setText(5, 3, "A text in a hidden row, longer than the others");
        g.setRowHidden(5, true);
    };
    ReportGrid each, range;
    fill(each);
    fill(range);
    for (int c = 0; c < each.cols(); ++c) FlexAutoSizeCol(each, c);
    FlexAutoSizeColRange(range, range.cols() - 1, 0);
    for (int c = 0; c < each.cols(); ++c) EXPECT_EQ(range.colWidth(c), each.colWidth(c)) << c;
    EXPECT_GT(each.colWidth(2), each.colWidth(4));  // the amount column is measured, the empty one is not
}

// Amount columns are fitted by the widest value of each sign and weight; the width must be the one every shown text
// measured gives, for patterns whose texts grow with the value and for those that do not (optional decimals, quoted
// literals, text patterns), with rounding carries, zeros of both signs, texts that are no number and huge values.
TEST(GridToolkit, AutoSizeOfAmountsEqualsMeasuringEveryText) {
    EXPECT_TRUE(BuiltInDigitsMeasureAlike(QStringLiteral(",.%()$ -+"), false));
    EXPECT_TRUE(BuiltInDigitsMeasureAlike(QStringLiteral(",.%()$ -+"), true));
    EXPECT_FALSE(BuiltInDigitsMeasureAlike(QStringLiteral(".Y"), false));  // "Y." kerns
    const QStringList values = {"999.995", "1000", "-999.995", "-0.004", "0", "-0", "0.004", "12", "-7.5",
                                "123456.789", "-11111.11", "n/a", "--", "1.5E+16", "-4.44", "88888.88", "0.5",
                                "$1,234.50", "(12.00)", "7%"};
    const QStringList patterns = {"#,##0.00", "#,##0.00;(#,##0.00)", "#,##0.00;(#,##0.00);\"\"", "0.00%",
                                  "$#,##0;-$#,##0;0", "#,###.##", "#,##0.00\" Cr\"", "@@@@@@", "#,##0,.0",
                                  "0000.00;(0.00);-"};
    for (const QString& pattern : patterns) {
        for (int boldRow = 0; boldRow < 3; ++boldRow) {
            ReportGrid g;
            g.clear(int(values.size()) + 1, 2);
            g.setFixedRows(1);
            g.setColFormat(1, pattern);
            for (int i = 0; i < values.size(); ++i) g.setText(i + 1, 1, values[i]);
            if (boldRow > 0) g.setBold(boldRow * 7 % int(values.size()) + 1, 1, true);
            double widest = 0;
            for (int r = 1; r < g.rows(); ++r)
                widest = std::max(widest, TextTwips(g.displayText(r, 1), g.cell(r, 1).bold()));
            FlexAutoSizeCol(g, 1);
            EXPECT_EQ(g.colWidth(1), int(RoundHalfEven((widest + 120) * 1.1))) << pattern.toStdString() << " " << boldRow;
        }
    }
}
