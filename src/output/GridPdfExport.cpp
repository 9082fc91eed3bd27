/*
 * Lays a report grid out on pages and writes them as a PDF. WriteReportPdf settles the
 * orientation, gives the page layout to the writer and only then lets PaintReport draw, since
 * PaintReport takes page size and resolution from the device. LayoutOf picks the shown rows and
 * columns for both the orientation choice and the painting, so the two work from the same width.
 * Grid sizes are in twips and become device pixels while painting.
 */
#include "output/GridPdfExport.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <algorithm>
#include <vector>

#include "output/GridExportCells.h"
#include "platform/ErrorBox.h"
#include "platform/NumberFormat.h"
#include "platform/ReportGrid.h"
#include "platform/RichText.h"
#include "platform/RuntimeErrors.h"

namespace output {

namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kCellPaddingTwips = 60.0;
constexpr double kBoxGapTwips = 120.0;

struct Layout {
    std::vector<int> cols;        // visible grid columns
    std::vector<int> headingRows; // visible fixed rows, repeated on each page
    std::vector<int> bodyRows;    // visible data rows
    double widthTwips = 0;
};

Layout LayoutOf(const platform::ReportGrid& grid) {
    Layout l;
    for (int c = FirstExportCol(grid); c < grid.cols(); ++c) {
        if (IsColumnHidden(grid, c)) continue;
        l.cols.push_back(c);
        l.widthTwips += grid.colWidth(c);
    }
    for (int r = 0; r < grid.rows(); ++r) {
        if (IsRowHidden(grid, r)) continue;
        (r < grid.fixedRows() ? l.headingRows : l.bodyRows).push_back(r);
    }
    return l;
}

// A cell's own name and size win over the grid's, bold and italic apply when either asks for them,
// and underline comes from the cell alone. A 10 point font at scale 0.5 becomes 5 points; no scale
// takes it below 1.
QFont CellFont(const platform::ReportGrid& grid, const platform::GridCell& cell, double scale) {
    QFont font(cell.fontName.isEmpty() ? grid.font().name : cell.fontName);
    font.setPointSizeF(std::max(1.0, (cell.fontSize > 0 ? cell.fontSize : grid.font().size) * scale));
    font.setBold(grid.font().bold || cell.bold());
    font.setItalic(grid.font().italic || cell.italic());
    font.setUnderline(cell.underline());
    return font;
}

// A heading or footer box as a text document sized to the page width, with the page number in place of "%d".
std::unique_ptr<QTextDocument> BoxDocument(const QString& rtf, int page, double width, QPaintDevice* device) {
    // A null result means no box, and PaintReport then reserves no space for it.
    if (rtf.trimmed().isEmpty()) return nullptr;
    QString html = platform::RtfToHtml(platform::ParseRtf(rtf));
    if (html.isEmpty()) return nullptr;
    html.replace(QStringLiteral("%d"), QString::number(page));
    auto doc = std::make_unique<QTextDocument>();
    // Set before the text is measured, so that fonts and line breaks are worked out at the
    // output's resolution and the width counts in its pixels.
    doc->documentLayout()->setPaintDevice(device);
    doc->setDocumentMargin(0);
    doc->setHtml(html);
    doc->setTextWidth(width);
    return doc;
}

Qt::Alignment CellAlignment(const platform::ReportGrid& grid, int r, int c) {
    const int a = grid.alignment(r, c);
    if (a < 0 || a > 8) {
        // General: numbers to the right, texts to the left.
        return (IsAmountText(grid.text(r, c)) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
    static const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    // Dividing by 3 gives the horizontal place and the remainder the vertical one: 7 gives 2,
    // right, and 1, centred; 5 gives 1, centred, and 2, bottom.
    return horizontal[a / 3] | vertical[a % 3];
}

}  // namespace

QPageLayout PageLayoutOfPrintOptions(const QString& paperSize, int marginUnit, const QString& top,
                                     const QString& left, const QString& right, const QString& bottom) {
    static const struct {
        const char* start;
        QPageSize::PageSizeId id;
    } papers[] = {{"Letter", QPageSize::Letter}, {"Tabloid", QPageSize::Tabloid}, {"Ledger", QPageSize::Ledger},
                  {"Legal", QPageSize::Legal},   {"Statement", QPageSize::Statement},
                  {"Executive", QPageSize::Executive}, {"A3", QPageSize::A3}, {"A4", QPageSize::A4},
                  {"A5", QPageSize::A5},         {"B4", QPageSize::B4}, {"B5", QPageSize::JisB5}};
    QPageSize::PageSizeId id = QPageSize::Letter;
    // The first name that begins the text wins, whatever follows it: "A4 210 x 297 mm" gives A4.
    // An unknown text leaves Letter.
    for (const auto& p : papers)
        if (paperSize.startsWith(QLatin1String(p.start))) {
            id = p.id;
            break;
        }
    const double perUnit = marginUnit == 2 ? 1 / 2.54 : 1.0;  // centimetres or inches
    // The lower limit applies after the conversion to inches: 2.54 centimetres give 1 inch, while
    // 0.5 centimetres give 0.197 and are raised to 0.25.
    const auto inches = [perUnit](const QString& text) { return std::max(0.25, platform::Val(text) * perUnit); };
    return QPageLayout(QPageSize(id), QPageLayout::Portrait,
                       QMarginsF(inches(left), inches(top), inches(right), inches(bottom)), QPageLayout::Inch);
}

// Every call returns the same object, so a change made through the reference stays for later calls
// until it is overwritten.
ReportPrintSettings& ReportPrinterControl() {
    static ReportPrintSettings settings;
    return settings;
}

// A setting of 2 decides at once. Otherwise landscape needs page flags 1 and 3 and a grid too wide
// for the portrait page: with 7.5 inches between the margins the limit is 7.5 * 1440 = 10800
// twips.
QPageLayout::Orientation PrintOrientation(const ReportPrintSettings& settings, const QPageLayout& layout) {
    if (settings.orientation == 2) return QPageLayout::Landscape;
    if (settings.grid && settings.pageFlags[1] && settings.pageFlags[3]) {
        // Measured on a portrait copy, since the layout passed in may already be landscape.
        QPageLayout portrait = layout;
        portrait.setOrientation(QPageLayout::Portrait);
        const double pageTwips = portrait.paintRect(QPageLayout::Inch).width() * kTwipsPerInch;
        if (LayoutOf(*settings.grid).widthTwips > pageTwips) return QPageLayout::Landscape;
    }
    return QPageLayout::Portrait;
}

// Returns the number of pages painted, 0 without a grid. The painter must already be active on the
// device, and the device's page layout and resolution must be final, because the measures below
// are derived from them.
int PaintReport(const ReportPrintSettings& settings, QPainter& painter, QPagedPaintDevice& device) {
    if (!settings.grid) return 0;
    const platform::ReportGrid& grid = *settings.grid;
    const Layout layout = LayoutOf(grid);
    const QRectF page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const double dpi = device.logicalDpiX();
    const double pageWidth = page.width(), pageHeight = page.height();

    // Smart print: a grid wider than the page is narrowed (column widths, and the font too when asked).
    double widthScale = 1.0, fontScale = 1.0;
    const double gridWidth = layout.widthTwips * dpi / kTwipsPerInch;
    // Flag 1 permits the shrinking, flag 2 or 4 narrows the columns, and flag 4 also shrinks fonts
    // and row heights by the same factor: a grid of 9000 pixels on a page of 4500 gets 0.5. With
    // flag 1 alone the grid keeps its width.
    if (settings.pageFlags[1] && gridWidth > pageWidth && gridWidth > 0) {
        if (settings.pageFlags[2] || settings.pageFlags[4]) widthScale = pageWidth / gridWidth;
        if (settings.pageFlags[4]) fontScale = widthScale;
    }
    const double toPixels = dpi / kTwipsPerInch * widthScale;
    std::vector<double> widths;
    double tableWidth = 0;
    for (int c : layout.cols) {
        widths.push_back(grid.colWidth(c) * toPixels);
        tableWidth += widths.back();
    }
    const double left = settings.pageFlags[0] && tableWidth < pageWidth ? (pageWidth - tableWidth) / 2 : 0;
    const double padding = kCellPaddingTwips * dpi / kTwipsPerInch;
    const double gap = kBoxGapTwips * dpi / kTwipsPerInch;

    auto rowHeight = [&](int r) {
        const double font = QFontMetricsF(CellFont(grid, grid.cell(r, 0), fontScale), &device).height();
        // At 600 dpi a row of 240 twips is 100 pixels, or 50 at a font scale of 0.5. The font
        // height of the cell in column 0 plus half the padding is the least a row gets.
        return std::max(grid.rowHeight(r) * dpi / kTwipsPerInch * fontScale, font + padding / 2);
    };

    auto paintRow = [&](int r, double y, double h) {
        double x = left;
        for (size_t i = 0; i < layout.cols.size(); ++i) {
            const int c = layout.cols[i];
            const QRectF box(x, y, widths[i], h);
            const platform::GridCell& cell = grid.cell(r, c);
            const bool fixed = r < grid.fixedRows() || c < grid.fixedCols();
            if (cell.backColor != -1) painter.fillRect(box, GridColour(cell.backColor));
            else if (fixed) painter.fillRect(box, QColor(0xF0, 0xF0, 0xF0));
            if (settings.printFlags[0]) {
                painter.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 0));
                painter.drawRect(box);
            }
            // With merged columns printed, a cell that repeats the one above shows no text of its own.
            const bool merged = settings.printFlags[2] && grid.mergedWithAbove(r, c);
            if (!cell.text.isEmpty() && !merged) {
                // The clip keeps long text inside its cell; restore takes it off again before the
                // borders and the next cell are drawn.
                painter.save();
                painter.setClipRect(box);
                painter.setFont(CellFont(grid, cell, fontScale));
                painter.setPen(GridColour(cell.foreColor, GridColour(grid.font().foreColor, Qt::black)));
                const int wrap = grid.wordWrap() ? int(Qt::TextWordWrap) : 0;
                painter.drawText(box.adjusted(padding, 0, -padding, 0), int(CellAlignment(grid, r, c)) | wrap,
                                 grid.displayText(r, c));
                painter.restore();
            }
            if (cell.topBorder != platform::BorderNone) {
                painter.setPen(QPen(Qt::black, std::max(1.0, dpi / 144)));
                painter.drawLine(QPointF(box.left() + padding, box.top()), QPointF(box.right() - padding, box.top()));
            }
            if (cell.border != platform::BorderNone) {
                painter.setPen(QPen(Qt::black, std::max(1.0, dpi / 144)));
                // Drawn 6.25 pixels above the edge at 600 dpi, because the row below may fill its
                // own box afterwards and would cover part of a line on the edge.
                const double bottom = box.bottom() - dpi / 96;
                painter.drawLine(QPointF(box.left() + padding, bottom), QPointF(box.right() - padding, bottom));
                if (cell.border == platform::BorderDouble)
                    painter.drawLine(QPointF(box.left() + padding, bottom - dpi / 48),
                                     QPointF(box.right() - padding, bottom - dpi / 48));
            }
            x += widths[i];
        }
    };

