// The payee index (table PayeeIdx): its loader into lPayIdx and the transactions grouped by payee in index order.
#include <gtest/gtest.h>

#include <cmath>

#include "ChartBook.h"
#include "app/CommonArea.h"
#include "chart/PayeeIndexTable.h"
#include "db/SqlLiterals.h"

using namespace chart::payee_index;
using charttest::ChartBook;
using platform::Backend;
using platform::RecordSetPtr;

namespace {

class PayeeIndex : public charttest::EmptyBookTest {
protected:
    void SetUp() override { CHART_REQUIRE_BOOK(book); }
    // Writes an index for entity 3. The row with Index_No 0 is no payee: its Pay_No holds the
    // number of entries. The count is passed apart from the list so that a test can make the two
    // disagree.
    void rows(long count, const std::vector<std::pair<long, long>>& list) {
        book.exec(QStringLiteral("INSERT INTO PayeeIdx (Entity_No, Pay_No, Index_No) VALUES (3, %1, 0)").arg(count));
        for (const auto& [index, payee] : list)
            book.exec(QStringLiteral("INSERT INTO PayeeIdx (Entity_No, Pay_No, Index_No) VALUES (3, %1, %2)")
                          .arg(payee)
                          .arg(index));
        GLOBAL.IEntityNo = 3;
        // Empties the statement list, so the checks start with the loader's own queries.
        book.statements();
    }
};

TEST_P(PayeeIndex, LoadsTheDisplayOrder) {
    rows(3, {{1, 5}, {2, 1}, {3, 2}});
    LoadPayeeIndex();
    // Slot 0 is the count and slot n the payee at position n: three entries, then payees 5, 1 and
    // 2.
    EXPECT_EQ(GLOBAL.lPayIdx, (std::vector<int32_t>{3, 5, 1, 2}));
    // The count is read first, then the whole index in order. The second query has no filter on
    // Index_No, so it returns the count row too, ahead of position 1.
    EXPECT_EQ(book.statements(), QStringList({"SELECT *  FROM PayeeIdx WHERE Entity_No = 3 AND Index_No = 0",
                                              "SELECT *  FROM PayeeIdx WHERE Entity_No = 3 ORDER BY Index_No"}));
    int32_t payee = -1;
    PAYIDXSQLRead(2, payee);
    EXPECT_EQ(payee, 1);
    // Position 4 does not exist. The result is set to 0 rather than left at the 1 from the call
    // before.
    PAYIDXSQLRead(4, payee);
    EXPECT_EQ(payee, 0);
    // Three, although the entity has four rows: the count row is not an entry.
    EXPECT_EQ(PAYIDXSQLReadCount(), 3);
    EXPECT_TRUE(book.boxTexts().isEmpty());
    EXPECT_FALSE(Module().rs);
}

TEST_P(PayeeIndex, EntityWithoutIndexSetsOnlyTheCount) {
    // Filled with 4 to show which slots the loader writes. For an entity without index rows it
    // sets slot 0 to 0 and keeps both the size and the old entries, so callers must go by the
    // count and not by the vector's size.
    std::vector<int32_t> a(101, 4);
    GLOBAL.IEntityNo = 8;
    LoadPayeeIndex(a);
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(a.size(), 101u);
    EXPECT_EQ(a[1], 4);
}

TEST_P(PayeeIndex, GapReloadsThenWarnsWithTheRetryCount) {
    // Positions run 1, 2, 4, so the third entry carries 4 where 3 is expected.
    rows(3, {{1, 5}, {2, 1}, {4, 2}});
    std::vector<int32_t> a;
    LoadPayeeIndex(a);
    // A gap makes the loader wait and read again, three times with a longer wait each time. That
    // is four passes in all, retry 0 to 3.
    EXPECT_EQ(book.waits, (std::vector<int>{1, 2, 3}));
    // After the last retry the entries are kept by their order of arrival: payee 2 lands in slot 3
    // although its row says 4.
    EXPECT_EQ(a, (std::vector<int32_t>{3, 5, 1, 2}));
    // The box appears once, for the final pass, while the trace below has a warning from each of
    // the four.
    EXPECT_EQ(book.boxTexts(),
              QStringList({"PAY Idx out of order at  3 for Pay#: 2 retry= 3\r\n\r\nContinue to receive messages?"}));
    QStringList warnings;
    // The trace can hold other lines as well, so the warnings are picked out by their prefix.
    for (const QString& text : book.traceTexts())
        if (text.startsWith("PAY Idx")) warnings << text;
    ASSERT_EQ(warnings.size(), 4);
    EXPECT_EQ(warnings.first(), "PAY Idx out of order at  3 for Pay#: 2 retry= 0");
    // Answering Cancel to "Continue to receive messages?" sets bPayIdxMessagesOff. The first of
    // the next two loads still shows its box, the second stays silent, which leaves one box for
    // both.
    book.ui().addAnswers({"Cancel"});
    LoadPayeeIndex(a);
    LoadPayeeIndex(a);
    EXPECT_EQ(book.boxTexts().size(), 1);
    EXPECT_TRUE(bPayIdxMessagesOff);
}

TEST_P(PayeeIndex, ShortIndexNamesPositionAndCount) {
    rows(5, {{1, 5}, {2, 1}, {3, 2}});
    std::vector<int32_t> a;
    LoadPayeeIndex(a);
    // The vector is sized from the stored count, 5 + 1 = 6 slots. Three rows fill slots 1 to 3,
    // and slots 4 and 5 stay 0.
    EXPECT_EQ(a, (std::vector<int32_t>{5, 5, 1, 2, 0, 0}));
    // The box names the entries found, 3, and those promised, 5. Unlike a gap, a short index is
    // not read again, so there are no waits.
    EXPECT_EQ(book.boxTexts(), QStringList({"EOF before # of PAY index records 3 5"}));
    EXPECT_TRUE(book.waits.empty());
    EXPECT_EQ(PAYIDXFieldName(2), "Pay_No");
    // Column numbers start at 1 here, so 0 is already out of range.
    EXPECT_EQ(PAYIDXFieldName(0), "");
    EXPECT_EQ(book.boxTexts(), QStringList({"invalid Index 0 for PAYIDXFieldName$()"}));
}

// One row of the payee-transaction query: index position's payee, transaction, line and memo.
struct Row {
    long payNo;
    QString name;
    // QVariant keeps a NULL from the outer joins apart from a real 0 or an empty text.
    QVariant transNo, mth, lineNo, dAccount, dAmount, memoNo, memoText, qty;
    // Compares member by member, so one == checks a whole row.
    bool operator==(const Row&) const = default;
};

TEST_P(PayeeIndex, TransactionsGroupedByPayeeInIndexOrder) {
    // Several rows are traps for the joins. Payee 1 also exists in entity 4, and transaction
    // number 10 has a distribution in 2006 as well, so entity and year must both be matched. The
    // lines of transaction 10 are stored as 3, 1, 2, so their order in the result has to come from
    // the query.
    book.exec({
        "INSERT INTO Payee (Pay_Name, Pay_No, Entity_No, PayeePayor) VALUES ('Alpha', 1, 3, 1)",
        "INSERT INTO Payee (Pay_Name, Pay_No, Entity_No, PayeePayor) VALUES ('Beta', 2, 3, 1)",
        "INSERT INTO Payee (Pay_Name, Pay_No, Entity_No, PayeePayor) VALUES ('Gamma', 5, 3, 2)",
        "INSERT INTO Payee (Pay_Name, Pay_No, Entity_No, PayeePayor) VALUES ('Other entity', 1, 4, 1)",
        // Transaction 10 (March) with three lines and an investment memo; 11 (February) without lines; 12 a memo
        // payee; 13 in July; 14 of 2006; 15 of a payee outside the index.
        "INSERT INTO Transactions (Entity_No, Trans_No, Yr, Mth, Journal_No, Check_No, Pay_No, Trans_Date, Status, "
        "Amount, Account_No, Dis_No, InvMemo_No) VALUES (3, 10, 2007, 3, 2, 1001, 1, '2007-03-05', 1, -100, 2, 1, 4)",
        "INSERT INTO Transactions (Entity_No, Trans_No, Yr, Mth, Pay_No, Amount, Account_No, Dis_No, InvMemo_No) "
        "VALUES (3, 11, 2007, 2, 1, -20, 21, 0, 0)",
        "INSERT INTO Transactions (Entity_No, Trans_No, Yr, Mth, Pay_No, Amount) VALUES (3, 12, 2007, 2, -1, -5)",
        "INSERT INTO Transactions (Entity_No, Trans_No, Yr, Mth, Pay_No, Amount) VALUES (3, 13, 2007, 7, 2, -5)",
        "INSERT INTO Transactions (Entity_No, Trans_No, Yr, Mth, Pay_No, Amount) VALUES (3, 14, 2006, 3, 1, -5)",
        "INSERT INTO Transactions (Entity_No, Trans_No, Yr, Mth, Pay_No, Amount) VALUES (3, 15, 2007, 3, 9, -5)",
        "INSERT INTO Distributions (Entity_No, Dis_No, Yr, Trans_No, Line_No, Account_No, Memos, Amount, Dis_Ptr) "
        "VALUES (3, 3, 2007, 10, 3, 42, 'third', 30, 0)",
        "INSERT INTO Distributions (Entity_No, Dis_No, Yr, Trans_No, Line_No, Account_No, Memos, Amount, Dis_Ptr) "
        "VALUES (3, 1, 2007, 10, 1, 40, 'first', 50, 2)",
        "INSERT INTO Distributions (Entity_No, Dis_No, Yr, Trans_No, Line_No, Account_No, Memos, Amount, Dis_Ptr) "
        "VALUES (3, 2, 2007, 10, 2, 41, 'second', 20, 3)",
        "INSERT INTO Distributions (Entity_No, Dis_No, Yr, Trans_No, Line_No, Account_No, Memos, Amount, Dis_Ptr) "
        "VALUES (3, 1, 2006, 10, 1, 99, 'other year', 1, 0)",
        "INSERT INTO Memos (Entity_No, Memo_No, Yr, Memos, Inv_Date, Qty, Memo_Type, Tax_Basis, Symbol, Memo_Ptr) "
        "VALUES (3, 4, 2007, 'bought', '2007-03-05', 100, 7, 100, 'NWLD', 0)",
    });
    rows(3, {{1, 5}, {2, 1}, {3, 2}});
    RecordSetPtr rs;
    // Months 1 to 6 of 2007, which leaves out July's transaction 13.
    OpenPayeeTransactions(rs, 2007, 1, 6);
    // The expected text comes from the program's own builder, so this shows that one statement was
    // run and with which arguments. What the statement means is checked by the rows below.
    EXPECT_EQ(book.statements(), QStringList({PayeeTransactionsSql(3, 2007, 1, 6)}));
    // The open record set belongs to the caller, who closes it at the end. The module keeps none.
    EXPECT_FALSE(Module().rs);
    ASSERT_TRUE(rs);
    // Columns that occur in several tables get their own names: D_ marks those of the distribution
    // line, and Memos_Memos is the memo's text.
    EXPECT_EQ(rs->fieldNames(),
              QStringList({"Entity_No", "Pay_No", "Pay_Name", "Pay_For", "PayeePayor", "How_Often", "How_OftenNo",
                           "Due_Date", "Set_No", "MD", "Trans_No", "Dis_No", "Yr", "Journal_No", "Trans_Date",
                           "Check_No", "Mth", "Status", "InvMemo_No", "Amount", "Account_No", "Memo_No", "D_Account_No",
                           "D_Memos", "D_Amount", "Dis_Ptr", "Line_No", "Memos_Memos", "Memo_Type", "Inv_Date",
                           "Tax_Basis", "Qty", "Symbol", "Memo_Ptr"}));
    std::vector<Row> rowsRead;
    // These three bring each value to one type, so a backend's own choice of number or text type
    // cannot fail the comparison. A NULL becomes an empty QVariant and equals none.
    auto number = [](const QVariant& v) { return v.isNull() ? QVariant() : QVariant(v.toLongLong()); };
    auto real = [](const QVariant& v) { return v.isNull() ? QVariant() : QVariant(v.toDouble()); };
    auto text = [](const QVariant& v) { return v.isNull() ? QVariant() : QVariant(v.toString()); };
    for (rs->MoveFirst(); !rs->eof(); rs->MoveNext())
        rowsRead.push_back({rs->Field("Pay_No").toLongLong(), rs->Field("Pay_Name").toString(),
                            number(rs->Field("Trans_No")), number(rs->Field("Mth")), number(rs->Field("Line_No")),
                            number(rs->Field("D_Account_No")), real(rs->Field("D_Amount")),
                            number(rs->Field("Memo_No")), text(rs->Field("Memos_Memos")), real(rs->Field("Qty"))});
    const QVariant none;
    // Payees follow the index: 5, 1, 2. Gamma has no transaction and Beta's falls in July, yet
    // each keeps one row of NULLs. Within Alpha the month decides, so 11 of February precedes 10
    // of March. A transaction without lines gives one row, one with three lines gives three, and
    // its memo is repeated on each: 1 + 1 + 3 + 1 = 6 rows.
    const std::vector<Row> expected{
        {5, "Gamma", none, none, none, none, none, none, none, none},
        {1, "Alpha", 11LL, 2LL, none, none, none, none, none, none},
        {1, "Alpha", 10LL, 3LL, 1LL, 40LL, 50.0, 4LL, "bought", 100.0},
        {1, "Alpha", 10LL, 3LL, 2LL, 41LL, 20.0, 4LL, "bought", 100.0},
        {1, "Alpha", 10LL, 3LL, 3LL, 42LL, 30.0, 4LL, "bought", 100.0},
        {2, "Beta", none, none, none, none, none, none, none, none},
    };
    // Stops on a different count, because the loop reads both vectors by the same index.
    ASSERT_EQ(rowsRead.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(rowsRead[i] == expected[i]) << "row " << i;
    // The transaction's own columns come through under their own names.
    rs->setAbsolutePosition(3);
    EXPECT_EQ(rs->Field("Amount").toDouble(), -100.0);
    EXPECT_EQ(rs->Field("Account_No").toInt(), 2);
    EXPECT_EQ(rs->Field("Yr").toInt(), 2007);
    EXPECT_EQ(rs->Field("Check_No").toInt(), 1001);
    // Converted first, so the check does not depend on how a backend delivers a date.
    EXPECT_EQ(db::DateOfValue(rs->Field("Trans_Date")), QDate(2007, 3, 5));
    EXPECT_EQ(rs->Field("Entity_No").toInt(), 3);
    rs->Close();
}

TEST_P(PayeeIndex, PrimaryKeyStatement) {
    // The table is built again without a key, as a second primary key could not be added. Both key
    // columns are NOT NULL, which a primary key requires.
    book.exec({"DROP TABLE PayeeIdx", "CREATE TABLE PayeeIdx (Entity_No INTEGER NOT NULL, Pay_No INTEGER, Index_No "
                                      "INTEGER NOT NULL)"});
    PAYIDXSQLAddPrimaryKey();
    // The DROP and CREATE run through book.exec do not show up in this list. The key is entity and
    // position, so a position can occur once per entity.
    EXPECT_EQ(book.statements(),
              QStringList({"ALTER TABLE PayeeIdx ADD CONSTRAINT PrimaryKey PRIMARY KEY (Entity_No, Index_No )"}));
    EXPECT_TRUE(book.boxTexts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Backends, PayeeIndex, testing::Values(Backend::Access, Backend::MySql),
                         charttest::BackendName);

using SamplePayeeIndex = charttest::SampleBookTest;

TEST_P(SamplePayeeIndex, PayeesByNameAndTheirTransactions) {
    CHART_REQUIRE_BOOK(book);
    // Gives the shared vector more slots than the index needs, so the check below looks at the
    // first 14 alone: the count and thirteen payees. The 13 in slot 0 is the count, the later one
    // is a payee number.
    GLOBAL.lPayIdx.assign(101, 0);
    LoadPayeeIndex();
    EXPECT_EQ(std::vector<int32_t>(GLOBAL.lPayIdx.begin(), GLOBAL.lPayIdx.begin() + 14),
              (std::vector<int32_t>{13, 1, 11, 12, 9, 5, 7, 8, 2, 3, 13, 4, 6, 10}));
    RecordSetPtr rs;
    OpenPayeeTransactions(rs, 2007, 1, 12);
    // The mortgage payee comes first: twelve payments, each a split of principal and interest.
    ASSERT_TRUE(rs->RecordCount() > 0);
    rs->MoveFirst();
    EXPECT_EQ(rs->Field("Pay_Name").toString(), "Alder Lane Mortgage Co.");
    double interest = 0;
    long lines = 0;
    // Payee 1 is first in the index and its rows are contiguous, so the loop can stop at the first
    // row of another payee.
    for (; !rs->eof() && rs->Field("Pay_No").toInt() == 1; rs->MoveNext()) {
        ++lines;
        // Account 27 picks the interest part out of each split.
        if (rs->Field("D_Account_No").toInt() == 27) interest += rs->Field("D_Amount").toDouble();
    }
    // Twelve payments with at least two lines each make 24 rows or more.
    EXPECT_GE(lines, 24);
    // The sign of the sum is ignored, and half a cent is allowed for the rounding of added
    // doubles.
    EXPECT_NEAR(std::abs(interest), 16494.39, 0.005);  // Mortgage Interest 2007
    rs->Close();
}

INSTANTIATE_TEST_SUITE_P(Backends, SamplePayeeIndex, testing::Values(Backend::Access, Backend::MySql),
                         charttest::BackendName);

}  // namespace
