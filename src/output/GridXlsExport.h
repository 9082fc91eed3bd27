#pragma once
// The report grid as a legacy spreadsheet file (.xls): one BIFF8 worksheet in a compound document. Every row of
// the grid (hidden rows marked hidden) and the columns from the first export column (hidden ones marked hidden),
// each cell with its stored text, bold and underline, its horizontal alignment and the column widths. A text that
// is a plain number which reads back to the same text is written as a number; every other text stays text.
// The format holds at most 65,536 rows and 256 columns; a larger grid is refused.
#include <QByteArray>
#include <QString>

namespace platform {
class ReportGrid;
}

namespace output {

QByteArray GridAsXls(const platform::ReportGrid& grid, const QString& sheetName = QStringLiteral("Sheet1"));
// Replaces the file; raises RuntimeError when it cannot be written or the grid does not fit.
void SaveGridAsXls(const platform::ReportGrid& grid, const QString& path);

}  // namespace output
