#pragma once
// The chart-of-accounts side of the legacy record layer: the heading (group) records of the current entity through
// a cache filled once per entity, and the searches of the chart index (the ChartIndex arrays of the common area or
// the caller's arrays, element 0 of the codes = the count).
#include <QString>
#include <cstdint>
#include <vector>

#include "db/FileErrorBox.h"
#include "ledger/AccountSlots.h"

namespace ledger::legacy::groups {

extern db::LegacyFileStatus Status;  // file 9

// The cache, one slot a group number from 1 (however large the numbers: a far number takes one slot, not a table
// up to it); CachedEntity 0 = not loaded. It is not reloaded when COA changes under the same entity.
struct GroupCache {
    long CachedEntity = 0;
    long highest = 0;     // the highest group number loaded
    AccountSlots slots;   // slot by group number
    std::vector<int32_t> code;
    std::vector<QString> name;  // right-trimmed
    std::vector<int16_t> groupType;
    std::vector<int16_t> formatType;
    std::vector<int16_t> taxCode;
};
extern GroupCache Cache;

void ReadGroup(int32_t groupNo, int32_t& code, QString& name, int16_t& formatType);
void ReadGroupFull(int32_t groupNo, int32_t& code, QString& name, int16_t& formatType, int16_t& groupType,
                   int16_t& taxCode);
QString GetGroupName(int32_t groupNo);
// From the cache of IEntityNo (loaded when the entity changed); numbers above the cache read COA directly; a
// number inside the cache without a row gives 0 and "".
void LookupGroup(int32_t groupNo, int32_t& code, QString& name, int16_t& groupType, int16_t& formatType,
                 int16_t& taxCode);
void LoadGroupCache();
void ResetGroupCache();

}  // namespace ledger::legacy::groups

namespace ledger::legacy::group_index {

extern db::LegacyFileStatus Status;  // file 10

// First position 1..count of an account entry (type above 3) for the account; 0 when none.
long FindActInCOAIndex(int32_t accountNo, const std::vector<int32_t>& codes, const std::vector<int16_t>& types,
                       const std::vector<int32_t>& recs);
// ICOAIdxTax of the common area at that position (element 0 when the account is not in the index).
int16_t GetActTaxCode(int32_t accountNo, const std::vector<int32_t>& codes, const std::vector<int16_t>& types,
                      const std::vector<int32_t>& recs);
// Unless done is 1: the entry just before the third class heading of the chart index (position unchanged with
// fewer than three); then done = 1.
void FindAssetLiabEnd(long& position, int16_t& done);
// From the last entry backwards, the entry just before the second class heading met; 0 with fewer than two.
void FindBalanceSheetEnd(long& position);
// Over the heading entries (type below 4) in order, the first whose code is at least the code: its position when
// equal, minus its position when larger; 0 when none.
long FindCOAHeadingPos(int32_t code, const std::vector<int32_t>& codes, const std::vector<int16_t>& types);
// The ChartIndex arrays of the common area.
void LoadChartIndex();
// The ChartIndex arrays back: the positions that differ from the stored index, all or nothing. False on a failure.
bool WriteChartIndex();

}  // namespace ledger::legacy::group_index
