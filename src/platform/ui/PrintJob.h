#pragma once
// Printing through Qt's QPrinter: a document goes to the system's default printer, or into a PDF file: the one the
// UI service names (platform::ui().printFile(): scripted runs and tests print there, no dialog is shown), else the
// one chosen in a print dialog ("Print to File (PDF)"). A failure is raised as RuntimeError 482 (printer error)
// naming the printer or the file, so callers report it by their own error convention.
#include <QRect>
#include <QString>
#include <memory>

class QImage;
class QPainter;
class QPrinter;

namespace platform {

class PrintJob {
public:
    // outputFile: the PDF file a print dialog chose ("" the printer).
    explicit PrintJob(const QString& documentName, const QString& outputFile = QString());
    ~PrintJob();  // ends a document still open
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // Starts the document on page 1; raises RuntimeError 482 when the printer (or the file) cannot be opened.
    void begin();
    QPainter& painter();
    // The printable area of a page in device pixels, with its top left corner at (0, 0).
    QRect pageRect() const;
    int resolution() const;  // device pixels to the inch
    // Ends the page and starts the next ("PrinterNewPage").
    void newPage();
    int pageNumber() const { return page_; }
    // Ends the document (sends it to the printer or closes the file); raises RuntimeError 482 on failure.
    void end();
    // The PDF file the job writes, "" for a printer.
    QString outputFile() const;
    // The printer itself, for settings made before begin() (orientation, page layout).
    QPrinter* printer() const { return printer_.get(); }

private:
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    int page_ = 0;
};

// Prints an image on one page, scaled down (never up) to fit the printable area, at the page's top left.
void PrintImage(const QImage& image, const QString& documentName);

}  // namespace platform
