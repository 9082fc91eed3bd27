/*
 * Turns the schema text into a catalog of databases, their versions and their tables, and answers
 * lookups from it. SchemaCatalog::parse reads line by line: outside a table it takes database and
 * table lines, inside one it takes key, seed and column lines until "end", when the table is
 * checked and stored. Every table belongs to the database line last read before it. The first
 * error discards everything read so far, and instance() parses the built-in text once for the
 * whole program.
 */
#include "db/SchemaCatalog.h"

#include <QRegularExpression>

extern const char* const kOrbiskSchemaText;  // generated from data/schema/tables.schema at build time

namespace db {

namespace {

// Takes one word without blanks, in any letter case: "decimal(14,10)" sets length 14 and scale 10,
// "char(9)" length 9 and scale 0. col counts only when the result is true, since the sizes are set
// before the name is checked.
bool ParseType(const QString& text, SchemaColumn& col) {
    static const QRegularExpression re(QStringLiteral("^([a-z]+)(?:\\((\\d+)(?:,(\\d+))?\\))?$"));
    const auto m = re.match(text.toLower());
    if (!m.hasMatch()) return false;
    const QString base = m.captured(1);
    const bool hasLen = m.capturedLength(2) > 0;
    col.length = m.captured(2).toInt();
    col.scale = m.captured(3).toInt();
    struct Entry { const char* name; ColumnKind kind; bool sized; };
    static const Entry entries[] = {
        {"long", ColumnKind::Long, false},     {"byte", ColumnKind::Byte, false},
        {"counter", ColumnKind::Counter, false}, {"double", ColumnKind::Double, false},
        {"decimal", ColumnKind::Decimal, true}, {"bit", ColumnKind::Bit, false},
        {"text", ColumnKind::Text, true},       {"char", ColumnKind::Char, true},
        {"memo", ColumnKind::Memo, false},      {"date", ColumnKind::Date, false},
        {"datetime", ColumnKind::DateTime, false},
    };
    for (const auto& e : entries) {
        if (base == QLatin1String(e.name)) {
            // Sized kinds must have a length and the others must not: "text" alone and "long(4)"
            // are both refused.
            if (e.sized != hasLen) return false;
            col.kind = e.kind;
            return true;
        }
    }
    return false;
}

// "Balance{0..12}" -> Balance0 .. Balance12; any other name stands for itself.
QStringList ExpandName(const QString& name, bool* ok) {
    static const QRegularExpression re(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)\\{(\\d+)\\.\\.(\\d+)\\}$"));
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    *ok = true;
    const auto m = re.match(name);
    if (!m.hasMatch()) {
        *ok = plain.match(name).hasMatch();
        return {name};
    }
    QStringList names;
    const int from = m.captured(2).toInt(), to = m.captured(3).toInt();
    // A falling range such as A{3..1} is an error and gives no names; A{2..2} gives just A2.
    if (from > to) *ok = false;
    for (int i = from; i <= to; ++i) names << m.captured(1) + QString::number(i);
    return names;
}

// Splits "a, 'b,c', 3" at the commas outside apostrophes.
QStringList SplitList(const QString& text) {
    QStringList parts;
    QString cur;
    bool quoted = false;
    for (const QChar c : text) {
        // The apostrophes stay in the part. A doubled one switches twice, so 'O''Neil, J' remains
        // one part.
        if (c == u'\'') quoted = !quoted;
        if (c == u',' && !quoted) {
            parts << cur.trimmed();
            cur.clear();
        } else {
            cur += c;
        }
    }
    // Blank text gives an empty list, but after a comma an empty last part is kept: "a," gives two
    // parts, so a seed's count check notices it.
    if (!cur.trimmed().isEmpty() || !parts.isEmpty()) parts << cur.trimmed();
    return parts;
}

}  // namespace

bool SchemaColumn::isNumeric() const {
    switch (kind) {
    case ColumnKind::Long: case ColumnKind::Byte: case ColumnKind::Counter: case ColumnKind::Double:
    case ColumnKind::Decimal: case ColumnKind::Bit:
        return true;
    default:
        return false;
    }
}

int SchemaTable::columnIndex(const QString& name) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// The pointer leads into this table's column list, so it is valid only while the table lives and
// its columns stay unchanged.
const SchemaColumn* SchemaTable::column(const QString& name) const {
    const int i = columnIndex(name);
    return i < 0 ? nullptr : &columns[i];
}

QStringList SchemaTable::columnNames() const {
    QStringList names;
    for (const auto& c : columns) names << c.name;
    return names;
}

QString SchemaCatalog::builtInText() { return QString::fromUtf8(kOrbiskSchemaText); }

const SchemaCatalog& SchemaCatalog::instance() {
    static const SchemaCatalog catalog = [] {
        QString error;
        SchemaCatalog c = parse(builtInText(), &error);
        // An empty error text is parse's sign of success. Where asserts are compiled out, a faulty
        // text would leave an empty catalog here.
        Q_ASSERT_X(error.isEmpty(), "SchemaCatalog", qPrintable(error));
        return c;
    }();
    return catalog;
}

SchemaCatalog SchemaCatalog::parse(const QString& text, QString* error) {
    SchemaCatalog cat;
    QString database;
    // Points at building, the one work table that each table line resets; it is used only while
    // inTable is true.
    SchemaTable* current = nullptr;
    SchemaTable building;
    bool inTable = false;
    const QStringList lines = text.split(u'\n');
    // Returns an empty catalog, so a caller cannot go on with a half-read one. The error pointer
    // may be null.
    auto fail = [&](int lineNo, const QString& what) {
        if (error) *error = QStringLiteral("line %1: %2").arg(lineNo).arg(what);
        return SchemaCatalog();
    };
    static const QRegularExpression ws(QStringLiteral("\\s+"));
    static const QRegularExpression seedRe(
        QStringLiteral("^seed\\s*\\((.*)\\)\\s*values\\s*\\((.*)\\)\\s*$"), QRegularExpression::CaseInsensitiveOption);
    for (int n = 0; n < lines.size(); ++n) {
        const int lineNo = n + 1;
        QString line = lines[n];
        // The cut ignores apostrophes, so a seed value cannot contain #.
        const int hash = line.indexOf(u'#');
        if (hash >= 0) line.truncate(hash);
        line = line.trimmed();
        if (line.isEmpty()) continue;
        const QStringList words = line.split(ws);
        const QString head = words[0].toLower();
        if (!inTable) {
            if (head == QLatin1String("database") && words.size() == 3) {
                database = words[1];
                // Database names are compared with their letter case, table and column names
                // without it.
                if (cat.m_databases.contains(database)) return fail(lineNo, QStringLiteral("database given twice"));
                // Both lists grow together, as version() finds the version by the database's
                // position.
                cat.m_databases << database;
                cat.m_versions << words[2];
            } else if (head == QLatin1String("table") && words.size() == 2) {
                if (database.isEmpty()) return fail(lineNo, QStringLiteral("table before any database"));
                // The same table name may occur again under another database.
                if (cat.table(words[1], database)) return fail(lineNo, QStringLiteral("table given twice"));
                building = SchemaTable();
                building.database = database;
                building.name = words[1];
                current = &building;
                inTable = true;
            } else {
                return fail(lineNo, QStringLiteral("expected database or table"));
            }
            continue;
        }
        // Only "end" alone closes the table; "end long" would be read as a column. A first word
        // "key" or "seed", by contrast, is not available as a column name.
        if (head == QLatin1String("end") && words.size() == 1) {
            if (current->columns.isEmpty()) return fail(lineNo, QStringLiteral("table without columns"));
            // Key and seed names are checked only at the end because their lines may stand before
            // the columns they name.
            for (const auto& k : current->key)
                if (current->columnIndex(k) < 0) return fail(lineNo, QStringLiteral("key column %1 missing").arg(k));
            for (const auto& s : current->seeds)
                for (const auto& c : s.columns)
                    if (current->columnIndex(c) < 0) return fail(lineNo, QStringLiteral("seed column %1 missing").arg(c));
            cat.m_tables << building;
            inTable = false;
            continue;
        }
        if (head == QLatin1String("key")) {
            // A second key line replaces the first.
            current->key = SplitList(line.mid(3).trimmed());
            if (current->key.isEmpty()) return fail(lineNo, QStringLiteral("empty key"));
            continue;
        }
        // A blank must follow "seed", or the first word would not match and the line would be read
        // as a column. "seed (Id, Name) values (1, 'a,b')" gives two columns and two literals, the
        // second with its apostrophes.
        if (head == QLatin1String("seed")) {
            const auto m = seedRe.match(line);
            if (!m.hasMatch()) return fail(lineNo, QStringLiteral("bad seed"));
            SchemaSeed seed{SplitList(m.captured(1)), SplitList(m.captured(2))};
            if (seed.columns.size() != seed.literals.size()) return fail(lineNo, QStringLiteral("seed counts differ"));
            current->seeds << seed;
            continue;
        }
        // A column: name type [not null] [default value]
        if (words.size() < 2) return fail(lineNo, QStringLiteral("column without type"));
        bool ok = false;
        const QStringList names = ExpandName(words[0], &ok);
        if (!ok) return fail(lineNo, QStringLiteral("bad column name %1").arg(words[0]));
        SchemaColumn col;
        if (!ParseType(words[1], col)) return fail(lineNo, QStringLiteral("bad type %1").arg(words[1]));
        for (int w = 2; w < words.size(); ++w) {
            const QString word = words[w].toLower();
            if (word == QLatin1String("not") && w + 1 < words.size() && words[w + 1].toLower() == QLatin1String("null")) {
                col.notNull = true;
                ++w;
            } else if (word == QLatin1String("default") && w + 1 < words.size()) {
                // The default is a single word and is stored in lower case, so it can hold neither
                // blanks nor capitals.
                col.defaultValue = words[++w].toLower();
            } else {
                return fail(lineNo, QStringLiteral("unexpected %1").arg(words[w]));
            }
        }
        // Each name of a range gets a copy of the same definition: "Balance{0..12} double" adds 13
        // columns. A clash with an earlier column is caught name by name.
        for (const auto& name : names) {
            if (current->columnIndex(name) >= 0) return fail(lineNo, QStringLiteral("column %1 given twice").arg(name));
            col.name = name;
            current->columns << col;
        }
    }
    // Without this check, a table lacking its "end" would be dropped silently.
    if (inTable) return fail(lines.size(), QStringLiteral("table not closed"));
    if (error) error->clear();
    return cat;
}

QStringList SchemaCatalog::databases() const { return m_databases; }

QString SchemaCatalog::version(const QString& database) const {
    const int i = m_databases.indexOf(database);
    return i < 0 ? QString() : m_versions[i];
}

// Gives copies in the order of the text; an unknown database gives an empty list.
QList<SchemaTable> SchemaCatalog::tables(const QString& database) const {
    QList<SchemaTable> out;
    for (const auto& t : m_tables)
        if (t.database == database) out << t;
    return out;
}

QStringList SchemaCatalog::tableNames(const QString& database) const {
    QStringList out;
    for (const auto& t : m_tables)
        if (t.database == database) out << t.name;
    return out;
}

// The pointer leads into this catalog's own list. From instance() it stays valid until the program
// ends; from a catalog made by parse, only as long as that object lives.
const SchemaTable* SchemaCatalog::table(const QString& name, const QString& database) const {
    for (const auto& t : m_tables)
        if (t.database == database && t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

}  // namespace db
