#pragma once
// Scroll tips: while the user drags a list's vertical scroll box, a tip beside the pointer names the row that the
// drag has brought to the top of the list (for a sorted list, the row's text in the sort column), so that a long list
// can be paged to a name without reading it.
#include <functional>

#include <QString>

class QAbstractItemView;

namespace app {

// After each move of the scroll box while it is held, shows textOfRow(model row at the top of the view) beside the
// pointer (an empty text shows no tip). Releasing the box hides the tip.
void InstallScrollTip(QAbstractItemView* view, std::function<QString(int modelRow)> textOfRow);

// The tip the view would show now: the text of the model row at the top of its viewport (empty without rows).
QString ScrollTipText(const QAbstractItemView* view, const std::function<QString(int modelRow)>& textOfRow);

}  // namespace app
