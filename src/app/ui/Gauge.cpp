/*
 * Draws the percentage twice at the same pixel position, once in each colour scheme, then copies
 * the finished left part of one picture onto the other, so a digit that straddles the bar's edge
 * changes colour partway through.
 */
#include "app/ui/Gauge.h"

#include <QLabel>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>

#include "platform/NumberFormat.h"

namespace app {

void PaintGauge(float fraction, QLabel* gauge, QLabel* twin) {
    if (gauge == nullptr || twin == nullptr) return;
    const QSize size = gauge->size();
    if (size.isEmpty()) return;
    QPixmap front(size), back(size);
    front.fill(Qt::white);
    back.fill(Qt::blue);
    const QString text = platform::Format(fraction, QStringLiteral("0%"));
    // The text's place is measured in the gauge and used in both boxes.
    const QFontMetrics metrics(gauge->font());
    const int x = (size.width() - metrics.horizontalAdvance(text)) / 2;
    // drawText takes the baseline, so the ascent is added to the centred top: height 20 with a 14
    // pixel font of ascent 11 gives 3 + 11 = 14.
    const int y = (size.height() - metrics.height()) / 2 + metrics.ascent();
    {
        QPainter p(&front);
        p.setFont(gauge->font());
        p.setPen(Qt::black);
        p.drawText(x, y, text);
    }
    {
        QPainter p(&back);
        p.setFont(gauge->font());
        p.setPen(Qt::white);
        p.drawText(x, y, text);
    }
    const double done = std::clamp(double(fraction), 0.0, 1.0);
    // A gauge 150 wide at 0.25 gives 37.5, rounded to 38 columns.
    const int width = int(std::lround(back.width() * done));
    if (width > 0) {
        QPainter p(&front);
        p.setCompositionMode(QPainter::CompositionMode_Source);  // a plain copy
        p.drawPixmap(QPoint(0, 0), back, QRect(0, 0, width, back.height()));
    }
    twin->setPixmap(back);
    gauge->setPixmap(front);
    gauge->repaint();
}

}  // namespace app
