// The fiscal calendar: periods and calendar months of a January and an April year, names, days, the switch between
// calendars, fiscal-year texts, as-of texts, quarters, month boundaries and day numbers.
#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>

#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/DateTexts.h"
#include "app/FiscalCalendar.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

namespace {
// A calendar is twelve three-letter months in fiscal order followed by a four-digit year. The year
// is the one the first period falls in, so January of the April calendar below lies in 2024.
const QString kJanuary2023 = QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec2023");
const QString kApril2023 = QStringLiteral("AprMayJunJulAugSepOctNovDecJanFebMar2023");

// Start-up state with the given calendar already switched in, in a United States locale.
class Calendar : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        InitCommonArea();
        // Entry 0 is unused, so a period number can serve directly as the index. The table must be
        // set before SetCumPeriodDays, which adds it up.
        GLOBAL.IMonthDays = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        app::SetCumPeriodDays();
        GLOBAL.IYear = 0;
    }
    void use(const QString& calendar) {
        // A run year left in GLOBAL would replace the year of the calendar being switched in, so
        // it is cleared first. Tests that call use() therefore get the year written in the text.
        GLOBAL.IYear = 0;
        app::SwitchFiscalCalendar(calendar);
    }
    TempFolders folders;
    ScopedScriptedUi ui;
};
}  // namespace

TEST_F(Calendar, JanuaryYearPeriodsAreCalendarMonths) {
    use(kJanuary2023);
    for (int p = 1; p <= 12; ++p) {
        EXPECT_EQ(app::CalMonthFromFiscalMonth(p), p);
        EXPECT_EQ(app::YrCalNormalFromMonth(p), 2023);
    }
    EXPECT_EQ(app::FiscalYearText(kJanuary2023), "2023");
    EXPECT_EQ(app::ShortFiscalYearText(kJanuary2023), "2023");
    EXPECT_EQ(app::FiscalYearCaption(kJanuary2023), "Year: 2023");
    EXPECT_FALSE(app::IsFiscalCalendar(kJanuary2023));
    EXPECT_EQ(GLOBAL.IMonthDaysCum[12], 365);
}

