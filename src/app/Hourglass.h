#pragma once
// The hourglass: routines that may take long show the wait pointer while they work.
#include <functional>

namespace app {

void PleaseWaitOn();
void PleaseWaitOff();
// For long loops that let window events run: once per whole second sets the pointer to the default and back to
// the hourglass, so it stays visible; within the same second it does nothing.
void PleaseWaitRefresh();

// The hourglass for the life of a scope: on when made, off when left, a failure included.
class ScopedHourglass {
public:
    ScopedHourglass() { PleaseWaitOn(); }
    ~ScopedHourglass() { PleaseWaitOff(); }
    ScopedHourglass(const ScopedHourglass&) = delete;
    ScopedHourglass& operator=(const ScopedHourglass&) = delete;
};

// The clock PleaseWaitRefresh reads, in seconds (the system's steady clock; only whole seconds passing count). Tests
// pass their own; an empty function restores the system clock. Also resets the stored second to 0, as at start.
void SetPleaseWaitClock(std::function<double()> seconds);

}  // namespace app
