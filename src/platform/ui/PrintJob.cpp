/*
 * A print job pairs a QPrinter, set up in the constructor, with a QPainter that exists only
 * between begin() and end(). Whether the painter exists is what marks the document as open:
 * painter() and newPage() raise an error without it, and end() does nothing. PrintImage runs the
 * whole sequence for a single page.
 */
#include "platform/ui/PrintJob.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>

#include "platform/ErrorBox.h"
#include "platform/UiService.h"

namespace platform {
namespace {
constexpr long kPrinterError = 482;

// The printer or the file a job goes to, as its boxes name it.
QString whereOf(const QPrinter& printer) {
    if (!printer.outputFileName().isEmpty()) return printer.outputFileName();
    return printer.printerName().isEmpty() ? QStringLiteral("the default printer") : printer.printerName();
}
}  // namespace

PrintJob::PrintJob(const QString& documentName, const QString& outputFile)
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    printer_->setDocName(documentName);
    // The UI service's file wins over the one passed in; with neither, the job goes to the
    // printer.
    const QString file = ui().printFile().isEmpty() ? outputFile : ui().printFile();
    if (!file.isEmpty()) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(file);
    }
}

// A failure to finish goes unreported here, so callers who need to know must call end()
// themselves.
PrintJob::~PrintJob() {
    if (painter_ && painter_->isActive()) painter_->end();
}

void PrintJob::begin() {
    // A PDF needs no installed printer, so validity matters only for real printer output.
    if (!printer_->isValid() && printer_->outputFormat() != QPrinter::PdfFormat)
        throw RuntimeError(kPrinterError, QStringLiteral("Printer error: no printer is installed"));
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        // Dropping the painter keeps the job closed after a failed start, so later drawing calls
        // raise an error instead of using an inactive painter.
        painter_.reset();
        throw RuntimeError(kPrinterError, QStringLiteral("Printer error: cannot print to ") + whereOf(*printer_));
    }
    page_ = 1;
}

QPainter& PrintJob::painter() {
    if (!painter_) throw RuntimeError(kPrinterError, QStringLiteral("Printer error: the document is not open"));
    return *painter_;
}

QRect PrintJob::pageRect() const {
    const QRectF r = printer_->pageRect(QPrinter::DevicePixel);
    // Only the size is kept, because the painter's origin already lies at the corner of the
    // printable area.
    return QRect(0, 0, int(r.width()), int(r.height()));
}

int PrintJob::resolution() const { return printer_->resolution(); }

void PrintJob::newPage() {
    if (!painter_ || !printer_->newPage())
        throw RuntimeError(kPrinterError,
                           QStringLiteral("Printer error: cannot start a new page on ") + whereOf(*printer_));
    ++page_;
}

void PrintJob::end() {
    if (!painter_) return;
    const bool ok = painter_->end();
    // The painter goes before the error is raised, so the job counts as closed even when finishing
    // failed.
    painter_.reset();
    if (!ok)
        throw RuntimeError(kPrinterError,
                           QStringLiteral("Printer error: the document could not be finished on ") + whereOf(*printer_));
}

QString PrintJob::outputFile() const {
    return printer_->outputFormat() == QPrinter::PdfFormat ? printer_->outputFileName() : QString();
}

void PrintImage(const QImage& image, const QString& documentName) {
    PrintJob job(documentName);
    job.begin();
    const QRect page = job.pageRect();
    // Screen pixels become device pixels at the screen's nominal 96 to the inch, so the image keeps its size.
    QSizeF size = QSizeF(image.size()) * (double(job.resolution()) / 96.0);
    // At 1200 dots to the inch a 960 pixel wide image becomes 12000 wide; on a page 9600 wide it
    // shrinks to 9600, its height in proportion.
    if (size.width() > page.width() || size.height() > page.height())
        size.scale(QSizeF(page.size()), Qt::KeepAspectRatio);
    job.painter().drawImage(QRectF(QPointF(0, 0), size), image);
    job.end();
}

}  // namespace platform
