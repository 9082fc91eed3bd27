// The report selection dialog over the sample books, offscreen: its lists, its checks and their exact texts, the
// keys and focus cues, the hand-over of a choice to the report run, and the report runner listing the same lines.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEnterEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QDir>
#include <QAbstractButton>
#include <QWheelEvent>
#include <set>

#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "app/CommonDefaults.h"
#include "app/DateTexts.h"
#include "app/IniFiles.h"
#include "app/MainSettingsFile.h"
#include "app/StringHelpers.h"
#include "app/Startup.h"
#include "app/ui/FocusCues.h"
#include "app/ui/FormPlacement.h"
#include "app/ui/ScreenGeometry.h"
#include "engines/returns/Returns.h"
#include "generator/ProgramFolder.h"
#include "pickers/AccountLookup.h"
#include "pickers/ChartSelection.h"
#include "chart/AccountIndexTable.h"
#include "db/EntityTable.h"
#include "report/RunEntitySettings.h"
#include "chart/PayeeIndexTable.h"
#include "chart/PayeeTable.h"
#include "ledger/AccountsTable.h"
#include "pickers/PayeeLookup.h"
#include "platform/DateValues.h"
#include "report/RunContext.h"
#include "report/CustomReports.h"
#include "platform/ui/ScriptedActions.h"
#include "report/ReportEngines.h"
#include "report/ReportLists.h"
#include "report/ReportSettingsFile.h"
#include "report/ui/ReportSelectionDialog.h"
#include "report/ui/ReportWindow.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

struct RunCall {
    int mode = 0;
    report::run::RunChoice choice;
};

class SelectionDialog : public testing::Test {
protected:
    void SetUp() override {
        books::SetUpProgramFolder(folders.home(), folders.windows(), true);
        InitCommonArea();
        report::run::SetLastLoadedEntity(0);  // each test starts on fresh books: nothing is loaded yet
        GLOBAL.sTitle = QStringLiteral("Orbisk");
        app::startup::LoadDateRangeSettings();
        report::RegisterEngine(1, [](report::RunContext&) {});
        report::RegisterEngine(2, [](report::RunContext&) {});
    }
    void TearDown() override {
        ReportSelectionDialog::unload();
        for (int g = 1; g <= 12; ++g) {
            report::RegisterEngine(g, {});
            report::RegisterReportNames(g, {});
        }
    }

    ReportSelectionDialog* open() {
        ReportSelectionDialog* d = ReportSelectionDialog::load();
        d->RunReport = [this](int mode, const report::run::RunChoice& c, const report::run::RunHooks&) {
            calls.push_back({mode, c});
            return runResult;
        };
        d->show();
        d->activateWindow();
        QApplication::processEvents();
        d->Form_Activate();
        return d;
    }
    void chooseEntity(ReportSelectionDialog* d, const QString& name) {
        d->optEntityFamily[2]->setFocus();
        QApplication::processEvents();
        d->cboEntityFamily[2]->setCurrentIndex(d->cboEntityFamily[2]->findText(name));
        d->EntityFamilyItemClicked(2);
    }
    void chooseFamily(ReportSelectionDialog* d, const QString& name) {
        d->optEntityFamily[1]->setFocus();
        QApplication::processEvents();
        d->cboEntityFamily[1]->setCurrentIndex(d->cboEntityFamily[1]->findText(name));
        d->EntityFamilyItemClicked(1);
    }
    QStringList lines(ReportSelectionDialog* d) const {
        QStringList out;
        for (int i = 0; i < d->lstRepSel->count(); ++i) out << d->lstRepSel->item(i)->text();
        return out;
    }

    TempFolders folders;
    ScopedScriptedUi ui;
    std::vector<RunCall> calls;
    bool runResult = true;
};

bool isBold(const QWidget* w) { return w->font().bold(); }

}  // namespace

TEST_F(SelectionDialog, LoadsTheBooksChoicesAndTheRememberedDates) {
    GLOBAL.ICommon[80] = static_cast<int16_t>(app::PackDateWord(1, 1, 7));
    ReportSelectionDialog* d = open();
    EXPECT_EQ(d->windowTitle(), "Orbisk Selection");
    EXPECT_FALSE(d->isModal());
    QStringList families, entities;
    for (int i = 0; i < d->cboEntityFamily[1]->count(); ++i) families << d->cboEntityFamily[1]->itemText(i);
    for (int i = 0; i < d->cboEntityFamily[2]->count(); ++i) entities << d->cboEntityFamily[2]->itemText(i);
    EXPECT_EQ(families, QStringList({"(All Entities)", "Tarrow Family"}));
    EXPECT_EQ(entities, QStringList({"Hollis & Mae Tarrow", "Tarrow Family Trust", "Tarrow Woodworks LLC"}));
    EXPECT_EQ(d->cboEntityFamily[2]->currentIndex(), -1);  // nothing chosen until the user chooses
    EXPECT_EQ(d->selectedGroup(), 1);
    EXPECT_FALSE(d->optRptSel[12]->isVisible());  // the data files outside test mode
    EXPECT_EQ(d->cboRptSel[1]->count(), 13);
    EXPECT_EQ(d->cboRptSel[1]->itemText(12), "All Accounts");
    EXPECT_EQ(d->txtDate[1]->text(), "Jan  1 07");
    EXPECT_TRUE(d->txtDate[2]->text().isEmpty());
    EXPECT_TRUE(d->cmdRptSel[15]->isEnabled());   // Month & Year for group 1
    EXPECT_FALSE(d->cmdRptSel[16]->isEnabled());
    EXPECT_FALSE(d->txtDate[1]->isEnabled());
    EXPECT_TRUE(d->cmdRptSel[15]->text().startsWith("&Month && Year ("));
    EXPECT_TRUE(d->cmdRptSel[12]->isDefault());
}

TEST_F(SelectionDialog, FamilyAndEntityChangeTheListsAndTheChartSelection) {
    report::RegisterReportNames(1, [](int n) { return QStringLiteral("Income no. %1").arg(n); });
    ReportSelectionDialog* d = open();
    chooseFamily(d, "Tarrow Family");
    EXPECT_EQ(d->lstRepSel->count(), 15);
    EXPECT_EQ(d->lstRepSel->item(0)->text(), "Income no. 35");
    EXPECT_FALSE(d->chkRptSel[1]->isEnabled());
    EXPECT_FALSE(d->cboEntityFamily[2]->isEnabled());

    chooseEntity(d, "Hollis & Mae Tarrow");
    EXPECT_EQ(d->lstRepSel->count(), 13);
    EXPECT_EQ(d->lstRepSel->item(0)->text(), "Income no. 38");
    d->SetGroup(3);  // a group whose engine gives no names yet
    EXPECT_EQ(d->lstRepSel->item(0)->text(), "Tax Schedules report 1");
    chooseEntity(d, "Tarrow Woodworks LLC");  // the tax schedules take no chart-of-accounts selection
    EXPECT_FALSE(d->chkRptSel[1]->isEnabled());
    chooseEntity(d, "Hollis & Mae Tarrow");
    EXPECT_FALSE(d->chkRptSel[1]->isEnabled());
    d->SetGroup(1);
    EXPECT_TRUE(d->chkRptSel[1]->isEnabled());
    EXPECT_EQ(GLOBAL.IEntityNo, 1);
    EXPECT_EQ(GLOBAL.IYear, 2008);

    d->chkRptSel[1]->setChecked(true);
    d->optEntityFamily[1]->setFocus();  // back to Family: the check goes
    QApplication::processEvents();
    EXPECT_FALSE(d->chkRptSel[1]->isChecked());
    EXPECT_FALSE(d->chkRptSel[1]->isEnabled());
}

// Between Family and Entity the report chosen stays chosen where the other list has it, at whatever line it stands
// there; a report the other list lacks (the family's consolidated reports) leaves the line of the same place chosen,
// as between groups.
TEST_F(SelectionDialog, FamilyAndEntityKeepTheChosenReportNotItsLine) {
    report::RegisterReportNames(1, [](int n) { return QStringLiteral("Income no. %1").arg(n); });
    report::RegisterReportNames(2, [](int n) { return QStringLiteral("Balance no. %1").arg(n); });
    ReportSelectionDialog* d = open();
    const struct {
        int group;
        int familyRow;     // chosen in the family's list
        int entityRow;     // where the entity's list shows it
        const char* text;  // the line chosen in both
    } cases[] = {
        {1, 4, 2, "Income no. 4"},    // Income Statement: line 5 of a family, line 3 of an entity
        {1, 6, 4, "Income no. 15"},   // Year-to-Date Income Analysis
        {1, 14, 12, "Income no. 28"}, // the last line of both
        {2, 19, 15, "Balance no. 42"},  // Cash Accounts
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        chooseFamily(d, "Tarrow Family");
        d->SetGroup(c.group);
        d->lstRepSel->setCurrentRow(c.familyRow);
        chooseEntity(d, "Hollis & Mae Tarrow");
        EXPECT_EQ(d->lstRepSel->currentRow(), c.entityRow);
        EXPECT_EQ(d->selectedLineText(), c.text);
        chooseFamily(d, "Tarrow Family");  // and back
        EXPECT_EQ(d->lstRepSel->currentRow(), c.familyRow);
        EXPECT_EQ(d->selectedLineText(), c.text);
    }
    // The family's Consolidated Summary Income Statement (35, line 1) is no entity's report: line 1 stays chosen.
    d->SetGroup(1);
    d->lstRepSel->setCurrentRow(0);
    chooseEntity(d, "Hollis & Mae Tarrow");
    EXPECT_EQ(d->selectedLineText(), "Income no. 38");
}

TEST_F(SelectionDialog, TheSelectedLineSurvivesGroupsLongEnoughToHoldIt) {
    ReportSelectionDialog* d = open();
    chooseFamily(d, "Tarrow Family");
    d->lstRepSel->setCurrentRow(12);
    d->SetGroup(2);  // 24 lines
    EXPECT_EQ(d->SelectedReportPosition(), 13);
    d->SetGroup(5);  // 7 lines
    EXPECT_EQ(d->SelectedReportPosition(), 0);
}

