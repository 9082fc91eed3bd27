// The shared walk over transactions and their distribution lines, on the small book (SmallBook.h) of entity 3, 2004.
#include <gtest/gtest.h>

#include "LedgerFixture.h"
#include "SmallBook.h"
#include "ledger/TransactionLineWalk.h"

using ledgertest::LedgerBook;
using platform::Backend;

namespace {

class LineWalk : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        LEDGER_REQUIRE_BOOK(book);
        book.exec(ledgertest::SmallBookStatements());
        GLOBAL.IEntityNo = 3;
        GLOBAL.IYear = 2004;
        book.ui().clearShown();
    }
    LedgerBook book{GetParam()};
};

// By hand, 2004 in month order: 1 (Jan, Dis_No 0: no lines, one row), 4 (Feb, Dis_No -5 but no line rows: one row),
// 2 (Mar, Dis_No 1: line 1 to 400 of 60.00 pointing -1, line 2 the memo pointing 1, line 3 to 402 of 40.00 pointing
// 0: three rows), 3 (Apr, Dis_No -32767, which reads as "no lines": its one line row is passed over). Six rows in
// all.
TEST_P(LineWalk, TransactionsWithTheirLineChains) {
    std::vector<ledger::WalkedTransaction> seen;
    std::vector<long> rowsRead;
    ledger::TransactionLineWalk walk;
    // The lines of transaction 4 are not asked for (the engines skip transactions by status and month the same way).
    walk.wantLines = [](const ledger::transactions::TransactionFields& t) { return t.transNo != 4; };
    walk.progress = [&](long read, long total) {
        rowsRead.push_back(read);
        EXPECT_EQ(total, 6);
        return true;
    };
    EXPECT_TRUE(ledger::WalkTransactionLines(walk, [&](const ledger::WalkedTransaction& w) {
        seen.push_back(w);
        return true;
    }));
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].t.transNo, 1);
    EXPECT_TRUE(seen[0].lines.empty());
    EXPECT_EQ(seen[1].t.transNo, 4);
    EXPECT_TRUE(seen[1].lines.empty());
    const ledger::WalkedTransaction& split = seen[2];
    EXPECT_EQ(split.t.transNo, 2);
    EXPECT_EQ(split.t.amount, 10000);
    ASSERT_EQ(split.lines.size(), 3u);
    EXPECT_FALSE(split.lines[0].memo);
    EXPECT_EQ(split.lines[0].account, 400);
    EXPECT_EQ(split.lines[0].amount, 6000);
    EXPECT_EQ(split.lines[0].next, -1);
    EXPECT_TRUE(split.lines[1].memo);
    EXPECT_EQ(split.lines[1].memoText.trimmed(), "a memo line");
    EXPECT_EQ(split.lines[1].next, 1);
    EXPECT_EQ(split.lines[2].account, 402);
    EXPECT_EQ(split.lines[2].amount, 4000);
    EXPECT_EQ(split.lines[2].lineNo, 3);
    EXPECT_EQ(split.lines[2].next, 0);
    EXPECT_EQ(seen[3].t.transNo, 3);
    EXPECT_TRUE(seen[3].lines.empty());
    EXPECT_EQ(rowsRead, (std::vector<long>{1, 2, 5, 6}));
    EXPECT_TRUE(book.ui().shown().isEmpty());
}

