#include <gtest/gtest.h>

#include <cmath>

#include "LedgerFixture.h"
#include "SmallBook.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "ledger/BalancesTable.h"
#include "ledger/YearBalanceRows.h"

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

// A range of chosen columns: the statement names them, the chosen values are those of the read of every column, and
// every value left out reads as NaN (a date as kUnreadDate), never as zero. Books whose table lacks a chosen column
// are read as every reader reads them (SELECT *, a box for the missing column).
TEST_P(Balances, RangeOfChosenColumns) {
    struct Row {
        long account = 0;
        Periods bal{}, bud{}, cost{}, tax{}, qty{}, price{};
        PeriodDates dates{};
        double payment = 0;
    };
    auto readAll = [](const RowColumns* columns) {
        RecordSetPtr rs;
        int found = 0;
        if (columns) BALSQLRangeExistColumns(rs, 2004, *columns, found);
        else BALSQLRangeExist(rs, 2004, found);
        QList<Row> rows;
        while (found) {
            Row r;
            if (columns)
                BALSQLReadNextColumns(rs, *columns, r.account, r.bal, r.bud, r.payment, r.cost, r.tax, r.qty, r.price,
                                      r.dates, found);
            else
                BALSQLReadNext(rs, r.account, 4, 0, 12, r.bal, r.bud, r.payment, r.cost, r.tax, r.qty, r.price,
                               r.dates, found);
            if (found) rows << r;
        }
        BALSQLCloseRS(rs);
        return rows;
    };
    const QList<Row> every = readAll(nullptr);
    ASSERT_EQ(every.size(), 3);
    book.statements();
    RowColumns chosen;
    chosen.add(Series::Balance, {0, 5}).add(Series::Budget, 3, 3).add(Series::Cost, {12}).add(Series::Price, {1});
    chosen.add(Series::EvalDate, {0});
    const QList<Row> rows = readAll(&chosen);
    EXPECT_TRUE(book.statements().contains(
        "SELECT Yr, Account_No, Balance0, Balance5, Budget3, Cost12, Price1, Eval_Date0 FROM Balances WHERE "
        "Entity_No = 3 AND Account_No > 0 AND Yr = 2004 ORDER BY Account_No"));
    ASSERT_EQ(rows.size(), every.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Row &r = rows[i], &e = every[i];
        SCOPED_TRACE(r.account);
        EXPECT_EQ(r.account, e.account);
        for (int p = 0; p <= 12; ++p) {
            const auto P = size_t(p);
            auto expect = [&](bool read, double got, double want, const char* what) {
                if (read) { EXPECT_EQ(got, want) << what << p; }
                else EXPECT_TRUE(std::isnan(got)) << what << p << " read as " << got;
            };
            expect(p == 0 || p == 5, r.bal[P], e.bal[P], "Balance");
            expect(p == 0 || p == 3, r.bud[P], e.bud[P], "Budget");  // budgets(0) is 0 after any budget read
            expect(p == 12, r.cost[P], e.cost[P], "Cost");
            expect(false, r.tax[P], e.tax[P], "Tax");
            expect(false, r.qty[P], e.qty[P], "Qty");
            expect(p == 1, r.price[P], e.price[P], "Price");
            EXPECT_EQ(r.dates[P], p == 0 ? e.dates[P] : kUnreadDate) << p;
        }
        EXPECT_TRUE(std::isnan(r.payment));
    }
    EXPECT_EQ(rows[2].cost[12], 150000);
    // Numbers only (no date): the rows are read straight from their cells, with the values of the general read.
    RowColumns numbers;
    numbers.add(Series::Balance).add(Series::Budget).add(Series::Cost, {0, 12}).add(Series::Qty, {3});
    const QList<Row> plain = readAll(&numbers);
    ASSERT_EQ(plain.size(), every.size());
    for (qsizetype i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(plain[i].account, every[i].account);
        EXPECT_EQ(plain[i].bal, every[i].bal);
        EXPECT_EQ(plain[i].bud, every[i].bud);
        EXPECT_EQ(plain[i].cost[0], every[i].cost[0]);
        EXPECT_EQ(plain[i].cost[12], every[i].cost[12]);
        EXPECT_EQ(plain[i].qty[3], every[i].qty[3]);
        EXPECT_TRUE(std::isnan(plain[i].cost[5]) && std::isnan(plain[i].tax[0]) && std::isnan(plain[i].payment));
        EXPECT_EQ(plain[i].dates[3], kUnreadDate);
    }
    // Every column while the tests' scope lives: the read of every column, value for value.
    {
        EveryColumnScope scope;
        const QList<Row> all = readAll(&chosen);
        ASSERT_EQ(all.size(), every.size());
        for (qsizetype i = 0; i < all.size(); ++i) {
            EXPECT_EQ(all[i].bal, every[i].bal);
            EXPECT_EQ(all[i].bud, every[i].bud);
            EXPECT_EQ(all[i].cost, every[i].cost);
            EXPECT_EQ(all[i].qty, every[i].qty);
            EXPECT_EQ(all[i].price, every[i].price);
            EXPECT_EQ(all[i].dates, every[i].dates);
            EXPECT_EQ(all[i].payment, every[i].payment);
        }
    }
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
    // Books without Cost12.
    book.exec({QStringLiteral("ALTER TABLE Balances DROP COLUMN Cost12")});
    book.statements();
    const QList<Row> old = readAll(&chosen);
    EXPECT_TRUE(book.statements().contains(
        "SELECT *  FROM Balances WHERE Entity_No = 3 AND Account_No > 0 AND Yr = 2004 ORDER BY Account_No"));
    ASSERT_EQ(old.size(), every.size());
    EXPECT_EQ(old[2].bal[5], every[2].bal[5]);
    EXPECT_EQ(old[2].price[1], every[2].price[1]);
    EXPECT_FALSE(ledgertest::TakeBoxes(book.ui()).isEmpty()) << "the missing column is named by its box";
}

