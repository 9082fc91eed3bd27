#pragma once
// One year's Balances rows read in account order beside a walk over the accounts in the same order: the engines
// merge the two passes by account number without reading the database again.
#include "ledger/BalancesTable.h"
#include "platform/RecordSet.h"

#include <optional>
#include <vector>

namespace ledger {

// The values of one Balances row (periods 0 to 12).
struct BalanceRow {
    long account = 0;
    Periods bal{}, bud{}, cost{}, tax{}, qty{}, price{};
    PeriodDates eval{};
    double payment = 0;
};

// An account of the investment codes that reads as no format (a Format_Type of 0 or NULL) is no holding to the
// reports, yet a price or a quantity in its year's Balances row (the values the reader took; those it did not read
// are NaN) is what only a holding keeps: its format type was most likely lost, and the lot it holds drops out of the
// holdings, the returns and the basis statements. It is read as stored and named once in the run's notice (the
// current entity's).
void NoteHoldingWithoutFormat(long account, const QString& name, long code, int fmt, const BalanceRow& row, int year);

class YearBalanceRows {
public:
    explicit YearBalanceRows(int year);
    // Only the chosen columns of each row (balances::RowColumns: the values left out read as NaN).
    YearBalanceRows(int year, const balances::RowColumns& columns);
    ~YearBalanceRows();
    YearBalanceRows(const YearBalanceRows&) = delete;
    YearBalanceRows& operator=(const YearBalanceRows&) = delete;

    // The row of the account, or nullptr when it has none. Rows of lower numbers (no account in the walk) are
    // passed over; a row of a higher number stays for the next account. In a report run the accounts without a row
    // in a year that holds rows are checked when the reading ends (balances::NoteAccountsWithoutRow).
    const BalanceRow* rowFor(long account);

private:
    bool fetch();
    platform::RecordSetPtr rs_;
    std::optional<balances::RowColumns> columns_;
    int found_ = 0;
    BalanceRow row_;
    bool pending_ = false;
    int year_ = 0;
    bool yearHoldsRows_ = false;
    std::vector<long> missing_;
};

}  // namespace ledger
