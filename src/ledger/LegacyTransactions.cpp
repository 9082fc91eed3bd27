#include "ledger/LegacyTransactions.h"

#include "app/CommonArea.h"
#include "ledger/DistributionsTable.h"
#include "ledger/LegacyFileStatus.h"
#include "ledger/MemosTable.h"
#include "platform/ErrorBox.h"

namespace SubTRNFile {
namespace {
const QString kStatusLetters = QStringLiteral("XVC*O*T*R*E*P*F*");
}

Sub50130Bas::LegacyFileStatus Status;
SQLTrnBas::TransactionFields CurrentTransactionRecord;

void OpenTRNFile() {}
void CloseTRNFile() {}
void OpenTransactions() {
    LegacyFileBas::RunFileOperation(Status, 5, LegacyFileBas::kOpen, OpenTRNFile);
}
void CloseTransactions() {
    LegacyFileBas::RunFileOperation(Status, 5, LegacyFileBas::kClose, CloseTRNFile);
}

void ReadTransaction(long transNo, SQLTrnBas::TransactionFields& out, const RecordSetPtr& rs, int flag) {
    LegacyFileBas::RunFileOperation(Status, 5, LegacyFileBas::kRead,
                                    [&] { SQLTrnBas::TRNSQLRead(transNo, out, rs, flag); }, OpenTransactions);
}

void ReadCurrentTransaction() {
    SQLTrnBas::TransactionFields& t = CurrentTransactionRecord;
    ReadTransaction(t.transNo, t);
}

bool WriteTransaction(long transNo, const SQLTrnBas::TransactionFields& fields) {
    bool written = false;
    LegacyFileBas::RunFileOperation(Status, 5, LegacyFileBas::kWrite,
                                    [&] { written = SQLTrnBas::TRNSQLWrite(transNo, fields); }, OpenTransactions);
    return written;
}

bool WriteCurrentTransaction() {
    return WriteTransaction(CurrentTransactionRecord.transNo, CurrentTransactionRecord);
}

int TransStatusIndex(QString& letter) {
    const int position = letter.size() == 1 ? static_cast<int>(kStatusLetters.indexOf(letter)) : -1;
    if (position >= 0) return position;
    letter = QStringLiteral("C");
    return 2;
}

int CurrentStatusIndex() { return TransStatusIndex(CurrentTransactionRecord.statusLetter); }

QString TransNoText(long transNo) { return platform::SignedNumberText(transNo).rightJustified(9).right(9); }

}  // namespace SubTRNFile

namespace SubDisFile {

Sub50130Bas::LegacyFileStatus Status;

void OpenDISFile() {}
void CloseDISFile() {}
void OpenDistributions() {
    LegacyFileBas::RunFileOperation(Status, 6, LegacyFileBas::kOpen, OpenDISFile);
}
void CloseDistributions() {
    LegacyFileBas::RunFileOperation(Status, 6, LegacyFileBas::kClose, CloseDISFile);
}

void ReadDisLine(long notUsed, long& account, QString& memo, double& amount, long& disPtr, long transNo, int lineNo) {
    LegacyFileBas::RunFileOperation(
        Status, 6, LegacyFileBas::kRead,
        [&] { SQLDisBas::DISSQLReadCurrentYear(-notUsed, account, memo, amount, disPtr, transNo, lineNo); },
        OpenDISFile);
}

void ReadDisLineFromJoinRS(const RecordSetPtr& rs, long notUsed, long& account, QString& memo, double& amount,
                           long& disPtr, long transNo, int lineNo, int alias) {
    LegacyFileBas::RunFileOperation(Status, 6, LegacyFileBas::kRead, [&] {
        SQLDisBas::DISSQLReadFromJoinRS(rs, -notUsed, account, memo, amount, disPtr, transNo, lineNo, alias);
    });
}

void ReadDisMemo(long notUsed, QString& memo, long& disPtr, long transNo, int lineNo) {
    long account = 0;
    double amount = 0;
    SQLDisBas::DISSQLRead(GLOBAL.IYear, -notUsed, account, memo, amount, disPtr, transNo, lineNo);
}

void ReadDisMemoFromJoinRS(const RecordSetPtr& rs, long notUsed, QString& memo, long& disPtr, long transNo, int lineNo,
                           int alias) {
    long account = 0;
    double amount = 0;
    SQLDisBas::DISSQLReadFromJoinRS(rs, -notUsed, account, memo, amount, disPtr, transNo, lineNo, alias);
}

bool WriteDisLine(long disNo, long account, const QString& memo, double amount, long disPtr, long transNo,
                  int lineNo) {
    bool written = false;
    LegacyFileBas::RunFileOperation(Status, 6, LegacyFileBas::kWrite, [&] {
        written = SQLDisBas::DISSQLWrite(disNo, account, memo, amount, disPtr, transNo, lineNo);
    });
    return written;
}

bool WriteDisMemo(long notUsed, const QString& memo, long disPtr, long transNo, int lineNo) {
    return SQLDisBas::DISSQLWritewithYear(GLOBAL.IYear, -notUsed, 0, memo, 0, disPtr, transNo, lineNo);
}

}  // namespace SubDisFile

namespace SubMEMFile {

Sub50130Bas::LegacyFileStatus Status;

void OpenMEMFile() {}
void OpenMemos() {
    LegacyFileBas::RunFileOperation(Status, 8, LegacyFileBas::kOpen, OpenMEMFile);
}
void CloseMemos() {
    LegacyFileBas::RunFileOperation(Status, 8, LegacyFileBas::kClose, [] {});
}
void ReadMemoRecord() {
    LegacyFileBas::RunFileOperation(Status, 8, LegacyFileBas::kRead, [] {}, OpenMemos);
}

void ReadMemo(long memoNo, int16_t& invDate, long& memoPtr, int& memoType, QString& text, double& amount) {
    SQLMEMBas::MEMSQLRead(memoNo, invDate, memoPtr, memoType, text, amount);
}

bool WriteMemo(long memoNo, int16_t invDate, long memoPtr, int memoType, const QString& text, double amount) {
    bool written = false;
    LegacyFileBas::RunFileOperation(Status, 8, LegacyFileBas::kWrite, [&] {
        written = SQLMEMBas::MEMSQLWrite(memoNo, invDate, memoPtr, memoType, text, amount);
    });
    return written;
}

QString StripQtySuffix(const QString& text) {
    if (text.right(4).toUpper() == QStringLiteral(" QTY")) return text.left(text.size() - 4);
    return text;
}

}  // namespace SubMEMFile
