#include <gtest/gtest.h>

#include "app/CommonArea.h"
#include "app/IniFiles.h"
#include "report/CustomReports.h"
#include "report/ReportGridInterface.h"
#include "report/ReportHeading.h"
#include "report/ReportSettingsFile.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

using namespace report;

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
        app::settings::WriteIniKey(titles[i - 1], "ColOrder", QStringLiteral(" %1").arg(i), ReportSettingsFile());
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

namespace {

// The report on screen: income statement of group 1, report number 3, with a layout of its own; the selection
// dialog's report list as a plain list of lines showing group `shown`.
class CustomReportCommands : public ::testing::Test {
protected:
    TempFolders folders;
    ScopedScriptedUi ui;
    QStringList list{"Income Statement", "Income Statement - Budget", "Cash Flow"};
    int shown = 1;
    int fits = 0;
    const QString section = "Report Group:Income && Cash Flow";

    void SetUp() override {
        GLOBAL.Rpt.optEntity = true;
        GLOBAL.Rpt.EntityBoxText = "Tarrow";
        GLOBAL.IReportMenu = 1;
        GLOBAL.JTITLE = 3;
        SetCurrentReportGroup(1);
        QStringList parts(80);
        parts[1] = "Dec 12, 2026";
        parts[3] = "Income Statement";
        BuildReportHeading("Income Statement", parts, {"", "  2  1  3"});  // groups 1 and 2 use layout 1
        app::settings::WriteIniKey("Income Statement", "ColOrder", " 2 1", ReportSettingsFile());
        GLOBAL.Rpt.ReportListLines = [this] { return list; };
        GLOBAL.Rpt.AddReportListLine = [this](const QString& line) { list << line; };
        GLOBAL.Rpt.RemoveReportListLine = [this](int i) { list.removeAt(i); };
        GLOBAL.Rpt.SelectedReportGroup = [this] { return shown; };
        GLOBAL.Rpt.FitReportCaption = [this] { ++fits; };
    }
    QString Key(const QString& sect, const QString& key) {
        return app::settings::ReadIniDefault(sect, key, QString(), ReportSettingsFile());
    }
};

}  // namespace

TEST_F(CustomReportCommands, AddListsTheReportAndRetitlesTheOneOnScreen) {
    ui->addAnswers({"text:My Income", "text:Other View"});
    // The run's caption: the title and the entity it ran for; the new title takes the old one's place.
    report::SetReportCaption("Income Statement - Hollis & Mae Tarrow");
    AddCustomReport();
    EXPECT_EQ(ReadCustomReportName(section, 1), "My Income");
    EXPECT_EQ(ReadCustomReportJtitle(section, 1), 3);
    EXPECT_EQ(Key("My Income", "ColOrder"), "2 1");  // the layout copied under the new title
    EXPECT_EQ(GLOBAL.Rpt.ReportNameLabel, "My Income");
    EXPECT_EQ(GLOBAL.Rpt.ReportCaption, "My Income - Hollis & Mae Tarrow");
    EXPECT_EQ(GLOBAL.Rpt.HeadingParts[3], "My Income");
    EXPECT_TRUE(GLOBAL.Rpt.HeaderRtf.contains("My Income")) << GLOBAL.Rpt.HeaderRtf.toStdString();
    EXPECT_EQ(fits, 1);
    EXPECT_EQ(list.mid(3), (QStringList{kCustomReportsSeparator, "My Income"}));
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].kind, "input");
    EXPECT_EQ(ui->shown()[0].title, "Add New Report");
    EXPECT_EQ(ui->shown()[0].text, "Enter New Report Title:");

    AddCustomReport();  // the second one: no second separator
    EXPECT_EQ(ReadCustomReportName(section, 2), "Other View");
    EXPECT_EQ(GLOBAL.Rpt.ReportCaption, "Other View - Hollis & Mae Tarrow");
    EXPECT_EQ(Key("Other View", "ColOrder"), "2 1");  // copied from "My Income", the report then on screen
    EXPECT_EQ(list.mid(3), (QStringList{kCustomReportsSeparator, "My Income", "Other View"}));
}

