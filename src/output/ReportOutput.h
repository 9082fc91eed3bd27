#pragma once
// The report's writers behind the report module's hooks (GLOBAL.Rpt): the file formats of "Save As" by kind. The
// HTML page, the hand-over of the report to the printer control and the PDF file need Qt Gui: they are the Gui
// library's (output/gui/GuiReportWriters.h); the workbook (.xlsx) is the workbook writer's (output/xlsx/).
#include <QString>

namespace platform {
class ReportGrid;
}

namespace output {

// Sets GLOBAL.Rpt.ExportReport for the text and spreadsheet files; then the writers of the libraries beside the core
// that were added (AddReportWriters): the Gui library's HTML, RenderToPrinter, SavePdfFile and
// PrepareReportForPrinter, the workbook writer's .xlsx.
void InstallReportWriters();
// Adds what InstallReportWriters installs after its own writers (once; in the order added).
void AddReportWriters(void (*install)());

// The report grid's spreadsheet-format file: for the save the grid has the system window colour as its back
// colour and at most one fixed column; both are put back afterwards, whatever happens. The leading text (the
// report's heading, ReportHeadingLead) goes above the grid.
void SaveReportGridAsXls(platform::ReportGrid& grid, const QString& path, const QString& leadingText = QString());
// The report's heading lines as the leading text of its spreadsheet files (.xls and .xlsx): the heading's plain text
// and two line breaks ("" without a heading).
QString ReportHeadingLead();
// A list window's grid saved by the end of the file's name (case ignored): ".txt" and ".csv" the grid's own text
// (GridOwnText) with TAB or ","; ".xls" as SaveReportGridAsXls saves (without a heading); any other name as SaveGridAsText writes.
// A file that cannot be written raises RuntimeError.
void SaveGridFile(const QString& path, platform::ReportGrid& grid);

}  // namespace output
