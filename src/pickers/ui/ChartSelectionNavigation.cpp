// The chart selection window's ways through the tree: expanding and collapsing by level, the classes, finding a
// node's text, the status text and the keys that go with them.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QTreeWidget>

#include "app/AccountClasses.h"
#include "app/CommonArea.h"
#include "app/StringHelpers.h"
#include "app/ui/FocusCues.h"
#include "output/GridFind.h"
#include "output/TreeFind.h"
#include "output/ui/TreeSpreadFind.h"
#include "pickers/ChartSelection.h"
#include "pickers/ui/ChartSelectionWindow.h"
#include "platform/UiService.h"

namespace pickers {

namespace {

// The level sits on column 0 beside the position tag in Qt::UserRole; the code below treats 0 as
// the root, then 1 class, 2 group, 3 category and 4 account.
constexpr int kLevelRole = Qt::UserRole + 1;

// Runs f on every node below node, at every depth.
template <class F>
void ForEachBelow(QTreeWidgetItem* node, int depth, F&& f) {
    for (int i = 0; i < node->childCount(); ++i) {
        // f runs on a node before its own children, so a parent changes state ahead of what lies
        // under it. Called with depth 0, direct children get 1 and grandchildren 2.
        f(node->child(i), depth + 1);
        ForEachBelow(node->child(i), depth + 1, f);
    }
}

// Drops the sign of the tag, so -12 and 12 both give 12. StepClass uses the result as an index
// into GLOBAL.lCOAIdxCode; a node without a tag gives 0.
long PositionOf(const QTreeWidgetItem* node) {
    const long tag = long(node->data(0, Qt::UserRole).toLongLong());
    return tag < 0 ? -tag : tag;
}

// Hides the tree while a walk runs and shows it once at the end.
class TreeWalk {
public:
    explicit TreeWalk(QTreeWidget* tree) : tree_(tree) {
        // Override cursors stack in Qt, so each walk needs the matching restore in the destructor,
        // which runs on every way out of the scope.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        tree_->setUpdatesEnabled(false);
    }
    ~TreeWalk() {
        tree_->setUpdatesEnabled(true);
        // Opening and closing nodes moves the rows, so the current one is brought back into view
        // once painting is on again.
        if (QTreeWidgetItem* n = tree_->currentItem()) tree_->scrollToItem(n);
        tree_->setFocus();
        QApplication::restoreOverrideCursor();
    }

private:
    QTreeWidget* tree_;
};

}  // namespace

// No node gives -1, which keeps "nothing selected" apart from the root's 0. A node whose level was
// never set also reads as 0.
int ChartSelectionWindow::NodeLevel(const QTreeWidgetItem* node) { return node ? node->data(0, kLevelRole).toInt() : -1; }

// Counts from 1 in tree order, closed branches included, so the number does not change when nodes
// open or close. A null or unknown node gives 0.
int ChartSelectionWindow::NodeIndex(const QTreeWidgetItem* node) const {
    int index = 0;
    for (QTreeWidgetItemIterator it(tvwCOA); *it; ++it) {
        ++index;
        if (*it == node) return index;
    }
    return 0;
}

// The inverse of NodeIndex, with the same count from 1; 0 or a number past the last node gives
// nullptr.
QTreeWidgetItem* ChartSelectionWindow::NodeAt(int index) const {
    int i = 0;
    for (QTreeWidgetItemIterator it(tvwCOA); *it; ++it)
        if (++i == index) return *it;
    return nullptr;
}

// Must run before the first SetCmdEnabled with a node selected, which uses these actions
// unchecked, and after tvwCOA exists, whose signals are connected here.
void ChartSelectionWindow::AddNavigationCommands(QMenuBar* menuBar) {
    QMenu* view = menuBar->addMenu(QStringLiteral("&View"));
    mnuExpand = view->addAction(QStringLiteral("Expand(&+)\t+"));
    mnuExpand->setObjectName(QStringLiteral("mnuExpand"));
    mnuCollapse = view->addAction(QStringLiteral("Collapse(&-)\t-"));
    mnuCollapse->setObjectName(QStringLiteral("mnuCollapse"));
    QMenu* expandTo = view->addMenu(QStringLiteral("&Expand to"));
    // The empty first entry makes the array index equal the level number, so one i serves as
    // caption index, object name suffix and argument.
    const QString levels[] = {QString(), QStringLiteral("C&lass"), QStringLiteral("&Group"), QStringLiteral("&Category"),
                              QStringLiteral("&Account")};
    for (int i = 1; i <= 4; ++i) {
        // Only Account shows a key, since item 4 ends in ExpandAll, which HandleWindowKey also
        // runs.
        mnuExpandtoLevel[i] = expandTo->addAction(levels[i] + (i == 4 ? QStringLiteral("\tCtrl +") : QString()));
        mnuExpandtoLevel[i]->setObjectName(QStringLiteral("mnuExpandtoLevel%1").arg(i));
        // i is captured by value because the loop is long over when the action fires.
        connect(mnuExpandtoLevel[i], &QAction::triggered, this, [this, i] { ExpandToLevel(i); });
    }
    QMenu* collapseTo = view->addMenu(QStringLiteral("C&ollapse to"));
    for (int i = 1; i <= 3; ++i) {
        mnuCollapsetoLevel[i] = collapseTo->addAction(levels[i] + (i == 1 ? QStringLiteral("\tCtrl -") : QString()));
        mnuCollapsetoLevel[i]->setObjectName(QStringLiteral("mnuCollapsetoLevel%1").arg(i));
        connect(mnuCollapsetoLevel[i], &QAction::triggered, this, [this, i] { CollapseToLevel(i); });
    }
    QMenu* go = view->addMenu(QStringLiteral("&Go to"));
    const QString classes[] = {QStringLiteral("&Assets"), QStringLiteral("&Liabilities"), QStringLiteral("E&quity"),
                               QStringLiteral("&Income"), QStringLiteral("&Expenses")};
    for (int c = 0; c <= 4; ++c) {
        // The keys Ctrl+1 to Ctrl+5 are the window's (HandleWindowKey); the caption only names them.
        mnugotoClass[c] = go->addAction(classes[c] + QStringLiteral("\tCtrl +") + QString::number(c + 1));
        mnugotoClass[c]->setObjectName(QStringLiteral("mnugotoClass%1").arg(c));
        connect(mnugotoClass[c], &QAction::triggered, this, [this, c] { GotoClass(c); });
    }
    view->addSeparator();
    mnuFindinChart = view->addAction(QStringLiteral("&Find in Chart..."));
    mnuFindinChart->setObjectName(QStringLiteral("mnuFindinChart"));
    // Unlike the key names in the captions above, this is a real shortcut that Qt dispatches
    // itself.
    mnuFindinChart->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    mnuFindNextinChart = view->addAction(QStringLiteral("Find Ne&xt in Chart"));
    mnuFindNextinChart->setObjectName(QStringLiteral("mnuFindNextinChart"));
    mnuFindNextinChart->setShortcut(QKeySequence(Qt::Key_F3));
    connect(mnuExpand, &QAction::triggered, this, [this] {
        if (QTreeWidgetItem* n = tvwCOA->currentItem()) n->setExpanded(true);
        SetCmdEnabled();
    });
    connect(mnuCollapse, &QAction::triggered, this, [this] {
        if (QTreeWidgetItem* n = tvwCOA->currentItem()) n->setExpanded(false);
        SetCmdEnabled();
    });
    connect(mnuFindinChart, &QAction::triggered, this, [this] { FindInChart(); });
    connect(mnuFindNextinChart, &QAction::triggered, this, [this] { FindNextInChart(); });
    // This fires for nodes opened by code as well as by the user, so ExpandAll and ExpandToLevel
    // need no check of their own for category picking.
    connect(tvwCOA, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* node) {
        // Picking a category keeps the accounts hidden: a category that opens closes again at once.
        if (IsCategoryPickMode() && NodeLevel(node) == 3) node->setExpanded(false);
        SetCmdEnabled();
    });
    connect(tvwCOA, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem*) { SetCmdEnabled(); });
}

