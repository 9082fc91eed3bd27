/*
 * Moves one account at a time between the shared GLOBAL record and the Accounts and Balances
 * tables, and turns stored amounts into report signs. Callers set lActNo, IActMode and IYear
 * first; a read fills the account fields, then finishRead adds the period values that the mode
 * asks for. The sign flip comes after the read because it depends on the account code just loaded.
 * WriteCurrentAccount takes the same record back to both tables. The index helpers search lActIdx,
 * which has to be loaded beforehand, and the budget functions work on dActBud alone, without
 * reading the account row.
 */
#include "ledger/LegacyAccounts.h"

#include <algorithm>
#include <functional>

#include "app/AccountClasses.h"
#include "app/CommonArea.h"
#include "app/MessageBoxes.h"
#include "chart/AccountIndexTable.h"
#include "ledger/AccountsTable.h"
#include "ledger/BalancesTable.h"
#include "ledger/LegacyFileStatus.h"
#include "platform/ErrorBox.h"

namespace ledger::legacy::accounts {
namespace {

// Income-statement accounts and account -1 carry budgets where balance-sheet accounts carry their amount fields.
bool carriesBudgets(long code, long number) { return code > 19999 || number == -1; }

// Steps 2 to 4 of the read, after the account row filled the record.
void finishRead(const QString& name, const std::function<void(ledger::Periods&, ledger::Periods&, double&)>& readBalances) {
    // The name is held at a fixed width of 255, cut or padded with blanks, so code that writes it
    // back has to trim it, as InsertCurrentAccount does.
    GLOBAL.sActName = name.left(255).leftJustified(255, QLatin1Char(' '));
    const int mode = GLOBAL.IActMode;
    // Mode 2 asks for budgets, 3 for balances and 4 for both; with any other mode only the account
    // row is loaded and the period arrays keep what they held.
    if (mode < 2 || mode > 4) return;
    // The values go through locals so that a mode which leaves out balances or budgets does not
    // overwrite that part of the shared record.
    ledger::Periods balances{}, budgets{};
    double payment = 0;
    readBalances(balances, budgets, payment);
    if (mode == 3 || mode == 4) GLOBAL.dActBal = balances;
    if (mode == 2 || mode == 4) {
        // For a balance-sheet account dActBud already holds the amount fields from the account
        // row, and copying budgets over it would lose them. Code 12000 therefore keeps its
        // amounts, while code 25000 receives its budgets.
        if (carriesBudgets(GLOBAL.lActCode, GLOBAL.lActNo)) GLOBAL.dActBud = budgets;
        GLOBAL.dActPayment = payment;
    }
}

void readByKey(QDate& startDate, QDate& deleteDate, const RecordSetPtr& rs, int flag) {
    QString name;
    ledger::accounts::ACTSQLReadWithDates(GLOBAL.lActNo, name, GLOBAL.lActCode, GLOBAL.lActCheckNo, GLOBAL.IActDate,
                                   GLOBAL.dActBud, GLOBAL.sActDesc, GLOBAL.IActFmt, GLOBAL.bActCashFlow, startDate,
                                   deleteDate, rs, flag);
    // Even when the account row came from the caller's record set, the period values are read by
    // lActNo and IYear.
    finishRead(name, [](ledger::Periods& bal, ledger::Periods& bud, double& pay) {
        ledger::balances::BALSQLRead(GLOBAL.lActNo, GLOBAL.IActMode, GLOBAL.IYear, bal, bud, pay);
    });
}

}  // namespace

db::LegacyFileStatus Status;

void OpenACTFile() {}
void CloseACTFile() {}
void CloseACTFiles() { CloseACTFile(); }
void PrepareACTRead() {}

void ReadCurrentAccount(const RecordSetPtr& rs, int flag) {
    QDate start, del;
    readByKey(start, del, rs, flag);
}

void ReadCurrentAccountWithDates(QDate& startDate, QDate& deleteDate) { readByKey(startDate, deleteDate, nullptr, 0); }

void ReadCurrentAccountFromRS(const RecordSetPtr& rs) {
    QString name;
    ledger::accounts::ACTSQLReadFromJoinRS(rs, GLOBAL.lActNo, name, GLOBAL.lActCode, GLOBAL.lActCheckNo, GLOBAL.IActDate,
                                    GLOBAL.dActBud, GLOBAL.sActDesc, GLOBAL.IActFmt, GLOBAL.bActCashFlow);
    // The period values come from the same joined record set. IYear is not passed here, so the
    // caller's join should already hold the rows of the wanted year.
    finishRead(name, [&rs](ledger::Periods& bal, ledger::Periods& bud, double& pay) {
        ledger::balances::BALSQLReadFromRS(rs, GLOBAL.lActNo, GLOBAL.IActMode, bal, bud, pay);
    });
}

// The mode and period range set here stay in GLOBAL afterwards, so a caller that needs its own
// values must set them again. IYear is left to the caller.
void ReadAccountAllMonths(long accountNo) {
    GLOBAL.lActNo = accountNo;
    GLOBAL.IActMode = 4;
    GLOBAL.IActFirstMth = 0;
    GLOBAL.IActLastMth = 12;
    PrepareACTRead();
    ReadCurrentAccount(nullptr, 0);
    FlipCreditSigns();
}

void FlipCreditSigns() {
    const long code = GLOBAL.lActCode;
    const int first = GLOBAL.IActFirstMth;
    const int last = GLOBAL.IActLastMth;
    // An empty period range leaves everything alone, the payment and the amount fields included.
    if (first > last) return;
    const bool income = code >= 20000 && code <= 29999;
    const bool liabEquity = code >= 10000 && code <= 19999;
    if (!income && !liabEquity) return;
    // The range is held to the 13 elements of the arrays: -2..15 is handled as 0..12.
    for (int i = std::max(first, 0); i <= std::min(last, 12); ++i) {
        GLOBAL.dActBal[i] = -GLOBAL.dActBal[i];
        // Only income codes flip dActBud period by period. For liabilities and equity it holds
        // amount fields, which are flipped once below; doing both would cancel out.
        if (income) GLOBAL.dActBud[i] = -GLOBAL.dActBud[i];
    }
    // The payment has no period, so it stays outside the loop and changes sign once per call. A
    // second call with the same range restores all the values.
    GLOBAL.dActPayment = -GLOBAL.dActPayment;
    // The six amount fields of a balance-sheet account are kept in report sign too.
    if (liabEquity)
        for (int i = 0; i <= 5; ++i) GLOBAL.dActBud[i] = -GLOBAL.dActBud[i];
}

int16_t ActCodeSign(long code) { return app::IsCreditNormalAcct(code) ? -1 : 1; }

// For example, 100.0 on code 25000 becomes -100.0, while on a code with sign 1 it stays 100.0.
double ActSignedValue(long code, double amount) { return ActCodeSign(code) == -1 ? -amount : amount; }

// Flips all 13 elements whatever IActFirstMth and IActLastMth say, unlike FlipCreditSigns.
void NegateCreditSeries(long code, std::array<double, 13>& series) {
    if (ActCodeSign(code) != -1) return;
    for (double& v : series) v = -v;
}

void NegateCreditSeries4(long code, std::array<double, 13>& a, std::array<double, 13>& b, std::array<double, 13>& c,
                         std::array<double, 13>& d) {
    NegateCreditSeries(code, a);
    NegateCreditSeries(code, b);
    NegateCreditSeries(code, c);
    NegateCreditSeries(code, d);
}

// The limit comes from the loaded index: while that is empty the highest number counts as 1, so 0
// and 1 pass and 2 is already out of range.
bool ActNoOutOfRange(long accountNo) { return accountNo < 0 || accountNo > ledger::legacy::HighestActNo(); }

void ReadAccountIndex() {
    chart::account_index::LoadAccountIndex();
    OpenACTFile();
}

QString GetActName(long accountNo) {
    // Numbers below 1 are answered without a database read.
    if (accountNo < 1) return platform::SignedNumberText(accountNo);
    QString name;
    ledger::accounts::ACTSQLReadName(accountNo, name);
    return name.trimmed();
}

bool WriteCurrentAccount() {
    QString desc = GLOBAL.sActDesc;
    // NUL characters become blanks first because trimmed() removes only white space and would keep
    // a NUL at the end.
    desc.replace(QChar(0), QLatin1Char(' '));
    if (!ledger::accounts::ACTSQLWrite(GLOBAL.lActNo, GLOBAL.sActName, GLOBAL.lActCode, app::AcctClassOf(GLOBAL.lActCode),
                                GLOBAL.lActCheckNo, GLOBAL.IActDate, GLOBAL.dActBud, desc.trimmed(), GLOBAL.IActFmt,
                                GLOBAL.bActCashFlow))
        return false;
    const int mode = GLOBAL.IActMode;
    if (mode < 2 || mode > 4) return true;
    const bool budgets = carriesBudgets(GLOBAL.lActCode, GLOBAL.lActNo);
    ledger::Periods balances{}, budgetValues{};
    double payment = 0;
    // The write mode depends on both IActMode and the kind of account. Mode 3 stays 3; mode 4
    // gives 4 for code 25000 but 6 for code 12000; mode 2 gives 7 and 5.
    int writeMode = 3;
    if (mode == 3 || mode == 4) balances = GLOBAL.dActBal;
    if (mode == 4) writeMode = budgets ? 4 : 6;
    if (mode == 2) writeMode = budgets ? 7 : 5;
    if (mode != 3) {
        // For a balance-sheet account budgetValues stays zero: its dActBud holds amount fields,
        // which went out with the account row above.
        if (budgets) budgetValues = GLOBAL.dActBud;
        payment = GLOBAL.dActPayment;
    }
    return ledger::balances::BALSQLWrite(GLOBAL.lActNo, writeMode, GLOBAL.IYear, balances, budgetValues, payment);
}

// The second step writes to GLOBAL.lActNo, not to accountNo, so the caller must have set lActNo to
// the same number. A number that comes back as 0 counts as a failure.
bool InsertCurrentAccount(long accountNo) {
    long number = accountNo;
    if (!ledger::accounts::InsertAccount(number, GLOBAL.sActName.trimmed()) || number == 0) return false;
    CloseACTFile();
    return WriteCurrentAccount();
}

}  // namespace ledger::legacy::accounts

