#pragma once
// The run object of the transactions-by-account engine: made by the entry for one step of a report run and passed
// to every part. It holds the step's context, run flags, title lines, the period's transactions read once per
// step, the account caches and activity tables, the trial-balance accumulators and the section of the account being
// listed; the column roles and what outlives a step are in the engine's report memory.
#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "app/RegisterCaptions.h"
#include "ledger/AccountSlots.h"
#include "ledger/TransactionsTable.h"
#include "report/RunContext.h"

namespace account_transactions {

// Four trial-balance amounts in cents: 1 beginning, 2 activity, 3 change, 4 ending (element 0 unused).
using Amounts4 = std::array<double, 5>;
using Balances13 = std::array<double, 13>;

struct RunFlags {
    bool payeeSummary = true, detailLines = true, sideTotals = true, balanceLines = true, payeeNumbers = true,
         accountNumbers = true, payeeFor = true, statusColumn = true, memoLines = true;
    bool groupNames = false, groupTotals = false, categoryNames = false, categorySubtotals = false,
         accountLines = true, zeroAccounts = true, centreClassNames = true;
    int firstSort = 0, secondSort = 0;  // 0 none, 1 number, 2 date, 3 amount, 4 status
};

// Column of each role; 0 = the role has no column.
struct ColumnRoles {
    long colEntity = 0, colId = 0, colDate = 0, colPayee = 0, colAccount = 0, colLeftText = 0, colStatus = 0,
         colMultiMark = 0, colDebit = 0, colCredit = 0, colBeginning = 0, colChange = 0, colActivity = 0,
         colEnding = 0, colMarkBeginning = 0, colMarkChange = 0, colMarkActivity = 0, colMarkEnding = 0,
         colExportKey = 0;
    bool classCaptions = true, classTotals = true;
    int nNamePadding = 8;
};

// One row of the period query: a distribution line (disNo > 0) or a memo line (disNo < 0) of a transaction.
struct ChainLine {
    long disNo = 0;
    long account = 0;
    double amount = 0;  // cents, stored sign
    QString memo;
};

struct PeriodTransaction {
    ledger::transactions::TransactionFields t;
    std::vector<ChainLine> chain;  // in line order
};

struct CachedAccount {
    QString name;
    long code = 0;
    bool inactive = false;
    bool hasBalances = false;
    Balances13 bal{};  // as stored, cents
    // One account's listing reads the accounts it names by number: read, and found in the Accounts table.
    bool read = false, inTable = false;
};

struct PayeeText {
    QString name, payFor;
};

// The section of the account being listed.
struct SectionState {
    long account = 0;
    QString name;
    long code = 0;
    bool inactive = false;
    int nDebitCount = 0, nCreditCount = 0;
    double dDebitTotal = 0, dCreditTotal = 0, dBeginBal = 0, dEndBal = 0;
    long colBeginSide = 0, colEndSide = 0;
    bool bSectionStarted = false, bHasActivity = false, bGroupShown = false, bBalancesRead = false;
    long lGroupJournal = 0;
    std::unordered_map<long, double> payeeTotals;  // by payee number; memo payees under kMemoSlot, kNoPayeeSlot
    app::RegisterCaptions captions;
    bool detailLineWritten = false;  // reports 10 and 27: the account's bold line
    double listedActivity = 0;       // reports 10 and 27
};

// What outlives one step of a report run.
struct TransByAccountMemory {
    // The column roles, with the class caption and total switches: the first step of a run lays the columns out;
    // the later steps (the other members of a family run, the other years of a range) write into the same columns.
    ColumnRoles columns;
    // Kept as long as the program runs and not reset with a run: the user's choice to silence the "No activity"
    // message of family runs.
    bool noActivitySuppressed = false;
    // Report 8: the account title of the page heading, taken by the run's first step. The heading is one for the
    // whole report: a later member of a family run, whose account of that number has another name, must not rename
    // it over the rows of the members before; each member's section is headed with its own account instead.
    QString headingAccountTitle;

    // The first step of every report run starts its part afresh.
    void StartRun() {
        columns = ColumnRoles();
        headingAccountTitle.clear();
    }
};

// The engine's one report memory.
TransByAccountMemory& ReportMemory();

// What a step of the run sets, reads and adds up, apart from its context and the report memory: a copy taken before
// the report's walk puts it back when the walk is tried again.
struct EngineStepState {
    int JTITLE = 0;
    bool taxOnly = false;
    int fromMonth = 1, toMonth = 12;
    RunFlags f;
    std::array<QString, 40> titleLines;
    QString runTitle;     // the run step's title in the entity column
    QString reportTitle;  // the catalogue name or the chosen title
    QString fromDateText, toDateText, periodLine;
    int status = 0;
    bool cancelled = false;

    // accounts, balances and activity of the call
    long highestAct = 0;
    std::unordered_map<long, CachedAccount> accounts;
    bool accountsLoaded = false, balancesCached = false;
    // Report 8 lists one account: the accounts its lines name are read by number, not every account, and the
    // Balances row of the listed account alone; which accounts hold no row of the year is known by number.
    bool narrowAccounts = false, yearWithoutRows = false;
    std::set<long> accountsWithoutRow;
    // The activity of the period and its postings by month 0..12: one row for each account posted to (0..highestAct),
    // found through its slot.
    ledger::AccountSlots activitySlots;
    std::vector<double> activity;
    std::vector<std::array<int, 13>> postings;
    double activityOf(long account) const {
        const long k = activitySlots.find(account);
        return k < 0 ? 0 : activity[size_t(k)];
    }
    const std::array<int, 13>* postingsOf(long account) const {
        const long k = activitySlots.find(account);
        return k < 0 ? nullptr : &postings[size_t(k)];
    }
    bool activitySummed = false;
    int16_t actNotInIndexShown = 0;

