#pragma once
// Where the generator's rows go. Rows are value lists in the catalog's column order; values are null, whole
// numbers (qint64), doubles, or texts (dates already as 'yyyy-mm-dd' / 'yyyy-mm-dd hh:mm:ss').
// The SQLite sink inserts through one prepared statement per table inside one transaction; the MariaDB sink
// sends multi-row INSERTs of literals, which a server takes far faster than one round trip per row.
#include <QHash>
#include <QSqlDatabase>
#include <QVariant>
#include <memory>
#include <vector>

#include "db/SchemaCatalog.h"

namespace books {

class BookSink {
public:
    virtual ~BookSink() = default;
    virtual void insert(const db::SchemaTable& table, const QVariantList& values) = 0;
    // Writes what is buffered and commits.
    virtual void finish() = 0;
    qint64 rowsWritten() const { return m_rows; }

protected:
    qint64 m_rows = 0;
};

// SQLite (prepared statements) for QSQLITE connections, multi-row literals for the others. The sink begins a
// transaction on the connection; finish() commits it.
std::unique_ptr<BookSink> MakeSink(QSqlDatabase db, const QString& schemaDatabase = QStringLiteral("books"));

// A row under construction: the table's columns, all null, set by column index or name.
class RowBuilder {
public:
    RowBuilder(const db::SchemaTable& table) : m_table(&table), m_values(table.columns.size()) {}
    int index(const QString& column) const;  // throws BookError for an unknown column
    RowBuilder& set(int index, const QVariant& v) { m_values[index] = v; return *this; }
    RowBuilder& set(const QString& column, const QVariant& v) { return set(index(column), v); }
    const QVariantList& values() const { return m_values; }
    QVariantList& values() { return m_values; }
    const db::SchemaTable& table() const { return *m_table; }
    void clear() { for (auto& v : m_values) v = QVariant(); }
    void write(BookSink& sink) const { sink.insert(*m_table, m_values); }

private:
    const db::SchemaTable* m_table;
    QVariantList m_values;
};

// SQL literal of a generator value (numbers plain, texts in apostrophes with apostrophes doubled).
QString Literal(const QVariant& v);

}  // namespace books