TEST_F(Calendar, AprilYearPeriods) {
    use(kApril2023);
    struct Case { int period, month, year; const char* abbrev; const char* name; };
    // Full names are padded with blanks to twelve characters, the same width as one entry in
    // GLOBAL.sMonthNames. Periods 1 to 9 belong to 2023 and periods 10 to 12 to 2024.
    const Case cases[] = {{1, 4, 2023, "Apr", "April       "},     {2, 5, 2023, "May", "May         "},
                          {9, 12, 2023, "Dec", "December    "},   {10, 1, 2024, "Jan", "January     "},
                          {11, 2, 2024, "Feb", "February    "},   {12, 3, 2024, "Mar", "March       "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        EXPECT_EQ(app::CalMonthFromFiscalMonth(c.period), c.month);
        EXPECT_EQ(app::YrCalNormalFromMonth(c.period), c.year);
        EXPECT_EQ(app::FiscalMonthAbbrev(c.period), QLatin1String(c.abbrev));
        EXPECT_EQ(app::FiscalMonthAbbr(c.period), QLatin1String(c.abbrev));
        EXPECT_EQ(app::FiscalMonthName(c.period), QLatin1String(c.name));
    }
    EXPECT_TRUE(app::IsFiscalCalendar(kApril2023));
    EXPECT_EQ(app::FiscalYearNumber(), 2023);
    EXPECT_EQ(GLOBAL.IYear, 2023);
    EXPECT_EQ(app::FiscalYearText(kApril2023), "2023-2024");
    EXPECT_EQ(app::ShortFiscalYearText(kApril2023), "23-24");
    EXPECT_EQ(app::FiscalYearCaption(kApril2023), "Year: 2023-2024");
    // The second year is cut to two digits after adding one, so 1999 gives "00" and not "100".
    EXPECT_EQ(app::ShortFiscalYearText(QStringLiteral("JulAugSepOctNovDecJanFebMarAprMayJun1999")), "99-00");
    // The two abbreviation functions agree for valid periods but differ here: one gives an empty
    // text, the other three blanks that keep a column's width.
    EXPECT_EQ(app::FiscalMonthAbbrev(0), "");
    EXPECT_EQ(app::FiscalMonthAbbr(0), "   ");
    EXPECT_EQ(app::FiscalMonthName(13), "");
    EXPECT_EQ(app::MonthButtonCaption(0), "&Month ()...");
    // The padding of the month name is removed before it goes between the brackets.
    EXPECT_EQ(app::MonthButtonCaption(10), "&Month (January)...");
}

TEST_F(Calendar, SwitchingToAprilRotatesTheDaysAndFollowsThePeriod) {
    use(kJanuary2023);
    // The period must be set before the switch, because the switch translates it: December is
    // period 12 of a January year and period 9 of an April year.
    GLOBAL.IPeriod = 12;  // December
    use(kApril2023);
    // The January table turned by three places: April's 30 comes first, and January, February and
    // March move to places 10 to 12.
    const std::array<int, 13> april{0, 30, 31, 30, 31, 31, 30, 31, 30, 31, 31, 28, 31};
    EXPECT_EQ(GLOBAL.IMonthDays, april);
    EXPECT_EQ(GLOBAL.IMonthDaysCum[1], 30);
    // The sum is 306, the days from 1 April to 31 January.
    EXPECT_EQ(GLOBAL.IMonthDaysCum[10], 30 + 31 + 30 + 31 + 31 + 30 + 31 + 30 + 31 + 31);
    EXPECT_EQ(GLOBAL.IMonthDaysCum[12], 365);
    EXPECT_EQ(GLOBAL.IPeriod, 9);  // still December
    EXPECT_EQ(GLOBAL.sMonthNames.mid(0, 12), "April       ");

    // And back to a calendar year: the table is the January table again and December is period 12.
    use(QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec2024"));
    // 2024 is a leap year, yet the table still holds 28 for February; code that needs the real
    // month end must not take it from here.
    const std::array<int, 13> january{0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    EXPECT_EQ(GLOBAL.IMonthDays, january);
    EXPECT_EQ(GLOBAL.IPeriod, 12);
    EXPECT_EQ(GLOBAL.IYear, 2024);
    EXPECT_EQ(app::CalMonthFromFiscalMonth(3), 3);
    EXPECT_EQ(GLOBAL.sMonthNames.mid(0, 12), "January     ");
}

TEST_F(Calendar, TheRunYearReplacesTheEntityCalendarYear) {
    use(kJanuary2023);
    GLOBAL.IYear = 2021;
    // Called directly and not through use(), which would clear the run year this test depends on.
    app::SwitchFiscalCalendar(kApril2023);
    EXPECT_EQ(GLOBAL.sCalendar, "AprMayJunJulAugSepOctNovDecJanFebMar2021");
    EXPECT_EQ(GLOBAL.IYear, 2021);
}

TEST_F(Calendar, InvalidPeriodYearShowsItsMessage) {
    use(kApril2023);
    // A period outside the year gives 0 after a message with only an OK button, so there is no
    // answer to queue.
    EXPECT_EQ(app::YrCalNormalFromMonth(13), 0);
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text, "Invalid month: 13 for YrCalNormalFromMonth");
    EXPECT_EQ(ui->shown()[0].buttons, QStringList{"OK"});
}

TEST_F(Calendar, YearTextsAndMonthsInTheYear) {
    use(kApril2023);
    EXPECT_EQ(app::YearFromFiscalYearText("23-24"), 2023);
    // The century turns at 50: a first year of 49 is read as 2049 and 50 as 1950. A four-digit
    // year is taken as it stands.
    EXPECT_EQ(app::YearFromFiscalYearText("49-50"), 2049);
    EXPECT_EQ(app::YearFromFiscalYearText("50-51"), 1950);
    EXPECT_EQ(app::YearFromFiscalYearText("2007"), 2007);
    EXPECT_EQ(app::YearSpanCaption(2022, 2023), "Year: 2022 - 2023");
    // The April year 2023 runs from April 2023 to March 2024, so March belongs to it only in 2024
    // and April only in 2023.
    EXPECT_TRUE(app::MonthInFiscalYear(3, 2024, kApril2023));
    EXPECT_FALSE(app::MonthInFiscalYear(4, 2024, kApril2023));
    EXPECT_TRUE(app::MonthInFiscalYear(4, 2023, kApril2023));
    EXPECT_FALSE(app::MonthInFiscalYear(3, 2023, kApril2023));
    // A month outside 1..12 asks through the month-start box, then lies outside the year.
    ui->addAnswers({QStringLiteral("Abort")});
    EXPECT_FALSE(app::MonthInFiscalYear(13, 2023, kApril2023));
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_TRUE(ui->shown()[0].text.contains(" with Converting date to 1st of month(13) year(2023)"));
    // The given year comes back unchanged, whatever calendar is switched in.
    EXPECT_EQ(app::PeriodYearAsGiven(5, 1999), 1999);
}

TEST_F(Calendar, AsOfTextsAndCaptions) {
    use(kApril2023);
    // Today is set by hand to a day in period 3, so the captions below do not depend on the clock.
    GLOBAL.sToday = QStringLiteral("Jun 15 23");
    int month = 0;
    QString year;
    // The year is always five characters wide: a blank follows it in the first calendar year of
    // the fiscal year and precedes it in the second. This is why the two texts space the year
    // differently, and callers get that blank in the year argument as well.
    EXPECT_EQ(app::AsOfDateText(1, 30, month, year), "Apr  30 2023 ");
    EXPECT_EQ(month, 4);
    EXPECT_EQ(year, "2023 ");
    EXPECT_EQ(app::AsOfDateText(10, 31, month, year), "Jan  31  2024");
    EXPECT_EQ(month, 1);
    EXPECT_EQ(year, " 2024");
    EXPECT_EQ(app::AsOfDateCaption(1, GLOBAL.IMonthDays[1], month, year), "As of: April 30, 2023");
    EXPECT_EQ(app::AsOfDateCaption(12, GLOBAL.IMonthDays[12], month, year), "As of: March 31, 2024");
    // The current month shows today's date, not the month's last day.
    EXPECT_EQ(app::AsOfDateCaption(3, GLOBAL.IMonthDays[3], month, year), "As of: June 15, 2023");
    EXPECT_TRUE(ui->shown().isEmpty());
}

TEST_F(Calendar, AsOfTextOfAnInvalidPeriodAsksWithRetryFirst) {
    use(kApril2023);
    // The answer has to be waiting before the call; with Abort the function gives up and returns
    // an empty text.
    ui->addAnswers({QStringLiteral("Abort")});
    int month = 0;
    QString year;
    EXPECT_EQ(app::AsOfDateText(0, 30, month, year), "");
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].defaultButton, "Retry");
    EXPECT_EQ(ui->shown()[0].helpTopic, "Index");  // a Help button opening the help's first page
    EXPECT_EQ(ui->shown()[0].icon, platform::MB_ICONNONE);
    EXPECT_TRUE(ui->shown()[0].text.contains("Error trying create Date for: 0/ 30/"));
    EXPECT_TRUE(ui->shown()[0].text.endsWith("Select Abort to exit.\r\nSelect Ignore to skip and continue."));
}

