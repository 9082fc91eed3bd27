// The report's writers behind the report module's hooks: the hand-over to the printer control in its phases with
// the error box naming the phase, the orientation a report prints in, and Save As through the installed writers.
#include <gtest/gtest.h>

#include <QProcess>

#include "OutputTools.h"
#include "SampleGrid.h"
#include "app/CommonArea.h"
#include "output/gui/GridPdfExport.h"
#include "output/gui/GuiReportWriters.h"
#include "output/GridTextExport.h"
#include "output/gui/RenderedDocument.h"
#include "output/ReportOutput.h"
#include "platform/ErrorBox.h"
#include "platform/RichText.h"
#include "report/ReportGridInterface.h"
#include "report/SavedReportFiles.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

using namespace output;

namespace {

// These tests drive the report output through state shared by the whole process: the report grid,
// the settings and hooks in GLOBAL.Rpt, and the printer control. SetUp fills the grid and both
// page texts, then installs the writers. A test sets the print options it depends on, calls an
// entry point, and reads the result from the control, the scripted message boxes or a saved file.
// TearDown leaves GLOBAL.Rpt.Print as the test set it.
class ReportOutput : public ::testing::Test {
protected:
    void SetUp() override {
        outputtest::FillSampleGrid(report::Grid());
        GLOBAL.Rpt.HeaderRtf = platform::BuildRtfText("\\qc Tarrow Farm\\par ", {});
        GLOBAL.Rpt.FooterRtf = platform::BuildRtfText("\\qc  Page %d \\par ", {});
        InstallReportWriters();
    }
    // The hooks and the control outlive the fixture, so without this a replaced hook, such as a
    // throwing RenderToPrinter, would still be in place for later tests.
    void TearDown() override {
        GLOBAL.Rpt.ExportReport = nullptr;
        GLOBAL.Rpt.SavePdfFile = nullptr;
        GLOBAL.Rpt.RenderToPrinter = nullptr;
        GLOBAL.Rpt.PrepareReportForPrinter = nullptr;
        ReportPrinterControl() = {};
    }
    TempFolders folders;
    ScopedScriptedUi ui;
};

}  // namespace

TEST_F(ReportOutput, ThePrinterControlGetsOrientationBoxesAndTheGrid) {
    GLOBAL.Rpt.Print.Orientation = 2;
    GLOBAL.Rpt.Print.GridLines = 1;
    GLOBAL.Rpt.Print.Border = 0;
    GLOBAL.Rpt.Print.PaperSize = "Legal, 8.5 x 14 in.";
    // Only the callback sets this, so it shows whether the hand-over ran through to its last step.
    bool phaseE = false;
    PrepareReportForPrinter([&] { phaseE = true; });
    const ReportPrintSettings& control = ReportPrinterControl();
    EXPECT_EQ(control.orientation, 2);
    EXPECT_EQ(control.page.pageSize().id(), QPageSize::Legal);
    EXPECT_EQ(control.headerRtf, GLOBAL.Rpt.HeaderRtf);
    EXPECT_EQ(control.footerRtf, GLOBAL.Rpt.FooterRtf);
    EXPECT_EQ(control.grid, GLOBAL.Rpt.faReport);
    // GridLines is 1 and Border is 0, so the two expected flags differ and swapping them would
    // fail here.
    EXPECT_TRUE(control.printFlags[0]);
    EXPECT_FALSE(control.printFlags[1]);
    EXPECT_TRUE(phaseE);
    EXPECT_TRUE(ui->shown().isEmpty());
}

