// The report window's commands offscreen, driven through its menu items, keys and right clicks on the grid: the
// pop-up menu's items for each kind of cell, sorting with automatic totals, hiding, freezing and formatting, Find
// and Find Next, copying to the clipboard, and the view settings kept in QXWIN.INI.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QRadioButton>
#include <QTableWidget>
#include <QMouseEvent>
#include <QFontMetrics>
#include <QImage>
#include <QStyle>
#include <QTest>
#include <QScopeGuard>

#include "app/CommonArea.h"
#include "app/IniFiles.h"
#include "app/MainSettingsFile.h"
#include "output/ui/ColumnDialogs.h"
#include "output/ui/FindDialog.h"
#include "output/ui/FormatCellsDialog.h"
#include "output/ui/ReportSetupDialog.h"
#include "output/gui/RenderedDocument.h"
#include "platform/ReportGrid.h"
#include "platform/ui/ReportGridView.h"
#include "report/GridPreparation.h"
#include "output/ColumnPicks.h"
#include "output/GridTools.h"
#include "report/ReportGridInterface.h"
#include "report/ReportSettingsFile.h"
#include "report/ui/ReportPopupMenu.h"
#include "report/ui/ReportWindow.h"
#include "app/ui/DialogTestHelpers.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

namespace {

void RightPress(QWidget* widget, const QPoint& at) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::processEvents();
}

// A household's spending by category. Column 1 (category) is the break and account column, column 2 the payee
// column, column 3 the amounts (total column). Hand-worked totals: Groceries 30.00, Rent 500.00, Utilities 35.50,
// all 565.50.
void BuildSpending() {
    auto& g = report::Grid();
    g.clear(5, 4);
    const char* headings[] = {"", "Category", "Payee", "Amount"};
    for (int c = 0; c < 4; ++c) {
        g.setColKey(c, QString::number(c));
        if (c > 0) report::SetColumnHeader(c, headings[c]);
    }
    const char* rows[4][3] = {{"Groceries", "Grocer", "20.00"},
                              {"Groceries", "Market", "10.00"},
                              {"Rent", "*** Multiple Distribution", "500.00"},
                              {"Utilities", "", "35.50"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) g.setText(r + 1, c + 1, QString::fromLatin1(rows[r][c]));
    g.setColData(1, report::RoleBreak);
    g.setColData(3, report::RoleTotal);
    g.setColDataType(3, platform::TypeDouble);
    for (int c = 0; c < 4; ++c) g.setColWidth(c, 1500);
    report::SetAccountColumn(1);
    report::SetPayeeColumn(2);
    report::SetUsedRowCount(4);
}

// Column 1 and 3 texts of every row from 1, as "category|amount".
QStringList Lines() {
    const auto& g = report::Grid();
    QStringList lines;
    for (int r = 1; r < g.rows(); ++r) lines << g.text(r, 1) + "|" + g.text(r, 3);
    return lines;
}

class ReportCommands : public testing::Test {
protected:
    void SetUp() override {
        GLOBAL.Rpt.optEntity = true;
        GLOBAL.Rpt.optFamily = false;
        GLOBAL.Rpt.EntityBoxText = "Household";
        GLOBAL.Rpt.ReportNameLabel = "Spending by Category";
        GLOBAL.Rpt.ShowTotals = false;
        BuildSpending();
        window = std::make_unique<ReportWindow>();
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->resize(1000, 700);
        window->show();
        report::EnableReportMenus(true);
        window->ChangeAllowed = true;
        QApplication::processEvents();
    }
    void TearDown() override {
        window->mnuFormat->hide();
        QApplication::processEvents();
        window->hide();
        window.reset();
        report::SetAccountColumn(0);
        report::SetPayeeColumn(0);
        GLOBAL.Rpt.ShowTotals = false;
    }
    platform::ReportGridView* view() const { return window->faReport; }
    QPoint cellCentre(int row, int col) const {
        return view()->visualRect(view()->gridModel()->index(view()->gridModel()->modelRow(row), col)).center();
    }
    void rightClick(int row, int col) {
        RightPress(view()->viewport(), cellCentre(row, col));
    }
    void closeMenu() {
        window->mnuFormat->hide();
        QApplication::processEvents();
    }
    TempFolders folders;
    ScopedScriptedUi ui;
    std::unique_ptr<ReportWindow> window;
};

}  // namespace

