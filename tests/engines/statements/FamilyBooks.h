#pragma once
// Books of a family of two for the summary, consolidated, consolidating and multi-year statements. Amounts in
// dollars, stored sign (credit negative); balances are year to date; calendar years 2005 and 2004 (a loss year for
// Alder Books), January start. Family 2 "Alder Family": 1 Alder Books (no ownership stored = 100 %), 2 Birch Shop
// (50 % in every month of both years). Both entities have the same chart with category entries; Birch Shop has two
// more categories, "Receivables" (code 150) after Bank (101), and "Bonds" (202) before Stocks (205):
//   ASSETS (0)        Cash (group 100): Bank (101): 2 Checking (102); [Birch: Receivables (150): 3 Receivable (151)]
//                     Investments (group 200): [Birch: Bonds (202): 5 Bond (203)]; Stocks (205): 4 Stock Lot (210)
//   LIABILITIES (10000) Current (group 10100): Cards (10101): 6 Visa (10110)
//   EQUITY (13000)    Owner (group 13100): Capital (13101): 1 Unrealized Gains (13110, always 0)
//   INCOME (20000)    Earned (group 20100): Wages (20101): 10 Salary (20110); Interest (20500): 11 Interest (20520)
//   EXPENSES (30000)  Living (group 30100): Housing (30101): 20 Rent (30110); Food (30200): 21 Groceries (30210)
//
// 2005, month m (June: m = 6):
//   Alder: Checking 10,000.00 + 540.70 m, Stock Lot 4,000.00, Visa -1,200.00; Salary -2,000.00 m, Interest -20.10 m,
//     Rent 1,000.00 m, Groceries 479.40 m (net income 540.70 m); account -1: Balance0 2,800.00, Balance m 540.70 m.
//     June: assets 13,244.20 + 4,000.00 = 17,244.20; net worth 16,044.20 = beginning 10,000.00 + prior years
//     2,800.00 + current year 3,244.20; income 12,120.60, expenses 8,876.40.
//   Birch: Checking 3,000.00 + 200.30 m, Receivable 1,500.00, Bond 1,000.00, Stock Lot 2,000.00, Visa -600.00;
//     Salary -1,000.00 m, Interest -0.30 m, Rent 600.00 m, Groceries 200.00 m (net income 200.30 m); account -1:
//     Balance0 900.00, Balance m 200.30 m. June: assets 4,201.80 + 1,500.00 + 1,000.00 + 2,000.00 = 8,701.80; net
//     worth 8,101.80 = beginning 6,000.00 + prior years 900.00 + current year 1,201.80; income 6,001.80, expenses
//     4,800.00.
//   December: Alder net income 6,488.40 (income 24,241.20, expenses 17,752.80); Birch 2,403.60.
// 2004: Alder: Checking 11,200.00 - 100.00 m, Stock Lot 4,000.00, Visa -1,200.00; Salary -500.00 m, Rent 600.00 m
//     (a loss of 100.00 m, 1,200.00 for the year); account -1: Balance0 4,000.00, Balance m -100.00 m.
//   Birch: Checking 2,400.00 + 50.00 m, Receivable 1,500.00, Bond 1,000.00, Stock Lot 2,000.00, Visa -600.00;
//     Salary -250.00 m,
//     Rent 200.00 m (net income 50.00 m, 600.00 for the year); account -1: Balance0 300.00, Balance m 50.00 m.
#include <QSqlDatabase>

namespace stmttest {

// ownershipChanges: Birch Shop is held 80 % from July 2005 on (50 % in months 0 to 6).
// salesGroup: when not 0, Birch Shop's income class is one group of its own under this code, and both members print
// no group names (as the sample's consolidated statements):
//   INCOME (20000)    Sales (group salesGroup): Shop Sales (salesGroup + 1): 10 Salary (20110), 11 Interest (20520)
// kSalesInsideEarned numbers it into the middle of Alder Books' "Earned" group (Wages 20101, Interest 20500), the
// way the old sample's members numbered their charts; kSalesAfterEarned after it.
inline constexpr long kSalesInsideEarned = 20102, kSalesAfterEarned = 20600;
void FillFamilyFixture(QSqlDatabase db, bool ownershipChanges = false, long salesGroup = 0);

}  // namespace stmttest
