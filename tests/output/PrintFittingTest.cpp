// Fitting the report to paper and rendering it: the fit rule at its edge, centring, Smart Print's three steps in
// their order, the font reduction down to one point, the screen's layout put back, and the empty document.
#include <gtest/gtest.h>

#include <QProcess>

#include "OutputTools.h"
#include "output/gui/GridPdfExport.h"
#include "output/gui/PrintFitting.h"
#include "output/gui/RenderedDocument.h"
#include "platform/ReportGrid.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

using namespace output;

namespace {

constexpr int kLetterWidth = 12240;  // twips
constexpr int kRoom = kLetterWidth - 720 - 720;

// A heading row and 30 lines: a text column, an amount column (doubles) and a notes column of the given width
// whose lines hold notes of the given length in W's (long notes keep the column wide when it is fitted).
void FillGrid(platform::ReportGrid& grid, int lastWidth, int notes = 1) {
    grid.clear(31, 4);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    grid.setText(0, 1, "Account description of the line");
    grid.setText(0, 2, "Amount");
    grid.setText(0, 3, "Notes");
    grid.setColDataType(2, platform::TypeDouble);
    for (int r = 1; r < 31; ++r) {
        grid.setText(r, 1, QStringLiteral("Line %1").arg(r));
        grid.setText(r, 2, "1,226.50");
        grid.setText(r, 3, QString(notes, QLatin1Char('W')));
    }
    grid.setColWidth(0, 300);
    grid.setColWidth(1, 2000);
    grid.setColWidth(2, 1500);
    grid.setColWidth(3, lastWidth);
}

class PrintFitting : public ::testing::Test {
protected:
    ScopedScriptedUi ui;
    TempFolders folders;
    platform::ReportGrid grid;
};

}  // namespace

TEST_F(PrintFitting, FitsOnlyAboveTwoPercentASideAndCentredGivesColumnZeroTheSpare) {
    const struct {
        int freeTwips;
        bool fits;
    } cases[] = {
        {kLetterWidth * 3 / 100, false},  // 3 %
        {kLetterWidth * 4 / 100, false},  // 4 % (489 twips: half is 244, not above 244.8)
        {kLetterWidth * 5 / 100, true},   // 5 %
        {0, false},
        {-500, false},
    };
    for (const auto& c : cases) {
        for (bool centred : {false, true}) {
            FillGrid(grid, kRoom - c.freeTwips - 3500);
            RenderedDocument vp;  // Letter, portrait, half-inch margins
            bool fits = !c.fits;
            CheckPageFit(grid, vp, 1, 3, fits, centred);
            EXPECT_EQ(fits, c.fits) << c.freeTwips;
            EXPECT_EQ(grid.colWidth(0), c.fits && centred ? c.freeTwips / 2 : 0) << c.freeTwips << centred;
        }
    }
    // A hidden column counts for nothing.
    FillGrid(grid, 20000);
    grid.setColHidden(3, true);
    EXPECT_EQ(FlexColumnsWidthRange(grid, 3, 1), 3500);
}

