// The chart selection window's property grid (grdAcct): 25 columns of account properties for the accounts (or the
// folders) under the chosen node, read-only; three views, a stable sort on up to three columns, columns shown and
// hidden (and held back by the user's rights), and marking the rows' nodes.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <set>

#include "app/AccountClasses.h"
#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "app/FormatTypes.h"
#include "app/MessageBoxes.h"
#include "app/StringHelpers.h"
#include "app/TaxCodes.h"
#include "output/GridFind.h"
#include "output/ui/TreeSpreadFind.h"
#include "platform/ui/SpreadGrid.h"
#include "pickers/AccountQualifiers.h"
#include "pickers/ChartSelection.h"
#include "pickers/ui/ChartSelectionWindow.h"
#include "platform/UiService.h"
#include "platform/WaitOnServer.h"
#include "users/UserProfiles.h"

namespace pickers {

namespace {

// This role belongs to the tree's nodes, while the three below belong to grid cells. Level 4 is an
// account; the lower levels are the folders above it.
constexpr int kLevelRole = Qt::UserRole + 1;
constexpr int kPositionRole = Qt::UserRole + 10;  // a row's chart position, on its first cell
// Set only on cells whose text would sort wrongly; a cell without it is compared by its text in
// SortGridByColumn.
constexpr int kSortRole = Qt::UserRole + 11;      // a number or date cell's value for sorting
// Marks the cells of an income or expense account that can hold no value. It is stored on the
// item, so it moves with the row in a sort.
constexpr int kLockedRole = Qt::UserRole + 12;

// One column's defaults. The sample text of chars times ch is measured by SetUpColumns to get a
// width in pixels.
struct ColumnDef {
    const char* title;
    int chars;
    char ch;
    bool shown;
};
// Title (the settings key; column 4's comes from the month), default width in characters, shown by default.
const ColumnDef kColumns[26] = {{"", 0, ' ', false},
                                {"Name", 26, 'A', true},          {"No", 5, '9', false},
                                {"Starting Balance", 15, '9', true}, {"", 15, '9', true},
                                {"Format Type", 28, 'a', true},   {"Tax Code", 25, 'a', true},
                                {"Schedule", 9, 'a', true},       {"Section", 15, 'a', false},
                                {"Class", 10, 'A', false},        {"Group", 26, 'A', false},
                                {"Category", 26, 'a', false},     {"Qualifier", 20, 'a', false},
                                {"Active From", 11, 'a', false},  {"Active To", 11, 'a', false},
                                {"1 Price", 11, 'a', false},      {"2 Entry Date", 11, 'a', false},
                                {"3 Check No", 11, 'a', false},   {"4 Payment", 11, 'a', false},
                                {"5 Start Date", 11, 'a', false}, {"6 Cost", 11, 'a', false},
                                {"7 Tax", 11, 'a', false},        {"8 Qty", 11, 'a', false},
                                {"9 End Date", 11, 'a', false},   {"0 Proceeds", 11, 'a', false},
                                {"Desc", 11, 'a', false}};

// The kind of each column's cells.
using platform::SpreadCellType;
// Indexed by the same 1-based column number as kColumns, with entry 0 unused. A column added or
// moved in one table has to be added or moved in the other, and in the column numbers written out
// in the methods below.
const SpreadCellType kColumnTypes[26] = {
    SpreadCellType::Default, SpreadCellType::Edit,    SpreadCellType::Integer, SpreadCellType::Float,
    SpreadCellType::Float,   SpreadCellType::Static,  SpreadCellType::Default, SpreadCellType::Static,
    SpreadCellType::Default, SpreadCellType::Static,  SpreadCellType::Static,  SpreadCellType::Static,
    SpreadCellType::Static,  SpreadCellType::Static,  SpreadCellType::Static,  SpreadCellType::Float,
    SpreadCellType::Date,    SpreadCellType::Float,   SpreadCellType::Float,   SpreadCellType::Date,
    SpreadCellType::Float,   SpreadCellType::Float,   SpreadCellType::Float,   SpreadCellType::Date,
    SpreadCellType::Float,   SpreadCellType::Edit};

// Uses the English format whatever the system's locale: 1234.5 gives "1,234.50", and 1001 with no
// decimals and no separator gives "1001".
QString Money(double v, int decimals = 2, bool separator = true) {
    QLocale locale(QLocale::English);
    if (!separator) locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(v, 'f', decimals);
}

// The chart position is the size of the node's tag without its sign: tags 12 and -12 both mean
// position 12. Code that compares positions has to go through here and not read the tag itself.
long PositionOfNode(const QTreeWidgetItem* node) {
    const long tag = long(node->data(0, Qt::UserRole).toLongLong());
    return tag < 0 ? -tag : tag;
}

// Without a node the level is -1, which matches no folder or account level.
int LevelOf(const QTreeWidgetItem* node) { return node ? node->data(0, kLevelRole).toInt() : -1; }

}  // namespace

// Column 4 is named after the month of the selection period, so its title is worked out at each
// call and not read from kColumns. A number outside 1 to 25 gives an empty title.
QString ChartSelectionWindow::ColumnTitle(int col) const {
    if (col == 4) return app::FiscalMonthAbbr(ChartSelectionPeriod()) + QStringLiteral(" Balance");
    return col >= 1 && col <= kGridColumns ? QString::fromLatin1(kColumns[col].title) : QString();
}

// Rights are held by groups of columns: 3 and 4 together, 5 with 15 to 25, and 6 with 7. The other
// columns are never denied. Each way of showing a column asks here, so a new column with
// restricted data has to be added to one of these groups.
bool ChartSelectionWindow::IsColumnDenied(int col) const {
    const long view = users::CurrentUserViewColumn();
    if (col == 3 || col == 4) return users::IsFunctionDenied(view, 402);
    if (col == 5 || (col >= 15 && col <= 25)) return users::IsFunctionDenied(view, 401);
    if (col == 6 || col == 7) return users::IsFunctionDenied(view, 404);
    return false;
}

// Builds the menus, connects the grid's signals and creates the refill timer. It has to run before
// SetUpColumns, which uses the Show Columns and Go to Property actions made here without testing
// for null.
void ChartSelectionWindow::AddGridCommands(QMenuBar* menuBar) {
    QMenu* props = menuBar->addMenu(QStringLiteral("&Properties"));
    const QString views[] = {QString(), QStringLiteral("&Accounts"), QStringLiteral("Al&l Accounts"),
                             QStringLiteral("&Folders")};
    for (int v = 1; v <= 3; ++v) {
        mnuViewAccounts[v] = props->addAction(views[v]);
        mnuViewAccounts[v]->setObjectName(QStringLiteral("mnuViewAccounts%1").arg(v));
        mnuViewAccounts[v]->setCheckable(true);
        connect(mnuViewAccounts[v], &QAction::triggered, this, [this, v] { SetPropertyView(v); });
    }
    // The first view starts checked and disabled, the same state SetPropertyView gives to the view
    // in force.
    mnuViewAccounts[1]->setChecked(true);
    mnuViewAccounts[1]->setEnabled(false);
    props->addSeparator();
    QMenu* show = props->addMenu(QStringLiteral("Show &Columns"));
    for (int c = 1; c <= kGridColumns; ++c) {
        QString caption = c == 4 ? ColumnTitle(4) : QString::fromLatin1(kColumns[c].title);
        // Titles 15 to 24 begin with a digit, which becomes the access key: "1 Price" turns into
        // "&1 Price". Column 25 has no digit and gets none.
        if (c >= 15 && c <= 24) caption = QLatin1Char('&') + caption;
        mnuViewDetailItems[c] = show->addAction(caption);
        mnuViewDetailItems[c]->setObjectName(QStringLiteral("mnuViewDetailItems%1").arg(c));
        mnuViewDetailItems[c]->setCheckable(true);
        // triggered is sent for the user's choice and not for setChecked, so the setChecked calls
        // in ShowColumn and ResetColumns do not come back here.
        connect(mnuViewDetailItems[c], &QAction::triggered, this, [this, c](bool on) { ShowColumn(c, on); });
    }
    show->addSeparator();
    mnuViewResetColumns = show->addAction(QStringLiteral("Reset to &Default"));
    mnuViewShowALInfo = show->addAction(QStringLiteral("Show A/L &Info"));
    mnuViewShowAll = show->addAction(QStringLiteral("Sho&w All"));
    connect(mnuViewResetColumns, &QAction::triggered, this, [this] { ResetColumns(); });
    connect(mnuViewShowALInfo, &QAction::triggered, this, [this] { ShowALInfo(); });
    connect(mnuViewShowAll, &QAction::triggered, this, [this] { ShowAllColumns(); });
    // Select and Unselect are not put in the Properties menu; they appear in the grid's pop-up
    // menu, and EnableSelectCommands keeps them up to date.
    mnuSelectRows = new QAction(QStringLiteral("&Select"), this);
    mnuSelectRows->setObjectName(QStringLiteral("mnuPUPropSelect"));
    mnuUnselectRows = new QAction(QStringLiteral("&Unselect"), this);
    mnuUnselectRows->setObjectName(QStringLiteral("mnuPUPropUnselect"));
    connect(mnuSelectRows, &QAction::triggered, this, [this] { SelectGridRows(true); });
    connect(mnuUnselectRows, &QAction::triggered, this, [this] { SelectGridRows(false); });
    QMenu* sortBy = props->addMenu(QStringLiteral("Sort &By"));
    // Item k sorts by column k - 1, because item 1 stands for the chart's own order. Item 5 is
    // therefore column 4, the month's balance, and the digit titles are items 16 to 25.
    for (int k = 1; k <= kGridColumns + 1; ++k) {
        QString caption = k == 1 ? QStringLiteral("&Chart of Accounts")
                          : k == 5 ? ColumnTitle(4)
                                   : QString::fromLatin1(kColumns[k - 1].title);
        if (k >= 16 && k <= 25) caption = QLatin1Char('&') + caption;
        mnuViewAcctsSortByItems[k] = sortBy->addAction(caption);
        mnuViewAcctsSortByItems[k]->setObjectName(QStringLiteral("mnuViewAcctsSortByItems%1").arg(k));
        mnuViewAcctsSortByItems[k]->setCheckable(true);
        connect(mnuViewAcctsSortByItems[k], &QAction::triggered, this, [this, k] { SortGridBy(k); });
    }
    props->addSeparator();
    mnuPrintProp = props->addAction(QStringLiteral("Print &Properties"));
    mnuPrintProp->setObjectName(QStringLiteral("mnuPrintProp"));
    connect(mnuPrintProp, &QAction::triggered, this, [this] { PrintProperties(); });
    mnuFindinProp = props->addAction(QStringLiteral("Find in P&roperties..."));
    mnuFindinProp->setObjectName(QStringLiteral("mnuFindinProp"));
    mnuFindNextinProp = props->addAction(QStringLiteral("Find Ne&xt in Properties"));
    mnuFindNextinProp->setObjectName(QStringLiteral("mnuFindNextinProp"));
    connect(mnuFindinProp, &QAction::triggered, this, [this] { FindInProperties(); });
    connect(mnuFindNextinProp, &QAction::triggered, this, [this] { FindNextInProperties(); });
    QMenu* active = props->addMenu(QStringLiteral("&View"));
    const QString activeTexts[] = {QString(), QStringLiteral("Active Accounts Only For &Current Year"),
                                   QStringLiteral("&Inactive Accounts Only For Current Year"),
                                   QStringLiteral("&All Accounts For All Years")};
    for (int v = 1; v <= 3; ++v) {
        mnuViewActive[v] = active->addAction(activeTexts[v]);
        mnuViewActive[v]->setObjectName(QStringLiteral("mnuViewActive%1").arg(v));
        mnuViewActive[v]->setCheckable(true);
        connect(mnuViewActive[v], &QAction::triggered, this, [this, v] { SetViewActive(v); });
    }
    // Qt's rows and columns count from 0 and the window's own helpers from 1, hence the + 1 on
    // each argument. When the grid loses its current cell, row is -1 and MakeGridRowCurrent gets
    // 0, which it ignores.
    connect(grdAcct, &QTableWidget::currentCellChanged, this, [this](int row, int col, int oldRow, int oldCol) {
        // The active cell is bold; leaving a cell for another row makes that row current.
        platform::SetSpreadCellBold(grdAcct, oldCol + 1, oldRow + 1, false);
        if (row >= 0 && col >= 0) platform::SetSpreadCellBold(grdAcct, col + 1, row + 1, true);
        MakeGridRowCurrent(row + 1);
        EnableSelectCommands();
    });
    connect(grdAcct, &QTableWidget::itemSelectionChanged, this, [this] { EnableSelectCommands(); });
    mnuGotoChart = new QAction(QStringLiteral("&Go to Chart"), this);
    mnuGotoChart->setObjectName(QStringLiteral("mnuGotoChart"));
    mnuGotoChart->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    addAction(mnuGotoChart);
    connect(mnuGotoChart, &QAction::triggered, this, [this] { GotoChart(); });
    QMenu* go = props->addMenu(QStringLiteral("&Go to Property"));
    for (int c = 1; c <= kGridColumns; ++c) {
        QString caption = c == 4 ? ColumnTitle(4) : QString::fromLatin1(kColumns[c].title);
        if (c == 1) caption = QStringLiteral("Account Name");
        if (c >= 15 && c <= 24) caption = QLatin1Char('&') + caption;
        mnuProp[c] = go->addAction(caption);
        mnuProp[c]->setObjectName(QStringLiteral("mnuProp%1").arg(c));
        // Whether the tree is active is asked when the command is chosen, not when the menu is
        // built, as it decides which row GotoProperty uses.
        connect(mnuProp[c], &QAction::triggered, this, [this, c] { GotoProperty(c, output::IsTreeViewActive()); });
    }
    mnuProp[1]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    mnuProp[3]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    mnuProp[6]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    mnuProp[8]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    grdAcct->setContextMenuPolicy(Qt::CustomContextMenu);
    // The commands are brought up to date before the menu opens because its actions are shared and
    // show their present state. The position arrives in viewport coordinates, so the viewport has
    // to do the mapping.
    connect(grdAcct, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        EnableSelectCommands();
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("mnuPUProp"));
        // The pop-up has its own caption; the Properties menu's item keeps its own access key.
        menu.addAction(QStringLiteral("&Find in Properties..."), this, [this] { FindInProperties(); });
        menu.addActions({mnuFindNextinProp, mnuGotoChart, mnuQualifier, mnuSelectRows, mnuUnselectRows});
        menu.exec(grdAcct->viewport()->mapToGlobal(at));
    });

    // Delays the refill of the grid. It fires once, 100 ms after its last start, so starting it
    // again before then puts the refill off and several quick changes cost one refill.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] {
        // The grid is read from the books: not while a statement waits on the server, but once it is done.
        if (platform::WaitingOnServer()) Timer1->start();
        else grdShowData();
    });
    // Order 0 lets SortGridByColumn choose: a second double-click on the same heading turns the
    // direction round.
    connect(grdAcct->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int index) { SortGridByColumn(index + 1, 0); });
    // Takes over a width the user has dragged. A drag to 0 only unchecks the column and leaves the
    // last positive width in colWidth, so that ShowColumn can bring the column back at that width.
    connect(grdAcct->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int index, int, int size) {
        const int c = index + 1;
        if (c < 1 || c > kGridColumns || !mnuViewDetailItems[c]) return;
        if (size > 0) colWidth[c] = size;
        mnuViewDetailItems[c]->setChecked(size > 0);
    });
    // AddAccountRow and AddFolderRow look up tax names and forms in this table, so it has to be
    // filled before the first grdShowData.
    app::FillTaxCodeTable(taxCodes_);
}

