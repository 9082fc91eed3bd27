#pragma once
// The report grid as a spreadsheet workbook (.xlsx, written by libxlsxwriter), and "Export to Excel": the same
// workbook in a temporary file opened with the desktop's program for spreadsheets.
#include <QString>

namespace platform {
class ReportGrid;
}

namespace output {

// The cells handed over: the visible rows (the heading row included) and the visible columns from the first
// export column, each with its displayed text (line breaks removed). Amount texts ("1,234.50", "-7.25",
// "(7.25)") and plain numbers go in as numbers showing the same text; everything else as text. The lines of the
// leading text come first, one a row (a line break at its end adds an empty row). Bold and underline carry over.
// Raises RuntimeError when the file cannot be written.
void SaveGridAsXlsx(const platform::ReportGrid& grid, const QString& path, const QString& leadingText = QString());
// Writes the workbook to a new temporary file (kept for the spreadsheet program) and opens it. Errors show an
// Abort/Retry/Ignore box ending "Exporting to Excel". Answers the file written ("" when nothing was).
QString ExportGridToExcel(const platform::ReportGrid& grid, const QString& leadingText);

}  // namespace output
