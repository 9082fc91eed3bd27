/*
 * Works out, for a cell of the report on screen, which account, months, calendar years and family
 * member the transactions behind it belong to. A run is noted with NoteShownRun, and the functions
 * for periods, years and members read that note, falling back on the common area when no run has
 * been noted. Months are fiscal months counted from 1, and calendarYearShift turns them into
 * calendar years for fiscal years that do not begin in January. The share notice explains why a
 * member's own transactions may not add up to the family's figure.
 */
#include "report/DrillDown.h"

#include <QDate>
#include <QLocale>
#include <QStringList>

#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "db/EntityTable.h"
#include "families/EntityAllocationTable.h"
#include "families/EntityFamilyTable.h"
#include "families/FamilyTable.h"
#include "ledger/AccountDisplayNames.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"
#include "report/ReportRun.h"
#include "report/YearBlocks.h"

namespace report {

namespace {
// Tests the report now in the common area, while isReportOf tests a group and number handed in and
// so does not depend on what is on screen.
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
bool HasMonthColumns(int group, int reportNo) {
    return isReportOf(group, reportNo, 1, {8, 9, 19, 20, 27, 28}) || isReportOf(group, reportNo, 2, {7, 8, 45});
}
bool ReadsMembersByRunMonths(int group, int reportNo) {
    return group == 1 || group == 2 || isReportOf(group, reportNo, 4, {28});
}

// Here c is the cell's column, a the account column, cols the number of columns and p the period.
// The months are filled in even when the answer is false, where they are a default range and not
// that of the cell.
bool DrillDownPeriodFor(int group, int reportNo, int c, int a, int cols, int p, int& fromMonth, int& toMonth) {
    if (isReportOf(group, reportNo, 1, {4, 26})) {
        fromMonth = 1;
        toMonth = p;
        // With a = 2 and p = 5, the account column gives months 1 to 5 and column 3 gives month 5
        // alone.
        if (c == a) return true;
        if (c == a + 1) {  // the period column
            fromMonth = p;
            toMonth = p;
            return true;
        }
        // A grid of a + 3 columns ends at column a + 2, and there the remaining columns all take
        // months 1 to p. In a wider grid only column a + 3 does: with a = 2, column 4 counts in a
        // grid of 5 columns but not in one of 7, where column 5 does.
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
        // The months stand directly right of the account column, p of them. With a = 2 and p = 5,
        // column 4 is month 2, and column 8 lies past the last month.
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
        // These reports have one column between the account and the first month, which has no
        // period of its own. With a = 2 and p = 5 the months run from column 4 to column 8.
        if (c < a + 2 || c > p + a + 1) return false;
        // Only the end of the range moves, since a balance is made up of everything from month 1
        // on: column 6 gives months 1 to 3 when a = 2.
        toMonth = c - a - 1;
        return true;
    }
    fromMonth = 1;
    toMonth = p;
    return false;
}

bool DrillsDownFromFigure(int group, long row, long col) {
    if (group != 4) return false;
    const auto& g = Grid();
    const long account = GetAccountColumn();
    // Row 0 and the account column are left out, and a grid without an account column has no
    // figure to follow.
    if (account < 1 || col == account || row < 1 || row >= g.rows() || col < 0 || col >= g.cols()) return false;
    const int type = g.column(int(col)).dataType;
    if (type != platform::TypeDouble && type != platform::TypeSingle) return false;
    // The account cell of the line has to be filled, as it tells whose transactions to show; a
    // subtotal line stands for several lines and is refused.
    return !g.isSubtotal(int(row)) && !g.text(int(row), int(account)).trimmed().isEmpty();
}

// Keeps the account with the cell as data, apart from the text shown, so that LineAccountText
// finds it even when the cell shows something else. A position outside the grid, and row or column
// 0, is passed over.
void SetLineAccount(long row, long col, const QString& accountText) {
    auto& g = Grid();
    if (row < 1 || col < 1 || row >= g.rows() || col >= g.cols()) return;
    g.setCellData(int(row), int(col), accountText);
}

QString LineAccountText(long row, long col) {
    const auto& g = Grid();
    if (row < 0 || col < 0 || row >= g.rows() || col >= g.cols()) return QString();
    const QString kept = g.cellData(int(row), int(col)).toString();
    // A line for which nothing was kept is taken at its shown text.
    return kept.trimmed().isEmpty() ? GetCellText(row, col) : kept;
}

namespace {
// The last run noted, from which the lines of the grid are read. A lastYear of 0 marks that there
// is none.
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
    // A calendar is twelve month names of three letters run together, 36 characters, beginning
    // with the first fiscal month.
    const QString& calendar = g_shown.calendar.isEmpty() ? GLOBAL.sCalendar : g_shown.calendar;
    if (calendar.left(36) == QLatin1String("JanFebMarAprMayJunJulAugSepOctNovDec")) return 0;
    // Gives the fiscal month that is January. For a calendar that begins in July, "Jan" stands at
    // 18, so (18 + 1) / 3 + 1 = 7: months 7 to 12 lie in the next calendar year and 1 to 6 do not.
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
        // A number of four digits outside the range is taken as part of the name and not as a
        // year.
        return ok && year >= first && year <= last ? year : 0;
    }
    if (word.size() == 5 && word[2] == QLatin1Char('-')) {
        const int yy = word.left(2).toInt(&ok);
        if (!ok) return 0;
        // Finds the century by trying the years of the range, the latest first: "07-08" within
        // 2000 to 2010 gives 2007. Only the two digits before the hyphen are compared.
        for (int year = last; year >= first; --year)
            if (year % 100 == yy) return year;
    }
    return 0;
}
}  // namespace

