// Reads kept for the life of a ReadCacheScope, on a real SQLite file and on the MariaDB test server. A second,
// independent connection changes rows behind the reading connection's back: a read that still gives the old value
// came from memory, one that gives the new value went to the database.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <memory>

#include "platform/RecordSet.h"
#include "platform/SqlDialect.h"
#include "support/MariaDb.h"

using platform::Backend;
using platform::ReadCacheScope;
using platform::RecordSet;

namespace {

class ReadCache : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        const QString id = QUuid::createUuid().toString(QUuid::Id128).left(12);
        mainName_ = QStringLiteral("readcache-main-") + id;
        otherName_ = QStringLiteral("readcache-other-") + id;
        if (GetParam() == Backend::MySql) {
            maria_ = std::make_unique<testsupport::MariaDbDatabase>();
            ORBISK_REQUIRE_MARIADB(*maria_);
        } else {
            ASSERT_TRUE(dir_.isValid());
        }
        ASSERT_TRUE(connect(mainName_));
        ASSERT_TRUE(connect(otherName_));
        exec(other(), "CREATE TABLE Payee (Id INTEGER NOT NULL PRIMARY KEY, Name VARCHAR(40), Amount INTEGER)");
        exec(other(), "INSERT INTO Payee (Id, Name, Amount) VALUES (1, 'Ann', 10), (2, 'Ben', 20), (3, 'Cat', 30)");
    }
    void TearDown() override {
        for (const QString& name : {mainName_, otherName_}) {
            {
                QSqlDatabase db = QSqlDatabase::database(name, false);
                if (db.isValid()) db.close();
            }
            QSqlDatabase::removeDatabase(name);
        }
    }

    const platform::SqlDialect& dialect() const { return platform::SqlDialect::of(GetParam()); }
    QSqlDatabase main() const { return QSqlDatabase::database(mainName_, false); }
    QSqlDatabase other() const { return QSqlDatabase::database(otherName_, false); }

    bool connect(const QString& name) {
        QSqlDatabase db = QSqlDatabase::addDatabase(dialect().driverName(), name);
        if (GetParam() == Backend::MySql) {
            db.setHostName(maria_->server().host);
            db.setPort(maria_->server().port);
            db.setDatabaseName(maria_->name());
            db.setUserName(QStringLiteral("root"));
        } else {
            db.setDatabaseName(dir_.filePath(QStringLiteral("books.db")));
        }
        if (!db.open()) {
            ADD_FAILURE() << db.lastError().text().toStdString();
            return false;
        }
        for (const QString& statement : dialect().sessionStatements()) QSqlQuery(db).exec(statement);
        return true;
    }

    static void exec(const QSqlDatabase& db, const QString& sql) {
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString() << ": " << query.lastError().text().toStdString();
    }

    // Runs the statement through a record set on the reading connection.
    RecordSet open(const QString& sql) const {
        RecordSet rs;
        const auto failure = rs.Open(sql, main(), dialect());
        EXPECT_FALSE(failure) << sql.toStdString() << ": " << (failure ? failure->description.toStdString() : "");
        return rs;
    }
    // The first field of the first row, as text ("<none>" without a row).
    QString first(const QString& sql) const {
        const RecordSet rs = open(sql);
        if (!rs.isOpen() || rs.eof()) return QStringLiteral("<none>");
        return rs.Field(0).toString();
    }
    QString annsName() const { return first(QStringLiteral("SELECT Name FROM Payee WHERE Id = 1")); }
    void renameAnn(const QString& name) const {
        exec(other(), QStringLiteral("UPDATE Payee SET Name = '%1' WHERE Id = 1").arg(name));
    }

    QTemporaryDir dir_;
    std::unique_ptr<testsupport::MariaDbDatabase> maria_;
    QString mainName_, otherName_;
};

TEST_P(ReadCache, ARepeatedReadComesFromMemoryUntilAWriteOrTheEndOfTheOutermostScope) {
    {
        ReadCacheScope run;
        EXPECT_EQ(annsName(), "Ann");
        renameAnn("Abe");
        const long before = ReadCacheScope::hits();
        EXPECT_EQ(annsName(), "Ann");  // the row read before, not the database's
        EXPECT_EQ(ReadCacheScope::hits(), before + 1);

        // A write of this connection through a record set: the next read goes to the database.
        const RecordSet written = open(QStringLiteral("UPDATE Payee SET Amount = 11 WHERE Id = 2"));
        EXPECT_FALSE(written.isOpen());
        EXPECT_EQ(written.rowsAffected(), 1);
        EXPECT_EQ(annsName(), "Abe");
        EXPECT_EQ(first(QStringLiteral("SELECT Amount FROM Payee WHERE Id = 2")), "11");

        renameAnn("Amy");
        {
            ReadCacheScope inner;
            EXPECT_EQ(annsName(), "Abe");
        }
        EXPECT_EQ(annsName(), "Abe");  // the end of an inner scope keeps the rows
    }
    EXPECT_EQ(annsName(), "Amy");  // the end of the outermost scope drops them
    renameAnn("Ada");
    EXPECT_EQ(annsName(), "Ada");  // and no scope keeps nothing
}

