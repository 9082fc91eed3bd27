#include "generator/LargeBooks.h"

#include <algorithm>

#include "generator/EntityRows.h"
#include "generator/Ledger.h"

namespace books {

namespace {

// splitmix64: small, fast and the same on every platform (unlike the standard distributions).
struct Random {
    quint64 state;
    quint64 next() {
        quint64 z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    qint64 range(qint64 lo, qint64 hi) { return lo + qint64(next() % quint64(hi - lo + 1)); }  // inclusive
};

AccountSpec Acct(long no, const char* name, long code, int format = 0, int tax = 0, Cents opening = 0) {
    AccountSpec a;
    a.no = no;
    a.name = QString::fromUtf8(name);
    a.code = code;
    a.format = format;
    a.tax = tax;
    a.opening = opening;
    a.cashFlow = code < 200;
    return a;
}

void OneEntity(BookSet& set, int entityNo, const LargeBooksOptions& o) {
    const int lastYear = o.firstYear + o.years - 1;
    EntitySpec spec;
    spec.no = entityNo;
    spec.name = QStringLiteral("Benchmark Books %1").arg(entityNo, 4, 10, QLatin1Char('0'));
    spec.abbr = QStringLiteral("BB%1").arg(entityNo);
    spec.firstName = QStringLiteral("Pat");
    spec.lastName = QStringLiteral("Benchmark");
    spec.firstYear = o.firstYear;
    spec.lastYear = lastYear;
    spec.journal = 2;
    spec.unrealGain = 1;
    WriteEntity(set, spec);

    EntityBooks b(set, entityNo, o.firstYear, lastYear);
    b.addAccount(Acct(-1, "Net Income", 0));
    b.addAccount(Acct(0, "Net Worth", 0));
    b.addAccount(Acct(1, "Unrealized Gains", 13100));
    b.addAccount(Acct(2, "Checking", 102, 2, 0, 1000000));
    b.addAccount(Acct(3, "Savings", 120, 2, 0, 2000000));
    b.addAccount(Acct(4, "Broker Cash", 125, 44, 0, 3000000));
    b.addAccount(Acct(6, "Credit Card", 10101, 35, 0, -50000));
    b.addAccount(Acct(10, "Salary", 20110, 0, 1));
    b.addAccount(Acct(12, "Dividend Income", 20510, 0, 95));
    b.addAccount(Acct(13, "Interest Income", 20520, 0, 91));
    static const char* expenses[] = {"Groceries", "Utilities", "Insurance", "Dining", "Auto", "Medical",
                                     "Charity", "Mortgage Interest", "Real Estate Taxes"};
    static const int expenseTax[] = {0, 0, 0, 0, 0, 50, 68, 61, 55};
    for (int i = 0; i < 9; ++i) b.addAccount(Acct(20 + i, expenses[i], 30110 + 10 * i, 0, expenseTax[i]));
    b.addAccount(Acct(29, "Federal Income Tax Withheld", 31010, 0, 47));
    b.addAccount(Acct(30, "FICA Withheld", 31020, 0, 49));
    b.addAccount(Acct(31, "State Income Tax Withheld", 31030, 0, 54));
    using L = ChartLevel;
    auto heading = [&](L level, long code, const char* name) {
        ChartEntry e;
        e.level = level;
        e.code = code;
        e.name = QString::fromUtf8(name);
        b.addChart(e);
    };
    auto entry = [&](long no) {
        ChartEntry e;
        e.accountNo = no;
        b.addChart(e);
    };
    heading(L::Class, 0, "ASSETS");
    for (long n : {2, 3, 4}) entry(n);
    heading(L::Class, 10000, "LIABILITIES");
    entry(6);
    heading(L::Class, 13000, "EQUITY");
    entry(1);
    heading(L::Class, 20000, "INCOME");
    for (long n : {10, 12, 13}) entry(n);
    heading(L::Class, 30000, "EXPENSES");
    for (long n = 20; n <= 31; ++n) entry(n);
    for (int p = 1; p <= 20; ++p) {
        PayeeSpec s;
        s.no = p;
        s.name = QStringLiteral("Payee %1").arg(p, 2, 10, QLatin1Char('0'));
        s.payFor = QStringLiteral("Account %1").arg(1000 + p);
        s.payeePayor = p == 1 ? 2 : 1;
        s.hasAddress = p % 4 == 0;
        s.address.name = s.name;
        s.address.street = QStringLiteral("%1 Main Street").arg(p * 10);
        s.address.city = QStringLiteral("Astoria");
        s.address.state = QStringLiteral("OR");
        s.address.zip = QStringLiteral("97103");
        if (p % 5 == 0) s.autoEntries = {{20 + p % 9, 104, QStringLiteral("Regular"), 1000 * p}};
        b.addPayee(s);
    }

    Random rnd{0x0B15C0DEULL * quint64(entityNo) + 17};
    const QDate first(o.firstYear, 1, 1);
    const qint64 days = first.daysTo(QDate(lastYear, 12, 31)) + 1;
    long check = 1001;
    const qint64 n = o.transactionsPerEntity;
    Txn t;
    for (qint64 j = 0; j < n; ++j) {
        t.date = first.addDays(j * days / n);
        t.lines.clear();
        t.invMemo = 0;
        t.status = rnd.range(0, 99) < 3 ? 4 : 2;
        const qint64 pick = rnd.range(0, 99);
        t.payee = rnd.range(0, 20);
        if (rnd.range(0, 99) == 0)
            t.payee = b.memoPayee(t.date.year(), QStringLiteral("Memo payee %1").arg(rnd.range(1, 50)));
        if (pick < 40) {  // card charge
            t.journal = 6;
            t.account = 20 + rnd.range(0, 4);
            t.check = 0;
            t.amount = rnd.range(500, 30000);
        } else if (pick < 60) {  // check to an expense
            t.journal = 2;
            t.account = 20 + rnd.range(1, 8);
            t.check = check++;
            t.amount = rnd.range(2000, 80000);
        } else if (pick < 70) {  // paycheck, split
            const Cents gross = rnd.range(200000, 900000);
            t.journal = t.account = 2;
            t.check = -2;
            t.lines = {Line::amountLine(10, -gross), Line::amountLine(29, gross * 15 / 100),
                       Line::amountLine(30, gross * 765 / 10000), Line::amountLine(31, gross * 5 / 100)};
            t.amount = gross - gross * 15 / 100 - gross * 765 / 10000 - gross * 5 / 100;
        } else if (pick < 80) {  // transfer
            t.journal = 2;
            t.account = rnd.range(0, 1) ? 3 : 4;
            t.check = 0;
            t.amount = rnd.range(10000, 200000);
        } else if (pick < 88) {  // interest or dividend
            const bool interest = rnd.range(0, 1);
            t.journal = interest ? 3 : 4;
            t.account = interest ? 13 : 12;
            t.check = -2;
            t.amount = rnd.range(100, 30000);
        } else if (pick < 96) {  // split check with a memo line
            const Cents a = rnd.range(1000, 40000), c = rnd.range(1000, 40000);
            t.journal = t.account = 2;
            t.check = check++;
            t.lines = {Line::memoLine(QStringLiteral("Split purchase")), Line::amountLine(20 + rnd.range(0, 8), a),
                       Line::amountLine(20 + rnd.range(0, 8), c)};
            t.amount = a + c;
        } else {  // card payment
            t.journal = 2;
            t.account = 6;
            t.check = check++;
            t.amount = rnd.range(20000, 200000);
        }
        b.post(t);
    }
    b.account(2).lastCheckNo = check - 1;
    for (int y = o.firstYear; y <= lastYear; ++y) {
        auto budget = [&](long no, Cents monthly) {
            std::array<Cents, 12> months;
            months.fill(monthly);
            b.account(no).budgets[y] = months;
        };
        budget(10, -550000);
        budget(12, -8000);
        budget(13, -8000);
        for (long no = 20; no <= 28; ++no) budget(no, 40000 + 5000 * (no - 20));
        budget(29, 82500);
        budget(30, 42075);
        budget(31, 27500);
    }
    b.finish();
}

}  // namespace

qint64 WriteLargeBooks(QSqlDatabase db, const LargeBooksOptions& o) {
    auto sink = MakeSink(db);
    BookSet set(*sink);
    std::vector<int> all;
    for (int e = 1; e <= o.entities; ++e) {
        OneEntity(set, e, o);
        all.push_back(e);
    }
    WriteFamily(set, 1, QStringLiteral("(All Entities)"), all);
    // A family of the first twenty entities with part ownership, for the family statements: every second member
    // is owned 60 % at the start of the year and 80 % from July.
    const std::vector<int> family(all.begin(), all.begin() + std::min<size_t>(all.size(), 20));
    WriteFamily(set, 2, QStringLiteral("Benchmark Family"), family);
    for (int e : family)
        for (int y = o.firstYear; y < o.firstYear + o.years; ++y) {
            std::vector<double> percents(13, 100.0);
            if (e % 2 == 0)
                for (size_t m = 0; m <= 12; ++m) percents[m] = m >= 7 ? 80.0 : 60.0;
            WriteOwnership(set, 2, e, y, percents);
        }
    sink->finish();
    return qint64(o.entities) * o.transactionsPerEntity;
}

}  // namespace books
