#include "families/ui/FamilyWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QPointer>
#include <QScopeGuard>
#include <QRegularExpressionValidator>
#include <QToolTip>
#include <QSplitter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QStyle>
#include <QToolBar>
#include <QTextStream>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <vector>
#include <functional>

#include "app/ui/HelpKey.h"
#include "app/FileServices.h"
#include "app/CommonArea.h"
#include "app/MessageBoxes.h"
#include "app/Startup.h"
#include "app/CommonDefaults.h"
#include "app/Help.h"
#include "app/LogFile.h"
#include "app/Progress.h"
#include "app/StringHelpers.h"
#include "app/RunScope.h"
#include "app/MainSettingsFile.h"
#include "app/ui/FocusCues.h"
#include "app/ui/ScrollTips.h"
#include "app/ui/FormPlacement.h"
#include "app/ui/ToolbarOwner.h"
#include "db/BooksPagesCheck.h"
#include "db/EntityAbbreviation.h"
#include "db/EntityTable.h"
#include "db/SqlLiterals.h"
#include "db/SqlExecutor.h"
#include "families/EntityFamilyMembership.h"
#include "families/FamilyTable.h"
#include "families/ui/AddFamilyDialog.h"
#include "output/ReportOutput.h"
#include "output/ui/DocumentPrinting.h"
#include "output/ui/FindDialog.h"
#include "output/ui/GridPrinting.h"
#include "output/ui/ReplaceDialog.h"
#include "output/ui/TreeSpreadFind.h"
#include "pickers/ui/OpenEntityDialog.h"
#include "platform/ConnectionLoss.h"
#include "platform/ErrorBox.h"
#include "platform/NumberFormat.h"
#include "platform/ReportGrid.h"
#include "platform/UiService.h"
#include "platform/ui/ReportGridView.h"
#include "users/UserProfiles.h"

namespace {

// What a user without the Change right of the families editor is told on typing into, or pointing at, an ownership
// cell.
const QString kReadOnlyOwnershipTip =
    QStringLiteral("Ownership % is read-only: your user profile does not have the Change right for families.");
const QString kNotSaved = QStringLiteral("The families were not saved.");
const QString kNotReadFromBooks = QStringLiteral("The families could not be read from the books");
const QString kLostServer = QStringLiteral(": the connection to the books' server is lost.");

const QString kCaption = QStringLiteral("Edit Families & Entities");
const QString kSection = QStringLiteral("Edit Families");
const QString kRootText = QStringLiteral("Edit Families");
const QString kOwnershipText = QStringLiteral("Ownership Allocations");
const QString kCrLf = QStringLiteral("\r\n");
constexpr int kFunctionFamilies = 315;
constexpr int kRoleKey = Qt::UserRole;         // the node's key
constexpr int kRoleTag = Qt::UserRole + 1;     // family number, entity number
constexpr int kRoleFamily = Qt::UserRole + 2;  // index of the node's family in the book
constexpr int kRoleMember = Qt::UserRole + 3;  // index of an entity node's member in its family
// What the node stands for, unchanged by a rebuild: the root's text; "F_" and the family's name; for an entity the
// family's identity, a line feed and the entity number; for an ownership node the entity's and a line feed. The
// selection and the expanded nodes are kept by it (the keys of entity and ownership nodes are running numbers).
constexpr int kRoleIdentity = Qt::UserRole + 4;
constexpr int kRefreshMs = 15000;  // the look for changes made elsewhere

const QString kToolbarDefinitions = QStringLiteral(
    "Print Screen?Print Screen (Ctrl + P):&Add?Add Family Or Entity:Rename?Rename (F2):Delete?Delete (Del):"
    "&Up?Move Up:&Down?Move Down:Expand?Expand:Collapse?Collapse:Print Properties?Print Properties:"
    "Print Setup?Print Setup:Copy?Copy (Ctrl + C):Paste?Paste (Ctrl + V):Find?Find (Ctrl + F):"
    "Find Next?Find Next (F3):Copy Family?Copy Family:Properties?Properties:Next Prop?Next Prop:"
    "Replace %?Replace Ownership %:Update %?Update Ownership %:Help?Help:&Close?Close (Ctrl + W):");
const QString kToolbarDefault = QStringLiteral(
    "Print Screen:&Add:Rename:Delete:&Up:&Down:Expand:Collapse:Update %:Help:&Close:");

QPointer<FamilyWindow> g_window;

int box(const QString& text, int buttons = platform::MB_OK, int icon = platform::MB_ICONNONE,
        int defaultButton = platform::MB_DEFBUTTON1) {
    platform::MessageBoxRequest request;
    request.text = text;
    request.title = GLOBAL.sTitle.isEmpty() ? kCaption : GLOBAL.sTitle;
    request.buttons = buttons;
    request.icon = icon;
    request.defaultButton = defaultButton;
    return platform::ui().messageBox(request);
}

// The tree's label editor: one line of at most kLabelMaxLength characters. The edited text never goes into the node
// itself: it is handed to the window, which checks it as a rename and applies it, or keeps the old label.
class LabelEditDelegate : public QStyledItemDelegate {
public:
    LabelEditDelegate(std::function<void(QLineEdit*)> opened, std::function<void(const QString&, const QString&)> done,
                      QObject* parent)
        : QStyledItemDelegate(parent), opened_(std::move(opened)), done_(std::move(done)) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* editor = new QLineEdit(parent);
        editor->setObjectName(QStringLiteral("txtNodeLabel"));
        editor->setMaxLength(FamilyWindow::kLabelMaxLength);
        opened_(editor);
        return editor;
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        done_(index.data(kRoleIdentity).toString(), static_cast<QLineEdit*>(editor)->text());
    }

private:
    std::function<void(QLineEdit*)> opened_;
    std::function<void(const QString&, const QString&)> done_;
};

// The shortest plain decimal text, never an exponent: the cell's text is what Save writes to the table, where the
// other programs of the suite read it as a plain number (a tiny percentage would otherwise read "1e-05").
QString numberText(double value) { return db::GeneralNumberText(value); }

// The picture of a node by its level (1 root, 2 family, 3 entity, 4 ownership), from the style's own set: a drive for
// the root, a folder for a family (open while selected), a file for an entity, a detail list for the ownership.
QIcon nodeIcon(int level) {
    QStyle* style = QApplication::style();
    QStyle::StandardPixmap plain = QStyle::SP_FileIcon, open = QStyle::SP_FileIcon;
    switch (level) {
    case 1: plain = open = QStyle::SP_DriveHDIcon; break;
    case 2: plain = QStyle::SP_DirClosedIcon, open = QStyle::SP_DirOpenIcon; break;
    case 4: plain = open = QStyle::SP_FileDialogDetailedView; break;
    default: break;
    }
    QIcon icon;
    for (const int size : {16, 32}) {
        icon.addPixmap(style->standardIcon(plain).pixmap(size), QIcon::Normal);
        icon.addPixmap(style->standardIcon(open).pixmap(size), QIcon::Selected);
    }
    return icon;
}

int depthOf(const QTreeWidgetItem* item) {
    int depth = 0;
    for (; item; item = item->parent()) ++depth;
    return depth;
}

}  // namespace

QString FamilyWindow::ToolbarDefinitions() { return kToolbarDefinitions; }
QString FamilyWindow::ToolbarDefaultList() { return kToolbarDefault; }

FamilyWindow::FamilyWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmFamily"));
    setWindowTitle(kCaption);
    setAttribute(Qt::WA_DeleteOnClose, false);
    app::InstallHelpKey(this);  // F1: the help on the caption
    readRights();
    build();
    buildMenus();
    loadSettings();
    refreshTimer_ = new QTimer(this);
    refreshTimer_->setObjectName(QStringLiteral("TreeRefreshTimer"));
    refreshTimer_->setInterval(kRefreshMs);
    connect(refreshTimer_, &QTimer::timeout, this, &FamilyWindow::RefreshTick);
}

FamilyWindow::~FamilyWindow() = default;

FamilyWindow* FamilyWindow::instance() { return g_window.data(); }

// Null when the books the editor reads are damaged (named in a box): the editor is not opened on them.
FamilyWindow* FamilyWindow::ShowFamilyWindow(QWidget* parent) {
    if (!g_window) {
        platform::ui().setWaitCursor(true);
        g_window = new FamilyWindow(parent);
        g_window->setAttribute(Qt::WA_DeleteOnClose, true);
        // Each table the editor reads is checked, with its indexes, before its first read, as a report run checks
        // it: the editor is never opened on damaged books, which it would show short of families or members (and
        // save so). The box names the books and what the check finds.
        bool damaged = false;
        try {
            db::BooksTablesCheck tablesRead;
            g_window->LoadFamilyTree();
        } catch (const platform::RunAborted&) {
            damaged = true;
        }
        platform::ui().setWaitCursor(false);
        if (damaged) {
            delete g_window.data();
            return nullptr;
        }
        g_window->refreshTimer_->start();
    }
    g_window->show();
    g_window->raise();
    g_window->activateWindow();
    platform::ui().windowShown(g_window->windowTitle());
    return g_window.data();
}

void FamilyWindow::readRights() {
    // No one logged in: every right (the profile rule answers "not denied"); a right the profile lacks is denied.
    add_ = !users::IsFunctionDenied(users::CurrentUserAddColumn(), kFunctionFamilies);
    change_ = !users::IsFunctionDenied(users::CurrentUserChangeColumn(), kFunctionFamilies);
    delete_ = !users::IsFunctionDenied(users::CurrentUserDeleteColumn(), kFunctionFamilies);
}

// The panes are laid out by the toolkit's layouts (no line under the toolbar): the frames "Entit&y Family" (the tree)
// and "&Properties" share a splitter, the grid fills its frame below the label "Contents of" and the Ownership % bar.
void FamilyWindow::build() {
    auto* central = new QWidget(this);
    // The panes and their splitter (LayoutFamilyPanes): the splitter and the layouts size them on a resize and
    // after a drag.
    auto* splitter = new QSplitter(Qt::Horizontal, central);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setHandleWidth(5);
    // The left frame: its caption, the label over the tree and the tree; the caption is bold while the tree has the
    // focus.
    auto* left = new QGroupBox(QStringLiteral("Entit&y Family"), splitter);
    left->setObjectName(QStringLiteral("fraFamily"));
    fraFamily_ = left;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->addWidget(new QLabel(QStringLiteral("Family/Entity"), left));
    tvwFamily_ = new QTreeWidget(left);
    tvwFamily_->setObjectName(QStringLiteral("tvwFamily"));
    leftLayout->addWidget(tvwFamily_);
    tvwFamily_->setHeaderHidden(true);
    // Labels are edited only through Rename (F2, a double click, the menus): the node is editable for that one edit,
    // and the edited text goes through the checks of a rename once the editor has closed (Enter or leaving it; Esc
    // drops it). Applied later, not inside the editor's commit: a rename rebuilds the tree the editor belongs to.
    tvwFamily_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* labels = new LabelEditDelegate(
        [this](QLineEdit* editor) { labelEditor_ = editor; },
        [this](const QString& identity, const QString& text) {
            QMetaObject::invokeMethod(
                this,
                [this, identity, text] {
                    LabelEditClosed();
                    // The edit may have ended by selecting another node: the edited one is renamed.
                    for (QTreeWidgetItemIterator it(tvwFamily_); *it; ++it)
                        if ((*it)->data(0, kRoleIdentity).toString() == identity) {
                            tvwFamily_->setCurrentItem(*it);
                            AfterLabelEdit(text);
                            return;
                        }
                },
                Qt::QueuedConnection);
        },
        tvwFamily_);
    tvwFamily_->setItemDelegate(labels);
    connect(labels, &QAbstractItemDelegate::closeEditor, this, [this] { LabelEditClosed(); });
    connect(tvwFamily_, &QTreeWidget::currentItemChanged, this, [this] { nodeSelected(); });
    // A double click on a family or an entity renames it (with the Change right); elsewhere it opens or closes the node.
    tvwFamily_->setExpandsOnDoubleClick(false);
    connect(tvwFamily_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const int level = SelectedNodeLevel();
        if (change_ && (level == 2 || level == 3)) {
            StartRenameNode();
        } else if (item) {
            item->setExpanded(!item->isExpanded());
        }
    });
    // Expand and Collapse follow the selected node's state.
    for (auto signal : {&QTreeWidget::itemExpanded, &QTreeWidget::itemCollapsed})
        connect(tvwFamily_, signal, this, [this] {
            if (tvwFamily_->isVisible()) UpdateTreeCommands();
        });

    auto* right = new QGroupBox(QStringLiteral("&Properties"), splitter);
    fraYear_ = right;
    right->setObjectName(QStringLiteral("fraYear"));
    auto* rightLayout = new QVBoxLayout(right);
    lblYear_ = new QLabel(QStringLiteral("Contents of:"), right);
    lblYear_->setObjectName(QStringLiteral("lblYear"));
    lblYear_->setTextFormat(Qt::PlainText);  // a family's name is shown as it is, never read as markup
    rightLayout->addWidget(lblYear_);
    // The label and the Repeat button sit above the percentage columns and follow them when columns are resized.
    auto* ownershipBar = new QWidget(right);
    lblOwnership_ = new QLabel(QStringLiteral("Ownership %"), ownershipBar);
    lblOwnership_->setObjectName(QStringLiteral("lblOwnership"));
    cmdRepeat_ = new QPushButton(QStringLiteral("&Repeat %"), ownershipBar);
    cmdRepeat_->setObjectName(QStringLiteral("cmdRepeat"));
    cmdRepeat_->setToolTip(QStringLiteral("Repeat Ownership% thru end of year"));
    cmdRepeat_->setAutoDefault(false);
    cmdRepeat_->resize(cmdRepeat_->sizeHint());
    lblOwnership_->resize(lblOwnership_->sizeHint());
    ownershipBar->setFixedHeight(cmdRepeat_->height());
    connect(cmdRepeat_, &QPushButton::clicked, this, [this] { RepeatPercent(); });
    for (QWidget* w : {static_cast<QWidget*>(lblOwnership_), static_cast<QWidget*>(cmdRepeat_),
                       static_cast<QWidget*>(lblYear_), fraYear_, ownershipBar})
        w->installEventFilter(this);
    rightLayout->addWidget(ownershipBar);
    grid_ = std::make_shared<platform::ReportGrid>();
    grid_->setCols(kColLast + 1);
    grid_->setRows(1);
    grid_->setFixedRows(1);
    const QStringList headers = {QStringLiteral("Entity Key"), QStringLiteral("Entity Name"),
                                 QStringLiteral("Entity No"), QStringLiteral("Year"), QStringLiteral("Begin%")};
    for (int c = 0; c < headers.size(); ++c) grid_->setText(0, c, headers.at(c));
    // A year stands alike whether it is one calendar year ("2008") or two ("2008-2009").
    grid_->setColAlignment(kColYear, platform::AlignLeftCenter);
    const QString calendar = GLOBAL.sCalendar.size() >= 36 ? GLOBAL.sCalendar
                                                            : QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec");
    for (int c = kColBegin + 1; c <= kColLast; ++c)
        grid_->setText(0, c, calendar.mid(3 * (c - kColBegin - 1), 3) + QLatin1Char('%'));
    ResetOwnershipColumnWidths();
    grid_->setColHidden(kColKey, !IsTestMode());
    grdYear_ = new platform::ReportGridView(grid_, right);
    grdYear_->setObjectName(QStringLiteral("grdYear"));
    connect(grdYear_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.column() >= kColBegin && change_)
            BeginCellEdit(grdYear_->gridModel()->gridRow(index.row()), index.column());
    });
    grdYear_->installEventFilter(this);
    tvwFamily_->installEventFilter(this);  // its keys and its frame's cue (once every pane the filter looks at exists)
    tvwFamily_->viewport()->installEventFilter(this);  // the right button leaves the selection where it is
    grdYear_->viewport()->installEventFilter(this);
    grdYear_->horizontalHeader()->viewport()->installEventFilter(this);
    connect(grdYear_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int col) {
                if (!change_) return;  // header sorting is the Change right's
                NextGridSortOrder(col);
                CheckSortItem(col);
            });
    connect(grdYear_->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { PlaceOwnershipLabel(); });
    // Repeat % is offered while the current cell stands in Begin to the month before the last (ShowRepeatState).
    connect(grdYear_->gridModel(), &platform::ReportGridModel::currentCellChanged, this, [this] {
        const int col = grid_->currentCol();
        // The current row's name and the current column's header in bold.
        const int row = grid_->currentRow();
        for (int r = 1; r < grid_->rows(); ++r)
            if (grid_->look(r, kColName).bold() != (r == row)) grid_->setBold(r, kColName, r == row);
        for (int c = 0; c <= kColLast; ++c)
            if (grid_->look(0, c).bold() != (c == col)) grid_->setBold(0, c, c == col);
        ShowRepeatState(change_ && SelectedNodeLevel() >= 2 && !IsInAllEntitiesFamily() && col >= kColBegin);
    });
    app::InstallScrollTip(grdYear_, [this](int modelRow) {
        return GridScrollTip(grdYear_->gridModel()->gridRow(modelRow));
    });
    rightLayout->addWidget(grdYear_);
    splitter->addWidget(left);
    splitter->addWidget(right);
    if (QSplitterHandle* bar = splitter->handle(1)) {
        bar->setObjectName(QStringLiteral("picSplit"));
        bar->setToolTip(QStringLiteral("move to change size of viewing area"));
    }
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 7);
    // The tree keeps its share of the width (30 percent until the splitter is first dropped elsewhere) whenever the
    // window is resized.
    splitter_ = splitter;
    connect(splitter, &QSplitter::splitterMoved, this, [this] {
        const QList<int> sizes = splitter_->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        if (total > 0) split_ = qRound(100.0 * sizes.value(0) / total);
    });
    splitter->installEventFilter(this);
    auto* layout = new QHBoxLayout(central);
    layout->addWidget(splitter);
    setCentralWidget(central);
    statusBar()->setObjectName(QStringLiteral("sbrStatusBar"));

    toolbar_ = new ToolbarOwner(this, kSection, ToolbarDefinitions(), ToolbarDefaultList());
    toolbar_->onButton = [this](const QString& key) { onToolbar(key); };
    toolbar_->canCustomize = [this] { return change_; };
    toolbar_->Load();
    resize(900, 560);
}

