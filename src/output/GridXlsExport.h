#pragma once
// The report grid as a legacy spreadsheet file (.xls): one BIFF8 worksheet in a compound document. Every row of
// the grid (hidden rows marked hidden) and the columns from the first export column (hidden ones marked hidden),
// each cell as the grid shows it: a number or a date with the number format that shows it as the screen does, or
// its shown text (WorkbookCellValue, output/WorkbookCells.h, as in the .xlsx workbook), with bold and underline,
// its horizontal alignment and the lines the grid draws under and over it (a total's single or double underline)
// as borders; and the column widths. A cell an engine wrote as a formula holds the value the formula gives
// (output/SheetFormulas.h; the error it gives as text), not a live formula. The format holds at most 65,536 rows
// and 256 columns; a larger grid is refused. The lines of a leading text (the report's heading: date, name, title,
// period) come first in the first column, one a row, as in the .xlsx workbook (a line break at its end adds an empty
// row); the grid's rows follow.
#include <QByteArray>
#include <QString>

namespace platform {
class ReportGrid;
}

namespace output {

QByteArray GridAsXls(const platform::ReportGrid& grid, const QString& sheetName = QStringLiteral("Sheet1"),
                     const QString& leadingText = QString());
// Replaces the file; raises RuntimeError when it cannot be written or the grid does not fit.
void SaveGridAsXls(const platform::ReportGrid& grid, const QString& path, const QString& leadingText = QString());

}  // namespace output
