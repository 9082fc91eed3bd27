#pragma once
// db::entity (whole rows): the Entity table's members that act on an entity's whole row, in the live database or
// a backup, and the members that inspect a backup before a restore. A backup is a separate SQLite file on the
// SQLite books (read over a connection of its own) and a database of the same server on MariaDB.
#include <QString>
#include <cstdint>
#include <vector>

namespace db::entity {

void USRSQLDeleteEntity(int16_t entityNo, const QString& database);
void USRSQLDropTable(const QString& database);
// The source's row under the target number and name, by one INSERT ... SELECT.
void USRSQLCopyEntity(int16_t sourceNo, int16_t targetNo, const QString& newName);
// The backup's year statement: Last_Year_Accessed and Year_List of the backed-up entity's row in the target
// become the year. Throws its failure (it runs inside the backup's transaction).
void RunBackupYearUpdate(int16_t entityNo, const QString& targetDatabase, int16_t year);

// The Entity table written to the target as comma-separated text: a header line of the column names, then one line
// per row (texts between double quotes, NULL as nothing, CR LF line ends), by the program on every back-end. The
// file is readable by its owner alone (it holds the entities' stored passwords). On MSSQL only the export box.
void USRSQLExport(const QString& target);

bool IsSingleEntityBackup(const QString& backup);
int16_t GetEntityCountFromBackup(const QString& backup);
QString GetEntityNameFromBackup(const QString& backup);
int32_t GetEntityNoFromBackup(const QString& entityName, const QString& backup);
void GetEntityYearListFromBackup(const QString& entityName, QString& yearList, const QString& backup);
// The backup entity's years split into those the current entity (IEntityNo) has and those it lacks; an output
// array without years is left as passed.
void CompareYearsWithBackup(int16_t entityNo, const QString& entityName, const QString& backup,
                            std::vector<int16_t>& inBoth, int16_t& countBoth, std::vector<int16_t>& newYears,
                            int16_t& countNew);

}  // namespace db::entity
