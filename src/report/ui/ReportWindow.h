#pragma once
// The report window: the program's main window. It owns the report grid view, the header and footer boxes, the
// menus whose items the user's rights enable, the status bar, the view preferences kept in QXWIN.INI [Report], and
// the session heartbeat timer. Closing it ends the program in the shutdown order.
#include <QAction>
#include <QMainWindow>
#include <QTimer>
#include <array>
#include <functional>

#include "report/RecentReports.h"
#include "output/GridFind.h"

namespace platform {
class ReportGridView;
}
class ToolbarOwner;
class QMenu;
class QTextEdit;
class QPushButton;
class QToolBar;
class QPoint;
class QKeyEvent;
class ReportPopupMenu;

class ReportWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ReportWindow(QWidget* parent = nullptr);
    ~ReportWindow() override;

    // The one report window of the program, created on first use (nullptr after it was unloaded).
    static ReportWindow* instance();
    static ReportWindow* create();

    // ---- menus (items other windows and the rights touch, under their established names)
    QMenu* mnuFile = nullptr;
    QMenu* mnuEdit = nullptr;
    QMenu* mnuView = nullptr;
    QMenu* mnuFormat = nullptr;
    QMenu* mnuData = nullptr;
    QMenu* mnuOptions = nullptr;
    QMenu* mnuHelp = nullptr;
    QMenu* mnuFormatRow = nullptr;
    QMenu* mnuFormatColumn = nullptr;
    QMenu* mnuFormatReset = nullptr;
    QAction* mnuFileNext = nullptr;
    QAction* mnuFileNew = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuFileSave = nullptr;
    QAction* mnuFileSaveAs = nullptr;
    QAction* mnuFileSaveAsPdf = nullptr;
    QAction* mnuFileSaveAsXls = nullptr;
    QAction* mnuFileSaveAsCsv = nullptr;
    QAction* mnuFileSaveAsHtml = nullptr;
    QAction* mnuFileExportExcel = nullptr;
    QAction* mnuFileAddCustom = nullptr;
    QAction* mnuFileDeleteCustom = nullptr;
    QAction* mnuSwitchUser = nullptr;
    QAction* mnuManageUsers = nullptr;
    QAction* mnuFilePrint = nullptr;
    QAction* mnuFilePreview = nullptr;
    QAction* mnuFilePrintSetup = nullptr;
    QAction* mnuFileRecentSeparator = nullptr;  // mnuFileRecent(0)
    QAction* mnuFileClearRecent = nullptr;
    QAction* mnuFileClose = nullptr;
    QAction* mnuExit = nullptr;
    QAction* mnuEditCopy = nullptr;
    QAction* mnuEditCopyAll = nullptr;
    QAction* mnuEditSelectAll = nullptr;
    QAction* mnuEditFind = nullptr;
    QAction* mnuEditFindNext = nullptr;
    QAction* mnuViewGrid = nullptr;
    QAction* mnuViewGridVertical = nullptr;
    QAction* mnuViewGridHorizontal = nullptr;
    QAction* mnuViewAltBackColor = nullptr;
    QAction* mnuViewSetAltBackColor = nullptr;
    QAction* mnuViewHeader = nullptr;
    QAction* mnuViewFooter = nullptr;
    QAction* mnuViewCalculator = nullptr;
    QAction* mnuViewCalendar = nullptr;
    QAction* mnuViewNotepad = nullptr;
    QAction* mnuViewReportSettingsSeparator = nullptr;
    QAction* mnuViewReportSettings = nullptr;
    QAction* mnuFormatCells = nullptr;
    QAction* mnuFormatBodyFont = nullptr;
    QAction* mnuFormatRowMenu = nullptr;
    QAction* mnuFormatColumnMenu = nullptr;
    QAction* mnuFormatResetMenu = nullptr;
    QAction* mnuRowBoldTotals = nullptr;
    QAction* mnuRowUnderlineTotals = nullptr;
    QAction* mnuRowSingleLineSubtotals = nullptr;
    QAction* mnuRowShadeTotals = nullptr;
    QAction* mnuRowSetShadeTotalColor = nullptr;
    QAction* mnuFormatLayout = nullptr;
    QAction* mnuDataTotals = nullptr;
    QAction* mnuShowTotals = nullptr;
    QAction* mnuShowOnlyTotalLines = nullptr;
    QAction* mnuShowExpandedView = nullptr;
    QAction* mnuShowHideColumns = nullptr;
    QAction* mnuSortReport = nullptr;
    QAction* mnuShowToolBar = nullptr;
    QAction* mnuShowToolBarText = nullptr;
    QAction* mnuSmallIcons = nullptr;
    QAction* mnuLargeIcons = nullptr;
    QAction* mnuToolBarCustomize = nullptr;
    QAction* mnuToolBarReset = nullptr;
    QAction* mnuShowStatusBar = nullptr;
    QAction* mnuSoftwareUpdateReminder = nullptr;
    QAction* mnuHelpContents = nullptr;
    QAction* mnuHelpProcedures = nullptr;
    QAction* mnuHelpTroubleshooting = nullptr;
    QAction* mnuHelpSearch = nullptr;
    QAction* mnuHelpIndex = nullptr;
    QAction* mnuHelpInBrowser = nullptr;
    QAction* mnuHelpWeb = nullptr;
    QAction* mnuHelpUpdateSoftware = nullptr;
    QAction* mnuHelpViewLoggedInUsers = nullptr;
    QAction* mnuHelpSendEmail = nullptr;
    QAction* mnuHelpAbout = nullptr;
    // The toolbar's own customise switch (users rearrange buttons on the toolbar itself).
    bool toolbarCustomizeAllowed = false;

    // The report window's toolbar (section "Report").
    ToolbarOwner* toolbarOwner = nullptr;
    static QString ToolbarDefinitions();
    static QString ToolbarDefaultList();

    QTimer HBTimer;  // session heartbeat, 60 s, enabled by start-up

    // The report grid's view, the header and footer boxes, the hidden print button.
    platform::ReportGridView* faReport = nullptr;
    std::array<QTextEdit*, 2> rtfHeadFooter{};
    QPushButton* cmdReportPrint = nullptr;

    // ---- view state
    long AltBackColor = 13041599;  // &HC6FFBF
    int GridLinesStyle = 2;        // 2 both, 5 horizontal, 9 vertical, 0 none (grid and fixed cells)
    bool Fitted = false;
    bool ChangeAllowed = true;
    bool SkipNextRecentEntry = false;
    bool ActivatedBefore = false;
    // Puts an entry first in the recent list, with the selection dialog's choice when that is the entry's report.
    // A report that ran enters the list through AddRecentReportEntry with the choice it ran with; an activation
    // adds nothing.
    std::function<void(const QString& entry)> AddRecentReport;

    void FitGridToWindow();
    void ApplyGridLines();
    void ApplyReportWindowRights();
    void LoadViewPreferences();
    void SaveViewPreferences();
    void SetStatusText(const QString& text);
    void EnableReportMenus(bool enabled);
    // The activation sequence (also run by the window's activation event).
    void Form_Activate();
    // Closes the window: the shutdown sequence, which ends the program.
    void ShutdownReportWindow();

    // The menu items' own click handlers (the view preferences are applied through them).
    void mnuViewGrid_Click();
    void mnuViewGridVertical_Click();
    void mnuViewGridHorizontal_Click();
    void mnuViewAltBackColor_Click();
    void mnuViewHeader_Click();
    void mnuViewFooter_Click();
    void mnuShowStatusBar_Click();
    void mnuRowBoldTotals_Click();
    void mnuRowUnderlineTotals_Click();
    void mnuRowSingleLineSubtotals_Click();
    void mnuRowShadeTotals_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void Form_Load();
    void Form_Unload();
    void applyMenusEnabled();
    // Every toolbar button enabled as its menu item.
    void SyncToolbarButtons();
    void layoutBoxes();
    QWidget* gridArea_ = nullptr;  // the space between the header and footer boxes the grid is centred in
    bool loaded_ = false;
    bool unloading_ = false;
    // ---- drill-down, recent report list, toolbar, header and footer boxes ---------------------------------------
