#pragma once
// The report grid interface: every report engine writes its report through these operations, and the report
// window, the selection dialog and the grid tools use them afterwards. Engines never touch the grid directly.
//
// Grid layout: row 0 is the heading row, column 0 the fixed column (left empty). Data columns run from 1 to
// Cols - 1, data rows from 1 to the used-row count; the grid grows in steps of 500 rows, so Rows may be larger.
// Column number 0 means "column not used": the guarded writers (Set...) skip columns and rows below 1, so an
// engine switches a column off by giving it number 0. The unguarded writers (Put...) skip only columns >= Cols.
// A row number >= Rows raises the grid's error (RuntimeError 381) to the calling engine.
//
// Row kinds (RowData): 0 detail, 1 heading/summary, 2 subtotal, 3 total, 4 group caption, 5 a line the line below
// adds (shown, never added into a total), 6 the caption of a block that no total crosses (one year of a report over
// several year-ends, report/YearBlocks.h), 10 the block's own heading line under that caption.
// Column roles (ColData): 0 none, 1 totals column, 2 subtotal-break column, 3 subtotalled without grand total.
// Argument order: writers take (col, row, value); readers and cell formats take (row, col).
#include <QDate>
#include <QString>

#include "platform/GridToolkit.h"

namespace report {

enum ReportRowKind : int { RowDetail = 0, RowHeading = 1, RowSubtotal = 2, RowTotal = 3, RowGroupCaption = 4, RowPartOfBelow = 5,
                             RowBlockCaption = 6, RowNotTotalled = 7, RowTotalsSpacer = 8,
                             RowPartOfAbove = 9, RowBlockHeading = 10 };
enum ColumnTotalRole : int { RoleNone = 0, RoleTotal = 1, RoleBreak = 2, RoleSubtotalOnly = 3 };

inline constexpr int kGridGrowStep = 500;
inline constexpr long kSystemHighlightColor = 0x8000000DL;
inline constexpr long kActiveTitleBarColor = 0x80000002L;

// The report grid (faReport), created on first use.
platform::ReportGrid& Grid();

// --- rows
long NextGridRow();
long AddRowText(long col, const QString& text);
void AddSpacerRow(long col, const QString& text);
void AddPendingSpacerRow(long col, const QString& text, int& pending);
void InsertGridRow(long row);
void RemoveGridRow(long row);
long GetUsedRowCount();
void SetUsedRowCount(long n);
void SyncUsedRowCount();
long GetLastGridRow();
bool IsGridEmpty();
void RemoveBlankRows(long firstRow, long lastRow);
void SetRowsHidden(long firstRow, long lastRow, bool hide);
void SetRowOutlineLevel(long row, int level);
void SetAllRowHeights(long height);
void DoubleHeaderRowHeight();

// --- cell writers, column first. A number (SetCellNumber) shows through its column's format; a text that is no
// plain number shows as written, so a finished percent text ("69.90%") keeps its decimals on screen and in every
// export.
void SetCellText(long col, long row, const QString& text);
void PutCellText(long col, long row, const QString& text);
void SetCellNumber(long col, long row, double value);
void PutCellNumber(long col, long row, double value);
void SetCellAmountText(long col, long row, const QString& text);
void SetCellPercentText(long col, long row, const QString& text);
void PutCellTextRight(long col, long row, const QString& text);
void SetCellTextUnderlined(long col, long row, const QString& text);
void PutCellTextUnderlined(long col, long row, const QString& text);
void SetCellTextCentered(long col, long row, const QString& text);
void SetCellTextRightTop(long col, long row, const QString& text);
void SetHeadingCell(long col, long row, const QString& text);
void SetColumnHeader(long col, const QString& text);
void SetCellLeft(long col, long row);

// --- cell readers and cell formats, row first
QString GetCellText(long row, long col);
double GetCellValue(long row, long col);
double CellValuePlus(long row, long col, double amount);
bool IsRowBlankExcept(long row, long col);
void SetCellBold(long row, long col, bool bold);
void UnderlineCellText(long row, long col);
void HighlightCell(long row, long col);
void UnderlineCell(long row, long col);
void UnderlineCells(long row, long firstCol, long lastCol);
void DoubleUnderlineCellAbove(long row, long col);
void DoubleUnderlineCellsAbove(long row, long firstCol, long lastCol);
// A single line over, or under, the cells of a row from firstCol to lastCol, whatever Underline Totals says: the
// lines that draw a box around a block of cells and between its rows.
void LineOverCells(long row, long firstCol, long lastCol);
void LineUnderCells(long row, long firstCol, long lastCol);
// Frame lines, black, round and inside the block firstRow..lastRow, firstCol..lastCol (the grid's Select and
// CellBorder): the widths of its left, top, right and bottom sides and of the lines between its columns and its
// rows, in pixels; a width below 0 leaves that line as it is (platform FlexCellBorder).
void BorderCells(long firstRow, long firstCol, long lastRow, long lastCol, int left, int top, int right, int bottom,
                 int vertical, int horizontal);
// A flood bar over percent of the cell's width in the colour (0xBBGGRR or a system colour). Nothing for a column
// at or beyond Cols; column 0 is the fixed column.
void SetCellFlood(long col, long row, int percent, long colour);
// A cell that holds a date: the text as shown and the date itself (kept as yyyy-mm-dd data), which the workbook
// export writes as a date in a date column.
void SetCellDate(long col, long row, const QString& text, const QDate& date);
// A spreadsheet formula ("=XIRR(C2:C5,A2:A5)*100") over grid cells by their A1 names (grid column 1 is A, the
// heading row is row 1): shown as text, written live by the workbook export with the names of the cells the
// referenced ones land on.
void SetCellFormula(long col, long row, const QString& formula);

// --- columns
void SetColumnCount(long n);
void SetFixedRowAndColumn();
void FreezeColumns(long col);
void FinishColumnSetup(long col);
void SetColumnWidth(long col, float width);
void SetColumnHidden(long col, bool hidden);
void HideColumn(long col);
void SetColumnLeft(long col);
void SetTextColumnRight(long col);
void SetDateColumn(long col);
void SetColumnMerge(long col);
void SetNumericColumn(long col, bool subtotalOnly, const QString& format);
void FormatAmountColumn(long col, bool commas, bool cents, bool totalColumn);
void FormatAmountColumns(long firstCol, long lastCol, bool commas, bool cents, bool totalColumn);
void FormatPercentColumn(long col, bool flag, int decimals);
void SetColumnSortAscending(long col);
void SetColumnSortOrder(long col, const QString& code);
void SetTotalColumn(long col);
void SetBreakColumn(long col);
long GetColumnKey(long col);
long ColumnKeyNumber(long col);

// --- row kinds
void MarkHeadingRow(long row);
void MarkSubtotalRow(long row);
void MarkTotalRow(long row);
void MarkGroupCaptionRow(long row);
void MarkPartOfBelowRow(long row);
// A line shown with the totals that is no detail line (a section's title, a balance line): Show Totals' subtotal
// breaks pass over it and its totals leave it out.
void MarkNotTotalledRow(long row);
// A line that goes with the line above (a transaction's memo or distribution line): no break of its own, counted in
// the group of the line above.
void MarkPartOfAboveRow(long row);
bool IsSubtotalRow(long row);
bool IsTotalRow(long row);
bool IsGroupCaptionRow(long row);
void HideGroupCaptionRows();
// The row's place in the engine's groups (platform::FlexAddRowGroupPlace): role heading, line or total, and the
// group's path of captions, outermost first. Never shown; the totals check reads it.
void SetRowGroupPlace(long row, char role, const QStringList& path);
void ClearTotalRows();

// --- mode, drill-down columns, drawing
int FamilyOrEntityChoice();
bool IsFamilyMode();
bool IsFamilyReport();
void GetEntityColumn(long& entityCol, long& offset);
void ClearEntityColumn(long& entityCol, long& offset);
void SetAccountColumn(long col);
void SetPayeeColumn(long col);
long GetAccountColumn();
long GetPayeeColumn();
bool IsAccountColumn(long col);
bool IsPayeeColumn(long col);
void GridRedrawOff();
void GridRedrawOn();
void SetShadeTotalColor(long colour);
long GetShadeTotalColor();
void SetReportCaption(const QString& text);

// --- further operations of the module (same conventions)
void SetAllColumnWidths(float width);
void ResetRowHeight(long row);
void AutoSizeColumn(long col);
void SetRowsFrozen(long n);
void RemoveCellsUnderline(long row, long firstCol, long lastCol);
void SetCellTextCenteredUnderlined(long col, long row, const QString& text);
void PutCellFormatted(long col, long row, double value, const QString& format);
void ClearCell(long col, long row);
void ScaleRowHeight(long row, int factor, long fromRow);
long LastFilledColumnOfRow1();
void SetColumnsHidden(platform::ReportGrid& grid, long firstCol, long lastCol, bool hide);
bool IsUnderlineTotalsChecked();
bool IsTrueFlag(int flag);
void SetSecondColor(long colour);
long GetSecondColor();

// The grid toolkit's operations, which this interface and its callers use on the report grid.
using platform::FlexAutoSizeCol;
using platform::FlexBoldTotals;
using platform::FlexCentreLeft;
using platform::FlexClearUnderlines;
using platform::FlexFindSubtotalBelow;
using platform::FlexRemoveSingleLineSubtotals;
using platform::FlexShadeTotals;
using platform::FlexShowOnlyTotalLines;

}  // namespace report
