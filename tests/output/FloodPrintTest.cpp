// Flood bars on the printed page: a cell's bar is painted over its share of the cell from the left edge, in its
// colour, and the rest of the cell stays white.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "output/gui/RenderedDocument.h"
#include "platform/ReportGrid.h"

using namespace output;

TEST(PrintedFloodBars, FillTheirShareOfTheCell) {
    platform::ReportGrid grid;
    grid.clear(3, 2);
    grid.setFixedRows(1);
    grid.setColWidth(1, 2880);  // two inches
    grid.setText(0, 1, QStringLiteral("Caption"));
    grid.setText(2, 1, QStringLiteral(" "));
    grid.setCellFlood(1, 1, 50, 0x0000FF);  // red
    RenderedDocument document;
    document.StartDoc();
    document.RenderControl(grid, false, false);
    document.EndDoc();
    ASSERT_EQ(document.PageCount(), 1);
    QImage page(816, 1056, QImage::Format_RGB32);  // a letter page at 96 dots to the inch
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        document.PaintPageAt(painter, 1, 96);
    }
    // Find the red run on the page: it is about one inch (96 dots) wide.
    int redRow = -1, first = -1, last = -1;
    for (int y = 0; y < page.height() && redRow < 0; ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixelColor(x, y) == QColor(Qt::red)) {
                redRow = y;
                break;
            }
    ASSERT_GE(redRow, 0) << "no bar on the page";
    for (int x = 0; x < page.width(); ++x)
        if (page.pixelColor(x, redRow) == QColor(Qt::red)) {
            if (first < 0) first = x;
            last = x;
        }
    EXPECT_NEAR(last - first + 1, 96, 3);
    EXPECT_EQ(page.pixelColor(last + 20, redRow), QColor(Qt::white));
}
