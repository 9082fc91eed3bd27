// An investment report run from the report selection window over the sample books, offscreen: the Screen button
// runs the registered engine through the report run and the window's grid holds the report.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QRadioButton>
#include <QComboBox>
#include <QAbstractButton>
#include <QLineEdit>
#include <QTimer>
#include <functional>

#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/Startup.h"
#include "engines/investments/Investments.h"
#include "generator/ProgramFolder.h"
#include "pickers/AccountLookup.h"
#include "pickers/ui/PickerBoxes.h"
#include "platform/ReportGrid.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"
#include "report/ReportRun.h"
#include "report/ui/ReportSelectionDialog.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

namespace {

class InvestmentSelectionWindow : public testing::Test {
protected:
    void SetUp() override {
        books::SetUpProgramFolder(folders.home(), folders.windows(), true);
        InitCommonArea();
        report::run::SetLastLoadedEntity(0);
        GLOBAL.sTitle = QStringLiteral("Orbisk");
        app::startup::LoadDateRangeSettings();
        investments::RegisterInvestmentEngine();
    }
    void TearDown() override {
        pickers::SetEnterSymbolDialog({});
        ReportSelectionDialog::unload();
        for (int g = 1; g <= 12; ++g) {
            report::RegisterEngine(g, {});
            report::RegisterReportNames(g, {});
        }
    }

    TempFolders folders;
    ScopedScriptedUi ui;
};

// The selection dialog loaded with the household and the report of group 4 chosen, as of December 2008.
ReportSelectionDialog* ChooseReport(int report) {
    ReportSelectionDialog* d = ReportSelectionDialog::load();
    d->show();
    QApplication::processEvents();
    d->Form_Activate();
    d->optEntityFamily[2]->setFocus();
    QApplication::processEvents();
    d->cboEntityFamily[2]->setCurrentIndex(d->cboEntityFamily[2]->findText(QStringLiteral("Hollis & Mae Tarrow")));
    d->EntityFamilyItemClicked(2);
    d->SetGroup(4);
    const QString name = investments::InvestmentReportName(report);
    for (int i = 0; i < d->lstRepSel->count(); ++i)
        if (d->lstRepSel->item(i)->text() == name) d->lstRepSel->setCurrentRow(i);
    GLOBAL.ICommon[107] = 12;
    GLOBAL.ICommon[108] = 2008;
    GLOBAL.ICommon[109] = 2008;
    return d;
}


bool GridHolds(const QString& text) {
    const platform::ReportGrid& g = report::Grid();
    for (int r = 1; r < g.rows(); ++r)
        for (int c = 1; c < g.cols(); ++c)
            if (g.text(r, c) == text) return true;
    return false;
}

// "All Marketable Security Positions" for the household as of December 2008: the Screen button builds the report
// with the holdings of the sample books (the bond at 10,000 face, 10,025.00 by price) and the dialog goes.
TEST_F(InvestmentSelectionWindow, ScreenRunsTheHoldingsReport) {
    ReportSelectionDialog* d = ReportSelectionDialog::load();
    d->show();
    QApplication::processEvents();
    d->Form_Activate();
    d->optEntityFamily[2]->setFocus();
    QApplication::processEvents();
    d->cboEntityFamily[2]->setCurrentIndex(d->cboEntityFamily[2]->findText(QStringLiteral("Hollis & Mae Tarrow")));
    d->EntityFamilyItemClicked(2);
    d->SetGroup(4);
    const QString name = investments::InvestmentReportName(4);
    int row = -1;
    for (int i = 0; i < d->lstRepSel->count(); ++i)
        if (d->lstRepSel->item(i)->text() == name) row = i;
    ASSERT_GE(row, 0) << "no line " << name.toStdString();
    d->lstRepSel->setCurrentRow(row);
    GLOBAL.ICommon[107] = 12;
    GLOBAL.ICommon[108] = 2008;
    GLOBAL.ICommon[109] = 2008;
    d->cmdRptSel_Click(12);
    EXPECT_FALSE(d->isVisible());
    const platform::ReportGrid& g = report::Grid();
    long bond = 0, grand = 0;
    for (int r = 1; r < g.rows(); ++r)
        for (int c = 1; c < g.cols(); ++c) {
            if (g.text(r, c) == QStringLiteral("Brandt Rail 5% 2015")) bond = r;
            if (g.text(r, c) == QStringLiteral("Grand Total")) grand = r;
        }
    ASSERT_GT(bond, 0);
    EXPECT_GT(grand, bond);
    bool found = false;
    for (int c = 1; c < g.cols(); ++c)
        if (g.displayText(int(bond), c) == QStringLiteral("10,025")) found = true;
    EXPECT_TRUE(found);
}

// "Holdings for Selected Securities" asks with the Enter Symbol window the program installs at start-up: OK with
// PLMR lists Palmer Foods and not the Brandt Rail bond; Cancel leaves the grid empty.
TEST_F(InvestmentSelectionWindow, SelectedSecuritiesAskWithEnterSymbol) {
    pickers::InstallPickerWindows();
    ReportSelectionDialog* d = ChooseReport(7);
    int asked = 0;
    WhenWindow(QStringLiteral("frmEnterSym"), [&](QWidget* w) {
        ++asked;
        w->findChild<QComboBox*>(QStringLiteral("cboSym"))->setEditText(QStringLiteral("PLMR"));
        w->findChild<QAbstractButton*>(QStringLiteral("cmdSym1"))->click();
    });
    d->cmdRptSel_Click(12);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(GridHolds(QStringLiteral("Palmer Foods")));
    EXPECT_FALSE(GridHolds(QStringLiteral("Brandt Rail 5% 2015")));

    d = ChooseReport(7);
    WhenWindow(QStringLiteral("frmEnterSym"), [&](QWidget* w) {
        ++asked;
        w->findChild<QAbstractButton*>(QStringLiteral("cmdSym2"))->click();
    });
    d->cmdRptSel_Click(12);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(report::GetUsedRowCount(), 0);
}

}  // namespace
