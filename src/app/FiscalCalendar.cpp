/*
 * Converts fiscal periods to calendar months, years, names and day counts, and does the date
 * arithmetic that goes with them. Most period routines read the calendar string in GLOBAL: a
 * month's place in it gives the period, and the place of January or December shows where the
 * calendar year changes. The days table, its running sums, the current period and the name table
 * must stay in step with that string, so a change of calendar goes through SwitchFiscalCalendar.
 * Quarters, packed date words and day numbers need no calendar.
 */
#include "app/FiscalCalendar.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/CommonArea.h"
#include "app/DateTexts.h"
#include "app/ErrorTexts.h"
#include "app/MessageBoxes.h"
#include "app/NumberHelpers.h"
#include "app/OptionBox.h"
#include "platform/DateValues.h"
#include "platform/ErrorBox.h"
#include "platform/NumberFormat.h"
#include "platform/UiService.h"

namespace {
// A 1-based position q in this string gives the month as (q + 2) / 3: "Apr" is at 10, so 12 / 3 =
// 4. An abbreviation that is not found has position 0 and gives month 0.
const QString kMonthAbbrevs = QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec");
// Six characters of ending per month, January first: the abbreviation plus its ending spells the full name.
const QString kEndings =
    QStringLiteral("uary  ruary ch    il          e     y     ust   temberober  ember ember ");
const QString kCrLf = QStringLiteral("\r\n");
// The date boxes' Help button opens the help at its first page.
const QString kHelpFirstPage = QStringLiteral("Index");

// InStr: 1-based position of the first occurrence, 0 when absent.
int inStr(const QString& text, const QString& part) { return text.indexOf(part) + 1; }

bool beginsWithJan(const QString& calendar) { return calendar.left(3) == QLatin1String("Jan"); }

QString plainNumber(long n) { return QString::number(n); }
QString signedNumber(long n) { return platform::SignedNumberText(n); }

// The added 100 keeps a negative remainder in range, and 100 wraps to "00", which is how the year
// after 99 is written.
QString twoDigitText(int n) {
    const int v = ((n % 100) + 100) % 100;
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

int calendarYear(const QString& calendar) { return static_cast<int>(platform::Val(calendar.mid(36))); }

// Floor division, so that counts before 1980 stay one day apart.
int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
}  // namespace

namespace app {

// Fills 12-character fields with the abbreviation at offset 0, its ending at offset 3 and three
// blanks. The endings are rotated once to the starting month, so they fit only when the calendar's
// months follow in natural order. For an April start s is 4, and the 18 characters for January to
// March move to the end.
void SetPeriodNames(QString& names) {
    const QString& cal = GLOBAL.sCalendar;
    int s = (inStr(kMonthAbbrevs, cal.left(3)) + 2) / 3;
    if (s < 1) s = 1;  // an unreadable calendar names its periods from January
    const QString rotated = kEndings.mid(6 * s - 6) + kEndings.left(6 * s - 6);
    QString out(144, QLatin1Char(' '));
    for (int i = 1; i <= 12; ++i) {
        const QString abbrev = cal.mid(3 * i - 3, 3).leftJustified(3, QLatin1Char(' '));
        out.replace(12 * i - 12, 3, abbrev);
        out.replace(12 * i - 9, 6, rotated.mid(6 * i - 6, 6));
    }
    names = out;
}

// With January as period k, inStr / 3 is k - 1. In an April calendar "Jan" is at 28, so 28 / 3 = 9
// and a = 3: period 1 gives month 4, and period 10 gives 13, wrapped to 1.
int CalMonthFromFiscalMonth(int p) {
    const QString& cal = GLOBAL.sCalendar;
    if (beginsWithJan(cal)) return p;
    const int a = 12 - inStr(cal, QStringLiteral("Jan")) / 3;
    int month = p + a;
    if (month > 12) month -= 12;
    return month;
}

int YrCalNormalFromMonth(int p) {
    if (p < 1 || p > 12) {
        platform::MessageBoxRequest box;
        box.text = QStringLiteral("Invalid month:") + signedNumber(p) + QStringLiteral(" for YrCalNormalFromMonth");
        box.title = GLOBAL.sTitle;
        box.buttons = platform::MB_OK;
        platform::ui().messageBox(box);
        return 0;
    }
    const QString& cal = GLOBAL.sCalendar;
    const int year = static_cast<int>(platform::Val(cal.right(4)));
    if (beginsWithJan(cal)) return year;
    // The sum is January's own period number. In an April 2023 calendar it is 10, so period 9 is
    // in 2023 and period 10 in 2024.
    return p >= inStr(cal, QStringLiteral("Jan")) / 3 + 1 ? year + 1 : year;
}

int PeriodYearAsGiven(int /*p*/, int year) { return year; }

bool MonthInFiscalYear(int month, int year, const QString& calendar) {
    const int startYear = static_cast<int>(platform::Val(calendar.right(4)));
    const int startMonth = (inStr(kMonthAbbrevs, calendar.left(3)) + 2) / 3;
    const int endMonth = (inStr(kMonthAbbrevs, calendar.mid(33, 3)) + 2) / 3;
    // Month 0 means an abbreviation was not recognised; leaving here keeps it out of the dates
    // built below.
    if (startMonth < 1 || endMonth < 1) return false;
    const QDate start(startYear, startMonth, 1);
    const int endYear = beginsWithJan(calendar) ? startYear : startYear + 1;
    // The end day comes from the shared days table; a day past the month's end runs on into the next month.
    const QDate end = QDate(endYear, endMonth, 1).addDays(GLOBAL.IMonthDays[12] - 1);
    // A month outside 1..12 asks through the month-start box and then lies outside every year.
    const QDate first = FirstOfMonth(month, year);
    if (!first.isValid()) return false;
    // Just day 1 of the month is compared. With a 31-day last period, an April 2023 calendar runs
    // to 31 March 2024: March 2024 is inside and April 2024 outside.
    return first >= start && first <= end;
}

bool IsFiscalCalendar(const QString& calendar) { return !beginsWithJan(calendar); }

int FiscalYearNumber() {
    if (GLOBAL.sCalendar.size() < 40) return 0;
    // toInt needs the whole field to be a number, so a stray letter in it gives 0.
    return GLOBAL.sCalendar.mid(36, 4).trimmed().toInt();
}

QString FiscalMonthAbbrev(int p) {
    if (p < 1 || p > 12) return QString();
    return GLOBAL.sCalendar.mid(3 * p - 3, 3);
}

QString FiscalMonthName(int p) {
    if (p < 1 || p > 12) return QString();
    return GLOBAL.sMonthNames.mid(12 * p - 12, 12);
}

QString FiscalYearText(const QString& calendar) {
    if (beginsWithJan(calendar)) return calendar.mid(36);
    return calendar.mid(36) + QLatin1Char('-') +
           app::RJustInt(static_cast<int16_t>(platform::Val(calendar.mid(36, 4)) + 1), 4);
}

QString ShortFiscalYearText(const QString& calendar) {
    if (beginsWithJan(calendar)) return calendar.right(4);
    const QString yy = calendar.right(2);
    return yy + QLatin1Char('-') + twoDigitText(static_cast<int>(platform::Val(yy)) + 1);
}

QString FiscalYearCaption(const QString& calendar) { return QStringLiteral("Year: ") + FiscalYearText(calendar); }

QString YearSpanCaption(int first, int second) {
    return QStringLiteral("Year: ") + plainNumber(first) + QStringLiteral(" - ") + plainNumber(second);
}

// Reads the short form that ShortFiscalYearText makes: with a dash present, the first two
// characters alone decide. They must therefore be the two-digit start year, not the start of a
// four-digit one. Below 50 means the 2000s.
int YearFromFiscalYearText(const QString& text) {
    if (!text.contains(QLatin1Char('-'))) return static_cast<int>(platform::Val(text));
    const int h = static_cast<int>(platform::Val(text.left(2)));
    return h < 50 ? 2000 + h : 1900 + h;
}

// Works in three steps, with December's period from the first deciding the year in the third. For
// an April 2023 calendar dec is 9: period 1 gives month 1 - 9 + 12 = 4 and keeps 2023, while
// period 10 gives month 1 and 2024. The signed number text brings its own leading blank, hence the
// double blanks in the result.
QString AsOfDateText(int p, int day, int& month, QString& yearText) {
    const QString& cal = GLOBAL.sCalendar;
    QString name;
    QString result;
    yearText.clear();
    int dec = 0;
    platform::StepRunner run(
        [&](const platform::RuntimeError& e) {
            return app::RunTimeErrorText(static_cast<int16_t>(e.number())) + kCrLf +
                   QStringLiteral("Error trying create Date for:") + signedNumber(p) + QLatin1Char('/') +
                   signedNumber(day) + QLatin1Char('/') + yearText + kCrLf + kCrLf +
                   QStringLiteral("Select Abort to exit.") + kCrLf + QStringLiteral("Select Ignore to skip and continue.");
        },
        platform::StepRunner::Default::Retry);
    run.setHelpTopic(kHelpFirstPage);
    run.step([&] {
        dec = (inStr(cal, QStringLiteral("Dec")) + 2) / 3;
        month = p > dec ? p - dec : p - dec + 12;
    });
    run.step([&] {
        // Checked explicitly because mid would return an empty or wrong piece of text without
        // raising anything.
        if (p < 1 || p > 12) throw platform::RuntimeError(5, QStringLiteral("Invalid procedure call or argument"));
        name = GLOBAL.sMonthNames.mid(12 * p - 12, 12);
        while (name.endsWith(QLatin1Char(' '))) name.chop(1);
    });
    run.step([&] {
        if (beginsWithJan(cal)) {
            yearText = cal.mid(36) + QLatin1Char(' ');
            return;
        }
        const int d = (inStr(cal, name.left(3)) + 2) / 3;
        if (dec < d) yearText = signedNumber(static_cast<long>(platform::Val(cal.mid(36))) + 1);
        else yearText = cal.mid(36) + QLatin1Char(' ');
    });
    if (run.aborted()) return QString();
    result = name.left(3) + QLatin1Char(' ') + signedNumber(day) + QLatin1Char(' ') + yearText;
    return result;
}

void SetValidMonth(int& month) {
    if (month < 1 || month > 12) month = 1;
}

int MonthOrDefault(int month, int defaultMonth) { return (month >= 1 && month <= 12) ? month : defaultMonth; }

int ValueInRangeOr(int value, int low, int high, int defaultValue) {
    return (value >= low && value <= high) ? value : defaultValue;
}

void SwitchFiscalCalendar(const QString& entityCalendar) {
    QString cal = entityCalendar;
    // The first 36 characters are the months; only the year behind them is replaced by the run's
    // year.
    if (GLOBAL.IYear > 0 && calendarYear(cal) != GLOBAL.IYear) cal = cal.left(36) + plainNumber(GLOBAL.IYear);
    if (cal != GLOBAL.sCalendar) {
        // The shift is the distance from the old first month to its place in the new calendar.
        // From January to April it is 28 / 3 = 9, so December moves from period 12 to 21 - 12 = 9.
        // If only the year differs the shift is 0. GLOBAL.sCalendar must still hold the old
        // calendar here, so it is assigned after this block.
        const int shift = inStr(cal, GLOBAL.sCalendar.left(3)) / 3;
        app::RotateMonthDays(GLOBAL.IMonthDays, shift);
        app::SetCumPeriodDays();
        GLOBAL.IPeriod += shift;
        if (GLOBAL.IPeriod > 12) GLOBAL.IPeriod -= 12;
    }
    GLOBAL.sCalendar = cal;
    GLOBAL.IYear = calendarYear(cal);
    SetPeriodNames(GLOBAL.sMonthNames);
}

int SameMonthInCalendar(int p, const QString& from, const QString& to) {
    if (p < 1 || p > 12 || from.size() < 36 || to.size() < 36) return p;
    // Months are compared field by field, so letters that straddle two abbreviations cannot match.
    const QStringView month = QStringView(from).mid(3 * (p - 1), 3);
    for (int q = 1; q <= 12; ++q)
        if (QStringView(to).mid(3 * (q - 1), 3) == month) return q;
    return p;
}

// Goes through the calendar year: a month earlier than the first month of its fiscal year belongs
// to the following calendar year. Period 12 of the July year 2007 is month 6, below 7, so it is
// June 2008; a January calendar then gives year 2008, period 6.
void SameMonthInYear(int p, const QString& from, int fromYear, const QString& to, int& toYear, int& toPeriod) {
    const QString months = QString::fromLatin1(kCalendarMonths);
    const int month = SameMonthInCalendar(p, from, months);
    const int fromFirst = SameMonthInCalendar(1, from, months), toFirst = SameMonthInCalendar(1, to, months);
    const int calendarYear = fromYear + (month < fromFirst ? 1 : 0);
    toYear = calendarYear - (month < toFirst ? 1 : 0);
    toPeriod = SameMonthInCalendar(p, from, to);
}

QString FiscalMonthAbbr(int p) {
    if (p < 0) return QString();
    // The three blanks in front move the months up one field, so p = 0 reads blanks and p = 1 the
    // first month.
    return (QStringLiteral("   ") + GLOBAL.sCalendar).mid(3 * p, 3);
}

// Element p holds the days through period p, so element p - 1 holds the days before it. Must run
// again after any change to GLOBAL.IMonthDays.
void SetCumPeriodDays() {
    GLOBAL.IMonthDaysCum[0] = 0;
    for (int i = 1; i <= 12; ++i) GLOBAL.IMonthDaysCum[i] = GLOBAL.IMonthDaysCum[i - 1] + GLOBAL.IMonthDays[i];
}

int PeriodLastDayOfYear(int p, int fiscalYear) {
    if (p < 1 || p > 12) return 0;
    const QString& cal = GLOBAL.sCalendar;
    const int month = (inStr(kMonthAbbrevs, cal.mid(3 * p - 3, 3)) + 2) / 3;
    // The periods after December's fall in the next calendar year.
    const int decPos = int(cal.left(36).indexOf(QStringLiteral("Dec"))) / 3 + 1;
    // February is period 11 of an April year. With fiscalYear 2023 and December at period 9 the
    // year becomes 2024, and the last day is 29.
    const int year = IsFiscalCalendar(cal) && decPos >= 1 && p > decPos ? fiscalYear + 1 : fiscalYear;
    // The lower limit of 1 keeps the date constructible when the month was not recognised; the
    // return line then takes the days table instead.
    const QDate first(year, std::max(month, 1), 1);
    return month >= 1 && first.isValid() ? first.daysInMonth() : GLOBAL.IMonthDays[size_t(p)];
}

int PeriodLastDay(int p) { return PeriodLastDayOfYear(p, FiscalYearNumber()); }

int PeriodDaysThrough(int p) {
    int days = 0;
    // A period above 12 counts as the full year. In a January calendar for 2024, period 2 gives 31
    // + 29 = 60.
    for (int i = 1; i <= std::min(p, 12); ++i) days += PeriodLastDay(i);
    return days;
}

void RotateMonthDays(std::array<int, 13>& table, int shift) {
    // Slots are overwritten before they would be read, so the values come from a copy. With shift
    // 9, element 1 goes to slot 10 and element 4 to 13, wrapped to 1. Element 0 stays as it is,
    // and a negative shift wraps upwards.
    const std::array<int, 13> copy = table;
    for (int i = 1; i <= 12; ++i) {
        int slot = i + shift;
        while (slot > 12) slot -= 12;
        while (slot < 1) slot += 12;
        table[slot] = copy[i];
    }
}

QString AsOfDateCaption(int p, int day, int& month, QString& yearText) {
    QString caption = QStringLiteral("As of: ");
    QString taken;
    platform::StepRunner run(
        [&](const platform::RuntimeError& e) {
            return app::RunTimeErrorText(static_cast<int16_t>(e.number())) + kCrLf +
                   QStringLiteral("Error trying create As of Date for:") + signedNumber(p) + QLatin1Char('/') +
                   signedNumber(day) + QLatin1Char('/') + yearText + kCrLf + kCrLf +
                   QStringLiteral("Select Abort to exit.") + kCrLf + QStringLiteral("Select Ignore to skip and continue.");
        },
        platform::StepRunner::Default::Retry);
    run.setHelpTopic(kHelpFirstPage);
    // month and yearText are filled by this call and keep describing the period even when today's
    // date is shown instead.
    run.step([&] { taken = app::AsOfDateText(p, day, month, yearText); });
    run.step([&] {
        // An as-of period that is the current month shows today's date.
        const QDate asOf = platform::DateFromText(taken);
        const QDate today = platform::DateFromText(GLOBAL.sToday);
        // Both dates must be readable; otherwise the text made from the period is kept.
        if (asOf.isValid() && today.isValid() && asOf.month() == today.month() && asOf.year() == today.year())
            taken = GLOBAL.sToday;
    });
    run.step([&] { caption += app::LongDateText(taken).trimmed(); });
    if (run.aborted()) return QStringLiteral("As of: ");
    return caption;
}

QString MonthButtonCaption(int p) {
    QString name = app::FiscalMonthName(p);
    while (name.endsWith(QLatin1Char(' '))) name.chop(1);
    return QStringLiteral("&Month (") + name + QStringLiteral(")...");
}

bool PayeeSetInHeading(int group, int reportNo) {
    return !(group == 7 && (reportNo == 3 || reportNo == 4 || reportNo == 27));
}

bool IsPayeeReportGroup(int group) { return group == 7 || group == 9 || group == 901; }

void RoundCentsToDollars(double cents, double& rounded) {
    // Amounts under half a dollar end here as plain 0; the formula below would turn -30 into a
    // negative zero.
    if (std::fabs(cents) < 50) {
        rounded = 0;
        return;
    }
    // Half a dollar is added away from zero and the rest cut off: 149 gives 1.99 and so 100 cents,
    // 150 gives 200, and -150 gives -200.
    const double whole = cents > 0 ? std::trunc((cents + 50) / 100) : std::trunc((cents - 50) / 100);
    rounded = whole * 100;
}

void SelectMonthBox(int16_t& month) { app::ChooseFromMonthList(month, GLOBAL.sMonthNames, 7, 40); }

// The positions give the twelve English months different letters: J, F, M, A, Y, U, L, G, S, O, N,
// D. Changing one can make two options answer to the same key.
int MonthHotkeyPosition(const QString& name) {
    const QString head = name.left(3);
    if (head == QLatin1String("May") || head == QLatin1String("Jul") || head == QLatin1String("Aug")) return 3;
    if (head == QLatin1String("Jun") || head == QLatin1String("Act")) return 2;
    return 1;
}

QString MonthHotkeyCaption(const QString& name) {
    const int pos = MonthHotkeyPosition(name);
    if (name.size() < pos) return name;
    return name.left(pos - 1) + QLatin1Char('&') + name.mid(pos - 1);
}

bool ChooseFromMonthList(int16_t& month, const QString& names, int topRow, int leftColumn) {
    const int count = static_cast<int>(names.size()) / 12;
    // Element 0 holds the box title, with a filler key beside it, so options count from 1 and the
    // chosen number is directly the period.
    std::vector<QString> captions{QStringLiteral("Month")};
    std::vector<int16_t> keys{0};
    for (int i = 0; i < count; ++i) {
        captions.push_back(names.mid(i * 12, 12));
        keys.push_back(static_cast<int16_t>(app::MonthHotkeyPosition(captions.back())));
    }
    int selected = month;
    int width = 19;
    int top = topRow;
    int left = leftColumn;
    const int chosen = app::ShowOptionBox(captions, keys, count, selected, width, top, left, true);
    // month is written only after a choice, which leaves the caller's value alone on Cancel.
    if (chosen <= 0) return false;
    month = static_cast<int16_t>(chosen);
    return true;
}

// Integer division drops the month's place within its quarter: May gives 4 / 3 * 3 + 1 = 4.
int QtrFirstMonth(int month) { return (month - 1) / 3 * 3 + 1; }

int QtrStartMonth(int startMonth, int startYear, int month, int year) {
    const int first = QtrFirstMonth(month);
    // In the starting year a quarter cannot begin before the first month in use: with a start in
    // May, June gives 5 instead of 4.
    if (year == startYear && first < startMonth) return startMonth;
    return first;
}

bool SameQuarter(int month1, int year1, int month2, int year2) {
    return year1 == year2 && (month1 - 1) / 3 == (month2 - 1) / 3;
}

namespace {
const QDate kZeroDate(1899, 12, 30);

QDate monthStart(int month, int year, const QString& what) {
    QDate result;
    platform::StepRunner run([&](const platform::RuntimeError& e) {
        return QStringLiteral("Error:") + e.description() + signedNumber(e.number()) + what + plainNumber(month) +
               QStringLiteral(") year(") + plainNumber(year) + QLatin1Char(')');
    });
    run.step([&] {
        const QDate d(year, month, 1);
        // QDate accepts years below 100, so they are refused separately. result is set only after
        // this test, and stays null when the step fails.
        if (month < 1 || month > 12 || year < 100 || !d.isValid())
            throw platform::RuntimeError(13, QStringLiteral("Type mismatch"));
        result = d;
    });
    return result;
}
}  // namespace

QDate FirstOfMonth(int month, int year) {
    return monthStart(month, year, QStringLiteral(" with Converting date to 1st of month("));
}

QDate EndOfMonth(int month, int year) {
    const QDate first = monthStart(month, year, QStringLiteral(" with Converting date to end of month("));
    if (!first.isValid()) return first;
    // Stepping back from the next month's first day handles month lengths and leap years: February
    // 2024 goes to 1 March and back to the 29th.
    return first.addMonths(1).addDays(-1);
}

int32_t DateDiffDays(const QDate& date1, const QDate& date2) {
    // A null date takes part as the zero date, so 1 January 1900 minus a null date is 2.
    const QDate a = date1.isValid() ? date1 : kZeroDate;
    const QDate b = date2.isValid() ? date2 : kZeroDate;
    return static_cast<int32_t>(a.toJulianDay() - b.toJulianDay());
}

QDate DateWordToDate(int16_t word) {
    if (word == 0) return QDate();
    // Decoded from the bits rather than through the two-digit text, so that codes 20 to 63 stay 2000 to 2043.
    const int w = word;
    // The low five bits are the day, the next four the month and the upper seven a signed year
    // code. The word 22639 is 44 * 512 + 3 * 32 + 15, which is 15 March 2024.
    const int day = w & 31;
    const int month = (w >> 5) & 15;
    const int code = w >> 9;  // arithmetic shift keeps the sign
    const int year = code >= 0 ? 1980 + code : 1944 - code;  // -1 is 1945, -35 is 1979
    const QDate date(year, month, day);
    return date.isValid() ? date : QDate();
}

namespace {
// Days before each month in a year without a leap day; DayNumber adds the leap day itself.
const int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
}

void DayNumber(int day, int month, int& yearOffset, int32_t& result) {
    // Two-digit year 39 arrives as -41 and becomes 59, meaning 2039, while year 40 arrives as -40
    // and stays 1940.
    if (yearOffset < -40) yearOffset += 100;
    const int y = yearOffset;
    // Leap days before the year: floor((y - 1) / 4) + 1 counts 1980, 1984, ... forwards and 1976, 1972, ...
    // backwards, so that every day keeps its own number on both sides of 1980.
    int32_t n = day + 365 * y + floorDiv(y - 1, 4) + 1;
    if (month >= 1 && month <= 12) n += kDaysBefore[month - 1];
    // From March on, a leap year's own extra day is added: 1 March 1980 is 1 + 59 + 1 = 61.
    // Treating every fourth year as a leap year is right from 1940 to 2099.
    if (month > 2 && y % 4 == 0) n += 1;
    result = n;
}

int32_t DayNumberFromDMY(int day, int month, int twoDigitYear) {
    int y = twoDigitYear - 80;
    int32_t n = 0;
    DayNumber(day, month, y, n);
    return n;
}

int32_t DayNumberOfDateWord(int16_t word) {
    // Through the full date: two-digit years 40 to 43 of a word are 2040 to 2043, not 1940 to 1943.
    const QDate date = app::DateWordToDate(word);
    if (!date.isValid()) return 0;
    return DayNumberOfDate(date);
}

int32_t DayNumberOfDate(const QDate& date) {
    if (!date.isValid()) return 0;
    // Counting from 31 December 1979 gives 1 January 1980 the number 1, in line with DayNumber.
    // That base day itself has number 0, the same value a null date gets.
    return static_cast<int32_t>(date.toJulianDay() - QDate(1979, 12, 31).toJulianDay());
}

int YearOfFiscalMonth(int p) {
    const QString cal = GLOBAL.sCalendar;
    int year = FiscalYearNumber();
    // The search stops before the year digits. For an April 2023 calendar December is period 9, so
    // periods 10 to 12 give 2024.
    const int decPos = int(cal.left(36).indexOf(QStringLiteral("Dec"))) / 3 + 1;
    if (IsFiscalCalendar(cal) && decPos >= 1 && p > decPos) ++year;
    return year;
}

QString TwoDigitYear(int year) { return QString::number(year % 100).rightJustified(2, u'0'); }

}  // namespace app
