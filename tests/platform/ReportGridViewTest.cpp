#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

#include "platform/ReportGrid.h"
#include "platform/ui/ReportGridView.h"

using namespace platform;

namespace {
std::shared_ptr<ReportGrid> SampleGrid(int rows) {
    auto g = std::make_shared<ReportGrid>();
    g->clear(rows + 1, 4);
    g->setText(0, 1, "Payee");
    g->setText(0, 3, "Amount");
    g->setColFormat(3, "#,###.00");
    for (int r = 1; r <= rows; ++r) {
        g->setText(r, 1, QStringLiteral("Payee %1").arg(r));
        g->setText(r, 2, r < 3 ? QStringLiteral("Food") : QStringLiteral("Rent"));
        g->setText(r, 3, QString::number(r * 1000.5));
    }
    return g;
}
}  // namespace

TEST(ReportGridView, ShowsTheGridThroughTheModel) {
    auto g = SampleGrid(4);
    g->setBold(1, 1, true);
    g->setBackColor(2, 1, 0x0000FF);  // red in the stored blue-green-red order
    g->setAlignment(1, 3, AlignRightTop);
    g->setBorder(1, 3, BorderDouble);
    ReportGridView view(g);
    auto* m = view.gridModel();
    EXPECT_EQ(m->rowCount(), 4);
    EXPECT_EQ(m->columnCount(), 4);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Payee");
    EXPECT_EQ(m->index(0, 3).data().toString(), "1,000.50");
    EXPECT_TRUE(m->index(0, 1).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(m->index(1, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(m->index(0, 3).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignRight | Qt::AlignTop);
    // A cell's own font name and size, over its italic.
    g->setItalic(2, 1, true);
    g->setFontName(2, 1, "Courier New");
    g->setFontSize(2, 1, 14);
    const QFont own = m->index(1, 1).data(Qt::FontRole).value<QFont>();
    EXPECT_EQ(own.family(), "Courier New");
    EXPECT_EQ(own.pointSizeF(), 14);
    EXPECT_TRUE(own.italic());

    // Merged blocks show their text once.
    g->setMergeCol(2, true);
    g->setMergeCells(1);
    EXPECT_EQ(m->index(0, 2).data().toString(), "Food");
    EXPECT_EQ(m->index(1, 2).data().toString(), "");
}

TEST(ReportGridView, FollowsRowsColumnsAndRedraw) {
    auto g = SampleGrid(3);
    ReportGridView view(g);
    view.resize(600, 400);
    view.show();
    auto* m = view.gridModel();

    g->addItem("\tnew", 2);
    EXPECT_EQ(m->rowCount(), 4);
    EXPECT_EQ(m->index(1, 1).data().toString(), "new");
    g->removeItem(1);
    EXPECT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->index(0, 1).data().toString(), "new");

    g->setRowHidden(2, true);
    EXPECT_TRUE(view.isRowHidden(1));
    g->setRowHidden(2, false);
    EXPECT_FALSE(view.isRowHidden(1));
    g->setRowHeight(3, 480);
    EXPECT_EQ(view.rowHeight(2), 32);
    g->setColWidth(1, 1500);
    EXPECT_EQ(view.columnWidth(1), 100);
    g->setColHidden(2, true);
    EXPECT_TRUE(view.isColumnHidden(2));

    // With drawing off the view keeps its state; switching it on brings everything at once.
    g->setRedraw(false);
    g->setRows(1001);
    EXPECT_EQ(m->rowCount(), 3);
    g->setRedraw(true);
    EXPECT_EQ(m->rowCount(), 1000);
    EXPECT_EQ(view.rowHeight(2), 32);  // own heights come back after the reset
    EXPECT_TRUE(view.isColumnHidden(2));
}

TEST(ReportGridView, ScrollsALargeReport) {
    auto g = SampleGrid(100000);
    ReportGridView view(g);
    view.resize(800, 600);
    view.show();
    QApplication::processEvents();
    view.scrollToBottom();
    QApplication::processEvents();
    EXPECT_EQ(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
    const QModelIndex last = view.indexAt(QPoint(10, view.viewport()->height() - 5));
    EXPECT_GE(last.row(), 99990);
    const QImage shot = view.grab().toImage();
    EXPECT_FALSE(shot.isNull());
}

namespace {
void ClickAt(QWidget* widget, const QPoint& at) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}
}  // namespace

TEST(ReportGridView, CurrentCellFollowsTheGridBothWays) {
    auto g = SampleGrid(6);
    ReportGridView view(g);
    view.resize(600, 400);
    view.show();
    EXPECT_FALSE(view.currentIndex().isValid());
    g->setCurrentCell(3, 2);
    EXPECT_EQ(view.currentIndex(), view.gridModel()->index(2, 2));
    // A row inserted above keeps the grid's row number, and so the view's.
    g->addItem("\tnew", 1);
    EXPECT_EQ(g->currentRow(), 3);
    EXPECT_EQ(view.currentIndex(), view.gridModel()->index(2, 2));
    // No current cell in the grid: nothing current or selected in the view.
    g->setCurrentCell(-1, -1);
    EXPECT_FALSE(view.currentIndex().isValid());
    EXPECT_FALSE(view.selectionModel()->hasSelection());
    // A click makes the cell current in the grid.
    const QRect cell = view.visualRect(view.gridModel()->index(4, 3));
    ClickAt(view.viewport(), cell.center());
    EXPECT_EQ(std::make_pair(g->currentRow(), g->currentCol()), std::make_pair(5, 3));
    // A reset (drawing back on) keeps it.
    g->setRedraw(false);
    g->setText(1, 1, "changed");
    g->setRedraw(true);
    EXPECT_EQ(view.currentIndex(), view.gridModel()->index(4, 3));
}

TEST(ReportGridView, FixedColumnsAndFrozenRowsStayWhileScrolling) {
    auto g = std::make_shared<ReportGrid>();
    g->clear(201, 20);
    for (int c = 0; c < 20; ++c) {
        g->setText(0, c, QStringLiteral("H%1").arg(c));
        g->setColWidth(c, 1500);  // 100 pixels
    }
    for (int r = 1; r <= 200; ++r) g->setText(r, 0, QStringLiteral("row %1").arg(r));
    ReportGridView view(g);
    view.resize(500, 300);
    view.show();
    QApplication::processEvents();
    ASSERT_NE(view.frozenColumnsPane(), nullptr);  // column 0 is fixed
    EXPECT_EQ(view.frozenRowsPane(), nullptr);

    g->setFixedCols(2);
    g->setFrozenRows(3);
    QApplication::processEvents();
    auto* cols = view.frozenColumnsPane();
    auto* rows = view.frozenRowsPane();
    ASSERT_TRUE(cols && rows && view.frozenCornerPane());
    EXPECT_EQ(cols->width(), 200);
    EXPECT_EQ(rows->height(), 3 * view.rowHeight(0));
    EXPECT_EQ(cols->geometry().left(), view.viewport()->geometry().left());

    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    QApplication::processEvents();
    ASSERT_GT(view.horizontalScrollBar()->value(), 0);
    EXPECT_LT(view.columnViewportPosition(0), 0);  // the view itself scrolled past column 0 ...
    // ... but the column pane still shows columns 0 and 1 at the left edge, on the rows the view shows.
    const int y = view.viewport()->height() - 5;
    const QModelIndex left = cols->indexAt(QPoint(5, y));
    EXPECT_EQ(left.column(), 0);
    EXPECT_EQ(left.row(), view.indexAt(QPoint(300, y)).row());
    EXPECT_EQ(cols->indexAt(QPoint(150, y)).column(), 1);
    EXPECT_EQ(cols->horizontalScrollBar()->value(), 0);
    // The row pane shows the first three rows in the columns the view shows.
    const QModelIndex top = rows->indexAt(QPoint(300, 2));
    EXPECT_EQ(top.row(), 0);
    EXPECT_EQ(top.column(), view.indexAt(QPoint(300, view.viewport()->height() / 2)).column());
    EXPECT_GT(view.rowAt(0), 2);
    EXPECT_EQ(view.frozenCornerPane()->indexAt(QPoint(5, 2)),
              view.gridModel()->index(0, 0));

    // A cell under the column pane is brought out from under it.
    view.scrollTo(view.gridModel()->index(150, 5));
    EXPECT_GE(view.columnViewportPosition(5), cols->width());
    g->setFixedCols(0);
    g->setFrozenRows(0);
    EXPECT_EQ(view.frozenColumnsPane(), nullptr);
    EXPECT_EQ(view.frozenRowsPane(), nullptr);
}

TEST(ReportGridView, OutlineButtonsCollapseAndExpandSubtotalGroups) {
    auto g = SampleGrid(4);  // Food, Food, Rent, Rent
    g->setColDataType(3, platform::TypeDouble);
    g->subtotal(platform::SubtotalSum, 2, 3, "#,###.00", -1, -1, false, "Total %s");
    ReportGridView view(g);
    view.resize(600, 400);
    view.show();
    QApplication::processEvents();
    auto* pane = view.frozenColumnsPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->outlineButtonRect(2).isEmpty());  // no outline bar yet
    g->setOutlineBar(1);
    EXPECT_TRUE(pane->outlineButtonRect(1).isEmpty());  // a detail row has no button
    const QRect button = pane->outlineButtonRect(2);    // "Total Food"
    ASSERT_FALSE(button.isEmpty());
    ClickAt(pane->viewport(), button.center());
    EXPECT_TRUE(g->isCollapsed(3));
    EXPECT_TRUE(view.isRowHidden(0) && view.isRowHidden(1));
    EXPECT_TRUE(pane->isRowHidden(0));
    EXPECT_FALSE(view.isRowHidden(2));
    ClickAt(pane->viewport(), pane->outlineButtonRect(2).center());
    EXPECT_FALSE(g->isCollapsed(3));
    EXPECT_FALSE(view.isRowHidden(0) || view.isRowHidden(1));
}

TEST(ReportGridView, MergedBlocksArePaintedAsOneCell) {
    auto g = SampleGrid(4);  // column 2: Food, Food, Rent, Rent
    g->setMergeCol(2, true);
    g->setMergeCells(1);
    ReportGridView view(g);
    view.resize(600, 400);
    view.show();
    QApplication::processEvents();
    const QImage shot = view.viewport()->grab().toImage();
    const QColor base = view.palette().color(QPalette::Base);
    // The grid line under the first row: drawn in the plain column 1, covered inside the merged block of column 2,
    // and drawn again between the two blocks.
    const int lineY = view.rowViewportPosition(0) + view.rowHeight(0) - 1;
    const int blocksY = view.rowViewportPosition(1) + view.rowHeight(1) - 1;
    const int x1 = view.columnViewportPosition(1) + view.columnWidth(1) / 2;
    const int x2 = view.columnViewportPosition(2) + view.columnWidth(2) / 2;
    EXPECT_NE(shot.pixelColor(x1, lineY), base);
    EXPECT_EQ(shot.pixelColor(x2, lineY), base);
    EXPECT_NE(shot.pixelColor(x2, blocksY), base);
    g->setMergeCells(0);
    QApplication::processEvents();
    EXPECT_NE(view.viewport()->grab().toImage().pixelColor(x2, lineY), base);
}

// A flood bar fills its percent of the cell from the left edge, under the text, in its colour (or the highlight
// colour without one); the rest of the cell keeps the base colour.
TEST(ReportGridView, FloodBarsFillTheirShareOfTheCell) {
    auto g = SampleGrid(4);
    g->setText(1, 1, QString());
    g->setText(2, 1, QString());
    g->setColWidth(1, 3000);  // 200 pixels
    g->setCellFlood(1, 1, 50, 0x0000FF);  // red in the stored blue-green-red order
    g->setCellFlood(2, 1, 20, -1);
    ReportGridView view(g);
    view.resize(600, 400);
    view.show();
    QApplication::processEvents();
    const QImage shot = view.viewport()->grab().toImage();
    const QColor base = view.palette().color(QPalette::Base);
    const QRect first = view.visualRect(view.gridModel()->index(0, 1));
    const QRect second = view.visualRect(view.gridModel()->index(1, 1));
    const int y1 = first.center().y(), y2 = second.center().y();
    EXPECT_EQ(shot.pixelColor(first.left() + first.width() / 4, y1), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(first.left() + first.width() * 3 / 4, y1), base);
    EXPECT_EQ(shot.pixelColor(second.left() + second.width() / 10, y2), view.palette().color(QPalette::Highlight));
    EXPECT_EQ(shot.pixelColor(second.left() + second.width() / 2, y2), base);
}

// As a spreadsheet's data bar: the bar fills the cell's height (a pixel kept above and below) over the cell's own
// background, and the cell's text is drawn over the bar.
TEST(ReportGridView, AFloodBarFillsTheCellsHeightOverItsBackgroundUnderItsText) {
    auto g = SampleGrid(4);
    g->setText(1, 1, QString());
    g->setColWidth(1, 3000);
    g->setBackColor(1, 1, 0x00FF00);  // green
    g->setCellFlood(1, 1, 50, 0x0000FF);
    g->setText(2, 1, QStringLiteral("WWWWWWWWWW"));
    g->setCellFlood(2, 1, 100, 0xFFFFFF);  // a white bar the whole width: only the text shows on it
    ReportGridView view(g);
    view.resize(600, 400);
    view.show();
    QApplication::processEvents();
    const QImage shot = view.viewport()->grab().toImage();
    const QRect cell = view.visualRect(view.gridModel()->index(0, 1));
    const int x = cell.left() + cell.width() / 4;
    EXPECT_EQ(shot.pixelColor(x, cell.top() + 1), QColor(Qt::red));     // the top of the cell
    EXPECT_EQ(shot.pixelColor(x, cell.bottom() - 1), QColor(Qt::red));  // and its bottom
    EXPECT_EQ(shot.pixelColor(cell.left() + cell.width() * 3 / 4, cell.center().y()), QColor(Qt::green));
    const QRect text = view.visualRect(view.gridModel()->index(1, 1));
    int dark = 0;
    for (int px = text.left(); px < text.right(); ++px)
        for (int py = text.top(); py < text.bottom(); ++py) dark += qGray(shot.pixel(px, py)) < 100;
    EXPECT_GT(dark, 20);  // the text over the bar
}
