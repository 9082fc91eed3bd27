// Cash-flow statements: the year's transactions that touch a cash account (bank or broker cash) are reduced to a
// flow per account and month; the report then lists the sources of cash (income, then balance-sheet accounts
// that released cash) and the uses (expenses, then balance-sheet accounts that absorbed cash) section by section,
// the net cash flow, and reconciles the cash balances from the beginning to the ending balance.
#include "app/AccountClasses.h"
#include "app/CommonArea.h"
#include "app/NumberHelpers.h"
#include "app/Progress.h"
#include "ledger/LedgerValues.h"
#include "ledger/LegacyAccounts.h"
#include "ledger/LegacyTransactions.h"
#include "ledger/TransactionLineWalk.h"
#include "ledger/TransactionsTable.h"
#include "platform/NumberFormat.h"
#include "report/ReportGridInterface.h"
#include "engines/statements/StatementState.h"
#include "engines/statements/Statements.h"

namespace statements {

using namespace report;
using namespace app;

namespace {

// Flow table: cents by account (0..highest of the account index) and month 1..12, one row for each account posted
// to (an account never posted to reads 0).
struct FlowTable {
    ledger::AccountSlots slots;
    std::vector<std::array<double, 13>> rows;
    void clear() {
        slots.clear();
        rows.clear();
    }
};

double GetFlow(const FlowTable& table, int month, long account) {
    const long k = table.slots.find(account);
    if (k < 0 || month < 1 || month > 12) return 0;
    return table.rows[size_t(k)][size_t(month)];
}

void PutFlow(FlowTable& table, int month, long account, double value) {
    if (account < 0 || month < 1 || month > 12) return;
    bool added = false;
    const auto k = size_t(table.slots.add(account, &added));
    if (added) table.rows.push_back({});
    table.rows[k][size_t(month)] = value;
}

QString RTrimmed(QString t) {
    while (!t.isEmpty() && t.back().isSpace()) t.chop(1);
    return t;
}

std::array<QString, 14> Texts14(EngineState& s, const Series14& v) {
    std::array<QString, 14> t;
    for (size_t i = 0; i < 14; ++i) t[i] = AmountText(s, v[i]);
    return t;
}

class CashFlowBuilder {
public:
    explicit CashFlowBuilder(EngineState& s) : s_(s) {}

    void run() {
        const int J = s_.JTITLE;
        layout12_ = J == 27 || J == 28;
        highest_ = s_.tot.highestInIndex;
        flow_.clear();
        ReadCashTransactions();
        if (s_.IRunStatus != 0) return;
        const int keptPeriod = GLOBAL.IPeriod;
        asOf_ = std::clamp(keptPeriod, 0, 12);
        if (layout12_) {
            s_.b12MonthState = true;
            GLOBAL.IPeriod = s_.ILastActualPeriod;
            s_.IActLastMth = (s_.f.bCompareColumn || s_.ILastActualPeriod == 0) ? 12 : s_.ILastActualPeriod;
        } else {
            s_.b12MonthState = false;
            s_.IActLastMth = GLOBAL.IPeriod;
        }
        GLOBAL.IActLastMth = s_.IActLastMth;
        const int m = s_.IActLastMth;
        const bool ownBases = J == 25 && m >= 1 && m <= 12;
        const auto kept = s_.tot.bases;
        if (ownBases) {
            const std::array<double, 4> cash = CashPercentBases();
            for (size_t i = 0; i < 4; ++i) s_.tot.bases[size_t(12 * i) + size_t(m)] = cash[i];
        }
        PrintCashFlowSections();
        if (ownBases) s_.tot.bases = kept;
        GLOBAL.IPeriod = keptPeriod;
    }

private:
    EngineState& s_;
    bool layout12_ = false;
    int asOf_ = 0;  // the run's "as of" month
    long highest_ = 0;
    FlowTable flow_;
    int16_t notInIndexShown = 0;
    Series14 cash_{};        // cash balances by period 0..12
    Series14 pass_{};        // pass totals (12-column: months and 13 the year; one-period: 0..3)
    Series14 sectionNet_{}, cumulative_{};
    bool sourcesDone_ = false;
    bool halfPrinted_ = false;
    QString halfCaption_;
    std::array<QString, 14> names_;
    StmtWalkState w_;

    int P() const { return std::clamp(GLOBAL.IPeriod, 0, 12); }

    bool IsCash(long account) const {
        return s_.tot.isCashAccount(account);
    }

    // ---- the transaction pass

    void Post(long account, int month, double amount) {
        if (account < 0 || account > highest_) {
            ledger::legacy::account_index::ActNotInIndexMsg(account, notInIndexShown);
            return;
        }
        PutFlow(flow_, month, account, GetFlow(flow_, month, account) + amount);
    }

    // X the journal account, Y the account of the transaction; a deposit has a negative check number.
    void PostCashFlow(long x, long y, long checkNo, int month, double a) {
        const bool cx = IsCash(x), cy = IsCash(y);
        const bool deposit = checkNo < 0;
        if (x != y) {
            if (cx) Post(x, month, deposit ? a : -a);
            if (cx || cy) Post(y, month, deposit ? -a : a);
        } else if (cx) {
            Post(x, month, deposit ? a : -a);
        }
    }

