#pragma once
// The entity-wide members every table module shares beyond TableModule's own: back up an entity's rows into
// another database, restore them from a backup file, and copy them to another entity number through the scratch
// table "tmptable". Each runs as one member: open for writing, its steps under the table form of the error box
// ("SQL BACKUP" / "SQL RESTORE" / "SQL COPY", "for <short name>"), the close on every path.
#include <QMap>
#include <QString>
#include <QStringList>

#include "db/TableModule.h"

namespace db {

// CopyTableSql(table, target, source, append) + " WHERE " + entity column + " = " + entity.
QString BackupSql(const db::TableModule& module, long entity, const QString& targetDatabase,
                  const QString& sourceDatabase, bool append);
void BackupEntity(db::TableModule& module, long entity, const QString& targetDatabase,
                  const QString& sourceDatabase, bool append);
// Reads "SELECT * FROM table WHERE  <entity column> = n" on a connection to the backup file and adds every row to
// the live table, field by name, with the entity column set to the target entity. A row the live table refuses
// shows the member's box: Retry adds it again, Ignore passes over it, Abort ends the restore. True when every row
// was added; false when the restore was left by Abort or a row was passed over.
bool RestoreEntity(db::TableModule& module, long targetEntity, const QString& backupFile, long backupEntity);
// The four tmptable statements. A tmptable left from an earlier copy is dropped first, and the later statements
// run only when the one before them did.
void CopyEntity(db::TableModule& module, long sourceEntity, long targetEntity);

}  // namespace db

// ---- steps of the all-or-nothing entity operations (db). Statements run through the executor and throw
// their failure (platform::RuntimeError), so that the caller's transaction can roll back; nothing here shows a box.
namespace db {

// The columns of a table as the database has them ("" database: the live one; otherwise a database named as
// SqlQualifiedName names it, which must be reachable on the program's connection). Throws when the table is missing.
QStringList TableColumns(const QString& database, const QString& table);
bool TableExistsIn(const QString& database, const QString& table);
// A column name quoted for the current back-end.
QString QuotedColumn(const QString& column);
// The live table's own name of a field read from another table (a backup's), quoted: never the text as read.
// Throws (3265) when the live table has no such column.
QString LiveColumnOf(const QStringList& live, const QString& field);
// "DELETE FROM <qualified table> WHERE <entity column> = n [AND Yr = year]" (year -1: every year).
QString DeleteEntityRowsSql(const db::TableModule& module, long entity, const QString& database, int year = -1);
// One INSERT ... SELECT that copies the entity's rows of sourceDatabase into targetDatabase (either may be the live
// one) under toEntity, over the columns both tables have (the target's order). values replaces columns by literals.
QString CopyEntityRowsSql(const db::TableModule& module, const QString& targetDatabase,
                          const QString& sourceDatabase, long fromEntity, long toEntity, int year = -1,
                          const QMap<QString, QString>& values = {});
// Runs one statement of a step; a failure is thrown.
void RunStep(const QString& sql);

}  // namespace db
