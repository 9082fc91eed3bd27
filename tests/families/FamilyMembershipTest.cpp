// Membership editing of the families editor on a real book: orders, time stamps, searches, ownership blocks and
// the save path, on SQLite and on MariaDB.
#include <gtest/gtest.h>

#include <algorithm>

#include <QSqlError>
#include <QSqlQuery>

#include "../db/DbTestSupport.h"
#include "db/SchemaCatalog.h"
#include "db/SchemaDdl.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "families/EntityAllocationTable.h"
#include "families/EntityFamilyMembership.h"
#include "families/EntityFamilyTable.h"
#include "families/FamilyTable.h"
#include "support/SqlRows.h"

using namespace db;
using namespace families::entity_family;
using platform::Backend;

namespace {

const QString kOld = "2001-01-01 00:00:00";  // a time stamp the tests set, so that a new one shows

// Each test runs once per back-end, on a book of its own. Members are built in the order they are
// declared, so env must stand before book, which takes it. A test that expects a message box has
// to collect it with takeBoxes before it ends.
class Membership : public testing::TestWithParam<Backend> {
protected:
    // The tables are built empty and then filled with entities 1 to 6, so a test can use these
    // numbers freely. An entity that the test leaves out of its family, often 5 or 6, serves as
    // the non-member.
    void SetUp() override {
        DB_REQUIRE_BOOK(book);
        EnsureConnected();
        ASSERT_TRUE(GLOBAL.SQL.bDBConnected);
        const QString dbType = maria() ? "MYSQL" : "ACCESS";
        exec(db::ddl::CreateTableSql(*db::SchemaCatalog::instance().table("Entity"), dbType));
        families::family::FamilySQLCreateTable();
        EntityFamilySQLCreateTable();
        families::entity_allocation::EntityAllocSQLCreateTable();
        DropEntityFamilyPrimaryKey();  // as after every start-up
        for (int e = 1; e <= 6; ++e) addEntity(e);
    }
    // A box still listed here was not collected by the test and fails it, so an error message
    // cannot pass unseen.
    void TearDown() override {
        for (const auto& box : env.ui().shown()) ADD_FAILURE() << "unexpected box: " << box.text.toStdString();
        if (direct_.isValid()) {
            direct_.close();
            // Qt wants no QSqlDatabase copy left when a connection is removed. The member is
            // therefore emptied first; otherwise removeDatabase warns that the connection is still
            // in use.
            direct_ = QSqlDatabase();
            QSqlDatabase::removeDatabase("membership_direct");
        }
    }
    bool maria() const { return GetParam() == Backend::MySql; }
    void exec(const QString& sql) { testsupport::ExecOk(sql); }
    QStringList rows(const QString& sql) { return testsupport::QueryRows(sql); }
    // Both %1 places take the same number, so entity 3 is named "Entity 3". The default year list
    // runs from the newest year to the oldest.
    void addEntity(int no, const QString& yearList = "2005|2004|2003", bool deleted = false) {
        exec(QString("INSERT INTO Entity (Entity_No, Entity_Name, Year_List, Deleted) VALUES (%1, 'Entity %1', '%2', %3)")
                 .arg(no)
                 .arg(yearList)
                 .arg(deleted ? 1 : 0));
    }
    // A family with members at the given orders (0 = no order), every stamp set to the old time.
    int16_t family(const QString& name, const std::vector<std::pair<int, int>>& members) {
        // The membership rows are written with plain SQL, not through the editor's functions. That
        // is how a test can start from states such as gaps or missing orders. EXPECT is used
        // because the ASSERT macros cannot stand in a function that returns a value.
        int16_t n = 0;
        EXPECT_EQ(families::family::FamilyInsertName(name, n), families::family::kFamilyDone);
        for (const auto& [entity, order] : members)
            exec(QString("INSERT INTO EntityFamily (Family_No, Entity_No, Entity_Order, EntityFamily_Last_Updated) "
                         "VALUES (%1, %2, %3, '%4')")
                     .arg(n)
                     .arg(entity)
                     .arg(order ? QString::number(order) : QString("NULL"))
                     .arg(kOld));
        // Runs last, so whatever stamp creating the family left is replaced by the old time and a
        // later edit can be told from the setup.
        exec(QString("UPDATE Family SET Family_Last_Modified = '%1' WHERE Family_No = %2").arg(kOld).arg(n));
        return n;
    }
    // "entity|order" in order (no order first).
    QStringList orders(int16_t f) {
        // SQLite and MariaDB both sort NULL before the numbers. Entity_No settles equal orders, so
        // the result is the same on every run. A missing order reads as "-": member 2 without an
        // order gives "2|-".
        return rows(QString("SELECT Entity_No, Entity_Order FROM EntityFamily WHERE Family_No = %1 "
                            "ORDER BY Entity_Order, Entity_No")
                        .arg(f));
    }
    // The members whose membership stamp is new.
    QStringList stampedMembers(int16_t f) {
        // The comparison is strict, so a row still at kOld is not listed, nor is one whose stamp
        // is NULL.
        return rows(QString("SELECT Entity_No FROM EntityFamily WHERE Family_No = %1 AND "
                            "EntityFamily_Last_Updated > '%2' ORDER BY Entity_No")
                        .arg(f)
                        .arg(kOld));
    }
    bool familyStamped(int16_t f) {
        return rows(QString("SELECT COUNT(*) FROM Family WHERE Family_No = %1 AND Family_Last_Modified > '%2'")
                        .arg(f)
                        .arg(kOld)) == QStringList({"1"});
    }
    // Runs a statement on a connection of the test's own (triggers, tables of another database).
    void direct(const QString& sql) {
        // The connection is opened at the first use and kept until TearDown. The ASSERT below
        // leaves only this helper when a statement fails; the calling test goes on.
        if (!direct_.isOpen()) direct_ = book.secondConnection("membership_direct");
        QSqlQuery q(direct_);
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    // Any update of entity 3's membership fails while the trigger is there.
    void refuseUpdatesOfEntity3() {
        // The trigger looks at updates alone: entity 3 can still be inserted or deleted, and
        // updates of other members pass. It fires even when the new order equals the old one. The
        // two back-ends need different syntax to raise the error.
        if (maria())
            direct("CREATE TRIGGER refuse3 BEFORE UPDATE ON EntityFamily FOR EACH ROW IF NEW.Entity_No = 3 THEN "
                   "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; END IF");
        else
            exec("CREATE TRIGGER refuse3 BEFORE UPDATE ON EntityFamily WHEN NEW.Entity_No = 3 BEGIN "
                 "SELECT RAISE(ABORT, 'refused'); END");
    }
    void dropTrigger() {
        if (maria()) direct("DROP TRIGGER refuse3");
        else exec("DROP TRIGGER refuse3");
    }
    // Clears the list as well, so TearDown does not report these boxes again and a second call
    // returns just the boxes shown since the first.
    QStringList takeBoxes() {
        QStringList out;
        for (const auto& box : env.ui().shown()) out << box.text;
        env.ui().clearShown();
        return out;
    }
    dbtest::DbEnvironment env;
    dbtest::Book book{env, GetParam()};
    // Stays invalid unless the test calls direct; TearDown checks this before it closes anything.
    QSqlDatabase direct_;
};

// ---- adding

TEST_P(Membership, InsertEntity) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> before;
        int entity;
        bool atTop;
        // 0 means inserted, 1 means the entity was a member already and nothing changed. The
        // answer 2, for a failure, is covered by the next test.
        int result;
        QStringList after;
    };
    const std::vector<Case> cases = {
        {"end of an empty family", {}, 5, false, 0, {"5|1"}},
        {"top of an empty family", {}, 5, true, 0, {"5|1"}},
        {"end", {{1, 1}, {2, 2}}, 5, false, 0, {"1|1", "2|2", "5|3"}},
        {"top", {{1, 1}, {2, 2}}, 5, true, 0, {"5|1", "1|2", "2|3"}},
        {"member, at the end", {{1, 1}, {2, 2}}, 2, false, 1, {"1|1", "2|2"}},
        {"member, at the top", {{1, 1}, {2, 2}}, 2, true, 1, {"1|1", "2|2"}},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh family for each case (F1, F2 and so on), because the families of the earlier
        // cases stay in the book and share the same entities.
        const int16_t f = family(QString("F%1").arg(++i), c.before);
        EXPECT_EQ(EntityFamilyInsertEntity(f, static_cast<int16_t>(c.entity), c.atTop), c.result);
        EXPECT_EQ(orders(f), c.after);
        // Only the new membership and its family are stamped; moving down for a new first member is not a change.
        EXPECT_EQ(stampedMembers(f), c.result == 0 ? QStringList({QString::number(c.entity)}) : QStringList());
        EXPECT_EQ(familyStamped(f), c.result == 0);
    }
}

