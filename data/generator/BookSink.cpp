/*
 * Carries generated rows into the database through one of two sinks, which MakeSink picks by
 * driver. RowBuilder collects the values of one row and hands them to insert(); the SQLite sink
 * executes them at once, while the literal sink gathers them as SQL text and sends them in
 * batches. Both begin a transaction when built, and the rows stay uncommitted until finish(),
 * which has to be called last because no destructor does it.
 */
#include "generator/BookSink.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <unordered_map>

#include "db/SchemaDdl.h"
#include "generator/BookDatabase.h"

namespace books {

int RowBuilder::index(const QString& column) const {
    const int i = m_table->columnIndex(column);
    if (i < 0) throw BookError(("no column " + column + " in " + m_table->name).toStdString());
    return i;
}

// Numbers go in plain, 60.0 as 60, with the shortest digits that read back as the same double.
// Other types go through their text, so it's becomes 'it''s'. Backslashes stay as they are, which
// relies on the NO_BACKSLASH_ESCAPES mode set in OpenServer.
QString Literal(const QVariant& v) {
    if (v.isNull()) return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
        return QString::number(v.toLongLong());
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default: break;
    }
    return u'\'' + v.toString().replace(u'\'', QLatin1String("''")) + u'\'';
}

namespace {

class SqliteSink final : public BookSink {
public:
    explicit SqliteSink(QSqlDatabase db) : m_db(db) {
        if (!m_db.transaction()) throw BookError("cannot begin a transaction: " + m_db.lastError().text().toStdString());
    }
    void insert(const db::SchemaTable& table, const QVariantList& values) override {
        // Statements are kept by the table's address, so the SchemaTable must stay in place as
        // long as the sink is used. The INSERT names no columns, so the values must follow the
        // table's own column order.
        auto it = m_queries.find(&table);
        if (it == m_queries.end()) {
            QStringList marks;
            for (int i = 0; i < table.columns.size(); ++i) marks << QStringLiteral("?");
            auto q = std::make_unique<QSqlQuery>(m_db);
            q->setForwardOnly(true);
            const QString sql = QStringLiteral("INSERT INTO %1 VALUES (%2)")
                                    .arg(db::ddl::QuoteIdentifier(table.name, QStringLiteral("ACCESS")),
                                         marks.join(u','));
            if (!q->prepare(sql)) throw BookError(("prepare failed: " + q->lastError().text() + " " + sql).toStdString());
            it = m_queries.emplace(&table, std::move(q)).first;
        }
        QSqlQuery& q = *it->second;
        for (int i = 0; i < values.size(); ++i) q.bindValue(i, values[i]);
        if (!q.exec()) throw BookError(("insert into " + table.name + " failed: " + q.lastError().text()).toStdString());
        ++m_rows;
    }
    void finish() override {
        // Destroying the statements first leaves none open on the connection at the commit.
        m_queries.clear();
        if (!m_db.commit()) throw BookError("commit failed: " + m_db.lastError().text().toStdString());
    }

private:
    QSqlDatabase m_db;
    std::unordered_map<const db::SchemaTable*, std::unique_ptr<QSqlQuery>> m_queries;
};

class LiteralSink final : public BookSink {
public:
    LiteralSink(QSqlDatabase db, QString dbType) : m_db(db), m_dbType(std::move(dbType)) {
        if (!m_db.transaction()) throw BookError("cannot begin a transaction: " + m_db.lastError().text().toStdString());
    }
    void insert(const db::SchemaTable& table, const QVariantList& values) override {
        Buffer& b = m_buffers[&table];
        // The first row of a batch writes the head of the statement, later rows a comma and their
        // values.
        if (b.rows == 0) {
            QStringList cols;
            for (const auto& c : table.columns) cols << db::ddl::QuoteIdentifier(c.name, m_dbType);
            b.sql = QStringLiteral("INSERT INTO %1 (%2) VALUES ")
                        .arg(db::ddl::QuoteIdentifier(table.name, m_dbType), cols.join(u','));
        } else {
            b.sql += u',';
        }
        b.sql += u'(';
        for (int i = 0; i < values.size(); ++i) {
            if (i) b.sql += u',';
            b.sql += Literal(values[i]);
        }
        b.sql += u')';
        // A row counts once it is buffered, so rowsWritten() can run ahead of what the server has
        // received.
        ++m_rows;
        if (++b.rows >= kBatchRows) flush(b);
    }
    void finish() override {
        // The map has no fixed order, so nothing may rely on the rest of one table arriving before
        // that of another.
        for (auto& [t, b] : m_buffers) flush(b);
        if (!m_db.commit()) throw BookError("commit failed: " + m_db.lastError().text().toStdString());
    }

private:
    struct Buffer {
        QString sql;
        int rows = 0;
    };
    static constexpr int kBatchRows = 500;
    void flush(Buffer& b) {
        // A table whose last row just filled a batch has nothing left at finish(), and an empty
        // statement would fail.
        if (b.rows == 0) return;
        Exec(m_db, b.sql);
        b.sql.clear();
        b.rows = 0;
    }
    QSqlDatabase m_db;
    QString m_dbType;
    std::unordered_map<const db::SchemaTable*, Buffer> m_buffers;
};

}  // namespace

std::unique_ptr<BookSink> MakeSink(QSqlDatabase db, const QString&) {
    if (db.driverName() == QLatin1String("QSQLITE")) return std::make_unique<SqliteSink>(db);
    // The type only steers how the sink quotes identifiers.
    const QString type = db.driverName() == QLatin1String("QODBC") ? QStringLiteral("MSSQL") : QStringLiteral("MYSQL");
    return std::make_unique<LiteralSink>(db, type);
}

}  // namespace books
