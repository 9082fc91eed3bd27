// Statements that walk the income and expense classes: income statements and analyses, the statement of changes
// in net worth and the charge and discharge statement. Per section: the expense class total, the section's net
// income, an optional cumulative subtotal; then the statement's total and the net-worth bottom.
#include "app/AccountClasses.h"
#include "app/CommonArea.h"
#include "app/NumberHelpers.h"
#include "report/ReportGridInterface.h"
#include "engines/statements/StatementState.h"
#include "engines/statements/Statements.h"

namespace statements {

using namespace report;

namespace {

QString NetIncomeCaption(EngineState& s, int index, int highest) {
    if (index >= 1 && index <= highest)
        return JoinCaption(QStringLiteral("Net Income for: "), app::SectionCaption(index), QString());
    return AppendOwnership(s, QStringLiteral("NET INCOME") + QualifierHeading(),
                           s.ownTexts[size_t(std::clamp(GLOBAL.IPeriod, 0, 12))]);
}

QString ChgNetWorthCaption(int index, int highest) {
    const QString text = QStringLiteral("NET REALIZED CHG IN NET WORTH");
    if (index >= 1 && index <= highest)
        return JoinCaption(text + QStringLiteral(" for: "), app::SectionCaption(index), QString());
    return text + QualifierHeading();
}

// The four net amounts: 0 ytd actual, 1 ytd compare, 2 period actual, 3 period compare.
void WriteNetLine(EngineState& s, const QString& caption, const std::array<double, 4>& net, int section, bool total51,
                  double principal, double income) {
    const int J = s.JTITLE;
    const int m = s.IActLastMth;
    std::array<QString, 4> t;
    std::array<double, 4> shown{};
    for (size_t k = 0; k < 4; ++k) {
        t[k] = AmountText(s, net[k]);
        shown[k] = s.dAmtShown;
    }
    QString variance, p1, p2, p3;
    if (J == 6) {
        // The variance of the unrounded net amounts, rounded once, as on every account line and total of the report.
        variance = AmountText(s, net[2] - net[3]);
        const double v = s.dAmtShown;
        auto base = [&](int b) { return m >= 1 ? s.tot.periodBases[size_t(b + m)] : 0; };
        p1 = FormatStmtPercent(s, shown[2], base(0));
        p2 = FormatStmtPercent(s, shown[3], base(12));
        p3 = VariancePercent(s, v, shown[3]);
    } else if (J == 15) {
        variance = AmountText(s, net[0] - net[1]);
        const double v = s.dAmtShown;
        p1 = FormatStmtPercent(s, shown[0], m >= 1 ? s.tot.bases[size_t(m)] : 0);
        p2 = FormatStmtPercent(s, shown[1], m >= 1 ? s.tot.bases[size_t(12 + m)] : 0);
        p3 = VariancePercent(s, v, shown[1]);
    }
    long row = 0;
    if (J == 51 && total51) {
        row = AddRowText(s.c.colEntity, s.sEntityCell);
        SetCellText(s.c.colAccount, row, caption);
        for (long col : {s.c.colBalance, s.c.colBasisOrBudget, s.c.colTaxBasis})
            SetCellNumber(col, row, ShownStmtAmount(s, principal) / 100);
        SetCellNumber(s.c.colActualYtd, row, ShownStmtAmount(s, income) / 100);
    } else {
        PutIncomeLine(s, row, caption, t[2], t[3], t[0], t[1], variance, p1, p2, p3, 0, section);
    }
    MarkSubtotalRow(row);
}

// Account 1 for the changes over a period: its balances at each month's share, and its activity from the year's
// start to each month, each month's change of balance at that month's share (a member's share that changes within
// the period moves part of the balance too: that part is no activity of the account).
struct AccountOneChanges {
    SpecialAccount account;  // balances weighted by each month's share
    Series activity{};       // element i: the activity of months 1 to i
};

AccountOneChanges ReadAccountOneChanges(EngineState& s) {
    AccountOneChanges a;
    a.account = AccountOne(s, false);
    const Series plain = a.account.bal;
    for (size_t i = 0; i <= 12; ++i) a.account.bal[i] = plain[i] * s.own[i];
    for (size_t i = 1; i <= 12; ++i) a.activity[i] = a.activity[i - 1] + (plain[i] - plain[i - 1]) * s.own[i];
    return a;
}

void PrintChangesInNetWorth(EngineState& s, const std::array<double, 4>& realized, const std::array<double, 3>& beginning,
                            double principal, double incomeNet) {
    const int J = s.JTITLE;
    const int p = std::clamp(GLOBAL.IPeriod, 0, 12);
    const int prior = std::max(PriorPeriodOf(s, GLOBAL.IPeriod), 0);
    const LoadTotals& t = s.tot;
    auto nw = [&](int period) { return t.assets[size_t(period)] - t.liabEquity[size_t(period)]; };
    const AccountOneChanges changes = ReadAccountOneChanges(s);
    const SpecialAccount& one = changes.account;
    const bool qualifier = QualifierInUse();
    // Account 1's line is its activity at each month's share; what a change of share moved of its balance stands
    // in the changes in account balances beside what it moved of the others, so that the total is unchanged. The
    // charge and discharge statement keeps the change of its balance: its basis columns take the changes in
    // account balances, and account 1 is no part of a basis.
    const bool activityOnly = J != 51;
    double a1Ytd = one.bal[size_t(p)] - one.bal[0];
    double a1Per = one.bal[size_t(p)] - one.bal[size_t(prior)];
    double chgYtd = (nw(p) - nw(0)) - realized[0];
    double chgPer = (nw(p) - nw(prior)) - realized[2];
    if (activityOnly) {
        const double activityYtd = changes.activity[size_t(p)];
        const double activityPer = changes.activity[size_t(p)] - changes.activity[size_t(prior)];
        if (!qualifier) {
            chgYtd += a1Ytd - activityYtd;
            chgPer += a1Per - activityPer;
        }
        a1Ytd = activityYtd;
        a1Per = activityPer;
    }
    const double totalYtd = (qualifier ? 0 : one.bal[size_t(p)] - one.bal[0]) + nw(p) - nw(0);
    const double totalPer = (qualifier ? 0 : one.bal[size_t(p)] - one.bal[size_t(prior)]) + nw(p) - nw(prior);
    const bool changeShown = !app::IsZeroAmt(chgYtd) || !app::IsZeroAmt(chgPer);
    long row = 0;
    if (qualifier) {
        if (changeShown) {
            s.cur = CurrentAccount();
            s.cur.no = 1;
            s.cur.name = one.name;
            row = AddRowText(s.c.colEntity, s.sEntityCell);
            SetCellText(s.c.colAccount, row, IndentAcctName(s, AcctCaption(s), false));
            PutIncomeLine(s, row, IndentAcctName(s, QStringLiteral("& CHANGES IN ACCT BALANCES") + QualifierHeading(), false),
                          AmountText(s, chgPer), QString(), AmountText(s, chgYtd), QString(), QString(), QString(),
                          QString(), QString(), 0, 0);
        }
    } else {
        if (!app::IsZeroAmt(a1Ytd) || !app::IsZeroAmt(a1Per)) {
            AddSpacerRow(s.c.colEntity, s.sEntityCell);
            s.cur = CurrentAccount();
            s.cur.no = 1;
            s.cur.name = one.name;
            if (J == 51) {
                row = AddRowText(s.c.colEntity, s.sEntityCell);
                SetCellText(s.c.colAccount, row, IndentAcctName(s, AcctCaption(s), false));
                SetCellNumber(s.c.colBalance, row, ShownStmtAmount(s, a1Ytd) / 100);
                for (long col : {s.c.colBasisOrBudget, s.c.colTaxBasis, s.c.colActualYtd}) SetCellNumber(col, row, 0);
            } else {
                PutIncomeLine(s, row, IndentAcctName(s, AcctCaption(s), false), AmountText(s, a1Per), QString(),
                              AmountText(s, a1Ytd), QString(), QString(), QString(), QString(), QString(), 0, 0);
            }
        }
        if (changeShown)
            PutIncomeLine(s, row, IndentAcctName(s, QStringLiteral("CHANGES IN ACCT BALANCES"), false), AmountText(s, chgPer),
                          QString(), AmountText(s, chgYtd), QString(), QString(), QString(), QString(), QString(), 0, 0);
    }
    UnderlineStmtTotal(s);
    if (J == 5) {
        PutIncomeLine(s, row, TotalCaption(QStringLiteral("CHANGES IN NET WORTH") + QualifierHeading()),
                      AmountText(s, totalPer), QString(), AmountText(s, totalYtd), QString(), QString(), QString(),
                      QString(), QString(), 0, 0);
        MarkTotalRow(row);
    } else if (J == 51) {
        // The ending balance is the beginning plus every line above it as shown: the principal net, account 1's
        // change (market value only) and the changes in account balances, which stand in all three principal
        // columns (a family member's change of share: the share taken over at that month's value).
        const double change = changeShown ? chgYtd : 0, marketOnly = qualifier ? 0 : a1Ytd;
        row = AddRowText(s.c.colEntity, s.sEntityCell);
        SetCellText(s.c.colGroup, row, QStringLiteral("ENDING BALANCE"));
        SetCellNumber(s.c.colBalance, row, ShownStmtAmount(s, beginning[0] + marketOnly + change + principal) / 100);
        SetCellNumber(s.c.colBasisOrBudget, row, ShownStmtAmount(s, beginning[1] + change + principal) / 100);
        SetCellNumber(s.c.colTaxBasis, row, ShownStmtAmount(s, beginning[2] + change + principal) / 100);
        SetCellNumber(s.c.colActualYtd, row, ShownStmtAmount(s, incomeNet) / 100);
        MarkTotalRow(row);
    }
}

void NetLine12(EngineState& s, const QString& caption, const Series14& a, const Series14& c, bool cutAfterPeriod) {
    std::array<QString, 14> at, ct;
    for (size_t i = 0; i < 14; ++i) {
        at[i] = AmountText(s, a[i]);
        ct[i] = AmountText(s, c[i]);
    }
    at[0].clear();
    ct[0].clear();
    if (cutAfterPeriod)
        for (int i = GLOBAL.IPeriod + 1; i <= 12; ++i) at[size_t(i)].clear();
    QString label = caption, category2;
    if (s.c.colCategory2 > 0) {
        category2 = label;
        label.clear();
    }
    UnderlineStmtTotal(s);
    long row = 0;
    ISBS12PrintLine(s, row, category2, QString(), label, at, ct, 0, 0, &a, &c);
    MarkSubtotalRow(row);
}

void PrintChangesInNetWorth12(EngineState& s, const Series14& realized) {
    const LoadTotals& t = s.tot;
    const int last = s.IActLastMth;
    auto nw = [&](int period) { return t.assets[size_t(period)] - t.liabEquity[size_t(period)]; };
    const AccountOneChanges changes = ReadAccountOneChanges(s);
    const SpecialAccount& one = changes.account;
    Series14 a1{}, chg{}, total{};
    for (int i = 1; i <= 12; ++i) {
        // Account 1's month is its activity at the month's share; what the month's change of share moved of its
        // balance is a change in account balances, as what it moved of the others is.
        const double balanceChange = one.bal[size_t(i)] - one.bal[size_t(i - 1)];
        a1[size_t(i)] = changes.activity[size_t(i)] - changes.activity[size_t(i - 1)];
        const double nwChange = nw(i) - nw(i - 1);
        chg[size_t(i)] = nwChange - realized[size_t(i)] + (QualifierInUse() ? 0 : balanceChange - a1[size_t(i)]);
        total[size_t(i)] = (QualifierInUse() ? 0 : balanceChange) + nwChange;
        if (i <= last) {
            a1[13] += a1[size_t(i)];
            chg[13] += chg[size_t(i)];
            total[13] += total[size_t(i)];
        }
    }
    auto texts = [&](const Series14& v) {
        std::array<QString, 14> out;
        for (int i = 1; i <= 13; ++i) out[size_t(i)] = i <= last || i == 13 ? AmountText(s, v[size_t(i)]) : QString();
        return out;
    };
    auto any = [&](const Series14& v) {
        for (int i = 1; i <= last; ++i)
            if (!app::IsZeroAmt(v[size_t(i)])) return true;
        return false;
    };
    long row = 0;
    s.cur = CurrentAccount();
    s.cur.no = 1;
    s.cur.name = one.name;
    if (QualifierInUse()) {
        row = AddRowText(s.c.colEntity, s.sEntityCell);
        SetCellText(s.c.colAccount, row, IndentAcctName(s, AcctCaption(s), true));
        ISBS12PrintLine(s, row, QString(), QString(),
                        IndentAcctName(s, QStringLiteral("& CHANGES IN ACCT BALANCES") + QualifierHeading(), true),
                        texts(chg), {}, 0, 0, &chg);
    } else {
        if (any(a1)) {
            AddSpacerRow(s.c.colEntity, s.sEntityCell);
            ISBS12PrintLine(s, row, QString(), QString(), IndentAcctName(s, AcctCaption(s), true), texts(a1), {}, 0, 0, &a1);
        }
        if (any(chg))
            ISBS12PrintLine(s, row, QString(), QString(), IndentAcctName(s, QStringLiteral("CHANGES IN ACCT BALANCES"), true),
                            texts(chg), {}, 0, 0, &chg);
    }
    UnderlineStmtTotal(s);
    ISBS12PrintLine(s, row, QString(), QString(), TotalCaption(QStringLiteral("CHANGES IN NET WORTH") + QualifierHeading()),
                    texts(total), {}, 0, 0, &total);
    MarkSubtotalRow(row);
}

}  // namespace

void PrintIncomeStatement(EngineState& s, bool layout12, const std::array<double, 3>& beginning) {
    const int J = s.JTITLE;
    const bool sections = (s.f.bSectionsFromCOA && s.tot.highestSection > 0) || J == 51;
    const int highest = s.tot.highestSection;
    const long count = s.chart().lCOAIdxCode.empty() ? 0 : s.chart().lCOAIdxCode[0];
    const long first = s.tot.incomeClassPos > 0 ? s.tot.incomeClassPos : s.walkEnd + 1;
    std::array<double, 4> cumulative{};
    Series14 cumA{}, cumC{};
    double principal = 0, incomeNet = 0;
    int printed = 0;
    StmtWalkState w;
    s.catTot.clear();
    s.grpTot.clear();
    s.clsTot.clear();
    const int n = s.f.bSectionsFromCOA ? highest : 0;
    for (int k = 0; k <= n; ++k) {
        if (!s.tot.sectionsUsed[size_t(k)]) continue;
        w.somethingPrinted = false;
        w.classHeading = false;
        w.classCounter = 0;
        w.firstEntry = true;
        s.classTotals = {};
        if (layout12)
            WalkStmtSection12(s, k, true, first, count, w);
        else
            WalkStmtSection(s, false, k, true, first, count, w);
        if (s.IRunStatus != 0) return;
        if (!w.somethingPrinted && sections) continue;
        if (layout12) {
            PrintClassTotal12(s, w, sections);
            Series14 a{}, c{};
            for (size_t i = 0; i < 14; ++i) {
                a[i] = s.classA[0][i] - s.classA[1][i];
                c[i] = s.classC[0][i] - s.classC[1][i];
                cumA[i] += a[i];
                cumC[i] += c[i];
            }
            const bool cut = J != 9 && !s.f.bCompareColumn && s.ILastActualPeriod != 0;
            NetLine12(s, J == 7 ? ChgNetWorthCaption(sections ? k : 0, highest)
                             : NetIncomeCaption(s, sections ? k : 0, highest),
                      a, c, false);
            ++printed;
            ++w.sectionsPrinted;
            if (printed >= 2 && s.f.bCumSubtotals && k >= 1 && k < highest)
                NetLine12(s, JoinCaption(QStringLiteral("Net Income after "), app::SectionCaption(k), QString()) +
                              QualifierHeading(),
                          cumA, cumC, cut);
            s.classA = {};
            s.classC = {};
            continue;
        }
        PrintClassTotal(s, w, sections);
        std::array<double, 4> net{};
        for (size_t i = 0; i < 4; ++i) net[i] = s.classTotals[0].v[i] - s.classTotals[1].v[i];
        for (size_t i = 0; i < 4; ++i) cumulative[i] += net[i];
        if (J == 51) (app::IsIncomeSection(k) ? incomeNet : principal) += net[0];
        UnderlineStmtTotal(s);
        const QString caption = J == 5 ? ChgNetWorthCaption(sections ? k : 0, highest)
                                       : NetIncomeCaption(s, sections ? k : 0, highest);
        WriteNetLine(s, caption, net, k, false, 0, 0);
        ++printed;
        ++w.sectionsPrinted;
        if (printed >= 2 && s.f.bCumSubtotals && k >= 1 && k < highest) {
            const QString cumCaption =
                JoinCaption(QStringLiteral("Net Income after "), app::SectionCaption(k), QString()) +
                QualifierHeading();
            UnderlineStmtTotal(s);
            WriteNetLine(s, cumCaption, cumulative, k, J == 51, principal, incomeNet);
        }
    }
    if (layout12) {
        if (printed > 1)
            NetLine12(s, J == 7 ? ChgNetWorthCaption(highest + 1, highest) : NetIncomeCaption(s, highest + 1, highest), cumA,
                      cumC, false);
        if (J == 7) PrintChangesInNetWorth12(s, cumA);
        DoubleUnderlineFinal(s);
        return;
    }
    if (printed > 1) {
        UnderlineStmtTotal(s);
        const QString caption = J == 5 ? ChgNetWorthCaption(highest + 1, highest) : NetIncomeCaption(s, highest + 1, highest);
        WriteNetLine(s, caption, cumulative, highest + 1, J == 51, principal, incomeNet);
    }
    if (J == 5 || J == 51) PrintChangesInNetWorth(s, cumulative, beginning, principal, incomeNet);
    DoubleUnderlineFinal(s);
}

}  // namespace statements
