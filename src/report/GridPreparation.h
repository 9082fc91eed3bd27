#pragma once
// Grid preparation before a run, and the finish after it: formats, auto-fit, and the layout the user saved for
// the report in the report settings file, matched to the fresh grid by column key (widths, names, order) and by
// column position (totals, breaks, sort).
#include <QString>

namespace report {

// Contents and formats cleared (rows and columns stay until the engine's column setup), used-row count 0,
// Show Totals not ticked.
void ClearReportGrid();
// How many times the grid was cleared for a report: a search's position reached belongs to one report.
int ReportGridsCleared();
// A report put on the grid other than by a run (a saved report file opened): counted as the grid cleared for it.
void CountReportOnGrid();
// The grid's font and colours from the report setup (QXWIN.INI "Report Setup": FontName, FontSize, FontBold,
// FontItalic, ForeColor, BackColor; Arial 9 black on white when not set).
void ApplyBodyFont();
// Total lines bold and shaded as the Format menu says, cell (0, 0) three blanks, data rows at the default height,
// every column auto-fitted, the saved layout, and the grid centred in the report window.
void FinishReportGrid();
// The first data cell current (row 1 when the grid has data rows, column 1 when it has data columns).
void SetFirstCellCurrent();
// The report window's Edit, Format and Data menus enabled or disabled together.
void EnableReportMenus(bool enabled);
// Whether the report window holds a report: one was run or opened (the menus enabled) and its grid has cells.
bool ReportOnWindow();
// Whether the grid holds anything to print or save (rows and columns); without, one box says there is no report
// and the caller writes nothing. `command` names what was asked ("Print Preview").
bool ReportToOutput(const QString& command);
// The text of the report window's status bar.
void SetStatusText(const QString& text);
// Right-aligned amounts of double columns written formatted with one blank after them.
void MoveAmountsLeft();
// The saved layout of the current report (errors: Abort/Retry/Ignore "While Using Report Settings").
void ApplyReportSettings();

}  // namespace report
