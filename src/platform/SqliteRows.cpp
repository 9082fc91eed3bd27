#include "platform/SqliteRows.h"

#include "platform/SqlTemplate.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QSqlDriver>
#include <QVariant>
#include <algorithm>
#include <list>
#include <sqlite3.h>
#include <utility>

namespace platform {
namespace {

sqlite3* handleOf(const QSqlDatabase& db) {
    if (!db.isValid() || !db.isOpen() || !db.driver()) return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

QSqlError errorOf(sqlite3* connection, const QString& what, int code) {
    return QSqlError(what, QString::fromUtf8(sqlite3_errmsg(connection)), QSqlError::StatementError,
                     QString::number(code));
}

constexpr size_t kKeptPerConnection = 48;

// The kept statements of the connections that asked for them, most recently used first, each with the tables it
// reads.
struct Kept {
    QByteArray sql;
    sqlite3_stmt* stmt;
    QStringList tables;
};
struct KeptStatements {
    QMutex lock;
    QSet<QString> keeping;                         // connection names
    QHash<sqlite3*, std::list<Kept>> byConnection;  // handle -> statements
    QHash<QString, QSet<sqlite3*>> handlesOf;       // connection name -> handles it had
    QSet<sqlite3*> told;                            // handles that tell the tables a statement reads
    SqliteTablesReadWatch watch;                    // told the tables of each read, or empty
};
KeptStatements& kept() {
    // Never destroyed: connections held by other statics give their statements back as the process ends.
    static KeptStatements* k = new KeptStatements;
    return *k;
}

// The tables of the statement being prepared on this thread (the program's own tables, not the temporary ones),
// or nullptr: SQLite names each table a statement reads (one read of every column taken, and one without a column
// for a table read only for its rows, "SELECT count(*)") to the connection's authorizer while it prepares it.
thread_local QStringList* t_tablesRead = nullptr;

int noteTableRead(void*, int action, const char* table, const char*, const char* database, const char*) {
    if (action == SQLITE_READ && t_tablesRead && table && database && qstrcmp(database, "main") == 0) {
        const QString name = QString::fromUtf8(table);
        if (!t_tablesRead->contains(name)) t_tablesRead->append(name);
    }
    return SQLITE_OK;
}

// Installed once for a connection (installing it makes SQLite prepare the connection's statements again).
void tellTablesRead(KeptStatements& k, sqlite3* handle) {
    if (k.told.contains(handle)) return;
    sqlite3_set_authorizer(handle, noteTableRead, nullptr);
    k.told.insert(handle);
}

void finalizeAll(std::list<Kept>& statements) {
    for (Kept& k : statements) sqlite3_finalize(k.stmt);
    statements.clear();
}

// The statement of a read: a kept one (reset) or a new one; given back after the read, kept or finalized.
struct Statement {
    sqlite3* connection = nullptr;
    sqlite3_stmt* stmt = nullptr;
    bool keep = false;
    QByteArray sql;
    QStringList tables;  // the tables it reads (a kept connection's statement)

    // A kept connection prepares the statement with its compared values taken out (SqlTemplate), so that the
    // same statement of another entity or year finds it kept too.
    int prepare(sqlite3* handle, const QString& connectionName, const QByteArray& text, const char** tail) {
        connection = handle;
        sql = text;
        SqlTemplate shape;
        bool bound = false;
        {
            KeptStatements& k = kept();
            QMutexLocker lock(&k.lock);
            keep = k.keeping.contains(connectionName);
        }
        if (keep && MakeSqlTemplate(text, shape)) {
            sql = shape.text;
            bound = true;
        }
        if (keep) {
            KeptStatements& k = kept();
            QMutexLocker lock(&k.lock);
            k.handlesOf[connectionName].insert(handle);
            tellTablesRead(k, handle);
            std::list<Kept>& list = k.byConnection[handle];
            for (auto it = list.begin(); it != list.end(); ++it)
                if (it->sql == sql) {
                    stmt = it->stmt;
                    tables = std::move(it->tables);
                    list.erase(it);
                    *tail = nullptr;
                    break;
                }
        }
        if (!stmt) {
            if (keep) t_tablesRead = &tables;
            const int rc = sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()) + 1, &stmt, tail);
            t_tablesRead = nullptr;
            if (rc != SQLITE_OK) return rc;
        }
        if (!bound || !stmt) return SQLITE_OK;
        for (size_t v = 0; v < shape.values.size(); ++v) {
            const int at = int(v) + 1;
            int rc = SQLITE_OK;
            if (const auto* whole = std::get_if<qint64>(&shape.values[v])) rc = sqlite3_bind_int64(stmt, at, *whole);
            else if (const auto* real = std::get_if<double>(&shape.values[v])) rc = sqlite3_bind_double(stmt, at, *real);
            else {
                const QByteArray& value = std::get<QByteArray>(shape.values[v]);
                rc = sqlite3_bind_text(stmt, at, value.constData(), int(value.size()), SQLITE_TRANSIENT);
            }
            if (rc != SQLITE_OK) {
                keep = false;
                return rc;
            }
        }
        return SQLITE_OK;
    }
    // A statement that failed is not kept.
    void drop() { keep = false; }
    ~Statement() {
        if (!stmt) return;
        sqlite3_reset(stmt);
        if (keep) {
            sqlite3_clear_bindings(stmt);
            KeptStatements& k = kept();
            QMutexLocker lock(&k.lock);
            std::list<Kept>& list = k.byConnection[connection];
            list.push_front(Kept{sql, stmt, std::move(tables)});
            while (list.size() > kKeptPerConnection) {
                sqlite3_finalize(list.back().stmt);
                list.pop_back();
            }
            return;
        }
        sqlite3_finalize(stmt);
    }
};

// The driver's rule: after the first statement (which takes its own semicolon) only blanks may follow.
bool onlyBlanks(const char* tail) { return !tail || QString::fromUtf8(tail).trimmed().isEmpty(); }

}  // namespace

