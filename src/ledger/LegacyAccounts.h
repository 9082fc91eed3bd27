#pragma once
// The account side of the legacy record layer: the per-file interface through which the report engines read the
// current account (CurrentAccountRecord of the common area: lActNo, IActMode, IYear and the period range set by the
// caller), the sign rules of credit-normal accounts, the account-index helpers and the budget reads. Every read
// forwards to the Accounts and Balances table modules; stored signs are kept until FlipCreditSigns.
#include <QDate>
#include <QString>
#include <array>
#include <cstdint>

#include "db/FileErrorBox.h"
#include "platform/RecordSet.h"

namespace ledger::legacy::accounts {

using platform::RecordSetPtr;

extern db::LegacyFileStatus Status;  // file 1

// Placeholders of the per-file interface: nothing to open, prepare or close on the SQL books.
void OpenACTFile();
void CloseACTFile();
void CloseACTFiles();
void PrepareACTRead();

// Account lActNo into CurrentAccountRecord. With flag -1 the row comes from a copy of the caller's record set at
// its current position; otherwise by key. Balances and budgets of IYear by IActMode.
void ReadCurrentAccount(const RecordSetPtr& rs = nullptr, int flag = 0);
// The same by key, also giving the account's Start_Date and Delete_Date.
void ReadCurrentAccountWithDates(QDate& startDate, QDate& deleteDate);
// The same from the caller's joined record set (accounts with their Balances rows), found by Account_No.
void ReadCurrentAccountFromRS(const RecordSetPtr& rs);
// Every period of the account in report signs: IActMode 4, periods 0..12, read, then FlipCreditSigns.
void ReadAccountAllMonths(long accountNo);
// Stored sign <-> report sign of the current account over IActFirstMth..IActLastMth (its own inverse).
void FlipCreditSigns();

int16_t ActCodeSign(long code);                   // -1 for credit-normal codes 10,000..29,999, else 1
double ActSignedValue(long code, double amount);  // the amount in report sign
void NegateCreditSeries(long code, std::array<double, 13>& series);
void NegateCreditSeries4(long code, std::array<double, 13>& a, std::array<double, 13>& b,
                         std::array<double, 13>& c, std::array<double, 13>& d);

bool ActNoOutOfRange(long accountNo);  // negative or above HighestActNo()
void ReadAccountIndex();                // lActIdx, then OpenACTFile
// Numbers below 1: their signed number text; otherwise the trimmed Account_Name.
QString GetActName(long accountNo);

// CurrentAccountRecord back: the account row (updated, or inserted when missing), then by IActMode 2..4 its
// Balances row of IYear. False when a write failed (its box was shown); the Balances row is then not written.
bool WriteCurrentAccount();
// A new account with that number and the trimmed sActName, then the whole current record. False on a failure.
bool InsertCurrentAccount(long accountNo);

}  // namespace ledger::legacy::accounts

namespace ledger::legacy {
// Position 1..count of lActNo (of accountNo) in lActIdx; 0 when absent.
void FindActIndexPos(long& position);
long ActIndexPos(long accountNo);

// The largest account number of lActIdx, starting from 1 (an empty index gives 1).
void GetHighestActNo(long& number);
long HighestActNo();
}  // namespace ledger::legacy

namespace ledger::legacy::account_index {
extern db::LegacyFileStatus Status;  // file 2
long AccountIndexCount();
void LoadAccountIndexChecked();
// "Account (n) not in index." once per run: shown unless shown is -1, which it then becomes.
void ActNotInIndexMsg(long accountNo, int16_t& shown);
}  // namespace ledger::legacy::account_index

namespace ledger::legacy::budgets {
extern db::LegacyFileStatus Status;  // file 17
// Budgets of IYear into dActBud and the payment into BudgetPayment, when the account and its Balances row exist.
void ReadBudgets();
// dActBud(1..12) negated for liability and equity codes 10,000..19,999.
void NegateLiabBudgets();
// dActBud and dActPayment to the Balances row of IYear. False when the write failed.
bool WriteBudgets();
extern double BudgetPayment;
}  // namespace ledger::legacy::budgets
