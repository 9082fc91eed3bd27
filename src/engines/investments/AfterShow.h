#pragma once
// The after-show steps of the investment reports, called by the run loop once the grid is finished.
namespace investments {

// Report 20: every line's share of the grand total (the last row) in the Total% column; the last row 100.0%.
void CombinedSymbolShareAfterShow();
// Reports 6 and 21: a "% of Total" row under the grand total with each format-type column's share of it.
void AddPercentOfTotalRow();
// Reports 23 to 26, after the grid was sorted and given its subtotal rows ("Total <value>" under each run of a
// break column, "Grand Total" last): group and category captions and subtotals, symbol lines named by the
// accounts' common name, one line per symbol in the summaries 23 and 25, and Total% against the grand total.
void CombinedSecInvPortAfterShow();
// The reports whose category names stand in the name column (8, 9, 11, 15 to 17), once the grid's totals took the
// place of the report's own lines: each category's total named "Total <category>" in the name column, and, where
// the report names its categories above their account lines, the name line above each category's first line.
void CategoryLinesAfterShow();

}  // namespace investments
