// The same schema builds on MariaDB, and the sample books and generated books load there and stay consistent.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "support/MariaDb.h"
#include "db/SchemaCatalog.h"
#include "generator/BookCheck.h"
#include "generator/BookDatabase.h"
#include "generator/LargeBooks.h"
#include "generator/SampleBooks.h"

namespace {

// Fills only host, port and database name. The SQLite tests set sqliteFile instead, and here that
// field keeps its default.
books::BookTarget TargetOf(const testsupport::MariaDbDatabase& mdb) {
    books::BookTarget t;
    t.host = mdb.server().host;
    t.port = mdb.server().port;
    t.database = mdb.name();
    return t;
}

// Hands fn an open connection to a newly built database. fn must return void, because the ASSERT
// macros used in the lambdas expand to a plain return. Such a return leaves the lambda only, so
// the close and the removal below still run after a failed assertion.
template <typename Fn>
void WithFreshBooks(const testsupport::MariaDbDatabase& mdb, const char* conn, Fn fn) {
    {
        QSqlDatabase db = books::CreateFreshDatabase(TargetOf(mdb), QLatin1String(conn));
        fn(db);
        db.close();
    }
    // Qt wants the QSqlDatabase handles and queries of a connection gone before its name is
    // removed, which is why db lives in the inner block and the queries are locals of fn.
    QSqlDatabase::removeDatabase(QLatin1String(conn));
}

}  // namespace

TEST(MariaDbBooks, SchemaBuildsWithEveryTableAndColumn) {
    testsupport::MariaDbDatabase mdb;
    ORBISK_REQUIRE_MARIADB(mdb);
    WithFreshBooks(mdb, "maria_schema", [&](QSqlDatabase& db) {
        for (const auto& table : db::SchemaCatalog::instance().tables()) {
            QSqlQuery q(db);
            // information_schema spans all databases on the server, so the schema name must be in
            // the filter. A missing table gives no rows rather than an SQL error and shows up as
            // an empty list in the comparison.
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA='%1' "
                                              "AND TABLE_NAME='%2' ORDER BY ORDINAL_POSITION").arg(mdb.name(), table.name)));
            QStringList columns;
            while (q.next()) columns << q.value(0).toString();
            EXPECT_EQ(columns, table.columnNames()) << table.name.toStdString();
            QSqlQuery k(db);
            // MariaDB names a primary key PRIMARY whatever constraint name the DDL gave.
            // ORDINAL_POSITION is here the place within the key, not within the table, and a table
            // without a key matches an empty list.
            ASSERT_TRUE(k.exec(QStringLiteral("SELECT COLUMN_NAME FROM information_schema.KEY_COLUMN_USAGE WHERE TABLE_SCHEMA='%1' "
                                              "AND TABLE_NAME='%2' AND CONSTRAINT_NAME='PRIMARY' ORDER BY ORDINAL_POSITION")
                                   .arg(mdb.name(), table.name)));
            QStringList key;
            while (k.next()) key << k.value(0).toString();
            EXPECT_EQ(key, table.key) << table.name.toStdString();
        }
        QSqlQuery v(db);
        ASSERT_TRUE(v.exec(QStringLiteral("SELECT VerNo FROM DBVersion")) && v.next());
        EXPECT_DOUBLE_EQ(v.value(0).toDouble(), 8.9301);
    });
}

TEST(MariaDbBooks, GeneratedBooksLoadAndStayConsistent) {
    testsupport::MariaDbDatabase mdb;
    ORBISK_REQUIRE_MARIADB(mdb);
    WithFreshBooks(mdb, "maria_large", [&](QSqlDatabase& db) {
        books::LargeBooksOptions o;
        // Two entities with 1500 transactions each must give the 3000 rows counted below.
        o.entities = 2;
        o.transactionsPerEntity = 1500;
        books::WriteLargeBooks(db, o);
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM Transactions")) && q.next());
        EXPECT_EQ(q.value(0).toInt(), 3000);
        const QStringList problems = books::CheckBooks(db);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    });
}

TEST(MariaDbBooks, SampleBooksLoadWithTheSameFigures) {
    testsupport::MariaDbDatabase mdb;
    ORBISK_REQUIRE_MARIADB(mdb);
    WithFreshBooks(mdb, "maria_sample", [&](QSqlDatabase& db) {
        books::WriteSampleBooks(db);
        const QStringList problems = books::CheckBooks(db);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
        QSqlQuery q(db);
        // Account 10 is a salary account and income is stored as a credit, so 7,500.00 a month for
        // twelve months closes 2006 at -90000.00, the same figure SampleBooksTest expects in
        // cents.
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT Entity_Name, Balance12 FROM Entity e JOIN Balances b ON b.Entity_No = e.Entity_No "
                                          "WHERE e.Entity_No = 1 AND b.Account_No = 10 AND b.Yr = 2006")) && q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("Hollis & Mae Tarrow"));
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), -90000.0);
    });
}