void FamilyWindow::loadSettings() {
    app::LoadFormSize(kSection, this, false, true);
    if (QAction* a = actions_.value(QStringLiteral("mnuShowStatusBar"));
        a && a->isChecked() != app::ReadStatusBarSetting(kSection, QStringLiteral("1")))
        a->trigger();
    // Stored widths apply only when one of them is above 100 (a file of 50s is ignored).
    QList<int> widths;
    bool usable = false;
    for (int c = 0; c <= kColLast; ++c) {
        const QString stored = app::settings::ReadSuiteIni(kSection, QString::number(c) + QStringLiteral("ColWidth"));
        widths.append(stored.isEmpty() ? -1 : stored.trimmed().toInt());
        if (stored.isEmpty()) continue;
        if (widths.last() > 100) usable = true;
        const int sort = app::settings::ReadSuiteIni(kSection, QString::number(c) + QStringLiteral("ColSort")).trimmed().toInt();
        if (sort >= 1 && sort <= 7) {
            grid_->setColSort(c, sort);
            sortOnActivate_ = true;
        }
    }
    if (usable)
        for (int c = 0; c <= kColLast; ++c)
            if (widths.at(c) >= 0) grid_->setColWidth(c, widths.at(c));
}

void FamilyWindow::saveSettings() {
    if (!isMinimized()) app::SaveFormPlacement(kSection, this);
    toolbar_->Save();
    if (QAction* a = actions_.value(QStringLiteral("mnuShowStatusBar")))
        app::SaveStatusBarSetting(kSection, a->isChecked());
    grid_->setColSort(kColKey, platform::SortNone);
    for (int c = 0; c <= kColLast; ++c) {
        // Written in the number form the other windows use, with a blank for the sign.
        app::settings::WriteSuiteIni(kSection, QString::number(c) + QStringLiteral("ColWidth"),
                                     platform::SignedNumberText(grid_->colWidth(c)));
        app::settings::WriteSuiteIni(kSection, QString::number(c) + QStringLiteral("ColSort"),
                                     platform::SignedNumberText(grid_->column(c).sort));
    }
}

void FamilyWindow::ResetOwnershipColumnWidths() {
    const int widths[] = {2000, 3000, 800, 900};
    for (int c = 0; c <= kColLast; ++c) grid_->setColWidth(c, c < 4 ? widths[c] : 600);
    if (grdYear_) PlaceOwnershipLabel();
}

void FamilyWindow::CheckSortItem(int col) {
    for (int c = 0; c <= kColLast; ++c)
        if (QAction* a = actions_.value(QStringLiteral("mnuPUgrdYearSortCols") + QString::number(c)))
            a->setChecked(c == col);
}

void FamilyWindow::SetOwnershipMenuState() {
    int firstShown = 0;
    for (int r = 1; r < grid_->rows() && firstShown == 0; ++r)
        if (!grid_->rowHidden(r)) firstShown = r;
    const bool rows = firstShown > 0;
    const bool editable = rows && change_ && !IsInAllEntitiesFamily();
    auto set = [this](const char* name, bool on) {
        if (QAction* a = actions_.value(QLatin1String(name))) a->setEnabled(on);
    };
    set("mnuPUgrdYearEditAlloc", editable);
    set("mnuPUgrdYearRepeat", editable);
    set("mnuPUgrdYearReplaceAllocation", editable);
    set("mnuPUgrdYearFind", rows);
    set("mnuPUgrdYearFindNext", rows);
    set("mnuPUgrdYearSort", rows && change_);
    set("mnuPUgrdYearPrintProp", rows);
    ShowRepeatState(editable);
    for (const auto& [key, on] : {std::pair<const char*, bool>{"Replace %", editable}, {"Properties", rows},
                                  {"Next Prop", rows}})
        app::SetTBButtonEnabled(toolbar_->toolbar(), QLatin1String(key), on);
}

void FamilyWindow::NextGridSortOrder(int col) {
    if (col < 0 || col > kColLast) return;
    const bool numeric = col == kColNo || col >= kColBegin;  // the year column holds text
    const int ascending = numeric ? platform::SortNumericAscending : platform::SortGenericAscending;
    const int descending = numeric ? platform::SortNumericDescending : platform::SortGenericDescending;
    // Either ascending order turns descending (a stored text order too), anything else ascending.
    const int was = grid_->column(col).sort;
    const int next =
        was == platform::SortGenericAscending || was == platform::SortNumericAscending ? descending : ascending;
    for (int c = 0; c <= kColLast; ++c) grid_->setColSort(c, c == col ? next : platform::SortNone);
    if (grid_->rows() < 2) return;
    // The row that was current stays current (in the name column) and in view; with none, the first row.
    const int current = grid_->currentRow();
    const bool marked = current >= 1 && current < grid_->rows();
    const QString key = marked ? grid_->text(current, kColKey) : QString();
    const QString year = marked ? grid_->text(current, kColYear) : QString();
    if (grid_->rows() > 2) grid_->sortByColSort(1, 0, grid_->rows() - 1, kColLast);
    int to = 1;
    for (int r = 1; marked && r < grid_->rows(); ++r)
        if (grid_->text(r, kColKey) == key && grid_->text(r, kColYear) == year) {
            to = r;
            break;
        }
    grid_->setCurrentCell(to, kColName);
    if (grdYear_) {
        platform::ReportGridModel* model = grdYear_->gridModel();
        grdYear_->scrollTo(model->index(model->modelRow(to), kColName));
    }
}

void FamilyWindow::buildMenus() {
    auto add = [this](QMenu* menu, const QString& name, const QString& text, const QKeySequence& keys,
                      std::function<void()> run) {
        QAction* a = menu->addAction(text);
        a->setObjectName(name);
        if (!keys.isEmpty()) a->setShortcut(keys);
        if (run) connect(a, &QAction::triggered, this, std::move(run));
        actions_.insert(name, a);
        return a;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    // Save is an item of its own here (the families are otherwise saved only when the window closes).
    add(file, QStringLiteral("mnuFileSave"), QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S),
        [this] { ConfirmSaveFamilies(); });
    add(file, QStringLiteral("mnuFilePrintScreen"), QStringLiteral("&Print Screen"), QKeySequence(Qt::CTRL | Qt::Key_P),
        [this] { app::PrintFormImage(this); });
    add(file, QStringLiteral("mnuFilePrintProperties"), QStringLiteral("Print Proper&ties Grid..."), {},
        [this] { onToolbar(QStringLiteral("Print Properties")); });
    add(file, QStringLiteral("mnuFilePrintSetup"), QStringLiteral("P&rint Setup..."), {},
        [this] { onToolbar(QStringLiteral("Print Setup")); });
    add(file, QStringLiteral("mnuFileClose"), QStringLiteral("&Close"), QKeySequence(Qt::CTRL | Qt::Key_W),
        [this] { close(); });
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    add(edit, QStringLiteral("mnuCopy"), QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), [this] {
        if (const QTreeWidgetItem* node = tvwFamily_->currentItem()) QGuiApplication::clipboard()->setText(node->text(0));
    });
    add(edit, QStringLiteral("mnuPaste"), QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V),
        [this] { PasteName(); });
    add(edit, QStringLiteral("mnuFind"), QStringLiteral("&Find in Entity Family..."), QKeySequence(Qt::CTRL | Qt::Key_F),
        [this] { FindInFamilyTree(false); });
    add(edit, QStringLiteral("mnuFindNext"), QStringLiteral("Find Ne&xt in Entity Family"), QKeySequence(Qt::Key_F3),
        [this] { FindInFamilyTree(true); });
    // Paste only with text on the clipboard and the Change right; Copy only with the Add right.
    connect(edit, &QMenu::aboutToShow, this, [this] { SetEditMenuState(); });
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { SetEditMenuState(); });
    QMenu* family = menuBar()->addMenu(QStringLiteral("Fa&mily"));
    add(family, QStringLiteral("mnuFamilyAdd"), QStringLiteral("&Add..."), {}, [this] { AddNodeCommand(kAddFamily); });
    add(family, QStringLiteral("mnuFamilyDelete"), QStringLiteral("&Delete"), {}, [this] { DeleteSelectedNode(); });
    add(family, QStringLiteral("mnuFamilyCopy"), QStringLiteral("Cop&y Family..."), {}, [this] {
        const QTreeWidgetItem* node = tvwFamily_->currentItem();
        if (!node || SelectedNodeLevel() != 2) return;
        AddFamilyDialog dialog({}, false, this);
        dialog.nameBox()->setText(node->text(0) + QStringLiteral("(2)"));
        platform::ui().windowShown(dialog.windowTitle());
        if (dialog.exec() == QDialog::Accepted) CopySelectedFamily(dialog.name());
    });
    add(family, QStringLiteral("mnuFamilyDeleteAll"), QStringLiteral("Delete A&ll"), {}, [this] { DeleteAllFamilies(); });
    // F2 renames while the tree has the focus (the grid keeps F2 for its cells).
    QAction* rename = add(family, QStringLiteral("mnuFamilyRename"), QStringLiteral("&Rename"),
                          QKeySequence(Qt::Key_F2), [this] { StartRenameNode(); });
    rename->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    tvwFamily_->addAction(rename);
    add(family, QStringLiteral("mnuFamilyExpand"), QStringLiteral("&Expand"), {}, [this] {
        if (auto* n = tvwFamily_->currentItem()) n->setExpanded(true);
    });
    add(family, QStringLiteral("mnuFamilyCollapse"), QStringLiteral("C&ollapse"), {}, [this] {
        if (auto* n = tvwFamily_->currentItem()) n->setExpanded(false);
    });
    add(family, QStringLiteral("mnuFamilyExpandAll"), QStringLiteral("Expand All"), {},
        [this] { HandleWindowKey(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier); });
    add(family, QStringLiteral("mnuFamilyCollapseAll"), QStringLiteral("Collapse All"), {},
        [this] { HandleWindowKey(Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier); });
    family->addSeparator();
    add(family, QStringLiteral("mnuFamilyUpdateOwnership"), QStringLiteral("Update Ownership %"), {},
        [this] { OpenUpdateOwnership(); });
    QMenu* entity = menuBar()->addMenu(QStringLiteral("E&ntity"));
    add(entity, QStringLiteral("mnuEntitySort"), QStringLiteral("&Sort"), {}, [this] { SortSelectedFamily(); });
    add(entity, QStringLiteral("mnuEntityMoveUp"), QStringLiteral("Move &Up"), {}, [this] { MoveSelectedEntity(-1); });
    add(entity, QStringLiteral("mnuEntityMoveDown"), QStringLiteral("Move &Down"), {},
        [this] { MoveSelectedEntity(1); });
    add(entity, QStringLiteral("mnuEntityAdd"), QStringLiteral("&Add Entity..."), {},
        [this] { AddNodeCommand(kAddEntity); });
    add(entity, QStringLiteral("mnuEntityRename"), QStringLiteral("&Rename"), {}, [this] { StartRenameNode(); });
    add(entity, QStringLiteral("mnuEntityDelete"), QStringLiteral("D&elete"), {}, [this] { DeleteSelectedNode(); });
    QMenu* props = menuBar()->addMenu(QStringLiteral("Proper&ties"));
    props->setObjectName(QStringLiteral("mnuPUgrdYear"));
    add(props, QStringLiteral("mnuPUgrdYearEditAlloc"), QStringLiteral("&Edit Ownership %"),
        QKeySequence(Qt::CTRL | Qt::Key_E), [this] { EditOwnership(); });
    add(props, QStringLiteral("mnuPUgrdYearFind"), QStringLiteral("&Find in Properties..."), {},
        [this] { FindInProperties(false); });
    add(props, QStringLiteral("mnuPUgrdYearFindNext"), QStringLiteral("Find Ne&xt in Properties..."),
        QKeySequence(Qt::CTRL | Qt::Key_F3), [this] { FindInProperties(true); });
    add(props, QStringLiteral("mnuPUgrdYearReplaceAllocation"), QStringLiteral("R&eplace in Ownership %..."), {},
        [this] { ReplaceInProperties(); });
    add(props, QStringLiteral("mnuPUgrdYearRepeat"), QStringLiteral("&Repeat %"), {}, [this] { RepeatPercent(); });
    QMenu* sort = props->addMenu(QStringLiteral("&Sort"));
    sort->menuAction()->setObjectName(QStringLiteral("mnuPUgrdYearSort"));
    actions_.insert(QStringLiteral("mnuPUgrdYearSort"), sort->menuAction());
    // Fixed captions, whatever the fiscal calendar; the key column only in test mode.
    const QStringList sortCaptions = {
        QStringLiteral("Entity Key"), QStringLiteral("Entity &Name"), QStringLiteral("&Entity No"),
        QStringLiteral("&Year"),      QStringLiteral("&Begin %"),     QStringLiteral("&Jan %"),
        QStringLiteral("&Feb %"),     QStringLiteral("&Mar %"),       QStringLiteral("&Apr %"),
        QStringLiteral("Ma&y %"),     QStringLiteral("J&un %"),       QStringLiteral("Ju&l %"),
        QStringLiteral("&Aug %"),     QStringLiteral("&Sep %"),       QStringLiteral("&Oct %"),
        QStringLiteral("&Nov %"),     QStringLiteral("&Dec %")};
    for (int c = 0; c <= kColLast; ++c) {
        QAction* a = add(sort, QStringLiteral("mnuPUgrdYearSortCols") + QString::number(c), sortCaptions.at(c), {},
                         [this, c] {
                             NextGridSortOrder(c);
                             CheckSortItem(c);
                         });
        a->setCheckable(true);
        if (c == kColKey) a->setVisible(IsTestMode());
    }
    add(props, QStringLiteral("mnuPUgrdYearPrintProp"), QStringLiteral("&Print Properties..."), {},
        [this] { onToolbar(QStringLiteral("Print Properties")); });
    add(props, QStringLiteral("mnuPUgrdYearResetColWidths"), QStringLiteral("&Reset Column Widths"), {},
        [this] { ResetOwnershipColumnWidths(); });
    connect(props, &QMenu::aboutToShow, this, [this] { SetOwnershipMenuState(); });
    // Save As: titled with the item's caption, its own type offered first; a name without an extension takes it.
    auto saveAs = [this](const char* item, const QString& extension, const QString& filter) {
        QString path = platform::ui().chooseSaveFile(app::PlainMenuCaption(actions_.value(QLatin1String(item))),
                                                     app::FileDialogStartPath(lastSavedAs_), filter);
        if (path.isEmpty()) return;
        if (QFileInfo(path).suffix().isEmpty()) path += QLatin1Char('.') + extension;
        lastSavedAs_ = path;
        SaveGridAs(path);
    };
    add(props, QStringLiteral("mnuPUgrdYearSaveAsXLS"), QStringLiteral("Save As X&LS..."), {}, [saveAs] {
        saveAs("mnuPUgrdYearSaveAsXLS", QStringLiteral("xls"),
               QStringLiteral("XLS files *.xls|*.xls|Comma delimited *.csv|*.csv"));
    });
    add(props, QStringLiteral("mnuPUgrdYearSaveAsCSV"), QStringLiteral("Save As &CSV..."), {}, [saveAs] {
        saveAs("mnuPUgrdYearSaveAsCSV", QStringLiteral("csv"),
               QStringLiteral("Comma delimited *.csv|*.csv|XLS files *.xls|*.xls"));
    });
    // Pop-up menus: the tree's commands on the tree, the Properties menu on the grid.
    tvwFamily_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tvwFamily_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The pop-up concerns the selected node, not the node under the mouse.
        if (!PrepareTreePopup().isEmpty()) treePopup_->exec(tvwFamily_->viewport()->mapToGlobal(at));
    });
    grdYear_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdYear_, &QWidget::customContextMenuRequested, this,
            [props, this](const QPoint& at) { props->exec(grdYear_->viewport()->mapToGlobal(at)); });
    QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
    auto check = [&](const QString& name, const QString& text, bool on, std::function<void(bool)> run) {
        QAction* a = add(options, name, text, {}, {});
        a->setCheckable(true);
        a->setChecked(on);
        connect(a, &QAction::toggled, this, std::move(run));
    };
    check(QStringLiteral("mnuShowToolBar"), QStringLiteral("Show Toolbar"), toolbar_->shown(),
          [this](bool on) { toolbar_->SetShown(on); });
    check(QStringLiteral("mnuToolBarText"), QStringLiteral("Show Toolbar Te&xt"), toolbar_->showText(),
          [this](bool on) { toolbar_->SetShowText(on); });
    // Small and Large Icons: the chosen size is checked and disabled, the other unchecked and enabled.
    add(options, QStringLiteral("mnuToolBarSmallIcons"), QStringLiteral("&Small Icons"), {}, [this] {
        toolbar_->SetSmallIcons(true);
        SetIconSizeMenu();
    })->setCheckable(true);
    add(options, QStringLiteral("mnuToolBarLargeIcons"), QStringLiteral("&Large Icons"), {}, [this] {
        toolbar_->SetSmallIcons(false);
        SetIconSizeMenu();
    })->setCheckable(true);
    SetIconSizeMenu();
    // Customize and Reset may change the texts and the icon size; the menu checks follow what the toolbar shows.
    add(options, QStringLiteral("mnuToolBarCustomize"), QStringLiteral("Customi&ze Toolbar..."), {}, [this] {
        toolbar_->Customize();
        SetToolbarTextMenu();
        SetIconSizeMenu();
    })->setEnabled(change_);
    add(options, QStringLiteral("mnuToolBarReset"), QStringLiteral("R&eset Toolbar"), {}, [this] {
        toolbar_->Reset();
        SetToolbarTextMenu();
        SetIconSizeMenu();
    })->setEnabled(change_);
    check(QStringLiteral("mnuShowStatusBar"), QStringLiteral("Show &Status Bar"), true,
          [this](bool on) { statusBar()->setVisible(on); });
    // A right click on the toolbar or the status bar offers the Options menu, on the window's free area the File menu.
    for (QWidget* w : {static_cast<QWidget*>(toolbar_->toolbar()), static_cast<QWidget*>(statusBar())}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [options, w](const QPoint& at) { options->exec(w->mapToGlobal(at)); });
    }
    centralWidget()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(centralWidget(), &QWidget::customContextMenuRequested, this,
            [file, this](const QPoint& at) { file->exec(centralWidget()->mapToGlobal(at)); });
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    add(help, QStringLiteral("mnuHelp"), QStringLiteral("&Help"), {}, [this] { app::ShowFormHelp(windowTitle()); });
    // The toolbar buttons the rights rule out.
    for (const char* key : {"Copy", "Copy Family"})
        if (!add_) app::SetTBButtonEnabled(toolbar_->toolbar(), QLatin1String(key), false);
    for (const char* key : {"Paste", "Replace %"})
        if (!change_) app::SetTBButtonEnabled(toolbar_->toolbar(), QLatin1String(key), false);
    SetEditMenuState();
}

