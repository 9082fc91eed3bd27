// Format | Reset | All over reports of the sample books on screen: after the user moved, hid and widened columns,
// the report's own layout comes back (its order of columns, the columns it hides hidden, every cell aligned as the
// report made it), for a family's report whose first column is keyed 0 as for an entity's.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>

#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/Startup.h"
#include "generator/ProgramFolder.h"
#include "platform/GridToolkit.h"
#include "platform/ReportGrid.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"
#include "report/ReportSettingsFile.h"
#include "report/ui/ReportSelectionDialog.h"
#include "report/ui/ReportWindow.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

namespace {

// What Reset puts back: each column's key, heading, whether it shows, and the alignment of its heading and of the
// report's first lines.
QStringList Layout() {
    const auto& g = report::Grid();
    QStringList columns;
    for (int c = 1; c < g.cols(); ++c) {
        QString alignments;
        for (int r = 0; r < std::min(g.rows(), 12); ++r) alignments += QString::number(g.alignment(r, c));
        columns << g.column(c).key + QLatin1Char('|') + g.text(0, c) + QLatin1Char('|') +
                       (platform::FlexIsColumnHidden(g, c) ? QStringLiteral("hidden") : QStringLiteral("shown")) +
                       QLatin1Char('|') + alignments;
    }
    return columns;
}

class ReportReset : public testing::Test {
protected:
    void SetUp() override {
        books::SetUpProgramFolder(folders.home(), folders.windows(), true);
        InitCommonArea();
        report::run::SetLastLoadedEntity(0);
        GLOBAL.sTitle = QStringLiteral("Orbisk");
        app::startup::LoadDateRangeSettings();
        report::RegisterBuiltInEngines();
        window = ReportWindow::create();
        dialog = ReportSelectionDialog::load();
    }
    void TearDown() override {
        ReportSelectionDialog::unload();
        delete window;
        for (int g = 1; g <= 12; ++g) {
            report::RegisterEngine(g, {});
            report::RegisterReportNames(g, {});
        }
    }
    // Runs a report of group 1 to the screen for the family (choice 1) or entity (choice 2) of that name.
    void run(int choice, const QString& name, const QString& report) {
        dialog->FamilyOptionGotFocus(choice);  // as the option taking the focus: the family's own report lists
        dialog->cboEntityFamily[choice]->setCurrentIndex(dialog->cboEntityFamily[choice]->findText(name));
        dialog->EntityFamilyItemClicked(choice);
        dialog->SetGroup(1);
        const auto found = dialog->lstRepSel->findItems(report, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << report.toStdString();
        dialog->lstRepSel->setCurrentItem(found.first());
        dialog->cmdRptSel_Click(12);
        ASSERT_TRUE(ui->shown().isEmpty()) << ui->shown().first().text.toStdString();
        ASSERT_GT(report::Grid().rows(), 10);
    }

    TempFolders folders;
    ScopedScriptedUi ui;
    ReportWindow* window = nullptr;
    ReportSelectionDialog* dialog = nullptr;
};

}  // namespace

TEST_F(ReportReset, ResetAllPutsBackTheReportsOwnColumnsWhereverTheUserMovedThem) {
    const struct {
        const char* what;
        int choice;
        const char* name;
        const char* report;
        bool hidesAColumn;
    } cases[] = {
        // A family's columns are keyed from 0 (the entity column, hidden in a consolidated report) and its account
        // code column is hidden at the end.
        {"consolidated", 1, "Tarrow Family", "Consolidated Summary Income Statement", true},
        {"family, entity column shown", 1, "Tarrow Family", "Summary Income Statement", false},
        {"one entity", 2, "Hollis & Mae Tarrow", "12 Month Income Statement", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        run(c.choice, QString::fromUtf8(c.name), QString::fromUtf8(c.report));
        auto& g = report::Grid();
        const QStringList made = Layout();
        ASSERT_GE(g.cols(), 5);
        // The consolidated report itself hides columns (the entity's, the account codes); a family's first
        // column has key 0.
        if (c.hidesAColumn) { ASSERT_TRUE(made.join('\n').contains("|hidden|")) << made.join('\n').toStdString(); }
        if (c.choice == 1) { EXPECT_TRUE(made.first().startsWith("0|")) << made.first().toStdString(); }

        // The user moves the last column first and the first column last, hides the second and widens the third.
        g.moveColumn(g.cols() - 1, 1);
        g.moveColumn(2, g.cols() - 1);
        platform::FlexHideCols(g, 2, 2, true);
        g.setColWidth(3, 5000);
        ASSERT_NE(Layout(), made);

        window->ResetAll();
        EXPECT_EQ(Layout().join('\n').toStdString(), made.join('\n').toStdString());
        EXPECT_EQ(report::ReadReportSetting("ColOrder"), "");
        EXPECT_LT(g.colWidth(3), 5000);  // fitted to its texts again
    }
}
