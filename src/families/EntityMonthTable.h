#pragma once
// families::entity_month: the EntityMonth table (for each entity and year, the month last used in that year).
#include <QString>
#include <cstdint>

namespace families::entity_month {

// 1 EntityMonth_EntityNo, 2 EntityMonth_Year, 3 EntityMonth_Month; another index shows "invalid Index".
QString EntityMonthFieldName(int index);

void EntityMonthSQLCreateTable();
// Every entity's active month for every year of its year list (all Entity rows are read before any write).
void EntityMonthSQLMigrateAll();
void EntityMonthSQLMigrateEntity(int16_t entityNo);
// Inserts or updates the row (entity, year).
void EntityMonthSQLWrite(int16_t entityNo, int16_t year, int16_t month);
// The stored month; -1 when there is no row.
int16_t EntityMonthSQLGetMonth(int16_t entityNo, int16_t year, bool showErrors);

// ---- whole-entity members
void EntityMonthSQLCopyEntity(int16_t sourceEntityNo, int16_t targetEntityNo);
void EntityMonthSQLRestore(int16_t targetEntityNo, const QString& backupPath, int16_t sourceEntityNo);
inline void EntityMonthSQLRestoreEntity(int16_t targetEntityNo, const QString& backupPath, int16_t sourceEntityNo) {
    EntityMonthSQLRestore(targetEntityNo, backupPath, sourceEntityNo);
}
void EntityMonthSQLDeleteEntity(int16_t entityNo, const QString& database = QString());
void EntityMonthSQLBackup(int16_t entityNo, const QString& targetDatabase, const QString& sourceDatabase,
                          bool append);
inline void EntityMonthSQLBackupEntity(int16_t entityNo, const QString& targetDatabase,
                                       const QString& sourceDatabase, bool append) {
    EntityMonthSQLBackup(entityNo, targetDatabase, sourceDatabase, append);
}

}  // namespace families::entity_month
