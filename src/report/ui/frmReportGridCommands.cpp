// The report window's Format and Data commands: cell formats of the grid selection, the Row, Column and Reset
// items, the total-line options and the column dialogs. Layout changes are remembered in the report's section of
// the settings file.
#include <QAction>
#include <QMenu>

#include "app/CommonArea.h"
#include "app/Hourglass.h"
#include "output/ColumnPicks.h"
#include "output/GridTools.h"
#include "output/ui/frmColumnPickers.h"
#include "output/ui/frmFmtCells.h"
#include "platform/NumberFormat.h"
#include "platform/ReportGrid.h"
#include "platform/UiService.h"
#include "platform/ui/ReportGridView.h"
#include "report/ReportGridInterface.h"
#include "report/ReportSettingsFile.h"
#include "report/ReportTotals.h"
#include "report/ui/ReportPopupMenu.h"
#include "report/ui/frmReport.h"

namespace {
// The commands change this model, not the view; faReport only displays it.
platform::ReportGrid& G() { return Report::Grid(); }

// Redraw held off for the life of a command.
class RedrawOff {
public:
    RedrawOff() { G().setRedraw(false); }
    // Runs on early returns too, so a command cannot leave the grid with redraw off. Commands that
    // fit the grid afterwards close the guard's scope first.
    ~RedrawOff() { G().setRedraw(true); }
};

// With no current row the grid gives a negative index, which becomes row 0 here: -1 gives 0, 5
// stays 5. Callers can therefore index the grid without a further check for negatives.
long currentRowOrZero() { return std::max(0, G().currentRow()); }
long currentColOrZero() { return std::max(0, G().currentCol()); }
}  // namespace

