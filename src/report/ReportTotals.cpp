#include "report/ReportTotals.h"

#include <vector>

#include "app/CommonArea.h"
#include "platform/ErrorBox.h"
#include "platform/GridToolkit.h"
#include "platform/ReportGrid.h"
#include "report/GridPreparation.h"
#include "report/ReportGridInterface.h"

namespace report {

namespace {
int Role(const platform::ReportGrid& g, int col) { return static_cast<int>(g.column(col).data.toLongLong()); }

// Whether a line of the column shows a number with decimals ("26.90", ".50"); a column of whole numbers does not.
bool ShowsDecimals(const platform::ReportGrid& g, int col) {
    for (int r = g.fixedRows(); r < g.rows(); ++r) {
        if (g.isSubtotal(r)) continue;
        const QString text = g.text(r, col).trimmed();
        const qsizetype dot = text.indexOf(u'.');
        if (dot >= 0 && dot + 1 < text.size() && text.at(dot + 1).isDigit()) return true;
    }
    return false;
}

// Quantities of different securities add up to nothing a user can read (cash, shares and a bond's face value): the
// subtotal of a quantity column stays only where every line it adds with a quantity names one security
// (SetQuantitySecurity). A line that names none counts as a security of its own.
void KeepQuantityTotalsOfOneSecurity(platform::ReportGrid& g, int col) {
    for (int r = 1; r < g.rows(); ++r) {
        if (!g.isSubtotal(r) || g.text(r, col).trimmed().isEmpty()) continue;
        QString security;
        int lines = 0;
        bool mixed = false;
        for (int k = g.outlineGroupStart(r); k < r && !mixed; ++k) {
            if (g.isSubtotal(k) || g.text(k, col).trimmed().isEmpty()) continue;
            const QString key = g.cellData(k, col).toString();
            mixed = ++lines > 1 && (key.isEmpty() || key != security);
            security = key;
        }
        if (mixed) g.setText(r, col, QString());
    }
}
}  // namespace

void SetQuantitySecurity(long col, long row, const QString& security) {
    auto& g = Grid();
    if (col < 1 || row < 1 || col >= g.cols() || row >= g.rows()) return;
    g.setCellData(static_cast<int>(row), static_cast<int>(col), security.trimmed().toUpper());
}

namespace {
struct StepAfterTotals {
    std::function<void()> step;
    int grid = -1;  // the report it belongs to (ReportGridsCleared when it was given)
};
StepAfterTotals& stepAfterTotals() {
    static StepAfterTotals kept;
    return kept;
}
}  // namespace

void KeepStepAfterTotals(std::function<void()> step) {
    stepAfterTotals() = {std::move(step), ReportGridsCleared()};
}

namespace {
struct KeptCaption {
    QString caption;
    int grid = -1;  // the report it belongs to
};
KeptCaption& grandTotalCaption() {
    static KeptCaption kept;
    return kept;
}
}  // namespace

void KeepGrandTotalCaption(const QString& caption) { grandTotalCaption() = {caption, ReportGridsCleared()}; }

QString GrandTotalCaption() {
    const KeptCaption& kept = grandTotalCaption();
    return kept.grid == ReportGridsCleared() && !kept.caption.isEmpty() ? kept.caption : QStringLiteral("Grand Total");
}

namespace {
// Whether Show Totals has a column to total: one the report offers as a totals column, or one the user chose with
// Data | Totals.
bool OffersTotalsColumn(const platform::ReportGrid& g) {
    for (int c = 1; c < g.cols(); ++c)
        if (Role(g, c) == RoleTotal || Role(g, c) == RoleSubtotalOnly) return true;
    return false;
}

// The lines Show Totals takes away to put its own totals in their place: the engine's total lines, headings and
// captions, and the blank lines after totals.
bool TakenAwayByTotals(const platform::ReportGrid& g, int row) {
    const int kind = g.rowData(row).toInt();
    return g.isSubtotal(row) || kind == RowHeading || kind == RowGroupCaption || kind == RowTotalsSpacer;
}
}  // namespace

void ApplyShowTotals() {
    auto& g = Grid();
    if (g.rows() < 2) return;
    // A report none of whose columns can be totalled by the grid (a holding in two rows, cost, tax basis and quantity
    // of one account in one column, a summary of stock options by their state) has no totals to put in place of its
    // own: its own total lines are its totals. Show Totals shows them, and turned off hides them, so that on again
    // brings them back.
    if (!OffersTotalsColumn(g)) {
        g.setRedraw(false);
        for (int r = 1; r < g.rows(); ++r)
            if (TakenAwayByTotals(g, r)) g.setRowHidden(r, !GLOBAL.Rpt.ShowTotals);
        g.setRedraw(true);
        return;
    }
    const StepAfterTotals& kept = stepAfterTotals();
    const bool stepAgain = kept.step && kept.grid == ReportGridsCleared();
    g.setRedraw(false);
    ClearTotalRows();
    if (g.rows() > 1 && GLOBAL.Rpt.ShowTotals) {
        const QString grandCaption = GrandTotalCaption();
        std::vector<int> breaks;
        for (int c = 1; c < g.cols(); ++c)
            if (Role(g, c) == RoleBreak) breaks.push_back(c);
        for (int j = 1; j < g.cols(); ++j) {
            const int role = Role(g, j);
            if (role != RoleTotal && role != RoleSubtotalOnly) continue;
            const int type = g.column(j).dataType;
            const bool count = type == platform::TypeNone || type == platform::TypeDate || type == platform::TypeString;
            const int function = count ? platform::SubtotalCount : platform::SubtotalSum;
            QString format = count ? QStringLiteral("#") : g.column(j).format;
            // A column without a format of its own: its total shows cents where its lines do, and a column of whole
            // numbers (a quantity) gets a whole number ("88,078", not "88,078.00").
            if (format.isEmpty()) format = ShowsDecimals(g, j) ? QStringLiteral("#,###.00") : QStringLiteral("#,##0");
            // The back colour argument 0 leaves the grid's own back colour.
            const int32_t fore = g.rows() > 1 ? g.cell(1, j).foreColor : -1;
            const bool bold = GLOBAL.Rpt.BoldTotals;
            if (role == RoleTotal) g.subtotal(function, -1, j, format, -1, fore, bold, grandCaption);
            for (int b : breaks) g.subtotal(function, b, j, format, -1, fore, bold, QStringLiteral("Total %s"));
            if (role == RoleSubtotalOnly) KeepQuantityTotalsOfOneSecurity(g, j);
        }
        // "Grand Total" (or the report's own caption of its whole) stands in the first column after the fixed ones;
        // where that column is totalled itself, its figure took the label's place, and where it is hidden (a
        // holdings report's Quantity column without the account lines, a hidden sort key) no one sees the label: it
        // goes to the first shown column that is not totalled. A hidden column keeps its copy, which no view, export or print shows.
        int labelCol = g.fixedCols();
        const bool hiddenLabel = labelCol < g.cols() && g.column(labelCol).hidden;
        if (labelCol < g.cols() && (Role(g, labelCol) == RoleTotal || hiddenLabel)) {
            for (int c = labelCol + 1; c < g.cols(); ++c) {
                const int role = Role(g, c);
                if (role == RoleTotal || role == RoleSubtotalOnly || g.column(c).hidden) continue;
                for (int r = 1; r < g.rows(); ++r)
                    if (g.isSubtotal(r) && g.row(r).subtotalGroup == -1 &&
                        (hiddenLabel || g.text(r, labelCol) != grandCaption) && g.text(r, c).isEmpty())
                        g.setText(r, c, grandCaption);
                labelCol = c;
                break;
            }
        }
        BlankRowsAfterSubtotals();
        // A group's subtotal reads "Total " and the group's text, in the group's column: the column widens to show
        // it whole.
        for (int b : breaks) platform::FlexWidenColToSubtotals(g, b);
        // So does the column of "Grand Total" (on a transaction report a narrow number column), on the screen, the
        // preview and the PDF.
        if (labelCol < g.cols()) platform::FlexWidenColToSubtotals(g, labelCol);
        if (stepAgain) {
            const std::function<void()> step = kept.step;  // the step may keep itself again
            step();
            SyncUsedRowCount();
        }
    }
    g.setRedraw(true);
}

void BlankRowsAfterSubtotals() {
    auto& g = Grid();
    long n = g.rows() - 1;
    for (long j = 1; j < n; ++j) {
        if (g.isSubtotal(static_cast<int>(j)) && !g.isSubtotal(static_cast<int>(j + 1))) {
            InsertGridRow(j + 1);
            platform::FlexMarkTotalsSpacerRow(g, j + 1);
            FillBreakValues(j + 1);
            ++n;
        }
    }
}

void FillBreakValues(long row) {
    auto& g = Grid();
    if (!(row > 0 && row < g.rows() - 1)) return;
    const int r = static_cast<int>(row);
    for (int c = 1; c < g.cols(); ++c) {
        if (Role(g, c) != RoleBreak) continue;
        if (g.text(r - 1, c) == g.text(r + 1, c)) g.setText(r, c, g.text(r - 1, c));
    }
}

void SortReportByColumns() {
    auto& g = Grid();
    if (g.rows() < 2) return;
    HideGroupCaptionRows();
    if (g.cols() < 2) return;
    g.sortByColSort(1, 1, g.rows() - 1, g.cols() - 1);
}

namespace {
// The top alignment of the same side: left (and general) to left top, centre to centre top, right to right top.
int TopAlignment(int alignment) {
    switch (alignment) {
    case platform::AlignLeftCenter:
    case platform::AlignLeftBottom:
    case platform::AlignGeneral: return platform::AlignLeftTop;
    case platform::AlignCenterCenter:
    case platform::AlignCenterBottom: return platform::AlignCenterTop;
    case platform::AlignRightCenter:
    case platform::AlignRightBottom: return platform::AlignRightTop;
    default: return alignment;
    }
}
}  // namespace

void ShowMergedColumns(bool show) {
    auto& g = Grid();
    platform::StepRunner runner([](const platform::RuntimeError& e) {
        return platform::StandardErrorText(e.number(), e.description(), QStringLiteral("While showing merged cells."));
    });
    if (!show) {
        runner.step([&] { g.setMergeCells(0); });
        return;
    }
    runner.step([&] {
        g.setRedraw(false);
        g.setMergeCells(1);
    });
    // Merged cells show their text at the top of the merged block. Each cell of a merge column keeps its own side
    // and only moves to the top: a caption centred over its accounts (a class's name) stays centred on paper as on
    // the screen, and amounts stay right-aligned, whatever the column's first row holds.
    runner.step([&] {
        if (g.rows() < 2) return;
        for (int i = 0; i < g.cols(); ++i) {
            if (!g.column(i).merge) continue;
            const int ofColumn = g.column(i).alignment;
            g.forRangeLooks(1, i, g.rows() - 1, i, [ofColumn](platform::GridCellLook& c) {
                const int own = c.alignment >= 0 ? c.alignment : ofColumn;
                const int top = TopAlignment(own);
                if (top != own) c.alignment = static_cast<int8_t>(top);
            });
        }
    });
    g.setRedraw(true);
}

}  // namespace report