// Inserting at the top also moves members 1 and 2 down, so the rollback has more to undo than the
// new row. If only that row were taken back, the orders would read "1|2", "2|3".
TEST_P(Membership, InsertEntityFailureChangesNothing) {
    const int16_t f = family("Tarrow", {{1, 1}, {2, 2}});
    // The family stamp after the insert fails: the insert is rolled back, whatever the answer.
    exec("DROP TABLE Family");
    // The table is still missing in the second round, so both answers meet the same failure.
    // orders reads EntityFamily alone and keeps working; familyStamped could not be used here.
    for (const char* answer : {"Abort", "Ignore"}) {
        SCOPED_TRACE(answer);
        env.ui().addAnswers({answer});
        EXPECT_EQ(EntityFamilyInsertEntity(f, 5, true), 2);
        EXPECT_EQ(orders(f), QStringList({"1|1", "2|2"}));
        const QStringList boxes = takeBoxes();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].startsWith("SQL Update Family Name Error")) << boxes[0].toStdString();
        EXPECT_TRUE(boxes[0].endsWith("\r\n\r\nfor Family No: " + QString::number(f))) << boxes[0].toStdString();
    }
}

// ---- removing

TEST_P(Membership, DeleteEntityClosesTheGap) {
    const int16_t f = family("Tarrow", {{1, 1}, {2, 2}, {3, 3}, {4, 4}});
    // Shares members 2 and 4 with the first family. A removal or renumbering that forgot the
    // family number would show up here.
    const int16_t other = family("Other", {{2, 1}, {4, 2}});
    EntityFamilySQLDeleteEntity(f, 2);
    EXPECT_EQ(orders(f), QStringList({"1|1", "3|2", "4|3"}));
    // The members that moved up carry the change; the one before does not.
    EXPECT_EQ(stampedMembers(f), QStringList({"3", "4"}));
    EXPECT_TRUE(familyStamped(f));
    EXPECT_EQ(orders(other), QStringList({"2|1", "4|2"}));
    EXPECT_FALSE(familyStamped(other));

    // Not a member: nothing changes, not even the stamp.
    const int16_t quiet = family("Quiet", {{1, 1}});
    EntityFamilySQLDeleteEntity(quiet, 6);
    EXPECT_EQ(orders(quiet), QStringList({"1|1"}));
    EXPECT_FALSE(familyStamped(quiet));
}

