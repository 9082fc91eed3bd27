#pragma once
// Books for the investment report tests, on SQLite or on a fresh MariaDB database. Entities 1 "Alder Books" and 2
// "Birch Shop" hold the same accounts (Birch Shop is the 50 % member of the family runs); calendar year 2005,
// January start; the reports run as of June 2005 (valuation day 30 June 2005). Amounts in dollars.
//
// Chart in report order (codes in brackets):
//   ASSETS (0)
//     Cash (group 100): 2 Checking (102, bank format 2; 1,000.00) - never listed
//     Brokerage (group 200)
//       Broker Cash (category 205): 3 Broker Cash (206, broker cash 44; balance 2,500.00)
//       Stocks (category 210), all format 7 unless noted, description "SYMBOL, text":
//         4 Acme Corp Lot 1 (211) ACME: 100 shares at 30 (eval 15 Jun 2005), balance 2,900.00, cost 2,000.00,
//           acquired 15 Jan 2003: valued by price 3,000.00 "P"
//         5 Acme Corp Lot 2 (212) ACME: 50 shares at 30 (eval 15 Jun 2005), balance 1,500.00, cost 1,250.50,
//           acquired 10 Mar 2005: price x quantity equals the balance, no mark
//         6 Sold Co (213, sold stocks 48) SLD: 10 shares at 150, sold 30 Jun 2005 for 1,234.49, cost 1,000.00,
//           acquired 1 Feb 2004: valued at its proceeds "S" (listed only with "Sold This Year")
//         7 Later Co (214) LTR: 10 shares at 20 (eval 30 Jun 2005), balance 150.00, cost 100.00, sold 1 Jul 2005
//           (the day after): valued by price 200.00 "P"
//         8 Old Price Co (215) OLD: 10 shares at 12, evaluated 31 Dec 1999, balance 100.00, cost 80.00: valued by
//           price 120.00 "P" (the evaluation lies years before the valuation)
//       Bonds (category 220): 9 City Bond (221, bonds 8) CTY: quantity 2.5 (2,500 face) at 98 (eval 30 Jun 2005),
//         balance 2,400.00, cost 2,450.00: valued by price 2,450.00 "P", unit cost 98.00
//   LIABILITIES (10000): Cards (group 10100): 10 Visa (10101; -500.00)
//   EQUITY (13000): 1 Unrealized Gains (13100)
//   INCOME (20000): Earned (group 20100): 11 Salary (20110)
//
// Trades of 2005 on the broker cash register (status 2, each with its investment memo): Later Co bought 5 Jan
// (6 shares, 60.00) and 7 Feb (4 shares, 40.00); Acme Corp Lot 2 bought 10 Mar (50 shares, 1,250.50); Sold Co
// sold 30 Jun (10 shares for 1,234.49, tax basis 1,000.00).
// Report 19 at June: Later Co two purchase lines and a total line (purchased 10 for 100, begin quantity 0); Acme
// Lot 2 one line (50 for 1,251); Sold Co one line (sold 10, proceeds 1,234, basis 1,000, gain 234, end quantity 0,
// begin 10). Stocks: purchases 1,351, basis of sales 1,000, proceeds 1,234; begin and end balances 9,550 for the
// report (2,500 + 2,900 + 1,500 + 0 + 150 + 100 + 2,400).
// Report 4 at June, cents off, every account line (kUnrealizedAndSold):
//   Broker Cash 2,500 / 2,500; Stocks: bases 2,000 + 1,250.50 + 1,000 + 100 + 80 = 4,430.50 (4,431), values 3,000 +
//   1,500 + 1,234.49 + 200 + 120 = 6,054.49 (6,054); Bonds 2,450 / 2,450. TOTAL ALL SECURITIES: basis 9,380.50
//   (9,381), value 11,004.49 (11,004). The ACME lots' subtotal "Acme Corp Lot": quantity 150, basis 3,250.50 (3,251),
//   value 4,500. Every total is the rounded sum of the unrounded amounts.
// Entity 3 "Cedar Fund" holds one private-equity fund, Harbor Fund III (symbol HFIII, Private Equity / Harbor
// Funds): Commitment (54) 10,000.00, Unfunded (55) 4,000.00, Distributions (56) 1,200.00, FMV (57) 6,500.00. Report
// 12: Commitment 10,000, Unfunded 4,000, Funded (54 and 55) 14,000, Distributions 1,200, FMV Adjustment 6,500,
// Total FMV (54 to 59) 21,700; no K-1 income or recallable capital, so those columns stay hidden.
// Its long-term investments (group Long-Term, format 12): Land: Lake Lot (quantity 1, cost 50,000.00, balance
// 60,000.00, income 1,200.00 a unit) and Farm Partnership (quantity 2, cost 20,000.00, balance 18,500.00, income
// 300.00 a unit); Buildings: Mill Building (nothing, active). Report 1: Land 70,000 / 78,500 / income 1,800, yield
// 2.3 %; Buildings 0 / 0 / 0 ".0%"; TOTAL LONG-TERM INVESTMENTS 70,000 / 78,500 / 1,800 / 2.3 %.
// Its employee stock options (group Options, format 19; the price 25.00 a share; exercise price in Payment):
//   Grant 2001: 1,000 at 10.00, exercisable 1 Jan 2002, expired 31 Dec 2004: "Expired or Exercised"
//   Grant 2003: 500 at 20.00, exercisable 1 Jan 2004: "Exercisable", value 500 x 5.00 = 2,500, funds 10,000
//   Grant 2004: 200 at 30.00, exercisable 1 Jan 2005: "Exercisable-no value"
//   Grant 2005: 300 at 15.00, exercisable 1 Jan 2006: "Not Exercisable", value 300 x 10.00 = 3,000, funds 4,500
//   TOTAL: 2,000 shares, funds required 14,500, value exercisable 2,500, not exercisable 3,000.
// And Cedar Stock (group Shares, category Local; format 7): 30 shares, cost and tax basis 300.00 stored in every
// month, with 10 shares bought 12 April for 100.00 (the transaction's first line on the account). Report 28 at
// June rebuilds months 0 to 3 as 200.00 and 20 shares: cost, tax and quantity each show the recorded line, the
// calculated line and the difference (100, 100 and 10 in months 0 to 3, nothing from April on).
// At 50 % (Birch Shop): values 1,250 + 1,500 + 750 + 617 + 100 + 60 + 1,225 = 5,502, bases 1,250 + 1,000 + 625 +
//   500 + 50 + 40 + 1,225 = 4,690; the bond's quantity 1.25 shows 1,250.
#include <QString>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/SqlDialect.h"
#include "support/BooksOnBackend.h"

