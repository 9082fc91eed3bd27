// The whole-entity operations on the sample books (three entities, years 2006..2008), on SQLite and MariaDB: copy
// to a new number, back up and restore, delete and restore a year, restore a whole backup, and failures half way
// that must leave every table as it was.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <algorithm>
#include <map>

#include "LedgerFixture.h"
#include "db/DatabaseNames.h"
#include "db/EntityBackup.h"
#include "db/EntityOperations.h"
#include "db/SchemaCatalog.h"
#include "db/SchemaDdl.h"
#include "db/SqlConnection.h"
#include "db/TableModule.h"
#include "generator/SampleBooks.h"

using ledgertest::LedgerBook;
using platform::Backend;

namespace {

// The name of sample entity 1. Restores and lookups in a backup go by this name, not by the number
// alone.
const QString kTarrow = QStringLiteral("Hollis & Mae Tarrow");

// Rows as sorted texts; the skipped columns (the entity column, a name) are left out.
QStringList rowsOf(QSqlDatabase db, const QString& table, const QString& where, const QStringList& skip) {
    // An empty filter reads the whole table. A failed query marks the test as failed and returns
    // an empty list, so two reads that both fail cannot pass as equal rows.
    QSqlQuery q(db);
    if (!q.exec("SELECT * FROM " + table + (where.isEmpty() ? QString() : " WHERE " + where))) {
        ADD_FAILURE() << q.lastError().text().toStdString();
        return {};
    }
    QStringList out;
    while (q.next()) {
        const QSqlRecord r = q.record();
        // Keying the cells by lower-case column name puts them in alphabetical order, so two
        // databases that differ in column order or in the case of a name still give the same text.
        std::map<QString, QString> cells;
        for (int i = 0; i < r.count(); ++i) {
            if (skip.contains(r.fieldName(i), Qt::CaseInsensitive)) continue;
            const QVariant v = r.value(i);
            // NULL gets a text of its own so that it differs from an empty string. Doubles are cut
            // to 15 significant digits, so 0.30000000000000004 and 0.3 both read as "0.3" and
            // noise in the last bits is no difference.
            QString text = v.isNull() ? QStringLiteral("NULL")
                           : v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 15)
                                                              : v.toString();
            cells[r.fieldName(i).toLower()] = text;
        }
        QStringList row;
        for (const auto& [k, v] : cells) row << k + "=" + v;
        out << row.join('|');
    }
    // The query has no ORDER BY, so the rows come in whatever order the database likes; sorting
    // makes the lists comparable. Duplicate rows stay in the list and count as differences.
    out.sort();
    return out;
}

// Filters and skip lists take the column's name from the table's module, so no test has to assume
// that the tables all call it the same.
QString entityColumn(const QString& table) { return db::EntityTableModule(table).entityColumn(); }

