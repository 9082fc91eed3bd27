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
const QString kBlank(9, QLatin1Char(' '));

class DateTexts : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        InitCommonArea();
        GLOBAL.IMonthDays = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        SetNDayBas::SetCumPeriodDays();
        GLOBAL.IYear = 0;
        Sub64180Bas::SwitchFiscalCalendar(QStringLiteral("AprMayJunJulAugSepOctNovDecJanFebMar2023"));
    }
    TempFolders folders;
    ScopedScriptedUi ui;
};

int16_t parse(const QString& text) {
    int16_t d = 0, m = 0, y = 0, w = 0;
    Sub64170Bas::ParseDateText(text, d, m, y, w);
    return w;
}
}  // namespace

TEST_F(DateTexts, DateWordsPackAndUnpack) {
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
        EXPECT_EQ(Sub64170Bas::PackDateWord(c.day, c.month, c.yy), c.word);
        int16_t d = 0, m = 0, y = 0;
        QString text;
        Sub64130Bas::UnpackDateWord(c.word, d, m, y, text);
        EXPECT_EQ(d, c.day);
        EXPECT_EQ(m, c.month);
        EXPECT_EQ(y, c.yy);
        EXPECT_EQ(text, QLatin1String(c.text));
        EXPECT_EQ(Sub64130Bas::DateWordText(c.word), QLatin1String(c.text));
        EXPECT_EQ(parse(QLatin1String(c.text)), c.word);
        EXPECT_EQ(CVDateSub::DateWordToDate(c.word), c.date);
        EXPECT_EQ(Sub64170Bas::DateToDateWord(c.date), c.word);
        EXPECT_EQ(Sub64130Bas::FormatDateWord(c.word, QStringLiteral("yyyy-mm-dd")),
                  c.date.toString(QStringLiteral("yyyy-MM-dd")));
        EXPECT_EQ(Sub64130Bas::DateWordToYMD(c.word), c.date.toString(QStringLiteral("yyyyMMdd")));
    }
    EXPECT_TRUE(ui->shown().isEmpty());
}

TEST_F(DateTexts, NoDateAndTheRangeLimits) {
    EXPECT_EQ(Sub64130Bas::DateWordText(0), kBlank);
    EXPECT_EQ(Sub64130Bas::DateWordText(19 * 512 + 1 * 32 + 0), kBlank);  // day 0
    EXPECT_EQ(Sub64130Bas::DateWordText(19 * 512 + 0 * 32 + 5), kBlank);  // month 0
    EXPECT_EQ(Sub64130Bas::DateWordText(19 * 512 + 13 * 32 + 5), kBlank);  // month 13
    int16_t d = 7, m = 7, y = 7;
    QString text;
    Sub64130Bas::UnpackDateWord(0, d, m, y, text);
    EXPECT_EQ(text, kBlank);
    EXPECT_EQ(d, 7);  // untouched
    EXPECT_EQ(parse(kBlank), 0);
    EXPECT_EQ(parse(QString()), 0);
    EXPECT_FALSE(CVDateSub::DateWordToDate(0).isValid());
    EXPECT_EQ(Sub64130Bas::FormatDateWord(0, QStringLiteral("yyyy-mm-dd")), kBlank);
    EXPECT_EQ(Sub64130Bas::DateWordToYMD(0), "19800000");
    // The year 44 has no code (its code 0 reads as 1980): no word rather than a wrong date.
    EXPECT_EQ(Sub64170Bas::PackDateWord(1, 1, 44), 0);
    EXPECT_EQ(Sub64170Bas::DateToDateWord(QDate(1944, 6, 1)), 0);
    EXPECT_EQ(Sub64170Bas::DateToDateWord(QDate(2044, 1, 1)), 0);
    EXPECT_EQ(Sub64170Bas::DateToDateWord(QDate()), 0);
    EXPECT_EQ(Sub64170Bas::DateToDateWord(QStringLiteral("12/31/2005")), 13215);
    EXPECT_EQ(Sub64170Bas::DateToDateWord(QStringLiteral("Jan 05 1999")), 9765);
}

