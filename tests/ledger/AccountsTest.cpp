/*
 * Checks the account reads, ranges and joins of the ledger on a small book, once for each database
 * backend, by the values that come back, the SQL that was sent and the message boxes shown. The
 * fixture fills the book before a test and sets the entity and year in GLOBAL, which the reads
 * take their entity from. A typical test opens a record set with a range call, reads on while the
 * found flag is -1, closes the set and then looks at the boxes. Out parameters are often filled
 * with odd values first, so that a cell the read left alone can be told from one it wrote. Changes
 * to GLOBAL or to the tables have to come before the range call that should see them.
 */
#include <gtest/gtest.h>

#include <QMap>
#include <functional>
#include <vector>

#include "LedgerFixture.h"
#include "SmallBook.h"
#include "db/SqlLiterals.h"
#include "ledger/AccountsTable.h"
#include "ledger/BalancesTable.h"

using namespace ledger::accounts;
using ledgertest::LedgerBook;
using platform::Backend;

namespace {

// The parameter is the backend, so one test body has to hold for both. googletest builds a new
// fixture object, and with it a new LedgerBook, for each test and parameter.
class Accounts : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        LEDGER_REQUIRE_BOOK(book);
        book.exec(ledgertest::SmallBookStatements());
        // The statements checked below carry this number as Entity_No. A test that wants another
        // entity changes it here in GLOBAL, not through an argument.
        GLOBAL.IEntityNo = 3;
        GLOBAL.IYear = 2004;
        // The result goes unused: this call and the next keep the statements and boxes of the
        // setup out of what a test later looks at.
        book.statements();
        book.ui().clearShown();
    }
    // Gathers the out parameters of the account reads. The starting texts and the -9 values differ
    // from what the tests expect of a row, so a field that was never written fails its check. The
    // arrays start at zero and the dates invalid, so they need a fill where a zero result should
    // prove a write.
    struct Account {
        QString name = "unset", desc = "unset";
        long code = -9;
        CheckNumbers checks{};
        DateWords dates{};
        AccountAmounts amounts{};
        int fmt = -9, cashFlow = -9;
        QDate start, del;
    };
    // Reads one account by number into arrays that already hold 77, so a zero in checks or dates
    // was written by the read. The preset does the same for the amounts: 5.5 comes back as 5.5 for
    // account 400, which keeps what was passed, while 3 comes back as 0 for the missing account
    // 9999.
    Account readOne(long n, double preset = 0) {
        Account a;
        a.checks.fill(77);
        a.dates.fill(77);
        a.amounts.fill(preset);
        ACTSQLReadWithDates(n, a.name, a.code, a.checks, a.dates, a.amounts, a.desc, a.fmt, a.cashFlow, a.start, a.del);
        return a;
    }
    // Takes its backend from the test parameter in the member initialiser, so the book already
    // exists when SetUp runs.
    LedgerBook book{GetParam()};
};

// Money cells come back multiplied by 100 and rounded to a whole number, with halves going to the
// even neighbour; the price in cell 2 is neither scaled nor rounded.
TEST_P(Accounts, BalanceSheetAccountReadsCentsAndInvestmentDetails) {
    const Account a = readOne(1204);
    EXPECT_EQ(a.name, "Broker Cash");
    EXPECT_EQ(a.code, 500);
    // Flags follow the convention that -1 is true and 0 is false, so a test against 1 would miss a
    // set flag.
    EXPECT_EQ(a.cashFlow, -1);
    EXPECT_EQ(a.fmt, 7);
    EXPECT_EQ(a.desc, "Cash");
    EXPECT_EQ(a.checks[0], 1005);
    EXPECT_EQ(db::PackedDateToDate(a.dates[1]), QDate(2004, 3, 31));
    EXPECT_EQ(db::PackedDateToDate(a.dates[2]), QDate(2003, 1, 15));
    EXPECT_EQ(a.dates[3], 0);  // 1900-01-01 is no date
    EXPECT_EQ(a.amounts[0], 123456);  // tax basis 1,234.56
    EXPECT_EQ(a.amounts[1], 100);     // proceeds 1.005: the product is just below 100.5
    EXPECT_EQ(a.amounts[2], 10.125);  // price unscaled
    EXPECT_EQ(a.amounts[3], 100);
    EXPECT_EQ(a.amounts[4], 40);
    EXPECT_EQ(a.amounts[5], 12);      // cost 0.125: the half goes to the even neighbour
    EXPECT_EQ(a.start, QDate(2004, 3, 1));
    EXPECT_FALSE(a.del.isValid());
    const Account liability = readOne(305);
    EXPECT_EQ(liability.amounts[0], 1234);  // 12.345
    EXPECT_EQ(liability.amounts[5], 62);    // 0.625
    // 37.5 goes up to 38 while 62.5 above goes down to 62. Together the two rule out cutting off
    // the fraction as well as rounding halves upward.
    EXPECT_EQ(liability.amounts[1], 38);    // 0.375
    // Taking the boxes also empties the list, so a later take in the same test sees just what was
    // shown since.
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
}

// For these accounts the single read clears the description, format, check number and dates but
// does not touch the amounts. A caller that reuses its amounts array therefore still holds the
// values of the account before.
TEST_P(Accounts, IncomeAccountAndAccountMinusOneCarryNoInvestmentDetails) {
    for (long n : {400L, -1L}) {
        const Account a = readOne(n, 5.5);
        EXPECT_EQ(a.fmt, 0) << n;
        EXPECT_EQ(a.desc, "") << n;
        EXPECT_EQ(a.checks[0], 0) << n;
        EXPECT_EQ(a.dates[1], 0) << n;
        EXPECT_EQ(a.dates[2], 0) << n;
        EXPECT_EQ(a.dates[3], 0) << n;
        for (int i = 0; i <= 5; ++i) EXPECT_EQ(a.amounts[i], 5.5) << "the single read leaves the amounts as passed";
    }
    // Read next zeroes the amounts too.
    RecordSetPtr rs;
    int found = 0;
    // Code 25000 as both ends of the range picks account 400 alone, the income account that the
    // single read has just been tried on.
    ACTSQLRangeExist(rs, found, 25000, 25000);
    ASSERT_EQ(found, -1);
    Account a;
    // The same 5.5 goes in as for the single read, so the zeros below show that the two reads
    // treat the amounts differently.
    a.amounts.fill(5.5);
    long number = 0;
    ACTSQLReadNext(rs, number, a.name, a.code, a.checks, a.dates, a.amounts, a.desc, a.fmt, a.cashFlow, found);
    EXPECT_EQ(number, 400);
    EXPECT_EQ(a.cashFlow, -1);
    for (int i = 0; i <= 5; ++i) EXPECT_EQ(a.amounts[i], 0);
    ACTSQLCloseRS(rs);
}

