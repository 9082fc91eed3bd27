// The chart-of-accounts selection window offscreen on a small fixture chart (entity 1, SQLite):
//   1 ASSETS (class, code 0)
//   2   Cash and Bank (group 100)
//   3     Cash (category 101): 4 CASH/A (acct 12) | 5 CHECKING/B (20) | 6 SAVINGS (22) | 7 SAVINGS (23)
//   8     Brokerage (category 200): 9 STOCK/A (40, format 13: sold)
//  10 INCOME (class 20000)
//  11   Earned (group 20100)
//  12     Wages (category 20110): 13 SALARY/B (60)
//  14 EXPENSES (class 30000)
//  15   Living (group 30100)
//  16     Food (category 30110): 17 FOOD (70) | 18 RENT (40001: an account number past the old 30,000 bound)
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QScopeGuard>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QLabel>
#include <QTest>
#include <QTableWidget>
#include <QTreeWidget>

#include "app/CommonArea.h"
#include "app/MainSettingsFile.h"
#include "chart/AccountIndexTable.h"
#include "pickers/AccountQualifiers.h"
#include "pickers/ChartSelection.h"
#include "pickers/ChartSelectionTree.h"
#include "pickers/ui/ChartSelectionWindow.h"
#include "app/Help.h"
#include "app/ui/CustomizeToolbarDialog.h"
#include "app/ui/ToolbarButtons.h"
#include "app/ui/ToolbarOwner.h"
#include "platform/ui/SpreadGrid.h"
#include "support/HelpKeys.h"
#include "support/ScriptedUi.h"
#include "users/UserProfiles.h"
#include "../ledger/LedgerFixture.h"
#include "PickerBook.h"

using namespace pickers;
using ledgertest::LedgerBook;

namespace {

QStringList FixtureChartRows() {
    struct Entry {
        int type;
        int code;
        int rec;  // group number or account number
        const char* name;
        int fmt;
    };
    const Entry chart[] = {{1, 0, 1, "ASSETS", 0},           {2, 100, 2, "Cash and Bank", 0},
                           {3, 101, 3, "Cash", 0},           {4, 101, 12, "CASH/A", 0},
                           {4, 102, 20, "CHECKING/B", 0},    {4, 120, 22, "SAVINGS", 0},
                           {4, 120, 23, "SAVINGS", 0},       {3, 200, 4, "Brokerage", 0},
                           {4, 210, 40, "STOCK/A", 13},      {1, 20000, 5, "INCOME", 0},
                           {2, 20100, 6, "Earned", 0},       {3, 20110, 7, "Wages", 0},
                           {4, 20110, 60, "SALARY/B", 0},    {1, 30000, 8, "EXPENSES", 0},
                           {2, 30100, 9, "Living", 0},       {3, 30110, 10, "Food", 0},
                           {4, 30110, 70, "FOOD", 0},        {4, 30110, 40001, "RENT", 0}};
    QStringList rows;
    const int n = int(std::size(chart));
    rows << QStringLiteral("INSERT INTO COAIdx (Entity_No, Index_No, Account_Code, Tax_Code, Group_Type, Pass, "
                           "Group_No) VALUES (1, 0, %1, 0, 0, 0, 0)")
                .arg(n);
    int accounts = 0;
    for (int i = 0; i < n; ++i) {
        const Entry& e = chart[i];
        const QString name = QString::fromLatin1(e.name);
        if (e.type < 4)
            rows << QStringLiteral("INSERT INTO COA (Group_No, Group_Name, Account_Code, Format_Type, Tax_Code, "
                                   "Group_Type, Entity_No) VALUES (%1, '%2', %3, 0, 0, %4, 1)")
                        .arg(e.rec)
                        .arg(name)
                        .arg(e.code)
                        .arg(e.type);
        else {
            rows << QStringLiteral("INSERT INTO Accounts (Entity_No, Account_No, Account_Name, Account_Code, "
                                   "Format_Type, Account_Desc, Cash_Flow, Tax_Basis, Cost_Basis, Qty, Price, Proceeds, "
                                   "Last_Check_No, Form_No) VALUES (1, %1, '%2', %3, %4, '', 0, 0, 0, 0, 0, 0, 0, 0)")
                        .arg(e.rec)
                        .arg(name)
                        .arg(e.code)
                        .arg(e.fmt);
            rows << QStringLiteral("INSERT INTO AccountIdx (Entity_No, Account_No, Index_No) VALUES (1, %1, %2)")
                        .arg(e.rec)
                        .arg(++accounts);
        }
        rows << QStringLiteral("INSERT INTO COAIdx (Entity_No, Index_No, Account_Code, Tax_Code, Group_Type, Pass, "
                               "Group_No) VALUES (1, %1, %2, 0, %3, 0, %4)")
                    .arg(i + 1)
                    .arg(e.code)
                    .arg(e.type)
                    .arg(e.rec);
    }
    rows << QStringLiteral("INSERT INTO AccountIdx (Entity_No, Account_No, Index_No) VALUES (1, %1, 0)").arg(accounts);
    return rows;
}

// The root's line and the rest.
QStringList Tree(const QString& root, std::initializer_list<const char*> rest) {
    QStringList lines{QStringLiteral("0;") + root + QualifierOrTableHeading()};
    for (const char* line : rest) lines << QString::fromLatin1(line);
    return lines;
}

class ChartSelectionWindowTest : public testing::Test {
protected:
    void SetUp() override {
        LEDGER_REQUIRE_BOOK(book);
        book.exec(FixtureChartRows());
        GLOBAL.IEntityNo = 1;
        GLOBAL.IYear = 2005;
        GLOBAL.sAcctQual.clear();
        chart::account_index::LoadAccountIndex();  // more than one account: the window opens in the Custom view
        ResetChartSelection();
        app::settings::WriteSuiteIni(ChartSelectionWindow::SettingsSection(), QStringLiteral("IncludeSold"),
                                     QStringLiteral("0"));
        app::settings::WriteSuiteIni(ChartSelectionWindow::SettingsSection(), QStringLiteral("ViewActive"), QString());
    }
    void TearDown() override {
        GLOBAL.sAcctQual.clear();
        ResetChartSelection();
    }
    // The visible nodes' texts (level;text and ;* when marked) with the tree fully expanded.
    static QStringList Nodes(ChartSelectionWindow& w) {
        w.tvwCOA->expandAll();
        return w.VisibleNodes();
    }
    static QTreeWidgetItem* Node(ChartSelectionWindow& w, long position) {
        for (QTreeWidgetItemIterator it(w.tvwCOA); *it; ++it)
            if (ChartTagPosition((*it)->data(0, Qt::UserRole).toLongLong()) == position && (*it)->parent()) return *it;
        return nullptr;
    }
    LedgerBook book{platform::Backend::Access};
};

}  // namespace

// Qualifier A in the Custom view: the classes, the group and both categories holding an A account (Brokerage's only
// account is sold, and the sold filter plays no part in which categories show); CASH/A is the only account shown,
// STOCK/A joins it with Include Sold. The Master view shows every class, group and category with the same accounts.
TEST_F(ChartSelectionWindowTest, QualifierAShowsPassingAccountsWithTheirParents) {
    GLOBAL.sAcctQual = QStringLiteral("A");
    ChartSelectionWindow w;
    ASSERT_FALSE(w.IsMaster());
    const QString root = QStringLiteral("Chart of Accounts");
    EXPECT_EQ(Nodes(w), Tree(root, {"1;ASSETS", "2;Cash and Bank", "3;Cash", "4;CASH/A", "3;Brokerage",
                                     "1;INCOME", "1;EXPENSES"}));
    w.mnuIncludeSold->trigger();
    EXPECT_EQ(Nodes(w), Tree(root, {"1;ASSETS", "2;Cash and Bank", "3;Cash", "4;CASH/A", "3;Brokerage",
                                     "4;STOCK/A", "1;INCOME", "1;EXPENSES"}));
    w.mnuIncludeSold->trigger();
    w.mnuCustomMaster[2]->trigger();
    ASSERT_TRUE(w.IsMaster());
    EXPECT_FALSE(w.mnuCustomMaster[2]->isEnabled());
    EXPECT_EQ(Nodes(w), Tree(QStringLiteral("Master Chart of Accounts"), {"1;ASSETS", "2;Cash and Bank", "3;Cash", "4;CASH/A", "3;Brokerage", "1;INCOME",
                                     "2;Earned", "3;Wages", "1;EXPENSES", "2;Living", "3;Food"}));

    GLOBAL.sAcctQual = QStringLiteral("B");
    w.mnuCustomMaster[1]->trigger();
    EXPECT_EQ(Nodes(w), Tree(root, {"1;ASSETS",
                                     "2;Cash and Bank", "3;Cash", "4;CHECKING/B", "1;INCOME", "2;Earned", "3;Wages",
                                     "4;SALARY/B", "1;EXPENSES"}));
}

