#include <gtest/gtest.h>

#include "app/CommonArea.h"
#include "app/IniFiles.h"
#include "app/MainSettingsFile.h"
#include "platform/ReportGrid.h"
#include "report/GridPreparation.h"
#include "report/ReportGridInterface.h"
#include "report/ReportSettingsFile.h"
#include "report/TestEngine.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

using namespace Report;

namespace {

class GridPreparation : public ::testing::Test {
protected:
    TempFolders folders;
    ScopedScriptedUi ui;
    void SetUp() override {
        GLOBAL.Rpt.optEntity = true;
        GLOBAL.Rpt.EntityBoxText = "Tarrow";
        GLOBAL.Rpt.ReportNameLabel = "Payees by Category";
    }
    void Run() {
        ClearReportGrid();
        testengine::TestEngine engine;
        engine.Run("Tarrow");
        FinishReportGrid();
    }
    void Write(const QString& key, const QString& value) {
        WinIni::WriteIniKey("Payees by Category", key, value, ReportSettingsFile());
    }
    QStringList Headings() {
        QStringList out;
        for (int c = 1; c < Grid().cols(); ++c) out << Grid().text(0, c);
        return out;
    }
    QStringList Column(int col) {
        QStringList out;
        for (int r = 1; r < Grid().rows(); ++r) out << Grid().displayText(r, col);
        return out;
    }
};

}  // namespace

TEST_F(GridPreparation, WithoutASectionTheEngineLayoutStaysAutoFitted) {
    Run();
    EXPECT_EQ(Headings(), (QStringList{"Payee", "Category", "Amount"}));
    EXPECT_EQ(Grid().text(0, 0), "   ");
    EXPECT_GT(Grid().colWidth(1), 0);
    EXPECT_EQ(Grid().rows(), 9);
    EXPECT_TRUE(ui->shown().isEmpty());
}

TEST_F(GridPreparation, LayoutWrittenAndAppliedToTheNextRun) {
    Run();
    // The user's changes, written as the report window writes them.
    int errorShown = 0;
    SetColumnWidth(3, 1440);
    WriteColWidths(3, 3, errorShown);
    WriteColName(2, "   ", errorShown);
    Grid().moveColumn(3, 1);
    WriteColOrder(errorShown);
    WriteColSortSetting("0A", errorShown);
    WriteShowTotalsSetting(1, errorShown);

    Run();
    EXPECT_EQ(Grid().column(1).key, "3");
    EXPECT_EQ(Grid().column(2).key, "1");
    EXPECT_EQ(Grid().column(3).key, "2");
    EXPECT_EQ(Grid().colWidth(1), 1440);
    EXPECT_EQ(Headings(), (QStringList{"Amount", "Payee", ""}));
    EXPECT_TRUE(GLOBAL.Rpt.ShowTotals);
    // Roles and sorts are saved by position of the fresh report: position 2 is the category column (key 2),
    // which now stands at position 3. Sorted by it, the spacer line (no category) came first and was removed
    // as blank; then Show Totals replaced the engine's lines.
    EXPECT_EQ(Grid().column(3).sort, platform::SortGenericAscending);
    EXPECT_EQ(Grid().column(1).sort, platform::SortNone);
    const QStringList payees = Column(2);
    EXPECT_EQ(payees.mid(0, 2), (QStringList{"Grocer", "Baker"}));
    EXPECT_FALSE(payees.contains(" "));
    EXPECT_FALSE(payees.contains("Total Food"));
    EXPECT_TRUE(Column(3).contains("Total Food"));
    EXPECT_TRUE(Column(1).contains("1,030.50"));
}

TEST_F(GridPreparation, ColumnOrderBeyondTheColumnCountIsReported) {
    Write("ColOrder", " 2 9");
    Run();
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text, "New column position ( 9) exceeds number of columns ( 3) for Column ( 2) Payee");
    EXPECT_EQ(Headings(), (QStringList{"Category", "Payee", "Amount"}));
}

TEST_F(GridPreparation, KeyZeroWidthAndShowTotalsOff) {
    Write("ColWidth0", "500");
    Write("ShowTotals", "0");
    GLOBAL.Rpt.ShowTotals = true;
    ClearReportGrid();
    testengine::TestEngine engine;
    engine.Run("Tarrow");
    GLOBAL.Rpt.ShowTotals = true;  // ticked while the saved value is "0"
    FinishReportGrid();
    EXPECT_EQ(Grid().colWidth(0), 500);  // Entity mode: the fixed column
    EXPECT_FALSE(GLOBAL.Rpt.ShowTotals);
    EXPECT_EQ(Column(1), (QStringList{"Grocer", "Baker", " ", "Landlord"}));
}

TEST_F(GridPreparation, BodyFontFromTheReportSetupAndTheSavedLayout) {
    WinIniQXbas::WriteSuiteIni("Report Setup", "FontName", "Courier New");
    WinIniQXbas::WriteSuiteIni("Report Setup", "FontSize", "11");
    Run();
    EXPECT_EQ(Grid().font().name, "Courier New");
    EXPECT_EQ(Grid().font().size, 11);
    EXPECT_FALSE(Grid().font().bold);
    Write("BodyFontName", "Arial");
    Write("BodyFontBold", "True");
    Write("BodyBackColor", "12632256");
    Run();
    EXPECT_EQ(Grid().font().name, "Arial");
    EXPECT_EQ(Grid().font().size, 11);
    EXPECT_TRUE(Grid().font().bold);
    EXPECT_EQ(Grid().font().backColor, 12632256);
    ResetBodyFont();
    Run();
    EXPECT_EQ(Grid().font().name, "Courier New");
}
