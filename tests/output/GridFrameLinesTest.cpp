// Frame lines: the lines the grid draws along the edges of cells (a box round a block of cells, heavy or single),
// kept in the cells' looks, saved and loaded with the grid, and drawn on the screen, on the printed page and in the
// exports.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "output/WorkbookCells.h"
#include "output/gui/RenderedDocument.h"
#include "platform/GridToolkit.h"
#include "platform/ReportGrid.h"
#include "platform/ui/ReportGridView.h"

using namespace platform;

namespace {

// A cell's frame lines as "left top right bottom" widths.
std::string Edges(const ReportGrid& g, int r, int c) {
    const GridCellLook& l = g.look(r, c);
    return std::to_string(l.edge(EdgeLeft)) + std::to_string(l.edge(EdgeTop)) + std::to_string(l.edge(EdgeRight)) +
           std::to_string(l.edge(EdgeBottom));
}

}  // namespace

// A heavy frame round the block of rows 1 to 3 and columns 1 to 3 with single lines inside, then heavy lines left and
// right of its middle column: every line between two cells is kept once, on the cell written last, and a negative
// width leaves a line as it was. Nothing outside the block gets a line.
TEST(GridFrameLines, ABlocksFrameAndInnerLinesAreKeptOnceEach) {
    ReportGrid g;
    g.clear(5, 5);
    FlexCellBorder(g, 1, 1, 3, 3, 3, 3, 3, 3, 1, 1);
    // left top right bottom of each cell of the block, by row.
    const char* framed[3][3] = {{"3311", "0311", "0331"}, {"3011", "0011", "0031"}, {"3013", "0013", "0033"}};
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) EXPECT_EQ(Edges(g, r, c), framed[r - 1][c - 1]) << r << "," << c;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            if (r == 0 || r == 4 || c == 0 || c == 4) {
                EXPECT_EQ(Edges(g, r, c), "0000") << r << "," << c;
            }
        }

    // The middle column between heavy lines: the single line its left neighbour kept goes, tops and bottoms stay.
    FlexCellBorder(g, 1, 2, 3, 2, 3, -1, 3, -1, -1, -1);
    const char* middle[3][3] = {{"3301", "3331", "0331"}, {"3001", "3031", "0031"}, {"3003", "3033", "0033"}};
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) EXPECT_EQ(Edges(g, r, c), middle[r - 1][c - 1]) << r << "," << c;

    // A width beyond the widest is the widest; 0 takes a line away; either order of the corners.
    FlexCellBorder(g, 3, 3, 3, 3, -1, -1, 9, 0, -1, -1);
    EXPECT_EQ(Edges(g, 3, 3), "0030");
    FlexCellBorder(g, 3, 3, 1, 1, 0, 0, 0, 0, 0, 0);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) EXPECT_EQ(Edges(g, r, c), "0000") << r << "," << c;
}

// A grid with frame lines saves them in the fourth version of the file and loads them back; a grid without any is
// saved as the third version, as before, and a third-version file loads without lines.
TEST(GridFrameLines, AreSavedAndLoadedWithTheGrid) {
    ReportGrid g;
    g.clear(4, 4);
    g.setText(1, 1, QStringLiteral("x"));
    const QByteArray plain = g.serialize();
    EXPECT_TRUE(plain.startsWith("ORBISK-GRID 3\n"));
    FlexCellBorder(g, 1, 1, 2, 2, 3, 3, 3, 3, 1, -1);
    const QByteArray framed = g.serialize();
    EXPECT_TRUE(framed.startsWith("ORBISK-GRID 4\n"));
    ReportGrid loaded;
    loaded.deserialize(framed);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(Edges(loaded, r, c), Edges(g, r, c)) << r << "," << c;
    EXPECT_EQ(loaded.text(1, 1), QStringLiteral("x"));
    loaded.deserialize(plain);
    EXPECT_EQ(Edges(loaded, 1, 1), "0000");
}

