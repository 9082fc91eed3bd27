// Balance sheets that are not summaries: the walk of the assets, liabilities and equity classes (optionally section
// by section), then the net-worth section computed from accounts -1 and 1 and the class totals.
#include "app/AccountClasses.h"
#include "app/CommonArea.h"
#include "app/NumberHelpers.h"
#include "app/StringHelpers.h"
#include "report/ReportGridInterface.h"
#include "engines/statements/StatementState.h"
#include "engines/statements/Statements.h"

namespace statements {

using namespace report;

namespace {

// One line of the net-worth section: balance, start-of-year value, basis, tax basis, difference (texts), and the
// exact amounts behind the first four ("--" counts 0). The totals add the exact amounts, as the class totals do, so
// that balanced books show the same total net worth basis as their total assets, to the cent.
struct NwLine {
    QString balance, start, basis, tax, difference = QStringLiteral("--");
    double nBalance = 0, nStart = 0, nBasis = 0, nTax = 0;
};

QString Amt(EngineState& s, double cents) { return AmountText(s, cents); }

// The net worth's lines and total are the equity's: their share of the working assets is shown, as a liability's or
// an equity account's is; the closing total of liabilities and net worth (workingPct false) goes without.
void PutNwLine(EngineState& s, const QString& caption, const NwLine& l, bool indent = true, bool workingPct = true) {
    long row = 0;
    const int m = s.IActLastMth;
    const double shown = IsNumericText(l.balance) ? ParseAmountText(l.balance) * 100 : 0;
    const QString pct2 = s.JTITLE == 18 ? QString() : FormatStmtPercent(s, shown, s.tot.working[size_t(m)]);
    PutBalanceLine(s, row, QString(), QString(), QString(), indent ? IndentCatName(s, caption, false) : caption, l.balance,
                   l.start, l.basis, l.tax, l.difference, QString(), FormatStmtPercent(s, shown, s.tot.assets[size_t(m)]),
                   pct2, workingPct ? 0 : 1, 0, workingPct);
}

NwLine Repeat(EngineState& s, double cents, int J) {
    NwLine l;
    l.balance = Amt(s, cents);
    l.nBalance = cents;
    if (IsBasisReport(J)) {
        l.basis = l.tax = l.start = l.balance;
        l.nBasis = l.nTax = l.nStart = cents;
    }
    return l;
}

NwLine Income(EngineState& s, double cents, int J) {
    NwLine l;
    l.balance = Amt(s, cents);
    l.nBalance = cents;
    if (!IsBasisReport(J)) return l;
    if (J == 40) {
        l.basis = l.start = QStringLiteral("--");
        l.difference = l.balance;
    } else {
        l.basis = l.tax = l.balance;
        l.nBasis = l.nTax = cents;
        l.start = QStringLiteral("--");
    }
    return l;
}

void PrintNetWorthSection(EngineState& s, StmtWalkState& w) {
    const ReportFlags& f = s.f;
    const int J = s.JTITLE;
    const int m = s.IActLastMth;
    const int p = (J == 14 || J == 52) ? 0 : std::clamp(GLOBAL.IPeriod, 0, 12);
    const LoadTotals& t = s.tot;
    const Amounts5 equityClass = s.clsTot;  // the open third class
    if (!w.classHeading) {
        AddSpacerRow(s.c.colEntity, s.sEntityCell);
        PrintClassHeading(s, w, s.sNetWorthLabel);
    }
    const SpecialAccount minus1 = ReadSpecialAccount(s, -1, false);
    const SpecialAccount one = AccountOne(s, true);
    // Account -1 holds cumulative income: each month's part weighted by its own month. Its prior years and the
    // beginning net worth describe the first day of the year, so both stand at the year's opening share whatever the
    // month: what a later change of share moves is in the changes in account balances.
    Series current{};
    current[0] = minus1.bal[0] * s.own[0];
    for (int i = 1; i <= 12; ++i)
        current[size_t(i)] = (i == 1 ? 0 : current[size_t(i - 1)]) +
                             (minus1.bal[size_t(i)] - (i == 1 ? 0 : minus1.bal[size_t(i - 1)])) * s.own[size_t(i)];
    const double priorYears = minus1.bal[0] * s.own[0];
    const double currentYear = (J == 14 || J == 52) ? 0 : current[size_t(m)];
    auto nw = [&](int period) { return t.assets[size_t(period)] - t.liabEquity[size_t(period)]; };
    const double beginning = nw(0) - priorYears;
    const double changes = (nw(m) - nw(0)) - currentYear;
    const double acct1 = one.bal[size_t(m)];

    NwLine total;
    double totBal = 0, totStart = 0, totBasis = 0, totTax = 0;
    auto add = [&](const NwLine& l) {
        totBal += l.nBalance;
        totStart += l.nStart;
        totBasis += l.nBasis;
        totTax += l.nTax;
    };
    const bool detail = !QualifierInUse() && !f.bNWDetailTotal;
    if (detail) {
        if (!app::IsZeroAmt(beginning)) {
            const NwLine l = Repeat(s, beginning, J);
            PutNwLine(s, s.sNetWorthLabel + app::ActNameCase(QStringLiteral("-Beginning")), l);
            add(l);
        }
        if (!app::IsZeroAmt(priorYears)) {
            const NwLine l = Repeat(s, priorYears, J);
            PutNwLine(s, s.sNetIncomeLabel + app::ActNameCase(QStringLiteral("-Prior Years")), l);
            add(l);
        }
        {
            const NwLine l = Income(s, currentYear, J);
            PutNwLine(s, s.sNetIncomeLabel + app::ActNameCase(QStringLiteral("-Current Year")), l);
            add(l);
        }
        // Account 1: its basis makes the net-worth basis agree with the class totals. The adjustment is the net
        // basis less the net worth at the month: the lines above it already carry the income and the changes at
        // their amounts, so taking them off once more would leave the totals apart by exactly those lines.
        NwLine a1;
        a1.balance = Amt(s, acct1);
        a1.nBalance = acct1;
        double adjustBasis = 0, adjustTax = 0;
        if (J == 16 || J == 17 || J == 41 || J == 52) {
            const double basisNet = s.classTotals[0].v[2] - s.classTotals[1].v[2] - equityClass.v[2];
            const double taxNet = s.classTotals[0].v[3] - s.classTotals[1].v[3] - equityClass.v[3];
            adjustBasis = basisNet - nw(m);
            adjustTax = (J == 16) ? 0 : taxNet - nw(m);
            if (app::IsZeroAmt(adjustBasis)) {
                a1.basis = QStringLiteral("--");
                a1.difference = a1.balance;
            } else {
                a1.basis = Amt(s, adjustBasis);
                a1.nBasis = adjustBasis;
                a1.difference = Amt(s, acct1 - adjustBasis);
            }
            if (J != 16) {
                a1.tax = Amt(s, adjustTax);
                a1.nTax = adjustTax;
            }
        }
        if (J == 17 || J == 40 || J == 52) {
            a1.start = Amt(s, one.bal[0]);
            a1.nStart = one.bal[0];
        }
        if (J == 40) {
            // Report 40's second column is the start of the year (its lines' second amount): account 1's start
            // stands there, as every line above the total net worth shows its own.
            a1.basis = a1.start;
            a1.nBasis = a1.nStart;
            a1.difference = Amt(s, acct1 - one.bal[0]);
        }
        if (J == 18) {
            a1.basis = a1.balance;
            a1.nBasis = acct1;
            a1.difference = QStringLiteral("--");
        }
        if (!app::IsZeroAmt(acct1 + adjustBasis)) {
            s.cur = CurrentAccount();
            s.cur.no = 1;
            s.cur.name = one.name;
            PutNwLine(s, AcctCaption(s), a1);
            add(a1);
        }
        if (!app::IsZeroAmt(changes)) {
            const NwLine l = Income(s, changes, J);
            PutNwLine(s, QStringLiteral("CHANGES IN ACCT BALANCES"), l);
            add(l);
        }
        UnderlineStmtTotal(s);
    } else {
        const double net = s.classTotals[0].v[0] - s.classTotals[1].v[0] - t.equity[size_t(p)];
        if (!app::IsZeroAmt(t.equity[size_t(p)])) {
            NwLine l;
            l.balance = Amt(s, net);
            l.nBalance = net;
            if (IsBasisReport(J)) {
                l.nStart = s.classTotals[0].v[1] - s.classTotals[1].v[1] - equityClass.v[1];
                l.nBasis = s.classTotals[0].v[2] - s.classTotals[1].v[2] - equityClass.v[2];
                l.nTax = s.classTotals[0].v[3] - s.classTotals[1].v[3] - equityClass.v[3];
                l.start = Amt(s, l.nStart);
                l.basis = Amt(s, l.nBasis);
                l.tax = Amt(s, l.nTax);
                l.difference = Amt(s, l.nBalance - l.nBasis);
            }
            PutNwLine(s, s.sNetIncomeLabel + QualifierHeading(), l);
            add(l);
            UnderlineStmtTotal(s);
        } else {
            totBasis += s.classTotals[0].v[2] - s.classTotals[1].v[2];
            totTax += s.classTotals[0].v[3] - s.classTotals[1].v[3];
            totStart += s.classTotals[0].v[1] - s.classTotals[1].v[1];
            totBal += net;
        }
    }
    // Total net worth: the equity accounts other than account 1 come back in, so it equals assets - liabilities.
    const double equityP = t.equity[size_t(p)];
    const double totalNw = (detail ? acct1 + nw(m) : s.classTotals[0].v[0] - s.classTotals[1].v[0] - equityP) + equityP;
    NwLine tn;
    tn.balance = Amt(s, totalNw);
    tn.nBalance = totalNw;
    if (IsBasisReport(J)) {
        tn.nStart = totStart + equityClass.v[1];
        tn.nBasis = totBasis + equityClass.v[2];
        tn.nTax = totTax + equityClass.v[3];
        tn.start = Amt(s, tn.nStart);
        tn.basis = Amt(s, tn.nBasis);
        tn.tax = Amt(s, tn.nTax);
        tn.difference = Amt(s, J == 18 ? tn.nBasis - tn.nBalance : tn.nBalance - tn.nBasis);
    }
    // Reports 14 and 52 show the starting balances: their total is owned as at the start of the year, and its
    // ownership text says so, beside amounts of the same period.
    PutNwLine(s, AppendOwnership(s, TotalCaption(s.sNetWorthLabel) + QualifierHeading(), s.ownTexts[size_t(p)]), tn, false);
    MarkSubtotalRow(GetUsedRowCount());
    UnderlineStmtTotal(s);
    // Liabilities and net worth.
    const bool upper = s.sNetWorthLabel == s.sNetWorthLabel.toUpper();
    const QString both = s.sLiabilitiesLabel + (upper ? QStringLiteral(" AND ") : QStringLiteral(" and ")) + s.sNetWorthLabel;
    NwLine ln;
    ln.balance = Amt(s, s.classTotals[1].v[0] + totalNw);
    ln.nBalance = s.classTotals[1].v[0] + totalNw;
    if (IsBasisReport(J)) {
        ln.nStart = s.classTotals[1].v[1] + tn.nStart;
        ln.nBasis = s.classTotals[1].v[2] + tn.nBasis;
        ln.nTax = s.classTotals[1].v[3] + tn.nTax;
        ln.start = Amt(s, ln.nStart);
        ln.basis = Amt(s, ln.nBasis);
        ln.tax = Amt(s, ln.nTax);
        ln.difference = Amt(s, J == 18 ? ln.nBasis - ln.nBalance : ln.nBalance - ln.nBasis);
    }
    PutNwLine(s, TotalCaption(both), ln, false, false);
    MarkSubtotalRow(GetUsedRowCount());
    if (J == 41) {
        const long row = AddRowText(s.c.colEntity, s.sEntityCell);
        MarkTotalRow(row - 1);
        DoubleUnderlineCellAbove(row, s.c.colBalance);
        DoubleUnderlineCellAbove(row, s.c.colTaxBasis);
        DoubleUnderlineCellAbove(row, s.c.colDifference);
        UnderlineCell(row - 1, s.c.colDeferredTax);
        const long tr = AddRowText(s.c.colEntity, s.sEntityCell);
        SetCellText(s.c.colAccount, tr, QStringLiteral("TOTAL DEFERRED TAXES REQUIRED") + QualifierHeading());
        SetCellNumber(s.c.colDeferredTax, tr, ShownStmtAmount(s, s.totalDeferredTax) / 100);
        MarkTotalRow(tr);
        const long last = AddRowText(s.c.colEntity, s.sEntityCell);
        DoubleUnderlineCellAbove(last, s.c.colDeferredTax);
    } else {
        DoubleUnderlineFinal(s);
    }
}

std::array<QString, 14> Texts14(EngineState& s, const Series14& v, int lastPeriod) {
    std::array<QString, 14> t;
    for (int i = 0; i <= 13; ++i) t[size_t(i)] = i <= lastPeriod ? AmountText(s, v[size_t(i)]) : QString();
    return t;
}

void Line12(EngineState& s, const QString& caption, const Series14& v, int lastPeriod, bool indent = true) {
    long row = 0;
    ISBS12PrintLine(s, row, QString(), QString(), indent ? IndentCatName(s, caption, true) : caption, Texts14(s, v, lastPeriod),
                    {}, 0, 1);
}

bool AnyNonZero(const Series14& v, int lastPeriod) {
    for (int i = 0; i <= lastPeriod; ++i)
        if (!app::IsZeroAmt(v[size_t(i)])) return true;
    return false;
}

void PrintNetWorthSection12(EngineState& s, StmtWalkState& w) {
    const ReportFlags& f = s.f;
    const int last = s.IActLastMth;
    const LoadTotals& t = s.tot;
    if (!w.classHeading) {
        AddSpacerRow(s.c.colEntity, s.sEntityCell);
        PrintClassHeading(s, w, s.sNetWorthLabel);
    }
    const SpecialAccount minus1 = ReadSpecialAccount(s, -1, false);
    const SpecialAccount one = AccountOne(s, true);
    auto nw = [&](int period) { return t.assets[size_t(period)] - t.liabEquity[size_t(period)]; };
    Series14 totalNw{}, equity{};
    for (int i = 0; i <= 12; ++i) equity[size_t(i)] = t.equity[size_t(i)];
    if (QualifierInUse() || f.bBudgets || f.bNWDetailTotal) {
        Series14 net{};
        for (int i = 0; i <= 12; ++i) {
            net[size_t(i)] = s.classA[0][size_t(i)] - s.classA[1][size_t(i)] - equity[size_t(i)];
            totalNw[size_t(i)] = net[size_t(i)] + equity[size_t(i)];
        }
        if (AnyNonZero(equity, last)) {
            Line12(s, s.sNetIncomeLabel + QualifierHeading(), net, last);
            MarkSubtotalRow(GetUsedRowCount());
            UnderlineStmtTotal(s);
        }
    } else {
        Series14 beginning{}, prior{}, current{}, acct1{}, changes{};
        Series cum{};
        // The beginning and the prior years are the first day of the year's, at its opening share, in every month;
        // the current year adds each month's income at that month's share; the changes in account balances take the
        // rest, a change of share included.
        for (int i = 0; i <= 12; ++i) {
            const double own = s.own[size_t(i)];
            prior[size_t(i)] = minus1.bal[0] * s.own[0];
            beginning[size_t(i)] = nw(0) - prior[size_t(i)];
            cum[size_t(i)] = i == 0 ? 0 : cum[size_t(i - 1)] + (minus1.bal[size_t(i)] - (i == 1 ? 0 : minus1.bal[size_t(i - 1)])) * own;
            current[size_t(i)] = cum[size_t(i)];
            acct1[size_t(i)] = one.bal[size_t(i)];
            changes[size_t(i)] = (nw(i) - nw(0)) - current[size_t(i)];
            totalNw[size_t(i)] = acct1[size_t(i)] + nw(i) + equity[size_t(i)];
        }
        if (!app::IsZeroAmt(beginning[size_t(last)]))
            Line12(s, s.sNetWorthLabel + app::ActNameCase(QStringLiteral("-Beginning")), beginning, last);
        if (!app::IsZeroAmt(prior[size_t(last)]))
            Line12(s, s.sNetIncomeLabel + app::ActNameCase(QStringLiteral("-Prior Years")), prior, last);
        {
            std::array<QString, 14> texts = Texts14(s, current, last);
            texts[0].clear();
            long row = 0;
            ISBS12PrintLine(s, row, QString(), QString(),
                            IndentCatName(s, s.sNetIncomeLabel + app::ActNameCase(QStringLiteral("-Current Year")), true),
                            texts, {}, 0, 1);
        }
        if (AnyNonZero(acct1, last)) {
            s.cur = CurrentAccount();
            s.cur.no = 1;
            s.cur.name = one.name;
            Line12(s, AcctCaption(s), acct1, last);
        }
        if (AnyNonZero(changes, last)) Line12(s, QStringLiteral("CHGS IN ACCT BALANCES"), changes, last);
        UnderlineStmtTotal(s);
    }
    Line12(s, AppendOwnership(s, TotalCaption(s.sNetWorthLabel) + QualifierHeading(), s.ownTexts[size_t(std::clamp(GLOBAL.IPeriod, 0, 12))]),
           totalNw, last, false);
    MarkSubtotalRow(GetUsedRowCount());
    UnderlineStmtTotal(s);
    Series14 both{};
    for (int i = 0; i <= 12; ++i) both[size_t(i)] = s.classA[1][size_t(i)] + totalNw[size_t(i)];
    Line12(s, QStringLiteral("TOT LIAB + ") + s.sNetWorthLabel, both, last, false);
    MarkSubtotalRow(GetUsedRowCount());
    DoubleUnderlineFinal(s);
}

void PrintSectionNetEquity(EngineState& s, int section, const std::array<double, 5>& v, double assets,
                           double budgetAssets) {
    const int J = s.JTITLE;
    UnderlineStmtTotal(s);
    const QString caption =
        (section < 0 ? QStringLiteral("TOTAL NET EQUITY")
                     : JoinCaption(QStringLiteral("Net Equity for: "), s.sSectionNames[size_t(std::clamp(section, 0, 13))], QString())) +
        QualifierHeading();
    const double diff = J == 18 ? v[2] - v[0] : v[0] - v[2];
    // The budget's share beside the balance's: the net equity's budget of the budgeted assets of the same section
    // (of all sections for the total), as its balance's share is of the section's assets. A sheet by sections shows
    // no share of the working assets (the Working Assets option is off there).
    const QString pctBudget = J == 18 ? FormatStmtPercent(s, v[2], budgetAssets) : QString();
    long row = 0;
    PutBalanceLine(s, row, QString(), QString(), QString(), caption, Amt(s, v[0]), Amt(s, v[1]), Amt(s, v[2]), Amt(s, v[3]),
                   IsBasisReport(J) ? Amt(s, diff) : QString(), J == 41 ? Amt(s, DeferredTaxOf(s, diff, 0)) : QString(),
                   FormatStmtPercent(s, v[0], assets), pctBudget, 1, 0, false);
    MarkSubtotalRow(row);
    DoubleUnderlineFinal(s);
}

void PrintAverageFMV(EngineState& s) {
    const int n = GLOBAL.IPeriod;
    const ColumnRoles& c = s.c;
    // Rows 1..n hold the months; the next three the total, the average and the distribution.
    if (n < 1) return;  // no month to average
    std::array<double, 3> sums{};
    const std::array<long, 3> cols = {c.colCash, c.colOtherAssets, c.colBalance};
    for (int i = 1; i <= n; ++i)
        for (size_t k = 0; k < 3; ++k) sums[k] += GetCellValue(i, cols[k]);
    UnderlineCells(n, cols[0], cols[2]);
    for (size_t k = 0; k < 3; ++k) {
        SetCellNumber(cols[k], n + 1, sums[k]);
        SetCellNumber(cols[k], n + 2, sums[k] / n);
    }
    UnderlineCells(n + 1, cols[0], cols[2]);
    UnderlineCell(n + 2, c.colBalance);
    SetCellNumber(c.colBalance, n + 3, sums[2] / n * 5 / 100);
}

}  // namespace

void PrintBalanceSheet(EngineState& s, bool layout12) {
    const int J = s.JTITLE;
    const bool sections = s.f.bSectionsFromCOA && s.tot.highestSection > 0;
    std::array<double, 5> running{};
    double runningAssets = 0, runningBudgetAssets = 0;
    Series14 running12{};
    StmtWalkState w;
    s.catTot.clear();
    s.grpTot.clear();
    s.clsTot.clear();
    s.classTotals = {};
    s.totalDeferredTax = 0;
    const int n = sections ? s.tot.highestSection : 0;
    for (int j = 0; j <= n; ++j) {
        if (!s.tot.sectionsUsed[size_t(j)]) continue;
        w.somethingPrinted = false;
        w.classHeading = false;
        w.classCounter = 0;
        w.firstEntry = true;
        if (layout12)
            WalkStmtSection12(s, j, true, 1, s.walkEnd, w);
        else
            WalkStmtSection(s, false, j, true, 1, s.walkEnd, w);
        if (s.IRunStatus != 0) return;
        if (layout12 && sections && w.somethingPrinted) {
            if (w.classCounter == 2) PrintClassTotal12(s, w, true);
            Series14 net{};
            for (size_t k = 0; k < 14; ++k) {
                net[k] = s.classA[0][k] - s.classA[1][k] - s.classA[2][k];
                running12[k] += net[k];
            }
            UnderlineStmtTotal(s);
            Line12(s, JoinCaption(QStringLiteral("Net Equity for: "), s.sSectionNames[size_t(std::clamp(j, 0, 13))], QString()) +
                       QualifierHeading(),
                   net, s.IActLastMth, false);
            MarkSubtotalRow(GetUsedRowCount());
            DoubleUnderlineFinal(s);
            s.classA = {};
            ++w.sectionsPrinted;
        } else if (sections && w.somethingPrinted) {
            if (w.classCounter == 2) PrintClassTotal(s, w, true);
            std::array<double, 5> v{};
            for (size_t k = 0; k < 5; ++k)
                v[k] = s.classTotals[0].v[k] - s.classTotals[1].v[k] - s.classTotals[2].v[k];
            for (size_t k = 0; k < 5; ++k) running[k] += v[k];
            runningAssets += s.classTotals[0].v[0];
            runningBudgetAssets += s.classTotals[0].v[2];
            PrintSectionNetEquity(s, j, v, s.classTotals[0].v[0], s.classTotals[0].v[2]);
            s.classTotals = {};
            ++w.sectionsPrinted;
        }
    }
    if (IsCashAccountsReport(J)) return;
    if (layout12) {
        if (sections) {
            // The statement closes with the net equity of all its sections, as the one-period sheets do.
            UnderlineStmtTotal(s);
            Line12(s, QStringLiteral("TOTAL NET EQUITY") + QualifierHeading(), running12, s.IActLastMth, false);
            MarkSubtotalRow(GetUsedRowCount());
            DoubleUnderlineFinal(s);
            return;
        }
        if (w.classCounter < 2) {
            // A chart without an equity class: the open class is the liabilities; no third class heading was
            // printed, so the net-worth section brings its own.
            PrintClassTotal12(s, w, false);
            w.classHeading = false;
        }
        PrintNetWorthSection12(s, w);
        return;
    }
    if (J == 46) {
        PrintAverageFMV(s);
        return;
    }
    if (sections) {
        PrintSectionNetEquity(s, -1, running, runningAssets, runningBudgetAssets);
        return;
    }
    if (w.classCounter < 2) {
        // A chart without an equity class: the open class is the liabilities; no third class heading was printed,
        // so the net-worth section brings its own.
        PrintClassTotal(s, w, false);
        w.classHeading = false;
    }
    PrintNetWorthSection(s, w);
}

}  // namespace statements
