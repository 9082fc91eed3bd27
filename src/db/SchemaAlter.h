#pragma once
// Looks into the live database's layout (columns, declared types, keys) without a trace line, and builds the
// statements that change a layout in each back-end's form. The schema upgrade tests with these whether a change is
// already there before it makes it, and again afterwards to know that it took.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "platform/RecordSet.h"

namespace db {
using platform::RecordSetPtr;
}

namespace db::alter {

bool ColumnExists(const QString& table, const QString& column);
// The declared type in a neutral lower-case form: "int", "varchar(255)", "char(9)", "decimal(14,10)", "double",
// "date", "datetime", "text"; "" when the column does not exist.
QString ColumnType(const QString& table, const QString& column);
// The neutral form of a type text as a statement declares it ("integer", "long", "int(11)" -> "int").
QString NormalType(const QString& declared);
bool HasColumnType(const QString& table, const QString& column, const QString& declared);
bool HasPrimaryKey(const QString& table);
// The key columns in key order (empty when the table has no key).
QStringList PrimaryKeyColumns(const QString& table);
// True when the column numbers new rows by itself (counter / AUTO_INCREMENT / SQLite's integer key).
bool IsCounter(const QString& table, const QString& column);
// True when the column is a counter that never hands a number out again, also after the row that had the highest one
// was deleted: SQLite's INTEGER PRIMARY KEY only when declared AUTOINCREMENT; the servers' counters always.
bool KeepsCounterNumbers(const QString& table, const QString& column);

// ALTER TABLE t ALTER COLUMN c type (MariaDB: MODIFY COLUMN). SQLite has no such statement.
QString AlterColumnSql(const QString& table, const QString& column, const QString& type);
// Gives the column its new declared type through the executor: the statement above on the servers; on SQLite the
// table is built anew with the new type (rows converted, key and indexes kept) inside a savepoint, all or nothing.
// A counter type ("COUNTER(1,1)") makes the column the table's auto-numbered key. False when it failed.
bool RunAlterColumn(const QString& table, const QString& column, const QString& type, db::RecordSetPtr& rs);
// The column made the table's auto-numbered key (kept values stay).
bool RunMakeCounter(const QString& table, const QString& column, db::RecordSetPtr& rs);
// Adding columns: one statement on the servers, one per column on SQLite.
QStringList AddColumnsSql(const QString& table, const std::vector<std::pair<QString, QString>>& columns);
// The database's current date and time as an SQL expression.
QString NowSql();

}  // namespace db::alter
