// The grid writers against files on disk: text bytes worked out by hand, the HTML page's parts, the .xls and .xlsx
// files read back by the office suite, and PDF files read back as text.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <optional>
#include <vector>
#include <QProcess>
#include <QUrl>

#include "OutputTools.h"
#include "SampleGrid.h"
#include "output/GridExportCells.h"
#include "output/gui/GridHtmlExport.h"
#include "output/gui/GridPdfExport.h"
#include "output/GridTextExport.h"
#include "output/GridXlsExport.h"
#include "output/ReportOutput.h"
#include "output/SheetFormulas.h"
#include "output/xlsx/GridXlsxExport.h"
#include "platform/ErrorBox.h"
#include "platform/RichText.h"
#include "platform/GuiHooks.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

using namespace output;

namespace {

class GridWriters : public ::testing::Test {
protected:
    void SetUp() override { outputtest::FillSampleGrid(grid); }
    TempFolders folders;
    platform::ReportGrid grid;
};

const QByteArray kCsv =
    "\"Account\",\"Amount\",\"Note\"\r\n"
    "\"Caf\xe9, Bar\",\"-12.50\",\"He said \"\"hi\"\"\"\r\n"
    "\"Tab\there\",\"1,234.00\",\"\"\r\n"
    "\"Units\",\"42\",\"\"\r\n"
    "\"Total\",\"1,226.50\",\"\"\r\n";
const QByteArray kTxt =
    "\"Account\"\t\"Amount\"\t\"Note\"\r\n"
    "\"Caf\xe9, Bar\"\t\"-12.50\"\t\"He said \"\"hi\"\"\"\r\n"
    "\"Tab\there\"\t\"1,234.00\"\t\"\"\r\n"
    "\"Units\"\t\"42\"\t\"\"\r\n"
    "\"Total\"\t\"1,226.50\"\t\"\"\r\n";
const QByteArray kPrn =
    "Account Amount Note\r\n"
    "Caf\xe9, Bar -12.50 He said \"hi\"\r\n"
    "Tab\there 1,234.00 \r\n"
    "Units 42 \r\n"
    "Total 1,226.50 \r\n";

}  // namespace

TEST_F(GridWriters, TextFilesByTheEndOfTheName) {
    const struct {
        const char* name;
        const QByteArray& bytes;
    } cases[] = {{"r.csv", kCsv}, {"R.CSV", kCsv}, {"r.txt", kTxt}, {"r.TXT", kTxt},
                 {"r.prn", kPrn}, {"r.dat", kPrn}, {"report", kPrn}};
    for (const auto& c : cases) {
        const QString path = folders.inHome(c.name);
        SaveGridAsText(path, grid);
        EXPECT_EQ(TempFolders::read(path), c.bytes) << c.name;
    }
}

TEST_F(GridWriters, TextKeepsColumnZeroUnlessThereIsExactlyOneFixedColumn) {
    grid.setText(0, 0, "R");
    grid.setText(1, 0, "1");
    grid.setColHidden(4, false);
    for (int fixed : {0, 2}) {
        grid.setFixedCols(fixed);
        EXPECT_TRUE(GridAsText("a.prn", grid).startsWith("R Account Amount Note Secret\r\n1 Caf")) << fixed;
    }
    grid.setFixedCols(1);
    EXPECT_TRUE(GridAsText("a.prn", grid).startsWith("Account Amount Note Secret\r\nCaf"));
}

