// The run's check of an entity's accounts and indexes on the sample books, on SQLite and MariaDB: each damage read in
// its stated way by the loaders of the run and named once in the run's notice, one wait for a writer in a run, and
// outside a run the loaders as the index loading rule has them.
#include <gtest/gtest.h>

#include <QThread>
#include <algorithm>

#include "ChartBook.h"
#include "app/CommonArea.h"
#include "app/RunNotices.h"
#include "chart/AccountIndexTable.h"
#include "chart/ChartIndexTable.h"
#include "chart/EntityBooksCheck.h"
#include "db/BooksPagesCheck.h"
#include "platform/ReadCacheScope.h"

using charttest::ChartBook;
using platform::Backend;

namespace {

using Index = std::vector<int32_t>;

struct ChartArrays {
    std::vector<int32_t> code, rec;
    std::vector<int16_t> pass, tax, type;
    void load() { chart::chart_index::LoadCOAIndex(code, pass, rec, tax, type); }
    bool operator==(const ChartArrays&) const = default;
};

class EntityBooksCheck : public charttest::SampleBookTest {
protected:
    void SetUp() override {
        CHART_REQUIRE_BOOK(book);
        GLOBAL.IEntityNo = 1;
        // The sound books, loaded outside a run: Hollis & Mae Tarrow's 47 accounts in display order, its 102 chart lines.
        chart::account_index::LoadAccountIndex(sound, none, 0);
        soundChart.load();
        ASSERT_EQ(sound[0], 47);
        ASSERT_EQ(soundChart.code[0], 102);
        app::ClearRunNotices();
        book.waits.clear();
        book.boxTexts();
    }
    void TearDown() override { app::ClearRunNotices(); }

    // The entries of a loaded index (without its count), and a list with its count in front.
    Index entries(const Index& index) const { return Index(index.begin() + 1, index.begin() + 1 + index[0]); }
    static Index counted(Index list) {
        list.insert(list.begin(), int32_t(list.size()));
        return list;
    }

