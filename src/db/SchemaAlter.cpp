#include "db/SchemaAlter.h"

#include <QMap>
#include <QRegularExpression>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>

#include "app/CommonArea.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"

namespace db::alter {
namespace {

using platform::Backend;

Backend backend() { return db::CurrentDialect().backend(); }

// Connects first, so a lookup may be the first use of the database in a run.
QSqlDatabase live() {
    db::EnsureConnected();
    return GLOBAL.SQL.DBConnection.database();
}

// Doubles inner apostrophes so the text stays one SQL string: O'Neil becomes 'O''Neil'.
QString literal(const QString& text) { return QLatin1Char('\'') + QString(text).replace("'", "''") + QLatin1Char('\''); }

}  // namespace

// Relies on ColumnType giving a non-empty text for every column it finds, even one declared
// without a type.
bool ColumnExists(const QString& table, const QString& column) { return !ColumnType(table, column).isEmpty(); }

// Both sides of a type comparison pass through here, so a spelling left unmapped counts as a
// different type. "DECIMAL (14, 10)" becomes "decimal(14,10)", and "INTEGER UNSIGNED" becomes
// "int".
QString NormalType(const QString& declared) {
    QString t = declared.trimmed().toLower();
    t.remove(QRegularExpression(QStringLiteral(R"(\s+unsigned\b)")));
    // Runs of white space must shrink to one blank before the next two replacements, which look
    // for exactly one.
    t.replace(QRegularExpression(QStringLiteral(R"(\s+)")), QStringLiteral(" "));
    t.replace(QStringLiteral(" ("), QStringLiteral("("));
    t.replace(QStringLiteral(", "), QStringLiteral(","));
    static const QRegularExpression intLike(QStringLiteral(R"(^(integer|int|long|int\(\d+\)|mediumint(\(\d+\))?)$)"));
    if (intLike.match(t).hasMatch()) return QStringLiteral("int");
    if (t == QLatin1String("numeric(14,10)")) return QStringLiteral("decimal(14,10)");
    if (t == QLatin1String("float") || t == QLatin1String("real") || t == QLatin1String("double precision"))
        return QStringLiteral("double");
    return t;
}

// A failed query gives the same empty text as a missing column, so callers cannot tell the two
// apart.
QString ColumnType(const QString& table, const QString& column) {
    QSqlQuery q(live());
    switch (backend()) {
    case Backend::Access:
        if (!q.exec(QStringLiteral("PRAGMA table_info(\"") + QString(table).replace('"', "\"\"") + QStringLiteral("\")")))
            return {};
        while (q.next())
            if (q.value(1).toString().compare(column, Qt::CaseInsensitive) == 0) {
                const QString type = NormalType(q.value(2).toString());
                // SQLite allows a column without a declared type; "text" keeps it from looking
                // like a missing column.
                return type.isEmpty() ? QStringLiteral("text") : type;
            }
        return {};
    case Backend::MySql:
        if (!q.exec(QStringLiteral("SELECT COLUMN_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                                   "AND TABLE_NAME = ") + literal(table) + QStringLiteral(" AND COLUMN_NAME = ") +
                    literal(column)))
            return {};
        return q.next() ? NormalType(q.value(0).toString()) : QString();
    case Backend::MsSql:
        if (!q.exec(QStringLiteral("SELECT DATA_TYPE, CHARACTER_MAXIMUM_LENGTH, NUMERIC_PRECISION, NUMERIC_SCALE FROM "
                                   "INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = ") + literal(table) +
                    QStringLiteral(" AND COLUMN_NAME = ") + literal(column)))
            return {};
        if (!q.next()) return {};
        {
            // SQL Server reports name and sizes in separate fields, so the declared form is put
            // together again: varchar with length 255 becomes "varchar(255)", numeric with 14 and
            // 10 becomes "decimal(14,10)".
            const QString type = q.value(0).toString().toLower();
            if (type == QLatin1String("varchar") || type == QLatin1String("char") || type == QLatin1String("nvarchar"))
                return NormalType(type + QStringLiteral("(%1)").arg(q.value(1).toInt()));
            if (type == QLatin1String("decimal") || type == QLatin1String("numeric"))
                return QStringLiteral("decimal(%1,%2)").arg(q.value(2).toInt()).arg(q.value(3).toInt());
            return NormalType(type);
        }
    }
    return {};
}

bool HasColumnType(const QString& table, const QString& column, const QString& declared) {
    return ColumnType(table, column) == NormalType(declared);
}

QStringList PrimaryKeyColumns(const QString& table) {
    QStringList out;
    if (backend() == Backend::Access) {
        QSqlQuery q(live());
        if (!q.exec(QStringLiteral("PRAGMA table_info(\"") + QString(table).replace('"', "\"\"") + QStringLiteral("\")")))
            return out;
        // Field 5 of table_info is the column's place in the key, counted from 1, or 0 outside it.
        // The map sorts by that place: if A has 2 and B has 1, the result is B, A although A comes
        // first in the table.
        QMap<int, QString> keys;
        while (q.next())
            if (q.value(5).toInt() > 0) keys.insert(q.value(5).toInt(), q.value(1).toString());
        return keys.values();
    }
    const QSqlIndex index = live().primaryIndex(table);
    for (int i = 0; i < index.count(); ++i) out << index.fieldName(i);
    return out;
}

bool HasPrimaryKey(const QString& table) { return !PrimaryKeyColumns(table).isEmpty(); }

bool IsCounter(const QString& table, const QString& column) {
    QSqlQuery q(live());
    switch (backend()) {
    case Backend::Access: {
        // An INTEGER column that is the whole key is SQLite's row number, numbered by itself.
        const QStringList keys = PrimaryKeyColumns(table);
        return keys.size() == 1 && keys.first().compare(column, Qt::CaseInsensitive) == 0 &&
               ColumnType(table, column) == QLatin1String("int");
    }
    case Backend::MySql:
        if (!q.exec(QStringLiteral("SELECT EXTRA FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
                                   "TABLE_NAME = ") + literal(table) + QStringLiteral(" AND COLUMN_NAME = ") +
                    literal(column)))
            return false;
        return q.next() && q.value(0).toString().contains(QLatin1String("auto_increment"), Qt::CaseInsensitive);
    case Backend::MsSql:
        if (!q.exec(QStringLiteral("SELECT COLUMNPROPERTY(OBJECT_ID(") + literal(table) + QStringLiteral("), ") +
                    literal(column) + QStringLiteral(", 'IsIdentity')")))
            return false;
        // A NULL answer, as for an unknown column, reads as 0 and so counts as no counter.
        return q.next() && q.value(0).toInt() == 1;
    }
    return false;
}

bool KeepsCounterNumbers(const QString& table, const QString& column) {
    if (backend() != Backend::Access) return IsCounter(table, column);
    // This test has to come first: it proves that the column is the whole key. The pattern below
    // does not check what stands before the name, so for ID it would also match a key called
    // RowID.
    if (!IsCounter(table, column)) return false;
    QSqlQuery q(live());
    // table_info does not tell AUTOINCREMENT, so the stored CREATE TABLE text is searched for it.
    if (!q.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ") + literal(table)) ||
        !q.next())
        return false;
    // The name is escaped because it goes into a pattern, and may stand bare or in any of the
    // quote forms SQLite accepts. The definition sqliteRebuild writes for a counter matches too.
    const QRegularExpression declared(QStringLiteral(R"re(["`\[]?)re") + QRegularExpression::escape(column) +
                                          QStringLiteral(R"re(["`\]]?\s+INTEGER\s+PRIMARY\s+KEY\s+AUTOINCREMENT)re"),
                                      QRegularExpression::CaseInsensitiveOption);
    return declared.match(q.value(0).toString()).hasMatch();
}

