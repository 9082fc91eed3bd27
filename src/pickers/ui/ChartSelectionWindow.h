#pragma once
// The chart-of-accounts selection window (frmCOASel): the entity's chart as a tree (tvwCOA) whose nodes the user
// marks, beside a grid of the accounts under the chosen node (grdAcct). Close stores the marks into the chart
// selection store; closing it any other way keeps the store as it was. What it shows comes from
// pickers/ChartSelectionTree.h.
#include <QDialog>
#include <vector>

#include "output/GridFind.h"
#include "output/TreeFind.h"
#include "pickers/ChartSelectionTree.h"

class QAction;
class QLabel;
class QMenu;
class QMainWindow;
class QShowEvent;
class QSplitter;
class QTimer;
class ToolbarOwner;
class QKeyEvent;
class QMenuBar;
class QStatusBar;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace pickers {

class ChartSelectionWindow : public QDialog {
    Q_OBJECT
public:
    explicit ChartSelectionWindow(QWidget* parent = nullptr);

    QTreeWidget* tvwCOA = nullptr;
    QTableWidget* grdAcct = nullptr;
    QStatusBar* sbrCOA = nullptr;
    QMenu* mnuFile = nullptr;
    QMenu* mnuOptions = nullptr;
    // The pop-up menu of a right click on the window's parts: the File menu on the frame, the Options menu on the
    // status bar and the toolbar; nullptr elsewhere.
    QMenu* ContextMenuFor(const QWidget* where) const;
    QAction* mnuClose = nullptr;
    QAction* mnuCustomMaster[3] = {};  // 1 Custom, 2 Master
    QAction* mnuIncludeSold = nullptr;
    QAction* mnuQualifier = nullptr;
    QAction* mnuRefresh = nullptr;
    QAction* mnuEditSelect = nullptr;
    QAction* mnuEditCopy = nullptr;
    QAction* mnuExpand = nullptr;
    QAction* mnuCollapse = nullptr;
    QAction* mnuExpandtoLevel[5] = {};    // 1 Class .. 4 Account
    QAction* mnuCollapsetoLevel[4] = {};  // 1 Class .. 3 Category
    QAction* mnugotoClass[5] = {};        // 0 Assets .. 4 Expenses
    QAction* mnuViewAccounts[4] = {};        // 1 Accounts, 2 All Accounts, 3 Folders
    QAction* mnuViewDetailItems[26] = {};    // Show Columns 1..25
    QAction* mnuViewShowAll = nullptr;
    QAction* mnuViewResetColumns = nullptr;
    QAction* mnuViewShowALInfo = nullptr;
    QAction* mnuSelectRows = nullptr;        // the grid's "&Select" and "&Unselect"
    QAction* mnuUnselectRows = nullptr;
    QAction* mnuFindinChart = nullptr;
    QAction* mnuFindNextinChart = nullptr;

    // Reloads the chart data and rebuilds the tree, every node expanded.
    void LoadChartData();
    void BuildChartTree();
    // Every node open; in category-pick mode down to the categories, which stay closed.
    void ExpandForView();
    // The active view (the Properties menu's View): the tree shows the accounts it lets through.
    void SetViewActive(int view);
    void ToggleNodeMark(QTreeWidgetItem* node);
    // Sets the node's mark to the wanted state (the grid's Select and Unselect).
    void SetNodeMarked(QTreeWidgetItem* node, bool marked);
    void CloseAndStore();
    void ChooseCustomMaster(int index);
    void ToggleIncludeSold();
    void ChangeQualifier();
    void Refresh();
    // The tree's pop-up menu (mnuPUCOA) on the selected node, at a point of the tree's viewport.
    void ShowTreeMenu(const QPoint& at);

