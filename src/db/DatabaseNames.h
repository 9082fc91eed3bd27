#pragma once
// db: names of the separate databases that hold backups and extracts of an entity (a file on ACCESS, a
// database on the servers), their validity rules, and the creation of a new database on each back-end.
//
// A name from outside never reaches a statement unchecked: the server forms accept only names that pass
// IsValidDBName, and write them as quoted identifiers.
#include <QDate>
#include <QString>
#include <cstdint>

#include "platform/Clock.h"

namespace db {

// The extension of database files on ACCESS (the books, backups and extracts keep it).
QString DatabaseFileExtension();

QString InvalidDBNameChars();
QString InvalidDBPathChars();
bool IsValidDBName(const QString& name);
bool IsValidDBPath(const QString& path);
QString CleanDBName(const QString& name);
// "qxbu_<clean name>_*", with the file extension on ACCESS.
QString BackupNamePattern(const QString& entityName);
// "qxbu_<clean name>_<year|allyears>_<yyyymmdd>" (backup) or "qxex_..._extract" (extract), with the file
// extension on ACCESS. year -1 stands for all years.
QString BackupFileName(const QString& entityName, int16_t year, bool backup,
                       const QDate& today = platform::CurrentDate());

// ACCESS: a file with data at the path; MSSQL: the server knows the database; MYSQL: always False.
bool DatabaseExists(const QString& name);
// Creates an empty database: on ACCESS a new SQLite file holding only the table Created, on the servers an empty
// database. With withSchema the tables of the books (and their starting rows) are created in it too.
// A relative ACCESS path is taken in the program folder.
void CreateDatabaseSql(const QString& name, bool withSchema = false);
void ShowTables(const QString& name);
bool DeleteDBFile(const QString& path);

}  // namespace db
