#pragma once
// The report's writers behind the report module's hooks (GLOBAL.Rpt): the file formats of "Save As" by kind,
// the hand-over of the report to the printer control, and the PDF file of the printed report.
#include <QString>
#include <functional>

namespace platform {
class ReportGrid;
}

namespace output {

// Sets GLOBAL.Rpt.ExportReport, RenderToPrinter, SavePdfFile, and PrepareReportForPrinter (phases A to D).
void InstallReportWriters();

// Hands the report to the printer control in phases: A the orientation, B the heading, C the footer, D the grid
// (PrintReportGrid), E phaseE (the window applies its grid lines; may be empty). An error hides the wait cursor
// and shows an Abort/Retry/Ignore box "while setting report to printer in phase" and the phase letter.
void PrepareReportForPrinter(const std::function<void()>& phaseE);

// The report grid's spreadsheet-format file: for the save the grid has the system window colour as its back
// colour and at most one fixed column; both are put back afterwards, whatever happens.
void SaveReportGridAsXls(platform::ReportGrid& grid, const QString& path);

// Export to Excel: the report with the heading's plain text and two line breaks above it, opened in the
// desktop's spreadsheet program. Answers the temporary file ("" when nothing was written).
QString ExportReportToExcel();

}  // namespace output
