// Rows read through the SQLite library must be the rows Qt's SQLite driver gives for the same statement on the same
// file: same column names, and for every cell the same type, nullness and value.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>
#include <limits>

#include "platform/SqlDialect.h"
#include "platform/SqlTemplate.h"
#include "platform/SqliteRows.h"

using platform::ReadSqliteRows;
using platform::RecordSet;

namespace {

class SqliteRows : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        file_ = dir_.filePath(QStringLiteral("books.db"));
        db_ = open(QStringLiteral("sqliterows-"));
        ASSERT_TRUE(db_.isOpen());
        for (const char* sql : {
                 "CREATE TABLE T (i INTEGER, d DOUBLE, v VARCHAR(20), dt DATE, b BOOLEAN, bl BLOB)",
                 "INSERT INTO T VALUES (42, 1.5, 'abc', '2024-03-31', 1, x'00ff10')",
                 "INSERT INTO T VALUES (NULL, NULL, NULL, NULL, NULL, NULL)",
                 // a real in the INTEGER column, text in the number columns, a whole number in the DOUBLE column
                 "INSERT INTO T VALUES (2.5, 'abc', 'é€ß', '31/03/2024', 0, x'')",
                 "INSERT INTO T VALUES ('12', 3, '  padded  ', 45382, -1, 'text in a blob')",
                 "INSERT INTO T VALUES (9223372036854775807, -1e-300, '', '', 2, NULL)",
             })
            exec(db_, QString::fromUtf8(sql));
    }
    void TearDown() override {
        db_ = QSqlDatabase();
        for (const QString& name : names_) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    }

    QSqlDatabase open(const QString& prefix, const QString& options = QString()) {
        const QString name = prefix + QUuid::createUuid().toString(QUuid::Id128).left(12);
        names_ << name;
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file_);
        if (!options.isEmpty()) db.setConnectOptions(options);
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
        return db;
    }
    static void exec(const QSqlDatabase& db, const QString& sql) {
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString() << ": " << query.lastError().text().toStdString();
    }

    QTemporaryDir dir_;
    QString file_;
    QSqlDatabase db_;
    QStringList names_;
};

std::string describe(const QVariant& v) {
    return (QString::fromLatin1(v.metaType().name() ? v.metaType().name() : "<invalid>") +
            (v.isNull() ? QStringLiteral(" null ") : QStringLiteral(" ")) + v.toString())
        .toStdString();
}

TEST_F(SqliteRows, CellsAndNamesAreTheDriversOwn) {
    const char* statements[] = {
        "SELECT * FROM T ORDER BY rowid",
        "SELECT i AS \"x y\", v AS \"Näme\", v AS \"he said \"\"hi\"\"\", T.d, i + d, length(v), typeof(i) FROM T",
        "SELECT count(*), max(i), sum(d), min(v) FROM T WHERE i > 1e30",
        "SELECT i, v FROM T WHERE 0",
        "SELECT 'a' || 'b', 1.0, -7, NULL, x'', 1 = 1",
        "SELECT i, count(*) FROM T GROUP BY i ORDER BY i",
    };
    for (const char* text : statements) {
        const QString sql = QString::fromUtf8(text);
        SCOPED_TRACE(text);
        QSqlQuery query(db_);
        query.setForwardOnly(true);
        ASSERT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
        RecordSet::Rows rows;
        std::optional<QSqlError> error;
        ASSERT_TRUE(ReadSqliteRows(db_, sql, rows, error));
        ASSERT_FALSE(error) << error->text().toStdString();

        const QSqlRecord record = query.record();
        QStringList names;
        for (int c = 0; c < record.count(); ++c) names << record.fieldName(c);
        EXPECT_EQ(rows.names.join(u'|').toStdString(), names.join(u'|').toStdString());

        size_t row = 0;
        for (; query.next(); ++row) {
            ASSERT_LT(row, rows.rowCount());
            ASSERT_EQ(rows.names.size(), record.count());
            for (int c = 0; c < record.count(); ++c) {
                const QVariant theirs = query.value(c);
                const QVariant mine = rows.value(row, c);
                SCOPED_TRACE(testing::Message() << "row " << row << " column " << c);
                EXPECT_EQ(mine.typeId(), theirs.typeId()) << describe(mine) << " vs " << describe(theirs);
                EXPECT_EQ(mine.isNull(), theirs.isNull()) << describe(mine) << " vs " << describe(theirs);
                EXPECT_TRUE(mine == theirs) << describe(mine) << " vs " << describe(theirs);
            }
        }
        EXPECT_EQ(rows.rowCount(), row);
    }
}

