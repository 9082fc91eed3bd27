/*
 * Builds one entity's books and writes them as table rows through a shared sink. Accounts are
 * registered first; posting a transaction then writes its rows at once and adds its amounts to
 * monthly deltas held in memory. The finishing step turns those deltas, with openings, budgets and
 * lot data, into account, balance, chart and payee rows, so it has to come after the last posting.
 * Amounts stay integer cents until they are written, and transaction, line, memo and memo payee
 * numbers are counted per year. Broken input, such as an unknown account or an unbalanced split,
 * throws BookError.
 */
#include "generator/Ledger.h"

#include <algorithm>
#include <cmath>

#include "generator/BookDatabase.h"

namespace books {

// Each bound belongs to the class above it: 12999 gives 1 and 13000 gives 2. The tests run in
// ascending order, so each one relies on the earlier ones having failed.
int AccountClassOf(long code) {
    if (code < 10000) return 0;
    if (code < 13000) return 1;
    if (code < 20000) return 2;
    if (code < 30000) return 3;
    return 4;
}

// Converts only at the point of writing, so sums and balance checks stay exact in whole cents;
// 12345 becomes 123.45.
static double Dollars(Cents c) { return static_cast<double>(c) / 100.0; }

BookSet::BookSet(BookSink& sink, const db::SchemaCatalog& catalog) : m_sink(sink), m_catalog(catalog) {}

// Throws on an unknown name, so callers can use the reference without a null test. EntityBooks
// looks up three tables in its constructor and the others while finishing, which is when a missing
// one of those would show.
const db::SchemaTable& BookSet::table(const QString& name) const {
    const auto* t = m_catalog.table(name);
    if (!t) throw BookError(("no table " + name).toStdString());
    return *t;
}

// An invalid date becomes the fixed text 1801-01-01, so the column still holds a date. Where a
// null is wanted instead, as for Start_Date and Delete_Date, the caller must test the date itself.
QString EntityBooks::DateText(const QDate& d) {
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("1801-01-01");
}

EntityBooks::EntityBooks(BookSet& set, int entityNo, int firstYear, int lastYear)
    : m_set(set), m_entityNo(entityNo), m_firstYear(firstYear), m_lastYear(lastYear),
      m_trn(set.table(QStringLiteral("Transactions"))), m_dis(set.table(QStringLiteral("Distributions"))),
      m_mem(set.table(QStringLiteral("Memos"))) {
    // The position of a name in this list is the slot number post() uses, so the two must change
    // together: slot 9 is Amount here and receives the amount there. Looking the columns up once
    // spares a search by name for each transaction.
    static const char* trn[] = {"Entity_No", "Trans_No", "Yr", "Mth", "Journal_No", "Check_No", "Pay_No",
                                "Trans_Date", "Status", "Amount", "Amt_Currency", "Account_No", "Dis_No", "InvMemo_No"};
    for (int i = 0; i < 14; ++i) m_trnCols[i] = m_trn.index(QLatin1String(trn[i]));
    // The same pairing holds for the line columns: slot 9, Dis_Ptr, is where post() stores the
    // link to the next line.
    static const char* dis[] = {"Entity_No", "Dis_No", "Yr", "Trans_No", "Line_No", "Account_No", "Memos", "Amount",
                                "Amt_Currency", "Dis_Ptr"};
    for (int i = 0; i < 10; ++i) m_disCols[i] = m_dis.index(QLatin1String(dis[i]));
}

// A repeated number is refused rather than overwritten, since replacing the entry would silently
// drop the first account's opening balance and budgets.
void EntityBooks::addAccount(const AccountSpec& a) {
    if (m_accounts.count(a.no)) throw BookError("account given twice: " + std::to_string(a.no));
    m_accounts[a.no] = a;
}

// Hands out a reference to the stored account, so a caller may still change it after registration;
// the account and balance rows are built from it only in finish().
AccountSpec& EntityBooks::account(long no) {
    auto it = m_accounts.find(no);
    if (it == m_accounts.end()) throw BookError("no account " + std::to_string(no));
    return it->second;
}

// Gives a name one number per year, so asking again in the same year returns the same number,
// while the same name in another year gets a separate one. The result is negative, but the stored
// number is positive: the first new name after counter value 4 is kept as 5 and returned as -5.
long EntityBooks::memoPayee(int year, const QString& name) {
    auto key = std::make_pair(year, name);
    auto it = m_memoPayees.find(key);
    if (it != m_memoPayees.end()) return -it->second;
    const long no = ++m_counters[year].memoPayee;
    m_memoPayees[key] = no;
    return -no;
}

// Writes the memo row at once and returns its number, counted within the year of the memo's date.
// A transaction refers to the memo by carrying that number in invMemo, so the memo is added before
// the transaction is posted.
long EntityBooks::addInvMemo(const InvMemo& m) {
    const int year = m.date.year();
    const long no = ++m_counters[year].memo;
    m_mem.clear();
    m_mem.set(QStringLiteral("Entity_No"), m_entityNo)
        .set(QStringLiteral("Memo_No"), qint64(no))
        .set(QStringLiteral("Yr"), year)
        .set(QStringLiteral("Memos"), m.text)
        .set(QStringLiteral("Inv_Date"), DateText(m.date))
        .set(QStringLiteral("Qty"), m.qty)
        .set(QStringLiteral("Memo_Type"), m.type)
        .set(QStringLiteral("Inv_Trans"), 0)
        .set(QStringLiteral("Tax_Basis"), Dollars(m.taxBasis))
        .set(QStringLiteral("Amt_Currency"), QStringLiteral("$"))
        .set(QStringLiteral("Symbol"), m.symbol)
        .set(QStringLiteral("Memo_Ptr"), 0);
    m_mem.write(m_set.sink());
    return no;
}

// Adds an amount to the account's total for the month; the day plays no part. Both the account and
// the year are checked first, because the year becomes an array index below.
void EntityBooks::addDelta(long account, const QDate& date, Cents amount) {
    auto it = m_accounts.find(account);
    if (it == m_accounts.end()) throw BookError("posting to unknown account " + std::to_string(account));
    // A firstYear of 0 means the account starts with the books.
    const int firstYear = it->second.firstYear ? it->second.firstYear : m_firstYear;
    if (date.year() < firstYear || date.year() > m_lastYear)
        throw BookError("posting outside the account's years: " + std::to_string(account));
    auto& v = m_deltas[account];
    // The array is made on the first posting and covers all years of the books, even for an
    // account that starts later, so one index formula serves all accounts. Accounts without
    // postings have no entry, and readers must allow for that.
    if (v.empty()) v.assign(size_t(m_lastYear - m_firstYear + 1) * 12, 0);
    // With books from 2006, a posting in March 2007 goes to index 1 * 12 + 2 = 14.
    v[size_t(date.year() - m_firstYear) * 12 + size_t(date.month() - 1)] += amount;
}

// Checks the transaction, adds it to the monthly deltas, then writes its row and its line rows.
// The accounts it touches must be registered beforehand, or addDelta() throws. Returns the
// transaction number, which is counted within the year.
long EntityBooks::post(const Txn& t) {
    const int year = t.date.year();
    if (year < m_firstYear || year > m_lastYear) throw BookError("transaction outside the books' years");
    YearCounters& c = m_counters[year];
    const long transNo = ++c.trans;
    // A negative check number marks a deposit and flips the direction of the amount: money enters
    // the journal account instead of leaving it.
    const bool deposit = t.check < 0;
    Cents linesSum = 0;
    for (const auto& l : t.lines)
        if (!l.memo) linesSum += l.amount;
    // Naming the journal account as its own counter account marks a split, whose lines carry the
    // other side. A payment of 10000 cents needs lines adding up to 10000, for example 6000 and
    // 4000; a deposit of 10000 needs lines adding up to -10000. Memo lines are left out of the
    // sum.
    if (t.journal == t.account) {
        if (linesSum != (deposit ? -t.amount : t.amount))
            throw BookError("split lines do not balance in transaction " + std::to_string(transNo));
    } else if (linesSum != 0) {
        throw BookError("amount lines on a transaction that is not split");
    }
    // A transaction with status 0 still gets its rows and number but changes no balance.
    if (t.status != 0) {
        addDelta(t.journal, t.date, deposit ? t.amount : -t.amount);
        if (t.journal != t.account) addDelta(t.account, t.date, deposit ? -t.amount : t.amount);
        for (const auto& l : t.lines)
            if (!l.memo) addDelta(l.account, t.date, l.amount);
    }
    // Line numbers 1..n; each line's signed record number tells its kind to the line before it.
    std::vector<long> signedNo;
    // All numbers are assigned before any row is written, because the transaction row needs the
    // first one and each line row needs the next one.
    for (const auto& l : t.lines) {
        const long n = ++c.dis;
        signedNo.push_back(l.memo ? -n : n);
    }
    // Values go straight into the row by slot, and clear() is not called here. All fourteen slots
    // are therefore assigned for each transaction, zeros included, so that nothing depends on what
    // an earlier row held.
    QVariantList& v = m_trn.values();
    v[m_trnCols[0]] = m_entityNo;
    v[m_trnCols[1]] = qint64(transNo);
    v[m_trnCols[2]] = year;
    v[m_trnCols[3]] = t.date.month();
    v[m_trnCols[4]] = qint64(t.journal);
    v[m_trnCols[5]] = qint64(t.check);
    v[m_trnCols[6]] = qint64(t.payee);
    v[m_trnCols[7]] = DateText(t.date);
    v[m_trnCols[8]] = t.status;
    v[m_trnCols[9]] = Dollars(t.amount);
    v[m_trnCols[10]] = QStringLiteral("$");
    v[m_trnCols[11]] = qint64(t.account);
    v[m_trnCols[12]] = qint64(signedNo.empty() ? 0 : signedNo.front());
    v[m_trnCols[13]] = qint64(t.invMemo);
    m_trn.write(m_set.sink());
    for (size_t i = 0; i < t.lines.size(); ++i) {
        const Line& l = t.lines[i];
        QVariantList& d = m_dis.values();
        d[m_disCols[0]] = m_entityNo;
        d[m_disCols[1]] = qint64(signedNo[i]);
        d[m_disCols[2]] = year;
        d[m_disCols[3]] = qint64(transNo);
        d[m_disCols[4]] = qint64(i + 1);
        d[m_disCols[5]] = qint64(l.memo ? 0 : l.account);
        // An amount line gets an explicit null here, which replaces the text a memo line before it
        // may have put in the slot.
        d[m_disCols[6]] = l.memo ? QVariant(l.text) : QVariant();
        d[m_disCols[7]] = Dollars(l.memo ? 0 : l.amount);
        d[m_disCols[8]] = QStringLiteral("$");
        d[m_disCols[9]] = qint64(i + 1 < signedNo.size() ? signedNo[i + 1] : 0);
        m_dis.write(m_set.sink());
    }
    return transNo;
}

// Returns the balance at the end of the date's month, whatever the day. Balance-sheet accounts
// start from the opening balance and add all months so far; other accounts count from January of
// that year. An unknown account gives 0 instead of an exception.
Cents EntityBooks::balanceAt(long account, const QDate& date) const {
    auto ait = m_accounts.find(account);
    if (ait == m_accounts.end()) return 0;
    const bool bs = IsBalanceSheetCode(ait->second.code);
    Cents b = bs ? ait->second.opening : 0;
    auto it = m_deltas.find(account);
    if (it == m_deltas.end()) return b;
    // The end is exclusive. With books from 2006, a date in March 2007 gives end 15, so an expense
    // account sums indexes 12 to 14 and a balance-sheet account 0 to 14.
    const size_t end = size_t(date.year() - m_firstYear) * 12 + size_t(date.month());
    const size_t begin = bs ? 0 : size_t(date.year() - m_firstYear) * 12;
    for (size_t i = begin; i < end && i < it->second.size(); ++i) b += it->second[i];
    return b;
}

// Reads the price from the account's list by linear interpolation, rounded to cents. The list must
// be in ascending date order; dates outside it take the nearest end price, and an empty list falls
// back to the account's single price.
double EntityBooks::priceAt(const AccountSpec& a, const QDate& d) const {
    if (a.prices.empty()) return a.price;
    if (d <= a.prices.front().date) return a.prices.front().price;
    for (size_t i = 1; i < a.prices.size(); ++i) {
        const auto& p0 = a.prices[i - 1];
        const auto& p1 = a.prices[i];
        if (d <= p1.date) {
            // At this point d is later than p0.date, by the test before the loop or by the
            // previous round. Two prices on the same date therefore never reach this division with
            // a zero span. From 10.00 to 13.10 over 31 days, day 10 gives 10.00 + 3.10 * 10 / 31 =
            // 11.00.
            const double f = double(p0.date.daysTo(d)) / double(p0.date.daysTo(p1.date));
            return std::round((p0.price + (p1.price - p0.price) * f) * 100.0) / 100.0;
        }
    }
    return a.prices.back().price;
}

// Call this once, after the last posting: the balances come from the collected deltas, and later
// postings would be missing from them. It also draws address numbers, so a second call would write
// the payees' addresses again under new numbers.
void EntityBooks::finish() {
    writeAccounts();
    writeBalances();
    writeChart();
    writePayees();
    RowBuilder mp(m_set.table(QStringLiteral("MemoPayees")));
    for (const auto& [key, no] : m_memoPayees) {
        mp.clear();
        // The number is stored positive here, while memoPayee() returned it negative to its
        // caller.
        mp.set(QStringLiteral("Entity_No"), m_entityNo)
            .set(QStringLiteral("Memo_Pay_No"), qint64(no))
            .set(QStringLiteral("Yr"), key.first)
            .set(QStringLiteral("Memo_Pay_Name"), key.second);
        mp.write(m_set.sink());
    }
}

void EntityBooks::writeAccounts() {
    RowBuilder r(m_set.table(QStringLiteral("Accounts")));
    for (const auto& [no, a] : m_accounts) {
        r.clear();
        // Account -1, which holds net income, is kept out of the detail columns below whatever its
        // code says.
        const bool bs = IsBalanceSheetCode(a.code) && no != -1;
        r.set(QStringLiteral("Entity_No"), m_entityNo)
            .set(QStringLiteral("Account_No"), qint64(no))
            .set(QStringLiteral("Account_Name"), a.name)
            .set(QStringLiteral("Account_Class"), AccountClassOf(a.code))
            .set(QStringLiteral("Start_Date"), a.startDate.isValid() ? QVariant(DateText(a.startDate)) : QVariant())
            .set(QStringLiteral("Delete_Date"), a.deleteDate.isValid() ? QVariant(DateText(a.deleteDate)) : QVariant())
            .set(QStringLiteral("Account_Code"), qint64(a.code))
            .set(QStringLiteral("Amt_Currency"), QStringLiteral("$"))
            .set(QStringLiteral("Cash_Flow"), a.cashFlow ? 1 : 0);
        if (bs) {
            r.set(QStringLiteral("Format_Type"), a.format)
                .set(QStringLiteral("Date_Acquired"), DateText(a.acquired))
                .set(QStringLiteral("Date_Sold"), DateText(a.sold))
                .set(QStringLiteral("Symbol"), a.symbol.isEmpty() ? QVariant() : QVariant(a.symbol))
                .set(QStringLiteral("Account_Desc"), a.desc)
                .set(QStringLiteral("Evaluation_Date"), DateText(a.evalDate))
                .set(QStringLiteral("Price"), a.price)
                .set(QStringLiteral("Tax_Basis"), Dollars(a.taxBasis))
                .set(QStringLiteral("Cost_Basis"), Dollars(a.cost))
                .set(QStringLiteral("Qty"), a.qty)
                .set(QStringLiteral("Proceeds"), Dollars(a.proceeds))
                .set(QStringLiteral("Last_Check_No"), qint64(a.lastCheckNo))
                .set(QStringLiteral("Form_No"), 0);
        }
        r.write(m_set.sink());
    }
}

// Writes one row per account and year, with column 0 for the state before January and columns 1 to
// 12 for the month ends. Years run on the outside, in order, because each year's opening figures
// come from the closing figures of the year before.
void EntityBooks::writeBalances() {
    RowBuilder r(m_set.table(QStringLiteral("Balances")));
    // Column positions are looked up once, since they are needed thirteen times for each account
    // and year. Budgets have no column 0, so cBud[0] is -1 and must not be used.
    int cBal[13], cBud[13], cCost[13], cTax[13], cQty[13], cPrice[13], cEval[13];
    for (int m = 0; m <= 12; ++m) {
        cBal[m] = r.index(QStringLiteral("Balance%1").arg(m));
        cBud[m] = m ? r.index(QStringLiteral("Budget%1").arg(m)) : -1;
        cCost[m] = r.index(QStringLiteral("Cost%1").arg(m));
        cTax[m] = r.index(QStringLiteral("Tax%1").arg(m));
        cQty[m] = r.index(QStringLiteral("Qty%1").arg(m));
        cPrice[m] = r.index(QStringLiteral("Price%1").arg(m));
        cEval[m] = r.index(QStringLiteral("Eval_Date%1").arg(m));
    }
    std::map<long, Cents> carry;  // balance-sheet closing balances carried into the next year
    Cents priorIncome = 0;        // net income of the years before, kept on account -1
    for (int y = m_firstYear; y <= m_lastYear; ++y) {
        std::array<Cents, 13> incomeSum{};   // sum of income and expense balances, stored sign
        std::array<Cents, 13> budgetSum{};
        for (const auto& [no, a] : m_accounts) {
            // Numbers of 0 and below are not ordinary accounts here; the row for -1 is derived
            // from the others after this loop.
            if (no <= 0) continue;
            const int first = a.firstYear ? a.firstYear : m_firstYear;
            if (y < first) continue;
            const bool bs = IsBalanceSheetCode(a.code);
            std::array<Cents, 13> bal{};
            // The opening amount counts only for an account that starts with the books. One that
            // starts later begins at 0, and in the years after that the carried December balance
            // applies. Income and expense accounts start each year at 0.
            bal[0] = bs ? (y == first ? (y == m_firstYear ? a.opening : 0) : carry[no]) : 0;
            auto dit = m_deltas.find(no);
            for (int m = 1; m <= 12; ++m) {
                const Cents d = dit == m_deltas.end() ? 0 : dit->second[size_t(y - m_firstYear) * 12 + size_t(m - 1)];
                bal[m] = bal[m - 1] + d;
            }
            if (bs) carry[no] = bal[12];
            r.clear();
            r.set(QStringLiteral("Entity_No"), m_entityNo)
                .set(QStringLiteral("Account_No"), qint64(no))
                .set(QStringLiteral("Yr"), y)
                .set(QStringLiteral("Payment"), Dollars(a.payment));
            const auto bit = a.budgets.find(y);
            Cents budgetToDate = 0;
            for (int m = 0; m <= 12; ++m) {
                r.set(cBal[m], Dollars(bal[m]));
                if (m) {
                    // Income and expense budgets are stored year to date, like their balances; balance-sheet
                    // budgets are month-end levels.
                    const Cents b = bit == a.budgets.end() ? 0 : bit->second[size_t(m - 1)];
                    // Monthly budgets of 100, 100 and 150 are written as 100, 200 and 350 for an
                    // expense account, but unchanged for an asset.
                    budgetToDate = bs ? b : budgetToDate + b;
                    r.set(cBud[m], Dollars(budgetToDate));
                    if (!bs) budgetSum[size_t(m)] += budgetToDate;
                }
                if (!bs) incomeSum[size_t(m)] += bal[m];
                // The 12-month asset and liability information: a lot's holding and month-end valuation.
                Cents cost = 0;
                double qty = 0, price = 0;
                QDate eval;
                if (bs && a.isLot()) {
                    // Column 0 is valued at 31 December of the year before. Stepping to the first
                    // of the next month and back one day finds the month's length, leap years
                    // included: for February 2008 it gives the 29th.
                    const QDate monthEnd = m == 0 ? QDate(y - 1, 12, 31) : QDate(y, m, 1).addMonths(1).addDays(-1);
                    // Before the lot is held, price and evaluation date stay empty, and cost and
                    // quantity stay 0 unless a holding below sets them. heldFrom takes precedence
                    // over the purchase date when it is given.
                    if ((a.heldFrom.isValid() ? a.heldFrom : a.acquired) <= monthEnd) {
                        cost = a.cost;
                        qty = a.qty;
                        // After a sale the price stays at its level on the sale date instead of
                        // following the market to the month end.
                        price = priceAt(a, a.sold.isValid() && a.sold < monthEnd ? a.sold : monthEnd);
                        eval = monthEnd;
                    }
                    if (!a.holdings.empty()) {
                        cost = 0;
                        qty = 0;
                        // The last holding that has begun wins, so the list must be in ascending
                        // date order. With holdings of 10 from January and 25 from April, March
                        // shows 10 and April 25.
                        for (const auto& h : a.holdings)
                            if (h.from <= monthEnd) {
                                cost = h.cost;
                                qty = h.qty;
                            }
                    }
                }
                r.set(cCost[m], Dollars(cost));
                // The tax basis of a growing lot is its cost to date.
                const Cents basis = a.holdings.empty() ? a.taxBasis : cost;
                r.set(cTax[m], Dollars(bs && a.isLot() && qty != 0 ? basis : 0));
                r.set(cQty[m], qty);
                r.set(cPrice[m], price);
                r.set(cEval[m], EntityBooks::DateText(eval));
            }
            r.write(m_set.sink());
        }
        // The net income row is written only if account -1 was registered. It must follow the
        // account loop, which fills the sums.
        if (m_accounts.count(-1)) {
            r.clear();
            r.set(QStringLiteral("Entity_No"), m_entityNo)
                .set(QStringLiteral("Account_No"), qint64(-1))
                .set(QStringLiteral("Yr"), y)
                .set(QStringLiteral("Payment"), 0.0);
            // Column 0 holds the net income of all earlier years together, while columns 1 to 12
            // hold this year's alone, to date.
            r.set(cBal[0], Dollars(priorIncome));
            for (int m = 1; m <= 12; ++m) {
                // Income is stored negative and expenses positive, so the sign is turned to show a
                // profit as positive: income of -5000 and expenses of 3000 add up to -2000 and are
                // written as 2000.
                r.set(cBal[m], Dollars(-incomeSum[size_t(m)]));
                r.set(cBud[m], Dollars(-budgetSum[size_t(m)]));
            }
            for (int m = 0; m <= 12; ++m) {
                r.set(cCost[m], 0.0).set(cTax[m], 0.0).set(cQty[m], 0.0).set(cPrice[m], 0.0);
                r.set(cEval[m], EntityBooks::DateText(QDate()));
            }
            r.write(m_set.sink());
            priorIncome += -incomeSum[12];
        }
    }
}

// Writes the chart in the order of m_chart: headings and groups get a COA row and an index row,
// accounts only an index row. A second index then lists the accounts by name.
void EntityBooks::writeChart() {
    RowBuilder coa(m_set.table(QStringLiteral("COA")));
    RowBuilder idx(m_set.table(QStringLiteral("COAIdx")));
    RowBuilder act(m_set.table(QStringLiteral("AccountIdx")));
    auto writeIdx = [&](long indexNo, long code, int tax, int type, int pass, long groupNo) {
        idx.clear();
        idx.set(QStringLiteral("Entity_No"), m_entityNo)
            .set(QStringLiteral("Index_No"), qint64(indexNo))
            .set(QStringLiteral("Account_Code"), qint64(code))
            .set(QStringLiteral("Tax_Code"), tax)
            .set(QStringLiteral("Group_Type"), type)
            .set(QStringLiteral("Pass"), pass)
            .set(QStringLiteral("Group_No"), qint64(groupNo));
        idx.write(m_set.sink());
    };
    auto writeAct = [&](long indexNo, long accountNo) {
        act.clear();
        act.set(QStringLiteral("Entity_No"), m_entityNo)
            .set(QStringLiteral("Account_No"), qint64(accountNo))
            .set(QStringLiteral("Index_No"), qint64(indexNo));
        act.write(m_set.sink());
    };
    // Index row 0 holds the number of entries that follow, so it must match the count of rows
    // written by the loop.
    writeIdx(0, long(m_chart.size()), 0, 0, 0, 0);
    long groupNo = 0, position = 0;
    std::vector<long> accountOrder;
    for (const auto& e : m_chart) {
        // The position counts all entries, the group number only those that are not accounts. A
        // heading, two accounts and another heading take positions 1 to 4, and the headings get
        // group numbers 1 and 2.
        ++position;
        if (e.level == ChartLevel::Account) {
            const AccountSpec& a = account(e.accountNo);
            // For an account, type 4 tells that the Group_No column holds the account number
            // rather than a group number.
            writeIdx(position, a.code, a.tax, 4, a.pass, a.no);
            accountOrder.push_back(a.no);
            continue;
        }
        ++groupNo;
        coa.clear();
        coa.set(QStringLiteral("Group_No"), qint64(groupNo))
            .set(QStringLiteral("Group_Name"), e.name)
            .set(QStringLiteral("Account_Code"), qint64(e.code))
            .set(QStringLiteral("Format_Type"), e.format)
            .set(QStringLiteral("Tax_Code"), 0)
            .set(QStringLiteral("Group_Type"), int(e.level))
            .set(QStringLiteral("Entity_No"), m_entityNo);
        coa.write(m_set.sink());
        writeIdx(position, e.code, 0, int(e.level), e.pass, groupNo);
    }
    // The display order: by the upper-cased name in character-code order, as the account look-up searches it.
    std::stable_sort(accountOrder.begin(), accountOrder.end(), [this](long a, long b) {
        // Accounts whose names differ only in case compare equal here, and the stable sort keeps
        // them in chart order, so repeated runs give the same index.
        return account(a).name.toUpper() < account(b).name.toUpper();
    });
    // Here too row 0 holds the count, and the sorted accounts follow from 1.
    writeAct(0, long(accountOrder.size()));
    for (size_t i = 0; i < accountOrder.size(); ++i) writeAct(long(i + 1), accountOrder[i]);
}

void EntityBooks::writePayees() {
    RowBuilder pay(m_set.table(QStringLiteral("Payee")));
    RowBuilder adr(m_set.table(QStringLiteral("Address")));
    RowBuilder ae(m_set.table(QStringLiteral("PayeeAE")));
    RowBuilder pidx(m_set.table(QStringLiteral("PayeeIdx")));
    std::vector<const PayeeSpec*> byName;
    for (const auto& p : m_payees) {
        long addressNo = 0;
        if (p.hasAddress) {
            // Address rows carry no entity number, so their numbers come from the book set, which
            // the entities share, and not from a counter of this entity. A payee without an
            // address stores 0.
            addressNo = m_set.nextAddressNo();
            const AddressSpec& a = p.address;
            adr.clear();
            adr.set(QStringLiteral("Address_No"), qint64(addressNo))
                .set(QStringLiteral("Name"), a.name)
                .set(QStringLiteral("Company"), a.company)
                .set(QStringLiteral("Street"), a.street)
                .set(QStringLiteral("Street2"), a.street2)
                .set(QStringLiteral("City"), a.city)
                .set(QStringLiteral("State"), a.state)
                .set(QStringLiteral("Zip"), a.zip)
                .set(QStringLiteral("Country"), a.country)
                .set(QStringLiteral("Phone"), a.phone)
                .set(QStringLiteral("Contact"), a.contact);
            adr.write(m_set.sink());
        }
        pay.clear();
        pay.set(QStringLiteral("Pay_Name"), p.name)
            .set(QStringLiteral("Pay_No"), qint64(p.no))
            .set(QStringLiteral("Pay_For"), p.payFor)
            .set(QStringLiteral("Entity_No"), m_entityNo)
            .set(QStringLiteral("Address_No"), qint64(addressNo))
            .set(QStringLiteral("Set_No"), p.setNo)
            .set(QStringLiteral("Due_Date"), DateText(p.due))
            .set(QStringLiteral("PayeePayor"), p.payeePayor)
            .set(QStringLiteral("How_Often"), p.howOften)
            .set(QStringLiteral("How_OftenNo"), p.howOftenNo)
            .set(QStringLiteral("MD"), p.md);
        pay.write(m_set.sink());
        for (size_t i = 0; i < p.autoEntries.size(); ++i) {
            const auto& l = p.autoEntries[i];
            ae.clear();
            // Automatic entry lines are numbered from 0, unlike transaction lines, which start at
            // 1.
            ae.set(QStringLiteral("Entity_No"), m_entityNo)
                .set(QStringLiteral("Pay_No"), qint64(p.no))
                .set(QStringLiteral("Line_No"), qint64(i))
                .set(QStringLiteral("Account_No"), qint64(l.account))
                .set(QStringLiteral("Pay_Action"), l.action)
                .set(QStringLiteral("Pay_Memo"), l.memo)
                .set(QStringLiteral("Amount"), Dollars(l.amount));
            ae.write(m_set.sink());
        }
        // Keeps pointers into m_payees, so that container must not change until the index below is
        // written.
        byName.push_back(&p);
    }
    // The display order: upper-cased name, then For, in character-code order, as the payee look-up searches it.
    std::stable_sort(byName.begin(), byName.end(), [](const PayeeSpec* a, const PayeeSpec* b) {
        const QString na = a->name.toUpper(), nb = b->name.toUpper();
        if (na != nb) return na < nb;
        return a->payFor.toUpper() < b->payFor.toUpper();
    });
    auto writeIdx = [&](long indexNo, long payNo) {
        pidx.clear();
        pidx.set(QStringLiteral("Entity_No"), m_entityNo)
            .set(QStringLiteral("Pay_No"), qint64(payNo))
            .set(QStringLiteral("Index_No"), qint64(indexNo));
        pidx.write(m_set.sink());
    };
    // As in the account index, row 0 holds the count and the payees follow from 1 in sorted order.
    writeIdx(0, long(byName.size()));
    for (size_t i = 0; i < byName.size(); ++i) writeIdx(long(i + 1), byName[i]->no);
}

}  // namespace books
