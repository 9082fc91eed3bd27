#include "report/DrillDown.h"

#include "app/CommonArea.h"
#include "ledger/AccountDisplayNames.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"
#include "report/ReportRun.h"
#include "report/YearBlocks.h"

namespace report {

namespace {
bool isReport(int group, std::initializer_list<int> numbers) {
    if (GLOBAL.IReportMenu != group) return false;
    for (int n : numbers)
        if (GLOBAL.JTITLE == n) return true;
    return false;
}
bool isReportOf(int group, int reportNo, int g, std::initializer_list<int> numbers) {
    if (group != g) return false;
    for (int n : numbers)
        if (reportNo == n) return true;
    return false;
}
}  // namespace

bool IsPeriodAndYearIncomeReport() { return isReport(1, {4, 26}); }
bool IsPeriodIncomeAnalysis() { return isReport(1, {6}); }
bool IsTwelveMonthReport() { return isReport(1, {8, 27}) || isReport(2, {7}); }
bool IsTwelveMonthBalanceReport() { return isReport(2, {8, 45}); }

bool DrillDownPeriodFor(int group, int reportNo, int c, int a, int cols, int p, int& fromMonth, int& toMonth) {
    if (isReportOf(group, reportNo, 1, {4, 26})) {
        fromMonth = 1;
        toMonth = p;
        if (c == a) return true;
        if (c == a + 1) {  // the period column
            fromMonth = p;
            toMonth = p;
            return true;
        }
        if (cols == a + 3) return true;
        return c == a + 3;
    }
    if (isReportOf(group, reportNo, 1, {6})) {
        fromMonth = p;
        toMonth = p;
        return true;
    }
    if (isReportOf(group, reportNo, 1, {8, 27}) || isReportOf(group, reportNo, 2, {7})) {
        if (c == a) {
            fromMonth = 1;
            toMonth = p;
            return true;
        }
        if (c > p + a) {
            fromMonth = 1;
            toMonth = p;
            return false;
        }
        fromMonth = c - a;
        toMonth = c - a;
        return true;
    }
    if (isReportOf(group, reportNo, 2, {8, 45})) {
        fromMonth = 1;
        toMonth = p;
        if (c == a) return true;
        if (c < a + 2 || c > p + a + 1) return false;
        toMonth = c - a - 1;
        return true;
    }
    fromMonth = 1;
    toMonth = p;
    return false;
}

namespace {
struct ShownRun {
    int asOfMonth = 0, firstYear = 0, lastYear = 0;  // 0: no run since the start
    bool family = false;
    QString calendar;  // the calendar of its months; "" the common area's
};
ShownRun g_shown;
}  // namespace

int ShownRunPeriod() {
    // The starting-balance reports run at period 0 and keep the chosen month.
    return g_shown.lastYear != 0 && !g_shown.calendar.isEmpty() && g_shown.asOfMonth >= 1 ? g_shown.asOfMonth
                                                                                          : GLOBAL.IPeriod;
}

bool DrillDownPeriod(int& fromMonth, int& toMonth) {
    return DrillDownPeriodFor(GLOBAL.IReportMenu, GLOBAL.JTITLE, Grid().currentCol(),
                              static_cast<int>(GetAccountColumn()), Grid().cols(), ShownRunPeriod(), fromMonth, toMonth);
}

namespace {

// 1 when fiscal month m lies in the calendar year after the one the fiscal year begins in, as the year ranges count
// it (app::SetYearRangePosition): a fiscal year that begins in July has its January to June in the next year.
int calendarYearShift(int m) {
    const QString& calendar = g_shown.calendar.isEmpty() ? GLOBAL.sCalendar : g_shown.calendar;
    if (calendar.left(36) == QLatin1String("JanFebMarAprMayJunJulAugSepOctNovDec")) return 0;
    const int january = (calendar.indexOf(QStringLiteral("Jan")) + 1) / 3 + 1;
    return m >= january ? 1 : 0;
}

// The fiscal year a family's line names after its member ("TARROW 2007", "TARROW 07-08"), within the range of
// fiscal years first..last; 0 when it names none.
int yearOfFamilyLine(const QString& text, int first, int last) {
    const QString word = text.trimmed().section(QLatin1Char(' '), -1);
    bool ok = false;
    if (word.size() == 4) {
        const int year = word.toInt(&ok);
        return ok && year >= first && year <= last ? year : 0;
    }
    if (word.size() == 5 && word[2] == QLatin1Char('-')) {
        const int yy = word.left(2).toInt(&ok);
        if (!ok) return 0;
        for (int year = last; year >= first; --year)
            if (year % 100 == yy) return year;
    }
    return 0;
}
}  // namespace

void NoteShownRun(int asOfMonth, int firstYear, int lastYear, bool family) {
    g_shown = {asOfMonth, firstYear, lastYear, family, QString()};
}

void NoteShownRunCalendar(const QString& calendar) { g_shown.calendar = calendar; }

bool DrillDownYears(long row, int fromMonth, int toMonth, int& fromYear, int& toYear) {
    const int group = GLOBAL.IReportMenu, reportNo = GLOBAL.JTITLE;
    if (group != 1 && group != 2 && group != 3 && group != 4 && group != 11) return false;
    int month = g_shown.asOfMonth, first = g_shown.firstYear, last = g_shown.lastYear;
    if (last == 0) {  // no run since the start (a saved report opened): the dialog's Month & Year
        month = GLOBAL.ICommon[107];
        first = GLOBAL.ICommon[108];
        last = GLOBAL.ICommon[109];
    }
    if (first > last || first == 0) first = last;
    // The years as the Month & Year counts them are those of its month; the fiscal year that holds it.
    const int asOfShift = calendarYearShift(month);
    int firstFiscal = last - asOfShift, lastFiscal = last - asOfShift;
    const bool multiYearSummary = (group == 1 && (reportNo == 37 || reportNo == 38)) ||
                                  (group == 2 && (reportNo == 33 || reportNo == 34 || reportNo == 49 || reportNo == 50));
    if (first != last && !run::RunsLastYearOnly(group, reportNo)) {
        if (multiYearSummary) {
            firstFiscal = first - asOfShift;
        } else if (const int block = BlockCaptionYear(row); block > 0) {
            firstFiscal = lastFiscal = block - asOfShift;
        } else if (g_shown.family && Grid().cols() > 1) {
            if (const int year = yearOfFamilyLine(Grid().text(int(row), 1), first - asOfShift, lastFiscal); year > 0)
                firstFiscal = lastFiscal = year;
        }
    }
    fromYear = firstFiscal + calendarYearShift(fromMonth);
    toYear = lastFiscal + calendarYearShift(toMonth);
    return true;
}

QString DrillDownKey(const QString& text) {
    QString t = text;
    qsizetype lead = 0;
    while (lead < t.size() && t[lead] == QLatin1Char(' ')) ++lead;
    t = t.mid(lead);
    return ledger::StripActNoSuffix(t);
}

}  // namespace report
