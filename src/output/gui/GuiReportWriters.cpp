/*
 * Installs the functions in GLOBAL.Rpt through which a report is saved as HTML, rendered into the
 * shared print document and saved as PDF. PrepareReportForPrinter fills the one printer control
 * with paper, heading and footer; the RenderToPrinter function reads these back, adds the grid and
 * its flags, and has the grid fitted and rendered. The control must therefore be filled before a
 * grid is rendered, or the pages take the settings of the report before.
 */
#include "output/gui/GuiReportWriters.h"

#include "app/CommonArea.h"
#include "app/MessageBoxes.h"
#include "output/ReportOutput.h"
#include "output/gui/GridHtmlExport.h"
#include "output/gui/GridPdfExport.h"
#include "output/gui/PrintFitting.h"
#include "platform/ErrorBox.h"
#include "platform/ReportGrid.h"
#include "platform/RuntimeErrors.h"
#include "platform/UiService.h"
#include "report/ReportGridInterface.h"
#include "report/ReportServices.h"
#include "report/SavedReportFiles.h"

namespace output {

namespace {

// The report's own grid is shared with its real owner. Another grid gets a deleter that does
// nothing, so its caller must keep it alive for as long as the printer control points to it.
std::shared_ptr<platform::ReportGrid> Shared(platform::ReportGrid& grid) {
    if (GLOBAL.Rpt.faReport.get() == &grid) return GLOBAL.Rpt.faReport;
    return std::shared_ptr<platform::ReportGrid>(&grid, [](platform::ReportGrid*) {});
}

void SaveReportAsHtml(const QString& fileName) {
    HtmlPage page;
    page.title = GLOBAL.Rpt.ReportCaption;
    page.headingRtf = GLOBAL.Rpt.HeaderRtf;
    page.generator = QStringLiteral("QX Report");
    page.centred = GLOBAL.Rpt.Print.Centered;
    page.gridLines = GLOBAL.Rpt.Print.GridLines == 1;
    // A file that cannot be written is Save As's error box, with the system's reason.
    SaveGridAsHtml(report::Grid(), fileName, page);
}

}  // namespace

void InstallGuiReportWriters() {
    // The capture is evaluated before the assignment, so previous is the writer installed earlier
    // and not this function itself.
    GLOBAL.Rpt.ExportReport = [previous = GLOBAL.Rpt.ExportReport](const QString& fileName, int format) {
        if (format == report::FormatHtml) return SaveReportAsHtml(fileName);
        if (!previous)
            throw platform::RuntimeError(platform::kErrInvalidCall,
                                         QStringLiteral("No writer for this kind of file is installed"));
        previous(fileName, format);
    };
    GLOBAL.Rpt.RenderToPrinter = [](platform::ReportGrid& grid, const std::array<bool, 3>& print,
                                    const std::array<bool, 5>& page) {
        ReportPrintSettings& control = ReportPrinterControl();
        control.grid = Shared(grid);
        control.printFlags = print;
        control.pageFlags = page;
        RenderedDocument& document = ReportDocument();
        document.setPageLayout(control.page);
        // This must follow setPageLayout, which sets Orientation from the layout and would
        // overwrite the choice. The control counts 1 and 2, the document 0 and 1.
        document.Orientation = control.orientation == 2 ? 1 : 0;
        document.Header = control.headerRtf;
        document.Footer = control.footerRtf;
        // The border goes through the document because FlextoVPPrint hands on only the grid lines
        // and merged columns of these flags.
        document.Border = print[1];
        FlextoVPPrint(grid, document, page, print);
    };
    GLOBAL.Rpt.SavePdfFile = [](const QString& fileName, const QString& reportName, const QString& creator,
                                const QString& author, const QString& subject, const QString& keywords) {
        // The values fill PdfTexts in the order of its members, so the two orders must stay the
        // same.
        const PdfTexts texts{reportName, creator, author, subject, keywords};
        // Each step reports its own failure; Save As sees no error afterwards.
        if (ReportDocument().grid()) CreateReportPdf(ReportDocument(), fileName, texts);
        else CreateReportPdf(ReportPrinterControl(), fileName, texts);
    };
    GLOBAL.Rpt.PrepareReportForPrinter = [] { PrepareReportForPrinter({}); };
}

void PrepareReportForPrinter(const std::function<void()>& phaseE) {
    // The error handler refers to this variable, so its message names the phase running when the
    // error came.
    QChar phase = QLatin1Char('A');
    platform::StepRunner runner([&phase](const platform::RuntimeError& e) {
        platform::ui().setWaitCursor(false);
        return platform::StandardErrorText(e.number(), e.description(),
                                           QStringLiteral("while setting report to printer in phase") + phase);
    });
    ReportPrintSettings& control = ReportPrinterControl();
    const auto step = [&](char letter, const std::function<void()>& work) {
        phase = QLatin1Char(letter);
        // Only Abort gives false; a phase whose error was ignored still lets the next one run.
        return runner.step(work) || !runner.aborted();
    };
    if (!step('A', [&] {
            const auto& p = GLOBAL.Rpt.Print;
            control.orientation = p.Orientation != 0 ? 2 : 1;  // settings: 0 portrait, 1 landscape
            control.page = PageLayoutOfPrintOptions(p.PaperSize, p.MarginUnit, p.MarginTop, p.MarginLeft,
                                                    p.MarginRight, p.MarginBottom);
        }))
        return;
    if (!step('B', [&] { control.headerRtf = GLOBAL.Rpt.HeaderRtf; })) return;
    if (!step('C', [&] { control.footerRtf = GLOBAL.Rpt.FooterRtf; })) return;
    if (!step('D', [&] { report::PrintReportGrid(report::Grid()); })) return;
    if (phaseE) step('E', phaseE);
}


}  // namespace output
