// Total lines of the one-period and 12-column statements on the books of StatementBooks.h (Alder Books), on SQLite
// and MariaDB: a total shown with cents is the sum of its lines' cents; a variance percentage carries the sign of
// its variance; the 12-month analysis compares the months it reports; the 12-column layouts print the captions and
// separator rows of the one-period layouts.
#include <gtest/gtest.h>

#include "FamilyBooks.h"
#include "StatementBooks.h"
#include "app/CommonArea.h"
#include "db/SqlExecutor.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"
#include "report/TotalsCheck.h"
#include "engines/statements/StatementState.h"
#include "engines/statements/Statements.h"

using namespace stmttest;
using statements::Memory;

namespace {

const QString kCalendar2004 = QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec2004");
const QString kCalendar2005 = QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec2005");

void Exec(const QString& sql) {
    platform::RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL(sql, rs, error, true);
    ASSERT_EQ(error, 0) << sql.toStdString();
}

// The option words of the step (cells 27, 51 and 71) and one decimal in the percentages of both kinds.
void SetOptions(int word27, int word51 = 0, int word71 = 0) {
    GLOBAL.ICommon[27] = int16_t(word27);
    GLOBAL.ICommon[51] = int16_t(word51);
    GLOBAL.ICommon[71] = int16_t(word71);
    GLOBAL.ICommon[110] = 1;
    GLOBAL.ICommon[111] = 1;
}

int RunStep(int entity, int year, int jpgm, int report) {
    SetRunGlobals(entity, year, 6, year == 2004 ? kCalendar2004 : kCalendar2005, jpgm);
    const int status = RunStatement(jpgm, report);
    if (qEnvironmentVariableIsSet("STMT_DUMP")) printf("--- %d\n%s", report, qPrintable(DumpGrid()));
    return status;
}

void ExpectNoTotalsFault() {
    for (const report::TotalsFault& f : report::CheckReportTotals(report::Grid()))
        ADD_FAILURE() << f.text.toStdString() << "\n" << DumpGrid().toStdString();
}

class TotalLines : public testing::TestWithParam<platform::Backend> {};

INSTANTIATE_TEST_SUITE_P(Backends, TotalLines, testing::Values(platform::Backend::Access, platform::Backend::MySql),
                         [](const testing::TestParamInfo<platform::Backend>& info) {
                             return info.param == platform::Backend::MySql ? "MariaDb" : "Sqlite";
                         });

// Balance Sheet Analysis at June 2005 (percentages and working assets on): the working assets are the accounts coded
// below 600, Checking 5,000.00 + 309.85 x 6 = 6,859.10, Brokerage Cash 2,000.00 and Stock Lot 3,000.00, together
// 11,859.10; the Car 12,000.00 makes TOTAL ASSETS 23,859.10. With cents (cell 27: 512) the total of the working
// assets shows its lines' cents as TOTAL ASSETS does (it showed 11,859.00); without, whole dollars.
TEST_P(TotalLines, WorkingAssetsTotalShowsTheCentsOfItsLines) {
    StatementBook book(GetParam());
    STMT_REQUIRE_BOOK(book);
    const struct {
        bool cents;
        double checking, working, assets;
    } cases[] = {{true, 6859.10, 11859.10, 23859.10}, {false, 6859, 11859, 23859}};
    for (const auto& e : cases) {
        SCOPED_TRACE(e.cents ? "cents" : "dollars");
        SetOptions(e.cents ? 512 : 0);
        ASSERT_EQ(RunStep(1, 2005, 61, 13), 0);
        const auto& c = Memory().c;
        EXPECT_NEAR(ValueOf(c.colAccount, QStringLiteral("Checking"), c.colBalance), e.checking, 1e-9);
        EXPECT_NEAR(ValueOf(c.colGroup, QStringLiteral("TOTAL WORKING ASSETS"), c.colBalance), e.working, 1e-9);
        EXPECT_NEAR(ValueOf(c.colAccount, QStringLiteral("TOTAL ASSETS"), c.colBalance), e.assets, 1e-9);
        ExpectNoTotalsFault();
    }
    EXPECT_TRUE(book.boxes().isEmpty());
}

// 2004, a loss year, with a rent budget of 450.00 a month against 500.00 spent (salary 300.00 a month as budgeted):
// at June the year to date is an actual net income of -1,200.00 against a budget of -900.00, a variance of -300.00
// (the rent 300.00 over its budget), in June alone -200.00 against -150.00, -50.00. The shortfall is -33.3 % of the
// budgeted net income, as TOTAL EXPENSES' -300.00 is -11.1 % of its budget 2,700.00: a percentage takes the sign of
// its variance (against the negative budget it read +33.3 %). Month-to-Date (6) and Year-to-Date (15) Income
// Analysis, and the 12 Month Income Analysis (19), whose "(Variance%)" rows follow the same rule.
TEST_P(TotalLines, VariancePercentageHasTheSignOfItsVariance) {
    StatementBook book(GetParam());
    STMT_REQUIRE_BOOK(book);
    QStringList budgets;
    for (int m = 1; m <= 12; ++m) budgets << QStringLiteral("Budget%1 = %2").arg(m).arg(450 * m);
    Exec(QStringLiteral("UPDATE Balances SET %1 WHERE Entity_No = 1 AND Account_No = 20 AND Yr = 2004")
             .arg(budgets.join(QStringLiteral(", "))));
    SetOptions(0);
    for (int report : {6, 15}) {
        SCOPED_TRACE(report);
        ASSERT_EQ(RunStep(1, 2004, 60, report), 0);
        const auto& c = Memory().c;
        const double variance = report == 6 ? -50 : -300;
        EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("NET INCOME"), c.colVariance), variance);
        EXPECT_EQ(report::GetCellText(FindRow(c.colAccount, QStringLiteral("NET INCOME")), c.colVariancePct),
                  QStringLiteral("-33.3%"));
        EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("TOTAL EXPENSES"), c.colVariance), variance);
        EXPECT_EQ(report::GetCellText(FindRow(c.colAccount, QStringLiteral("TOTAL EXPENSES")), c.colVariancePct),
                  QStringLiteral("-11.1%"));
        // On every line a variance and its percentage have one sign.
        for (long r = 1; r <= report::GetUsedRowCount(); ++r) {
            const QString pct = report::GetCellText(r, c.colVariancePct).trimmed();
            if (pct.isEmpty() || pct == QStringLiteral("-")) continue;
            const double v = report::GetCellValue(r, c.colVariance);
            EXPECT_EQ(v < 0, pct.startsWith(u'-')) << report::GetCellText(r, c.colAccount).toStdString();
        }
    }
    ASSERT_EQ(RunStep(1, 2004, 60, 19), 0);
    const auto& c = Memory().c;
    const long net = FindRow(c.colAccount, QStringLiteral("NET INCOME"));
    ASSERT_GT(net, 0);
    long pctRow = 0;
    for (long r = net + 1; r <= report::GetUsedRowCount() && pctRow == 0; ++r)
        if (report::GetCellText(r, c.colAccount).trimmed() == QStringLiteral("(Variance%)")) pctRow = r;
    ASSERT_GT(pctRow, net) << DumpGrid().toStdString();
    EXPECT_EQ(report::GetCellText(pctRow, c.colFirstMonth + 5), QStringLiteral("-33.3%"));  // June
    EXPECT_EQ(report::GetCellText(pctRow, c.colLastMonth), QStringLiteral("-33.3%"));      // the year to June
    EXPECT_TRUE(book.boxes().isEmpty());
}

