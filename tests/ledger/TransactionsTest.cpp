/*
 * Runs the ledger::transactions queries and readers against a small book on the Access and MySql
 * backends, checking the SQL sent as well as the rows and values that come back. Entity and year
 * mostly reach the queries through GLOBAL, so set-up fills it before a test begins. A query fills
 * a recordset and a found flag, a reader unpacks rows into TransactionFields, and TRNSQLCloseRS
 * ends the recordset's use. The book also logs the SQL and collects message boxes, which the tests
 * take to prove what was sent and that nothing was reported.
 */
#include <gtest/gtest.h>

#include "LedgerFixture.h"
#include "SmallBook.h"
#include "db/SqlLiterals.h"
#include "ledger/DistributionsTable.h"
#include "ledger/TransactionsTable.h"

using namespace ledger::transactions;
using ledgertest::LedgerBook;
using platform::Backend;

namespace {

// The backend is the test parameter. gtest builds a new fixture for each test, so rows inserted or
// tables dropped by one test do not reach the next through the book member.
class Transactions : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        LEDGER_REQUIRE_BOOK(book);
        book.exec(ledgertest::SmallBookStatements());
        // GLOBAL outlives the fixture, and one test below moves the year to 2010, so both values
        // must be set again here.
        GLOBAL.IEntityNo = 3;
        GLOBAL.IYear = 2004;
        // Taking the log here drops the set-up statements, so later checks see what the test
        // itself sent.
        book.statements();
        book.ui().clearShown();
    }
    // Reads from the current row to the end and then closes the recordset, so the caller must run
    // a query again before reading more. The flag starts at -1 to let the first read happen.
    QList<long> transNos(RecordSetPtr& rs) {
        QList<long> out;
        int found = -1;
        while (found) {
            TransactionFields t;
            TRNSQLReadNext(rs, t, found);
            // The read that meets the end sets found to 0 and fills nothing, so its untouched
            // fields must not be added.
            if (found) out << t.transNo;
        }
        TRNSQLCloseRS(rs);
        return out;
    }
    LedgerBook book{GetParam()};
};

TEST_P(Transactions, ReadByKeyUnpacksStatusDisNoAndCents) {
    struct Case {
        long trans;
        int status;
        QString letter;
        long disNo;
        double amount;
    };
    // Amounts come back as whole cents held in a double, which is why exact comparison works.
    const QList<Case> cases = {{1, 2, "C", 0, -5012},  // -50.125: the half goes to the even neighbour
                               {2, 4, "O", 1, 10000},
                               {3, 4, "O", 0, 2000},   // stored Dis_No -32767
                               {4, 2, "C", -5, 0}};    // stored status 16
    for (const Case& c : cases) {
        TransactionFields t;
        TRNSQLRead(c.trans, t);
        EXPECT_EQ(t.status, c.status) << c.trans;
        EXPECT_EQ(t.statusLetter, c.letter) << c.trans;
        EXPECT_EQ(t.disNo, c.disNo) << c.trans;
        EXPECT_EQ(t.amount, c.amount) << c.trans;
    }
    TransactionFields t;
    TRNSQLRead(3, t);
    EXPECT_EQ(t.journalNo, 305);
    EXPECT_EQ(t.checkNo, 1002);
    EXPECT_EQ(t.payNo, 25);
    EXPECT_EQ(t.mth, 4);
    EXPECT_EQ(t.accountNo, 1204);
    EXPECT_EQ(t.invMemoNo, 31);
    EXPECT_EQ(db::PackedDateToDate(t.transDate), QDate(2004, 4, 2));
    // The list is searched for a whole statement, so spacing counts too, including the two blanks
    // after the asterisk.
    EXPECT_TRUE(book.statements().contains("SELECT *  FROM Transactions WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 3"));
    TransactionFields missing;
    // A value is planted beforehand to show that a failed lookup by key clears the fields;
    // TRNSQLReadNext at the end of a recordset leaves them alone instead.
    missing.journalNo = 5;
    TRNSQLRead(77, missing);
    EXPECT_EQ(missing.journalNo, 0);
    EXPECT_EQ(missing.amount, 0);
    EXPECT_EQ(missing.statusLetter, "X");
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
    EXPECT_EQ(TransactionStatusLetter(TransactionStatus(-1)), "C");
    EXPECT_EQ(TransactionStatusLetter(TransactionStatus(3)), "*");
    EXPECT_EQ(TransactionStatusLetter(TransactionStatus(0)), "X");
}

