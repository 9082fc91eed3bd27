// Account and period data of one entity and year for the statements: two ordered passes (the accounts, with last
// year's balances when the report compares with them, and this year's Balances rows) merged by account number into
// run tables, and the class totals and percent bases the builders need before they reach the end of a report.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "app/AccountClasses.h"
#include "app/CommonArea.h"
#include "app/FormatTypes.h"
#include "app/Hourglass.h"
#include "app/NumberHelpers.h"
#include "app/Progress.h"
#include "app/SystemServices.h"
#include "chart/AccountIndexTable.h"
#include "chart/ChartGroupsTable.h"
#include "ledger/AccountsTable.h"
#include "ledger/BalancesTable.h"
#include "ledger/YearBalanceRows.h"
#include "platform/ErrorBox.h"
#include "platform/NumberFormat.h"
#include "engines/statements/StatementState.h"
#include "engines/statements/Statements.h"

namespace statements {

namespace {

using namespace app;

bool gBadSectionShown = false;  // the bad-section message shows once while the program runs

void LoadGroupNames(EngineState& s) {
    s.groupNames.clear();
    platform::RecordSetPtr rs;
    bool found = false;
    chart::chart_groups::GRPSQLRangeExist(rs, found);
    while (found) {
        int32_t groupNo = 0, code = 0;
        QString name;
        int16_t type = 0, fmt = 0, tax = 0;
        chart::chart_groups::GRPSQLReadNext(rs, groupNo, code, name, type, fmt, tax, found);
        if (!found) break;
        if (groupNo >= 0) s.groupNames[groupNo] = name;
    }
    chart::chart_groups::GRPSQLCloseRS(rs);
}

// Adds an income or expense account's amounts at month m to the percentage bases: its weighted amounts for the
// year to date and for the period ending at m, actual and comparison, unrounded. The load rounds each base once at
// its end (RoundPercentBases), so that a base is the class total as printed: the lines' shares and their total's
// share (100 %) are of the figure the total line shows.
void AddToPercentBases(LoadTotals& t, long code, int m, const Series& bal, const Series& bud, int prior) {
    const size_t base = IsIncomeAcct(code) ? 0 : IsExpenseAcct(code) ? 24 : 48;
    if (base == 48) return;
    const auto M = size_t(m);
    const auto P = size_t(std::max(prior, 0));
    t.bases[base + M] += bal[M];
    t.bases[base + 12 + M] += bud[M];
    t.periodBases[base + M] += bal[M] - bal[P];
    t.periodBases[base + 12 + M] += bud[M] - bud[P];
}

void RoundPercentBases(const EngineState& s, LoadTotals& t) {
    for (double& b : t.bases) b = ShownStmtAmount(s, b);
    for (double& b : t.periodBases) b = ShownStmtAmount(s, b);
}

// A family member whose year begins in another month, read month by month from its own years
// (report::MemberMonth): one reader of Balances rows for each year that holds one of the run's months (and, for the
// comparison with last year, for each year before them), read beside the accounts as the step's own year is.
class MemberYearRows {
public:
    MemberYearRows(const std::vector<report::MemberMonth>& months, bool withLastYear, int report) : report_(report) {
        for (const report::MemberMonth& m : months) {
            add(m.year);
            if (withLastYear) add(m.year - 1);
        }
    }
    // The rows of the account in each of those years (an account without a row there reads as zeros).
    std::map<int, ledger::BalanceRow> rowsFor(long account) {
        std::map<int, ledger::BalanceRow> out;
        for (auto& [year, rows] : readers_)
            if (const ledger::BalanceRow* b = account > 0 ? rows->rowFor(account) : nullptr) out[year] = *b;
        return out;
    }

private:
    void add(int year) {
        if (!readers_.count(year))
            readers_[year] = std::make_unique<ledger::YearBalanceRows>(year, BalanceColumnsOfLoad(12, report_));
    }
    int report_ = 0;
    std::map<int, std::unique_ptr<ledger::YearBalanceRows>> readers_;
};

const ledger::Periods& SeriesOf(const std::map<int, ledger::BalanceRow>& rows, int year, bool budget) {
    static const ledger::Periods kNone{};
    const auto it = rows.find(year);
    if (it == rows.end()) return kNone;
    return budget ? it->second.bud : it->second.bal;
}

// The account's series over the run's months (element i month i, 0 the month before the first) from the member's
// years: a balance as each month's year holds it at that month's end, or (year to date) the run's year to date,
// the sum of each month's change in the year holding it; a budget's first period is its own change.
void ComposeMemberMonths(const std::vector<report::MemberMonth>& months, int yearShift, bool yearToDate,
                         const std::function<const ledger::Periods&(int year)>& series, bool budget, Series& out,
                         bool fromBalance = false) {
    out = {};
    if (months.size() < 13) return;
    const auto activity = [&](const report::MemberMonth& m) {
        const ledger::Periods& v = series(m.year + yearShift);
        const int p = std::clamp(m.period, 1, 12);
        // A budget's period 0 is no budget: the first month's budget is its own.
        return v[size_t(p)] - (p == 1 && budget ? 0.0 : v[size_t(p - 1)]);
    };
    const auto level = [&](size_t i) {
        return series(months[i].year + yearShift)[size_t(std::clamp(months[i].period, 0, 12))];
    };
    if (!yearToDate) {
        for (size_t i = 0; i <= 12; ++i) out[i] = level(i);
        return;
    }
    // A balance's changes from the run's first month on (the 12 month changes in net worth) start at its balance:
    // each month's change is the member's own, also where its year ends and a closing moves a balance.
    if (!budget && fromBalance) out[0] = level(0);
    for (size_t i = 1; i <= 12; ++i) out[i] = out[i - 1] + activity(months[i]);
}

}  // namespace

int16_t ProgressPercentOfLoad(long rowsCounted, long highestAccount) {
    const double pct = double(rowsCounted) * 100.0 / double(std::max<long>(highestAccount, 1));
    return int16_t(std::clamp<long>(std::lround(pct), 0, 100));
}

ledger::balances::RowColumns BalanceColumnsOfLoad(int asOf, int report) {
    using ledger::balances::Series;
    ledger::balances::RowColumns c;
    c.add(Series::Balance).add(Series::Budget).add(Series::Payment);
    c.add(Series::Qty, {asOf}).add(Series::Price, {asOf}).add(Series::EvalDate, {asOf});
    if (IsBasisReport(report) || report == 51) c.add(Series::Cost, {0, asOf}).add(Series::Tax, {0, asOf});
    return c;
}

void RunTables::clear(long expected) {
    slots.clear();
    const auto n = size_t(std::max<long>(expected, 0));
    auto empty = [n](auto& table) {
        table.clear();
        table.reserve(n);
    };
    empty(name);
    empty(desc);
    empty(code);
    empty(checkNo);
    empty(fmt);
    empty(dates);
    empty(info);
    empty(cashFlow);
    empty(inOrder);
    empty(start);
    empty(del);
    empty(bal);
    empty(bud);
    empty(lastYear);
    empty(payment);
}

size_t RunTables::add(long account) {
    bool added = false;
    const auto k = size_t(slots.add(account, &added));
    if (!added) return k;
    name.emplace_back();
    desc.emplace_back();
    code.push_back(0);
    checkNo.push_back(0);
    fmt.push_back(0);
    dates.push_back({});
    info.push_back({});
    cashFlow.push_back(false);
    inOrder.push_back(false);
    start.emplace_back();
    del.emplace_back();
    bal.push_back({});
    bud.push_back({});
    lastYear.push_back({});
    payment.push_back(0);
    return k;
}

bool LoadTotals::isCashAccount(long account) const {
    return account >= 0 && account <= highestInIndex &&
           std::binary_search(cashAccounts.begin(), cashAccounts.end(), account);
}

void MMI2LoadAccounts(EngineState& s) {
    LoadTotals& t = s.tot;
    t = LoadTotals();
    LoadGroupNames(s);

    platform::RecordSetPtr acts;
    int moreRows = 0;
    QString nameMinusOne, nameZero;
    // Last year's balances are the comparison figures of "Compare with Last Year" alone: only then are the accounts
    // read joined with them (the join costs as much as the year's own Balances rows). Every statement reads them
    // then, and one without a comparison column simply leaves them unused: no statement is refused them with a box
    // the user could do nothing about, and none shows last year as zeros.
    const bool withLastYear = s.f.bLastYear;
    if (withLastYear)
        ledger::accounts::ACTBALSQLRangeYear(acts, moreRows, nameMinusOne, nameZero, GLOBAL.IYear - 1);
    else
        ledger::accounts::ACTSQLRangeSpecial(acts, moreRows, nameMinusOne, nameZero);
    s.sNetIncomeLabel = nameMinusOne.trimmed();
    if (!IsMultiEntityReport(s.JTITLE) || s.sNetWorthLabel.isEmpty()) s.sNetWorthLabel = nameZero.trimmed();

    // Sections and class positions from the chart index.
    const auto& codes = s.chart().lCOAIdxCode;
    const long count = codes.empty() ? 0 : codes[0];
    for (long i = 1; i <= count && size_t(i) < s.chart().ICOAIdxType.size(); ++i) {
        const int type = s.chart().ICOAIdxType[size_t(i)];
        int section = s.chart().ICOAIdxPass[size_t(i)];
        if (type > 3) {
            if (s.f.bSectionsFromCOA) {
                // A negative section is no section either: it is reported and set to 0 as one above 13.
                if (section > 13 || section < 0) {
                    if (!gBadSectionShown) {
                        gBadSectionShown = true;
                        EngineBox(QStringLiteral("Section #: ") + platform::SignedNumberText(section) +
                                  QStringLiteral("\r\n not valid.\r\n\r\nUsing default section."));
                    }
                    s.chart().ICOAIdxPass[size_t(i)] = 0;
                    section = 0;
                }
                if (section > t.highestSection) t.highestSection = section;
                t.sectionsUsed[size_t(section)] = 1;
            } else {
                t.sectionsUsed[0] = 1;
            }
        } else if (type == 1) {
            // The first class entry of each kind begins the walk of its class: a later entry of the same kind (a
            // chart with two income classes) must not leave the accounts of the first one outside the income or
            // expense side.
            const long code = codes[size_t(i)];
            if (IsIncomeAcct(code) && t.incomeClassPos == 0) t.incomeClassPos = i;
            if (IsExpenseAcct(code) && t.expenseClassPos == 0) t.expenseClassPos = i;
        }
    }
    if (!s.f.bSectionsFromCOA) t.sectionsUsed[0] = 1;

    chart::account_index::LoadAccountIndex();
    // The accounts of the account index (-1 and up; the loop below takes no lower number).
    const long idxCount = s.chart().lActIdx.empty() ? 0 : s.chart().lActIdx[0];
    ledger::AccountSlots inIndex;
    for (long i = 1; i <= idxCount && size_t(i) < s.chart().lActIdx.size(); ++i) {
        const long number = s.chart().lActIdx[size_t(i)];
        t.highestInIndex = std::max(t.highestInIndex, number);
        if (number >= -1) inIndex.add(number);
    }
    const bool chartSelection = s.ctx.UseCOASelection;
    const std::set<long> chartChosen = chartSelection ? ChartSelectedAccounts(s) : std::set<long>();

    s.run.clear(std::clamp<long>(idxCount, 0, long(s.chart().lActIdx.size())) + 2);
    s.run.entityNo = GLOBAL.IEntityNo;
    s.run.year = GLOBAL.IYear;
    const int asOf = std::clamp(GLOBAL.IPeriod, 0, 12);
    // A member read month by month from its own years: its values of the as-of month come from the year holding it.
    const std::vector<report::MemberMonth>& memberMonths = s.ctx.args.memberMonths;
    const bool byMemberMonths = memberMonths.size() == 13;
    std::optional<MemberYearRows> memberYears;
    if (byMemberMonths) memberYears.emplace(memberMonths, withLastYear, s.JTITLE);
    const int ownYear = byMemberMonths ? memberMonths[size_t(asOf)].year : GLOBAL.IYear;
    const int ownAsOf = byMemberMonths ? std::clamp(memberMonths[size_t(asOf)].period, 0, 12) : asOf;
    ledger::YearBalanceRows balances(ownYear, BalanceColumnsOfLoad(ownAsOf, s.JTITLE));
    const auto& own = s.own;
    long rowsCounted = 0;
    int found = moreRows ? -1 : 0;
    const bool multi = IsMultiEntityReport(s.JTITLE);
    while (found != 0 && acts) {
        ledger::Periods lastYear{};
        if (withLastYear) ledger::balances::ReadYrActuals(acts, lastYear);
        long number = 0, code = 0;
        QString name, desc;
        ledger::CheckNumbers checks{};
        ledger::DateWords dates{};
        ledger::AccountAmounts amounts{};
        int fmt = 0, cashFlow = 0;
        QDate start, del;
        ledger::accounts::ACTSQLReadNextWithDates(acts, number, name, code, checks, dates, amounts, desc, fmt, cashFlow,
                                           start, del, found);
        if (found == 0) break;
        ++rowsCounted;
        if (number < -1) continue;
        RunTables& r = s.run;
        const size_t k = r.add(number);
        r.name[k] = name.trimmed().isEmpty() ? QString() : name;
        r.code[k] = code;
        r.fmt[k] = fmt;
        r.desc[k] = desc;
        r.checkNo[k] = checks[0];
        r.dates[k] = dates;
        for (int i = 0; i < 6; ++i) r.info[k][size_t(i)] = amounts[size_t(i)];
        r.cashFlow[k] = cashFlow != 0;
        r.start[k] = start;
        r.del[k] = del;
        r.lastYear[k] = lastYear;
        ledger::Periods costSeries{}, taxSeries{};
        if (const ledger::BalanceRow* b = number > 0 ? balances.rowFor(number) : nullptr) {
            ledger::NoteHoldingWithoutFormat(number, name, code, fmt, *b, ownYear);
            r.bal[k] = b->bal;
            r.bud[k] = b->bud;
            r.bud[k][0] = 0;
            r.payment[k] = b->payment;
            r.info[k][5] = b->cost[size_t(ownAsOf)];
            r.info[k][0] = b->tax[size_t(ownAsOf)];
            r.info[k][3] = b->qty[size_t(ownAsOf)];
            r.info[k][2] = b->price[size_t(ownAsOf)];
            r.dates[k][1] = b->eval[size_t(ownAsOf)];
            costSeries = b->cost;
            taxSeries = b->tax;
        } else {
            r.bal[k] = {};
            r.bud[k] = {};
            r.info[k][5] = r.info[k][0] = r.info[k][3] = r.info[k][2] = 0;
            r.dates[k][1] = 0;
        }
        if (byMemberMonths && number > 0) {
            // Each month from the member's year that holds it: a balance-sheet account's balance at the month's
            // end, an income or expense account's year to date of the run's year; budgets as each month's change.
            const std::map<int, ledger::BalanceRow> rows = memberYears->rowsFor(number);
            const bool changes = s.IStmtKind == 2 && s.JTITLE == 7;
            const bool yearToDate = IsIncomeStmtAcct(code) || changes;
            const auto balanceSeries = [&](int y) -> const ledger::Periods& { return SeriesOf(rows, y, false); };
            const auto budgetSeries = [&](int y) -> const ledger::Periods& { return SeriesOf(rows, y, true); };
            ComposeMemberMonths(memberMonths, 0, yearToDate, balanceSeries, false, r.bal[k],
                                changes && !IsIncomeStmtAcct(code));
            ComposeMemberMonths(memberMonths, 0, true, budgetSeries, true, r.bud[k]);
            if (withLastYear) ComposeMemberMonths(memberMonths, -1, yearToDate, balanceSeries, false, r.lastYear[k]);
        }
        if (IsIncomeStmtAcct(code) || number == -1) {
            r.info[k] = {};
            r.dates[k] = {};
            r.checkNo[k] = 0;
        }

        // Progress (percent of the highest account number, rounded); a multi-entity run lets window events through.
        if (!multi) {
            int16_t pct = ProgressPercentOfLoad(rowsCounted, s.highestActNo);
            bool abort = false;
            app::UpdateProgress(QStringLiteral("Calculating Totals"), pct, abort);
            if (abort) {
                s.IRunStatus = -1;
                break;
            }
        } else {
            app::DoEventsIfInput();
        }
        app::PleaseWaitRefresh();

        if (!inIndex.has(number)) continue;
        r.inOrder[k] = true;
        if (IsBalanceSheetAcct(code) && app::IsCashAccountFmt(fmt) && number >= 0) t.cashAccounts.push_back(number);
        if (!MatchQualifier(name) || (chartSelection && !chartChosen.count(number))) continue;

        Series bal = r.bal[k];
        Series bud = r.bud[k];
        if (IsIncomeStmtAcct(code) && s.f.bLastYear) bud = r.lastYear[k];
        // The cost and tax series change sign with the balances, as the basis values of a credit-normal account do
        // when its line is written: the opening cost and tax sums then add a liability's basis with the sign of its
        // balance (an account with a basis format would otherwise enter them with the opposite sign).
        const bool flip = IsCreditNormalAcct(code);
        if (flip) {
            for (auto& v : bal) v = -v;
            for (auto& v : bud) v = -v;
            for (auto& v : costSeries) v = -v;
            for (auto& v : taxSeries) v = -v;
        }
        // An income or expense account's balances are year to date: the percentage bases weight them month by
        // month, as its lines are weighted, so that a member whose share changes in the year has bases that its
        // lines add up to.
        Series incomeBal{}, incomeBud{};
        if (IsIncomeStmtAcct(code)) {
            incomeBal[0] = bal[0] * own[0];
            incomeBud[0] = bud[0] * own[0];
            for (size_t i = 1; i <= 12; ++i) {
                incomeBal[i] = incomeBal[i - 1] + (bal[i] - bal[i - 1]) * own[i];
                incomeBud[i] = incomeBud[i - 1] + (bud[i] - bud[i - 1]) * own[i];
            }
        }
        for (int j = 0; j <= 12; ++j) {
            const auto J = size_t(j);
            if (!app::IsZeroAmt(bal[J])) {
                const double w = bal[J] * own[J];
                if (IsWorkingAssetAcct(code)) t.working[J] += w;
                if (IsAssetAcct(code)) t.assets[J] += w;
                if (IsLiabEquityAcct(code)) t.liabEquity[J] += w;
                if (number != 1 && IsEquityAcct(code)) t.equity[J] += w;
                if (j == 0) {
                    // Opening sums, weighted like every other figure of a member.
                    const double w0 = own[0];
                    const double costBasis = app::HasCostBasisFmt(fmt) ? costSeries[0] : bal[0];
                    const double taxBasis = app::HasCostBasisFmt(fmt) ? taxSeries[0] : bal[0];
                    if (IsAssetAcct(code)) {
                        t.opening[0] += bal[0] * w0;
                        t.opening[1] += costBasis * w0;
                        t.opening[2] += taxBasis * w0;
                    }
                    if (IsLiabEquityAcct(code)) {
                        t.opening[3] += bal[0] * w0;
                        t.opening[4] += costBasis * w0;
                        t.opening[5] += taxBasis * w0;
                    }
                    if (number != 1 && IsEquityAcct(code)) {
                        const bool mv = app::IsMarketValuedFmt(fmt);
                        t.opening[6] += (mv ? costSeries[0] : bal[0]) * w0;
                        t.opening[7] += (mv ? taxSeries[0] : bal[0]) * w0;
                    }
                    if (number == 1) t.opening[8] += w;
                }
            }
            if (IsIncomeStmtAcct(code)) {
                if (j >= 1) AddToPercentBases(t, code, j, incomeBal, incomeBud, PriorPeriodOf(s, j));
            } else if (s.JTITLE == 18 && s.IStmtKind == 2) {
                if (IsAssetAcct(code)) t.budgetAssets[J] += bud[J] * own[J];
                if (number != 1 && IsEquityAcct(code)) t.budgetEquity[J] += bud[J] * own[J];
            }
        }
        if (number == 1) t.accountOneTaken = true;
    }
    ledger::accounts::ACTSQLCloseRS(acts);
    RoundPercentBases(s, t);
    // (The accounts come in number order; a back-end that sorted them otherwise still finds them.)
    std::sort(t.cashAccounts.begin(), t.cashAccounts.end());
    t.cashAccounts.erase(std::unique(t.cashAccounts.begin(), t.cashAccounts.end()), t.cashAccounts.end());
}

SpecialAccount ReadSpecialAccount(EngineState& s, long number, bool weight) {
    SpecialAccount a;
    GLOBAL.lActNo = number;
    GLOBAL.IActMode = 4;
    GLOBAL.IActFirstMth = 0;
    GLOBAL.IActLastMth = 12;
    GLOBAL.dActBal.fill(0);
    GLOBAL.dActBud.fill(0);
    const RunTables& r = s.run;
    // A member read month by month from its own years: the income before the run's year (the prior years of the year
    // holding its first month, and that year's income before it), then the run's year to date; also where the load
    // kept no row of account -1 (the member's as-of year holds none).
    const auto memberIncome = [&]() {
        const auto& months = s.ctx.args.memberMonths;
        if (number > 0 || months.size() != 13 || r.entityNo != GLOBAL.IEntityNo || r.year != GLOBAL.IYear) return false;
        std::map<int, ledger::Periods> byYear;
        for (const report::MemberMonth& m : months) {
            if (byYear.count(m.year)) continue;
            ledger::Periods bal{}, bud{};
            double payment = 0;
            ledger::balances::BALSQLRead(number, 4, m.year, bal, bud, payment);
            byYear[m.year] = bal;
        }
        const auto balanceSeries = [&](int y) -> const ledger::Periods& { return byYear[y]; };
        ComposeMemberMonths(months, 0, true, balanceSeries, true, GLOBAL.dActBal);
        const ledger::Periods& before = byYear[months[0].year];
        GLOBAL.dActBal[0] = months[1].period == 1 ? byYear[months[1].year][0]
                                                  : before[0] + before[size_t(std::clamp(months[0].period, 0, 12))];
        return true;
    };
    if (r.has(number) && r.entityNo == GLOBAL.IEntityNo && r.year == GLOBAL.IYear) {
        // The account was loaded with this entity's year: its name, class and balances are in the run tables (the
        // balances of account -1, which the load does not merge, are read on their own).
        const auto k = size_t(r.slot(number));
        GLOBAL.sActName = r.name[k].left(255).leftJustified(255, QLatin1Char(' '));
        GLOBAL.lActCode = r.code[k];
        GLOBAL.IActFmt = r.fmt[k];
        if (number > 0) {
            GLOBAL.dActBal = r.bal[k];
            GLOBAL.dActBud = r.bud[k];
        } else if (!memberIncome()) {
            double payment = 0;
            ledger::balances::BALSQLRead(number, 4, GLOBAL.IYear, GLOBAL.dActBal, GLOBAL.dActBud, payment);
        }
    } else {
        ledger::accounts::ReadCurrentAccount();
        memberIncome();
    }
    a.name = GLOBAL.sActName.trimmed().isEmpty() ? QString() : GLOBAL.sActName;
    while (a.name.endsWith(QLatin1Char(' '))) a.name.chop(1);
    a.code = GLOBAL.lActCode;
    a.raw = GLOBAL.dActBal;
    a.amounts = GLOBAL.dActBud;
    const bool flip = app::IsCreditNormalAcct(a.code);
    for (int j = 0; j <= 12; ++j) {
        double v = flip ? -a.raw[size_t(j)] : a.raw[size_t(j)];
        if (weight) v *= s.own[size_t(j)];
        a.bal[size_t(j)] = v;
    }
    return a;
}

}  // namespace statements
