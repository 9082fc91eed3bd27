/*
 * Generates benchmark books of a chosen size: per entity a chart of accounts, payees, transactions
 * spread over the years, optional extra accounts and security lots, and budgets. WriteLargeBooks
 * opens one sink, runs OneEntity for each entity, adds the families and commits. Amounts are in
 * cents, and income and liabilities carry a minus sign. Random numbers come from three streams per
 * entity, seeded by its number: one for the basic books, one for ExtraAccounts and one for Lots.
 * Keeping draws on their own stream is what leaves the basic books unchanged when options are
 * switched on.
 */
#include "generator/LargeBooks.h"

#include <algorithm>

#include "generator/BookDatabase.h"
#include "generator/EntityRows.h"
#include "generator/Ledger.h"

namespace books {

namespace {

// splitmix64: small, fast and the same on every platform (unlike the standard distributions).
struct Random {
    // The whole generator is this one number, so an equal seed gives an equal sequence. An
    // additional draw anywhere shifts all later values of the same stream.
    quint64 state;
    quint64 next() {
        quint64 z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Takes the remainder and shifts it: range(0, 99) is next() modulo 100. hi must not be below
    // lo, as hi = lo - 1 would divide by zero.
    qint64 range(qint64 lo, qint64 hi) { return lo + qint64(next() % quint64(hi - lo + 1)); }  // inclusive
};

// The opening is in cents, so 1000000 is 10,000.00. A code below 200 sets the cash flow flag:
// Checking, Savings and Broker Cash have 102, 120 and 125, while lots begin at 200.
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

// The extra accounts of a bigger chart. Their activity draws on a random stream of its own, so books without them
// draw exactly the numbers they always did; each kind is used in turn, so every account sees postings.
class ExtraAccounts {
public:
    // Divides the count by whole-number percentages and gives the remainder to the expenses, so
    // that the parts add up. 25 accounts make 7 assets, 2 liabilities, 3 income and 13 expense
    // accounts. With a count of 0 nothing is added and any() stays false.
    ExtraAccounts(EntityBooks& b, int count, int entityNo) : m_rnd{0xC4A27ULL * quint64(entityNo) + 101} {
        if (count <= 0) return;
        const int assets = count * 30 / 100, liabilities = count * 10 / 100, income = count * 15 / 100;
        const int expenses = count - assets - liabilities - income;
        // Numbers run on from 100 through all four classes. Lots start at 9000, so books with both
        // can take at most 8900 extra accounts before numbers collide.
        long no = 100;
        static const char* assetKinds[] = {"Bank Account", "Brokerage Cash", "Property"};
        for (int i = 0; i < assets; ++i, ++no) {
            // Four in ten banks, three brokerage cash accounts, three properties.
            const int kind = i % 10 < 4 ? 0 : i % 10 < 7 ? 1 : 2;
            // Openings are drawn in whole units and multiplied by 100 to give cents.
            const Cents opening = kind == 0   ? m_rnd.range(1000, 50000) * 100
                                  : kind == 1 ? m_rnd.range(5000, 200000) * 100
                                              : m_rnd.range(50000, 500000) * 100;
            AccountSpec a = Acct(no, "", Code(1000, 9999, assets, i), kind == 0 ? 2 : kind == 1 ? 44 : 27, 0, opening);
            a.name = QStringLiteral("%1 %2").arg(QLatin1String(assetKinds[kind])).arg(i + 1);
            // Overrides the rule in Acct, which would clear the flag for all of these because
            // their codes lie above 1000. Banks and brokerage cash join the list that cash() draws
            // from, while a property keeps its opening balance.
            a.cashFlow = kind == 0;
            b.addAccount(a);
            (kind == 2 ? m_property : m_cash).push_back(no);
            m_chart[0].push_back(no);
        }
        for (int i = 0; i < liabilities; ++i, ++no) {
            const bool card = i % 2 == 0;
            // Liabilities are stored negative, so a card that owes 200.00 opens at -20000.
            const Cents opening = -(card ? m_rnd.range(200, 5000) : m_rnd.range(10000, 250000)) * 100;
            AccountSpec a = Acct(no, "", Code(11000, 12999, liabilities, i), card ? 35 : 33, 0, opening);
            a.name = QStringLiteral("%1 %2").arg(card ? QStringLiteral("Card") : QStringLiteral("Loan")).arg(i + 1);
            b.addAccount(a);
            (card ? m_cards : m_loans).push_back(no);
            m_chart[1].push_back(no);
        }
        // Income and expense accounts: named by kind in turn, numbered within the kind.
        auto named = [&](int count, long low, long high, const char* const* kinds, int kindCount,
                         std::vector<long>& list, int chartClass) {
            for (int i = 0; i < count; ++i, ++no) {
                AccountSpec a = Acct(no, "", Code(low, high, count, i));
                // With six income kinds, i = 7 is kind 1 in its second round: "Rental Income 2".
                a.name = QStringLiteral("%1 %2").arg(QLatin1String(kinds[i % kindCount])).arg(i / kindCount + 1);
                b.addAccount(a);
                list.push_back(no);
                m_chart[chartClass].push_back(no);
            }
        };
        static const char* incomeKinds[] = {"Consulting", "Rental Income", "Royalties", "Bonus", "Other Interest",
                                            "Other Dividends"};
        named(income, 21000, 29999, incomeKinds, 6, m_income, 2);
        static const char* expenseKinds[] = {"Household", "Clothing", "Travel", "Education", "Gifts", "Pets",
                                             "Home Repair", "Garden", "Subscriptions", "Phone", "Internet",
                                             "Fuel", "Parking", "Books", "Hobbies", "Sports", "Childcare",
                                             "Personal Care", "Office", "Professional Fees"};
        named(expenses, 32000, 39999, expenseKinds, 20, m_expenses, 3);
    }

