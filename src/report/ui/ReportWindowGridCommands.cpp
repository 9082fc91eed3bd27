// The report window's Format and Data commands: cell formats of the grid selection, the Row, Column and Reset
// items, the total-line options and the column dialogs. Layout changes are remembered in the report's section of
// the settings file.
#include <QAction>
#include <QMenu>
#include <QTimer>

#include "app/CommonArea.h"
#include "app/Hourglass.h"
#include "output/ColumnPicks.h"
#include "output/GridTools.h"
#include "output/ui/ColumnDialogs.h"
#include "output/ui/FormatCellsDialog.h"
#include "platform/NumberFormat.h"
#include "platform/ReportGrid.h"
#include "platform/UiService.h"
#include "platform/ui/ReportGridView.h"
#include "report/ReportGridInterface.h"
#include "report/ReportSettingsFile.h"
#include "report/ReportTotals.h"
#include "report/ui/ReportPopupMenu.h"
#include "report/ui/ReportWindow.h"

namespace {
// Builds the Row, Column and Reset menus and carries out the commands that change the grid's look.
// A typical command calls SyncGridSelection, asks for the first and last selected row or column,
// changes the grid with redraw held off, and writes what is to be remembered to the report's
// settings. The two ends can come in either order, so loops take their minimum and maximum.
// Commands that change column widths finish with FitGridToWindow, once redraw is on again.
// Commands that the keys can reach directly make their own check of the user's right to change the
// report.
platform::ReportGrid& G() { return report::Grid(); }

// Redraw held off for the life of a command.
class RedrawOff {
public:
    // The destructor turns redraw on again on every way out, early returns and exceptions
    // included. No nesting is counted: the end of an inner holder sends setRedraw(true) even while
    // an outer one is alive, so each is kept in a scope of its own.
    RedrawOff() { G().setRedraw(false); }
    ~RedrawOff() { G().setRedraw(true); }
};

// The grid gives a negative number when it has no current cell; the commands that use these
// helpers then work on row or column 0.
long currentRowOrZero() { return std::max(0, G().currentRow()); }
long currentColOrZero() { return std::max(0, G().currentCol()); }
}  // namespace

