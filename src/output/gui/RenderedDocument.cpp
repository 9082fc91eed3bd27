#include "output/gui/RenderedDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

#include "output/GridExportCells.h"
#include "platform/ReportGrid.h"
#include "platform/RichText.h"

namespace output {

namespace {

// A grid colour (0xBBGGRR, or a system colour 0x800000nn resolved to its usual value); -1 gives fallback.
QColor GridColour(int32_t colour, const QColor& fallback = QColor()) {
    if (colour == -1) return fallback;
    const uint32_t c = static_cast<uint32_t>(colour);
    if (c & 0x80000000u) {
        // The usual values of the system colours the report code uses; files carry no link to a desktop theme.
        switch (c & 0xFF) {
        case 0x02:
        case 0x0D: return QColor(0x00, 0x78, 0xD7);  // highlight, active title bar
        case 0x0E: return QColor(0xFF, 0xFF, 0xFF);  // highlighted text
        case 0x08:
        case 0x12: return QColor(0x00, 0x00, 0x00);  // window text, button text
        case 0x0F: return QColor(0xF0, 0xF0, 0xF0);  // button face
        case 0x10: return QColor(0xA0, 0xA0, 0xA0);  // button shadow
        default: return QColor(0xFF, 0xFF, 0xFF);   // window
        }
    }
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

constexpr double kTwipsPerInch = 1440.0;
constexpr double kCellPaddingTwips = 60.0;
constexpr double kBoxGapTwips = 120.0;
constexpr double kTwipsPerPixel = 15.0;  // a pixel of a 96-dpi screen

const struct {
    int code;
    QPageSize::PageSizeId id;
} kPapers[] = {{1, QPageSize::Letter}, {3, QPageSize::Tabloid},   {4, QPageSize::Ledger}, {5, QPageSize::Legal},
               {6, QPageSize::Statement}, {7, QPageSize::Executive}, {8, QPageSize::A3}, {9, QPageSize::A4},
               {11, QPageSize::A5},    {12, QPageSize::B4},        {13, QPageSize::JisB5}};

// Text is measured on a device of 1440 dots to the inch, so that its pixels are twips.
QPaintDevice& TwipsDevice() {
    static QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        const int dotsPerMetre = qRound(kTwipsPerInch / 0.0254);
        i.setDotsPerMeterX(dotsPerMetre);
        i.setDotsPerMeterY(dotsPerMetre);
        return i;
    }();
    return image;
}

// A cell's font sized in twips (pixel size), so that it scales with the painter from twips to the device.
QFont CellFont(const platform::ReportGrid& grid, const platform::GridCellLook& cell) {
    QFont font(cell.fontName.isEmpty() ? grid.font().name : cell.fontName);
    const double points = std::max(1.0, cell.fontSize > 0 ? double(cell.fontSize) : grid.font().size);
    font.setPixelSize(std::max(1, int(points * 20 + 0.5)));
    font.setBold(grid.font().bold || cell.bold());
    font.setItalic(grid.font().italic || cell.italic());
    font.setUnderline(cell.underline());
    return font;
}

// A heading cell's text broken into the lines it takes at the width (twips), measured in twips: the heading rows
// are as high as these lines and are painted as these lines on every device, so that a device whose glyphs are a
// little wider (a preview at a scale of 2) does not break a caption into one line more than the row holds.
QString HeadingLines(const QString& text, const QFont& font, double width) {
    const QFontMetricsF metrics(font, &TwipsDevice());
    QStringList out;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
                out << line;
                line = word;
            } else {
                line = longer;
            }
        }
        out << line;
    }
    return out.join(QLatin1Char('\n'));
}

// A heading or footer text as the HTML of its box ("" for none), "%d" standing for the page number.
QString BoxHtmlOf(const QString& rtf) {
    if (rtf.trimmed().isEmpty()) return QString();
    QString html;
    if (!rtf.startsWith(QLatin1String("{\\rtf"))) {
        // Plain text: a left, a centre and a right part separated by "|".
        const QStringList parts = rtf.split(QLatin1Char('|'));
        html = QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr>");
        const char* aligns[] = {"left", "center", "right"};
        for (int i = 0; i < 3; ++i)
            html += QStringLiteral("<td align=\"%1\">%2</td>")
                        .arg(QLatin1String(aligns[i]), parts.value(i).toHtmlEscaped());
        html += QStringLiteral("</tr></table>");
    } else {
        html = platform::RtfToHtml(platform::ParseRtf(rtf));
    }
    return html;
}