    Index sound;
    ChartArrays soundChart;
    platform::RecordSetPtr none;
};

// Each damage of the account index, its reading in a run and the notices. Worked from the sample's index: position 1
// holds account 7 "Alder Lane Mortgage", account 2 "First Harbor Checking" and 24 "Auto & Fuel" are in it, and the
// entity has the accounts 1 to 62 (47 of them) besides -1 and 0.
TEST_P(EntityBooksCheck, TheAccountIndexIsReadRightAndNamed) {
    const Index soundEntries = entries(sound);
    Index withoutFirst(soundEntries.begin() + 1, soundEntries.end());
    withoutFirst.push_back(soundEntries.front());
    Index without2;
    for (int32_t a : soundEntries)
        if (a != 2) without2.push_back(a);
    without2.push_back(2);
    // 24's place holds 2: the first place of 2 stays, the other is the repeat and is passed over, 24 comes last.
    Index twoFor24;
    for (int32_t a : soundEntries) {
        const int32_t read = a == 24 ? 2 : a;
        if (std::find(twoFor24.begin(), twoFor24.end(), read) == twoFor24.end()) twoFor24.push_back(read);
    }
    twoFor24.push_back(24);
    Index byNumber(soundEntries);
    std::sort(byNumber.begin(), byNumber.end());

    const QString index = "The account index of \"Hollis & Mae Tarrow\"";
    const struct {
        const char* name;
        QString sql;
        Index expected;
        std::vector<int> waits;
        QStringList notices;
    } cases[] = {
        {"an entry missing", "DELETE FROM AccountIdx WHERE Entity_No = 1 AND Index_No = 1", counted(withoutFirst), {1},
         {index + " is out of order: its accounts are read in their stored order.",
          index + " leaves out account 7 \"Alder Lane Mortgage\": read after the accounts it holds."}},
        {"the last entry numbered -1",
         "UPDATE AccountIdx SET Index_No = -1 WHERE Entity_No = 1 AND Index_No = 47", sound, {1},
         {index + " is out of order: its accounts are read in their stored order."}},
        {"an entry for no account", "UPDATE AccountIdx SET Account_No = 9999 WHERE Entity_No = 1 AND Account_No = 2",
         counted(without2), {},
         {index + " holds 9999, which no account of the books has: passed over.",
          index + " leaves out account 2 \"First Harbor Checking\": read after the accounts it holds."}},
        {"an account twice", "UPDATE AccountIdx SET Account_No = 2 WHERE Entity_No = 1 AND Account_No = 24",
         counted(twoFor24), {},
         {index + " holds account 2 \"First Harbor Checking\" more than once: read once.",
          index + " leaves out account 24 \"Auto & Fuel\": read after the accounts it holds."}},
        {"no index at all", "DELETE FROM AccountIdx WHERE Entity_No = 1", counted(byNumber), {},
         {index + " leaves out account 1 \"Unrealized Gains\", account 2 \"First Harbor Checking\", account 3 "
                  "\"Harbor Savings\", account 4 \"Brenner Brokerage Cash\", account 5 \"Residence - 14 Alder Lane\" "
                  "and 42 more: read after the accounts it holds."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChartBook fresh(GetParam(), charttest::Content::Sample);
        ASSERT_TRUE(fresh.ok()) << fresh.error().toStdString();
        fresh.exec(c.sql);
        GLOBAL.IEntityNo = 1;
        app::ClearRunNotices();
        {
            platform::ReadCacheScope run;
            Index loaded;
            chart::account_index::LoadAccountIndex(loaded, none, 0);
            EXPECT_EQ(loaded, c.expected);
            // Every later load of the run reads the same, without a wait.
            Index again(200, 7);
            chart::account_index::LoadAccountIndex(again, none, 0);
            EXPECT_EQ(Index(again.begin(), again.begin() + again[0] + 1), c.expected);
            EXPECT_EQ(again.size(), 200u);
            EXPECT_EQ(fresh.waits, c.waits);
            EXPECT_EQ(app::RunNotices(), c.notices);
            EXPECT_TRUE(fresh.boxTexts().isEmpty());
        }
        app::ClearRunNotices();
    }
}

// Books found sound are remembered so for the file as it is: a later run (a later process too) reads none of the
// check's rows, and a damage written since is read and named again.
TEST_P(EntityBooksCheck, SoundBooksAreRememberedForTheUnchangedFile) {
    QThread::msleep(2100);  // a file is remembered once a later change must move its times
    db::ForgetCheckedBooks();
    const auto run = [this] {
        book.statements();
        {
            platform::ReadCacheScope scope;
            chart::CheckEntityBooks();
        }
        int reads = 0;
        for (const QString& statement : book.statements())
            if (statement.contains("FROM Accounts") || statement.contains("Idx")) ++reads;
        const QStringList notices = app::RunNotices();
        app::ClearRunNotices();
        return std::make_pair(reads > 0, notices);
    };
    EXPECT_EQ(run(), std::make_pair(true, QStringList()));
    db::ForgetCheckedBooks();  // a later process
    EXPECT_EQ(run(), std::make_pair(false, QStringList()));
    book.exec("UPDATE AccountIdx SET Account_No = 9999 WHERE Entity_No = 1 AND Account_No = 2");
    const auto [read, notices] = run();
    EXPECT_TRUE(read);
    EXPECT_TRUE(notices.contains("The account index of \"Hollis & Mae Tarrow\" holds 9999, which no account of the "
                                 "books has: passed over."))
        << notices.join('\n').toStdString();
    EXPECT_TRUE(book.boxTexts().isEmpty());
}

// Outside a report run nothing is checked: the loader gives the index as stored, as the loading rule has it.
TEST_P(EntityBooksCheck, OutsideARunTheIndexIsLoadedAsStored) {
    book.exec("UPDATE AccountIdx SET Account_No = 9999 WHERE Entity_No = 1 AND Account_No = 2");
    Index loaded;
    chart::account_index::LoadAccountIndex(loaded, none, 0);
    EXPECT_EQ(loaded.size(), sound.size());
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), 9999), 1);
    EXPECT_TRUE(app::RunNotices().isEmpty());
    EXPECT_TRUE(book.waits.empty());
    EXPECT_TRUE(book.boxTexts().isEmpty());
}

// A run waits for a writer once: two damaged indexes (and a later load of each) cost one wait of a second.
TEST_P(EntityBooksCheck, ARunWaitsForAWriterOnce) {
    book.exec({"UPDATE AccountIdx SET Index_No = -1 WHERE Entity_No = 1 AND Index_No = 47",
               "UPDATE COAIdx SET Index_No = -1 WHERE Entity_No = 1 AND Index_No = 102",
               "UPDATE AccountIdx SET Index_No = -1 WHERE Entity_No = 2 AND Index_No = 1"});
    platform::ReadCacheScope run;
    for (int entity : {1, 2, 1}) {
        GLOBAL.IEntityNo = entity;
        Index loaded;
        chart::account_index::LoadAccountIndex(loaded, none, 0);
        ChartArrays chart;
        chart.load();
        if (entity == 1) {
            EXPECT_EQ(loaded, sound);
            EXPECT_EQ(chart, soundChart);  // the line numbered -1 was the last: read last, as it stood
        }
    }
    EXPECT_EQ(book.waits, std::vector<int>({1}));
    EXPECT_EQ(app::RunNotices(),
              QStringList({"The account index of \"Hollis & Mae Tarrow\" is out of order: its accounts are read in "
                           "their stored order.",
                           "The chart of accounts of \"Hollis & Mae Tarrow\" is out of order: its lines are read in "
                           "their stored order.",
                           "The account index of \"Tarrow Family Trust\" is out of order: its accounts are read in "
                           "their stored order."}));
    EXPECT_TRUE(book.boxTexts().isEmpty());
}

