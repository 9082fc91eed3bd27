#pragma once
// The chart-of-accounts selection window (frmCOASel): the entity's chart as a tree (tvwCOA) whose nodes the user
// marks, beside a grid of the accounts under the chosen node (grdAcct). Close stores the marks into the chart
// selection store; closing it any other way keeps the store as it was. What it shows comes from
// pickers/ChartSelectionTree.h.
#include <QDialog>

#include "pickers/ChartSelectionTree.h"

class QAction;
class QStatusBar;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace pickers {

class ChartSelectionWindow : public QDialog {
    Q_OBJECT
public:
    explicit ChartSelectionWindow(QWidget* parent = nullptr);

    QTreeWidget* tvwCOA = nullptr;
    QTableWidget* grdAcct = nullptr;
    QStatusBar* sbrCOA = nullptr;
    QAction* mnuClose = nullptr;
    QAction* mnuCustomMaster[3] = {};  // 1 Custom, 2 Master
    QAction* mnuIncludeSold = nullptr;
    QAction* mnuQualifier = nullptr;
    QAction* mnuRefresh = nullptr;
    QAction* mnuEditSelect = nullptr;

    // Reloads the chart data and rebuilds the tree, every node expanded.
    void LoadChartData();
    void BuildChartTree();
    void ToggleNodeMark(QTreeWidgetItem* node);
    // Sets the node's mark to the wanted state (the grid's Select and Unselect).
    void SetNodeMarked(QTreeWidgetItem* node, bool marked);
    void CloseAndStore();
    void ChooseCustomMaster(int index);
    void ToggleIncludeSold();
    void ChangeQualifier();
    void Refresh();

    bool IsMaster() const;
    // The node of a key, nullptr when the tree has none.
    QTreeWidgetItem* NodeOfKey(const QString& key) const;
    static bool IsNodeMarked(const QTreeWidgetItem* node);
    // "Level;Text;*" per visible node in tree order (marked nodes end in "*"), for scripted checks.
    QStringList VisibleNodes() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetNodeMark(QTreeWidgetItem* node, bool marked);
    void SetSubtreeMarks(QTreeWidgetItem* node, bool marked);
    void NodeClicked(QTreeWidgetItem* node);
    void FillGrid(QTreeWidgetItem* node);
    void UpdateStatus(QTreeWidgetItem* node);

    ChartData data_;
};

// Installs the window as the one the report selection dialog opens (pickers::ShowChartSelectionWindow).
void InstallChartSelectionWindow();

}  // namespace pickers
