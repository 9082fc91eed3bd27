#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QHeaderView>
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
