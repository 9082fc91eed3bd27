// Report 1, the long-term investments: every account of format type 12 in the asset and liability part of the
// chart with its cost basis, current value (the as-of month's balance), income and income yield, under group and
// category names and subtotals, and the total of all long-term investments.
#include <map>
#include <vector>

#include "app/CommonArea.h"
#include "app/DateTexts.h"
#include "app/NumberHelpers.h"
#include "app/Progress.h"
#include "engines/investments/InvestmentRun.h"
#include "engines/investments/Valuation.h"
#include "ledger/LegacyGroups.h"
#include "report/ReportGridInterface.h"

namespace investments {

namespace {

using namespace report;

// Amounts are in cents. The same struct holds one account's line and the running category, group
// and report sums, each level being added into the next.
struct Sums {
    double cost = 0, value = 0, income = 0;
    void add(const Sums& o) {
        cost += o.cost;
        value += o.value;
        income += o.income;
    }
};

// Works in two passes: select() lists the accounts in chart order, then write() walks that list
// and closes a category or group when its chart entry changes. The walk keeps references into the
// run and the shared run memory, so both must outlive it.
class LongTermWalk {
public:
    explicit LongTermWalk(Run& r) : r_(r), c_(Memory().c), o_(r.o) {}

    void run() {
        select();
        write();
    }

private:
    struct Picked {
        long account = 0, category = 0, group = 0;
    };

    // Weights a copy, so the cached account stays at its full amounts and can be read again. The
    // cached pointer is not tested here: call it only for accounts select() has picked.
    CachedAccount current(long account) const {
        CachedAccount a = *r_.cached(account);
        WeightCurrentAccount(a, r_.weight);
        return a;
    }

    // Chart entries count from 1, and the end is held inside the type list. With a group at entry
    // 5, a category at 6 and an account at 7, the account gets group 5 and category 6; an account
    // straight under the group gets 5 for both.
    void select() {
        const auto& types = r_.ctx.chart.ICOAIdxType;
        const auto& recs = r_.ctx.chart.lCOAIdxRec;
        const long end = std::min<long>(r_.assetLiabEnd, long(types.size()) - 1);
        long group = 0, category = 0;
        const int p = std::clamp(r_.period, 0, 12);
        for (long i = 1; i <= end; ++i) {
            const int type = types[size_t(i)];
            if (type == 1) group = category = 0;
            if (type == 2) group = category = i;
            if (type == 3) category = i;
            if (type < 4) continue;
            const long account = recs[size_t(i)];
            const CachedAccount* a = r_.cached(account);
            if (a == nullptr || a->fmt != 12 || !PassesAccountSelection(r_, a->name, i)) continue;
            // A zero balance alone does not drop an account; it must be inactive as well. The test
            // reads the unweighted balance.
            if (app::IsZeroAmt(a->bal[size_t(p)]) && IsAccountInactive(r_, *a)) continue;
            // An account under neither a group nor a category takes its own entry as category, so
            // it forms a category by itself, in group 0.
            picked_.push_back({account, category != 0 ? category : i, group});
            groups_[group] = true;
        }
    }

    // Entry 0 means no group and gives an empty name without a read.
    QString GroupName(long entry) const {
        int32_t code = 0;
        QString name;
        int16_t fmt = 0;
        if (entry > 0) ledger::legacy::groups::ReadGroup(r_.ctx.chart.lCOAIdxRec[size_t(entry)], code, name, fmt);
        return name;
    }

    bool accountLines() const { return o_.bSymbolSubtotals || o_.bSameSymbol; }
    long newRow() { return AddRowText(c_.entity, r_.entityTitle); }
    void amount(long col, long row, double kept) { SetCellNumber(col, row, kept / 100); }

