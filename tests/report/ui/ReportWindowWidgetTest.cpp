// The report window offscreen: the view preferences it reads from and writes to QXWIN.INI, the menus it keeps
// disabled until a report is there, and the grid lines its View items give.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QStatusBar>
#include <QTextEdit>

#include "app/CommonArea.h"
#include "app/IniFiles.h"
#include "app/MainSettingsFile.h"
#include "platform/ui/ReportGridView.h"
#include "report/CustomReports.h"
#include "report/GridPreparation.h"
#include "report/ReportGridInterface.h"
#include "report/ReportSettingsFile.h"
#include "report/SavedReportFiles.h"
#include "report/ui/ReportWindow.h"
#include "support/ScriptedUi.h"
#include "users/UserProfiles.h"
#include "support/TempFolders.h"

namespace {

class ReportWindowTest : public testing::Test {
protected:
    std::unique_ptr<ReportWindow> make() {
        auto w = std::make_unique<ReportWindow>();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    }
    void writeReportKeys(const QList<QPair<QString, QString>>& keys) {
        QByteArray text = "[Report]\r\n";
        for (const auto& [k, v] : keys) text += (k + "=" + v + "\r\n").toUtf8();
        TempFolders::write(folders.inWindows("QXWIN.INI"), text);
    }
    TempFolders folders;
    ScopedScriptedUi ui;
};

}  // namespace

TEST_F(ReportWindowTest, AFirstStartShowsTheDocumentedDefaults) {
    auto w = make();
    EXPECT_TRUE(w->mnuShowStatusBar->isChecked());
    EXPECT_TRUE(w->mnuViewGrid->isChecked());
    EXPECT_TRUE(w->mnuViewGridVertical->isChecked());
    EXPECT_TRUE(w->mnuViewGridHorizontal->isChecked());
    w->ApplyGridLines();
    EXPECT_EQ(w->GridLinesStyle, 2);
    EXPECT_FALSE(w->mnuViewAltBackColor->isChecked());
    // A new program folder shows the heading; the footer waits for View | Footer.
    EXPECT_TRUE(w->mnuViewHeader->isChecked());
    EXPECT_FALSE(w->mnuViewFooter->isChecked());
    EXPECT_TRUE(w->rtfHeadFooter[0]->isVisibleTo(w.get()));
    EXPECT_FALSE(w->rtfHeadFooter[1]->isVisibleTo(w.get()));
    EXPECT_TRUE(w->mnuRowUnderlineTotals->isChecked());
    EXPECT_TRUE(GLOBAL.Rpt.UnderlineTotals);
    EXPECT_FALSE(w->mnuRowBoldTotals->isChecked());
    EXPECT_FALSE(w->mnuRowSingleLineSubtotals->isChecked());
    EXPECT_FALSE(w->mnuRowShadeTotals->isChecked());
    EXPECT_TRUE(w->mnuSoftwareUpdateReminder->isChecked());
    EXPECT_EQ(w->AltBackColor, 13041599);
    EXPECT_EQ(report::GetShadeTotalColor(), 14671839);
    EXPECT_FALSE(w->mnuFileRecentSeparator->isVisible());
    EXPECT_TRUE(w->mnuFileClearRecent->isVisible());
    EXPECT_FALSE(w->mnuFileNext->isVisible());
    EXPECT_EQ(w->windowTitle(), GLOBAL.sTitle);
    EXPECT_EQ(w->mnuHelpAbout->text(), "&About " + GLOBAL.sTitle + "...");
    // Edit, Format and Data wait for a report.
    EXPECT_FALSE(w->mnuEdit->menuAction()->isEnabled());
    EXPECT_FALSE(w->mnuFormat->menuAction()->isEnabled());
    EXPECT_FALSE(w->mnuData->menuAction()->isEnabled());
    report::EnableReportMenus();
    EXPECT_TRUE(w->mnuEdit->menuAction()->isEnabled());
    EXPECT_TRUE(w->mnuData->menuAction()->isEnabled());
    EXPECT_EQ(w->HBTimer.interval(), 60000);
    EXPECT_FALSE(w->HBTimer.isActive());
}

