#include <gtest/gtest.h>

#include "LedgerFixture.h"
#include "SmallBook.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "ledger/BalancesTable.h"

using namespace ledger::balances;
using ledgertest::LedgerBook;
using platform::Backend;

namespace {

class Balances : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        LEDGER_REQUIRE_BOOK(book);
        book.exec(ledgertest::SmallBookStatements());
        GLOBAL.IEntityNo = 3;
        GLOBAL.IYear = 2004;
        book.statements();
        book.ui().clearShown();
    }
    LedgerBook book{GetParam()};
};

TEST_P(Balances, ReadModesAndRounding) {
    Periods bal{}, bud{};
    double payment = -1;
    bud.fill(99);
    BALSQLRead(1204, 4, 2004, bal, bud, payment);
    EXPECT_TRUE(book.statements().contains("SELECT *  FROM Balances WHERE Entity_No = 3 AND Account_No = 1204 AND Yr = 2004"));
    EXPECT_EQ(bal[0], 10000);
    EXPECT_EQ(bal[12], 11200);
    EXPECT_EQ(bud[0], 0) << "cell 0 is cleared by every budget read";
    EXPECT_EQ(bud[1], 12);  // 0.125
    EXPECT_EQ(bud[3], 38);  // 0.375
    EXPECT_EQ(bud[5], 62);  // 0.625
    EXPECT_EQ(payment, 123456);
    BALSQLRead(400, 3, 2004, bal, bud, payment);
    EXPECT_EQ(bal[5], -1234) << "-12.345 dollars";
    // A missing row in mode 4: zeros everywhere.
    bal.fill(5);
    bud.fill(5);
    payment = 5;
    BALSQLRead(402, 4, 2004, bal, bud, payment);
    for (int i = 0; i <= 12; ++i) {
        EXPECT_EQ(bal[i], 0);
        EXPECT_EQ(bud[i], 0);
    }
    EXPECT_EQ(payment, 0);
    // Mode 2 leaves the balances, mode 3 the budgets and payment.
    bal.fill(5);
    BALSQLRead(1204, 2, 2004, bal, bud, payment);
    EXPECT_EQ(bal[3], 5);
    bud.fill(5);
    payment = 5;
    BALSQLRead(1204, 3, 2004, bal, bud, payment);
    EXPECT_EQ(bud[3], 5);
    EXPECT_EQ(payment, 5);
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
}

TEST_P(Balances, RangeReadNextByMonthsAndModes) {
    RecordSetPtr rs;
    int found = 0;
    BALSQLRangeExist(rs, 2004, found);
    EXPECT_TRUE(book.statements().contains(
        "SELECT *  FROM Balances WHERE Entity_No = 3 AND Account_No > 0 AND Yr = 2004 ORDER BY Account_No"));
    QList<long> accounts;
    Periods bal{}, bud{}, cost{}, tax{}, qty{}, price{};
    PeriodDates dates{};
    double payment = 0;
    while (found) {
        long account = 0;
        bal.fill(7);
        BALSQLReadNext(rs, account, 3, 5, 5, bal, bud, payment, cost, tax, qty, price, dates, found);
        if (!found) break;
        accounts << account;
        if (account == 1204) {
            EXPECT_EQ(bal[0], 10000);
            EXPECT_EQ(bal[5], 10500);
            EXPECT_EQ(bal[4], 7) << "cells outside the range keep the caller's values";
            EXPECT_EQ(bal[6], 7);
        }
    }
    EXPECT_EQ(accounts, (QList<long>{305, 400, 1204}));
    BALSQLCloseRS(rs);
    // Mode 2 gives the account only; mode 4 the A/L series too.
    BALSQLRangeExist(rs, 2004, found);
    long account = 0;
    bal.fill(7);
    BALSQLReadNext(rs, account, 2, 0, 0, bal, bud, payment, cost, tax, qty, price, dates, found);
    EXPECT_EQ(found, -1);
    EXPECT_EQ(account, 305);
    EXPECT_EQ(bal[0], 7);
    cost.fill(9);
    BALSQLReadNext(rs, account, 4, 0, 0, bal, bud, payment, cost, tax, qty, price, dates, found);  // 400: NULL A/L
    EXPECT_EQ(cost[3], 0);
    EXPECT_EQ(dates[3], 0);
    BALSQLReadNext(rs, account, 4, 0, 0, bal, bud, payment, cost, tax, qty, price, dates, found);
    EXPECT_EQ(account, 1204);
    EXPECT_EQ(cost[12], 150000);
    EXPECT_EQ(price[1], 15);
    EXPECT_EQ(db::PackedDateToDate(dates[0]), QDate(2004, 3, 31));
    BALSQLCloseRS(rs);
    // Two years: by account, then year.
    BALSQLRangeExistYears(rs, 2003, 2004, found);
    QList<QPair<long, int>> rows;
    for (; !rs->eof(); rs->MoveNext())
        rows << qMakePair(long(db::GetFieldLong("Account_No", rs)), int(db::GetFieldLong("Yr", rs)));
    EXPECT_EQ(rows, (QList<QPair<long, int>>{{305, 2004}, {400, 2004}, {1204, 2003}, {1204, 2004}}));
    BALSQLCloseRS(rs);
    GLOBAL.IEntityNo = 4;
    BALSQLRangeExist(rs, 2004, found);
    EXPECT_EQ(found, 0);
    BALSQLReadNextAllMonths(rs, account, 3, bal, bud, payment, found);
    EXPECT_EQ(found, 0);
    BALSQLCloseRS(rs);
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
}

