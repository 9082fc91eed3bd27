/*
 * Works on a QTableWidget as a spreadsheet with cells addressed by column then row, counted from
 * 1, and turns these into Qt's row-then-column indexes counted from 0. All state lives in the
 * widget and its items, so a cell without an item has no type or bold to keep and reads as empty
 * text. Copying and printing both walk the table in Qt's own indexes and leave out hidden columns.
 * Printing first fixes the scale, then the font, then the row height, and from these the page
 * layout that the drawing loop follows.
 */
#include "platform/ui/SpreadGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QPainter>
#include <QTableWidget>
#include <algorithm>
#include <vector>

#include "platform/ErrorBox.h"
#include "platform/RuntimeErrors.h"
#include "platform/UiService.h"
#include "platform/ui/PrintJob.h"

namespace platform {

namespace {
// Item data slot that holds the cell type; other code that stores data on these items must keep
// off this role.
constexpr int kCellTypeRole = Qt::UserRole + 40;
}

void SetSpreadCellType(QTableWidget* grid, int col, int row, SpreadCellType type) {
    QTableWidgetItem* item = grid && col >= 1 && row >= 1 ? grid->item(row - 1, col - 1) : nullptr;
    if (!item) return;
    item->setData(kCellTypeRole, int(type));
    const bool right = type == SpreadCellType::Float || type == SpreadCellType::Integer || type == SpreadCellType::Date;
    item->setTextAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

SpreadCellType SpreadCellTypeOf(const QTableWidget* grid, int col, int row) {
    const QTableWidgetItem* item = grid && col >= 1 && row >= 1 ? grid->item(row - 1, col - 1) : nullptr;
    const QVariant v = item ? item->data(kCellTypeRole) : QVariant();
    // A cell whose type was not set has no value under the role and answers Default, as does a
    // missing item.
    return v.isValid() ? SpreadCellType(v.toInt()) : SpreadCellType::Default;
}

void GotoSpreadCell(QTableWidget* grid, int col, int row) {
    if (!grid || col < 1 || row < 1 || row > grid->rowCount() || col > grid->columnCount()) return;
    grid->setCurrentCell(row - 1, col - 1);
    if (grid->isVisible() && grid->isEnabled()) grid->setFocus();
}

void SetSpreadCellBold(QTableWidget* grid, int col, int row, bool bold) {
    // Row 0 passes because it means the headings, while column 0 has no counterpart and is
    // refused.
    if (!grid || col < -1 || row < -1 || col == 0) return;
    // A -1 widens to the full range from 1, so headings change only when row is 0. With 10 rows,
    // row -1 and col 2 give r 1 to 10 and c 2 to 2.
    const int r0 = row == -1 ? 1 : row, r1 = row == -1 ? grid->rowCount() : row;
    const int c0 = col == -1 ? 1 : col, c1 = col == -1 ? grid->columnCount() : col;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            QTableWidgetItem* item = r == 0 ? grid->horizontalHeaderItem(c - 1) : grid->item(r - 1, c - 1);
            if (!item) continue;
            QFont font = item->font();
            // Setting a font makes the table report the item as changed, so cells already in the
            // wanted weight are left alone.
            if (font.bold() == bold) continue;
            font.setBold(bold);
            item->setFont(font);
        }
}

bool IsSpreadCellBold(const QTableWidget* grid, int col, int row) {
    // Here -1 is no wildcard: it leads to an index outside the table, which gives no item and so
    // false.
    const QTableWidgetItem* item =
        !grid ? nullptr : row == 0 ? grid->horizontalHeaderItem(col - 1) : grid->item(row - 1, col - 1);
    return item && item->font().bold();
}

bool IsSpreadBlockSelected(const QTableWidget* grid) {
    if (!grid) return false;
    const QList<QTableWidgetSelectionRange> ranges = grid->selectedRanges();
    // Two single cells picked apart form two ranges and count as a block; one lone cell does not.
    return ranges.size() > 1 || (ranges.size() == 1 && (ranges[0].rowCount() > 1 || ranges[0].columnCount() > 1));
}

bool CopySpreadToClipboard(QTableWidget* grid, const QString& title) {
    if (!grid) return false;
    const bool block = IsSpreadBlockSelected(grid);
    MessageBoxRequest ask;
    ask.text = QStringLiteral("Copy") + (block ? QStringLiteral(" selected text") : QString()) +
               QStringLiteral(" to Clipboard?");
    ask.title = title;
    ask.buttons = MB_OKCANCEL;
    ask.icon = MB_ICONQUESTION;
    if (ui().messageBox(ask) != IDOK) return false;
    ui().setWaitCursor(true);
    QClipboard* clipboard = QApplication::clipboard();
    if (clipboard) clipboard->clear();
    QList<QTableWidgetSelectionRange> ranges = grid->selectedRanges();
    // Three rows and two columns give the range 0,0 to 2,1. An empty table gives a bottom row of
    // -1, so the loops add nothing.
    if (!block) ranges = {QTableWidgetSelectionRange(0, 0, grid->rowCount() - 1, grid->columnCount() - 1)};
    QString text;
    for (const QTableWidgetSelectionRange& range : ranges)
        for (int r = range.topRow(); r <= range.bottomRow(); ++r) {
            QStringList cells;
            for (int c = range.leftColumn(); c <= range.rightColumn(); ++c) {
                if (grid->isColumnHidden(c)) continue;
                const QTableWidgetItem* item = grid->item(r, c);
                // A missing item still adds an empty text, which keeps later cells under their own
                // column.
                cells << (item ? item->text() : QString());
            }
            text += cells.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
        }
    if (clipboard) clipboard->setText(text);
    // The whole sheet was a block of its own for the copy; it is not left selected.
    if (!block) grid->clearSelection();
    ui().setWaitCursor(false);
    return true;
}

SpreadPages PaginateSpread(int rows, int pageHeight, int rowHeight) {
    SpreadPages p;
    // One row's height goes to the header: 1000 high with rows of 30 gives 33 - 1 = 32 data rows.
    // The minimum of 1 keeps the division below valid.
    p.rowsPerPage = rowHeight > 0 ? std::max(1, pageHeight / rowHeight - 1) : 1;
    // Rounds up: 70 rows at 32 a page give 101 / 32 = 3 pages. An empty sheet still gets one page,
    // with the header alone.
    p.pages = rows <= 0 ? 1 : (rows + p.rowsPerPage - 1) / p.rowsPerPage;
    return p;
}

int PrintSpread(QTableWidget* grid, const QString& title) {
    if (!grid) return 0;
    int pages = 0;
    StepRunner run([&title](const RuntimeError& e) {
        return StandardErrorText(e.number(), e.description(), QStringLiteral("Printing: ") + title);
    });
    run.step([&] {
        // Set to the real count only after the job has ended, so an error on the way leaves 0.
        pages = 0;
        std::vector<int> cols;
        int sheetWidth = 0;
        for (int c = 0; c < grid->columnCount(); ++c)
            if (!grid->isColumnHidden(c) && grid->columnWidth(c) > 0) {
                cols.push_back(c);
                sheetWidth += grid->columnWidth(c);
            }
        PrintJob job(title);
        job.begin();
        QPainter& p = job.painter();
        const QRect page = job.pageRect();
        // Screen pixels to the printer's: 96 to the inch, shrunk further when the sheet is wider than the paper.
        double scale = job.resolution() / 96.0;
        // At 600 dots an inch the scale is 6.25; a sheet 1000 wide would need 6250, so on paper
        // 4800 wide it drops to 4.8.
        if (sheetWidth * scale > page.width() && sheetWidth > 0) scale = double(page.width()) / sheetWidth;
        QFont font = grid->font();
        // The font shrinks only by the fit to the paper, since points already allow for
        // resolution: 4.8 * 96 / 600 = 0.768 turns 10 points into 7.68.
        font.setPointSizeF(std::max(4.0, font.pointSizeF() * scale * 96.0 / job.resolution()));
        p.setFont(font);
        // Measured with the painter's font, so the font must be set before this.
        const int rowHeight = std::max(1, int(p.fontMetrics().height() * 1.4));
        const SpreadPages layout = PaginateSpread(grid->rowCount(), page.height(), rowHeight);
        auto drawRow = [&](int y, auto textOf, bool header) {
            int x = 0;
            QFont f = font;
            f.setBold(header);
            p.setFont(f);
            for (int c : cols) {
                // Widths are cut to whole dots and x advances by the cut width, so neighbouring
                // cells share an edge without gaps.
                const int w = int(grid->columnWidth(c) * scale);
                const QRect cell(x, y, w, rowHeight);
                p.drawRect(cell);
                p.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft, textOf(c));
                x += w;
            }
        };
        for (int n = 0; n < layout.pages; ++n) {
            if (n > 0) job.newPage();
            drawRow(0, [grid](int c) {
                const QTableWidgetItem* h = grid->horizontalHeaderItem(c);
                return h ? h->text() : QString();
            }, true);
            // Page n = 2 of 70 rows at 32 a page runs from row 64 up to, not including, 70; the
            // first of them is drawn one row height down, below the header.
            const int first = n * layout.rowsPerPage;
            const int last = std::min(grid->rowCount(), first + layout.rowsPerPage);
            for (int r = first; r < last; ++r)
                drawRow((r - first + 1) * rowHeight, [grid, r](int c) {
                    const QTableWidgetItem* item = grid->item(r, c);
                    return item ? item->text() : QString();
                }, false);
        }
        job.end();
        pages = layout.pages;
    });
    return pages;
}

}  // namespace platform