TEST_F(ReportCommands, ThePopupMenuOffersTheItemsTheClickedCellAllows) {
    // Subtotals per category: rows 3 "Total Groceries", 5 "Total Rent", 7 "Total Utilities".
    auto& g = report::Grid();
    g.subtotal(platform::SubtotalSum, 1, 3, "#,###.00", -1, -1, false, "Total %s");
    ASSERT_EQ(g.text(3, 1), "Total Groceries");
    ASSERT_EQ(g.text(5, 1), "Total Rent");
    ASSERT_EQ(g.text(6, 1), "Utilities");
    ReportPopupMenu* popup = window->popupMenu;

    struct Case {
        const char* what;
        int row, col, rowSel, colSel;  // a block selected first (rowSel -1: none), then a right click on row/col
        bool onlyTotals, collapsed;  // Show Only Total Lines checked; "Total Utilities" (row 7) collapsed
        bool sums, byAccount, byPayee, expand, collapse;
    };
    const Case cases[] = {
        {"account cell", 1, 1, -1, -1, false, false, false, true, false, false, true},
        {"payee cell", 2, 2, -1, -1, false, false, false, false, true, false, true},
        {"amount cell", 1, 3, -1, -1, false, false, false, false, false, false, true},
        {"empty payee", 6, 2, -1, -1, false, false, false, false, false, false, true},
        {"multiple distribution", 4, 2, -1, -1, false, false, false, false, false, false, true},
        {"subtotal row", 3, 1, -1, -1, false, false, false, false, false, false, true},
        {"subtotal row, only totals shown", 3, 1, -1, -1, true, false, false, false, false, true, true},
        {"collapsed subtotal row", 7, 1, -1, -1, false, true, false, false, false, true, false},
        {"a block of amounts", 1, 3, 2, 3, false, false, true, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window->mnuShowOnlyTotalLines->setChecked(c.onlyTotals);
        g.setCollapsed(7, c.collapsed);
        if (c.rowSel >= 0) g.select(c.row, c.col, c.rowSel, c.colSel);
        else g.setCurrentCell(1, 0);  // elsewhere, so the click moves the current cell
        QApplication::processEvents();
        rightClick(c.row, c.col);
        ASSERT_TRUE(window->mnuFormat->isVisible());
        EXPECT_EQ(g.currentRow(), c.row);
        EXPECT_EQ(g.currentCol(), c.col);
        EXPECT_TRUE(popup->mnuPopCopy->isVisible());
        EXPECT_EQ(popup->mnuPopSubtotal->isEnabled(), c.sums);
        EXPECT_EQ(popup->mnuPopDifference->isEnabled(), c.sums);
        EXPECT_EQ(popup->mnuPopCountRows->isEnabled(), c.sums);
        EXPECT_EQ(popup->mnuPopTransByAccount->isEnabled(), c.byAccount);
        EXPECT_EQ(popup->mnuPopTransByPayee->isEnabled(), c.byPayee);
        EXPECT_EQ(popup->mnuPopExpand->isEnabled(), c.expand);
        EXPECT_EQ(popup->mnuPopCollapse->isEnabled(), c.collapse);
        EXPECT_TRUE(window->mnuFormatCells->isVisible());
        closeMenu();
        // The menu bar's Format menu shows none of the pop-up items again.
        EXPECT_FALSE(popup->mnuPopCopy->isVisible());
    }
    window->mnuShowOnlyTotalLines->setChecked(false);
    // The shortcut texts join the expand and collapse captions on first use only.
    EXPECT_EQ(popup->mnuPopExpand->text(), "Expand(&+)\tCtrl+&+");
    EXPECT_EQ(popup->mnuPopCollapse->text(), "Collapse(&-)\tCtrl+&-");

    // Without a current cell the context-menu key shows the menu without the pop-up items, the cell formats, the
    // layout item and the Row and Column submenus.
    g.setCurrentCell(-1, -1);
    view()->setFocus();
    PressKey(view(), Qt::Key_Menu);
    QApplication::processEvents();
    ASSERT_TRUE(window->mnuFormat->isVisible());
    EXPECT_FALSE(popup->mnuPopCopy->isVisible());
    EXPECT_FALSE(popup->mnuPopTransByAccount->isEnabled());
    EXPECT_FALSE(window->mnuFormatCells->isVisible());
    EXPECT_FALSE(window->mnuFormatLayout->isVisible());
    EXPECT_FALSE(window->mnuFormatRowMenu->isVisible());
    EXPECT_FALSE(window->mnuFormatColumnMenu->isVisible());
    closeMenu();
    EXPECT_TRUE(window->mnuFormatCells->isVisible());
    EXPECT_TRUE(window->mnuFormatRowMenu->isVisible());

    // The Row submenu in its order: layout items, then the total-line items.
    QStringList rowItems;
    for (QAction* a : window->mnuFormatRow->actions())
        if (!a->isSeparator()) rowItems << a->text();
    EXPECT_EQ(rowItems, QStringList({"&Height...", "Height &Autofit", "Hi&de", "&Unhide", "&Freeze", "Unfree&ze",
                                     "&Name...", "&Remove Blank", "&Bold Totals", "Remove &Single Line Subtotals",
                                     "Underline &Totals", "Remove Total Under&lines", "Shad&e Totals",
                                     "Set ShadeTotal C&olor..."}));
}

// A holdings report (group 4) drills down from a figure of a line as from its name: "Transactions by Account" is
// offered on the amount, for the line's account; not on a line without an account, nor on a text column. An income
// statement without month columns offers it on the account column alone, as before.
TEST_F(ReportCommands, AHoldingsFigureOffersTheDrillDownAsItsNameDoes) {
    auto& g = report::Grid();
    g.setText(4, 1, "");  // "Utilities" without its account name
    const int group = GLOBAL.IReportMenu, report = GLOBAL.JTITLE;
    const auto restore = qScopeGuard([&] {
        GLOBAL.IReportMenu = group;
        GLOBAL.JTITLE = report;
    });
    const struct {
        int group, report, row, col;
        bool byAccount;
    } cases[] = {
        {4, 3, 1, 3, true},   // the amount of "Groceries"
        {4, 3, 1, 1, true},   // its name, as before
        {4, 3, 4, 3, false},  // an amount on a line without an account
        {4, 3, 2, 2, false},  // a text column
        {1, 1, 1, 3, false},  // an income statement's amount: no months to narrow to
        {1, 1, 1, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("group %1, row %2, col %3").arg(c.group).arg(c.row).arg(c.col).toStdString());
        GLOBAL.IReportMenu = c.group;
        GLOBAL.JTITLE = c.report;
        g.setCurrentCell(1, 0);
        QApplication::processEvents();
        rightClick(c.row, c.col);
        ASSERT_TRUE(window->mnuFormat->isVisible());
        EXPECT_EQ(window->popupMenu->mnuPopTransByAccount->isEnabled(), c.byAccount);
        closeMenu();
    }
}

TEST_F(ReportCommands, ARightClickMovesTheCurrentCellOnlyOutsideTheSelection) {
    auto& g = report::Grid();
    g.select(1, 1, 2, 3);
    QApplication::processEvents();
    rightClick(2, 2);  // inside the block
    closeMenu();
    EXPECT_EQ(g.currentRow(), 1);
    EXPECT_EQ(g.rowSel(), 2);
    EXPECT_EQ(g.colSel(), 3);

    rightClick(4, 2);  // outside: the cell becomes current
    closeMenu();
    EXPECT_EQ(g.currentRow(), 4);
    EXPECT_EQ(g.currentCol(), 2);
    EXPECT_EQ(g.rowSel(), 4);
    EXPECT_EQ(g.colSel(), 2);

    // A right click on a column's heading selects the whole column, and the clicked heading cell becomes current;
    // the view shows the column's data rows selected.
    const QHeaderView* header = view()->horizontalHeader();
    const QPoint heading(header->sectionViewportPosition(3) + 5, header->height() / 2);
    RightPress(header->viewport(), heading);
    closeMenu();
    EXPECT_EQ(g.currentRow(), 0);
    EXPECT_EQ(g.currentCol(), 3);
    EXPECT_EQ(g.rowSel(), 4);
    EXPECT_EQ(g.colSel(), 3);
    EXPECT_EQ(view()->currentIndex().column(), 3);
    EXPECT_EQ(view()->selectionModel()->selectedIndexes().size(), 4);
    // A command that reads the view's selection keeps the grid's.
    window->SyncGridSelection();
    EXPECT_EQ(g.currentRow(), 0);
    EXPECT_EQ(g.rowSel(), 4);
    // A right click on another heading moves the current cell there.
    RightPress(header->viewport(), QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    closeMenu();
    EXPECT_EQ(g.currentRow(), 0);
    EXPECT_EQ(g.currentCol(), 1);
    EXPECT_EQ(g.colSel(), 1);
}

TEST_F(ReportCommands, SortingTheReportKeepsItsAutomaticTotals) {
    window->mnuShowTotals->trigger();
    EXPECT_TRUE(GLOBAL.Rpt.ShowTotals);
    EXPECT_EQ(Lines(), QStringList({"Groceries|20.00", "Groceries|10.00", "Total Groceries|30.00", "|",
                                    "Rent|500.00", "Total Rent|500.00", "|", "Utilities|35.50",
                                    "Total Utilities|35.50", "Grand Total|565.50"}));
    EXPECT_EQ(report::ReadReportSetting("ShowTotals"), "1");

    // Data | Sort Report, Category descending: the groups turn round, each keeps its subtotal, no blank row of its
    // own becomes a group.
    WhenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<SortColumnsDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Sort Report");
        EXPECT_EQ(dialog->picker->horizontalHeaderItem(0)->text(), "Category");
        dialog->setChecked(1, 1, true);
        dialog->setChecked(2, 1, true);  // Descending clears Ascending
        EXPECT_FALSE(dialog->isChecked(1, 1));
        dialog->cmdSort->click();
    });
    window->mnuSortReport->trigger();
    EXPECT_EQ(Lines(), QStringList({"Utilities|35.50", "Total Utilities|35.50", "|", "Rent|500.00",
                                    "Total Rent|500.00", "|", "Groceries|20.00", "Groceries|10.00",
                                    "Total Groceries|30.00", "Grand Total|565.50"}));
    EXPECT_EQ(report::ReadReportSetting("ColSort"), "D00");

    // Show Totals off removes every total line and also switches Show Only Total Lines off.
    window->mnuShowOnlyTotalLines->trigger();
    ASSERT_TRUE(window->mnuShowOnlyTotalLines->isChecked());
    window->mnuShowTotals->trigger();
    EXPECT_FALSE(window->mnuShowOnlyTotalLines->isChecked());
    EXPECT_EQ(report::ReadReportSetting("ShowOnlyTotalLines"), "0");
    for (int r = 1; r < report::Grid().rows(); ++r) EXPECT_FALSE(report::Grid().isSubtotal(r)) << r;
}

