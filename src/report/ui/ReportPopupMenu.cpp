/*
 * Builds the report grid's right-click menu inside the window's own Format menu and turns raw
 * mouse, key and header events of the grid view into menu openings, column moves and width
 * changes. The constructor creates the extra items hidden, connects them and installs the event
 * filters. A right press or the menu key then runs through PrepareItems, which shows and enables
 * items for the current cell, before the menu pops up. Closing the menu queues RestoreItems, which
 * puts the menu bar's state back. Because one QMenu serves both uses, each change of visibility
 * made for the pop-up has to be undone there.
 */
#include "report/ui/ReportPopupMenu.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolTip>

#include "app/CommonArea.h"
#include "output/GridTools.h"
#include "platform/ReportGrid.h"
#include "platform/ui/ReportGridView.h"
#include "report/ReportGridInterface.h"
#include "report/ReportSettingsFile.h"
#include "report/ui/ReportWindow.h"
#include "users/UserProfiles.h"

namespace {
// Right numbers handed to viewDenied; a denied right leaves its drill-down item visible but
// disabled.
constexpr int kRightTransByAccount = 306;
constexpr int kRightTransByPayee = 307;

// Asked anew each time the menu is prepared; no answer is kept in this class.
bool viewDenied(int right) {
    return users::IsFunctionDenied(users::CurrentUserViewColumn(), right);
}
}  // namespace

