#include "output/GridTools.h"

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>

#include "app/CommonArea.h"
#include "platform/NumberFormat.h"
#include "platform/ReportGrid.h"
#include "platform/UiService.h"
#include "report/ReportGridInterface.h"

namespace output {

namespace {
constexpr int kLowRow = 16;      // rows lower than this count as hidden (twips)
constexpr int kNarrowCol = 15;   // columns this narrow or narrower count as hidden (twips)
const QString kCrLf = QStringLiteral("\r\n");

void toClipboard(const QString& text) {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QClipboard* clipboard = app->clipboard();
        clipboard->clear();
        clipboard->setText(text);
    }
}

// A typed amount: "$" and "%" dropped, "(x)" read as -x, thousands separators accepted; text gives 0.
double cellAmount(const QString& text) {
    QString t = text.trimmed();
    t.remove(QLatin1Char('$')).remove(QLatin1Char('%')).remove(QLatin1Char(','));
    bool negative = false;
    if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) {
        negative = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) return 0;
    return negative ? -v : v;
}

void askCopy(const QString& title, const QString& text, const QString& value) {
    platform::MessageBoxRequest box{text, title, platform::MB_YESNOCANCEL, platform::MB_ICONQUESTION,
                                    platform::MB_DEFBUTTON2};
    if (platform::ui().messageBox(box) == platform::IDYES) toClipboard(value);
}

// Totals columns of the underlines: role 1 or 3, else the numeric columns.
std::vector<int> totalsColumns(const platform::ReportGrid& g) {
    std::vector<int> cols;
    for (int c = 1; c < g.cols(); ++c) {
        const long role = g.column(c).data.toLongLong();
        if (role == report::RoleTotal || role == report::RoleSubtotalOnly) cols.push_back(c);
    }
    if (cols.empty())
        for (int c = 1; c < g.cols(); ++c) {
            const int type = g.column(c).dataType;
            if (type == platform::TypeSingle || type == platform::TypeDouble) cols.push_back(c);
        }
    return cols;
}
}  // namespace

GridSelection FlexGetSelection(const platform::ReportGrid& g) {
    return {g.currentRow(), g.currentCol(), g.rowSel(), g.colSel()};
}

void FlexRestoreSelection(platform::ReportGrid& g, const GridSelection& s) {
    if (s.row < 0 || s.col < 0 || g.rows() == 0 || g.cols() == 0) {
        g.setCurrentCell(-1, -1);
        return;
    }
    auto r = [&](long v) { return static_cast<int>(std::clamp<long>(v, 0, g.rows() - 1)); };
    auto c = [&](long v) { return static_cast<int>(std::clamp<long>(v, 0, g.cols() - 1)); };
    g.select(r(s.row), c(s.col), r(s.rowSel < 0 ? s.row : s.rowSel), c(s.colSel < 0 ? s.col : s.colSel));
}

void FlexSelRowRange(const platform::ReportGrid& g, long& first, long& last) {
    if (g.currentRow() < 0) {
        first = 1;
        last = g.rows() - 1;
        return;
    }
    first = g.currentRow();
    last = g.rowSel() < 0 ? g.currentRow() : g.rowSel();
}

void FlexSelColRange(const platform::ReportGrid& g, long& first, long& last) {
    if (g.currentCol() < 0) {
        first = 1;
        last = g.cols() - 1;
        return;
    }
    first = g.currentCol();
    last = g.colSel() < 0 ? g.currentCol() : g.colSel();
}

bool FlexIsRangeSelected(const platform::ReportGrid& g) {
    if (g.currentRow() < 0 || g.currentCol() < 0) return false;
    return g.rowSel() != g.currentRow() || g.colSel() != g.currentCol();
}

bool FlexIsColumnHidden(const platform::ReportGrid& g, long col) {
    const int c = static_cast<int>(col);
    return g.column(c).hidden || g.colWidth(c) <= kNarrowCol;
}