// A valuation date in a range of chosen columns is read straight from its cell when it is stored plainly (NULL, empty,
// "yyyy-mm-dd" with or without a time), and as the read of every column reads it otherwise: the same date in both,
// no date for one on or before 1900-01-01 or outside the packed dates' years, and no box.
TEST_P(Balances, AValuationDateReadsAlikeInEveryReader) {
    const bool sqlite = GetParam() == Backend::Access;
    const int16_t june = db::DateToPackedDate(QDate(2004, 6, 30));
    const struct {
        const char* stored;
        bool onMariaDb;  // MariaDB's DATE column takes the value
        int expected;    // the packed date; -1: as the read of every column gives it
    } cases[] = {
        {"NULL", true, 0},
        {"'2004-06-30'", true, june},
        {"'1899-12-31'", true, 0},
        {"'1900-01-01'", true, 0},
        {"'2050-01-01'", true, 0},
        {"''", false, 0},
        {"'2004-06-30 00:00:00'", false, june},
        {"'2004-06-30T08:15:00'", false, june},
        {"' 2004-06-30'", false, -1},
        {"'6/30/2004'", false, -1},
    };
    RowColumns chosen;
    chosen.add(Series::Balance, {12}).add(Series::EvalDate, {12});
    for (const auto& c : cases) {
        if (!sqlite && !c.onMariaDb) continue;
        SCOPED_TRACE(c.stored);
        book.exec({QStringLiteral("UPDATE Balances SET Eval_Date12 = %1 WHERE Entity_No = 3 AND Account_No = 1204 AND "
                                  "Yr = 2004")
                       .arg(c.stored)});
        auto read = [&](bool every, double& balance) {
            RecordSetPtr rs;
            int found = 0;
            if (every) BALSQLRangeExist(rs, 2004, found);
            else BALSQLRangeExistColumns(rs, 2004, chosen, found);
            long account = 0;
            Periods bal{}, bud{}, cost{}, tax{}, qty{}, price{};
            PeriodDates dates{};
            double payment = 0;
            while (found && account != 1204) {
                if (every) BALSQLReadNext(rs, account, 4, 0, 12, bal, bud, payment, cost, tax, qty, price, dates, found);
                else BALSQLReadNextColumns(rs, chosen, account, bal, bud, payment, cost, tax, qty, price, dates, found);
            }
            BALSQLCloseRS(rs);
            EXPECT_EQ(account, 1204);
            balance = bal[12];
            return int(dates[12]);
        };
        double everyBalance = 0, chosenBalance = 0;
        const int everyDate = read(true, everyBalance);
        const int chosenDate = read(false, chosenBalance);
        EXPECT_EQ(chosenDate, everyDate);
        EXPECT_EQ(chosenBalance, everyBalance);
        if (c.expected >= 0) {
            EXPECT_EQ(chosenDate, c.expected);
        }
        EXPECT_EQ(ledgertest::TakeBoxes(book.ui()), QStringList());
    }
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

// One rule for a stored amount in every reader of the Balances table (the one row, the range of every column, the
// chosen columns of the statements, the one amount): a text, a blob or a number whose cents no amount can be fails the
// read with the reader's box naming the column and what it holds, never a balance read as 0 or as an infinity. A text
// that is a number is that number. MariaDB keeps its DOUBLE columns numbers: it refuses the texts, so there only the
// amounts beyond cents are damage a reader can meet. After the box the value stands as the reader left it unread.
TEST_P(Balances, ADamagedAmountFailsEveryReaderAlike) {
    const bool sqlite = GetParam() == Backend::Access;
    const struct {
        const char* stored;
        bool onMariaDb;
        const char* description;  // of the box; empty: read as a number, 12.5 dollars
    } cases[] = {
        {"'NaN'", false, "Type mismatch: Balance12 holds \"NaN\""},
        {"'abc'", false, "Type mismatch: Balance12 holds \"abc\""},
        {"x'00ff'", false, "Type mismatch: Balance12 holds 2 bytes"},
        {"'12.5'", true, ""},  // a text that is a number: MariaDB stores the number
        {"1e308", true, "Overflow: Balance12 holds 1e+308"},
        {"-1e14", true, "Overflow: Balance12 holds -1e+14"},
        {"9e13", true, ""},  // 9,000,000,000,000,000 cents: the highest amounts still fit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const QString update = QStringLiteral("UPDATE Balances SET Balance12 = %1 WHERE Entity_No = 3 AND Account_No = "
                                              "1204 AND Yr = 2004").arg(c.stored);
        if (!sqlite && !c.onMariaDb) {
            RecordSetPtr rs;
            long error = 0;
            db::ExecuteSQL(update, rs, error, true);
            EXPECT_NE(error, 0) << "MariaDB keeps a text out of a DOUBLE column";
            continue;
        }
        book.exec({update});
        const double expected = QString(c.stored) == "9e13" ? 9e15 : 1250;
        auto check = [&](const char* reader, double read) {
            SCOPED_TRACE(reader);
            const QStringList boxes = ledgertest::TakeBoxes(book.ui());
            if (*c.description == '\0') {
                EXPECT_EQ(read, expected);
                EXPECT_EQ(boxes, QStringList());
                return;
            }
            ASSERT_EQ(boxes.size(), 1) << boxes.join("\n").toStdString();
            EXPECT_TRUE(boxes[0].contains(c.description)) << boxes[0].toStdString();
            EXPECT_FALSE(std::isinf(read)) << "the damaged amount never comes through as an infinity";
        };
        Periods bal{}, bud{}, cost{}, tax{}, qty{}, price{};
        PeriodDates dates{};
        double payment = 0;
        BALSQLRead(1204, 3, 2004, bal, bud, payment);
        check("one row", bal[12]);

        bal = {};
        RecordSetPtr rs;
        int found = 0;
        BALSQLRangeExist(rs, 2004, found);
        long account = 0;
        while (found && account != 1204)
            BALSQLReadNext(rs, account, 4, 0, 12, bal, bud, payment, cost, tax, qty, price, dates, found);
        BALSQLCloseRS(rs);
        check("every column of a range", bal[12]);

        bal = {};
        ledger::YearBalanceRows chosen(2004, RowColumns().add(Series::Balance, {0, 12}));
        const ledger::BalanceRow* row = chosen.rowFor(1204);
        check("chosen columns of a range", row ? row->bal[12] : 0);

        double amount = 0;
        BALSQLGetAmount(1204, 2004, 5, amount, 12);
        check("one amount", amount);
    }
}

