// The report setup store: the setup flags into settings word 36, the three report fonts in QXWIN.INI (defaults,
// partial sections, the written keys), the sample label, a text as rich text, the printer's font list, and a name
// with RTF's own characters in the heading and the PDF.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QLabel>

#include "OutputTools.h"
#include "SampleGrid.h"
#include "app/CommonArea.h"
#include "app/MainSettingsFile.h"
#include "output/gui/GridPdfExport.h"
#include "output/ReportHeadingTexts.h"
#include "output/ReportSetup.h"
#include "output/ui/ReportFontSample.h"
#include "platform/ReportGrid.h"
#include "platform/RichText.h"
#include "report/GridPreparation.h"
#include "report/ReportGridInterface.h"
#include "report/ReportHeading.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

using namespace output;

namespace {

class ReportSetupStore : public ::testing::Test {
protected:
    void writeIni(const QByteArray& text) { TempFolders::write(folders.inWindows("QXWIN.INI"), text); }
    QString ini() const { return QString::fromLatin1(TempFolders::read(folders.inWindows("QXWIN.INI"))); }
    TempFolders folders;
    ScopedScriptedUi ui;
};

}  // namespace

TEST_F(ReportSetupStore, FontsFromPartialSectionsAndBackThroughTheKeys) {
    writeIni("[Header]\r\nFontSize=14\r\n[Footer]\r\nFontName=Courier New\r\nFontItalic=True\r\nFontBold=\r\n"
             "ForeColor=255\r\n[Report Setup]\r\nFontSize=10.6\r\nFontBold=1\r\n");
    EXPECT_EQ(ReadReportFont(1), (ReportFont{"Arial", 14, true, false, 0, 0xFFFFFF}));
    EXPECT_EQ(ReadReportFont(2), (ReportFont{"Courier New", 9, false, true, 255, 0xFFFFFF}));
    EXPECT_EQ(ReadReportFont(0), (ReportFont{"Arial", 11, true, false, 0, 0xFFFFFF}));
    EXPECT_TRUE(ui->shown().isEmpty());

    const ReportFont footer{"Times New Roman", 12, true, true, 0x0000FF, 0xEEEEEE};
    WriteReportFont(2, footer);
    EXPECT_EQ(ReadReportFont(2), footer);
    EXPECT_EQ(app::settings::ReadSuiteIni("Footer", "FontBold"), "1");
    EXPECT_EQ(app::settings::ReadSuiteIni("Footer", "BackColor"), QString::number(0xEEEEEE));

    // A part out of range says so and falls back to the body's font and section.
    EXPECT_EQ(ReportFontSection(3), "Report Setup");
    EXPECT_EQ(DefaultReportFont(5), ReportFont{});
    ASSERT_EQ(ui->shown().size(), 2);
    EXPECT_EQ(ui->shown()[0].text, "Invalid Index for Font section 3");
    EXPECT_EQ(ui->shown()[1].text, "Invalid Index for Font for Body, Header, Footer 5");

    // The grid's body font and the heading's font come from the same store.
    report::ApplyBodyFont();
    EXPECT_EQ(report::Grid().font().size, 11);
    EXPECT_TRUE(report::Grid().font().bold);
    const platform::RtfDocument footerDoc = platform::ParseRtf(report::WrapHeadFootRtf(2, "Footnote\\par "));
    ASSERT_FALSE(footerDoc.paragraphs.isEmpty());
    const platform::RtfRun run = footerDoc.paragraphs[0].runs.value(0);
    EXPECT_EQ(run.fontName, "Times New Roman");
    EXPECT_TRUE(run.bold && run.italic);
    EXPECT_EQ(run.size, 12);
    EXPECT_EQ(run.colour, platform::RgbColour(255, 0, 0));
}