// Runs each test on a newly written set of sample books, once per backend. The operations under
// test work through the program's connection, while the backup is prepared and inspected through
// Qt connections of the fixture's own, so what a test reads there has really been committed.
class EntityOps : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        LEDGER_REQUIRE_BOOK(book);
        // GLOBAL outlives the single test, so the current entity is set anew each time. Clearing
        // what was shown lets the box counts start with the test's own calls.
        GLOBAL.IEntityNo = 1;
        book.ui().clearShown();
    }
    QSqlDatabase live() { return GLOBAL.SQL.DBConnection.database(); }
    // The other database: a fresh server database, or a file beside the books.
    QString backupName() {
        // The server database is created on the first call and kept, so later calls in the same
        // test give the same name.
        if (GetParam() == Backend::MySql) {
            if (!backupDb_) backupDb_ = std::make_unique<testsupport::MariaDbDatabase>();
            return backupDb_->name();
        }
        return book.path("qxbu_Tarrow_allyears_20090331.mdb");
    }
    // Opens a further connection on the backup database. On the server backupName() must have been
    // called before, because backupDb_ is used here without creating it.
    QSqlDatabase backup() {
        // Qt replaces a connection that is added again under the same name, so each call takes a
        // fresh one; a test may then open the backup several times.
        const QString name = "backup_" + QUuid::createUuid().toString(QUuid::Id128);
        QSqlDatabase db;
        if (GetParam() == Backend::MySql) {
            db = QSqlDatabase::addDatabase("QMYSQL", name);
            db.setHostName(backupDb_->server().host);
            db.setPort(backupDb_->server().port);
            db.setUserName("root");
            db.setDatabaseName(backupDb_->name());
        } else {
            db = QSqlDatabase::addDatabase("QSQLITE", name);
            db.setDatabaseName(backupName());
        }
        // An EXPECT, since GoogleTest's ASSERT macros can only be used in functions that return
        // void.
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
        opened_ << name;
        return db;
    }
    // Runs before the members are destroyed, so the connections are closed before the backup
    // database and the books go. The handle is a temporary that ends with its statement, which
    // leaves no copy of it here when removeDatabase is called.
    void TearDown() override {
        for (const QString& n : opened_) {
            QSqlDatabase::database(n).close();
            QSqlDatabase::removeDatabase(n);
        }
    }
    // Every row of every entity table of the live books.
    std::map<QString, QStringList> snapshot() {
        std::map<QString, QStringList> all;
        // No filter and no skipped column: two equal snapshots mean that no row of any entity
        // differs in these tables, not only those of the entity worked on.
        for (const QString& t : db::EntityTables()) all[t] = rowsOf(live(), t, {}, {});
        return all;
    }
    // Leaves the entity column out of the rows, so that entity 1 can be compared with its copy
    // under another number. The year filter may only be given for tables that have a Yr column.
    QStringList entityRows(QSqlDatabase db, const QString& table, int entity, const QString& yearFilter = {}) {
        QString where = entityColumn(table) + " = " + QString::number(entity);
        if (!yearFilter.isEmpty()) where += " AND " + yearFilter;
        return rowsOf(db, table, where, {entityColumn(table)});
    }
    // Declared first and therefore destroyed last, after the backup database. GoogleTest sets the
    // parameter before it constructs the fixture, so GetParam() can be used in this initializer.
    LedgerBook book{GetParam(), [](QSqlDatabase db) { books::WriteSampleBooks(db); }};
    // Stays null on SQLite, and on the server until backupName() asks for it.
    std::unique_ptr<testsupport::MariaDbDatabase> backupDb_;
    QStringList opened_;
};

TEST_P(EntityOps, CopyGivesEveryTableTheSameRowsUnderTheNewNumber) {
    const auto before = snapshot();
    ASSERT_TRUE(db::CopyEntityAllTables(1, 7, "Tarrow Copy"));
    int tablesWithRows = 0;
    for (const QString& t : db::EntityTables()) {
        // Only the Entity table also leaves out the name, because the copy is given a new one
        // there; in the other tables a changed Entity_Name would count as a difference.
        const QStringList skip = {entityColumn(t), "Entity_Name"};
        const QString col = entityColumn(t);
        const QStringList original = rowsOf(live(), t, col + " = 1", t == "Entity" ? skip : QStringList{col});
        EXPECT_EQ(rowsOf(live(), t, col + " = 7", t == "Entity" ? skip : QStringList{col}), original) << t.toStdString();
        if (!original.isEmpty()) ++tablesWithRows;
        // The other entities' rows are untouched.
        EXPECT_EQ(rowsOf(live(), t, col + " <> 7", {}), before.at(t)) << t.toStdString();
    }
    // Two empty lists are equal as well, so without this count the comparison above could pass on
    // tables that hold nothing.
    EXPECT_GE(tablesWithRows, 14) << "the sample entity fills nearly every table";
    QSqlQuery q(live());
    ASSERT_TRUE(q.exec("SELECT Entity_Name FROM Entity WHERE Entity_No = 7") && q.next());
    EXPECT_EQ(q.value(0).toString(), "Tarrow Copy");
    // The query has to fail: a SELECT succeeds even on an empty table, so only a missing one gives
    // false.
    EXPECT_FALSE(q.exec("SELECT * FROM tmptable")) << "no scratch table is left";
}

TEST_P(EntityOps, CopyOntoAnEntityThatExistsIsRefused) {
    const auto before = snapshot();
    // Entity 2 is in the sample books, so the target number is taken. The refusal shows exactly
    // one box and comes without a change to any row.
    EXPECT_FALSE(db::CopyEntityAllTables(1, 2, "Clash"));
    EXPECT_EQ(ledgertest::TakeBoxes(book.ui()).size(), 1);
    EXPECT_EQ(snapshot(), before);
}

