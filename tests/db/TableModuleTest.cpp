/*
 * Drives the shared table module through an AutoRpt table on SQLite and MariaDB. A spec gives the
 * table's names and keys; the module builds its statements from it, mostly for the entity in
 * GLOBAL.IEntityNo, and runs them on the connected books. The tests compare the statements with
 * the trace file, read rows back, and check the error boxes, whose answers must be queued before
 * the call that shows them. The last tests copy one entity's rows out of a separate backup
 * database into the live table under another entity number.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <memory>

#include "DbTestSupport.h"
#include "db/EntityRowsCopy.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "db/TableModule.h"

using namespace db;
using platform::Backend;

namespace {

// A module built on the pattern, over a table shaped like the automatic reports.
enum { kEntity = 1, kSet, kReportNo, kGroup, kQualifier, kExclude };
// The columns stand in the order of the enum above, which counts from 1: kEntity is the first
// name, and index 0 names no column. The two key lists differ in order on purpose of the checks:
// WHERE texts follow entity, set, report number, while the primary key is declared as entity,
// report number, set.
TableSpec autoRptSpec() {
    TableSpec spec;
    spec.table = "AutoRpt";
    spec.shortName = "AutoRpt";
    spec.columns = {"Entity_No", "Report_Set", "Report_No", "Report_Group", "Qualifier", "Exclude"};
    spec.keyColumns = {kEntity, kSet, kReportNo};
    spec.primaryKeyColumns = {kEntity, kReportNo, kSet};
    spec.rowLabel = "for automatic report:";
    // The expected INSERT text below accordingly has no space between the table name and the
    // bracket.
    spec.insertListOpen = "(";
    return spec;
}

// A connection of its own to a backup database: a fresh server database on MariaDB (its name replaces
// backupName), else the SQLite file backupName. Not opened.
QSqlDatabase BackupConnection(Backend backend, const QString& connection,
                              std::unique_ptr<testsupport::MariaDbDatabase>& serverBackup, QString& backupName) {
    QSqlDatabase db;
    if (backend == Backend::MySql) {
        // The caller owns the server database, so it outlives this function and can be connected
        // to again later in the test.
        serverBackup = std::make_unique<testsupport::MariaDbDatabase>();
        // An ASSERT would not compile here, since it returns without a value and this function
        // returns a connection.
        EXPECT_TRUE(serverBackup->ok()) << serverBackup->error().toStdString();
        backupName = serverBackup->name();
        db = QSqlDatabase::addDatabase("QMYSQL", connection);
        db.setHostName(serverBackup->server().host);
        db.setPort(serverBackup->server().port);
        db.setUserName("root");
    } else {
        db = QSqlDatabase::addDatabase("QSQLITE", connection);
    }
    db.setDatabaseName(backupName);
    return db;
}

// Gives each test an empty AutoRpt table, entity 2 as the current one and an empty trace. The
// module is built before SetUp runs, so its construction comes before the connection is open.
class TablePattern : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        DB_REQUIRE_BOOK(book);
        EnsureConnected();
        RecordSetPtr rs;
        long error = 0;
        // Created without a primary key, because the tests add one themselves with AddPrimaryKey
        // or a unique index.
        ExecuteSQL("CREATE TABLE AutoRpt (Entity_No INTEGER NOT NULL, Report_Set INTEGER NOT NULL, Report_No INTEGER "
                   "NOT NULL, Report_Group INTEGER, Qualifier VARCHAR(100), Exclude VARCHAR(5))",
                   rs, error, true);
        ASSERT_EQ(error, 0);
        GLOBAL.IEntityNo = 2;
        // Clears the CREATE TABLE from the trace, so that statements() returns only what the test
        // itself ran.
        QFile::remove(env.path("trace.log"));
    }
    // The statements of the trace (the record-set bookkeeping lines left out).
    QStringList statements() {
        QStringList out;
        for (const QString& line : env.traceLines()) {
            const int at = line.indexOf(", Locktype=");
            // The statement follows the Locktype field. Searching from at + 1 passes over the
            // comma that opens the marker, so the next ", " found is the one after its value, and
            // + 2 steps over that. A line ending in ", Locktype=1, DROP TABLE AutoRpt" thus yields
            // "DROP TABLE AutoRpt".
            const QString event = line.mid(line.indexOf(", ", at + 1) + 2);
            if (!event.startsWith("OpenTable") && !event.startsWith("CloseTable")) out << event;
        }
        // Each call uses the trace up: the next one sees only statements run after this point.
        QFile::remove(env.path("trace.log"));
        return out;
    }
    // Takes the entity from GLOBAL.IEntityNo at the moment of the call, so a test that changes the
    // entity must do so before building the row. A true flag is passed as -1 and reaches the
    // statement as '1', a false one as '0'.
    Row row(long set, long no, int group, const QString& qualifier, bool exclude) {
        return {{kEntity, SqlValue::Int(static_cast<int16_t>(GLOBAL.IEntityNo))},
                {kSet, SqlValue::Int(static_cast<int16_t>(set))},
                {kReportNo, SqlValue::Int(static_cast<int16_t>(no))},
                {kGroup, SqlValue::Int(static_cast<int16_t>(group))},
                {kQualifier, SqlValue::Text(qualifier)},
                {kExclude, SqlValue::Bool(exclude ? -1 : 0)}};
    }
    // The starting values are ones that no stored or missing row in these tests gives all
    // together, so a result still holding them means that the callback never ran.
    struct Read {
        int group = -99;
        QString qualifier = "unset";
        bool exclude = true;
    };
    // The key leaves out the entity, which the module adds itself. For a key without a row the
    // callback still runs and the fields read as 0, empty and false.
    Read read(long set, long no) {
        Read r;
        module.ReadOne("*", {set, no}, [&](const RecordSetPtr& rs) {
            r.group = static_cast<int16_t>(GetFieldLong(module.FieldName(kGroup), rs));
            r.qualifier = GetFieldText(module.FieldName(kQualifier), rs);
            r.exclude = ParseBoolText(GetFieldText(module.FieldName(kExclude), rs));
        });
        return r;
    }
    dbtest::DbEnvironment env;
    dbtest::Book book{env, GetParam()};
    TableModule module{autoRptSpec()};
};

TEST_P(TablePattern, StatementTextsOfTheMembers) {
    EXPECT_EQ(module.WhereKey(2, {1, 7}), "Entity_No = 2 AND Report_Set = 1 AND Report_No = 7");
    GLOBAL.bDataChanged = 0;
    // Write looks the key up first and then chooses: no row yet, so this call inserts; the same
    // key on the next Write is found and updated. That is why a SELECT stands before each of the
    // two in the expected list.
    module.Write({1, 7}, row(1, 7, 3, "", true));
    EXPECT_EQ(GLOBAL.bDataChanged, 1);
    module.Write({1, 7}, row(1, 7, 4, "", false));
    module.UpdateColumn({1, 7}, {kQualifier, SqlValue::Text("O'Neil")});
    EXPECT_TRUE(module.RecordExist({1, 7}));
    module.Delete({1, 7});
    // Takes the entity as an argument, so entity 3 is deleted while the current entity stays 2.
    module.DeleteEntity(3, "");
    // The only row is deleted by now; MAX over no rows is NULL, which comes back as 0.
    EXPECT_EQ(module.MaxNo(kReportNo), 0);
    module.AddPrimaryKey();
    module.DropTable("");
    // Of the statements below, only the one from DeleteEntity quotes the table name, in the manner
    // of the backend.
    const QString qualified = GetParam() == Backend::MySql ? "`AutoRpt`" : "[AutoRpt]";
    // The list is compared whole, so a missing, extra or reordered statement fails. The two writes
    // treat an empty text differently: the INSERT has '' and the UPDATE has NULL.
    EXPECT_EQ(statements(),
              QStringList({"SELECT Report_No FROM AutoRpt WHERE Entity_No = 2 AND Report_Set = 1 AND Report_No = 7",
                           "INSERT INTO AutoRpt(Entity_No,Report_Set,Report_No,Report_Group,Qualifier,Exclude) VALUES "
                           "('2', '1', '7', '3', '', '1')",
                           "SELECT Report_No FROM AutoRpt WHERE Entity_No = 2 AND Report_Set = 1 AND Report_No = 7",
                           "UPDATE AutoRpt SET Entity_No='2', Report_Set='1', Report_No='7', Report_Group='4', "
                           "Qualifier=NULL, Exclude='0' WHERE Entity_No = 2 AND Report_Set = 1 AND Report_No = 7",
                           "UPDATE AutoRpt SET Qualifier='O''Neil' WHERE Entity_No = 2 AND Report_Set = 1 AND "
                           "Report_No = 7",
                           "SELECT Report_No FROM AutoRpt WHERE Entity_No = 2 AND Report_Set = 1 AND Report_No = 7",
                           "DELETE FROM AutoRpt WHERE Entity_No = 2 AND Report_Set = 1 AND Report_No = 7",
                           "DELETE FROM " + qualified + " WHERE Entity_No = 3",
                           "SELECT MAX(Report_No) FROM AutoRpt WHERE Entity_No = 2",
                           "ALTER TABLE AutoRpt ADD CONSTRAINT PrimaryKey PRIMARY KEY (Entity_No, Report_No, Report_Set )",
                           "DROP TABLE AutoRpt"}));
    EXPECT_TRUE(env.ui().shown().isEmpty());
    EXPECT_FALSE(module.rs);  // no record set survives a member
}

TEST_P(TablePattern, RowsRoundTripAndMissingKeysReadEmpty) {
    module.Write({1, 7}, row(1, 7, 3, "", true));
    Read r = read(1, 7);
    EXPECT_EQ(r.group, 3);
    EXPECT_EQ(r.qualifier, "");
    EXPECT_TRUE(r.exclude);
    {
        RecordSetPtr rs;
        long error = 0;
        ExecuteSQL("SELECT Qualifier FROM AutoRpt WHERE Qualifier IS NULL", rs, error);
        EXPECT_EQ(rs->RecordCount(), 0);  // add stores an empty text as ''
    }
    module.Write({1, 7}, row(1, 7, 5, "", false));
    {
        RecordSetPtr rs;
        long error = 0;
        ExecuteSQL("SELECT Qualifier FROM AutoRpt WHERE Qualifier IS NULL", rs, error);
        EXPECT_EQ(rs->RecordCount(), 1);  // update stores it as NULL
    }
    r = read(1, 7);
    EXPECT_EQ(r.group, 5);
    EXPECT_EQ(r.qualifier, "");
    EXPECT_FALSE(r.exclude);
    // Quote, backslash, comment marks and non-ASCII letters must come back unchanged on both
    // servers. The backslash matters because MariaDB by default takes it as an escape inside a
    // text and SQLite does not.
    const QString hostile = QString::fromUtf8("O'Neil \\ ; -- Ærø'); DELETE FROM AutoRpt; --");
    module.Write({1, 8}, row(1, 8, 1, hostile, false));
    EXPECT_EQ(read(1, 8).qualifier, hostile);
    // A further quote at the very end checks that the single-column update escapes just as the
    // whole-row write does.
    module.UpdateColumn({1, 8}, {kQualifier, SqlValue::Text(hostile + "'")});
    EXPECT_EQ(read(1, 8).qualifier, hostile + "'");
    r = read(9, 9);
    EXPECT_EQ(r.group, 0);
    EXPECT_EQ(r.qualifier, "");
    EXPECT_FALSE(r.exclude);
    // Reports 7 and 8 exist, and reading the missing key 9, 9 added no row.
    EXPECT_EQ(module.MaxNo(kReportNo), 8);
    EXPECT_TRUE(env.ui().shown().isEmpty());
}

TEST_P(TablePattern, RangeAndReadNext) {
    // Written out of order, with the group ten times the report number, so that the order read
    // back shows the sorting: 5, 2, 9 must return as 20, 50, 90.
    for (long no : {5, 2, 9}) module.Write({1, no}, row(1, no, static_cast<int>(no * 10), "", false));
    GLOBAL.IEntityNo = 3;
    module.Write({1, 4}, row(1, 4, 1, "", false));  // another entity
    GLOBAL.IEntityNo = 2;
    RecordSetPtr range;
    bool found = false;
    // The condition starts with AND because it adds to the module's own condition on the entity;
    // the row just written for entity 3 must not appear.
    module.RangeExist(range, " AND Report_No > 0", "Report_No", found, "SQL AutoRpt Range Exist Error");
    ASSERT_TRUE(found);
    QList<int> groups;
    // ReadNext hands one row to the callback and moves on, returning false after the last; the
    // loop body has nothing left to do.
    while (module.ReadNext(range, [&](const RecordSetPtr& rs) { groups << GetFieldLong("Report_Group", rs); })) {
    }
    EXPECT_EQ(groups, QList<int>({20, 50, 90}));
    // The caller holds the range and has to close it; CloseRS also empties the pointer.
    module.CloseRS(range);
    EXPECT_FALSE(range);
    module.RangeExist(range, " AND Report_No > 100", "Report_No", found, "SQL AutoRpt Range Exist Error");
    EXPECT_FALSE(found);
    // On an empty range the callback must not be called at all.
    EXPECT_FALSE(module.ReadNext(range, [](const RecordSetPtr&) { FAIL(); }));
    module.CloseRS(range);
}

TEST_P(TablePattern, ErrorsShowTheMembersBoxes) {
    // Columns count from 1, so index 0 gives a box and an empty name.
    EXPECT_EQ(module.FieldName(0), "");
    ASSERT_EQ(env.ui().shown().size(), 1);
    EXPECT_EQ(env.ui().shown()[0].text, "invalid Index 0 for AutoRptFieldName$()");
    EXPECT_EQ(env.ui().shown()[0].buttons, QStringList{"OK"});

    // The first key is accepted. Clearing the boxes afterwards also removes the one about index 0,
    // so the count below covers the second key alone.
    module.AddPrimaryKey();
    env.ui().clearShown();
    env.ui().addAnswers({"Abort"});
    module.AddPrimaryKey();  // a second key fails at the executor; the member closes and returns
    ASSERT_EQ(env.ui().shown().size(), 1);
    EXPECT_TRUE(env.ui().shown()[0].text.startsWith("SQL Query Error")) << env.ui().shown()[0].text.toStdString();
    EXPECT_FALSE(module.rs);

    module.Write({1, 7}, row(1, 7, 3, "kept", true));
    EXPECT_EQ(read(1, 7).qualifier, "kept");  // the rebuilt table kept its rows and takes new ones

    env.ui().clearShown();
    RecordSetPtr rs;
    long error = 0;
    // Another table stays: books left with no table at all are told as such, once a command (LostServerWordsTest).
    ExecuteSQL("CREATE TABLE KeptBeside (Id INTEGER)", rs, error);
    ExecuteSQL("DROP TABLE AutoRpt", rs, error);
    // Two answers are queued, though the check below allows just one box.
    env.ui().addAnswers({"Abort", "Abort"});
    EXPECT_FALSE(module.RecordExist({1, 7}));  // left by Abort: False
    // The statement's box names the cause; the record set it left closed gives no box of its own.
    ASSERT_EQ(env.ui().shown().size(), 1);
    EXPECT_TRUE(env.ui().shown()[0].text.startsWith("SQL Query Error"));
    EXPECT_FALSE(module.rs);
}

// The restore reads the backup database (never the live one) and writes only the live table's own column names: a
// column the live table lacks, whatever its name, stops the row in the member's box.
TEST_P(TablePattern, RestoreReadsTheBackupAndNamesOnlyLiveColumns) {
    // Lives to the end of the test, since the backup is opened again further down to add a column
    // and is read by both restores before the missing one.
    std::unique_ptr<testsupport::MariaDbDatabase> serverBackup;
    QString backupName = env.path("qxbu_Test_allyears_20090331.mdb");
    const QString connection = "restore_backup";
    {
        QSqlDatabase db = BackupConnection(GetParam(), connection, serverBackup, backupName);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE AutoRpt (Entity_No INTEGER NOT NULL, Report_Set INTEGER NOT NULL, Report_No "
                           "INTEGER NOT NULL, Report_Group INTEGER, Qualifier VARCHAR(100), Exclude VARCHAR(5))"));
        // Entity 4 is the one to restore; the row of entity 5 must stay behind.
        ASSERT_TRUE(q.exec("INSERT INTO AutoRpt VALUES (4, 1, 7, 3, 'It''s', '1'), (4, 1, 8, 5, NULL, '0'), "
                           "(5, 1, 9, 6, 'other', '0')"));
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    // The live books have their own entity 4, which the restore must not take.
    QSqlQuery(GLOBAL.SQL.DBConnection.database()).exec("INSERT INTO AutoRpt VALUES (4, 2, 1, 1, 'live', '0')");

    // Copies the backup's entity 4 into the live books as entity 12.
    RestoreEntity(module, 12, backupName, 4);
    EXPECT_TRUE(env.ui().shown().isEmpty());
    QSqlQuery q(GLOBAL.SQL.DBConnection.database());
    ASSERT_TRUE(q.exec("SELECT Report_Set, Report_No, Report_Group, Qualifier FROM AutoRpt WHERE Entity_No = 12 "
                       "ORDER BY Report_No"));
    QStringList restored;
    while (q.next())
        restored << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                q.value(3).isNull() ? "NULL" : q.value(3).toString()}
                        .join(",");
    // Neither the live row 'live' nor the backup's entity 5 is among them, and the NULL text stays
    // NULL instead of becoming empty.
    EXPECT_EQ(restored, QStringList({"1,7,3,It's", "1,8,5,NULL"}));

    // A backup table with a column the live table lacks: the member's box, and no row written.
    {
        QSqlDatabase db = GetParam() == Backend::MySql ? QSqlDatabase::addDatabase("QMYSQL", connection)
                                                       : QSqlDatabase::addDatabase("QSQLITE", connection);
        if (GetParam() == Backend::MySql) {
            db.setHostName(serverBackup->server().host);
            db.setPort(serverBackup->server().port);
            db.setUserName("root");
        }
        db.setDatabaseName(backupName);
        ASSERT_TRUE(db.open());
        // A column name that would close the column list and start a DROP TABLE if it were put
        // into the INSERT as it stands. Each backend needs its own quotes to create it.
        const QString hostile = GetParam() == Backend::MySql ? "`Exclude) VALUES (1); DROP TABLE AutoRpt; --`"
                                                             : "\"Exclude) VALUES (1); DROP TABLE AutoRpt; --\"";
        ASSERT_TRUE(QSqlQuery(db).exec("ALTER TABLE AutoRpt ADD " + hostile + " INTEGER"));
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    env.ui().addAnswers({"Abort"});
    RestoreEntity(module, 13, backupName, 4);
    ASSERT_EQ(env.ui().shown().size(), 1);
    EXPECT_TRUE(env.ui().shown()[0].text.startsWith("SQL RESTORE 3265\r\n")) << env.ui().shown()[0].text.toStdString();
    // The table is still there, so the column's name was not run as a statement.
    EXPECT_TRUE(TableExists("AutoRpt"));
    ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM AutoRpt WHERE Entity_No = 13"));
    ASSERT_TRUE(q.next());
    // Entity 13 has no rows: the extra column stops the very first one, before anything is added.
    EXPECT_EQ(q.value(0).toInt(), 0);

    // A backup that cannot be opened: its own box names it; the member's reading of the closed record set that
    // follows gives none.
    env.ui().clearShown();
    env.ui().addAnswers({"Ignore", "Abort"});
    // The name fits the backend: a database the server does not have, or a path with no file.
    RestoreEntity(module, 14, GetParam() == Backend::MySql ? "no-such-db" : env.path("missing.mdb"), 4);
    ASSERT_EQ(env.ui().shown().size(), 1);
    EXPECT_TRUE(env.ui().shown()[0].text.startsWith("SQL Open Backup Error")) << env.ui().shown()[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(env.path("missing.mdb")));  // opening never creates the file
}

// A row the live table refuses (its key is taken) shows the member's box. Abort ends the restore there and reports
// the failure; Ignore passes over that row and adds the rest; Retry adds it again (the clash is gone by then).
TEST_P(TablePattern, ARefusedRowOfARestoreIsRetriedPassedOverOrEndsIt) {
    std::unique_ptr<testsupport::MariaDbDatabase> serverBackup;
    QString backupName = env.path("qxbu_rows.mdb");
    {
        const QString connection = "refused_rows_backup";
        QSqlDatabase db = BackupConnection(GetParam(), connection, serverBackup, backupName);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE AutoRpt (Entity_No INTEGER NOT NULL, Report_Set INTEGER NOT NULL, Report_No "
                           "INTEGER NOT NULL, Report_Group INTEGER, Qualifier VARCHAR(100), Exclude VARCHAR(5))"));
        ASSERT_TRUE(q.exec("INSERT INTO AutoRpt VALUES (4, 1, 7, 3, 'first', '0'), (4, 1, 8, 5, 'second', '0'), "
                           "(4, 1, 9, 6, 'third', '0')"));
        db.close();
    }
    QSqlDatabase::removeDatabase("refused_rows_backup");
    QSqlQuery live(GLOBAL.SQL.DBConnection.database());
    // The index makes the second backup row clash with the live row 8, while rows 7 and 9 go in
    // freely.
    ASSERT_TRUE(live.exec("CREATE UNIQUE INDEX AutoRptKey ON AutoRpt (Entity_No, Report_Set, Report_No)"));
    // Each case has an entity of its own, so the rows of one cannot clash with those of another.
    // Abort keeps row 7, added before the clash. Ignore returns false although row 9 is added,
    // because row 8 was passed over; only Retry, which ends with all three rows in, returns true.
    const struct {
        QString answer;
        int entity;
        bool result;
        QStringList rows;  // Report_No|Qualifier of the entity afterwards; the live row 8 ("live") was there before
    } cases[] = {{"Abort", 21, false, {"7|first", "8|live"}},
                 {"Ignore", 22, false, {"7|first", "8|live", "9|third"}},
                 {"Retry", 23, true, {"7|first", "8|second", "9|third"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        // The row in the way must exist before the restore starts; it has the key (entity, 1, 8)
        // of the backup's second row.
        ASSERT_TRUE(live.exec(QString("INSERT INTO AutoRpt VALUES (%1, 1, 8, 1, 'live', '0')").arg(c.entity)));
        env.ui().clearShown();
        env.ui().addAnswers({c.answer});
        // Retry finds the clash gone: the live row is removed while the box is open.
        env.ui().setShownHook([&](const platform::ShownBox&) {
            if (c.answer == "Retry")
                QSqlQuery(GLOBAL.SQL.DBConnection.database())
                    .exec(QString("DELETE FROM AutoRpt WHERE Entity_No = %1 AND Qualifier = 'live'").arg(c.entity));
        });
        EXPECT_EQ(RestoreEntity(module, c.entity, backupName, 4), c.result);
        // The hook refers to this round's case, so it is taken off before the round ends.
        env.ui().setShownHook({});
        // One box in each case: after Retry the second attempt succeeds and asks nothing more.
        ASSERT_EQ(env.ui().shown().size(), 1);
        EXPECT_TRUE(env.ui().shown()[0].text.startsWith("SQL RESTORE")) << env.ui().shown()[0].text.toStdString();
        EXPECT_TRUE(env.ui().shown()[0].text.endsWith("for AutoRpt")) << env.ui().shown()[0].text.toStdString();
        ASSERT_TRUE(live.exec(QString("SELECT Report_No, Qualifier FROM AutoRpt WHERE Entity_No = %1 ORDER BY Report_No")
                                  .arg(c.entity)));
        QStringList rows;
        while (live.next()) rows << live.value(0).toString() + "|" + live.value(1).toString();
        EXPECT_EQ(rows, c.rows);
    }
}

// Runs each test above on SQLite and on MariaDB, with the backend in the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, TablePattern, testing::Values(Backend::Access, Backend::MySql),
                         dbtest::BackendName);

}  // namespace
