#pragma once
// The run object of the transaction-entry engine (groups 5 and 7): made by the entry for one step of a report run
// and passed to every part. It holds the step's context, run kind, flags, title lines, the accounts and payees read
// once per step, and the counters and sums of the listing being written; the column roles and the few things that
// outlive a step are in the engine's report memory.
#include <QString>
#include <array>
#include <map>
#include <unordered_map>
#include <vector>

#include "app/RegisterCaptions.h"
#include "ledger/TransactionsTable.h"
#include "report/RunContext.h"

namespace transaction_entries {

enum class RunKind { Journal, OneAccount, Payee };

struct EntryFlags {
    bool accountSummary = true, detail = true, sideTotals = true, transTotal = true, payeeNumbers = true,
         accountNumbers = true, forFrom = true, status = true, memos = true, runningBalance = false;
    int firstSort = 0, secondSort = 0;
};

struct EntryColumns {
    long colEntity = 0, colNumber = 0, colDate = 0, colPayee = 0, colStatus = 0, colAccount = 0, colQualifier = 0,
         colMemo = 0, colDeposit = 0, colCharge = 0, colBalance = 0, colDisCharge = 0, colDisDeposit = 0,
         colJournal = 0, colType = 0, colTotal = 0;
    // the trade blotter (report 11)
    long colFormat = 0, colAccountName = 0, colAcctNo = 0, colTrans = 0, colSecurity = 0, colSymbol = 0,
         colQuantity = 0, colTaxBasis = 0, colSharePrice = 0, colAmount = 0, colGain = 0;
};

// A distribution line (disNo > 0) or memo line (disNo < 0) of a transaction, in the order of its chain; disNo is
// the pointer that led to the line (the transaction's Dis_No or the line before's pointer).
struct EntryLine {
    long disNo = 0;
    long account = 0;
    double amount = 0;  // cents
    QString memo;
};

struct EntryTransaction {
    ledger::transactions::TransactionFields t;
    std::vector<EntryLine> lines;
};

struct AccountInfo {
    QString name;
    long code = 0;
    bool inactive = false;
    int format = 0;
    QString desc;
};

struct PayeeInfo {
    QString name, payFor;
    int kind = 0;   // 1 payee, 2 payor, 3 both
    int setNo = 0;
};

// What outlives one step of a report run.
struct EntryReportMemory {
    // The column roles: the first step of a run lays the columns out; the later steps (the other members of a
    // family run, the other years of a range) write into the same columns.
    EntryColumns columns;
    // The account of the last account heading, with its entity: a step that starts with the account the step
    // before ended with (the next year of the same entity) does not repeat its heading; another member's account
    // of the same number is another account and gets its own.
    struct HeadingAccount {
        int entity = 0;
        long account = 0;
        bool operator==(const HeadingAccount&) const = default;
    } lastHeading;
    // The account title (one-account runs) and payee line of the page heading, taken by the run's first step. The
    // heading is one for the whole report: a later member of a family run, whose account or payee of the chosen
    // name or number reads otherwise, must not rename it over the rows of the members before; each member's section
    // is headed with its own account instead.
    QString headingAccountTitle, headingPayeeLine;
    // A later member's account of the chosen number has another name than the first member's: the heading names
    // the account number of every member instead.
    bool headingAccountsDiffer = false;
    // The status report 10 lists, chosen on the run's first step: the later steps (the other members of a family,
    // the other years) list the same status, though loading their entity reads each entity's own stored choice.
    int16_t runStatus = 0;
    // These two are kept as long as the program runs and are not reset with a run: the user's choice to silence the
    // "No activity" message of family runs, and the not-in-index box of distribution lines, shown once.
    bool noActivitySuppressed = false;
    int16_t actNotInIndexShown = 0;

    // The first step of every report run starts its part afresh, the journal heading last shown too: a new report
    // opens with its first journal's heading even when the last run ended on the same journal.
    void StartRun() {
        columns = EntryColumns();
        lastHeading = HeadingAccount();
        headingAccountTitle.clear();
        headingPayeeLine.clear();
        headingAccountsDiffer = false;
        runStatus = 0;
    }
};

// The engine's one report memory.
EntryReportMemory& ReportMemory();

// What a step of the run sets, reads and adds up, apart from its context and the report memory: a copy taken before
// the listing puts it back when the listing is tried again.
struct EntryStepState {
    int J = 0;         // the report number as the listing uses it (19/21 run as 3, 20 as 4)
    int passedJ = 0;   // the number the run passed
    RunKind kind = RunKind::OneAccount;
    int group = 5;
    EntryFlags f;
    std::array<QString, 40> titleLines;
    QString runTitle, reportName;
    int fromMonth = 1, toMonth = 12;
    QString fromDateText, toDateText, periodLine;
    bool cancelled = false;

    std::unordered_map<long, AccountInfo> accounts;
    std::unordered_map<long, PayeeInfo> payees;
    std::unordered_map<long, QString> memoPayees;
    std::unordered_map<long, QString> payeeTexts;  // the payee text of the lines, per payee number
    long highestAct = 0, highestPayee = 0;

    // listing
    app::RegisterCaptions captions;
    int sideFlag = 1;  // 1 asset, -1 other
    int depCount = 0, chgCount = 0, lineCount = 0;
    double depSum = 0, chgSum = 0, beginBal = 0, runningBal = 0, endBal = 0;
    long beginCol = 0;
    bool printed = false, headingShown = false;
    long listedAccount = 0, listedCode = 0;
    QString listedName;
    long currentJournal = 0;
    bool journalSeen = false;
    std::map<long, double> transSide, disSide;  // by account number
    std::map<long, std::array<double, 2>> payeeTotals;  // deposit (negative), charge (positive) by slot
    bool payeeWarning = false;
    long lPayNo = 0;
};

struct EntryState : EntryStepState {
    EntryState(report::RunContext& context, EntryReportMemory& m) : ctx(context), memory(m), columns(m.columns) {}
    report::RunContext& ctx;
    EntryReportMemory& memory;
    EntryColumns& columns;
};

inline constexpr long kMemoPayeeSlot = -1;

// EntryRun.cpp
long NewRow(const EntryState& s);
bool IsPayeeSummaryReport(int J);  // 16 to 18
QString AccountText(EntryState& s, long number);  // the name with its number when Account Numbers is on
const AccountInfo& Account(EntryState& s, long number);
QString PayeeName(EntryState& s, long payNo);

// EntryListing.cpp
void ListAccountTransactions(EntryState& s, const std::vector<EntryTransaction>& txns);
void RunJournalAccounts(EntryState& s, int journalKind);
void RunAllPayees(EntryState& s);
void SetHeadingsFromCaptions(const EntryState& s);
void LoadCaptions(EntryState& s, long code);
std::vector<EntryTransaction> ReadTransactions(EntryState& s, long journal, long payee);

// TradeBlotter.cpp
void SetupTradeBlotterColumns(EntryState& s, long o);
// The blotter line of a transaction with an investment memo whose lines reach a security or broker-cash account;
// nothing for any other transaction.
void WriteBlotterTransaction(EntryState& s, const EntryTransaction& e);

}  // namespace transaction_entries
