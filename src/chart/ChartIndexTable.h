#pragma once
// chart::chart_index: table COAIdx, the chart of accounts of each entity in report order (classes, groups, categories
// and accounts), and its loader into the ChartIndex arrays of the common area. Row 0 of an entity is the header:
// its Account_Code holds the number of entries n, which are numbered 1..n without gaps.
//
// The index loading rule (shared with the account and payee indexes): while another program of the suite renumbers
// an index, a load can meet a row out of place. The loader then reads the whole index again after 1, 2 and 3
// seconds; from the fourth pass on every misplaced row is reported (until the user declines) and kept as found.
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "db/TableModule.h"

namespace chart::chart_index {

// Balances by period (0..13) and index position (0..n), in cents: balances[m][i].
using COABalances = std::array<std::vector<double>, 14>;

// The declined "out of order" messages: element 0 LoadCOAIndex, element 1 LoadCOAIndexWithBalances. Once set they
// stay set while the program runs.
extern std::array<bool, 2> COAIdxMsgOff;

db::TableModule& Module();

// Column 1..7 -> name; any other shows "Invalid Index n for GRPIDXFieldName$()" and gives "".
QString GRPIDXFieldName(int number);
// "Entity_No = e AND Index_No = i"
QString GRPIDXSQLKey(int entity, int32_t indexNo);

// Fills the five arrays with the index of the current entity (IEntityNo). The arrays only grow.
void LoadCOAIndex(std::vector<int32_t>& lCOAIdxCode, std::vector<int16_t>& ICOAIdxPass, std::vector<int32_t>& lCOAIdxRec,
                  std::vector<int16_t>& ICOAIdxTax, std::vector<int16_t>& ICOAIdxType);
// The same, with the balances of months firstMonth..lastMonth (1..12) of the year for every entry, from one joined
// statement.
void LoadCOAIndexWithBalances(int year, int firstMonth, int lastMonth, std::vector<int32_t>& lCOAIdxCode,
                              std::vector<int16_t>& ICOAIdxPass, std::vector<int32_t>& lCOAIdxRec,
                              std::vector<int16_t>& ICOAIdxTax, std::vector<int16_t>& ICOAIdxType,
                              COABalances& balances);
// The ChartIndex arrays of the common area.
void LoadCOAIndex();

// Every stored row of the current entity's index, header included, in Index_No order (the loader's statement), each
// column as a whole number (the narrow ones are not narrowed here).
struct COAIdxRow {
    int32_t indexNo = 0;
    int32_t code = 0;  // Account_Code; the count in the header row
    int32_t type = 0;
    int32_t tax = 0;
    int32_t pass = 0;
    int32_t groupNo = 0;
};
std::vector<COAIdxRow> GRPIDXSQLRows();

void ReadCOAIndexEntry(int32_t indexNo, int32_t& code, int16_t& groupType, int16_t& taxCode, int16_t& section,
                       int32_t& groupNo);
int32_t COAIdxEntryCount();
bool COAIdxCountDiffers(int32_t n);
bool GRPIDXSQLExist(int32_t indexNo);
long GRPIDXSQLNumberRecords(int entity);
void GRPIDXSQLReadActTax(int32_t accountNo, int16_t& taxCode);
void GRPIDXSQLAddPrimaryKey();

// ---- writers and maintenance (shared with the suite's chart editors; ChartIndexWriters.cpp)
// The entry of an account is its row with Group_No = the account number and Group_Type >= 4. Adding, deleting and
// moving an entry renumber the index in one transaction (busy: retried after 1, 2, 3 seconds, then asked), so the
// entries stay numbered 1..n under a header holding n. True when the change was committed.

bool GRPIDXSQLAddAccount(int32_t position, int32_t code, int16_t groupType, int16_t taxCode, int16_t section,
                         int32_t accountNo);
bool GRPIDXSQLDeleteAccount(int32_t accountNo);
void GRPIDXSQLMoveAccount(int32_t oldPosition, int32_t newPosition, int32_t code, int16_t groupType, int16_t taxCode,
                          int16_t section, int32_t accountNo, bool& done);
bool GRPIDXSQLAddInTrans(int32_t position, int32_t code, int16_t groupType, int16_t taxCode, int16_t section,
                         int32_t accountNo, int delta);
bool GRPIDXSQLDeleteInTrans(int32_t accountNo, int delta);
void GRPIDXSQLMoveInTrans(int32_t oldPosition, int32_t newPosition, int32_t code, int16_t groupType, int16_t taxCode,
                          int16_t section, int32_t accountNo, bool& done);
// The Index_No of the account's entry, 0 when it has none.
int32_t GRPIDXSQLFindAccount(int32_t accountNo);
// Removes the account's entry and closes the gap (inside the caller's transaction when there is one).
bool GRPIDXSQLDeleteAccountNoTrans(int32_t accountNo);
// Index_No + 1 (up) or - 1 of every entry from the position on; errorNumber is the executor's.
void GRPIDXSQLShiftFrom(int32_t position, bool up, long& errorNumber);
// Header count + 1 or - 1; any other value shows "Invalid IUporDown" and writes nothing.
bool GRPIDXSQLUpdateNoinGRPIDX(int upOrDown);

bool GRPIDXSQLWrite(int32_t position, int32_t code, int16_t groupType, int16_t taxCode, int16_t section,
                    int32_t groupNo);
bool GRPIDXSQLInsert(int32_t position, int32_t code, int16_t groupType, int16_t taxCode, int16_t section,
                     int32_t groupNo);
bool GRPIDXSQLUpdate(int32_t position, int32_t code, int16_t groupType, int16_t taxCode, int16_t section,
                     int32_t groupNo);
// Writes every position 0..n (n = element 0 of the code array) whose values differ from the stored index, all or
// nothing.
bool GRPIDXSQLWriteAll(const std::vector<int32_t>& lCOAIdxCode, const std::vector<int16_t>& ICOAIdxPass,
                       const std::vector<int32_t>& lCOAIdxRec, const std::vector<int16_t>& ICOAIdxTax,
                       const std::vector<int16_t>& ICOAIdxType);
bool GRPIDXSQLUpdateSection(int32_t position, int16_t section);
bool GRPIDXSQLUpdateTaxCode(int32_t position, int16_t taxCode);
bool GRPIDXSQLUpdateRangeSection(int16_t section, int32_t firstPosition, int32_t lastPosition);
bool GRPIDXSQLUpdateRangeTaxCode(int16_t taxCode, int32_t firstPosition, int32_t lastPosition);
bool GRPIDXSQLDelete(int32_t position);
bool GRPIDXSQLDeleteAccountEntry(int32_t accountNo);
void GRPIDXSQLDeleteEntity(int entity, const QString& database);
void GRPIDXSQLDropTable(const QString& database);
void GRPIDXSQLBackup(int entity, const QString& targetDatabase, const QString& sourceDatabase, bool append);
void GRPIDXSQLCopyEntity(int fromEntity, int toEntity);
bool GRPIDXSQLRestore(int toEntity, const QString& backupFile, int fromEntity);

}  // namespace chart::chart_index
