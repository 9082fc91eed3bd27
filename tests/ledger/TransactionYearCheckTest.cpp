// The run's check of a year file's transactions, on the small book (SmallBook.h) of entity 3, 2004, on SQLite and
// MariaDB: a transaction posted in no month of the year or dated outside it, or holding a status the program does
// not know, is named in the run's notice; a transaction or a line held by two rows (tables that lost their key), or
// posted to an account the entity does not hold, stops with the check's box; sound books, and any books outside a run,
// are not named.
#include <gtest/gtest.h>

#include <QThread>
#include <tuple>

#include "LedgerFixture.h"
#include "SmallBook.h"
#include "app/RunNotices.h"
#include "db/BooksPagesCheck.h"
#include "ledger/TransactionYearCheck.h"
#include "platform/ReadCacheScope.h"

using ledgertest::LedgerBook;
using platform::Backend;

namespace {

class TransactionYearCheck : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        LEDGER_REQUIRE_BOOK(book);
        book.exec(ledgertest::SmallBookStatements());
        GLOBAL.IEntityNo = 3;
        GLOBAL.IYear = 2004;
        GLOBAL.sCalendar = "JanFebMarAprMayJunJulAugSepOctNovDec2004";
        app::ClearRunNotices();
        book.ui().clearShown();
    }
    void TearDown() override { app::ClearRunNotices(); }

    // The notices and boxes of one run that checks the year.
    std::pair<QStringList, QStringList> check() {
        app::ClearRunNotices();
        {
            platform::ReadCacheScope run;
            ledger::CheckYearTransactions();
            ledger::CheckYearTransactions();  // once a run
        }
        return {app::RunNotices(), ledgertest::TakeBoxes(book.ui())};
    }
    LedgerBook book{GetParam()};
};

