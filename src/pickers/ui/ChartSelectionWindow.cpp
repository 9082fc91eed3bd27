#include "pickers/ui/ChartSelectionWindow.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QLabel>
#include <QMainWindow>
#include <QVBoxLayout>
#include <cmath>
#include <algorithm>
#include <map>

#include "app/ui/HelpKey.h"
#include "app/CommonArea.h"
#include "pickers/AccountLookup.h"
#include "pickers/AccountQualifiers.h"
#include "pickers/ChartSelection.h"
#include "app/ui/FocusCues.h"
#include "app/ui/PhraseLabel.h"
#include "app/ui/ToolbarOwner.h"
#include "platform/ui/SpreadGrid.h"
#include "users/UserProfiles.h"

namespace pickers {

namespace {

constexpr int kTagRole = Qt::UserRole;
constexpr int kLevelRole = Qt::UserRole + 1;
constexpr int kClassRole = Qt::UserRole + 2;
constexpr int kKeyRole = Qt::UserRole + 3;

// The window's images, drawn here: a coloured square per image name, with a tick for "coasel".
QIcon ChartImage(const QString& name) {
    static std::map<QString, QIcon> images;
    auto it = images.find(name);
    if (it != images.end()) return it->second;
    static const std::map<QString, QColor> colours = {
        {QStringLiteral("coa"), QColor(90, 90, 160)},         {QStringLiteral("coaopen"), QColor(120, 120, 200)},
        {QStringLiteral("assetclsd"), QColor(40, 120, 40)},   {QStringLiteral("assetopen"), QColor(80, 170, 80)},
        {QStringLiteral("liabclsd"), QColor(160, 40, 40)},    {QStringLiteral("liabopen"), QColor(210, 90, 90)},
        {QStringLiteral("equityclsd"), QColor(120, 80, 20)},  {QStringLiteral("equityopen"), QColor(180, 130, 60)},
        {QStringLiteral("incomeclsd"), QColor(30, 90, 150)},  {QStringLiteral("incomeopen"), QColor(80, 140, 210)},
        {QStringLiteral("expenseclsd"), QColor(130, 60, 130)}, {QStringLiteral("expenseopen"), QColor(180, 110, 180)},
        {QStringLiteral("line"), QColor(160, 160, 160)},      {QStringLiteral("acct"), QColor(100, 100, 100)},
        {QStringLiteral("coasel"), QColor(230, 180, 0)}};
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const auto c = colours.find(name);
    p.fillRect(2, 2, 12, 12, c == colours.end() ? QColor(Qt::gray) : c->second);
    if (name == QLatin1String("coasel")) {
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(4, 8, 7, 11);
        p.drawLine(7, 11, 12, 4);
    }
    p.end();
    return images[name] = QIcon(pixmap);
}

QString ClassImage(int accountClass, bool open) {
    static const char* const names[] = {"asset", "liab", "equity", "income", "expense"};
    const int c = accountClass >= 0 && accountClass <= 4 ? accountClass : 0;
    return QString::fromLatin1(names[c]) + (open ? QStringLiteral("open") : QStringLiteral("clsd"));
}

QString LevelImage(int level, int accountClass, bool open) {
    if (level == 0) return open ? QStringLiteral("coaopen") : QStringLiteral("coa");
    if (level == 4) return open ? QStringLiteral("acct") : QStringLiteral("line");
    return ClassImage(accountClass, open);
}

// A marked node shows "coasel" whether selected in the tree or not.
QIcon MarkedImages() {
    static const QIcon icon = [] {
        QIcon both;
        const QPixmap image = ChartImage(QStringLiteral("coasel")).pixmap(16, 16);
        both.addPixmap(image, QIcon::Normal);
        both.addPixmap(image, QIcon::Selected);
        return both;
    }();
    return icon;
}

// A node's images: the normal one, and the one it shows while selected in the tree.
QIcon NodeImages(int level, int accountClass) {
    static std::map<std::pair<int, int>, QIcon> icons;
    const auto key = std::make_pair(level, level >= 1 && level <= 3 ? accountClass : 0);
    auto it = icons.find(key);
    if (it != icons.end()) return it->second;
    QIcon icon;
    icon.addPixmap(ChartImage(LevelImage(level, accountClass, false)).pixmap(16, 16), QIcon::Normal);
    icon.addPixmap(ChartImage(LevelImage(level, accountClass, true)).pixmap(16, 16), QIcon::Selected);
    return icons[key] = icon;
}

long TagOf(const QTreeWidgetItem* node) { return long(node->data(0, kTagRole).toLongLong()); }

}  // namespace

ChartSelectionWindow::ChartSelectionWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCOASel"));
    setWindowTitle(QStringLiteral("Chart of Accounts Selection"));
    app::InstallHelpKey(this);  // F1: the help on the caption
    setModal(true);
    resize(820, 560);