TEST_F(CustomReportCommands, RefusedTitles) {
    int errorShown = 0;
    WriteCustomReportEntry(section, 1, "Saved One", 4, errorShown);
    app::settings::WriteIniKey("Saved One", "ColOrder", " 2 1", ReportSettingsFile());  // its own layout saved
    // The saved layout of a report of another group: a title of that name would replace it.
    app::settings::WriteIniKey("Balance Sheet Analysis", "ColOrder", " 3 1 2", ReportSettingsFile());
    const QString lf = "\r\n";
    struct Case {
        QString typed;
        QString box;
    } cases[] = {
        {" income statement ", "Report title:" + lf + " income statement " + lf + "same name as existing report." + lf +
                                   "Use different name for report."},
        {"   ", "Report title:" + lf + "   " + lf + "same name as existing report." + lf +
                   "Use different name for report."},
        {"SAVED ONE", "Report title:" + lf + "SAVED ONE" + lf + "already exists." + lf +
                          "Use different name for report."},
        {"A]B", "Report title:" + lf + "A]B" + lf + "cannot be used as a report title." + lf +
                    "Use different name for report."},
        {"Balance Sheet Analysis", "Report title:" + lf + "Balance Sheet Analysis" + lf +
                                       "same name as existing report." + lf + "Use different name for report."},
    };
    for (const auto& c : cases) {
        ui->clearShown();
        ui->addAnswers({"text:" + c.typed});
        AddCustomReport();
        ASSERT_EQ(ui->shown().size(), 2) << c.typed.toStdString();
        EXPECT_EQ(ui->shown()[1].text, c.box);
        EXPECT_EQ(ui->shown()[1].title, GLOBAL.sTitle);
    }
    EXPECT_EQ(ReadCustomReportName(section, 2), "");
    EXPECT_EQ(GLOBAL.Rpt.ReportNameLabel, "Income Statement");
    EXPECT_EQ(Key("Balance Sheet Analysis", "ColOrder"), "3 1 2");  // the other report's layout is untouched
    EXPECT_EQ(list.size(), 3);

    // Cancel ends the command; a report without a group has nowhere to go.
    ui->clearShown();
    ui->addAnswers({"cancel"});
    AddCustomReport();
    EXPECT_EQ(ui->shown().size(), 1);
    // ... and is told so before a title is asked for.
    SetCurrentReportGroup(0);
    ui->clearShown();
    AddCustomReport();
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown().last().text, "No new report to add.");
}

TEST_F(CustomReportCommands, AddingWhileTheDialogShowsAnotherGroupLeavesItsList) {
    shown = 6;
    list = {"Transactions by Account"};
    ui->addAnswers({"text:My Income"});
    AddCustomReport();
    EXPECT_EQ(ReadCustomReportName(section, 1), "My Income");
    EXPECT_EQ(list, QStringList{"Transactions by Account"});
}