// Without a qualifier: the two SAVINGS accounts are two nodes and each is marked on its own; a category marks its
// accounts; the root unmarks everything. Close stores the marks by chart position, including RENT, whose account
// number lies beyond 30,000; a second window shows them again.
TEST_F(ChartSelectionWindowTest, MarksSpreadDownAndCloseStoresThem) {
    {
        ChartSelectionWindow w;
        const QStringList nodes = Nodes(w);
        EXPECT_EQ(nodes.count(QStringLiteral("4;SAVINGS")), 2);
        EXPECT_TRUE(nodes.contains(QStringLiteral("4;RENT")));
        EXPECT_FALSE(nodes.contains(QStringLiteral("4;STOCK/A")));  // sold: hidden without Include Sold

        w.ToggleNodeMark(Node(w, 7));  // the second SAVINGS
        EXPECT_TRUE(ChartSelectionWindow::IsNodeMarked(Node(w, 7)));
        EXPECT_FALSE(ChartSelectionWindow::IsNodeMarked(Node(w, 6)));
        w.ToggleNodeMark(Node(w, 6));
        EXPECT_TRUE(ChartSelectionWindow::IsNodeMarked(Node(w, 6)));

        w.ToggleNodeMark(Node(w, 16));  // the category Food marks FOOD and RENT
        EXPECT_TRUE(ChartSelectionWindow::IsNodeMarked(Node(w, 17)));
        EXPECT_TRUE(ChartSelectionWindow::IsNodeMarked(Node(w, 18)));
        w.ToggleNodeMark(Node(w, 17));  // unmarking an account leaves its category marked
        EXPECT_TRUE(ChartSelectionWindow::IsNodeMarked(Node(w, 16)));
        w.ToggleNodeMark(Node(w, 17));

        w.ToggleNodeMark(w.tvwCOA->topLevelItem(0));  // the root unmarks all
        EXPECT_EQ(w.VisibleNodes().filter(QStringLiteral(";*")).size(), 0);
        w.ToggleNodeMark(w.tvwCOA->topLevelItem(0));  // and never marks anything
        EXPECT_EQ(w.VisibleNodes().filter(QStringLiteral(";*")).size(), 0);

        w.ToggleNodeMark(Node(w, 7));
        w.ToggleNodeMark(Node(w, 16));
        w.mnuClose->trigger();
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    for (long i = 1; i <= 18; ++i)
        EXPECT_EQ(IsChartEntrySelected(i), i == 7 || i == 16 || i == 17 || i == 18) << "position " << i;

    ChartSelectionWindow again;
    const QStringList marked = Nodes(again).filter(QStringLiteral(";*"));
    EXPECT_EQ(marked, QStringList({"4;SAVINGS;*", "3;Food;*", "4;FOOD;*", "4;RENT;*"}));
}

// Marks made and then left by the title-bar close are dropped: the store keeps the earlier marks. A sold account
// marked in the store keeps its mark through Close while the sold filter hides it.
TEST_F(ChartSelectionWindowTest, TitleBarCloseKeepsTheEarlierMarks) {
    StoreChartSelection({0, -9, -13}, {});
    {
        ChartSelectionWindow w;
        w.show();
        w.ToggleNodeMark(Node(w, 13));  // unmark SALARY/B
        w.ToggleNodeMark(Node(w, 4));   // mark CASH/A
        w.close();
        EXPECT_EQ(w.result(), QDialog::Rejected);
    }
    EXPECT_TRUE(IsChartEntrySelected(9));
    EXPECT_TRUE(IsChartEntrySelected(13));
    EXPECT_FALSE(IsChartEntrySelected(4));
    {
        ChartSelectionWindow w;
        EXPECT_EQ(Node(w, 9), nullptr);  // STOCK/A is hidden
        w.mnuClose->trigger();
    }
    EXPECT_TRUE(IsChartEntrySelected(9));
    EXPECT_TRUE(IsChartEntrySelected(13));
}

// Right after a change of entity the account index is empty: the window opens in the Master view.
TEST_F(ChartSelectionWindowTest, EmptyAccountIndexOpensTheMasterView) {
    GLOBAL.lActIdx.clear();
    ChartSelectionWindow w;
    EXPECT_TRUE(w.IsMaster());
    EXPECT_TRUE(w.mnuCustomMaster[1]->isEnabled());
    EXPECT_FALSE(w.mnuCustomMaster[2]->isEnabled());
}

// A switch of the chart view describes the selected node in the status bar again: the root when it was selected,
// and the node kept by its key when it still stands in the other view.
TEST_F(ChartSelectionWindowTest, ViewSwitchDescribesTheSelectedNode) {
    ChartSelectionWindow w;
    ASSERT_FALSE(w.IsMaster());
    w.tvwCOA->setCurrentItem(w.tvwCOA->topLevelItem(0));
    w.mnuCustomMaster[2]->trigger();
    ASSERT_TRUE(w.IsMaster());
    EXPECT_EQ(w.tvwCOA->currentItem(), w.tvwCOA->topLevelItem(0));
    EXPECT_EQ(w.sbrCOA->currentMessage(), w.NodeStatusText(w.tvwCOA->topLevelItem(0)));
    EXPECT_TRUE(w.sbrCOA->currentMessage().contains(QStringLiteral("Master Chart of Accounts")));

    w.tvwCOA->setCurrentItem(Node(w, 16));
    w.mnuCustomMaster[1]->trigger();
    ASSERT_NE(w.tvwCOA->currentItem(), nullptr);
    EXPECT_EQ(w.tvwCOA->currentItem()->text(0), QStringLiteral("Food"));
    EXPECT_EQ(w.sbrCOA->currentMessage(), w.NodeStatusText(w.tvwCOA->currentItem()));
}

// A chart whose groups hold their accounts directly, without categories (PickerBook.h): with qualifier A the
// Custom view keeps the group G2 of CASH/A and CASH/AB and hangs them under it; the groups with no passing account
// and the accounts that fail stay out.
TEST(ChartSelectionWindowGroups, GroupsHoldingAccountsDirectlyAreKept) {
    LedgerBook book{platform::Backend::Access};
    LEDGER_REQUIRE_BOOK(book);
    book.exec(pickertest::PickerBookRows());
    GLOBAL.IEntityNo = 1;
    GLOBAL.IYear = 2005;
    GLOBAL.sAcctQual = QStringLiteral("A");
    chart::account_index::LoadAccountIndex();
    ResetChartSelection();
    ChartSelectionWindow w;
    ASSERT_FALSE(w.IsMaster());
    w.tvwCOA->expandAll();
    EXPECT_EQ(w.VisibleNodes(), Tree(QStringLiteral("Chart of Accounts"),
                                     {"1;G1", "2;G2", "4;CASH/A", "4;CASH/AB", "1;G4", "1;G5", "1;G6"}));
    GLOBAL.sAcctQual.clear();
}

// Expanding, collapsing and the commands enabled by level: Collapse all at the root leaves the classes showing and
// closed; Expand to Group from the root shows every group and no category; Expand to Group from a group does
// nothing; on an account only Collapse to Category of the to-level items stays enabled.
TEST_F(ChartSelectionWindowTest, ExpandCollapseAndCommandsByLevel) {
    ChartSelectionWindow w;
    w.show();
    w.GotoRoot();
    EXPECT_TRUE(w.mnuExpandtoLevel[1]->isEnabled());
    w.mnuCollapsetoLevel[1]->trigger();  // Collapse all
    EXPECT_EQ(w.VisibleNodes(), Tree(QStringLiteral("Chart of Accounts"), {"1;ASSETS", "1;INCOME", "1;EXPENSES"}));
    EXPECT_TRUE(w.mnuCollapse->isEnabled());
    w.mnuExpandtoLevel[2]->trigger();
    EXPECT_EQ(w.VisibleNodes(), Tree(QStringLiteral("Chart of Accounts"), {"1;ASSETS", "2;Cash and Bank", "1;INCOME",
                                                                           "2;Earned", "1;EXPENSES", "2;Living"}));
    w.tvwCOA->setCurrentItem(Node(w, 2));  // the group Cash and Bank
    EXPECT_FALSE(w.mnuExpandtoLevel[2]->isEnabled());
    EXPECT_TRUE(w.mnuExpandtoLevel[3]->isEnabled());
    w.ExpandToLevel(2);
    EXPECT_EQ(w.VisibleNodes().size(), 7);
    w.mnuExpandtoLevel[4]->trigger();  // everything below the group
    EXPECT_TRUE(w.VisibleNodes().contains(QStringLiteral("4;CASH/A")));
    EXPECT_FALSE(w.VisibleNodes().contains(QStringLiteral("4;FOOD")));

    struct Case {
        long position;
        bool toClass, toGroup, toCategory, collapseToGroup, collapseToCategory;
    };
    for (const Case& c : {Case{1, false, true, true, true, true}, Case{3, false, false, false, false, true},
                          Case{4, false, false, false, false, false}}) {
        w.tvwCOA->setCurrentItem(Node(w, c.position));
        EXPECT_EQ(w.mnuExpandtoLevel[1]->isEnabled(), c.toClass) << c.position;
        EXPECT_EQ(w.mnuExpandtoLevel[2]->isEnabled(), c.toGroup) << c.position;
        EXPECT_EQ(w.mnuExpandtoLevel[3]->isEnabled(), c.toCategory) << c.position;
        EXPECT_EQ(w.mnuCollapsetoLevel[2]->isEnabled(), c.collapseToGroup) << c.position;
        EXPECT_EQ(w.mnuCollapsetoLevel[3]->isEnabled(), c.collapseToCategory) << c.position;
    }
    EXPECT_FALSE(w.mnuExpand->isEnabled());  // an account
    EXPECT_FALSE(w.mnuCollapse->isEnabled());
}

// Ctrl+5 selects the expense class and Ctrl+PageDown there stays; Ctrl+PageUp goes back to INCOME, Ctrl+0 to the
// root. The status text names the level, the path and a category's account count.
TEST_F(ChartSelectionWindowTest, ClassKeysAndStatusText) {
    ChartSelectionWindow w;
    w.show();
    w.activateWindow();
    w.tvwCOA->setFocus();
    QApplication::processEvents();
    auto press = [&](int key) { QTest::keyClick(w.tvwCOA, Qt::Key(key), Qt::ControlModifier); };
    press(Qt::Key_5);
    EXPECT_EQ(w.tvwCOA->currentItem()->text(0), QStringLiteral("EXPENSES"));
    press(Qt::Key_PageDown);
    EXPECT_EQ(w.tvwCOA->currentItem()->text(0), QStringLiteral("EXPENSES"));
    press(Qt::Key_PageUp);
    EXPECT_EQ(w.tvwCOA->currentItem()->text(0), QStringLiteral("INCOME"));
    press(Qt::Key_0);
    EXPECT_EQ(w.tvwCOA->currentItem(), w.tvwCOA->topLevelItem(0));
    press(Qt::Key_PageUp);  // before the first class: nothing
    EXPECT_EQ(w.tvwCOA->currentItem(), w.tvwCOA->topLevelItem(0));
    EXPECT_EQ(w.NodeStatusText(Node(w, 16)),
              QStringLiteral("Category: Food           Path: Chart of Accounts\\EXPENSES\\Living\\Food"
                             "          2 Account(s)"));
}

// The nodes' keys: classes, groups and categories by group number, accounts by account number, so the two SAVINGS
// accounts are two nodes. The Go-to items name their keys in the caption (Ctrl+1 still goes to the assets); the
// tree's pop-up offers "Find Ne&xt in Chart..."; a node shows its open image while selected, a marked one "coasel".
TEST_F(ChartSelectionWindowTest, NodeKeysGoToCaptionsPopupAndImages) {
    ChartSelectionWindow w;
    auto key = [&](long position) { return Node(w, position)->data(0, Qt::UserRole + 3).toString(); };
    EXPECT_EQ(key(10), QStringLiteral("F_5"));
    EXPECT_EQ(key(11), QStringLiteral("G_6"));
    EXPECT_EQ(key(12), QStringLiteral("C_7"));
    EXPECT_EQ(key(6), QStringLiteral("A_22"));
    EXPECT_EQ(key(7), QStringLiteral("A_23"));
    EXPECT_EQ(w.mnugotoClass[0]->text(), QStringLiteral("&Assets\tCtrl +1"));
    EXPECT_EQ(w.mnugotoClass[4]->text(), QStringLiteral("&Expenses\tCtrl +5"));
    EXPECT_TRUE(w.mnugotoClass[4]->shortcut().isEmpty());
    w.show();
    w.tvwCOA->setFocus();
    w.tvwCOA->setCurrentItem(Node(w, 16));
    QTest::keyClick(w.tvwCOA, Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(w.tvwCOA->currentItem()->text(0), QStringLiteral("ASSETS"));
    QTest::keyClick(w.tvwCOA, Qt::Key_3, Qt::ControlModifier);  // no equity class in this chart: nothing
    EXPECT_EQ(w.tvwCOA->currentItem()->text(0), QStringLiteral("ASSETS"));

    QStringList popup;
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : menu->actions()) popup << a->text();
            menu->close();
        }
    });
    w.tvwCOA->setCurrentItem(Node(w, 17));
    w.ShowTreeMenu(QPoint(1, 1));
    EXPECT_EQ(popup, (QStringList{QStringLiteral("&Select"), QStringLiteral("&Find in Chart..."),
                                  QStringLiteral("Find Ne&xt in Chart..."), QStringLiteral("&Go to Properties"),
                                  QStringLiteral("Account &Qualifier...")}));
    // The right button on another node opens the menu for the node already selected, and marks nothing.
    QStringList onPress;
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : menu->actions()) onPress << a->text();
            menu->close();
        }
    });
    QTest::mousePress(w.tvwCOA->viewport(), Qt::RightButton, {},
                      w.tvwCOA->visualItemRect(Node(w, 4)).center());
    QTest::mouseRelease(w.tvwCOA->viewport(), Qt::RightButton, {}, w.tvwCOA->visualItemRect(Node(w, 4)).center());
    EXPECT_EQ(w.tvwCOA->currentItem(), Node(w, 17));
    EXPECT_FALSE(onPress.isEmpty());
    EXPECT_GE(Node(w, 4)->data(0, Qt::UserRole).toLongLong(), 0);

    auto image = [](QTreeWidgetItem* n, QIcon::Mode mode) { return n->icon(0).pixmap(16, 16, mode).toImage(); };
    QTreeWidgetItem* group = Node(w, 2);
    EXPECT_NE(image(group, QIcon::Normal), image(group, QIcon::Selected));
    EXPECT_EQ(image(group, QIcon::Normal), image(Node(w, 3), QIcon::Normal));  // same class, same image
    EXPECT_NE(image(Node(w, 4), QIcon::Normal), image(Node(w, 4), QIcon::Selected));  // "line" / "acct"
    w.ToggleNodeMark(group);
    EXPECT_EQ(image(group, QIcon::Normal), image(group, QIcon::Selected));
}