TEST_P(Transactions, MonthRangesAndPayeeFilters) {
    RecordSetPtr rs;
    int found = 0;
    // Zeros switch the filters off: no month limit, no account, no payee.
    TRNSQLMonthRangeExist(0, 0, 0, 0, rs, found);
    EXPECT_EQ(found, -1);
    EXPECT_EQ(transNos(rs), (QList<long>{1, 4, 2, 3}));  // by month, then number
    // The -1 is not matched literally: transaction 2, which it finds, reads back with payNo -7.
    TRNSQLMonthRangeExist(0, 0, 0, -1, rs, found);
    EXPECT_EQ(transNos(rs), (QList<long>{2}));
    TRNSQLMonthRangeExist(0, 0, 0, 25, rs, found);
    EXPECT_EQ(transNos(rs), (QList<long>{1, 3}));
    // Transaction 1 also has register 1204, but it belongs to January and drops out; 4 is from
    // February and 2 from March, hence this order.
    TRNSQLMonthRangeExist(2, 3, 1204, 0, rs, found);
    EXPECT_EQ(transNos(rs), (QList<long>{4, 2}));
    TRNSQLMonthRangeExist(5, 12, 0, 0, rs, found);
    EXPECT_EQ(found, 0);
    TransactionFields t;
    t.transNo = 42;
    // Starts nonzero so that the 0 expected below can only come from the call.
    int f = 5;
    TRNSQLReadNext(rs, t, f);
    EXPECT_EQ(f, 0);
    EXPECT_EQ(t.transNo, 42) << "at the end nothing is touched";
    TRNSQLCloseRS(rs);
    TRNSQLRangeExistAllYears(1204, 0, rs, found);
    // The year 2004 has just four transactions, so a count of five shows that the year in GLOBAL
    // does not limit this query.
    EXPECT_EQ(rs->RecordCount(), 5);
    TRNSQLCloseRS(rs);
}

TEST_P(Transactions, WithLinesStatementRowsAndAliases) {
    GLOBAL.IEntityNo = 3;
    RecordSetPtr rs;
    int found = 0;
    TRNSQLMonthRangeExistWithDis(1, 3, 0, 0, rs, found);
    // The conditions on the lines stand in the ON clause. In the WHERE clause they would reject
    // the null line columns of a transaction without lines, and 1 and 4 would vanish from the
    // result.
    const QString expected =
        "SELECT " + TRNAliasedColumns() + "," + ledger::distributions::DISAliasedColumns() +
        " FROM Transactions t LEFT JOIN Distributions d ON ( t.Trans_No=d.Trans_No AND d.Entity_No = 3 AND d.Yr = "
        "2004 AND d.Line_No > 0 ) WHERE t.Entity_No = 3 AND t.Mth >= 1 AND t.Mth <= 3 AND t.Yr = 2004 ORDER BY "
        "t.Mth, t.Trans_No, d.Line_No";
    EXPECT_TRUE(book.statements().contains(expected));
    EXPECT_TRUE(TRNAliasedColumns().startsWith("t.Entity_No AS t_Entity_No,t.Trans_No AS t_Trans_No,"));
    EXPECT_TRUE(TRNAliasedColumns().endsWith(",t.InvMemo_No AS t_InvMemo_No"));
    // 1 (no lines), 4 (no lines), 2 with three lines.
    QList<QPair<long, long>> rows;
    while (!rs->eof()) {
        TransactionFields t;
        int f = 0;
        // The last argument, -1, selects the t_ column names. This reader does not advance, so the
        // line reader below sees the same row and MoveNext is left to the loop.
        TRNSQLReadFromRS(rs, t, f, -1);
        long account = 0, disPtr = 0;
        QString memo;
        // Starts at -1 so that the 0 checked for transaction 1 proves the reader writes an amount
        // even when the row has no line.
        double amount = -1;
        ledger::distributions::DISSQLReadFromJoinRS(rs, 0, account, memo, amount, disPtr, t.transNo,
                                        static_cast<int>(db::GetFieldLong("d_Line_No", rs)), -1);
        rows << qMakePair(t.transNo, account);
        if (t.transNo == 2 && account == 0) {
            EXPECT_EQ(memo, "a memo line");
        }
        if (t.transNo == 1) {
            EXPECT_EQ(amount, 0);
        }
        rs->MoveNext();
    }
    // Account 0 has two sources here: for 1 and 4 there is no line at all, while {2, 0} is the
    // memo line, placed between 400 and 402 by its line number.
    EXPECT_EQ(rows, (QList<QPair<long, long>>{{1, 0}, {4, 0}, {2, 400}, {2, 0}, {2, 402}}));
    TRNSQLCloseRS(rs);
}