void ClearRowCells(RecordSet::Rows& rows) {
    rows.cells.clear();
    rows.bytes.truncate(0);
    rows.others.clear();
}

void ClearRowsKeepingRoom(RecordSet::Rows& rows) {
    rows.names.clear();
    rows.cells.clear();
    rows.bytes.truncate(0);
    rows.others.clear();
    rows.byName.clear();
    rows.positions.clear();
}

struct SqliteRowReader::State {
    sqlite3* connection = nullptr;
    Statement statement;
    int columns = -1;
    bool done = false;
};

SqliteRowReader::SqliteRowReader() = default;
SqliteRowReader::~SqliteRowReader() = default;

bool SqliteRowReader::start(const QSqlDatabase& db, const QString& sql, std::optional<QSqlError>& error) {
    state_.reset();
    sqlite3* connection = handleOf(db);
    if (!connection) return false;
    error.reset();
    state_ = std::make_unique<State>();
    state_->connection = connection;
    Statement& s = state_->statement;
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    const int rc = s.prepare(connection, db.connectionName(), text, &tail);
    if (rc != SQLITE_OK) {
        error = errorOf(connection, QStringLiteral("Unable to execute statement"), rc);
        state_->done = true;
        return true;
    }
    if (!onlyBlanks(tail)) {
        s.drop();
        error = QSqlError(QStringLiteral("Unable to execute multiple statements at a time"), QString(),
                          QSqlError::StatementError, QString::number(SQLITE_MISUSE));
        state_->done = true;
        return true;
    }
    if (!s.stmt) {
        state_->done = true;  // only blanks: no rows
        return true;
    }
    // Whoever watches the reads is told the statement's tables before its first row is read (it may throw).
    if (!s.tables.isEmpty()) {
        SqliteTablesReadWatch watch;
        {
            KeptStatements& k = kept();
            QMutexLocker lock(&k.lock);
            watch = k.watch;
        }
        if (watch) watch(db, s.tables);
    }
    return true;
}