// Runs after the load has made the menus and the total-line items, because new items are placed by
// pointers to those.
void ReportWindow::installGridCommands() {
    // The menu owns each new item. Without a "before" item, insertAction puts the new one at the
    // end of the menu.
    auto add = [](QMenu* menu, const QString& caption, QAction* before = nullptr) {
        auto* item = new QAction(caption, menu);
        menu->insertAction(before, item);
        return item;
    };
    // Row: the layout items go before the total-line options that the load already made.
    QAction* firstTotalItem = mnuRowBoldTotals;
    // Each item goes directly in front of the same total-line item, so the menu shows them in the
    // order they are written here.
    mnuRowHeight = add(mnuFormatRow, QStringLiteral("&Height..."), firstTotalItem);
    mnuRowHeightAutofit = add(mnuFormatRow, QStringLiteral("Height &Autofit"), firstTotalItem);
    mnuRowHide = add(mnuFormatRow, QStringLiteral("Hi&de"), firstTotalItem);
    mnuRowUnhide = add(mnuFormatRow, QStringLiteral("&Unhide"), firstTotalItem);
    mnuRowFreeze = add(mnuFormatRow, QStringLiteral("&Freeze"), firstTotalItem);
    mnuRowUnfreeze = add(mnuFormatRow, QStringLiteral("Unfree&ze"), firstTotalItem);
    mnuRowName = add(mnuFormatRow, QStringLiteral("&Name..."), firstTotalItem);
    mnuRowRemoveBlank = add(mnuFormatRow, QStringLiteral("&Remove Blank"), firstTotalItem);
    mnuFormatRow->insertSeparator(firstTotalItem);
    // Placed apart from the rest, in front of the shading option and so among the total-line
    // items.
    mnuRowRemoveTotalUnderlines = add(mnuFormatRow, QStringLiteral("Remove Total Under&lines"), mnuRowShadeTotals);
    mnuColWidth = add(mnuFormatColumn, QStringLiteral("&Width..."));
    mnuColWidthAutofit = add(mnuFormatColumn, QStringLiteral("Width &Autofit"));
    mnuColHide = add(mnuFormatColumn, QStringLiteral("Hi&de"));
    mnuColUnhide = add(mnuFormatColumn, QStringLiteral("&Unhide"));
    mnuColFreeze = add(mnuFormatColumn, QStringLiteral("&Freeze"));
    mnuColUnfreeze = add(mnuFormatColumn, QStringLiteral("Unfree&ze"));
    mnuColName = add(mnuFormatColumn, QStringLiteral("&Name..."));
    mnuColHeader = add(mnuFormatColumn, QStringLiteral("&Header..."));
    mnuResetColWidths = add(mnuFormatReset, QStringLiteral("Column &Widths"));
    mnuResetColNames = add(mnuFormatReset, QStringLiteral("Column &Names"));
    mnuResetColOrder = add(mnuFormatReset, QStringLiteral("Column &Order"));
    mnuResetBodyFont = add(mnuFormatReset, QStringLiteral("Body &Font"));
    mnuResetRowHeight = add(mnuFormatReset, QStringLiteral("Row &Height"));
    mnuResetAll = add(mnuFormatReset, QStringLiteral("&All"));

    connect(mnuFormatCells, &QAction::triggered, this, &ReportWindow::FormatCells);
    connect(mnuFormatBodyFont, &QAction::triggered, this, &ReportWindow::BodyFont);
    // The Unhide and Unfreeze items depend on the grid of the moment, so they are worked out each
    // time the menu opens.
    connect(mnuFormat, &QMenu::aboutToShow, this, &ReportWindow::UpdateFormatMenu);
    connect(mnuRowHeight, &QAction::triggered, this, &ReportWindow::RowHeight);
    connect(mnuRowHeightAutofit, &QAction::triggered, this, &ReportWindow::RowHeightAutofit);
    connect(mnuRowHide, &QAction::triggered, this, [this] { RowHide(true); });
    connect(mnuRowUnhide, &QAction::triggered, this, [this] { RowHide(false); });
    connect(mnuRowFreeze, &QAction::triggered, this, [this] { RowFreeze(true); });
    connect(mnuRowUnfreeze, &QAction::triggered, this, [this] { RowFreeze(false); });
    connect(mnuRowName, &QAction::triggered, this, &ReportWindow::RowName);
    connect(mnuRowRemoveBlank, &QAction::triggered, this, &ReportWindow::RowRemoveBlank);
    connect(mnuRowRemoveTotalUnderlines, &QAction::triggered, this, &ReportWindow::RemoveTotalUnderlines);
    connect(mnuRowSetShadeTotalColor, &QAction::triggered, this, &ReportWindow::SetShadeTotalColor);
    connect(mnuColWidth, &QAction::triggered, this, &ReportWindow::ColWidth);
    connect(mnuColWidthAutofit, &QAction::triggered, this, &ReportWindow::ColWidthAutofit);
    connect(mnuColHide, &QAction::triggered, this, [this] { ColHide(true); });
    connect(mnuColUnhide, &QAction::triggered, this, [this] { ColHide(false); });
    connect(mnuColFreeze, &QAction::triggered, this, [this] { ColFreeze(true); });
    connect(mnuColUnfreeze, &QAction::triggered, this, [this] { ColFreeze(false); });
    connect(mnuColName, &QAction::triggered, this, &ReportWindow::ColName);
    connect(mnuColHeader, &QAction::triggered, this, &ReportWindow::ColHeader);
    connect(mnuResetColWidths, &QAction::triggered, this, &ReportWindow::ResetColWidths);
    connect(mnuResetColNames, &QAction::triggered, this, &ReportWindow::ResetColNames);
    connect(mnuResetColOrder, &QAction::triggered, this, &ReportWindow::ResetColOrder);
    connect(mnuResetBodyFont, &QAction::triggered, this, &ReportWindow::ResetBodyFont);
    connect(mnuResetRowHeight, &QAction::triggered, this, &ReportWindow::ResetRowHeight);
    connect(mnuResetAll, &QAction::triggered, this, &ReportWindow::ResetAll);
    connect(mnuDataTotals, &QAction::triggered, this, &ReportWindow::DataTotals);
    connect(mnuShowTotals, &QAction::triggered, this, &ReportWindow::ShowTotals);
    connect(mnuShowExpandedView, &QAction::triggered, this, &ReportWindow::ShowExpandedView);
    connect(mnuShowHideColumns, &QAction::triggered, this, &ReportWindow::DataShowHideColumns);
    connect(mnuSortReport, &QAction::triggered, this, &ReportWindow::DataSortReport);
}

