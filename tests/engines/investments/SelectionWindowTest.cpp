// An investment report run from the report selection window over the sample books, offscreen: the Screen button
// runs the registered engine through the report run and the window's grid holds the report.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QRadioButton>
#include <QComboBox>

#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/Startup.h"
#include "engines/investments/Investments.h"
#include "generator/ProgramFolder.h"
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
        ReportSelectionDialog::unload();
        for (int g = 1; g <= 12; ++g) {
            report::RegisterEngine(g, {});
            report::RegisterReportNames(g, {});
        }
    }

    TempFolders folders;
    ScopedScriptedUi ui;
};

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

}  // namespace
