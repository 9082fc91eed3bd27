// "&Options..." of the report selection dialog over the sample books, driven by scripted actions: the options
// dialog of the selected group opens modally, OK writes the entity's option word, and the report list of groups 1
// and 2 is filled again afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/Startup.h"
#include "db/EntityTable.h"
#include "generator/ProgramFolder.h"
#include "platform/ui/ScriptedActions.h"
#include "report/RunContext.h"
#include "report/ReportEngines.h"
#include "report/ReportRun.h"
#include "report/ui/ReportSelectionDialog.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

namespace {

class SelectionOptions : public testing::Test {
protected:
    void SetUp() override {
        books::SetUpProgramFolder(folders.home(), folders.windows(), true);
        InitCommonArea();
        report::run::SetLastLoadedEntity(0);
        GLOBAL.sTitle = QStringLiteral("Orbisk");
        app::startup::LoadDateRangeSettings();
        report::RegisterEngine(1, [](report::RunContext&) {});
        report::RegisterReportNames(1, [this](int n) {
            ++namesAsked;
            return QStringLiteral("Income no. %1").arg(n);
        });
    }
    void TearDown() override {
        ReportSelectionDialog::unload();
        report::RegisterEngine(1, {});
        report::RegisterReportNames(1, {});
    }
    ReportSelectionDialog* open() {
        ReportSelectionDialog* d = ReportSelectionDialog::load();
        d->show();
        d->activateWindow();
        QApplication::processEvents();
        d->Form_Activate();
        d->optEntityFamily[2]->setFocus();
        QApplication::processEvents();
        d->cboEntityFamily[2]->setCurrentIndex(d->cboEntityFamily[2]->findText(QStringLiteral("Hollis & Mae Tarrow")));
        d->EntityFamilyItemClicked(2);
        return d;
    }
    int16_t word(int column) {
        int16_t w = 0;
        db::entity::GetEntityOption(int16_t(GLOBAL.IEntityNo), column, w);
        return w;
    }

    TempFolders folders;
    ScopedScriptedUi ui;
    int namesAsked = 0;
};

}  // namespace

TEST_F(SelectionOptions, OptionsOpensTheGroupsDialogAndRefillsTheList) {
    ReportSelectionDialog* d = open();
    d->SetGroup(1);
    const int16_t before = word(52);
    const int asked = namesAsked;
    platform::StartScriptedActions(QStringLiteral("click cmdRptSel4\nwaitfor frmRptIncOptions\nclick chkRptIncOpt1\n"
                                                  "click cmdRptIncOpt2\n"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return QApplication::activeModalWidget() == nullptr && namesAsked > asked;
        },
        10000));
    EXPECT_EQ(word(52), int16_t(before ^ 4));  // "&Group Names" toggled
    EXPECT_EQ(GLOBAL.ICommon[27], word(52));
    EXPECT_GT(d->lstRepSel->count(), 0);

    // Group 9 has no options dialog; group 10's comes with its index commands.
    d->SetGroup(9);
    d->cmdRptSel_Click(4);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(ui->shown().isEmpty());
    d->SetGroup(10);
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        seen = dialog && dialog->objectName() == QLatin1String("frmRptROIOptions");
        if (dialog) dialog->close();
    });
    d->cmdRptSel_Click(4);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(ui->shown().isEmpty());
}
