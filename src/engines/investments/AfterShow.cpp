// The steps the run loop calls after an investment report is shown: the shares of the grand total (report 20) and
// the "% of Total" row of the reports by format type (6 and 21). They read what the engine left in the grid
// through the column roles of the run.
#include "engines/investments/AfterShow.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/NumberHelpers.h"
#include "app/StringHelpers.h"

#include "engines/investments/InvestmentRun.h"
#include "engines/investments/Valuation.h"
#include "platform/GridToolkit.h"
#include "platform/NumberFormat.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"
#include "report/ReportTotals.h"

namespace investments {

using namespace report;

void CombinedSymbolShareAfterShow() {
    const ColumnRoles& c = Memory().c;
    const long last = GetUsedRowCount();
    if (last < 1 || c.value < 1 || c.totalPct < 1) return;
    const double total = GetCellValue(last, c.value) * 100;
    for (long row = 1; row < last; ++row) {
        if (GetCellText(row, c.value).trimmed().isEmpty()) continue;
        SetCellPercentText(c.totalPct, row, PercentOfText(GetCellValue(row, c.value) * 100, total));
    }
    SetCellPercentText(c.totalPct, last, QStringLiteral("100.0%"));
}

namespace {

// The column that names the row of shares: the one that names the total above it ("Grand Total", in the first column
// a user sees), else the first shown column that holds no amount. Never the grid's fixed first column, which the
// printed page, the PDF and the text files leave out.
long PercentRowLabelColumn(long total) {
    const ColumnRoles& c = Memory().c;
    const auto& g = Grid();
    const auto amountColumn = [&](long col) {
        const std::vector<long>& types = Memory().typeColumns;
        return col == c.value || std::find(types.begin(), types.end(), col) != types.end();
    };
    long firstFree = 0;
    for (long col = 1; col < g.cols(); ++col) {
        if (g.column(int(col)).hidden || amountColumn(col)) continue;
        if (!GetCellText(total, col).trimmed().isEmpty()) return col;
        if (firstFree == 0) firstFree = col;
    }
    return firstFree > 0 ? firstFree : std::max<long>(c.entity, 1);
}

// The "% of Total" row under the total of the rows above it (row `total`).
void AddPercentOfTotalRowBelow(long total) {
    const ColumnRoles& c = Memory().c;
    InsertGridRow(total + 1);
    SyncUsedRowCount();
    const long row = total + 1;
    MarkSubtotalRow(row);
    const double whole = GetCellValue(total, c.value);
    if (whole == 0) return;
    PutCellText(PercentRowLabelColumn(total), row, QStringLiteral("% of Total"));
    for (long col : Memory().typeColumns) {
        if (col < 1) continue;
        PutCellText(col, row, platform::Format(GetCellValue(total, col) / whole * 100, QStringLiteral("#,##0.0")) +
                                  QStringLiteral(" %"));
    }
    PutCellText(c.value, row, platform::Format(100, QStringLiteral("#,##0.0")) + QStringLiteral(" %"));
}

}  // namespace

void AddPercentOfTotalRow() {
    const ColumnRoles& c = Memory().c;
    const long last = GetUsedRowCount();
    if (last < 1 || c.value < 1) return;
    // A report over several year-ends ends each year's block with that year's total (the last row above the next
    // year's caption that holds anything): each gets its row.
    auto& g = Grid();
    std::vector<long> totals;
    for (long row = 2; row <= last; ++row) {
        if (!g.isBlockCaption(int(row))) continue;
        long end = row - 1;
        while (end >= 1 && IsRowBlankExcept(end, 0)) --end;
        if (end >= 1 && !g.isBlockCaption(int(end))) totals.push_back(end);
    }
    totals.push_back(last);
    for (auto it = totals.rbegin(); it != totals.rend(); ++it) AddPercentOfTotalRowBelow(*it);
}

}  // namespace investments

namespace investments {

namespace {

// One pass over the sorted grid of a combined portfolio report.
class CombinedPortfolioPass {
public:
    CombinedPortfolioPass() : m_(Memory()), c_(m_.c), o_(m_.o), g_(Grid()) {}

