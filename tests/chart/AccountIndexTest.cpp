// The account index (table AccountIdx) and its loader into lActIdx.
#include <algorithm>
#include <gtest/gtest.h>

#include "ChartBook.h"
#include "app/CommonArea.h"
#include "chart/AccountIndexTable.h"
#include "ledger/AccountsTable.h"

using namespace chart::account_index;
using charttest::ChartBook;
using platform::Backend;
using platform::RecordSetPtr;

namespace {

// Keeps a test's stored rows and its declared count apart: `rows` takes both, so a test can
// declare 5 and store 3, or skip an Index_No, and see how the loader reacts.
class AccountIndex : public charttest::EmptyBookTest {
protected:
    void SetUp() override { CHART_REQUIRE_BOOK(book); }
    // Entity 3: the header row with the count, then (Index_No, Account_No) rows.
    void rows(long count, const std::vector<std::pair<long, long>>& list) {
        // The header shares the table with the entries: Index_No 0 marks it and its Account_No
        // column carries the count, so it sorts ahead of positions 1, 2, 3 under ORDER BY
        // Index_No.
        book.exec(QStringLiteral("INSERT INTO AccountIdx (Entity_No, Account_No, Index_No) VALUES (3, %1, 0)").arg(count));
        for (const auto& [index, account] : list)
            book.exec(QStringLiteral("INSERT INTO AccountIdx (Entity_No, Account_No, Index_No) VALUES (3, %1, %2)")
                          .arg(account)
                          .arg(index));
        // Switches the current entity to the one just filled; a test that needs another entity
        // must load before calling `rows`.
        GLOBAL.IEntityNo = 3;
        // Reading the log empties it, so a later `statements()` holds just what the code under
        // test ran.
        book.statements();
    }
};

TEST_P(AccountIndex, LoadsTheDisplayOrderWithCountQueryAndOneRangeRead) {
    rows(3, {{1, 40}, {2, 2}, {3, 17}});
    // One element is too short for a count of 3, so the load must replace the array with four
    // elements: the count, then the accounts by position.
    std::vector<int32_t> a{9};
    RecordSetPtr none;
    LoadAccountIndex(a, none, 0);
    EXPECT_EQ(a, (std::vector<int32_t>{3, 40, 2, 17}));
    EXPECT_FALSE(none);
    EXPECT_EQ(book.statements(), QStringList({"SELECT * FROM AccountIdx WHERE Entity_No = 3 AND Index_No = 0",
                                              "SELECT * FROM AccountIdx WHERE Entity_No = 3 ORDER BY Index_No"}));
    EXPECT_TRUE(book.boxTexts().isEmpty());
    EXPECT_FALSE(Module().rs);
    // The common area's array.
    LoadAccountIndex();
    EXPECT_EQ(GLOBAL.lActIdx, (std::vector<int32_t>{3, 40, 2, 17}));
}

TEST_P(AccountIndex, CloneFlagHandsTheCallerTheIndexRowsEvenWhenEmpty) {
    // The filler 5 makes untouched elements visible. Entity 8 has no rows, so the load may write
    // nothing but a zero count into element 0.
    std::vector<int32_t> a(101, 5);
    RecordSetPtr clone;
    GLOBAL.IEntityNo = 8;
    LoadAccountIndex(a, clone, -1);
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(a.size(), 101u);  // not shrunk
    EXPECT_EQ(a[1], 5);
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->RecordCount(), 0);
    EXPECT_EQ(book.statements().size(), 2);  // the full query still runs
    rows(2, {{1, 7}, {2, 8}});
    LoadAccountIndex(a, clone, -1);
    ASSERT_TRUE(clone);
    // Three rows for two accounts, because the clone includes the header; a caller walking the
    // accounts has to step past it.
    EXPECT_EQ(clone->RecordCount(), 3);
    EXPECT_EQ(clone->Field("Account_No").toInt(), 2);  // the clone starts on the header row
    EXPECT_FALSE(Module().rs);  // the module's own record set is closed
}

