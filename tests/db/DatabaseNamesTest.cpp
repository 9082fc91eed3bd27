/*
 * Checks the rules for database names, the names built for backups and extracts, and the creation
 * of databases as SQLite files and on a MariaDB server. The DBType in the settings selects the
 * rules, so useType() has to run before the names are tested. The server tests work through the
 * program's own connection and look into the new databases by qualified names. Boxes are collected
 * by env.ui(), and boxTexts() takes them out, so an empty list means that nothing was reported
 * since the last look.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "DbTestSupport.h"
#include "db/DatabaseNames.h"
#include "db/EntityTable.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "support/FixedNow.h"

using namespace db;
using platform::Backend;

namespace {

// Hands over the texts and clears the record, so each call sees only the boxes shown since the one
// before.
QStringList boxTexts(dbtest::TestUi& ui) {
    QStringList out;
    for (const auto& b : ui.shown()) out << b.text;
    ui.clearShown();
    return out;
}

class DatabaseNames : public testing::Test {
protected:
    // The reset comes first because the DBType is kept once read; without it every case after the
    // first would be judged by the old type.
    void useType(const QString& dbType) {
        ResetCommonArea();
        env.writeSqlIni("Data Source=books.mdb", dbType);
    }
    dbtest::DbEnvironment env;
};

// A name that is valid already comes back unchanged, as "My Books" does for ACCESS. Otherwise
// forbidden characters are dropped and blanks become "_": "Smith & Sons" loses the "&" and its two
// blanks give "Smith__Sons". For ACCESS a colon passes only after a single drive letter and a dot
// only in the ending ".mdb".
TEST_F(DatabaseNames, ValidityAndCleaningByBackend) {
    struct Case {
        const char* dbType;
        const char* name;
        bool valid;
        const char* clean;
    };
    const Case cases[] = {
        {"ACCESS", "C:Books", true, "C:Books"},
        {"ACCESS", "My-Books", false, "MyBooks"},
        {"ACCESS", "My Books", true, "My Books"},
        {"ACCESS", "Books.mdb", true, "Books.mdb"},
        {"ACCESS", "Books.old", false, "Booksold"},
        {"ACCESS", "a/b", false, "ab"},
        {"ACCESS", "CC:x", false, "CCx"},
        {"ACCESS", "Smith & Sons", false, "Smith__Sons"},
        {"MYSQL", "My Books", false, "My_Books"},
        {"MYSQL", "C:Books", true, "C:Books"},
        {"MYSQL", "O'Neil; DROP DATABASE x", false, "ONeil_DROP_DATABASE_x"},
        {"MYSQL", "a/b", true, "a/b"},
        {"MSSQL", "My Books", true, "My Books"},
        {"MSSQL", "a]b", false, "ab"},
        {"FOXPRO", "My-Books", false, "MyBooks"},
    };
    for (const Case& c : cases) {
        useType(c.dbType);
        EXPECT_EQ(IsValidDBName(c.name), c.valid) << c.dbType << " " << c.name;
        EXPECT_EQ(CleanDBName(c.name), c.clean) << c.dbType << " " << c.name;
        // Whatever cleaning returns must pass the check of the same backend, or a cleaned name
        // could still be refused when the database is created.
        EXPECT_TRUE(IsValidDBName(CleanDBName(c.name))) << c.dbType << " " << c.name;
    }
    useType("ACCESS");
    EXPECT_TRUE(IsValidDBPath("C:/data/Books"));
    EXPECT_TRUE(IsValidDBPath("/home/x/qxbu_Smith.mdb"));
    // The folders are checked too: "Books" alone would pass, but the "-" in "x-y" makes the whole
    // path invalid.
    EXPECT_FALSE(IsValidDBPath("/home/x-y/Books"));
    useType("MYSQL");
    EXPECT_FALSE(IsValidDBPath("/home/my books"));
    // The name checks accept even the unknown type FOXPRO without a box; only the functions that
    // build backup names report it.
    EXPECT_TRUE(boxTexts(env.ui()).isEmpty());
}

// A name is made of the prefix, the cleaned entity name, the year and the day. True gives "qxbu"
// and false "qxex", and year -1 becomes "allyears". ACCESS adds ".mdb", with "_extract" before it
// for an extract, while the server names have no ending.
TEST_F(DatabaseNames, BackupAndExtractNames) {
    const QDate day(2009, 3, 31);
    useType("ACCESS");
    EXPECT_EQ(BackupFileName("Smith Family", -1, true, day), "qxbu_Smith Family_allyears_20090331.mdb");
    EXPECT_EQ(BackupFileName("Smith", -1, false, day), "qxex_Smith_allyears_20090331_extract.mdb");
    EXPECT_EQ(BackupFileName("Hollis & Mae Tarrow", 2008, true, day), "qxbu_Hollis__Mae_Tarrow_2008_20090331.mdb");
    EXPECT_EQ(BackupNamePattern("Smith Family"), "qxbu_Smith Family_*.mdb");
    useType("MYSQL");
    EXPECT_EQ(BackupFileName("Smith", 2008, true, day), "qxbu_Smith_2008_20090331");
    EXPECT_EQ(BackupFileName("Smith Family", 2008, false, day), "qxex_Smith_Family_2008_20090331");
    // The pattern cleans the entity name in the same way as BackupFileName(), so it finds the
    // backups made for that entity on the same backend.
    EXPECT_EQ(BackupNamePattern("Smith Family"), "qxbu_Smith_Family_*");
    EXPECT_TRUE(BackupFileName("Smith", 2008, true).endsWith(QDate::currentDate().toString("yyyyMMdd")));
    // The day of a name is the program's clock's.
    ScopedFixedNow pinned("2026-01-31T09:05:00");
    EXPECT_EQ(BackupFileName("Smith", 2008, true), "qxbu_Smith_2008_20260131");
    EXPECT_EQ(BackupFileName("Smith", -1, false), "qxex_Smith_allyears_20260131");
    EXPECT_TRUE(boxTexts(env.ui()).isEmpty());
    useType("FOXPRO");
    EXPECT_EQ(BackupFileName("Smith", -1, true, day), "qxbu_Smith_allyears_20090331.mdb");
    EXPECT_EQ(BackupNamePattern("Smith"), "qxbu_Smith_*.mdb");
    // There are two boxes because each of the two calls reports the unknown type for itself before
    // going on as ACCESS.
    EXPECT_EQ(boxTexts(env.ui()), QStringList({"DBType:FOXPRO not valid.\r\nAssume Access.",
                                              "DBType:FOXPRO not valid.\r\nAssume Access."}));
}

TEST_F(DatabaseNames, SqliteDatabaseFiles) {
    useType("ACCESS");
    env.writeFile("empty.mdb", QByteArray());
    // SQLite would open a file of zero bytes as an empty database, but here it does not count as
    // an existing one.
    EXPECT_FALSE(DatabaseExists(env.path("empty.mdb")));
    EXPECT_FALSE(DatabaseExists(env.path("missing.mdb")));

    const QString bare = "qxbu_Smith_allyears_20090331.mdb";  // relative: in the program folder
    CreateDatabaseSql(bare);
    EXPECT_TRUE(DatabaseExists(bare));
    EXPECT_TRUE(DatabaseExists(env.path(bare)));
    const QString full = env.path("qxex_Smith_allyears_20090331_extract.mdb");
    CreateDatabaseSql(full, true);
    EXPECT_TRUE(boxTexts(env.ui()).isEmpty());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "created_check");
        db.setDatabaseName(env.path(bare));
        ASSERT_TRUE(db.open());
        QStringList tables = db.tables();
        // SQLite leaves a new file empty until something is stored in it. The table "Created"
        // gives the file content, so DatabaseExists() can tell it from an empty file.
        EXPECT_EQ(tables, QStringList({"Created"}));
        db.close();
        // A new file name takes effect only at the next open(), so the connection is closed before
        // it is pointed at the second file.
        db.setDatabaseName(full);
        ASSERT_TRUE(db.open());
        tables = db.tables();
        EXPECT_TRUE(tables.contains("Created"));
        EXPECT_TRUE(tables.contains("Entity"));
        EXPECT_TRUE(tables.contains("Transactions"));
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("SELECT VerNo FROM DBVersion"));
        ASSERT_TRUE(q.next());
        EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 8.9301);
        db.close();
    }
    QSqlDatabase::removeDatabase("created_check");

    // Creating over a file with data is refused with the member's box.
    env.ui().addAnswers({"Ignore"});
    CreateDatabaseSql(full);
    const QStringList boxes = boxTexts(env.ui());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("SQL CREATE DATABASE 3204\r\n"));
    EXPECT_TRUE(boxes[0].endsWith("\r\nfor data base: " + full));

    EXPECT_TRUE(DeleteDBFile(full));
    // The first call removed the file, so the second has nothing to delete and says so.
    EXPECT_FALSE(DeleteDBFile(full));
    EXPECT_FALSE(DatabaseExists(full));
}

// Database creation on the server: checked names, quoted identifiers, the schema inside the new database.
class ServerDatabases : public testing::Test {
protected:
    void SetUp() override {
        DB_REQUIRE_BOOK(book);
        EnsureConnected();
    }
    // Runs after a skipped SetUp as well; the list is empty then and no statement is sent. IF
    // EXISTS covers names that were noted but never created, and doubling the backquotes keeps a
    // name that contains one a single identifier.
    void TearDown() override {
        for (const QString& name : made) {
            RecordSetPtr rs;
            long error = 0;
            ExecuteSQL("DROP DATABASE IF EXISTS `" + QString(name).replace("`", "``") + "`", rs, error, true);
        }
    }
    bool serverHas(const QString& name) {
        RecordSetPtr rs;
        long error = 0;
        ExecuteSQL("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = '" +
                       QString(name).replace("'", "''") + "'",
                   rs, error, true);
        return rs && rs->isOpen() && rs->RecordCount() > 0;
    }
    // A database that does not exist also counts 0 tables, so a result of 0 says something only
    // after serverHas() has found the name.
    long tableCount(const QString& name) {
        RecordSetPtr rs;
        long error = 0;
        ExecuteSQL("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = '" +
                       QString(name).replace("'", "''") + "'",
                   rs, error, true);
        return rs->Field(0).toLongLong();
    }
    dbtest::DbEnvironment env;
    dbtest::Book book{env, Backend::MySql};
    // Names are added before the database is created, so TearDown drops it even when an assertion
    // ends the test early.
    QStringList made;
};

TEST_F(ServerDatabases, CreateDatabaseOnMariaDb) {
    // Keeps the last eight digits of the millisecond clock, which repeat only after about 28
    // hours, so runs close together do not meet each other's databases.
    const QString stamp = QString::number(QDateTime::currentMSecsSinceEpoch() % 100000000);
    const QString plain = "qxbu_Smith_2008_" + stamp;
    const QString withSchema = "qxex_Smith_2008_" + stamp;
    const QString backquoted = "qx`bu" + stamp;  // valid by the rules; the quoting keeps it one identifier
    made << plain << withSchema << backquoted;
    EXPECT_FALSE(DatabaseExists(plain));
    CreateDatabaseSql(plain);
    CreateDatabaseSql(plain);  // tolerated when it exists
    CreateDatabaseSql(withSchema, true);
    CreateDatabaseSql(backquoted);
    EXPECT_TRUE(boxTexts(env.ui()).isEmpty());
    EXPECT_TRUE(serverHas(plain));
    EXPECT_TRUE(serverHas(backquoted));
    // On the server an empty database exists by itself, so no "Created" table is needed as it is
    // in the SQLite files.
    EXPECT_EQ(tableCount(plain), 0);
    EXPECT_GT(tableCount(withSchema), 20);
    RecordSetPtr rs;
    long error = 0;
    ExecuteSQL("SELECT VerNo FROM `" + withSchema + "`.`DBVersion`", rs, error, true);
    ASSERT_EQ(error, 0);
    EXPECT_DOUBLE_EQ(rs->Field(0).toDouble(), 8.9301);
    ShowTables(withSchema);
    // An empty name is accepted here and shows no box.
    ShowTables("");
    EXPECT_TRUE(boxTexts(env.ui()).isEmpty());
}

TEST_F(ServerDatabases, EntityLookUpsInANamedDatabase) {
    const QString backup = "qxbu_Look_2008_" + QString::number(QDateTime::currentMSecsSinceEpoch() % 100000000);
    made << backup;
    CreateDatabaseSql(backup, true);
    RecordSetPtr rs;
    long error = 0;
    // The row is stored in the named database only, so a look-up that read the connected one
    // instead would miss it.
    ExecuteSQL("INSERT INTO `" + backup + "`.`Entity` (Entity_No, Entity_Name, Year_List) VALUES (4, 'Kept', '2008')",
               rs, error, true);
    ASSERT_EQ(error, 0);
    EXPECT_EQ(db::entity::MAXNo(backup), 4);
    EXPECT_EQ(db::entity::GetEntityNo("Kept", backup), 4);
    EXPECT_EQ(db::entity::GetEntityNos(backup), std::vector<int16_t>({4}));
    QString list;
    db::entity::GetEntityYearList(4, list, backup);
    EXPECT_EQ(list, "2008");
    EXPECT_TRUE(boxTexts(env.ui()).isEmpty());
}

TEST_F(ServerDatabases, HostileNamesChangeNothing) {
    const QString victim = "qxvictim" + QString::number(QDateTime::currentMSecsSinceEpoch() % 100000000);
    made << victim;
    CreateDatabaseSql(victim);
    ASSERT_TRUE(serverHas(victim));
    // The first three names try to end the statement bare, after a backquote and after a single
    // quote, each followed by a DROP of the victim. "a b" and the empty name are simply invalid on
    // this backend.
    const QStringList hostile = {"x; DROP DATABASE " + victim, "x` ; DROP DATABASE `" + victim,
                                 "x'; DROP DATABASE " + victim + "; --", "a b", ""};
    for (const QString& name : hostile) {
        env.ui().addAnswers({"Abort"});
        CreateDatabaseSql(name);
        const QStringList boxes = boxTexts(env.ui());
        ASSERT_EQ(boxes.size(), 1) << name.toStdString();
        EXPECT_EQ(boxes[0], "SQL CREATE DATABASE 5\r\nInvalid database name: " + name + "\r\nfor data base: " + name);
        env.ui().addAnswers({"Abort"});
        // ShowTables() accepts an empty name, so "a b" takes its place to get the one box expected
        // from every pass.
        ShowTables(name.isEmpty() ? "a b" : name);
        EXPECT_EQ(boxTexts(env.ui()).size(), 1);
        EXPECT_TRUE(serverHas(victim));
    }
}

}  // namespace