    void run() {
        if (g_.rows() < 2) return;
        const bool summary = m_.symbolSummary;
        for (long r = 1; r < g_.rows(); ++r) {
            long row = r;
            bool madeSymbolLine = false;
            // 1. Groups.
            if (c_.group > 0 && !cell(row, c_.group).isEmpty()) {
                if (!isLevelTotal(row, c_.group, group_)) {
                    if (cell(row, c_.group) != group_) {
                        group_ = cell(row, c_.group);
                        if (o_.bGroupNames) {
                            InsertGridRow(row);
                            keysFromAbove(row);
                            SetCellText(c_.group, row, group_);
                            SetCellText(c_.security, row, group_);
                            MarkGroupCaptionRow(row);
                            row = ++r;
                        }
                    }
                } else {
                    levelTotal(row, o_.bGroupTotals, false);
                }
            }
            // 2. Categories.
            if (c_.category > 0 && !cell(row, c_.category).isEmpty()) {
                if (!isLevelTotal(row, c_.category, category_)) {
                    if (cell(row, c_.category) != category_) {
                        category_ = cell(row, c_.category);
                        if (o_.bCategoryNames) {
                            InsertGridRow(row);
                            keysFromAbove(row);
                            SetCellText(c_.group, row, group_);
                            SetCellText(c_.category, row, category_);
                            SetCellText(c_.security, row, category_);
                            MarkGroupCaptionRow(row);
                            row = ++r;
                        }
                    }
                } else {
                    symbolClosed_ = false;
                    levelTotal(row, o_.bCategorySubtotals, true);
                }
            }
            // 3. Symbols.
            if (c_.symAcct > 0) {
                if (!isLevelTotal(row, c_.symAcct, symbol_)) {
                    const QString security = cell(row, c_.security);
                    if (cell(row, c_.symAcct) != symbol_) {
                        symbol_ = cell(row, c_.symAcct);
                        common_ = security;
                    } else if (!common_.isEmpty()) {
                        common_ = app::CommonPrefix(common_, security);
                    } else if (security != category_) {
                        common_ = security;
                    }
                } else {
                    symbolClosed_ = true;
                    symbolLine(row);
                    if (summary) {
                        row = plainSymbolLine(row);
                        r = row;
                        lastSymbolLine_ = row;
                        madeSymbolLine = true;
                    }
                }
            }
            // 4. The summaries show one line per symbol: holding lines are hidden.
            if (summary && !IsSubtotalRow(row) && !g_.isSubtotal(int(row)) && !IsGroupCaptionRow(row) &&
                !madeSymbolLine) {
                if (!IsRowBlankExcept(row, c_.entity)) {
                    if (row != lastSymbolLine_) SetRowsHidden(row, row, true);
                    lastSymbolLine_ = 0;
                } else if (symbolClosed_) {
                    SetRowsHidden(row, row, true);
                }
            }
            // 5. The grand total.
            if (g_.isSubtotal(int(row)) && cell(row, 1) == QStringLiteral("Grand Total")) grandTotal(row);
        }
        SyncUsedRowCount();
    }

private:
    QString cell(long row, long col) const { return col > 0 ? GetCellText(row, col).trimmed() : QString(); }
    double number(long row, long col) const { return col > 0 ? GetCellValue(row, col) : 0; }

    // The grid's subtotal row of the current value of a break column ("Total <value>").
    bool isLevelTotal(long row, long col, const QString& current) const {
        return g_.isSubtotal(int(row)) &&
               cell(row, col).compare(QStringLiteral("Total ") + current, Qt::CaseInsensitive) == 0;
    }

    // A caption row takes the Grp# and COA of the line above it (none under the heading row).
    void keysFromAbove(long row) {
        if (row < 2) return;
        SetCellText(c_.grpNo, row, cell(row - 1, c_.grpNo));
        SetCellText(c_.coa, row, cell(row - 1, c_.coa));
    }

    void percentsOf(long row) {
        const double basis = number(row, c_.basis), value = number(row, c_.value);
        if (o_.bPercentChange) SetCellPercentText(c_.pct, row, PercentOfText(value - basis, basis));
        SetCellPercentText(c_.yield, row, PercentOfText(number(row, c_.income), value));
    }

