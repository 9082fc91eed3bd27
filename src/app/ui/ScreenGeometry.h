#pragma once
// Monitor geometry in pixels. Monitors are numbered from 1 in the order the desktop lists its screens; the count
// is one more than the screens, so the last number is a monitor without size (disabled).
#include <QList>
#include <QRect>

class ScreenGeometry {
public:
    int count(bool enabledOnly) const;
    bool AllSameColourDepth() const;
    bool Enabled(int n) const;
    int PrimaryMon() const;  // first monitor with its left and top edges at 0; 0 when none
    int MonitorHeight(int n) const;
    int MonitorWidth(int n) const;
    int MonitorTop(int n) const;
    int MonitorLeft(int n) const;
    int WorkHeight(int n) const;  // the work area's bottom edge
    int WorkWidth(int n) const;
    int WorkTop(int n) const;
    int WorkLeft(int n) const;

    // The monitors in pixels, in place of the desktop's screens (tests, or a desktop that reports its screens
    // wrongly); work areas default to the whole monitors. An empty list goes back to the desktop's screens.
    static void SetMonitorLayout(const QList<QRect>& monitors, const QList<QRect>& workAreas = {});
    static bool HasMonitorLayout();

private:
    QRect monitor(int n) const;
    QRect work(int n) const;
};
