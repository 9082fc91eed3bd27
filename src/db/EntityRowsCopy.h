#pragma once
// The entity-wide members every table module shares beyond TableModule's own: back up an entity's rows into
// another database, restore them from a backup file, and copy them to another entity number through the scratch
// table "tmptable". Each runs as one member: open for writing, its steps under the table form of the error box
// ("SQL BACKUP" / "SQL RESTORE" / "SQL COPY", "for <short name>"), the close on every path.
#include <QString>

#include "db/TableModule.h"

namespace EntityRowsCopy {

// CopyTableSql(table, target, source, append) + " WHERE " + entity column + " = " + entity.
QString BackupSql(const SubSQLbas::TableModule& module, long entity, const QString& targetDatabase,
                  const QString& sourceDatabase, bool append);
void BackupEntity(SubSQLbas::TableModule& module, long entity, const QString& targetDatabase,
                  const QString& sourceDatabase, bool append);
// Reads "SELECT * FROM table WHERE  <entity column> = n" on a connection to the backup file and adds every row to
// the live table, field by name, with the entity column set to the target entity.
void RestoreEntity(SubSQLbas::TableModule& module, long targetEntity, const QString& backupFile, long backupEntity);
// The four tmptable statements. A tmptable left from an earlier copy is dropped first, and the later statements
// run only when the one before them did.
void CopyEntity(SubSQLbas::TableModule& module, long sourceEntity, long targetEntity);

}  // namespace EntityRowsCopy