TEST_P(TransactionYearCheck, MonthsDatesAndRepeatsOfTheYearFile) {
    EXPECT_EQ(ledger::FirstDayOfYearFile(), QDate(2004, 1, 1));
    EXPECT_EQ(ledger::LastDayOfYearFile(), QDate(2004, 12, 31));
    // Transaction 4 of the small book holds a status outside 0 to 15 (named, read as 2) and marks its line 1 as a memo
    // line (Dis_No -5) that the Distributions table does not hold (the check's box).
    {
        auto [notices, boxes] = check();
        ASSERT_EQ(notices.size(), 1) << notices.join("\n").toStdString();
        EXPECT_TRUE(notices[0].startsWith("Transaction 4 of 2004 in ") &&
                    notices[0].contains("holds the status 16, which is no status the program knows: it reads as "
                                        "status 2 (\"C\")."))
            << notices[0].toStdString();
        ASSERT_EQ(boxes.size(), 1) << boxes.join("\n").toStdString();
        EXPECT_TRUE(boxes[0].contains("457") && boxes[0].contains("Transaction 4 of 2004 in ") &&
                    boxes[0].contains("is split into lines by its mark (Dis_No -5), but the Distributions table "
                                      "holds no line 1 of it"))
            << boxes[0].toStdString();
    }
    book.exec({"UPDATE Transactions SET Status = 2, Dis_No = 0 WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 4"});
    EXPECT_EQ(check(), std::make_pair(QStringList(), QStringList())) << "the sound books";

    // A status that is no status (none, a fraction), an account that leads nowhere (a transaction's or a line's that is
    // no number, a journal's that is no account): each named, the first in the check's box.
    const struct {
        QString damage, notice, box;
        bool sqliteOnly = false;  // a value a server's integer column does not take
    } references[] = {
        {"UPDATE Transactions SET Status = NULL WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 1",
         "Transaction 1 of 2004 in \"\" holds the status NULL, which is no status the program knows: it "
         "reads as status 0, and the reports that read transactions leave it out.", ""},
        {"UPDATE Transactions SET Status = 4.5 WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 1",
         "holds the status 4.5, which is no status the program knows: it reads as status 4 (\"O\").", ""},
        {"UPDATE Transactions SET Account_No = NULL WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 1", "",
         "Transaction 1 of 2004 in \"\" is posted to account NULL, which is no account of the entity"},
        {"UPDATE Transactions SET Journal_No = 999 WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 3", "",
         "Transaction 3 of 2004 in \"\" was entered in account 999, which is no account of the entity"},
        {"UPDATE Distributions SET Account_No = NULL WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 2 AND "
         "Line_No = 3",
         "", "Line 3 of transaction 2 of 2004 in \"\" is posted to account NULL, which is no account of the "
             "entity"},
        // A number of no account as a transaction's or a line's account is left to the readers' own box.
        {"UPDATE Distributions SET Account_No = 4 WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 2 AND Line_No = 3",
         "", ""},
        {"UPDATE Transactions SET Account_No = 999 WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 1", "", ""},
        // An amount that is missing reads as .00 in every reader: named.
        {"UPDATE Transactions SET Amount = NULL WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 1",
         "Transaction 1 of 2004 in \"\" holds no amount (NULL): the reports read it as .00.", ""},
        {"UPDATE Distributions SET Amount = NULL WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 2 AND Line_No = 3",
         "Line 3 of transaction 2 of 2004 in \"\" holds no amount (NULL): the reports read it as .00.", ""},
        {"UPDATE Transactions SET Pay_No = NULL WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 1",
         "Transaction 1 of 2004 in \"\" holds no payee number (NULL): the reports read it as no payee.", ""},
        {"UPDATE Transactions SET Check_No = NULL WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 1",
         "Transaction 1 of 2004 in \"\" holds no check number (NULL): the reports read it as none.", ""},
        // A transaction whose row is gone while its amount line stays: the readers take lines through their
        // transaction, so the line drops out of its account's activity: named.
        {"DELETE FROM Transactions WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 3",
         "Line 1 of transaction 3 of 2004 in \"\" is held by the Distributions table, but the Transactions table "
         "holds no transaction 3 of 2004: the reports, which read a transaction's lines through it, leave it out.", ""},
        // A memo line without its transaction changes no figure itself, but the chain of the split it left breaks
        // there: the split's box names it.
        {"UPDATE Distributions SET Trans_No = 9 WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 2 AND Line_No = 2", "",
         "Transaction 2 of 2004 in \"\" goes on to line 2 by line 1 (Dis_Ptr -1), but the Distributions table holds "
         "no line 2 of it"},
        // A transaction or a line stored for a year that is no year is read by no year file: named.
        {"UPDATE Transactions SET Yr = -1 WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 1",
         "Transaction 1 in \"\" is stored for the year -1, which is no year: the reports leave it out.", ""},
        {"UPDATE Transactions SET Yr = 'abc' WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 1",
         "Transaction 1 in \"\" is stored for the year \"abc\", which is no year", "", true},
        {"UPDATE Transactions SET Yr = 99999999999 WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 1",
         "Transaction 1 in \"\" is stored for the year 99999999999, which is no year", "", true},
        {"UPDATE Transactions SET Yr = 1e300 WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 1",
         "Transaction 1 in \"\" is stored for the year 1e+300, which is no year", "", true},
        {"UPDATE Distributions SET Yr = 12 WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 2 AND Line_No = 3",
         "Line 3 of transaction 2 in \"\" is stored for the year 12, which is no year: the reports leave it out.",
         "Transaction 2 of 2004 in \"\" goes on to line 3 by line 2 (Dis_Ptr 1), but the Distributions table holds "
         "no line 3 of it"},
    };
    for (const auto& r : references) {
        SCOPED_TRACE(r.damage.toStdString());
        // A server's integer column keeps no fraction.
        if (GetParam() == Backend::MySql && (r.damage.contains("4.5") || r.sqliteOnly)) continue;
        book.exec({"CREATE TABLE kept_t AS SELECT * FROM Transactions", "CREATE TABLE kept_d AS SELECT * FROM "
                   "Distributions", r.damage});
        auto [notices, boxes] = check();
        EXPECT_EQ(notices.size(), r.notice.isEmpty() ? 0 : 1) << notices.join("\n").toStdString();
        if (!r.notice.isEmpty() && !notices.isEmpty()) {
            EXPECT_TRUE(notices[0].contains(r.notice)) << notices[0].toStdString();
        }
        EXPECT_EQ(boxes.size(), r.box.isEmpty() ? 0 : 1) << boxes.join("\n").toStdString();
        if (!r.box.isEmpty() && !boxes.isEmpty()) {
            EXPECT_TRUE(boxes[0].contains(r.box)) << boxes[0].toStdString();
        }
        book.exec({"DELETE FROM Transactions", "INSERT INTO Transactions SELECT * FROM kept_t", "DELETE FROM "
                   "Distributions", "INSERT INTO Distributions SELECT * FROM kept_d", "DROP TABLE kept_t",
                   "DROP TABLE kept_d"});
    }

    book.exec({"UPDATE Transactions SET Mth = 13 WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 1",
               "UPDATE Transactions SET Trans_Date = '2031-01-16' WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 2",
               "UPDATE Transactions SET Trans_Date = '2003-12-30' WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 3"});
    auto [notices, boxes] = check();
    EXPECT_EQ(boxes, QStringList());
    ASSERT_EQ(notices.size(), 3) << notices.join("\n").toStdString();
    EXPECT_TRUE(notices[0].startsWith("Transaction 1 of 2004 in ")) << notices[0].toStdString();
    EXPECT_TRUE(notices[0].contains("is posted in month \"13\", which no month of the year is")) << notices[0].toStdString();
    EXPECT_TRUE(notices[1].contains("Transaction 2 of 2004 in ")) << notices[1].toStdString();
    EXPECT_TRUE(notices[1].contains("is dated 01/16/2031, outside the year it is posted in (01/01/2004 to 12/31/2004)"))
        << notices[1].toStdString();
    EXPECT_TRUE(notices[1].contains("as of 03/31/2004")) << "posted in March";
    EXPECT_TRUE(notices[2].contains("Transaction 3 of 2004 in ")) << notices[2].toStdString();
    EXPECT_TRUE(notices[2].contains("is dated 12/30/2003") && notices[2].contains("as of 04/30/2004"))
        << notices[2].toStdString();

    // Outside a run nothing is checked.
    app::ClearRunNotices();
    ledger::CheckYearTransactions();
    EXPECT_EQ(app::RunNotices(), QStringList());

    // Tables that lost their key: a transaction held by two rows, then a line held by two rows.
    book.exec({"UPDATE Transactions SET Mth = 1 WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 1",
               "UPDATE Transactions SET Trans_Date = '2004-03-10' WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 2",
               "UPDATE Transactions SET Trans_Date = '2004-04-02' WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 3",
               "CREATE TABLE d2 AS SELECT * FROM Distributions", "INSERT INTO d2 SELECT * FROM Distributions WHERE "
               "Entity_No = 3 AND Yr = 2004 AND Trans_No = 3", "DROP TABLE Distributions",
               "ALTER TABLE d2 RENAME TO Distributions"});
    std::tie(notices, boxes) = check();
    EXPECT_EQ(notices, QStringList());
    ASSERT_EQ(boxes.size(), 1) << boxes.join("\n").toStdString();
    EXPECT_TRUE(boxes[0].contains("457") && boxes[0].contains("Line 1 of transaction 3 of 2004 in ") &&
                boxes[0].contains("is held by 2 rows of the Distributions table"))
        << boxes[0].toStdString();
    book.exec({"CREATE TABLE t2 AS SELECT * FROM Transactions", "INSERT INTO t2 SELECT * FROM Transactions WHERE "
               "Entity_No = 3 AND Yr = 2004 AND Trans_No = 2", "DROP TABLE Transactions",
               "ALTER TABLE t2 RENAME TO Transactions"});
    std::tie(notices, boxes) = check();
    ASSERT_EQ(boxes.size(), 1) << boxes.join("\n").toStdString();
    EXPECT_TRUE(boxes[0].contains("Transaction 2 of 2004 in ") &&
                boxes[0].contains("is held by 2 rows of the Transactions table"))
        << boxes[0].toStdString();
}

