// Which texts read as dates, and date and time formatting, in a United States locale.
#include <gtest/gtest.h>

#include <QLocale>

#include "platform/DateValues.h"

using platform::DateFromText;

// The default locale belongs to the whole process, so each test sets it for itself and does not
// depend on which test ran before.
TEST(DateValues, TextsThatReadAsDates) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case { const char* text; QDate date; };
    // The last rows pin where two-digit years change century: 39 gives 2039 and 40 gives 1940.
    // "Feb 29 00" reads because 2000 is a leap year. Numeric dates go month first, as "04-15-23"
    // shows, unless a four-digit year leads.
    const Case cases[] = {
        {"Jan  5 99", QDate(1999, 1, 5)},          {"Jan 05 99", QDate(1999, 1, 5)},
        {"Jan 05 1999", QDate(1999, 1, 5)},        {"jan 5 1999", QDate(1999, 1, 5)},
        {"Apr  30 2023 ", QDate(2023, 4, 30)},     {"Jan  31  2024", QDate(2024, 1, 31)},
        {"January 5, 1999", QDate(1999, 1, 5)},    {"Tuesday, January 5, 1999", QDate(1999, 1, 5)},
        {"5 January 1999", QDate(1999, 1, 5)},     {"1/5/99", QDate(1999, 1, 5)},
        {"12-31-1999", QDate(1999, 12, 31)},       {"04-15-23", QDate(2023, 4, 15)},
        {"1999-01-05", QDate(1999, 1, 5)},         {"1999/1/5", QDate(1999, 1, 5)},
        {"Feb 29 00", QDate(2000, 2, 29)},         {"Dec 31 39", QDate(2039, 12, 31)},
        {"Jan  1 40", QDate(1940, 1, 1)},
    };
    for (const Case& c : cases) EXPECT_EQ(DateFromText(QLatin1String(c.text)), c.date) << c.text;
    // A refusal is an invalid QDate. "Feb 29 23" fails because 2023 has no such day, and
    // "13/05/99" is not turned round into 13 May.
    for (const char* text : {"", "         ", "apr", "Apr 15", "Apr15 24", "Apr524", "041523", "Feb 29 23",
                             "Apr 31 23", "13/05/99", "Jan 5 199", "Xyz 5 99", "Jan 5 99 extra", "1/5/99;"})
        EXPECT_FALSE(DateFromText(QLatin1String(text)).isValid()) << text;
}

TEST(DateValues, Formatting) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QDate d(1999, 1, 5);
    EXPECT_EQ(platform::FormatDate(d, "yyyy-mm-dd"), "1999-01-05");
    EXPECT_EQ(platform::FormatDate(d, "mmm dd yyyy"), "Jan 05 1999");
    EXPECT_EQ(platform::FormatDate(d, "mmddyy"), "010599");
    EXPECT_EQ(platform::FormatDate(d, "dddd"), "Tuesday");
    EXPECT_EQ(platform::FormatDate(d, "Short Date"), "1/5/99");
    EXPECT_EQ(platform::FormatDate(d, "Long Date"), "Tuesday, January 5, 1999");
    // An invalid date formats as empty text.
    EXPECT_EQ(platform::FormatDate(QDate(), "yyyy"), "");
    EXPECT_EQ(platform::LongTimeText(QTime(10, 23, 45)), "10:23:45 AM");
    // Minutes are "nn" in a time pattern, since "mm" means the month in the date patterns above.
    EXPECT_EQ(platform::FormatTime(QTime(14, 5, 9), "hh:nn:ss"), "14:05:09");
    EXPECT_EQ(platform::FormatTime(QTime(14, 5, 9), ":ss"), ":09");
}
