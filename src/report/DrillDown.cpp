#include "report/DrillDown.h"

#include "app/CommonArea.h"
#include "ledger/AccountDisplayNames.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"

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

bool DrillDownPeriod(int& fromMonth, int& toMonth) {
    return DrillDownPeriodFor(GLOBAL.IReportMenu, GLOBAL.JTITLE, Grid().currentCol(),
                              static_cast<int>(GetAccountColumn()), Grid().cols(), GLOBAL.IPeriod, fromMonth, toMonth);
}

QString DrillDownKey(const QString& text) {
    QString t = text;
    qsizetype lead = 0;
    while (lead < t.size() && t[lead] == QLatin1Char(' ')) ++lead;
    t = t.mid(lead);
    return ledger::StripActNoSuffix(t);
}

}  // namespace report
