#pragma once
// The state of one step of an investment report (one entity and year): the step's run context (report number,
// period, chart index, options by name), the options decoded from it, the valuation date, the account cache of the
// entity and the sums of the walk. MMT2RunReport makes it on its stack and hands it to every part of the engine;
// nothing of it outlives the step. What must outlive a step is kept in the report memory (Memory()), below.
#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "ledger/AccountSlots.h"
#include "report/RunContext.h"

namespace investments {

// Valuation marks.
inline constexpr int kMarkNone = 0, kMarkBalance = 1, kMarkPrice = 2, kMarkSold = 3;

// The switches of the investment option words (cells 37 and 114), decoded once a step.
struct InvestmentOptions {
    bool bUnrealized = false, bSoldThisYear = false, bSoldPriorYears = false;
    bool bSymbolSubtotals = false, bSameSymbol = false, bCategoryNames = false, bCategorySubtotals = false;
    bool bGroupNames = false, bGroupTotals = false, bSortByName = false;
    bool bGainLossSubtotals = false, bGainLossTotals = false;
    bool bAccountNumbers = false, bCents = false, bShowQualifier = false, bOnlyDifferences = false;
    bool bPercentChange = false;  // "Change" in "Print Percent"; else the annualised appreciation
    bool bAlwaysBalance = false;  // "Always use Balance"
    // "Percent From": 1 cost basis, 2 begin of year, 3 previous month, 4 previous quarter, 5 tax basis.
    int percentFrom = 1;
};

// Column numbers of the roles of the layout; 0 = the layout has no such column.
struct ColumnRoles {
    long entity = 0, group = 0, category = 0, symAcct = 0, symbol = 0, quantity = 0, security = 0, no = 0;
    long qualifier = 0, fmtType = 0, taxCode = 0, dateAcquired = 0, dateSold = 0, unit = 0, basis = 0, price = 0;
    long priceChange = 0, value = 0, mark = 0, totalPct = 0, gain = 0, term = 0, pct = 0, income = 0, yield = 0;
    long coa = 0, grpNo = 0, fmtCat = 0, catPct = 0, dateValued = 0;
    // Reports whose grid totals stand for their category and group totals: each line's category and group in a
    // hidden column of its own, on which the grid's totals break.
    long catKey = 0, grpKey = 0;
    long exercisePrice = 0, fundsRequired = 0, exerciseDate = 0, expireDate = 0, valuePerShare = 0;
    long valueExercised = 0, valueNotExercised = 0;
    long sideB = 0;  // report 3: the second caption column
    long begQty = 0, begBal = 0, purchQty = 0, purchCost = 0, soldQty = 0, soldCost = 0, proceeds = 0;
};

// The report memory: what outlives one step of a report run. The columns are set up once, on the first step of a
// run (the grid is empty then), and every later step (the next member of a family run, the next year file) writes
// into the same columns, so their roles and the total-mark switches the set-up chose must last to the end of the
// run; the after-show steps the run loop calls once the grid is finished (shares of the total, the "% of Total" row,
// the combined portfolio pass) take no arguments and read the roles, the options of the last step and the kind of
// the report from here; report 7 asks its symbols once, on the first step, for every step of the run. MMT2RunReport
// starts it afresh at the first step of every report run (the grid is empty then); nothing else of a run is kept
// between steps.
struct RunMemory {
    ColumnRoles c;
    // Reports 2 and 10 write every line in two rows: c holds the roles of the upper row, lower those of the second.
    bool twoRows = false;
    ColumnRoles lower;
    std::vector<long> typeColumns;  // the format-type columns of reports 6, 21 and 12, in order (element 0 = slot 1)
    std::vector<bool> typeUsed;     // the columns that received an amount (shown at the end of each step)
    InvestmentOptions o;          // the switches of the last step (the after-show steps read them)
    bool symbolSummary = false;   // reports 23 and 25: the combined pass keeps one line per symbol
    QString symbolPattern;        // report 7: the symbols asked on the first step
    QString firstEntity;          // the entity of the run's first step, whose options title the columns
    bool underline = true;        // the underline step works
    bool doubleUnderline = true;  // the double underline of totals works
};
RunMemory& Memory();

// One account of the cache, in cents where the books hold money. It holds what the securities reports read: the
// cash-flow flag, a second copy of the description and the budget series are left out, since no report of this
// engine reads them (the projected cash flow and the budget columns are built by other engines from their own
// reads), and a cache of every account of a large book would carry them for nothing.
struct CachedAccount {
    bool present = false;
    long number = 0;
    QString name, desc;
    long code = 0;
    int fmt = 0;
    long checkNo = 0;
    std::array<int16_t, 4> dates{};   // 1 evaluation (of the as-of month's balance row), 2 acquired, 3 sold
    std::array<double, 6> amounts{};  // 0 tax basis, 1 proceeds, 2 price, 3 quantity, 4 check form, 5 cost basis
    QDate start, del;
    std::array<double, 13> bal{};
    double payment = 0;
};

// The account being valued or written: a copy of its cache entry, weighted by ownership.
struct CurrentHolding {
    long no = 0;
    CachedAccount a;
    int taxCode = 0;
};

// The amounts of the format-type columns of reports 6, 21 and 12 (slot 0 unused).
using SlotAmounts = std::array<double, 10>;

// The sums of a level (category, group, report): basis, value, income; by holding term (1 short, 2 long, 3 mid;
// slot 0 unused) the gains, the bases, and the two weights of the annualised return: the market values of the
// lines that show a return and those values times their return, so that a term's return is the average of its
// lines' returns weighted by their values.
struct LevelSums {
    double basis = 0, value = 0, income = 0;
    std::array<double, 4> gain{}, termValue{}, termReturn{}, termBase{};
    SlotAmounts slots{};
    // Report 19: 1 purchases, 2 end balance, 3 begin balance, 4 tax basis of sales, 5 proceeds; and the quantities
    // 1 end, 2 begin, 3 purchased, 4 sold (symbol runs).
    std::array<double, 6> act{};
    std::array<double, 5> actQty{};
    double gainTotal() const { return gain[1] + gain[2] + gain[3]; }
    void add(const LevelSums& o) {
        basis += o.basis;
        value += o.value;
        income += o.income;
        for (size_t i = 0; i < gain.size(); ++i) {
            gain[i] += o.gain[i];
            termValue[i] += o.termValue[i];
            termReturn[i] += o.termReturn[i];
            termBase[i] += o.termBase[i];
        }
        for (size_t i = 0; i < slots.size(); ++i) slots[i] += o.slots[i];
        for (size_t i = 0; i < act.size(); ++i) act[i] += o.act[i];
        for (size_t i = 0; i < actQty.size(); ++i) actQty[i] += o.actQty[i];
    }
};

// The sums of a run of neighbouring accounts of one symbol.
struct SymbolRun {
    QString symbol, commonName;
    int count = 0;
    double quantity = 0, price = 0;
    int fmt = 0, mark = 0;
    long code = 0;  // the chart code of the run's last account
    int16_t firstAcquired = 0, lastSold = 0;
    LevelSums sums;
};

// What a step of the run sets and adds up, apart from its context: a copy taken before the step puts it back when the
// step is tried again.
struct RunState {
    // The as-of month of the step (ctx.period; report 15 moves it to the month of the entity's last evaluation).
    int period = 0;
    QString reportName;
    QString symbolPattern;  // report 7
    QString entityTitle;  // the entity cell of every line
    double weight = 1;
    int status = 0;
    bool cancelled = false;
    InvestmentOptions o;
    // Valuation date.
    int IValMonth = 0;
    QString sValYear;
    QDate valDate;
    int32_t IValDay = 0, IFYStartDay = 0, IPctFromDays = 0;
    int16_t IValDateWord = 0;
    std::array<QString, 55> titleLines;
    QString headingList, footerList;
    long assetLiabEnd = 0;  // the last chart index entry of the asset and liability part
    // The cache: every account of the entity from 0 up, in number order, found by number through its slot.
    std::vector<CachedAccount> cache;
    ledger::AccountSlots cacheSlots;
    const CachedAccount* cached(long account) const {
        const long k = account >= 0 ? cacheSlots.find(account) : -1;
        return k >= 0 && cache[size_t(k)].present ? &cache[size_t(k)] : nullptr;
    }
};

struct Run : RunState {
    explicit Run(report::RunContext& context);
    report::RunContext& ctx;  // the step: report number (ctx.JTITLE), entity, year, options, chart index, grid
};

// ---- the parts of the engine (one file each)
// InvestmentRun.cpp
// The valuation date and as-of title of the step's month as report reportNo has them (the asset-allocation reports
// value their holdings as report 4 does).
void SetValuationDate(Run& r, int reportNo);
// The step's valuation date (as its own report has it), its options decoded by name and the base of its percents.
void SetInvestmentRunPeriod(Run& r);
// The "Percent From" choice 1..5 by its caption: "Cost Basis", "Begin of Year", "Previous Month", "Previous Quarter",
// "Tax Basis".
QString PercentFromName(int from);
// The run's notice on a family member (the step's entity) whose own option is not the run's (that of the run's first
// entity), which its figures follow: "TFT's Percent From "Begin of Year" is not the run's: ...".
QString MemberOptionNotice(const QString& option, const QString& own, const QString& runs, const QString& firstEntity);
QString InvestmentReportName(int JTITLE);
// The title lines every investment and asset-allocation report addresses by number (date and time, entity, the
// rules, the warnings of a report cut short, the fiscal year, the footnotes).
void SetInvestmentTitleLines(Run& r);
// AccountCache.cpp: false when the user cancelled.
bool LoadInvestmentAccountCache(Run& r);
// The account weighted by the ownership factor: balances, cost basis, tax basis, proceeds and quantity.
void WeightCurrentAccount(CachedAccount& a, double weight);
// Whether the account is outside the step's year (started after it or deleted before it).
bool IsAccountInactive(const Run& r, const CachedAccount& a);
// Whether the account at chart index position i passes the account qualifier of the pass and, when the selection
// dialog asks for it, the chart-of-accounts selection.
bool PassesAccountSelection(const Run& r, const QString& name, long position);
// HoldingLayouts.cpp: the column set-up of the report; false for a report without a layout.
bool MMT2SetReportProp(Run& r);
bool HasHoldingLayout(int JTITLE);
// The slots of the format-type columns that take the format type: reports 6 and 21 the first slot of the nine
// whose types hold it (9 slots), report 12 every private-equity slot that holds it (8 slots).
std::vector<int> SlotsOfFormat(int JTITLE, int fmt);
// SecuritiesWalk.cpp: the body of the securities reports.
void PrintSecurities(Run& r);
// LongTermReport.cpp: report 1.
void PrintLongTermInvestments(Run& r);
// AssetLiabilityReport.cpp: report 3.
void PrintAssetLiabilityInfo(Run& r);

}  // namespace investments