namespace {

// Entries 1..count of an index array (element 0 = the count), bounded by the array.
long indexCount(const std::vector<int32_t>& index) {
    // The stored count is not relied on alone: with 51 elements a count of 80 is cut to 50, and a
    // negative one gives 0.
    if (index.empty()) return 0;
    return std::clamp<long>(index[0], 0, static_cast<long>(index.size()) - 1);
}

}  // namespace

namespace ledger::legacy {

// A linear search, so the index need not be sorted; the first match wins if a number occurs twice.
// Position 0 can mean "absent" because that element holds the count.
long ActIndexPos(long accountNo) {
    const std::vector<int32_t>& idx = GLOBAL.lActIdx;
    const long n = indexCount(idx);
    for (long i = 1; i <= n; ++i)
        if (idx[static_cast<size_t>(i)] == accountNo) return i;
    return 0;
}

void FindActIndexPos(long& position) { position = ActIndexPos(GLOBAL.lActNo); }

void GetHighestActNo(long& number) {
    number = 1;
    const std::vector<int32_t>& idx = GLOBAL.lActIdx;
    const long n = indexCount(idx);
    // Scans every entry rather than taking the last one, so the result does not depend on the
    // order of the index.
    for (long i = 1; i <= n; ++i) number = std::max<long>(number, idx[static_cast<size_t>(i)]);
}

long HighestActNo() {
    long n = 1;
    GetHighestActNo(n);
    return n;
}

}  // namespace ledger::legacy