// Find Next: with "SAVINGS" found at the first SAVINGS, Find Next goes on to the second; after the user clicks the
// first one again the search starts there and finds it; past the last match the question "Continue search from
// beginning?" (Yes) goes back to the first.
TEST_F(ChartSelectionWindowTest, FindNextStartsAtTheClickedNode) {
    ScopedScriptedUi ui({QStringLiteral("Yes"), QStringLiteral("Yes")});
    ChartSelectionWindow w;
    w.show();
    w.chartFind.text = QStringLiteral("savings");
    w.FindNextInChart();
    EXPECT_EQ(w.tvwCOA->currentItem(), Node(w, 6));
    w.FindNextInChart();
    EXPECT_EQ(w.tvwCOA->currentItem(), Node(w, 7));
    w.tvwCOA->setCurrentItem(Node(w, 6));  // the user moves back
    w.FindNextInChart();
    EXPECT_EQ(w.tvwCOA->currentItem(), Node(w, 6));
    w.FindNextInChart();
    EXPECT_EQ(w.tvwCOA->currentItem(), Node(w, 7));
    w.FindNextInChart();  // none after: Yes starts again from the top
    EXPECT_EQ(w.tvwCOA->currentItem(), Node(w, 6));
    w.chartFind.matchCase = true;
    w.tvwCOA->setCurrentItem(Node(w, 1));
    w.FindNextInChart();  // "savings" in lower case is not there: the question again, Yes, still none
    EXPECT_EQ(w.tvwCOA->currentItem(), Node(w, 1));
}

// Category-pick mode: the tree opens down to the categories, closed; only a category takes a mark, an account
// passes its click to its category, picking another category moves the one mark, a picked category stays picked.
// A category the Custom mask leaves out shows when the store marks it (under its class, its group being left out).
// Close names the picked category.
TEST_F(ChartSelectionWindowTest, CategoryPickModePicksOneCategory) {
    GLOBAL.sAcctQual = QStringLiteral("A");
    StoreChartSelection({0, -12}, {});  // Wages: no A account, out of the Custom mask
    SetCategoryPickMode(1);
    ChartSelectionWindow w;
    EXPECT_FALSE(w.mnuExpandtoLevel[4]->isEnabled());
    EXPECT_EQ(w.VisibleNodes(), Tree(QStringLiteral("Chart of Accounts"),
                                     {"1;ASSETS", "2;Cash and Bank", "3;Cash", "3;Brokerage", "1;INCOME", "3;Wages;*",
                                      "1;EXPENSES"}));
    for (long position : {1, 2, 10}) w.ToggleNodeMark(Node(w, position));  // a class, a group, a class
    EXPECT_EQ(w.VisibleNodes().filter(QStringLiteral(";*")), QStringList({"3;Wages;*"}));
    Node(w, 3)->setExpanded(true);  // a category closes again at once
    EXPECT_FALSE(Node(w, 3)->isExpanded());
    w.tvwCOA->setCurrentItem(Node(w, 3));
    EXPECT_FALSE(w.mnuExpand->isEnabled());
    w.ToggleNodeMark(Node(w, 4));  // CASH/A picks Cash
    EXPECT_TRUE(ChartSelectionWindow::IsNodeMarked(Node(w, 3)));
    EXPECT_FALSE(ChartSelectionWindow::IsNodeMarked(Node(w, 4)));
    EXPECT_FALSE(ChartSelectionWindow::IsNodeMarked(Node(w, 12)));
    w.ToggleNodeMark(Node(w, 3));  // stays picked
    EXPECT_TRUE(ChartSelectionWindow::IsNodeMarked(Node(w, 3)));
    w.mnuClose->trigger();
    EXPECT_EQ(GetPickedCategoryName(), QStringLiteral("Cash"));
    EXPECT_TRUE(IsChartEntrySelected(3));
    EXPECT_FALSE(IsChartEntrySelected(12));
}

// An entry of the chart index whose type is none of class, group, category or account gets no node, and the build
// says so once for its type, not once for every such entry.
TEST_F(ChartSelectionWindowTest, AnEntryOfAnUnknownTypeIsNamed) {
    book.exec({QStringLiteral("UPDATE COAIdx SET Group_Type = 7 WHERE Entity_No = 1 AND Index_No IN (17, 18)")});
    ScopedScriptedUi ui;
    ChartSelectionWindow w;
    QStringList texts;
    for (const auto& box : ui->shown()) texts << box.text;
    EXPECT_EQ(texts, QStringList({"7 Invalid type in loading Chart of Accounts"}));
    EXPECT_FALSE(Nodes(w).contains(QStringLiteral("4;FOOD")));
}