    void clearQuantity(long row) {
        if (c_.quantity < 1) return;
        ClearCell(c_.quantity, row);
        if (row > 1) RemoveCellsUnderline(row - 1, c_.quantity, c_.quantity);
    }

    void levelTotal(long row, bool shown, bool category) {
        const long breakCol = category ? c_.category : c_.group;
        SetCellText(c_.security, row, cell(row, breakCol));
        clearQuantity(row);
        percentsOf(row);
        if (!shown) {
            SetRowsHidden(row, row, true);
            if (row > 1 && c_.quantity > 0) RemoveCellsUnderline(row - 1, c_.quantity, c_.yield);
        }
    }

    void symbolLine(long row) {
        SetCellText(c_.security, row, common_);
        const double quantity = number(row, c_.quantity), basis = number(row, c_.basis);
        if (!app::IsZeroAmt(quantity * 100) && c_.unit > 0) {
            double unit = basis / quantity * 100;
            // Bond lines show their quantity in thousands: the unit is per 100 of face value.
            const double above = number(row - 1, c_.unit), aboveQuantity = number(row - 1, c_.quantity);
            if (std::fabs(number(row - 1, c_.basis) - above * aboveQuantity / 100) < 2) unit *= 100;
            if (row >= 1) PutCellTextRight(c_.unit, row, UnitPriceText(unit));
        }
        if (c_.price >= 1 && row >= 1) PutCellTextRight(c_.price, row, cell(row - 1, c_.price));  // as the amounts
        percentsOf(row);
    }

    // Reports 23 and 25: the symbol's subtotal row becomes a plain line in its place.
    long plainSymbolLine(long row) {
        InsertGridRow(row);
        const long old = row + 1;
        for (long col : {c_.symAcct, c_.grpNo, c_.group, c_.category, c_.coa})
            if (col > 0) PutCellText(col, row, GetCellText(row - 1, col));
        for (long col : {c_.security, c_.mark, c_.quantity, c_.unit, c_.basis, c_.price, c_.value, c_.gain, c_.pct,
                         c_.income, c_.yield})
            if (col > 0) PutCellText(col, row, GetCellText(old, col));
        if (old + 1 < g_.rows() && g_.isSubtotal(int(old + 1)) && IsUnderlineTotalsChecked())
            for (long col : {c_.basis, c_.value, c_.gain, c_.totalPct, c_.income})
                if (col > 0) UnderlineCell(row, col);
        RemoveGridRow(old);
        return row;
    }

    void grandTotal(long row) {
        // The label stands in the security column, where the group and symbol lines carry theirs; the grid's totals
        // put it in the first shown column without a total (the symbol's), since the first column is a hidden key.
        for (long col = 1; col < g_.cols(); ++col)
            if (col != c_.security && !g_.column(int(col)).hidden && cell(row, col) == QStringLiteral("Grand Total"))
                ClearCell(col, row);
        SetCellText(c_.security, row, QStringLiteral("Grand Total"));
        clearQuantity(row);
        percentsOf(row);
        const double total = number(row, c_.value) * 100;
        if (c_.totalPct < 1 || c_.value < 1) return;
        for (long r = 1; r < g_.rows(); ++r)
            if (!cell(r, c_.value).isEmpty())
                SetCellPercentText(c_.totalPct, r, PercentOfText(number(r, c_.value) * 100, total));
    }

