// The walk of a statement section through the chart-of-accounts index: class, group and category entries open and
// close captions and subtotals, account entries pass the report's filters, are weighted by ownership, give the
// amounts the report shows, add to the totals and are printed. No database access happens here.
#include <QScopeGuard>

#include "app/AccountClasses.h"
#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "app/FormatTypes.h"
#include "app/NumberHelpers.h"
#include "app/Hourglass.h"
#include "app/Progress.h"
#include "app/StringHelpers.h"
#include "platform/NumberFormat.h"
#include "report/ReportGridInterface.h"
#include "engines/statements/StatementState.h"
#include "engines/statements/Statements.h"

namespace statements {

using namespace report;
using namespace app;

namespace {

bool IsBalanceKind(EngineState& s) {
    return s.IStmtKind == 2 && s.JTITLE != 5 && s.JTITLE != 51 && s.JTITLE != 7;
}

bool UsesWorkingAssets(int J) {
    switch (J) {
    case 5: case 16: case 17: case 18: case 40: case 41: case 51: case 52: return false;
    default: return true;
    }
}

QString GroupCaption(EngineState& s, long pos) {
    const long rec = s.chart().lCOAIdxRec[size_t(pos)];
    QString name = s.groupName(rec);
    while (!name.isEmpty() && name.back().isSpace()) name.chop(1);
    return name;
}

// The percentage base of the period that ends at m.
double PeriodBase(EngineState& s, int base, int m) { return m >= 1 && m <= 12 ? s.tot.periodBases[size_t(base + m)] : 0; }

double CumBase(EngineState& s, int base, int m) { return m >= 1 && m <= 12 ? s.tot.bases[size_t(base + m)] : 0; }

struct LineAmounts {
    // balance sheets: 0 balance, 1 start, 2 second, 3 tax basis, 4 deferred tax
    // income: 0 ytd actual, 1 ytd compare, 2 period actual, 3 period compare
    std::array<LineCell, 5> cell;
    std::array<double, 5> shown{};
    std::array<double, 5> raw{};
    std::array<bool, 5> used{};
    QString difference = QStringLiteral("--");
    QString deferred = QStringLiteral("--");
    LineCell variance;
    QString pct1, pct2, pct3;
    bool sold = false;
    void set(EngineState& s, int i, double cents) {
        cell[size_t(i)] = AmountCell(s, cents);
        shown[size_t(i)] = ShownStmtAmount(s, cents);
        raw[size_t(i)] = cents;
        used[size_t(i)] = true;
    }
    // The amount's text, as its line would show it.
    QString text(EngineState& s, int i) const {
        return cell[size_t(i)].number ? AmountText(s, raw[size_t(i)]) : cell[size_t(i)].text;
    }
};

// The report's end date as a day number (1 January 1980 = 1). The starting-balance reports end on the first day of
// the year (1 July for a year that begins in July).
int32_t ReportEndDay(EngineState& s) {
    const int year = int(platform::Val(s.sPeriodYearText));
    if (s.JTITLE == 14 || s.JTITLE == 52)
        return app::DayNumberOfDate(QDate(app::YrCalNormalFromMonth(1), app::CalMonthFromFiscalMonth(1), 1));
    const int p = std::clamp(GLOBAL.IPeriod, 1, 12);
    const int month = app::CalMonthFromFiscalMonth(p);
    const QDate first(year, month, 1);
    return app::DayNumberOfDate(QDate(year, month, first.daysInMonth()));
}

void AddTotals(Amounts5& t, const std::array<double, 5>& v) {
    for (size_t i = 0; i < 5; ++i) t.v[i] += v[i];
}

bool ShowsAccountsBelow(EngineState& s) {
    const ReportFlags& f = s.f;
    return f.bAccounts || f.bSymbolSubtotals;
}

// Writes a total line of one-period layouts from a totals set.
void WriteTotalLine(EngineState& s, const QString& label, const Amounts5& t, bool negateVariance, int spacer, bool useRawFormat) {
    const int J = s.JTITLE;
    long row = 0;
    const int m = s.IActLastMth;
    if (IsBalanceKind(s)) {
        LineAmounts a;
        for (int i = 0; i < 5; ++i) a.set(s, i, t.v[size_t(i)]);
        (void)useRawFormat;
        const double balance = a.shown[0];
        QString diff = QStringLiteral("--"), deferred = QString();
        if (IsBasisReport(J)) {
            // The difference of the unrounded sums, rounded once, as each line's is: the two sums shown may each
            // have rounded the other way.
            const double d = J == 18 ? a.raw[2] - a.raw[0] : a.raw[0] - a.raw[2];
            diff = AmountText(s, d);
            if (J == 41) deferred = a.text(s, 4);
        }
        const QString pctTotal = FormatStmtPercent(s, balance, s.tot.assets[size_t(m)]);
        const QString pct2 = J == 18 ? FormatStmtPercent(s, a.shown[2], s.tot.budgetAssets[size_t(m)])
                                     : FormatStmtPercent(s, balance, s.tot.working[size_t(m)]);
        PutBalanceLine(s, row, QString(), QString(), QString(), label, a.cell[0], a.cell[1], a.cell[2], a.cell[3], diff,
                       deferred, pctTotal, pct2, t.working ? 0 : 1, spacer, t.working);
        return;
    }
    LineAmounts a;
    for (int i = 0; i < 4; ++i) a.set(s, i, t.v[size_t(i)]);
    QString variance, p1, p2, p3;
    if (J == 6) {
        double v = a.raw[2] - a.raw[3];
        if (negateVariance) v = -v;
        variance = AmountText(s, v);
        v = s.dAmtShown;
        p1 = FormatStmtPercent(s, a.shown[2], PeriodBase(s, s.lastBaseA, m));
        p2 = FormatStmtPercent(s, a.shown[3], PeriodBase(s, s.lastBaseC, m));
        p3 = VariancePercent(s, v, a.shown[3]);
    } else if (J == 15 || J == 25) {
        double v = a.raw[0] - a.raw[1];
        if (negateVariance) v = -v;
        variance = AmountText(s, v);
        v = s.dAmtShown;
        p1 = FormatStmtPercent(s, a.shown[0], CumBase(s, s.lastBaseA, m));
        p2 = FormatStmtPercent(s, a.shown[1], CumBase(s, s.lastBaseC, m));
        p3 = VariancePercent(s, v, a.shown[1]);
    }
    PutIncomeLine(s, row, label, a.cell[2], a.cell[3], a.cell[0], a.cell[1], variance, p1, p2, p3, spacer, s.walkSection);
}

bool InExpenseClass(EngineState& s, long pos) {
    const long ex = s.tot.expenseClassPos;
    return !IsBalanceKind(s) && ex > 0 && pos >= ex;
}


bool NegateTotalVariance(EngineState& s) { return s.totalsSide >= 0 ? s.totalsSide == 1 : InExpenseClass(s, s.walkPos); }

void PrintCategoryTotal(EngineState& s, StmtWalkState& w) {
    const ReportFlags& f = s.f;
    if (!w.categoryPending) return;
    w.categoryPending = false;
    if (!f.bCategorySubtotals) {
        s.catTot.clear();
        return;
    }
    FlushSymbolSubtotal(s, w, false);
    if (f.bSymbolSubtotals || f.bAccounts) UnderlineStmtTotal(s);
    QString label;
    if (ShowsAccountsBelow(s)) {
        label = IndentCatName(s, TotalCaption(w.categoryCaption), false);
        w.separatorDue = true;
    } else {
        label = IndentCatName(s, app::StripTrailingColon(w.categoryCaption), false);
    }
    WriteTotalLine(s, label, s.catTot, NegateTotalVariance(s), 0, false);
    if (ShowsAccountsBelow(s)) MarkSubtotalRow(GetUsedRowCount());
    if (IsBalanceKind(s) && w.workingState == 1) PrintWorkingAssetsTotal(s, w);
    s.catTot.clear();
}

void PrintGroupTotal(EngineState& s, StmtWalkState& w) {
    const ReportFlags& f = s.f;
    if (!w.groupPending) return;
    w.groupPending = false;
    if (!f.bGroupTotals || s.JTITLE == 46) {
        s.grpTot.clear();
        return;
    }
    FlushSymbolSubtotal(s, w, false);
    const bool detail = f.bSymbolSubtotals || f.bAccounts || f.bCategorySubtotals || f.bCategoryNames;
    if (detail) UnderlineStmtTotal(s);
    const QString label = detail ? TotalCaption(w.groupCaption) : w.groupCaption;
    WriteTotalLine(s, label, s.grpTot, NegateTotalVariance(s), 0, false);
    if (f.bSymbolSubtotals || f.bAccounts || f.bCategorySubtotals) MarkSubtotalRow(GetUsedRowCount());
    w.separatorDue = true;
    s.grpTot.clear();
}

void OnClassEntry(EngineState& s, StmtWalkState& w, const QString& caption, int section, bool sectionsFlag, bool sections) {
    {
        // The totals still open close the class before this entry: their variance takes that class's sign, not the
        // sign of the class that begins here (the last income category before the expense class).
        const long here = s.walkPos;
        s.walkPos = here - 1;
        const auto back = qScopeGuard([&] { s.walkPos = here; });
        PrintCategoryTotal(s, w);
        PrintGroupTotal(s, w);
        if (IsBalanceKind(s) && w.workingState == 1) PrintWorkingAssetsTotal(s, w);
        if (!w.firstEntry) PrintClassTotal(s, w, sections);
    }
    w.classHeading = false;
    w.groupHeading = w.categoryHeading = false;
    w.groupCaption.clear();
    w.categoryCaption.clear();
    QString c = caption;
    if (s.JTITLE == 5) {
        const bool decrease = InExpenseClass(s, s.walkPos);
        c = JoinCaption(decrease ? QStringLiteral("Realized Decr-") : QStringLiteral("Realized Incr-"),
                        s.sNetWorthLabel, QString());
    }
    if (sectionsFlag && section >= 1) c = JoinCaption(c + QStringLiteral(" for: "), SectionCaption(section), QString());
    w.classCaption = c;
}

void OnGroupEntry(EngineState& s, StmtWalkState& w, const QString& caption) {
    PrintCategoryTotal(s, w);
    if (IsBalanceKind(s) && w.workingState == 1) PrintWorkingAssetsTotal(s, w);
    PrintGroupTotal(s, w);
    if (IsBalanceKind(s) && w.workingState == 1) PrintWorkingAssetsTotal(s, w);
    w.groupCaption = caption;
    w.groupHeading = false;
    w.categoryCaption.clear();
    w.categoryHeading = false;
    w.categoryText.clear();
}

void OnCategoryEntry(EngineState& s, StmtWalkState& w, const QString& caption) {
    PrintCategoryTotal(s, w);
    if (IsBalanceKind(s) && w.workingState == 1) PrintWorkingAssetsTotal(s, w);
    w.categoryCaption = caption;
    w.categoryHeading = false;
    w.acctIdText.clear();
}

void PrintPendingHeadings(EngineState& s, StmtWalkState& w, bool withWorking) {
    if (!w.classHeading) PrintClassHeading(s, w, w.classCaption);
    if (withWorking && IsBalanceKind(s) && w.workingState == 1) PrintWorkingAssetsTotal(s, w);
    PrintGroupHeading(s, w);
    PrintCategoryHeading(s, w, false);
}

bool IsSecurityForShares(int fmt) { return app::IsSecurityFmt(fmt) || app::IsSoldSecNonIraFmt(fmt); }

void AddFmvMonths(EngineState& s) {
    const long firstRow = 1;
    const bool cash = app::IsCashAccountFmt(s.cur.fmt);
    for (int i = 1; i <= GLOBAL.IPeriod; ++i) {
        const long row = firstRow + i - 1;
        const double dollars = s.cur.bal[size_t(i)] / 100;
        const long col = cash ? s.c.colCash : s.c.colOtherAssets;
        SetCellNumber(col, row, CellValuePlus(row, col, dollars));
        SetCellNumber(s.c.colBalance, row, CellValuePlus(row, s.c.colBalance, dollars));
    }
}

void PrintAcctLine(EngineState& s, StmtWalkState& w, const LineAmounts& a) {
    const ReportFlags& f = s.f;
    PrintPendingHeadings(s, w, true);
    w.somethingPrinted = true;
    const int J = s.JTITLE;
    // The average fair market value prints no account lines: every asset adds to its months whether the account
    // lines are asked for or not, so that "Accounts" changes no figure of it.
    if (J == 46 && IsBalanceKind(s)) {
        AddFmvMonths(s);
        return;
    }
    if (!f.bAccounts) return;
    long row = 0;
    const QString caption = IndentAcctName(s, AcctCaption(s), false);
    if (!IsBalanceKind(s)) {
        PutIncomeLine(s, row, caption, a.cell[2], a.cell[3], a.cell[0], a.cell[1], a.variance, a.pct1, a.pct2, a.pct3, 0,
                      s.chart().ICOAIdxPass.size() > size_t(s.walkPos) ? s.chart().ICOAIdxPass[size_t(s.walkPos)] : 0);
        return;
    }
    const int m = s.IActLastMth;
    QString shares;
    if (f.bShares && !a.sold && IsSecurityForShares(s.cur.fmt) && s.cur.basis[3] != 0)
        shares = app::QuantityText(s.cur.basis[3], int16_t(s.cur.fmt));
    const QString pctTotal = FormatStmtPercent(s, a.shown[0], s.tot.assets[size_t(m)]);
    const QString pct2 = J == 18 ? FormatStmtPercent(s, a.shown[2], s.tot.budgetAssets[size_t(m)])
                                 : FormatStmtPercent(s, a.shown[0], s.tot.working[size_t(m)]);
    const bool workingOrLiab = IsWorkingAssetAcct(s.cur.code) || IsLiabEquityAcct(s.cur.code);
    // The cash-account lists' Grand Total is the grid's sum of the balances: each line holds its unrounded amount.
    const LineCell balance = IsCashAccountsReport(J) ? UnroundedAmountCell(s, a.raw[0]) : a.cell[0];
    PutBalanceLine(s, row, shares, w.categoryCaption, s.cur.desc, caption, balance, a.cell[1], a.cell[2], a.cell[3],
                   a.difference, a.deferred, pctTotal, pct2, 0, 0, workingOrLiab);
}

// Amounts of the current account for a one-period line. False when a filter passes the account over.
bool ComputeLine(EngineState& s, LineAmounts& a, int32_t endDay) {
    const ReportFlags& f = s.f;
    CurrentAccount& cur = s.cur;
    const int J = s.JTITLE;
    const int m = s.IActLastMth;
    if (IsBalanceKind(s)) {
        a.set(s, 0, cur.bal[size_t(m)]);
        if (J == 17 || J == 40) a.set(s, 1, cur.bal[0]);
        if (J == 40) {
            a.set(s, 2, cur.bal[0]);
            a.difference = AmountText(s, a.raw[0] - a.raw[1]);
        }
        if (J == 18) {
            a.set(s, 2, cur.bud[size_t(m)]);
            a.difference = AmountText(s, a.raw[2] - a.raw[0]);
        }
        if (J == 16 || J == 17 || J == 41 || J == 52) {
            const int fmt = cur.fmt;
            if (app::HasCostBasisFmt(fmt) || app::IsPrivEquityFmt(fmt)) {
                double basis = J == 41 ? cur.basis[0] : cur.basis[5];
                double tax = cur.basis[0];
                if (app::IsPrivEquityFmvFmt(fmt)) basis = tax = 0;
                if (app::IsPrivEquityFmt(fmt) && basis == 0 && tax == 0) basis = tax = cur.bal[size_t(m)];
                a.set(s, 2, basis);
                a.set(s, 3, tax);
                // The difference (and its deferred tax) is of the unrounded amounts, rounded once, as the holding
                // reports show a holding's gain: the printed balance and basis may each have rounded the other way.
                const double diff = a.raw[0] - a.raw[2];
                a.difference = AmountText(s, diff);
                if (J == 41) {
                    if (diff < 0 && app::IsLifeInsOrPersPropFmt(fmt)) {
                        a.deferred = QStringLiteral("--");
                    } else {
                        a.set(s, 4, DeferredTaxOf(s, diff, cur.code));
                        a.deferred = a.text(s, 4);
                    }
                }
            } else {
                a.set(s, 2, cur.bal[size_t(m)]);
                a.set(s, 3, cur.bal[size_t(m)]);
            }
            // Sold during the year or bought after the report's end.
            if (app::HasCostBasisFmt(fmt) && app::IsZeroAmt(cur.bal[size_t(m)])) {
                const int32_t sold = cur.dates[3] ? app::DayNumberOfDateWord(cur.dates[3]) : 0;
                const int32_t bought = cur.dates[2] ? app::DayNumberOfDateWord(cur.dates[2]) : 0;
                if ((sold > 0 && sold <= endDay) || (bought > 0 && bought > endDay)) {
                    if ((J == 17 || J == 52) && !app::IsZeroAmt(cur.bal[0])) {
                        a.sold = true;
                        a.cell[2] = a.cell[3] = LineCell(QStringLiteral("-"));
                        a.shown[2] = a.shown[3] = a.raw[2] = a.raw[3] = 0;
                    } else {
                        return false;
                    }
                }
            }
        }
        return true;
    }
    // Income statements, report 5 and report 51.
    const int prior = PriorPeriodOf(s, GLOBAL.IPeriod);
    a.set(s, 0, cur.bal[size_t(m)]);
    a.set(s, 1, cur.bud[size_t(m)]);
    if (J != 15) {
        a.set(s, 2, cur.bal[size_t(m)] - (prior >= 0 ? cur.bal[size_t(prior)] : 0));
        a.set(s, 3, cur.bud[size_t(m)] - (prior >= 0 ? cur.bud[size_t(prior)] : 0));
    }
    const bool expense = IsExpenseAcct(cur.code);
    if (J == 6) {
        // A variance is the difference of the unrounded amounts, rounded once, as a balance sheet's difference is
        // (the two amounts shown may each have rounded the other way); its share is of the amounts as shown.
        double v = a.raw[2] - a.raw[3];
        if (expense) v = -v;
        a.variance = AmountText(s, v);
        v = s.dAmtShown;
        a.pct1 = FormatStmtPercent(s, a.shown[2], PeriodBase(s, s.lastBaseA, m));
        a.pct2 = FormatStmtPercent(s, a.shown[3], PeriodBase(s, s.lastBaseC, m));
        a.pct3 = VariancePercent(s, v, a.shown[3]);
    } else if (J == 15) {
        double v = a.raw[0] - a.raw[1];
        if (expense) v = -v;
        a.variance = AmountText(s, v);
        v = s.dAmtShown;
        a.pct1 = FormatStmtPercent(s, a.shown[0], CumBase(s, s.lastBaseA, m));
        a.pct2 = FormatStmtPercent(s, a.shown[1], CumBase(s, s.lastBaseC, m));
        a.pct3 = VariancePercent(s, v, a.shown[1]);
    }
    (void)f;
    return true;
}

bool LineIsZero(EngineState& s, const LineAmounts& a) {
    const int J = s.JTITLE;
    const bool cmp = s.f.bCompareColumn;
    double sum = 0;
    // The average fair market value shows an asset in every month up to the report's, not in that month alone: an
    // asset sold before it (no balance left at the report's month) still counts in the months it was held, so that
    // a month's row reads the same whatever month the report is run for.
    if (J == 46) {
        for (int i = 1; i <= GLOBAL.IPeriod && i <= 12; ++i) sum += std::abs(s.cur.bal[size_t(i)]);
        return sum < 0.5;
    }
    if (IsBalanceKind(s)) {
        sum += std::abs(a.shown[0]);
        if (IsBasisReport(J)) sum += std::abs(a.shown[1]) + std::abs(a.shown[2]) + std::abs(a.shown[3]);
    } else {
        if (J != 6) sum += std::abs(a.shown[0]);
        if (cmp && J != 5 && J != 6 && J != 51) sum += std::abs(a.shown[1]);
        if (J != 15) sum += std::abs(a.shown[2]);
        if (cmp && J != 5 && J != 51) sum += std::abs(a.shown[3]);
    }
    return sum < 0.5;
}

void JoinSymbolSubtotal(EngineState& s, StmtWalkState& w, const LineAmounts& a) {
    QString symbol = s.cur.desc.section(u',', 0, 0).trimmed().toUpper();
    SymbolSubtotal& y = w.sym;
    if (symbol.isEmpty() || symbol != y.symbol) {
        FlushSymbolSubtotal(s, w, false);
        y = SymbolSubtotal();
        y.symbol = symbol;
        y.prefix = s.cur.name.trimmed();
        y.fmt = s.cur.fmt;
        y.count = 1;
    } else {
        ++y.count;
        y.prefix = app::CommonPrefix(y.prefix, s.cur.name.trimmed());
    }
    y.qty += a.sold ? 0 : s.cur.basis[3];
    // The subtotal adds the lines' unrounded amounts and is rounded once, as every total is.
    y.amt[0] += a.raw[0];
    y.amt[1] += a.raw[1];
    y.amt[2] += a.raw[2];
    y.amt[3] += a.raw[3];
    y.amt[4] += s.JTITLE == 18 ? a.raw[2] : 0;
    y.difference = y.difference || a.difference != QStringLiteral("--");
    y.deferred = y.deferred || a.deferred != QStringLiteral("--");
    y.working = y.working || IsWorkingAssetAcct(s.cur.code) || IsLiabEquityAcct(s.cur.code);
}

}  // namespace

void WalkProgress(EngineState& s, long i, long first, long last) {
    int16_t pct = int16_t(std::lround(double(i - first) / double(std::max<long>(last - first, 1)) * 100));
    bool abort = false;
    app::UpdateProgress(s.sEntityCell, pct, abort);
    if (abort) s.IRunStatus = -1;
    app::PleaseWaitRefresh();
}

// The group caption before the first line of a group (or, with group names shown only on the group totals, a
// separator row), after a separator that is due; the one-period and 12-column walks print it alike.
void PrintGroupHeading(EngineState& s, StmtWalkState& w) {
    const ReportFlags& f = s.f;
    if (w.groupHeading || w.groupCaption.isEmpty()) return;
    w.groupHeading = true;
    w.groupPending = true;
    if (w.separatorDue) {
        AddSpacerRow(s.c.colEntity, s.sEntityCell);
        w.separatorDue = false;
    }
    if (f.bGroupNames) {
        const bool below = f.bAccounts || f.bSymbolSubtotals || f.bCategorySubtotals || f.bCategoryNames;
        if (below || !f.bGroupTotals) {
            const long row = AddRowText(s.c.colEntity, s.sEntityCell);
            SetCellText(s.c.colGroup, row, w.groupCaption);
            MarkGroupCaptionRow(row);
        } else {
            AddSpacerRow(s.c.colEntity, s.sEntityCell);
        }
    }
}

// The category caption before the first line of a category, in the same way.
void PrintCategoryHeading(EngineState& s, StmtWalkState& w, bool layout12) {
    const ReportFlags& f = s.f;
    if (w.categoryHeading || w.categoryCaption.isEmpty()) return;
    w.categoryHeading = true;
    w.categoryPending = true;
    if (w.separatorDue) {
        AddSpacerRow(s.c.colEntity, s.sEntityCell);
        w.separatorDue = false;
    }
    if (f.bCategoryNames) {
        if (f.bAccounts || f.bSymbolSubtotals || !f.bCategorySubtotals) {
            const long row = AddRowText(s.c.colEntity, s.sEntityCell);
            if (s.c.colCategory2 > 0)
                SetCellText(s.c.colCategory2, row, w.categoryCaption);
            else
                SetCellText(s.c.colCategory, row, IndentCatName(s, w.categoryCaption, layout12));
            MarkGroupCaptionRow(row);
            w.separatorDue = true;
        } else {
            AddSpacerRow(s.c.colEntity, s.sEntityCell);
        }
    }
}

void PrintClassHeading(EngineState& s, StmtWalkState& w, const QString& caption) {
    if (w.sectionsPrinted > 0) AddSpacerRow(s.c.colEntity, s.sEntityCell);
    if (s.c.colClass > 0) {
        const long row = AddRowText(s.c.colEntity, s.sEntityCell);
        SetCellTextCenteredUnderlined(s.c.colClass, row, caption);
        MarkGroupCaptionRow(row);
    }
    w.classHeading = true;
    w.separatorDue = false;
    w.somethingPrinted = true;
}

void PrintWorkingAssetsTotal(EngineState& s, StmtWalkState& w) {
    const ReportFlags& f = s.f;
    const int J = s.JTITLE;
    if (w.workingState != 1) return;
    w.workingState = 2;
    if (!IsBalanceKind(s) || !f.bPctAnalysis || !f.bWorkingAssets || J == 42 || J == 43 || J == 44 || J == 46) return;
    const int m = s.IActLastMth;
    const double total = s.tot.working[size_t(m)];
    if (app::IsZeroAmt(total)) return;
    UnderlineStmtTotal(s);
    const long row = AddRowText(s.c.colEntity, s.sEntityCell);
    SetCellText(s.c.colGroup, row, TotalCaption(QStringLiteral("WORKING ASSETS")));
    // Rounded as the lines above it and every other total of the sheet are: to the cent when the sheet shows cents.
    SetCellNumber(s.c.colBalance, row, ShownStmtAmount(s, total) / 100);
    const QString pct = FormatStmtPercent(s, total, s.tot.assets[size_t(m)]);
    if (pct != QStringLiteral("-")) SetCellPercentText(s.c.colPctTotalAssets, row, pct);
    SetCellPercentText(s.c.colPctWorkingAssets, row, QStringLiteral("100.0%"));
    MarkSubtotalRow(row);
    w.separatorDue = true;
}

void FlushSymbolSubtotal(EngineState& s, StmtWalkState& w, bool layout12) {
    SymbolSubtotal y = w.sym;
    w.sym = SymbolSubtotal();
    if (!s.f.bSymbolSubtotals || y.count == 0) return;
    const int J = s.JTITLE;
    switch (J) {
    case 8: case 13: case 14: case 16: case 17: case 18: case 40: case 41: case 52: break;
    default: return;
    }
    if (!(y.count >= 2 || !s.f.bAccounts)) return;
    QString caption;
    if (y.count > 1 && y.prefix.size() < y.symbol.size()) {
        caption = QStringLiteral("Subtotal for ") + y.symbol;
    } else {
        caption = y.prefix;
        if (!s.f.bAcctQualifier && caption.contains(u'/')) caption = caption.left(caption.indexOf(u'/'));
        caption = app::AcctNameBeforeTag(caption);
    }
    caption = IndentAcctName(s, caption, layout12);
    if (s.f.bAccounts) UnderlineStmtTotal(s, true);
    long row = 0;
    if (layout12) {
        std::array<QString, 14> amounts, compares;
        for (int i = 0; i <= 13; ++i) amounts[size_t(i)] = AmountText(s, y.per[size_t(i)]);
        ISBS12PrintLine(s, row, QString(), QString(), caption, amounts, compares, 0, 1);
    } else {
        const double diff = J == 18 ? y.amt[2] - y.amt[0] : y.amt[0] - y.amt[2];
        const QString shares = y.qty != 0 ? app::QuantityText(y.qty, int16_t(y.fmt)) : QString();
        const int m = s.IActLastMth;
        // Accounts without a cost basis show "--" as their difference and deferred tax; so does their subtotal,
        // which with the accounts off stands in the place of an account's line.
        const QString dash = QStringLiteral("--");
        PutBalanceLine(s, row, shares, QString(), QString(), caption, AmountText(s, y.amt[0]), AmountText(s, y.amt[1]),
                       AmountText(s, y.amt[2]), AmountText(s, y.amt[3]),
                       IsBasisReport(J) ? (y.difference ? AmountText(s, diff) : dash) : QString(),
                       J == 41 ? (y.deferred ? AmountText(s, DeferredTaxOf(s, diff, 0)) : dash) : QString(),
                       FormatStmtPercent(s, y.amt[0], s.tot.assets[size_t(m)]),
                       FormatStmtPercent(s, y.amt[0], s.tot.working[size_t(m)]), y.working ? 0 : 1, 0, y.working);
    }
    if (s.f.bAccounts) MarkSubtotalRow(row);
}

void PrintClassTotal(EngineState& s, StmtWalkState& w, bool sections) {
    const ReportFlags& f = s.f;
    const int J = s.JTITLE;
    FlushSymbolSubtotal(s, w, false);
    PrintCategoryTotal(s, w);
    PrintGroupTotal(s, w);
    const bool balance = IsBalanceKind(s);
    const int counter = std::clamp(w.classCounter, 0, 2);
    if (balance) {
        s.classTotals[size_t(counter)] = s.clsTot;
        if (counter == 1) s.sLiabilitiesLabel = w.classCaption;
    } else {
        s.classTotals[size_t(counter)] = s.clsTot;
    }
    if (!sections && !w.classHeading && (!balance || counter == 0)) PrintClassHeading(s, w, w.classCaption);
    // The average fair market value's rows are the first step's: a later member of a family adds into them and
    // writes no row of its own (its class total would stand as an empty row below them).
    const bool addsIntoRows = J == 46 && !s.bFirstEntity;
    if (w.classHeading && !addsIntoRows) {
        UnderlineStmtTotal(s);
        QString label = TotalCaption(w.classCaption);
        if (balance && counter == 0 && IsCashAccountsReport(J)) label = TotalCaption(s.sReportTitle.toUpper());
        WriteTotalLine(s, label, s.clsTot, !balance && counter == 1, (!balance && counter == 0) ? 1 : 0, true);
        if (balance && counter == 0 && f.bPctAnalysis && s.c.colPctTotalAssets > 0 && !IsCashAccountsReport(J))
            SetCellPercentText(s.c.colPctTotalAssets, GetUsedRowCount(), QStringLiteral("100.0%"));
        const long totalRow = (!balance && counter == 0) ? GetUsedRowCount() - 1 : GetUsedRowCount();
        if (f.bAccounts || f.bSymbolSubtotals || f.bCategorySubtotals || f.bGroupTotals) MarkSubtotalRow(totalRow);
        if (balance && counter == 0) {
            if (!sections) {
                DoubleUnderlineFinal(s);
            } else {
                UnderlineStmtTotal(s);
                AddSpacerRow(s.c.colEntity, s.sEntityCell);
            }
        }
    }
    if (!IsCashAccountsReport(J)) w.classCounter = std::min(w.classCounter + 1, 2);
    s.clsTot.clear();
}

bool AccountOneInClosingLines(EngineState& s) {
    const int J = s.JTITLE;
    if (!IsBalanceKind(s)) return false;
    // The summary balance sheets always close with the net worth; the others unless they list only cash accounts
    // (42 to 45) or assets (46), or close each section with its net equity.
    if (IsSummaryStatement(J)) return true;
    if (IsCashAccountsReport(J) || J == 46) return false;
    return !(s.f.bSectionsFromCOA && s.tot.highestSection > 0);
}

SpecialAccount AccountOne(EngineState& s, bool weight) {
    SpecialAccount a = ReadSpecialAccount(s, 1, weight);
    if (!s.tot.accountOneTaken) {
        a.bal = {};
        a.raw = {};
        a.amounts = {};
    }
    return a;
}

bool TakeWalkAccount(EngineState& s, long i, int section, bool sectionsFlag) {
    const ReportFlags& f = s.f;
    const int J = s.JTITLE;
    const auto I = size_t(i);
    if (sectionsFlag && f.bSectionsFromCOA && s.chart().ICOAIdxPass[I] != section) return false;
    const long account = s.chart().lCOAIdxRec[I];
    // Account 1 is a line of the closing lines, which add it to the net worth themselves: listed in its class as
    // well, it would be counted twice and the lines above the total net worth would not add up to it.
    if (account == 1 && AccountOneInClosingLines(s)) return false;
    LoadAcctFromRun(s, account);
    if (!s.run.has(account)) return false;
    if (!MatchQualifier(s.cur.name) || !ChartSelectionPasses(s, i)) return false;
    // The accounts of the cash-account reports: checking and savings (42, and 45 by month), cash formats (43),
    // broker cash (44); report 46 takes the assets only.
    if ((J == 42 || J == 45) && !IsCheckingJnlCode(s.cur.code) && !IsSavingsJnlCode(s.cur.code)) return false;
    if (J == 43 && !app::IsCashAccountFmt(s.cur.fmt)) return false;
    if (J == 44 && !app::IsBrokerCashFmt(s.cur.fmt)) return false;
    if (J == 46 && !IsAssetAcct(s.cur.code)) return false;
    if (IsIncomeStmtAcct(s.cur.code) && f.bLastYear && s.IStmtKind == 1)
        s.cur.bud = s.run.lastYear[size_t(s.run.slot(account))];
    FlipLoadedSigns(s.cur, 0, 12);
    ApplyOwnership(s, s.cur);
    return true;
}

void WalkStmtSection(EngineState& s, bool layout12, int section, bool sectionsFlag, long first, long last, StmtWalkState& w) {
    (void)layout12;
    const ReportFlags& f = s.f;
    const int J = s.JTITLE;
    GLOBAL.IActFirstMth = 0;
    s.IActLastMth = (J == 14 || J == 52) ? 0 : GLOBAL.IPeriod;
    GLOBAL.IActLastMth = s.IActLastMth;
    const int32_t endDay = ReportEndDay(s);
    const bool balance = IsBalanceKind(s);
    const bool sections = sectionsFlag && s.tot.highestSection > 0;
    s.totalsSide = -1;
    s.walkSection = sectionsFlag && f.bSectionsFromCOA ? section : 0;
    for (long i = first; i <= last && s.IRunStatus == 0; ++i) {
        const auto afterEntry = qScopeGuard([&] { WalkProgress(s, i, first, last); });
        s.walkPos = i;
        const auto I = size_t(i);
        if (I >= s.chart().ICOAIdxType.size()) break;
        const int type = s.chart().ICOAIdxType[I];
        const long code = s.chart().lCOAIdxCode[I];
        if (balance && UsesWorkingAssets(J) && w.workingState == 0 && code >= 600) w.workingState = 1;
        if (type == 0) continue;
        if (type >= 1 && type <= 3) {
            const QString caption = GroupCaption(s, i);
            if (type == 1)
                OnClassEntry(s, w, caption, section, sectionsFlag, sections);
            else if (type == 2)
                OnGroupEntry(s, w, caption);
            else
                OnCategoryEntry(s, w, caption);
            w.firstEntry = false;
            continue;
        }
        w.firstEntry = false;
        if (!TakeWalkAccount(s, i, section, sectionsFlag)) continue;
        if (IsIncomeAcct(s.cur.code) || f.bExpPctOfIncome) {
            s.lastBaseA = 0;
            s.lastBaseC = 12;
        } else {
            s.lastBaseA = 24;
            s.lastBaseC = 36;
        }
        LineAmounts a;
        if (!ComputeLine(s, a, endDay)) continue;
        // Totals: categories, groups and classes add the unrounded amounts and each total rounds its sum once, in
        // every report alike, so that a subtotal reads the same with the cents shown or not, and TOTAL INCOME, TOTAL
        // EXPENSES and the net income below them read the same in the income statement, the analyses and the
        // 12-month reports (the analyses' shares are of those totals: their percentage bases are the same unrounded
        // sums). A balance sheet's totals add every column unrounded alike: a difference is then that of the true
        // sums, and lines whose balance and basis agree never leave a dollar of rounding between the two rounded
        // sums as a difference (and as deferred tax) that no line has.
        std::array<double, 5> sums = a.shown;
        if (balance) {
            sums = a.raw;
        } else {
            sums[0] = a.raw[0];
            sums[1] = a.raw[1];
            sums[2] = a.raw[2];
            sums[3] = a.raw[3];
        }
        AddTotals(s.catTot, sums);
        AddTotals(s.grpTot, sums);
        AddTotals(s.clsTot, sums);
        if (balance && (IsWorkingAssetAcct(s.cur.code) || IsLiabEquityAcct(s.cur.code)))
            s.catTot.working = s.grpTot.working = s.clsTot.working = true;
        if (J == 41) s.totalDeferredTax += a.raw[4];
        if (LineIsZero(s, a)) continue;
        if (balance && f.bSymbolSubtotals) JoinSymbolSubtotal(s, w, a);
        PrintAcctLine(s, w, a);
    }
    if (s.IRunStatus != 0) return;
    PrintCategoryTotal(s, w);
    PrintGroupTotal(s, w);
}

// ---- the entry handlers for a builder with a walk of its own

namespace {
void PositionFor(EngineState& s, bool expenseSide) {
    s.walkPos = expenseSide ? s.tot.expenseClassPos : 0;
    s.totalsSide = expenseSide ? 1 : 0;
}
}  // namespace

void StmtGroupEntry(EngineState& s, StmtWalkState& w, const QString& caption, bool expenseSide) {
    PositionFor(s, expenseSide);
    OnGroupEntry(s, w, caption);
}

void StmtCategoryEntry(EngineState& s, StmtWalkState& w, const QString& caption, bool expenseSide) {
    PositionFor(s, expenseSide);
    OnCategoryEntry(s, w, caption);
}

void StmtCloseGroup(EngineState& s, StmtWalkState& w, bool expenseSide) {
    PositionFor(s, expenseSide);
    PrintCategoryTotal(s, w);
    PrintGroupTotal(s, w);
    w.groupCaption.clear();
    w.categoryCaption.clear();
    w.groupHeading = w.categoryHeading = false;
}

void StmtAcctLine(EngineState& s, StmtWalkState& w, bool expenseSide, const std::array<QString, 4>& texts, const QString& variance,
                  const QString& pct1, const QString& pct2, const QString& pct3) {
    PositionFor(s, expenseSide);
    LineAmounts a;
    for (size_t i = 0; i < 4; ++i) a.cell[i] = texts[i];
    a.variance = variance;
    a.pct1 = pct1;
    a.pct2 = pct2;
    a.pct3 = pct3;
    PrintAcctLine(s, w, a);
}

}  // namespace statements