bool FlexIsRowHidden(const platform::ReportGrid& g, long row) {
    const int r = static_cast<int>(row);
    return g.rowHidden(r) || g.rowHeight(r) < kLowRow;
}

void FlexHideRows(platform::ReportGrid& g, long firstRow, long lastRow, bool hide) {
    long a = std::max(0L, std::min(firstRow, lastRow)), b = std::min<long>(std::max(firstRow, lastRow), g.rows() - 1);
    g.setRedraw(false);
    for (long r = a; r <= b; ++r) {
        const int i = static_cast<int>(r);
        if (hide && !FlexIsRowHidden(g, r)) {
            g.setRowHidden(i, true);
        } else if (!hide && FlexIsRowHidden(g, r)) {
            g.setRowHidden(i, false);
            g.setRowHeight(i, -1);
        }
    }
    g.setRedraw(true);
}

void FlexHideCols(platform::ReportGrid& g, long firstCol, long lastCol, bool hide) {
    long a = std::max(0L, std::min(firstCol, lastCol)), b = std::min<long>(std::max(firstCol, lastCol), g.cols() - 1);
    g.setRedraw(false);
    for (long c = a; c <= b; ++c) {
        const int i = static_cast<int>(c);
        if (hide && !FlexIsColumnHidden(g, c)) {
            g.setColWidth(i, 0);
        } else if (!hide && FlexIsColumnHidden(g, c)) {
            if (g.column(i).hidden) g.setColHidden(i, false);
            report::FlexAutoSizeCol(g, c);
        }
    }
    g.setRedraw(true);
}

void FlexFreezeRows(platform::ReportGrid& g, long n) { g.setFrozenRows(static_cast<int>(n)); }

void FlexFreezeCols(platform::ReportGrid& g, long n) { g.setFixedCols(static_cast<int>(n + 1)); }

void FlexSelectAllCells(platform::ReportGrid& g) {
    if (g.rows() < 1 || g.cols() < 1) return;
    const int firstCol = g.fixedCols() == 1 && g.cols() > 1 ? 1 : 0;
    g.select(0, firstCol, g.rows() - 1, g.cols() - 1);
}

