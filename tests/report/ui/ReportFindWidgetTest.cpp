// Edit | Find... in the report window, offscreen: opened again with the last text filled in and selected, the first
// Enter finds the next match; in another report the search starts at the top of the grid, wherever the last search
// in the report before stopped, and with no current cell in view (its row hidden) the whole grid is searched.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "app/CommonArea.h"
#include "output/GridFind.h"
#include "output/ui/FindDialog.h"
#include "platform/ReportGrid.h"
#include "report/GridPreparation.h"
#include "report/ReportGridInterface.h"
#include "report/ui/ReportWindow.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

namespace {

// A report of lines with their texts in column 1 (row 0 the heading).
void ShowReport(const QStringList& lines) {
    report::ClearReportGrid();
    auto& g = report::Grid();
    g.clear(int(lines.size()) + 1, 3);
    report::SetColumnHeader(1, QStringLiteral("Account"));
    report::SetColumnHeader(2, QStringLiteral("Amount"));
    for (int r = 0; r < lines.size(); ++r) {
        g.setText(r + 1, 1, lines[r]);
        g.setText(r + 1, 2, QStringLiteral("1.00"));
    }
    for (int c = 0; c < 3; ++c) g.setColWidth(c, 1500);
    report::SetUsedRowCount(int(lines.size()));
}

class ReportFind : public testing::Test {
protected:
    void SetUp() override {
        GLOBAL.Rpt.optEntity = true;
        GLOBAL.Rpt.EntityBoxText = "Household";
        window = std::make_unique<ReportWindow>();
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->resize(900, 600);
        window->show();
        report::EnableReportMenus(true);
        QApplication::processEvents();
    }
    void TearDown() override {
        window->hide();
        window.reset();
    }
    // Edit | Find... with the text typed (empty: as the dialog opens) and Enter typed in the box.
    void findWithEnter(const QString& typed) {
        WhenModal([typed](QWidget* modal) {
            auto* dialog = qobject_cast<FindDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            // Keys reach the box only once the window system has made the dialog the active window; one too slow to
            // do so (a loaded machine) leaves them to be typed on the box itself.
            dialog->activateWindow();
            (void)QTest::qWaitForWindowActive(dialog);
            dialog->cboFind->setFocus();
            QApplication::processEvents();
            QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : dialog->cboFind;
            if (!typed.isEmpty()) QTest::keyClicks(focus, typed);
            QTest::keyClick(focus, Qt::Key_Return);
            QApplication::processEvents();
            if (dialog->isVisible()) {
                ADD_FAILURE() << "Enter left the dialog open";
                dialog->cmdCancel->click();
            }
        });
        window->mnuEditFind->trigger();
    }
    std::pair<int, int> current() const { return {report::Grid().currentRow(), report::Grid().currentCol()}; }

    TempFolders folders;
    ScopedScriptedUi ui;
    std::unique_ptr<ReportWindow> window;
};

}  // namespace

// 1-19's "Salary": typed and Enter finds the first, Find... again (the text filled in and selected) and Enter finds
// the second, and once more goes past the last to the question.
TEST_F(ReportFind, TheFirstEnterInAReopenedFindFindsTheNextMatch) {
    ShowReport({"Salary - Hollis", "Rent", "Salary - Mae", "Groceries"});
    report::Grid().setCurrentCell(1, 1);
    findWithEnter(QStringLiteral("Salary"));
    EXPECT_EQ(current(), std::make_pair(1, 1));
    findWithEnter(QString());
    EXPECT_EQ(current(), std::make_pair(3, 1));
    EXPECT_TRUE(ui->shown().isEmpty());
    ui->addAnswers({"No"});
    findWithEnter(QString());
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_TRUE(ui->shown()[0].text.endsWith("Continue search from beginning?"));
    EXPECT_EQ(current(), std::make_pair(3, 1));
}

// A search that stopped far down one report, then another report whose match stands above that row: found at once,
// with the current cell where the report left it, on a hidden row, or nowhere. Find Next in the new report starts
// at its top as well.
TEST_F(ReportFind, AnotherReportIsSearchedFromItsTop) {
    QStringList first;
    for (int i = 1; i <= 12; ++i) first << QStringLiteral("Line %1").arg(i);
    first << QStringLiteral("Retirement Plan");
    const struct {
        const char* current;  // where the new report's current cell is
        bool next;            // Find Next (F3) instead of Find...
    } cases[] = {{"shown", false}, {"hidden", false}, {"none", false}, {"shown", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.current) + (c.next ? " / Find Next" : " / Find..."));
        ShowReport(first);
        report::Grid().setCurrentCell(1, 1);
        findWithEnter(QStringLiteral("Retir"));
        ASSERT_EQ(current(), std::make_pair(13, 1));
        // Group totals only: the new report's detail lines are hidden.
        ShowReport({"Cash", "Brokerage", "Retirement", "Total Investments", "Bank"});
        auto& g = report::Grid();
        g.setRowHidden(1, true);
        g.setRowHidden(2, true);
        if (QString(c.current) == "shown") g.setCurrentCell(4, 2);
        else if (QString(c.current) == "hidden") g.setCurrentCell(1, 1);
        else g.setCurrentCell(-1, -1);
        ui->clearShown();
        if (c.next) window->mnuEditFindNext->trigger();
        else findWithEnter(QString());
        EXPECT_TRUE(ui->shown().isEmpty()) << (ui->shown().isEmpty() ? "" : ui->shown()[0].text.toStdString());
        EXPECT_EQ(current(), std::make_pair(3, 1));
    }
}
