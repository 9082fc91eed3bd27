#include "db/SchemaDdl.h"

namespace db::ddl {

namespace {

enum class Dialect { Sqlite, MariaDb, MsSql };

Dialect DialectOf(const QString& dbType) {
    const QString t = dbType.trimmed().toUpper();
    if (t == QLatin1String("MYSQL")) return Dialect::MariaDb;
    if (t == QLatin1String("MSSQL")) return Dialect::MsSql;
    return Dialect::Sqlite;
}

QString Sized(const char* base, int n) { return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(n); }

}  // namespace

QString QuoteIdentifier(const QString& name, const QString& dbType) {
    switch (DialectOf(dbType)) {
    case Dialect::MariaDb: return u'`' + QString(name).replace(u'`', QLatin1String("``")) + u'`';
    case Dialect::MsSql: return u'[' + QString(name).replace(u']', QLatin1String("]]")) + u']';
    case Dialect::Sqlite: break;
    }
    return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"';
}

QString ColumnType(const SchemaColumn& c, const QString& dbType) {
    const Dialect d = DialectOf(dbType);
    switch (c.kind) {
    case ColumnKind::Long: return QStringLiteral("INTEGER");
    case ColumnKind::Byte: return d == Dialect::MariaDb ? QStringLiteral("TINYINT UNSIGNED") : QStringLiteral("TINYINT");
    case ColumnKind::Counter:
        if (d == Dialect::MariaDb) return QStringLiteral("INTEGER AUTO_INCREMENT");
        if (d == Dialect::MsSql) return QStringLiteral("INT IDENTITY(1,1)");
        return QStringLiteral("INTEGER");  // the AUTOINCREMENT key is written with the column
    case ColumnKind::Double: return d == Dialect::MsSql ? QStringLiteral("FLOAT") : QStringLiteral("DOUBLE");
    case ColumnKind::Decimal: return QStringLiteral("DECIMAL(%1,%2)").arg(c.length).arg(c.scale);
    case ColumnKind::Bit:
        if (d == Dialect::MsSql) return QStringLiteral("BIT");
        if (d == Dialect::MariaDb) return QStringLiteral("TINYINT");
        return QStringLiteral("BOOLEAN");
    case ColumnKind::Text: return Sized("VARCHAR", c.length);
    case ColumnKind::Char: return Sized("CHAR", c.length);
    case ColumnKind::Memo:
        if (d == Dialect::MsSql) return QStringLiteral("VARCHAR(MAX)");
        if (d == Dialect::MariaDb) return QStringLiteral("LONGTEXT");
        return QStringLiteral("TEXT");
    case ColumnKind::Date: return d == Dialect::MsSql ? QStringLiteral("DATETIME") : QStringLiteral("DATE");
    case ColumnKind::DateTime: return QStringLiteral("DATETIME");
    }
    return QStringLiteral("INTEGER");
}

static QString DefaultClause(const SchemaColumn& c, Dialect d) {
    if (c.defaultValue.isEmpty()) return {};
    if (c.defaultValue == QLatin1String("now")) {
        switch (d) {
        case Dialect::MariaDb: return QStringLiteral(" DEFAULT CURRENT_TIMESTAMP");
        case Dialect::MsSql: return QStringLiteral(" DEFAULT GETDATE()");
        case Dialect::Sqlite: return QStringLiteral(" DEFAULT (datetime('now','localtime'))");
        }
    }
    if (c.defaultValue == QLatin1String("null")) return QStringLiteral(" DEFAULT NULL");
    return QStringLiteral(" DEFAULT ") + c.defaultValue;
}

QString CreateTableSql(const SchemaTable& t, const QString& dbType) {
    const Dialect d = DialectOf(dbType);
    const auto q = [&](const QString& n) { return QuoteIdentifier(n, dbType); };
    // SQLite numbers a counter only as the one INTEGER PRIMARY KEY column, written with the column.
    const bool inlineCounterKey = d == Dialect::Sqlite && t.key.size() == 1 && t.column(t.key[0]) &&
                                  t.column(t.key[0])->kind == ColumnKind::Counter;
    QStringList parts;
    for (const auto& c : t.columns) {
        QString def = QStringLiteral("  ") + q(c.name) + u' ' + ColumnType(c, dbType);
        if (inlineCounterKey && c.name == t.key[0]) {
            def += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
        } else {
            if (c.notNull || (c.kind == ColumnKind::Counter) || t.key.contains(c.name)) def += QStringLiteral(" NOT NULL");
            def += DefaultClause(c, d);
        }
        parts << def;
    }
    if (!t.key.isEmpty() && !inlineCounterKey) {
        QStringList keyCols;
        for (const auto& k : t.key) keyCols << q(k);
        // SQL Server wants constraint names unique in the schema, the other back-ends per table.
        const QString name = d == Dialect::MsSql ? QStringLiteral("PK_") + t.name : QStringLiteral("PrimaryKey");
        parts << QStringLiteral("  CONSTRAINT %1 PRIMARY KEY (%2)").arg(q(name), keyCols.join(QStringLiteral(", ")));
    }
    QString sql = QStringLiteral("CREATE TABLE ") + q(t.name) + QStringLiteral(" (\n") + parts.join(QStringLiteral(",\n")) +
                  QStringLiteral("\n)");
    if (d == Dialect::MariaDb) sql += QStringLiteral(" ENGINE=InnoDB DEFAULT CHARSET=utf8mb4");
    return sql;
}

QString BooksTableCreateSql(const QString& table, const QString& dbType) {
    const SchemaTable* t = SchemaCatalog::instance().table(table);
    return t ? CreateTableSql(*t, dbType) : QString();
}

QStringList SeedSql(const SchemaTable& t, const QString& dbType) {
    QStringList out;
    for (const auto& s : t.seeds) {
        QStringList cols;
        for (const auto& c : s.columns) cols << QuoteIdentifier(c, dbType);
        out << QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(QuoteIdentifier(t.name, dbType), cols.join(QStringLiteral(", ")),
                        s.literals.join(QStringLiteral(", ")));
    }
    return out;
}

QStringList CreateDatabaseStatements(const QString& database, const QString& dbType, const SchemaCatalog& catalog) {
    QStringList out;
    const auto tables = catalog.tables(database);
    for (const auto& t : tables) out << CreateTableSql(t, dbType);
    for (const auto& t : tables) out << SeedSql(t, dbType);
    return out;
}

QString ScriptText(const QString& database, const QString& dbType, const SchemaCatalog& catalog) {
    QString text = QStringLiteral("-- Orbisk %1 schema, layout %2, %3 form. Generated from data/schema/tables.schema "
                                  "by \"orbisk-books ddl\"; do not edit.\n")
                       .arg(database, catalog.version(database), dbType.toUpper());
    for (const auto& s : CreateDatabaseStatements(database, dbType, catalog)) text += u'\n' + s + QStringLiteral(";\n");
    return text;
}

}  // namespace db::ddl