TEST_F(ReportWindowTest, AHeadingHiddenByTheUserStaysHiddenAtTheNextStart) {
    {
        auto w = make();
        w->mnuViewHeader->trigger();  // View | Header: hide
        EXPECT_FALSE(w->rtfHeadFooter[0]->isVisibleTo(w.get()));
        w->SaveViewPreferences();
    }
    EXPECT_EQ(app::settings::ReadIniFileKey(folders.inWindows("QXWIN.INI"), "Report", "Header"), "0");
    auto again = make();
    EXPECT_FALSE(again->mnuViewHeader->isChecked());
    EXPECT_FALSE(again->rtfHeadFooter[0]->isVisibleTo(again.get()));
}

TEST_F(ReportWindowTest, StoredGridKeysGiveTheirGridLines) {
    struct Case {
        const char* vert;
        const char* horz;
        int style;
        bool grid;
    };
    const Case cases[] = {{"0", "1", 5, false}, {"1", "0", 9, false}, {"0", "0", 0, false}, {" 1", "1", 2, true},
                          {"TRUE", "1", 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.vert) + "/" + c.horz);
        writeReportKeys({{"GridVert", c.vert}, {"GridHorz", c.horz}});
        auto w = make();
        w->ApplyGridLines();
        EXPECT_EQ(w->GridLinesStyle, c.style);
        EXPECT_EQ(w->mnuViewGrid->isChecked(), c.grid);
        EXPECT_EQ(w->faReport->showGrid(), c.style != 0);
    }
}

// A colour number beyond any colour in the settings file keeps the default colour.
TEST_F(ReportWindowTest, AColourNumberBeyondAnyColourKeepsTheDefault) {
    writeReportKeys({{"SetAltBackColor", "1e300"}, {"SetShadeTotalBackColor", "-1e20"}});
    auto w = make();
    EXPECT_EQ(w->AltBackColor, 13041599);
    EXPECT_EQ(report::GetShadeTotalColor(), 14671839);
}

TEST_F(ReportWindowTest, ViewPreferencesGoBackToTheSettingsAndComeBackAtTheNextLoad) {
    writeReportKeys({{"StatusBar", "0"}, {"AltBackColor", "1"}, {"SetAltBackColor", "255"}, {"Header", "1"},
                     {"BoldTotals", "1"}, {"UnderlineTotals", "0"}, {"ShadeTotals", "1"},
                     {"SetShadeTotalBackColor", "abc"}});
    {
        auto w = make();
        EXPECT_FALSE(w->mnuShowStatusBar->isChecked());
        EXPECT_FALSE(w->statusBar()->isVisibleTo(w.get()));
        EXPECT_TRUE(w->mnuViewAltBackColor->isChecked());
        EXPECT_TRUE(w->faReport->alternatingRowColors());
        EXPECT_EQ(w->AltBackColor, 255);
        EXPECT_TRUE(w->rtfHeadFooter[0]->isVisibleTo(w.get()));
        EXPECT_TRUE(w->mnuRowBoldTotals->isChecked());
        EXPECT_TRUE(GLOBAL.Rpt.BoldTotals);
        EXPECT_FALSE(w->mnuRowUnderlineTotals->isChecked());
        EXPECT_TRUE(w->mnuRowShadeTotals->isChecked());
        EXPECT_EQ(report::GetShadeTotalColor(), 0);  // a colour that is no number reads as 0
        // The user changes a few through the menus.
        w->mnuViewGridVertical->trigger();
        w->mnuViewFooter->trigger();
        w->mnuShowStatusBar->trigger();
        w->SaveViewPreferences();
    }
    const QString ini = folders.inWindows("QXWIN.INI");
    auto key = [&](const char* k) { return app::settings::ReadIniFileKey(ini, "Report", k); };
    EXPECT_EQ(key("StatusBar"), "1");
    EXPECT_EQ(key("GridVert"), "0");
    EXPECT_EQ(key("GridHorz"), "1");
    EXPECT_EQ(key("AltBackColor"), "1");
    EXPECT_EQ(key("SetAltBackColor"), "255");
    EXPECT_EQ(key("Header"), "1");
    EXPECT_EQ(key("Footer"), "1");
    EXPECT_EQ(key("BoldTotals"), "1");
    EXPECT_EQ(key("UnderlineTotals"), "0");
    EXPECT_EQ(key("SingleLineSubtotals"), "0");
    EXPECT_EQ(key("ShadeTotals"), "1");
    EXPECT_EQ(key("SetShadeTotalBackColor"), "0");
    auto again = make();
    again->ApplyGridLines();
    EXPECT_EQ(again->GridLinesStyle, 5);
    EXPECT_TRUE(again->rtfHeadFooter[1]->isVisibleTo(again.get()));
    EXPECT_TRUE(again->mnuShowStatusBar->isChecked());
}