// An account without a row is an ordinary result: texts come back empty, numbers 0 and dates
// invalid. Unlike the income account above, the amounts are cleared as well, since the preset 3 is
// gone afterwards.
TEST_P(Accounts, MissingAccountReadsEmptyWithoutMessage) {
    const Account a = readOne(9999, 3);
    EXPECT_EQ(a.name, "");
    EXPECT_EQ(a.code, 0);
    EXPECT_EQ(a.checks[0], 0);
    EXPECT_EQ(a.dates[1], 0);
    EXPECT_EQ(a.amounts[0], 0);
    EXPECT_EQ(a.amounts[2], 0);
    EXPECT_FALSE(a.start.isValid());
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
    QString name = "x";
    ACTSQLReadName(402, name);
    EXPECT_EQ(name, "O'Brien Fees");
    long code = 0;
    ACTSQLReadCode(402, code);
    EXPECT_EQ(code, 31000);
}

TEST_P(Accounts, RangeByCodeStatementAndOrder) {
    // Collects the account numbers of a code range in the order they are read. The flag is both
    // the loop condition and an output of the read: the call that runs past the last row turns it
    // to 0, so a row counts only after the flag has been looked at again.
    auto numbers = [&](long lo, long hi) {
        RecordSetPtr rs;
        int found = 0;
        ACTSQLRangeExist(rs, found, lo, hi);
        QList<long> out;
        Account a;
        long n = 0;
        QString startYear, deleteYear;
        while (found) {
            ACTSQLReadNextWithYears(rs, n, a.name, a.code, a.checks, a.dates, a.amounts, a.desc, a.fmt, a.cashFlow,
                                    startYear, deleteYear, found);
            if (found) out << n;
            if (found && n == 402) {
                EXPECT_EQ(startYear, "2003");
                EXPECT_EQ(deleteYear, "2005");
            }
            if (found && n == 400) {
                // Account 400 gives a single space here, not an empty string, so code that tests
                // the year text with isEmpty would take it for a year.
                EXPECT_EQ(startYear, " ");
            }
        }
        ACTSQLCloseRS(rs);
        return out;
    };
    // An upper bound of 0 means no upper bound: the statement below has just the lower limit.
    // Codes 25000, 30000 and 31000 qualify.
    EXPECT_EQ(numbers(20000, 0), (QList<long>{400, 401, 402}));
    EXPECT_TRUE(book.statements().contains("SELECT * FROM Accounts WHERE Entity_No = 3 AND Account_No > 0 AND "
                                           "Account_Code >= 20000 ORDER BY Account_No"));
    // Here the upper bound counts: code 500 is in, while account 305 with code 11000 is out.
    EXPECT_EQ(numbers(0, 9999), (QList<long>{1204}));
    // With both bounds 0 the codes do not limit anything, yet -1 and 0 stay out because the
    // statement asks for Account_No > 0. The deleted account 401 is still listed; the range beside
    // the balances is the one that drops it.
    EXPECT_EQ(numbers(0, 0), (QList<long>{305, 400, 401, 402, 1204}));
    EXPECT_EQ(numbers(40000, 0), QList<long>{});
}

TEST_P(Accounts, HighestNumberAndItsStatement) {
    EXPECT_EQ(MAXACTNo(), 1204);
    GLOBAL.IEntityNo = 12;
    // Entity 12 has no accounts. MAX over no rows is NULL in SQL, and the function gives that as 0
    // instead of failing.
    EXPECT_EQ(MAXACTNo(), 0);
    EXPECT_TRUE(book.statements().contains("SELECT MAX(Account_No) FROM Accounts WHERE Entity_No = 12"));
}

TEST_P(Accounts, AllEntitiesInEntityThenNumberOrder) {
    RecordSetPtr rs;
    int found = 0;
    ACTSQLRangeAllEntities(rs, found);
    QList<QPair<int, long>> seen;
    while (found) {
        // Declared inside the loop so that a field the read skips shows its starting value and not
        // that of the row before.
        Account a;
        int entity = 0;
        long n = 0;
        ACTSQLReadNextFull(rs, entity, n, a.name, a.code, a.checks, a.dates, a.amounts, a.desc, a.fmt, a.cashFlow,
                           a.start, a.del, found);
        if (found) seen << qMakePair(entity, n);
    }
    ACTSQLCloseRS(rs);
    // Seven accounts of entity 3, with -1 and 0 among them, and one of entity 4. The entity in
    // GLOBAL, 3, does not narrow this range.
    ASSERT_EQ(seen.size(), 8);
    EXPECT_EQ(seen.first(), qMakePair(3, -1L));
    EXPECT_EQ(seen.last(), qMakePair(4, 1L));
}

