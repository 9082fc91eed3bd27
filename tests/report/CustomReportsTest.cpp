#include <gtest/gtest.h>

#include "app/CommonArea.h"
#include "app/IniFiles.h"
#include "report/CustomReports.h"
#include "report/ReportSettingsFile.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

using namespace Report;

TEST(CustomReports, DeletingTheSecondOfFourMovesTheLaterOnesDown) {
    TempFolders folders;
    ScopedScriptedUi ui;
    GLOBAL.Rpt.optEntity = true;
    GLOBAL.Rpt.EntityBoxText = "Tarrow";
    const QString group = "Report Group:Income && Cash Flow";
    int errorShown = 0;
    const char* titles[] = {"Mine A", "Mine B", "Mine C", "Mine D"};
    for (int i = 1; i <= 4; ++i) {
        WriteCustomReportEntry(group, i, titles[i - 1], 10 + i, errorShown);
        WinIni::WriteIniKey(titles[i - 1], "ColOrder", QStringLiteral(" %1").arg(i), ReportSettingsFile());
    }
    GLOBAL.Rpt.ReportNameLabel = "Mine C";
    CopyReportSection("Mine C", "Mine E");
    EXPECT_EQ(ReadReportSetting("ColOrder"), "3");
    GLOBAL.Rpt.ReportNameLabel = "Mine E";
    EXPECT_EQ(ReadReportSetting("ColOrder"), "3");

    RemoveCustomReport(group, 2);
    EXPECT_EQ(ReadCustomReportName(group, 1), "Mine A");
    EXPECT_EQ(ReadCustomReportName(group, 2), "Mine C");
    EXPECT_EQ(ReadCustomReportJtitle(group, 2), 13);
    EXPECT_EQ(ReadCustomReportName(group, 3), "Mine D");
    EXPECT_EQ(ReadCustomReportJtitle(group, 3), 14);
    EXPECT_EQ(ReadCustomReportName(group, 4), "");
    EXPECT_EQ(ReadCustomReportJtitle(group, 4), 0);
    GLOBAL.Rpt.ReportNameLabel = "Mine B";
    EXPECT_EQ(ReadReportSetting("ColOrder"), "");  // its layout went
    GLOBAL.Rpt.ReportNameLabel = "Mine C";
    EXPECT_EQ(ReadReportSetting("ColOrder"), "3");  // kept under its name
    EXPECT_EQ(errorShown, 0);
    RemoveCustomReport(group, 7);  // no such entry: nothing
    EXPECT_EQ(ReadCustomReportName(group, 3), "Mine D");
}
