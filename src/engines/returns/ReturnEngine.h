#pragma once
// The inside of the return engine: the step's run object (RoiRun) and the report memory that outlives a step, the
// period table and accumulator, and the parts the report bodies share (ReturnRun.cpp the entry, catalogue and
// options; ReturnColumns.cpp the column layouts; ReturnWalk.cpp periods, balances, classification, the transaction
// walk and the returns; ReturnBodies.cpp and ReturnIndexes.cpp the report bodies). Every part takes the run object
// as its first parameter.
//
// Months. A (fiscal period, year) pair of the date range names the calendar month of that fiscal period in that
// calendar year: with a calendar starting in April, (1, 2006) is April 2006 and (12, 2007) March 2007. Inside the
// engine every month is a month number (calendar year x 12 + calendar month - 1), so ranges that cross a calendar
// year inside a fiscal year count their months and days like any other range. A year file covers the twelve
// month numbers from its first fiscal period on.
#include <QDate>
#include <QString>
#include <array>
#include <map>
#include <vector>

#include "engines/returns/BenchmarkIndexFile.h"
#include "engines/returns/CashFlowCalculations.h"
#include "platform/ErrorBox.h"
#include "report/RunContext.h"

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

// Column roles, set up from the layout tables of ReturnColumns.cpp; 0 = not shown.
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

// The accounts of the step's year file as ReadAccountValues reads them.
struct AccountInfo {
    QString name;
    long code = 0;
    int fmt = 0;
    int tax = 0;
    long chartPos = 0;
    bool selected = false, qualified = false;
};

// What outlives a step. A return report gathers its investment over every year file of its scope (an entity's
// years, or the whole run for the family, consolidating and multi-year reports), so the accumulator, the dated
// cash flows, the investment's name and the chosen accounts met run on from step to step, as do the consolidating
// report's column headings taken so far and a detail member's amounts before it started. The column roles are set
// up by the run's first step and written under by every later one (and by every qualifier pass of reports 13 and
// 14, which write on below the first pass). The index values are valued once a run (a blend of blends is costly),
// and the risk-free series is looked up once. Reset at the first step of every report run: the run's first step
// with the grid empty (the step that sets up the columns).
struct ReportMemory {
    RoiColumns c;
    bool componentsSection = true;
    QString namePrefix;     // the investment's name: the leading part all chosen accounts of the scope share
    QString lastQualifier;  // the qualifier of the pass before (a new one starts a new name)
    Accumulator acc;
    CashFlowCalculations calcs;
    // The index values of this run: cleared at the run's first step and after a retrieval.
    IndexMonthValues indexValues;
    // vs. Indexes: the monthly returns (month 1..M, series 0..n + 1).
    std::vector<std::vector<double>> monthReturns;
    // Consolidating report: per entity column the place of the year file its heading was taken from (the year file
    // nearest the end of the range).
    std::vector<int> headingPlaces;
    // The multi-year reports: the calendar month the run's years begin in (its first step's); a member whose year
    // begins in another month has its figures in the run's years and leaves their headings as they are.
    int yearStartMonth = 0;
    // The chosen accounts met since the section started (a member without any has nothing to report), and the
    // detail rows written.
    int chosenAccounts = 0;
    long detailRows = 0;
    // The detail reports: the run's total-period amounts when the current member started.
    Components entityBefore{};
    // The risk-free series of the run ("" when the index file has none) and whether its absence was told.
    QString riskFreeSymbol;
    bool riskFreeMissingTold = false;
    // A member's share where one of its year files ends and the next begins, by member and the next file's first
    // month: the share of the earlier file's last month, the later file's share of its beginning with the chosen
    // accounts' balances then. Each side is known only in its own step; once both are, the difference is a change
    // of share at the later file's first month.
    struct YearBoundary {
        bool earlierRead = false, laterRead = false, added = false;
        double earlierEnd = 0, laterBegin = 0;
        std::vector<std::pair<long, double>> balances;  // account, balance at the boundary (cents)
    };
    std::map<std::pair<int, int>, YearBoundary> yearBoundaries;
};
// The memory as the last report run left it (the tests read its index values).
const ReportMemory& LastReportMemory();

// The engine's once-only questions: asked once for as long as the program runs, whatever the run.
struct OnceTold {
    bool indexFileAsked = false;    // the missing index file: retrieve it?
    bool missingIndexTold = false;  // the months after the index file's last update
};
OnceTold& ToldOnce();

// One step of a report run (one entity or family member, one year file): made by the entry on its stack and passed
// to every part of the engine. The context is the step as the report run hands it over (the options by name, the
// period range, the chart index, the year); what runs on from step to step is in the report memory.
struct RoiRun {
    RoiRun(report::RunContext& context, ReportMemory& kept)
        : ctx(context), mem(kept), c(kept.c), acc(kept.acc), calcs(kept.calcs) {}
    RoiRun(const RoiRun&) = delete;
    RoiRun& operator=(const RoiRun&) = delete;