void ChartSelectionWindow::Invalid(const QString& text) const {
    platform::ui().messageBox({text, windowTitle(), platform::MB_OK, platform::MB_ICONEXCLAMATION});
}

void ChartSelectionWindow::SetCmdEnabled() {
    QTreeWidgetItem* node = tvwCOA->currentItem();
    const int level = NodeLevel(node);
    // With nothing selected the level is -1 and the actions keep their last state without a
    // message; only a node with a level outside 0 to 4 is reported.
    if (level < 0 || level > 4) {
        if (node) Invalid(QStringLiteral("Invalid level for SetCmdEnabled"));
        return;
    }
    // A target is offered only where it lies below the selected node. On a group (2) only Expand
    // to Category is on; on an account (4) all six of these are off.
    mnuExpandtoLevel[1]->setEnabled(level == 0);
    mnuExpandtoLevel[2]->setEnabled(level <= 1);
    mnuExpandtoLevel[3]->setEnabled(level <= 2);
    mnuCollapsetoLevel[1]->setEnabled(level <= 2);
    mnuCollapsetoLevel[2]->setEnabled(level <= 2);
    mnuCollapsetoLevel[3]->setEnabled(level <= 3);
    const bool expanded = node && node->isExpanded();
    mnuCollapse->setEnabled(expanded && level != 4);
    // When picking a category the limit is the group, because a category would close again as soon
    // as it opened.
    mnuExpand->setEnabled(node && !expanded && (IsCategoryPickMode() ? level <= 2 : level != 4));
    SetToolbarButtonStates();
}