// View | Show Totals off and on again through the menu item: off leaves the report's own lines (no subtotal and no
// blank line of the totals), on makes the same groups as the first time, twice over; Data | Totals then off and on
// the same.
TEST_F(ReportCommands, ShowTotalsOffAndOnAgainMakesTheSameGroups) {
    const QStringList plain = Lines();
    window->mnuShowTotals->trigger();
    const QStringList first = Lines();
    ASSERT_EQ(first, QStringList({"Groceries|20.00", "Groceries|10.00", "Total Groceries|30.00", "|", "Rent|500.00",
                                  "Total Rent|500.00", "|", "Utilities|35.50", "Total Utilities|35.50",
                                  "Grand Total|565.50"}));
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        window->mnuShowTotals->trigger();
        EXPECT_FALSE(GLOBAL.Rpt.ShowTotals);
        EXPECT_EQ(Lines(), plain);
        window->mnuShowTotals->trigger();
        EXPECT_TRUE(GLOBAL.Rpt.ShowTotals);
        EXPECT_EQ(Lines(), first);
    }
    // Data | Totals with a break on the payee too, then the item off and on: the dialog's groups come back.
    WhenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<SubtotalDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->setChecked(1, 2, true);
        dialog->cmdTotal->click();
    });
    window->mnuDataTotals->trigger();
    const QStringList dialogMade = report::Grid().dump().split('\n');
    window->mnuShowTotals->trigger();
    EXPECT_EQ(Lines(), plain);
    window->mnuShowTotals->trigger();
    EXPECT_EQ(report::Grid().dump().split('\n'), dialogMade);
}

TEST_F(ReportCommands, HideFreezeAndWidthChangeWhatTheGridShows) {
    auto& g = report::Grid();
    // Column | Width... with 1000 for three selected columns: three widths and three settings keys.
    g.select(1, 1, 1, 3);
    ui->addAnswers({"text:1000"});
    window->mnuColWidth->trigger();
    // The box says the unit it takes, and proposes the current column's width in it.
    ASSERT_FALSE(ui->shown().isEmpty());
    EXPECT_EQ(ui->shown().back().title, "Column Width");
    EXPECT_EQ(ui->shown().back().text, "Column Width in twips (1440 twips = 1 inch)");
    EXPECT_EQ(ui->shown().back().defaultButton, "1500");
    for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(g.colWidth(c), 1000);
        EXPECT_EQ(report::ReadReportSetting(QString("ColWidth%1").arg(c)), "1000");
    }
    // Column | Hide over columns 2..3, then Unhide: the view hides them and shows them again, fitted.
    g.select(1, 2, 1, 3);
    window->mnuColHide->trigger();
    QApplication::processEvents();
    EXPECT_EQ(view()->columnWidth(2), 0);
    EXPECT_EQ(view()->columnWidth(3), 0);
    EXPECT_EQ(report::ReadReportSetting("ColWidth2"), "0");
    window->UpdateFormatMenu();
    EXPECT_TRUE(window->mnuColUnhide->isEnabled());
    window->mnuColUnhide->trigger();
    QApplication::processEvents();
    EXPECT_GT(view()->columnWidth(2), 0);
    window->UpdateFormatMenu();
    EXPECT_FALSE(window->mnuColUnhide->isEnabled());

    // Row | Hide over rows 2..3.
    g.select(2, 1, 3, 1);
    window->mnuRowHide->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(view()->isRowHidden(1));
    EXPECT_TRUE(view()->isRowHidden(2));
    EXPECT_FALSE(view()->isRowHidden(3));
    g.select(1, 1, 4, 1);
    window->UpdateFormatMenu();  // as the menu opens
    ASSERT_TRUE(window->mnuRowUnhide->isEnabled());
    window->mnuRowUnhide->trigger();
    EXPECT_FALSE(g.rowHidden(2));

    // Freeze at cell (2, 2): two rows and two data columns stay; Unfreeze is offered only then.
    window->UpdateFormatMenu();
    EXPECT_FALSE(window->mnuRowUnfreeze->isEnabled());
    EXPECT_FALSE(window->mnuColUnfreeze->isEnabled());
    g.setCurrentCell(2, 2);
    window->mnuRowFreeze->trigger();
    window->mnuColFreeze->trigger();
    EXPECT_EQ(g.frozenRows(), 2);
    EXPECT_EQ(g.fixedCols(), 3);
    window->UpdateFormatMenu();
    EXPECT_TRUE(window->mnuRowUnfreeze->isEnabled());
    EXPECT_TRUE(window->mnuColUnfreeze->isEnabled());
    window->mnuColUnfreeze->trigger();
    window->mnuRowUnfreeze->trigger();
    EXPECT_EQ(g.fixedCols(), 1);
    EXPECT_EQ(g.frozenRows(), 0);
}

TEST_F(ReportCommands, FormatKeysChangeTheSelectionOnlyWithTheChangeRight) {
    auto& g = report::Grid();
    g.select(1, 1, 2, 3);
    view()->setFocus();
    PressKey(view(), Qt::Key_B, "", Qt::ControlModifier);
    PressKey(view(), Qt::Key_R, "", Qt::ControlModifier);
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 3; ++c) {
            EXPECT_TRUE(g.cell(r, c).bold()) << r << "," << c;
            EXPECT_EQ(g.alignment(r, c), platform::AlignRightTop);
        }
    EXPECT_FALSE(g.cell(3, 1).bold());
    PressKey(view(), Qt::Key_B, "", Qt::ControlModifier);  // the opposite of the current cell's
    EXPECT_FALSE(g.cell(2, 3).bold());

    window->ChangeAllowed = false;
    PressKey(view(), Qt::Key_U, "", Qt::ControlModifier);
    PressKey(view(), Qt::Key_L, "", Qt::ControlModifier);
    EXPECT_FALSE(g.cell(1, 1).underline());
    EXPECT_EQ(g.alignment(1, 1), platform::AlignRightTop);
}

