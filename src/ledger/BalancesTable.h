#pragma once
// ledger::balances: the Balances table (payment, opening and month-end balances, monthly budgets per account and year)
// and its 12-month asset and liability information (cost, tax basis, quantity, price, valuation date per period).
// Amounts in memory are cents, quantities and prices as stored, valuation dates packed date words.
// Read modes: 2 budgets and payment, 3 balances, 4 balances, budgets and payment (and the A/L series in
// BALSQLReadNext); any other mode reads nothing.
#include <QString>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "db/TableModule.h"
#include "ledger/LedgerValues.h"

namespace ledger::balances {

using ledger::PeriodDates;
using ledger::Periods;
using platform::RecordSetPtr;

db::TableModule& Module();

QString BALFieldName(int column);
QString BALSQLKey(long entity, long account, int year);

void BALSQLRead(long account, int mode, int year, Periods& balances, Periods& budgets, double& payment);
void BALSQLReadLastYear(long account, Periods& balances);
// Unpacks the current row of rs for periods first..last (0 and 0 = all); Balance0 whenever balances are read.
void BALSQLReadUnpack(const RecordSetPtr& rs, int mode, int firstMonth, int lastMonth, Periods& balances,
                      Periods& budgets, double& payment);
void BALSQLRangeExist(RecordSetPtr& rs, int year, int& found);
void BALSQLRangeExistYears(RecordSetPtr& rs, int firstYear, int lastYear, int& found);
void BALSQLReadNext(RecordSetPtr& rs, long& account, int mode, int firstMonth, int lastMonth, Periods& balances,
                    Periods& budgets, double& payment, Periods& cost, Periods& tax, Periods& qty, Periods& price,
                    PeriodDates& evalDates, int& found);
void BALSQLReadNextAllMonths(RecordSetPtr& rs, long& account, int mode, Periods& balances, Periods& budgets,
                             double& payment, int& found);
void BALSQLCloseRS(RecordSetPtr& rs);

// ---- range reads of chosen columns
// A reader that uses only some value columns of the rows names them, and the others are not fetched (a row of the
// table has about 95 columns). Account_No and Yr are always read. A value left out never reads as zero: amounts
// read as NaN and valuation dates as kUnreadDate, so that a reader using a column it did not name shows it in its
// figures (and its tests) instead of zeros.
enum class Series : int { Payment = 4, Balance, Budget, Cost, Tax, Qty, Price, EvalDate };
inline constexpr int16_t kUnreadDate = INT16_MIN;

class RowColumns {
public:
    static RowColumns Every();
    // Periods first..last of a series (Budget has periods 1 to 12 only; Payment has none and takes the call alone).
    RowColumns& add(Series series, int firstPeriod = 0, int lastPeriod = 12);
    RowColumns& add(Series series, std::initializer_list<int> periods);
    bool has(Series series, int period = 0) const;
    bool every() const;
    bool operator==(const RowColumns&) const = default;
    // The bits of the periods of each series, Payment first (for keeping a layout per column choice).
    const std::array<uint16_t, 8>& bits() const { return bits_; }

private:
    std::array<uint16_t, 8> bits_{};
};

// BALSQLRangeExist taking only the chosen columns. On books whose table lacks a chosen column (books not yet
// upgraded) the range is read with every column, as BALSQLRangeExist reads it.
void BALSQLRangeExistColumns(RecordSetPtr& rs, int year, const RowColumns& columns, int& found);
// BALSQLReadNext in mode 4 for periods 0 to 12 of a range read, filling only the chosen values (the others as
// above). A read of any budget period sets budgets(0) to 0.
void BALSQLReadNextColumns(RecordSetPtr& rs, const RowColumns& columns, long& account, Periods& balances,
                           Periods& budgets, double& payment, Periods& cost, Periods& tax, Periods& qty,
                           Periods& price, PeriodDates& evalDates, int& found);
// While one lives (tests), range reads of chosen columns take and fill every column: a test compares a reader's
// results both ways to show that its choice leaves out nothing it uses.
class EveryColumnScope {
public:
    EveryColumnScope();
    ~EveryColumnScope();
    EveryColumnScope(const EveryColumnScope&) = delete;
    EveryColumnScope& operator=(const EveryColumnScope&) = delete;
};
// In a report run: the accounts a reader of the year's rows walked that have no Balances row of the year, in a year
// that holds rows. An account that holds transactions or lines of the year, or a row of the year before, lost its
// row (a row deleted, or its year or account damaged out of reach): every reader would open and close it at .00, so
// it is named in the run's notice, once a run for each entity, year and account. Accounts without such a reason
// (opened later, never used) are passed over.
void NoteAccountsWithoutRow(int year, const std::vector<long>& accounts);
// The account's row of the caller's record set (searched on a clone); zeros when the account is not in it.
void BALSQLReadFromRS(const RecordSetPtr& rs, long account, int mode, Periods& balances, Periods& budgets,
                      double& payment);
// Balances 0..12 of the current row, or zeros when the record set has no current row or no balances there.
void ReadYrActuals(const RecordSetPtr& rs, Periods& balances);
// One amount: field 4 Payment, 5 Balance, 6 Budget, 7 Cost, 8 Tax (cents); 9 Qty, 10 Price (as stored).
void BALSQLGetAmount(long account, int year, int field, double& amount, int month);
void BALSQLReadPayment(long account, int year, double& payment);
void BALSQLAddPrimaryKey();

// ---- 12-month asset and liability information
void BALSQLReadUnpackALInfo(const RecordSetPtr& rs, Periods& cost, Periods& tax, Periods& qty, Periods& price,
                            PeriodDates& evalDates);
void BALSQLReadALInfo(long account, int mode, int year, Periods& balances, Periods& budgets, double& payment,
                      Periods& cost, Periods& tax, Periods& qty, Periods& price, PeriodDates& evalDates);
// Writes all 65 columns of an existing row; a missing row is not created.
void BALSQLSetALInfo(long account, int year, const Periods& cost, const Periods& tax, const Periods& qty,
                     const Periods& price, const PeriodDates& evalDates);
void BALSQLUpdateCostTaxQty(long account, int year, const Periods& cost, const Periods& tax, const Periods& qty);
// One month of the cost (7), tax (8), quantity (9) or price (10) series, carried into later months: an increment
// (cents for 7 and 8) moves months m+1..12 by the same amount; a price is carried through the month's
// valuation-date run.
void BALSQLUpdateALAmount(long account, int year, int field, double value, double increment, int month);
// The valuation date (field 11) of a month and of its run.
void BALSQLUpdateEvalDate(long account, int year, int field, int16_t date, int month);
// Schema step: adds the 65 columns.
void BALSQLAdd12MonthALInfo();
// The last month of month's valuation-date run for the date (0: the month's stored date).
int BALSQLEvalDateRangeEnd(long account, int year, int month, int16_t date);

// ---- writers and maintenance (BalancesWriters.cpp). Writers return true when their statements ran.
// Write modes of BALSQLWrite: 1 nothing (a box), 2 budgets, 3 balances, 4 budgets and balances, 5 payment,
// 6 payment and balances, 7 budgets and payment, 8 all three, any other the key columns only; a new row always gets
// zero 12-month columns and no valuation dates. BALSQLWriteALInfo: as BALSQLWrite except 4 budgets, payment,
// balances and the 12-month columns, 9 the 12-month columns, 10 payment, balances and the 12-month columns.
int BALSQLExist(long account, int year);
bool BALSQLWrite(long account, int mode, int year, const Periods& balances, const Periods& budgets, double payment);
bool BALSQLUpdate(long account, int mode, int year, const Periods& balances, const Periods& budgets, double payment);
bool BALSQLInsert(long account, int mode, int year, const Periods& balances, const Periods& budgets, double payment);
bool BALSQLWriteALInfo(long account, int mode, int year, const Periods& balances, const Periods& budgets,
                       double payment, const Periods& cost, const Periods& tax, const Periods& qty,
                       const Periods& price, const PeriodDates& evalDates);
bool BALSQLUpdatePayment(long account, int year, double payment);
// Adds the amount (cents) to the balances of months month..12 (a row is made when missing), in one transaction.
bool BALSQLAddToBalance(long account, int year, int month, double amount);
// Adds the first account's balances and budgets to the second's, year by year, and zeroes the first: all or
// nothing.
bool BALSQLMergeAccounts(long fromAccount, long toAccount);
int BALSQLAllBalZero(long account);
bool BALSQLDelete(long account, int year);
bool BALSQLDeleteYear(int entity, int year);
void BALSQLDeleteEntity(long entity, const QString& database);
void BALSQLDropTable(const QString& database);
bool BALSQLBackup(long entity, const QString& targetDatabase, const QString& sourceDatabase, int year, bool append);
bool BALSQLCopyEntity(long fromEntity, long toEntity);
bool BALSQLRestore(long newEntity, const QString& backupFile, long oldEntity);
bool BALSQLRestoreYear(int year, long newEntity, const QString& backupFile, long oldEntity);

// Fills the 12-month columns of every Balances row of every entity from the account's single values.
void Init12MonthALInfo();
}  // namespace ledger::balances
