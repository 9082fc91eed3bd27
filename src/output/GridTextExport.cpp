#include "output/GridTextExport.h"


#include "output/GridExportCells.h"
#include "platform/ErrorBox.h"
#include "platform/FileReplacement.h"
#include "platform/ReportGrid.h"
#include "platform/RuntimeErrors.h"

namespace output {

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
            // A quote inside a quoted cell is written twice, so that the cell reads back whole.
            if (quoted) line += QLatin1Char('"') + QString(grid.text(r, c)).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
            else line += grid.text(r, c);
        }
        text += line + QStringLiteral("\r\n");
    }
    return ToWindows1252(text);
}

void SaveGridAsText(const QString& path, const platform::ReportGrid& grid) {
    const QByteArray bytes = GridAsText(path, grid);
    platform::WriteWholeFileOrRaise(path, bytes);
}

}  // namespace output