    // The transactions of months 1..P of the step's year. A family member whose year begins in another month
    // (report::MemberMonth) holds the run's months in two of its years: each year's months are read from it, and
    // every transaction's flow goes under the run's month it belongs to, weighted by that month's share.
    void ReadCashTransactions() {
        const int p = P();
        if (p < 1) return;
        const std::vector<report::MemberMonth>& months = s_.ctx.args.memberMonths;
        if (months.size() != 13) {
            std::array<int, 13> runMonth{};
            for (int m = 1; m <= 12; ++m) runMonth[size_t(m)] = m;
            ReadCashTransactionsOf(0, 1, p, runMonth);
            return;
        }
        // The member's years in the order of the run's months, each with the run's month of each of its periods.
        std::vector<std::pair<int, std::array<int, 13>>> years;
        for (int m = 1; m <= p; ++m) {
            const report::MemberMonth& own = months[size_t(m)];
            if (own.period < 1 || own.period > 12) continue;
            if (years.empty() || years.back().first != own.year) years.push_back({own.year, {}});
            years.back().second[size_t(own.period)] = m;
        }
        for (const auto& [year, runMonth] : years) {
            int first = 12, last = 1;
            for (int q = 1; q <= 12; ++q)
                if (runMonth[size_t(q)] != 0) {
                    first = std::min(first, q);
                    last = std::max(last, q);
                }
            ReadCashTransactionsOf(year, first, last, runMonth);
            if (s_.IRunStatus != 0) return;
        }
    }

    // The transaction pass over months first..last of year file `year` (0: the step's); runMonth gives the run's
    // month of each of them (0: a month the run does not read).
    void ReadCashTransactionsOf(int year, int first, int last, const std::array<int, 13>& runMonth) {
        ledger::TransactionLineWalk walk;
        walk.fromMonth = first;
        walk.toMonth = last;
        walk.year = year;
        if (year != 0) walk.calendar = s_.ctx.args.memberCalendar;
        walk.wantLines = [](const ledger::transactions::TransactionFields& t) { return t.status != 0; };
        walk.reportMissingLines = true;  // the three mismatch boxes this statement has always shown
        walk.progress = [&](long read, long rows) {
            bool abort = false;
            auto pct = int16_t(std::lround(std::min(double(read) / double(std::max(rows, 1L)), 1.0) * 100));
            ::app::UpdateProgress(QStringLiteral("Reading Transactions"), pct, abort);
            if (abort) s_.IRunStatus = -1;
            return !abort;
        };
        ledger::WalkTransactionLines(walk, [&](const ledger::WalkedTransaction& w) {
            const ledger::transactions::TransactionFields& t = w.t;
            if (t.status == 0) return true;
            const int m = runMonth[size_t(std::clamp(t.mth, 1, 12))];
            if (m < 1) return true;
            const double fraction = s_.own[size_t(m)];
            PostCashFlow(t.journalNo, t.accountNo, t.checkNo, m, t.amount * fraction);
            for (const ledger::WalkedLine& l : w.lines)
                if (!l.memo && (IsCash(l.account) || IsCash(t.journalNo))) Post(l.account, m, l.amount * fraction);
            return true;
        });
    }

    // ---- captions and percentages

    QString GroupCaption(long pos) const {
        const long rec = s_.chart().lCOAIdxRec[size_t(pos)];
        return RTrimmed(s_.groupName(rec));
    }

    double CumBase(int base, int m) const { return m >= 1 && m <= 12 ? s_.tot.bases[size_t(base + m)] : 0; }

    void YtdPercents(double actual, double compare, double variance, int baseA, int baseC, QString& p1, QString& p2,
                     QString& p3) const {
        const int m = s_.IActLastMth;
        p1 = FormatStmtPercent(s_, actual, CumBase(baseA, m));
        p2 = FormatStmtPercent(s_, compare, CumBase(baseC, m));
        p3 = VariancePercent(s_, variance, compare);
    }

    // One-period line of four amounts (0 ytd actual, 1 ytd compare, 2 period actual, 3 period compare); report 25
    // adds the variance (negated when asked) and its percentages.
    long WriteLine4(const QString& label, const std::array<double, 4>& v, bool negateVariance, int baseA, int baseC,
                    bool zeroVariance = false) {
        std::array<QString, 4> t;
        std::array<double, 4> shown{};
        for (size_t k = 0; k < 4; ++k) {
            t[k] = AmountText(s_, v[k]);
            shown[k] = s_.dAmtShown;
        }
        QString variance, p1, p2, p3;
        if (s_.JTITLE == 25) {
            // The difference of the unrounded amounts, rounded once, as on the income statements.
            double d = zeroVariance ? 0 : v[0] - v[1];
            if (negateVariance) d = -d;
            variance = AmountText(s_, d);
            d = s_.dAmtShown;
            YtdPercents(shown[0], shown[1], d, baseA, baseC, p1, p2, p3);
        }
        long row = 0;
        PutIncomeLine(s_, row, label, t[2], t[3], t[0], t[1], variance, p1, p2, p3, 0, 0);
        return row;
    }

