/*
 * Carries one edited permission box through the rest of its user's block. ApplyRowRule settles the
 * edited row; ApplyOutlineRule then hands the state to the rows beneath a node and brings the
 * nodes above up to date, the nearest first and the root last. Both write straight into the grid
 * and sum boxes up with threeWay, where a partly granted box is stored as Unchecked with the text
 * "*".
 */
#include "users/PermissionRules.h"

#include <vector>

namespace users {
namespace {

const QString kPartly = QStringLiteral("*");

// A cell without a box stays without one, so a state handed down cannot create a right the row
// does not offer. Setting a state also drops the "*" of an earlier partial grant.
void setBox(ProfileGrid& g, int row, int col, int state) {
    if (row < 0 || row >= g.rows() || col < 0 || col >= g.cols()) return;
    ProfileCell& cell = g.cell(row, col);
    if (cell.check == NoBox) return;
    cell.check = state;
    cell.text.clear();
}

// The three-way value of the cells, written into the target.
void threeWay(ProfileGrid& g, int row, int col, const std::vector<std::pair<int, int>>& cells) {
    // A "*" cell counts on both sides, so one partly granted child makes its parent partly granted
    // too. Cells without a box count on neither side; with nothing checked, or an empty list, the
    // target becomes plain Unchecked.
    bool someChecked = false, someUnchecked = false;
    for (auto [r, c] : cells) {
        const ProfileCell& x = g.cell(r, c);
        if (x.check == Checked || (x.check == Unchecked && x.text == kPartly)) someChecked = true;
        if (x.check == Unchecked) someUnchecked = true;
    }
    if (g.check(row, col) == NoBox) return;
    ProfileCell& target = g.cell(row, col);
    if (!someChecked) {
        target.check = Unchecked;
        target.text.clear();
    } else if (someUnchecked) {
        target.check = Unchecked;
        target.text = kPartly;
    } else {
        target.check = Checked;
        target.text.clear();
    }
}

void setRootRow(ProfileGrid& g, int first) {
    for (int c = first; c < first + kBlockWidth; ++c) SetThreeWay(g, kFirstOutlineRow, c, kFirstOutlineRow + 1, g.rows() - 1);
}

void setFromChildren(ProfileGrid& g, int node, int first) {
    if (node < kFirstOutlineRow) return;
    const int last = g.lastChild(node);
    for (int c = first; c < first + kBlockWidth; ++c) SetThreeWay(g, node, c, node + 1, last);
}

}  // namespace

void SetThreeWay(ProfileGrid& g, int targetRow, int column, int firstRow, int lastRow) {
    std::vector<std::pair<int, int>> cells;
    for (int r = firstRow; r <= lastRow && r < g.rows(); ++r) cells.emplace_back(r, column);
    threeWay(g, targetRow, column, cells);
}

void ApplyRowRule(ProfileGrid& g, int row, int column, int state, int first) {
    const int view = first, all = first + 4;
    if (column == all) {
        for (int c = view; c < all; ++c) setBox(g, row, c, state);
        return;
    }
    if (column == view && state == Unchecked) {
        for (int c = view; c <= all; ++c) setBox(g, row, c, Unchecked);
        return;
    }
    if (column > view && state == Checked && g.check(row, view) == Unchecked) setBox(g, row, view, Checked);
    if (g.check(row, all) != state)
        threeWay(g, row, all, {{row, view}, {row, view + 1}, {row, view + 2}, {row, view + 3}});
}

void ApplyOutlineRule(ProfileGrid& g, int row, int column, int state, int first) {
    const int view = first, all = first + 4;
    std::vector<int> affected;
    if (column == all || (column == view && state == Unchecked))
        for (int c = view; c <= all; ++c) affected.push_back(c);
    else
        affected.push_back(column);

    if (g.isNode(row)) {
        if (column >= 0 && column < g.cols()) g.cell(row, column).text.clear();
        const int end = g.nodeRangeEnd(row);
        for (int r = row + 1; r <= end; ++r)
            for (int c : affected) setBox(g, r, c, state);
        if (state == Unchecked) {
            for (int r = row + 1; r <= end; ++r) setBox(g, r, all, Unchecked);
            const int parent = g.parentNode(row);
            if (parent >= kFirstOutlineRow) {
                int lastLevel = g.level(parent) + 1;
                // Only the chain of ancestors passes lastLevel: from a level 2 group it starts at
                // 2, takes the level 1 section, drops to 1, skips the other sections and ends with
                // the root at level 0.
                for (int r = parent; r >= kFirstOutlineRow; --r) {
                    if (!g.isNode(r) || g.level(r) >= lastLevel) continue;
                    const std::vector<int> cols =
                        column == all ? affected : std::vector<int>{column, all};
                    for (int c : cols)
                        if (g.check(r, c) != NoBox) g.cell(r, c).check = Unchecked;  // the texts stay
                    lastLevel = g.level(r);
                }
            }
        } else {
            // Checking Add on a node must also bring View and settle All in each row below, which
            // setBox alone does not do.
            for (int r = row + 1; r <= end; ++r) ApplyRowRule(g, r, column, Checked, first);
            setFromChildren(g, g.parentNode(row), first);
        }
        setRootRow(g, first);
        return;
    }
    // For a function row, its own node is summed up before that node's parent, because the parent
    // reads the boxes just written.
    const int node = g.parentNode(row);
    if (node < kFirstOutlineRow) return;
    setFromChildren(g, node, first);
    setFromChildren(g, g.parentNode(node), first);
    setRootRow(g, first);
}

}  // namespace users