public:
    // Drill-down to transactions (kind 1 account, 2 payee): drives the selection dialog to run the transactions
    // report for the key of the text and the clicked column's months, then puts the dialog back as it was.
    void PopUpTransDrillDown(const QString& text, int kind);
    // The pop-up menu's drill-down command: the current row's text in the account (1) or payee (2) column and the
    // drill-down; its report, once it ran, is in the recent list with its entity, account or payee and months.
    void TransDrillDownCommand(int kind);

    // Recent report list: mnuFileRecent(0) is the separator, 1..9 the reports (the menu mirrors RecentMenu).
    std::array<QAction*, 10> mnuFileRecent{};
    report::RecentMenu RecentMenu;
    void LoadRecentReports();
    void SaveRecentReports();
    void AddRecentReportEntry(const QString& entry, const report::RecentRun& run = {});
    void RunRecentReport(int i);
    void mnuFileClearRecent_Click();

    // Toolbar (tbrToolbar): the lists of all keys and tips, the default and the current list, the preference file.
    QToolBar* tbrToolbar = nullptr;
    QStringList TBAllKeys, TBAllTips;
    QString TBDefaultList, TBCurrentList, TBPreferenceFile;
    void SetupReportToolbar();
    void ApplyToolbarPreferences(const QString& file);
    void SaveToolbarPreferences(const QString& file);
    void UpdateNewNextButtons();
    void tbrToolbar_ButtonClick(const QString& key);
    // The menu item each toolbar button runs, by the button's key.
    QList<std::pair<QString, QAction*>> ToolbarMenuCommands() const;
    // The menu items of the toolbar's commands (and the Help menu's Contents) show the buttons' theme icons.
    void SetMenuIcons();
    void ShowToolbarIconSize(int code);
    void mnuShowToolBar_Click();
    void mnuShowToolBarText_Click();
    void mnuToolbarIcons_Click(int i);  // 1 small, 2 large
    void mnuToolBarCustomize_Click();
    void mnuToolBarReset_Click();
    // The grid's side of the toolbar's "Bold", "Italic", "Underline", "Left", "Center" and "Right" (the grid
    // commands set it); the boxes' side is below.
    std::function<void(const QString& key)> GridFormatButton;

    // Header and footer boxes (FocusContext and BoxIndex above say which box a command acts on).
    QMenu* mnuPURTF = nullptr;
    QAction* xmnuPURTFUndo = nullptr;
    QAction* mnuPURTFCut = nullptr;
    QAction* mnuPURTFCopy = nullptr;
    QAction* mnuPURTFPaste = nullptr;
    QAction* mnuPURTFDelete = nullptr;
    QAction* mnuPURTFBold = nullptr;
    QAction* mnuPURTFItalic = nullptr;
    QAction* mnuPURTFUnderline = nullptr;
    QAction* mnuPURTFTextColor = nullptr;
    QAction* mnuPURTFLeft = nullptr;
    QAction* mnuPURTFCenter = nullptr;
    QAction* mnuPURTRight = nullptr;
    QAction* mnuPURTFSelectAll = nullptr;
    QAction* mnuPURTFViewHeader = nullptr;
    QAction* mnuPURTFViewFooter = nullptr;
    void ToggleRtfBold(int i);
    void ToggleRtfItalic(int i);
    void ToggleRtfUnderline(int i);
    void AlignRtfLeft(int i);
    void ToggleRtfCenter(int i);
    void ToggleRtfRight(int i);
    void SelectAllRtf(int i);
    void CopyRtfSelection(int i);
    void CutRtfSelection(int i);
    void PasteIntoRtf(int i);
    void DeleteRtfSelection(int i);
    void RtfTextColor(int i);
    void ShowRtfMenu(int i, const QPoint& globalPos);

