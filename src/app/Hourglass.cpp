#include "app/Hourglass.h"

#include <QTime>
#include <cmath>

#include "platform/UiService.h"

namespace app {

namespace {

double SystemSeconds() { return QTime::currentTime().msecsSinceStartOfDay() / 1000.0; }

std::function<double()>& Clock() {
    static std::function<double()> clock = SystemSeconds;
    return clock;
}

long lastRefreshSecond = 0;  // the whole second of the last refresh, 0 at start

}  // namespace

void PleaseWaitOn() { platform::ui().setWaitCursor(true); }
void PleaseWaitOff() { platform::ui().setWaitCursor(false); }

void PleaseWaitRefresh() {
    const long second = std::lround(std::nearbyint(Clock()()));
    if (second == lastRefreshSecond) return;
    platform::ui().setWaitCursor(false);
    platform::ui().setWaitCursor(true);
    lastRefreshSecond = second;
}

void SetPleaseWaitClock(std::function<double()> secondsSinceMidnight) {
    Clock() = secondsSinceMidnight ? std::move(secondsSinceMidnight) : std::function<double()>(SystemSeconds);
    lastRefreshSecond = 0;
}

}  // namespace app