#include "../GridRows.h"

namespace invtest {

class InvestmentBook : public testsupport::BooksOnBackend {
public:
    explicit InvestmentBook(platform::Backend backend);
};

// Options of the Investment Report Options dialog by their names; every check box not named is off, every option
// group at the choice the dialog shows for cleared words ("Appreciation", "Cost Basis", "From Valuation Date",
// "Chart of Account") unless a choice of it is named ("PercentChange", "FromBeginOfYear", ...).
using OptionNames = std::vector<std::string_view>;
// The usual options of these tests: "Unrealized", categories with names and subtotals, symbol subtotals, the
// accounts of one symbol together, gain/loss subtotals and totals, the account qualifier, summary by type.
extern const OptionNames kUnrealized;
// kUnrealized and "Sold This Year".
extern const OptionNames kUnrealizedAndSold;
OptionNames With(OptionNames options, std::initializer_list<std::string_view> more);

// The run globals of one step: entity, June 2005, January calendar, the options; family: the run's mode is a family
// run (an Entity column first).
void SetRunGlobals(int entity, const OptionNames& options, bool family = false);
// The asset-allocation tests' form: the investment option words (cells 37 and 114) as given.
void SetRunGlobals(int entity, int word37, int word114, bool family = false);
// Runs one report into the grid (cleared first unless keepGrid); the status comes back.
int RunInvestment(int jtitle, const QString& ownershipText = QString(), bool keepGrid = false);

using enginetest::DumpGrid;
using enginetest::FindLastRow;
using enginetest::FindRow;
QString Cell(long row, long col);
// The figure a cell shows: amount cells hold their unrounded amounts and show them through the column's format.
double ShownValue(long row, long col);

}  // namespace invtest

#define INV_REQUIRE_BOOK(book)                                                                             \
    do {                                                                                                   \
        if ((book).backend() == platform::Backend::MySql) ORBISK_REQUIRE_MARIADB(*(book).maria());         \
        ASSERT_TRUE((book).ok()) << (book).error().toStdString();                                          \
    } while (0)