// The mouse wheel moves the list away from the chosen line (the list without the focus); a click on a line then is
// the line chosen: the list gets the focus without scrolling back under the pointer. The same from a list with no
// line chosen.
TEST_F(SelectionDialog, AClickAfterTheWheelChoosesTheLineClicked) {
    ReportSelectionDialog* d = open();
    chooseEntity(d, "Hollis & Mae Tarrow");
    d->SetGroup(1);
    QApplication::processEvents();
    d->lstRepSel->setFixedHeight(d->lstRepSel->sizeHintForRow(0) * 6);  // fewer lines in view than the group has
    QApplication::processEvents();
    QScrollBar* bar = d->lstRepSel->verticalScrollBar();
    for (const int chosen : {0, -1}) {
        SCOPED_TRACE(chosen);
        d->lstRepSel->setCurrentRow(chosen);
        if (chosen < 0) d->lstRepSel->clearSelection();
        d->cmdRptSel[4]->setFocus();
        d->lstRepSel->scrollToTop();
        QApplication::processEvents();
        ASSERT_GT(bar->maximum(), 0) << "the list must be longer than it is high";
        QWheelEvent wheel(QPointF(10, 10), d->lstRepSel->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                          QPoint(0, -120 * 10), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(d->lstRepSel->viewport(), &wheel);
        QApplication::processEvents();
        const int scrolled = bar->value();
        ASSERT_GT(scrolled, 0);
        // The lowest line in view that can be chosen.
        int target = d->lstRepSel->count() - 1;
        while (target > 0 && ((d->lstRepSel->item(target)->flags() & Qt::ItemIsSelectable) == 0 ||
                              !d->lstRepSel->viewport()->rect().contains(
                                  d->lstRepSel->visualItemRect(d->lstRepSel->item(target)))))
            --target;
        const QRect at = d->lstRepSel->visualItemRect(d->lstRepSel->item(target));
        ASSERT_TRUE(d->lstRepSel->viewport()->rect().contains(at.center()));
        ASSERT_GT(target, 5);  // a line the list shows only scrolled
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        ASSERT_FALSE(d->lstRepSel->hasFocus());
        QTest::mouseClick(d->lstRepSel->viewport(), Qt::LeftButton, {}, at.center());
        QApplication::processEvents();
        EXPECT_TRUE(d->lstRepSel->hasFocus());
        EXPECT_EQ(bar->value(), scrolled);
        EXPECT_EQ(d->lstRepSel->currentRow(), target);
        EXPECT_EQ(d->SelectedReportPosition(), target + 1);
    }
}

// The date buttons keep, from the start, the width of their widest caption in the bold of the cue: every month
// chosen in Month & Year, under the bold cue of the pointer, fits the width the button had before any was chosen,
// and the button never asks for more. (A bold caption wider than the kept width widened the button's column and
// moved the frames beside it: at scale 2 on a real display some 12 pixels, with February after January.)
TEST_F(SelectionDialog, TheDateButtonsKeepTheWidthOfTheirWidestBoldCaption) {
    ReportSelectionDialog* d = open();
    chooseEntity(d, "Hollis & Mae Tarrow");
    d->SetGroup(1);
    QApplication::processEvents();
    QPushButton* monthYear = d->cmdRptSel[15];
    ASSERT_TRUE(monthYear->isEnabled());
    const int kept = monthYear->minimumWidth();
    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE(month);
        WhenModal([month](QWidget* modal) {
            auto* option = modal->findChild<QAbstractButton*>(QStringLiteral("optMth_%1").arg(month));
            ASSERT_NE(option, nullptr);
            option->click();
            modal->findChild<QAbstractButton*>(QStringLiteral("cmdMonthYear_1"))->click();
        });
        d->cmdRptSel_Click(15);
        app::MouseMoveCmd(monthYear);  // the pointer, where the click left it (the focus cue is the same bold)
        QApplication::processEvents();
        ASSERT_TRUE(monthYear->font().bold());
        EXPECT_LE(monthYear->sizeHint().width(), kept) << monthYear->text().toStdString();
        EXPECT_EQ(monthYear->minimumWidth(), kept);
        app::UnboldAllButtons({d});
        QApplication::processEvents();
    }
}

// Group 10's heading lines are never the chosen line: not kept from the group before, not remembered from the last
// start, not taken by a click; Screen with none chosen offers the first report and runs nothing.
TEST_F(SelectionDialog, AHeadingLineIsNeverTheChosenLine) {
    ReportSelectionDialog* d = open();
    chooseFamily(d, "Tarrow Family");
    const auto chosenText = [d] { return d->selectedLineText(); };
    const struct {
        int group, row;         // the line chosen in a group before
        int expectedPosition;   // where group 10 puts the choice (the family list: -1 at 1, -2 at 8)
    } cases[] = {{1, 0, 2}, {2, 7, 9}, {2, 1, 2}};
    for (const auto& c : cases) {
        d->SetGroup(c.group);
        d->lstRepSel->setCurrentRow(c.row);
        d->SetGroup(10);
        EXPECT_EQ(d->SelectedReportPosition(), c.expectedPosition) << c.group << "/" << c.row;
        EXPECT_FALSE(chosenText().startsWith("---")) << chosenText().toStdString();
    }
    // A click on a heading chooses nothing; Screen then offers the first report and runs nothing.
    d->lstRepSel->clearSelection();
    const QRect heading = d->lstRepSel->visualItemRect(d->lstRepSel->item(0));
    QTest::mouseClick(d->lstRepSel->viewport(), Qt::LeftButton, {}, heading.center());
    EXPECT_EQ(d->SelectedReportPosition(), 0);
    d->cmdRptSel_Click(12);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(d->SelectedReportPosition(), 2);
    EXPECT_TRUE(d->isVisible());

    // Remembered on a heading at the last unload: the next load chooses the report below it (line 2 of the list
    // before a choice), and keeps that report when the family last chosen is offered again: in the family's list it
    // is line 4, after the two consolidated reports.
    GLOBAL.ICommon[89] = 10;
    GLOBAL.ICommon[90] = 0;
    ReportSelectionDialog::unload();
    GLOBAL.ICommon[89] = 10;
    GLOBAL.ICommon[90] = 0;
    d = open();
    ASSERT_EQ(d->selectedGroup(), 10);
    EXPECT_EQ(d->SelectedReportPosition(), 4);
}

// Chart of Accounts Selection opens on the month the report is run as of: the month over years (its last year) for
// the statements, the end of the month range for the returns; under a fiscal year from July, January 2009 is in the
// books' year 2008.
TEST_F(SelectionDialog, ChartSelectionOpensOnTheReportsMonth) {
    ReportSelectionDialog* d = open();
    chooseEntity(d, "Hollis & Mae Tarrow");
    int year = 0, period = 0;
    QString text;
    pickers::SetChartSelectionWindow([&] {
        year = pickers::ChartSelectionYear();
        period = pickers::ChartSelectionPeriod();
        text = pickers::ChartSelectionMonthText();
    });
    const QString loaded = GLOBAL.sCalendar;
    const struct {
        const char* calendar;
        int group, month, calendarYear;
        int year, period;
        const char* text;
    } cases[] = {
        {"JanFebMarAprMayJunJulAugSepOctNovDec2008", 1, 12, 2008, 2008, 12, "Dec 2008"},
        {"JanFebMarAprMayJunJulAugSepOctNovDec2008", 10, 6, 2007, 2007, 6, "Jun 2007"},
        {"JulAugSepOctNovDecJanFebMarAprMayJun2008", 1, 7, 2009, 2008, 7, "Jan 2009"},
        {"JulAugSepOctNovDecJanFebMarAprMayJun2008", 1, 6, 2008, 2008, 6, "Dec 2008"},
    };
    for (const auto& c : cases) {
        GLOBAL.sCalendar = QString::fromLatin1(c.calendar);
        GLOBAL.ICommon[c.group == 10 ? 101 : 107] = static_cast<int16_t>(c.month);
        GLOBAL.ICommon[c.group == 10 ? 102 : 109] = static_cast<int16_t>(c.calendarYear);
        d->SetGroup(c.group);
        d->chkRptSel[1]->setChecked(true);
        d->UpdateCoaButton();
        d->cmdRptSel_Click(13);
        EXPECT_EQ(year, c.year) << c.calendar << " " << c.month;
        EXPECT_EQ(period, c.period);
        EXPECT_EQ(text, c.text);
    }
    GLOBAL.sCalendar = loaded;
    pickers::SetChartSelectionWindow({});
}

TEST_F(SelectionDialog, CustomReportsFollowTheBuiltInLines) {
    GLOBAL.Rpt.optEntity = true;
    GLOBAL.Rpt.EntityBoxText = "Tarrow Woodworks LLC";
    int errorShown = 0;
    report::WriteCustomReportEntry("Report Group:Balance Sheets", 1, "Shop Worth", 11, errorShown);
    report::WriteCustomReportEntry("Report Group:Balance Sheets", 2, "Shop Debts", 14, errorShown);
    // Income: a second entry without the first shows nothing.
    report::WriteCustomReportEntry("Report Group:Income && Cash Flow", 2, "Orphan", 4, errorShown);
    GLOBAL.Rpt = {};

    ReportSelectionDialog* d = open();
    chooseEntity(d, "Tarrow Woodworks LLC");
    EXPECT_EQ(d->lstRepSel->count(), 13);
    d->SetGroup(2);
    const QStringList l = lines(d);
    ASSERT_EQ(l.size(), 23);
    EXPECT_EQ(l[20], "-------------------- Custom Reports --------------------");
    EXPECT_EQ(l[21], "Shop Worth");
    EXPECT_EQ(l[22], "Shop Debts");

    d->lstRepSel->setCurrentRow(22);
    d->cmdRptSel_Click(12);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].choice.custom);
    EXPECT_EQ(calls[0].choice.reportNo, 14);
    EXPECT_EQ(calls[0].choice.listText, "Shop Debts");
}

TEST_F(SelectionDialog, ScreenHandsTheChoiceToTheRunAndHidesTheDialog) {
    ReportSelectionDialog* d = open();
    chooseEntity(d, "Tarrow Family Trust");
    d->lstRepSel->setCurrentRow(2);
    d->cmdRptSel_Click(12);
    ASSERT_EQ(calls.size(), 1u);
    const auto& c = calls[0].choice;
    EXPECT_EQ(calls[0].mode, report::run::kModeScreen);
    EXPECT_EQ(c.group, 1);
    EXPECT_EQ(c.listPosition, 3);
    EXPECT_EQ(c.reportNo, 4);  // the entity list: 38, 10, 4, ...
    EXPECT_FALSE(c.custom);
    EXPECT_TRUE(c.entityChosen);
    EXPECT_FALSE(c.familyChosen);
    EXPECT_EQ(c.chosenName, "Tarrow Family Trust");
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(ui->shown().isEmpty());

    // A run that ends without a report leaves the dialog open.
    runResult = false;
    d->show();
    d->cmdRptSel_Click(1);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].mode, report::run::kModePrint);
    EXPECT_TRUE(d->isVisible());
}

