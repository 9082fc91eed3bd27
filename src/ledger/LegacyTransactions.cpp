/*
 * Passes transactions, distribution lines and memos between callers and their table modules, and
 * turns status letters and transaction numbers into the forms callers use. Each of the three
 * namespaces has its own Status, which RunFileOperation fills before it runs the table call. Some
 * memo routines call the table module directly and leave Status untouched. The current-transaction
 * routines share CurrentTransactionRecord, whose transNo selects the row to read or write.
 */
#include "ledger/LegacyTransactions.h"

#include "app/CommonArea.h"
#include "ledger/DistributionsTable.h"
#include "ledger/LegacyFileStatus.h"
#include "ledger/MemosTable.h"
#include "platform/ErrorBox.h"

namespace ledger::legacy::transactions {
namespace {
// The index in this string is the result of TransStatusIndex, so the order and the filler
// asterisks must stay: C is at 2, O at 4 and F at 14. An asterisk passed as the letter matches too
// and gives 3.
const QString kStatusLetters = QStringLiteral("XVC*O*T*R*E*P*F*");
}

db::LegacyFileStatus Status;
ledger::transactions::TransactionFields CurrentTransactionRecord;

void OpenTRNFile() {}
void CloseTRNFile() {}
void OpenTransactions() {
    // The body is empty of work, so the call only records file 5 and the open operation in Status.
    // It also serves as the reopen routine of the reads and writes below.
    ledger::legacy::RunFileOperation(Status, 5, ledger::legacy::kOpen, OpenTRNFile);
}
void CloseTransactions() {
    ledger::legacy::RunFileOperation(Status, 5, ledger::legacy::kClose, CloseTRNFile);
}

void ReadTransaction(long transNo, ledger::transactions::TransactionFields& out, const RecordSetPtr& rs, int flag) {
    ledger::legacy::RunFileOperation(Status, 5, ledger::legacy::kRead,
                                    [&] { ledger::transactions::TRNSQLRead(transNo, out, rs, flag); }, OpenTransactions);
}

void ReadCurrentTransaction() {
    ledger::transactions::TransactionFields& t = CurrentTransactionRecord;
    // transNo is passed by value, so the number stays fixed for a repeated read even though the
    // record holding it is the one being filled.
    ReadTransaction(t.transNo, t);
}

bool WriteTransaction(long transNo, const ledger::transactions::TransactionFields& fields) {
    bool written = false;
    ledger::legacy::RunFileOperation(Status, 5, ledger::legacy::kWrite,
                                    [&] { written = ledger::transactions::TRNSQLWrite(transNo, fields); }, OpenTransactions);
    return written;
}

bool WriteCurrentTransaction() {
    return WriteTransaction(CurrentTransactionRecord.transNo, CurrentTransactionRecord);
}

int TransStatusIndex(QString& letter) {
    // The length test is needed because indexOf finds an empty text at 0 and a longer piece such
    // as "VC" at 1. The search is case-sensitive, so "x" is not found and falls back to "C".
    const int position = letter.size() == 1 ? static_cast<int>(kStatusLetters.indexOf(letter)) : -1;
    if (position >= 0) return position;
    letter = QStringLiteral("C");
    return 2;
}

// Passes the record's own letter by reference, so an unknown letter is replaced by "C" in
// CurrentTransactionRecord as well.
int CurrentStatusIndex() { return TransStatusIndex(CurrentTransactionRecord.statusLetter); }

// Shorter texts are padded on the left, while right(9) cuts longer ones: a text of ten characters
// loses its first, keeping the column width fixed.
QString TransNoText(long transNo) { return platform::SignedNumberText(transNo).rightJustified(9).right(9); }

}  // namespace ledger::legacy::transactions