void FamilyWindow::SetIconSizeMenu() {
    const bool small = toolbar_->smallIcons();
    for (const auto& [name, chosen] : {std::pair<const char*, bool>{"mnuToolBarSmallIcons", small},
                                       {"mnuToolBarLargeIcons", !small}})
        if (QAction* a = actions_.value(QLatin1String(name))) {
            a->setChecked(chosen);
            a->setEnabled(!chosen);
        }
}

void FamilyWindow::SetToolbarTextMenu() {
    if (QAction* a = actions_.value(QStringLiteral("mnuToolBarText"))) {
        const QSignalBlocker quiet(a);  // the toolbar already shows the texts; only the check follows
        a->setChecked(toolbar_->showText());
    }
}

void FamilyWindow::SetEditMenuState() {
    if (QAction* a = actions_.value(QStringLiteral("mnuCopy"))) a->setEnabled(add_);
    if (QAction* a = actions_.value(QStringLiteral("mnuPaste")))
        a->setEnabled(change_ && !QGuiApplication::clipboard()->text().isEmpty());
}

void FamilyWindow::onToolbar(const QString& key) {
    if (key == QLatin1String("&Add")) AddNodeCommand(kAddPlain);
    else if (key == QLatin1String("Delete")) DeleteSelectedNode();
    else if (key == QLatin1String("Rename")) StartRenameNode();
    else if (key == QLatin1String("&Up")) MoveSelectedEntity(-1);
    else if (key == QLatin1String("Copy Family")) actions_.value(QStringLiteral("mnuFamilyCopy"))->trigger();
    else if (key == QLatin1String("Copy")) actions_.value(QStringLiteral("mnuCopy"))->trigger();
    else if (key == QLatin1String("Paste")) PasteName();
    else if (key == QLatin1String("&Down")) MoveSelectedEntity(1);
    else if (key == QLatin1String("Update %")) OpenUpdateOwnership();
    else if (key == QLatin1String("Properties")) FindInProperties(false);
    else if (key == QLatin1String("Next Prop")) FindInProperties(true);
    else if (key == QLatin1String("Replace %")) ReplaceInProperties();
    else if (key == QLatin1String("Print Properties")) {
        output::GridPrintPage page;
        page.layout = printSetup_.pageLayout();
        output::FlexPrintGrid(*grid_, PrintTitle(), this, page);
    } else if (key == QLatin1String("Print Setup")) output::ShowPrinterSetup(printSetup_, this);
    else if (key == QLatin1String("Print Screen")) app::PrintFormImage(this);
    else if (key == QLatin1String("Help")) app::ShowFormHelp(windowTitle());
    else if (key == QLatin1String("Expand")) { if (auto* n = tvwFamily_->currentItem()) n->setExpanded(true); }
    else if (key == QLatin1String("Collapse")) { if (auto* n = tvwFamily_->currentItem()) n->setExpanded(false); }
    else if (key == QLatin1String("Find")) FindInFamilyTree(false);
    else if (key == QLatin1String("Find Next")) FindInFamilyTree(true);
    else if (key == QLatin1String("Save")) ConfirmSaveFamilies();
    else if (key == QLatin1String("&Close")) close();
    else box(QStringLiteral("No toolbar click for button:") + kCrLf + key);
}

namespace {
// The families as stored, and "(All Entities)" always among them: books whose Family table lacks it get the node
// (number 0, without members), and the next Save stores it with the next free number.
families::FamilyBook loadBookWithAllEntities() {
    families::FamilyBook book = families::LoadFamilyBook();
    const bool has = std::any_of(book.families.begin(), book.families.end(),
                                 [](const families::FamilyEntry& f) { return f.isAllEntities(); });
    if (!has) {
        families::FamilyEntry all;
        all.name = families::family::kAllEntitiesFamily;
        book.families.prepend(all);
    }
    return book;
}
}  // namespace

void FamilyWindow::LoadFamilyTree(bool tellFailure) {
    // The families, their members and ownership come in three queries at once, not family by family, so there is no
    // "Loading Family: ... p of n" progress to show: the status bar shows the selected node once the tree is built.
    const bool firstLoad = tvwFamily_->topLevelItemCount() == 0;
    // Opening the window numbers the members that have no place in their family's order yet.
    if (firstLoad) families::entity_family::EntityFamilyNullOrderCheck();
    const long told = platform::FailuresTold();
    const long losses = db::ConnectionLossesMet();
    readBook();
    conflicts_.clear();
    buildGridRows();
    // The stored sort is applied as the rows come in (with the same result as sorting when the window is first
    // activated), and again after every reload.
    if (sortOnActivate_ && grid_->rows() > 2) grid_->sortByColSort(1, 0, grid_->rows() - 1, kColLast);
    rebuildTree();
    // A tree of the root and one family alone opens on that family.
    if (QTreeWidgetItem* root = tvwFamily_->topLevelItem(0);
        firstLoad && root && root->childCount() == 1 && root->child(0)->childCount() == 0)
        tvwFamily_->setCurrentItem(root->child(0));
    changed_ = false;
    if (readFailed_) {
        // Never shown as books without families: the status bar says what happened, and a reading whose failure
        // no box of this command told (a loss told by an earlier command) is told here.
        const QString text = kNotReadFromBooks + (db::ConnectionLossesMet() != losses ? kLostServer
                                                                                     : QStringLiteral("."));
        statusBar()->showMessage(text);
        if (tellFailure && platform::FailuresTold() == told) box(text);
    }
}

void FamilyWindow::readBook() {
    const long losses = db::ConnectionLossesMet();
    const long damage = db::DamagedBooksMet();
    book_ = loadBookWithAllEntities();
    base_ = book_;
    readFailed_ = db::ConnectionLossesMet() != losses || db::DamagedBooksMet() != damage;
    tvwFamily_->setEnabled(!readFailed_);
}

namespace {
constexpr int kTwoYearWidth = 1400;  // twips: "2008-2009" whole in the grid's font
constexpr int kNotReadWidth = 2000;  // twips: "2008-2009 (not read)" whole
// After the year of a row of percentages stored under a year text its entity's calendar does not use: no report
// reads them (they count at 100 %), and the row shows them as stored, so that the user can type them into the
// entity's own year and clear these.
const QString kNotRead = QStringLiteral(" (not read)");
}  // namespace

void FamilyWindow::buildGridRows() {
    grid_->setRows(1);
    QSet<QString> keys;
    auto findRow = [this](const QString& key, const QString& year) {
        for (int r = 1; r < grid_->rows(); ++r)
            if (grid_->text(r, kColKey).compare(key, Qt::CaseInsensitive) == 0 &&
                grid_->text(r, kColYear).compare(year, Qt::CaseInsensitive) == 0)
                return r;
        return 0;
    };
    // A row of a member's year, the year column widened to hold the year's text whole.
    auto addRow = [this](const families::FamilyMember& member, const QString& yearText, int yearWidth) {
        const int r = grid_->rows();
        grid_->setRows(r + 1);
        grid_->setText(r, kColKey, member.text);
        grid_->setText(r, kColName, member.name);
        grid_->setText(r, kColNo, QString::number(member.entityNo));
        grid_->setText(r, kColYear, yearText);
        if (grid_->colWidth(kColYear) < yearWidth) grid_->setColWidth(kColYear, yearWidth);
    };
    for (const families::FamilyEntry& family : book_.families) {
        for (const families::FamilyMember& member : family.members) {
            if (member.years.isEmpty()) {
                platform::MessageBoxRequest request;  // shown without a title
                request.text = QStringLiteral("Entity Year List not exist for Entity No: ") +
                               QString::number(member.entityNo) + kCrLf + member.name;
                platform::ui().messageBox(request);
                continue;
            }
            if (keys.contains(member.text.toLower())) continue;
            keys.insert(member.text.toLower());
            // (A year the entity's Year_List names twice comes once from the list reader, so it is no second
            // entry to refuse here; a year already in the grid is.)
            // The year as the entity's ownership rows name it ("2008-2009" for a year that begins in July).
            for (int year : member.years) {
                const QString yearText = member.yearText(year);
                if (findRow(member.text, yearText)) {
                    box(QStringLiteral("Year:") + yearText + QStringLiteral(" already exists for Entity:") + kCrLf +
                        member.name + kCrLf + kCrLf + QStringLiteral("Entity No: ") + QString::number(member.entityNo) +
                        kCrLf + QStringLiteral("not added.") + kCrLf + kCrLf +
                        QStringLiteral("Year only needs to be added to entity once. It will apply to that entity "
                                       "included in all families."));
                    continue;
                }
                // A year of two calendar years ("2008-2009") is read whole: the column is widened to hold it.
                addRow(member, yearText, yearText.size() > 4 ? kTwoYearWidth : 0);
            }
        }
    }
    // The years stored in a form the entity's calendar does not use, marked, in every family that holds them.
    for (const families::FamilyEntry& family : book_.families)
        for (const families::FamilyMember& member : family.members)
            for (const families::StrayOwnershipYear& stray : member.strayYears) {
                const QString yearText = stray.text + kNotRead;
                if (findRow(member.text, yearText)) continue;
                addRow(member, yearText, kNotReadWidth);
            }
}

families::StrayOwnershipYear* FamilyWindow::strayYearOfRow(int row) {
    if (row < 1 || row >= grid_->rows() || !grid_->text(row, kColYear).endsWith(kNotRead)) return nullptr;
    families::FamilyMember* member = memberOfRow(row);
    if (!member) return nullptr;
    const QString text = grid_->text(row, kColYear).chopped(kNotRead.size());
    for (families::StrayOwnershipYear& stray : member->strayYears)
        if (stray.text == text) return &stray;
    return nullptr;
}

