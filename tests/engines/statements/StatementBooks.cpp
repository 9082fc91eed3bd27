/*
 * Builds small sets of books with figures that can be checked by hand, runs one statement over
 * them and gives the tests access to the result. A StatementBook passes its base a filler that
 * writes accounts, balances and chart for the chosen variant. A test then calls SetRunGlobals,
 * changes option cells if it needs to, and calls RunStatement, which empties the grid and
 * continues into RunEntry. All of them work through the shared GLOBAL and report grid, so a
 * setting stays in force until it is set again. ValueOf reads the grid, LastStep the engine state
 * kept by RunEntry.
 */
#include "StatementBooks.h"

#include "FamilyBooks.h"

#include <QFile>
#include <QUuid>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "db/SqlConnection.h"
#include "generator/BookDatabase.h"
#include "generator/SampleBooks.h"
#include "platform/ReportGrid.h"
#include "platform/UiService.h"
#include "report/ReportGridInterface.h"
#include "engines/statements/Statements.h"
#include "report/RunContext.h"
#include "support/ChartRows.h"

namespace stmttest {

namespace {

// Fixed notation with a decimal point in every locale; a decimal comma would split one value into
// two in the SQL list.
QString Num(double v) { return QString::number(v, 'f', 2); }

struct Acct {
    long no;
    const char* name;
    long code;
    int fmt;
};

// equityClass false only drops chart entries; account 1 keeps its Accounts and Balances rows.
// soldLot adds account 8 to the accounts, the 2005 balances and the chart, which must agree on its
// number and code.
void FillFixture(QSqlDatabase db, bool equityClass, bool soldLot = false) {
    const Acct accounts[] = {{-1, "Net Income", 0, 0},       {0, "Net Worth", 0, 0},       {1, "Unrealized Gains", 13100, 0},
                             {2, "Checking", 102, 2},        {3, "Brokerage Cash", 125, 44}, {4, "Stock Lot", 210, 7},
                             {5, "Car", 740, 0},             {6, "Visa", 10101, 0},        {7, "Loan", 10299, 0},
                             {10, "Salary", 20110, 0},       {11, "Interest", 20520, 0},   {20, "Rent", 30110, 0},
                             {21, "Food", 30120, 0}};
    std::vector<Acct> all(std::begin(accounts), std::end(accounts));
    if (soldLot) all.push_back({8, "Bond Lot", 220, 7});
    for (const Acct& a : all) {
        // Tests the account number, not the format, so the Bond Lot shares format 7 but gets no
        // basis, quantity or description.
        const bool lot = a.no == 4;
        books::Exec(db, QStringLiteral("INSERT INTO Accounts (Entity_No, Account_No, Account_Name, Account_Code, "
                                       "Format_Type, Account_Desc, Cash_Flow, Tax_Basis, Cost_Basis, Qty, Price, "
                                       "Proceeds, Last_Check_No, Form_No) VALUES (1, %1, '%2', %3, %4, '%5', 0, "
                                       "%6, %7, %8, 30, 0, 0, 0)")
                            .arg(a.no)
                            .arg(QString::fromLatin1(a.name))
                            .arg(a.code)
                            .arg(a.fmt)
                            .arg(lot ? QStringLiteral("STK, stock lot") : QString())
                            .arg(lot ? 2900 : 0)
                            .arg(lot ? 3000 : 0)
                            .arg(lot ? 100 : 0));
    }
    // Balances: (account, year) -> opening, monthly change; budgets monthly.
    // lastMonth: the balance is 0 after that month (a lot sold in the month after it).
    auto balances = [&](long no, int year, double opening, double perMonth, double budgetPerMonth, int lastMonth = 12) {
        // Names and values are paired by position, so whatever is appended to one list needs its
        // partner in the other.
        QStringList cols = {"Entity_No", "Account_No", "Yr", "Payment"};
        QStringList vals = {"1", QString::number(no), QString::number(year), "0"};
        for (int m = 0; m <= 12; ++m) {
            cols << QStringLiteral("Balance%1").arg(m) << QStringLiteral("Cost%1").arg(m)
                 << QStringLiteral("Tax%1").arg(m) << QStringLiteral("Qty%1").arg(m)
                 << QStringLiteral("Price%1").arg(m);
            // Account -1: Balance0 the years before, Balance1..12 this year's income to date.
            const double base = no == -1 && m > 0 ? 0 : opening;
            // Salary in June is 0 + -1000 * 6 = -6000.00. The lot's quantity 100 times price 30
            // equals its 3,000.00 balance, so change these together.
            vals << Num(m > lastMonth ? 0 : base + perMonth * m) << (no == 4 ? "3000" : "0") << (no == 4 ? "2900" : "0")
                 << (no == 4 ? "100" : "0") << (no == 4 ? "30" : "0");
            if (m > 0) {
                cols << QStringLiteral("Budget%1").arg(m);
                // Budgets accumulate like the balances: Salary's June budget is -900 * 6 =
                // -5400.00.
                vals << Num(budgetPerMonth * m);
            }
        }
        books::Exec(db, "INSERT INTO Balances (" + cols.join(',') + ") VALUES (" + vals.join(',') + ")");
    };
    // The monthly 309.85 is 1000 + 10.25 - 500 - 200.40 from the income and expense rows below.
    // Checking grows by the same amount, which keeps the books in balance; a change to one of
    // these rows must be carried to the others.
    balances(-1, 2005, 4000, 309.85, 0);
    balances(1, 2005, 0, 0, 0);
    balances(2, 2005, 5000, 309.85, 0);
    balances(3, 2005, 2000, 0, 0);
    balances(4, 2005, 3000, 0, 0);
    balances(5, 2005, 12000, 0, 0);
    balances(6, 2005, -800, 0, 0);
    balances(7, 2005, -5000, 0, 0);
    balances(10, 2005, 0, -1000, -900);
    balances(11, 2005, 0, -10.25, -10);
    balances(20, 2005, 0, 500, 450);
    balances(21, 2005, 0, 200.40, 250);
    // The years must join up: 6400 - 200 * 12 = 4000 is account -1's opening for 2005, and 7400 -
    // 2400 = 5000 is Checking's.
    balances(-1, 2004, 6400, -200, 0);
    balances(2, 2004, 7400, -200, 0);
    balances(3, 2004, 2000, 0, 0);
    balances(4, 2004, 3000, 0, 0);
    balances(5, 2004, 12000, 0, 0);
    balances(6, 2004, -800, 0, 0);
    balances(7, 2004, -5000, 0, 0);
    balances(10, 2004, 0, -300, -300);
    balances(20, 2004, 0, 500, 500);
    // Months 0 to 3 hold 1000.00 and months 4 to 12 hold 0. No other account takes up the
    // difference, so assets exceed the plain fixture's by 1,000.00 only through March.
    if (soldLot) balances(8, 2005, 1000, 0, 0, 3);
    // Chart: (type, code, name or account number)
    using Entry = testsupport::ChartEntry;
    // Order matters beyond the printed report: tests update COAIdx by Index_No, which matches the
    // position here counted from 1 (Car 8, Loan 13, Salary 18). An entry added in the middle
    // shifts the numbers after it.
    const Entry chart[] = {{1, 0, "ASSETS", 0},          {2, 100, "Cash", 0},          {4, 102, nullptr, 2},
                           {4, 125, nullptr, 3},         {2, 200, "Investments", 0},   {4, 210, nullptr, 4},
                           {2, 700, "Property", 0},      {4, 740, nullptr, 5},         {1, 10000, "LIABILITIES", 0},
                           {2, 10100, "Current", 0},     {4, 10101, nullptr, 6},       {2, 10200, "Long Term", 0},
                           {4, 10299, nullptr, 7},       {1, 13000, "EQUITY", 0},      {4, 13100, nullptr, 1},
                           {1, 20000, "INCOME", 0},      {2, 20100, "Earned", 0},      {4, 20110, nullptr, 10},
                           {4, 20520, nullptr, 11},      {1, 30000, "EXPENSES", 0},    {2, 30100, "Living", 0},
                           {4, 30110, nullptr, 20},      {4, 30120, nullptr, 21}};
    std::vector<Entry> entries(std::begin(chart), std::end(chart));
    // Inserting in front of Property (700) makes the lot the last entry of Investments.
    if (soldLot)
        entries.insert(std::find_if(entries.begin(), entries.end(), [](const Entry& e) { return e.code == 700; }),
                       Entry{4, 220, nullptr, 8});
    // The range catches both the class heading 13000 and account entry 13100, so no entry is left
    // without its class.
    if (!equityClass)
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [](const Entry& e) { return e.code >= 13000 && e.code < 14000; }),
                      entries.end());
    testsupport::WriteChart(db, 1, entries);
}

}  // namespace