// Enables the undoing items only where there is something to undo. Both searches stop at the first
// hidden column or row, and they start at 1, so column 0 and row 0 do not count.
void ReportWindow::UpdateFormatMenu() {
    const auto& g = G();
    bool colHidden = false, rowHidden = false;
    for (int c = 1; c < g.cols() && !colHidden; ++c) colHidden = output::FlexIsColumnHidden(g, c);
    for (int r = 1; r < g.rows() && !rowHidden; ++r) rowHidden = output::FlexIsRowHidden(g, r);
    mnuColUnhide->setEnabled(colHidden);
    // One fixed column is the normal state, so only a second one counts as frozen; frozen rows are
    // counted from zero.
    mnuColUnfreeze->setEnabled(g.fixedCols() > 1);
    mnuRowUnhide->setEnabled(rowHidden);
    mnuRowUnfreeze->setEnabled(g.frozenRows() > 0);
}

// ---- cells ------------------------------------------------------------------------------------------------------

void ReportWindow::FormatCells() {
    // Alt+S calls this method directly, without passing the menu, so the item's state is checked
    // here as well.
    if (!mnuFormatCells->isEnabled()) return;
    SyncGridSelection();
    const auto& g = G();
    // At least one row below the heading is needed, and a current cell.
    if (g.rows() < 2 || g.currentRow() < 0 || g.currentCol() < 0) return;
    // The tag is set only while the dialog is open; exec() returns when the user has closed it.
    FormatMenuTag = QStringLiteral("Cells");
    FormatCellsDialog dialog(FormatMenuTag, this);
    dialog.exec();
    FormatMenuTag.clear();
    // A column widened for a larger font may now reach past the window's edge: the current cell is brought into
    // view whole, once the view has taken the new widths.
    QTimer::singleShot(0, faReport, [view = faReport] { view->scrollToCurrentCell(); });
}

// Runs the cell format dialog over the whole grid and then gives the user's selection back, also
// when FormatCells returns without opening anything.
void ReportWindow::BodyFont() {
    SyncGridSelection();
    // Taken after the sync, so that it is the selection the user sees, and before everything is
    // selected, which overwrites it.
    const output::GridSelection kept = output::FlexGetSelection(G());
    output::FlexSelectAllCells(G());
    FormatCells();
    output::FlexRestoreSelection(G(), kept);
}

// The Ctrl keys reach this method without passing a menu item, hence the check of the change right
// here.
void ReportWindow::ToggleCellFont(int flag) {
    if (!ChangeAllowed) return;
    SyncGridSelection();
    auto& g = G();
    if (g.currentRow() < 0 || g.currentCol() < 0) return;
    // Bold (1), underline (2) and italic (4): the selection takes the opposite of the current cell's value.
    const bool on = !(g.cell(g.currentRow(), g.currentCol()).flags & flag);
    g.forRange(g.currentRow(), g.currentCol(), g.rowSel(), g.colSel(), [flag, on](platform::GridCell& c) {
        // Only the one bit changes: a cell with flags 5, bold and italic, is left with 4 when bold
        // is taken off.
        if (on) c.flags |= static_cast<uint8_t>(flag);
        else c.flags &= static_cast<uint8_t>(~flag);
    });
}

