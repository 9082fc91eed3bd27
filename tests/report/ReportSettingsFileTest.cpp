/*
 * Covers the settings a report keeps on disk, in both directions. Writes go to an .opt file in the
 * home folder, named after the entity or family in GLOBAL.Rpt, under a section named after the
 * report, so changing those fields redirects the writes that follow. The writes share errorShown,
 * which turns to -1 when a failure has put up a box and stays 0 when a write is merely skipped.
 * Page setup runs the other way, from the ini files into GLOBAL.Rpt.Print, with the suite's
 * section standing in for a report without its own.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/CommonArea.h"
#include "app/IniFiles.h"
#include "app/MainSettingsFile.h"
#include "pickers/QualifierTables.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"
#include "report/ReportSettingsFile.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

using namespace report;

namespace {
class ReportSettings : public ::testing::Test {
protected:
    TempFolders folders;
    ScopedScriptedUi ui;
    // GLOBAL outlives a test, so the entity, report name and grid are set anew each time. The
    // family fields are not, and a test that uses them has to clear them.
    void SetUp() override {
        GLOBAL.Rpt.optEntity = true;
        GLOBAL.Rpt.EntityBoxText = "Hollis & Mae Tarrow";
        GLOBAL.Rpt.ReportNameLabel = "Payees by Category";
        Grid().clear(2, 1);
        SetColumnCount(3);
        for (int c = 1; c <= 3; ++c) Grid().setText(0, c, QStringLiteral("Col %1").arg(c));
    }
    // Carriage returns are dropped so that whole lines can be compared, including the blank some
    // numbers have after the equals sign.
    QStringList Lines() const {
        QString text = QString::fromUtf8(TempFolders::read(ReportSettingsFile()));
        text.remove(QLatin1Char('\r'));
        return text.split(QLatin1Char('\n'));
    }
};
}  // namespace

TEST_F(ReportSettings, LayoutKeysAsTheUserChangesThem) {
    EXPECT_EQ(ReportSettingsFile(), folders.inHome("Hollis & Mae Tarrow.opt"));
    int errorShown = 0;
    SetColumnWidth(3, 1440);
    WriteColWidths(3, 3, errorShown);
    // A name of blanks is stored as (blank), which keeps it distinct from the empty name written
    // next.
    WriteColName(2, "   ", errorShown);
    WriteColName(1, "", errorShown);
    // Column 3 moves to the front, so the order line lists the columns as they now stand: 3 1 2.
    Grid().moveColumn(3, 1);
    WriteColOrder(errorShown);
    WriteShowTotalsSetting(-1, errorShown);
    WriteRowHeight(0, errorShown);
    const QStringList lines = Lines();
    for (const char* line : {"[Payees by Category]", "ColWidth3= 1440", "ColName2=(blank)", "ColName1=",
                             "ColOrder= 3 1 2", "ShowTotals=1", "RowHeight= 0"})
        EXPECT_TRUE(lines.contains(QLatin1String(line))) << line << "\n" << lines.join("\n").toStdString();
    EXPECT_EQ(ReadShowTotalsSetting(), "1");
    EXPECT_EQ(ReadShowOnlyTotalLinesSetting(), "");
    // A reset does not remove the key: it reads back as -1 where 1440 stood.
    ResetColWidths(1, 3);
    EXPECT_EQ(ReadReportSetting("ColWidth3"), "-1");
    EXPECT_EQ(errorShown, 0);
    EXPECT_TRUE(ui->shown().isEmpty());
}

TEST_F(ReportSettings, NamesStayInTheProgramFolderAndBrokenSectionsAreNotWritten) {
    GLOBAL.Rpt.EntityBoxText = "../../etc/passwd";
    EXPECT_EQ(QFileInfo(ReportSettingsFile()).absolutePath(), QFileInfo(folders.home()).absoluteFilePath());
    GLOBAL.Rpt.EntityBoxText = "Tarrow";
    // The bracket and line break would close the section header early and open a second section,
    // so the write is skipped without a box.
    GLOBAL.Rpt.ReportNameLabel = "Bad]\r\n[Other";
    int errorShown = 0;
    WriteShowTotalsSetting(1, errorShown);
    EXPECT_FALSE(QFile::exists(ReportSettingsFile()));
    // No report shown yet (no name): nothing is written and no box says a write failed.
    for (const char* none : {"", "   "}) {
        GLOBAL.Rpt.ReportNameLabel = none;
        WriteShowTotalsSetting(1, errorShown);
        EXPECT_FALSE(QFile::exists(ReportSettingsFile()));
    }
    EXPECT_EQ(errorShown, 0);
    EXPECT_TRUE(ui->shown().isEmpty());
}

// A family of books made elsewhere may hold a NUL in its name. The system would take the file's name only up to it
// and write "Tarrow" in place of the family's own file; no settings file or qualifier table is written, and the
// box says so.
TEST_F(ReportSettings, ANameWithANulWritesNoFile) {
    GLOBAL.Rpt.optEntity = false;
    GLOBAL.Rpt.optFamily = true;
    GLOBAL.Rpt.FamilyBoxText = QStringLiteral("Tarrow") + QChar(u'\0') + QStringLiteral("Family");
    // Taken before the writes, hidden files included, so that a file under a shortened name would
    // show up as a difference at the end.
    const QStringList before = QDir(folders.home()).entryList(QDir::Files | QDir::Hidden);
    int errorShown = 0;
    WriteShowTotalsSetting(1, errorShown);
    EXPECT_EQ(errorShown, -1);
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_TRUE(ui->shown()[0].text.contains(QStringLiteral("Tarrow"))) << ui->shown()[0].text.toStdString();

    QString path, baseName;
    pickers::QualTableFilePath(path, baseName);
    // The table writer fails with a box of its own, the second one.
    EXPECT_FALSE(pickers::WriteQualifierTables(path, {pickers::QualifierTable{QStringLiteral("IRA"), {"IRA"}}}));
    EXPECT_EQ(ui->shown().size(), 2);
    EXPECT_EQ(QDir(folders.home()).entryList(QDir::Files | QDir::Hidden), before);
    // SetUp does not touch the family fields, so they would carry over into the next test.
    GLOBAL.Rpt.optFamily = false;
    GLOBAL.Rpt.FamilyBoxText.clear();
}

TEST_F(ReportSettings, PaperSizes) {
    // The lookup minds case: a4 is not found and falls back to 1, as empty text does.
    EXPECT_EQ(PaperSizeCode("A4"), 9);
    EXPECT_EQ(PaperSizeCode("a4"), 1);
    EXPECT_EQ(PaperSizeCode(""), 1);
    EXPECT_EQ(PaperSizeName(41), "German Legal Fanfold, 8.5 x 13 in.");
    EXPECT_EQ(PaperSizeName(19), "");
}

TEST_F(ReportSettings, PageSetupFromTheSectionOrTheSuiteDefaults) {
    app::settings::WriteSuiteIni("PageSetup", "GridLines", "1");
    app::settings::WriteSuiteIni("PageSetup", "MarginTop", "2\"");
    app::settings::WriteSuiteIni("PageSetup", "MoveAmt", "1");
    const QString file = ReportSettingsFile();
    app::settings::WriteIniKey("Own", "Orientation", "2", file);
    app::settings::WriteIniKey("Own", "MarginUnit", "cm", file);
    app::settings::WriteIniKey("Own", "MarginLeft", "1.5", file);

    ApplyPageSetup("Payees by Category", file);  // no own page setup: the suite's
    EXPECT_EQ(GLOBAL.Rpt.Print.GridLines, 1);
    EXPECT_EQ(GLOBAL.Rpt.Print.MarginTop, "2\"");
    // The suite's section has no MarginBottom, so a built-in default fills in.
    EXPECT_EQ(GLOBAL.Rpt.Print.MarginBottom, ".8\"");
    EXPECT_EQ(GLOBAL.Rpt.Print.MoveAmt, 1);
    EXPECT_EQ(MarginUnitFactor(), 1440);

    // Changed in between, then the same section again: nothing applied.
    GLOBAL.Rpt.Print.GridLines = 0;
    ApplyPageSetup("Payees by Category", file);
    EXPECT_EQ(GLOBAL.Rpt.Print.GridLines, 0);

    ApplyPageSetup("Own", file);
    EXPECT_EQ(GLOBAL.Rpt.Print.Orientation, 2);
    EXPECT_EQ(GLOBAL.Rpt.Print.GridLines, 0);  // the section's default
    EXPECT_EQ(GLOBAL.Rpt.Print.MoveAmt, 1);    // read from the suite's section only
    EXPECT_EQ(GLOBAL.Rpt.Print.MarginUnit, 2);
    // Twips per unit: 1440 to the inch, and 1440 / 2.54 rounds to 567 to the centimetre.
    EXPECT_EQ(MarginUnitFactor(), 567);
    EXPECT_EQ(GLOBAL.Rpt.Print.MarginLeft, "1.5");
    // A section with its own setup takes built-in defaults for its missing keys, not the suite's
    // 2".
    EXPECT_EQ(GLOBAL.Rpt.Print.MarginTop, "1.2\"");
    EXPECT_TRUE(GLOBAL.Rpt.Print.Centered);

    // Another section without its own: the suite's defaults again.
    ApplyPageSetup("Payees by Category", file);
    // Applying Own in between replaced the remembered section, so this one is applied afresh.
    EXPECT_EQ(GLOBAL.Rpt.Print.GridLines, 1);
}
