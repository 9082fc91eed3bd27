// The chart-of-accounts selection window in a report run, offscreen over the sample books: the selection dialog's
// command 13 opens it, the user marks a part of the chart, Close stores it, and the income statement with "Use Chart
// of Accounts Selection" checked lists only the marked accounts.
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

class ChartSelectionRun : public testing::Test {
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

    // Command 13 with the user's actions in the window; the window's visible nodes as it closed.
    void OpenWindow(std::function<void(pickers::ChartSelectionWindow*)> actions) {
        bool opened = false;
        WhenModal([&](QWidget* modal) {
            auto* w = qobject_cast<pickers::ChartSelectionWindow*>(modal);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->objectName(), QStringLiteral("frmCOASel"));
            opened = true;
            actions(w);
        });
        d->cmdRptSel[13]->click();
        EXPECT_TRUE(opened);
    }
    // A mouse click on the node with that text.
    static void ClickNode(pickers::ChartSelectionWindow* w, const QString& text) {
        const auto found = w->tvwCOA->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        w->tvwCOA->scrollToItem(found[0]);
        const QRect r = w->tvwCOA->visualItemRect(found[0]);
        QTest::mouseClick(w->tvwCOA->viewport(), Qt::LeftButton, {}, r.center());
    }
    // The row of the first cell with that text (0: none).
    static int Row(const QString& text) {
        const platform::ReportGrid& g = report::Grid();
        for (int r = 1; r < g.rows(); ++r)
            for (int c = 0; c < g.cols(); ++c)
                if (g.text(r, c).trimmed() == text) return r;
        return 0;
    }
    static QStringList Cells(int row) {
        QStringList cells;
        const platform::ReportGrid& g = report::Grid();
        for (int c = 1; c < g.cols(); ++c) cells << g.displayText(row, c);
        return cells;
    }
    void RunIncomeStatement() {
        d = ReportSelectionDialog::load();
        d->show();
        d->activateWindow();
        QApplication::processEvents();
        d->Form_Activate();
        d->SetGroup(1);
        int row = -1;
        for (int i = 0; i < d->lstRepSel->count(); ++i)
            if (d->lstRepSel->item(i)->text().trimmed() == QStringLiteral("Income Statement")) row = i;
        ASSERT_GE(row, 0);
        d->lstRepSel->setCurrentRow(row);
        d->cmdRptSel_Click(12);
    }

    TempFolders folders;
    ScopedScriptedUi ui;
    ReportSelectionDialog* d = nullptr;
};

// The household's Earned Income group is marked with a click (it holds Salary - Hollis and Salary - Mae directly);
// Close stores it. The statement for December 2008 then lists the two salaries only:
//   December 8,100 + 4,300 = 12,400; year to date 12 x 8,100 = 97,200 + 12 x 4,300 = 51,600 = 148,800;
//   budgets the same; no expense is selected, so net income is the income.
// A second opening where the user marks Investment Income and leaves by the title bar changes nothing.
TEST_F(ChartSelectionRun, MarkedGroupLimitsTheIncomeStatement) {
    d = ReportSelectionDialog::load();
    d->show();
    QApplication::processEvents();
    d->Form_Activate();
    d->optEntityFamily[2]->setFocus();
    QApplication::processEvents();
    d->cboEntityFamily[2]->setCurrentIndex(d->cboEntityFamily[2]->findText(QStringLiteral("Hollis & Mae Tarrow")));
    d->EntityFamilyItemClicked(2);
    d->SetGroup(1);
    d->chkRptSel[1]->click();
    ASSERT_TRUE(d->chkRptSel[1]->isChecked());
    ASSERT_TRUE(d->cmdRptSel[13]->isEnabled());

    QStringList marked;
    OpenWindow([&](pickers::ChartSelectionWindow* w) {
        ClickNode(w, QStringLiteral("Earned Income"));
        marked = w->VisibleNodes().filter(QStringLiteral(";*"));
        w->findChild<QAction*>(QStringLiteral("mnuClose"))->trigger();
    });
    // The group marks its categories and their accounts (each salary has a category of its own).
    EXPECT_EQ(marked, (QStringList{QStringLiteral("2;Earned Income;*"), QStringLiteral("3;Salary - Hollis;*"),
                                   QStringLiteral("4;Salary - Hollis;*"), QStringLiteral("3;Salary - Mae;*"),
                                   QStringLiteral("4;Salary - Mae;*")}));

    auto check = [&] {
        RunIncomeStatement();
        const int hollis = Row(QStringLiteral("Salary - Hollis")), mae = Row(QStringLiteral("Salary - Mae"));
        const int total = Row(QStringLiteral("TOTAL INCOME"));
        ASSERT_GT(hollis, 0);
        ASSERT_GT(mae, 0);
        ASSERT_GT(total, 0);
        EXPECT_EQ(Cells(total).mid(1, 4), (QStringList{"12,400", "12,400", "148,800", "148,800"}));
        for (const char* other : {"Dividend Income", "Interest Income", "Groceries", "Mortgage Interest",
                                  "Federal Income Tax Withheld"})
            EXPECT_EQ(Row(QString::fromLatin1(other)), 0) << other;
        const int net = Row(QStringLiteral("NET INCOME"));
        ASSERT_GT(net, 0);
        EXPECT_EQ(Cells(net).mid(1, 4), (QStringList{"12,400", "12,400", "148,800", "148,800"}));
    };
    check();

    OpenWindow([&](pickers::ChartSelectionWindow* w) {
        EXPECT_EQ(w->VisibleNodes().filter(QStringLiteral(";*")), marked);
        ClickNode(w, QStringLiteral("Investment Income"));
        ClickNode(w, QStringLiteral("Earned Income"));
        w->close();  // the title bar's close
    });
    check();
}

}  // namespace