TEST_P(LineWalk, MonthsAndStopping) {
    // March only: transaction 2 with its three lines.
    ledger::TransactionLineWalk walk;
    walk.fromMonth = 3;
    walk.toMonth = 3;
    long count = 0;
    EXPECT_TRUE(ledger::WalkTransactionLines(walk, [&](const ledger::WalkedTransaction& w) {
        EXPECT_EQ(w.t.transNo, 2);
        EXPECT_EQ(w.lines.size(), 3u);
        return ++count > 0;
    }));
    EXPECT_EQ(count, 1);
    // February: transaction 4's chain (Dis_No -5) asks for a memo line its one row does not hold. The chain ends
    // there, without the legacy layer's three mismatch boxes (transaction, year and line number) for the missing row.
    walk.fromMonth = walk.toMonth = 2;
    std::vector<long> transNos;
    EXPECT_TRUE(ledger::WalkTransactionLines(walk, [&](const ledger::WalkedTransaction& w) {
        transNos.push_back(w.t.transNo);
        EXPECT_TRUE(w.lines.empty());
        return true;
    }));
    EXPECT_EQ(transNos, std::vector<long>{4});
    EXPECT_TRUE(book.ui().shown().isEmpty());
    // Asked to report them, the walk shows the three boxes the engines have always shown for that row, and still
    // ends the chain there.
    walk.reportMissingLines = true;
    transNos.clear();
    EXPECT_TRUE(ledger::WalkTransactionLines(walk, [&](const ledger::WalkedTransaction& w) {
        transNos.push_back(w.t.transNo);
        EXPECT_TRUE(w.lines.empty());
        return true;
    }));
    EXPECT_EQ(transNos, std::vector<long>{4});
    const QStringList boxes = ledgertest::TakeBoxes(book.ui());
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_TRUE(boxes[0].startsWith("Error: DISSQLReadFromJoinRS SQLDISTransNo missmatch")) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[1].startsWith("Error: DISSQLReadFromJoinRS SQLDISYear missmatch")) << boxes[1].toStdString();
    EXPECT_TRUE(boxes[2].startsWith("Error: DISSQLReadFromJoinRS SQLDISLineNo missmatch")) << boxes[2].toStdString();
    walk.reportMissingLines = false;
    // A visit that answers false stops the walk after that transaction; so does a cancelled progress.
    walk.fromMonth = 1;
    walk.toMonth = 12;
    walk.wantLines = [](const ledger::transactions::TransactionFields&) { return false; };
    count = 0;
    EXPECT_FALSE(ledger::WalkTransactionLines(walk, [&](const ledger::WalkedTransaction&) { return ++count < 2; }));
    EXPECT_EQ(count, 2);
    walk.progress = [](long, long) { return false; };
    count = 0;
    EXPECT_FALSE(ledger::WalkTransactionLines(walk, [&](const ledger::WalkedTransaction&) { return ++count > 0; }));
    EXPECT_EQ(count, 1);
    // A year file without transactions: nothing to visit, the walk is complete.
    GLOBAL.IYear = 2010;
    EXPECT_TRUE(ledger::WalkTransactionLines(walk, [](const ledger::WalkedTransaction&) { return false; }));
}

// A year file other than the step's, kept by another calendar (a family member's year read while the step runs in
// the run's calendar): while the walk runs the common area holds that year and calendar, as the table module and the
// run's check of the year's dates read them; after it, the step's year, calendar, days and period again.
TEST_P(LineWalk, AnotherYearFileIsReadInItsOwnCalendarAndTheStepsComeBack) {
    GLOBAL.IYear = 2010;
    GLOBAL.sCalendar = QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec2010");
    GLOBAL.IPeriod = 12;
    GLOBAL.IMonthDays = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const auto days = GLOBAL.IMonthDays;
    ledger::TransactionLineWalk walk;
    walk.year = 2004;
    walk.calendar = QStringLiteral("JulAugSepOctNovDecJanFebMarAprMayJun2010");
    walk.fromMonth = walk.toMonth = 3;  // the year file's month 3: transaction 2
    std::vector<long> transNos;
    EXPECT_TRUE(ledger::WalkTransactionLines(walk, [&](const ledger::WalkedTransaction& w) {
        transNos.push_back(w.t.transNo);
        EXPECT_EQ(GLOBAL.IYear, 2004);
        EXPECT_EQ(GLOBAL.sCalendar, "JulAugSepOctNovDecJanFebMarAprMayJun2004");
        return true;
    }));
    EXPECT_EQ(transNos, std::vector<long>{2});
    EXPECT_EQ(GLOBAL.IYear, 2010);
    EXPECT_EQ(GLOBAL.sCalendar, "JanFebMarAprMayJunJulAugSepOctNovDec2010");
    EXPECT_EQ(GLOBAL.IPeriod, 12);
    EXPECT_EQ(GLOBAL.IMonthDays, days);
    EXPECT_TRUE(book.ui().shown().isEmpty());
}

// Damaged books whose transaction number holds a fraction (SQLite keeps 2.6 as it is): the walk takes that row once
// and goes on, where it once read the number rounded and the rows cut and never left the row.
TEST_P(LineWalk, AFractionalTransactionNumberIsWalkedOnce) {
    if (GetParam() != Backend::Access) GTEST_SKIP() << "the server keeps whole numbers only";
    book.exec({"UPDATE Transactions SET Trans_No = 2.6 WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 2"});
    ledger::TransactionLineWalk walk;
    walk.reportMissingLines = false;
    std::vector<long> transNos;
    EXPECT_TRUE(ledger::WalkTransactionLines(walk, [&](const ledger::WalkedTransaction& w) {
        transNos.push_back(w.t.transNo);
        return transNos.size() < 10;  // a walk that came back to a row would end here, not hang the test
    }));
    EXPECT_EQ(transNos.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Backends, LineWalk, testing::Values(Backend::Access, Backend::MySql), ledgertest::BackendName);

}  // namespace
