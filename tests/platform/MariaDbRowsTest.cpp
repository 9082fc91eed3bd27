// Rows of a MariaDB statement read through the client library must be the rows Qt's MySQL driver gives for the same
// statement on the same connection: same column names, and for every cell the same type, nullness and value (a double
// to the bit), whichever column type the books use; and a failure must be the driver's own (words and number).
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <cstring>

#include "platform/MariaDbRows.h"
#include "platform/RecordSet.h"
#include "platform/SqlDialect.h"
#include "support/MariaDb.h"

using platform::ReadMariaDbRows;
using platform::RecordSet;

namespace {

class MariaDbRows : public testing::Test {
protected:
    void SetUp() override {
        if (!books_.ok()) return;
        db_ = open();
        ASSERT_TRUE(db_.isOpen());
        for (const char* sql : {
                 // texts of the default collation (the books' database) and of a binary one (read as bytes)
                 "CREATE TABLE T (id INT PRIMARY KEY, i INT, iu INT UNSIGNED, ti TINYINT, tu TINYINT UNSIGNED, "
                 "si SMALLINT, mi MEDIUMINT, bi BIGINT, bu BIGINT UNSIGNED, yr YEAR, d DOUBLE, f FLOAT, "
                 "dc DECIMAL(19,4), dt DATE, dtt DATETIME, ts TIMESTAMP NULL, tm TIME, v VARCHAR(255), c CHAR(5), "
                 "lt LONGTEXT, vb VARCHAR(20) COLLATE utf8mb4_bin, bl BLOB, e ENUM('a','b')) "
                 "CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci",
                 "INSERT INTO T VALUES (1, -5, 4000000000, -128, 255, -32768, 8388607, -9223372036854775808, "
                 "18446744073709551615, 2008, 0.1, 0.1, 12345.6789, '2008-01-05', '2008-01-05 10:20:30', "
                 "'2009-02-03 04:05:06', '-838:59:59', 'Ärger € 😀', 'ab', 'long\\ntext', 'Bin', x'00ff10', 'b')",
                 "INSERT INTO T (id) VALUES (2)",  // every other column NULL
                 // extreme doubles, empty texts and blobs, the edges of the dates
                 "INSERT INTO T VALUES (3, 2147483647, 0, 127, 0, 32767, -8388608, 9223372036854775807, "
                 "9223372036854775807, 1901, 1.7976931348623157e308, 3.402823e38, -999999999999999.9999, "
                 "'1000-01-01', '9999-12-31 23:59:59', '1970-01-01 00:00:01', '00:00:00', '', '', '', '', x'', 'a')",
                 "INSERT INTO T (id, d, f, dc, dt, dtt, v) VALUES (4, -2.2250738585072014e-308, 1.1754944e-38, "
                 "0.0001, '0000-00-00', '0000-00-00 00:00:00', '  padded  ')",
                 "INSERT INTO T (id, d, f, dc, v) VALUES (5, 4.9e-324, -0.0, -0.0000, 'x')",
                 "INSERT INTO T (id, d, f, dc) VALUES (6, -0.0, 1e-7, 99999.9999)",
                 "INSERT INTO T (id, d) VALUES (7, 0.30000000000000004), (8, 123456789.12345679), (9, 1e22), "
                 "(10, 5e-7), (11, -1.0000000000000002), (12, 9007199254740993)",
             })
            exec(QString::fromUtf8(sql));
    }
    void TearDown() override {
        db_ = QSqlDatabase();
        for (const QString& name : names_) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    }