void ChartSelectionWindow::grdAcctUnHiliteRow(int row) {
    // The row left takes the button face, but the columns that never change and every locked cell (the asset and
    // liability cells and the starting balance of an income or expense account, which hold nothing) keep the light
    // background: a cell that cannot hold a value looks the same in every row, visited or not.
    for (int c = 1; c <= kGridColumns; ++c)
        if (QTableWidgetItem* item = grdAcct->item(row - 1, c - 1))
            item->setBackground(IsCellLocked(row, c) || IsLightColumn(c) ? palette().color(QPalette::Light)
                                                                          : palette().color(QPalette::Button));
}

// Leaves columns 1, 3, 5, 6, 8, 13, 14 and 18 to take the button face in a row the user has left.
bool ChartSelectionWindow::IsLightColumn(int col) {
    return col == 2 || col == 4 || col == 7 || (col >= 9 && col <= 12) || (col >= 15 && col <= 17) || col >= 19;
}

// Moves the yellow highlight and the "current" state to a 1-based row. currentGridRow and
// highlightedRow normally move together; grdShowData clears both, since row numbers from an
// earlier filling mean nothing in the new one. Rows outside the grid and the row already current
// are passed over.
void ChartSelectionWindow::MakeGridRowCurrent(int row) {
    if (row < 1 || row > grdAcct->rowCount() || row == currentGridRow) return;
    // The row left shows its lists as plain text again.
    if (currentGridRow >= 1)
        for (int c : {5, 6, 8, 13, 14})
            platform::SetSpreadCellType(grdAcct, c, currentGridRow, platform::SpreadCellType::Static);
    currentGridRow = row;
    if (highlightedRow >= 1 && highlightedRow <= grdAcct->rowCount() && highlightedRow != row)
        grdAcctUnHiliteRow(highlightedRow);
    highlightedRow = row;
    for (int c = 1; c <= kGridColumns; ++c)
        if (QTableWidgetItem* item = grdAcct->item(row - 1, c - 1))
            if (item->background().color() != QColor(Qt::yellow)) item->setBackground(QColor(Qt::yellow));
}

