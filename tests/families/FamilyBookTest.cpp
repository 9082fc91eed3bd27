// The families editor's load and save on SQLite and MariaDB: round trips, years with gaps, changes made elsewhere,
// a save killed part-way and two sessions saving at once.
#include <gtest/gtest.h>

#include "../db/DbTestSupport.h"
#include "support/SecondSession.h"
#include "db/SchemaCatalog.h"
#include "db/SchemaDdl.h"
#include "db/SqlConnection.h"
#include "families/EntityAllocationTable.h"
#include "families/EntityFamilyTable.h"
#include "families/FamilyBook.h"
#include "families/FamilyTable.h"
#include "support/SqlRows.h"

using families::FamilyBook;
using families::FamilySaveOutcome;
using familytest::SecondSession;
using platform::Backend;

namespace {

class FamilyBookSave : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        DB_REQUIRE_BOOK(book);
        db::EnsureConnected();
        ASSERT_TRUE(GLOBAL.SQL.bDBConnected);
        const QString dbType = GetParam() == Backend::MySql ? "MYSQL" : "ACCESS";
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

INSTANTIATE_TEST_SUITE_P(Backends, FamilyBookSave, testing::Values(Backend::Access, Backend::MySql),
                         dbtest::BackendName);

}  // namespace
