#pragma once
// The report grid as a text file: the visible rows (the heading row included) and the visible columns from the
// first export column, one line per row ending CR LF, in code page 1252. The end of the name (case ignored)
// chooses the form: "CSV" each cell in double quotes separated by ",", "TXT" in double quotes separated by TAB,
// anything else unquoted separated by one blank. A quote inside a quoted cell is doubled (else the cell would end
// there and split); unquoted cells keep theirs as they stand. A cell is written as the grid shows it
// (ExportedCellText).
#include <QString>

namespace platform {
class ReportGrid;
}

namespace output {

// A cell's text in the text files: the text as the grid shows it, so that the numbers of a column, which the grid
// shows through the column's number format, are written one way ("75,398" whether the cell holds "75398" or
// "75,398"); a cell of nothing but blanks is empty. A cell an engine wrote as a formula holds the value the formula
// gives (FormulaCellText, output/SheetFormulas.h).
QString ExportedCellText(const platform::ReportGrid& grid, int row, int col);
// The bytes SaveGridAsText writes for that name.
QByteArray GridAsText(const QString& path, const platform::ReportGrid& grid);
// Replaces the file; a file that cannot be written raises RuntimeError (nothing is reported as saved).
void SaveGridAsText(const QString& path, const platform::ReportGrid& grid);

// The grid's own text save: its rows and columns from the first, the fixed cells included, the stored texts
// separated by the separator (TAB or ","), each line ended by CR LF, in code page 1252. Rows and columns hidden
// from the user stay out of the file, as they are out of sight. A cell holding the separator, a double quote or a
// line break is put in double quotes with its own quotes doubled, so that it reads back as one cell.
QByteArray GridOwnText(const platform::ReportGrid& grid, QChar separator);

}  // namespace output