    int pageNo = 0;
    size_t next = 0;
    // Runs at least once, so a grid without body rows still gives a page with its headings, header
    // and footer.
    do {
        ++pageNo;
        if (pageNo > 1) device.newPage();
        // Built anew for each page because the page number is part of the text and may change the
        // height.
        auto header = BoxDocument(settings.headerRtf, pageNo, pageWidth, &device);
        auto footer = BoxDocument(settings.footerRtf, pageNo, pageWidth, &device);
        double y = 0;
        if (header) {
            header->drawContents(&painter);
            y = header->size().height() + gap;
        }
        const double footerHeight = footer ? footer->size().height() + gap : 0;
        const double bottom = pageHeight - footerHeight;
        const double tableTop = y;
        for (int r : layout.headingRows) {
            const double h = rowHeight(r);
            paintRow(r, y, h);
            y += h;
        }
        bool placed = false;
        // The index carries over, so each page goes on with the row that did not fit on the one
        // before.
        while (next < layout.bodyRows.size()) {
            const int r = layout.bodyRows[next];
            const double h = rowHeight(r);
            if (y + h > bottom && placed) break;  // at least one row a page, so a tall row cannot stall
            paintRow(r, y, h);
            y += h;
            placed = true;
            ++next;
        }
        // Drawn after the rows so that no cell fill covers it, and without a brush so that it
        // covers no cell. It ends at the last row placed, not at the bottom of the page.
        if (settings.printFlags[1]) {
            painter.setPen(QPen(Qt::black, std::max(1.0, dpi / 144)));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(left, tableTop, tableWidth, y - tableTop));
        }
        if (footer) {
            painter.save();
            // Moves the origin so that the footer ends at the bottom of the page; restore puts it
            // back for the next page.
            painter.translate(0, pageHeight - footer->size().height());
            footer->drawContents(&painter);
            painter.restore();
        }
    } while (next < layout.bodyRows.size());
    return pageNo;
}

