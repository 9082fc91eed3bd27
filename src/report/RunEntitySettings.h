#pragma once
// Report-module services of a run: the family and entity lists of the selection dialog (limited to the entities
// the user may open), and loading the settings of the entity a run step is for.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace report {

// The family names in the order of the Family table's range reader.
void LoadFamilyList(QStringList& names);
// Every entity that is not deleted joins "(All Entities)" first; then the names of that family's entities in
// its order, those the user may not open left out. Without completeAllEntities nothing is written: the entities
// that would join the family follow its own in entity-number order (a run that is refused changes no books).
void LoadEntityList(QStringList& names, bool completeAllEntities = true);

// Whether the current user may open the entity. With no user profiles installed nothing is denied; once they are,
// the users subsystem installs its check with SetEntityAccessCheck (an empty function allows everything).
bool EntityAccessAllowed(int16_t entityNo);
void SetEntityAccessCheck(std::function<bool(int16_t entityNo)> check);

// The settings of GLOBAL.IEntityNo for GLOBAL.IYear: the entity read (fullRead = the reader's variant), the
// entity's name into sEntityOrFamilyName, and the fiscal calendar switched to the entity's calendar with the run's
// year (month days rotated, IPeriod following its month). reloadIndexes also reloads the account and payee
// display orders and clears the chart-of-accounts selection.
// In a report run an entity whose calendar is no calendar string (IsCalendarString: "xyz", empty, the months
// in another case or order) would have its periods and years read as some other calendar's, another year's figures
// under the heading of the chosen one: there the calendar is left as it was and the answer is false, and the run
// stops with DamagedCalendarMessage. True otherwise.
bool LoadEntitySettings(bool fullRead, bool reloadIndexes);
// True when a calendar string's first 36 characters are the twelve month abbreviations in calendar order from one of
// them ("AprMay...Mar", each as written: "Jan", never "jan" or "JAN") and it holds 40 characters at most, the only
// form every routine of the fiscal calendar reads right. The year after the months is not asked: a report run puts
// its own year there.
bool IsCalendarString(const QString& calendar);
// The box that stops a run at an entity whose calendar is no calendar string; it names the entity and what the
// calendar holds.
QString DamagedCalendarMessage(const QString& entityName, const QString& calendar);
// Clears the chart-of-accounts selection (installed by the selection services; nothing to clear without them).
void SetChartSelectionReset(std::function<void()> reset);

}  // namespace report