    bool any() const { return !m_chart[0].empty() || !m_chart[1].empty() || !m_chart[2].empty() || !m_chart[3].empty(); }

    // The chart lines of a class (0 assets, 1 liabilities, 2 income, 3 expenses): a group heading before every
    // twenty accounts, so the walk meets groups with subtotals.
    template <typename Heading, typename Entry>
    void chart(int cls, EntityBooks& b, Heading heading, Entry entry) const {
        static const char* names[] = {"Other Assets", "Other Liabilities", "Other Income", "Other Expenses"};
        const auto& list = m_chart[cls];
        for (size_t i = 0; i < list.size(); ++i) {
            // Headings come at positions 0, 20, 40 and so on, so 45 accounts give three groups,
            // the last with five. The heading's code is one below that of its first account, such
            // as 1009 before 1010.
            if (i % 20 == 0)
                heading(ChartLevel::Group, b.account(list[i]).code - 1,
                        QStringLiteral("%1 %2").arg(QLatin1String(names[cls])).arg(i / 20 + 1));
            entry(list[i]);
        }
    }

    // How often (percent) a transaction's part goes to an extra account.
    bool chance(int percent) { return m_rnd.range(0, 99) < percent; }
    // These draws need a list that is not empty, so callers ask hasExpenses(), hasIncome(),
    // cashCount() and the like first.
    long expense() { return Next(m_expenses, m_nextExpense); }
    long income() { return Next(m_income, m_nextIncome); }
    long cash() { return Next(m_cash, m_nextCash); }
    long card() { return Next(m_cards, m_nextCard); }
    long loan() { return Next(m_loans, m_nextLoan); }
    bool hasExpenses() const { return !m_expenses.empty(); }
    bool hasIncome() const { return !m_income.empty(); }
    size_t cashCount() const { return m_cash.size(); }
    bool hasCards() const { return !m_cards.empty(); }
    bool hasLoans() const { return !m_loans.empty(); }
    // Lets OneEntity draw amounts and choices that concern extra accounts from this stream instead
    // of its own.
    Random& random() { return m_rnd; }

    // Monthly budgets in the stored sign.
    void budgets(EntityBooks& b, int year) const {
        // Income budgets run from -100.00 to -575.00 a month and start again after twenty
        // accounts; the expense budgets below run from 20.00 to 215.00 over forty.
        for (size_t i = 0; i < m_income.size(); ++i) {
            std::array<Cents, 12> months;
            months.fill(-(10000 + 2500 * Cents(i % 20)));
            b.account(m_income[i]).budgets[year] = months;
        }
        for (size_t i = 0; i < m_expenses.size(); ++i) {
            std::array<Cents, 12> months;
            months.fill(2000 + 500 * Cents(i % 40));
            b.account(m_expenses[i]).budgets[year] = months;
        }
    }

private:
    // Codes spread over the class's span, ascending in chart order.
    static long Code(long first, long last, int count, int i) {
        // The step is at most 10 and at least 1, so codes stay distinct. 90 assets from 1000 to
        // 9999 would allow 98 and get 10, hence 1010, 1020 and on; 399 liabilities from 11000 to
        // 12999 get 4. Starting at i + 1 leaves the first code free for a heading.
        const long step = std::clamp<long>((last - first) / (count + 1), 1, 10);
        return first + step * (i + 1);
    }
    // Goes round the list in order instead of drawing at random, which spreads postings evenly.
    // Two calls in a row give different accounts as long as the list holds two or more. An empty
    // list would divide by zero.
    static long Next(const std::vector<long>& v, size_t& cursor) {
        const long no = v[cursor % v.size()];
        ++cursor;
        return no;
    }

