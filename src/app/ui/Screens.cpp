/*
 * Reports monitor positions, sizes and work areas by 1-based number. monitor() and work() pick the
 * source on each call: the layout kept in a function-local static if it lists monitors, otherwise
 * the screens Qt reports. Enabled, PrimaryMon and count build on those figures and treat a monitor
 * of zero width and height as disabled. This layout is separate from the one in
 * ScreenGeometry.cpp, so setting one leaves the other unchanged.
 */
#include "app/ui/Screens.h"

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

void clsScreens::SetMonitorLayout(const QList<QRect>& monitors, const QList<QRect>& workAreas) {
    layout().monitors = monitors;
    layout().work = workAreas;
}

bool clsScreens::HasMonitorLayout() { return !layout().monitors.isEmpty(); }

QRect clsScreens::monitor(int n) const {
    if (HasMonitorLayout())
        return n >= 1 && n <= layout().monitors.size() ? layout().monitors.at(n - 1) : QRect(0, 0, 0, 0);
    QScreen* s = screenOf(n);
    return s ? s->geometry() : QRect(0, 0, 0, 0);
}

QRect clsScreens::work(int n) const {
    if (HasMonitorLayout()) {
        if (n >= 1 && n <= layout().work.size()) return layout().work.at(n - 1);
        return monitor(n);
    }
    QScreen* s = screenOf(n);
    return s ? s->availableGeometry() : QRect(0, 0, 0, 0);
}

int clsScreens::count(bool enabledOnly) const {
    // The extra number lies past the last screen and has no size, so count(true) subtracts it
    // along with disabled screens.
    const int n = screenCount() + 1;
    if (!enabledOnly) return n;
    int c = n;
    for (int i = 1; i <= n; ++i)
        if (MonitorWidth(i) == 0 && MonitorHeight(i) == 0) --c;
    return c;
}

bool clsScreens::AllSameColourDepth() const {
    const auto screens = QGuiApplication::screens();
    for (QScreen* s : screens)
        if (s->depth() != screens.first()->depth()) return false;
    return true;
}

bool clsScreens::Enabled(int n) const { return MonitorWidth(n) != 0 || MonitorHeight(n) != 0; }

int clsScreens::PrimaryMon() const {
    // The extra number's rectangle also starts at 0, 0, so without the Enabled test it could pass
    // for the primary monitor.
    for (int i = 1; i <= count(false); ++i)
        if (Enabled(i) && MonitorLeft(i) == 0 && MonitorTop(i) == 0) return i;
    return 0;
}

int clsScreens::MonitorHeight(int n) const { return monitor(n).height(); }
int clsScreens::MonitorWidth(int n) const { return monitor(n).width(); }
int clsScreens::MonitorTop(int n) const { return monitor(n).top(); }
int clsScreens::MonitorLeft(int n) const { return monitor(n).left(); }
int clsScreens::WorkHeight(int n) const {
    const QRect r = work(n);
    // An empty area gives 0 even if its top is not 0; otherwise top 30 plus height 870 gives 900.
    return r.isEmpty() ? 0 : r.top() + r.height();
}
int clsScreens::WorkWidth(int n) const { return work(n).width(); }
int clsScreens::WorkTop(int n) const { return work(n).top(); }
int clsScreens::WorkLeft(int n) const { return work(n).left(); }
