#pragma once
// The report's printer control (page, heading, footer, grid and print options as the report hands them over)
// and the PDF file of a print document (RenderedDocument: the pages themselves).
#include <QPageLayout>
#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "output/gui/RenderedDocument.h"

class QImage;
class QPainter;
class QPagedPaintDevice;

namespace platform {
class ReportGrid;
}

namespace output {

// What the printer control of the report holds once the report was handed to it.
struct ReportPrintSettings {
    int orientation = 1;                      // 1 portrait, 2 landscape
    // Paper and margins (the orientation is chosen at printing time from the orientation above).
    QPageLayout page{QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0.5, 0.5, 0.5, 0.5),
                     QPageLayout::Inch};
    QString headerRtf;
    QString footerRtf;
    std::shared_ptr<platform::ReportGrid> grid;
    std::array<bool, 3> printFlags{};         // grid lines, border, merged columns
    std::array<bool, 5> pageFlags{};          // centred, smart print, reduce column width, landscape, font size
};

// The report's printer control (one for the program).
ReportPrintSettings& ReportPrinterControl();

// The page of the report's print options: the paper of its paper-size name (Letter when unknown) and its
// margins in their unit, each at least a quarter inch (what printers can reach).
QPageLayout PageLayoutOfPrintOptions(const QString& paperSize, int marginUnit, const QString& top,
                                     const QString& left, const QString& right, const QString& bottom);

// The orientation the report prints in: the chosen one, or landscape when smart print may change it and the
// grid is wider than a portrait page of this layout.
QPageLayout::Orientation PrintOrientation(const ReportPrintSettings& settings, const QPageLayout& layout);

// Renders the report of the settings into a print document as it stands (no fitting): the settings' paper,
// margins and orientation, heading and footer, print options, and with Centered the grid in the page's middle.
void RenderSettings(const ReportPrintSettings& settings, RenderedDocument& document);

// The texts of a PDF file.
struct PdfTexts {
    QString title;     // the report's name
    QString creator;   // program title and version
    QString author;
    QString subject;
    QString keywords;
};
// Converts a print document into a PDF file (replacing it); raises RuntimeError when the file cannot be written
// or the document holds no report.
void WriteReportPdf(const RenderedDocument& document, const QString& path, const PdfTexts& texts);
// The same for the report of the settings, rendered as it stands.
void WriteReportPdf(const ReportPrintSettings& settings, const QString& path, const PdfTexts& texts);

// The report as a PDF file with its five document texts, each step (the five texts, then the file) with its own
// Abort/Retry/Ignore box ending "While creating PDF for:" and the file name: Retry repeats the step, Ignore goes on,
// Abort leaves. True when the file was written.
bool CreateReportPdf(const ReportPrintSettings& settings, const QString& fileName, const PdfTexts& texts);
// The same from a document already rendered for the printer (the preview's pages).
bool CreateReportPdf(const RenderedDocument& document, const QString& fileName, const PdfTexts& texts);

// The picture on the clipboard (the preview's copy of a page); nothing without a GUI application.
void CopyPictureToClipboard(const QImage& picture);

}  // namespace output
