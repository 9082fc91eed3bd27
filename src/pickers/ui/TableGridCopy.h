#pragma once
// The list windows' tables as report grids, so that they find, export and print through the program's own grid
// tools (output/): the table's header becomes the one fixed row, its rows follow, no fixed column; hidden rows and
// columns keep their hidden mark, widths go over in twips, and the current cell goes along.
#include <QString>

class QPageLayout;
class QTableWidget;
class QWidget;

namespace output {
struct FindState;
}
namespace platform {
class ReportGrid;
}

namespace pickers {

void CopyTableToGrid(const QTableWidget& table, platform::ReportGrid& grid);
// Find (the Find dialog) or Find Next (the state's text again; without one, Find) over the table's shown cells, the
// header row left out. The cell found becomes the table's current cell and is scrolled into view.
bool FindInTable(QTableWidget& table, output::FindState& state, bool next, QWidget* parent);
// "Export to Excel": the shown rows and columns, the header row first.
void ExportTableToExcel(const QTableWidget& table);
// "Print List": the shown rows and columns, the header row on every page, on the page layout given (else the
// printer's); a page of the columns that did not fit repeats the table's columns up to repeatedThroughCol (-1: the
// first shown column). The number of pages printed.
int PrintTable(const QTableWidget& table, const QString& documentName, QWidget* parent,
               const QPageLayout* layout = nullptr, int repeatedThroughCol = -1);
// "Count Rows": the shown rows of the selected row range (the current row without a selection, every row without a current row) in a message box.
void CountTableRows(const QTableWidget& table, const QString& title);

}  // namespace pickers
