// The recent report list of the report window, offscreen over the sample books: the File menu items, the list
// read back after a restart, Clear, and running an entry again with Ctrl+digit, its menu item or "Prev" through
// the selection dialog.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/MainSettingsFile.h"
#include "app/Startup.h"
#include "db/SqlExecutor.h"
#include "app/ui/ToolbarButtons.h"
#include "generator/ProgramFolder.h"
#include "report/RunContext.h"
#include "report/ReportEngines.h"
#include "report/ReportLists.h"
#include "report/SelectionChoices.h"
#include "report/ui/ReportSelectionDialog.h"
#include "report/ui/ReportWindow.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

class RecentReportsWindow : public testing::Test {
protected:
    void SetUp() override {
        books::SetUpProgramFolder(folders.home(), folders.windows(), true);
        InitCommonArea();
        report::run::SetLastLoadedEntity(0);
        GLOBAL.sTitle = QStringLiteral("Orbisk");
        app::startup::LoadDateRangeSettings();
        for (int g : {1, 2, 10}) report::RegisterEngine(g, [](report::RunContext&) {});
        report::RegisterReportNames(1, [](int n) { return QStringLiteral("Income no. %1").arg(n); });
        report::RegisterReportNames(2, [](int n) { return QStringLiteral("Balance no. %1").arg(n); });
    }
    void TearDown() override {
        window.reset();
        ReportSelectionDialog::unload();
        for (int g = 1; g <= 12; ++g) {
            report::RegisterEngine(g, {});
            report::RegisterReportNames(g, {});
        }
    }

    // The selection dialog with an entity chosen; its runs are recorded.
    ReportSelectionDialog* dialog() {
        ReportSelectionDialog* d = ReportSelectionDialog::load();
        d->RunReport = [this](int mode, const report::run::RunChoice& c, const report::run::RunHooks&) {
            runs.push_back({mode, c.group, c.listText, c.reportNo, c.chosenName, GLOBAL.ICommon[101], GLOBAL.ICommon[102]});
            return true;
        };
        d->optEntityFamily[2]->setFocus();
        d->optEntityFamily[2]->setChecked(true);
        d->cboEntityFamily[2]->setCurrentIndex(d->cboEntityFamily[2]->findText("Hollis & Mae Tarrow"));
        d->EntityFamilyItemClicked(2);
        return d;
    }
    ReportWindow* open() {
        window = std::make_unique<ReportWindow>();
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
        return window.get();
    }
    QString entry(int group, const QString& line) { return report::selection::GroupName(group) + ": " + line; }
    QString iniKey(const QString& key) { return app::settings::ReadSuiteIni("Report Group:File Menu", key); }

    struct Run {
        int mode;
        int group;
        QString line;
        int reportNo = 0;
        QString chosen;  // the family or entity
        int endMonth = 0, endYear = 0;  // the end of the month range
    };
    TempFolders folders;
    ScopedScriptedUi ui;
    std::vector<Run> runs;
    std::unique_ptr<ReportWindow> window;
};

}  // namespace

TEST_F(RecentReportsWindow, TheMenuFollowsTheListAndARestartReadsItBackFromQxwinIni) {
    ReportWindow* w = open();
    EXPECT_FALSE(w->mnuFileRecent[0]->isVisible());  // no entries yet: no separator
    EXPECT_TRUE(w->mnuFileClearRecent->isVisible());
    w->AddRecentReport(entry(1, "Income no. 38"));
    w->AddRecentReport(entry(2, "Balance no. 11"));
    EXPECT_TRUE(w->mnuFileRecent[0]->isVisible());
    EXPECT_EQ(w->mnuFileRecent[1]->text(), "&1 " + entry(2, "Balance no. 11").replace("&", "&&") + "\tCtrl+1");
    EXPECT_EQ(w->mnuFileRecent[2]->text(), "&2 Income && Cash Flow: Income no. 38\tCtrl+2");
    EXPECT_FALSE(w->mnuFileRecent[3]->isVisible());
    // The items sit between the separator and "Clear Recentl&y Used List" in the File menu.
    const QList<QAction*> items = w->mnuFile->actions();
    EXPECT_EQ(items.indexOf(w->mnuFileRecent[1]), items.indexOf(w->mnuFileRecent[0]) + 1);
    EXPECT_EQ(items.indexOf(w->mnuFileClearRecent), items.indexOf(w->mnuFileRecent[9]) + 1);
    w->SaveRecentReports();
    EXPECT_EQ(iniKey("RecentFile1"), entry(2, "Balance no. 11"));
    EXPECT_EQ(iniKey("RecentFile2"), "Income & Cash Flow: Income no. 38");

    ReportWindow* again = open();
    EXPECT_TRUE(again->mnuFileRecent[0]->isVisible());
    EXPECT_TRUE(again->mnuFileRecent[2]->isVisible());
    EXPECT_EQ(again->mnuFileRecent[2]->text(), "&2 Income && Cash Flow: Income no. 38\tCtrl+2");
    EXPECT_FALSE(again->mnuFileRecent[3]->isVisible());
}