    QSqlDatabase open() {
        const QString name = QStringLiteral("mariadbrows-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        names_ << name;
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
        db.setHostName(books_.server().host);
        db.setPort(books_.server().port);
        db.setDatabaseName(books_.name());
        db.setUserName(QStringLiteral("root"));
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
        for (const QString& statement : platform::SqlDialect::of(platform::Backend::MySql).sessionStatements())
            QSqlQuery(db).exec(statement);
        return db;
    }
    void exec(const QString& sql) {
        QSqlQuery query(db_);
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString() << ": " << query.lastError().text().toStdString();
    }
    // The connection's own id on the server.
    static QString idOf(const QSqlDatabase& db) {
        QSqlQuery query(db);
        return query.exec(QStringLiteral("SELECT CONNECTION_ID()")) && query.next() ? query.value(0).toString()
                                                                                    : QString();
    }

    testsupport::MariaDbDatabase books_;
    QSqlDatabase db_;
    QStringList names_;
};

std::string describe(const QVariant& v) {
    return (QString::fromLatin1(v.metaType().name() ? v.metaType().name() : "<invalid>") +
            (v.isNull() ? QStringLiteral(" null ") : QStringLiteral(" ")) +
            (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17) : v.toString()))
        .toStdString();
}

// The same value to the bit: type, nullness, and the value (doubles by their bits, so -0.0 is not 0.0).
void expectSame(const QVariant& mine, const QVariant& theirs) {
    EXPECT_EQ(mine.typeId(), theirs.typeId()) << describe(mine) << " vs " << describe(theirs);
    EXPECT_EQ(mine.isNull(), theirs.isNull()) << describe(mine) << " vs " << describe(theirs);
    EXPECT_EQ(mine.isValid(), theirs.isValid());
    if (mine.typeId() == QMetaType::Double && theirs.typeId() == QMetaType::Double) {
        const double a = mine.toDouble(), b = theirs.toDouble();
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << describe(mine) << " vs " << describe(theirs);
    } else {
        EXPECT_TRUE(mine == theirs) << describe(mine) << " vs " << describe(theirs);
    }
}

// Every statement read both ways; the client library's read runs first, so that the driver's statement after it
// also shows the connection left in step.
TEST_F(MariaDbRows, CellsAndNamesAreTheDriversOwn) {
    ORBISK_REQUIRE_MARIADB(books_);
    const char* statements[] = {
        "SELECT * FROM T ORDER BY id",
        "SELECT COUNT(*), SUM(i), SUM(d), AVG(dc), MAX(v), MIN(dt), NULL, 1.5, 'txt', CONCAT(v, c), i + 0.5, "
        "CAST(bi AS CHAR), yr * 2 FROM T GROUP BY id % 2 ORDER BY id % 2",
        "SELECT id AS `x y`, v AS `Näme`, d FROM T WHERE id > 100",
        "SELECT id, d / 3, -d, f * 1, dc * 3 FROM T WHERE d IS NOT NULL ORDER BY id;",  // as the executor sends it
        "SELECT id, v FROM T WHERE v <> 'x' ORDER BY id ;  \n",
    };
    for (const char* text : statements) {
        const QString sql = QString::fromUtf8(text);
        SCOPED_TRACE(text);
        RecordSet::Rows rows;
        std::optional<QSqlError> error;
        bool select = false;
        long changed = 0;
        ASSERT_TRUE(ReadMariaDbRows(db_, sql, rows, error, select, changed));
        ASSERT_FALSE(error) << error->text().toStdString();
        EXPECT_TRUE(select);

        QSqlQuery query(db_);
        query.setForwardOnly(true);
        ASSERT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
        const QSqlRecord record = query.record();
        QStringList names;
        for (int c = 0; c < record.count(); ++c) names << record.fieldName(c);
        EXPECT_EQ(rows.names.join(u'|').toStdString(), names.join(u'|').toStdString());
        ASSERT_EQ(rows.names.size(), record.count());
        size_t row = 0;
        for (; query.next(); ++row) {
            ASSERT_LT(row, rows.rowCount());
            for (int c = 0; c < record.count(); ++c) {
                SCOPED_TRACE(testing::Message() << "row " << row << " column " << names[c].toStdString());
                expectSame(rows.value(row, c), query.value(c));
            }
        }
        EXPECT_EQ(rows.rowCount(), row);
    }
}

// A record set and a statement read a part at a time go through the client library on such a connection: whole
// numbers, reals and texts are cells of their own (no variant each), with the driver's values.
TEST_F(MariaDbRows, RecordSetsReadTheRowsAsCells) {
    ORBISK_REQUIRE_MARIADB(books_);
    const platform::SqlDialect& dialect = platform::SqlDialect::of(platform::Backend::MySql);
    const QString sql = QStringLiteral("SELECT id, i, d, v, dt, bl FROM T ORDER BY id");
    RecordSet rs;
    ASSERT_FALSE(rs.Open(sql, db_, dialect));
    ASSERT_EQ(rs.RecordCount(), 12);
    ASSERT_EQ(rs.cellAt(0)->kind, RecordSet::Cell::Integer);
    EXPECT_EQ(rs.cellAt(2)->kind, RecordSet::Cell::Real);
    EXPECT_EQ(rs.cellAt(3)->kind, RecordSet::Cell::Text);
    EXPECT_TRUE(rs.textOf(*rs.cellAt(3)).toByteArray() == QByteArray("Ärger € 😀"));

    platform::RecordSetStream stream;
    ASSERT_FALSE(stream.Open(sql, db_, dialect, 5));
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    ASSERT_TRUE(query.exec(sql));
    int read = 0;
    for (;;) {
        RecordSet& part = stream.part();
        for (; part.isOpen() && !part.eof(); part.MoveNext(), ++read) {
            ASSERT_TRUE(query.next());
            for (int c = 0; c < 6; ++c) {
                SCOPED_TRACE(testing::Message() << "row " << read << " column " << c);
                expectSame(part.Field(c), query.value(c));
                expectSame(rs.Field(c), query.value(c));
            }
            rs.MoveNext();
        }
        if (!stream.more()) break;
        ASSERT_FALSE(stream.Next());
    }
    EXPECT_EQ(read, 12);
    EXPECT_FALSE(query.next());
}

// A failure is the driver's own: its words, the server's words, the error number, for a table that is not there and
// for a connection the server has dropped; the connection goes on serving the next statement.
TEST_F(MariaDbRows, FailuresAreTheDriversOwn) {
    ORBISK_REQUIRE_MARIADB(books_);
    const platform::SqlDialect& dialect = platform::SqlDialect::of(platform::Backend::MySql);
    const auto failureOf = [&](const QSqlDatabase& db, const QString& sql, bool native) {
        if (native) {
            RecordSet::Rows rows;
            std::optional<QSqlError> error;
            bool select = false;
            long changed = 0;
            EXPECT_TRUE(ReadMariaDbRows(db, sql, rows, error, select, changed));
            return error.value_or(QSqlError());
        }
        QSqlQuery query(db);
        query.setForwardOnly(true);
        return query.exec(sql) ? QSqlError() : query.lastError();
    };
    const auto expectSameError = [&](const QSqlError& mine, const QSqlError& theirs) {
        EXPECT_TRUE(mine.isValid());
        EXPECT_EQ(mine.driverText().toStdString(), theirs.driverText().toStdString());
        EXPECT_EQ(mine.databaseText().toStdString(), theirs.databaseText().toStdString());
        EXPECT_EQ(mine.nativeErrorCode().toStdString(), theirs.nativeErrorCode().toStdString());
        EXPECT_EQ(mine.type(), theirs.type());
        const platform::DbFailure a = dialect.statementFailure(mine), b = dialect.statementFailure(theirs);
        EXPECT_EQ(a.description.toStdString(), b.description.toStdString());
        EXPECT_EQ(a.missingTable, b.missingTable);
        EXPECT_EQ(a.connectionLost, b.connectionLost);
        return a;
    };

    const QString missing = QStringLiteral("SELECT * FROM NoSuchTable");
    EXPECT_TRUE(expectSameError(failureOf(db_, missing, true), failureOf(db_, missing, false)).missingTable);
    RecordSet rs;
    const std::optional<platform::DbFailure> failure = rs.Open(missing, db_, dialect);
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->missingTable);
    EXPECT_TRUE(failure->description.contains(QStringLiteral("NoSuchTable"))) << failure->description.toStdString();
    ASSERT_FALSE(rs.Open(QStringLiteral("SELECT id FROM T"), db_, dialect));  // the connection is in step
    EXPECT_EQ(rs.RecordCount(), 12);

