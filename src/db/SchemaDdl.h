#pragma once
// CREATE TABLE text of the catalog's tables for each back-end: "ACCESS" (our SQLite file), "MYSQL" (MariaDB) and
// "MSSQL". Identifiers are quoted in each back-end's way, so column names that are keywords ("Default", "Status")
// stay plain names.
#include <QString>
#include <QStringList>

#include "db/SchemaCatalog.h"

namespace db::ddl {

// "ACCESS" and any unknown value give the SQLite forms.
QString QuoteIdentifier(const QString& name, const QString& dbType);
QString ColumnType(const SchemaColumn& column, const QString& dbType);
QString CreateTableSql(const SchemaTable& table, const QString& dbType);
QStringList SeedSql(const SchemaTable& table, const QString& dbType);
// The CREATE TABLE of a books table of the built-in catalog (data/schema/tables.schema), as the schema files give it:
// what the start-up upgrade runs for a table the books lack, so that it is the table of new books. "" for a name the
// catalog does not hold.
QString BooksTableCreateSql(const QString& table, const QString& dbType);
// Every CREATE TABLE of the database, then the rows it starts with.
QStringList CreateDatabaseStatements(const QString& database, const QString& dbType,
                                     const SchemaCatalog& catalog = SchemaCatalog::instance());
// The same as one script, each statement ended by ";" and a line break, under a header comment.
QString ScriptText(const QString& database, const QString& dbType,
                   const SchemaCatalog& catalog = SchemaCatalog::instance());

}  // namespace db::ddl