// With several rows selected, or no node for the row, both commands stay enabled, because the rows
// may be marked differently.
void ChartSelectionWindow::EnableSelectCommands() {
    // With one row selected, Select only for an unmarked node and Unselect only for a marked one.
    std::set<int> rows;
    // The selection lists cells, so a row with five selected cells appears five times; the set
    // reduces that to one.
    for (const QModelIndex& index : grdAcct->selectionModel()->selectedIndexes()) rows.insert(index.row() + 1);
    bool select = true, unselect = true;
    if (rows.size() <= 1) {
        // Without a selection the active cell's row decides, as it does in SelectGridRows.
        const int row = rows.empty() ? grdAcct->currentRow() + 1 : *rows.begin();
        const QTreeWidgetItem* node =
            row >= 1 && !CellText(row, 1).isEmpty() ? NodeOfPosition(RowPosition(row)) : nullptr;
        if (node) {
            select = !IsNodeMarked(node);
            unselect = IsNodeMarked(node);
        }
    }
    mnuSelectRows->setEnabled(select);
    mnuUnselectRows->setEnabled(unselect);
}

// Sets each column's width and visibility from the stored widths, the defaults and the user's
// rights. The sign of colWidth carries the visibility: 250 is shown at 250 pixels, -250 is hidden
// but comes back at 250.
void ChartSelectionWindow::SetUpColumns() {
    grdAcct->setColumnCount(kGridColumns);
    // Widths are in pixels, the grid's own unit, and so are the "COL..." keys the window stores: a default of 1.2
    // times the text of the column's sample characters. Another unit here would misread the widths users have
    // already stored.
    const QFontMetrics fm(grdAcct->font());
    for (int c = 1; c <= kGridColumns; ++c) {
        // If the 26 sample letters of the name column measure 208 pixels, the width is 208 * 1.2 =
        // 249.6, rounded to 250. A column hidden by default gets the same figure with a minus
        // sign.
        const double w = std::round(fm.horizontalAdvance(QString(kColumns[c].chars, QLatin1Char(kColumns[c].ch))) * 1.2);
        colDefault[c] = kColumns[c].shown ? w : -w;
        if (!colWidthStored[c]) colWidth[c] = colDefault[c];
        if (IsColumnDenied(c)) {
            // Neither shown from the Show Columns menu nor gone to from the Properties menu.
            mnuViewDetailItems[c]->setEnabled(false);
            mnuProp[c]->setEnabled(false);
            // The 0 drops any stored width, so the step below turns the denied column into a
            // hidden one at its default width.
            colWidth[c] = 0;
        }
        // A stored width of 0 is a hidden column that shows again at its default width.
        if (colWidth[c] == 0) colWidth[c] = -std::abs(colDefault[c]);
        mnuViewDetailItems[c]->setChecked(colWidth[c] > 0);
    }
    // Column 15 answers for all of 15 to 25, which share one right.
    mnuViewShowALInfo->setEnabled(!IsColumnDenied(15));
    ApplyColumnWidths();
}

