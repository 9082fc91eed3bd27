#include "output/TreeFind.h"

#include "app/ErrorTexts.h"
#include "app/Hourglass.h"
#include "app/MessageBoxes.h"
#include "output/GridFind.h"
#include "platform/ErrorBox.h"
#include "platform/ReportGrid.h"

#include <algorithm>

namespace output {

namespace {
bool Inside(const SearchTree& t, int node) { return node >= 1 && node <= t.count(); }
int ParentOf(const SearchTree& t, int node) { return t.parents[size_t(node - 1)]; }

// The first child of node, or 0.
int FirstChild(const SearchTree& t, int node) {
    for (int i = node + 1; i <= t.count(); ++i)
        if (ParentOf(t, i) == node) return i;
    return 0;
}

// The next sibling of node (the next node added under the same parent), or 0.
int NextSibling(const SearchTree& t, int node) {
    const int parent = ParentOf(t, node);
    if (parent == 0) return 0;
    for (int i = node + 1; i <= t.count(); ++i)
        if (ParentOf(t, i) == parent) return i;
    return 0;
}

// The root is level 1, its children level 2, and so on.
int LevelOf(const SearchTree& t, int node) {
    int level = 1;
    for (int n = ParentOf(t, node); n != 0 && level <= t.count(); n = ParentOf(t, n)) ++level;
    return level;
}

// The node after node in display order, at any depth: its first child (unless passed over), else its next sibling,
// else the next sibling of the nearest ancestor that has one; after the last node the root. The root is node 1
// itself, never a node that shares its text: a family the user named like the tree's root would otherwise end every
// search that climbs to it, and the families after it could never be found.
int NextInDisplayOrder(const SearchTree& t, int node, bool intoChildren) {
    if (intoChildren)
        if (const int child = FirstChild(t, node)) return child;
    for (int n = node; n != 0 && Inside(t, n); n = ParentOf(t, n))
        if (const int sibling = NextSibling(t, n)) return sibling;
    return 1;
}

const QString kCrLf = QStringLiteral("\r\n");
}  // namespace

int SearchTree::add(const QString& text, int parent) {
    texts.push_back(text);
    parents.push_back(parent);
    return count();
}

int NexttvwNodeIndex(const SearchTree& t, int node) {
    if (!Inside(t, node)) return 0;
    const QString& text = t.texts[size_t(node - 1)];
    auto run = platform::StepRunner([&text](const platform::RuntimeError& e) {
        return QStringLiteral("Error: ") + app::RunTimeErrorText(static_cast<int16_t>(e.number())) +
               QStringLiteral(" in finding next node for:") + kCrLf + text;
    });
    int next = 0;
    run.step([&] {
        // The families tree has four levels: the root, the families, their entities and an entity's ownership
        // node, whose children, were there any, are never gone into.
        const int level = LevelOf(t, node);
        if (level > 4) {
            app::PlainBox(QStringLiteral("Invalid level for NexttvwNodeIndex for:") + kCrLf + text);
            return;
        }
        next = NextInDisplayOrder(t, node, level < 4);
    });
    return next;
}

int ViewFindString(const SearchTree& t, const QString& find, bool wholeWord, bool matchCase, int startNode,
                   int stopNode) {
    const app::ScopedHourglass wait;  // while the search walks its nodes or cells
    auto run = platform::StepRunner([&find](const platform::RuntimeError& e) {
        return QStringLiteral("Error in ViewFindString ") + app::RunTimeErrorText(static_cast<int16_t>(e.number())) +
               QStringLiteral(" in finding string") + kCrLf + find;
    });
    int found = 0;
    run.step([&] {
        found = 0;
        for (int node = startNode, visited = 0; Inside(t, node) && visited < t.count(); ++visited) {
            if (MatchesFindText(t.texts[size_t(node - 1)], find, wholeWord, matchCase)) {
                found = node;
                return;
            }
            if (node == stopNode) return;
            node = NextInDisplayOrder(t, node, true);
            if (node == 1) return;  // the walk came back to the root
        }
    });
    return found;
}

int TreeFindNode(const SearchTree& t, const QString& find, bool wholeWord, bool matchCase, int startIndex,
                 int lastIndex) {
    const app::ScopedHourglass wait;  // while the search walks its nodes or cells
    if (!Inside(t, startIndex) || !Inside(t, lastIndex)) return 0;
    for (int i = startIndex; i <= lastIndex; ++i)
        if (MatchesFindText(t.texts[size_t(i - 1)], find, wholeWord, matchCase)) return i;
    return 0;
}

bool FindSpreadCell(const SpreadCells& cells, FindState& s, long& foundRow, long& foundCol) {
    foundRow = 0;
    foundCol = -1;
    const app::ScopedHourglass wait;  // while the search walks its nodes or cells
    if (s.text.isEmpty() || s.startRow < 0 || !cells.text) return false;
    const long lastRow = std::min(s.lastRow, cells.rows);
    for (long r = s.startRow; r <= lastRow; ++r)
        for (long c = s.firstCol; c <= s.lastCol; ++c) {
            if (cells.shown && !cells.shown(c)) continue;
            if (!MatchesFindText(cells.text(r, c), s.text, s.wholeWord, s.matchCase)) continue;
            foundRow = r;
            foundCol = c;
            s.startRow = r + 1;
            return true;
        }
    return false;
}

bool FindSpreadCell(const platform::ReportGrid& g, FindState& s, long& foundRow, long& foundCol) {
    foundRow = 0;
    foundCol = -1;
    if (s.startRow < 0 || s.startRow >= g.rows()) return false;
    SpreadCells cells;
    cells.rows = g.rows() - 1;
    cells.text = [&g](long r, long c) { return g.displayText(int(r), int(c)); };
    cells.shown = [&g](long c) { return c >= 0 && c < g.cols() && g.colWidth(int(c)) != 0; };
    return FindSpreadCell(cells, s, foundRow, foundCol);
}

}  // namespace output
