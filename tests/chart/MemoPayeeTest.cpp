// Memo payees (table MemoPayees): the names transactions with a negative Pay_No show.
#include <gtest/gtest.h>

#include "ChartBook.h"
#include "app/CommonArea.h"
#include "app/TaxCodes.h"
#include "chart/MemoPayeeTable.h"
#include "chart/TaxCodeLinks.h"
#include "db/SqlExecutor.h"

using namespace chart::memo_payees;
using charttest::ChartBook;
using platform::Backend;
using platform::RecordSetPtr;

namespace {

// Entity 3 holds one row for each kind of name the lookup can meet: a real one, the same number in
// a second year, an empty one, a NULL and one of blanks. Numbers are stored positive here, while
// the tests ask with the negative Pay_No of a transaction.
class MemoPayees : public charttest::EmptyBookTest {
protected:
    void SetUp() override {
        CHART_REQUIRE_BOOK(book);
        book.exec({"INSERT INTO MemoPayees (Entity_No, Memo_Pay_No, Yr, Memo_Pay_Name) VALUES (3, 7, 2005, "
                   "'Church Bake Sale')",
                   "INSERT INTO MemoPayees (Entity_No, Memo_Pay_No, Yr, Memo_Pay_Name) VALUES (3, 7, 2006, 'Other "
                   "year')",
                   "INSERT INTO MemoPayees (Entity_No, Memo_Pay_No, Yr, Memo_Pay_Name) VALUES (3, 8, 2005, '')",
                   "INSERT INTO MemoPayees (Entity_No, Memo_Pay_No, Yr, Memo_Pay_Name) VALUES (3, 9, 2005, NULL)",
                   "INSERT INTO MemoPayees (Entity_No, Memo_Pay_No, Yr, Memo_Pay_Name) VALUES (3, 10, 2005, '    ')"});
        GLOBAL.IEntityNo = 3;
        // Reading the statement list also empties it, so a test sees what it caused itself and
        // nothing from the setup.
        book.statements();
    }
};

TEST_P(MemoPayees, NamesOfTheTransactionsYear) {
    // The sign is turned before the query, so -7 looks for Memo_Pay_No 7. The year belongs to the
    // key: the same number gives another name in 2006.
    EXPECT_EQ(MemoPayeeName(-7, 2005), "Church Bake Sale");
    EXPECT_EQ(MemoPayeeName(-7, 2006), "Other year");
    EXPECT_EQ(MemoPayeeName(-6, 2005), "Memo Payee");  // no such row
    EXPECT_EQ(MemoPayeeName(-8, 2005), "Memo Payee");  // blank name
    EXPECT_EQ(MemoPayeeName(-9, 2005), "Memo Payee");  // NULL name
    EXPECT_EQ(MemoPayeeName(-10, 2005), "Memo Payee");  // a name of blanks only is no name
    EXPECT_EQ(book.statements().first(), "SELECT *  FROM MemoPayees WHERE Entity_No = 3 AND Yr = 2005 AND Memo_Pay_No = 7");
    EXPECT_TRUE(book.boxTexts().isEmpty());
    // The module's record set is released after a lookup and holds no open rows between calls.
    EXPECT_FALSE(Module().rs);
}

TEST_P(MemoPayees, YearZeroAndNegativeNumbersAreReportedButNotFatal) {
    // Year 0 is reported in a box, and the caller still gets the default name. The box says 7, not
    // -7, because the sign has been turned before the check.
    EXPECT_EQ(MemoPayeeName(-7, 0), "Memo Payee");
    EXPECT_EQ(book.boxTexts(), QStringList({"Invalid ITrnYear= 0 in MemoPayeeSQLRead for Memo Payee# 7"}));
    // The reader itself expects the positive number. Given -7 it reports "Memo Payee <0" followed
    // by the number, still runs the query with -7, finds no row and overwrites "unset" with an
    // empty name. The default text "Memo Payee" therefore comes from MemoPayeeName, not from the
    // reader.
    QString name = "unset";
    MemoPayeeSQLRead(-7, 2005, name);
    EXPECT_EQ(name, "");
    EXPECT_EQ(book.boxTexts(), QStringList({"Memo Payee <0-7"}));
    EXPECT_EQ(book.statements().last(), "SELECT *  FROM MemoPayees WHERE Entity_No = 3 AND Yr = 2005 AND Memo_Pay_No = -7");
}

TEST_P(MemoPayees, CallersRowServesWithoutAQuery) {
    RecordSetPtr rs;
    long error = 0;
    // Two rows match, 2005 first and 2006 second, so a single MoveNext stands on "Other year".
    db::ExecuteSQL("SELECT Memo_Pay_Name FROM MemoPayees WHERE Memo_Pay_No = 7 ORDER BY Yr", rs, error);
    rs->MoveNext();  // on 2006's row
    book.statements();
    // With flag -1 the current row is taken as it is: 2005 is asked for, yet the name of the 2006
    // row comes back. The caller must have placed the record set, and its position stays at 2.
    EXPECT_EQ(MemoPayeeName(-7, 2005, rs, -1), "Other year");
    EXPECT_TRUE(book.statements().isEmpty());
    EXPECT_EQ(rs->AbsolutePosition(), 2);
}

TEST_P(MemoPayees, ColumnNamesAndPrimaryKey) {
    EXPECT_EQ(MemoPayeeFieldName(4), "Memo_Pay_Name");
    // Index 4 is the last column. One past it gives an empty name and a box instead of a failure.
    EXPECT_EQ(MemoPayeeFieldName(5), "");
    EXPECT_EQ(book.boxTexts(), QStringList({"invalid Index 5 for MemoPayeeFieldName$()"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, MemoPayees, testing::Values(Backend::Access, Backend::MySql),
                         charttest::BackendName);

using SampleMemoPayees = charttest::SampleBookTest;

TEST_P(SampleMemoPayees, TheHouseholdsOneOffPayees) {
    CHART_REQUIRE_BOOK(book);
    // Every year: the raffle in May (memo payee 1), the farm stand in August (2).
    RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL("SELECT Pay_No, Mth FROM Transactions WHERE Entity_No = 1 AND Yr = 2007 AND Pay_No < 0 "
                          "ORDER BY Mth",
                          rs, error);
    // Stops the test here if the count differs, since the steps below rely on a second row.
    ASSERT_EQ(rs->RecordCount(), 2);
    // Pay_No goes in with its stored negative sign, as MemoPayeeName expects.
    EXPECT_EQ(MemoPayeeName(rs->Field("Pay_No").toInt(), 2007), "Spring Gala Raffle");
    rs->MoveNext();
    EXPECT_EQ(MemoPayeeName(rs->Field("Pay_No").toInt(), 2007), "Corner Farm Stand");
    EXPECT_TRUE(book.boxTexts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Backends, SampleMemoPayees, testing::Values(Backend::Access, Backend::MySql),
                         charttest::BackendName);

}  // namespace

// The transaction reports' payee name goes through the real payee and memo-payee readers.
class TransactionPayeeName : public charttest::EmptyBookTest {};

TEST_P(TransactionPayeeName, PayeesAndMemoPayeesByTheirReaders) {
    CHART_REQUIRE_BOOK(book);
    book.exec({"INSERT INTO MemoPayees (Entity_No, Memo_Pay_No, Yr, Memo_Pay_Name) VALUES (3, 7, 2005, 'Bake Sale')",
               "INSERT INTO Payee (Pay_Name, Pay_No, Pay_For, Entity_No, Address_No) VALUES ('O''Neil Hardware', 12, "
               "'tools', 3, 0)"});
    GLOBAL.IEntityNo = 3;
    // The links are set before the first call so that GetTrnPayName reaches the chart's own
    // readers.
    app::links() = chart::ProgramTaxCodeLinks();
    app::GetTrnPayName(-7, 2005, nullptr, 0);
    EXPECT_EQ(GLOBAL.sPayName, "Bake Sale");
    // A memo payee has a name but no purpose, so sPayFor is empty. The ordinary payee below then
    // fills it.
    EXPECT_EQ(GLOBAL.sPayFor, "");
    app::GetTrnPayName(12, 2005, nullptr, 0);
    EXPECT_EQ(GLOBAL.lPayNo, 12);
    // Trimmed, so padding of the stored text does not matter. The doubled quote in the INSERT is
    // SQL's escape for one apostrophe.
    EXPECT_EQ(GLOBAL.sPayName.trimmed(), "O'Neil Hardware");
    EXPECT_EQ(GLOBAL.sPayFor.trimmed(), "tools");
    EXPECT_TRUE(book.boxTexts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Backends, TransactionPayeeName, testing::Values(Backend::Access, Backend::MySql),
                         charttest::BackendName);