    long WriteLine12(const QString& caption, std::array<QString, 14> texts, int balanceLine,
                     const Series14* raw = nullptr) {
        QString label = caption, category2;
        if (s_.c.colCategory2 > 0) {
            category2 = label;
            label.clear();
        }
        long row = 0;
        ISBS12PrintLine(s_, row, category2, QString(), label, texts, {}, 0, balanceLine, raw);
        return row;
    }

    // ---- the walk

    bool SectionOf(long pos, int k) const {
        if (!s_.f.bSectionsFromCOA) return true;
        return size_t(pos) < s_.chart().ICOAIdxPass.size() && s_.chart().ICOAIdxPass[size_t(pos)] == k;
    }

    long ChartPosOf(long account) const {
        const long count = s_.chart().lCOAIdxCode.empty() ? 0 : s_.chart().lCOAIdxCode[0];
        for (long i = 1; i <= count && size_t(i) < s_.chart().ICOAIdxType.size(); ++i)
            if (s_.chart().ICOAIdxType[size_t(i)] > 3 && s_.chart().lCOAIdxRec[size_t(i)] == account) return i;
        return 0;
    }

    void GroupEntry(const QString& caption, bool expenseSide) {
        if (layout12_)
            StmtGroupEntry12(s_, w_, caption);
        else
            StmtGroupEntry(s_, w_, caption, expenseSide);
    }

    void CategoryEntry(const QString& caption, bool expenseSide) {
        if (layout12_)
            StmtCategoryEntry12(s_, w_, caption);
        else
            StmtCategoryEntry(s_, w_, caption, expenseSide);
    }

    void CashFlowClassEntry(bool expenseSide) {
        if (layout12_)
            StmtCloseGroup12(s_, w_);
        else
            StmtCloseGroup(s_, w_, expenseSide);
    }

    // What a pass lists of one account: its year-to-date flow, its budgets (weighted by ownership) and its period
    // flow, in the pass's signs (sources print positive). False when the pass does not list the account. `quiet`
    // leaves out the box of an account beyond the account index (the percentage bases' walk runs before the report).
    struct Listed {
        Series bud{};
        double ytd = 0, period = 0;
        bool income = false;
    };

    bool ListedIn(int pass, long account, bool unrealized, long position, bool quiet, Listed& out) {
        const ReportFlags& f = s_.f;
        const int p = P();
        LoadAcctFromRun(s_, account);
        if (!s_.run.has(account) || IsCash(account)) return false;
        // Account 1 is listed once, as the unrealized gains/losses line of the income pass; listing it among the
        // balance-sheet accounts as well would count its flow twice with opposite signs.
        if (account == 1 && !unrealized) return false;
        CurrentAccount& cur = s_.cur;
        if (!MatchQualifier(cur.name) || !ChartSelectionPasses(s_, position)) return false;
        const auto k = size_t(s_.run.slot(account));
        Series bud = cur.bud;
        bud[0] = 0;
        if (IsIncomeStmtAcct(cur.code)) {
            if (f.bLastYear) bud = s_.run.lastYear[k];
            if (IsIncomeAcct(cur.code))
                for (auto& v : bud) v = -v;
        } else if (f.bLastYear) {
            bud = s_.run.lastYear[k];
        }
        // Each month's budget at that month's share, as the month's flows are weighted: the series runs on by its
        // weighted changes (weighting its running totals would put a change of share, as where a family member's
        // own fiscal year begins, into that month's budget).
        Series weighted{};
        weighted[0] = bud[0] * s_.own[0];
        for (size_t j = 1; j <= 12; ++j) weighted[j] = weighted[j - 1] + (bud[j] - bud[j - 1]) * s_.own[j];
        bud = weighted;
        if (!s_.run.cashFlow[k]) bud.fill(0);
        double ytd = 0, period = 0;
        if (account > highest_) {
            if (!quiet)
                EngineBox(QStringLiteral("Account #") + platform::StrNum(account) + QStringLiteral("\r\n") +
                          RTrimmed(cur.name) + QStringLiteral("\r\nexceeds highest account #") +
                          platform::StrNum(highest_) +
                          QStringLiteral("\r\n\r\nAccount not included.\r\n\r\nDelete account in chart of accounts or\r\n"
                                         "rebuild account alphabetical index."));
        } else {
            for (int m = 1; m <= p; ++m) ytd += GetFlow(flow_, m, account);
            if (p >= 1)
                for (int m = QuarterStartMonth(s_, p); m <= p; ++m) period += GetFlow(flow_, m, account);
        }
        const bool income = IsIncomeAcct(cur.code);
        double fy = (income || account == 1) ? -ytd : ytd;
        // A flow that shows as zero (under half a cent, or under 50 cents without cents) is a source or a use by
        // its budget and period flow alone; any other by its sign. The two passes thus split the accounts between
        // them: a flow of a fraction of a cent is never listed, and counted, both as a source and as a use.
        const bool cents = s_.b12MonthState ? f.bCents12 : f.bCents1;
        const bool zero = std::abs(fy) < (cents ? 0.5 : 50.0);
        const double remaining = bud[12] - bud[size_t(p)];
        const bool sourceWhenZero =
            layout12_ ? !(remaining > 0) : (bud[size_t(p)] < 0 || (bud[size_t(p)] == 0 && !(period > 0)));
        if (pass == 1) {
            if (zero ? !sourceWhenZero : !(fy < 0)) return false;
            fy = -fy;
            for (auto& v : bud) v = -v;
        } else if (pass == 3) {
            if (zero ? sourceWhenZero : !(fy > 0)) return false;
        }
        out.bud = bud;
        out.ytd = fy;
        out.period = period;
        out.income = income;
        return true;
    }