void NoteShownRun(int asOfMonth, int firstYear, int lastYear, bool family) {
    // Also clears the calendar of the run before, so NoteShownRunCalendar has to be called after
    // this and not ahead of it.
    g_shown = {asOfMonth, firstYear, lastYear, family, QString()};
}

void NoteShownRunCalendar(const QString& calendar) { g_shown.calendar = calendar; }

QString ShownRunCalendar() { return g_shown.calendar.isEmpty() ? GLOBAL.sCalendar : g_shown.calendar; }

bool DrillDownYears(long row, int fromMonth, int toMonth, int& fromYear, int& toYear) {
    const int group = GLOBAL.IReportMenu, reportNo = GLOBAL.JTITLE;
    if (group != 1 && group != 2 && group != 3 && group != 4 && group != 11) return false;
    int month = g_shown.asOfMonth, first = g_shown.firstYear, last = g_shown.lastYear;
    if (last == 0) {  // no run since the start (a saved report opened): the dialog's Month & Year
        month = GLOBAL.ICommon[107];
        first = GLOBAL.ICommon[108];
        last = GLOBAL.ICommon[109];
    }
    // A missing or reversed first year makes the range a single year, the last.
    if (first > last || first == 0) first = last;
    // The years as the Month & Year counts them are those of its month; the fiscal year that holds it.
    const int asOfShift = calendarYearShift(month);
    // With a July calendar, month 8 (February) of 2008 belongs to the fiscal year that began in
    // 2007, so the shift of 1 is taken off; month 3 (September) of 2008 stays in 2008.
    int firstFiscal = last - asOfShift, lastFiscal = last - asOfShift;
    const bool multiYearSummary = (group == 1 && (reportNo == 37 || reportNo == 38)) ||
                                  (group == 2 && (reportNo == 33 || reportNo == 34 || reportNo == 49 || reportNo == 50));
    // Over several years, a multi-year summary takes the whole range. Otherwise the year comes
    // from the caption of the line's block, or failing that from the family line's own label; a
    // line that names neither keeps the last year.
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
    // The way back from fiscal to calendar years is taken for each end by itself: fiscal 2007 of a
    // July calendar with months 1 to 8 gives 2007 to 2008.
    fromYear = firstFiscal + calendarYearShift(fromMonth);
    toYear = lastFiscal + calendarYearShift(toMonth);
    return true;
}

QString DrillDownMemberName(long row, const QString& family) {
    if (!g_shown.family || row < 1 || row >= Grid().rows() || Grid().cols() < 2) return QString();
    const QString text = Grid().text(int(row), 1).trimmed();
    if (text.isEmpty()) return QString();
    // The label, and the label without a trailing year ("TFT 2007", "TFT 07-08"): a member's name may end in a
    // number of its own, so both are tried.
    QStringList labels{text};
    if (const qsizetype blank = text.lastIndexOf(QLatin1Char(' ')); blank > 0) {
        const QString word = text.mid(blank + 1);
        bool digits = false;
        // Works on a copy, because remove changes the string and the length and hyphen of the word
        // are still tested below.
        QString(word).remove(QLatin1Char('-')).toInt(&digits);
        const bool year = digits && (word.size() == 4 || (word.size() == 5 && word[2] == QLatin1Char('-')));
        if (year) labels << text.left(blank).trimmed();
    }
    const int16_t familyNo = families::family::FamilyNoByName(family);
    if (familyNo <= 0) return QString();
    QStringList names;
    platform::RecordSetPtr rs;
    bool found = false;
    families::entity_family::EntityFamilySQLRangeExist(familyNo, rs, found, false);
    while (found) {
        int16_t member = 0;
        families::entity_family::EntityFamilySQLRangeRead(rs, member, found);
        if (!found) break;
        bool deleted = false;
        QDate deletedDate;
        QString name, abbr;
        db::entity::GetEntityDeletedInfo(member, deleted, deletedDate, name, abbr);
        // Compared with the same short form, abbreviation or else name, for every member; deleted
        // members are passed over, so a label they share with a current one causes no doubt.
        if (!deleted && labels.contains(db::entity::EntityAbbrOrName(abbr.trimmed(), name).trimmed()))
            names << name.trimmed();
    }
    families::entity_family::EntityFamilySQLClose(rs);
    names.removeDuplicates();
    // An answer is given only when a single name fits. When two members share a label the result
    // is "", since a guess could open the wrong member's transactions.
    return names.size() == 1 ? names.first() : QString();
}

