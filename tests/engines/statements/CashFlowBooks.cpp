/*
 * Builds a small two-year ledger for one entity and writes it into a statement fixture's database,
 * so that report figures can be checked against sums done by hand. The accounts, chart and
 * transactions are first described to the book generator, which writes them through a sink on a
 * connection opened for that fill alone. A separate helper runs single SQL statements on the same
 * database, for tests that alter the ledger afterwards. Both catch exceptions and return false
 * with the reason.
 */
#include "CashFlowBooks.h"

#include <QSqlDatabase>
#include <QUuid>

#include "generator/BookDatabase.h"
#include "generator/BookSink.h"
#include "generator/Ledger.h"

namespace stmttest {

namespace {

using books::AccountSpec;
using books::Cents;
using books::ChartEntry;
using books::ChartLevel;
using books::Line;
using books::Txn;

// Rounds to the nearest cent, because a product such as 999.99 * 100 may land just below the whole
// number and truncation would lose a cent.
Cents D(double dollars) { return Cents(std::llround(dollars * 100)); }

// The opening balance is in dollars and in the stored sign, so money owed is negative: Visa opens
// at -300.
AccountSpec Account(long no, const char* name, long code, int format = 0, double opening = 0) {
    AccountSpec a;
    a.no = no;
    a.name = QString::fromLatin1(name);
    a.code = code;
    a.format = format;
    a.opening = D(opening);
    return a;
}

// The same budget every month (stored sign); the books store income and expense budgets year to date.
std::array<Cents, 12> Budget(double perMonth) {
    std::array<Cents, 12> b{};
    b.fill(D(perMonth));
    return b;
}

// Flags, sections and budgets are set on accounts already added, and transactions are posted after
// the chart. The tests' expected figures depend on these amounts, so a change here means reworking
// them.
void Fill(books::BookSet& set, CashSections sections) {
    books::EntityBooks b(set, kCashEntity, 2004, 2005);
    b.addAccount(Account(-1, "Net Income", 0));
    b.addAccount(Account(0, "Net Worth", 0));
    b.addAccount(Account(1, "Owner Draws", 13100));
    b.addAccount(Account(2, "Checking", 102, 2, 6000));
    b.addAccount(Account(3, "Broker Cash", 125, 44, 1000));
    b.addAccount(Account(4, "Stock", 210, 7));
    b.addAccount(Account(6, "Visa", 10101, 0, -300));
    b.addAccount(Account(7, "Loan", 10299));
    b.addAccount(Account(8, "Car", 740));
    b.addAccount(Account(10, "Salary", 20110));
    b.addAccount(Account(11, "Interest", 20520));
    b.addAccount(Account(20, "Rent", 30110));
    b.addAccount(Account(21, "Food", 30120));
    // Interest (11) has a budget but is left unmarked, so a report can be seen to ignore that
    // budget.
    for (long no : {2L, 3L, 10L, 20L, 21L}) b.account(no).cashFlow = true;
    if (sections == CashSections::TwoSections) {
        b.account(10).pass = b.account(11).pass = 1;
        b.account(20).pass = b.account(21).pass = 2;
    } else if (sections == CashSections::FoodFromIncome) {
        b.account(21).pass = 12;
    }
    // Income budgets are negative and expense budgets positive, so a month nets to 1,000 in
    // without Interest: 2,000 - 800 - 200.
    b.account(10).budgets[2005] = Budget(-2000);
    b.account(11).budgets[2005] = Budget(-10);
    b.account(20).budgets[2005] = Budget(800);
    b.account(21).budgets[2005] = Budget(200);
    auto heading = [](ChartLevel level, long code, const char* name) {
        ChartEntry e;
        e.level = level;
        e.code = code;
        e.name = QString::fromLatin1(name);
        return e;
    };
    auto entry = [](long account) {
        ChartEntry e;
        e.accountNo = account;
        return e;
    };
    // Order matters: each account entry follows the heading it belongs under. Accounts -1 and 0
    // have no entry.
    const ChartEntry chart[] = {heading(ChartLevel::Class, 0, "ASSETS"),
                                heading(ChartLevel::Group, 100, "Cash"), entry(2), entry(3),
                                heading(ChartLevel::Group, 200, "Investments"), entry(4),
                                heading(ChartLevel::Group, 700, "Property"), entry(8),
                                heading(ChartLevel::Class, 10000, "LIABILITIES"),
                                heading(ChartLevel::Group, 10100, "Current"), entry(6),
                                heading(ChartLevel::Group, 10200, "Long Term"), entry(7),
                                heading(ChartLevel::Class, 13000, "EQUITY"), entry(1),
                                heading(ChartLevel::Class, 20000, "INCOME"),
                                heading(ChartLevel::Group, 20100, "Earned"), entry(10), entry(11),
                                heading(ChartLevel::Class, 30000, "EXPENSES"),
                                heading(ChartLevel::Group, 30100, "Living"), entry(20), entry(21)};
    for (const ChartEntry& e : chart) b.addChart(e);

    // Captured by reference and raised before use, so the first check is 1001. Inserting a payment
    // renumbers those after it.
    long check = 1000;
    // The journal is the register the entry is made in, the account its other side.
    auto txn = [&](int y, int m, long journal, long account, long checkNo, double amount, int status = 2) {
        Txn t;
        t.date = QDate(y, m, 10);
        t.journal = journal;
        t.account = account;
        t.check = checkNo;
        t.amount = D(amount);
        t.status = status;
        b.post(t);
    };
    auto deposit = [&](int y, int m, long journal, long account, double amount) { txn(y, m, journal, account, -2, amount); };
    auto pay = [&](int y, int m, long account, double amount) { txn(y, m, 2, account, ++check, amount); };
    for (int m = 1; m <= 12; ++m) {
        deposit(2004, m, 2, 10, 500);
        pay(2004, m, 20, 600);
    }
    // May is skipped to give a month without activity. March's food comes from the split check
    // below instead.
    for (int m : {1, 2, 3, 4, 6}) {
        deposit(2005, m, 2, 10, 2000);
        pay(2005, m, 20, 800);
        if (m != 3) pay(2005, m, 21, 200);
    }
    txn(2005, 1, 2, 3, 0, 400);  // transfer between the two cash accounts
    {
        Txn t;  // stock bought on the broker cash register: a memo line, then the stock's line
        t.date = QDate(2005, 2, 14);
        t.journal = t.account = 3;
        t.amount = D(600);
        t.lines = {Line::memoLine(QStringLiteral("Buy 20 STK")), Line::amountLine(4, D(600))};
        b.post(t);
    }
    // Neither the loan register nor the car is a cash account, so cash stays unchanged.
    txn(2005, 2, 7, 8, 0, 3000);  // the car on the loan register
    {
        Txn t;  // one check split between food and rent
        t.date = QDate(2005, 3, 20);
        t.journal = t.account = 2;
        t.check = ++check;
        t.amount = D(350.50);
        t.lines = {Line::amountLine(21, D(250.50)), Line::amountLine(20, D(100))};
        b.post(t);
    }
    deposit(2005, 3, 3, 11, 12.34);
    deposit(2005, 4, 2, 7, 1500);
    pay(2005, 6, 7, 250);
    pay(2005, 6, 1, 100);
    deposit(2005, 6, 3, 11, 12.34);
    // June's Checking activity is therefore 2,000 - 800 - 200 - 250 - 100 - 300 = 350.
    deposit(2005, 6, 6, 2, 300);  // entered in the Visa register
    txn(2005, 6, 2, 21, ++check, 999.99, 0);
    deposit(2005, 7, 2, 10, 2000);
    b.finish();
}

}  // namespace

// For MySql the fixture must hold a server database; otherwise the path depends on ORBISK_HOME
// being set.
books::BookTarget TargetOf(StatementBook& book) {
    books::BookTarget target;
    if (book.backend() == platform::Backend::MySql) {
        target.host = book.maria()->server().host;
        target.port = book.maria()->server().port;
        target.database = book.maria()->name();
    } else {
        target.sqliteFile = QString::fromUtf8(qgetenv("ORBISK_HOME")) + QStringLiteral("/books.mdb");
    }
    return target;
}

bool ExecOnBook(StatementBook& book, const QString& sql, QString* error) {
    // A unique name keeps this connection from replacing another one registered in Qt.
    const QString name = QStringLiteral("cash_exec_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = true;
    try {
        // Declared inside the try block so the handle is gone before removeDatabase, which warns
        // if the connection is still in use.
        QSqlDatabase db = books::OpenDatabase(TargetOf(book), name);
        books::Exec(db, sql);
        db.close();
    } catch (const std::exception& e) {
        ok = false;
        if (error) *error = QString::fromUtf8(e.what());
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

bool AddCashFlowEntity(StatementBook& book, QString* error, bool sections) {
    return AddCashFlowEntity(book, error, sections ? CashSections::TwoSections : CashSections::None);
}

bool AddCashFlowEntity(StatementBook& book, QString* error, CashSections sections) {
    const books::BookTarget target = TargetOf(book);
    const QString name = QStringLiteral("cash_fill_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = true;
    try {
        QSqlDatabase db = books::OpenDatabase(target, name);
        {
            // The inner scope destroys the book set and then the sink before the connection they
            // write through is closed.
            auto sink = books::MakeSink(db);
            books::BookSet set(*sink);
            Fill(set, sections);
            sink->finish();
        }
        db.close();
    } catch (const std::exception& e) {
        ok = false;
        if (error) *error = QString::fromUtf8(e.what());
    }
    // Reached on success and failure alike, so no connection name stays registered.
    QSqlDatabase::removeDatabase(name);
    return ok;
}

}  // namespace stmttest