    auto* menuBar = new QMenuBar(this);
    mnuFile = menuBar->addMenu(QStringLiteral("&File"));
    QMenu* file = mnuFile;
    mnuClose = file->addAction(QStringLiteral("&Close"));
    mnuClose->setObjectName(QStringLiteral("mnuClose"));
    mnuClose->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    QMenu* edit = menuBar->addMenu(QStringLiteral("&Edit"));
    mnuEditSelect = edit->addAction(QStringLiteral("&Select"));
    mnuEditSelect->setObjectName(QStringLiteral("mnuEditSelect"));
    mnuEditSelect->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    QMenu* chart = menuBar->addMenu(QStringLiteral("&Chart"));
    mnuCustomMaster[1] = chart->addAction(QStringLiteral("&Custom"));
    mnuCustomMaster[1]->setObjectName(QStringLiteral("mnuCustomMaster1"));
    mnuCustomMaster[1]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    mnuCustomMaster[2] = chart->addAction(QStringLiteral("&Master"));
    mnuCustomMaster[2]->setObjectName(QStringLiteral("mnuCustomMaster2"));
    mnuCustomMaster[2]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    for (int i = 1; i <= 2; ++i) mnuCustomMaster[i]->setCheckable(true);
    mnuIncludeSold = chart->addAction(QStringLiteral("Include &Sold"));
    mnuIncludeSold->setObjectName(QStringLiteral("mnuIncludeSold"));
    mnuIncludeSold->setCheckable(true);
    chart->addSeparator();
    mnuQualifier = chart->addAction(QStringLiteral("Account &Qualifier..."));
    mnuQualifier->setObjectName(QStringLiteral("mnuQualifier"));
    mnuQualifier->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    mnuRefresh = chart->addAction(QStringLiteral("&Refresh"));
    mnuRefresh->setObjectName(QStringLiteral("mnuRefresh"));
    mnuRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    mnuEditCopy = edit->addAction(QStringLiteral("&Copy"));
    mnuEditCopy->setObjectName(QStringLiteral("mnuEditCopy"));
    mnuEditCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));

    tvwCOA = new QTreeWidget;
    AddNavigationCommands(menuBar);

    tvwCOA->setObjectName(QStringLiteral("tvwCOA"));
    tvwCOA->setHeaderHidden(true);
    // The tree's one column is as wide as its longest name; a narrower pane scrolls instead of cutting names.
    tvwCOA->header()->setStretchLastSection(false);
    tvwCOA->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tvwCOA->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvwCOA->installEventFilter(this);
    tvwCOA->viewport()->installEventFilter(this);  // the right button
    grdAcct = new QTableWidget;
    grdAcct->setObjectName(QStringLiteral("grdAcct"));
    grdAcct->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAcct->setColumnCount(kGridColumns);
    grdAcct->verticalHeader()->setVisible(false);
    AddGridCommands(menuBar);
    picSplit = new QSplitter(Qt::Horizontal);
    picSplit->setObjectName(QStringLiteral("picSplit"));
    picSplit->setHandleWidth(5);
    picSplit->setToolTip(QStringLiteral("move to change size of viewing area"));
    // Each side under its labels: "Chart of &Accounts" over the tree, "Account P&roperties" and what the grid holds
    // over the grid.
    auto side = [this](QWidget* view, std::initializer_list<int> labels) {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        auto* row = new QHBoxLayout;
        static const char* const texts[] = {"", "Chart of &Accounts", "", "Account P&roperties", ""};
        for (int i : labels) {
            // What the grid holds and its month wrap onto a second line in a narrow pane, never cut, and between
            // the two ("For current month: Dec 2008" whole on its line).
            lblCOA[i] = i == 4 ? new app::PhraseLabel : new QLabel;
            lblCOA[i]->setText(QString::fromLatin1(texts[i]));
            lblCOA[i]->setObjectName(QStringLiteral("lblCOA%1").arg(i));
            if (i == 1 || i == 3) {
                lblCOA[i]->setBuddy(view);
                // The caption turns bold while its side has the focus: it keeps the bold caption's width either
                // way, so that what the grid holds, beside it, keeps its lines and the grid below stays put.
                QFont bold = lblCOA[i]->font();
                bold.setBold(true);
                lblCOA[i]->setMinimumWidth(
                    QFontMetrics(bold).size(Qt::TextShowMnemonic, lblCOA[i]->text()).width());
            }
            row->addWidget(lblCOA[i], i == 4 ? 1 : 0, Qt::AlignTop);
        }
        column->addLayout(row);
        column->addWidget(view, 1);
        return box;
    };
    QWidget* treeSide = side(tvwCOA, {1});
    // A strip under the tree: dragging a node over it scrolls the tree a node at a time (over the caption above,
    // half a page at a time).
    lblCOA[2] = new QLabel;
    lblCOA[2]->setObjectName(QStringLiteral("lblCOA2"));
    lblCOA[2]->setFixedHeight(8);
    static_cast<QVBoxLayout*>(treeSide->layout())->addWidget(lblCOA[2]);
    picSplit->addWidget(treeSide);
    QWidget* gridSide = side(grdAcct, {3, 4});
    gridSide->setMinimumWidth(kMinGridWidth);
    grdAcct->setMinimumWidth(kMinGridWidth);
    picSplit->addWidget(gridSide);
    tvwCOA->setDragEnabled(true);
    tvwCOA->setDragDropMode(QAbstractItemView::DragOnly);
    for (int i : {1, 2}) {
        lblCOA[i]->setAcceptDrops(true);
        lblCOA[i]->installEventFilter(this);
    }
    grdAcct->installEventFilter(this);
    tvwCOA->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tvwCOA, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { ShowTreeMenu(at); });
    picSplit->setChildrenCollapsible(false);
    sbrCOA = new QStatusBar;
    sbrCOA->setObjectName(QStringLiteral("sbrCOA"));
    sbrCOA->setSizeGripEnabled(false);

    // The frame below the menus holds the toolbar, the tree and grid, and the status bar.
    fraCOA = new QMainWindow(nullptr, Qt::Widget);
    fraCOA->setObjectName(QStringLiteral("fraCOA"));
    fraCOA->setCentralWidget(picSplit);
    fraCOA->setStatusBar(sbrCOA);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar);
    layout->addWidget(fraCOA, 1);
    AddOptionCommands(menuBar);
    // The right button on the frame shows the File menu, on the status bar or the toolbar the Options menu.
    for (QWidget* where : {static_cast<QWidget*>(fraCOA), static_cast<QWidget*>(sbrCOA),
                           static_cast<QWidget*>(toolbar->toolbar())}) {
        where->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(where, &QWidget::customContextMenuRequested, this, [this, where](const QPoint& at) {
            if (QMenu* menu = ContextMenuFor(where)) menu->exec(where->mapToGlobal(at));
        });
    }
    connect(picSplit, &QSplitter::splitterMoved, this, [this](int, int) {
        const QList<int> sizes = picSplit->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        if (total > 0) Split = std::max(1, int(std::lround(100.0 * sizes.value(0) / total)));
        openingSplit_ = 0;  // the user's own split from now on
    });

    connect(mnuEditCopy, &QAction::triggered, this, [this] { CopyNodeText(); });
    connect(mnuClose, &QAction::triggered, this, [this] { CloseAndStore(); });
    connect(mnuEditSelect, &QAction::triggered, this, [this] {
        if (QTreeWidgetItem* n = tvwCOA->currentItem()) ToggleNodeMark(n);
    });
    connect(mnuCustomMaster[1], &QAction::triggered, this, [this] { ChooseCustomMaster(1); });
    connect(mnuCustomMaster[2], &QAction::triggered, this, [this] { ChooseCustomMaster(2); });
    connect(mnuIncludeSold, &QAction::triggered, this, [this] { ToggleIncludeSold(); });
    connect(mnuQualifier, &QAction::triggered, this, [this] { ChangeQualifier(); });
    connect(mnuRefresh, &QAction::triggered, this, [this] { Refresh(); });
    // Only a mouse click toggles a mark; moving with the keys only chooses the node.
    connect(tvwCOA, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* n, int) { NodeClicked(n); });
    connect(tvwCOA, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* n, QTreeWidgetItem*) {
        Timer1->start();  // the grid follows once the user pauses
        UpdateStatus(n);
        SetCmdEnabled();
    });

    if (users::IsFunctionDenied(users::CurrentUserViewColumn(), 407)) mnuQualifier->setEnabled(false);
    if (IsCategoryPickMode()) mnuExpandtoLevel[4]->setEnabled(false);
    // An account index of at most one entry (none loaded since the entity changed) opens the Master view.
    const bool master = GLOBAL.lActIdx.empty() || GLOBAL.lActIdx[0] <= 1;
    mnuCustomMaster[1]->setChecked(!master);
    mnuCustomMaster[2]->setChecked(master);
    mnuCustomMaster[1]->setEnabled(master);
    mnuCustomMaster[2]->setEnabled(!master);

    ReadSettings();
    SetUpColumns();
    LoadChartData();
    SizeToShowChart();
    grdShowData();
    SetCmdEnabled();
}