// Screen on a qualifier report of group 10 without a qualifier asks for one before anything runs: without an
// answer no run starts (the report on screen stays as it was), with one the run gets the choice.
TEST_F(SelectionDialog, AQualifierReportWithoutAQualifierAsksForOneFirst) {
    returns::RegisterReturnEngine();
    ReportSelectionDialog* d = open();
    chooseEntity(d, "Hollis & Mae Tarrow");
    d->SetGroup(10);
    const std::vector<int>& list = report::ReportList(10);
    const auto at = std::find(list.begin(), list.end(), 15);
    ASSERT_NE(at, list.end());
    d->lstRepSel->setCurrentRow(int(at - list.begin()));
    int asked = 0;
    QString answer;
    pickers::SetAccountQualifierDialog([&] {
        ++asked;
        GLOBAL.sAcctQual = answer;
    });
    GLOBAL.sAcctQual.clear();
    d->cmdRptSel_Click(12);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(d->isVisible());
    answer = QStringLiteral("IRA");
    d->cmdRptSel_Click(12);
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].choice.reportNo, 15);
    // A report that needs no qualifier never asks.
    GLOBAL.sAcctQual.clear();
    d->show();
    d->lstRepSel->setCurrentRow(int(std::find(list.begin(), list.end(), 3) - list.begin()));
    d->cmdRptSel_Click(12);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(calls.size(), 2u);
    pickers::SetAccountQualifierDialog({});
}

TEST_F(SelectionDialog, PressingScreenDuringARunDoesNotStartASecond) {
    ReportSelectionDialog* d = open();
    chooseEntity(d, "Hollis & Mae Tarrow");
    d->lstRepSel->setCurrentRow(0);
    int runs = 0;
    d->RunReport = [&](int, const report::run::RunChoice&, const report::run::RunHooks&) {
        ++runs;
        d->cmdRptSel_Click(12);  // the engines let events run: a second press arrives meanwhile
        PressKey(d->lstRepSel, Qt::Key_F3);
        return false;
    };
    d->cmdRptSel_Click(12);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(d->StartGuard);
}

TEST_F(SelectionDialog, ChecksBeforeARunStopAtTheFirstFailure) {
    ReportSelectionDialog* d = open();
    // Nothing chosen: the Family option is taken and its box, holding two families, is left to choose from.
    d->cmdRptSel_Click(12);
    EXPECT_TRUE(d->optEntityFamily[1]->isChecked());
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(ui->shown().isEmpty());

    // Chosen, but no line: the first line is selected for the user to confirm.
    chooseEntity(d, "Hollis & Mae Tarrow");
    d->lstRepSel->setCurrentRow(-1);
    d->lstRepSel->clearSelection();
    d->cmdRptSel_Click(12);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(d->SelectedReportPosition(), 1);

    // A group whose engine is not in this version refuses with a message.
    d->SetGroup(3);
    d->lstRepSel->setCurrentRow(0);
    d->cmdRptSel_Click(12);
    EXPECT_TRUE(calls.empty());
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text, "The Tax Schedules reports are not available in this version.");

    // A group without the user's right.
    ui->clearShown();
    d->SetGroup(2);
    d->lstRepSel->setCurrentRow(0);
    d->optRptSel[2]->setEnabled(false);
    d->cmdRptSel_Click(12);
    EXPECT_TRUE(calls.empty());
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text, "User does not have permission to view this report.\r\n\r\n"
                                   "Request user profile for this user to be changed by Administrator.");
    EXPECT_EQ(ui->shown()[0].buttons, QStringList({"OK"}));
}

TEST_F(SelectionDialog, AnEmptyBooksFolderAsksToEditTheFamilies) {
    ReportSelectionDialog* d = open();
    d->cboEntityFamily[2]->clear();
    ui->addAnswers({"No"});
    d->optEntityFamily[2]->setChecked(true);
    d->cmdRptSel_Click(12);
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text, "No entity or families setup.\r\n\r\nEdit families to add an entity or family.");
    EXPECT_EQ(ui->shown()[0].buttons, QStringList({"Yes", "No", "Cancel"}));
}

// An entity held only under a number that is no entity number (its Entity table lost its key) cannot be run, and the
// Entity box leaves it out: the dialog says so once, in the report runner's words, however often the box is filled.
TEST_F(SelectionDialog, AnEntityWithoutANumberIsNamedOnceWhenTheEntityBoxLeavesItOut) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "keyless_entity");
        db.setDatabaseName(QDir(folders.home()).filePath(books::kSampleBooksFile));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const char* sql : {"CREATE TABLE entity_copy AS SELECT * FROM Entity", "DROP TABLE Entity",
                                "ALTER TABLE entity_copy RENAME TO Entity",
                                "UPDATE Entity SET Entity_No = NULL WHERE Entity_No = 2"})
            ASSERT_TRUE(q.exec(sql)) << sql;
        db.close();
    }
    QSqlDatabase::removeDatabase("keyless_entity");
    ReportSelectionDialog* d = open();
    QStringList entities;
    for (int i = 0; i < d->cboEntityFamily[2]->count(); ++i) entities << d->cboEntityFamily[2]->itemText(i);
    EXPECT_EQ(entities, QStringList({"Hollis & Mae Tarrow", "Tarrow Woodworks LLC"}));
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text,
              "The entity \"Tarrow Family Trust\" is held in the books under the number NULL, which is no entity "
              "number (1 and up): its Entity row is damaged.\r\nThe list of entities leaves it out.");
    d->LoadEntityList();
    EXPECT_EQ(ui->shown().size(), 1) << "named once";
}

TEST_F(SelectionDialog, DateRangeQuestionsHaveTheirExactTexts) {
    struct Case {
        const char* start;
        const char* end;
        const char* answer;
        const char* text;
        bool result;
        const char* endAfter;
    };
    const Case cases[] = {
        {"Jan  1 05", "", "Yes", "No End date.\r\n\r\nSet End date = Start date:\r\n     Jan  1 05?", true, "Jan  1 05"},
        {"Jan  1 05", "", "No", "No End date.\r\n\r\nSet End date = Start date:\r\n     Jan  1 05?", false, ""},
        {"", "Feb  1 05", "Yes", "End date:\r\n     Feb  1 05\r\nbut no Start date.\r\n\r\nDelete End date?", true, ""},
        {"", "Feb  1 05", "Cancel", "End date:\r\n     Feb  1 05\r\nbut no Start date.\r\n\r\nDelete End date?", false,
         "Feb  1 05"},
        {"Mar  1 05", "Feb  1 05", "Yes",
         "End date:\r\n     Feb  1 05\r\nbefore Start date:\r\n     Mar  1 05\r\n\r\nSet End date = Start date?", true,
         "Mar  1 05"},
        {"Mar  1 05", "Feb  1 05", "No",
         "End date:\r\n     Feb  1 05\r\nbefore Start date:\r\n     Mar  1 05\r\n\r\nSet End date = Start date?", false,
         "Feb  1 05"},
        {"Mar  1 05", "Apr 30 05", "", nullptr, true, "Apr 30 05"},
        // Years 1945 to 1979, whose packed words run backwards: compared as dates.
        {"Jan  1 50", "Dec 31 75", "", nullptr, true, "Dec 31 75"},
        {"Dec 31 79", "Jan  1 50", "No",
         "End date:\r\n     Jan  1 50\r\nbefore Start date:\r\n     Dec 31 79\r\n\r\nSet End date = Start date?", false,
         "Jan  1 50"},
        {"Dec 31 79", "Jan  1 80", "", nullptr, true, "Jan  1 80"},
    };
    ReportSelectionDialog* d = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " / " + c.end + " / " + c.answer);
        ui->clearShown();
        if (*c.answer) ui->addAnswers({c.answer});
        d->txtDate[1]->setText(c.start);
        d->txtDate[2]->setText(c.end);
        EXPECT_EQ(d->ValidateDateRange(), c.result);
        if (c.text) {
            ASSERT_EQ(ui->shown().size(), 1);
            EXPECT_EQ(ui->shown()[0].text, c.text);
            EXPECT_EQ(ui->shown()[0].defaultButton, "No");
            EXPECT_EQ(ui->shown()[0].icon, platform::MB_ICONQUESTION);
        } else {
            EXPECT_TRUE(ui->shown().isEmpty());
        }
        EXPECT_EQ(d->txtDate[2]->text().trimmed(), c.endAfter);
        if (c.result && *c.endAfter) {
            EXPECT_GE(app::DayNumberOfDateWord(GLOBAL.ICommon[81]), app::DayNumberOfDateWord(GLOBAL.ICommon[80]));
        }
    }
}

TEST_F(SelectionDialog, TypedDatesWidenTheFiscalMonthRange) {
    ReportSelectionDialog* d = open();
    struct Case {
        const char* calendar;
        const char* start;
        const char* end;
        int from;
        int to;
    };
    // An April year: January is fiscal month 10, March month 12, May month 2.
    const Case cases[] = {{"JanFebMarAprMayJunJulAugSepOctNovDec2005", "Mar  1 05", "May 31 05", 3, 5},
                          {"AprMayJunJulAugSepOctNovDecJanFebMar2005", "May  1 05", "Jan 31 06", 2, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calendar);
        GLOBAL.sCalendar = c.calendar;
        GLOBAL.IFromMonth = 12;
        GLOBAL.IToMonth = 1;
        d->txtDate[1]->setText(c.start);
        d->txtDate[2]->setText(c.end);
        ASSERT_TRUE(d->ValidateDateRange());
        EXPECT_EQ(GLOBAL.IFromMonth, c.from);
        EXPECT_EQ(GLOBAL.IToMonth, c.to);
    }
}

// Dates typed into the Start and End boxes key by key, in every form the "Invalid date:" box offers and the longer
// ones: each fits whole and is read as typed (a four-digit year is never cut to two digits); a year the short date
// text cannot carry is refused as typed.
TEST_F(SelectionDialog, DatesTypedInEveryOfferedFormAreReadAsTyped) {
    ReportSelectionDialog* d = open();
    chooseEntity(d, "Hollis & Mae Tarrow");
    d->SetGroup(6);
    ASSERT_TRUE(d->txtDate[1]->isEnabled());
    const QString localeForm = platform::FormatDate(QDate(2008, 6, 30), QStringLiteral("Short Date"));
    struct Case {
        QString start, end;
        const char* startAfter;
        const char* endAfter;
    };
    const Case cases[] = {{"03/01/2008", "06/30/2008", "Mar  1 08", "Jun 30 08"},
                          {"01 Mar 2008", "30 Jun 2008", "Mar  1 08", "Jun 30 08"},
                          {"Mar 1 2008", "June 30, 2008", "Mar  1 08", "Jun 30 08"},
                          {"03-01-2008", "06.30.08", "Mar  1 08", "Jun 30 08"},
                          {"Jan 31 96", "Jan 31 96", "Jan 31 96", "Jan 31 96"},
                          {localeForm, localeForm, "Jun 30 08", "Jun 30 08"}};
    auto type = [](QLineEdit* box, const QString& text) {
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClicks(box, text);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.start + " / " + c.end).toStdString());
        ui->clearShown();
        type(d->txtDate[1], c.start);
        type(d->txtDate[2], c.end);
        EXPECT_EQ(d->txtDate[1]->text(), c.start);  // whole, as typed
        EXPECT_EQ(d->txtDate[2]->text(), c.end);
        EXPECT_TRUE(d->ValidateDateRange());
        EXPECT_TRUE(ui->shown().isEmpty());
        EXPECT_EQ(d->txtDate[1]->text(), c.startAfter);
        EXPECT_EQ(d->txtDate[2]->text(), c.endAfter);
        EXPECT_EQ(GLOBAL.ICommon[80], app::DateToDateWord(QString::fromLatin1(c.startAfter)));
        EXPECT_EQ(GLOBAL.ICommon[81], app::DateToDateWord(QString::fromLatin1(c.endAfter)));
    }
    // 2045 would come back as 1945 in the short text: refused as typed, the box keeps the focus.
    ui->clearShown();
    type(d->txtDate[1], QStringLiteral("Jan 1 2045"));
    EXPECT_FALSE(d->ValidateDateRange());
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_TRUE(ui->shown()[0].text.startsWith("Invalid date:\r\n     Jan 1 2045\r\n")) << ui->shown()[0].text.toStdString();
    EXPECT_EQ(d->txtDate[1]->text(), "Jan 1 2045");
    ui->clearShown();
}