    // The four one-period amounts of a listed account: 0 ytd actual, 1 ytd compare, 2 period actual, 3 period
    // compare.
    std::array<double, 4> OnePeriodAmounts(int pass, const Listed& l) const {
        const int p = P();
        const int prior = std::max(PriorPeriodOf(s_, p), 0);
        const double periodActual = (pass == 0 || pass == 1 || l.income) ? -l.period : l.period;
        return {l.ytd, l.bud[size_t(p)], periodActual, l.bud[size_t(p)] - l.bud[size_t(prior)]};
    }

    void AccountEntry(int pass, long account, bool unrealized, long position) {
        const ReportFlags& f = s_.f;
        const int p = P();
        if (IsCash(account)) {
            LoadAcctFromRun(s_, account);
            if (pass == 1 && s_.run.has(account))
                for (int j = 0; j <= p; ++j) cash_[size_t(j)] += s_.cur.bal[size_t(j)] * s_.own[size_t(j)];
            return;
        }
        Listed l;
        if (!ListedIn(pass, account, unrealized, position, false, l)) return;
        // The analysis's percentages: sources of the cash received, uses of the cash paid (or, with the expense
        // percentages of income, of the cash received); the bases are the report's totals (CashPercentBases).
        const bool uses = pass >= 2;
        if (!uses || f.bExpPctOfIncome) {
            s_.lastBaseA = 0;
            s_.lastBaseC = 12;
        } else {
            s_.lastBaseA = 24;
            s_.lastBaseC = 36;
        }
        const Series& bud = l.bud;
        const double o = (pass == 0 || pass == 1 || l.income) ? -1 : 1;
        if (layout12_) {
            Series14 a{};
            const bool budgetMonths = (f.bCompareColumn && p < 12) || s_.ILastActualPeriod == 0;
            for (int m = 1; m <= 12; ++m) {
                if (m <= p)
                    a[size_t(m)] = o * GetFlow(flow_, m, account);
                else if (budgetMonths)
                    a[size_t(m)] = bud[size_t(m)] - bud[size_t(m - 1)];
                a[13] += a[size_t(m)];
            }
            double sum = 0;
            std::array<QString, 14> texts;
            for (size_t m = 1; m < 14; ++m) {
                texts[m] = AmountText(s_, a[m]);
                sum += std::abs(s_.dAmtShown);
                s_.catA[m] += a[m];
                s_.grpA[m] += a[m];
                pass_[m] += a[m];
            }
            if (sum < 0.5) return;
            halfPrinted_ = true;
            StmtAcctLine12(s_, w_, texts);
            return;
        }
        const std::array<double, 4> raw = OnePeriodAmounts(pass, l);
        std::array<QString, 4> t;
        std::array<double, 4> shown{};
        for (size_t i = 0; i < 4; ++i) {
            t[i] = AmountText(s_, raw[i]);
            shown[i] = s_.dAmtShown;
            // A subtotal is the rounded sum of its lines' unrounded amounts, as the totals of the halves are.
            s_.catTot.v[i] += raw[i];
            s_.grpTot.v[i] += raw[i];
            pass_[i] += raw[i];
        }
        QString variance, p1, p2, p3;
        if (s_.JTITLE == 25) {
            // Favourable is positive on every line, as on the totals: a source above its budget, a use below it.
            double d = raw[0] - raw[1];
            if (uses) d = -d;
            variance = AmountText(s_, d);
            d = s_.dAmtShown;
            YtdPercents(shown[0], shown[1], d, s_.lastBaseA, s_.lastBaseC, p1, p2, p3);
        }
        double sum = std::abs(shown[0]) + std::abs(shown[2]);
        if (f.bCompareColumn) sum += std::abs(shown[1]) + std::abs(shown[3]);
        if (sum < 0.5) return;
        halfPrinted_ = true;
        StmtAcctLine(s_, w_, uses, t, variance, p1, p2, p3);
    }

