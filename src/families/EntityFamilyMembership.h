#pragma once
// families::entity_family, membership editing for the families editor: removing an entity from one family or from all,
// keeping Entity_Order at 1..n, moving and sorting members, numbering memberships without an order, the searches
// that find what other users changed, members with their ownership rows, and the editor's save path.
// Adding an entity (EntityFamilyInsertEntity) is in EntityFamilyTable.h.
#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/RecordSet.h"

namespace families::entity_family {

using platform::RecordSetPtr;

// ---- order
// Removes the membership and closes the gap behind it; removing a non-member changes nothing.
void EntityFamilySQLDeleteEntity(int16_t familyNo, int16_t entityNo);
// The same for every family, "(All Entities)" included.
void EntityFamilySQLDeleteEntityFromAllFamilies(int16_t entityNo);
// Numbers the members 1..n in their present order when there is a gap (or a member without an order).
void EntityFamilyReorder(int16_t familyNo);
// Exchanges the orders of the two members when up and the other stands before, or when not up and the other
// stands at or after the entity.
void EntityFamilySwapOrder(int16_t familyNo, int16_t entityNo, int16_t otherNo, bool up);
// entities[i] gets order i + 1.
void EntityFamilySQLSetOrder(int16_t familyNo, const std::vector<int16_t>& entities);
// Numbers the members of every family that has memberships without an order (those come first).
void EntityFamilyNullOrderCheck();

// ---- changes made by other users. entities[1..count] are the members the editor shows (element 0 unused); the
// result is filled from element 1 and resultCount tells how many entries are valid.
// Shown members that are no longer members, or whose entity was deleted.
void EntityFamilyDeleteSearch(int16_t familyNo, const std::vector<int16_t>& entities, int count,
                              std::vector<int16_t>& result, int& resultCount);
// Members (not deleted) that the editor does not show.
void EntityFamilyNewEntitySearch(int16_t familyNo, const std::vector<int16_t>& entities, int count,
                                 std::vector<int16_t>& result, int& resultCount);
// Shown members whose membership changed after the time.
void EntityFamilyModificationSearch(int16_t familyNo, const QDateTime& since, const std::vector<int16_t>& entities,
                                    int count, std::vector<int16_t>& result, int& resultCount);

// ---- members with their ownership rows
// Whole Entity rows of the members not deleted, each with its ownership rows of the family (Yr, Mth, Allocation;
// one row with empty ones when it has none), in member order, then year and month. onlyEntities empty: every
// member. The caller reads it with EntityFamilyReadAllocationBlock and closes it with EntityFamilySQLClose.
void EntityFamilyFetchAllocations(int16_t familyNo, RecordSetPtr& rs, bool& found,
                                  const std::vector<int16_t>& onlyEntities = {});
using AllocationLine = std::array<double, 13>;  // 0 Begin, 1..12 the months; -1 = no value
// The ownership of the member at the record set's position, one line per year of its year list (years in the
// order of YearListToArray); leaves the record set at the next member. count 0 at the end of the record set.
// Errors go to the caller.
void EntityFamilyReadAllocationBlock(RecordSetPtr& rs, std::vector<AllocationLine>& table,
                                     std::vector<int16_t>& years, int& count);

// ---- save path of the families editor (which deletes everything and writes it again)
// database "" = the live database.
void EntityFamilySQLDeleteAll(const QString& database = QString());
void EntityFamilySQLSave(int16_t familyNo, int16_t entityNo);
bool EntityFamilySQLExist(int16_t familyNo, int16_t entityNo);
// The membership goes after the family's present members, so a saved family keeps its order.
void EntityFamilySQLAdd(int16_t familyNo, int16_t entityNo);

}  // namespace families::entity_family