    // the period's transactions, read once and listed per account
    std::vector<PeriodTransaction> txns;
    std::unordered_map<long, std::vector<int>> txnsOfAccount;
    bool txnsLoaded = false, rowsKept = false;
    long txnsAccount = 0;  // above 0: only the transactions of this account were read (report 8)

    // payees of the entity and the memo payees of the year
    std::unordered_map<long, PayeeText> payees;
    std::vector<long> payeeOrder;  // display order (lPayIdx), else by number
    std::unordered_map<long, QString> memoPayees;
    bool payeesLoaded = false;
    std::unordered_map<long, QString> payeeTexts;    // the payee text of the lines, per payee number
    std::unordered_map<int16_t, QString> dateTexts;  // the date text of the lines, per date word
    std::unordered_map<long, QString> journalTitles;  // the caption of a journal's group of lines, per journal

    // class ranges of the chart index
    long nAssetFirst = 1, nAssetLast = 0, nLiabFirst = 0, nLiabLast = 0, nIncomeFirst = 0, nIncomeLast = 0,
         nExpenseFirst = 0, nExpenseLast = 0;
    long nAssetCount = 0, nLiabCount = 0, nIncomeCount = 0, nExpenseCount = 0;

    // trial-balance accumulators
    Amounts4 categorySum{}, groupSum{}, classSum{}, balanceSheetSum{}, incomeSum{};
    int nClassNo = 0;
    bool categoryContent = false, groupContent = false, outOfBalance = false;
    QString groupName, categoryName, classText;
    bool groupPending = false, categoryPending = false;

    // the account walk
    bool sectionStartedInWalk = false;
    long lTransActNo = 0;
    SectionState sec;  // the account being listed
    // The payee numbers above the payee index get one warning per step.
    bool payeeWarningShown = false;
    long highestPayee = 0;
    // The register captions of an account code, made once per code: a listing asks at every change of journal.
    std::map<long, app::RegisterCaptions> captionsOfCode;
};

struct EngineState : EngineStepState {
    EngineState(report::RunContext& context, TransByAccountMemory& m) : ctx(context), memory(m), columns(m.columns) {}
    report::RunContext& ctx;
    TransByAccountMemory& memory;
    ColumnRoles& columns;
};

inline constexpr long kMemoSlot = -1;
// The summary's slot of the lines without payee that are no transfer between two balance-sheet accounts (a cheque
// or deposit booked to an income or expense account with no payee named); the transfers keep payee number 0's slot.
inline constexpr long kNoPayeeSlot = -2;

// TransByAccountRun.cpp
void EngineBox(const QString& text);
bool IsListingReport(int J);   // 8, 40 to 46, 50 to 56
bool IsDetailTrialBalance(int J);  // 10, 27
QString AccountTitle(EngineState& s, const QString& name, long number);
long NewRow(const EngineState& s);  // AddRowText with the run step's title

// PeriodActivity.cpp
void LoadAccountCache(EngineState& s);
void LoadBalanceCache(EngineState& s);
// For a listing of one account: the Balances row of each account is read when the account is shown (AccountFromCache),
// not the year's rows of every account; the year without a row and the accounts without their row are named as
// LoadBalanceCache names them.
void NoteBalancesOfShownAccounts(EngineState& s);
// AccountNameFromCache, AccountCodeFromCache and AccountBalancesFromCache in one: the account's name, code,
// inactive flag and balances, each read on a miss and kept for the run (callers want them together). Without
// balances, one account's listing reads no Balances row for it (the accounts its lines name by name and kind).
const CachedAccount& AccountFromCache(EngineState& s, long number, bool withBalances = true);
// One account's listing: the accounts of the numbers given, those not read yet, in one read.
void ReadAccountsOf(EngineState& s, const std::vector<long>& numbers);
// With an account (above 0), only the transactions that touch it are read and kept (report 8 lists one account);
// the activity of the other accounts is then not summed.
void LoadPeriodTransactions(EngineState& s, bool keepRows, long onlyAccount = 0);
void SumTransactionsByAccount(EngineState& s, bool showProgress);
void FindClassRanges(EngineState& s);
void LoadPayees(EngineState& s);
QString PayeeName(EngineState& s, long payNo);
QString PayeeFor(EngineState& s, long payNo);
bool PassesAccountFilters(const EngineState& s, const QString& name, long position);

// TrialBalances.cpp
void TrialBalanceWalk(EngineState& s);
void StartClassSection(EngineState& s, long position);
void CloseClassSection(EngineState& s);
void ResetTrialBalanceSums(EngineState& s);
void StartDetailAccountLine(EngineState& s);
void WriteDetailAccountTotal(EngineState& s);
void WriteQuietDetailAccount(EngineState& s);
void AddToClassSums(EngineState& s, int slot, double amount);
// Reports 9, 10 and 27 with closing lines list account 1 there, not in its class.
bool ClosingLinesCarryAccountOne(EngineState& s);

// AccountListing.cpp
void TransByAccountWalk(EngineState& s);
void ListAccountSection(EngineState& s, long position);
void PrepareAccountSection(EngineState& s);

}  // namespace account_transactions
