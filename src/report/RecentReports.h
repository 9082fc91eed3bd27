#pragma once
// The recent report list of the report window's File menu: the last nine reports run, most recent first, kept in
// QXWIN.INI [Report Group:File Menu] RecentFile1..RecentFile9 between runs. An entry names a report by its group
// and its name ("Income & Cash Flow: Income Statement"), so it survives renumbering of the lists.
//
// While the program runs the menu items are the list: this module models them (caption and visibility of each
// item) and the window mirrors the model into its menu. A hidden item keeps its last caption, which "Prev" and
// Ctrl+2 still run.
#include <QString>
#include <QStringList>
#include <array>

namespace report {

inline constexpr int kItems = 9;

// "QXWIN.INI" and its section.
QString RecentListFile();
QString RecentSection();

// A group option's caption from its fourth character on, "&&" reduced to "&" ("&5 Transaction Entries" ->
// "Transaction Entries").
QString GroupNameFromCaption(const QString& caption);
// "&" i " " entry TAB "Ctrl+" i, the entry's "&" doubled (a final "&" stays single).
QString RecentItemCaption(int i, const QString& entry);
// The entry of a caption: empty below 11 characters, else without its first 3 and last 7 characters, "&&" -> "&".
QString RecentItemEntry(const QString& caption);

// What a run from the list needs besides the entry's names: the group and report number, whether it is a custom
// report, the family (1) or entity (2) and its name, the dialog's dates as they were (the date range of the
// transaction reports, the month range, the years and the month over years: the settings words kRecentRunWords),
// and the box the report takes its subject from: the journal kind and account of the transaction entries, the
// account of the transactions by account, the payee of the transactions by payee. Stored beside the entry under
// RecentRun1..9; an entry written without one (an older list) runs by its names alone. The list itself stays
// "RecentFile1".."RecentFile9" as the suite reads it; the run beside it is ours because names alone are not enough
// to run a report again: two groups can hold a report of the same name, a custom report can share a built-in one's,
// and the user expects the family or entity, the dates and the account or payee the report had, not whatever the
// dialog shows now.
inline constexpr std::array<int, 11> kRecentRunWords = {80, 81, 99, 100, 101, 102, 105, 106, 107, 108, 109};
struct RecentRun {
    int group = 0;  // 0: none stored
    int reportNo = 0;
    bool custom = false;
    int choice = 0;  // 1 family, 2 entity, 0 none
    QString name;    // the family or entity
    std::array<int, kRecentRunWords.size()> words{};
    int journalKind = 0;       // group 5: 1..13, 0 none
    long journalAccount = 0;   // group 5: the account of the journal-account box, 0 its "All ..." line
    QString account;           // the Account box (group 6)
    QString payee;             // the Payee/or box (group 7), "NAME/FOR"
    // The months of the year the words' fiscal months were chosen in (the first 36 characters of the calendar of the
    // choice's first member, "JanFeb...Dec"); "" when not known (an older entry).
    QString calendar;
    bool stored() const { return group > 0; }
};
// The run's fiscal months (the from and to months of the period range and the month over years) moved from the
// year they were chosen in to the calendar given, so that they name the same calendar months (the years with them
// are calendar years already): an entry run again by another user, whose first member of the family keeps its year
// from July, runs December 2008 as December 2008. Unchanged when either calendar is not known.
void MoveRecentRunMonths(RecentRun& run, const QString& calendar);
// "v2;group;report;custom;choice;w1;...;w11;journal kind;journal account;name;account;payee;calendar", the texts
// percent-encoded (so that a ";" in a name stays inside its field); an entry without the calendar is still read. The older form without the leading "v2", the
// journal and the boxes ("group;report;custom;choice;w1;...;w11;name") is still read.
QString RecentRunText(const RecentRun& run);
// False (and run emptied) when the text is neither form.
bool ParseRecentRun(const QString& text, RecentRun& run);

struct RecentItem {
    QString caption;
    bool visible = false;
    RecentRun run;
};

// Item 0 is the separator above the list (only its visibility counts), items 1..9 the reports, and the visibility
// of "Clear Recentl&y Used List" (shown from the start).
struct RecentMenu {
    std::array<RecentItem, kItems + 1> items{};
    bool clearVisible = true;
    // The entries of the visible items, in order.
    QStringList visibleEntries() const;
};

// Whether two runs of one entry are the same run: the same report for the same family or entity, the same box
// (journal, account, payee) and the same dates of the kind the report's group takes (the date range of the
// transaction reports, or their period range when no dates were typed, the month and years, the period range or the year range); the dates of the other kinds,
// which the report does not read, do not count. A run not stored (an older entry) is the same as any.
bool SameRecentRun(const RecentRun& a, const RecentRun& b);
// What a run was run for, as the list shows it beside an entry that another entry of the same title shares:
// "Tarrow Woodworks LLC, Business Checking, Mar 1 07 - Sep 30 07". Empty for a run not stored.
QString RecentRunSubject(const RecentRun& run);
// The menu text of item i: its caption, and, when another shown item has the same entry, what its run was run
// for before the shortcut ("&1 Trans by Account: Transactions by Account (Tarrow Woodworks LLC, ...)\tCtrl+1").
QString RecentItemShownText(const RecentMenu& menu, int i);

// Reads RecentFile1..9: an empty value hides its item, any other shows it; a shown item 1 shows the separator and
// the Clear item.
void LoadRecentReports(RecentMenu& menu);
// Puts the entry first (compared without regard to case): an entry already listed with the same run (SameRecentRun)
// moves up, a full list drops its ninth entry. A run of the same title for another family or entity, box or dates
// is an entry of its own. The run's details go with the entry (an entry already listed takes the new ones).
void AddRecentReport(RecentMenu& menu, const QString& entry, const RecentRun& run = {});
// Writes the visible items' entries (and their runs) and empties the keys of hidden items.
void SaveRecentReports(const RecentMenu& menu);
// Drops the shown entries of a custom report that was deleted (its group number and title; an older entry without
// its run by its group's name, groupName): the later entries move up, and a list left empty hides the separator.
// The number of entries dropped.
int RemoveRecentCustomReport(RecentMenu& menu, int group, const QString& groupName, const QString& title);
// Hides the items, the separator and the Clear item; the captions stay.
void ClearRecentReports(RecentMenu& menu);
// The group name and report name of an entry (split at the first ": "); False when it has none.
bool SplitRecentEntry(const QString& entry, QString& groupName, QString& reportName);

}  // namespace report