// Requires the Format and Data menus and the total-line actions to exist already, because it
// inserts into those menus and connects to their items. It must run once per window; a second run
// would add the items and connections again.
void frmReport::installGridCommands() {
    // With a null before, insertAction appends to the menu. The menu is the item's parent and so
    // deletes it.
    auto add = [](QMenu* menu, const QString& caption, QAction* before = nullptr) {
        auto* item = new QAction(caption, menu);
        menu->insertAction(before, item);
        return item;
    };
    // Row: the layout items go before the total-line options that the load already made.
    QAction* firstTotalItem = mnuRowBoldTotals;
    // Each item goes directly before the same anchor, so the calls' order is the order in the
    // menu: Height, then Height Autofit, then Hide.
    mnuRowHeight = add(mnuFormatRow, QStringLiteral("&Height..."), firstTotalItem);
    mnuRowHeightAutofit = add(mnuFormatRow, QStringLiteral("Height &Autofit"), firstTotalItem);
    mnuRowHide = add(mnuFormatRow, QStringLiteral("Hi&de"), firstTotalItem);
    mnuRowUnhide = add(mnuFormatRow, QStringLiteral("&Unhide"), firstTotalItem);
    mnuRowFreeze = add(mnuFormatRow, QStringLiteral("&Freeze"), firstTotalItem);
    mnuRowUnfreeze = add(mnuFormatRow, QStringLiteral("Unfree&ze"), firstTotalItem);
    mnuRowName = add(mnuFormatRow, QStringLiteral("&Name..."), firstTotalItem);
    mnuRowRemoveBlank = add(mnuFormatRow, QStringLiteral("&Remove Blank"), firstTotalItem);
    mnuFormatRow->insertSeparator(firstTotalItem);
    // Anchored to the shading item instead, which places it among the total-line options rather
    // than in the layout block above the separator.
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

    connect(mnuFormatCells, &QAction::triggered, this, &frmReport::FormatCells);
    connect(mnuFormatBodyFont, &QAction::triggered, this, &frmReport::BodyFont);
    // The enabled states are worked out each time the menu opens, so the commands need not keep
    // them up to date.
    connect(mnuFormat, &QMenu::aboutToShow, this, &frmReport::UpdateFormatMenu);
    connect(mnuRowHeight, &QAction::triggered, this, &frmReport::RowHeight);
    connect(mnuRowHeightAutofit, &QAction::triggered, this, &frmReport::RowHeightAutofit);
    // Hide and unhide, like freeze and unfreeze, share one method; triggered's own checked
    // argument is ignored and the wanted direction is passed instead.
    connect(mnuRowHide, &QAction::triggered, this, [this] { RowHide(true); });
    connect(mnuRowUnhide, &QAction::triggered, this, [this] { RowHide(false); });
    connect(mnuRowFreeze, &QAction::triggered, this, [this] { RowFreeze(true); });
    connect(mnuRowUnfreeze, &QAction::triggered, this, [this] { RowFreeze(false); });
    connect(mnuRowName, &QAction::triggered, this, &frmReport::RowName);
    connect(mnuRowRemoveBlank, &QAction::triggered, this, &frmReport::RowRemoveBlank);
    connect(mnuRowRemoveTotalUnderlines, &QAction::triggered, this, &frmReport::RemoveTotalUnderlines);
    connect(mnuRowSetShadeTotalColor, &QAction::triggered, this, &frmReport::SetShadeTotalColor);
    connect(mnuColWidth, &QAction::triggered, this, &frmReport::ColWidth);
    connect(mnuColWidthAutofit, &QAction::triggered, this, &frmReport::ColWidthAutofit);
    connect(mnuColHide, &QAction::triggered, this, [this] { ColHide(true); });
    connect(mnuColUnhide, &QAction::triggered, this, [this] { ColHide(false); });
    connect(mnuColFreeze, &QAction::triggered, this, [this] { ColFreeze(true); });
    connect(mnuColUnfreeze, &QAction::triggered, this, [this] { ColFreeze(false); });
    connect(mnuColName, &QAction::triggered, this, &frmReport::ColName);
    connect(mnuColHeader, &QAction::triggered, this, &frmReport::ColHeader);
    connect(mnuResetColWidths, &QAction::triggered, this, &frmReport::ResetColWidths);
    connect(mnuResetColNames, &QAction::triggered, this, &frmReport::ResetColNames);
    connect(mnuResetColOrder, &QAction::triggered, this, &frmReport::ResetColOrder);
    connect(mnuResetBodyFont, &QAction::triggered, this, &frmReport::ResetBodyFont);
    connect(mnuResetRowHeight, &QAction::triggered, this, &frmReport::ResetRowHeight);
    connect(mnuResetAll, &QAction::triggered, this, &frmReport::ResetAll);
    connect(mnuDataTotals, &QAction::triggered, this, &frmReport::DataTotals);
    connect(mnuShowTotals, &QAction::triggered, this, &frmReport::ShowTotals);
    connect(mnuShowExpandedView, &QAction::triggered, this, &frmReport::ShowExpandedView);
    connect(mnuShowHideColumns, &QAction::triggered, this, &frmReport::DataShowHideColumns);
    connect(mnuSortReport, &QAction::triggered, this, &frmReport::DataSortReport);
}

void frmReport::UpdateFormatMenu() {
    const auto& g = G();
    bool colHidden = false, rowHidden = false;
    // Starts at 1, so a hidden column 0 does not count, and stops at the first hidden column
    // found. The row loop does the same.
    for (int c = 1; c < g.cols() && !colHidden; ++c) colHidden = Report::FlexIsColumnHidden(g, c);
    for (int r = 1; r < g.rows() && !rowHidden; ++r) rowHidden = Report::FlexIsRowHidden(g, r);
    mnuColUnhide->setEnabled(colHidden);
    // One fixed column counts as nothing frozen: with fixedCols of 1 the item is disabled, with 3
    // it is enabled. Rows are counted apart as frozenRows, so there the limit is 0.
    mnuColUnfreeze->setEnabled(g.fixedCols() > 1);
    mnuRowUnhide->setEnabled(rowHidden);
    mnuRowUnfreeze->setEnabled(g.frozenRows() > 0);
}

// ---- cells ------------------------------------------------------------------------------------------------------

void frmReport::FormatCells() {
    // BodyFont calls this directly, past the menu, so the item's enabled state has to be tested
    // here as well.
    if (!mnuFormatCells->isEnabled()) return;
    SyncGridSelection();
    const auto& g = G();
    // Fewer than two rows means there is at most the heading row and nothing in the body to
    // format. A negative row or column means no current cell.
    if (g.rows() < 2 || g.currentRow() < 0 || g.currentCol() < 0) return;
    FormatMenuTag = QStringLiteral("Cells");
    frmFmtCells dialog(FormatMenuTag, this);
    // exec returns only when the dialog is closed, so the tag is set just while the dialog is
    // open.
    dialog.exec();
    FormatMenuTag.clear();
}