// Books whose Accounts table lost its key can hold an account twice: every walk over the accounts reads it once (the
// first row), in step with its neighbours, whichever range it walks. The small book's entity 3 holds -1, 0, 305, 400,
// 401, 402 and 1204; 305 is given a second row with another name, which no walk may show.
TEST_P(Accounts, AnAccountHeldByTwoRowsIsReadOnce) {
    // A second row for 305 can go in only once the primary key is gone. MySQL drops the key in
    // place; the other branch copies the rows with CREATE TABLE AS SELECT, which does not carry
    // the key over, and must drop the old table before its name is free for the copy.
    if (GetParam() == Backend::MySql) {
        book.exec({"ALTER TABLE Accounts DROP PRIMARY KEY"});
    } else {
        book.exec({"CREATE TABLE Accounts2 AS SELECT * FROM Accounts", "DROP TABLE Accounts",
                   "ALTER TABLE Accounts2 RENAME TO Accounts"});
    }
    book.exec({"INSERT INTO Accounts (Entity_No, Account_No, Account_Name, Account_Code) VALUES (3, 305, 'Second Row', "
               "11000)"});
    using Walk = std::function<QList<long>()>;
    // Each entry pairs a walk with the numbers it must give. The lambdas capture nothing, so they
    // open and close their own record sets and get their entity from GLOBAL or from the list they
    // pass.
    const struct {
        const char* name;
        QList<long> accounts;
        Walk walk;
    } walks[] = {
        // The range by number stands on account 0 after naming the special accounts.
        {"read next with dates over the numbers", {0, 305, 400, 401, 402, 1204}, [] {
             RecordSetPtr rs;
             int more = 0;
             QString minusOne, zero;
             ACTSQLRangeSpecial(rs, more, minusOne, zero);
             QList<long> seen;
             while (more) {
                 Account a;
                 long n = 0;
                 ACTSQLReadNextWithDates(rs, n, a.name, a.code, a.checks, a.dates, a.amounts, a.desc, a.fmt, a.cashFlow,
                                         a.start, a.del, more);
                 // The flag may have turned to 0 in this very read, in which case there is no row
                 // to note.
                 if (!more) break;
                 seen << n;
                 // Both rows of 305 carry the same number, so the list alone cannot tell which of
                 // them was read; the name can.
                 EXPECT_NE(a.name, "Second Row");
             }
             ACTSQLCloseRS(rs);
             return seen;
         }},
        {"read next full over every entity", {-1, 0, 305, 400, 401, 402, 1204}, [] {
             RecordSetPtr rs;
             int found = 0;
             ACTSQLRangeAllEntities(rs, found);
             QList<long> seen;
             while (found) {
                 Account a;
                 int entity = 0;
                 long n = 0;
                 ACTSQLReadNextFull(rs, entity, n, a.name, a.code, a.checks, a.dates, a.amounts, a.desc, a.fmt,
                                    a.cashFlow, a.start, a.del, found);
                 // The walk covers all entities, and account 1 of entity 4 would otherwise end up
                 // in the list.
                 if (found && entity == 3) seen << n;
             }
             ACTSQLCloseRS(rs);
             return seen;
         }},
        // The range beside the balances leaves the deleted account (401, "~Del") out.
        {"accounts beside their balances", {-1, 0, 305, 400, 402, 1204}, [] {
             RecordSetPtr rs;
             int found = 0;
             // Entity 1 adds nothing to the result: the expected numbers are those of entity 3
             // alone.
             ACTBALSQLEntitiesRange(rs, found, 2004, {1, 3}, 0, 0);
             QList<long> seen;
             while (found) {
                 Account a;
                 int entity = 0;
                 long n = 0;
                 ledger::Periods cost{}, tax{}, qty{}, price{}, balances{};
                 ledger::PeriodDates evalDates{};
                 double payment = 0;
                 ACTBALSQLReadNext(rs, entity, n, a.name, a.code, a.checks, a.dates, a.amounts, a.desc, a.fmt,
                                   a.cashFlow, a.start, a.del, cost, tax, qty, price, evalDates, balances, payment,
                                   found);
                 if (found) seen << n;
             }
             ACTSQLCloseRS(rs);
             return seen;
         }},
    };
    for (const auto& w : walks) {
        SCOPED_TRACE(w.name);
        EXPECT_EQ(w.walk(), w.accounts);
    }
    // Seven accounts and the second row of 305 make eight. This reading must not skip the repeat,
    // or a duplicate could not be noticed through it.
    EXPECT_EQ(ACTSQLNumbersAndNames().size(), 8u) << "the check of the books sees both rows";
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
}

TEST_P(Accounts, CurrentAccountRecordByMode) {
    // ReadCurrentAccount has no arguments and no result: the account number and mode go in through
    // GLOBAL and the record comes back there, so both have to be set before the call.
    GLOBAL.lActNo = 1204;
    GLOBAL.IActMode = 4;
    ReadCurrentAccount();
    // The name is padded to a fixed 255 characters, so it has to be trimmed before it is compared.
    EXPECT_EQ(GLOBAL.sActName.size(), 255);
    EXPECT_EQ(GLOBAL.sActName.trimmed(), "Broker Cash");
    EXPECT_EQ(GLOBAL.dActBal[0], 10000);
    EXPECT_EQ(GLOBAL.dActBal[12], 11200);
    EXPECT_EQ(GLOBAL.dActBud[0], 123456) << "a balance-sheet account keeps its investment cells";
    // This is the monthly payment in hundredths; the range beside the balances gives the same
    // account 1234.56, in whole units.
    EXPECT_EQ(GLOBAL.dActPayment, 123456);
    GLOBAL.lActNo = 400;
    GLOBAL.IActMode = 2;
    // Marks the balances left from account 1204, so that a 1 still standing after the next read
    // proves that mode 2 did not write them.
    GLOBAL.dActBal.fill(1);
    ReadCurrentAccount();
    EXPECT_EQ(GLOBAL.dActBud[0], 0);
    EXPECT_EQ(GLOBAL.dActBud[1], -750000);
    EXPECT_EQ(GLOBAL.dActBal[5], 1) << "mode 2 reads no balances";
    EXPECT_EQ(GLOBAL.lActCode, 25000);
}