// The 12 Month Income Analysis (19) and Data Output (20) at June 2005 compare the months they report: the salary's
// budget of 900.00 a month stands beside January to June, and its year total 5,400.00 adds those six (July to
// December showed 900 each beside a total of 5,400). The totals compare alike.
TEST_P(TotalLines, TwelveMonthAnalysisComparesTheMonthsItReports) {
    StatementBook book(GetParam());
    STMT_REQUIRE_BOOK(book);
    SetOptions(0);
    ASSERT_EQ(RunStep(1, 2005, 60, 19), 0);
    {
        const auto& c = Memory().c;
        for (const char* line : {"Salary", "TOTAL INCOME"}) {
            SCOPED_TRACE(line);
            const long row = FindRow(c.colAccount, QString::fromLatin1(line));
            ASSERT_GT(row, 0);
            const long budget = row + 1;
            ASSERT_EQ(report::GetCellText(budget, c.colAccount).trimmed(), QStringLiteral("(Budget)"));
            const double perMonth = QLatin1String(line) == QLatin1String("Salary") ? 900 : 910;
            for (int m = 1; m <= 12; ++m) {
                const long col = c.colFirstMonth + m - 1;
                if (m <= 6)
                    EXPECT_DOUBLE_EQ(report::GetCellValue(budget, col), perMonth) << m;
                else
                    EXPECT_TRUE(report::GetCellText(budget, col).trimmed().isEmpty()) << m;
            }
            EXPECT_DOUBLE_EQ(report::GetCellValue(budget, c.colLastMonth), perMonth * 6);
        }
        ExpectNoTotalsFault();
    }
    ASSERT_EQ(RunStep(1, 2005, 60, 20), 0);
    const auto& c = Memory().c;
    const long salary = FindRow(c.colAccount, QStringLiteral("Salary"));
    ASSERT_GT(salary, 0);
    auto budgetOf = [&](int m) { return c.colFirstMonth + 4 * m - 4 + 1; };  // each month: actual, budget, ...
    EXPECT_DOUBLE_EQ(report::GetCellValue(salary, budgetOf(6)), 900);
    for (int m = 7; m <= 12; ++m) EXPECT_TRUE(report::GetCellText(salary, budgetOf(m)).trimmed().isEmpty()) << m;
    EXPECT_TRUE(book.boxes().isEmpty());
}