    // The income yield: income / value with one decimal, ".0%" when the value shows as zero. The text is trimmed
    // like every percent cell of these reports (the cell aligns it); the blanks that once aligned it in a
    // fixed-pitch column are left out, for zero as for any other yield. The yield is rounded to its decimal
    // whatever the Cents option says, and a yield of any size keeps its digits and sign (a fixed width cut 15,000 %
    // to "5000.0%" and -1,250 % to "1250.0%").
    QString IncomeYield(double income, double value) const { return PercentOfText(income, value); }

    // The yield is worked out from the sums, never added up: incomes of 500 and 100 on values of
    // 10,000 each give 600 / 20,000, or 3.0%.
    void sumsCells(long row, const Sums& s) {
        amount(c_.basis, row, s.cost);
        amount(c_.value, row, s.value);
        amount(c_.income, row, s.income);
        SetCellText(c_.pct, row, IncomeYield(s.income, s.value));
    }

    // Underlines the last row in use, so it has to run before the total's own row is added.
    void underlineLast() {
        if (!Memory().underline) return;
        const long row = GetUsedRowCount();
        for (long col : {c_.basis, c_.value, c_.income, c_.pct})
            if (col > 0 && row > 0) UnderlineCell(row, col);
    }

    // Level 3 is a category, level 2 a group. Only a subtotal with more detailed lines above it
    // gets the underline, the "Total" caption and the subtotal mark; otherwise it is itself the
    // lowest line shown and carries the plain name.
    void subtotal(int level, const QString& name, const Sums& s) {
        const bool captioned = (level == 3 && accountLines()) || (level == 2 && (accountLines() || o_.bCategorySubtotals));
        QString label = BlankTrailingColon(name);
        if (captioned) {
            underlineLast();
            label = QStringLiteral("Total ") + name.trimmed();
        }
        const long row = newRow();
        if (captioned) MarkSubtotalRow(row);
        SetCellText(c_.security, row, label);
        sumsCells(row, s);
    }

    void closeCategory() {
        if (o_.bCategorySubtotals) {
            subtotal(3, catName_, cat_);
            if (accountLines()) pending_ = 1;
        }
        // The sums move up whether or not the subtotal is shown, and are then cleared for the next
        // category.
        grp_.add(cat_);
        cat_ = Sums();
    }

    void closeGroup() {
        if (o_.bGroupTotals) {
            subtotal(2, groupName_, grp_);
            pending_ = 1;
        }
        total_.add(grp_);
        grp_ = Sums();
    }