// Formats the whole grid by widening the selection and reusing FormatCells. The user's selection
// is put back afterwards, also when FormatCells returned early without opening its dialog.
void frmReport::BodyFont() {
    SyncGridSelection();
    const Report::GridSelection kept = Report::FlexGetSelection(G());
    Report::FlexSelectAllCells(G());
    FormatCells();
    Report::FlexRestoreSelection(G(), kept);
}

// Toggles one font attribute. The current cell decides the new state, and the whole selection then
// gets that state, so a mixed selection becomes uniform instead of each cell flipping. Value 4
// takes a separate path that affects the entire grid.
void frmReport::ToggleCellFont(int flag) {
    if (!ChangeAllowed) return;
    SyncGridSelection();
    auto& g = G();
    if (g.currentRow() < 0 || g.currentCol() < 0) return;
    if (flag == 4) {
        // Italic is the grid font's (cells carry bold and underline only).
        platform::GridFont font = g.font();
        // Works on a copy of the font, so nothing changes until setFont hands it back.
        font.italic = !font.italic;
        g.setFont(font);
        return;
    }
    // With flag 1 and a current cell holding 1, on is false and the bit is cleared: a selected
    // cell with flags 3 becomes 2 and keeps its other attribute.
    const bool on = !(g.cell(g.currentRow(), g.currentCol()).flags & flag);
    g.forRange(g.currentRow(), g.currentCol(), g.rowSel(), g.colSel(), [flag, on](platform::GridCell& c) {
        if (on) c.flags |= static_cast<uint8_t>(flag);
        else c.flags &= static_cast<uint8_t>(~flag);
    });
}

void frmReport::AlignSelection(int alignment) {
    if (!ChangeAllowed) return;
    SyncGridSelection();
    auto& g = G();
    if (g.currentRow() < 0 || g.currentCol() < 0) return;
    // The current cell alone decides whether there is work; when it already has the alignment, the
    // selection is left as it is.
    if (g.alignment(g.currentRow(), g.currentCol()) == alignment) return;
    g.forRange(g.currentRow(), g.currentCol(), g.rowSel(), g.colSel(),
               [alignment](platform::GridCell& c) { c.alignment = static_cast<int8_t>(alignment); });
}

void frmReport::TextColor() {
    if (!ChangeAllowed) return;
    SyncGridSelection();
    auto& g = G();
    if (g.currentRow() < 0 || g.currentCol() < 0) return;
    const int32_t own = g.cell(g.currentRow(), g.currentCol()).foreColor;
    // A negative value means the cell has no colour of its own, so the picker starts from the grid
    // font's colour. Black is 0 and counts as the cell's own.
    long colour = own >= 0 ? own : g.font().foreColor;
    // PickColor is a replaceable callback: when it is unset or returns false the command ends with
    // nothing changed. Otherwise colour holds the value to apply.
    if (!PickColor || !PickColor(colour)) return;
    PleaWaitBas::PleaseWaitOn();
    {
        // The inner scope turns redraw on again before the wait indicator is taken down.
        RedrawOff hold;
        g.forRange(g.currentRow(), g.currentCol(), g.rowSel(), g.colSel(),
                   [colour](platform::GridCell& c) { c.foreColor = static_cast<int32_t>(colour); });
    }
    PleaWaitBas::PleaseWaitOff();
}

// ---- rows -------------------------------------------------------------------------------------------------------

