#pragma once
// The grid toolkit: the small operations every window does on a grid (the report grid and the list grids alike),
// each taking the grid first. The report grid interface, the report window's Edit, Format, Row and Column commands,
// the column dialogs, find and replace and print fitting all go through these; there is no other copy of them.
//
// Conventions: a row counts as hidden when marked hidden or lower than 16 twips; a column when marked hidden or at
// most 15 twips wide. Rows keep their kind in the row data (1 heading, 2 subtotal, 3 total, 4 group caption, 7 no
// detail line but kept with the totals, 8 the blank line Show Totals puts after its subtotals, 9 a line that goes
// with the line above it), the totals columns theirs in the column data (1 totals, 2 subtotal break, 3 subtotalled
// without grand total); a row of kind 6 opens a block that nothing totals across, one of kind 10 is that block's
// own heading line (ReportGrid.h: Blocks).
// Messages reach the user through ui(); the clipboard is used when a GUI application runs.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace platform {

class ReportGrid;

enum GridRowKind : int { GridRowDetail = 0, GridRowHeading = 1, GridRowSubtotal = 2, GridRowTotal = 3,
                         GridRowGroupCaption = 4, GridRowPartOfBelow = 5, GridRowBlockCaption = 6,
                         GridRowNotTotalled = 7, GridRowTotalsSpacer = 8, GridRowPartOfAbove = 9,
                         GridRowBlockHeading = 10 };

// --- clearing
// The grid emptied for a new report: every cell, text and format gone, merging and the outline bar off, at least as
// many rows as columns, every column 1.. without sort, alignment general, data, type, format, merge and hidden mark,
// every row 1.. without subtotal mark, data and hidden mark, and the heading row 270 twips high. The column count
// and widths stay.
void FlexClearGrid(ReportGrid& grid);

// --- row kinds
void FlexMarkHeadingRow(ReportGrid& grid, long row);
void FlexMarkSubtotalRow(ReportGrid& grid, long row);
void FlexMarkTotalRow(ReportGrid& grid, long row);
void FlexMarkGroupCaptionRow(ReportGrid& grid, long row);
// A line whose amounts the line below it adds: the grid's totals pass over it (kGridRowPartOfBelow).
void FlexMarkPartOfBelowRow(ReportGrid& grid, long row);
// A line that stays when the grid's totals are shown but is no detail line (a section's title over its lines, the
// memo lines under a transaction): the totals and the subtotal breaks pass over it.
void FlexMarkNotTotalledRow(ReportGrid& grid, long row);
// A line that goes with the line above it (a transaction's memo lines, its distribution lines): a subtotal break
// passes over it, and it counts in the group of the line above, whose subtotal comes after it.
void FlexMarkPartOfAboveRow(ReportGrid& grid, long row);
// The blank line the grid's totals put after a run of subtotal lines: it goes with them when the totals are cleared.
void FlexMarkTotalsSpacerRow(ReportGrid& grid, long row);
bool FlexIsHeadingRow(const ReportGrid& grid, long row);
bool FlexIsSubtotalRow(const ReportGrid& grid, long row);
bool FlexIsTotalRow(const ReportGrid& grid, long row);
bool FlexIsGroupCaptionRow(const ReportGrid& grid, long row);
// The caption row of a block (kGridRowBlockCaption): its text in bold, kept shown when only total lines are.
void FlexMarkBlockCaptionRow(ReportGrid& grid, long row);
bool FlexIsBlockCaptionRow(const ReportGrid& grid, long row);
// A block's own heading line under its caption (kGridRowBlockHeading), its titles written first: in the style of the
// grid's heading row (each title centred and underlined), kept shown when only total lines are.
void FlexMarkBlockHeadingRow(ReportGrid& grid, long row);

// --- a row's place in an engine's groups, for the check that totals add up (report/TotalsCheck): the row opens
// (heading), belongs to (line) or closes (total) the group named by its path of captions, outermost first (a
// statement's class, then its group). Kept in the data of the row's cell in the fixed column 0, which no view,
// export or print shows; a row that two writers place differently (a family's line found by its caption in two
// members' groups) keeps both places.
enum GridGroupRole : char { GroupHeading = 'H', GroupLine = 'L', GroupTotal = 'T' };
struct GridGroupPlace {
    char role = GroupLine;
    QStringList path;
};
void FlexAddRowGroupPlace(ReportGrid& grid, long row, char role, const QStringList& path);
std::vector<GridGroupPlace> FlexRowGroupPlaces(const ReportGrid& grid, long row);

