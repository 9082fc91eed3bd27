#include "ledger/YearBalanceRows.h"

#include <exception>

#include "app/RunNotices.h"

namespace ledger {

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
    BalanceRow r;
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
    row_ = r;
    pending_ = true;
    return true;
}

}  // namespace ledger