// Names and type go in unquoted, as the caller wrote them. MODIFY COLUMN replaces the whole
// definition, so on MySQL the type must also carry any NOT NULL or DEFAULT that is to stay.
QString AlterColumnSql(const QString& table, const QString& column, const QString& type) {
    if (backend() == Backend::MySql)
        return QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" MODIFY COLUMN ") + column + QLatin1Char(' ') +
               type;
    return QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ALTER COLUMN ") + column + QLatin1Char(' ') + type;
}

// For a and b of type int, MySQL gets "ALTER TABLE t ADD a int, ADD b int", SQL Server "ALTER
// TABLE t ADD a int, b int", and SQLite two statements. No columns give no statement.
QStringList AddColumnsSql(const QString& table, const std::vector<std::pair<QString, QString>>& columns) {
    QStringList out;
    if (columns.empty()) return out;
    if (backend() == Backend::Access) {
        for (const auto& [name, type] : columns)
            out << QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD ") + name + QLatin1Char(' ') + type;
        return out;
    }
    QStringList parts;
    const QString each = backend() == Backend::MySql ? QStringLiteral("ADD ") : QString();
    for (const auto& [name, type] : columns) parts << each + name + QLatin1Char(' ') + type;
    out << QStringLiteral("ALTER TABLE ") + table + (backend() == Backend::MySql ? QStringLiteral(" ") : QStringLiteral(" ADD ")) +
               parts.join(QStringLiteral(", "));
    return out;
}