TEST_P(Membership, DeleteEntityNumbersMembersWithoutAnOrderFirst) {
    // Members without an order stand first (as the editor shows them after its load); the removal then works.
    const int16_t a = family("A", {{6, 0}, {1, 1}, {2, 2}});
    // First 6, 1 and 2 are numbered 1, 2 and 3, then member 2 leaves from the end. Without the
    // numbering, 6 would keep its NULL, since comparisons with NULL are not true in SQL and
    // closing a gap would pass it by.
    EntityFamilySQLDeleteEntity(a, 2);
    EXPECT_EQ(orders(a), QStringList({"6|1", "1|2"}));
    const int16_t b = family("B", {{6, 0}, {1, 1}, {2, 2}});
    EntityFamilySQLDeleteEntity(b, 6);
    EXPECT_EQ(orders(b), QStringList({"1|1", "2|2"}));
}

TEST_P(Membership, DeleteEntityFailureLeavesTheFamilyAsItWas) {
    const int16_t f = family("Tarrow", {{1, 1}, {2, 2}, {3, 3}, {4, 4}});
    // Removing member 2 means moving entity 3 from order 3 to 2, which the trigger refuses. The
    // failure thus falls in the closing of the gap, and the removed row itself must come back too.
    refuseUpdatesOfEntity3();
    env.ui().addAnswers({"Abort"});
    EntityFamilySQLDeleteEntity(f, 2);
    EXPECT_EQ(orders(f), QStringList({"1|1", "2|2", "3|3", "4|4"}));
    EXPECT_FALSE(familyStamped(f));
    QStringList boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("SQL EntityFamily Delete Entity From Family")) << boxes[0].toStdString();

    // Retry after the cause is gone: the removal is done once, the gap closed once.
    env.ui().addAnswers({"Retry"});
    // The handler runs while the box is up, before the Retry answer takes effect, so the second
    // attempt no longer meets the trigger. Had the first attempt left its changes behind, the
    // orders after the retry would be wrong.
    env.ui().onBox = [&](const platform::MessageBoxRequest&) { dropTrigger(); };
    EntityFamilySQLDeleteEntity(f, 2);
    env.ui().onBox = nullptr;
    EXPECT_EQ(orders(f), QStringList({"1|1", "3|2", "4|3"}));
    EXPECT_EQ(takeBoxes().size(), 1);
}

