// The trial balances of group 6: the summary walk of reports 9, 11 and 12, the class captions and totals, the
// closing lines that carry the equity section and prove the books balance, and the account lines of the detail
// trial balances 10 and 27.
#include <cmath>

#include "app/CommonArea.h"
#include "app/Hourglass.h"
#include "app/MessageBoxes.h"
#include "app/NumberHelpers.h"
#include "app/Progress.h"
#include "app/StringHelpers.h"
#include "ledger/LegacyGroups.h"
#include "pickers/AccountQualifiers.h"
#include "platform/NumberFormat.h"
#include "report/ReportGridInterface.h"
#include "engines/account_transactions/AccountState.h"
#include "engines/account_transactions/AccountTransactions.h"

namespace account_transactions {

using namespace report;

namespace {

using app::RTrimmed;

// Amounts are carried in cents and divided by 100 only here, on their way into a cell. Column
// comes before row in this helper, while the formatting helpers below take row before column.
void Number(long col, long row, double cents) {
    if (col > 0) SetCellNumber(col, row, cents / 100.0);
}

void Bold(long row, long col) {
    if (col > 0 && row > 0) SetCellBold(row, col, true);
}

// The row test matters as well as the column test: callers pass row - 1, which could fall to 0
// above the first line.
void Underline(long row, long col) {
    if (col > 0 && row > 0) UnderlineCell(row, col);
}

void UnderlineText(long row, long col) {
    if (col > 0 && row > 0) UnderlineCellText(row, col);
}

// The four amounts of a line into their columns (a role without a column is skipped).
void WriteFour(EngineState& s, long row, const Amounts4& a) {
    // Slots are 1 beginning, 2 activity, 3 change and 4 ending, but the layouts place change
    // before activity on the page; go by the role, not by the position.
    const ColumnRoles& c = s.columns;
    Number(c.colBeginning, row, a[1]);
    Number(c.colActivity, row, a[2]);
    Number(c.colChange, row, a[3]);
    Number(c.colEnding, row, a[4]);
}

void UnderlineFour(EngineState& s, long row) {
    const ColumnRoles& c = s.columns;
    for (long col : {c.colBeginning, c.colActivity, c.colChange, c.colEnding}) Underline(row, col);
}

void AddFour(Amounts4& into, const Amounts4& a) {
    // Slot 0 is unused, so the index matches the slot numbers used throughout these sums.
    for (int i = 1; i <= 4; ++i) into[size_t(i)] += a[size_t(i)];
}

// Tests the four amounts separately: an account with activity of 500 and a change of -500 begins
// and ends at zero but still counts as having something to show.
bool AllZero(const Amounts4& a) {
    return app::IsZeroAmt(a[1]) && app::IsZeroAmt(a[2]) && app::IsZeroAmt(a[3]) && app::IsZeroAmt(a[4]);
}

// Beginning (end of the month before the period), activity, change and ending of an account, in cents.
Amounts4 AccountAmounts(EngineState& s, long account) {
    const CachedAccount& a = AccountFromCache(s, account);
    Amounts4 out{};
    // Slot 0 is the balance before the first fiscal month and slot m the one at the end of month
    // m. Months 4 to 6 therefore read slots 3 and 6, and a period from month 1 reads slot 0. The
    // clamp keeps the index within the 13 balances.
    out[1] = a.bal[size_t(std::clamp(s.fromMonth - 1, 0, 12))];
    out[4] = a.bal[size_t(std::clamp(s.toMonth, 0, 12))];
    out[2] = s.activityOf(account);
    // The change is what the activity does not explain: beginning 10000, ending 15000 and activity
    // 4000 leave 1000. The first three amounts thus add up to the ending balance by construction.
    out[3] = out[4] - out[1] - out[2];
    return out;
}

// Appends the sign note to a class name. It depends on nClassNo, so the previous class must be
// closed, which advances the number, before this is called.
QString ClassCaptionText(EngineState& s, long position) {
    const long rec = s.ctx.chart.lCOAIdxRec[size_t(position)];
    const QString name = RTrimmed(ledger::legacy::groups::GetGroupName(int32_t(rec)).trimmed());
    // Classes after the fifth get the minus note whatever their code; for the first five the code
    // decides, and a code not listed gets no note.
    if (s.nClassNo >= 6) return name + QStringLiteral("(-)");
    const long code = s.ctx.chart.lCOAIdxCode[size_t(position)];
    if (code == 0 || code == 30000) return name + QStringLiteral("(+)");
    if (code == 10000 || code == 13000 || code == 20000) return name + QStringLiteral("(-)");
    return name;
}

// A caption row of the class kind: centred or left as the option says, underlined.
long ClassCaptionRow(EngineState& s, const QString& text) {
    const ColumnRoles& c = s.columns;
    const long row = NewRow(s);
    if (s.f.centreClassNames)
        SetCellTextCentered(c.colAccount, row, text);
    else
        SetCellText(c.colAccount, row, text);
    UnderlineText(row, c.colAccount);
    return row;
}

// A group's or category's name over its accounts, or a note: no line of the balances, so Show Totals' breaks pass
// over it.
long CaptionRow(const EngineState& s) {
    const long row = NewRow(s);
    report::MarkNotTotalledRow(row);
    return row;
}

// Captions wait until an account below them is to be shown, so a group or category with nothing to
// show leaves no heading behind. The group goes first because it stands above its categories.
void WritePendingCaptions(EngineState& s) {
    const RunFlags& f = s.f;
    const ColumnRoles& c = s.columns;
    if (s.groupPending) {
        // Cleared before the options are looked at, so a caption that is switched off does not
        // stay pending for the next account.
        s.groupPending = false;
        if (f.groupNames) {
            // When groups appear as totals alone, the total row itself carries the group's name; a
            // caption would give it twice, so a spacer row takes its place.
            if (!f.accountLines && !f.categorySubtotals && !f.categoryNames && f.groupTotals)
                AddSpacerRow(c.colEntity, s.runTitle);
            else
                SetCellText(c.colAccount, CaptionRow(s), s.groupName);
        }
    }
    if (s.categoryPending) {
        s.categoryPending = false;
        if (f.categoryNames) {
            // The same holds for categories shown as one subtotal row without their accounts.
            if (!f.accountLines && f.categorySubtotals)
                AddSpacerRow(c.colEntity, s.runTitle);
            else
                SetCellText(c.colAccount, CaptionRow(s), RTrimmed(s.categoryName) + QStringLiteral("    "));
        }
    }
}

// Writes the subtotal if wanted, then passes the sum up to the group and clears it. The passing up
// happens even when no row is written; otherwise group totals would depend on the subtotal option.
void CloseCategorySubtotal(EngineState& s) {
    const RunFlags& f = s.f;
    // The content flag is set when an account got past the zero test, so a category with nothing
    // to show gets no subtotal row.
    if (s.categoryContent && f.categorySubtotals) {
        const QString text = f.accountLines ? QStringLiteral("Total ") + s.categoryName
                                            : app::StripTrailingColon(s.categoryName);
        const long row = NewRow(s);
        SetCellText(s.columns.colAccount, row, RTrimmed(text) + QStringLiteral("    "));
        WriteFour(s, row, s.categorySum);
        if (f.accountLines) {
            MarkSubtotalRow(row);
            // The line above is the last one being added up; it gets the underline only when
            // account lines are shown, as without them there is no column of figures above the
            // subtotal.
            UnderlineFour(s, row - 1);
        }
    }
    AddFour(s.groupSum, s.categorySum);
    s.categorySum = {};
    s.categoryContent = false;
}

// Call CloseCategorySubtotal first, or the last category's amounts miss this total and slip into
// the next group. The sum is not passed up to the class, because the walk adds accounts to the
// class directly.
void CloseGroupTotal(EngineState& s) {
    const RunFlags& f = s.f;
    if (s.groupContent && f.groupTotals) {
        const bool totalRow = f.categorySubtotals || f.accountLines;
        const QString text = totalRow ? QStringLiteral("TOTAL ") + s.groupName : s.groupName;
        const long row = NewRow(s);
        SetCellText(s.columns.colAccount, row, RTrimmed(text));
        WriteFour(s, row, s.groupSum);
        if (totalRow) {
            MarkSubtotalRow(row);
            UnderlineFour(s, row - 1);
        }
    }
    s.groupSum = {};
    s.groupContent = false;
}

// Searches the account entries, type 4, for the record number and returns 0 when the chart does
// not hold it. The second bound keeps the index inside the type table if the count is larger.
long ChartPositionOf(const EngineState& s, long account) {
    const long n = s.ctx.chart.count();
    for (long j = 1; j <= n && size_t(j) < s.ctx.chart.ICOAIdxType.size(); ++j)
        if (s.ctx.chart.ICOAIdxType[size_t(j)] == 4 && s.ctx.chart.lCOAIdxRec[size_t(j)] == account) return j;
    return 0;
}

// Works out the equity section from the balance sheet and income sums and proves the columns add
// to zero. In cents, with account 1 at zero and the period from month 1: assets less liabilities
// go from 100000 to 130000, prior income is -20000 and current income ends at -30000. Then E is
// -80000, Jv, K and L are 0, and the ending check gives 130000 - 30000 - 80000 - 20000 = 0.
void WriteClosingLines(EngineState& s) {
    const ColumnRoles& c = s.columns;
    const int J = s.JTITLE;
    // These conditions are repeated in ClosingLinesCarryAccountOne and must stay the same, or
    // account 1 would be skipped in its class and not written here, or counted in both places.
    if (!(J == 9 || IsDetailTrialBalance(J)) || IsDateRangeReport(s.ctx, J)) return;
    const bool qualifier = !s.ctx.accountQualifier.trimmed().isEmpty();
    // A partial report covers some of the accounts, so the stored net income of account -1 cannot
    // match its sums. Net income is then taken from the listed income accounts, and the prior-year
    // line is left out.
    const bool partial = qualifier || J == 27;
    const Amounts4& bs = s.balanceSheetSum;
    const Amounts4& is = s.incomeSum;
    const CachedAccount& netIncome = AccountFromCache(s, -1);
    const Balances13 ni = netIncome.bal;
    const QString caption = RTrimmed(AccountFromCache(s, 0).name);
    const CachedAccount& one = AccountFromCache(s, 1);
    const QString oneName = one.name;
    const Balances13 oneBal = one.bal;
    const size_t before = size_t(std::clamp(s.fromMonth - 1, 0, 12)), end = size_t(std::clamp(s.toMonth, 0, 12));
    // Account 1 is subject to the same filters as the others; when it fails them, its balances
    // count as 0 in the formulas below.
    const bool onePasses = PassesAccountFilters(s, oneName, ChartPositionOf(s, 1));

    const double P = partial ? 0 : -ni[0];
    const double A1b = onePasses ? oneBal[before] : 0, A1e = onePasses ? oneBal[end] : 0;
    ClassCaptionRow(s, caption + QStringLiteral("(-)"));
    // Beginning equity is the amount that brings the opening column to zero once the balance
    // sheet, account 1, income and prior-year income are in. It is shown unchanged under Ending as
    // well, since later movement has lines of its own.
    const double E = -bs[1] - A1b - is[1] - P;
    long row = NewRow(s);
    SetCellText(c.colAccount, row, caption + QStringLiteral("-Beginning(-)"));
    Number(c.colBeginning, row, E);
    Number(c.colEnding, row, E);
    if (!partial) {
        row = NewRow(s);
        SetCellText(c.colAccount, row, QStringLiteral("Net Income-Prior Years(-)"));
        Number(c.colBeginning, row, P);
        Number(c.colEnding, row, P);
    }
    row = NewRow(s);
    SetCellText(c.colAccount, row, QStringLiteral("Net Income-Current Year(-)"));
    MarkSubtotalRow(row);
    // Before month 1 the current year has earned nothing, hence 0. Otherwise the balance is
    // negated, so that income stands as a credit like the equity lines around it.
    const double N0 = s.fromMonth == 1 ? 0 : (partial ? is[1] : -ni[before]);
    Number(c.colBeginning, row, N0);
    // The income accounts' own sum is compared with the net income figure. In a partial report
    // starting after month 1 both come from the same sum, so no mark can arise here.
    if (!app::IsZeroAmt(is[1] - N0)) {
        SetCellText(c.colMarkBeginning, row, QStringLiteral("*"));
        s.outOfBalance = true;
    }
    Number(c.colActivity, row, is[2]);
    const double N1 = partial ? is[4] : -ni[end];
    // What the ending figure holds beyond the beginning and the listed activity goes to the change
    // column, the same remainder rule as in AccountAmounts.
    Number(c.colChange, row, N1 - N0 - is[2]);
    Number(c.colEnding, row, N1);
    if (!app::IsZeroAmt(is[4] - N1)) {
        SetCellText(c.colMarkEnding, row, QStringLiteral("*"));
        s.outOfBalance = true;
    }

    double A1beg = 0, A1act = 0, A1end = 0;
    // Account 1 takes part only where the books have it.
    const bool oneExists = !oneName.trimmed().isEmpty() || one.code != 0;
    if (IsDetailTrialBalance(J) && oneExists) {
        s.lTransActNo = 1;
        // The detail reports list account 1 with its transactions, and its figures come back
        // through the shared section state. They have to be read right after the call, before
        // another section replaces them.
        ListAccountSection(s, 0);
        const SectionState& sec = s.sec;
        A1beg = sec.dBeginBal;
        A1end = sec.dEndBal;
        A1act = sec.listedActivity;
    } else if (!IsDetailTrialBalance(J) && onePasses && oneExists) {
        const Amounts4 a = AccountAmounts(s, 1);
        A1beg = a[1];
        A1act = a[2];
        A1end = a[4];
        row = NewRow(s);
        SetCellText(c.colAccount, row, oneName.trimmed());
        WriteFour(s, row, a);
    }
    // Must be taken before K is added to A1act below; afterwards the adjustment would be
    // subtracted from account 1's own change.
    const double A1chg = A1end - A1beg - A1act;
    // X and Y are the opening and closing balance sheet with the sign turned and account 1 taken
    // out: the equity the remaining lines have to explain.
    const double X = -bs[1] - A1b, Y = -bs[4] - A1e;
    row = NewRow(s);
    SetCellText(c.colAccount, row, QStringLiteral("Changes in Account Bal(-)"));
    const double Jv = X - N0 - E - P;
    Number(c.colBeginning, row, Jv);
    // K is the movement of that equity over the period less the movement of net income. Added to
    // Jv it gives L, so this line also runs across from beginning to ending.
    const double K = Y - N1 - X + N0;
    double R = 0;
    // A partial report shows K as activity, a full one as change. A1act or R carries it on so that
    // the check of the matching column includes it.
    if (partial) {
        Number(c.colActivity, row, K);
        A1act += K;
    } else {
        Number(c.colChange, row, K);
        R = K;
    }
    const double L = Y - N1 - E - P;
    Number(c.colEnding, row, L);
    UnderlineFour(s, row);

    row = NewRow(s);
    SetCellText(c.colAccount, row,
                QStringLiteral("TOTAL ") + caption + QStringLiteral("(-)") +
                    (qualifier ? pickers::CurrentQualifierHeading() : QString()));
    MarkSubtotalRow(row);
    Number(c.colBeginning, row, A1beg + X);
    Number(c.colActivity, row, is[2] + A1act);
    // Again the remainder: ending less beginning less activity of the equity total, so the row
    // agrees across its four columns.
    Number(c.colChange, row, A1end + Y - A1beg - X - is[2] - A1act);
    Number(c.colEnding, row, A1end + Y);
    // Each check adds the balance sheet, income and equity amounts of one column, which have
    // opposite signs and should cancel. After substitution C4 comes down to is[4] - N1 + A1end -
    // A1e, so it shows a difference in net income or in account 1.
    const double C1 = bs[1] + E + is[1] + A1beg + Jv + P;
    const double C2 = bs[2] + is[2] + A1act;
    const double C3 = bs[3] + is[3] + A1chg + R;
    const double C4 = bs[4] + is[4] + A1end + L + E + P;
    const std::pair<double, long> checks[] = {
        {C1, c.colMarkBeginning}, {C2, c.colMarkActivity}, {C3, c.colMarkChange}, {C4, c.colMarkEnding}};
    // Going through the pairs puts the asterisk beside the column that fails; one failure is
    // enough to bring the note at the end.
    for (const auto& [value, markCol] : checks)
        if (!app::IsZeroAmt(value)) {
            SetCellText(markCol, row, QStringLiteral("*"));
            s.outOfBalance = true;
        }
    UnderlineFour(s, row);

    // The final line prints the four checks themselves, so books in balance show zeros here.
    row = NewRow(s);
    SetCellText(c.colAccount, row, QStringLiteral("TOTAL"));
    MarkSubtotalRow(row);
    Number(c.colBeginning, row, C1);
    Number(c.colActivity, row, C2);
    Number(c.colChange, row, C3);
    Number(c.colEnding, row, C4);
    // The double underline is drawn from the row below, so an empty row has to exist first; blank
    // - 1 is then the TOTAL row.
    const long blank = NewRow(s);
    for (long col : {c.colBeginning, c.colActivity, c.colChange, c.colEnding})
        if (col > 0) DoubleUnderlineCellAbove(blank, col);
    MarkTotalRow(blank - 1);
    if (s.outOfBalance) {
        SetCellText(c.colAccount, CaptionRow(s), QStringLiteral("* Note: Accounts Are Out of Balance"));
        SetCellText(c.colAccount, CaptionRow(s), QStringLiteral("Use Utilities for Test & Correct Files"));
    }
}

}  // namespace

// Tells the walks beforehand whether the closing lines will bring in account 1, so that it can be
// left out of its class.
bool ClosingLinesCarryAccountOne(EngineState& s) {
    const int J = s.JTITLE;
    if (!(J == 9 || IsDetailTrialBalance(J)) || IsDateRangeReport(s.ctx, J)) return false;
    const long n = s.ctx.chart.count();
    int classes = 0;
    for (long j = 1; j <= n && size_t(j) < s.ctx.chart.ICOAIdxType.size(); ++j)
        if (s.ctx.chart.ICOAIdxType[size_t(j)] == 1) ++classes;
    // The closing lines are written when the fifth class closes. In a chart with fewer classes
    // they do not come, and account 1 then has to stay in its class to be reported.
    return classes >= 5;
}

// Must run before a walk starts. The class number 0 means that no class is open yet, which
// StartClassSection relies on to avoid closing a section that was not begun.
void ResetTrialBalanceSums(EngineState& s) {
    s.categorySum = s.groupSum = s.classSum = s.balanceSheetSum = s.incomeSum = Amounts4{};
    s.nClassNo = 0;
    s.categoryContent = s.groupContent = s.outOfBalance = false;
    s.groupPending = s.categoryPending = false;
    s.groupName.clear();
    s.categoryName.clear();
    s.classText.clear();
}

// Lets the detail lines feed the class sums one slot at a time, since they learn beginning and
// change at the account's first line and activity and ending at its total.
void AddToClassSums(EngineState& s, int slot, double amount) { s.classSum[size_t(slot)] += amount; }

void StartClassSection(EngineState& s, long position) {
    // Closing moves nClassNo on by one, so the number is set by hand just for the first class.
    // This has to come before the caption text, whose sign note depends on the number.
    if (s.nClassNo > 0) CloseClassSection(s);
    if (s.nClassNo == 0) s.nClassNo = 1;
    s.classText = ClassCaptionText(s, position);
    if (s.columns.classCaptions) ClassCaptionRow(s, s.classText);
}

// Closes from the inside out: category, group, class total, then the sum goes into the balance
// sheet or income side. The walk must also call it once after the last entry, as no further class
// heading would trigger it.
void CloseClassSection(EngineState& s) {
    const ColumnRoles& c = s.columns;
    CloseCategorySubtotal(s);
    CloseGroupTotal(s);
    if (c.classTotals) {
        const long row = NewRow(s);
        SetCellText(c.colAccount, row, QStringLiteral("TOTAL ") + s.classText);
        Number(c.colActivity, row, s.classSum[2]);
        // With a date range there are no month-end balances to show, so the class total consists
        // of its activity.
        if (!IsDateRangeReport(s.ctx, s.JTITLE)) {
            Number(c.colBeginning, row, s.classSum[1]);
            Number(c.colChange, row, s.classSum[3]);
            Number(c.colEnding, row, s.classSum[4]);
            UnderlineFour(s, row - 1);
            MarkSubtotalRow(row);
        }
        AddSpacerRow(c.colEntity, s.runTitle);
    }
    // The class position decides the side: the first three make up the balance sheet, later ones
    // go to income.
    if (s.nClassNo >= 1 && s.nClassNo <= 3)
        AddFour(s.balanceSheetSum, s.classSum);
    else
        AddFour(s.incomeSum, s.classSum);
    s.classSum = {};
    // The old number is kept because the closing lines are due after class 5, while the state
    // already has to say 6 when they run. Both side sums are complete by then, as the class sum
    // was added above.
    const int was = s.nClassNo;
    ++s.nClassNo;
    if (was == 5) WriteClosingLines(s);
}

// Goes through the chart index in order, where type 1 opens a class, 2 a group, 3 a category and 4
// is an account. Headings close what stands open at their level and below; accounts feed the sums.
void TrialBalanceWalk(EngineState& s) {
    const RunFlags& f = s.f;
    const ColumnRoles& c = s.columns;
    if (s.ctx.hasDateRange()) {
        const QString crlf = QStringLiteral("\r\n");
        const int answer = app::YesNoCancelBox(s.reportTitle + crlf + QStringLiteral("cannot be produced for a range of dates.") +
                                               crlf + QStringLiteral("Produce report for a range of months?") + crlf +
                                               s.periodLine);
        // Any answer but 1 leaves without rows. The cancelled flag stays unset, so the run reports
        // status 0 and not -1.
        if (answer != 1) return;
    }
    // AccountAmounts reads balances and names through the caches, so both loads come before the
    // loop.
    LoadAccountCache(s);
    LoadBalanceCache(s);
    ResetTrialBalanceSums(s);
    const bool skipAccountOne = ClosingLinesCarryAccountOne(s);
    const long n = s.ctx.chart.count();
    int16_t lastPercent = -1;
    for (long j = 1; j <= n && size_t(j) < s.ctx.chart.ICOAIdxType.size(); ++j) {
        int16_t percent = int16_t(std::lround(double(j) / double(n) * 100.0));
        // The display is refreshed when the whole percentage changes, not for each entry; in a
        // chart of 5000 entries that is about once in 50. The abort request is picked up at the
        // same points.
        if (percent != lastPercent) {
            lastPercent = percent;
            app::PleaseWaitRefresh();
            bool abort = false;
            app::UpdateProgress(QString(), percent, abort);
            if (abort) {
                s.cancelled = true;
                return;
            }
        }
        const int type = s.ctx.chart.ICOAIdxType[size_t(j)];
        const long rec = s.ctx.chart.lCOAIdxRec[size_t(j)];
        if (type == 1) {
            StartClassSection(s, j);
        } else if (type == 2) {
            // The category has to close before the group, because it hands its sum up to the group
            // total written next.
            CloseCategorySubtotal(s);
            CloseGroupTotal(s);
            s.groupName = ledger::legacy::groups::GetGroupName(int32_t(rec)).trimmed();
            s.groupPending = true;
            // A category of the group before that showed no account has no caption to give: kept pending, it would
            // be written above the first account of this group, which may stand under no category or under one of
            // its own whose caption follows.
            s.categoryPending = false;
        } else if (type == 3) {
            // A new category ends the one before it but leaves the group open, which goes on
            // collecting.
            CloseCategorySubtotal(s);
            s.categoryName = ledger::legacy::groups::GetGroupName(int32_t(rec)).trimmed();
            s.categoryPending = true;
        } else if (type == 4) {
            // Account 1 belongs to the closing lines, which add it to the equity section themselves: counted in its
            // class as well, its activity would be counted twice and the checks would never balance.
            if (rec == 1 && skipAccountOne) continue;
            const CachedAccount& a = AccountFromCache(s, rec);
            if (!PassesAccountFilters(s, a.name, j)) continue;
            const Amounts4 amounts = AccountAmounts(s, rec);
            // Added to the class and the category; the group receives its share when the category
            // closes, even for accounts that stand under no category.
            AddFour(s.classSum, amounts);
            AddFour(s.categorySum, amounts);
            // The option for zero accounts applies to active ones; an inactive account with four
            // zero amounts stays out either way. Leaving it out does not alter the sums.
            if (AllZero(amounts) && (a.inactive || !f.zeroAccounts)) continue;
            WritePendingCaptions(s);
            // Set even when account lines are switched off, because the subtotals and totals use
            // these flags to tell whether there is something to report.
            s.categoryContent = s.groupContent = true;
            if (f.accountLines) {
                const long row = NewRow(s);
                // The export key joins code and account number, each filled to five digits: code
                // 120 and account 45 give 00120-00045. A longer number is not cut.
                if (c.colExportKey > 0)
                    SetCellText(c.colExportKey, row,
                                QString::number(a.code).rightJustified(5, u'0') + u'-' +
                                    QString::number(rec).rightJustified(5, u'0'));
                SetCellText(c.colAccount, row, AccountTitle(s, a.name, rec) + QString(c.nNamePadding, u' '));
                WriteFour(s, row, amounts);
            }
        }
    }
    // Closes the last class. With exactly five classes this is the call that brings the closing
    // lines.
    CloseClassSection(s);
}

// Opens an account's section with its name, beginning balance and change; WriteDetailAccountTotal
// adds activity and ending below the transactions. The section's name, number and balances must be
// filled in before.
void StartDetailAccountLine(EngineState& s) {
    SectionState& sec = s.sec;
    const ColumnRoles& c = s.columns;
    const long row = NewRow(s);
    SetCellText(c.colAccount, row, AccountTitle(s, sec.name, sec.account));
    Bold(row, c.colAccount);
    sec.detailLineWritten = true;
    if (!s.ctx.hasDateRange()) {
        // The summed activity is used because the account's transactions are not yet totalled at
        // this first line.
        const double activity = AccountAmounts(s, sec.account)[2];
        const double change = sec.dEndBal - sec.dBeginBal - activity;
        Number(c.colBeginning, row, sec.dBeginBal);
        Number(c.colChange, row, change);
        // Slots 1 and 3 are added here, 2 and 4 in the total line, so an account opened here needs
        // its total written too, or the class sums stay incomplete.
        AddToClassSums(s, 1, sec.dBeginBal);
        AddToClassSums(s, 3, change);
    }
}

void WriteDetailAccountTotal(EngineState& s) {
    SectionState& sec = s.sec;
    const ColumnRoles& c = s.columns;
    const long row = NewRow(s);
    SetCellText(c.colAccount, row, QStringLiteral("Total"));
    // Debits less credits as listed, kept in the section state because the closing lines read it
    // back for account 1.
    sec.listedActivity = sec.dDebitTotal - sec.dCreditTotal;
    Number(c.colActivity, row, sec.listedActivity);
    AddToClassSums(s, 2, sec.listedActivity);
    if (!s.ctx.hasDateRange()) {
        Number(c.colEnding, row, sec.dEndBal);
        AddToClassSums(s, 4, sec.dEndBal);
    }
    MarkSubtotalRow(row);
    Underline(row - 1, c.colActivity);
    AddSpacerRow(c.colEntity, s.runTitle);
}

// Gives an account its four amounts on a single row, with no separate total line. With a date
// range it writes nothing and adds nothing, as there are no balances to show.
void WriteQuietDetailAccount(EngineState& s) {
    SectionState& sec = s.sec;
    const ColumnRoles& c = s.columns;
    if (s.ctx.hasDateRange()) return;
    const Amounts4 a = AccountAmounts(s, sec.account);
    const long row = NewRow(s);
    SetCellText(c.colAccount, row, AccountTitle(s, sec.name, sec.account));
    Bold(row, c.colAccount);
    Amounts4 shown{};
    shown[1] = sec.dBeginBal;
    shown[2] = a[2];
    shown[4] = sec.dEndBal;
    // The change is worked out from the section's own balances rather than taken from a[3], so the
    // row agrees across even where the two sources differ.
    shown[3] = shown[4] - shown[1] - shown[2];
    WriteFour(s, row, shown);
    // All four slots go in at once, matching what the opening and total lines add between them for
    // a listed account.
    for (int i = 1; i <= 4; ++i) AddToClassSums(s, i, shown[size_t(i)]);
    sec.listedActivity = shown[2];
}

}  // namespace account_transactions