bool ChartSelectionWindow::IsMaster() const { return mnuCustomMaster[2]->isChecked(); }

void ChartSelectionWindow::LoadChartData() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    pickers::LoadChartData(data_);
    QApplication::restoreOverrideCursor();
    BuildChartTree();
    ExpandForView();
}

void ChartSelectionWindow::ExpandForView() {
    if (!IsCategoryPickMode()) {
        tvwCOA->expandAll();
        return;
    }
    // Categories show, closed, so that their accounts stay hidden.
    for (QTreeWidgetItemIterator it(tvwCOA); *it; ++it)
        (*it)->setExpanded((*it)->data(0, kLevelRole).toInt() < 3 && (*it)->childCount() > 0);
}

void ChartSelectionWindow::BuildChartTree() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    sbrCOA->showMessage(QStringLiteral("Loading Chart of Accounts..."));
    sbrCOA->repaint();  // seen while the tree is filled, before the window next paints
    tvwCOA->setUpdatesEnabled(false);
    tvwCOA->clear();
    toggled_.clear();  // the tree comes from the store again: marks not stored by Close are gone
    const std::vector<ChartTreeNode> nodes = ChartTreeNodes(data_, IsMaster(), mnuIncludeSold->isChecked(), ViewActive);
    std::vector<QTreeWidgetItem*> items;
    items.reserve(nodes.size());
    for (const ChartTreeNode& n : nodes) {
        QTreeWidgetItem* item = n.parent < 0 ? new QTreeWidgetItem(tvwCOA)
                                             : new QTreeWidgetItem(items[size_t(n.parent)]);
        item->setText(0, n.text);
        item->setData(0, kTagRole, qlonglong(n.position));
        item->setData(0, kLevelRole, n.level);
        item->setData(0, kClassRole, n.accountClass);
        item->setData(0, kKeyRole, n.key);
        if (n.level >= 1 && n.level <= 3 && (n.accountClass < 0 || n.accountClass > 4))
            Invalid(QStringLiteral("Invalid Class ") + QString::number(n.accountClass) +
                    QStringLiteral(" from account code ") +
                    QString::number(GLOBAL.lCOAIdxCode[size_t(n.position)]));  // shown with the asset images
        SetNodeMark(item, n.level > 0 && n.marked);
        items.push_back(item);
    }
    if (!items.empty()) {
        items[0]->setExpanded(items[0]->childCount() > 0);
        tvwCOA->setCurrentItem(items[0]);
    }
    tvwCOA->setUpdatesEnabled(true);
    sbrCOA->clearMessage();
    QApplication::restoreOverrideCursor();
}

