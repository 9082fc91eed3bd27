/*
 * Loads generated books into memory and either checks them against themselves or prints their
 * figures as Markdown. Load does the reading for both: it walks the transactions with their
 * distribution lines, notes broken links and sums the postings by entity, account, year and month.
 * CheckBooks then holds the stored balances against openings plus postings, and the net income
 * rows and index tables against what they summarise. FiguresMarkdown recomputes yearly figures
 * from the postings and keeps no problems. Amounts are whole cents with debits positive, so sums
 * can be compared exactly.
 */
#include "generator/BookCheck.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "generator/BookDatabase.h"

namespace books {

namespace {

using Cents = qint64;
// Rounds rather than truncates, since a stored amount need not be exact in binary: 0.29 * 100
// comes out just under 29 and would otherwise lose a cent.
Cents ToCents(const QVariant& v) { return std::llround(v.toDouble() * 100.0); }

// Forward-only has to be set before exec to take effect; the result can then be walked once with
// next(). A failed query throws BookError, so callers need not test for errors.
QSqlQuery Run(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql)) throw BookError(("check query failed: " + q.lastError().text() + " " + sql).toStdString());
    return q;
}

// The code decides how an account is treated: below 10000 assets, below 13000 liabilities, below
// 20000 equity, below 30000 income, and expenses from there on.
struct AccountInfo {
    long code = 0;
    QString name;
};
using AcctKey = std::pair<int, long>;            // entity, account
using YearKey = std::tuple<int, long, int>;      // entity, account, year

// What Load gathers. A balances row holds the opening in cell 0 and the running balance after each
// month in 1..12, while a postings row holds the movement of each month alone. The balances row of
// account -1 differs: cell 0 is the net income of earlier years, 1..12 the net income of the year
// to date, with income positive.
struct Books {
    std::map<AcctKey, AccountInfo> accounts;
    std::map<YearKey, std::array<Cents, 13>> postings;  // cell 0 unused; 1..12 the months
    std::map<YearKey, std::array<Cents, 13>> balances;
    std::set<int> entities;
    std::map<int, QString> entityNames;
    std::set<int> years;
    QStringList problems;
    int limit = 50;
    // Problems past the limit are dropped without a sign, so a list as long as the limit may be
    // incomplete. A limit of 0 keeps none.
    void problem(const QString& p) {
        if (problems.size() < limit) problems << p;
    }
};

// These accounts start each year at zero; the others carry their closing balance into the next
// year.
bool IsIncomeStatement(long code) { return code >= 20000; }

