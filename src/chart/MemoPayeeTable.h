#pragma once
// chart::memo_payees (reading side): table MemoPayees, the one-off payees of transactions, numbered per entity and
// year. A transaction's Pay_No -n names memo payee n of the transaction's year.
#include <QString>
#include <cstdint>

#include "db/TableModule.h"

namespace chart::memo_payees {

using platform::RecordSetPtr;

db::TableModule& Module();

// Column 1..4 -> name; any other shows "invalid Index n for MemoPayeeFieldName$()" and gives "".
QString MemoPayeeFieldName(int number);

// The name of memo payee abs(payNo) of the year; "Memo Payee" when it has none. Callers pass the transaction's
// negative Pay_No unchanged. With positionFlag -1 the name comes from the current row of rs (a joined record set
// that carries Memo_Pay_Name) and no statement runs.
QString MemoPayeeName(int32_t payNo, int year, const RecordSetPtr& rs = nullptr, int positionFlag = 0);
void MemoPayeeSQLRead(int32_t memoPayNo, int year, QString& name, const RecordSetPtr& rs = nullptr,
                      int positionFlag = 0);
void MemoPayeeSQLAddPrimaryKey();

// ---- writers and maintenance (PayeeWriters.cpp). True when the statements ran.
bool MemoPayeeSQLWrite(int32_t memoPayNo, const QString& name, int year);
bool MemoPayeeSQLExist(int32_t memoPayNo, int year);
bool MemoPayeeSQLInsert(int32_t memoPayNo, const QString& name, int year);
bool MemoPayeeSQLUpdate(int32_t memoPayNo, const QString& name, int year);
bool MemoPayeeSQLDelete(int32_t memoPayNo, int year);
bool MemoPayeeSQLDeleteEntityYear(int entity, int year);
int32_t MAXMemoPayeeNo(int year);
int32_t NextMemoPayeeNo(int year);
// The memo payees of the year into the caller's record set, ordered by the column of that number when above 0.
void MemoPayeeSQLRangeExist(int sortColumn, int year, RecordSetPtr& rs, bool& found);
void MemoPayeeSQLReadNext(RecordSetPtr& rs, int32_t& memoPayNo, QString& name, bool& found);
void MemoPayeeSQLCloseRS(RecordSetPtr& rs);
void MemoPayeeSQLDeleteEntity(int entity, const QString& database);
void MemoPayeeSQLDropTable(const QString& database);
void MemoPayeeSQLBackup(int entity, int year, const QString& targetDatabase, const QString& sourceDatabase,
                        bool append);
void MemoPayeeSQLCopy(int fromEntity, int toEntity);
bool MemoPayeeSQLRestore(int toEntity, const QString& backupFile, int fromEntity);
void MemoPayeeSQLRestoreYear(int toEntity, const QString& backupFile, int fromEntity, int year);

}  // namespace chart::memo_payees