    void ShowPassProgress(int pass, long i, long first, long last, int k, int sections) {
        QString text = platform::StrNum(pass + 1) + QStringLiteral(" of") + platform::StrNum(4) + QStringLiteral(" - ") +
                       halfCaption_;
        if (sections > 1)
            text += QStringLiteral("\r\n Pass ") + platform::StrNum(k) + QStringLiteral(" of") + platform::StrNum(sections);
        const double pct = last > first ? double(i - first) / double(last - first) * 100 : 100;
        bool abort = false;
        int16_t percent = int16_t(std::lround(std::clamp(pct, 0.0, 100.0)));
        ::app::UpdateProgress(text, percent, abort);
        if (abort) s_.IRunStatus = -1;
    }

    void WalkPass(int pass, int k, long first, long last, int sections) {
        const bool expenseSide = pass >= 2;  // the uses of cash: their totals' variance is negated like their lines'
        const long expensePos = s_.tot.expenseClassPos;
        for (long i = first; i <= last && s_.IRunStatus == 0; ++i) {
            const auto I = size_t(i);
            if (I >= s_.chart().ICOAIdxType.size()) break;
            if (pass == 0 && i == expensePos) {
                UnrealizedLine(k);
            } else {
                const int type = s_.chart().ICOAIdxType[I];
                if (type == 1)
                    CashFlowClassEntry(expenseSide);
                else if (type == 2)
                    GroupEntry(GroupCaption(i), expenseSide);
                else if (type == 3)
                    CategoryEntry(GroupCaption(i), expenseSide);
                else if (type > 3 && SectionOf(i, k))
                    AccountEntry(pass, s_.chart().lCOAIdxRec[I], false, i);
            }
            ShowPassProgress(pass, i, first, last, k, sections);
        }
        if (pass == 0 && expensePos == 0 && s_.IRunStatus == 0) UnrealizedLine(k);
    }

    // Whether section k lists the unrealized gains/losses line, and account 1's chart position.
    bool UnrealizedInSection(int k, long& pos) const {
        pos = ChartPosOf(1);
        if (s_.f.bSectionsFromCOA && pos > 0 && !SectionOf(pos, k)) return false;
        if (s_.f.bSectionsFromCOA && pos == 0 && k != 0) return false;
        return true;
    }

    void UnrealizedLine(int k) {
        long pos = 0;
        if (!UnrealizedInSection(k, pos)) return;
        GroupEntry(QStringLiteral("UNREALIZED GAINS/LOSSES"), false);
        CategoryEntry(QStringLiteral("Unrealized Gains/Losses:"), false);
        AccountEntry(0, 1, true, pos);
    }

    void ClosePass(bool expenseSide) {
        if (layout12_)
            StmtCloseGroup12(s_, w_);
        else
            StmtCloseGroup(s_, w_, expenseSide);
    }

    void CashFlowPassTotal() {
        for (size_t i = 0; i < 14; ++i) {
            if (!sourcesDone_) {
                sectionNet_[i] = pass_[i];
                cumulative_[i] += pass_[i];
            } else {
                sectionNet_[i] -= pass_[i];
                cumulative_[i] -= pass_[i];
            }
        }
        if (halfPrinted_) {
            UnderlineStmtTotal(s_);
            const QString caption = JoinCaption(QStringLiteral("Total "), halfCaption_, QString());
            long row = 0;
            if (layout12_)
                row = WriteLine12(caption, Texts14(s_, pass_), 0, &pass_);
            else
                row = WriteLine4(caption, {pass_[0], pass_[1], pass_[2], pass_[3]}, sourcesDone_, s_.lastBaseA,
                                 s_.lastBaseC);
            MarkSubtotalRow(row);
        }
        pass_ = {};
        sourcesDone_ = !sourcesDone_;
    }

    QString NetCaption(int k) const {
        QString caption;
        if (k == 0 || k > s_.tot.highestSection)
            caption = QStringLiteral("NET CASH FLOW");
        else
            caption = JoinCaption(QStringLiteral("Net "), names_[size_t(k)], QStringLiteral(" Cash Flow"));
        // The share of the "as of" month, also where the budget report reads every month as a budget.
        return AppendOwnership(s_, caption + QualifierHeading(), s_.ownTexts[size_t(asOf_)]);
    }

    long WriteAmounts(const QString& caption, const Series14& v) {
        if (layout12_) {
            std::array<QString, 14> texts = Texts14(s_, v);
            texts[0].clear();
            return WriteLine12(caption, texts, 0, &v);
        }
        return WriteLine4(caption, {v[0], v[1], v[2], v[3]}, false, 0, 12);
    }

    void PrintNetCashFlow(int k, const Series14& v) { MarkSubtotalRow(WriteAmounts(NetCaption(k), v)); }

    void PrintCashFlowAfter(int k) {
        if (k < 1 || k >= s_.tot.highestSection) return;
        const QString caption =
            JoinCaption(QStringLiteral("Cash Flow after "), names_[size_t(k)], QString()) + QualifierHeading();
        MarkSubtotalRow(WriteAmounts(caption, cumulative_));
    }