// On the screen a frame line runs along the whole edge of the cell, inside it, as many pixels wide as the line;
// the rest of the cell keeps its background.
TEST(GridFrameLines, AreDrawnOnTheScreenAsWideAsTheyAre) {
    auto g = std::make_shared<ReportGrid>();
    g->clear(4, 3);
    g->setColWidth(1, 1500);
    g->setColWidth(2, 1500);
    FlexCellBorder(*g, 1, 1, 2, 2, 3, 3, 3, 3, 1, 1);
    ReportGridView view(g);
    view.resize(400, 300);
    view.show();
    QApplication::processEvents();
    const QImage shot = view.viewport()->grab().toImage();
    auto black = [&shot](int x, int y) { return qGray(shot.pixel(x, y)) < 60; };
    const QRect first = view.visualRect(view.gridModel()->index(0, 1));
    const QRect second = view.visualRect(view.gridModel()->index(0, 2));
    const int y = first.center().y();
    // The frame's left side: three pixels, then the cell's background.
    for (int x = first.left(); x < first.left() + 3; ++x) EXPECT_TRUE(black(x, y)) << x;
    EXPECT_FALSE(black(first.left() + 4, y));
    EXPECT_FALSE(black(first.center().x(), y));
    // The single inner line between the columns: one pixel at the first cell's right edge.
    EXPECT_TRUE(black(first.right(), y));
    EXPECT_FALSE(black(first.right() - 2, y));
    // The frame's top over the whole width of both cells, three pixels high.
    for (int x : {first.left() + 5, first.right() - 1, second.left() + 1, second.center().x()})
        for (int dy = 0; dy < 3; ++dy) EXPECT_TRUE(black(x, first.top() + dy)) << x << "," << dy;
    EXPECT_FALSE(black(first.center().x(), first.top() + 4));
}

// On the printed page (and so in Print Preview and the PDF) a frame line of width n is n screen pixels wide (15
// twips each): at 96 dots to the inch, a heavy side three dots, a single inner line one.
TEST(GridFrameLines, AreDrawnOnThePrintedPageAsWideAsOnTheScreen) {
    ReportGrid grid;
    grid.clear(3, 3);
    grid.setFixedRows(1);
    grid.setColWidth(0, 300);
    grid.setColWidth(1, 2880);
    grid.setColWidth(2, 2880);
    grid.setText(0, 1, QStringLiteral("A"));
    grid.setText(0, 2, QStringLiteral("B"));
    FlexCellBorder(grid, 1, 1, 2, 2, 3, 3, 3, 3, 1, 1);
    output::RenderedDocument document;
    document.StartDoc();
    document.RenderControl(grid, false, false);
    document.EndDoc();
    ASSERT_EQ(document.PageCount(), 1);
    QImage page(816, 1056, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        document.PaintPageAt(painter, 1, 96);
    }
    // The runs of dark dots along a line across the page through the middle of the framed block's rows: the
    // left side, the inner line and the right side, each as wide as its line.
    int y = -1;
    for (int row = 0; row < page.height() && y < 0; ++row) {
        int dark = 0;
        for (int x = 0; x < page.width(); ++x) dark += qGray(page.pixel(x, row)) < 128;
        if (dark > 300) y = row + 12;  // the frame's top runs over both columns (four inches); a row below it
    }
    ASSERT_GT(y, 0) << "no frame on the page";
    std::vector<int> runs;
    int run = 0;
    for (int x = 0; x < page.width(); ++x) {
        if (qGray(page.pixel(x, y)) < 128) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_NEAR(runs[0], 3, 1);
    EXPECT_NEAR(runs[1], 1, 1);
    EXPECT_NEAR(runs[2], 3, 1);
    EXPECT_GT(runs[0], runs[1]);
}

// The workbooks draw a heavy frame line thick and a single one thin, on the side of the cell the grid keeps it.
TEST(GridFrameLines, GoIntoTheWorkbooksThickOrThin) {
    ReportGrid g;
    g.clear(3, 3);
    FlexCellBorder(g, 1, 1, 1, 2, 3, 3, 3, 3, 1, -1);
    const output::SheetCellLines left = output::WorkbookCellLines(g, 1, 1), right = output::WorkbookCellLines(g, 1, 2);
    EXPECT_EQ(left.left, output::SheetCellLines::Thick);
    EXPECT_EQ(left.top, output::SheetCellLines::Thick);
    EXPECT_EQ(left.right, output::SheetCellLines::Single);
    EXPECT_EQ(left.bottom, output::SheetCellLines::Thick);
    EXPECT_EQ(right.left, output::SheetCellLines::None);
    EXPECT_EQ(right.right, output::SheetCellLines::Thick);
    EXPECT_FALSE(output::WorkbookCellLines(g, 2, 1).any());
}