    Random m_rnd;
    std::vector<long> m_cash, m_property, m_cards, m_loans, m_income, m_expenses;
    // Account numbers by class, 0 assets to 3 expenses, in chart order. The lists above hold the
    // same numbers by use.
    std::array<std::vector<long>, 4> m_chart;
    // One cursor per list, so drawing a card does not disturb whose turn it is among the loans.
    size_t m_nextExpense = 0, m_nextIncome = 0, m_nextCash = 0, m_nextCard = 0, m_nextLoan = 0;
};

// The lots of a brokerage account: K lots over repeated symbols (about five a symbol, neighbours in the chart under
// a category per symbol), bought on the broker cash register (account 4) with purchase memos, one in four sold with
// a sale memo carrying its tax basis, month-end prices, and a quarterly dividend a symbol. Their numbers start at
// 9000 and their codes lie between the cash accounts and the extra assets. A random stream of their own leaves the
// books without lots as they were.
class Lots {
public:
    // Creates the symbols with their price series and then the lot accounts, still without
    // purchase data. post() fills in quantity, cost and dates later, so it has to run before the
    // books are finished.
    Lots(EntityBooks& b, int count, int entityNo, int firstYear, int lastYear)
        : m_rnd{0x5EC0B05ULL * quint64(entityNo) + 7}, m_first(firstYear, 1, 1), m_last(lastYear, 12, 31) {
        if (count <= 0) return;
        const int symbols = std::max(1, count / 5);
        for (int sym = 0; sym < symbols; ++sym) {
            Symbol s;
            s.name = QStringLiteral("SEC%1").arg(sym + 1, 3, 10, QLatin1Char('0'));
            // Of every ten symbols the tenth gets format 8, which post() treats as a bond, and the
            // ninth 46.
            s.format = sym % 10 == 9 ? 8 : sym % 10 == 8 ? 46 : 7;
            s.dividend = m_rnd.range(0, 60);  // cents a unit a year
            // Bonds start between 90.00 and 110.00, the others between 10.00 and 120.00.
            double price = s.format == 8 ? double(m_rnd.range(9000, 11000)) / 100 : double(m_rnd.range(1000, 12000)) / 100;
            // Steps from month end to month end by way of the first of the next month: January 31,
            // February 1, March 1, February 28 or 29. Adding a month directly would stick at the
            // 28th after February.
            for (QDate d = m_first.addMonths(1).addDays(-1); d <= m_last; d = d.addDays(1).addMonths(1).addDays(-1)) {
                // The price moves by -5.0 to +5.5 percent a month, is rounded to the cent and does
                // not fall below 1.00.
                price = std::max(1.0, std::round(price * (1 + double(m_rnd.range(-50, 55)) / 1000) * 100) / 100);
                s.prices.push_back({d, price});
            }
            m_symbols.push_back(s);
        }
        for (int i = 0; i < count; ++i) {
            // Spreads the lots evenly and keeps those of a symbol together: with 12 lots and 2
            // symbols, lots 0 to 5 go to the first and 6 to 11 to the second. As there are never
            // more symbols than lots, each symbol gets at least one.
            const int sym = int(qint64(i) * symbols / count);
            Symbol& s = m_symbols[size_t(sym)];
            const long no = 9000 + i;
            // Codes rise from 200 to at most 899, below the extra assets, which start above 1000.
            // With more than 700 lots some neighbours share a code.
            AccountSpec a = Acct(no, "", 200 + long(qint64(i) * 700 / count), s.format);
            a.name = QStringLiteral("%1 Lot %2").arg(s.name).arg(int(s.lots.size()) + 1);
            a.symbol = s.name;
            a.desc = s.name + QStringLiteral(", Security ") + QString::number(sym + 1);
            a.prices = s.prices;
            // The series ends on December 31 of the last year, so this is the closing price of the
            // books. It needs at least one month in the range.
            a.price = s.prices.back().price;
            a.evalDate = s.prices.back().date;
            a.payment = s.dividend;
            b.addAccount(a);
            s.lots.push_back(no);
        }
    }