// An empty text where an amount is kept reads as NULL does (.00) and is named as NULL is; a number, 0 included, is no
// empty text on either back-end. The investment memos the year's transactions point to: a quantity or tax basis of no
// value or below 0, and a date no reader can hold, are named; a plain memo without a symbol is no trade and is not
// checked. (A server's number column holds no text: the texts are SQLite's alone.)
TEST_P(TransactionYearCheck, EmptyAmountsAndInvestmentMemos) {
    book.exec({"UPDATE Transactions SET Status = 2, Dis_No = 0 WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 4",
               "UPDATE Memos SET Symbol = 'ABC', Memo_Type = 7 WHERE Entity_No = 3 AND Yr = 2004 AND Memo_No = 32",
               "UPDATE Transactions SET InvMemo_No = 32 WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 1",
               "UPDATE Memos SET Inv_Date = '2004-01-05' WHERE Entity_No = 3 AND Yr = 2004 AND Memo_No = 32",
               // An amount of 0 and a plain memo (no symbol) with no quantity are sound.
               "UPDATE Memos SET Qty = NULL, Tax_Basis = NULL WHERE Entity_No = 3 AND Yr = 2004 AND Memo_No = 33",
               "UPDATE Transactions SET InvMemo_No = 33 WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 4"});
    ASSERT_EQ(check(), std::make_pair(QStringList(), QStringList())) << "the sound books";
    const QString memo31 = "The investment memo 31 of transaction 3 of 2004 in \"\"";
    const QString memo32 = "The investment memo 32 of transaction 1 of 2004 in \"\"";
    const struct {
        QString damage, notice;
        bool sqliteOnly = false;
    } cases[] = {
        {"UPDATE Transactions SET Amount = '' WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 1",
         "Transaction 1 of 2004 in \"\" holds no amount (an empty text): the reports read it as .00.", true},
        {"UPDATE Transactions SET Amount = '  ' WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 1",
         "Transaction 1 of 2004 in \"\" holds no amount (an empty text)", true},
        {"UPDATE Distributions SET Amount = '' WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 2 AND Line_No = 3",
         "Line 3 of transaction 2 of 2004 in \"\" holds no amount (an empty text): the reports read it as .00.", true},
        {"UPDATE Memos SET Qty = NULL WHERE Entity_No = 3 AND Yr = 2004 AND Memo_No = 31",
         memo31 + " holds no quantity (NULL): the reports read it as 0."},
        {"UPDATE Memos SET Qty = '' WHERE Entity_No = 3 AND Yr = 2004 AND Memo_No = 31",
         memo31 + " holds no quantity (an empty text): the reports read it as 0.", true},
        {"UPDATE Memos SET Qty = -1 WHERE Entity_No = 3 AND Yr = 2004 AND Memo_No = 31",
         memo31 + " holds the quantity -1, below 0"},
        {"UPDATE Memos SET Qty = -5 WHERE Entity_No = 3 AND Yr = 2004 AND Memo_No = 32",
         memo32 + " holds the quantity -5, below 0"},
        {"UPDATE Memos SET Tax_Basis = NULL WHERE Entity_No = 3 AND Yr = 2004 AND Memo_No = 31",
         memo31 + " holds no tax basis (NULL): the reports read it as .00."},
        {"UPDATE Memos SET Tax_Basis = '' WHERE Entity_No = 3 AND Yr = 2004 AND Memo_No = 31",
         memo31 + " holds no tax basis (an empty text)", true},
        {"UPDATE Memos SET Tax_Basis = -1 WHERE Entity_No = 3 AND Yr = 2004 AND Memo_No = 31",
         memo31 + " holds the tax basis -1, below 0"},
        // A plain memo's tax basis is not read.
        {"UPDATE Memos SET Tax_Basis = -1 WHERE Entity_No = 3 AND Yr = 2004 AND Memo_No = 32", ""},
        {"UPDATE Memos SET Inv_Date = NULL WHERE Entity_No = 3 AND Yr = 2004 AND Memo_No = 31",
         memo31 + " holds no value (NULL) as its date, which is no date: the reports show the memo's date blank."},
        {"UPDATE Memos SET Inv_Date = '1801-01-01' WHERE Entity_No = 3 AND Yr = 2004 AND Memo_No = 31",
         memo31 + " holds \"1801-01-01\" as its date, which is no date"},
        {"UPDATE Memos SET Inv_Date = '9999-12-31' WHERE Entity_No = 3 AND Yr = 2004 AND Memo_No = 31",
         "which lies outside the years the books' dates can hold (1945 to 2043)"},
        {"UPDATE Memos SET Inv_Date = 'abc' WHERE Entity_No = 3 AND Yr = 2004 AND Memo_No = 31",
         memo31 + " holds \"abc\" as its date, which is no date", true},
        // The memo a transaction points to: none (NULL), or a row the year's Memos table does not hold, a trade's or
        // a plain memo's alike.
        {"UPDATE Transactions SET InvMemo_No = NULL WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 3",
         "Transaction 3 of 2004 in \"\" holds no memo number (NULL): the reports read it as a transaction without a "
         "memo."},
        {"DELETE FROM Memos WHERE Entity_No = 3 AND Yr = 2004 AND Memo_No = 31",
         "Transaction 3 of 2004 in \"\" points to memo 31, which the Memos table of the year does not hold: the "
         "reports take it without a memo"},
        {"UPDATE Memos SET Yr = 2003 WHERE Entity_No = 3 AND Yr = 2004 AND Memo_No = 33",
         "Transaction 4 of 2004 in \"\" points to memo 33, which the Memos table of the year does not hold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage.toStdString());
        if (GetParam() == Backend::MySql && c.sqliteOnly) continue;
        book.exec({"CREATE TABLE kept_t AS SELECT * FROM Transactions", "CREATE TABLE kept_d AS SELECT * FROM "
                   "Distributions", "CREATE TABLE kept_m AS SELECT * FROM Memos", c.damage});
        auto [notices, boxes] = check();
        EXPECT_EQ(boxes, QStringList());
        EXPECT_EQ(notices.size(), c.notice.isEmpty() ? 0 : 1) << notices.join("\n").toStdString();
        if (!c.notice.isEmpty() && !notices.isEmpty()) {
            EXPECT_TRUE(notices[0].contains(c.notice)) << notices[0].toStdString();
        }
        book.exec({"DELETE FROM Transactions", "INSERT INTO Transactions SELECT * FROM kept_t", "DELETE FROM "
                   "Distributions", "INSERT INTO Distributions SELECT * FROM kept_d", "DELETE FROM Memos",
                   "INSERT INTO Memos SELECT * FROM kept_m", "DROP TABLE kept_t", "DROP TABLE kept_d",
                   "DROP TABLE kept_m"});
    }
}

// The calendar of a year that does not begin in January, checked against the year's transaction dates: a date outside
// the fiscal year it gives names the calendar once a run; a year whose dated transactions all fit, a January calendar
// (not even asked: the books without a Transactions table give no box) and a run's absence name nothing.
TEST_P(TransactionYearCheck, ACalendarTheYearsTransactionsDoNotFit) {
    const auto note = [this] {
        app::ClearRunNotices();
        {
            platform::ReadCacheScope run;
            ledger::NoteTransactionsOutsideCalendar(3, 2004);
            ledger::NoteTransactionsOutsideCalendar(3, 2004);  // once a run
        }
        return std::make_pair(app::RunNotices(), ledgertest::TakeBoxes(book.ui()));
    };
    book.exec({"INSERT INTO Entity (Entity_No, Entity_Name) VALUES (3, 'Pine Street Books')"});
    GLOBAL.sCalendar = "FebMarAprMayJunJulAugSepOctNovDecJan2004";
    auto [notices, boxes] = note();
    EXPECT_EQ(boxes, QStringList());
    EXPECT_EQ(notices, QStringList{"The calendar of \"Pine Street Books\" makes the books' year 2004 run from February "
                                   "2004 to January 2005, but 1 of the year's 4 dated transactions is dated outside it "
                                   "(on 01/05/2004): the calendar may not be the one the books were kept by, and the "
                                   "reports that read only balances show the books' figures under its months."});

    // Two outside, on both sides of the year; an undated transaction and one of the books' empty date count in
    // neither.
    book.exec({"UPDATE Transactions SET Trans_Date = '2005-02-01' WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 2",
               "UPDATE Transactions SET Trans_Date = NULL WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 3",
               "UPDATE Transactions SET Trans_Date = '1900-01-01' WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 4"});
    std::tie(notices, boxes) = note();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains("but 2 of the year's 2 dated transactions are dated outside it (from 01/05/2004 "
                                    "to 02/01/2005)"))
        << notices[0].toStdString();

    // Books kept by the calendar.
    book.exec({"UPDATE Transactions SET Trans_Date = '2005-01-31' WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 1",
               "UPDATE Transactions SET Trans_Date = '2004-02-01' WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 2"});
    EXPECT_EQ(note(), std::make_pair(QStringList(), QStringList()));

    // Outside a run, and with a January calendar, nothing is asked.
    book.exec({"UPDATE Transactions SET Trans_Date = '2003-06-01' WHERE Entity_No = 3 AND Yr = 2004"});
    app::ClearRunNotices();
    ledger::NoteTransactionsOutsideCalendar(3, 2004);
    EXPECT_EQ(app::RunNotices(), QStringList());
    GLOBAL.sCalendar = "JanFebMarAprMayJunJulAugSepOctNovDec2004";
    book.exec({"DROP TABLE Transactions"});
    EXPECT_EQ(note(), std::make_pair(QStringList(), QStringList()));
}

