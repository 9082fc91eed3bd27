#pragma once
// The report grid as a spreadsheet workbook (.xlsx, written by libxlsxwriter), and "Export to Excel": the same
// workbook in a temporary file opened with the desktop's program for spreadsheets. The workbook writer is a library
// of its own beside the core (orbisk_xlsx), so that a run that writes no workbook does not load libxlsxwriter.
#include <QString>

namespace platform {
class ReportGrid;
}

namespace output {

// The cells handed over: the rows without the hidden mark (the heading row included) and the columns without it
// from the first export column, each with its displayed text (line breaks removed). Each cell goes in as
// WorkbookCellValue (output/WorkbookCells.h) makes it: a number the grid shows, with the number format that shows it
// as the grid does (the sheet's sums agree with its totals as the screen's figures do), a date in the form it is
// shown, else text; a blank cell stays empty. The lines of the leading text come first, one a row (a line break at
// its end adds an empty row). Bold, italic and underline carry over, and so do the cell's alignment (left, centre,
// right; the general one is the sheet's own) and the lines the grid draws under and over a cell (a total's single
// or double underline) as the cell's borders. tabsAsBlanks: a TAB in a cell becomes a blank (as in the exported
// text). Raises RuntimeError when the file cannot be written.
// A cell marked as a formula by its engine (data platform::kFormulaCellMark) goes in as a live formula, its cell
// references (A1 names of grid cells: grid column 1 is A, the heading row is row 1) turned into the cells they
// landed on, and with the value it gives stored beside it (output/SheetFormulas.h; the error it gives, "#NUM!",
// where it gives none), so that a program that shows stored values shows the figure a recalculation shows; a
// reference to a cell that is not handed over, or a formula of no form the program knows, makes the formula plain
// text. No other text ever becomes a formula.
void SaveGridAsXlsx(const platform::ReportGrid& grid, const QString& path, const QString& leadingText = QString(),
                    bool tabsAsBlanks = false);
// The text "Export to Excel" hands over: the leading text, then per row without the hidden mark the displayed
// texts of the columns without it from the first export column, a TAB after each of them that is not the grid's
// last column, CR LF at the grid's last column (hidden or not). Line breaks in a cell are removed and a TAB
// becomes a blank, so that every cell stays one cell. A formula's cell references name the cells where the rows
// land when the text is pasted at the sheet's first cell (below the leading text's lines), as in the workbook.
QString GridAsExcelText(const platform::ReportGrid& grid, const QString& leadingText);
// The text on the clipboard (emptied first), for pasting into a spreadsheet.
void ExcelPasteText(const QString& text);
// The text on the clipboard, and the same cells as a workbook in a new temporary file (kept for the spreadsheet
// program) opened with the desktop's program for it. Errors show an Abort/Retry/Ignore box ending "Exporting to
// Excel". Answers the file written ("" when nothing was).
// When the desktop has no program for the file, a box names the file, says that no program is set up for .xlsx
// files and that the file is kept (NoSpreadsheetProgramText).
QString ExportGridToExcel(const platform::ReportGrid& grid, const QString& leadingText);
// The box of a workbook that no program of the desktop opens.
QString NoSpreadsheetProgramText(const QString& path);
// Export to Excel of the report: the report with its heading lines above it, opened in the desktop's spreadsheet
// program. Answers the temporary file ("" when nothing was written).
QString ExportReportToExcel();

// Adds the report's workbook file (.xlsx) of Save As, its heading lines above the grid, to what InstallReportWriters
// installs (output/ReportOutput.h).
void InstallWorkbookWriter();

}  // namespace output
