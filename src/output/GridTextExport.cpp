#include "output/GridTextExport.h"

#include <optional>
#include <utility>

#include "app/Hourglass.h"
#include "output/GridExportCells.h"
#include "output/SheetFormulas.h"
#include "platform/ErrorBox.h"
#include "platform/FileReplacement.h"
#include "platform/ReportGrid.h"
#include "platform/RuntimeErrors.h"

namespace output {

QString ExportedCellText(const platform::ReportGrid& grid, int row, int col) {
    // A formula an engine wrote is written as the value it gives (output/SheetFormulas.h).
    if (std::optional<QString> value = FormulaCellText(grid, row, col)) return *std::move(value);
    const QString& text = grid.text(row, col);
    if (text.trimmed().isEmpty()) return QString();
    // The column's number format, where the grid shows the cell through it, writes the number: an engine may store
    // "75398" in one row and "124,228" in another, and the column shows both as "75,398" and "124,228".
    return grid.displayText(row, col);
}

namespace {
// A cell in quotes; a quote inside it written twice, so that the cell reads back whole.
QString QuotedCell(const QString& cell) {
    return QLatin1Char('"') + QString(cell).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}
}  // namespace

QByteArray GridAsText(const QString& path, const platform::ReportGrid& grid) {
    const QString kind = path.right(3).toUpper();
    const bool quoted = kind == QLatin1String("CSV") || kind == QLatin1String("TXT");
    const QString separator = kind == QLatin1String("CSV")   ? QStringLiteral(",")
                              : kind == QLatin1String("TXT") ? QStringLiteral("\t")
                                                             : QStringLiteral(" ");
    QString text;
    for (int r = 0; r < grid.rows(); ++r) {
        if (IsRowHidden(grid, r)) continue;
        QString line;
        bool first = true;
        for (int c = FirstExportCol(grid); c < grid.cols(); ++c) {
            if (IsColumnHidden(grid, c)) continue;
            if (!first) line += separator;
            first = false;
            const QString cell = ExportedCellText(grid, r, c);
            line += quoted ? QuotedCell(cell) : cell;
        }
        text += line + QStringLiteral("\r\n");
    }
    return ToWindows1252(text);
}

QByteArray GridOwnText(const platform::ReportGrid& grid, QChar separator) {
    QString text;
    for (int r = 0; r < grid.rows(); ++r) {
        if (IsRowHidden(grid, r)) continue;
        QStringList cells;
        for (int c = 0; c < grid.cols(); ++c) {
            if (IsColumnHidden(grid, c)) continue;
            const QString& cell = grid.text(r, c);
            const bool splits = cell.contains(separator) || cell.contains(QLatin1Char('"')) ||
                                cell.contains(QLatin1Char('\r')) || cell.contains(QLatin1Char('\n'));
            cells << (splits ? QuotedCell(cell) : cell);
        }
        text += cells.join(separator) + QStringLiteral("\r\n");
    }
    return ToWindows1252(text);
}

// A failed write raises and leaves the old file whole (the text is made first and written in one piece): no
// lines of a half-written report stay behind, and the caller's box gives the error and then "Writing file:" and
// the path.
void SaveGridAsText(const QString& path, const platform::ReportGrid& grid) {
    const app::ScopedHourglass wait;  // while the file is written
    const QByteArray bytes = GridAsText(path, grid);
    platform::WriteWholeFileOrRaise(path, bytes);
}

}  // namespace output
