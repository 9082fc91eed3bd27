/*
 * Builds the sample books in a database: a household, a trust and a small business, followed by
 * their families, ownership shares, report sets, a check layout and a master chart. Each entity
 * function writes its entity row, loads an EntityBooks with accounts, chart and payees, posts
 * dated transactions month by month through the Books helper, adds budgets and ends with finish().
 * The household and the trust keep their purchases and sales in dated lists, which the month loop
 * runs up to a given day before it tests whether a lot pays a dividend. Interest and card,
 * receivable and loan payments are computed from balances read back from EntityBooks, so the order
 * of postings matters. All amounts are whole cents, and one BookSet and one chart numbering serve
 * all three entities.
 */
#include "generator/SampleBooks.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "generator/BookDatabase.h"
#include "generator/EntityRows.h"
#include "generator/Ledger.h"

namespace books {

namespace {

// The cast to Cents truncates, so half a cent is first added away from zero: D(1678.74) gives
// 167874 and D(-1240) gives -124000. Without it, a product that lands just under a whole number in
// floating point would lose a cent.
constexpr Cents D(double dollars) { return Cents(dollars * 100.0 + (dollars >= 0 ? 0.5 : -0.5)); }
// Rounds to the nearest cent, halves away from zero, so each derived amount is a whole number of
// cents: Pct(D(7500), 0.0765) is 57375, or 573.75.
Cents Pct(Cents base, double rate) { return Cents(std::llround(double(base) * rate)); }
QDate Day(int y, int m, int d) { return QDate(y, m, d); }
// Bonds are quoted in percent of par, so buy() and sell() divide their unit price by 10 and
// markToMarket multiplies by 10. Both bonds in these books have format 8.
bool IsBondFormat(int format) { return format == 8 || format == 45; }
// Goes to the first of the next month and back one day, which handles month lengths and leap
// years: February 2008 gives the 29th.
QDate MonthEnd(int y, int m) { return QDate(y, m, 1).addMonths(1).addDays(-1); }

// The optional arguments are positional, so an income or expense account passes format 0 just to
// reach its tax code, and tax 0 where only the pass is wanted.
AccountSpec Acct(long no, const QString& name, long code, int format = 0, int tax = 0, int pass = 0) {
    AccountSpec a;
    a.no = no;
    a.name = name;
    a.code = code;
    a.format = format;
    a.tax = tax;
    a.pass = pass;
    return a;
}

// An account that starts with a balance. The opening amount is signed: assets are positive and
// debts negative, such as D(-280000) for the mortgage, which is why the month loops negate a
// debt's balance to get the amount owed.
AccountSpec Cash(long no, const QString& name, long code, int format, Cents opening, const QString& desc) {
    AccountSpec a = Acct(no, name, code, format);
    // The flag follows from the chart code: checking at 102 gets it, while the residence at 740
    // and the card at 10101 do not.
    a.cashFlow = code < 10000 && code < 200;
    a.opening = opening;
    a.desc = desc;
    return a;
}

ChartEntry Heading(ChartLevel level, long code, const QString& name, int pass = 0) {
    ChartEntry e;
    e.level = level;
    e.code = code;
    e.name = name;
    e.pass = pass;
    return e;
}
// Leaves the level at the default of ChartEntry. FamilyChart counts the entries whose level is
// Account to check its result, so that default has to stay Account.
ChartEntry Entry(long accountNo) {
    ChartEntry e;
    e.accountNo = accountNo;
    return e;
}

// The chart the family keeps for all its members: one numbering of classes, groups and categories, so that the
// family's consolidated statements find each member's lines under the same captions and codes. Every account stands
// in the category of its own code, in the group of its code's hundreds and the class of its ten thousands (equity:
// 13000), as the chart reports check; a member's chart holds the headings of the categories it uses.
struct NumberedHeading {
    // The level decides how FamilyChart treats a row: classes are written for every member, groups
    // when a category below them is used, and categories when the member lists them.
    ChartLevel level;
    long code;
    const char* name;
    // The same value as on the accounts below the heading: the federal withholding account and its
    // category 31010 both have 7. FamilyChart does not compare the two, so change them together.
    int pass;
};
// The order of the rows is part of the data. The categories of a group must follow it directly,
// since FamilyChart looks ahead from a group only until the first row that is not a category, and
// Extras numbers the master chart's rows in this same order.
const std::vector<NumberedHeading>& FamilyNumbering() {
    using L = ChartLevel;
    static const std::vector<NumberedHeading> numbering = {
        {L::Class, 0, "ASSETS", 0},
        {L::Group, 100, "Current Assets", 0},
        {L::Category, 102, "Checking", 0}, {L::Category, 120, "Savings", 0}, {L::Category, 125, "Broker Cash", 0},
        {L::Category, 180, "Accounts Receivable", 0},
        {L::Group, 200, "Investments", 0},
        {L::Category, 210, "Stocks", 0}, {L::Category, 220, "Bonds", 0}, {L::Category, 240, "Mutual Funds", 0},
        {L::Category, 245, "Bond Funds", 0},
        {L::Group, 400, "Retirement", 0}, {L::Category, 408, "IRA", 0},
        {L::Group, 700, "Property", 0}, {L::Category, 740, "Residence", 0},
        {L::Group, 800, "Long-Term Investments", 0}, {L::Category, 860, "Partnerships", 0},
        {L::Group, 900, "Private Equity", 0}, {L::Category, 910, "Harbor Ventures II", 0},
        {L::Group, 1000, "Stock Options", 0}, {L::Category, 1010, "Employee Stock Options", 0},
        {L::Group, 2500, "Fixed Assets", 0}, {L::Category, 2599, "Equipment", 0},
        {L::Class, 10000, "LIABILITIES", 0},
        {L::Group, 10100, "Current Liabilities", 0},
        {L::Category, 10101, "Credit Cards", 0}, {L::Category, 10140, "Lines of Credit", 0},
        {L::Group, 10200, "Long-Term Liabilities", 0}, {L::Category, 10299, "Mortgages", 0},
        {L::Class, 13000, "EQUITY", 0},
        {L::Class, 20000, "INCOME", 0},
        {L::Group, 20100, "Earned Income", 0},
        {L::Category, 20110, "Salary - Hollis", 0}, {L::Category, 20120, "Salary - Mae", 0},
        {L::Group, 20200, "Sales", 1},
        {L::Category, 20210, "Sales - Custom Furniture", 1}, {L::Category, 20220, "Sales - Repairs", 1},
        {L::Group, 20500, "Investment Income", 0},
        {L::Category, 20510, "Dividend Income", 0}, {L::Category, 20520, "Interest Income", 0},
        {L::Category, 20525, "Interest Income - Tax Exempt", 0}, {L::Category, 20530, "Capital Gains - Short Term", 0},
        {L::Category, 20540, "Capital Gains - Long Term", 0}, {L::Category, 20550, "IRA Dividends", 0},
        {L::Category, 20560, "IRA Interest", 0},
        {L::Class, 30000, "EXPENSES", 0},
        {L::Group, 30100, "Household", 0},
        {L::Category, 30110, "Groceries", 0}, {L::Category, 30120, "Utilities", 0}, {L::Category, 30130, "Insurance", 0},
        {L::Category, 30140, "Dining & Entertainment", 0}, {L::Category, 30150, "Auto & Fuel", 0},
        {L::Category, 30160, "Medical", 0}, {L::Category, 30170, "Charitable Contributions", 0},
        {L::Group, 30200, "Administration", 0},
        {L::Category, 30210, "Trustee Fees", 0}, {L::Category, 30220, "Tax Preparation", 0},
        {L::Group, 30300, "Cost of Sales", 1}, {L::Category, 30310, "Lumber & Materials", 1},
        {L::Group, 30400, "Operating Expenses", 2},
        {L::Category, 30410, "Shop Rent", 2}, {L::Category, 30420, "Tools & Supplies", 2},
        {L::Category, 30430, "Advertising", 2}, {L::Category, 30440, "Business Insurance", 2},
        {L::Group, 30500, "Housing", 0},
        {L::Category, 30510, "Mortgage Interest", 0}, {L::Category, 30520, "Real Estate Taxes", 0},
        {L::Group, 30600, "Financing", 4}, {L::Category, 30610, "Line of Credit Interest", 4},
        {L::Group, 30900, "Distributions", 12}, {L::Category, 30910, "Distributions to Beneficiaries", 12},
        {L::Group, 31000, "Taxes", 7},
        {L::Category, 31010, "Federal Income Tax Withheld", 7}, {L::Category, 31020, "FICA Withheld", 7},
        {L::Category, 31030, "State Income Tax Withheld", 7}, {L::Category, 31040, "Fiduciary Income Tax", 7},
        {L::Category, 31050, "Self-Employment Tax Payments", 7},
        {L::Group, 31500, "Fees", 0}, {L::Category, 31510, "Bank & Brokerage Fees", 0},
    };
    return numbering;
}

// A member's chart in the family numbering: every class; the groups and categories the member uses (by category
// code, with its accounts in order); accounts listed under a class code (equity's account 1) stand under the class.
std::vector<ChartEntry> FamilyChart(EntityBooks& b, const std::map<long, std::vector<long>>& used) {
    std::vector<ChartEntry> chart;
    // Appends the accounts listed under one code, in the order given; a code the member does not
    // list adds nothing. Groups do not call this, so accounts listed under a group code are caught
    // by the final count.
    auto accountsOf = [&](long code) {
        auto it = used.find(code);
        if (it == used.end()) return;
        for (long no : it->second) {
            // Integer division reduces a code to its ten thousands: 20510 becomes 20000. A
            // category's accounts must also carry exactly its code. Class codes are exempt from
            // that second test, and 13000 is named because it is no multiple of 10000, so equity's
            // account with code 13100 is accepted under it.
            if (b.account(no).code / 10000 * 10000 != code / 10000 * 10000 ||
                (code % 10000 != 0 && code != 13000 && b.account(no).code != code))
                throw BookError("account " + std::to_string(no) + " does not carry its category's code");
            chart.push_back(Entry(no));
        }
    };
    const std::vector<NumberedHeading>& all = FamilyNumbering();
    for (size_t i = 0; i < all.size(); ++i) {
        const NumberedHeading& h = all[i];
        if (h.level == ChartLevel::Class) {
            chart.push_back(Heading(h.level, h.code, QString::fromUtf8(h.name), h.pass));
            accountsOf(h.code);
        } else if (h.level == ChartLevel::Group) {
            bool any = false;
            // A group heading is needed before its categories are reached, so its rows are scanned
            // ahead. The scan stops at the next group or class; otherwise a category of a later
            // group would bring in this heading.
            for (size_t j = i + 1; j < all.size() && all[j].level == ChartLevel::Category; ++j)
                any = any || used.count(all[j].code) != 0;
            if (any) chart.push_back(Heading(h.level, h.code, QString::fromUtf8(h.name), h.pass));
        } else if (used.count(h.code) != 0) {
            chart.push_back(Heading(h.level, h.code, QString::fromUtf8(h.name), h.pass));
            accountsOf(h.code);
        }
    }
    // An account listed under a code that FamilyNumbering lacks is passed over by the loop without
    // notice. Comparing the accounts placed with the accounts listed turns that into an error
    // instead of a chart with a line missing.
    size_t placed = 0, listed = 0;
    for (const auto& [code, accounts] : used) listed += accounts.size();
    for (const ChartEntry& e : chart) placed += e.level == ChartLevel::Account ? 1 : 0;
    if (placed != listed) throw BookError("a member's chart names a category the family does not number");
    return chart;
}

// Gives all twelve months of the year the same amount and replaces a budget already set for that
// year. The amount is in the stored sign, so callers pass income as a negative number.
void Budget(AccountSpec& a, int year, Cents monthly) {
    std::array<Cents, 12> b;
    b.fill(monthly);
    a.budgets[year] = b;
}

PayeeSpec Payee(long no, const QString& name, const QString& payFor, int payeePayor, const AddressSpec& address) {
    PayeeSpec p;
    p.no = no;
    p.name = name;
    p.payFor = payFor;
    p.payeePayor = payeePayor;
    // The street decides: a payee whose address has no street counts as having none, even if other
    // address fields are filled.
    p.hasAddress = !address.street.isEmpty();
    p.address = address;
    return p;
}

// A lot of a security: bought with a split charge on the broker cash register (the lot's line, then a memo line:
// the lot's line is the first, as the 12-month rebuild reads it), with its purchase memo; the lot account carries
// the holding.
struct Lot {
    // One account holds one purchase. Two purchases of the same symbol need two accounts, because
    // buy() overwrites the quantity, cost and dates of the account it is given.
    long account;
    QString symbol;
    double qty;
    // The total paid for the lot, not the price of one unit.
    Cents cost;
    QDate bought;
};

// Posting helpers for one entity, holding a reference to its EntityBooks, which must outlive them.
// It is built as Books k{b, brokerCash}, so the order of the first two members matters; the
// checking account and the first check number are assigned afterwards.
struct Books {
    EntityBooks& b;
    long brokerCash;
    // The next free number, taken by charge() and split() when they post a charge on the checking
    // account. Numbers therefore follow the order of the calls, not the dates.
    long nextCheck = 1001;
    // While this is 0 no register in these books matches it and no check is numbered, so set it
    // before posting.
    long checking = 0;

