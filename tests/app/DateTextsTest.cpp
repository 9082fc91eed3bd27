// Date texts, date words, typed-date checking and date boxes, in a United States locale.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QLocale>

#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/DateTexts.h"
#include "app/FiscalCalendar.h"
#include "platform/DateValues.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

namespace {
// "No date" is nine blanks, as wide as a short date text such as "Jan  5 99", and not an empty
// string.
const QString kBlank(9, QLatin1Char(' '));

// Gives each test a fresh common area, a fiscal year from April 2023 to March 2024 and a scripted
// user interface that records messages, so a test can check that a conversion complained or stayed
// silent.
class DateTexts : public ::testing::Test {
protected:
    void SetUp() override {
        // The default locale belongs to the whole process, and texts such as "1/5/39" or "10:23
        // AM" depend on it, so it is set before every test.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        InitCommonArea();
        // Element 0 is a filler so that months index from 1. The days must be in place before the
        // next call, which works from them.
        GLOBAL.IMonthDays = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        app::SetCumPeriodDays();
        GLOBAL.IYear = 0;
        app::SwitchFiscalCalendar(QStringLiteral("AprMayJunJulAugSepOctNovDecJanFebMar2023"));
    }
    TempFolders folders;
    ScopedScriptedUi ui;
};

// Gives only the packed word of a date text, for tests that do not need the day, month and year; 0
// means no date.
int16_t parse(const QString& text) {
    int16_t d = 0, m = 0, y = 0, w = 0;
    app::ParseDateText(text, d, m, y, w);
    return w;
}
}  // namespace