StatementBook::StatementBook(platform::Backend backend, bool sample)
    : StatementBook(backend, sample ? Books::Sample : Books::Fixture) {}

StatementBook::StatementBook(platform::Backend backend, Books which)
    : BooksOnBackend(backend, [which](QSqlDatabase db) {
          // The last branch serves Fixture, NoEquity and SoldLot. A new Books value without a
          // branch of its own would also end there and get the plain fixture.
          if (which == Books::Sample)
              books::WriteSampleBooks(db);
          else if (which == Books::Family || which == Books::FamilyOwnershipChange)
              FillFamilyFixture(db, which == Books::FamilyOwnershipChange);
          else if (which == Books::FamilySalesInsideEarned || which == Books::FamilySalesAfterEarned)
              FillFamilyFixture(db, false,
                                which == Books::FamilySalesInsideEarned ? kSalesInsideEarned : kSalesAfterEarned);
          else
              FillFixture(db, which != Books::NoEquity, which == Books::SoldLot);
      }) {}

void SetRunGlobals(int entity, int year, int period, const QString& calendar, int jpgm) {
    GLOBAL.IEntityNo = entity;
    GLOBAL.IYear = year;
    // JPGM 60 gives menu 1 (income) and 61 gives menu 2 (balance sheets), the same offset RunEntry
    // uses for its context.
    GLOBAL.IReportMenu = jpgm - 59;
    GLOBAL.JPGM = jpgm;
    GLOBAL.sCalendar = calendar;
    // Days of the fiscal months (February 28) in the calendar's order.
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    static const QString months = QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec");
    for (int p = 1; p <= 12; ++p) {
        // The abbreviation's place in the January-based string gives the month: a calendar
        // starting with Jul finds it at 18, 18 / 3 = 6, and days[6] is 31. An unknown abbreviation
        // ends up at index 0, January.
        const int calMonth = int(months.indexOf(calendar.mid((p - 1) * 3, 3))) / 3;
        GLOBAL.IMonthDays[size_t(p)] = days[std::max(calMonth, 0)];
    }
    app::SetPeriodNames(GLOBAL.sMonthNames);
    GLOBAL.IPeriod = period;
    // A fixed text instead of the clock's date, so output that uses it is the same on every day.
    GLOBAL.sToday = QStringLiteral("Jan  1 99");
    GLOBAL.sEntityOrFamilyName = QStringLiteral("Alder Books");
    // The two flags are opposites; a family run has to flip both.
    GLOBAL.Rpt.optEntity = true;
    GLOBAL.Rpt.optFamily = false;
}