// The boxes of states the window cannot reach by itself, each with its fallback.
TEST_F(ChartSelectionWindowTest, InvalidRequestsSayWhat) {
    app::settings::WriteSuiteIni(ChartSelectionWindow::SettingsSection(), QStringLiteral("ViewProp"),
                                 QStringLiteral("7"));
    app::settings::WriteSuiteIni(ChartSelectionWindow::SettingsSection(), QStringLiteral("ViewActive"),
                                 QStringLiteral("0"));
    book.exec({QStringLiteral("UPDATE COAIdx SET Account_Code = 45000 WHERE Index_No = 16")});  // Food: class 5
    ScopedScriptedUi ui;
    ChartSelectionWindow w;
    w.GotoClass(9);
    w.StepClass(2);
    w.ExpandToLevel(5);
    w.CollapseToLevel(0);
    w.SetPropertyView(4);
    w.RunToolbarButton(QStringLiteral("Bogus"));
    w.SortGridBy(30);
    QStringList texts;
    for (const auto& box : ui->shown()) texts << box.text;
    EXPECT_EQ(texts, QStringList({"Invalid ini settings for View Prop 7", "Invalid ini settings for View Active 0",
                                  "Invalid Class 5 from account code 45000", "Invalid class in GotoClass 9", "Invalid prev/next class 2",
                                  "Invalid Index for Expand to 5", "Invalid Index for Collapse to 0",
                                  "Invalid for View accounts for Grid Show Data", "No toolbar click for button:\r\nBogus",
                                  "Invalid index for SortGridBy 30"}));
    EXPECT_TRUE(w.mnuViewAccounts[1]->isChecked());  // the menus as the window defines them
    EXPECT_TRUE(w.mnuViewActive[1]->isChecked());
    EXPECT_TRUE(w.mnuViewAcctsSortByItems[2]->isChecked());  // sorted by column 1 instead
    EXPECT_EQ(w.sortKeys[1].col, 1);
    app::settings::WriteSuiteIni(ChartSelectionWindow::SettingsSection(), QStringLiteral("ViewProp"), QString());
    app::settings::WriteSuiteIni(ChartSelectionWindow::SettingsSection(), QStringLiteral("ViewActive"), QString());
}

// The active view lets through accounts active in the year (1), inactive ones (2) or all (3); FOOD ended in 2003.
TEST_F(ChartSelectionWindowTest, ActiveViewFiltersTheAccounts) {
    book.exec({QStringLiteral("UPDATE Accounts SET Delete_Date = '2003-12-31' WHERE Account_No = 70")});
    ChartSelectionWindow w;
    auto accounts = [&] {
        QStringList names;
        for (const QString& line : Nodes(w))
            if (line.startsWith(QLatin1String("4;"))) names << line.mid(2);
        return names;
    };
    EXPECT_FALSE(accounts().contains(QStringLiteral("FOOD")));
    EXPECT_TRUE(accounts().contains(QStringLiteral("RENT")));
    w.mnuViewActive[2]->trigger();
    EXPECT_EQ(accounts(), QStringList({"FOOD"}));
    EXPECT_FALSE(w.mnuViewActive[2]->isEnabled());
    w.mnuViewActive[3]->trigger();
    EXPECT_EQ(accounts().size(), 7);
    w.mnuClose->trigger();
    EXPECT_EQ(app::settings::ReadSuiteIni(ChartSelectionWindow::SettingsSection(), QStringLiteral("ViewActive")),
              QStringLiteral("3"));
    app::settings::WriteSuiteIni(ChartSelectionWindow::SettingsSection(), QStringLiteral("ViewActive"), QString());
}

// A category marked while the active view hides one of its accounts takes that account too (a prior-year report
// using the selection needs it); unmarking the category clears it again. A sold account the window never touched
// keeps its mark.
TEST_F(ChartSelectionWindowTest, AMarkedCategoryMarksItsHiddenAccounts) {
    book.exec({QStringLiteral("UPDATE Accounts SET Delete_Date = '2003-12-31' WHERE Account_No = 70")});
    StoreChartSelection({-9}, {});
    {
        ChartSelectionWindow w;
        ASSERT_EQ(Node(w, 17), nullptr);  // FOOD ended in 2003: hidden in the view of 2005's active accounts
        w.ToggleNodeMark(Node(w, 16));
        w.mnuClose->trigger();
    }
    EXPECT_TRUE(IsChartEntrySelected(16));
    EXPECT_TRUE(IsChartEntrySelected(17));
    EXPECT_TRUE(IsChartEntrySelected(18));
    EXPECT_TRUE(IsChartEntrySelected(9));
    {
        ChartSelectionWindow w;
        w.ToggleNodeMark(Node(w, 16));
        w.mnuClose->trigger();
    }
    EXPECT_FALSE(IsChartEntrySelected(17));
    EXPECT_TRUE(IsChartEntrySelected(9));
}

// Refresh reads the chart again (an account added meanwhile shows), drops the marks not stored by Close and keeps
// the node selected.
TEST_F(ChartSelectionWindowTest, RefreshReloadsAndKeepsTheSelectedNode) {
    ChartSelectionWindow w;
    w.ToggleNodeMark(Node(w, 17));
    w.tvwCOA->setCurrentItem(Node(w, 16));
    book.exec({QStringLiteral("INSERT INTO Accounts (Entity_No, Account_No, Account_Name, Account_Code, Format_Type, "
                              "Account_Desc, Cash_Flow, Tax_Basis, Cost_Basis, Qty, Price, Proceeds, Last_Check_No, "
                              "Form_No) VALUES (1, 71, 'FUEL', 30110, 0, '', 0, 0, 0, 0, 0, 0, 0, 0)"),
               QStringLiteral("INSERT INTO COAIdx (Entity_No, Index_No, Account_Code, Tax_Code, Group_Type, Pass, "
                              "Group_No) VALUES (1, 19, 30110, 0, 4, 0, 71)"),
               QStringLiteral("UPDATE COAIdx SET Account_Code = 19 WHERE Index_No = 0")});
    w.mnuRefresh->trigger();
    EXPECT_TRUE(Nodes(w).contains(QStringLiteral("4;FUEL")));
    EXPECT_TRUE(w.VisibleNodes().filter(QStringLiteral(";*")).isEmpty());
    EXPECT_EQ(w.tvwCOA->currentItem()->text(0), QStringLiteral("Food"));
}

// The Options menu: Show Toolbar Text and the icon sizes (the checked one disabled), Customize taking the dialog's
// list and flags back into the menu, Reset; all of it stored under the window's section.
TEST_F(ChartSelectionWindowTest, ToolbarTextIconsCustomizeAndReset) {
    using app::settings::ReadSuiteIni;
    const QString section = ChartSelectionWindow::SettingsSection();
    ChartSelectionWindow w;
    EXPECT_TRUE(w.mnuShowToolbarText->isChecked());
    EXPECT_TRUE(w.mnuLargeIcons->isChecked());
    EXPECT_FALSE(w.mnuLargeIcons->isEnabled());
    w.mnuShowToolbarText->trigger();
    EXPECT_FALSE(w.toolbar->showText());
    EXPECT_EQ(ReadSuiteIni(section, QStringLiteral("ToolBarText")), QStringLiteral("0"));
    w.mnuSmallIcons->trigger();
    EXPECT_TRUE(w.toolbar->smallIcons());
    EXPECT_EQ(w.toolbar->toolbar()->iconSize().width(), 16);
    EXPECT_FALSE(w.mnuSmallIcons->isEnabled());
    EXPECT_TRUE(w.mnuLargeIcons->isEnabled());
    EXPECT_EQ(ReadSuiteIni(section, QStringLiteral("ToolBarIcons")), QStringLiteral("1"));

    WhenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<CustomizeToolbarDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->AddAllButtons();
        dialog->chkSize->setChecked(false);
        dialog->cboDisplay->setCurrentIndex(1);
        dialog->accept();
    });
    w.mnuCustomizeToolbar->trigger();
    EXPECT_EQ(w.toolbar->currentList().count(QLatin1Char(':')), 24);
    EXPECT_TRUE(w.mnuShowToolbarText->isChecked());
    EXPECT_TRUE(w.mnuLargeIcons->isChecked());
    EXPECT_TRUE(ReadSuiteIni(section, QStringLiteral("TBPreference")).contains(QStringLiteral("Print Properties:")));

    // Reset gives back the default buttons with their texts; the small icons chosen stay.
    w.mnuShowToolbarText->trigger();
    w.mnuSmallIcons->trigger();
    w.mnuResetToolbar->trigger();
    EXPECT_EQ(w.toolbar->currentList(), QStringLiteral("Copy:Find:Expand:Collapse:COA Custom:COA Master:Help:Close:"));
    EXPECT_TRUE(w.mnuSmallIcons->isChecked());
    EXPECT_FALSE(w.mnuSmallIcons->isEnabled());
    EXPECT_EQ(w.toolbar->toolbar()->iconSize().width(), 16);
    EXPECT_TRUE(w.mnuShowToolbarText->isChecked());
    EXPECT_TRUE(w.toolbar->showText());
    // A double-click on the toolbar customizes as the menu item does, and the menu follows the dialog's choices.
    WhenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<CustomizeToolbarDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->chkSize->setChecked(true);
        dialog->accept();
    });
    QTest::mouseDClick(w.toolbar->toolbar(), Qt::LeftButton);
    EXPECT_TRUE(w.toolbar->smallIcons());
    EXPECT_TRUE(w.mnuSmallIcons->isChecked());
    EXPECT_FALSE(w.mnuSmallIcons->isEnabled());
    w.mnuClose->trigger();
    for (const char* key : {"TBPreference", "ToolBar", "ToolBarText", "ToolBarIcons"})
        app::settings::WriteSuiteIni(section, QString::fromLatin1(key), QString());
}