TEST_F(DateTexts, DateWordsPackAndUnpack) {
    // A word is the year code times 512 plus the month times 32 plus the day. From 1980 to 2043
    // the code is the year less 1980: for January 5, 1999 it is 19 * 512 + 32 + 5 = 9765. From
    // 1945 to 1979 it is 44 less the two-digit year: 75 gives -31, so March 1, 1975 is -31 * 512 +
    // 96 + 1 = -15775. Words before 1980 are thus negative and do not sort by date.
    struct Case { int day, month, yy; int16_t word; const char* text; QDate date; };
    const Case cases[] = {
        {5, 1, 99, 9765, "Jan  5 99", QDate(1999, 1, 5)},
        {31, 12, 5, 13215, "Dec 31 05", QDate(2005, 12, 31)},
        {1, 3, 75, -15775, "Mar  1 75", QDate(1975, 3, 1)},
        {1, 1, 45, -1 * 512 + 32 + 1, "Jan  1 45", QDate(1945, 1, 1)},  // the first day a word holds
        {31, 12, 43, 63 * 512 + 12 * 32 + 31, "Dec 31 43", QDate(2043, 12, 31)},  // and the last
        {1, 1, 80, 33, "Jan  1 80", QDate(1980, 1, 1)},
        {29, 2, 0, 20 * 512 + 2 * 32 + 29, "Feb 29 00", QDate(2000, 2, 29)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(app::PackDateWord(c.day, c.month, c.yy), c.word);
        int16_t d = 0, m = 0, y = 0;
        QString text;
        app::UnpackDateWord(c.word, d, m, y, text);
        EXPECT_EQ(d, c.day);
        EXPECT_EQ(m, c.month);
        EXPECT_EQ(y, c.yy);
        EXPECT_EQ(text, QLatin1String(c.text));
        EXPECT_EQ(app::DateWordText(c.word), QLatin1String(c.text));
        // The text made from a word must lead back to the same word, as stored and displayed dates
        // are exchanged freely.
        EXPECT_EQ(parse(QLatin1String(c.text)), c.word);
        EXPECT_EQ(app::DateWordToDate(c.word), c.date);
        EXPECT_EQ(app::DateToDateWord(c.date), c.word);
        // The application's format takes "mm" for the month, while Qt needs "MM" for it; that is
        // why the two format strings differ.
        EXPECT_EQ(app::FormatDateWord(c.word, QStringLiteral("yyyy-mm-dd")),
                  c.date.toString(QStringLiteral("yyyy-MM-dd")));
        EXPECT_EQ(app::DateWordToYMD(c.word), c.date.toString(QStringLiteral("yyyyMMdd")));
    }
    // None of the valid conversions may have raised a message.
    EXPECT_TRUE(ui->shown().isEmpty());
}

TEST_F(DateTexts, NoDateAndTheRangeLimits) {
    EXPECT_EQ(app::DateWordText(0), kBlank);
    // Day and month are checked even when the year is good: these words are all of 1999 and still
    // show as blank.
    EXPECT_EQ(app::DateWordText(19 * 512 + 1 * 32 + 0), kBlank);  // day 0
    EXPECT_EQ(app::DateWordText(19 * 512 + 0 * 32 + 5), kBlank);  // month 0
    EXPECT_EQ(app::DateWordText(19 * 512 + 13 * 32 + 5), kBlank);  // month 13
    int16_t d = 7, m = 7, y = 7;
    QString text;
    app::UnpackDateWord(0, d, m, y, text);
    EXPECT_EQ(text, kBlank);
    EXPECT_EQ(d, 7);  // untouched
    EXPECT_EQ(parse(kBlank), 0);
    EXPECT_EQ(parse(QString()), 0);
    EXPECT_FALSE(app::DateWordToDate(0).isValid());
    EXPECT_EQ(app::FormatDateWord(0, QStringLiteral("yyyy-mm-dd")), kBlank);
    // This conversion does not treat 0 as blank: it writes out the raw fields, year code 0 as 1980
    // and month and day as zeros.
    EXPECT_EQ(app::DateWordToYMD(0), "19800000");
    // The year 44 has no code (its code 0 reads as 1980): no word rather than a wrong date.
    EXPECT_EQ(app::PackDateWord(1, 1, 44), 0);
    EXPECT_EQ(app::DateToDateWord(QDate(1944, 6, 1)), 0);
    // 2044 would need year code 64, and 64 * 512 = 32768 no longer fits a signed 16-bit word, so
    // the result is 0.
    EXPECT_EQ(app::DateToDateWord(QDate(2044, 1, 1)), 0);
    EXPECT_EQ(app::DateToDateWord(QDate()), 0);
    // Texts are accepted as well as dates, with slashes or with a month name.
    EXPECT_EQ(app::DateToDateWord(QStringLiteral("12/31/2005")), 13215);
    EXPECT_EQ(app::DateToDateWord(QStringLiteral("Jan 05 1999")), 9765);
}

TEST_F(DateTexts, ShortAndTodayTextsReadAlike) {
    EXPECT_EQ(parse(QStringLiteral("Jan 05 99")), parse(QStringLiteral("Jan  5 99")));
    EXPECT_EQ(parse(QStringLiteral("Jan 05 1999")), 9765);
    EXPECT_EQ(parse(QStringLiteral("Xyz  5 99")), parse(QStringLiteral("Jan  5 99")));  // unknown month: January
    int16_t d = 0, m = 0, y = 0;
    app::SplitDateText(QStringLiteral("Jan  5 99"), d, m, y);
    // Splitting gives the year in full, so a two-digit 99 comes back as 1999.
    EXPECT_EQ(y, 1999);
    app::SplitDateText(QStringLiteral("12/31/2041"), d, m, y);
    EXPECT_EQ(y, 2041);
    EXPECT_EQ(m, 12);
    EXPECT_EQ(d, 31);
    // A blank text has no year to read and gives 1980, the year of code 0. The day 0 is what marks
    // it as no date.
    app::SplitDateText(kBlank, d, m, y);
    EXPECT_EQ(y, 1980);
    EXPECT_EQ(d, 0);
}

TEST_F(DateTexts, TwoDigitYears) {
    // Two-digit years turn at 40: 39 is 2039 and 40 is 1940. A year that already has four digits
    // passes unchanged.
    const std::pair<int, int> years[] = {{0, 2000}, {39, 2039}, {40, 1940}, {99, 1999}, {2005, 2005}};
    for (const auto& [yy, full] : years) EXPECT_EQ(app::FourDigitYear(yy), full) << yy;
    // The platform's own date reading must turn at the same year, or one typed date would mean two
    // different days.
    EXPECT_EQ(platform::DateFromText(QStringLiteral("1/5/39")), QDate(2039, 1, 5));
    EXPECT_EQ(platform::DateFromText(QStringLiteral("1/5/40")), QDate(1940, 1, 5));
}

TEST_F(DateTexts, FiscalYearWords) {
    EXPECT_EQ(app::PeriodEndWord(1), app::DateToDateWord(QDate(2023, 4, 30)));
    // Periods count from the fiscal start, so period 10 of an April year is January and already
    // belongs to 2024.
    EXPECT_EQ(app::PeriodEndWord(10), app::DateToDateWord(QDate(2024, 1, 31)));
    EXPECT_EQ(app::PeriodEndWord(12), app::DateToDateWord(QDate(2024, 3, 31)));
    // Period 0 stands for the opening of the year and gives its first day, not the end of a month.
    EXPECT_EQ(app::PeriodEndWord(0), app::DateToDateWord(QDate(2023, 4, 1)));
    EXPECT_EQ(app::PeriodEndWord(13), 0);
    EXPECT_EQ(app::FiscalYearStartWord(), app::DateToDateWord(QDate(2023, 4, 1)));
    EXPECT_EQ(app::FiscalYearEndWord(), app::DateToDateWord(QDate(2024, 3, 31)));
    // With a January start the year no longer crosses into the next one, so its end stays in 2023.
    app::SwitchFiscalCalendar(QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec2023"));
    EXPECT_EQ(app::FiscalYearEndWord(), app::DateToDateWord(QDate(2023, 12, 31)));
}

TEST_F(DateTexts, MonthDayYearConversions) {
    EXPECT_EQ(app::MDYToMonDY("01/05/1999"), "Jan  5 99");
    // A month that does not exist reads as January; the parts are not swapped to day first.
    EXPECT_EQ(app::MDYToMonDY("13/05/99"), "Jan  5 99");
    EXPECT_EQ(app::MDYToMonDY("12/31/99"), "Dec 31 99");
    EXPECT_EQ(app::MDYToMonDYOrEmpty(""), "");
    EXPECT_EQ(app::MMDDYYToMonDY("010599"), "Jan  5 99");
    EXPECT_EQ(app::MMDDYYToMonDY(""), "");
    EXPECT_EQ(app::MonDYToMDY("Jan  5 99"), "01/05/99");
    EXPECT_EQ(app::MonDYToMDY("dec 31 05"), "12/31/05");
    EXPECT_EQ(app::PadDateParts("1/5/99"), "01/05/99");
    // Every part is padded to two digits, the year too: 9 becomes 09. A text without separators,
    // as in the next line, is left alone.
    EXPECT_EQ(app::PadDateParts("12/5/9"), "12/05/09");
    EXPECT_EQ(app::PadDateParts("010599"), "010599");
    EXPECT_EQ(app::PadDatePartsShortYear("1/5/1999"), "01/05/99");
    // With the year in front the century is cut only from the full ten-character form; the shorter
    // "1999/1/5" comes back unchanged.
    EXPECT_EQ(app::PadDatePartsShortYear("1999/01/05"), "99/01/05");
    EXPECT_EQ(app::PadDatePartsShortYear("1999/1/5"), "1999/1/5");
    EXPECT_EQ(app::NormalizeShortDate("01/05/99"), "01/05/99");
    EXPECT_EQ(app::NormalizeShortDate("12-31-2005"), "12/31/05");
    EXPECT_EQ(app::NormalizeShortDate4("01/05/1999"), "01/05/1999");
    // A day that is not in the calendar gives an empty text rather than a shifted date.
    EXPECT_EQ(app::NormalizeShortDate("02/30/99"), "");
    EXPECT_EQ(app::DateTextToMMDDYY("Jan  5 99"), "010599");
    // The failure result keeps the width of the six-digit date, so it is blanks and not an empty
    // text.
    EXPECT_EQ(app::DateTextToMMDDYY("no date"), "      ");
    EXPECT_TRUE(app::IsDashedDate("12-31-99"));
    EXPECT_FALSE(app::IsDashedDate("12/31/99"));
    EXPECT_FALSE(app::IsDashedDate("1-1-9"));
    EXPECT_EQ(app::MMDDYYYYToSlashed("01051999"), "01/05/1999");
    EXPECT_EQ(app::YYMMDDToMonDY(990105), "Jan  5 99");
    // The date comes as a number, so the leading zero of 051231 is gone and five digits must still
    // read as 2005.
    EXPECT_EQ(app::YYMMDDToMonDY(51231), "Dec 31 05");
    // Eight digits carry a full year, which is kept in the result; that text is wider than the
    // usual nine characters.
    EXPECT_EQ(app::YYMMDDToMonDY(19990105), "Jan  5 1999");
    EXPECT_EQ(app::YYMMDDToMonDY(990100), kBlank);
    EXPECT_EQ(app::DateTextToMonDY("January 5, 1999"), "Jan  5 99");
}

TEST_F(DateTexts, LongDatesAndTimes) {
    // The long date starts with a blank, and ShortDateToLongDate below adds one at the end as
    // well.
    EXPECT_EQ(app::LongDateText("Jan  5 99"), " January 5, 1999");
    QString result;
    app::ShortDateToLongDate("Dec 31 05", result);
    EXPECT_EQ(result, " December 31, 2005 ");
    EXPECT_EQ(app::TimeTextNoSeconds(QTime(10, 23, 45)), "10:23 AM");
    EXPECT_TRUE(ui->shown().isEmpty());
    // A day that does not exist gives an empty text and a message. The check before this line
    // shows that the valid dates gave none.
    EXPECT_EQ(app::LongDateText("Feb 30 99"), "");
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text, "Type mismatch in Format Date with \r\nFeb 30 99");
}

TEST_F(DateTexts, TypedDatesAreCompletedAndChecked) {
    struct Case { const char* typed; const char* normalised; bool valid; };
    // The text is rewritten in place. A missing year is filled in from the fiscal calendar, here
    // 23 for April, and a bare month gets day 01. Without blanks the digits after the month are
    // the day and then the year: "Apr524" is April 5, 24 and "Apr1524" is April 15, 24. An empty
    // entry is valid and becomes the blank date. "Jan 5 44" is refused because no date word exists
    // for that year.
    const Case cases[] = {
        {"", "         ", true},      {"   ", "         ", true},   {"apr", "Apr 01 23", true},
        {"Ja", "Ja       ", false},   {"J", "J        ", false},   {"041523", "Apr 15 23", true},
        {"Apr5", "Apr  5 23", true},  {"Apr15", "Apr 15 23", true}, {"Apr524", "Apr  5 24", true},
        {"Apr 15", "Apr 15 23", true}, {"Apr1524", "Apr 15 24", true}, {"Apr15 24", "Apr 15 24", true},
        {"Feb 29 23", "Feb 29 23", false}, {"Feb 29 24", "Feb 29 24", true}, {"Apr 31 23", "Apr 31 23", false},
        {"1/31/96", "Jan 31 96", true}, {"JAN 31 96", "Jan 31 96", true}, {"xyz 01 23", "Xyz 01 23", false},
        {"Apr 00 23", "Apr 00 23", false}, {"Jan 5 44", "Jan  5 44", false},
        // Four-digit years: read whole; one the short text cannot carry (1940 to 2039) refused as typed.
        {"01 Mar 2008", "Mar  1 08", true}, {"03/01/2008", "Mar  1 08", true}, {"Jun 30, 2039", "Jun 30 39", true},
        {"Jan 1 1940", "Jan  1 40", true}, {"Jan 1 2045", "Jan 1 2045", false}, {"12/31/1939", "12/31/1939", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case counts its own messages, so those of the case before must go first.
        ui->clearShown();
        QString text = QLatin1String(c.typed);
        EXPECT_EQ(app::ParseTypedDate(text), c.valid);
        EXPECT_EQ(text, QLatin1String(c.normalised));
        if (c.valid) {
            EXPECT_TRUE(ui->shown().isEmpty());
        } else {
            ASSERT_EQ(ui->shown().size(), 1);
            // The message quotes the text after it was rewritten, not as typed, so the user sees
            // how the entry was understood.
            EXPECT_EQ(ui->shown()[0].text, QStringLiteral("Invalid date:\r\n     ") + c.normalised +
                                               "\r\n\r\nEnter date such as\r\nJan 31 96 or 1/31/96");
            EXPECT_EQ(ui->shown()[0].icon, platform::MB_ICONEXCLAMATION);
        }
    }
}

TEST_F(DateTexts, DateBoxKeys) {
    QLineEdit box;
    box.setText("Jan 31 99");
    // The filter takes the key by reference: it may change the key or set it to 0, which means the
    // box gets nothing to insert.
    int key = '+';
    app::DateBoxKeyFilter(key, &box);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(box.text(), "Feb  1 99");
    // The whole new date stays selected, so the next typed character replaces it instead of being
    // added to it.
    EXPECT_EQ(box.selectedText(), "Feb  1 99");

    box.setText("Mar  1 00");
    key = '-';
    app::DateBoxKeyFilter(key, &box);
    // One day before March 1, 2000 is February 29, so the step follows the real calendar with its
    // leap years.
    EXPECT_EQ(box.text(), "Feb 29 00");
    // The other keys that step forward, so that Shift need not be held: three steps from February
    // 29 reach March 3.
    for (int step : {'.', '=', '>'}) {
        key = step;
        app::DateBoxKeyFilter(key, &box);
    }
    EXPECT_EQ(box.text(), "Mar  3 00");
    // The other keys that step back; three of them undo the three steps above.
    for (int step : {',', '<', '_'}) {
        key = step;
        app::DateBoxKeyFilter(key, &box);
    }
    EXPECT_EQ(box.text(), "Feb 29 00");

    box.setText("not a date");
    key = '+';
    app::DateBoxKeyFilter(key, &box);
    // The plus key is swallowed even when there is no date to step from, and the text stays as it
    // was.
    EXPECT_EQ(key, 0);
    EXPECT_EQ(box.text(), "not a date");
    // In a date being typed ".", "-" and "," are its separators, typed as they are.
    for (const char* typed : {"03", "31/01", "Jan 31"}) {
        for (int separator : {'.', '-', ','}) {
            box.setText(QLatin1String(typed));
            key = separator;
            app::DateBoxKeyFilter(key, &box);
            EXPECT_EQ(key, separator) << typed;
            EXPECT_EQ(box.text(), QLatin1String(typed));
        }
    }

    // Typing "jan" into an empty box gives "Jan".
    box.clear();
    // The filter only adjusts the key, so the test inserts the result itself, as the box would do.
    // The first letter becomes a capital and the next two small.
    for (char typed : {'j', 'a', 'n'}) {
        key = typed;
        app::DateBoxKeyFilter(key, &box);
        box.insert(QString(QChar(key)));
    }
    EXPECT_EQ(box.text(), "Jan");
    key = 'x';
    app::DateBoxKeyFilter(key, &box);
    EXPECT_EQ(key, 'x');  // from the fourth character on keys pass as typed
    box.selectAll();
    key = 'f';
    app::DateBoxKeyFilter(key, &box);
    EXPECT_EQ(key, 'F');  // typing over the whole text starts a new month
    key = 27;
    app::DateBoxKeyFilter(key, &box);
    // Escape is swallowed, while Enter, checked next, passes through for whoever handles it.
    EXPECT_EQ(key, 0);
    key = 13;
    app::DateBoxKeyFilter(key, &box);
    EXPECT_EQ(key, 13);
}

TEST_F(DateTexts, AWordThatMakesNoDateAsksWithIgnoreFirst) {
    // Packing does not compare the day with the length of the month, so it yields 19 * 512 + 2 *
    // 32 + 31 = 9823, a word whose parts are in range but which is no real date.
    const int16_t february31 = app::PackDateWord(31, 2, 99);
    // The short text is built from the parts alone and needs only a month from 1 to 12 and a day
    // above 0, so it shows the impossible day without a message.
    EXPECT_EQ(app::DateWordText(february31), "Feb 31 99");
    // A format needs a real date. The conversion fails here, the user is asked, and with the
    // scripted answer the result is empty.
    EXPECT_EQ(app::FormatDateWord(february31, QStringLiteral("yyyy-mm-dd")), "");
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text, QStringLiteral("Error Converting Date:\r\n ") + QString::number(february31) +
                                       "\r\nusing format yyyy-mm-dd\r\nError: 13\r\nType mismatch");
    EXPECT_EQ(ui->shown()[0].defaultButton, "Ignore");
}
