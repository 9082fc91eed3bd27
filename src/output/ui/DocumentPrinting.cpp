#include "output/ui/DocumentPrinting.h"

#include <QPainter>
#include <QPrinter>
#include <algorithm>

#include "output/RenderedDocument.h"
#include "platform/ErrorBox.h"
#include "platform/ui/PrintJob.h"

namespace output {

int PrintDocumentPages(const RenderedDocument& document, int from, int to, int copies,
                       const std::function<void(const QString&)>& progress) {
    from = std::max(1, from);
    to = std::min(document.PageCount(), to);
    if (copies < 1 || from > to) return 0;
    platform::PrintJob job(document.DocName);
    QPrinter& printer = *job.printer();
    if (job.outputFile().isEmpty() && !document.Device.isEmpty()) printer.setPrinterName(document.Device);
    printer.setFullPage(false);
    printer.setPageLayout(document.pageLayout());
    job.begin();
    int printed = 0;
    for (int k = 1; k <= copies; ++k) {
        for (int page = from; page <= to; ++page) {
            if (printed > 0) job.newPage();
            if (progress) progress(document.ProgressText(page));
            document.PaintPages(job.painter(), printer, page, page);
            ++printed;
        }
    }
    job.end();
    return printed;
}

void PaintDocumentOn(const RenderedDocument& document, QPrinter& printer) {
    printer.setPageLayout(document.pageLayout());
    QPainter painter;
    if (!painter.begin(&printer))
        throw platform::RuntimeError(482, QStringLiteral("Printer error: cannot print to ") + printer.printerName());
    document.PaintPages(painter, printer, 1, document.PageCount());
    painter.end();
}

}  // namespace output