void ChartSelectionWindow::SetNodeMark(QTreeWidgetItem* node, bool marked) {
    const long position = ChartTagPosition(TagOf(node));
    node->setData(0, kTagRole, qlonglong(marked ? -position : position));
    node->setIcon(0, marked && position > 0 ? MarkedImages()
                                            : NodeImages(node->data(0, kLevelRole).toInt(),
                                                         node->data(0, kClassRole).toInt()));
}

void ChartSelectionWindow::SetSubtreeMarks(QTreeWidgetItem* node, bool marked) {
    for (int i = 0; i < node->childCount(); ++i) {
        SetNodeMark(node->child(i), marked);
        SetSubtreeMarks(node->child(i), marked);
    }
}

bool ChartSelectionWindow::IsNodeMarked(const QTreeWidgetItem* node) { return TagOf(node) < 0; }

void ChartSelectionWindow::ToggleNodeMark(QTreeWidgetItem* node) {
    if (!node) return;
    if (IsCategoryPickMode()) {
        // One category is picked: an account stands for its category; the root, classes and groups take no mark;
        // a picked category stays picked until another is.
        if (node->data(0, kLevelRole).toInt() == 4) node = node->parent();
        if (!node || node->data(0, kLevelRole).toInt() != 3 || IsNodeMarked(node)) return;
        for (QTreeWidgetItemIterator it(tvwCOA); *it; ++it)
            if (IsNodeMarked(*it)) SetNodeMark(*it, false);
        SetNodeMark(node, true);
        return;
    }
    // The root's tag is 0 and never turns negative: toggling it unmarks the whole tree.
    const bool marked = -TagOf(node) < 0;
    SetNodeMark(node, marked);
    SetSubtreeMarks(node, marked);
    toggled_.emplace_back(ChartTagPosition(TagOf(node)), marked);
}

