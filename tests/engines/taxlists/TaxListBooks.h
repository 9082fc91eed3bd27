#pragma once
// Books for the tax, chart-of-accounts and payee report tests, on SQLite or on a fresh MariaDB database. Calendar
// year 2003, January start; income and expense balances grow evenly (month m holds m/12 of the year's amount, year
// to date), so December holds the amounts below. Amounts in dollars; income is stored negative (credit).
//
// Entity 1 "Hollow Creek", chart in report order (tax code in brackets):
//   ASSETS (0)    Cash (100): 2 Checking (102)
//                 Capital Assets (200): Lots (210): 30 Short Lot (211, sold stocks 48) [127], 100 shares bought
//                   10 Feb 2003, sold 15 Apr 2003 for 5,000.00, tax basis 4,000.00; 31 Long Lot (212, 48) [127],
//                   200 shares bought 10 Jan 2000, sold 15 Sep 2003 for 10,000.00, tax basis 7,000.00 (the Balances
//                   rows hold each lot's quantity, cost and tax basis from the month it was bought)
//                 Idle (700): Nothing Here (710) - a group and category without accounts
//   LIABILITIES (10000) Cards (10100): 3 Visa (10101)
//   EQUITY (13000): 1 Unrealized Gains (13100)
//   INCOME (20000) Wages (20100): 10 Salary (20110) [1] 52,000.00
//                  Retirement (20200): 11 IRA Taxable (20210) [17] 3,000.00; 12 IRA Basis Return (20220) [11] 1,000.00
//                  Interest (20300): 13 Bank Interest (20310) [91] 400.00; 14 Muni Interest (20320) [92] 150.00
//                  Business (20400): 15 Consulting (20410) [101] 20,000.00
//                  Rentals (20500): 16 Rent Received (20510) [115] 12,000.00
//   EXPENSES (30000) Itemized (30100): 20 Pharmacy (30110) [51] 800.00; 21 Property Tax (30120) [55] 4,200.00;
//                      22 Charity (30130) [68] 1,500.00
//                    Business Costs (30200): 23 Office (30210) [113] 5,000.00; 24 Client Meals (30220) [111] 1,000.00
//                    Rental Costs (30300): 25 Repairs (30310) [116] 4,000.00; 26 Rental Meals (30320) [117] 600.00
//
// Worked by hand, as of December 2003 with cents:
//   Form 1040: INCOME = wages 52,000.00 + IRA taxable 3,000.00 = 55,000.00; "Total IRA Distributions" 3,000.00 +
//     1,000.00 = 4,000.00, "Less: IRA Non-Taxable Distrib" -1,000.00 (the name of code 11).
//   Schedule A: 800.00 + 4,200.00 + 1,500.00 = 6,500.00 "Total itemized deductions".
//   Schedule B: interest 400.00 + 150.00 = 550.00, less the Fed-exempt 150.00: NET INTEREST INCOME 400.00.
//   Schedule C: 20,000.00 - (5,000.00 + 1,000.00 - 500.00) = 14,500.00.
//   Schedule E: 12,000.00 - (600.00 - 300.00) - 4,000.00 = 7,700.00.
//   Schedule D: short-term (before May 6, 2003) 5,000.00 / 4,000.00 / 1,000.00; long-term (after May 5, 2003)
//     10,000.00 / 7,000.00 / 3,000.00; TOTAL CAPITAL GAINS 15,000.00 / 11,000.00 / 4,000.00.
//
// Entity 2 "Willow Run": the same chart with the group "Business Costs" named "Shop Costs"; no balances. Family 2
// "Creek Family": Hollow Creek, then Willow Run. The master chart (MCA) holds entity 1's chart.
//
// Payees of entity 1 (index order 1, 2, 3, 5; payee 4 is deleted and out of the index):
//   1 Acme Power "Electric", payee, due 15 Mar 2003, set 5, monthly
//   2 Birch Bank "Loan", payee and payor, due 10 Jan 2003, set 7, monthly
//   3 Cedar Club (no For text), payor, no due date, set 5, no frequency; automatic entry: action 18 "Balance x
//     (Rate/Cycle)" on Checking, whose divisor (occurrences per cycle) is 0 without a frequency
//   4 ~Gone, deleted
//   5 Elm Supply "Parts", payee, due 1 Feb 2003, no set
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <initializer_list>

#include "platform/SqlDialect.h"
#include "support/BooksOnBackend.h"

#include "../GridRows.h"

namespace taxtest {

inline const QString kEntity = QStringLiteral("Hollow Creek");
inline const QString kFamily = QStringLiteral("Creek Family");

// An option of a group's options dialog by its key: a check box on or off, or an option button chosen (on).
struct NamedOption {
    const char* key;
    bool on = true;
};
// The option word of report group 3 (word 30) or 8 (word 52) with the named options set and every other option as
// a new entity has it (word 0).
int OptionWord(int group, std::initializer_list<NamedOption> options);

class TaxListBook : public testsupport::BooksOnBackend {
public:
    // taxWord and chartWord: the option words 30 and 52 of both entities (OptionWord).
    // wells: that many working-interest accounts "Well/P001", "Well/P002", ... (tax code 102, gross income of
    // 100.00 + their number in dollars) in a group "Wells" of the income class.
    // alter: run on the filled books before the program connects (a test's own change to them).
    explicit TaxListBook(platform::Backend backend, int taxWord = 0, int chartWord = 0, int wells = 0,
                         const std::function<void(QSqlDatabase)>& alter = {});
};

// Runs one report the way the selection dialog does: month-year (as of month, year) for group 3, the year range
// (year) for groups 8 and 9. True when the run completed.
bool RunReport(int group, int report, bool family = false, int month = 12, int year = 2003);

using enginetest::DumpGrid;
using enginetest::FindLastRow;
using enginetest::FindRow;
QString Cell(long row, long col);
double Value(long row, long col);

}  // namespace taxtest

#define TAX_REQUIRE_BOOK(book)                                                                             \
    do {                                                                                                   \
        if ((book).backend() == platform::Backend::MySql) ORBISK_REQUIRE_MARIADB(*(book).maria());         \
        ASSERT_TRUE((book).ok()) << (book).error().toStdString();                                          \
    } while (0)
