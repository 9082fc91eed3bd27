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

namespace SubACTBas {
namespace {

constexpr int16_t kFile = 1;

// Income-statement accounts and account -1 carry budgets where balance-sheet accounts carry their amount fields.
bool carriesBudgets(long code, long number) { return code > 19999 || number == -1; }

// Steps 2 to 4 of the read, after the account row filled the record.
void finishRead(const QString& name, const std::function<void(LedgerBas::Periods&, LedgerBas::Periods&, double&)>& readBalances) {
    GLOBAL.sActName = name.left(255).leftJustified(255, QLatin1Char(' '));
    const int mode = GLOBAL.IActMode;
    if (mode < 2 || mode > 4) return;
    LedgerBas::Periods balances{}, budgets{};
    double payment = 0;
    readBalances(balances, budgets, payment);
    if (mode == 3 || mode == 4) GLOBAL.dActBal = balances;
    if (mode == 2 || mode == 4) {
        if (carriesBudgets(GLOBAL.lActCode, GLOBAL.lActNo)) GLOBAL.dActBud = budgets;
        GLOBAL.dActPayment = payment;
    }
}

void readByKey(QDate& startDate, QDate& deleteDate, const RecordSetPtr& rs, int flag) {
    QString name;
    SQLACTBas::ACTSQLReadWithDates(GLOBAL.lActNo, name, GLOBAL.lActCode, GLOBAL.lActCheckNo, GLOBAL.IActDate,
                                   GLOBAL.dActBud, GLOBAL.sActDesc, GLOBAL.IActFmt, GLOBAL.bActCashFlow, startDate,
                                   deleteDate, rs, flag);
    finishRead(name, [](LedgerBas::Periods& bal, LedgerBas::Periods& bud, double& pay) {
        SQLBalBas::BALSQLRead(GLOBAL.lActNo, GLOBAL.IActMode, GLOBAL.IYear, bal, bud, pay);
    });
}

}  // namespace

Sub50130Bas::LegacyFileStatus Status;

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
    SQLACTBas::ACTSQLReadFromJoinRS(rs, GLOBAL.lActNo, name, GLOBAL.lActCode, GLOBAL.lActCheckNo, GLOBAL.IActDate,
                                    GLOBAL.dActBud, GLOBAL.sActDesc, GLOBAL.IActFmt, GLOBAL.bActCashFlow);
    finishRead(name, [&rs](LedgerBas::Periods& bal, LedgerBas::Periods& bud, double& pay) {
        SQLBalBas::BALSQLReadFromRS(rs, GLOBAL.lActNo, GLOBAL.IActMode, bal, bud, pay);
    });
}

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
    if (first > last) return;
    const bool income = code >= 20000 && code <= 29999;
    const bool liabEquity = code >= 10000 && code <= 19999;
    if (!income && !liabEquity) return;
    for (int i = std::max(first, 0); i <= std::min(last, 12); ++i) {
        GLOBAL.dActBal[i] = -GLOBAL.dActBal[i];
        if (income) GLOBAL.dActBud[i] = -GLOBAL.dActBud[i];
    }
    GLOBAL.dActPayment = -GLOBAL.dActPayment;
    // The six amount fields of a balance-sheet account are kept in report sign too.
    if (liabEquity)
        for (int i = 0; i <= 5; ++i) GLOBAL.dActBud[i] = -GLOBAL.dActBud[i];
}

int16_t ActCodeSign(long code) { return AcctClassBas::IsCreditNormalAcct(code) ? -1 : 1; }

double ActSignedValue(long code, double amount) { return ActCodeSign(code) == -1 ? -amount : amount; }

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

bool ActNoOutOfRange(long accountNo) { return accountNo < 0 || accountNo > Sub52160Bas::HighestActNo(); }

void ReadAccountIndex() {
    SQLActIdxBas::LoadAccountIndex();
    OpenACTFile();
}

QString GetActName(long accountNo) {
    if (accountNo < 1) return platform::SignedNumberText(accountNo);
    QString name;
    SQLACTBas::ACTSQLReadName(accountNo, name);
    return name.trimmed();
}