bool SqliteRowReader::read(RecordSet::Rows& rows, size_t maxRows, std::optional<QSqlError>& error) {
    error.reset();
    if (!state_ || state_->done) return false;
    Statement& s = state_->statement;
    int& columns = state_->columns;
    // The columns are taken after the first step: a kept statement is prepared again inside it when the tables
    // changed since (a column added), and "*" then stands for the new columns.
    auto takeColumns = [&] {
        columns = sqlite3_column_count(s.stmt);
        for (int c = 0; c < columns; ++c) rows.names << QString::fromUtf8(sqlite3_column_name(s.stmt, c)).remove(u'"');
    };
    // Each value is taken through its sqlite3_value, one call into the connection a value: the connection is used by
    // this thread alone (Qt's rule for a database connection), so the unlocked reads of the value are safe.
    int rc = SQLITE_ROW;
    size_t read = 0;
    while ((maxRows == 0 || read < maxRows) && (rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        ++read;
        if (columns < 0) takeColumns();
        // Room grows eightfold: the cells of thousands of rows move once or twice instead of a dozen times, each move
        // writing fresh memory that cost as much as the reading, and the room beyond the last row stays unwritten
        // (memory the system gives only when it is written).
        if (rows.cells.capacity() - rows.cells.size() < size_t(columns))
            rows.cells.reserve(std::max(rows.cells.capacity() * 8, size_t(columns) * 16));
        for (int c = 0; c < columns; ++c) {
            sqlite3_value* value = sqlite3_column_value(s.stmt, c);
            switch (sqlite3_value_type(value)) {
            case SQLITE_INTEGER: rows.addInteger(sqlite3_value_int64(value)); break;
            case SQLITE_FLOAT: rows.addReal(sqlite3_value_double(value)); break;
            case SQLITE_NULL: rows.addNull(); break;
            case SQLITE_BLOB: {
                const void* blob = sqlite3_value_blob(value);
                rows.addBytes(RecordSet::Cell::Blob, static_cast<const char*>(blob), sqlite3_value_bytes(value));
                break;
            }
            default: {
                const unsigned char* text = sqlite3_value_text(value);
                rows.addBytes(RecordSet::Cell::Text, reinterpret_cast<const char*>(text), sqlite3_value_bytes(value));
                break;
            }
            }
        }
    }
    if (rc == SQLITE_ROW) return true;  // the part is full; the statement may have more
    state_->done = true;
    if (columns < 0) takeColumns();
    if (rc != SQLITE_DONE) {
        s.drop();
        error = errorOf(state_->connection, QStringLiteral("Unable to fetch row"), rc);
    }
    // The statement is given back (kept or finalized) as soon as its rows are read, not when the reader goes.
    state_.reset();
    return false;
}

bool ReadSqliteRows(const QSqlDatabase& db, const QString& sql, RecordSet::Rows& rows, std::optional<QSqlError>& error) {
    SqliteRowReader reader;
    ClearRowsKeepingRoom(rows);
    if (!reader.start(db, sql, error)) return false;
    if (error) return true;
    reader.read(rows, 0, error);
    return true;
}

void KeepSqliteStatements(const QString& connectionName, bool keep) {
    KeptStatements& k = kept();
    QMutexLocker lock(&k.lock);
    if (keep) {
        k.keeping.insert(connectionName);
        return;
    }
    k.keeping.remove(connectionName);
    for (sqlite3* handle : k.handlesOf.take(connectionName)) {
        k.told.remove(handle);  // the connection closes: its handle may come again for another
        auto found = k.byConnection.find(handle);
        if (found == k.byConnection.end()) continue;
        finalizeAll(*found);
        k.byConnection.erase(found);
    }
}

SqliteTablesReadWatch WatchSqliteTablesRead(SqliteTablesReadWatch watch) {
    KeptStatements& k = kept();
    QMutexLocker lock(&k.lock);
    return std::exchange(k.watch, std::move(watch));
}

void ForgetSqliteStatements() {
    KeptStatements& k = kept();
    QMutexLocker lock(&k.lock);
    for (std::list<Kept>& list : k.byConnection) finalizeAll(list);
    k.byConnection.clear();
}

}  // namespace platform