// The check reads every transaction and line of the year (and the entity's rows of no year): one that found nothing
// is remembered for the books file as it is, so that a later run, in this process or a later one, sends none of its statements; a change of the books
// since (a damage written) is checked again and named.
TEST_P(TransactionYearCheck, APassingCheckIsRememberedForUnchangedBooks) {
    if (GetParam() != Backend::Access) GTEST_SKIP() << "books on a server remember nothing";
    book.exec({"UPDATE Transactions SET Status = 2, Dis_No = 0 WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 4"});
    QThread::msleep(2100);  // a file is remembered once a later change must move its times
    db::ForgetCheckedBooks();
    const auto run = [this] {
        book.statements();
        auto result = check();
        int reads = 0;
        for (const QString& statement : book.statements())
            if (statement.contains("Yr = 2004") || statement.contains("Yr IS NULL")) ++reads;
        return std::make_tuple(reads > 0, result.first, result.second);
    };
    const QStringList none;
    EXPECT_EQ(run(), std::make_tuple(true, none, none));
    EXPECT_EQ(run(), std::make_tuple(false, none, none)) << "a later run";
    db::ForgetCheckedBooks();
    EXPECT_EQ(run(), std::make_tuple(false, none, none)) << "a later process";
    book.exec({"UPDATE Transactions SET Status = 4.5 WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 1"});
    const auto [read, notices, boxes] = run();
    EXPECT_TRUE(read);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains("holds the status 4.5, which is no status the program knows"));
    EXPECT_EQ(boxes, none);
}