    // ---- navigation (ChartSelectionNavigation.cpp)
    // Enables the expand and collapse commands by the selected node's level.
    void SetCmdEnabled();
    void ExpandAll();
    void CollapseAll();
    void ExpandToLevel(int item);    // 1 Class .. 4 Account
    void CollapseToLevel(int item);  // 1 Class .. 3 Category
    void GotoClass(int accountClass);
    void GotoRoot();
    void StepClass(int direction);  // -1 previous, +1 next
    void FindInChart();
    void FindNextInChart();
    void CopyNodeText();
    // The first status panel's text for the node: level, text, path, and a category's account count.
    QString NodeStatusText(const QTreeWidgetItem* node) const;
    // Nodes counted 1..n in the order they were added (the chart order).
    int NodeIndex(const QTreeWidgetItem* node) const;
    QTreeWidgetItem* NodeAt(int index) const;
    static int NodeLevel(const QTreeWidgetItem* node);

    // The tree's find state: the next start is a node index.
    output::TreeFindState chartFind;

    // ---- the property grid (ChartSelectionGrid.cpp); columns count from 1
    static constexpr int kGridColumns = 25;
    // The grid's first column as wide as its longest name.
    void FitNameColumn();
    void grdShowData();
    int PropertyView() const;  // 1 Accounts, 2 All Accounts, 3 Folders
    void SetPropertyView(int view);
    // Sort By item 1 ("&Chart of Accounts": the tree's order) or 2..26 (column item - 1, the order toggling).
    void SortGridBy(int item);
    // The plain box of a state the window cannot be in.
    void Invalid(const QString& text) const;
    // Sorts by the column; order 1 ascending, 2 descending, anything else toggles. Each new column pushes the
    // earlier ones back as tie-breakers, three keys deep.
    void SortGridByColumn(int col, int order);
    struct SortKey {
        int col = 0;
        int order = 1;
    };
    SortKey sortKeys[4];  // 1..3
    void SelectGridRows(bool marked);  // the nodes of the selected rows
    // Selects the node of the grid's active row (only focuses the tree when the row has no name).
    void GotoChart();
    // Shows column col when hidden and goes to it in the row of the selected node (tree active) or the active row.
    void GotoProperty(int col, bool fromTree);
    // Copy with the grid active: a block after the question, else the active cell's text without asking.
    void CopyGridCells();
    // Find in the grid: row by row from the start row, in each row the columns shown.
    void FindInProperties();
    void FindNextInProperties();
    output::FindState propFind;  // rows and columns from 1
    QAction* mnuFindinProp = nullptr;
    QAction* mnuFindNextinProp = nullptr;
    QAction* mnuViewActive[4] = {};  // the active-year view: restored from and kept in the settings, applied to the tree
    int highlightedRow = 0;          // rows from 1; 0 none
    int currentGridRow = 0;          // the current row (normally the active cell's), rows from 1; 0 none
    // Makes the row current: the row left shows its lists as plain text, the row before loses its highlight and
    // this row turns yellow. Nothing for a row outside the grid or the current one.
    void MakeGridRowCurrent(int row);
    // The row's normal colours: the button face, and the light background in the columns that never change.
    void grdAcctUnHiliteRow(int row);
    static bool IsLightColumn(int col);
    // Select and Unselect by the state of the one selected row's node (both enabled for several rows).
    void EnableSelectCommands();
    QAction* mnuPrintProp = nullptr;
    // Prints the property grid; answers the number of pages.
    int PrintProperties();
    QAction* mnuGotoChart = nullptr;
    QAction* mnuViewAcctsSortByItems[27] = {};  // 1 "&Chart of Accounts", 2..26 the columns 1..25
    // 1 "Chart of &Accounts" over the tree, 3 "Account P&roperties" and 4 what the grid holds, over the grid.
    QLabel* lblCOA[5] = {};
    QAction* mnuProp[26] = {};
    void ShowColumn(int col, bool shown);
    void ShowAllColumns();
    void ResetColumns();
    void ShowALInfo();
    bool IsColumnDenied(int col) const;
    bool IsCellLocked(int row, int col) const;
    QString CellText(int row, int col) const;  // rows from 1
    long RowPosition(int row) const;
    QString ColumnTitle(int col) const;  // the settings key after "COL"
    int ColumnWidth(int col) const;      // as the grid shows it; 0 hidden
    double colWidth[26] = {};            // current widths; negative: hidden, remembering the width
    double colDefault[26] = {};
    bool colWidthStored[26] = {};        // the width was read from the settings

