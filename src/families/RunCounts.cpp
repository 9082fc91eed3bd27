/*
 * Turns a chosen name into the numbers a report run is sized by, and stores them through the app
 * setters. The Set functions settle the run mode first, then ask one of the counting functions.
 * Those resolve the name to a number, read the tables through small wrappers, and run each read as
 * a step of a runner that words errors with the name concerned. The year count of a family is
 * built from the year counts of its members.
 */
#include "families/RunCounts.h"

#include <algorithm>
#include <vector>

#include "app/CommonArea.h"
#include "app/RunScope.h"
#include "db/EntityTable.h"
#include "db/SqlExecutor.h"
#include "db/YearList.h"
#include "families/EntityFamilyTable.h"
#include "families/FamilyTable.h"
#include "platform/ErrorBox.h"
#include "platform/UiService.h"

namespace families {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// ---- the reads the counts need, through the Entity and family table modules

int32_t entityNoOf(const QString& name) { return db::entity::GetEntityNo(name.trimmed()); }

// CountFamilyYears passes numbers that familyEntityNos widened from int16_t, so narrowing them
// back loses nothing.
QString entityName(int32_t entityNo) { return db::entity::GetEntityName(static_cast<int16_t>(entityNo)); }

int32_t familyNoByName(const QString& name) { return family::FamilyNoByName(name); }

int entityFamilyCount(int32_t familyNo) { return entity_family::EntityFamilyCount(static_cast<int16_t>(familyNo)); }

// The family's members in the order a report run takes them.
std::vector<int32_t> familyEntityNos(int32_t familyNo) {
    std::vector<int32_t> numbers;
    db::RecordSetPtr rs;
    bool found = false;
    entity_family::EntityFamilySQLRangeExist(static_cast<int16_t>(familyNo), rs, found, false);
    while (found) {
        int16_t entityNo = 0;
        entity_family::EntityFamilySQLRangeRead(rs, entityNo, found);
        // The read itself can clear the flag; testing it again keeps the leftover 0 out of the
        // list when no row came back.
        if (found) numbers.push_back(entityNo);
    }
    entity_family::EntityFamilySQLClose(rs);
    return numbers;
}

// The handler captures both texts by value, so it does not depend on the caller's temporaries when
// an error is reported later.
platform::StepRunner countRunner(const QString& context, const QString& name) {
    return platform::StepRunner([context, name](const platform::RuntimeError& e) {
        return QStringLiteral("Error:") + platform::SignedNumberText(e.number()) + QLatin1Char(' ') + e.description() +
               kCrLf + context + kCrLf + name;
    });
}

// A run mode other than family or entity is reported and then taken as a family.
int checkedRunMode(int runMode, const QString& name) {
    if (runMode == app::kRunFamily || runMode == app::kRunEntity) return runMode;
    platform::MessageBoxRequest box;
    box.text = QStringLiteral("Invalid optFamilyor Entity") + platform::SignedNumberText(runMode) + kCrLf +
               QStringLiteral("Name:") + kCrLf + name + kCrLf + QStringLiteral("Assume Family");
    box.title = GLOBAL.sTitle;
    platform::ui().messageBox(box);
    return app::kRunFamily;
}
}  // namespace

void SetRunStepCount(const QString& name, int runMode) {
    // Only the chosen branch is evaluated, so just one of the two counts reads the tables.
    app::SetRunStepCount(checkedRunMode(runMode, name) == app::kRunEntity ? EntityYearCount(name)
                                                                          : CountFamilyYears(name));
}

void SetRunEntityCount(const QString& name, int runMode) {
    // Entity mode gives 1 without looking the name up.
    app::SetRunEntityCount(checkedRunMode(runMode, name) == app::kRunEntity ? 1 : CountFamilyEntities(name));
}

void CountEntityYears(const QString& entityName) { app::SetEntityYearCount(EntityYearCount(entityName)); }

int EntityYearCount(const QString& entityName) {
    int count = 0;
    int32_t entityNo = 0;
    int years = 0;
    auto run = countRunner(QStringLiteral("while geting number of years for Entity"), entityName);
    run.step([&] { entityNo = entityNoOf(entityName); });
    run.step([&] { years = static_cast<int>(db::entity::RunYearList(static_cast<int16_t>(entityNo)).years.size()); });
    // Must come before the minimum of 1 below, so that an aborted count returns 0 instead of 1.
    if (run.aborted()) return count;
    count = std::max(1, years);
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
        // Looks at this function's runner only. EntityYearCount has its own, and an abort there
        // adds 0 for that entity.
        if (run.aborted()) break;
        QString name;
        // An entity whose name step fails adds nothing. Members with 5, 0 and 2 years give 5 + 1 +
        // 2 = 8, since an empty list counts 1.
        if (run.step([&] { name = entityName(entityNo); })) count += EntityYearCount(name);
    }
    return count;
}

}  // namespace families
