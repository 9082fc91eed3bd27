#pragma once
// db: the one executor of SQL statements, the record-set preparation of the table modules, statements on a
// reopened connection, table and primary-key look-ups, and the SQL trace log.
#include <QString>
#include <cstdint>

#include "db/DBConnection.h"
#include "platform/RecordSet.h"

namespace db {

using platform::RecordSetPtr;

// Runs one statement. rs is replaced by a new record set (same lock type as the one passed in; read-only when none)
// holding the statement's rows, or closed when it returns none. errorNumber is set only when an error occurs.
// A busy database is retried after 1, 2 and 3 seconds (window events run meanwhile), then the user is asked.
void ExecuteSQL(const QString& statement, RecordSetPtr& rs, long& errorNumber, bool silent = false);
void ExecuteSQLQuiet(const QString& statement, RecordSetPtr& rs);
// As ExecuteSQL (trace, busy retry), but a failure is thrown as a platform::RuntimeError for the caller's own
// error box (a table module's StepRunner), whose Retry then runs the statement again.
void ExecuteSQLTrapped(const QString& statement, RecordSetPtr& rs);

void OpenTable(const QString& table, RecordSetPtr& rs);
void OpenTableRead(const QString& table, RecordSetPtr& rs);
void OpenTableReadOnly(const QString& table, RecordSetPtr& rs);
void OpenTableUpdate(const QString& table, RecordSetPtr& rs);
void CloseTable(const QString& table, RecordSetPtr& rs);
void CloseTableRead(const QString& table, RecordSetPtr& rs);
void CloseTableReadOnly(const QString& table, RecordSetPtr& rs);
void CloseTableUpdate(const QString& table, RecordSetPtr& rs);
void CloseRecordset(RecordSetPtr& rs);
void PrepareReadOnlyRecordset(RecordSetPtr& rs);

void ExecuteDDL(const QString& table, const QString& statement, const QString& password = QString());
void GetPrimaryKeyName(const QString& table, QString& keyName, const QString& password = QString());
// True when "SELECT * FROM " + table opens on the connection (the program's connection when none is given).
bool TableExists(const QString& table, const DBConnectionHandle* connection = nullptr);

void WriteSqlLog(int lockType, const QString& text);
void NextSqlLogSeries();
// The trace file in use (sSQLLogFile, else the program's log file).
QString SqlLogFilePath();

// The statement with the value of every password column written as '***' (for the trace log).
QString MaskSqlSecrets(const QString& statement);

// Waits the seconds while window events run; ends early only when the time is up.
void WaitSecondsWithEvents(double seconds);

}  // namespace db