// Sound books answer each of the check's questions with none: one pass over the year's transactions and one over
// their lines tell so (with the investment memos the transactions point to), not a statement for each question over
// every row. A damage the passes meet is handed to the questions and named in their words: a deposit split whose
// lines add to its amount above 0, a memo payee whose name is blanks, the lines of a transaction whose row is gone.
TEST_P(TransactionYearCheck, ASoundYearIsReadOnceAndADamageItMeetsIsStillNamed) {
    book.exec({"UPDATE Transactions SET Status = 2, Dis_No = 0 WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 4"});
    const auto run = [this] {
        db::ForgetCheckedBooks();
        book.statements();
        auto result = check();
        int reads = 0;
        for (const QString& statement : book.statements())
            if (statement.contains("Yr = 2004") &&
                (statement.contains("FROM Transactions") || statement.contains("FROM Distributions")))
                ++reads;
        return std::make_tuple(reads, result.first, result.second);
    };
    const QStringList none;
    // The year's transactions, their lines, and the transactions' investment memos (transaction 3 points to memo 31).
    EXPECT_EQ(run(), std::make_tuple(3, none, none));
    const QString trans2 = "WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 2";
    const struct {
        QStringList damage, undo;
        QString notice;
    } cases[] = {
        // Transaction 2 is a split entered in its own account (1204): lines of 60.00 and 40.00, amount 100.00.
        {{"UPDATE Transactions SET Check_No = -1 " + trans2}, {"UPDATE Transactions SET Check_No = 0 " + trans2},
         "Transaction 2 of 2004 in \"\" holds the amount 100.00, but its amount lines add to -100.00 (a deposit, whose "
         "lines add to its amount below 0)"},
        {{"UPDATE MemoPayees SET Memo_Pay_Name = '   ' WHERE Entity_No = 3 AND Yr = 2004"},
         {"UPDATE MemoPayees SET Memo_Pay_Name = 'Corner Farm Stand' WHERE Entity_No = 3 AND Yr = 2004"},
         "Transaction 2 of 2004 in \"\" names memo payee 7, whose row holds no name (\"   \")"},
        {{"CREATE TABLE kept_t AS SELECT * FROM Transactions " + trans2, "DELETE FROM Transactions " + trans2},
         {"INSERT INTO Transactions SELECT * FROM kept_t", "DROP TABLE kept_t"},
         "Lines 1 and 3 of transaction 2 of 2004 in \"\" are held by the Distributions table, but the Transactions "
         "table holds no transaction 2 of 2004"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notice.toStdString());
        book.exec(c.damage);
        const auto [reads, notices, boxes] = run();
        ASSERT_EQ(notices.size(), 1) << notices.join("\n").toStdString();
        EXPECT_TRUE(notices[0].contains(c.notice)) << notices[0].toStdString();
        EXPECT_EQ(boxes, none);
        book.exec(c.undo);
    }
    EXPECT_EQ(run(), std::make_tuple(3, none, none)) << "the books mended";
}

