// The chart-of-accounts index: its loader into the ChartIndex arrays (with the reloads of an index that is being
// renumbered, the out-of-order and early-end messages), the balances variant, and the small readers.
#include <gtest/gtest.h>

#include "ChartBook.h"
#include "app/CommonArea.h"
#include "chart/ChartIndexTable.h"
#include "platform/ErrorBox.h"

using namespace chart::chart_index;
using charttest::ChartBook;
using charttest::Content;
using platform::Backend;

namespace {

// The parallel arrays that the loaders fill: position i in each of them describes index row i, and
// element 0 comes from the header row, whose code is the number of entries. They are passed by
// reference and keep their contents between calls, so a test can fill them beforehand and see
// which elements a loader touches.
struct Arrays {
    std::vector<int32_t> code, rec;
    std::vector<int16_t> pass, tax, type;
    void load() { LoadCOAIndex(code, pass, rec, tax, type); }
    void loadWithBalances(int year, int a, int b, COABalances& balances) {
        LoadCOAIndexWithBalances(year, a, b, code, pass, rec, tax, type, balances);
    }
};

// There is no SetUp here; each test checks the book itself before it adds rows, because exec()
// needs a working database.
class ChartIndex : public charttest::EmptyBookTest {
protected:
    // Index rows of entity 3: (Index_No, Account_Code, Tax_Code, Group_Type, Pass, Group_No), the code of row 0 the
    // count.
    void rows(const std::vector<std::array<long, 6>>& list) {
        // The values go in by position: {1, 100, 40000, 4, 1, 11} becomes Index_No 1, Account_Code
        // 100, Tax_Code 40000, Group_Type 4, Pass 1 and Group_No 11.
        for (const auto& r : list)
            book.exec(QStringLiteral("INSERT INTO COAIdx (Entity_No, Index_No, Account_Code, Tax_Code, Group_Type, Pass, "
                                     "Group_No) VALUES (3, %1, %2, %3, %4, %5, %6)")
                          .arg(r[0]).arg(r[1]).arg(r[2]).arg(r[3]).arg(r[4]).arg(r[5]));
        GLOBAL.IEntityNo = 3;
        book.statements();
    }
    // Rows 1..last with code 100 * i, tax i, type 4, pass 1, group 10 + i (row 0 holds count).
    void plainRows(long count, const std::vector<long>& numbers) {
        // The count is independent of the rows that follow, which lets a test build a faulty
        // index: count 3 with rows 1, 3, 4 has a gap, count 5 with rows 1, 2, 3 ends early. Number
        // 3 becomes the row {3, 300, 3, 4, 1, 13}.
        std::vector<std::array<long, 6>> list{{0, count, 0, 0, 0, 0}};
        for (long i : numbers) list.push_back({i, 100 * i, i, 4, 1, 10 + i});
        rows(list);
    }
};
using SampleChartIndex = charttest::SampleBookTest;

TEST_P(SampleChartIndex, LoadsInReportOrderWithTwoStatements) {
    CHART_REQUIRE_BOOK(book);
    ChartBook& sample = book;
    Arrays a;
    a.load();
    // Hollis & Mae Tarrow: 102 lines, 55 of them headings.
    ASSERT_EQ(a.code.size(), 103u);
    EXPECT_EQ(a.code[0], 102);
    // 1 class ASSETS (code 0, heading 1), 2 group "Current Assets" (100, heading 2), 3 category "Checking" (102,
    // heading 3), 4 First Harbor Checking (account 2, code 102).
    EXPECT_EQ(std::vector<int32_t>(a.code.begin() + 1, a.code.begin() + 5), (std::vector<int32_t>{0, 100, 102, 102}));
    EXPECT_EQ(std::vector<int16_t>(a.type.begin() + 1, a.type.begin() + 5), (std::vector<int16_t>{1, 2, 3, 4}));
    // For types 1 to 3 this is a heading number, from type 4 on an account number. The two number
    // ranges overlap: positions 2 and 4 both hold 2, once for a heading and once for an account,
    // so a record number means nothing without its type.
    EXPECT_EQ(std::vector<int32_t>(a.rec.begin() + 1, a.rec.begin() + 5), (std::vector<int32_t>{1, 2, 3, 2}));
    int accounts = 0;
    for (size_t i = 1; i < a.type.size(); ++i) accounts += a.type[i] >= 4;
    // 102 lines less 55 headings.
    EXPECT_EQ(accounts, 47);
    // The last line is account 32, Bank & Brokerage Fees (31510, tax code 75).
    EXPECT_EQ(a.rec[102], 32);
    EXPECT_EQ(a.code[102], 31510);
    EXPECT_EQ(a.tax[102], 75);
    // The header row is read by itself first to learn the count; the second statement then fetches
    // all rows, the header included, in index order.
    EXPECT_EQ(sample.statements(), QStringList({"SELECT * FROM COAIdx WHERE Entity_No = 1 AND Index_No = 0",
                                                "SELECT * FROM COAIdx WHERE Entity_No = 1 ORDER BY Index_No"}));
    EXPECT_TRUE(sample.boxTexts().isEmpty());
    EXPECT_TRUE(sample.waits.empty());
    // The common area's arrays.
    GLOBAL.IEntityNo = 3;  // Tarrow Woodworks LLC
    // The overload without arguments fills the arrays of the common area, for whichever entity is
    // selected at the time.
    LoadCOAIndex();
    EXPECT_GT(GLOBAL.lCOAIdxCode[0], 0);
    EXPECT_EQ(GLOBAL.lCOAIdxCode.size(), size_t(GLOBAL.lCOAIdxCode[0]) + 1);
}

TEST_P(ChartIndex, EntityWithoutRowsChangesOnlyElementZero) {
    CHART_REQUIRE_BOOK(book);
    Arrays a;
    // Old contents make it visible which elements the loader writes.
    a.code = {9, 9, 9};
    a.rec = {9, 9, 9};
    a.pass = a.tax = a.type = {9, 9, 9};
    GLOBAL.IEntityNo = 3;
    a.load();
    // Without a header row the count is 0, so element 0 is zeroed and the old 9s stay behind it.
    // Code that uses these arrays has to go by element 0, not by their size.
    EXPECT_EQ(a.code, (std::vector<int32_t>{0, 9, 9}));
    EXPECT_EQ(a.rec, (std::vector<int32_t>{0, 9, 9}));
    EXPECT_EQ(a.type, (std::vector<int16_t>{0, 9, 9}));
    EXPECT_EQ(a.tax, (std::vector<int16_t>{0, 9, 9}));
    EXPECT_EQ(a.pass, (std::vector<int16_t>{0, 9, 9}));
    // The full statement still runs.
    EXPECT_EQ(book.statements().size(), 2);
}

TEST_P(ChartIndex, RowsInPlaceFillElementsZeroToN) {
    CHART_REQUIRE_BOOK(book);
    // The header carries tax code 7 and pass 2 to show that its other columns land in element 0 as
    // well, not just the count.
    rows({{0, 3, 7, 0, 2, 0}, {1, 100, 1, 1, 1, 11}, {2, 200, 2, 3, 1, 12}, {3, 300, 3, 4, 2, 13}});
    Arrays a;
    a.load();
    EXPECT_EQ(a.code, (std::vector<int32_t>{3, 100, 200, 300}));
    EXPECT_EQ(a.type, (std::vector<int16_t>{0, 1, 3, 4}));
    EXPECT_EQ(a.tax, (std::vector<int16_t>{7, 1, 2, 3}));
    EXPECT_EQ(a.pass, (std::vector<int16_t>{2, 1, 1, 2}));
    EXPECT_EQ(a.rec, (std::vector<int32_t>{0, 11, 12, 13}));
    EXPECT_TRUE(book.boxTexts().isEmpty());
    EXPECT_TRUE(book.waits.empty());
}

TEST_P(ChartIndex, GapReloadsAfterOneTwoThreeSecondsThenReportsEachMisplacedRow) {
    CHART_REQUIRE_BOOK(book);
    // Position 2 meets the row numbered 3, and position 3 the row numbered 4.
    plainRows(3, {1, 3, 4});
    Arrays a;
    a.load();
    // A misplaced row is first taken for an index that is being renumbered: the loader waits and
    // starts over. Messages come only when the fourth pass, after the third wait, still finds the
    // gap. The waits are recorded, not slept.
    EXPECT_EQ(book.waits, (std::vector<int>{1, 2, 3}));
    // The position is the one expected, while the code and record number come from the row found
    // there: row 3 has code 300 and group 13.
    EXPECT_EQ(book.boxTexts(), QStringList({"COA Idx out of order at  2 for Code: 300\r\nfor Rec#: 13\r\n\r\n"
                                            "Continue to receive messages?",
                                            "COA Idx out of order at  3 for Code: 400\r\nfor Rec#: 14\r\n\r\n"
                                            "Continue to receive messages?"}));
    // The misplaced rows stay where they were found.
    EXPECT_EQ(a.code, (std::vector<int32_t>{3, 100, 300, 400}));
    EXPECT_EQ(a.rec, (std::vector<int32_t>{0, 11, 13, 14}));
    // Four passes: header and index read each time.
    EXPECT_EQ(book.statements().size(), 8);
}

TEST_P(ChartIndex, DecliningTheMessageSilencesThisLoaderOnly) {
    CHART_REQUIRE_BOOK(book);
    plainRows(3, {1, 3, 4});
    // Answers the question "Continue to receive messages?" at the first misplaced row.
    book.ui().addAnswers({"No"});
    Arrays a;
    a.load();
    EXPECT_EQ(book.boxTexts().size(), 1);  // declined at position 2: position 3 is not reported
    // Element 0 of the flags belongs to the plain loader. It is a global, so it also holds for the
    // second load below.
    EXPECT_TRUE(COAIdxMsgOff[0]);
    a.load();
    EXPECT_TRUE(book.boxTexts().isEmpty());
    // Three waits from each of the two loads: the flag silences the boxes, not the retries.
    EXPECT_EQ(book.waits.size(), 6u);  // the reloads still happen
    COABalances balances;
    a.loadWithBalances(2007, 1, 12, balances);
    // Both misplaced rows are reported again, at positions 2 and 3.
    EXPECT_EQ(book.boxTexts().size(), 2);  // the other loader keeps its messages
}

TEST_P(ChartIndex, IndexRenumberedDuringTheWaitLoadsCleanly) {
    CHART_REQUIRE_BOOK(book);
    plainRows(3, {1, 3, 4});
    book.onWait = [&](int) {
        // Runs inside the first wait, the way another program would renumber the index. Row 3 has
        // to move before row 4: the other way round, both rows would carry number 3 and the second
        // update would aim at both of them.
        book.exec({"UPDATE COAIdx SET Index_No = 2 WHERE Entity_No = 3 AND Index_No = 3",
                   "UPDATE COAIdx SET Index_No = 3 WHERE Entity_No = 3 AND Index_No = 4"});
        // The renumbering is done once; a later wait would find no hook.
        book.onWait = nullptr;
    };
    Arrays a;
    a.load();
    // The second pass meets rows 1, 2 and 3 in place, so the waits of 2 and 3 seconds never come.
    EXPECT_EQ(book.waits, (std::vector<int>{1}));
    EXPECT_TRUE(book.boxTexts().isEmpty());
    EXPECT_EQ(a.code, (std::vector<int32_t>{3, 100, 300, 400}));
}

TEST_P(ChartIndex, ShortIndexEndsWithTheEofBoxAndKeepsLaterPositions) {
    CHART_REQUIRE_BOOK(book);
    // The header promises five entries, but three follow it.
    plainRows(5, {1, 2, 3});
    Arrays a;
    // Eight elements are more than the six that a count of 5 needs, so both the unfilled entries
    // and the surplus ones can be checked.
    a.code.assign(8, -1);
    a.rec.assign(8, -1);
    a.pass.assign(8, -1);
    a.tax.assign(8, -1);
    a.type.assign(8, -1);
    a.load();
    EXPECT_EQ(book.boxTexts(), QStringList({"EOF before # of igrp records"}));
    // Running out of rows is not treated like a gap: no reload, just one box.
    EXPECT_TRUE(book.waits.empty());
    // Element 0 keeps the promised 5 although positions 4 and 5 were not loaded and still hold -1.
    EXPECT_EQ(a.code, (std::vector<int32_t>{5, 100, 200, 300, -1, -1, -1, -1}));
    // With OK as the only button, this message offers no way to silence it.
    EXPECT_EQ(book.ui().shown().last().buttons, QStringList({"OK"}));
}

TEST_P(ChartIndex, RowsBeyondTheCountAreNotRead) {
    CHART_REQUIRE_BOOK(book);
    // The header count is the limit, so rows 4 to 6 are ignored without a message.
    plainRows(3, {1, 2, 3, 4, 5, 6});
    Arrays a;
    a.load();
    EXPECT_EQ(a.code, (std::vector<int32_t>{3, 100, 200, 300}));
    EXPECT_TRUE(book.boxTexts().isEmpty());
}

TEST_P(ChartIndex, LargerArraysAreNeitherShrunkNorCleared) {
    CHART_REQUIRE_BOOK(book);
    std::vector<long> numbers;
    for (long i = 1; i <= 50; ++i) numbers.push_back(i);
    plainRows(50, numbers);
    Arrays a;
    // A count of 50 needs 51 elements and these arrays have 201. The loader enlarges arrays that
    // are too small but leaves longer ones at their size.
    a.code.assign(201, 7);
    a.rec.assign(201, 7);
    a.pass.assign(201, 7);
    a.tax.assign(201, 7);
    a.type.assign(201, 7);
    a.load();
    ASSERT_EQ(a.code.size(), 201u);
    EXPECT_EQ(a.code[50], 5000);
    EXPECT_EQ(a.code[51], 7);
    EXPECT_EQ(a.rec[200], 7);
}

TEST_P(SampleChartIndex, BalancesVariantFillsOnlyTheRequestedMonths) {
    CHART_REQUIRE_BOOK(book);
    ChartBook& sample = book;
    Arrays a;
    COABalances balances;
    // A leftover of the wrong size and value. The loader has to replace it with zeros, one for
    // each index position.
    balances[0] = {5, 5};
    a.loadWithBalances(2007, 1, 12, balances);
    ASSERT_EQ(a.code[0], 102);
    // Each month has as many elements as the index arrays, so position 4 of a month belongs to
    // position 4 of the codes.
    ASSERT_EQ(balances[12].size(), 103u);
    // Position 4 is First Harbor Checking: 2007 closing 41,426.45; Harbor Savings (position 6) 52,980.60.
    EXPECT_EQ(a.rec[4], 2);
    // Balances come back in cents: 41,426.45 is 4142645.
    EXPECT_DOUBLE_EQ(balances[12][4], 4142645.0);
    EXPECT_DOUBLE_EQ(balances[12][6], 5298060.0);
    // Periods 0 and 13 are never filled.
    for (size_t i = 0; i < 103; ++i) {
        EXPECT_EQ(balances[0][i], 0.0);
        EXPECT_EQ(balances[13][i], 0.0);
    }
    // Year and entity of the balances are tested in the join condition, not in WHERE; there they
    // would drop the index rows that have no balances for that year.
    EXPECT_EQ(sample.statements().last(),
              "SELECT COAIdx.*,Account_No,Yr,Payment,Balance0,Balance1,Balance2,Balance3,Balance4,Balance5,Balance6,"
              "Balance7,Balance8,Balance9,Balance10,Balance11,Balance12 FROM COAIdx LEFT JOIN Balances ON "
              "(COAIdx.Group_No = Balances.Account_No AND Balances.Yr = 2007 AND Balances.Entity_No = 1) WHERE "
              "COAIdx.Entity_No = 1 ORDER BY Index_No");
    // Months 3 to 5 only.
    a.loadWithBalances(2007, 3, 5, balances);
    EXPECT_EQ(balances[12][4], 0.0);
    EXPECT_EQ(balances[2][4], 0.0);
    EXPECT_NE(balances[5][4], 0.0);
    // The column list follows the requested months, with Balance0 always in front.
    EXPECT_TRUE(sample.statements().last().startsWith("SELECT COAIdx.*,Account_No,Yr,Payment,Balance0,Balance3,"
                                                      "Balance4,Balance5 FROM"));
}

TEST_P(ChartIndex, BalancesVariantGivesZeroForAnEntryWithoutBalances) {
    CHART_REQUIRE_BOOK(book);
    plainRows(2, {1, 2});
    // Account 12 matches the second index row, whose group is 10 + 2.
    book.exec("INSERT INTO Balances (Entity_No, Account_No, Yr, Balance1, Balance12) VALUES (3, 12, 2007, 0.125, "
              "-10.375)");
    Arrays a;
    COABalances balances;
    a.loadWithBalances(2007, 1, 12, balances);
    // Row 1 (group 11) has no Balances row; row 2 (group 12) has: cents rounded half to even.
    for (int m = 0; m <= 13; ++m) EXPECT_EQ(balances[size_t(m)][1], 0.0) << m;
    // 0.125 is 12.5 cents and goes to the even 12; -10.375 is -1037.5 cents and goes to the even
    // -1038. Both amounts are exact in binary, so these are true ties.
    EXPECT_EQ(balances[1][2], 12.0);
    EXPECT_EQ(balances[12][2], -1038.0);
}

TEST_P(ChartIndex, TaxCodeBeyondIntegerRangeReachesTheCaller) {
    CHART_REQUIRE_BOOK(book);
    // The tax array holds 16-bit values up to 32767, so 40000 doesn't fit. The conversion raises
    // error 6, which leaves the loader as an exception and shows no box.
    rows({{0, 1, 0, 0, 0, 0}, {1, 100, 40000, 4, 1, 11}});
    Arrays a;
    try {
        a.load();
        FAIL() << "no error";
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.number(), 6);
    }
    EXPECT_FALSE(Module().rs);  // the module record set did not outlive the call
    EXPECT_TRUE(book.boxTexts().isEmpty());
}

