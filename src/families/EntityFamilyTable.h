#pragma once
// families::entity_family: the EntityFamily table (which entities belong to which family, in which order), the
// completeness of the system family "(All Entities)", the schema steps of the table and the start-up key fix.
#include <QVariant>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

#include "db/DBConnection.h"
#include "platform/RecordSet.h"

namespace families::entity_family {

using platform::RecordSetPtr;

// 1 Family_No, 2 Entity_No, 3 Entity_Order, 4 EntityFamily_Last_Updated; another index shows "invalid Index".
QString EntityFamilyFieldName(int index);

// ---- member lists (deleted entities are left out; the rows stay)
// The condition that an order value (a column or an aggregate of it) is a place in a family: a whole number from 1 to
// 32767. NULL, 0, a negative or broken number, a text and a number out of range are none.
QString SoundOrderCondition(const QString& order);
// ORDER BY terms that put the members with a sound order first, by that order, and the others after them by entity
// number, so that a damaged order never makes another member the family's first.
QString MemberOrderTerms(const QString& order, const QString& entityNo);
// orderByEntity: by Entity_No, else by Entity_Order (the editor's order, used by report runs; see MemberOrderTerms).
void EntityFamilySQLRangeExist(int16_t familyNo, RecordSetPtr& rs, bool& found, bool orderByEntity);
void EntityFamilySQLRangeRead(RecordSetPtr& rs, int16_t& entityNo, bool& found);
// The entity numbers of the family's membership rows that name no row of the Entity table (the range above leaves
// them out with the deleted members), in membership order, each once, as stored: NULL, a fraction or a text is no
// entity number, and is never read as the number a reader would round it to.
std::vector<QVariant> EntityFamilyMembersWithoutEntityRow(int16_t familyNo);
// The entity numbers of the family's members marked deleted (the range above leaves them out), in membership
// order, each once.
std::vector<int16_t> EntityFamilyDeletedMembers(int16_t familyNo);
// The members (not deleted, with an Entity row) whose order is no place in the family (SoundOrderCondition), with the
// stored order as text ("" for NULL), in entity number order, each once.
std::vector<std::pair<int16_t, QString>> EntityFamilyMembersWithoutOrder(int16_t familyNo);
// The entities SyncAllEntitiesFamily would add to "(All Entities)" (not deleted, numbered 1 and up, held by no row
// of the family), number and name in number order; read only. None without the family.
std::vector<std::pair<int16_t, QString>> EntitiesOutsideAllEntities();
void EntityFamilySQLClose(RecordSetPtr& rs);
// Whole Entity rows of the family's members.
void EntityFamilyFetchEntities(int16_t familyNo, RecordSetPtr& rs, bool& found, bool orderByEntity);
// The same on a connection of its own (the caller closes it), so the caller can write while walking the rows.
void EntityFamilyFetchEntitiesOwnConnection(int16_t familyNo, db::DBConnectionHandle& connection,
                                            RecordSetPtr& rs, bool& found, bool orderByEntity);
void EntityFamilyReadEntityNo(const RecordSetPtr& rs, int16_t& entityNo);
int16_t EntityFamilyCountEntities(int16_t familyNo);
inline int16_t EntityFamilyCount(int16_t familyNo) { return EntityFamilyCountEntities(familyNo); }
// Adds every entity that is not deleted and not yet a member to "(All Entities)"; an entity numbered below 1 (a
// damaged row) never joins.
void SyncAllEntitiesFamily();

// ---- membership writes used by the families subsystem
// 0 added, 1 already a member (nothing changed), 2 failed (nothing changed).
int EntityFamilyInsertEntity(int16_t familyNo, int16_t entityNo, bool atTop);

// ---- further operations
QString EntityFamilyListingSQL();
void EntityFamilySQLRenumberFamily(int16_t oldFamilyNo, int16_t newFamilyNo);
// Entity_No of the family's first member; 0 when the family has none.
void EntityFamilySQLRead(int16_t familyNo, int16_t& entityNo);
void EntityFamilySQLRangeExistAll(RecordSetPtr& rs, bool& found);
void EntityFamilySQLRangeReadRow(RecordSetPtr& rs, int16_t& familyNo, int16_t& entityNo, bool& found);
QString EntityFamilyReadEntityAbbr(const RecordSetPtr& rs);
bool EntityFamilySQLMemberExists(int16_t familyNo, int16_t entityNo);
void EntityFamilySQLUpdate(int16_t familyNo, int16_t entityNo);
void EntityFamilySQLDelete(int16_t familyNo, int16_t entityNo);
void EntityFamilySQLDeleteFamily(int16_t familyNo);
void EntityFamilySQLDropTable(const QString& database = QString());
void EntityFamilySQLBackup(const QString& targetDatabase, const QString& sourceDatabase, bool append);

// ---- schema
bool EntityFamilyTableExists(const QString& database = QString());
void EntityFamilySQLCreateTable();
void EntityFamilySQLAddPrimaryKey();
inline void EntityFamilyAddPrimaryKey() { EntityFamilySQLAddPrimaryKey(); }
// Adds Entity_Order numbering the existing rows 1, 2, 3 ... across the table (when the column is missing).
void EntityFamilySQLAddEntityOrder();
inline void EntityFamilyAddOrderColumn() { EntityFamilySQLAddEntityOrder(); }
bool EntityFamilyHasLastUpdated();
// Entity_Order becomes an integer counting 1, 2, ... within each family. Errors go to the caller.
void EntityFamilySQLRebuildKey();
inline void EntityFamilyRebuildKeys() { EntityFamilySQLRebuildKey(); }
void EntityFamilySQLAddLastUpdated();
inline void EntityFamilyAddLastUpdated() { EntityFamilySQLAddLastUpdated(); }
// Removes the memberships of entities that no longer exist.
void EntityFamilySQLDeleteOrphans();
inline void EntityFamilyCleanUp() { EntityFamilySQLDeleteOrphans(); }
// Start-up key fix: removes the primary key of EntityFamily when the table has one.
void DropEntityFamilyPrimaryKey();
inline void EntityFamilyDropPrimaryKey() { DropEntityFamilyPrimaryKey(); }

}  // namespace families::entity_family
