/*
 * Carries column choices between the report grid and plain lists: the Fill functions read the
 * grid's present state, and the Apply functions write a list back to the grid. Entry c - 1 of a
 * list belongs to grid column c, since column 0 is never offered. Sort and totals choices are also
 * stored as flag texts and the shown columns through their widths, while merging changes the grid
 * alone. The apply steps share the report grid, GLOBAL.Rpt.ShowTotals and a guard that holds
 * redraw and selection.
 */
#include "output/ColumnPicks.h"

#include "app/CommonArea.h"
#include "app/MessageBoxes.h"
#include "output/GridTools.h"
#include "platform/ErrorBox.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"
#include "report/ReportSettingsFile.h"
#include "report/ReportTotals.h"

namespace output {

namespace {
// The flag text of the settings: one character per report column at the column's key position.
void SetFlagChar(QString& flags, long position, QChar ch) {
    // Positions count from 1. One below that is reported and dropped; one past the end of the text
    // is dropped silently, so the text never grows.
    if (position < 1) {
        app::PlainBox(QStringLiteral("col=0"));
        return;
    }
    if (position <= flags.size()) flags[static_cast<int>(position - 1)] = ch;
}

// The place comes from the column's key plus the entity column's offset, not from the grid index,
// so writer and reader of a flag text must both count by key.
long FlagPosition(long col) {
    long entityCol = 0, offset = 0;
    report::GetEntityColumn(entityCol, offset);
    return report::GetColumnKey(col) + offset;
}

// Redraw off and the selection noted for the life of an apply step.
class HeldSelection {
public:
    HeldSelection() : selection_(FlexGetSelection(report::Grid())) { report::Grid().setRedraw(false); }
    // Runs on every way out, an early return included. The selection goes back while redraw is
    // still off; redraw then comes on whatever it was before, so a caller's own redraw hold ends
    // here too.
    ~HeldSelection() {
        FlexRestoreSelection(report::Grid(), selection_);
        report::Grid().setRedraw(true);
    }

private:
    GridSelection selection_;
};
}  // namespace

QString PickerHeading(long col) {
    const QString text = report::Grid().text(0, static_cast<int>(col));
    if (text.trimmed().isEmpty()) return QStringLiteral("Column") + platform::SignedNumberText(col);
    return text;
}

// Codes 1 and 3 both read as ascending, 2 and 4 as descending. An unknown code is reported and
// still adds an entry, which keeps the list in step with the columns.
std::vector<int> FillSortGrid() {
    auto& g = report::Grid();
    std::vector<int> picks;
    for (int c = 1; c < g.cols(); ++c) {
        const int code = g.column(c).sort;
        int pick = SortPickNone;
        if (code == 1 || code == 3) pick = SortPickAscending;
        else if (code == 2 || code == 4) pick = SortPickDescending;
        else if (code != 0)
            app::PlainBox(QStringLiteral("ColSort") + platform::SignedNumberText(code) +
                                  QStringLiteral(" not known for column") + platform::SignedNumberText(c));
        picks.push_back(pick);
    }
    return picks;
}

void ApplySort(const std::vector<int>& picks) {
    auto& g = report::Grid();
    HeldSelection held;
    // With three columns at positions 1 to 3 picked ascending, none and descending, the text
    // becomes "A0D". A space remains where no column's position falls.
    QString flags(g.cols() > 1 ? g.cols() - 1 : 0, QLatin1Char(' '));
    bool sorted = false;
    for (int c = 1; c < g.cols(); ++c) {
        const int pick = c - 1 < static_cast<int>(picks.size()) ? picks[c - 1] : SortPickNone;
        const QChar ch = pick == SortPickAscending ? QLatin1Char('A')
                         : pick == SortPickDescending ? QLatin1Char('D') : QLatin1Char('0');
        sorted = sorted || pick != SortPickNone;
        SetFlagChar(flags, FlagPosition(c), ch);
        report::SetColumnSortOrder(c, QString(ch));
    }
    int errorShown = 0;
    if (sorted) {
        // Total rows go before the sort, so that they are not sorted in among the data, and are
        // built again once the rows stand in their new order.
        if (GLOBAL.Rpt.ShowTotals) report::ClearTotalRows();
        report::SortReportByColumns();
        // Every row to the last one: a blank row sorted to the end would otherwise form a group of its own.
        report::RemoveBlankRows(1, g.rows());
        if (GLOBAL.Rpt.ShowTotals) report::ApplyShowTotals();
        report::WriteColSortSetting(flags, errorShown);
    } else {
        // Without any pick the rows keep their present order and an empty setting replaces the
        // stored one.
        report::WriteColSortSetting(QString(), errorShown);
    }
}

std::vector<int> FillTotalsGrid() {
    auto& g = report::Grid();
    std::vector<int> picks;
    for (int c = 1; c < g.cols(); ++c) {
        // Column data matching neither role reads as no pick.
        const long role = g.column(c).data.toLongLong();
        picks.push_back(role == report::RoleBreak ? TotalsPickBreak : role == report::RoleTotal ? TotalsPickTotal : TotalsPickNone);
    }
    return picks;
}

// A column has one role, so its break and total flags are never both 1: break, none, total at
// positions 1 to 3 gives "100" and "001". Answers false when the user declines to go on without a
// total column.
bool ApplyTotals(const std::vector<int>& picks, bool showTotals) {
    auto& g = report::Grid();
    HeldSelection held;
    QString breaks(g.cols() > 1 ? g.cols() - 1 : 0, QLatin1Char(' '));
    QString totals = breaks;
    bool anyTotal = false;
    for (int c = 1; c < g.cols(); ++c) {
        const int pick = c - 1 < static_cast<int>(picks.size()) ? picks[c - 1] : TotalsPickNone;
        const long position = FlagPosition(c);
        g.setColData(c, pick == TotalsPickBreak ? report::RoleBreak : pick == TotalsPickTotal ? report::RoleTotal : report::RoleNone);
        SetFlagChar(breaks, position, pick == TotalsPickBreak ? QLatin1Char('1') : QLatin1Char('0'));
        SetFlagChar(totals, position, pick == TotalsPickTotal ? QLatin1Char('1') : QLatin1Char('0'));
        anyTotal = anyTotal || pick == TotalsPickTotal;
    }
    // Asked before ShowTotals and the three settings change, so declining leaves those as they
    // were.
    if (showTotals && !anyTotal &&
        app::YesNoCancelBox(QStringLiteral("No columns selected for totals.\r\nContinue?")) != 1)
        return false;
    GLOBAL.Rpt.ShowTotals = showTotals;
    int errorShown = 0;
    report::WriteShowTotalsSetting(showTotals ? 1 : 0, errorShown);
    report::WriteColTotalBrkSetting(breaks, errorShown);
    report::WriteColTotalAmtSetting(totals, errorShown);
    report::RemoveBlankRows(1, g.rows());
    report::ApplyShowTotals();
    return true;
}

std::vector<bool> FillShowColsGrid() {
    auto& g = report::Grid();
    std::vector<bool> shown;
    // A column narrower than 16 counts as hidden even without the hidden mark: width 15 reads as
    // hidden, 16 as shown.
    for (int c = 1; c < g.cols(); ++c) shown.push_back(!(g.column(c).hidden || g.colWidth(c) < 16));
    return shown;
}

void ApplyShowCols(const std::vector<bool>& shown) {
    auto& g = report::Grid();
    HeldSelection held;
    for (int c = 1; c < g.cols(); ++c) {
        // A column beyond the list's end is shown, whereas ApplyMerge leaves such a column
        // unmerged.
        const bool show = c - 1 < static_cast<int>(shown.size()) ? shown[c - 1] : true;
        if (show) FlexHideCols(g, c, c, false);
        else report::HideColumn(c);
    }
    int errorShown = 0;
    // Written after the loop, so that the stored widths follow the new choice of columns.
    if (g.cols() > 1) report::WriteColWidths(1, g.cols() - 1, errorShown);
}

std::vector<bool> FillMergeGrid() {
    auto& g = report::Grid();
    std::vector<bool> merged;
    for (int c = 1; c < g.cols(); ++c) merged.push_back(g.column(c).merge);
    return merged;
}

bool ApplyMerge(const std::vector<bool>& merged) {
    auto& g = report::Grid();
    HeldSelection held;
    bool any = false;
    for (int c = 1; c < g.cols(); ++c) {
        const bool on = c - 1 < static_cast<int>(merged.size()) && merged[c - 1];
        g.setMergeCol(c, on);
        any = any || on;
    }
    if (!any && app::YesNoCancelBox(QStringLiteral("No columns selected to merge.\r\nContinue?")) != 1) return false;
    report::RemoveBlankRows(1, g.rows());
    return true;
}

}  // namespace output