TEST_F(RecentReportsWindow, ClearAsksThenEmptiesTheListAndTheStoredKeys) {
    ReportWindow* w = open();
    for (int i = 1; i <= 4; ++i) w->AddRecentReport(entry(1, QStringLiteral("Income no. %1").arg(i)));
    ui->addAnswers({"No", "Yes"});
    w->mnuFileClearRecent->trigger();
    EXPECT_TRUE(w->mnuFileRecent[1]->isVisible());  // No keeps the list
    w->mnuFileClearRecent->trigger();
    ASSERT_EQ(ui->shown().size(), 2);
    EXPECT_EQ(ui->shown()[1].text, "Clear recently used list?");
    EXPECT_EQ(ui->shown()[1].title, "Clear Recently Used List");
    EXPECT_EQ(ui->shown()[1].defaultButton, "No");
    EXPECT_EQ(ui->shown()[1].helpTopic, "Contents");  // a Help button beside Yes, No and Cancel
    for (int i = 0; i <= 9; ++i) EXPECT_FALSE(w->mnuFileRecent[i]->isVisible()) << i;
    EXPECT_FALSE(w->mnuFileClearRecent->isVisible());
    w->SaveRecentReports();
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(iniKey(QStringLiteral("RecentFile%1").arg(i)), "") << i;
}

// Only a report that ran enters the list, with the choice it ran with: each run adds its report; Cancel in
// the selection dialog (also the one open at the start), a run that failed and the activations of the window add
// nothing, and never give an entry already listed another family, entity or dates.
TEST_F(RecentReportsWindow, OnlyAReportThatRanEntersTheListWithItsOwnChoice) {
    ReportSelectionDialog* d = dialog();
    ReportWindow* w = open();
    if (!w->ActivatedBefore) w->Form_Activate();  // the activation at start-up adds nothing
    auto choose = [d](int group, int row) {
        d->SetGroup(group);
        d->lstRepSel->setCurrentRow(row);
        return d->lstRepSel->item(row)->text();
    };
    const QString income = choose(1, 2);
    d->cmdRptSel_Click(2);  // Cancel: nothing ran
    w->Form_Activate();
    EXPECT_TRUE(w->RecentMenu.visibleEntries().isEmpty());

    GLOBAL.ICommon[101] = 9;
    GLOBAL.ICommon[102] = 2007;
    d->cmdRptSel_Click(12);  // Screen
    w->Form_Activate();
    const QString balance = choose(2, 0);
    d->cmdRptSel_Click(12);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(w->RecentMenu.visibleEntries(), QStringList({entry(2, balance), entry(1, income)}));

    // Another entity's income statement highlighted and cancelled, then a run that fails: the list stays, and
    // the income entry keeps the entity and months it ran with.
    d->optEntityFamily[1]->setFocus();
    d->optEntityFamily[1]->setChecked(true);
    d->cboEntityFamily[1]->setCurrentIndex(d->cboEntityFamily[1]->findText("Tarrow Family"));
    d->EntityFamilyItemClicked(1);
    choose(1, 2);
    GLOBAL.ICommon[101] = 3;
    d->cmdRptSel_Click(2);
    w->Form_Activate();
    d->RunReport = [](int, const report::run::RunChoice&, const report::run::RunHooks&) { return false; };
    d->cmdRptSel_Click(12);
    w->Form_Activate();
    EXPECT_EQ(w->RecentMenu.visibleEntries(), QStringList({entry(2, balance), entry(1, income)}));
    const report::RecentRun& ran = w->RecentMenu.items[2].run;
    EXPECT_EQ(ran.group, 1);
    EXPECT_EQ(ran.choice, 2);
    EXPECT_EQ(ran.name, "Hollis & Mae Tarrow");
    EXPECT_EQ(ran.words[4], 9);  // word 101, the end month of the range
    EXPECT_EQ(ran.words[5], 2007);
}