void ChartSelectionWindow::SetNodeMarked(QTreeWidgetItem* node, bool marked) {
    if (!node) return;
    // The node is selected for the user to see; the grid the rows came from stays as it is.
    const bool refillWaiting = Timer1 && Timer1->isActive();
    tvwCOA->setCurrentItem(node);
    if (Timer1 && !refillWaiting) Timer1->stop();
    tvwCOA->scrollToItem(node);
    if (IsNodeMarked(node) != marked) ToggleNodeMark(node);
}

void ChartSelectionWindow::NodeClicked(QTreeWidgetItem* node) {
    if (!node) return;
    ToggleNodeMark(node);
    UpdateStatus(node);
}

void ChartSelectionWindow::CloseAndStore() {
    std::vector<long> tags, shown;
    std::vector<QString> texts;
    for (QTreeWidgetItemIterator it(tvwCOA); *it; ++it) {
        tags.push_back(TagOf(*it));
        shown.push_back(ChartTagPosition(TagOf(*it)));
        texts.push_back((*it)->text(0));
    }
    StoreChartSelection(tags, texts);
    if (!IsCategoryPickMode()) StoreMarksOfHiddenEntries(toggled_, shown);
    accept();
}

void ChartSelectionWindow::ChooseCustomMaster(int index) {
    if (index < 1 || index > 2) return;
    if (mnuCustomMaster[index]->isChecked() && !mnuCustomMaster[index]->isEnabled()) return;
    const int other = 3 - index;
    mnuCustomMaster[index]->setChecked(true);
    mnuCustomMaster[index]->setEnabled(false);
    mnuCustomMaster[other]->setChecked(false);
    mnuCustomMaster[other]->setEnabled(true);
    const QString key = tvwCOA->currentItem() ? tvwCOA->currentItem()->data(0, kKeyRole).toString() : QString();
    BuildChartTree();
    ExpandForView();
    if (QTreeWidgetItem* n = NodeOfKey(key)) {
        tvwCOA->setCurrentItem(n);
        tvwCOA->scrollToItem(n);
    }
    tvwCOA->setFocus();
    // The rebuild emptied the status bar; the node selected now is described again, the root included.
    UpdateStatus(tvwCOA->currentItem());
}

