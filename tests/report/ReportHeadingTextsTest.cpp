// The first two title lines of every report: date and time at the right edge as the report-setup flags ask, with
// the moment taken from the program's clock (pinned here by ORBISK_FIXED_NOW), and the name centred on a column.
#include <gtest/gtest.h>

#include <QLocale>
#include <cstdlib>

#include "app/CommonArea.h"
#include "app/Startup.h"
#include "output/ReportHeadingTexts.h"
#include "platform/Clock.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

namespace {

// Pins the clock and the locale for one test.
class FixedMoment {
public:
    explicit FixedMoment(const char* at) : old_(qgetenv(platform::kFixedNowVariable)), locale_(QLocale()) {
        qputenv(platform::kFixedNowVariable, at);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    ~FixedMoment() {
        if (old_.isEmpty()) qunsetenv(platform::kFixedNowVariable);
        else qputenv(platform::kFixedNowVariable, old_);
        QLocale::setDefault(locale_);
    }

private:
    QByteArray old_;
    QLocale locale_;
};

QString RightAligned(const QString& text) { return QString(79 - text.size(), u' ') + text; }

}  // namespace

TEST(Clock, FixedMomentAndFallback) {
    {
        FixedMoment at("2026-01-31T09:05:00");
        EXPECT_EQ(platform::CurrentDateTime(), QDateTime(QDate(2026, 1, 31), QTime(9, 5)));
        EXPECT_EQ(platform::CurrentDate(), QDate(2026, 1, 31));
        EXPECT_EQ(platform::CurrentTime(), QTime(9, 5));
    }
    // A text that is no moment leaves the system clock in charge.
    FixedMoment bad("31/01/2026 9am");
    EXPECT_LE(std::abs(platform::CurrentDateTime().secsTo(QDateTime::currentDateTime())), 60);
}

// Flags 2 (Time, on when bit 1 is set) and 5 (Date, on when bit 512 is clear) of settings word 36.
TEST(ReportHeadingTexts, DateAndTimeLineFollowsTheFlags) {
    TempFolders folders;
    ScopedScriptedUi ui;
    FixedMoment at("2026-01-31T21:05:40");
    app::startup::SetTodayFromClock();
    EXPECT_EQ(GLOBAL.sToday, QStringLiteral("Jan 31 26"));
    EXPECT_EQ(GLOBAL.ITodayMonth, 1);
    struct Case {
        int16_t word;
        QString expected;
    } cases[] = {
        {0, RightAligned(QStringLiteral("January 31, 2026 "))},                 // date on, time off
        {1 | 512, RightAligned(QStringLiteral("9:05 PM "))},                    // time only, no seconds
        {1, RightAligned(QStringLiteral("January 31, 2026 9:05 PM "))},         // both
        {512, QString()},                                                        // both off: empty, not 79 blanks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        GLOBAL.ICommon[36] = c.word;
        output::LoadReportSetupFlags();
        EXPECT_EQ(output::HeadingDateTimeText(79), c.expected);
    }
}

// Flag 6 (Entity, on when bit 1024 is clear): the name centred on the column, a name too long for it unchanged.
TEST(ReportHeadingTexts, EntityLineCentresTheName) {
    TempFolders folders;
    struct Case {
        int16_t word;
        QString name;
        QString expected;
    } cases[] = {
        {0, QStringLiteral("Tarrow LLC"), QString(34, u' ') + QStringLiteral("Tarrow LLC")},
        {0, QString(90, u'N'), QString(90, u'N')},
        {1024, QStringLiteral("Tarrow LLC"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        GLOBAL.ICommon[36] = c.word;
        GLOBAL.sEntityOrFamilyName = c.name;
        output::LoadReportSetupFlags();
        EXPECT_EQ(output::HeadingEntityFamilyText(39), c.expected);
    }
}
