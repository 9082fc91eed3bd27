// The families editor's load and save on SQLite and MariaDB: round trips, years with gaps, changes made elsewhere,
// a save killed part-way, two sessions saving at once and a save held up by another program's.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "../db/DbTestSupport.h"
#include "support/SecondSession.h"
#include "db/SchemaCatalog.h"
#include "db/SchemaDdl.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "db/WriteTransactions.h"
#include "families/EntityAllocationTable.h"
#include "families/EntityFamilyTable.h"
#include "families/FamilyBook.h"
#include "families/FamilyTable.h"
#include "platform/ProfileStrings.h"
#include "platform/WaitOnServer.h"
#include "support/MariaDb.h"
#include "support/SqlRows.h"

using families::FamilyBook;
using families::FamilySaveOutcome;
using familytest::SecondSession;
using platform::Backend;

namespace {

// The Entity table and the three family tables with their rows, on the program's connection.
void FillFamilyBooks(Backend backend) {
    const auto exec = [](const QString& sql) { testsupport::ExecOk(sql); };
    const QString dbType = backend == Backend::MySql ? "MYSQL" : "ACCESS";
    exec(db::ddl::CreateTableSql(*db::SchemaCatalog::instance().table("Entity"), dbType));
    families::family::FamilySQLCreateTable();
    families::entity_family::EntityFamilySQLCreateTable();
    families::entity_allocation::EntityAllocSQLCreateTable();
    // Woodworks (2007|2006), Gap Holdings with a year missing (2006|2004), and a deleted entity.
    exec("INSERT INTO Entity (Entity_No, Entity_Name, Entity_Abbr, Year_List, Deleted) VALUES "
         "(1, 'Tarrow Woodworks', 'Woodworks', '2007|2006', 0), (2, 'Gap Holdings', '', '2006|2004', 0), "
         "(3, 'Gone Ltd', '', '2007', 1)");
    exec("INSERT INTO Family (Family_No, Family_Name) VALUES (1, '(All Entities)'), (4, 'Tarrow Family')");
    exec("INSERT INTO EntityFamily (Family_No, Entity_No, Entity_Order) VALUES (1, 1, 1), (1, 2, 2), (1, 3, 3), "
         "(4, 2, 1), (4, 1, 2), (4, 3, 3)");
    QStringList values;
    for (int m = 0; m <= 12; ++m) values << QString("(4, 1, '2007', %1, %2)").arg(m).arg(m <= 3 ? 60 : 40);
    for (int m = 0; m <= 12; ++m) values << QString("(4, 2, '2006', %1, 50)").arg(m);
    values << "(4, 2, '2004', 0, 25)";
    exec("INSERT INTO EntityAllocation (Family_No, Entity_No, Yr, Mth, Allocation) VALUES " + values.join(", "));
}

class FamilyBookSave : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        DB_REQUIRE_BOOK(book);
        db::EnsureConnected();
        ASSERT_TRUE(GLOBAL.SQL.bDBConnected);
        FillFamilyBooks(GetParam());
    }
    void TearDown() override {
        for (const auto& box : env.ui().shown()) ADD_FAILURE() << "unexpected box: " << box.text.toStdString();
    }
    void exec(const QString& sql) { testsupport::ExecOk(sql); }
    // The three tables without their time stamps.
    QStringList dump() {
        QStringList out = testsupport::QueryRows("SELECT Family_No, Family_Name FROM Family ORDER BY Family_No");
        out << testsupport::QueryRows(
            "SELECT Family_No, Entity_No, Entity_Order FROM EntityFamily ORDER BY Family_No, Entity_Order");
        out << testsupport::QueryRows("SELECT Family_No, Entity_No, Yr, Mth, Allocation * 1000 FROM EntityAllocation "
                                      "ORDER BY Family_No, Entity_No, Yr, Mth");
        return out;
    }
    dbtest::DbEnvironment env;
    dbtest::Book book{env, GetParam()};
};

