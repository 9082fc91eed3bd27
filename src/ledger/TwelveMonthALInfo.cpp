#include "ledger/TwelveMonthALInfo.h"

#include <QString>
#include <cmath>

#include "app/CommonArea.h"
#include "app/DateTexts.h"
#include "app/FiscalCalendar.h"
#include "ledger/AccountsTable.h"
#include "ledger/BalancesTable.h"
#include "ledger/TransactionsTable.h"

namespace ledger {
namespace {

bool differ(double a, double b) { return std::fabs(a - b) > 1e-6; }

}  // namespace

bool AllThirteenZero(const Series& values) {
    for (double v : values)
        if (v != 0) return false;
    return true;
}

void MonthlyInvMovements(long accountNo, int year, int firstMonth, int lastMonth, const QDate& soldDate, Series& cost,
                         Series& tax, Series& qty, long& count) {
    count = 0;
    auto take = [&](const ledger::transactions::InvMemoJoinRow& row, double amount) {
        const int m = row.trn.mth;
        if (m < 0 || m > 12) return;
        // The reader has already warned about any other memo type (once the user allows it).
        if (row.memoType == 7) {
            cost[m] += amount;
            tax[m] += amount;
            qty[m] += row.qty;
        } else if (row.memoType == 14) {
            // The sale that closed the account stays: the stored values already hold it.
            if (row.invDate == soldDate) return;
            cost[m] -= row.taxBasis;
            tax[m] -= row.taxBasis;
            qty[m] -= row.qty;
        }
    };
    // Trades whose first line is the account's (a purchase or sale on a cash register), then the purchases and sales
    // booked straight on the account (its own register's deposit of a reinvested dividend, memo line first).
    for (int pass = 0; pass < 2; ++pass) {
        platform::RecordSetPtr rs;
        int found = 0;
        if (pass == 0)
            ledger::transactions::TRNSQLInvMemoJoinExist(GLOBAL.IEntityNo, year, firstMonth, lastMonth, accountNo, rs,
                                                         found);
        else
            ledger::transactions::TRNSQLInvDirectExist(GLOBAL.IEntityNo, year, firstMonth, lastMonth, accountNo, rs,
                                                       found);
        if (rs && rs->isOpen()) count += rs->RecordCount();
        while (found) {
            ledger::transactions::InvMemoJoinRow row;
            ledger::transactions::TRNSQLInvMemoJoinReadNext(rs, row, found);
            if (!found) break;
            take(row, pass == 0 ? row.lineAmount : ledger::transactions::DirectAmountOf(row.trn, accountNo));
        }
        ledger::transactions::TRNSQLCloseRS(rs);
    }
}

// The reads go through the tables' own routines under the tables' names (ACTSQLRead, BALSQLReadALInfo for the
// Balances row with its 12-month columns, the Transactions table's two investment-movement readers): one reader of
// each set of rows, shared with the reports, rather than copies under names of this calculation's own.
void Compute12MonthALInfo(long accountNo, int year, int firstMonth, int period, double factor, Series& storedCost,
                          Series& storedTax, Series& storedQty, Series& rebuiltCost, Series& rebuiltTax,
                          Series& rebuiltQty, int16_t& differs) {
    differs = 0;
    if (period < 0 || period > 12) return;
    QString name, desc;
    long code = 0;
    ledger::CheckNumbers checks{};
    ledger::DateWords dates{};
    ledger::AccountAmounts amounts{};
    int fmt = 0, cashFlow = 0;
    ledger::accounts::ACTSQLRead(accountNo, name, code, checks, dates, amounts, desc, fmt, cashFlow);

    ledger::Periods balances{}, budgets{}, price{};
    ledger::PeriodDates evalDates{};
    double payment = 0;
    ledger::balances::BALSQLReadALInfo(accountNo, 4, year, balances, budgets, payment, storedCost, storedTax, storedQty, price,
                                evalDates);

    const int16_t soldWord = dates[3];
    const QDate soldDate = app::DateWordToDate(soldWord);
    Series moveCost{}, moveTax{}, moveQty{};
    long count = 0;
    MonthlyInvMovements(accountNo, year, firstMonth, period, soldDate, moveCost, moveTax, moveQty, count);

    rebuiltCost[period] = storedCost[period];
    rebuiltTax[period] = storedTax[period];
    rebuiltQty[period] = storedQty[period];

    const QString upperName = name.toUpper();
    bool soldThisYear = false;
    int soldMonth = 0;
    if (count == 0 && (upperName.contains(QStringLiteral("_SLD#")) || upperName.contains(QStringLiteral("_S#"))) &&
        AllThirteenZero(balances) && soldWord != 0) {
        const QDate start = app::DateWordToDate(app::FiscalYearStartWord());
        const QDate end = app::DateWordToDate(app::FiscalYearEndWord());
        if (soldDate.isValid() && soldDate >= start && soldDate <= end) {
            soldThisYear = true;
            soldMonth = soldDate.month() - (app::CalMonthFromFiscalMonth(1) - 1);
            if (soldMonth < 1) soldMonth += 12;
        }
    }

    for (int i = period - 1; i >= 0; --i) {
        if (soldThisYear && i < soldMonth) {
            rebuiltCost[i] = rebuiltTax[i] = rebuiltQty[i] = 0;
        } else {
            rebuiltCost[i] = rebuiltCost[i + 1] - moveCost[i + 1] * factor;
            rebuiltTax[i] = rebuiltTax[i + 1] - moveTax[i + 1] * factor;
            rebuiltQty[i] = rebuiltQty[i + 1] - moveQty[i + 1] * factor;
        }
        // Any one of the three disagreeing is a difference worth reporting.
        if (differ(rebuiltCost[i], storedCost[i]) || differ(rebuiltTax[i], storedTax[i]) ||
            differ(rebuiltQty[i], storedQty[i]))
            differs = -1;
    }
}

}  // namespace ledger
