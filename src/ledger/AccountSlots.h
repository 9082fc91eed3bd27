#pragma once
// Dense slots for account numbers. A run's tables by account (names, balances, activity, flows) hold one row for
// each account they meet, found through this map from number to slot, so that their memory follows the accounts the
// books hold and not the size of their numbers: a damaged book's account 2,147,483,647 costs one row like any other.
// Numbers from -1 up to a few times the accounts met are found through a direct table (as quick as indexing by
// number); any other number (far beyond the rest, or below -1) through a hash table.
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace ledger {

class AccountSlots {
public:
    static constexpr long kNone = -1;

    // The slot of the number, or kNone when it has none.
    long find(long number) const {
        const unsigned long offset = static_cast<unsigned long>(number) - static_cast<unsigned long>(kLowest);
        if (offset < direct_.size() && direct_[offset] != kNone) return direct_[offset];
        if (far_.empty()) return kNone;  // (a number met before the direct table reached it stays in the hash)
        const auto it = far_.find(number);
        return it == far_.end() ? kNone : it->second;
    }
    bool has(long number) const { return find(number) != kNone; }

    // The slot of the number, given the next free one (size() before the call) when it has none yet; added reports
    // whether it was given now.
    long add(long number, bool* added = nullptr);

    // Slots given so far; they are 0 .. size() - 1 in the order the numbers were added.
    long size() const { return count_; }
    // The number of each slot, by slot.
    const std::vector<long>& numbers() const { return numbers_; }

    void clear();

private:
    static constexpr long kLowest = -1;  // the direct table starts at account -1
    std::vector<int32_t> direct_;        // slot by number - kLowest (kNone: no slot)
    std::unordered_map<long, int32_t> far_;
    std::vector<long> numbers_;
    long count_ = 0;
};

}  // namespace ledger
