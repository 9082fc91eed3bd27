#pragma once
// One entity's books as the suite keeps them, built transaction by transaction: the transactions, their
// distribution and memo lines and investment memos go to the sink as they are posted; accounts, the chart,
// payees and the yearly Balances rows (recomputed from the postings) are written by finish().
//
// Posting rule (the same the reports apply): a transaction posts its amount to its journal (register) and to
// its account with opposite signs; a negative check number is the deposit side (journal +, account -), any
// other the charge side (journal -, account +). When journal and account are the same account, the amount lines
// carry the other side, each posting its own signed amount, and must sum to the opposite of the journal side.
// Stored signs: debit positive (assets, expenses), credit negative (liabilities, equity, income).
#include <QDate>
#include <QString>
#include <array>
#include <map>
#include <unordered_map>
#include <vector>

#include "generator/BookSink.h"

namespace books {

using Cents = qint64;

enum class ChartLevel { Class = 1, Group = 2, Category = 3, Account = 4 };

// Account code classes: 0-9,999 asset, 10,000-12,999 liability, 13,000-19,999 equity, 20,000-29,999 income,
// 30,000 and above expense.
int AccountClassOf(long code);
inline bool IsBalanceSheetCode(long code) { return code < 20000; }

struct PricePoint {
    QDate date;
    double price = 0;
};

struct AccountSpec {
    long no = 0;
    QString name;
    long code = 0;
    int format = 0;
    int tax = 0;
    int pass = 0;
    QString desc;
    bool cashFlow = false;
    Cents opening = 0;   // balance at the start of the books' first year (balance-sheet accounts)
    int firstYear = 0;   // first year with a Balances row; 0 = the books' first year
    QDate startDate, deleteDate;
    long lastCheckNo = 0;
    // Investment lot (one account per lot).
    QString symbol;
    QDate acquired, sold, evalDate;
    QDate heldFrom;  // when the Balances rows begin to hold the lot, if not from its acquisition (options: the grant)
    double qty = 0;
    Cents cost = 0, taxBasis = 0, proceeds = 0;
    double price = 0;
    std::vector<PricePoint> prices;  // month-end valuation is interpolated between these
    // A lot that grows (contributions, reinvested income): its quantity and cost from each date on. When empty the
    // lot holds qty and cost from its acquisition.
    struct Holding {
        QDate from;
        double qty = 0;
        Cents cost = 0;
    };
    std::vector<Holding> holdings;
    // By year: the budget of each month in the stored sign; income and expense budgets are written year to date.
    std::map<int, std::array<Cents, 12>> budgets;
    Cents payment = 0;
    bool isLot() const { return !symbol.isEmpty(); }
};

struct ChartEntry {
    ChartLevel level = ChartLevel::Account;
    long code = 0;       // headings: their code; accounts: taken from the account
    QString name;        // headings only
    long accountNo = 0;  // accounts only
    int pass = 0;        // report section (headings)
    int format = 0;      // headings
};

struct Line {
    bool memo = false;   // a memo line (text only) or an amount line
    long account = 0;
    Cents amount = 0;
    QString text;
    static Line amountLine(long account, Cents amount) { return {false, account, amount, {}}; }
    static Line memoLine(const QString& text) { return {true, 0, 0, text}; }
};

struct Txn {
    QDate date;
    long journal = 0;
    long account = 0;
    long check = 0;   // >0 check, 0 charge, -2 deposit
    long payee = 0;   // >0 payee, <0 memo payee of the year
    int status = 2;   // 2 cleared
    Cents amount = 0;
    std::vector<Line> lines;
    long invMemo = 0;
};

struct InvMemo {
    int type = 7;  // 7 purchase (plain memo), 14 sale with its tax basis
    QString text;
    QDate date;
    double qty = 0;
    Cents taxBasis = 0;
    QString symbol;
};

struct AutoEntryLine {
    long account = 0;
    int action = 0;
    QString memo;
    Cents amount = 0;
};

struct AddressSpec {
    QString name, company, street, street2, city, state, zip, country, phone, contact;
};

struct PayeeSpec {
    long no = 0;
    QString name, payFor;
    int payeePayor = 1;  // 1 payee, 2 payor, 3 both
    int howOften = 0, howOftenNo = 0;
    QDate due;
    int setNo = 0;
    int md = 0;
    bool hasAddress = false;
    AddressSpec address;
    std::vector<AutoEntryLine> autoEntries;
};

// Rows shared by every entity of one database (address numbers are unique across entities).
class BookSet {
public:
    explicit BookSet(BookSink& sink, const db::SchemaCatalog& catalog = db::SchemaCatalog::instance());
    BookSink& sink() { return m_sink; }
    const db::SchemaTable& table(const QString& name) const;
    long nextAddressNo() { return ++m_lastAddressNo; }

private:
    BookSink& m_sink;
    const db::SchemaCatalog& m_catalog;
    long m_lastAddressNo = 0;
};

class EntityBooks {
public:
    EntityBooks(BookSet& set, int entityNo, int firstYear, int lastYear);

    int entityNo() const { return m_entityNo; }
    void addAccount(const AccountSpec& a);
    AccountSpec& account(long no);
    bool hasAccount(long no) const { return m_accounts.count(no) != 0; }
    void addChart(const ChartEntry& e) { m_chart.push_back(e); }
    void addPayee(const PayeeSpec& p) { m_payees.push_back(p); }
    // The memo payee of that name in the year (numbered from 1 per year); the transaction's Pay_No is its negative.
    long memoPayee(int year, const QString& name);
    long addInvMemo(const InvMemo& m);  // returns Memo_No in the memo's year
    long post(const Txn& t);            // returns Trans_No in the transaction's year
    // Balance of an account at the end of the month of `date`, from the opening and what was posted so far.
    Cents balanceAt(long account, const QDate& date) const;
    void finish();

    static QString DateText(const QDate& d);  // 'yyyy-mm-dd'; '1801-01-01' for none

private:
    struct YearCounters {
        long trans = 0, dis = 0, memo = 0, memoPayee = 0;
    };
    void addDelta(long account, const QDate& date, Cents amount);
    void writeAccounts();
    void writeBalances();
    void writeChart();
    void writePayees();
    double priceAt(const AccountSpec& a, const QDate& d) const;

    BookSet& m_set;
    int m_entityNo, m_firstYear, m_lastYear;
    std::map<long, AccountSpec> m_accounts;
    std::unordered_map<long, std::vector<Cents>> m_deltas;  // per account: (year - first) * 12 + month - 1
    std::vector<ChartEntry> m_chart;
    std::vector<PayeeSpec> m_payees;
    std::map<int, YearCounters> m_counters;
    std::map<std::pair<int, QString>, long> m_memoPayees;
    RowBuilder m_trn, m_dis, m_mem;
    int m_trnCols[14];
    int m_disCols[10];
};

}  // namespace books