// A list window's grid saved by its name: ".txt" and ".csv" are the grid's own text (the fixed column kept, a cell
// quoted only where it would split), ".xls" the spreadsheet with the grid's fixed columns put back, others as above.
TEST_F(GridWriters, GridFileByTheEndOfTheName) {
    const QByteArray ownCsv = ",Account,Amount,Note\r\n"
                              ",\"Caf\xe9, Bar\",-12.50,\"He said \"\"hi\"\"\"\r\n"
                              ",Tab\there,\"1,234.00\",\r\n"
                              ",Units,42,\r\n"
                              ",Total,\"1,226.50\",\r\n";
    const QByteArray ownTxt = "\tAccount\tAmount\tNote\r\n"
                              "\tCaf\xe9, Bar\t-12.50\t\"He said \"\"hi\"\"\"\r\n"
                              "\t\"Tab\there\"\t1,234.00\t\r\n"
                              "\tUnits\t42\t\r\n"
                              "\tTotal\t1,226.50\t\r\n";
    const struct {
        const char* name;
        const QByteArray& bytes;
    } cases[] = {{"g.csv", ownCsv}, {"G.CSV", ownCsv}, {"g.txt", ownTxt}, {"g.Txt", ownTxt}, {"g.prn", kPrn}};
    for (const auto& c : cases) {
        const QString path = folders.inHome(c.name);
        SaveGridFile(path, grid);
        EXPECT_EQ(TempFolders::read(path), c.bytes) << c.name;
    }
    grid.setFixedCols(2);
    const QString xls = folders.inHome("g.XLS");
    SaveGridFile(xls, grid);
    EXPECT_TRUE(TempFolders::read(xls).startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")));
    EXPECT_EQ(grid.fixedCols(), 2);
}

TEST_F(GridWriters, AFileThatCannotBeWrittenRaisesAndLeavesNothing) {
    // A folder that is a file: refused whoever runs the test.
    TempFolders::write(folders.inHome("plain"), "x");
    const QString path = folders.inHome("plain/r.csv");
    EXPECT_THROW(SaveGridAsText(path, grid), platform::RuntimeError);
    EXPECT_THROW(SaveGridAsXls(grid, path), platform::RuntimeError);
    EXPECT_THROW(SaveGridAsXlsx(grid, path), platform::RuntimeError);
    EXPECT_THROW(SaveGridAsHtml(grid, path, {}), platform::RuntimeError);
    EXPECT_FALSE(QFile::exists(path));
}

// A full disk (a file-size limit stands in for it) fails every export with its error, and the file that was there
// stays as it was: the small ones fit Qt's write buffer and meet the full disk only when it is flushed.
TEST_F(GridWriters, AFullDiskFailsEveryExportAndKeepsTheOldFile) {
    ReportPrintSettings settings;
    settings.grid = std::shared_ptr<platform::ReportGrid>(&grid, [](platform::ReportGrid*) {});
    const std::pair<const char*, std::function<void(const QString&)>> writers[] = {
        {"r.csv", [&](const QString& p) { SaveGridAsText(p, grid); }},
        {"r.xls", [&](const QString& p) { SaveGridAsXls(grid, p); }},
        {"r.xlsx", [&](const QString& p) { SaveGridAsXlsx(grid, p); }},
        {"r.htm", [&](const QString& p) { SaveGridAsHtml(grid, p, {}); }},
        {"r.pdf", [&](const QString& p) { WriteReportPdf(settings, p, {"Payees", "Orbisk", "", "", ""}); }},
    };
    for (const auto& [name, write] : writers) {
        const QString path = folders.inHome(name);
        TempFolders::write(path, "the old file");
        long number = 0;
        {
            FileSizeLimit limit(16);
            try {
                write(path);
            } catch (const platform::RuntimeError& e) {
                number = e.number();
            }
        }
        EXPECT_NE(number, 0) << name;
        EXPECT_EQ(TempFolders::read(path), QByteArray("the old file")) << name;
        EXPECT_EQ(QDir(folders.home()).entryList(QDir::Files), QStringList{QString::fromLatin1(name)}) << name;
        QFile::remove(path);
    }
    // Nothing was wrong with the writers: without the limit each writes its file.
    for (const auto& [name, write] : writers) {
        const QString path = folders.inHome(name);
        write(path);
        EXPECT_GT(QFileInfo(path).size(), 16) << name;
    }
}

TEST_F(GridWriters, HtmlPageCarriesTitleHeadingCellsAndStyles) {
    grid.setText(2, 3, "   A&B");
    HtmlPage page{"Payees <2026>", platform::BuildRtfText("\\qc Tarrow Farm\\par ", {}), "QX Report", true, false};
    const QString path = folders.inHome("r.HTML");
    SaveGridAsHtml(grid, path, page);
    const QByteArray bytes = TempFolders::read(path);
    const QString html = QString::fromLatin1(bytes);
    EXPECT_TRUE(bytes.startsWith("<html>\r\n\r\n<head>\r\n<meta HTTP-EQUIV=\"Content-Type\" "
                                 "CONTENT=\"text/html;charset=windows-1252\">\r\n"
                                 "<meta NAME=\"GENERATOR\" CONTENT=\"QX Report\">\r\n"
                                 "<title>Payees &lt;2026&gt;</title>\r\n</head>\r\n\r\n<body>\r\n"));
    EXPECT_TRUE(html.contains("Tarrow Farm"));
    EXPECT_TRUE(html.contains("<div align=\"center\"><center>\r\n<table BORDER=\"0\" CELLSPACING=\"0\""));
    EXPECT_TRUE(bytes.contains("Caf\xe9, Bar</td>"));
    EXPECT_TRUE(html.contains(">&nbsp;&nbsp;&nbsp;A&amp;B</td>"));
    EXPECT_TRUE(html.contains("He said \"hi\"</td>"));
    // Column widths as shares of all columns (7,200 twips with the hidden one of 960): 2,400 is 33 %, 1,200 17 %.
    EXPECT_TRUE(html.contains("<td WIDTH=\"33%\"><b>Total</b></td>"));
    // The total's double underline, as the grid draws it, is the cell's bottom border.
    EXPECT_TRUE(html.contains("<td WIDTH=\"17%\" ALIGN=\"RIGHT\" STYLE=\"border-bottom:3px double #000000;\">"
                              "<b>1,226.50</b></td>"));
    EXPECT_FALSE(html.contains("Hidden row"));
    EXPECT_FALSE(html.contains("Secret"));
    EXPECT_TRUE(bytes.endsWith("</table>\r\n</center></div></font>\r\n</body>\r\n</html>\r\n\r\n\r\n"));
    EXPECT_EQ(html.count("<tr>"), 5);

    page.centred = false;
    page.gridLines = true;
    const QString other = QString::fromLatin1(GridAsHtml(grid, page));
    EXPECT_TRUE(other.contains("SIZE=\"1\">\r\n<table BORDER CELLSPACING=\"0\""));
}

TEST_F(GridWriters, XlsIsAWorkbookTheOfficeSuiteReadsBack) {
    const QString soffice = outputtest::Tool("soffice");
    const QString path = folders.inHome("r.xls");
    SaveGridAsXls(grid, path);
    const QByteArray bytes = TempFolders::read(path);
    ASSERT_TRUE(bytes.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")));
    REQUIRE_TOOL(soffice, "soffice");
    const QList<QStringList> cells = outputtest::SpreadsheetCells(soffice, path);
    // Every row and the columns from 1; the hidden row and column are in the file (hidden there).
    const QList<QStringList> expected = {
        {"Account", "Amount", "Note", "Secret"},
        {QString::fromUtf8("Caf\u00e9, Bar"), "-12.50", "He said \"hi\"", "x"},
        {"Tab\there", "1,234.00", "", "y"},
        {"Hidden row", "5.00", "", ""},
        {"Units", "42", "", ""},
        {"Total", "1,226.50", "", ""},
    };
    EXPECT_EQ(cells, expected);
}

TEST_F(GridWriters, XlsBeyondTheFormatIsRefused) {
    grid.setRows(65537);
    EXPECT_THROW(GridAsXls(grid), platform::RuntimeError);
}

TEST_F(GridWriters, LargeXlsNeedsMoreThanOneAllocationSector) {
    // 3,000 rows make a stream of several hundred sectors: the allocation table spans sectors.
    const QString soffice = outputtest::Tool("soffice");
    grid.setRows(3000);
    for (int r = 6; r < 3000; ++r) grid.setText(r, 1, QStringLiteral("Line %1 with some text to fill").arg(r));
    const QString path = folders.inHome("big.xls");
    SaveGridAsXls(grid, path);
    REQUIRE_TOOL(soffice, "soffice");
    const QList<QStringList> cells = outputtest::SpreadsheetCells(soffice, path);
    ASSERT_EQ(cells.size(), 3000);
    EXPECT_EQ(cells[2999][0], "Line 2999 with some text to fill");
}

TEST_F(GridWriters, XlsxHoldsTheShownCellsUnderTheHeading) {
    const QString soffice = outputtest::Tool("soffice");
    const QString path = folders.inHome("r.xlsx");
    SaveGridAsXlsx(grid, path, "Tarrow Farm\r\nPayees\r\n\r\n");
    ASSERT_TRUE(TempFolders::read(path).startsWith("PK"));
    REQUIRE_TOOL(soffice, "soffice");
    const QList<QStringList> cells = outputtest::SpreadsheetCells(soffice, path);
    const QList<QStringList> expected = {
        {"Tarrow Farm", "", ""},
        {"Payees", "", ""},
        {"", "", ""},
        {"Account", "Amount", "Note"},
        {QString::fromUtf8("Caf\u00e9, Bar"), "-12.50", "He said \"hi\""},
        {"Tab\there", "1,234.00", ""},
        {"Units", "42", ""},
        {"Total", "1,226.50", ""},
    };
    EXPECT_EQ(cells, expected);
}

TEST_F(GridWriters, PdfHasTheReportTextsOnEveryPage) {
    const QString pdftotext = outputtest::Tool("pdftotext");
    grid.setRows(206);
    for (int r = 6; r < 206; ++r) grid.setText(r, 1, QStringLiteral("Detail %1").arg(r));
    ReportPrintSettings settings;
    settings.grid = std::shared_ptr<platform::ReportGrid>(&grid, [](platform::ReportGrid*) {});
    settings.headerRtf = platform::BuildRtfText("\\qc Tarrow Farm\\par ", {});
    settings.footerRtf = platform::BuildRtfText("\\qc  Page %d \\par ", {});
    const QString path = folders.inHome("r.pdf");
    WriteReportPdf(settings, path, {"Payees", "Orbisk 1.0", "Tarrow", "", "kw"});
    const QByteArray bytes = TempFolders::read(path);
    ASSERT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_FALSE(QFile::exists(path + ".part"));
    REQUIRE_TOOL(pdftotext, "pdftotext");
    const QStringList pages = outputtest::PdfText(pdftotext, path).split('\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QString::fromUtf8("Caf\u00e9, Bar")));
    EXPECT_TRUE(pages[0].contains("1,226.50"));
    EXPECT_FALSE(pages[0].contains("Hidden row"));
    for (int i = 0; i < pages.size(); ++i) {
        EXPECT_TRUE(pages[i].contains("Tarrow Farm")) << i;
        EXPECT_TRUE(pages[i].contains("Account")) << i;  // the heading row on every page
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Page %1").arg(i + 1))) << i;
    }
    EXPECT_TRUE(pages.last().contains("Detail 205"));
}

// A merged column (a family report's Entity column) names its entity once a block on paper, and again at the top of
// every page: a page that holds only one member's lines still says whose they are.
TEST_F(GridWriters, PdfRepeatsAMergedNameAtTheTopOfEveryPage) {
    const QString pdftotext = outputtest::Tool("pdftotext");
    grid.setRows(206);
    for (int r = 6; r < 206; ++r) {
        grid.setText(r, 3, r < 10 ? QStringLiteral("TARROW") : QStringLiteral("WOODWORKS"));
        grid.setText(r, 1, QStringLiteral("Check %1").arg(r));
    }
    grid.setMergeCells(1);
    grid.setMergeCol(3, true);
    ReportPrintSettings settings;
    settings.grid = std::shared_ptr<platform::ReportGrid>(&grid, [](platform::ReportGrid*) {});
    settings.printFlags[2] = true;  // merged cells printed merged
    const QString path = folders.inHome("merged.pdf");
    WriteReportPdf(settings, path, {"Register", "Orbisk 1.0", "Tarrow", "", "kw"});
    REQUIRE_TOOL(pdftotext, "pdftotext");
    const QStringList pages = outputtest::PdfText(pdftotext, path).split('\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 3);
    EXPECT_EQ(pages[0].count("TARROW"), 1);
    EXPECT_EQ(pages[0].count("WOODWORKS"), 1);
    for (int i = 1; i < pages.size(); ++i) EXPECT_EQ(pages[i].count("WOODWORKS"), 1) << i;
}

TEST_F(GridWriters, PdfIntoAFolderThatCannotBeWrittenRaises) {
    ReportPrintSettings settings;
    settings.grid = std::shared_ptr<platform::ReportGrid>(&grid, [](platform::ReportGrid*) {});
    TempFolders::write(folders.inHome("plain"), "x");
    EXPECT_THROW(WriteReportPdf(settings, folders.inHome("plain/r.pdf"), {}), platform::RuntimeError);
}

TEST(GridExportCells, NumericTextsAndCodePage) {
    for (const char* yes : {"42", "-12.50", "1,234.00", "(7.25)", "$5", "12%", " 3 "})
        EXPECT_TRUE(IsAmountText(yes)) << yes;
    for (const char* no : {"", "--", "abc", "1,2,3", "12a"}) EXPECT_FALSE(IsAmountText(no)) << no;
    // The HTML page's test: digits, commas, one point, a leading minus; an empty text counts.
    for (const char* yes : {"-1,234.50", "+5", "", " 7 ", "1,2,3", ".5"}) EXPECT_TRUE(IsNumericText(yes)) << yes;
    for (const char* no : {"5-", "5+", "1.2.3", "5%", "$5", "(7)", "--", "-+5", "1 000"})
        EXPECT_FALSE(IsNumericText(no)) << no;
    EXPECT_EQ(ToWindows1252(QString::fromUtf8("\u00e9\u20ac\u4e2d")), QByteArray("\xe9\x80?"));
}

// A 4 x 3 grid worked through by hand: a heading row (fixed), a column 1,000 twips wide of 4,000 (25 %), a
// Boolean column, a double column with a display format, leading blanks with "&" in an italic cell of its own face,
// a red amount on yellow, a bold underlined total and a centred cell. The page is compared with the reviewed file
// tests/output/golden/grid-4x3.htm (ORBISK_UPDATE_GOLDEN=1 rewrites it; review the diff).
TEST(GridHtml, FourByThreePageEqualsTheReviewedFile) {
    platform::ReportGrid g;
    g.clear(4, 3);
    g.setFixedCols(0);
    g.setColWidth(0, 1000);
    g.setColWidth(1, 1000);
    g.setColWidth(2, 2000);
    g.setColDataType(1, 11);  // Boolean
    g.setColDataType(2, platform::TypeDouble);
    g.setColFormat(2, "#,##0.00");
    const char* texts[4][3] = {{"Name", "Paid", "Amount"}, {"   A&B", "1", "1234.5"}, {"<Total>", "0", "-7.25"},
                               {"Last  ", "abc", ""}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) g.setText(r, c, texts[r][c]);
    g.setItalic(1, 0, true);
    g.setFontName(1, 0, "Courier New");
    g.setBold(2, 0, true);
    g.setUnderline(2, 0, true);
    g.setForeColor(2, 2, 0x0000FF);
    g.setBackColor(2, 2, 0x00FFFF);
    g.setAlignment(3, 0, platform::AlignCenterCenter);
    HtmlPage page{"Grid & <cells>", platform::BuildRtfText("\\qc Tarrow Farm\\par ", {}), "QX Report", false, false};
    const QByteArray bytes = GridAsHtml(g, page);
    const QString html = QString::fromLatin1(bytes);
    EXPECT_TRUE(html.contains("<table BORDER=\"0\" CELLSPACING=\"0\""));
    EXPECT_TRUE(html.contains("&nbsp;&nbsp;&nbsp;A&amp;B"));
    EXPECT_TRUE(html.contains("WIDTH=\"25%\""));
    EXPECT_EQ(html.count("</font>"), html.count("<font"));

    const QString golden = QStringLiteral(ORBISK_SOURCE_DIR "/tests/output/golden/grid-4x3.htm");
    if (qEnvironmentVariableIntValue("ORBISK_UPDATE_GOLDEN") == 1) TempFolders::write(golden, bytes);
    EXPECT_EQ(bytes, TempFolders::read(golden));
}

TEST_F(GridWriters, AQuoteInACsvCellReadsBackAsOneCell) {
    const QString soffice = outputtest::Tool("soffice");
    platform::ReportGrid g;
    g.clear(2, 3);
    g.setFixedCols(0);
    const char* texts[2][3] = {{"Item", "Size", "Note"}, {"5\" pipe", "\"", "a \"b\", c"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) g.setText(r, c, texts[r][c]);
    const QString path = folders.inHome("quotes.csv");
    SaveGridAsText(path, g);
    REQUIRE_TOOL(soffice, "soffice");
    const QList<QStringList> expected = {{"Item", "Size", "Note"}, {"5\" pipe", "\"", "a \"b\", c"}};
    EXPECT_EQ(outputtest::SpreadsheetCells(soffice, path), expected);
}

// Export to Excel: one fixed column left out, a hidden middle and a hidden last column, a shown amount
// "1,234.50", a TAB and a line break inside cells and a hidden row.
TEST_F(GridWriters, ExcelTextOnTheClipboardAndTheSameCellsInTheWorkbook) {
    const QString soffice = outputtest::Tool("soffice");
    platform::ReportGrid g;
    g.clear(5, 5);
    const char* texts[5][5] = {{"", "Account", "Secret", "Amount", "Key"},
                               {"r", "Cash", "x", "1234.5", "k1"},
                               {"r", "Tab\there", "y", "-7.25", "k2"},
                               {"r", "Hidden row", "", "5", ""},
                               {"r", "Two\r\nlines", "", "0", "k4"}};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) g.setText(r, c, texts[r][c]);
    g.setColDataType(3, platform::TypeDouble);
    g.setColFormat(3, "#,##0.00");
    g.setColHidden(2, true);
    g.setColHidden(4, true);
    g.setRowHidden(3, true);
    const QString tsv = QStringLiteral("Tarrow Farm\r\n\r\n"
                                       "Account\tAmount\t\r\n"
                                       "Cash\t1,234.50\t\r\n"
                                       "Tab here\t-7.25\t\r\n"
                                       "Twolines\t0.00\t\r\n");
    EXPECT_EQ(GridAsExcelText(g, "Tarrow Farm\r\n\r\n"), tsv);
    ExcelPasteText(GridAsExcelText(g, "Tarrow Farm\r\n\r\n"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), tsv);

    const QString path = folders.inHome("excel.xlsx");
    SaveGridAsXlsx(g, path, "Tarrow Farm\r\n\r\n", true);
    REQUIRE_TOOL(soffice, "soffice");
    const QList<QStringList> expected = {{"Tarrow Farm", ""}, {"", ""},          {"Account", "Amount"},
                                         {"Cash", "1,234.50"}, {"Tab here", "-7.25"}, {"Twolines", "0.00"}};
    EXPECT_EQ(outputtest::SpreadsheetCells(soffice, path), expected);
}

TEST_F(GridWriters, XlsxCarriesACellsOwnFont) {
    const QString unzip = outputtest::Tool("unzip");
    grid.setFontName(1, 1, "Courier New");
    grid.setFontSize(1, 1, 14);
    const QString path = folders.inHome("fonts.xlsx");
    SaveGridAsXlsx(grid, path);
    REQUIRE_TOOL(unzip, "unzip");
    QProcess p;
    p.start(unzip, {"-p", path, "xl/styles.xml"});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QByteArray styles = p.readAllStandardOutput();
    EXPECT_TRUE(styles.contains("<sz val=\"14\"/>")) << styles.constData();
    EXPECT_TRUE(styles.contains("<name val=\"Courier New\"/>")) << styles.constData();
}

// The text colour Format Cells gives a cell (kept as 0xBBGGRR) is the font colour of its style in the workbook
// (0xFFRRGGBB there), as bold is: red 0x0000FF is "FFFF0000", a blue-green 0x806000 is "FF006080". A cell without a
// colour of its own (the bold one) keeps the sheet's automatic colour.
TEST_F(GridWriters, XlsxCarriesACellsTextColour) {
    const QString unzip = outputtest::Tool("unzip");
    grid.setForeColor(1, 1, 0x0000FF);
    grid.setForeColor(1, 2, 0x806000);
    grid.setBold(2, 1, true);
    const QString path = folders.inHome("colours.xlsx");
    SaveGridAsXlsx(grid, path);
    REQUIRE_TOOL(unzip, "unzip");
    const QByteArray styles = outputtest::WorkbookPart(unzip, path, "xl/styles.xml");
    EXPECT_TRUE(styles.contains("<color rgb=\"FFFF0000\"/>")) << styles.constData();
    EXPECT_TRUE(styles.contains("<color rgb=\"FF006080\"/>")) << styles.constData();
    EXPECT_EQ(styles.count("<color rgb=\"FF"), 2) << styles.constData();
}

// A report column the engine fills with stored numbers ("75398") and a total it writes as a finished text
// ("124,228"), shown through the column's "#,##0": every number of the column is written as the grid shows it, and
// a cell of blanks is an empty cell, in every text form.
TEST_F(GridWriters, TextExportWritesAColumnsNumbersOneWayAndBlankCellsEmpty) {
    platform::ReportGrid g;
    g.clear(4, 3);
    g.setFixedCols(0);
    const char* texts[4][3] = {{"Security", "Value", "Note"},
                               {"Harbor Land", "75398", "   "},
                               {"Brenner Cash", "1234.5", ""},
                               {"Grand Total", "124,228", "  "}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) g.setText(r, c, texts[r][c]);
    g.setColDataType(1, platform::TypeDouble);
    g.setColFormat(1, "#,##0");
    const QString csv = folders.inHome("values.csv");
    SaveGridAsText(csv, g);
    const QList<QStringList> expected = {{"Security", "Value", "Note"},
                                         {"Harbor Land", "75,398", ""},
                                         {"Brenner Cash", "1,235", ""},
                                         {"Grand Total", "124,228", ""}};
    EXPECT_EQ(ParseCsv(QString::fromLatin1(TempFolders::read(csv))), expected);
    EXPECT_EQ(GridAsText("values.prn", g),
              QByteArray("Security Value Note\r\nHarbor Land 75,398 \r\nBrenner Cash 1,235 \r\nGrand Total 124,228 \r\n"));
}

// The workbook holds numbers and dates where the grid shows them, each with the format that shows it as the grid
// does and the number it shows (1234.5 shown "1,235" is 1235): the column's own number format, percentages ("5.0%" is 0.05 in "0.0%"), amounts written as texts (".00",
// "(7.25)"), dates in their shown form (days since 30 December 1899: 1 June 2005 is 38504). Headings, codes and
// names stay texts; blank cells stay empty; a date before 1900 has no place in the sheet's calendar.
TEST_F(GridWriters, WorkbookHoldsNumbersAndDatesInTheGridsFormats) {
    const QString unzip = outputtest::Tool("unzip");
    platform::ReportGrid g;
    g.clear(5, 6);
    g.setFixedCols(0);
    const char* texts[5][6] = {{"Security", "Acquired", "Value", "Income %", "Price", "Note"},
                               {"Harbor Land", "Jun  1 05", "75398", "5.0%", "11.00", "   "},
                               {"Corvex", "5 Jan 2006", "8640", ".0%", ".00", "00102-00002"},
                               {"Meridian", "12/31/2007", "1234.5", "-177.8%", "(7.25)", "Form 1040"},
                               {"Grand Total", "1 Jan 1801", "124,228", "100.0%", "", "2008"}};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 6; ++c) g.setText(r, c, texts[r][c]);
    g.setColDataType(1, platform::TypeDate);
    g.setColDataType(2, platform::TypeDouble);
    g.setColFormat(2, "#,##0");
    const QString path = folders.inHome("types.xlsx");
    SaveGridAsXlsx(g, path, "Tarrow Family\r\nLong-Term Investment Report\r\n\r\n");
    REQUIRE_TOOL(unzip, "unzip");
    const std::map<QString, outputtest::SheetCell> cells = outputtest::WorkbookCells(unzip, path);
    const auto days = [](int y, int m, int d) { return QString::number(QDate(1899, 12, 30).daysTo(QDate(y, m, d))); };
    const struct {
        const char* ref;
        const char* kind;
        QString value;
        const char* format;
    } expected[] = {
        {"A1", "s", "Tarrow Family", "General"},          {"A2", "s", "Long-Term Investment Report", "General"},
        {"A4", "s", "Security", "General"},               {"C4", "s", "Value", "General"},
        {"B5", "n", days(2005, 6, 1), "mmm d yy"},        {"B6", "n", days(2006, 1, 5), "d mmm yyyy"},
        {"B7", "n", days(2007, 12, 31), "mm/dd/yyyy"},    {"B8", "s", "1 Jan 1801", "General"},
        {"C5", "n", "75398", "#,##0"},                    {"C7", "n", "1235", "#,##0"},
        {"C8", "n", "124228", "#,##0"},                   {"D5", "n", "0.05", "0.0%"},
        {"D6", "n", "0", "#.0%"},                         {"D7", "n", "-1.778", "0.0%"},
        {"D8", "n", "1", "0.0%"},                         {"E5", "n", "11", "0.00"},
        {"E6", "n", "0", "#.00"},                         {"E7", "n", "-7.25", "0.00;(0.00)"},
        {"F6", "s", "00102-00002", "General"},            {"F7", "s", "Form 1040", "General"},
        {"F8", "n", "2008", "General"},
    };
    for (const auto& e : expected) {
        const auto it = cells.find(QString::fromLatin1(e.ref));
        ASSERT_NE(it, cells.end()) << e.ref;
        EXPECT_EQ(it->second.kind, QString::fromLatin1(e.kind)) << e.ref;
        if (it->second.kind == QLatin1String("n"))
            EXPECT_NEAR(it->second.value.toDouble(), e.value.toDouble(), 1e-12) << e.ref;
        else
            EXPECT_EQ(it->second.value, e.value) << e.ref;
        EXPECT_EQ(it->second.format, QString::fromLatin1(e.format)) << e.ref;
    }
    EXPECT_EQ(cells.count("F5"), 0u);  // blanks
    EXPECT_EQ(cells.count("E8"), 0u);
}

// Export to Excel where the desktop has no program for workbooks: the box names the file and says that no program
// is set up for .xlsx files; the file stays for the user to open.
TEST_F(GridWriters, ExportToExcelWithoutASpreadsheetProgramNamesTheKeptFile) {
    ScopedScriptedUi ui;
    auto& hooks = platform::guiHooks();
    const auto previous = hooks.openUrl;
    static QUrl asked;
    hooks.openUrl = [](const QUrl& url) {
        asked = url;
        return false;
    };
    const QString path = ExportGridToExcel(grid, QString());
    hooks.openUrl = previous;
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(asked, QUrl::fromLocalFile(path));
    ASSERT_EQ(ui->shown().size(), 1);
    const QString text = ui->shown().front().text;
    EXPECT_TRUE(text.contains(path)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("No program is set up on this system to open .xlsx files.")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("ShellExecute"))) << text.toStdString();
    QFile::remove(path);
}

// A spreadsheet's XIRR, worked by hand: the annual rate at which the values discounted to the first day (days / 365)
// add up to zero.
TEST(SheetFormulas, XirrWorkedByHand) {
    struct Case {
        const char* what;
        std::vector<double> values, days;
        std::optional<double> rate;
    } cases[] = {
        // 1,000 grows to 1,100 in 365 days: 10 %.
        {"one year", {-1000, 1100}, {0, 365}, 0.10},
        // 1,000 for two years and 1,000 more for the second: 1,000 x 1.1^2 + 1,000 x 1.1 = 2,310 at 10 %.
        {"two payments in", {-1000, -1000, 2310}, {0, 365, 730}, 0.10},
        // Half lost in a year: -50 %.
        {"a loss", {-1000, 500}, {0, 365}, -0.5},
        // No money out, or a day before the first: no rate (#NUM!).
        {"all in", {-1000, -500}, {0, 365}, std::nullopt},
        {"a day before the first", {-1000, 1100}, {365, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<double> rate = Xirr(c.values, c.days);
        ASSERT_EQ(rate.has_value(), c.rate.has_value()) << c.what;
        if (rate) { EXPECT_NEAR(*rate, *c.rate, 1e-12) << c.what; }
    }
}

// The cash-flow list's XIRR row in every workbook: the .xlsx holds the live formula over the cells where the rows
// landed, under the heading's two lines, with its value stored beside it; the .xls holds the value. Read back by
// the office suite as it opens a file with its settings as installed (it shows a workbook's stored values), both
// show the rate, 10 (flows of the two-payment case above: 10 %). A formula that gives no rate shows the error.
// The text Export to Excel puts on the clipboard names the same cells, for pasting at the sheet's first cell.
TEST_F(GridWriters, FormulaCellsCarryTheirValueInEveryWorkbook) {
    platform::ReportGrid g;
    g.clear(6, 4);
    g.setFixedRows(1);
    g.setFixedCols(1);
    const char* texts[6][4] = {{"", "Date", "Amount", "Event"},
                               {"", "01/01/2023", "-1,000.00", "invest"},
                               {"", "01/01/2024", "-1,000.00", "invest"},
                               {"", "12/31/2024", "2,310.00", "return"},
                               {"", "", "", "=XIRR(B2:B4,A2:A4,)*100"},
                               {"", "", "", "=XIRR(B2:B2,A2:A2,)*100"}};
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 4; ++c) g.setText(r, c, texts[r][c]);
    g.setColDataType(1, platform::TypeDate);
    g.setColDataType(2, platform::TypeDouble);
    for (int r : {4, 5}) g.setCellData(r, 3, QString::fromLatin1(platform::kFormulaCellMark));
    const QString lead = QStringLiteral("Tarrow Family\r\nCash Flow\r\n\r\n");  // three rows above the grid

    const QStringList clip = GridAsExcelText(g, lead).split(QStringLiteral("\r\n"));
    EXPECT_EQ(clip.value(7), QStringLiteral("\t\t=XIRR(B5:B7,A5:A7,)*100")) << clip.join('|').toStdString();
    EXPECT_EQ(clip.value(8), QStringLiteral("\t\t=XIRR(B5:B5,A5:A5,)*100"));

    // The text files and the HTML page hold the value the formula gives, or its error: never the formula's text.
    for (const char* name : {"flows.csv", "flows.txt", "flows.prn"}) {
        const QString text = QString::fromLatin1(GridAsText(QString::fromLatin1(name), g));
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        const QString quote = text.startsWith(QLatin1Char('"')) ? QStringLiteral("\"") : QString();
        EXPECT_TRUE(lines.value(4).endsWith(QStringLiteral("10") + quote)) << name << ": " << text.toStdString();
        EXPECT_TRUE(lines.value(5).endsWith(QStringLiteral("#NUM!") + quote)) << name << ": " << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("XIRR"))) << name << ": " << text.toStdString();
    }
    const QString page = QString::fromLatin1(GridAsHtml(g, {}));
    EXPECT_TRUE(page.contains(QStringLiteral(">10</td>"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral(">#NUM!</td>"))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("XIRR"))) << page.toStdString();

    const QString xlsx = folders.inHome("flows.xlsx");
    SaveGridAsXlsx(g, xlsx, lead);
    const QString xls = folders.inHome("flows.xls");
    SaveGridAsXls(g, xls);
    const QString unzip = outputtest::Tool("unzip");
    REQUIRE_TOOL(unzip, "unzip");
    const std::map<QString, outputtest::SheetCell> cells = outputtest::WorkbookCells(unzip, xlsx);
    ASSERT_TRUE(cells.count("C8"));
    EXPECT_EQ(cells.at("C8").kind, QStringLiteral("f"));
    EXPECT_EQ(cells.at("C8").value, QStringLiteral("XIRR(B5:B7,A5:A7,)*100"));
    const QString soffice = outputtest::Tool("soffice");
    REQUIRE_TOOL(soffice, "soffice");
    const QList<QStringList> book = outputtest::SpreadsheetCells(soffice, xlsx);
    ASSERT_GE(book.size(), 9) << book.size();
    EXPECT_EQ(book[7].value(2), QStringLiteral("10"));
    EXPECT_EQ(book[8].value(2), QStringLiteral("#NUM!"));
    const QList<QStringList> legacy = outputtest::SpreadsheetCells(soffice, xls);
    ASSERT_GE(legacy.size(), 6) << legacy.size();
    EXPECT_EQ(legacy[4].value(2), QStringLiteral("10"));
    EXPECT_EQ(legacy[5].value(2), QStringLiteral("#NUM!"));
}
