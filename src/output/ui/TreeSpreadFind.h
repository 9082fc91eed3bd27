#pragma once
// Find and Find Next over a tree and over a spreadsheet table, with the program's Find dialog and matching rule:
// the families tree in display order (FindViewDialog, FindTreeNext), the chart tree by the order its nodes were
// added (FindTreeViewDialog, TreeFindNext) and a property spreadsheet row by row (FindSpreadDialog,
// FindNextInSpread). Nodes count from 1 (the first top-level node) in the order a pre-order walk meets them, which
// is the order a tree filled top-down added them; spreadsheet rows and columns count from 1.
// When nothing is left the question "Text: ... not found. Continue search from beginning?" (titled with the
// caption) offers to start again from the first node or row.
#include <QString>

#include "output/GridFind.h"
#include "output/TreeFind.h"
#include "output/ui/FindDialog.h"

class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace output {

// The tree's nodes with their texts and parents, as the searches take them.
SearchTree SearchTreeOf(const QTreeWidget* tree);
// The node of an index (nullptr outside the tree), and a node's index (0 for none).
QTreeWidgetItem* TreeNodeAt(const QTreeWidget* tree, int index);
int TreeNodeIndex(const QTreeWidget* tree, const QTreeWidgetItem* node);

// The families tree: from the state's start node to its stop node (0: every node) in display order; the node found
// is selected and focused and the start node becomes the node after it. True when found.
bool FindTreeNext(QTreeWidget* tree, TreeFindState& state, const QString& caption);
bool FindViewDialog(QTreeWidget* tree, TreeFindState& state, const QString& caption, QWidget* parent = nullptr);

// The chart tree: from the state's start index to the last node in index order; the node found is selected and
// focused and the start index becomes its index plus 1. True when found.
bool TreeFindNext(QTreeWidget* tree, TreeFindState& state, const QString& caption);
bool FindTreeViewDialog(QTreeWidget* tree, TreeFindState& state, const QString& caption, QWidget* parent = nullptr);

// The spreadsheet: from the state's start row to its last row, in each row the columns firstCol..lastCol that are
// shown; the cell found becomes current (GotoSpreadCell) and the start row the row after it. When nothing is found
// and the search does not start again, the cell current before stays current. True when found.
bool FindNextInSpread(QTableWidget* grid, FindState& state, const QString& caption);
bool FindSpreadDialog(QTableWidget* grid, FindState& state, const QString& caption, QWidget* parent = nullptr);

// True when the control with the focus is a tree view: a window's Copy and Properties commands then act on its
// tree, else on its grid.
bool IsTreeViewActive();

}  // namespace output
