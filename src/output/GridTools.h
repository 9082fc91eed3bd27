#pragma once
// Grid tools of the report window's Edit, Format and Data commands: selection ranges, hiding and freezing rows and
// columns, the selection as clipboard text, borders, column headings, and the small sums of the pop-up menu.
// They work on a platform::ReportGrid and reach the user only through platform::ui().
#include <QString>

namespace platform {
class ReportGrid;
}

namespace output {

// The current cell and the other corner of the selection (-1 = none).
struct GridSelection {
    long row = -1, col = -1, rowSel = -1, colSel = -1;
};
GridSelection FlexGetSelection(const platform::ReportGrid& grid);
// Restores a remembered selection, each value kept below the grid's row or column count.
void FlexRestoreSelection(platform::ReportGrid& grid, const GridSelection& selection);

// First and last selected rows or columns (in either order, as selected); rows 1..Rows-1 or columns 1..Cols-1 when
// the grid has no current row or column.
void FlexSelRowRange(const platform::ReportGrid& grid, long& first, long& last);
void FlexSelColRange(const platform::ReportGrid& grid, long& first, long& last);
// More than one cell selected.
bool FlexIsRangeSelected(const platform::ReportGrid& grid);
// A column of width 15 or less or marked hidden; a row marked hidden or lower than 16.
bool FlexIsColumnHidden(const platform::ReportGrid& grid, long col);
bool FlexIsRowHidden(const platform::ReportGrid& grid, long row);
// Hide: visible rows get height 0 and the hidden mark. Unhide: hidden or low rows lose the mark and get the
// default height. Either direction of the range.
void FlexHideRows(platform::ReportGrid& grid, long firstRow, long lastRow, bool hide);
// Hide: visible columns get width 0. Unhide: hidden columns lose the mark and are auto-fitted.
void FlexHideCols(platform::ReportGrid& grid, long firstCol, long lastCol, bool hide);
// FixedRows or FixedCols := n + 1 (n = 0 unfreezes).
void FlexFreezeRows(platform::ReportGrid& grid, long n);
void FlexFreezeCols(platform::ReportGrid& grid, long n);
// From the heading row and the first data column (1 with one fixed column, else 0) to the last row and column.
void FlexSelectAllCells(platform::ReportGrid& grid);
// The selected cells, or the current cell, as shown: cells separated by TAB, rows by line feeds.
QString FlexSelectionText(const platform::ReportGrid& grid);
// FlexSelectionText to the clipboard (nothing when the grid has no current cell).
void FlexCopyToClipboard(const platform::ReportGrid& grid);
// Bottom border of the selected cells: 1 underline, 100 double underline, 0 none.
void FlexSetBottomBorder(platform::ReportGrid& grid, int width);
void FlexAutoSizeColRange(platform::ReportGrid& grid, long firstCol, long lastCol);
void FlexAutoSizeAllCols(platform::ReportGrid& grid);
// Underline on or off for cells firstCol..lastCol of row.
void FlexSetRangeUnderline(platform::ReportGrid& grid, long row, long firstCol, long lastCol, bool on);
// The heading cell (row 0) of the report grid's column gets the text, underlined unless it is blanks only.
void SetColumnHeading(long col, const QString& text);
// Underlines in the totals columns: a single line under the line above each subtotal row, a double line under each
// total row; off removes them.
void FlexUnderlineTotals(platform::ReportGrid& grid, bool on);
// The drawn underlines (bottom borders) of every row removed.
void FlexRemoveTotalUnderlines(platform::ReportGrid& grid);
// "<title> is <count>" for the visible rows of the selected row range.
void FlexCountVisibleRows(const platform::ReportGrid& grid, const QString& title);
// The sum of the selected numeric cells, and the difference of two selected cells, each offered for the clipboard.
void SubtotalSelection(const platform::ReportGrid& grid);
void DifferenceOfCells(const platform::ReportGrid& grid);

}  // namespace output
