// Periods, beginning and ending values, the classification of every transaction and distribution line into a
// return component, the outside flows with their time weights and dated cash-flow events, and the period returns.
#include <QDate>

#include <algorithm>
#include <cmath>
#include <map>

#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/FiscalCalendar.h"
#include "app/FormatTypes.h"
#include "app/MessageBoxes.h"
#include "app/NumberHelpers.h"
#include "app/Progress.h"
#include "app/StringHelpers.h"
#include "app/PeriodRanges.h"
#include "app/RunScope.h"
#include "chart/PayeeTable.h"
#include "chart/ChartIndexTable.h"
#include "db/EntityTable.h"
#include "db/SqlLiterals.h"
#include "engines/returns/ReturnEngine.h"
#include "ledger/LegacyAccounts.h"
#include "ledger/LegacyPayees.h"
#include "ledger/AccountsTable.h"
#include "ledger/TransactionLineWalk.h"
#include "ledger/LedgerValues.h"
#include "ledger/TransactionsTable.h"
#include "ledger/YearBalanceRows.h"
#include "pickers/AccountQualifiers.h"
#include "platform/NumberFormat.h"
#include "report/RunNotices.h"

namespace returns {


namespace {

const AccountInfo* Account(const RoiRun& r, long no) {
    auto it = r.accounts.find(no);
    return it == r.accounts.end() ? nullptr : &it->second;
}

bool TaxIn(const AccountInfo* a, std::initializer_list<int> codes) {
    return a != nullptr && std::find(codes.begin(), codes.end(), a->tax) != codes.end();
}
bool IsRealizedTax(const AccountInfo* a) { return TaxIn(a, {10, 13, 14, 15}); }

bool Allowed(const std::vector<int>& allowed, int k) {
    return allowed.empty() || std::find(allowed.begin(), allowed.end(), k) != allowed.end();
}

// The qualifier test of an account name, with the chart selection when the dialog uses it.
bool QualifiedName(const RoiRun& r, const QString& name, long chartPos) {
    const QString q = r.ctx.accountQualifier.trimmed();
    if (!q.isEmpty() && !pickers::AccountNamePassesQualifier(name)) return false;
    if (chartPos > 0 && !r.ctx.chartSelectionPasses(chartPos)) return false;
    return true;
}

// The classification of one flow: a signed component, 0 when the flow is not part of the investment.
int SecurityComponent(const RoiRun& r, long J, long A, double amt, long chk, bool side) {
    using namespace sec;
    const AccountInfo* a = Account(r, A);
    const bool selJ = IsSelectedAccount(r, J), selA = IsSelectedAccount(r, A);
    auto adj = [&](int c) { return side && chk >= 0 ? -c : c; };
    if (selJ && selA) return 0;
    if (selJ) {
        if (IsRealizedTax(a)) return adj(kRealized);
        if (TaxIn(a, {88, 89, 91, 92, 93, 94})) return adj(kInterest);
        if (TaxIn(a, {95, 96, 97})) return adj(kDividends);
        if (TaxIn(a, {75})) return adj(kMgmtExp);
        if (IsUnrealGainAcct(A)) return adj(kUnrealized);
        if (a != nullptr && a->code > 29999) return adj(kGeneralExp);
        if (amt > 0) return side && chk >= 0 ? -kWithdrawals : kContributions;
        if (amt < 0) return kWithdrawals;
        return 0;
    }
    if (selA) {
        if (IsUnrealGainAcct(J)) return side ? kUnrealized : -kUnrealized;
        if (amt > 0) return side && chk >= 0 ? kContributions : -kWithdrawals;
        if (amt < 0) return -kContributions;
    }
    return 0;
}

bool IsQualifiedAccount(const RoiRun& r, long no) {
    const AccountInfo* a = Account(r, no);
    return a != nullptr && a->qualified;
}

int InvestmentComponent(const RoiRun& r, long J, long A, double amt, long chk, bool side, bool memo) {
    using namespace inv;
    const AccountInfo* j = Account(r, J);
    const AccountInfo* a = Account(r, A);
    const bool qJ = IsQualifiedAccount(r, J), qA = IsQualifiedAccount(r, A);
    const bool invJ = j != nullptr && app::IsInvestmentFmt(j->fmt);
    const bool selA = IsSelectedAccount(r, A);
    auto adj = [&](int c) { return side && chk >= 0 ? -c : c; };
    if (qJ) {
        if (!invJ || selA) return 0;
        if (IsUnrealGainAcct(A)) return adj(kUnrealized);
        if (!qA) {
            if (side) return chk < 0 ? kContributions : kCapitalWithdrawals;
            return -kContributions;
        }
        if (IsRealizedTax(a)) return adj(kReinvestedGains);
        if (TaxIn(a, {75})) return adj(kMgmtExpWithdrawals);
        if (a != nullptr && a->code >= 20000 && a->code <= 29999) return adj(kReinvestedIncome);
        if (a != nullptr && a->code > 29999) return adj(kGeneralExpWithdrawals);
        return adj(kCapitalWithdrawals);
    }
    if (!qA && memo) {
        if (IsUnrealGainAcct(A)) return kPseudo;
        if (IsRealizedTax(a)) return adj(kRealized);
    }
    if (!qA && !selA) return 0;
    if (selA) {
        if (IsUnrealGainAcct(J)) return side ? kUnrealized : -kUnrealized;
        if (amt > 0) return side && chk >= 0 ? kContributions : -kCapitalWithdrawals;
        if (amt < 0) return -kContributions;
        return 0;
    }
    // Not the journal, the other account qualified: income and expenses of the qualifier received in cash.
    const bool cashJ = j != nullptr && app::IsCashAccountFmt(j->fmt);
    if (!cashJ) return 0;
    if (IsRealizedTax(a)) return adj(kRealized);
    if (TaxIn(a, {75})) return adj(kMgmtExp);
    if (a != nullptr && a->code >= 20000 && a->code <= 29999) return adj(kEarnedIncome);
    if (a != nullptr && a->code > 29999) return adj(kGeneralExp);
    if (IsUnrealGainAcct(A)) return kUnrealized;
    return 0;
}

int Classify(const RoiRun& r, long J, long A, double amt, long chk, bool side, bool memo) {
    return r.kind == 1 ? SecurityComponent(r, J, A, amt, chk, side) : InvestmentComponent(r, J, A, amt, chk, side, memo);
}

void AddComponentAmount(const RoiRun& r, Components& c, int component, double value) {
    if (component == inv::kPseudo && r.kind == 2) {
        c[inv::kCapitalWithdrawals] -= value;
        c[inv::kUnrealized] += value;
        return;
    }
    c[size_t(component)] += value;
}

// The event of an outside flow takes the direction the net flow gives it: money into the investment is an
// "invest", money out of it a "return" (a refunded fee is money in).
int EventTypeFor(double flow) { return flow > 0 ? kInvestEvent : kReturnEvent; }

// A classified flow of month `month` dated `date`: into the components of the periods that hold the month, and,
// when it crosses the investment's boundary, into their weighted flows and cash-flow events.
void AddFlow(RoiRun& r, double amount, int signedComponent, int month, const QDate& date,
             const std::vector<int>& allowed) {
    if (signedComponent == 0) return;
    Accumulator& acc = r.acc;
    const int c = std::abs(signedComponent);
    const double value = signedComponent < 0 ? -amount : amount;
    for (int k = 1; k <= acc.n; ++k) {
        const Period& p = acc.periods[size_t(k)];
        if (!Allowed(allowed, k) || month < p.first || month > p.last) continue;
        AddComponentAmount(r, acc.comps[size_t(k)], c, value);
    }
    const int s = CashFlowSign(r, c);
    if (s == 0) return;
    // The flow as money into the investment (positive) or out of it (negative).
    // The pseudo component moves value from Capital Withdrawals into Unrealized Gains: money out for the net flow.
    const double flow = c == inv::kPseudo && r.kind == 2 ? -value : s < 0 ? -value : value;
    for (int k = 1; k <= acc.n; ++k) {
        const Period& p = acc.periods[size_t(k)];
        // Only the flows of the period's own months, dated after its start day: a flow on the last day of the
        // month before is already in the beginning value and belongs to the period before.
        if (!Allowed(allowed, k) || month < p.first || month > p.last) continue;
        if (!date.isValid() || date <= p.start || date > p.end || p.days <= 0) continue;
        // The days from the period's start to the flow: a flow on the last day weighs nothing.
        const qint64 elapsed = p.start.daysTo(date);
        acc.weighted[size_t(k)] += flow * double(p.days - elapsed) / double(p.days);
        if (!r.moneyWeighted) continue;
        r.calcs.TvAddCashFlow(EventTypeFor(flow), date, std::llround(std::fabs(flow)), k);
    }
}

// A change of the family's share in a chosen account at the start of month `month`: the share bought (a positive
// value) or sold is money into or out of the family's investment at the month's beginning value, so that the
// components balance and the return stays the investment's own. It weighs from the day before the month's first
// day, as the beginning value does.
// A period that begins with the month reads its beginning value at the new share already where `atNewShare` (the
// beginning of a year file read at that file's share) and takes no part of the change.
void AddShareChange(RoiRun& r, long account, double value, int month, int period, const std::vector<int>& allowed,
                    bool detail, bool atNewShare = false) {
    Accumulator& acc = r.acc;
    const int c = value > 0 ? (r.kind == 1 ? sec::kContributions : inv::kContributions)
                            : (r.kind == 1 ? sec::kWithdrawals : inv::kCapitalWithdrawals);
    const QDate date = FirstDayOfMonthNumber(month).addDays(-1);
    for (int k = 1; k <= acc.n; ++k) {
        const Period& p = acc.periods[size_t(k)];
        if (!Allowed(allowed, k) || month < p.first || month > p.last || p.days <= 0) continue;
        if (atNewShare && month == p.first) continue;
        AddComponentAmount(r, acc.comps[size_t(k)], c, value);
        const qint64 elapsed = p.start.daysTo(date);
        acc.weighted[size_t(k)] += value * double(p.days - elapsed) / double(p.days);
        if (r.moneyWeighted) r.calcs.TvAddCashFlow(EventTypeFor(value), date, std::llround(std::fabs(value)), k);
    }
    if (detail) AddShareChangeRow(r, account, date, period, value, c);
}

// The change of the member's share where one of its year files ends and the next begins, within the range: the
// later file's beginning share against the earlier file's last month, at the chosen accounts' balances then. Each
// step tells its side (the later file its beginning, the earlier file its end); the change is added by the second.
void AddYearBoundaryShareChanges(RoiRun& r, const std::vector<std::pair<long, double>>& beginBalances,
                                 const std::vector<int>& allowed, bool detail) {
    const int fileFirst = FirstMonthOfYearFile();
    auto& boundaries = r.mem.yearBoundaries;
    const auto within = [&](int month) { return month > r.fromMonth && month <= r.toMonth; };
    std::vector<int> touched;
    if (within(fileFirst)) {
        ReportMemory::YearBoundary& b = boundaries[{r.ctx.entityNo, fileFirst}];
        b.laterRead = true;
        b.laterBegin = r.factors[0];
        b.balances = beginBalances;
        touched.push_back(fileFirst);
    }
    if (within(fileFirst + 12)) {
        ReportMemory::YearBoundary& b = boundaries[{r.ctx.entityNo, fileFirst + 12}];
        b.earlierRead = true;
        b.earlierEnd = r.factors[12];
        touched.push_back(fileFirst + 12);
    }
    for (int month : touched) {
        ReportMemory::YearBoundary& b = boundaries[{r.ctx.entityNo, month}];
        if (!b.earlierRead || !b.laterRead || b.added) continue;
        b.added = true;
        const double change = b.laterBegin - b.earlierEnd;
        if (change == 0) continue;
        for (const auto& [account, balance] : b.balances) {
            const double value = balance * change;
            if (!app::IsZeroAmt(value)) AddShareChange(r, account, value, month, 1, allowed, detail, true);
        }
    }
}

}  // namespace

// ---- months

int MonthNumber(int fiscalPeriod, int year) {
    return year * 12 + app::CalMonthFromFiscalMonth(std::clamp(fiscalPeriod, 1, 12)) - 1;
}
QDate FirstDayOfMonthNumber(int month) { return QDate(month / 12, month % 12 + 1, 1); }
QDate LastDayOfMonthNumber(int month) {
    const QDate first = FirstDayOfMonthNumber(month);
    return QDate(first.year(), first.month(), first.daysInMonth());
}
int FirstMonthOfYearFile() { return app::YrCalNormalFromMonth(1) * 12 + app::CalMonthFromFiscalMonth(1) - 1; }

namespace {
// The year file (counted by the calendar's start month) that holds a month number.
int FileOfMonth(int month) {
    const int startOffset = app::CalMonthFromFiscalMonth(1) - 1;
    return int(std::floor(double(month - startOffset) / 12.0));
}
}  // namespace

int YearFilesInRange(const RoiRun& r) {
    return std::max(FileOfMonth(r.toMonth) - FileOfMonth(r.fromMonth) + 1, 0);
}

int YearFilePlace(const RoiRun& r) {
    const int first = FirstMonthOfYearFile();
    if (first + 11 < r.fromMonth || first > r.toMonth) return 0;
    return FileOfMonth(r.toMonth) - FileOfMonth(first) + 1;
}

void FillPeriod(Period& p, int first, int last) {
    p.first = first;
    p.last = last;
    p.start = FirstDayOfMonthNumber(first).addDays(-1);
    p.end = LastDayOfMonthNumber(last);
    p.days = int(p.start.daysTo(p.end));
    p.months = last - first + 1;
}

// ---- formats

namespace {
QString DecimalPattern(int d, bool percent) {
    QString pattern;
    if (d == 0) pattern = QStringLiteral("#,##0");
    else if (d >= 1 && d <= 5) pattern = QStringLiteral("#,###.") + QString(d, QLatin1Char('0'));
    else pattern = QStringLiteral("#,###.0");
    return percent ? pattern + QLatin1Char('%') : pattern;
}
}  // namespace

namespace {
// A value that rounds to zero at the given decimals is written as zero, never as "-.00".
double NoNegativeZero(double value, int decimals) {
    return std::fabs(value) < 0.5 * std::pow(10.0, -std::clamp(decimals, 0, 9)) ? 0.0 : value;
}
int ShownDecimals(const RoiRun& r) {
    const int d = r.o.decimals;
    return d >= 0 && d <= 5 ? d : 1;
}
}  // namespace

QString RoiErrorText(const platform::RuntimeError& e, const QString& what) {
    return QStringLiteral("Error:") + QLatin1Char(' ') + e.description() + platform::StrNum(e.number()) + what;
}

QString AmountText(const RoiRun& r, double cents) {
    const bool withCents = r.o.cents;
    return platform::Format(NoNegativeZero(cents / 100.0, withCents ? 2 : 0),
                            withCents ? QStringLiteral("#,###.00") : QStringLiteral("#,##0"));
}
QString PercentText(const RoiRun& r, double percent) {
    return platform::Format(NoNegativeZero(percent / 100.0, ShownDecimals(r) + 2), DecimalPattern(r.o.decimals, true));
}
QString NumberText(const RoiRun& r, double x) {
    return platform::Format(NoNegativeZero(x, ShownDecimals(r)), DecimalPattern(r.o.decimals, false));
}

// ---- accounts and values

int CashFlowSign(const RoiRun& r, int component) {
    // A component the kind does not have is a fault of the caller: said, and no flow.
    const int last = r.kind == 1 ? sec::kEnd : inv::kPseudo;
    if (component < 1 || component > last) {
        app::PlainBox(QStringLiteral("Invalid Component for ISignforCashFlow") + platform::StrNum(component));
        return 0;
    }
    if (r.kind == 1) {
        switch (component) {
        case sec::kContributions:
        case sec::kWithdrawals:
        case sec::kGeneralExp: return 1;
        default: return 0;
        }
    }
    switch (component) {
    case inv::kContributions:
    case inv::kCapitalWithdrawals:
    case inv::kGeneralExpWithdrawals:
    case inv::kPseudo: return 1;
    case inv::kGeneralExp:
    case inv::kRealized:
    case inv::kEarnedIncome: return -1;
    default: return 0;
    }
}

QString AccountNameOf(const RoiRun& r, long account) {
    const AccountInfo* a = Account(r, account);
    return a != nullptr ? a->name.trimmed() : QString();
}
long AccountCodeOf(const RoiRun& r, long account) {
    const AccountInfo* a = Account(r, account);
    return a != nullptr ? a->code : 0;
}

QString CachedPayeeName(RoiRun& r, int32_t payee, int year) {
    if (payee < 0) return ledger::legacy::payees::PayeeNameForYear(payee, year);
    const auto found = r.payeeNames.find(payee);
    if (found != r.payeeNames.end()) return found->second;
    QString& name = r.payeeNames[payee] = ledger::legacy::payees::PayeeNameForYear(payee, year);
    // A payee deleted under its transactions: no name, and the run's notice says why.
    if (payee > 0 && name.trimmed().isEmpty() && !chart::payees::PAYSQLExist(payee))
        chart::payees::NoteMissingPayee(payee, year);
    return name;
}

bool IsSelectedAccount(const RoiRun& r, long account) {
    const AccountInfo* a = Account(r, account);
    return a != nullptr && a->selected;
}

bool ReadAccountValues(RoiRun& r, const std::vector<int>& allowed, bool detail) {
    // Tax codes and chart positions of the accounts, from the chart index.
    std::map<long, std::pair<int, long>> chart;
    const report::ChartIndex& index = r.ctx.chart;
    const auto& types = index.ICOAIdxType;
    for (size_t i = 1; i < types.size() && i < index.lCOAIdxRec.size(); ++i) {
        if (types[i] != 4) continue;
        const int tax = i < index.ICOAIdxTax.size() ? index.ICOAIdxTax[i] : 0;
        chart.emplace(index.lCOAIdxRec[i], std::make_pair(tax, long(i)));
    }
    r.accounts.clear();
    platform::RecordSetPtr acts;
    int found = 0;
    ledger::accounts::ACTSQLRangeExist(acts, found, 0, 0);
    ledger::YearBalanceRows balances(r.ctx.year);
    const int fileFirst = FirstMonthOfYearFile();
    const Accumulator& acc = r.acc;
    // The progress runs over the rows of the query (account numbers may leave gaps).
    const long rows = std::max<long>(acts && found != 0 ? acts->RecordCount() : 0, 1);
    long read = 0;
    bool firstChosen = true;
    std::vector<std::pair<long, double>> beginBalances;  // the chosen accounts' balances where the file begins
    while (found != 0 && acts) {
        long number = 0, code = 0;
        QString name, desc;
        ledger::CheckNumbers checks{};
        ledger::DateWords dates{};
        ledger::AccountAmounts amounts{};
        int fmt = 0, cashFlow = 0;
        QDate start, del;
        ledger::accounts::ACTSQLReadNextWithDates(acts, number, name, code, checks, dates, amounts, desc, fmt,
                                                  cashFlow, start, del, found);
        if (found == 0) break;
        ++read;
        const ledger::BalanceRow* b = balances.rowFor(number);
        if (b) ledger::NoteHoldingWithoutFormat(number, name, code, fmt, *b, r.ctx.year);
        AccountInfo info;
        info.name = name;
        info.code = code;
        info.fmt = fmt;
        if (auto it = chart.find(number); it != chart.end()) {
            info.tax = it->second.first;
            info.chartPos = it->second.second;
        }
        // A deleted account ("~Del" name) is never part of the investment, but its flows with the investment
        // still count: it stays known to the classification as any other account outside the investment.
        const bool deleted = name.startsWith(QLatin1String("~Del"), Qt::CaseInsensitive);
        info.qualified = !deleted && number > 0 && QualifiedName(r, name, info.chartPos);
        const bool kindFmt = r.kind == 1 ? app::IsSecOrBrokerCashFmt(fmt) : app::IsInvestmentFmt(fmt);
        info.selected = info.qualified && kindFmt;
        r.accounts[number] = info;
        // Every row read moves the progress on, chosen or not, so that Cancel stops the reading at once.
        auto moveOn = [&r, &read, rows] {
            int16_t pct = int16_t(std::clamp<long>(std::lround(double(read) * 100 / double(rows)), 0, 100));
            bool abort = false;
            app::UpdateProgress(QStringLiteral("Reading accounts for ") + QString::number(r.ctx.year), pct, abort);
            if (abort) r.cancelled = true;
            return !abort;
        };
        if (!info.selected) {
            if (!moveOn()) break;
            continue;
        }
        ++r.mem.chosenAccounts;
        // The investment's name: the leading part all chosen accounts share.
        const QString trimmed = name.trimmed();
        QString& prefix = r.mem.namePrefix;
        if (prefix.isEmpty() && firstChosen) {
            prefix = trimmed;
        } else {
            int k = 0;
            const int n = int(std::min(prefix.size(), trimmed.size()));
            while (k < n && prefix[k].toUpper() == trimmed[k].toUpper()) ++k;
            prefix = prefix.left(k);
        }
        firstChosen = false;
        if (b == nullptr) {
            if (!moveOn()) break;
            continue;
        }
        for (int k = 1; k <= acc.n; ++k) {
            if (!Allowed(allowed, k)) continue;
            const Period& p = acc.periods[size_t(k)];
            Components& c = r.acc.comps[size_t(k)];
            const int beginIndex = p.first - fileFirst;  // the balance at the end of the month before
            if (beginIndex >= 0 && beginIndex <= 11)
                c[1] += b->bal[size_t(beginIndex)] * r.factors[size_t(beginIndex)];
            const int endIndex = p.last - fileFirst + 1;
            if (endIndex >= 1 && endIndex <= 12)
                c[size_t(r.kind == 1 ? sec::kEnd : inv::kEnd)] += b->bal[size_t(endIndex)] * r.factors[size_t(endIndex)];
        }
        // A change of the member's share from one month to the next: the share bought or sold at the balance the
        // month starts with.
        for (int i = 1; i <= 12; ++i) {
            const int month = fileFirst + i - 1;
            if (month < r.fromMonth || month > r.toMonth) continue;
            const double change = r.factors[size_t(i)] - r.factors[size_t(i - 1)];
            const double value = b->bal[size_t(i - 1)] * change;
            if (change == 0 || app::IsZeroAmt(value)) continue;
            AddShareChange(r, number, value, month, i, allowed, detail);
        }
        beginBalances.emplace_back(number, b->bal[0]);
        if (!moveOn()) break;
    }
    ledger::accounts::ACTSQLCloseRS(acts);
    if (!r.cancelled) AddYearBoundaryShareChanges(r, beginBalances, allowed, detail);
    return !r.cancelled;
}

// A failure inside the walk is not boxed here: it reaches the step's box (" with ZIV Reports"), whose Retry starts
// the whole step again from where it began. A box of the walk's own could only retry the walk on top of the flows it
// had already added.
bool WalkTransactions(RoiRun& r, const std::vector<int>& allowed, bool detail) {
    const int fileFirst = FirstMonthOfYearFile();
    // A transaction naming an account the books do not have is told once a walk ("not in index") and its flow is
    // left out: damaged books do not change a return without a word.
    r.actNotInIndexShown = 0;
    auto notInIndex = [&r](long account) {
        ledger::legacy::account_index::ActNotInIndexMsg(account, r.actNotInIndexShown);
    };
    const int fromP = std::max(r.fromMonth, fileFirst) - fileFirst + 1;
    const int toP = std::min(r.toMonth, fileFirst + 11) - fileFirst + 1;
    if (fromP > toP) return true;
    const QDate yearStart = FirstDayOfMonthNumber(fileFirst), yearEnd = LastDayOfMonthNumber(fileFirst + 11);
    auto monthOf = [&](const ledger::transactions::TransactionFields& t) {
        return fileFirst + std::clamp(t.mth, 1, 12) - 1;
    };
    auto counted = [&](const ledger::transactions::TransactionFields& t) {
        const int month = monthOf(t);
        return month >= r.fromMonth && month <= r.toMonth && t.status != 0;
    };
    ledger::TransactionLineWalk walk;
    walk.fromMonth = fromP;
    walk.toMonth = toP;
    walk.wantLines = counted;
    walk.reportMissingLines = true;
    // "<fiscal year> for Period Range (<from> - <to>)...", the range caption without its access key.
    const QString progressText =
        app::FiscalYearCaption(GLOBAL.sCalendar) + QStringLiteral(" for ") +
        app::StripAccessKeys(app::PeriodRangeCaption(GLOBAL.sMonthNames, r.fromPeriod, r.fromYear, r.toPeriod,
                                                     r.toYear));
    walk.progress = [&](long read, long rows) {
        bool abort = false;
        int16_t pct = int16_t(std::lround(std::min(double(read) / double(rows), 1.0) * 100));
        app::UpdateProgress(progressText, pct, abort);
        if (abort) r.cancelled = true;
        return !abort;
    };
    ledger::WalkTransactionLines(walk, [&](const ledger::WalkedTransaction& w) {
        const ledger::transactions::TransactionFields& t = w.t;
        if (!counted(t)) return true;
        const int period = std::clamp(t.mth, 1, 12);
        const int month = monthOf(t);
        QDate date = app::DateWordToDate(t.transDate);
        int16_t dateWord = t.transDate;
        // A transaction without a valid date (none stored, a text, 31 February) is still in its month's balances:
        // it stays in every part of the return, as a flow on the last day of the month it is posted in, and the
        // run names it once it touches the investment.
        const bool undated = !date.isValid();
        if (undated) {
            date = LastDayOfMonthNumber(month);
            dateWord = 0;
        } else if (date < yearStart || date > yearEnd) {
            // Dated outside the year file it is posted in: read as of the last day of its month as well (the run's
            // check of the year's transactions names it).
            date = LastDayOfMonthNumber(month);
            dateWord = db::DateToPackedDate(date);
        }
        auto touched = [&, named = false]() mutable {
            if (!undated || named) return;
            named = true;
            report::AddRunNotice(QStringLiteral("Transaction %1 of %2 in \"%3\" has no valid date: the return takes it as "
                                        "of %4, the last day of the month it is posted in.")
                             .arg(t.transNo)
                             .arg(r.ctx.year)
                             .arg(db::entity::GetEntityName(static_cast<int16_t>(r.ctx.entityNo)).trimmed(),
                                  date.toString(QStringLiteral("MM/dd/yyyy"))));
        };
        const double factor = r.factors[size_t(period)];
        const long J = t.journalNo, A = t.accountNo;
        double amt = t.amount * factor;
        if (IsUnrealGainAcct(J) && ((J == A && t.checkNo >= 0) || (J != A && t.checkNo < 0))) amt = -amt;
        if (J != A && Account(r, J) == nullptr) notInIndex(J);
        const int c = Classify(r, J, A, amt, t.checkNo, true, false);
        if (Account(r, A) == nullptr) {
            notInIndex(A);
        } else {
            if (c != 0) touched();
            AddFlow(r, amt, c, month, date, allowed);
            if (detail) AddDetailRow(r, J, date, dateWord, t.checkNo, t.payNo, period, A, amt, c);
        }
        bool memo = false;
        bool firstEntry = true;
        for (const ledger::WalkedLine& l : w.lines) {
            if (l.memo) continue;
            // A line holds the posting to its own account; seen from the journal it is the opposite amount (a
            // split deposit credits its income lines, a split check debits its expense lines).
            const double amount = -l.amount * factor;
            if (Account(r, l.account) == nullptr) {
                notInIndex(l.account);
            } else {
                const int lc = Classify(r, J, l.account, amount, t.checkNo, false, memo);
                if (lc != 0 && firstEntry && t.invMemoNo > 0) memo = true;
                if (lc != 0) touched();
                if (detail) AddDetailRow(r, J, date, dateWord, t.checkNo, t.payNo, period, l.account, amount, lc);
                AddFlow(r, amount, lc, month, date, allowed);
            }
            firstEntry = false;
        }
        return true;
    });
    return !r.cancelled;
}

void AddBeginEndEvents(RoiRun& r) {
    if (!r.moneyWeighted) return;
    const int endC = r.kind == 1 ? sec::kEnd : inv::kEnd;
    for (int k = 1; k <= r.acc.n; ++k) {
        const Period& p = r.acc.periods[size_t(k)];
        const Components& c = r.acc.comps[size_t(k)];
        r.calcs.TvAddCashFlow(kInvestEvent, p.start, std::llround(c[1]), k);
        r.calcs.TvAddCashFlow(kReturnEvent, p.end, std::llround(c[size_t(endC)]), k);
    }
}

double ModifiedDietzReturn(double endValue, double beginValue, double netFlow, double weighted) {
    const double base = beginValue + weighted;
    if (base == 0) return 0;
    return (endValue - beginValue - netFlow) / base * 100.0;
}

double NetFlow(const RoiRun& r, const Components& c) {
    double net = 0;
    for (int j = 1; j < r.m; ++j) net += CashFlowSign(r, j) * c[size_t(j)];
    return net;
}

void SecCalcROI(const RoiRun& r, std::vector<double>& rates, std::vector<double>& dietz) {
    const int n = r.acc.n;
    rates.assign(size_t(n) + 1, 0.0);
    dietz.assign(size_t(n) + 1, 0.0);
    const int endC = r.kind == 1 ? sec::kEnd : inv::kEnd;
    for (int i = 1; i <= n; ++i) {
        const Components& c = r.acc.comps[size_t(i)];
        rates[size_t(i)] = r.moneyWeighted ? r.calcs.TvComputeRate(i) : 0.0;
        dietz[size_t(i)] = ModifiedDietzReturn(c[size_t(endC)], c[1], NetFlow(r, c), r.acc.weighted[size_t(i)]);
    }
}

bool HasReturnsToPrint(const RoiRun& r, int firstPeriod, int lastPeriod) {
    if (r.o.zeroReturns) return true;
    for (int k = firstPeriod; k <= lastPeriod && k <= r.acc.n; ++k)
        for (double v : r.acc.comps[size_t(k)])
            if (v != 0) return true;
    return false;
}

bool MemberWithoutInvestment(const RoiRun& r) { return r.mem.chosenAccounts == 0 && app::GetRunEntityCount() > 1; }

QString InvestmentName(const RoiRun& r) {
    const QString q = r.ctx.accountQualifier.trimmed();
    if (r.mem.namePrefix.size() > q.size()) return r.mem.namePrefix;
    if (!q.isEmpty()) return q;
    return r.entityName;
}

double AllComponentSum(const Components& c, int component) {
    switch (component) {
    case inv::kEarnedIncome: return c[inv::kEarnedIncome] + c[inv::kReinvestedIncome];
    case inv::kRealized: return c[inv::kRealized] + c[inv::kReinvestedGains];
    case inv::kGeneralExp: return c[inv::kGeneralExp] + c[inv::kGeneralExpWithdrawals];
    case inv::kMgmtExp: return c[inv::kMgmtExp] + c[inv::kMgmtExpWithdrawals];
    default:
        // Only the four cash-flow components have a twin: any other number is a slip of the caller, said in a box
        // rather than summed quietly; the component's own amount stands (nothing for a number beyond the table).
        app::PlainBox(QStringLiteral("Invalid subscript for accumulating All sum for Cash Flow from Investment") +
                      platform::StrNum(component));
        return component >= 1 && component < kComponentRoom ? c[size_t(component)] : 0.0;
    }
}

bool PrintSub(const RoiRun& r, int component) {
    const int count = r.kind == 1 ? sec::kEnd : r.kind == 2 ? inv::kMgmtExp : 0;
    if (count == 0) {
        app::PlainBox(QStringLiteral("Invalid report for Print Summary") + platform::StrNum(r.J));
        return true;
    }
    if (component < 1 || component > count) {
        app::PlainBox(QStringLiteral("Invalid component for PrintSub") + platform::StrNum(component));
        return false;
    }
    return r.kind == 1 || component <= inv::kEnd;
}

}  // namespace returns