TEST_F(DateTexts, ShortAndTodayTextsReadAlike) {
    EXPECT_EQ(parse(QStringLiteral("Jan 05 99")), parse(QStringLiteral("Jan  5 99")));
    EXPECT_EQ(parse(QStringLiteral("Jan 05 1999")), 9765);
    EXPECT_EQ(parse(QStringLiteral("Xyz  5 99")), parse(QStringLiteral("Jan  5 99")));  // unknown month: January
    int16_t d = 0, m = 0, y = 0;
    Sub64170Bas::SplitDateText(QStringLiteral("Jan  5 99"), d, m, y);
    EXPECT_EQ(y, 1999);
    Sub64170Bas::SplitDateText(QStringLiteral("12/31/2041"), d, m, y);
    EXPECT_EQ(y, 2041);
    EXPECT_EQ(m, 12);
    EXPECT_EQ(d, 31);
    Sub64170Bas::SplitDateText(kBlank, d, m, y);
    EXPECT_EQ(y, 1980);
    EXPECT_EQ(d, 0);
}

TEST_F(DateTexts, TwoDigitYears) {
    const std::pair<int, int> years[] = {{0, 2000}, {39, 2039}, {40, 1940}, {99, 1999}, {2005, 2005}};
    for (const auto& [yy, full] : years) EXPECT_EQ(Sub64170Bas::FourDigitYear(yy), full) << yy;
    EXPECT_EQ(platform::DateFromText(QStringLiteral("1/5/39")), QDate(2039, 1, 5));
    EXPECT_EQ(platform::DateFromText(QStringLiteral("1/5/40")), QDate(1940, 1, 5));
}

