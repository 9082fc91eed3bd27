#pragma once
// The fiscal calendar shared by the whole program: period names, days per period and their running sums.
// The calendar string is 12 three-letter month abbreviations in fiscal order followed by the 4-digit year of the
// first fiscal period ("AprMayJunJulAugSepOctNovDecJanFebMar2023" = April 2023 to March 2024). A calendar that does
// not begin with "Jan" is fiscal: its periods from January's place onward lie in the following calendar year.
//
// Texts: the signed number text of a number has a leading blank when it is not negative; the plain number text has
// none; the two-digit text is the last two digits, zero-padded.
//
// Dates: a date value is a QDate; the zero date (30 December 1899) is the null QDate, as the field readers give it.
// A calendar string that is too short or starts with no month abbreviation never crashes a routine: missing
// characters read as blanks and missing numbers as 0.
#include <QDate>
#include <QString>
#include <array>
#include <cstdint>

namespace app {

// Builds the 144-character month-name table (12 fields of 12 characters, fiscal order) from GLOBAL.sCalendar.
void SetPeriodNames(QString& names);
// Calendar month 1..12 of fiscal period p of GLOBAL.sCalendar.
int CalMonthFromFiscalMonth(int p);
// Calendar year of fiscal period p; outside 1..12 a box "Invalid month: 13 for YrCalNormalFromMonth" and 0.
int YrCalNormalFromMonth(int p);
int PeriodYearAsGiven(int p, int year);
// True when day 1 of the calendar month lies inside the fiscal year of the calendar string (its last day taken
// from GLOBAL.IMonthDays(12)).
bool MonthInFiscalYear(int month, int year, const QString& calendar);
bool IsFiscalCalendar(const QString& calendar);
// Characters 37-40 of GLOBAL.sCalendar as a number; 0 when the string is shorter than 40 characters.
int FiscalYearNumber();
// The calendar year of fiscal period p (1..12) of the current fiscal year: the periods after December's belong to
// the next calendar year.
int YearOfFiscalMonth(int p);
// "07" for 2007.
QString TwoDigitYear(int year);
QString FiscalMonthAbbrev(int p);  // "" outside 1..12
QString FiscalMonthName(int p);    // field p of GLOBAL.sMonthNames, 12 characters; "" outside 1..12
QString FiscalYearText(const QString& calendar);       // "2023" or "2023-2024"
QString ShortFiscalYearText(const QString& calendar);  // "2023" or "23-24" ("99-00")
QString FiscalYearCaption(const QString& calendar);    // "Year: " + FiscalYearText
QString YearSpanCaption(int first, int second);        // "Year: 2022 - 2023"
int YearFromFiscalYearText(const QString& text);       // "2023" -> 2023; "23-24" -> 2023, "50-51" -> 1950
// The text of day `day` of period p ("Apr  30 2023 ", "Jan  31  2024"); month gets the calendar month and
// yearText the year part. A period outside 1..12 raises the Retry-default error box; Abort gives "".
QString AsOfDateText(int p, int day, int& month, QString& yearText);
void SetValidMonth(int& month);
int MonthOrDefault(int month, int defaultMonth);
int ValueInRangeOr(int value, int low, int high, int defaultValue);

// The calendar switch before each entity of a report run: the entity's calendar string takes the run's GLOBAL.IYear
// (when above 0); when it differs from GLOBAL.sCalendar the days table is rotated to the new start month, the running
// sums are recomputed and GLOBAL.IPeriod follows its month; then GLOBAL.sCalendar, GLOBAL.IYear and the period names
// are set from it.
void SwitchFiscalCalendar(const QString& entityCalendar);

// The months of a calendar year, as a calendar string begins with them in a year that begins in January.
inline constexpr const char* kCalendarMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";

// The period of calendar `to` that is the same month of the year as period p of calendar `from` (December is
// period 12 of a January year and period 6 of a July year); p itself when it is no period or a calendar names no
// such month.
int SameMonthInCalendar(int p, const QString& from, const QString& to);
// The same month as period p of the fiscal year `fromYear` (its first period's calendar year) of calendar `from`,
// in calendar `to`: the fiscal year of `to` that holds it (its first period's calendar year) and its period there.
// December 2008, period 12 of a January year 2008, is period 6 of the July year 2008; June 2008 is period 12 of the
// July year 2007.
void SameMonthInYear(int p, const QString& from, int fromYear, const QString& to, int& toYear, int& toPeriod);

// The three letters of period p (three blanks for 0).
QString FiscalMonthAbbr(int p);

// GLOBAL.IMonthDaysCum from GLOBAL.IMonthDays (element 0 = 0).
void SetCumPeriodDays();
// The real last day of fiscal period p of GLOBAL.sCalendar: 29 for the February of a leap year, where the days
// table keeps 28 for every February. GLOBAL.IMonthDays(p) when the calendar names no month there; 0 outside 1..12.
int PeriodLastDay(int p);
// The same for period p of the fiscal year `fiscalYear` (its first period's calendar year) of GLOBAL.sCalendar.
int PeriodLastDayOfYear(int p, int fiscalYear);
// The days from the first day of the fiscal year to the end of period p, each month counted with its real length
// (0 for p below 1).
int PeriodDaysThrough(int p);
// Element i of the table moves to slot i + shift (wrapping past 12).
void RotateMonthDays(std::array<int, 13>& table, int shift);

// "As of: " and the long date of day `day` of period p; today's date when that month is the month of GLOBAL.sToday.
QString AsOfDateCaption(int p, int day, int& month, QString& yearText);
// "&Month (April)..."; "&Month ()..." for period 0.
QString MonthButtonCaption(int p);
// False only for report group 7 with report number 3, 4 or 27.
bool PayeeSetInHeading(int group, int reportNo);
bool IsPayeeReportGroup(int group);  // 7, 9 and 901
// Cents rounded to whole dollars (halves away from zero), still in cents.
void RoundCentsToDollars(double cents, double& rounded);
// Lets the user choose a period of GLOBAL.sMonthNames in the month option box; unchanged on Cancel.
void SelectMonthBox(int16_t& month);

// Position of the access-key letter of a month name: 3 for "May", "Jul", "Aug"; 2 for "Jun", "Act"; else 1.
int MonthHotkeyPosition(const QString& name);
// The name with "&" before its access-key letter ("Ma&y", "J&une", "&January").
QString MonthHotkeyCaption(const QString& name);

// The option box "Month" with one option per 12-character field of names, 19 cells wide at the given row and
// column, month preselected. True and month set to the chosen option; False and month unchanged on Cancel.
bool ChooseFromMonthList(int16_t& month, const QString& names, int topRow, int leftColumn);

int QtrFirstMonth(int month);
int QtrStartMonth(int startMonth, int startYear, int month, int year);
bool SameQuarter(int month1, int year1, int month2, int year2);

// Day 1 of the month; a month or year that makes no date shows the conversion error box and gives the zero date.
QDate FirstOfMonth(int month, int year);
QDate EndOfMonth(int month, int year);
// date1 - date2 in days (the zero date counts as 30 December 1899).
int32_t DateDiffDays(const QDate& date1, const QDate& date2);
// The date of a packed date word; the zero date for 0 and for a word that makes no date.
QDate DateWordToDate(int16_t word);

// A day count with 1 January 1980 as day 1, distinct for every day (before 1980 too). yearOffset is the year minus
// 1980; an offset below -40 is a two-digit year of the 2000s and gets 100 added (the caller's variable as well).
void DayNumber(int day, int month, int& yearOffset, int32_t& result);
int32_t DayNumberFromDMY(int day, int month, int twoDigitYear);
int32_t DayNumberOfDateWord(int16_t word);
// The same count for a full date (1980-01-01 = 1).
int32_t DayNumberOfDate(const QDate& date);

}  // namespace app
