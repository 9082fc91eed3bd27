/*
 * Fits a live report grid to the document's paper, renders it and gives the grid its screen layout
 * back. FlextoVPPrint runs the work in lettered phases, and one fits flag passes by reference
 * through the checks and fitting stages, each of which acts only while it is false. Column 0 stays
 * out of the measured columns: its width carries the centring space, which FlexRendertoVP hands
 * over as the left offset. As the document renders its own copy, the live grid can be restored
 * right afterwards.
 */
#include "output/gui/PrintFitting.h"

#include <cmath>
#include <functional>
#include <vector>

#include "app/CommonArea.h"
#include "app/MessageBoxes.h"
#include "app/StringHelpers.h"
#include "output/GridExportCells.h"
#include "output/gui/RenderedDocument.h"
#include "platform/ErrorBox.h"
#include "platform/GridToolkit.h"
#include "platform/ReportGrid.h"
#include "platform/UiService.h"
#include "report/ReportGridInterface.h"
#include "report/ReportTotals.h"

namespace output {

namespace {

// What fitting may change on the live grid, put back after the document took its copy.
class GridLayoutKeeper {
public:
    explicit GridLayoutKeeper(platform::ReportGrid& grid)
        : grid_(grid), heading_(grid.rows() > 0 ? grid.row(0).height : -1) {
        for (int c = 0; c < grid.cols(); ++c) widths_.push_back(grid.column(c).width);
    }
    // The cells' font sizes, kept only when the font may be reduced (a cell each).
    void keepFonts() {
        if (fontsKept_) return;
        fontsKept_ = true;
        // One size a cell, row by row; restore() walks the cells in the same order with a single
        // running index.
        sizes_.reserve(size_t(grid_.rows()) * size_t(grid_.cols()));
        for (int r = 0; r < grid_.rows(); ++r)
            for (int c = 0; c < grid_.cols(); ++c) sizes_.push_back(grid_.cell(r, c).fontSize);
    }
    // A destructor that lets an exception out ends the program, so errors of this last attempt are
    // swallowed.
    ~GridLayoutKeeper() {
        // A routine left by Abort still gives the screen its layout back.
        try {
            if (!restored_) restore();
        } catch (...) {
        }
    }
    void restore() {
        // Set before the work, so that the destructor does not repeat a restore that failed
        // halfway.
        restored_ = true;
        const bool redraw = grid_.redraw();
        grid_.setRedraw(false);
        for (int c = 0; c < grid_.cols() && c < int(widths_.size()); ++c)
            if (grid_.column(c).width != widths_[c]) grid_.setColWidth(c, widths_[c]);
        if (grid_.rows() > 0 && grid_.row(0).height != heading_) grid_.setRowHeight(0, heading_);
        size_t i = 0;
        for (int r = 0; fontsKept_ && r < grid_.rows(); ++r)
            for (int c = 0; c < grid_.cols() && i < sizes_.size(); ++c, ++i)
                if (grid_.cell(r, c).fontSize != sizes_[i]) grid_.setFontSize(r, c, sizes_[i]);
        grid_.setRedraw(redraw);
    }

private:
    platform::ReportGrid& grid_;
    int heading_;
    std::vector<int> widths_;
    std::vector<float> sizes_;
    bool restored_ = false;
    bool fontsKept_ = false;
};

}  // namespace

long FlexColumnsWidthRange(const platform::ReportGrid& grid, long firstCol, long lastCol) {
    long width = 0;
    // Columns outside the grid are passed over. A grid of one column is asked for 1 to 0, which
    // counts just column 0, already set to width 0 by CheckPageFit.
    for (long c = std::min(firstCol, lastCol); c <= std::max(firstCol, lastCol) && c < grid.cols(); ++c)
        if (c >= 0 && !IsColumnHidden(grid, int(c))) width += grid.colWidth(int(c));
    return width;
}

void CheckPageFit(platform::ReportGrid& grid, const RenderedDocument& vp, long firstCol, long lastCol, bool& fits,
                  bool centred) {
    if (grid.cols() < 1) {  // nothing to lay out, nothing to centre
        fits = true;
        return;
    }
    // Clears the centring of an earlier check; when the report does not fit, the width stays 0.
    grid.setColWidth(0, 0);
    const long pageWidth = vp.PageWidth();
    // Letter portrait is 12240 twips wide; margins of 720 leave 10800. Columns of 10310 give a
    // spare of 245, and 245 * 50 = 12250 fits. Columns of 10311 give 244 after integer division,
    // and 12200 does not fit.
    const long spare = (pageWidth - vp.MarginLeft - vp.MarginRight - FlexColumnsWidthRange(grid, firstCol, lastCol)) / 2;
    // Strictly more than 2 % a side: 4 % of the page free between the margins is not enough.
    if (spare * 50 > pageWidth) {
        fits = true;
        if (centred) grid.setColWidth(0, int(spare));
    } else {
        fits = false;
    }
}

void FlexFitColumnsToHeadingWords(platform::ReportGrid& grid, long firstCol, long lastCol) {
    if (grid.rows() < 1) return;
    const int row1 = grid.rows() > 1 ? grid.rowHeight(1) : 0;
    // A first body row of 255 twips gives a heading of 510, room for about two lines.
    const int headingHeight = row1 < 1 ? 540 : 2 * row1;
    const long step = firstCol <= lastCol ? 1 : -1;
    for (long c = firstCol; c != lastCol + step; c += step) {
        if (c < 0 || c >= grid.cols()) continue;
        const int col = int(c);
        const int oldWidth = grid.colWidth(col);
        // Columns of no width are left alone, as auto-sizing could bring them into view.
        if (oldWidth <= 0 || grid.column(col).hidden) continue;
        const QString heading = grid.text(0, col);
        // The cell holds only the longest word while the column is measured; the full heading goes
        // back right after.
        grid.setText(0, col, app::LongestWord(heading));
        platform::FlexAutoSizeCol(grid, col);
        grid.setText(0, col, heading);
        // A text column of 1200 twips measured at 1500 goes back to 1200, while a column of
        // doubles keeps the 1500.
        if (grid.colWidth(col) > oldWidth && grid.column(col).dataType != platform::TypeDouble)
            grid.setColWidth(col, oldWidth);
    }
    grid.setRowHeight(0, headingHeight);
}

void FlexSetFontSizeRange(platform::ReportGrid& grid, long row1, long col1, long row2, long col2, double size) {
    grid.forRange(int(row1), int(col1), int(row2), int(col2), [size](platform::GridCell& cell) {
        cell.fontSize = float(size);
    });
}

void ReduceFontToFit(platform::ReportGrid& grid, const RenderedDocument& vp, long firstCol, long lastCol, bool& fits,
                     const LayoutFlags& layout) {
    // Starts from the grid's own font size, not the cells'. A size of 8.25 rounds to 8, so the
    // first try is 7 points.
    long size = std::lround(grid.font().size);
    platform::ui().setWaitCursor(true);
    const bool redraw = grid.redraw();
    grid.setRedraw(false);
    // Ends in every case: each pass takes a point off, and below 1 the flag is set without a
    // check.
    while (!fits) {
        --size;
        if (size < 1) {
            fits = true;  // printed at 1 point without further fitting
            break;
        }
        // All cells get the same size, so differences between them are lost on paper; the screen's
        // sizes return through GridLayoutKeeper.
        if (grid.rows() > 0 && grid.cols() > 0)
            FlexSetFontSizeRange(grid, 0, 0, grid.rows() - 1, grid.cols() - 1, double(size));
        FlexFitColumnsToHeadingWords(grid, firstCol, lastCol);
        CheckPageFit(grid, vp, firstCol, lastCol, fits, layout[0]);
    }
    grid.setRedraw(redraw);
    platform::ui().setWaitCursor(false);
}

void SmartPrintFit(platform::ReportGrid& grid, RenderedDocument& vp, long firstCol, long lastCol, bool& fits,
                   const LayoutFlags& layout) {
    if (!fits && layout[2]) {
        FlexFitColumnsToHeadingWords(grid, firstCol, lastCol);
        CheckPageFit(grid, vp, firstCol, lastCol, fits, layout[0]);
    }
    if (!fits && layout[3] && vp.Orientation == 0) {
        // Landscape widens a Letter page from 12240 to 15840 twips. It stays even when the report
        // still does not fit, so the font is then reduced against the wider page.
        vp.Orientation = 1;
        CheckPageFit(grid, vp, firstCol, lastCol, fits, layout[0]);
    }
    if (!fits && layout[4]) ReduceFontToFit(grid, vp, firstCol, lastCol, fits, layout);
}

int FlexRendertoVP(platform::ReportGrid& grid, RenderedDocument& vp, const SpecialFlags& special) {
    // Errors are handled by this runner, so after an Abort here the function returns normally and
    // FlextoVPPrint still goes on to put the grid back.
    platform::StepRunner runner([](const platform::RuntimeError& e) {
        platform::ui().setWaitCursor(false);
        return platform::StandardErrorText(e.number(), e.description(), QStringLiteral("in FlexRendertoVP"));
    });
    runner.step([&] { vp.StartDoc(); });
    // The blank space before the first printed column is column 0's width (the centring) when it is not printed.
    runner.step([&] {
        const int left = FirstExportCol(grid) > 0 && grid.cols() > 0 ? grid.colWidth(0) : 0;
        vp.RenderControl(grid, special[0], special[2], left);
    });
    runner.step([&] { vp.EndDoc(); });
    // Only the first page is laid out here: the rest come as they are asked for.
    const bool pages = vp.HasPage(1);
    // Tested before the message, so that a user who chose Abort does not also get the box about
    // missing pages.
    if (runner.aborted()) return vp.PagesLaidOut();
    if (!pages) app::PlainBox(QStringLiteral("No pages to print.\r\n\r\nVerify default printer."));
    return vp.PagesLaidOut();
}

void FlextoVPPrint(platform::ReportGrid& grid, RenderedDocument& vp, const LayoutFlags& layout,
                   const SpecialFlags& special) {
    platform::StepRunner runner([&runner](const platform::RuntimeError& e) {
        platform::ui().setWaitCursor(false);
        return platform::StandardErrorText(e.number(), e.description(),
                                           QStringLiteral("in FlextoVPPrint in phase") + runner.phase());
    });
    // Must come before the first check, which already sets column 0 to width 0. Its destructor
    // also covers the early returns below.
    GridLayoutKeeper keeper(grid);
    const bool reportGrid = GLOBAL.Rpt.faReport.get() == &grid;
    bool fits = false;
    const long lastCol = grid.cols() - 1;
    // Gives false only after Abort; an ignored error lets the next phase start with whatever the
    // failed one left.
    const auto phase = [&](const char* letter, const std::function<void()>& work) {
        runner.setPhase(QString::fromLatin1(letter));
        runner.step(work);
        return !runner.aborted();
    };
    if (!phase("A", [&] {
            platform::ui().setWaitCursor(true);
            if (special[2]) {
                // The report's own grid has its merging switched by the report code, another grid
                // directly; phase E undoes it the same way.
                if (reportGrid) report::ShowMergedColumns(true);
                else grid.setMergeCells(1);
            }
        }))
        return;
    if (!phase("B", [&] { CheckPageFit(grid, vp, 1, lastCol, fits, layout[0]); })) return;
    if (!phase("C", [&] {
            // Without smart print a report that is too wide is rendered at its present widths.
            if (fits || !layout[1]) return;
            // Must precede the fitting, or the reduced sizes would be kept as the screen's.
            if (layout[4]) keeper.keepFonts();
            SmartPrintFit(grid, vp, 1, lastCol, fits, layout);
        }))
        return;
    // Merging, widths and fonts must hold until here, because this is where the document copies
    // the grid.
    if (!phase("D", [&] { FlexRendertoVP(grid, vp, special); })) return;
    if (!phase("E", [&] {
            if (special[2]) {
                if (reportGrid) report::ShowMergedColumns(false);
                else grid.setMergeCells(0);
            }
        }))
        return;
    // Column 0 and whatever else fitting narrowed or shrank come back as they were on screen.
    if (!phase("F", [&] { keeper.restore(); })) return;
    phase("G", [&] { platform::ui().setWaitCursor(false); });
}

}  // namespace output