TEST_P(FamilyBookSave, LoadsMembersInOrderAndSavesTheSameRowsTwice) {
    FamilyBook loaded = families::LoadFamilyBook();
    ASSERT_EQ(loaded.families.size(), 2);
    const families::FamilyEntry& tarrow = loaded.families.at(1);
    EXPECT_EQ(tarrow.name, "Tarrow Family");
    ASSERT_EQ(tarrow.members.size(), 2);  // the deleted entity is left out
    EXPECT_EQ(tarrow.members.at(0).text, "Gap Holdings");
    EXPECT_EQ(tarrow.members.at(1).text, "Woodworks");
    EXPECT_FALSE(loaded.families.at(0).members.at(0).store);  // "(All Entities)" holds no ownership

    // Woodworks 2007: 60 four times, then 40 nine times.
    families::AllocationStore::YearValues values;
    families::AllocationStore::YearFlags flags;
    bool found = false;
    tarrow.members.at(1).store->GetAllocDataForYear(2007, values, flags, found);
    ASSERT_TRUE(found);
    for (int m = 0; m <= 12; ++m) EXPECT_EQ(values[static_cast<size_t>(m)], m <= 3 ? 60 : 40) << m;

    const QStringList before = dump();
    ASSERT_EQ(families::SaveFamilyBook(loaded), FamilySaveOutcome::Saved);
    const QStringList once = dump();
    // The deleted member is gone from the memberships; the gap year 2004 kept its value beside 2006.
    QStringList expected = before;
    expected.removeAll("1|3|3");
    expected.removeAll("4|3|3");
    EXPECT_EQ(once, expected);
    EXPECT_TRUE(once.contains("4|2|2004|0|25000"));

    FamilyBook again = families::LoadFamilyBook();
    ASSERT_EQ(families::SaveFamilyBook(again), FamilySaveOutcome::Saved);
    EXPECT_EQ(dump(), once);

    // A new family gets the number after the largest; memberships are numbered in their order.
    families::FamilyEntry added;
    added.name = "Added Family";
    added.members = {again.families.at(1).members.at(1), again.families.at(1).members.at(0)};
    again.families.append(added);
    ASSERT_EQ(families::SaveFamilyBook(again), FamilySaveOutcome::Saved);
    EXPECT_EQ(again.families.last().familyNo, 5);
    EXPECT_EQ(testsupport::QueryRows("SELECT Entity_No, Entity_Order FROM EntityFamily WHERE Family_No = 5 ORDER BY "
                                     "Entity_Order"),
              QStringList({"1|1", "2|2"}));
    EXPECT_EQ(testsupport::QueryRows("SELECT COUNT(*) FROM EntityAllocation WHERE Family_No = 5"), QStringList({"27"}));

    // Families added together are numbered in the tree's order, by name, not in the order they were added.
    for (const char* name : {"Zed Family", "baker Family"}) {
        families::FamilyEntry family;
        family.name = name;
        again.families.append(family);
    }
    ASSERT_EQ(families::SaveFamilyBook(again), FamilySaveOutcome::Saved);
    EXPECT_EQ(testsupport::QueryRows("SELECT Family_No, Family_Name FROM Family WHERE Family_No > 5 ORDER BY Family_No"),
              QStringList({"6|baker Family", "7|Zed Family"}));
}

TEST_P(FamilyBookSave, ChangesMadeElsewhereAreNotOverwritten) {
    FamilyBook loaded = families::LoadFamilyBook();
    exec("INSERT INTO Family (Family_No, Family_Name) VALUES (9, 'Theirs')");
    const QStringList theirs = dump();
    EXPECT_EQ(families::SaveFamilyBook(loaded), FamilySaveOutcome::ChangedElsewhere);
    EXPECT_EQ(dump(), theirs);
    FamilyBook fresh = families::LoadFamilyBook();
    EXPECT_EQ(families::SaveFamilyBook(fresh), FamilySaveOutcome::Saved);
    EXPECT_TRUE(dump().contains("9|Theirs"));
}

