/*
 * Answers lookups of chart headings by number and searches for positions in the chart index. A
 * heading read goes through RunFileOperation into LookupGroup, which refills the cache when its
 * entity differs from GLOBAL.IEntityNo and then answers from memory or, above the highest cached
 * number, from the table. The cache is a slot map with parallel vectors, so one slot must address
 * the same group in each vector. The index searches scan arrays whose entries start at 1, which
 * leaves 0 free to mean that nothing was found.
 */
#include "ledger/LegacyGroups.h"

#include <algorithm>

#include "app/CommonArea.h"
#include "app/StringHelpers.h"
#include "chart/ChartGroupsTable.h"
#include "chart/ChartIndexTable.h"
#include "ledger/LegacyAccounts.h"
#include "ledger/LegacyFileStatus.h"

namespace ledger::legacy::groups {
namespace {

// Leading spaces stay and only the tail is cut, so a name of nothing but spaces ends up empty.
QString rightTrimmed(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace()) --n;
    return s.left(n);
}

// CachedEntity is left alone here: LookupGroup sets it after a load and ResetGroupCache zeroes it.
void clear(GroupCache& c) {
    c.highest = 0;
    c.slots.clear();
    c.code.clear();
    c.name.clear();
    c.groupType.clear();
    c.formatType.clear();
    c.taxCode.clear();
}

}  // namespace

db::LegacyFileStatus Status;
GroupCache Cache;

// found first tells whether there are rows and then whether the last read delivered one.
// CachedEntity is not set here, so a direct call refills the data without marking which entity it
// belongs to.
void LoadGroupCache() {
    db::RecordSetPtr rs;
    bool found = false;
    chart::chart_groups::GRPSQLRangeExist(rs, found);
    clear(Cache);
    while (found) {
        int32_t groupNo = 0, code = 0;
        QString name;
        int16_t groupType = 0, formatType = 0, taxCode = 0;
        chart::chart_groups::GRPSQLReadNext(rs, groupNo, code, name, groupType, formatType, taxCode, found);
        if (!found) break;
        if (groupNo < 1) continue;
        bool added = false;
        const auto i = static_cast<size_t>(Cache.slots.add(groupNo, &added));
        // A new slot needs its element in all five vectors before they are indexed by i. A group
        // number met twice keeps its slot, and the later row overwrites the earlier one.
        if (added) {
            Cache.code.push_back(0);
            Cache.name.emplace_back();
            Cache.groupType.push_back(0);
            Cache.formatType.push_back(0);
            Cache.taxCode.push_back(0);
        }
        Cache.highest = std::max<long>(Cache.highest, groupNo);
        Cache.code[i] = code;
        Cache.name[i] = rightTrimmed(name);
        Cache.groupType[i] = groupType;
        Cache.formatType[i] = formatType;
        Cache.taxCode[i] = taxCode;
    }
    chart::chart_groups::GRPSQLCloseRS(rs);
}

// Drops only the entity mark; the old data stays in place until the next LookupGroup sees a
// different entity and reloads.
void ResetGroupCache() { Cache.CachedEntity = 0; }

void LookupGroup(int32_t groupNo, int32_t& code, QString& name, int16_t& groupType, int16_t& formatType,
                 int16_t& taxCode) {
    if (Cache.CachedEntity != GLOBAL.IEntityNo) {
        LoadGroupCache();
        // Marked only after the load has returned: if the load throws, the old mark stays and the
        // next attempt loads again.
        Cache.CachedEntity = GLOBAL.IEntityNo;
    }
    // With highest 7, group 8 is read from the table, so a heading added above the range after the
    // load is still found. With no rows loaded highest is 0, and every positive number takes this
    // path.
    if (groupNo > Cache.highest) {
        chart::chart_groups::GRPSQLRead(groupNo, code, name, groupType, formatType, taxCode);
        return;
    }
    const long slot = groupNo < 1 ? AccountSlots::kNone : Cache.slots.find(groupNo);
    if (slot == AccountSlots::kNone) {  // below the highest without a row, or below 1
        code = 0;
        name.clear();
        groupType = formatType = taxCode = 0;
        return;
    }
    const auto i = static_cast<size_t>(slot);
    code = Cache.code[i];
    name = Cache.name[i];
    groupType = Cache.groupType[i];
    formatType = Cache.formatType[i];
    taxCode = Cache.taxCode[i];
}

// formatType comes before groupType here, the reverse of LookupGroup; both are int16_t, so swapped
// arguments would still compile. The empty reopen does no work, but being callable it gives error
// 52 its one silent second attempt.
void ReadGroupFull(int32_t groupNo, int32_t& code, QString& name, int16_t& formatType, int16_t& groupType,
                   int16_t& taxCode) {
    ledger::legacy::RunFileOperation(
        Status, 9, ledger::legacy::kRead, [&] { LookupGroup(groupNo, code, name, groupType, formatType, taxCode); },
        [] {});
}