TEST_F(ReportOutput, AFailingPhaseNamesItsLetterAndAbortStopsTheRest) {
    // This must follow SetUp, which installs the real writers; the replacement then makes the
    // hand-over fail in phase D.
    GLOBAL.Rpt.RenderToPrinter = [](platform::ReportGrid&, const std::array<bool, 3>&, const std::array<bool, 5>&) {
        throw platform::RuntimeError(482, "Printer error");
    };
    for (const char* answer : {"Ignore", "Abort"}) {
        bool phaseE = false;
        // The answer is queued before the call because the error box opens during it.
        ui->addAnswers({answer});
        PrepareReportForPrinter([&] { phaseE = true; });
        ASSERT_FALSE(ui->shown().isEmpty());
        // The list of shown boxes carries over from the first answer to the second, so the newest
        // box is the one to check.
        EXPECT_EQ(ui->shown().last().text,
                  platform::StandardErrorText(482, "Printer error", "while setting report to printer in phaseD"));
        // Ignore carries on to the callback after the failed phase, while Abort returns without
        // reaching it.
        EXPECT_EQ(phaseE, QString(answer) == "Ignore") << answer;
    }
}

TEST_F(ReportOutput, OrientationTurnsToLandscapeOnlyWhenSmartPrintMayAndTheGridIsTooWide) {
    const QPageLayout letter(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0.5, 0.5, 0.5, 0.5),
                             QPageLayout::Inch);
    // With orientation 1, landscape needs all three of smart, landscape and wide; rows two to four
    // each drop one. Orientation 2 gives landscape even with all three off.
    const struct {
        int orientation;
        bool smart, landscape, wide;
        QPageLayout::Orientation expected;
    } cases[] = {
        {1, true, true, true, QPageLayout::Landscape},  // 15,600 twips against 7.5 inches (10,800)
        {1, false, true, true, QPageLayout::Portrait},
        {1, true, false, true, QPageLayout::Portrait},
        {1, true, true, false, QPageLayout::Portrait},  // 6,000 twips fit
        {2, false, false, false, QPageLayout::Landscape},
    };
    for (const auto& c : cases) {
        // The other columns add up to 3,600 twips, so 12,000 here makes 15,600 and 2,400 makes
        // 6,000. The limit is the 8.5 inch page less two half-inch margins, at 1,440 twips an
        // inch.
        report::Grid().setColWidth(3, c.wide ? 12000 : 2400);
        ReportPrintSettings settings;
        settings.orientation = c.orientation;
        settings.grid = GLOBAL.Rpt.faReport;
        // Only the second and fourth flags vary between the cases; the others stay on.
        settings.pageFlags = {true, c.smart, true, c.landscape, true};
        EXPECT_EQ(PrintOrientation(settings, letter), c.expected)
            << c.orientation << c.smart << c.landscape << c.wide;
    }
}

TEST_F(ReportOutput, SaveAsGoesThroughTheInstalledWriters) {
    const QString txt = folders.inHome("r.txt");
    report::SaveReportAs(txt);
    // Comparing with a direct GridAsText call checks which writer the .txt ending selects, not the
    // text format itself.
    EXPECT_EQ(TempFolders::read(txt), GridAsText(txt, report::Grid()));

    const QString pdf = folders.inHome("r.pdf");
    report::SaveReportAs(pdf);
    EXPECT_TRUE(TempFolders::read(pdf).startsWith("%PDF-"));

    // TValue files belong to the return-on-investment calculation: without its writer the save fails loudly.
    EXPECT_THROW(report::SaveReportAs(folders.inHome("r.tv5")), platform::RuntimeError);
    // The refused save must not leave an empty or partial file behind.
    EXPECT_FALSE(QFile::exists(folders.inHome("r.tv5")));
}

// Save As of a workbook: the report's heading lines stand above the grid, the grid's amounts are numbers.
TEST_F(ReportOutput, SaveAsWorkbookPutsTheHeadingLinesAboveTheGrid) {
    const QString xlsx = folders.inHome("r.xlsx");
    report::SaveReportAs(xlsx);
    const QString unzip = outputtest::Tool("unzip");
    REQUIRE_TOOL(unzip, "unzip");
    const auto cells = outputtest::WorkbookCells(unzip, xlsx);
    ASSERT_EQ(cells.count("A1"), 1u);
    EXPECT_EQ(cells.at("A1").value, QStringLiteral("Tarrow Farm"));
    // Stays 0 when no "Account" cell turns up in rows 2 to 5, so the check below also catches a
    // missing grid.
    int heading = 0;
    for (int row = 2; row <= 5 && heading == 0; ++row) {
        const auto it = cells.find(QStringLiteral("A%1").arg(row));
        if (it != cells.end() && it->second.value == QLatin1String("Account")) heading = row;
    }
    ASSERT_GT(heading, 2) << "an empty row between the heading lines and the grid";
    // The first data row follows the column headings: headings in row 3 put this amount in B4.
    const auto amount = cells.find(QStringLiteral("B%1").arg(heading + 1));
    ASSERT_NE(amount, cells.end());
    EXPECT_EQ(amount->second.kind, QStringLiteral("n"));
    EXPECT_DOUBLE_EQ(amount->second.value.toDouble(), -12.5);
}