void ReportWindow::AlignSelection(int alignment) {
    if (!ChangeAllowed) return;
    SyncGridSelection();
    auto& g = G();
    if (g.currentRow() < 0 || g.currentCol() < 0) return;
    if (g.alignment(g.currentRow(), g.currentCol()) == alignment) return;
    // The alignment is kept in each cell as a signed byte, so its value has to fit in -128 to 127.
    g.forRange(g.currentRow(), g.currentCol(), g.rowSel(), g.colSel(),
               [alignment](platform::GridCell& c) { c.alignment = static_cast<int8_t>(alignment); });
}

void ReportWindow::TextColor() {
    if (!ChangeAllowed) return;
    SyncGridSelection();
    auto& g = G();
    if (g.currentRow() < 0 || g.currentCol() < 0) return;
    const int32_t own = g.cell(g.currentRow(), g.currentCol()).foreColor;
    // A negative colour means that the cell has none of its own; the picker then opens on the
    // grid's font colour.
    long colour = own >= 0 ? own : g.font().foreColor;
    if (!PickColor || !PickColor(colour)) return;
    // Put up only after the picker has closed, so that the user does not choose a colour under the
    // wait cursor.
    app::PleaseWaitOn();
    {
        // The inner block ends the hold on redraw before the wait cursor goes.
        RedrawOff hold;
        g.forRange(g.currentRow(), g.currentCol(), g.rowSel(), g.colSel(),
                   [colour](platform::GridCell& c) { c.foreColor = static_cast<int32_t>(colour); });
    }
    app::PleaseWaitOff();
}

// ---- rows -------------------------------------------------------------------------------------------------------

void ReportWindow::RowHeight() {
    SyncGridSelection();
    auto& g = G();
    // The prompt offers the current row's height, though the answer goes to every selected row.
    const QString answer = platform::ui().inputBox(QStringLiteral("Row Height"), QStringLiteral("Row Height"),
                                                   QString::number(g.rowHeight(static_cast<int>(currentRowOrZero()))));
    // Cancelling and clearing the field both give an empty answer and change nothing.
    if (answer.isEmpty()) return;
    // The cast cuts off a fraction, so 300.9 becomes 300; ColWidth rounds instead.
    const long height = static_cast<long>(platform::Val(answer));
    long first = 0, last = 0;
    output::FlexSelRowRange(g, first, last);
    RedrawOff hold;
    const long a = std::min(first, last), b = std::max(first, last);
    int errorShown = 0;
    // The height is remembered only when the selection covers the whole body of the report. In a
    // grid of 40 rows, 1 to 39 is written to the settings, while 2 to 39 changes the grid alone.
    if (a <= 1 && b == g.rows() - 1) report::WriteRowHeight(height, errorShown);
    for (long r = std::max(0L, a); r <= b && r < g.rows(); ++r) g.setRowHeight(static_cast<int>(r), height);
}

// Gives each selected row the height -1 in place of a measured one. Unlike RowHeight, it writes
// nothing to the settings.
void ReportWindow::RowHeightAutofit() {
    SyncGridSelection();
    auto& g = G();
    long first = 0, last = 0;
    output::FlexSelRowRange(g, first, last);
    RedrawOff hold;
    for (long r = std::max(0L, std::min(first, last)); r <= std::max(first, last) && r < g.rows(); ++r)
        g.setRowHeight(static_cast<int>(r), -1);
}

void ReportWindow::RowHide(bool hide) {
    SyncGridSelection();
    long first = 0, last = 0;
    output::FlexSelRowRange(G(), first, last);
    // Hidden rows are not written to the settings here, whereas ColHide does record its columns.
    output::FlexHideRows(G(), first, last, hide);
}

void ReportWindow::RowFreeze(bool freeze) {
    SyncGridSelection();
    // A count of 0 is what unfreezes, so freezing with the current cell in row 0, or with no
    // current cell, has the same effect as Unfreeze.
    output::FlexFreezeRows(G(), freeze ? currentRowOrZero() : 0);
}

