#pragma once
// The report's writers behind the report module's hooks (GLOBAL.Rpt): the file formats of "Save As" by kind. The
// HTML page, the hand-over of the report to the printer control and the PDF file need Qt Gui: they are the Gui
// library's (output/gui/GuiReportWriters.h).
#include <QString>

namespace platform {
class ReportGrid;
}

namespace output {

// Sets GLOBAL.Rpt.ExportReport for the text, spreadsheet and workbook files; then the Gui library's writers when it
// is installed (SetGuiReportWriters): HTML, RenderToPrinter, SavePdfFile and PrepareReportForPrinter.
void InstallReportWriters();
// What InstallReportWriters installs after its own writers (the Gui library's; nothing when not set).
void SetGuiReportWriters(void (*install)());

// The report grid's spreadsheet-format file: for the save the grid has the system window colour as its back
// colour and at most one fixed column; both are put back afterwards, whatever happens.
void SaveReportGridAsXls(platform::ReportGrid& grid, const QString& path);

// Export to Excel: the report with the heading's plain text and two line breaks above it, opened in the
// desktop's spreadsheet program. Answers the temporary file ("" when nothing was written).
QString ExportReportToExcel();

}  // namespace output