// Brings the grid into line with the menu's check marks and colWidth. Callers change those two
// first and then call this; it changes neither of them.
void ChartSelectionWindow::ApplyColumnWidths() {
    QStringList titles;
    for (int c = 1; c <= kGridColumns; ++c) titles << ColumnTitle(c);
    // The heading is longer than the title in kColumns; grdShowData replaces it when the rows are
    // folders.
    titles[0] = QStringLiteral("Account Name");
    grdAcct->setHorizontalHeaderLabels(titles);
    for (int c = 1; c <= kGridColumns; ++c) {
        const bool shown = mnuViewDetailItems[c]->isChecked() && !IsColumnDenied(c);
        // Hiding or resizing a section sends sectionResized, and the handler in AddGridCommands
        // would take that for a drag by the user.
        QSignalBlocker block(grdAcct->horizontalHeader());
        grdAcct->setColumnHidden(c - 1, !shown);
        if (shown) grdAcct->setColumnWidth(c - 1, int(std::abs(colWidth[c])));
    }
}

// A hidden column counts as width 0, which is how GotoProperty learns that it has to show the
// column first.
int ChartSelectionWindow::ColumnWidth(int col) const {
    if (col < 1 || col > kGridColumns || grdAcct->isColumnHidden(col - 1)) return 0;
    return grdAcct->columnWidth(col - 1);
}

// Only the sign of the width changes, so hiding and showing again keeps the user's width: 120
// becomes -120 and then 120.
void ChartSelectionWindow::ShowColumn(int col, bool shown) {
    if (col < 1 || col > kGridColumns || IsColumnDenied(col)) return;
    mnuViewDetailItems[col]->setChecked(shown);
    colWidth[col] = shown ? std::abs(colWidth[col]) : -std::abs(colWidth[col]);
    // A width of 0 has no sign to carry the visibility, so the default takes its place.
    if (colWidth[col] == 0) colWidth[col] = shown ? std::abs(colDefault[col]) : -std::abs(colDefault[col]);
    ApplyColumnWidths();
}

void ChartSelectionWindow::ShowAllColumns() {
    // A disabled item is a column the user has no right to, set so by SetUpColumns.
    for (int c = 1; c <= kGridColumns; ++c)
        if (mnuViewDetailItems[c]->isEnabled()) ShowColumn(c, true);
}

// Gives up the user's widths as well as the choice of columns. The sign of colDefault decides
// which are shown, and the grid is updated once at the end.
void ChartSelectionWindow::ResetColumns() {
    for (int c = 1; c <= kGridColumns; ++c) {
        if (!mnuViewDetailItems[c]->isEnabled()) continue;
        colWidth[c] = colDefault[c];
        mnuViewDetailItems[c]->setChecked(colWidth[c] > 0);
    }
    ApplyColumnWidths();
}