// Values the statements above compare are not all alike by accident: spot-check what the driver (and so the
// reader) gives for the unusual cells.
TEST_F(SqliteRows, UnusualCellsKeepTheirStoredType) {
    RecordSet::Rows rows;
    std::optional<QSqlError> error;
    ASSERT_TRUE(ReadSqliteRows(db_, QStringLiteral("SELECT i, d, v, bl FROM T ORDER BY rowid"), rows, error));
    ASSERT_FALSE(error);
    ASSERT_EQ(rows.rowCount(), 5u);
    EXPECT_EQ(rows.value(0, 0), QVariant(qlonglong(42)));
    EXPECT_EQ(rows.value(0, 3), QVariant(QByteArray("\x00\xff\x10", 3)));
    EXPECT_TRUE(rows.value(1, 0).isNull());
    EXPECT_EQ(rows.value(2, 0), QVariant(2.5));                     // a real in an INTEGER column
    EXPECT_EQ(rows.value(2, 1), QVariant(QStringLiteral("abc")));   // text in a DOUBLE column
    EXPECT_EQ(rows.value(2, 2), QVariant(QStringLiteral("é€ß")));
    EXPECT_EQ(rows.value(3, 0), QVariant(qlonglong(12)));           // a number text made a number
    EXPECT_EQ(rows.value(3, 1), QVariant(3.0));                     // a whole number in a DOUBLE column
    EXPECT_EQ(rows.value(4, 0), QVariant(std::numeric_limits<qlonglong>::max()));
}

TEST_F(SqliteRows, StatementErrors) {
    RecordSet::Rows rows;
    std::optional<QSqlError> error;

    ASSERT_TRUE(ReadSqliteRows(db_, QStringLiteral("SELECT * FROM NoSuchTable"), rows, error));
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->databaseText().contains(QStringLiteral("NoSuchTable"))) << error->databaseText().toStdString();
    EXPECT_FALSE(platform::SqlDialect::of(platform::Backend::Access).statementFailure(*error).busy);

    // A second statement is refused as the driver refuses it (nothing of either runs); a trailing semicolon, blank or
    // comment is no second statement.
    const char* texts[] = {"SELECT 1; SELECT 2", "SELECT 1; ;", "SELECT 1;;", "SELECT 1; -- note", "SELECT 1 -- note",
                           "SELECT 1 ;  \n", "SELECT 1"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        QSqlQuery query(db_);
        const bool driverRuns = query.exec(QString::fromUtf8(text));
        ASSERT_TRUE(ReadSqliteRows(db_, QString::fromUtf8(text), rows, error));
        EXPECT_EQ(!error, driverRuns) << (error ? error->text().toStdString() : std::string());
        EXPECT_EQ(rows.rowCount(), driverRuns ? 1u : 0u);
    }
}

TEST_F(SqliteRows, ALockedDatabaseIsABusyFailure) {
    QSqlDatabase holder = open(QStringLiteral("sqliterows-holder-"));
    QSqlDatabase reader = open(QStringLiteral("sqliterows-reader-"), QStringLiteral("QSQLITE_BUSY_TIMEOUT=20"));
    QSqlQuery lock(holder);
    ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE"))) << lock.lastError().text().toStdString();

    RecordSet::Rows rows;
    std::optional<QSqlError> error;
    ASSERT_TRUE(ReadSqliteRows(reader, QStringLiteral("SELECT * FROM T"), rows, error));
    ASSERT_TRUE(error);
    EXPECT_TRUE(platform::SqlDialect::of(platform::Backend::Access).statementFailure(*error).busy)
        << error->text().toStdString();

    ASSERT_TRUE(lock.exec(QStringLiteral("ROLLBACK")));
    ASSERT_TRUE(ReadSqliteRows(reader, QStringLiteral("SELECT * FROM T"), rows, error));
    EXPECT_FALSE(error);
    EXPECT_EQ(rows.rowCount(), 5u);
}

// Connections that are not open SQLite connections are left to Qt.
TEST_F(SqliteRows, OtherConnectionsAreNotRead) {
    RecordSet::Rows rows;
    std::optional<QSqlError> error;
    EXPECT_FALSE(ReadSqliteRows(QSqlDatabase(), QStringLiteral("SELECT 1"), rows, error));
    QSqlDatabase closed = open(QStringLiteral("sqliterows-closed-"));
    closed.close();
    EXPECT_FALSE(ReadSqliteRows(closed, QStringLiteral("SELECT 1"), rows, error));
}