TEST_F(Calendar, SmallHelpers) {
    // Starts at 1, which is no expected result, so a call that left it untouched would fail.
    double rounded = 1;
    // Amounts are in cents and stay in cents, rounded to whole hundreds. Halves go away from zero
    // in both directions, so 150 gives 200 and -150 gives -200.
    const std::pair<double, double> cents[] = {{49, 0}, {50, 100}, {149, 100}, {150, 200}, {-150, -200}, {-49, 0}};
    for (const auto& [amount, expected] : cents) {
        app::RoundCentsToDollars(amount, rounded);
        EXPECT_EQ(rounded, expected) << amount;
    }
    EXPECT_FALSE(app::PayeeSetInHeading(7, 27));
    // Both arguments matter: 3 is refused together with 7 but accepted together with 6 below.
    EXPECT_FALSE(app::PayeeSetInHeading(7, 3));
    EXPECT_TRUE(app::PayeeSetInHeading(7, 5));
    EXPECT_TRUE(app::PayeeSetInHeading(6, 3));
    EXPECT_TRUE(app::IsPayeeReportGroup(901));
    EXPECT_FALSE(app::IsPayeeReportGroup(8));
    // With equal years the result is the first month given, 5; when the second year is later, the
    // second month, 4, is returned.
    EXPECT_EQ(app::QtrStartMonth(5, 2023, 4, 2023), 5);
    EXPECT_EQ(app::QtrStartMonth(5, 2023, 4, 2024), 4);
    EXPECT_EQ(app::QtrFirstMonth(12), 10);
    // Neighbouring months can lie in different quarters, and the same month of another year is
    // never the same quarter.
    EXPECT_FALSE(app::SameQuarter(3, 2023, 4, 2023));
    EXPECT_TRUE(app::SameQuarter(4, 2023, 6, 2023));
    EXPECT_FALSE(app::SameQuarter(4, 2023, 4, 2024));
    // Each month has a key letter of its own, so where the first letter is already taken a later
    // one is marked: May uses y, June u, July l and August g.
    const char* keys[] = {"&January", "&February", "&March", "&April", "Ma&y", "J&une",
                          "Ju&ly", "Au&gust", "&September", "&October", "&November", "&December"};
    const char* names[] = {"January", "February", "March", "April", "May", "June",
                           "July", "August", "September", "October", "November", "December"};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(app::MonthHotkeyCaption(names[i]), QLatin1String(keys[i]));
    int month = 13;
    // The month is corrected in place: 13 is out of range and becomes 1.
    app::SetValidMonth(month);
    EXPECT_EQ(month, 1);
    EXPECT_EQ(app::MonthOrDefault(0, 7), 7);
    // 5 lies outside the range 1 to 4, so the last argument, 9, is returned.
    EXPECT_EQ(app::ValueInRangeOr(5, 1, 4, 9), 9);
}