TEST_F(SelectionDialog, GroupControlsFollowTheChosenGroupAndLine) {
    ReportSelectionDialog* d = open();
    chooseEntity(d, "Hollis & Mae Tarrow");
    d->SetGroup(7);
    EXPECT_TRUE(d->txtDate[1]->isEnabled());
    EXPECT_TRUE(d->cmdRptSel[14]->isEnabled());
    EXPECT_FALSE(d->cmdRptSel[15]->isEnabled());
    // The Payee/or box serves the one-payee reports only.
    for (int row = 0; row < d->lstRepSel->count(); ++row) {
        d->lstRepSel->setCurrentRow(row);
        d->SetBoxesForReport();
        EXPECT_EQ(d->cboRptSel[3]->isEnabled(), row <= 2) << row;
    }
    EXPECT_TRUE(d->cmdRptSel[17]->isVisible());
    EXPECT_FALSE(d->cmdRptSel[7]->isVisible());
    // A line reached with the arrow keys sets the boxes as a click does: the Account box of the one-account report
    // can be reached without the mouse, and the Payee/or box goes with the one-payee reports.
    struct Step {
        int group;
        int fromRow;
        int key;
        int box;
        bool enabled;
    };
    for (const Step& s : {Step{7, 2, Qt::Key_Down, 3, false}, Step{7, 3, Qt::Key_Up, 3, true},
                          Step{6, 1, Qt::Key_Up, 2, true}, Step{6, 0, Qt::Key_Down, 2, false}}) {
        SCOPED_TRACE(std::to_string(s.group) + " row " + std::to_string(s.fromRow));
        d->SetGroup(s.group);
        d->lstRepSel->setFocus();
        QApplication::processEvents();
        d->lstRepSel->setCurrentRow(s.fromRow);
        PressKey(d->lstRepSel, s.key);
        EXPECT_EQ(d->cboRptSel[s.box]->isEnabled(), s.enabled);
        if (s.box == 2 && s.enabled) {
            EXPECT_TRUE(d->cboRptSel[2]->isVisibleTo(d));
        }
    }

    d->SetGroup(9);
    EXPECT_FALSE(d->cmdRptSel[4]->isEnabled());  // no options
    EXPECT_TRUE(d->cmdRptSel[16]->isEnabled());

    d->SetGroup(10);
    EXPECT_TRUE(d->cmdRptSel[14]->isEnabled());
    EXPECT_FALSE(d->txtDate[1]->isEnabled());
    EXPECT_TRUE(d->cmdRptSel[7]->isVisible());
    EXPECT_EQ(d->cmdRptSel[7]->text(), "Account &Qualifier...");
}

TEST_F(SelectionDialog, JournalKindsFillTheJournalAccountBox) {
    ReportSelectionDialog* d = open();
    chooseEntity(d, "Hollis & Mae Tarrow");
    d->SetGroup(5);
    EXPECT_TRUE(d->cboRptSel[1]->isEnabled());
    EXPECT_TRUE(d->cboRptSel[4]->isVisibleTo(d));
    d->cboRptSel[1]->setCurrentIndex(0);
    d->FillJournalAccountBox();
    ASSERT_EQ(d->cboRptSel[4]->count(), 2);
    EXPECT_EQ(d->cboRptSel[4]->itemText(0), "First Harbor Checking (2)");
    EXPECT_EQ(d->cboRptSel[4]->itemText(1), "All Checking Accounts");
    EXPECT_EQ(d->JournalAccountNumbers, std::vector<long>({2}));
    EXPECT_TRUE(ui->shown().isEmpty());

    chooseEntity(d, "Tarrow Woodworks LLC");
    d->cboRptSel[1]->setCurrentIndex(1);
    d->FillJournalAccountBox();
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text, "No accounts in Savings/Money Market");

    // A kind without a loaded account line stops the run at the kind's box; All Accounts needs none.
    d->lstRepSel->setCurrentRow(0);
    d->cboRptSel[1]->setCurrentIndex(2);
    d->txtDate[1]->clear();
    d->txtDate[2]->clear();
    ui->clearShown();
    d->cmdRptSel_Click(12);
    EXPECT_TRUE(calls.empty());
    d->cboRptSel[1]->setCurrentIndex(12);
    report::RegisterEngine(5, [](report::RunContext&) {});
    d->cmdRptSel_Click(12);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].choice.journalKindIndex, 12);
}

TEST_F(SelectionDialog, FunctionKeysActOnlyWhenPressedAndReleasedInTheDialog) {
    ReportSelectionDialog* d = open();
    chooseEntity(d, "Hollis & Mae Tarrow");
    d->lstRepSel->setCurrentRow(0);
    // Pressed and released in the list; released only; pressed on the dialog itself, where no control has the
    // focus (F3 is a key of the dialog's controls).
    enum Where { InTheList, ReleaseOnly, OnTheDialog };
    struct Case {
        Qt::KeyboardModifiers modifiers;
        Where where;
        size_t runs;
    };
    const Case cases[] = {{Qt::NoModifier, ReleaseOnly, 0},
                          {Qt::ShiftModifier, InTheList, 0},
                          {Qt::NoModifier, OnTheDialog, 0},
                          {Qt::NoModifier, InTheList, 1}};
    for (const Case& c : cases) {
        calls.clear();
        d->show();
        if (c.where == InTheList) {
            PressKey(d->lstRepSel, Qt::Key_F3, QString(), c.modifiers);
        } else if (c.where == OnTheDialog) {
            PressKey(d, Qt::Key_F3, QString(), c.modifiers);
        } else {
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_F3, c.modifiers);
            QApplication::sendEvent(d->lstRepSel, &release);
        }
        EXPECT_EQ(calls.size(), c.runs);
    }
    // The key is spent by its release: a later key release runs nothing.
    calls.clear();
    d->show();
    PressKey(d->lstRepSel, Qt::Key_Down);
    EXPECT_TRUE(calls.empty());
}

// F1 opens the help on its release; the focus then goes back to the report list from a command button, as after
// the button's command, and stays where it was on any other control.
TEST_F(SelectionDialog, HelpKeyReturnsTheFocusToTheListOnlyFromACommandButton) {
    ReportSelectionDialog* d = open();
    chooseEntity(d, "Hollis & Mae Tarrow");
    d->lstRepSel->setCurrentRow(0);
    d->show();
    d->activateWindow();
    QApplication::processEvents();
    d->optRptSel[1]->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), d->optRptSel[1]);
    PressKey(d->optRptSel[1], Qt::Key_F1);
    EXPECT_EQ(QApplication::focusWidget(), d->optRptSel[1]);
    d->cmdRptSel[12]->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), d->cmdRptSel[12]);
    PressKey(d->cmdRptSel[12], Qt::Key_F1);
    EXPECT_EQ(QApplication::focusWidget(), d->lstRepSel);
    EXPECT_TRUE(calls.empty());
}

TEST_F(SelectionDialog, AccessKeysOnAGroupOption) {
    ReportSelectionDialog* d = open();
    chooseEntity(d, "Hollis & Mae Tarrow");
    d->lstRepSel->setCurrentRow(0);
    d->optRptSel[1]->setFocus();
    QApplication::processEvents();
    PressKey(d->optRptSel[1], Qt::Key_2, "2");
    EXPECT_EQ(QApplication::focusWidget(), d->optRptSel[2]);
    PressKey(d->optRptSel[2], Qt::Key_X, "x");  // "&X Data Files" is hidden
    EXPECT_EQ(QApplication::focusWidget(), d->optRptSel[2]);
    EXPECT_TRUE(calls.empty());
    d->SetGroup(1);
    d->lstRepSel->setCurrentRow(0);
    d->optRptSel[1]->setFocus();
    PressKey(d->optRptSel[1], Qt::Key_P, "p");  // "&Print..."
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].mode, report::run::kModePrint);
}

TEST_F(SelectionDialog, ArrowKeysMoveBetweenTheAreas) {
    ReportSelectionDialog* d = open();
    chooseEntity(d, "Hollis & Mae Tarrow");
    d->SetGroup(6);
    d->lstRepSel->setCurrentRow(0);
    auto focus = [](QWidget* w) {
        w->setFocus();
        QApplication::processEvents();
    };
    struct Case {
        QWidget* from;
        int key;
        Qt::KeyboardModifiers modifiers;
        QWidget* to;
    };
    const Case cases[] = {
        {d->optRptSel[6], Qt::Key_Right, Qt::NoModifier, d->lstRepSel},
        {d->lstRepSel, Qt::Key_Left, Qt::NoModifier, d->optRptSel[6]},
        {d->optRptSel[6], Qt::Key_End, Qt::NoModifier, d->optRptSel[11]},
        {d->optRptSel[6], Qt::Key_Home, Qt::NoModifier, d->optRptSel[1]},
        {d->cmdRptSel[9], Qt::Key_Down, Qt::NoModifier, d->cmdRptSel[14]},
        {d->txtDate[2], Qt::Key_Down, Qt::NoModifier, d->cmdRptSel[14]},
        {d->txtDate[1], Qt::Key_Up, Qt::NoModifier, d->cmdRptSel[8]},
        {d->txtDate[2], Qt::Key_Left, Qt::AltModifier, d->cmdRptSel[9]},
        {d->cmdRptSel[8], Qt::Key_Right, Qt::NoModifier, d->txtDate[1]},
        {d->cmdRptSel[8], Qt::Key_Up, Qt::NoModifier, d->optRptSel[6]},
        {d->cboEntityFamily[2], Qt::Key_Right, Qt::NoModifier, d->cmdRptSel[11]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from->objectName().toStdString() + " key " + std::to_string(c.key));
        focus(c.from);
        ASSERT_EQ(QApplication::focusWidget(), c.from);
        PressKey(c.from, c.key, QString(), c.modifiers);
        EXPECT_EQ(QApplication::focusWidget(), c.to);
    }
    EXPECT_EQ(d->selectedGroup(), 6);  // Left and Right never changed the group
}

