/*
 * Builds a small set of books in a database and runs single investment reports over them, so that
 * tests can compare grid cells with figures worked out by hand. Constructing an InvestmentBook
 * hands its base a fill routine that writes accounts, monthly balances, chart lines and trades for
 * three entities as plain SQL inserts. A test then sets the run globals, which also encode the
 * chosen option words into the common area, and starts the report, which builds its context from
 * that same area. The globals and the report grid are shared by the whole process, so the settings
 * for a step have to be in place before its run. Results are read back from the grid as cell text
 * or as the displayed figure.
 */
#include "InvestmentBooks.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "app/RunScope.h"
#include "generator/BookDatabase.h"
#include "output/ReportOptionWords.h"
#include "platform/NumberFormat.h"
#include "platform/ReportGrid.h"
#include "report/GridPreparation.h"
#include "report/ReportGridInterface.h"
#include "report/RunContext.h"
#include "engines/investments/Investments.h"
#include "support/ChartRows.h"

namespace invtest {

namespace {

// One account as the tests state it; FillBooks spreads it over an Accounts row and a Balances row.
// The balance and payment go only to Balances, the proceeds and the acquired and sold dates only
// to Accounts, and cost, quantity, price and evaluation date to both.
struct Acct {
    long no;
    const char* name;
    long code;
    int fmt;
    const char* desc;
    double qty, price, balance, cost, proceeds;
    const char* acquired;  // 'yyyy-mm-dd' or nullptr
    const char* sold;
    const char* eval;
    // Has a default because only the long-term investments and the option grants list a value; the
    // shorter initialisers leave it at 0.
    double payment = 0;  // income per unit, dollars
};

// The result carries its own single quotes, so it must go into SQL at a place without quotes. A
// null pointer becomes '1801-01-01', which stands for "no date" in these books, and not SQL NULL.
QString DateOrNone(const char* d) { return QStringLiteral("'%1'").arg(d ? QString::fromLatin1(d) : QStringLiteral("1801-01-01")); }
// Fixed notation with four decimals and no group separators, whatever the locale, so the text is
// valid as an SQL number: 1250.5 becomes 1250.5000.
QString Num(double v) { return QString::number(v, 'f', 4); }

using Entry = testsupport::ChartEntry;

// Declared ahead because both fill routines below call it before its definition.
void FillBooks(QSqlDatabase db, int entity, const std::vector<Acct>& accounts, const std::vector<Entry>& chart);

// Writes the same rows for whichever entity number is passed. Transaction, distribution and memo
// numbers repeat between entities, so rows belong together only when Entity_No matches too.
void FillEntity(QSqlDatabase db, int entity) {
    const std::vector<Acct> accounts = {
        {-1, "Net Income", 0, 0, "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
        {0, "Net Worth", 0, 0, "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
        {1, "Unrealized Gains", 13100, 0, "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
        {2, "Checking", 102, 2, "", 0, 0, 1000, 0, 0, nullptr, nullptr, nullptr},
        {3, "Broker Cash", 206, 44, "CASH", 0, 0, 2500, 0, 0, nullptr, nullptr, nullptr},
        {4, "Acme Corp Lot 1", 211, 7, "ACME, Acme Corp", 100, 30, 2900, 2000, 0, "2003-01-15", nullptr, "2005-06-15"},
        {5, "Acme Corp Lot 2", 212, 7, "ACME, Acme Corp", 50, 30, 1500, 1250.50, 0, "2005-03-10", nullptr, "2005-06-15"},
        {6, "Sold Co", 213, 48, "SLD, Sold Co", 10, 150, 0, 1000, 1234.49, "2004-02-01", "2005-06-30", "2005-06-30"},
        {7, "Later Co", 214, 7, "LTR, Later Co", 10, 20, 150, 100, 300, "2005-01-05", "2005-07-01", "2005-06-30"},
        {8, "Old Price Co", 215, 7, "OLD, Old Price Co", 10, 12, 100, 80, 0, "1998-05-05", nullptr, "1999-12-31"},
        {9, "City Bond", 221, 8, "CTY, City of Alder 5%", 2.5, 98, 2400, 2450, 0, "2004-09-01", nullptr, "2005-06-30"},
        {10, "Visa", 10101, 0, "", 0, 0, -500, 0, 0, nullptr, nullptr, nullptr},
        {11, "Salary", 20110, 0, "", 0, 0, -900, 0, 0, nullptr, nullptr, nullptr},
    };
    // Lines at level 4 have no name of their own and end with the account number they stand for;
    // heading lines have a name and account 0. The code of a level 4 line repeats the code in the
    // account list, so the two must be changed together: account 4 has 211 in both places.
    const std::vector<Entry> chart = {{1, 0, "ASSETS", 0},        {2, 100, "Cash", 0},          {4, 102, nullptr, 2},
                                      {2, 200, "Brokerage", 0},   {3, 205, "Broker Cash", 0},   {4, 206, nullptr, 3},
                                      {3, 210, "Stocks", 0},      {4, 211, nullptr, 4},         {4, 212, nullptr, 5},
                                      {4, 213, nullptr, 6},       {4, 214, nullptr, 7},         {4, 215, nullptr, 8},
                                      {3, 220, "Bonds", 0},       {4, 221, nullptr, 9},         {1, 10000, "LIABILITIES", 0},
                                      {2, 10100, "Cards", 0},     {4, 10101, nullptr, 10},      {1, 13000, "EQUITY", 0},
                                      {4, 13100, nullptr, 1},     {1, 20000, "INCOME", 0},      {2, 20100, "Earned", 0},
                                      {4, 20110, nullptr, 11}};
    FillBooks(db, entity, accounts, chart);
    // The year's trades on the broker cash register (account 3): a memo line, then the lot's line.
    struct Trade {
        // Also serves as the memo number, and ten times its value is the base of the distribution
        // numbers.
        long transNo;
        int month;
        const char* date;
        double amount;  // purchase cost or sale proceeds
        long lot;
        // Signed posting to the lot: a purchase adds its cost, a sale takes the cost out. For Sold
        // Co the cash amount is 1,234.49 while the lot gets -1,000, so the gain of 234.49 shows
        // only as the difference between the two.
        double lotAmount;
        // 7 on the purchases and 14 on the sale; 14 also makes the transaction's check number -2
        // instead of 0.
        int memoType;
        double qty, taxBasis;
        const char* symbol;
    } trades[] = {{1, 1, "2005-01-05", 60, 7, 60, 7, 6, 0, "LTR"},
                  {2, 2, "2005-02-07", 40, 7, 40, 7, 4, 0, "LTR"},
                  {3, 3, "2005-03-10", 1250.50, 5, 1250.50, 7, 50, 0, "ACME"},
                  {4, 6, "2005-06-30", 1234.49, 6, -1000, 14, 10, 1000, "SLD"}};
    for (const Trade& t : trades) {
        // Each trade uses two distribution numbers, -dis and dis + 1. Trade 4 gives dis 40: the
        // transaction points to line -40, and that line points to 41. Steps of ten keep the
        // numbers of different trades apart.
        const long dis = t.transNo * 10;
        // %2 appears twice, so the transaction number is stored as InvMemo_No as well; that is the
        // link to the Memos row inserted last for this trade.
        books::Exec(db, QStringLiteral("INSERT INTO Transactions (Entity_No, Trans_No, Yr, Mth, Journal_No, Check_No, "
                                       "Pay_No, Trans_Date, Status, Amount, Account_No, Dis_No, InvMemo_No) VALUES "
                                       "(%1, %2, 2005, %3, 3, %4, 0, '%5', 2, %6, 3, %7, %2)")
                            .arg(entity)
                            .arg(t.transNo)
                            .arg(t.month)
                            .arg(t.memoType == 14 ? -2 : 0)
                            .arg(QString::fromLatin1(t.date))
                            .arg(Num(t.amount))
                            .arg(-dis));
        // The head of the chain carries only text: account 0 and amount 0. Its Dis_Ptr leads to
        // the line that posts to the lot.
        books::Exec(db, QStringLiteral("INSERT INTO Distributions (Entity_No, Dis_No, Yr, Trans_No, Line_No, Account_No, "
                                       "Memos, Amount, Dis_Ptr) VALUES (%1, %2, 2005, %3, 1, 0, 'trade', 0, %4)")
                            .arg(entity)
                            .arg(-dis)
                            .arg(t.transNo)
                            .arg(dis + 1));
        // Dis_Ptr 0 ends the chain. The account here is the lot, whereas the transaction itself is
        // on cash account 3.
        books::Exec(db, QStringLiteral("INSERT INTO Distributions (Entity_No, Dis_No, Yr, Trans_No, Line_No, Account_No, "
                                       "Memos, Amount, Dis_Ptr) VALUES (%1, %2, 2005, %3, 2, %4, '', %5, 0)")
                            .arg(entity)
                            .arg(dis + 1)
                            .arg(t.transNo)
                            .arg(t.lot)
                            .arg(Num(t.lotAmount)));
        // The memo names no account, only the symbol, quantity and date; its lot is found through
        // the transaction with the same InvMemo_No and that transaction's distributions.
        books::Exec(db, QStringLiteral("INSERT INTO Memos (Entity_No, Memo_No, Yr, Memos, Inv_Date, Qty, Memo_Type, "
                                       "Inv_Trans, Tax_Basis, Symbol, Memo_Ptr) VALUES (%1, %2, 2005, 'trade', '%3', %4, "
                                       "%5, 0, %6, '%7', 0)")
                            .arg(entity)
                            .arg(t.transNo)
                            .arg(QString::fromLatin1(t.date))
                            .arg(Num(t.qty))
                            .arg(t.memoType)
                            .arg(Num(t.taxBasis))
                            .arg(QString::fromLatin1(t.symbol)));
    }
}

// Entity 3 "Cedar Fund": a private-equity fund kept in four accounts of the private-equity format types.
void FillPrivateEquity(QSqlDatabase db) {
    // The grants reuse general fields: acquired holds the first exercise date, sold the expiry
    // date, price the share price and payment the exercise price. Their cost and balance stay 0,
    // so their value can come only from quantity and the two prices.
    const std::vector<Acct> accounts = {
        {-1, "Net Income", 0, 0, "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
        {0, "Net Worth", 0, 0, "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
        {1, "Unrealized Gains", 13100, 0, "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
        {2, "Harbor Fund III Commitment", 311, 54, "HFIII", 0, 0, 10000, 0, 0, "2004-03-01", nullptr, nullptr},
        {3, "Harbor Fund III Unfunded", 312, 55, "HFIII", 0, 0, 4000, 0, 0, "2004-03-01", nullptr, nullptr},
        {4, "Harbor Fund III Distributions", 313, 56, "HFIII", 0, 0, 1200, 0, 0, "2004-03-01", nullptr, nullptr},
        {5, "Harbor Fund III FMV", 314, 57, "HFIII", 0, 0, 6500, 0, 0, "2004-03-01", nullptr, nullptr},
        {6, "Lake Lot", 411, 12, "", 1, 0, 60000, 50000, 0, "2001-06-01", nullptr, nullptr, 1200},
        {7, "Farm Partnership", 412, 12, "", 2, 0, 18500, 20000, 0, "2003-02-01", nullptr, nullptr, 300},
        {8, "Mill Building", 421, 12, "", 1, 0, 0, 0, 0, "1999-01-01", nullptr, nullptr, 0},
        {11, "Grant 2001", 511, 19, "", 1000, 25, 0, 0, 0, "2002-01-01", "2004-12-31", "2005-06-30", 10},
        {12, "Grant 2003", 512, 19, "", 500, 25, 0, 0, 0, "2004-01-01", "2010-01-01", "2005-06-30", 20},
        {13, "Grant 2004", 513, 19, "", 200, 25, 0, 0, 0, "2005-01-01", "2011-01-01", "2005-06-30", 30},
        {14, "Grant 2005", 514, 19, "", 300, 25, 0, 0, 0, "2006-01-01", "2012-01-01", "2005-06-30", 15},
        {15, "Cedar Stock", 611, 7, "CDR", 30, 10, 300, 300, 0, "2004-01-01", nullptr, "2005-06-30"},
        {10, "Visa", 10101, 0, "", 0, 0, -500, 0, 0, nullptr, nullptr, nullptr},
    };
    // The last number is the account's number and not its position in the list above; the numbers
    // have a gap and Visa, number 10, is listed last.
    const std::vector<Entry> chart = {{1, 0, "ASSETS", 0},          {2, 300, "Private Equity", 0},
                                      {3, 310, "Harbor Funds", 0},  {4, 311, nullptr, 2},
                                      {4, 312, nullptr, 3},         {4, 313, nullptr, 4},
                                      {4, 314, nullptr, 5},         {2, 400, "Long-Term", 0},
                                      {3, 410, "Land", 0},          {4, 411, nullptr, 6},
                                      {4, 412, nullptr, 7},         {3, 420, "Buildings", 0},
                                      {4, 421, nullptr, 8},         {2, 500, "Options", 0},
                                      {3, 510, "Employer", 0},      {4, 511, nullptr, 11},
                                      {4, 512, nullptr, 12},        {4, 513, nullptr, 13},
                                      {4, 514, nullptr, 14},        {2, 600, "Shares", 0},
                                      {3, 610, "Local", 0},         {4, 611, nullptr, 15},
                                      {1, 10000, "LIABILITIES", 0},
                                      {2, 10100, "Cards", 0},       {4, 10101, nullptr, 10},
                                      {1, 13000, "EQUITY", 0},      {4, 13100, nullptr, 1}};
    // The entity number is written out as 3 in the inserts below too, so all of them must change
    // together.
    FillBooks(db, 3, accounts, chart);
    // April: 10 more shares of Cedar Stock for 100.00, the transaction's first line on the account.
    books::Exec(db, QStringLiteral("INSERT INTO Transactions (Entity_No, Trans_No, Yr, Mth, Journal_No, Check_No, Pay_No, "
                                   "Trans_Date, Status, Amount, Account_No, Dis_No, InvMemo_No) VALUES (3, 1, 2005, 4, "
                                   "15, 0, 0, '2005-04-12', 2, 100, 15, 1, 1)"));
    // Unlike the trades of the other entities, this one has no text line in front: the transaction
    // points straight to a positive distribution number, and that line is on the transaction's own
    // account, 15.
    books::Exec(db, QStringLiteral("INSERT INTO Distributions (Entity_No, Dis_No, Yr, Trans_No, Line_No, Account_No, "
                                   "Memos, Amount, Dis_Ptr) VALUES (3, 1, 2005, 1, 1, 15, '', 100, 0)"));
    books::Exec(db, QStringLiteral("INSERT INTO Memos (Entity_No, Memo_No, Yr, Memos, Inv_Date, Qty, Memo_Type, "
                                   "Inv_Trans, Tax_Basis, Symbol, Memo_Ptr) VALUES (3, 1, 2005, 'Buy 10 CDR', "
                                   "'2005-04-12', 10, 7, 0, 0, 'CDR', 0)"));
}

// Writes the accounts with their balances, then the chart. Names and descriptions go into the SQL
// text unescaped, so they must not contain a single quote.
void FillBooks(QSqlDatabase db, int entity, const std::vector<Acct>& accounts, const std::vector<Entry>& chart) {
    for (const Acct& a : accounts) {
        // %7 is used twice, so tax basis and cost basis are equal for every account. The chained
        // arg calls also scan text already inserted, so a name or description must not hold a
        // percent sign followed by a digit; "5%" at the end of City Bond's description is followed
        // by a quote and stays as it is.
        books::Exec(db, QStringLiteral("INSERT INTO Accounts (Entity_No, Account_No, Account_Name, Account_Code, "
                                       "Format_Type, Account_Desc, Cash_Flow, Tax_Basis, Cost_Basis, Qty, Price, "
                                       "Proceeds, Last_Check_No, Form_No, Date_Acquired, Date_Sold, Evaluation_Date) "
                                       "VALUES (%1, %2, '%3', %4, %5, '%6', 0, %7, %7, %8, %9, %10, 0, 0, %11, %12, %13)")
                            .arg(entity)
                            .arg(a.no)
                            .arg(QString::fromLatin1(a.name))
                            .arg(a.code)
                            .arg(a.fmt)
                            .arg(QString::fromLatin1(a.desc))
                            .arg(Num(a.cost))
                            .arg(Num(a.qty))
                            .arg(Num(a.price))
                            .arg(Num(a.proceeds))
                            .arg(DateOrNone(a.acquired))
                            .arg(DateOrNone(a.sold))
                            .arg(DateOrNone(a.eval)));
        // Net Income (-1) and Net Worth (0) get an Accounts row but no Balances row.
        if (a.no < 1) continue;
        // The year's Balances row: the same balance, cost, quantity, price and evaluation date in every month.
        QStringList cols = {"Entity_No", "Account_No", "Yr", "Payment"};
        // Names and values are paired by position only, so each column added to cols needs its
        // value added to vals at the same place.
        QStringList vals = {QString::number(entity), QString::number(a.no), "2005", Num(a.payment)};
        // Month 0 is the opening position, which makes 13 sets of six columns. With the four
        // leading columns and 12 budgets the row has 4 + 78 + 12 = 94 values.
        for (int m = 0; m <= 12; ++m) {
            cols << QStringLiteral("Balance%1").arg(m) << QStringLiteral("Cost%1").arg(m)
                 << QStringLiteral("Tax%1").arg(m) << QStringLiteral("Qty%1").arg(m)
                 << QStringLiteral("Price%1").arg(m) << QStringLiteral("Eval_Date%1").arg(m);
            vals << Num(a.balance) << Num(a.cost) << Num(a.cost) << Num(a.qty) << Num(a.price) << DateOrNone(a.eval);
            // Budget columns are written for months 1 to 12 only, unlike the six columns above.
            if (m > 0) {
                cols << QStringLiteral("Budget%1").arg(m);
                vals << "0";
            }
        }
        books::Exec(db, "INSERT INTO Balances (" + cols.join(',') + ") VALUES (" + vals.join(',') + ")");
    }
    testsupport::WriteChart(db, entity, chart);
}

}  // namespace

InvestmentBook::InvestmentBook(platform::Backend backend)
    : BooksOnBackend(backend, [](QSqlDatabase db) {
          // Entities 1 and 2 get identical accounts and trades, so a difference between their
          // reports comes from the run's settings, such as the ownership text, and not from the
          // data.
          FillEntity(db, 1);
          FillEntity(db, 2);
          FillPrivateEquity(db);
      }) {}

const OptionNames kUnrealized = {"Unrealized",        "CategoryNames",      "CategorySubtotals", "GainLossSubtotals",
                                  "GainLossTotals",    "SymbolSubtotals",    "AccountsSameSymbol", "AccountQualifier",
                                  "SummaryByType"};
// Built from kUnrealized during start-up, so it must stay below it: within one source file such
// objects are initialised in the order of their definitions.
const OptionNames kUnrealizedAndSold = With(kUnrealized, {"SoldThisYear"});

// Takes the list by value, so the caller's list is unchanged. The entries are views, so the text
// behind the added names must outlive the result; string literals do.
OptionNames With(OptionNames options, std::initializer_list<std::string_view> more) {
    options.insert(options.end(), more.begin(), more.end());
    return options;
}

namespace {
// The option words of group 4 with the named options on, as the options dialog writes them.
void SetOptions(const OptionNames& names) {
    const output::OptionDialogSpec& dialog = *output::OptionDialogOf(4);
    output::OptionCells cells{};
    // Decoding zeroed cells supplies the starting choice of every button group, which stays in
    // force for groups none of whose buttons is named.
    output::OptionValues v = output::DecodeOptionWords(dialog, cells);
    auto named = [&](const char* key) { return std::find(names.begin(), names.end(), key) != names.end(); };
    // Counts the names that matched a check box or button, so that a misspelt name fails the test
    // instead of being ignored.
    size_t used = 0;
    for (const output::OptionCheckSpec& check : dialog.checks) {
        // Assigned for every check box, so one that is not named is turned off whatever the
        // decoded start value was.
        v.checks[size_t(check.index)] = named(check.key);
        used += named(check.key) ? 1 : 0;
    }
    for (size_t g = 0; g < dialog.groups.size(); ++g)
        for (const output::OptionButtonSpec& button : dialog.groups[g].buttons)
            if (named(button.key)) {
                // If two buttons of one group are named, the later one in the dialog wins, and
                // both still count as used.
                v.choices[g] = button.index;
                ++used;
            }
    // kUnrealized, for example, needs nine matches. A name listed twice matches once but counts
    // twice in the size, so it fails as well. The assertion leaves only this function, before the
    // words are encoded; the caller goes on with the old words.
    ASSERT_EQ(used, names.size()) << "an option name the investment dialog does not have";
    output::EncodeOptionWords(dialog, v, GLOBAL.ICommon);
}
}  // namespace

void SetRunGlobals(int entity, const OptionNames& options, bool family) {
    GLOBAL.IEntityNo = entity;
    GLOBAL.IYear = 2005;
    GLOBAL.IReportMenu = 4;
    // Twelve three-letter month names followed by the year; the year here must agree with IYear.
    GLOBAL.sCalendar = QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec2005");
    // 2005 is not a leap year, so February has 28 days. The list starts at 0 but IMonthDays is
    // filled from 1, so June is days[5] and slot 6.
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int p = 1; p <= 12; ++p) GLOBAL.IMonthDays[size_t(p)] = days[p - 1];
    app::SetPeriodNames(GLOBAL.sMonthNames);
    GLOBAL.IPeriod = 6;
    // A fixed text and not the clock, so the value is the same on every run.
    GLOBAL.sToday = QStringLiteral("Jan  1 99");
    SetOptions(options);
    // This name follows the mode alone, while the run entity's name set below follows the entity
    // number, with Cedar Fund for any number other than 1 and 2.
    GLOBAL.sEntityOrFamilyName = family ? QStringLiteral("Alder Family") : QStringLiteral("Alder Books");
    GLOBAL.Rpt.optEntity = !family;
    GLOBAL.Rpt.optFamily = family;
    app::SetRunEntityName(entity == 1   ? QStringLiteral("Alder Books")
                          : entity == 2 ? QStringLiteral("Birch Shop")
                                        : QStringLiteral("Cedar Fund"));
}

void SetRunGlobals(int entity, int word37, int word114, bool family) {
    // Must come before the two assignments, because it encodes an empty option list into the
    // common area and would overwrite the given words. Spelling out OptionNames picks the form
    // that takes names.
    SetRunGlobals(entity, OptionNames{}, family);
    GLOBAL.ICommon[37] = int16_t(word37);
    GLOBAL.ICommon[114] = int16_t(word114);
}

int RunInvestment(int jtitle, const QString& ownershipText, bool keepGrid) {
    // With keepGrid the rows and the used row count of the previous run stay, so a further step
    // can be run onto the same grid, as for the next entity of a family run.
    if (!keepGrid) {
        report::Grid().clear();
        report::CountReportOnGrid();  // a new report: what the last one kept for its grid is not this one's
        report::SetUsedRowCount(0);
    }
    // The run loop's part: the report number in the common area for the report heading, and the step's context.
    GLOBAL.JTITLE = jtitle;
    // Built from the common area, so SetRunGlobals must have been called for this step first. The
    // ownership text is not among the globals set there and is added to the context separately.
    report::RunContext run = report::RunContext::FromCommonArea(4, jtitle);
    run.args.ownershipText = ownershipText;
    investments::MMT2RunReport(run);
    return run.status;
}

QString Cell(long row, long col) { return report::GetCellText(row, col); }

// Parses the text as displayed, after the column's format, so a stored 4,430.50 shown without
// cents comes back as 4431. Text that is not a number, an empty cell included, gives 0, so a 0
// alone does not prove that the cell shows a figure.
double ShownValue(long row, long col) {
    return platform::ParseRegionalNumber(report::Grid().displayText(int(row), int(col)).trimmed()).value_or(0);
}

}  // namespace invtest
