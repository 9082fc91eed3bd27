// The progress window of the tax lists: a payee list stopped in it ends incomplete without a box, and the report
// window keeps the drill-down columns of the report before; the tax layouts name their account column; Schedule D
// names the period of a divided term.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "TaxListBooks.h"
#include "app/CommonArea.h"
#include "app/Progress.h"
#include "platform/ScriptedUiService.h"
#include "report/ReportGridInterface.h"

using namespace taxtest;

namespace {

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

// Keeps every text the run puts into the window.
class TextLog : public platform::RecordedProgressWindow {
public:
    explicit TextLog(QStringList& texts) : texts_(texts) {}
    void setLine(int index, const QString& text) override {
        RecordedProgressWindow::setLine(index, text);
        texts_ << text;
    }

private:
    QStringList& texts_;
};

class TextLogUi : public platform::ScriptedUiService {
public:
    std::unique_ptr<platform::ProgressWindow> createProgressWindow() override { return std::make_unique<TextLog>(texts); }
    QStringList texts;
};

class CancellingUi : public platform::ScriptedUiService {
public:
    std::unique_ptr<platform::ProgressWindow> createProgressWindow() override {
        return std::make_unique<CancellingWindow>(cancelling);
    }
    bool cancelling = true;
};

}  // namespace

TEST(TaxListCancel, AStoppedRunLeavesTheDrillDownColumnsAsTheyWere) {
    TaxListBook book(platform::Backend::Access);
    TAX_REQUIRE_BOOK(book);
    auto owned = std::make_unique<CancellingUi>();
    CancellingUi* ui = owned.get();
    platform::setUi(std::move(owned));
    app::ResetProgressForTests();
    report::SetAccountColumn(5);
    report::SetPayeeColumn(7);
    EXPECT_FALSE(RunReport(9, 1));
    EXPECT_TRUE(ui->shown().empty()) << ui->shown().front().text.toStdString();
    EXPECT_EQ(report::GetAccountColumn(), 5);
    EXPECT_EQ(report::GetPayeeColumn(), 7);
    // Run to its end, the list hands the report window its name column (2, after No) and no account column.
    ui->cancelling = false;
    app::ResetProgressForTests();
    EXPECT_TRUE(RunReport(9, 1));
    EXPECT_EQ(report::GetAccountColumn(), 0);
    EXPECT_EQ(report::GetPayeeColumn(), 2);
    app::ResetProgressForTests();
}

// Every tax layout hands the report window its text column, where the account names stand, as the account column
// of the drill-down (entity runs: the text column is 2 after the form line, quantity or TSJ column; the working
// interest summary's Property column is 1); the tax reports have no payee column.
TEST(TaxListDrillDown, TheTaxLayoutsHandTheirTextColumnAsTheAccountColumn) {
    TaxListBook book(platform::Backend::Access);
    TAX_REQUIRE_BOOK(book);
    const std::pair<int, long> cases[] = {{1, 2}, {3, 2}, {5, 2}, {7, 2}, {8, 2}, {34, 1}};
    for (const auto& [reportNo, column] : cases) {
        SCOPED_TRACE(reportNo);
        report::SetAccountColumn(9);
        report::SetPayeeColumn(9);
        ASSERT_TRUE(RunReport(3, reportNo)) << book.boxes().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(report::GetAccountColumn(), column);
        EXPECT_EQ(report::GetPayeeColumn(), 0);
    }
}

// A term divided by the rule change of 6 May 2003 names its period in the window: the caption, a blank and the
// period and last period of the year's periods, each as a number with its sign place (" 4 of  5").
TEST(TaxListProgress, ScheduleDNamesADividedTermsPeriod) {
    TaxListBook book(platform::Backend::Access);
    TAX_REQUIRE_BOOK(book);
    auto owned = std::make_unique<TextLogUi>();
    TextLogUi* ui = owned.get();
    platform::setUi(std::move(owned));
    app::ResetProgressForTests();
    ASSERT_TRUE(RunReport(3, 5));
    EXPECT_TRUE(ui->texts.contains(QStringLiteral(" Short-Term Capital Gains and Losses  4 of  5")))
        << ui->texts.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(ui->texts.contains(QStringLiteral(" Long-Term Capital Gains and Losses  5 of  5")));
    app::ResetProgressForTests();
}
