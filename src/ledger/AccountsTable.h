#pragma once
// ledger::accounts: the Accounts table (chart of accounts of every entity) and the engines' account queries. Readers take
// the entity from IEntityNo and deliver amounts in cents with their stored sign. Income and expense accounts
// (code above 19,999) and account -1 carry no investment details.
#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

#include "db/TableModule.h"
#include "ledger/LedgerValues.h"

namespace ledger::accounts {

using ledger::AccountAmounts;
using ledger::CheckNumbers;
using ledger::DateWords;
using ledger::PeriodDates;
using ledger::Periods;
using platform::RecordSetPtr;

db::TableModule& Module();

QString ACTFieldName(int column);
QString ACTSQLKey(long entity, long number);

void ACTSQLReadName(long number, QString& name);
void ACTSQLReadCode(long number, long& code);
// One account by key, or (fromRecordSet not 0) from a clone of the caller's record set at its current row.
void ACTSQLReadWithDates(long number, QString& name, long& code, CheckNumbers& checkNos, DateWords& dates,
                         AccountAmounts& amounts, QString& desc, int& formatType, int& cashFlow, QDate& startDate,
                         QDate& deleteDate, const RecordSetPtr& callerRs = nullptr, int fromRecordSet = 0);
void ACTSQLRead(long number, QString& name, long& code, CheckNumbers& checkNos, DateWords& dates,
                AccountAmounts& amounts, QString& desc, int& formatType, int& cashFlow,
                const RecordSetPtr& callerRs = nullptr, int fromRecordSet = 0);
// The first row of the caller's joined record set whose Account_No is the number (searched on a clone).
void ACTSQLReadFromJoinRS(const RecordSetPtr& joinRs, long number, QString& name, long& code, CheckNumbers& checkNos,
                          DateWords& dates, AccountAmounts& amounts, QString& desc, int& formatType, int& cashFlow);
void ACTSQLCloneAll(RecordSetPtr& clone);
void ACTSQLRangeExist(RecordSetPtr& rs, int& found, long lowCode, long highCode);
void ACTSQLRangeAllEntities(RecordSetPtr& rs, int& found);
void ACTSQLReadNextFull(RecordSetPtr& rs, int& entity, long& number, QString& name, long& code,
                        CheckNumbers& checkNos, DateWords& dates, AccountAmounts& amounts, QString& desc,
                        int& formatType, int& cashFlow, QDate& startDate, QDate& deleteDate, int& found);
void ACTSQLReadNextWithDates(RecordSetPtr& rs, long& number, QString& name, long& code, CheckNumbers& checkNos,
                             DateWords& dates, AccountAmounts& amounts, QString& desc, int& formatType,
                             int& cashFlow, QDate& startDate, QDate& deleteDate, int& found);
void ACTSQLReadNext(RecordSetPtr& rs, long& number, QString& name, long& code, CheckNumbers& checkNos,
                    DateWords& dates, AccountAmounts& amounts, QString& desc, int& formatType, int& cashFlow,
                    int& found);
void ACTSQLReadNextWithYears(RecordSetPtr& rs, long& number, QString& name, long& code, CheckNumbers& checkNos,
                             DateWords& dates, AccountAmounts& amounts, QString& desc, int& formatType,
                             int& cashFlow, QString& startYear, QString& deleteYear, int& found);
// One account as the walk over every account of the entity reads it.
struct AccountRow {
    long number = 0;
    QString name;
    long code = 0;
    CheckNumbers checkNos{};
    DateWords dates{};
    AccountAmounts amounts{};
    QString desc;
    int formatType = 0;
    int cashFlow = 0;
    QString startYear, deleteYear;  // as ActStartYear and ActDeleteYear give them
};
// Every account of the current entity (ACTSQLRangeExist over all codes, ACTSQLReadNextWithYears), one call a row.
void ForEachAccount(const std::function<void(const AccountRow&)>& visit);
// The accounts of the current entity among the numbers given, read as ForEachAccount reads them (a statement for up
// to 500 numbers): a report that shows a few accounts reads those, not every account.
void ForEachAccountOf(const std::vector<long>& numbers, const std::function<void(const AccountRow&)>& visit);
// Every row of the current entity's Accounts table, in Account_No order, as stored: a number held by two rows comes
// twice, numbers below 1 (the special accounts -1 and 0, and any lower) come too. For the run's check of the books.
struct AccountNumberName {
    long number = 0;
    QString name;  // right-trimmed
};
std::vector<AccountNumberName> ACTSQLNumbersAndNames();
// The numbers of the same rows, in the same order, read with each row's Account_Code in the one statement: what the
// check reads of books it finds sound. isCode is asked of every code of an account numbered -1 and up (given as a
// number when the stored value reads as one, else nothing); the codes it refuses come back in strangeCodes, in
// Account_No order, each as stored.
struct StoredAccountCode {
    long number = 0;
    QVariant code;
};
std::vector<long> ACTSQLNumbersCheckingCodes(const std::function<bool(std::optional<double>)>& isCode,
                                             std::vector<StoredAccountCode>& strangeCodes);
QString ActStartYear(const QDate& date);
QString ActDeleteYear(const QDate& date);
void ACTSQLCloseRS(RecordSetPtr& rs);
long MAXACTNo();
void ACTSQLAddPrimaryKey();

// ---- the engines' account queries
// Every account of the entity with its Balances row of IYear (NULLs when none), unordered, as a clone.
void ACTBALSQLJoinYear(RecordSetPtr& clone);
// Every account with the year's payment and balances, by number; the names of accounts -1 and 0 from the first
// two rows; the record set is left on the second row.
void ACTBALSQLRangeYear(RecordSetPtr& rs, int& moreRows, QString& nameMinusOne, QString& nameZero, int year);
// Accounts of the listed entities (cell 0 = count), without deleted ones, with their Balances rows of the year.
void ACTBALSQLEntitiesRange(RecordSetPtr& rs, int& found, int year, const std::vector<int>& entities, long lowCode,
                            long highCode);
// The payment comes back as stored, in dollars; balances and the cost and tax series in cents.
void ACTBALSQLReadNext(RecordSetPtr& rs, int& entity, long& number, QString& name, long& code,
                       CheckNumbers& checkNos, DateWords& dates, AccountAmounts& amounts, QString& desc,
                       int& formatType, int& cashFlow, QDate& startDate, QDate& deleteDate, Periods& cost,
                       Periods& tax, Periods& qty, Periods& price, PeriodDates& evalDates, Periods& balances,
                       double& payment, int& found);
// Payee-ordered transactions of months m1..m2 of IYear. Result columns: Pay_No, Trans_No, Journal_No (or
// Account_No), then the account's columns Account_Name ... Form_No; a payee of the index without transactions
// gives one row with NULL transaction and account columns.
void ACTPAYSQLJournalJoin(RecordSetPtr& rs, int year, int firstMonth, int lastMonth);
void ACTPAYSQLAccountJoin(RecordSetPtr& rs, int year, int firstMonth, int lastMonth);
// One row per distribution line: Pay_No, Account_No (the line's), the line account's columns.
void ACTPAYSQLDistributionJoin(RecordSetPtr& rs, int year, int firstMonth, int lastMonth);

// The current-account layer: fills CurrentAccountRecord for lActNo by IActMode (1 record, 2 budgets and payment,
// 3 balances, 4 all) and IYear, amounts with their stored sign.
void ReadCurrentAccount();

// ---- writers and maintenance (AccountsWriters.cpp). Writers return true when their statements ran; false after
// a failure the user left with Abort or Ignore, or when nothing was to be written.
// Balance-sheet accounts (code up to 19,999, number other than -1) also write their investment columns; the full
// row never writes Start_Date, Delete_Date, Symbol, CUSIP or Broker_Account_Id; Amt_Currency is always "$".
int ACTSQLExist(long number);
bool ACTSQLWrite(long number, const QString& name, long code, int accountClass, const CheckNumbers& checkNos,
                 const DateWords& dates, const AccountAmounts& amounts, const QString& desc, int formatType,
                 int cashFlow);
bool ACTSQLInsert(long number, const QString& name, long code, int accountClass, const CheckNumbers& checkNos,
                  const DateWords& dates, const AccountAmounts& amounts, const QString& desc, int formatType,
                  int cashFlow);
bool ACTSQLUpdate(long number, const QString& name, long code, int accountClass, const CheckNumbers& checkNos,
                  const DateWords& dates, const AccountAmounts& amounts, const QString& desc, int formatType,
                  int cashFlow);
// Creates the account with a free number (number in: the wish; out: the number taken, 0 when the user gave up on
// a busy database) in one locking transaction; the row has Entity_No, Account_No and Account_Name only.
bool InsertAccount(long& number, const QString& name);
bool ACTSQLUpdateDesc(long number, const QString& desc);
bool ACTSQLUpdateName(long number, const QString& name);
bool ACTSQLUpdateCode(long number, long code);
bool ACTSQLUpdateFormat(long number, int formatType);
bool ACTSQLUpdateCashFlow(long number, int cashFlow);
bool ACTSQLUpdateStartDate(long number, const QDate& date);
bool ACTSQLUpdateDeleteDate(long number, const QDate& date);
// Field updaters by column number: balance-sheet accounts only (others: nothing written, nothing shown); a column
// not of the updater's kind shows "Invalid ActField:" and writes nothing.
bool ACTSQLUpdateTextField(long number, int column, long code, const QString& value);
bool ACTSQLUpdateDateField(long number, int column, long code, int16_t dateWord);
bool ACTSQLUpdateLongField(long number, int column, long code, long value);
bool ACTSQLUpdateAmountField(long number, int column, long code, double value);
// One numeric column (10, 24 Long; 18, 21 Double; 19, 20, 22 cents); 0 for income accounts and account -1.
void ACTSQLReadField(long number, int column, long& code, double& value);
// Active from 01-01-year / to 12-31-year; an empty year clears the date.
bool SetActStartYear(long number, const QString& year);
bool SetActDeleteYear(long number, const QString& year);
bool ACTSQLDelete(long number);
long ACTSQLCountActive();
void ACTSQLReadFormat(long number, int& formatType);
// Numbers of the entity's accounts above 0 in name order; cell 0 = the count.
void ACTSQLListByName(std::vector<long>& numbers);
// codes(number) := Account_Code for the entity's accounts first..last that fit the array.
void ACTSQLReadCodes(int entity, std::vector<long>& codes, long first, long last);
void ACTBALSQLRangeExistYear(int year, RecordSetPtr& rs, int& found);
// Entity maintenance, each all-or-nothing.
void ACTSQLDeleteEntity(long entity, const QString& database);
void ACTSQLDropTable(const QString& database);
bool ACTSQLBackup(long entity, const QString& targetDatabase, const QString& sourceDatabase, bool append);
bool ACTSQLCopyEntity(long fromEntity, long toEntity);
bool ACTSQLRestore(long toEntity, const QString& backupFile, long fromEntity);
// -1 when the backup's entity of the same name has an account the live entity lacks at the same place (by
// number), or a different name there; else 0.
int ACTSQLBackupDiffers(long entity, const QString& backupFile);
// ACTSQLReadNextFull through the typed field readers, the cash-flow flag taken from its text.
void ACTSQLReadNextTyped(RecordSetPtr& rs, int& entity, long& number, QString& name, long& code,
                         CheckNumbers& checkNos, DateWords& dates, AccountAmounts& amounts, QString& desc,
                         int& formatType, int& cashFlow, QDate& startDate, QDate& deleteDate, int& found);
// Every account of the entity by number (no balances); the names of accounts -1 and 0 as ACTBALSQLRangeYear
// gives them, the record set left on the second row.
void ACTSQLRangeSpecial(RecordSetPtr& rs, int& moreRows, QString& nameMinusOne, QString& nameZero);

}  // namespace ledger::accounts