void FamilyWindow::rebuildTree(const QString& selectKey) {
    // A node's identity starts with its family's name. A saved family renamed since the tree was built (here, or in
    // another session and merged) is followed by its number, so that its nodes keep their selection and their
    // expanded state under the new name. An identity the caller gives for the new tree is taken as it stands.
    QHash<QString, QString> renamed;
    for (const families::FamilyEntry& family : book_.families) {
        const auto built = builtNames_.constFind(family.familyNo);
        if (family.familyNo > 0 && built != builtNames_.constEnd() && *built != family.name)
            renamed.insert(QStringLiteral("F_") + *built, QStringLiteral("F_") + family.name);
    }
    const auto followRename = [&renamed](const QString& identity) {
        const qsizetype end = identity.indexOf(QLatin1Char('\n'));
        const QString head = end < 0 ? identity : identity.left(end);
        const auto to = renamed.constFind(head);
        return to == renamed.constEnd() ? identity : *to + identity.mid(head.size());
    };
    const QString current = selectedKey();
    const QString keep = selectKey.isEmpty() || selectKey == current ? followRename(current) : selectKey;
    newestIdentity_ = followRename(newestIdentity_);
    // The expanded nodes and the scroll position as they were, to be given back by identity.
    QSet<QString> expanded;
    for (QTreeWidgetItemIterator it(tvwFamily_); *it; ++it)
        if ((*it)->isExpanded()) expanded.insert(followRename((*it)->data(0, kRoleIdentity).toString()));
    builtNames_.clear();
    for (const families::FamilyEntry& family : book_.families)
        if (family.familyNo > 0) builtNames_.insert(family.familyNo, family.name);
    const int scrolled = tvwFamily_->verticalScrollBar()->value();
    QSignalBlocker block(tvwFamily_);
    tvwFamily_->clear();
    auto* root = new QTreeWidgetItem(tvwFamily_, QStringList(kRootText));
    root->setData(0, kRoleKey, kRootText);
    root->setData(0, kRoleIdentity, kRootText);
    // Keys are numbered afresh with every rebuild (the tree is rebuilt from the book after each command): nodes are
    // found by their identity (the family's name, followed across a rename as above, and the entity number), never
    // by key, so a key only has to be unique within one tree. An ownership node carries no store index as its tag
    // either: its allocations live with its entity in the book, so test mode shows no number after "No.=" for it.
    // Families in alphabetical order; members of "(All Entities)" too, of the others in their order.
    QList<int> order;
    for (int i = 0; i < book_.families.size(); ++i) order.append(i);
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        return book_.families.at(a).name.compare(book_.families.at(b).name, Qt::CaseInsensitive) < 0;
    });
    QTreeWidgetItem* toSelect = nullptr;
    int entityCounter = 0, addCounter = 0;
    for (int fi : order) {
        const families::FamilyEntry& family = book_.families.at(fi);
        auto* node = new QTreeWidgetItem(root, QStringList(family.name));
        node->setData(0, kRoleKey, QStringLiteral("F_") + family.name);
        node->setData(0, kRoleIdentity, QStringLiteral("F_") + family.name);
        node->setData(0, kRoleTag, family.familyNo);
        node->setData(0, kRoleFamily, fi);
        QList<int> members;
        for (int mi = 0; mi < family.members.size(); ++mi) members.append(mi);
        if (family.isAllEntities())
            std::stable_sort(members.begin(), members.end(), [&family](int a, int b) {
                return family.members.at(a).text.compare(family.members.at(b).text, Qt::CaseInsensitive) < 0;
            });
        for (int mi : members) {
            const families::FamilyMember& member = family.members.at(mi);
            auto* entity = new QTreeWidgetItem(node, QStringList(member.text));
            entity->setData(0, kRoleKey, QStringLiteral(" _Entity") + QString::number(++entityCounter));
            entity->setData(0, kRoleTag, member.entityNo);
            entity->setData(0, kRoleFamily, fi);
            entity->setData(0, kRoleMember, mi);
            const QString entityIdentity =
                QStringLiteral("F_") + family.name + QLatin1Char('\n') + QString::number(member.entityNo);
            entity->setData(0, kRoleIdentity, entityIdentity);
            if (member.store && !family.isAllEntities()) {
                auto* own = new QTreeWidgetItem(entity, QStringList(kOwnershipText));
                own->setData(0, kRoleKey, QStringLiteral(" _Add") + QString::number(++addCounter));
                own->setData(0, kRoleFamily, fi);
                own->setData(0, kRoleMember, mi);
                own->setData(0, kRoleIdentity, entityIdentity + QLatin1Char('\n'));
            }
        }
    }
    const QIcon icons[] = {nodeIcon(1), nodeIcon(2), nodeIcon(3), nodeIcon(4)};
    for (QTreeWidgetItemIterator it(tvwFamily_); *it; ++it) (*it)->setIcon(0, icons[std::clamp(depthOf(*it), 1, 4) - 1]);
    root->setExpanded(true);
    bool newestFound = false;
    QString lastBuilt;
    for (QTreeWidgetItemIterator it(tvwFamily_); *it; ++it) {
        const QString identity = (*it)->data(0, kRoleIdentity).toString();
        newestFound = newestFound || identity == newestIdentity_;
        lastBuilt = identity;
        if (expanded.contains(identity)) (*it)->setExpanded(true);
        if (!toSelect && identity == keep) toSelect = *it;
    }
    // The newest node: the one a command added last, else the last one built.
    if (!newestFound) newestIdentity_ = root->childCount() > 0 ? lastBuilt : QString();
    block.unblock();
    tvwFamily_->setCurrentItem(toSelect ? toSelect : root);
    tvwFamily_->verticalScrollBar()->setValue(scrolled);
    nodeSelected();
}

QString FamilyWindow::selectedKey() const {
    const QTreeWidgetItem* node = tvwFamily_ ? tvwFamily_->currentItem() : nullptr;
    return node ? node->data(0, kRoleIdentity).toString() : QString();
}

int FamilyWindow::SelectedNodeLevel() const {
    const QTreeWidgetItem* node = tvwFamily_->currentItem();
    return node ? depthOf(node) : 0;
}

int FamilyWindow::familyIndexOfSelection() const {
    const QTreeWidgetItem* node = tvwFamily_->currentItem();
    if (!node || depthOf(node) < 2) return -1;
    // While a reload or merge has replaced the book and the tree is not yet rebuilt, the node may name a family
    // the book no longer has (deleted elsewhere): no family then, rather than one past the end.
    const int fi = node->data(0, kRoleFamily).toInt();
    return fi < book_.families.size() ? fi : -1;
}

bool FamilyWindow::IsInAllEntitiesFamily() const {
    const int fi = familyIndexOfSelection();
    return fi >= 0 && book_.families.at(fi).isAllEntities();
}

bool FamilyWindow::SelectNodeByText(const QString& text, const QString& familyText) {
    QTreeWidgetItemIterator it(tvwFamily_);
    for (; *it; ++it) {
        if ((*it)->text(0) != text) continue;
        if (!familyText.isEmpty() && (!(*it)->parent() || (*it)->parent()->text(0) != familyText)) continue;
        tvwFamily_->setCurrentItem(*it);
        return true;
    }
    return false;
}

QString FamilyWindow::statusText() const { return statusBar()->currentMessage(); }

QString FamilyWindow::contentsCaption() const { return lblYear_->text(); }

// The selected node's caption (ShowNodeCaption: status bar and "Contents of" label), then its rows in the grid
// (ShowNodeInGrid) and the commands it allows.
void FamilyWindow::nodeSelected() {
    const QTreeWidgetItem* node = tvwFamily_->currentItem();
    QString main, count;
    switch (SelectedNodeLevel()) {
    case 1:
        main = node->text(0);
        count = QStringLiteral("     ") + QStringLiteral(" ") + QString::number(node->childCount()) +
                QStringLiteral(" Families");
        break;
    case 2:
        main = QStringLiteral("Family: ") + node->text(0);
        if (node->childCount() > 0)
            count = QStringLiteral("     ") + QStringLiteral(" ") + QString::number(node->childCount()) +
                    (node->childCount() == 1 ? QStringLiteral(" Entity") : QStringLiteral(" Entities"));
        break;
    case 3: main = QStringLiteral("Entity: ") + node->text(0); break;
    case 4: main = QStringLiteral("Entity: ") + node->parent()->text(0); break;
    default: break;
    }
    if (IsTestMode() && node)
        count += QStringLiteral(", No.= ") + node->data(0, kRoleTag).toString();
    statusBar()->showMessage(main + count);
    // The label has no buddy, so it shows an "&" as it stands (a doubled one would show twice), and so does the tip.
    QString text = main;
    lblYear_->setToolTip(QStringLiteral("Contents of ") + text);
    if (text.size() > 40) text = text.left(37).trimmed() + QStringLiteral("...");
    lblYear_->setText(QStringLiteral("Contents of ") + text);
    ShowNodeInGrid();
    UpdateTreeCommands();
    // A family without entities has nothing to repeat.
    if (SelectedNodeLevel() == 2 && node->childCount() == 0) ShowRepeatState(false);
}

families::FamilyMember* FamilyWindow::memberOfRow(int row) {
    const int fi = familyIndexOfSelection();
    if (fi < 0 || row < 1 || row >= grid_->rows()) return nullptr;
    for (families::FamilyMember& m : book_.families[fi].members)
        if (m.text.compare(grid_->text(row, kColKey), Qt::CaseInsensitive) == 0) return &m;
    return nullptr;
}

void FamilyWindow::showRowValues(int row) {
    const families::FamilyMember* member = memberOfRow(row);
    families::AllocationStore::YearValues values{};
    families::AllocationStore::YearFlags flags{};
    bool found = false;
    // The member's allocation store in this family (AllocationStoreOfEntityNode): none in "(All Entities)". A row
    // of a year in another form shows the values as stored under it.
    if (const families::StrayOwnershipYear* stray = strayYearOfRow(row)) {
        values = stray->values;
        flags = stray->empty;
        found = !IsInAllEntitiesFamily();
    } else if (grid_->text(row, kColYear).endsWith(kNotRead)) {
        found = false;
    } else if (member && member->store && !IsInAllEntitiesFamily())
        member->store->GetAllocDataForYear(families::YearOfYearText(grid_->text(row, kColYear)), values, flags,
                                           found);
    for (int c = kColBegin; c <= kColLast; ++c) {
        const size_t m = static_cast<size_t>(c - kColBegin);
        grid_->setText(row, c, found && !flags[m] ? numberText(values[m]) : QString());
    }
}

void FamilyWindow::ShowNodeInGrid() {
    const QTreeWidgetItem* node = tvwFamily_->currentItem();
    const int level = SelectedNodeLevel();
    QSet<QString> shown;
    if (level == 2) {
        for (int i = 0; i < node->childCount(); ++i) shown.insert(node->child(i)->text(0).toLower());
        orderMemberRowsAsTree(node);
    }
    else if (level == 3) shown.insert(node->text(0).toLower());
    else if (level == 4) shown.insert(node->parent()->text(0).toLower());
    for (int r = 1; r < grid_->rows(); ++r) {
        // A year stored in another form shows only in the families that hold it.
        const bool show = shown.contains(grid_->text(r, kColKey).toLower()) &&
                          (!grid_->text(r, kColYear).endsWith(kNotRead) || strayYearOfRow(r));
        grid_->setRowHidden(r, !show);
        if (show) showRowValues(r);
    }
    // No node chosen (the tree always has one: its load and every command choose one) shows no rows and says so,
    // rather than leaving an empty grid unexplained.
    if (level == 0) app::PlainBox(QStringLiteral("Invalid level selected ") + QString::number(level));
    const bool allEntities = IsInAllEntitiesFamily();
    // The key, name, number and year are shaded as read-only (light grey stands for the 3D-light colour); the
    // percentages too without the Change right.
    constexpr int32_t kReadOnlyShade = 0xE0E0E0;
    for (int r = 1; r < grid_->rows(); ++r) {
        for (int c = kColKey; c < kColBegin; ++c) grid_->setBackColor(r, c, kReadOnlyShade);
        // The rows of a year stored in another form stand apart: italic, in dark red (0xBBGGRR).
        const bool notRead = grid_->text(r, kColYear).endsWith(kNotRead);
        for (int c = kColName; c <= kColLast; ++c)
            if (grid_->look(r, c).italic() != notRead) {
                grid_->setItalic(r, c, notRead);
                grid_->setForeColor(r, c, notRead ? 0x000080 : -1);
            }
    }
    for (int c = kColBegin; c <= kColLast; ++c) {
        grid_->setColHidden(c, allEntities);
        for (int r = 1; r < grid_->rows(); ++r) grid_->setBackColor(r, c, change_ ? -1 : kReadOnlyShade);
    }
    captionMonths();
    PlaceOwnershipLabel();
}

void FamilyWindow::captionMonths() {
    // The entity's months, from any family that holds it (a row is the entity's, whichever family shows it).
    auto memberOf = [this](int r) -> const families::FamilyMember* {
        const QString key = grid_->text(r, kColKey);
        for (const families::FamilyEntry& family : book_.families)
            for (const families::FamilyMember& m : family.members)
                if (m.text.compare(key, Qt::CaseInsensitive) == 0) return &m;
        return nullptr;
    };
    // The calendars of the shown rows, in the order they first stand.
    QList<const families::FamilyMember*> calendars;
    for (int r = 1; r < grid_->rows(); ++r) {
        const families::FamilyMember* m = grid_->rowHidden(r) ? nullptr : memberOf(r);
        if (!m) continue;
        bool known = false;
        for (const families::FamilyMember* c : calendars) known = known || c->monthAbbr(1) == m->monthAbbr(1);
        if (!known) calendars.append(m);
    }
    if (calendars.isEmpty()) return;  // no rows shown: the captions stay as they are
    // One calendar: its months. Several: each column names the month of every calendar ("Jan/Jul%"), and each row
    // names its own months after the entity's name ("(Jul-Jun)"), so that no row reads by another's months.
    const bool mixed = calendars.size() > 1;
    for (int c = kColBegin + 1; c <= kColLast; ++c) {
        QStringList months;
        for (const families::FamilyMember* m : calendars) months << m->monthAbbr(c - kColBegin);
        const QString caption = months.join(QLatin1Char('/')) + QLatin1Char('%');
        if (grid_->text(0, c) != caption) grid_->setText(0, c, caption);
        const int width = mixed ? 600 + 450 * int(calendars.size() - 1) : 600;
        if (grid_->colWidth(c) < width) grid_->setColWidth(c, width);
    }
    for (int r = 1; r < grid_->rows(); ++r) {
        const families::FamilyMember* m = memberOf(r);
        if (!m) continue;
        const QString name = mixed && !grid_->rowHidden(r)
                                 ? m->name + QStringLiteral(" (") + m->monthAbbr(1) + QLatin1Char('-') +
                                       m->monthAbbr(12) + QLatin1Char(')')
                                 : m->name;
        if (grid_->text(r, kColName) != name) grid_->setText(r, kColName, name);
    }
}

// A family's rows show its members in the order the tree shows them and Save writes them (each member's years in
// the order they had), whatever order the members were added to the grid in. The rows are shared by every family:
// they trade places among the places they take, and the rows of other entities stay where they are. A column sort
// the user chose orders the rows instead.
void FamilyWindow::orderMemberRowsAsTree(const QTreeWidgetItem* family) {
    for (int c = 0; c <= kColLast; ++c)
        if (grid_->column(c).sort != platform::SortNone) return;
    QHash<QString, QList<int>> rowsOf;
    QList<int> places;
    for (int r = 1; r < grid_->rows(); ++r) {
        const QString key = grid_->text(r, kColKey).toLower();
        for (int i = 0; i < family->childCount(); ++i)
            if (family->child(i)->text(0).toLower() == key) {
                rowsOf[key].append(r);
                places.append(r);
                break;
            }
    }
    QList<int> order;
    for (int i = 0; i < family->childCount(); ++i) order += rowsOf.take(family->child(i)->text(0).toLower());
    if (order == places) return;
    std::vector<std::array<QString, kColBegin>> texts;
    for (int r : order) {
        std::array<QString, kColBegin> t;
        for (int c = 0; c < kColBegin; ++c) t[size_t(c)] = grid_->text(r, c);
        texts.push_back(t);
    }
    const int current = grid_->currentRow(), currentCol = grid_->currentCol();
    int currentTo = -1;
    for (qsizetype i = 0; i < places.size(); ++i) {
        for (int c = 0; c < kColBegin; ++c) grid_->setText(places[i], c, texts[size_t(i)][size_t(c)]);
        if (order[i] == current) currentTo = places[i];
    }
    // The current cell stays on the entity and year it was on.
    if (currentTo > 0) grid_->setCurrentCell(currentTo, currentCol);
}

FamilyWindow::TreeCommandStates FamilyWindow::TreeCommands() const {
    TreeCommandStates t;
    const QTreeWidgetItem* node = tvwFamily_->currentItem();
    const int level = SelectedNodeLevel();
    const bool allEntities = IsInAllEntitiesFamily();
    const int fi = familyIndexOfSelection();
    const int members = fi >= 0 ? int(book_.families.at(fi).members.size()) : 0;
    const int pos = level == 3 ? node->data(0, kRoleMember).toInt() : -1;
    const QTreeWidgetItem* root = tvwFamily_->topLevelItem(0);
    t.copy = add_ && level == 2;
    t.rename = change_ && ((level == 2 && !allEntities) || level == 3);
    t.remove = delete_ && ((level == 2 && !allEntities) || level == 3);
    t.removeAll = delete_ && (level >= 2 || (level == 1 && root && root->childCount() > 0));
    t.up = change_ && level == 3 && !allEntities && pos > 0;
    t.down = change_ && level == 3 && !allEntities && pos >= 0 && pos < members - 1;
    t.sort = change_ && (level == 2 || level == 3) && !allEntities && members > 1;
    const bool children = node && node->childCount() > 0;
    t.expand = children && !node->isExpanded();
    t.collapse = children && node->isExpanded();
    return t;
}

