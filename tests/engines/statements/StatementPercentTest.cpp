// The percentages of a balance sheet are the engine's finished texts: the grid view, the CSV file and the .xlsx
// workbook show them as the engine wrote them, with every decimal the entity asks for.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <memory>

#include "app/CommonArea.h"
#include "output/GridTextExport.h"
#include "output/xlsx/GridXlsxExport.h"
#include "output/OutputTools.h"
#include "platform/ReportGrid.h"
#include "platform/ui/ReportGridView.h"
#include "report/ReportGridInterface.h"
#include "StatementBooks.h"
#include "engines/statements/StatementState.h"

using namespace stmttest;
using statements::Memory;

namespace {

// Runs one balance sheet analysis with 1, 2 and 0 percent decimals and follows the same four
// percentages from the report grid to its outputs. Each run refills the shared grid; the screen
// model and the CSV text are then made from it and compared with the expected texts. The
// two-decimal run is also saved as a workbook and read back through an outside program.
const QString kCalendar2006 = QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec2006");

// The text the screen shows for a grid cell.
QString OnScreen(const platform::ReportGridModel& model, long row, long col) {
    // Report rows and model rows are numbered differently, so the row goes through modelRow, while
    // the column is used as it is.
    return model.data(model.index(model.modelRow(int(row)), int(col))).toString();
}

// Balance sheet analysis 13 of the sample's first entity, December 2006: total assets 647,478.02, liabilities
// 277,364.40 (42.84 %), net worth 370,113.62 (57.16 %).
TEST(StatementPercents, FinishedTextsOnScreenInCsvAndXlsx) {
    StatementBook book(platform::Backend::Access, true);
    STMT_REQUIRE_BOOK(book);
    // The model wants a shared pointer, but the grid belongs to the report interface; the empty
    // deleter keeps the pointer from destroying it.
    const auto grid = std::shared_ptr<platform::ReportGrid>(&report::Grid(), [](platform::ReportGrid*) {});
    // Total assets reads "100.0%" whatever the decimals are, while the total of liabilities and
    // net worth follows them: "100.00%" with two, "100%" with none.
    struct Case {
        int decimals;
        const char *assets, *liabilities, *netWorth, *bothTotal;
    } cases[] = {
        {1, "100.0%", "42.8%", "57.2%", "100.0%"},
        {2, "100.0%", "42.84%", "57.16%", "100.00%"},
        {0, "100.0%", "43%", "57%", "100%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decimals);
        SetRunGlobals(1, 2006, 12, kCalendar2006, 61);
        GLOBAL.ICommon[110] = c.decimals;
        ASSERT_EQ(RunStatement(61, 13), 0);
        EXPECT_TRUE(book.boxes().isEmpty());
        // The column numbers are taken after the run, from the layout it has just used.
        const long name = Memory().c.colAccount, pct = Memory().c.colPctTotalAssets;
        const struct {
            const char* caption;
            const char* text;
        } lines[] = {{"TOTAL ASSETS", c.assets},
                     {"TOTAL LIABILITIES", c.liabilities},
                     {"Total Net Worth", c.netWorth},
                     {"Total LIABILITIES and Net Worth", c.bothTotal}};
        platform::ReportGridModel model(grid);
        const QString csv = QString::fromLatin1(output::GridAsText(QStringLiteral("r.csv"), *grid));
        for (const auto& line : lines) {
            const long row = FindRow(name, QString::fromLatin1(line.caption));
            ASSERT_GT(row, 0) << line.caption;
            EXPECT_EQ(OnScreen(model, row, pct), QString::fromLatin1(line.text)) << line.caption;
            // The quotes tie the match to a whole CSV field, so a caption that is merely part of a
            // longer one does not count.
            const QString csvLine = QStringLiteral("\"%1\"").arg(report::GetCellText(row, name));
            const QString wanted = QStringLiteral("\"%1\"").arg(QString::fromLatin1(line.text));
            bool found = false;
            for (const QString& l : csv.split(QStringLiteral("\r\n")))
                if (l.contains(csvLine)) found = found || l.contains(wanted);
            // A caption may occur on several CSV lines; one of them with the wanted percentage is
            // enough.
            EXPECT_TRUE(found) << line.caption;
        }
        // Every percentage on screen keeps the entity's decimals ("9.8%", ".8%", "69.90%"), none "100.%".
        const QRegularExpression shape(c.decimals == 0 ? QStringLiteral(R"(^-?[\d,]*%$)")
                                                       : QStringLiteral(R"(^-?[\d,]*\.\d{%1}%$)").arg(c.decimals));
        for (long r = 1; r <= report::GetUsedRowCount(); ++r) {
            const QString t = OnScreen(model, r, pct);
            // "100.0%" is skipped because it keeps one decimal in every run and would fail the
            // pattern for 0 or 2 decimals; "-" and blank cells hold no percentage.
            if (t.isEmpty() || t == QStringLiteral("-") || t == QStringLiteral("100.0%")) continue;
            EXPECT_TRUE(shape.match(t).hasMatch()) << r << " " << t.toStdString();
        }
        // Two decimals is the case in which a workbook that cut the texts to one decimal would
        // show it: "42.8%" instead of "42.84%".
        if (c.decimals != 2) continue;
        // The workbook, read back by the office suite.
        const QString path = book.path(QStringLiteral("bs13.xlsx"));
        output::SaveGridAsXlsx(*grid, path);
        const QString soffice = outputtest::Tool(QStringLiteral("soffice"));
        REQUIRE_TOOL(soffice, "soffice");
        const QList<QStringList> cells = outputtest::SpreadsheetCells(soffice, path);
        int matched = 0;
        for (const QStringList& row : cells) {
            for (const auto& line : lines) {
                if (!row.contains(QString::fromLatin1(line.caption))) continue;
                EXPECT_TRUE(row.contains(QString::fromLatin1(line.text))) << line.caption << ": "
                                                                          << row.join('|').toStdString();
                ++matched;
            }
        }
        // Rows without a known caption are passed over, so without this count a workbook lacking
        // all four lines would pass.
        EXPECT_EQ(matched, 4);
    }
}

}  // namespace
