#include "report/RestartableStep.h"

#include <algorithm>

#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"

namespace report {

GridRowsMark::GridRowsMark() : used_(GetUsedRowCount()), rows_(Grid().rows()), setAside_(MarkSetAsideRows()) {}

void GridRowsMark::restore() const {
    platform::ReportGrid& grid = Grid();
    // Rows set aside since the mark came first from those the step found in the grid: those come back before it.
    RestoreSetAsideRows(setAside_, used_);
    // Cut the grid back to the used rows (which drops the later rows whole, marks and all), then grow it again with
    // blank rows: cheaper and surer than undoing each write, and the rows above are never touched.
    const int kept = int(std::clamp<long>(used_ + 1, 0, rows_));
    if (grid.rows() > kept) grid.setRows(kept);
    grid.setRows(rows_);
    SetUsedRowCount(used_);
}

}  // namespace report