namespace ledger::legacy::distributions {

db::LegacyFileStatus Status;

void OpenDISFile() {}
void CloseDISFile() {}
void OpenDistributions() {
    ledger::legacy::RunFileOperation(Status, 6, ledger::legacy::kOpen, OpenDISFile);
}
void CloseDistributions() {
    ledger::legacy::RunFileOperation(Status, 6, ledger::legacy::kClose, CloseDISFile);
}

// notUsed reaches the table module with its sign reversed. The reopen is OpenDISFile itself, not
// OpenDistributions, so Status still shows the read during the second attempt.
void ReadDisLine(long notUsed, long& account, QString& memo, double& amount, long& disPtr, long transNo, int lineNo) {
    ledger::legacy::RunFileOperation(
        Status, 6, ledger::legacy::kRead,
        [&] { ledger::distributions::DISSQLReadCurrentYear(-notUsed, account, memo, amount, disPtr, transNo, lineNo); },
        OpenDISFile);
}

// Reads from the caller's joined record set and gives no reopen, so error 52 goes to the box at
// once.
void ReadDisLineFromJoinRS(const RecordSetPtr& rs, long notUsed, long& account, QString& memo, double& amount,
                           long& disPtr, long transNo, int lineNo, int alias) {
    ledger::legacy::RunFileOperation(Status, 6, ledger::legacy::kRead, [&] {
        ledger::distributions::DISSQLReadFromJoinRS(rs, -notUsed, account, memo, amount, disPtr, transNo, lineNo, alias);
    });
}

// account and amount only satisfy the table call and are dropped. Running outside
// RunFileOperation, the read lets an exception go to the caller and does not touch Status.
void ReadDisMemo(long notUsed, QString& memo, long& disPtr, long transNo, int lineNo) {
    long account = 0;
    double amount = 0;
    ledger::distributions::DISSQLRead(GLOBAL.IYear, -notUsed, account, memo, amount, disPtr, transNo, lineNo);
}

void ReadDisMemoFromJoinRS(const RecordSetPtr& rs, long notUsed, QString& memo, long& disPtr, long transNo, int lineNo,
                           int alias) {
    long account = 0;
    double amount = 0;
    ledger::distributions::DISSQLReadFromJoinRS(rs, -notUsed, account, memo, amount, disPtr, transNo, lineNo, alias);
}

// disNo is passed on unchanged, unlike the number in the reads and in WriteDisMemo, which is
// negated.
bool WriteDisLine(long disNo, long account, const QString& memo, double amount, long disPtr, long transNo,
                  int lineNo) {
    bool written = false;
    ledger::legacy::RunFileOperation(Status, 6, ledger::legacy::kWrite, [&] {
        written = ledger::distributions::DISSQLWrite(disNo, account, memo, amount, disPtr, transNo, lineNo);
    });
    return written;
}

bool WriteDisMemo(long notUsed, const QString& memo, long disPtr, long transNo, int lineNo) {
    return ledger::distributions::DISSQLWritewithYear(GLOBAL.IYear, -notUsed, 0, memo, 0, disPtr, transNo, lineNo);
}

}  // namespace ledger::legacy::distributions

namespace ledger::legacy::memos {

db::LegacyFileStatus Status;

void OpenMEMFile() {}
void OpenMemos() {
    ledger::legacy::RunFileOperation(Status, 8, ledger::legacy::kOpen, OpenMEMFile);
}
void CloseMemos() {
    ledger::legacy::RunFileOperation(Status, 8, ledger::legacy::kClose, [] {});
}
// With an empty body nothing is read; the call only sets Status to file 8 and the read operation.
void ReadMemoRecord() {
    ledger::legacy::RunFileOperation(Status, 8, ledger::legacy::kRead, [] {}, OpenMemos);
}
void WriteMemoRecord() {
    ledger::legacy::RunFileOperation(Status, 8, ledger::legacy::kWrite, [] {}, OpenMemos);
}

// MEMSQLRead handles failures step by step itself, so no wrapper is used. After a failed query it
// skips the field reads, and the outputs keep what the caller put in them.
void ReadMemo(long memoNo, int16_t& invDate, long& memoPtr, int& memoType, QString& text, double& amount) {
    ledger::memos::MEMSQLRead(memoNo, invDate, memoPtr, memoType, text, amount);
}

bool WriteMemo(long memoNo, int16_t invDate, long memoPtr, int memoType, const QString& text, double amount) {
    bool written = false;
    ledger::legacy::RunFileOperation(Status, 8, ledger::legacy::kWrite, [&] {
        written = ledger::memos::MEMSQLWrite(memoNo, invDate, memoPtr, memoType, text, amount);
    });
    return written;
}

// The space is part of the suffix: "Widgets qty" becomes "Widgets", but "5QTY" stays whole. One
// suffix is removed per call, so "A QTY QTY" becomes "A QTY".
QString StripQtySuffix(const QString& text) {
    if (text.right(4).toUpper() == QStringLiteral(" QTY")) return text.left(text.size() - 4);
    return text;
}

}  // namespace ledger::legacy::memos
