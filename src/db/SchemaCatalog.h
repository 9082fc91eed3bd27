#pragma once
// The catalog of every table the program reads or writes: columns in order, neutral types, key, the rows a new
// database starts with, and the layout version. Parsed once from the schema text built into the program
// (data/schema/tables.schema), so the program, the tests, the sample books and the benchmarks share one source.
#include <QList>
#include <QString>
#include <QStringList>

namespace db {

// Neutral column types; SchemaDdl turns them into each back-end's type.
enum class ColumnKind { Long, Byte, Counter, Double, Decimal, Bit, Text, Char, Memo, Date, DateTime };

struct SchemaColumn {
    QString name;
    ColumnKind kind = ColumnKind::Long;
    int length = 0;      // text(n), char(n), decimal(p,s): n or p
    int scale = 0;       // decimal(p,s): s
    bool notNull = false;
    QString defaultValue;  // empty: none; "null", "now" or a number
    bool isNumeric() const;
    bool isDate() const { return kind == ColumnKind::Date || kind == ColumnKind::DateTime; }
    bool isText() const { return kind == ColumnKind::Text || kind == ColumnKind::Char || kind == ColumnKind::Memo; }
};

struct SchemaSeed {
    QStringList columns;
    QStringList literals;  // SQL literals as written: numbers or texts in apostrophes
};

struct SchemaTable {
    QString database;  // "books", "master_securities", "user_securities"
    QString name;
    QList<SchemaColumn> columns;
    QStringList key;   // primary key columns in key order; empty: the table has no key
    QList<SchemaSeed> seeds;

    int columnIndex(const QString& column) const;  // case-insensitive; -1 when absent
    const SchemaColumn* column(const QString& column) const;
    QStringList columnNames() const;
};

class SchemaCatalog {
public:
    static inline const QString kBooks = QStringLiteral("books");
    static inline const QString kMasterSecurities = QStringLiteral("master_securities");
    static inline const QString kUserSecurities = QStringLiteral("user_securities");

    // The catalog of the schema built into the program.
    static const SchemaCatalog& instance();
    // The schema text built into the program.
    static QString builtInText();
    // Parses a schema text; on a fault returns an empty catalog and sets *error to "line n: what".
    static SchemaCatalog parse(const QString& text, QString* error = nullptr);

    QStringList databases() const;
    QString version(const QString& database = kBooks) const;  // "8.9301" for the books
    QList<SchemaTable> tables(const QString& database = kBooks) const;
    QStringList tableNames(const QString& database = kBooks) const;
    const SchemaTable* table(const QString& name, const QString& database = kBooks) const;  // case-insensitive
    bool isEmpty() const { return m_tables.isEmpty(); }

private:
    QList<SchemaTable> m_tables;
    QStringList m_databases;
    QStringList m_versions;
};

}  // namespace db
