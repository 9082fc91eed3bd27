// The steps the run loop calls after an investment report is shown: the shares of the grand total (report 20) and
// the "% of Total" row of the reports by format type (6 and 21). They read what the engine left in the grid
// through the column roles of the run.
#include "engines/investments/AfterShow.h"

#include "engines/investments/InvestmentRun.h"
#include "engines/investments/Valuation.h"
#include "platform/NumberFormat.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"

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

void AddPercentOfTotalRow() {
    const ColumnRoles& c = Memory().c;
    const long last = GetUsedRowCount();
    if (last < 1 || c.value < 1) return;
    InsertGridRow(last + 1);
    SyncUsedRowCount();
    const long row = last + 1;
    MarkSubtotalRow(row);
    const double total = GetCellValue(last, c.value);
    if (total == 0) return;
    const long labelCol = c.entity > 0 ? c.entity : 0;
    PutCellText(labelCol, row, QStringLiteral("% of Total"));
    for (long col : Memory().typeColumns) {
        if (col < 1) continue;
        PutCellText(col, row, platform::Format(GetCellValue(last, col) / total * 100, QStringLiteral("#,##0.0")) +
                                  QStringLiteral(" %"));
    }
    PutCellText(c.value, row, platform::Format(100, QStringLiteral("#,##0.0")) + QStringLiteral(" %"));
}

}  // namespace investments