namespace {

QString quotedName(const QString& name) { return QLatin1Char('"') + QString(name).replace('"', "\"\"") + QLatin1Char('"'); }

// Stops at the first failure and leaves the statements already run in place; undoing them is up to
// the caller.
bool execAll(const QStringList& statements, db::RecordSetPtr& rs) {
    for (const QString& sql : statements) {
        long error = 0;
        db::ExecuteSQL(sql, rs, error, false);
        if (error != 0) return false;
    }
    return true;
}

// The statements that build the SQLite table anew with one column changed.
QStringList sqliteRebuild(const QString& table, const QString& column, const QString& newType, bool makeCounter) {
    // The key's constraint name is found only in the stored CREATE TABLE text, so it is read from
    // there; without one the key is written unnamed.
    QSqlQuery q(live());
    QString keyName;
    if (q.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ") + literal(table)) && q.next()) {
        static const QRegularExpression named(QStringLiteral(R"(CONSTRAINT\s+["`\[]?(\w+)["`\]]?\s+PRIMARY\s+KEY)"),
                                              QRegularExpression::CaseInsensitiveOption);
        const auto m = named.match(q.value(0).toString());
        if (m.hasMatch()) keyName = m.captured(1);
    }
    QStringList defs, names;
    QMap<int, QString> keys;
    if (!q.exec(QStringLiteral("PRAGMA table_info(") + quotedName(table) + QLatin1Char(')'))) return {};
    while (q.next()) {
        const QString name = q.value(1).toString();
        const bool target = name.compare(column, Qt::CaseInsensitive) == 0;
        names << quotedName(name);
        QString def = quotedName(name);
        // SQLite accepts AUTOINCREMENT only directly after a column's own INTEGER PRIMARY KEY. The
        // key therefore stands in the column definition here, and newType is not used.
        if (target && makeCounter) {
            def += QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
        } else {
            const QString type = target ? newType : q.value(2).toString();
            if (!type.isEmpty()) def += QLatin1Char(' ') + type;
            if (q.value(3).toInt() != 0) def += QStringLiteral(" NOT NULL");
            // table_info gives the default as SQL text, with its apostrophes, so it is added
            // unquoted.
            if (!q.value(4).isNull()) def += QStringLiteral(" DEFAULT ") + q.value(4).toString();
            if (q.value(5).toInt() > 0) keys.insert(q.value(5).toInt(), quotedName(name));
        }
        defs << def;
    }
    if (defs.isEmpty()) return {};
    // A table can have one primary key only, so the former key is left out when the counter column
    // brings its own.
    if (!makeCounter && !keys.isEmpty())
        defs << (keyName.isEmpty() ? QString() : QStringLiteral("CONSTRAINT ") + quotedName(keyName) + QLatin1Char(' ')) +
                    QStringLiteral("PRIMARY KEY (") + QStringList(keys.values()).join(QStringLiteral(", ")) + QLatin1Char(')');
    // Indexes SQLite made itself for a key or UNIQUE have no SQL text and come back with the new
    // table. The others vanish with DROP TABLE, so their statements are collected beforehand.
    QStringList indexes;
    if (q.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND tbl_name = ") +
               literal(table)))
        while (q.next()) indexes << q.value(0).toString();
    const QString rebuilt = quotedName(table + QStringLiteral("__rebuild"));
    const QString list = names.join(QStringLiteral(", "));
    // The order matters: rows are copied before the old table is dropped, and the drop frees the
    // name for the rename. The indexes come last, because their statements name the original table
    // and their own names are taken until the drop.
    QStringList out = {QStringLiteral("CREATE TABLE ") + rebuilt + QStringLiteral(" (") + defs.join(QStringLiteral(", ")) +
                           QLatin1Char(')'),
                       QStringLiteral("INSERT INTO ") + rebuilt + QStringLiteral(" (") + list + QStringLiteral(") SELECT ") +
                           list + QStringLiteral(" FROM ") + quotedName(table),
                       QStringLiteral("DROP TABLE ") + quotedName(table),
                       QStringLiteral("ALTER TABLE ") + rebuilt + QStringLiteral(" RENAME TO ") + quotedName(table)};
    out << indexes;
    return out;
}

