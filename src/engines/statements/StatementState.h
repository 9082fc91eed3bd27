#pragma once
// The state of the statement engine: the step's state (EngineState: run flags, text state, run tables of the
// accounts, class totals, the amount register and the walk state), made by MMI2RunReport for one step and passed to
// every part, and the report memory (ReportMemory) that a run keeps from one step to the next.
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "ledger/AccountSlots.h"
#include "ledger/BalancesTable.h"
#include "report/RunContext.h"

namespace statements {

using Series = std::array<double, 13>;
using Series14 = std::array<double, 14>;

struct ReportFlags {
    bool bGroupTotals = false, bGroupNames = false, bCategoryNames = false, bCents1 = false, bPctAnalysis = false;
    bool bCompareColumn = false, bExpPctOfIncome = false, bDifference = false, bShares = false;
    bool bWorkingAssets = false, bCategorySubtotals = false, bAccounts = false, bCommas = false, bLastYear = false;
    bool bCumSubtotals = false, bBudgets = false, bNWDetailTotal = false, bCurrencySymbols = false;
    bool bCents12 = false, bStartBal12 = false, bIndent12 = false, bSymbolSubtotals = false, bAcctNumbers = false;
    bool bPctSummary = false, bSectionsFromCOA = false, bAcctQualifier = false, bNWSummaryDetail = false;
    bool bVariance = false, bQuarterly = false;
};

// Column roles; 0 = the column is not shown.
struct ColumnRoles {
    long colEntity = 0, colClass = 0, colGroup = 0, colCategory = 0, colAccount = 0, colCategory2 = 0, colAcctId = 0;
    long colFirstMonth = 0, colLastMonth = 0;
    long colActual = 0, colCompare = 0, colActualYtd = 0, colCompareYtd = 0, colPctActual = 0,
         colCompareAnalysis = 0, colPctCompare = 0, colVariance = 0, colVariancePct = 0;
    long colCFActivity = 0, colCFCompare = 0, colCFActivityYtd = 0, colCFCompareYtd = 0;
    long colShares = 0, colBalance = 0, colBasisOrBudget = 0, colMarketValue = 0, colTaxBasis = 0,
         colDifference = 0, colDeferredTax = 0, colPctTotalAssets = 0, colPctWorkingAssets = 0, colPctBudget = 0,
         colPctVariance = 0, colCash = 0, colOtherAssets = 0;
    long colYearsTotal = 0, colYearsTotalCur = 0;
    // summary statements
    long colSumName = 0, colSumCur1 = 0, colSumAmt1 = 0, colSumCur2 = 0, colSumAmt2 = 0, colSumSpare = 0;
    long colConsCur1 = 0, colConsAmt1 = 0, colConsCur2 = 0, colConsAmt2 = 0, colPctTotal = 0;
};

// Run tables of the accounts: one row for each account of the entity (-1, 0 and every account of the books), in
// the order they were loaded, found by number through slots (memory follows the accounts, not their numbers).
struct RunTables {
    ledger::AccountSlots slots;
    std::vector<QString> name, desc;
    std::vector<long> code, checkNo;
    std::vector<int> fmt;
    std::vector<std::array<int16_t, 4>> dates;
    std::vector<std::array<double, 6>> info;
    std::vector<bool> cashFlow, inOrder;
    std::vector<QDate> start, del;
    std::vector<Series> bal, bud, lastYear;
    std::vector<double> payment;
    // The entity and year the tables were loaded for (0 before a load).
    long entityNo = 0;
    int year = 0;
    // Empties the tables, keeping room for about expected accounts.
    void clear(long expected);
    // The row of the account: a new one (its fields empty) when it has none yet.
    size_t add(long account);
    // The row of the account, or -1 when it has none.
    long slot(long account) const { return slots.find(account); }
    bool has(long account) const { return slots.has(account); }
};

// The outputs of one load.
struct LoadTotals {
    std::array<int, 14> sectionsUsed{};
    int highestSection = 0;
    long incomeClassPos = 0, expenseClassPos = 0;
    // Percentage bases by month m = 1..12: income actual at m, income comparison at 12 + m, expenses actual at
    // 24 + m, expenses comparison at 36 + m. Each is the sum of the amounts the account lines print: bases the
    // year to date at m, periodBases the period that ends at m (the month, or the quarter so far).
    std::array<double, 49> bases{}, periodBases{};
    Series14 assets{}, working{}, liabEquity{}, equity{};
    Series14 budgetAssets{}, budgetEquity{};
    std::array<double, 9> opening{};  // 0..2 asset bal/cost/tax, 3..5 liab+equity, 6..7 equity cost/tax, 8 acct 1
    // The balance-sheet accounts of the account index with a cash format, ascending, and the highest number of the
    // account index (the cash flows take no account above it).
    std::vector<long> cashAccounts;
    long highestInIndex = 0;
    bool isCashAccount(long account) const;
    // Account 1 is in the totals: it passed the account qualifier and the chart selection (AccountOne below).
    bool accountOneTaken = false;
};

// The account made current from the run tables.
struct CurrentAccount {
    long no = 0, code = 0;
    QString name, desc;
    int fmt = 0;
    std::array<int16_t, 4> dates{};
    std::array<double, 6> basis{};
    Series bal{}, bud{};
    double payment = 0;
};

// Symbol subtotal accumulator.
struct SymbolSubtotal {
    QString symbol, prefix;
    int count = 0, fmt = 0;
    double qty = 0;
    std::array<double, 5> amt{};  // balance, start, basis/budget, tax basis, budget
    std::array<double, 14> per{};  // 12-column per period
    // Whether any of its accounts shows a difference, a deferred tax ("--" where the account has no cost basis).
    bool difference = false, deferred = false;
    bool working = false;  // it joins a working asset or a liability or equity account (their share of working assets)
};

struct StmtWalkState {
    bool classHeading = false, groupHeading = false, categoryHeading = false;
    bool separatorDue = false, somethingPrinted = false;
    int workingState = 0;  // 0 inside working assets, 1 past them, 2 total printed
    int classCounter = 0;
    QString classCaption, groupCaption, categoryCaption, categoryText, acctIdText;
    bool categoryPending = false, groupPending = false;
    bool firstEntry = true;
    int sectionsPrinted = 0;  // sections with printed lines so far (separator before a later class heading)
    SymbolSubtotal sym;
};

// Running totals of one-period statements: index 0 balance / ytd actual, 1 start / ytd compare, 2 second amount /
// period actual, 3 tax basis / period compare, 4 deferred tax.
struct Amounts5 {
    std::array<double, 5> v{};
    // It adds a working asset or a liability or equity account: its total line shows its share of the working
    // assets, as those accounts' lines do.
    bool working = false;
    void clear() {
        v.fill(0);
        working = false;
    }
};

// The summary statements' rows across the members and years of a run (SummaryStatements.cpp): the next row a
// later step writes, the base row of the expense percentages, the class captions and the first row of the current
// member's block.
struct SummaryRows {
    long ISummaryRow = 1;
    long IIncomeTotalRow = 0;
    std::array<QString, 6> sSummaryClassCaptions;
    long blockStart = 0;  // 0 = not set
};

// The report memory: what outlives one step of a statement run. The first step of a run (the one that finds the
// grid empty: a run counting the years down does not start at step 1) sets up the columns, and every later step
// (the next family member, the next year file) writes under those same columns, so their roles outlast the step,
// and the report window's drill-down reads the account column after the run. The consolidated statements name the
// net worth as their first member's books do, and the summary statements add every member and year into the rows
// of the first. MMI2RunReport starts it afresh at the first step of every report run; nothing else of a step is kept.
struct ReportMemory {
    ColumnRoles c;
    QString netWorthLabel;
    SummaryRows summary;
    // The cents options of the report: those of the step that set up its columns, which show every later member's
    // and year's amounts. A member whose own options leave the cents off keeps the cents of its weighted amounts in
    // a report that shows them (and one that shows whole dollars rounds every member's amounts alike), so that each
    // total is the sum of the amounts its lines show.
    bool bCents1 = false, bCents12 = false;
};
ReportMemory& Memory();

// The state of one step (one entity or family member, one year file): MMI2RunReport makes it on its stack and hands
// it to every part of the engine as their first parameter; nothing of it outlives the step but what it keeps in the
// report memory (the column roles c and the net-worth label refer there).
struct EngineState {
    explicit EngineState(report::RunContext& context)
        : memory(Memory()), ctx(context), c(memory.c), sNetWorthLabel(memory.netWorthLabel) {}
    EngineState(const EngineState&) = delete;
    EngineState& operator=(const EngineState&) = delete;
    ReportMemory& memory;
    // The step's run context (report number, kind, options and settings words by name, chart index); the parts
    // read the chart index through chart().
    report::RunContext& ctx;
    const report::ChartIndex& chart() const { return ctx.chart; }
    int IStmtKind = 1;
    int JTITLE = 0;
    ReportFlags f;
    ColumnRoles& c;  // memory.c
    std::array<QString, 80> titleLines;
    QString headingLayout;
    QString sReportTitle, sAsOfLine, sPeriodYearText, sFiscalStartText, sPeriodEndText;
    QString sYearAsOfLine;  // the as-of line of the step's year alone (sAsOfLine names the range)
    std::array<QString, 13> sMonthCaptions;
    std::array<QString, 14> sSectionNames;
    double dDeferredTaxRate = 0.31;
    int IRunStatus = 0;
    bool bAccountsLoaded = false, bFirstEntity = false;
    int ILastActualPeriod = 0;
    int IActLastMth = 0;
    QString sEntityCell;
    QString& sNetWorthLabel;  // memory.netWorthLabel
    QString sNetIncomeLabel, sLiabilitiesLabel;
    bool b12MonthState = false;
    // amount register
    double dAmtRaw = 0, dAmtShown = 0;
    QString sAmtText;
    // ownership of the member
    std::array<double, 13> own{};
    std::array<QString, 13> ownTexts;
    // data of the entity
    RunTables run;
    LoadTotals tot;
    long highestActNo = 0;
    long walkEnd = 0;  // last index entry of the balance part
    std::unordered_map<long, QString> groupNames;  // by group number (a far number costs one entry)
    QString groupName(long rec) const {
        const auto it = groupNames.find(rec);
        return it == groupNames.end() ? QString() : it->second;
    }
    CurrentAccount cur;
    // one-period class, group, category totals
    Amounts5 catTot, grpTot, clsTot;
    std::array<Amounts5, 3> classTotals;  // stored by class counter
    double totalDeferredTax = 0;
    double workingTotal = 0;
    int lastBaseA = 0, lastBaseC = 12;
    // 12-column totals: actual and compare by period (0..12) and year (13)
    Series14 catA{}, catC{}, grpA{}, grpC{}, clsA{}, clsC{};
    std::array<Series14, 3> classA{}, classC{};
    bool printed12Class = false;
    // report 46
    int fmvRows = 0;
    // The chart walk (ChartWalk.cpp): the entry being walked; the report section being walked (the charge and
    // discharge statement writes an income section's totals into its Income column, as its lines); the side a
    // builder with a walk of its own (the cash flows) puts its totals on: 1 the expense side (their variance
    // negated), 0 the income side, -1 the section walk, where the chart position tells.
    long walkPos = 0;
    int walkSection = 0;
    int totalsSide = -1;
    long layoutOff = 0;  // the column set-up (StatementLayouts.cpp): the columns before the layout's own
};

// The step with its state made by the caller (MMI2RunReport; the tests keep theirs to look into it afterwards).
void RunStatementStep(EngineState& s);

// The statement options of the step (settings cells 27, 51 and 71) as the run flags of the kind (1 income
// statements, 2 balance sheets), asked by name through the context.
ReportFlags ReadStatementOptions(const report::RunContext& ctx, int kind);

// The body of one entity's statement (columns, accounts, builder): StatementRun.cpp.
void MMI2BuildReport(EngineState& s, const std::array<QString, 13>& ownershipTexts);

// ---- shared helpers of the engine (defined in the role files)
// The first month of the quarter of month m on a quarterly statement (else m itself), and the step's percent
// decimals (StatementCatalogue.cpp).
int QuarterStartMonth(const EngineState& s, int m);
int PercentDecimals(const EngineState& s);
// lines
double RoundToDollarCents(double v);
// The amount in cents as a one-period or 12-column line prints it (the dAmtShown of FormatStmtAmount).
double ShownStmtAmount(const EngineState& s, double cents);
void FormatStmtAmount(EngineState& s);
QString AmountText(EngineState& s, double cents);  // dAmtRaw := cents; FormatStmtAmount; sAmtText
QString FormatStmtPercent(EngineState& s, double part, double base);
// A variance as a percentage of its comparison amount, with the variance's own sign: a variance that is favourable
// reads as a positive percentage and an unfavourable one as a negative percentage, whatever the comparison's sign. A
// net income for a section of expenses has a negative comparison, and dividing by it would give a shortfall a plus
// sign.
QString VariancePercent(EngineState& s, double variance, double compare);
QString JoinCaption(const QString& prefix, const QString& name, const QString& suffix);
QString TotalCaption(const QString& name);
QString UpperIfUpper(const QString& model, const QString& text);
QString AcctCaption(EngineState& s);
QString IndentAcctName(EngineState& s, const QString& text, bool layout12);
QString IndentCatName(EngineState& s, const QString& text, bool layout12);
QString AppendOwnership(EngineState& s, const QString& caption, const QString& pctText);
QString QualifierHeading();
bool QualifierInUse();
bool MatchQualifier(const QString& accountName);
bool ChartSelectionPasses(const EngineState& s, long position);
std::set<long> ChartSelectedAccounts(EngineState& s);  // the accounts whose chart positions are marked
int PriorPeriodOf(const EngineState& s, int m);
double DeferredTaxOf(EngineState& s, double difference, long code);
double ParseAmountText(const QString& text);
bool IsNumericText(const QString& text);
// An amount a line writes into its cell: a text (an amount text, "-", "--"), or the number the grid takes from the
// amount's text, held as that number so that the text is neither made nor read back (AmountCell).
struct LineCell {
    QString text;
    std::optional<double> number;  // in dollars
    LineCell() = default;
    LineCell(const QString& t) : text(t) {}  // NOLINT(google-explicit-constructor): a text is a cell as written
    bool isNumeric() const { return number || IsNumericText(text); }
    double value() const { return number ? *number : ParseAmountText(text); }
};
// The cell of an amount in cents as a one-period line shows it: the number its AmountText reads as, with the
// regional settings that read it so ("," and "."); else the text itself.
LineCell AmountCell(EngineState& s, double cents);
// The same cell holding the unrounded amount, which the column's format shows as AmountCell's (an amount that shows
// as nothing holds 0): the lines of a report whose totals are the grid's add up unrounded.
LineCell UnroundedAmountCell(EngineState& s, double cents);
void PutIncomeLine(EngineState& s, long& row, const QString& name, const LineCell& periodActual,
                   const LineCell& periodCompare, const LineCell& ytdActual, const LineCell& ytdCompare,
                   const LineCell& variance, const QString& pct1, const QString& pct2, const QString& pct3,
                   int spacerAfter, int section);
void PutBalanceLine(EngineState& s, long& row, const QString& shares, const QString& category2, const QString& acctId,
                    const QString& name, const LineCell& balance, const LineCell& marketValue,
                    const LineCell& basisOrBudget, const LineCell& taxBasis, const QString& difference,
                    const QString& deferredTax, const QString& pctTotal, const QString& pct2, int noWorkingPct,
                    int spacerAfter, bool workingOrLiab);
// rawAmounts / rawCompares: the unrounded cents behind the texts, when the caller has them. The quarterly layout adds
// a quarter's months from them, so that a quarter is its months' exact sum rounded once (three months of 7.50 are a
// quarter of 22.50, not of three rounded 8s).
void ISBS12PrintLine(EngineState& s, long& row, const QString& category2, const QString& acctId, const QString& name,
                     std::array<QString, 14> amounts, std::array<QString, 14> compares, int reverseSign,
                     int balanceLine, const Series14* rawAmounts = nullptr, const Series14* rawCompares = nullptr);
void UnderlineStmtTotal(EngineState& s, bool withShares = false);
void DoubleUnderlineFinal(EngineState& s);
void LoadAcctFromRun(EngineState& s, long account);
void FlipLoadedSigns(CurrentAccount& a, int firstMonth, int lastMonth);
void ApplyOwnership(EngineState& s, CurrentAccount& a);
bool IsBasisReport(int JTITLE);  // 16, 17, 18, 40, 41, 52
// walk
// The account filter of both chart walks (ChartWalk.cpp): the account at chart position i becomes current (s.cur,
// signs flipped, weighted by the member's ownership) when it lies in the walk's section, passes the account
// qualifier, the chart selection and the report's own kinds of account; false when the walk leaves it out.
bool TakeWalkAccount(EngineState& s, long i, int section, bool sectionsFlag);
// Account 1, the equity account the net-worth section shows under its own name, stands in a balance sheet once:
// in the closing lines where the sheet has them (every balance sheet but the cash-account reports, report 46 and
// the statements divided into sections, which close with their net equity), and then the walk leaves it out of its
// equity class; elsewhere in its class. AccountOneInClosingLines tells which.
bool AccountOneInClosingLines(EngineState& s);
void WalkStmtSection(EngineState& s, bool layout12, int section, bool sectionsFlag, long first, long last, StmtWalkState& w);
void WalkStmtSection12(EngineState& s, int section, bool sectionsFlag, long first, long last, StmtWalkState& w);
void PrintClassTotal(EngineState& s, StmtWalkState& w, bool sections);
void PrintClassTotal12(EngineState& s, StmtWalkState& w, bool sections, bool netWorth = false);
// The walks' progress after entry i of first..last (a line printed or not): the percent, Cancel, the hourglass.
void WalkProgress(EngineState& s, long i, long first, long last);
void PrintWorkingAssetsTotal(EngineState& s, StmtWalkState& w);
void PrintClassHeading(EngineState& s, StmtWalkState& w, const QString& caption);
void PrintGroupHeading(EngineState& s, StmtWalkState& w);
void PrintCategoryHeading(EngineState& s, StmtWalkState& w, bool layout12);
void FlushSymbolSubtotal(EngineState& s, StmtWalkState& w, bool layout12);
// builders
void PrintBalanceSheet(EngineState& s, bool layout12);
void PrintIncomeStatement(EngineState& s, bool layout12, const std::array<double, 3>& beginning);
void MMI3SetReportProp(EngineState& s);
void MMI2LoadAccounts(EngineState& s);
// The columns of this year's Balances rows the load of a report takes: every balance and budget, the payment, and the
// quantity, price and valuation month of the as-of period; the cost and tax basis of the opening and of the as-of
// period only for the reports that show or add a basis (IsBasisReport, and 51's beginning balances): in any other
// report they read as NaN.
ledger::balances::RowColumns BalanceColumnsOfLoad(int asOf, int report);
// The load's progress: rows counted as a percent of the highest account number, rounded to a whole number.
int16_t ProgressPercentOfLoad(long rowsCounted, long highestAccount);
// Special account read from the books (-1, 0, 1) with balances, credit signs flipped; weighted by period.
struct SpecialAccount {
    QString name;
    long code = 0;
    Series bal{};
    Series raw{};
    std::array<double, 13> amounts{};
};
SpecialAccount ReadSpecialAccount(EngineState& s, long number, bool weight);
// Account 1 as the closing lines count it (ChartWalk.cpp): read as ReadSpecialAccount reads it, its balances zero
// when the load left it out of the totals (the account qualifier or the chart selection passed it over), so that
// the sheet balances with or without it.
SpecialAccount AccountOne(EngineState& s, bool weight);
// Plain message box of the engine.
void EngineBox(const QString& text);
// Summary, consolidated, consolidating and multi-year statements (10, 11, 31-38, 47-50).
bool IsSummaryStatement(int JTITLE);
void SetPropSummary(EngineState& s, long off);
void PrintSummary(EngineState& s);

// Entry handlers of the chart walk for a builder with a walk of its own (the cash-flow statements). expenseSide:
// the entry lies in the expense class (the variance of a closed total is then negated).
void StmtGroupEntry(EngineState& s, StmtWalkState& w, const QString& caption, bool expenseSide);
void StmtCategoryEntry(EngineState& s, StmtWalkState& w, const QString& caption, bool expenseSide);
void StmtCloseGroup(EngineState& s, StmtWalkState& w, bool expenseSide);  // the open category and group totals
// An income-kind account line of the current account: texts 0 ytd actual, 1 ytd compare, 2 period actual,
// 3 period compare; pending headings first.
void StmtAcctLine(EngineState& s, StmtWalkState& w, bool expenseSide, const std::array<QString, 4>& texts, const QString& variance,
                  const QString& pct1, const QString& pct2, const QString& pct3);
void StmtGroupEntry12(EngineState& s, StmtWalkState& w, const QString& caption);
void StmtCategoryEntry12(EngineState& s, StmtWalkState& w, const QString& caption);
void StmtCloseGroup12(EngineState& s, StmtWalkState& w);
void StmtAcctLine12(EngineState& s, StmtWalkState& w, const std::array<QString, 14>& amounts);
// Cash-flow statements 25 to 28.
void PrintCashFlow(EngineState& s);

}  // namespace statements
