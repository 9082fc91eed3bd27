#pragma once
// ledger::memos: the Memos table, the numbered memos transactions point to (InvMemo_No): type 7 plain memos, type 14
// investment-transaction memos with a tax basis, a quantity, a symbol and a date.
#include <QDate>
#include <QString>
#include <array>

#include "db/TableModule.h"
#include "ledger/LedgerValues.h"

namespace ledger::memos {

using platform::RecordSetPtr;

db::TableModule& Module();

QString MEMFieldName(int column);
QString MEMSQLKey(long entity, int year, long memoNo);

// The investment memo of IYear: join flag -1 reads the caller's joined row, any other value runs the own query.
void MEMInvTransSQLRead(long memoNo, QDate& invDate, long& memoPtr, int& memoType, QString& text, double& taxBasis,
                        QString& symbol, double& qty, const RecordSetPtr& rs = nullptr, int joinFlag = 0);
void MEMInvTransSQLReadwithYear(int year, long memoNo, QDate& invDate, long& memoPtr, int& memoType, QString& text,
                                double& taxBasis, QString& symbol, double& qty);
void MEMInvTransSQLReadwithYearJoinDIS(int year, long memoNo, QDate& invDate, long& memoPtr, int& memoType,
                                       QString& text, double& taxBasis, QString& symbol, double& qty,
                                       const RecordSetPtr& rs, int joinFlag);
// 7: the text; 14: "Tax Basis " + the basis as #,##0.00; other types "".
QString MemoDisplayText(int memoType, const QString& text, double taxBasisCents);
double MemoTaxBasisValue(const QString& displayText);
void MEMSQLRead(long memoNo, int16_t& invDate, long& memoPtr, int& memoType, QString& text, double& amount);
void MEMSQLReadwithYear(int year, long memoNo, int16_t& invDate, long& memoPtr, int& memoType, QString& text,
                        double& amount);
void MEMSQLMemoTypeInteger();
void MEMSQLAddPrimaryKey();

// Per reader: 0 MEMSQLReadwithYear, 1 MEMInvTransSQLReadwithYearJoinDIS, 2 MEMInvTransSQLReadwithYear.
extern std::array<bool, 3> MEMTypeMsgOff;

// ---- writers and maintenance (MemosWriters.cpp). Writers return true when their statements ran.
// MEMSQLWrite: type 7 keeps the amount unscaled in Qty, type 14 the amount (cents) in Tax_Basis; another type
// writes neither (a box). The insert trims the text, the update keeps it as given.
int MEMSQLExistwithYear(int year, long memoNo);
bool MEMSQLWrite(long memoNo, int16_t date, long memoPtr, int memoType, const QString& text, double amount);
bool MEMSQLWritewithYear(int year, long memoNo, int16_t date, long memoPtr, int memoType, const QString& text,
                         double amount);
bool MEMInvTransSQLWrite(long memoNo, const QDate& date, long memoPtr, int memoType, const QString& text,
                         double taxBasis, const QString& symbol, double qty);
bool MEMInvTransSQLWritewithYear(int year, long memoNo, const QDate& date, long memoPtr, int memoType,
                                 const QString& text, double taxBasis, const QString& symbol, double qty);
long MAXMEMNo(int year);
bool MEMSQLDeletewithYear(int year, long memoNo);
bool MEMSQLDeleteYear(int entity, int year);
void MEMSQLDeleteEntity(long entity, const QString& database);
void MEMSQLDropTable(const QString& database);
bool MEMSQLBackup(long entity, const QString& targetDatabase, const QString& sourceDatabase, int year, bool append);
bool MEMSQLCopyEntity(long fromEntity, long toEntity);
bool MEMSQLRestore(long newEntity, const QString& backupFile, long oldEntity);
bool MEMSQLRestoreYear(int year, long newEntity, const QString& backupFile, long oldEntity);

}  // namespace ledger::memos