// Bold, Italic and Underline by key, pop-up menu item and toolbar button on a selection of mixed cells: every
// selected cell takes the opposite of the current cell's value, the other flags and the cells outside stay, the view
// shows the cell's font, and the same command again undoes it. The grid's own font is never touched.
TEST_F(ReportCommands, BoldItalicUnderlineTakeTheOppositeOfTheCurrentCell) {
    auto& g = report::Grid();
    ReportPopupMenu* popup = window->popupMenu;
    struct Case {
        const char* name;
        int flag;
        Qt::Key key;
        QAction* item;
        const char* button;
    } cases[] = {{"bold", 1, Qt::Key_B, popup->mnuPopBold, "Bold"},
                 {"italic", 4, Qt::Key_I, popup->mnuPopItalic, "Italic"},
                 {"underline", 2, Qt::Key_U, popup->mnuPopUnderline, "Underline"}};
    const platform::GridFont font = g.font();
    auto* model = view()->gridModel();
    for (const Case& c : cases) {
        const std::function<void()> routes[] = {
            [&] {
                view()->setFocus();
                PressKey(view(), c.key, "", Qt::ControlModifier);
            },
            [&] { c.item->trigger(); },
            [&] { window->GridFormatButton(QString::fromLatin1(c.button)); }};
        for (int route = 0; route < 3; ++route) {
            for (bool currentOn : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + " route " + std::to_string(route) + (currentOn ? " on" : " off"));
                // Mixed cells: the current cell (2,2) on or off, the rest of rows 1-3 the other way, (3,3) with
                // every flag, and (4,1) outside the block with the flag.
                const auto flag = uint8_t(c.flag);
                g.forRange(1, 1, 4, 3, [](platform::GridCell& cell) { cell.flags = 0; });
                g.forRange(1, 1, 3, 3, [&](platform::GridCell& cell) { cell.flags = currentOn ? 0 : flag; });
                g.forRange(2, 2, 2, 2, [&](platform::GridCell& cell) { cell.flags = currentOn ? flag : 0; });
                g.forRange(3, 3, 3, 3, [](platform::GridCell& cell) { cell.flags = 7; });
                g.forRange(4, 1, 4, 1, [&](platform::GridCell& cell) { cell.flags = flag; });
                g.select(2, 2, 3, 3);
                QApplication::processEvents();
                routes[route]();
                for (int r = 2; r <= 3; ++r)
                    for (int col = 2; col <= 3; ++col)
                        EXPECT_EQ(bool(g.cell(r, col).flags & c.flag), !currentOn) << r << "," << col;
                EXPECT_EQ(g.cell(3, 3).flags & ~c.flag, 7 & ~c.flag);     // the other flags kept
                EXPECT_EQ(bool(g.cell(1, 1).flags & c.flag), !currentOn);  // outside the block: as it was
                EXPECT_TRUE(g.cell(4, 1).flags & c.flag);
                const QFont shown = model->data(model->index(model->modelRow(2), 2), Qt::FontRole).value<QFont>();
                EXPECT_EQ(c.flag == 1 ? shown.bold() : c.flag == 2 ? shown.underline() : shown.italic(), !currentOn);
                routes[route]();  // back
                EXPECT_EQ(bool(g.cell(2, 2).flags & c.flag), currentOn);
                EXPECT_EQ(bool(g.cell(2, 3).flags & c.flag), currentOn);
            }
        }
    }
    EXPECT_EQ(g.font().italic, font.italic);
    EXPECT_EQ(g.font().bold, font.bold);
}

TEST_F(ReportCommands, RenamingAColumnToBlanksIsRememberedAndResetBringsBackTheHeading) {
    auto& g = report::Grid();
    g.setCurrentCell(1, 2);
    ui->addAnswers({"text:  "});
    window->mnuColName->trigger();
    EXPECT_EQ(g.text(0, 2), "  ");
    EXPECT_FALSE(g.cell(0, 2).underline());
    EXPECT_EQ(report::ReadReportSetting("ColName2"), "(blank)");
    window->mnuResetColNames->trigger();
    EXPECT_EQ(g.text(0, 2), "Payee");
    EXPECT_TRUE(g.cell(0, 2).underline());
    EXPECT_EQ(report::ReadReportSetting("ColName2"), "");
}

TEST_F(ReportCommands, FindAndFindNextWalkTheMatches) {
    auto& g = report::Grid();
    g.setText(2, 2, "Market groceries");
    g.setCurrentCell(1, 1);
    struct Case {
        const char* text;
        bool wholeWord, matchCase;
        std::vector<std::pair<int, int>> matches;  // in the order Find, then Find Next, finds them
    };
    const Case cases[] = {
        {"groceries", false, false, {{1, 1}, {2, 1}, {2, 2}}},
        {"groceries", false, true, {{2, 2}}},
        {"Rent", true, false, {{3, 1}}},
        {"Groc", true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        window->FindState = output::FindState();
        g.setCurrentCell(1, 1);
        WhenModal([&c](QWidget* modal) {
            auto* dialog = qobject_cast<FindDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->cboFind->setEditText(c.text);
            dialog->chkWholeWord->setChecked(c.wholeWord);
            dialog->chkMatchCase->setChecked(c.matchCase);
            dialog->cmdFindNext->click();
        });
        const std::vector<std::pair<int, int>>& expected = c.matches;
        ui->clearShown();
        if (expected.empty()) ui->addAnswers({"No"});
        window->mnuEditFind->trigger();
        if (expected.empty()) {
            ASSERT_EQ(ui->shown().size(), 1u);
            EXPECT_EQ(ui->shown()[0].text,
                      QString("Text:\r\n     ") + c.text + "\r\nnot found.\r\n\r\nContinue search from beginning?");
            EXPECT_EQ(ui->shown()[0].title, "Find");
            EXPECT_EQ(g.currentRow(), 1);  // No leaves the current cell where it was
            continue;
        }
        EXPECT_EQ(std::make_pair(g.currentRow(), g.currentCol()), expected[0]);
        for (size_t i = 1; i < expected.size(); ++i) {
            window->mnuEditFindNext->trigger();
            EXPECT_EQ(std::make_pair(g.currentRow(), g.currentCol()), expected[i]);
        }
        // Past the last match: Yes starts again from the beginning, No stays.
        ui->addAnswers({"Yes"});
        window->mnuEditFindNext->trigger();
        EXPECT_EQ(std::make_pair(g.currentRow(), g.currentCol()), expected[0]);
        for (size_t i = 1; i < expected.size(); ++i) window->mnuEditFindNext->trigger();
        ui->addAnswers({"No"});
        window->mnuEditFindNext->trigger();
        EXPECT_EQ(std::make_pair(g.currentRow(), g.currentCol()), expected.back());
    }
    EXPECT_EQ(window->FindState.history.value(0), "Groc");
}

// Edit | Find... again after a match, its Find Next pressed on the same text, goes on after the cell found as Find
// Next (F3) does: either way the matches come one after the other, and after the last one the question offers to
// go on from the beginning.
TEST_F(ReportCommands, FindAgainFromTheDialogGoesOnAsFindNextDoes) {
    auto& g = report::Grid();
    g.setText(2, 2, "Market groceries");
    const std::vector<std::pair<int, int>> expected = {{1, 1}, {2, 1}, {2, 2}};
    for (const bool dialog : {false, true}) {
        SCOPED_TRACE(dialog ? "Find..." : "Find Next");
        window->FindState = output::FindState();
        g.setCurrentCell(1, 1);
        auto find = [&] {
            WhenModal([](QWidget* modal) {
                auto* d = qobject_cast<FindDialog*>(modal);
                ASSERT_NE(d, nullptr);
                d->cboFind->setEditText("groceries");
                d->cmdFindNext->click();
            });
            window->mnuEditFind->trigger();
        };
        find();
        std::vector<std::pair<int, int>> found = {{g.currentRow(), g.currentCol()}};
        ui->clearShown();
        for (size_t i = 1; i < expected.size(); ++i) {
            if (dialog) find();
            else window->mnuEditFindNext->trigger();
            found.emplace_back(g.currentRow(), g.currentCol());
        }
        EXPECT_EQ(found, expected);
        EXPECT_TRUE(ui->shown().isEmpty());
        ui->addAnswers({"No"});
        if (dialog) find();
        else window->mnuEditFindNext->trigger();
        ASSERT_EQ(ui->shown().size(), 1);
        EXPECT_TRUE(ui->shown()[0].text.endsWith("Continue search from beginning?"));
        EXPECT_EQ(std::make_pair(g.currentRow(), g.currentCol()), expected.back());
    }
}

TEST_F(ReportCommands, FindSearchesOnlyASelectedBlock) {
    auto& g = report::Grid();
    g.select(2, 1, 4, 2);  // Groceries/Market, Rent, Utilities in columns 1..2
    WhenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<FindDialog*>(modal);
        dialog->cboFind->setEditText("e");
        dialog->cmdFindNext->click();
    });
    window->mnuEditFind->trigger();
    EXPECT_EQ(std::make_pair(g.currentRow(), g.currentCol()), std::make_pair(2, 1));  // "Groceries"
    window->mnuEditFindNext->trigger();
    EXPECT_EQ(std::make_pair(g.currentRow(), g.currentCol()), std::make_pair(2, 2));  // "Market"
    window->mnuEditFindNext->trigger();
    EXPECT_EQ(std::make_pair(g.currentRow(), g.currentCol()), std::make_pair(3, 1));  // "Rent"
    window->mnuEditFindNext->trigger();
    EXPECT_EQ(std::make_pair(g.currentRow(), g.currentCol()), std::make_pair(3, 2));  // "*** Multiple ..."
    window->mnuEditFindNext->trigger();
    EXPECT_EQ(std::make_pair(g.currentRow(), g.currentCol()), std::make_pair(4, 1));  // "Utilities"
    ui->addAnswers({"No"});
    window->mnuEditFindNext->trigger();  // row 1 and column 3 lie outside the block
    EXPECT_EQ(std::make_pair(g.currentRow(), g.currentCol()), std::make_pair(4, 1));
}