void frmReport::RowHeight() {
    SyncGridSelection();
    auto& g = G();
    const QString answer = platform::ui().inputBox(QStringLiteral("Row Height"), QStringLiteral("Row Height"),
                                                   QString::number(g.rowHeight(static_cast<int>(currentRowOrZero()))));
    // A cancelled or emptied prompt gives an empty string and leaves the heights alone.
    if (answer.isEmpty()) return;
    // The cast drops any fraction, so 300.9 becomes 300. ColWidth rounds instead.
    const long height = static_cast<long>(platform::Val(answer));
    long first = 0, last = 0;
    Report::FlexSelRowRange(g, first, last);
    RedrawOff hold;
    // The range can come back reversed when the selection was dragged upwards: first 7 and last 3
    // must still cover rows 3 to 7.
    const long a = std::min(first, last), b = std::max(first, last);
    int errorShown = 0;
    // The height is stored only when the selection spans the whole body. In a grid of 20 rows, 1
    // to 19 is stored, while 2 to 19 changes just the rows on screen.
    if (a <= 1 && b == g.rows() - 1) Report::WriteRowHeight(height, errorShown);
    for (long r = std::max(0L, a); r <= b && r < g.rows(); ++r) g.setRowHeight(static_cast<int>(r), height);
}

void frmReport::RowHeightAutofit() {
    SyncGridSelection();
    auto& g = G();
    long first = 0, last = 0;
    Report::FlexSelRowRange(g, first, last);
    RedrawOff hold;
    // Passes -1 in place of a measured height, and stores nothing in the settings. The bounds keep
    // the loop within the existing rows.
    for (long r = std::max(0L, std::min(first, last)); r <= std::max(first, last) && r < g.rows(); ++r)
        g.setRowHeight(static_cast<int>(r), -1);
}

void frmReport::RowHide(bool hide) {
    SyncGridSelection();
    long first = 0, last = 0;
    // The range runs from one end of the selection to the other, so unhiding row 5 takes a
    // selection that spans it, such as 4 to 6.
    Report::FlexSelRowRange(G(), first, last);
    Report::FlexHideRows(G(), first, last, hide);
}

void frmReport::RowFreeze(bool freeze) {
    SyncGridSelection();
    // Zero rows is how freezing is undone. Asking to freeze with row 0 current, or with no current
    // row, passes the same zero.
    Report::FlexFreezeRows(G(), freeze ? currentRowOrZero() : 0);
}

void frmReport::RowName() {
    SyncGridSelection();
    auto& g = G();
    const int row = static_cast<int>(currentRowOrZero());
    const QString answer =
        platform::ui().inputBox(QStringLiteral("Enter Row Name"), QStringLiteral("Row Name"), g.text(row, 0));
    // Column 0 holds the row's name. An empty answer counts as cancel, so a name cannot be blanked
    // here. The new name goes into the grid only and is not stored.
    if (!answer.isEmpty()) g.setText(row, 0, answer);
}

void frmReport::RowRemoveBlank() {
    SyncGridSelection();
    long first = 0, last = 0;
    Report::FlexSelRowRange(G(), first, last);
    Report::RemoveBlankRows(first, last);
}

void frmReport::RemoveTotalUnderlines() {
    mnuRowUnderlineTotals->setChecked(false);
    // setChecked does not emit triggered, so the shared flag is cleared by hand to keep it in step
    // with the menu check before the lines are removed.
    GLOBAL.Rpt.UnderlineTotals = false;
    Report::FlexRemoveTotalUnderlines(G());
}

void frmReport::SetShadeTotalColor() {
    long colour = Report::GetShadeTotalColor();
    if (!PickColor || !PickColor(colour)) return;
    Report::SetShadeTotalColor(colour);
    // Clicking the item toggles it: on with a colour, off with black.
    mnuRowShadeTotals->setChecked(colour == 0);
    // The check was set to the opposite of what is wanted, because the click flips it. Colour 255
    // leaves it unchecked and the click turns shading on; 0 leaves it checked and the click turns
    // shading off.
    mnuRowShadeTotals_Click();
}

// ---- columns ----------------------------------------------------------------------------------------------------

