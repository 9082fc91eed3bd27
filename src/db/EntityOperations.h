#pragma once
// db: the operations on all of an entity's rows in every table at once: delete them, copy the entity to a
// new number, back it up into another database, restore it (or one year) from a backup, delete one year, and
// restore a whole backup. Each operation is all-or-nothing: its statements run in one transaction of the program's
// connection, and a failure rolls everything back; its box offers Retry of the whole operation, and any other
// answer leaves every table as it was. Copies run as INSERT ... SELECT inside the database (no scratch table).
//
// The other database of a backup or restore is a file on the SQLite books (attached to the connection for the
// length of the operation) and a database of the same server on MariaDB (its name checked by IsValidDBName). On
// MariaDB a CREATE TABLE commits by itself, so the backup tables are created before the transaction that fills them
// and dropped again (with a database the backup created) when it fails.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace db {
class TableModule;
}

namespace db {

// With the progress window (6 .. 100 %, no cancel); the locks of the entity go too. Entity, EntityFamily and
// EntityAllocation rows stay. database: "" for the live database.
bool DeleteEntityAllTables(int16_t entityNo, const QString& database);
bool DeleteEntityFromDatabase(int16_t entityNo, const QString& database);
// Refused (with a box, nothing changed) when the target number already has an Entity row.
bool CopyEntityAllTables(int16_t sourceNo, int16_t targetNo, const QString& targetName);
// year -1: all years. Target tables missing from the target database are created; rows are added to them.
bool BackupEntityAllTables(int16_t entityNo, const QString& targetDatabase, const QString& sourceDatabase,
                           int16_t year, bool append);
// The backup's entity of that name, added under the live number (the caller deletes the live rows before).
bool RestoreEntityAllTables(int16_t entityNo, const QString& entityName, const QString& backupFile);
bool DeleteEntityYearAllTables(int16_t entityNo, int16_t year);
bool RestoreEntityYearAllTables(int16_t entityNo, const QString& entityName, int16_t year, const QString& backupFile);
// Replaces the live contents of the backup's tables; the backup is brought to the current layout on a copy of
// its own first, so the user's file stays as it was. True when it ran to the end.
bool RestoreAllTables(const QString& backupFile);

// The tables of the entity operations, in the order of the copy (Entity last).
QStringList EntityTables();
// The table module of one of them (EntityMonth and EntityLock have small modules of their own here).
db::TableModule& EntityTableModule(const QString& table);

}  // namespace db