// The pass reads the year's transactions and lines a part of 4,096 rows at a time and keeps of them only what its
// answer needs (the transactions' numbers as runs that follow each other, the journal accounts and memo payees once
// each): a year of 5,000 more transactions, splits of two lines each, is sound and read once, a split whose lines
// stand on both sides of a part's end included; the transaction row at the start of the second part gone, its lines
// left, is named.
TEST_P(TransactionYearCheck, ARowAtTheEndOfAPartIsReadAsAnyOther) {
    book.exec({"UPDATE Transactions SET Status = 2, Dis_No = 0 WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 4"});
    const QString transactions =
        "INSERT INTO Transactions (Entity_No, Trans_No, Yr, Mth, Journal_No, Check_No, Pay_No, Trans_Date, Status, "
        "Amount, Amt_Currency, Account_No, Dis_No, InvMemo_No) ";
    const QString lines =
        "INSERT INTO Distributions (Entity_No, Dis_No, Yr, Trans_No, Line_No, Account_No, Memos, Amount, Amt_Currency, "
        "Dis_Ptr) ";
    // The numbers 1001 to 6000, from the digits (a server may bound a recursive statement's steps).
    QString digits = "(SELECT 0 AS d";
    for (int d = 1; d <= 9; ++d) digits += QString(" UNION ALL SELECT %1").arg(d);
    digits += ")";
    const QString numbers = " FROM (SELECT 1001 + a.d + 10 * b.d + 100 * c.d + 1000 * e.d AS i FROM " + digits +
                            " a, " + digits + " b, " + digits + " c, " + digits + " e WHERE e.d < 5) g";
    // Transactions: 1 to 4 of the small book, 1000, then 1001 to 6000; row 4,097 is transaction 5092. Lines: the
    // small book's 4, one of transaction 1000, then two of each of 1001 to 6000 (60.00 to account 400 and 40.00 to
    // account 402, adding to the split's 100.00): rows 4,096 and 4,097 are lines 1 and 2 of transaction 3046.
    book.exec({transactions + "VALUES (3, 1000, 2004, 5, 1204, 0, 25, '2004-05-03', 2, 7, '$', 1204, 1, 0)",
               lines + "VALUES (3, 10000, 2004, 1000, 1, 400, NULL, 7, '$', 0)",
               transactions + "SELECT 3, i, 2004, 5, 1204, 0, 25, '2004-05-03', 2, 100, '$', 1204, 1, 0" + numbers,
               lines + "SELECT 3, 10 * i + 1, 2004, i, 1, 400, NULL, 60, '$', 1" + numbers,
               lines + "SELECT 3, 10 * i + 2, 2004, i, 2, 402, NULL, 40, '$', 0" + numbers});
    const auto run = [this] {
        db::ForgetCheckedBooks();
        book.statements();
        auto result = check();
        int reads = 0;
        for (const QString& statement : book.statements())
            if (statement.contains("Yr = 2004") &&
                (statement.contains("FROM Transactions") || statement.contains("FROM Distributions")))
                ++reads;
        return std::make_tuple(reads, result.first, result.second);
    };
    const QStringList none;
    EXPECT_EQ(run(), std::make_tuple(3, none, none)) << "sound: read once";
    book.exec({"DELETE FROM Transactions WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 5092"});
    const auto [reads, notices, boxes] = run();
    EXPECT_EQ(notices, QStringList{"Lines 1 and 2 of transaction 5092 of 2004 in \"\" are held by the Distributions "
                                   "table, but the Transactions table holds no transaction 5092 of 2004: the reports, "
                                   "which read a transaction's lines through it, leave them out."});
    EXPECT_EQ(boxes, none);
}

