#pragma once
// The check that a finished report's total rows add up, wherever the grid or the engine knows which lines a total
// row adds:
// - the grid's own subtotals and grand total (Show Totals): the detail rows of the subtotal's outline group;
// - an engine's subtotal row with an outline level (a symbol's combined line): the holding lines just above it;
// - an engine's subtotal row that closes a group caption (the statements' groups): the lines between the caption
//   and the subtotal, an inner group counting by its own subtotal row;
// - rows that carry their place in the engine's groups (the summary statements' classes and groups, also where a
//   family's members put their lines into one grid): every line stands between its group's start and its total,
//   and the total is the sum of its own lines and inner totals.
// In the shown totals columns the total must be the sum of those lines as shown (to the rounding of the shown
// texts); a percentage in a total row whose lines are all shares (0 % to 100 %) must not exceed 100 %. No total
// reaches above a block's caption (one year of a report over several year-ends). The report
// runner runs it with --check-totals; the golden-file tests run every report so.
#include <QString>
#include <vector>

namespace platform {
class ReportGrid;
}

namespace report {

struct TotalsFault {
    long row = 0;
    long col = 0;
    QString text;  // one line: the row's label, the column's heading, what was found and what was expected
};

std::vector<TotalsFault> CheckReportTotals(const platform::ReportGrid& grid);

}  // namespace report