bool WriteCurrentAccount() {
    QString desc = GLOBAL.sActDesc;
    desc.replace(QChar(0), QLatin1Char(' '));
    if (!SQLACTBas::ACTSQLWrite(GLOBAL.lActNo, GLOBAL.sActName, GLOBAL.lActCode, AcctClassBas::AcctClassOf(GLOBAL.lActCode),
                                GLOBAL.lActCheckNo, GLOBAL.IActDate, GLOBAL.dActBud, desc.trimmed(), GLOBAL.IActFmt,
                                GLOBAL.bActCashFlow))
        return false;
    const int mode = GLOBAL.IActMode;
    if (mode < 2 || mode > 4) return true;
    const bool budgets = carriesBudgets(GLOBAL.lActCode, GLOBAL.lActNo);
    LedgerBas::Periods balances{}, budgetValues{};
    double payment = 0;
    int writeMode = 3;
    if (mode == 3 || mode == 4) balances = GLOBAL.dActBal;
    if (mode == 4) writeMode = budgets ? 4 : 6;
    if (mode == 2) writeMode = budgets ? 7 : 5;
    if (mode != 3) {
        if (budgets) budgetValues = GLOBAL.dActBud;
        payment = GLOBAL.dActPayment;
    }
    return SQLBalBas::BALSQLWrite(GLOBAL.lActNo, writeMode, GLOBAL.IYear, balances, budgetValues, payment);
}

bool InsertCurrentAccount(long accountNo) {
    long number = accountNo;
    if (!SQLACTBas::InsertAccount(number, GLOBAL.sActName.trimmed()) || number == 0) return false;
    CloseACTFile();
    return WriteCurrentAccount();
}

}  // namespace SubACTBas

namespace {

// Entries 1..count of an index array (element 0 = the count), bounded by the array.
long indexCount(const std::vector<int32_t>& index) {
    if (index.empty()) return 0;
    return std::clamp<long>(index[0], 0, static_cast<long>(index.size()) - 1);
}

}  // namespace

namespace Sub52150Bas {

long ActIndexPos(long accountNo) {
    const std::vector<int32_t>& idx = GLOBAL.lActIdx;
    const long n = indexCount(idx);
    for (long i = 1; i <= n; ++i)
        if (idx[static_cast<size_t>(i)] == accountNo) return i;
    return 0;
}

void FindActIndexPos(long& position) { position = ActIndexPos(GLOBAL.lActNo); }

}  // namespace Sub52150Bas

namespace Sub52160Bas {

void GetHighestActNo(long& number) {
    number = 1;
    const std::vector<int32_t>& idx = GLOBAL.lActIdx;
    const long n = indexCount(idx);
    for (long i = 1; i <= n; ++i) number = std::max<long>(number, idx[static_cast<size_t>(i)]);
}

long HighestActNo() {
    long n = 1;
    GetHighestActNo(n);
    return n;
}

}  // namespace Sub52160Bas

namespace SubIACBas {

Sub50130Bas::LegacyFileStatus Status;

long AccountIndexCount() {
    long count = 0;
    LegacyFileBas::RunFileOperation(Status, 2, LegacyFileBas::kOpen,
                                    [&] { count = SQLActIdxBas::ACTIDXSQLReadCount(); });
    return count;
}

void LoadAccountIndexChecked() {
    LegacyFileBas::RunFileOperation(Status, 2, LegacyFileBas::kOpen, [] { SQLActIdxBas::LoadAccountIndex(); });
}

void ActNotInIndexMsg(long accountNo, int16_t& shown) {
    if (shown == -1) return;
    AlertBoxBas::WarnBox(QStringLiteral("Account (") + platform::SignedNumberText(accountNo) +
                         QStringLiteral(") not in index.") + QStringLiteral("\r\n\r\n") +
                         QStringLiteral("Run Rebuild Account Index."));
    shown = -1;
}

}  // namespace SubIACBas

namespace SubALBBas {

Sub50130Bas::LegacyFileStatus Status;
double BudgetPayment = 0;

void ReadBudgets() {
    if (!SQLACTBas::Module().RecordExist({GLOBAL.lActNo})) return;
    if (!SQLBalBas::Module().RecordExist({GLOBAL.lActNo, GLOBAL.IYear})) return;
    LedgerBas::Periods balances{}, budgets{};
    double payment = 0;
    SQLBalBas::BALSQLRead(GLOBAL.lActNo, 2, GLOBAL.IYear, balances, budgets, payment);
    GLOBAL.dActBud = budgets;
    BudgetPayment = payment;
}

void NegateLiabBudgets() {
    if (GLOBAL.lActCode < 10000 || GLOBAL.lActCode > 19999) return;
    for (int i = 1; i <= 12; ++i) GLOBAL.dActBud[i] = -GLOBAL.dActBud[i];
}

bool WriteBudgets() {
    return SQLBalBas::BALSQLWrite(GLOBAL.lActNo, 2, GLOBAL.IYear, LedgerBas::Periods{}, GLOBAL.dActBud,
                                  GLOBAL.dActPayment);
}

}  // namespace SubALBBas