TEST_P(EntityOps, FailureHalfWayLeavesEveryTableAsItWas) {
    // A stray header row of PayeeIdx for entity 7: the eighth table of the copy runs into its key.
    book.exec({"INSERT INTO PayeeIdx (Entity_No, Index_No, Pay_No) VALUES (7, 0, 1)"});
    const auto before = snapshot();
    EXPECT_FALSE(db::CopyEntityAllTables(1, 7, "Tarrow Copy"));
    const QStringList boxes = ledgertest::TakeBoxes(book.ui());
    // One box for the whole operation, which starts with the operation and ends with the table
    // that failed. Tables copied before it give no message of their own.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front().startsWith("SQL COPY")) << boxes.front().toStdString();
    EXPECT_TRUE(boxes.front().endsWith("for PAYIDX")) << boxes.front().toStdString();
    // The stray row was there when the first snapshot was taken, so it must still be there, while
    // the rows already copied for entity 7 must be gone.
    EXPECT_EQ(snapshot(), before);
}

TEST_P(EntityOps, BackupAndRestoreUnderANewNumberKeepEveryRow) {
    const QString target = backupName();
    // Year -1 takes all years. The last argument is false where the target has not been prepared;
    // the tests that put tables into it beforehand pass true.
    ASSERT_TRUE(db::BackupEntityAllTables(1, target, QString(), -1, false));
    QSqlDatabase saved = backup();
    for (const QString& t : db::EntityTables())
        EXPECT_EQ(entityRows(saved, t, 1), entityRows(live(), t, 1)) << t.toStdString();
    EXPECT_EQ(rowsOf(saved, "Accounts", "Entity_No <> 1", {}), QStringList()) << "only the one entity";
    EXPECT_TRUE(db::entity::IsSingleEntityBackup(target));
    EXPECT_EQ(db::entity::GetEntityNameFromBackup(target), kTarrow);
    // The number is looked up by name within the backup, and a name that it does not hold gives 0.
    EXPECT_EQ(db::entity::GetEntityNoFromBackup(kTarrow, target), 1);
    EXPECT_EQ(db::entity::GetEntityNoFromBackup("Nobody", target), 0);

    // Entity 1 is still live, so the restore goes to the free number 9. The name is compared too,
    // as only the entity column is left out of the rows.
    ASSERT_TRUE(db::RestoreEntityAllTables(9, kTarrow, target));
    for (const QString& t : db::EntityTables())
        EXPECT_EQ(entityRows(live(), t, 9), entityRows(live(), t, 1)) << t.toStdString();
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
}

TEST_P(EntityOps, BackupOfOneYearTakesOnlyThatYear) {
    const QString target = backupName();
    ASSERT_TRUE(db::BackupEntityAllTables(1, target, QString(), 2007, false));
    QSqlDatabase saved = backup();
    for (const QString t : {"Balances", "Transactions", "Distributions", "Memos", "MemoPayees"}) {
        EXPECT_EQ(entityRows(saved, t, 1), entityRows(live(), t, 1, "Yr = 2007")) << t.toStdString();
        // Guards against a comparison of nothing with nothing: 2007 must have rows in each of
        // these tables.
        EXPECT_FALSE(entityRows(saved, t, 1).isEmpty()) << t.toStdString();
    }
    // The accounts are taken whole, whichever year is asked for.
    EXPECT_EQ(entityRows(saved, "Accounts", 1), entityRows(live(), "Accounts", 1));
    QSqlQuery q(saved);
    // The saved Entity row is adapted to its contents: the live entity lists 2008, 2007 and 2006,
    // the backup only 2007, which is also its last year accessed.
    ASSERT_TRUE(q.exec("SELECT Last_Year_Accessed, Year_List FROM Entity") && q.next());
    EXPECT_EQ(q.value(0).toInt(), 2007);
    EXPECT_EQ(q.value(1).toString(), "2007");
    // The -1 entries show which outputs are written. 2007 is in both places, so the first list is
    // replaced; the backup has no year that the live entity lacks, so the second keeps its -1
    // while its count becomes 0.
    std::vector<int16_t> both{-1}, fresh{-1};
    int16_t nBoth = -1, nNew = -1;
    db::entity::CompareYearsWithBackup(1, kTarrow, target, both, nBoth, fresh, nNew);
    EXPECT_EQ(nBoth, 1);
    EXPECT_EQ(both, std::vector<int16_t>{2007});
    EXPECT_EQ(nNew, 0);
    EXPECT_EQ(fresh, std::vector<int16_t>{-1}) << "an output without years is left as passed";
}

