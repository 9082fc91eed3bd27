/*
 * Holds the table of user profiles in memory, answers questions about its outline and converts it
 * to and from JSON. The cells lie in rows, with parallel arrays for each row's node mark, level
 * and hidden flag and for each column's data, width and hidden flag; every change of size must
 * keep these in step. Parents and ranges are not stored but worked out from row order, node marks
 * and levels. fromJson accepts what toJson writes and replaces the grid only after the whole file
 * has passed.
 */
#include "users/ProfileGrid.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <stdexcept>

namespace users {
namespace {
const QString kFormat = QStringLiteral("orbisk-user-profiles");
}

// New rows get cols_ cells each and start as visible rows at level 0 that are no nodes. A negative
// count is taken as 0.
void ProfileGrid::setRows(int rows) {
    rows = std::max(rows, 0);
    cells_.resize(rows, std::vector<ProfileCell>(cols_));
    rowNode_.resize(rows, false);
    rowHidden_.resize(rows, false);
    rowLevel_.resize(rows, 0);
}

void ProfileGrid::setCols(int cols) {
    cols_ = std::max(cols, 0);
    for (auto& row : cells_) row.resize(cols_);
    colData_.resize(cols_);
    colHidden_.resize(cols_, false);
    colWidth_.resize(cols_, 0);
}

void ProfileGrid::clear() {
    *this = ProfileGrid();
}

const ProfileCell& ProfileGrid::cell(int row, int col) const {
    if (!inside(row, col)) throw std::out_of_range("profile grid cell");
    return cells_[row][col];
}

ProfileCell& ProfileGrid::cell(int row, int col) {
    if (!inside(row, col)) throw std::out_of_range("profile grid cell");
    return cells_[row][col];
}

// A position outside the table is moved to its nearest end: with 5 rows, insertRow(9) appends row
// 5. The rows below move down, so row numbers a caller kept from before no longer fit.
void ProfileGrid::insertRow(int row) {
    row = std::clamp(row, 0, rows());
    cells_.insert(cells_.begin() + row, std::vector<ProfileCell>(cols_));
    rowNode_.insert(rowNode_.begin() + row, false);
    rowHidden_.insert(rowHidden_.begin() + row, false);
    rowLevel_.insert(rowLevel_.begin() + row, 0);
}

void ProfileGrid::removeCols(int col, int count) {
    if (col < 0 || count <= 0 || col >= cols_) return;
    // Cut to the columns there are, as erasing past the end would be undefined: with 13 columns,
    // removing 10 from column 8 removes 5.
    count = std::min(count, cols_ - col);
    for (auto& r : cells_) r.erase(r.begin() + col, r.begin() + col + count);
    colData_.erase(colData_.begin() + col, colData_.begin() + col + count);
    colHidden_.erase(colHidden_.begin() + col, colHidden_.begin() + col + count);
    colWidth_.erase(colWidth_.begin() + col, colWidth_.begin() + col + count);
    cols_ -= count;
}

// The range ends before the next node of the same or a smaller level. With sections at rows 5 and
// 9, a group at 6 and functions at 7 and 8, both the section at 5 and the group end at 8. An empty
// node returns its own row. The root takes everything to the last row, whatever the levels say.
int ProfileGrid::nodeRangeEnd(int node) const {
    if (node == kFirstOutlineRow) return rows() - 1;
    int r = node + 1;
    while (r < rows() && !(isNode(r) && level(r) <= level(node))) ++r;
    return r - 1;
}

int ProfileGrid::parentNode(int row) const {
    if (row <= kFirstOutlineRow || row >= rows()) return -1;
    for (int r = row - 1; r >= kFirstOutlineRow; --r) {
        if (!isNode(r)) continue;
        // A function row has level 0, so no node could have a smaller level; it belongs to the
        // nearest node above. A node goes on to the first one of a smaller level, so a section
        // passes over earlier groups and sections to the root.
        if (level(row) == 0 && !isNode(row)) return r;
        if (level(r) < level(row)) return r;
    }
    return -1;
}

// Counts direct children only: a section whose last child is a group gets the group's row, not
// that of the group's last function. Without children the node itself is returned, which makes a
// range from node + 1 empty.
int ProfileGrid::lastChild(int node) const {
    int last = node;
    for (int r = node + 1; r < rows(); ++r)
        if (parentNode(r) == node) last = r;
    return last;
}

QByteArray ProfileGrid::toJson() const {
    QJsonObject o;
    o[QStringLiteral("format")] = kFormat;
    o[QStringLiteral("formatVersion")] = 1;
    o[QStringLiteral("rows")] = rows();
    o[QStringLiteral("cols")] = cols_;
    QJsonArray cells, node, level, hidden, data, width, colHidden;
    for (int r = 0; r < rows(); ++r) {
        QJsonArray row;
        for (int c = 0; c < cols_; ++c) {
            const ProfileCell& x = cells_[r][c];
            // Default values are left out, but an empty cell is still written as an object.
            // fromJson needs that: it checks each row's length against the column count and
            // expects at least 3 bytes a cell, "{}" and a separator.
            QJsonObject cell;
            if (!x.text.isEmpty()) cell[QStringLiteral("t")] = x.text;
            if (x.check) cell[QStringLiteral("k")] = x.check;
            if (x.bold) cell[QStringLiteral("b")] = true;
            row.append(cell);
        }
        cells.append(row);
        node.append(bool(rowNode_[r]));
        level.append(rowLevel_[r]);
        hidden.append(bool(rowHidden_[r]));
    }
    for (int c = 0; c < cols_; ++c) {
        data.append(colData_[c]);
        width.append(colWidth_[c]);
        colHidden.append(bool(colHidden_[c]));
    }
    o[QStringLiteral("cells")] = cells;
    o[QStringLiteral("rowNode")] = node;
    o[QStringLiteral("rowLevel")] = level;
    o[QStringLiteral("rowHidden")] = hidden;
    o[QStringLiteral("colData")] = data;
    o[QStringLiteral("colWidth")] = width;
    o[QStringLiteral("colHidden")] = colHidden;
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

bool ProfileGrid::fromJson(const QByteArray& bytes, QString* error) {
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parse);
    if (!doc.isObject()) return fail(QStringLiteral("not a user profile file: ") + parse.errorString());
    const QJsonObject o = doc.object();
    if (o.value(QStringLiteral("format")).toString() != kFormat) return fail(QStringLiteral("not a user profile file"));
    // A newer version's file may hold what this one cannot read (and would lose on a save): it is not read.
    if (const double version = o.value(QStringLiteral("formatVersion")).toDouble(0); version > 1)
        return fail(QStringLiteral("written by a newer version of Orbisk (format %1)").arg(version));
    // A missing or non-numeric size becomes -1 and is refused below.
    const int rows = o.value(QStringLiteral("rows")).toInt(-1);
    const int cols = o.value(QStringLiteral("cols")).toInt(-1);
    const QJsonArray cells = o.value(QStringLiteral("cells")).toArray();
    if (rows < 0 || cols < 0 || rows > kMaxProfileRows || cols > kMaxProfileCols || cells.size() != rows)
        return fail(QStringLiteral("user profile file has a wrong size"));
    // A declared size is allocated below: the file's own length and its rows must back it first (a few hundred
    // kilobytes declaring 100,000 rows by 1,000 columns would otherwise take gigabytes).
    if (static_cast<qint64>(rows) * cols * 3 > bytes.size())
        return fail(QStringLiteral("user profile file has a wrong size"));
    for (qsizetype r = 0; r < cells.size(); ++r)
        if (!cells[r].isArray() || cells[r].toArray().size() != cols)
            return fail(QStringLiteral("user profile file has a wrong size"));
    // Filled on the side, so that a refused file leaves the current grid as it was.
    ProfileGrid g;
    g.setCols(cols);
    g.setRows(rows);
    const QJsonArray node = o.value(QStringLiteral("rowNode")).toArray();
    const QJsonArray level = o.value(QStringLiteral("rowLevel")).toArray();
    const QJsonArray hidden = o.value(QStringLiteral("rowHidden")).toArray();
    // The side arrays are not checked for length: at() beyond the end gives an undefined value,
    // which reads as the default, so a short or missing array yields plain visible rows.
    for (int r = 0; r < rows; ++r) {
        const QJsonArray row = cells[r].toArray();
        for (int c = 0; c < cols && c < row.size(); ++c) {
            const QJsonObject cell = row[c].toObject();
            ProfileCell& x = g.cells_[r][c];
            x.text = cell.value(QStringLiteral("t")).toString();
            const int k = cell.value(QStringLiteral("k")).toInt(0);
            // Any other number becomes no box, so the rest of the program meets just the three
            // known states.
            x.check = (k == Checked || k == Unchecked) ? k : NoBox;
            x.bold = cell.value(QStringLiteral("b")).toBool(false);
        }
        g.rowNode_[r] = node.at(r).toBool(false);
        // Held to 0 to 2, the levels of root, section and group.
        g.rowLevel_[r] = std::clamp(level.at(r).toInt(0), 0, 2);
        g.rowHidden_[r] = hidden.at(r).toBool(false);
    }
    const QJsonArray data = o.value(QStringLiteral("colData")).toArray();
    const QJsonArray width = o.value(QStringLiteral("colWidth")).toArray();
    const QJsonArray colHidden = o.value(QStringLiteral("colHidden")).toArray();
    for (int c = 0; c < cols; ++c) {
        g.colData_[c] = data.at(c).toString();
        g.colWidth_[c] = width.at(c).toInt(0);
        g.colHidden_[c] = colHidden.at(c).toBool(false);
    }
    *this = std::move(g);
    return true;
}

}  // namespace users