    // Two connections dropped by the server alike: the next statement on each fails the same way.
    QSqlDatabase mine = open(), theirs = open();
    const QString mineId = idOf(mine), theirsId = idOf(theirs);
    ASSERT_FALSE(mineId.isEmpty());
    exec(QStringLiteral("KILL ") + mineId);
    exec(QStringLiteral("KILL ") + theirsId);
    const QString read = QStringLiteral("SELECT * FROM T");
    EXPECT_TRUE(expectSameError(failureOf(mine, read, true), failureOf(theirs, read, false)).connectionLost);
}

// What the client library does not read here is left to Qt: a statement with a second one after it, a column type
// Qt's drivers read differently from version to version (BIT), a connection that is not open.
TEST_F(MariaDbRows, OtherStatementsAreLeftToQt) {
    ORBISK_REQUIRE_MARIADB(books_);
    exec(QStringLiteral("CREATE TABLE B (b BIT(10))"));
    exec(QStringLiteral("INSERT INTO B VALUES (b'1010')"));
    RecordSet::Rows rows;
    std::optional<QSqlError> error;
    bool select = false;
    long changed = 0;
    EXPECT_FALSE(ReadMariaDbRows(db_, QStringLiteral("SELECT 1; SELECT 2"), rows, error, select, changed));
    EXPECT_FALSE(ReadMariaDbRows(db_, QStringLiteral("SELECT ';'"), rows, error, select, changed));
    EXPECT_FALSE(ReadMariaDbRows(db_, QStringLiteral("SELECT b FROM B"), rows, error, select, changed));
    EXPECT_FALSE(ReadMariaDbRows(QSqlDatabase(), QStringLiteral("SELECT 1"), rows, error, select, changed));
    // The record set reads them through Qt, on a connection left in step.
    const platform::SqlDialect& dialect = platform::SqlDialect::of(platform::Backend::MySql);
    RecordSet rs;
    ASSERT_FALSE(rs.Open(QStringLiteral("SELECT b, 7 FROM B"), db_, dialect));
    ASSERT_EQ(rs.RecordCount(), 1);
    QSqlQuery query(db_);
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT b, 7 FROM B")) && query.next());
    expectSame(rs.Field(0), query.value(0));
    ASSERT_FALSE(rs.Open(QStringLiteral("SELECT 1; SELECT 2"), db_, dialect));
    EXPECT_EQ(rs.Field(0).toInt(), 1);
    ASSERT_FALSE(rs.Open(QStringLiteral("SELECT id FROM T WHERE id = 3"), db_, dialect));
    EXPECT_EQ(rs.Field(0), QVariant(3));
}

}  // namespace
