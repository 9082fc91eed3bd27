#pragma once
// The report's writers that need Qt Gui, beside the core's (output/ReportOutput.h): the HTML page of Save As, the
// hand-over of the report to the printer control and the PDF file of the printed report. The core's
// InstallReportWriters installs them too once the Gui library is installed (output/gui/GuiServices.h).
#include <functional>

namespace output {

// Sets GLOBAL.Rpt.ExportReport for HTML (other kinds go to the writer installed before), RenderToPrinter,
// SavePdfFile and PrepareReportForPrinter (phases A to D).
void InstallGuiReportWriters();

// Hands the report to the printer control in phases: A the orientation, B the heading, C the footer, D the grid
// (PrintReportGrid), E phaseE (the window applies its grid lines; may be empty). An error hides the wait cursor
// and shows an Abort/Retry/Ignore box "while setting report to printer in phase" and the phase letter.
void PrepareReportForPrinter(const std::function<void()>& phaseE);

}  // namespace output