ReportPopupMenu::ReportPopupMenu(ReportWindow* window) : QObject(window), window_(window) {
    QMenu* menu = window->mnuFormat;
    // The item that headed the Format menu before this class added anything. Each new item goes in
    // front of it, so the items appear in the order they are created below.
    QAction* first = menu->actions().value(0);
    auto item = [&](const QString& caption, const char* shortcut = nullptr) {
        auto* a = new QAction(caption, menu);
        if (shortcut) {
            a->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
            a->setShortcutContext(Qt::WidgetShortcut);  // the window's key handler runs these keys
        }
        menu->insertAction(first, a);
        // Membership in this list is what hides the item in the menu bar and shows it in the
        // pop-up; an item left out would stay in the menu bar's Format menu.
        popupOnly << a;
        return a;
    };
    auto separator = [&] {
        QAction* s = menu->insertSeparator(first);
        popupOnly << s;
    };
    mnuPopCopy = item(QStringLiteral("C&opy"));
    mnuPopSort = item(QStringLiteral("&Sort..."));
    mnuPopCountRows = item(QStringLiteral("Count Ro&ws..."));
    mnuPopSubtotal = item(QStringLiteral("Subtotal A&mount..."));
    mnuPopDifference = item(QStringLiteral("Difference(&-)..."));
    separator();
    mnuPopBold = item(QStringLiteral("&Bold"), "Ctrl+B");
    mnuPopItalic = item(QStringLiteral("&Italic"), "Ctrl+I");
    mnuPopTextColor = item(QStringLiteral("Te&xt Color..."));
    separator();
    mnuPopLeft = item(QStringLiteral("&Left"), "Ctrl+L");
    mnuPopCenter = item(QStringLiteral("Ce&nter"), "Ctrl+E");
    mnuPopRight = item(QStringLiteral("Righ&t"), "Ctrl+R");
    separator();
    mnuPopUnderline = item(QStringLiteral("&Underline"), "Ctrl+U");
    mnuPopUnderlineAmount = item(QStringLiteral("Under&line Amoun&t"));
    mnuPopDoubleUnderline = item(QStringLiteral("&Double Underline Amount"));
    mnuPopRemoveUnderline = item(QStringLiteral("Remove Under&line Amount"));
    separator();
    mnuPopTransByAccount = item(QStringLiteral("Transactions by &Account"));
    mnuPopTransByPayee = item(QStringLiteral("Transactions by &Payee && Payor"));
    separator();
    mnuPopExpand = item(QStringLiteral("Expand(&+)"));
    mnuPopCollapse = item(QStringLiteral("Collapse(&-)"));
    separator();
    for (QAction* a : popupOnly) a->setVisible(false);
    // Not added to popupOnly, so it stays visible in the menu bar's Format menu too; PrepareItems
    // hides it only when there is no current cell.
    mnuFormatSeparator = menu->insertSeparator(window->mnuFormatRowMenu);

    connect(mnuPopCopy, &QAction::triggered, window, &ReportWindow::EditCopy);
    connect(mnuPopSort, &QAction::triggered, window, &ReportWindow::DataSortReport);
    // Errors of the three small sums are ignored.
    connect(mnuPopCountRows, &QAction::triggered, window, [] {
        // The catch stays inside the slot because an exception must not travel out through Qt's
        // signal delivery.
        try { output::FlexCountVisibleRows(report::Grid(), QStringLiteral("Count Rows")); } catch (...) {}
    });
    connect(mnuPopSubtotal, &QAction::triggered, window, [] {
        try { output::SubtotalSelection(report::Grid()); } catch (...) {}
    });
    connect(mnuPopDifference, &QAction::triggered, window, [] {
        try { output::DifferenceOfCells(report::Grid()); } catch (...) {}
    });
    connect(mnuPopBold, &QAction::triggered, window, [window] { window->ToggleCellFont(1); });
    connect(mnuPopItalic, &QAction::triggered, window, [window] { window->ToggleCellFont(4); });
    connect(mnuPopUnderline, &QAction::triggered, window, [window] { window->ToggleCellFont(2); });
    connect(mnuPopTextColor, &QAction::triggered, window, &ReportWindow::TextColor);
    connect(mnuPopLeft, &QAction::triggered, window, [window] { window->AlignSelection(platform::AlignLeftTop); });
    connect(mnuPopCenter, &QAction::triggered, window, [window] { window->AlignSelection(platform::AlignCenterTop); });
    connect(mnuPopRight, &QAction::triggered, window, [window] { window->AlignSelection(platform::AlignRightTop); });
    // Shared by the three underline commands. Each connection below copies this lambda, and with
    // it the window pointer, because the local is gone once the constructor returns. The change
    // right is tested again here, and the selection is synchronised before the border call works
    // on the grid.
    auto border = [window](int width) {
        if (!window->ChangeAllowed) return;
        window->SyncGridSelection();
        output::FlexSetBottomBorder(report::Grid(), width);
    };
    connect(mnuPopUnderlineAmount, &QAction::triggered, window, [border] { border(platform::BorderSingle); });
    connect(mnuPopDoubleUnderline, &QAction::triggered, window, [border] { border(platform::BorderDouble); });
    connect(mnuPopRemoveUnderline, &QAction::triggered, window, [border] { border(platform::BorderNone); });
    connect(mnuPopTransByAccount, &QAction::triggered, window, [window] {
        // Tested at click time, not when connecting, so the window's callback may be assigned
        // after this menu is built; while it is empty the click does nothing.
        if (window->DrillDown) window->DrillDown(1);
    });
    connect(mnuPopTransByPayee, &QAction::triggered, window, [window] {
        if (window->DrillDown) window->DrillDown(2);
    });
    connect(mnuPopExpand, &QAction::triggered, window, &ReportWindow::ExpandRow);
    connect(mnuPopCollapse, &QAction::triggered, window, &ReportWindow::CollapseRow);
    connect(menu, &QMenu::aboutToHide, this, [this] {
        // The menu bar's Format menu again once the pop-up has closed (after the chosen item's command ran).
        QMetaObject::invokeMethod(this, &ReportPopupMenu::RestoreItems, Qt::QueuedConnection);
    });
    watchGrid();
}

