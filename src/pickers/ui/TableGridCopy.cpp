/*
 * Lets a table widget use the tools that work on report grids. Each operation builds a temporary
 * grid, fills it through the one copy routine and hands it to the find, export, print or count
 * tool. The grid is dropped on return, so edits to it never reach the table; only a find carries
 * something back, the position of the cell. Grid row 0 holds the headings, so table row r is grid
 * row r + 1 throughout.
 */
#include "pickers/ui/TableGridCopy.h"

#include <QHeaderView>
#include <algorithm>
#include <QTableWidget>

#include "app/Hourglass.h"
#include "output/GridFind.h"
#include "output/xlsx/GridXlsxExport.h"
#include "output/ui/FindDialog.h"
#include "output/ui/GridPrinting.h"
#include "app/ui/FormPlacement.h"
#include "platform/GridToolkit.h"
#include "platform/ReportGrid.h"

namespace pickers {

void CopyTableToGrid(const QTableWidget& table, platform::ReportGrid& grid) {
    grid.clear(table.rowCount() + 1, table.columnCount());
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    grid.setRedraw(false);
    for (int c = 0; c < table.columnCount(); ++c) {
        const QTableWidgetItem* heading = table.horizontalHeaderItem(c);
        // A column without a header item has a null pointer here and gets an empty heading.
        grid.setText(0, c, heading ? heading->text() : QString());
        grid.setColWidth(c, table.columnWidth(c) * kTwipsPerPixel);
        // Only the hidden flag leaves a column out (Hide and the stored layout set it); a column merely dragged
        // to no width is still part of the list and goes along.
        grid.setColHidden(c, table.isColumnHidden(c));
    }
    for (int r = 0; r < table.rowCount(); ++r) {
        for (int c = 0; c < table.columnCount(); ++c)
            if (const QTableWidgetItem* item = table.item(r, c)) grid.setText(r + 1, c, item->text());
        grid.setRowHidden(r + 1, table.isRowHidden(r));
    }
    // With no current row (-1) the grid's own current cell is left alone. A current row without a
    // current column falls back to column 0.
    if (table.currentRow() >= 0) grid.setCurrentCell(table.currentRow() + 1, std::max(0, table.currentColumn()));
    grid.setRedraw(true);
}

bool FindInTable(QTableWidget& table, output::FindState& state, bool next, QWidget* parent) {
    platform::ReportGrid grid;
    CopyTableToGrid(table, grid);
    bool found = false;
    // Find Next with no text yet has nothing to repeat, so it takes the dialog branch.
    if (next && !state.text.isEmpty()) {
        found = output::FindFlexNext(grid, state, QStringLiteral("Find"));
    } else {
        output::FindFlexRange(grid, state);
        // The header row is no list entry.
        state.startRow = std::max(1L, state.startRow);
        state.rangeStart = std::max(1L, state.rangeStart);
        found = output::FindFlexDialog(grid, state, QStringLiteral("Find"), parent);
    }
    // Grid row 0 has no table row: it would become -1 below.
    if (found && grid.currentRow() >= 1) {
        table.setCurrentCell(grid.currentRow() - 1, grid.currentCol());
        table.scrollToItem(table.item(grid.currentRow() - 1, grid.currentCol()));
    }
    return found;
}

void ExportTableToExcel(const QTableWidget& table) {
    app::PleaseWaitOn();
    platform::ReportGrid grid;
    CopyTableToGrid(table, grid);
    // The wait state covers only the copy and ends before the export starts.
    app::PleaseWaitOff();
    output::ExportGridToExcel(grid, QString());
}

int PrintTable(const QTableWidget& table, const QString& documentName, QWidget* parent, const QPageLayout* layout,
               int repeatedThroughCol) {
    platform::ReportGrid grid;
    CopyTableToGrid(table, grid);
    output::GridPrintPage page;
    if (layout) page.layout = *layout;
    page.repeatedThroughCol = repeatedThroughCol;
    return output::FlexPrintGrid(grid, documentName, parent, page);
}

void CountTableRows(const QTableWidget& table, const QString& title) {
    platform::ReportGrid grid;
    CopyTableToGrid(table, grid);
    const QList<QTableWidgetSelectionRange> ranges = table.selectedRanges();
    // Separate ranges merge into one span from the topmost to the bottommost row: table rows 2-3
    // and 7-8 become grid rows 3 to 9, the rows between included.
    if (!ranges.isEmpty()) {
        int top = ranges[0].topRow(), bottom = ranges[0].bottomRow();
        for (const auto& r : ranges) {
            top = std::min(top, r.topRow());
            bottom = std::max(bottom, r.bottomRow());
        }
        const int col = std::max(0, table.currentColumn());
        grid.select(top + 1, col, bottom + 1, col);
    }
    platform::FlexCountVisibleRows(grid, title);
}

}  // namespace pickers
