/*
 * Keeps the marks, the category pick and the as-of period in one static state that the functions
 * share through S(). Marks arrive through StoreChartSelection or SelectPickedCategory and are read
 * back by chart position. The as-of period holds only while ShowChartSelectionWindow runs the
 * installed callback; outside that call its fields are 0 and the year and period functions answer
 * from GLOBAL.
 */
#include "pickers/ChartSelection.h"

#include <algorithm>
#include <cstdlib>

#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"

namespace pickers {
namespace {

struct ChartSelectionState {
    std::vector<bool> bSelMarks;  // element i: position i of the chart index is marked
    int bCategoryPick = 0;
    QString sPickedCategory;
    long lPickedCategoryCode = 0;
    std::function<void()> window;
    int fiscalYear = 0;    // 0: the loaded year and the current month
    int period = 0;
    int calendarYear = 0;
};

ChartSelectionState& S() {
    static ChartSelectionState state;
    return state;
}

// A bound of 5 gives six elements, positions 0 to 5, with the new ones unmarked. A store that
// already reaches the bound is left alone, so this never shrinks it.
void GrowTo(long bound) {
    auto& marks = S().bSelMarks;
    if (long(marks.size()) <= bound) marks.resize(size_t(bound) + 1, false);
}

}  // namespace

bool IsChartEntrySelected(long i) {
    const auto& marks = S().bSelMarks;
    return i >= 0 && i < long(marks.size()) && marks[size_t(i)];
}

void ResetChartSelection() {
    S().bSelMarks.assign(2, false);
    SetCategoryPickMode(0);
}

void StoreChartSelection(const std::vector<long>& tags, const std::vector<QString>& texts) {
    ChartSelectionState& s = S();
    if (tags.empty()) return;
    // A tree reaching past the store grows it and keeps what it holds: clearing it then would drop the marks of
    // entries without a node (hidden by the sold filter or the qualifier) only when the tree happens to end there.
    GrowTo(std::labs(tags.back()));
    // The sign carries the mark: tag -7 marks position 7, tag 7 clears it. Position 0 has no
    // negative form, so the root is stored unmarked. In category-pick mode each marked tag
    // overwrites the pick, so the last one in the list stays.
    for (size_t n = 0; n < tags.size(); ++n) {
        const long b = std::labs(tags[n]);
        GrowTo(b);
        if (tags[n] < 0) {
            s.bSelMarks[size_t(b)] = true;
            if (s.bCategoryPick) {
                s.sPickedCategory = n < texts.size() ? texts[n] : QString();
                s.lPickedCategoryCode = size_t(b) < GLOBAL.lCOAIdxCode.size() ? GLOBAL.lCOAIdxCode[size_t(b)] : 0;
            }
        } else {
            s.bSelMarks[size_t(b)] = false;
        }
    }
}

bool AnyChartEntrySelected() {
    const auto& marks = S().bSelMarks;
    return std::find(marks.begin(), marks.end(), true) != marks.end();
}

long ChartSelectionBound() { return long(S().bSelMarks.size()) - 1; }

bool AnyChartAccountSelected(const std::vector<int32_t>& codes, const std::vector<int16_t>& types) {
    // The count in element 0 is capped by the shorter array: a count of 10 with only 8 types stops
    // at position 7.
    const long count = codes.empty() ? 0 : std::min<long>(codes[0], long(std::min(codes.size(), types.size())) - 1);
    for (long i = 1; i <= count; ++i)
        if (types[size_t(i)] >= 4 && IsChartEntrySelected(i)) return true;
    return false;
}

void SetChartSelectionWindow(std::function<void()> window) { S().window = std::move(window); }

bool ShowChartSelectionWindow(int fiscalYear, int period, int calendarYear) {
    if (!S().window) return false;
    ChartSelectionState& s = S();
    s.fiscalYear = fiscalYear;
    s.period = period;
    s.calendarYear = calendarYear;
    // The destructor clears the period on every way out, also when the callback throws, so later
    // calls fall back to the loaded year.
    struct Reset {
        ~Reset() { S().fiscalYear = S().period = S().calendarYear = 0; }
    } reset;
    s.window();
    return true;
}

int ChartSelectionYear() { return S().fiscalYear > 0 ? S().fiscalYear : GLOBAL.IYear; }

int ChartSelectionPeriod() {
    return std::clamp(S().fiscalYear > 0 ? S().period : int(GLOBAL.ITodayMonth), 1, 12);
}

QString ChartSelectionMonthText() {
    const int period = ChartSelectionPeriod();
    // Without a given calendar year, the offset of the period's month from the loaded fiscal year
    // is applied to the shown year: an offset of 1 turns 2008 into 2009.
    const int year = S().fiscalYear > 0 && S().calendarYear > 0
                         ? S().calendarYear
                         : ChartSelectionYear() + (app::YearOfFiscalMonth(period) - app::FiscalYearNumber());
    return app::FiscalMonthAbbr(period) + QLatin1Char(' ') + QString::number(year);
}

void SetCategoryPickMode(int flag) { S().bCategoryPick = flag; }
int IsCategoryPickMode() { return S().bCategoryPick; }
void SizeChartSelection(long n) { S().bSelMarks.assign(size_t(std::max(n, 0L)) + 1, false); }
void SetPickedCategoryCode(long code) { S().lPickedCategoryCode = code; }
long GetPickedCategoryCode() { return S().lPickedCategoryCode; }
QString GetPickedCategoryName() { return S().sPickedCategory; }

void SelectPickedCategory() {
    ChartSelectionState& s = S();
    if (s.lPickedCategoryCode < 1) return;
    const long count = GLOBAL.lCOAIdxCode.empty() ? 0 : std::min<long>(GLOBAL.lCOAIdxCode[0], long(GLOBAL.lCOAIdxCode.size()) - 1);
    for (long i = 1; i <= count; ++i) {
        if (GLOBAL.lCOAIdxCode[size_t(i)] != s.lPickedCategoryCode) continue;
        // A store too short for i is replaced by an unmarked one of bounds 0..count, which keeps
        // the write below in range.
        if (i > ChartSelectionBound()) SizeChartSelection(count);
        s.bSelMarks[size_t(i)] = true;
        return;
    }
}

}  // namespace pickers
