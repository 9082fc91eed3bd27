// The account balance cache of a tax, chart or payee step (every account of the entity with the year's balances
// and budgets, read in one merge pass over the accounts and the year's Balances rows), the used-entry marks of the
// chart index and the count of chart entries per tax code.
#include <algorithm>
#include <cmath>

#include "app/Progress.h"
#include "app/TaxCodes.h"
#include "engines/taxlists/TaxListRun.h"
#include "ledger/AccountsTable.h"
#include "ledger/YearBalanceRows.h"
#include "pickers/AccountLookup.h"
#include "pickers/AccountQualifiers.h"

namespace taxlists {

bool Progress(Step& s, const QString& text, double percent) {
    int16_t pct = int16_t(std::clamp(std::lround(percent), 0L, 100L));
    bool abort = false;
    app::UpdateProgress(text, pct, abort);
    if (abort) s.status = -1;
    return abort;
}

bool MMS2LoadBalances(Step& s) {
    // (The highest number stands for the count of accounts in the progress, as it always has.)
    const long highest = std::max<long>(ledger::accounts::MAXACTNo(), 0);
    s.cache.clear();
    s.cacheSlots.clear();
    platform::RecordSetPtr acts;
    int found = 0;
    ledger::accounts::ACTSQLRangeExist(acts, found, 0, 0);
    ledger::YearBalanceRows balances(s.ctx.year);
    const int asOf = std::clamp(s.ctx.period, 0, 12);
    long read = 0;
    bool stopped = false;
    while (found != 0 && acts) {
        CachedAccount a;
        ledger::CheckNumbers checks{};
        ledger::DateWords dates{};
        ledger::AccountAmounts amounts{};
        int cashFlow = 0;
        ledger::accounts::ACTSQLReadNextWithDates(acts, a.no, a.name, a.code, checks, dates, amounts, a.desc, a.fmt,
                                                  cashFlow, a.start, a.del, found);
        if (found == 0) break;
        ++read;
        if (a.no < 0) continue;
        a.present = true;
        a.checkNo = checks[0];
        a.dates = dates;
        for (size_t i = 0; i < 6; ++i) a.amounts[i] = amounts[i];
        // The year's Balances row holds the lot as of each month: its tax basis, price, quantity, cost basis and
        // valuation date as of the report's period replace the account row's (an account without a row has none).
        const auto m = size_t(asOf);
        if (const ledger::BalanceRow* b = balances.rowFor(a.no)) {
            a.bal = b->bal;
            a.bud = b->bud;
            a.payment = b->payment;
            a.amounts[0] = b->tax[m];
            a.amounts[2] = b->price[m];
            a.amounts[3] = b->qty[m];
            a.amounts[5] = b->cost[m];
            a.dates[1] = b->eval[m];
        } else {
            a.amounts[0] = a.amounts[2] = a.amounts[3] = a.amounts[5] = 0;
            a.dates[1] = 0;
        }
        bool added = false;
        const auto k = size_t(s.cacheSlots.add(a.no, &added));
        if (added) s.cache.push_back(std::move(a));
        else s.cache[k] = std::move(a);
        if (Progress(s, QStringLiteral("Calculating Totals"), double(read) * 100.0 / double(std::max<long>(highest, 1)))) {
            stopped = true;
            break;
        }
    }
    ledger::accounts::ACTSQLCloseRS(acts);
    s.cacheLoaded = !stopped;
    return !stopped;
}

CachedAccount FlipCreditSigns(const CachedAccount& a) {
    CachedAccount r = a;
    const bool income = a.code >= 20000 && a.code <= 29999;
    const bool liabEquity = a.code >= 10000 && a.code <= 19999;
    if (!income && !liabEquity) return r;
    for (double& v : r.bal) v = -v;
    if (income)
        for (double& v : r.bud) v = -v;
    r.payment = -r.payment;
    if (liabEquity)
        for (double& v : r.amounts) v = -v;
    return r;
}

bool IsAccountInactive(const CachedAccount& a) {
    auto yearText = [](const QDate& d) { return d.isValid() && d.year() > 1801 ? QString::number(d.year()) : QString(); };
    return pickers::IsAccountInactive(yearText(a.start), yearText(a.del));
}

bool MatchesQualifier(const Step& s, const QString& name) {
    return s.ctx.accountQualifier.trimmed().isEmpty() || pickers::AccountNamePassesQualifier(name);
}

void MarkUsedCoaLevels(Step& s) {
    if (!s.levelsMarked) {
        if (!s.cacheLoaded && !MMS2LoadBalances(s)) return;
        const long count = s.chartCount();
        s.marks.assign(size_t(count) + 1, 0);
        bool categoryUsed = false, groupUsed = false;
        int classes = 0;
        long secondClass = 0;
        for (long i = count; i >= 1; --i) {
            const auto at = size_t(i);
            switch (s.ctx.chart.ICOAIdxType[at]) {
            case 4: {
                const CachedAccount* a = s.cached(s.ctx.chart.lCOAIdxRec[at]);
                const bool passes = s.ctx.accountQualifier.trimmed().isEmpty() || (a && MatchesQualifier(s, a->name));
                if (passes) {
                    s.marks[at] = 4;
                    categoryUsed = true;
                }
                break;
            }
            case 3:
                // A group is used when it holds a used category, not for every category under it.
                if (categoryUsed) s.marks[at] = 3;
                if (categoryUsed) groupUsed = true;
                categoryUsed = false;
                break;
            case 2:
                // Accounts right under a group (without a category) make the group used too.
                if (groupUsed || categoryUsed) s.marks[at] = 2;
                groupUsed = categoryUsed = false;
                break;
            case 1:
                s.marks[at] = 1;
                // Accounts at the head of a class, above its first group, belong to no group of the class before.
                groupUsed = categoryUsed = false;
                if (++classes == 2) secondClass = i;
                break;
            default: break;
            }
        }
        s.walkLimit = s.family == Family::Tax ? std::max<long>(secondClass - 1, 0) : count;
        s.levelsMarked = true;
    }
}

void CountTaxCodeEntries(Step& s) {
    s.counts.assign(size_t(app::kTaxCodeCount), 0);
    const long count = s.chartCount();
    for (long i = 1; i <= count; ++i) {
        const int type = s.ctx.chart.ICOAIdxType[size_t(i)];
        if (type != 3 && type != 4) continue;
        const int code = s.ctx.chart.ICOAIdxTax[size_t(i)];
        if (code < 0) continue;
        if (size_t(code) >= s.counts.size()) s.counts.resize(size_t(code) + 1, 0);
        ++s.counts[size_t(code)];
    }
}

void TaxCodeFormInfo(const Step& s, int code, QString& name, int& slot) {
    if (code < 0 || size_t(code) >= s.taxCodes.size()) {
        name = QString::number(code).prepend(code < 0 ? QString() : QStringLiteral(" "));
        slot = 0;
        return;
    }
    const QString& entry = s.taxCodes[size_t(code)];
    name = entry.mid(5);
    static const QString forms = QStringLiteral("    1040SchASchBSchCSchDSchESchFPassWork");
    const QString form = entry.mid(1, 4);
    const qsizetype at = form.size() == 4 ? forms.indexOf(form) : -1;
    slot = at < 0 ? 0 : int(at) / 4;
}

QString TaxCodeLabel(const Step& s, int code) {
    QString name;
    int slot = 0;
    TaxCodeFormInfo(s, code, name, slot);
    return name.trimmed();
}

}  // namespace taxlists