// The narrow query of the period's lines gives the rows of the full one, with the same values in the columns it
// keeps; ordered by month, transaction and line (no line first) they come in the full one's order.
TEST_P(Transactions, LinesQueryKeepsTheRowsAndValuesOfTheFullOne) {
    // The names are compared as a list, so their order in the narrow query matters as well.
    const QStringList kept = {"t_Trans_No", "t_Mth",        "t_Journal_No", "t_Check_No", "t_Pay_No",
                              "t_Trans_Date", "t_Status",   "t_Amount",     "t_Account_No", "t_Dis_No",
                              "t_InvMemo_No", "d_Dis_No",   "d_Account_No", "d_Amount",   "d_Memos", "d_Line_No"};
    for (const auto& [from, to] : {std::pair{1, 3}, std::pair{0, 0}, std::pair{4, 12}}) {
        RecordSetPtr full, narrow;
        int foundFull = 0, foundNarrow = 0;
        TRNSQLMonthRangeExistWithDis(from, to, 0, 0, full, foundFull);
        TRNSQLMonthRangeLinesExist(from, to, narrow, foundNarrow);
        EXPECT_EQ(foundNarrow, foundFull) << from;
        ASSERT_EQ(narrow->fieldNames(), kept);
        ASSERT_EQ(narrow->RecordCount(), full->RecordCount()) << from;
        // The narrow rows are not assumed to arrive in order. Sorting these keys gives the full
        // query's order, and the row number at the end leads back to the record; -1 sorts a
        // missing line ahead of real ones, which start above 0.
        std::vector<std::tuple<long, long, long, long>> order;  // month, transaction, line (-1: none), row
        for (long r = 1; r <= narrow->RecordCount(); ++r) {
            narrow->setAbsolutePosition(r);
            const QVariant line = narrow->Field("d_Line_No");
            order.emplace_back(narrow->Field("t_Mth").toLongLong(), narrow->Field("t_Trans_No").toLongLong(),
                               line.isNull() ? -1 : line.toLongLong(), r);
        }
        std::sort(order.begin(), order.end());
        // The full recordset steps forward one row at a time while the narrow one jumps to the
        // matching row. The equal counts asserted above keep the two in step.
        for (const auto& key : order) {
            ASSERT_FALSE(full->eof());
            narrow->setAbsolutePosition(std::get<3>(key));
            for (const QString& name : kept)
                EXPECT_EQ(narrow->Field(name), full->Field(name)) << name.toStdString() << " " << from;
            TransactionFields a, b;
            int f = 0;
            TRNSQLReadFromRS(full, a, f, -1);
            TRNSQLReadFromRS(narrow, b, f, -1);
            // The year is left out of the comparison because the narrow query does not carry that
            // column.
            EXPECT_EQ(std::tie(a.transNo, a.journalNo, a.transDate, a.checkNo, a.payNo, a.mth, a.status, a.disNo,
                               a.accountNo, a.amount, a.invMemoNo, a.statusLetter),
                      std::tie(b.transNo, b.journalNo, b.transDate, b.checkNo, b.payNo, b.mth, b.status, b.disNo,
                               b.accountNo, b.amount, b.invMemoNo, b.statusLetter));
            full->MoveNext();
        }
        TRNSQLCloseRS(full);
        TRNSQLCloseRS(narrow);
    }
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
}

