/*
 * Reads, counts, edits and upgrades EntityFamily, the table that links families to entities. The
 * list readers work on a record set owned by the caller: one function opens it, another steps
 * through it, and EntityFamilySQLClose ends it. Short queries and edits use moduleRs instead,
 * between an open and a close in the same function. Adding one entity and completing "(All
 * Entities)" write first, then count the rows, and commit when the count is right. The schema
 * functions read the pairs into memory, change the table and write the rows back with new orders.
 */
#include "families/EntityFamilyTable.h"

#include "app/CommonArea.h"
#include "db/EntityDeletedMark.h"
#include "db/SchemaDdl.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "families/FamilySqlSupport.h"
#include "families/FamilyTable.h"
#include "platform/ErrorBox.h"
#include "platform/UiService.h"

namespace families::entity_family {

using families::Run;
using families::Runner;
using db::GetFieldLong;
using db::GetFieldText;

namespace {

const QString kTable = QStringLiteral("EntityFamily");
RecordSetPtr moduleRs;  // the module record set: empty between calls

QString num(long n) { return QString::number(n); }
QString forFamily(long n) { return QStringLiteral("for family:") + platform::SignedNumberText(n); }
QString forFamilyUpper(long n) { return QStringLiteral("for Family:") + platform::SignedNumberText(n); }

void openRead() { db::OpenTableRead(kTable, moduleRs); }
void closeRead() { db::CloseTableRead(kTable, moduleRs); }
void openUpdate() { db::OpenTableUpdate(kTable, moduleRs); }
void closeUpdate() { db::CloseTableUpdate(kTable, moduleRs); }

QString orderColumn(bool orderByEntity) {
    return orderByEntity ? EntityFamilyFieldName(2) : EntityFamilyFieldName(3);
}

// Shared by the two fetch functions, so both connections see the same rows. The inner join leaves
// out memberships whose entity has no row, and the ef prefix is needed because both tables have an
// Entity_No.
QString fetchEntitiesSql(int16_t familyNo, bool orderByEntity) {
    return QStringLiteral("SELECT e.*  FROM EntityFamily ef INNER JOIN Entity e ON ef.Entity_No = e.Entity_No WHERE "
                          "ef.Family_No = ") +
           num(familyNo) + QStringLiteral(" AND ") + db::entity::NotDeletedCondition(QStringLiteral("e.Deleted")) +
           QStringLiteral(" ORDER BY ef.") + orderColumn(orderByEntity);
}

QString familyStamp(int16_t familyNo) {
    return QStringLiteral("UPDATE Family SET Family_Last_Modified=") + families::Now() +
           QStringLiteral(" WHERE Family_No=") + num(familyNo);
}

// The entities that are not deleted and that no membership row of the family holds: those the completion of
// "(All Entities)" adds. An entity numbered below 1 (a damaged row) is no entity a family can hold.
QString outsideFamilySql(int16_t familyNo, const QString& columns) {
    // Used both for listing the missing entities and for adding them, so the two agree on which
    // entities are outside the family; columns is the only difference.
    return QStringLiteral("SELECT ") + columns +
           QStringLiteral(" FROM Entity WHERE Entity_No NOT IN (SELECT Entity_No FROM EntityFamily WHERE Family_No=") +
           num(familyNo) + QStringLiteral(") AND Deleted=FALSE AND Entity_No >= 1");
}

bool hasEntityOrder() {
    // Looks at the columns of the result and not at its rows, so it also works for an empty table.
    const RecordSetPtr rs = Run(QStringLiteral("SELECT * FROM EntityFamily"));
    return rs && rs->hasFieldExact(QStringLiteral("Entity_Order"));
}

}  // namespace

QString EntityFamilyFieldName(int index) {
    switch (index) {
    case 1: return QStringLiteral("Family_No");
    case 2: return QStringLiteral("Entity_No");
    case 3: return QStringLiteral("Entity_Order");
    case 4: return QStringLiteral("EntityFamily_Last_Updated");
    default: break;
    }
    // An index outside 1 to 4 shows a box and gives an empty name.
    families::OkBox(QStringLiteral("invalid Index") + platform::SignedNumberText(index) +
                     QStringLiteral(" for EntityFamilyFieldName$()"));
    return QString();
}

// ---- member lists

QString SoundOrderCondition(const QString& order) {
    // A text compares above every number in SQLite, so the upper bound refuses it; ROUND with two arguments is
    // understood by every back-end.
    return QStringLiteral("(%1 >= 1 AND %1 <= 32767 AND %1 = ROUND(%1, 0))").arg(order);
}

// Builds three sort keys: sound orders first, then the order itself, then the entity number.
// Unsound orders get 0 as second key, so their stored value has no influence and the entity number
// decides. A NULL order makes the condition unknown and falls to ELSE. Entities 9, 4, 7, 3 with
// orders 2, NULL, 1, 0 get the keys (0,2,9), (1,0,4), (0,1,7), (1,0,3) and come out as 7, 9, 3, 4.
QString MemberOrderTerms(const QString& order, const QString& entityNo) {
    const QString sound = SoundOrderCondition(order);
    return QStringLiteral("CASE WHEN %1 THEN 0 ELSE 1 END, CASE WHEN %1 THEN %2 ELSE 0 END, %3")
        .arg(sound, order, entityNo);
}

// Opens the list that EntityFamilySQLRangeRead steps through; the caller closes it with
// EntityFamilySQLClose. MIN passes over NULL, so a member with rows of order NULL and 3 stands at
// 3. Sorting has to use the same MIN, since the rows are grouped.
void EntityFamilySQLRangeExist(int16_t familyNo, RecordSetPtr& rs, bool& found, bool orderByEntity) {
    auto run = Runner(QStringLiteral("SQL Entity Family Range Exist Error"), forFamily(familyNo));
    run.step([&] { db::OpenTableReadOnly(kTable, rs); });
    run.step([&] {
        // A member stands once however many membership rows name it (a repeated row is damage: the editor
        // never writes one), at the place of its first row, so that a run never counts a member twice.
        rs = Run(QStringLiteral("SELECT EntityFamily.Family_No, EntityFamily.Entity_No, "
                                "MIN(EntityFamily.Entity_Order) AS Entity_Order FROM EntityFamily LEFT JOIN Entity ON "
                                "EntityFamily.Entity_No=Entity.Entity_No WHERE EntityFamily.Family_No = ") +
                 num(familyNo) + QStringLiteral(" AND Entity.Entity_No IS NOT NULL AND ") +
                 db::entity::NotDeletedCondition(QStringLiteral("Entity.Deleted")) +
                 QStringLiteral(" GROUP BY EntityFamily.Family_No, EntityFamily.Entity_No ORDER BY ") +
                 (orderByEntity ? QStringLiteral("EntityFamily.Entity_No")
                                : MemberOrderTerms(QStringLiteral("MIN(EntityFamily.Entity_Order)"),
                                                   QStringLiteral("EntityFamily.Entity_No"))));
        found = rs && rs->RecordCount() > 0;
    });
}

// Finds memberships whose number has no row in Entity: the LEFT JOIN leaves Entity.Entity_No NULL
// for them. The numbers are returned as stored, without narrowing to 16 bits, so a NULL or an
// oversized value remains visible to the caller.
std::vector<QVariant> EntityFamilyMembersWithoutEntityRow(int16_t familyNo) {
    std::vector<QVariant> numbers;
    auto run = Runner(QStringLiteral("SQL Entity Family Range Exist Error"), forFamily(familyNo));
    run.step([&] {
        RecordSetPtr rs = Run(QStringLiteral("SELECT EntityFamily.Entity_No, MIN(EntityFamily.Entity_Order) AS "
                                             "Entity_Order FROM EntityFamily LEFT JOIN Entity ON EntityFamily.Entity_No="
                                             "Entity.Entity_No WHERE EntityFamily.Family_No = ") +
                              num(familyNo) +
                              QStringLiteral(" AND Entity.Entity_No IS NULL GROUP BY EntityFamily.Entity_No ORDER BY "
                                             "MIN(EntityFamily.Entity_Order), EntityFamily.Entity_No"));
        for (; rs && !rs->eof(); rs->MoveNext()) numbers.push_back(rs->Field(0));
    });
    return numbers;
}

// Negates the very condition by which EntityFamilySQLRangeExist keeps a member, so an entity found
// here is missing from that list.
std::vector<int16_t> EntityFamilyDeletedMembers(int16_t familyNo) {
    std::vector<int16_t> numbers;
    auto run = Runner(QStringLiteral("SQL Entity Family Range Exist Error"), forFamily(familyNo));
    run.step([&] {
        RecordSetPtr rs = Run(QStringLiteral("SELECT EntityFamily.Entity_No FROM EntityFamily INNER JOIN Entity ON "
                                             "EntityFamily.Entity_No=Entity.Entity_No WHERE EntityFamily.Family_No = ") +
                              num(familyNo) + QStringLiteral(" AND NOT (") +
                              db::entity::NotDeletedCondition(QStringLiteral("Entity.Deleted")) +
                              QStringLiteral(") GROUP BY EntityFamily.Entity_No ORDER BY MIN(EntityFamily.Entity_Order), "
                                             "EntityFamily.Entity_No"));
        for (; rs && !rs->eof(); rs->MoveNext())
            numbers.push_back(static_cast<int16_t>(GetFieldLong(QStringLiteral("Entity_No"), rs)));
    });
    return numbers;
}

// Lists the members that MemberOrderTerms puts behind the others, with the stored order as text:
// 0, 2.5 and 40000 are examples. NULL needs its own test, because NOT of an unknown condition is
// still unknown and HAVING would drop the row. It is returned as a null string.
std::vector<std::pair<int16_t, QString>> EntityFamilyMembersWithoutOrder(int16_t familyNo) {
    std::vector<std::pair<int16_t, QString>> members;
    auto run = Runner(QStringLiteral("SQL Entity Family Range Exist Error"), forFamily(familyNo));
    run.step([&] {
        RecordSetPtr rs = Run(QStringLiteral("SELECT EntityFamily.Entity_No, MIN(EntityFamily.Entity_Order) FROM "
                                             "EntityFamily LEFT JOIN Entity ON EntityFamily.Entity_No=Entity.Entity_No "
                                             "WHERE EntityFamily.Family_No = ") +
                              num(familyNo) + QStringLiteral(" AND Entity.Entity_No IS NOT NULL AND ") +
                              db::entity::NotDeletedCondition(QStringLiteral("Entity.Deleted")) +
                              QStringLiteral(" GROUP BY EntityFamily.Entity_No HAVING NOT ") +
                              SoundOrderCondition(QStringLiteral("MIN(EntityFamily.Entity_Order)")) +
                              QStringLiteral(" OR MIN(EntityFamily.Entity_Order) IS NULL ORDER BY "
                                             "EntityFamily.Entity_No"));
        for (; rs && !rs->eof(); rs->MoveNext())
            members.emplace_back(static_cast<int16_t>(rs->Field(0).toInt()),
                                 rs->Field(1).isNull() ? QString() : rs->Field(1).toString());
    });
    return members;
}

// Shows beforehand what SyncAllEntitiesFamily would add, and changes nothing.
std::vector<std::pair<int16_t, QString>> EntitiesOutsideAllEntities() {
    std::vector<std::pair<int16_t, QString>> entities;
    const int16_t familyNo = families::family::AllEntitiesFamilyNo();
    if (familyNo == 0) return entities;
    auto run = Runner(QStringLiteral("SQL Entity Family Fetch Entities Under Family Error"), forFamily(familyNo));
    run.step([&] {
        // A repeated step must not add to the entries of a first try that broke off.
        entities.clear();
        RecordSetPtr rs = Run(outsideFamilySql(familyNo, QStringLiteral("Entity_No, Entity_Name")) +
                              QStringLiteral(" ORDER BY Entity_No"));
        for (; rs && !rs->eof(); rs->MoveNext())
            entities.emplace_back(static_cast<int16_t>(GetFieldLong(QStringLiteral("Entity_No"), rs)),
                                  GetFieldText(QStringLiteral("Entity_Name"), rs));
    });
    return entities;
}

void EntityFamilySQLRangeRead(RecordSetPtr& rs, int16_t& entityNo, bool& found) {
    auto run = Runner(QStringLiteral("SQL Entity Family Range Read Error"), forFamily(entityNo));
    run.step([&] {
        // Returns the current member and moves on, so a caller repeats the call until found is
        // false. At the end entityNo becomes 0.
        if (rs && !rs->eof()) {
            found = true;
            entityNo = static_cast<int16_t>(GetFieldLong(QStringLiteral("Entity_No"), rs));
            rs->MoveNext();
        } else {
            found = false;
            entityNo = 0;
        }
    });
}

void EntityFamilySQLClose(RecordSetPtr& rs) { db::CloseTableReadOnly(kTable, rs); }

void EntityFamilyFetchEntities(int16_t familyNo, RecordSetPtr& rs, bool& found, bool orderByEntity) {
    auto run = Runner(QStringLiteral("SQL Entity Family Fetch Entities Under Family Error"), forFamily(familyNo));
    run.step([&] { db::OpenTableReadOnly(kTable, rs); });
    run.step([&] {
        rs = Run(fetchEntitiesSql(familyNo, orderByEntity));
        found = rs && rs->RecordCount() > 0;
    });
}

void EntityFamilyFetchEntitiesOwnConnection(int16_t familyNo, db::DBConnectionHandle& connection,
                                            RecordSetPtr& rs, bool& found, bool orderByEntity) {
    auto run = Runner(QStringLiteral("SQL Entity Family Fetch Entities Under Family Error"), forFamily(familyNo));
    run.step([&] {
        db::OpenConnectionUpdate(connection, rs);
        // Without a record set the lines below would use a null pointer. The exception lets the
        // step report it like a failed statement.
        if (!rs) throw platform::RuntimeError(91, QStringLiteral("Object variable or With block variable not set"));
        const QString statement = fetchEntitiesSql(familyNo, orderByEntity);
        if (GLOBAL.SQL.bSQLLog) db::WriteSqlLog(rs->LockType, statement);
        // Open returns its failure instead of throwing, so it is turned into the exception that
        // the step handles.
        if (const auto failure = rs->Open(statement, connection.database(), connection.dialect()))
            throw platform::RuntimeError(failure->number, failure->description);
        found = rs->RecordCount() > 0;
    });
}

void EntityFamilyReadEntityNo(const RecordSetPtr& rs, int16_t& entityNo) {
    // Text that is not a number gives 0. The record set must stand on a row and is not moved.
    entityNo = static_cast<int16_t>(GetFieldText(QStringLiteral("Entity_No"), rs).trimmed().toInt());
}

// Applies the same filters as EntityFamilySQLRangeExist, with DISTINCT in place of its grouping,
// so the count matches the length of that list. It stays 0 when the query does not get through.
int16_t EntityFamilyCountEntities(int16_t familyNo) {
    int16_t count = 0;
    auto run = Runner(QStringLiteral("SQL Entity Family Get No Entities Error"), forFamily(familyNo));
    run.step([&] { openRead(); });
    run.step([&] {
        // A member counts once however many membership rows name it, as the member list shows it once.
        moduleRs = Run(QStringLiteral("SELECT COUNT(DISTINCT EntityFamily.Entity_No) FROM EntityFamily LEFT JOIN Entity ON "
                                      "EntityFamily.Entity_No=Entity.Entity_No WHERE EntityFamily.Family_No = ") +
                       num(familyNo) + QStringLiteral(" AND Entity.Entity_No IS NOT NULL AND ") +
                       db::entity::NotDeletedCondition(QStringLiteral("Entity.Deleted")));
        if (moduleRs && !moduleRs->eof()) count = static_cast<int16_t>(moduleRs->Field(0).toInt());
    });
    closeRead();
    return count;
}

void SyncAllEntitiesFamily() {
    db::EnsureConnected();
    const int16_t familyNo = families::family::AllEntitiesFamilyNo();
    // Without the system family there is nothing to complete (the members would land in a family 0).
    if (familyNo == 0) return;
    auto run = Runner(QStringLiteral("SQL EntityFamily 'All Entities' sync Error:"), QStringLiteral("for table") + kTable);
    // A pass of this loop is one round of attempts; the box at its end decides on another.
    for (;;) {
        // Up to four attempts, each with a freshly read list, since another user may have added
        // some of the entities meanwhile. An empty list means there is nothing left to do.
        for (int attempt = 0; attempt <= 3; ++attempt) {
            std::vector<int> missing;
            if (!run.step([&] {
                    missing.clear();
                    const RecordSetPtr rs = Run(outsideFamilySql(familyNo, QStringLiteral("Entity_No")));
                    for (; rs && !rs->eof(); rs->MoveNext()) missing.push_back(rs->Field(0).toInt());
                }))
                return;
            if (missing.empty()) return;
            families::Transaction transaction;
            bool failed = false;
            for (int entity : missing) {
                // A failed insert that was not aborted lets the loop go on; the count below then
                // finds the row missing. The rows get no Entity_Order here, so they stay
                // unnumbered until EntityFamilyNullOrderCheck, a reorder or a removal.
                if (!run.step([&] {
                        Run(QStringLiteral("INSERT INTO EntityFamily(Entity_No,Family_No) Values(") + num(entity) +
                            QStringLiteral(",") + num(familyNo) + QStringLiteral(")"));
                    }) && run.aborted()) {
                    return;  // the transaction rolls back as it goes
                }
            }
            // No list has -1 entries, so a count that could not be read leads to another attempt.
            int count = -1;
            run.step([&] {
                const RecordSetPtr rs = Run(QStringLiteral("SELECT COUNT(Entity_No) FROM EntityFamily WHERE Entity_No IN (") +
                                            families::JoinNumbers(missing) + QStringLiteral(") AND Family_No = ") +
                                            num(familyNo));
                if (rs && !rs->eof()) count = rs->Field(0).toInt();
            });
            if (run.aborted()) return;
            // Three missing entities must give exactly three rows. A count of 2 means an insert
            // was lost, and 4 that someone else added one of them as well; both roll back and
            // start again from a new list.
            if (!failed && count == static_cast<int>(missing.size()) && transaction.Commit()) return;
            transaction.Rollback();
        }
        if (platform::AskAbortRetryIgnore(QStringLiteral("Unable to all entities to the '(All Entities)' family.  The "
                                                         "database appears to be busy.")) != platform::BoxAnswer::Retry)
            return;
    }
}

// Returns 0 when the entity was added, 1 when it was already a member and 2 on failure. In a
// family with orders 1, 2 the new member gets 3, or with atTop 1 while the others become 2 and 3.
// One transaction spans all steps, so results 1 and 2 leave the table unchanged.
int EntityFamilyInsertEntity(int16_t familyNo, int16_t entityNo, bool atTop) {
    int result = 0;
    auto run = Runner(QStringLiteral("SQL Update Family Name Error"),
                      QStringLiteral("for Family No:") + platform::SignedNumberText(familyNo));
    // Remembers a failed step, so that the end rolls back even if the later steps run.
    run.onFailure([&] { result = 2; });
    run.step([&] { openUpdate(); });
    families::Transaction transaction;
    int order = 1;
    if (!atTop)
        run.step([&] {
            const RecordSetPtr rs =
                Run(QStringLiteral("SELECT MAX(Entity_Order) FROM EntityFamily WHERE Family_No=") + num(familyNo));
            order = rs && !rs->eof() && !rs->Field(0).isNull() ? rs->Field(0).toInt() + 1 : 1;
        });
    run.step([&] {
        Run(QStringLiteral("INSERT INTO EntityFamily (Family_No,Entity_No,Entity_Order,EntityFamily_Last_Updated) "
                           "VALUES(") +
            num(familyNo) + QStringLiteral(",") + num(entityNo) + QStringLiteral(",") + num(order) + QStringLiteral(",") +
            families::Now() + QStringLiteral(")"));
    });
    run.step([&] { Run(familyStamp(familyNo)); });
    run.step([&] {
        // Counted after the insert, so the new row itself gives 1 and anything above means an
        // earlier membership. This works on a table without its primary key; with the key a
        // repeated pair already fails at the insert and ends as 2.
        const RecordSetPtr rs = Run(QStringLiteral("SELECT COUNT(Family_No) FROM EntityFamily WHERE Family_No=") +
                                    num(familyNo) + QStringLiteral(" AND Entity_No=") + num(entityNo));
        if (rs && !rs->eof() && rs->Field(0).toInt() > 1 && result == 0) result = 1;
    });
    // Everyone else moves down one place under the new first member.
    if (result == 0 && atTop)
        run.step([&] {
            // Comes after the duplicate check, so a refused insert shifts nobody. A NULL order
            // stays NULL, and EntityFamily_Last_Updated is not touched.
            Run(QStringLiteral("UPDATE EntityFamily SET Entity_Order=Entity_Order+1 WHERE Family_No=") + num(familyNo) +
                QStringLiteral(" AND Entity_No<>") + num(entityNo));
        });
    if (run.aborted()) result = 2;
    // Commit is tried for result 0 alone; if it is refused the result turns to 2.
    if (result != 0 || !transaction.Commit()) {
        transaction.Rollback();
        if (result == 0) result = 2;
    }
    closeUpdate();
    return result;
}

// ---- further operations

QString EntityFamilyListingSQL() {
    // Outer joins keep a membership whose family or entity has no row, with empty columns for it.
    // The blank at the end lets a caller append a further clause.
    return QStringLiteral("SELECT f.*, e.Entity_No, e.Entity_Name, e.Entity_Abbr  FROM (EntityFamily b LEFT JOIN "
                          "Family f On (f.family_No=b.Family_No)) LEFT JOIN Entity e ON (b.Entity_No = e.Entity_No) ");
}

void EntityFamilySQLRenumberFamily(int16_t oldFamilyNo, int16_t newFamilyNo) {
    // There is no step runner here, so an error reaches the caller. If the new number already has
    // members, both groups end up in one family.
    Run(QStringLiteral("UPDATE EntityFamily SET Family_No=") + num(newFamilyNo) + QStringLiteral(" WHERE Family_No=") +
        num(oldFamilyNo));
}

void EntityFamilySQLRead(int16_t familyNo, int16_t& entityNo) {
    // Set first, so a family without members gives 0. Entity is not joined, so the first member
    // may be one marked as deleted.
    entityNo = 0;
    openRead();
    moduleRs = Run(QStringLiteral("SELECT *  FROM EntityFamily WHERE Family_No = ") + num(familyNo) +
                   QStringLiteral(" ORDER BY Entity_Order"));
    // A family without members has no first member: 0.
    if (moduleRs && !moduleRs->eof()) EntityFamilyReadEntityNo(moduleRs, entityNo);
    closeRead();
}

void EntityFamilySQLRangeExistAll(RecordSetPtr& rs, bool& found) {
    auto run = Runner(QStringLiteral("SQL Family Range Exist Error"), QString());
    run.step([&] { db::OpenTableReadOnly(kTable, rs); });
    run.step([&] {
        rs = Run(QStringLiteral("SELECT *  FROM EntityFamily ORDER BY Family_No"));
        found = rs && rs->RecordCount() > 0;
    });
}

void EntityFamilySQLRangeReadRow(RecordSetPtr& rs, int16_t& familyNo, int16_t& entityNo, bool& found) {
    // At the end the two numbers keep their old values, unlike in EntityFamilySQLRangeRead, which
    // sets 0; test found before using them.
    if (!rs || rs->eof()) {
        found = false;
        return;
    }
    found = true;
    familyNo = static_cast<int16_t>(GetFieldLong(QStringLiteral("Family_No"), rs));
    entityNo = static_cast<int16_t>(GetFieldLong(QStringLiteral("Entity_No"), rs));
    rs->MoveNext();
}

QString EntityFamilyReadEntityAbbr(const RecordSetPtr& rs) {
    // Needs a record set that carries Entity_Abbr, such as one made from EntityFamilyListingSQL,
    // and leaves its position alone.
    if (!rs || rs->eof()) return QString();
    return GetFieldText(QStringLiteral("Entity_Abbr"), rs);
}

bool EntityFamilySQLMemberExists(int16_t familyNo, int16_t entityNo) {
    bool exists = false;
    auto run = Runner(QStringLiteral("SQL Record Exist Error"), forFamilyUpper(familyNo));
    run.step([&] { openRead(); });
    run.step([&] {
        moduleRs = Run(QStringLiteral("SELECT Family_No FROM EntityFamily WHERE Family_No = ") + num(familyNo) +
                       QStringLiteral(" AND Entity_No = ") + num(entityNo));
        exists = moduleRs && !moduleRs->eof();
    });
    closeRead();
    return exists;
}

void EntityFamilySQLUpdate(int16_t familyNo, int16_t entityNo) {
    auto run = Runner(QStringLiteral("SQL Update Error"), forFamilyUpper(familyNo));
    run.step([&] { openUpdate(); });
    run.step([&] {
        Run(QStringLiteral("UPDATE EntityFamily SET Entity_No=") + db::QuoteSqlInt(entityNo) +
            QStringLiteral(" WHERE Family_No = ") + num(familyNo) + QStringLiteral(" AND Entity_No = ") + num(entityNo));
    });
    closeUpdate();
}

// Removes just the row: the orders behind it keep their gap and the family gets no stamp.
// EntityFamilySQLDeleteEntity does both.
void EntityFamilySQLDelete(int16_t familyNo, int16_t entityNo) {
    auto run = Runner(QStringLiteral("SQL Delete Error"), forFamilyUpper(familyNo));
    run.step([&] { openUpdate(); });
    run.step([&] {
        Run(QStringLiteral("DELETE FROM EntityFamily WHERE Family_No = ") + num(familyNo) +
            QStringLiteral(" AND Entity_No = ") + num(entityNo));
    });
    closeUpdate();
}

void EntityFamilySQLDeleteFamily(int16_t familyNo) {
    auto run = Runner(QStringLiteral("SQL Delete Error"), forFamilyUpper(familyNo));
    run.step([&] { openUpdate(); });
    run.step([&] { Run(QStringLiteral("DELETE FROM EntityFamily WHERE Family_No = ") + num(familyNo)); });
    closeUpdate();
}

void EntityFamilySQLDropTable(const QString& database) {
    auto run = Runner(QStringLiteral("SQL Delete Error"), QStringLiteral("for Droping Table:") + kTable);
    run.step([&] {
        Run(database.isEmpty() ? QStringLiteral("DROP TABLE EntityFamily")
                               : QStringLiteral("DROP TABLE ") + db::SqlQualifiedName(database, kTable));
    });
}

void EntityFamilySQLBackup(const QString& targetDatabase, const QString& sourceDatabase, bool append) {
    auto run = Runner(QStringLiteral("SQL BACKUP"), QStringLiteral("for EntityFamily"));
    run.step([&] { Run(db::CopyTableSql(kTable, targetDatabase, sourceDatabase, append)); });
}

// ---- schema

bool EntityFamilyTableExists(const QString& database) {
    return db::TableExists(database.isEmpty() ? kTable : db::SqlQualifiedName(database, kTable));
}

// The table of new books (the schema file's), without the key the start-up drops from the table right after the
// upgrade: made with it, MariaDB would keep the key's columns NOT NULL once the key is gone.
void EntityFamilySQLCreateTable() {
    db::ExecuteDDL(kTable, db::ddl::BooksTableCreateSql(kTable, db::GetDBType()), QString());
}

void EntityFamilySQLAddPrimaryKey() {
    auto run = Runner(QStringLiteral("SQL EntityFamily Add Primary Key Error"), QStringLiteral("for table") + kTable);
    run.step([&] {
        // The database refuses the key while two rows hold the same pair, so repeated memberships
        // must be gone first.
        Run(QStringLiteral("ALTER TABLE EntityFamily ADD CONSTRAINT ") + db::PrimaryKeyName(kTable) +
            QStringLiteral(" PRIMARY KEY (Family_No, Entity_No )"));
    });
}

void EntityFamilySQLAddEntityOrder() {
    try {
        if (!EntityFamilyTableExists()) return;
        // An existing column ends the function, so calling it again does not renumber anything.
        if (hasEntityOrder()) return;
        std::vector<std::pair<int, int>> pairs;
        const RecordSetPtr rs = Run(QStringLiteral("SELECT Family_No,Entity_No FROM EntityFamily"));
        for (; rs && !rs->eof(); rs->MoveNext()) pairs.emplace_back(rs->Field(0).toInt(), rs->Field(1).toInt());
        // An added column is empty on every back-end; the rows are numbered 1, 2, 3 ... across the table, all or
        // nothing, after the column change (which a server commits by itself).
        Run(QStringLiteral("ALTER TABLE EntityFamily ADD COLUMN Entity_Order integer"));
        if (pairs.empty()) return;
        families::Transaction transaction;
        Run(QStringLiteral("DELETE FROM EntityFamily"));
        // The number runs on across families: pairs (1,5), (1,8), (2,5) get 1, 2, 3.
        // EntityFamilySQLRebuildKey would give them 1, 2, 1. The rows are written anew from memory
        // with three columns.
        int order = 0;
        for (const auto& [family, entity] : pairs)
            Run(QStringLiteral("INSERT INTO EntityFamily (Family_No,Entity_No,Entity_Order) VALUES (") + num(family) +
                QStringLiteral(",") + num(entity) + QStringLiteral(",") + num(++order) + QStringLiteral(")"));
        if (!transaction.Commit()) throw platform::RuntimeError(platform::kErrCommand, QStringLiteral("Commit failed"));
    } catch (const platform::RuntimeError& e) {
        families::OkBox(platform::SignedNumberText(e.number()) + QStringLiteral(" ") + e.description());
    }
}

bool EntityFamilyHasLastUpdated() {
    // Selecting a column that does not exist fails, and that failure is the answer; it is asked
    // silently because it is no error here.
    return families::RunSilent(QStringLiteral("SELECT EntityFamily_Last_Updated FROM EntityFamily"));
}

void EntityFamilySQLRebuildKey() {
    if (!EntityFamilyTableExists()) return;
    const bool hasOrder = hasEntityOrder();
    std::vector<std::pair<int, int>> pairs;
    // Sorting by family is needed because the numbering below restarts whenever the family
    // changes; a family split into two runs would get its orders twice. Entity_Order may be named
    // only when the column exists.
    const RecordSetPtr rs = Run(QStringLiteral("SELECT Family_No,Entity_No FROM EntityFamily ORDER BY Family_No") +
                                (hasOrder ? QStringLiteral(",Entity_Order") : QString()));
    for (; rs && !rs->eof(); rs->MoveNext()) pairs.emplace_back(rs->Field(0).toInt(), rs->Field(1).toInt());
    // The result is not looked at, so a table that already has its key goes on to the steps below.
    families::RunSilent(QStringLiteral("ALTER TABLE EntityFamily ADD CONSTRAINT ") + db::PrimaryKeyName(kTable) +
                        QStringLiteral(" PRIMARY KEY (Family_No,Entity_No)"));
    if (hasOrder) Run(families::AlterColumnSql(kTable, QStringLiteral("Entity_Order"), QStringLiteral("integer")));
    else Run(QStringLiteral("ALTER TABLE EntityFamily ADD COLUMN Entity_Order integer"));
    if (pairs.empty()) return;
    families::Transaction transaction;
    Run(QStringLiteral("DELETE FROM EntityFamily"));
    int family = 0, order = 0;
    for (size_t i = 0; i < pairs.size(); ++i) {
        // A new family starts again at 1. Pairs (3,7), (3,2), (5,7) get 1, 2 and 1, so the members
        // keep their sequence while gaps and missing orders disappear.
        if (i == 0 || pairs[i].first != family) {
            family = pairs[i].first;
            order = 0;
        }
        Run(QStringLiteral("INSERT INTO EntityFamily (Family_No,Entity_No,Entity_Order) VALUES (") + num(family) +
            QStringLiteral(",") + num(pairs[i].second) + QStringLiteral(",") + num(++order) + QStringLiteral(")"));
    }
    // Thrown to the caller, whereas EntityFamilySQLAddEntityOrder shows its errors in a box.
    if (!transaction.Commit()) throw platform::RuntimeError(platform::kErrCommand, QStringLiteral("Commit failed"));
}

void EntityFamilySQLAddLastUpdated() {
    auto run = Runner(QStringLiteral("SQL Alter Table Error"), QStringLiteral("for table: ") + kTable);
    run.step([&] { Run(QStringLiteral("ALTER TABLE EntityFamily ADD EntityFamily_Last_Updated datetime")); });
    // Existing rows get the present time, since a NULL would fail the comparison in
    // EntityFamilyModificationSearch. The column must have been added before.
    run.step([&] { Run(QStringLiteral("UPDATE EntityFamily SET EntityFamily_Last_Updated = ") + families::Now()); });
}

void EntityFamilySQLDeleteOrphans() {
    auto run = Runner(QStringLiteral("EntityFamily clean up Error:"), QStringLiteral("for table") + kTable);
    // Removes memberships whose entity has no row at all; one merely marked as deleted keeps its
    // memberships. Gaps left in the orders are not closed here.
    run.step([&] { Run(QStringLiteral("DELETE FROM EntityFamily WHERE Entity_No NOT IN (SELECT Entity_No FROM Entity)")); });
}

void DropEntityFamilyPrimaryKey() {
    QString keyName;
    // The name is asked of the database, because DROP CONSTRAINT needs the one really in use.
    // Without a key there is nothing to drop.
    db::GetPrimaryKeyName(kTable, keyName, QString());
    if (keyName.isEmpty()) return;
    // MariaDB names every primary key PRIMARY and drops it by its own phrase.
    const QString statement = families::CurrentBackend() == platform::Backend::MySql
                                  ? QStringLiteral("ALTER TABLE EntityFamily DROP PRIMARY KEY")
                                  : QStringLiteral("ALTER TABLE EntityFamily DROP CONSTRAINT ") + keyName;
    auto run = Runner(QStringLiteral("SQL EntityFamily Drop Primary Key Error"), QStringLiteral("for table") + kTable);
    run.step([&] { openUpdate(); });
    run.step([&] { moduleRs = Run(statement); });
    closeUpdate();
}

}  // namespace families::entity_family