// The stored button list decides: with one, a missing "ToolBar" or "ToolBarText" leaves the toolbar hidden and
// without texts (and the menu says so); an emptied list opens with the default buttons, shown, with texts.
TEST_F(ChartSelectionWindowTest, TheStoredButtonListDecidesTheToolbarFlags) {
    const QString section = ChartSelectionWindow::SettingsSection();
    app::settings::WriteSuiteIni(section, QStringLiteral("TBPreference"), QStringLiteral("Expand:Qualifier:"));
    {
        ChartSelectionWindow w;
        EXPECT_EQ(app::TBKeys(w.toolbar->toolbar()), QStringList({"Expand", "Qualifier"}));
        EXPECT_FALSE(w.mnuShowToolbar->isChecked());
        EXPECT_TRUE(w.toolbar->toolbar()->isHidden());
        EXPECT_FALSE(w.mnuShowToolbarText->isChecked());
        EXPECT_TRUE(w.mnuLargeIcons->isChecked());
    }
    app::settings::WriteSuiteIni(section, QStringLiteral("TBPreference"), QString());
    app::settings::WriteSuiteIni(section, QStringLiteral("ToolBar"), QStringLiteral("0"));
    app::settings::WriteSuiteIni(section, QStringLiteral("ToolBarText"), QStringLiteral("0"));
    {
        ChartSelectionWindow w;
        EXPECT_EQ(w.toolbar->currentList(), ChartSelectionWindow::ToolbarDefaultList());
        EXPECT_TRUE(w.mnuShowToolbar->isChecked());
        EXPECT_TRUE(w.mnuShowToolbarText->isChecked());
    }
    for (const char* key : {"TBPreference", "ToolBar", "ToolBarText", "ToolBarIcons"})
        app::settings::WriteSuiteIni(section, QString::fromLatin1(key), QString());
}

// The toolbar's Expand and Collapse follow their menu items; with right 407 denied the Qualifier button is disabled
// and no way opens the qualifier dialog. The right button on the status bar and the toolbar offers the Options
// menu, on the frame the File menu.
TEST_F(ChartSelectionWindowTest, ToolbarButtonsFollowTheirCommandsAndTheRights) {
    const QString section = ChartSelectionWindow::SettingsSection();
    app::settings::WriteSuiteIni(section, QStringLiteral("TBPreference"), QStringLiteral("Expand:Collapse:Qualifier:"));
    app::settings::WriteSuiteIni(section, QStringLiteral("ToolBar"), QStringLiteral("1"));
    users::SetCurrentUser(QStringLiteral("CLERK"), 3);
    users::SetFunctionDenied(3, 407, true);
    {
        ChartSelectionWindow w;
        QToolBar* bar = w.toolbar->toolbar();
        w.GotoRoot();  // open
        EXPECT_FALSE(app::TBButton(bar, QStringLiteral("Expand"))->isEnabled());
        EXPECT_TRUE(app::TBButton(bar, QStringLiteral("Collapse"))->isEnabled());
        w.tvwCOA->setCurrentItem(Node(w, 4));  // an account
        EXPECT_FALSE(app::TBButton(bar, QStringLiteral("Collapse"))->isEnabled());
        EXPECT_FALSE(w.mnuQualifier->isEnabled());
        EXPECT_FALSE(app::TBButton(bar, QStringLiteral("Qualifier"))->isEnabled());
        bool opened = false;
        WhenModal([&](QWidget* modal) {
            opened = true;
            modal->close();
        });
        w.RunToolbarButton(QStringLiteral("Qualifier"));
        QTest::qWait(50);
        EXPECT_FALSE(opened);
        QDialog probe;  // the watcher takes this one instead
        probe.exec();
        EXPECT_TRUE(opened);
        EXPECT_EQ(w.ContextMenuFor(w.sbrCOA), w.mnuOptions);
        EXPECT_EQ(w.ContextMenuFor(bar), w.mnuOptions);
        EXPECT_EQ(w.ContextMenuFor(w.fraCOA), w.mnuFile);
        EXPECT_EQ(w.ContextMenuFor(w.tvwCOA), nullptr);  // the tree has its own
        EXPECT_EQ(w.mnuOptions->title(), QStringLiteral("&Options"));
        w.mnuClose->trigger();
    }
    users::ClearFunctionRights();
    users::SetCurrentUser(QString(), 0);
    for (const char* key : {"TBPreference", "ToolBar", "ToolBarText", "ToolBarIcons"})
        app::settings::WriteSuiteIni(section, QString::fromLatin1(key), QString());
}