// With an account the query gives the transactions that touch it (its register's, those posted to it, those with a
// line to it), each with all its lines. From the small book of 2004: 1204 is the register of 1, 2 and 4 and the
// other side of 2 and 3 (3 also has a line to it); 400 and 402 are lines of the split 2 (three lines with its memo
// line); 401 is the other side of 1; 305 the register of 3; no transaction touches 999.
TEST_P(Transactions, LinesQueryOfOneAccountGivesItsTransactionsWithAllTheirLines) {
    // The account picks transactions, not lines: 400 is on one line of transaction 2, yet all
    // three are expected.
    const std::vector<std::pair<long, QList<QPair<long, long>>>> cases = {
        {1204, {{1, -1}, {2, 1}, {2, 2}, {2, 3}, {3, 1}, {4, -1}}},
        {400, {{2, 1}, {2, 2}, {2, 3}}},
        {402, {{2, 1}, {2, 2}, {2, 3}}},
        {401, {{1, -1}}},
        {305, {{3, 1}}},
        {999, {}},
    };
    for (const auto& [account, expected] : cases) {
        RecordSetPtr rs;
        int found = 0;
        TRNSQLMonthRangeLinesExist(0, 0, rs, found, account);
        QList<QPair<long, long>> rows;  // transaction, line (-1: none)
        // The checks on rs let the loop pass over a query that leaves no open recordset, as may
        // happen for account 999.
        for (long r = 1; rs && rs->isOpen() && r <= rs->RecordCount(); ++r) {
            rs->setAbsolutePosition(r);
            const QVariant line = rs->Field("d_Line_No");
            rows << qMakePair(long(rs->Field("t_Trans_No").toLongLong()), line.isNull() ? -1L : long(line.toLongLong()));
        }
        // Row order is not part of what is tested here, so both sides are compared sorted.
        std::sort(rows.begin(), rows.end());
        EXPECT_EQ(rows, expected) << account;
        EXPECT_EQ(found != 0, !expected.isEmpty()) << account;
        TRNSQLCloseRS(rs);
    }
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
}

TEST_P(Transactions, SkipToNextTransactionPassesItsLines) {
    RecordSetPtr rs;
    int found = 0;
    TRNSQLMonthRangeAccountExist(0, 0, 2004, 0, 0, 0, 4, 2, rs, found);  // one row per line
    // Rows: 1, 4, 2, 2, 2, 3.
    rs->setAbsolutePosition(3);
    // Row 3 is the first of transaction 2's three rows; the skip passes rows 4 and 5 and stops on
    // row 6, transaction 3. Skipping again from there runs off the end and gives found 0.
    TRNSQLSkipToNextTrans(rs, found);
    EXPECT_EQ(found, -1);
    EXPECT_EQ(db::GetFieldLong("Trans_No", rs), 3);
    TRNSQLSkipToNextTrans(rs, found);
    EXPECT_EQ(found, 0);
    EXPECT_TRUE(rs->eof());
    TRNSQLCloseRS(rs);
}

TEST_P(Transactions, NotClearedThroughAMonthIncludesEarlierYears) {
    // Both added rows lie within the period but are stored with a status below 4, so neither may
    // appear in the result.
    book.exec({"INSERT INTO Transactions (Entity_No, Trans_No, Yr, Mth, Status, Amount) VALUES (3, 5, 2004, 3, 2, 1)",
               "INSERT INTO Transactions (Entity_No, Trans_No, Yr, Mth, Status, Amount) VALUES (3, 6, 2004, 3, 1, 1)"});
    RecordSetPtr rs;
    int found = 0;
    TRNSQLNotClearedThruExist(3, 2004, 0, 0, 8, 2, rs, found);
    QList<QPair<int, long>> seen;
    while (found) {
        TransactionFields t;
        // The result spans years and number 1 exists in both 2003 and 2004, so the year has to be
        // read along with the number to tell them apart.
        TRNSQLReadNextFull(rs, t, found);
        if (found) seen << qMakePair(t.year, t.transNo);
    }
    // Transaction 4 is stored with status 16: the query selects by the stored value (16 >= 4).
    EXPECT_EQ(seen, (QList<QPair<int, long>>{{2003, 1}, {2004, 4}, {2004, 2}}));
    TRNSQLCloseRS(rs);
}