// The program's connections keep their statements with the compared values taken out: a statement read that way
// must give what the driver gives for the statement as written, the first time and when it comes back kept with
// other values, and a kept "*" must follow the table when a column is added.
TEST_F(SqliteRows, KeptStatementsReadWhatTheStatementSays) {
    QSqlDatabase kept = open(QStringLiteral("sqliterows-kept-"));
    platform::KeepSqliteStatements(kept.connectionName(), true);
    const char* statements[] = {
        "SELECT * FROM T WHERE i = 42",          "SELECT * FROM T WHERE i = 12",  // the second finds the first kept
        "SELECT * FROM T WHERE i = '12'",        // text compared with an INTEGER column
        "SELECT * FROM T WHERE i=2.5",           "SELECT * FROM T WHERE d > -1 AND d <= 1.5",
        "SELECT * FROM T WHERE v = 'abc'",       "SELECT * FROM T WHERE v = 'é€ß'",
        "SELECT * FROM T WHERE v <> 'abc' ORDER BY 1", "SELECT * FROM T WHERE dt >= '2024-01-01'",
        "SELECT * FROM T WHERE b != 0 AND i < 9223372036854775807", "SELECT i FROM T WHERE i = -1 OR d = 3",
        "SELECT * FROM T WHERE v = 'it''s'",     "SELECT * FROM T WHERE i IN (42, 12) ORDER BY 1 LIMIT 1",
        "SELECT count(*) FROM T WHERE 1 = 1",    "SELECT count(*) FROM T WHERE 1 = 0",
    };
    for (int pass = 0; pass < 2; ++pass)
        for (const char* text : statements) {
            const QString sql = QString::fromUtf8(text);
            SCOPED_TRACE(testing::Message() << text << " pass " << pass);
            QSqlQuery query(db_);
            ASSERT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
            RecordSet::Rows rows;
            std::optional<QSqlError> error;
            ASSERT_TRUE(ReadSqliteRows(kept, sql, rows, error));
            ASSERT_FALSE(error) << error->text().toStdString();
            size_t row = 0;
            for (; query.next(); ++row) {
                ASSERT_LT(row, rows.rowCount());
                for (int c = 0; c < query.record().count(); ++c) EXPECT_TRUE(rows.value(row, c) == query.value(c));
            }
            EXPECT_EQ(rows.rowCount(), row);
        }

    RecordSet::Rows rows;
    std::optional<QSqlError> error;
    ASSERT_TRUE(ReadSqliteRows(kept, QStringLiteral("SELECT * FROM T WHERE i = 42"), rows, error));
    EXPECT_EQ(rows.names.size(), 6);
    exec(db_, QStringLiteral("ALTER TABLE T ADD COLUMN extra INTEGER DEFAULT 7"));
    ASSERT_TRUE(ReadSqliteRows(kept, QStringLiteral("SELECT * FROM T WHERE i = 42"), rows, error));
    ASSERT_FALSE(error);
    ASSERT_EQ(rows.names.size(), 7);
    EXPECT_EQ(rows.names.last(), QStringLiteral("extra"));
    EXPECT_EQ(rows.value(0, 6), QVariant(qlonglong(7)));

    // Let go of the statements, and the connection closes cleanly.
    platform::KeepSqliteStatements(kept.connectionName(), false);
    kept.close();
    EXPECT_FALSE(kept.lastError().isValid()) << kept.lastError().text().toStdString();
}