    // ---- settings, toolbar and layout (ChartSelectionSettings.cpp), section "Chart of Accounts Selection"
    static QString SettingsSection() { return QStringLiteral("Chart of Accounts Selection"); }
    // The toolbar's button definitions ("key?tool tip:" each) and its default list.
    static QString ToolbarDefinitions();
    static QString ToolbarDefaultList();
    void ReadSettings();
    void SaveSettings();
    void ApplySplit();
    // A window without a placement of its own opens wide enough for the tree's names and the grid's shown columns
    // at the split's share, as far as the screen allows (the grid's account names and balances first).
    void SizeToShowChart();
    // The same checked once the window shows, with its sides as laid out: wider where a side lacks room and the
    // screen has it, the split moved to what each side needs.
    void FitSidesAsShown();
    // The width the tree needs to show every node it shows whole, with its frame and scroll bar.
    int TreeWidthNeeded() const;
    int Split = 41;  // percent of the width given to the tree
    int openingSplit_ = 0;  // the tree's share on a narrow screen until the user drags the splitter (0: Split)
    int ViewActive = 1;
    // The marks set or cleared in this window, in order (chart position, new mark): on Close they reach the entries
    // the tree does not show.
    std::vector<std::pair<long, bool>> toggled_;
    ToolbarOwner* toolbar = nullptr;
    QSplitter* picSplit = nullptr;
    QMainWindow* fraCOA = nullptr;
    QAction* mnuShowToolbar = nullptr;
    QAction* mnuShowStatusBar = nullptr;
    QAction* mnuShowToolbarText = nullptr;
    QAction* mnuSmallIcons = nullptr;
    QAction* mnuLargeIcons = nullptr;
    QAction* mnuCustomizeToolbar = nullptr;
    // The Options menu's checks from the toolbar's state; the icon item checked is the one disabled.
    void ShowToolbarChecks();
    // Expand, Collapse and Qualifier on the toolbar as their menu items.
    void SetToolbarButtonStates();
    void ChooseIconSize(bool small);
    void RefreshAfterToolbar();
    QAction* mnuResetToolbar = nullptr;
    void RunToolbarButton(const QString& key);

    // Scrolls the tree while a node is dragged over a caption: over lblCOA(1) by half the nodes in view, over
    // lblCOA(2) by one, up or down from the first node in view that way.
    void DragScroll(int label, bool up);
    static constexpr int kMinGridWidth = 20;  // the grid keeps this much when the splitter goes far right

    bool IsMaster() const;
    // The node of a key, nullptr when the tree has none.
    QTreeWidgetItem* NodeOfKey(const QString& key) const;
    static bool IsNodeMarked(const QTreeWidgetItem* node);
    // "Level;Text;*" per visible node in tree order (marked nodes end in "*"), for scripted checks.
    QStringList VisibleNodes() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

public:
    // Every way out saves the window's settings.
    void done(int result) override;

private:
    void AddOptionCommands(QMenuBar* menuBar);

private:
    void SetNodeMark(QTreeWidgetItem* node, bool marked);
    void SetSubtreeMarks(QTreeWidgetItem* node, bool marked);
    void NodeClicked(QTreeWidgetItem* node);
    void UpdateStatus(QTreeWidgetItem* node);
    void SelectNode(QTreeWidgetItem* node);
    bool HandleWindowKey(QKeyEvent* event);
    void PreparePropertyFind();
    void AfterPropertyFind(bool found, int oldRow, int oldCol);
    void AddNavigationCommands(QMenuBar* menuBar);
    void AddGridCommands(QMenuBar* menuBar);
    void SetUpColumns();
    void ApplyColumnWidths();
    void AddAccountRows(QTreeWidgetItem* parent);
    void AddAccountRow(QTreeWidgetItem* node);
    void AddFolderRow(QTreeWidgetItem* node);
    QTreeWidgetItem* NodeOfPosition(long position) const;
    QTimer* Timer1 = nullptr;
    std::vector<QString> taxCodes_;

    ChartData data_;
};

// Installs the window as the one the report selection dialog opens (pickers::ShowChartSelectionWindow).
void InstallChartSelectionWindow();

}  // namespace pickers
