#include "ledger/AccountSlots.h"

#include <algorithm>

namespace ledger {

namespace {

// The direct table may reach this many entries for n accounts: a book numbered with gaps (accounts deleted, ranges
// kept for classes) stays direct, one numbered far beyond its count does not.
unsigned long DirectLimit(long accounts) { return 4UL * static_cast<unsigned long>(accounts) + 4096UL; }

}  // namespace

long AccountSlots::add(long number, bool* added) {
    if (added != nullptr) *added = false;
    const long known = find(number);
    if (known != kNone) return known;
    const long slot = count_;
    const unsigned long offset = static_cast<unsigned long>(number) - static_cast<unsigned long>(kLowest);
    if (number >= kLowest && offset < DirectLimit(count_ + 1)) {
        if (offset >= direct_.size()) {
            // Grown by doubling (within the limit), so that numbers met in ascending order cost no copy each.
            const unsigned long grown = std::max<unsigned long>(offset + 1, std::min<unsigned long>(
                                                                                2 * direct_.size(), DirectLimit(count_ + 1)));
            direct_.resize(grown, static_cast<int32_t>(kNone));
        }
        direct_[offset] = static_cast<int32_t>(slot);
    } else {
        far_.emplace(number, static_cast<int32_t>(slot));
    }
    numbers_.push_back(number);
    ++count_;
    if (added != nullptr) *added = true;
    return slot;
}

void AccountSlots::clear() {
    direct_.clear();
    far_.clear();
    numbers_.clear();
    count_ = 0;
}

}  // namespace ledger
