// The DDL of every back-end comes from the catalog; a fresh SQLite file built from it holds every table with the
// catalog's columns and keys, and the checked-in DDL files are current.
#include <gtest/gtest.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "db/SchemaDdl.h"
#include "generator/BookDatabase.h"

using db::SchemaCatalog;
namespace ddl = db::ddl;

TEST(SchemaDdl, TypesByBackEnd) {
    // One column is reused for all cases, and kind, length and scale are set anew each time so
    // that nothing carries over from the case before.
    db::SchemaColumn c;
    struct Case { db::ColumnKind kind; int len, scale; const char *sqlite, *maria, *mssql; };
    // SQLite gets a plain INTEGER for a counter, because it takes AUTOINCREMENT only after INTEGER
    // PRIMARY KEY, which belongs to the table's DDL. Lengths are 0 for kinds that take none.
    const Case cases[] = {
        {db::ColumnKind::Long, 0, 0, "INTEGER", "INTEGER", "INTEGER"},
        {db::ColumnKind::Double, 0, 0, "DOUBLE", "DOUBLE", "FLOAT"},
        {db::ColumnKind::Text, 40, 0, "VARCHAR(40)", "VARCHAR(40)", "VARCHAR(40)"},
        {db::ColumnKind::Char, 9, 0, "CHAR(9)", "CHAR(9)", "CHAR(9)"},
        {db::ColumnKind::Decimal, 14, 10, "DECIMAL(14,10)", "DECIMAL(14,10)", "DECIMAL(14,10)"},
        {db::ColumnKind::Date, 0, 0, "DATE", "DATE", "DATETIME"},
        {db::ColumnKind::DateTime, 0, 0, "DATETIME", "DATETIME", "DATETIME"},
        {db::ColumnKind::Bit, 0, 0, "BOOLEAN", "TINYINT", "BIT"},
        {db::ColumnKind::Counter, 0, 0, "INTEGER", "INTEGER AUTO_INCREMENT", "INT IDENTITY(1,1)"},
        {db::ColumnKind::Memo, 0, 0, "TEXT", "LONGTEXT", "VARCHAR(MAX)"},
    };
    for (const auto& k : cases) {
        c.kind = k.kind;
        c.length = k.len;
        c.scale = k.scale;
        EXPECT_EQ(ddl::ColumnType(c, QStringLiteral("ACCESS")), QLatin1String(k.sqlite));
        // A type that is not known falls back to the SQLite names, the same as for ACCESS.
        EXPECT_EQ(ddl::ColumnType(c, QStringLiteral("unknown")), QLatin1String(k.sqlite));
        EXPECT_EQ(ddl::ColumnType(c, QStringLiteral("MYSQL")), QLatin1String(k.maria));
        // Given in lower case here and in upper case in the tests below; both must mean the same
        // back-end.
        EXPECT_EQ(ddl::ColumnType(c, QStringLiteral("mssql")), QLatin1String(k.mssql));
    }
}

TEST(SchemaDdl, KeysAndDefaultsAsTheBackEndWantsThem) {
    const auto& cat = SchemaCatalog::instance();
    const QString tca = ddl::CreateTableSql(*cat.table(QStringLiteral("TCALink")), QStringLiteral("MYSQL"));
    EXPECT_TRUE(tca.contains(QStringLiteral("CONSTRAINT `PrimaryKey` PRIMARY KEY (`EntityNo`, `Yr`, `ToTransNo`, `FromTransNo`)")))
        << tca.toStdString();
    // The catalog holds this default as the text null. It must come out as the SQL keyword, not as
    // a quoted string.
    EXPECT_TRUE(tca.contains(QStringLiteral("`ToLineNo` INTEGER DEFAULT NULL")));
    const QString family = ddl::CreateTableSql(*cat.table(QStringLiteral("Family")), QStringLiteral("ACCESS"));
    // SQLite accepts AUTOINCREMENT only in exactly this form, so the key is declared on the column
    // and not as a separate constraint.
    EXPECT_TRUE(family.contains(QStringLiteral("\"Family_No\" INTEGER PRIMARY KEY AUTOINCREMENT"))) << family.toStdString();
    // SQLite needs parentheses around a default that is an expression. Without localtime,
    // datetime('now') would give UTC.
    EXPECT_TRUE(family.contains(QStringLiteral("DEFAULT (datetime('now','localtime'))")));
    const QString mssql = ddl::CreateTableSql(*cat.table(QStringLiteral("Accounts")), QStringLiteral("MSSQL"));
    // SQL Server wants constraint names unique within a schema, so the key carries the table's
    // name. The fixed name PrimaryKey used for MariaDB would clash at the second table.
    EXPECT_TRUE(mssql.contains(QStringLiteral("CONSTRAINT [PK_Accounts] PRIMARY KEY ([Entity_No], [Account_No])")));
    // A keyword as a column name stays a plain name.
    const QString idx = ddl::CreateTableSql(*cat.table(QStringLiteral("Indexes"), SchemaCatalog::kMasterSecurities),
                                            QStringLiteral("ACCESS"));
    // DEFAULT is an SQL keyword; only the quotes let it serve as a column name.
    EXPECT_TRUE(idx.contains(QStringLiteral("\"Default\" VARCHAR(1)")));
}