    bool any() const { return !m_symbols.empty(); }

    // The chart lines: a group, and a category a symbol.
    template <typename Heading, typename Entry>
    void chart(EntityBooks& b, Heading heading, Entry entry) const {
        if (!any()) return;
        heading(ChartLevel::Group, 199, QStringLiteral("Securities"));
        for (const Symbol& s : m_symbols) {
            // front() below needs a lot.
            if (s.lots.empty()) continue;
            // The category takes the code of its first lot, so the lots must have been added to
            // the books before.
            heading(ChartLevel::Category, b.account(s.lots.front()).code, s.name);
            for (long no : s.lots) entry(no);
        }
    }

    // Purchases, sales and dividends; the broker cash opens with what the purchases need.
    void post(EntityBooks& b, long brokerCash, long dividends, long gains) {
        if (!any()) return;
        const qint64 days = m_first.daysTo(m_last);
        Cents bought = 0;
        for (const Symbol& s : m_symbols) {
            const bool bond = s.format == 8;
            for (long no : s.lots) {
                AccountSpec& a = b.account(no);
                // Buys at least 60 days before the end of the books. A single year of 365 days has
                // days = 364, so the latest purchase is 304 days after January 1.
                const QDate day = m_first.addDays(m_rnd.range(0, days - 60));
                const double qty = bond ? double(m_rnd.range(5, 50)) : double(m_rnd.range(10, 500));
                const double price = PriceOn(s, day);
                // Rounded to whole cents. 100 units at 25.30 cost 253000 cents; a bond's price
                // counts per hundred of a face value of 1000, so 10 bonds at 98.50 cost 985000
                // cents.
                const Cents cost = Cents(std::llround(qty * price * (bond ? 1000 : 100)));
                // a refers to the account in the books, so these values become part of the lot
                // that was added without them.
                a.qty = qty;
                a.cost = a.taxBasis = cost;
                a.acquired = a.startDate = day;
                a.firstYear = day.year();
                const QString buyText = QStringLiteral("Buy %1 %2 @ %3").arg(qty).arg(s.name).arg(price, 0, 'f', 2);
                InvMemo m;
                m.type = 7;
                m.text = buyText;
                m.date = day;
                m.qty = qty;
                m.symbol = s.name;
                Txn t;
                t.date = day;
                t.journal = t.account = brokerCash;
                t.amount = cost;
                // The memo is added first because the transaction stores the number it gets.
                t.invMemo = b.addInvMemo(m);
                t.lines = {Line::memoLine(buyText), Line::amountLine(no, cost)};
                b.post(t);
                // Sums the purchases alone; proceeds are not set against them.
                bought += cost;
                // Three lots in four are kept and end here.
                if (m_rnd.range(0, 3) != 0) continue;
                // The purchase left at least 60 days, so the upper bound is the days up to m_last
                // and the sale falls within the books. The max and the test below merely guard
                // that.
                const QDate sold = day.addDays(m_rnd.range(20, std::max<qint64>(21, day.daysTo(m_last))));
                if (sold > m_last) continue;
                const double salePrice = PriceOn(s, sold);
                const Cents proceeds = Cents(std::llround(qty * salePrice * (bond ? 1000 : 100)));
                a.sold = a.deleteDate = sold;
                a.proceeds = proceeds;
                // A sold lot changes its format: 8 to 45, 46 to 51 and 7 to 48. The test reads the
                // symbol's format, which stays the same for its other lots.
                a.format = bond ? 45 : s.format == 46 ? 51 : 48;
                const QString sellText = QStringLiteral("Sell %1 %2 @ %3").arg(qty).arg(s.name).arg(salePrice, 0, 'f', 2);
                InvMemo sm;
                sm.type = 14;
                sm.text = sellText;
                sm.date = sold;
                sm.qty = qty;
                sm.taxBasis = cost;
                sm.symbol = s.name;
                Txn st;
                st.date = sold;
                st.journal = st.account = brokerCash;
                st.check = -2;
                st.amount = proceeds;
                st.invMemo = b.addInvMemo(sm);
                // Takes the lot out at cost and books the difference as gain, negative like other
                // income. A lot bought for 1000.00 and sold for 1200.00 gives -100000 and -20000,
                // together minus the proceeds of 120000. If the lines and the amount disagreed,
                // the sale would not balance.
                st.lines = {Line::memoLine(sellText), Line::amountLine(no, -cost), Line::amountLine(gains, cost - proceeds)};
                b.post(st);
            }
            // A dividend each quarter.
            for (QDate q = m_first.addMonths(3).addDays(-1); q <= m_last; q = q.addDays(1).addMonths(3).addDays(-1)) {
                Txn d;
                d.date = q;
                d.journal = brokerCash;
                d.account = dividends;
                d.check = -2;
                // Between 5.00 and 200.00 for the symbol as a whole, independent of the quantity
                // held and of the dividend rate stored on the lots.
                d.amount = m_rnd.range(500, 20000);
                b.post(d);
            }
        }
        // Raises the opening by the cost of all purchases, so buying lots alone cannot overdraw
        // the register. This has to happen before finish().
        b.account(brokerCash).opening += bought;
    }

private:
    struct Symbol {
        QString name;
        int format = 7;
        Cents dividend = 0;
        std::vector<PricePoint> prices;
        std::vector<long> lots;
    };
    // The price of the month end of a day's month.
    static double PriceOn(const Symbol& s, const QDate& day) {
        // The prices ascend by date, so the first month end on or after the day is the right one:
        // March 10 takes the price of March 31. A day after the last month end gets the last
        // price.
        for (const PricePoint& p : s.prices)
            if (p.date >= day) return p.price;
        return s.prices.back().price;
    }
    Random m_rnd;
    QDate m_first, m_last;
    std::vector<Symbol> m_symbols;
};

// Builds one entity from start to end: entity row, accounts, chart, payees, transactions, lots,
// budgets, finish. Accounts come before the chart because headings look up their codes, and all
// changes to accounts come before finish(). The random streams depend on the entity number, so an
// entity's draws do not change with the number of entities.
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
    // A chart of real size is read with its group names and group totals on both statements.
    if (o.extraAccounts > 0) spec.statementOptions = 1 | 2 | 4 | 8;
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
    ExtraAccounts extra(b, o.extraAccounts, entityNo);
    Lots lots(b, o.lots, entityNo, o.firstYear, lastYear);
    // Added for lots alone, so that books without them keep their chart. post() receives this
    // number for the gains.
    if (lots.any()) b.addAccount(Acct(14, "Capital Gains", 20600, 0, 0));
    using L = ChartLevel;
    auto headingText = [&](L level, long code, const QString& name) {
        ChartEntry e;
        e.level = level;
        e.code = code;
        e.name = name;
        b.addChart(e);
    };
    auto heading = [&](L level, long code, const char* name) { headingText(level, code, QString::fromUtf8(name)); };
    // Relies on the account having been added; the order of these calls is the order of the chart.
    auto entry = [&](long no) {
        ChartEntry e;
        e.accountNo = no;
        b.addChart(e);
    };
    // Beside the extra accounts' groups the first accounts of a class get groups of their own, so that no group
    // total takes them in.
    auto group = [&](long code, const char* name) {
        if (extra.any()) heading(L::Group, code, name);
    };
    heading(L::Class, 0, "ASSETS");
    group(100, "Cash and Bank Accounts");
    for (long n : {2, 3, 4}) entry(n);
    lots.chart(b, headingText, entry);
    extra.chart(0, b, headingText, entry);
    heading(L::Class, 10000, "LIABILITIES");
    group(10100, "Current Liabilities");
    entry(6);
    extra.chart(1, b, headingText, entry);
    heading(L::Class, 13000, "EQUITY");
    entry(1);
    heading(L::Class, 20000, "INCOME");
    group(20100, "Earned and Investment Income");
    for (long n : {10, 12, 13}) entry(n);
    if (lots.any()) entry(14);
    extra.chart(2, b, headingText, entry);
    heading(L::Class, 30000, "EXPENSES");
    group(30100, "Living Expenses");
    for (long n = 20; n <= 28; ++n) entry(n);
    group(31000, "Taxes");
    for (long n = 29; n <= 31; ++n) entry(n);
    extra.chart(3, b, headingText, entry);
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
        // Payees 5, 10, 15 and 20 get an automatic entry. The remainder by 9 keeps the account
        // among the expenses 20 to 28: payee 10 gets account 21 and 100.00.
        if (p % 5 == 0) s.autoEntries = {{20 + p % 9, 104, QStringLiteral("Regular"), 1000 * p}};
        b.addPayee(s);
    }

