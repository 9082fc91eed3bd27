// Every export of a report reads as the screen: the figures of a summary income statement, as the statements engine
// leaves them in the grid (lines rounded to whole dollars, a class total added from the unrounded amounts, shown
// through the columns' "#,##0" formats, the totals' single and double underlines), in the HTML page, the .xlsx and
// .xls workbooks and the PDF file, each file read back.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <map>
#include <memory>

#include "OutputTools.h"
#include "output/GridXlsExport.h"
#include "output/WorkbookCells.h"
#include "output/gui/GridHtmlExport.h"
#include "output/gui/GridPdfExport.h"
#include "output/xlsx/GridXlsxExport.h"
#include "platform/ReportGrid.h"
#include "support/TempFolders.h"

using namespace output;

namespace {

// The statement, worked out by hand. Columns: 0 the row-header column (fixed, left out of the workbooks), 1 names,
// 2 "$" of the lines, 3 the lines ("#,##0"), 4 "$" of the totals, 5 the totals ("#,##0;(#,##0)", negatives in
// parentheses). The engine writes each line rounded to whole dollars and the class total from the unrounded
// amounts:
//   Salary - Hollis     97,200.00  held "97200"
//   Interest Income      2,361.02  held "2361"
//   Capital Loss        -1,250.60  held "-1251"
//   Capital Gains        5,149.90  held "5150"        a single line under it
//   TOTAL INCOME       103,460.32  held "103460.32"   shown 103,460 = 97,200 + 2,361 - 1,251 + 5,150
//   Total Expenses     105,500.00  held "105500"      a single line under it
//   NET INCOME          -2,039.68  held "-2039.68"    shown (2,040) = 103,460 - 105,500; a double line under it
// The heading row holds the year "2008" over the lines: a caption, never the number 2,008.
void FillStatement(platform::ReportGrid& g) {
    g.clear(9, 6);
    g.setFixedRows(1);
    g.setFixedCols(1);
    const QStringList rows[] = {
        {"", "", "", "2008", "", "Total"},
        {"", "INCOME", "", "", "", ""},
        {"", "    Salary - Hollis", "$", "97200", "", ""},
        {"", "    Interest Income", "", "2361", "", ""},
        {"", "    Capital Loss", "", "-1251", "", ""},
        {"", "    Capital Gains", "", "5150", "", ""},
        {"", "TOTAL INCOME", "", "", "$", "103460.32"},
        {"", "Total Expenses", "", "", "", "105500"},
        {"", "NET INCOME", "", "", "$", "-2039.68"},
    };
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 6; ++c) g.setText(r, c, rows[r][c]);
    const int widths[] = {240, 3000, 300, 1440, 300, 1440};
    for (int c = 0; c < 6; ++c) g.setColWidth(c, widths[c]);
    for (int c : {2, 4}) {
        g.setColDataType(c, platform::TypeString);
        g.setColAlignment(c, platform::AlignRightCenter);
    }
    g.setColDataType(3, platform::TypeDouble);
    g.setColFormat(3, "#,##0");
    g.setColDataType(5, platform::TypeDouble);
    g.setColFormat(5, "#,##0;(#,##0)");
    for (int r = 2; r < 9; ++r)
        for (int c : {3, 5}) g.setAlignment(r, c, platform::AlignRightCenter);
    g.setBold(1, 1, true);
    g.setBorder(5, 3, platform::BorderSingle);
    g.setBorder(7, 5, platform::BorderSingle);
    g.setBorder(8, 5, platform::BorderDouble);
}

// The grid as the screen shows it, row by row from column 1 ("" for an empty cell).
const QList<QStringList> kShown = {
    {"", "", "2008", "", "Total"},
    {"INCOME", "", "", "", ""},
    {"    Salary - Hollis", "$", "97,200", "", ""},
    {"    Interest Income", "", "2,361", "", ""},
    {"    Capital Loss", "", "-1,251", "", ""},
    {"    Capital Gains", "", "5,150", "", ""},
    {"TOTAL INCOME", "", "", "$", "103,460"},
    {"Total Expenses", "", "", "", "105,500"},
    {"NET INCOME", "", "", "$", "(2,040)"},
};

// A cell of the workbook: what it holds, in which format, with which lines.
struct Expected {
    const char* ref;
    const char* kind;
    double number;  // for "n"
    const char* text;  // for "s"
    const char* format;
    const char* bottom;
};
// Row 1 of the sheet is the heading row, grid column 1 is A. Every line and total holds the number the screen
// shows, so that the lines add up to TOTAL INCOME and TOTAL INCOME less Total Expenses is NET INCOME, in the sheet
// as on the screen.
const Expected kSheet[] = {
    {"C1", "s", 0, "2008", "General", ""},
    {"E1", "s", 0, "Total", "General", ""},
    {"B3", "s", 0, "$", "General", ""},
    {"C3", "n", 97200, "", "#,##0", ""},
    {"C4", "n", 2361, "", "#,##0", ""},
    {"C5", "n", -1251, "", "#,##0", ""},
    {"C6", "n", 5150, "", "#,##0", "thin"},
    {"E7", "n", 103460, "", "#,##0;(#,##0)", ""},
    {"E8", "n", 105500, "", "#,##0;(#,##0)", "thin"},
    {"E9", "n", -2040, "", "#,##0;(#,##0)", "double"},
};

