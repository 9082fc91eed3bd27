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
// The reports whose category and group lines the grid's totals replace (4, 7, 8, 9, 11, 15 to 17), once the grid's
// totals took the place of the report's own lines: each category's and group's total named "Total <name>" in the
// name column (the name itself in the category column of 4 and 7), and, where the report names its categories or
// groups above lines of a lower level, the name line above each one's first line.
void CategoryLinesAfterShow();

}  // namespace investments