    const RunMemory& m_;
    const ColumnRoles& c_;
    const InvestmentOptions& o_;
    platform::ReportGrid& g_;
    QString group_, category_, symbol_, common_;
    bool symbolClosed_ = false;
    long lastSymbolLine_ = 0;
};

}  // namespace

void CombinedSecInvPortAfterShow() { CombinedPortfolioPass().run(); }

void CategoryLinesAfterShow() {
    const RunMemory& m = Memory();
    const ColumnRoles& c = m.c;
    auto& g = Grid();
    if ((c.catKey < 1 && c.grpKey < 1) || c.security < 1 || g.rows() < 2) return;
    // Totals made again later (Show Totals, Data | Totals, a sort, the saved layout) take these lines away: they are
    // written again then, while this report is on the grid.
    report::KeepStepAfterTotals(CategoryLinesAfterShow);
    // The report's own name lines are still there where its lines were not replaced by the grid's totals.
    bool ownNames = false;
    for (long row = 1; row < g.rows() && !ownNames; ++row) ownNames = IsGroupCaptionRow(row);
    const InvestmentOptions& o = m.o;
    const bool accountLines = o.bSymbolSubtotals || o.bSameSymbol;
    // A level's names stand above lines of a lower level; where its own lines are the report's lines, each is named
    // by its category or group already.
    const bool categoryNames = c.catKey > 0 && o.bCategoryNames && accountLines && !ownNames;
    const bool groupNames = c.grpKey > 0 && o.bGroupNames && (accountLines || o.bCategorySubtotals) && !ownNames;
    // Where the report writes a level's name: the name column, or the category column of its own (4 and 7).
    const long categoryColumn = c.category > 0 ? c.category : c.security;
    const long groupColumn = c.group > 0 ? c.group : categoryColumn;
    const auto nameLine = [&](long row, long col, const QString& name) {
        InsertGridRow(row);
        SetCellText(col, row, name);
        if (c.entity > 0) SetCellText(c.entity, row, GetCellText(row + 1, c.entity));
        MarkGroupCaptionRow(row);
    };
    const auto isLevelTotal = [&](long row) {
        const long key = g.row(int(row)).subtotalGroup;
        return (c.catKey > 0 && key == c.catKey) || (c.grpKey > 0 && key == c.grpKey);
    };
    QString openGroup, openCategory;  // the group and the category whose lines run on
    for (long row = 1; row < g.rows(); ++row) {
        if (g.isBlockCaption(int(row))) {
            openGroup.clear();
            openCategory.clear();
            continue;
        }
        if (g.isSubtotal(int(row))) {
            const long key = g.row(int(row)).subtotalGroup;
            if (isLevelTotal(row)) {
                // "Total <name>" in the name column, and the name where the report has a column of its own for it.
                const QString name = key == c.catKey ? openCategory : openGroup;
                SetCellText(c.security, row, GetCellText(row, key));
                const long nameColumn = key == c.catKey ? categoryColumn : groupColumn;
                if (nameColumn != c.security && !name.isEmpty()) SetCellText(nameColumn, row, name);
                if (c.entity > 0 && row > 1) SetCellText(c.entity, row, GetCellText(row - 1, c.entity));
                // The report's blank line after its category or group stands beside the one the totals put after
                // theirs.
                if (row + 2 < g.rows() && IsRowBlankExcept(row + 1, c.entity) && IsRowBlankExcept(row + 2, c.entity) &&
                    g.rowData(int(row + 2)).toInt() == platform::GridRowNotTotalled)
                    RemoveGridRow(row + 2);
            }
            openCategory.clear();
            if (key != c.catKey) openGroup.clear();
            continue;
        }
        const QString group = c.grpKey > 0 ? GetCellText(row, c.grpKey).trimmed() : QString();
        if (!group.isEmpty() && group != openGroup) {
            openGroup = group;
            openCategory.clear();
            if (groupNames) {
                nameLine(row, groupColumn, group);
                ++row;
            }
        }
        const QString category = c.catKey > 0 ? GetCellText(row, c.catKey).trimmed() : QString();
        if (category.isEmpty() || category == openCategory) continue;
        openCategory = category;
        if (!categoryNames) continue;
        nameLine(row, categoryColumn, category);
        ++row;
    }
    // The Grand Total stands one blank line below the last category's or group's total, as the run first shows it
    // (the report's own blank line after its last category): totals made again (Show Totals off and on, a sort, the
    // saved layout) come without the report's blank lines, and put their own only before a line that is no total.
    for (long row = 2; row < g.rows(); ++row) {
        if (!g.isSubtotal(int(row)) || g.row(int(row)).subtotalGroup != -1) continue;
        if (g.isSubtotal(int(row - 1)) && isLevelTotal(row - 1)) {
            InsertGridRow(row);
            platform::FlexMarkTotalsSpacerRow(g, row);
        }
        break;
    }
    SyncUsedRowCount();
}

}  // namespace investments