// --- selection
// The current cell and the other corner of the selection (-1 = none).
struct GridSelection {
    long row = -1, col = -1, rowSel = -1, colSel = -1;
};
GridSelection FlexGetSelection(const ReportGrid& grid);
// Restores a remembered selection, each value kept below the grid's row or column count.
void FlexRestoreSelection(ReportGrid& grid, const GridSelection& selection);
// The current cell and the selection's end, each kept within the grid (below 0: 0; at or beyond the count: the
// last).
void FlexSetSelection(ReportGrid& grid, long row, long col, long rowSel, long colSel);
// First and last selected rows or columns (in either order, as selected); rows 1..Rows-1 or columns 1..Cols-1 when
// the grid has no current row or column.
void FlexSelRowRange(const ReportGrid& grid, long& first, long& last);
void FlexSelColRange(const ReportGrid& grid, long& first, long& last);
bool FlexIsRangeSelected(const ReportGrid& grid);
// The selection starts at or before the first row and column after the fixed ones and reaches the last row and
// column.
bool FlexIsWholeGridSelected(const ReportGrid& grid);
// 1 when the grid has exactly one fixed column (copies, exports and Select All leave column 0 out), else 0.
int FlexFirstOutputCol(const ReportGrid& grid);
// Rows 0..Rows-1, columns from the first output column (Edit, Select All).
void FlexSelectAllCells(ReportGrid& grid);
// The first row at or after row that is not hidden, else the nearest one before it down to row 1; 0 when none.
long FlexNearestVisibleRow(const ReportGrid& grid, long row);

// --- hiding, sizes, freezing
bool FlexIsColumnHidden(const ReportGrid& grid, long col);
bool FlexIsRowHidden(const ReportGrid& grid, long row);
// Hide: visible rows get the hidden mark. Unhide: hidden or low rows lose the mark and get the default height.
void FlexHideRows(ReportGrid& grid, long firstRow, long lastRow, bool hide);
// Hide: visible columns get width 0. Unhide: hidden columns lose the mark and are auto-fitted.
void FlexHideCols(ReportGrid& grid, long firstCol, long lastCol, bool hide);
// Auto-fits one column to its shown texts (each in its cell's font, bold wider) and widens it by a tenth.
void FlexAutoSizeCol(ReportGrid& grid, long col);
// For a run whose column widths no one reads (the report runner writing only its CSV): while one of these lives,
// FlexAutoSizeCol gives a column the width of an empty column instead of measuring its texts. The only question a
// run asks of a fitted width, whether the column is narrow enough to count as hidden, has the same answer: no
// fitted column is that narrow.
class UnmeasuredColumnsScope {
public:
    UnmeasuredColumnsScope();
    ~UnmeasuredColumnsScope();
    UnmeasuredColumnsScope(const UnmeasuredColumnsScope&) = delete;
    UnmeasuredColumnsScope& operator=(const UnmeasuredColumnsScope&) = delete;
    static bool active();

private:
    bool previous_;
};
void FlexAutoSizeColRange(ReportGrid& grid, long firstCol, long lastCol);
// Widens a shown column, never narrows it, to show whole the texts of its subtotal rows ("Total " and the group's
// text stands in the group's column, longer than the group's own lines); nothing while columns are unmeasured.
void FlexWidenColToSubtotals(ReportGrid& grid, long col);
// Widens a shown column, never narrows it, to show whole the texts of its cells in the given rows (each in its
// cell's font; hidden rows left out); nothing while columns are unmeasured. Answers whether the column widened.
bool FlexWidenColToRows(ReportGrid& grid, long col, const std::vector<int>& rows);
// Whether a cell's shown text fits within its column's width, the cell's margins kept (an empty cell does).
bool FlexCellTextFits(const ReportGrid& grid, long row, long col);
void FlexAutoSizeAllCols(ReportGrid& grid);
// Frozen rows := n; FixedCols := n + 1 (0 unfreezes and keeps one fixed column).
void FlexFreezeRows(ReportGrid& grid, long n);
void FlexFreezeCols(ReportGrid& grid, long n);
// The left edge (twips) that centres the grid in a window of the given inner width: (width - the visible columns'
// widths - 510) / 2, or 0 when that is below 1.
long FlexCentreLeft(const ReportGrid& grid, long innerWidth);
// Rows firstRow..lastRow (either order) without text in the shown columns firstCol..lastCol removed; the row
// below a removed one is looked at next; the range does not grow past the rows it held.
void FlexRemoveBlankRows(ReportGrid& grid, long firstRow, long lastRow, long firstCol, long lastCol);

