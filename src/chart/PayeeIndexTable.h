#pragma once
// chart::payee_index (reading side): table PayeeIdx, the display order of each entity's payees, its loader into lPayIdx
// (element 0 = the count n, elements 1..n the payee numbers), and the entity's transactions of a period grouped by
// payee in that order. The loader follows the index loading rule of the chart-of-accounts index.
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

#include "db/TableModule.h"

namespace chart::payee_index {

using platform::RecordSetPtr;

// Set once the user declines further "out of order" warnings; stays set while the program runs.
extern bool bPayIdxMessagesOff;

db::TableModule& Module();

// Column 1..3 -> name; any other shows "invalid Index n for PAYIDXFieldName$()" and gives "".
QString PAYIDXFieldName(int number);

// Loads the payee index of the current entity; the array is re-created (contents dropped) only when too small.
void LoadPayeeIndex(std::vector<int32_t>& indexArray);
void LoadPayeeIndex();  // lPayIdx of the common area

// The Pay_No of index row i (0 when there is none); row 0 gives the count.
void PAYIDXSQLRead(int32_t indexNo, int32_t& payNo);
int32_t PAYIDXSQLReadCount();
// Every stored row of the current entity's index, header included, in Index_No order: (Index_No, Pay_No).
std::vector<std::pair<int32_t, int32_t>> PAYIDXSQLRows();

// One row per distribution line of each transaction of the year and months firstMonth..lastMonth, grouped by payee
// in index order (then month, transaction number, line number), into the caller's record set. A payee without
// transactions gives one row with empty transaction, memo and line columns; memo payees do not appear. Columns:
// Entity_No, Pay_No, Pay_Name, Pay_For, PayeePayor, How_Often, How_OftenNo, Due_Date, Set_No, MD, Trans_No, Dis_No,
// Yr, Journal_No, Trans_Date, Check_No, Mth, Status, InvMemo_No, Amount, Account_No, Memo_No, D_Account_No,
// D_Memos, D_Amount, Dis_Ptr, Line_No, Memos_Memos, Memo_Type, Inv_Date, Tax_Basis, Qty, Symbol, Memo_Ptr.
void OpenPayeeTransactions(RecordSetPtr& rs, int year, int firstMonth, int lastMonth);
QString PayeeTransactionsSql(int entity, int year, int firstMonth, int lastMonth);

void PAYIDXSQLAddPrimaryKey();

// ---- writers and maintenance (shared with the suite's payee editors; PayeeIndexWriters.cpp). Adding, deleting and
// moving a payee renumber the index in one transaction (busy: retried after 1, 2, 3 seconds, then asked).

bool PAYIDXSQLWrite(int32_t indexNo, int32_t payNo);
bool PAYIDXSQLExist(int32_t indexNo);
bool PAYIDXSQLUpdate(int32_t indexNo, int32_t payNo);
bool PAYIDXSQLInsert(int32_t indexNo, int32_t payNo);
bool PAYIDXSQLDelete(int32_t indexNo);
// The position of the payee (its row with Index_No > 0), 0 when it is not in the index.
int32_t PAYIDXSQLFindPayee(int32_t payNo);
bool PayeeInIndex(int32_t payNo, const std::vector<int32_t>& indexArray);
bool PAYIDXSQLUpdateNoinPAYIdx(int upOrDown);
bool PAYIDXSQLUpdateRange(int32_t boundA, int32_t boundB, int upOrDown);
// Rewrites the stored index from the array (element 0 = count), all or nothing.
bool PAYIDXRecount(const std::vector<int32_t>& indexArray);
bool PAYIDXAddPayee(int32_t position, int32_t payNo);
bool PAYIDXDeletePayee(int32_t payNo);
// result: 0 moved, -1 the payee was no longer at currentPosition (nothing changed) or the move did not happen.
void PAYIDXMovePayee(int32_t currentPosition, int32_t newPosition, int32_t payNo, int& result);
bool PAYIDXSQLAddRecord(int32_t position, int32_t payNo, int step);
bool PAYIDXSQLDeleteRecord(int32_t payNo, int step);
void PAYIDXSQLMoveRecord(int32_t newPosition, int32_t payNo, int32_t currentPosition, int& result);

void PAYIDXSQLDeleteEntity(int entity, const QString& database);
void PAYIDXSQLDropTable(const QString& database);
void PAYIDXSQLBackup(int entity, const QString& targetDatabase, const QString& sourceDatabase, bool append);
void PAYIDXSQLCopy(int fromEntity, int toEntity);
bool PAYIDXSQLRestore(int toEntity, const QString& backupFile, int fromEntity);

}  // namespace chart::payee_index
