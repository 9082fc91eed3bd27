/*
 * Prints a RenderedDocument, whole or as a page range with copies, and lets the user change the
 * page setup the document carries. The document is the shared state: ShowPrinterSetup writes
 * layout and device into it, and both printing functions read the layout back from it, so a
 * confirmed setup governs later output. PrintDocumentPages opens its own job and feeds it page by
 * page, while PaintDocumentOn paints on a printer its caller supplies.
 */
#include "output/ui/DocumentPrinting.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

#include "app/ui/HelpKey.h"
#include "output/gui/RenderedDocument.h"
#include "platform/ErrorBox.h"
#include "platform/UiService.h"
#include "platform/ui/PrintJob.h"

namespace output {

QString ChosenPrintFile(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
}

int PrintDocumentPages(const RenderedDocument& document, int from, int to, int copies,
                       const std::function<bool(const QString&)>& progress, const QString& outputFile) {
    // The range is clamped first: 3 to 99 of a 5-page document becomes 3 to 5, while 7 to 9
    // becomes 7 to 5 and returns 0 before a job is opened.
    from = std::max(1, from);
    to = std::min(document.PageCount(), to);
    if (copies < 1 || from > to) return 0;
    platform::PrintJob job(document.DocName, outputFile);
    QPrinter& printer = *job.printer();
    // The job's own file is asked, not the argument; a job that writes to a file keeps its output,
    // and the document's device is not applied.
    if (job.outputFile().isEmpty() && !document.Device.isEmpty() && document.Device != kPrintToFile)
        printer.setPrinterName(document.Device);
    printer.setFullPage(false);
    printer.setPageLayout(document.pageLayout());
    job.begin();
    int printed = 0;
    for (int k = 1; k <= copies; ++k) {
        for (int page = from; page <= to; ++page) {
            // Copies are collated: pages 3 to 4 twice print as 3, 4, 3, 4. A progress answer of
            // false still ends the job, with the pages painted so far.
            if (progress &&
                !progress(CopyProgressText(k, copies).replace(QStringLiteral("%d"), QString::number(page)))) {
                job.end();
                return printed;
            }
            // Breaks go between pages, also across copies, so four printed pages take three breaks
            // and no blank sheet follows the last.
            if (printed > 0) job.newPage();
            document.PaintPages(job.painter(), printer, page, page);
            ++printed;
        }
    }
    job.end();
    return printed;
}

// The "%d" stays in the text for the caller to replace with the page number. Copy 2 of 3 gives
// "Printing page %d     Copy 2 of  3", the numbers bringing their own leading blank.
QString CopyProgressText(int copy, int copies) {
    QString text = QStringLiteral("Printing page %d");
    if (copies > 1)
        text += QStringLiteral("     Copy") + platform::SignedNumberText(copy) + QStringLiteral(" of ") +
                platform::SignedNumberText(copies);
    return text;
}

// The choice stays with the document it was made for (the report window's, the families window's): the desktop's
// default printer is the user's own setting, shared with every other program, and is never changed from here.
bool ShowPrinterSetup(RenderedDocument& document, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    if (!document.Device.isEmpty() && document.Device != kPrintToFile && platform::ui().printFile().isEmpty())
        printer.setPrinterName(document.Device);
    printer.setPageLayout(document.pageLayout());
    QPageSetupDialog dialog(&printer, parent);
    app::InstallHelpKey(&dialog, QStringLiteral("Print Setup"));
    if (dialog.exec() != QDialog::Accepted) return true;
    // A printer set to PDF output has no device worth keeping, so the document's own name stays.
    const QString device = printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName() : document.Device;
    document.setPageLayout(printer.pageLayout());
    // While the UI service names a print file, the layout is taken over but the device is left
    // alone.
    if (platform::ui().printFile().isEmpty()) document.Device = device;
    return false;
}

void PaintDocumentOn(const RenderedDocument& document, QPrinter& printer) {
    printer.setPageLayout(document.pageLayout());
    QPainter painter;
    // A printer that cannot be opened raises error 482 here, before a page is painted.
    if (!painter.begin(&printer))
        throw platform::RuntimeError(482, QStringLiteral("Printer error: cannot print to ") + printer.printerName());
    document.PaintPages(painter, printer, 1, document.PageCount());
    painter.end();
}

}  // namespace output