void ExpectSheet(const std::map<QString, outputtest::SheetCell>& cells, const QString& what) {
    for (const Expected& e : kSheet) {
        const std::string at = what.toStdString() + " " + e.ref;
        const auto it = cells.find(QString::fromLatin1(e.ref));
        ASSERT_NE(it, cells.end()) << at;
        const outputtest::SheetCell& cell = it->second;
        EXPECT_EQ(cell.kind.toStdString(), e.kind) << at;
        if (cell.kind == QLatin1String("n"))
            EXPECT_EQ(cell.value.toDouble(), e.number) << at << " holds " << cell.value.toStdString();
        else
            EXPECT_EQ(cell.value.toStdString(), e.text) << at;
        // The office suite writes a format's literal characters escaped ("\(" for "("): the same format.
        EXPECT_EQ(QString(cell.format).remove(QLatin1Char('\\')).toStdString(), e.format) << at;
        EXPECT_EQ(cell.bottom.toStdString(), e.bottom) << at;
    }
    // The "$" of the totals stands right as on screen.
    EXPECT_EQ(cells.at("D7").align, "right") << what.toStdString();
    const auto n = [&](const char* ref) { return cells.at(ref).value.toDouble(); };
    EXPECT_EQ(n("C3") + n("C4") + n("C5") + n("C6"), n("E7")) << what.toStdString();
    EXPECT_EQ(n("E7") - n("E8"), n("E9")) << what.toStdString();
}

// The office suite's reading of the sheet as shown texts: the screen's.
void ExpectShownAsOnScreen(const QList<QStringList>& cells) { EXPECT_EQ(cells, kShown); }

class ShownFigures : public ::testing::Test {
protected:
    void SetUp() override { FillStatement(grid); }
    TempFolders folders;
    platform::ReportGrid grid;
};

}  // namespace

TEST_F(ShownFigures, HtmlPageWritesEveryCellAsTheScreenShowsIt) {
    const QString path = folders.inHome("statement.htm");
    SaveGridAsHtml(grid, path, HtmlPage{"Consolidated Summary Income Statement", QString(), "QX Report", false, false});
    const QString html = QString::fromLatin1(TempFolders::read(path));
    // The cells by row and column (column 0, the row headers, is on the page too).
    QList<QStringList> cells;
    for (const QString& row : html.split(QStringLiteral("  <tr>\r\n")).mid(1)) {
        QStringList line;
        for (const QString& td : row.split(QStringLiteral("\r\n")))
            if (td.startsWith(QStringLiteral("    <td"))) line << td;
        cells << line;
    }
    ASSERT_EQ(cells.size(), 9);
    const auto text = [](const QString& td) {
        QString t = td.trimmed();
        t.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        return t.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    };
    for (int r = 0; r < 9; ++r) {
        ASSERT_EQ(cells[r].size(), 6) << r;
        for (int c = 1; c < 6; ++c)
            EXPECT_EQ(text(cells[r][c]).toStdString(), kShown[r][c - 1].toStdString()) << r << "," << c;
    }
    // Amounts stand right, as on screen; the totals' lines are the cells' bottom borders.
    const struct {
        int row, col;
        const char* attributes;
    } looks[] = {
        {2, 3, " ALIGN=\"RIGHT\">"},
        {4, 3, " ALIGN=\"RIGHT\">"},
        {5, 3, " ALIGN=\"RIGHT\" STYLE=\"border-bottom:1px solid #000000;\">"},
        {6, 5, " ALIGN=\"RIGHT\">"},
        {7, 5, " ALIGN=\"RIGHT\" STYLE=\"border-bottom:1px solid #000000;\">"},
        {8, 5, " ALIGN=\"RIGHT\" STYLE=\"border-bottom:3px double #000000;\">"},
        {8, 4, " ALIGN=\"RIGHT\">"},
    };
    for (const auto& l : looks)
        EXPECT_TRUE(cells[l.row][l.col].contains(QLatin1String(l.attributes))) << cells[l.row][l.col].toStdString();
    EXPECT_FALSE(html.contains("103460")) << "a stored total on the page";
    EXPECT_FALSE(html.contains("2039")) << "a stored total on the page";
}

