// Columns of lists and tables show their captions whole: given a narrower width (a default, a stored width, a drag)
// a column takes its caption's width; columns of width 0 and hidden columns stay as they are.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>
#include <QTreeWidget>

#include "app/ui/ColumnCaptions.h"
#include "app/ui/FormPlacement.h"
#include "support/TempFolders.h"

namespace {
int TextWidth(const QHeaderView* header, const QString& text) { return QFontMetrics(header->font()).horizontalAdvance(text); }
}  // namespace

TEST(ColumnCaptions, AColumnIsAtLeastAsWideAsItsCaption) {
    QTableWidget table(3, 5);
    table.setHorizontalHeaderLabels({"Symbol", "Bond Rating", "Entity Name", "Begin%", "Hidden"});
    table.setColumnWidth(0, 200);  // wider than its caption: kept
    table.setColumnWidth(1, 30);   // "Bond Ratin"
    table.setColumnWidth(2, 40);
    table.setColumnWidth(3, 0);    // width 0: the program's hidden column
    table.setColumnHidden(4, true);
    app::KeepColumnsAsWideAsCaptions(&table);
    QHeaderView* header = table.horizontalHeader();
    EXPECT_EQ(table.columnWidth(0), 200);
    for (int c : {1, 2}) {
        SCOPED_TRACE(c);
        EXPECT_GE(table.columnWidth(c), app::CaptionWidth(header, c));
        EXPECT_GT(table.columnWidth(c), TextWidth(header, table.horizontalHeaderItem(c)->text()));
    }
    EXPECT_EQ(table.columnWidth(3), 0);
    EXPECT_TRUE(table.isColumnHidden(4));

    // A stored width or a drag below the caption, and a caption made longer, widen the column again.
    table.setColumnWidth(1, 25);
    EXPECT_GE(table.columnWidth(1), app::CaptionWidth(header, 1));
    table.horizontalHeaderItem(0)->setText("A much longer caption than two hundred pixels can hold, surely");
    EXPECT_GE(table.columnWidth(0), app::CaptionWidth(header, 0));
    EXPECT_GT(table.columnWidth(0), 200);
    // Columns that come later are kept too.
    table.setColumnCount(6);
    table.setHorizontalHeaderItem(5, new QTableWidgetItem("Jan Balance"));
    table.setColumnWidth(5, 20);
    EXPECT_GE(table.columnWidth(5), app::CaptionWidth(header, 5));
}

TEST(ColumnCaptions, TreeHeadersAndWindowsThatRestoreTheirPlacementKeepTheirCaptions) {
    TempFolders folders;
    QTreeWidget tree;
    tree.setHeaderLabels({"Entity Name", "Year"});
    tree.setColumnWidth(0, 20);
    LoadFormSize("Caption Test", &tree, false, true);  // every window that restores its placement
    EXPECT_GE(tree.columnWidth(0), app::CaptionWidth(tree.header(), 0));
    EXPECT_GT(tree.columnWidth(0), TextWidth(tree.header(), "Entity Name"));
}
