#pragma once
// Searching trees and the property spreadsheet for a text, by the matching rule of every search (GridFind.h).
// A tree is given by its nodes in the order they were added (index 1..n), each with its text and its parent's
// index (0 for the root, node 1). The families tree is searched in display order (a node, then its children, then
// its next sibling); the chart tree by index. The spreadsheet is a grid searched row by row, each row in the
// columns wider than 0.
#include <QString>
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

// The node after node in display order: its first child, else its next sibling, else the next sibling of the
// nearest ancestor that has one; after the last node the root (node 1). 0 for a node outside the tree.
int NexttvwNodeIndex(const SearchTree& tree, int node);
// The first node from startNode on in display order whose text matches, stopping after stopNode or when the walk
// comes back to the root (known by its index, whatever its text); 0 when none.
int ViewFindString(const SearchTree& tree, const QString& find, bool wholeWord, bool matchCase, int startNode,
                   int stopNode);
// The first node from startIndex to lastIndex in index order whose text matches; 0 when none or when either end
// lies outside the tree.
int TreeFindNode(const SearchTree& tree, const QString& find, bool wholeWord, bool matchCase, int startIndex,
                 int lastIndex);

// The property spreadsheet: from the state's start row to its last row, in each row the columns firstCol..lastCol
// wider than 0 (hidden rows are searched). Found: foundRow and foundCol, and the next search starts on the row
// after (a second match in the same row is passed over). False when none.
bool FindSpreadCell(const platform::ReportGrid& grid, FindState& state, long& foundRow, long& foundCol);

}  // namespace output
