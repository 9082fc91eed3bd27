#include "report/RestartableStep.h"

#include <algorithm>

#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"

namespace report {

GridRowsMark::GridRowsMark() : used_(GetUsedRowCount()), rows_(Grid().rows()) {}

void GridRowsMark::restore() const {
    platform::ReportGrid& grid = Grid();
    // Cut the grid back to the used rows (which drops the later rows whole, marks and all), then grow it again with
    // blank rows: cheaper and surer than undoing each write, and the rows above are never touched.
    const int kept = int(std::clamp<long>(used_ + 1, 0, rows_));
    if (grid.rows() > kept) grid.setRows(kept);
    grid.setRows(rows_);
    SetUsedRowCount(used_);
}

}  // namespace report
