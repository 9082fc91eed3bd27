#pragma once
// The report selection dialog (modeless): the family or entity, the report group and report, its date range and
// the account, payee or journal the report needs. It stays loaded while the program runs; Cancel and Screen only
// hide it, so every choice survives to the next run. Print and Screen hand the choice to the report run.
#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "report/RecentReports.h"
#include "report/ReportRun.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollArea;

class ReportSelectionDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReportSelectionDialog(QWidget* parent = nullptr);
    ~ReportSelectionDialog() override;
    static ReportSelectionDialog* instance();  // nullptr when not loaded
    static ReportSelectionDialog* load();      // loads it when needed
    static void unload();

    // ---- controls (index 0 unused where the control array starts at 1)
    QScrollArea* scrChoices = nullptr;  // holds fraChoices: every choice, scrolled on a low screen
    QWidget* fraChoices = nullptr;      // the choices above the command buttons, which stay in view
    QGridLayout* layCommands = nullptr; // the command buttons: one row, or more on a narrow screen
    QGroupBox* fraEntityFamily = nullptr;
    QWidget* fraRepSel = nullptr;
    QGroupBox* fraExpSel = nullptr;
    QGroupBox* fraExpList = nullptr;
    QGroupBox* fraDate = nullptr;
    QGroupBox* fraFunction = nullptr;
    std::array<QRadioButton*, 3> optEntityFamily{};  // 1 Family, 2 Entity
    std::array<QComboBox*, 3> cboEntityFamily{};     // 1 families, 2 entities
    std::array<QRadioButton*, 13> optRptSel{};       // groups 1..12
    QListWidget* lstRepSel = nullptr;
    std::array<QPushButton*, 18> cmdRptSel{};        // commands 1..17
    std::array<QLineEdit*, 3> txtDate{};             // 1 start, 2 end
    std::array<QLabel*, 5> lblRptSel{};
    std::array<QComboBox*, 5> cboRptSel{};           // 1 journal kind, 2 account, 3 payee/or, 4 journal account
    std::array<QCheckBox*, 2> chkRptSel{};           // 1 "&Use Chart of Accounts Selection"

    // ---- dialog state
    int FirstSelectableGroup = 1;
    int LastSelectableGroup = 11;
    QString LastChosenName;
    int LoadedJournalKind = 0;
    std::vector<long> JournalAccountNumbers;  // account number of each line of cboRptSel(4), in line order
    int JournalKindMarker = 0;
    QString JournalAccountsChoice;  // the family or entity whose accounts cboRptSel(4) holds ("F" or "E", its name)
    int FocusRegion = 0;       // 1 Family/Entity option, 2 group option
    bool ListOpen = false;     // the drop-down list of a Family/Entity box is open
    bool StartGuard = false;   // a run is being started
    bool ListsUnread = false;  // the last reading of the Family and Entity lists failed
    bool FocusBackInPlace = false;  // the focus comes back to the list after a command: the choices stay put
    QString Tag;               // the function key that went down in the dialog: "F1", "F3", "F4" or ""

    // Told of every report that ran, with its recent-list entry and the choice it ran with (the report window's
    // recent list sets it).
    inline static std::function<void(const QString& entry, const report::RecentRun& run)> OnReportRan;

    // The report run the dialog starts (tests put a recorder here); by default the report run module's.
    std::function<bool(int mode, const report::run::RunChoice&, const report::run::RunHooks&)> RunReport;

    // ---- reading the choice
    int selectedGroup() const;
    int SelectedReportPosition() const;  // 1-based, 0 = no line selected
    int BuiltInCount() const;            // built-in lines of the current list
    bool IsCustomLine(int position) const;
    // A heading line of the list (0-based row): group 10's return kinds, the custom reports' separator.
    bool IsHeadingRow(int row) const;
    // The row made current for `row`: itself when it is a report, else the next report line (the one before when
    // none follows); -1 when the list has no report line or row is below 0.
    int ReportRowAt(int row) const;
    QString selectedLineText() const;
    QString selectedGroupName() const;
    report::run::RunChoice BuildRunChoice() const;
    report::run::RunHooks BuildRunHooks();

    // ---- loading and activation
    void Form_Load();
    void Form_Activate();
    void LoadFamilyList();
    void LoadEntityList();
    // Both lists; a reading that failed (the server lost, damaged books) keeps what the boxes held and is tried again
    // at the next activation and at Screen.
    void ReadChoiceLists();
    void ApplyGroupRights();
    void SelectFirstAllowedGroup();

    // ---- reactions to the choices
    void SetGroup(int group);  // sets the option and runs its click
    void GroupOptionClicked(int group);
    void SetControlsForGroup(int group);
    void FillReportList(int group);
    // The list's lines for the group: its reports, then the chosen family's or entity's custom reports.
    QStringList ReportListLines(int group, const std::vector<int>& numbers);
    void WidenListToItsLines();
    void KeepDateButtonWidths();
    void ArrangeCommands();
    void FamilyOptionGotFocus(int i, bool toBox = true);
    void FamilyOrEntityChanged();
    // The chosen family's (or entity's) first entity with years becomes the current entity, its settings loaded
    // when another entity's are: the account and payee boxes look up in its books, and a run starts from it.
    // False when nothing is chosen.
    bool TakeChoiceEntity();
    // The family (1) or entity (2) chosen, remembered for the next start, and offered again at the start.
    void RememberChoice(int choice, const QString& name);
    void OfferLastChoice();
    // Chooses the family (1) or entity (2) of that name as a click would; false when it is not in its box.
    bool ChooseFamilyOrEntity(int choice, const QString& name);
    // The current choice as the recent report list keeps it (empty when no report line is chosen).
    report::RecentRun RecentRunOfChoice() const;
    // The months of the year of a family's or entity's first member the user may open ("JanFeb...Dec", 36
    // characters): the year the dialog's fiscal months are read in for that choice; "" when there is none.
    static QString ChoiceMonthsCalendar(const QString& name, bool family);
    // The row of the current group's list that a recent entry names (by report number, a custom report by name);
    // -1 when the list no longer holds it.
    int RowOfRecentRun(const report::RecentRun& run, const QString& reportName) const;
    // The family or entity and the dates of a recent entry, as they were when it ran; false (after saying so) when
    // its family or entity is no longer in its box.
    bool RestoreRecentRun(const report::RecentRun& run);
    // The account, payee or journal box of a recent entry, once its report line is chosen.
    void RestoreRecentBoxes(const report::RecentRun& run);
    // The report that ran last is opened at the next start: its group and line go into cells 89 and 90, and its
    // group, report number and (a custom report's) name into the program's section of QXWIN.INI, since a line's
    // place differs between a family's list and an entity's. A start before any run keeps the cells as they are.
    static void RememberLastReport(int group, int line, const report::RecentRun& ran, const QString& lineText);
    // At load: cell 89 from the stored group (before the group is set), then the stored report's line once the
    // family or entity has filled the list.
    static void LoadLastReportGroup();
    void SelectLastReport();
    void EntityFamilyItemClicked(int i);
    void SetBoxesForReport();
    void UpdateCoaCheckBox();
    void UpdateCoaButton();
    void SelectionBoxGotFocus(int i);
    // Opening the list of selection box i: the Account box (2) and the Payee/or box (3) open the account or payee
    // list window instead of a drop-down where their report takes one, and are disabled elsewhere. True when the
    // opening was handled here and no drop-down is to show.
    bool OpenSelectionList(int i);
    // The payee type the Payee/or box looks for: 1 payees, 2 payors, 0 either.
    int PayeeKindOfReport() const;
    // The journal-account box filled for the kind and the chosen family or entity, unless it holds them already.
    // The account chosen stays chosen when only the family or entity changed and the new list holds it; tellNone:
    // a kind without accounts is told in a box.
    void FillJournalAccountBox(bool tellNone = true);
    void FocusSelectionBox(int i);
    void FocusGroupOption(int group);
    void ShowQualifierButton();
    void ShowPayeeSetButton();

    // ---- commands
    void cmdRptSel_Click(int index);
    void StartReport(int mode);
    bool CheckReportPreconditions();
    bool EnsureFamilyOrEntityChosen();
    bool ValidateDateRange();
    // The date the Start (which 1) or End (2) picker opens on: the box's date, else the month range's first day
    // or last day. Four-digit year.
    void PickerStartDate(int which, int16_t& month, int16_t& day, int16_t& year) const;
    void PickDate(int which);

    // ---- keyboard
    void RepSelKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void RepSelKeyUp();
    void AccessKeyPress(QChar key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void reject() override;  // Esc and the title bar close: hide, as Cancel
    void resizeEvent(QResizeEvent* event) override;  // a window widened by its list stays on the screen
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void FocusReportListAfterCommand();
    void enableBox(int i, bool on);
    void showAccountBox();
    void showJournalAccountBox();
    QString JournalChoiceKey() const;
    void RefreshJournalAccountBox();
    bool ResolveChosenAccount();
    void StepAccountInBox(int direction);
    bool ResolveChosenPayee();
    void syncChoiceState();
    void fillChoiceBox(int box, QStringList names);
    void setFrameCue(QWidget* frame, bool on);
    bool handleKey(QWidget* w, QKeyEvent* e);
    bool loaded_ = false;
    int commandsPerRow_ = 0;
    // What the report list was last filled with: its group and the report numbers of its built-in lines (the
    // group's list may be rebuilt for a family or an entity before the report list is filled again).
    int filledGroup_ = 0;
    std::vector<int> filledNumbers_;
};
