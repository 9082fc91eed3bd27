/*
 * Checks the year span and month values of AllocationStore without a database. The first test
 * sizes fresh stores from year lists in differing orders. The second takes one store through
 * sizing, writing, nulling and resizing, so each block relies on the state left by the one before.
 */
#include <gtest/gtest.h>

#include "families/AllocationStore.h"

using families::AllocationStore;

namespace {

struct Sizing {
    QList<int> years;
    int start;
    int count;
};

TEST(AllocationStore, CoversEarliestToLatestYearWhateverTheOrder) {
    // The count spans first to last year, gaps included: 2005, 2007, 2004 gives 2007 - 2004 + 1 =
    // 4, though three years are listed.
    for (const Sizing& c : {Sizing{{2006, 2005, 2004}, 2004, 3}, Sizing{{2004, 2005, 2006}, 2004, 3},
                            Sizing{{2004, 2006}, 2004, 3}, Sizing{{2006, 2004}, 2004, 3},
                            Sizing{{2005, 2007, 2004}, 2004, 4}, Sizing{{2010}, 2010, 1}}) {
        AllocationStore store;
        store.SetYears(c.years);
        EXPECT_EQ(store.GetStartyear(), c.start);
        EXPECT_EQ(store.GetYearCount(), c.count);
    }
}

TEST(AllocationStore, ValuesFlagsAndOutOfRangeWrites) {
    AllocationStore store;
    AllocationStore::YearValues values{};
    AllocationStore::YearFlags flags{};
    // Starts true so that the false expected below must come from the call.
    bool found = true;
    store.SetValue(2005, 3, 40);  // not sized: ignored
    store.GetAllocDataForYear(2005, values, flags, found);
    EXPECT_FALSE(found);

    store.SetYears({2004, 2006});  // a gap: 2006 is still held
    store.GetAllocDataForYear(2005, values, flags, found);
    ASSERT_TRUE(found);
    // A true flag means the month has no value, as in a year just sized.
    for (bool f : flags) EXPECT_TRUE(f);

    store.SetValue(2006, 3, 40);
    store.SetValue(2006, 13, 50);   // no month 13
    store.SetValue(2007, 0, 50);    // one past the last year
    store.SetValue(2003, 0, 50);    // one before the first
    store.GetAllocDataForYear(2006, values, flags, found);
    ASSERT_TRUE(found);
    EXPECT_EQ(values[3], 40);
    // Slots run from 0 to 12; only month 3 was written, so the refused writes must leave no other
    // flag cleared.
    for (int m = 0; m < 13; ++m) EXPECT_EQ(flags[static_cast<size_t>(m)], m != 3) << m;
    store.GetAllocDataForYear(2007, values, flags, found);
    EXPECT_FALSE(found);

    store.NullValue(2006, 3);
    store.GetAllocDataForYear(2006, values, flags, found);
    EXPECT_TRUE(flags[3]);
    EXPECT_EQ(values[3], 40);  // kept, but no longer counts

    // A year before the store: outputs untouched.
    values.fill(7);
    flags.fill(false);
    store.GetAllocDataForYear(2003, values, flags, found);
    EXPECT_FALSE(found);
    EXPECT_EQ(values[0], 7);
    EXPECT_FALSE(flags[0]);

    // Resizing discards the values; an empty list changes nothing.
    store.SetValue(2006, 5, 10);
    // 2006 stays in the span, yet its month 5, just set to 10, is blank again.
    store.SetYears({2006});
    store.GetAllocDataForYear(2006, values, flags, found);
    EXPECT_TRUE(flags[5]);
    store.SetYears({});
    EXPECT_EQ(store.GetStartyear(), 2006);
    EXPECT_EQ(store.GetYearCount(), 1);
}

}  // namespace
