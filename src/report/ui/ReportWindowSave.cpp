// The report window's saving, exporting and printing: the "Save As" items with their filters, Export to Excel,
// Print, Print Preview and Print Setup. The writers themselves are logic (output/).
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>

#include "app/CommonArea.h"
#include "app/StringHelpers.h"
#include "output/gui/GridPdfExport.h"
#include "output/gui/GuiReportWriters.h"
#include "output/xlsx/GridXlsxExport.h"
#include "output/ReportOutput.h"
#include "output/ui/DocumentPrinting.h"
#include "output/ui/PrintPreviewWindow.h"
#include "output/ui/ReportPrintDialog.h"
#include "app/ui/FormPlacement.h"
#include "report/ReportGridInterface.h"
#include "platform/ErrorBox.h"
#include "platform/UiService.h"
#include "platform/ui/PrintJob.h"
#include "report/GridPreparation.h"
#include "report/SavedReportFiles.h"
#include "report/ui/ReportWindow.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QPointer<QWidget> g_preview;
// The window manager has answered the map and the state of a new window by then.
constexpr int kPreviewMaximisedCheckMs = 500;


// Runs the steps of a print command; an error hides the wait cursor and names the command.
platform::StepRunner CommandRunner(const QString& during) {
    return platform::StepRunner([during](const platform::RuntimeError& e) {
        platform::ui().setWaitCursor(false);
        return platform::StandardErrorText(e.number(), e.description(), during);
    });
}

}  // namespace

void ReportWindow::SetupReportOutput() {
    output::InstallReportWriters();
    QPointer<ReportWindow> self(this);
    GLOBAL.Rpt.PrepareReportForPrinter = [self] {
        output::PrepareReportForPrinter([self] {
            if (self) self->ApplyGridLines();
        });
    };
    if (!GLOBAL.Rpt.StatusTextChanged)
        GLOBAL.Rpt.StatusTextChanged = [self](const QString& text) {
            if (self) self->SetStatusText(text);
        };
    connect(mnuFileSaveAsPdf, &QAction::triggered, this, [this] { mnuFileSaveAsPdf_Click(); });
    connect(mnuFileSaveAsXls, &QAction::triggered, this, [this] { mnuFileSaveAsXls_Click(); });
    connect(mnuFileSaveAsCsv, &QAction::triggered, this, [this] { mnuFileSaveAsCsv_Click(); });
    connect(mnuFileSaveAsHtml, &QAction::triggered, this, [this] { mnuFileSaveAsHtml_Click(); });
    connect(mnuFileExportExcel, &QAction::triggered, this, [this] { mnuFileExportExcel_Click(); });
    connect(mnuFilePrint, &QAction::triggered, this, [this] { PrintReportCommand(); });
    connect(mnuFilePreview, &QAction::triggered, this, [this] { PreviewReportCommand(); });
    connect(mnuFilePrintSetup, &QAction::triggered, this, [this] { PrintSetupCommand(); });
    connect(cmdReportPrint, &QPushButton::clicked, this, [this] { PrintReportCommand(); });
}

void ReportWindow::mnuFileSaveAsPdf_Click() {
    report::SaveReportWithDialog(QStringLiteral("pdf"),
                                 QStringLiteral("PDF files *.pdf|*.pdf|HTM files *.htm|*.htm*|Comma delimited "
                                                "*.csv|*.csv|Prn files *.prn|*.prn|Tab delimited *.txt|*.txt|All "
                                                "files *.*|*.*"),
                                 app::PlainMenuCaption(mnuFileSaveAsPdf));
}

void ReportWindow::mnuFileSaveAsXls_Click() {
    report::SaveReportWithDialog(QStringLiteral("xls"),
                                 QStringLiteral("XLS files *.xls|*.xls|PDF files *.pdf|*.pdf|HTM files "
                                                "*.htm|*.htm*|Comma delimited *.csv|*.csv|Prn files *.prn|*.prn|Tab "
                                                "delimited *.txt|*.txt|All files *.*|*.*"),
                                 app::PlainMenuCaption(mnuFileSaveAsXls));
}