TEST_F(DateTexts, FiscalYearWords) {
    EXPECT_EQ(Sub64170Bas::PeriodEndWord(1), Sub64170Bas::DateToDateWord(QDate(2023, 4, 30)));
    EXPECT_EQ(Sub64170Bas::PeriodEndWord(10), Sub64170Bas::DateToDateWord(QDate(2024, 1, 31)));
    EXPECT_EQ(Sub64170Bas::PeriodEndWord(12), Sub64170Bas::DateToDateWord(QDate(2024, 3, 31)));
    EXPECT_EQ(Sub64170Bas::PeriodEndWord(0), Sub64170Bas::DateToDateWord(QDate(2023, 4, 1)));
    EXPECT_EQ(Sub64170Bas::PeriodEndWord(13), 0);
    EXPECT_EQ(Sub64170Bas::FiscalYearStartWord(), Sub64170Bas::DateToDateWord(QDate(2023, 4, 1)));
    EXPECT_EQ(Sub64170Bas::FiscalYearEndWord(), Sub64170Bas::DateToDateWord(QDate(2024, 3, 31)));
    Sub64180Bas::SwitchFiscalCalendar(QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec2023"));
    EXPECT_EQ(Sub64170Bas::FiscalYearEndWord(), Sub64170Bas::DateToDateWord(QDate(2023, 12, 31)));
}

TEST_F(DateTexts, MonthDayYearConversions) {
    EXPECT_EQ(MDYMonDYbas::MDYToMonDY("01/05/1999"), "Jan  5 99");
    EXPECT_EQ(MDYMonDYbas::MDYToMonDY("13/05/99"), "Jan  5 99");
    EXPECT_EQ(MDYMonDYbas::MDYToMonDY("12/31/99"), "Dec 31 99");
    EXPECT_EQ(MDYMonDYbas::MDYToMonDYOrEmpty(""), "");
    EXPECT_EQ(MDYMonDYbas::MMDDYYToMonDY("010599"), "Jan  5 99");
    EXPECT_EQ(MDYMonDYbas::MMDDYYToMonDY(""), "");
    EXPECT_EQ(MDYMonDYbas::MonDYToMDY("Jan  5 99"), "01/05/99");
    EXPECT_EQ(MDYMonDYbas::MonDYToMDY("dec 31 05"), "12/31/05");
    EXPECT_EQ(MDYMonDYbas::PadDateParts("1/5/99"), "01/05/99");
    EXPECT_EQ(MDYMonDYbas::PadDateParts("12/5/9"), "12/05/09");
    EXPECT_EQ(MDYMonDYbas::PadDateParts("010599"), "010599");
    EXPECT_EQ(MDYMonDYbas::PadDatePartsShortYear("1/5/1999"), "01/05/99");
    EXPECT_EQ(MDYMonDYbas::PadDatePartsShortYear("1999/01/05"), "99/01/05");
    EXPECT_EQ(MDYMonDYbas::PadDatePartsShortYear("1999/1/5"), "1999/1/5");
    EXPECT_EQ(MDYMonDYbas::NormalizeShortDate("01/05/99"), "01/05/99");
    EXPECT_EQ(MDYMonDYbas::NormalizeShortDate("12-31-2005"), "12/31/05");
    EXPECT_EQ(MDYMonDYbas::NormalizeShortDate4("01/05/1999"), "01/05/1999");
    EXPECT_EQ(MDYMonDYbas::NormalizeShortDate("02/30/99"), "");
    EXPECT_EQ(MDYMonDYbas::DateTextToMMDDYY("Jan  5 99"), "010599");
    EXPECT_EQ(MDYMonDYbas::DateTextToMMDDYY("no date"), "      ");
    EXPECT_TRUE(MDYMonDYbas::IsDashedDate("12-31-99"));
    EXPECT_FALSE(MDYMonDYbas::IsDashedDate("12/31/99"));
    EXPECT_FALSE(MDYMonDYbas::IsDashedDate("1-1-9"));
    EXPECT_EQ(Sub64170Bas::MMDDYYYYToSlashed("01051999"), "01/05/1999");
    EXPECT_EQ(Sub64170Bas::YYMMDDToMonDY(990105), "Jan  5 99");
    EXPECT_EQ(Sub64170Bas::YYMMDDToMonDY(51231), "Dec 31 05");
    EXPECT_EQ(Sub64170Bas::YYMMDDToMonDY(19990105), "Jan  5 1999");
    EXPECT_EQ(Sub64170Bas::YYMMDDToMonDY(990100), kBlank);
    EXPECT_EQ(ValidateBas::DateTextToMonDY("January 5, 1999"), "Jan  5 99");
}

TEST_F(DateTexts, LongDatesAndTimes) {
    EXPECT_EQ(MDYMonDYbas::LongDateText("Jan  5 99"), " January 5, 1999");
    QString result;
    Sub64150Bas::ShortDateToLongDate("Dec 31 05", result);
    EXPECT_EQ(result, " December 31, 2005 ");
    EXPECT_EQ(MDYMonDYbas::TimeTextNoSeconds(QTime(10, 23, 45)), "10:23 AM");
    EXPECT_TRUE(ui->shown().isEmpty());
    EXPECT_EQ(MDYMonDYbas::LongDateText("Feb 30 99"), "");
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text, "Type mismatch in Format Date with \r\nFeb 30 99");
}

