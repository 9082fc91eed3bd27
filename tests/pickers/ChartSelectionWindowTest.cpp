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

#include <QApplication>
#include <QTreeWidget>

#include "app/CommonArea.h"
#include "chart/AccountIndexTable.h"
#include "pickers/AccountQualifiers.h"
#include "pickers/ChartSelection.h"
#include "pickers/ChartSelectionTree.h"
#include "pickers/ui/ChartSelectionWindow.h"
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