    report::RunContext& ctx;
    ReportMemory& mem;
    RoiColumns& c;                // mem.c: the column roles of the run
    Accumulator& acc;             // mem.acc: the periods and their components
    CashFlowCalculations& calcs;  // mem.calcs: the dated cash flows of the periods
    int J = 0;
    int kind = 1;   // 1 security, 2 qualifier
    int m = 10;     // component count of the kind
    RoiOptions o;
    bool moneyWeighted = true;
    QString title, rangeText, entityName;
    std::vector<QString> captions;  // 1..m
    int fromMonth = 0, toMonth = 0;  // month numbers of the range
    int fromPeriod = 1, fromYear = 0, toPeriod = 12, toYear = 0;
    std::vector<QString> indexes;   // the current indexes, then the risk-free series
    std::array<double, 13> factors{};
    std::array<QString, 13> ownership;
    std::map<long, AccountInfo> accounts;  // of the step's year file (ReadAccountValues)
    std::map<int32_t, QString> payeeNames;  // CachedPayeeName: each payee read once a run
    int16_t actNotInIndexShown = 0;        // -1 once a walk has told of an account the books do not have
    bool cancelled = false;
};

// ---- months
int MonthNumber(int fiscalPeriod, int year);           // through the current calendar
QDate FirstDayOfMonthNumber(int month);
QDate LastDayOfMonthNumber(int month);
int FirstMonthOfYearFile();                            // the month number of fiscal period 1 of the current file
// The year files of the range (counted in the current calendar) and the place of the current one, 1 for the file
// that holds the end of the range; 0 when the current file lies outside the range.
int YearFilesInRange(const RoiRun& r);
int YearFilePlace(const RoiRun& r);
void FillPeriod(Period& p, int first, int last);

// ---- formats
QString AmountText(const RoiRun& r, double cents);
QString PercentText(const RoiRun& r, double percent);
QString NumberText(const RoiRun& r, double x);
// The text of the engine's error boxes: "Error: ", the description, the number, then what failed (" with ...").
QString RoiErrorText(const platform::RuntimeError& e, const QString& what);

// ---- the column layouts (ReturnColumns.cpp)
// Sets up the report's columns and their roles (r.c) on the run's first step.
void SetupRoiColumns(RoiRun& r);

// ---- the walk (ReturnWalk.cpp)
// Whether component c is an outside flow: +1, -1 or 0 by the kind.
int CashFlowSign(const RoiRun& r, int component);
bool IsSelectedAccount(const RoiRun& r, long account);
// The name and code of an account of the current year file ("" and 0 for an unknown one).
QString AccountNameOf(const RoiRun& r, long account);
long AccountCodeOf(const RoiRun& r, long account);
// The payee's name: a memo payee (negative number) read each time, any other read once a run.
QString CachedPayeeName(RoiRun& r, int32_t payee, int year);
// Reads the accounts of the current year file and adds the beginning and ending values of the chosen accounts to
// the periods of the accumulator that `allowed` names (empty = every period), with the flows of a family member's
// changes of share within the range (detail rows too when detail is on). False when the user cancelled.
bool ReadAccountValues(RoiRun& r, const std::vector<int>& allowed, bool detail = false);
// Walks the transactions of the current year file inside the range; detail rows when detail is on.
bool WalkTransactions(RoiRun& r, const std::vector<int>& allowed, bool detail);
void AddBeginEndEvents(RoiRun& r);
// The Modified Dietz return in percent; 0 when Begin + Weighted is 0.
double ModifiedDietzReturn(double endValue, double beginValue, double netFlow, double weighted);
double NetFlow(const RoiRun& r, const Components& c);
// Money-weighted rates (percent, 0 when not money weighted) and Modified Dietz returns of the periods 1..n.
void SecCalcROI(const RoiRun& r, std::vector<double>& rates, std::vector<double>& dietz);
bool HasReturnsToPrint(const RoiRun& r, int firstPeriod, int lastPeriod);
// A family member without any chosen account since its section started (no account of the qualifier, say): it
// has nothing to report, not even an empty section. A single entity's empty section still shows when zero
// returns are shown.
bool MemberWithoutInvestment(const RoiRun& r);
QString InvestmentName(const RoiRun& r);
// The All amount of a cash-flow component: its own plus its twin's. Any other component is told in a box and
// counts its own amount alone.
double AllComponentSum(const Components& c, int component);
// Whether the components section lists the component (the qualifier kind leaves the cash-flow four out). A number
// outside the kind's components is told in a box and lists nothing; a report of neither kind is told and lists all.
bool PrintSub(const RoiRun& r, int component);

// ---- bodies (ReturnBodies.cpp)
// A cell's name in the grid's own A1 naming (grid column 1 is A, the heading row is row 1).
QString ExportCellName(long col, long row);
// "=XIRR(amounts,dates,)*100" over the cash-flow rows.
QString XirrFormula(const RoiRun& r, long firstRow, long lastRow);
void RoiSummaryBody(RoiRun& r);
void RoiDetailReport(RoiRun& r);
// One classified flow of the detail reports (nothing for component 0 or an amount below half a cent).
void AddDetailRow(RoiRun& r, long journal, const QDate& date, int16_t dateWord, long checkNo, long payee, int period,
                  long account, double amount, int component);
// The detail row of a change of a family member's share in a chosen account (ReadAccountValues).
void AddShareChangeRow(RoiRun& r, long account, const QDate& date, int period, double amount, int component);
void RoiComparedToIndexes(RoiRun& r);

}  // namespace returns