// Shows columns 1 to 4 and 15 to 25 and hides 5 to 14, so the class, group, tax and date columns
// make room for the asset and liability ones.
void ChartSelectionWindow::ShowALInfo() {
    for (int c = 1; c <= kGridColumns; ++c)
        if (mnuViewDetailItems[c]->isEnabled()) ShowColumn(c, c <= 4 || c >= 15);
}

int ChartSelectionWindow::PropertyView() const {
    for (int v = 1; v <= 3; ++v)
        if (mnuViewAccounts[v]->isChecked()) return v;
    return 1;
}

// Item 1 refills the grid, which restores the chart's order and forgets the sort keys. For the
// others, choosing the same item twice in a row reverses the direction.
void ChartSelectionWindow::SortGridBy(int item) {
    if (item < 1 || item > kGridColumns + 1) {
        Invalid(QStringLiteral("Invalid index for SortGridBy ") + QString::number(item));
        // An invalid item is reported and then treated as item 2, which is column 1, the name.
        item = 2;  // the first column
    }
    for (int i = 1; i <= kGridColumns + 1; ++i) mnuViewAcctsSortByItems[i]->setChecked(i == item);
    if (item == 1) grdShowData();
    else SortGridByColumn(item - 1, 0);
}

// The view in force is checked and disabled, so choosing it again cannot uncheck it and leave the
// menu with no view.
void ChartSelectionWindow::SetPropertyView(int view) {
    if (view < 1 || view > 3) {
        Invalid(QStringLiteral("Invalid for View accounts for Grid Show Data"));
        return;
    }
    for (int v = 1; v <= 3; ++v) {
        mnuViewAccounts[v]->setChecked(v == view);
        mnuViewAccounts[v]->setEnabled(v != view);
    }
    // Only the grid changes: the tree is not built again, so marks not yet stored by Close stay.
    grdShowData();
    tvwCOA->setFocus();
}

// Walks the whole tree until a position matches, and gives null when none does. Top-level nodes
// are passed over even if their tag has the number sought. Each call may visit every node, which
// matters when it is called once per row.
QTreeWidgetItem* ChartSelectionWindow::NodeOfPosition(long position) const {
    for (QTreeWidgetItemIterator it(tvwCOA); *it; ++it)
        if ((*it)->parent() && PositionOfNode(*it) == position) return *it;
    return nullptr;
}

// Fills the grid from the tree's current node according to the view. Any waiting refill is
// cancelled first, as this call does its work. Rows are built in the tree's order, with the sort
// keys, the current row and the highlight all reset.
void ChartSelectionWindow::grdShowData() {
    if (Timer1) Timer1->stop();
    QTreeWidgetItem* node = tvwCOA->currentItem();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    grdAcct->setUpdatesEnabled(false);
    grdAcct->clearContents();
    grdAcct->setRowCount(0);
    highlightedRow = 0;
    currentGridRow = 0;
    for (int k = 1; k <= 3; ++k) sortKeys[k] = SortKey{};
    const int level = LevelOf(node);
    const int view = PropertyView();
    QString firstHeader = QStringLiteral("Account Name");
    if (node) {
        // The order of these tests matters. View 2 lists the whole chart whatever the node. An
        // account node shows all accounts of its parent folder, in view 3 as well. View 3 lists
        // child folders only for levels 0 to 2; a level 3 folder holds accounts, so it falls
        // through to AddAccountRows.
        if (view == 2) {
            AddAccountRows(tvwCOA->topLevelItem(0));
        } else if (level == 4) {
            AddAccountRows(node->parent());
        } else if (view == 3 && level <= 2) {
            // The heading names the rows, which are one level below the node: a node of level 1
            // lists its groups under "Group Name".
            static const char* const names[] = {"Class Name", "Group Name", "Category Name"};
            firstHeader = QString::fromLatin1(names[level]);
            for (int i = 0; i < node->childCount(); ++i) AddFolderRow(node->child(i));
        } else {
            AddAccountRows(node);
        }
    }
    auto* header = grdAcct->horizontalHeaderItem(0);
    if (header) header->setText(firstHeader);
    // Comes after the rows and the heading are in place, because it measures both.
    FitNameColumn();
    // What the grid holds: the node named by the view, and the month of the balances.
    const QTreeWidgetItem* named = !node ? nullptr
                                   : view == 2 ? tvwCOA->topLevelItem(0)
                                   : level == 4 ? node->parent()
                                                : node;
    // The month carries its year: the window may show a report selection's month of another year than the loaded
    // one, and the balances shown are that year's.
    if (lblCOA[4])
        lblCOA[4]->setText(QStringLiteral("       Contents of: ") + (named ? named->text(0) : QString()) +
                           QStringLiteral("     For current month: ") + ChartSelectionMonthText());
    // Every cell starts on the light background; the current row turns yellow and, left again, takes its normal
    // colours (grdAcctUnHiliteRow).
    const QBrush light(palette().color(QPalette::Light));
    // This pass runs before any row is made current; painting after the highlight would wipe the
    // yellow out.
    for (int r = 0; r < grdAcct->rowCount(); ++r)
        for (int c = 0; c < grdAcct->columnCount(); ++c)
            if (QTableWidgetItem* item = grdAcct->item(r, c)) item->setBackground(light);
    grdAcct->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
}