// The joined set holds all seven accounts of entity 3, including those without a Balances row. It
// is read by account number, not walked, so one set can serve several reads.
TEST_P(Accounts, JoinYearCloneAndReadFromIt) {
    RecordSetPtr clone;
    ACTBALSQLJoinYear(clone);
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->RecordCount(), 7);
    Account a;
    ACTSQLReadFromJoinRS(clone, 305, a.name, a.code, a.checks, a.dates, a.amounts, a.desc, a.fmt, a.cashFlow);
    EXPECT_EQ(a.name, "Mortgage");
    EXPECT_EQ(a.amounts[0], 1234);
    ledger::Periods balances{}, budgets{};
    // The starting 5 makes the 0 expected below a value that the read has written.
    double payment = 5;
    ledger::balances::BALSQLReadFromRS(clone, 402, 4, balances, budgets, payment);  // no Balances row: NULLs read 0
    EXPECT_EQ(balances[0], 0);
    EXPECT_EQ(payment, 0);
    ledger::balances::BALSQLReadFromRS(clone, 1204, 3, balances, budgets, payment);
    EXPECT_EQ(balances[7], 10700);
    // The balances still hold 10700 in month 7 from the read just before, so the zero that follows
    // shows that a number not found clears the array.
    ledger::balances::BALSQLReadFromRS(clone, 5555, 3, balances, budgets, payment);  // not in the set: zeros, no box
    EXPECT_EQ(balances[7], 0);
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
}

// The range call itself reads the names of accounts -1 and 0 and then leaves the set standing on
// account 0, which is the second row here. A caller that goes on with MoveNext therefore lands on
// the first real account, 305.
TEST_P(Accounts, RangeYearNamesSpecialAccountsAndStandsOnSecondRow) {
    RecordSetPtr rs;
    int more = 0;
    QString minusOne, zero;
    ACTBALSQLRangeYear(rs, more, minusOne, zero, 2004);
    EXPECT_EQ(minusOne, "Net Income");
    EXPECT_EQ(zero, "Net Worth");
    EXPECT_EQ(more, -1);
    EXPECT_EQ(db::GetFieldLong("Account_No", rs), 0);
    ledger::Periods actuals{};
    rs->MoveNext();  // 305
    ledger::balances::ReadYrActuals(rs, actuals);
    EXPECT_EQ(actuals[0], -28000000);
    ACTSQLCloseRS(rs);
    // Every account's actuals are its year's balances (a NULL month reads 0), or zeros without a row of the year or
    // with a NULL opening balance.
    book.exec({QStringLiteral("UPDATE Balances SET Balance0 = NULL WHERE Entity_No = 3 AND Account_No = 400 AND Yr = 2004"),
               QStringLiteral("UPDATE Balances SET Balance7 = NULL WHERE Entity_No = 3 AND Account_No = 1204 AND Yr = 2004")});
    // The range is opened again because the set read above was fetched before the two months were
    // made NULL.
    ACTBALSQLRangeYear(rs, more, minusOne, zero, 2004);
    int compared = 0;
    for (; !rs->eof(); rs->MoveNext()) {
        const long account = db::GetFieldLong("Account_No", rs);
        // No month may keep the 9: the reader must fill the array even for an account without a
        // usable Balances row.
        actuals.fill(9);
        ledger::balances::ReadYrActuals(rs, actuals);
        ledger::Periods expected{}, budgets{};
        double payment = 0;
        // Account 400 is left out because its opening balance is now NULL, which turns the whole
        // year into zeros although other months hold values. For 1204 the NULL lies in month 7, so
        // that month alone reads 0 and the ordinary balance read can supply the expected values.
        if (account != 400) ledger::balances::BALSQLRead(account, 3, 2004, expected, budgets, payment);
        EXPECT_EQ(actuals, expected) << account;
        ++compared;
    }
    // A loop that met no rows would pass without checking anything, so the count of compared
    // accounts is checked too.
    EXPECT_GE(compared, 4);
    ACTSQLCloseRS(rs);
    GLOBAL.IEntityNo = 4;  // one real account only: no box for a missing row, and the account is still to be read
    ACTBALSQLRangeYear(rs, more, minusOne, zero, 2004);
    EXPECT_EQ(more, -1);
    // Without a -1 or 0 row the set must stay on its first row. Stepping ahead as for entity 3
    // would lose account 1, the one account there is.
    EXPECT_EQ(db::GetFieldLong("Account_No", rs), 1);
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
}

TEST_P(Accounts, ReturnOnInvestmentRangeLeavesDeletedOutAndPaysDollars) {
    RecordSetPtr rs;
    int found = 0;
    ACTBALSQLEntitiesRange(rs, found, 2004, {2, 3, 4}, 0, 0);
    ASSERT_EQ(found, -1);
    QList<QPair<int, long>> seen;
    // Kept outside the loop and starting at 0, so the check after the loop also fails when account
    // 1204 never turns up.
    double payment1204 = 0;
    ledger::Periods cost{}, tax{}, qty{}, price{}, balances{};
    ledger::PeriodDates evalDates{};
    while (found) {
        Account a;
        int entity = 0;
        long n = 0;
        double payment = 0;
        ACTBALSQLReadNext(rs, entity, n, a.name, a.code, a.checks, a.dates, a.amounts, a.desc, a.fmt, a.cashFlow,
                          a.start, a.del, cost, tax, qty, price, evalDates, balances, payment, found);
        if (!found) break;
        seen << qMakePair(entity, n);
        if (n == 1204) {
            payment1204 = payment;
            EXPECT_EQ(cost[6], 150000);
            EXPECT_EQ(tax[12], 140000);
            EXPECT_EQ(qty[0], 100);
            EXPECT_EQ(price[3], 15);
            EXPECT_EQ(db::PackedDateToDate(evalDates[9]), QDate(2004, 3, 31));
            EXPECT_EQ(balances[12], 11200);
        }
        if (n == 400) {
            EXPECT_EQ(balances[5], -1234);
            EXPECT_EQ(cost[5], 0);
        }
    }
    EXPECT_EQ(payment1204, 1234.56);
    // Account 401 is missing because it is deleted, and entity 2 adds no rows. The order is by
    // entity and then by number.
    EXPECT_EQ(seen, (QList<QPair<int, long>>{{3, -1}, {3, 0}, {3, 305}, {3, 400}, {3, 402}, {3, 1204}, {4, 1}}));
    ACTSQLCloseRS(rs);
    ACTBALSQLEntitiesRange(rs, found, 2004, {1, 4}, 0, 0);
    // Entity 4 supplies the single row; entity 1 has none in this range.
    EXPECT_EQ(rs->RecordCount(), 1);
    ACTSQLCloseRS(rs);
    ACTBALSQLEntitiesRange(rs, found, 2004, {0}, 20000, 0);  // no entity: no dangling AND
    EXPECT_EQ(found, -1);
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
}