// Ctrl+Down and Ctrl+Up in the Account box of the one-account report step through the accounts in display order
// and keep the focus in the box; a name typed over the shown one is found first and shown before any step.
TEST_F(SelectionDialog, CtrlArrowsStepThroughTheAccountsInTheAccountBox) {
    ReportSelectionDialog* d = open();
    chooseEntity(d, "Hollis & Mae Tarrow");
    d->SetGroup(6);
    d->lstRepSel->setCurrentRow(0);
    d->SetBoxesForReport();
    QComboBox* box = d->cboRptSel[2];
    ASSERT_TRUE(box->isEnabled());
    box->setFocus();
    QApplication::processEvents();
    QWidget* keys = box->lineEdit() ? static_cast<QWidget*>(box->lineEdit()) : box;
    auto step = [&](int key) {
        PressKey(keys, key, QString(), Qt::ControlModifier);
        QApplication::processEvents();
        return box->currentText();
    };
    const QString first = step(Qt::Key_Down);  // an empty box starts at the current account
    ASSERT_FALSE(first.isEmpty());
    const QString second = step(Qt::Key_Down);
    EXPECT_NE(second, first);
    EXPECT_EQ(step(Qt::Key_Up), first);
    EXPECT_EQ(box->currentText(), GLOBAL.sActName.trimmed());
    EXPECT_TRUE(box->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == box);
    EXPECT_EQ(d->selectedGroup(), 6);

    // The second account's name typed in lower case: found and shown, not passed over.
    box->setEditText(second.toLower());
    EXPECT_EQ(step(Qt::Key_Down), second);
    EXPECT_NE(step(Qt::Key_Down), second);
}

// Opening the Account box's list in group 6 (or the Payee/or box's in group 7) on a report that takes one opens the
// account (payee) list window with the box's text, and the chosen one fills the box; elsewhere the box is disabled and
// no list opens.
TEST_F(SelectionDialog, TheAccountAndPayeeBoxesOpenTheirListWindowsInsteadOfADropDown) {
    std::vector<QString> captions;
    long accountChoice = 0;
    int payeeChoice = 0;
    pickers::SetAccountListWindow([&](pickers::AccountListRequest& r) {
        captions.push_back(r.caption);
        r.result = static_cast<int>(accountChoice);
    });
    pickers::SetPayeeListWindow([&](pickers::PayeeListRequest& r) {
        captions.push_back(r.caption);
        if (payeeChoice == 0 && !r.rows.empty()) payeeChoice = r.rows.front().number;
        r.result = payeeChoice;
    });
    struct Restore {
        ~Restore() {
            pickers::SetAccountListWindow({});
            pickers::SetPayeeListWindow({});
        }
    } restore;

    ReportSelectionDialog* d = open();
    chooseEntity(d, "Hollis & Mae Tarrow");
    d->SetGroup(6);
    d->lstRepSel->setCurrentRow(0);
    d->SetBoxesForReport();
    QComboBox* account = d->cboRptSel[2];
    ASSERT_TRUE(account->isEnabled());
    account->showPopup();  // Cancel: the box keeps its text
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_EQ(captions[0], "Select Account");
    EXPECT_TRUE(account->currentText().isEmpty());
    EXPECT_FALSE(account->view()->isVisible());
    accountChoice = 2;  // First Harbor Checking
    account->showPopup();
    EXPECT_EQ(captions.size(), 2u);
    EXPECT_EQ(account->currentText(), GLOBAL.sActName.trimmed());
    EXPECT_EQ(account->currentText(), "First Harbor Checking");
    // A report without an account: the box is disabled, no list opens.
    d->lstRepSel->setCurrentRow(1);
    account->showPopup();
    EXPECT_FALSE(account->isEnabled());
    EXPECT_EQ(captions.size(), 2u);

    d->SetGroup(7);
    d->lstRepSel->setCurrentRow(0);  // Transactions by Payee
    d->SetBoxesForReport();
    QComboBox* payee = d->cboRptSel[3];
    ASSERT_TRUE(payee->isEnabled());
    payee->showPopup();
    ASSERT_EQ(captions.size(), 3u);
    EXPECT_TRUE(captions[2].startsWith("Select Payee")) << captions[2].toStdString();
    ASSERT_GT(payeeChoice, 0);
    EXPECT_EQ(payee->currentText(), app::PayNameAndFor(GLOBAL.sPayName, GLOBAL.sPayFor));
    EXPECT_FALSE(payee->currentText().isEmpty());
    d->lstRepSel->setCurrentRow(3);
    payee->showPopup();
    EXPECT_FALSE(payee->isEnabled());
    EXPECT_EQ(captions.size(), 3u);
}

// Before a run of Transactions by Payee (or by Payor) the typed name is looked up again in the payee index as it is
// now, and where a payee and a payor share the name, the one of the report's kind is taken.
TEST_F(SelectionDialog, ThePayeeBoxLooksUpTheKindOfTheReport) {
    ReportSelectionDialog* d = open();
    chooseEntity(d, "Hollis & Mae Tarrow");
    d->SetGroup(7);
    // Another copy adds a payor of the payee's name after the dialog has read the index.
    const int32_t payeePosition = chart::payee_index::PAYIDXSQLFindPayee(2);  // Harbor Utilities, a payee
    ASSERT_GT(payeePosition, 0);
    ASSERT_TRUE(chart::payees::PAYSQLInsert(14, "Harbor Utilities", "Refund", 2, 0, 0, 0, 0, 0, {}, {}, {}, {}));
    ASSERT_TRUE(chart::payee_index::PAYIDXAddPayee(payeePosition + 1, 14));
    struct Case {
        int row;
        int32_t payNo;
    };
    for (const Case& c : std::vector<Case>{{0, 2}, {1, 14}}) {
        d->lstRepSel->setCurrentRow(c.row);
        d->SetBoxesForReport();
        ASSERT_TRUE(d->cboRptSel[3]->isEnabled()) << c.row;
        d->cboRptSel[3]->setEditText("harbor utilities");
        EXPECT_TRUE(d->CheckReportPreconditions()) << c.row;
        EXPECT_EQ(GLOBAL.lPayNo, c.payNo) << c.row;
        EXPECT_EQ(d->cboRptSel[3]->currentText(), app::PayNameAndFor(GLOBAL.sPayName, GLOBAL.sPayFor)) << c.row;
    }
    EXPECT_TRUE(ui->shown().empty());
}

// Before a run of one account's transactions the typed name is looked up in the account index as it is now: an
// account another copy added after the dialog read the index is found.
TEST_F(SelectionDialog, TheAccountBoxLooksUpTheIndexAsItIsNow) {
    ReportSelectionDialog* d = open();
    chooseEntity(d, "Hollis & Mae Tarrow");
    d->SetGroup(6);
    d->lstRepSel->setCurrentRow(0);
    d->SetBoxesForReport();
    ASSERT_TRUE(d->cboRptSel[2]->isEnabled());
    const long number = 987;
    ASSERT_EQ(ledger::accounts::ACTSQLExist(number), 0);
    ASSERT_TRUE(ledger::accounts::ACTSQLInsert(number, "Aaron Reserve Fund", 1100, 0, {}, {}, {}, "", 0, 0));
    ASSERT_TRUE(chart::account_index::ACTIDXSQLAddAccount(1, number));  // first in name order
    d->cboRptSel[2]->setEditText("  aaron reserve fund");
    EXPECT_TRUE(d->CheckReportPreconditions());
    EXPECT_EQ(GLOBAL.lActNo, number);
    EXPECT_EQ(d->cboRptSel[2]->currentText(), "Aaron Reserve Fund");
    EXPECT_TRUE(ui->shown().empty());
}

// A family run ends on the family's last member (Tarrow Woodworks LLC), whatever way it ends: one that finds no
// activity leaves the dialog open on that member's books, whose chart has no "First Harbor Checking". The next
// Screen starts from the family's choice again: the account is found in the first member's chart (Hollis & Mae
// Tarrow's account 2) and no "not found" box comes; the dialog left open after the run looks up there too.
TEST_F(SelectionDialog, EveryRunStartsFromTheFamilysChoice) {
    report::RegisterEngine(6, [](report::RunContext&) {});
    ReportSelectionDialog* d = open();
    chooseFamily(d, "Tarrow Family");
    d->SetGroup(6);
    d->lstRepSel->setCurrentRow(0);
    d->SetBoxesForReport();
    ASSERT_TRUE(d->cboRptSel[2]->isEnabled());
    const int first = db::entity::GetEntityNo("Hollis & Mae Tarrow"), last = db::entity::GetEntityNo("Tarrow Woodworks LLC");
    ASSERT_TRUE(first > 0 && last > 0);
    std::vector<int> startedOn;
    d->RunReport = [&](int, const report::run::RunChoice&, const report::run::RunHooks&) {
        startedOn.push_back(GLOBAL.IEntityNo);
        // What the run's steps leave: the last member's books loaded, and no report ("No activity").
        GLOBAL.IEntityNo = last;
        report::LoadEntitySettings(true, true);
        report::run::SetLastLoadedEntity(last);
        return false;
    };
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        d->cboRptSel[2]->setEditText("First Harbor Checking");
        d->cmdRptSel_Click(12);
        ASSERT_EQ(startedOn.size(), size_t(run));
        EXPECT_EQ(startedOn.back(), first);
        EXPECT_EQ(GLOBAL.lActNo, 2);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(GLOBAL.IEntityNo, first);  // the open dialog looks up in the choice's books again
        EXPECT_TRUE(ui->shown().empty()) << ui->shown().value(0).text.toStdString();
    }
}

// Down in the closed Family box steps to the next family, as in any list box: it neither leaves the box nor
// switches the choice to an entity (the Entity option below it would take the focus and the choice).
TEST_F(SelectionDialog, DownInTheClosedFamilyBoxStaysInTheBox) {
    ReportSelectionDialog* d = open();
    chooseFamily(d, "(All Entities)");
    d->cboEntityFamily[1]->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), d->cboEntityFamily[1]);
    PressKey(d->cboEntityFamily[1], Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), d->cboEntityFamily[1]);
    EXPECT_TRUE(d->optEntityFamily[1]->isChecked());
    EXPECT_FALSE(d->optEntityFamily[2]->isChecked());
    EXPECT_EQ(d->cboEntityFamily[1]->currentText(), "Tarrow Family");
    EXPECT_TRUE(GLOBAL.Rpt.optFamily);
    EXPECT_FALSE(GLOBAL.Rpt.optEntity);
}