TEST_P(Balances, OneAmountByField) {
    struct Case {
        int field, month;
        double amount;
    };
    const QList<Case> cases = {{4, 0, 123456}, {5, 3, 10300}, {6, 3, 38}, {7, 2, 150000}, {8, 2, 140000},
                               {9, 2, 100},    {10, 2, 15}};
    for (const Case& c : cases) {
        double amount = -1;
        BALSQLGetAmount(1204, 2004, c.field, amount, c.month);
        EXPECT_EQ(amount, c.amount) << c.field;
    }
    book.exec({"UPDATE Balances SET Qty4 = 1.5 WHERE Account_No = 1204 AND Yr = 2004"});
    double amount = -1;
    BALSQLGetAmount(1204, 2004, 9, amount, 4);
    EXPECT_EQ(amount, 1.5);
    BALSQLGetAmount(1204, 2004, 11, amount, 4);
    EXPECT_EQ(amount, 1.5) << "left as it was";
    EXPECT_EQ(ledgertest::TakeBoxes(book.ui()), QStringList{"BALSQL Get Amount for invalid field 11"});
    BALSQLGetAmount(402, 2004, 5, amount, 4);
    EXPECT_EQ(amount, 0);
}

TEST_P(Balances, TwelveMonthInformation) {
    Periods bal{}, bud{}, cost{}, tax{}, qty{}, price{};
    PeriodDates dates{};
    double payment = 0;
    cost.fill(3);
    BALSQLReadALInfo(305, 4, 2004, bal, bud, payment, cost, tax, qty, price, dates);
    for (int i = 0; i <= 12; ++i) {
        EXPECT_EQ(cost[i], 0);
        EXPECT_EQ(dates[i], 0);
    }
    EXPECT_EQ(bal[0], -28000000);
    // Writing the series: an existing row only.
    cost.fill(150000);
    tax.fill(123456);
    qty.fill(100);
    price.fill(15.5);
    dates.fill(db::DateToPackedDate(QDate(2005, 3, 31)));
    book.statements();
    BALSQLSetALInfo(305, 2004, cost, tax, qty, price, dates);
    const QStringList st = book.statements().filter("UPDATE");
    ASSERT_EQ(st.size(), 1);
    EXPECT_TRUE(st[0].startsWith("UPDATE Balances SET Entity_No='3', Account_No='305', Yr='2004', Cost0='1500', "
                                 "Tax0='1234.56', Qty0='100', Price0='15.5', Eval_Date0='2005-03-31', Cost1="));
    EXPECT_TRUE(st[0].endsWith(" WHERE Entity_No = 3 AND Account_No = 305 AND Yr = 2004"));
    Periods c2{}, t2{}, q2{}, p2{};
    PeriodDates d2{};
    BALSQLReadALInfo(305, 4, 2004, bal, bud, payment, c2, t2, q2, p2, d2);
    EXPECT_EQ(c2, cost);
    EXPECT_EQ(t2, tax);
    EXPECT_EQ(p2, price);
    EXPECT_EQ(d2, dates);
    BALSQLSetALInfo(402, 2004, cost, tax, qty, price, dates);
    RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL("SELECT COUNT(*) FROM Balances WHERE Account_No = 402", rs, error);
    EXPECT_EQ(ledger::NumberOf(rs->Field(0)), 0) << "no row is created";
    // Valuation-date runs.
    book.exec({"UPDATE Balances SET Eval_Date5 = '2004-04-30', Eval_Date6 = '2004-04-30', Eval_Date7 = '2004-07-31' "
               "WHERE Account_No = 1204 AND Yr = 2004",
               "UPDATE Balances SET Eval_Date4 = '2004-04-30' WHERE Account_No = 1204 AND Yr = 2004"});
    EXPECT_EQ(BALSQLEvalDateRangeEnd(1204, 2004, 4, 0), 6);
    EXPECT_EQ(BALSQLEvalDateRangeEnd(1204, 2004, 4, db::DateToPackedDate(QDate(2004, 12, 31))), 12);
    book.statements();
    EXPECT_EQ(BALSQLEvalDateRangeEnd(1204, 2004, 12, 0), 12);
    EXPECT_TRUE(book.statements().filter("SELECT").isEmpty());
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
}