TEST_P(Transactions, AccountQueryStatementAndRows) {
    RecordSetPtr rs;
    int found = 0;
    TRNSQLMonthRangeAccountExist(1, 12, 2004, 0, 0, 1204, 4, 2, rs, found);
    EXPECT_TRUE(book.statements().contains(
        "SELECT Transactions.Trans_No, Transactions.Journal_No, Transactions.Trans_Date, Transactions.Check_No, "
        "Transactions.Pay_No, Transactions.Mth, Transactions.Status, Transactions.Dis_No, Transactions.Account_No, "
        "Transactions.Amount, Transactions.InvMemo_No, Transactions.Yr FROM Transactions LEFT OUTER JOIN (SELECT * "
        "FROM Distributions WHERE Entity_No = 3 AND Yr = 2004) d ON Transactions.Trans_No = d.Trans_No WHERE "
        "Transactions.Entity_No = 3 AND Mth >= 1 AND Mth <= 12 AND Transactions.Yr = 2004 AND "
        "(Transactions.Account_No = 1204 OR Transactions.Journal_No = 1204 OR d.Account_No = 1204 )  ORDER BY "
        "Transactions.Mth, Transactions.Trans_No"));
    // 1 (register 1204), 4 (register), 2 once per line (register and posted), 3 (posted and its line on 1204).
    EXPECT_EQ(transNos(rs), (QList<long>{1, 4, 2, 2, 2, 3}));
    // The account condition is tested on each joined row. Transaction 2 matches 1204 by its
    // register on all three rows, but 402 on a single line, so it comes back once;
    // TRNSQLMonthRangeLinesExist would return all its lines.
    TRNSQLMonthRangeAccountExist(1, 12, 2004, 0, 0, 402, 4, 2, rs, found);
    EXPECT_EQ(transNos(rs), (QList<long>{2}));
}

TEST_P(Transactions, HighestNumberAndFieldNames) {
    EXPECT_EQ(MAXTRNNo(), 4);
    EXPECT_TRUE(book.statements().contains("SELECT MAX(Trans_No) FROM Transactions WHERE Entity_No = 3 AND Yr = 2004"));
    GLOBAL.IYear = 2010;
    // No rows exist for 2010, so MAX yields null in SQL, and the function turns that into 0.
    EXPECT_EQ(MAXTRNNo(), 0);
    EXPECT_EQ(TRNFieldName(2, -1), "t_Trans_No");
    // An index outside the column list gives an empty name and a message box, which the next check
    // takes. Counting starts at 1, with Entity_No first and Trans_No second.
    EXPECT_EQ(TRNFieldName(15, 0), "");
    EXPECT_EQ(ledgertest::TakeBoxes(book.ui()), QStringList{"invalid Index 15 for TRNFieldName$()"});
    EXPECT_EQ(TRNSQLKey(3, 2004, 118), "Entity_No = 3 AND Yr = 2004 AND Trans_No = 118");
}

TEST_P(Transactions, ReadFromCallersRecordSetKeepsItsPosition) {
    RecordSetPtr rs;
    int found = 0;
    TRNSQLMonthRangeExist(0, 0, 0, 0, rs, found);
    // In the order 1, 4, 2, 3 this is transaction 2, whose register and payee are expected below.
    rs->setAbsolutePosition(3);
    // Empties the log of the range query's own SELECT; otherwise the check for no second query
    // would fail.
    book.statements();
    TransactionFields t;
    // With the caller's recordset passed in, the current row is read and the transaction number 0
    // is not looked up.
    TRNSQLRead(0, t, rs, -1);
    EXPECT_EQ(t.journalNo, 1204);
    EXPECT_EQ(t.payNo, -7);
    EXPECT_EQ(rs->AbsolutePosition(), 3);
    EXPECT_TRUE(book.statements().filter("SELECT").isEmpty()) << "no second query";
    TRNSQLCloseRS(rs);
}

TEST_P(Transactions, PrimaryKeyStep) {
    // The table is rebuilt without a key so that the step has one to add. Its three columns are
    // NOT NULL, as primary key columns must be.
    book.exec({"DROP TABLE Transactions",
               "CREATE TABLE Transactions (Entity_No INTEGER NOT NULL, Trans_No INTEGER NOT NULL, Yr INTEGER NOT NULL)"});
    book.statements();
    TRNSQLAddPrimaryKey();
    EXPECT_TRUE(book.statements().contains(
        "ALTER TABLE Transactions ADD CONSTRAINT PrimaryKey PRIMARY KEY (Entity_No, Trans_No, Yr )"));
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
}

// The TEST_P bodies run once per backend listed here; a further backend needs an entry in this
// list to be covered.
INSTANTIATE_TEST_SUITE_P(Backends, Transactions, testing::Values(Backend::Access, Backend::MySql),
                         ledgertest::BackendName);

}  // namespace
