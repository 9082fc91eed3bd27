/*
 * Turns a profile grid into rows of plain text, lays those rows out in a report grid and sends
 * that to the print dialog. ProfileRows makes the texts, and PrintRows passes them through
 * RowsToGrid before printing.
 */
#include "users/ui/ProfilePrinting.h"

#include <QLocale>
#include <algorithm>
#include <vector>

#include "output/ui/GridPrinting.h"
#include "platform/Clock.h"
#include "platform/DateValues.h"
#include "platform/ReportGrid.h"

namespace users {

QString PrintTitle(const QString& text) {
    // The date and time in the general format: the short date and the long time.
    const QDateTime now = platform::CurrentDateTime();
    return text + QStringLiteral("     ") + platform::FormatDate(now.date(), QStringLiteral("General Date")) +
           QLatin1Char(' ') + platform::LongTimeText(now.time());
}

QList<QStringList> ProfileRows(const ProfileGrid& g, int first, int last, bool infoRows) {
    QList<QStringList> out;
    for (int r = 0; r < g.rows(); ++r) {
        if (r >= 1 && r <= 3 && !infoRows) continue;
        QStringList cells;
        QString name = g.text(r, 1);
        // Names are indented two blanks per outline level; a function row counts as level 3, so it
        // gets six.
        if (r >= kFirstOutlineRow) name = QString((g.isNode(r) ? g.level(r) : 3) * 2, QLatin1Char(' ')) + name;
        cells << g.text(r, 0) << name;
        // A last column beyond the grid is cut to the columns that exist.
        for (int c = first; c <= last && c < g.cols(); ++c) {
            const int k = g.check(r, c);
            if (k == Checked) cells << QStringLiteral("[X]");
            else if (k == Unchecked) cells << (g.text(r, c) == QLatin1String("*") ? QStringLiteral("[*]") : QStringLiteral("[ ]"));
            else cells << g.text(r, c);
        }
        out << cells;
    }
    return out;
}

// Clears the grid first, and rows may differ in length: the longest one sets the column count.
// With no rows, no heading row is fixed.
void RowsToGrid(const QList<QStringList>& rows, platform::ReportGrid& grid) {
    int columns = 0;
    for (const QStringList& row : rows) columns = std::max(columns, int(row.size()));
    grid.clear(int(rows.size()), columns);
    grid.setFixedRows(rows.isEmpty() ? 0 : 1);
    grid.setFixedCols(0);
    std::vector<int> widest(size_t(columns), 0);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            grid.setText(r, c, rows[r][c]);
            widest[size_t(c)] = std::max(widest[size_t(c)], int(rows[r][c].size()));
        }
    constexpr int kTwipsPerCharacter = 120;  // an average character of the grid's font
    // Two characters are added as padding: a longest text of 10 characters gives (10 + 2) * 120 =
    // 1440 twips.
    for (int c = 0; c < columns; ++c) grid.setColWidth(c, (widest[size_t(c)] + 2) * kTwipsPerCharacter);
}

int PrintRows(const QString& title, const QList<QStringList>& rows, int leftMarginTwips, int topMarginTwips,
              QWidget* parent) {
    platform::ReportGrid grid;
    RowsToGrid(rows, grid);
    QString heading = title;
    heading.replace(QLatin1Char('|'), QLatin1Char('/'));  // one part, at the left
    return output::FlexPrintGrid(grid, title, parent,
                                 {heading, QMargins(leftMarginTwips, topMarginTwips, leftMarginTwips, topMarginTwips)});
}

}  // namespace users
