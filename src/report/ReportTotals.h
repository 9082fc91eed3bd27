#pragma once
// Automatic totals, merged columns and sorting of the report grid. Show Totals replaces the engine's own
// structure lines by a grand total for every totals column and a subtotal at each change of a break column.
namespace report {

void ApplyShowTotals();
void BlankRowsAfterSubtotals();
void FillBreakValues(long row);
void SortReportByColumns();
void ShowMergedColumns(bool show);

}  // namespace report