TEST_P(EntityOps, FailedBackupDropsWhatItCreatedAndChangesNothingElse) {
    const QString target = backupName();
    // The backup database already holds a Payee table with a row that clashes with entity 1's first payee.
    {
        QSqlDatabase saved = backup();
        // Built from the catalog, so the table has the full layout and the backup fails on the key
        // of the row, not on a missing column.
        const db::SchemaTable* payee = db::SchemaCatalog::instance().table("Payee");
        QSqlQuery q(saved);
        ASSERT_TRUE(q.exec(db::ddl::CreateTableSql(*payee, GetParam() == Backend::MySql ? "MYSQL" : "ACCESS")))
            << q.lastError().text().toStdString();
        QSqlQuery first(live());
        // Takes a number that entity 1 really uses, so that the inserted row and the backup's row
        // share the key (1, Pay_No).
        ASSERT_TRUE(first.exec("SELECT MIN(Pay_No) FROM Payee WHERE Entity_No = 1") && first.next());
        ASSERT_TRUE(q.exec("INSERT INTO Payee (Entity_No, Pay_No, Pay_Name) VALUES (1, " + first.value(0).toString() +
                           ", 'left here')"));
        // Closed before the backup runs, so that this connection holds nothing open on the
        // database the backup writes to.
        saved.close();
    }
    const auto before = snapshot();
    EXPECT_FALSE(db::BackupEntityAllTables(1, target, QString(), -1, true));
    EXPECT_EQ(ledgertest::TakeBoxes(book.ui()).size(), 1);
    EXPECT_EQ(snapshot(), before);
    QSqlDatabase saved = backup();
    QStringList tables = saved.tables();
    // The table Created is not part of this check and is taken out if present. Payee was there
    // before the backup and has to survive the clean-up, with its one row.
    tables.removeAll("Created");
    EXPECT_EQ(tables, QStringList{"Payee"});
    EXPECT_EQ(rowsOf(saved, "Payee", {}, {"Pay_No", "Entity_No"}).size(), 1);
}

// A backup database of an older layout (its Payee table without the later columns) would take entity 1's payees
// without them: the backup is refused with the columns named, and nothing of it is left.
TEST_P(EntityOps, BackupIntoAnOlderLayoutIsRefusedNamingTheMissingColumns) {
    const QString target = backupName();
    {
        QSqlDatabase saved = backup();
        QSqlQuery q(saved);
        // Three columns only, so Pay_For is among those the backup would need and not find.
        ASSERT_TRUE(q.exec("CREATE TABLE Payee (Entity_No INTEGER NOT NULL, Pay_No INTEGER NOT NULL, Pay_Name "
                           "VARCHAR(255))"))
            << q.lastError().text().toStdString();
        saved.close();
    }
    const auto before = snapshot();
    EXPECT_FALSE(db::BackupEntityAllTables(1, target, QString(), -1, true));
    const QStringList boxes = ledgertest::TakeBoxes(book.ui());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front().startsWith("SQL BACKUP")) << boxes.front().toStdString();
    EXPECT_TRUE(boxes.front().contains("is of an older layout: its table Payee has no column ")) << boxes.front().toStdString();
    EXPECT_TRUE(boxes.front().contains("Pay_For")) << boxes.front().toStdString();
    EXPECT_EQ(snapshot(), before);
    QSqlDatabase saved = backup();
    QStringList tables = saved.tables();
    tables.removeAll("Created");
    EXPECT_EQ(tables, QStringList{"Payee"}) << "the tables the backup created are gone again";
    // The table itself stays, since the backup did not create it, but no payee may have been left
    // in it.
    EXPECT_TRUE(rowsOf(saved, "Payee", {}, {}).isEmpty());
}