// --- lines and total lines
// Bottom or top border of the selected cells: 1 single line, 100 double line (bottom only), 0 none.
void FlexSetBottomBorder(ReportGrid& grid, int width);
void FlexSetTopBorder(ReportGrid& grid, int width);
// A line under (or over) cells firstCol..lastCol of row, or none; the other sides keep theirs.
void FlexSetUnderlineRange(ReportGrid& grid, long row, long firstCol, long lastCol, bool on);
void FlexSetOverlineRange(ReportGrid& grid, long row, long firstCol, long lastCol, bool on);
// A double line under the row above rowBelow, columns firstCol (below 0: 0) to lastCol (below 0: the last), column
// 0 never; or none.
void FlexDoubleUnderline(ReportGrid& grid, long rowBelow, long firstCol, long lastCol, bool on);
// Frame lines round and inside the block of cells row1..row2, col1..col2 (the grid's CellBorder): lines along the
// block's left, top, right and bottom sides and between its columns (vertical) and rows (horizontal), each a width
// in pixels (0 takes the line away, above kMaxEdgeWidth is kMaxEdgeWidth, below 0 leaves the line as it is). A line
// between two cells is kept on one of them: the line written takes the place of the one the neighbour kept there.
void FlexCellBorder(ReportGrid& grid, long row1, long col1, long row2, long col2, int left, int top, int right,
                    int bottom, int vertical, int horizontal);
// The font underline of cells firstCol..lastCol of row on or off.
void FlexSetRangeUnderline(ReportGrid& grid, long row, long firstCol, long lastCol, bool on);
// Underlines in the totals columns (column data 1): a single line under the line above each shown subtotal row, a
// double line under each shown total row, only under cells of the total row that hold something; off removes them.
void FlexUnderlineTotals(ReportGrid& grid, bool on);
// The drawn lines under every row from 1 removed.
void FlexRemoveTotalUnderlines(ReportGrid& grid);
// Font underline and bottom borders of every data cell (rows and columns from 1) removed, but for the titles of a
// block's own heading line.
void FlexClearUnderlines(ReportGrid& grid);
// Columns 1..Cols-1 of every subtotal row bold or not; or given the back colour, or losing the one they had.
void FlexBoldTotals(ReportGrid& grid, bool on);
void FlexShadeTotals(ReportGrid& grid, bool on, long colour);
// A subtotal row (not a total row) whose totals columns (column data 1) show the text the line above shows ("--"
// above counts as equal to a zero shown ".00" or "0") is hidden, or shown again; when the line above is a subtotal
// row too, that line is the one hidden.
void FlexRemoveSingleLineSubtotals(ReportGrid& grid, bool on);
// Every row 1..Rows-1 that is no subtotal row hidden or shown; a block's caption stays shown, so that the totals
// still say which block they close.
void FlexShowOnlyTotalLines(ReportGrid& grid, bool on);
// The first subtotal row at or below row (0 when there is none).
long FlexFindSubtotalBelow(const ReportGrid& grid, long row);

// --- cells and other grids
// The first row 1.. whose cell in col is empty; Rows when none is.
long FlexFirstEmptyRow(const ReportGrid& grid, long col);
// Target rows := source columns and the reverse; cell (r, c) to (c, r).
void FlexTransposeCopy(const ReportGrid& source, ReportGrid& target);
// Grows the target to the source's rows and to targetCol + 1 columns when smaller, then copies the source column
// from sourceRow down into the target column from targetRow.
void FlexCopyColumnFrom(const ReportGrid& source, ReportGrid& target, long sourceCol, long targetCol, long sourceRow,
                        long targetRow);
// The texts of two cells exchanged when both lie inside the grid; otherwise nothing.
void FlexSwapCells(ReportGrid& grid, long row1, long col1, long row2, long col2);

// --- clipboard and sums
// The text of a cell as a copy hands it over; empty: the text the grid shows.
using CopiedCellText = std::function<QString(const ReportGrid& grid, int row, int col)>;
// The selected cells, or the current cell, as shown (or as cellText gives them): cells separated by TAB, rows by
// carriage returns.
QString FlexSelectionText(const ReportGrid& grid, const CopiedCellText& cellText = {});
// FlexSelectionText to the clipboard (nothing when the grid has no current cell).
void FlexCopyToClipboard(const ReportGrid& grid, const CopiedCellText& cellText = {});
// Text to the clipboard (emptied first) when a GUI application runs.
void TextToClipboard(const QString& text);
// "<title> is <count>" for the visible rows of the selected row range.
void FlexCountVisibleRows(const ReportGrid& grid, const QString& title);
// The sum of the selected amounts, and the difference of the selection's amounts, each offered for the clipboard.
void SubtotalSelection(const ReportGrid& grid);
void DifferenceOfCells(const ReportGrid& grid);

}  // namespace platform
