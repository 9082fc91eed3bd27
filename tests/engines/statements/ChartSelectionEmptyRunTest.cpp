// "Use Chart of Accounts Selection" with no account marked, offscreen over the sample books: Screen says in a box
// that no account is selected and shows no report, instead of an empty "Income Statement For Selected Accounts".
// Marks made for one entity are dropped when another is chosen, so that entity has none either; a marked group
// runs as before.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/Startup.h"
#include "engines/statements/Statements.h"
#include "generator/ProgramFolder.h"
#include "pickers/ChartSelection.h"
#include "pickers/ui/ChartSelectionWindow.h"
#include "platform/ReportGrid.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"
#include "report/ReportRun.h"
#include "report/ui/ReportSelectionDialog.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

namespace {

const QString kNoAccount = QStringLiteral(
    "No account is selected in Chart of Accounts Selection.\r\n\r\nMark the accounts to report in Chart of Accounts "
    "Selection..., or clear Use Chart of Accounts Selection.");

class EmptyChartSelection : public testing::Test {
protected:
    void SetUp() override {
        books::SetUpProgramFolder(folders.home(), folders.windows(), true);
        InitCommonArea();
        report::run::SetLastLoadedEntity(0);
        GLOBAL.sTitle = QStringLiteral("Orbisk");
        app::startup::LoadDateRangeSettings();
        statements::RegisterStatementEngines();
        pickers::InstallChartSelectionWindow();
        pickers::ResetChartSelection();
        d = ReportSelectionDialog::load();
        d->show();
        d->activateWindow();
        QApplication::processEvents();
        d->Form_Activate();
    }
    void TearDown() override {
        ReportSelectionDialog::unload();
        pickers::SetChartSelectionWindow({});
        pickers::ResetChartSelection();
        for (int g = 1; g <= 12; ++g) {
            report::RegisterEngine(g, {});
            report::RegisterReportNames(g, {});
        }
    }
    void chooseEntity(const QString& name) {
        d->optEntityFamily[2]->setFocus();
        QApplication::processEvents();
        d->cboEntityFamily[2]->setCurrentIndex(d->cboEntityFamily[2]->findText(name));
        d->EntityFamilyItemClicked(2);
        d->SetGroup(1);
        if (!d->chkRptSel[1]->isChecked()) d->chkRptSel[1]->click();
        ASSERT_TRUE(d->chkRptSel[1]->isChecked());
    }
    // Marks the node of that text in the chart selection window and closes it with Close (which stores the marks).
    void markInWindow(const QString& text) {
        WhenModal([text](QWidget* modal) {
            auto* w = qobject_cast<pickers::ChartSelectionWindow*>(modal);
            ASSERT_NE(w, nullptr);
            const auto found = w->tvwCOA->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_EQ(found.size(), 1);
            w->tvwCOA->scrollToItem(found[0]);
            QTest::mouseClick(w->tvwCOA->viewport(), Qt::LeftButton, {}, w->tvwCOA->visualItemRect(found[0]).center());
            w->findChild<QAction*>(QStringLiteral("mnuClose"))->trigger();
        });
        d->cmdRptSel[13]->click();
    }
    // Screen on "Income Statement"; the rows of the report afterwards.
    int screenIncomeStatement() {
        for (int i = 0; i < d->lstRepSel->count(); ++i)
            if (d->lstRepSel->item(i)->text().trimmed() == QStringLiteral("Income Statement")) d->lstRepSel->setCurrentRow(i);
        d->cmdRptSel_Click(12);
        return report::Grid().rows();
    }

    TempFolders folders;
    ScopedScriptedUi ui;
    ReportSelectionDialog* d = nullptr;
};

}  // namespace

TEST_F(EmptyChartSelection, ScreenSaysNoAccountIsSelectedAndShowsNoReport) {
    const struct {
        const char* entity;
        const char* marked;     // marked in the window before Screen ("" none)
        const char* thenEntity; // chosen after marking, before Screen ("" the same)
        bool box;
    } cases[] = {
        {"Hollis & Mae Tarrow", "", "", true},
        {"Hollis & Mae Tarrow", "Earned Income", "Tarrow Woodworks LLC", true},  // the marks were the household's
        {"Hollis & Mae Tarrow", "Earned Income", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.entity) + " / " + c.marked + " / " + c.thenEntity);
        pickers::ResetChartSelection();
        report::run::SetLastLoadedEntity(0);
        chooseEntity(QString::fromLatin1(c.entity));
        if (*c.marked) markInWindow(QString::fromLatin1(c.marked));
        if (*c.thenEntity) chooseEntity(QString::fromLatin1(c.thenEntity));
        ui->clearShown();
        const int rows = screenIncomeStatement();
        QStringList texts;
        for (const auto& shown : ui->shown()) texts << shown.text;
        if (c.box) {
            EXPECT_EQ(texts, QStringList{kNoAccount});
            EXPECT_LE(rows, 1);              // no report, not even its heading rows
            EXPECT_TRUE(d->isVisible());     // the choice stays in view to be changed
        } else {
            EXPECT_TRUE(texts.isEmpty()) << texts.join('\n').toStdString();
            EXPECT_GT(rows, 1);
            EXPECT_FALSE(d->isVisible());
        }
    }
}

// A refused run leaves the report on the window as it was: with the household's Income Statement shown, Screen with
// "Use Chart of Accounts Selection" and nothing marked says so in the box, and the grid's rows and the title stay: not
// emptied, no second " - Hollis & Mae Tarrow".
TEST_F(EmptyChartSelection, ARefusedRunLeavesTheShownReportAndItsTitle) {
    pickers::ResetChartSelection();
    report::run::SetLastLoadedEntity(0);
    chooseEntity(QStringLiteral("Hollis & Mae Tarrow"));
    d->chkRptSel[1]->click();  // off: the whole chart
    ASSERT_FALSE(d->chkRptSel[1]->isChecked());
    const int rows = screenIncomeStatement();
    ASSERT_GT(rows, 1);
    const QString caption = GLOBAL.Rpt.ReportCaption;
    ASSERT_TRUE(caption.endsWith(QStringLiteral(" - Hollis & Mae Tarrow"))) << caption.toStdString();
    QStringList texts;
    for (int r = 0; r < report::Grid().rows(); ++r) texts << report::Grid().text(r, 1);
    d->show();
    chooseEntity(QStringLiteral("Hollis & Mae Tarrow"));  // the check box on again
    ui->clearShown();
    EXPECT_EQ(screenIncomeStatement(), rows);
    QStringList boxes;
    for (const auto& shown : ui->shown()) boxes << shown.text;
    EXPECT_EQ(boxes, QStringList{kNoAccount});
    EXPECT_EQ(GLOBAL.Rpt.ReportCaption, caption);
    QStringList after;
    for (int r = 0; r < report::Grid().rows(); ++r) after << report::Grid().text(r, 1);
    EXPECT_EQ(after, texts);
    EXPECT_TRUE(d->isVisible());
}