// The chart cannot be guessed: a line for no account, an account without a line, a line naming no group and a group
// no line places are named; the index is read as stored.
TEST_P(EntityBooksCheck, TheChartsDamageIsNamed) {
    book.exec({"UPDATE COAIdx SET Group_No = 9999 WHERE Entity_No = 1 AND Group_Type = 4 AND Group_No = 2",
               "UPDATE COAIdx SET Group_No = 8888 WHERE Entity_No = 1 AND Group_Type = 3 AND Group_No = 3"});
    platform::ReadCacheScope run;
    ChartArrays chart;
    chart.load();
    EXPECT_EQ(chart.code, soundChart.code);
    EXPECT_EQ(std::count(chart.rec.begin(), chart.rec.end(), 9999), 1);
    const QString of = "The chart of accounts of \"Hollis & Mae Tarrow\"";
    EXPECT_EQ(app::RunNotices(),
              QStringList({of + " has no line for account 2 \"First Harbor Checking\": the reports that walk the chart "
                                "leave it out.",
                           of + " has a line for 9999, which no account of the books has: it adds nothing.",
                           of + " names group 8888, which its groups do not hold: the heading is empty.",
                           of + " does not place group 3 \"Checking\": no heading shows it."}));
    EXPECT_TRUE(book.waits.empty());
}

// A line of the chart whose code is no account code (its class) is named; the sound chart names nothing.
TEST_P(EntityBooksCheck, AChartLineWithoutAnAccountCodeIsNamed) {
    book.exec("UPDATE COAIdx SET Account_Code = 99999999 WHERE Entity_No = 1 AND Index_No = 3");
    platform::ReadCacheScope run;
    ChartArrays chart;
    chart.load();
    EXPECT_EQ(app::RunNotices(),
              QStringList({"The chart of accounts of \"Hollis & Mae Tarrow\" gives line 3 the code 99999999, which is "
                           "no account code (a whole number from 0 to 39,999 that gives the line's class): the reports "
                           "that walk the chart may show the line in another class or leave it out."}));
}

// Accounts: one held by two rows (an Accounts table without its key), one numbered below -1, an entity with none.
TEST_P(EntityBooksCheck, TheAccountsDamageIsNamed) {
    if (GetParam() == Backend::MySql) {
        book.exec("ALTER TABLE Accounts DROP PRIMARY KEY");
    } else {
        book.exec({"CREATE TABLE Accounts2 AS SELECT * FROM Accounts", "DROP TABLE Accounts",
                   "ALTER TABLE Accounts2 RENAME TO Accounts"});
    }
    book.exec({"INSERT INTO Accounts SELECT * FROM Accounts WHERE Entity_No = 1 AND Account_No = 2",
               "UPDATE Accounts SET Account_No = -2 WHERE Entity_No = 1 AND Account_No = 3",
               "DELETE FROM Accounts WHERE Entity_No = 3"});
    platform::ReadCacheScope run;
    for (int entity : {1, 3}) {
        GLOBAL.IEntityNo = entity;
        chart::CheckEntityBooks();
    }
    const QStringList notices = app::RunNotices();
    EXPECT_TRUE(notices.contains("\"Hollis & Mae Tarrow\" holds account 2 \"First Harbor Checking\" in more than one "
                                 "row of its Accounts table: the first row is read."))
        << notices.join('\n').toStdString();
    EXPECT_TRUE(notices.contains("\"Hollis & Mae Tarrow\" holds account -2 \"Harbor Savings\", numbered below -1, where "
                                 "no account of the books can be: the reports leave it out."));
    EXPECT_TRUE(notices.contains("\"Tarrow Woodworks LLC\" holds no accounts: its reports have nothing to show."));
}

INSTANTIATE_TEST_SUITE_P(Backends, EntityBooksCheck, testing::Values(Backend::Access, Backend::MySql),
                         charttest::BackendName);

}  // namespace