    // The group is compared only when the category changes, which is enough because a new group
    // entry also starts a new category. The category must close before its group, or its sums
    // would miss the group's subtotal.
    void write() {
        const long n = long(picked_.size());
        long openGroup = -1, openCategory = -1;
        for (long k = 0; k < n; ++k) {
            const Picked& p = picked_[size_t(k)];
            if (p.category != openCategory) {
                if (openCategory >= 0) closeCategory();
                if (p.group != openGroup) {
                    if (openGroup >= 0) closeGroup();
                    openGroup = p.group;
                    groupName_ = GroupName(p.group);
                    if (o_.bGroupNames) {
                        // Read before the call below, which is handed pending_ itself; it keeps a
                        // second blank row from following the pending one.
                        const bool wasPending = pending_ != 0;
                        AddPendingSpacerRow(c_.entity, r_.entityTitle, pending_);
                        // When group totals are the only lines, each total row already names its
                        // group, so a blank row takes the caption's place.
                        if (o_.bGroupTotals && !o_.bSameSymbol && !o_.bSymbolSubtotals && !o_.bCategorySubtotals &&
                            !o_.bCategoryNames) {
                            if (!wasPending) AddSpacerRow(c_.entity, r_.entityTitle);
                        } else {
                            const long row = newRow();
                            SetCellText(c_.group, row, groupName_.trimmed());
                            MarkGroupCaptionRow(row);
                        }
                    }
                }
                openCategory = p.category;
                catName_ = GroupName(p.category);
                if (o_.bCategoryNames) {
                    AddPendingSpacerRow(c_.entity, r_.entityTitle, pending_);
                    if (o_.bCategorySubtotals && !o_.bSameSymbol && !o_.bSymbolSubtotals) {
                        AddSpacerRow(c_.entity, r_.entityTitle);
                    } else {
                        const long row = newRow();
                        SetCellText(c_.category, row, catName_.trimmed());
                        MarkGroupCaptionRow(row);
                    }
                }
            }
            const CachedAccount a = current(p.account);
            if (accountLines()) AddPendingSpacerRow(c_.entity, r_.entityTitle, pending_);
            line(p.account, a);
            // The count includes the line just written.
            const long written = k + 1;
            // For example, 3 of 8 accounts is 37.5, shown as 38.
            int16_t pct = int16_t(std::lround(double(written) * 100 / std::max<long>(n, 1)));
            bool abort = false;
            app::UpdateProgress(QStringLiteral(" ") + QString::number(written) + QStringLiteral(" of ") + QString::number(n) +
                                    QStringLiteral(" Accounts"),
                                pct, abort);
            // Leaves before the closing steps, so no total over only part of the accounts is
            // written.
            if (abort) {
                r_.cancelled = true;
                return;
            }
        }
        if (openCategory >= 0) closeCategory();
        // With a single group its subtotal would repeat the grand total, so its sums go straight
        // into the total without a line.
        if (groups_.size() < 2) {
            total_.add(grp_);
            grp_ = Sums();
        } else if (openGroup >= 0) {
            closeGroup();
        }
        underlineLast();
        const long row = newRow();
        SetCellText(c_.group, row, QStringLiteral("TOTAL LONG-TERM INVESTMENTS"));
        if (o_.bSymbolSubtotals || o_.bSameSymbol || o_.bCategorySubtotals)
            MarkSubtotalRow(row);
        else
            Memory().doubleUnderline = false;
        sumsCells(row, total_);
        if (Memory().doubleUnderline) {
            // The double line is drawn from an extra row below the total, onto the cells above it.
            const long below = newRow();
            MarkHeadingRow(below);
            MarkTotalRow(row);
            for (long col : {c_.basis, c_.value, c_.income, c_.pct})
                if (col > 0) DoubleUnderlineCellAbove(below, col);
        }
    }

    void line(long account, const CachedAccount& a) {
        const int p = std::clamp(r_.period, 0, 12);
        Sums s;
        AmountText(a.amounts[5], o_.bCents, s.cost);
        AmountText(a.bal[size_t(p)], o_.bCents, s.value);
        AmountText(a.amounts[3] * a.payment, o_.bCents, s.income);
        // Added before the return below, so subtotals and the total include accounts whose own
        // lines are not shown.
        cat_.add(s);
        if (!accountLines()) return;
        const long row = newRow();
        SetCellText(c_.security, row, AccountNameForReport(a.name, o_.bShowQualifier));
        SetCellText(c_.no, row, QString::number(account));
        SetCellText(c_.dateAcquired, row, a.dates[2] != 0 ? app::DateWordText(a.dates[2]) : QString(9, u' '));
        sumsCells(row, s);
    }

    Run& r_;
    ColumnRoles& c_;
    const InvestmentOptions& o_;
    std::vector<Picked> picked_;
    // Used as a set of the groups with a picked account; only its size is read.
    std::map<long, bool> groups_;
    Sums cat_, grp_, total_;
    QString catName_, groupName_;
    // Nonzero when a blank row is owed before the next caption or account line; a subtotal sets
    // it, so nothing trails after the last one.
    int pending_ = 0;
};

}  // namespace

// A failed cache load ends the report as cancelled, before any row is written.
void PrintLongTermInvestments(Run& r) {
    GLOBAL.IActMode = 4;
    if (!LoadInvestmentAccountCache(r)) {
        r.cancelled = true;
        return;
    }
    LongTermWalk(r).run();
}

}  // namespace investments
