// What a year's transactions lead to, checked by the run's check of the year file, on the small book (SmallBook.h) of
// entity 3, 2004, on SQLite and MariaDB. Transaction 2 is the split: line 1 (60.00 on 400, record 11, pointer -1),
// line 2 (a memo line, record -12, pointer 1), line 3 (40.00 on 402, record 13, pointer 0); transaction 3 holds a line
// 1 under the mark -32767 (an investment transaction's line, no chain). Every break of the split's chain, a
// transaction or line on account -1, a payee or memo payee held by two rows stop with one box naming it; a payee or
// check number that is no whole number and a memo payee gone or without a name are named in the run's notice.
#include <gtest/gtest.h>

#include "LedgerFixture.h"
#include "SmallBook.h"
#include "app/RunNotices.h"
#include "ledger/TransactionYearCheck.h"
#include "platform/ReadCacheScope.h"

using ledgertest::LedgerBook;
using platform::Backend;

namespace {

const QString kTrans2 = "Entity_No = 3 AND Yr = 2004 AND Trans_No = 2";
const QString kTrans1 = "Entity_No = 3 AND Yr = 2004 AND Trans_No = 1";

class TransactionLinkCheck : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        LEDGER_REQUIRE_BOOK(book);
        book.exec(ledgertest::SmallBookStatements());
        // Transaction 4's own damage (a status and a line 1 it lacks) is the year check's: made sound here.
        book.exec({"UPDATE Transactions SET Status = 2, Dis_No = 0 WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 4"});
        GLOBAL.IEntityNo = 3;
        GLOBAL.IYear = 2004;
        GLOBAL.sCalendar = "JanFebMarAprMayJunJulAugSepOctNovDec2004";
        app::ClearRunNotices();
        book.ui().clearShown();
    }
    void TearDown() override { app::ClearRunNotices(); }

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