void ChartSelectionWindow::ExpandAll() {
    QTreeWidgetItem* node = tvwCOA->currentItem();
    // Leaving before the TreeWalk is made spares the wait cursor and the focus change when there
    // is nothing to do.
    if (!node) return;
    TreeWalk walk(tvwCOA);
    node->setExpanded(true);
    ForEachBelow(node, 0, [](QTreeWidgetItem* n, int) {
        if (n->childCount() > 0) n->setExpanded(true);
    });
    SetCmdEnabled();
}

void ChartSelectionWindow::CollapseAll() {
    QTreeWidgetItem* node = tvwCOA->currentItem();
    if (!node) return;
    TreeWalk walk(tvwCOA);
    // Every descendant is closed, not just the selected node; otherwise reopening it would show
    // the deeper branches still open.
    ForEachBelow(node, 0, [](QTreeWidgetItem* n, int) { n->setExpanded(false); });
    node->setExpanded(NodeLevel(node) == 0);  // the root stays open: its classes show, closed
    SetCmdEnabled();
}

void ChartSelectionWindow::ExpandToLevel(int item) {
    QTreeWidgetItem* node = tvwCOA->currentItem();
    const int level = NodeLevel(node);
    if (item < 1 || item > 4) {
        Invalid(QStringLiteral("Invalid Index for Expand to ") + QString::number(item));
        return;
    }
    if (!node) return;
    // Accounts are the lowest level, so expanding to them means opening everything below the
    // selected node.
    if (item == 4) {
        ExpandAll();
        return;
    }
    TreeWalk walk(tvwCOA);
    // Every node from the selected one down whose level lies from L to item - 1 opens; Category on a class opens
    // its groups and leaves the class as it is.
    if (level < item && !(item == 3 && level == 1)) node->setExpanded(true);
    // Uses the stored level, not the depth. Group (2) on the root opens levels 0 and 1, which
    // brings the groups into view; deeper nodes that were already open stay open.
    ForEachBelow(node, 0, [item](QTreeWidgetItem* n, int) {
        if (NodeLevel(n) < item && n->childCount() > 0) n->setExpanded(true);
    });
    SetCmdEnabled();
}

void ChartSelectionWindow::CollapseToLevel(int item) {
    QTreeWidgetItem* node = tvwCOA->currentItem();
    const int level = NodeLevel(node);
    if (item < 1 || item > 3) {
        Invalid(QStringLiteral("Invalid Index for Collapse to ") + QString::number(item));
        return;
    }
    if (!node) return;
    if (item == 1) {
        CollapseAll();
        return;
    }
    // An account has nothing to close, and a category already lies below the groups, so Collapse
    // to Group does nothing there.
    if (level > 3 || (item == 2 && level > 2)) return;
    TreeWalk walk(tvwCOA);
    if (level == 3) {  // Category on a category: the category itself
        node->setExpanded(false);
    } else {
        // a is the smallest depth below the selected node that closes. Category (3) on the root
        // gives 3, the categories; Group (2) on a group gives 0, raised to 1, so its categories
        // close and the group itself stays as it is.
        const int a = std::max(1, item - level);
        ForEachBelow(node, 0, [a](QTreeWidgetItem* n, int k) {
            if (k >= a) n->setExpanded(false);
        });
    }
    SetCmdEnabled();
}

void ChartSelectionWindow::SelectNode(QTreeWidgetItem* node) {
    // Lets callers pass on a failed lookup or the missing root of an empty tree; the selection
    // then stays put.
    if (!node) return;
    // Has to come before SetCmdEnabled, which reads the tree's current item and not this
    // parameter.
    tvwCOA->setCurrentItem(node);
    tvwCOA->scrollToItem(node);
    tvwCOA->setFocus();
    SetCmdEnabled();
    UpdateStatus(node);
}

void ChartSelectionWindow::GotoClass(int accountClass) {
    if (accountClass < 0 || accountClass > 4) {
        Invalid(QStringLiteral("Invalid class in GotoClass ") + QString::number(accountClass));
        return;
    }
    // Element 0 holds the number of entries and the entries start at 1. The size test in the loop
    // also keeps i inside the type array.
    const long n = GLOBAL.lCOAIdxCode.empty() ? 0 : GLOBAL.lCOAIdxCode[0];
    for (long i = 1; i <= n && size_t(i) < GLOBAL.ICOAIdxType.size(); ++i) {
        // Takes the first entry of type 1 whose code falls in the wanted class. If none matches,
        // the selection does not move.
        if (GLOBAL.ICOAIdxType[size_t(i)] != 1 || app::AcctClassOf(GLOBAL.lCOAIdxCode[size_t(i)]) != accountClass)
            continue;
        SelectNode(NodeOfKey(QStringLiteral("F_") + QString::number(GLOBAL.lCOAIdxRec[size_t(i)])));
        return;
    }
}