// Up in the closed Family box goes to the Screen button; once its list has been dropped down, Up keeps its list
// meaning (the previous name) until the box loses the focus.
TEST_F(SelectionDialog, UpInTheFamilyBoxLeavesItUnlessItsListWasDroppedDown) {
    ReportSelectionDialog* d = open();
    chooseFamily(d, "Tarrow Family");
    QComboBox* box = d->cboEntityFamily[1];
    ASSERT_GT(box->currentIndex(), 0);
    box->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), box);
    box->showPopup();
    QApplication::processEvents();
    box->hidePopup();
    QApplication::processEvents();
    box->setFocus();
    QApplication::processEvents();
    const int before = box->currentIndex();
    PressKey(box, Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(box->currentIndex(), before - 1);
    // Focus out and back: the flag is cleared, Up leaves for the Screen button.
    d->lstRepSel->setFocus();
    QApplication::processEvents();
    box->setFocus();
    QApplication::processEvents();
    PressKey(box, Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), d->cmdRptSel[12]);
}

// The button under the mouse is bold; the mouse on another button, on a frame or on the dialog's own background
// between the buttons takes the bold away.
TEST_F(SelectionDialog, TheButtonUnderTheMouseIsBoldUntilTheMouseLeavesForTheDialogOrAFrame) {
    ReportSelectionDialog* d = open();
    auto enter = [](QWidget* w) {
        QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(w, &e);
    };
    for (QWidget* away : {static_cast<QWidget*>(d), static_cast<QWidget*>(d->fraDate)}) {
        enter(d->cmdRptSel[12]);
        EXPECT_TRUE(isBold(d->cmdRptSel[12]));
        enter(d->cmdRptSel[13]);
        EXPECT_FALSE(isBold(d->cmdRptSel[12]));
        EXPECT_TRUE(isBold(d->cmdRptSel[13]));
        enter(away);
        EXPECT_FALSE(isBold(d->cmdRptSel[13]));
    }
}

TEST_F(SelectionDialog, FocusCuesMarkTheFrameOfTheFocusedControl) {
    GLOBAL.FocusCueOn = true;
    ReportSelectionDialog* d = open();
    // A greyed date button is drawn plain, whole within its width ("Period Range (...)..." is greyed here).
    EXPECT_FALSE(d->cmdRptSel[14]->isEnabled());
    for (int b : {14, 15, 16}) {
        if (!d->cmdRptSel[b]->isEnabled()) {
            EXPECT_FALSE(isBold(d->cmdRptSel[b])) << b;
        }
    }
    d->optRptSel[3]->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(isBold(d->fraExpSel));
    EXPECT_TRUE(isBold(d->optRptSel[3]));
    EXPECT_FALSE(isBold(d->optRptSel[4]));
    EXPECT_EQ(d->FocusRegion, 2);
    d->lstRepSel->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(isBold(d->fraExpSel));
    EXPECT_TRUE(isBold(d->fraExpList));
}

TEST_F(SelectionDialog, CancellingTheRangeDialogChangesNothingAndFocusReturnsToTheList) {
    ReportSelectionDialog* d = open();
    chooseEntity(d, "Hollis & Mae Tarrow");
    d->SetGroup(5);
    const auto before = GLOBAL.ICommon;
    const QString caption = d->cmdRptSel[14]->text();
    d->cmdRptSel[14]->setFocus();
    QApplication::processEvents();
    WhenModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    d->cmdRptSel_Click(14);
    for (int cell = 99; cell <= 102; ++cell) EXPECT_EQ(GLOBAL.ICommon[cell], before[cell]) << cell;
    EXPECT_EQ(d->cmdRptSel[14]->text(), caption);
    EXPECT_EQ(d->focusWidget(), d->lstRepSel);
}

// "&Qualifier..." asks for the family or entity first and opens nothing without one; with one it opens the
// qualifier dialog and the button shows the qualifier. "&Use Payee/Payor Set Number..." takes the place of the
// Qualifier button and shows the set chosen.
TEST_F(SelectionDialog, QualifierAndPayeeSetButtonsShowWhatWasChosen) {
    ReportSelectionDialog* d = open();
    int asked = 0;
    pickers::SetAccountQualifierDialog([&] {
        ++asked;
        GLOBAL.sAcctQual = QStringLiteral("IRA");
    });
    GLOBAL.sAcctQual.clear();
    d->cboEntityFamily[2]->clear();
    d->optEntityFamily[2]->setChecked(true);
    ui->addAnswers({"No"});
    d->cmdRptSel_Click(7);
    EXPECT_EQ(asked, 0);
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text, "No entity or families setup.\r\n\r\nEdit families to add an entity or family.");
    d->LoadEntityList();
    chooseEntity(d, "Hollis & Mae Tarrow");
    d->cmdRptSel_Click(7);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(d->cmdRptSel[7]->text(), "Account &Qualifier /IRA...");
    EXPECT_FALSE(d->cmdRptSel[17]->isVisibleTo(d));
    EXPECT_TRUE(d->cmdRptSel[7]->isVisibleTo(d));
    pickers::SetAccountQualifierDialog({});
    GLOBAL.sAcctQual.clear();

    pickers::SetPayeeSetBox([](QString& from, QString& to) {
        from = QStringLiteral("5");
        to = QStringLiteral("9");
        return true;
    });
    d->cmdRptSel_Click(17);
    EXPECT_EQ(GLOBAL.ICommon[47], 5);
    EXPECT_EQ(GLOBAL.ICommon[48], 9);
    EXPECT_EQ(d->cmdRptSel[17]->text(), "&Use Payee/Payor Set# 5 thru 9...");
    EXPECT_TRUE(d->cmdRptSel[17]->isVisibleTo(d));
    EXPECT_FALSE(d->cmdRptSel[7]->isVisibleTo(d));
    pickers::SetPayeeSetBox([](QString& from, QString&) {
        from = QStringLiteral("0");
        return true;
    });
    d->cmdRptSel_Click(17);
    EXPECT_EQ(d->cmdRptSel[17]->text(), "&Use Payee/Payor Set Number...");
    pickers::SetPayeeSetBox({});
}

TEST_F(SelectionDialog, DatePickersOpenOnTheMonthRangeWhenTheBoxIsEmpty) {
    ReportSelectionDialog* d = open();
    GLOBAL.sCalendar = "AprMayJunJulAugSepOctNovDecJanFebMar2007";
    GLOBAL.IMonthDays = {0, 30, 31, 30, 31, 31, 30, 31, 30, 31, 31, 28, 31};
    GLOBAL.ICommon[0] = 1;
    GLOBAL.ICommon[15] = 12;
    // The Period Range button's range: April 2007 to March 2008, the fiscal year of the calendar.
    for (const int w : {99, 100, 101, 102}) GLOBAL.ICommon[size_t(w)] = int16_t(w == 99 ? 1 : w == 101 ? 12 : w == 100 ? 2007 : 2008);
    d->txtDate[1]->clear();
    d->txtDate[2]->clear();
    int16_t m = 0, day = 0, y = 0;
    d->PickerStartDate(1, m, day, y);
    EXPECT_EQ(QList<int>({m, day, y}), QList<int>({4, 1, 2007}));
    d->PickerStartDate(2, m, day, y);
    EXPECT_EQ(QList<int>({m, day, y}), QList<int>({3, 31, 2008}));
    d->txtDate[2]->setText("Feb 14 08");
    d->PickerStartDate(2, m, day, y);
    EXPECT_EQ(QList<int>({m, day, y}), QList<int>({2, 14, 2008}));
}

// Before an entity is chosen the calendar is the program's start-up one (2006): the pickers open on the range the
// Period Range button reads, not in the start-up year.
TEST_F(SelectionDialog, DatePickersOpenOnThePeriodRangeShownBeforeAnEntityIsChosen) {
    ReportSelectionDialog* d = open();
    GLOBAL.sCalendar = "JanFebMarAprMayJunJulAugSepOctNovDec2006";
    GLOBAL.ICommon[99] = 1;
    GLOBAL.ICommon[100] = 2008;
    GLOBAL.ICommon[101] = 12;
    GLOBAL.ICommon[102] = 2008;
    d->txtDate[1]->clear();
    d->txtDate[2]->clear();
    int16_t m = 0, day = 0, y = 0;
    d->PickerStartDate(1, m, day, y);
    EXPECT_EQ(QList<int>({m, day, y}), QList<int>({1, 1, 2008}));
    d->PickerStartDate(2, m, day, y);
    EXPECT_EQ(QList<int>({m, day, y}), QList<int>({12, 31, 2008}));
    // February of a leap year ends on the 29th, whatever year the start-up calendar counted.
    GLOBAL.ICommon[101] = 2;
    d->PickerStartDate(2, m, day, y);
    EXPECT_EQ(QList<int>({m, day, y}), QList<int>({2, 29, 2008}));
}

TEST_F(SelectionDialog, UnloadRemembersTheGroupAndLineForTheNextLoad) {
    ReportSelectionDialog* d = open();
    chooseEntity(d, "Hollis & Mae Tarrow");
    d->SetGroup(4);
    d->lstRepSel->setCurrentRow(5);
    ReportSelectionDialog::unload();
    EXPECT_EQ(GLOBAL.ICommon[89], 4);
    EXPECT_EQ(GLOBAL.ICommon[90], 5);
    d = open();
    EXPECT_EQ(d->selectedGroup(), 4);
    EXPECT_EQ(d->SelectedReportPosition(), 6);
    ReportSelectionDialog::unload();
    // A remembered data-files group falls back to group 1 outside test mode.
    GLOBAL.ICommon[89] = 12;
    d = open();
    EXPECT_EQ(d->selectedGroup(), 1);
}

// The family or entity last chosen is kept in the program's settings file and offered again at the next start,
// chosen as the user left it, with the focus in its box; a name that is no longer in the books is not offered.
TEST_F(SelectionDialog, TheLastFamilyOrEntityChosenIsOfferedAgainAtTheNextStart) {
    struct Case {
        int choice;  // 1 family, 2 entity
        const char* name;
        const char* kind;
    };
    for (const Case& c : {Case{1, "Tarrow Family", "Family"}, Case{2, "Tarrow Woodworks LLC", "Entity"}}) {
        SCOPED_TRACE(c.name);
        ReportSelectionDialog* d = open();
        if (c.choice == 1) chooseFamily(d, c.name);
        else chooseEntity(d, c.name);
        d->cmdRptSel_Click(2);  // Cancel
        ReportSelectionDialog::unload();
        EXPECT_EQ(app::settings::ReadSuiteIni("Orbisk", "LastChoice"), c.kind);
        EXPECT_EQ(app::settings::ReadSuiteIni("Orbisk", "LastChoiceName"), c.name);

        GLOBAL.Rpt = {};  // nothing of the last run's choice is left but the settings file
        d = open();
        EXPECT_TRUE(d->optEntityFamily[c.choice]->isChecked());
        EXPECT_FALSE(d->optEntityFamily[3 - c.choice]->isChecked());
        EXPECT_EQ(d->cboEntityFamily[c.choice]->currentText(), c.name);
        EXPECT_TRUE(d->cboEntityFamily[c.choice]->isEnabled());
        EXPECT_EQ(d->cboEntityFamily[3 - c.choice]->currentIndex(), -1);
        EXPECT_EQ(c.choice == 1 ? GLOBAL.Rpt.optFamily : GLOBAL.Rpt.optEntity, true);
        EXPECT_EQ(QApplication::focusWidget(), d->cboEntityFamily[c.choice]);  // the Family option's focus would
                                                                                // switch to a family
        // The offered choice has the lists of its kind: the consolidated reports for a family, the entity's
        // multi-year statement for an entity.
        EXPECT_EQ(d->selectedGroup(), 1);
        EXPECT_EQ(d->lstRepSel->count(), c.choice == 1 ? 15 : 13);
        EXPECT_EQ(report::ReportList(1).front(), c.choice == 1 ? 35 : 38);
        EXPECT_EQ(report::ReportList(10).size(), c.choice == 1 ? 21u : 17u);
        ReportSelectionDialog::unload();
    }
    app::settings::WriteSuiteIni("Orbisk", "LastChoiceName", "Gone Entity");
    GLOBAL.Rpt = {};
    ReportSelectionDialog* d = open();
    EXPECT_EQ(d->cboEntityFamily[2]->currentIndex(), -1);
    EXPECT_FALSE(GLOBAL.Rpt.optEntity);
}

