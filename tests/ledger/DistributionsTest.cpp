/*
 * Checks how distribution lines are read, by key through DISSQLReadCurrentYear and out of an open
 * transactions-by-account join, and which message boxes a missing or mismatching line raises. In
 * the join, GetDistributionRow first moves the record set to a line, and DISSQLReadFromJoinRS then
 * reads the row it stands on. The tests judge the returned values together with two logs of the
 * book, its SQL statements and its shown boxes; taking a log also empties it.
 */
#include <gtest/gtest.h>

#include "LedgerFixture.h"
#include "SmallBook.h"
#include "db/SqlLiterals.h"
#include "ledger/DistributionsTable.h"
#include "ledger/TransactionsTable.h"

using namespace ledger::distributions;
using ledgertest::LedgerBook;
using platform::Backend;

namespace {

class Distributions : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        LEDGER_REQUIRE_BOOK(book);
        book.exec(ledgertest::SmallBookStatements());
        GLOBAL.IEntityNo = 3;
        GLOBAL.IYear = 2004;
        // These globals outlive a test: a declined warning or a missing pair remembered from an
        // earlier test would silence boxes that a later one counts.
        bNoDisRowMessages = false;
        bNoDisPositionMessages = false;
        lLastMissingDisTrans = 0;
        iLastMissingDisLine = 0;
        // Taking the statements discards those of the setup, so a later contains() cannot match
        // them by accident.
        book.statements();
        book.ui().clearShown();
    }
    struct Line {
        // A missing line reads as zeros and an empty memo, so these different starting values show
        // whether the reader wrote its results.
        long account = -1, disPtr = -1;
        QString memo = "unset";
        double amount = -1;
    };
    Line read(long t, int l) {
        Line x;
        // Neither entity nor year is passed here: the 3 and 2004 in the expected statements come
        // from GLOBAL as SetUp left it.
        DISSQLReadCurrentYear(0, x.account, x.memo, x.amount, x.disPtr, t, l);
        return x;
    }
    // gtest sets the parameter before it constructs the fixture, so GetParam() is valid in this
    // initializer.
    LedgerBook book{GetParam()};
};

TEST_P(Distributions, ReadsLinesByKey) {
    Line a = read(2, 1);
    EXPECT_EQ(a.account, 400);
    EXPECT_EQ(a.amount, 6000);
    EXPECT_EQ(a.disPtr, -1);
    Line m = read(2, 2);
    EXPECT_EQ(m.memo, "a memo line");
    EXPECT_EQ(m.account, 0);
    EXPECT_EQ(m.disPtr, 1);
    EXPECT_TRUE(book.statements().contains(
        "SELECT *  FROM Distributions WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 2 AND Line_No = 2"));
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
}

TEST_P(Distributions, MissingLineWarnsUntilTheUserDeclines) {
    // Yes keeps the warning on and No ends it, so three reads of the same line give two boxes.
    // Unlike GetDistributionRow, this reader warns again for a pair it has already told.
    book.ui().addAnswers({"Yes", "No"});
    Line x = read(3, 2);
    EXPECT_EQ(x.account, 0);
    EXPECT_EQ(x.memo, "");
    EXPECT_EQ(x.amount, 0);
    EXPECT_EQ(x.disPtr, 0);
    read(3, 2);
    read(3, 2);
    const QStringList boxes = ledgertest::TakeBoxes(book.ui());
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[0].startsWith("No Distributions record found for Trans#= 3 line#= 2"));
}

TEST_P(Distributions, GuardsShowAndTheQueryStillRuns) {
    read(2, 101);
    EXPECT_EQ(ledgertest::TakeBoxes(book.ui()).first(), "Error: DISSQLRead with IDisLineNo > 100");
    EXPECT_TRUE(book.statements().contains(
        "SELECT *  FROM Distributions WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 2 AND Line_No = 101"));
    // Silences the missing-row warning but not the guards, so the whole list can be compared: one
    // read of transaction 0 shows its guard twice.
    bNoDisRowMessages = true;
    read(0, 1);
    EXPECT_EQ(ledgertest::TakeBoxes(book.ui()),
              (QStringList{"Error: DISSQLRead with LDisTransNo = 0", "Error: DISSQLRead with LDisTransNo = 0"}));
}