TEST(SchemaDdl, FreshSqliteFileHoldsEveryTableWithItsColumnsAndKey) {
    QTemporaryDir dir;
    const auto& cat = SchemaCatalog::instance();
    for (const QString& database : cat.databases()) {
        books::BookTarget t;
        // The file is SQLite whatever its ending says, and a set sqliteFile is enough of a target,
        // with no host or port.
        t.sqliteFile = dir.filePath(database + QStringLiteral(".mdb"));
        const QString conn = QStringLiteral("ddl_test_") + database;
        {
            // db and the queries on it live in this block, so they are gone before removeDatabase
            // takes the connection name away below.
            QSqlDatabase db = books::CreateFreshDatabase(t, conn, database);
            QStringList tables;
            QSqlQuery q(db);
            // SQLite keeps tables of its own here, such as sqlite_sequence, which it makes once a
            // column uses AUTOINCREMENT; they are not in the catalog and must be left out.
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name")));
            while (q.next()) tables << q.value(0).toString();
            QStringList expected = cat.tableNames(database);
            // QString sorts by character code, which for these plain names is also the order of
            // SQLite's ORDER BY, so the two lists can be compared directly.
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(tables, expected) << database.toStdString();
            for (const auto& table : cat.tables(database)) {
                QSqlQuery info(db);
                ASSERT_TRUE(info.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table.name)));
                QStringList columns;
                // table_info lists columns in table order, but a key may have another order. The
                // map sorts by place in the key, so values() gives the names in key order.
                QMap<int, QString> key;
                while (info.next()) {
                    columns << info.value(1).toString();
                    // Field 5 is 0 for a column outside the key, otherwise its place in the key
                    // counted from 1. A table without a key leaves the map empty, which equals its
                    // empty catalog key.
                    if (info.value(5).toInt() > 0) key[info.value(5).toInt()] = info.value(1).toString();
                }
                EXPECT_EQ(columns, table.columnNames()) << table.name.toStdString();
                EXPECT_EQ(key.values(), table.key) << table.name.toStdString();
            }
            QSqlQuery v(db);
            ASSERT_TRUE(v.exec(QStringLiteral("SELECT VerNo FROM DBVersion")));
            ASSERT_TRUE(v.next());
            // Compared as text, because the loop also covers the user securities, whose version
            // 1.0.2 is not a number.
            EXPECT_EQ(v.value(0).toString(), cat.version(database));
            db.close();
        }
        QSqlDatabase::removeDatabase(conn);
    }
}

TEST(SchemaDdl, SeedRowsOfANewDatabase) {
    // SeedSql gives one complete INSERT for each seed row, with names quoted for the back-end and
    // the literals, quotes included, taken from the catalog.
    const auto seeds = ddl::SeedSql(*SchemaCatalog::instance().table(QStringLiteral("AccessFamilySettings")), QStringLiteral("MYSQL"));
    ASSERT_EQ(seeds.size(), 1);
    EXPECT_EQ(seeds[0], QStringLiteral("INSERT INTO `AccessFamilySettings` (`SettingName`, `SettingValue`, `SettingType`) "
                                       "VALUES ('Enabled', 'false', 0)"));
}

TEST(SchemaDdl, CheckedInDdlFilesAreCurrent) {
    struct File { const char* name; const char* database; const char* type; };
    // The books are checked in for all three back-ends, the two securities databases for SQLite
    // only. A change to the schema text therefore usually means writing several of these files
    // again.
    const File files[] = {{"sqlite.sql", "books", "ACCESS"}, {"mariadb.sql", "books", "MYSQL"},
                          {"mssql.sql", "books", "MSSQL"}, {"master_securities.sql", "master_securities", "ACCESS"},
                          {"user_securities.sql", "user_securities", "ACCESS"}};
    for (const auto& f : files) {
        // Opened without the Text flag, so line ends are compared as they are stored on disk.
        QFile file(QStringLiteral(ORBISK_SOURCE_DIR "/data/schema/") + QLatin1String(f.name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << f.name;
        EXPECT_EQ(QString::fromUtf8(file.readAll()), ddl::ScriptText(QLatin1String(f.database), QLatin1String(f.type)))
            << f.name << " is stale: run build/data/orbisk-books write-ddl data/schema";
    }
}
