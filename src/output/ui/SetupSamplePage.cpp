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

// The rich text laid out at a width (points) with the body's default font.
void layOut(QTextDocument& doc, const QString& rtf, double widthPoints) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9);
    doc.setDefaultFont(font);
    doc.setDocumentMargin(0);
    doc.setHtml(platform::RtfToHtml(platform::ParseRtf(rtf)));
    doc.setTextWidth(std::max(1.0, widthPoints));
}

void layOutPlain(QTextDocument& doc, const QString& text, double widthPoints) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9);
    doc.setDefaultFont(font);
    doc.setDocumentMargin(0);
    doc.setPlainText(text);
    doc.setTextWidth(std::max(1.0, widthPoints));
}
}  // namespace

SetupSamplePage::SetupSamplePage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("vp"));
    setMinimumSize(220, 280);
    setAutoFillBackground(true);
    QPalette p = palette();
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
    layOut(doc, rtf, (PageWidth() - MarginLeft - MarginRight) / kTwipsPerPoint);
    return int(doc.size().height() * kTwipsPerPoint);
}

int SetupSamplePage::Redraw(const QString& text) {
    blank_ = false;
    text_ = text;
    paragraphs_ = 0;
    const double width = (PageWidth() - MarginLeft - MarginRight) / kTwipsPerPoint;
    QTextDocument one;
    layOutPlain(one, text, width);
    const int paragraph = std::max(1, int(one.size().height() * kTwipsPerPoint));
    // Paragraphs while the next one still ends above the bottom margin of page 1.
    long y = MarginTop + headingHeight(Header);
    const long bottom = PageHeight() - MarginBottom - headingHeight(Footer);
    while (y + paragraph <= bottom && paragraphs_ < 500) {
        y += paragraph;
        ++paragraphs_;
    }
    update();
    return paragraphs_;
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
    const double left = MarginLeft / kTwipsPerPoint, top = MarginTop / kTwipsPerPoint;
    const double right = (pageW - MarginRight) / kTwipsPerPoint, bottom = (pageH - MarginBottom) / kTwipsPerPoint;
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
    if (paragraphs_ > 0) {
        QStringList lines;
        for (int i = 0; i < paragraphs_; ++i) lines << text_;
        QTextDocument body;
        layOutPlain(body, lines.join(QLatin1Char('\n')), printable.width());
        painter.save();
        painter.translate(left, y);
        body.drawContents(&painter, QRectF(0, 0, printable.width(), bottom - footHeight - y));
        painter.restore();
    }
}
