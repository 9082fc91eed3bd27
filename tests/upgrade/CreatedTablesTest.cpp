// Every table the start-up upgrade creates in books that lack it is the schema file's table (data/schema/sqlite.sql,
// data/schema/mariadb.sql) on that back-end: the same columns in the same order, each with its declared type, not
// null, default, place in the key and auto-numbering. A table added to the upgrade later is compared as well.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>

#include "db/SchemaUpgrade.h"
#include "OldBooks.h"
#include "support/MariaDb.h"

using upgradetest::Layout;
using upgradetest::OldBooks;

namespace {

QString Quoted(const QString& name) { return QLatin1Char('\'') + QString(name).replace('\'', "''") + QLatin1Char('\''); }

// One line a column: name, declared type, not null, default, place in the key, auto-numbered.
QStringList TableLayout(const QSqlDatabase& db, platform::Backend backend, const QString& table) {
    QStringList out;
    QSqlQuery q(db);
    if (backend == platform::Backend::MySql) {
        QMap<QString, QString> keyPlace;
        q.exec(QStringLiteral("SELECT COLUMN_NAME, SEQ_IN_INDEX FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = "
                              "DATABASE() AND INDEX_NAME = 'PRIMARY' AND TABLE_NAME = ") + Quoted(table));
        while (q.next()) keyPlace[q.value(0).toString()] = q.value(1).toString();
        q.exec(QStringLiteral("SELECT COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, COLUMN_DEFAULT, EXTRA FROM "
                              "information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ") +
               Quoted(table) + QStringLiteral(" ORDER BY ORDINAL_POSITION"));
        while (q.next()) {
            const QString name = q.value(0).toString();
            out << QStringList{name, q.value(1).toString().toLower(),
                               q.value(2).toString() == QLatin1String("NO") ? "not null" : "null",
                               q.value(3).isNull() ? "no default" : "default " + q.value(3).toString(),
                               "key " + keyPlace.value(name, "0"),
                               q.value(4).toString().contains("auto_increment", Qt::CaseInsensitive) ? "counter" : "-"}
                       .join('|');
        }
        return out;
    }
    // SQLite numbers a key of its own only when the INTEGER PRIMARY KEY column says AUTOINCREMENT; without it the
    // highest number is handed out again once its row is deleted.
    QString counter;
    q.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ") + Quoted(table));
    if (q.next()) {
        static const QRegularExpression autoKey(QStringLiteral(R"re("?(\w+)"?\s+INTEGER\s+PRIMARY\s+KEY\s+AUTOINCREMENT)re"),
                                                QRegularExpression::CaseInsensitiveOption);
        counter = autoKey.match(q.value(0).toString()).captured(1);
    }
    q.exec(QStringLiteral("PRAGMA table_info(\"") + table + QStringLiteral("\")"));
    while (q.next()) {
        const QString name = q.value(1).toString();
        out << QStringList{name, q.value(2).toString().toLower(), q.value(3).toInt() ? "not null" : "null",
                           q.value(4).isNull() ? "no default" : "default " + q.value(4).toString(),
                           "key " + q.value(5).toString(),
                           name.compare(counter, Qt::CaseInsensitive) == 0 ? "counter" : "-"}
                   .join('|');
    }
    return out;
}

// The CREATE TABLE statements of the schema file of a back-end.
QStringList SchemaFileTables(const QString& file) {
    QFile f(QStringLiteral(ORBISK_SOURCE_DIR "/data/schema/") + file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList out;
    for (const QString& statement : QString::fromUtf8(f.readAll()).split(QStringLiteral(";\n"), Qt::SkipEmptyParts)) {
        const int at = statement.indexOf(QLatin1String("CREATE TABLE"));
        if (at >= 0) out << statement.mid(at);
    }
    return out;
}

class CreatedTables : public testing::TestWithParam<platform::Backend> {};

TEST_P(CreatedTables, AreTheSchemaFilesTablesOnEachBackEnd) {
    const platform::Backend backend = GetParam();
    OldBooks books(backend, Layout::Oldest);
    UPGRADE_REQUIRE_BOOKS(books);
    // The family tables too are made anew when the books have none.
    for (const char* table : {"Family", "EntityFamily", "EntityAllocation"})
        ASSERT_TRUE(books.exec(QStringLiteral("DROP TABLE ") + table)) << books.error().toStdString();
    const QStringList before = books.direct().tables();
    ASSERT_NO_THROW(db::UpgradeDatabase());
    QStringList created;
    for (const QString& t : books.direct().tables())
        if (!before.contains(t) && !t.startsWith(QLatin1String("sqlite_"))) created << t;
    created.sort();
    EXPECT_EQ(created, QStringList({"AccessFamily", "AccessFamilyEntity", "AccessFamilySettings", "AccessFamilyUser",
                                    "EntityAllocation", "EntityFamily", "EntityMonth", "Family", "LoginUser", "TCALink",
                                    "UserActivity"}));

    // The schema file's tables in a database of their own on the same server.
    const QString connection = QStringLiteral("schema-file-reference");
    std::unique_ptr<testsupport::MariaDbDatabase> maria;
    QTemporaryDir folder;
    {
        QSqlDatabase reference;
        if (backend == platform::Backend::MySql) {
            maria = std::make_unique<testsupport::MariaDbDatabase>();
            ORBISK_REQUIRE_MARIADB(*maria);
            reference = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connection);
            reference.setHostName(maria->server().host);
            reference.setPort(maria->server().port);
            reference.setDatabaseName(maria->name());
            reference.setUserName(QStringLiteral("root"));
        } else {
            reference = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            reference.setDatabaseName(folder.filePath(QStringLiteral("schema.db")));
        }
        ASSERT_TRUE(reference.open()) << reference.lastError().text().toStdString();
        const QStringList statements =
            SchemaFileTables(backend == platform::Backend::MySql ? QStringLiteral("mariadb.sql") : QStringLiteral("sqlite.sql"));
        ASSERT_GT(statements.size(), 20);
        for (const QString& sql : statements) {
            QSqlQuery q(reference);
            ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        }
        for (const QString& table : created) {
            const QStringList expected = TableLayout(reference, backend, table);
            ASSERT_FALSE(expected.isEmpty()) << table.toStdString() << " is not in the schema file";
            EXPECT_EQ(TableLayout(books.direct(), backend, table).join('\n').toStdString(),
                      expected.join('\n').toStdString())
                << table.toStdString();
        }
        reference.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

// Session and user tables that an earlier build made on SQLite with a plain INTEGER key (a deleted highest number was
// handed out again) are built anew at the next start with a key that never repeats a number; rows and numbers stay.
TEST(CreatedTablesOnSqlite, AnEarlierBuildsSessionTablesNeverHandOutANumberAgain) {
    OldBooks books(platform::Backend::Access, Layout::Middle);
    UPGRADE_REQUIRE_BOOKS(books);
    for (const char* sql :
         {"CREATE TABLE UserActivity (Id INTEGER,UserName text not null, App tinyint not null, LastHeartBeat datetime "
          "not null, CONSTRAINT PrimaryKey PRIMARY KEY (Id))",
          "CREATE TABLE LoginUser (User_Id INTEGER,User_Name text not null,  CONSTRAINT PrimaryKey PRIMARY KEY (User_Id))",
          "INSERT INTO UserActivity (UserName, App, LastHeartBeat) VALUES ('ann', 2, '2009-01-31 09:00:00')",
          "INSERT INTO UserActivity (UserName, App, LastHeartBeat) VALUES ('bob', 2, '2009-01-31 09:00:00')",
          "INSERT INTO LoginUser (User_Name) VALUES ('ann')", "INSERT INTO LoginUser (User_Name) VALUES ('bob')"})
        ASSERT_TRUE(books.exec(sql)) << books.error().toStdString();
    ASSERT_NO_THROW(db::UpgradeDatabase());
    EXPECT_EQ(books.rows("SELECT Id, UserName FROM UserActivity ORDER BY Id"), QStringList({"1|ann", "2|bob"}));
    EXPECT_EQ(books.rows("SELECT User_Id, User_Name FROM LoginUser ORDER BY User_Id"), QStringList({"1|ann", "2|bob"}));
    // bob's copy ends; the next copy gets a number of its own, not bob's.
    ASSERT_TRUE(books.exec("DELETE FROM UserActivity WHERE Id = 2"));
    ASSERT_TRUE(books.exec("INSERT INTO UserActivity (UserName, App, LastHeartBeat) VALUES ('bob', 2, '2009-01-31 09:01:00')"));
    EXPECT_EQ(books.value("SELECT MAX(Id) FROM UserActivity").toInt(), 3);
    ASSERT_TRUE(books.exec("DELETE FROM LoginUser WHERE User_Id = 2"));
    ASSERT_TRUE(books.exec("INSERT INTO LoginUser (User_Name) VALUES ('cy')"));
    EXPECT_EQ(books.value("SELECT User_Id FROM LoginUser WHERE User_Name = 'cy'").toInt(), 3);
    EXPECT_TRUE(books.ui().shown().isEmpty());

    // A second start finds nothing more to do.
    books.restart();
    books.clearTrace();
    ASSERT_NO_THROW(db::UpgradeDatabase());
    for (const QString& line : books.trace()) EXPECT_FALSE(line.contains("__rebuild")) << line.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Books, CreatedTables, testing::Values(platform::Backend::Access, platform::Backend::MySql),
                         [](const testing::TestParamInfo<platform::Backend>& info) {
                             return std::string(info.param == platform::Backend::MySql ? "MariaDb" : "Sqlite");
                         });

}  // namespace
