#pragma once
// The tables of the users and sessions (UserActivity, LoginUser, AccessFamilySettings, AccessFamily,
// AccessFamilyEntity, AccessFamilyUser): their CREATE TABLE statements, which the start-up upgrade runs when a
// table is missing. The other members of their modules live with the users subsystem.
#include <QString>

namespace users {
// The statement of a table for a back-end ("ACCESS", "MYSQL", "MSSQL"; anything else is ACCESS): the schema file's
// table (data/schema/tables.schema) in that back-end's form, so that the upgrade makes the tables of new books.
QString UserActivityCreateSql(const QString& dbType);
QString LoginUserCreateSql(const QString& dbType);
QString AccessFamilySettingsCreateSql(const QString& dbType);
QString AccessFamilySettingsDefaultRowSql();
QString AccessFamilyCreateSql(const QString& dbType);
QString AccessFamilyEntityCreateSql(const QString& dbType);
QString AccessFamilyUserCreateSql(const QString& dbType);

void UserActivitySQLCreateTable();
}
namespace users {
void LoginUserSQLCreateTable();
}
namespace users {
// Creates the table and its one row: "Enabled" = "false".
void AccessFamilySettingsSQLCreateTable();
}
namespace users {
void AccessFamilySQLCreateTable();
}
namespace users {
void AccessFamilyEntitySQLCreateTable();
}
namespace users {
void AccessFamilyUserSQLCreateTable();
}
