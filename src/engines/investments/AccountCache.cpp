// The account cache of an investment step: every account of the entity with this year's balances, read in one
// merge pass over two record sets ordered by account number (the accounts and this year's Balances rows), so that
// the walk visits accounts without reading the database again.
#include <QDate>
#include <cmath>

#include "app/CommonArea.h"
#include "app/Progress.h"
#include "app/RunNotices.h"
#include "db/EntityTable.h"
#include "engines/investments/InvestmentRun.h"
#include "ledger/AccountsTable.h"
#include "ledger/BalancesTable.h"
#include "ledger/YearBalanceRows.h"
#include "pickers/AccountQualifiers.h"

namespace investments {


// The cache is read by the account and balance readers, whose own boxes name the statement and the account that
// failed; no box of its own ("While getting account with security info") is put around them, which would ask a
// second time about the same failure.
bool LoadInvestmentAccountCache(Run& r) {
    // (The highest number stands for the count of accounts in the progress, as it always has.)
    const long highest = std::max<long>(ledger::accounts::MAXACTNo(), 0);
    r.cache.clear();
    r.cacheSlots.clear();
    platform::RecordSetPtr acts;
    int found = 0;
    ledger::accounts::ACTSQLRangeExist(acts, found, 0, 0);
    ledger::YearBalanceRows balances(r.ctx.year);
    const int asOf = std::clamp(r.period, 0, 12);
    long read = 0;
    bool cancelled = false;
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
        if (number < 0) continue;
        bool added = false;
        const auto k = size_t(r.cacheSlots.add(number, &added));
        if (added) r.cache.emplace_back();
        CachedAccount& a = r.cache[k];
        a.present = true;
        a.number = number;
        a.name = name;
        a.desc = desc;
        a.code = code;
        a.fmt = fmt;
        a.checkNo = checks[0];
        a.dates = dates;
        for (size_t i = 0; i < 6; ++i) a.amounts[i] = amounts[i];
        a.start = start;
        a.del = del;
        // The account's balance row, read in step with the ordered accounts by the one step-wise balance reader every
        // engine shares (YearBalanceRows::rowFor); what this cache keeps of it is copied here.
        if (const ledger::BalanceRow* b = balances.rowFor(number)) {
            ledger::NoteHoldingWithoutFormat(number, name, code, fmt, *b, r.ctx.year);
            a.bal = b->bal;
            a.payment = b->payment;
            const auto m = size_t(asOf);
            a.amounts[0] = b->tax[m];
            a.amounts[2] = b->price[m];
            a.amounts[3] = b->qty[m];
            a.amounts[5] = b->cost[m];
            a.dates[1] = b->eval[m];
        } else {
            a.bal = {};
            a.payment = 0;
            a.amounts[0] = a.amounts[2] = a.amounts[3] = a.amounts[5] = 0;
            a.dates[1] = 0;
        }
        int16_t pct = int16_t(std::clamp<long>((read * 100 + highest / 2) / std::max<long>(highest, 1), 0, 100));
        bool abort = false;
        app::UpdateProgress(QStringLiteral("Calculating Totals"), pct, abort);
        if (abort) {
            cancelled = true;
            break;
        }
    }
    ledger::accounts::ACTSQLCloseRS(acts);
    return !cancelled;
}

void WeightCurrentAccount(CachedAccount& a, double weight) {
    if (weight == 1) return;
    for (double& b : a.bal) b *= weight;
    a.amounts[5] *= weight;
    a.amounts[0] *= weight;
    a.amounts[1] *= weight;
    a.amounts[3] *= weight;
}

bool IsAccountInactive(const Run& r, const CachedAccount& a) {
    const int year = r.ctx.year;
    const bool startSet = a.start.isValid() && a.start.year() > 1801;
    const bool deleteSet = a.del.isValid() && a.del.year() > 1801;
    return (startSet && a.start.year() > year) || (deleteSet && a.del.year() < year);
}

bool PassesAccountSelection(const Run& r, const QString& name, long position) {
    if (!GLOBAL.sAcctQual.trimmed().isEmpty() && !pickers::AccountNamePassesQualifier(name)) return false;
    return r.ctx.chartSelectionPasses(position);
}

}  // namespace investments
