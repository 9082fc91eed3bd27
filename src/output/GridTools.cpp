/*
 * Copies report cells as text or to the clipboard, sets column headings, and keeps a grid's column
 * widths and sort orders in the settings file. Both copy functions hand CopiedText to the platform
 * toolkit, so they share one rule for a cell's text. Saving and loading build their keys through
 * NumberKey, so the two stay matched as long as both go through it.
 */
#include "output/GridTools.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "app/MainSettingsFile.h"
#include "platform/ErrorBox.h"
#include "output/SheetFormulas.h"
#include "platform/NumberFormat.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"

namespace output {

namespace {
QString CopiedText(const platform::ReportGrid& grid, int row, int col) {
    if (std::optional<QString> value = FormulaCellText(grid, row, col)) return *std::move(value);
    return grid.displayText(row, col);
}
}  // namespace

QString ReportCopyText(const platform::ReportGrid& grid) { return platform::FlexSelectionText(grid, &CopiedText); }

void FlexCopyToClipboard(const platform::ReportGrid& grid) { platform::FlexCopyToClipboard(grid, &CopiedText); }

void SetColumnHeading(long col, const QString& text) {
    auto& g = report::Grid();
    g.setText(0, static_cast<int>(col), text);
    // Blanks are trimmed for this test alone: a heading of spaces is stored as given, and passes
    // false here.
    FlexSetRangeUnderline(g, 0, col, col, !text.trimmed().isEmpty());
}

namespace {
// Keys count columns from 1: column 0 gives "1ColWidth".
QString NumberKey(long col, const char* name) { return QString::number(col + 1) + QLatin1String(name); }
}  // namespace

void SaveGridColumnSettings(const QString& section, const platform::ReportGrid& grid, long firstCol, long lastCol) {
    // The range is cut to the grid's columns, so a negative firstCol starts at 0 and a lastCol
    // past the end is harmless.
    for (long c = std::max(0L, firstCol); c <= lastCol && c < grid.cols(); ++c) {
        const auto& col = grid.column(static_cast<int>(c));
        app::settings::WriteSuiteIni(section, NumberKey(c, "ColWidth"), platform::SignedNumberText(grid.colWidth(static_cast<int>(c))));
        app::settings::WriteSuiteIni(section, NumberKey(c, "ColSort"), platform::SignedNumberText(col.sort));
    }
}

void LoadGridColumnSettings(const QString& section, platform::ReportGrid& grid, long firstCol, long lastCol,
                            bool& sorted) {
    sorted = false;
    std::vector<std::pair<int, long>> widths;
    bool anyWide = false;
    for (long c = std::max(0L, firstCol); c <= lastCol && c < grid.cols(); ++c) {
        const long width = static_cast<long>(platform::Val(app::settings::ReadSuiteIni(section, NumberKey(c, "ColWidth"))));
        const long sort = static_cast<long>(platform::Val(app::settings::ReadSuiteIni(section, NumberKey(c, "ColSort"))));
        // Any other value, such as the 0 of a missing key, leaves the column's present sort alone.
        if (sort >= 1 && sort <= 7) {
            grid.setColSort(static_cast<int>(c), static_cast<int>(sort));
            sorted = true;
        }
        // Widths wait here because whether to apply them depends on the whole range.
        widths.emplace_back(static_cast<int>(c), width);
        if (width > 100) anyWide = true;
    }
    if (!anyWide) return;
    // All or none: stored 0 and 1200 sets both columns, the 0 included, while 100 and 80 set
    // neither. Clamping comes before the cast so that the value fits an int and is not negative.
    for (const auto& [c, width] : widths) grid.setColWidth(c, static_cast<int>(std::clamp(width, 0L, 100'000'000L)));
}

}  // namespace output
