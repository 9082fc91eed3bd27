#include "ledger/YearBalanceRows.h"

namespace ledger {

YearBalanceRows::YearBalanceRows(int year) { balances::BALSQLRangeExist(rs_, year, found_); }

YearBalanceRows::YearBalanceRows(int year, const balances::RowColumns& columns) : columns_(columns) {
    balances::BALSQLRangeExistColumns(rs_, year, columns, found_);
}

YearBalanceRows::~YearBalanceRows() { balances::BALSQLCloseRS(rs_); }

const BalanceRow* YearBalanceRows::rowFor(long account) {
    while (fetch()) {
        if (row_.account < account) {
            pending_ = false;
            continue;
        }
        if (row_.account > account) return nullptr;
        pending_ = false;
        return &row_;
    }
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
