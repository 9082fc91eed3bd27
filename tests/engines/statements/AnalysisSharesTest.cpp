// The shares of the income analyses (Month-to-Date and Year-to-Date Income Analysis): every line's "% Tot" is of the
// class total as printed, and the class totals and the net income are the unrounded sums (as the Income Statement
// prints them), for a family member held 50 % whose budgets are odd cents and for an entity whose budget is half a
// dollar a month, run the way the selection dialog runs them, on SQLite and MariaDB.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QStringList>

#include "StatementBooks.h"
#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/FiscalCalendar.h"
#include "generator/BookDatabase.h"
#include "platform/ReportGrid.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"
#include "report/ReportRun.h"
#include "engines/statements/StatementState.h"
#include "support/BooksOnBackend.h"
#include "support/ChartRows.h"

using namespace stmttest;
using statements::Memory;

namespace {

// Books of the "Oak Family", calendar year 2007, January start; amounts in dollars a month (balances and budgets are
// stored year to date, income with the credit sign):
//   1 "Elm Home" (no ownership stored: 100 %): Salary actual 1,000.00, budget 1,000.50; Interest 20.00 and 20.00;
//     Fees (expense) 10.00 and 10.00.
//   2 "Cedar Trust" (50 % in every month): Dividends actual 100.00, budget 85.01; Interest 150.00, budget 151.03;
//     Trustee Fees 25.00, budget 25.01. Weighted 50 %: 50.00 / 42.505, 75.00 / 75.515, 12.50 / 12.505 a month.
// Option words: 0 (the defaults: budget column, variance and percentages shown, cents off), or cents on for one
// month (cell 27, 256), or quarterly (cell 51, 512).
struct Amounts {
    long no;
    const char* name;
    long code;
    double actual, budget;
};

void Entity(QSqlDatabase& db, int entity, const char* name, const char* abbr, const std::vector<Amounts>& accounts,
            int word27, int word51) {
    books::Exec(db, QStringLiteral("INSERT INTO Entity (Entity_No, Entity_Name, Entity_Abbr, Year_List, Calendar, "
                                   "Deleted, Rpt_Opt_ISBS, Rpt_Opt_ISBS2, Rpt_Opt_ISBS3, Rpt_Opt_IS_PercentNo, "
                                   "Rpt_Opt_BS_PercentNo, Logon) VALUES (%1, '%2', '%3', '2007', "
                                   "'JanFebMarAprMayJunJulAugSepOctNovDec2007', 0, %4, %5, 0, 1, 1, 129)")
                        .arg(entity)
                        .arg(QString::fromLatin1(name), QString::fromLatin1(abbr))
                        .arg(word27)
                        .arg(word51));
    std::vector<Amounts> all = {{-1, "Net Income", 0, 0, 0}, {0, "Net Worth", 0, 0, 0}};
    all.insert(all.end(), accounts.begin(), accounts.end());
    std::vector<testsupport::ChartEntry> chart = {{1, 20000, "INCOME", 0}};
    for (const Amounts& a : all) {
        books::Exec(db, QStringLiteral("INSERT INTO Accounts (Entity_No, Account_No, Account_Name, Account_Code, "
                                       "Format_Type, Account_Desc, Cash_Flow, Tax_Basis, Cost_Basis, Qty, Price, "
                                       "Proceeds, Last_Check_No, Form_No) VALUES (%1, %2, '%3', %4, 0, '', 0, 0, 0, "
                                       "0, 0, 0, 0, 0)")
                            .arg(entity)
                            .arg(a.no)
                            .arg(QString::fromLatin1(a.name))
                            .arg(a.code));
        if (a.no < 1) continue;
        if (a.code >= 30000 && chart.back().code < 30000) chart.push_back({1, 30000, "EXPENSES", 0});
        chart.push_back({4, a.code, nullptr, a.no});
        const double sign = a.code < 30000 ? -1 : 1;  // income is stored with the credit sign
        QStringList cols = {"Entity_No", "Account_No", "Yr", "Payment", "Balance0"};
        QStringList vals = {QString::number(entity), QString::number(a.no), "2007", "0", "0"};
        for (int m = 1; m <= 12; ++m) {
            cols << QStringLiteral("Balance%1").arg(m) << QStringLiteral("Budget%1").arg(m);
            vals << QString::number(sign * a.actual * m, 'f', 2) << QString::number(sign * a.budget * m, 'f', 2);
        }
        books::Exec(db, "INSERT INTO Balances (" + cols.join(',') + ") VALUES (" + vals.join(',') + ")");
    }
    testsupport::WriteChart(db, entity, chart);
}

void FillOakFamily(QSqlDatabase db, int word27, int word51) {
    Entity(db, 1, "Elm Home", "ELM",
           {{10, "Salary", 20110, 1000, 1000.50}, {11, "Interest", 20520, 20, 20}, {20, "Fees", 30110, 10, 10}}, word27,
           word51);
    Entity(db, 2, "Cedar Trust", "CEDAR",
           {{10, "Dividends", 20110, 100, 85.01},
            {11, "Interest", 20520, 150, 151.03},
            {20, "Trustee Fees", 30110, 25, 25.01}},
           word27, word51);
    books::Exec(db, QStringLiteral("INSERT INTO Family (Family_No, Family_Name) VALUES (2, 'Oak Family')"));
    for (int e = 1; e <= 2; ++e)
        books::Exec(db, QStringLiteral("INSERT INTO EntityFamily (Family_No, Entity_No, Entity_Order) VALUES (2, %1, %1)")
                            .arg(e));
    for (int m = 0; m <= 12; ++m)
        books::Exec(db, QStringLiteral("INSERT INTO EntityAllocation (Family_No, Entity_No, Yr, Mth, Allocation) "
                                       "VALUES (2, 2, '2007', %1, 50)")
                            .arg(m));
}

bool RunAnalysis(bool family, const QString& name, int report, int month) {
    InitCommonArea();
    app::SetPeriodNames(GLOBAL.sMonthNames);
    report::RegisterBuiltInEngines();
    report::run::SetLastLoadedEntity(0);
    GLOBAL.ICommon[107] = int16_t(month);
    GLOBAL.ICommon[108] = 2007;
    GLOBAL.ICommon[109] = 2007;
    report::run::RunChoice c;
    c.group = 1;
    c.listPosition = 1;
    c.reportNo = report;
    c.familyChosen = family;
    c.entityChosen = !family;
    c.chosenName = name;
    return report::run::RunSelectedReport(report::run::kModeScreen, c, {});
}

// The row of a member's line (the member's abbreviation in the entity column; "" in an entity run).
long RowOf(const QString& member, const QString& caption) {
    const auto& c = Memory().c;
    for (long r = 1; r <= report::GetUsedRowCount(); ++r)
        if (report::GetCellText(r, c.colAccount).trimmed() == caption &&
            (c.colEntity <= 0 || report::GetCellText(r, c.colEntity) == member))
            return r;
    return 0;
}

// One line as printed: actual, its share, budget, its share.
struct Line {
    const char* caption;
    const char* actual;
    const char* actualShare;
    const char* budget;
    const char* budgetShare;
};

struct Case {
    const char* what;
    int report, month, word27, word51;
    bool family;
    const char* member;  // the entity of an entity run, the abbreviation of a family run's member
    std::vector<Line> lines;
};

class AnalysisShares : public testing::TestWithParam<platform::Backend> {};

INSTANTIATE_TEST_SUITE_P(Backends, AnalysisShares, testing::Values(platform::Backend::Access, platform::Backend::MySql),
                         [](const testing::TestParamInfo<platform::Backend>& info) {
                             return info.param == platform::Backend::MySql ? "MariaDb" : "Sqlite";
                         });

// Worked out by hand from the books above. The lines print whole dollars (halves away from zero) or, with cents,
// whole cents; a class total and the net income are the unrounded sums, rounded once (as the Income Statement
// prints them), and each share is of the class total as printed.
TEST_P(AnalysisShares, EveryLinesShareIsOfTheTotalItAddsUpTo) {
    const std::vector<Case> cases = {
        // December of the trust at 50 %: budgets 42.505 -> 43 and 75.515 -> 76, TOTAL INCOME 42.505 + 75.515 =
        // 118.02 -> 118 (the lines' 119 would differ from the Income Statement's), 43 / 118 = 36.4 %, 76 / 118 =
        // 64.4 %; Trustee Fees 12.50 and 12.505 both print 13 and are 100 % of the expenses. NET INCOME 125.00 -
        // 12.50 = 112.50 -> 113 (90.4 % of 125) and 118.02 - 12.505 = 105.515 -> 106 (89.8 % of 118).
        {"month, family, whole dollars", 6, 12, 0, 0, true, "CEDAR",
         {{"Dividends", "50", "40.0%", "43", "36.4%"},
          {"Interest", "75", "60.0%", "76", "64.4%"},
          {"TOTAL INCOME", "125", "100.0%", "118", "100.0%"},
          {"Trustee Fees", "13", "100.0%", "13", "100.0%"},
          {"TOTAL EXPENSES", "13", "100.0%", "13", "100.0%"},
          {"NET INCOME (50%)", "113", "90.4%", "106", "89.8%"}}},
        // The household at 100 % in the same run: Salary's budget 1,000.50 prints 1,001; TOTAL INCOME 1,020.50 ->
        // 1,021, Salary 98.0 % of it; NET INCOME 1,020.50 - 10 = 1,010.50 -> 1,011 = 99.0 %.
        {"month, family, the member at 100 %", 6, 12, 0, 0, true, "ELM",
         {{"Salary", "1,000", "98.0%", "1,001", "98.0%"},
          {"Interest", "20", "2.0%", "20", "2.0%"},
          {"TOTAL INCOME", "1,020", "100.0%", "1,021", "100.0%"},
          {"NET INCOME", "1,010", "99.0%", "1,011", "99.0%"}}},
        // The household alone: the same figures.
        {"month, entity", 6, 12, 0, 0, false, "Elm Home",
         {{"Salary", "1,000", "98.0%", "1,001", "98.0%"},
          {"TOTAL INCOME", "1,020", "100.0%", "1,021", "100.0%"},
          {"NET INCOME", "1,010", "99.0%", "1,011", "99.0%"}}},
        // With cents: 42.505 -> 42.51 and 75.515 -> 75.52; TOTAL INCOME the unrounded 118.02 (the lines add up to
        // 118.03); 42.51 / 118.02 = 36.02 %, 75.52 / 118.02 = 63.99 %; Trustee Fees 12.50 and 12.51; NET INCOME
        // 125.00 - 12.50 = 112.50 and 118.02 - 12.505 = 105.515 -> 105.52 (89.4 % of 118.02).
        {"month, family, cents", 6, 12, 256, 0, true, "CEDAR",
         {{"Dividends", "50.00", "40.0%", "42.51", "36.0%"},
          {"Interest", "75.00", "60.0%", "75.52", "64.0%"},
          {"TOTAL INCOME", "125.00", "100.0%", "118.02", "100.0%"},
          {"Trustee Fees", "12.50", "100.0%", "12.51", "100.0%"},
          {"NET INCOME (50%)", "112.50", "90.0%", "105.52", "89.4%"}}},
        // October to December of the trust: budgets 3 x 42.505 = 127.515 -> 128 and 3 x 75.515 = 226.545 -> 227,
        // TOTAL INCOME 354.06 -> 354 (128 / 354 = 36.2 %, 227 / 354 = 64.1 %); Trustee Fees 37.50 and 37.515 -> 38
        // both; NET INCOME 375 - 37.50 = 337.50 -> 338 (90.1 % of 375) and 354.06 - 37.515 = 316.545 -> 317
        // (89.5 % of 354).
        {"quarter, family", 6, 12, 0, 512, true, "CEDAR",
         {{"Dividends", "150", "40.0%", "128", "36.2%"},
          {"Interest", "225", "60.0%", "227", "64.1%"},
          {"TOTAL INCOME", "375", "100.0%", "354", "100.0%"},
          {"TOTAL EXPENSES", "38", "100.0%", "38", "100.0%"},
          {"NET INCOME (50%)", "338", "90.1%", "317", "89.5%"}}},
        // The year to November: budgets 11 x 42.505 = 467.555 -> 468 and 11 x 75.515 = 830.665 -> 831, TOTAL INCOME
        // 1,298.22 -> 1,298 (468 / 1,298 = 36.1 %, 831 / 1,298 = 64.0 %); Trustee Fees 137.50 -> 138 and 137.555
        // -> 138; NET INCOME 1,375 - 137.50 = 1,237.50 -> 1,238 (90.0 % of 1,375) and 1,298.22 - 137.555 =
        // 1,160.665 -> 1,161 (89.4 % of 1,298).
        {"year to date, family", 15, 11, 0, 0, true, "CEDAR",
         {{"Dividends", "550", "40.0%", "468", "36.1%"},
          {"Interest", "825", "60.0%", "831", "64.0%"},
          {"TOTAL INCOME", "1,375", "100.0%", "1,298", "100.0%"},
          {"TOTAL EXPENSES", "138", "100.0%", "138", "100.0%"},
          {"NET INCOME (50%)", "1,238", "90.0%", "1,161", "89.4%"}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        testsupport::BooksOnBackend book(GetParam(), [&](QSqlDatabase db) { FillOakFamily(db, k.word27, k.word51); });
        STMT_REQUIRE_BOOK(book);
        ASSERT_TRUE(RunAnalysis(k.family, QString::fromLatin1(k.family ? "Oak Family" : k.member), k.report, k.month));
        EXPECT_TRUE(book.boxes().isEmpty());
        const auto& c = Memory().c;
        ASSERT_GT(c.colPctActual, 0);
        ASSERT_GT(c.colPctCompare, 0);
        const long budgetCol = k.report == 6 ? c.colCompare : c.colCompareAnalysis;
        for (const Line& l : k.lines) {
            const long row = RowOf(QString::fromLatin1(k.member), QString::fromLatin1(l.caption));
            ASSERT_GT(row, 0) << l.caption << "\n" << DumpGrid().toStdString();
            const auto& g = report::Grid();
            const QStringList got = {g.displayText(int(row), int(c.colActual)), g.displayText(int(row), int(c.colPctActual)),
                                     g.displayText(int(row), int(budgetCol)), g.displayText(int(row), int(c.colPctCompare))};
            const QStringList want = {QString::fromLatin1(l.actual), QString::fromLatin1(l.actualShare),
                                      QString::fromLatin1(l.budget), QString::fromLatin1(l.budgetShare)};
            EXPECT_EQ(got.join(QStringLiteral(" | ")).toStdString(), want.join(QStringLiteral(" | ")).toStdString())
                << l.caption;
        }
    }
}

}  // namespace