// Accounts, lines, payees and memos are read before the transactions, because the walk over the
// transactions looks each of them up.
void Load(QSqlDatabase& db, Books& b) {
    auto q = Run(db, QStringLiteral("SELECT Entity_No, Entity_Name FROM Entity"));
    while (q.next()) {
        b.entities.insert(q.value(0).toInt());
        b.entityNames[q.value(0).toInt()] = q.value(1).toString();
    }
    q = Run(db, QStringLiteral("SELECT Entity_No, Account_No, Account_Code, Account_Name FROM Accounts"));
    while (q.next()) b.accounts[{q.value(0).toInt(), q.value(1).toLongLong()}] = {long(q.value(2).toLongLong()), q.value(3).toString()};

    // Transactions and their lines, walked together in key order.
    struct DisRow { long disNo, line, account, ptr; Cents amount; };
    // Lines grouped by entity, year and transaction. The query's order by Line_No matters: the
    // chain walk expects line k + 1 at position k.
    std::map<std::tuple<int, int, long>, std::vector<DisRow>> lines;
    q = Run(db, QStringLiteral("SELECT Entity_No, Yr, Trans_No, Line_No, Dis_No, Account_No, Amount, Dis_Ptr "
                               "FROM Distributions ORDER BY Entity_No, Yr, Trans_No, Line_No"));
    while (q.next())
        lines[{q.value(0).toInt(), q.value(1).toInt(), long(q.value(2).toLongLong())}].push_back(
            {long(q.value(4).toLongLong()), long(q.value(3).toLongLong()), long(q.value(5).toLongLong()),
             long(q.value(7).toLongLong()), ToCents(q.value(6))});

    // Memo payees and memos are numbered within an entity's year, payees within the entity alone,
    // hence the different keys.
    std::set<std::tuple<int, int, long>> memoPayees, memos;
    std::set<std::pair<int, long>> payees;
    auto mp = Run(db, QStringLiteral("SELECT Entity_No, Yr, Memo_Pay_No FROM MemoPayees"));
    while (mp.next()) memoPayees.insert({mp.value(0).toInt(), mp.value(1).toInt(), long(mp.value(2).toLongLong())});
    auto me = Run(db, QStringLiteral("SELECT Entity_No, Yr, Memo_No FROM Memos"));
    while (me.next()) memos.insert({me.value(0).toInt(), me.value(1).toInt(), long(me.value(2).toLongLong())});
    auto pa = Run(db, QStringLiteral("SELECT Entity_No, Pay_No FROM Payee"));
    while (pa.next()) payees.insert({pa.value(0).toInt(), long(pa.value(1).toLongLong())});

    // Adds to one month's cell. A missing account is reported and nothing is posted, so it cannot
    // show up again among the postings without a balances row. A new key starts with all thirteen
    // cells at zero.
    auto post = [&](int e, long account, int year, int month, Cents amount, const QString& where) {
        if (!b.accounts.count({e, account})) {
            b.problem(QStringLiteral("%1 posts to account %2, which does not exist").arg(where).arg(account));
            return;
        }
        b.postings[{e, account, year}][size_t(month)] += amount;
    };
    q = Run(db, QStringLiteral("SELECT Entity_No, Yr, Trans_No, Mth, Journal_No, Check_No, Account_No, Amount, "
                               "Dis_No, Status, Pay_No, InvMemo_No FROM Transactions ORDER BY Entity_No, Yr, Trans_No"));
    // Filled before the status test below, so lines of a status 0 transaction do not count as
    // orphans.
    std::set<std::tuple<int, int, long>> seen;
    while (q.next()) {
        const int e = q.value(0).toInt(), y = q.value(1).toInt(), m = q.value(3).toInt();
        const long trans = long(q.value(2).toLongLong()), journal = long(q.value(4).toLongLong());
        const long check = long(q.value(5).toLongLong()), account = long(q.value(6).toLongLong());
        const long disNo = long(q.value(8).toLongLong()), payNo = long(q.value(10).toLongLong());
        const long invMemo = long(q.value(11).toLongLong());
        const Cents amount = ToCents(q.value(7));
        const int status = q.value(9).toInt();
        const QString where = QStringLiteral("entity %1 year %2 transaction %3").arg(e).arg(y).arg(trans);
        b.years.insert(y);
        seen.insert({e, y, trans});
        if (m < 1 || m > 12) b.problem(where + QStringLiteral(" has month %1").arg(m));
        // The sign of Pay_No picks the table: 12 is payee 12 of the entity, -12 is memo payee 12
        // of that year, and 0 names nobody.
        if (payNo > 0 && !payees.count({e, payNo})) b.problem(where + QStringLiteral(" names a missing payee"));
        if (payNo < 0 && !memoPayees.count({e, y, -payNo})) b.problem(where + QStringLiteral(" names a missing memo payee"));
        if (invMemo > 0 && !memos.count({e, y, invMemo})) b.problem(where + QStringLiteral(" names a missing memo"));
        const auto it = lines.find({e, y, trans});
        // Stands in for a transaction without lines, so that ls can refer to a vector in both
        // cases without copying one.
        const std::vector<DisRow> none;
        const auto& ls = it == lines.end() ? none : it->second;
        // The chain: the transaction's Dis_No tells the kind of line 1, each line's Dis_Ptr the kind of the next.
        long ptr = disNo;
        Cents lineSum = 0;
        size_t k = 0;
        for (; ptr != 0; ++k) {
            // Stops at a missing or misnumbered line and leaves k on it, so k never exceeds the
            // number of lines.
            if (k >= ls.size() || ls[k].line != long(k + 1)) {
                b.problem(where + QStringLiteral(" chain runs past its lines"));
                break;
            }
            if ((ptr > 0) != (ls[k].disNo > 0)) b.problem(where + QStringLiteral(" line %1 is not of the kind its pointer says").arg(k + 1));
            if (ptr > 0) lineSum += ls[k].amount;
            else if (ls[k].account != 0 || ls[k].amount != 0) b.problem(where + QStringLiteral(" memo line %1 carries an amount").arg(k + 1));
            // A split's lines carry the other side of the register's own amount: a line to the register's own
            // account is none a register writes (the trial balances would count it, the account listings not).
            if (ptr > 0 && ls[k].account == journal)
                b.problem(where + QStringLiteral(" line %1 names its own register").arg(k + 1));
            ptr = ls[k].ptr;
        }
        // Catches lines left over after the chain's end, and also those behind a numbering gap
        // that stopped the walk.
        if (k != ls.size()) b.problem(where + QStringLiteral(" has lines outside its chain"));
        // A transaction whose account is its own register is a split. For 100.00 with a check
        // number of 0 or more the register gets -10000, so lines such as 6000 and 4000 must add up
        // to +10000; with a negative check number they must add up to -10000.
        if (journal == account) {
            if (lineSum != (check < 0 ? -amount : amount)) b.problem(where + QStringLiteral(" split lines do not add up"));
        } else if (lineSum != 0) {
            b.problem(where + QStringLiteral(" has amount lines but is not split"));
        }
        if (status == 0) continue;  // the reports pass over status 0
        // A negative check number debits the register, any other credits it. The other account
        // gets the opposite sign, except in a split, where the amount lines below carry that side
        // and a second posting would cancel the first.
        post(e, journal, y, m, check < 0 ? amount : -amount, where);
        if (journal != account) post(e, account, y, m, check < 0 ? -amount : amount, where);
        for (size_t i = 0; i < k && i < ls.size(); ++i)
            if (ls[i].disNo > 0) post(e, ls[i].account, y, m, ls[i].amount, where);
    }
    for (const auto& [key, ls] : lines)
        if (!seen.count(key))
            b.problem(QStringLiteral("distribution lines of entity %1 year %2 transaction %3 have no transaction")
                          .arg(std::get<0>(key)).arg(std::get<1>(key)).arg(std::get<2>(key)));

    QString cols = QStringLiteral("Entity_No, Account_No, Yr");
    for (int i = 0; i <= 12; ++i) cols += QStringLiteral(", Balance%1").arg(i);
    q = Run(db, QStringLiteral("SELECT %1 FROM Balances").arg(cols));
    while (q.next()) {
        std::array<Cents, 13> v{};
        for (int i = 0; i <= 12; ++i) v[size_t(i)] = ToCents(q.value(3 + i));
        b.balances[{q.value(0).toInt(), long(q.value(1).toLongLong()), q.value(2).toInt()}] = v;
        // Years are taken from balances too, so a year without transactions is still checked.
        b.years.insert(q.value(2).toInt());
    }
}