// Print Screen (menu and toolbar) prints the window's picture and Help opens the window's page; both through the
// program's services.
TEST_F(ChartSelectionWindowTest, PrintScreenAndHelp) {
    QTemporaryDir home;
    ScopedScriptedUi ui;
    ui->setPrintFile(home.filePath(QStringLiteral("screen.pdf")));
    ChartSelectionWindow w;
    w.show();
    w.findChild<QAction*>(QStringLiteral("mnuPrintScreen"))->trigger();
    EXPECT_GT(QFileInfo(home.filePath(QStringLiteral("screen.pdf"))).size(), 0);
    QFile::remove(home.filePath(QStringLiteral("screen.pdf")));
    w.RunToolbarButton(QStringLiteral("Print Screen"));
    EXPECT_GT(QFileInfo(home.filePath(QStringLiteral("screen.pdf"))).size(), 0);

    const QByteArray oldHome = qgetenv("ORBISK_HOME");
    qputenv("ORBISK_HOME", home.path().toLocal8Bit());
    QDir(home.path()).mkpath(QStringLiteral("help"));
    for (const char* page : {"help/index.htm", "help/chartofaccountsselection.htm"}) {
        QFile f(home.filePath(QString::fromLatin1(page)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html>page</html>");
    }
    QStringList opened;
    auto old = app::SetBrowseHandler([&](const QString& url) { opened << QFileInfo(QUrl(url).toLocalFile()).fileName(); });
    w.findChild<QAction*>(QStringLiteral("mnuHelp"))->trigger();
    w.RunToolbarButton(QStringLiteral("Help"));
    app::SetBrowseHandler(old);
    qputenv("ORBISK_HOME", oldHome);
    EXPECT_EQ(opened, QStringList({"chartofaccountsselection.htm", "chartofaccountsselection.htm"}));
}

// The caption over the control with the focus is bold (Shift+Tab in the grid's first column goes to the tree);
// dragging a node over the strip under the tree scrolls it
// one node, over the caption above half the nodes in view; the splitter dragged far right leaves the grid 20
// pixels.
TEST_F(ChartSelectionWindowTest, FocusCaptionsDragScrollAndSplitter) {
    GLOBAL.FocusCueOn = true;
    ChartSelectionWindow w;
    w.resize(700, 260);
    w.show();
    w.activateWindow();
    auto focus = [](QWidget* widget, QEvent::Type type) {
        QFocusEvent event(type, Qt::TabFocusReason);
        QApplication::sendEvent(widget, &event);
    };
    focus(w.tvwCOA, QEvent::FocusIn);
    EXPECT_TRUE(w.lblCOA[1]->font().bold());
    focus(w.tvwCOA, QEvent::FocusOut);
    focus(w.grdAcct, QEvent::FocusIn);
    EXPECT_FALSE(w.lblCOA[1]->font().bold());
    EXPECT_TRUE(w.lblCOA[3]->font().bold());
    GLOBAL.FocusCueOn = false;
    w.grdAcct->setCurrentCell(0, 0);
    QTest::keyClick(w.grdAcct, Qt::Key_Backtab, Qt::ShiftModifier);  // from the first column back to the tree
    EXPECT_EQ(w.focusWidget(), w.tvwCOA);

    w.tvwCOA->expandAll();
    w.tvwCOA->scrollToTop();
    auto top = [&] { return w.tvwCOA->itemAt(QPoint(1, 1)); };
    QTreeWidgetItem* first = top();
    ASSERT_NE(w.tvwCOA->itemAt(QPoint(1, w.tvwCOA->viewport()->height() - 2)), nullptr);  // more nodes than room
    auto index = [&](QTreeWidgetItem* n) { return w.NodeIndex(n); };
    w.DragScroll(2, true);  // up at the top: nothing
    EXPECT_EQ(top(), first);
    w.DragScroll(2, false);
    const int down = index(top());
    EXPECT_GT(down, index(first));
    w.DragScroll(1, false);  // half the nodes in view further
    EXPECT_GT(index(top()), down);
    w.DragScroll(1, true);
    w.DragScroll(1, true);
    EXPECT_EQ(top(), first);

    w.picSplit->setSizes({5000, 0});
    EXPECT_GE(w.picSplit->sizes().value(1), ChartSelectionWindow::kMinGridWidth);
}

namespace {

// The pickers' book with balances for 2005: VISA (a liability, 50) and SALARY (income, 60), current month March.
class ChartSelectionGrid : public testing::Test {
protected:
    void SetUp() override {
        LEDGER_REQUIRE_BOOK(book);
        book.exec(pickertest::PickerBookRows());
        book.exec({QStringLiteral("INSERT INTO Balances (Entity_No, Account_No, Yr, Payment, Balance0, Balance3, Price3, "
                                  "Qty3, Cost3, Tax3) VALUES (1, 50, 2005, 25, -100, -250, 3.5, 10, 40, 30)"),
                   QStringLiteral("INSERT INTO Balances (Entity_No, Account_No, Yr, Payment, Balance0, Balance3) "
                                  "VALUES (1, 60, 2005, 12, 0, -3000)")});
        GLOBAL.IEntityNo = 1;
        GLOBAL.IYear = 2005;
        GLOBAL.ITodayMonth = 3;
        GLOBAL.sCalendar = QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec2005");
        GLOBAL.sAcctQual.clear();
        chart::account_index::LoadAccountIndex();
        ResetChartSelection();
        app::settings::WriteSuiteIni(ChartSelectionWindow::SettingsSection(), QStringLiteral("IncludeSold"),
                                     QStringLiteral("0"));
        app::settings::WriteSuiteIni(ChartSelectionWindow::SettingsSection(), QStringLiteral("ViewActive"), QString());
    }
    void TearDown() override {
        users::ClearFunctionRights();
        users::SetCurrentUser(QString(), 0);
        ResetChartSelection();
    }
    static int RowOf(ChartSelectionWindow& w, const QString& name) {
        for (int r = 1; r <= w.grdAcct->rowCount(); ++r)
            if (w.CellText(r, 1) == name) return r;
        return 0;
    }
    LedgerBook book{platform::Backend::Access};
};

}  // namespace

// All Accounts: the liability's balances show with the credit sign turned (100.00, 250.00) and its price,
// quantity, cost, tax and payment turned as well; the income account's starting balance and asset/liability cells
// are empty and locked, its payment shown.
TEST_F(ChartSelectionGrid, AccountRowsByKindOfAccount) {
    ChartSelectionWindow w;
    w.mnuViewAccounts[2]->trigger();
    EXPECT_EQ(w.grdAcct->rowCount(), 10);  // the sold STOCK/B_sld#2 and OLD CHECKING (ended 2003) are hidden
    const int visa = RowOf(w, QStringLiteral("VISA")), salary = RowOf(w, QStringLiteral("SALARY"));
    ASSERT_GT(visa, 0);
    ASSERT_GT(salary, 0);
    EXPECT_EQ(w.ColumnTitle(4), QStringLiteral("Mar Balance"));
    // The asset and liability items carry their digit as access key in all three menus; Desc keeps its caption.
    EXPECT_EQ(w.mnuProp[15]->text(), QStringLiteral("&1 Price"));
    EXPECT_EQ(w.mnuProp[24]->text(), QStringLiteral("&0 Proceeds"));
    EXPECT_EQ(w.mnuProp[25]->text(), QStringLiteral("Desc"));
    EXPECT_EQ(w.mnuViewDetailItems[24]->text(), QStringLiteral("&0 Proceeds"));
    EXPECT_EQ(w.mnuViewAcctsSortByItems[16]->text(), QStringLiteral("&1 Price"));
    EXPECT_EQ(w.ColumnTitle(15), QStringLiteral("1 Price"));
    struct Cell {
        int col;
        const char* text;
    };
    for (const Cell& c : {Cell{2, "50"}, Cell{3, "100.00"}, Cell{4, "250.00"}, Cell{15, "-3.50"}, Cell{18, "-25.00"},
                          Cell{20, "-40.00"}, Cell{21, "-30.00"}, Cell{22, "-10.00"}, Cell{9, "G4"}})
        EXPECT_EQ(w.CellText(visa, c.col), QString::fromLatin1(c.text)) << "column " << c.col;
    for (int col : {3, 15, 16, 17, 19, 20, 21, 22, 23, 24, 25}) {
        EXPECT_EQ(w.CellText(salary, col), QString()) << "column " << col;
        EXPECT_TRUE(w.IsCellLocked(salary, col)) << "column " << col;
    }
    EXPECT_EQ(w.CellText(salary, 4), QStringLiteral("3,000.00"));
    EXPECT_EQ(w.CellText(salary, 18), QStringLiteral("-12.00"));
    EXPECT_FALSE(w.IsCellLocked(salary, 18));
    EXPECT_EQ(w.CellText(RowOf(w, QStringLiteral("CASH/A")), 12), QStringLiteral("A"));
}

// Opened from the selection for a month of another year than the one loaded, the window shows the balances of
// that year and month and names both; without the selection's month it shows the loaded year's current month. The
// name column holds the longest name whole, and F1 opens the window's page.
TEST_F(ChartSelectionGrid, ShowsTheYearAndMonthOfTheSelection) {
    book.exec({QStringLiteral("INSERT INTO Balances (Entity_No, Account_No, Yr, Payment, Balance0, Balance12) "
                              "VALUES (1, 60, 2008, 0, 0, -90000)"),
               QStringLiteral("UPDATE Accounts SET Account_Name = 'SALARY - HOLLIS TARROW, FULL YEAR WAGES AND BONUS' "
                              "WHERE Entity_No = 1 AND Account_No = 60")});
    const QString salaryName = QStringLiteral("SALARY - HOLLIS TARROW, FULL YEAR WAGES AND BONUS");
    struct Shown {
        QString label, title, salary;
        bool nameWhole = false;
        QString help;
    } shown;
    SetChartSelectionWindow([&] {
        ChartSelectionWindow w;
        w.mnuViewAccounts[2]->trigger();
        const int row = RowOf(w, salaryName);
        shown.label = w.lblCOA[4]->text();
        shown.title = w.ColumnTitle(4);
        shown.salary = row > 0 ? w.CellText(row, 4) : QStringLiteral("(no row)");
        QFont bold = w.grdAcct->font();
        bold.setBold(true);
        shown.nameWhole = w.grdAcct->columnWidth(0) > QFontMetrics(bold).horizontalAdvance(salaryName);
        HelpPageCatcher help;
        shown.help = help.pressF1(&w);
    });
    ASSERT_TRUE(ShowChartSelectionWindow(2008, 12, 2008));
    EXPECT_TRUE(shown.label.endsWith(QStringLiteral("For current month: Dec 2008"))) << shown.label.toStdString();
    EXPECT_EQ(shown.title, QStringLiteral("Dec Balance"));
    EXPECT_EQ(shown.salary, QStringLiteral("90,000.00"));
    EXPECT_TRUE(shown.nameWhole);
    EXPECT_EQ(shown.help, QStringLiteral("chartofaccountsselection.htm"));
    EXPECT_EQ(ChartSelectionYear(), 2005);  // the loaded year again once the window is closed

    ASSERT_TRUE(ShowChartSelectionWindow());
    EXPECT_TRUE(shown.label.endsWith(QStringLiteral("For current month: Mar 2005"))) << shown.label.toStdString();
    EXPECT_EQ(shown.salary, QStringLiteral("3,000.00"));
    SetChartSelectionWindow({});
}

// Folders at the root: one row per class under "Class Name"; Select over three account rows marks their nodes.
TEST_F(ChartSelectionGrid, FoldersAndSelectingRows) {
    ChartSelectionWindow w;
    w.GotoRoot();
    w.mnuViewAccounts[3]->trigger();
    EXPECT_EQ(w.grdAcct->horizontalHeaderItem(0)->text(), QStringLiteral("Class Name"));
    QStringList names;
    for (int r = 1; r <= w.grdAcct->rowCount(); ++r) names << w.CellText(r, 1);
    EXPECT_EQ(names, QStringList({"G1", "G4", "G5", "G6"}));

    w.mnuViewAccounts[2]->trigger();
    ASSERT_GE(w.grdAcct->rowCount(), 4);
    w.grdAcct->setRangeSelected(QTableWidgetSelectionRange(1, 0, 3, 0), true);  // rows 2 to 4
    w.mnuSelectRows->trigger();
    // The nodes marked are selected in the tree, but the grid keeps its rows: no refill waits.
    EXPECT_FALSE(w.findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
    w.tvwCOA->expandAll();
    QStringList marked = w.VisibleNodes().filter(QStringLiteral(";*"));
    EXPECT_EQ(marked, QStringList({"4;CASH/AB;*", "4;SMITH BANK/CHK;*", "4;CHECKING;*"}));
    w.grdAcct->clearSelection();
    w.grdAcct->setRangeSelected(QTableWidgetSelectionRange(2, 0, 2, 0), true);
    w.mnuUnselectRows->trigger();
    EXPECT_EQ(w.VisibleNodes().filter(QStringLiteral(";*")), QStringList({"4;CASH/AB;*", "4;CHECKING;*"}));
}

// Sorting by 3, then 5, then 7 keeps the keys 7, 5, 3; the same column again turns its order; the sort is stable.
TEST_F(ChartSelectionGrid, SortStacksThreeKeys) {
    ChartSelectionWindow w;
    w.mnuViewAccounts[2]->trigger();
    const QString first = w.CellText(1, 1);
    EXPECT_EQ(first, QStringLiteral("CASH/A"));  // chart order
    EXPECT_EQ(w.lblCOA[4]->text(), QStringLiteral("       Contents of: ") + w.tvwCOA->topLevelItem(0)->text(0) +
                                       QStringLiteral("     For current month: Mar 2005"));
    w.SortGridByColumn(3, 0);
    w.SortGridByColumn(5, 0);
    w.SortGridByColumn(7, 0);
    EXPECT_EQ(w.sortKeys[1].col, 7);
    EXPECT_EQ(w.sortKeys[2].col, 5);
    EXPECT_EQ(w.sortKeys[3].col, 3);
    w.SortGridByColumn(2, 0);
    EXPECT_EQ(w.CellText(1, 2), QStringLiteral("1"));
    w.SortGridByColumn(2, 0);
    EXPECT_EQ(w.sortKeys[1].order, 2);
    EXPECT_EQ(w.CellText(1, 2), QStringLiteral("60"));
    EXPECT_EQ(w.sortKeys[2].col, 7);
    w.mnuViewAcctsSortByItems[1]->trigger();  // "&Chart of Accounts": the tree's order again
    EXPECT_EQ(w.CellText(1, 1), first);

    // After a sort the active cell's row is the current one and the only yellow row.
    w.grdAcct->setCurrentCell(2, 0);
    ASSERT_EQ(w.currentGridRow, 3);
    w.SortGridByColumn(2, 2);
    EXPECT_EQ(w.currentGridRow, 3);
    std::vector<int> yellow;
    for (int r = 0; r < w.grdAcct->rowCount(); ++r)
        if (w.grdAcct->item(r, 0)->background().color() == QColor(Qt::yellow)) yellow.push_back(r + 1);
    EXPECT_EQ(yellow, std::vector<int>({3}));
}

// Functions 401, 402 and 404 denied: no way shows the asset and liability columns (15 to 25) or the format type,
// the balances, or the tax code and schedule; their Show Columns and Properties items are disabled.
TEST_F(ChartSelectionGrid, DeniedColumnsStayHidden) {
    users::SetCurrentUser(QStringLiteral("CLERK"), 3);
    users::SetFunctionDenied(3, 401, true);
    users::SetFunctionDenied(3, 402, true);
    users::SetFunctionDenied(3, 404, true);
    ChartSelectionWindow w;
    EXPECT_FALSE(w.mnuViewShowALInfo->isEnabled());
    w.ResetColumns();
    w.ShowColumn(15, true);
    w.ShowAllColumns();
    w.GotoProperty(3, false);
    for (int c : {3, 4, 5, 6, 7, 15, 18, 25}) {
        EXPECT_EQ(w.ColumnWidth(c), 0) << c;
        EXPECT_FALSE(w.mnuViewDetailItems[c]->isEnabled()) << c;
        EXPECT_FALSE(w.mnuProp[c]->isEnabled()) << c;
    }
    EXPECT_GT(w.ColumnWidth(2), 0);  // Show All showed the others
    EXPECT_TRUE(w.mnuProp[2]->isEnabled());
}

// The first close writes Split=41, StatusBar=1, the eight default buttons and negative widths for the columns
// hidden by default; Split=0 in the file opens at 41; a column hidden and shown again regains its width, and a
// hidden column's width is kept (negative) through a close.
TEST_F(ChartSelectionGrid, SettingsOfTheFirstCloseAndAfter) {
    using app::settings::ReadSuiteIni;
    using app::settings::WriteSuiteIni;
    const QString section = ChartSelectionWindow::SettingsSection();
    WriteSuiteIni(section, QStringLiteral("IncludeSold"), QString());  // as on a first start: nothing stored
    {
        ChartSelectionWindow w;
        EXPECT_TRUE(w.mnuIncludeSold->isChecked());
        EXPECT_EQ(w.Split, 41);
        w.show();
        w.close();  // the title bar's close saves the settings too
    }
    EXPECT_EQ(ReadSuiteIni(section, QStringLiteral("Split")), QStringLiteral("41"));
    EXPECT_EQ(ReadSuiteIni(section, QStringLiteral("StatusBar")), QStringLiteral("1"));
    EXPECT_EQ(ReadSuiteIni(section, QStringLiteral("IncludeSold")), QStringLiteral("1"));
    EXPECT_EQ(ReadSuiteIni(section, QStringLiteral("ViewProp")), QStringLiteral("1"));
    EXPECT_EQ(ReadSuiteIni(section, QStringLiteral("TBPreference")),
              QStringLiteral("Copy:Find:Expand:Collapse:COA Custom:COA Master:Help:Close:"));
    EXPECT_LT(ReadSuiteIni(section, QStringLiteral("COLNo")).toInt(), 0);
    EXPECT_LT(ReadSuiteIni(section, QStringLiteral("COL1 Price")).toInt(), 0);
    const int nameWidth = ReadSuiteIni(section, QStringLiteral("COLName")).toInt();
    EXPECT_GT(nameWidth, 0);
    EXPECT_GT(ReadSuiteIni(section, QStringLiteral("COLMar Balance")).toInt(), 0);

    WriteSuiteIni(section, QStringLiteral("Split"), QStringLiteral("0"));
    WriteSuiteIni(section, QStringLiteral("COLSchedule"), QStringLiteral("77"));
    WriteSuiteIni(section, QStringLiteral("COLTax Code"), QStringLiteral("0"));  // hidden, at its default width
    WriteSuiteIni(section, QStringLiteral("ViewProp"), QStringLiteral("3"));
    {
        ChartSelectionWindow w;
        EXPECT_EQ(w.Split, 41);
        // The stored view is checked and, as the one shown, disabled like a view chosen from the menu.
        EXPECT_TRUE(w.mnuViewAccounts[3]->isChecked());
        EXPECT_FALSE(w.mnuViewAccounts[3]->isEnabled());
        EXPECT_TRUE(w.mnuViewAccounts[1]->isEnabled());
        EXPECT_EQ(w.ColumnWidth(7), 77);  // the stored widths are pixels
        EXPECT_EQ(w.ColumnWidth(6), 0);
        EXPECT_FALSE(w.mnuViewDetailItems[6]->isChecked());
        EXPECT_EQ(w.colWidth[6], -w.colDefault[6]);
        w.ShowColumn(6, true);
        EXPECT_EQ(w.ColumnWidth(6), int(w.colDefault[6]));
        w.mnuViewDetailItems[7]->trigger();  // hide
        EXPECT_EQ(w.ColumnWidth(7), 0);
        w.mnuViewDetailItems[7]->trigger();  // and show again
        EXPECT_EQ(w.ColumnWidth(7), 77);
        w.mnuViewDetailItems[7]->trigger();
        w.mnuCustomMaster[2]->trigger();
        w.mnuClose->trigger();
    }
    EXPECT_EQ(ReadSuiteIni(section, QStringLiteral("COLSchedule")), QStringLiteral("-77"));
    ChartSelectionWindow again;
    EXPECT_FALSE(again.mnuViewDetailItems[7]->isChecked());
    again.ShowColumn(7, true);
    EXPECT_EQ(again.ColumnWidth(7), 77);
    WriteSuiteIni(section, QStringLiteral("ViewProp"), QString());
}

// In the Folders view at the root, Go to Chart on the class row G4 selects the class; Go to property 2 from the
// tree on the account VISA, before the grid has followed the tree, shows the hidden column No and goes to VISA's row,
// and stays there; Copy with one cell active copies its text without a question.
TEST_F(ChartSelectionGrid, GoToChartGoToPropertyAndCopy) {
    ScopedScriptedUi ui;
    ChartSelectionWindow w;
    w.show();
    w.GotoRoot();
    w.mnuViewAccounts[3]->trigger();
    w.grdAcct->setCurrentCell(1, 0);
    w.mnuGotoChart->trigger();
    ASSERT_NE(w.tvwCOA->currentItem(), nullptr);
    EXPECT_EQ(w.tvwCOA->currentItem()->text(0), QStringLiteral("G4"));

    w.mnuViewAccounts[2]->trigger();
    w.tvwCOA->setCurrentItem(w.tvwCOA->findItems(QStringLiteral("VISA"), Qt::MatchExactly | Qt::MatchRecursive)[0]);
    EXPECT_EQ(w.ColumnWidth(2), 0);
    w.GotoProperty(2, true);
    EXPECT_GT(w.ColumnWidth(2), 0);
    // The tree's refill has run already: none waits that could take the cell gone to.
    EXPECT_FALSE(w.findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
    ASSERT_NE(w.grdAcct->currentItem(), nullptr);
    EXPECT_EQ(w.grdAcct->currentItem()->text(), QStringLiteral("50"));

    w.grdAcct->setFocus();
    const auto boxes = ui->shown().size();
    w.CopyGridCells();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("50"));
    EXPECT_EQ(ui->shown().size(), boxes);
    // A block asks first, in a box titled with the program's title.
    ui->addAnswers({QStringLiteral("OK")});
    w.grdAcct->clearSelection();
    w.grdAcct->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 0), true);
    w.CopyGridCells();
    ASSERT_EQ(ui->shown().size(), boxes + 1);
    EXPECT_EQ(ui->shown().back().text, QStringLiteral("Copy selected text to Clipboard?"));
    EXPECT_EQ(ui->shown().back().title, GLOBAL.sTitle);
    EXPECT_EQ(ui->shown().back().buttons, QStringList({"OK", "Cancel"}));
    EXPECT_EQ(QApplication::clipboard()->text(), w.CellText(1, 1) + "\r\n" + w.CellText(2, 1) + "\r\n");
    w.grdAcct->clearSelection();
    w.grdAcct->setCurrentCell(w.grdAcct->currentRow(), 1);

    // Edit Copy acts on the tree while the tree has the focus, else on the grid.
    w.activateWindow();
    w.tvwCOA->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(w.tvwCOA->hasFocus());
    ASSERT_NE(w.tvwCOA->currentItem(), nullptr);
    w.mnuEditCopy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), w.tvwCOA->currentItem()->text(0));
    w.grdAcct->setFocus();
    QApplication::processEvents();
    w.mnuEditCopy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("50"));
}