TEST_F(PrintFitting, SmartPrintNarrowsThenTurnsThenShrinksEachOnlyWhileItDoesNotFit) {
    const struct {
        int lastWidth;
        LayoutFlags layout;  // centred, smart, reduce width, landscape, reduce font
        int orientation;     // of the document afterwards
        bool narrowed, shrunk;
    } cases[] = {
        // 3 % free: narrowing the text column is enough; nothing turns.
        {kRoom - 367 - 3500, {false, true, true, true, true}, 0, true, false},
        // The same with Smart Print off, or all its boxes off: printed as it is.
        {kRoom - 367 - 3500, {false, false, true, true, true}, 0, false, false},
        {kRoom - 367 - 3500, {false, true, false, false, false}, 0, false, false},
        // Too wide for portrait even narrowed: landscape is enough.
        {11000, {false, true, true, true, true}, 1, true, false},
        // Without landscape the font goes down.
        {11000, {false, true, true, false, true}, 0, true, true},
    };
    for (const auto& c : cases) {
        FillGrid(grid, c.lastWidth, 150);
        RenderedDocument vp;  // Letter, portrait, half-inch margins
        FlextoVPPrint(grid, vp, c.layout, {});
        ASSERT_NE(vp.grid(), nullptr);
        const platform::ReportGrid& printed = *vp.grid();
        EXPECT_EQ(vp.Orientation, c.orientation) << c.lastWidth;
        EXPECT_EQ(printed.colWidth(1) < 2000, c.narrowed) << c.lastWidth << " " << printed.colWidth(1);
        EXPECT_EQ(printed.cellFontSize(5, 1) < grid.font().size, c.shrunk) << c.lastWidth;
        // The screen keeps its layout.
        EXPECT_EQ(grid.colWidth(0), 300);
        EXPECT_EQ(grid.colWidth(1), 2000);
        EXPECT_EQ(grid.cell(5, 1).fontSize, 0.0f);
        EXPECT_GE(vp.PageCount(), 1);
    }
}

TEST_F(PrintFitting, AReportThatNeverFitsPrintsAtOnePoint) {
    FillGrid(grid, 400000, 2000);
    RenderedDocument vp;  // Letter, portrait, half-inch margins
    FlextoVPPrint(grid, vp, {true, true, true, true, true}, {});
    ASSERT_NE(vp.grid(), nullptr);
    EXPECT_EQ(vp.grid()->cellFontSize(3, 2), 1.0);
    EXPECT_EQ(vp.Orientation, 1);
    EXPECT_EQ(grid.colWidth(3), 400000);
    EXPECT_TRUE(ui->shown().isEmpty());
}

TEST_F(PrintFitting, CentredReportStartsAtTheSpareAndOnlyChangeToLandscapePrintsLandscape) {
    const QString pdfinfo = outputtest::Tool("pdfinfo");
    const QString pdftotext = outputtest::Tool("pdftotext");
    const struct {
        int lastWidth;
        LayoutFlags layout;
        const char* pageSize;
    } cases[] = {
        {11000, {true, true, true, true, true}, "792 x 612"},
        {11000, {true, true, true, false, true}, "612 x 792"},
        {2000, {true, true, true, true, true}, "612 x 792"},  // fits: never turned
    };
    int n = 0;
    for (const auto& c : cases) {
        FillGrid(grid, c.lastWidth, 150);
        RenderedDocument vp;  // Letter, portrait, half-inch margins
        FlextoVPPrint(grid, vp, c.layout, {});
        const QString path = folders.inHome(QStringLiteral("fit%1.pdf").arg(++n));
        WriteReportPdf(vp, path, {});
        REQUIRE_TOOL(pdfinfo, "pdfinfo");
        QProcess p;
        p.start(pdfinfo, {path});
        p.waitForFinished(30000);
        EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(c.pageSize)) << n;
        REQUIRE_TOOL(pdftotext, "pdftotext");
        EXPECT_TRUE(outputtest::PdfText(pdftotext, path).contains("Line 30")) << n;
    }
    // The fitting report is centred: column 0 of the printed copy holds the spare half.
    FillGrid(grid, 2000);
    RenderedDocument vp;  // Letter, portrait, half-inch margins
    FlextoVPPrint(grid, vp, {true, false, false, false, false}, {});
    EXPECT_EQ(vp.grid()->colWidth(0), (kRoom - 5500) / 2);
    FlextoVPPrint(grid, vp, {false, false, false, false, false}, {});
    EXPECT_EQ(vp.grid()->colWidth(0), 0);
}

TEST_F(PrintFitting, HeadingWordsNarrowTextButLetDoublesGrowAndSkipHiddenColumns) {
    FillGrid(grid, 100);
    grid.setText(0, 2, "Amount");
    grid.setText(5, 2, "1,234,567,890.00");
    grid.setColWidth(2, 200);
    grid.setText(0, 3, "A wide notes column");
    grid.setColWidth(3, 0);
    FlexFitColumnsToHeadingWords(grid, 3, 1);
    EXPECT_LT(grid.colWidth(1), 2000);
    EXPECT_GT(grid.colWidth(2), 200);
    EXPECT_EQ(grid.colWidth(3), 0);
    EXPECT_EQ(grid.text(0, 1), "Account description of the line");
    EXPECT_EQ(grid.rowHeight(0), 2 * grid.rowHeight(1));
}