TEST_F(ReportOutput, SaveAsPdfConvertsTheFittedDocument) {
    // Too wide for a portrait page, even with narrowed columns: with Change to Landscape the file is landscape.
    report::Grid().setColWidth(3, 14000);
    // Only ChgLandscape differs between the two runs, so a change in the page comes from it.
    for (int landscape : {0, 1}) {
        GLOBAL.Rpt.Print.Orientation = 0;
        GLOBAL.Rpt.Print.SmartPrint = true;
        GLOBAL.Rpt.Print.ReduceColWidth = 0;
        GLOBAL.Rpt.Print.ChgLandscape = landscape;
        GLOBAL.Rpt.Print.ReduceFontSize = 0;
        const QString pdf = folders.inHome(QStringLiteral("wide%1.pdf").arg(landscape));
        report::SaveReportAs(pdf);
        // The document counts portrait as 0 and landscape as 1, unlike the print settings, where 2
        // is landscape.
        EXPECT_EQ(ReportDocument().Orientation, landscape);
        EXPECT_EQ(report::Grid().colWidth(3), 14000);  // the screen keeps its width
        const QString pdfinfo = outputtest::Tool("pdfinfo");
        REQUIRE_TOOL(pdfinfo, "pdfinfo");
        QProcess p;
        p.start(pdfinfo, {pdf});
        p.waitForFinished(30000);
        // The page size is in points, 72 to the inch: Letter is 8.5 x 72 = 612 by 11 x 72 = 792,
        // and landscape swaps the two.
        EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(landscape ? "792 x 612" : "612 x 792"))
            << landscape;
    }
}

TEST(PrintPage, PaperAndMarginsOfThePrintOptions) {
    // Unit 1 reads the margin texts as inches, with or without an inch mark, and unit 2 as
    // centimetres: a left margin of 5.08 becomes 2 inches. An unrecognised paper name falls back
    // to Letter.
    const struct {
        const char* paper;
        int unit;
        const char *top, *left, *right, *bottom;
        QPageSize::PageSizeId id;
        QMarginsF margins;  // inches: left, top, right, bottom
    } cases[] = {
        // The settings' defaults: margins of 0 become the quarter inch printers reach.
        {"", 1, "1.2\"", "0\"", "0\"", ".8\"", QPageSize::Letter, {0.25, 1.2, 0.25, 0.8}},
        {"A4, 210 x 297 mm", 2, "2.54", "5.08", "1", "0", QPageSize::A4, {2, 1, 1 / 2.54, 0.25}},
        {"Unknown paper", 1, "1", "1", "1", "1", QPageSize::Letter, {1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        // The margins go in as top, left, right, bottom, whereas QMarginsF takes left, top, right,
        // bottom.
        const QPageLayout layout = PageLayoutOfPrintOptions(c.paper, c.unit, c.top, c.left, c.right, c.bottom);
        EXPECT_EQ(layout.pageSize().id(), c.id) << c.paper;
        const QMarginsF m = layout.margins(QPageLayout::Inch);
        EXPECT_NEAR(m.left(), c.margins.left(), 0.01) << c.paper;
        EXPECT_NEAR(m.top(), c.margins.top(), 0.01) << c.paper;
        EXPECT_NEAR(m.right(), c.margins.right(), 0.01) << c.paper;
        EXPECT_NEAR(m.bottom(), c.margins.bottom(), 0.01) << c.paper;
    }
}