TEST_P(Balances, CarryingAnAmountOrAPriceIntoLaterMonths) {
    auto series = [&](const QString& stem) {
        QList<double> out;
        for (int i = 0; i <= 12; ++i) {
            double amount = 0;
            BALSQLGetAmount(1204, 2004, stem == "Cost" ? 7 : 10, amount, i);
            out << amount;
        }
        return out;
    };
    BALSQLUpdateALAmount(1204, 2004, 7, 150000, 20000, 3);  // 1,500.00 in month 3, +200.00 from month 4
    QList<double> cost = series("Cost");
    EXPECT_EQ(cost[2], 150000);
    EXPECT_EQ(cost[3], 150000);
    EXPECT_EQ(cost[4], 170000);
    EXPECT_EQ(cost[12], 170000);
    BALSQLUpdateALAmount(1204, 2004, 7, 100000, 0, 3);  // no increment: month 3 only
    cost = series("Cost");
    EXPECT_EQ(cost[3], 100000);
    EXPECT_EQ(cost[4], 170000);
    // Months 5 and 6 valued on month 4's date, month 7 later: a price in month 4 reaches months 4 to 6.
    book.exec({"UPDATE Balances SET Eval_Date4 = '2004-04-30', Eval_Date5 = '2004-04-30', Eval_Date6 = '2004-04-30', "
               "Eval_Date7 = '2004-07-31', Eval_Date8 = '2004-08-31' WHERE Account_No = 1204 AND Yr = 2004"});
    BALSQLUpdateALAmount(1204, 2004, 10, 22.5, 0, 4);
    const QList<double> price = series("Price");
    EXPECT_EQ(price.mid(3, 5), (QList<double>{15, 22.5, 22.5, 22.5, 15}));
    // A valuation date carried through its run.
    const int16_t may = db::DateToPackedDate(QDate(2004, 5, 31));
    BALSQLUpdateEvalDate(1204, 2004, 11, may, 4);
    Periods bal{}, bud{}, c{}, t{}, q{}, p{};
    PeriodDates dates{};
    double payment = 0;
    BALSQLReadALInfo(1204, 4, 2004, bal, bud, payment, c, t, q, p, dates);
    EXPECT_EQ(dates[4], may);
    EXPECT_EQ(dates[6], may);
    EXPECT_EQ(db::PackedDateToDate(dates[7]), QDate(2004, 7, 31));
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
    BALSQLUpdateALAmount(1204, 2004, 11, 1, 0, 4);
    BALSQLUpdateEvalDate(1204, 2004, 10, may, 4);
    EXPECT_EQ(ledgertest::TakeBoxes(book.ui()), (QStringList{"BALSQL Update Amount for invalid field 11",
                                                             "BALSQL Update Date for invalid field 10"}));
}

TEST_P(Balances, AddingTheTwelveMonthColumns) {
    book.exec({"DROP TABLE Balances",
               "CREATE TABLE Balances (Entity_No INTEGER NOT NULL, Account_No INTEGER NOT NULL, Yr INTEGER NOT NULL, "
               "Payment DOUBLE PRECISION)",
               "INSERT INTO Balances (Entity_No, Account_No, Yr, Payment) VALUES (3, 1204, 2004, 1)"});
    BALSQLAdd12MonthALInfo();
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
    double amount = -1;
    BALSQLGetAmount(1204, 2004, 7, amount, 12);
    EXPECT_EQ(amount, 0);
    RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL("SELECT * FROM Balances", rs, error);
    EXPECT_EQ(rs->fieldCount(), 4 + 65);
    EXPECT_EQ(rs->fieldNames().last(), "Eval_Date12");
    BALSQLAddPrimaryKey();
    EXPECT_TRUE(book.statements().contains(
        "ALTER TABLE Balances ADD CONSTRAINT PrimaryKey PRIMARY KEY (Entity_No, Account_No, Yr )"));
}

INSTANTIATE_TEST_SUITE_P(Backends, Balances, testing::Values(Backend::Access, Backend::MySql), ledgertest::BackendName);

}  // namespace
