// Slots of account numbers: every number added keeps its slot and is found again, whether it lies among the dense
// numbers (the direct table), far beyond them (the hash) or was met far out before the direct table grew to reach
// it; numbers never added are not found.
#include <gtest/gtest.h>

#include <vector>

#include "ledger/AccountSlots.h"

namespace {

TEST(AccountSlots, EveryNumberKeepsItsSlot) {
    ledger::AccountSlots slots;
    // 30,000 sits beyond the direct table's reach when it comes (few accounts yet); the thousands of accounts after
    // it grow the direct table past it. -5 and the largest numbers never fit a direct table.
    std::vector<long> numbers = {-1, 0, 1, 2, 30000, -5, 2147483647, 2147483646, 10000000};
    for (long n = 3; n <= 20000; ++n) numbers.push_back(n);
    for (size_t i = 0; i < numbers.size(); ++i) {
        bool added = false;
        EXPECT_EQ(slots.add(numbers[i], &added), long(i)) << numbers[i];
        EXPECT_TRUE(added);
    }
    ASSERT_EQ(slots.size(), long(numbers.size()));
    for (size_t i = 0; i < numbers.size(); ++i) {
        EXPECT_EQ(slots.find(numbers[i]), long(i)) << numbers[i];
        bool added = true;
        EXPECT_EQ(slots.add(numbers[i], &added), long(i));  // added again: the same slot
        EXPECT_FALSE(added);
    }
    EXPECT_EQ(slots.numbers(), numbers);
    for (long missing : {-2L, 20001L, 29999L, 50000L, 2147483645L, 9999999L, -2147483648L})
        EXPECT_EQ(slots.find(missing), ledger::AccountSlots::kNone) << missing;
    slots.clear();
    EXPECT_EQ(slots.size(), 0);
    EXPECT_FALSE(slots.has(2));
    EXPECT_FALSE(slots.has(2147483647));
}

}  // namespace