// Row 0 is a header whose value counts the entries, and the entries are numbered from 1 without
// gaps: three entries make four rows, with 3 in the header. A repeated number also shows as a gap.
// An entity with no rows in the table is not reported.
void CheckIndex(QSqlDatabase& db, Books& b, const QString& table, const QString& countColumn) {
    std::map<int, std::vector<std::pair<long, long>>> rows;  // entity -> (index, value)
    auto q = Run(db, QStringLiteral("SELECT Entity_No, Index_No, %1 FROM %2 ORDER BY Entity_No, Index_No").arg(countColumn, table));
    while (q.next()) rows[q.value(0).toInt()].push_back({long(q.value(1).toLongLong()), long(q.value(2).toLongLong())});
    for (const auto& [e, r] : rows) {
        if (r.empty() || r[0].first != 0 || r[0].second != long(r.size()) - 1)
            b.problem(QStringLiteral("%1 of entity %2: the header does not count its %3 entries").arg(table).arg(e).arg(r.size() - 1));
        for (size_t i = 1; i < r.size(); ++i)
            if (r[i].first != long(i)) {
                b.problem(QStringLiteral("%1 of entity %2 has a gap at %3").arg(table).arg(e).arg(i));
                break;
            }
    }
}

}  // namespace

// Returns the problems found, at most limit of them, in the order of the checks; throws BookError
// when a query fails.
QStringList CheckBooks(QSqlDatabase db, int limit) {
    Books b;
    b.limit = limit;
    Load(db, b);
    // Every stored balance against its opening and postings.
    for (const auto& [key, bal] : b.balances) {
        const auto [e, account, y] = key;
        // Account -1 holds net income, not postings, and is checked further down.
        if (account <= 0) continue;
        const QString where = QStringLiteral("entity %1 account %2 year %3").arg(e).arg(account).arg(y);
        const auto ait = b.accounts.find({e, account});
        if (ait == b.accounts.end()) {
            b.problem(where + QStringLiteral(": balances of an account that does not exist"));
            continue;
        }
        const bool is = IsIncomeStatement(ait->second.code);
        if (is && bal[0] != 0) b.problem(where + QStringLiteral(": an income or expense account opens the year at %1").arg(bal[0]));
        if (!is) {
            // The opening can only be compared when the year before has a row; the first year's
            // opening is taken as given.
            const auto prev = b.balances.find({e, account, y - 1});
            if (prev != b.balances.end() && prev->second[12] != bal[0])
                b.problem(where + QStringLiteral(": opens at %1 but closed the year before at %2").arg(bal[0]).arg(prev->second[12]));
        }
        const auto pit = b.postings.find(key);
        Cents run = bal[0];
        for (int m = 1; m <= 12; ++m) {
            run += pit == b.postings.end() ? 0 : pit->second[size_t(m)];
            // An opening of 10000 and a January posting of -2500 must give 7500 in month 1, and
            // 7500 again in a month without postings. The check stops at the first difference,
            // since later months would mostly repeat it.
            if (run != bal[size_t(m)]) {
                b.problem(where + QStringLiteral(": month %1 holds %2, its postings give %3").arg(m).arg(bal[size_t(m)]).arg(run));
                break;
            }
        }
    }
    for (const auto& [key, p] : b.postings) {
        // Months whose postings cancel out need no balances row; one month with a net movement
        // does.
        bool any = false;
        for (Cents c : p) any = any || c != 0;
        if (any && !b.balances.count(key))
            b.problem(QStringLiteral("entity %1 account %2 year %3: postings without a balances row")
                          .arg(std::get<0>(key)).arg(std::get<1>(key)).arg(std::get<2>(key)));
    }
    // Net income on account -1, and the balance sheet: assets less liabilities and equity accounts, less the net
    // income kept on -1, stays at the books' opening net worth.
    for (int e : b.entities) {
        // The reference worth is taken once per entity, at the opening of its first year with a
        // net income row, and kept across the years, so a drift between years shows as well.
        bool haveStart = false;
        Cents start = 0;
        for (int y : b.years) {
            const auto ni = b.balances.find({e, -1, y});
            if (ni == b.balances.end()) continue;
            std::array<Cents, 13> is{}, bs{};
            for (const auto& [key, bal] : b.balances) {
                if (std::get<0>(key) != e || std::get<2>(key) != y || std::get<1>(key) <= 0) continue;
                const auto ait = b.accounts.find({e, std::get<1>(key)});
                if (ait == b.accounts.end()) continue;
                // Balances are already cumulative, so cell m of each sum is the position at the
                // end of month m, and cell 0 the opening.
                for (int m = 0; m <= 12; ++m) (IsIncomeStatement(ait->second.code) ? is : bs)[size_t(m)] += bal[size_t(m)];
            }
            const QString where = QStringLiteral("entity %1 year %2").arg(e).arg(y);
            // Income is a credit and so negative in the accounts: income of -300000 and expenses
            // of 200000 sum to -100000, which the net income row must hold as +100000.
            for (int m = 1; m <= 12; ++m)
                if (ni->second[size_t(m)] != -is[size_t(m)]) {
                    b.problem(where + QStringLiteral(": net income of month %1 is %2, the accounts give %3").arg(m).arg(ni->second[size_t(m)]).arg(-is[size_t(m)]));
                    break;
                }
            // Cell 0 accumulates: 1000 from earlier years and 250 earned last year must open this
            // year at 1250.
            const auto prev = b.balances.find({e, -1, y - 1});
            if (prev != b.balances.end() && ni->second[0] != prev->second[0] + prev->second[12])
                b.problem(where + QStringLiteral(": prior years' net income does not carry forward"));
            for (int m = 0; m <= 12; ++m) {
                // Earning 100 in cash raises both the balance sheet sum and net income by 100, so
                // the difference stays put. At month 0 the year has earned nothing yet, and cell 0
                // is already subtracted, so it must not be taken twice.
                const Cents worth = bs[size_t(m)] - ni->second[0] - (m ? ni->second[size_t(m)] : 0);
                if (!haveStart) {
                    start = worth;
                    haveStart = true;
                } else if (worth != start) {
                    b.problem(where + QStringLiteral(": the balance sheet is out of balance by %1 at month %2").arg(worth - start).arg(m));
                    break;
                }
            }
        }
    }
    CheckIndex(db, b, QStringLiteral("COAIdx"), QStringLiteral("Account_Code"));
    CheckIndex(db, b, QStringLiteral("AccountIdx"), QStringLiteral("Account_No"));
    CheckIndex(db, b, QStringLiteral("PayeeIdx"), QStringLiteral("Pay_No"));
    return b.problems;
}

