#pragma once
// chart::account_index: table AccountIdx, the display order of each entity's accounts, and its loader into lActIdx
// (element 0 = the count n, elements 1..n the account numbers). Row 0 of an entity is the header: its Account_No
// holds n. The loader follows the index loading rule of the chart-of-accounts index (reloads after 1, 2 and 3
// seconds while another program renumbers the index).
#include <QString>
#include <cstdint>
#include <vector>

#include "db/TableModule.h"

namespace chart::account_index {

using platform::RecordSetPtr;

// Set once the user declines further "out of order" warnings; stays set while the program runs.
extern bool bActIdxMessagesOff;

db::TableModule& Module();

// Column 1..3 -> name; any other shows "invalid Index n for ACTIDXFieldName$()" and gives "".
QString ACTIDXFieldName(int number);
QString ACTIDXSQLKey(int entity, int32_t indexNo);  // "Entity_No = e AND Index_No = i"

// Loads the index of the current entity into indexArray. With cloneFlag -1, rs receives a clone of the index rows
// (the caller closes it). The array is re-created (contents dropped) only when it is too small.
void LoadAccountIndex(std::vector<int32_t>& indexArray, RecordSetPtr& rs, int cloneFlag);
// lActIdx of the common area, no clone.
void LoadAccountIndex();

// The Account_No of index row i (0 when there is none); row 0 gives the count.
void ACTIDXSQLRead(int32_t indexNo, int32_t& accountNo);
int32_t ACTIDXSQLReadCount();
bool ACTIDXCountDiffers(int32_t n);
// True when the account is among elements 1..element 0 of the array.
bool IsInAccountIndex(int32_t accountNo, const std::vector<int32_t>& indexArray);
// Every stored row of the current entity's index, header included, in Index_No order (the loader's statement).
struct IndexRowValues {
    int32_t indexNo = 0;
    int32_t number = 0;  // the account; the count in the header row
};
std::vector<IndexRowValues> ACTIDXSQLRows();
void ACTIDXSQLAddPrimaryKey();

// ---- writers and maintenance (shared with the suite; AccountIndexWriters.cpp). Adding, deleting and moving an
// account renumber the index in one transaction (busy: retried after 1, 2, 3 seconds, then asked), so the accounts
// stay numbered 1..n under a header holding n. True when the change was committed (or the statements ran).

bool ACTIDXSQLAddAccount(int32_t position, int32_t accountNo);
bool ACTIDXSQLDeleteAccount(int32_t accountNo);
bool ACTIDXSQLMoveAccount(int32_t oldPosition, int32_t newPosition, int32_t accountNo, int shift);
bool ACTIDXSQLAddInTrans(int32_t position, int32_t accountNo, int shift);
bool ACTIDXSQLDeleteInTrans(int32_t accountNo, int shift);
// Moves the account from oldPosition to newPosition; the rows between move by one towards the gap it leaves.
bool ACTIDXSQLMoveInTrans(int32_t newPosition, int32_t accountNo, int32_t oldPosition, int shift);
// The position of the account (its row with Index_No > 0), 0 when absent.
int32_t ACTIDXSQLFindAccount(int32_t accountNo);
bool ACTIDXSQLExist(int32_t indexNo);
bool ACTIDXSQLWrite(int32_t indexNo, int32_t accountNo);
bool ACTIDXSQLInsert(int32_t indexNo, int32_t accountNo);
bool ACTIDXSQLUpdate(int32_t indexNo, int32_t accountNo);
// Rewrites the positions 0..A(0) that differ from the stored index, all or nothing.
bool ACTIDXSQLWriteAll(const std::vector<int32_t>& indexArray);
// Header count + shift (+1 or -1; any other shows "Invalid IUporDown" and writes nothing).
bool ACTIDXSQLUpdateNoinActIdx(int shift);
// Index_No + shift over the positions between from and to (either order).
void ACTIDXSQLUpdateRange(int32_t from, int32_t to, int shift, long& errorNumber);
bool ACTIDXSQLDelete(int32_t indexNo);
bool ACTIDXSQLDeleteAccountEntry(int32_t accountNo);
void ACTIDXSQLDeleteEntity(int entity, const QString& database);
void ACTIDXSQLDropTable(const QString& database);
void ACTIDXSQLBackup(int entity, const QString& targetDatabase, const QString& sourceDatabase, bool append);
void ACTIDXSQLCopyEntity(int fromEntity, int toEntity);
bool ACTIDXSQLRestore(int toEntity, const QString& backupFile, int fromEntity);

}  // namespace chart::account_index