TEST_P(ReadCache, ForgetDropsTheRowsInsideAScope) {
    ReadCacheScope run;
    EXPECT_EQ(annsName(), "Ann");
    renameAnn("Abe");
    ReadCacheScope::forget();
    EXPECT_EQ(annsName(), "Abe");
}

TEST_P(ReadCache, WithoutAScopeEveryReadGoesToTheDatabase) {
    const long before = ReadCacheScope::hits();
    EXPECT_EQ(annsName(), "Ann");
    renameAnn("Abe");
    EXPECT_EQ(annsName(), "Abe");
    EXPECT_EQ(ReadCacheScope::hits(), before);
}

// Statements other than a plain read empty the rows, whether or not the back-end accepts them; other reads do not.
TEST_P(ReadCache, OnlyPlainReadsLeaveTheRowsInPlace) {
    const struct {
        const char* sql;
        bool empties;
    } cases[] = {
        {"UPDATE Payee SET Amount = Amount WHERE Id = 3", true},
        {"DELETE FROM Payee WHERE Id = 99", true},
        {"SELECT Name FROM Payee WHERE Id = 2 FOR UPDATE", true},
        {"SELECT Name FROM Payee WHERE Id = 2 LOCK IN SHARE MODE", true},
        {"SELECT Name INTO @n FROM Payee WHERE Id = 2", true},
        {"select name from payee where id = 2", false},
        {"SELECT count(*) FROM Payee", false},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        ReadCacheScope run;
        const QString before = annsName();
        const QString changed = QStringLiteral("N%1").arg(++round);
        renameAnn(changed);
        RecordSet rs;
        (void)rs.Open(QString::fromLatin1(c.sql), main(), dialect());  // SQLite refuses some of these: no matter
        EXPECT_EQ(annsName(), c.empties ? changed : before);
    }
}

// "SELECT *  FROM" and "SELECT * FROM" are one read, but blanks inside quoted texts tell rows apart.
TEST_P(ReadCache, BlanksFoldOutsideQuotesOnly) {
    exec(other(), "INSERT INTO Payee (Id, Name) VALUES (10, 'A  B'), (11, 'A B'), (12, 'O''  N'), (13, 'O'' N')");
    ReadCacheScope run;
    const struct {
        const char* sql;
        const char* id;
    } reads[] = {
        {"SELECT Id FROM Payee WHERE Name = 'A  B'", "10"},
        {"SELECT Id FROM Payee WHERE Name = 'A B'", "11"},
        {"SELECT Id FROM Payee WHERE Name = 'O''  N'", "12"},
        {"SELECT Id FROM Payee WHERE Name = 'O'' N'", "13"},
    };
    for (const auto& r : reads) EXPECT_EQ(first(QString::fromLatin1(r.sql)), r.id) << r.sql;

    const long before = ReadCacheScope::hits();
    EXPECT_EQ(first(QStringLiteral("SELECT\tId  FROM Payee\n WHERE   Name = 'A B'  ")), "11");
    EXPECT_EQ(first(QStringLiteral("SELECT Id FROM Payee WHERE Name =  'O''  N'")), "12");
    EXPECT_EQ(ReadCacheScope::hits(), before + 2);
}

// Only results of up to 500 rows, or of up to 20,000 values (an account index of thousands of rows), are kept.
TEST_P(ReadCache, LargeResultsAreNotKept) {
    QStringList wide;
    for (int c = 1; c <= 40; ++c) wide << QStringLiteral("C%1 INTEGER").arg(c);
    exec(other(), "CREATE TABLE Big (Id INTEGER NOT NULL PRIMARY KEY, Amount INTEGER, " + wide.join(", ") + ")");
    for (int first = 1; first < 7000; first += 500) {
        QStringList values;
        for (int id = first; id < first + 500; ++id) values << QStringLiteral("(%1, %2)").arg(id).arg(id * 3);
        exec(other(), QStringLiteral("INSERT INTO Big (Id, Amount) VALUES ") + values.join(QLatin1Char(',')));
    }
    const struct {
        int rows;
        bool wide;
        bool kept;
    } cases[] = {{500, true, true},     // 500 rows of 42 values
                 {1190, true, true},    // 49,980 values
                 {1191, true, false},   // 50,022 values
                 {600, false, true},    // 1,800 values
                 {7000, false, true}};  // 21,000 values (a chart index of 3,000 lines)
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        ReadCacheScope run;
        const QString sql = QStringLiteral("SELECT %1 FROM Big WHERE Id <= %2 ORDER BY Id")
                                .arg(c.wide ? QStringLiteral("*") : QStringLiteral("Id, Amount, C1"))
                                .arg(c.rows);
        EXPECT_EQ(open(sql).RecordCount(), c.rows);
        const long before = ReadCacheScope::hits();
        const RecordSet again = open(sql);
        EXPECT_EQ(again.RecordCount(), c.rows);
        EXPECT_EQ(ReadCacheScope::hits(), before + (c.kept ? 1 : 0));
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ReadCache, testing::Values(Backend::Access, Backend::MySql),
                         [](const testing::TestParamInfo<Backend>& info) {
                             return std::string(info.param == Backend::MySql ? "MariaDb" : "Sqlite");
                         });

}  // namespace