// The pop-up menu's items for the selected node (ShowTreePopupMenu prepares them, the tree's context-menu request
// shows them).
QList<QAction*> FamilyWindow::PrepareTreePopup() {
    const int level = SelectedNodeLevel();
    // No pop-up for an ownership node or without a selection.
    if (level < 1 || level > 3) return {};
    const TreeCommandStates t = TreeCommands();
    if (!treePopup_) {
        treePopup_ = new QMenu(QStringLiteral("Node"), this);
        treePopup_->setObjectName(QStringLiteral("mnuPopUp"));
        auto item = [this](const char* name, const QString& text, std::function<void()> run) {
            QAction* a = treePopup_->addAction(text);
            a->setObjectName(QLatin1String(name));
            connect(a, &QAction::triggered, this, std::move(run));
        };
        auto menu = [this](const char* name) {
            return [this, name] {
                if (QAction* a = actions_.value(QLatin1String(name))) a->trigger();
            };
        };
        item("mnuPopUpAdd", QStringLiteral("&Add..."), [this] { AddNodeCommand(kAddPlain); });
        item("mnuPopUpCopyFamily", QStringLiteral("&Copy..."), menu("mnuFamilyCopy"));
        item("mnuPopUpRename", QStringLiteral("Rena&me"), [this] { StartRenameNode(); });
        item("mnuPopUpDelete", QStringLiteral("&Delete"), [this] { DeleteSelectedNode(); });
        // Always hidden: ownership is edited in the grid, the tree shows no month nodes (so there are no operations
        // that load, set or save such nodes).
        item("mnuPopUpEditAlloc", QStringLiteral("&Edit Ownership %"), [this] { EditOwnership(); });
        item("mnuPopUpMoveUp", QStringLiteral("Move &Up"), [this] { MoveSelectedEntity(-1); });
        item("mnuPopUpMoveDown", QStringLiteral("Move Do&wn"), [this] { MoveSelectedEntity(1); });
        item("mnuPopUpSort", QStringLiteral("&Sort"), [this] { SortSelectedFamily(); });
        treePopup_->addSeparator();
        item("mnuPopUpExpand", QStringLiteral("&Expand"), [this] {
            if (auto* n = tvwFamily_->currentItem()) n->setExpanded(true);
        });
        item("mnuPopUpCollapse", QStringLiteral("C&ollapse"), [this] {
            if (auto* n = tvwFamily_->currentItem()) n->setExpanded(false);
        });
        item("mnuPopupFind", QStringLiteral("&Find..."), [this] { FindInFamilyTree(false); });
    }
    auto set = [this](const char* name, bool visible, bool enabled) {
        if (QAction* a = treePopup_->findChild<QAction*>(QLatin1String(name))) {
            a->setVisible(visible);
            a->setEnabled(enabled);
        }
    };
    const bool allEntities = IsInAllEntitiesFamily();
    const QTreeWidgetItem* root = tvwFamily_->topLevelItem(0);
    set("mnuPopUpAdd", true, add_);
    set("mnuPopUpCopyFamily", level == 2 && add_, add_);
    set("mnuPopUpRename", level >= 2, t.rename);
    set("mnuPopUpDelete", true,
        level == 1 ? delete_ && root && root->childCount() > 0 : delete_ && (level == 3 || !allEntities));
    set("mnuPopUpEditAlloc", false, false);
    set("mnuPopUpMoveUp", level == 3, t.up);
    set("mnuPopUpMoveDown", level == 3, t.down);
    set("mnuPopUpSort", level >= 2, t.sort);
    set("mnuPopUpExpand", true, t.expand);
    set("mnuPopUpCollapse", true, t.collapse);
    set("mnuPopupFind", true, true);
    return treePopup_->actions();
}

void FamilyWindow::UpdateTreeCommands() {
    const int level = SelectedNodeLevel();
    const bool allEntities = IsInAllEntitiesFamily();
    if (QAction* a = actions_.value(QStringLiteral("mnuFamilyAdd"))) a->setEnabled(add_ && level >= 1);
    const bool editable = change_ && level >= 2 && !allEntities;
    if (QAction* a = actions_.value(QStringLiteral("mnuPUgrdYearEditAlloc"))) a->setEnabled(editable);
    ShowRepeatState(editable);
    app::SetTBButtonEnabled(toolbar_->toolbar(), QStringLiteral("&Add"), add_ && level >= 1);
    // The tree commands by the selected node's level and the user's rights: a command that cannot act on the node
    // is off, on its menu item and its toolbar button alike.
    const TreeCommandStates t = TreeCommands();
    // Rename and Delete: the Family items for a family, the Entity items for an entity (Delete's Family item for
    // both); a toolbar button follows the item of the selected node's own level.
    const std::pair<const char*, bool> items[] = {{"mnuEntityAdd", add_ && level >= 2},
                                                  {"mnuFamilyCopy", t.copy},
                                                  {"mnuFamilyRename", t.rename && level == 2},
                                                  {"mnuEntityRename", t.rename && level == 3},
                                                  {"mnuFamilyDelete", t.remove},
                                                  {"mnuEntityDelete", t.remove && level == 3},
                                                  {"mnuFamilyDeleteAll", t.removeAll},
                                                  {"mnuEntityMoveUp", t.up},
                                                  {"mnuEntityMoveDown", t.down},
                                                  {"mnuEntitySort", t.sort},
                                                  {"mnuFamilyExpand", t.expand},
                                                  {"mnuFamilyCollapse", t.collapse}};
    for (const auto& [name, on] : items)
        if (QAction* a = actions_.value(QLatin1String(name))) a->setEnabled(on);
    const std::pair<const char*, bool> buttons[] = {{"Copy Family", t.copy}, {"Rename", t.rename},
                                                    {"Delete", t.remove},    {"&Up", t.up},
                                                    {"&Down", t.down},       {"Expand", t.expand},
                                                    {"Collapse", t.collapse}};
    for (const auto& [key, on] : buttons) app::SetTBButtonEnabled(toolbar_->toolbar(), QLatin1String(key), on);
    // Update Ownership % changes percentages: the Change right, on the button as on the menu.
    app::SetTBButtonEnabled(toolbar_->toolbar(), QStringLiteral("Update %"), change_);
    if (QAction* a = actions_.value(QStringLiteral("mnuFamilyUpdateOwnership"))) a->setEnabled(change_);
    // Replace needs a shown row to work on.
    bool rowsShown = false;
    for (int r = 1; r < grid_->rows() && !rowsShown; ++r) rowsShown = !grid_->rowHidden(r);
    app::SetTBButtonEnabled(toolbar_->toolbar(), QStringLiteral("Replace %"), editable && rowsShown);
    if (QAction* a = actions_.value(QStringLiteral("mnuPUgrdYearReplaceAllocation")))
        a->setEnabled(editable && rowsShown);
}

bool FamilyWindow::SetOwnershipCell(int row, int col, const QString& text, bool fillForward) {
    if (col < kColBegin || col > kColLast || row < 1 || row >= grid_->rows()) return false;
    const int level = SelectedNodeLevel();
    // Clearing with the Delete key is the Delete right's, whatever the Change right.
    if ((!change_ && !clearing_) || level < 2 || IsInAllEntitiesFamily()) return false;
    if (grid_->rowHidden(row)) {
        box(QStringLiteral("Select row to edit."));
        return false;
    }
    const QString problem = families::OwnershipPctProblem(text);
    if (!problem.isEmpty()) {
        box(problem);
        return false;
    }
    families::FamilyMember* member = memberOfRow(row);
    if (!member) {
        box(QStringLiteral("Not find entity ") + grid_->text(row, kColKey) + QStringLiteral(" in family ") +
            book_.families.at(familyIndexOfSelection()).name);
        return false;
    }
    const QString value = text.trimmed();
    if (grid_->text(row, kColYear).endsWith(kNotRead)) {
        // A year stored in another form is only cleared: its values go into the entity's own year.
        families::StrayOwnershipYear* stray = strayYearOfRow(row);
        if (!stray) return false;
        if (!value.isEmpty()) {
            const QString own = member->yearText(families::YearOfYearText(stray->text));
            box(QStringLiteral("The percentages of ") + member->name + QStringLiteral(" stored under \"") +
                stray->text + QStringLiteral("\" are read by no report: its years are named as \"") + own +
                QStringLiteral("\". Type them in the row of ") + own + QStringLiteral(" and clear these."));
            return false;
        }
        stray->empty[static_cast<size_t>(col - kColBegin)] = true;
        grid_->setText(row, col, QString());
        changed_ = true;
        return true;
    }
    const int year = families::YearOfYearText(grid_->text(row, kColYear));
    auto put = [&](int c, const QString& v) {
        if (!member->store) {
            if (v.isEmpty()) return;
            // The store covers every year of the entity from the earliest to the latest, gaps included.
            QList<int> years = member->years;
            if (years.isEmpty()) years.append(year);
            member->store.emplace();
            member->store->SetYears(years);
        }
        // The checked text's value; "-0" is stored and shown as 0.
        const double number = v.isEmpty() ? 0.0 : platform::ParseNumberText(v).value_or(0.0) + 0.0;
        if (v.isEmpty()) member->store->NullValue(year, c - kColBegin);
        else member->store->SetValue(year, c - kColBegin, number);
        grid_->setText(row, c, v.isEmpty() ? QString() : numberText(number));
    };
    const bool hadStore = member->store.has_value();
    put(col, value);
    // A value fills forward into the later months that hold none.
    if (!value.isEmpty() && fillForward)
        for (int c = col + 1; c <= kColLast; ++c)
            if (grid_->text(row, c).isEmpty()) put(c, value);
    // The value stays in the window's copy until Save: closing without saving (No to "Save changes to the
    // families?") leaves the stored ownership as it was, as it does for every other change made here.
    changed_ = true;
    if (!hadStore && member->store) rebuildTree();
    return true;
}

// Edit Ownership % asks for the value in an input box titled with the item (prompt: the column's header) rather
// than opening the cell's editor; typing on the grid, F2 and a double click open the cell's own editor
// (BeginCellEdit). It edits the row the selection ends on: none, or a row of another node (hidden), is refused as
// the cell's editor refuses it, rather than guessing a row the user did not choose.
void FamilyWindow::EditOwnership() {
    const int row = grid_->rowSel();
    int col = grid_->currentCol();
    if (row < 1 || row >= grid_->rows() || grid_->rowHidden(row)) {
        box(QStringLiteral("Select row to edit."));
        return;
    }
    if (col < kColBegin) col = kColBegin;
    grid_->setCurrentCell(row, col);
    // The value is asked for in a box (scripted runs and the tests answer it there); a double click, F2 or typing on
    // the grid edit the cell in place.
    const QString typed = platform::ui().inputBox(grid_->text(0, col), QStringLiteral("Edit Ownership %"),
                                                  grid_->text(row, col));
    if (typed.trimmed().isEmpty()) return;  // cancelled (the Delete key empties cells)
    // Only digits and "." reach the cell, as in the grid's editor; a leading minus is kept for its message.
    QString kept = typed.trimmed().startsWith(QLatin1Char('-')) ? QStringLiteral("-") : QString();
    for (QChar c : typed)
        if (c.isDigit() || c == QLatin1Char('.')) kept += c;
    if (kept.isEmpty()) return;  // nothing typed reaches the cell
    SetOwnershipCell(row, col, kept);
}

void FamilyWindow::RepeatPercent() {
    const int row = grid_->currentRow();
    const int col = grid_->currentCol();
    if (row < 1) {
        box(QStringLiteral("Select year to repeat %"));
        return;
    }
    if (col < kColBegin) {
        box(QStringLiteral("Select month column to repeat%"));
        return;
    }
    const QString value = grid_->text(row, col);
    for (int c = col + 1; c <= kColLast; ++c) {
        // Overwrites, empty included: clear first so that the fill-forward of a value stops at this column.
        if (!SetOwnershipCell(row, c, QString())) break;
        if (!value.isEmpty()) SetOwnershipCell(row, c, value);
    }
    grdYear_->setFocus();
}

void FamilyWindow::ClearSelectedCells() {
    if (!delete_) return;
    clearing_ = true;
    const auto done = qScopeGuard([this] { clearing_ = false; });
    const int r1 = std::min(grid_->currentRow(), grid_->rowSel()), r2 = std::max(grid_->currentRow(), grid_->rowSel());
    const int c1 = std::min(grid_->currentCol(), grid_->colSel()), c2 = std::max(grid_->currentCol(), grid_->colSel());
    for (int r = std::max(1, r1); r <= r2; ++r) {
        if (grid_->rowHidden(r)) continue;
        for (int c = std::max(kColBegin, c1); c <= c2; ++c) SetOwnershipCell(r, c, QString());
    }
}

namespace {
QString nameTakenText(const QString& name) {
    return QStringLiteral("Family name:") + kCrLf + name + kCrLf + QStringLiteral("already exists.") + kCrLf + kCrLf +
           QStringLiteral("Enter a different name.");
}

bool isAllEntitiesName(const QString& name) {
    return name.compare(families::family::kAllEntitiesFamily, Qt::CaseInsensitive) == 0;
}
}  // namespace

void FamilyWindow::AddNodeCommand(int mode) {
    const int level = SelectedNodeLevel();
    if (!add_ || level < 1 || level > 3) return;  // nothing on an ownership node
    QStringList names;
    for (const families::FamilyEntry& f : book_.families)
        for (const families::FamilyMember& m : f.members) names.append(m.name);
    names += listedEntityNames_;
    // From the root only a family; below it the Family menu offers both with the Family option chosen, the other
    // ways in the Entity option.
    AddFamilyDialog dialog(names, level >= 2, this);
    if (level >= 2 && mode == kAddFamily) dialog.ChooseFamilyOption();
    platform::ui().windowShown(dialog.windowTitle());
    if (dialog.exec() != QDialog::Accepted) return;
    for (const QString& n : dialog.entityNames())
        if (!names.contains(n)) listedEntityNames_.append(n);
    if (dialog.kind() == AddFamilyDialog::KindFamily) {
        AddFamily(dialog.name());
        return;
    }
    AddEntityByName(dialog.name());
}

void FamilyWindow::StartRenameNode() {
    QTreeWidgetItem* node = tvwFamily_->currentItem();
    const int level = SelectedNodeLevel();
    if (!node || level < 2 || level > 3) return;
    if (level == 2 && IsInAllEntitiesFamily()) {
        box(QStringLiteral("Cannot rename family named: ") + families::family::kAllEntitiesFamily);
        return;
    }
    if (!BeforeLabelEdit()) return;
    tvwFamily_->scrollToItem(node);
    node->setFlags(node->flags() | Qt::ItemIsEditable);  // for this edit only; cleared when the editor closes
    tvwFamily_->editItem(node, 0);
}

QLineEdit* FamilyWindow::labelEditor() const {
    // A closed editor is hidden at once and deleted later.
    return labelEditor_ && !labelEditor_->isHidden() ? labelEditor_.data() : nullptr;
}

void FamilyWindow::LabelEditClosed() {
    labelEditor_ = nullptr;
    for (QTreeWidgetItemIterator it(tvwFamily_); *it; ++it)
        if ((*it)->flags() & Qt::ItemIsEditable) (*it)->setFlags((*it)->flags() & ~Qt::ItemIsEditable);
    // A look for changes made elsewhere waited for the edit: it runs once the edit has been applied.
    if (refreshPending_) QMetaObject::invokeMethod(this, [this] {
            if (refreshPending_ && !labelEditor()) RefreshTick();
        }, Qt::QueuedConnection);
}

bool FamilyWindow::BeforeLabelEdit() const {
    const int level = SelectedNodeLevel();
    if (level < 2) return false;  // the root, or no node
    // An ownership node may start an edit; its end refuses it.
    return level == 4 || change_;
}