TEST_F(ShownFigures, XlsxHoldsTheShownNumbersInTheGridsFormatsWithTheTotalsLines) {
    const QString unzip = outputtest::Tool("unzip");
    const QString soffice = outputtest::Tool("soffice");
    const QString path = folders.inHome("statement.xlsx");
    SaveGridAsXlsx(grid, path);
    REQUIRE_TOOL(unzip, "unzip");
    ExpectSheet(outputtest::WorkbookCells(unzip, path), "xlsx");
    REQUIRE_TOOL(soffice, "soffice");
    ExpectShownAsOnScreen(outputtest::SpreadsheetCells(soffice, path));
}

TEST_F(ShownFigures, XlsHoldsTheSameNumbersFormatsAndLines) {
    const QString unzip = outputtest::Tool("unzip");
    const QString soffice = outputtest::Tool("soffice");
    const QString path = folders.inHome("statement.xls");
    SaveGridAsXls(grid, path);
    REQUIRE_TOOL(soffice, "soffice");
    REQUIRE_TOOL(unzip, "unzip");
    ExpectShownAsOnScreen(outputtest::SpreadsheetCells(soffice, path));
    // The office suite's reading of the file, written out as a workbook whose cells and styles can be read.
    QTemporaryDir work;
    const QString converted = outputtest::ConvertedToXlsx(soffice, path, work.path());
    ASSERT_FALSE(converted.isEmpty());
    ExpectSheet(outputtest::WorkbookCells(unzip, converted), "xls");
}

namespace {
// The horizontal lines of a page of the PDF file: bands of pixel rows in which one run of dark pixels is longer
// than any letter (a line under a cell spans the cell's width less its padding).
int LineBands(const QString& pdftoppm, const QString& pdf) {
    QTemporaryDir work;
    QProcess p;
    p.start(pdftoppm, {"-gray", "-r", "200", "-f", "1", "-l", "1", pdf, work.filePath("page")});
    if (!p.waitForFinished(60000)) return -1;
    const QStringList made = QDir(work.path()).entryList({"page*.pgm"});
    if (made.isEmpty()) return -1;
    const QImage page(work.filePath(made.first()));
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < page.height(); ++y) {
        int run = 0, longest = 0;
        for (int x = 0; x < page.width(); ++x) {
            run = qGray(page.pixel(x, y)) < 128 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        const bool line = longest > 100;  // half an inch at 200 to the inch
        if (line && !inBand) ++bands;
        inBand = line;
    }
    return bands;
}
}  // namespace

TEST_F(ShownFigures, PdfShowsTheScreensFiguresAndDrawsTheTotalsLines) {
    const QString pdftotext = outputtest::Tool("pdftotext");
    const QString pdftoppm = outputtest::Tool("pdftoppm");
    ReportPrintSettings settings;
    settings.grid = std::shared_ptr<platform::ReportGrid>(&grid, [](platform::ReportGrid*) {});
    const QString path = folders.inHome("statement.pdf");
    WriteReportPdf(settings, path, {"Consolidated Summary Income Statement", "Orbisk", "", "", ""});
    REQUIRE_TOOL(pdftotext, "pdftotext");
    const QString text = outputtest::PdfText(pdftotext, path);
    for (const char* shown : {"97,200", "2,361", "-1,251", "5,150", "103,460", "105,500", "(2,040)", "2008"})
        EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("103460")) << text.toStdString();
    EXPECT_FALSE(text.contains("2,008")) << text.toStdString();
    REQUIRE_TOOL(pdftoppm, "pdftoppm");
    // Two single lines and the two strokes of the double one; none once the grid draws no lines.
    EXPECT_EQ(LineBands(pdftoppm, path), 4);
    for (const auto& [r, c] : {std::pair{5, 3}, {7, 5}, {8, 5}}) grid.setBorder(r, c, platform::BorderNone);
    WriteReportPdf(settings, path, {});
    EXPECT_EQ(LineBands(pdftoppm, path), 0);
}

// The number a cell shows: its value rounded to the places the shown text has (a percentage's places are those of
// the value times 100), by the suite's rounding of the value's 15-digit text (2.675 is 2.68).
TEST(WorkbookCells, TheNumberShownIsTheValueToTheShownPlaces) {
    const struct {
        double value;
        const char* pattern;
        const char* shown;
        double expected;
    } cases[] = {
        {2361.02, "#,##0", "2,361", 2361},
        {103460.32, "#,##0;(#,##0)", "103,460", 103460},
        {-2039.68, "#,##0;(#,##0)", "(2,040)", -2040},
        {-1250.5, "#,##0", "-1,251", -1251},
        {1234.5, "#,##0.00", "1,234.50", 1234.5},
        {2.675, "0.00", "2.68", 2.68},
        {0.69904, "#.#%", "69.9%", 0.699},
        {0.05, "0%", "5%", 0.05},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ShownNumber(c.value, c.pattern, c.shown), c.expected, 1e-12) << c.value << " " << c.pattern;
}
