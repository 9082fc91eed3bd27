#pragma once
// Ranges of fiscal months and years chosen in the period dialogs, their button captions and checks.
#include <QString>

namespace app {

int MonthsInRange(int fromMonth, int fromYear, int toMonth, int toYear);
int CountMonthsInRange(int fromMonth, int fromYear, int toMonth, int toYear);
bool InPeriodRange(int month, int year, int fromMonth, int fromYear, int toMonth, int toYear);
// "Period R&ange (Apr 23 - Mar 24)..." from the 12-character name fields.
QString PeriodRangeCaption(const QString& names, int fromMonth, int fromYear, int toMonth, int toYear);
// Whether fiscal period f comes no later than t within one calendar year of the calendar string.
bool IsCalendarOrderOK(int f, int t, const QString& calendar);
// The years a range dialog or the report runner lets a run be chosen for: no report is run for another.
inline constexpr int kFirstChosenYear = 1950;
inline constexpr int kLastChosenYear = 2049;
// The year box rule: 50..99 -> 19xx, 0..49 -> 20xx, 1950..2049 as is; False for any other text.
bool NormalYearText(QString& text);

// "&Month && Year (Dec 21 - 23)..."
QString MonthYearCaption(const QString& names, int month, int fromYear, int toYear);

// The date line of the transaction reports from the packed dates in ICommon(80) and ICommon(81): "" without a
// start date, "For: " and the date when both are equal, else "From: ", the start, "  To: " and the end.
QString DateRangeText();
}  // namespace app
