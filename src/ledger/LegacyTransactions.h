#pragma once
// The transaction side of the legacy record layer: transactions (CurrentTransactionRecord of the common area),
// their distribution lines and memos, read for IYear through the Transactions, Distributions and Memos table
// modules. The open and close routines of the per-file interface remain and do nothing on the SQL books.
#include <QString>
#include <cstdint>

#include "db/FileErrorBox.h"
#include "ledger/TransactionsTable.h"
#include "platform/RecordSet.h"

namespace ledger::legacy::transactions {

using platform::RecordSetPtr;

extern db::LegacyFileStatus Status;  // file 5
// CurrentTransactionRecord: the module's current transaction; the caller sets transNo before a read.
extern ledger::transactions::TransactionFields CurrentTransactionRecord;

void OpenTRNFile();
void CloseTRNFile();
void OpenTransactions();
void CloseTransactions();

// Transaction transNo of IYear (flag -1: from a copy of the caller's record set at its current row).
void ReadTransaction(long transNo, ledger::transactions::TransactionFields& out, const RecordSetPtr& rs = nullptr, int flag = 0);
// CurrentTransactionRecord by its transaction number.
void ReadCurrentTransaction();
// Transaction transNo of IYear back (updated, or inserted when missing). False when the write failed (its box
// was shown).
bool WriteTransaction(long transNo, const ledger::transactions::TransactionFields& fields);
// CurrentTransactionRecord back by its transaction number.
bool WriteCurrentTransaction();

// 0-based position of the letter in "XVC*O*T*R*E*P*F*"; any other letter becomes "C" and gives 2.
int TransStatusIndex(QString& letter);
// The same on the status letter of CurrentTransactionRecord.
int CurrentStatusIndex();
// The number right-aligned in 9 characters.
QString TransNoText(long transNo);

}  // namespace ledger::legacy::transactions

namespace ledger::legacy::distributions {

using platform::RecordSetPtr;

extern db::LegacyFileStatus Status;  // file 6

void OpenDISFile();
void CloseDISFile();
void OpenDistributions();
void CloseDistributions();

// Line lineNo of transaction transNo of IYear; a missing line reads zeros (with the table module's warning).
void ReadDisLine(long notUsed, long& account, QString& memo, double& amount, long& disPtr, long transNo, int lineNo);
void ReadDisLineFromJoinRS(const RecordSetPtr& rs, long notUsed, long& account, QString& memo, double& amount,
                           long& disPtr, long transNo, int lineNo, int alias);
void ReadDisMemo(long notUsed, QString& memo, long& disPtr, long transNo, int lineNo);
void ReadDisMemoFromJoinRS(const RecordSetPtr& rs, long notUsed, QString& memo, long& disPtr, long transNo,
                           int lineNo, int alias);
// Line lineNo of transaction transNo of IYear back. False when the write failed or the line was refused.
bool WriteDisLine(long disNo, long account, const QString& memo, double amount, long disPtr, long transNo,
                  int lineNo);
// A memo line of IYear (account 0, amount 0).
bool WriteDisMemo(long notUsed, const QString& memo, long disPtr, long transNo, int lineNo);

}  // namespace ledger::legacy::distributions

namespace ledger::legacy::memos {

extern db::LegacyFileStatus Status;  // file 8

void OpenMEMFile();
void OpenMemos();
void CloseMemos();
void ReadMemoRecord();
void WriteMemoRecord();
// Memo memoNo of IYear.
void ReadMemo(long memoNo, int16_t& invDate, long& memoPtr, int& memoType, QString& text, double& amount);
// The text without a final " QTY" (in any case).
QString StripQtySuffix(const QString& text);
// Memo memoNo of IYear back. False when the write failed.
bool WriteMemo(long memoNo, int16_t invDate, long memoPtr, int memoType, const QString& text, double amount);

}  // namespace ledger::legacy::memos