// Merging what was saved elsewhere into an editor's copy: theirs reordered "Tarrow Family" (Woodworks first), renamed
// it, set Woodworks' May and June of 2007 to 20 and 30 and Gap's Begin of 2006 to 99. The copy set Woodworks' May to
// 10 and deleted Gap's ownership node; in the second case it also renamed the family. The copy's own value, name and
// deletion stand; everything else of theirs comes in, their member order too.
TEST_P(FamilyBookSave, AMergeKeepsTheirChangesAndTheCopysOwnWhereBothChangedTheSame) {
    const FamilyBook base = families::LoadFamilyBook();
    ASSERT_EQ(base.families.at(1).members.size(), 2);
    ASSERT_EQ(base.families.at(1).members.at(1).text, "Woodworks");
    auto value = [](const families::FamilyMember& m, int year, int month) {
        families::AllocationStore::YearValues values{};
        families::AllocationStore::YearFlags flags{};
        bool found = false;
        if (m.store) m.store->GetAllocDataForYear(year, values, flags, found);
        return found && !flags[static_cast<size_t>(month)] ? QString::number(values[static_cast<size_t>(month)])
                                                           : QString();
    };
    struct Case {
        bool mineRenames;
        const char* name;
    };
    for (const Case& c : {Case{false, "Tarrow Trust"}, Case{true, "Mine Named"}}) {
        SCOPED_TRACE(c.name);
        FamilyBook mine = base, theirs = base;
        mine.families[1].members[1].store->SetValue(2007, 5, 10);
        mine.families[1].members[0].store.reset();
        if (c.mineRenames) mine.families[1].name = "Mine Named";
        theirs.families[1].name = "Tarrow Trust";
        theirs.families[1].members[1].store->SetValue(2007, 5, 20);
        theirs.families[1].members[1].store->SetValue(2007, 6, 30);
        theirs.families[1].members[0].store->SetValue(2006, 0, 99);
        theirs.families[1].members.swapItemsAt(0, 1);
        theirs.digest = "theirs";
        const FamilyBook merged = families::MergeFamilyBooks(base, mine, theirs);
        EXPECT_EQ(merged.digest, "theirs");
        ASSERT_EQ(merged.families.size(), 2);
        const families::FamilyEntry& tarrow = merged.families.at(1);
        EXPECT_EQ(tarrow.name, c.name);
        ASSERT_EQ(tarrow.members.size(), 2);
        EXPECT_EQ((QList<int16_t>{tarrow.members.at(0).entityNo, tarrow.members.at(1).entityNo}),
                  (QList<int16_t>{1, 2}));
        for (const families::FamilyMember& m : tarrow.members) {
            if (m.entityNo == 2) {
                EXPECT_FALSE(m.store);  // deleted here
                continue;
            }
            EXPECT_EQ((QStringList{value(m, 2007, 3), value(m, 2007, 4), value(m, 2007, 5), value(m, 2007, 6)}),
                      (QStringList{"60", "40", "10", "30"}));
        }
    }
}

// A member without an entity number cannot be written: the save says so, names it and its family, and writes the
// other members.
TEST_P(FamilyBookSave, AMemberWithoutAnEntityNumberIsToldAndLeftOut) {
    FamilyBook loaded = families::LoadFamilyBook();
    families::FamilyMember lost;
    lost.text = "Lost Books";
    lost.name = "Lost Books";
    loaded.families[1].members.append(lost);
    EXPECT_EQ(families::SaveFamilyBook(loaded), FamilySaveOutcome::Saved);
    ASSERT_EQ(env.ui().shown().size(), 1);
    EXPECT_EQ(env.ui().shown().front().text,
              "NOT Saving EntityNo =0 for Entity:\r\nLost Books\r\nfor Family:\r\nTarrow Family");
    env.ui().clearShown();
    EXPECT_EQ(testsupport::QueryRows("SELECT COUNT(*) FROM EntityFamily WHERE Family_No = 4"), QStringList({"2"}));
}