void ReportPopupMenu::PrepareItems() {
    ReportWindow* w = window_;
    auto& g = report::Grid();
    // Must come before the current cell and the selection are read below, since every later
    // decision rests on them.
    w->SyncGridSelection();
    if (firstUse_) {
        firstUse_ = false;
        // The text after the tab is shown in the menu's shortcut column but registers no key. It
        // is appended to the existing caption, so firstUse_ keeps it from being added again at
        // each opening.
        mnuPopExpand->setText(mnuPopExpand->text() + QStringLiteral("\tCtrl+&+"));
        mnuPopCollapse->setText(mnuPopCollapse->text() + QStringLiteral("\tCtrl+&-"));
    }
    // Everything is shown first, because RestoreItems hid it at the last close; the branch without
    // a current cell hides it again.
    for (QAction* a : popupOnly) a->setVisible(true);
    // Formatting items follow the change right of the report group: without it they would do nothing and say
    // nothing, so they show disabled, as the menu bar's Sort Report and Format Cells do (the toolbar's buttons
    // follow their menu items the same way).
    for (QAction* a : {mnuPopSort, mnuPopLeft, mnuPopCenter, mnuPopRight, mnuPopBold, mnuPopItalic, mnuPopTextColor,
                       mnuPopUnderline, mnuPopUnderlineAmount, mnuPopRemoveUnderline, mnuPopDoubleUnderline})
        a->setEnabled(w->ChangeAllowed);
    const bool range = output::FlexIsRangeSelected(g);
    mnuPopSubtotal->setEnabled(range);
    mnuPopDifference->setEnabled(range);
    mnuPopCountRows->setEnabled(range);
    const int row = g.currentRow(), col = g.currentCol();
    // Without a current cell only the row or column submenu can still apply. With row 3 and column
    // -1, for example, the cell items and the column submenu go and the row submenu stays.
    if (row < 0 || col < 0) {
        mnuPopTransByAccount->setEnabled(false);
        mnuPopTransByPayee->setEnabled(false);
        for (QAction* a : popupOnly) a->setVisible(false);
        for (QAction* a : {w->mnuFormatCells, w->mnuFormatBodyFont, mnuFormatSeparator, w->mnuFormatLayout})
            a->setVisible(false);
        if (col < 0) w->mnuFormatColumnMenu->setVisible(false);
        if (row < 0) w->mnuFormatRowMenu->setVisible(false);
    } else {
        const QString text = g.text(row, col);
        // Empty cells, subtotal rows and the placeholder text offer no drill-down. The placeholder
        // is compared trimmed, so blanks around it make no difference.
        const bool qualifies = !text.isEmpty() && !g.isSubtotal(row) &&
                               text.trimmed() != QLatin1String("*** Multiple Distribution");
        // A report that names no account (payee) column leaves the number at 0, which would make its first column
        // look like one: such a report has nothing to drill into, so only a column it named offers the drill-down.
        const bool accountColumn = report::GetAccountColumn() > 0 && report::IsAccountColumn(col);
        const bool payeeColumn = report::GetPayeeColumn() > 0 && report::IsPayeeColumn(col);
        // Transactions by account is offered from an account cell and also from a column that the
        // window's DrillDownPeriod callback accepts; without that callback only the account column
        // counts.
        const bool byAccount = qualifies && (accountColumn || (w->DrillDownPeriod && w->DrillDownPeriod(col)));
        mnuPopTransByAccount->setEnabled(byAccount && !viewDenied(kRightTransByAccount));
        mnuPopTransByPayee->setEnabled(qualifies && payeeColumn && !viewDenied(kRightTransByPayee));
    }
    // On a subtotal row the two items normally exclude each other: collapsed offers Expand, open
    // offers Collapse. When only total lines are shown, Expand is offered on an open row as well.
    // On other rows only Collapse is enabled.
    if (row >= 0 && g.isSubtotal(row)) {
        const bool collapsed = g.isCollapsed(row);
        mnuPopExpand->setEnabled(collapsed || w->mnuShowOnlyTotalLines->isChecked());
        mnuPopCollapse->setEnabled(!collapsed);
    } else {
        mnuPopExpand->setEnabled(false);
        mnuPopCollapse->setEnabled(true);
    }
}

void ReportPopupMenu::ShowGridPopupMenu(const QPoint& globalPos) {
    PrepareItems();
    // popup returns at once, without waiting for a choice, so the items cannot be restored here;
    // the aboutToHide connection does it.
    window_->mnuFormat->popup(globalPos);
}

void ReportPopupMenu::RestoreItems() {
    // The call is queued, so the menu may have been opened again before it runs. Restoring then
    // would strip the pop-up items from the open menu; the next close queues another call.
    if (window_->mnuFormat->isVisible()) return;
    for (QAction* a : popupOnly) a->setVisible(false);
    for (QAction* a : {window_->mnuFormatCells, window_->mnuFormatBodyFont, mnuFormatSeparator,
                       window_->mnuFormatLayout, window_->mnuFormatRowMenu, window_->mnuFormatColumnMenu})
        a->setVisible(true);
}

