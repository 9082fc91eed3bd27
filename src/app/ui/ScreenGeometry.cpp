/*
 * Answers questions about monitor and work-area rectangles from one of two sources: a layout set
 * through SetMonitorLayout, or the QGuiApplication screens while that layout is empty. The size
 * and edge getters go through monitor() or work(), which turn a 1-based number into a list index
 * and give an all-zero rectangle for a number out of range. The layout is shared by every
 * ScreenGeometry object, so setting it changes the answers of existing ones too.
 */
#include "app/ui/ScreenGeometry.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
struct Layout {
    QList<QRect> monitors;
    QList<QRect> work;
};
Layout& layout() {
    static Layout l;
    return l;
}

int screenCount() {
    return layout().monitors.isEmpty() ? int(QGuiApplication::screens().size()) : int(layout().monitors.size());
}

QScreen* screenOf(int n) {
    const auto screens = QGuiApplication::screens();
    return n >= 1 && n <= screens.size() ? screens.at(n - 1) : nullptr;
}
}  // namespace

void ScreenGeometry::SetMonitorLayout(const QList<QRect>& monitors, const QList<QRect>& workAreas) {
    layout().monitors = monitors;
    layout().work = workAreas;
}

bool ScreenGeometry::HasMonitorLayout() { return !layout().monitors.isEmpty(); }

QRect ScreenGeometry::monitor(int n) const {
    if (HasMonitorLayout())
        return n >= 1 && n <= layout().monitors.size() ? layout().monitors.at(n - 1) : QRect(0, 0, 0, 0);
    QScreen* s = screenOf(n);
    return s ? s->geometry() : QRect(0, 0, 0, 0);
}

QRect ScreenGeometry::work(int n) const {
    if (HasMonitorLayout()) {
        // With two monitors and one work area, number 2 falls through to its whole monitor
        // rectangle.
        if (n >= 1 && n <= layout().work.size()) return layout().work.at(n - 1);
        return monitor(n);
    }
    QScreen* s = screenOf(n);
    return s ? s->availableGeometry() : QRect(0, 0, 0, 0);
}

int ScreenGeometry::count(bool enabledOnly) const {
    // Two sized screens give n = 3; number 3 has an empty rectangle, so count(true) returns 2 and
    // count(false) 3.
    const int n = screenCount() + 1;
    if (!enabledOnly) return n;
    int c = n;
    for (int i = 1; i <= n; ++i)
        if (MonitorWidth(i) == 0 && MonitorHeight(i) == 0) --c;
    return c;
}

// Asks the real screens even while a layout is set; with no screens the loop is skipped and the
// result is true.
bool ScreenGeometry::AllSameColourDepth() const {
    const auto screens = QGuiApplication::screens();
    for (QScreen* s : screens)
        if (s->depth() != screens.first()->depth()) return false;
    return true;
}

bool ScreenGeometry::Enabled(int n) const { return MonitorWidth(n) != 0 || MonitorHeight(n) != 0; }

// Only a monitor with a size counts: the last number, which has none, would otherwise stand at the origin and be
// taken for the primary monitor whenever no real monitor lies there.
int ScreenGeometry::PrimaryMon() const {
    for (int i = 1; i <= count(false); ++i)
        if (Enabled(i) && MonitorLeft(i) == 0 && MonitorTop(i) == 0) return i;
    return 0;
}

int ScreenGeometry::MonitorHeight(int n) const { return monitor(n).height(); }
int ScreenGeometry::MonitorWidth(int n) const { return monitor(n).width(); }
int ScreenGeometry::MonitorTop(int n) const { return monitor(n).top(); }
int ScreenGeometry::MonitorLeft(int n) const { return monitor(n).left(); }
int ScreenGeometry::WorkHeight(int n) const {
    const QRect r = work(n);
    // One past the last row: top 40 and height 1000 give 1040, where QRect::bottom() would give
    // 1039.
    return r.isEmpty() ? 0 : r.top() + r.height();
}
int ScreenGeometry::WorkWidth(int n) const { return work(n).width(); }
int ScreenGeometry::WorkTop(int n) const { return work(n).top(); }
int ScreenGeometry::WorkLeft(int n) const { return work(n).left(); }