// The characters are checked where a name is made or changed; a name made elsewhere in the suite is written as it
// is, and only a blank name cannot be.
TEST_P(FamilyBookSave, OnlyABlankNameIsRefusedOnWrite) {
    for (const QString& name : {QString("A/B"), QString("Q?"), QString("  "), QString("Tab\there"), QString("A+B"),
                                QString("[A]"), QString("Say \"A\"")})
        EXPECT_FALSE(families::FamilyNameIsValid(name)) << name.toStdString();
    EXPECT_TRUE(families::FamilyNameIsValid("Tarrow & Sons, 2nd"));
    FamilyBook loaded = families::LoadFamilyBook();
    loaded.families[1].name = "Tarrow/Family";
    EXPECT_EQ(families::SaveFamilyBook(loaded), FamilySaveOutcome::Saved);
    EXPECT_TRUE(dump().join('\n').contains("Tarrow/Family"));
    FamilyBook reloaded = families::LoadFamilyBook();
    reloaded.families[1].name = "  ";
    const QStringList before = dump();
    EXPECT_EQ(families::SaveFamilyBook(reloaded), FamilySaveOutcome::Failed);  // the box's default is Abort
    EXPECT_EQ(dump(), before);
    ASSERT_EQ(env.ui().shown().size(), 1);
    EXPECT_TRUE(env.ui().shown().front().text.contains("Family name cannot be blank."));
    env.ui().clearShown();
}

TEST_P(FamilyBookSave, ASaveKilledPartWayChangesNothing) {
    const QStringList before = dump();
    {
        SecondSession other({"--save", "Killed Family"});
        ASSERT_TRUE(other.waitFor("saving")) << other.output().toStdString();
        other.kill();
    }
    EXPECT_EQ(dump(), before);
}

TEST_P(FamilyBookSave, OfTwoSessionsSavingTheSecondNeitherInterleavesNorOverwrites) {
    FamilyBook mine = families::LoadFamilyBook();
    mine.families[1].name = "Renamed Here";
    SecondSession other({"--save", "Their Family"});
    ASSERT_TRUE(other.waitFor("saving")) << other.output().toStdString();
    other.goOn();  // it finishes while this session waits for the write lock
    EXPECT_EQ(families::SaveFamilyBook(mine), FamilySaveOutcome::ChangedElsewhere);
    ASSERT_TRUE(other.waitFor("saved")) << other.output().toStdString();
    const QStringList rows = dump();
    EXPECT_TRUE(rows.contains("5|Their Family"));
    EXPECT_TRUE(rows.contains("4|Tarrow Family"));
    EXPECT_FALSE(rows.join(',').contains("Renamed Here"));
}

// Another program holds the families' save lock on the server, and the connection waits 4 s for an answer
// (ServerTimeout): the save waits for the lock within that, and is told as held up by another save, with the
// connection kept (before, the lock's wait of 30 s outlasted the answer's and read as a lost server). The lock
// let go, the save goes on.
TEST(FamilySaveLock, AHeldSaveLockIsWaitedForWithinTheServersAnswerTimeAndToldAsSuch) {
    dbtest::DbEnvironment env;
    dbtest::Book book{env, Backend::MySql};
    DB_REQUIRE_BOOK(book);
    ASSERT_TRUE(platform::WritePrivateProfileString("SQL", "ServerTimeout", "4", env.path("qxsql.ini")));
    db::EnsureConnected();
    FillFamilyBooks(Backend::MySql);
    QSqlDatabase other = book.secondConnection(QStringLiteral("families-save-lock"));
    QSqlQuery hold(other);
    ASSERT_TRUE(hold.exec("SELECT GET_LOCK('orbisk.families.save', 0)") && hold.next() && hold.value(0).toInt() == 1);
    FamilyBook mine = families::LoadFamilyBook();
    mine.families[1].name = "Renamed Here";

    EXPECT_EQ(families::SaveFamilyBook(mine), FamilySaveOutcome::Failed);
    EXPECT_FALSE(db::ConnectionLost());
    QStringList boxes;
    for (const auto& box : env.ui().shown()) boxes << box.text;
    env.ui().clearShown();
    ASSERT_EQ(boxes.size(), 1) << boxes.join("\n---\n").toStdString();
    EXPECT_TRUE(boxes[0].contains("Another user is saving the families.")) << boxes[0].toStdString();

    ASSERT_TRUE(hold.exec("SELECT RELEASE_LOCK('orbisk.families.save')"));
    EXPECT_EQ(families::SaveFamilyBook(mine), FamilySaveOutcome::Saved);
    EXPECT_EQ(testsupport::QueryRows("SELECT Family_Name FROM Family WHERE Family_No = 4"),
              QStringList({"Renamed Here"}));
    EXPECT_TRUE(env.ui().shown().isEmpty());
}

