#pragma once
// The inside of the return engine: the run state kept from step to step, the period table and accumulator, and the
// parts the report bodies share (ReturnRun.cpp the driver, catalogue and column layouts; ReturnWalk.cpp periods,
// balances, classification, the transaction walk and the returns; ReturnBodies.cpp the report bodies).
//
// Months. A (fiscal period, year) pair of the date range names the calendar month of that fiscal period in that
// calendar year: with a calendar starting in April, (1, 2006) is April 2006 and (12, 2007) March 2007. Inside the
// engine every month is a month number (calendar year x 12 + calendar month - 1), so ranges that cross a calendar
// year inside a fiscal year count their months and days like any other range. A year file covers the twelve
// month numbers from its first fiscal period on.
#include <QDate>
#include <QString>
#include <array>
#include <vector>

#include "engines/returns/BenchmarkIndexFile.h"
#include "engines/returns/CashFlowCalculations.h"

namespace returns {

// Component numbers. Security reports use 1..10, qualifier reports 1..13 and the pseudo component 14.
namespace sec {
inline constexpr int kBegin = 1, kContributions = 2, kInterest = 3, kDividends = 4, kRealized = 5, kUnrealized = 6,
                     kWithdrawals = 7, kGeneralExp = 8, kMgmtExp = 9, kEnd = 10;
}
namespace inv {
inline constexpr int kBegin = 1, kContributions = 2, kReinvestedIncome = 3, kReinvestedGains = 4, kUnrealized = 5,
                     kCapitalWithdrawals = 6, kGeneralExpWithdrawals = 7, kMgmtExpWithdrawals = 8, kEnd = 9,
                     kEarnedIncome = 10, kRealized = 11, kGeneralExp = 12, kMgmtExp = 13, kPseudo = 14;
}
inline constexpr int kComponentRoom = 15;  // index 0 unused

struct RoiOptions {
    bool cents = false, riskAnalysis = true, stdDeviation = true, sharpeRatio = true, monthAmounts = true;
    bool qtdAmounts = true, cumulativeAmounts = true, timePeriod = true, returnRows = true, compounded = true;
    bool distribution = true, monthlyPercent = true, quarterlyPercent = true, zeroReturns = false;
    int decimals = 1;  // of percentages
};

// Column roles; 0 = not shown.
struct RoiColumns {
    long entity = 0, investment = 0, label = 0, month = 0, qtd = 0, total = 0, firstPeriod = 0;
    long journal = 0, journalNo = 0, monthNo = 0, id = 0, date = 0, payee = 0, payeeNo = 0, account = 0, accountNo = 0;
    long firstComponent = 0, balanceCheck = 0, annualIrr = 0, ret = 0, growth = 0;
    std::vector<long> index;  // 0 = the investment's return column, then one per current index
    long cashDate = 0, cashEvent = 0, cashAmount = 0, cashPercent = 0;
};

struct Period {
    int first = 0, last = 0;  // month numbers
    QDate start, end;         // the day before the first day, the last day
    int days = 0, months = 0;
};

using Components = std::array<double, kComponentRoom>;  // cents

struct Accumulator {
    int n = 0;
    std::vector<Period> periods;        // 1..n
    std::vector<Components> comps;      // 1..n
    std::vector<double> weighted;       // 1..n, cents
    void reset(int count) {
        n = count;
        periods.assign(size_t(count) + 1, Period());
        comps.assign(size_t(count) + 1, Components{});
        weighted.assign(size_t(count) + 1, 0.0);
    }
};

// What lives from step to step of a run (and the engine's once-only questions, for as long as the program runs).
struct RoiRun {
    int J = 0;
    int kind = 1;   // 1 security, 2 qualifier
    int m = 10;     // component count of the kind
    RoiOptions o;
    bool moneyWeighted = true;
    bool componentsSection = true;
    int totalPeriod = 3;
    RoiColumns c;
    QString title, rangeText, entityName, namePrefix, lastQualifier;
    std::vector<QString> captions;  // 1..m
    int fromMonth = 0, toMonth = 0;  // month numbers of the range
    int fromPeriod = 1, fromYear = 0, toPeriod = 12, toYear = 0;
    std::vector<QString> indexes;   // the current indexes, then "US TBill"
    std::array<double, 13> factors{};
    std::array<QString, 13> ownership;
    Accumulator acc;
    CashFlowCalculations calcs;
    bool cancelled = false;
    bool indexFileAsked = false, missingIndexTold = false;
    // The index values of this run: cleared at the run's first step and after a retrieval.
    IndexMonthValues indexValues;
    // vs. Indexes: the monthly returns (month 1..M, series 0..n + 1).
    std::vector<std::vector<double>> monthReturns;
    // Consolidating report: the entity's place in the run, and per entity column the place of the year file its
    // heading was taken from (the year file nearest the end of the range).
    int entityPlace = 1;
    std::vector<int> headingPlaces;
    // The chosen accounts met since the section started (a member without any has nothing to report), and the
    // detail rows written.
    int chosenAccounts = 0;
    long detailRows = 0;
    // The detail reports: the run's total-period amounts when the current member started.
    Components entityBefore{};
    // The risk-free series of the run ("" when the index file has none) and whether its absence was told.
    QString riskFreeSymbol;
    bool riskFreeMissingTold = false;
};
RoiRun& Run();

// ---- months
int MonthNumber(int fiscalPeriod, int year);           // through the current calendar
QDate FirstDayOfMonthNumber(int month);
QDate LastDayOfMonthNumber(int month);
int FirstMonthOfYearFile();                            // the month number of fiscal period 1 of the current file
// The year files of the range (counted in the current calendar) and the place of the current one, 1 for the file
// that holds the end of the range; 0 when the current file lies outside the range.
int YearFilesInRange();
int YearFilePlace();
void FillPeriod(Period& p, int first, int last);

// ---- formats
QString AmountText(double cents);
QString PercentText(double percent);
QString NumberText(double x);

// ---- the walk (ReturnWalk.cpp)
// Whether component c is an outside flow: +1, -1 or 0 by the kind.
int CashFlowSign(int component);
bool IsSelectedAccount(long account);
// The name and code of an account of the current year file ("" and 0 for an unknown one).
QString AccountNameOf(long account);
long AccountCodeOf(long account);
// Reads the accounts of the current year file and adds the beginning and ending values of the chosen accounts to
// the periods of the accumulator that `allowed` names (empty = every period), with the flows of a family member's
// changes of share within the range (detail rows too when detail is on). False when the user cancelled.
bool ReadAccountValues(const std::vector<int>& allowed, bool detail = false);
// Walks the transactions of the current year file inside the range; detail rows when detail is on.
bool WalkTransactions(const std::vector<int>& allowed, bool detail);
void AddBeginEndEvents();
// The Modified Dietz return in percent; 0 when Begin + Weighted is 0.
double ModifiedDietzReturn(double endValue, double beginValue, double netFlow, double weighted);
double NetFlow(const Components& c);
// Money-weighted rates (percent, 0 when not money weighted) and Modified Dietz returns of the periods 1..n.
void SecCalcROI(std::vector<double>& rates, std::vector<double>& dietz);
bool HasReturnsToPrint(int firstPeriod, int lastPeriod);
// A family member without any chosen account since its section started (no account of the qualifier, say): it
// has nothing to report, not even an empty section. A single entity's empty section still shows when zero
// returns are shown.
bool MemberWithoutInvestment();
QString InvestmentName();
// The All amount of a cash-flow component: its own plus its twin's.
double AllComponentSum(const Components& c, int component);
// Whether the components section lists the component (the qualifier kind leaves the cash-flow four out).
bool PrintSub(int component);

// ---- bodies (ReturnBodies.cpp)
// A cell's name in the grid's own A1 naming (grid column 1 is A, the heading row is row 1).
QString ExportCellName(long col, long row);
// "=XIRR(amounts,dates)*100" over the cash-flow rows.
QString XirrFormula(long firstRow, long lastRow);
void RoiSummaryBody();
void RoiDetailReport();
// One classified flow of the detail reports (nothing for component 0 or an amount below half a cent).
void AddDetailRow(long journal, const QDate& date, int16_t dateWord, long checkNo, long payee, int period,
                  long account, double amount, int component);
// The detail row of a change of a family member's share in a chosen account (ReadAccountValues).
void AddShareChangeRow(long account, const QDate& date, int period, double amount, int component);
void RoiComparedToIndexes();

}  // namespace returns