// A heading or footer box laid out in twips to the given width, with the page number in place of "%d".
std::unique_ptr<QTextDocument> BoxDocument(const QString& boxHtml, int page, double width) {
    if (boxHtml.isEmpty()) return nullptr;
    QString html = boxHtml;
    html.replace(QStringLiteral("%d"), QString::number(page));
    auto doc = std::make_unique<QTextDocument>();
    doc->documentLayout()->setPaintDevice(&TwipsDevice());
    doc->setDocumentMargin(0);
    doc->setHtml(html);
    doc->setTextWidth(width);
    return doc;
}

QString RightTrimmed(const QString& text) {
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' ')) --n;
    return text.left(n);
}

Qt::Alignment CellAlignment(const platform::ReportGrid& grid, int r, int c) {
    const int a = grid.alignment(r, c);
    if (a < 0 || a > 8) {
        // General: numbers to the right, texts to the left.
        return (IsAmountText(grid.text(r, c)) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
    static const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return horizontal[a / 3] | vertical[a % 3];
}

}  // namespace

QPageSize PaperOfCode(int code) {
    for (const auto& p : kPapers)
        if (p.code == code) return QPageSize(p.id);
    return QPageSize(QPageSize::Letter);
}

int PaperCodeOf(const QPageSize& size) {
    for (const auto& p : kPapers)
        if (p.id == size.id()) return p.code;
    return 1;
}

RenderedDocument::RenderedDocument() = default;
RenderedDocument::~RenderedDocument() = default;

int RenderedDocument::PageWidth() const {
    const QSizeF inches = PaperOfCode(PaperSize).size(QPageSize::Inch);
    return int((Orientation == 1 ? inches.height() : inches.width()) * kTwipsPerInch + 0.5);
}

int RenderedDocument::PageHeight() const {
    const QSizeF inches = PaperOfCode(PaperSize).size(QPageSize::Inch);
    return int((Orientation == 1 ? inches.width() : inches.height()) * kTwipsPerInch + 0.5);
}

QPageLayout RenderedDocument::pageLayout() const {
    QPageLayout layout(PaperOfCode(PaperSize), Orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(), QPageLayout::Inch);
    layout.setMinimumMargins(QMarginsF());
    layout.setMargins(QMarginsF(MarginLeft, MarginTop, MarginRight, MarginBottom) / kTwipsPerInch);
    return layout;
}

void RenderedDocument::setPageLayout(const QPageLayout& layout) {
    Orientation = layout.orientation() == QPageLayout::Landscape ? 1 : 0;
    PaperSize = PaperCodeOf(layout.pageSize());
    const QMarginsF m = layout.margins(QPageLayout::Inch) * kTwipsPerInch;
    MarginLeft = qRound(m.left());
    MarginTop = qRound(m.top());
    MarginRight = qRound(m.right());
    MarginBottom = qRound(m.bottom());
}

void RenderedDocument::StartDoc() {
    grid_.reset();
    cols_.clear();
    headingRows_.clear();
    bodyRows_.clear();
    rowHeights_.clear();
    lineHeights_.clear();
    nextRow_ = 0;
    pages_.clear();
    bands_.clear();
    laidOut_ = true;
    open_ = true;
}

void RenderedDocument::RenderControl(const platform::ReportGrid& grid, bool gridLines, bool merged, int leftTwips) {
    if (!open_) StartDoc();
    grid_ = std::make_unique<platform::ReportGrid>();
    grid_->copyFrom(grid);
    gridLines_ = gridLines;
    merged_ = merged;
    left_ = std::max(0, leftTwips);
    for (int c = FirstExportCol(*grid_); c < grid_->cols(); ++c)
        if (!IsColumnHidden(*grid_, c) && grid_->colWidth(c) > 0) cols_.push_back(c);
    if (ColumnsAcrossPages) {
        // A list printed whole: each column at least as wide as its caption in the printed font (its longest word
        // where captions wrap), which may be wider than on the screen's font; the screen's widths stay as they are.
        for (int r = 0; r < std::min(grid_->fixedRows(), grid_->rows()); ++r)
            for (int c : cols_) {
                const platform::GridCell& cell = grid_->cell(r, c);
                if (cell.text.trimmed().isEmpty()) continue;
                const QFontMetricsF metrics(CellFont(*grid_, cell), &TwipsDevice());
                double needed = 0;
                const QString text = grid_->displayText(r, c);
                for (const QString& part : grid_->wordWrap() ? text.split(QRegularExpression(QStringLiteral("[ \n]")))
                                                             : text.split(QLatin1Char('\n')))
                    needed = std::max(needed, metrics.horizontalAdvance(part.trimmed()));
                const int width = int(std::ceil(needed + 2 * kCellPaddingTwips + 15));
                if (grid_->colWidth(c) < width) grid_->setColWidth(c, width);
            }
    }
    // The heading rows are measured now; the body's rows are found and measured as their pages are laid out.
    const platform::ReportGrid& g = *grid_;
    rowHeights_.assign(size_t(g.rows()), -1);
    lineHeights_.clear();
    bodyRows_.clear();
    nextRow_ = std::min(g.fixedRows(), g.rows());
    for (int r = 0; r < nextRow_; ++r)
        if (rowHeight(r) > 0) headingRows_.push_back(r);
}

int RenderedDocument::PrintedRowHeight(int row) const {
    return grid_ && row >= 0 && size_t(row) < rowHeights_.size() ? rowHeight(row) : 0;
}

int RenderedDocument::rowHeight(int r) const {
    int& height = rowHeights_[size_t(r)];
    if (height >= 0) return height;
    const platform::ReportGrid& g = *grid_;
    if (IsRowHidden(g, r) || g.rowHeight(r) == 0) return height = 0;
    // Line heights by the look of the row's first cell (reports use a handful of looks over many rows).
    const platform::GridCellLook* look = &g.look(r, 0);
    auto known = lineHeights_.constFind(look);
    if (known == lineHeights_.constEnd())
        known = lineHeights_.insert(look, QFontMetricsF(CellFont(g, *look), &TwipsDevice()).height());
    const double font = *known;
    double needed = font + kCellPaddingTwips / 2;
    if (r < g.fixedRows() && g.wordWrap()) {
        // A heading row holds every line its captions take at their columns' widths.
        for (int c : cols_) {
            const platform::GridCell& cell = g.cell(r, c);
            if (cell.text.isEmpty()) continue;
            const QFont cf = CellFont(g, cell);
            const QString lines = HeadingLines(g.displayText(r, c), cf, g.colWidth(c) - 2 * kCellPaddingTwips);
            const double lineHeight = QFontMetricsF(cf, &TwipsDevice()).height();
            needed = std::max(needed, (lines.count(QLatin1Char('\n')) + 1) * lineHeight + kCellPaddingTwips / 2);
        }
    }
    return height = int(std::max(double(g.rowHeight(r)), needed) + 0.5);
}

bool RenderedDocument::hasBodyRow(size_t index) const {
    // A printed row has a height: hidden rows and rows of no height are passed over.
    while (bodyRows_.size() <= index && grid_ && nextRow_ < grid_->rows()) {
        const int r = nextRow_++;
        if (rowHeight(r) > 0) bodyRows_.push_back(r);
    }
    return index < bodyRows_.size();
}

void RenderedDocument::EndDoc() {
    open_ = false;
    pages_.clear();
    bands_.clear();
    nextBody_ = 0;
    rowPages_ = 0;
    laidOut_ = true;
    fixedBoxHeight_[0] = fixedBoxHeight_[1] = -1;
    if (!grid_ || cols_.empty()) return;
    const double width = PageWidth() - MarginLeft - MarginRight;
    const double height = PageHeight() - MarginTop - MarginBottom;
    if (width <= 0 || height <= 0) return;
    // The pages are laid out with the paper, heading and footer of now, however late they are asked for.
    layoutWidth_ = width;
    layoutHeight_ = height;
    layoutHeader_ = Header;
    layoutFooter_ = Footer;
    // The columns of each page: all of them, or as many as fit the width from where the page before stopped (one at
    // the least, so that a column wider than the page is printed as far as it goes). A page of later columns starts
    // with the columns that name the rows again, when they leave room for one more.
    const platform::ReportGrid& g = *grid_;
    if (ColumnsAcrossPages) {
        size_t first = 0;
        while (first < cols_.size()) {
            double used = left_ + g.colWidth(cols_[first]);
            double repeated = 0;
            for (int c : repeatedColumns(first)) repeated += g.colWidth(c);
            if (first > 0 && used + repeated <= width) used += repeated;
            size_t end = first + 1;
            while (end < cols_.size() && used + g.colWidth(cols_[end]) <= width) used += g.colWidth(cols_[end++]);
            bands_.emplace_back(int(first), int(end));
            first = end;
        }
    } else {
        bands_.emplace_back(0, int(cols_.size()));
    }
    laidOut_ = false;
}

const QString& RenderedDocument::boxHtml(int which, const QString& rtf) const {
    // (Both start empty, as an empty text's HTML is.)
    if (boxRtf_[which] != rtf) {
        boxRtf_[which] = rtf;
        boxHtml_[which] = BoxHtmlOf(rtf);
    }
    return boxHtml_[which];
}

double RenderedDocument::boxHeight(bool footer, int number) const {
    const int which = footer ? 1 : 0;
    if (fixedBoxHeight_[which] >= 0) return fixedBoxHeight_[which];
    const QString& html = boxHtml(which, footer ? layoutFooter_ : layoutHeader_);
    const auto box = BoxDocument(html, number, layoutWidth_);
    const double height = box ? box->size().height() + kBoxGapTwips : 0;
    // Without the page number in it, the box is as high on every page.
    if (!html.contains(QLatin1String("%d"))) fixedBoxHeight_[which] = height;
    return height;
}

void RenderedDocument::layOutRowPage() const {
    if (laidOut_) return;
    // The page's rows: as many as fit under the heading box and the heading rows, above the footer box. The boxes
    // are laid out with the number of this page of rows.
    const int number = rowPages_ + 1;
    double y = boxHeight(false, number);
    const double bottom = layoutHeight_ - boxHeight(true, number);
    for (int r : headingRows_) y += rowHeight(r);
    Page page;
    page.firstBody = int(nextBody_);
    bool placed = false;
    while (hasBodyRow(nextBody_)) {
        const int h = rowHeight(bodyRows_[nextBody_]);
        if (y + h > bottom && placed) break;  // at least one row a page, so a tall row cannot stall
        y += h;
        placed = true;
        ++nextBody_;
    }
    page.endBody = int(nextBody_);
    if (++rowPages_ == 1) firstRowPage_ = page;
    const bool last = !hasBodyRow(nextBody_);
    // A page that holds no line of the report (only the spacer rows after its last line, under the heading and the
    // column captions) is not printed; the pages after it are numbered on. A document whose pages hold no line at
    // all keeps its first.
    const platform::ReportGrid& g = *grid_;
    auto holdsLine = [&](const Page& p) {
        for (int i = p.firstBody; i < p.endBody; ++i)
            for (int c : cols_)
                if (!g.text(bodyRows_[size_t(i)], c).trimmed().isEmpty()) return true;
        return false;
    };
    auto keep = [&](const Page& p) {
        for (const auto& [first, end] : bands_) {
            Page part = p;
            part.firstCol = first;
            part.endCol = end;
            pages_.push_back(part);
        }
    };
    if (holdsLine(page)) keep(page);
    if (last) {
        if (pages_.empty()) keep(firstRowPage_);
        laidOut_ = true;
    }
}

int RenderedDocument::PageCount() const {
    while (!laidOut_) layOutRowPage();
    return static_cast<int>(pages_.size());
}

bool RenderedDocument::HasPage(int page) const {
    while (!laidOut_ && PagesLaidOut() < page) layOutRowPage();
    return page >= 1 && page <= PagesLaidOut();
}

bool RenderedDocument::LayOutMore(int milliseconds) const {
    QElapsedTimer timer;
    timer.start();
    while (!laidOut_) {
        layOutRowPage();
        if (timer.elapsed() >= milliseconds) break;
    }
    return laidOut_;
}

std::vector<int> RenderedDocument::repeatedColumns(size_t first) const {
    size_t count = 1;
    while (count < cols_.size() && cols_[count] <= RepeatedThroughCol) ++count;
    count = std::min(count, first);
    return {cols_.begin(), cols_.begin() + static_cast<std::ptrdiff_t>(count)};
}

QString RenderedDocument::ProgressText(int page) const {
    QString text = PageProgressText;
    return text.replace(QStringLiteral("%d"), QString::number(page));
}

int RenderedDocument::PaintPages(QPainter& painter, QPagedPaintDevice& device, int from, int to) const {
    from = std::max(1, from);
    int painted = 0;
    for (int p = from; p <= to && HasPage(p); ++p) {
        if (painted > 0) device.newPage();
        // The device's page layout places (0, 0) at its top left margin; ours may differ from the device's.
        const QMarginsF deviceMargins = device.pageLayout().margins(QPageLayout::Inch) * kTwipsPerInch;
        paintPage(painter, p - 1, device.logicalDpiX() / kTwipsPerInch, device.logicalDpiY() / kTwipsPerInch,
                  QPointF(MarginLeft - deviceMargins.left(), MarginTop - deviceMargins.top()));
        ++painted;
    }
    return painted;
}

void RenderedDocument::PaintPageAt(QPainter& painter, int page, double dotsPerInch) const {
    if (!HasPage(page)) return;
    paintPage(painter, page - 1, dotsPerInch / kTwipsPerInch, dotsPerInch / kTwipsPerInch,
              QPointF(MarginLeft, MarginTop));
}

void RenderedDocument::paintPage(QPainter& painter, int index, double scaleX, double scaleY, QPointF offset) const {
    const platform::ReportGrid& grid = *grid_;
    const Page& page = pages_[index];
    painter.save();
    painter.scale(scaleX, scaleY);
    painter.translate(offset);
    const double pageWidth = PageWidth() - MarginLeft - MarginRight;
    const double pageHeight = PageHeight() - MarginTop - MarginBottom;
    auto header = BoxDocument(boxHtml(0, Header), index + 1, pageWidth);
    auto footer = BoxDocument(boxHtml(1, Footer), index + 1, pageWidth);
    double y = 0;
    if (header) {
        header->drawContents(&painter);
        y = header->size().height() + kBoxGapTwips;
    }
    const double tableTop = y;
    std::vector<int> cols(cols_.begin() + page.firstCol, cols_.begin() + page.endCol);
    if (page.firstCol > 0) {
        // A page of later columns: the columns that name the rows again when they fit beside them (as the layout
        // left room for).
        const std::vector<int> repeated = repeatedColumns(size_t(page.firstCol));
        double used = left_;
        for (int c : repeated) used += grid.colWidth(c);
        for (int c : cols) used += grid.colWidth(c);
        if (used <= pageWidth) cols.insert(cols.begin(), repeated.begin(), repeated.end());
    }
    double tableWidth = 0;
    for (int c : cols) tableWidth += grid.colWidth(c);
    const double line = 10;  // a pen of a hair above a point's width

    auto paintRow = [&](int r, bool pageTop) {
        const double h = rowHeight(r);
        double x = left_;
        for (int c : cols) {
            const double w = grid.colWidth(c);
            const QRectF box(x, y, w, h);
            const platform::GridCell& cell = grid.cell(r, c);
            // On paper the heading cells take the report's own back colour, as its body does, not the screen's
            // button face; white paper needs no fill.
            const QColor back = GridColour(cell.backColor != -1 ? cell.backColor : grid.font().backColor, Qt::white);
            if (back != QColor(Qt::white)) painter.fillRect(box, back);
            if (cell.floodPercent > 0)
                painter.fillRect(QRectF(x, y, w * cell.floodPercent / 100.0, h),
                                 cell.floodColor != -1 ? GridColour(cell.floodColor) : QColor(0xC0, 0xC0, 0xC0));
            if (gridLines_) {
                painter.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 0));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(box);
            }
            // With merged columns printed, a cell that repeats the one above shows no text of its own; the first
            // line of a page shows it again, so that a page never starts with lines of no name (a family member's
            // entity, an account) whose name stands on the page before.
            const bool mergedAbove = merged_ && !pageTop && grid.mergedWithAbove(r, c);
            if (!cell.text.isEmpty() && !mergedAbove) {
                painter.save();
                painter.setClipRect(box);
                painter.setFont(CellFont(grid, cell));
                painter.setPen(GridColour(cell.foreColor, GridColour(grid.font().foreColor, Qt::black)));
                const int wrap = grid.wordWrap() ? int(Qt::TextWordWrap) : 0;
                QRectF inside = box.adjusted(kCellPaddingTwips, 0, -kCellPaddingTwips, 0);
                const Qt::Alignment align = CellAlignment(grid, r, c);
                // Blanks after a right-aligned text of the body stand between it and the column's edge: Move
                // Amounts puts one after every amount (for a printer that cuts off the rightmost character), and the
                // text is drawn that much further left. (A drawn text's own trailing blanks would not move it: they
                // are not counted in its width.)
                if ((align & Qt::AlignRight) && r >= grid.fixedRows()) {
                    const qsizetype blanks = cell.text.size() - RightTrimmed(cell.text).size();
                    if (blanks > 0)
                        inside.setRight(inside.right() - QFontMetricsF(painter.font(), &TwipsDevice())
                                                             .horizontalAdvance(QString(blanks, QLatin1Char(' '))));
                }
                if (wrap != 0 && r < grid.fixedRows())
                    painter.drawText(inside, int(align),
                                     HeadingLines(grid.displayText(r, c), painter.font(), inside.width()));
                else
                    painter.drawText(inside, int(align) | wrap, RightTrimmed(grid.displayText(r, c)));
                painter.restore();
            }
            if (cell.topBorder != platform::BorderNone) {
                painter.setPen(QPen(Qt::black, line));
                painter.drawLine(QPointF(box.left() + kCellPaddingTwips, box.top()),
                                 QPointF(box.right() - kCellPaddingTwips, box.top()));
            }
            if (cell.border != platform::BorderNone) {
                painter.setPen(QPen(Qt::black, line));
                const double bottom = box.bottom() - 15;
                painter.drawLine(QPointF(box.left() + kCellPaddingTwips, bottom),
                                 QPointF(box.right() - kCellPaddingTwips, bottom));
                if (cell.border == platform::BorderDouble)
                    painter.drawLine(QPointF(box.left() + kCellPaddingTwips, bottom - 30),
                                     QPointF(box.right() - kCellPaddingTwips, bottom - 30));
            }
            // Frame lines run along the whole edge, inside the cell, a screen pixel's 15 twips for each of their
            // pixels, so that the lines of neighbouring cells join into one frame.
            if (cell.edges != 0) {
                const double px = kTwipsPerPixel;
                if (const int e = cell.edge(platform::EdgeLeft)) painter.fillRect(QRectF(x, y, e * px, h), Qt::black);
                if (const int e = cell.edge(platform::EdgeTop)) painter.fillRect(QRectF(x, y, w, e * px), Qt::black);
                if (const int e = cell.edge(platform::EdgeRight))
                    painter.fillRect(QRectF(x + w - e * px, y, e * px, h), Qt::black);
                if (const int e = cell.edge(platform::EdgeBottom))
                    painter.fillRect(QRectF(x, y + h - e * px, w, e * px), Qt::black);
            }
            x += w;
        }
        y += h;
    };
    for (int r : headingRows_) paintRow(r, false);
    for (int i = page.firstBody; i < page.endBody; ++i) paintRow(bodyRows_[i], i == page.firstBody);
    if (Border) {
        painter.setPen(QPen(Qt::black, line));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(left_, tableTop, tableWidth, y - tableTop));
    }
    if (footer) {
        painter.translate(0, pageHeight - footer->size().height());
        footer->drawContents(&painter);
    }
    painter.restore();
}

void RenderedDocument::SetBodyText(const QString& text) {
    // The text as a grid of one column, a row a printed line: long lines break between words at the page width.
    platform::ReportGrid lines;
    lines.clear(0, 1);
    lines.setFixedRows(0);
    lines.setFixedCols(0);
    const double room = std::max(1440, PageWidth() - MarginLeft - MarginRight) - 2 * kCellPaddingTwips - 20;
    lines.setColWidth(0, int(room + 2 * kCellPaddingTwips));
    const QFontMetricsF metrics(CellFont(lines, platform::GridCell()), &TwipsDevice());
    QStringList rows;
    for (const QString& line : QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'))) {
        QString current;
        for (const QString& word : line.split(QLatin1Char(' '))) {
            const QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
            if (!current.isEmpty() && metrics.horizontalAdvance(candidate) > room) {
                rows << current;
                current = word;
            } else {
                current = candidate;
            }
        }
        rows << current;
    }
    lines.setRows(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        lines.setText(r, 0, rows[r]);
        lines.setAlignment(r, 0, platform::AlignLeftTop);
    }
    RenderControl(lines, false, false);
}

RenderedDocument& ReportDocument() {
    static RenderedDocument document;
    return document;
}

}  // namespace output