TEST_F(DateTexts, TypedDatesAreCompletedAndChecked) {
    struct Case { const char* typed; const char* normalised; bool valid; };
    const Case cases[] = {
        {"", "         ", true},      {"   ", "         ", true},   {"apr", "Apr 01 23", true},
        {"Ja", "Ja       ", false},   {"J", "J        ", false},   {"041523", "Apr 15 23", true},
        {"Apr5", "Apr  5 23", true},  {"Apr15", "Apr 15 23", true}, {"Apr524", "Apr  5 24", true},
        {"Apr 15", "Apr 15 23", true}, {"Apr1524", "Apr 15 24", true}, {"Apr15 24", "Apr 15 24", true},
        {"Feb 29 23", "Feb 29 23", false}, {"Feb 29 24", "Feb 29 24", true}, {"Apr 31 23", "Apr 31 23", false},
        {"1/31/96", "Jan 31 96", true}, {"JAN 31 96", "Jan 31 96", true}, {"xyz 01 23", "Xyz 01 23", false},
        {"Apr 00 23", "Apr 00 23", false}, {"Jan 5 44", "Jan  5 44", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ui->clearShown();
        QString text = QLatin1String(c.typed);
        EXPECT_EQ(ValidateBas::ParseTypedDate(text), c.valid);
        EXPECT_EQ(text, QLatin1String(c.normalised));
        if (c.valid) {
            EXPECT_TRUE(ui->shown().isEmpty());
        } else {
            ASSERT_EQ(ui->shown().size(), 1);
            EXPECT_EQ(ui->shown()[0].text, QStringLiteral("Invalid date:\r\n     ") + c.normalised +
                                               "\r\n\r\nEnter date such as\r\nJan 31 96 or 1/31/96");
            EXPECT_EQ(ui->shown()[0].icon, platform::MB_ICONEXCLAMATION);
        }
    }
}

TEST_F(DateTexts, DateBoxKeys) {
    QLineEdit box;
    box.setText("Jan 31 99");
    int key = '+';
    MDYMonDYbas::DateBoxKeyFilter(key, &box);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(box.text(), "Feb  1 99");
    EXPECT_EQ(box.selectedText(), "Feb  1 99");

    box.setText("Mar  1 00");
    key = '-';
    MDYMonDYbas::DateBoxKeyFilter(key, &box);
    EXPECT_EQ(box.text(), "Feb 29 00");
    for (int step : {'.', '=', '>'}) {
        key = step;
        MDYMonDYbas::DateBoxKeyFilter(key, &box);
    }
    EXPECT_EQ(box.text(), "Mar  3 00");
    for (int step : {',', '<', '_'}) {
        key = step;
        MDYMonDYbas::DateBoxKeyFilter(key, &box);
    }
    EXPECT_EQ(box.text(), "Feb 29 00");

    box.setText("not a date");
    key = '+';
    MDYMonDYbas::DateBoxKeyFilter(key, &box);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(box.text(), "not a date");

    // Typing "jan" into an empty box gives "Jan".
    box.clear();
    for (char typed : {'j', 'a', 'n'}) {
        key = typed;
        MDYMonDYbas::DateBoxKeyFilter(key, &box);
        box.insert(QString(QChar(key)));
    }
    EXPECT_EQ(box.text(), "Jan");
    key = 'x';
    MDYMonDYbas::DateBoxKeyFilter(key, &box);
    EXPECT_EQ(key, 'x');  // from the fourth character on keys pass as typed
    box.selectAll();
    key = 'f';
    MDYMonDYbas::DateBoxKeyFilter(key, &box);
    EXPECT_EQ(key, 'F');  // typing over the whole text starts a new month
    key = 27;
    MDYMonDYbas::DateBoxKeyFilter(key, &box);
    EXPECT_EQ(key, 0);
    key = 13;
    MDYMonDYbas::DateBoxKeyFilter(key, &box);
    EXPECT_EQ(key, 13);
}

TEST_F(DateTexts, AWordThatMakesNoDateAsksWithIgnoreFirst) {
    const int16_t february31 = Sub64170Bas::PackDateWord(31, 2, 99);
    EXPECT_EQ(Sub64130Bas::DateWordText(february31), "Feb 31 99");
    EXPECT_EQ(Sub64130Bas::FormatDateWord(february31, QStringLiteral("yyyy-mm-dd")), "");
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text, QStringLiteral("Error Converting Date:\r\n ") + QString::number(february31) +
                                       "\r\nusing format yyyy-mm-dd\r\nError: 13\r\nType mismatch");
    EXPECT_EQ(ui->shown()[0].defaultButton, "Ignore");
}
