/*
 * Builds a small set of books with hand-worked figures and drives reports over it without the
 * dialogs. The books go through a generator sink into the database handed in. Later changes,
 * option words among them, reach the stored book as SQL over short-lived connections. A report run
 * takes its input from shared state (GLOBAL, the report lists, the grid), so that state is set up
 * before each run and the result is left in the grid for the caller to read.
 */
#include "HandBooks.h"

#include <gtest/gtest.h>

#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "generator/BookDatabase.h"
#include "generator/BookSink.h"
#include "generator/EntityRows.h"
#include "generator/Ledger.h"
#include "output/ReportOptionWords.h"
#include "platform/ReportGrid.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"
#include "report/ReportLists.h"
#include "report/ReportRun.h"

namespace handbooks {

using namespace books;

namespace {

// Amounts are in cents: an opening of 100000 is 1,000.00.
AccountSpec Account(long no, const QString& name, long code, Cents opening = 0) {
    AccountSpec a;
    a.no = no;
    a.name = name;
    a.code = code;
    a.opening = opening;
    return a;
}

// Headings carry a code and no account number; AccountEntry does the reverse, so an account's
// place in the chart comes from the order of the addChart calls.
ChartEntry Heading(ChartLevel level, long code, const QString& name) {
    ChartEntry e;
    e.level = level;
    e.code = code;
    e.name = name;
    return e;
}

ChartEntry AccountEntry(long no) {
    ChartEntry e;
    e.level = ChartLevel::Account;
    e.accountNo = no;
    return e;
}

// The kind is 1 for a payee and 2 for a payor.
PayeeSpec Payee(long no, const QString& name, const QString& payFor, int kind) {
    PayeeSpec p;
    p.no = no;
    p.name = name;
    p.payFor = payFor;
    p.payeePayor = kind;
    return p;
}

}  // namespace

// The draws flag has to act in three places together: the account, its chart entry and the
// transaction posted to it.
void FillHandBooks(QSqlDatabase db, bool draws) {
    auto sink = MakeSink(db);
    BookSet set(*sink);
    EntitySpec entity;
    entity.no = 1;
    entity.name = QStringLiteral("Wren Hollow");
    entity.abbr = QStringLiteral("WREN");
    entity.type = 'I';
    entity.firstYear = kYear;
    entity.lastYear = kYear;
    entity.journal = 2;
    WriteEntity(set, entity);

    EntityBooks b(set, 1, kYear, kYear);
    // Accounts -1 and 0 have no chart entry, and no transaction below names them.
    b.addAccount(Account(-1, QStringLiteral("Net Income"), 0));
    b.addAccount(Account(0, QStringLiteral("Net Worth"), 0));
    if (draws) b.addAccount(Account(1, QStringLiteral("Owner's Draws"), 13100));
    b.addAccount(Account(2, QStringLiteral("Checking"), 102, 100000));
    b.addAccount(Account(10, QStringLiteral("Salary"), 20110));
    b.addAccount(Account(20, QStringLiteral("Groceries"), 30110));
    b.addAccount(Account(21, QStringLiteral("Rent"), 30120));
    b.addChart(Heading(ChartLevel::Class, 0, QStringLiteral("ASSETS")));
    b.addChart(Heading(ChartLevel::Group, 100, QStringLiteral("Cash")));
    b.addChart(AccountEntry(2));
    b.addChart(Heading(ChartLevel::Class, 10000, QStringLiteral("LIABILITIES")));
    b.addChart(Heading(ChartLevel::Class, 13000, QStringLiteral("EQUITY")));
    // Added between EQUITY and INCOME, which puts account 1 in the equity section, in line with
    // its code 13100 (13000 up to 20000).
    if (draws) b.addChart(AccountEntry(1));
    b.addChart(Heading(ChartLevel::Class, 20000, QStringLiteral("INCOME")));
    b.addChart(AccountEntry(10));
    b.addChart(Heading(ChartLevel::Class, 30000, QStringLiteral("EXPENSES")));
    b.addChart(AccountEntry(20));
    b.addChart(AccountEntry(21));
    b.addPayee(Payee(1, QStringLiteral("Acme Payroll"), QString(), 2));
    b.addPayee(Payee(2, QStringLiteral("Corner Market"), QStringLiteral("food"), 1));
    b.addPayee(Payee(3, QStringLiteral("Landlord"), QString(), 1));

    Txn deposit;
    deposit.date = QDate(kYear, 1, 15);
    deposit.journal = 2;
    deposit.account = 10;
    // -2 marks a deposit without a number. Amounts are positive both for deposits and for checks,
    // so the direction is not in the sign: 300000 here raises Checking, 40000 on check 101 lowers
    // it.
    deposit.check = -2;
    deposit.payee = 1;
    deposit.amount = 300000;
    b.post(deposit);
    Txn groceries;
    groceries.date = QDate(kYear, 2, 3);
    groceries.journal = 2;
    groceries.account = 20;
    groceries.check = 101;
    groceries.payee = 2;
    groceries.amount = 40000;
    groceries.lines = {Line::memoLine(QStringLiteral("weekly shop"))};
    b.post(groceries);
    Txn rent;
    rent.date = QDate(kYear, 3, 1);
    rent.journal = 2;
    rent.account = 21;
    rent.check = 102;
    rent.payee = 3;
    rent.amount = 120000;
    b.post(rent);
    if (draws) {
        Txn draw;
        draw.date = QDate(kYear, 4, 1);
        draw.journal = 2;
        draw.account = 1;
        draw.check = 104;
        // Lowers Checking by 500.00, but net income stays 1,400.00 because the other side is an
        // equity account.
        draw.amount = 50000;
        b.post(draw);
    }
    // The books are built over the sink, so they finish before it does.
    b.finish();
    sink->finish();
}

void ExecOnBook(testsupport::BooksOnBackend& book, const QString& sql) {
    BookTarget target;
    if (book.backend() == platform::Backend::MySql) {
        target.host = book.maria()->server().host;
        target.port = book.maria()->server().port;
        target.database = book.maria()->name();
    } else {
        target.sqliteFile = book.path(QStringLiteral("books.mdb"));
    }
    {
        // The inner block destroys the handle before removeDatabase; Qt warns that a connection is
        // still in use if a copy is alive then. Removing it frees the fixed name for the next
        // call.
        QSqlDatabase db = OpenDatabase(target, QStringLiteral("hand_books_change"));
        Exec(db, sql);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("hand_books_change"));
}

// Starts from zeroed words instead of the stored row, so a second call for a group drops what the
// first one set. A failed ASSERT returns from this function only; the caller carries on.
void SetHandOptions(testsupport::BooksOnBackend& book, int group, const std::vector<NamedOption>& options) {
    const output::OptionDialogSpec* dialog = output::OptionDialogOf(group);
    ASSERT_NE(dialog, nullptr) << group;
    output::OptionCells cells{};
    output::OptionValues values = output::DecodeOptionWords(*dialog, cells);
    for (const NamedOption& o : options) {
        bool known = false;
        for (const output::OptionCheckSpec& c : dialog->checks)
            if (QLatin1String(c.key) == QLatin1String(o.key)) {
                values.checks[size_t(c.index)] = o.on;
                known = true;
            }
        for (size_t g = 0; g < dialog->groups.size(); ++g)
            for (const output::OptionButtonSpec& b : dialog->groups[g].buttons)
                if (QLatin1String(b.key) == QLatin1String(o.key)) {
                    // Switching a button off changes nothing, since a group's choice moves only
                    // when another button is chosen; the key still counts as known.
                    if (o.on) values.choices[g] = b.index;
                    known = true;
                }
        EXPECT_TRUE(known) << "no option " << o.key << " in group " << group;
    }
    output::EncodeOptionWords(*dialog, values, cells);
    for (const output::OptionWordSpec& w : dialog->words)
        ExecOnBook(book, QStringLiteral("UPDATE Entity SET %1 = %2 WHERE Entity_No = 1")
                             .arg(QLatin1String(w.columnName))
                             .arg(cells[size_t(w.cell)]));
}

// Rpt.ShowTotals is left alone, so a totals choice made by a test carries into its next run.
bool RunHandReport(int group, int report, const QString& accountOrPayee, long journalAccount) {
    report::RegisterBuiltInEngines();
    report::BuildReportLists(false, false);
    // Every hand book's entity is number 1, so the number cannot tell one book from the last; 0
    // matches none of them.
    report::run::SetLastLoadedEntity(0);
    GLOBAL.ICommon[99] = 1;
    GLOBAL.ICommon[100] = kYear;
    GLOBAL.ICommon[101] = 12;
    GLOBAL.ICommon[102] = kYear;
    GLOBAL.ICommon[105] = kYear;
    GLOBAL.ICommon[106] = kYear;
    GLOBAL.ICommon[80] = 0;
    GLOBAL.ICommon[81] = 0;
    report::run::RunChoice c;
    c.group = group;
    c.reportNo = report;
    const std::vector<int>& list = report::ReportList(group);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == report) c.listPosition = int(i) + 1;
    c.entityChosen = true;
    c.chosenName = QStringLiteral("Wren Hollow");
    GLOBAL.Rpt.optEntity = true;
    GLOBAL.Rpt.optFamily = false;
    GLOBAL.Rpt.EntityBoxText = c.chosenName;
    if (group == 5) {
        // The index is the kind less one: 0 for kind 1, 12 for kind 13.
        c.journalKindIndex = journalAccount > 0 ? 0 : 12;
        if (journalAccount > 0) {
            c.journalAccountNumbers = {journalAccount, 0};
            c.journalAccountCount = 2;
            c.journalAccountLine = 0;
        }
    }
    // Padded with spaces to 255 characters, unlike the payee name below. An empty argument leaves
    // either global untouched.
    if (group == 6 && !accountOrPayee.isEmpty()) GLOBAL.sActName = accountOrPayee.leftJustified(255, u' ');
    if (group == 7 && !accountOrPayee.isEmpty()) GLOBAL.sPayName = accountOrPayee;
    // A fixed date keeps the output independent of the day the tests run.
    GLOBAL.sToday = QStringLiteral("Jan  1 09");
    report::Grid().clear();
    // Callers search rows up to this count, so it restarts along with the grid.
    report::SetUsedRowCount(0);
    const bool ok = report::run::RunSelectedReport(report::run::kModeScreen, c, {});
    return ok;
}

}  // namespace handbooks