TEST_F(ReportCommands, CopyAndCopyAllPutTheShownTextOnTheClipboard) {
    auto& g = report::Grid();
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->setText("before");
    g.setCurrentCell(-1, -1);
    window->mnuEditCopy->trigger();  // no current cell: nothing happens
    EXPECT_EQ(clipboard->text(), "before");

    g.select(1, 1, 2, 2);
    window->mnuEditCopy->trigger();
    EXPECT_EQ(clipboard->text(), "Groceries\tGrocer\rGroceries\tMarket");  // rows end in carriage returns
    clipboard->setText("before");
    PressKey(view(), Qt::Key_Y, "", Qt::AltModifier);  // the key of Copy
    EXPECT_EQ(clipboard->text(), "Groceries\tGrocer\rGroceries\tMarket");

    window->mnuEditCopyAll->trigger();
    EXPECT_EQ(clipboard->text(), "Category\tPayee\tAmount\r"
                                 "Groceries\tGrocer\t20.00\r"
                                 "Groceries\tMarket\t10.00\r"
                                 "Rent\t*** Multiple Distribution\t500.00\r"
                                 "Utilities\t\t35.50");
}

TEST_F(ReportCommands, OpenAsksBeforeItClearsTheReport) {
    ui->addAnswers({"No"});
    window->mnuFileOpen->trigger();
    ASSERT_EQ(ui->shown().size(), 1u);
    EXPECT_EQ(ui->shown()[0].text, "Clear current report and open previously saved report?");
    EXPECT_EQ(ui->shown()[0].buttons, QStringList({"Yes", "No", "Cancel"}));
    EXPECT_EQ(report::Grid().text(1, 1), "Groceries");  // No keeps the report
}

TEST_F(ReportCommands, EscapeAsksForANewReportOnlyWhenNewIsAllowed) {
    ui->addAnswers({"No"});
    PressKey(view(), Qt::Key_Escape);
    ASSERT_EQ(ui->shown().size(), 1u);
    EXPECT_EQ(ui->shown()[0].text, "Select a new report?");
    window->mnuFileNew->setEnabled(false);
    PressKey(view(), Qt::Key_Escape);
    EXPECT_EQ(ui->shown().size(), 1u);
}

TEST_F(ReportCommands, GridLinesAndTheAlternateColourAreKeptInTheSettingsFile) {
    window->mnuViewGridVertical->trigger();
    EXPECT_FALSE(window->mnuViewGrid->isChecked());
    EXPECT_EQ(window->GridLinesStyle, 5);
    window->PickColor = [](long& colour) {
        colour = 0x102030;
        return true;
    };
    window->mnuViewSetAltBackColor->trigger();
    EXPECT_TRUE(window->mnuViewAltBackColor->isChecked());
    EXPECT_TRUE(view()->alternatingRowColors());
    EXPECT_EQ(view()->palette().color(QPalette::AlternateBase), QColor(0x30, 0x20, 0x10));
    window->SaveViewPreferences();
    EXPECT_EQ(app::settings::ReadSuiteIni("Report", "GridVert"), "0");
    EXPECT_EQ(app::settings::ReadSuiteIni("Report", "GridHorz"), "1");
    EXPECT_EQ(app::settings::ReadSuiteIni("Report", "AltBackColor"), "1");
    EXPECT_EQ(app::settings::ReadSuiteIni("Report", "SetAltBackColor"), QString::number(0x102030));

    // A new window comes up as the last one was left.
    window.reset();
    ReportWindow again;
    again.setAttribute(Qt::WA_DeleteOnClose, false);
    again.ApplyGridLines();
    EXPECT_EQ(again.GridLinesStyle, 5);
    EXPECT_TRUE(again.mnuViewAltBackColor->isChecked());
    EXPECT_EQ(again.AltBackColor, 0x102030);

    // Cancel in the colour dialog changes nothing; black switches the alternate colour off.
    again.PickColor = [](long&) { return false; };
    again.mnuViewSetAltBackColor->trigger();
    EXPECT_EQ(again.AltBackColor, 0x102030);
    again.PickColor = [](long& colour) {
        colour = 0;
        return true;
    };
    again.mnuViewSetAltBackColor->trigger();
    EXPECT_FALSE(again.mnuViewAltBackColor->isChecked());
    window = std::make_unique<ReportWindow>();  // for TearDown
    window->setAttribute(Qt::WA_DeleteOnClose, false);
}

TEST_F(ReportCommands, ThePopupSumsOfferTheirResultForTheClipboard) {
    auto& g = report::Grid();
    struct Case {
        int row, col, rowSel, colSel;
        const char* answer;
        QString text;       // the box's message
        QString clipboard;  // after the answer
    };
    const Case cases[] = {
        {1, 3, 4, 3, "Yes", "Subtotal is \r\n565.50\r\n\r\nCopy subtotal to clipboard?", "565.50"},
        {1, 1, 2, 2, "No", "Subtotal is \r\n.00\r\n\r\nCopy subtotal to clipboard?", "untouched"},
    };
    for (const Case& c : cases) {
        QApplication::clipboard()->setText("untouched");
        g.select(c.row, c.col, c.rowSel, c.colSel);
        ui->clearShown();
        ui->addAnswers({c.answer});
        window->popupMenu->mnuPopSubtotal->trigger();
        ASSERT_EQ(ui->shown().size(), 1u);
        EXPECT_EQ(ui->shown()[0].title, "Subtotal");
        EXPECT_EQ(ui->shown()[0].text, c.text);
        EXPECT_EQ(ui->shown()[0].defaultButton, "No");
        EXPECT_EQ(QApplication::clipboard()->text(), c.clipboard);
    }
    // Count Rows counts the visible rows of the selection.
    g.setRowHidden(2, true);
    g.select(1, 1, 4, 1);
    ui->clearShown();
    window->popupMenu->mnuPopCountRows->trigger();
    ASSERT_EQ(ui->shown().size(), 1u);
    EXPECT_EQ(ui->shown()[0].text, "Count Rows is 3");
}

