#pragma once
// A small book with hand-worked figures, for entity 3, year 2004 (and a little of 2003 and of entity 4).
//
// Accounts of entity 3 (code: 0..9,999 asset, 10,000..12,999 liability, 20,000.. income, 30,000.. expense):
//   -1 "Net Income" (code 5000, treated as an income account), 0 "Net Worth",
//   305 "Mortgage" 11,000: tax basis 12.345 -> 1234 cents, cost 0.625 -> 62, proceeds 0.375 -> 38,
//   400 "Salary" 25,000 with investment values in its row (they must read as zeros),
//   401 "~Del Old Fees" 30,000, 402 "O'Brien Fees" 31,000,
//   1204 "Broker Cash" 500: tax basis 1,234.56 -> 123456 cents, cost 0.125 -> 12, proceeds 1.005 -> 100,
//        price 10.125, qty 100, form 40, last check 1005, valued 2004-03-31, bought 2003-01-15, sold 1900-01-01
//        (no date), active from 2004-03-01.
// Balances 2004: 1204 payment 1,234.56, Balance i = 100 + i dollars, Budget i = i x 0.125 (i=1: 12 cents,
//   i=2: 25, i=3: 0.375 -> 38), A/L: cost 1,500, tax 1,400, qty 100, price 15, valued 2004-03-31 in every period;
//   400: Balance5 -12.345 -> -1234 cents, budgets -7,500; 305: Balance0 -280,000, A/L columns NULL.
//   1204 also has a 2003 row (Balance0 50). 402 has no row.
// Transactions 2004: 1 (Jan, register 1204, payee 25, status 2, -50.125 -> -5012 cents, posted to 401);
//   2 (Mar, split in 1204, memo payee 7, status 4: lines 60.00 to 400, a memo line, 40.00 to 402);
//   3 (Apr, register 305, payee 25, posted to 1204, status 4, Dis_No -32767, memo 31, one line 20.00 on 1204);
//   4 (Feb, register 1204, status 16, Dis_No -5, no payee, posted to 0).
//   2003: 1 (Nov, status 4, register 1204), 2 (Dec, status 1 void).
// Memos 2004: 31 type 14 tax basis 1,234.56 qty 10 "NWLD"; 32 type 7 " lead blank" qty 12.5; 33 type 9;
//   34 type 14 tax basis 10.005.
// Payees: 25 "Harbor Power", 26 "Quiet Payee"; index 1 -> 26, 2 -> 25, 3 -> 99 (no such payee).
// Memo payee 7 of 2004: "Corner Farm Stand".
#include <QStringList>

