#pragma once
// Automatic totals, merged columns and sorting of the report grid. Show Totals replaces the engine's own
// structure lines by a grand total for every totals column and a subtotal at each change of a break column.
#include <QString>

namespace report {

void ApplyShowTotals();
// Names the security whose quantity the cell holds (kept in the cell's data): Show Totals gives a quantity column's
// subtotal only over lines of one security.
void SetQuantitySecurity(long col, long row, const QString& security);
void BlankRowsAfterSubtotals();
void FillBreakValues(long row);
void SortReportByColumns();
void ShowMergedColumns(bool show);

}  // namespace report