    void PrintCashBalances() {
        const int p = P();
        const int prior = std::max(PriorPeriodOf(s_, p), 0);
        const QString ownText = s_.ownTexts[size_t(p)];
        (void)ownText;
        if (layout12_) {
            for (int i = p + 1; i <= 12; ++i) cash_[size_t(i)] = cash_[size_t(i - 1)] + cumulative_[size_t(i)];
            // Beginning balance: month i shows the balance at the end of month i - 1.
            std::array<QString, 14> begin;
            for (int i = 1; i <= 12; ++i) begin[size_t(i)] = AmountText(s_, cash_[size_t(i - 1)]);
            begin[13] = AmountText(s_, cash_[0]);
            if (s_.f.bQuarterly) {
                // A quarter column shows the beginning of its first month; the line writer keeps the last value
                // of a column's months, so only each column's last month carries one.
                const int lastShown = s_.JTITLE == 28 ? 12 : p;
                int previous = 0;
                for (int i = 1; i <= 12; ++i) {
                    if (i % 3 == 0 || i == lastShown) {
                        begin[size_t(i)] = AmountText(s_, cash_[size_t(previous)]);
                        previous = i;
                    } else {
                        begin[size_t(i)].clear();
                    }
                }
            }
            WriteLine12(QStringLiteral("BEGINNING BALANCE"), begin, 1);
            PrintNetCashFlow(s_.tot.highestSection + 1, cumulative_);
            // Only months with actual figures have changes: the months after the as-of month carry the projected
            // balances, which the budgeted flows move by definition. They stay blank whether or not the report
            // runs through December for its comparison column (a "0" there would read as a month that was checked).
            Series14 change{};
            bool any = false;
            for (int i = 1; i <= p; ++i) {
                change[size_t(i)] = cash_[size_t(i)] - cash_[size_t(i - 1)] - cumulative_[size_t(i)];
                if (!app::IsZeroAmt(change[size_t(i)])) any = true;
            }
            change[13] = cash_[12] - cash_[0] - cumulative_[13];
            if (!app::IsZeroAmt(change[13])) any = true;
            std::array<QString, 14> changeTexts = Texts14(s_, change);
            for (int i = p + 1; i <= 12; ++i) changeTexts[size_t(i)].clear();
            if (any) WriteLine12(QStringLiteral("CHANGES IN ACCT BALANCES"), changeTexts, 0, &change);
            UnderlineStmtTotal(s_);
            Series14 ending = cash_;
            ending[13] = cash_[12];
            std::array<QString, 14> endTexts = Texts14(s_, ending);
            endTexts[0].clear();
            MarkSubtotalRow(WriteLine12(QStringLiteral("ENDING BALANCE"), endTexts, 1));
            DoubleUnderlineFinal(s_);
            return;
        }
        // One-period: year to date from period 0, the period from the end of the prior period. The beginning
        // balance is its own comparison, so its variance is 0.
        WriteLine4(QStringLiteral("BEGINNING BALANCE"), {cash_[0], cash_[0], cash_[size_t(prior)], cash_[size_t(prior)]},
                   false, 0, 12, true);
        PrintNetCashFlow(s_.tot.highestSection + 1, cumulative_);
        const double ytdChange = cash_[size_t(p)] - cash_[0] - cumulative_[0];
        const double periodChange = cash_[size_t(p)] - cash_[size_t(prior)] - cumulative_[2];
        const QString ytdText = AmountText(s_, ytdChange);
        const QString periodText = AmountText(s_, periodChange);
        // Shown whenever the balances moved by a cent the flows do not explain, with cents or without them (where a
        // change under half a dollar reads 0), as in the 12-month report and the income statements' line of that
        // name: whether the reconciliation has the line never depends on the Cents option.
        if (!app::IsZeroAmt(ytdChange) || !app::IsZeroAmt(periodChange)) {
            long row = 0;
            PutIncomeLine(s_, row, QStringLiteral("CHANGES IN ACCT BALANCES"), periodText, QString(), ytdText, QString(),
                          QString(), QString(), QString(), QString(), 0, 0);
        }
        UnderlineStmtTotal(s_);
        const long row = WriteLine4(QStringLiteral("ENDING BALANCE"),
                                    {cash_[size_t(p)], cash_[0] + cumulative_[1], cash_[size_t(p)],
                                     cash_[size_t(prior)] + cumulative_[3]},
                                    false, 0, 12);
        MarkSubtotalRow(row);
        DoubleUnderlineFinal(s_);
    }

    static bool IsAccountInactive(const QDate& start, const QDate& del) {
        const int year = GLOBAL.IYear;
        const bool startSet = start.isValid() && start.year() > 1801;
        const bool deleteSet = del.isValid() && del.year() > 1801;
        return (startSet && start.year() > year) || (deleteSet && del.year() < year);
    }