QString FlexSelectionText(const platform::ReportGrid& g) {
    if (g.currentRow() < 0 || g.currentCol() < 0) return QString();
    const int r1 = std::min(g.currentRow(), g.rowSel()), r2 = std::max(g.currentRow(), g.rowSel());
    const int c1 = std::min(g.currentCol(), g.colSel()), c2 = std::max(g.currentCol(), g.colSel());
    QStringList lines;
    for (int r = r1; r <= r2; ++r) {
        QStringList cells;
        for (int c = c1; c <= c2; ++c) cells << g.displayText(r, c);
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

void FlexCopyToClipboard(const platform::ReportGrid& g) {
    if (g.currentRow() < 0 || g.currentCol() < 0) return;
    platform::ui().setWaitCursor(true);
    toClipboard(FlexSelectionText(g));
    platform::ui().setWaitCursor(false);
}

void FlexSetBottomBorder(platform::ReportGrid& g, int width) {
    if (g.currentRow() < 0 || g.currentCol() < 0) return;
    g.forRange(g.currentRow(), g.currentCol(), g.rowSel(), g.colSel(),
               [width](platform::GridCell& c) { c.border = static_cast<uint8_t>(width); });
}

void FlexAutoSizeColRange(platform::ReportGrid& g, long firstCol, long lastCol) {
    for (long c = std::max(0L, std::min(firstCol, lastCol)); c <= std::max(firstCol, lastCol) && c < g.cols(); ++c)
        report::FlexAutoSizeCol(g, c);
}

void FlexAutoSizeAllCols(platform::ReportGrid& g) { FlexAutoSizeColRange(g, 0, g.cols() - 1); }

void FlexSetRangeUnderline(platform::ReportGrid& g, long row, long firstCol, long lastCol, bool on) {
    g.forRange(static_cast<int>(row), static_cast<int>(firstCol), static_cast<int>(row), static_cast<int>(lastCol),
               [on](platform::GridCell& c) {
                   if (on) c.flags |= 2;
                   else c.flags &= static_cast<uint8_t>(~2);
               });
}

void SetColumnHeading(long col, const QString& text) {
    auto& g = report::Grid();
    g.setText(0, static_cast<int>(col), text);
    FlexSetRangeUnderline(g, 0, col, col, !text.trimmed().isEmpty());
}

void FlexUnderlineTotals(platform::ReportGrid& g, bool on) {
    const std::vector<int> cols = totalsColumns(g);
    if (cols.empty()) return;
    g.setRedraw(false);
    for (int r = 2; r < g.rows(); ++r) {
        if (!g.isSubtotal(r) && !report::IsTotalRow(r)) continue;
        for (int c : cols) {
            if (g.isSubtotal(r) || report::IsSubtotalRow(r)) g.setBorder(r - 1, c, on ? platform::BorderSingle : 0);
            if (report::IsTotalRow(r)) g.setBorder(r, c, on ? platform::BorderDouble : 0);
        }
    }
    g.setRedraw(true);
}

void FlexRemoveTotalUnderlines(platform::ReportGrid& g) {
    if (g.rows() < 2 || g.cols() < 1) return;
    g.setRedraw(false);
    g.forRange(1, 0, g.rows() - 1, g.cols() - 1, [](platform::GridCell& c) { c.border = platform::BorderNone; });
    g.setRedraw(true);
}

void FlexCountVisibleRows(const platform::ReportGrid& g, const QString& title) {
    long first = 0, last = 0;
    FlexSelRowRange(g, first, last);
    long count = 0;
    for (long r = std::min(first, last); r <= std::max(first, last) && r < g.rows(); ++r)
        if (r >= 0 && !g.rowHidden(static_cast<int>(r))) ++count;
    platform::ui().messageBox(
        {title + QStringLiteral(" is ") + platform::Format(count, QStringLiteral("#,###")), title});
}

void SubtotalSelection(const platform::ReportGrid& g) {
    long r1 = 0, r2 = 0, c1 = 0, c2 = 0;
    FlexSelRowRange(g, r1, r2);
    FlexSelColRange(g, c1, c2);
    double sum = 0;
    for (long r = std::min(r1, r2); r <= std::max(r1, r2) && r < g.rows(); ++r) {
        if (r < 0 || g.rowHidden(static_cast<int>(r)) || g.rowHeight(static_cast<int>(r)) <= 0) continue;
        for (long c = std::min(c1, c2); c <= std::max(c1, c2) && c < g.cols(); ++c) {
            if (c < 0 || g.column(static_cast<int>(c)).hidden) continue;
            sum += cellAmount(g.text(static_cast<int>(r), static_cast<int>(c)));
        }
    }
    const QString value = platform::Format(sum, QStringLiteral("#,###.00"));
    askCopy(QStringLiteral("Subtotal"),
            QStringLiteral("Subtotal is ") + kCrLf + value + kCrLf + kCrLf + QStringLiteral("Copy subtotal to clipboard?"),
            value);
}

void DifferenceOfCells(const platform::ReportGrid& g) {
    // The first selected cell less the last one (the two ends of the selection).
    if (g.currentRow() < 0 || g.currentCol() < 0) return;
    const double a = cellAmount(g.text(g.currentRow(), g.currentCol()));
    const double b = cellAmount(g.text(g.rowSel(), g.colSel()));
    const QString value = platform::Format(a - b, QStringLiteral("#,###.00"));
    askCopy(QStringLiteral("Difference"),
            QStringLiteral("Difference is ") + kCrLf + value + kCrLf + kCrLf +
                QStringLiteral("Copy difference to clipboard?"),
            value);
}

}  // namespace output
