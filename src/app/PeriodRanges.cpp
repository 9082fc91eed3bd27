/*
 * Counts and tests ranges of months and years, and builds the captions and the date line that
 * describe them. Months run from 1 to 12 within a year, and the captions cut month names out of
 * one text of fixed-width fields.
 */
#include "app/PeriodRanges.h"

#include "app/CommonArea.h"
#include "app/DateTexts.h"
#include "app/FiscalCalendar.h"

namespace app {
namespace {
// Month 4 starts at offset 36; three characters are taken from its field of 12.
QString nameOf(const QString& names, int month) { return names.mid((month - 1) * 12, 3).trimmed(); }
// The second remainder keeps negative years in 0..99: -1 gives 99.
QString twoDigits(int year) { return QStringLiteral("%1").arg(((year % 100) + 100) % 100, 2, 10, QLatin1Char('0')); }
}  // namespace

int MonthsInRange(int fromMonth, int fromYear, int toMonth, int toYear) {
    if (fromYear > toYear) return 0;
    // Within one year a reversed range is not cut to 0 here: month 5 to month 3 gives -1, where
    // CountMonthsInRange gives 0.
    if (fromYear == toYear) return toMonth - fromMonth + 1;
    return 12 * toYear + toMonth - 12 * fromYear - fromMonth + 1;
}

int CountMonthsInRange(int fromMonth, int fromYear, int toMonth, int toYear) {
    if (fromYear > toYear || (fromYear == toYear && fromMonth > toMonth)) return 0;
    // An end month the walk never meets (a thirteenth period, a damaged word) ends the count with the end year.
    int n = 0;
    // Walks month by month: month 11 of one year to month 2 of the next counts 4.
    for (int y = fromYear, m = fromMonth; y <= toYear; ++n) {
        if (y == toYear && m == toMonth) return n + 1;
        if (++m > 12) { m = 1; ++y; }
    }
    return n;
}

bool InPeriodRange(int month, int year, int fromMonth, int fromYear, int toMonth, int toYear) {
    if (year < fromYear || year > toYear) return false;
    if (year == fromYear) return month >= fromMonth && (year != toYear || month <= toMonth);
    if (year == toYear) return month <= toMonth;
    return true;
}

QString PeriodRangeCaption(const QString& names, int fromMonth, int fromYear, int toMonth, int toYear) {
    return QStringLiteral("Period R&ange (") + nameOf(names, fromMonth) + QLatin1Char(' ') + twoDigits(fromYear) +
           QStringLiteral(" - ") + nameOf(names, toMonth) + QLatin1Char(' ') + twoDigits(toYear) +
           QStringLiteral(")...");
}

bool IsCalendarOrderOK(int f, int t, const QString& calendar) {
    // j is the period in which January falls, or 1 if the calendar text has no "Jan".
    int j = 1;
    for (int p = 1; p <= 12; ++p)
        if (calendar.mid((p - 1) * 3, 3) == QLatin1String("Jan")) j = p;
    // Periods from j on come before those below j in the calendar year. With January as period 10,
    // f = 10 and t = 2 pass, while f = 3 and t = 11 fail because January lies between them.
    return f >= j ? (t < j || t >= f) : (f <= t && t < j);
}

bool NormalYearText(QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok) return false;
    // "19" goes before the year's two digits, not before what was typed: "075" is 1975, not 19075.
    if (v >= 50 && v <= 99) {
        text = QStringLiteral("19") + QString::number(int(v));
        return true;
    }
    // One digit is padded, so "7" becomes "2007".
    if (v >= 0 && v <= 49) {
        text = QStringLiteral("20") + QStringLiteral("%1").arg(int(v), 2, 10, QLatin1Char('0'));
        return true;
    }
    return v >= kFirstChosenYear && v <= kLastChosenYear;
}

QString MonthYearCaption(const QString& names, int month, int fromYear, int toYear) {
    return QStringLiteral("&Month && Year (") + nameOf(names, month) + QLatin1Char(' ') + twoDigits(fromYear) +
           QStringLiteral(" - ") + twoDigits(toYear) + QStringLiteral(")...");
}

QString DateRangeText() {
    const int16_t from = GLOBAL.ICommon[80], to = GLOBAL.ICommon[81];
    // A start of 0 means no date was chosen, whatever the end holds.
    if (from == 0) return QString();
    if (from == to) return QStringLiteral("For: ") + app::DateWordText(from);
    return QStringLiteral("From: ") + app::DateWordText(from) + QStringLiteral("  To: ") +
           app::DateWordText(to);
}

}  // namespace app
