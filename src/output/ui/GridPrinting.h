#pragma once
// Printing a grid of a list window (FlexPrintGrid): the grid's visible rows and columns laid out over pages by the
// print document, the columns beyond the page's width on pages of their own (the first column again), its heading
// rows repeated on each page, after the print dialog (none where the UI service names a print file), under the
// please-wait pointer. A failure shows the run-time error text in a message box.
#include <QMargins>
#include <QPageLayout>
#include <optional>
#include <QString>

class QPageLayout;
class QWidget;

namespace platform {
class ReportGrid;
}

namespace output {

// What a window may set on the printed page: a heading above the grid on every page (plain text, or a left, a
// centre and a right part separated by "|"), margins in twips (left, top, right, bottom; null: the printer's) and a
// page layout the print dialog opens with (and the one used when the UI service names a print file).
struct GridPrintPage {
    QString heading;
    QMargins marginsTwips;
    std::optional<QPageLayout> layout{};  // none: the printer's own
    // The grid's last column that a page of the columns that did not fit repeats with those before it (the columns
    // that name the rows); -1: the first printed column alone.
    int repeatedThroughCol = -1;
};

// Answers the number of pages printed (0 when cancelled, empty or failed).
int FlexPrintGrid(const platform::ReportGrid& grid, const QString& documentName, QWidget* parent = nullptr,
                  const GridPrintPage& page = {});

}  // namespace output