TEST_P(Membership, DeleteEntityFromAllFamilies) {
    // No family at all: nothing to do.
    EntityFamilySQLDeleteEntityFromAllFamilies(2);
    const int16_t all = family("(All Entities)", {{1, 1}, {2, 2}, {3, 3}});
    const int16_t a = family("A", {{2, 1}, {5, 2}});
    const int16_t b = family("B", {{4, 1}, {5, 2}});
    // Entity 2 is taken out of each family that holds it, with the gap closed in each: in A,
    // member 5 moves from 2 to 1. B does not hold it, so its orders and its stamp stay.
    EntityFamilySQLDeleteEntityFromAllFamilies(2);
    EXPECT_EQ(orders(all), QStringList({"1|1", "3|2"}));
    EXPECT_EQ(orders(a), QStringList({"5|1"}));
    EXPECT_EQ(orders(b), QStringList({"4|1", "5|2"}));
    EXPECT_TRUE(familyStamped(all));
    EXPECT_TRUE(familyStamped(a));
    EXPECT_FALSE(familyStamped(b));
}

// ---- moving and sorting

TEST_P(Membership, SwapOrder) {
    struct Case {
        const char* name;
        int entity, other;
        // Tells on which side the other member must stand. The exchange happens only if it does;
        // otherwise the call leaves the orders alone.
        bool up;
        QStringList after;
    };
    const std::vector<Case> cases = {
        {"up past the one before", 3, 2, true, {"1|1", "3|2", "2|3"}},
        {"down past the one after", 1, 2, false, {"2|1", "1|2", "3|3"}},
        {"up, the other stands after", 1, 2, true, {"1|1", "2|2", "3|3"}},
        {"down, the other stands before", 3, 2, false, {"1|1", "2|2", "3|3"}},
        {"other not a member", 1, 6, false, {"1|1", "2|2", "3|3"}},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int16_t f = family(QString("F%1").arg(++i), {{1, 1}, {2, 2}, {3, 3}});
        EntityFamilySwapOrder(f, static_cast<int16_t>(c.entity), static_cast<int16_t>(c.other), c.up);
        EXPECT_EQ(orders(f), c.after);
        const bool swapped = c.after != QStringList({"1|1", "2|2", "3|3"});
        // stampedMembers lists by entity number, so the smaller number of the pair has to come
        // first whichever of the two was moved.
        QStringList pair = {QString::number(std::min(c.entity, c.other)), QString::number(std::max(c.entity, c.other))};
        EXPECT_EQ(stampedMembers(f), swapped ? pair : QStringList());
        EXPECT_EQ(familyStamped(f), swapped);
    }
}