TEST_F(ReportWindowTest, ActivationAddsTheChoiceToTheRecentListFromTheSecondTimeOn) {
    auto w = make();
    QStringList added;
    w->AddRecentReport = [&](const QString& entry) { added << entry; };
    GLOBAL.IReportMenu = 2;
    w->Form_Activate();
    EXPECT_TRUE(added.isEmpty());  // the first activation at start-up
    EXPECT_TRUE(w->ActivatedBefore);
    w->SkipNextRecentEntry = true;
    w->Form_Activate();
    EXPECT_FALSE(w->SkipNextRecentEntry);
    EXPECT_TRUE(added.isEmpty());
    // With nobody logged in every right holds.
    EXPECT_TRUE(w->ChangeAllowed);
    EXPECT_TRUE(w->mnuSortReport->isEnabled());
    EXPECT_TRUE(w->mnuFileAddCustom->isEnabled());
    EXPECT_TRUE(w->faReport->horizontalHeader()->sectionsMovable());
}

// Format | Row | "&Bold Totals" and "Shad&e Totals" act on the total lines of the report on screen and are undone
// by a second click; Data | "Show &Expanded View" gives the grid its outline bar.
TEST_F(ReportWindowTest, TheTotalLineItemsChangeTheReportOnScreen) {
    auto w = make();
    report::ClearReportGrid();
    report::SetColumnCount(2);
    report::SetFixedRowAndColumn();
    const long line = report::AddRowText(1, QStringLiteral("Salary"));
    const long total = report::AddRowText(1, QStringLiteral("TOTAL INCOME"));
    report::MarkTotalRow(total);
    auto& grid = report::Grid();

    w->mnuRowBoldTotals->trigger();
    EXPECT_TRUE(GLOBAL.Rpt.BoldTotals);
    EXPECT_TRUE(grid.cell(static_cast<int>(total), 1).bold());
    EXPECT_FALSE(grid.cell(static_cast<int>(line), 1).bold());
    w->mnuRowBoldTotals->trigger();
    EXPECT_FALSE(grid.cell(static_cast<int>(total), 1).bold());

    const int32_t before = grid.cell(static_cast<int>(total), 1).backColor;
    w->mnuRowShadeTotals->trigger();
    EXPECT_EQ(grid.cell(static_cast<int>(total), 1).backColor, static_cast<int32_t>(report::GetShadeTotalColor()));
    EXPECT_EQ(grid.cell(static_cast<int>(line), 1).backColor, before);
    w->mnuRowShadeTotals->trigger();
    EXPECT_EQ(grid.cell(static_cast<int>(total), 1).backColor, before);

    w->mnuShowExpandedView->trigger();
    EXPECT_NE(grid.outlineBar(), 0);
    w->mnuShowExpandedView->trigger();
    EXPECT_EQ(grid.outlineBar(), 0);
}

// A new window shows an empty grid of a heading row and one row, a fixed column and three more; the grid is as wide
// as its columns and a margin of 510 twips, centred, and never wider than the window.
TEST_F(ReportWindowTest, TheGridIsAsWideAsItsColumnsAndCentred) {
    report::Grid().clear(0, 0);
    auto w = make();
    auto& grid = report::Grid();
    EXPECT_EQ(grid.cols(), 4);
    EXPECT_EQ(grid.rows(), 2);
    EXPECT_EQ(grid.fixedRows(), 1);
    EXPECT_EQ(grid.fixedCols(), 1);
    w->resize(900, 600);
    w->show();
    QApplication::processEvents();
    const QWidget* area = w->faReport->parentWidget();
    auto expectFit = [&](int columnsWidth) {
        const int width = std::min(area->width(), columnsWidth + 510 / 15);
        EXPECT_EQ(w->faReport->width(), width);
        EXPECT_EQ(w->faReport->x(), (area->width() - width) / 2);
        EXPECT_EQ(w->faReport->height(), area->height());
    };
    for (int c = 0; c < 4; ++c) grid.setColWidth(c, 1500);  // 100 pixels each
    QApplication::processEvents();
    expectFit(400);
    grid.setColWidth(2, 15000);  // wider than the window: the grid fills it
    QApplication::processEvents();
    expectFit(1300);
    EXPECT_EQ(w->faReport->x(), 0);
    w->resize(1600, 600);  // a wider window centres it again
    QApplication::processEvents();
    expectFit(1300);
    EXPECT_GT(w->faReport->x(), 0);
}

