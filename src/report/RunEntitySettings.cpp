#include "report/RunEntitySettings.h"

#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "app/RunNotices.h"
#include "chart/AccountIndexTable.h"
#include "chart/EntityBooksCheck.h"
#include "chart/PayeeIndexTable.h"
#include "db/EntityTable.h"
#include "db/SqlLiterals.h"
#include "families/EntityFamilyTable.h"
#include "families/FamilyTable.h"
#include "platform/ErrorBox.h"
#include "users/UserProfiles.h"

namespace report {
namespace {

std::function<bool(int16_t)>& accessCheck() {
    static std::function<bool(int16_t)> check;
    return check;
}

std::function<void()>& chartReset() {
    static std::function<void()> reset;
    return reset;
}

platform::StepRunner listRunner(const QString& context) {
    return platform::StepRunner([context](const platform::RuntimeError& e) {
        return QStringLiteral("Error:") + platform::SignedNumberText(e.number()) + QLatin1Char(' ') + e.description() +
               QStringLiteral("\r\n") + context;
    });
}

}  // namespace

void LoadFamilyList(QStringList& names) {
    names.clear();
    auto run = listRunner(QStringLiteral("While loading data from family file"));
    platform::RecordSetPtr rs;
    bool found = false;
    run.step([&] { families::family::FamilySQLRangeExist(rs, found); });
    while (found && !run.aborted()) {
        int16_t familyNo = 0;
        QString name;
        // Ignore on a failed row ends the list with the names read so far: the read stops before it moves on to the
        // next row, so going on would read the same row again and show the same box without end.
        if (!run.step([&] { families::family::FamilySQLRangeRead(rs, familyNo, name, found); })) break;
        if (found) names << name;
    }
    families::family::FamilySQLClose(rs);
}

void LoadEntityList(QStringList& names, bool completeAllEntities) {
    names.clear();
    auto run = listRunner(QStringLiteral("While loading Entity data from family file"));
    int16_t familyNo = 0;
    if (completeAllEntities) run.step([&] { families::entity_family::SyncAllEntitiesFamily(); });
    run.step([&] { familyNo = families::family::AllEntitiesFamilyNo(); });
    platform::RecordSetPtr rs;
    bool found = false;
    run.step([&] { families::entity_family::EntityFamilyFetchEntities(familyNo, rs, found, false); });
    for (; found && rs && rs->isOpen() && !rs->eof() && !run.aborted(); rs->MoveNext()) {
        int16_t entityNo = 0;
        QString name;
        run.step([&] {
            families::entity_family::EntityFamilyReadEntityNo(rs, entityNo);
            name = db::GetFieldText(QStringLiteral("Entity_Name"), rs);
        });
        // A repeated membership row names its entity once; an entity numbered below 1 is no entity to run.
        if (entityNo >= 1 && EntityAccessAllowed(entityNo) && !names.contains(name.trimmed())) names << name.trimmed();
    }
    families::entity_family::EntityFamilySQLClose(rs);
    // Read only: the entities the completion would add, after the family's own, as the list would show them.
    if (!completeAllEntities && !run.aborted())
        run.step([&] {
            for (const auto& [entityNo, name] : families::entity_family::EntitiesOutsideAllEntities())
                if (EntityAccessAllowed(entityNo) && !names.contains(name.trimmed())) names << name.trimmed();
        });
}

bool EntityAccessAllowed(int16_t entityNo) {
    if (!users::UserProfilesInstalled() || !accessCheck()) return true;
    return accessCheck()(entityNo);
}

void SetEntityAccessCheck(std::function<bool(int16_t)> check) { accessCheck() = std::move(check); }

void SetChartSelectionReset(std::function<void()> reset) { chartReset() = std::move(reset); }

bool LoadEntitySettings(bool fullRead, bool reloadIndexes) {
    // The Entity table's read itself, not the legacy header read: a failing statement already has the executor's
    // box with its Retry, and the legacy file-error box would ask a second time for the same failure. The
    // month-length text (MNT) is not made again for the run's year either: a run takes its month days from the
    // calendar (SwitchFiscalCalendar), and nothing of a run reads that text.
    db::entity::EntityRow row;
    row.entityNo = static_cast<int16_t>(GLOBAL.IEntityNo);
    db::entity::USRSQLRead(row, GLOBAL.ICommon, GLOBAL.dUserAmt, fullRead);
    GLOBAL.sEntityOrFamilyName = row.Entity_Name.trimmed();
    GLOBAL.ICommon[50] = row.Entity_Type;  // the header word of the entity's type
    // Once an entity in a run: its accounts and indexes checked, the damage read in a stated way and named.
    chart::CheckEntityBooks();
    if (reloadIndexes) {
        GLOBAL.lActIdx.assign(101, 0);
        GLOBAL.lPayIdx.assign(101, 0);
        if (chartReset()) chartReset()();
        chart::account_index::LoadAccountIndex();
        chart::payee_index::LoadPayeeIndex();
    }
    if (app::InReportRun() && !IsCalendarString(row.Calendar)) return false;
    app::SwitchFiscalCalendar(row.Calendar);
    return true;
}

bool IsCalendarString(const QString& calendar) {
    static const QString kMonths = QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec");
    // 40 characters at most, as the column holds them: a longer text would keep its tail after the year.
    if (calendar.size() < 36 || calendar.size() > 40) return false;
    const qsizetype start = kMonths.indexOf(calendar.left(3));
    if (start < 0 || start % 3 != 0) return false;
    return calendar.left(36) == kMonths.mid(start) + kMonths.left(start);
}

QString DamagedCalendarMessage(const QString& entityName, const QString& calendar) {
    const QString held = calendar.trimmed().isEmpty() ? QStringLiteral("nothing")
                                                      : QLatin1Char('"') + calendar.left(60) + QLatin1Char('"');
    return QStringLiteral("The calendar of \"") + entityName.trimmed() + QStringLiteral("\" holds ") + held +
           QStringLiteral(", which is no fiscal calendar: twelve month abbreviations in order from the first month of "
                          "the fiscal year (\"JanFebMarAprMayJunJulAugSepOctNovDec\" or \"AprMayJun...Mar\"), then "
                          "the year.\r\nIts periods and years cannot be read.\r\nThe report was not run.");
}

}  // namespace report
