/*
 * Checks, once per database backend, how the tables for families, memberships, ownership
 * percentages and active months are created, edited, renumbered, repaired and upgraded. The
 * fixture opens a book, creates the tables and empties the trace log; a test then calls the table
 * functions and compares the outcome with the rows read back by SQL, the statements in the trace
 * and the message boxes the environment recorded. The connection is global state that the
 * functions and the helpers share, so a test passes no database handle to them. A test that
 * expects boxes has to clear them before it ends, because the tear-down reports those left over as
 * failures.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include "../db/DbTestSupport.h"
#include "db/SchemaCatalog.h"
#include "db/SchemaDdl.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "families/EntityAllocationTable.h"
#include "families/EntityFamilyTable.h"
#include "families/EntityMonthTable.h"
#include "families/FamilyTable.h"
#include "support/SqlRows.h"

using namespace db;
using platform::Backend;

namespace {

// The parameter is the backend, so each test body runs on its own fixture for Access and for
// MySql. Where the two differ in SQL, a test chooses by GetParam().
class FamilyTables : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        DB_REQUIRE_BOOK(book);
        EnsureConnected();
        ASSERT_TRUE(GLOBAL.SQL.bDBConnected);
        // The table creation takes its dialect as text, and anything but MySql is treated as
        // Access.
        const QString dbType = GetParam() == Backend::MySql ? "MYSQL" : "ACCESS";
        // Entity comes from the schema catalog, while the three tables under test are made by
        // their own modules, so their creation code is exercised before each test. EntityMonth is
        // not made here; the tests that need it create it.
        exec(db::ddl::CreateTableSql(*db::SchemaCatalog::instance().table("Entity"), dbType));
        families::family::FamilySQLCreateTable();
        families::entity_family::EntityFamilySQLCreateTable();
        families::entity_allocation::EntityAllocSQLCreateTable();
        ASSERT_TRUE(families::family::FamilyTableExists());
        ASSERT_TRUE(families::entity_family::EntityFamilyTableExists());
        ASSERT_TRUE(families::entity_allocation::EntityAllocTableExists());
        // Last on purpose: the trace a test reads then starts without the CREATE TABLE statements
        // of this set-up.
        clearTrace();
    }
    void TearDown() override {
        // A box nobody expected fails the test even when its rows are right. This is also how
        // tests that never look at boxes prove that a refusal or a schema step stayed silent.
        for (const auto& box : env.ui().shown()) ADD_FAILURE() << "unexpected box: " << box.text.toStdString();
    }
    void exec(const QString& sql) { testsupport::ExecOk(sql); }
    QStringList rows(const QString& sql) { return testsupport::QueryRows(sql); }
    // The defaults give an undeleted entity with two years, newest first and separated by "|". The
    // values are put into the SQL unescaped, so a year list must not contain a quote.
    void addEntity(int no, const QString& yearList = "2005|2004", bool deleted = false, int activeMonth = 1) {
        exec(QString("INSERT INTO Entity (Entity_No, Entity_Name, Year_List, Deleted, Active_Month) VALUES (%1, "
                     "'Entity %1', '%2', %3, %4)")
                 .arg(no)
                 .arg(yearList)
                 .arg(deleted ? 1 : 0)
                 .arg(activeMonth));
    }
    void clearTrace() { QFile::remove(env.path("trace.log")); }
    // The statements of the trace, the record-set bookkeeping lines left out.
    QStringList statements() {
        QStringList out;
        for (const QString& line : env.traceLines()) {
            // The statement is the text after the lock type: "x, Locktype=3, DELETE FROM T" gives
            // "DELETE FROM T". The second search starts at at + 1 because the marker itself begins
            // with ", " and would otherwise be found again. Later commas belong to the statement
            // and stay in it.
            const int at = line.indexOf(", Locktype=");
            const QString event = line.mid(line.indexOf(", ", at + 1) + 2);
            if (!event.startsWith("OpenTable") && !event.startsWith("CloseTable")) out << event;
        }
        return out;
    }
    QString primaryKey(const QString& table) {
        QString name;
        GetPrimaryKeyName(table, name);
        return name;
    }
    // Lists a family's members through the module's own range functions instead of SQL, so what
    // they leave out is left out here too. With byEntity the order is by entity number, otherwise
    // by the position in the family.
    QStringList members(int16_t family, bool byEntity) {
        RecordSetPtr rs;
        bool found = false;
        families::entity_family::EntityFamilySQLRangeExist(family, rs, found, byEntity);
        QStringList out;
        for (;;) {
            int16_t entity = -1;
            bool more = false;
            // The read reports the end through more, so the flag is tested before entity is used;
            // on the last pass entity holds no member.
            families::entity_family::EntityFamilySQLRangeRead(rs, entity, more);
            if (!more) break;
            out << QString::number(entity);
        }
        // The record set was opened by the range call above and is closed here after the loop,
        // also when the family had no members.
        families::entity_family::EntityFamilySQLClose(rs);
        return out;
    }
    // Must stay declared before book: members are constructed in this order and destroyed in
    // reverse, and book is built from env.
    dbtest::DbEnvironment env;
    dbtest::Book book{env, GetParam()};
};

// ---- "(All Entities)"

TEST_P(FamilyTables, AllEntitiesHoldsEveryEntityNotDeleted) {
    addEntity(1);
    addEntity(2);
    addEntity(3, "2005", true);
    addEntity(5);
    families::family::FamilyAddAllEntities();
    EXPECT_EQ(families::family::AllEntitiesFamilyNo(), 1);
    EXPECT_EQ(families::family::FamilySQLRead(1), "(All Entities)");
    // Each entity went to the top: the highest number is first; the deleted member's row stays but is not listed.
    EXPECT_EQ(rows("SELECT Entity_No, Entity_Order FROM EntityFamily WHERE Family_No = 1 ORDER BY Entity_Order"),
              QStringList({"5|1", "3|2", "2|3", "1|4"}));
    // Entity 3 still has its row at position 2, so the positions read are 1, 3 and 4. Gaps are
    // normal and callers can't use a position as an index into this list.
    EXPECT_EQ(members(1, false), QStringList({"5", "2", "1"}));

    // Entities added later by other programs: the sync completes the family with those not deleted.
    addEntity(7);
    addEntity(8, "2005", true);
    families::entity_family::SyncAllEntitiesFamily();
    EXPECT_EQ(members(1, true), QStringList({"1", "2", "5", "7"}));
    // The count follows the same rule as the list: the table holds five rows for the family, but
    // deleted entity 3 is not counted.
    EXPECT_EQ(families::entity_family::EntityFamilyCountEntities(1), 4);
    // The sync adds the member without a position, and "-" stands for NULL here. This differs from
    // FamilyAddAllEntities, which numbered its members.
    EXPECT_EQ(rows("SELECT Entity_Order FROM EntityFamily WHERE Family_No = 1 AND Entity_No = 7"), QStringList({"-"}));

    // Nothing missing: no transaction is begun.
    clearTrace();
    families::entity_family::SyncAllEntitiesFamily();
    EXPECT_FALSE(statements().join('\n').contains("BeginTrans"));
    // Five rows are those of 1, 2, 3, 5 and 7. Entity 8 was deleted before the sync and never got
    // one, and the second sync added no duplicates.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM EntityFamily"), QStringList({"5"}));
}

// The sync only completes an existing "(All Entities)" family. Without that family it must not
// leave membership rows that belong to no family.
TEST_P(FamilyTables, SyncWithoutTheSystemFamilyWritesNothing) {
    addEntity(1);
    families::entity_family::SyncAllEntitiesFamily();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM EntityFamily"), QStringList({"0"}));
}

// ---- names

TEST_P(FamilyTables, DuplicateFamilyNameIsRefused) {
    int16_t smith = 0, jones = 0, other = 0;
    EXPECT_EQ(families::family::FamilyInsertName("Smith", smith), families::family::kFamilyDone);
    EXPECT_GT(smith, 0);
    // Blanks at both ends are dropped before the comparison, so "  Smith " collides with "Smith".
    // On refusal the output number keeps its old value, here 0.
    EXPECT_EQ(families::family::FamilyInsertName("  Smith ", other), families::family::kFamilyNameTaken);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Family"), QStringList({"1"}));

    EXPECT_EQ(families::family::FamilyInsertName("Jones", jones), families::family::kFamilyDone);
    EXPECT_NE(jones, smith);
    EXPECT_EQ(families::family::FamilyRename(jones, "Smith"), families::family::kFamilyNameTaken);
    // A refused rename leaves the old name in place.
    EXPECT_EQ(families::family::FamilySQLRead(jones), "Jones");
    // The check for a taken name has to skip the family being renamed, or saving a name unchanged
    // would be refused.
    EXPECT_EQ(families::family::FamilyRename(smith, " Smith"), families::family::kFamilyDone);  // its own name
    EXPECT_EQ(families::family::FamilyRename(jones, "Jones-Tarrow"), families::family::kFamilyDone);
    EXPECT_EQ(families::family::FamilyNoByName("Jones-Tarrow"), jones);

    // A name is only ever text: quotes, backslashes and SQL stay in the name.
    const QString hostile = R"(O'Neil\'; DROP TABLE Family; --)";
    int16_t n = 0;
    ASSERT_EQ(families::family::FamilyInsertName(hostile, n), families::family::kFamilyDone);
    EXPECT_EQ(families::family::FamilySQLRead(n), hostile);
    EXPECT_EQ(families::family::FamilyNoByName(hostile), n);
    EXPECT_EQ(families::family::FamilyInsertName(hostile, other), families::family::kFamilyNameTaken);
    // The three rows are Smith, Jones-Tarrow and the quoted name; the refused inserts added
    // nothing, and the table still exists.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Family"), QStringList({"3"}));
}

TEST_P(FamilyTables, DeletingAFamilyTakesItsMembershipsAndOwnership) {
    addEntity(1);
    families::entity_family::DropEntityFamilyPrimaryKey();  // as after every start-up
    int16_t n = 0;
    ASSERT_EQ(families::family::FamilyInsertName("Tarrow", n), families::family::kFamilyDone);
    // A result of 0 means the membership was inserted, 1 that the pair was there already. With no
    // primary key the table would accept a second row, so the function has to find the duplicate
    // itself.
    ASSERT_EQ(families::entity_family::EntityFamilyInsertEntity(n, 1, false), 0);
    EXPECT_EQ(families::entity_family::EntityFamilyInsertEntity(n, 1, false), 1);  // already a member
    families::entity_allocation::EntityAllocSQLSave(n, 1, "2005", 0, "50");
    families::family::FamilySQLDeleteFamily(n);
    // One delete call has to empty all three tables. A membership or ownership row left behind
    // could later be taken for that of a new family with the same number.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Family"), QStringList({"0"}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM EntityFamily"), QStringList({"0"}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM EntityAllocation"), QStringList({"0"}));
}

// Makes the delete fail at the ownership rows and checks that the family and its memberships
// survive, for each answer the user can give.
TEST_P(FamilyTables, DeletingAFamilyIsAllOrNothing) {
    addEntity(1);
    int16_t n = 0;
    ASSERT_EQ(families::family::FamilyInsertName("Tarrow", n), families::family::kFamilyDone);
    ASSERT_EQ(families::entity_family::EntityFamilyInsertEntity(n, 1, false), 0);
    // This row is needed for the test to work: both triggers fire per deleted row, so with an
    // empty EntityAllocation the delete would succeed.
    families::entity_allocation::EntityAllocSQLSave(n, 1, "2005", 0, "50");
    // The ownership rows cannot be removed while the trigger is there.
    QSqlDatabase direct = book.secondConnection(QString("family_delete_direct_%1").arg(int(GetParam())));
    // ASSERT_TRUE returns only from this lambda, which must therefore return void. After a failed
    // statement the test itself goes on, with the failure recorded.
    const auto onDirect = [&](const QString& sql) {
        QSqlQuery q(direct);
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    };
    // The Access book is driven with SQLite syntax here, where RAISE(ABORT) does what SIGNAL does
    // in MySQL: the delete statement fails with an error.
    onDirect(GetParam() == Backend::MySql
                 ? "CREATE TRIGGER refuse_alloc BEFORE DELETE ON EntityAllocation FOR EACH ROW SIGNAL SQLSTATE '45000' "
                   "SET MESSAGE_TEXT = 'refused'"
                 : "CREATE TRIGGER refuse_alloc BEFORE DELETE ON EntityAllocation BEGIN SELECT RAISE(ABORT, "
                   "'refused'); END");
    const QStringList before = {"1", "1", "1"};
    const auto counts = [&] {
        return QStringList({rows("SELECT COUNT(*) FROM Family").join(""), rows("SELECT COUNT(*) FROM EntityFamily").join(""),
                            rows("SELECT COUNT(*) FROM EntityAllocation").join("")});
    };
    // Ignore must not mean that the rest of the delete goes through: after either answer the
    // counts are still 1, 1 and 1.
    for (const char* answer : {"Abort", "Ignore"}) {
        SCOPED_TRACE(answer);
        // The answer is queued before the call because the box opens inside it.
        env.ui().addAnswers({answer});
        families::family::FamilySQLDeleteFamily(n);
        EXPECT_EQ(counts(), before);  // the family and its memberships stay with the ownership rows
        ASSERT_EQ(env.ui().shown().size(), 1);
        EXPECT_TRUE(env.ui().shown()[0].text.startsWith("Family SQL Delete Error")) << env.ui().shown()[0].text.toStdString();
        // Clearing in each round lets the size check above count the boxes of one call only.
        env.ui().clearShown();
    }
    // Retry after the cause is gone removes all of it.
    env.ui().addAnswers({"Retry"});
    // The hook runs while the box is up, so the trigger is gone by the time Retry takes effect.
    // The second attempt then has to redo the whole delete, not just the statement that failed.
    env.ui().onBox = [&](const platform::MessageBoxRequest&) { onDirect("DROP TRIGGER refuse_alloc"); };
    families::family::FamilySQLDeleteFamily(n);
    // Reset so that a later box can't try to drop the trigger a second time.
    env.ui().onBox = nullptr;
    EXPECT_EQ(counts(), QStringList({"0", "0", "0"}));
    // Exactly one box: the first attempt failed and the retry went through without asking again.
    EXPECT_EQ(env.ui().shown().size(), 1);
    env.ui().clearShown();
}

// A name of blanks only is reported as failed, not as taken, for both insert and rename. Neither
// shows a box, and the stored name is untouched.
TEST_P(FamilyTables, ABlankFamilyNameIsRefused) {
    int16_t n = 0;
    ASSERT_EQ(families::family::FamilyInsertName("Tarrow", n), families::family::kFamilyDone);
    int16_t other = 0;
    EXPECT_EQ(families::family::FamilyInsertName("   ", other), families::family::kFamilyFailed);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(families::family::FamilyRename(n, " "), families::family::kFamilyFailed);
    EXPECT_EQ(rows("SELECT Family_Name FROM Family"), QStringList({"Tarrow"}));
}

// ---- the start-up key fix

TEST_P(FamilyTables, KeyFixDropsThePrimaryKey) {
    // The key that books of the suite's earlier versions have (a table made now has none).
    families::entity_family::EntityFamilySQLAddPrimaryKey();
    addEntity(1);
    // The row is there to show that dropping the key keeps the data, since a table with rows is
    // the case that matters in an existing book.
    exec("INSERT INTO EntityFamily (Family_No, Entity_No, Entity_Order) VALUES (1, 1, 1)");
    ASSERT_FALSE(primaryKey("EntityFamily").isEmpty());
    clearTrace();
    families::entity_family::DropEntityFamilyPrimaryKey();
    EXPECT_TRUE(primaryKey("EntityFamily").isEmpty());
    // The two backends drop a key in different words: MySQL has one unnamed primary key per table,
    // while the Access form names the constraint.
    const QString expected = GetParam() == Backend::MySql ? "ALTER TABLE EntityFamily DROP PRIMARY KEY"
                                                          : "ALTER TABLE EntityFamily DROP CONSTRAINT PrimaryKey";
    EXPECT_TRUE(statements().contains(expected)) << statements().join('\n').toStdString();
    // The rows and the columns' defaults stay; a second row of the same pair is no longer refused by the table.
    EXPECT_EQ(rows("SELECT Family_No, Entity_No, Entity_Order FROM EntityFamily"), QStringList({"1|1|1"}));
    // This repeats the pair (1, 1), which the key refused before. Leaving out the order marks the
    // row, so it can be found and removed below, and leaving out the time shows that the column's
    // default still works.
    exec("INSERT INTO EntityFamily (Family_No, Entity_No) VALUES (1, 1)");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM EntityFamily WHERE EntityFamily_Last_Updated IS NOT NULL"), QStringList({"2"}));
    // Without a key it does nothing.
    clearTrace();
    // The fix can be run again at any time: it looks for the key first and sends no DROP when
    // there is none.
    families::entity_family::DropEntityFamilyPrimaryKey();
    EXPECT_FALSE(statements().join('\n').contains("DROP"));
    // The upgrade's key step puts it back; the time default still fills new rows.
    exec("DELETE FROM EntityFamily WHERE Entity_Order IS NULL");
    // The key can only be added once the pairs are unique, which is why the second (1, 1) row was
    // deleted just before.
    families::entity_family::EntityFamilySQLAddPrimaryKey();
    EXPECT_FALSE(primaryKey("EntityFamily").isEmpty());
    exec("INSERT INTO EntityFamily (Family_No, Entity_No) VALUES (2, 1)");
    // Two rows again: (1, 1), which was kept, and the new (2, 1), whose time came from the default
    // after the key was rebuilt.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM EntityFamily WHERE EntityFamily_Last_Updated IS NOT NULL"), QStringList({"2"}));
}

// ---- renumbering

TEST_P(FamilyTables, RenumberGivesOneToNAndMovesMembersAndOwnership) {
    addEntity(1);
    addEntity(2);
    // The numbers 1, 4 and 9 leave gaps, so the renumbering has to turn 4 into 2 and 9 into 3
    // while 1 stays.
    families::family::FamilySQLAdd(1, "(All Entities)");
    families::family::FamilySQLAdd(4, " Hollis ");
    families::family::FamilySQLAdd(9, "Mae");
    // The pair (2, 1) belongs to no family. Its number is the one that family 4 is about to get,
    // so it has to be gone before 4 becomes 2.
    exec("INSERT INTO EntityFamily (Family_No, Entity_No, Entity_Order) VALUES (1, 1, 1), (1, 2, 2), (4, 1, 1), "
         "(9, 2, 1), (2, 1, 1)");
    exec("INSERT INTO EntityAllocation (Family_No, Entity_No, Yr, Mth, Allocation) VALUES (4, 1, '2005', 0, 25), "
         "(9, 2, '2005', 0, 75), (2, 1, '2005', 0, 10)");
    clearTrace();
    families::family::FamilySQLRenumber();
    EXPECT_EQ(rows("SELECT Family_No, Family_Name FROM Family ORDER BY Family_No"),
              QStringList({"1|(All Entities)", "2|Hollis", "3|Mae"}));
    // The rows of the long-gone family 2 are not taken over by the family that now has its number.
    EXPECT_EQ(rows("SELECT Family_No, Entity_No FROM EntityFamily ORDER BY Family_No, Entity_No"),
              QStringList({"1|1", "1|2", "2|1", "3|2"}));
    // The row with 10 percent from family 2 is gone; the two that remain are those of the former
    // families 4 and 9.
    EXPECT_EQ(rows("SELECT Family_No, Entity_No, Mth FROM EntityAllocation ORDER BY Family_No"),
              QStringList({"2|1|0", "3|2|0"}));
    const QStringList trace = statements();
    EXPECT_TRUE(trace.contains("UPDATE EntityFamily SET Family_No=2 WHERE Family_No=4")) << trace.join('\n').toStdString();
    EXPECT_TRUE(trace.contains("UPDATE EntityAllocation SET Family_No=3 WHERE Family_No=9"));
    // The counter goes on after the last family.
    int16_t n = 0;
    ASSERT_EQ(families::family::FamilyInsertName("Next", n), families::family::kFamilyDone);
    // With three families numbered 1 to 3, the next one gets 4 and not 10, the number that would
    // have followed the old 9.
    EXPECT_EQ(n, 4);
}

// A deleted family's number is not given out again until a renumbering resets the counter; with no
// families left the next insert starts at 1.
TEST_P(FamilyTables, RenumberOfAnEmptyTableOnlyResetsTheCounter) {
    int16_t n = 0;
    ASSERT_EQ(families::family::FamilyInsertName("Gone", n), families::family::kFamilyDone);
    families::family::FamilySQLDeleteFamily(n);
    families::family::FamilySQLRenumber();
    ASSERT_EQ(families::family::FamilyInsertName("First", n), families::family::kFamilyDone);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(families::family::FamilyNextNo(), 2);
}

// ---- ownership

TEST_P(FamilyTables, RolloverFillsTheNewYearFromTheLastMonth) {
    addEntity(5, "2005|2004");
    // Three states of the target year are set up: month 0 has a value, month 1 has a row with
    // NULL, and months 2 to 12 have no row. December 2004 supplies the value 100.
    exec("INSERT INTO EntityAllocation (Family_No, Entity_No, Yr, Mth, Allocation) VALUES (1, 5, '2004', 12, 100), "
         "(1, 5, '2005', 0, 50), (1, 5, '2005', 1, NULL)");
    clearTrace();
    families::entity_allocation::RolloverAllocation(1, 5, "2005", false);
    // Only the row that exists and is NULL is updated. Month 0 is missing from the list because
    // its 50 is kept, and the absent months need inserts.
    EXPECT_TRUE(statements().contains(
        "UPDATE EntityAllocation SET Allocation=100 WHERE Family_No=1 AND Entity_No=5 AND Yr='2005' AND Mth IN (1)"))
        << statements().join('\n').toStdString();
    families::entity_allocation::YearTexts texts;
    families::entity_allocation::EntityAllocSQLReadYear(1, 5, "2005", texts);
    EXPECT_EQ(texts[0], "50%");  // a set value stays
    // The array is indexed by month, with 0 as a slot of its own beside the months 1 to 12, hence
    // 13 rows for the year.
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(texts[m], "100%") << m;
    EXPECT_EQ(rows("SELECT COUNT(*) FROM EntityAllocation WHERE Yr = '2005'"), QStringList({"13"}));

    // With the last argument true, values already set are overwritten as well: month 0 goes from
    // 50 to 100. The row count stays at 13, so nothing is inserted twice.
    families::entity_allocation::RolloverAllocation(1, 5, "2005", true);
    families::entity_allocation::EntityAllocSQLReadYear(1, 5, "2005", texts);
    EXPECT_EQ(texts[0], "100%");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM EntityAllocation WHERE Yr = '2005'"), QStringList({"13"}));
}

// Each case breaks one condition: no December row, a NULL value, a value above 100, one below 0,
// or a target year that the entity's year list doesn't contain.
TEST_P(FamilyTables, RolloverChangesNothingWithoutAUsableDecember) {
    struct Case {
        const char* december;  // the December 2004 row's value, or nullptr for no row
        const char* year;
    };
    const Case cases[] = {{nullptr, "2005"}, {"NULL", "2005"}, {"101", "2005"}, {"-1", "2005"}, {"100", "2006"}};
    addEntity(5, "2006|2005|2004");
    // Takes 2006 out of the list, so the last case fails on the year alone; its December value of
    // 100 would be fine.
    exec("UPDATE Entity SET Year_List = '2005|2004' WHERE Entity_No = 5");
    for (const Case& c : cases) {
        exec("DELETE FROM EntityAllocation");
        if (c.december)
            exec(QString("INSERT INTO EntityAllocation (Family_No, Entity_No, Yr, Mth, Allocation) VALUES (1, 5, "
                         "'%1', 12, %2)")
                     .arg(QString::number(QString(c.year).toInt() - 1), c.december));
        // Overwriting is switched on, the mode that could change the most, and still the count
        // stays at the one row inserted, or at 0 without one.
        families::entity_allocation::RolloverAllocation(1, 5, c.year, true);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM EntityAllocation"), QStringList({c.december ? "1" : "0"}))
            << (c.december ? c.december : "none") << " " << c.year;
    }
    // 0 and 100 are within the range.
    exec("DELETE FROM EntityAllocation");
    exec("INSERT INTO EntityAllocation (Family_No, Entity_No, Yr, Mth, Allocation) VALUES (1, 5, '2004', 12, 0)");
    families::entity_allocation::RolloverAllocation(1, 5, "2005", false);
    // A share of 0 is a real value and is carried into all 13 slots. It must not be confused with
    // a share that isn't set.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM EntityAllocation WHERE Yr = '2005' AND Allocation = 0"), QStringList({"13"}));
}

TEST_P(FamilyTables, SavingOwnershipValues) {
    addEntity(1);
    families::entity_allocation::YearTexts texts;
    families::entity_allocation::EntityAllocSQLReadYear(1, 1, "2005", texts);
    // Reading a year without rows gives empty texts rather than an error.
    for (const QString& t : texts) EXPECT_TRUE(t.isEmpty());
    families::entity_allocation::EntityAllocSQLSave(1, 1, "2005", 0, "25.5");
    families::entity_allocation::EntityAllocSQLSave(1, 1, "2005", 1, "");
    families::entity_allocation::EntityAllocSQLReadYear(1, 1, "2005", texts);
    EXPECT_EQ(texts[0], "25.5%");
    EXPECT_EQ(texts[1], "");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM EntityAllocation"), QStringList({"2"}));
    // Saving blanks over 25.5 clears the value to NULL but keeps the row, so this is not a delete.
    families::entity_allocation::EntityAllocSQLSave(1, 1, "2005", 0, "  ");
    families::entity_allocation::EntityAllocSQLSave(1, 1, "2005", 2, "  ");  // a new key: blank is not set either
    families::entity_allocation::EntityAllocSQLReadYear(1, 1, "2005", texts);
    EXPECT_EQ(texts[0], "");
    EXPECT_EQ(texts[2], "");
    // Months 0, 1 and 2 each have a row with NULL, whether the row existed before the save or was
    // made by it.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM EntityAllocation WHERE Allocation IS NULL"), QStringList({"3"}));
}

// ---- schema steps

TEST_P(FamilyTables, OrphanMembershipsAreRemoved) {
    addEntity(1);
    exec("INSERT INTO EntityFamily (Family_No, Entity_No) VALUES (1, 1), (1, 99), (2, 99)");
    clearTrace();
    families::entity_family::EntityFamilySQLDeleteOrphans();
    // Both rows of entity 99 go, whichever family they are in. An entity merely marked as deleted
    // still has its Entity row, so the statement would keep its memberships.
    EXPECT_EQ(rows("SELECT Family_No, Entity_No FROM EntityFamily"), QStringList({"1|1"}));
    EXPECT_TRUE(statements().contains("DELETE FROM EntityFamily WHERE Entity_No NOT IN (SELECT Entity_No FROM Entity)"));
}

// Builds the table in its oldest shape, with two columns and no key, and takes it through the
// upgrade steps in turn: order column, key rebuild, time column.
TEST_P(FamilyTables, OrderColumnAndKeyRebuildOfAnOldTable) {
    exec("DROP TABLE EntityFamily");
    exec("CREATE TABLE EntityFamily (Family_No integer, Entity_No integer)");
    // Empty: the column comes silently.
    families::entity_family::EntityFamilySQLAddEntityOrder();
    EXPECT_FALSE(families::entity_family::EntityFamilyHasLastUpdated());
    exec("DROP TABLE EntityFamily");
    exec("CREATE TABLE EntityFamily (Family_No integer, Entity_No integer)");
    // Separate inserts with the families mixed, so the result can show whether numbering runs by
    // row or by family. The last two are the same pair on purpose.
    exec("INSERT INTO EntityFamily (Family_No, Entity_No) VALUES (2, 7)");
    exec("INSERT INTO EntityFamily (Family_No, Entity_No) VALUES (1, 3)");
    exec("INSERT INTO EntityFamily (Family_No, Entity_No) VALUES (2, 5)");
    exec("INSERT INTO EntityFamily (Family_No, Entity_No) VALUES (2, 5)");
    families::entity_family::EntityFamilySQLAddEntityOrder();
    // Adding the column numbers the rows 1 to 4 straight through the table, across families.
    // Counting within a family comes only with the key rebuild.
    EXPECT_EQ(rows("SELECT Family_No, Entity_No, Entity_Order FROM EntityFamily ORDER BY Entity_Order"),
              QStringList({"2|7|1", "1|3|2", "2|5|3", "2|5|4"}));
    families::entity_family::EntityFamilySQLAddEntityOrder();  // already there: nothing happens
    EXPECT_EQ(rows("SELECT COUNT(*) FROM EntityFamily"), QStringList({"4"}));

    // The duplicate pair keeps the key from being added (silently); the orders count within each family.
    families::entity_family::EntityFamilySQLRebuildKey();
    // Family 2's positions 1, 3 and 4 become 1, 2 and 3, and family 1 starts again at 1. Both rows
    // of the duplicate pair are kept, each with its own position.
    EXPECT_EQ(rows("SELECT Family_No, Entity_No, Entity_Order FROM EntityFamily ORDER BY Family_No, Entity_Order"),
              QStringList({"1|3|1", "2|7|1", "2|5|2", "2|5|3"}));
    EXPECT_TRUE(primaryKey("EntityFamily").isEmpty());
    families::entity_family::EntityFamilySQLAddLastUpdated();
    EXPECT_TRUE(families::entity_family::EntityFamilyHasLastUpdated());
    // The step also stamps the rows that were there before the column, so no row is left without a
    // time.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM EntityFamily WHERE EntityFamily_Last_Updated IS NULL"), QStringList({"0"}));
}

// The three steps run in this order on a table with a fixed-width name and no time column, and the
// row must come out trimmed, stamped and still under number 3.
TEST_P(FamilyTables, OldFamilyTableIsWidenedTrimmedAndStamped) {
    exec("DROP TABLE Family");
    exec("CREATE TABLE Family (Family_No integer NOT NULL PRIMARY KEY, Family_Name char(255))");
    exec("INSERT INTO Family (Family_No, Family_Name) VALUES (3, '  Tarrow  ')");
    clearTrace();
    families::family::FamilySQLWidenFamilyName();
    families::family::FamilySQLTrimFamilyName();
    families::family::FamilySQLAddLastModified();
    EXPECT_EQ(rows("SELECT Family_No, Family_Name FROM Family"), QStringList({"3|Tarrow"}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Family WHERE Family_Last_Modified IS NULL"), QStringList({"0"}));
    const QStringList trace = statements();
    EXPECT_TRUE(trace.contains("UPDATE Family SET Family_Name = TRIM(Family_Name)"));
    EXPECT_TRUE(trace.contains("ALTER TABLE Family ADD Family_Last_Modified datetime"));
    // The list compares whole strings, so the double blank and the trailing blank in the Access
    // text are part of what is checked.
    const QString widen = GetParam() == Backend::MySql ? "ALTER TABLE Family MODIFY COLUMN Family_Name varchar(255)"
                                                       : "ALTER TABLE Family ALTER COLUMN  Family_Name varchar(255) ";
    EXPECT_TRUE(trace.contains(widen)) << trace.join('\n').toStdString();
    // Changing the column type must not cost the table its primary key.
    EXPECT_FALSE(primaryKey("Family").isEmpty());
}

TEST_P(FamilyTables, AllocationKeyAndColumn) {
    // The table as the suite's earlier versions made it, without its key (a table made now has it).
    families::entity_allocation::EntityAllocSQLDropTable();
    exec("CREATE TABLE EntityAllocation (Family_No integer ,Entity_No integer ,Yr char(9) ,Mth integer ,Allocation "
         "decimal(14,10) )");
    EXPECT_TRUE(primaryKey("EntityAllocation").isEmpty());
    exec("INSERT INTO EntityAllocation (Family_No, Entity_No, Yr, Mth, Allocation) VALUES (1, 5, '2005', 0, 12.5)");
    families::entity_allocation::EntityAllocSQLAddPrimaryKey();
    families::entity_allocation::EntityAllocSQLAlterAllocation();
    EXPECT_FALSE(primaryKey("EntityAllocation").isEmpty());
    QString value;
    families::entity_allocation::EntityAllocSQLRead(1, 5, "2005", 0, value);
    // A single value is read as plain text; the "%" is added only when a whole year is read.
    EXPECT_EQ(value, "12.5");
    families::entity_allocation::EntityAllocSQLDropTable();
    EXPECT_FALSE(families::entity_allocation::EntityAllocTableExists());
}

// ---- EntityMonth

TEST_P(FamilyTables, EntityMonthIsFilledFromTheEntities) {
    addEntity(4, "2006|2005-2006|2004", false, 7);
    addEntity(6, "", false, 3);
    families::entity_month::EntityMonthSQLCreateTable();
    families::entity_month::EntityMonthSQLMigrateAll();
    // The year list becomes one row per entry, each with the entity's active month 7. A span such
    // as "2005-2006" is stored under its first year, so it doesn't clash with the plain 2006.
    EXPECT_EQ(rows("SELECT EntityMonth_EntityNo, EntityMonth_Year, EntityMonth_Month FROM EntityMonth ORDER BY "
                   "EntityMonth_Year DESC"),
              QStringList({"4|2006|7", "4|2005|7", "4|2004|7"}));
    // Writing the same key twice must leave one row, and the later write with 9 replaces the month
    // rather than adding a row.
    families::entity_month::EntityMonthSQLWrite(5, 2005, 3);
    families::entity_month::EntityMonthSQLWrite(5, 2005, 3);
    EXPECT_EQ(families::entity_month::EntityMonthSQLGetMonth(5, 2005, true), 3);
    families::entity_month::EntityMonthSQLWrite(5, 2005, 9);
    EXPECT_EQ(rows("SELECT EntityMonth_Month FROM EntityMonth WHERE EntityMonth_EntityNo = 5"), QStringList({"9"}));
    // A year without a row gives -1, which can't be mistaken for a month.
    EXPECT_EQ(families::entity_month::EntityMonthSQLGetMonth(5, 1999, true), -1);
    clearTrace();
    families::entity_month::EntityMonthSQLCopyEntity(8, 9);  // no rows: no insert
    EXPECT_FALSE(statements().join('\n').contains("INSERT"));
    families::entity_month::EntityMonthSQLCopyEntity(4, 9);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM EntityMonth WHERE EntityMonth_EntityNo = 9"), QStringList({"3"}));
    families::entity_month::EntityMonthSQLDeleteEntity(9);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM EntityMonth WHERE EntityMonth_EntityNo = 9"), QStringList({"0"}));
}

TEST_P(FamilyTables, EntityMonthRowsComeBackFromABackupOfTheBooksOwnKind) {
    addEntity(4, "2006|2005", false, 7);
    families::entity_month::EntityMonthSQLCreateTable();
    families::entity_month::EntityMonthSQLMigrateAll();
    const bool maria = GetParam() == Backend::MySql;
    // A backup is a second database on the server for MySQL, and a file for Access.
    const QString backup = maria ? book.maria()->name() + "_bk" : env.path("backup.mdb");
    QSqlDatabase direct = book.secondConnection(QString("entity_month_backup_%1").arg(int(GetParam())));
    const auto onDirect = [&](const QString& sql) {
        QSqlQuery q(direct);
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    };
    if (maria) {
        // Clears what a run that stopped before the final drop may have left, as CREATE DATABASE
        // would fail on an existing name.
        onDirect("DROP DATABASE IF EXISTS `" + backup + "`");
        onDirect("CREATE DATABASE `" + backup + "`");
    } else {
        // In SQLite an attached database belongs to the connection that attached it, so this goes
        // through exec and not through the second connection.
        exec("ATTACH DATABASE '" + backup + "' AS bk");
    }
    // The backup is written through a schema name: the database itself for MySQL, the alias bk for
    // the attached file.
    families::entity_month::EntityMonthSQLBackup(4, maria ? backup : QString("bk"), "", false);
    // Detached first because the restore is given the file's path instead of the alias.
    if (!maria) exec("DETACH DATABASE bk");
    // The rows are saved under entity 4 and restored as entity 9, so they must be renumbered on
    // the way in; the original rows of 4 can't satisfy the check.
    families::entity_month::EntityMonthSQLRestore(9, backup, 4);
    EXPECT_EQ(rows("SELECT EntityMonth_Year, EntityMonth_Month FROM EntityMonth WHERE EntityMonth_EntityNo = 9 ORDER "
                   "BY EntityMonth_Year"),
              QStringList({"2005|7", "2006|7"}));
    if (maria) onDirect("DROP DATABASE `" + backup + "`");
}

// Each first unknown index returns an empty name and shows a box with only OK, which needs no
// decision from the caller.
TEST_P(FamilyTables, ColumnNameOfAnUnknownIndexShowsTheBox) {
    struct Case {
        QString name;
        QString box;
    };
    // The elements of a braced list are evaluated from left to right, so the boxes appear in the
    // order of the cases and can be compared by index below.
    const Case cases[] = {
        {families::family::FamilyFieldName(4), "invalid Index 4 for FamilyFieldName$()"},
        {families::entity_family::EntityFamilyFieldName(5), "invalid Index 5 for EntityFamilyFieldName$()"},
        {families::entity_allocation::EntityAllocFieldName(6), "invalid Index 6 for EntityAllocFieldName$()"},
        {families::entity_month::EntityMonthFieldName(4), "invalid Index 4 for EntityMonthFieldName$()"},
    };
    const auto shown = env.ui().shown();
    ASSERT_EQ(shown.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].name, "");
        EXPECT_EQ(shown[i].text, cases[i].box);
        EXPECT_EQ(shown[i].buttons, QStringList({"OK"})) << i;
    }
    env.ui().clearShown();
    // The known indexes name their columns.
    EXPECT_EQ(families::family::FamilyFieldName(3), "Family_Last_Modified");
    EXPECT_EQ(families::entity_family::EntityFamilyFieldName(4), "EntityFamily_Last_Updated");
    EXPECT_EQ(families::entity_allocation::EntityAllocFieldName(5), "Allocation");
    EXPECT_EQ(families::entity_month::EntityMonthFieldName(3), "EntityMonth_Month");
}

// ---- refresh and boxes

TEST_P(FamilyTables, RefreshSearchesAndEmptyTable) {
    QDateTime newest = QDateTime::currentDateTime();
    // The return value is the number of families, and the argument is output only: the current
    // time passed in is replaced by an invalid one when the table is empty.
    EXPECT_EQ(families::family::FamilyNewestModified(newest), 0);
    EXPECT_FALSE(newest.isValid());
    EXPECT_EQ(families::family::FamilyNextNo(), 1);
    families::family::FamilySQLAdd(1, "One");
    families::family::FamilySQLAdd(3, "Three");
    families::family::FamilySQLAdd(7, "Seven");
    families::family::FamilySQLAdd(8, "Eight");
    EXPECT_EQ(families::family::FamilyNewestModified(newest), 4);
    EXPECT_TRUE(newest.isValid());
    families::family::FamilySQLDelete(3);
    // The caller passes the numbers it already knows. The delete search returns those no longer in
    // the table, the new search those in the table but not passed.
    EXPECT_EQ(families::family::FamilyDeleteSearch({1, 3, 7}), std::vector<int16_t>({3}));
    EXPECT_EQ(families::family::FamilyDeleteSearch({1, 7}), std::vector<int16_t>());
    EXPECT_EQ(families::family::FamilyNewSearch({1, 7}), std::vector<int16_t>({8}));
    // All rows get an old time first, so that only family 7 lies after the 2020 limit used below.
    exec("UPDATE Family SET Family_Last_Modified = '2001-02-03 04:05:06'");
    exec("UPDATE Family SET Family_Last_Modified = '2030-01-01 00:00:00' WHERE Family_No = 7");
    EXPECT_EQ(families::family::FamilyModificationSearch(QDateTime(QDate(2020, 1, 1), QTime(0, 0)), {1, 7, 8}),
              std::vector<int16_t>({7}));
    // The next number follows the highest one, 8, and not the count of three families; the gap at
    // 3 is not filled.
    EXPECT_EQ(families::family::FamilyNextNo(), 9);
}

// Runs steps that are bound to fail and checks the text around the database's error, including the
// line breaks that set off the table or family name.
TEST_P(FamilyTables, StepFailureBoxesCarryTheirContext) {
    // The columns are already there (fresh tables): each step's box, then Ignore goes on with the next statement.
    env.ui().addAnswers({"Ignore", "Ignore"});
    families::entity_family::EntityFamilySQLAddLastUpdated();
    families::family::FamilySQLAddLastModified();
    // A copy, so the later checks don't depend on the recorded list.
    const auto shown = env.ui().shown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].text.startsWith("SQL Alter Table Error-2147217900\r\n")) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[0].text.endsWith("\r\n\r\nfor table: EntityFamily")) << shown[0].text.toStdString();
    EXPECT_EQ(shown[0].buttons, QStringList({"Abort", "Retry", "Ignore"}));
    EXPECT_TRUE(shown[1].text.endsWith("\r\nfor table: Family")) << shown[1].text.toStdString();
    // The two steps differ in layout: a blank line comes before the table name for EntityFamily,
    // but only a line break for Family.
    EXPECT_FALSE(shown[1].text.endsWith("\r\n\r\nfor table: Family"));
    env.ui().clearShown();
    // Ignore went on: the stamps were written.
    EXPECT_TRUE(statements().contains("UPDATE Family SET Family_Last_Modified = " +
                                      QString(GetParam() == Backend::MySql ? "NOW()" : "datetime('now','localtime')")));

    // A value's delete names its family after the description.
    exec("DROP TABLE EntityAllocation");
    env.ui().addAnswers({"Ignore"});
    families::entity_allocation::EntityAllocSQLDelete(3, 1, "2005", 0);
    ASSERT_EQ(env.ui().shown().size(), 1);
    EXPECT_TRUE(env.ui().shown()[0].text.startsWith("SQL Delete Error")) << env.ui().shown()[0].text.toStdString();
    EXPECT_TRUE(env.ui().shown()[0].text.endsWith("\r\n\r\nfor Family: 3")) << env.ui().shown()[0].text.toStdString();
    env.ui().clearShown();
}

// Every choice on GetParam() in these tests treats what isn't MySql as Access, so a further
// backend added here would need its own branches there.
INSTANTIATE_TEST_SUITE_P(Backends, FamilyTables, testing::Values(Backend::Access, Backend::MySql),
                         dbtest::BackendName);

}  // namespace