// Works on the absolute value and adds the sign last, so -5 gives -0.05 instead of losing its sign
// in the division. A comma goes before a digit when a multiple of three digits remains: 123456789
// gives 1,234,567.89.
static QString Money(Cents c) {
    const QString digits = QString::number(std::llabs(c) / 100);
    QString grouped;
    for (int i = 0; i < digits.size(); ++i) {
        if (i && (digits.size() - i) % 3 == 0) grouped += u',';
        grouped += digits[i];
    }
    return (c < 0 ? QStringLiteral("-") : QString()) + grouped + u'.' + QStringLiteral("%1").arg(std::llabs(c) % 100, 2, 10, QLatin1Char('0'));
}

QString FiguresMarkdown(QSqlDatabase db) {
    Books b;
    // Load still runs its checks, but nothing is kept; whoever wants the problems calls
    // CheckBooks.
    b.limit = 0;
    Load(db, b);
    QString out;
    for (int e : b.entities) {
        out += QStringLiteral("\n### Entity %1: %2\n").arg(e).arg(b.entityNames[e]);
        // Opening balances of the first year come from the Balances table (the books start there); everything
        // after is recomputed from the postings.
        std::map<long, Cents> carry;
        // These feed the cross-check row of the totals. With a starting worth of 1000, net income
        // of 200 and an equity account moving from 0 to -50, it gives 1000 + 200 + 50 = 1250, the
        // assets less liabilities of balanced books.
        Cents priorIncome = 0, startWorth = 0, startEquity = 0;
        bool first = true;
        for (int y : b.years) {
            out += QStringLiteral("\n#### %1\n\n| Account | No. | Opening | Postings | Closing |\n|---|---:|---:|---:|---:|\n").arg(y);
            Cents income = 0, expense = 0, assets = 0, liabilities = 0, equity = 0;
            for (const auto& [key, info] : b.accounts) {
                if (key.first != e || key.second <= 0) continue;
                const bool is = IsIncomeStatement(info.code);
                const auto bal = b.balances.find({e, key.second, y});
                Cents opening = 0;
                if (!is) opening = first ? (bal == b.balances.end() ? 0 : bal->second[0]) : carry[key.second];
                Cents posted = 0;
                const auto pit = b.postings.find({e, key.second, y});
                if (pit != b.postings.end())
                    for (int m = 1; m <= 12; ++m) posted += pit->second[size_t(m)];
                const Cents closing = opening + posted;
                if (!is) carry[key.second] = closing;
                // Liabilities are negative here, so adding them to the assets already gives net
                // worth.
                if (first && !is) startWorth += info.code < 13000 ? opening : 0;
                if (first && !is && info.code >= 13000) startEquity += opening;
                // Leaves out accounts with nothing to show for the year; one with a balances row
                // is listed even when its figures are all zero.
                if (opening == 0 && posted == 0 && bal == b.balances.end()) continue;
                out += QStringLiteral("| %1 | %2 | %3 | %4 | %5 |\n").arg(info.name).arg(key.second).arg(Money(opening), Money(posted), Money(closing));
                // The tests run from the highest codes down, then from the lowest up, so equity is
                // what remains between 13000 and 19999. Income and liabilities are subtracted to
                // turn their credit balances into positive totals.
                if (info.code >= 30000) expense += closing;
                else if (info.code >= 20000) income -= closing;
                else if (info.code < 10000) assets += closing;
                else if (info.code < 13000) liabilities -= closing;
                else equity += closing;
            }
            const Cents netIncome = income - expense;
            out += QStringLiteral("\n| Totals %1 | Amount |\n|---|---:|\n").arg(y);
            out += QStringLiteral("| Income | %1 |\n| Expenses | %2 |\n| Net income | %3 |\n").arg(Money(income), Money(expense), Money(netIncome));
            out += QStringLiteral("| Assets at year end | %1 |\n| Liabilities at year end | %2 |\n").arg(Money(assets), Money(liabilities));
            out += QStringLiteral("| Net worth at year end (assets less liabilities) | %1 |\n").arg(Money(assets - liabilities));
            out += QStringLiteral("| Equity accounts at year end (debit positive) | %1 |\n").arg(Money(equity));
            out += QStringLiteral("| Net income of the years before | %1 |\n").arg(Money(priorIncome));
            // Balanced books: this equals the net worth above.
            out += QStringLiteral("| Opening net worth + net income to date - change of equity accounts | %1 |\n")
                       .arg(Money(startWorth + priorIncome + netIncome - (equity - startEquity)));
            // Added only after the totals are written, because the row for the years before must
            // leave out the current year.
            priorIncome += netIncome;
            first = false;
        }
    }
    // Realised gains: lots sold, from the accounts' sale figures.
    out += QStringLiteral("\n### Lots sold\n\n| Entity | Account | No. | Bought | Sold | Quantity | Proceeds | Tax basis | Gain |\n|---:|---|---:|---|---|---:|---:|---:|---:|\n");
    // A missing sale date fails this comparison as well, so such accounts are not listed.
    auto q = Run(db, QStringLiteral("SELECT Entity_No, Account_No, Account_Name, Date_Acquired, Date_Sold, Qty, Proceeds, Tax_Basis "
                                    "FROM Accounts WHERE Date_Sold > '1801-01-01' ORDER BY Entity_No, Date_Sold"));
    while (q.next()) {
        const Cents proceeds = ToCents(q.value(6)), basis = ToCents(q.value(7));
        // All nine values go into one arg call, which fills the places in a single pass; a percent
        // sign and digit inside an account name is therefore not taken for a place to fill.
        out += QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 |\n")
                   .arg(q.value(0).toString(), q.value(2).toString(), q.value(1).toString(),
                        q.value(3).toString().left(10), q.value(4).toString().left(10), q.value(5).toString(),
                        Money(proceeds), Money(basis), Money(proceeds - basis));
    }
    return out;
}

}  // namespace books