// The Data ticks show the report on screen: a saved layout turns Show Totals on, a new report clears it and the
// expanded view.
TEST_F(ReportWindowTest, TheDataTicksFollowTheReportOnScreen) {
    auto w = make();
    GLOBAL.Rpt.optEntity = true;
    GLOBAL.Rpt.EntityBoxText = "Tarrow";
    GLOBAL.Rpt.ReportNameLabel = "Payees by Category";
    app::settings::WriteIniKey("Payees by Category", "ShowTotals", "1", report::ReportSettingsFile());
    report::ClearReportGrid();
    report::SetColumnCount(2);
    report::SetFixedRowAndColumn();
    report::AddRowText(1, QStringLiteral("Salary"));
    report::FinishReportGrid();
    report::EnableReportMenus(true);
    EXPECT_TRUE(w->mnuShowTotals->isChecked());
    w->mnuShowExpandedView->trigger();
    EXPECT_TRUE(w->mnuShowExpandedView->isChecked());
    w->mnuShowTotals->trigger();  // one click turns the totals off
    EXPECT_FALSE(GLOBAL.Rpt.ShowTotals);
    EXPECT_EQ(app::settings::ReadIniFileKey(report::ReportSettingsFile(), "Payees by Category", "ShowTotals"), "0");
    w->mnuShowTotals->trigger();
    EXPECT_TRUE(GLOBAL.Rpt.ShowTotals);
    report::ClearReportGrid();
    EXPECT_FALSE(w->mnuShowTotals->isChecked());
    EXPECT_FALSE(w->mnuShowExpandedView->isChecked());
    w->Form_Activate();  // activation applies the expanded view only when it is ticked
    EXPECT_EQ(report::Grid().outlineBar(), 0);
}

// A user without the Change right of the report's group may look but not rearrange: no column resizing or
// moving, no row resizing, the heading and footer boxes disabled and the change items off; New stays.
TEST_F(ReportWindowTest, WithoutTheChangeRightTheReportCannotBeRearranged) {
    auto w = make();
    users::SetCurrentUser(QStringLiteral("ADMIN"), 3);
    users::SetFunctionDenied(users::CurrentUserChangeColumn(), 301, true);
    report::SetCurrentReportGroup(1);  // the report on screen is of group 1
    GLOBAL.IReportMenu = 2;            // the group the selection dialog showed when last activated
    w->Form_Activate();
    EXPECT_FALSE(w->ChangeAllowed);
    EXPECT_FALSE(w->faReport->horizontalHeader()->sectionsMovable());
    EXPECT_EQ(w->faReport->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    EXPECT_EQ(w->faReport->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    EXPECT_FALSE(w->rtfHeadFooter[0]->isEnabled());
    EXPECT_FALSE(w->rtfHeadFooter[1]->isEnabled());
    for (QAction* item : {w->mnuSortReport, w->mnuShowTotals, w->mnuFormatCells, w->mnuFileClearRecent,
                          w->mnuViewSetAltBackColor, w->mnuToolBarCustomize})
        EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
    EXPECT_TRUE(w->mnuFileNew->isEnabled());
    EXPECT_TRUE(w->mnuFileAddCustom->isEnabled());
    // Another group's report (no right refused there) gives them back at the next activation.
    report::SetCurrentReportGroup(2);
    w->Form_Activate();
    EXPECT_TRUE(w->ChangeAllowed);
    EXPECT_TRUE(w->faReport->horizontalHeader()->sectionsMovable());
    EXPECT_TRUE(w->rtfHeadFooter[0]->isEnabled());
    report::SetCurrentReportGroup(0);
    users::ClearFunctionRights();
    users::SetCurrentUser(QString(), 0);
}
