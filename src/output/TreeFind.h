#pragma once
// Searching trees and the property spreadsheet for a text, by the matching rule of every search (GridFind.h).
// A tree is given by its nodes in the order they were added (index 1..n), each with its text and its parent's
// index (0 for the root, node 1). The families tree is searched in display order (a node, then its children, then
// its next sibling); the chart tree by index. The spreadsheet is a grid searched row by row, each row in the
// columns wider than 0.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace platform {
class ReportGrid;
}

namespace output {

struct FindState;

struct SearchTree {
    std::vector<QString> texts;   // element 0 stands for node 1
    std::vector<int> parents;     // the parent's index; 0 for the root
    int count() const { return static_cast<int>(texts.size()); }
    // Adds a node under parent (0: the root) and answers its index.
    int add(const QString& text, int parent);
};

// The node after node in display order, in a tree of at most four levels (the root is level 1): its first child
// (never for a node of level 4), else its next sibling, else the next sibling of the nearest ancestor that has one;
// after the last node the root (node 1). 0 for a node outside the tree, and for a node deeper than level 4, which
// "Invalid level for NexttvwNodeIndex for:" names.
// The walk asks whether a node is the last of its siblings and which sibling follows it straight from the parents
// list, inside this one routine: no other search of a tree needs those answers, so they have no routines of their
// own.
int NexttvwNodeIndex(const SearchTree& tree, int node);
// The first node from startNode on in display order whose text matches, stopping after stopNode or when the walk
// comes back to the root (known by its index, whatever its text); 0 when none.
int ViewFindString(const SearchTree& tree, const QString& find, bool wholeWord, bool matchCase, int startNode,
                   int stopNode);
// The first node from startIndex to lastIndex in index order whose text matches; 0 when none or when either end
// lies outside the tree.
int TreeFindNode(const SearchTree& tree, const QString& find, bool wholeWord, bool matchCase, int startIndex,
                 int lastIndex);

// The find state of a tree search: the text, its history, the two flags and the node indexes. The families tree
// searches from start to stop (a stop of 0: to the end) and moves start to the node after the one found; the chart
// tree searches from start to the last node and moves start to the found index plus 1.
struct TreeFindState {
    QString text;
    QStringList history;  // newest first
    bool wholeWord = false;
    bool matchCase = false;
    int start = 1;
    int stop = 0;
    int found = 0;
};

// A spreadsheet by its cells, rows and columns counted as the caller counts them: the text of a cell and whether a
// column is wider than 0.
struct SpreadCells {
    long rows = 0;  // the last row
    std::function<QString(long row, long col)> text;
    std::function<bool(long col)> shown;
};
// From the state's start row to its last row (never past cells.rows), in each row the columns firstCol..lastCol
// that are shown. Found: foundRow and foundCol, and the next search starts on the row after (a second match in the
// same row is passed over). False when none (foundRow 0).
bool FindSpreadCell(const SpreadCells& cells, FindState& state, long& foundRow, long& foundCol);

// The property spreadsheet: from the state's start row to its last row, in each row the columns firstCol..lastCol
// wider than 0 (hidden rows are searched). Found: foundRow and foundCol, and the next search starts on the row
// after (a second match in the same row is passed over). False when none.
bool FindSpreadCell(const platform::ReportGrid& grid, FindState& state, long& foundRow, long& foundCol);

}  // namespace output