TEST_P(ChartIndex, ImpossibleHeaderCountIsOutOfMemoryNotAnAllocation) {
    CHART_REQUIRE_BOOK(book);
    // Two billion still fits a 32-bit code (at most 2147483647), so the count itself can be read.
    // An array for it would take about 8 GB in the code column alone.
    rows({{0, 2000000000, 0, 0, 0, 0}, {1, 100, 1, 4, 1, 11}});
    Arrays a;
    try {
        a.load();
        FAIL() << "no error";
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.number(), 7);
    }
    // The error has to come before the arrays are enlarged.
    EXPECT_LE(a.code.size(), 1u);
}

TEST_P(ChartIndex, SmallReadersAndTheirStatements) {
    CHART_REQUIRE_BOOK(book);
    rows({{0, 2, 0, 0, 0, 0}, {1, 100, 0, 2, 1, 5}, {2, 102, 61, 4, 1, 27}});
    int32_t code = -1, group = -1;
    int16_t type = -1, tax = -1, section = -1;
    // The values come back in the order code, type, tax, section, group, and the section is the
    // Pass column.
    ReadCOAIndexEntry(2, code, type, tax, section, group);
    EXPECT_EQ(std::make_tuple(code, type, tax, section, group), std::make_tuple(102, int16_t(4), int16_t(61), int16_t(1), 27));
    // There is no row 9, and the values of row 2 must not survive the miss: all five are set to
    // zero.
    ReadCOAIndexEntry(9, code, type, tax, section, group);
    EXPECT_EQ(std::make_tuple(code, type, tax, section, group), std::make_tuple(0, int16_t(0), int16_t(0), int16_t(0), 0));
    // Taken from the code of row 0, not by counting rows.
    EXPECT_EQ(COAIdxEntryCount(), 2);
    EXPECT_FALSE(COAIdxCountDiffers(2));
    EXPECT_TRUE(COAIdxCountDiffers(3));
    EXPECT_TRUE(GRPIDXSQLExist(2));
    EXPECT_FALSE(GRPIDXSQLExist(3));
    // This one takes an entity number and counts the stored rows including the header: 3, where
    // the entry count above is 2.
    EXPECT_EQ(GRPIDXSQLNumberRecords(3), 3);
    EXPECT_EQ(GRPIDXSQLNumberRecords(4), 0);
    // Looks for group 27 among rows of type 4 and up, which are accounts.
    GRPIDXSQLReadActTax(27, tax);
    EXPECT_EQ(tax, 61);
    GRPIDXSQLReadActTax(5, tax);  // a heading's number is no account
    EXPECT_EQ(tax, 0);
    EXPECT_EQ(GRPIDXSQLKey(3, 7), "Entity_No = 3 AND Index_No = 7");
    // Eleven reads and eleven statements: nothing is kept between calls, so each count check reads
    // the header row again. Building the key text runs no statement.
    EXPECT_EQ(book.statements(),
              QStringList({"SELECT * FROM COAIdx WHERE Entity_No = 3 AND Index_No = 2",
                           "SELECT * FROM COAIdx WHERE Entity_No = 3 AND Index_No = 9",
                           "SELECT * FROM COAIdx WHERE Entity_No = 3 AND Index_No = 0",
                           "SELECT * FROM COAIdx WHERE Entity_No = 3 AND Index_No = 0",
                           "SELECT * FROM COAIdx WHERE Entity_No = 3 AND Index_No = 0",
                           "SELECT Index_No FROM COAIdx WHERE Entity_No = 3 AND Index_No = 2",
                           "SELECT Index_No FROM COAIdx WHERE Entity_No = 3 AND Index_No = 3",
                           "SELECT Index_No FROM COAIdx WHERE Entity_No = 3",
                           "SELECT Index_No FROM COAIdx WHERE Entity_No = 4",
                           "SELECT * FROM COAIdx WHERE Group_No = 27 AND Group_Type >= 4 AND Entity_No = 3",
                           "SELECT * FROM COAIdx WHERE Group_No = 5 AND Group_Type >= 4 AND Entity_No = 3"}));
    EXPECT_TRUE(book.boxTexts().isEmpty());
}