// Only ever widens the column. With a longest text of 180 pixels and a focus margin of 2, it needs
// 180 + 2 * 3 + 8 = 194 pixels, and a column already that wide is left alone.
void ChartSelectionWindow::FitNameColumn() {
    // The name column holds its longest name whole (in the bold of the current row); it never narrows below what
    // the user left it at.
    if (grdAcct->isColumnHidden(0)) return;
    QFont bold = grdAcct->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int widest = 0;
    for (int r = 0; r < grdAcct->rowCount(); ++r)
        if (const QTableWidgetItem* item = grdAcct->item(r, 0))
            widest = std::max(widest, metrics.horizontalAdvance(item->text()));
    if (const QTableWidgetItem* header = grdAcct->horizontalHeaderItem(0))
        widest = std::max(widest, QFontMetrics(grdAcct->horizontalHeader()->font()).horizontalAdvance(header->text()));
    const int margin = 2 * (grdAcct->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grdAcct) + 1) + 8;
    if (widest + margin > grdAcct->columnWidth(0)) {
        // With the signal held back the fitted width does not reach colWidth, so it is not taken
        // for the user's own; the next ApplyColumnWidths goes back to the width in colWidth.
        QSignalBlocker block(grdAcct->horizontalHeader());
        grdAcct->setColumnWidth(0, widest + margin);
    }
}

// Goes down through the folders and adds each account it meets, so the rows come out in the tree's
// order at any depth.
void ChartSelectionWindow::AddAccountRows(QTreeWidgetItem* parent) {
    if (!parent) return;
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem* child = parent->child(i);
        if (LevelOf(child) == 4) AddAccountRow(child);
        else AddAccountRows(child);
    }
}

// Adds one account as the last row. A position below 1 or beyond the chart index adds nothing.
void ChartSelectionWindow::AddAccountRow(QTreeWidgetItem* node) {
    const long p = PositionOfNode(node);
    if (p < 1 || size_t(p) >= GLOBAL.lCOAIdxCode.size()) return;
    const long code = GLOBAL.lCOAIdxCode[size_t(p)];
    const long accountNo = GLOBAL.lCOAIdxRec[size_t(p)];
    const ChartAccountData* a = data_.account(accountNo);
    const ChartAccountData none;
    // An account without loaded data still gets its row, filled from a default-constructed record.
    if (!a) a = &none;
    // Amounts of accounts that normally stand in credit are turned round for display: a stored
    // balance of -500 shows as 500.00. The check number is the one amount below that is not
    // multiplied by this.
    const double s = app::IsCreditNormalAcct(code) ? -1 : 1;
    const bool income = app::IsIncomeStmtAcct(code);
    const int row = grdAcct->rowCount();
    grdAcct->insertRow(row);
    // Creates a cell and hands it to the grid, which then owns it. Leaving out the editable flag
    // is what makes the cell read-only. The optional sortValue is stored beside the text for
    // SortGridByColumn.
    auto put = [&](int col, const QString& text, const QVariant& sortValue = {}) {
        auto* item = new QTableWidgetItem(text);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (sortValue.isValid()) item->setData(kSortRole, sortValue);
        grdAcct->setItem(row, col - 1, item);
        platform::SetSpreadCellType(grdAcct, col, row + 1, kColumnTypes[col]);
    };
    // The unformatted number goes along for sorting; as text, "1,000.00" would come before
    // "900.00".
    auto money = [&](int col, double v, int decimals = 2, bool separator = true) {
        put(col, Money(v, decimals, separator), v);
    };
    // Sorting uses the day number, since as text 12/31/2001 would come after 01/01/2002. An
    // invalid date shows nothing and sorts as 0, ahead of the real dates.
    auto date = [&](int col, const QDate& d) {
        put(col, d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString(), d.isValid() ? d.toJulianDay() : 0);
    };
    const QTreeWidgetItem* category = node->parent();
    const QTreeWidgetItem* group = category ? category->parent() : nullptr;
    const QTreeWidgetItem* cls = group ? group->parent() : nullptr;
    // Climbs from a node to its ancestor of the wanted level; without one the cell stays empty.
    auto textAt = [](const QTreeWidgetItem* n, int level) {
        for (; n; n = n->parent())
            if (LevelOf(n) == level) return n->text(0);
        return QString();
    };
    (void)cls;
    put(1, node->text(0));
    // The link from a grid row back to its tree node. It sits on the first cell and so travels
    // with the row in a sort; RowPosition reads it. The put for column 1 has to come first,
    // because it creates the item.
    grdAcct->item(row, 0)->setData(kPositionRole, qlonglong(p));
    put(2, QString::number(accountNo), double(accountNo));
    money(4, s * a->monthBalance);
    put(5, income ? QString() : app::FmtTypeCaption(a->formatType));
    // The tax and section arrays are checked against their own sizes, apart from the check on
    // lCOAIdxCode above; a position past their end counts as 0.
    const int tax = size_t(p) < GLOBAL.ICOAIdxTax.size() ? GLOBAL.ICOAIdxTax[size_t(p)] : 0;
    put(6, app::TaxCodeName(tax, taxCodes_));
    put(7, app::TaxCodeForm(tax, taxCodes_));
    put(8, app::SectionCaption(size_t(p) < GLOBAL.ICOAIdxPass.size() ? GLOBAL.ICOAIdxPass[size_t(p)] : 0));
    put(9, textAt(node, 1));
    put(10, textAt(node, 2));
    put(11, textAt(node, 3));
    put(12, AccountNameQualifier(a->name));
    put(13, a->activeFrom);
    put(14, a->activeTo);
    // Written for every kind of account, so column 18 is absent from the locked columns below.
    money(18, s * a->payment);
    if (income) {
        // Income and expense accounts have no starting balance and no asset or liability information.
        for (int c : {3, 15, 16, 17, 19, 20, 21, 22, 23, 24, 25}) {
            put(c, QString());
            // These cells have no sort value, so they are compared as empty text and come first in
            // an ascending sort.
            grdAcct->item(row, c - 1)->setData(kLockedRole, true);
            grdAcct->item(row, c - 1)->setBackground(palette().color(QPalette::Light));
        }
    } else {
        money(3, s * a->startBalance);
        money(15, s * a->price);
        date(16, a->evalDate);
        // A check number is shown plain, "1001" and not "1,001.00".
        money(17, a->lastCheckNo, 0, false);
        date(19, a->acquired);
        money(20, s * a->cost);
        money(21, s * a->tax);
        money(22, s * a->qty);
        date(23, a->sold);
        money(24, s * a->proceeds);
        put(25, a->description);
    }
}

