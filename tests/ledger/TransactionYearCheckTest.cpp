// The run's check of a year file's transactions, on the small book (SmallBook.h) of entity 3, 2004, on SQLite and
// MariaDB: a transaction posted in no month of the year or dated outside it is named in the run's notice; a
// transaction or a line held by two rows (tables that lost their key) stops with the check's box; sound books, and
// any books outside a run, are not named.
#include <gtest/gtest.h>

#include "LedgerFixture.h"
#include "SmallBook.h"
#include "app/RunNotices.h"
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
    EXPECT_EQ(check(), std::make_pair(QStringList(), QStringList())) << "the sound books";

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

INSTANTIATE_TEST_SUITE_P(Backends, TransactionYearCheck, testing::Values(Backend::Access, Backend::MySql),
                         ledgertest::BackendName);

}  // namespace