TEST_F(ReportCommands, DraggingAHeadingMovesTheColumnAndRemembersTheOrder) {
    auto& g = report::Grid();
    view()->horizontalHeader()->moveSection(3, 1);
    EXPECT_EQ(g.text(0, 1), "Amount");
    EXPECT_EQ(g.text(0, 2), "Category");
    EXPECT_EQ(g.text(1, 1), "20.00");
    EXPECT_EQ(view()->horizontalHeader()->visualIndex(3), 3);  // the header itself stays in model order
    EXPECT_EQ(report::ReadReportSetting("ColOrder"), "3 1 2");
    // Reset | Column Order puts every column back at its key and forgets the order.
    window->mnuResetColOrder->trigger();
    EXPECT_EQ(g.text(0, 1), "Category");
    EXPECT_EQ(g.text(0, 3), "Amount");
    EXPECT_EQ(report::ReadReportSetting("ColOrder"), "");

    // Without the change right a heading drag changes nothing.
    window->ChangeAllowed = false;
    view()->horizontalHeader()->moveSection(3, 1);
    EXPECT_EQ(g.text(0, 1), "Category");
}

TEST_F(ReportCommands, ReportLayoutKeepsTheChoiceForThisReportOrForAll) {
    GLOBAL.Rpt.Print = report::PrintOptions();
    WhenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<ReportSetupDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Report Layout");
        EXPECT_TRUE(dialog->optApplyLayout[1]->isChecked());  // by default nothing is saved
        dialog->optOrient[1]->setChecked(true);
        dialog->chkPrint[1]->setChecked(true);
        dialog->optApplyLayout[3]->setChecked(true);
        dialog->cmdPrint[3]->click();
    });
    PressKey(view(), Qt::Key_U, "", Qt::AltModifier);
    EXPECT_EQ(GLOBAL.Rpt.Print.Orientation, 1);  // the suite's keys: "0" portrait, "1" landscape
    EXPECT_EQ(GLOBAL.Rpt.Print.GridLines, 1);
    EXPECT_EQ(report::ReadReportSetting("Orientation"), "1");
    EXPECT_EQ(app::settings::ReadSuiteIni("PageSetup", "Orientation"), "");

    WhenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<ReportSetupDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->optOrient[1]->isChecked());
        dialog->optOrient[0]->setChecked(true);
        dialog->optApplyLayout[2]->setChecked(true);
        dialog->cmdPrint[3]->click();
    });
    window->mnuFormatLayout->trigger();
    EXPECT_EQ(GLOBAL.Rpt.Print.Orientation, 0);
    EXPECT_EQ(app::settings::ReadSuiteIni("PageSetup", "Orientation"), "0");
    EXPECT_EQ(report::ReadReportSetting("Orientation"), "1");  // this report's own choice stays
}

TEST_F(ReportCommands, TheSuitesOrientationKeysPrintAsTheyReadAndCentimetresAreWrittenCm) {
    const QString suite = app::settings::SuiteIniPath();
    app::settings::WriteSuiteIni("PageSetup", "ChgLandscape", "0");
    for (const char* key : {"0", "1"}) {
        app::settings::WriteSuiteIni("PageSetup", "Orientation", key);
        report::ApplyPrintOptions("PageSetup", suite);
        window->mnuFilePreview->trigger();  // renders the report
        if (QWidget* preview = window->PreviewWindow()) preview->close();
        EXPECT_EQ(output::ReportDocument().Orientation, QString(key).toInt()) << key;
    }
    GLOBAL.Rpt.Print.MarginUnit = 2;
    WhenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<ReportSetupDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->optOrient[1]->isChecked());
        dialog->optApplyLayout[3]->setChecked(true);
        dialog->optApplyMargins[3]->setChecked(true);
        dialog->cmdPrint[3]->click();
    });
    window->mnuFormatLayout->trigger();
    EXPECT_EQ(report::ReadReportSetting("MarginUnit"), "Cm");
    EXPECT_EQ(report::ReadReportSetting("Orientation"), "1");
}

TEST_F(ReportCommands, SmartPrintWithoutItsBoxesAsksBeforeItIsApplied) {
    GLOBAL.Rpt.Print = report::PrintOptions();
    ui->addAnswers({"No", "Yes"});
    bool stayedOpen = false;
    WhenModal([&stayedOpen](QWidget* modal) {
        auto* dialog = qobject_cast<ReportSetupDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->optSmartPrint[2]->setChecked(true);
        for (int i = 1; i <= 3; ++i) dialog->chkSmartPrint[i]->setChecked(false);
        dialog->optOrient[1]->setChecked(true);
        dialog->tabPageSetup->setCurrentIndex(1);
        dialog->cmdPrint[3]->click();  // No: the dialog stays on the Layout tab, nothing applied
        stayedOpen = dialog->isVisible() && GLOBAL.Rpt.Print.Orientation == 0 &&
                     dialog->tabPageSetup->currentIndex() == 0;
        dialog->cmdPrint[3]->click();  // Yes
    });
    window->mnuFormatLayout->trigger();
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(ui->shown().size(), 2);
    EXPECT_EQ(ui->shown()[0].text,
              "Use Smart Print to fit is selected.\r\nBut none of the items under it.\r\n\r\nContinue without it?");
    EXPECT_EQ(GLOBAL.Rpt.Print.Orientation, 1);
    EXPECT_EQ(GLOBAL.Rpt.Print.ReduceColWidth, 0);
    EXPECT_EQ(output::ReportDocument().Orientation, 1);  // rendered anew after OK
}

TEST_F(ReportCommands, ReportLayoutForThisReportWithoutSavingChangesNoFile) {
    GLOBAL.Rpt.Print = report::PrintOptions();
    int errorShown = 0;
    report::WriteReportSetting("Orientation", "0", errorShown);
    const QString own = report::ReportSettingsFile(), suite = app::settings::SuiteIniPath();
    const QByteArray ownBefore = TempFolders::read(own), suiteBefore = TempFolders::read(suite);
    WhenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<ReportSetupDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->optOrient[1]->setChecked(true);
        dialog->chkPrint[4]->setChecked(true);
        dialog->optApplyLayout[1]->setChecked(true);
        dialog->optApplyMargins[1]->setChecked(true);
        dialog->cmdPrint[3]->click();
    });
    window->mnuFormatLayout->trigger();
    EXPECT_EQ(GLOBAL.Rpt.Print.Orientation, 1);
    EXPECT_EQ(output::ReportDocument().Orientation, 1);
    EXPECT_EQ(TempFolders::read(own), ownBefore);
    EXPECT_EQ(TempFolders::read(suite), suiteBefore);
}

TEST_F(ReportCommands, ShadeTotalColourTurnsShadingOnUnlessBlack) {
    auto& g = report::Grid();
    g.subtotal(platform::SubtotalSum, 1, 3, "#,###.00", -1, -1, false, "Total %s");
    ASSERT_TRUE(g.isSubtotal(3));
    ASSERT_FALSE(window->mnuRowShadeTotals->isChecked());
    window->PickColor = [](long& colour) {
        colour = 0x00FFFF;
        return true;
    };
    window->mnuRowSetShadeTotalColor->trigger();
    EXPECT_TRUE(window->mnuRowShadeTotals->isChecked());
    EXPECT_EQ(report::GetShadeTotalColor(), 0x00FFFF);
    EXPECT_EQ(g.cell(3, 2).backColor, 0x00FFFF);
    EXPECT_EQ(g.cell(2, 2).backColor, -1);  // detail rows keep theirs

    window->PickColor = [](long& colour) {
        colour = 0;
        return true;
    };
    window->mnuRowSetShadeTotalColor->trigger();
    EXPECT_FALSE(window->mnuRowShadeTotals->isChecked());
    EXPECT_EQ(g.cell(3, 2).backColor, -1);
}