// A typed percentage: the value of its leading number decides the range messages, then the whole text must be a
// number; empty is no value.
TEST(OwnershipPctCheck, EachTextGetsItsMessage) {
    const QString greater = "Ownership % must not be greater than 100%.";
    const QString less = "Ownership % must not be less than 0%.";
    const QString numeric = "Ownership % must be numeric.";
    struct Case {
        const char* text;
        QString message;
    };
    for (const Case& c : {Case{"", ""}, Case{"  ", ""}, Case{"0", ""}, Case{"-0", ""}, Case{"100", ""},
                          Case{" 37.5 ", ""}, Case{".5", ""}, Case{"1e2", ""}, Case{"100.5", greater},
                          Case{"4e5", greater}, Case{"150abc", greater}, Case{"-3", less}, Case{"-0.5", less},
                          Case{"1.2.3", numeric}, Case{"12abc", numeric}, Case{"abc", numeric}, Case{"-", numeric},
                          Case{"1,000", numeric}, Case{"1 2", numeric}, Case{"nan", numeric}, Case{"inf", numeric}})
        EXPECT_EQ(families::OwnershipPctProblem(c.text), c.message) << c.text;
}

// ---- Update Ownership %: all of it or none

// Woodworks (entity 1) and Gap Holdings (2) of the Tarrow Family, both with books for 2008.
// Woodworks: December 2007 holds 40 (the fixture's months 4 to 12); 2008 has months 0 to 10 blank, 11 and 12 missing:
// the update is one UPDATE (months 0-10) and two INSERTs, all 40.
// Gap Holdings: December 2007 holds 30; 2008 has months 0 to 11 at 30, 12 missing: one INSERT of 30.
// Whole, 2008 is 13 months of 40 for Woodworks and 13 months of 30 for Gap Holdings.
void Set2008() {
    testsupport::ExecOk("DELETE FROM EntityAllocation WHERE Yr = '2008'");
    QStringList values;
    for (int m = 0; m <= 10; ++m) values << QString("(4, 1, '2008', %1, NULL)").arg(m);
    for (int m = 0; m <= 11; ++m) values << QString("(4, 2, '2008', %1, 30)").arg(m);
    testsupport::ExecOk("INSERT INTO EntityAllocation (Family_No, Entity_No, Yr, Mth, Allocation) VALUES " +
                        values.join(", "));
}

void FillBooksFor2008() {
    testsupport::ExecOk("UPDATE Entity SET Year_List = '2008|2007|2006' WHERE Entity_No = 1");
    testsupport::ExecOk("UPDATE Entity SET Year_List = '2008|2007|2006|2004' WHERE Entity_No = 2");
    testsupport::ExecOk(
        "INSERT INTO EntityAllocation (Family_No, Entity_No, Yr, Mth, Allocation) VALUES (4, 2, '2007', 12, 30)");
    Set2008();
}

QStringList Whole2008() {
    QStringList rows;
    for (int e : {1, 2})
        for (int m = 0; m <= 12; ++m) rows << QString("%1|%2|%3").arg(e).arg(m).arg(e == 1 ? 40000 : 30000);
    return rows;
}

QStringList Rows2008() {
    return testsupport::QueryRows(
        "SELECT Entity_No, Mth, Allocation * 1000 FROM EntityAllocation WHERE Yr = '2008' ORDER BY Entity_No, Mth");
}