// The payee-ordered joins: every payee of the index in index order, its transactions in month and number order.
QStringList dump(const RecordSetPtr& rs, const QStringList& columns) {
    // Turns the chosen columns into one text per row, with "-" for NULL and the number for
    // anything else, so a payee without a transaction stands out from one with a 0. It rewinds the
    // set first, so the caller's position does not matter, and leaves it past the last row.
    QStringList rows;
    for (rs->MoveFirst(); !rs->eof(); rs->MoveNext()) {
        QStringList cells;
        for (const QString& c : columns) {
            const QVariant v = rs->Field(c);
            cells << (v.isNull() ? QStringLiteral("-") : QString::number(ledger::NumberOf(v)));
        }
        rows << cells.join(' ');
    }
    return rows;
}

TEST_P(Accounts, PayeeOrderedJoins) {
    RecordSetPtr rs;
    ACTPAYSQLJournalJoin(rs, 2004, 1, 12);
    EXPECT_EQ(rs->fieldNames().mid(0, 4), (QStringList{"Pay_No", "Trans_No", "Journal_No", "Account_Name"}));
    EXPECT_EQ(rs->fieldCount(), 25);
    // Payee 26 has no transactions and still gets a row, as does the last index entry, whose own
    // number is NULL. The code is that of the journal account: 500 belongs to 1204 and 11000 to
    // 305.
    EXPECT_EQ(dump(rs, {"Pay_No", "Trans_No", "Journal_No", "Account_Code"}),
              (QStringList{"26 - - -", "25 1 1204 500", "25 3 305 11000", "- - - -"}));
    ACTSQLCloseRS(rs);
    ACTPAYSQLAccountJoin(rs, 2004, 1, 3);
    // In this join the code belongs to the transaction's own account, 401, where the join above
    // gave the one of its journal.
    EXPECT_EQ(dump(rs, {"Pay_No", "Trans_No", "Account_No", "Account_Code"}),
              (QStringList{"26 - - -", "25 1 401 30000", "- - - -"}));
    ACTSQLCloseRS(rs);
    GLOBAL.IEntityNo = 3;
    book.exec({"INSERT INTO Transactions (Entity_No, Trans_No, Yr, Mth, Journal_No, Pay_No, Amount, Account_No, "
               "Dis_No) VALUES (3, 9, 2004, 5, 1204, 26, 1, 1204, 1)",
               "INSERT INTO Distributions (Entity_No, Yr, Trans_No, Line_No, Account_No, Amount, Dis_Ptr) VALUES (3, "
               "2004, 9, 2, 402, 1, 0)",
               "INSERT INTO Distributions (Entity_No, Yr, Trans_No, Line_No, Account_No, Amount, Dis_Ptr) VALUES (3, "
               "2004, 9, 1, 400, 0, 1)"});
    ACTPAYSQLDistributionJoin(rs, 2004, 1, 12);
    EXPECT_EQ(rs->fieldCount(), 23);
    // Payee 26 appears with the accounts of its two lines and not with 1204, the account on the
    // transaction itself. The line with amount 0 is listed as well.
    EXPECT_EQ(dump(rs, {"Pay_No", "Account_No", "Account_Code"}),
              (QStringList{"26 400 25000", "26 402 31000", "25 - -", "25 1204 500", "- - -"}));
    ACTSQLCloseRS(rs);
}

TEST_P(Accounts, PrimaryKeyStep) {
    // The table is built anew without a key, since the step under test can add one only where none
    // exists.
    book.exec({"DROP TABLE Accounts", "CREATE TABLE Accounts (Entity_No INTEGER NOT NULL, Account_No INTEGER NOT "
                                      "NULL, Account_Name VARCHAR(255))"});
    book.statements();
    ACTSQLAddPrimaryKey();
    // The list is searched for a whole statement, so the blank before the closing bracket counts:
    // tidying the SQL text would fail this check.
    EXPECT_TRUE(book.statements().contains(
        "ALTER TABLE Accounts ADD CONSTRAINT PrimaryKey PRIMARY KEY (Entity_No, Account_No )"));
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
    ACTSQLAddPrimaryKey();  // a second key is refused by the database, reported once by the executor
    const QStringList boxes = ledgertest::TakeBoxes(book.ui());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().startsWith("SQL Query Error"));
}

