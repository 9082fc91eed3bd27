#pragma once
// Reads the rows of one statement on a SQLite connection through the SQLite library itself. Qt's driver gathers a
// QSqlRecord of every column's name, table and declared type for each statement it runs, which costs more than the
// rows themselves when a short read takes every column of a wide table (Entity, Balances); the report run makes
// dozens of such reads. The values are kept as cells (numbers as numbers, texts as their UTF-8 bytes) and read back
// (RecordSet::Rows::value) as the driver gives them: whole numbers as qlonglong, reals as double, text as QString,
// blobs as QByteArray, NULL as a null QString; column names without double quotes.
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "platform/RecordSet.h"

namespace platform {

// False when the connection is not an open SQLite connection (the caller then goes through Qt); otherwise true,
// with the rows read or the error of the statement. A statement followed by a second one is refused, as by Qt.
bool ReadSqliteRows(const QSqlDatabase& db, const QString& sql, RecordSet::Rows& rows, std::optional<QSqlError>& error);

// The rows of one statement read a part at a time, so that a statement of millions of rows is never held whole (a
// table listing turns each part into its report rows before it reads the next). The statement stays open between
// the parts; it is given back (kept, or finalized) once its last row is read, or when the reader goes.
class SqliteRowReader {
public:
    SqliteRowReader();
    ~SqliteRowReader();
    SqliteRowReader(const SqliteRowReader&) = delete;
    SqliteRowReader& operator=(const SqliteRowReader&) = delete;
    // False when the connection is not an open SQLite connection (the caller then goes through Qt); otherwise true,
    // with the statement prepared or the error of preparing it.
    bool start(const QSqlDatabase& db, const QString& sql, std::optional<QSqlError>& error);
    // Appends up to maxRows more rows to rows (0: every row left), the column names with the first read. True when
    // the part is full and the statement may have more; false at its end or on an error (then in error).
    bool read(RecordSet::Rows& rows, size_t maxRows, std::optional<QSqlError>& error);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Prepared statements kept for a connection, by text (the last few dozen used): preparing a SELECT * of a wide table
// costs SQLite more than reading its rows, and reports read the same tables the same way run after run. Only a
// connection named here keeps them; KeepSqliteStatements(name, false) finalizes them all and must come before the
// connection closes (a connection with live statements cannot close). The program's own connections do both
// (db/DBConnection.cpp).
void KeepSqliteStatements(const QString& connectionName, bool keep);

// Told the tables of the books (not the temporary ones) that a read on a connection that keeps its statements takes
// rows from, before its first row is read: SQLite names them while it prepares the statement, and a kept statement
// keeps them. The watch may throw; the read then reads nothing.
using SqliteTablesReadWatch = std::function<void(const QSqlDatabase& db, const QStringList& tables)>;
// Sets the watch (empty: none) and returns the one it replaces.
SqliteTablesReadWatch WatchSqliteTablesRead(SqliteTablesReadWatch watch);

// Empties the rows' cells and texts and keeps their names, column look-ups and room (the next part of a statement).
void ClearRowCells(RecordSet::Rows& rows);
// Empties the rows and keeps the room their cells and texts took: a kept buffer filled again costs no fresh memory.
void ClearRowsKeepingRoom(RecordSet::Rows& rows);
// Finalizes every kept statement of every connection (a benchmark measures a first run with it).
void ForgetSqliteStatements();

}  // namespace platform