TEST_F(Calendar, MonthBoundariesAndDifferences) {
    EXPECT_EQ(app::FirstOfMonth(2, 2024), QDate(2024, 2, 1));
    EXPECT_EQ(app::EndOfMonth(2, 2024), QDate(2024, 2, 29));
    EXPECT_EQ(app::EndOfMonth(2, 2023), QDate(2023, 2, 28));
    // December is the month whose end touches the next year; the result must stay in 1999.
    EXPECT_EQ(app::EndOfMonth(12, 1999), QDate(1999, 12, 31));
    // The later date comes first for a positive result, and 29 shows that the leap day is counted.
    EXPECT_EQ(app::DateDiffDays(QDate(2024, 3, 1), QDate(2024, 2, 1)), 29);
    EXPECT_EQ(app::DateDiffDays(QDate(1899, 12, 31), QDate()), 1);  // the zero date is 30 Dec 1899
    EXPECT_TRUE(ui->shown().isEmpty());

    ui->addAnswers({QStringLiteral("Ignore")});
    // Ignore skips the failed conversion, and the caller receives an invalid date that it has to
    // test for.
    EXPECT_FALSE(app::EndOfMonth(13, 2023).isValid());
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text,
              "Error:Type mismatch 13 with Converting date to end of month(13) year(2023)");
    EXPECT_EQ(ui->shown()[0].defaultButton, "Abort");
}

TEST(DayNumbers, CountFromFirstJanuary1980AndStayDistinctBefore) {
    struct Case { int day, month, twoDigitYear; int32_t number; };
    // 1 January 1980 is day 1 and earlier days go down through 0. Two-digit years from 40 to 99
    // mean the 1900s and 0 to 39 the 2000s. So 1 January 00 is 20 years of 365 days, plus 5 leap
    // days, plus 1: 7306. The last two rows are the ends of the range, 1940 and 2039.
    const Case cases[] = {{1, 1, 80, 1},      {1, 3, 80, 61},      {1, 1, 81, 367},   {1, 1, 0, 7306},
                          {31, 12, 79, 0},    {31, 12, 76, -1095}, {1, 1, 77, -1094}, {1, 3, 76, -1400},
                          {28, 2, 76, -1402}, {1, 1, 40, -14609}, {31, 12, 39, 21915}};
    for (const Case& c : cases) {
        EXPECT_EQ(app::DayNumberFromDMY(c.day, c.month, c.twoDigitYear), c.number)
            << c.day << "/" << c.month << "/" << c.twoDigitYear;
        // The same day is also numbered by way of a full date, so FourDigitYear and
        // DayNumberFromDMY must place the century alike.
        const QDate date(app::FourDigitYear(c.twoDigitYear), c.month, c.day);
        EXPECT_EQ(app::DayNumberOfDate(date), c.number) << date.toString().toStdString();
    }
    // Every day from 1940 to 2039 has its own number, one more than the day before.
    int32_t previous = app::DayNumberOfDate(QDate(1939, 12, 31));
    // The day before the range was numbered from a full date, because the two-digit year 39 would
    // mean 2039.
    for (QDate d(1940, 1, 1); d.year() < 2040; d = d.addDays(1)) {
        const int32_t n = app::DayNumberFromDMY(d.day(), d.month(), d.year() % 100);
        // Stops at the first gap, as one wrong day would otherwise be reported again and again in
        // a loop of about 36500 days.
        ASSERT_EQ(n, previous + 1) << d.toString().toStdString();
        previous = n;
    }
    // The offset counts years from 1980. -80 stands for year 00 and is raised by 100 to 20, which
    // is the year 2000.
    int offset = -80;  // two-digit year 00
    int32_t n = 0;
    app::DayNumber(1, 1, offset, n);
    EXPECT_EQ(offset, 20);  // the caller's offset is raised too
    EXPECT_EQ(n, 7306);
}