// The typed reader gives every row exactly what the variant reader gives, and the hand-worked values of a
// balance-sheet and an income account.
TEST_P(Accounts, ReadNextTypedUnpacksAsReadNextFull) {
    // Two sets over the same range, because reading moves a set forward and each reader needs a
    // position of its own.
    RecordSetPtr typedRs, fullRs;
    int typedFound = 0, fullFound = 0;
    ACTSQLRangeAllEntities(typedRs, typedFound);
    ACTSQLRangeAllEntities(fullRs, fullFound);
    QMap<long, Account> typedRows;
    int rows = 0;
    while (typedFound && fullFound) {
        Account t, f;
        // Both sides start from the same 5.5, so cells that neither reader writes still compare
        // equal and the arrays can be compared whole.
        t.amounts.fill(5.5);
        f.amounts.fill(5.5);
        int te = 0, fe = 0;
        long tn = 0, fn = 0;
        ACTSQLReadNextTyped(typedRs, te, tn, t.name, t.code, t.checks, t.dates, t.amounts, t.desc, t.fmt, t.cashFlow,
                            t.start, t.del, typedFound);
        ACTSQLReadNextFull(fullRs, fe, fn, f.name, f.code, f.checks, f.dates, f.amounts, f.desc, f.fmt, f.cashFlow,
                           f.start, f.del, fullFound);
        // Stops the test when one reader ends before the other; from there on the rows compared
        // would no longer belong together.
        ASSERT_EQ(typedFound, fullFound);
        if (!typedFound) break;
        ++rows;
        EXPECT_EQ(te, fe);
        EXPECT_EQ(tn, fn);
        EXPECT_EQ(t.name, f.name) << tn;
        EXPECT_EQ(t.code, f.code) << tn;
        EXPECT_EQ(t.checks[0], f.checks[0]) << tn;
        EXPECT_EQ(t.dates, f.dates) << tn;
        EXPECT_EQ(t.amounts, f.amounts) << tn;
        EXPECT_EQ(t.desc, f.desc) << tn;
        EXPECT_EQ(t.fmt, f.fmt) << tn;
        EXPECT_EQ(t.cashFlow, f.cashFlow) << tn;
        EXPECT_EQ(t.start, f.start) << tn;
        EXPECT_EQ(t.del, f.del) << tn;
        // The map is keyed by account number alone, which is unique within one entity but not
        // across entities.
        if (te == 3) typedRows[tn] = t;
    }
    EXPECT_EQ(rows, 8);
    EXPECT_EQ(typedFound, 0);
    ACTSQLCloseRS(typedRs);
    ACTSQLCloseRS(fullRs);

    // An absent key gives a default Account named "unset", so a lost row shows up as a failed name
    // check.
    const Account cash = typedRows.value(1204);
    EXPECT_EQ(cash.name, "Broker Cash");
    EXPECT_EQ(cash.code, 500);
    EXPECT_EQ(cash.cashFlow, -1);
    EXPECT_EQ(cash.fmt, 7);
    EXPECT_EQ(cash.desc, "Cash");
    EXPECT_EQ(cash.checks[0], 1005);
    EXPECT_EQ(db::PackedDateToDate(cash.dates[1]), QDate(2004, 3, 31));
    EXPECT_EQ(db::PackedDateToDate(cash.dates[2]), QDate(2003, 1, 15));
    EXPECT_EQ(cash.dates[3], 0);
    // Cells past 5 still hold the 5.5 filled in above, so the hand-worked values cover the first
    // six cells alone.
    auto firstSix = [](const AccountAmounts& a) { return std::vector<double>(a.begin(), a.begin() + 6); };
    EXPECT_EQ(firstSix(cash.amounts), (std::vector<double>{123456, 100, 10.125, 100, 40, 12}));
    EXPECT_EQ(cash.start, QDate(2004, 3, 1));
    EXPECT_FALSE(cash.del.isValid());

    const Account salary = typedRows.value(400);  // its row holds investment values; they read as zeros
    EXPECT_EQ(salary.code, 25000);
    EXPECT_EQ(salary.cashFlow, -1);
    // Here the amounts are zeroed, as in read next; the single read of the same account would have
    // kept the 5.5.
    EXPECT_EQ(firstSix(salary.amounts), std::vector<double>(6, 0.0));
    EXPECT_EQ(salary.amounts[6], 5.5) << "cells past 5 are left as passed";
    EXPECT_EQ(salary.desc, "");
    EXPECT_EQ(salary.fmt, 0);
    EXPECT_EQ(salary.dates[1], 0);
    const Account fees = typedRows.value(402);
    EXPECT_EQ(fees.name, "O'Brien Fees");
    EXPECT_EQ(fees.cashFlow, 0);
    EXPECT_EQ(fees.start, QDate(2003, 6, 1));
    EXPECT_EQ(fees.del, QDate(2005, 12, 31));
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
}

// The statements' range of an entity's accounts (the columns it reads, taken from their cells where they are stored
// plainly) gives each stored cash-flow flag, format type and date as the typed read by name gives it.
TEST_P(Accounts, RangeSpecialReadsStoredValuesAsTheTypedReadDoes) {
    // The members are SQL literals placed in the UPDATE as they stand, which is why texts and
    // dates carry their own quotes and NULL has none.
    struct Case {
        const char* cashFlow;
        const char* format;
        const char* date;
    };
    // These four cases run on both backends; the list grows below for the backend that accepts
    // values of other kinds in these columns.
    std::vector<Case> cases = {{"1", "7", "NULL"}, {"0", "NULL", "'2004-03-31'"}, {"NULL", "0", "'1899-12-31'"},
                               {"-1", "59", "NULL"}};
    // Values the server's typed columns cannot hold.
    if (GetParam() == Backend::Access)
        cases.insert(cases.end(), {{"2.5", "60", "'abc'"}, {"0.0", "7.5", "20040331"}, {"'Y'", "-1", "''"},
                                   {"'off'", "'12'", "'2004-03-31 10:00:00'"}, {"'no'", "1e300", "'1945-01-01'"}});
    for (const Case& c : cases) {
        const std::string label = std::string(c.cashFlow) + " " + c.format + " " + c.date;
        book.exec({QStringLiteral("UPDATE Accounts SET Cash_Flow = %1, Format_Type = %2, Evaluation_Date = %3 WHERE "
                                  "Entity_No = 3 AND Account_No = 1204")
                       .arg(QLatin1String(c.cashFlow), QLatin1String(c.format), QLatin1String(c.date))});
        RecordSetPtr typedRs;
        int found = 0;
        // Code 500 belongs to account 1204 alone, so the first row read is the one just changed.
        ACTSQLRangeExist(typedRs, found, 500, 500);
        ASSERT_EQ(found, -1) << label;
        Account t;
        int entity = 0;
        long n = 0;
        ACTSQLReadNextTyped(typedRs, entity, n, t.name, t.code, t.checks, t.dates, t.amounts, t.desc, t.fmt,
                            t.cashFlow, t.start, t.del, found);
        ACTSQLCloseRS(typedRs);
        RecordSetPtr rs;
        int more = 0;
        QString minusOne, zero;
        ACTSQLRangeSpecial(rs, more, minusOne, zero);
        // Keeps its "unset" name if the walk never meets 1204, which the name check below then
        // reports.
        Account r;
        while (more) {
            Account a;
            ACTSQLReadNextWithDates(rs, n, a.name, a.code, a.checks, a.dates, a.amounts, a.desc, a.fmt, a.cashFlow,
                                    a.start, a.del, more);
            // The flag must be tested along with the number: n lives outside the loop and 1204 is
            // the last account, so after the read past the end n may still say 1204 and an empty
            // record would replace the good one.
            if (more && n == 1204) r = a;
        }
        ACTSQLCloseRS(rs);
        EXPECT_EQ(r.name, "Broker Cash") << label;
        EXPECT_EQ(r.cashFlow, t.cashFlow) << label;
        EXPECT_EQ(r.fmt, t.fmt) << label;
        EXPECT_EQ(r.dates, t.dates) << label;
        EXPECT_EQ(r.amounts, t.amounts) << label;
        EXPECT_EQ(r.desc, t.desc) << label;
        EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty()) << label;
    }
}