    void PrintBankAccounts() {
        const int p = P();
        const ColumnRoles& c = s_.c;
        if (layout12_) {
            StmtWalkState heading;
            PrintClassHeading(s_, heading, QStringLiteral("BANK ACCOUNTS"));
        } else {
            AddSpacerRow(c.colEntity, s_.sEntityCell);
            const long row = AddRowText(c.colEntity, s_.sEntityCell);
            SetCellTextCenteredUnderlined(c.colAccount, row, QStringLiteral("BANK ACCOUNTS"));
            SetCellTextCenteredUnderlined(c.colCFActivity, row, QStringLiteral("Activity"));
            SetCellTextCenteredUnderlined(c.colCFActivityYtd, row, QStringLiteral("Balance"));
        }
        Series14 totals{};
        double totalActivity = 0, totalBalance = 0;
        long lastRow = 0;
        for (long i = 1; i <= s_.walkEnd && size_t(i) < s_.chart().ICOAIdxType.size(); ++i) {
            if (s_.chart().ICOAIdxType[size_t(i)] <= 3) continue;
            const long account = s_.chart().lCOAIdxRec[size_t(i)];
            if (!IsCash(account) || !s_.run.has(account)) continue;
            LoadAcctFromRun(s_, account);
            const auto k = size_t(s_.run.slot(account));
            const QString caption = IndentAcctName(s_, AcctCaption(s_), layout12_);
            bool allZero = true;
            if (layout12_) {
                std::array<QString, 14> texts;
                for (int m = 1; m <= 12; ++m) {
                    if (m <= p) {
                        const double v = s_.cur.bal[size_t(m)] * s_.own[size_t(m)];
                        texts[size_t(m)] = AmountText(s_, v);
                        if (s_.dAmtShown != 0) allZero = false;
                        totals[size_t(m)] += v;
                    } else {
                        texts[size_t(m)] = QStringLiteral(" ");
                    }
                }
                texts[13] = QStringLiteral(" ");
                if (allZero && IsAccountInactive(s_.run.start[k], s_.run.del[k])) continue;
                ISBS12PrintLine(s_, lastRow, QString(), QString(), caption, texts, {}, 0, 1);
            } else {
                const double balance = s_.cur.bal[size_t(p)] * s_.own[size_t(p)];
                double activity = 0;
                for (int m = QuarterStartMonth(s_, p); m <= p; ++m) activity += GetFlow(flow_, m, account);
                const QString balanceText = AmountText(s_, balance);
                allZero = s_.dAmtShown == 0;
                const QString activityText = AmountText(s_, activity);
                allZero = allZero && s_.dAmtShown == 0;
                if (allZero && IsAccountInactive(s_.run.start[k], s_.run.del[k])) continue;
                lastRow = AddRowText(c.colEntity, s_.sEntityCell);
                SetCellText(c.colAccount, lastRow, caption);
                SetCellNumber(c.colCFActivity, lastRow, ParseAmountText(activityText));
                SetCellNumber(c.colCFActivityYtd, lastRow, ParseAmountText(balanceText));
                totalActivity += activity;
                totalBalance += balance;
            }
        }
        const QString caption = JoinCaption(QStringLiteral("Total "), QStringLiteral("BANK ACCOUNTS"), QString());
        if (layout12_) {
            UnderlineStmtTotal(s_);
            std::array<QString, 14> texts;
            for (int m = 1; m <= 12; ++m) texts[size_t(m)] = m <= p ? AmountText(s_, totals[size_t(m)]) : QStringLiteral(" ");
            texts[13] = QStringLiteral(" ");
            long row = 0;
            ISBS12PrintLine(s_, row, QString(), QString(), caption, texts, {}, 0, 1);
            MarkSubtotalRow(row);
            DoubleUnderlineFinal(s_);
            return;
        }
        if (lastRow > 0) {
            UnderlineCell(lastRow, c.colCFActivity);
            UnderlineCell(lastRow, c.colCFActivityYtd);
        }
        const long row = AddRowText(c.colEntity, s_.sEntityCell);
        SetCellText(c.colAccount, row, caption);
        SetCellNumber(c.colCFActivity, row, ParseAmountText(AmountText(s_, totalActivity)));
        SetCellNumber(c.colCFActivityYtd, row, ParseAmountText(AmountText(s_, totalBalance)));
        const long next = AddRowText(c.colEntity, s_.sEntityCell);
        MarkTotalRow(row);
        DoubleUnderlineCellAbove(next, c.colCFActivity);
        DoubleUnderlineCellAbove(next, c.colCFActivityYtd);
        MarkHeadingRow(next);
    }

    // The chart entries a pass walks: income, balance-sheet accounts, expenses, balance-sheet accounts.
    void PassRange(int pass, long& first, long& last) const {
        const long count = s_.chart().lCOAIdxCode.empty() ? 0 : s_.chart().lCOAIdxCode[0];
        const long incomePos = s_.tot.incomeClassPos, expensePos = s_.tot.expenseClassPos;
        if (pass == 0) {
            first = incomePos > 0 ? incomePos : count + 1;
            last = expensePos > 0 ? expensePos : count;
        } else if (pass == 2) {
            first = expensePos > 0 ? expensePos : count + 1;
            last = count;
        } else {
            first = 1;
            last = s_.walkEnd;
        }
    }