TEST_F(ReportSetupStore, SampleLabelCaptionAndFont) {
    EXPECT_EQ(ReportFontCaption(DefaultReportFont(1)), "Arial, 11 pt, Bold");
    EXPECT_EQ(ReportFontCaption(DefaultReportFont(0)), "Arial, 9 pt, Regular");
    EXPECT_EQ(ReportFontCaption({"Courier", 8, false, true, 0, 0}), "Courier, 8 pt, Italic");
    QLabel label;
    const ReportFont font{"Times New Roman", 12, true, true, 0x00FF00, 0x101010};
    ShowSetupFont(&label, font);
    // A font the system lacks is named with the family that draws it ("Times New Roman (Liberation Serif)").
    const QString used = QFontInfo(QFont("Times New Roman")).family();
    EXPECT_EQ(label.text(), (used == "Times New Roman" ? QString("Times New Roman") : "Times New Roman (" + used + ")") +
                                ", 12 pt, Bold Italic");
    EXPECT_EQ(ShownFontName("Times New Roman"), used == "Times New Roman" ? "Times New Roman" : "Times New Roman (" + used + ")");
    EXPECT_EQ(FontNameOfShown(ShownFontName("Times New Roman")), "Times New Roman");
    EXPECT_EQ(GetSetupFont(&label), font);
}

TEST_F(ReportSetupStore, SaveWritesTheTenKeysTheWordAndTheFonts) {
    GLOBAL.ICommon[36] = int16_t(0x8000 | 0x4 | 0x2);
    std::array<int, 11> flags{};
    flags.fill(1);
    flags[1] = 0;  // form feed off
    flags[5] = 0;  // date off
    std::array<ReportFont, 3> fonts = {DefaultReportFont(0), DefaultReportFont(1), DefaultReportFont(2)};
    fonts[1].size = 16;
    SaveReportSetup(flags, fonts);
    // Numbers with the leading blank the suite writes.
    EXPECT_TRUE(ini().contains("Time= 1")) << ini().toStdString();
    EXPECT_TRUE(ini().contains("Date= 0"));
    EXPECT_TRUE(ini().contains("FormFeed= 0"));
    // Time sets 0x1, date off sets 0x200; 0x4 is cleared, the bits the word does not own stay.
    EXPECT_EQ(uint16_t(GLOBAL.ICommon[36]), 0x8000 | 0x2 | 0x1 | 0x200);
    EXPECT_EQ(ReadReportFont(1).size, 16);
    // Read back at the next start.
    ReportSetupWord = 0;
    GLOBAL.ICommon[36] = 0;
    ReadPageSetupIni();
    EXPECT_EQ(uint16_t(GLOBAL.ICommon[36]), 0x1 | 0x200);
}

// The start-up read: a missing key leaves its flag as the empty word has it (the time and form feed off, the rest
// on); the time is on for any value but 0, the date and the other flags of the kind on only for exactly 1.
TEST_F(ReportSetupStore, PageSetupValuesReadWithEachFlagsPolarity) {
    struct Case {
        const char* ini;
        int flag;
        int expected;
    };
    const Case cases[] = {
        {"", 1, 0},   {"", 2, 0},   {"", 3, 1},   {"", 5, 1},   {"", 6, 1},   {"", 10, 1},
        {"[Page Setup]\r\nDate= 0\r\n", 5, 0},  {"[Page Setup]\r\nDate=2\r\n", 5, 0},
        {"[Page Setup]\r\nDate= 1\r\n", 5, 1},  {"[Page Setup]\r\nTime=5\r\n", 2, 1},
        {"[Page Setup]\r\nTime= 0\r\n", 2, 0},  {"[Page Setup]\r\nQualifier=-1\r\n", 10, 0},
        {"[Page Setup]\r\nPageNo=\r\n", 9, 1},
        // Numbers no flag can hold: not 0 and not 1.
        {"[Page Setup]\r\nTime=1e20\r\n", 2, 1},  {"[Page Setup]\r\nDate=-1e20\r\n", 5, 0},
        {"[Page Setup]\r\nFormFeed=1e300\r\n", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ini) + " flag " + std::to_string(c.flag));
        writeIni(c.ini);
        ReportSetupWord = 0;
        ReadPageSetupIni();
        std::array<int, 11> flags{};
        ReportSetupFlags(ReportSetupWord, flags);
        EXPECT_EQ(flags[size_t(c.flag)], c.expected);
    }
}