// Adds a class, group or category as a row. Only columns 1 and 5 to 8 get cells; the others have
// no item at all, so code reading the grid has to allow for null.
void ChartSelectionWindow::AddFolderRow(QTreeWidgetItem* node) {
    const long p = PositionOfNode(node);
    if (p < 1 || size_t(p) >= GLOBAL.lCOAIdxCode.size()) return;
    const int row = grdAcct->rowCount();
    grdAcct->insertRow(row);
    auto put = [&](int col, const QString& text) {
        auto* item = new QTableWidgetItem(text);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grdAcct->setItem(row, col - 1, item);
        platform::SetSpreadCellType(grdAcct, col, row + 1, kColumnTypes[col]);
    };
    put(1, node->text(0));
    grdAcct->item(row, 0)->setData(kPositionRole, qlonglong(p));
    const long groupNo = GLOBAL.lCOAIdxRec[size_t(p)];
    // For a folder the index record is a place in groupFormats; a number outside that list gives
    // format 0.
    const int format = groupNo >= 0 && groupNo < long(data_.groupFormats.size()) ? data_.groupFormats[size_t(groupNo)] : 0;
    put(5, app::FmtTypeCaption(format));
    const int tax = size_t(p) < GLOBAL.ICOAIdxTax.size() ? GLOBAL.ICOAIdxTax[size_t(p)] : 0;
    put(6, app::TaxCodeName(tax, taxCodes_));
    put(7, app::TaxCodeForm(tax, taxCodes_));
    put(8, app::SectionCaption(size_t(p) < GLOBAL.ICOAIdxPass.size() ? GLOBAL.ICOAIdxPass[size_t(p)] : 0));
}

// Takes 1-based rows and columns. An absent cell reads as empty text, so callers can use an empty
// column 1 as the sign of a row without a node.
QString ChartSelectionWindow::CellText(int row, int col) const {
    const QTableWidgetItem* item = grdAcct->item(row - 1, col - 1);
    return item ? item->text() : QString();
}

bool ChartSelectionWindow::IsCellLocked(int row, int col) const {
    const QTableWidgetItem* item = grdAcct->item(row - 1, col - 1);
    return item && item->data(kLockedRole).toBool();
}

// 0 means no position, because rows are only added for positions from 1 up.
long ChartSelectionWindow::RowPosition(int row) const {
    const QTableWidgetItem* item = grdAcct->item(row - 1, 0);
    return item ? long(item->data(kPositionRole).toLongLong()) : 0;
}

// Puts a column in front of the sort keys and sorts by up to three of them. Order 1 is ascending
// and 2 descending; with any other value a new column starts ascending and the column already in
// front is reversed. Sorting by 3, then 5, then 3 leaves the keys 3, 5, 3, where the last repeats
// the first and changes nothing.
void ChartSelectionWindow::SortGridByColumn(int col, int order) {
    if (col < 1 || col > kGridColumns) return;
    if (sortKeys[1].col == col) {
        sortKeys[1].order = order == 1 || order == 2 ? order : (sortKeys[1].order == 1 ? 2 : 1);
    } else {
        sortKeys[3] = sortKeys[2];
        sortKeys[2] = sortKeys[1];
        sortKeys[1] = SortKey{col, order == 1 || order == 2 ? order : 1};
    }
    // The bold and the lists stay with the active cell's place, not with the data sorted away from it.
    const int activeRow = grdAcct->currentRow() + 1, activeCol = grdAcct->currentColumn() + 1;
    if (activeRow >= 1 && activeCol >= 1) {
        platform::SetSpreadCellBold(grdAcct, activeCol, activeRow, false);
        for (int c : {5, 6, 8, 13, 14})
            platform::SetSpreadCellType(grdAcct, c, activeRow, platform::SpreadCellType::Static);
    }
    // The yellow row is remembered by its first item, not its number, as the number changes in the
    // sort. This has to be read before the items are taken out of the grid.
    const QTableWidgetItem* highlighted =
        highlightedRow >= 1 && highlightedRow <= grdAcct->rowCount() ? grdAcct->item(highlightedRow - 1, 0) : nullptr;
    const int rows = grdAcct->rowCount(), cols = grdAcct->columnCount();
    using Row = std::vector<QTableWidgetItem*>;
    // takeItem passes each cell to this function and setItem gives it back, so text, colour and
    // data move as one and nothing is copied. Nothing may return between the two loops, or the
    // cells would be lost to the grid.
    std::vector<Row> table(size_t(rows), Row(size_t(cols), nullptr));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) table[size_t(r)][size_t(c)] = grdAcct->takeItem(r, c);
    // Compares by value only when both cells have one; otherwise by text without regard to case,
    // with an absent cell as empty text.
    auto compare = [](const QTableWidgetItem* a, const QTableWidgetItem* b) {
        const QVariant va = a ? a->data(kSortRole) : QVariant(), vb = b ? b->data(kSortRole) : QVariant();
        if (va.isValid() && vb.isValid()) {
            const double x = va.toDouble(), y = vb.toDouble();
            return x < y ? -1 : x > y ? 1 : 0;
        }
        return QString::compare(a ? a->text() : QString(), b ? b->text() : QString(), Qt::CaseInsensitive);
    };
    // The first key with a difference decides. Rows equal in all keys give false both ways, as a
    // stable sort needs in order to leave them in their present order.
    std::stable_sort(table.begin(), table.end(), [&](const auto& x, const auto& y) {
        for (int k = 1; k <= 3; ++k) {
            const SortKey& key = sortKeys[k];
            if (key.col < 1) continue;
            const int c = compare(x[size_t(key.col - 1)], y[size_t(key.col - 1)]);
            if (c != 0) return key.order == 2 ? c > 0 : c < 0;
        }
        return false;
    });
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) grdAcct->setItem(r, c, table[size_t(r)][size_t(c)]);
    // The yellow row moved with its data; the row of the active cell becomes the current one.
    highlightedRow = 0;
    for (int r = 0; r < rows && highlighted; ++r)
        if (grdAcct->item(r, 0) == highlighted) highlightedRow = r + 1;
    // Naming the yellow row as the current one makes MakeGridRowCurrent treat it as the row being
    // left, so it loses its colour unless the active cell is on it.
    currentGridRow = highlightedRow;
    MakeGridRowCurrent(activeRow);
}

