// Tree and spreadsheet searches: display order and its wrap, the root known by its index, index order, and the
// spreadsheet's rows.
#include <gtest/gtest.h>

#include "output/GridFind.h"
#include "output/TreeFind.h"
#include "platform/ReportGrid.h"
#include "support/ScriptedUi.h"

using namespace output;

namespace {
// Families (1)
//   Tarrow (2): Household (3), Trust (6)
//   Families (4): Woodworks (5)       <- a family whose name repeats the root's text
//   Late (7)                          <- added last, shown after Families
SearchTree Families() {
    SearchTree t;
    t.add("Families", 0);
    t.add("Tarrow", 1);
    t.add("Household", 2);
    t.add("Families", 1);
    t.add("Woodworks", 4);
    t.add("Trust", 2);
    t.add("Late", 1);
    return t;
}
}  // namespace

TEST(TreeFind, DisplayOrderWrapsToTheRoot) {
    const SearchTree t = Families();
    QList<int> order;
    for (int n = 1, i = 0; i < 8; ++i, n = NexttvwNodeIndex(t, n)) order << n;
    EXPECT_EQ(order, QList<int>({1, 2, 3, 6, 4, 5, 7, 1}));
    EXPECT_EQ(NexttvwNodeIndex(t, 9), 0);
}

// The families tree has four levels. A node of the fourth level is never gone into, and a deeper node is named in
// a message and gives no next node.
TEST(TreeFind, TheNextNodeKeepsToFourLevels) {
    ScopedScriptedUi ui;
    // Families (1): Tarrow (2): Household (3): Ownership (4): Deep (5); Trust (6) under Tarrow; Late (7) under root.
    SearchTree t;
    t.add("Families", 0);
    t.add("Tarrow", 1);
    t.add("Household", 2);
    t.add("Ownership", 3);
    t.add("Deep", 4);
    t.add("Trust", 2);
    t.add("Late", 1);
    const struct {
        int node, next;
    } cases[] = {{1, 2}, {2, 3}, {3, 4}, {4, 6}, {6, 7}, {7, 1}, {5, 0}};
    for (const auto& c : cases) EXPECT_EQ(NexttvwNodeIndex(t, c.node), c.next) << c.node;
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text, "Invalid level for NexttvwNodeIndex for:\r\nDeep");
    // The search itself walks every level.
    EXPECT_EQ(ViewFindString(t, "deep", false, false, 1, 0), 5);
    EXPECT_EQ(ui->shown().size(), 1);
}

TEST(TreeFind, FamiliesTreeWalksPastANodeThatRepeatsTheRootsText) {
    const SearchTree t = Families();
    // From Woodworks, climbing to "Families" (node 4, not the root) goes on to Late.
    EXPECT_EQ(ViewFindString(t, "late", false, false, 5, 0), 7);
    EXPECT_EQ(ViewFindString(t, "trust", false, false, 2, 0), 6);
    EXPECT_EQ(ViewFindString(t, "trust", false, false, 4, 0), 0);  // after Trust's place: the walk ends at the root
    EXPECT_EQ(ViewFindString(t, "Woodworks", false, true, 2, 6), 0);  // stops after the stop node
    EXPECT_EQ(ViewFindString(t, "wood", true, false, 1, 0), 0);       // whole word
}

TEST(TreeFind, ChartTreeGoesByIndexAndSpreadsheetByRows) {
    const SearchTree t = Families();
    EXPECT_EQ(TreeFindNode(t, "Trust", false, true, 4, 7), 6);  // index order: Trust (6) before Late (7)
    EXPECT_EQ(TreeFindNode(t, "Household", false, true, 4, 7), 0);
    EXPECT_EQ(TreeFindNode(t, "Late", false, true, 0, 7), 0);  // a start outside the tree

    platform::ReportGrid g;
    g.clear(4, 3);
    g.setText(1, 1, "ab");
    g.setText(1, 2, "ab again");
    g.setText(2, 0, "hidden ab");
    g.setColWidth(0, 0);
    g.setText(3, 2, "ab");
    g.setRowHidden(3, true);
    FindState s;
    s.text = "ab";
    s.startRow = 1;
    s.lastRow = 3;
    s.firstCol = 0;
    s.lastCol = 2;
    long row = 0, col = 0;
    ASSERT_TRUE(FindSpreadCell(g, s, row, col));
    EXPECT_EQ(std::make_pair(row, col), std::make_pair(1L, 1L));
    ASSERT_TRUE(FindSpreadCell(g, s, row, col));  // the next row: (1, 2) is passed over, column 0 is 0 wide
    EXPECT_EQ(std::make_pair(row, col), std::make_pair(3L, 2L));
    EXPECT_FALSE(FindSpreadCell(g, s, row, col));
}
