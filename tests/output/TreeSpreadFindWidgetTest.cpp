// Find and Find Next over a tree widget and a property spreadsheet, offscreen, through the Find dialog: the
// families tree in display order with its wrap to the root, the chart tree by index, the spreadsheet row by row in
// the columns shown, and what stays when nothing is found.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include "output/ui/FindDialog.h"
#include "output/ui/TreeSpreadFind.h"
#include "support/ScriptedUi.h"

using namespace output;

namespace {

// Families (1): Tarrow (2): Household (3), Trust (4); Families (5): Woodworks (6); Late (7). Node 5 repeats the
// root's text.
void FillFamilies(QTreeWidget& tree) {
    auto* root = new QTreeWidgetItem(&tree, {QStringLiteral("Families")});
    auto* tarrow = new QTreeWidgetItem(root, {QStringLiteral("Tarrow")});
    new QTreeWidgetItem(tarrow, {QStringLiteral("Household")});
    new QTreeWidgetItem(tarrow, {QStringLiteral("Trust")});
    auto* families = new QTreeWidgetItem(root, {QStringLiteral("Families")});
    new QTreeWidgetItem(families, {QStringLiteral("Woodworks")});
    new QTreeWidgetItem(root, {QStringLiteral("Late")});
    tree.expandAll();
}

// Answers the next Find dialog: the text and the flags, then Find Next (or Cancel).
void AnswerFind(const QString& text, bool matchCase, bool findNext = true, QString* title = nullptr) {
    WhenModal([=](QWidget* modal) {
        auto* dialog = qobject_cast<FindDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        if (title) *title = dialog->windowTitle();
        dialog->cboFind->setEditText(text);
        dialog->chkMatchCase->setChecked(matchCase);
        (findNext ? dialog->cmdFindNext : dialog->cmdCancel)->click();
    });
}

QString Current(const QTreeWidget& tree) { return tree.currentItem() ? tree.currentItem()->text(0) : QString(); }

}  // namespace

// The families tree: "Late" from the top is the seventh node; Find Next from there wraps to the root (node 1) and,
// with nothing after it, asks to start again; Yes searches from the root and finds Late again. A Cancel keeps the
// state; the question carries the dialog's caption.
TEST(TreeSpreadFind, FamiliesTreeInDisplayOrder) {
    ScopedScriptedUi ui({QStringLiteral("Yes")});
    QTreeWidget tree;
    FillFamilies(tree);
    EXPECT_EQ(TreeNodeIndex(&tree, TreeNodeAt(&tree, 6)), 6);
    EXPECT_EQ(SearchTreeOf(&tree).parents, std::vector<int>({0, 1, 2, 2, 1, 5, 1}));

    TreeFindState s;
    QString title;
    AnswerFind(QStringLiteral("late"), false, true, &title);
    ASSERT_TRUE(FindViewDialog(&tree, s, QStringLiteral("Find Family"), nullptr));
    EXPECT_EQ(title, QStringLiteral("Find Family"));
    EXPECT_EQ(Current(tree), QStringLiteral("Late"));
    EXPECT_EQ(s.found, 7);
    EXPECT_EQ(s.start, 1);  // the node after the last: the root
    EXPECT_EQ(s.history, QStringList({"late"}));

    s.start = 5;  // from the second "Families": on to Woodworks and Late
    ASSERT_TRUE(FindTreeNext(&tree, s, QStringLiteral("Find Family")));
    EXPECT_EQ(s.found, 7);
    tree.setCurrentItem(TreeNodeAt(&tree, 2));
    s.text = QStringLiteral("woodworks");
    s.start = 6;
    s.stop = 0;
    ASSERT_TRUE(FindTreeNext(&tree, s, QStringLiteral("Find Family")));  // found at once
    EXPECT_EQ(s.start, 7);
    ASSERT_TRUE(FindTreeNext(&tree, s, QStringLiteral("Find Family")));  // none after: Yes, from the root
    EXPECT_EQ(s.found, 6);
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].title, QStringLiteral("Find Family"));
    EXPECT_TRUE(ui->shown()[0].text.startsWith(QStringLiteral("Text:\r\n     woodworks\r\nnot found.")));

    AnswerFind(QStringLiteral("Trust"), true, false);
    const TreeFindState before = s;
    EXPECT_FALSE(FindViewDialog(&tree, s, QString(), nullptr));
    EXPECT_EQ(s.text, before.text);
    EXPECT_EQ(s.start, before.start);
}

// The chart tree by index: from node 3 "T" finds Tarrow's Trust (4), then the next start is 5; nothing after
// Trust: No leaves the selection where it was and the found index 0.
TEST(TreeSpreadFind, ChartTreeByIndex) {
    ScopedScriptedUi ui({QStringLiteral("No")});
    QTreeWidget tree;
    FillFamilies(tree);
    TreeFindState s;
    s.start = 3;
    AnswerFind(QStringLiteral("trust"), false);
    ASSERT_TRUE(FindTreeViewDialog(&tree, s, QStringLiteral("Find in Chart"), nullptr));
    EXPECT_EQ(s.found, 4);
    EXPECT_EQ(s.start, 5);
    EXPECT_FALSE(TreeFindNext(&tree, s, QStringLiteral("Find in Chart")));
    EXPECT_EQ(s.found, 0);
    EXPECT_EQ(Current(tree), QStringLiteral("Trust"));
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].title, QStringLiteral("Find in Chart"));
}

// The spreadsheet (rows and columns from 1): column 2 is hidden, so "ab" there is not seen; a second match in a row
// is passed over; at the end the question, No, and the cell current before stays current.
TEST(TreeSpreadFind, SpreadsheetRowByRowInTheColumnsShown) {
    ScopedScriptedUi ui({QStringLiteral("No"), QStringLiteral("Yes")});
    QTableWidget grid(4, 3);
    const char* const cells[4][3] = {{"x", "ab", "ab too"}, {"", "", ""}, {"", "", "cab"}, {"AB", "", ""}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) grid.setItem(r, c, new QTableWidgetItem(QString::fromLatin1(cells[r][c])));
    grid.setColumnHidden(1, true);
    FindState s;
    s.firstCol = 1;
    s.lastCol = 3;
    s.startRow = 1;
    s.lastRow = 4;
    AnswerFind(QStringLiteral("ab"), true);
    ASSERT_TRUE(FindSpreadDialog(&grid, s, QStringLiteral("Find in Properties"), nullptr));
    EXPECT_EQ(std::make_pair(grid.currentRow(), grid.currentColumn()), std::make_pair(0, 2));
    EXPECT_EQ(s.startRow, 2);
    ASSERT_TRUE(FindNextInSpread(&grid, s, QStringLiteral("Find in Properties")));
    EXPECT_EQ(std::make_pair(grid.currentRow(), grid.currentColumn()), std::make_pair(2, 2));
    EXPECT_FALSE(FindNextInSpread(&grid, s, QStringLiteral("Find in Properties")));  // "AB" under match case: none
    EXPECT_EQ(std::make_pair(grid.currentRow(), grid.currentColumn()), std::make_pair(2, 2));
    s.matchCase = false;
    ASSERT_TRUE(FindNextInSpread(&grid, s, QStringLiteral("Find in Properties")));
    EXPECT_EQ(grid.currentRow(), 3);
    EXPECT_TRUE(FindNextInSpread(&grid, s, QString()));  // none after: Yes, from row 1 again
    EXPECT_EQ(std::make_pair(grid.currentRow(), grid.currentColumn()), std::make_pair(0, 2));
}
