#pragma once
// Small helpers for a property spreadsheet shown in a QTableWidget: rows and columns count from 1 (row 0 is the
// header), -1 stands for every row or column. Going to a cell, the active cell's bold, and printing the sheet's
// shown columns through the program's print layer (PrintJob).
#include <QString>

class QTableWidget;

namespace platform {

// The kind of a cell, kept on the cell: numbers and dates stand right-aligned; a static cell is plain text.
enum class SpreadCellType { Default = -1, Date = 0, Edit = 1, Float = 2, Integer = 3, Static = 5 };
void SetSpreadCellType(QTableWidget* grid, int col, int row, SpreadCellType type);
SpreadCellType SpreadCellTypeOf(const QTableWidget* grid, int col, int row);

// When both are at least 1: the cell becomes current and, while the grid is visible, the grid takes the focus.
void GotoSpreadCell(QTableWidget* grid, int col, int row);
// Bold on or off for the cell; -1 as col or row for every column or row (data rows), row 0 the column's heading;
// below -1 nothing.
void SetSpreadCellBold(QTableWidget* grid, int col, int row, bool bold);
bool IsSpreadCellBold(const QTableWidget* grid, int col, int row);

// True when a block (more than one cell) is selected.
bool IsSpreadBlockSelected(const QTableWidget* grid);
// Asks "Copy selected text to Clipboard?" (with a block selected) or "Copy to Clipboard?" with OK and Cancel in a
// box titled title; on OK clears the clipboard and puts the block on it, or without a block the whole sheet, which
// is left with nothing selected. Cells of the columns shown, tab-separated, each row ended by CR LF. False when the
// user cancelled.
bool CopySpreadToClipboard(QTableWidget* grid, const QString& title);

// Which rows of the sheet go on each page: rowsPerPage data rows under the header row on every page.
struct SpreadPages {
    int rowsPerPage = 1;
    int pages = 0;
};
SpreadPages PaginateSpread(int rows, int pageHeight, int rowHeight);

// Prints the header row and the rows in the columns shown, in their widths scaled to the paper's width when
// wider, on as many pages as needed; the document is named by the title. A printer error shows the
// Abort/Retry/Ignore box naming the title. Answers the number of pages printed.
int PrintSpread(QTableWidget* grid, const QString& title);

}  // namespace platform
