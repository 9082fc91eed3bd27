/*
 * Finds a text in a tree or a table grid, makes the hit current and leaves the caller's state
 * ready for the next search. The tree searches work on a SearchTree copied from the widget and
 * turn the node number found back into an item, so both sides must count nodes in the same order.
 * When nothing is found, each search may start over from the beginning once, if the user agrees.
 * The dialog functions hand these same searches to FindWithDialog as callbacks.
 */
#include "output/ui/TreeSpreadFind.h"

#include <QApplication>
#include <QTableWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <algorithm>

#include "output/ui/FindDialog.h"
#include "platform/UiService.h"
#include "platform/ui/SpreadGrid.h"

namespace output {

namespace {

// Yes to "Text: ... not found. Continue search from beginning?". Asked once a search: a search that ran from the
// beginning and found nothing would find nothing again, so it ends there rather than asking without end (the
// searches below keep an "again" mark for it, as the report grid's search does).
bool AskFromBeginning(const QString& text, const QString& caption) {
    const QString question = QStringLiteral("Text:\r\n     ") + text +
                             QStringLiteral("\r\nnot found.\r\n\r\nContinue search from beginning?");
    // No and Cancel both count as a refusal and end the search.
    return platform::ui().messageBox({question, caption, platform::MB_YESNOCANCEL, platform::MB_ICONQUESTION}) ==
           platform::IDYES;
}

void TreeSelectNode(QTreeWidget* tree, QTreeWidgetItem* node) {
    if (!node) return;
    tree->setCurrentItem(node);
    tree->scrollToItem(node);
    tree->setFocus();
}

}  // namespace

// Nodes are numbered from 1 in the iterator's order, which meets a parent before its children;
// parent 0 marks a top-level node. For A with children B and C, A gets parent 0 and B gets 1; at C
// the backward scan passes B, finds A at position 0 and gives 1. Only the text of column 0 is
// copied.
SearchTree SearchTreeOf(const QTreeWidget* tree) {
    SearchTree t;
    std::vector<const QTreeWidgetItem*> nodes;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it) {
        int parent = 0;
        if (const QTreeWidgetItem* p = (*it)->parent())
            for (size_t i = nodes.size(); i-- > 0;)  // the parent was met before, usually shortly before
                if (nodes[i] == p) {
                    parent = int(i) + 1;
                    break;
                }
        nodes.push_back(*it);
        t.add((*it)->text(0), parent);
    }
    return t;
}

// Counts as SearchTreeOf does, collapsed nodes included. An index of 0 or beyond the last node
// gives null, which TreeSelectNode ignores.
QTreeWidgetItem* TreeNodeAt(const QTreeWidget* tree, int index) {
    int i = 0;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
        if (++i == index) return *it;
    return nullptr;
}

// The reverse of TreeNodeAt: 0 stands for a null node or one that is not in this tree.
int TreeNodeIndex(const QTreeWidget* tree, const QTreeWidgetItem* node) {
    if (!node) return 0;
    int i = 0;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it) {
        ++i;
        if (*it == node) return i;
    }
    return 0;
}

bool FindTreeNext(QTreeWidget* tree, TreeFindState& s, const QString& caption) {
    // The copy is taken once and serves the second pass too, so its numbers fit only while the
    // tree keeps its nodes.
    const SearchTree t = SearchTreeOf(tree);
    for (bool again = false;; again = true) {
        // The start is forced into the tree: with 10 nodes, 0 becomes 1 and 12 becomes 10. The
        // inner max keeps the upper bound at 1 for an empty tree, since std::clamp needs bounds in
        // order.
        s.found = ViewFindString(t, s.text, s.wholeWord, s.matchCase, std::clamp(s.start, 1, std::max(1, t.count())),
                                 s.stop);
        if (s.found > 0) {
            TreeSelectNode(tree, TreeNodeAt(tree, s.found));
            s.start = NexttvwNodeIndex(t, s.found);
            return true;
        }
        QApplication::processEvents();  // pending window events run before the question
        if (again || !AskFromBeginning(s.text, caption)) return false;
        s.start = 1;
    }
}

bool FindViewDialog(QTreeWidget* tree, TreeFindState& s, const QString& caption, QWidget* parent) {
    return FindWithDialog(s.text, s.history, s.wholeWord, s.matchCase, caption, parent,
                          [&](const QString& shown) { return FindTreeNext(tree, s, shown); });
}

bool TreeFindNext(QTreeWidget* tree, TreeFindState& s, const QString& caption) {
    const SearchTree t = SearchTreeOf(tree);
    for (bool again = false;; again = true) {
        // Unlike in FindTreeNext, the start has no upper limit here. After a hit on node 10 of 10
        // it is 11, past the end passed along, so the last node is not searched again before the
        // question.
        s.found = TreeFindNode(t, s.text, s.wholeWord, s.matchCase, std::max(1, s.start), t.count());
        if (s.found > 0) {
            TreeSelectNode(tree, TreeNodeAt(tree, s.found));
            s.start = s.found + 1;
            return true;
        }
        if (again || !AskFromBeginning(s.text, caption)) return false;
        s.start = 1;
    }
}

bool FindTreeViewDialog(QTreeWidget* tree, TreeFindState& s, const QString& caption, QWidget* parent) {
    return FindWithDialog(s.text, s.history, s.wholeWord, s.matchCase, caption, parent,
                          [&](const QString& shown) { return TreeFindNext(tree, s, shown); });
}

bool FindNextInSpread(QTableWidget* grid, FindState& s, const QString& caption) {
    SpreadCells cells;
    cells.rows = grid->rowCount();
    // The search counts rows and columns from 1 and the table from 0, so cell (3, 2) is item(2,
    // 1). A cell without an item reads as empty text.
    cells.text = [grid](long r, long c) {
        const QTableWidgetItem* item = grid->item(int(r) - 1, int(c) - 1);
        return item ? item->text() : QString();
    };
    // A column squeezed to width 0 counts as not shown, just like a hidden one.
    cells.shown = [grid](long c) {
        return c >= 1 && c <= grid->columnCount() && !grid->isColumnHidden(int(c) - 1) &&
               grid->columnWidth(int(c) - 1) > 0;
    };
    // Noted before the search so that a failed one can return here; -1 means there was no current
    // cell, and then nothing is restored.
    const int row = grid->currentRow(), col = grid->currentColumn();
    for (bool again = false;; again = true) {
        long foundRow = 0, foundCol = -1;
        if (FindSpreadCell(cells, s, foundRow, foundCol)) {
            platform::GotoSpreadCell(grid, int(foundCol), int(foundRow));
            return true;
        }
        if (again || !AskFromBeginning(s.text, caption)) break;
        s.startRow = 1;
    }
    if (row >= 0 && col >= 0) grid->setCurrentCell(row, col);  // nothing found: the cell before stays current
    return false;
}

// A QTreeWidget counts too, being a QTreeView; with no focused widget the answer is false.
bool IsTreeViewActive() { return qobject_cast<QTreeView*>(QApplication::focusWidget()) != nullptr; }

bool FindSpreadDialog(QTableWidget* grid, FindState& s, const QString& caption, QWidget* parent) {
    return FindWithDialog(s.text, s.history, s.wholeWord, s.matchCase, caption, parent,
                          [&](const QString& shown) { return FindNextInSpread(grid, s, shown); });
}

}  // namespace output