// On a screen too low for the window (800 x 500, as 1600 x 1000 at scale 2), the window fits the screen: its
// choices scroll and the command buttons stay in view; a choice that takes the focus is scrolled into view. On a
// screen high enough it shows every choice without a scroll bar.
TEST_F(SelectionDialog, TheWindowFitsALowScreenWithItsCommandsInView) {
    struct Layout {
        ~Layout() { ScreenGeometry::SetMonitorLayout({}); }
    } restore;
    ScreenGeometry::SetMonitorLayout({QRect(0, 0, 1600, 1000)});
    ReportSelectionDialog* d = open();
    EXPECT_FALSE(d->scrChoices->verticalScrollBar()->isVisible());
    EXPECT_FALSE(d->scrChoices->horizontalScrollBar()->isVisible());
    EXPECT_EQ(d->fraChoices->size(), d->scrChoices->viewport()->size());
    const int highEnough = d->height();
    ReportSelectionDialog::unload();

    // Its placement as a larger screen kept it, towards the lower right.
    for (const auto& [key, pixels] : {std::pair{"Left", 700}, std::pair{"Top", 400}})
        app::settings::WriteSuiteIni("Report Selection", key, QString::number(pixels * 15));
    const QRect screen(0, 0, 800, 500);
    ScreenGeometry::SetMonitorLayout({screen});
    d = open();
    EXPECT_TRUE(screen.contains(QRect(d->pos(), d->size() + app::WindowFrameSize(d))))
        << d->x() << "," << d->y() << " " << d->width() << "x" << d->height();
    EXPECT_LT(d->height(), highEnough);
    EXPECT_TRUE(d->scrChoices->verticalScrollBar()->isVisible());
    EXPECT_FALSE(d->scrChoices->horizontalScrollBar()->isVisible());  // wider by the scroll bar instead
    for (int b : {5, 4, 1, 12, 2, 3}) {
        QPushButton* button = d->cmdRptSel[static_cast<size_t>(b)];
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(d->rect().contains(QRect(button->mapTo(d, QPoint(0, 0)), button->size())));
        EXPECT_EQ(button->visibleRegion().boundingRect(), button->rect());
    }
    // The last choice, below the fold, comes into view when it takes the focus.
    QPushButton* chart = d->cmdRptSel[13];
    chart->setEnabled(true);
    auto inView = [d](QWidget* w) {
        const QRect view(d->scrChoices->viewport()->mapTo(d, QPoint(0, 0)), d->scrChoices->viewport()->size());
        return view.contains(QRect(w->mapTo(d, QPoint(0, 0)), w->size()));
    };
    EXPECT_FALSE(inView(chart));
    chart->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(inView(chart));
}

// On a screen too narrow as well as too low for the window (1024 x 600 at scale 2 is 512 x 300 to the program), the
// window lies within the screen: its command buttons stand in rows within it, and the choices scroll across as well
// as down, so that every one of them (Edit Families at the top right, Chart of Accounts Selection at the bottom
// right) comes into view when a key gives it the focus. The window was wider than the screen, its right half out of
// reach.
TEST_F(SelectionDialog, TheWindowFitsANarrowScreenWithEveryChoiceWithinReach) {
    struct Layout {
        ~Layout() { ScreenGeometry::SetMonitorLayout({}); }
    } restore;
    const QRect screen(0, 0, 512, 300);
    ScreenGeometry::SetMonitorLayout({screen});
    // Left a little off the corner, at the size it was built at: a place, so that it is not maximised (maximised,
    // its least size was still wider than the screen).
    for (const auto& [key, pixels] : {std::pair{"Left", 30}, std::pair{"Top", 20}})
        app::settings::WriteSuiteIni("Report Selection", key, QString::number(pixels * 15));
    ReportSelectionDialog* d = open();
    chooseEntity(d, "Hollis & Mae Tarrow");
    QApplication::processEvents();
    ASSERT_FALSE(d->isMaximized());
    EXPECT_TRUE(screen.contains(QRect(d->pos(), d->size() + app::WindowFrameSize(d))))
        << d->x() << "," << d->y() << " " << d->width() << "x" << d->height();
    EXPECT_TRUE(d->scrChoices->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(d->scrChoices->verticalScrollBar()->isVisible());
    QSet<int> rows;
    for (int b : {5, 4, 1, 12, 2, 3}) {
        QPushButton* button = d->cmdRptSel[static_cast<size_t>(b)];
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(d->rect().contains(QRect(button->mapTo(d, QPoint(0, 0)), button->size())));
        EXPECT_EQ(button->visibleRegion().boundingRect(), button->rect());
        rows.insert(button->y());
    }
    EXPECT_GT(rows.size(), 1);  // one row of them is wider than the screen
    auto inView = [d](QWidget* w) {
        const QRect view(d->scrChoices->viewport()->mapTo(d, QPoint(0, 0)), d->scrChoices->viewport()->size());
        return view.contains(QRect(w->mapTo(d, QPoint(0, 0)), w->size()));
    };
    d->cmdRptSel[13]->setEnabled(true);
    for (QWidget* choice : {static_cast<QWidget*>(d->cmdRptSel[11]), static_cast<QWidget*>(d->cmdRptSel[13]),
                            static_cast<QWidget*>(d->optRptSel[1])}) {
        SCOPED_TRACE(choice->objectName().toStdString());
        choice->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_TRUE(inView(choice));
    }
}

// On a low screen the choices scroll. A click on a report line of the list, partly scrolled out of view, chooses that
// line and leaves the choices where they are: the line stays under the pointer (the focus it gives the list does not
// scroll the whole list into view, as a key would).
TEST_F(SelectionDialog, AClickInTheScrolledChoicesLeavesThemUnderThePointer) {
    struct Layout {
        ~Layout() { ScreenGeometry::SetMonitorLayout({}); }
    } restore;
    ScreenGeometry::SetMonitorLayout({QRect(0, 0, 800, 500)});
    ReportSelectionDialog* d = open();
    chooseEntity(d, "Hollis & Mae Tarrow");
    d->SetGroup(4);
    QApplication::processEvents();
    QScrollBar* choices = d->scrChoices->verticalScrollBar();
    ASSERT_TRUE(choices->isVisible());
    d->cmdRptSel[4]->setFocus();
    choices->setValue(choices->maximum());
    QApplication::processEvents();
    const int scrolled = choices->value();
    const QRect view(d->scrChoices->viewport()->mapToGlobal(QPoint(0, 0)), d->scrChoices->viewport()->size());
    const QPoint listTop = d->lstRepSel->mapToGlobal(QPoint(0, 0));
    ASSERT_LT(listTop.y(), view.top()) << "the list must be partly scrolled out of view";
    // The lowest line the list shows in the choices' view.
    int target = -1;
    for (int i = 0; i < d->lstRepSel->count(); ++i) {
        const QRect at = d->lstRepSel->visualItemRect(d->lstRepSel->item(i));
        const QRect global(d->lstRepSel->viewport()->mapToGlobal(at.topLeft()), at.size());
        if (d->lstRepSel->viewport()->rect().contains(at) && view.contains(global) &&
            (d->lstRepSel->item(i)->flags() & Qt::ItemIsSelectable))
            target = i;
    }
    ASSERT_GE(target, 0);
    ASSERT_NE(target, d->lstRepSel->currentRow());
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    QTest::mouseClick(d->lstRepSel->viewport(), Qt::LeftButton, {},
                      d->lstRepSel->visualItemRect(d->lstRepSel->item(target)).center());
    QApplication::processEvents();
    EXPECT_TRUE(d->lstRepSel->hasFocus());
    EXPECT_EQ(choices->value(), scrolled);
    EXPECT_EQ(d->lstRepSel->currentRow(), target);
}

// On a low screen, with the choices scrolled down to the date buttons, a month chosen in Month & Year gives the focus
// back to the report list without moving the choices: the frames stay where they were (they jumped to show the
// whole list).
TEST_F(SelectionDialog, AMonthChosenLeavesTheScrolledChoicesWhereTheyWere) {
    struct Layout {
        ~Layout() { ScreenGeometry::SetMonitorLayout({}); }
    } restore;
    ScreenGeometry::SetMonitorLayout({QRect(0, 0, 800, 500)});
    ReportSelectionDialog* d = open();
    chooseEntity(d, "Hollis & Mae Tarrow");
    d->SetGroup(1);
    QApplication::processEvents();
    QScrollBar* choices = d->scrChoices->verticalScrollBar();
    ASSERT_TRUE(choices->isVisible());
    d->cmdRptSel[15]->setFocus(Qt::MouseFocusReason);
    choices->setValue(choices->maximum());
    QApplication::processEvents();
    const int scrolled = choices->value();
    const QRect view(d->scrChoices->viewport()->mapToGlobal(QPoint(0, 0)), d->scrChoices->viewport()->size());
    ASSERT_LT(d->lstRepSel->mapToGlobal(QPoint(0, 0)).y(), view.top()) << "the list must be partly out of view";
    const QPoint frames = d->fraDate->mapToGlobal(QPoint(0, 0));
    WhenModal([](QWidget* modal) {
        modal->findChild<QAbstractButton*>(QStringLiteral("optMth_5"))->click();
        modal->findChild<QAbstractButton*>(QStringLiteral("cmdMonthYear_1"))->click();
    });
    d->cmdRptSel_Click(15);
    d->activateWindow();  // the keyboard back from the closed dialog
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    QApplication::processEvents();
    EXPECT_TRUE(d->lstRepSel->hasFocus());
    EXPECT_EQ(choices->value(), scrolled);
    EXPECT_EQ(d->fraDate->mapToGlobal(QPoint(0, 0)), frames);
}

// The report list widens to its longest line (here a long custom report's name): no name is cut and no
// horizontal scroll bar shows.
TEST_F(SelectionDialog, TheReportListShowsItsLongestLineWhole) {
    struct Layout {
        ~Layout() { ScreenGeometry::SetMonitorLayout({}); }
    } restore;
    ScreenGeometry::SetMonitorLayout({QRect(0, 0, 1600, 1000)});  // room for it
    const QString longName = "Family Net Worth at the End of Each Quarter with Every Member's Share Shown";
    GLOBAL.Rpt.optFamily = true;
    GLOBAL.Rpt.FamilyBoxText = "Tarrow Family";
    int errorShown = 0;
    report::WriteCustomReportEntry("Report Group:Balance Sheets", 1, longName, 31, errorShown);
    GLOBAL.Rpt = {};
    ReportSelectionDialog* d = open();
    chooseFamily(d, "Tarrow Family");
    d->SetGroup(2);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    ASSERT_TRUE(lines(d).contains(longName));
    EXPECT_GE(d->lstRepSel->viewport()->width(), d->lstRepSel->fontMetrics().horizontalAdvance(longName));
    EXPECT_FALSE(d->lstRepSel->horizontalScrollBar()->isVisible());
}

// The runner's --list gives the lines the window lists for group 2, for the entity and for the family, in the same
// order and at the same positions; custom reports follow the heading line, which is no report and is left out.
TEST_F(SelectionDialog, TheRunnersListIsTheWindowsList) {
    report::RegisterBuiltInEngines();  // the statements' own names, as the runner has them
    GLOBAL.Rpt.optFamily = true;
    GLOBAL.Rpt.FamilyBoxText = "Tarrow Family";
    int errorShown = 0;
    report::WriteCustomReportEntry("Report Group:Balance Sheets", 1, "Family Worth, Net", 31, errorShown);
    GLOBAL.Rpt = {};

    ReportSelectionDialog* d = open();
    for (const bool family : {false, true}) {
        const QString name = family ? "Tarrow Family" : "Hollis & Mae Tarrow";
        SCOPED_TRACE(name.toStdString());
        if (family) chooseFamily(d, name);
        else chooseEntity(d, name);
        d->SetGroup(2);
        QStringList expected;
        const QStringList shown = lines(d);
        for (int i = 0; i < shown.size(); ++i)
            if (shown[i] != report::kCustomReportsSeparator)
                expected << QStringLiteral("%1,%2").arg(i + 1).arg(shown[i].contains(',') ? '"' + shown[i] + '"'
                                                                                           : shown[i]);
        EXPECT_EQ(shown.contains("Family Worth, Net"), family);

        QProcess runner;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ORBISK_WINDIR", folders.windows());
        runner.setProcessEnvironment(env);
        runner.start(ORBISK_REPORT_RUNNER, {"--home", folders.home(), family ? "--family" : "--entity", name,
                                            "--group", "2", "--list"});
        ASSERT_TRUE(runner.waitForFinished(60000));
        EXPECT_EQ(runner.exitCode(), 0) << runner.readAllStandardError().constData();
        QStringList listed;
        for (const QString& line : QString::fromUtf8(runner.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
            // position,report,name: the report number checked against the dialog's own list, then left out.
            const QStringList fields = line.split(',');
            ASSERT_GE(fields.size(), 3) << line.toStdString();
            const int position = fields[0].toInt();
            const int builtIn = static_cast<int>(report::ReportList(2).size());
            EXPECT_EQ(fields[1].toInt(), position <= builtIn ? report::ReportList(2)[position - 1] : 31);
            listed << fields[0] + ',' + fields.mid(2).join(',');
        }
        EXPECT_EQ(listed, expected);
    }
}

// File | New (Ctrl+N, the toolbar) runs the same command as Close: the selection dialog shows with the report list
// holding the focus.
TEST_F(SelectionDialog, NewFromTheMenuGivesTheReportListTheFocus) {
    auto window = std::make_unique<ReportWindow>();
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    QApplication::processEvents();
    window->mnuFileNew->trigger();
    QApplication::processEvents();
    ReportSelectionDialog* d = ReportSelectionDialog::instance();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    ASSERT_TRUE(d->lstRepSel->isEnabled());
    EXPECT_EQ(d->focusWidget(), d->lstRepSel);
    window->hide();
}

// The Family and Entity options are one stop of Tab, the chosen one: Tab from the chosen Entity option goes to the
// Entity box, Shift+Tab from the box goes back to the option and on past the frame (never caught between the two),
// and Tab passes over the option not chosen without choosing it.
TEST_F(SelectionDialog, TabAndShiftTabGoThroughTheChosenOptionAndItsBox) {
    ReportSelectionDialog* d = open();
    chooseEntity(d, "Tarrow Woodworks LLC");
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), d->cboEntityFamily[2]);
    auto press = [](Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::processEvents();
        return QApplication::focusWidget();
    };
    EXPECT_EQ(press(Qt::Key_Backtab), d->optEntityFamily[2]);
    EXPECT_TRUE(d->optEntityFamily[2]->isChecked());
    EXPECT_EQ(press(Qt::Key_Tab), d->cboEntityFamily[2]);
    EXPECT_EQ(press(Qt::Key_Backtab), d->optEntityFamily[2]);
    QWidget* before = press(Qt::Key_Backtab);  // past the frame's options and boxes
    EXPECT_NE(before, d->optEntityFamily[1]);
    EXPECT_NE(before, d->cboEntityFamily[2]);
    EXPECT_TRUE(d->optEntityFamily[2]->isChecked());  // the Family option was not chosen on the way
    EXPECT_EQ(d->cboEntityFamily[2]->currentText(), "Tarrow Woodworks LLC");
    // Forward again from there: the Family option is passed over, the Entity box takes the focus.
    QWidget* at = before;
    for (int i = 0; i < 6 && at != d->cboEntityFamily[2]; ++i) at = press(Qt::Key_Tab);
    EXPECT_EQ(at, d->cboEntityFamily[2]);
    EXPECT_TRUE(d->optEntityFamily[2]->isChecked());
}

