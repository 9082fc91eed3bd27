#pragma once
// The ownership percentages of one entity within one family, held in memory by the families editor: 13 values a
// year (0 Begin, 1 to 12 the months of the fiscal year), each set or empty. It covers every year from the earliest
// to the latest of the entity's years, so a year list with a gap (2004|2006) loses nothing.
#include <QList>
#include <QString>
#include <array>

namespace families {

class AllocationStore {
public:
    static constexpr int kValuesPerYear = 13;
    using YearValues = std::array<double, kValuesPerYear>;
    using YearFlags = std::array<bool, kValuesPerYear>;

    // The key of the tree node that owns the store (the entity's "Ownership Allocations" node).
    void SetParent(const QString& parentKey) { parent_ = parentKey; }
    const QString& GetParent() const { return parent_; }
    int GetStartyear() const { return startYear_; }
    int GetYearCount() const { return static_cast<int>(values_.size()); }
    // Sizes the store for the years from the smallest to the largest of the list (in any order), all values empty.
    // An empty list leaves the store as it was.
    void SetYears(const QList<int>& years);
    // The 13 values and empty flags of a year; found false (outputs untouched) for a year the store does not hold.
    void GetAllocDataForYear(int year, YearValues& allocationsOut, YearFlags& isNullOut, bool& found) const;
    // Sets one value; a year the store does not hold or a month outside 0 to 12 is ignored.
    void SetValue(int year, int month, double allocation);
    // Empties one value (the number stays but no longer counts).
    void NullValue(int year, int month);

private:
    bool holds(int year, int month) const;
    QString parent_;
    int startYear_ = 0;
    QList<YearValues> values_;
    QList<YearFlags> isNull_;
};

}  // namespace families
