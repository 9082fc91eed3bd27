#include "app/RunScope.h"

#include <vector>

#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "db/EntityTable.h"
#include "db/SqlExecutor.h"
#include "families/EntityFamilyTable.h"
#include "families/FamilyTable.h"
#include "platform/ErrorBox.h"
#include "platform/UiService.h"

namespace app {
namespace {
RunScopeState& state() { return GLOBAL.RunScope; }
const QString kCrLf = QStringLiteral("\r\n");

// ---- the reads the counts need, through the Entity and family table modules

int32_t entityNoOf(const QString& name) { return db::entity::GetEntityNo(name.trimmed()); }

QString entityYearList(int32_t entityNo) {
    QString years;
    db::entity::GetEntityYearList(static_cast<int16_t>(entityNo), years);
    return years;
}

QString entityName(int32_t entityNo) { return db::entity::GetEntityName(static_cast<int16_t>(entityNo)); }

int32_t familyNoByName(const QString& name) { return families::family::FamilyNoByName(name); }

int entityFamilyCount(int32_t familyNo) { return families::entity_family::EntityFamilyCount(static_cast<int16_t>(familyNo)); }

// The family's members in the order a report run takes them.
std::vector<int32_t> familyEntityNos(int32_t familyNo) {
    std::vector<int32_t> numbers;
    db::RecordSetPtr rs;
    bool found = false;
    families::entity_family::EntityFamilySQLRangeExist(static_cast<int16_t>(familyNo), rs, found, false);
    while (found) {
        int16_t entityNo = 0;
        families::entity_family::EntityFamilySQLRangeRead(rs, entityNo, found);
        if (found) numbers.push_back(entityNo);
    }
    families::entity_family::EntityFamilySQLClose(rs);
    return numbers;
}

platform::StepRunner countRunner(const QString& context, const QString& name) {
    return platform::StepRunner([context, name](const platform::RuntimeError& e) {
        return QStringLiteral("Error:") + platform::SignedNumberText(e.number()) + QLatin1Char(' ') + e.description() +
               kCrLf + context + kCrLf + name;
    });
}

// A run mode other than family or entity is reported and then taken as a family.
int checkedRunMode(int runMode, const QString& name) {
    if (runMode == kRunFamily || runMode == kRunEntity) return runMode;
    platform::MessageBoxRequest box;
    box.text = QStringLiteral("Invalid optFamilyor Entity") + platform::SignedNumberText(runMode) + kCrLf +
               QStringLiteral("Name:") + kCrLf + name + kCrLf + QStringLiteral("Assume Family");
    box.title = GLOBAL.sTitle;
    platform::ui().messageBox(box);
    return kRunFamily;
}
}  // namespace

void SetRunStepCount(const QString& name, int runMode) {
    state().runStepCount =
        checkedRunMode(runMode, name) == kRunEntity ? EntityYearCount(name) : CountFamilyYears(name);
}
int GetRunStepCount() { return state().runStepCount; }
void SetRunStepIdx(int index) { state().runStepIdx = index; }
int GetRunStepIdx() { return state().runStepIdx; }
bool IsFirstRunStep() { return state().runStepIdx == 1; }
bool IsLastRunStep() { return state().runStepIdx == state().runStepCount; }

void SetRunEntityCount(const QString& name, int runMode) {
    state().runEntityCount = checkedRunMode(runMode, name) == kRunEntity ? 1 : CountFamilyEntities(name);
}
int GetRunEntityCount() { return state().runEntityCount; }
void SetRunEntityIdx(int index) { state().runEntityIdx = index; }
int GetRunEntityIdx() { return state().runEntityIdx; }

void CountEntityYears(const QString& entityName) { state().entityYearCount = EntityYearCount(entityName); }
void SetEntityYearCount(int count) { state().entityYearCount = count; }
int GetEntityYearCount() { return state().entityYearCount; }
void SetEntityYearIdx(int index) { state().entityYearIdx = index; }
int GetEntityYearIdx() { return state().entityYearIdx; }
bool IsFirstEntityYear() { return state().entityYearIdx == 1; }
bool IsLastEntityYear() { return state().entityYearIdx == state().entityYearCount; }

void SetYearRangePosition(int fromMonth, int fromYear, int toMonth, int toYear, const QString& calendar) {
    const int y = calendar.right(4).trimmed().toInt();
    int fromShift = 0;
    int toShift = 0;
    if (calendar.left(36) != QLatin1String("JanFebMarAprMayJunJulAugSepOctNovDec")) {
        const int j = (calendar.indexOf(QStringLiteral("Jan")) + 1) / 3 + 1;  // the fiscal month that is January
        fromShift = fromMonth >= j ? 1 : 0;
        toShift = toMonth >= j ? 1 : 0;
    }
    if (y + fromShift < fromYear || y + toShift > toYear) {
        state().yearInRangeIdx = 0;
        state().yearInRangeCount = 0;
        return;
    }
    state().yearInRangeIdx = toYear - (y + toShift) + 1;
    state().yearInRangeCount = (toYear - toShift) - (fromYear - fromShift) + 1;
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

int EntityYearCount(const QString& entityName) {
    int count = 0;
    int32_t entityNo = 0;
    QString years;
    auto run = countRunner(QStringLiteral("while geting number of years for Entity"), entityName);
    run.step([&] { entityNo = entityNoOf(entityName); });
    run.step([&] { years = entityYearList(entityNo); });
    if (run.aborted()) return count;
    count = static_cast<int>(years.count(QLatin1Char('|'))) + 1;
    return count;
}

int CountFamilyEntities(const QString& familyName) {
    int count = 0;
    int32_t familyNo = 0;
    auto run = countRunner(QStringLiteral("while geting number of Entities from family file for family"), familyName);
    run.step([&] { familyNo = familyNoByName(familyName); });
    run.step([&] { count = entityFamilyCount(familyNo); });
    return count;
}

int CountFamilyYears(const QString& familyName) {
    int count = 0;
    int32_t familyNo = 0;
    std::vector<int32_t> entities;
    auto run = countRunner(QStringLiteral("while geting number of years from family file for family"), familyName);
    run.step([&] { familyNo = familyNoByName(familyName); });
    run.step([&] { entities = familyEntityNos(familyNo); });
    for (const int32_t entityNo : entities) {
        if (run.aborted()) break;
        QString name;
        if (run.step([&] { name = entityName(entityNo); })) count += EntityYearCount(name);
    }
    return count;
}

}  // namespace app
