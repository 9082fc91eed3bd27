/*
 * Keeps the position of a report run in GLOBAL.RunScope, where the setters write it and the
 * queries compare an index with 1 or with its count. Indexes count from 1, and there is one shared
 * position, so a setter call replaces what later queries see. YearRange computes a fiscal year's
 * place without touching that state; SetYearRangePosition stores the result.
 */
#include "app/RunScope.h"

#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"

namespace app {
namespace {
RunScopeState& state() { return GLOBAL.RunScope; }
}  // namespace

void SetRunStepCount(int count) { state().runStepCount = count; }
int GetRunStepCount() { return state().runStepCount; }
void SetRunStepIdx(int index) { state().runStepIdx = index; }
int GetRunStepIdx() { return state().runStepIdx; }
bool IsFirstRunStep() { return state().runStepIdx == 1; }
bool IsLastRunStep() { return state().runStepIdx == state().runStepCount; }

void SetRunEntityCount(int count) { state().runEntityCount = count; }
int GetRunEntityCount() { return state().runEntityCount; }
void SetRunEntityIdx(int index) { state().runEntityIdx = index; }
int GetRunEntityIdx() { return state().runEntityIdx; }

void SetEntityYearCount(int count) { state().entityYearCount = count; }
int GetEntityYearCount() { return state().entityYearCount; }
void SetEntityYearIdx(int index) { state().entityYearIdx = index; }
int GetEntityYearIdx() { return state().entityYearIdx; }
bool IsFirstEntityYear() { return state().entityYearIdx == 1; }
bool IsLastEntityYear() { return state().entityYearIdx == state().entityYearCount; }

YearRange::YearRange(int fromMonth, int fromYear, int toMonth, int toYear, const QString& calendar)
    : fromYear_(fromYear), toYear_(toYear) {
    // With January as first fiscal month both shifts stay 0. Otherwise a fiscal year bears the
    // year it starts in, and its months from January on fall in the next one: with July first,
    // "Jan" is at offset 18, so j is 19 / 3 + 1 = 7.
    if (calendar.left(36) != QLatin1String("JanFebMarAprMayJunJulAugSepOctNovDec")) {
        const int j = (calendar.indexOf(QStringLiteral("Jan")) + 1) / 3 + 1;  // the fiscal month that is January
        fromShift_ = fromMonth >= j ? 1 : 0;
        toShift_ = toMonth >= j ? 1 : 0;
    }
}

YearRangePlace YearRange::placeOf(int year) const {
    if (year + fromShift_ < fromYear_ || year + toShift_ > toYear_) return {};
    // The index counts back from the latest year. With July first, month 1 of 2020 to month 12 of
    // 2023 gives shifts 0 and 1, hence a count of 3: 2022 has index 1 and 2020 index 3.
    return {toYear_ - (year + toShift_) + 1, (toYear_ - toShift_) - (fromYear_ - fromShift_) + 1};
}

void SetYearRangePosition(int fromMonth, int fromYear, int toMonth, int toYear, const QString& calendar) {
    // The fiscal year is the calendar's last 4 characters; text that is no number reads as 0.
    const YearRangePlace place =
        YearRange(fromMonth, fromYear, toMonth, toYear, calendar).placeOf(calendar.right(4).trimmed().toInt());
    state().yearInRangeIdx = place.index;
    state().yearInRangeCount = place.count;
}
int GetYearInRangeIdx() { return state().yearInRangeIdx; }
bool IsFirstYearInRange() { return state().yearInRangeIdx == 1; }
bool IsLastYearInRange() { return state().yearInRangeIdx == state().yearInRangeCount; }

void SetRunEntityName(const QString& name) { state().runEntityName = name; }
QString GetRunEntityName() { return state().runEntityName; }
void SetRunFamilyName(const QString& name) { state().runFamilyName = name; }
QString GetRunFamilyName() { return state().runFamilyName; }

QString RunEntityTitle() {
    // Being first and last at once means a range of one year, which needs no year in the title.
    if (state().runStepCount > 0 && !(IsFirstYearInRange() && IsLastYearInRange()))
        return state().runEntityName + QLatin1Char(' ') + app::ShortFiscalYearText(GLOBAL.sCalendar);
    return state().runEntityName;
}

void SetFamiliesChanged(bool changed) { state().familiesChanged = changed; }
bool FamiliesChanged() { return state().familiesChanged; }

}  // namespace app