void frmReport::ColWidth() {
    SyncGridSelection();
    auto& g = G();
    const QString answer =
        platform::ui().inputBox(QStringLiteral("Column Width"), QStringLiteral("Column Width"),
                                QString::number(g.colWidth(static_cast<int>(currentColOrZero()))));
    if (answer.isEmpty()) return;
    // Rounded to a whole number, so 300.5 becomes 301.
    const int width = static_cast<int>(platform::RoundHalfAway(platform::Val(answer), 0));
    long first = 0, last = 0;
    Report::FlexSelColRange(g, first, last);
    {
        RedrawOff hold;
        // Declared outside the loop so that its value carries over from one column's write to the
        // next.
        int errorShown = 0;
        for (long c = std::max(0L, std::min(first, last)); c <= std::max(first, last) && c < g.cols(); ++c) {
            g.setColWidth(static_cast<int>(c), width);
            // Written after the new width is set, one column at a time.
            Report::WriteColWidths(c, c, errorShown);
        }
    }
    // Runs after the guard's scope has ended, so the grid is fitted with redraw on and the new
    // widths in place.
    FitGridToWindow();
}

void frmReport::ColWidthAutofit() {
    SyncGridSelection();
    long first = 0, last = 0;
    Report::FlexSelColRange(G(), first, last);
    {
        RedrawOff hold;
        Report::FlexAutoSizeColRange(G(), first, last);
        // This is the function in Report, which takes a range, not the menu command of the same
        // name below. It expects the lower column first, hence the ordering.
        Report::ResetColWidths(std::min(first, last), std::max(first, last));
    }
    FitGridToWindow();
}

void frmReport::ColHide(bool hide) {
    SyncGridSelection();
    long first = 0, last = 0;
    Report::FlexSelColRange(G(), first, last);
    Report::FlexHideCols(G(), first, last, hide);
    int errorShown = 0;
    // Hiding comes first, so the columns' new state is in the grid when their widths are written.
    Report::WriteColWidths(std::min(first, last), std::max(first, last), errorShown);
    FitGridToWindow();
}

void frmReport::ColFreeze(bool freeze) {
    SyncGridSelection();
    Report::FlexFreezeCols(G(), freeze ? currentColOrZero() : 0);
}

void frmReport::ColName() {
    SyncGridSelection();
    const long col = currentColOrZero();
    const QString answer = platform::ui().inputBox(QStringLiteral("Enter Column Name"), QStringLiteral("Column Name"),
                                                   G().text(0, static_cast<int>(col)));
    if (answer.isEmpty()) return;
    Report::SetColumnHeading(col, answer);
    int errorShown = 0;
    // The heading in the grid and the stored name are changed together; ResetColNames undoes both.
    Report::WriteColName(col, answer, errorShown);
}

void frmReport::ColHeader() {
    SyncGridSelection();
    auto& g = G();
    const Report::GridSelection kept = Report::FlexGetSelection(g);
    // Moves the selection to the heading row over the same columns, so the dialog formats headings
    // instead of body cells. A negative colSel is raised to 0.
    if (kept.col >= 0) g.select(0, static_cast<int>(kept.col), 0, static_cast<int>(std::max(kept.colSel, 0L)));
    FormatMenuTag = QStringLiteral("Column Header");
    {
        frmFmtCells dialog(FormatMenuTag, this);
        dialog.exec();
    }
    FormatMenuTag.clear();
    // Heading formats can change the room a heading needs, so the columns are sized again before
    // the user's selection returns.
    Report::FlexAutoSizeAllCols(g);
    Report::FlexRestoreSelection(g, kept);
}

// ---- resets -----------------------------------------------------------------------------------------------------

void frmReport::ResetColWidths() {
    auto& g = G();
    // With fewer than two columns there is none beyond column 0, and the range 1 to cols - 1 would
    // be empty.
    if (g.cols() < 2) return;
    {
        RedrawOff hold;
        Report::FlexAutoSizeColRange(g, 1, g.cols() - 1);
        Report::ResetColWidths(1, g.cols() - 1);
    }
    FitGridToWindow();
}

void frmReport::ResetColNames() {
    auto& g = G();
    RedrawOff hold;
    int errorShown = 0;
    for (int c = 1; c < g.cols(); ++c) {
        // The cell data behind row 0 supplies the heading to go back to, and an empty name
        // replaces the stored one.
        Report::SetColumnHeading(c, g.cellData(0, c).toString());
        Report::WriteColName(c, QString(), errorShown);
    }
}