bool FamilyWindow::AfterLabelEdit(const QString& newText) {
    // The edit box holds no more than the name columns do; a longer text can only come from a caller.
    if (newText.size() > kLabelMaxLength) return false;
    const int level = SelectedNodeLevel();
    const QString text = newText.trimmed();
    if (text.isEmpty()) {
        box(QStringLiteral("Family name cannot be blank."));  // the one blank-name box, for entities too
        return false;
    }
    if (level == 2 && !families::FamilyNameIsValid(text)) {
        box(families::FamilyNameCharactersMessage(text));
        return false;
    }
    if (level != 2 && level != 3) return false;
    if (level == 3) return RenameSelectedEntity(text);
    if (IsInAllEntitiesFamily()) {
        box(QStringLiteral("Cannot change family named: ") + families::family::kAllEntitiesFamily);
        return false;
    }
    return RenameSelectedFamily(text);
}

bool FamilyWindow::AddFamily(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        box(QStringLiteral("Family name cannot be blank."));  // MsgboxFamilyNameBlank
        return false;
    }
    if (isAllEntitiesName(trimmed)) {
        box(QStringLiteral("Family Name ") + families::family::kAllEntitiesFamily + QStringLiteral(" is not allowed.") +
            kCrLf + QStringLiteral("Enter another name."));
        return false;
    }
    // Checked on Add as on Rename (the suite checks only its renames): the name names the family's settings files.
    if (!families::FamilyNameIsValid(trimmed)) {
        box(families::FamilyNameCharactersMessage(trimmed));
        return false;
    }
    for (const families::FamilyEntry& f : book_.families)
        if (f.name.compare(trimmed, Qt::CaseInsensitive) == 0) {
            box(nameTakenText(trimmed));
            return false;
        }
    families::FamilyEntry family;
    family.name = trimmed;
    book_.families.append(family);
    changed_ = true;
    newestIdentity_ = QStringLiteral("F_") + trimmed;
    rebuildTree(QStringLiteral("F_") + trimmed);
    return true;
}

bool FamilyWindow::RenameSelectedFamily(const QString& newName) {
    const int fi = familyIndexOfSelection();
    if (!change_ || SelectedNodeLevel() != 2 || fi < 0) return false;
    families::FamilyEntry& family = book_.families[fi];
    if (family.isAllEntities()) {
        box(QStringLiteral("Cannot rename family named: ") + families::family::kAllEntitiesFamily);
        return false;
    }
    const QString name = newName.trimmed();
    if (name.isEmpty()) {
        box(QStringLiteral("Family name cannot be blank."));
        return false;
    }
    if (name == family.name) return true;
    // The whole name (pasted text included) must name a file, and no other family may have it: both are checked
    // before the node or the book changes.
    if (name.size() > kLabelMaxLength) return false;  // longer than the edit box and the name column allow
    if (!families::FamilyNameIsValid(name)) {
        box(families::FamilyNameCharactersMessage(name));
        return false;
    }
    for (int i = 0; i < book_.families.size(); ++i)
        if (i != fi && book_.families.at(i).name.compare(name, Qt::CaseInsensitive) == 0) {
            box(nameTakenText(name));
            return false;
        }
    family.name = name;
    changed_ = true;
    rebuildTree(QStringLiteral("F_") + name);
    return true;
}

bool FamilyWindow::RenameSelectedEntity(const QString& newText) {
    const QTreeWidgetItem* node = tvwFamily_->currentItem();
    if (!change_ || SelectedNodeLevel() != 3) return false;
    const int16_t entityNo = static_cast<int16_t>(node->data(0, kRoleTag).toInt());
    const QString oldText = node->text(0);
    const QString text = newText.trimmed();
    if (text.isEmpty()) {
        box(QStringLiteral("Family name cannot be blank."));  // the one blank-name box, for entities too
        return false;
    }
    if (text == oldText) return false;
    auto taken = [&text] {
        platform::MessageBoxRequest request;  // shown without a title
        request.text = QStringLiteral("New entity name:") + kCrLf + text + kCrLf +
                       QStringLiteral("already exist. Use another name.");
        platform::ui().messageBox(request);
    };
    for (const families::FamilyEntry& family : book_.families)
        for (const families::FamilyMember& m : family.members)
            if (m.entityNo != entityNo && m.text.compare(text, Qt::CaseInsensitive) == 0) {
                taken();
                return false;
            }
    // Written at once, with the books' own uniqueness check, as a bound value.
    const uint8_t result = db::entity::UpdateEntityAbbrChecked(entityNo, text);
    if (result == 1) taken();
    if (result != 0) return false;
    for (families::FamilyEntry& family : book_.families)
        for (families::FamilyMember& m : family.members)
            if (m.entityNo == entityNo) m.text = text;
    for (int r = 1; r < grid_->rows(); ++r)
        if (grid_->text(r, kColKey).compare(oldText, Qt::CaseInsensitive) == 0) grid_->setText(r, kColKey, text);
    rebuildTree();
    return true;
}

bool FamilyWindow::MoveSelectedEntity(int step) {
    const QTreeWidgetItem* node = tvwFamily_->currentItem();
    const int fi = familyIndexOfSelection();
    if (!change_ || SelectedNodeLevel() != 3 || fi < 0 || book_.families.at(fi).isAllEntities()) return false;
    QList<families::FamilyMember>& members = book_.families[fi].members;
    const int from = node->data(0, kRoleMember).toInt();
    const int to = from + step;
    if (to < 0 || to >= members.size()) return false;
    members.swapItemsAt(from, to);
    changed_ = true;
    // The moved node keeps its place in the selection: select the node now at the new position.
    rebuildTree(node->parent()->data(0, kRoleIdentity).toString());
    QTreeWidgetItem* familyNode = tvwFamily_->currentItem();
    if (familyNode && to < familyNode->childCount()) tvwFamily_->setCurrentItem(familyNode->child(to));
    return true;
}

bool FamilyWindow::CopySelectedFamily(const QString& newName) {
    const int fi = familyIndexOfSelection();
    if (!add_ || SelectedNodeLevel() != 2 || fi < 0) return false;
    const QList<families::FamilyMember> members = book_.families.at(fi).members;
    if (!AddFamily(newName)) return false;
    families::FamilyEntry& copy = book_.families.last();
    for (families::FamilyMember member : members) {
        member.store.reset();
        copy.members.append(member);
        newestIdentity_ = QStringLiteral("F_") + copy.name + QLatin1Char('\n') + QString::number(member.entityNo);
    }
    rebuildTree(QStringLiteral("F_") + copy.name);
    return true;
}

bool FamilyWindow::DeleteAllFamilies() {
    if (!delete_) return false;
    const QString first = QStringLiteral("Delete All ") + kRootText + QStringLiteral("?");
    for (const QString& question : {first, QStringLiteral("Are you sure you want to") + kCrLf + first})
        if (box(question, platform::MB_YESNOCANCEL, platform::MB_ICONNONE, platform::MB_DEFBUTTON2) !=
            platform::IDYES)
            return false;
    QList<families::FamilyEntry> kept;
    for (families::FamilyEntry& family : book_.families)
        if (family.isAllEntities()) {
            family.members.clear();
            kept.append(family);
        }
    book_.families = kept;
    changed_ = true;
    rebuildTree(QStringLiteral("F_") + families::family::kAllEntitiesFamily);
    return true;
}

bool FamilyWindow::SortSelectedFamily() {
    const int fi = familyIndexOfSelection();
    // On an ownership node the children of its entity would be sorted: an entity has one at most.
    if (!change_ || SelectedNodeLevel() < 2 || SelectedNodeLevel() > 3 || fi < 0 ||
        book_.families.at(fi).isAllEntities())
        return false;
    QList<families::FamilyMember>& members = book_.families[fi].members;
    if (members.size() < 2) return false;
    const QString question = QStringLiteral("Sort all entities under the entity family:") + kCrLf +
                             QStringLiteral("     ") + book_.families.at(fi).name + QStringLiteral("?");
    platform::MessageBoxRequest request;
    request.text = question;
    request.title = QStringLiteral("Sort Entity Family");
    request.buttons = platform::MB_YESNOCANCEL;
    request.defaultButton = platform::MB_DEFBUTTON2;
    if (platform::ui().messageBox(request) != platform::IDYES) return false;
    std::stable_sort(members.begin(), members.end(), [](const families::FamilyMember& a, const families::FamilyMember& b) {
        return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
    });
    changed_ = true;
    rebuildTree(QStringLiteral("F_") + book_.families.at(fi).name);
    return true;
}

// Pasting renames the selected family or entity under all the rules of Rename: the clipboard's text is a finished
// edit of the label.
bool FamilyWindow::PasteName() {
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty() || text.size() > 254) return false;
    if (!BeforeLabelEdit()) return false;
    return AfterLabelEdit(text);
}

bool FamilyWindow::AddEntityByName(const QString& name) {
    if (!add_) return false;
    const QString trimmed = name.trimmed();
    const int32_t entityNo = db::entity::GetEntityNo(trimmed);
    if (entityNo <= 0) {
        platform::MessageBoxRequest request;  // the suite shows this one without a title
        request.text = QStringLiteral("Name") + kCrLf + trimmed + kCrLf + QStringLiteral("is not an entity.") + kCrLf +
                       kCrLf + QStringLiteral("Select an entity name that exists.");
        platform::ui().messageBox(request);
        return false;
    }
    return AddEntityToFamily(static_cast<int16_t>(entityNo), trimmed);
}

bool FamilyWindow::AddEntityToFamily(int16_t entityNo, const QString& name) {
    const int fi = familyIndexOfSelection();
    if (!add_ || fi < 0) return false;
    const std::optional<families::FamilyMember> found = families::FamilyMemberOfEntity(entityNo);
    if (!found) {
        bool deleted = false;
        QDate deletedDate;
        QString entityName, abbr;
        db::entity::GetEntityDeletedInfo(entityNo, deleted, deletedDate, entityName, abbr);
        platform::MessageBoxRequest request;  // without a title, as the suite shows it
        request.text = QStringLiteral("Entity:") + kCrLf + (name.isEmpty() ? entityName : name) + kCrLf +
                       QStringLiteral("is a deleted entity.") + kCrLf +
                       QStringLiteral("Delete entities cannot be added to a family.") + kCrLf + kCrLf +
                       QStringLiteral("Select an entity name that exists.");
        platform::ui().messageBox(request);
        return false;
    }
    // A new member goes directly after the selected entity, or first when the family itself is selected (in
    // "(All Entities)" in its alphabetical place). The tree shows the book's order and Save writes it.
    const QTreeWidgetItem* selected = tvwFamily_->currentItem();
    const int after = SelectedNodeLevel() == 3 ? selected->data(0, kRoleMember).toInt() : -1;
    auto addTo = [&](families::FamilyEntry& family) {
        for (const families::FamilyMember& m : family.members)
            if (m.entityNo == entityNo) return false;
        if (family.isAllEntities()) {
            auto at = std::find_if(family.members.begin(), family.members.end(), [&](const families::FamilyMember& m) {
                return m.text.compare(found->text, Qt::CaseInsensitive) > 0;
            });
            family.members.insert(at, *found);
        } else {
            family.members.insert(std::clamp(after + 1, 0, int(family.members.size())), *found);
        }
        return true;
    };
    if (!addTo(book_.families[fi])) {
        // The box names the entity as the user chose it (its name, not the abbreviation its node shows).
        box(QStringLiteral("Entity:") + kCrLf + (name.isEmpty() ? found->name : name) + kCrLf +
            QStringLiteral("already exists in family:") + kCrLf + book_.families.at(fi).name);
        return false;
    }
    const QString added = QStringLiteral("F_") + book_.families.at(fi).name + QLatin1Char('\n') +
                          QString::number(entityNo);
    newestIdentity_ = added;
    for (families::FamilyEntry& family : book_.families)
        if (family.isAllEntities() && addTo(family))
            newestIdentity_ = QStringLiteral("F_") + family.name + QLatin1Char('\n') + QString::number(entityNo);
    changed_ = true;
    buildGridRows();
    // The new entity's node is selected and its rows shown.
    rebuildTree(added);
    if (QTreeWidgetItem* node = tvwFamily_->currentItem()) tvwFamily_->scrollToItem(node);
    return true;
}

bool FamilyWindow::DeleteSelectedNode() {
    const QTreeWidgetItem* node = tvwFamily_->currentItem();
    const int level = SelectedNodeLevel();
    if (level == 1) return DeleteAllFamilies();  // Delete on the root deletes every family
    const int fi = familyIndexOfSelection();
    if (!delete_ || level < 2 || fi < 0) return false;
    families::FamilyEntry& family = book_.families[fi];
    if (level == 2 && family.isAllEntities()) {
        box(QStringLiteral("Cannot delete family named: ") + families::family::kAllEntitiesFamily + kCrLf + kCrLf +
            QStringLiteral("Delete each family or each entity or delete all families."));
        return false;
    }
    const QString indent = QStringLiteral("     ");
    QString question;
    if (level == 2) {
        question = QStringLiteral("Delete entity family:") + kCrLf + indent + node->text(0);
    } else if (level == 3) {
        question = QStringLiteral("Delete entity:") + kCrLf + indent + node->text(0) + kCrLf +
                   QStringLiteral("from family:") + kCrLf + indent + family.name;
        if (family.isAllEntities())
            question += kCrLf + QStringLiteral("This will delete the entity from all entity families.");
    } else {
        question = QStringLiteral("Delete Ownership % from entity:") + kCrLf + indent + node->parent()->text(0) +
                   kCrLf + QStringLiteral("in Family:") + kCrLf + indent + family.name;
    }
    question += kCrLf + kCrLf + QStringLiteral("Delete?");
    if (box(question, platform::MB_YESNOCANCEL, platform::MB_ICONNONE, platform::MB_DEFBUTTON2) != platform::IDYES)
        return false;
    // Afterwards the node before it is selected, or its parent when it was the first.
    QString parentKey = node->parent() ? node->parent()->data(0, kRoleIdentity).toString() : QString();
    if (const QTreeWidgetItem* parent = node->parent(); parent && level <= 3) {
        const int at = parent->indexOfChild(const_cast<QTreeWidgetItem*>(node));
        if (at > 0) parentKey = parent->child(at - 1)->data(0, kRoleIdentity).toString();
    }
    if (level == 2) {
        book_.families.removeAt(fi);
    } else {
        const int mi = node->data(0, kRoleMember).toInt();
        const int16_t entityNo = family.members.at(mi).entityNo;
        if (level == 4) {
            family.members[mi].store.reset();
        } else if (family.isAllEntities()) {
            // Out of "(All Entities)" means out of every family.
            for (families::FamilyEntry& f : book_.families)
                f.members.removeIf([entityNo](const families::FamilyMember& m) { return m.entityNo == entityNo; });
        } else {
            family.members.removeAt(mi);
        }
    }
    changed_ = true;
    rebuildTree(parentKey);
    return true;
}

bool FamilyWindow::SavedBeforeUpdate() {
    if (!changed_) return true;
    // The update writes at once and the window reloads after it: what is unsaved is saved first, or nothing runs.
    return box(QStringLiteral("There are unsaved changes.  Save Changes?"), platform::MB_YESNO,
               platform::MB_ICONQUESTION) == platform::IDYES &&
           ConfirmSaveFamilies();
}

namespace {
// Ctrl+Alt+P prints the dialog; Esc closes it (the dialog's own Esc).
class PrintKeyFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* w = qobject_cast<QWidget*>(watched);
            if (app::KeyDownPrintForm(static_cast<QKeyEvent*>(event), w)) return true;
        }
        return QObject::eventFilter(watched, event);
    }
};
}  // namespace