void ReportWindow::mnuFileSaveAsCsv_Click() {
    report::SaveReportWithDialog(QStringLiteral("csv"),
                                 QStringLiteral("Comma delimited *.csv|*.csv|XLS files *.xls|*.xls|PDF files "
                                                "*.pdf|*.pdf|HTM files *.htm|*.htm*|Prn files *.prn|*.prn|Tab "
                                                "delimited *.txt|*.txt|All files *.*|*.*"),
                                 app::PlainMenuCaption(mnuFileSaveAsCsv));
}

void ReportWindow::mnuFileSaveAsHtml_Click() {
    report::SaveReportWithDialog(QStringLiteral("htm"),
                                 QStringLiteral("HTM files *.htm|*.htm*|Comma delimited *.csv|*.csv|Prn files "
                                                "*.prn|*.prn|Tab delimited *.txt|*.txt|All files *.*|*.*"),
                                 app::PlainMenuCaption(mnuFileSaveAsHtml));
}

void ReportWindow::mnuFileExportExcel_Click() {
    if (report::ReportToOutput(app::PlainMenuCaption(mnuFileExportExcel))) output::ExportReportToExcel();
}

void ReportWindow::PrintReportCommand() {
    // The dialog's "Se&lection" is the block the screen shows selected, as Copy and Format take it; taken before the
    // rendering, which puts the grid's own selection back on the screen.
    SyncGridSelection();
    if (!report::ReportToOutput(QStringLiteral("Print"))) return;
    platform::StepRunner runner = CommandRunner(QStringLiteral("during Print Report"));
    const auto step = [&](const std::function<void()>& work) { return runner.step(work) || !runner.aborted(); };
    if (!step([] { report::SetStatusText(QStringLiteral("Print Report")); })) return;
    if (!step([] {
            if (GLOBAL.Rpt.PrepareReportForPrinter) GLOBAL.Rpt.PrepareReportForPrinter();
        }))
        return;
    if (!step([this] {
            // The Print dialog prints the rendered document: a range, the selection, copies, on a printer (or into
            // the print file of scripted runs).
            output::ReportPrintDialog dialog(output::ReportDocument(), report::Grid(), [] {
                if (GLOBAL.Rpt.PrepareReportForPrinter) GLOBAL.Rpt.PrepareReportForPrinter();
            }, this);
            LoadFormSize(dialog.windowTitle(), &dialog, false, true);
            dialog.exec();
        }))
        return;
    step([] { report::SetStatusText(QString()); });
}

void ReportWindow::PreviewReportCommand() {
    SyncGridSelection();  // the preview's Print dialog offers the block the screen shows selected
    if (!report::ReportToOutput(QStringLiteral("Print Preview"))) return;
    platform::StepRunner runner = CommandRunner(QStringLiteral("during preview report"));
    const auto step = [&](const std::function<void()>& work) { return runner.step(work) || !runner.aborted(); };
    if (!step([] { report::SetStatusText(QStringLiteral("Previewing Report")); })) return;
    if (!step([] {
            if (GLOBAL.Rpt.PrepareReportForPrinter) GLOBAL.Rpt.PrepareReportForPrinter();
        }))
        return;
    if (!step([this] {
            if (g_preview) g_preview->close();
            auto* preview = new output::PrintPreviewWindow(output::ReportDocument(), report::Grid(), [] {
                if (GLOBAL.Rpt.PrepareReportForPrinter) GLOBAL.Rpt.PrepareReportForPrinter();
            }, this);
            preview->setAttribute(Qt::WA_DeleteOnClose);
            LoadFormSize(preview->windowTitle(), preview, false, true);
            g_preview = preview;
            preview->showMaximized();  // without blocking
            // A window manager that maps the new window before it takes the maximised state (seen on a first start
            // at scale 2 on a busy machine) leaves it at its designed size in a corner: once the window stands, a
            // preview that is still not maximised is asked again.
            QTimer::singleShot(kPreviewMaximisedCheckMs, preview, [preview] {
                if (preview->isVisible() && !preview->isMaximized() && !preview->isMinimized())
                    preview->showMaximized();
            });
            platform::ui().windowShown(preview->windowTitle());
        }))
        return;
    step([] { report::SetStatusText(QString()); });
}

void ReportWindow::PrintSetupCommand() {
    // The printer chosen here prints the report's documents from now on; paper and margins come from its layout.
    output::ShowPrinterSetup(output::ReportDocument(), this);
}

QWidget* ReportWindow::PreviewWindow() const { return g_preview.data(); }
