#pragma once
// Grid tools of the report window's Edit, Format and Data commands. The operations themselves are the grid
// toolkit's (platform/GridToolkit.h); output names them here for its callers and adds what needs the report grid.
#include <QString>

#include "platform/GridToolkit.h"

namespace output {

using platform::DifferenceOfCells;
using platform::FlexAutoSizeAllCols;
using platform::FlexAutoSizeColRange;
using platform::FlexCountVisibleRows;
using platform::FlexFreezeCols;
using platform::FlexFreezeRows;
using platform::FlexGetSelection;
using platform::FlexHideCols;
using platform::FlexHideRows;
using platform::FlexIsColumnHidden;
using platform::FlexIsRangeSelected;
using platform::FlexIsRowHidden;
using platform::FlexRemoveTotalUnderlines;
using platform::FlexRestoreSelection;
using platform::FlexSelColRange;
using platform::FlexSelectAllCells;
using platform::FlexSelRowRange;
using platform::FlexSetBottomBorder;
using platform::FlexSetRangeUnderline;
using platform::FlexSetSelection;
using platform::FlexSetTopBorder;
using platform::FlexUnderlineTotals;
using platform::GridSelection;
using platform::SubtotalSelection;

// Copy of the report grid's selected cells (platform::FlexSelectionText): a formula an engine wrote goes as the
// value it gives (FormulaCellText, output/SheetFormulas.h), every other cell as shown. Pasted anywhere, the figure
// is the formula's: its cell names would name other cells where the copy lands.
QString ReportCopyText(const platform::ReportGrid& grid);
// ReportCopyText to the clipboard (nothing when the grid has no current cell).
void FlexCopyToClipboard(const platform::ReportGrid& grid);

// The heading cell (row 0) of the report grid's column gets the text, underlined unless it is blanks only.
void SetColumnHeading(long col, const QString& text);

// A list grid's column widths and sort orders in a section of the main settings file: keys "<i+1>ColWidth" and
// "<i+1>ColSort" for each column i of firstCol..lastCol, written as numbers (a leading blank when not negative).
void SaveGridColumnSettings(const QString& section, const platform::ReportGrid& grid, long firstCol, long lastCol);
// Reads them back: a sort from 1 to 7 is applied and sets sorted; the widths are applied only when one of them is
// above 100 twips (a section without widths keeps the grid's own). Missing values read as 0.
void LoadGridColumnSettings(const QString& section, platform::ReportGrid& grid, long firstCol, long lastCol,
                            bool& sorted);

}  // namespace output