// The look for rows of no entity passes over every key of the Transactions and Distributions tables: one that found
// none is remembered for the books as they are, so that a later run on unchanged books makes it no more. A row of no
// entity written since is named, and named again at every run after it (a look that names something is never
// remembered).
TEST_P(TransactionYearCheck, RowsOfNoEntityAreLookedForAgainOnceTheBooksChange) {
    book.exec({"UPDATE Transactions SET Status = 2, Dis_No = 0 WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 4"});
    // What is remembered is taken once a later change must move the books' stamp: the file's times two seconds old,
    // a server's tables written before the present second.
    const auto settle = [this] { QThread::msleep(GetParam() == Backend::Access ? 2100 : 1100); };
    settle();
    db::ForgetCheckedBooks();
    const auto run = [this] {
        book.statements();
        auto result = check();
        bool looked = false;
        for (const QString& statement : book.statements()) looked |= statement.contains("Entity_No IS NULL");
        return std::make_tuple(looked, result.first, result.second);
    };
    const QStringList none;
    EXPECT_EQ(run(), std::make_tuple(true, none, none)) << "the first run";
    EXPECT_EQ(run(), std::make_tuple(false, none, none)) << "a later run";
    db::ForgetCheckedBooks();
    EXPECT_EQ(run(), std::make_tuple(false, none, none)) << "a later process";
    // Transaction 1 of 2003 moved to the entity -1.
    book.exec({"UPDATE Transactions SET Entity_No = -1 WHERE Entity_No = 3 AND Yr = 2003 AND Trans_No = 1"});
    const QStringList named = {"Transaction 1 of 2003 is stored for the entity -1, which is no entity number: the "
                               "reports of its entity leave it out."};
    EXPECT_EQ(run(), std::make_tuple(true, named, none)) << "right after the write";
    settle();
    EXPECT_EQ(run(), std::make_tuple(true, named, none)) << "once the books are settled";
    EXPECT_EQ(run(), std::make_tuple(true, named, none)) << "a later run";
}

INSTANTIATE_TEST_SUITE_P(Backends, TransactionYearCheck, testing::Values(Backend::Access, Backend::MySql),
                         ledgertest::BackendName);

}  // namespace
