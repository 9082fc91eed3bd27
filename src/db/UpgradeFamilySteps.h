#pragma once
// The schema steps of the family tables (Family, EntityFamily, EntityAllocation, EntityMonth) that the start-up
// upgrade calls, in one place: they forward to the families subsystem's table modules (SQLFamilyBas,
// SQLEntityFamilyBas, SQLEntityAllocBas, SQLEntityMonthBas). Each step first tests whether its change is already
// there.
namespace UpgradeFamilySteps {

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

}  // namespace UpgradeFamilySteps
