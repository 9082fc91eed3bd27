#pragma once
// The names a report choice carries, looked up in the books of the entities its run goes to before anything runs:
// the account qualifier above all, which the selection window and the report runner check alike, so that a choice
// that would list nothing (an account qualifier no account of the run passes) is named, never shown as an empty
// report. Reads only.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "report/ReportRun.h"

namespace report::run {

// The entities the run of the choice goes to: the chosen entity, or the family's members the run walks (not deleted,
// numbered 1 and up), those the user may not open left out.
std::vector<int16_t> ChoiceEntities(const RunChoice& choice);

// The first 10 names, quoted and joined by ", ", "..." after them when there are more.
QString ShownNames(const QStringList& names);
// The names held nearest to the one asked for (the longest beginning in common first, then in order), at most 10,
// quoted and joined; "nothing" when there are none.
QString NearestNames(QStringList held, const QString& wanted);
// "Unknown KIND "WANTED" (the entity "E" has: HELD)" or "(the members of the family "F" have: HELD)".
QString UnknownNameText(const QString& kind, const QString& wanted, const RunChoice& choice, const QString& heldNames);

// Whether the reports of the group choose their accounts by the account qualifier: every group but the payee lists
// (9, whose window shows the payee sets in the qualifier's place) and the data files (12).
bool GroupTakesQualifier(int group);
// The qualifier (every pass of a list "A;B") that no account of the choice's entities passes, as the text that names
// it and the qualifiers they hold; nullopt when each pass finds an account, when the text is empty, or when the
// group takes no qualifier. The run would show an empty report for it.
std::optional<QString> UnknownQualifierText(const QString& qualifier, const RunChoice& choice);

}  // namespace report::run
