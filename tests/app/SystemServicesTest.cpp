/*
 * Checks small system helpers against fixed inputs: a wait, Windows and processor names, list and
 * number texts, an integer swap and beeps. The midnight test drives the wait through a fake clock
 * and a step callback, so it takes no real time. ScopedRecordingUi counts event rounds and beeps,
 * and GLOBAL is reset around the beep checks because its values outlive a test.
 */
#include <gtest/gtest.h>

#include "RecordingUi.h"
#include "app/CommonArea.h"
#include "app/SystemServices.h"

using namespace app;

TEST(WaitSeconds, EndsWhenTheClockPassesMidnight) {
    // A clock of seconds since midnight starting half a second before midnight, a quarter second per round.
    double now = 86399.5;
    // After rounds one to four the clock reads 86399.75, 0, 0.25 and 0.5; a wait for a fixed end
    // time of 86400.5 would never finish.
    int rounds = 0;
    WaitSecondsOn(
        1.0, [&] { return now; },
        [&] {
            ++rounds;
            now += 0.25;
            if (now >= 86400.0) now -= 86400.0;
        });
    EXPECT_EQ(rounds, 4);
    EXPECT_DOUBLE_EQ(now, 0.5);
}

TEST(WaitSeconds, LetsWindowEventsRun) {
    ScopedRecordingUi ui;
    WaitSeconds(0.05f);
    EXPECT_GT(ui->eventRounds, 0);
}

TEST(SystemInfo, VersionNameTable) {
    EXPECT_EQ(WindowsVersionNameOf(2, 5, 0), QStringLiteral("Windows 2000"));
    EXPECT_EQ(WindowsVersionNameOf(2, 5, 1), QStringLiteral("Windows XP"));
    // A minor number without a name of its own falls back to the plain version numbers.
    EXPECT_EQ(WindowsVersionNameOf(2, 5, 2), QStringLiteral("Windows 5.2"));
    EXPECT_EQ(WindowsVersionNameOf(2, 6, 0), QStringLiteral("Windows Vista"));
    EXPECT_EQ(WindowsVersionNameOf(2, 6, 1), QStringLiteral("Windows 6.1"));
    EXPECT_EQ(WindowsVersionNameOf(2, 4, 0), QStringLiteral("Windows NT"));
    EXPECT_EQ(WindowsVersionNameOf(2, 10, 0), QStringLiteral("Windows 10.0"));
    EXPECT_EQ(WindowsVersionNameOf(1, 4, 90), QStringLiteral("Windows ME"));
    EXPECT_EQ(WindowsVersionNameOf(1, 4, 10), QStringLiteral("Windows 98"));
    EXPECT_EQ(WindowsVersionNameOf(1, 4, 0), QStringLiteral("Windows 95"));
    EXPECT_EQ(WindowsVersionNameOf(1, 5, 0), QStringLiteral("Windows ME+"));
    EXPECT_EQ(WindowsVersionNameOf(0, 3, 1), QStringLiteral("Win32s"));
    EXPECT_EQ(WindowsVersionNameOf(3, 1, 0), QStringLiteral("NONE"));
}

TEST(SystemInfo, ProcessorAndVersionTexts) {
    EXPECT_EQ(ProcessorTextOf(586), QStringLiteral("Pentium"));
    EXPECT_EQ(ProcessorTextOf(486), QStringLiteral("486"));
    EXPECT_EQ(ProcessorTextOf(8664), QStringLiteral(" 8664"));
    EXPECT_EQ(AppVersionText(), QStringLiteral(ORBISK_VERSION));
}

TEST(SmallHelpers, ListItemDottedPairAndBeeps) {
    EXPECT_EQ(ListItemWithValue(QStringLiteral("Cash")), QStringLiteral(" (Cash)|Cash"));
    EXPECT_EQ(DottedPair(3, 14), QStringLiteral("3.14"));
    int16_t a = 1, b = 2;
    SwapInts(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);

    ScopedRecordingUi ui;
    ResetCommonArea();
    BeepTwice();
    EXPECT_EQ(ui->beeps, 0);
    // BeepTwice stays silent while ICommon[19] is 0; once it is 1, one beep and two more make
    // three.
    GLOBAL.ICommon[19] = 1;
    BeepOnce();
    BeepTwice();
    EXPECT_EQ(ui->beeps, 3);
    ResetCommonArea();
}
