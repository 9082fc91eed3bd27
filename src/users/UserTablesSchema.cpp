#include "users/UserTablesSchema.h"

#include "db/SchemaDdl.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"

namespace users {
namespace {

// The schema file's table in the back-end's form: the suite's statements (Jet's "autoincrement" key, "text",
// "tinyint") mean the schema's counter key, text(255) and byte columns, and written from the schema the tables the
// upgrade makes are those of new books. On SQLite the key is then an AUTOINCREMENT one: a plain INTEGER key hands a
// deleted highest number out again, and a session's heartbeats and its end would then reach another copy's row.
QString catalogCreateSql(const char* table, const QString& dbType) {
    return db::ddl::BooksTableCreateSql(QLatin1String(table), dbType);
}

void create(const QString& table, const QString& sql) { db::ExecuteDDL(table, sql, QString()); }

}  // namespace

QString UserActivityCreateSql(const QString& dbType) { return catalogCreateSql("UserActivity", dbType); }

QString LoginUserCreateSql(const QString& dbType) { return catalogCreateSql("LoginUser", dbType); }

QString AccessFamilySettingsCreateSql(const QString& dbType) { return catalogCreateSql("AccessFamilySettings", dbType); }

QString AccessFamilySettingsDefaultRowSql() {
    return QStringLiteral("INSERT INTO AccessFamilySettings(SettingName, SettingValue, SettingType) VALUES('Enabled', "
                          "'false', 0)");
}

QString AccessFamilyCreateSql(const QString& dbType) { return catalogCreateSql("AccessFamily", dbType); }

QString AccessFamilyEntityCreateSql(const QString& dbType) { return catalogCreateSql("AccessFamilyEntity", dbType); }

QString AccessFamilyUserCreateSql(const QString& dbType) { return catalogCreateSql("AccessFamilyUser", dbType); }

void UserActivitySQLCreateTable() {
    users::create(QStringLiteral("UserActivity"), users::UserActivityCreateSql(db::GetDBType()));
}

void LoginUserSQLCreateTable() {
    users::create(QStringLiteral("LoginUser"), users::LoginUserCreateSql(db::GetDBType()));
}

void AccessFamilySettingsSQLCreateTable() {
    const QString table = QStringLiteral("AccessFamilySettings");
    users::create(table, users::AccessFamilySettingsCreateSql(db::GetDBType()));
    db::RecordSetPtr rs;
    db::OpenTableUpdate(table, rs);
    long error = 0;
    db::ExecuteSQL(users::AccessFamilySettingsDefaultRowSql(), rs, error, false);
    db::CloseTableUpdate(table, rs);
}

void AccessFamilySQLCreateTable() {
    users::create(QStringLiteral("AccessFamily"), users::AccessFamilyCreateSql(db::GetDBType()));
}

void AccessFamilyEntitySQLCreateTable() {
    users::create(QStringLiteral("AccessFamilyEntity"),
                             users::AccessFamilyEntityCreateSql(db::GetDBType()));
}

void AccessFamilyUserSQLCreateTable() {
    users::create(QStringLiteral("AccessFamilyUser"),
                             users::AccessFamilyUserCreateSql(db::GetDBType()));
}
}  // namespace users
