/*
 * Lays items out from left to right and starts a new row when the next one would not fit.
 * arrange() does the work for both measuring and placing: heightForWidth() and rowCount() run it
 * without moving anything, setGeometry() runs it to place the items, so the measured height and
 * the result agree. Empty items, such as hidden widgets, take neither room nor a gap.
 */
#include "app/ui/FlowLayout.h"

#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace app {

// A negative spacing means the style's spacing, see gap().
FlowLayout::FlowLayout(QWidget* parent, int spacing) : QLayout(parent), spacing_(spacing) {}

// The layout owns its items; takeAt() returns null once the list is empty, which ends the loop.
FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { items_.append(item); }

int FlowLayout::count() const { return int(items_.size()); }

QLayoutItem* FlowLayout::itemAt(int index) const { return index >= 0 && index < items_.size() ? items_.at(index) : nullptr; }

QLayoutItem* FlowLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const { return {}; }

bool FlowLayout::hasHeightForWidth() const { return true; }

int FlowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize FlowLayout::minimumSize() const {
    // As narrow as the widest item: every other item can go to a row of its own.
    QSize size;
    for (const QLayoutItem* item : items_)
        if (!item->isEmpty()) size = size.expandedTo(item->minimumSize().expandedTo(item->sizeHint()));
    // The height covers just one row; what wrapping adds comes from heightForWidth().
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const {
    // All in one row.
    int width = 0, height = 0, shown = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        width += item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
        ++shown;
    }
    const QMargins m = contentsMargins();
    // Gaps stand only between shown items: three items 60 wide with a gap of 6 need 192 plus the
    // margins.
    return QSize(width + std::max(0, shown - 1) * gap() + m.left() + m.right(), height + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::rowCount(int width) const {
    int rows = 0;
    arrange(QRect(0, 0, width, 0), false, &rows);
    return rows;
}

// Used between rows as well as between items.
int FlowLayout::gap() const {
    if (spacing_ >= 0) return spacing_;
    const QWidget* owner = parentWidget();
    return owner ? owner->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, owner) : 6;
}

// Returns the height used, margins included. For three items of 60 x 20, a gap of 6, a width of
// 140 and no margins, the second ends at 126 and the third would end at 192, so it moves to y =
// 26: two rows, height 46.
int FlowLayout::arrange(const QRect& rect, bool apply, int* rows) const {
    const QMargins m = contentsMargins();
    const QRect area = rect.marginsRemoved(m);
    int x = area.x(), y = area.y(), rowHeight = 0, count = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        // An item wider than the area is narrowed to it, but not below its own minimum width.
        const QSize size = item->sizeHint().boundedTo(QSize(std::max(area.width(), item->minimumSize().width()),
                                                            QWIDGETSIZE_MAX));
        // A new row when this item would run past the right edge (never for the first item of a row).
        if (x > area.x() && x + size.width() > area.right() + 1) {
            x = area.x();
            y += rowHeight + gap();
            rowHeight = 0;
        }
        if (x == area.x()) ++count;
        if (apply) item->setGeometry(QRect(QPoint(x, y), size));
        x += size.width() + gap();
        rowHeight = std::max(rowHeight, size.height());
    }
    if (rows != nullptr) *rows = count;
    return y + rowHeight - rect.y() + m.bottom();
}

}  // namespace app
