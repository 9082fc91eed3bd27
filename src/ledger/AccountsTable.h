#pragma once
// SQLACTBas: the Accounts table (chart of accounts of every entity) and the engines' account queries. Readers take
// the entity from IEntityNo and deliver amounts in cents with their stored sign. Income and expense accounts
// (code above 19,999) and account -1 carry no investment details.
#include <QDate>
#include <QString>

#include "db/TableModule.h"
#include "ledger/LedgerValues.h"

namespace SQLACTBas {

using LedgerBas::AccountAmounts;
using LedgerBas::CheckNumbers;
using LedgerBas::DateWords;
using LedgerBas::PeriodDates;
using LedgerBas::Periods;
using platform::RecordSetPtr;

SubSQLbas::TableModule& Module();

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

}  // namespace SQLACTBas
