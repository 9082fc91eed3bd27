#include "app/Hourglass.h"

#include <cmath>
#include <ctime>

#include "platform/UiService.h"

namespace app {

namespace {

// A steady clock, read without the conversion to the local time of day (which costs more than the refresh it
// decides on, asked once a row by long reports): the refresh only asks whether a second has passed.
double SystemSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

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

void SetPleaseWaitClock(std::function<double()> seconds) {
    Clock() = seconds ? std::move(seconds) : std::function<double()>(SystemSeconds);
    lastRefreshSecond = 0;
}

}  // namespace app