    // The stream of the basic books. Draws made for extra accounts go through extra, otherwise the
    // same seed would give other basic transactions as soon as extras are added.
    Random rnd{0x0B15C0DEULL * quint64(entityNo) + 17};
    const QDate first(o.firstYear, 1, 1);
    // Counts both the first and the last day.
    const qint64 days = first.daysTo(QDate(lastYear, 12, 31)) + 1;
    long check = 1001;
    const qint64 n = o.transactionsPerEntity;
    Txn t;
    for (qint64 j = 0; j < n; ++j) {
        // Spreads the transactions evenly in ascending order. Over 1096 days with 10000
        // transactions, the last has 9999 * 1096 / 10000 = 1095 and falls on the final day.
        t.date = first.addDays(j * days / n);
        // t is reused, so the lines and the memo must be reset here. Journal, account, check and
        // amount are set in each branch below, and a new branch has to do the same.
        t.lines.clear();
        t.invMemo = 0;
        t.status = rnd.range(0, 99) < 3 ? 4 : 2;
        // One draw picks the kind by its share: 40 percent card charges, 20 checks, 10 paychecks,
        // 10 transfers, 8 interest or dividends, 8 split checks and 4 card payments.
        const qint64 pick = rnd.range(0, 99);
        // Payees are numbered 1 to 20, so 0 is none of them. About one transaction in a hundred
        // then gets a memo payee of its year instead.
        t.payee = rnd.range(0, 20);
        if (rnd.range(0, 99) == 0)
            t.payee = b.memoPayee(t.date.year(), QStringLiteral("Memo payee %1").arg(rnd.range(1, 50)));
        if (pick < 40) {  // card charge
            t.journal = 6;
            t.account = 20 + rnd.range(0, 4);
            t.check = 0;
            t.amount = rnd.range(500, 30000);
            // The basic account is drawn first and then replaced, so the main stream advances
            // equally with and without extra accounts.
            if (extra.hasExpenses() && extra.chance(50)) t.account = extra.expense();
            if (extra.hasCards() && extra.chance(25)) t.journal = extra.card();
        } else if (pick < 60) {  // check to an expense
            t.journal = 2;
            t.account = 20 + rnd.range(1, 8);
            t.check = check++;
            t.amount = rnd.range(2000, 80000);
            if (extra.hasExpenses() && extra.chance(50)) t.account = extra.expense();
        } else if (pick < 70) {  // paycheck, split
            const Cents gross = rnd.range(200000, 900000);
            t.journal = t.account = 2;
            t.check = -2;
            // The divisions drop fractions of a cent, and the amount below repeats the same
            // expressions so that the lines add up to minus the amount. A gross of 333333
            // withholds 49999, 25499 and 16666 and leaves 241169.
            t.lines = {Line::amountLine(10, -gross), Line::amountLine(29, gross * 15 / 100),
                       Line::amountLine(30, gross * 765 / 10000), Line::amountLine(31, gross * 5 / 100)};
            t.amount = gross - gross * 15 / 100 - gross * 765 / 10000 - gross * 5 / 100;
            if (extra.hasIncome() && extra.chance(60)) {  // a second kind of income on the same deposit
                const Cents more = extra.random().range(5000, 150000);
                t.lines.push_back(Line::amountLine(extra.income(), -more));
                // The new line and the amount grow together, which keeps the deposit balanced.
                t.amount += more;
            }
        } else if (pick < 80) {  // transfer
            t.journal = 2;
            t.account = rnd.range(0, 1) ? 3 : 4;
            t.check = 0;
            t.amount = rnd.range(10000, 200000);
            if (extra.any()) {
                // Shares of the transfers: below 40 between two extra cash accounts, below 60 a
                // loan payment, below 75 from Checking to extra cash, the rest unchanged. Where a
                // kind of account is lacking, its share falls to the next branch that applies.
                const qint64 r = extra.random().range(0, 99);
                if (extra.cashCount() >= 2 && r < 40) {  // between two extra cash accounts
                    t.journal = extra.cash();
                    t.account = extra.cash();  // the next one in turn, never the same
                } else if (extra.hasLoans() && r < 60) {  // a loan payment
                    t.account = extra.loan();
                } else if (extra.cashCount() > 0 && r < 75) {
                    t.account = extra.cash();
                }
            }
        } else if (pick < 88) {  // interest or dividend
            // Interest goes into Savings against account 13, dividends into Broker Cash against
            // account 12. With extras, each side may be replaced independently of the other.
            const bool interest = rnd.range(0, 1);
            t.journal = interest ? 3 : 4;
            t.account = interest ? 13 : 12;
            t.check = -2;
            t.amount = rnd.range(100, 30000);
            if (extra.hasIncome() && extra.chance(50)) t.account = extra.income();
            if (extra.cashCount() > 0 && extra.chance(50)) t.journal = extra.cash();
        } else if (pick < 96) {  // split check with a memo line
            const Cents a = rnd.range(1000, 40000), c = rnd.range(1000, 40000);
            t.journal = t.account = 2;
            t.check = check++;
            // The memo line carries no amount, so the two expense lines alone make up the total.
            // Both may hit the same account.
            t.lines = {Line::memoLine(QStringLiteral("Split purchase")), Line::amountLine(20 + rnd.range(0, 8), a),
                       Line::amountLine(20 + rnd.range(0, 8), c)};
            t.amount = a + c;
            // Changes accounts but not amounts, so the total still holds; the memo line is passed
            // over.
            if (extra.hasExpenses())
                for (Line& l : t.lines)
                    if (!l.memo && extra.chance(50)) l.account = extra.expense();
        } else {  // card payment
            t.journal = 2;
            t.account = 6;
            t.check = check++;
            t.amount = rnd.range(20000, 200000);
            if (extra.hasCards() && extra.chance(30)) t.account = extra.card();
        }
        b.post(t);
    }
    // check is the next free number, so the last one used is one less. With no checks written it
    // is 1000.
    b.account(2).lastCheckNo = check - 1;
    // Purchases and sales go through Broker Cash, 4, with dividends to 12 and gains to 14. Account
    // 14 exists with lots alone, and without them post() returns at once.
    lots.post(b, 4, 12, 14);
    for (int y = o.firstYear; y <= lastYear; ++y) {
        auto budget = [&](long no, Cents monthly) {
            std::array<Cents, 12> months;
            months.fill(monthly);
            b.account(no).budgets[y] = months;
        };
        // The withholding budgets below follow from this 5500.00 a month at the paycheck's rates:
        // 15 percent is 825.00, 7.65 percent 420.75 and 5 percent 275.00.
        budget(10, -550000);
        budget(12, -8000);
        budget(13, -8000);
        // From 400.00 for account 20 up to 800.00 for account 28.
        for (long no = 20; no <= 28; ++no) budget(no, 40000 + 5000 * (no - 20));
        budget(29, 82500);
        budget(30, 42075);
        budget(31, 27500);
        extra.budgets(b, y);
    }
    // Comes last, after the lots have changed their accounts and the opening of Broker Cash and
    // the budgets are set.
    b.finish();
}

}  // namespace

// Checks the limits before MakeSink begins its transaction, so refused options write nothing. An
// exception later on leaves the transaction uncommitted, as finish() is not reached.
qint64 WriteLargeBooks(QSqlDatabase db, const LargeBooksOptions& o) {
    if (o.extraAccounts < 0 || o.extraAccounts > kMaxExtraAccounts)
        throw BookError("extra accounts must be 0 to " + std::to_string(kMaxExtraAccounts));
    if (o.lots < 0 || o.lots > kMaxLots) throw BookError("lots must be 0 to " + std::to_string(kMaxLots));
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
            // Thirteen values, index 0 for the beginning of the year and 1 to 12 for the months.
            // Members with an odd number stay at 100.
            std::vector<double> percents(13, 100.0);
            if (e % 2 == 0)
                for (size_t m = 0; m <= 12; ++m) percents[m] = m >= 7 ? 80.0 : 60.0;
            WriteOwnership(set, 2, e, y, percents);
        }
    sink->finish();
    // Counts the requested transactions: 10 entities with 50000 each give 500000. Purchases, sales
    // and dividends posted for lots are not included.
    return qint64(o.entities) * o.transactionsPerEntity;
}

}  // namespace books