TEST_F(ReportCommands, HelpItemsAndF1OpenTheirTopics) {
    RecordedHelp help(folders, {"contents.htm", "search.htm", "procedures.htm", "troubleshooting.htm",
                                "reportgrid.htm"});
    window->mnuHelpContents->trigger();
    window->mnuHelpProcedures->trigger();
    window->mnuHelpTroubleshooting->trigger();
    window->mnuHelpSearch->trigger();
    window->mnuHelpIndex->trigger();
    PressKey(view(), Qt::Key_F1);
    EXPECT_EQ(help.opened(), QStringList({"contents.htm", "procedures.htm", "troubleshooting.htm", "search.htm",
                                          "index.htm", "reportgrid.htm"}));
}

TEST_F(ReportCommands, CollapseAndExpandKeysWorkOnTheSubtotalGroups) {
    auto& g = report::Grid();
    g.subtotal(platform::SubtotalSum, 1, 3, "#,###.00", -1, -1, false, "Total %s");
    window->mnuShowExpandedView->trigger();
    EXPECT_EQ(g.outlineBar(), 1);
    // Ctrl+- on a detail line collapses the first subtotal group at or below it.
    g.setCurrentCell(2, 3);
    PressKey(view(), Qt::Key_Minus, "-", Qt::ControlModifier);
    EXPECT_TRUE(g.isCollapsed(3));
    EXPECT_TRUE(g.rowHidden(1));
    EXPECT_TRUE(g.rowHidden(2));
    // Ctrl++ on the subtotal expands it and shows the hidden account column again, 2550 wide.
    report::HideColumn(1);
    g.setCurrentCell(3, 3);
    PressKey(view(), Qt::Key_Plus, "+", Qt::ControlModifier);
    EXPECT_FALSE(g.isCollapsed(3));
    EXPECT_FALSE(g.rowHidden(1));
    EXPECT_FALSE(g.column(1).hidden);
    EXPECT_EQ(g.colWidth(1), 2550);
    // Ctrl++ on a detail line does nothing.
    g.setCollapsed(7, true);
    g.setCurrentCell(6, 1);
    PressKey(view(), Qt::Key_Plus, "+", Qt::ControlModifier);
    EXPECT_TRUE(g.isCollapsed(7));
    // From the heading row (a right click on a heading) Collapse takes the report's first subtotal group.
    ASSERT_FALSE(g.isCollapsed(3));
    g.setCurrentCell(0, 3);
    ASSERT_EQ(g.currentRow(), 0);
    PressKey(view(), Qt::Key_Minus, "-", Qt::ControlModifier);
    EXPECT_TRUE(g.isCollapsed(3));
    window->mnuShowExpandedView->trigger();
    EXPECT_EQ(g.outlineBar(), 0);
}

TEST_F(ReportCommands, FormatCellsAndBodyFontApplyTheDialogsChoices) {
    auto& g = report::Grid();
    g.select(1, 1, 2, 2);
    WhenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<FormatCellsDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Format Cells");
        dialog->cboAlignment->setCurrentText("Center");
        dialog->cboUnderline->setCurrentText("Single");
        dialog->cmdOK->click();
    });
    PressKey(view(), Qt::Key_S, "", Qt::AltModifier);
    EXPECT_TRUE(window->FormatMenuTag.isEmpty());
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 2; ++c) {
            EXPECT_EQ(g.alignment(r, c), platform::AlignCenterTop) << r << "," << c;
            EXPECT_TRUE(g.cell(r, c).underline());
        }
    EXPECT_FALSE(g.cell(1, 3).underline());
    EXPECT_EQ(report::ReadReportSetting("BodyFontSize"), "");  // a part of the grid is no body font

    // Body Font formats every cell, keeps the font as the report's, and gives the selection back.
    WhenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<FormatCellsDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->txtSize->setCurrentText("12");
        dialog->cmdOK->click();
    });
    window->mnuFormatBodyFont->trigger();
    EXPECT_EQ(g.font().size, 12);
    EXPECT_EQ(report::ReadReportSetting("BodyFontSize"), "12");
    EXPECT_EQ(g.currentRow(), 1);
    EXPECT_EQ(g.rowSel(), 2);
    EXPECT_EQ(g.colSel(), 2);
    window->mnuResetBodyFont->trigger();
    EXPECT_EQ(report::ReadReportSetting("BodyFontSize"), "");
    EXPECT_EQ(g.font().size, 12);  // the look stays until the next run
}

TEST_F(ReportCommands, FormatCellsOpensMixedValuesWithoutAChoiceAndKeepsThemOnApply) {
    auto& g = report::Grid();
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 2; ++c) g.setBold(r, c, true);
    g.setItalic(2, 2, true);
    g.select(1, 1, 2, 2);
    WhenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<FormatCellsDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->cboStyle->currentIndex(), -1);  // all bold, italic mixed: no style
        dialog->cboUnderline->setCurrentText("Single");
        dialog->cmdApply->click();
        dialog->cmdCancel->click();  // Cancel keeps what Apply did
    });
    window->mnuFormatCells->trigger();
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 2; ++c) {
            EXPECT_TRUE(g.cell(r, c).bold()) << r << "," << c;
            EXPECT_EQ(g.cell(r, c).italic(), r == 2 && c == 2) << r << "," << c;
            EXPECT_TRUE(g.cell(r, c).underline()) << r << "," << c;
        }
    EXPECT_EQ(report::ReadReportSetting("BodyFontName"), "");  // only a whole-grid apply stores the body font
    EXPECT_EQ(report::ReadReportSetting("BodyFontBold"), "");
}

