/*
 * Builds a small set of books in a fresh database and runs reports on it for the tax-list tests.
 * OptionWord turns option names into the settings words that the TaxListBook constructor hands to
 * Fill, which writes entities, accounts, charts, a family and payees. The constructor then sets up
 * the common area and the report engines, so a book must exist before RunReport is called.
 * RunReport puts the period into GLOBAL and leaves its result in the one shared report grid, which
 * Cell and Value read until the next run replaces it.
 */
#include "TaxListBooks.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>
#include <algorithm>
#include <string_view>
#include <vector>

#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/FiscalCalendar.h"
#include "app/SettingsWords.h"
#include "generator/BookDatabase.h"
#include "output/ReportOptionWords.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"
#include "report/ReportRun.h"
#include "support/ChartRows.h"

namespace taxtest {

namespace {

// One account to write, the same for both entities. The code must equal the code of the account's
// line in the chart, and its range decides the sign and the monthly course of the balances. A
// nonzero qty together with an acquired date makes the account a lot with holdings.
struct Acct {
    long no;
    const char* name;
    long code;
    int fmt;
    double amount;  // the year's amount in dollars, report sign (balance-sheet accounts: the balance)
    double qty = 0, proceeds = 0, basis = 0;
    const char* acquired = nullptr;
    const char* sold = nullptr;
};

// A chart line: type 1 class, 2 group, 3 category, 4 account (with its number); the tax code of the entry.
using Line = testsupport::ChartEntry;

// Gives a quoted SQL literal. A null date becomes 1801-01-01, the value that stands for "no date"
// in these tables.
QString Date(const char* d) { return QStringLiteral("'%1'").arg(d ? QString::fromLatin1(d) : QStringLiteral("1801-01-01")); }
// Fixed notation with two decimals keeps exponents out of the SQL text and rounds to cents: 52000
// / 12 is written as 4333.33.
QString Num(double v) { return QString::number(v, 'f', 2); }

// Writes one Accounts row for each entry and, for entity 1 alone, a Balances row for 2003. The one
// basis serves as both tax and cost basis. Names go into the SQL text unescaped, so they must hold
// no single quote.
void WriteAccounts(QSqlDatabase& db, int entity, const std::vector<Acct>& accounts) {
    for (const Acct& a : accounts) {
        books::Exec(db, QStringLiteral("INSERT INTO Accounts (Entity_No, Account_No, Account_Name, Account_Code, "
                                       "Format_Type, Account_Desc, Cash_Flow, Tax_Basis, Cost_Basis, Qty, Price, "
                                       "Proceeds, Last_Check_No, Form_No, Date_Acquired, Date_Sold, Evaluation_Date, "
                                       "Start_Date, Delete_Date) VALUES (%1, %2, '%3', %4, %5, '', 0, %6, %6, %7, 0, "
                                       "%8, 0, 0, %9, %10, '1801-01-01', '1801-01-01', '1801-01-01')")
                            .arg(entity)
                            .arg(a.no)
                            .arg(QString::fromLatin1(a.name))
                            .arg(a.code)
                            .arg(a.fmt)
                            .arg(Num(a.basis))
                            .arg(Num(a.qty))
                            .arg(Num(a.proceeds))
                            .arg(Date(a.acquired))
                            .arg(Date(a.sold)));
        // Accounts -1 and 0 and the whole second entity get no Balances row.
        if (a.no < 1 || entity != 1) continue;
        // Stored sign: income and liabilities negative. Income and expenses grow evenly through the year.
        const bool credit = a.code >= 10000 && a.code <= 29999;
        // Income and expenses, from code 20000 up, accumulate over the year; balance-sheet
        // accounts show the same balance in every month.
        const bool yearToDate = a.code >= 20000;
        QStringList cols = {"Entity_No", "Account_No", "Yr", "Payment"};
        QStringList vals = {QString::number(entity), QString::number(a.no), "2003", "0"};
        // Month 0 is the opening balance; budgets exist for months 1 to 12 only.
        for (int m = 0; m <= 12; ++m) {
            // Salary (52000, code 20110) is stored as -26000 in month 6 and -52000 in month 12;
            // Visa (800, code 10101) is -800 throughout.
            const double v = (credit ? -a.amount : a.amount) * (yearToDate ? m / 12.0 : 1.0);
            cols << QStringLiteral("Balance%1").arg(m);
            vals << Num(v);
            if (m > 0) {
                cols << QStringLiteral("Budget%1").arg(m);
                // The budget equals the actual balance for income and expenses, sign included, and
                // is 0 for balance-sheet accounts.
                vals << Num(credit && yearToDate ? -a.amount * m / 12.0 : (yearToDate ? a.amount * m / 12.0 : 0));
            }
            // A lot holds its quantity, cost and tax basis from the month it was bought (kept after the sale); no
            // price (0, as the program writes a new row's 12-month columns).
            const QDate acquired = a.acquired ? QDate::fromString(QString::fromLatin1(a.acquired), Qt::ISODate) : QDate();
            // The short lot, bought 2003-02-10, has zeros in months 0 and 1 and its holdings from
            // month 2 on; the long lot, bought in 2000, has them from month 0. The month test
            // assumes that no lot is bought after 2003.
            const bool held = a.qty != 0 && acquired.isValid() && (acquired.year() < 2003 || acquired.month() <= m);
            cols << QStringLiteral("Cost%1").arg(m) << QStringLiteral("Tax%1").arg(m) << QStringLiteral("Qty%1").arg(m)
                 << QStringLiteral("Price%1").arg(m);
            // These four values must follow the order in which the Cost, Tax, Qty and Price
            // columns were added.
            vals << Num(held ? a.basis : 0) << Num(held ? a.basis : 0) << Num(held ? a.qty : 0) << Num(0);
        }
        books::Exec(db, "INSERT INTO Balances (" + cols.join(',') + ") VALUES (" + vals.join(',') + ")");
    }
}

using testsupport::WriteChart;

// Writes a payee of entity 1. Type 1 is a payee, 2 a payor and 3 both; a null due date keeps the
// payee out of the date order.
void Payee(QSqlDatabase& db, long no, const char* name, const char* payFor, int type, const char* due, int set,
           int often, int cycles) {
    books::Exec(db, QStringLiteral("INSERT INTO Payee (Pay_Name, Pay_No, Pay_For, Entity_No, Address_No, Start_Date, "
                                   "Delete_Date, Set_No, Due_Date, PayeePayor, How_Often, How_OftenNo, MD) VALUES "
                                   "('%1', %2, '%3', 1, 0, '1801-01-01', '1801-01-01', %4, %5, %6, %7, %8, 0)")
                        .arg(QString::fromLatin1(name))
                        .arg(no)
                        .arg(QString::fromLatin1(payFor))
                        .arg(set)
                        .arg(Date(due))
                        .arg(type)
                        .arg(often)
                        .arg(cycles));
}

// Fills an empty database. Both entities get the same accounts and option words; their charts
// differ in one group name. The order matters where a later statement reads or changes what an
// earlier one used, as with the master chart and the renamed group.
void Fill(QSqlDatabase db, int taxWord, int chartWord, int wells) {
    for (const auto& [no, name] : {std::pair{1, "Hollow Creek"}, std::pair{2, "Willow Run"}})
        books::Exec(db, QStringLiteral("INSERT INTO Entity (Entity_No, Entity_Name, Entity_Abbr, Year_List, Calendar, "
                                       "Deleted, Rpt_Opt_Tax, Rpt_Opt_COA, Logon) VALUES (%1, '%2', '', '2003', "
                                       "'JanFebMarAprMayJunJulAugSepOctNovDec2003', 0, %3, %4, 129)")
                            .arg(no)
                            .arg(QString::fromLatin1(name))
                            .arg(taxWord)
                            .arg(chartWord));
    // Amounts are positive in report sign; WriteAccounts turns the credits round.
    std::vector<Acct> accounts = {
        {-1, "Net Income", 0, 0, 0},
        {0, "Net Worth", 0, 0, 0},
        {1, "Unrealized Gains", 13100, 0, 0},
        {2, "Checking", 102, 2, 25000},
        {3, "Visa", 10101, 0, 800},
        {10, "Salary", 20110, 0, 52000},
        {11, "IRA Taxable", 20210, 0, 3000},
        {12, "IRA Basis Return", 20220, 0, 1000},
        {13, "Bank Interest", 20310, 0, 400},
        {14, "Muni Interest", 20320, 0, 150},
        {15, "Consulting", 20410, 0, 20000},
        {16, "Rent Received", 20510, 0, 12000},
        {20, "Pharmacy", 30110, 0, 800},
        {21, "Property Tax", 30120, 0, 4200},
        {22, "Charity", 30130, 0, 1500},
        {23, "Office", 30210, 0, 5000},
        {24, "Client Meals", 30220, 0, 1000},
        {25, "Repairs", 30310, 0, 4000},
        {26, "Rental Meals", 30320, 0, 600},
        {30, "Short Lot", 211, 48, 0, 100, 5000, 4000, "2003-02-10", "2003-04-15"},
        {31, "Long Lot", 212, 48, 0, 200, 10000, 7000, "2000-01-10", "2003-09-15"},
    };
    // Each line gives type, code, name, account number and tax code; account lines have no name.
    // "Idle" and "Nothing Here" hold no account on purpose, to tell a list of used levels from a
    // full one. Wages has no category line, so Salary is listed with an invalid category.
    std::vector<Line> chart = {
        {1, 0, "ASSETS", 0, 0},          {2, 100, "Cash", 0, 0},            {4, 102, nullptr, 2, 0},
        {2, 200, "Capital Assets", 0, 0}, {3, 210, "Lots", 0, 0},           {4, 211, nullptr, 30, 127},
        {4, 212, nullptr, 31, 127},      {2, 700, "Idle", 0, 0},            {3, 710, "Nothing Here", 0, 0},
        {1, 10000, "LIABILITIES", 0, 0}, {2, 10100, "Cards", 0, 0},         {4, 10101, nullptr, 3, 0},
        {1, 13000, "EQUITY", 0, 0},      {4, 13100, nullptr, 1, 0},         {1, 20000, "INCOME", 0, 0},
        {2, 20100, "Wages", 0, 0},       {4, 20110, nullptr, 10, 1},        {2, 20200, "Retirement", 0, 0},
        {4, 20210, nullptr, 11, 17},     {4, 20220, nullptr, 12, 11},       {2, 20300, "Interest", 0, 0},
        {4, 20310, nullptr, 13, 91},     {4, 20320, nullptr, 14, 92},       {2, 20400, "Business", 0, 0},
        {4, 20410, nullptr, 15, 101},    {2, 20500, "Rentals", 0, 0},       {4, 20510, nullptr, 16, 115},
        {1, 30000, "EXPENSES", 0, 0},    {2, 30100, "Itemized", 0, 0},      {4, 30110, nullptr, 20, 51},
        {4, 30120, nullptr, 21, 55},     {4, 30130, nullptr, 22, 68},       {2, 30200, "Business Costs", 0, 0},
        {4, 30210, nullptr, 23, 113},    {4, 30220, nullptr, 24, 111},      {2, 30300, "Rental Costs", 0, 0},
        {4, 30310, nullptr, 25, 116},    {4, 30320, nullptr, 26, 117},
    };
    // Acct holds only a pointer to its name, so the generated names must outlive the accounts
    // list.
    static std::vector<QByteArray> wellNames;
    wellNames.clear();
    wellNames.reserve(size_t(wells));
    if (wells > 0) chart.push_back({2, 20600, "Wells", 0, 0});
    // Well 1 becomes account 1001, "Well/P001", with code 20601, amount 101 and tax code 102.
    for (int i = 1; i <= wells; ++i) {
        wellNames.push_back(QStringLiteral("Well/P%1").arg(i, 3, 10, QLatin1Char('0')).toLatin1());
        accounts.push_back({1000 + i, wellNames.back().constData(), 20600 + i, 0, 100.0 + i});
        chart.push_back({4, 20600 + i, nullptr, 1000 + i, 102});
    }
    // The wells sit in the income class: the chart keeps report order.
    std::stable_sort(chart.begin(), chart.end(), [](const Line& a, const Line& b) {
        // Only expenses rank 1. The stable sort therefore moves the appended wells in front of
        // EXPENSES, behind Rentals, and leaves all other lines in their order.
        auto rank = [](const Line& l) { return l.code >= 30000 ? 1 : 0; };
        return rank(a) < rank(b);
    });
    WriteAccounts(db, 1, accounts);
    WriteChart(db, 1, chart);
    WriteAccounts(db, 2, accounts);
    // Renamed only after entity 1's chart is written, so that the second member alone differs.
    for (Line& l : chart)
        if (l.name && QString::fromLatin1(l.name) == QStringLiteral("Business Costs")) l.name = "Shop Costs";
    WriteChart(db, 2, chart);
    // The master chart copies entity 1's chart, so the first member shows 0 differences and the
    // second 1.
    books::Exec(db, QStringLiteral("INSERT INTO MCA (MCA_No, Group_Name, Account_Code, Format_Type, Tax_Code, Group_Type) "
                                   "SELECT Group_No, Group_Name, Account_Code, Format_Type, Tax_Code, Group_Type FROM COA "
                                   "WHERE Entity_No = 1"));
    books::Exec(db, QStringLiteral("INSERT INTO Family (Family_No, Family_Name) VALUES (2, 'Creek Family')"));
    books::Exec(db, QStringLiteral("INSERT INTO EntityFamily (Family_No, Entity_No, Entity_Order) VALUES (2, 1, 1)"));
    books::Exec(db, QStringLiteral("INSERT INTO EntityFamily (Family_No, Entity_No, Entity_Order) VALUES (2, 2, 2)"));
    // Payees (dates as the table keeps them; the readers pack them into date words).
    Payee(db, 1, "Acme Power", "Electric", 1, "2003-03-15", 5, 5, 1);
    Payee(db, 2, "Birch Bank", "Loan", 3, "2003-01-10", 7, 5, 1);
    Payee(db, 3, "Cedar Club", "", 2, nullptr, 5, 0, 0);
    Payee(db, 4, "~Gone", "", 1, nullptr, 0, 0, 0);
    Payee(db, 5, "Elm Supply", "Parts", 1, "2003-02-01", 0, 0, 0);
    books::Exec(db, QStringLiteral("INSERT INTO PayeeAE (Entity_No, Pay_No, Line_No, Account_No, Pay_Action, Pay_Memo, "
                                   "Amount) VALUES (1, 3, 0, 2, 18, '', 0)"));
    // Payee numbers in name order. The deleted payee 4 is left out.
    const long order[] = {1, 2, 3, 5};
    // Row 0 holds the number of index entries, here 4, and not a payee. Whoever adds an entry must
    // raise it too.
    books::Exec(db, QStringLiteral("INSERT INTO PayeeIdx (Entity_No, Pay_No, Index_No) VALUES (1, 4, 0)"));
    for (int i = 0; i < 4; ++i)
        books::Exec(db, QStringLiteral("INSERT INTO PayeeIdx (Entity_No, Pay_No, Index_No) VALUES (1, %1, %2)")
                            .arg(order[i])
                            .arg(i + 1));
}

}  // namespace

// The alter function runs after Fill, so it can change or extend the finished rows; an empty one
// is skipped. The lambda holds copies of its arguments.
TaxListBook::TaxListBook(platform::Backend backend, int taxWord, int chartWord, int wells,
                         const std::function<void(QSqlDatabase)>& alter)
    : BooksOnBackend(backend, [=](QSqlDatabase db) {
          Fill(db, taxWord, chartWord, wells);
          if (alter) alter(db);
      }) {
    InitCommonArea();
    app::SetPeriodNames(GLOBAL.sMonthNames);
    report::RegisterBuiltInEngines();
    // Every book numbers its entities 1 and 2, so an entity remembered from an earlier book must
    // not pass for one of this book.
    report::run::SetLastLoadedEntity(0);
}

// Starts from the settings that an all-zero word stands for, changes the named options and encodes
// the result. Works only for a group whose dialog has exactly one word; otherwise the test fails
// and 0 is returned.
int OptionWord(int group, std::initializer_list<NamedOption> options) {
    const output::OptionDialogSpec* dialog = output::OptionDialogOf(group);
    if (!dialog || dialog->words.size() != 1) {
        ADD_FAILURE() << "no options dialog of one word for group " << group;
        return 0;
    }
    output::OptionCells cells{};
    output::OptionValues values = output::DecodeOptionWords(*dialog, cells);
    for (const NamedOption& o : options) {
        bool found = false;
        for (const output::OptionCheckSpec& c : dialog->checks)
            if (std::string_view(c.key) == o.key) {
                values.checks[size_t(c.index)] = o.on;
                found = true;
            }
        for (size_t g = 0; g < dialog->groups.size(); ++g)
            for (const output::OptionButtonSpec& b : dialog->groups[g].buttons)
                if (std::string_view(b.key) == o.key && o.on) {
                    // A button can only be chosen, since switching it off would not say which
                    // other one applies. Naming a button with "off" therefore ends in the failure
                    // below.
                    values.choices[g] = b.index;
                    found = true;
                }
        if (!found) ADD_FAILURE() << "no option " << o.key << " in group " << group;
    }
    output::EncodeOptionWords(*dialog, values, cells);
    return cells[size_t(dialog->words[0].cell)];
}

// Runs one report for a single year, for either the family or the entity, and returns whether the
// run reported success. Both period choices are set whatever the group, so nothing stays over from
// an earlier run.
bool RunReport(int group, int reportNo, bool family, int month, int year) {
    auto& c = GLOBAL.ICommon;
    // The month-year choice (group 3) and the range of years (groups 8 and 9).
    c[app::kWordOverYearsMonth] = int16_t(month);
    c[app::kWordOverYearsFirstYear] = c[app::kWordOverYearsLastYear] = int16_t(year);
    c[app::kWordFirstYear] = c[app::kWordLastYear] = int16_t(year);
    report::run::RunChoice choice;
    choice.group = group;
    choice.reportNo = reportNo;
    choice.listPosition = 1;
    choice.familyChosen = family;
    choice.entityChosen = !family;
    choice.chosenName = family ? kFamily : kEntity;
    const bool done = report::run::RunSelectedReport(report::run::kModeScreen, choice, {});
    // Setting TAX_DUMP in the environment prints each grid, which helps to find the rows and
    // columns a test should check.
    if (qEnvironmentVariableIsSet("TAX_DUMP")) printf("--- %d/%d\n%s", group, reportNo, qPrintable(DumpGrid()));
    return done;
}

// Row 0 holds the column headings; the report's own rows start at 1.
QString Cell(long row, long col) { return report::GetCellText(row, col); }
double Value(long row, long col) { return report::GetCellValue(row, col); }

}  // namespace taxtest