TEST_P(EntityOps, RestoreThatFailsAtTheLastTableRollsBackTheOthers) {
    const QString target = backupName();
    ASSERT_TRUE(db::BackupEntityAllTables(1, target, QString(), -1, false));
    // Entity 1's live rows were not deleted: its Entity row clashes, after every other table was added to.
    book.exec({"DELETE FROM EntityLock WHERE Entity_No = 1", "INSERT INTO EntityLock (Entity_No, Logon) VALUES (1, 129)"});
    ASSERT_TRUE(db::DeleteEntityAllTables(1, QString()));
    EXPECT_TRUE(entityRows(live(), "EntityLock", 1).isEmpty()) << "the entity's locks go with it";
    // Taken after the delete, so equality at the end means that entity 1's tables are empty again,
    // although the restore had added rows to them before it reached the Entity row.
    const auto before = snapshot();
    EXPECT_TRUE(entityRows(live(), "Accounts", 1).isEmpty());
    EXPECT_EQ(entityRows(live(), "Entity", 1).size(), 1) << "the Entity row stays";
    // Restored under its own number, entity 1 meets the Entity row that the delete left in place.
    EXPECT_FALSE(db::RestoreEntityAllTables(1, kTarrow, target));
    EXPECT_EQ(snapshot(), before);
}

TEST_P(EntityOps, BackupWithoutTheNewerTablesRebuildsEntityMonthFromTheYearList) {
    const QString target = backupName();
    ASSERT_TRUE(db::BackupEntityAllTables(1, target, QString(), -1, false));
    {
        QSqlDatabase saved = backup();
        QSqlQuery q(saved);
        // Two tables are taken out of a complete backup, which leaves it as one made before they
        // existed. The restore must get by without either.
        ASSERT_TRUE(q.exec("DROP TABLE TCALink"));
        ASSERT_TRUE(q.exec("DROP TABLE EntityMonth"));
        saved.close();
    }
    // The expected rows are those of the live entity 1, from which the backup was made, so the
    // rebuilt months must come out the same as the stored ones.
    const QStringList expected = entityRows(live(), "EntityMonth", 1);
    ASSERT_FALSE(expected.isEmpty());
    ASSERT_TRUE(db::RestoreEntityAllTables(9, kTarrow, target));
    EXPECT_EQ(entityRows(live(), "EntityMonth", 9), expected);
    // For TCALink there is nothing to rebuild from: it stays empty, and the restore still
    // succeeds.
    EXPECT_TRUE(entityRows(live(), "TCALink", 9).isEmpty());
    EXPECT_EQ(entityRows(live(), "Accounts", 9), entityRows(live(), "Accounts", 1));
}

TEST_P(EntityOps, YearsOfTheBackupAgainstTheCurrentEntity) {
    const QString target = backupName();
    ASSERT_TRUE(db::BackupEntityAllTables(1, target, QString(), -1, false));
    {
        QSqlDatabase saved = backup();
        QSqlQuery q(saved);
        // Against the live 2008|2007|2006 this gives 2007 as common and 2009 and 2005 as new, in
        // the order in which the backup lists them.
        ASSERT_TRUE(q.exec("UPDATE Entity SET Year_List = '2009|2007|2005'"));
        saved.close();
    }
    // The current entity has 2008|2007|2006.
    std::vector<int16_t> both, fresh;
    int16_t nBoth = -1, nNew = -1;
    db::entity::CompareYearsWithBackup(1, kTarrow, target, both, nBoth, fresh, nNew);
    EXPECT_EQ(nBoth, 1);
    EXPECT_EQ(both, std::vector<int16_t>{2007});
    EXPECT_EQ(nNew, 2);
    EXPECT_EQ(fresh, (std::vector<int16_t>{2009, 2005}));
    // Drops whatever was shown so far, so that the last check sees only the box about the damaged
    // year.
    ledgertest::TakeBoxes(book.ui());

    // A damaged backup year past the 16-bit width is reported and left out: 67543 wrapped is 2007, which the
    // restore would take for the entity's own 2007.
    {
        QSqlDatabase saved = backup();
        QSqlQuery q(saved);
        ASSERT_TRUE(q.exec("UPDATE Entity SET Year_List = '2009|67543|2005'"));
        saved.close();
    }
    // An output without years is left as passed, so the lists of the first comparison would
    // otherwise still be standing in them.
    both.clear();
    fresh.clear();
    db::entity::CompareYearsWithBackup(1, kTarrow, target, both, nBoth, fresh, nNew);
    EXPECT_EQ(nBoth, 0);
    EXPECT_EQ(nNew, 2);
    EXPECT_EQ(fresh, (std::vector<int16_t>{2009, 2005}));
    EXPECT_EQ(ledgertest::TakeBoxes(book.ui()), QStringList{"Year invalid in the year list: 67543"});
}

