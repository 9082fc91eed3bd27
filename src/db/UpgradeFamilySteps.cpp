#include "db/UpgradeFamilySteps.h"

#include "db/SchemaAlter.h"
#include "db/SqlExecutor.h"
#include "families/EntityAllocationTable.h"
#include "families/EntityFamilyTable.h"
#include "families/EntityMonthTable.h"
#include "families/FamilyTable.h"

// Forwards to the family table modules. The tests of "already there" stay here, so that a step that finds its
// change made does nothing (and a key that exists is not added twice).
namespace UpgradeFamilySteps {
namespace {
namespace alter = db::SchemaAlter;
const QString kFamily = QStringLiteral("Family");
const QString kEntityFamily = QStringLiteral("EntityFamily");
const QString kEntityAlloc = QStringLiteral("EntityAllocation");
}  // namespace

bool EntityAllocTableExists() { return SQLEntityAllocBas::EntityAllocTableExists(); }
bool EntityFamilyTableExists() { return SQLEntityFamilyBas::EntityFamilyTableExists(); }
bool FamilyTableExists() { return SQLFamilyBas::FamilyTableExists(); }
bool EntityMonthTableExists() { return SubSQLbas::TableExists(QStringLiteral("EntityMonth")); }

void EntityAllocSQLDropTable() { SQLEntityAllocBas::EntityAllocSQLDropTable(); }
void EntityAllocSQLCreateTable() { SQLEntityAllocBas::EntityAllocSQLCreateTable(); }

void EntityAllocSQLAddPrimaryKey() {
    if (EntityAllocTableExists() && !alter::HasPrimaryKey(kEntityAlloc)) SQLEntityAllocBas::EntityAllocSQLAddPrimaryKey();
}

void EntityAllocSQLAlterAllocation() {
    if (alter::ColumnExists(kEntityAlloc, QStringLiteral("Allocation")) &&
        !alter::HasColumnType(kEntityAlloc, QStringLiteral("Allocation"), QStringLiteral("decimal(14,10)")))
        SQLEntityAllocBas::EntityAllocSQLAlterAllocation();
}

void EntityFamilySQLCreateTable() { SQLEntityFamilyBas::EntityFamilySQLCreateTable(); }

void EntityFamilySQLAddPrimaryKey() {
    if (EntityFamilyTableExists() && !alter::HasPrimaryKey(kEntityFamily)) SQLEntityFamilyBas::EntityFamilySQLAddPrimaryKey();
}

void EntityFamilySQLAddEntityOrder() {
    if (EntityFamilyTableExists() && !alter::ColumnExists(kEntityFamily, QStringLiteral("Entity_Order")))
        SQLEntityFamilyBas::EntityFamilySQLAddEntityOrder();
}

bool EntityFamilyHasLastUpdated() { return SQLEntityFamilyBas::EntityFamilyHasLastUpdated(); }

void EntityFamilySQLRebuildKey() {
    if (EntityFamilyTableExists()) SQLEntityFamilyBas::EntityFamilySQLRebuildKey();
}

void EntityFamilySQLAddLastUpdated() {
    if (EntityFamilyTableExists() && !alter::ColumnExists(kEntityFamily, QStringLiteral("EntityFamily_Last_Updated")))
        SQLEntityFamilyBas::EntityFamilySQLAddLastUpdated();
}

void EntityFamilySQLDeleteOrphans() {
    if (EntityFamilyTableExists()) SQLEntityFamilyBas::EntityFamilySQLDeleteOrphans();
}

void FamilySQLCreateTable() { SQLFamilyBas::FamilySQLCreateTable(); }
void FamilyAddAllEntities() { SQLFamilyBas::FamilyAddAllEntities(); }

void FamilySQLWidenFamilyName() {
    if (FamilyTableExists() && !alter::HasColumnType(kFamily, QStringLiteral("Family_Name"), QStringLiteral("varchar(255)")))
        SQLFamilyBas::FamilySQLWidenFamilyName();
}

void FamilySQLTrimFamilyName() {
    if (FamilyTableExists()) SQLFamilyBas::FamilySQLTrimFamilyName();
}

void FamilySQLRenumber() {
    if (!FamilyTableExists()) return;
    SQLFamilyBas::FamilySQLRenumber();
    // The numbers are 1 to n now; the column numbers new families from here on.
    if (!alter::IsCounter(kFamily, QStringLiteral("Family_No"))) {
        SubSQLbas::RecordSetPtr rs;
        SubSQLbas::OpenTableUpdate(kFamily, rs);
        alter::RunMakeCounter(kFamily, QStringLiteral("Family_No"), rs);
        SubSQLbas::CloseTableUpdate(kFamily, rs);
    }
}

void FamilySQLAddLastModified() {
    if (FamilyTableExists() && !alter::ColumnExists(kFamily, QStringLiteral("Family_Last_Modified")))
        SQLFamilyBas::FamilySQLAddLastModified();
}

void EntityMonthSQLCreateTable() { SQLEntityMonthBas::EntityMonthSQLCreateTable(); }
void EntityMonthSQLMigrateAll() { SQLEntityMonthBas::EntityMonthSQLMigrateAll(); }

}  // namespace UpgradeFamilySteps
