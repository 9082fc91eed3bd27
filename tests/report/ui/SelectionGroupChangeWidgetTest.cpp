// A click on another report group in the selection dialog, offscreen over the sample books, after New: the line
// chosen in the group before stays chosen where the new list holds it, and it is in view; where the new list is
// shorter no line is chosen, and Screen then offers the first line and runs nothing until it is pressed again.
// What Screen runs is always the line the list shows chosen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/Startup.h"
#include "generator/ProgramFolder.h"
#include "report/ReportEngines.h"
#include "report/ReportRun.h"
#include "report/RunContext.h"
#include "report/ui/ReportSelectionDialog.h"
#include "report/ui/ReportWindow.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

namespace {

class GroupChange : public testing::Test {
protected:
    void SetUp() override {
        books::SetUpProgramFolder(folders.home(), folders.windows(), true);
        InitCommonArea();
        report::run::SetLastLoadedEntity(0);
        GLOBAL.sTitle = QStringLiteral("Orbisk");
        app::startup::LoadDateRangeSettings();
        for (int g = 1; g <= 11; ++g) report::RegisterEngine(g, [](report::RunContext&) {});
        window = std::make_unique<ReportWindow>();
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
        QApplication::processEvents();
        window->mnuFileNew->trigger();
        QApplication::processEvents();
        d = ReportSelectionDialog::instance();
        ASSERT_NE(d, nullptr);
        d->RunReport = [this](int, const report::run::RunChoice& c, const report::run::RunHooks&) {
            ran << c.listText;
            return false;  // the dialog stays, as after a run that stopped
        };
        d->optEntityFamily[1]->setFocus();
        QApplication::processEvents();
        d->cboEntityFamily[1]->setCurrentIndex(d->cboEntityFamily[1]->findText(QStringLiteral("Tarrow Family")));
        d->EntityFamilyItemClicked(1);
    }
    void TearDown() override {
        ReportSelectionDialog::unload();
        for (int g = 1; g <= 11; ++g) report::RegisterEngine(g, {});
        window->hide();
        window.reset();
    }
    // A mouse click on the group's option, as the user makes it.
    void clickGroup(int group) {
        QRadioButton* option = d->optRptSel[group];
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
        QApplication::processEvents();
        ASSERT_EQ(d->selectedGroup(), group);
    }
    // The position (1-based) of the line the list shows chosen: selected and inside the list's visible part; 0 for
    // none, -1 for a chosen line out of view.
    int shownChosen() const {
        const QListWidgetItem* item = d->lstRepSel->currentItem();
        if (!item || !item->isSelected()) return 0;
        const QRect rect = d->lstRepSel->visualItemRect(item);
        return d->lstRepSel->viewport()->rect().contains(rect) ? d->lstRepSel->currentRow() + 1 : -1;
    }

    TempFolders folders;
    ScopedScriptedUi ui;
    std::unique_ptr<ReportWindow> window;
    ReportSelectionDialog* d = nullptr;
    QStringList ran;
};

}  // namespace

TEST_F(GroupChange, ScreenRunsTheLineTheListShowsChosen) {
    // The family's lists: income 15 lines, balance sheets 24, investments 26, tax schedules 13.
    const struct {
        int group, line;  // chosen before (1-based)
        int newGroup;     // then clicked
        int chosen;       // the line the new list shows chosen (0 none)
    } cases[] = {
        {4, 5, 1, 5},     // 4-17 to group 1: "Income Statement", line 5 of the family's list
        {4, 22, 2, 22},   // near the end of 24: in view
        {2, 24, 4, 24},   // the last of 24, line 24 of 26
        {4, 26, 2, 0},    // the balance sheets have no line 26
        {2, 20, 3, 0},    // the tax schedules have 13
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.group) + "/" + std::to_string(c.line) + " -> " + std::to_string(c.newGroup));
        clickGroup(c.group);
        d->lstRepSel->setCurrentRow(c.line - 1);
        d->lstRepSel->scrollToItem(d->lstRepSel->currentItem());
        clickGroup(c.newGroup);
        EXPECT_EQ(shownChosen(), c.chosen);
        ran.clear();
        d->cmdRptSel[12]->click();  // Screen
        for (const auto& b : ui->shown()) ADD_FAILURE() << b.text.toStdString();
        ui->clearShown();
        if (c.chosen > 0) {
            EXPECT_EQ(ran, QStringList{d->lstRepSel->item(c.chosen - 1)->text()});
            continue;
        }
        // None chosen: the first report is offered and nothing runs; Screen again runs it.
        EXPECT_TRUE(ran.isEmpty());
        EXPECT_EQ(shownChosen(), 1);
        d->cmdRptSel[12]->click();
        EXPECT_EQ(ran, QStringList{d->lstRepSel->item(0)->text()});
    }
}