// Find Next in Properties goes row by row through the columns shown; the row found is current and yellow, the row
// before loses its colour. ViewActive=3 in the file checks and disables its item.
TEST_F(ChartSelectionGrid, FindInPropertiesAndTheCurrentRow) {
    ScopedScriptedUi ui({QStringLiteral("Yes")});
    app::settings::WriteSuiteIni(ChartSelectionWindow::SettingsSection(), QStringLiteral("ViewActive"),
                                 QStringLiteral("3"));
    ChartSelectionWindow w;
    EXPECT_TRUE(w.mnuViewActive[3]->isChecked());
    EXPECT_FALSE(w.mnuViewActive[3]->isEnabled());
    w.show();
    w.mnuViewAccounts[2]->trigger();
    w.propFind.text = QStringLiteral("cash");
    w.FindNextInProperties();
    EXPECT_EQ(w.grdAcct->currentRow() + 1, 1);
    w.FindNextInProperties();
    EXPECT_EQ(w.grdAcct->currentRow() + 1, 2);
    EXPECT_EQ(w.grdAcct->item(1, 0)->background().color(), QColor(Qt::yellow));
    EXPECT_NE(w.grdAcct->item(0, 0)->background().color(), QColor(Qt::yellow));
    w.FindNextInProperties();  // no third: Yes goes back to the first
    EXPECT_EQ(w.grdAcct->currentRow() + 1, 1);
    EXPECT_EQ(w.CellText(1, 1), QStringLiteral("CASH/A"));
}

