#pragma once
// The names a report choice carries, looked up in the books of the entities its run goes to before anything runs:
// the account qualifier above all, which the selection window and the report runner check alike, so that a choice
// that would list nothing (an account qualifier no account of the run passes) is named, never shown as an empty
// report. Reads only.
#include <QString>
#include <QStringList>
#include <QVariant>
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

// Whether a stored Entity_No or Family_No is a number a run can go to: a whole number from 1 to 32767. NULL, a text,
// a number below 1 or above and a fraction (0.5, 2.5: a reader would round it to another row's number) are not.
bool IsChoiceNumber(const QVariant& stored);
// The box text for a family or entity whose name the books hold only in rows whose number is no such number (no run
// can go to it), or nullopt: "The entity "A" is held in the books under the number 0.5, which is no entity number
// (1 and up): its Entity row is damaged." Reads only.
std::optional<QString> DamagedChoiceNumberText(bool family, const QString& name);
// The same text for every entity the Entity table holds only under such a number, in the order of the names: the
// entities the lists of entities leave out. Reads only.
QStringList DamagedEntityNumberTexts();

}  // namespace report::run