private:
    void setupRecentReports();
    void syncRecentMenu();
    void setupHeaderFooterBoxes();
    // Removes the boxes' event filter and document connections: the window's destruction sends its children events
    // (focus, hide) after the window's own members are gone.
    void teardownHeaderFooterBoxes();
    QObject* headFootFilter_ = nullptr;
    bool headFootEvent(int i, QEvent* event);
    void storeHeadFoot(int i);
    bool loadingHeadFoot_ = false;

    // ==== Window commands (ReportWindowCommands.cpp), Format and Data commands (ReportWindowGridCommands.cpp) and the
    // grid's pop-up menu and events (ReportPopupMenu.cpp).
public:
    output::FindState FindState;      // from the first Find to the end of the program
    int FocusContext = 0;             // 0 the grid had the focus last, 1 a header or footer box
    int BoxIndex = 0;                 // the header or footer box of FocusContext 1
    QString FormatMenuTag;            // "Cells", "Column Header" or empty: what Format Cells formats
    ReportPopupMenu* popupMenu = nullptr;
    // Format | Row and Column and Reset items, and the Data items' commands.
    QAction *mnuRowHeight = nullptr, *mnuRowHeightAutofit = nullptr, *mnuRowHide = nullptr, *mnuRowUnhide = nullptr,
            *mnuRowFreeze = nullptr, *mnuRowUnfreeze = nullptr, *mnuRowName = nullptr, *mnuRowRemoveBlank = nullptr,
            *mnuRowRemoveTotalUnderlines = nullptr;
    QAction *mnuColWidth = nullptr, *mnuColWidthAutofit = nullptr, *mnuColHide = nullptr, *mnuColUnhide = nullptr,
            *mnuColFreeze = nullptr, *mnuColUnfreeze = nullptr, *mnuColName = nullptr, *mnuColHeader = nullptr;
    QAction *mnuResetColWidths = nullptr, *mnuResetColNames = nullptr, *mnuResetColOrder = nullptr,
            *mnuResetBodyFont = nullptr, *mnuResetRowHeight = nullptr, *mnuResetAll = nullptr;
    // The drill-down from the pop-up menu (kind 1 by account, 2 by payee and payor) and the months a clicked
    // column stands for; both are installed by the drill-down code.
    std::function<void(int kind)> DrillDown;
    std::function<bool(long col)> DrillDownPeriod;
    // The choice of the colour dialog (tests and scripted runs answer it): false when cancelled.
    std::function<bool(long& colour)> PickColor;

    void NewReport();
    void EditCopy();
    void EditSelectAll();
    void EditCopyAll();
    void FindInReport(bool next);
    void SetAlternateBackColor();
    void ReportLayout();
    void SwitchUser();
    // The window's key handler (keys of the window and the grid); true when the key was used.
    bool HandleKeyDown(QKeyEvent* event);
    // The view's selection given to the grid (current cell and the other corner).
    void SyncGridSelection();

    void FormatCells();
    void BodyFont();
    void ToggleCellFont(int flag);     // 1 bold, 2 underline, 4 italic
    void AlignSelection(int alignment);
    void TextColor();
    void RowHeight();
    void RowHeightAutofit();
    void RowHide(bool hide);
    void RowFreeze(bool freeze);
    void RowName();
    void RowRemoveBlank();
    void RemoveTotalUnderlines();
    void SetShadeTotalColor();
    void ColWidth();
    void ColWidthAutofit();
    void ColHide(bool hide);
    void ColFreeze(bool freeze);
    void ColName();
    void ColHeader();
    void ResetColWidths();
    void ResetColNames();
    void ResetColOrder();
    void ResetBodyFont();
    void ResetRowHeight();
    void ResetAll();
    void ShowTotals();
    void ShowExpandedView();  // applies the check of "Show &Expanded View"
    void DataTotals();
    void DataShowHideColumns();
    void DataSortReport();
    void ExpandRow();
    void CollapseRow();
    void UpdateFormatMenu();

private:
    void installCommands();
    void installGridCommands();

    // ---- saving, exporting and printing the report (ReportWindowSave.cpp)
public:
    // Connects the save, export and print items and the hidden print button, and installs the writers.
    void SetupReportOutput();
    void mnuFileSaveAsPdf_Click();
    void mnuFileSaveAsXls_Click();
    void mnuFileSaveAsCsv_Click();
    void mnuFileSaveAsHtml_Click();
    void mnuFileExportExcel_Click();
    void PrintReportCommand();
    void PreviewReportCommand();
    void PrintSetupCommand();
    // The preview window of the last Preview (nullptr once closed).
    QWidget* PreviewWindow() const;
};
