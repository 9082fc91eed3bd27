// A family report rounds every member's weighted amounts as the report shows them: with cents, each member keeps
// the cents of its share whatever its own options say, and in whole dollars each member's share is rounded to the
// dollar; every total is then the sum of what it totals. Run the way the selection dialog runs them, on the family
// of two of FamilyBooks.h, on SQLite and MariaDB.
//
// The report takes its cents from the member that sets up its columns (the first, Alder Books). Figures at June
// 2005, worked by hand:
//   Alder Books (100 %): Salary 12,000.00, Interest 20.10 x 6 = 120.60, Rent 6,000.00, Groceries 2,876.40.
//   Birch Shop (50 %): Salary 6,000.00 / 2 = 3,000.00, Interest 0.30 x 6 = 1.80 / 2 = 0.90 (0.15 a month),
//     Rent 1,800.00, Groceries 600.00; total income 3,000.90, net income 600.90.
//   With cents: the consolidated Interest 120.60 + 0.90 = 121.50, Total Earned 12,120.60 + 3,000.90 = 15,121.50
//     = TOTAL INCOME; Birch's own Interest .90 (.15 in each of January to June). Birch's own options leave the
//     cents off, and its 0.90 used to print as 1.00: Interest 121.60 and Total Earned 15,121.60 beside a TOTAL
//     INCOME of 15,121.50.
//   In whole dollars (Alder's cents off, Birch's on): Interest 121 + 1 = 122, Total Earned 12,121 + 3,001 = 15,122;
//     Birch's Interest 1 (it kept its 0.90 in a column that shows dollars).
#include <gtest/gtest.h>

#include "FamilyBooks.h"
#include "StatementBooks.h"
#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/FiscalCalendar.h"
#include "db/SqlExecutor.h"
#include "platform/ReportGrid.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"
#include "report/ReportRun.h"
#include "report/TotalsCheck.h"
#include "engines/statements/StatementState.h"

using namespace stmttest;
using statements::Memory;