void WriteReportPdf(const ReportPrintSettings& settings, const QString& path, const PdfTexts& texts) {
    if (!settings.grid)
        throw platform::RuntimeError(platform::kErrInvalidCall, QStringLiteral("No report has been prepared for printing"));
    // Written beside the target and moved over it at the end, so a failed write leaves no half file.
    const QString partial = path + QStringLiteral(".part");
    {
        // Opening the file once up front gives an error text to report, and the block closes it
        // again before the writer opens the same path.
        QFile probe(partial);
        if (!probe.open(QIODevice::WriteOnly))
            throw platform::RuntimeError(platform::kErrPathFileAccess, probe.errorString());
    }
    QPdfWriter writer(partial);
    writer.setResolution(600);
    writer.setTitle(texts.title);
    writer.setCreator(texts.creator);
    // A bare "&" or "<" in one of the texts would break the XML of the metadata.
    const auto xml = [](const QString& s) { return s.toHtmlEscaped().toUtf8(); };
    writer.setDocumentXmpMetadata(
        "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
        "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
        "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/' "
        "xmlns:pdf='http://ns.adobe.com/pdf/1.3/' xmlns:xmp='http://ns.adobe.com/xap/1.0/'>\n"
        "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>" + xml(texts.title) + "</rdf:li></rdf:Alt></dc:title>\n"
        "<dc:creator><rdf:Seq><rdf:li>" + xml(texts.author) + "</rdf:li></rdf:Seq></dc:creator>\n"
        "<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>" + xml(texts.subject) +
        "</rdf:li></rdf:Alt></dc:description>\n"
        "<pdf:Keywords>" + xml(texts.keywords) + "</pdf:Keywords>\n"
        "<xmp:CreatorTool>" + xml(texts.creator) + "</xmp:CreatorTool>\n"
        "</rdf:Description></rdf:RDF></x:xmpmeta>\n<?xpacket end='w'?>");
    QPageLayout layout = settings.page;
    // Needed before the painter begins, because the first page takes its size and direction from
    // the layout set by then.
    layout.setOrientation(PrintOrientation(settings, layout));
    writer.setPageLayout(layout);
    QPainter painter;
    if (!painter.begin(&writer)) {
        QFile::remove(partial);
        throw platform::RuntimeError(platform::kErrPathFileAccess, QStringLiteral("Cannot write ") + path);
    }
    PaintReport(settings, painter, writer);
    // Ending the painter completes the PDF, so it has to happen before the file is moved.
    painter.end();
    // QFile::rename does not overwrite an existing file, so an older target is removed first.
    QFile::remove(path);
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        throw platform::RuntimeError(platform::kErrPathFileAccess, QStringLiteral("Cannot write ") + path);
    }
}

}  // namespace output