TEST_P(Membership, SwapOrderClosesGapsFirst) {
    // 1, 2, 4: renumbered to 1, 2, 3 (no stamp), then the last two exchanged.
    const int16_t f = family("Gaps", {{1, 1}, {2, 2}, {3, 4}});
    EntityFamilySwapOrder(f, 1, 3, true);  // up, but the other stands after: only the renumbering
    EXPECT_EQ(orders(f), QStringList({"1|1", "2|2", "3|3"}));
    EXPECT_TRUE(stampedMembers(f).isEmpty());
    EXPECT_FALSE(familyStamped(f));
    // Reorder alone: a member without an order goes first and everyone gets a number.
    const int16_t g = family("Nulls", {{4, 2}, {5, 0}, {6, 3}});
    // Member 5 has no order and takes 1; 4 and 6 then get 2 and 3, the numbers they already had.
    EntityFamilyReorder(g);
    EXPECT_EQ(orders(g), QStringList({"5|1", "4|2", "6|3"}));
    EXPECT_TRUE(stampedMembers(g).isEmpty());
}

TEST_P(Membership, SwapFailureLeavesBothOrders) {
    const int16_t f = family("Tarrow", {{1, 1}, {2, 2}, {3, 3}});
    refuseUpdatesOfEntity3();  // the second update of the exchange fails
    env.ui().addAnswers({"Ignore"});
    EntityFamilySwapOrder(f, 3, 2, true);
    EXPECT_EQ(orders(f), QStringList({"1|1", "2|2", "3|3"}));
    EXPECT_TRUE(stampedMembers(f).isEmpty());
    EXPECT_FALSE(familyStamped(f));
    EXPECT_EQ(takeBoxes().size(), 1);
}

TEST_P(Membership, SetOrder) {
    const int16_t f = family("Tarrow", {{1, 1}, {2, 2}, {3, 3}, {4, 4}});
    // The place in the list is the new order, counted from the first element: 4 gets 1, 1 gets 2,
    // 3 gets 3 and 2 gets 4. There is no unused first slot here, unlike in the lists of the
    // searches.
    EntityFamilySQLSetOrder(f, {4, 1, 3, 2});
    EXPECT_EQ(orders(f), QStringList({"4|1", "1|2", "3|3", "2|4"}));
    EXPECT_TRUE(stampedMembers(f).isEmpty());
    EXPECT_FALSE(familyStamped(f));

    // A failure half way leaves the old order, not two members with one number.
    refuseUpdatesOfEntity3();
    env.ui().addAnswers({"Abort"});
    // Entity 3 would keep order 3 in this list, yet its update is still refused. A half-done
    // change could leave entity 1 at order 1 beside entity 4, which is there already.
    EntityFamilySQLSetOrder(f, {1, 2, 3, 4});
    EXPECT_EQ(orders(f), QStringList({"4|1", "1|2", "3|3", "2|4"}));
    const QStringList boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("SQL Alter Table Error")) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].endsWith("\r\n\r\nfor table: EntityFamily")) << boxes[0].toStdString();
}

