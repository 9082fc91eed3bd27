#include "app/ui/ScrollTips.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QScrollBar>
#include <QToolTip>

namespace app {

QString ScrollTipText(const QAbstractItemView* view, const std::function<QString(int modelRow)>& textOfRow) {
    if (view == nullptr || !textOfRow) return {};
    const QModelIndex top = view->indexAt(QPoint(1, 1));
    return top.isValid() ? textOfRow(top.row()) : QString();
}

void InstallScrollTip(QAbstractItemView* view, std::function<QString(int modelRow)> textOfRow) {
    if (view == nullptr) return;
    QScrollBar* bar = view->verticalScrollBar();
    // valueChanged comes after the view has scrolled (the view's own connection is older than ours), so the row at
    // the top is the one the drag reached; sliderMoved would come before the scroll and name the previous row.
    QObject::connect(bar, &QScrollBar::valueChanged, view, [view, bar, textOfRow](int) {
        if (!bar->isSliderDown()) return;
        const QString tip = ScrollTipText(view, textOfRow);
        if (tip.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(QCursor::pos(), tip, view);
    });
    QObject::connect(bar, &QScrollBar::sliderReleased, view, [] { QToolTip::hideText(); });
}

}  // namespace app
