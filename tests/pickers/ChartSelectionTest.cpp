// The chart selection store.
#include <gtest/gtest.h>

#include "app/CommonArea.h"
#include "pickers/ChartSelection.h"
#include "support/TempFolders.h"

using namespace pickers;

TEST(ChartSelection, ResetLeavesNothingMarkedAndAskingNeverGrows) {
    ResetChartSelection();
    EXPECT_FALSE(IsChartEntrySelected(0));
    EXPECT_FALSE(IsChartEntrySelected(1));
    EXPECT_FALSE(IsChartEntrySelected(500));
    EXPECT_FALSE(IsChartEntrySelected(-3));
    EXPECT_EQ(ChartSelectionBound(), 1);
}

// Accounts hidden in the window (no node) keep their marks whether the tree's last node lies inside the store or
// beyond it: the store grows and keeps what it holds.
TEST(ChartSelection, HiddenEntriesKeepTheirMarksInBothBranches) {
    ResetChartSelection();
    StoreChartSelection({0, 2, -5, -9, 12}, {});
    EXPECT_TRUE(IsChartEntrySelected(5));
    EXPECT_TRUE(IsChartEntrySelected(9));
    EXPECT_FALSE(IsChartEntrySelected(2));
    EXPECT_EQ(ChartSelectionBound(), 12);

    // Last node inside the store: position 9 has no node and keeps its mark; 5 is unmarked by its node.
    StoreChartSelection({0, 2, 5, 7}, {});
    EXPECT_TRUE(IsChartEntrySelected(9));
    EXPECT_FALSE(IsChartEntrySelected(5));

    // Last node beyond the store: it grows, 9 still keeps its mark.
    StoreChartSelection({0, -3, 40}, {});
    EXPECT_TRUE(IsChartEntrySelected(9));
    EXPECT_TRUE(IsChartEntrySelected(3));
    EXPECT_FALSE(IsChartEntrySelected(40));
    EXPECT_EQ(ChartSelectionBound(), 40);

    // The root's Tag is 0: it is never marked.
    StoreChartSelection({0}, {});
    EXPECT_FALSE(IsChartEntrySelected(0));
}

TEST(ChartSelection, CategoryPickRemembersTheMarkedNode) {
    TempFolders folders;
    GLOBAL.lCOAIdxCode = {4, 0, 100, 110, 30110};
    ResetChartSelection();
    EXPECT_EQ(IsCategoryPickMode(), 0);
    SetCategoryPickMode(1);
    StoreChartSelection({0, 1, -3, 4}, {"Chart", "ASSETS", "Cash", "Rent"});
    EXPECT_EQ(GetPickedCategoryName(), QStringLiteral("Cash"));
    EXPECT_EQ(GetPickedCategoryCode(), 110);
    ResetChartSelection();
    EXPECT_EQ(IsCategoryPickMode(), 0);
    SetPickedCategoryCode(30110);
    SelectPickedCategory();
    EXPECT_TRUE(IsChartEntrySelected(4));
    EXPECT_EQ(ChartSelectionBound(), 4);
}