TEST_F(RecentReportsWindow, CtrlTwoAndPrevRunTheSecondEntryThroughTheDialog) {
    ReportSelectionDialog* d = dialog();
    d->SetGroup(2);
    const QString balance = d->lstRepSel->item(3)->text();
    d->SetGroup(1);
    const QString income = d->lstRepSel->item(1)->text();
    ReportWindow* w = open();

    QTest::keyClick(w, Qt::Key_2, Qt::ControlModifier);  // item 2 has never held an entry: nothing
    EXPECT_TRUE(runs.empty());
    EXPECT_TRUE(ui->shown().isEmpty());

    w->AddRecentReport(entry(2, balance).toUpper());  // the comparisons ignore case
    w->AddRecentReport(entry(1, income));
    QTest::keyClick(w, Qt::Key_2, Qt::ControlModifier);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].mode, report::run::kModeScreen);
    EXPECT_EQ(runs[0].group, 2);
    EXPECT_EQ(runs[0].line, balance);
    EXPECT_EQ(d->selectedGroup(), 2);
    // The report that ran comes first: the income statement is item 2 now.
    EXPECT_EQ(w->RecentMenu.visibleEntries(), QStringList({entry(2, balance), entry(1, income)}));

    // The toolbar's "Prev" runs item 2 too, and so does item 2 after the list was cleared.
    auto* prev = qobject_cast<QToolButton*>(
        w->tbrToolbar->widgetForAction(app::TBButton(w->tbrToolbar, QStringLiteral("Prev"))));
    ASSERT_NE(prev, nullptr);
    ui->addAnswers({"Yes"});
    w->mnuFileClearRecent->trigger();
    prev->click();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].line, income);

    // The menu item of position 1 runs the income report.
    w->AddRecentReport(entry(1, income));
    w->mnuFileRecent[1]->trigger();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[2].group, 1);
    EXPECT_EQ(runs[2].line, income);
}

TEST_F(RecentReportsWindow, ADeniedGroupAndAVanishedReportAreReportedAndRunNothing) {
    ReportSelectionDialog* d = dialog();
    ReportWindow* w = open();
    w->AddRecentReport(entry(2, "Balance no. 11"));
    w->AddRecentReport(entry(1, "No Such Report"));
    w->AddRecentReport(QStringLiteral("Data Files: Payees"));  // the group hidden outside test mode
    d->optRptSel[2]->setEnabled(false);

    QTest::keyClick(w, Qt::Key_3, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_2, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_1, Qt::ControlModifier);
    EXPECT_TRUE(runs.empty());
    ASSERT_EQ(ui->shown().size(), 3);
    EXPECT_EQ(ui->shown()[0].text, "User does not have permission to view reports for " + report::selection::GroupName(2) +
                                       kCrLf + kCrLf +
                                       "Request user profile for this user to be changed by Administrator.");
    EXPECT_EQ(ui->shown()[1].text, "Report:" + kCrLf + "No Such Report" + kCrLf + "is no longer in report list.");
    EXPECT_TRUE(ui->shown()[2].text.startsWith("User does not have permission to view reports for Data Files"));
    EXPECT_NE(d->selectedGroup(), 12);
}

// Each entry runs its own report again, by group and report number, for the family or entity and with the dates
// it ran with, also after a restart (QXWIN.INI written by the shutdown, the window and dialog gone, the common area
// fresh, all read again): a return-on-investment report of an entity and a family's income statement, each through
// Ctrl+digit. The selection dialog of the new start opens on the report that ran last.
TEST_F(RecentReportsWindow, AnEntryRunsItsOwnReportWithItsChoiceAndDatesAfterARestart) {
    ReportSelectionDialog* d = dialog();  // Hollis & Mae Tarrow
    ReportWindow* w = open();
    if (!w->ActivatedBefore) w->Form_Activate();
    d->SetGroup(10);
    const std::vector<int>& roi = report::ReportList(10);
    const int summary = int(std::find(roi.begin(), roi.end(), 1) - roi.begin());
    ASSERT_LT(summary, int(roi.size()));
    d->lstRepSel->setCurrentRow(summary);
    const QString roiLine = d->selectedLineText();
    GLOBAL.ICommon[101] = 12;
    GLOBAL.ICommon[102] = 2008;
    d->cmdRptSel_Click(12);
    d->optEntityFamily[1]->setFocus();
    d->optEntityFamily[1]->setChecked(true);
    d->cboEntityFamily[1]->setCurrentIndex(d->cboEntityFamily[1]->findText("Tarrow Family"));
    d->EntityFamilyItemClicked(1);
    d->SetGroup(1);
    d->lstRepSel->setCurrentRow(1);
    const int incomeNo = report::ReportList(1)[1];
    const QString incomeLine = d->selectedLineText();
    GLOBAL.ICommon[101] = 3;
    GLOBAL.ICommon[102] = 2007;
    d->cmdRptSel_Click(12);
    ASSERT_EQ(runs.size(), 2u);
    // Then the user looks at another report and cancels: the next start still opens on the last one run.
    d->SetGroup(2);
    d->lstRepSel->setCurrentRow(3);
    d->cmdRptSel_Click(2);
    ASSERT_EQ(w->RecentMenu.visibleEntries(), QStringList({entry(1, incomeLine), entry(10, roiLine)}));
    w->SaveRecentReports();
    EXPECT_FALSE(iniKey("RecentRun2").isEmpty());

    // The restart.
    window.reset();
    ReportSelectionDialog::unload();
    InitCommonArea();
    report::run::SetLastLoadedEntity(0);
    GLOBAL.sTitle = QStringLiteral("Orbisk");
    app::startup::LoadDateRangeSettings();
    runs.clear();
    ReportSelectionDialog* fresh = ReportSelectionDialog::load();
    EXPECT_EQ(fresh->selectedGroup(), 1);
    EXPECT_EQ(fresh->selectedLineText(), incomeLine);
    fresh->RunReport = [this](int mode, const report::run::RunChoice& c, const report::run::RunHooks&) {
        runs.push_back({mode, c.group, c.listText, c.reportNo, c.chosenName, GLOBAL.ICommon[101], GLOBAL.ICommon[102]});
        return true;
    };
    w = open();
    QTest::keyClick(w, Qt::Key_1, Qt::ControlModifier);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].group, 1);
    EXPECT_EQ(runs[0].reportNo, incomeNo);
    EXPECT_EQ(runs[0].chosen, "Tarrow Family");
    EXPECT_EQ(runs[0].endMonth, 3);
    EXPECT_EQ(runs[0].endYear, 2007);
    QTest::keyClick(w, Qt::Key_2, Qt::ControlModifier);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].group, 10);
    EXPECT_EQ(runs[1].reportNo, 1);
    EXPECT_EQ(runs[1].line, roiLine);
    EXPECT_EQ(runs[1].chosen, "Hollis & Mae Tarrow");
    EXPECT_EQ(runs[1].endMonth, 12);
    EXPECT_EQ(runs[1].endYear, 2008);
    EXPECT_TRUE(ui->shown().isEmpty()) << ui->shown().value(0).text.toStdString();
    // What ran again comes first, as any run: the return report, then the income statement.
    EXPECT_EQ(w->RecentMenu.visibleEntries(), QStringList({entry(10, roiLine), entry(1, incomeLine)}));
}