// The rows of a statement from the first to the row captioned `last` (included): each the trimmed text of the
// shared name column, "" for a separator row.
QStringList NameRowsTo(const QString& last) {
    QStringList rows;
    const long name = Memory().c.colAccount;
    for (long r = 1; r <= report::GetUsedRowCount(); ++r) {
        const QString text = report::GetCellText(r, name).trimmed();
        rows << text;
        if (text == last) break;
    }
    return rows;
}

// The 12 Month Balance Sheet (8) prints the captions, subtotals and separator rows of the Balance Sheet Analysis
// (13): Birch Shop's assets (FamilyBooks.h) have four categories in two groups, so that every caption and separator
// rule shows. Before, the 12-column layout left out the separator rows before a group and after a category's lines,
// and the row that stands for a group caption shown only on its total.
TEST_P(TotalLines, TwelveColumnSheetSeparatesItsGroupsAsTheOnePeriodSheet) {
    StatementBook book(GetParam(), Books::Family);
    STMT_REQUIRE_BOOK(book);
    // Balance-sheet bits of cell 27: group totals 2, group names 8, category names 32; working assets off 16384.
    // Cell 51: category subtotals 2, accounts off 8.
    const struct {
        const char* what;
        int word27, word51;
    } cases[] = {
        {"group names and totals", 2 + 8, 0},
        {"group names, totals and category names", 2 + 8 + 32, 0},
        {"every caption and subtotal", 2 + 8 + 32, 2},
        {"category names and subtotals without accounts", 2 + 8 + 32, 2 + 8},
        {"group names on the totals only", 2 + 8, 8},
        {"group names only", 8, 0},
    };
    for (const auto& e : cases) {
        SCOPED_TRACE(e.what);
        SetOptions(e.word27 + 16384, e.word51);
        ASSERT_EQ(RunStep(2, 2005, 61, 13), 0);
        const QStringList onePeriod = NameRowsTo(QStringLiteral("TOTAL ASSETS"));
        ASSERT_EQ(onePeriod.last(), QStringLiteral("TOTAL ASSETS")) << DumpGrid().toStdString();
        ASSERT_EQ(RunStep(2, 2005, 61, 8), 0);
        const QStringList twelve = NameRowsTo(QStringLiteral("TOTAL ASSETS"));
        EXPECT_EQ(twelve.join(u'|').toStdString(), onePeriod.join(u'|').toStdString());
    }
    EXPECT_TRUE(book.boxes().isEmpty());
}

// A class without a printed line, in the 12 Month Income Statement (8) of 2004 with group names and totals: the
// rent's row of 2004 taken away, the EXPENSES class has no account with an amount; it shows its caption and its
// total of 0, not the caption "Living" of the last group it passed and a "Total Living" of zeros.
TEST_P(TotalLines, TwelveColumnClassWithoutLinesShowsItsCaptionAndTotal) {
    StatementBook book(GetParam());
    STMT_REQUIRE_BOOK(book);
    Exec(QStringLiteral("DELETE FROM Balances WHERE Entity_No = 1 AND Account_No = 20 AND Yr = 2004"));
    SetOptions(1 + 4);  // income: group totals 1, group names 4
    ASSERT_EQ(RunStep(1, 2004, 60, 8), 0);
    const auto& c = Memory().c;
    const long expenses = FindRow(c.colAccount, QStringLiteral("EXPENSES"));
    ASSERT_GT(expenses, 0) << DumpGrid().toStdString();
    EXPECT_EQ(FindRow(c.colAccount, QStringLiteral("Living")), 0) << DumpGrid().toStdString();
    EXPECT_EQ(FindRow(c.colAccount, QStringLiteral("Total Living")), 0) << DumpGrid().toStdString();
    const long total = FindRow(c.colAccount, QStringLiteral("TOTAL EXPENSES"));
    ASSERT_GT(total, expenses);
    EXPECT_DOUBLE_EQ(report::GetCellValue(total, c.colLastMonth), 0);
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("Total Earned"), c.colLastMonth), 3600);  // 300.00 x 12
    ExpectNoTotalsFault();
    EXPECT_TRUE(book.boxes().isEmpty());
}

}  // namespace
