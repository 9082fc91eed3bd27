/*
 * Keeps one entity's percentages in two parallel lists, numbers and empty flags, both indexed by
 * year minus the first year; SetYears sizes them together, and the other methods check holds()
 * before they index.
 */
#include "families/AllocationStore.h"

#include <algorithm>

namespace families {

void AllocationStore::SetYears(const QList<int>& years) {
    if (years.isEmpty()) return;
    const auto [low, high] = std::minmax_element(years.begin(), years.end());
    startYear_ = *low;
    // Both ends count: 2004 and 2006 give 3 rows, with 2005 at index 1.
    const int count = *high - *low + 1;
    YearFlags allEmpty;
    allEmpty.fill(true);
    values_ = QList<YearValues>(count, YearValues{});
    isNull_ = QList<YearFlags>(count, allEmpty);
}

bool AllocationStore::holds(int year, int month) const {
    return !values_.isEmpty() && year >= startYear_ && year - startYear_ < values_.size() && month >= 0 &&
           month < kValuesPerYear;
}

void AllocationStore::GetAllocDataForYear(int year, YearValues& allocationsOut, YearFlags& isNullOut,
                                          bool& found) const {
    // Month 0 exists in every held year, so this tests the year alone.
    found = holds(year, 0);
    if (!found) return;
    allocationsOut = values_.at(year - startYear_);
    isNullOut = isNull_.at(year - startYear_);
}

void AllocationStore::SetValue(int year, int month, double allocation) {
    if (!holds(year, month)) return;
    // Value and flag change together, otherwise the new number would still read as empty.
    values_[year - startYear_][static_cast<size_t>(month)] = allocation;
    isNull_[year - startYear_][static_cast<size_t>(month)] = false;
}

void AllocationStore::NullValue(int year, int month) {
    if (!holds(year, month)) return;
    isNull_[year - startYear_][static_cast<size_t>(month)] = true;
}

}  // namespace families
