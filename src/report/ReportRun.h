#pragma once
// The report run: the loop that calls the engine of the chosen report group once for every entity and year in
// scope (and once more per account qualifier of a qualifier list), the finishing steps on the report grid, and the
// sets of reports the loop treats apart. Headless: the selection dialog hands over its choices as a RunChoice and
// its side of the run (focus moves, date buttons, the families editor) as RunHooks; the report runner for tests
// fills both without windows.
#include <QString>
#include <functional>
#include <vector>

namespace report::run {

inline constexpr int kModePrint = 1;
inline constexpr int kModeScreen = 12;

// What the selection dialog holds when a run starts.
struct RunChoice {
    int group = 0;                   // IReportMenu: the set report-group option, 1..12
    int listPosition = 0;            // 1-based position of the selected line of the report list (0 = none)
    int reportNo = 0;                // the built-in report number of that line, or the custom report's JTITLE
    bool custom = false;             // the line is a custom report
    bool customHeading = false;      // the "--- Custom Reports ---" line
    QString listText;                // the text of the selected line
    bool familyChosen = false;       // optEntityFamily(1)
    bool entityChosen = false;       // optEntityFamily(2)
    QString chosenName;              // the family or entity name in the Family/Entity box
    bool qualifierButtonEnabled = false;  // cmdRptSel(7)
    // Group 5: the journal-kind box's list index (-1 none), the journal-account box's selected line (-1 none),
    // its line count and the account numbers of its lines.
    int journalKindIndex = -1;
    int journalAccountLine = -1;
    int journalAccountCount = 0;
    std::vector<long> journalAccountNumbers;
};

// The dialog's side of a run. Every hook may be empty (the runner leaves most of them so).
struct RunHooks {
    std::function<void()> focusChosenBox;               // the Family/Entity box
    std::function<void()> focusJournalKindBox;          // cboRptSel(1)
    std::function<void()> focusJournalAccountBox;       // cboRptSel(4)
    std::function<void(const QString&)> showAccountText;  // cboRptSel(2)
    std::function<void(const QString&)> showPayeeText;    // cboRptSel(3)
    std::function<void()> editFamilies;                 // command 11, "&Edit Families && Entities..."
    std::function<QString(int button)> dateButtonCaption;  // caption of cmdRptSel(button)
    std::function<void(int button)> pressDateButton;    // opens that date-range dialog
    std::function<void(bool suspended)> suspendGridDrawing;
};

// Runs the chosen report into the report grid. True when the report is complete and non-empty.
bool RunSelectedReport(int mode, const RunChoice& choice, const RunHooks& hooks);
// Runs built-in report `reportNo` of `group` on the screen for the family or entity the selection dialog chose last
// (GLOBAL.Rpt's Family/Entity option and box), with the dates it holds: how a report handed over by the program
// chain runs. True when the report is complete and non-empty.
bool RunChainedReport(int group, int reportNo);
// A heading line of the report list (the custom reports' separator, group 10's "Time Weighted Returns" and "Money
// Weighted Returns" lines): never a report. RunSelectedReport runs nothing for one and leaves the report on the
// window as it was.
bool IsHeadingLine(const RunChoice& choice);
// True when report `reportNo` of `group` needs an account qualifier and none is chosen (the qualifier reports of
// group 10): the run then asks for one first, and runs nothing without it.
bool MissesQualifier(int group, int reportNo);
// The kind of payee a payee report looks up its payee among: 1 payees ("Transactions by Payee"), 2 payors ("... by
// Payor"), 0 either ("... by Payee & Payor" and any other line).
int ChoicePayeeType(const RunChoice& choice);
// True while RunSelectedReport runs (the dialog ignores Family/Entity changes meanwhile).
bool RunInProgress();
// Whether the last run was refused because the user may open no member of the family (its one box said so): the
// report runner ends it as a refused run, as it ends one for an entity the user may not open.
bool LastRunRefusedByRights();
// Whether the current user may open every entity whose steps made the report on the window (true before any run):
// a user who logs in after another finds no report of books the user may not open.
bool ShownReportOpenToUser();

// ---- what the run needs of other subsystems: each installs its part when it is built; empty ones fall back as
// noted (the account and payee look-ups search the entity's display orders by name).
struct RunServices {
    // Finds the chosen account again in the current entity, silently, and makes it current: the account of that
    // number when the text is an account number of the entity, else the account of that whole name, never one
    // whose name only begins with it. Its position in lActIdx (below 1 = not found).
    std::function<int(const QString& text)> findAccountWhole;
    // The same for payees, by whole name and For (type 1 payee, 2 payor, 0 either); the position in lPayIdx.
    std::function<int(const QString& name, const QString& forText, int payeeType)> findPayeeWhole;
    // Group 10: whether the report needs an account qualifier, and the Account Qualifier dialog.
    std::function<bool(int reportNo)> isRoiQualifierReport;
    std::function<void()> showAccountQualifierDialog;
    // The drawn total underlines removed, and drawn again; only total lines shown.
    std::function<void()> removeTotalUnderlines;
    std::function<void(bool on)> flexUnderlineTotals;
    std::function<void(bool on)> flexShowOnlyTotalLines;
    // The after-show steps of the investment and allocation reports.
    std::function<void()> addPercentOfTotalRow;
    std::function<void()> combinedSecInvPortAfterShow;
    std::function<void()> addPercentOfTotalColumn;
    std::function<void()> allocReportsAfterShow;
    std::function<void()> categoryLinesAfterShow;
    // The report window's current cell to row 1, column 1.
    std::function<void()> setFirstCellCurrent;
};
RunServices& Services();

// Fills reportNo, custom, customHeading and listText from group and listPosition: the group's built-in report
// numbers (report::ReportList), then the custom-report line and the custom reports of the family's or entity's
// settings file. The selection dialog fills them itself; the report runner uses this.
void ResolveListPosition(RunChoice& choice);
// "Report Group:" and the group option's caption from its fourth character on.
QString CustomReportSection(int group);

// The entity whose indexes were loaded last (GLOBAL.IIndexEntityNo: kept across runs with the indexes themselves; the
// selection dialog shares it).
int LastLoadedEntity();
void SetLastLoadedEntity(int entityNo);

// Years run oldest first: groups 5, 6, 7.
bool isYearOrderOldesttoLastest();
// The date button of a group: 15 Month & Year, 14 Period Range, 16 Year Range.
int FindcmdYearRange(int group);
void CallReportAfterShow(int group, int jtitle);
bool IsSingleYearReport(int group, int reportNo);
// The reports that run for the last year of a Month & Year range only, as IsSingleYearReport answers, without a box
// for a group outside 1..12: the consolidated summary statements, and the reports that merge the run's steps into
// one set of lines (per symbol, per class, per month) and so would add one year's holdings to another's: the average
// fair market value (2-46), the combined investment reports 4-14, 4-20 and 4-23 to 4-26, and the combined
// asset-allocation reports of group 11.
bool RunsLastYearOnly(int group, int reportNo);
bool IsProgressClosingReport(int group, int reportNo);
bool IsCashAccountsReport(int reportNo);

// The program state a report run needs, set up the way the start-up sets it, for runs without the windows (the
// report runner, benchmarks): the common area's defaults, the period names, settings words 0 and 15, SQL mode,
// today's date from the clock, the report-setup flags of QXWIN.INI and the remembered date ranges. The caller
// resets the common area first when it holds a connection to give up.
void PrepareRunWithoutWindows();

}  // namespace report::run
