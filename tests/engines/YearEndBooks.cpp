/*
 * Fills a database with two small entities and a family that owns both, as fixed input for
 * year-end holdings reports. FillYearEndBooks first writes each entity with its accounts, chart
 * and zero balances, then the cash and stock balances that differ by entity and year, and finally
 * the family with its ownership shares. All of it is plain INSERTs through one connection, so the
 * tables must already exist.
 */
#include "YearEndBooks.h"

#include <QStringList>

#include "generator/BookDatabase.h"
#include "support/ChartRows.h"

namespace yearend {

namespace {

// Fixed notation with two decimals and a point in any locale: 1000 becomes 1000.00, never 1e+03,
// and no decimal comma can split the VALUES list.
QString Num(double v) { return QString::number(v, 'f', 2); }

// Filled by position, so the order of the fields matters. The cost is for the whole holding, not
// per share, and nothing derives the balance from quantity and price: {3, 2000, 100, 20, 1500} has
// to state 2000 itself.
struct Holding {
    long account;
    double balance, quantity, price, cost;
};

// One Balances row: the same balance, basis, quantity, price and evaluation date (31 December) in every month.
void Balances(QSqlDatabase& db, int entity, int year, const Holding& h) {
    // The two lists are joined separately into one INSERT, so each column added here or in the
    // loop needs its value at the same position in the other list.
    QStringList cols = {"Entity_No", "Account_No", "Yr", "Payment"};
    QStringList vals = {QString::number(entity), QString::number(h.account), QString::number(year), "0"};
    for (int m = 0; m <= 12; ++m) {
        cols << QStringLiteral("Balance%1").arg(m) << QStringLiteral("Cost%1").arg(m) << QStringLiteral("Tax%1").arg(m)
             << QStringLiteral("Qty%1").arg(m) << QStringLiteral("Price%1").arg(m)
             << QStringLiteral("Eval_Date%1").arg(m);
        // The cost goes in twice, once for the Cost column and once for Tax, which gives both the
        // same basis.
        vals << Num(h.balance) << Num(h.cost) << Num(h.cost) << Num(h.quantity) << Num(h.price)
             << QStringLiteral("'%1-12-31'").arg(year);
        // Budget columns start at month 1, while the other monthly columns also have a month 0. A
        // row therefore has 4 + 13 x 6 + 12 = 94 columns.
        if (m > 0) {
            cols << QStringLiteral("Budget%1").arg(m);
            vals << "0";
        }
    }
    books::Exec(db, "INSERT INTO Balances (" + cols.join(',') + ") VALUES (" + vals.join(',') + ")");
}

void Entity(QSqlDatabase& db, int entity, const char* name) {
    books::Exec(db, QStringLiteral("INSERT INTO Entity (Entity_No, Entity_Name, Entity_Abbr, Year_List, Calendar, "
                                   "Deleted) VALUES (%1, '%2', '', '2008|2007', "
                                   "'JanFebMarAprMayJunJulAugSepOctNovDec2008', 0)")
                        .arg(entity)
                        .arg(QString::fromLatin1(name)));
    struct Account {
        long no;
        const char* name;
        long code;
        int fmt;
        const char* desc;
        const char* acquired;
    } const accounts[] = {{-1, "Net Income", 0, 0, "", "1801-01-01"},
                          {0, "Net Worth", 0, 0, "", "1801-01-01"},
                          {1, "Unrealized Gains", 13100, 0, "", "1801-01-01"},
                          {2, "Broker Cash", 206, 44, "BRK, Brenner Cash", "1801-01-01"},
                          {3, "Palmer Foods", 211, 7, "PLMR, Palmer Foods", "2007-03-01"},
                          {4, "Salary", 20110, 0, "", "1801-01-01"}};
    for (const Account& a : accounts)
        books::Exec(db, QStringLiteral("INSERT INTO Accounts (Entity_No, Account_No, Account_Name, Account_Code, "
                                       "Format_Type, Account_Desc, Cash_Flow, Tax_Basis, Cost_Basis, Qty, Price, "
                                       "Proceeds, Last_Check_No, Form_No, Date_Acquired, Date_Sold, Evaluation_Date) "
                                       "VALUES (%1, %2, '%3', %4, %5, '%6', 0, 0, 0, 0, 0, 0, 0, 0, '%7', "
                                       "'1801-01-01', '1801-01-01')")
                            .arg(entity)
                            .arg(a.no)
                            .arg(QString::fromLatin1(a.name))
                            .arg(a.code)
                            .arg(a.fmt)
                            .arg(QString::fromLatin1(a.desc))
                            .arg(QString::fromLatin1(a.acquired)));
    // The rows without a name tie the chart to the accounts: their code and last number repeat an
    // account's code and number, as 211 and 3 do for Palmer Foods. Change them together with the
    // list above.
    testsupport::WriteChart(db, entity,
                            {{1, 0, "ASSETS", 0},         {2, 200, "Brokerage", 0}, {3, 205, "Broker Cash", 0},
                             {4, 206, nullptr, 2},        {3, 210, "Stocks", 0},    {4, 211, nullptr, 3},
                             {1, 10000, "LIABILITIES", 0}, {1, 13000, "EQUITY", 0},  {4, 13100, nullptr, 1},
                             {1, 20000, "INCOME", 0},     {2, 20100, "Earned", 0},  {4, 20110, nullptr, 4}});
    // Accounts 2 and 3 are left out because FillYearEndBooks writes their rows; listing them here
    // would insert a second row for the same entity, account and year.
    for (int year : {2007, 2008})
        for (long account : {-1L, 1L, 4L}) Balances(db, entity, year, {account, 0, 0, 0, 0});
}

}  // namespace

void FillYearEndBooks(QSqlDatabase db) {
    Entity(db, 1, "Alder Books");
    Entity(db, 2, "Birch Shop");
    Balances(db, 1, 2007, {2, 1000, 0, 0, 1000});
    Balances(db, 1, 2007, {3, 2000, 100, 20, 1500});
    Balances(db, 1, 2008, {2, 3000, 0, 0, 3000});
    Balances(db, 1, 2008, {3, 5000, 200, 25, 3500});
    Balances(db, 2, 2007, {2, 400, 0, 0, 400});
    Balances(db, 2, 2007, {3, 800, 40, 20, 600});
    Balances(db, 2, 2008, {2, 600, 0, 0, 600});
    Balances(db, 2, 2008, {3, 1500, 60, 25, 1200});
    books::Exec(db, QStringLiteral("INSERT INTO Family (Family_No, Family_Name) VALUES (2, 'Alder Family')"));
    books::Exec(db, QStringLiteral("INSERT INTO EntityFamily (Family_No, Entity_No, Entity_Order) VALUES (2, 1, 1)"));
    books::Exec(db, QStringLiteral("INSERT INTO EntityFamily (Family_No, Entity_No, Entity_Order) VALUES (2, 2, 2)"));
    // Months run from 0 to 12 as in Balances, which makes 13 rows a year. Another year would also
    // have to go into Year_List and the zero balances in Entity.
    for (const char* year : {"2007", "2008"})
        for (int m = 0; m <= 12; ++m)
            books::Exec(db, QStringLiteral("INSERT INTO EntityAllocation (Family_No, Entity_No, Yr, Mth, Allocation) "
                                           "VALUES (2, 2, '%1', %2, 50)")
                                .arg(QString::fromLatin1(year))
                                .arg(m));
}

}  // namespace yearend