TEST_P(Distributions, ReadFromJoinedRowsAndPositioning) {
    RecordSetPtr rs;
    int found = 0;
    ledger::transactions::TRNSQLMonthRangeAccountExist(0, 0, 2004, 0, 0, 0, 4, 2, rs, found);
    rs->Close();
    // The transactions-by-account join carries Trans_No, Yr, Line_No, Dis_Ptr and the d_ names.
    RecordSetPtr base, full, filtered;
    ledger::transactions::TRNSQLMonthRangeActJoinExist(filtered, full, base, 1, 12, 2004, 1204, found);
    ASSERT_EQ(found, -1);
    // Rows of 1204: 1, 4, 2 (three lines), 3.
    rs = filtered;
    rs->setAbsolutePosition(3);
    const long remembered = rs->AbsolutePosition();
    Line x;
    GetDistributionRow(rs, 2, 1, remembered);
    DISSQLReadFromJoinRS(rs, 0, x.account, x.memo, x.amount, x.disPtr, 2, 1, 0);
    EXPECT_EQ(x.account, 400);
    EXPECT_EQ(x.disPtr, -1);
    GetDistributionRow(rs, 2, 3, remembered);
    DISSQLReadFromJoinRS(rs, 0, x.account, x.memo, x.amount, x.disPtr, 2, 3, 0);
    EXPECT_EQ(x.account, 402);
    EXPECT_EQ(x.amount, 4000);
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
    // A line past the last: the end, one warning per pair, zeros.
    GetDistributionRow(rs, 3, 2, 6);
    EXPECT_TRUE(rs->eof());
    DISSQLReadFromJoinRS(rs, 0, x.account, x.memo, x.amount, x.disPtr, 3, 2, 0);
    EXPECT_EQ(x.account, 0);
    EXPECT_EQ(x.amount, 0);
    GetDistributionRow(rs, 3, 2, 6);
    const QStringList boxes = ledgertest::TakeBoxes(book.ui());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("Error: GetDistributionRow EOF Reached missmatch for Trans No = 3 Line No =  2"));
    // From the end the search starts again at the remembered row.
    ASSERT_TRUE(rs->eof());
    GetDistributionRow(rs, 2, 3, remembered);
    ASSERT_FALSE(rs->eof());
    DISSQLReadFromJoinRS(rs, 0, x.account, x.memo, x.amount, x.disPtr, 2, 3, 0);
    EXPECT_EQ(x.account, 402);
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
    // A position that is no row of the set (the end's code -3, 0, one past the last) finds nothing and is told
    // like any search that reaches the end: once for the pair.
    for (const long position : {0L, -3L, 7L}) {
        // Row 2 lies before the wanted line at row 5, so a search from the current row would find
        // it. Ending at eof shows that a bad position is not replaced by the current row.
        rs->setAbsolutePosition(2);
        GetDistributionRow(rs, 2, 3, position);
        EXPECT_TRUE(rs->eof()) << position;
    }
    const QStringList outside = ledgertest::TakeBoxes(book.ui());
    ASSERT_EQ(outside.size(), 1);
    EXPECT_TRUE(outside[0].startsWith("Error: GetDistributionRow EOF Reached missmatch for Trans No = 2 Line No =  3"));
    // A mismatching row is reported and read all the same.
    rs->setAbsolutePosition(5);  // transaction 2, line 3
    DISSQLReadFromJoinRS(rs, 0, x.account, x.memo, x.amount, x.disPtr, 2, 2, 0);
    EXPECT_EQ(x.account, 402);
    const QStringList mismatch = ledgertest::TakeBoxes(book.ui());
    ASSERT_EQ(mismatch.size(), 1);
    EXPECT_TRUE(mismatch[0].startsWith("Error: DISSQLReadFromJoinRS SQLDISLineNo missmatch: \r\nIDisLineNo= 2 <> "
                                       "SQLDISLineNo=  3\r\nEntityNo= 3"));
}

TEST_P(Distributions, MissingMiddleLineEndsTheSearch) {
    book.exec({"DELETE FROM Distributions WHERE Trans_No = 2 AND Line_No = 2"});
    RecordSetPtr base, full, filtered;
    int found = 0;
    ledger::transactions::TRNSQLMonthRangeActJoinExist(filtered, full, base, 1, 12, 2004, 1204, found);
    // Rows: 1, 4, 2/1, 2/3, 3.
    GetDistributionRow(filtered, 2, 2, 3);
    EXPECT_TRUE(filtered->eof());
    EXPECT_EQ(ledgertest::TakeBoxes(book.ui()).size(), 1);
}

TEST_P(Distributions, FieldNamesAndPrimaryKeyStep) {
    EXPECT_EQ(DISFieldName(8, -1), "d_Amount");
    EXPECT_EQ(DISFieldName(11, 0), "");
    EXPECT_EQ(ledgertest::TakeBoxes(book.ui()), QStringList{"invalid Index 11 for DISFieldName$()"});
    EXPECT_TRUE(DISAliasedColumns().startsWith("d.Entity_No AS d_Entity_No,d.Dis_No AS d_Dis_No,"));
    // Built again without a key, so that the ALTER TABLE below has one to add; the four key
    // columns are NOT NULL, as a primary key needs.
    book.exec({"DROP TABLE Distributions",
               "CREATE TABLE Distributions (Entity_No INTEGER NOT NULL, Yr INTEGER NOT NULL, Trans_No INTEGER NOT "
               "NULL, Line_No INTEGER NOT NULL)"});
    book.statements();
    DISSQLAddPrimaryKey();
    EXPECT_TRUE(book.statements().contains(
        "ALTER TABLE Distributions ADD CONSTRAINT PrimaryKey PRIMARY KEY (Entity_No, Yr, Trans_No, Line_No )"));
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
}

// Runs each test once per backend, so the expected SQL text and boxes must be the same on both.
INSTANTIATE_TEST_SUITE_P(Backends, Distributions, testing::Values(Backend::Access, Backend::MySql),
                         ledgertest::BackendName);

}  // namespace
