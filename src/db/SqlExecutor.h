#pragma once
// db: the one executor of SQL statements, the record-set preparation of the table modules, statements on a
// reopened connection, table and primary-key look-ups, and the SQL trace log.
#include <QString>
#include <cstdint>
#include <memory>

#include "db/DBConnection.h"
#include "platform/RecordSet.h"

namespace db {

using platform::RecordSetPtr;

// The text sent for a statement: ";" added unless the statement, without trailing blanks, already ends with one.
QString SqlEndWithSemicolon(const QString& statement);

// Runs one statement. rs is replaced by a new record set (same lock type as the one passed in; read-only when none)
// holding the statement's rows, or closed when it returns none. errorNumber is set only when an error occurs.
// A busy database is retried after 1, 2 and 3 seconds (window events run meanwhile), then the user is asked.
void ExecuteSQL(const QString& statement, RecordSetPtr& rs, long& errorNumber, bool silent = false);
void ExecuteSQLQuiet(const QString& statement, RecordSetPtr& rs);
// As ExecuteSQL (trace, busy retry), but a failure is thrown as a platform::RuntimeError for the caller's own
// error box (a table module's StepRunner), whose Retry then runs the statement again.
void ExecuteSQLTrapped(const QString& statement, RecordSetPtr& rs);
// A statement of many rows read a part at a time, so that no more than one part is held: Open runs it as
// ExecuteSQLTrapped does (trace, busy retry, a failure thrown) and reads the first part of partRows rows; part() is
// a record set over the part read last, on its first row (nullptr when the statement gave no rows to read); Next
// reads the following part in its place, false at the end. A failure of Next is thrown too, after the parts before
// it were handed out: a Retry opens the statement again.
class StatementParts {
public:
    StatementParts();
    ~StatementParts();
    StatementParts(const StatementParts&) = delete;
    StatementParts& operator=(const StatementParts&) = delete;
    void Open(const QString& statement, long partRows);
    platform::RecordSet* part();
    // True when the last part was full: more rows may follow.
    bool more() const;
    bool Next();

private:
    std::unique_ptr<platform::RecordSetStream> stream_;
};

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

// Each row of a statement's answer handed to `each`, then the record set closed. An answer that could not be read
// hands over no row (ExecuteSQL showed its box; the caller's readers meet the failure again with theirs). True when
// the answer was read.
template <typename Each>
bool ForEachRow(const QString& sql, Each&& each) {
    RecordSetPtr rs;
    long error = 0;
    ExecuteSQL(sql, rs, error, false);
    const bool read = error == 0 && rs && rs->isOpen();
    if (read)
        for (; !rs->eof(); rs->MoveNext()) each(rs);
    CloseRecordset(rs);
    return read;
}

void ExecuteDDL(const QString& table, const QString& statement, const QString& password = QString());
void GetPrimaryKeyName(const QString& table, QString& keyName, const QString& password = QString());
// True when "SELECT * FROM " + table opens on the connection (the program's connection when none is given).
bool TableExists(const QString& table, const DBConnectionHandle* connection = nullptr);

// The program's connection to a server whose end of it is gone (the server stopped or restarted): a statement that
// met such a failure marks the connection lost. Before its next statement outside a transaction the executor opens
// a new connection without a box (none while the server is still away: the statement then fails, and the loss is
// told in one box, platform/ConnectionLoss.h, until a new connection is open), and a read that met the loss runs
// again on it at once. Inside a transaction nothing is reopened until it ends (its
// COMMIT or ROLLBACK), so that no part of it is written on its own.
bool ConnectionLost();
// How often a statement has met a lost connection since the program started (a run compares it before and after).
long ConnectionLossesMet();
// The connection is lost because the books' database is no longer on the server (dropped or renamed while the
// program had it open): its statements fail on tables the server no longer has, told in the same one box.
bool BooksDatabaseGone();
// How many statements have failed on damaged books (a file that is no database, a damaged page) since the program
// started: a run that looks a name up compares it before and after, to tell damaged books from an unknown name.
long DamagedBooksMet();
// Opens a new connection if the program's was lost and no transaction is open; true when the connection is usable.
bool ReopenLostConnection();
// Opens a connection of its own (an entity lock's, a look-up's) to the books: on a server, while the windows are
// drawn. A server that stopped answering in this command is not asked (the loss told once); a connect that waited
// its whole wait marks the server so, and the program's connection lost, and tells the loss. Failed leaves the
// failure for the caller's box.
enum class SeparateOpen { Opened, Failed, ServerSilent };
SeparateOpen OpenSeparateConnection(QSqlDatabase& db, const platform::SqlDialect& dialect, platform::DbFailure& failure);
// A quiet read of nothing ("SELECT 1", no box, not traced): a connection whose server went away and is back since
// is opened anew before what follows (the end of the session at exit), even after it stopped answering in this
// command: that is waited for once more.
void RefreshConnection();

// What a first read of the books finds (the Entity table, with the busy retry and its box): read, or why not.
enum class BooksReading { Read, NotADatabase, NoTables, Busy, Failed };
struct BooksProbe {
    BooksReading reading = BooksReading::Read;
    QString where;        // the books: the file, or the server's database
    QString description;  // the driver's words for a failure
};
// Opens the connection if it is not open (with its boxes) and reads the Entity table's row count. No other box.
BooksProbe ProbeBooks();

void WriteSqlLog(int lockType, const QString& text);
void NextSqlLogSeries();
// The trace file in use (sSQLLogFile, else the program's log file).
QString SqlLogFilePath();

// The statement with the value of every password column written as '***' (for the trace log).
QString MaskSqlSecrets(const QString& statement);

// Waits the seconds while window events run; ends early only when the time is up.
void WaitSecondsWithEvents(double seconds);

}  // namespace db