void ReportWindow::RowName() {
    SyncGridSelection();
    auto& g = G();
    const int row = static_cast<int>(currentRowOrZero());
    const QString answer =
        platform::ui().inputBox(QStringLiteral("Enter Row Name"), QStringLiteral("Row Name"), g.text(row, 0));
    // A row's name is its text in column 0. It is changed in the grid only, and an empty answer
    // keeps the old name.
    if (!answer.isEmpty()) g.setText(row, 0, answer);
}

void ReportWindow::RowRemoveBlank() {
    SyncGridSelection();
    long first = 0, last = 0;
    output::FlexSelRowRange(G(), first, last);
    report::RemoveBlankRows(first, last);
}

// The menu check, the report option and the lines in the grid are three separate things, and all
// have to change together: setChecked does not emit triggered, so it would not run a click handler
// to do the rest.
void ReportWindow::RemoveTotalUnderlines() {
    mnuRowUnderlineTotals->setChecked(false);
    GLOBAL.Rpt.UnderlineTotals = false;
    output::FlexRemoveTotalUnderlines(G());
}

void ReportWindow::SetShadeTotalColor() {
    long colour = report::GetShadeTotalColor();
    if (!PickColor || !PickColor(colour)) return;
    report::SetShadeTotalColor(colour);
    // Clicking the item toggles it: on with a colour, off with black.
    mnuRowShadeTotals->setChecked(colour == 0);
    // The colour is stored first, so it is in place when the handler runs. With colour 255 the
    // check is set to off just above and the handler turns it on; with 0 it goes the other way.
    mnuRowShadeTotals_Click();
}

// ---- columns ----------------------------------------------------------------------------------------------------

void ReportWindow::ColWidth() {
    SyncGridSelection();
    auto& g = G();
    // The width in twips, as the report's settings keep it: the prompt says so (a bare number reads as characters
    // or pixels, and 1139 of either would make the column far too wide).
    const QString answer =
        platform::ui().inputBox(QStringLiteral("Column Width in twips (1440 twips = 1 inch)"),
                                QStringLiteral("Column Width"),
                                QString::number(g.colWidth(static_cast<int>(currentColOrZero()))));
    if (answer.isEmpty()) return;
    // Rounded to whole twips with halves away from zero, so 1139.5 becomes 1140.
    const int width = static_cast<int>(platform::RoundHalfAway(platform::Val(answer), 0));
    long first = 0, last = 0;
    output::FlexSelColRange(g, first, last);
    {
        RedrawOff hold;
        int errorShown = 0;
        for (long c = std::max(0L, std::min(first, last)); c <= std::max(first, last) && c < g.cols(); ++c) {
            // The grid takes the width first, because WriteColWidths is given only the column
            // numbers and not the width.
            g.setColWidth(static_cast<int>(c), width);
            report::WriteColWidths(c, c, errorShown);
        }
    }
    // Outside the block above, so that redraw is on again when the grid is fitted; the other width
    // commands keep the same order.
    FitGridToWindow();
}

void ReportWindow::ColWidthAutofit() {
    SyncGridSelection();
    long first = 0, last = 0;
    output::FlexSelColRange(G(), first, last);
    {
        RedrawOff hold;
        output::FlexAutoSizeColRange(G(), first, last);
        // The ends are put in order here because a selection made from right to left may give
        // first 5 and last 2.
        report::ResetColWidths(std::min(first, last), std::max(first, last));
    }
    FitGridToWindow();
}

void ReportWindow::ColHide(bool hide) {
    SyncGridSelection();
    long first = 0, last = 0;
    output::FlexSelColRange(G(), first, last);
    output::FlexHideCols(G(), first, last, hide);
    int errorShown = 0;
    // Written after the columns are hidden or shown, since the call passes no widths and no hide
    // flag of its own.
    report::WriteColWidths(std::min(first, last), std::max(first, last), errorShown);
    FitGridToWindow();
}