void ChartSelectionWindow::ToggleIncludeSold() {
    BuildChartTree();
    ExpandForView();
    grdShowData();
    tvwCOA->setFocus();
}

void ChartSelectionWindow::SetViewActive(int view) {
    if (view < 1 || view > 3) return;
    ViewActive = view;
    for (int i = 1; i <= 3; ++i) {
        mnuViewActive[i]->setChecked(i == view);
        mnuViewActive[i]->setEnabled(i != view);
    }
    // Rebuilt from the store, as every change of view.
    BuildChartTree();
    ExpandForView();
    grdShowData();
    tvwCOA->setFocus();
}

void ChartSelectionWindow::ChangeQualifier() {
    if (!mnuQualifier->isEnabled()) return;  // right 407 denied: no way in, the toolbar's included
    const QString before = QualifierOrTableHeading();
    ShowAccountQualifierDialog();
    if (QualifierOrTableHeading() != before) {
        BuildChartTree();
        ExpandForView();
        grdShowData();
        tvwCOA->setFocus();
    }
}

void ChartSelectionWindow::Refresh() {
    // The node is found again by its key rather than by its place in the tree: once the chart has changed
    // elsewhere, the same place may hold another entry.
    const QString key = tvwCOA->currentItem() ? tvwCOA->currentItem()->data(0, kKeyRole).toString() : QString();
    LoadChartData();
    QTreeWidgetItem* n = NodeOfKey(key);
    if (!n) n = tvwCOA->topLevelItem(0);
    if (n) {
        tvwCOA->setCurrentItem(n);
        tvwCOA->scrollToItem(n);
    }
}

QTreeWidgetItem* ChartSelectionWindow::NodeOfKey(const QString& key) const {
    if (key.isEmpty()) return nullptr;
    for (QTreeWidgetItemIterator it(tvwCOA); *it; ++it)
        if ((*it)->data(0, kKeyRole).toString() == key) return *it;
    return nullptr;
}

QStringList ChartSelectionWindow::VisibleNodes() const {
    QStringList lines;
    for (QTreeWidgetItemIterator it(tvwCOA); *it; ++it) {
        bool visible = true;
        for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) visible = visible && p->isExpanded();
        if (!visible) continue;
        lines << QString::number((*it)->data(0, kLevelRole).toInt()) + QLatin1Char(';') + (*it)->text(0) +
                     (IsNodeMarked(*it) ? QStringLiteral(";*") : QString());
    }
    return lines;
}

void ChartSelectionWindow::DragScroll(int label, bool up) {
    QTreeWidgetItem* top = tvwCOA->itemAt(QPoint(1, 1));
    QTreeWidgetItem* bottom = tvwCOA->itemAt(QPoint(1, tvwCOA->viewport()->height() - 2));
    if (!top) return;
    // The nodes in view, counted from the top one down to the bottom one (or to the last node).
    int visible = 1;
    for (QTreeWidgetItem* n = top; n && n != bottom; n = tvwCOA->itemBelow(n)) ++visible;
    const int steps = label == 1 ? std::max(1, visible / 2) : 1;
    QTreeWidgetItem* reached = up ? top : (bottom ? bottom : top);
    for (int i = 0; i < steps; ++i) {
        QTreeWidgetItem* next = up ? tvwCOA->itemAbove(reached) : tvwCOA->itemBelow(reached);
        if (!next) break;  // never before the first or past the last node
        reached = next;
    }
    tvwCOA->scrollToItem(reached);
}