TEST_P(TransactionLinkCheck, EveryBreakOfTheSplitChainAndEveryLinkNoReaderCanFollowIsNamed) {
    EXPECT_EQ(check(), std::make_pair(QStringList(), QStringList())) << "the sound books";
    const struct {
        QString damage, notice, box;
        bool sqliteOnly = false;  // a value a server's integer column does not take
    } cases[] = {
        // The record number of an amount line says whether it is one.
        {"UPDATE Distributions SET Dis_No = NULL WHERE " + kTrans2 + " AND Line_No = 1", "",
         "Line 1 of transaction 2 of 2004 in \"\" is an amount line whose record number (Dis_No) is NULL"},
        {"UPDATE Distributions SET Dis_No = -1 WHERE " + kTrans2 + " AND Line_No = 3", "",
         "Line 3 of transaction 2 of 2004 in \"\" is an amount line whose record number (Dis_No) is -1"},
        {"UPDATE Distributions SET Dis_No = '' WHERE " + kTrans2 + " AND Line_No = 1", "",
         "whose record number (Dis_No) is \"\"", true},
        // The transaction's mark.
        {"UPDATE Transactions SET Dis_No = NULL WHERE " + kTrans2, "",
         "Transaction 2 of 2004 in \"\" holds the mark of its lines (Dis_No) NULL, which is no mark"},
        {"UPDATE Transactions SET Dis_No = -1 WHERE " + kTrans2, "",
         "Line 1 of transaction 2 of 2004 in \"\" holds an amount (account 400, amount 60), but its mark (Dis_No -1) "
         "makes it a memo line"},
        // A line the chain goes on to that is gone: renumbered, deleted, moved to another year or entity.
        {"UPDATE Distributions SET Line_No = -1 WHERE " + kTrans2 + " AND Line_No = 3", "",
         "Transaction 2 of 2004 in \"\" goes on to line 3 by line 2 (Dis_Ptr 1), but the Distributions table holds no "
         "line 3 of it"},
        {"DELETE FROM Distributions WHERE " + kTrans2 + " AND Line_No = 2", "",
         "goes on to line 2 by line 1 (Dis_Ptr -1), but the Distributions table holds no line 2 of it"},
        {"UPDATE Distributions SET Yr = 2003 WHERE " + kTrans2 + " AND Line_No = 3", "",
         "goes on to line 3 by line 2 (Dis_Ptr 1), but the Distributions table holds no line 3 of it"},
        {"UPDATE Distributions SET Entity_No = 4 WHERE " + kTrans2 + " AND Line_No = 3", "",
         "goes on to line 3 by line 2 (Dis_Ptr 1), but the Distributions table holds no line 3 of it"},
        {"UPDATE Distributions SET Dis_Ptr = 1 WHERE " + kTrans2 + " AND Line_No = 3", "",
         "goes on to line 4 by line 3 (Dis_Ptr 1), but the Distributions table holds no line 4 of it"},
        // A pointer that is no pointer, that makes an amount line a memo line, or that ends the chain early.
        {"UPDATE Distributions SET Dis_Ptr = NULL WHERE " + kTrans2 + " AND Line_No = 2", "",
         "Line 2 of transaction 2 of 2004 in \"\" holds the pointer to the line after it (Dis_Ptr) NULL"},
        {"UPDATE Distributions SET Dis_Ptr = '' WHERE " + kTrans2 + " AND Line_No = 2", "",
         "holds the pointer to the line after it (Dis_Ptr) \"\"", true},
        {"UPDATE Distributions SET Dis_Ptr = -1 WHERE " + kTrans2 + " AND Line_No = 2", "",
         "Line 3 of transaction 2 of 2004 in \"\" holds an amount (account 402, amount 40), but line 2 (Dis_Ptr -1) "
         "makes it a memo line"},
        {"UPDATE Distributions SET Dis_Ptr = 0 WHERE " + kTrans2 + " AND Line_No = 2", "",
         "Line 3 of transaction 2 of 2004 in \"\" holds an amount, but its lines end before it at line 2 (Dis_Ptr 0)"},
        {"UPDATE Distributions SET Line_No = 1.5 WHERE " + kTrans2 + " AND Line_No = 3", "",
         "holds no line 3 of it", true},
        // Account -1, the net income, keeps no register and takes no posting.
        {"UPDATE Transactions SET Journal_No = -1 WHERE " + kTrans1, "",
         "Transaction 1 of 2004 in \"\" was entered in account -1 (Journal_No), the books' net income"},
        {"UPDATE Transactions SET Account_No = -1 WHERE " + kTrans1, "",
         "Transaction 1 of 2004 in \"\" is posted to account -1 (Account_No), the books' net income"},
        {"UPDATE Distributions SET Account_No = -1 WHERE " + kTrans2 + " AND Line_No = 3", "",
         "Line 3 of transaction 2 of 2004 in \"\" is posted to account -1 (Account_No)"},
        // Payee and check numbers that are no whole number (NULL is the year check's own), and the memo payees.
        {"UPDATE Transactions SET Pay_No = '' WHERE " + kTrans1,
         "Transaction 1 of 2004 in \"\" holds the payee number \"\", which is no payee number", "", true},
        {"UPDATE Transactions SET Pay_No = 2.5 WHERE " + kTrans1, "holds the payee number 2.5, which is no payee number",
         "", true},
        // A text that is no number, or a number beyond 32 bits, would stop every reader with its box: the check's.
        {"UPDATE Transactions SET Pay_No = 'abc' WHERE " + kTrans1, "",
         "Transaction 1 of 2004 in \"\" holds the payee number \"abc\", which no payee number can be", true},
        {"UPDATE Transactions SET Pay_No = 1e300 WHERE " + kTrans1, "", "holds the payee number 1e+300, which no payee "
         "number can be", true},
        {"UPDATE Transactions SET Check_No = 'x1' WHERE " + kTrans1, "", "holds the check number \"x1\"", true},
        {"UPDATE Transactions SET Check_No = '' WHERE " + kTrans1,
         "Transaction 1 of 2004 in \"\" holds the check number \"\", which is no check number: the reports read it "
         "as 0, an entry without a number on the charge side.", "", true},
        // A memo number: an empty one reads as none everywhere (named as NULL is); one that is no whole number is
        // joined to no memo by some reports and read as another by the others: the check's box.
        {"UPDATE Transactions SET InvMemo_No = '' WHERE " + kTrans1,
         "Transaction 1 of 2004 in \"\" holds no memo number (an empty text): the reports read it as a transaction "
         "without a memo.", "", true},
        {"UPDATE Transactions SET InvMemo_No = 30.6 WHERE " + kTrans1, "",
         "Transaction 1 of 2004 in \"\" holds the memo number 30.6, which no memo number can be", true},
        {"UPDATE Transactions SET InvMemo_No = 'x31' WHERE " + kTrans1, "", "holds the memo number \"x31\"", true},
        {"UPDATE Transactions SET InvMemo_No = 1e300 WHERE " + kTrans1, "", "holds the memo number 1e+300", true},
        {"DELETE FROM MemoPayees WHERE Entity_No = 3 AND Yr = 2004",
         "Transaction 2 of 2004 in \"\" names memo payee 7, which the MemoPayees table of the year does not hold: the "
         "reports show \"Memo Payee\" for its name.", ""},
        {"UPDATE MemoPayees SET Memo_Pay_Name = NULL WHERE Entity_No = 3 AND Yr = 2004",
         "names memo payee 7, whose row holds no name (NULL)", ""},
        // What the readers read right, or the year check names: no word here.
        {"UPDATE Distributions SET Dis_Ptr = 5 WHERE " + kTrans2 + " AND Line_No = 1", "", ""},
        {"UPDATE Transactions SET Pay_No = 26 WHERE " + kTrans1, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage.toStdString());
        if (GetParam() == Backend::MySql && c.sqliteOnly) continue;
        book.exec({"CREATE TABLE kept_t AS SELECT * FROM Transactions", "CREATE TABLE kept_d AS SELECT * FROM "
                   "Distributions", "CREATE TABLE kept_m AS SELECT * FROM MemoPayees", c.damage});
        auto [notices, boxes] = check();
        EXPECT_EQ(notices.size(), c.notice.isEmpty() ? 0 : 1) << notices.join("\n").toStdString();
        if (!c.notice.isEmpty() && !notices.isEmpty()) {
            EXPECT_TRUE(notices[0].contains(c.notice)) << notices[0].toStdString();
        }
        EXPECT_EQ(boxes.size(), c.box.isEmpty() ? 0 : 1) << boxes.join("\n").toStdString();
        if (!c.box.isEmpty() && !boxes.isEmpty()) {
            EXPECT_TRUE(boxes[0].contains("457") && boxes[0].contains(c.box)) << boxes[0].toStdString();
        }
        book.exec({"DELETE FROM Transactions", "INSERT INTO Transactions SELECT * FROM kept_t", "DELETE FROM "
                   "Distributions", "INSERT INTO Distributions SELECT * FROM kept_d", "DELETE FROM MemoPayees",
                   "INSERT INTO MemoPayees SELECT * FROM kept_m", "DROP TABLE kept_t", "DROP TABLE kept_d",
                   "DROP TABLE kept_m"});
    }
}