// Takes back the shift that DrillDownYears adds: with a July calendar, month 8 of 2008 gives 2007,
// and month 2 of 2008 gives 2008.
int DrillDownFiscalYear(int month, int year) { return year - calendarYearShift(month); }

QString DrillDownShareNotice(const QString& family, const QString& member, int fromMonth, int toMonth,
                             int fiscalYear) {
    const int16_t familyNo = families::family::FamilyNoByName(family);
    const int32_t entityNo = db::entity::GetEntityNo(member);
    if (familyNo <= 0 || entityNo <= 0 || fromMonth < 1 || toMonth > 12 || fromMonth > toMonth) return QString();
    const QString calendar = db::entity::GetEntityCalendar(static_cast<int16_t>(entityNo)).left(36);
    // A calendar shorter than twelve month names is treated as January to December.
    const bool january = calendar.left(3) == QLatin1String("Jan") || calendar.size() < 36;
    // The shares are looked up by a year text that follows the calendar: "2007" for a January
    // year, "2007-2008" for any other.
    const QString yearText = january ? QString::number(fiscalYear)
                                     : QStringLiteral("%1-%2").arg(fiscalYear).arg(fiscalYear + 1);
    families::entity_allocation::YearTexts texts;
    families::entity_allocation::EntityAllocSQLReadYear(familyNo, static_cast<int16_t>(entityNo), yearText, texts);
    // A month without a share counts at 100 %, as the family's reports count it.
    auto share = [&texts](int m) {
        QString t = texts[static_cast<size_t>(m)].trimmed();
        if (t.endsWith(QLatin1Char('%'))) t.chop(1);
        bool ok = false;
        const double v = t.toDouble(&ok);
        return ok ? v : 100.0;
    };
    const QString months = january ? QString::fromLatin1(app::kCalendarMonths) : calendar;
    auto monthName = [&](int m) {
        const QString abbr = months.mid(3 * (m - 1), 3);
        const int calendarMonth = QString::fromLatin1(app::kCalendarMonths).indexOf(abbr) / 3 + 1;
        // For month 8 of a July calendar in fiscal 2007 the abbreviation is "Feb" and January is
        // month 7, so the shift is 1 and the text reads "February 2008". The member's own calendar
        // is used here, not that of the shown run.
        const int shift = january ? 0 : (m >= months.indexOf(QStringLiteral("Jan")) / 3 + 1 ? 1 : 0);
        return QLocale::c().monthName(calendarMonth) + QLatin1Char(' ') + QString::number(fiscalYear + shift);
    };
    QStringList spans;
    bool whole = true;
    // Joins neighbouring months of equal share into one span. Shares of 50, 50 and 60 for months 1
    // to 3 of a January year 2007 give "50 % from January 2007 to February 2007" and "60 % in
    // March 2007".
    for (int m = fromMonth; m <= toMonth;) {
        int end = m;
        while (end < toMonth && share(end + 1) == share(m)) ++end;
        whole = whole && share(m) == 100.0;
        spans << QLocale::c().toString(share(m), 'g', 10) + QStringLiteral(" % ") +
                     (end == m ? QStringLiteral("in ") + monthName(m)
                               : QStringLiteral("from ") + monthName(m) + QStringLiteral(" to ") + monthName(end));
        m = end + 1;
    }
    // With 100 % in every month the member's transactions and its part in the family agree, so
    // there is nothing to explain.
    if (whole) return QString();
    return QStringLiteral("\"%1\" counts in the figures of the family \"%2\" at its ownership share (%3): the "
                          "transactions listed are the member's own, at 100 %.")
        .arg(member.trimmed(), family.trimmed(), spans.join(QStringLiteral(", ")));
}

// Drops the leading blanks that indent an account in the grid before the suffix is stripped, so
// the same account gives one key at any depth of indentation. Other white space is kept.
QString DrillDownKey(const QString& text) {
    QString t = text;
    qsizetype lead = 0;
    while (lead < t.size() && t[lead] == QLatin1Char(' ')) ++lead;
    t = t.mid(lead);
    return ledger::StripActNoSuffix(t);
}

}  // namespace report