void FamilyWindow::OpenUpdateOwnership() {
    if (!change_) return;
    if (!SavedBeforeUpdate()) return;
    // Modal: the update reloads the tree, so nothing may be edited in the window while the dialog is open.
    QDialog dialog(this, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                             Qt::MSWindowsFixedSizeDialogHint);
    dialog.setObjectName(QStringLiteral("frmUpdateOwnership"));
    dialog.setWindowTitle(QStringLiteral("Update Ownership %"));
    auto* form = new QFormLayout(&dialog);
    form->setSizeConstraint(QLayout::SetFixedSize);
    auto* intro = new QLabel(QStringLiteral("Update the Ownership % of entities for the selected Family and Year."),
                             &dialog);
    intro->setObjectName(QStringLiteral("Label1"));
    form->addRow(intro);
    auto* selector = new QComboBox(&dialog);
    selector->setObjectName(QStringLiteral("FamilySelector"));
    selector->setEditable(false);
    selector->addItem(QStringLiteral("(All Families)"), 0);
    {
        // The families as stored, in the table's order ("(All Entities)" is no choice here).
        QStringList names;
        std::vector<int16_t> numbers;
        families::family::FamilyListRead(names, numbers);
        for (size_t i = 0; i < numbers.size() && i < static_cast<size_t>(names.size()); ++i) {
            const QString name = names.at(static_cast<qsizetype>(i)).trimmed();
            if (name != families::family::kAllEntitiesFamily) selector->addItem(name, numbers[i]);
        }
    }
    selector->setCurrentIndex(0);
    auto* familyLabel = new QLabel(QStringLiteral("&Family:"), &dialog);
    familyLabel->setObjectName(QStringLiteral("Label2"));
    familyLabel->setBuddy(selector);
    form->addRow(familyLabel, selector);
    auto* year = new QLineEdit(&dialog);
    year->setObjectName(QStringLiteral("YearText"));
    auto* yearLabel = new QLabel(QStringLiteral("&Year:"), &dialog);
    yearLabel->setObjectName(QStringLiteral("Label3"));
    yearLabel->setBuddy(year);
    form->addRow(yearLabel, year);
    auto* overwrite = new QCheckBox(QStringLiteral("&Overwrite Existing Ownership %"), &dialog);
    overwrite->setObjectName(QStringLiteral("OverwriteExisting"));
    form->addRow(overwrite);
    // O&K, &Cancel, &Help in that order on every desktop (tab order too); O&K is the default button.
    auto* ok = new QPushButton(QStringLiteral("O&K"), &dialog);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), &dialog);
    cancel->setObjectName(QStringLiteral("Cancel"));
    auto* help = new QPushButton(QStringLiteral("&Help"), &dialog);
    help->setObjectName(QStringLiteral("Help"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    form->addRow(buttons);
    // The dialog's own help page (it has one), rather than the help's contents.
    connect(help, &QPushButton::clicked, &dialog, [] { app::ShowFormHelp(QStringLiteral("Update Ownership %")); });
    app::InstallHelpKey(&dialog, QStringLiteral("Update Ownership %"));  // F1: the page of the Help button
    connect(ok, &QPushButton::clicked, &dialog, [&] {
        UpdateOwnership(static_cast<int16_t>(selector->currentData().toInt()), year->text(), overwrite->isChecked());
        dialog.accept();
    });
    connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto* keys = new PrintKeyFilter(&dialog);
    for (QWidget* w : dialog.findChildren<QWidget*>()) w->installEventFilter(keys);
    dialog.installEventFilter(keys);
    app::InstallFocusCues(&dialog);  // a button under the mouse shows a bold caption, the others plain
    // Centred on the screen.
    dialog.adjustSize();
    const QRect area = app::AvailableAreaFor(this);
    dialog.move(area.center() - QPoint(dialog.width() / 2, dialog.height() / 2));
    platform::ui().windowShown(dialog.windowTitle());
    dialog.exec();
}

bool FamilyWindow::UpdateOwnership(int16_t familyNo, const QString& year, bool overwrite) {
    if (!change_) return false;  // checked here too: every way in needs the right
    const QString problem = families::UpdateOwnershipYearProblem(year);
    if (!problem.isEmpty()) {
        box(problem);
        return false;
    }
    if (year.trimmed().isEmpty()) return false;
    if (!SavedBeforeUpdate()) return false;
    // No member found because the families could not be read (a lost server, damaged books, told by the reading)
    // is no family without members.
    const long losses = db::ConnectionLossesMet();
    const long damage = db::DamagedBooksMet();
    bool toldWithLoss = false;  // the box of a connection lost in the update told what became of it
    const auto updates = families::UpdateFamiliesOwnership(familyNo, year, overwrite, &toldWithLoss);
    const bool notRead = updates.empty() && (db::ConnectionLossesMet() != losses || db::DamagedBooksMet() != damage);
    if (toldWithLoss) {
        // The loss's box ended with what became of the update.
    } else if (notRead)
        box(year.trimmed() + QStringLiteral(" not updated: the families could not be read from the books."));
    else
        box(families::OwnershipUpdateText(year, updates));
    // The window's refresh after an update (FrmFamilyRefreshUI): the tree read anew, the selection kept. A loss
    // the update met was told with it: a reading that fails on it says so in the status bar only.
    const QString keep = selectedKey();
    LoadFamilyTree(!notRead && db::ConnectionLossesMet() == losses);
    rebuildTree(keep);
    return true;
}

bool FamilyWindow::ConfirmSaveFamilies() {
    if (readFailed_) {
        // What the window holds is not the books' families: saving it would write over them.
        box(kNotSaved + QStringLiteral(" ") + kNotReadFromBooks +
            QStringLiteral(", so nothing was written over them. Open the window again once the books can be read."));
        statusBar()->showMessage(kNotSaved);
        return false;
    }
    if (book_.families.isEmpty()) {
        // Only the root is left (books without "(All Entities)", after Delete All): saving empties the tables.
        const int answer = box(QStringLiteral("No entity families to save.") + kCrLf + kCrLf +
                                   QStringLiteral("Save with no families?"),
                               platform::MB_YESNOCANCEL, platform::MB_ICONNONE, platform::MB_DEFBUTTON3);
        if (answer == platform::IDNO) return true;
        if (answer != platform::IDYES) return false;
    }
    // Values another session changed as well, merged in by a refresh tick: named before anything is stored.
    if (!settleConflicts()) return false;
    platform::ui().setWaitCursor(true);
    // The status bar counts the save off: a point for each member taken and for each family written.
    QString saving = QStringLiteral("Saving ...");
    statusBar()->showMessage(saving);
    const auto counted = [this, &saving] {
        saving += QLatin1Char('.');
        statusBar()->showMessage(saving);
        statusBar()->repaint();
    };
    // A save that meets a loss told before (or books told to be read-only) fails without a box of its own.
    const bool toldBefore = platform::ConnectionLossTold() || platform::BooksReadOnlyTold();
    families::FamilySaveOutcome outcome = families::SaveFamilyBook(book_, {}, counted);
    platform::ui().setWaitCursor(false);
    if (outcome == families::FamilySaveOutcome::ChangedElsewhere) {
        // Their changes come in first; the user decides whether the merged families are saved.
        if (!mergeFromDatabase(true)) {
            nodeSelected();
            return false;
        }
        saving = QStringLiteral("Saving ...");
        statusBar()->showMessage(saving);
        outcome = families::SaveFamilyBook(book_, {}, counted);
    }
    if (outcome != families::FamilySaveOutcome::Saved) {
        nodeSelected();
        if (outcome == families::FamilySaveOutcome::Failed) {
            // Never the status of a save: the window keeps its changes, and a failure no box told is told here.
            statusBar()->showMessage(kNotSaved);
            // As the program ends, the changes do not stay: that is told by the end's own box.
            if (toldBefore && !ending_)
                box(kNotSaved + QStringLiteral(" The books could not be written; your changes stay here."));
        }
        return false;
    }
    base_ = book_;
    conflicts_.clear();
    changed_ = false;
    // No pause before this: the save is committed when SaveFamilyBook returns, and the report selection dialog
    // reloads its family and entity lists from the flag when it is next shown, so a wait would only hold the user.
    app::SetFamiliesChanged(true);
    rebuildTree();
    // The save ends with an empty status bar: the selected node's caption comes back when a node is chosen.
    statusBar()->clearMessage();
    return true;
}

bool FamilyWindow::mergeFromDatabase(bool ask) {
    // Theirs and this window's edits together: what changed here since the last look stands, all else is theirs.
    families::FamilyBook theirs = loadBookWithAllEntities();
    std::vector<families::OwnershipConflict> found;
    book_ = families::MergeFamilyBooks(base_, book_, theirs, &found);
    for (const families::OwnershipConflict& c : found) {
        const auto same = std::find_if(conflicts_.begin(), conflicts_.end(), [&c](const auto& k) {
            return k.familyNo == c.familyNo && k.entityNo == c.entityNo && k.year == c.year && k.month == c.month;
        });
        if (same != conflicts_.end()) *same = c;
        else conflicts_.push_back(c);
    }
    base_ = std::move(theirs);
    buildGridRows();
    resortGrid();
    rebuildTree();
    if (!ask) return true;
    // Values both sessions changed: the box names them with both values, and the answer decides which is stored.
    if (!conflicts_.empty()) return settleConflicts();
    const int answer = box(QStringLiteral("The families were changed in another session since they were loaded.") +
                               kCrLf + kCrLf +
                               QStringLiteral("Their changes are shown now, with yours. Save the families?"),
                           platform::MB_YESNO, platform::MB_ICONQUESTION);
    return answer == platform::IDYES;
}

bool FamilyWindow::settleConflicts() {
    // The value this window holds now (it may have been typed again since the merge).
    auto store = [this](const families::OwnershipConflict& c) -> std::optional<families::AllocationStore>* {
        for (families::FamilyEntry& f : book_.families)
            if (f.familyNo == c.familyNo)
                for (families::FamilyMember& m : f.members)
                    if (m.entityNo == c.entityNo) return &m.store;
        return nullptr;
    };
    auto valueNow = [&store](const families::OwnershipConflict& c) -> std::optional<double> {
        const std::optional<families::AllocationStore>* s = store(c);
        if (!s || !*s) return std::nullopt;
        families::AllocationStore::YearValues values;
        families::AllocationStore::YearFlags empty;
        bool found = false;
        (*s)->GetAllocDataForYear(c.year, values, empty, found);
        if (!found || empty[size_t(c.month)]) return std::nullopt;
        return values[size_t(c.month)];
    };
    std::vector<families::OwnershipConflict> open;
    for (families::OwnershipConflict c : conflicts_) {
        if (!store(c)) continue;  // the family or member is gone since
        c.mine = valueNow(c);
        if (c.mine != c.theirs) open.push_back(c);
    }
    conflicts_.clear();
    if (open.empty()) return true;
    auto percent = [](const std::optional<double>& v) {
        return v ? QString::number(*v) + QLatin1Char('%') : QStringLiteral("none");
    };
    QString text = QStringLiteral("The families were changed in another session since they were loaded. These "
                                  "ownership values were changed there and here:") +
                   kCrLf;
    constexpr size_t kListed = 20;
    for (size_t i = 0; i < open.size() && i < kListed; ++i) {
        const families::OwnershipConflict& c = open[i];
        QString month = c.month == 0 ? QStringLiteral("Begin") : grid_->text(0, kColBegin + c.month);
        if (month.endsWith(QLatin1Char('%'))) month.chop(1);
        text += kCrLf + c.family + QStringLiteral(", ") + c.member + QStringLiteral(", ") + QString::number(c.year) +
                QLatin1Char(' ') + month + QStringLiteral(": yours ") + percent(c.mine) + QStringLiteral(", theirs ") +
                percent(c.theirs);
    }
    if (open.size() > kListed)
        text += kCrLf + QStringLiteral("and %1 more").arg(open.size() - kListed);
    text += kCrLf + kCrLf + QStringLiteral("Save yours in their place? (No saves theirs in these months.)");
    const int answer = box(text, platform::MB_YESNOCANCEL, platform::MB_ICONQUESTION, platform::MB_DEFBUTTON3);
    if (answer == platform::IDYES) return true;
    if (answer != platform::IDNO) {
        conflicts_ = open;  // asked again at the next save
        return false;
    }
    for (const families::OwnershipConflict& c : open) {
        std::optional<families::AllocationStore>* s = store(c);
        if (!s || !*s) continue;
        if (c.theirs) (*s)->SetValue(c.year, c.month, *c.theirs);
        else (*s)->NullValue(c.year, c.month);
    }
    buildGridRows();
    resortGrid();
    return true;
}

void FamilyWindow::RefreshTick() {
    // Never inside a modal dialog of the program, nor inside another tick.
    if (inTick_ || QApplication::activeModalWidget()) return;
    // Never under an open cell editor: its row and the selected family are what Enter writes to. The tick runs
    // as soon as the editor closes.
    if (cellEditor_ || labelEditor()) {
        refreshPending_ = true;
        return;
    }
    refreshPending_ = false;
    inTick_ = true;
    const platform::BackgroundWork unasked;  // a loss is told by the user's next command, not by the tick
    QString digest;
    try {
        digest = families::FamilyTablesDigest();
    } catch (const std::exception& e) {
        app::LogLine(QStringLiteral("Families refresh: ") + QString::fromUtf8(e.what()) +
                     QStringLiteral(" (tried again at the next tick)"));
        inTick_ = false;
        return;
    }
    if (digest != book_.digest) {
        if (changed_ && !readFailed_) {
            mergeFromDatabase(false);
            changed_ = true;
        } else {
            const QString keep = selectedKey();
            readBook();
            buildGridRows();
            resortGrid();
            rebuildTree(keep);
        }
    }
    inTick_ = false;
}

void FamilyWindow::resortGrid() {
    for (int c = 0; c <= kColLast; ++c)
        if (grid_->column(c).sort != platform::SortNone) {
            if (grid_->rows() > 2) grid_->sortByColSort(1, 0, grid_->rows() - 1, kColLast);
            return;
        }
}

void FamilyWindow::FindInFamilyTree(bool next) {
    // Titled with the Find item's caption without its access key.
    const QString caption = app::PlainMenuCaption(actions_.value(QStringLiteral("mnuFind")));
    // The search's own Abort/Retry/Ignore box: Retry searches again, Ignore and Abort leave the search.
    platform::StepRunner runner = platform::StepRunner::withContext(QStringLiteral("during Replace"));
    if (next && !find_.text.isEmpty()) {
        runner.step([&] { output::FindTreeNext(tvwFamily_, find_, caption); });
        return;
    }
    // Find starts at the selected node, unless the search goes on from the node found last (the stored start is
    // the node after the selected one).
    runner.step([&] {
        const int selected = output::TreeNodeIndex(tvwFamily_, tvwFamily_->currentItem());
        if (selected > 0 && find_.start != output::NexttvwNodeIndex(output::SearchTreeOf(tvwFamily_), selected))
            find_.start = selected;
    });
    runner.step([&] { output::FindViewDialog(tvwFamily_, find_, caption, this); });
}

bool FamilyWindow::FindInProperties(bool next) {
    const QString caption = app::PlainMenuCaption(
        actions_.value(next ? QStringLiteral("mnuPUgrdYearFindNext") : QStringLiteral("mnuPUgrdYearFind")));
    if (next && !gridFind_.text.isEmpty()) return output::FindFlexNext(*grid_, gridFind_, caption);
    output::FindFlexRange(*grid_, gridFind_);
    return output::FindFlexDialog(*grid_, gridFind_, caption, this);
}

QString FamilyWindow::PrintTitle() const {
    const QTreeWidgetItem* node = tvwFamily_->currentItem();
    switch (SelectedNodeLevel()) {
    case 1: return QStringLiteral("Properties for All ") + node->text(0);
    case 2: return QStringLiteral("Properties for Family: ") + node->text(0);
    case 3: return QStringLiteral("Properties for Entity: ") + node->text(0);
    case 4: return QStringLiteral("Properties for Year Ownership %: ") + node->text(0);
    default: return QStringLiteral("Properties for");
    }
}

bool FamilyWindow::SaveGridAs(const QString& path) {
    try {
        output::SaveGridFile(path, *grid_);
        return true;
    } catch (const std::exception& e) {
        // What failed, then which file.
        box(QString::fromUtf8(e.what()) + QStringLiteral("Writing file:\r\n     ") + path);
        return false;
    }
}

bool FamilyWindow::asksToSave() {
    if (!changed_) return true;
    const int answer = box(QStringLiteral("Save changes to the families?"), platform::MB_YESNOCANCEL,
                           platform::MB_ICONQUESTION);
    if (answer == platform::IDCANCEL) return false;
    if (answer == platform::IDYES) return ConfirmSaveFamilies();
    return true;
}

void FamilyWindow::CloseAsProgramEnds() {
    ending_ = true;
    close();
}

bool FamilyWindow::savedAsProgramEnds() {
    if (!changed_) return true;
    // No Cancel: the end goes on whatever the answer.
    if (box(QStringLiteral("Save changes to the families?"), platform::MB_YESNO, platform::MB_ICONQUESTION) !=
        platform::IDYES)
        return true;
    if (ConfirmSaveFamilies()) return true;
    // The save's own boxes said why; what it means now is said once, also where no window can show it.
    box(kNotSaved + QStringLiteral(" The program is ending: the changes made in this window are lost."),
        platform::MB_OK, platform::MB_ICONEXCLAMATION);
    QTextStream(stderr) << GLOBAL.sTitle << ": the families were not saved; the changes made in " << kCaption
                        << " are lost\n";
    app::startup::NoteNotKeptAtEnd();
    return false;
}

void FamilyWindow::closeEvent(QCloseEvent* event) {
    if (ending_) {
        savedAsProgramEnds();  // the window closes whatever came of it
    } else if (!asksToSave()) {
        event->ignore();
        return;
    }
    refreshTimer_->stop();
    saveSettings();
    event->accept();
}

void FamilyWindow::keyPressEvent(QKeyEvent* event) {
    // Esc closes the window as Close does (asking to save changes); an open cell editor takes its own Esc first.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    if (event->key() == Qt::Key_Delete && grdYear_->hasFocus()) {
        ClearSelectedCells();
        return;
    }
    if (tvwFamily_->hasFocus() && event->modifiers() == Qt::NoModifier) {
        if (event->key() == Qt::Key_Delete) {
            DeleteSelectedNode();
            return;
        }
        if (event->key() == Qt::Key_Insert && add_) {
            AddNodeCommand(kAddPlain);
            return;
        }
    }
    if (HandleWindowKey(event->key(), event->modifiers())) return;
    if (app::KeyDownPrintForm(event, this)) return;  // Ctrl+Alt+P prints the window's image
    QMainWindow::keyPressEvent(event);
}

