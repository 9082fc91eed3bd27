#pragma once
// Printing a grid of a list window (FlexPrintGrid): the grid's visible rows and columns laid out over pages by the
// print document, its heading rows repeated on each page, after the print dialog (none where the UI service names a
// print file), under the please-wait pointer. A failure shows the run-time error text in a message box.
#include <QString>

class QPageLayout;
class QWidget;

namespace platform {
class ReportGrid;
}

namespace output {

// Answers the number of pages printed (0 when cancelled, empty or failed). A page layout given is the one the print
// dialog opens with (and the one used when the UI service names a print file).
int FlexPrintGrid(const platform::ReportGrid& grid, const QString& documentName, QWidget* parent = nullptr,
                  const QPageLayout* layout = nullptr);

}  // namespace output
