#pragma once
// Books with the holdings of two year-ends, for the reports of holdings at a year-end run over a range of years.
// Calendar years 2007 and 2008, January start; the reports run as of December. Amounts in dollars, the same in every
// month of a year (so a year's opening equals its close and the net-worth lines are the beginning alone).
// Entities 1 "Alder Books" and 2 "Birch Shop" keep one chart:
//   ASSETS (0) / Brokerage (group 200) / Broker Cash (205): 2 Broker Cash (206, broker cash 44, "BRK, Brenner Cash")
//                                      / Stocks (210): 3 Palmer Foods (211, stock 7, "PLMR, Palmer Foods", acquired
//                                        1 Mar 2007)
//   LIABILITIES (10000), EQUITY (13000): 1 Unrealized Gains (13100, 0), INCOME (20000) / Earned (20100): 4 Salary
//   (20110, 0)
// Holdings at 31 December (quantity x price = the balance, so Palmer Foods carries no mark):
//             Alder Books                               Birch Shop
//   2007      cash 1,000; Palmer 100 x 20 = 2,000         cash 400; Palmer 40 x 20 = 800
//             (cost 1,500): total 3,000, basis 2,500      (cost 600): total 1,200, basis 1,000
//   2008      cash 3,000; Palmer 200 x 25 = 5,000         cash 600; Palmer 60 x 25 = 1,500
//             (cost 3,500): total 8,000, basis 6,500      (cost 1,200): total 2,100, basis 1,800
// The cash's basis is its balance. Family 2 "Alder Family": Alder Books at 100 % (no ownership stored), Birch Shop
// at 50 % in every month of both years, so the family holds
//   2007: cash 1,000 + 200 = 1,200; Palmer 100 + 20 = 120 shares, 2,000 + 400 = 2,400 (basis 1,500 + 300 = 1,800);
//         total 3,600, basis 3,000
//   2008: cash 3,000 + 300 = 3,300; Palmer 200 + 30 = 230 shares, 5,000 + 750 = 5,750 (basis 3,500 + 600 = 4,100);
//         total 9,050, basis 7,400.
// Added over the two years the family's holdings would read 12,650; Alder Books' alone 11,000.
#include <QSqlDatabase>

namespace yearend {

void FillYearEndBooks(QSqlDatabase db);

}  // namespace yearend