TEST(SqlTemplate, TakesOutOnlyValuesAfterAComparison) {
    struct Case {
        const char* sql;
        const char* text;  // nullptr: nothing taken out
        std::vector<std::variant<qint64, double, QByteArray>> values;
    };
    const Case cases[] = {
        {"SELECT * FROM Balances WHERE Entity_No = 1 AND Account_No > 0 AND Yr = 2008 ORDER BY Account_No;",
         "SELECT * FROM Balances WHERE Entity_No = ? AND Account_No > ? AND Yr = ? ORDER BY Account_No;",
         {qint64(1), qint64(0), qint64(2008)}},
        {"SELECT a.* FROM A a LEFT JOIN (SELECT * FROM B WHERE Entity_No=3 AND Yr=2007) b ON (b.Entity_No = 3 AND "
         "a.No= b.No)",
         "SELECT a.* FROM A a LEFT JOIN (SELECT * FROM B WHERE Entity_No=? AND Yr=?) b ON (b.Entity_No = ? AND "
         "a.No= b.No)",
         {qint64(3), qint64(2007), qint64(3)}},
        {"SELECT * FROM Accounts WHERE Account_No = -1", "SELECT * FROM Accounts WHERE Account_No = ?", {qint64(-1)}},
        {"SELECT * FROM E WHERE Name = 'O''Brien  &  Co' AND x <> 2.50 AND y>=1e3 AND z != 'a=1'",
         "SELECT * FROM E WHERE Name = ? AND x <> ? AND y>=? AND z != ?",
         {QByteArray("O'Brien  &  Co"), 2.5, 1000.0, QByteArray("a=1")}},
        {"SELECT Balance0, \"Col=5\", [x=2] FROM T WHERE Balance1 = 5 ORDER BY 2 LIMIT 3",
         "SELECT Balance0, \"Col=5\", [x=2] FROM T WHERE Balance1 = ? ORDER BY 2 LIMIT 3", {qint64(5)}},
        // as written: nothing compared, a list, a pattern, a comment, parameters, hexadecimal, a bad text
        {"SELECT MAX(Entity_No) FROM Entity", nullptr, {}},
        {"SELECT * FROM T WHERE a IN (1, 2) AND n LIKE 'A%'", nullptr, {}},
        {"SELECT * FROM T WHERE a = 1 -- note", nullptr, {}},
        {"SELECT * FROM T WHERE a = ? AND b = 2", nullptr, {}},
        {"SELECT * FROM T WHERE a = :x", nullptr, {}},
        {"SELECT * FROM T WHERE a = 0x10", nullptr, {}},
        {"SELECT * FROM T WHERE a = 'open", nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        platform::SqlTemplate t;
        const bool made = platform::MakeSqlTemplate(QByteArray(c.sql), t);
        EXPECT_EQ(made, c.text != nullptr);
        if (!made || !c.text) continue;
        EXPECT_EQ(t.text.toStdString(), std::string(c.text));
        EXPECT_EQ(t.values, c.values);
    }
}

}  // namespace

// A reader's column list is found once per statement: the positions as Field finds the names (without regard to
// case), -1 for a column the statement lacks; the current row's values by position, none off the rows.
TEST_F(SqliteRows, ColumnPositionsAreFoundOncePerStatement) {
    const platform::ColumnList columns(QStringList{"D", "i", "missing", "v"});
    RecordSet rs;
    ASSERT_FALSE(rs.Open(QStringLiteral("SELECT v, i, d FROM T ORDER BY rowid"), db_,
                         platform::SqlDialect::of(platform::Backend::Access)));
    const std::vector<int>& positions = rs.columnPositions(columns);
    EXPECT_EQ(positions, (std::vector<int>{2, 1, -1, 0}));
    EXPECT_EQ(&rs.columnPositions(columns), &positions);  // kept with the statement's rows
    const platform::ColumnList other(QStringList{"v"});
    EXPECT_EQ(rs.columnPositions(other), std::vector<int>{0});
    EXPECT_EQ(&rs.columnPositions(columns), &positions);  // a second list leaves the first where it was
    ASSERT_TRUE(rs.valueAt(positions[0]));
    EXPECT_EQ(rs.valueAt(positions[0])->toDouble(), 1.5);
    EXPECT_EQ(*rs.valueAt(positions[3]), rs.Field(QStringLiteral("v")));
    EXPECT_FALSE(rs.valueAt(-1));
    EXPECT_FALSE(rs.valueAt(3));
    EXPECT_EQ(rs.cellAt(3), nullptr);
    ASSERT_NE(rs.cellAt(positions[0]), nullptr);
    EXPECT_EQ(rs.cellAt(positions[0])->kind, RecordSet::Cell::Real);
    EXPECT_EQ(rs.textOf(*rs.cellAt(positions[3])), QByteArrayView("abc"));
    rs.MoveNext();
    EXPECT_TRUE(rs.valueAt(positions[1])->isNull());
    EXPECT_EQ(rs.cellAt(positions[1])->kind, RecordSet::Cell::Null);
    while (!rs.eof()) rs.MoveNext();
    EXPECT_FALSE(rs.valueAt(positions[0]));
    EXPECT_EQ(rs.cellAt(positions[0]), nullptr);
    // Another statement has positions of its own.
    RecordSet second;
    ASSERT_FALSE(second.Open(QStringLiteral("SELECT i, d FROM T"), db_, platform::SqlDialect::of(platform::Backend::Access)));
    EXPECT_EQ(second.columnPositions(columns), (std::vector<int>{1, 0, -1, -1}));
}
