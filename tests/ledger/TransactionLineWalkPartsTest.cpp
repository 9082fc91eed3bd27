// The shared walk over a year longer than one part of rows: read a part at a time, in the order of month, number and
// line whether the year's transactions are numbered in month order (read by the key, without a sort) or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "LedgerFixture.h"
#include "SmallBook.h"
#include "ledger/TransactionLineWalk.h"
#include "ledger/TransactionsTable.h"

using ledgertest::LedgerBook;
using platform::Backend;

namespace {

// Year 2005 of entity 3: transactions 1 to 2,500, each posted from register 1204 with two account lines (400 for
// n.00, then 402 for -n.00), and transaction 1 a third (401 for 0.01), so that 5,001 rows straddle the parts of
// 4,096 rows in the middle of a transaction. Months: numbered in month order, month 1 + (n - 1) * 12 / 2,500; or
// not, month 1 + 7n mod 12 (transaction 1 in August, 2 in March, 12 in January).
QStringList YearOfManyRows(bool inMonthOrder) {
    QStringList s;
    QStringList trn, dis;
    auto flush = [&](QStringList& rows, const QString& head) {
        if (rows.isEmpty()) return;
        s << head + rows.join(QLatin1Char(','));
        rows.clear();
    };
    const QString trnHead = QStringLiteral(
        "INSERT INTO Transactions (Entity_No, Trans_No, Yr, Mth, Journal_No, Check_No, Pay_No, Trans_Date, Status, "
        "Amount, Amt_Currency, Account_No, Dis_No, InvMemo_No) VALUES ");
    const QString disHead = QStringLiteral(
        "INSERT INTO Distributions (Entity_No, Dis_No, Yr, Trans_No, Line_No, Account_No, Memos, Amount, "
        "Amt_Currency, Dis_Ptr) VALUES ");
    for (int n = 1; n <= 2500; ++n) {
        const int month = inMonthOrder ? 1 + (n - 1) * 12 / 2500 : 1 + (7 * n) % 12;
        trn << QStringLiteral("(3, %1, 2005, %2, 1204, 0, 0, '2005-%3-10', 2, 0, '$', 1204, 1, 0)")
                   .arg(n)
                   .arg(month)
                   .arg(month, 2, 10, QLatin1Char('0'));
        dis << QStringLiteral("(3, %1, 2005, %2, 1, 400, NULL, %2, '$', 1)").arg(2 * n).arg(n)
            << QStringLiteral("(3, %1, 2005, %2, 2, 402, NULL, -%2, '$', %3)").arg(2 * n + 1).arg(n).arg(n == 1 ? 1 : 0);
        if (n == 1) dis << QStringLiteral("(3, 1, 2005, 1, 3, 401, NULL, 0.01, '$', 0)");
        if (trn.size() == 500) flush(trn, trnHead);
        if (dis.size() >= 1000) flush(dis, disHead);
    }
    flush(trn, trnHead);
    flush(dis, disHead);
    return s;
}

class LineWalkParts : public testing::TestWithParam<std::tuple<Backend, bool>> {
protected:
    void SetUp() override {
        LEDGER_REQUIRE_BOOK(book);
        book.exec(ledgertest::SmallBookStatements());
        book.exec(YearOfManyRows(inMonthOrder()));
        GLOBAL.IEntityNo = 3;
        GLOBAL.IYear = 2005;
        book.ui().clearShown();
    }
    bool inMonthOrder() const { return std::get<1>(GetParam()); }
    LedgerBook book{std::get<0>(GetParam())};
};

TEST_P(LineWalkParts, AYearOfManyPartsComesInTheOrderOfMonthNumberAndLine) {
    // SQLite books are asked whether their year runs in month order (the key's order is then read).
    if (std::get<0>(GetParam()) == Backend::Access) {
        EXPECT_EQ(ledger::transactions::YearNumberedInMonthOrder(), inMonthOrder());
    }
    std::vector<std::pair<int, long>> seen;  // month, number
    double lines = 0;                        // every line's amount, in cents
    ledger::TransactionLineWalk walk;
    walk.fromMonth = 1;
    walk.toMonth = 12;
    EXPECT_TRUE(ledger::WalkTransactionLines(walk, [&](const ledger::WalkedTransaction& w) {
        seen.emplace_back(w.t.mth, w.t.transNo);
        const long n = w.t.transNo;
        EXPECT_EQ(w.lines.size(), n == 1 ? 3u : 2u) << n;
        if (w.lines.size() < 2) return true;
        EXPECT_EQ(w.lines[0].account, 400) << n;
        EXPECT_EQ(w.lines[0].amount, 100.0 * n) << n;
        EXPECT_EQ(w.lines[1].account, 402) << n;
        EXPECT_EQ(w.lines[1].amount, -100.0 * n) << n;
        for (const ledger::WalkedLine& l : w.lines) lines += l.amount;
        return true;
    }));
    // Every transaction once, in month order and by number within a month.
    ASSERT_EQ(seen.size(), 2500u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
    // By hand: each transaction's two lines cancel (n.00 and -n.00); transaction 1's third line is 0.01.
    EXPECT_EQ(lines, 1.0);
    // Not in month order: January holds 12, 24, ... (7n mod 12 = 0), so the walk begins 12, 24, 36.
    if (!inMonthOrder()) {
        EXPECT_EQ(seen[0], std::make_pair(1, 12L));
        EXPECT_EQ(seen[1], std::make_pair(1, 24L));
    }
    // A month range reads the months it names only, in the same order.
    walk.fromMonth = walk.toMonth = 8;
    std::vector<long> august;
    EXPECT_TRUE(ledger::WalkTransactionLines(walk, [&](const ledger::WalkedTransaction& w) {
        EXPECT_EQ(w.t.mth, 8);
        august.push_back(w.t.transNo);
        return true;
    }));
    EXPECT_EQ(august.size(), size_t(std::count_if(seen.begin(), seen.end(), [](const auto& t) { return t.first == 8; })));
    EXPECT_TRUE(std::is_sorted(august.begin(), august.end()));
    EXPECT_TRUE(book.ui().shown().isEmpty());
}

std::string CaseName(const testing::TestParamInfo<std::tuple<Backend, bool>>& info) {
    return (std::get<0>(info.param) == Backend::MySql ? std::string("MariaDb") : std::string("Sqlite")) +
           (std::get<1>(info.param) ? "_NumberedInMonthOrder" : "_NumberedOutOfMonthOrder");
}

INSTANTIATE_TEST_SUITE_P(Backends, LineWalkParts,
                         testing::Combine(testing::Values(Backend::Access, Backend::MySql), testing::Bool()), CaseName);

}  // namespace