// A cash-flow flag kept as text reads by the text-flag rule in any case.
TEST_P(Accounts, ReadNextTypedCashFlowFromText) {
    // MySQL can store words such as 'yes' only after the column is made a text column. The other
    // backend takes them without a change.
    if (GetParam() == Backend::MySql) book.exec({"ALTER TABLE Accounts MODIFY Cash_Flow VARCHAR(8)"});
    const struct {
        const char* stored;
        int flag;
    } cases[] = {{"Y", -1}, {"YES", -1}, {"yes", -1}, {"1", -1}, {"True", -1}, {"N", 0},
                 {"NO", 0}, {"0", 0}, {"False", 0}, {"off", 0}, {"", 0}};
    for (const auto& c : cases) {
        book.exec({QStringLiteral("UPDATE Accounts SET Cash_Flow = '%1' WHERE Entity_No = 3 AND Account_No = 1204")
                       .arg(c.stored)});
        RecordSetPtr rs;
        int found = 0;
        ACTSQLRangeExist(rs, found, 500, 500);
        ASSERT_EQ(found, -1);
        Account a;
        // 99 is neither flag value, so a read that leaves the cell alone cannot pass for a yes or
        // a no. An empty text must give 0, without an error.
        a.cashFlow = 99;
        int entity = 0;
        long n = 0;
        ACTSQLReadNextTyped(rs, entity, n, a.name, a.code, a.checks, a.dates, a.amounts, a.desc, a.fmt, a.cashFlow,
                            a.start, a.del, found);
        EXPECT_EQ(n, 1204);
        EXPECT_EQ(a.cashFlow, c.flag) << c.stored;
        ACTSQLCloseRS(rs);
    }
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
}

// A cash-flow text that is no flag fails the read of its row with a type mismatch, in the read-next and in the
// single read alike; it does not read as "no cash flow".
TEST_P(Accounts, ACashFlowTextThatIsNoFlagFailsItsRead) {
    if (GetParam() == Backend::MySql) book.exec({"ALTER TABLE Accounts MODIFY Cash_Flow VARCHAR(8)"});
    book.exec({"UPDATE Accounts SET Cash_Flow = 'maybe' WHERE Entity_No = 3 AND Account_No = 1204"});
    RecordSetPtr rs;
    int found = 0;
    ACTSQLRangeExist(rs, found, 500, 500);
    ASSERT_EQ(found, -1);
    Account a;
    int entity = 0;
    long n = 0;
    // The read reports its failure through a box and not through an exception, so the test goes on
    // to close the set before it looks at the message.
    ACTSQLReadNextTyped(rs, entity, n, a.name, a.code, a.checks, a.dates, a.amounts, a.desc, a.fmt, a.cashFlow,
                        a.start, a.del, found);
    ACTSQLCloseRS(rs);
    QStringList boxes = ledgertest::TakeBoxes(book.ui());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().startsWith("SQL Read Error 13")) << boxes.first().toStdString();
    EXPECT_TRUE(boxes.first().contains("Type mismatch")) << boxes.first().toStdString();
    // The returned account is ignored, since just the box matters here. The earlier box has
    // already been taken, so the count of one below belongs to this read.
    readOne(1204);
    boxes = ledgertest::TakeBoxes(book.ui());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().contains("for account: 1204")) << boxes.first().toStdString();
}

// A read from the caller's record set reads the row the caller is on; a caller past its last row has none, and the
// read fails there instead of giving the first row's account.
TEST_P(Accounts, AReadFromTheCallersSetPastItsLastRowFails) {
    RecordSetPtr rs;
    int found = 0;
    ACTSQLRangeExist(rs, found, 25000, 25000);  // account 400 alone
    ASSERT_EQ(found, -1);
    Account a;
    // The last two arguments make the read use the caller's set at its present row instead of
    // opening one of its own.
    ACTSQLReadWithDates(400, a.name, a.code, a.checks, a.dates, a.amounts, a.desc, a.fmt, a.cashFlow, a.start, a.del,
                        rs, 1);
    EXPECT_EQ(a.code, 25000);  // the row the caller stands on
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
    while (!rs->eof()) rs->MoveNext();
    // Resets the code to -9; otherwise the 25000 of the read above would still be there and the
    // check below could not tell a failed read from one that gave the first row.
    a = Account();
    ACTSQLReadWithDates(400, a.name, a.code, a.checks, a.dates, a.amounts, a.desc, a.fmt, a.cashFlow, a.start, a.del,
                        rs, 1);
    EXPECT_NE(a.code, 25000);
    const QStringList boxes = ledgertest::TakeBoxes(book.ui());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().startsWith("SQL Read Error 3021")) << boxes.first().toStdString();
    ACTSQLCloseRS(rs);
}