TEST_P(Membership, NullOrderCheck) {
    const int16_t a = family("A", {{1, 0}, {2, 1}, {3, 2}});
    const int16_t b = family("B", {{4, 1}, {5, 3}});  // a gap, but every member has an order: left alone
    const int16_t c = family("C", {{6, 0}});
    EntityFamilyNullOrderCheck();
    EXPECT_EQ(orders(a), QStringList({"1|1", "2|2", "3|3"}));
    EXPECT_EQ(orders(b), QStringList({"4|1", "5|3"}));
    EXPECT_EQ(orders(c), QStringList({"6|1"}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM EntityFamily WHERE EntityFamily_Last_Updated > '" + kOld + "'"),
              QStringList({"0"}));

    // A failure rolls every family back; the box has its fixed text.
    const int16_t d = family("D", {{2, 0}, {5, 1}});  // numbered first, then rolled back with E
    const int16_t e = family("E", {{3, 0}, {1, 1}});
    // Family A holds entity 3 too, but all its members were numbered above, so the failure comes
    // from E alone.
    refuseUpdatesOfEntity3();
    env.ui().addAnswers({"Abort"});
    EntityFamilyNullOrderCheck();
    EXPECT_EQ(orders(d), QStringList({"2|-", "5|1"}));
    EXPECT_EQ(orders(e), QStringList({"3|-", "1|1"}));
    EXPECT_EQ(takeBoxes(), QStringList({"EntityFamily Null Entity Order Check Error."}));
}

// ---- searches for changes made elsewhere

TEST_P(Membership, Searches) {
    // The entity is only marked as deleted; its membership row stays. The delete search must
    // therefore look at the mark as well as at the rows.
    exec("UPDATE Entity SET Deleted = 1 WHERE Entity_No = 4");
    const int16_t f = family("Tarrow", {{1, 1}, {2, 2}, {4, 3}, {5, 4}});
    // Entity 1 stands exactly at the time the modification search is given, entities 2 and 4 one
    // second after it, and entity 5 stays at the old time. That is why a strict comparison finds 2
    // but not 1.
    exec("UPDATE EntityFamily SET EntityFamily_Last_Updated = '2020-06-01 12:00:00' WHERE Entity_No = 1");
    exec("UPDATE EntityFamily SET EntityFamily_Last_Updated = '2020-06-01 12:00:01' WHERE Entity_No IN (2, 4)");

    struct Case {
        const char* name;
        int which;  // 0 delete, 1 new, 2 modification
        // Slot 0 is unused and the numbers start at slot 1, so {0} is an editor showing nothing.
        // The count passed on is the size less one.
        std::vector<int16_t> shown;
        QList<int16_t> expected;
    };
    const std::vector<Case> cases = {
        {"removed or deleted", 0, {0, 1, 2, 3, 4}, {3, 4}},
        {"all removed or deleted", 0, {0, 4, 3}, {4, 3}},
        {"none removed", 0, {0, 2, 1}, {}},
        {"delete search of nothing", 0, {0}, {}},
        {"new ones", 1, {0, 1}, {2, 5}},
        {"new ones, the editor shows none", 1, {0}, {1, 2, 5}},
        {"changed after the time (strictly)", 2, {0, 1, 2, 5}, {2}},
        {"changed, deleted ones left out", 2, {0, 4}, {}},
        {"modification search of nothing", 2, {0}, {}},
    };
    const QDateTime since(QDate(2020, 6, 1), QTime(12, 0, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled with values no case expects, as is the count, so a search that leaves its results
        // untouched is noticed.
        std::vector<int16_t> result = {99, 99};
        int count = -1;
        const int n = static_cast<int>(c.shown.size()) - 1;
        if (c.which == 0) EntityFamilyDeleteSearch(f, c.shown, n, result, count);
        else if (c.which == 1) EntityFamilyNewEntitySearch(f, c.shown, n, result, count);
        else EntityFamilyModificationSearch(f, since, c.shown, n, result, count);
        ASSERT_EQ(count, c.expected.size());
        // The result has the same unused slot 0, so it needs one element more than the count, even
        // when nothing is found.
        ASSERT_GE(static_cast<int>(result.size()), count + 1);
        QList<int16_t> got(result.begin() + 1, result.begin() + 1 + count);
        if (c.which == 1) std::sort(got.begin(), got.end());  // in the order the database gives
        EXPECT_EQ(got, c.expected);
    }
    // Only the first n numbers count.
    std::vector<int16_t> result;
    int count = -1;
    // Entity 3 is not a member and would be reported if it were looked at. With n = 1 only entity
    // 1 is, and that one is still there.
    EntityFamilyDeleteSearch(f, {0, 1, 3}, 1, result, count);
    EXPECT_EQ(count, 0);
}

// ---- members with their ownership

TEST_P(Membership, FetchAndReadAllocationBlocks) {
    exec("UPDATE Entity SET Deleted = 1 WHERE Entity_No = 4");
    exec("UPDATE Entity SET Year_List = '2004' WHERE Entity_No = 5");
    // The member order differs from the entity numbers on purpose: the blocks must come as 2, 1,
    // 3, 5, with the deleted entity 4 left out.
    const int16_t f = family("Tarrow", {{2, 1}, {1, 2}, {4, 3}, {3, 4}, {5, 5}});
    const int16_t other = family("Other", {{2, 1}});
    // The value is passed as text and goes into the statement unquoted, so a test can also store
    // NULL.
    auto own = [&](int16_t fam, int entity, const QString& year, int month, const QString& value) {
        exec(QString("INSERT INTO EntityAllocation (Family_No, Entity_No, Yr, Mth, Allocation) VALUES (%1, %2, '%3', "
                     "%4, %5)")
                 .arg(fam)
                 .arg(entity)
                 .arg(year)
                 .arg(month)
                 .arg(value));
    };
    // Entity 1 (years 2003..2005): all of 2003, Begin and June of 2004, nothing in 2005.
    for (int m = 0; m <= 12; ++m) own(f, 1, "2003", m, QString::number(50 + m));
    own(f, 1, "2004", 0, "25.5");
    own(f, 1, "2004", 6, "NULL");  // a row without a value
    own(f, 1, "2004", 7, "75");
    // Entity 2: rows only in another family.
    own(other, 2, "2004", 0, "10");
    // Entity 3: a year outside its list sorts before the listed ones and stops the walk.
    own(f, 3, "2002", 0, "40");
    // This value is not expected back, although 2003 is in the entity's list: the block of entity
    // 3 has three empty lines.
    own(f, 3, "2003", 0, "41");
    // Entity 4 is deleted (left out); entity 5 (year 2004) has January.
    own(f, 4, "2004", 0, "90");
    own(f, 5, "2004", 1, "100");

    RecordSetPtr rs;
    bool found = false;
    EntityFamilyFetchAllocations(f, rs, found);
    ASSERT_TRUE(found);
    // Slot 0 is the beginning of the year and slots 1 to 12 are the months; -1 stands for no
    // value. A stored NULL reads the same as a missing row, as June 2004 of entity 1 shows.
    auto line = [](std::initializer_list<std::pair<int, double>> values) {
        AllocationLine out;
        out.fill(-1);
        for (const auto& [m, v] : values) out[static_cast<size_t>(m)] = v;
        return out;
    };
    AllocationLine full;
    // Each slot has its own value, 50 to 62, so a line shifted by one month would not compare
    // equal.
    for (int m = 0; m <= 12; ++m) full[static_cast<size_t>(m)] = 50 + m;
    const AllocationLine none = line({});
    struct Block {
        int entity;
        std::vector<int16_t> years;
        std::vector<AllocationLine> table;
    };
    // The years come oldest first, although the stored lists begin with the newest. A listed year
    // without ownership still gets a line, so table and years have the same length.
    const std::vector<Block> expected = {
        {2, {2003, 2004, 2005}, {none, none, none}},
        {1, {2003, 2004, 2005}, {full, line({{0, 25.5}, {7, 75}}), none}},
        {3, {2003, 2004, 2005}, {none, none, none}},
        {5, {2004}, {line({{1, 100}})}},
    };
    for (const Block& b : expected) {
        SCOPED_TRACE(b.entity);
        ASSERT_FALSE(rs->eof());
        EXPECT_EQ(rs->Field("Entity_No").toInt(), b.entity);
        std::vector<AllocationLine> table;
        std::vector<int16_t> years;
        int count = -1;
        // Reading a block also moves the record set to the first row of the next member. The loop
        // has no MoveNext of its own for that reason; one more would skip a row.
        EntityFamilyReadAllocationBlock(rs, table, years, count);
        EXPECT_EQ(count, static_cast<int>(b.years.size()));
        EXPECT_EQ(years, b.years);
        EXPECT_EQ(table, b.table);
    }
    std::vector<AllocationLine> table;
    std::vector<int16_t> years;
    int count = -1;
    EntityFamilyReadAllocationBlock(rs, table, years, count);
    EXPECT_EQ(count, 0);
    EntityFamilySQLClose(rs);

    // Only some members; a family without members finds nothing.
    EntityFamilyFetchAllocations(f, rs, found, {5, 2});
    ASSERT_TRUE(found);
    QStringList entities;
    for (; !rs->eof(); rs->MoveNext()) entities << rs->Field("Entity_No").toString();
    EXPECT_EQ(entities, QStringList({"2", "5"}));
    EntityFamilySQLClose(rs);
    const int16_t empty = family("Empty", {});
    // Set to true beforehand, so the false checked below can only come from the call.
    found = true;
    EntityFamilyFetchAllocations(empty, rs, found);
    EXPECT_FALSE(found);
    EntityFamilySQLClose(rs);
}

// ---- the save path

TEST_P(Membership, SaveWritesMembersInOrderAndTheyCanBeEditedAtOnce) {
    const int16_t old = family("Old", {{1, 1}});
    EntityFamilySQLDeleteAll();
    EXPECT_EQ(orders(old), QStringList());
    // The editor writes every member of every family in its tree order.
    for (int e : {5, 2, 3}) EntityFamilySQLSave(7, static_cast<int16_t>(e));
    for (int e : {2, 1}) EntityFamilySQLSave(8, static_cast<int16_t>(e));
    EntityFamilySQLSave(7, 2);  // already there: not written twice
    EXPECT_TRUE(EntityFamilySQLExist(7, 5));
    EXPECT_FALSE(EntityFamilySQLExist(8, 5));
    EXPECT_EQ(orders(7), QStringList({"5|1", "2|2", "3|3"}));
    EXPECT_EQ(orders(8), QStringList({"2|1", "1|2"}));
    // A row saved without a stamp would be missed by searches that ask for a later time, as NULL
    // is never greater than anything.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM EntityFamily WHERE EntityFamily_Last_Updated IS NULL"), QStringList({"0"}));
    // Removing and moving work right after the save.
    EntityFamilySQLDeleteEntity(7, 5);
    // After 5 is removed, 2 stands at 1 and 3 at 2; moving 3 up past 2 exchanges them.
    EntityFamilySwapOrder(7, 3, 2, true);
    EXPECT_EQ(orders(7), QStringList({"3|1", "2|2"}));
}

TEST_P(Membership, DeleteAllInABackupDatabase) {
    family("Kept", {{1, 1}, {2, 2}});
    // On MariaDB the backup is a second database on the server, named after the book's. On SQLite
    // it is a file attached under the name bk, so the statements address it by bk and not by its
    // path.
    const QString backup = maria() ? book.maria()->name() + "_bk" : env.path("backup.mdb");
    const QString target = maria() ? backup : QString("bk");
    if (maria()) {
        // A database left by a run that was cut short would make the CREATE fail.
        direct("DROP DATABASE IF EXISTS `" + backup + "`");
        direct("CREATE DATABASE `" + backup + "`");
    } else {
        // An attached database is known only to the connection that attached it, so this goes
        // through exec and not through the test's own connection.
        exec("ATTACH DATABASE '" + backup + "' AS bk");
    }
    EntityFamilySQLBackup(target, "", false);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM " + SqlQualifiedName(target, "EntityFamily")), QStringList({"2"}));
    EntityFamilySQLDeleteAll(target);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM " + SqlQualifiedName(target, "EntityFamily")), QStringList({"0"}));
    // The unqualified name means the book itself, whose members must survive the clearing of the
    // backup.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM EntityFamily"), QStringList({"2"}));
    if (maria()) direct("DROP DATABASE `" + backup + "`");
    else exec("DETACH DATABASE bk");
}

INSTANTIATE_TEST_SUITE_P(Backends, Membership, testing::Values(Backend::Access, Backend::MySql),
                         dbtest::BackendName);

}  // namespace
