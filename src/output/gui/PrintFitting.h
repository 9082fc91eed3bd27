#pragma once
// Fitting the report grid to paper and rendering it into the print document (FlextoVPPrint and its steps).
// The steps work on the live grid; FlextoVPPrint puts every column width, the heading row's height and every
// cell's font size back once the document holds the fitted copy, so the screen keeps its layout.
#include <array>

namespace platform {
class ReportGrid;
}

namespace output {

class RenderedDocument;

// Layout flags: centred, smart print, reduce column width, change to landscape, reduce font size.
using LayoutFlags = std::array<bool, 5>;
// Special formatting flags: grid lines, border, merged columns.
using SpecialFlags = std::array<bool, 3>;

// The widths of the shown columns first..last (either order), in twips.
long FlexColumnsWidthRange(const platform::ReportGrid& grid, long firstCol, long lastCol);

// Column 0 gets width 0; the report fits when half the width left between the margins is more than 2 % of the
// page width; then, with centred, column 0 gets that half as its width.
void CheckPageFit(platform::ReportGrid& grid, const RenderedDocument& vp, long firstCol, long lastCol, bool& fits,
                  bool centred);
// Each shown column auto-fitted as if its heading were only its longest word; a column that would grow keeps its
// width unless it holds doubles. The heading row becomes twice row 1's height (540 twips when row 1 has none).
void FlexFitColumnsToHeadingWords(platform::ReportGrid& grid, long firstCol, long lastCol);
// Every cell of the range gets the font size.
void FlexSetFontSizeRange(platform::ReportGrid& grid, long row1, long col1, long row2, long col2, double size);
// One point smaller at a time until the report fits; below 1 point it goes on as if it fitted.
void ReduceFontToFit(platform::ReportGrid& grid, const RenderedDocument& vp, long firstCol, long lastCol, bool& fits,
                     const LayoutFlags& layout);
// Narrower columns, then landscape (from portrait only), then a smaller font, each only while it does not fit.
void SmartPrintFit(platform::ReportGrid& grid, RenderedDocument& vp, long firstCol, long lastCol, bool& fits,
                   const LayoutFlags& layout);
// Starts a document, renders the grid, ends it; "No pages to print." when no page came out. Answers the pages laid
// out so far (the first; 0 when none came out): the others are laid out as they are asked for.
int FlexRendertoVP(platform::ReportGrid& grid, RenderedDocument& vp, const SpecialFlags& special);
// Phases A to G: the grid made ready for paper, fitted, rendered, and put back as it was on screen.
void FlextoVPPrint(platform::ReportGrid& grid, RenderedDocument& vp, const LayoutFlags& layout,
                   const SpecialFlags& special);

}  // namespace output
