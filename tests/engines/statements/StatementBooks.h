#pragma once
// Books for the statement tests: a fresh program folder, common area and scripted UI, and a small book on SQLite or
// on a fresh MariaDB database, reached through the program's own connection.
//
// Entity 1 "Alder Books", calendar years 2005 (the reporting year) and 2004 (a loss year). Amounts in dollars,
// stored sign (credit negative). Chart in report order:
//   ASSETS (0)
//     Cash (group 100): 2 Checking (code 102, bank format 2), 3 Brokerage Cash (125, broker cash 44)
//     Investments (group 200): 4 Stock Lot (210, stocks 7; 100 shares, cost 3,000.00, tax basis 2,900.00)
//     Property (group 700): 5 Car (740)
//   LIABILITIES (10000)
//     Current (group 10100): 6 Visa (10101)
//     Long Term (group 10200): 7 Loan (10299)
//   EQUITY (13000): 1 Unrealized Gains (13100, always 0)
//   INCOME (20000): Earned (group 20100): 10 Salary (20110), 11 Interest (20520)
//   EXPENSES (30000): Living (group 30100): 20 Rent (30110), 21 Food (30120)
// 2005, month m = 1..12 (balances are year to date):
//   Salary -1,000.00 m (budget -900.00 m), Interest -10.25 m (budget -10.00 m), Rent 500.00 m (budget 450.00 m),
//   Food 200.40 m (budget 250.00 m). Income 1,010.25 m, expenses 700.40 m, net income 309.85 m.
//   Checking 5,000.00 + 309.85 m; Brokerage Cash 2,000.00; Stock Lot 3,000.00; Car 12,000.00; Visa -800.00;
//   Loan -5,000.00. Account -1: Balance0 4,000.00 (years before), Balance m 309.85 m.
//   At m = 6: assets 6,859.10 + 2,000 + 3,000 + 12,000 = 23,859.10; liabilities 5,800.00; net worth 18,059.10;
//   opening net worth 22,000.00 - 5,800.00 = 16,200.00 = 12,200.00 before the 4,000.00 of the years before;
//   income 6,061.50, expenses 4,202.40, net income 1,859.10; working assets (codes below 600) 11,859.10.
// 2004 (a loss year): Salary -300.00 m, Rent 500.00 m, no interest or food: net income -200.00 m, -2,400.00 for the
//   year. Checking 7,400.00 - 200.00 m (5,000.00 at year end); the other balance accounts as in 2005.
//   Account -1: Balance0 6,400.00, Balance m -200.00 m.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "platform/ScriptedUiService.h"
#include "platform/SqlDialect.h"
#include "support/BooksOnBackend.h"
#include "support/MariaDb.h"

#include "../GridRows.h"
#include "engines/statements/StatementState.h"

namespace stmttest {

// Which books a StatementBook holds: the fixture above, the fixture whose chart has no equity class (the EQUITY
// class entry and account 1's entry left out of the chart; the figures stay those above, and account 1 holds 0), the
// program's sample books, or the family of two of FamilyBooks.h (FamilyOwnershipChange: with Birch Shop's share
// rising from 50 % to 80 % in July 2005; FamilySalesInsideEarned, FamilySalesAfterEarned: with Birch Shop's income
// group "Sales" numbered into the middle of Alder Books' or after it), or the fixture with one more lot, SoldLot:
// account 8 "Bond Lot" (code 220, stocks 7, in Investments after the Stock Lot) held at 1,000.00 from the start of
// 2005 to March and sold in April (0.00 from April on).
enum class Books { Fixture, NoEquity, Sample, Family, FamilyOwnershipChange, FamilySalesInsideEarned, FamilySalesAfterEarned,
                   SoldLot };

class StatementBook : public testsupport::BooksOnBackend {
public:
    // sample: build the program's sample books instead of the fixture.
    explicit StatementBook(platform::Backend backend, bool sample = false);
    StatementBook(platform::Backend backend, Books books);
};

// The run globals of one statement step: entity, year, as-of period, calendar (12 month abbreviations in fiscal
// order and the year), option cells 27, 51, 71 (0 = the defaults), and JPGM of the kind.
void SetRunGlobals(int entity, int year, int period, const QString& calendar, int jpgm);

// Runs one report into a fresh grid; the status comes back.
int RunStatement(int jpgm, int jtitle, const QString& title = QString());
// One step straight through the entry, with the context the run loop makes (JPGM 60 income, 61 balance sheets);
// the report number goes into the common area as the run loop puts it there for the heading. The grid is kept.
int RunEntry(int jpgm, int jtitle, const QString& title, bool custom = false,
             const std::array<QString, 13>& ownership = {});
// The step state of the last RunEntry (the tests look into the title lines, totals and flags of the step after it).
statements::EngineState& LastStep();

using enginetest::DumpGrid;
using enginetest::FindLastRow;
using enginetest::FindRow;
// The numeric value of a row's cell of the column, found by the caption in the name column.
double ValueOf(long nameCol, const QString& caption, long valueCol);

}  // namespace stmttest

#define STMT_REQUIRE_BOOK(book)                                                                            \
    do {                                                                                                   \
        if ((book).backend() == platform::Backend::MySql) ORBISK_REQUIRE_MARIADB(*(book).maria());         \
        ASSERT_TRUE((book).ok()) << (book).error().toStdString();                                          \
    } while (0)