// A click inside the selection keeps it, so a command can act on the whole range; a click
// elsewhere moves the selection first. With rows 2 to 5 and columns 1 to 3 selected, a click on
// (4, 2) keeps the range and one on (6, 2) makes that cell current.
void ReportPopupMenu::RightClickCell(int r, int c, const QPoint& globalPos) {
    auto& g = report::Grid();
    window_->SyncGridSelection();
    const int row = g.currentRow(), col = g.currentCol();
    bool keep = false;
    if (row >= 0 && col >= 0) {
        // The selection's end may lie above or left of the current cell: current row 7 with end
        // row 3 gives the range 3 to 7.
        const int r1 = std::min(row, g.rowSel()), r2 = std::max(row, g.rowSel());
        const int c1 = std::min(col, g.colSel()), c2 = std::max(col, g.colSel());
        const bool inRows = r >= r1 && r <= r2, inCols = c >= c1 && c <= c2;
        // A heading click also keeps a selection that already covers the full columns or rows. In
        // a grid of 10 rows, rows 1 to 9 count as full columns although heading row 0 is not in
        // the range.
        keep = (inRows && inCols) || (r == 0 && inCols && r1 <= 1 && r2 == g.rows() - 1) ||
               (c == 0 && inRows && c1 == 1 && c2 == g.cols() - 1);
    }
    // A position outside the grid leaves the selection alone, and the menu still opens.
    if (!keep && r >= 0 && c >= 0 && r < g.rows() && c < g.cols()) {
        // A heading click selects the whole column with the clicked heading cell current (the view, whose header
        // the heading row is, shows the column's data rows selected).
        if (r == 0) g.select(0, c, g.rows() - 1, c);
        else if (c == 0) g.select(r, c, r, g.cols() - 1);
        else g.setCurrentCell(r, c);
    }
    ShowGridPopupMenu(globalPos);
}

QPoint ReportPopupMenu::SelectionEndCorner() const {
    const auto& g = report::Grid();
    platform::ReportGridView* view = window_->faReport;
    // Grid rows and the view's model rows are numbered differently, so the row is converted before
    // asking for its position; a negative result is raised to 0. Columns need no conversion.
    const int modelRow = view->gridModel()->modelRow(std::max(g.rowSel(), 0));
    const int col = std::max(g.colSel(), 0);
    const QPoint corner(view->columnViewportPosition(col), view->rowViewportPosition(std::max(modelRow, 0)));
    return view->viewport()->mapToGlobal(corner);
}

void ReportPopupMenu::watchGrid() {
    platform::ReportGridView* view = window_->faReport;
    view->installEventFilter(this);
    window_->installEventFilter(this);
    // Mouse events reach the viewports while keys and focus reach the view itself, so each is
    // watched separately and eventFilter tells them apart by the watched object.
    view->viewport()->installEventFilter(this);
    view->horizontalHeader()->viewport()->installEventFilter(this);
    report::Grid().setEditable(false);  // cells are never edited in place
    // A column moved by its heading moves in the grid, and the order is remembered for the report.
    connect(view->horizontalHeader(), &QHeaderView::sectionMoved, this,
            [this, view](int, int from, int to) {
                // Moving the section back emits sectionMoved again from within this handler; the
                // flag makes that inner call return.
                if (movingSection_) return;
                movingSection_ = true;
                view->horizontalHeader()->moveSection(to, from);  // the grid, not the header, keeps the order
                movingSection_ = false;
                auto& g = report::Grid();
                // The header has already been put back, so a refused move leaves no trace. Fixed
                // columns can neither be moved nor have a column dropped among them.
                if (!window_->ChangeAllowed || from < g.fixedCols() || to < g.fixedCols()) return;
                // As the header is returned to its natural order after each drag, its visual
                // positions equal grid column numbers: a drag from 2 to 5 is undone in the header
                // and then made in the grid as 2 to 5.
                g.moveColumn(from, to);
                int errorShown = 0;
                report::WriteColOrder(errorShown);
            });
    connect(view->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int) {
        // The signal also comes from resizes made by code, so only those during a heading press
        // count. A drag emits it many times; each column is noted once and its final width is read
        // at release.
        if (headerPressed_ && !resizedColumns_.contains(c)) resizedColumns_ << c;
    });
}

