// A statement run for a family cancelled in the progress window as the second member starts: the run ends without
// a box and is not reported complete, the first member's report stays whole and the second left no rows.
#include <gtest/gtest.h>

#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/FiscalCalendar.h"
#include "app/Progress.h"
#include "platform/ReportGrid.h"
#include "platform/ScriptedUiService.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"
#include "report/ReportLists.h"
#include "report/ReportRun.h"
#include "StatementBooks.h"

using namespace stmttest;

namespace {

// A progress window whose user presses Cancel at the first item it reports. The run opens a window for every
// member of a family run of a single-entity statement and closes it after the member; the UI below hands out a
// cancelling one from the second member on.
class CancellingWindow : public platform::RecordedProgressWindow {
public:
    explicit CancellingWindow(bool cancelling) : cancelling_(cancelling) {}
    void setLine(int index, const QString& text) override {
        RecordedProgressWindow::setLine(index, text);
        if (index == 2 && cancelling_) cancel();
    }

private:
    bool cancelling_;
};

class CancellingUi : public platform::ScriptedUiService {
public:
    std::unique_ptr<platform::ProgressWindow> createProgressWindow() override {
        return std::make_unique<CancellingWindow>(++windows >= 2);
    }
    int windows = 0;
};

// A progress window that logs every line and bar it is given into its UI's log.
struct ProgressLog {
    QStringList lines;
    std::vector<int> bars;
};

class LoggingWindow : public platform::RecordedProgressWindow {
public:
    explicit LoggingWindow(ProgressLog& log) : log_(log) {}
    void setLine(int index, const QString& text) override {
        RecordedProgressWindow::setLine(index, text);
        log_.lines << text;
    }
    void setBar(int percent) override {
        RecordedProgressWindow::setBar(percent);
        log_.bars.push_back(percent);
    }

private:
    ProgressLog& log_;
};

class LoggingUi : public platform::ScriptedUiService {
public:
    std::unique_ptr<platform::ProgressWindow> createProgressWindow() override {
        return std::make_unique<LoggingWindow>(log);
    }
    ProgressLog log;
};

bool RunForFamily(int group, int report) {
    report::run::RunChoice choice;
    choice.group = group;
    choice.familyChosen = true;
    choice.chosenName = QStringLiteral("Tarrow Family");
    choice.reportNo = report;
    GLOBAL.Rpt.optFamily = true;
    GLOBAL.Rpt.optEntity = false;
    GLOBAL.Rpt.FamilyBoxText = choice.chosenName;
    const std::vector<int>& list = report::ReportList(group);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == report) choice.listPosition = int(i) + 1;
    return report::run::RunSelectedReport(report::run::kModeScreen, choice, report::run::RunHooks{});
}

// Rows whose first visible cell is the member's abbreviation.
int RowsOf(const QString& member) {
    const platform::ReportGrid& g = report::Grid();
    int n = 0;
    for (int r = 0; r < g.rows(); ++r)
        for (int c = 0; c < g.cols(); ++c)
            if (g.text(r, c).trimmed() == member) {
                ++n;
                break;
            }
    return n;
}

bool GridHolds(const QString& text) {
    const platform::ReportGrid& g = report::Grid();
    for (int r = 0; r < g.rows(); ++r)
        for (int c = 0; c < g.cols(); ++c)
            if (g.text(r, c).trimmed() == text) return true;
    return false;
}

}  // namespace

TEST(StatementCancel, FamilyRunCancelledInTheSecondMember) {
    StatementBook book(platform::Backend::Access, true);
    STMT_REQUIRE_BOOK(book);
    auto owned = std::make_unique<CancellingUi>();
    CancellingUi* ui = owned.get();
    platform::setUi(std::move(owned));
    app::ResetProgressForTests();
    report::RegisterBuiltInEngines();
    InitCommonArea();
    app::SetPeriodNames(GLOBAL.sMonthNames);
    GLOBAL.ICommon[0] = 1;
    GLOBAL.ICommon[15] = 12;
    GLOBAL.bSQLMode = true;
    report::BuildReportLists(false, false);
    GLOBAL.ICommon[107] = 12;
    GLOBAL.ICommon[108] = 2008;
    GLOBAL.ICommon[109] = 2008;

    for (const auto& [group, report] : {std::pair{2, 13}, std::pair{1, 4}}) {
        SCOPED_TRACE(report);
        app::ResetProgressForTests();
        ui->windows = 0;
        report::Grid().clear();
        report::SetUsedRowCount(0);
        EXPECT_FALSE(RunForFamily(group, report));
        EXPECT_TRUE(ui->shown().empty()) << ui->shown().front().text.toStdString();
        EXPECT_FALSE(GLOBAL.Rpt.ReportMenusEnabled);
        // The household came first and is whole; the trust, cancelled at its first progress item, left no half
        // report, and the woodworks after it never ran.
        EXPECT_GT(RowsOf(QStringLiteral("TARROW")), 10);
        EXPECT_EQ(RowsOf(QStringLiteral("TFT")), 0);
        EXPECT_TRUE(GridHolds(group == 2 ? QStringLiteral("Total LIABILITIES and Net Worth") : QStringLiteral("NET INCOME (100%)")));
        EXPECT_EQ(RowsOf(QStringLiteral("WOOD")), 0);
        EXPECT_EQ(app::CurrentProgressWindow(), nullptr);
    }
    app::ResetProgressForTests();
}

// A consolidated statement over a family keeps one progress window for the run: it opens with the family's name,
// and every later member says which of how many it is, with the share of the members done.
TEST(StatementCancel, ConsolidatedRunCountsItsMembers) {
    StatementBook book(platform::Backend::Access, true);
    STMT_REQUIRE_BOOK(book);
    auto owned = std::make_unique<LoggingUi>();
    LoggingUi* ui = owned.get();
    platform::setUi(std::move(owned));
    app::ResetProgressForTests();
    report::RegisterBuiltInEngines();
    InitCommonArea();
    app::SetPeriodNames(GLOBAL.sMonthNames);
    GLOBAL.ICommon[0] = 1;
    GLOBAL.ICommon[15] = 12;
    GLOBAL.bSQLMode = true;
    report::BuildReportLists(false, false);
    GLOBAL.ICommon[107] = 12;
    GLOBAL.ICommon[108] = 2008;
    GLOBAL.ICommon[109] = 2008;
    report::Grid().clear();
    report::SetUsedRowCount(0);
    EXPECT_TRUE(RunForFamily(2, 31));
    EXPECT_TRUE(ui->log.lines.contains(QStringLiteral("Tarrow Family"))) << ui->log.lines.join(u'|').toStdString();
    int second = -1, third = -1;
    for (int i = 0; i < ui->log.lines.size(); ++i) {
        if (ui->log.lines[i].endsWith(QStringLiteral("\r\n2 of 3 Entities"))) second = i;
        if (ui->log.lines[i].endsWith(QStringLiteral("\r\n3 of 3 Entities"))) third = i;
    }
    EXPECT_GE(second, 0) << ui->log.lines.join(u'|').toStdString();
    EXPECT_GT(third, second);
    EXPECT_NE(std::find(ui->log.bars.begin(), ui->log.bars.end(), 67), ui->log.bars.end());
    app::ResetProgressForTests();
}
