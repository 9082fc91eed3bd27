/*
 * Checks the calendar's date arithmetic by itself and then the whole window through the two
 * functions that open it. Those take a date, run the window modally and write the chosen date back
 * only when it was accepted. The handler given to WhenModal beforehand presses keys on the picture
 * that shows the days. The current day is read through a free function, not from the window
 * object, so the handlers note it while the window is open. The expected dates come from stepping
 * across month ends.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <vector>
#include <QMouseEvent>
#include <QPushButton>

#include "app/ui/CalendarDialog.h"
#include "platform/ui/QtUiService.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

// Columns count from 0 for Sunday: January 1, 2023 was a Sunday and March 1, 2024 a Friday, column
// 5. The year 2000 is a leap year because 400 divides it; 1900 is divisible by 100 only and is
// not.
TEST(CalendarWindow, FirstColumnsAndMonthLengths) {
    EXPECT_EQ(app::calendar_dialog::FirstColumnOf(1, 2023), 0);
    EXPECT_EQ(app::calendar_dialog::FirstColumnOf(3, 2024), 5);
    EXPECT_EQ(app::calendar_dialog::DaysInMonth(2, 2000), 29);
    EXPECT_EQ(app::calendar_dialog::DaysInMonth(2, 1900), 28);
    EXPECT_EQ(app::calendar_dialog::DaysInMonth(2, 2024), 29);
}

TEST(CalendarWindow, DownFromTheLastWeekOfJanuaryThenDoubleClickReturnsTheDate) {
    TempFolders folders;
    ScopedUi qt(std::make_unique<platform::QtUiService>());
    QString captionAfterDown;
    int dayAfterDown = 0;
    WhenModal([&](QWidget* modal) {
        auto* window = qobject_cast<CalendarDialog*>(modal);
        ASSERT_NE(window, nullptr);
        // One week down from January 28 is day 35, which is February 4 after the 31 days of
        // January, so the window has to change its month and caption too.
        PressKey(window->Picture2, Qt::Key_Down);
        captionAfterDown = window->windowTitle();
        dayAfterDown = app::calendar_dialog::CalendarDay();
        // DayRect is in the coordinates of the picture, so its centre serves as the local position
        // and only the global one is converted. The double click both selects day 10 and closes
        // the window with it.
        const QPoint at = window->DayRect(10).center();
        QMouseEvent dbl(QEvent::MouseButtonDblClick, at, window->Picture2->mapToGlobal(at), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window->Picture2, &dbl);
    });
    int16_t month = 1, day = 28, year = 2023;
    EXPECT_TRUE(app::calendar_dialog::PickDateFromCalendar(month, day, year));
    EXPECT_EQ(captionAfterDown, "February, 2023");
    EXPECT_EQ(dayAfterDown, 4);
    EXPECT_EQ(month, 2);
    EXPECT_EQ(day, 10);
    EXPECT_EQ(year, 2023);
}

// The minus and equals/plus keys step a day back and on whether Shift is held or not; K is O&K.
TEST(CalendarWindow, MinusAndPlusKeysStepADayWithOrWithoutShift) {
    TempFolders folders;
    ScopedUi qt(std::make_unique<platform::QtUiService>());
    std::vector<int> days;
    WhenModal([&](QWidget* modal) {
        auto* window = qobject_cast<CalendarDialog*>(modal);
        ASSERT_NE(window, nullptr);
        for (const auto& [key, text] : std::vector<std::pair<Qt::Key, QString>>{
                 {Qt::Key_Underscore, "_"}, {Qt::Key_Minus, "-"}, {Qt::Key_Plus, "+"}, {Qt::Key_Equal, "="},
                 {Qt::Key_Equal, "="}}) {
            // The day is noted after every key: from 15 the two minus keys give 14 and 13, the
            // three plus keys 14, 15 and 16.
            PressKey(window->Picture2, key, text);
            days.push_back(app::calendar_dialog::CalendarDay());
        }
        PressKey(window->Picture2, Qt::Key_K, QStringLiteral("k"));
    });
    int16_t month = 3, day = 15, year = 2023;
    EXPECT_TRUE(app::calendar_dialog::PickDateFromCalendar(month, day, year));
    EXPECT_EQ(days, (std::vector<int>{14, 13, 14, 15, 16}));
    EXPECT_EQ(day, 16);
}

TEST(CalendarWindow, EscapeCancelsAndLeavesTheDate) {
    TempFolders folders;
    ScopedUi qt(std::make_unique<platform::QtUiService>());
    WhenModal([&](QWidget* modal) {
        auto* window = qobject_cast<CalendarDialog*>(modal);
        ASSERT_NE(window, nullptr);
        // The page key moves the window off the date first, so that Escape has a change to throw
        // away.
        PressKey(window->Picture2, Qt::Key_PageDown);
        PressKey(window, Qt::Key_Escape);
    });
    // The year has two digits on purpose: after a cancel it must still be 24, not a year with its
    // century filled in.
    int16_t month = 3, day = 31, year = 24;
    EXPECT_FALSE(app::calendar_dialog::PickDateFromCalendar(month, day, year));
    EXPECT_EQ(month, 3);
    EXPECT_EQ(day, 31);
    EXPECT_EQ(year, 24);
}

TEST(CalendarWindow, DateBoxOpensOnItsDateAndTakesTheChosenOne) {
    TempFolders folders;
    ScopedUi qt(std::make_unique<platform::QtUiService>());
    QString caption;
    int shownDay = 0;
    WhenModal([&](QWidget* modal) {
        auto* window = qobject_cast<CalendarDialog*>(modal);
        ASSERT_NE(window, nullptr);
        caption = window->windowTitle();
        shownDay = app::calendar_dialog::CalendarDay();
        PressKey(window->Picture2, Qt::Key_N, "n");  // next month
        PressKey(window->Picture2, Qt::Key_Right);
        // N keeps the day and goes to February 5; the two steps right make it the 7th.
        PressKey(window->Picture2, Qt::Key_Right);
        PressKey(window->Picture2, Qt::Key_K, "k");
    });
    QLineEdit box;
    // A day below 10 is padded with a second space, and the year 99 is taken as 1999. The chosen
    // date goes back into the box in the same form.
    box.setText("Jan  5 99");
    app::calendar_dialog::PickDateForTextBox(&box);
    EXPECT_EQ(caption, "January, 1999");
    EXPECT_EQ(shownDay, 5);
    EXPECT_EQ(box.text(), "Feb  7 99");
}