TEST_F(CustomReportCommands, DeleteOffersTheGroupsReportsAndAsks) {
    int errorShown = 0;
    WriteCustomReportEntry(section, 1, "Mine A", 3, errorShown);
    WriteCustomReportEntry(section, 2, "Mine B", 5, errorShown);
    app::settings::WriteIniKey("Mine B", "ColOrder", " 1", ReportSettingsFile());
    list << kCustomReportsSeparator << "Mine A" << "Mine B";

    // "Delete All", Cancel and a "No" delete nothing.
    for (const QStringList& answers : {QStringList{"delete all"}, QStringList{"cancel"}, QStringList{"2", "No"}}) {
        ui->addAnswers(answers);
        DeleteCustomReport();
        EXPECT_EQ(ReadCustomReportName(section, 2), "Mine B");
    }
    ui->clearShown();
    ui->addAnswers({"2", "Yes"});
    DeleteCustomReport();
    ASSERT_EQ(ui->shown().size(), 2);
    EXPECT_EQ(ui->shown()[0].kind, "list");
    EXPECT_EQ(ui->shown()[0].title, "Delete Report");
    EXPECT_EQ(ui->shown()[0].buttons, (QStringList{"Mine A", "Mine B"}));
    EXPECT_EQ(ui->shown()[0].defaultButton, "Mine A");
    EXPECT_EQ(ui->shown()[1].text, "Delete report?\r\nMine B");
    EXPECT_EQ(ui->shown()[1].title, "Delete Report");
    EXPECT_EQ(ui->shown()[1].defaultButton, "No");
    EXPECT_EQ(ReadCustomReportName(section, 2), "");
    EXPECT_EQ(Key("Mine B", "ColOrder"), "");
    EXPECT_EQ(list.mid(3), (QStringList{kCustomReportsSeparator, "Mine A"}));

    ui->addAnswers({"1", "Yes"});  // the last one takes the separator with it
    DeleteCustomReport();
    EXPECT_EQ(list.size(), 3);
    ui->clearShown();
    DeleteCustomReport();
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text, "No custom reports to delete for\r\nReport Group:Income & Cash Flow");
}

TEST_F(CustomReportCommands, DeletingWhileAnotherGroupIsShownLeavesItsList) {
    int errorShown = 0;
    WriteCustomReportEntry(section, 1, "Mine A", 3, errorShown);
    shown = 6;
    list = {"Transactions by Account", kCustomReportsSeparator, "Mine A"};  // group 6 has one of the same name
    ui->addAnswers({"1", "Yes"});
    DeleteCustomReport();
    EXPECT_EQ(ReadCustomReportName(section, 1), "");
    EXPECT_EQ(list.size(), 3);
}

// A settings file that cannot be written (a full disk) shows its box once per command, however many of the
// command's writes fail.
TEST_F(CustomReportCommands, AFullDiskShowsOneBoxPerCommand) {
    int errorShown = 0;
    for (int i = 1; i <= 3; ++i) {
        const QString title = QStringLiteral("Mine %1").arg(i);
        WriteCustomReportEntry(section, i, title, i, errorShown);
        app::settings::WriteIniKey(title, "ColOrder", " 1", ReportSettingsFile());
    }
    ASSERT_EQ(errorShown, 0);
    ui->clearShown();
    auto boxes = [this] {
        int n = 0;
        for (const auto& shown : ui->shown()) n += shown.kind == "box" ? 1 : 0;
        return n;
    };
    {
        FileSizeLimit full(16);
        ui->addAnswers({"text:My Income"});
        AddCustomReport();  // the entry and the copied layout fail
        EXPECT_EQ(boxes(), 1);
        ui->clearShown();
        RemoveCustomReport(section, 1);  // the layout section and the moved entries fail
        EXPECT_EQ(boxes(), 1);
    }
    EXPECT_EQ(ReadCustomReportName(section, 1), "Mine 1");  // nothing was written
    EXPECT_EQ(Key("My Income", "ColOrder"), "");
}

TEST(CustomReports, SectionsAndListLines) {
    TempFolders folders;
    EXPECT_EQ(CustomReportSection(1), "Report Group:Income && Cash Flow");
    EXPECT_EQ(CustomReportSection(10), "Report Group:Return on Investment");
    EXPECT_EQ(CustomReportSection(0), "");
    QStringList list{"Header line", "Mine", "Other", "Mine"};
    GLOBAL.Rpt.ReportListLines = [&] { return list; };
    GLOBAL.Rpt.RemoveReportListLine = [&](int i) { list.removeAt(i); };
    RemoveReportListItem("Mine");  // the last one
    EXPECT_EQ(list, (QStringList{"Header line", "Mine", "Other"}));
    RemoveReportListItem("Header line");  // line 0 is never removed
    EXPECT_EQ(list.size(), 3);
    EXPECT_TRUE(IsExistingReportName(" other"));
    EXPECT_FALSE(IsExistingReportName("Others"));
}