void ReportWindow::ColFreeze(bool freeze) {
    SyncGridSelection();
    // As with rows, 0 unfreezes, and freezing from column 0 comes to the same.
    output::FlexFreezeCols(G(), freeze ? currentColOrZero() : 0);
}

void ReportWindow::ColName() {
    SyncGridSelection();
    const long col = currentColOrZero();
    const QString answer = platform::ui().inputBox(QStringLiteral("Enter Column Name"), QStringLiteral("Column Name"),
                                                   G().text(0, static_cast<int>(col)));
    // An empty answer keeps the name, so the prompt cannot clear one; ResetColNames is the way
    // back.
    if (answer.isEmpty()) return;
    // Both calls are needed: the first changes the heading on the window, the second keeps the
    // name in the report's settings.
    output::SetColumnHeading(col, answer);
    int errorShown = 0;
    report::WriteColName(col, answer, errorShown);
}

// Formats the headings of the selected columns with the same dialog as FormatCells, told apart by
// the tag.
void ReportWindow::ColHeader() {
    SyncGridSelection();
    auto& g = G();
    const output::GridSelection kept = output::FlexGetSelection(g);
    // The selection is narrowed to row 0 of the chosen columns while the dialog is open; a
    // negative end column is taken as 0.
    if (kept.col >= 0) g.select(0, static_cast<int>(kept.col), 0, static_cast<int>(std::max(kept.colSel, 0L)));
    FormatMenuTag = QStringLiteral("Column Header");
    {
        FormatCellsDialog dialog(FormatMenuTag, this);
        dialog.exec();
    }
    FormatMenuTag.clear();
    // A heading in a larger font may need more room, so the columns are fitted again before the
    // user's selection returns.
    output::FlexAutoSizeAllCols(g);
    output::FlexRestoreSelection(g, kept);
}

// ---- resets -----------------------------------------------------------------------------------------------------

void ReportWindow::ResetColWidths() {
    auto& g = G();
    // With column 0 alone there is nothing to reset; that column is left out of the range below.
    if (g.cols() < 2) return;
    {
        RedrawOff hold;
        output::FlexAutoSizeColRange(g, 1, g.cols() - 1);
        report::ResetColWidths(1, g.cols() - 1);
    }
    FitGridToWindow();
}

void ReportWindow::ResetColNames() {
    auto& g = G();
    RedrawOff hold;
    int errorShown = 0;
    for (int c = 1; c < g.cols(); ++c) {
        // The heading goes back to the value kept as the heading cell's data, and the empty name
        // written next replaces the user's name in the settings.
        output::SetColumnHeading(c, g.cellData(0, c).toString());
        report::WriteColName(c, QString(), errorShown);
    }
}

void ReportWindow::ResetColOrder() {
    auto& g = G();
    {
        // The report numbered its columns by their places: the keys in ascending order are its own order. Keys
        // start at 1 for an entity and at 0 for a family (the entity column), so a key is no position: a column
        // put at the place its key names would push a family report's first column to the end.
        RedrawOff hold;
        // A selection sort that starts at place 1, so column 0 never moves. Keys 3, 1, 2 become 1,
        // 3, 2 after the first pass and 1, 2, 3 after the second.
        for (int p = 1; p < g.cols(); ++p) {
            // The comparison below is strict, so of two equal keys the one further left is taken
            // first.
            int lowest = p;
            for (int c = p + 1; c < g.cols(); ++c)
                if (report::GetColumnKey(c) < report::GetColumnKey(lowest)) lowest = c;
            if (lowest != p) g.moveColumn(lowest, p);
        }
    }
    int errorShown = 0;
    // An empty order in the settings stands for the report's own order.
    report::WriteColOrderValue(QString(), errorShown);
}

// The report:: qualifier is needed: without it the method would call itself without end.
void ReportWindow::ResetBodyFont() { report::ResetBodyFont(); }

void ReportWindow::ResetRowHeight() { report::ResetRowHeights(); }

// The names and the body font are reset before the widths, because ResetColWidths fits the columns
// to what they then hold.
void ReportWindow::ResetAll() {
    ResetColNames();
    ResetColOrder();
    ResetBodyFont();
    ResetColWidths();
    ResetRowHeight();
}