TEST_P(ChartIndex, ColumnNamesAndTheInvalidIndexBox) {
    CHART_REQUIRE_BOOK(book);
    EXPECT_EQ(GRPIDXFieldName(1), "Entity_No");
    EXPECT_EQ(GRPIDXFieldName(7), "Group_No");
    // The table has seven columns, counted from 1, so 8 is the first position past the end.
    EXPECT_EQ(GRPIDXFieldName(8), "");
    EXPECT_EQ(book.boxTexts(), QStringList({"Invalid Index 8 for GRPIDXFieldName$()"}));
}

TEST_P(ChartIndex, ReadErrorBoxNamesTheIndexRow) {
    CHART_REQUIRE_BOOK(book);
    book.exec("DROP TABLE COAIdx");
    // More answers than the one expected box needs; a second box would be caught by the count
    // below.
    book.ui().addAnswers({"Ignore", "Ignore", "Ignore"});
    int32_t code = 5, group = 5;
    int16_t type = 5, tax = 5, section = 5;
    ReadCOAIndexEntry(4, code, type, tax, section, group);
    const QStringList boxes = book.boxTexts();
    // The executor reports the failing statement; the closed record set it left gives no box (3704) of its own.
    ASSERT_EQ(boxes.size(), 1) << boxes.join("\n---\n").toStdString();
    EXPECT_TRUE(boxes.first().startsWith("SQL Query Error")) << boxes.first().toStdString();
    // The module's record set must be released after a failed read too.
    EXPECT_FALSE(Module().rs);
}

INSTANTIATE_TEST_SUITE_P(Backends, ChartIndex, testing::Values(Backend::Access, Backend::MySql),
                         charttest::BackendName);
// Without this second instantiation the tests on the sample books would not run on either
// back-end.
INSTANTIATE_TEST_SUITE_P(Backends, SampleChartIndex, testing::Values(Backend::Access, Backend::MySql),
                         charttest::BackendName);

}  // namespace