bool sqliteChange(const QString& table, const QString& column, const QString& type, bool makeCounter,
                  db::RecordSetPtr& rs) {
    // The steps are complete before the first one runs, so no catalog query is still open when the
    // table is dropped.
    const QStringList steps = sqliteRebuild(table, column, type, makeCounter);
    // Without the column test, a misspelled column would rebuild the table unchanged and count as
    // success.
    if (steps.isEmpty() || !ColumnExists(table, column)) return false;
    if (!execAll({QStringLiteral("SAVEPOINT alter_column")}, rs)) return false;
    if (execAll(steps, rs)) return execAll({QStringLiteral("RELEASE alter_column")}, rs);
    long error = 0;
    // ROLLBACK TO undoes the steps but leaves the savepoint open, so RELEASE must follow to close
    // it. Their error numbers are not looked at, as the result is false in either case.
    db::ExecuteSQL(QStringLiteral("ROLLBACK TO alter_column"), rs, error, true);
    db::ExecuteSQL(QStringLiteral("RELEASE alter_column"), rs, error, true);
    return false;
}

}  // namespace

bool RunAlterColumn(const QString& table, const QString& column, const QString& type, db::RecordSetPtr& rs) {
    if (backend() == Backend::Access) return sqliteChange(table, column, type, false, rs);
    return execAll({AlterColumnSql(table, column, type)}, rs);
}

bool RunMakeCounter(const QString& table, const QString& column, db::RecordSetPtr& rs) {
    switch (backend()) {
    case Backend::Access: return sqliteChange(table, column, QString(), true, rs);
    case Backend::MySql: {
        const QStringList keys = PrimaryKeyColumns(table);
        // MySQL wants an AUTO_INCREMENT column to be a key, yet refuses a second primary key.
        // PRIMARY KEY is therefore added only when the column is not already the whole key.
        const bool keyed = keys.size() == 1 && keys.first().compare(column, Qt::CaseInsensitive) == 0;
        return execAll({QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" MODIFY COLUMN ") + column +
                        QStringLiteral(" INTEGER NOT NULL AUTO_INCREMENT") + (keyed ? QString() : QStringLiteral(" PRIMARY KEY"))},
                       rs);
    }
    case Backend::MsSql: break;
    }
    return execAll({AlterColumnSql(table, column, QStringLiteral("COUNTER(1,1)"))}, rs);
}

QString NowSql() {
    switch (backend()) {
    // SQLite's 'now' is UTC; the 'localtime' modifier turns it into local time.
    case Backend::Access: return QStringLiteral("datetime('now','localtime')");
    case Backend::MsSql: return QStringLiteral("GETDATE()");
    case Backend::MySql: break;
    }
    return QStringLiteral("NOW()");
}

}  // namespace db::alter
