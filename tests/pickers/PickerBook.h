/*
 * Builds the SQL text for a fixed test book and runs none of it: the caller gets a list of INSERT
 * statements to execute. Local tables of accounts, chart entries and payees are turned into rows
 * in that order. Accounts, chart and payees each also get an index table, where positions count
 * from 1 and the row at Index_No 0 carries the number of entries. The tables refer to each other
 * by account number and code, so a change to one usually needs the same change in the others.
 */
#pragma once
// A small book for the pickers' tests, entity 1, year 2005 (SQLite through the program's own connection).
// Accounts (number NAME code), display order by upper-cased name in character-code order:
//   5 12 MONTH CD 125 | 12 CASH/A 101 | 13 CASH/AB 101 | 20 CHECKING 102 | 21 OLD CHECKING 103 (deleted 2003) |
//   60 SALARY 20110 | 22 SAVINGS 120 | 30 SMITH BANK/CHK 102 | 31 SMITH BANK/SAV 120 | 40 STOCK/B_sld#2 210
//   (format 13, sold) | 50 VISA 10101 | 1 UNREALIZED 13100
// Chart order: ASSETS, Cash: 12, 13, 30 (chart order puts SMITH BANK/CHK before CHECKING), 20, 21, 22, 31, 5;
// Investments: 40; LIABILITIES: 50; EQUITY: 1; INCOME: 60.
// Payees (number name/For type set), in display order: 4 Adams 1/3 | 5 Baker 3/7 | 0 Cash 3/0 | 1 Smith/A payor 2/5 |
//   2 Smith/B 1/5 | 6 Zed 1/9.
#include <QStringList>

#include "../ledger/LedgerFixture.h"

