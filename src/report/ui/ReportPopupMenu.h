#pragma once
// The report grid's pop-up menu: the window's Format menu shown with its pop-up-only items, enabled for the cell
// that was clicked; and the grid events behind it (right button, context-menu key, heading drags, resizes,
// tooltips for cut-off text, the focus context).
#include <QList>
#include <QObject>
#include <QPoint>
#include <functional>

class QAction;
class ReportWindow;

class ReportPopupMenu : public QObject {
    Q_OBJECT
public:
    explicit ReportPopupMenu(ReportWindow* window);

    // Pop-up-only items (hidden in the menu bar).
    QAction* mnuPopCopy = nullptr;
    QAction* mnuPopSort = nullptr;
    QAction* mnuPopCountRows = nullptr;
    QAction* mnuPopSubtotal = nullptr;
    QAction* mnuPopDifference = nullptr;
    QAction* mnuPopBold = nullptr;
    QAction* mnuPopItalic = nullptr;
    QAction* mnuPopTextColor = nullptr;
    QAction* mnuPopLeft = nullptr;
    QAction* mnuPopCenter = nullptr;
    QAction* mnuPopRight = nullptr;
    QAction* mnuPopUnderline = nullptr;
    QAction* mnuPopUnderlineAmount = nullptr;
    QAction* mnuPopDoubleUnderline = nullptr;
    QAction* mnuPopRemoveUnderline = nullptr;
    QAction* mnuPopTransByAccount = nullptr;
    QAction* mnuPopTransByPayee = nullptr;
    QAction* mnuPopExpand = nullptr;
    QAction* mnuPopCollapse = nullptr;
    QAction* mnuFormatSeparator = nullptr;  // below "C&ells..." and "Body &Font..."
    QList<QAction*> popupOnly;              // the items above with their separators

    // Steps before the menu shows: captions on first use, the pop-up-only items shown, and every item enabled or
    // hidden for the current cell and selection.
    void PrepareItems();
    // PrepareItems, then the Format menu at the position (global); it restores the menu bar's items as it closes.
    void ShowGridPopupMenu(const QPoint& globalPos);
    // The menu bar's Format menu again: pop-up-only items hidden, the others shown.
    void RestoreItems();
    // A right button press on grid cell (row, col): the selection rules, then the menu at globalPos.
    void RightClickCell(int row, int col, const QPoint& globalPos);
    // The corner of the selection's end cell (global), where the context-menu key opens the menu.
    QPoint SelectionEndCorner() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchGrid();
    bool firstUse_ = true;
    ReportWindow* window_;
    QList<int> resizedColumns_;
    bool headerPressed_ = false;
    bool movingSection_ = false;
};
