#pragma once
// The printed report: the grid laid out on pages with its own layout (column widths, the grid's font, bold and
// underlined cells, cell colours such as shaded totals, single and double underlines), the heading rows repeated
// on every page, the heading box above and the footer box below the grid on each page ("%d" in either becomes
// the page number). The same painter serves the printer, the preview and PDF files.
#include <QPageLayout>
#include <QString>
#include <array>
#include <functional>
#include <memory>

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

// Paints every page on the painter's device (begun by the caller); newPage is called between pages.
// Answers the number of pages.
int PaintReport(const ReportPrintSettings& settings, QPainter& painter, QPagedPaintDevice& device);

// The texts of a PDF file.
struct PdfTexts {
    QString title;     // the report's name
    QString creator;   // program title and version
    QString author;
    QString subject;
    QString keywords;
};
// Writes the report as a PDF file (replacing it); raises RuntimeError when the file cannot be written.
void WriteReportPdf(const ReportPrintSettings& settings, const QString& path, const PdfTexts& texts);

}  // namespace output
