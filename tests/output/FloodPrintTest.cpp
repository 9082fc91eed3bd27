// Flood bars on the printed page: a cell's bar is painted over its share of the cell from the left edge, in its
// colour, and the rest of the cell stays white. The heading row prints on the report's own back colour.
#include <gtest/gtest.h>

#include <QImage>
#include <QHash>
#include <QPainter>

#include "output/gui/RenderedDocument.h"
#include "platform/ReportGrid.h"
#include "report/GridPreparation.h"
#include "report/ReportGridInterface.h"

#include <vector>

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

namespace {
// How many dots of each colour the first page of a report holds.
QHash<QRgb, int> PrintedColours(platform::ReportGrid& grid) {
    RenderedDocument document;
    document.StartDoc();
    document.RenderControl(grid, false, false);
    document.EndDoc();
    QImage page(816, 1056, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        document.PaintPageAt(painter, 1, 96);
    }
    QHash<QRgb, int> colours;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) ++colours[page.pixel(x, y) & 0xFFFFFF];
    return colours;
}
}  // namespace

TEST(PrintedHeadings, TakeTheReportsBackColour) {
    platform::ReportGrid grid;
    grid.clear(2, 2);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    grid.setColWidth(1, 2880);
    grid.setText(0, 1, QStringLiteral("Caption"));
    grid.setText(1, 1, QStringLiteral("Line"));
    // A cell of two inches by a row is some 3,000 dots; the text's smoothed edges give a few grey dots at most.
    // White report: no button-face grey behind the headings.
    EXPECT_LT(PrintedColours(grid).value(0xF0F0F0), 300);
    // A coloured report: its colour behind headings and body alike.
    platform::GridFont font = grid.font();
    font.backColor = 0xCCFFFF;  // 0xBBGGRR: light yellow
    grid.setFont(font);
    const QHash<QRgb, int> colours = PrintedColours(grid);
    EXPECT_GT(colours.value(0xFFFFCC), 4000);
    EXPECT_LT(colours.value(0xF0F0F0), 300);
}

namespace {
// The rightmost dark dot of each data row's text on the first printed page (-1 where a row prints nothing dark).
std::vector<int> RightmostInk(platform::ReportGrid& grid) {
    RenderedDocument document;
    document.StartDoc();
    document.RenderControl(grid, false, false);
    document.EndDoc();
    QImage page(816, 1056, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        document.PaintPageAt(painter, 1, 96);
    }
    // The rows' bands of dark dots, top to bottom.
    std::vector<int> rightmost;
    bool inRow = false;
    for (int y = 0; y < page.height(); ++y) {
        int right = -1;
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128) right = x;
        if (right >= 0 && !inRow) rightmost.push_back(right);
        else if (right >= 0) rightmost.back() = std::max(rightmost.back(), right);
        inRow = right >= 0;
    }
    return rightmost;
}
}  // namespace

// Move Amounts (for a printer that cuts off the rightmost character): every text of a right-aligned amount column
// prints one blank's width left of where it prints without the option, the amounts and the texts that are no number
// alike; the heading stays where it was.
TEST(PrintedMovedAmounts, StandOneBlankLeftOfTheColumnsEdge) {
    auto fill = [](platform::ReportGrid& grid) {
        grid.clear(4, 2);
        grid.setFixedRows(1);
        grid.setColWidth(0, 300);
        grid.setColWidth(1, 2880);
        grid.setColDataType(1, platform::TypeDouble);
        grid.setColFormat(1, QStringLiteral("#,##0.00"));
        grid.setColAlignment(1, platform::AlignRightCenter);
        grid.setText(0, 1, QStringLiteral("Amount"));
        grid.setText(1, 1, QStringLiteral("1234.5"));
        grid.setText(2, 1, QStringLiteral("11.0%"));
        grid.setText(3, 1, QStringLiteral("--"));
    };
    platform::ReportGrid plain;
    fill(plain);
    const std::vector<int> before = RightmostInk(plain);
    fill(report::Grid());
    report::MoveAmountsLeft();
    EXPECT_EQ(report::Grid().text(1, 1), QStringLiteral("1,234.50 "));
    EXPECT_EQ(report::Grid().text(2, 1), QStringLiteral("11.0% "));
    EXPECT_EQ(report::Grid().text(3, 1), QStringLiteral("-- "));
    const std::vector<int> after = RightmostInk(report::Grid());
    ASSERT_EQ(before.size(), 4u);
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[0], before[0]);  // the heading
    // A blank of the body font at 96 dots to the inch is two to four dots wide.
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_LE(after[i], before[i] - 2) << i;
        EXPECT_GE(after[i], before[i] - 5) << i;
    }
    report::Grid().clear(0, 0);
}
