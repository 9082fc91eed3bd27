#include "report/YearBlocks.h"

#include <algorithm>
#include <set>

#include "platform/GridToolkit.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"
#include "report/ReportRun.h"

namespace report {

bool IsYearBlockReport(int group, int reportNo, bool familyRun) {
    // The multi-year, consolidated and progress statements (35 to 38) run once over the range or for its last year;
    // the Schedule D export writes its file from the rows.
    if (group == 1 || group == 3)
        return !familyRun && !(group == 1 && reportNo >= 35 && reportNo <= 38) && !(group == 3 && reportNo == 7);
    if (group != 2 && group != 4 && group != 11) return false;
    if (run::RunsLastYearOnly(group, reportNo)) return false;
    // The multi-year summary balance sheets give each year a column of its own.
    if (group == 2 && (reportNo == 33 || reportNo == 34 || reportNo == 49 || reportNo == 50)) return false;
    return true;
}

void YearBlocks::start(bool active, int lastYear) {
    active_ = active;
    lastYear_ = lastYear;
    chunks_.clear();
}

// Rows a step took away again (a step that was tried again, or an engine that rewrote its own last rows) belong to
// no year any more.
void YearBlocks::forgetRowsAfter(long usedRows) {
    while (!chunks_.empty() && chunks_.back().first > usedRows) chunks_.pop_back();
    if (!chunks_.empty() && chunks_.back().last > usedRows) chunks_.back().last = usedRows;
}

void YearBlocks::noteStep(long usedRows, int yearInRange, const QString& caption, const QStringList& heading) {
    if (!active_) return;
    forgetRowsAfter(usedRows);
    const long noted = chunks_.empty() ? 0 : chunks_.back().last;
    if (usedRows > noted) chunks_.push_back({noted + 1, usedRows, yearInRange, caption, heading});
}

namespace {

// Whether titles by column say what the grid's heading row (or a heading line) `shown` says in every column that
// shows; an empty list is the grid's heading row itself.
bool SameTitles(const platform::ReportGrid& g, const QStringList& titles, const QStringList& shown) {
    if (titles.isEmpty()) return shown.isEmpty();
    for (int c = 1; c < g.cols(); ++c) {
        if (platform::FlexIsColumnHidden(g, c)) continue;
        const QString a = c < titles.size() ? titles[c] : QString();
        const QString b = shown.isEmpty() ? g.text(0, c) : c < shown.size() ? shown[c] : QString();
        if (a.trimmed() != b.trimmed()) return false;
    }
    return true;
}

}  // namespace

void YearBlocks::arrange() {
    if (!active_) return;
    const long used = GetUsedRowCount();
    forgetRowsAfter(used);
    if (chunks_.empty()) return;
    chunks_.front().first = 1;
    chunks_.back().last = used;
    std::set<int> years;
    for (const Chunk& c : chunks_) years.insert(c.year);
    auto& g = Grid();
    // The grid's heading row as the engine left it: the titles every heading line is measured against.
    QStringList gridHeading;
    for (int c = 0; c < g.cols(); ++c) gridHeading << g.text(0, c);
    // The new order of rows 1..used, and the rows to put in once the rows are in that order: each year's caption,
    // and the heading lines, each at the place (counted in the new order) of the row it stands above.
    std::vector<int> order;
    order.reserve(size_t(used));
    struct Insert {
        long row;
        bool caption;
        QString text;  // the caption
        QStringList titles;  // the heading line's titles by column
        int year;
    };
    std::vector<Insert> inserts;
    for (int year : years) {
        bool first = true;
        QStringList inForce = gridHeading;
        for (const Chunk& c : chunks_) {
            if (c.year != year) continue;
            const long at = long(order.size()) + 1;
            if (first) inserts.push_back({at, true, c.caption, {}, lastYear_ > 0 ? lastYear_ - year + 1 : 0});
            first = false;
            if (!c.heading.isEmpty() && !SameTitles(g, c.heading, inForce)) {
                inserts.push_back({at, false, QString(), c.heading, 0});
                inForce = c.heading;
            }
            for (long r = c.first; r <= c.last; ++r) order.push_back(int(r));
        }
    }
    g.reorderRows(1, order);
    // From the bottom up, so that the places above stay as counted; at one place the heading line goes in first and
    // the caption above it.
    for (auto it = inserts.rbegin(); it != inserts.rend(); ++it) {
        InsertGridRow(it->row);
        if (it->caption) {
            g.setText(int(it->row), std::min(1, g.cols() - 1), it->text);
            platform::FlexMarkBlockCaptionRow(g, it->row);
            // Column 0 is the fixed column: its data, never shown, travels with the row through sorts and files.
            if (it->year > 0) g.setCellData(int(it->row), 0, QVariant(qlonglong(it->year)));
        } else {
            for (int c = 1; c < g.cols() && c < it->titles.size(); ++c) g.setText(int(it->row), c, it->titles[c]);
            platform::FlexMarkBlockHeadingRow(g, it->row);
        }
    }
    PlaceBlockCaptions();
    chunks_.clear();
}

void PlaceBlockCaptions() {
    auto& g = Grid();
    if (g.cols() < 2) return;
    long shown = 1;
    while (shown < g.cols() - 1 && platform::FlexIsColumnHidden(g, shown)) ++shown;
    for (int r = 1; r < g.rows(); ++r) {
        if (!g.isBlockCaption(r)) continue;
        QString caption;
        for (int c = 1; c < g.cols(); ++c) {
            if (g.text(r, c).isEmpty()) continue;
            if (caption.isEmpty()) caption = g.text(r, c);
            g.setText(r, c, QString());
        }
        g.setText(r, int(shown), caption);
    }
}

int BlockCaptionYear(long row) {
    const auto& g = Grid();
    for (long r = std::min<long>(row, g.rows() - 1); r >= g.fixedRows(); --r) {
        if (!g.isBlockCaption(int(r))) continue;
        const QVariant year = g.cellData(int(r), 0);
        return year.typeId() == QMetaType::LongLong ? int(year.toLongLong()) : 0;
    }
    return 0;
}

}  // namespace report
