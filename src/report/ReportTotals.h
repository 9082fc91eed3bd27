#pragma once
// Automatic totals, merged columns and sorting of the report grid. Show Totals replaces the engine's own
// structure lines by a grand total for every totals column and a subtotal at each change of a break column.
#include <QString>
#include <functional>

namespace report {

void ApplyShowTotals();
// A report's own lines that stand among the grid's totals (a holdings report's category names and "Total <category>"
// in its name column): the step that writes them, kept for the report on the grid when it is given and run again
// each time the totals are made anew while that report is on the grid (Show Totals, Data | Totals, a sort, the
// saved layout), since making them takes such lines away.
void KeepStepAfterTotals(std::function<void()> step);
// The caption of the grand total rows that Show Totals makes for the report on the grid when it is given ("Total
// All Investments" where the report names its whole so), kept for that report as the step above; "Grand Total"
// without one.
void KeepGrandTotalCaption(const QString& caption);
QString GrandTotalCaption();
// Names the security whose quantity the cell holds (kept in the cell's data): Show Totals gives a quantity column's
// subtotal only over lines of one security.
void SetQuantitySecurity(long col, long row, const QString& security);
void BlankRowsAfterSubtotals();
void FillBreakValues(long row);
void SortReportByColumns();
void ShowMergedColumns(bool show);

}  // namespace report