TEST_F(PrintFitting, NothingToLayOutSaysNoPagesToPrint) {
    FillGrid(grid, 1000);
    for (int c = 1; c < 4; ++c) grid.setColHidden(c, true);
    RenderedDocument vp;  // Letter, portrait, half-inch margins
    ui->addAnswers({"OK"});
    EXPECT_EQ(FlexRendertoVP(grid, vp, {}), 0);
    ASSERT_FALSE(ui->shown().isEmpty());
    EXPECT_EQ(ui->shown().last().text, "No pages to print.\r\n\r\nVerify default printer.");
}

// A report whose last lines are blank spacer rows past a page's end prints no page of only the heading and the
// column captions: every page holds a line of the report. Without the spacers the same lines give the same pages.
TEST_F(PrintFitting, NoPageWithoutALineOfTheReport) {
    auto pagesWith = [&](int lines, int spacers) {
        grid.clear(1 + lines + spacers, 3);
        grid.setFixedRows(1);
        grid.setFixedCols(1);
        grid.setText(0, 1, "Account");
        grid.setText(0, 2, "Jun 2007");
        for (int r = 1; r <= lines; ++r) {
            grid.setText(r, 1, QStringLiteral("Line %1").arg(r));
            grid.setText(r, 2, "1,226.50");
        }
        grid.setColWidth(0, 300);
        grid.setColWidth(1, 3000);
        grid.setColWidth(2, 1500);
        RenderedDocument vp;
        vp.Orientation = 1;  // landscape, as the statement was printed
        vp.StartDoc();
        vp.RenderControl(grid, false, false);
        vp.EndDoc();
        return vp.PageCount();
    };
    // As many lines as one page holds: found by growing the report until a second page begins.
    int perPage = 1;
    while (pagesWith(perPage + 1, 0) == 1 && perPage < 500) ++perPage;
    ASSERT_GT(perPage, 5);
    EXPECT_EQ(pagesWith(perPage, 6), 1);
    EXPECT_EQ(pagesWith(perPage + 1, 6), 2);
    EXPECT_EQ(pagesWith(2 * perPage, 3), 2);
}

// A heading caption that takes three lines at its column's width ("Meridian / Aggregate / Bond Index") gets a
// heading row of three lines on paper, however high the screen's heading row is (two lines here): no line of it is
// cut, at any scale of the preview.
TEST_F(PrintFitting, AHeadingRowHoldsEveryLineOfItsCaptions) {
    grid.clear(3, 3);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    grid.setWordWrap(true);
    grid.setText(0, 1, "Month Ending");
    grid.setText(0, 2, "Meridian Aggregate Bond Index");
    grid.setText(1, 1, "January 2008");
    grid.setText(1, 2, ".8%");
    grid.setColWidth(0, 300);
    grid.setColWidth(1, 2000);
    grid.setColWidth(2, 1000);  // about the width of "Aggregate"
    RenderedDocument vp;
    vp.StartDoc();
    vp.RenderControl(grid, false, false);
    vp.EndDoc();
    const int line = vp.PrintedRowHeight(1);  // one line of the body
    grid.setRowHeight(0, 2 * line);
    vp.StartDoc();
    vp.RenderControl(grid, false, false);
    vp.EndDoc();
    EXPECT_GE(vp.PrintedRowHeight(0), 3 * (line - 30)) << "a line is " << line;
    // A heading whose captions take one line keeps the screen's height.
    grid.setColWidth(2, 4000);
    vp.StartDoc();
    vp.RenderControl(grid, false, false);
    vp.EndDoc();
    EXPECT_EQ(vp.PrintedRowHeight(0), 2 * line);
}
