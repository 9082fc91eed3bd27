#pragma once
// SQLMEMBas: the Memos table, the numbered memos transactions point to (InvMemo_No): type 7 plain memos, type 14
// investment-transaction memos with a tax basis, a quantity, a symbol and a date.
#include <QDate>
#include <QString>
#include <array>

#include "db/TableModule.h"
#include "ledger/LedgerValues.h"

namespace SQLMEMBas {

using platform::RecordSetPtr;

SubSQLbas::TableModule& Module();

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

}  // namespace SQLMEMBas