bool ChartSelectionWindow::eventFilter(QObject* watched, QEvent* event) {
    for (int i : {1, 2})
        if (watched == lblCOA[i] && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)) {
            auto* drag = static_cast<QDropEvent*>(event);
            drag->acceptProposedAction();
            // Up over the upper half of the tree, down over the lower half.
            const QPoint at = lblCOA[i]->mapTo(this, drag->position().toPoint());
            const QPoint treeTop = tvwCOA->mapTo(this, QPoint(0, 0));
            DragScroll(i, at.y() < treeTop.y() + tvwCOA->height() / 2);
            return true;
        }
    // The right button opens the tree's menu on the node already selected: the press does not choose another node.
    if (watched == tvwCOA->viewport()) {
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            ShowTreeMenu(static_cast<QMouseEvent*>(event)->position().toPoint());
            return true;
        }
        if (event->type() == QEvent::ContextMenu &&
            static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Mouse)
            return true;  // shown at the press already
    }
    if (watched == grdAcct && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Shift+Tab from the first column goes back to the tree; the window's Ctrl keys work here as well.
        if (key->key() == Qt::Key_Backtab && grdAcct->currentColumn() <= 0) {
            tvwCOA->setFocus();
            return true;
        }
        if (HandleWindowKey(key)) return true;
        // The grid is read-only: a typed character changes nothing and does not search the rows either.
        const Qt::KeyboardModifiers chord = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (!chord && !key->text().isEmpty() && key->text().at(0).isPrint()) return true;
    }
    if ((watched == tvwCOA || watched == grdAcct) &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // The caption over the control with the focus is bold.
        QLabel* label = lblCOA[watched == tvwCOA ? 1 : 3];
        if (event->type() == QEvent::FocusIn) {
            app::GotFocusLbl(label);
            if (watched == tvwCOA) {
                UpdateStatus(tvwCOA->currentItem());
            } else if (grdAcct->currentRow() >= 0 && grdAcct->currentColumn() >= 0) {
                platform::SetSpreadCellBold(grdAcct, grdAcct->currentColumn() + 1, grdAcct->currentRow() + 1, true);
                MakeGridRowCurrent(grdAcct->currentRow() + 1);
            }
        } else {
            app::LostFocusLbl(label);
        }
    }
    if (watched == tvwCOA && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            ToggleNodeMark(tvwCOA->currentItem());
            return true;
        }
        if (keyEvent->modifiers() & Qt::ControlModifier) {
            if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
                StepClass(key == Qt::Key_PageUp ? -1 : 1);
                return true;
            }
            if (HandleWindowKey(static_cast<QKeyEvent*>(event))) return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QMenu* ChartSelectionWindow::ContextMenuFor(const QWidget* where) const {
    if (where == sbrCOA || (toolbar && where == toolbar->toolbar())) return mnuOptions;
    if (where == fraCOA || where == this) return mnuFile;
    return nullptr;
}

void ChartSelectionWindow::ShowTreeMenu(const QPoint& at) {
    QTreeWidgetItem* node = tvwCOA->currentItem();
    if (!node) return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("mnuPUCOA"));
    menu.addAction(mnuEditSelect);
    menu.addAction(mnuFindinChart);
    menu.addAction(QStringLiteral("Find Ne&xt in Chart..."), this, [this] { FindNextInChart(); });
    if (NodeLevel(node) == 4) menu.addAction(QStringLiteral("&Go to Properties"), this, [this] { GotoProperty(1, true); });
    menu.addAction(mnuQualifier);
    menu.exec(tvwCOA->viewport()->mapToGlobal(at));
}

void ChartSelectionWindow::UpdateStatus(QTreeWidgetItem* node) {
    if (node) sbrCOA->showMessage(NodeStatusText(node));
}

void InstallChartSelectionWindow() {
    SetChartSelectionWindow([] {
        ChartSelectionWindow window(QApplication::activeWindow());
        window.exec();
    });
}

}  // namespace pickers
