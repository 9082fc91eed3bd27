#pragma once
// The program's one database connection and the module state of db that goes with it. The state lives in
// the common area (GLOBAL.SQL, app/CommonArea.h); ResetCommonArea() closes the connection and clears it.
#include <QSqlDatabase>
#include <QString>
#include <memory>

#include "platform/SqlDialect.h"

namespace db {

// A Qt SQL connection of our own, under a unique name. Copies share it; the connection is closed and removed
// when the last copy lets go of it (or by close()).
class DBConnectionHandle {
public:
    // Creates a new, not yet opened connection for the dialect in this handle, releasing the one it held.
    QSqlDatabase create(const platform::SqlDialect& dialect);
    void close();
    bool exists() const { return static_cast<bool>(impl_); }
    bool isOpen() const;
    QSqlDatabase database() const;
    const platform::SqlDialect& dialect() const;
    // The database it works in (file or database name), for boxes.
    QString defaultDatabase() const;

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

struct SqlSettingsRecord {
    QString sConnect;  // "Connect" as last read
    QString sDBType;   // "DBType" upper-cased, read once per run
    long lLogSeq = 0;  // sequence number of the last trace line
};

struct ConnectionState {
    DBConnectionHandle DBConnection;  // the one connection of the program
    bool bDBConnected = false;        // true while DBConnection is open; cleared to force a reopen
    QString sSqlIniPath;              // the connection settings file ("" until named or first read)
    SqlSettingsRecord SqlSettings;
    bool bUseBackupSource = false;    // while true the data source is sBackupSource
    QString sBackupSource;
    bool bSQLLog = false;             // the SQL trace log is on
    QString sSQLLogFile;              // trace file ("" = the program's log file)
    QString sCurrentReadTable;        // table last prepared for reading and not yet closed
    int iSqlLogSeries = 0;            // trace series: the first line of a run is series x 10,000 + 1
};

}  // namespace db