// Moving to another node refills the grid once the user pauses (100 ms), not at once.
TEST_F(ChartSelectionGrid, GridFollowsTheNodeAfterAPause) {
    ChartSelectionWindow w;
    w.show();
    const int all = w.grdAcct->rowCount();
    w.tvwCOA->setCurrentItem(w.tvwCOA->findItems(QStringLiteral("G4"), Qt::MatchExactly | Qt::MatchRecursive)[0]);
    EXPECT_EQ(w.grdAcct->rowCount(), all);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.grdAcct->rowCount() == 1; }, 2000));
    EXPECT_EQ(w.CellText(1, 1), QStringLiteral("VISA"));
}

// The active cell is bold and its row current; the row left shows its lists as plain text. With one row selected,
// Select and Unselect follow its node's mark; with several both are offered.
TEST_F(ChartSelectionGrid, ActiveCellRowStateAndSelectCommands) {
    ChartSelectionWindow w;
    w.show();
    w.mnuViewAccounts[2]->trigger();
    w.grdAcct->setCurrentCell(0, 0);
    EXPECT_TRUE(platform::IsSpreadCellBold(w.grdAcct, 1, 1));
    w.grdAcct->setCurrentCell(1, 2);
    EXPECT_FALSE(platform::IsSpreadCellBold(w.grdAcct, 1, 1));
    EXPECT_TRUE(platform::IsSpreadCellBold(w.grdAcct, 3, 2));
    EXPECT_EQ(w.currentGridRow, 2);
    EXPECT_EQ(platform::SpreadCellTypeOf(w.grdAcct, 6, 1), platform::SpreadCellType::Static);
    EXPECT_EQ(platform::SpreadCellTypeOf(w.grdAcct, 6, 2), platform::SpreadCellType::Default);
    EXPECT_EQ(platform::SpreadCellTypeOf(w.grdAcct, 3, 2), platform::SpreadCellType::Float);
    // The row left: the button face, the light background in the columns that never change; rows not yet visited
    // keep the light background of the fill.
    const QColor light = w.palette().color(QPalette::Light), face = w.palette().color(QPalette::Button);
    EXPECT_EQ(w.grdAcct->item(0, 0)->background().color(), face);
    EXPECT_EQ(w.grdAcct->item(0, 1)->background().color(), light);
    EXPECT_EQ(w.grdAcct->item(1, 0)->background().color(), QColor(Qt::yellow));
    EXPECT_EQ(w.grdAcct->item(2, 0)->background().color(), light);

    // Typed characters are dropped: no type-ahead search moves the current row (row 3 begins with the letter typed).
    const QString initial = w.grdAcct->item(2, 0)->text().left(1);
    ASSERT_FALSE(initial.isEmpty());
    w.grdAcct->setCurrentCell(1, 0);
    QTest::keyClicks(w.grdAcct, initial.toLower());
    QTest::keyClicks(w.grdAcct, initial);
    EXPECT_EQ(w.grdAcct->currentRow(), 1);
    EXPECT_EQ(w.currentGridRow, 2);
    QTest::keyClick(w.grdAcct, Qt::Key_Down);  // moving keys still move
    EXPECT_EQ(w.grdAcct->currentRow(), 2);
    w.grdAcct->setCurrentCell(1, 2);

    w.grdAcct->clearSelection();
    w.grdAcct->setRangeSelected(QTableWidgetSelectionRange(1, 0, 1, 0), true);
    EXPECT_TRUE(w.mnuSelectRows->isEnabled());
    EXPECT_FALSE(w.mnuUnselectRows->isEnabled());
    w.mnuSelectRows->trigger();
    EXPECT_FALSE(w.mnuSelectRows->isEnabled());
    EXPECT_TRUE(w.mnuUnselectRows->isEnabled());
    w.grdAcct->setRangeSelected(QTableWidgetSelectionRange(2, 0, 2, 0), true);
    EXPECT_TRUE(w.mnuSelectRows->isEnabled());
    EXPECT_TRUE(w.mnuUnselectRows->isEnabled());

    // A locked cell keeps the light background when its row is left: the income account's empty starting balance
    // stays light where an asset's takes the button face.
    const int salary = RowOf(w, QStringLiteral("SALARY"));
    ASSERT_GT(salary, 1);
    w.grdAcct->setCurrentCell(salary - 1, 0);
    w.grdAcct->setCurrentCell(0, 0);
    EXPECT_EQ(w.grdAcct->item(salary - 1, 2)->background().color(), light);
    EXPECT_EQ(w.grdAcct->item(salary - 1, 0)->background().color(), face);
    EXPECT_EQ(w.grdAcct->item(1, 2)->background().color(), face);  // row 2, an asset, left before
}

// Print Properties (menu and toolbar) prints the grid's shown columns: all eleven rows on one page, a long grid on
// as many pages as its rows need.
TEST_F(ChartSelectionGrid, PrintPropertiesPrintsTheGrid) {
    QTemporaryDir dir;
    ScopedScriptedUi ui;
    const QString file = dir.filePath(QStringLiteral("props.pdf"));
    ui->setPrintFile(file);
    ChartSelectionWindow w;
    w.mnuViewAccounts[2]->trigger();
    EXPECT_EQ(w.PrintProperties(), 1);
    EXPECT_GT(QFileInfo(file).size(), 0);
    QFile::remove(file);
    w.RunToolbarButton(QStringLiteral("Print Properties"));
    EXPECT_GT(QFileInfo(file).size(), 0);
    EXPECT_TRUE(ui->shown().isEmpty());
    const platform::SpreadPages pages = platform::PaginateSpread(100, 1000, 20);  // 49 rows under each header
    EXPECT_EQ(pages.rowsPerPage, 49);
    EXPECT_EQ(pages.pages, 3);
    EXPECT_EQ(platform::PaginateSpread(0, 1000, 20).pages, 1);
}

// The caption over each side is bold while that side has the focus; the grid stays where it is as the focus moves
// between the sides, at its default size and at a narrow one: the caption keeps its bold width either way, so that
// what the grid holds beside it ("Contents of: ...  For current month: ...") keeps its lines.
TEST_F(ChartSelectionGrid, TheGridStaysPutAsTheFocusCaptionTurnsBold) {
    const bool cues = GLOBAL.FocusCueOn;
    const auto restore = qScopeGuard([cues] { GLOBAL.FocusCueOn = cues; });
    GLOBAL.FocusCueOn = true;
    for (const int width : {0, 700, 560}) {
        SCOPED_TRACE(width);
        ChartSelectionWindow w;
        if (width > 0) w.resize(width, 400);
        w.show();
        w.activateWindow();
        QApplication::processEvents();
        auto focus = [](QWidget* widget, QEvent::Type type) {
            QFocusEvent event(type, Qt::TabFocusReason);
            QApplication::sendEvent(widget, &event);
            QApplication::processEvents();
        };
        focus(w.tvwCOA, QEvent::FocusIn);
        ASSERT_TRUE(w.lblCOA[1]->font().bold());
        const QRect grid(w.grdAcct->mapTo(&w, QPoint(0, 0)), w.grdAcct->size());
        const QRect tree(w.tvwCOA->mapTo(&w, QPoint(0, 0)), w.tvwCOA->size());
        focus(w.tvwCOA, QEvent::FocusOut);
        focus(w.grdAcct, QEvent::FocusIn);
        ASSERT_TRUE(w.lblCOA[3]->font().bold());
        EXPECT_EQ(QRect(w.grdAcct->mapTo(&w, QPoint(0, 0)), w.grdAcct->size()), grid);
        EXPECT_EQ(QRect(w.tvwCOA->mapTo(&w, QPoint(0, 0)), w.tvwCOA->size()), tree);
        w.close();
    }
}

// Opened without a placement of its own, the window is wide enough for the tree's longest name and, in the grid,
// the account names and the two balance columns whole (at its old designed size both were cut).
TEST_F(ChartSelectionGrid, ADefaultSizeShowsTheLongestNamesAndTheBalances) {
    book.exec({QStringLiteral("UPDATE Accounts SET Account_Name = 'VISA Platinum Card Account' "
                              "WHERE Entity_No = 1 AND Account_No = 50")});
    chart::account_index::LoadAccountIndex();
    ChartSelectionWindow w;
    w.mnuViewAccounts[2]->trigger();
    w.show();
    QApplication::processEvents();
    const int visa = RowOf(w, QStringLiteral("VISA Platinum Card Account"));
    ASSERT_GT(visa, 0);
    // The tree's node of the long name stands whole within the tree's view.
    const QList<QTreeWidgetItem*> nodes =
        w.tvwCOA->findItems(QStringLiteral("VISA Platinum Card Account"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(nodes.size(), 1);
    const QRect node = w.tvwCOA->visualItemRect(nodes[0]);
    const int textRight = node.left() + w.tvwCOA->iconSize().width() +
                          QFontMetrics(w.tvwCOA->font()).horizontalAdvance(nodes[0]->text(0));
    EXPECT_LE(textRight, w.tvwCOA->viewport()->width());
    // The name, starting balance and month's balance columns stand whole within the grid's view.
    for (int c : {1, 3, 4}) {
        const int right = w.grdAcct->columnViewportPosition(c - 1) + w.grdAcct->columnWidth(c - 1);
        EXPECT_LE(right, w.grdAcct->viewport()->width()) << w.ColumnTitle(c).toStdString();
    }
    EXPECT_GE(w.grdAcct->columnWidth(0),
              QFontMetrics(w.grdAcct->font()).horizontalAdvance(QStringLiteral("VISA Platinum Card Account")));
    w.close();
}