namespace ledger::legacy::account_index {

db::LegacyFileStatus Status;

long AccountIndexCount() {
    // The count stays 0 if the read yields nothing, so a caller cannot tell a failed read from an
    // empty index.
    long count = 0;
    ledger::legacy::RunFileOperation(Status, 2, ledger::legacy::kOpen,
                                    [&] { count = chart::account_index::ACTIDXSQLReadCount(); });
    return count;
}

void LoadAccountIndexChecked() {
    ledger::legacy::RunFileOperation(Status, 2, ledger::legacy::kOpen, [] { chart::account_index::LoadAccountIndex(); });
}

void ActNotInIndexMsg(long accountNo, int16_t& shown) {
    if (shown == -1) return;
    app::WarnBox(QStringLiteral("Account (") + platform::SignedNumberText(accountNo) +
                         QStringLiteral(") not in index.") + QStringLiteral("\r\n\r\n") +
                         QStringLiteral("Run Rebuild Account Index."));
    shown = -1;
}

}  // namespace ledger::legacy::account_index

namespace ledger::legacy::budgets {

db::LegacyFileStatus Status;
double BudgetPayment = 0;

void ReadBudgets() {
    // When the account or its Balances row is missing, dActBud and BudgetPayment keep their
    // earlier values, and the caller gets no signal.
    if (!ledger::accounts::Module().RecordExist({GLOBAL.lActNo})) return;
    if (!ledger::balances::Module().RecordExist({GLOBAL.lActNo, GLOBAL.IYear})) return;
    ledger::Periods balances{}, budgets{};
    double payment = 0;
    ledger::balances::BALSQLRead(GLOBAL.lActNo, 2, GLOBAL.IYear, balances, budgets, payment);
    GLOBAL.dActBud = budgets;
    BudgetPayment = payment;
}

// Relies on lActCode from an earlier account read, since ReadBudgets does not set it. Element 0
// keeps its sign, and a second call undoes the first.
void NegateLiabBudgets() {
    if (GLOBAL.lActCode < 10000 || GLOBAL.lActCode > 19999) return;
    for (int i = 1; i <= 12; ++i) GLOBAL.dActBud[i] = -GLOBAL.dActBud[i];
}

bool WriteBudgets() {
    return ledger::balances::BALSQLWrite(GLOBAL.lActNo, 2, GLOBAL.IYear, ledger::Periods{}, GLOBAL.dActBud,
                                  GLOBAL.dActPayment);
}

}  // namespace ledger::legacy::budgets
