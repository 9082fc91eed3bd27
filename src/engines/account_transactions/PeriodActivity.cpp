// What the walks of the transactions-by-account engine read once per call: every account's name, code and inactive
// flag, the year's balances, the period's transactions with their lines (one query), the activity and postings per
// account summed from them, the payees, and the class ranges of the chart index.
#include <QElapsedTimer>
#include <algorithm>
#include <set>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>

#include "app/CommonArea.h"
#include "app/Hourglass.h"
#include "app/Progress.h"
#include "chart/MemoPayeeTable.h"
#include "chart/PayeeTable.h"
#include "db/BooksPagesCheck.h"
#include "db/SqlExecutor.h"
#include "ledger/TransactionsTable.h"
#include "ledger/AccountsTable.h"
#include "ledger/BalancesTable.h"
#include "ledger/LedgerValues.h"
#include "ledger/LegacyAccounts.h"
#include "ledger/YearBalanceRows.h"
#include "pickers/AccountLookup.h"
#include "pickers/AccountQualifiers.h"
#include "report/RunNotices.h"
#include "platform/RecordSet.h"
#include "engines/account_transactions/AccountState.h"

namespace account_transactions {

namespace {

using ledger::CellIsNull;
using ledger::CellNumber;
using ledger::transactions::TransactionFields;

// The distribution columns of the period query and the columns of its order, read by position.
const platform::ColumnList& LineColumns() {
    static const platform::ColumnList columns(
        {QStringLiteral("t_Trans_No"), QStringLiteral("d_Dis_No"), QStringLiteral("d_Account_No"),
         QStringLiteral("d_Amount"), QStringLiteral("d_Memos"), QStringLiteral("t_Mth"), QStringLiteral("d_Line_No")});
    return columns;
}

QString CellText(const platform::RecordSet& rs, int position) {
    const platform::RecordSet::Cell* cell = rs.cellAt(position);
    if (!cell || cell->kind == platform::RecordSet::Cell::Null) return QString();
    if (cell->kind == platform::RecordSet::Cell::Text) return QString::fromUtf8(rs.textOf(*cell));
    const std::optional<QVariant> v = rs.valueAt(position);
    return v ? v->toString() : QString();
}

// The distribution line of the current row (its columns at `at`, in LineColumns' order), as its transaction's chain
// holds it.
ChainLine LineOfRow(const platform::RecordSetPtr& rs, const std::vector<int>& at) {
    ChainLine l;
    l.disNo = long(CellNumber(*rs, at[1]));
    l.account = long(CellNumber(*rs, at[2]));
    l.amount = ledger::AmountCentsAt(rs, at[3], LineColumns().names().at(3));
    if (l.disNo < 0) l.memo = CellText(*rs, at[4]);
    return l;
}

// The first posting to an account outside the index in the period's order (month, transaction, then the
// transaction's postings in turn), for a sum that reads the rows in another order: its message comes once the sum is
// read, naming the account the period's order meets first.
struct FirstNotInIndex {
    double month = 0, transNo = 0;  // of the transaction being posted
    int posting = 0;                // the transaction's postings so far
    bool found = false;
    std::tuple<double, double, int> at;
    long account = 0;
};

// Posts an amount to an account's activity and its postings of the month; an account outside 0..highest gets the
// not-in-index message once per call instead (when the sum reads another order than the period's, once it is read).
void AddAccountAmount(EngineState& s, long account, double amount, int month, FirstNotInIndex* later = nullptr) {
    if (later) ++later->posting;
    if (account < 0 || account > s.highestAct) {
        if (!later) {
            ledger::legacy::account_index::ActNotInIndexMsg(account, s.actNotInIndexShown);
        } else if (const auto at = std::make_tuple(later->month, later->transNo, later->posting);
                   !later->found || at < later->at) {
            later->found = true;
            later->at = at;
            later->account = account;
        }
        return;
    }
    bool added = false;
    const auto k = size_t(s.activitySlots.add(account, &added));
    if (added) {
        s.activity.push_back(0);
        s.postings.push_back({});
    }
    s.activity[k] += amount;
    if (month >= 0 && month <= 12) ++s.postings[k][size_t(month)];
}

void PostTransactionSides(EngineState& s, const PeriodTransaction& p, FirstNotInIndex* later = nullptr) {
    const TransactionFields& t = p.t;
    if (t.journalNo != t.accountNo) {
        if (t.checkNo < 0) {
            AddAccountAmount(s, t.journalNo, t.amount, t.mth, later);
            AddAccountAmount(s, t.accountNo, -t.amount, t.mth, later);
        } else {
            AddAccountAmount(s, t.journalNo, -t.amount, t.mth, later);
            AddAccountAmount(s, t.accountNo, t.amount, t.mth, later);
        }
    } else {
        AddAccountAmount(s, t.accountNo, t.checkNo < 0 ? t.amount : -t.amount, t.mth, later);
    }
    for (const ChainLine& l : p.chain)
        if (l.disNo > 0) AddAccountAmount(s, l.account, l.amount, t.mth, later);
}

// The progress window's "Transactions" at a percentage, asked every 1,024 rows (asking at every row would cost more
// than the sum); false when the user cancelled.
bool ShowSumProgress(EngineState& s, long consumed, int16_t percent, int16_t& lastPercent) {
    if ((consumed & 1023) != 0 || percent == lastPercent) return true;
    lastPercent = percent;
    bool abort = false;
    app::UpdateProgress(QStringLiteral("Transactions"), percent, abort);
    if (abort) s.cancelled = true;
    return !abort;
}

// The period's activity and postings of every account summed as the rows are read, a part at a time in the order of
// the table's key (no sort, and never the whole year held): the sums of whole cents do not depend on the order, and
// a transaction's lines are put in their order before it is posted.
void SumPeriodActivity(EngineState& s) {
    db::StatementParts parts;
    int found = 0;
    ledger::transactions::TRNSQLMonthRangeLinesParts(s.fromMonth, s.toMonth, parts, found);
    s.rowsKept = false;
    s.txnsAccount = 0;
    auto summed = [&] {
        s.txnsLoaded = true;
        s.activitySummed = true;
    };
    if (found == 0) return summed();
    platform::RecordSetPtr rs(parts.part(), [](platform::RecordSet*) {});
    const std::vector<int>& at = rs->columnPositions(LineColumns());
    // The rows of one part are counted; past one part the progress tells the months reached of the period's.
    const bool onePart = !parts.more();
    const long total = std::max<long>(1, rs->RecordCount());
    const int firstMonth = std::max(s.fromMonth, 1),
              months = std::max((s.toMonth > 0 ? s.toMonth : 12) - firstMonth + 1, 1);
    int lastMonth = 0;
    long consumed = 0;
    int16_t lastPercent = -1;
    FirstNotInIndex firstNotInIndex;
    PeriodTransaction current;
    std::vector<std::pair<double, ChainLine>> lines;  // the transaction's lines by their line number
    double transKey = 0;
    bool haveCurrent = false;
    auto finish = [&]() {
        if (!haveCurrent) return;
        if (current.t.status != 0) {
            std::stable_sort(lines.begin(), lines.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            for (auto& [lineNo, l] : lines) current.chain.push_back(std::move(l));
            firstNotInIndex.transNo = transKey;
            firstNotInIndex.posting = 0;
            PostTransactionSides(s, current, &firstNotInIndex);
        }
        current = PeriodTransaction();
        lines.clear();
        haveCurrent = false;
    };
    auto tellNotInIndex = [&] {
        if (firstNotInIndex.found)
            ledger::legacy::account_index::ActNotInIndexMsg(firstNotInIndex.account, s.actNotInIndexShown);
    };
    do {
        for (; !rs->eof(); rs->MoveNext()) {
            const double key = CellNumber(*rs, at[0]);
            const long transNo = long(key);
            if (!haveCurrent || transNo != current.t.transNo) {
                finish();
                int readFound = -1;
                ledger::transactions::TRNSQLReadFromRS(rs, current.t, readFound, -1);
                current.t.transNo = transNo;
                transKey = key;
                firstNotInIndex.month = CellNumber(*rs, at[5]);
                lastMonth = std::max(lastMonth, current.t.mth);
                haveCurrent = true;
            }
            if (!CellIsNull(*rs, at[1])) {
                ChainLine l = LineOfRow(rs, at);
                if (l.disNo != 0) lines.emplace_back(CellIsNull(*rs, at[6]) ? -std::numeric_limits<double>::infinity()
                                                                            : CellNumber(*rs, at[6]),
                                                     std::move(l));
            }
            ++consumed;
            const double done = onePart ? double(consumed) / double(total)
                                        : double(std::clamp(lastMonth - firstMonth + 1, 0, months)) / double(months);
            if (!ShowSumProgress(s, consumed, int16_t(std::lround(done * 100.0)), lastPercent)) {
                tellNotInIndex();
                return;
            }
        }
    } while (parts.more() && parts.Next());
    finish();
    tellNotInIndex();
    summed();
}

void SizeTables(EngineState& s) {
    // Sized by the account index, not the Accounts table: an account the index has lost (an index to rebuild) is
    // told with the "not in index" box rather than posted to an account no walk of the index would show.
    s.highestAct = ledger::legacy::HighestActNo();
    s.activitySlots.clear();
    s.activity.clear();
    s.postings.clear();
}

}  // namespace

void LoadAccountCache(EngineState& s) {
    // One account's listing reads the accounts it names (ReadAccountsOf), not every account.
    if (s.accountsLoaded || s.narrowAccounts) return;
    s.accounts.clear();
    s.balancesCached = false;
    ledger::accounts::ForEachAccount([&](const ledger::accounts::AccountRow& row) {
        CachedAccount& a = s.accounts[row.number];
        a.name = row.name;
        a.code = row.code;
        a.inactive = pickers::IsAccountInactive(row.startYear, row.deleteYear);
    });
    s.accountsLoaded = true;
}

void LoadBalanceCache(EngineState& s) {
    if (s.balancesCached) return;
    LoadAccountCache(s);
    platform::RecordSetPtr rs;
    int found = 0;
    ledger::balances::BALSQLRangeExist(rs, s.ctx.year, found);
    bool anyRow = false;
    while (found) {
        long account = 0;
        ledger::Periods bal{}, bud{};
        double payment = 0;
        ledger::balances::BALSQLReadNextAllMonths(rs, account, 3, bal, bud, payment, found);
        if (!found) break;
        CachedAccount& a = s.accounts[account];
        a.bal = bal;
        a.hasBalances = true;
        anyRow = true;
    }
    ledger::balances::BALSQLCloseRS(rs);
    // A year with accounts but without one Balances row lost its balances: its registers open at .00.
    if (!anyRow && !s.accounts.empty()) report::AddMissingBalancesNotice(s.ctx.entityNo, s.ctx.year);
    // Accounts without a Balances row of the year hold zeros; one that should hold a row is named.
    std::vector<long> withoutRow;
    for (auto& [number, a] : s.accounts) {
        if (!a.hasBalances) withoutRow.push_back(number);
        a.hasBalances = true;
    }
    if (anyRow) ledger::balances::NoteAccountsWithoutRow(s.ctx.year, withoutRow);
    s.balancesCached = true;
}

namespace {

// Which of the entity's accounts hold no Balances row of the year: whether the year holds any row, whether the
// entity has any account, and the numbers of the accounts without their row.
struct AccountsWithoutRow {
    bool anyRow = false, anyAccount = false;
    std::vector<long> numbers;
};

QString AccountsWithoutRowText(const AccountsWithoutRow& r) {
    QStringList words = {r.anyRow ? QStringLiteral("rows") : QStringLiteral("norows"),
                         r.anyAccount ? QStringLiteral("accounts") : QStringLiteral("noaccounts")};
    for (long n : r.numbers) words << QString::number(n);
    return words.join(u' ');
}

std::optional<AccountsWithoutRow> AccountsWithoutRowOf(const QString& text) {
    const QStringList words = text.split(u' ');
    if (words.size() < 2) return std::nullopt;
    AccountsWithoutRow r;
    if (words[0] == QLatin1String("rows"))
        r.anyRow = true;
    else if (words[0] != QLatin1String("norows"))
        return std::nullopt;
    if (words[1] == QLatin1String("accounts"))
        r.anyAccount = true;
    else if (words[1] != QLatin1String("noaccounts"))
        return std::nullopt;
    for (qsizetype i = 2; i < words.size(); ++i) {
        bool ok = false;
        const long n = words[i].toLong(&ok);
        if (!ok || n <= 0 || (!r.numbers.empty() && n <= r.numbers.back())) return std::nullopt;
        r.numbers.push_back(n);
    }
    if (!r.anyAccount && !r.numbers.empty()) return std::nullopt;
    return r;
}

// Read from the books: the numbers of the entity's accounts and of the year's Balances rows, each alone. What was
// found is remembered for the books file as it is, so that a later run on unchanged books reads neither.
AccountsWithoutRow ReadAccountsWithoutRow(long entity, int year) {
    const QString stamp = db::SettledBooksStamp();
    const QString key = QStringLiteral("accounts without a Balances row of entity %1 year %2").arg(entity).arg(year);
    if (const std::optional<QString> remembered = db::RememberedBooksFact(stamp, key))
        if (const std::optional<AccountsWithoutRow> r = AccountsWithoutRowOf(*remembered)) return *r;
    std::set<long> withRow, accounts;
    const bool rowsRead = db::ForEachRow(
        QStringLiteral("SELECT Account_No FROM Balances WHERE Entity_No = ") + QString::number(entity) +
            QStringLiteral(" AND Yr = ") + QString::number(year) + QStringLiteral(" AND Account_No > 0"),
        [&](const platform::RecordSetPtr& rs) { withRow.insert(long(rs->Field(0).toLongLong())); });
    const bool accountsRead = db::ForEachRow(
        QStringLiteral("SELECT Account_No FROM Accounts WHERE Entity_No = ") + QString::number(entity) +
            QStringLiteral(" AND Account_No > 0"),
        [&](const platform::RecordSetPtr& rs) { accounts.insert(long(rs->Field(0).toLongLong())); });
    AccountsWithoutRow r;
    r.anyRow = !withRow.empty();
    r.anyAccount = !accounts.empty();
    for (long n : accounts)
        if (!withRow.count(n)) r.numbers.push_back(n);
    // A short list is remembered; books with thousands of accounts without their row are read again.
    if (rowsRead && accountsRead && r.numbers.size() <= 2000)
        db::RememberBooksFact(stamp, key, AccountsWithoutRowText(r));
    return r;
}

}  // namespace

void NoteBalancesOfShownAccounts(EngineState& s) {
    if (s.balancesCached) return;
    LoadAccountCache(s);
    const AccountsWithoutRow r = ReadAccountsWithoutRow(s.ctx.entityNo, s.ctx.year);
    // As the read of every row names them: a year without a row at all, or the accounts without their row (which
    // read as zeros); the others' rows are read as their accounts are shown.
    if (!r.anyRow && (r.anyAccount || !s.accounts.empty()))
        report::AddMissingBalancesNotice(s.ctx.entityNo, s.ctx.year);
    s.yearWithoutRows = !r.anyRow;
    s.accountsWithoutRow = std::set<long>(r.numbers.begin(), r.numbers.end());
    std::vector<long> withoutRow;
    for (long number : r.numbers) {
        const auto it = s.accounts.find(number);
        if (it == s.accounts.end() || !it->second.hasBalances) withoutRow.push_back(number);
    }
    for (auto& [number, a] : s.accounts)
        if (!a.hasBalances && (s.yearWithoutRows ? a.inTable : s.accountsWithoutRow.count(number) > 0)) {
            a.bal = {};
            a.hasBalances = true;
        }
    if (r.anyRow) ledger::balances::NoteAccountsWithoutRow(s.ctx.year, withoutRow);
    s.balancesCached = true;
}

void ReadAccountsOf(EngineState& s, const std::vector<long>& numbers) {
    std::vector<long> wanted;
    for (long n : numbers) {
        const auto it = s.accounts.find(n);
        if (it == s.accounts.end() || !it->second.read) wanted.push_back(n);
    }
    if (wanted.empty()) return;
    ledger::accounts::ForEachAccountOf(wanted, [&](const ledger::accounts::AccountRow& row) {
        CachedAccount& a = s.accounts[row.number];
        a.name = row.name;
        a.code = row.code;
        a.inactive = pickers::IsAccountInactive(row.startYear, row.deleteYear);
        a.read = a.inTable = true;
    });
    for (long n : wanted) {
        CachedAccount& a = s.accounts[n];
        if (a.read) continue;
        // No account of the table (the special records -1 and 0, or a number the books lost): read as a miss is.
        ledger::accounts::ACTSQLReadName(n, a.name);
        ledger::accounts::ACTSQLReadCode(n, a.code);
        a.read = true;
    }
}

const CachedAccount& AccountFromCache(EngineState& s, long number, bool withBalances) {
    if (s.narrowAccounts)
        ReadAccountsOf(s, {number});
    else
        LoadAccountCache(s);
    CachedAccount& a = s.accounts[number];
    if (!s.narrowAccounts && a.name.isEmpty() && a.code == 0 && !a.hasBalances) {
        // A miss (the special records -1 and 0, or an account added meanwhile): read it once.
        ledger::accounts::ACTSQLReadName(number, a.name);
        ledger::accounts::ACTSQLReadCode(number, a.code);
    }
    // One account's listing reads the Balances row of the account it lists; an account its lines name is read for
    // its name and kind alone, but for one the Accounts table lacks (its missing row is named as before).
    if (!a.hasBalances && (withBalances || !s.narrowAccounts || !a.inTable)) {
        if (s.narrowAccounts && s.balancesCached && a.inTable &&
            (s.yearWithoutRows || s.accountsWithoutRow.count(number) > 0)) {
            a.bal = {};
        } else {
            ledger::Periods bud{};
            double payment = 0;
            ledger::balances::BALSQLRead(number, 3, s.ctx.year, a.bal, bud, payment);
        }
        a.hasBalances = true;
    }
    return a;
}

void LoadPeriodTransactions(EngineState& s, bool keepRows, long onlyAccount) {
    if (onlyAccount < 0) onlyAccount = 0;
    if (s.txnsLoaded && (s.rowsKept || !keepRows) && (s.txnsAccount == 0 || s.txnsAccount == onlyAccount)) return;
    SizeTables(s);
    s.txns.clear();
    s.txnsOfAccount.clear();
    app::PleaseWaitRefresh();
    platform::RecordSetPtr rs;
    int found = 0;
    ledger::transactions::TRNSQLMonthRangeLinesExist(s.fromMonth, s.toMonth, rs, found, onlyAccount);
    s.rowsKept = keepRows;
    s.txnsAccount = onlyAccount;
    if (!rs || !rs->isOpen()) {
        s.txnsLoaded = true;
        s.activitySummed = onlyAccount == 0;
        return;
    }
    const long rows = rs->RecordCount();
    const long total = std::max<long>(1, rows);
    const std::vector<int>& at = rs->columnPositions(LineColumns());
    // The rows come in no order: they are taken by month, transaction and line (the one row of a transaction without
    // lines has no line number), the order a sort by the server would give, here without the server's sorter.
    struct RowKey {
        double month, transNo, line;
        long row;
    };
    std::vector<RowKey> order;
    order.reserve(size_t(rows));
    for (long r = 1; r <= rows; ++r) {
        rs->setAbsolutePosition(r);
        const bool noLine = CellIsNull(*rs, at[6]);
        order.push_back({CellNumber(*rs, at[5]), CellNumber(*rs, at[0]),
                         noLine ? -std::numeric_limits<double>::infinity() : CellNumber(*rs, at[6]), r});
    }
    std::sort(order.begin(), order.end(), [](const RowKey& a, const RowKey& b) {
        return std::tie(a.month, a.transNo, a.line, a.row) < std::tie(b.month, b.transNo, b.line, b.row);
    });
    // The kept transactions take their room once: as many as the transactions the rows hold (an upper bound when
    // one account's listing keeps only its own), where growing by doubling held the old and the new room together at
    // the height of the read.
    if (keepRows) {
        size_t transactions = 0;
        double lastTransNo = std::numeric_limits<double>::quiet_NaN();
        for (const RowKey& key : order) {
            if (!(key.transNo == lastTransNo)) ++transactions;
            lastTransNo = key.transNo;
        }
        s.txns.reserve(transactions);
    }
    long consumed = 0;
    int16_t lastPercent = -1;
    PeriodTransaction current;
    bool haveCurrent = false;
    auto finish = [&]() {
        if (!haveCurrent) return;
        if (current.t.status != 0) {
            PostTransactionSides(s, current);
            if (keepRows) {
                const int index = int(s.txns.size());
                std::vector<long> touched = {current.t.journalNo, current.t.accountNo};
                for (const ChainLine& l : current.chain)
                    if (l.disNo > 0) touched.push_back(l.account);
                std::sort(touched.begin(), touched.end());
                touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
                if (onlyAccount > 0) {
                    // One account's listing keeps its own transactions and nothing of the others.
                    if (std::binary_search(touched.begin(), touched.end(), onlyAccount)) {
                        s.txnsOfAccount[onlyAccount].push_back(index);
                        s.txns.push_back(std::move(current));
                    }
                } else {
                    for (long account : touched) s.txnsOfAccount[account].push_back(index);
                    s.txns.push_back(std::move(current));
                }
            }
        }
        current = PeriodTransaction();
        haveCurrent = false;
    };
    for (const RowKey& key : order) {
        rs->setAbsolutePosition(key.row);
        const long transNo = long(CellNumber(*rs, at[0]));
        if (!haveCurrent || transNo != current.t.transNo) {
            finish();
            int readFound = -1;
            ledger::transactions::TRNSQLReadFromRS(rs, current.t, readFound, -1);
            current.t.transNo = transNo;
            haveCurrent = true;
        }
        if (!CellIsNull(*rs, at[1])) {
            ChainLine l = LineOfRow(rs, at);
            if (l.disNo != 0) current.chain.push_back(std::move(l));
        }
        ++consumed;
        if (!ShowSumProgress(s, consumed, int16_t(std::lround(double(consumed) / double(total) * 100.0)),
                             lastPercent))
            return;
    }
    finish();
    ledger::transactions::TRNSQLCloseRS(rs);
    s.txnsLoaded = true;
    s.activitySummed = onlyAccount == 0;
}

void SumTransactionsByAccount(EngineState& s, bool) {
    if (s.activitySummed) return;
    SizeTables(s);
    s.txns.clear();
    s.txnsOfAccount.clear();
    app::PleaseWaitRefresh();
    SumPeriodActivity(s);
}

void FindClassRanges(EngineState& s) {
    const long n = s.ctx.chart.count();
    s.nAssetFirst = 1;
    s.nAssetLast = s.nLiabFirst = s.nLiabLast = s.nIncomeFirst = s.nIncomeLast = s.nExpenseFirst = 0;
    s.nExpenseLast = n;
    s.nAssetCount = s.nLiabCount = s.nIncomeCount = s.nExpenseCount = 0;
    bool liab = false, income = false, expense = false;
    for (long j = 1; j <= n && size_t(j) < s.ctx.chart.ICOAIdxType.size(); ++j) {
        const int type = s.ctx.chart.ICOAIdxType[size_t(j)];
        const long code = s.ctx.chart.lCOAIdxCode[size_t(j)];
        if (type < 4) {
            if (code == 10000) {
                s.nAssetLast = j - 1;
                s.nLiabFirst = j;
                liab = true;
            } else if (code == 20000) {
                s.nLiabLast = j - 1;
                s.nIncomeFirst = j;
                income = true;
            } else if (code == 30000) {
                s.nIncomeLast = j - 1;
                s.nExpenseFirst = j;
                expense = true;
            }
        } else if (type == 4) {
            if (code < 10000)
                ++s.nAssetCount;
            else if (code < 20000)
                ++s.nLiabCount;
            else if (code < 30000)
                ++s.nIncomeCount;
            else
                ++s.nExpenseCount;
        }
    }
    // A class the chart does not have leaves an empty range.
    if (!liab) s.nLiabFirst = s.nAssetLast + 1;
    if (!income) s.nIncomeFirst = s.nLiabLast + 1;
    if (!expense) s.nExpenseFirst = n + 1;
}

void LoadPayees(EngineState& s) {
    if (s.payeesLoaded) return;
    s.payees.clear();
    s.payeeOrder.clear();
    platform::RecordSetPtr rs;
    bool found = false;
    chart::payees::PAYSQLRangeExist(rs, found);
    while (found) {
        int32_t payNo = 0;
        QString name, payFor;
        int16_t payeePayor = 0, md = 0, howOften = 0, howOftenNo = 0, dueDate = 0, setNo = 0;
        chart::payees::PAYSQLReadNext(rs, payNo, name, payFor, payeePayor, md, howOften, howOftenNo, dueDate, setNo,
                                      found);
        if (!found) break;
        s.payees[payNo] = {name, payFor};
        s.payeeOrder.push_back(payNo);
    }
    chart::payees::PAYSQLCloseRS(rs);
    // The summary lists payees in the display order of the payee index when the entity's index is loaded. An entry
    // names the payee of its absolute value (the index marks some payees negative); 0 names none, and a payee the
    // index holds twice is listed once.
    const long n = GLOBAL.lPayIdx.empty() ? 0 : std::min<long>(GLOBAL.lPayIdx[0], long(GLOBAL.lPayIdx.size()) - 1);
    if (n > 0) {
        s.payeeOrder.clear();
        std::set<long> seen;
        for (long i = 1; i <= n; ++i) {
            const long payNo = std::abs(long(GLOBAL.lPayIdx[size_t(i)]));
            if (payNo > 0 && seen.insert(payNo).second) s.payeeOrder.push_back(payNo);
        }
    }
    s.payeesLoaded = true;
}

QString PayeeName(EngineState& s, long payNo) {
    if (payNo < 0) {
        auto it = s.memoPayees.find(payNo);
        if (it == s.memoPayees.end())
            it = s.memoPayees.emplace(payNo, chart::memo_payees::MemoPayeeName(int32_t(payNo), s.ctx.year)).first;
        return it->second;
    }
    LoadPayees(s);
    auto it = s.payees.find(payNo);
    if (it != s.payees.end()) return it->second.name;
    // A payee deleted under its transactions: no name, and the run's notice says why.
    chart::payees::NoteMissingPayee(payNo, s.ctx.year);
    return QString();
}

QString PayeeFor(EngineState& s, long payNo) {
    if (payNo < 0) return QString();
    LoadPayees(s);
    auto it = s.payees.find(payNo);
    return it == s.payees.end() ? QString() : it->second.payFor;
}

bool PassesAccountFilters(const EngineState& s, const QString& name, long position) {
    if (!s.ctx.accountQualifier.trimmed().isEmpty() && !pickers::AccountNamePassesQualifier(name)) return false;
    return s.ctx.chartSelectionPasses(position);
}

}  // namespace account_transactions