TEST_P(AccountIndex, GapTracesEachRetryWaitsOneTwoThreeThenWarns) {
    // The third entry carries Index_No 4 where position 3 is due, which is what the loader reports
    // as out of order.
    rows(3, {{1, 40}, {2, 2}, {4, 17}});
    std::vector<int32_t> a;
    RecordSetPtr none;
    LoadAccountIndex(a, none, 0);
    // Four reads in all: the first (retry 0) and three more, with a growing wait between them.
    // Each failure is traced, but the box appears only after the last.
    EXPECT_EQ(book.waits, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(a, (std::vector<int32_t>{3, 40, 2, 17}));  // row 4's account stays in position 3
    EXPECT_EQ(book.boxTexts(),
              QStringList({"ACT Idx out of order at  3 for Acct#: 17 retry= 3\r\n\r\nContinue to receive messages?"}));
    QStringList warnings;
    for (const QString& text : book.traceTexts())
        if (text.startsWith("ACT Idx")) warnings << text;
    EXPECT_EQ(warnings, QStringList({"ACT Idx out of order at  3 for Acct#: 17 retry= 0",
                                     "ACT Idx out of order at  3 for Acct#: 17 retry= 1",
                                     "ACT Idx out of order at  3 for Acct#: 17 retry= 2",
                                     "ACT Idx out of order at  3 for Acct#: 17 retry= 3"}));
    // Declined once, the warning stays off.
    book.ui().addAnswers({"No"});
    // The box of the first load left warnings on, so this load shows one more; its queued "No"
    // sets `bActIdxMessagesOff`, and the third load stays silent.
    LoadAccountIndex(a, none, 0);
    EXPECT_EQ(book.boxTexts().size(), 1);
    EXPECT_TRUE(bActIdxMessagesOff);
    LoadAccountIndex(a, none, 0);
    EXPECT_TRUE(book.boxTexts().isEmpty());
}

TEST_P(AccountIndex, WarningStaysOutOfTheTraceWhenTheTraceIsOff) {
    // Position 2 is missing, so the warning is due; with the log switched off it must still reach
    // the user through the box.
    rows(2, {{1, 40}, {3, 2}});
    GLOBAL.SQL.bSQLLog = false;
    std::vector<int32_t> a;
    RecordSetPtr none;
    LoadAccountIndex(a, none, 0);
    EXPECT_TRUE(book.traceTexts().isEmpty());
    EXPECT_EQ(book.boxTexts().size(), 1);
}

TEST_P(AccountIndex, ShortIndexShowsPositionAndCountAndLeavesTheRestZero) {
    rows(5, {{1, 40}, {2, 2}, {3, 17}});
    // A count of 5 needs six elements, so these three are dropped and the new array starts at
    // zero: positions 4 and 5 read 0, not 9.
    std::vector<int32_t> a(3, 9);
    RecordSetPtr none;
    LoadAccountIndex(a, none, 0);
    EXPECT_EQ(a, (std::vector<int32_t>{5, 40, 2, 17, 0, 0}));  // re-created without the old contents
    EXPECT_EQ(book.boxTexts(), QStringList({"EOF before # of ACT index records 3 5"}));
    // Running out of rows is reported at once, unlike a gap, which is retried.
    EXPECT_TRUE(book.waits.empty());
    EXPECT_TRUE(book.traceTexts().contains("EOF before # of ACT index records 3 5"));
}

TEST_P(AccountIndex, LargerArrayKeepsItsOtherElements) {
    std::vector<std::pair<long, long>> list;
    for (long i = 1; i <= 40; ++i) list.push_back({i, 100 + i});
    rows(40, list);
    // Forty accounts need 41 elements, so the array of 101 is kept and elements 41 to 100 hold
    // stale values. Readers must stop at the count in element 0, not at the array's size.
    std::vector<int32_t> a(101, 5);
    RecordSetPtr none;
    LoadAccountIndex(a, none, 0);
    EXPECT_EQ(a.size(), 101u);
    EXPECT_EQ(a[40], 140);
    EXPECT_EQ(a[41], 5);
    EXPECT_EQ(a[100], 5);
}

TEST_P(AccountIndex, SmallReaders) {
    rows(2, {{1, 40}, {2, 2}});
    int32_t account = -1;
    ACTIDXSQLRead(2, account);
    EXPECT_EQ(account, 2);
    ACTIDXSQLRead(3, account);
    // A position without a row sets the account to 0 instead of leaving the 2 from the previous
    // read.
    EXPECT_EQ(account, 0);
    EXPECT_EQ(ACTIDXSQLReadCount(), 2);
    EXPECT_FALSE(ACTIDXCountDiffers(2));
    EXPECT_TRUE(ACTIDXCountDiffers(1));
    EXPECT_TRUE(IsInAccountIndex(2, {2, 40, 2, 99}));
    EXPECT_FALSE(IsInAccountIndex(99, {2, 40, 2, 99}));  // beyond element 0's count
    EXPECT_FALSE(IsInAccountIndex(40, {0, 40}));
    // An array without even a count element must be answered before element 0 is looked at.
    EXPECT_FALSE(IsInAccountIndex(40, {}));
    EXPECT_EQ(ACTIDXSQLKey(3, 4), "Entity_No = 3 AND Index_No = 4");
    EXPECT_EQ(ACTIDXFieldName(2), "Account_No");
    EXPECT_EQ(ACTIDXFieldName(4), "");
    // An unknown field number gives an empty name and also a box, so a wrong call does not pass
    // silently.
    EXPECT_EQ(book.boxTexts(), QStringList({"invalid Index 4 for ACTIDXFieldName$()"}));
    EXPECT_EQ(book.statements().first(), "SELECT * FROM AccountIdx WHERE Entity_No = 3 AND Index_No = 2");
}

INSTANTIATE_TEST_SUITE_P(Backends, AccountIndex, testing::Values(Backend::Access, Backend::MySql),
                         charttest::BackendName);

using SampleAccountIndex = charttest::SampleBookTest;

// The display order is by the upper-cased account name in character-code order (the order the account look-up
// searches by bisection).
TEST_P(SampleAccountIndex, SampleAccountsInNameOrder) {
    CHART_REQUIRE_BOOK(book);
    GLOBAL.lActIdx.assign(101, 0);  // as an entity's opening creates it
    chart::account_index::LoadAccountIndex();
    const std::vector<int32_t>& a = GLOBAL.lActIdx;
    EXPECT_EQ(a[0], 47);
    QStringList names;
    for (int i = 1; i <= a[0]; ++i) {
        QString name;
        ledger::accounts::ACTSQLReadName(a[size_t(i)], name);
        names << name.trimmed().toUpper();
    }
    // Equal names may stand side by side, hence LE; QString's comparison goes by character code,
    // not by locale.
    for (int i = 1; i < names.size(); ++i) EXPECT_LE(names[i - 1], names[i]) << i;
    // The end is exclusive, so this copies elements 1 to 47; the 48 is tied to the count expected
    // above and must change with it.
    std::vector<int32_t> numbers(a.begin() + 1, a.begin() + 48);
    std::sort(numbers.begin(), numbers.end());
    // Sorting brings duplicates together, so finding no equal neighbours means no account number
    // is listed twice.
    EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end());  // every account once
    EXPECT_EQ(a.size(), 101u);
}

INSTANTIATE_TEST_SUITE_P(Backends, SampleAccountIndex, testing::Values(Backend::Access, Backend::MySql),
                         charttest::BackendName);

}  // namespace
