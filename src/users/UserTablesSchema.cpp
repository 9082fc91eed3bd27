#include "users/UserTablesSchema.h"

#include <QRegularExpression>

#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"

namespace users {
namespace {

enum class Kind { Sqlite, MariaDb, MsSql };

Kind kindOf(const QString& dbType) {
    const QString t = dbType.trimmed().toUpper();
    if (t == QLatin1String("MYSQL")) return Kind::MariaDb;
    if (t == QLatin1String("MSSQL")) return Kind::MsSql;
    return Kind::Sqlite;
}

// The suite's statement with its auto-numbered key and NOW() in the back-end's form.
QString inDialect(QString sql, const QString& dbType) {
    static const QRegularExpression counter(QStringLiteral(R"((\w+) autoincrement)"));
    switch (kindOf(dbType)) {
    case Kind::Sqlite:
        // An INTEGER column that is the table's whole key numbers new rows by itself.
        sql.replace(counter, QStringLiteral("\\1 INTEGER"));
        sql.replace(QStringLiteral("NOW()"), QStringLiteral("(datetime('now','localtime'))"));
        break;
    case Kind::MariaDb:
        sql.replace(counter, QStringLiteral("\\1 INTEGER NOT NULL AUTO_INCREMENT"));
        sql.replace(QStringLiteral("NOW()"), QStringLiteral("CURRENT_TIMESTAMP"));
        break;
    case Kind::MsSql: {
        sql.replace(counter, QStringLiteral("\\1 INT IDENTITY(1,1)"));
        sql.replace(QStringLiteral("NOW()"), QStringLiteral("GETDATE()"));
        // SQL Server wants each constraint name once in the database: the key is named after its table.
        static const QRegularExpression table(QStringLiteral(R"(^CREATE TABLE (\w+))"));
        sql.replace(QStringLiteral("CONSTRAINT PrimaryKey "),
                    QStringLiteral("CONSTRAINT PK_") + table.match(sql).captured(1) + QLatin1Char(' '));
        break;
    }
    }
    return sql;
}

void create(const QString& table, const QString& sql) { db::ExecuteDDL(table, sql, QString()); }

}  // namespace

QString UserActivityCreateSql(const QString& dbType) {
    return inDialect(QStringLiteral("CREATE TABLE UserActivity (Id autoincrement,UserName text not null, App tinyint not "
                                    "null, LastHeartBeat datetime not null, CONSTRAINT PrimaryKey PRIMARY KEY (Id))"),
                     dbType);
}

QString LoginUserCreateSql(const QString& dbType) {
    return inDialect(QStringLiteral("CREATE TABLE LoginUser (User_Id autoincrement,User_Name text not null,  CONSTRAINT "
                                    "PrimaryKey PRIMARY KEY (User_Id))"),
                     dbType);
}

QString AccessFamilySettingsCreateSql(const QString& dbType) {
    return inDialect(QStringLiteral("CREATE TABLE AccessFamilySettings (Id autoincrement,SettingName varchar(255) not "
                                    "null, SettingValue varchar(255), SettingType integer, CONSTRAINT PrimaryKey PRIMARY "
                                    "KEY (Id))"),
                     dbType);
}

QString AccessFamilySettingsDefaultRowSql() {
    return QStringLiteral("INSERT INTO AccessFamilySettings(SettingName, SettingValue, SettingType) VALUES('Enabled', "
                          "'false', 0)");
}

QString AccessFamilyCreateSql(const QString& dbType) {
    return inDialect(QStringLiteral("CREATE TABLE AccessFamily (Id autoincrement,FamilyName text not null, LastModified "
                                    "datetime default NOW(), CONSTRAINT PrimaryKey PRIMARY KEY (Id))"),
                     dbType);
}

QString AccessFamilyEntityCreateSql(const QString& dbType) {
    return inDialect(QStringLiteral("CREATE TABLE AccessFamilyEntity (AccessFamilyId integer not null,EntityId integer "
                                    "not null,  CONSTRAINT PrimaryKey PRIMARY KEY (AccessFamilyId,EntityId))"),
                     dbType);
}

QString AccessFamilyUserCreateSql(const QString& dbType) {
    return inDialect(QStringLiteral("CREATE TABLE AccessFamilyUser (AccessFamilyId integer not null,UserId integer not "
                                    "null,  CONSTRAINT PrimaryKey PRIMARY KEY (AccessFamilyId,UserId))"),
                     dbType);
}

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
