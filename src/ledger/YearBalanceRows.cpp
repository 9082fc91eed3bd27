#include "ledger/YearBalanceRows.h"

#include <exception>

#include "app/CommonArea.h"
#include "app/RunNotices.h"
#include "db/EntityTable.h"

#include <cmath>

namespace ledger {

void NoteHoldingWithoutFormat(long account, const QString& name, long code, int fmt, const BalanceRow& row, int year) {
    if (fmt != 0 || code > 19999 || !app::InReportRun()) return;
    const auto held = [](const Periods& values) {
        for (const double v : values)
            if (v != 0 && !std::isnan(v)) return true;
        return false;
    };
    if (!held(row.price) && !held(row.qty)) return;
    app::AddRunNotice(QStringLiteral("Account %1 \"%2\" of \"%3\" has no format type, yet its %4 balances hold a "
                                     "price or a quantity, as only a holding's do: the reports leave it out as no "
                                     "holding.")
                          .arg(account)
                          .arg(name.trimmed(),
                               db::entity::GetEntityName(static_cast<int16_t>(GLOBAL.IEntityNo)).trimmed())
                          .arg(year));
}

YearBalanceRows::YearBalanceRows(int year) : year_(year) {
    balances::BALSQLRangeExist(rs_, year, found_);
    yearHoldsRows_ = found_ != 0;
}

YearBalanceRows::YearBalanceRows(int year, const balances::RowColumns& columns) : columns_(columns), year_(year) {
    balances::BALSQLRangeExistColumns(rs_, year, columns, found_);
    yearHoldsRows_ = found_ != 0;
}

YearBalanceRows::~YearBalanceRows() {
    balances::BALSQLCloseRS(rs_);
    // A year without a row at all is named by the run's check of the year (report/RunNotices.h).
    if (yearHoldsRows_ && !missing_.empty() && std::uncaught_exceptions() == 0)
        balances::NoteAccountsWithoutRow(year_, missing_);
}

const BalanceRow* YearBalanceRows::rowFor(long account) {
    while (fetch()) {
        if (row_.account < account) {
            pending_ = false;
            continue;
        }
        if (row_.account > account) break;
        pending_ = false;
        return &row_;
    }
    if (account > 0 && app::InReportRun()) missing_.push_back(account);
    return nullptr;
}

bool YearBalanceRows::fetch() {
    if (pending_) return true;
    if (!rs_ || found_ == 0) return false;
    // Read in place (a read of chosen columns sets every value it does not read to its unread mark first); a row
    // that is not there leaves nothing pending, whatever the read left in row_.
    BalanceRow& r = row_;
    r.account = 0;
    if (!columns_) r = BalanceRow();
    int found = 0;
    if (columns_)
        balances::BALSQLReadNextColumns(rs_, *columns_, r.account, r.bal, r.bud, r.payment, r.cost, r.tax, r.qty,
                                        r.price, r.eval, found);
    else
        balances::BALSQLReadNext(rs_, r.account, 4, 0, 12, r.bal, r.bud, r.payment, r.cost, r.tax, r.qty, r.price,
                                 r.eval, found);
    if (found == 0) {
        found_ = 0;
        return false;
    }
    pending_ = true;
    return true;
}

}  // namespace ledger