namespace ledgertest {

inline QStringList SmallBookStatements() {
    QStringList s;
    const QString acc = QStringLiteral(
        "INSERT INTO Accounts (Entity_No, Account_No, Account_Name, Account_Class, Start_Date, Delete_Date, "
        "Account_Code, Amt_Currency, Cash_Flow, Format_Type, Date_Acquired, Date_Sold, Symbol, CUSIP, Account_Desc, "
        "Broker_Account_Id, Evaluation_Date, Price, Tax_Basis, Cost_Basis, Qty, Proceeds, Last_Check_No, Form_No) "
        "VALUES ");
    s << acc + "(3, -1, 'Net Income', 0, NULL, NULL, 5000, '$', 0, 3, NULL, NULL, NULL, NULL, 'x', NULL, "
               "'2004-01-31', 1, 1, 1, 1, 1, 9, 1)"
      << acc + "(3, 0, 'Net Worth', 0, NULL, NULL, 0, '$', 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, "
               "0, 0, 0, 0)"
      << acc + "(3, 305, 'Mortgage', 2, NULL, NULL, 11000, '$', 0, 2, NULL, NULL, NULL, NULL, 'Home loan', NULL, NULL, "
               "0, 12.345, 0.625, 0, 0.375, 0, 0)"
      << acc + "(3, 400, 'Salary', 4, NULL, NULL, 25000, '$', 1, 9, '2004-01-01', NULL, NULL, NULL, 'x', NULL, "
               "'2004-01-01', 5, 5, 5, 5, 5, 5, 5)"
      << acc + "(3, 401, '~Del Old Fees', 5, NULL, NULL, 30000, '$', 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, "
               "0, 0, 0, 0, 0, 0)"
      << acc + "(3, 402, 'O''Brien Fees', 5, '2003-06-01', '2005-12-31', 31000, '$', 0, 0, NULL, NULL, NULL, NULL, "
               "NULL, NULL, NULL, 0, 0, 0, 0, 0, 0, 0)"
      << acc + "(3, 1204, 'Broker Cash', 1, '2004-03-01', NULL, 500, '$', 1, 7, '2003-01-15', '1900-01-01', 'BRK', "
               "NULL, 'Cash', NULL, '2004-03-31', 10.125, 1234.56, 0.125, 100, 1.005, 1005, 40)"
      << acc + "(4, 1, 'Other Entity Cash', 1, NULL, NULL, 100, '$', 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
               "0, 0, 0, 0, 0, 0, 0)";
    // Balances of 1204 with every column; the others with a few.
    QStringList cols = {"Entity_No", "Account_No", "Yr", "Payment"};
    QStringList vals = {"3", "1204", "2004", "1234.56"};
    for (int i = 0; i <= 12; ++i) {
        cols << QStringLiteral("Balance%1").arg(i) << QStringLiteral("Cost%1").arg(i) << QStringLiteral("Tax%1").arg(i)
             << QStringLiteral("Qty%1").arg(i) << QStringLiteral("Price%1").arg(i) << QStringLiteral("Eval_Date%1").arg(i);
        vals << QString::number(100 + i) << "1500" << "1400" << "100" << "15" << "'2004-03-31'";
        if (i > 0) {
            cols << QStringLiteral("Budget%1").arg(i);
            vals << QString::number(i * 0.125, 'g', 10);
        }
    }
    s << "INSERT INTO Balances (" + cols.join(",") + ") VALUES (" + vals.join(",") + ")";
    QStringList c400 = {"Entity_No", "Account_No", "Yr", "Payment", "Balance0", "Balance5"};
    QStringList v400 = {"3", "400", "2004", "0", "0", "-12.345"};
    for (int i = 1; i <= 12; ++i) {
        c400 << QStringLiteral("Budget%1").arg(i);
        v400 << "-7500";
    }
    s << "INSERT INTO Balances (" + c400.join(",") + ") VALUES (" + v400.join(",") + ")"
      << "INSERT INTO Balances (Entity_No, Account_No, Yr, Balance0) VALUES (3, 305, 2004, -280000)"
      << "INSERT INTO Balances (Entity_No, Account_No, Yr, Balance0) VALUES (3, 1204, 2003, 50)"
      << "INSERT INTO Balances (Entity_No, Account_No, Yr, Balance0, Balance12) VALUES (3, -1, 2004, 7, 9)";
    const QString trn = QStringLiteral(
        "INSERT INTO Transactions (Entity_No, Trans_No, Yr, Mth, Journal_No, Check_No, Pay_No, Trans_Date, Status, "
        "Amount, Amt_Currency, Account_No, Dis_No, InvMemo_No) VALUES ");
    s << trn + "(3, 1, 2004, 1, 1204, 1001, 25, '2004-01-05', 2, -50.125, '$', 401, 0, 0)"
      << trn + "(3, 2, 2004, 3, 1204, 0, -7, '2004-03-10', 4, 100, '$', 1204, 1, 0)"
      << trn + "(3, 3, 2004, 4, 305, 1002, 25, '2004-04-02', 4, 20, '$', 1204, -32767, 31)"
      << trn + "(3, 4, 2004, 2, 1204, 0, 0, '2004-02-14', 16, 0, '$', 0, -5, 0)"
      << trn + "(3, 1, 2003, 11, 1204, 990, 25, '2003-11-20', 4, 5, '$', 401, 0, 0)"
      << trn + "(3, 2, 2003, 12, 1204, 991, 25, '2003-12-20', 1, 6, '$', 401, 0, 0)";
    const QString dis = QStringLiteral(
        "INSERT INTO Distributions (Entity_No, Dis_No, Yr, Trans_No, Line_No, Account_No, Memos, Amount, "
        "Amt_Currency, Dis_Ptr) VALUES ");
    s << dis + "(3, 11, 2004, 2, 1, 400, NULL, 60, '$', -1)"
      << dis + "(3, -12, 2004, 2, 2, 0, '  a memo line  ', 0, '$', 1)"
      << dis + "(3, 13, 2004, 2, 3, 402, NULL, 40, '$', 0)"
      << dis + "(3, 14, 2004, 3, 1, 1204, NULL, 20, '$', 0)";
    const QString mem = QStringLiteral(
        "INSERT INTO Memos (Entity_No, Memo_No, Yr, Memos, Inv_Date, Qty, Memo_Type, Inv_Trans, Tax_Basis, "
        "Amt_Currency, Symbol, Memo_Ptr) VALUES ");
    s << mem + "(3, 31, 2004, 'Sold lot', '2004-04-02', 10, 14, 0, 1234.56, '$', 'NWLD', 5)"
      << mem + "(3, 32, 2004, ' lead blank', NULL, 12.5, 7, 0, 0, '$', NULL, 0)"
      << mem + "(3, 33, 2004, 'odd', NULL, 1, 9, 0, 0, '$', NULL, 0)"
      << mem + "(3, 34, 2004, 'basis', NULL, 0, 14, 0, 10.005, '$', NULL, 0)";
    s << "INSERT INTO Payee (Entity_No, Pay_No, Pay_Name, Pay_For, PayeePayor, How_Often, How_OftenNo, Set_No, MD) "
         "VALUES (3, 25, 'Harbor Power', 'Electric', 1, 2, 3, 4, 0)"
      << "INSERT INTO Payee (Entity_No, Pay_No, Pay_Name) VALUES (3, 26, 'Quiet Payee')"
      << "INSERT INTO PayeeIdx (Entity_No, Index_No, Pay_No) VALUES (3, 0, 3)"
      << "INSERT INTO PayeeIdx (Entity_No, Index_No, Pay_No) VALUES (3, 1, 26)"
      << "INSERT INTO PayeeIdx (Entity_No, Index_No, Pay_No) VALUES (3, 2, 25)"
      << "INSERT INTO PayeeIdx (Entity_No, Index_No, Pay_No) VALUES (3, 3, 99)"
      << "INSERT INTO MemoPayees (Entity_No, Yr, Memo_Pay_No, Memo_Pay_Name) VALUES (3, 2004, 7, 'Corner Farm Stand')";
    return s;
}

}  // namespace ledgertest
