#include "platform/SqliteRows.h"

#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>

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

// Finalizes the statement however the read ends.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

// The driver's rule: after the first statement (which takes its own semicolon) only blanks may follow.
bool onlyBlanks(const char* tail) { return !tail || QString::fromUtf8(tail).trimmed().isEmpty(); }

}  // namespace

bool ReadSqliteRows(const QSqlDatabase& db, const QString& sql, RecordSet::Rows& rows, std::optional<QSqlError>& error) {
    sqlite3* connection = handleOf(db);
    if (!connection) return false;
    error.reset();
    rows = RecordSet::Rows();
    const QByteArray text = sql.toUtf8();
    Statement s;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(connection, text.constData(), int(text.size()) + 1, &s.stmt, &tail);
    if (rc != SQLITE_OK) {
        error = errorOf(connection, QStringLiteral("Unable to execute statement"), rc);
        return true;
    }
    if (!onlyBlanks(tail)) {
        error = QSqlError(QStringLiteral("Unable to execute multiple statements at a time"), QString(),
                          QSqlError::StatementError, QString::number(SQLITE_MISUSE));
        return true;
    }
    if (!s.stmt) return true;  // only blanks: no rows
    const int columns = sqlite3_column_count(s.stmt);
    for (int c = 0; c < columns; ++c) rows.names << QString::fromUtf8(sqlite3_column_name(s.stmt, c)).remove(u'"');
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        QList<QVariant> row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(s.stmt, c)) {
            case SQLITE_INTEGER: row << QVariant(qlonglong(sqlite3_column_int64(s.stmt, c))); break;
            case SQLITE_FLOAT: row << QVariant(sqlite3_column_double(s.stmt, c)); break;
            case SQLITE_NULL: row << QVariant(QMetaType::fromType<QString>()); break;
            case SQLITE_BLOB:
                row << QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(s.stmt, c)),
                                           sqlite3_column_bytes(s.stmt, c)));
                break;
            default:
                row << QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, c)),
                                                  sqlite3_column_bytes(s.stmt, c)));
                break;
            }
        }
        rows.values.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) error = errorOf(connection, QStringLiteral("Unable to fetch row"), rc);
    return true;
}

}  // namespace platform