    // The percentage bases of the analysis (report 25): the report's totals of the sources and of the uses of
    // cash, actual and comparison, as their total lines show them (each section's half rounded as printed). They
    // stand in for the income and expense bases at the as-of month while the report is written, so that every
    // line's share and its total's share are of one amount; the income statement's own bases hold no
    // balance-sheet flows and would let a total of shares pass 100 %.
    std::array<double, 4> CashPercentBases() {
        std::array<double, 4> bases{};  // sources actual, sources comparison, uses actual, uses comparison
        const int highest = s_.tot.highestSection;
        for (int k = 0; k <= highest; ++k) {
            if (!s_.tot.sectionsUsed[size_t(k)]) continue;
            for (int half = 0; half < 2; ++half) {
                double actual = 0, compare = 0;
                auto add = [&](int pass, long account, bool unrealized, long position) {
                    Listed l;
                    if (IsCash(account) || !ListedIn(pass, account, unrealized, position, true, l)) return;
                    const std::array<double, 4> raw = OnePeriodAmounts(pass, l);
                    actual += raw[0];
                    compare += raw[1];
                };
                for (int pass = 2 * half; pass <= 2 * half + 1; ++pass) {
                    long first = 0, last = 0;
                    PassRange(pass, first, last);
                    long unrealizedPos = 0;
                    const bool unrealized = pass == 0 && UnrealizedInSection(k, unrealizedPos);
                    for (long i = first; i <= last && size_t(i) < s_.chart().ICOAIdxType.size(); ++i) {
                        if (pass == 0 && i == s_.tot.expenseClassPos) {
                            if (unrealized) add(0, 1, true, unrealizedPos);
                        } else if (s_.chart().ICOAIdxType[size_t(i)] > 3 && SectionOf(i, k)) {
                            add(pass, s_.chart().lCOAIdxRec[size_t(i)], false, i);
                        }
                    }
                    if (pass == 0 && s_.tot.expenseClassPos == 0 && unrealized) add(0, 1, true, unrealizedPos);
                }
                AmountText(s_, actual);
                bases[size_t(2 * half)] += s_.dAmtShown;
                AmountText(s_, compare);
                bases[size_t(2 * half + 1)] += s_.dAmtShown;
            }
        }
        return bases;
    }

    void PrintCashFlowSections() {
        s_.catTot.clear();
        s_.grpTot.clear();
        s_.catA = s_.grpA = s_.catC = s_.grpC = {};
        for (size_t i = 0; i < names_.size(); ++i) names_[i] = s_.sSectionNames[i];
        const int highest = s_.tot.highestSection;
        int sections = 0;
        for (int k = 0; k <= highest; ++k)
            if (s_.tot.sectionsUsed[size_t(k)]) ++sections;
        int printedSections = 0;
        static const QString kSources = QStringLiteral("SOURCES OF CASH"), kUses = QStringLiteral("USES OF CASH");
        for (int k = 0; k <= highest && s_.IRunStatus == 0; ++k) {
            if (!s_.tot.sectionsUsed[size_t(k)]) continue;
            bool sectionPrinted = false;
            sectionNet_ = {};
            sourcesDone_ = false;
            for (int pass = 0; pass <= 3 && s_.IRunStatus == 0; ++pass) {
                QString caption = pass < 2 ? kSources : kUses;
                if (k > 0) {
                    names_[size_t(k)] = UpperIfUpper(caption, names_[size_t(k)]);
                    caption = JoinCaption(caption, QStringLiteral(": ") + names_[size_t(k)], QString());
                }
                halfCaption_ = caption;
                if (pass >= 2) AddSpacerRow(s_.c.colEntity, s_.sEntityCell);
                if (pass == 0 || pass == 2) {
                    halfPrinted_ = false;
                    w_.classHeading = false;
                }
                w_.classCaption = caption;
                w_.groupCaption.clear();
                w_.categoryCaption.clear();
                w_.groupHeading = w_.categoryHeading = false;
                long first = 0, last = 0;
                PassRange(pass, first, last);
                WalkPass(pass, k, first, last, sections);
                if (s_.IRunStatus != 0) return;
                ClosePass(pass >= 2);
                sectionPrinted = sectionPrinted || halfPrinted_;
                if (pass == 1 || pass == 3) CashFlowPassTotal();
            }
            if (sectionPrinted) {
                UnderlineStmtTotal(s_);
                PrintNetCashFlow(k, sectionNet_);
                ++printedSections;
                ++w_.sectionsPrinted;
                if (printedSections >= 2 && s_.f.bCumSubtotals) PrintCashFlowAfter(k);
            }
        }
        if (s_.IRunStatus != 0) return;
        if (printedSections > 1) {
            UnderlineStmtTotal(s_);
            PrintNetCashFlow(highest + 1, cumulative_);
        }
        DoubleUnderlineFinal(s_);
        AddSpacerRow(s_.c.colEntity, s_.sEntityCell);
        PrintCashBalances();
        if (P() > 0) PrintBankAccounts();
    }
};

}  // namespace

void PrintCashFlow(EngineState& s) {
    CashFlowBuilder builder(s);
    builder.run();
}

}  // namespace statements
