#pragma once
// SQLActIdxBas: table AccountIdx, the display order of each entity's accounts, and its loader into lActIdx
// (element 0 = the count n, elements 1..n the account numbers). Row 0 of an entity is the header: its Account_No
// holds n. The loader follows the index loading rule of the chart-of-accounts index (reloads after 1, 2 and 3
// seconds while another program renumbers the index).
#include <QString>
#include <cstdint>
#include <vector>

#include "db/TableModule.h"

namespace SQLActIdxBas {

using platform::RecordSetPtr;

// Set once the user declines further "out of order" warnings; stays set while the program runs.
extern bool bActIdxMessagesOff;

SubSQLbas::TableModule& Module();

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
void ACTIDXSQLAddPrimaryKey();

}  // namespace SQLActIdxBas