void frmReport::ResetColOrder() {
    auto& g = G();
    {
        RedrawOff hold;
        // Fills the positions from left to right, looking for key j only at j or further right,
        // since the earlier places are settled. Keys 3, 1, 2 become 1, 3, 2 after the first move
        // and 1, 2, 3 after the second. A key that is not found leaves its position untouched.
        for (int j = 1; j < g.cols(); ++j) {
            for (int c = j; c < g.cols(); ++c) {
                if (Report::GetColumnKey(c) == j) {
                    if (c != j) g.moveColumn(c, j);
                    break;
                }
            }
        }
    }
    int errorShown = 0;
    // An empty order is stored once, after the columns have been moved.
    Report::WriteColOrderValue(QString(), errorShown);
}

// The Report:: qualifier is essential: without it the method would call itself. The same holds for
// ResetRowHeight.
void frmReport::ResetBodyFont() { Report::ResetBodyFont(); }

void frmReport::ResetRowHeight() { Report::ResetRowHeights(); }

// Names and body font are reset before the widths, because the width reset sizes columns to what
// they then contain.
void frmReport::ResetAll() {
    ResetColNames();
    ResetColOrder();
    ResetBodyFont();
    ResetColWidths();
    ResetRowHeight();
}

// ---- data -------------------------------------------------------------------------------------------------------

void frmReport::ShowTotals() {
    // The item's own toggle has set the check.
    GLOBAL.Rpt.ShowTotals = mnuShowTotals->isChecked();
    int errorShown = 0;
    Report::WriteShowTotalsSetting(GLOBAL.Rpt.ShowTotals ? 1 : 0, errorShown);
    Report::ApplyShowTotals();
    FitGridToWindow();
    // The totals-only view makes no sense without totals, so it is switched off as well. trigger
    // flips the check and runs the item's handler, which setChecked alone would not do through
    // triggered.
    if (!GLOBAL.Rpt.ShowTotals && mnuShowOnlyTotalLines->isChecked()) mnuShowOnlyTotalLines->trigger();
}

void frmReport::ShowExpandedView() {
    // The outline bar as the item's check says, column 0 fitted to it, the grid fitted to the window.
    auto& g = G();
    g.setOutlineBar(mnuShowExpandedView->isChecked() ? 1 : 0);
    if (g.cols() > 0) Report::FlexAutoSizeCol(g, 0);
    // Asks for a repaint of the view itself, in addition to the change in the model.
    faReport->viewport()->update();
    FitGridToWindow();
}

void frmReport::DataTotals() {
    SyncGridSelection();
    frmSubtotal dialog(this);
    dialog.exec();
    // The dialog can change the shared flag, so the check is read back from it. setChecked does
    // not emit triggered, so ShowTotals is not run a second time.
    mnuShowTotals->setChecked(GLOBAL.Rpt.ShowTotals);
}

void frmReport::DataShowHideColumns() {
    frmShowCols dialog(this);
    dialog.exec();
    // The dialog's result is not examined, so the grid is fitted after a cancel too.
    FitGridToWindow();
}

void frmReport::DataSortReport() {
    if (!ChangeAllowed) return;
    SyncGridSelection();
    frmSortRept dialog(this);
    dialog.exec();
}

void frmReport::ExpandRow() {
    auto& g = G();
    const int row = g.currentRow();
    // Rejects the heading row and the case of no current row, and then rows that are not
    // subtotals, which have nothing to open.
    if (row < 1 || !g.isSubtotal(row)) return;
    g.setCollapsed(row, false);
    const long account = Report::GetAccountColumn();
    // The account column is brought back only if it exists and is hidden; a visible one keeps the
    // width the user gave it. Column 0 is never taken for it.
    if (account > 0 && account < g.cols() && Report::FlexIsColumnHidden(g, account)) {
        g.setColHidden(static_cast<int>(account), false);
        g.setColWidth(static_cast<int>(account), 2550);
        FitGridToWindow();
    }
}

void frmReport::CollapseRow() {
    auto& g = G();
    const int row = g.currentRow();
    if (row < 1) return;
    // On a detail row the subtotal beneath it is collapsed instead. With details in rows 4 to 6
    // and their subtotal in row 7, row 5 leads to 7. A result of 0 or less means there is nothing
    // to collapse.
    const long target = g.isSubtotal(row) ? row : Report::FlexFindSubtotalBelow(g, row);
    if (target > 0) g.setCollapsed(static_cast<int>(target), true);
}
