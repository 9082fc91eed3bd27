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
// its order, those the user may not open left out.
void LoadEntityList(QStringList& names);

// Whether the current user may open the entity. With no user profiles installed nothing is denied; once they are,
// the users subsystem installs its check with SetEntityAccessCheck (an empty function allows everything).
bool EntityAccessAllowed(int16_t entityNo);
void SetEntityAccessCheck(std::function<bool(int16_t entityNo)> check);

// The settings of GLOBAL.IEntityNo for GLOBAL.IYear: the entity read (fullRead = the reader's variant), the
// entity's name into sEntityOrFamilyName, and the fiscal calendar switched to the entity's calendar with the run's
// year (month days rotated, IPeriod following its month). reloadIndexes also reloads the account and payee
// display orders and clears the chart-of-accounts selection.
void LoadEntitySettings(bool fullRead, bool reloadIndexes);
// Clears the chart-of-accounts selection (installed by the selection services; nothing to clear without them).
void SetChartSelectionReset(std::function<void()> reset);

}  // namespace report