TEST_F(ReportSetupStore, TextAsRichTextEscapesItsText) {
    const QString preamble =
        "{\\rtf1\\ansi\\deff2\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}{\\f1\\froman\\fcharset2 Symbol;}"
        "{\\f2\\froman Times New Roman;}}\\deflang1033\\pard\\plain";
    EXPECT_EQ(FormatTextAsRtf("", "Arial", true, false, 11, 0), preamble + "}");
    const QString rtf = FormatTextAsRtf("A{B}\\C Zo\u00eb", "Arial", true, false, 11, 0x0000FF);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\deff2\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}"));
    const platform::RtfDocument doc = platform::ParseRtf(rtf);
    EXPECT_EQ(doc.plainText(), QString::fromUtf8("A{B}\\C Zo\u00eb"));
    const platform::RtfRun run = doc.paragraphs.value(0).runs.value(0);
    EXPECT_EQ(run.fontName, "Arial");
    EXPECT_TRUE(run.bold);
    EXPECT_FALSE(run.italic);
    EXPECT_EQ(run.size, 11);
    EXPECT_EQ(run.colour, platform::RgbColour(255, 0, 0));
}

TEST_F(ReportSetupStore, PrinterFontsLoadOnceUntilTheCountChanges) {
    QStringList offered = {"Arial", "Courier New", "Times New Roman"};
    SetPrinterFontSource([&] { return offered; });
    PrinterFontNames.clear();
    PrinterFontCount = 0;
    QStringList steps;
    const int waitCalls = ui->waitCursorCalls();
    LoadPrinterFonts(1, [&](const QString& s) { steps << s; });
    EXPECT_EQ(PrinterFontNames, offered);
    // The hourglass shows while the names load and is gone afterwards.
    EXPECT_GT(ui->waitCursorCalls(), waitCalls);
    EXPECT_FALSE(ui->waitCursorOn());
    EXPECT_EQ(steps, QStringList({"Loading Fonts  1 of  3", "Loading Fonts  2 of  3", "Loading Fonts  3 of  3"}));
    LoadPrinterFonts(1, [&](const QString& s) { steps << s; });
    EXPECT_EQ(steps.size(), 3);  // loaded already
    offered << "Verdana";
    LoadPrinterFonts(0);
    EXPECT_EQ(PrinterFontCount, 4);
    SetPrinterFontSource({});
    PrinterFontNames.clear();
    PrinterFontCount = 0;
    LoadPrinterFonts(1);  // the system's families
    EXPECT_EQ(PrinterFontCount, PrinterFontNames.size());
}

TEST_F(ReportSetupStore, AnEntityNameWithRtfCharactersKeepsItsNameInHeadingAndPdf) {
    GLOBAL.ICommon[36] = 0;  // entity line on
    GLOBAL.sEntityOrFamilyName = QStringLiteral("A{B}\\C");
    GLOBAL.IReportMenu = 3;
    GLOBAL.JTITLE = 4;
    LoadReportSetupFlags();
    QStringList parts = {QString(), QString(), HeadingEntityFamilyText(39), QString(), QString()};
    QStringList layouts = {QString(), QString(), QString(), QString(), QStringLiteral("  2  2  3")};
    report::BuildReportHeading(QStringLiteral("Tax Schedule"), parts, layouts);
    EXPECT_EQ(platform::ParseRtf(GLOBAL.Rpt.HeaderRtf).plainText(), "A{B}\\C\nTax Schedule");

    platform::ReportGrid grid;
    outputtest::FillSampleGrid(grid);
    ReportPrintSettings settings;
    settings.grid = std::shared_ptr<platform::ReportGrid>(&grid, [](platform::ReportGrid*) {});
    settings.headerRtf = GLOBAL.Rpt.HeaderRtf;
    const QString path = folders.inHome("named.pdf");
    WriteReportPdf(settings, path, {"Tax", "Orbisk", "", "", ""});
    const QString pdftotext = outputtest::Tool("pdftotext");
    REQUIRE_TOOL(pdftotext, "pdftotext");
    EXPECT_TRUE(outputtest::PdfText(pdftotext, path).contains("A{B}\\C"));
}
