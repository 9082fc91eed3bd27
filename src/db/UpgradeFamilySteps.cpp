/*
 * Runs the schema steps of the four family tables by passing each call on to the module of its
 * table. Most steps that alter a table first ask the database whether the table, column, type or
 * key is there, and leave without a call when nothing is to be done. The create and drop steps,
 * the filling of Family and the EntityMonth migration are passed on with no test here.
 * FamilySQLRenumber alone does more than forward.
 */
#include "db/UpgradeFamilySteps.h"

#include "db/SchemaAlter.h"
#include "db/SqlExecutor.h"
#include "families/EntityAllocationTable.h"
#include "families/EntityFamilyTable.h"
#include "families/EntityMonthTable.h"
#include "families/FamilyTable.h"

// Forwards to the family table modules. The tests of "already there" stay here, so that a step that finds its
// change made does nothing (and a key that exists is not added twice).
namespace db {
namespace {
const QString kFamily = QStringLiteral("Family");
const QString kEntityFamily = QStringLiteral("EntityFamily");
const QString kEntityAlloc = QStringLiteral("EntityAllocation");
}  // namespace

bool EntityAllocTableExists() { return families::entity_allocation::EntityAllocTableExists(); }
bool EntityFamilyTableExists() { return families::entity_family::EntityFamilyTableExists(); }
bool FamilyTableExists() { return families::family::FamilyTableExists(); }
bool EntityMonthTableExists() { return db::TableExists(QStringLiteral("EntityMonth")); }

void EntityAllocSQLDropTable() { families::entity_allocation::EntityAllocSQLDropTable(); }
void EntityAllocSQLCreateTable() { families::entity_allocation::EntityAllocSQLCreateTable(); }

// The table is tested first, so a missing table ends the step before its key is looked up.
void EntityAllocSQLAddPrimaryKey() {
    if (EntityAllocTableExists() && !alter::HasPrimaryKey(kEntityAlloc)) families::entity_allocation::EntityAllocSQLAddPrimaryKey();
}

// Runs only for a column that exists with another type: one already decimal(14,10), four digits
// before the point and ten after, is left as it is. A missing column ends the step.
void EntityAllocSQLAlterAllocation() {
    if (alter::ColumnExists(kEntityAlloc, QStringLiteral("Allocation")) &&
        !alter::HasColumnType(kEntityAlloc, QStringLiteral("Allocation"), QStringLiteral("decimal(14,10)")))
        families::entity_allocation::EntityAllocSQLAlterAllocation();
}

void EntityFamilySQLCreateTable() { families::entity_family::EntityFamilySQLCreateTable(); }

void EntityFamilySQLAddPrimaryKey() {
    if (EntityFamilyTableExists() && !alter::HasPrimaryKey(kEntityFamily)) families::entity_family::EntityFamilySQLAddPrimaryKey();
}

void EntityFamilySQLAddEntityOrder() {
    if (EntityFamilyTableExists() && !alter::ColumnExists(kEntityFamily, QStringLiteral("Entity_Order")))
        families::entity_family::EntityFamilySQLAddEntityOrder();
}

bool EntityFamilyHasLastUpdated() { return families::entity_family::EntityFamilyHasLastUpdated(); }

// Only the table is tested, so each call on an existing table rebuilds the key again.
void EntityFamilySQLRebuildKey() {
    if (EntityFamilyTableExists()) families::entity_family::EntityFamilySQLRebuildKey();
}

void EntityFamilySQLAddLastUpdated() {
    if (EntityFamilyTableExists() && !alter::ColumnExists(kEntityFamily, QStringLiteral("EntityFamily_Last_Updated")))
        families::entity_family::EntityFamilySQLAddLastUpdated();
}

void EntityFamilySQLDeleteOrphans() {
    if (EntityFamilyTableExists()) families::entity_family::EntityFamilySQLDeleteOrphans();
}

void FamilySQLCreateTable() { families::family::FamilySQLCreateTable(); }
void FamilyAddAllEntities() { families::family::FamilyAddAllEntities(); }

void FamilySQLWidenFamilyName() {
    if (FamilyTableExists() && !alter::HasColumnType(kFamily, QStringLiteral("Family_Name"), QStringLiteral("varchar(255)")))
        families::family::FamilySQLWidenFamilyName();
}

void FamilySQLTrimFamilyName() {
    if (FamilyTableExists()) families::family::FamilySQLTrimFamilyName();
}

// The renumbering runs on every call that finds the table, even when Family_No is a counter
// already; only the change to a counter is skipped then.
void FamilySQLRenumber() {
    if (!FamilyTableExists()) return;
    families::family::FamilySQLRenumber();
    // The numbers are 1 to n now; the column numbers new families from here on.
    if (!alter::IsCounter(kFamily, QStringLiteral("Family_No"))) {
        db::RecordSetPtr rs;
        // Family is held open for update while RunMakeCounter works through the same record set,
        // and closed after it.
        db::OpenTableUpdate(kFamily, rs);
        alter::RunMakeCounter(kFamily, QStringLiteral("Family_No"), rs);
        db::CloseTableUpdate(kFamily, rs);
    }
}

void FamilySQLAddLastModified() {
    if (FamilyTableExists() && !alter::ColumnExists(kFamily, QStringLiteral("Family_Last_Modified")))
        families::family::FamilySQLAddLastModified();
}

void EntityMonthSQLCreateTable() { families::entity_month::EntityMonthSQLCreateTable(); }
void EntityMonthSQLMigrateAll() { families::entity_month::EntityMonthSQLMigrateAll(); }

}  // namespace db
