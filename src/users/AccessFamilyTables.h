#pragma once
// Entity access groups: AccessFamily (the groups), AccessFamilyEntity (their entities) and AccessFamilyUser (their
// users; group 0 means all entities and has no AccessFamily row). Every operation of more than one statement runs
// in one transaction; ids are 64-bit.
#include <QDateTime>
#include <QString>
#include <vector>

namespace users::access_family {

QString AccessFamilyFieldName(int index);  // 1 "Id", 2 "FamilyName", 3 "LastModified"
struct Group {
    qint64 id = 0;
    QString name;
};
// The groups changed on or after `since`, highest number first.
std::vector<Group> AccessFamilySQLReadList(const QDateTime& since);
bool AccessFamilySQLExists(const QString& name);
void AccessFamilySQLAdd(const QString& name);  // unless a group of the trimmed name exists
int AccessFamilySQLRename(qint64 group, const QString& name);  // 1 when run
// Deletes the group with its entity and user rows.
void AccessFamilySQLDelete(qint64 group);
// The numbers, in their order, that have no AccessFamily row.
std::vector<qint64> AccessFamilySQLMissingIds(const std::vector<qint64>& groups);
void AccessFamilySQLCopyTable(const QString& targetDatabase, const QString& sourceDatabase, bool append);

}  // namespace users::access_family

namespace users::access_family_entity {

QString AccessFamilyEntityFieldName(int index);  // 1 "AccessFamilyId", 2 "EntityId"
void AccessFamilyEntitySQLAdd(qint64 group, qint64 entity);     // unless present; stamps the group
void AccessFamilyEntitySQLRemove(qint64 group, qint64 entity);  // stamps the group
bool AccessFamilyEntitySQLExists(qint64 group, qint64 entity);
struct GroupEntity {
    qint64 entityNo = 0;
    QString name;  // "" for an entity that is gone
    bool deleted = false;
};
std::vector<GroupEntity> AccessFamilyEntitySQLReadGroup(qint64 group);
// The numbers, in their order, that the group does not hold.
std::vector<qint64> AccessFamilyEntitySQLNotInGroup(qint64 group, const std::vector<qint64>& entities);
void AccessFamilyEntitySQLPurgeDeleted();
void AccessFamilyEntitySQLCopyTable(const QString& targetDatabase, const QString& sourceDatabase, bool append);

}  // namespace users::access_family_entity

namespace users::access_family_user {

QString AccessFamilyUserFieldName(int index);  // 1 "AccessFamilyId", 2 "UserId"
void AccessFamilyUserSQLAdd(qint64 group, qint64 user);  // unless present; no stamp
// Adds the named user when its LoginUser id is above 1.
void AccessFamilyUserSQLAddByName(qint64 group, const QString& userName);
void AccessFamilyUserSQLRemove(qint64 group, qint64 user);  // stamps the group
struct GroupUser {
    qint64 userId = 0;
    QString name;
};
std::vector<GroupUser> AccessFamilyUserSQLReadGroup(qint64 group);
// Adds the entity to every group of the user (an id above 1).
void AddEntityToUserAccessFamilies(const QString& userName, qint64 entity);
void AccessFamilyUserSQLCopyTable(const QString& targetDatabase, const QString& sourceDatabase, bool append);

}  // namespace users::access_family_user