// A split holds lines 1 to 100. Transaction 2's chain made 100 lines long (line 3 goes on to lines 4 to 100 of 0.00,
// the last ending it) is sound; made 101 lines long, it holds more lines than a split holds, and the box says so with
// the count, not that a line it holds is missing.
TEST_P(TransactionLinkCheck, ASplitOfMoreThan100LinesIsNamedWithItsCount) {
    const auto chainTo = [&](int last) {
        QStringList statements = {"DELETE FROM Distributions WHERE " + kTrans2 + " AND Line_No > 3",
                                  "UPDATE Distributions SET Dis_Ptr = 1 WHERE " + kTrans2 + " AND Line_No = 3"};
        for (int i = 4; i <= last; ++i)
            statements << QString("INSERT INTO Distributions (Entity_No, Dis_No, Yr, Trans_No, Line_No, Account_No, "
                                  "Memos, Amount, Amt_Currency, Dis_Ptr) VALUES (3, %1, 2004, 2, %2, 402, NULL, 0, "
                                  "'$', %3)")
                              .arg(100 + i)
                              .arg(i)
                              .arg(i == last ? 0 : 1);
        book.exec(statements);
    };
    chainTo(100);
    EXPECT_EQ(check(), std::make_pair(QStringList(), QStringList())) << "100 lines";
    chainTo(101);
    auto [notices, boxes] = check();
    ASSERT_EQ(boxes.size(), 1) << boxes.join("\n").toStdString();
    EXPECT_TRUE(boxes[0].contains("Transaction 2 of 2004 in \"\" goes on past line 100 by line 100 (Dis_Ptr 1), and "
                                  "the Distributions table holds 101 lines of it, where a split holds at most 100 "
                                  "(Line_No 1 to 100): every report would read its lines wrong."))
        << boxes[0].toStdString();
    EXPECT_FALSE(boxes[0].contains("holds no line 101")) << boxes[0].toStdString();
}

// Books whose Payee or MemoPayees table lost its key: a second row of a payee (another name) would give each of its
// transactions one row for each in the joins that bring the payee: the check stops with one box naming both names.
TEST_P(TransactionLinkCheck, APayeeOrMemoPayeeHeldByTwoRowsStops) {
    book.exec({"CREATE TABLE p2 AS SELECT * FROM Payee", "DROP TABLE Payee", "ALTER TABLE p2 RENAME TO Payee",
               "CREATE TABLE m2 AS SELECT * FROM MemoPayees", "DROP TABLE MemoPayees",
               "ALTER TABLE m2 RENAME TO MemoPayees"});
    EXPECT_EQ(check(), std::make_pair(QStringList(), QStringList())) << "tables without a key, no repeat";
    book.exec({"INSERT INTO MemoPayees (Entity_No, Yr, Memo_Pay_No, Memo_Pay_Name) VALUES (3, 2004, 7, 'Dup Stand')"});
    auto [notices, boxes] = check();
    ASSERT_EQ(boxes.size(), 1) << boxes.join("\n").toStdString();
    EXPECT_TRUE(boxes[0].contains("Memo payee 7 of 2004 in \"\" is held by 2 rows of the MemoPayees table (\"Corner "
                                  "Farm Stand\" and \"Dup Stand\")"))
        << boxes[0].toStdString();
    book.exec({"INSERT INTO Payee (Entity_No, Pay_No, Pay_Name) VALUES (3, 25, 'Dup Grocers')"});
    std::tie(notices, boxes) = check();
    ASSERT_EQ(boxes.size(), 1) << boxes.join("\n").toStdString();
    EXPECT_TRUE(boxes[0].contains("Payee 25 of \"\" is held by 2 rows of the Payee table (\"Dup Grocers\" and "
                                  "\"Harbor Power\")"))
        << boxes[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, TransactionLinkCheck, testing::Values(Backend::Access, Backend::MySql),
                         ledgertest::BackendName);

}  // namespace