// Prices and quantities go through the same rule in every reader of their columns (the one row of the 12-month
// information, the range of every column, the chosen columns, the one amount): a text or a number whose hundredths no
// amount can be stops the read with the reader's box naming the column, never a quantity read as 0 or 1e300 dollars
// of value. A negative quantity is a short position and a negative price is left to the valuation: both read as
// stored.
TEST_P(Balances, ADamagedPriceOrQuantityFailsEveryReaderAlike) {
    const bool sqlite = GetParam() == Backend::Access;
    const struct {
        const char* stored;
        bool onMariaDb;
        double read;              // when no box
        const char* description;  // of the box, after the column; empty: no box
    } cases[] = {
        {"'abc'", false, 0, " holds \"abc\""},
        {"'12.5'", true, 12.5, ""},
        {"1e300", true, 0, " holds 1e+300"},
        {"-1e14", true, 0, " holds -1e+14"},
        {"-300", true, -300, ""},
        {"9e13", true, 9e13, ""},
        {"NULL", true, 0, ""},
    };
    for (const char* column : {"Qty12", "Price12"}) {
        const bool quantity = QString(column) == "Qty12";
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(column) + " " + c.stored);
            const QString update = QStringLiteral("UPDATE Balances SET %1 = %2 WHERE Entity_No = 3 AND Account_No = "
                                                  "1204 AND Yr = 2004").arg(column, c.stored);
            if (!sqlite && !c.onMariaDb) {
                RecordSetPtr rs;
                long error = 0;
                db::ExecuteSQL(update, rs, error, true);
                EXPECT_NE(error, 0) << "MariaDB keeps a text out of a DOUBLE column";
                continue;
            }
            book.exec({update});
            const QString description = QString(std::string(c.description).find("holds 1e") != std::string::npos ||
                                                        std::string(c.description).find("-1e") != std::string::npos
                                                    ? "Overflow: "
                                                    : "Type mismatch: ") +
                                        column + c.description;
            auto check = [&](const char* reader, double read) {
                SCOPED_TRACE(reader);
                const QStringList boxes = ledgertest::TakeBoxes(book.ui());
                if (*c.description == '\0') {
                    EXPECT_EQ(read, c.read);
                    EXPECT_EQ(boxes, QStringList());
                    return;
                }
                ASSERT_EQ(boxes.size(), 1) << boxes.join("\n").toStdString();
                EXPECT_TRUE(boxes[0].contains(description)) << boxes[0].toStdString();
                EXPECT_NE(read, 1e300);
            };
            Periods bal{}, bud{}, cost{}, tax{}, qty{}, price{};
            PeriodDates dates{};
            double payment = 0;
            BALSQLReadALInfo(1204, 4, 2004, bal, bud, payment, cost, tax, qty, price, dates);
            check("one row", quantity ? qty[12] : price[12]);

            qty = {};
            price = {};
            RecordSetPtr rs;
            int found = 0;
            BALSQLRangeExist(rs, 2004, found);
            long account = 0;
            while (found && account != 1204)
                BALSQLReadNext(rs, account, 4, 0, 12, bal, bud, payment, cost, tax, qty, price, dates, found);
            BALSQLCloseRS(rs);
            check("every column of a range", quantity ? qty[12] : price[12]);

            ledger::YearBalanceRows chosen(2004, RowColumns().add(quantity ? Series::Qty : Series::Price, {12}));
            const ledger::BalanceRow* row = chosen.rowFor(1204);
            check("chosen columns of a range", row ? (quantity ? row->qty[12] : row->price[12]) : 0);

            double amount = 0;
            BALSQLGetAmount(1204, 2004, quantity ? 9 : 10, amount, 12);
            check("one amount", amount);
        }
    }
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
    // A month before the first has no run: nothing is read past the row's months 0..12.
    EXPECT_EQ(BALSQLEvalDateRangeEnd(1204, 2004, -1, 0), -1);
    EXPECT_EQ(BALSQLEvalDateRangeEnd(1204, 2004, -40000, 0), -40000);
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