namespace {

const QString kFamily = QStringLiteral("Alder Family");
const QString kBirch = QStringLiteral("Birch Shop");

void Exec(const QString& sql) {
    platform::RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL(sql, rs, error, true);
    ASSERT_EQ(error, 0) << sql.toStdString();
}

// The income options of one member: group names on both kinds (12), and the cents of one month (256 + 512) and of
// twelve months (cell 51: 8192) when asked.
void SetCents(int entity, bool cents) {
    Exec(QStringLiteral("UPDATE Entity SET Rpt_Opt_ISBS = %1, Rpt_Opt_ISBS2 = %2 WHERE Entity_No = %3")
             .arg(cents ? 780 : 12)
             .arg(cents ? 8192 : 0)
             .arg(entity));
}

bool RunFamily(int report, int fromYear) {
    InitCommonArea();
    app::SetPeriodNames(GLOBAL.sMonthNames);
    report::RegisterBuiltInEngines();
    report::run::SetLastLoadedEntity(0);
    GLOBAL.ICommon[107] = 6;
    GLOBAL.ICommon[108] = int16_t(fromYear);
    GLOBAL.ICommon[109] = 2005;
    report::run::RunChoice c;
    c.group = 1;
    c.listPosition = 1;
    c.reportNo = report;
    c.familyChosen = true;
    c.chosenName = kFamily;
    return report::run::RunSelectedReport(report::run::kModeScreen, c, {});
}

// The column whose heading is the text (trimmed); 0 when none.
long ColumnHeaded(const QString& heading) {
    for (long col = 1; col < report::Grid().cols(); ++col)
        if (report::GetCellText(0, col).trimmed() == heading) return col;
    return 0;
}

// The row whose name cell is the caption, of the member when one is named (the members' own statements are written
// one after the other); 0 when none.
long RowOf(const QString& caption, const QString& member = QString()) {
    const auto& c = Memory().c;
    const long name = c.colSumName > 0 ? c.colSumName : c.colAccount;
    for (long r = 1; r <= report::GetUsedRowCount(); ++r) {
        if (!member.isEmpty() && report::GetCellText(r, c.colEntity).trimmed() != member) continue;
        if (report::GetCellText(r, name).trimmed() == caption) return r;
    }
    return 0;
}

struct Expected {
    const char* member;  // "" for a line of the whole family
    const char* caption;
    // "detail", "total", "ytd", "birch" (Birch Shop's column of the consolidating statement), "years" (the
    // multi-year statements' total), or the heading of a year or month column ("2005", "Jan".."Dec", "Total").
    const char* column;
    double amount;
};

long ColumnOf(const QString& column) {
    const auto& c = Memory().c;
    if (column == QStringLiteral("detail")) return c.colConsAmt1;
    if (column == QStringLiteral("total")) return c.colConsAmt2;
    if (column == QStringLiteral("ytd")) return c.colActualYtd;
    if (column == QStringLiteral("birch")) return c.colSumName + 2;
    if (column == QStringLiteral("years")) return c.colYearsTotal;
    return ColumnHeaded(column);
}

void ExpectReport(int report, int fromYear, const std::vector<Expected>& lines) {
    SCOPED_TRACE(testing::Message() << "report " << report);
    ASSERT_TRUE(RunFamily(report, fromYear));
    for (const Expected& e : lines) {
        SCOPED_TRACE(testing::Message() << e.member << " " << e.caption << " in " << e.column);
        const long row = RowOf(QString::fromLatin1(e.caption), QString::fromLatin1(e.member));
        const long col = ColumnOf(QString::fromLatin1(e.column));
        ASSERT_GT(row, 0) << DumpGrid().toStdString();
        ASSERT_GT(col, 0) << DumpGrid().toStdString();
        EXPECT_NEAR(report::GetCellValue(row, col), e.amount, 1e-9) << DumpGrid().toStdString();
    }
    for (const report::TotalsFault& f : report::CheckReportTotals(report::Grid()))
        ADD_FAILURE() << f.text.toStdString() << "\n" << DumpGrid().toStdString();
}

class MemberCents : public testing::TestWithParam<platform::Backend> {};

INSTANTIATE_TEST_SUITE_P(Backends, MemberCents, testing::Values(platform::Backend::Access, platform::Backend::MySql),
                         [](const testing::TestParamInfo<platform::Backend>& info) {
                             return info.param == platform::Backend::MySql ? "MariaDb" : "Sqlite";
                         });

// The report shows cents (Alder's options), Birch Shop's own options leave them off: its share keeps its cents in
// the consolidated (35), consolidating (36) and multi-year (37) statements, in its own income statement (4) and in
// the 12-month income statement (8), and the totals add up to the cent.
TEST_P(MemberCents, AReportWithCentsKeepsTheCentsOfEveryMembersShare) {
    StatementBook book(GetParam(), Books::Family);
    STMT_REQUIRE_BOOK(book);
    SetCents(1, true);
    SetCents(2, false);
    ExpectReport(35, 2005, {{"", "Interest", "detail", 121.50},
                            {"", "Wages", "detail", 15000.00},
                            {"", "Total Earned", "total", 15121.50},
                            {"", "TOTAL INCOME", "total", 15121.50},
                            {"", "NET INCOME", "total", 3845.10}});
    ExpectReport(36, 2005, {{"", "Interest", "birch", 0.90},
                            {"", "Interest", "detail", 121.50},
                            {"", "Total Earned", "birch", 3000.90},
                            {"", "Total Earned", "total", 15121.50}});
    // 2004: Salary 3,000.00 + 1,500.00 / 2, no interest.
    ExpectReport(37, 2004, {{"", "Interest", "2005", 121.50},
                            {"", "Total Earned", "2005", 15121.50},
                            {"", "Total Earned", "years", 15121.50 + 3750.00}});
    ExpectReport(4, 2005, {{"Birch Shop", "Interest", "ytd", 0.90},
                           {"Birch Shop", "TOTAL INCOME", "ytd", 3000.90}});
    ExpectReport(8, 2005, {{"Birch Shop", "Interest", "Jan", 0.15},
                           {"Birch Shop", "Interest", "Jun", 0.15},
                           {"Birch Shop", "Interest", "Total", 0.90},
                           {"Birch Shop", "TOTAL INCOME", "Jun", 500.15}});
    EXPECT_TRUE(book.boxes().isEmpty()) << book.boxes().join(QStringLiteral("\n")).toStdString();
}

// The report shows whole dollars (Alder's options), Birch Shop's own options show cents: its share is rounded to the
// dollar as every line of the report is, so the cells hold what they show.
TEST_P(MemberCents, AReportInDollarsRoundsEveryMembersShareToTheDollar) {
    StatementBook book(GetParam(), Books::Family);
    STMT_REQUIRE_BOOK(book);
    SetCents(1, false);
    SetCents(2, true);
    ExpectReport(35, 2005, {{"", "Interest", "detail", 122},
                            {"", "Total Earned", "total", 15122},
                            {"", "TOTAL INCOME", "total", 15121.50}});
    ExpectReport(4, 2005, {{"Birch Shop", "Interest", "ytd", 1}, {"Birch Shop", "TOTAL INCOME", "ytd", 3001}});
    EXPECT_TRUE(book.boxes().isEmpty()) << book.boxes().join(QStringLiteral("\n")).toStdString();
}

}  // namespace
