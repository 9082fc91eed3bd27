#include "output/GridTools.h"

#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"

namespace output {

void SetColumnHeading(long col, const QString& text) {
    auto& g = report::Grid();
    g.setText(0, static_cast<int>(col), text);
    FlexSetRangeUnderline(g, 0, col, col, !text.trimmed().isEmpty());
}

}  // namespace output
