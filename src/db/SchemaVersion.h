#pragma once
// db: the DBVersion table, one row whose VerNo holds the schema version the books have reached.
// Versions are compared as whole numbers of ten-thousandths (8.923 -> 89230), never as floating-point values.
#include <QString>

#include "db/DBConnection.h"

namespace db {

inline constexpr float kCurrentVersion = 8.9301f;

// The version in ten-thousandths: 8.9301 -> 89301, 8.923 -> 89230.
int VersionUnits(double version);

// Reads VerNo from the live database; 0 when the table or its row is missing, or VerNo is NULL.
void ReadDBVersion(float& version);
// The version as signed number text (a blank before it), for the system information text.
QString ReadDBVersionText();
// UPDATE DBVersion SET VerNo='8.9301' (every row). A table without its row gets the row, so the version is kept.
// Returns false when the statement failed.
bool WriteDBVersion(float version);
// VerNo through another connection (a backup database), with no trace line; 0 when it cannot be read.
void ReadDBVersionOn(float& version, const db::DBConnectionHandle& connection);
void VERSQLDropTable(const QString& database);
void VERSQLBackupTable(const QString& targetDatabase, const QString& sourceDatabase, bool append);

void VERSQLOpenRead();
void VERSQLCloseRead();
void VERSQLOpenUpdate();
void VERSQLCloseUpdate();

}  // namespace db
