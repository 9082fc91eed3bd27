#pragma once
// The notices of a report run: what an engine found damaged in the books and read in a stated way instead of
// changing the figures silently (a transaction without a valid date, a year file without balances). Each text is
// kept once, in the order given (app/RunNotices.h holds them, so that the table modules below may add theirs); the
// run loop starts with none and, when the run ends, shows them together in one box (the report runner writes it to
// its log like every box). The same box tells, first, where the report shows less than the user chose (the last
// year of a Month & Year range only).
#include <QList>
#include <QString>
#include <QStringList>

namespace report {

void AddRunNotice(const QString& text);
// Clears the damage notices and the note on what the report shows.
void ClearRunNotices();
// What the report shows instead of the user's choice, told before any damage; "" none.
void SetShownChoiceNotice(const QString& text);
// One more line of it (kept once): where a step shows less than or otherwise than its own options ask.
void AddShownChoiceNotice(const QString& text);
// "This report shows the last year of the range only: 2008 of the chosen 2006 - 2008."
QString LastYearOnlyNotice(int firstYear, int lastYear);
QStringList RunNotices();
// The box's text: "" when there are none.
QString RunNoticeText();

// The notice of a year file that holds accounts but not one Balances row: its balances open at .00.
QString MissingBalancesNotice(int entityNo, int year);
// Adds MissingBalancesNotice to the run's notices; the years of an entity beyond a few are told in one notice with
// their count, first and last (a year list of thousands of years without books gives one line).
void AddMissingBalancesNotice(int entityNo, int year);
// The one check of a step's year for the report groups that read balances: once a run for each entity and year,
// a year that holds not one Balances row while other years of the entity hold them is named with
// MissingBalancesNotice.
void NoteYearWithoutBalances(int entityNo, int year);
// The same check for many years of an entity at once (years a run passes over without a step): two reads of the
// books at most, whatever the number of years.
void NoteYearsWithoutBalances(int entityNo, const QList<int>& years);
// Books whose Balances table lost its key: an account held by two rows of the step's year stops the run with one
// box naming it (called by NoteYearWithoutBalances; books keyed by entity, account and year are not asked).
void CheckRepeatedBalancesRows(int entityNo, int year);
// Whether the reports of a group read the Balances rows (every group but those of payees, 7 and 9).
bool GroupReadsBalances(int group);

}  // namespace report