// ---- data -------------------------------------------------------------------------------------------------------

void ReportWindow::ShowTotals() {
    // The item's own toggle has set the check.
    GLOBAL.Rpt.ShowTotals = mnuShowTotals->isChecked();
    // The option is set before this point because both the setting written here and
    // ApplyShowTotals below depend on it.
    int errorShown = 0;
    report::WriteShowTotalsSetting(GLOBAL.Rpt.ShowTotals ? 1 : 0, errorShown);
    // On, the totals are made over the report's lines as Data | Totals makes them, its blank lines gone first; off
    // takes away the subtotals with the blank lines they put after them, so that on again makes the same groups.
    if (GLOBAL.Rpt.ShowTotals) report::RemoveBlankRows(1, G().rows());
    report::ApplyShowTotals();
    FitGridToWindow();
    // trigger() is used rather than setChecked so that the item's handler runs as it would for a
    // click, and not just the check mark changes.
    if (!GLOBAL.Rpt.ShowTotals && mnuShowOnlyTotalLines->isChecked()) mnuShowOnlyTotalLines->trigger();
}

void ReportWindow::ShowExpandedView() {
    // The outline bar as the item's check says, column 0 fitted to it, the grid fitted to the window.
    auto& g = G();
    GLOBAL.Rpt.ShowExpandedView = mnuShowExpandedView->isChecked();
    g.setOutlineBar(mnuShowExpandedView->isChecked() ? 1 : 0);
    // Done after the outline bar is switched, so that the column is measured with the bar as it
    // now stands.
    if (g.cols() > 0) report::FlexAutoSizeCol(g, 0);
    faReport->viewport()->update();
    FitGridToWindow();
}

void ReportWindow::DataTotals() {
    SyncGridSelection();
    SubtotalDialog dialog(this);
    dialog.exec();
    // The dialog may have changed the option, so the check is copied from it. As setChecked does
    // not emit triggered, ShowTotals is not run a second time.
    mnuShowTotals->setChecked(GLOBAL.Rpt.ShowTotals);
}

void ReportWindow::DataShowHideColumns() {
    ShowColumnsDialog dialog(this);
    dialog.exec();
    // Runs after a cancelled dialog too, as its result is not looked at.
    FitGridToWindow();
}

void ReportWindow::DataSortReport() {
    // Every way in (menu, pop-up, toolbar) is disabled without the change right; the keys reach here too.
    if (!ChangeAllowed) return;
    // Brings the grid's selection into line with the view before the dialog is built.
    SyncGridSelection();
    SortColumnsDialog dialog(this);
    dialog.exec();
}

// Opens the group of a subtotal row; on the heading row or a detail line it does nothing.
void ReportWindow::ExpandRow() {
    auto& g = G();
    const int row = g.currentRow();
    if (row < 1 || !g.isSubtotal(row)) return;
    g.setCollapsed(row, false);
    const long account = report::GetAccountColumn();
    // The lines that come into view may need their account column, so it is shown again if it was
    // hidden. A column number of 0 or less is passed over.
    if (account > 0 && account < g.cols() && output::FlexIsColumnHidden(g, account)) {
        g.setColHidden(static_cast<int>(account), false);
        // Unhiding is followed by a set width, 2550 twips or about 1.77 inches, whatever the width
        // was before.
        g.setColWidth(static_cast<int>(account), 2550);
        FitGridToWindow();
    }
}

// Unlike ExpandRow, this also works from a row that is not a subtotal, by taking one found below
// it.
void ReportWindow::CollapseRow() {
    auto& g = G();
    const int row = g.currentRow();
    if (row < 0) return;
    // From the heading row (a whole column selected) the first subtotal group of the report is the target.
    const long target = g.isSubtotal(row) ? row : report::FlexFindSubtotalBelow(g, row);
    // Row 0 and negative results are no group, so nothing is collapsed for them.
    if (target > 0) g.setCollapsed(static_cast<int>(target), true);
}
