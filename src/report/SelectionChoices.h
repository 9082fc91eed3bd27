#pragma once
// What the report selection dialog needs of the books and the settings apart from its controls: the family and
// entity names of its boxes, the first entity and year of a choice, the entity-settings load on a choice change,
// the accounts of a journal kind, the names of the report-list lines and the custom-report section of a group.
// The family and entity lists come from the report module's lists (deleted entities and access limits applied).
#include <QString>
#include <QStringList>
#include <vector>

#include "pickers/AccountLookup.h"

namespace report::selection {

// The caption of the group's option button ("&1 Income && Cash Flow" ...; group 1..12, else "").
QString GroupCaption(int group);
// "Report Group:" and the caption from its fourth character on ("Report Group:Income && Cash Flow").
QString CustomReportSection(int group);
// The group's caption as a plain name ("Income & Cash Flow"), for the recent list.
QString GroupName(int group);

// Names for the Family and the Entity box. The entity names complete "(All Entities)" first unless told not to
// (the report runner's list of names reads only).
QStringList ReadFamilyNames();
QStringList ReadEntityNames(bool completeAllEntities = true);
// The entities the Entity box leaves out because the Entity table holds them only under a number that is no entity
// number (NULL, a fraction, below 1), in the report runner's words, each given once for the books the program is
// connected to: those not given before. The box that names them is the dialog's.
QStringList UntoldDamagedEntityNumbers();

// The first step of a choice: the first member (stored order) of the family that has years and that the user may
// open, with its latest year;
// for an entity the entity with its latest year. False when there is none.
bool FirstChoiceEntity(const QString& name, bool family, int& entityNo, int& year);
// The entity-settings load of a choice change: the entity becomes current with the year, its settings and
// calendar, and is the run's last loaded entity.
void LoadChoiceEntitySettings(int entityNo, int year);
// Whether a member of the family that its run reads (the user may open it, it has years) holds an account of that
// number (IsAccountNumberText) or of that whole name (case aside): the accounts a family's transactions by account
// list.
bool FamilyHoldsAccount(const QString& family, const QString& account);
// The accounts of every member the family's run reads, as the account list shows them: one row a name (capitals and
// small letters alike, blanks at either end aside), the row of the first member holding it, in the order of the names.
std::vector<pickers::AccountListRow> FamilyAccountRows(const QString& family);
// The names of the family's accounts (FamilyAccountRows) that begin with the text, capitals and small letters alike.
QStringList FamilyAccountNamesBeginningWith(const QString& family, const QString& text);
// The account list over the family's accounts (FamilyAccountRows), starting at the typed name: the name chosen, ""
// when none was. The run takes it in every member that holds an account of that name.
QString SelectFamilyAccount(const QString& family, const QString& typed);

// The text of a built-in line of the report list: the engine's name, else an interim name until the group's
// engine registers its names. Negative numbers of group 10 are its heading lines.
QString ReportLineText(int group, int reportNo);

// The current entity's accounts of journal kind 1..12 in chart order without the accounts inactive this year
// (13: all accounts, in account-number order); texts are "name (number)". defaultLine: the 0-based line of the
// kind's default account (the entity's journal lJournal when it belongs to the kind, else 0).
void LoadJournalAccounts(int kind, std::vector<long>& numbers, QStringList& texts, int& defaultLine);
// The same list for a family: the journal accounts of every member its run reads (each member's accounts inactive in
// its latest year dropped), one line a number, as the family's run takes the account chosen: the account of that
// number in each member that holds it among the kind's accounts. A line names the account's names in the members
// holding it, each name once ("First Harbor Checking / Trust Checking (2)"); the lines stand in chart order (kind
// 13: number order), a member's own order kept among accounts of one chart code. defaultLine: the loaded entity's
// journal lJournal when that entity lists it, else 0.
void LoadFamilyJournalAccounts(const QString& family, int kind, std::vector<long>& numbers, QStringList& texts,
                               int& defaultLine);
bool IsJournalKindCode(int kind, long code);

// The month a report of the group is run as of, as the dialog's dates hold it: the period (fiscal month 1..12) and
// the calendar year of that month. Groups 1 to 4 and 11: the month over years (its last year); 5 to 7 and 10: the end
// of the month range; 8, 9 and 12: the last year of the year range, at its last period.
void SelectionAsOf(int group, int& period, int& calendarYear);
// The fiscal year (the year of the books, Balances.Yr) that the period of that calendar year belongs to under the
// current calendar (GLOBAL.sCalendar).
int FiscalYearOfPeriod(int period, int calendarYear);

// The period (IPeriod) the selection window starts with: today's month. The reports whose dates hold no month of
// their own (group 9's automatic entries, which show a month's balances and budgets) run for it, from the window
// and from the report runner alike; the entity-settings load moves it with the entity's calendar.
void TakeTodaysPeriod();

// Whether the securities reference databases are in the program folder (group 11's lists depend on them).
bool MasterSecuritiesExists();
bool UserSecuritiesExists();

}  // namespace report::selection