// Every account by number: the names of -1 and 0, the set left on account 0, the rest read on from there.
TEST_P(Accounts, RangeSpecialNamesSpecialAccountsAndReadsOn) {
    // Trailing blanks are put into the name so that the check below, which expects "Net Income"
    // without them, shows that the range call trims it.
    book.exec({"UPDATE Accounts SET Account_Name = 'Net Income   ' WHERE Entity_No = 3 AND Account_No = -1"});
    book.statements();
    RecordSetPtr rs;
    int more = 0;
    QString minusOne, zero;
    ACTSQLRangeSpecial(rs, more, minusOne, zero);
    // The columns the read of the next account takes, not the currency, class, symbol, CUSIP and broker account.
    EXPECT_TRUE(book.statements().contains(
        "SELECT Entity_No, Account_No, Account_Name, Start_Date, Delete_Date, Account_Code, Cash_Flow, Format_Type, "
        "Date_Acquired, Date_Sold, Account_Desc, Evaluation_Date, Price, Tax_Basis, Cost_Basis, Qty, Proceeds, "
        "Last_Check_No, Form_No FROM Accounts WHERE Entity_No = 3 ORDER BY Account_No"))
        << book.statements().join(u'\n').toStdString();
    EXPECT_EQ(minusOne, "Net Income");
    EXPECT_EQ(zero, "Net Worth");
    EXPECT_EQ(more, -1);
    QList<long> numbers;
    // Set by hand because the range call reports through more. The first read must then give
    // account 0, as the set was left standing on it.
    int found = -1;
    while (found) {
        Account a;
        int entity = 0;
        long n = 0;
        ACTSQLReadNextTyped(rs, entity, n, a.name, a.code, a.checks, a.dates, a.amounts, a.desc, a.fmt, a.cashFlow,
                            a.start, a.del, found);
        if (found) numbers << n;
        if (found && n == 305) {
            EXPECT_EQ(a.amounts[0], 1234);
            EXPECT_EQ(a.desc, "Home loan");
        }
    }
    EXPECT_EQ(numbers, (QList<long>{0, 305, 400, 401, 402, 1204}));
    ACTSQLCloseRS(rs);
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());

    // Books whose table lacks a column the range names (books not yet upgraded) are read with every column they
    // have, as before the range named its columns, without a box for the statement that named the missing one.
    book.exec({"ALTER TABLE Accounts DROP COLUMN Last_Check_No"});
    book.statements();
    ACTSQLRangeSpecial(rs, more, minusOne, zero);
    EXPECT_TRUE(book.statements().contains("SELECT * FROM Accounts WHERE Entity_No = 3 ORDER BY Account_No"))
        << book.statements().join(u'\n').toStdString();
    EXPECT_EQ(more, -1);
    ASSERT_TRUE(rs && rs->isOpen());
    EXPECT_FALSE(rs->hasFieldExact(QStringLiteral("Last_Check_No")));
    // Symbol is not among the columns the range names, so finding it proves that the set came from
    // the SELECT * statement.
    EXPECT_TRUE(rs->hasFieldExact(QStringLiteral("Symbol")));
    ACTSQLCloseRS(rs);
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
}

// Short ranges and books without one or both special accounts: a name is set only from the row of that account,
// no box shows, and the rows read on from where the set is left are account 0 (when there) and every account above
// it -- the first real account is never lost to a missing special row.
TEST_P(Accounts, RangeSpecialShortRanges) {
    // The short entities 5, 6 and 7 are added here, while entity 4 comes with the small book and
    // 12 stays empty. The blanks after 'Worth' test the trimming of the name of account 0.
    book.exec({"INSERT INTO Accounts (Entity_No, Account_No, Account_Name, Account_Code) VALUES (5, -1, 'Loss', 5000)",
               "INSERT INTO Accounts (Entity_No, Account_No, Account_Name, Account_Code) VALUES (5, 0, 'Worth  ', 0)",
               "INSERT INTO Accounts (Entity_No, Account_No, Account_Name, Account_Code) VALUES (6, 0, 'Only', 0)",
               "INSERT INTO Accounts (Entity_No, Account_No, Account_Name, Account_Code) VALUES (6, 7, 'Cash', 100)",
               "INSERT INTO Accounts (Entity_No, Account_No, Account_Name, Account_Code) VALUES (7, -3, 'Odd', 0)",
               "INSERT INTO Accounts (Entity_No, Account_No, Account_Name, Account_Code) VALUES (7, -1, 'NI', 5000)",
               "INSERT INTO Accounts (Entity_No, Account_No, Account_Name, Account_Code) VALUES (7, 2, 'Bank', 100)",
               "INSERT INTO Accounts (Entity_No, Account_No, Account_Name, Account_Code) VALUES (7, 9, 'Car', 100)"});
    const struct {
        int entity;
        int more;
        const char* minusOne;
        const char* zero;
        QList<long> readOn;
    } cases[] = {
        {5, 0, "Loss", "Worth", {}},       // exactly the two special accounts: nothing more to read
        {6, -1, "keep", "Only", {0, 7}},   // no -1: account 0 first, then 7
        {7, -1, "NI", "keep", {2, 9}},     // an odd negative row and -1 but no 0: 2 is the first row read
        {4, -1, "keep", "keep", {1}},      // one real account and no special ones: it is read
        {12, 0, "keep", "keep", {}},       // no rows
    };
    for (const auto& c : cases) {
        GLOBAL.IEntityNo = c.entity;
        RecordSetPtr rs;
        // Starts at 99 so that the 0 expected for entities 5 and 12 must have been written by the
        // call.
        int more = 99;
        // A name that still says "keep" afterwards shows that the call left it alone because that
        // special account has no row.
        QString minusOne = "keep", zero = "keep";
        ACTSQLRangeSpecial(rs, more, minusOne, zero);
        EXPECT_EQ(more, c.more) << c.entity;
        EXPECT_EQ(minusOne, c.minusOne) << c.entity;
        EXPECT_EQ(zero, c.zero) << c.entity;
        QList<long> numbers;
        // The loop begins with the flag the range call gave, as a caller would. For entity 5
        // nothing is read on, although its set does hold two rows.
        for (int found = more; found;) {
            Account a;
            int entity = 0;
            long n = 0;
            ACTSQLReadNextTyped(rs, entity, n, a.name, a.code, a.checks, a.dates, a.amounts, a.desc, a.fmt,
                                a.cashFlow, a.start, a.del, found);
            if (found) numbers << n;
        }
        EXPECT_EQ(numbers, c.readOn) << c.entity;
        EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty()) << c.entity;
        ACTSQLCloseRS(rs);
    }
}

// Runs every test above once per backend. A third backend would need a look at the tests that
// branch on GetParam(), since they tell apart just these two.
INSTANTIATE_TEST_SUITE_P(Backends, Accounts, testing::Values(Backend::Access, Backend::MySql),
                         ledgertest::BackendName);

}  // namespace