// Choosing a family, an entity or a group leaves the window's width alone: its boxes are as wide as their place,
// not as their longest entry. An account name longer than its box shows its start.
TEST_F(SelectionDialog, TheWidthStaysWhenTheChoiceChangesAndABoxShowsItsNamesStart) {
    ReportSelectionDialog* d = open();
    chooseEntity(d, "Hollis & Mae Tarrow");
    QApplication::processEvents();
    const int width = d->width();
    std::set<int> widths{width};
    for (int g : {1, 5, 6, 7, 2, 1}) {
        d->optRptSel[g]->click();
        QApplication::processEvents();
        widths.insert(d->width());
        chooseFamily(d, "Tarrow Family");
        QApplication::processEvents();
        widths.insert(d->width());
        chooseEntity(d, "Tarrow Woodworks LLC");
        QApplication::processEvents();
        widths.insert(d->width());
    }
    EXPECT_LE(*widths.rbegin() - *widths.begin(), 40) << *widths.begin() << " to " << *widths.rbegin();
    d->optRptSel[6]->click();
    QApplication::processEvents();
    d->lstRepSel->setCurrentRow(0);  // Transactions by Account: the Account box is open
    QComboBox* account = d->cboRptSel[2];
    ASSERT_TRUE(account->isEnabled());
    account->setEditText(QStringLiteral("Business Checking - Ledgeport Bank, the account of the business"));
    ASSERT_NE(account->lineEdit(), nullptr);
    EXPECT_EQ(account->lineEdit()->cursorPosition(), 0);
    d->lstRepSel->setCurrentRow(1);  // a report without an account: the box is greyed with its name
    QApplication::processEvents();
    EXPECT_FALSE(account->isEnabled());
    EXPECT_EQ(account->lineEdit()->cursorPosition(), 0);
}

// Keys typed into the Account and Payee/or boxes stand in the order typed, while the window lacks the focus too (an
// offscreen window, a window behind another): only a name the program puts in the box is shown from its start.
TEST_F(SelectionDialog, KeysTypedIntoTheAccountAndPayeeBoxesKeepTheirOrder) {
    ReportSelectionDialog* d = open();
    chooseEntity(d, "Hollis & Mae Tarrow");
    struct Case {
        int group, row, box;
        const char* name;
    };
    for (const Case& c : {Case{6, 0, 2, "cboRptSel2"}, Case{7, 0, 3, "cboRptSel3"}}) {
        d->SetGroup(c.group);
        d->lstRepSel->setCurrentRow(c.row);
        d->SetBoxesForReport();
        QComboBox* box = d->cboRptSel[c.box];
        ASSERT_TRUE(box->isEnabled()) << c.name;
        box->setEditText(QString());
        d->lstRepSel->setFocus();
        // Another window has the focus, as an offscreen window never gets it.
        QWidget other;
        other.show();
        other.activateWindow();
        QApplication::processEvents();
        ASSERT_NE(QApplication::activeWindow(), d);
        platform::StartScriptedActions(QStringLiteral("type %1 FIRST HARBOR").arg(QLatin1String(c.name)));
        EXPECT_TRUE(QTest::qWaitFor([&] { return box->currentText().size() == 12; }, 5000)) << c.name;
        EXPECT_EQ(box->currentText(), QStringLiteral("FIRST HARBOR")) << c.name;
        EXPECT_EQ(box->lineEdit()->cursorPosition(), 12) << c.name;
        // A name the program puts in the box while the user is elsewhere shows its start.
        d->lstRepSel->setFocus();
        box->setEditText(QStringLiteral("Business Checking - Ledgeport Bank, the account of the business"));
        EXPECT_EQ(box->lineEdit()->cursorPosition(), 0) << c.name;
    }
}

// On a low screen the choices scroll; wherever they are scrolled to, down or up, no frame's caption ("Report
// Groups") stands cut at the top of the view: it shows whole or not at all.
TEST_F(SelectionDialog, NoFrameCaptionStandsCutAtTheTopOfTheScrolledChoices) {
    struct Layout {
        ~Layout() { ScreenGeometry::SetMonitorLayout({}); }
    } restore;
    ScreenGeometry::SetMonitorLayout({QRect(0, 0, 800, 500)});
    ReportSelectionDialog* d = open();
    QScrollBar* bar = d->scrChoices->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    const int height = d->fraExpSel->fontMetrics().height();
    auto cut = [&] {
        QStringList out;
        for (const QGroupBox* frame : d->fraChoices->findChildren<QGroupBox*>()) {
            if (!frame->isVisible()) continue;
            const int top = frame->mapTo(d->scrChoices->viewport(), QPoint(0, 0)).y();
            if (top < 0 && top + height > 0) out << frame->title();
        }
        return out;
    };
    for (int step = 1; step <= bar->maximum(); ++step) {
        bar->setValue(step);
        ASSERT_EQ(cut(), QStringList()) << "scrolled down to " << step;
    }
    for (int step = bar->maximum() - 1; step >= 0; --step) {
        bar->setValue(step);
        ASSERT_EQ(cut(), QStringList()) << "scrolled up to " << step;
    }
}