TEST_P(EntityOps, EntityRowCopyIgnoresAStaleScratchTable) {
    // The leftover table holds entity 3's row. A copy that used it as it stands would give entity
    // 7 the data of entity 3 instead of entity 2.
    book.exec({"CREATE TABLE tmptable AS SELECT * FROM Entity WHERE Entity_No = 3"});
    // The apostrophe in the name must get through the SQL text and come back unchanged below.
    db::entity::USRSQLCopyEntity(2, 7, "Seven's Books");
    EXPECT_EQ(rowsOf(live(), "Entity", "Entity_No = 7", {"Entity_No", "Entity_Name"}),
              rowsOf(live(), "Entity", "Entity_No = 2", {"Entity_No", "Entity_Name"}));
    EXPECT_EQ(rowsOf(live(), "Entity", "Entity_No = 7", {}).size(), 1);
    QSqlQuery q(live());
    ASSERT_TRUE(q.exec("SELECT Entity_Name FROM Entity WHERE Entity_No = 7") && q.next());
    EXPECT_EQ(q.value(0).toString(), "Seven's Books");
    db::entity::USRSQLDeleteEntity(7, QString());
    EXPECT_TRUE(rowsOf(live(), "Entity", "Entity_No = 7", {}).isEmpty());
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
}

TEST_P(EntityOps, DeleteAndRestoreAYear) {
    const QString target = backupName();
    ASSERT_TRUE(db::BackupEntityAllTables(1, target, QString(), -1, false));
    const auto before = snapshot();
    ASSERT_TRUE(db::DeleteEntityYearAllTables(1, 2007));
    for (const QString t : {"Balances", "Transactions", "Distributions", "Memos", "MemoPayees"}) {
        EXPECT_TRUE(entityRows(live(), t, 1, "Yr = 2007").isEmpty()) << t.toStdString();
        // The neighbouring year must still have rows, so a delete that ignored the year would be
        // noticed.
        EXPECT_FALSE(entityRows(live(), t, 1, "Yr = 2008").isEmpty()) << t.toStdString();
    }
    ASSERT_TRUE(db::RestoreEntityYearAllTables(1, kTarrow, 2007, target));
    // The whole snapshot is compared, so whatever else the delete changed, in the Entity row for
    // instance, must also be back.
    EXPECT_EQ(snapshot(), before);
}

TEST_P(EntityOps, RestoreAllReplacesTheTablesAndLeavesTheBackupFileAlone) {
    // A backup database made as the backup window makes it: created with the books' layout, then appended to.
    const QString target = backupName();
    db::CreateDatabaseSql(target, true);
    ASSERT_TRUE(db::BackupEntityAllTables(1, target, QString(), -1, true));
    QByteArray fileBefore;
    // Only a SQLite backup is a file whose bytes can be compared. The hash is taken before any
    // connection of the test opens the file again.
    if (GetParam() == Backend::Access) {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        fileBefore = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    QSqlDatabase saved = backup();
    const QStringList payees = rowsOf(saved, "Payee", {}, {});
    // The rows wanted are in memory by now; closing keeps this connection out of the way of the
    // restore.
    saved.close();
    // Makes the live payees differ from the saved ones, so that the comparison can only pass if
    // the table was really replaced.
    book.exec({"UPDATE Payee SET Pay_Name = NULL WHERE Entity_No = 1"});
    ASSERT_TRUE(db::RestoreAllTables(target));
    EXPECT_EQ(rowsOf(live(), "Payee", {}, {}), payees) << "entities 2 and 3 are gone, entity 1 as saved";
    EXPECT_TRUE(entityRows(live(), "Accounts", 2).isEmpty());
    if (GetParam() == Backend::Access) {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256), fileBefore);
    }
}