    void buy(const Lot& lot, long payee = 0) {
        // The lot's account gets its symbol, quantity, cost and dates here, at the moment of
        // purchase. Until then its acquired date is invalid, which is how held() and markToMarket
        // know that the lot is not yet owned.
        AccountSpec& a = b.account(lot.account);
        a.symbol = lot.symbol;
        a.desc = lot.symbol;
        a.qty = lot.qty;
        a.cost = lot.cost;
        a.taxBasis = lot.cost;
        a.acquired = lot.bought;
        a.startDate = lot.bought;
        a.firstYear = lot.bought.year();
        // Bonds are priced in percent of par per 1,000 of face value: the price is the cost per unit / 10.
        const double perUnit = double(lot.cost) / 100.0 / lot.qty / (IsBondFormat(a.format) ? 10 : 1);
        const QString text = QStringLiteral("Buy %1 %2 @ %3")
                                 .arg(QString::number(lot.qty, 'f', 0), lot.symbol, QString::number(perUnit, 'f', 2));
        InvMemo m;
        m.type = 7;
        m.text = text;
        m.date = lot.bought;
        m.qty = lot.qty;
        m.symbol = lot.symbol;
        Txn t;
        t.date = lot.bought;
        // Journal and account are both the register, because the other side of a split stands in
        // its lines. The amount equals the one money line; the memo line adds nothing to it.
        t.journal = t.account = brokerCash;
        t.check = 0;
        t.payee = payee;
        t.amount = lot.cost;
        t.invMemo = b.addInvMemo(m);
        t.lines = {Line::amountLine(lot.account, lot.cost), Line::memoLine(text)};
        b.post(t);
    }
    // Sells the whole lot: a split deposit of the proceeds on the broker cash register; the lot gives up its cost
    // and the gain (or loss) goes to the gain account of its holding term.
    void sell(long lotAccount, const QDate& date, Cents proceeds, long gainAccount, int soldFormat, long payee = 0) {
        // Reads the quantity, cost and symbol that buy() stored, so the purchase must have run
        // first.
        AccountSpec& a = b.account(lotAccount);
        a.sold = date;
        a.proceeds = proceeds;
        a.format = soldFormat;
        a.deleteDate = date;
        // A loss is a negative gain. The lot bought for 6,100.00 and sold for 5,430.00 gives
        // -670.00: the lines are -6,100.00 to the lot and +670.00 to the gain account, which add
        // up to -5,430.00, the opposite of the deposit.
        const Cents gain = proceeds - a.cost;
        const double perUnit = double(proceeds) / 100.0 / a.qty / (IsBondFormat(a.format) ? 10 : 1);
        const QString text = QStringLiteral("Sell %1 %2 @ %3")
                                 .arg(QString::number(a.qty, 'f', 0), a.symbol, QString::number(perUnit, 'f', 2));
        InvMemo m;
        m.type = 14;
        m.text = text;
        m.date = date;
        m.qty = a.qty;
        m.taxBasis = a.taxBasis;
        m.symbol = a.symbol;
        Txn t;
        t.date = date;
        t.journal = t.account = brokerCash;
        // Deposits in these helpers carry -2 instead of a check number, and charges without a
        // check carry 0.
        t.check = -2;
        t.payee = payee;
        t.amount = proceeds;
        t.invMemo = b.addInvMemo(m);
        t.lines = {Line::amountLine(lotAccount, -a.cost), Line::amountLine(gainAccount, -gain), Line::memoLine(text)};
        b.post(t);
    }
    // Raises the register given as journal by the amount, with the other side on account. The
    // register need not be a bank account: an invoice is a deposit on receivables, and an
    // unrealized gain is a deposit on the lot itself.
    void deposit(const QDate& d, long journal, long account, Cents amount, long payee = 0) {
        Txn t;
        t.date = d;
        t.journal = journal;
        t.account = account;
        t.check = -2;
        t.payee = payee;
        t.amount = amount;
        b.post(t);
    }
    // A charge on a register: a numbered check on the checking account, else an unnumbered charge.
    void charge(const QDate& d, long journal, long account, Cents amount, long payee = 0, int status = 2) {
        Txn t;
        t.date = d;
        t.journal = journal;
        t.account = account;
        // Only the checking register uses up a number, so card purchases, broker fees and price
        // losses leave no gaps in the check sequence.
        t.check = journal == checking ? nextCheck++ : 0;
        t.payee = payee;
        t.amount = amount;
        t.status = status;
        b.post(t);
    }
    // The caller gives signed lines and the register's amount is worked out from them, so the two
    // sides agree whatever the rounding of single lines. Lines that reduce an account or record
    // income are negative, which makes the sum of a deposit's lines negative.
    void split(const QDate& d, long journal, bool isDeposit, long payee, std::vector<Line> lines, int status = 2) {
        Txn t;
        t.date = d;
        t.journal = t.account = journal;
        t.payee = payee;
        Cents sum = 0;
        // Memo lines are text and are left out of the sum. The sum is taken before the lines are
        // moved into the transaction.
        for (const auto& l : lines) sum += l.memo ? 0 : l.amount;
        t.amount = isDeposit ? -sum : sum;
        t.check = isDeposit ? -2 : (journal == checking ? nextCheck++ : 0);
        t.lines = std::move(lines);
        t.status = status;
        b.post(t);
    }
};

// The list must not be empty and must be in date order, because its last entry becomes the
// account's current price and valuation date.
void SetPrices(EntityBooks& b, long account, std::vector<PricePoint> prices) {
    AccountSpec& a = b.account(account);
    a.prices = std::move(prices);
    a.price = a.prices.back().price;
    a.evalDate = a.prices.back().date;
}

// --- 1. Hollis & Mae Tarrow, a household ---------------------------------------------------------------------

void Household(BookSet& set) {
    const int e = 1;
    EntitySpec spec;
    spec.no = e;
    spec.name = QStringLiteral("Hollis & Mae Tarrow");
    spec.abbr = QStringLiteral("TARROW");
    spec.firstName = QStringLiteral("Hollis");
    spec.spouse = QStringLiteral("Mae");
    spec.lastName = QStringLiteral("Tarrow");
    spec.preparedBy = QStringLiteral("Hollis Tarrow");
    spec.type = 'I';
    spec.firstYear = kSampleFirstYear;
    spec.lastYear = kSampleLastYear;
    spec.journal = 2;
    // These are account numbers and must match the accounts added below: 14 and 15 receive the
    // gains of the sales, and 1 is the other side of the year-end price entries.
    spec.capGainShort = 14;
    spec.capGainLong = 15;
    spec.unrealGain = 1;
    WriteEntity(set, spec);

    EntityBooks b(set, e, kSampleFirstYear, kSampleLastYear);
    // Accounts -1 and 0 have chart code 0 and are not in the list given to FamilyChart, so they
    // get no chart line.
    b.addAccount(Acct(-1, QStringLiteral("Net Income"), 0));
    b.addAccount(Acct(0, QStringLiteral("Net Worth"), 0));
    b.addAccount(Acct(1, QStringLiteral("Unrealized Gains"), 13100));
    b.addAccount(Cash(2, QStringLiteral("First Harbor Checking"), 102, 2, D(6500), QStringLiteral("Acct 4471-2090")));
    b.addAccount(Cash(3, QStringLiteral("Harbor Savings"), 120, 2, D(15000), QStringLiteral("Acct 4471-3318")));
    b.addAccount(Cash(4, QStringLiteral("Brenner Brokerage Cash"), 125, 44, D(40000), QStringLiteral("Brenner 77-10524")));
    b.addAccount(Cash(5, QStringLiteral("Residence - 14 Alder Lane"), 740, 27, D(420000), QStringLiteral("Home")));
    b.addAccount(Cash(6, QStringLiteral("Harbor Visa"), 10101, 35, D(-1240), QStringLiteral("Card ending 6612")));
    b.addAccount(Cash(7, QStringLiteral("Alder Lane Mortgage"), 10299, 33, D(-280000), QStringLiteral("Loan 300-44781")));
    b.account(2).cashFlow = b.account(3).cashFlow = b.account(4).cashFlow = true;
    b.addAccount(Acct(10, QStringLiteral("Salary - Hollis"), 20110, 0, 1));
    b.addAccount(Acct(11, QStringLiteral("Salary - Mae"), 20120, 0, 1));
    b.addAccount(Acct(12, QStringLiteral("Dividend Income"), 20510, 0, 95));
    b.addAccount(Acct(13, QStringLiteral("Interest Income"), 20520, 0, 91));
    b.addAccount(Acct(14, QStringLiteral("Capital Gains - Short Term"), 20530, 0, 13));
    b.addAccount(Acct(15, QStringLiteral("Capital Gains - Long Term"), 20540, 0, 15));
    // The IRA's income: its fund's dividends (reinvested) and the interest its cash pays out to checking.
    b.addAccount(Acct(16, QStringLiteral("Dividends/IRA"), 20550, 0, 95));
    b.addAccount(Acct(17, QStringLiteral("Interest/IRA"), 20560));
    b.addAccount(Acct(20, QStringLiteral("Groceries"), 30110));
    b.addAccount(Acct(21, QStringLiteral("Utilities"), 30120));
    b.addAccount(Acct(22, QStringLiteral("Insurance"), 30130));
    b.addAccount(Acct(23, QStringLiteral("Dining & Entertainment"), 30140));
    b.addAccount(Acct(24, QStringLiteral("Auto & Fuel"), 30150));
    b.addAccount(Acct(25, QStringLiteral("Medical"), 30160, 0, 50));
    b.addAccount(Acct(26, QStringLiteral("Charitable Contributions"), 30170, 0, 68));
    b.addAccount(Acct(27, QStringLiteral("Mortgage Interest"), 30510, 0, 61));
    b.addAccount(Acct(28, QStringLiteral("Real Estate Taxes"), 30520, 0, 55));
    b.addAccount(Acct(29, QStringLiteral("Federal Income Tax Withheld"), 31010, 0, 47, 7));
    b.addAccount(Acct(30, QStringLiteral("FICA Withheld"), 31020, 0, 49, 7));
    b.addAccount(Acct(31, QStringLiteral("State Income Tax Withheld"), 31030, 0, 54, 7));
    b.addAccount(Acct(32, QStringLiteral("Bank & Brokerage Fees"), 31510, 0, 75));
    // From here on come the lots. Those that buy() handles are added without quantity, cost or
    // symbol, which it fills in on the purchase date. The Corvex and Balanced Fund purchases each
    // have an account of their own, so that a sale can give up exactly one lot's cost.
    b.addAccount(Acct(40, QStringLiteral("Northwold Industries"), 210, 7, 127));
    b.addAccount(Acct(41, QStringLiteral("Corvex Systems - May 2006"), 210, 7, 127));
    b.addAccount(Acct(42, QStringLiteral("Palmer Foods"), 210, 7, 127));
    b.addAccount(Acct(43, QStringLiteral("Corvex Systems - Aug 2007"), 210, 7, 127));
    b.addAccount(Acct(44, QStringLiteral("Brandt Rail 5% 2015"), 220, 8, 127));
    b.addAccount(Acct(45, QStringLiteral("Meridian Balanced Fund - Jan 2006"), 240, 46, 127));
    b.addAccount(Acct(46, QStringLiteral("Meridian Balanced Fund - Jan 2007"), 240, 46, 127));
    b.addAccount(Acct(48, QStringLiteral("Meridian Income Fund"), 245, 47, 127));
    // An IRA holding one fund lot (qualifier "IRA"), bought by a contribution each April from 2006 on. The fund is the
    // household's Meridian Income Fund, so the lot has that fund's format (fixed-income fund, 47), as account 48:
    // one security has one format type in the books, and the allocation reports class both lots alike. The
    // account's chart code (408, IRA securities) and its qualifier make it the IRA.
    b.addAccount(Acct(49, QStringLiteral("Meridian Income Fund - IRA/IRA"), 408, 47, 127));
    // Held since before the books begin, each with its opening balance: a land partnership paying an income, a
    // private-equity fund kept in one account of each kind, and Mae's employee stock options.
    auto heldLot = [&](long no, const QString& name, long code, int format, Cents opening, const QString& symbol,
                       double qty, Cents cost, const QDate& acquired, const QDate& sold, Cents payment) {
        AccountSpec a = Acct(no, name, code, format, 127);
        a.opening = opening;
        a.symbol = symbol;
        a.desc = symbol + QStringLiteral(", ") + name;
        a.qty = qty;
        a.cost = a.taxBasis = cost;
        a.acquired = acquired;
        a.sold = sold;
        a.payment = payment;
        // A lot counts as held from 31 December 2005 at the latest, even if its acquired date is
        // later. The 2005 options, exercisable from 1 June 2006, are thus held from the end of
        // 2005, while the land partnership keeps 1 June 2005.
        a.heldFrom = std::min(acquired, Day(2005, 12, 31));
        b.addAccount(a);
    };
    heldLot(47, QStringLiteral("Harbor Land Partnership"), 860, 12, D(48000), QStringLiteral("HLP"), 1, D(45000),
            Day(2005, 6, 1), QDate(), D(2400));
    const char* const ventureKinds[] = {"Commitment", "Unfunded", "Distributions", "Fair Value", "K-1 Income",
                                        "Recallable Capital"};
    const Cents ventureAmounts[] = {D(25000), D(10000), D(3000), D(18000), D(1200), D(500)};
    // The names, amounts, account numbers and formats run in step, so the order of both arrays
    // matters. For i = 3 this adds account 53, Fair Value, with format 57 and an opening balance
    // of 18,000.00.
    for (int i = 0; i < 6; ++i)
        heldLot(50 + i, QStringLiteral("Harbor Ventures II - ") + QLatin1String(ventureKinds[i]), 910, 54 + i,
                ventureAmounts[i], QStringLiteral("HV2"), 0, 0, Day(2005, 1, 15), QDate(), 0);
    // Options: exercise price in the payment, exercisable from the acquisition date, expiring on the sale date.
    heldLot(60, QStringLiteral("Harbor Systems Options 2003"), 1010, 19, 0, QStringLiteral("HRBR"), 1000, 0,
            Day(2004, 3, 1), Day(2008, 3, 1), D(18));
    heldLot(61, QStringLiteral("Harbor Systems Options 2005"), 1010, 19, 0, QStringLiteral("HRBR"), 500, 0,
            Day(2006, 6, 1), Day(2015, 6, 1), D(22));
    heldLot(62, QStringLiteral("Harbor Systems Options 2008"), 1010, 19, 0, QStringLiteral("HRBR"), 800, 0,
            Day(2010, 2, 1), Day(2018, 2, 1), D(30));

    // The family's one numbering (FamilyChart): every account stands in the category of its own code, in the group
    // of its code's hundreds, in the class of its code's ten thousands.
    for (const ChartEntry& c : FamilyChart(b, {{102, {2}}, {120, {3}}, {125, {4}}, {210, {40, 41, 42, 43}}, {220, {44}},
                                               {240, {45, 46}}, {245, {48}}, {408, {49}}, {740, {5}}, {860, {47}},
                                               {910, {50, 51, 52, 53, 54, 55}}, {1010, {60, 61, 62}}, {10101, {6}},
                                               {10299, {7}}, {13000, {1}}, {20110, {10}}, {20120, {11}},
                                               {20510, {12}}, {20520, {13}}, {20530, {14}}, {20540, {15}},
                                               {20550, {16}}, {20560, {17}}, {30110, {20}}, {30120, {21}},
                                               {30130, {22}}, {30140, {23}}, {30150, {24}}, {30160, {25}},
                                               {30170, {26}}, {30510, {27}}, {30520, {28}}, {31010, {29}},
                                               {31020, {30}}, {31030, {31}}, {31510, {32}}}))
        b.addChart(c);

    // Payees (with addresses) and payors; the payroll payors carry the paycheck as automatic entries.
    AddressSpec none;
    // Every address made here is in Oregon, and the company's name also serves as the addressee.
    auto addr = [](const char* company, const char* street, const char* city, const char* zip, const char* phone) {
        AddressSpec a;
        a.company = QString::fromUtf8(company);
        a.name = a.company;
        a.street = QString::fromUtf8(street);
        a.city = QString::fromUtf8(city);
        a.state = QStringLiteral("OR");
        a.zip = QString::fromUtf8(zip);
        a.country = QStringLiteral("USA");
        a.phone = QString::fromUtf8(phone);
        return a;
    };
    std::vector<PayeeSpec> payees = {
        Payee(1, QStringLiteral("Alder Lane Mortgage Co."), QStringLiteral("Mortgage payment"), 1,
              addr("Alder Lane Mortgage Co.", "200 Commerce Way", "Portland", "97204", "503-555-0142")),
        Payee(2, QStringLiteral("Harbor Utilities"), QStringLiteral("Power, water and gas"), 1,
              addr("Harbor Utilities", "18 Dockside Road", "Astoria", "97103", "503-555-0177")),
        Payee(3, QStringLiteral("Harbor Visa"), QStringLiteral("Card payment"), 1,
              addr("Harbor Card Services", "PO Box 4400", "Salem", "97301", "800-555-0190")),
        Payee(4, QStringLiteral("Meadowlark Grocers"), QStringLiteral("Groceries"), 1, none),
        Payee(5, QStringLiteral("Crestline Insurance"), QStringLiteral("Home and auto insurance"), 1,
              addr("Crestline Insurance", "77 Ridge Street", "Eugene", "97401", "541-555-0123")),
        Payee(6, QStringLiteral("Pell County Treasurer"), QStringLiteral("Property tax"), 1,
              addr("Pell County Treasurer", "1 Courthouse Square", "Pell City", "97150", "503-555-0101")),
        Payee(7, QStringLiteral("Dr. Ana Ruiz"), QStringLiteral("Medical and dental"), 1,
              addr("Ruiz Family Practice", "415 Elm Street", "Astoria", "97103", "503-555-0166")),
        Payee(8, QStringLiteral("Harbor Food Bank"), QStringLiteral("Donation"), 1,
              addr("Harbor Food Bank", "9 Pier Lane", "Astoria", "97103", "503-555-0109")),
        Payee(9, QStringLiteral("Crane & Hollow Engineering"), QStringLiteral("Hollis - salary"), 2,
              addr("Crane & Hollow Engineering", "1200 River Parkway", "Portland", "97209", "503-555-0150")),
        Payee(10, QStringLiteral("Vessa Systems Inc."), QStringLiteral("Mae - salary"), 2,
              addr("Vessa Systems Inc.", "88 Innovation Drive", "Hillsboro", "97124", "503-555-0188")),
        Payee(11, QStringLiteral("Brenner Securities"), QStringLiteral("Broker"), 3,
              addr("Brenner Securities", "500 Market Street", "Portland", "97201", "503-555-0133")),
        Payee(12, QStringLiteral("Cedar Point Fuel"), QStringLiteral("Fuel"), 1, none),
        Payee(13, QStringLiteral("Lighthouse Bistro"), QStringLiteral("Dining"), 1, none),
    };
    // Positions in the vector are one less than the payee numbers: payees[0] is payee 1, and
    // payees[8] and payees[9] are the payroll payors 9 and 10. A payee inserted in the middle of
    // the list would shift these settings to the wrong one.
    payees[0].md = 1;  // the mortgage payment is a multiple distribution
    payees[0].howOften = 5;
    payees[0].howOftenNo = 1;
    payees[0].due = Day(2009, 1, 1);
    // The total is the amount the month loop pays. Principal and interest stay 0 because their
    // shares change every month with the balance owed.
    payees[0].autoEntries = {{2, -104, QStringLiteral("Mortgage payment"), D(1678.74)},
                             {7, 16, QStringLiteral("Principal"), 0},
                             {27, 16, QStringLiteral("Interest"), 0}};
    payees[1].howOften = 5;
    payees[1].howOftenNo = 1;
    payees[1].autoEntries = {{21, 104, QStringLiteral("Monthly service"), D(180)}};
    payees[8].md = 1;
    // The figures belong to the last year's gross of 8,100.00 in hollisGross: 15 % is 1,215.00,
    // 7.65 % is 619.65 and 5 % is 405.00. Mae's entries below follow from 4,300.00 in the same
    // way. If those salaries change, change these too.
    payees[8].autoEntries = {{2, 104, QStringLiteral("Net pay"), 0},
                             {10, -104, QStringLiteral("Gross salary"), D(8100)},
                             {29, 104, QStringLiteral("Federal withholding"), D(1215)},
                             {30, 104, QStringLiteral("FICA"), D(619.65)},
                             {31, 104, QStringLiteral("State withholding"), D(405)}};
    payees[9].md = 1;
    payees[9].autoEntries = {{2, 104, QStringLiteral("Net pay"), 0},
                             {11, -104, QStringLiteral("Gross salary"), D(4300)},
                             {29, 104, QStringLiteral("Federal withholding"), D(645)},
                             {30, 104, QStringLiteral("FICA"), D(328.95)},
                             {31, 104, QStringLiteral("State withholding"), D(215)}};
    for (const auto& p : payees) b.addPayee(p);

    Books k{b, 4};
    k.checking = 2;
    const long chk = 2, sav = 3, brk = 4, visa = 6, mort = 7;
    const Cents mortgagePayment = D(1678.74);

    // Investments: what is bought and sold when, at what price.
    struct Event { QDate date; std::function<void()> run; };
    // The list must stay in date order, since the run stops at the first event that lies ahead. In
    // a purchase the date stands twice: the first decides when the event runs, the one in the Lot
    // goes into the books, and the two must agree. A sale must follow its lot's purchase and names
    // the gain account itself: 14 for lots held a year or less, 15 for longer.
    std::vector<Event> events = {
        {Day(2006, 1, 5), [&] { k.buy({45, QStringLiteral("MBALX"), 500, D(10000), Day(2006, 1, 5)}, 11); }},
        {Day(2006, 1, 20), [&] { k.buy({44, QStringLiteral("105112AC7"), 10, D(9850), Day(2006, 1, 20)}, 11); }},
        {Day(2006, 2, 15), [&] { k.buy({40, QStringLiteral("NWLD"), 200, D(8500), Day(2006, 2, 15)}, 11); }},
        {Day(2006, 5, 10), [&] { k.buy({41, QStringLiteral("CRVX"), 100, D(6100), Day(2006, 5, 10)}, 11); }},
        {Day(2006, 11, 20), [&] { k.sell(41, Day(2006, 11, 20), D(5430), 14, 48, 11); }},
        {Day(2007, 1, 8), [&] { k.buy({46, QStringLiteral("MBALX"), 250, D(5400), Day(2007, 1, 8)}, 11); }},
        {Day(2007, 3, 1), [&] { k.buy({42, QStringLiteral("PLMR"), 300, D(8520), Day(2007, 3, 1)}, 11); }},
        {Day(2007, 4, 2), [&] { k.buy({48, QStringLiteral("MINCX"), 1000, D(12000), Day(2007, 4, 2)}, 11); }},
        {Day(2007, 4, 16), [&] { k.sell(40, Day(2007, 4, 16), D(11050), 15, 48, 11); }},
        {Day(2007, 8, 15), [&] { k.buy({43, QStringLiteral("CRVX"), 150, D(7200), Day(2007, 8, 15)}, 11); }},
        {Day(2008, 2, 11), [&] { k.sell(43, Day(2008, 2, 11), D(8640), 14, 48, 11); }},
        {Day(2008, 6, 16), [&] { k.sell(45, Day(2008, 6, 16), D(11550), 15, 51, 11); }},
    };
    size_t nextEvent = 0;
    // Runs every event due by the given day. The position is kept between calls, so an event runs
    // once however often a day is passed, and calling this more often does no harm.
    auto runEventsThrough = [&](const QDate& d) {
        while (nextEvent < events.size() && events[nextEvent].date <= d) events[nextEvent++].run();
    };
    // True from the purchase date up to the day before the sale. It reads dates that buy() and
    // sell() set, so the events through that day must have run. Lot 45, sold on 16 June 2008, gets
    // no dividend on 20 June.
    auto held = [&](long lot, const QDate& d) {
        const AccountSpec& a = b.account(lot);
        return a.acquired.isValid() && a.acquired <= d && !(a.sold.isValid() && a.sold <= d);
    };

    // Prices by date (the month-end valuation is interpolated between them); the year-end marks read them.
    SetPrices(b, 40, {{Day(2006, 2, 15), 42.50}, {Day(2006, 12, 31), 49.80}, {Day(2007, 4, 16), 55.25}});
    SetPrices(b, 41, {{Day(2006, 5, 10), 61.00}, {Day(2006, 11, 20), 54.30}});
    SetPrices(b, 42, {{Day(2007, 3, 1), 28.40}, {Day(2007, 12, 31), 31.10}, {Day(2008, 12, 31), 26.90}});
    SetPrices(b, 43, {{Day(2007, 8, 15), 48.00}, {Day(2007, 12, 31), 52.40}, {Day(2008, 2, 11), 57.60}});
    SetPrices(b, 44, {{Day(2006, 1, 20), 98.50}, {Day(2007, 12, 31), 99.10}, {Day(2008, 12, 31), 100.25}});
    SetPrices(b, 45, {{Day(2006, 1, 5), 20.00}, {Day(2006, 12, 31), 21.40}, {Day(2007, 12, 31), 22.80},
                      {Day(2008, 6, 16), 23.10}});
    SetPrices(b, 46, {{Day(2007, 1, 8), 21.60}, {Day(2007, 12, 31), 22.80}, {Day(2008, 12, 31), 19.75}});
    SetPrices(b, 47, {{Day(2005, 6, 1), 45000.00}, {Day(2008, 12, 31), 48000.00}});
    SetPrices(b, 48, {{Day(2007, 4, 2), 12.00}, {Day(2007, 12, 31), 12.25}, {Day(2008, 12, 31), 11.80}});
    for (long option : {60, 61, 62}) SetPrices(b, option, {{Day(2006, 1, 1), 20.00}, {Day(2008, 12, 31), 26.50}});
    // Every 15 April and every 31 December of the sample years must be quoted here, because iraBuy
    // divides by the price of its day and a missing quote reads as 0.
    SetPrices(b, 49, {{Day(2006, 4, 15), 10.00}, {Day(2006, 12, 31), 11.00}, {Day(2007, 4, 15), 12.50},
                      {Day(2007, 12, 31), 12.25}, {Day(2008, 4, 15), 12.50}, {Day(2008, 12, 31), 11.80}});

    // The IRA: 4,000.00 from checking on 15 April buys shares at that day's price (an unnumbered split charge on the
    // checking register: the lot's line, then a memo line, with its purchase memo); the fund's distribution on 31
    // December is reinvested in shares at the year-end price (20, 30 and 40 shares), with its purchase memo too.
    AccountSpec& ira = b.account(49);
    ira.symbol = ira.desc = QStringLiteral("MINCX");
    // This lot does not go through Books::buy, so its dates are set here; without an acquired date
    // markToMarket would skip it.
    ira.acquired = ira.startDate = Day(2006, 4, 15);
    // Running totals over all contributions and reinvestments. They go into the account's quantity
    // and cost after the last year.
    double iraShares = 0;
    Cents iraCost = 0;
    // Finds only a quote of exactly that date, with no interpolation; 0 means that the lot has no
    // quote that day.
    auto quotedPrice = [&](long lot, const QDate& d) {
        for (const PricePoint& p : b.account(lot).prices)
            if (p.date == d) return p.price;
        return 0.0;
    };
    auto iraBuy = [&](const QDate& d, Cents amount, long fromAccount) {
        // The shares follow from the amount: 4,000.00 at 10.00 buys 400 in April 2006, and the
        // December reinvestment of 220.00 at 11.00 buys 20.
        const double price = quotedPrice(49, d), shares = double(amount) / 100.0 / price;
        iraShares += shares;
        iraCost += amount;
        // Records the position after this purchase, so the totals must be raised first. The first
        // year leaves two entries: 400 shares costing 4,000.00 and 420 costing 4,220.00.
        b.account(49).holdings.push_back({d, iraShares, iraCost});
        InvMemo m;
        m.type = 7;
        m.text = QStringLiteral("Buy %1 MINCX @ %2").arg(QString::number(shares, 'f', 0), QString::number(price, 'f', 2));
        m.date = d;
        m.qty = shares;
        m.symbol = QStringLiteral("MINCX");
        Txn t;
        t.date = d;
        t.payee = 11;
        t.invMemo = b.addInvMemo(m);
        if (fromAccount == chk) {
            t.journal = t.account = chk;
            t.check = 0;
            t.amount = amount;
            t.lines = {Line::amountLine(49, amount), Line::memoLine(m.text)};
        } else {
            // A reinvested distribution, as the IRA's own register writes it: a deposit of the fund's income into
            // the lot (journal 49, account Dividends/IRA) whose distribution is its purchase memo alone (the memo
            // line first, so the transaction carries its memo). A register's split lines carry the other side of
            // its own amount; a line to the register's own account is not one a register writes.
            t.journal = 49;
            t.account = fromAccount;
            t.check = -2;
            t.amount = amount;
            t.lines = {Line::memoLine(m.text)};
        }
        b.post(t);
    };
    static const double iraReinvestedShares[3] = {20, 30, 40};
    // Month-end unrealized gains: at a year end every lot held to the end of the books whose price is quoted that
    // day is brought to quantity x price (bonds: x 10) by an entry against Unrealized Gains, so that its balance is
    // its market value. The IRA is quoted at every year end, the others at the ends of 2007 and 2008.
    auto markToMarket = [&](long lot, const QDate& d) {
        const AccountSpec& a = b.account(lot);
        const double price = quotedPrice(lot, d);
        if (price == 0 || !a.acquired.isValid() || a.acquired > d) return;
        // The IRA account's own quantity is not set until all years are posted, so the running
        // total is used.
        const double qty = lot == 49 ? iraShares : a.qty;
        // For the 10 bonds at 99.10 at the end of 2007 this gives 10 x 99.10 x 10 = 9,910.00.
        // Against a balance of 9,850.00 the entry is a gain of 60.00.
        const Cents value = Cents(std::llround(qty * price * 100.0 * (IsBondFormat(a.format) ? 10 : 1)));
        const Cents gain = value - b.balanceAt(lot, d);
        // A gain raises the lot's balance as a deposit and a loss lowers it as a charge; no entry
        // is written when price and balance already agree. Lot 42 gains 810.00 in 2007 and loses
        // 1,260.00 in 2008.
        if (gain > 0) k.deposit(d, lot, 1, gain);
        if (gain < 0) k.charge(d, lot, 1, -gain);
    };

    static const Cents groceries[4] = {D(142.37), D(118.64), D(156.20), D(131.85)};
    static const Cents dining[2] = {D(64.50), D(88.20)};
    static const Cents fuel[2] = {D(48.75), D(52.30)};
    // One gross salary per year, indexed by the year less kSampleFirstYear, as is
    // iraReinvestedShares. With three values each, a longer range of years would read past their
    // ends.
    static const Cents hollisGross[3] = {D(7500), D(7800), D(8100)};
    static const Cents maeGross[3] = {D(4000), D(4150), D(4300)};

    for (int y = kSampleFirstYear; y <= kSampleLastYear; ++y) {
        const int i = y - kSampleFirstYear;
        for (int m = 1; m <= 12; ++m) {
            // Interest and the card payment work from the balance at the end of last month, so
            // postings already made this month do not change them. In the first January this is
            // the day before the books begin.
            const QDate prevEnd = Day(y, m, 1).addDays(-1);
            // 1st: mortgage payment, split into principal and interest at 6 % a year.
            runEventsThrough(Day(y, m, 1));
            // With 280,000.00 owed, interest is 1,400.00 and principal 278.74. The next month
            // 279,721.26 is owed, interest falls to 1,398.61 and principal rises to 280.13, while
            // the payment stays the same.
            const Cents owed = -b.balanceAt(mort, prevEnd);
            const Cents interest = Pct(owed, 0.005);
            k.split(Day(y, m, 1), chk, false, 1,
                    {Line::amountLine(mort, mortgagePayment - interest), Line::amountLine(27, interest)});
            // Card charges through the month.
            for (int w = 0; w < 4; ++w) {
                runEventsThrough(Day(y, m, 3 + 7 * w));
                k.charge(Day(y, m, 3 + 7 * w), visa, 20, groceries[w] + D(4) * i, 4);
            }
            k.charge(Day(y, m, 6), visa, 23, dining[0], 13);
            k.charge(Day(y, m, 19), visa, 23, dining[1], 13);
            k.charge(Day(y, m, 8), visa, 24, fuel[0] + D(3) * i, 12);
            k.charge(Day(y, m, 22), visa, 24, fuel[1] + D(3) * i, 12);
            // 5th: utilities, dearer in winter and summer.
            const Cents utilities = D(180) + (m == 1 || m == 2 || m == 12 ? D(95) : (m == 7 || m == 8 ? D(60) : 0)) + D(5) * i;
            k.charge(Day(y, m, 5), chk, 21, utilities, 2);
            // 10th: the card's balance at the end of last month is paid in full.
            const Cents card = -b.balanceAt(visa, prevEnd);
            if (card > 0) k.charge(Day(y, m, 10), chk, visa, card, 3);
            // 15th and 16th: savings and investment transfers.
            k.charge(Day(y, m, 15), chk, sav, D(1500));
            k.charge(Day(y, m, 16), chk, brk, D(2000));
            // 25th: paychecks, gross less withholding.
            runEventsThrough(Day(y, m, 25));
            for (int who = 0; who < 2; ++who) {
                const Cents gross = who == 0 ? hollisGross[i] : maeGross[i];
                // Net pay is not stated but results from the lines. For 7,500.00 gross the
                // withholdings are 1,125.00, 573.75 and 375.00, and the deposit is 5,426.25.
                k.split(Day(y, m, 25), chk, true, who == 0 ? 9 : 10,
                        {Line::amountLine(who == 0 ? 10 : 11, -gross), Line::amountLine(29, Pct(gross, 0.15)),
                         Line::amountLine(30, Pct(gross, 0.0765)), Line::amountLine(31, Pct(gross, 0.05))});
            }
            // Month end: savings interest at 3 % a year on last month's balance.
            k.deposit(MonthEnd(y, m), sav, 13, Pct(b.balanceAt(sav, prevEnd), 0.0025));
            // Quarter: dividends on the 20th of the last month, broker fee, bond coupons twice a year.
            if (m % 3 == 0) {
                const QDate payDay = Day(y, m, 20);
                // The purchases and sales up to the pay day must be in the books before held() is
                // asked.
                runEventsThrough(payDay);
                // The share counts repeat the quantities of the lots in the event list, so change
                // both together. The rate is in whole cents: 40 cents x 200 shares is 80.00.
                if (held(40, payDay)) k.deposit(payDay, brk, 12, D(0.40) * 200, 11);
                if (held(42, payDay)) k.deposit(payDay, brk, 12, D(0.22) * 300, 11);
                // Both lots of the fund pay in one deposit: 90.00 + 45.00 = 135.00 while both are
                // held, and 45.00 once lot 45 is sold. Zero means that no deposit is made.
                Cents fund = 0;
                if (held(45, payDay)) fund += D(0.18) * 500;
                if (held(46, payDay)) fund += D(0.18) * 250;
                if (fund) k.deposit(payDay, brk, 12, fund, 11);
                k.charge(MonthEnd(y, m), brk, 32, D(25), 11);
            }
            // Half a year of 5 % on 10 bonds of 1,000 is 250.00. No test of held() is needed,
            // since the bond is bought before the first June and stays to the end.
            if (m == 6 || m == 12) k.deposit(MonthEnd(y, m), brk, 13, D(250), 11);
            // The broker account: 3,000.00 taken back to checking in September; the IRA: the April
            // contribution, and its cash's interest paid out to checking twice a year.
            if (m == 9) k.charge(Day(y, m, 15), brk, chk, D(3000), 11);
            if (m == 4) iraBuy(Day(y, m, 15), D(4000), chk);
            if (m == 6 || m == 12) k.deposit(MonthEnd(y, m), chk, 17, D(40), 11);
            // Twice a year: insurance (January, July) and property tax (April, October).
            if (m == 1 || m == 7) k.charge(Day(y, m, 12), chk, 22, D(1150), 5);
            if (m == 4 || m == 10) k.charge(Day(y, m, 10), chk, 28, D(2400) + D(100) * i, 6);
            if (m == 3) k.charge(Day(y, m, 14), chk, 25, D(85), 7);
            if (m == 9) k.charge(Day(y, m, 9), chk, 25, D(220), 7);
            if (m == 12) k.charge(Day(y, m, 15), chk, 26, D(1000), 8, y == kSampleLastYear ? 4 : 2);
            // Payees typed on the transaction only (memo payees).
            if (m == 5) k.charge(Day(y, m, 20), chk, 26, D(150), b.memoPayee(y, QStringLiteral("Spring Gala Raffle")));
            if (m == 8) k.charge(Day(y, m, 9), chk, 20, D(45), b.memoPayee(y, QStringLiteral("Corner Farm Stand")));
        }
        runEventsThrough(Day(y, 12, 31));
        const QDate yearEnd = Day(y, 12, 31);
        // The order at the year end matters: the reinvested shares are bought first and then
        // valued with the rest. In 2006 the IRA's 420 shares at 11.00 are worth 4,620.00 against a
        // balance of 4,220.00, so the mark is 400.00.
        iraBuy(yearEnd, Cents(std::llround(iraReinvestedShares[i] * quotedPrice(49, yearEnd) * 100.0)), 16);
        for (long lot : {42, 44, 46, 48, 49}) markToMarket(lot, yearEnd);
    }
    // The counter holds the next free number, so the last one used is one less.
    b.account(2).lastCheckNo = k.nextCheck - 1;
    // After three years this is 1,130 shares with a cost of 13,059.50.
    ira.qty = iraShares;
    ira.cost = ira.taxBasis = iraCost;

    // Budgets of each month in the stored sign (income negative); the Balances rows carry them year to date.
    for (int y = kSampleFirstYear; y <= kSampleLastYear; ++y) {
        const int i = y - kSampleFirstYear;
        Budget(b.account(10), y, -hollisGross[i]);
        Budget(b.account(11), y, -maeGross[i]);
        Budget(b.account(12), y, D(-100));
        Budget(b.account(13), y, D(-80));
        Budget(b.account(20), y, D(600) + D(20) * i);
        Budget(b.account(21), y, D(230));
        // Budgets are level through the year even where payments are not: insurance is paid as
        // 1,150.00 in January and July but budgeted at 200.00 every month.
        Budget(b.account(22), y, D(200));
        Budget(b.account(23), y, D(160));
        Budget(b.account(24), y, D(110));
        Budget(b.account(25), y, D(30));
        Budget(b.account(26), y, D(100));
        Budget(b.account(27), y, D(1350));
        Budget(b.account(28), y, D(400));
        Budget(b.account(29), y, Pct(hollisGross[i] + maeGross[i], 0.15));
        // Rounded per person, as in the paychecks, so that the budget equals the sum of the two
        // amounts withheld, 573.75 + 306.00 = 879.75 in 2006.
        Budget(b.account(30), y, Pct(hollisGross[i], 0.0765) + Pct(maeGross[i], 0.0765));
        Budget(b.account(31), y, Pct(hollisGross[i] + maeGross[i], 0.05));
        Budget(b.account(32), y, D(10));
    }
    b.account(7).payment = mortgagePayment;
    // Comes last, once the transactions, budgets, IRA totals and last check number are all in
    // place.
    b.finish();
}

// --- 2. Tarrow Family Trust ----------------------------------------------------------------------------------

void Trust(BookSet& set) {
    const int e = 2;
    EntitySpec spec;
    spec.no = e;
    spec.name = QStringLiteral("Tarrow Family Trust");
    spec.abbr = QStringLiteral("TFT");
    spec.firstName = QStringLiteral("Mae");
    spec.lastName = QStringLiteral("Tarrow");
    spec.preparedBy = QStringLiteral("Ledgeport Trust Services");
    spec.type = 'I';
    spec.firstYear = kSampleFirstYear;
    spec.lastYear = kSampleLastYear;
    spec.journal = 2;
    // The trust numbers its own accounts, so its gain accounts are 12 and 13 where the household
    // has 14 and 15. The sales below must name these.
    spec.capGainShort = 12;
    spec.capGainLong = 13;
    spec.unrealGain = 1;
    WriteEntity(set, spec);

    EntityBooks b(set, e, kSampleFirstYear, kSampleLastYear);
    b.addAccount(Acct(-1, QStringLiteral("Net Income"), 0));
    b.addAccount(Acct(0, QStringLiteral("Trust Principal"), 0));
    b.addAccount(Acct(1, QStringLiteral("Unrealized Gains"), 13100));
    b.addAccount(Cash(2, QStringLiteral("Trust Checking - Ledgeport Bank"), 102, 2, D(12000), QStringLiteral("Acct 88-1020")));
    b.addAccount(Cash(3, QStringLiteral("Trust Brokerage Cash"), 125, 44, D(80000), QStringLiteral("Brenner 77-20931")));
    b.account(2).cashFlow = b.account(3).cashFlow = true;
    b.addAccount(Acct(10, QStringLiteral("Interest Income - Tax Exempt"), 20525, 0, 92));
    b.addAccount(Acct(11, QStringLiteral("Dividend Income"), 20510, 0, 95));
    b.addAccount(Acct(12, QStringLiteral("Capital Gains - Short Term"), 20530, 0, 13));
    b.addAccount(Acct(13, QStringLiteral("Capital Gains - Long Term"), 20540, 0, 15));
    b.addAccount(Acct(20, QStringLiteral("Trustee Fees"), 30210, 0, 75));
    b.addAccount(Acct(21, QStringLiteral("Tax Preparation"), 30220, 0, 74));
    b.addAccount(Acct(22, QStringLiteral("Fiduciary Income Tax"), 31040, 0, 0, 7));
    b.addAccount(Acct(23, QStringLiteral("Distributions to Beneficiaries"), 30910, 0, 0, 12));
    b.addAccount(Acct(40, QStringLiteral("Hadley County 4.5% 2018"), 220, 8, 127));
    b.addAccount(Acct(41, QStringLiteral("Meridian Total Market Fund - Jan 2006"), 240, 46, 127));
    b.addAccount(Acct(42, QStringLiteral("Meridian Total Market Fund - May 2007"), 240, 46, 127));
    // Members meet in the chart codes, not in the account numbers: dividends are account 11 here
    // and 12 in the household, but both stand under 20510.
    for (const ChartEntry& c : FamilyChart(b, {{102, {2}}, {125, {3}}, {220, {40}}, {240, {41, 42}}, {13000, {1}},
                                               {20510, {11}}, {20525, {10}}, {20530, {12}}, {20540, {13}},
                                               {30210, {20}}, {30220, {21}}, {30910, {23}}, {31040, {22}}}))
        b.addChart(c);
    AddressSpec trustee;
    trustee.company = trustee.name = QStringLiteral("Ledgeport Trust Services");
    trustee.street = QStringLiteral("31 Harbor Street, Suite 4");
    trustee.city = QStringLiteral("Astoria");
    trustee.state = QStringLiteral("OR");
    trustee.zip = QStringLiteral("97103");
    trustee.country = QStringLiteral("USA");
    trustee.phone = QStringLiteral("503-555-0120");
    b.addPayee(Payee(1, QStringLiteral("Ledgeport Trust Services"), QStringLiteral("Trustee fee"), 1, trustee));
    b.addPayee(Payee(2, QStringLiteral("Hollis & Mae Tarrow"), QStringLiteral("Beneficiary distribution"), 1, AddressSpec()));
    b.addPayee(Payee(3, QStringLiteral("Oregon Department of Revenue"), QStringLiteral("Fiduciary tax"), 1, AddressSpec()));
    b.addPayee(Payee(4, QStringLiteral("Brenner Securities"), QStringLiteral("Broker"), 3, AddressSpec()));

    Books k{b, 3};
    k.checking = 2;
    k.nextCheck = 501;
    const long chk = 2, brk = 3;
    // Kept in date order like the household's list. The sales give a short-term gain of 320.00 on
    // lot 42, held six months, and a long-term gain of 4,800.00 on lot 41.
    std::vector<std::pair<QDate, std::function<void()>>> events = {
        {Day(2006, 1, 10), [&] { k.buy({41, QStringLiteral("MTMIX"), 1000, D(30000), Day(2006, 1, 10)}, 4); }},
        {Day(2006, 2, 1), [&] { k.buy({40, QStringLiteral("405228HK3"), 40, D(40480), Day(2006, 2, 1)}, 4); }},
        {Day(2007, 5, 14), [&] { k.buy({42, QStringLiteral("MTMIX"), 200, D(6700), Day(2007, 5, 14)}, 4); }},
        {Day(2007, 11, 12), [&] { k.sell(42, Day(2007, 11, 12), D(7020), 12, 51, 4); }},
        {Day(2008, 9, 15), [&] { k.sell(41, Day(2008, 9, 15), D(34800), 13, 51, 4); }},
    };
    size_t next = 0;
    auto through = [&](const QDate& d) {
        while (next < events.size() && events[next].first <= d) events[next++].second();
    };
    auto held = [&](long lot, const QDate& d) {
        const AccountSpec& a = b.account(lot);
        return a.acquired.isValid() && a.acquired <= d && !(a.sold.isValid() && a.sold <= d);
    };
    for (int y = kSampleFirstYear; y <= kSampleLastYear; ++y) {
        for (int m = 1; m <= 12; ++m) {
            through(Day(y, m, 1));
            // Two transfers of 1,500.00 a year feed the checking account, which pays 550.00 a
            // quarter in fees, tax and distributions and 400.00 to 450.00 each April for tax
            // preparation.
            if (m == 1 || m == 7) k.charge(Day(y, m, 3), brk, chk, D(1500), 4);
            if (m == 2 || m == 8) {
                through(Day(y, m, 1));
                // The purchase day itself pays no coupon, so the first one falls in August 2006.
                // The amount is half a year of 4.5 % on 40 bonds of 1,000, or 900.00.
                if (held(40, Day(y, m, 1)) && Day(y, m, 1) > b.account(40).acquired)
                    k.deposit(Day(y, m, 1), brk, 10, D(900), 4);
            }
            if (m == 4) k.charge(Day(y, m, 12), chk, 21, D(400) + D(25) * (y - kSampleFirstYear));
            if (m % 3 == 0) {
                const QDate payDay = Day(y, m, 20);
                through(payDay);
                // In June and September 2007 both lots are held and pay 250.00 + 50.00 = 300.00.
                // After lot 41 is sold on 15 September 2008 the sum is 0 and nothing is posted.
                Cents div = 0;
                if (held(41, payDay)) div += D(0.25) * 1000;
                if (held(42, payDay)) div += D(0.25) * 200;
                if (div) k.deposit(payDay, brk, 11, div, 4);
                k.charge(Day(y, m, 28), chk, 20, D(150), 1);
                k.charge(Day(y, m, 15), chk, 22, D(100), 3);
                k.charge(Day(y, m, 30), chk, 23, D(300), 2);
            }
        }
        through(Day(y, 12, 31));
    }
    b.account(2).lastCheckNo = k.nextCheck - 1;
    // Prices can be set after the postings here, because the trust makes no year-end price entries
    // and neither buy() nor sell() reads them.
    SetPrices(b, 40, {{Day(2006, 2, 1), 101.20}, {Day(2007, 12, 31), 102.00}, {Day(2008, 12, 31), 99.40}});
    SetPrices(b, 41, {{Day(2006, 1, 10), 30.00}, {Day(2007, 12, 31), 34.20}, {Day(2008, 9, 15), 34.80}});
    SetPrices(b, 42, {{Day(2007, 5, 14), 33.50}, {Day(2007, 11, 12), 35.10}});
    for (int y = kSampleFirstYear; y <= kSampleLastYear; ++y) {
        // The monthly figures spread the real payments: two coupons of 900.00 a year are 150.00 a
        // month, and a trustee fee of 150.00 a quarter is 50.00.
        Budget(b.account(10), y, D(-150));
        Budget(b.account(11), y, D(-85));
        Budget(b.account(20), y, D(50));
        Budget(b.account(21), y, D(35));
        Budget(b.account(22), y, D(35));
        Budget(b.account(23), y, D(100));
    }
    b.finish();
}

// --- 3. Tarrow Woodworks LLC, a small business -----------------------------------------------------------------

void Business(BookSet& set) {
    const int e = 3;
    EntitySpec spec;
    spec.no = e;
    spec.name = QStringLiteral("Tarrow Woodworks LLC");
    spec.abbr = QStringLiteral("WOOD");
    spec.firstName = QStringLiteral("Hollis");
    spec.lastName = QStringLiteral("Tarrow");
    spec.preparedBy = QStringLiteral("Hollis Tarrow");
    spec.type = 'B';
    spec.firstYear = kSampleFirstYear;
    spec.lastYear = kSampleLastYear;
    spec.journal = 2;
    WriteEntity(set, spec);

    EntityBooks b(set, e, kSampleFirstYear, kSampleLastYear);
    b.addAccount(Acct(-1, QStringLiteral("Net Income"), 0));
    b.addAccount(Acct(0, QStringLiteral("Owner's Equity"), 0));
    // With code 13900 this account is listed under the class 13000 itself, where FamilyChart
    // compares only the ten thousands and not the full code.
    b.addAccount(Acct(1, QStringLiteral("Owner's Draws"), 13900));
    b.addAccount(Cash(2, QStringLiteral("Business Checking - Ledgeport Bank"), 102, 2, D(8000), QStringLiteral("Acct 88-4410")));
    b.addAccount(Cash(3, QStringLiteral("Accounts Receivable"), 180, 29, D(2500), QString()));
    b.addAccount(Cash(4, QStringLiteral("Shop Equipment"), 2599, 28, D(18000), QStringLiteral("Saws, planer, dust system")));
    b.addAccount(Cash(5, QStringLiteral("Business Line of Credit"), 10140, 37, D(-5000), QStringLiteral("Line 55-001")));
    b.account(2).cashFlow = true;
    b.addAccount(Acct(10, QStringLiteral("Sales - Custom Furniture"), 20210, 0, 101, 1));
    b.addAccount(Acct(11, QStringLiteral("Sales - Repairs"), 20220, 0, 101, 1));
    b.addAccount(Acct(20, QStringLiteral("Lumber & Materials"), 30310, 0, 113, 1));
    b.addAccount(Acct(21, QStringLiteral("Shop Rent"), 30410, 0, 113, 2));
    b.addAccount(Acct(22, QStringLiteral("Tools & Supplies"), 30420, 0, 113, 2));
    b.addAccount(Acct(23, QStringLiteral("Advertising"), 30430, 0, 113, 2));
    b.addAccount(Acct(24, QStringLiteral("Business Insurance"), 30440, 0, 113, 2));
    b.addAccount(Acct(25, QStringLiteral("Line of Credit Interest"), 30610, 0, 113, 4));
    b.addAccount(Acct(26, QStringLiteral("Self-Employment Tax Payments"), 31050, 0, 48, 7));
    for (const ChartEntry& c : FamilyChart(b, {{102, {2}}, {180, {3}}, {2599, {4}}, {10140, {5}}, {13000, {1}},
                                               {20210, {10}}, {20220, {11}}, {30310, {20}}, {30410, {21}},
                                               {30420, {22}}, {30430, {23}}, {30440, {24}}, {30610, {25}},
                                               {31050, {26}}}))
        b.addChart(c);
    AddressSpec landlord;
    landlord.company = landlord.name = QStringLiteral("Pierside Properties");
    landlord.street = QStringLiteral("4 Cannery Row");
    landlord.city = QStringLiteral("Astoria");
    landlord.state = QStringLiteral("OR");
    landlord.zip = QStringLiteral("97103");
    landlord.country = QStringLiteral("USA");
    landlord.phone = QStringLiteral("503-555-0111");
    b.addPayee(Payee(1, QStringLiteral("Pierside Properties"), QStringLiteral("Shop rent"), 1, landlord));
    b.addPayee(Payee(2, QStringLiteral("Coastal Hardwoods"), QStringLiteral("Lumber"), 1, AddressSpec()));
    b.addPayee(Payee(3, QStringLiteral("Greywell Design Group"), QStringLiteral("Furniture client"), 2, AddressSpec()));
    b.addPayee(Payee(4, QStringLiteral("Ledgeport Bank"), QStringLiteral("Line of credit"), 1, AddressSpec()));
    b.addPayee(Payee(5, QStringLiteral("Hollis Tarrow"), QStringLiteral("Owner's draw"), 1, AddressSpec()));
    PayeeSpec rent = Payee(6, QStringLiteral("Astoria Tool Supply"), QStringLiteral("Tools and supplies"), 1, AddressSpec());
    b.addPayee(rent);
    b.addPayee(Payee(7, QStringLiteral("Internal Revenue Service"), QStringLiteral("Estimated tax"), 1, AddressSpec()));

    // The business has no broker account, so the first number is 0, and buy() and sell() must not
    // be called on this helper.
    Books k{b, 0};
    k.checking = 2;
    k.nextCheck = 2001;
    const long chk = 2, ar = 3, loc = 5;
    // Base amounts by month in whole dollars for the first year. Each later year adds 5 % of the
    // base to an invoice and 4 % to lumber, not compounded: January's invoice of 4,200.00 is
    // 4,620.00 in 2008.
    static const int invoice[12] = {4200, 5100, 3900, 6200, 5800, 4700, 5300, 6100, 4900, 5600, 6800, 7400};
    static const int lumber[12] = {1480, 1720, 1310, 2050, 1890, 1560, 1740, 2010, 1620, 1830, 2240, 2460};
    for (int y = kSampleFirstYear; y <= kSampleLastYear; ++y) {
        const int i = y - kSampleFirstYear;
        for (int m = 1; m <= 12; ++m) {
            const QDate prevEnd = Day(y, m, 1).addDays(-1);
            k.charge(Day(y, m, 1), chk, 21, D(1200) + D(50) * i, 1);
            // The client pays last month's receivable on the 5th; this month's invoice goes out on the 8th.
            const Cents due = b.balanceAt(ar, prevEnd);
            if (due > 0) k.deposit(Day(y, m, 5), chk, ar, due, 3);
            k.deposit(Day(y, m, 8), ar, 10, D(invoice[m - 1]) + Pct(D(invoice[m - 1]), 0.05 * i), 3);
            // The remainder makes the amounts vary in a repeatable way, here from 650.00 to 770.00
            // in steps of 40.00; the supplies below vary from 180.00 to 240.00 in the same manner.
            k.deposit(Day(y, m, 18), chk, 11, D(650) + D(40) * ((m + i) % 4));
            k.charge(Day(y, m, 11), chk, 20, D(lumber[m - 1]) + Pct(D(lumber[m - 1]), 0.04 * i), 2);
            k.charge(Day(y, m, 21), chk, 22, D(180) + D(15) * ((m * 7 + i) % 5), 6);
            // Line of credit: interest at 9 % a year on last month's balance, principal paid down each quarter.
            const Cents owed = -b.balanceAt(loc, prevEnd);
            if (owed > 0) k.charge(Day(y, m, 26), chk, 25, Pct(owed, 0.0075), 4);
            // The smaller of the two amounts is paid, so the last payment cannot turn the debt
            // into a credit balance.
            if (m % 3 == 0 && owed > 0) k.charge(Day(y, m, 27), chk, loc, std::min(owed, D(500)), 4);
            if (m % 3 == 0) k.charge(Day(y, m, 15), chk, 26, D(900), 7);
            if (m == 2 || m == 9) k.charge(Day(y, m, 14), chk, 23, D(350));
            if (m == 1) k.charge(Day(y, m, 20), chk, 24, D(1450));
            k.charge(Day(y, m, 28), chk, 1, D(2000), 5, y == kSampleLastYear && m == 12 ? 4 : 2);
        }
    }
    b.account(2).lastCheckNo = k.nextCheck - 1;
    for (int y = kSampleFirstYear; y <= kSampleLastYear; ++y) {
        Budget(b.account(10), y, D(-5500));
        Budget(b.account(11), y, D(-700));
        Budget(b.account(20), y, D(1800));
        Budget(b.account(21), y, D(1250));
        Budget(b.account(22), y, D(200));
    }
    b.account(5).payment = D(500);
    b.finish();
}

void Families(BookSet& set) {
    WriteFamily(set, 1, QStringLiteral("(All Entities)"), {1, 2, 3});
    WriteFamily(set, 2, QStringLiteral("Tarrow Family"), {1, 2, 3});
    for (int y = kSampleFirstYear; y <= kSampleLastYear; ++y) {
        // Each year has thirteen shares in percent. The index is the month number, and index 0
        // stands before January.
        WriteOwnership(set, 2, 1, y, std::vector<double>(13, 100.0));
        // The trust's share rises from 50 % to 75 % in July 2008.
        std::vector<double> trust(13, 50.0);
        if (y == 2008)
            for (int m = 7; m <= 12; ++m) trust[size_t(m)] = 75.0;
        WriteOwnership(set, 2, 2, y, trust);
        // The business's share falls from 60 % to 40 % in April 2007 (and stays there).
        std::vector<double> business(13, y < 2007 ? 60.0 : 40.0);
        if (y == 2007)
            for (int m = 0; m <= 3; ++m) business[size_t(m)] = 60.0;
        WriteOwnership(set, 2, 3, y, business);
    }
}

void Extras(BookSet& set) {
    // A report set run at month end, a check layout, and the master chart the suite offers new entities.
    RowBuilder rs(set.table(QStringLiteral("AutoRptSet")));
    rs.set(QStringLiteral("Entity_No"), 1).set(QStringLiteral("Report_Set"), 1)
        .set(QStringLiteral("Title"), QStringLiteral("Month-End Reports")).set(QStringLiteral("Print_To"), 0)
        .set(QStringLiteral("File_Name"), QString());
    rs.write(set.sink());
    RowBuilder ar(set.table(QStringLiteral("AutoRpt")));
    for (int n = 1; n <= 2; ++n) {
        // The builder is used again for the second report, so the values of the first row are
        // cleared before any are set.
        ar.clear();
        // Puts 0 into every Long column first, so that those not named below hold a number. The
        // named values must come after this loop or it would overwrite them.
        for (int c = 0; c < ar.table().columns.size(); ++c)
            if (ar.table().columns[c].kind == db::ColumnKind::Long) ar.set(c, 0);
        ar.set(QStringLiteral("Entity_No"), 1).set(QStringLiteral("Report_Set"), 1).set(QStringLiteral("Report_No"), n)
            .set(QStringLiteral("Report_Group"), n).set(QStringLiteral("Report_Menu"), 1)
            .set(QStringLiteral("Report_Month"), 12).set(QStringLiteral("Month_From"), 1)
            .set(QStringLiteral("Month_To"), 12).set(QStringLiteral("Status"), 2)
            .set(QStringLiteral("Qualifier"), QString()).set(QStringLiteral("Exclude"), 0);
        ar.write(set.sink());
    }
    RowBuilder cf(set.table(QStringLiteral("Check_Form")));
    // The same zero fill for the check layout; a position that is not named below is written as 0.
    for (int c = 0; c < cf.table().columns.size(); ++c)
        if (cf.table().columns[c].kind == db::ColumnKind::Long) cf.set(c, 0);
    cf.set(QStringLiteral("Entity_No"), 1).set(QStringLiteral("ChkInv"), 1).set(QStringLiteral("Form_No"), 1)
        .set(QStringLiteral("Form_Desc"), QStringLiteral("Standard voucher check")).set(QStringLiteral("No_Rows"), 22)
        .set(QStringLiteral("No_Cols"), 80).set(QStringLiteral("Check_No_Row"), 2).set(QStringLiteral("Check_No_Col"), 70)
        .set(QStringLiteral("Date_Row"), 4).set(QStringLiteral("Date_Col"), 62).set(QStringLiteral("Pay_Name_Row"), 7)
        .set(QStringLiteral("Pay_Name_Col"), 10).set(QStringLiteral("Amt_Digits_Row"), 7)
        .set(QStringLiteral("Amt_Digits_Col"), 66).set(QStringLiteral("Amt_Words_Row"), 9)
        .set(QStringLiteral("Amt_Words_Col"), 4).set(QStringLiteral("Memo_Row"), 15).set(QStringLiteral("Memo_Col"), 6)
        .set(QStringLiteral("Address_Row"), 11).set(QStringLiteral("Address_Col"), 10)
        .set(QStringLiteral("Margin_Top"), 1).set(QStringLiteral("Margin_Left"), 1);
    cf.write(set.sink());
    // The master chart is the family's numbering.
    RowBuilder mca(set.table(QStringLiteral("MCA")));
    long no = 0;
    // No clearing is needed between rows, because each pass sets the same six columns anew. Rows
    // are numbered from 1 in the order of the numbering, and the heading's pass value is not
    // stored.
    for (const NumberedHeading& h : FamilyNumbering()) {
        mca.set(QStringLiteral("MCA_No"), qint64(++no)).set(QStringLiteral("Group_Name"), QString::fromUtf8(h.name))
            .set(QStringLiteral("Account_Code"), qint64(h.code)).set(QStringLiteral("Format_Type"), 0)
            .set(QStringLiteral("Tax_Code"), 0).set(QStringLiteral("Group_Type"), int(h.level));
        mca.write(set.sink());
    }
}

}  // namespace

void WriteSampleBooks(QSqlDatabase db) {
    // The set works through a reference to this sink, so the sink is created first and outlives
    // it. It is finished once, after all five steps have written their rows.
    auto sink = MakeSink(db);
    BookSet set(*sink);
    Household(set);
    Trust(set);
    Business(set);
    Families(set);
    Extras(set);
    sink->finish();
}

}  // namespace books