bool FamilyWindow::HandleWindowKey(int key, Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers plain = modifiers & ~Qt::KeypadModifier;
    if (plain == Qt::AltModifier) {
        switch (key) {
        case Qt::Key_A:
            if (add_) AddNodeCommand(kAddPlain);
            return true;
        case Qt::Key_U: MoveSelectedEntity(-1); return true;  // whatever the state of the menu items
        case Qt::Key_D: MoveSelectedEntity(1); return true;
        case Qt::Key_I: FindInFamilyTree(false); return true;
        case Qt::Key_C:
        case Qt::Key_X: close(); return true;
        default: return false;
        }
    }
    if (plain == Qt::ControlModifier) {
        if (key == Qt::Key_X) {
            close();
            return true;
        }
        // Ctrl with the numeric pad's plus or minus: expand or collapse the whole tree.
        if ((modifiers & Qt::KeypadModifier) && (key == Qt::Key_Plus || key == Qt::Key_Minus)) {
            if (key == Qt::Key_Plus) {
                tvwFamily_->expandAll();
                if (QTreeWidgetItem* node = tvwFamily_->currentItem()) tvwFamily_->scrollToItem(node);
            } else {
                tvwFamily_->collapseAll();
                if (QTreeWidgetItem* root = tvwFamily_->topLevelItem(0)) root->setExpanded(true);
            }
            return true;
        }
    }
    return false;
}

bool FamilyWindow::BeginCellEdit(int row, int col, const QString& typed) {
    if (col < kColBegin || col > kColLast || row < 1 || row >= grid_->rows()) return false;
    if (IsInAllEntitiesFamily() || SelectedNodeLevel() < 2) return false;
    if (grid_->rowHidden(row)) {
        box(QStringLiteral("Select row to edit."));
        return false;
    }
    if (!change_) {
        // The cells are shaded read-only; a key typed into one says why nothing changes, at the cell.
        QApplication::beep();
        platform::ReportGridModel* model = grdYear_->gridModel();
        const QRect cell = grdYear_->visualRect(model->index(model->modelRow(row), col));
        QToolTip::showText(grdYear_->viewport()->mapToGlobal(cell.bottomLeft()), kReadOnlyOwnershipTip, grdYear_);
        return false;
    }
    closeCellEdit();
    grid_->setCurrentCell(row, col);
    editRow_ = row;
    editCol_ = col;
    cellEditor_ = new QLineEdit(grdYear_->viewport());
    cellEditor_->setObjectName(QStringLiteral("txtCellEdit"));
    // Only digits and "." reach the cell: no sign, no comma, no "%".
    cellEditor_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), cellEditor_));
    QString start;
    for (QChar c : typed)
        if (c.isDigit() || c == QLatin1Char('.')) start += c;
    cellEditor_->setText(typed.isEmpty() ? grid_->text(row, col) : start);
    if (typed.isEmpty()) cellEditor_->selectAll();
    platform::ReportGridModel* model = grdYear_->gridModel();
    cellEditor_->setGeometry(grdYear_->visualRect(model->index(model->modelRow(row), col)));
    cellEditor_->installEventFilter(this);
    connect(cellEditor_, &QLineEdit::returnPressed, this, [this] { commitCellEdit(); });
    cellEditor_->show();
    cellEditor_->setFocus();
    return true;
}

bool FamilyWindow::commitCellEdit() {
    if (!cellEditor_ || committing_) return false;
    committing_ = true;
    const QString text = cellEditor_->text();
    // A refused value leaves the editor open with what was typed. The cell's own value committed again is stored
    // too: it still fills the later empty months of its row.
    const bool stored = SetOwnershipCell(editRow_, editCol_, text);
    committing_ = false;
    if (!stored) {
        if (cellEditor_) cellEditor_->setFocus();
        return false;
    }
    closeCellEdit();
    grdYear_->setFocus();
    return true;
}

void FamilyWindow::closeCellEdit() {
    if (!cellEditor_) return;
    QLineEdit* editor = cellEditor_;
    cellEditor_ = nullptr;
    editor->removeEventFilter(this);
    // The grid takes the focus before the editor hides: a focused editor that hides passes the focus on as Tab
    // does, and the grid would take it by moving its current cell to the next month.
    if (editor->hasFocus()) grdYear_->setFocus();
    editor->hide();
    editor->deleteLater();
    // A tick that came while the editor was open runs now, once whatever closed the editor has finished.
    if (refreshPending_) QTimer::singleShot(0, this, [this] {
            if (refreshPending_) RefreshTick();
        });
}

bool FamilyWindow::ReplaceInProperties() {
    if (!change_ || SelectedNodeLevel() < 2 || IsInAllEntitiesFamily()) return false;
    closeCellEdit();
    // The shown percentage cells as they were, to find what the conversation changed.
    QHash<QPair<int, int>, QString> before;
    for (int r = 1; r < grid_->rows(); ++r)
        if (!grid_->rowHidden(r))
            for (int c = kColBegin; c <= kColLast; ++c) before.insert({r, c}, grid_->text(r, c));
    output::FindFlexRange(*grid_, gridFind_);
    // Only the percentage columns are searched and replaced: all of them when one column is selected, else the
    // selected ones among them.
    if (gridFind_.firstCol == gridFind_.lastCol) {
        gridFind_.firstCol = kColBegin;
        gridFind_.lastCol = kColLast;
    } else {
        gridFind_.firstCol = std::max<long>(gridFind_.firstCol, kColBegin);
        gridFind_.lastCol = std::max<long>(std::min<long>(gridFind_.lastCol, kColLast), gridFind_.firstCol);
    }
    if (gridFind_.currentCol < gridFind_.firstCol - 1) gridFind_.currentCol = gridFind_.firstCol - 1;
    // The dialog stands beside this window and never over the cell it shows.
    const auto cellOnScreen = [this](long row, long col) {
        platform::ReportGridModel* model = grdYear_->gridModel();
        const QModelIndex index = model->index(model->modelRow(static_cast<int>(row)), static_cast<int>(col));
        grdYear_->scrollTo(index);
        const QRect cell = grdYear_->visualRect(index);
        return QRect(grdYear_->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    };
    output::ReplaceFlexDialog(*grid_, gridFind_, replaceText_, replaceHistory_,
                              QStringLiteral("Replace in Ownership %"), true, this, cellOnScreen);
    bool any = false;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const int r = it.key().first, c = it.key().second;
        const QString now = grid_->text(r, c);
        if (now == it.value()) continue;
        if (SetOwnershipCell(r, c, now, false)) {
            any = true;
        } else {
            // Refused: the row shows again what the entity's store holds.
            showRowValues(r);
        }
    }
    return any;
}

QString FamilyWindow::GridToolTip(int row, int col) const {
    if (col < 0 || col > kColLast || QApplication::mouseButtons() != Qt::NoButton) return QString();
    bool dataRows = false;
    for (int r = 1; r < grid_->rows() && !dataRows; ++r) dataRows = !grid_->rowHidden(r);
    if (!dataRows) return QString();
    if (row == 0) return change_ ? QStringLiteral("Click headers to sort columns.") : QString();
    if (row < 1 || row >= grid_->rows()) return QString();
    const QString text = grid_->text(row, col);
    const int width = platform::ReportGridView::TwipsToPixels(grid_->colWidth(col));
    if (!text.isEmpty() && grdYear_->fontMetrics().horizontalAdvance(text) + 6 > width) return text;
    if (col >= kColBegin) {
        if (IsInAllEntitiesFamily())
            return QStringLiteral("Ownership % only allowed on a specific family, not on the (All Entities) "
                                  "family");
        if (!change_) return kReadOnlyOwnershipTip;
        return QStringLiteral("Press Ctrl+E to edit Ownership %");
    }
    return QString();
}

QString FamilyWindow::OwnershipLabelTip() const {
    const int level = SelectedNodeLevel();
    if (level < 1 || level > 4) {
        box(QStringLiteral("Invalid level selected."));
        return QString();
    }
    if (level >= 2 && IsInAllEntitiesFamily()) return QStringLiteral("Ownership % not allowed in (All Entities) family");
    return QStringLiteral("Enter Ownership % by month for each entity in family.");
}

QString FamilyWindow::GridScrollTip(int gridRow) const {
    if (gridRow < 1 || gridRow >= grid_->rows()) return QString();
    int col = 1;
    for (int c = 0; c <= kColLast; ++c)
        if (grid_->column(c).sort != platform::SortNone) {
            col = c;
            break;
        }
    return grid_->text(gridRow, col);
}

void FamilyWindow::PlaceOwnershipLabel() {
    if (!lblOwnership_ || !grdYear_) return;
    // Column 4 starts after the row headings, the frame and the widths of the columns before it, wherever the grid
    // is scrolled: the label and the button stay put while the current cell moves across the months. A window too
    // narrow for them keeps both in sight.
    const int start = grdYear_->viewport()->x() + grdYear_->horizontalHeader()->sectionPosition(kColBegin);
    const int room = lblOwnership_->parentWidget()->width() - lblOwnership_->width() - 4 - cmdRepeat_->width();
    const int x = std::max(0, std::min(start, room));
    lblOwnership_->move(x, (cmdRepeat_->height() - lblOwnership_->height()) / 2);
    cmdRepeat_->move(x + lblOwnership_->width() + 4, 0);
}

void FamilyWindow::ShowRepeatState(bool editable) {
    // From the last month nothing follows to repeat into: the button and the menu item are off, and the button's
    // tip says why (a tip shows on a button that is off).
    const bool last = editable && grid_->currentCol() == kColLast;
    const QString tip = QStringLiteral("Repeat Ownership% thru end of year");
    cmdRepeat_->setEnabled(editable && !last);
    cmdRepeat_->setToolTip(last ? tip + QStringLiteral(": nothing follows ") + grid_->text(0, kColLast) : tip);
    if (QAction* a = actions_.value(QStringLiteral("mnuPUgrdYearRepeat"))) a->setEnabled(editable && !last);
}

bool FamilyWindow::eventFilter(QObject* watched, QEvent* event) {
    // The right button opens the pop-up menu of the selected node: it does not select the node under the mouse.
    if (tvwFamily_ && watched == tvwFamily_->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
         event->type() == QEvent::MouseButtonDblClick) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
        return true;
    if (watched == tvwFamily_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter adds on the newest node, or on the root while it is the only node; F2 renames an entity (a family's
        // F2 is its menu item's key).
        const QTreeWidgetItem* node = tvwFamily_->currentItem();
        const QTreeWidgetItem* root = tvwFamily_->topLevelItem(0);
        const bool newest = node && (node->data(0, kRoleIdentity).toString() == newestIdentity_ ||
                                     (node == root && root->childCount() == 0));
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && add_ && newest) {
            AddNodeCommand(kAddPlain);
            return true;
        }
        if (key == Qt::Key_F2) {
            if (change_ && (SelectedNodeLevel() == 2 || SelectedNodeLevel() == 3)) StartRenameNode();
            return true;
        }
    }
    // The tree's and the grid's focus shows in the caption of their frame.
    if ((watched == tvwFamily_ || watched == grdYear_) &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        QWidget* frame = watched == tvwFamily_ ? fraFamily_ : fraYear_;
        if (event->type() == QEvent::FocusIn) app::GotFocusFra(frame);
        else app::LostFocusFra(frame);
        return QMainWindow::eventFilter(watched, event);
    }
    if (watched == splitter_ && event->type() == QEvent::Resize) {
        const int total = static_cast<QResizeEvent*>(event)->size().width() - splitter_->handleWidth();
        if (total > 0) splitter_->setSizes({total * split_ / 100, total - total * split_ / 100});
        return QMainWindow::eventFilter(watched, event);
    }
    // The Repeat button's cues: bold under the mouse or with the focus; the grid, the pane, the label "Contents
    // of:" take the bold away again.
    if (watched == cmdRepeat_) {
        if (event->type() == QEvent::Enter) app::MouseMoveCmd(cmdRepeat_);
        else if (event->type() == QEvent::FocusIn) app::GotFocusCmd(cmdRepeat_);
        else if (event->type() == QEvent::FocusOut) app::LostFocusCmd(cmdRepeat_);
        return QMainWindow::eventFilter(watched, event);
    }
    if ((watched == fraYear_ || (lblOwnership_ && watched == lblOwnership_->parentWidget())) &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        PlaceOwnershipLabel();
    if ((watched == fraYear_ || watched == lblYear_ || watched == grdYear_->viewport() ||
         watched == lblOwnership_) && event->type() == QEvent::Enter && !cmdRepeat_->hasFocus())
        app::UnboldAllButtons({cmdRepeat_});
    if (watched == lblOwnership_ && event->type() == QEvent::ToolTip) {
        const QString tip = OwnershipLabelTip();
        if (tip.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, lblOwnership_);
        return true;
    }
    if (cellEditor_ && watched == cellEditor_) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            closeCellEdit();
            grdYear_->setFocus();
            return true;
        }
        if (event->type() == QEvent::FocusOut && !committing_) {
            // Leaving the cell commits it, as Enter does.
            QTimer::singleShot(0, this, [this] { commitCellEdit(); });
        }
        return QMainWindow::eventFilter(watched, event);
    }
    if (watched == grdYear_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        const bool starts = key->key() == Qt::Key_F2 ||
                            (text.size() == 1 && (text.at(0).isDigit() || text.at(0) == QLatin1Char('.')) &&
                             !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)));
        if (starts) {
            BeginCellEdit(grid_->currentRow(), grid_->currentCol(),
                          key->key() == Qt::Key_F2 ? QString() : text);
            return true;
        }
    }
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        QString tip;
        if (watched == grdYear_->viewport()) {
            const QModelIndex index = grdYear_->indexAt(help->pos());
            if (index.isValid()) tip = GridToolTip(grdYear_->gridModel()->gridRow(index.row()), index.column());
        } else if (watched == grdYear_->horizontalHeader()->viewport()) {
            tip = GridToolTip(0, grdYear_->horizontalHeader()->logicalIndexAt(help->pos()));
        } else {
            return QMainWindow::eventFilter(watched, event);
        }
        if (tip.isEmpty()) QToolTip::hideText();
        else if (QToolTip::text() != tip) QToolTip::showText(help->globalPos(), tip, grdYear_);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