// A server backup is a database of the server; only the SQLite books take backup files.
TEST(EntityBackupFile, AFileThatIsNoBackupIsReportedAsSuch) {
    LedgerBook book(Backend::Access);
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    const QString text = book.path("notes.mdb");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("just some notes, not a database at all\n");
    // Closing writes the buffered text to disk; before that the check might find an empty file.
    f.close();
    EXPECT_FALSE(db::entity::IsSingleEntityBackup(text));
    const QStringList boxes = ledgertest::TakeBoxes(book.ui());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.front(), "File " + text + " is not a vaild QX backup file.");
    // A missing file is answered like a damaged one, with false and one box. The box of the first
    // call was already taken, so the count is for this call alone.
    EXPECT_FALSE(db::entity::IsSingleEntityBackup(book.path("missing.mdb")));
    EXPECT_EQ(ledgertest::TakeBoxes(book.ui()).size(), 1);
}

// The restore of a whole backup file upgrades a copy of it first. An upgrade the copy refuses (two transactions with
// one key in the way of the table's key) is told in the restore's box; Abort leaves the live books as they were and
// the program's connection on them, not on the copy that the restore deletes.
TEST(EntityBackupFile, ARestoreWhoseUpgradeFailsComesBackToTheLiveBooks) {
    LedgerBook book(Backend::Access, [](QSqlDatabase db) { books::WriteSampleBooks(db); });
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    GLOBAL.IEntityNo = 1;
    const QString target = book.path("qxbu_old_layout.mdb");
    db::CreateDatabaseSql(target, true);
    ASSERT_TRUE(db::BackupEntityAllTables(1, target, QString(), -1, true));
    {
        QSqlDatabase saved = QSqlDatabase::addDatabase("QSQLITE", "old_layout_backup");
        saved.setDatabaseName(target);
        ASSERT_TRUE(saved.open());
        QSqlQuery q(saved);
        // The order matters: the older version number calls for the upgrade, CREATE TABLE AS
        // copies the rows without the key, and only in that unkeyed table can the row with the
        // lowest Trans_No be inserted a second time.
        for (const char* sql : {"UPDATE DBVersion SET VerNo = '8.8218'", "CREATE TABLE Unkeyed AS SELECT * FROM Transactions",
                                "DROP TABLE Transactions", "ALTER TABLE Unkeyed RENAME TO Transactions",
                                "INSERT INTO Transactions SELECT * FROM Transactions WHERE Trans_No = "
                                "(SELECT MIN(Trans_No) FROM Transactions)"})
            ASSERT_TRUE(q.exec(sql)) << sql << ": " << q.lastError().text().toStdString();
        saved.close();
    }
    // Done outside the block, when saved and q are gone, because Qt wants no handle in use on a
    // connection that is removed.
    QSqlDatabase::removeDatabase("old_layout_backup");
    QSqlQuery count(GLOBAL.SQL.DBConnection.database());
    ASSERT_TRUE(count.exec("SELECT COUNT(*) FROM Accounts") && count.next());
    // Counted before the restore, to be compared with a count through the program's connection
    // afterwards.
    const int accounts = count.value(0).toInt();
    book.ui().clearShown();
    // Several answers are queued so that further boxes on the way out are answered with Abort as
    // well. The last box shown has to be the restore's own.
    book.ui().addAnswers({"Abort", "Abort", "Abort"});
    EXPECT_FALSE(db::RestoreAllTables(target));
    const QStringList boxes = ledgertest::TakeBoxes(book.ui());
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_TRUE(boxes.last().startsWith("SQL RESTORE ALL Error: (")) << boxes.last().toStdString();
    EXPECT_TRUE(boxes.last().contains("could not be upgraded")) << boxes.last().toStdString();
    db::EnsureConnected();
    EXPECT_EQ(QFileInfo(GLOBAL.SQL.DBConnection.defaultDatabase()).fileName(), "books.mdb");
    QSqlQuery again(GLOBAL.SQL.DBConnection.database());
    ASSERT_TRUE(again.exec("SELECT COUNT(*) FROM Accounts") && again.next());
    EXPECT_EQ(again.value(0).toInt(), accounts) << "the live books are read and were not touched";
    // Two counts of 0 would be equal too, so the books must really have accounts.
    EXPECT_GT(accounts, 0);
}

// Runs each EntityOps test once per backend, with the backend's name in the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, EntityOps, testing::Values(Backend::Access, Backend::MySql),
                         ledgertest::BackendName);

}  // namespace
