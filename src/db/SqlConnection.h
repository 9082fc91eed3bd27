#pragma once
// db: the connection settings file (qxsql.ini, [SQL] Connect / DBType / SQLLogON / SQLLogFile) and the one
// connection of the program (GLOBAL.SQL.DBConnection).
//
// Start-up: offer every command-line token to SetSqlIniFromCommandLine, then call OpenDatabaseAtStartUp (or let the
// first EnsureConnected open the connection under a platform::ProgramEndGuard). Endings: a missing settings file,
// an empty "Connect" (after its stop box) and Abort on a connection box end the program through
// platform::EndProgram / platform::QuitProgram.
#include <QString>

#include "db/DBConnection.h"
#include "platform/RecordSet.h"

namespace db {

bool SetSqlIniFromCommandLine(const QString& token);
void SetSqlIniPath(const QString& path);
// Full path of the settings file; ends the program when the file is absent.
QString GetSqlIniPath();
QString SqlIniSwitchArgument();
QString GetConnectString(bool withPassword);
QString GetDBType();
bool IsValidDBType(const QString& dbType);
QString GetDataSource();
QString ReplaceDataSource(const QString& connect, const QString& path);
void SetBackupDataSource(const QString& path);
void ClearBackupDataSource();
QString GetAlternateDBPassword(const QString& connect);
void ReadSqlLogSettings();
void EnsureConnected();
void OpenConnection(DBConnectionHandle& connection, bool& connected, const QString& password);
bool HasDatabasePassword(const QString& connect, int attempt);
void ApplySecuritySettings(const QString& connect, const QString& currentPassword);
// A separate connection into the caller's variable and a prepared (not opened) record set for it.
void OpenConnectionReadOnly(DBConnectionHandle& connection, platform::RecordSetPtr& rs);
void OpenConnectionUpdate(DBConnectionHandle& connection, platform::RecordSetPtr& rs);
QString JetEngineVersionText();
// A connection of its own to a backup database: on the SQLite books the backup file (one that is not there is
// refused, never created by the open), on the servers the named database of the same server with the books' login.
// SQLite books carry no database password, so none is applied. When the backup cannot be opened it shows its message
// and gives a connection that is not open: a refused login "The backup database has an incorrect password.  Please
// check your backup."; any other failure the "SQL Open Backup Error" box, whose Retry opens again. The caller owns
// the connection and closes it.
DBConnectionHandle OpenBackupConnection(const QString& backup);
// The same opening for callers that show failures in boxes of their own: opens the backup into the caller's
// connection, or throws the failure (an invalid database name, a backup file that is not there, a refused open).
void OpenBackupDatabase(DBConnectionHandle& connection, const QString& backup);

// The database password of the books: [SQL] "DBPassword" of the settings file, with the suite's value as default.
// Never logged or shown; applying it is a no-op on SQLite books.
QString BuiltInDBPassword();
// The dialect of GetDBType().
const platform::SqlDialect& CurrentDialect();
// How long a statement on a database server waits for the server before the connection counts as lost (and the
// connect, at most 10 s): [SQL] "ServerTimeout" of the settings file in seconds, a whole number from 1; missing or
// anything else gives kDefaultServerTimeout. Keep it above the server's own wait for a locked row (MariaDB's
// innodb_lock_wait_timeout, 50 s by default), so that a row another program holds still reads as busy.
inline constexpr int kDefaultServerTimeout = 60;
int ServerTimeoutSeconds();
// Fills a new connection's settings from its connection text: the dialect's, then the server wait.
platform::DbFailure ConfigureConnection(QSqlDatabase& db, const platform::SqlDialect& dialect, const QString& text);

// Start-up's entry: opens the connection under an end guard. Returns -1 when the program goes on (connected, or
// the user chose Ignore on a connection box), or the exit code when it must end (missing settings file, empty
// "Connect", Abort on a connection box).
int OpenDatabaseAtStartUp();

}  // namespace db