// An entry names calendar months: run again when the first member of its choice keeps its year from July (another
// user's first member, or the member's year changed), December 2008 is still December 2008 (the July year's period 6).
TEST_F(RecentReportsWindow, AnEntryRunsTheMonthsItNamesInAFirstMemberOfAnotherYear) {
    ReportSelectionDialog* d = dialog();  // Hollis & Mae Tarrow, a January year
    ReportWindow* w = open();
    if (!w->ActivatedBefore) w->Form_Activate();
    d->SetGroup(10);
    const std::vector<int>& roi = report::ReportList(10);
    d->lstRepSel->setCurrentRow(int(std::find(roi.begin(), roi.end(), 1) - roi.begin()));
    GLOBAL.ICommon[99] = 1;
    GLOBAL.ICommon[100] = 2008;
    GLOBAL.ICommon[101] = 12;
    GLOBAL.ICommon[102] = 2008;
    d->cmdRptSel_Click(12);
    ASSERT_EQ(runs.size(), 1u);
    platform::RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL("UPDATE Entity SET Calendar = 'JulAugSepOctNovDecJanFebMarAprMayJun' || substr(Calendar, 37) "
                   "WHERE Entity_No = 1",
                   rs, error, false);
    ASSERT_EQ(error, 0);
    GLOBAL.ICommon[101] = 3;
    GLOBAL.ICommon[102] = 2007;
    QTest::keyClick(w, Qt::Key_1, Qt::ControlModifier);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].chosen, "Hollis & Mae Tarrow");
    EXPECT_EQ(runs[1].endMonth, 6);  // December of the July year
    EXPECT_EQ(runs[1].endYear, 2008);
    EXPECT_EQ(GLOBAL.ICommon[99], 7);  // January
    EXPECT_EQ(GLOBAL.ICommon[100], 2008);
}

// An entry whose family or entity is gone runs nothing for whoever the dialog shows: it says so.
TEST_F(RecentReportsWindow, AnEntryWhoseEntityIsGoneRunsNothing) {
    ReportSelectionDialog* d = dialog();
    ReportWindow* w = open();
    d->SetGroup(2);
    d->lstRepSel->setCurrentRow(0);
    const QString balance = d->selectedLineText();
    report::RecentRun run = d->RecentRunOfChoice();
    ASSERT_TRUE(run.stored());
    run.name = QStringLiteral("Wren Hollow");
    w->AddRecentReportEntry(entry(2, balance), run);
    w->RunRecentReport(1);
    EXPECT_TRUE(runs.empty());
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text, "Entity:" + kCrLf + "Wren Hollow" + kCrLf + "is no longer in entity list.");
}