void ReadGroup(int32_t groupNo, int32_t& code, QString& name, int16_t& formatType) {
    int16_t groupType = 0, taxCode = 0;
    ReadGroupFull(groupNo, code, name, formatType, groupType, taxCode);
}

QString GetGroupName(int32_t groupNo) {
    int32_t code = 0;
    QString name;
    int16_t formatType = 0;
    ReadGroup(groupNo, code, name, formatType);
    return name;
}

}  // namespace ledger::legacy::groups

namespace ledger::legacy::group_index {
namespace {

// The stored count is cut to the last index that both arrays have, so the loops up to it stay in
// range. With codes[0] = 10, 8 codes and an otherSize of 6 the bound is 5 and the result 5; an
// empty second array gives 0.
long countOf(const std::vector<int32_t>& codes, size_t otherSize) {
    if (codes.empty()) return 0;
    const long bound = static_cast<long>(std::min(codes.size(), otherSize)) - 1;
    return std::clamp<long>(codes[0], 0, std::max(bound, 0L));
}

}  // namespace

db::LegacyFileStatus Status;

long FindActInCOAIndex(int32_t accountNo, const std::vector<int32_t>& codes, const std::vector<int16_t>& types,
                       const std::vector<int32_t>& recs) {
    const long n = countOf(codes, std::min(types.size(), recs.size()));
    for (long i = 1; i <= n; ++i) {
        const auto k = static_cast<size_t>(i);
        if (types[k] > 3 && recs[k] == accountNo) return i;
    }
    return 0;
}

int16_t GetActTaxCode(int32_t accountNo, const std::vector<int32_t>& codes, const std::vector<int16_t>& types,
                      const std::vector<int32_t>& recs) {
    // The position is found in the caller's arrays, but the tax code comes from the common area,
    // so both must describe the same index. A position beyond the tax array gives 0.
    const long pos = FindActInCOAIndex(accountNo, codes, types, recs);
    const std::vector<int16_t>& tax = GLOBAL.ICOAIdxTax;
    return static_cast<size_t>(pos) < tax.size() ? tax[static_cast<size_t>(pos)] : 0;
}

// done lets a caller keep the position over repeated calls without a new scan. With class headings
// (type 1) at 1, 5 and 9 the third is at 9, and position becomes 8.
void FindAssetLiabEnd(long& position, int16_t& done) {
    if (done != 1) {
        ledger::legacy::accounts::OpenACTFile();
        const std::vector<int32_t>& codes = GLOBAL.lCOAIdxCode;
        const std::vector<int16_t>& types = GLOBAL.ICOAIdxType;
        const long n = countOf(codes, types.size());
        int headings = 0;
        for (long i = 1; i <= n; ++i) {
            if (types[static_cast<size_t>(i)] != 1) continue;
            if (++headings == 3) {
                position = i - 1;
                break;
            }
        }
    }
    done = 1;
}

void FindBalanceSheetEnd(long& position) {
    position = 0;
    const std::vector<int32_t>& codes = GLOBAL.lCOAIdxCode;
    const std::vector<int16_t>& types = GLOBAL.ICOAIdxType;
    const long n = countOf(codes, types.size());
    int headings = 0;
    // Counted from the end: with class headings at 1, 5, 9 and 12 the second one met is at 9, and
    // position becomes 8.
    for (long i = n; i >= 1; --i) {
        if (types[static_cast<size_t>(i)] != 1) continue;
        if (++headings == 2) {
            position = i - 1;
            return;
        }
    }
}

// The sign tells an exact match from the place of the next larger heading. With heading codes 100
// at position 1 and 300 at position 4, code 300 gives 4, 200 gives -4 and 400 gives 0. The scan
// stops at the first code large enough, so the result is the nearest heading only if the codes
// ascend.
long FindCOAHeadingPos(int32_t code, const std::vector<int32_t>& codes, const std::vector<int16_t>& types) {
    const long n = countOf(codes, types.size());
    for (long i = 1; i <= n; ++i) {
        const auto k = static_cast<size_t>(i);
        if (types[k] >= 4 || codes[k] < code) continue;
        return codes[k] == code ? i : -i;
    }
    return 0;
}

void LoadChartIndex() {
    // No reopen is given, so error 52 goes straight to the box.
    ledger::legacy::RunFileOperation(Status, 10, ledger::legacy::kOpen, [] { chart::chart_index::LoadCOAIndex(); });
}

bool WriteChartIndex() {
    bool written = false;
    ledger::legacy::RunFileOperation(Status, 10, ledger::legacy::kWrite, [&] {
        written = chart::chart_index::GRPIDXSQLWriteAll(GLOBAL.lCOAIdxCode, GLOBAL.ICOAIdxPass, GLOBAL.lCOAIdxRec,
                                                  GLOBAL.ICOAIdxTax, GLOBAL.ICOAIdxType);
    });
    return written;
}

}  // namespace ledger::legacy::group_index