void ChartSelectionWindow::GotoRoot() { SelectNode(tvwCOA->topLevelItem(0)); }

void ChartSelectionWindow::StepClass(int direction) {
    QTreeWidgetItem* node = tvwCOA->currentItem();
    if (direction != -1 && direction != 1) {
        Invalid(QStringLiteral("Invalid prev/next class ") + QString::number(direction));
        return;
    }
    if (!node) return;
    // The root stands before the first class, so the next class from the root is the first one. (Reading the
    // chart's entry count as the root's code instead would make the next class from the root depend on the size
    // of the chart.)
    const long position = PositionOf(node);
    // Every node below the root must carry a tag that is a valid index into lCOAIdxCode, as it is
    // not checked here.
    const int current = NodeLevel(node) == 0 ? -1 : app::AcctClassOf(GLOBAL.lCOAIdxCode[size_t(position)]);
    // There is no wrap at the ends: from class 4 forward or class 0 back nothing happens. The
    // root's -1 steps forward to 0 and never back.
    if (direction > 0 && current <= 3) GotoClass(current + 1);
    if (direction < 0 && current > 0) GotoClass(current - 1);
}

void ChartSelectionWindow::FindNextInChart() {
    if (chartFind.text.isEmpty()) {
        FindInChart();
        return;
    }
    const int selected = NodeIndex(tvwCOA->currentItem());
    // After the user has moved, the search starts at the node now selected.
    if (chartFind.start != selected + 1) chartFind.start = std::max(1, selected);
    output::TreeFindNext(tvwCOA, chartFind, app::PlainMenuCaption(mnuFindinChart));
}

void ChartSelectionWindow::FindInChart() {
    // The dialog's search goes on from where the last one stopped, or from the node the user has moved to.
    const int selected = NodeIndex(tvwCOA->currentItem());
    if (chartFind.start != selected + 1) chartFind.start = std::max(1, selected);
    output::FindTreeViewDialog(tvwCOA, chartFind, app::PlainMenuCaption(mnuFindinChart), this);
}

void ChartSelectionWindow::CopyNodeText() {
    // The same command serves the grid: when the tree is not the active control, the copy goes to
    // CopyGridCells.
    if (!output::IsTreeViewActive()) {
        CopyGridCells();
        return;
    }
    if (QTreeWidgetItem* n = tvwCOA->currentItem()) QApplication::clipboard()->setText(n->text(0));
}

QString ChartSelectionWindow::NodeStatusText(const QTreeWidgetItem* node) const {
    if (!node) return {};
    static const char* const names[] = {"", "Class: ", "Group: ", "Category: ", "Account: "};
    const int level = NodeLevel(node);
    QString path = node->text(0);
    // Climbs from the node to the root and puts each parent in front, giving a path such as
    // Root\Assets\Cash.
    for (const QTreeWidgetItem* p = node->parent(); p; p = p->parent()) path = p->text(0) + QLatin1Char('\\') + path;
    QString text = QString::fromLatin1(level >= 0 && level <= 4 ? names[level] : "") + node->text(0) +
                   QString(10, QLatin1Char(' ')) + QStringLiteral(" Path: ") + path;
    // The count takes the direct children, whether or not the category is open.
    if (level == 3)
        text += QString(10, QLatin1Char(' ')) + QString::number(node->childCount()) + QStringLiteral(" Account(s)");
    return text;
}

// Returns true when the key was used, which stops keyPressEvent from passing it on; anything
// without Ctrl is left alone.
bool ChartSelectionWindow::HandleWindowKey(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (!ctrl) return false;
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_0: GotoRoot(); return true;
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_3:
    case Qt::Key_4:
    // Qt numbers the digit keys in sequence, so Ctrl+3 gives 2, the Equity entry of the Go to
    // menu.
    case Qt::Key_5: GotoClass(event->key() - Qt::Key_1); return true;
    case Qt::Key_Plus:
        // Only the keypad's plus and minus count; those of the main keyboard go on to the other
        // handlers.
        if (!keypad) return false;
        ExpandAll();
        return true;
    case Qt::Key_Minus:
        if (!keypad) return false;
        CollapseAll();
        return true;
    default: return false;
    }
}

void ChartSelectionWindow::keyPressEvent(QKeyEvent* event) {
    if (HandleWindowKey(event)) return;
    if (app::KeyDownPrintForm(event, this)) return;
    // Keys nobody above has used must reach QDialog, which handles Escape and Enter.
    QDialog::keyPressEvent(event);
}

}  // namespace pickers