void ChartSelectionWindow::GotoChart() {
    // The row's node is found by its place in the chart index, which every row of the grid has; a row without
    // one (the grid's empty rows) only takes the focus back to the tree, with nothing to report.
    const int row = grdAcct->currentRow() + 1;
    QTreeWidgetItem* node = row >= 1 && !CellText(row, 1).isEmpty() ? NodeOfPosition(RowPosition(row)) : nullptr;
    if (node) {
        tvwCOA->setCurrentItem(node);
        tvwCOA->scrollToItem(node);
    }
    tvwCOA->setFocus();
}

// Makes one property cell active. From the tree, the row is the one holding the current node;
// otherwise it is the grid's active row. The column is shown first if hidden, and stays shown even
// when no row is found.
void ChartSelectionWindow::GotoProperty(int col, bool fromTree) {
    if (col < 1 || col > kGridColumns || IsColumnDenied(col)) return;
    if (ColumnWidth(col) <= 0) ShowColumn(col, true);
    int row = 0;
    if (fromTree) {
        // A refill still waiting for the user's pause is done now, so that it cannot later take the cell gone to.
        if (Timer1 && Timer1->isActive()) grdShowData();
        const QTreeWidgetItem* node = tvwCOA->currentItem();
        // Without a node, -1 matches no row, since stored positions are never negative.
        const long position = node ? PositionOfNode(node) : -1;
        for (int r = 1; r <= grdAcct->rowCount() && row == 0; ++r)
            if (RowPosition(r) == position) row = r;
    } else {
        row = grdAcct->currentRow() + 1;
    }
    if (row < 1) return;
    // The change of cell reaches the handler in AddGridCommands, which sets the bold and makes the
    // row current.
    grdAcct->setCurrentCell(row - 1, col - 1);
    grdAcct->setFocus();
}

void ChartSelectionWindow::CopyGridCells() {
    if (!platform::IsSpreadBlockSelected(grdAcct)) {
        // The active cell alone goes without a question.
        const QTableWidgetItem* item = grdAcct->currentItem();
        QApplication::clipboard()->clear();
        QApplication::clipboard()->setText(item ? item->text() : QString());
        return;
    }
    platform::CopySpreadToClipboard(grdAcct, GLOBAL.sTitle);
}

// Sets the limits of the search anew each time, because the number of rows changes with every
// refill.
void ChartSelectionWindow::PreparePropertyFind() {
    propFind.firstCol = 1;
    propFind.lastCol = kGridColumns;
    propFind.lastRow = grdAcct->rowCount();
    // After the user has moved, the search starts at the active row.
    const int active = grdAcct->currentRow() + 1;
    // A startRow just below the active row is kept, so the search goes on from there. With active
    // row 7 and a startRow of 4 the search begins at 7; with no active row and a startRow of 4 it
    // begins at 1.
    if (propFind.startRow != active + 1) propFind.startRow = std::max(1, active);
}

// Takes the 0-based cell that was active before the search; the caller has to read it beforehand,
// because by now the grid's current cell is the one found.
void ChartSelectionWindow::AfterPropertyFind(bool found, int oldRow, int oldCol) {
    if (!found) return;
    // The bold leaves the cell active before; the cell found is bold and its row current.
    if (oldRow >= 0 && oldCol >= 0 && (oldRow != grdAcct->currentRow() || oldCol != grdAcct->currentColumn()))
        platform::SetSpreadCellBold(grdAcct, oldCol + 1, oldRow + 1, false);
    MakeGridRowCurrent(grdAcct->currentRow() + 1);
    platform::SetSpreadCellBold(grdAcct, grdAcct->currentColumn() + 1, grdAcct->currentRow() + 1, true);
}

void ChartSelectionWindow::FindNextInProperties() {
    // With nothing searched for yet, the dialog has to ask for the text first.
    if (propFind.text.isEmpty()) {
        FindInProperties();
        return;
    }
    PreparePropertyFind();
    const int row = grdAcct->currentRow(), col = grdAcct->currentColumn();
    AfterPropertyFind(output::FindNextInSpread(grdAcct, propFind, app::PlainMenuCaption(mnuFindinProp)), row, col);
}

void ChartSelectionWindow::FindInProperties() {
    PreparePropertyFind();
    const int row = grdAcct->currentRow(), col = grdAcct->currentColumn();
    AfterPropertyFind(output::FindSpreadDialog(grdAcct, propFind, app::PlainMenuCaption(mnuFindinProp), this), row,
                      col);
}

int ChartSelectionWindow::PrintProperties() { return platform::PrintSpread(grdAcct, QStringLiteral("Account Properties")); }

// Marks or unmarks the tree nodes behind the selected rows, or behind the active row when nothing
// is selected. Rows without a name or without a node in the tree are passed over.
void ChartSelectionWindow::SelectGridRows(bool marked) {
    std::set<int> rows;
    for (const QModelIndex& index : grdAcct->selectionModel()->selectedIndexes()) rows.insert(index.row() + 1);
    if (rows.empty() && grdAcct->currentRow() >= 0) rows.insert(grdAcct->currentRow() + 1);
    for (int row : rows) {
        if (CellText(row, 1).isEmpty()) continue;
        if (QTreeWidgetItem* node = NodeOfPosition(RowPosition(row))) SetNodeMarked(node, marked);
    }
    // The marks have just changed, so which of the two commands applies may have changed too.
    EnableSelectCommands();
}

}  // namespace pickers