int RunStatement(int jpgm, int jtitle, const QString& title) {
    // Cells and row count are reset together so that no row of an earlier report can satisfy a
    // lookup in this one.
    report::Grid().clear();
    report::SetUsedRowCount(0);
    GLOBAL.JPGM = jpgm;
    const QString name = title.isEmpty() ? (jpgm == 60 ? statements::IncomeReportName(jtitle)
                                                       : statements::BalanceReportName(jtitle))
                                         : title;
    return RunEntry(jpgm, jtitle, name);
}

namespace {
// The context and state of the last step, kept until the next RunEntry.
std::unique_ptr<report::RunContext> lastContext;
// Declared after lastContext, so at program exit it is destroyed before the context it was built
// from.
std::unique_ptr<statements::EngineState> lastStep;
}  // namespace

int RunEntry(int jpgm, int jtitle, const QString& title, bool custom, const std::array<QString, 13>& ownership) {
    GLOBAL.JPGM = jpgm;
    GLOBAL.JTITLE = jtitle;
    // The old state goes first, because the next assignment destroys the context it was built
    // from.
    lastStep.reset();
    lastContext = std::make_unique<report::RunContext>(report::RunContext::FromCommonArea(jpgm - 59, jtitle));
    // The arguments are filled in before the engine state is constructed from the context.
    lastContext->args.title = title;
    lastContext->args.custom = custom;
    lastContext->args.ownership = ownership;
    // What MMI2RunReport does, with the state kept for the test.
    lastStep = std::make_unique<statements::EngineState>(*lastContext);
    statements::RunStatementStep(*lastStep);
    return lastContext->status;
}

// Needs an earlier RunEntry or RunStatement, as the pointer is null until then. The next run
// destroys the object, so don't hold the reference across runs.
statements::EngineState& LastStep() { return *lastStep; }

// A missing caption records a test failure without stopping the test, and the improbable -999999
// makes the caller's comparison fail too. For a caption that occurs more than once, such as NET
// INCOME in a report by sections, FindLastRow reaches the final one.
double ValueOf(long nameCol, const QString& caption, long valueCol) {
    const long row = FindRow(nameCol, caption);
    EXPECT_GT(row, 0) << "no row " << caption.toStdString();
    return row > 0 ? report::GetCellValue(row, valueCol) : -999999;
}
}  // namespace stmttest
