/*
 * Builds and runs the SQL for access groups and for the entities and users that belong to them.
 * The reads and writes pass their statements as a lambda to operation(), which opens the table,
 * runs the lambda as a step and closes the table; results come back through variables captured by
 * reference, so a body that ends early leaves the starting value or a partly filled list. Bodies
 * that hold a sql::Transaction must reach Commit() for their writes to count. LastModified of a
 * group is the mark of change that AccessFamilySQLReadList filters on.
 */
#include "users/AccessFamilyTables.h"

#include <algorithm>

#include "app/MessageBoxes.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "users/LoginUserTable.h"
#include "users/UserSql.h"

namespace users {
namespace {

QString num(qint64 n) { return QString::number(n); }

// The index counts from 1: with three names, 1 to 3 map to names[0] to names[2], while 0 or 4
// shows the box and gives an empty string.
QString fieldName(int index, const QStringList& names, const char* function) {
    if (index >= 1 && index <= names.size()) return names[index - 1];
    app::PlainBox(QStringLiteral("invalid Index") + platform::SignedNumberText(index) + QStringLiteral(" for ") +
                  QLatin1String(function) + QStringLiteral("()"));
    return QString();
}

// One operation on the table: its record set opened for reading or update, the body with its box, closed after.
template <typename Body>
void operation(const QString& table, bool read, const QString& caption, const QString& tail, Body body) {
    db::RecordSetPtr rs;
    auto run = sql::OperationRunner(caption, tail);
    run.step([&] { read ? db::OpenTableRead(table, rs) : db::OpenTableUpdate(table, rs); });
    run.step([&] { body(rs); });
    // The close stands outside the steps and follows the same flag as the open, so a return inside
    // the body's lambda still arrives here.
    read ? db::CloseTableRead(table, rs) : db::CloseTableUpdate(table, rs);
}

// The null and isOpen() tests come first so that eof() is asked only of an open record set.
bool hasRow(const db::RecordSetPtr& rs) { return rs && rs->isOpen() && !rs->eof(); }

// Callers run this inside their own transaction, so that the stamp and the row change are
// committed together. Group 0 has no AccessFamily row, so for it the update matches nothing.
QString stamp(qint64 group) {
    return QStringLiteral("UPDATE AccessFamily SET LastModified = ") + sql::Now() + QStringLiteral("  WHERE Id = ") +
           num(group);
}

// {3, 7} gives "3,7" for use inside IN (...). An empty vector would leave an empty IN () in the
// statement, so callers return before building one.
QString list(const std::vector<qint64>& numbers) {
    QStringList parts;
    for (qint64 n : numbers) parts << num(n);
    return parts.join(QLatin1Char(','));
}

// The numbers of the input the found rows do not hold, in input order.
std::vector<qint64> missing(const std::vector<qint64>& input, std::vector<qint64> found) {
    // binary_search needs ascending order; sorting the by-value copy here keeps the result
    // independent of the ORDER BY in the caller's query.
    std::sort(found.begin(), found.end());
    std::vector<qint64> out;
    // Duplicates in the input stay: input {5, 2, 5} with found {2} gives {5, 5}.
    for (qint64 n : input)
        if (!std::binary_search(found.begin(), found.end(), n)) out.push_back(n);
    return out;
}

// Opened for update because the statement from db::CopyTableSql writes to a table, even though the
// source is only read.
void copyTable(const QString& table, const QString& target, const QString& source, bool append) {
    operation(table, false, QStringLiteral("SQL BACKUP"), QStringLiteral("for ") + table,
              [&](db::RecordSetPtr& rs) { sql::Run(db::CopyTableSql(table, target, source, append), rs); });
}

}  // namespace

namespace access_family {
namespace {
const QString kTable = QStringLiteral("AccessFamily");
}

QString AccessFamilyFieldName(int index) {
    return fieldName(index, {QStringLiteral("Id"), QStringLiteral("FamilyName"), QStringLiteral("LastModified")},
                     "AccessFamilyFieldName$");
}

// LastModified serves as the filter and is not handed back. Adding or removing an entity stamps
// the group and so brings it into this list, while adding a user does not.
std::vector<Group> AccessFamilySQLReadList(const QDateTime& since) {
    std::vector<Group> out;
    operation(kTable, true, QStringLiteral("SQL Family Insert Error"), QString(), [&](db::RecordSetPtr& rs) {
        sql::Run(QStringLiteral("SELECT Id,FamilyName,LastModified FROM AccessFamily WHERE LastModified >= ") +
                     db::SqlDateTimeLiteral(since) + QStringLiteral(" ORDER BY Id DESC"),
                 rs);
        for (; hasRow(rs); rs->MoveNext())
            out.push_back({sql::FieldId(rs, QStringLiteral("Id")), sql::FieldText(rs, QStringLiteral("FamilyName"))});
    });
    return out;
}

// The name is trimmed as in AccessFamilySQLAdd and AccessFamilySQLRename, so " Sales " finds
// "Sales". The database compares, so whether case counts depends on the back-end.
bool AccessFamilySQLExists(const QString& name) {
    bool found = false;
    operation(kTable, true, QStringLiteral("SQL Access Family Existence check Error: "), QString(),
              [&](db::RecordSetPtr& rs) {
                  sql::Run(QStringLiteral("SELECT * FROM AccessFamily WHERE FamilyName = ") +
                               db::QuoteSqlText(name.trimmed()),
                           rs);
                  found = hasRow(rs);
              });
    return found;
}

void AccessFamilySQLAdd(const QString& name) {
    operation(kTable, false, QStringLiteral("SQL Add Access Family Error:"), QString(), [&](db::RecordSetPtr& rs) {
        sql::Transaction transaction;
        sql::Run(QStringLiteral("SELECT * FROM AccessFamily WHERE FamilyName=") + db::QuoteSqlText(name.trimmed()), rs);
        // Leaves only the lambda: Commit() is not reached, nothing has been written by then, and
        // operation() still closes the table.
        if (hasRow(rs)) return;
        sql::Run(QStringLiteral("INSERT INTO AccessFamily(FamilyName) VALUES(") + db::QuoteSqlText(name.trimmed()) +
                     QLatin1Char(')'),
                 rs);
        transaction.Commit();
    });
}

int AccessFamilySQLRename(qint64 group, const QString& name) {
    int result = 0;
    operation(kTable, false, QStringLiteral("SQL Rename Access Family Error:"), QString(), [&](db::RecordSetPtr& rs) {
        sql::Run(QStringLiteral("UPDATE AccessFamily SET FamilyName=") + db::QuoteSqlText(name.trimmed()) +
                     QStringLiteral(", LastModified= ") + sql::Now() + QStringLiteral("  WHERE Id=") + num(group),
                 rs);
        // Reached when the statement has run without leaving the step. It is no row count, so an
        // Id that matches no group gives 1 as well.
        result = 1;
    });
    return result;
}

void AccessFamilySQLDelete(qint64 group) {
    operation(kTable, false, QStringLiteral("SQL Delete Access Family Error:"), QString(), [&](db::RecordSetPtr& rs) {
        // One transaction for the three deletes, so that no entity or user rows stay behind for a
        // group that is gone.
        sql::Transaction transaction;
        sql::Run(QStringLiteral("DELETE FROM AccessFamily WHERE Id=") + num(group), rs);
        sql::Run(QStringLiteral("DELETE FROM AccessFamilyEntity WHERE AccessFamilyId=") + num(group), rs);
        sql::Run(QStringLiteral("DELETE FROM AccessFamilyUser WHERE AccessFamilyId=") + num(group), rs);
        transaction.Commit();
    });
}

// Asks for the rows that exist and returns the rest of the input. Group 0 has no AccessFamily row,
// so a 0 in the input comes back as missing.
std::vector<qint64> AccessFamilySQLMissingIds(const std::vector<qint64>& groups) {
    if (groups.empty()) return {};
    std::vector<qint64> found;
    operation(kTable, true, QStringLiteral("SQL Table Read Error"), QStringLiteral("for table: AccessFamily"),
              [&](db::RecordSetPtr& rs) {
                  sql::Run(QStringLiteral("SELECT Id FROM AccessFamily WHERE Id IN (") + list(groups) +
                               QStringLiteral(") ORDER BY Id"),
                           rs);
                  for (; hasRow(rs); rs->MoveNext()) found.push_back(sql::FirstFieldId(rs));
              });
    return missing(groups, found);
}

void AccessFamilySQLCopyTable(const QString& target, const QString& source, bool append) {
    copyTable(kTable, target, source, append);
}

}  // namespace access_family

namespace access_family_entity {
namespace {
const QString kTable = QStringLiteral("AccessFamilyEntity");
// Starts with a space so that it can follow the table name directly: group 4 and entity 17 give "
// WHERE AccessFamilyId=4 AND EntityId=17". Add, remove and the existence check share it and so
// mean the same row.
QString where(qint64 group, qint64 entity) {
    return QStringLiteral(" WHERE AccessFamilyId=") + num(group) + QStringLiteral(" AND EntityId=") + num(entity);
}
}  // namespace

QString AccessFamilyEntityFieldName(int index) {
    return fieldName(index, {QStringLiteral("AccessFamilyId"), QStringLiteral("EntityId")},
                     "AccessFamilyEntityFieldName$");
}

void AccessFamilyEntitySQLAdd(qint64 group, qint64 entity) {
    operation(kTable, false, QStringLiteral("SQL Add Entity to Access Family Error:"), QString(),
              [&](db::RecordSetPtr& rs) {
                  sql::Transaction transaction;
                  sql::Run(QStringLiteral("SELECT * FROM AccessFamilyEntity") + where(group, entity), rs);
                  if (!hasRow(rs))
                      sql::Run(QStringLiteral("INSERT INTO AccessFamilyEntity(AccessFamilyId,EntityId) VALUES(") +
                                   num(group) + QLatin1Char(',') + num(entity) + QLatin1Char(')'),
                               rs);
                  // Stands outside the if, so the group is stamped even when the entity was in it
                  // already.
                  sql::Run(stamp(group), rs);
                  transaction.Commit();
              });
}

void AccessFamilyEntitySQLRemove(qint64 group, qint64 entity) {
    operation(kTable, false, QStringLiteral("SQL Delete Entity from Access Family Error:"), QString(),
              [&](db::RecordSetPtr& rs) {
                  sql::Transaction transaction;
                  sql::Run(QStringLiteral("DELETE FROM AccessFamilyEntity") + where(group, entity), rs);
                  sql::Run(stamp(group), rs);
                  transaction.Commit();
              });
}

bool AccessFamilyEntitySQLExists(qint64 group, qint64 entity) {
    bool found = false;
    operation(kTable, true, QStringLiteral("SQL Entity/Access Family relationship Error: "), QString(),
              [&](db::RecordSetPtr& rs) {
                  sql::Run(QStringLiteral("SELECT * FROM AccessFamilyEntity") + where(group, entity), rs);
                  found = hasRow(rs);
              });
    return found;
}

std::vector<GroupEntity> AccessFamilyEntitySQLReadGroup(qint64 group) {
    std::vector<GroupEntity> out;
    operation(kTable, true, QStringLiteral("SQL Table Read Error"), QStringLiteral("for table: AccessFamilyEntity"),
              [&](db::RecordSetPtr& rs) {
                  // The LEFT JOIN keeps group rows whose number has no Entity row, so that they
                  // are still listed; Entity_Name and Deleted are NULL for them.
                  sql::Run(QStringLiteral("SELECT EntityId,Entity_Name,Deleted FROM AccessFamilyEntity LEFT JOIN "
                                          "Entity ON AccessFamilyEntity.EntityId = Entity.Entity_No WHERE "
                                          "AccessFamilyId = ") +
                               num(group) + QStringLiteral(" ORDER BY EntityId"),
                           rs);
                  for (; hasRow(rs); rs->MoveNext()) {
                      // NULL counts as not deleted and is tested first, so the parser never gets
                      // the text of a NULL. An entity that is gone thus shows as an empty name
                      // with deleted false.
                      const QVariant deleted = rs->Field(QStringLiteral("Deleted"));
                      out.push_back({sql::FieldId(rs, QStringLiteral("EntityId")),
                                     sql::FieldText(rs, QStringLiteral("Entity_Name")),
                                     !deleted.isNull() && db::ParseBoolText(deleted.toString())});
                  }
              });
    return out;
}

// Only stored rows count, for group 0 too, although it stands for all entities. A group holding 2
// and 9, asked about {9, 4, 2}, gives {4}.
std::vector<qint64> AccessFamilyEntitySQLNotInGroup(qint64 group, const std::vector<qint64>& entities) {
    if (entities.empty()) return {};
    std::vector<qint64> found;
    operation(kTable, true, QStringLiteral("SQL Table Read Error"), QStringLiteral("for table: AccessFamilyEntity"),
              [&](db::RecordSetPtr& rs) {
                  sql::Run(QStringLiteral("SELECT EntityId FROM AccessFamilyEntity WHERE AccessFamilyId = ") +
                               num(group) + QStringLiteral(" AND EntityId IN (") + list(entities) +
                               QStringLiteral(") ORDER BY EntityId"),
                           rs);
                  for (; hasRow(rs); rs->MoveNext()) found.push_back(sql::FirstFieldId(rs));
              });
    return missing(entities, found);
}

// Goes by the absence of an Entity row, not by the Deleted flag: an entity that is flagged but
// still stored keeps its group rows. No group is stamped.
void AccessFamilyEntitySQLPurgeDeleted() {
    operation(kTable, false, QStringLiteral("SQL clean deleted entities from Access Families Error:"), QString(),
              [&](db::RecordSetPtr& rs) {
                  sql::Run(QStringLiteral(
                               "DELETE FROM AccessFamilyEntity WHERE EntityId NOT IN  (SELECT Entity_No FROM Entity)"),
                           rs);
              });
}

void AccessFamilyEntitySQLCopyTable(const QString& target, const QString& source, bool append) {
    copyTable(kTable, target, source, append);
}

}  // namespace access_family_entity

namespace access_family_user {
namespace {
const QString kTable = QStringLiteral("AccessFamilyUser");
}

QString AccessFamilyUserFieldName(int index) {
    return fieldName(index, {QStringLiteral("AccessFamilyId"), QStringLiteral("UserId")}, "AccessFamilyUserFieldName$");
}

void AccessFamilyUserSQLAdd(qint64 group, qint64 user) {
    operation(kTable, false, QStringLiteral("Add User to Access Family error:"),
              QStringLiteral("for table: AccessFamilyUser"), [&](db::RecordSetPtr& rs) {
                  sql::Transaction transaction;
                  sql::Run(QStringLiteral("SELECT UserId FROM AccessFamilyUser WHERE AccessFamilyId=") + num(group) +
                               QStringLiteral(" AND UserId=") + num(user),
                           rs);
                  // A pair already present ends the lambda before Commit(), with nothing written,
                  // so repeating the call adds no second row.
                  if (hasRow(rs)) return;
                  sql::Run(QStringLiteral("INSERT INTO AccessFamilyUser(AccessFamilyId,UserId) VALUES (") +
                               num(group) + QLatin1Char(',') + num(user) + QLatin1Char(')'),
                           rs);
                  transaction.Commit();
              });
}

void AccessFamilyUserSQLAddByName(qint64 group, const QString& userName) {
    const qint64 id = login_user::LoginUserSQLGetId(userName);
    // LoginUserSQLGetId gives -1 for an unknown name, so this one test drops unknown users along
    // with ids 0 and 1; the caller is not told.
    if (id > 1) AccessFamilyUserSQLAdd(group, id);
}

void AccessFamilyUserSQLRemove(qint64 group, qint64 user) {
    operation(kTable, false, QStringLiteral("SQL Delete User from Access Family Error:"), QString(),
              [&](db::RecordSetPtr& rs) {
                  sql::Transaction transaction;
                  sql::Run(QStringLiteral("DELETE FROM AccessFamilyUser WHERE AccessFamilyId=") + num(group) +
                               QStringLiteral(" AND UserId=") + num(user),
                           rs);
                  // Unlike adding a user, removing one counts as a change of the group, even when
                  // no row matched.
                  sql::Run(stamp(group), rs);
                  transaction.Commit();
              });
}

std::vector<GroupUser> AccessFamilyUserSQLReadGroup(qint64 group) {
    std::vector<GroupUser> out;
    operation(kTable, true, QStringLiteral("SQL Table Read Error "), QStringLiteral(" for table: AccessFamilyUser"),
              [&](db::RecordSetPtr& rs) {
                  // The IS NOT NULL test takes out the unmatched rows of the LEFT JOIN: members
                  // without a LoginUser row are left out here, whereas
                  // AccessFamilyEntitySQLReadGroup keeps entities that are gone.
                  sql::Run(QStringLiteral("SELECT UserId,User_Name FROM AccessFamilyUser LEFT JOIN LoginUser ON "
                                          "AccessFamilyUser.UserId = LoginUser.User_Id WHERE AccessFamilyId = ") +
                               num(group) + QStringLiteral(" AND LoginUser.User_Name IS NOT NULL  ORDER BY UserId"),
                           rs);
                  for (; hasRow(rs); rs->MoveNext())
                      out.push_back({sql::FieldId(rs, QStringLiteral("UserId")),
                                     sql::FieldText(rs, QStringLiteral("User_Name"))});
              });
    return out;
}

// Each add is an operation with its own transaction, so a failure in one group does not undo the
// groups before it. The group list is complete, and its record set closed, before the first add
// opens another.
void AddEntityToUserAccessFamilies(const QString& userName, qint64 entity) {
    const qint64 id = login_user::LoginUserSQLGetId(userName);
    if (id < 2) return;
    for (qint64 group : login_user::LoginUserSQLGetAccessFamilies(id))
        access_family_entity::AccessFamilyEntitySQLAdd(group, entity);
}

void AccessFamilyUserSQLCopyTable(const QString& target, const QString& source, bool append) {
    copyTable(kTable, target, source, append);
}

}  // namespace access_family_user
}  // namespace users