class UpdateOwnershipWhole : public FamilyBookSave {
protected:
    void SetUp() override {
        FamilyBookSave::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        FillBooksFor2008();
    }
};

TEST_P(UpdateOwnershipWhole, AFailedWriteOfOneMemberLeavesEveryMemberAsItWasAndTheBoxSaysSo) {
    const QStringList before = dump();
    // Gap Holdings' INSERT is refused, after Woodworks' part was written.
    exec(GetParam() == Backend::MySql
             ? "CREATE TRIGGER RefuseGap BEFORE INSERT ON EntityAllocation FOR EACH ROW IF NEW.Entity_No = 2 THEN "
               "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; END IF"
             : "CREATE TRIGGER RefuseGap BEFORE INSERT ON EntityAllocation WHEN NEW.Entity_No = 2 BEGIN "
               "SELECT RAISE(ABORT, 'refused'); END");
    const QString text = families::OwnershipUpdateText("2008", families::UpdateFamiliesOwnership(0, "2008", false));
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(text, "2008 not updated: an error stopped the update, and none of it was written.\r\n"
                    "\r\nTarrow Family, Tarrow Woodworks: not written: the update stopped at an error."
                    "\r\nTarrow Family, Gap Holdings: stopped by an error.");
    ASSERT_EQ(env.ui().shown().size(), 1);  // the refused statement's own box (Abort)
    EXPECT_TRUE(env.ui().shown().front().text.contains("refused")) << env.ui().shown().front().text.toStdString();
    env.ui().clearShown();

    exec("DROP TRIGGER RefuseGap");
    EXPECT_EQ(families::OwnershipUpdateText("2008", families::UpdateFamiliesOwnership(0, "2008", false)),
              "2008 updated.");
    EXPECT_EQ(Rows2008(), Whole2008());
}

// Another session's update killed (SIGKILL, SIGTERM) before each of its statements in turn leaves 2008 as it was or
// whole, never a mix.
TEST_P(UpdateOwnershipWhole, KilledBeforeAnyStatementLeavesTheOldRowsOrTheNew) {
    const QStringList before = Rows2008();
    int k = 1;
    for (bool done = false; !done; ++k) {
        ASSERT_LT(k, 60) << "the update never ended";
        for (int signal : {SIGKILL, SIGTERM}) {
            Set2008();
            SecondSession other({"--update-ownership", "2008", QString::number(k)});
            if (!other.waitFor("stopped")) {
                other.finish();
                ASSERT_TRUE(other.output().contains("done")) << other.output().toStdString();
                EXPECT_EQ(Rows2008(), Whole2008());
                done = true;
                break;
            }
            other.end(signal);
            const QStringList now = Rows2008();
            EXPECT_TRUE(now == before || now == Whole2008())
                << "statement " << k << ", signal " << signal << ":\n" << now.join('\n').toStdString();
        }
    }
    EXPECT_GT(k, 8);  // the update's statements were each reached
}

// The server freezes (SIGSTOP) before each statement of the update that writes, in turn, and is let go after the
// update gave up (ServerTimeout 1): 2008 is as it was or whole, and the box never calls a member skipped for a
// look-up that failed, nor says nothing was written when the server may still carry out the commit it received.
class FrozenServerUpdate : public testing::Test {
protected:
    void SetUp() override {
        if (!server.ok()) {
            if (testsupport::MariaDbRequired()) FAIL() << server.error().toStdString();
            GTEST_SKIP() << server.error().toStdString();
        }
        book = std::make_unique<dbtest::Book>(env, Backend::MySql);
        ASSERT_TRUE(book->ok()) << book->maria()->error().toStdString();
        ASSERT_TRUE(platform::WritePrivateProfileString("SQL", "ServerTimeout", "1", env.path("qxsql.ini")));
        db::EnsureConnected();
        ASSERT_TRUE(GLOBAL.SQL.bDBConnected);
        FillFamilyBooks(Backend::MySql);
        FillBooksFor2008();
    }
    void TearDown() override {
        db::SetStatementWatch({});
        if (server.ok()) server.resume();
    }

