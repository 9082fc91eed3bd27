#pragma once
// A second book beside the statement fixture, kept by its transactions: entity 9 "Birch Cash Books", calendar years
// 2004 (a loss year) and 2005. Amounts in dollars; the Balances rows are the sums of the transactions.
//
// Accounts: 1 Owner Draws (13100), 2 Checking (102, bank), 3 Broker Cash (125, broker cash), 4 Stock (210),
// 6 Visa (10101), 7 Loan (10299), 8 Car (740), 10 Salary (20110, budget -2,000.00 a month, Cash_Flow on),
// 11 Interest (20520, budget -10.00 a month, Cash_Flow off), 20 Rent (30110, budget 800.00 a month),
// 21 Food (30120, budget 200.00 a month); budgets are stored year to date. Opening 2004: Checking 6,000.00,
// Broker Cash 1,000.00, Visa -300.00.
// 2004: each month a salary deposit of 500.00 and a rent check of 600.00 (net income -1,200.00); Checking ends
//   the year at 4,800.00.
// 2005 (no transaction in May):
//   Jan: transfer 400.00 Checking -> Broker Cash; salary 2,000.00; rent 800.00; food 200.00.
//   Feb: salary, rent, food; stock bought for 600.00 on Broker Cash (a memo line, then the stock's line); the car
//        bought for 3,000.00 on the loan register (no cash account: posts nothing).
//   Mar: salary, rent 800.00; one split check of 350.50 (food 250.50, rent 100.00); interest 12.34 into Broker Cash.
//   Apr: salary, rent, food; loan proceeds 1,500.00 deposited into Checking.
//   Jun: salary, rent, food; loan payment 250.00; draw 100.00 to account 1; interest 12.34 into Broker Cash; the
//        Visa bill paid 300.00 from Checking but entered in the Visa register as a deposit (posts only Checking's
//        side); a voided check of 999.99 (status 0, counts nowhere).
//   Jul: salary 2,000.00 (after the June reports' period).
// Cash (Checking + Broker Cash) at the end of each period, 2005:
//   0 5,800.00 (4,800.00 + 1,000.00); 1 6,800.00; 2 7,200.00; 3 8,061.84; 4 10,561.84; 5 10,561.84;
//   6 10,924.18 (10,099.50 + 824.68); 7..12 12,924.18.
#include "StatementBooks.h"

namespace stmttest {

inline constexpr int kCashEntity = 9;

// Writes entity 9 into the book's database (before any report runs). False with the reason on failure. With
// sections, Salary and Interest are in report section 1 and Rent and Food in section 2 (the rest in section 0); with
// FoodFromIncome, Food alone is in section 12 ("Distributions from Income", an income section of the charge and
// discharge statement) and the rest in section 0.
enum class CashSections { None, TwoSections, FoodFromIncome };
bool AddCashFlowEntity(StatementBook& book, QString* error, bool sections = false);
bool AddCashFlowEntity(StatementBook& book, QString* error, CashSections sections);
// Runs one statement on the book's database through a connection of its own.
bool ExecOnBook(StatementBook& book, const QString& sql, QString* error);

}  // namespace stmttest