// A larger font never leaves a figure cut at its column's edge ("31,69..." for 31,697.20): the Grand Total row set to
// 14 points through Format Cells (clicked, Alt+S, the size typed, Enter) widens the amount column and the caption's
// column, on screen and on paper; a column the user made narrower than its texts keeps its width for them; Body
// Font at 16 points widens the columns for every figure.
TEST_F(ReportCommands, FormatCellsWidensColumnsSoThatNoFigureIsCut) {
    auto& g = report::Grid();
    g.setText(4, 1, "Grand Total");
    g.setText(4, 2, "Ledgeport Bank");
    g.setText(4, 3, "31,697.20");
    output::FlexAutoSizeColRange(g, 1, 3);
    g.setColWidth(2, 300);  // the user's narrow payee column: its names are cut already
    QApplication::processEvents();
    const int margin = view()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view()) + 1;
    // The cell as the grid view draws it: whole, or cut with an ellipsis.
    auto shownWhole = [&](int r, int c) {
        const QModelIndex index = view()->gridModel()->index(view()->gridModel()->modelRow(r), c);
        const QVariant own = index.data(Qt::FontRole);
        const QFont font = own.isValid() ? own.value<QFont>() : view()->font();
        const QString text = index.data(Qt::DisplayRole).toString();
        return QFontMetrics(font).horizontalAdvance(text) <= view()->columnWidth(c) - 2 * margin;
    };
    // The cell as a printed page draws it: in twips, the font sized in twips, 60 twips of padding on each side.
    auto printedWhole = [&](int r, int c) {
        QImage twips(1, 1, QImage::Format_ARGB32);
        twips.setDotsPerMeterX(qRound(1440 / 0.0254));
        twips.setDotsPerMeterY(qRound(1440 / 0.0254));
        QFont font(g.cellFontName(r, c));
        font.setPixelSize(int(g.cellFontSize(r, c) * 20 + 0.5));
        font.setBold(g.cell(r, c).bold());
        return QFontMetricsF(font, &twips).horizontalAdvance(g.displayText(r, c)) <= g.colWidth(c) - 120;
    };
    ASSERT_TRUE(shownWhole(4, 3));
    ASSERT_TRUE(shownWhole(4, 1));
    ASSERT_FALSE(shownWhole(4, 2));
    const int amountWidth = g.colWidth(3);

    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cellCentre(4, 1));
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::ShiftModifier, cellCentre(4, 3));
    WhenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<FormatCellsDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->txtSize->setFocus();
        dialog->txtSize->lineEdit()->selectAll();
        QTest::keyClicks(dialog->txtSize, "14");
        QTest::keyClick(dialog->txtSize, Qt::Key_Return);
    });
    PressKey(view(), Qt::Key_S, "", Qt::AltModifier);
    QApplication::processEvents();
    ASSERT_EQ(g.cellFontSize(4, 3), 14);
    ASSERT_EQ(g.cellFontSize(4, 1), 14);
    EXPECT_GT(g.colWidth(3), amountWidth);
    for (int c : {1, 3}) {
        EXPECT_TRUE(shownWhole(4, c)) << c << ": " << g.colWidth(c);
        EXPECT_TRUE(printedWhole(4, c)) << c << ": " << g.colWidth(c);
    }
    EXPECT_EQ(g.colWidth(2), 300);  // cut before, left as the user made it
    EXPECT_EQ(g.alignment(4, 3), platform::AlignGeneral);

    // The whole grid at 16 points: every figure of the amount column whole; no column narrower than before.
    const int categoryWidth = g.colWidth(1);
    WhenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<FormatCellsDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->txtSize->setFocus();
        dialog->txtSize->lineEdit()->selectAll();
        QTest::keyClicks(dialog->txtSize, "16");
        dialog->cmdOK->click();
    });
    window->mnuFormatBodyFont->trigger();
    QApplication::processEvents();
    ASSERT_EQ(g.font().size, 16);
    for (int r = 1; r <= 4; ++r) {
        EXPECT_TRUE(shownWhole(r, 3)) << r;
        EXPECT_TRUE(printedWhole(r, 3)) << r;
    }
    EXPECT_GE(g.colWidth(1), categoryWidth);
    EXPECT_EQ(g.colWidth(2), 300);
}

TEST_F(ReportCommands, SortFlagsStandAtTheColumnsPositionsAndMergeColumnsAreSet) {
    // Five data columns outside Family mode: column 2 descending and column 4 ascending.
    auto& g = report::Grid();
    g.clear(4, 6);
    for (int c = 0; c < 6; ++c) g.setColKey(c, QString::number(c));
    for (int r = 1; r < 4; ++r)
        for (int c = 1; c < 6; ++c) g.setText(r, c, QString::number((r * 7 + c * 3) % 5));
    output::ApplySort({output::SortPickNone, output::SortPickDescending, output::SortPickNone,
                       output::SortPickAscending, output::SortPickNone});
    EXPECT_EQ(report::ReadReportSetting("ColSort"), "0D0A0");
    output::ApplySort(std::vector<int>(5, output::SortPickNone));
    EXPECT_EQ(report::ReadReportSetting("ColSort"), "");

    // Report Layout | Set Merged Columns: column 2 merges; with none chosen the question comes first.
    WhenModal([](QWidget* modal) {
        auto* setup = qobject_cast<ReportSetupDialog*>(modal);
        ASSERT_NE(setup, nullptr);
        WhenModal([](QWidget* inner) {
            auto* merge = qobject_cast<MergeColumnsDialog*>(inner);
            ASSERT_NE(merge, nullptr);
            EXPECT_EQ(merge->windowTitle(), "Set Merged Columns");
            merge->setChecked(1, 2, true);
            merge->cmdOK->click();
        });
        setup->cmdPrint[6]->click();
        setup->cmdPrint[2]->click();
    });
    window->mnuFormatLayout->trigger();
    EXPECT_TRUE(g.column(2).merge);
    EXPECT_FALSE(g.column(1).merge);
    ui->addAnswers({"No"});
    EXPECT_FALSE(output::ApplyMerge(std::vector<bool>(5, false)));
    EXPECT_EQ(ui->shown().last().text, "No columns selected to merge.\r\nContinue?");
}

// Data | Totals opens with the columns' roles and "Show Totals" ticked. With no Totals column it asks first: No
// keeps the dialog and the report's totals, while the roles just chosen stay; Yes goes on and stores one flag per
// column. Data | Show/Hide Columns: a column 10 twips wide opens unchecked, and Apply shows it at its contents' width.
TEST_F(ReportCommands, TotalsAskWithoutATotalsColumnAndShowHideWidensANarrowColumn) {
    auto& g = report::Grid();
    window->mnuShowTotals->trigger();
    const QStringList withTotals = Lines();
    ui->addAnswers({"No", "Yes"});
    bool stayed = false;
    QStringList afterNo;
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<SubtotalDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->chkShowTotals->isChecked());
        EXPECT_TRUE(dialog->isChecked(1, 1));  // Category: a subtotal break
        EXPECT_TRUE(dialog->isChecked(2, 3));  // Amount: totalled
        dialog->setChecked(2, 3, false);
        dialog->setChecked(1, 2, true);  // Payee: a break as well
        dialog->cmdTotal->click();       // No
        stayed = dialog->isVisible();
        afterNo = Lines();
        EXPECT_EQ(g.column(3).data.toLongLong(), report::RoleNone);
        EXPECT_EQ(g.column(2).data.toLongLong(), report::RoleBreak);
        dialog->cmdTotal->click();  // Yes
    });
    window->mnuDataTotals->trigger();
    EXPECT_TRUE(stayed);
    EXPECT_EQ(afterNo, withTotals);
    ASSERT_EQ(ui->shown().size(), 2);
    EXPECT_EQ(ui->shown()[0].text, "No columns selected for totals.\r\nContinue?");
    EXPECT_EQ(ui->shown()[0].buttons, QStringList({"Yes", "No", "Cancel"}));
    EXPECT_EQ(report::ReadReportSetting("ColTotalBrk"), "110");
    EXPECT_EQ(report::ReadReportSetting("ColTotalAmt"), "000");
    EXPECT_EQ(report::ReadReportSetting("ShowTotals"), "1");
    EXPECT_TRUE(window->mnuShowTotals->isChecked());

    g.setColWidth(2, 10);
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<ShowColumnsDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isChecked(1, 1));
        EXPECT_FALSE(dialog->isChecked(1, 2));
        EXPECT_TRUE(dialog->chkShowAll->isEnabled());
        dialog->setChecked(1, 2, true);
        EXPECT_FALSE(dialog->chkShowAll->isEnabled());
        dialog->cmdApply->click();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_GT(g.colWidth(2), 10);
        dialog->cmdCancel->click();
    });
    window->mnuShowHideColumns->trigger();
    EXPECT_GT(g.colWidth(2), 10);
    EXPECT_FALSE(g.column(2).hidden);
}