TEST(DayNumbers, OfDateWordsUseTheWordsFullYear) {
    EXPECT_EQ(app::DayNumberOfDateWord(app::PackDateWord(1, 1, 0)), 7306);
    EXPECT_EQ(app::DayNumberOfDateWord(app::PackDateWord(31, 12, 76)), -1095);
    // 2041 stays in 2041 (not 1941).
    EXPECT_EQ(app::DayNumberOfDateWord(app::PackDateWord(1, 1, 41)),
              app::DayNumberOfDate(QDate(2041, 1, 1)));
    // An empty date word gives 0, the number that 31 December 1979 has too.
    EXPECT_EQ(app::DayNumberOfDateWord(0), 0);
}

// A month's end is its real last day: the February of a leap year ends on the 29th wherever it stands in the fiscal
// year, though the days table keeps 28 for it. Days through a period count the leap day as well (2008: 366).
TEST_F(Calendar, PeriodsEndOnTheirRealLastDay) {
    // The rows move February through the fiscal year: period 2 from January, 8 from July and 12
    // from March. From July or March it falls in the year after the one in the calendar text, so
    // 2007 is the leap case there. Periods 0 and 13 have no last day and give 0.
    const struct {
        const char* calendar;
        int period, lastDay;
    } cases[] = {
        {"JanFebMarAprMayJunJulAugSepOctNovDec2008", 2, 29},  // February 2008
        {"JanFebMarAprMayJunJulAugSepOctNovDec2007", 2, 28},
        {"JanFebMarAprMayJunJulAugSepOctNovDec2008", 4, 30},
        {"JulAugSepOctNovDecJanFebMarAprMayJun2007", 8, 29},  // February 2008, in the year from July 2007
        {"JulAugSepOctNovDecJanFebMarAprMayJun2008", 8, 28},  // February 2009
        {"MarAprMayJunJulAugSepOctNovDecJanFeb2007", 12, 29},  // the year ends on 29 February 2008
        {"JanFebMarAprMayJunJulAugSepOctNovDec2100", 2, 28},  // no leap year
        {"JanFebMarAprMayJunJulAugSepOctNovDec2000", 2, 29},
        {"JanFebMarAprMayJunJulAugSepOctNovDec2008", 0, 0},
        {"JanFebMarAprMayJunJulAugSepOctNovDec2008", 13, 0},
    };
    for (const auto& c : cases) {
        // PeriodLastDay takes no calendar and works from the one switched in, so each row must
        // switch first.
        use(QString::fromLatin1(c.calendar));
        EXPECT_EQ(app::PeriodLastDay(c.period), c.lastDay) << c.calendar << " " << c.period;
    }
    use(QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec2008"));
    EXPECT_EQ(app::PeriodDaysThrough(1), 31);
    // 31 + 29 + 31 days; the cumulative table built from 28 would give 90.
    EXPECT_EQ(app::PeriodDaysThrough(3), 91);
    EXPECT_EQ(app::PeriodDaysThrough(12), 366);
    EXPECT_EQ(app::PeriodDaysThrough(0), 0);
    EXPECT_EQ(app::PeriodEndWord(2), app::DateToDateWord(QDate(2008, 2, 29)));
    // The year of another calendar year: February 2009 of the fiscal year 2008 from July, 2008 itself from January.
    use(QStringLiteral("JulAugSepOctNovDecJanFebMarAprMayJun2007"));
    EXPECT_EQ(app::PeriodLastDayOfYear(8, 2008), 28);
    EXPECT_EQ(app::PeriodLastDayOfYear(8, 2007), 29);
    int month = 0;
    QString yearText;
    // The day comes from PeriodLastDay and not from GLOBAL.IMonthDays, whose 28 would give the
    // wrong month end here.
    EXPECT_EQ(app::AsOfDateCaption(8, app::PeriodLastDay(8), month, yearText), "As of: February 29, 2008");
    use(QStringLiteral("MarAprMayJunJulAugSepOctNovDecJanFeb2007"));
    // The fiscal year ends with period 12, which is February 2008 in this calendar, so the leap
    // day must reach the year's end as well.
    EXPECT_EQ(app::FiscalYearEndWord(), app::DateToDateWord(QDate(2008, 2, 29)));
}
