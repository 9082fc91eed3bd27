#include "output/ui/SetupSamplePage.h"

#include <QAbstractTextDocumentLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <algorithm>

#include "output/gui/RenderedDocument.h"
#include "platform/RichText.h"

namespace {
constexpr double kTwipsPerPoint = 20.0;
constexpr double kBodyPoints = 9.0;  // the sample rows' font size
constexpr double kRowPoints = kBodyPoints * 1.6;

// The body of the sample page: plain filler text, line after line, where a report's lines would print. It stands
// for any report (a register as well as a statement), so it shows no figures and no captions of its own.
const QString kFillerText = QStringLiteral("Sample text. Each line of the page body prints here, between the margins.");

QFont bodyFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(kBodyPoints);
    return font;
}

// The rich text laid out at a width (points) with the body's default font.
void layOut(QTextDocument& doc, const QString& rtf, double widthPoints) {
    doc.setDefaultFont(bodyFont());
    doc.setDocumentMargin(0);
    // The sample is the first page: its page line reads "Page 1", as the printed first page does.
    doc.setHtml(platform::RtfToHtml(platform::ParseRtf(rtf)).replace(QStringLiteral("%d"), QStringLiteral("1")));
    doc.setTextWidth(std::max(1.0, widthPoints));
}
}  // namespace

SetupSamplePage::SetupSamplePage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("vp"));
    setMinimumSize(220, 280);
    setAutoFillBackground(true);
    QPalette p = palette();
    // The system's window background, one shade darker: on the plain colour the white sample page would not stand
    // out from the area around it.
    p.setColor(QPalette::Window, p.color(QPalette::Base).darker(110));
    setPalette(p);
}

QString SetupSamplePage::DeviceName() const {
    const QString file = qEnvironmentVariable("ORBISK_PRINT_FILE");
    if (!file.isEmpty()) return file;
    return QPrinterInfo::defaultPrinterName();
}

int SetupSamplePage::PageWidth() const {
    const QSizeF size = output::PaperOfCode(PaperSize).size(QPageSize::Point);
    return int((Orientation == 1 ? size.height() : size.width()) * kTwipsPerPoint);
}

int SetupSamplePage::PageHeight() const {
    const QSizeF size = output::PaperOfCode(PaperSize).size(QPageSize::Point);
    return int((Orientation == 1 ? size.width() : size.height()) * kTwipsPerPoint);
}

void SetupSamplePage::Clear() {
    ShowMargins = false;
    blank_ = true;
    paragraphs_ = 0;
    update();
}

int SetupSamplePage::headingHeight(const QString& rtf) const {
    if (platform::ParseRtf(rtf).plainText().isEmpty()) return 0;
    QTextDocument doc;
    layOut(doc, rtf, (PageWidth() - PrintedMargin(MarginLeft) - PrintedMargin(MarginRight)) / kTwipsPerPoint);
    return int(doc.size().height() * kTwipsPerPoint);
}

long SetupSamplePage::PrintedMargin(long twips) { return std::max(twips, long(output::kLeastMarginTwips)); }

int SetupSamplePage::Redraw() {
    blank_ = false;
    paragraphs_ = 0;
    // Lines while the next one still ends above the bottom margin of page 1.
    const long row = long(kRowPoints * kTwipsPerPoint);
    long y = PrintedMargin(MarginTop) + headingHeight(Header);
    const long bottom = PageHeight() - PrintedMargin(MarginBottom) - headingHeight(Footer);
    while (y + row <= bottom && paragraphs_ < 500) {
        y += row;
        ++paragraphs_;
    }
    update();
    return paragraphs_;
}

QStringList SetupSamplePage::ShownTexts() const {
    QStringList texts;
    if (blank_) return texts;
    const QString heading = platform::ParseRtf(Header).plainText().replace(QStringLiteral("%d"), QStringLiteral("1"));
    if (!heading.isEmpty()) texts << heading.split(QLatin1Char('\n'));
    for (int i = 0; i < paragraphs_; ++i) texts << kFillerText;
    const QString footing = platform::ParseRtf(Footer).plainText().replace(QStringLiteral("%d"), QStringLiteral("1"));
    if (!footing.isEmpty()) texts << footing.split(QLatin1Char('\n'));
    return texts;
}

void SetupSamplePage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double pageW = PageWidth(), pageH = PageHeight();
    if (pageW <= 0 || pageH <= 0) return;
    // The page scaled into the widget with a small edge, centred.
    const double scale = std::min((width() - 12) / pageW, (height() - 12) / pageH);
    const QRectF page((width() - pageW * scale) / 2, (height() - pageH * scale) / 2, pageW * scale, pageH * scale);
    painter.fillRect(page.translated(3, 3), QColor(0x80, 0x80, 0x80));
    painter.fillRect(page, Qt::white);
    painter.setPen(QPen(Qt::black, 0));
    painter.drawRect(page);
    if (blank_) return;

    painter.translate(page.topLeft());
    painter.scale(scale * kTwipsPerPoint, scale * kTwipsPerPoint);  // one unit a point from here on
    const double left = PrintedMargin(MarginLeft) / kTwipsPerPoint, top = PrintedMargin(MarginTop) / kTwipsPerPoint;
    const double right = (pageW - PrintedMargin(MarginRight)) / kTwipsPerPoint;
    const double bottom = (pageH - PrintedMargin(MarginBottom)) / kTwipsPerPoint;
    const QRectF printable(QPointF(left, top), QPointF(right, bottom));
    if (ShowMargins) {
        QPen guide(QColor(0x40, 0x40, 0xC0), 0, Qt::DashLine);
        painter.setPen(guide);
        painter.drawLine(QPointF(left, 0), QPointF(left, pageH / kTwipsPerPoint));
        painter.drawLine(QPointF(right, 0), QPointF(right, pageH / kTwipsPerPoint));
        painter.drawLine(QPointF(0, top), QPointF(pageW / kTwipsPerPoint, top));
        painter.drawLine(QPointF(0, bottom), QPointF(pageW / kTwipsPerPoint, bottom));
    }
    if (TableBorder == 7) {
        painter.setPen(QPen(Qt::black, 0));
        painter.drawRect(printable);
    }
    painter.setClipRect(printable);
    double y = top;
    if (!platform::ParseRtf(Header).plainText().isEmpty()) {
        QTextDocument heading;
        layOut(heading, Header, printable.width());
        painter.save();
        painter.translate(left, y);
        heading.drawContents(&painter);
        painter.restore();
        y += heading.size().height();
    }
    double footHeight = 0;
    if (!platform::ParseRtf(Footer).plainText().isEmpty()) {
        QTextDocument footing;
        layOut(footing, Footer, printable.width());
        footHeight = footing.size().height();
        painter.save();
        painter.translate(left, bottom - footHeight);
        footing.drawContents(&painter);
        painter.restore();
    }
    if (paragraphs_ <= 0) return;
    // The filler lines (the clip cuts one the page is too narrow for at the right margin).
    const QFont font = bodyFont();
    painter.setFont(font);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    for (int i = 0; i < paragraphs_ && y + kRowPoints <= bottom - footHeight + 0.01; ++i, y += kRowPoints)
        painter.drawText(QRectF(left, y, printable.width(), kRowPoints), Qt::AlignLeft | Qt::AlignVCenter, kFillerText);
}
