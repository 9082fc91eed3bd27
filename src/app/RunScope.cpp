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

YearRangePlace YearRangePlaceOf(int fromMonth, int fromYear, int toMonth, int toYear, const QString& calendar) {
    const int y = calendar.right(4).trimmed().toInt();
    int fromShift = 0;
    int toShift = 0;
    if (calendar.left(36) != QLatin1String("JanFebMarAprMayJunJulAugSepOctNovDec")) {
        const int j = (calendar.indexOf(QStringLiteral("Jan")) + 1) / 3 + 1;  // the fiscal month that is January
        fromShift = fromMonth >= j ? 1 : 0;
        toShift = toMonth >= j ? 1 : 0;
    }
    if (y + fromShift < fromYear || y + toShift > toYear) return {};
    return {toYear - (y + toShift) + 1, (toYear - toShift) - (fromYear - fromShift) + 1};
}

void SetYearRangePosition(int fromMonth, int fromYear, int toMonth, int toYear, const QString& calendar) {
    const YearRangePlace place = YearRangePlaceOf(fromMonth, fromYear, toMonth, toYear, calendar);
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
    if (state().runStepCount > 0 && !(IsFirstYearInRange() && IsLastYearInRange()))
        return state().runEntityName + QLatin1Char(' ') + app::ShortFiscalYearText(GLOBAL.sCalendar);
    return state().runEntityName;
}

void SetFamiliesChanged(bool changed) { state().familiesChanged = changed; }
bool FamiliesChanged() { return state().familiesChanged; }

}  // namespace app