bool ReportPopupMenu::eventFilter(QObject* watched, QEvent* event) {
    platform::ReportGridView* view = window_->faReport;
    auto* model = view->gridModel();
    const bool onCells = watched == view->viewport();
    const bool onHeading = watched == view->horizontalHeader()->viewport();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        // Set for any button, ahead of the right-button test, and cleared at release.
        if (onHeading) headerPressed_ = true;
        if (e->button() != Qt::RightButton || (!onCells && !onHeading)) break;
        const QPoint p = e->position().toPoint();
        int r = -1, c = -1;
        if (onCells) {
            const QModelIndex index = view->indexAt(p);
            // A press on the empty area beyond the cells opens no menu, and the ContextMenu case
            // below swallows the event that follows.
            if (!index.isValid()) break;
            r = model->gridRow(index.row());
            c = index.column();
        } else {
            r = 0;
            c = view->horizontalHeader()->logicalIndexAt(p);
            if (c < 0) break;
        }
        RightClickCell(r, c, e->globalPosition().toPoint());
        // Consumed, so the view does not apply its own selection handling to the same press.
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (onHeading && headerPressed_) {
            // Cleared before the widths are applied, so resizes caused by the calls below are not
            // added to the list while it is being walked.
            headerPressed_ = false;
            if (!resizedColumns_.isEmpty()) {
                // A user resize: the grid takes the width, the report remembers it, the window fits the grid.
                // Only columns are dragged here: the view has no row handles (its fixed column is a cell column
                // and the heading row is fixed in height), so no drag writes "RowHeight" or "Row0Height": the first
                // comes from Format > Row > Height..., both from Reset > Row Height.
                auto& g = report::Grid();
                int errorShown = 0;
                for (int c : resizedColumns_) {
                    if (c >= g.cols()) continue;
                    // The grid holds 15 units for each pixel of the view: a column 80 pixels wide
                    // is stored as 1200.
                    g.setColWidth(c, view->columnWidth(c) * 15);
                    report::WriteColWidths(c, c, errorShown);
                }
                resizedColumns_.clear();
                window_->FitGridToWindow();
            }
        }
        break;
    case QEvent::ContextMenu:
        if (onCells) return true;  // the right button press has opened the menu already
        break;
    case QEvent::KeyPress:
        if (watched == view || watched == window_) {
            auto* e = static_cast<QKeyEvent*>(event);
            if (watched == view && e->key() == Qt::Key_Menu) {
                ShowGridPopupMenu(SelectionEndCorner());
                return true;
            }
            // Keys the window handles stop here; the others continue to the watched widget.
            if (window_->HandleKeyDown(e)) return true;
        }
        break;
    case QEvent::FocusIn:
        if (watched == view) window_->FocusContext = 0;
        break;
    case QEvent::ToolTip:
        if (onCells) {
            auto* e = static_cast<QHelpEvent*>(event);
            const QModelIndex index = view->indexAt(e->pos());
            QString tip;
            const auto& g = report::Grid();
            // Only data rows get a tip; grid row 0 is the heading.
            if (index.isValid() && g.rows() >= 2 && model->gridRow(index.row()) >= 1) {
                const QString text = index.data().toString();
                const QFontMetrics metrics(window_->font());
                // The width is measured in the window's font and enlarged by 1.19, so the tip can
                // appear slightly before the text is really cut off: 100 pixels of text counts as
                // 119 and gets a tip in a column of 110, but not in one of 120.
                if (metrics.horizontalAdvance(text) * 1.19 > view->columnWidth(index.column())) tip = text;
            }
            // An empty tip removes one left from another cell, and a tip already showing the same
            // text is not shown again.
            if (tip.isEmpty()) QToolTip::hideText();
            else if (QToolTip::text() != tip) QToolTip::showText(e->globalPos(), tip, view->viewport());
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
