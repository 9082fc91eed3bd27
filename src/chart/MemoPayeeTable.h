#pragma once
// SQLMemoPayeeBas (reading side): table MemoPayees, the one-off payees of transactions, numbered per entity and
// year. A transaction's Pay_No -n names memo payee n of the transaction's year.
#include <QString>
#include <cstdint>

#include "db/TableModule.h"

namespace SQLMemoPayeeBas {

using platform::RecordSetPtr;

SubSQLbas::TableModule& Module();

// Column 1..4 -> name; any other shows "invalid Index n for MemoPayeeFieldName$()" and gives "".
QString MemoPayeeFieldName(int number);

// The name of memo payee abs(payNo) of the year; "Memo Payee" when it has none. Callers pass the transaction's
// negative Pay_No unchanged. With positionFlag -1 the name comes from the current row of rs (a joined record set
// that carries Memo_Pay_Name) and no statement runs.
QString MemoPayeeName(int32_t payNo, int year, const RecordSetPtr& rs = nullptr, int positionFlag = 0);
void MemoPayeeSQLRead(int32_t memoPayNo, int year, QString& name, const RecordSetPtr& rs = nullptr,
                      int positionFlag = 0);
void MemoPayeeSQLAddPrimaryKey();

}  // namespace SQLMemoPayeeBas
