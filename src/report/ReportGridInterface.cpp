/*
 * Turns the engines' report-level calls into operations on one shared grid kept in the global
 * report state. Column setup comes first, because the cell writers drop a column at or beyond the
 * column count. Lines are then appended through NextGridRow, which advances the used-row count,
 * grows the grid ahead of it and returns the row number the writers fill. Types, formats and total
 * roles are stored on the columns and the kind of a line on its row, where sorting, totals and
 * clearing find them later. In family mode column 1 belongs to the entity, which shifts the data
 * columns and their keys by one.
 */
#include "report/ReportGridInterface.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/CommonArea.h"
#include "app/MessageBoxes.h"
#include "platform/GridToolkit.h"
#include "platform/NumberFormat.h"
#include "platform/ReportGrid.h"
#include "platform/TextWidths.h"

namespace report {

namespace {

report::ReportModuleState& S() { return GLOBAL.Rpt; }
platform::ReportGrid& G() { return Grid(); }

long ColCount() { return G().cols(); }
long RowCount() { return G().rows(); }

// Row data that holds no number reads as 0, which is RowDetail, so a line needs no mark to count
// as a detail line.
int RowKind(long row) { return static_cast<int>(G().rowData(static_cast<int>(row)).toLongLong()); }

// Guarded writers: column and row both at least 1.
bool Guard(long col, long row) { return col > 0 && row > 0; }

// The alignment of the data rows of one column (a repeat fill over the column's selection): the report's rows (the
// used rows, and the first data row a fresh grid has) only. A grid cleared for a new report keeps its former rows,
// empty, for the rows to come, and a column set up before any line is written leaves them as a fresh grid's: else
// every text the report writes there later would stand in the alignment meant for the column's amounts.
void AlignDataCells(long col, int alignment) {
    auto& g = G();
    // With no line written yet in a grid of 501 rows this gives min(500, max(0, 1)) = 1, the first
    // data row; with only the heading row it gives 0 and nothing is aligned.
    const int last = static_cast<int>(std::min<long>(g.rows() - 1, std::max<long>(S().UsedRowCount, 1)));
    if (last < 1) return;
    g.forRange(1, static_cast<int>(col), last, static_cast<int>(col),
               [alignment](platform::GridCell& c) { c.alignment = static_cast<int8_t>(alignment); });
}

}  // namespace

// The module state's shared pointer owns the grid; once that pointer is cleared, the next call
// makes a fresh grid without any column setup.
platform::ReportGrid& Grid() {
    auto& grid = S().faReport;
    if (!grid) grid = std::make_shared<platform::ReportGrid>();
    return *grid;
}

// --- rows ------------------------------------------------------------------------------------------------------

long NextGridRow() {
    const long n = S().UsedRowCount + 1;
    S().UsedRowCount = n;
    // Rows are numbered from 0, so row n exists only while n is below Rows: with 501 rows and 500
    // used, n becomes 501 and the grid grows to 1001 rows before the number is handed out.
    if (n >= RowCount()) G().setRows(static_cast<int>(n + kGridGrowStep));
    // The cells of a row a little ahead are asked for now: an engine writes its rows one after the other, and a
    // large grid's cells are no longer in the cache when their row's turn comes.
    constexpr long kAhead = 2;
    // The row ahead must exist, since a row number at or beyond Rows raises the grid's error. The
    // argument 1 announces a coming write.
    if (n + kAhead < RowCount())
        for (const QString& text : G().row(static_cast<int>(n + kAhead)).texts) __builtin_prefetch(&text, 1);
    return n;
}

// With column 0 the row is still taken and returned and only the text is skipped, so a report has
// the same lines whichever columns are switched off.
long AddRowText(long col, const QString& text) {
    const long row = NextGridRow();
    SetCellText(col, row, text);
    return row;
}

void AddSpacerRow(long col, const QString& text) {
    const long row = NextGridRow();
    // The blank makes the cell non-empty for tests that do not trim, such as IsGridEmpty, while
    // RemoveBlankRows trims and still sees an empty cell. When col is 1 the text replaces the
    // blank.
    PutCellText(1, row, QStringLiteral(" "));
    SetCellText(col, row, text);
    // A spacer is no line of the report: a subtotal break on any column passes over it (its empty cell would
    // otherwise make a group of its own).
    platform::FlexMarkNotTotalledRow(G(), row);
}

// Writes the spacer an earlier line has asked for and clears the caller's flag, so repeated calls
// give one spacer until the caller raises the flag again.
void AddPendingSpacerRow(long col, const QString& text, int& pending) {
    if (pending == 0) return;
    AddSpacerRow(col, text);
    pending = 0;
}

void InsertGridRow(long row) {
    G().addItem(QString(), static_cast<int>(row));
    // The count moves with the grid, so that the next NextGridRow still lands just behind the last
    // used line.
    ++S().UsedRowCount;
}

void RemoveGridRow(long row) {
    G().removeItem(static_cast<int>(row));
    --S().UsedRowCount;
}

long GetUsedRowCount() { return S().UsedRowCount; }
void SetUsedRowCount(long n) { S().UsedRowCount = n; }
// Counts each row below the heading as used, spare grown rows included: 501 rows give 500, and the
// next appended line goes to row 501.
void SyncUsedRowCount() { S().UsedRowCount = RowCount() - 1; }
long GetLastGridRow() { return RowCount() - 1; }

// Looks at the first data row only. A grid without one is given it here, so a caller may address
// row 1 after either answer.
bool IsGridEmpty() {
    auto& g = G();
    if (g.rows() < 2) {
        g.setRows(2);
        return true;
    }
    for (int c = 1; c < g.cols(); ++c)
        if (!g.text(1, c).isEmpty()) return false;
    return true;
}

// The bounds may come in either order, and the larger one is not examined itself: 3 and 7 test
// rows 3 to 6. The used-row count is not changed here, unlike in RemoveGridRow, so a caller that
// goes on appending has to set it.
void RemoveBlankRows(long firstRow, long lastRow) {
    auto& g = G();
    // In family mode column 1 is the entity's, and a row that holds nothing else counts as blank.
    const int firstCol = IsFamilyMode() ? 2 : 1;
    long r = std::min(firstRow, lastRow);
    long end = std::max(firstRow, lastRow);
    // Only the rows of the range are examined: when a row goes, the end moves up with the rows below it.
    while (r < end && r < g.rows()) {
        bool blank = true;
        for (int c = firstCol; c < g.cols() && blank; ++c) {
            // Text in a hidden or very narrow column does not keep a row, as the reader would see
            // an empty line.
            if (g.column(c).hidden || g.colWidth(c) <= 15) continue;
            if (!g.text(static_cast<int>(r), c).trimmed().isEmpty()) blank = false;
        }
        if (blank) {
            g.removeItem(static_cast<int>(r));
            --end;
        } else {
            ++r;
        }
    }
}

void SetRowsHidden(long firstRow, long lastRow, bool hide) {
    auto& g = G();
    const long lo = std::min(firstRow, lastRow), hi = std::max(firstRow, lastRow);
    g.setRedraw(false);
    for (long r = lo; r <= hi; ++r) {
        const int row = static_cast<int>(r);
        if (hide) {
            if (!g.rowHidden(row)) {
                g.setRowHeight(row, 0);
                g.setRowHidden(row, true);
            }
        } else if (g.rowHidden(row) || g.rowHeight(row) < 16) {
            // A row that is not flagged hidden but is lower than 16 is restored too, so a line
            // collapsed by its height alone comes back.
            g.setRowHidden(row, false);
            g.setRowHeight(row, -1);
        }
    }
    // Drawing is on afterwards whatever it was before; a caller that fills the grid with drawing
    // off has to switch it off again. SetAllRowHeights restores the former state instead.
    g.setRedraw(true);
}

void SetRowOutlineLevel(long row, int level) { G().setRowOutlineLevel(static_cast<int>(row), level); }

void SetAllRowHeights(long height) {
    if (height <= 0) return;
    auto& g = G();
    const bool wasOn = g.redraw();
    g.setRedraw(false);
    for (int r = 0; r < g.rows(); ++r) g.setRowHeight(r, static_cast<int>(height));
    g.setRedraw(wasOn);
}

// Measured from row 1 and not from the heading's own height, so a second call does not double it
// again. Row 1 has to exist.
void DoubleHeaderRowHeight() { G().setRowHeight(0, 2 * G().rowHeight(1)); }

// --- cell writers ----------------------------------------------------------------------------------------------

void SetCellText(long col, long row, const QString& text) {
    if (Guard(col, row)) PutCellText(col, row, text);
}

void PutCellText(long col, long row, const QString& text) {
    if (col >= ColCount()) return;
    // The writers take the column first and the grid takes the row first; the two are swapped
    // here.
    G().setText(static_cast<int>(row), static_cast<int>(col), text);
}

void SetCellDate(long col, long row, const QString& text, const QDate& date) {
    if (!Guard(col, row)) return;
    PutCellText(col, row, text);
    G().setCellData(static_cast<int>(row), static_cast<int>(col), date);
}

void SetCellFormula(long col, long row, const QString& formula) {
    if (!Guard(col, row)) return;
    PutCellText(col, row, formula);
    // The text alone would pass for plain text; the mark in the cell's data is what tells a
    // formula apart.
    G().setCellData(static_cast<int>(row), static_cast<int>(col), QString::fromLatin1(platform::kFormulaCellMark));
}

void SetCellFlood(long col, long row, int percent, long colour) {
    if (col >= ColCount()) return;
    G().setCellFlood(static_cast<int>(row), static_cast<int>(col), percent, static_cast<int32_t>(colour));
}

void SetCellNumber(long col, long row, double value) {
    if (Guard(col, row)) PutCellNumber(col, row, value);
}

void PutCellNumber(long col, long row, double value) {
    if (col >= ColCount()) return;
    QString text = platform::CStrNum(value);
    const QChar decimal = platform::numberSettings().decimal;
    // The cell keeps the number as text, so the point becomes the decimal sign in force: with a
    // comma, 1234.5 is stored as 1234,5.
    if (decimal != QLatin1Char('.')) text.replace(QLatin1Char('.'), decimal);
    G().setText(static_cast<int>(row), static_cast<int>(col), text);
    // Set for each cell, because AlignDataCells reaches only the rows in use when the column was
    // set up.
    G().setAlignment(static_cast<int>(row), static_cast<int>(col), platform::AlignRightCenter);
}

void SetCellAmountText(long col, long row, const QString& text) {
    if (Guard(col, row)) PutCellTextRight(col, row, text);
}

void SetCellPercentText(long col, long row, const QString& text) {
    if (Guard(col, row)) PutCellTextRight(col, row, text);
}

// Takes a finished text as it is: unlike PutCellNumber it does not change the decimal sign, so the
// caller supplies the right one.
void PutCellTextRight(long col, long row, const QString& text) {
    if (col >= ColCount()) return;
    G().setText(static_cast<int>(row), static_cast<int>(col), text);
    G().setAlignment(static_cast<int>(row), static_cast<int>(col), platform::AlignRightCenter);
}

void SetCellTextUnderlined(long col, long row, const QString& text) {
    if (!Guard(col, row)) return;
    PutCellText(col, row, text);
    UnderlineCellText(row, col);
}

void PutCellTextUnderlined(long col, long row, const QString& text) {
    if (col >= ColCount()) return;
    G().setText(static_cast<int>(row), static_cast<int>(col), text);
    G().setUnderline(static_cast<int>(row), static_cast<int>(col), true);
}

void SetCellTextCentered(long col, long row, const QString& text) {
    if (!Guard(col, row)) return;
    PutCellText(col, row, text);
    G().setAlignment(static_cast<int>(row), static_cast<int>(col), platform::AlignCenterTop);
}

void SetCellTextRightTop(long col, long row, const QString& text) {
    if (!Guard(col, row)) return;
    PutCellText(col, row, text);
    G().setAlignment(static_cast<int>(row), static_cast<int>(col), platform::AlignRightTop);
}

void SetHeadingCell(long col, long row, const QString& text) {
    // Only the column is tested, because headings go to row 0, which Guard would refuse.
    if (!(col > 0 && col < ColCount())) return;
    auto& g = G();
    const int r = static_cast<int>(row), c = static_cast<int>(col);
    g.setText(r, c, text);
    g.setAlignment(r, c, platform::AlignCenterTop);
    // Word wrap is a setting of the whole grid and not of this cell.
    g.setWordWrap(true);
    if (!text.trimmed().isEmpty()) g.setUnderline(r, c, true);
}

void SetColumnHeader(long col, const QString& text) {
    SetHeadingCell(col, 0, text);
    // The heading is stored a second time as cell data, where it can still be read after the shown
    // text has changed.
    if (col > 0 && col < ColCount()) G().setCellData(0, static_cast<int>(col), text);
}

void SetCellLeft(long col, long row) {
    G().setAlignment(static_cast<int>(row), static_cast<int>(col), platform::AlignLeftCenter);
}

// --- readers and cell formats ----------------------------------------------------------------------------------

QString GetCellText(long row, long col) { return G().text(static_cast<int>(row), static_cast<int>(col)); }
double GetCellValue(long row, long col) { return G().value(static_cast<int>(row), static_cast<int>(col)); }
// Returns the sum only; the cell keeps its value until the caller writes the result.
double CellValuePlus(long row, long col, double amount) { return GetCellValue(row, col) + amount; }

// Row 0 and below never count as blank. Column 0 is not looked at, so passing 0 as col tests all
// the data columns, and cells holding only spaces count as empty.
bool IsRowBlankExcept(long row, long col) {
    if (row < 1) return false;
    auto& g = G();
    for (int c = 1; c < g.cols(); ++c) {
        if (c == col) continue;
        if (!g.text(static_cast<int>(row), c).trimmed().isEmpty()) return false;
    }
    return true;
}

void SetCellBold(long row, long col, bool bold) { G().setBold(static_cast<int>(row), static_cast<int>(col), bold); }

// Underlines the text itself, whatever Underline Totals says; UnderlineCell draws a line along the
// cell's lower edge instead, and only with that option on.
void UnderlineCellText(long row, long col) { G().setUnderline(static_cast<int>(row), static_cast<int>(col), true); }

void HighlightCell(long row, long col) {
    // A system colour has its top bit set, so as a 32-bit value it is negative; the cast keeps the
    // bits.
    G().setBackColor(static_cast<int>(row), static_cast<int>(col), static_cast<int32_t>(kSystemHighlightColor));
}

void UnderlineCell(long row, long col) {
    if (!IsUnderlineTotalsChecked() || col <= 0) return;
    G().setBorder(static_cast<int>(row), static_cast<int>(col), platform::BorderSingle);
}

void UnderlineCells(long row, long firstCol, long lastCol) {
    if (!IsUnderlineTotalsChecked() || firstCol <= 0 || lastCol <= 0) return;
    G().forRange(static_cast<int>(row), static_cast<int>(firstCol), static_cast<int>(row), static_cast<int>(lastCol),
                 [](platform::GridCell& c) { c.border = platform::BorderSingle; });
}

// Takes the row after the total: called with row 12 it draws under row 11.
void DoubleUnderlineCellAbove(long row, long col) {
    if (!IsUnderlineTotalsChecked() || col <= 0) return;
    G().setBorder(static_cast<int>(row - 1), static_cast<int>(col), platform::BorderDouble);
}

void DoubleUnderlineCellsAbove(long row, long firstCol, long lastCol) {
    if (!IsUnderlineTotalsChecked()) return;
    // A negative bound stands for the first or the last column, and the fixed column is left out:
    // -1 and -1 in a grid of 6 columns underline columns 1 to 5.
    if (firstCol < 0) firstCol = 0;
    if (lastCol < 0) lastCol = ColCount() - 1;
    for (long c = std::max(firstCol, 1L); c <= lastCol; ++c)
        G().setBorder(static_cast<int>(row - 1), static_cast<int>(c), platform::BorderDouble);
}

void LineOverCells(long row, long firstCol, long lastCol) {
    if (row <= 0 || firstCol <= 0 || lastCol < firstCol) return;
    G().forRange(static_cast<int>(row), static_cast<int>(firstCol), static_cast<int>(row), static_cast<int>(lastCol),
                 [](platform::GridCell& c) { c.topBorder = platform::BorderSingle; });
}

void LineUnderCells(long row, long firstCol, long lastCol) {
    if (row <= 0 || firstCol <= 0 || lastCol < firstCol) return;
    G().forRange(static_cast<int>(row), static_cast<int>(firstCol), static_cast<int>(row), static_cast<int>(lastCol),
                 [](platform::GridCell& c) { c.border = platform::BorderSingle; });
}

void BorderCells(long firstRow, long firstCol, long lastRow, long lastCol, int left, int top, int right, int bottom,
                 int vertical, int horizontal) {
    if (firstRow <= 0 || firstCol <= 0 || lastRow < firstRow || lastCol < firstCol) return;
    // The far corner is cut back to the grid's last row and column, so a block given too large
    // still gets its closing lines on cells that exist.
    platform::FlexCellBorder(G(), firstRow, firstCol, std::min(lastRow, RowCount() - 1),
                             std::min(lastCol, ColCount() - 1), left, top, right, bottom, vertical, horizontal);
}

// --- columns ---------------------------------------------------------------------------------------------------

void SetColumnCount(long n) {
    auto& g = G();
    // One more than n for the fixed column 0. The keys are numbered so that a data column has the
    // same key in both modes: in family mode grid columns 1 to 4 get the keys 0 to 3, key 0 being
    // the entity's.
    g.setCols(static_cast<int>(n + 1));
    for (long i = 1; i <= n; ++i) g.setColKey(static_cast<int>(i), QString::number(ColumnKeyNumber(i)));
}

void SetFixedRowAndColumn() {
    auto& g = G();
    // The heading row and the fixed column must exist before they can be declared fixed.
    if (g.rows() < 1) g.setRows(1);
    if (g.cols() < 1) g.setCols(1);
    g.setFixedRows(1);
    g.setFixedCols(1);
}

namespace {
// Runs a change of the fixed or frozen area with the current cell kept; the cell comes back at row and column 1
// at least.
template <typename Change>
void KeepingCurrentCell(Change change) {
    auto& g = G();
    const int row = g.currentRow(), col = g.currentCol();
    change();
    // std::clamp needs a lower bound no greater than its upper one, so a grid without a data row
    // or data column stops here. Otherwise a current row or column of -1 comes back as 1.
    if (g.rows() < 2 || g.cols() < 2) return;
    g.setCurrentCell(std::clamp(row, 1, g.rows() - 1), std::clamp(col, 1, g.cols() - 1));
}
}  // namespace

void FreezeColumns(long col) {
    // Column 0 is counted among the fixed ones, so freezing at column 2 fixes the three columns 0
    // to 2.
    KeepingCurrentCell([col] { G().setFixedCols(static_cast<int>(col + 1)); });
}

// Belongs after FreezeColumns and SetRowsFrozen: those bring the current cell back to row and
// column 1 at least, which would undo the -1, -1 set here.
void FinishColumnSetup(long col) {
    if (col > 0) G().setMergeCol(static_cast<int>(col), true);
    G().setCurrentCell(-1, -1);
    G().setEditable(false);
}

void SetColumnWidth(long col, float width) {
    if (col <= 0) return;
    // A half goes to the even neighbour: 1440.5 becomes 1440 and 1441.5 becomes 1442.
    G().setColWidth(static_cast<int>(col), static_cast<int>(platform::RoundHalfEven(width)));
}

void SetColumnHidden(long col, bool hidden) {
    if (col > 0) G().setColHidden(static_cast<int>(col), hidden);
}

// The width is given up along with the flag, so showing the column again takes a new width;
// SetColumnsHidden gets one by sizing the column to its contents.
void HideColumn(long col) {
    SetColumnWidth(col, 0);
    SetColumnHidden(col, true);
}

void SetColumnLeft(long col) {
    if (col > 0) G().setColAlignment(static_cast<int>(col), platform::AlignLeftCenter);
}

void SetTextColumnRight(long col) {
    if (col < 1) return;
    AlignDataCells(col, platform::AlignRightCenter);
    G().setColAlignment(static_cast<int>(col), platform::AlignRightCenter);
    G().setColDataType(static_cast<int>(col), platform::TypeString);
}

void SetDateColumn(long col) {
    if (col > 0) G().setColDataType(static_cast<int>(col), platform::TypeDate);
}

void SetColumnMerge(long col) {
    if (col > 0) G().setMergeCol(static_cast<int>(col), true);
}

void SetNumericColumn(long col, bool subtotalOnly, const QString& format) {
    if (col < 1) return;
    G().setColDataType(static_cast<int>(col), platform::TypeDouble);
    // The format counts only together with the subtotal role; without subtotalOnly it is ignored
    // and the column gets just its type.
    if (subtotalOnly) {
        G().setColData(static_cast<int>(col), RoleSubtotalOnly);
        G().setColFormat(static_cast<int>(col), format);
    }
}

void FormatAmountColumn(long col, bool commas, bool cents, bool totalColumn) {
    if (col < 1) return;
    AlignDataCells(col, platform::AlignRightTop);
    auto& g = G();
    g.setColDataType(static_cast<int>(col), platform::TypeDouble);
    // 1234.56 shows as 1,234.56, 1,235, 1234.56 or 1235, in the order of the patterns below. Those
    // with cents have no 0 before the point, so 0.5 shows as .50; those without end in 0, so a
    // zero amount shows as 0.
    const QString format = commas ? (cents ? QStringLiteral("#,###.00") : QStringLiteral("#,##0"))
                                  : (cents ? QStringLiteral("####.00") : QStringLiteral("###0"));
    g.setColFormat(static_cast<int>(col), format);
    // False leaves a role set earlier in place; it does not clear it.
    if (totalColumn) g.setColData(static_cast<int>(col), RoleTotal);
}

void FormatAmountColumns(long firstCol, long lastCol, bool commas, bool cents, bool totalColumn) {
    if (firstCol < 1 || lastCol < 1) return;
    const long step = firstCol <= lastCol ? 1 : -1;
    // Works in either direction: 5 and 3 format columns 5, 4 and 3. The end is tested after the
    // work, so lastCol is included.
    for (long c = firstCol;; c += step) {
        FormatAmountColumn(c, commas, cents, totalColumn);
        if (c == lastCol) break;
    }
}

void FormatPercentColumn(long col, bool flag, int decimals) {
    (void)flag;
    if (col < 1) return;
    AlignDataCells(col, platform::AlignRightCenter);
    auto& g = G();
    g.setColAlignment(static_cast<int>(col), platform::AlignRightCenter);
    // The cells hold shares and not percents, since the % in the pattern multiplies by 100: 0.125
    // with one decimal shows as 12.5%.
    g.setColDataType(static_cast<int>(col), platform::TypeSingle);
    // The pattern a statement writes its percentages with: every decimal kept, so that a share the engine writes as
    // a number shows as its text would (".0%" for none, "50.0%", "12.5%"), never ".%" or "50.%".
    g.setColFormat(static_cast<int>(col),
                   decimals < 1 ? QStringLiteral("#,##0%") : QStringLiteral("#,###.") + QString(decimals, u'0') + u'%');
}

namespace {
bool IsNumericType(long col) {
    const int type = G().column(static_cast<int>(col)).dataType;
    return type == platform::TypeDouble || type == platform::TypeSingle;
}
}  // namespace

// The column's data type picks numeric or generic order at the time of the call, so the type has
// to be set first. A date column sorts generically.
void SetColumnSortAscending(long col) {
    if (col < 1) return;
    G().setColSort(static_cast<int>(col),
                   IsNumericType(col) ? platform::SortNumericAscending : platform::SortGenericAscending);
}

void SetColumnSortOrder(long col, const QString& code) {
    if (col < 1 || col > ColCount() - 1) return;
    // Only the first character counts, and in capitals: "Desc" sorts descending, while "desc"
    // brings up the message and leaves the column unsorted.
    const QString c = code.left(1);
    int sort = platform::SortNone;
    if (c == QLatin1String("A")) {
        sort = IsNumericType(col) ? platform::SortNumericAscending : platform::SortGenericAscending;
    } else if (c == QLatin1String("D")) {
        sort = IsNumericType(col) ? platform::SortNumericDescending : platform::SortGenericDescending;
    } else if (c != QLatin1String("0") && c != QLatin1String(" ")) {
        app::InfoBoxPlain(QStringLiteral("Invalid sort seq") + code);
    }
    G().setColSort(static_cast<int>(col), sort);
}

// A column holds one role at a time, so a total role replaces a break role and the other way
// round.
void SetTotalColumn(long col) {
    if (col > 0) G().setColData(static_cast<int>(col), RoleTotal);
}
void SetBreakColumn(long col) {
    if (col > 0) G().setColData(static_cast<int>(col), RoleBreak);
}

// Reads back the number SetColumnCount stored: in family mode grid column 3 gives 2.
long GetColumnKey(long col) {
    return static_cast<long>(platform::Val(G().column(static_cast<int>(col)).key));
}

long ColumnKeyNumber(long col) { return IsFamilyMode() ? col - 1 : col; }

// --- row kinds -------------------------------------------------------------------------------------------------

void MarkHeadingRow(long row) { platform::FlexMarkHeadingRow(G(), row); }
void MarkSubtotalRow(long row) { platform::FlexMarkSubtotalRow(G(), row); }
void MarkTotalRow(long row) { platform::FlexMarkTotalRow(G(), row); }
void MarkGroupCaptionRow(long row) { platform::FlexMarkGroupCaptionRow(G(), row); }
void MarkPartOfBelowRow(long row) { platform::FlexMarkPartOfBelowRow(G(), row); }
// Rows below 1 are skipped here and in MarkPartOfAboveRow; the other marks pass the row on
// unchecked, so their callers need a valid one.
void MarkNotTotalledRow(long row) {
    if (row > 0) platform::FlexMarkNotTotalledRow(G(), row);
}
void MarkPartOfAboveRow(long row) {
    if (row > 0) platform::FlexMarkPartOfAboveRow(G(), row);
}
bool IsSubtotalRow(long row) { return platform::FlexIsSubtotalRow(G(), row); }
bool IsTotalRow(long row) { return platform::FlexIsTotalRow(G(), row); }
bool IsGroupCaptionRow(long row) { return platform::FlexIsGroupCaptionRow(G(), row); }
void SetRowGroupPlace(long row, char role, const QStringList& path) { platform::FlexAddRowGroupPlace(G(), row, role, path); }

// The captions are hidden and not removed, so row numbers and the used-row count still hold.
void HideGroupCaptionRows() {
    auto& g = G();
    if (g.rows() < 2) return;
    for (int r = 0; r < g.rows(); ++r)
        if (RowKind(r) == RowGroupCaption) g.setRowHidden(r, true);
}

void ClearTotalRows() {
    auto& g = G();
    for (int r = 0; r < g.rows(); ++r) {
        const int kind = RowKind(r);
        // The engine's headings and captions, and the blank lines the totals put after their subtotals, go with
        // the totals: totals shown again are made over the same lines as the first time.
        if (kind == RowHeading || kind == RowGroupCaption || kind == RowTotalsSpacer) {
            // The clearing below works on subtotal rows, so these lines have to be turned into
            // such rows before it runs.
            g.setIsSubtotal(r, true);
            g.setRowData(r, RowSubtotal);
        }
    }
    // Rows leave the grid here; row numbers a caller kept from before no longer fit.
    g.subtotal(platform::SubtotalClear);
    if (g.rows() > 1) FlexClearUnderlines(g);
}

// --- mode, drill-down, drawing ---------------------------------------------------------------------------------

int FamilyOrEntityChoice() {
    if (S().optFamily) return 1;
    if (S().optEntity) return 2;
    if (S().FamilyOptionVisible && S().FocusFamilyOption) S().FocusFamilyOption();
    return 1;
}
bool IsFamilyMode() { return FamilyOrEntityChoice() == 1; }
bool IsFamilyReport() { return FamilyOrEntityChoice() == 1; }

void GetEntityColumn(long& entityCol, long& offset) {
    // Family mode gives 1 for both: the entity goes to column 1 and an engine's column 3 becomes 3
    // + 1 = 4. Otherwise both are 0, and the guarded writers skip the entity text.
    entityCol = offset = IsFamilyMode() ? 1 : 0;
}
void ClearEntityColumn(long& entityCol, long& offset) { entityCol = offset = 0; }

void SetAccountColumn(long col) { S().AccountColumnNo = col < 1 ? 0 : col; }
void SetPayeeColumn(long col) { S().PayeeColumnNo = col < 1 ? 0 : col; }
long GetAccountColumn() { return S().AccountColumnNo; }
long GetPayeeColumn() { return S().PayeeColumnNo; }
// With no account column set the stored number is 0, so column 0 would answer true; ask only for
// columns from 1 up. The same holds for IsPayeeColumn.
bool IsAccountColumn(long col) { return col == S().AccountColumnNo; }
bool IsPayeeColumn(long col) { return col == S().PayeeColumnNo; }

void GridRedrawOff() { G().setRedraw(false); }
void GridRedrawOn() { G().setRedraw(true); }

void SetShadeTotalColor(long colour) { S().ShadeTotalColor = colour; }
long GetShadeTotalColor() { return S().ShadeTotalColor; }

void SetReportCaption(const QString& text) {
    // Stored before the callback runs, so a listener that reads the state finds the new caption.
    S().ReportCaption = text;
    if (S().CaptionChanged) S().CaptionChanged(text);
}

// --- further operations ----------------------------------------------------------------------------------------

void SetAllColumnWidths(float width) {
    if (width <= 0) return;
    // Includes the fixed column 0, which SetColumnWidth refuses.
    for (int c = 0; c < G().cols(); ++c) G().setColWidth(c, static_cast<int>(platform::RoundHalfEven(width)));
}

void ResetRowHeight(long row) { G().setRowHeight(static_cast<int>(row), -1); }

void AutoSizeColumn(long col) { FlexAutoSizeCol(G(), col); }

void SetRowsFrozen(long n) {
    // The number goes to the grid as given, with nothing added for the heading row, unlike in
    // FreezeColumns.
    KeepingCurrentCell([n] { G().setFrozenRows(static_cast<int>(n)); });
}

void RemoveCellsUnderline(long row, long firstCol, long lastCol) {
    G().forRange(static_cast<int>(row), static_cast<int>(firstCol), static_cast<int>(row), static_cast<int>(lastCol),
                 [](platform::GridCell& c) {
                     // Double lines under totals stay, and so does the underline of the text
                     // itself.
                     if (c.border == platform::BorderSingle) c.border = platform::BorderNone;
                 });
}

void SetCellTextCenteredUnderlined(long col, long row, const QString& text) {
    if (!(col >= 1 && row >= 1)) return;
    PutCellText(col, row, text);
    UnderlineCellText(row, col);
    G().setAlignment(static_cast<int>(row), static_cast<int>(col), platform::AlignCenterTop);
}

void PutCellFormatted(long col, long row, double value, const QString& format) {
    if (col >= ColCount()) return;
    // The cell keeps the formatted text, not the value: 1234.567 under "#,##0.00" is stored as
    // 1,234.57 and the further digits are lost to later reads.
    G().setText(static_cast<int>(row), static_cast<int>(col), platform::Format(value, format));
}

// Empties the text alone; cell data, alignment and lines are not reset here.
void ClearCell(long col, long row) { G().setText(static_cast<int>(row), static_cast<int>(col), QString()); }

void ScaleRowHeight(long row, int factor, long fromRow) {
    G().setRowHeight(static_cast<int>(row), factor * G().rowHeight(static_cast<int>(fromRow)));
}

// Stops at the first gap: with columns 1, 2 and 4 filled the result is 2, and with column 1 empty
// it is 0. Row 1 has to exist.
long LastFilledColumnOfRow1() {
    auto& g = G();
    for (int c = 1; c < g.cols(); ++c)
        if (g.text(1, c).isEmpty()) return c - 1;
    return g.cols() - 1;
}

// Works on the grid passed in, not on the shared one. Negative bounds mean the first and last
// column, and the fixed column 0 is included.
void SetColumnsHidden(platform::ReportGrid& grid, long firstCol, long lastCol, bool hide) {
    if (firstCol < 0) firstCol = 0;
    if (lastCol < 0) lastCol = grid.cols() - 1;
    grid.setRedraw(false);
    for (long c = firstCol; c <= lastCol; ++c) {
        // Read before the flag changes: only columns that were hidden are sized anew, so those
        // already showing keep their widths.
        const bool wasHidden = grid.column(static_cast<int>(c)).hidden;
        grid.setColHidden(static_cast<int>(c), hide);
        if (!hide && wasHidden) FlexAutoSizeCol(grid, c);
    }
    grid.setRedraw(true);
}

bool IsUnderlineTotalsChecked() { return S().UnderlineTotals; }
bool IsTrueFlag(int flag) { return flag != 0; }

void SetSecondColor(long colour) { S().SecondColor = colour; }
long GetSecondColor() {
    // Colour 0 counts as not set, so black cannot be kept as the second colour: the title bar
    // colour is stored in its place and returned from then on.
    if (S().SecondColor == 0) S().SecondColor = kActiveTitleBarColor;
    return S().SecondColor;
}

}  // namespace report