namespace pickertest {

inline QStringList PickerBookRows() {
    struct Acct {
        int no;
        const char* name;
        int code;
        int fmt;
        const char* deleted;
    };
    // An account added here also needs its number in order[] and a type 4 entry with the same code
    // in chart[]. Deleted account 21 still has both.
    const Acct accounts[] = {{5, "12 MONTH CD", 125, 0, nullptr},      {12, "CASH/A", 101, 0, nullptr},
                             {13, "CASH/AB", 101, 0, nullptr},         {20, "CHECKING", 102, 2, nullptr},
                             {21, "OLD CHECKING", 103, 2, "2003-06-30"}, {60, "SALARY", 20110, 0, nullptr},
                             {22, "SAVINGS", 120, 0, nullptr},         {30, "SMITH BANK/CHK", 102, 2, nullptr},
                             {31, "SMITH BANK/SAV", 120, 0, nullptr},  {40, "STOCK/B_sld#2", 210, 13, nullptr},
                             {50, "VISA", 10101, 0, nullptr},          {1, "UNREALIZED", 13100, 0, nullptr}};
    QStringList rows;
    int index = 0;
    for (const Acct& a : accounts) {
        // Values are pasted into the SQL unescaped, so names must hold no single quote and no %
        // followed by a digit, which a later arg() would replace. The date brings its own quotes
        // so that a null pointer can become a bare NULL.
        rows << QStringLiteral("INSERT INTO Accounts (Entity_No, Account_No, Account_Name, Account_Code, Format_Type, "
                               "Account_Desc, Cash_Flow, Tax_Basis, Cost_Basis, Qty, Price, Proceeds, Last_Check_No, "
                               "Form_No, Delete_Date) VALUES (1, %1, '%2', %3, %4, '', 0, 0, 0, 0, 0, 0, 0, 0, %5)")
                    .arg(a.no)
                    .arg(QString::fromLatin1(a.name))
                    .arg(a.code)
                    .arg(a.fmt)
                    .arg(a.deleted ? QStringLiteral("'%1'").arg(QString::fromLatin1(a.deleted)) : QStringLiteral("NULL"));
        // UNREALIZED sorts after STOCK and before VISA; the index lists it there.
    }
    // Display positions come from this list, not from the order of accounts[]: 5 gets 1, 12 gets
    // 2, and 50 gets 12.
    const int order[] = {5, 12, 13, 20, 21, 60, 22, 30, 31, 40, 1, 50};
    for (int no : order)
        rows << QStringLiteral("INSERT INTO AccountIdx (Entity_No, Account_No, Index_No) VALUES (1, %1, %2)").arg(no).arg(++index);
    // After the loop index is 12, so this row's Account_No is the count, not account 12, which has
    // its own row at position 2.
    rows << QStringLiteral("INSERT INTO AccountIdx (Entity_No, Account_No, Index_No) VALUES (1, %1, 0)").arg(index);
    struct Entry {
        int type;
        int code;
        int rec;
    };
    // For types below 4, rec is a group number; for type 4 it is an account number. The two ranges
    // overlap: rec 5 is both the group at code 13000 and account 5, told apart only by type.
    const Entry chart[] = {{1, 0, 1},     {2, 100, 2},   {4, 101, 12},  {4, 101, 13},  {4, 102, 30},
                           {4, 102, 20},  {4, 103, 21},  {4, 120, 22},  {4, 120, 31},  {4, 125, 5},
                           {2, 200, 3},   {4, 210, 40},  {1, 10000, 4}, {4, 10101, 50}, {1, 13000, 5},
                           {4, 13100, 1}, {1, 20000, 6}, {4, 20110, 60}};
    const int n = int(std::size(chart));
    rows << QStringLiteral("INSERT INTO COAIdx (Entity_No, Index_No, Account_Code, Tax_Code, Group_Type, Pass, "
                           "Group_No) VALUES (1, 0, %1, 0, 0, 0, 0)")
                .arg(n);
    for (int i = 0; i < n; ++i) {
        const Entry& e = chart[i];
        // Only groups get a COA row. Both %1 markers are filled by the first arg(), so rec 2 gives
        // 2 and 'G2'.
        if (e.type < 4)
            rows << QStringLiteral("INSERT INTO COA (Group_No, Group_Name, Account_Code, Format_Type, Tax_Code, "
                                   "Group_Type, Entity_No) VALUES (%1, 'G%1', %2, 0, 0, %3, 1)")
                        .arg(e.rec)
                        .arg(e.code)
                        .arg(e.type);
        // Position 0 already holds the count, 18, so entry i goes to i + 1.
        rows << QStringLiteral("INSERT INTO COAIdx (Entity_No, Index_No, Account_Code, Tax_Code, Group_Type, Pass, "
                               "Group_No) VALUES (1, %1, %2, 0, %3, 0, %4)")
                    .arg(i + 1)
                    .arg(e.code)
                    .arg(e.type)
                    .arg(e.rec);
    }
    struct Payee {
        int no;
        const char* name;
        const char* forText;
        int type;
        int set;
    };
    const Payee payees[] = {{4, "Adams", "", 1, 3}, {5, "Baker", "", 3, 7}, {0, "Cash", "", 3, 0},
                            {1, "Smith", "A", 2, 5}, {2, "Smith", "B", 1, 5}, {6, "Zed", "", 1, 9}};
    // Without this reset payee positions would continue from 13.
    index = 0;
    for (const Payee& p : payees) {
        // Set_No comes before PayeePayor here, the reverse of the struct's order: Smith/A gets 5,
        // then 2.
        rows << QStringLiteral("INSERT INTO Payee (Pay_Name, Pay_No, Pay_For, Entity_No, Set_No, PayeePayor, MD, "
                               "How_Often, How_OftenNo) VALUES ('%1', %2, '%3', 1, %4, %5, 0, 0, 0)")
                    .arg(QString::fromLatin1(p.name))
                    .arg(p.no)
                    .arg(QString::fromLatin1(p.forText))
                    .arg(p.set)
                    .arg(p.type);
        rows << QStringLiteral("INSERT INTO PayeeIdx (Entity_No, Pay_No, Index_No) VALUES (1, %1, %2)").arg(p.no).arg(++index);
    }
    rows << QStringLiteral("INSERT INTO PayeeIdx (Entity_No, Pay_No, Index_No) VALUES (1, %1, 0)").arg(index);
    return rows;
}

}  // namespace pickertest