    testsupport::OwnMariaDbServer server;
    dbtest::DbEnvironment env;
    std::unique_ptr<dbtest::Book> book;
};

TEST_F(FrozenServerUpdate, AFreezeBeforeEachWriteLeavesTheOldRowsOrTheNew) {
    const QStringList before = Rows2008();
    QStringList sent;
    db::SetStatementWatch([&sent](const QString& statement) { sent << statement; });
    families::UpdateFamiliesOwnership(0, "2008", false);
    db::SetStatementWatch({});
    ASSERT_EQ(Rows2008(), Whole2008());
    std::vector<int> writes;  // 1-based positions of the statements that are no reads
    for (int i = 0; i < sent.size(); ++i)
        if (!sent[i].trimmed().startsWith("SELECT", Qt::CaseInsensitive)) writes.push_back(i + 1);
    ASSERT_GE(writes.size(), 5u) << sent.join('\n').toStdString();  // begin, update, 3 inserts, commit

    for (int at : writes) {
        SCOPED_TRACE(sent[at - 1].toStdString());
        Set2008();
        int count = 0;
        db::SetStatementWatch([&](const QString&) {
            if (++count == at) {
                EXPECT_TRUE(server.pause());
            }
        });
        const QString text = families::OwnershipUpdateText("2008", families::UpdateFamiliesOwnership(0, "2008", false));
        db::SetStatementWatch({});
        server.resume();
        env.ui().clearShown();
        platform::UserCommandBegins();
        // A commit the server received is carried out once it runs again: old rows or whole, never a mix.
        const QStringList now = Rows2008();
        EXPECT_TRUE(now == before || now == Whole2008()) << now.join('\n').toStdString();
        EXPECT_FALSE(text.contains("no books")) << text.toStdString();
        if (sent[at - 1].startsWith("COMMIT", Qt::CaseInsensitive))
            EXPECT_TRUE(text.startsWith("2008: the server did not answer the end of the update")) << text.toStdString();
        else
            EXPECT_TRUE(text.startsWith("2008 not updated: an error stopped the update")) << text.toStdString();
    }
}

// The families save frozen before its first delete and before its commit: the tables are as they
// were or as saved, and a save the server did not answer is no Saved.
TEST_F(FrozenServerUpdate, AFreezeInAFamiliesSaveLeavesTheOldTablesOrTheNew) {
    const QStringList before = Rows2008();
    for (const char* frozen : {"DELETE", "COMMIT"}) {
        SCOPED_TRACE(frozen);
        Set2008();
        FamilyBook book = families::LoadFamilyBook();
        book.families[1].name = "Renamed Family";
        book.families[1].members[1].store->SetValue(2008, 11, 40);
        bool paused = false;
        db::SetStatementWatch([&](const QString& statement) {
            if (!paused && statement.startsWith(QString::fromUtf8(frozen), Qt::CaseInsensitive)) paused = server.pause();
        });
        EXPECT_EQ(families::SaveFamilyBook(book), FamilySaveOutcome::Failed);
        db::SetStatementWatch({});
        EXPECT_TRUE(paused);
        server.resume();
        env.ui().clearShown();
        platform::UserCommandBegins();
        const QStringList names = testsupport::QueryRows("SELECT Family_Name FROM Family ORDER BY Family_No");
        const QStringList rows = Rows2008();
        if (names.contains("Renamed Family")) EXPECT_NE(rows, before);  // saved whole after the thaw
        else EXPECT_EQ(rows, before);
        testsupport::ExecOk("UPDATE Family SET Family_Name = 'Tarrow Family' WHERE Family_No = 4");
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, UpdateOwnershipWhole, testing::Values(Backend::Access, Backend::MySql),
                         dbtest::BackendName);

INSTANTIATE_TEST_SUITE_P(Backends, FamilyBookSave, testing::Values(Backend::Access, Backend::MySql),
                         dbtest::BackendName);

}  // namespace
