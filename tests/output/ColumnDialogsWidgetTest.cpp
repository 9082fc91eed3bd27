// The column picker dialogs' own layout, offscreen: a checked cell shows its row's caption (also after a click),
// the sort dialog's corner reads "Sort", the buttons stand at the bottom right in their order with the check box at
// their top, and the window keeps the minimum size that holds them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include "app/ui/FormPlacement.h"
#include "app/ui/ColumnCaptions.h"
#include "output/ui/ColumnDialogs.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"

namespace {

void FillGrid() {
    auto& g = report::Grid();
    g.clear(3, 4);
    for (int c = 1; c <= 3; ++c) g.setText(0, c, QStringLiteral("Head %1").arg(c));
    g.setText(0, 2, QStringLiteral("  "));  // a blank heading: "Column 2"
    g.setColSort(1, 3);  // numeric ascending
    g.setColSort(3, 2);
}

}  // namespace

TEST(ColumnDialogs, CaptionsInCheckedCellsAndTheSortCorner) {
    FillGrid();
    SortColumnsDialog sort;
    EXPECT_EQ(sort.cornerCaption(), QStringLiteral("Sort"));
    EXPECT_EQ(sort.picker->horizontalHeaderItem(1)->text(), QStringLiteral("Column 2"));
    EXPECT_EQ(sort.picker->item(0, 0)->text(), QStringLiteral("Ascending"));
    EXPECT_EQ(sort.picker->item(1, 2)->text(), QStringLiteral("Descending"));
    EXPECT_EQ(sort.picker->item(0, 1)->text(), QString());
    sort.setChecked(1, 3, true);  // Ascending in column 3 clears Descending and its caption
    EXPECT_EQ(sort.picker->item(0, 2)->text(), QStringLiteral("Ascending"));
    EXPECT_EQ(sort.picker->item(1, 2)->text(), QString());

    MergeColumnsDialog merge;
    EXPECT_EQ(merge.cornerCaption(), QString());
    merge.setChecked(1, 2, true);
    EXPECT_EQ(merge.picker->item(0, 1)->text(), QStringLiteral("Merge"));
}

// Sort Report and Totals leave out the report's hidden columns and name a blank-headed column by its place among
// the columns the report shows: with column 1 hidden, the blank-headed column 2 is the first the user sees.
// Show/Hide Columns lists every column, the hidden ones to be shown again.
TEST(ColumnDialogs, SortAndTotalsNameTheColumnsAsTheReportShowsThem) {
    FillGrid();
    report::Grid().setColHidden(1, true);
    SortColumnsDialog sort;
    SubtotalDialog totals;
    for (ColumnPickerDialog* d : {static_cast<ColumnPickerDialog*>(&sort), static_cast<ColumnPickerDialog*>(&totals)}) {
        EXPECT_TRUE(d->picker->isColumnHidden(0)) << d->windowTitle().toStdString();
        EXPECT_EQ(d->picker->horizontalHeaderItem(1)->text(), QStringLiteral("Column 1"));
        EXPECT_EQ(d->picker->horizontalHeaderItem(2)->text(), QStringLiteral("Head 3"));
    }
    EXPECT_TRUE(sort.isChecked(1, 1));  // the hidden column keeps its sort
    ShowColumnsDialog show;
    EXPECT_FALSE(show.picker->isColumnHidden(0));
    report::Grid().setColHidden(1, false);
}

