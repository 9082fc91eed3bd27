#pragma once
// The schema steps of the family tables (Family, EntityFamily, EntityAllocation, EntityMonth) that the start-up
// upgrade calls, in one place: they forward to the families subsystem's table modules (families::family,
// families::entity_family, families::entity_allocation, families::entity_month). Each step first tests whether its change is already
// there.
namespace db {

bool EntityAllocTableExists();
bool EntityFamilyTableExists();
bool FamilyTableExists();
bool EntityMonthTableExists();

void EntityAllocSQLDropTable();
void EntityAllocSQLCreateTable();
void EntityAllocSQLAddPrimaryKey();
void EntityAllocSQLAlterAllocation();

void EntityFamilySQLCreateTable();
void EntityFamilySQLAddPrimaryKey();
void EntityFamilySQLAddEntityOrder();
bool EntityFamilyHasLastUpdated();
void EntityFamilySQLRebuildKey();
void EntityFamilySQLAddLastUpdated();
void EntityFamilySQLDeleteOrphans();

void FamilySQLCreateTable();
void FamilyAddAllEntities();
void FamilySQLWidenFamilyName();
void FamilySQLTrimFamilyName();
void FamilySQLRenumber();
void FamilySQLAddLastModified();

void EntityMonthSQLCreateTable();
void EntityMonthSQLMigrateAll();

}  // namespace db
