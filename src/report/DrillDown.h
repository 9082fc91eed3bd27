#pragma once
// Drill-down from a report line to its transactions: which months the clicked column of the report on screen
// stands for, and the key a line's text gives. The report window drives the selection dialog with them
// (ReportWindow::PopUpTransDrillDown).
#include <QString>

namespace report {

// The report on screen by its run's group and number (GLOBAL.IReportMenu, GLOBAL.JTITLE).
// Group 1, report 4 ("Income Statement") or 26 ("Cash-Flow Report").
bool IsPeriodAndYearIncomeReport();
// Group 1, report 6 (month- or quarter-to-date income analysis).
bool IsPeriodIncomeAnalysis();
// Group 1, report 8 or 27, or group 2, report 7 (the 12-month or 4-quarter statements).
bool IsTwelveMonthReport();
// Group 2, report 8 or 45 (12-month or 4-quarter balance sheet and cash accounts).
bool IsTwelveMonthBalanceReport();
// Groups 1 and 2: a report with a column for each month of the run's year (1-8, 1-9, 1-19, 1-20, 1-27, 1-28, 2-7,
// 2-8, 2-45).
bool HasMonthColumns(int group, int reportNo);
// Every statement of groups 1 and 2 (its month columns, its year to date, its columns over several years, the first
// day of its year) and the 12 month asset and liability information of group 4 (4-28): the reports a family member on
// another fiscal year is read in by the run's months, from its years that hold them, so that every figure of the run
// covers the same months for every member (a December 2008 year to date of a family whose first member keeps a
// January year is January to December 2008 for a member on a July year too). The member alone keeps its own year.
bool ReadsMembersByRunMonths(int group, int reportNo);

// The account a line drills down to where its account column shows something else (the symbol on the second line
// of a holding written in two lines): kept with the cell, the column's text unchanged.
void SetLineAccount(long row, long col, const QString& accountText);
// The account column's text of a line as the drill-down reads it: the account kept for it, else the text shown.
QString LineAccountText(long row, long col);

// The months of a clicked column: c the column, a the account column, cols the grid's column count, p the "as of"
// month. True when the column is one the drill-down can narrow to.
bool DrillDownPeriodFor(int group, int reportNo, int c, int a, int cols, int p, int& fromMonth, int& toMonth);
// The same for the report on screen: the grid's current column, its account column and its "as of" month
// (ShownRunPeriod).
bool DrillDownPeriod(int& fromMonth, int& toMonth);

// True when a figure of a holdings report (group 4) drills down: a cell of a figure column (amounts, quantities,
// prices, percents) on a line that names its account in the account column; the drill runs for that account over
// the year to the "as of" month, as from the name itself. The grid of the report on screen.
bool DrillsDownFromFigure(int group, long row, long col);

// The Month & Year the report on the window ran for (settings words 107, 108 and 109 as its run had them) and
// whether it ran for a family: the run loop notes them as a run starts, and a drill-down reads the clicked line's
// year from them, whatever the selection dialog shows since.
void NoteShownRun(int asOfMonth, int firstYear, int lastYear, bool family);
// The calendar the run's months are periods of (a family's first member's): the report's columns stand in its
// months, whichever member's calendar the run loaded last.
void NoteShownRunCalendar(const QString& calendar);
// The calendar the report on screen counted its months in (the common area's when no run noted one).
QString ShownRunCalendar();
// The "as of" month of the report on the window in that calendar: the run's noted month, IPeriod before any run.
int ShownRunPeriod();

// The years of the drill-down's months fromMonth..toMonth (fiscal months, as settings words 99 and 101 hold
// them) from row `row` of the report on screen, as settings words 100 and 102 count them: the year the row shows.
// That is the one year of the Month & Year the report ran for (NoteShownRun), the last one for a
// report that runs for the range's last year only, the year of the block the row lies in (report/YearBlocks.h), or
// the year a family's line names beside its member; a multi-year summary, which gives each year a column, the whole
// range. False for a report of another group than 1 to 4 and 11 (the years stay as they are).
bool DrillDownYears(long row, int fromMonth, int toMonth, int& fromYear, int& toYear);

// The name of the family member that row `row` of a family's report on screen belongs to: the member its entity
// column names (the member's abbreviation, else its name, with the fiscal year when the run covered several) among
// the members of `family`. Empty when the report on screen ran for an entity, or the row names no one member.
QString DrillDownMemberName(long row, const QString& family);

// After a drill-down into one member of a family: the family's figure weighs the member's amounts by its ownership
// share of each month, the transactions listed are the member's own. The text that says so, naming the shares of the
// drilled fiscal months fromMonth..toMonth of the fiscal year `fiscalYear`; empty when every month counts at 100 %.
QString DrillDownShareNotice(const QString& family, const QString& member, int fromMonth, int toMonth,
                             int fiscalYear);
// The fiscal year of fiscal month `month` that lies in year `year` as settings words 100 and 102 count it.
int DrillDownFiscalYear(int month, int year);

// The text without leading blanks and without a trailing number in parentheses ("  Cash (1204)" -> "Cash").
QString DrillDownKey(const QString& text);

}  // namespace report