// Buttons right to left from 10 pixels off the right edge, 10 apart, 5 above the bottom; the check box at their
// top; the picker ends above them; a window made too small grows back to its minimum.
TEST(ColumnDialogs, ButtonsAtTheBottomRightAndAMinimumSize) {
    FillGrid();
    ShowColumnsDialog show;
    show.resize(900, 400);
    show.show();
    const QList<QPushButton*> buttons = {show.cmdOK, show.cmdCancel, show.cmdApply, show.cmdHelp};
    for (int i = 0; i < buttons.size(); ++i)  // named by their numbers, as the scripted UI clicks them
        EXPECT_EQ(buttons[i]->objectName(), QStringLiteral("cmdShowCols%1").arg(i + 1));
    EXPECT_EQ(show.chkShowAll->objectName(), "chkShowAll");
    EXPECT_EQ(show.cmdHelp->geometry().right() + 1, show.width() - 10);
    for (int i = 0; i + 1 < buttons.size(); ++i)
        EXPECT_EQ(buttons[i + 1]->x() - (buttons[i]->geometry().right() + 1), 10) << i;
    EXPECT_EQ(show.cmdOK->geometry().bottom() + 1, show.height() - 5);
    EXPECT_EQ(show.chkShowAll->y(), show.cmdOK->y());
    EXPECT_LT(show.picker->geometry().bottom(), show.cmdOK->y());
    EXPECT_LT(show.picker->width(), show.width());  // three narrow columns: the picker stays narrow

    const QSize least = show.minimumLayoutSize();
    int buttonsWidth = 0;
    for (QPushButton* b : buttons) buttonsWidth += b->sizeHint().width();
    EXPECT_EQ(least.width(), show.chkShowAll->x() + show.chkShowAll->sizeHint().width() + buttonsWidth + 50);
    show.resize(50, 50);
    EXPECT_GE(show.width(), least.width());
    EXPECT_GE(show.height(), least.height());
}

// Every column of the pickers is as wide as the widest text it can show: checking "Descending" in a column whose
// heading is short shows the whole caption, not "Descend...". Show/Hide Columns shows the checks alone (its one row
// says what they mean), so a report's columns stay narrow.
TEST(ColumnDialogs, ColumnsHoldTheirWidestText) {
    FillGrid();
    report::Grid().setText(0, 1, QStringLiteral("No"));
    SortColumnsDialog sort;
    for (int c = 1; c <= sort.pickerColumns(); ++c) sort.setChecked(2, c, true);
    for (int c = 0; c < sort.picker->columnCount(); ++c) {
        EXPECT_EQ(sort.picker->item(1, c)->text(), QStringLiteral("Descending"));
        EXPECT_GE(sort.picker->columnWidth(c), app::ColumnTextWidth(sort.picker, c)) << c;
        EXPECT_GE(sort.picker->columnWidth(c), sort.picker->horizontalHeader()->sectionSizeHint(c)) << c;
    }
    ShowColumnsDialog show;
    for (int c = 0; c < show.picker->columnCount(); ++c) {
        EXPECT_EQ(show.picker->item(0, c)->checkState(), Qt::Checked);
        EXPECT_EQ(show.picker->item(0, c)->text(), QString());
        EXPECT_GE(show.picker->columnWidth(c), show.picker->horizontalHeader()->sectionSizeHint(c)) << c;
    }
}

// A report of many wide columns: Show/Hide Columns opens within the screen's work area, frame included, and its
// picker scrolls across.
TEST(ColumnDialogs, AWideReportsPickerStaysWithinTheScreen) {
    auto& g = report::Grid();
    g.clear(3, 61);
    for (int c = 1; c <= 60; ++c) g.setText(0, c, QStringLiteral("Income %1 of Current Value").arg(c));
    ShowColumnsDialog show;
    show.show();
    const QRect area = app::AvailableAreaFor(&show);
    ASSERT_FALSE(area.isEmpty());
    const QSize frame = app::WindowFrameSize(&show);
    EXPECT_LE(show.width() + frame.width(), area.width());
    EXPECT_LE(show.height() + frame.height(), area.height());
    EXPECT_TRUE(area.contains(show.frameGeometry().topLeft()));
    EXPECT_TRUE(show.picker->horizontalScrollBar()->isVisible() || show.picker->horizontalScrollBar()->maximum() > 0);
    EXPECT_GE(show.cmdOK->y(), show.picker->geometry().bottom());  // the buttons below the picker, in view
    EXPECT_LE(show.cmdHelp->geometry().bottom(), show.height());
}
