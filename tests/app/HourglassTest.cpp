/*
 * Counts the pointer changes that the wait functions send to a scripted user interface, with a
 * clock the test sets by hand, and checks the key helpers by plain calls with fixed codes.
 */
#include <gtest/gtest.h>

#include "app/Hourglass.h"
#include "app/KeyHelpers.h"
#include "support/ScriptedUi.h"

using namespace app;

TEST(Hourglass, OnAndOff) {
    ScopedScriptedUi scripted;
    PleaseWaitOn();
    EXPECT_TRUE(scripted->waitCursorOn());
    PleaseWaitOff();
    EXPECT_FALSE(scripted->waitCursorOn());
}

TEST(Hourglass, RefreshAtMostOncePerSecond) {
    ScopedScriptedUi scripted;
    double now = 36000.2;
    // The clock reads now by reference, so changing the variable moves time on. It has to be
    // removed before the test returns, or a later refresh would read a dead variable.
    SetPleaseWaitClock([&] { return now; });
    PleaseWaitOn();
    const int start = scripted->waitCursorCalls();
    for (int i = 0; i < 100; ++i) PleaseWaitRefresh();  // all within one second
    EXPECT_EQ(scripted->waitCursorCalls() - start, 2);  // default pointer, then the hourglass again
    EXPECT_TRUE(scripted->waitCursorOn());
    now = 36000.45;  // still rounds to 36000
    PleaseWaitRefresh();
    EXPECT_EQ(scripted->waitCursorCalls() - start, 2);
    now = 36000.6;  // rounds to 36001
    PleaseWaitRefresh();
    PleaseWaitRefresh();
    EXPECT_EQ(scripted->waitCursorCalls() - start, 4);
    EXPECT_TRUE(scripted->waitCursorOn());
    SetPleaseWaitClock(nullptr);
}

TEST(KeyHelpers, CaseOfKeyCodes) {
    using namespace app;
    struct Case {
        int code, upper, lower;
    };
    // 0xE9 and 0xC9 are a Latin-1 letter pair, so case goes beyond ASCII.
    const Case cases[] = {{'a', 'A', 'a'}, {'Z', 'Z', 'z'}, {'1', '1', '1'}, {0xE9, 0xC9, 0xE9},
                          {8, 8, 8},       {0, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(KeyAsciiUpper(c.code), c.upper) << c.code;
        EXPECT_EQ(KeyAsciiLower(c.code), c.lower) << c.code;
    }
}

TEST(KeyHelpers, NavKeyAllowed) {
    using namespace app;
    // With true, Alt alone passes; with false, no modifier is needed and Ctrl is accepted.
    EXPECT_TRUE(NavKeyAllowed(kAltMask, true));
    EXPECT_FALSE(NavKeyAllowed(kAltMask | kShiftMask, true));
    EXPECT_FALSE(NavKeyAllowed(0, true));
    EXPECT_TRUE(NavKeyAllowed(0, false));
    EXPECT_TRUE(NavKeyAllowed(kCtrlMask, false));
}
