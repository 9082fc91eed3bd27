/*
 * Writes two sets of household books, the family that joins them and the ownership shares into the
 * database handed in, using plain inserts, so the tables must already exist. For each member one
 * helper stores the options, the accounts and the chart, and another stores one row of monthly
 * balances per account and year. The amounts are chosen so that checking, net income and the
 * income and expense accounts agree, so changing one figure means changing its partners.
 */
#include "FamilyBooks.h"

#include <QStringList>
#include <algorithm>

#include "generator/BookDatabase.h"
#include "support/ChartRows.h"

namespace stmttest {

namespace {

// Fixed notation with two decimals and a point whatever the locale, because the text goes unquoted
// into SQL: -1200 becomes -1200.00.
QString Num(double v) { return QString::number(v, 'f', 2); }

// The code is repeated in the chart entry that carries the same account number, so both must
// change together.
struct Acct {
    long no;
    const char* name;
    long code;
};

// One Balances row: Balance0 the opening (for account -1 the years before), Balance m opening + perMonth * m
// (account -1: perMonth * m).
void Balances(QSqlDatabase& db, int entity, long no, int year, double opening, double perMonth) {
    // Columns and values grow in step, since the statement pairs them by position: 4 leading
    // columns, 13 months of 5 and 12 budgets make 81.
    QStringList cols = {"Entity_No", "Account_No", "Yr", "Payment"};
    QStringList vals = {QString::number(entity), QString::number(no), QString::number(year), "0"};
    for (int m = 0; m <= 12; ++m) {
        cols << QStringLiteral("Balance%1").arg(m) << QStringLiteral("Cost%1").arg(m) << QStringLiteral("Tax%1").arg(m)
             << QStringLiteral("Qty%1").arg(m) << QStringLiteral("Price%1").arg(m);
        // With opening 2,800 and 540.70 a month, account -1 gets Balance0 2,800.00 but Balance6
        // 3,244.20, while checking from 10,000 gets 13,244.20 in month 6.
        const double base = no == -1 && m > 0 ? 0 : opening;
        vals << Num(base + perMonth * m) << "0" << "0" << "0" << "0";
        // Month 0 is the opening and gets no budget column.
        if (m > 0) {
            cols << QStringLiteral("Budget%1").arg(m);
            vals << "0";
        }
    }
    books::Exec(db, "INSERT INTO Balances (" + cols.join(',') + ") VALUES (" + vals.join(',') + ")");
}

// The option word 780 is 256 + 512 + 4 + 8, and 768 is the same without the group names; 4288 is
// 64 + 128 + 4096.
void Entity(QSqlDatabase& db, int entity, const char* name, bool withReceivables, long salesGroup, bool groupNames) {
    // Option words: cents on both kinds (27: 256 + 512), group names (4 + 8) unless left out; "% Total" on both kinds
    // (71: 64 + 128) and net worth detail on summaries (4096); one decimal in percentages.
    books::Exec(db, QStringLiteral("INSERT INTO Entity (Entity_No, Entity_Name, Entity_Abbr, Year_List, Calendar, "
                                   "Deleted, Rpt_Opt_ISBS, Rpt_Opt_ISBS2, Rpt_Opt_ISBS3, Rpt_Opt_IS_PercentNo, "
                                   "Rpt_Opt_BS_PercentNo, Logon) VALUES (%1, '%2', '', '2005|2004', "
                                   "'JanFebMarAprMayJunJulAugSepOctNovDec2005', 0, %3, 0, 4288, 1, 1, 129)")
                        .arg(entity)
                        .arg(QString::fromLatin1(name))
                        .arg(groupNames ? 780 : 768));
    // Accounts -1 and 0 have code 0 and no entry in the chart below; account 0 gets no balance row
    // either.
    const Acct accounts[] = {{-1, "Net Income", 0},     {0, "Net Worth", 0},   {1, "Unrealized Gains", 13110},
                             {2, "Checking", 102},      {3, "Receivable", 151}, {4, "Stock Lot", 210},
                             {5, "Bond", 203},          {6, "Visa", 10110},     {10, "Salary", 20110},
                             {11, "Interest", 20520},
                             {20, "Rent", 30110},       {21, "Groceries", 30210}};
    for (const Acct& a : accounts) {
        // Accounts 3 and 5 must be left out under the same condition as their chart entries below.
        if ((a.no == 3 || a.no == 5) && !withReceivables) continue;
        books::Exec(db, QStringLiteral("INSERT INTO Accounts (Entity_No, Account_No, Account_Name, Account_Code, "
                                       "Format_Type, Account_Desc, Cash_Flow, Tax_Basis, Cost_Basis, Qty, Price, "
                                       "Proceeds, Last_Check_No, Form_No) VALUES (%1, %2, '%3', %4, 0, '', 0, 0, 0, "
                                       "0, 0, 0, 0, 0)")
                            .arg(entity)
                            .arg(a.no)
                            .arg(QString::fromLatin1(a.name))
                            .arg(a.code));
    }
    using Entry = testsupport::ChartEntry;
    // Each entry is level, code, name and account number: levels 1 to 3 are named headings with
    // account 0, level 4 has no name and points at an account.
    std::vector<Entry> chart = {{1, 0, "ASSETS", 0},         {2, 100, "Cash", 0},        {3, 101, "Bank:", 0},
                                {4, 102, nullptr, 2},        {2, 200, "Investments", 0}, {3, 205, "Stocks", 0},
                                {4, 210, nullptr, 4},        {1, 10000, "LIABILITIES", 0}, {2, 10100, "Current", 0},
                                {3, 10101, "Cards", 0},      {4, 10110, nullptr, 6},     {1, 13000, "EQUITY", 0},
                                {2, 13100, "Owner", 0},      {3, 13101, "Capital", 0},   {4, 13110, nullptr, 1},
                                {1, 20000, "INCOME", 0},     {2, 20100, "Earned", 0},    {3, 20101, "Wages", 0},
                                {4, 20110, nullptr, 10},     {3, 20500, "Interest", 0},  {4, 20520, nullptr, 11},
                                {1, 30000, "EXPENSES", 0},   {2, 30100, "Living", 0},    {3, 30101, "Housing", 0},
                                {4, 30110, nullptr, 20},     {3, 30200, "Food", 0},      {4, 30210, nullptr, 21}};
    if (withReceivables) {
        // Bonds before Stocks in the Investments group, Receivables after Bank in the Cash group.
        chart.insert(chart.begin() + 5, {4, 203, nullptr, 5});
        // Inserted at the same index as the account before it, the heading lands ahead of it: 202,
        // 203, then Stocks 205.
        chart.insert(chart.begin() + 5, {3, 202, "Bonds", 0});
        // Index 4 is still Investments because the Bonds pair went in behind it. In the reverse
        // order index 5 would be account 3's entry, and Bonds would split the Receivables.
        chart.insert(chart.begin() + 4, {4, 151, nullptr, 3});
        chart.insert(chart.begin() + 4, {3, 150, "Receivables", 0});
    }
    if (salesGroup > 0) {
        // Looked up only after the insertions above, which invalidate iterators into the vector.
        const auto income = std::find_if(chart.begin(), chart.end(), [](const Entry& e) { return e.code == 20000; });
        const auto expenses = std::find_if(chart.begin(), chart.end(), [](const Entry& e) { return e.code == 30000; });
        // Keeps the INCOME entry itself and removes everything up to EXPENSES; income stays valid
        // because it lies before the erased range.
        chart.erase(income + 1, expenses);
        // With 20102 the group is 20102 and its category 20103. The accounts keep codes 20110 and
        // 20520, so with 20600 they are lower than their group's code.
        chart.insert(income + 1, {{2, salesGroup, "Sales", 0}, {3, salesGroup + 1, "Shop Sales", 0},
                                  {4, 20110, nullptr, 10}, {4, 20520, nullptr, 11}});
    }
    testsupport::WriteChart(db, entity, chart);
}

}  // namespace

// The handle is passed by value, but copies of a QSqlDatabase share one connection.
void FillFamilyFixture(QSqlDatabase db, bool ownershipChanges, long salesGroup) {
    // Alder Books keeps its Earned group in either case; a sales group changes only its group-name
    // option.
    Entity(db, 1, "Alder Books", false, 0, salesGroup == 0);
    Entity(db, 2, "Birch Shop", true, salesGroup, salesGroup == 0);
    // Alder Books
    Balances(db, 1, -1, 2005, 2800, 540.70);
    Balances(db, 1, 1, 2005, 0, 0);
    // The monthly 540.70 is 2,000.00 + 20.10 - 1,000.00 - 479.40 and must equal the step of
    // account -1.
    Balances(db, 1, 2, 2005, 10000, 540.70);
    Balances(db, 1, 4, 2005, 4000, 0);
    Balances(db, 1, 6, 2005, -1200, 0);
    Balances(db, 1, 10, 2005, 0, -2000);
    Balances(db, 1, 11, 2005, 0, -20.10);
    Balances(db, 1, 20, 2005, 0, 1000);
    Balances(db, 1, 21, 2005, 0, 479.40);
    // The years join up: 4,000 - 12 x 100 gives the 2,800 that opens 2005, and checking 11,200 -
    // 1,200 gives 10,000.
    Balances(db, 1, -1, 2004, 4000, -100);
    Balances(db, 1, 2, 2004, 11200, -100);
    Balances(db, 1, 4, 2004, 4000, 0);
    Balances(db, 1, 6, 2004, -1200, 0);
    Balances(db, 1, 10, 2004, 0, -500);
    Balances(db, 1, 20, 2004, 0, 600);
    // Birch Shop
    Balances(db, 2, -1, 2005, 900, 200.30);
    Balances(db, 2, 1, 2005, 0, 0);
    // Here the step is 1,000.00 + 0.30 - 600.00 - 200.00 = 200.30.
    Balances(db, 2, 2, 2005, 3000, 200.30);
    Balances(db, 2, 3, 2005, 1500, 0);
    Balances(db, 2, 4, 2005, 2000, 0);
    Balances(db, 2, 5, 2005, 1000, 0);
    Balances(db, 2, 6, 2005, -600, 0);
    Balances(db, 2, 10, 2005, 0, -1000);
    Balances(db, 2, 11, 2005, 0, -0.30);
    Balances(db, 2, 20, 2005, 0, 600);
    Balances(db, 2, 21, 2005, 0, 200);
    // Closes at 300 + 12 x 50 = 900, the 2005 opening; checking likewise goes from 2,400 to 3,000.
    Balances(db, 2, -1, 2004, 300, 50);
    Balances(db, 2, 2, 2004, 2400, 50);
    Balances(db, 2, 3, 2004, 1500, 0);
    Balances(db, 2, 4, 2004, 2000, 0);
    Balances(db, 2, 5, 2004, 1000, 0);
    Balances(db, 2, 6, 2004, -600, 0);
    Balances(db, 2, 10, 2004, 0, -250);
    Balances(db, 2, 20, 2004, 0, 200);
    // The family: Alder Books first, Birch Shop at 50 % in every month of both years.
    books::Exec(db, QStringLiteral("INSERT INTO Family (Family_No, Family_Name) VALUES (2, 'Alder Family')"));
    books::Exec(db, QStringLiteral("INSERT INTO EntityFamily (Family_No, Entity_No, Entity_Order) VALUES (2, 1, 1)"));
    books::Exec(db, QStringLiteral("INSERT INTO EntityFamily (Family_No, Entity_No, Entity_Order) VALUES (2, 2, 2)"));
    // Writes 26 rows, month 0 included, for Birch Shop alone. The 80 needs both the flag and 2005,
    // so 2004 stays at 50 throughout; QLatin1String makes the year test compare text, not
    // pointers.
    for (const char* year : {"2004", "2005"})
        for (int m = 0; m <= 12; ++m)
            books::Exec(db, QStringLiteral("INSERT INTO EntityAllocation (Family_No, Entity_No, Yr, Mth, Allocation) "
                                           "VALUES (2, 2, '%1', %2, %3)")
                                .arg(QString::fromLatin1(year))
                                .arg(m)
                                .arg(ownershipChanges && QLatin1String(year) == QLatin1String("2005") && m >= 7 ? 80 : 50));
}

}  // namespace stmttest
