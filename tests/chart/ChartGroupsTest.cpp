// The headings of the chart of accounts (table COA) and the master chart (table MCA).
#include <gtest/gtest.h>

#include "ChartBook.h"
#include "app/CommonArea.h"
#include "chart/ChartGroupsTable.h"
#include "chart/MasterChartTable.h"

using namespace chart::chart_groups;
using namespace chart::master_chart;
using charttest::ChartBook;
using platform::Backend;
using platform::RecordSetPtr;

namespace {

// One heading as the readers hand it back. The defaults (-1 and "unset") occur in no fixture row,
// so a field that a reader left alone can be told from one it set to 0 or "".
struct Heading {
    int32_t number = -1, code = -1;
    QString name = "unset";
    int16_t type = -1, format = -1, tax = -1;
    bool operator==(const Heading&) const = default;
};

// GoogleTest prints both sides of a failed comparison through this operator; without it a Heading
// would show up as raw bytes.
std::ostream& operator<<(std::ostream& os, const Heading& h) {
    return os << h.number << " " << h.code << " " << h.name.toStdString() << " " << h.type << " " << h.format << " "
              << h.tax;
}

// The base class builds a new book with empty tables for each test and back-end, so rows changed
// or tables dropped by one test don't reach the next.
class ChartGroups : public charttest::EmptyBookTest {
protected:
    void SetUp() override {
        CHART_REQUIRE_BOOK(book);
        // Entity 3: headings 7, 2 and 5 (stored in that order); entity 4: one heading.
        book.exec({"INSERT INTO COA (Group_No, Group_Name, Account_Code, Format_Type, Tax_Code, Group_Type, Entity_No) "
                   "VALUES (7, 'Expenses   ', 30000, 0, 0, 1, 3)",
                   "INSERT INTO COA (Group_No, Group_Name, Account_Code, Format_Type, Tax_Code, Group_Type, Entity_No) "
                   "VALUES (2, 'Cash', 100, 2, 0, 2, 3)",
                   "INSERT INTO COA (Group_No, Group_Name, Account_Code, Format_Type, Tax_Code, Group_Type, Entity_No) "
                   "VALUES (5, 'O''Brien Fees', 31500, 4, 75, 3, 3)",
                   "INSERT INTO COA (Group_No, Group_Name, Account_Code, Format_Type, Tax_Code, Group_Type, Entity_No) "
                   "VALUES (1, 'Other entity', 1, 1, 1, 1, 4)",
                   "INSERT INTO MCA (MCA_No, Group_Name, Account_Code, Format_Type, Tax_Code, Group_Type) VALUES "
                   "(30, 'Checking', 102, 2, 0, 4)",
                   "INSERT INTO MCA (MCA_No, Group_Name, Account_Code, Format_Type, Tax_Code, Group_Type) VALUES "
                   "(10, 'ASSETS', 0, 0, 0, 1)",
                   "INSERT INTO MCA (MCA_No, Group_Name, Account_Code, Format_Type, Tax_Code, Group_Type) VALUES "
                   "(20, 'Cash', 100, 0, 0, 2)"});
        // The readers take the entity from the common area, not from a parameter, so the tests
        // choose it here.
        GLOBAL.IEntityNo = 3;
        // Discards whatever has been traced so far, because the tests compare complete statement
        // lists.
        book.statements();
    }
    // Follows the call order the readers need: the range call opens rs and tells whether there is
    // a first row, read-next delivers a row or turns found off, and the close call resets rs to
    // null. Entity 3 with its three headings takes four read-nexts, the last of which delivers
    // nothing; that is why found is tested again before a row is kept.
    std::vector<Heading> walkGroups(bool byCode) {
        RecordSetPtr rs;
        bool found = false;
        byCode ? GRPSQLRangeExistByCode(rs, found) : GRPSQLRangeExist(rs, found);
        std::vector<Heading> out;
        while (found) {
            Heading h;
            GRPSQLReadNext(rs, h.number, h.code, h.name, h.type, h.format, h.tax, found);
            if (found) out.push_back(h);
        }
        GRPSQLCloseRS(rs);
        EXPECT_FALSE(rs);
        return out;
    }
    // Same protocol as walkGroups, for a table that has no entity column.
    std::vector<Heading> walkMaster() {
        RecordSetPtr rs;
        bool found = false;
        MCASQLRangeExist(rs, found);
        std::vector<Heading> out;
        while (found) {
            Heading h;
            MCASQLReadNext(rs, h.number, h.code, h.name, h.type, h.format, h.tax, found);
            if (found) out.push_back(h);
        }
        MCASQLCloseRS(rs);
        return out;
    }
};

TEST_P(ChartGroups, WalkReturnsTheEntitysHeadingsInNumberOrder) {
    const std::vector<Heading> expected{{2, 100, "Cash", 2, 2, 0},
                                        {5, 31500, "O'Brien Fees", 3, 4, 75},
                                        {7, 30000, "Expenses   ", 1, 0, 0}};
    EXPECT_EQ(walkGroups(false), expected);
    // Codes 100, 30000 and 31500 belong to headings 2, 7 and 5, so the last two change places.
    const std::vector<Heading> byCode{expected[0], expected[2], expected[1]};
    EXPECT_EQ(walkGroups(true), byCode);
    // One statement for each walk: reading rows and closing the record set add none.
    EXPECT_EQ(book.statements(), QStringList({"SELECT * FROM COA WHERE Entity_No = 3 ORDER BY Group_No",
                                              "SELECT * FROM COA WHERE Entity_No = 3 ORDER BY Account_Code"}));
    // A read-next at the end changes nothing.
    RecordSetPtr rs;
    bool found = false;
    GRPSQLRangeExist(rs, found);
    Heading h;
    // These reads deliver headings 2, 5 and 7. After the third, found is still true; the end shows
    // only on the fourth read, which must leave heading 7's values in h.
    for (int i = 0; i < 3; ++i) GRPSQLReadNext(rs, h.number, h.code, h.name, h.type, h.format, h.tax, found);
    const Heading last = h;
    GRPSQLReadNext(rs, h.number, h.code, h.name, h.type, h.format, h.tax, found);
    EXPECT_FALSE(found);
    EXPECT_EQ(h, last);
    GRPSQLCloseRS(rs);
}

TEST_P(ChartGroups, EntityWithoutHeadingsFindsNothing) {
    GLOBAL.IEntityNo = 9;
    RecordSetPtr rs;
    // Starts as true so that the range call has to clear it itself.
    bool found = true;
    GRPSQLRangeExist(rs, found);
    EXPECT_FALSE(found);
    GRPSQLCloseRS(rs);
    EXPECT_TRUE(walkGroups(false).empty());
}

TEST_P(ChartGroups, SingleReadsAndExistence) {
    Heading h;
    GRPSQLRead(5, h.code, h.name, h.type, h.format, h.tax);
    // The number is an input of this reader and is not handed back, so the field keeps its default
    // of -1.
    EXPECT_EQ(h, (Heading{-1, 31500, "O'Brien Fees", 3, 4, 75}));
    // There is no heading 6. Reusing h, which still holds heading 5, shows that a miss clears the
    // fields instead of leaving the old values.
    GRPSQLRead(6, h.code, h.name, h.type, h.format, h.tax);
    EXPECT_EQ(h, (Heading{-1, 0, "", 0, 0, 0}));
    EXPECT_EQ(GRPSQLReadName(7), "Expenses   ");
    // The code goes in and comes back: it stays 100 when the heading is found, while the unknown
    // 555 further down returns as 0.
    int32_t code = 100, number = -1;
    GRPSQLReadByCode(code, h.name, h.type, h.format, h.tax, number);
    EXPECT_EQ(number, 2);
    EXPECT_EQ(code, 100);
    EXPECT_EQ(h.name, "Cash");
    code = 555;
    GRPSQLReadByCode(code, h.name, h.type, h.format, h.tax, number);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(h.name, "");
    EXPECT_TRUE(GRPSQLExist(2));
    EXPECT_FALSE(GRPSQLExist(1));  // heading 1 belongs to entity 4
    EXPECT_TRUE(GRPSQLCodeExist(31500));
    // Code 1 is stored too, but for entity 4, so this search must be limited by entity as well.
    EXPECT_FALSE(GRPSQLCodeExist(1));
    // Nine calls give nine statements. The existence checks fetch just the column they search by,
    // the other readers the whole row.
    EXPECT_EQ(book.statements(),
              QStringList({"SELECT * FROM COA WHERE Entity_No = 3 AND Group_No = 5",
                           "SELECT * FROM COA WHERE Entity_No = 3 AND Group_No = 6",
                           "SELECT * FROM COA WHERE Entity_No = 3 AND Group_No = 7",
                           "SELECT * FROM COA WHERE Entity_No = 3 AND Account_Code = 100",
                           "SELECT * FROM COA WHERE Entity_No = 3 AND Account_Code = 555",
                           "SELECT Group_No FROM COA WHERE Entity_No = 3 AND Group_No = 2",
                           "SELECT Group_No FROM COA WHERE Entity_No = 3 AND Group_No = 1",
                           "SELECT Account_Code FROM COA WHERE Entity_No = 3 AND Account_Code = 31500",
                           "SELECT Account_Code FROM COA WHERE Entity_No = 3 AND Account_Code = 1"}));
    EXPECT_TRUE(book.boxTexts().isEmpty());
    // The single reads must not leave the module's shared record set open behind them.
    EXPECT_FALSE(chart::chart_groups::Module().rs);
}

TEST_P(ChartGroups, ColumnNamesAndTheInvalidIndexBoxes) {
    EXPECT_EQ(GRPFieldName(2), "Group_Name");
    EXPECT_EQ(GRPFieldName(7), "Entity_No");
    // Column positions count from 1, so 0 is out of range. Such a position gives an empty name and
    // a box, not an exception.
    EXPECT_EQ(GRPFieldName(0), "");
    EXPECT_EQ(MCAFieldName(1), "MCA_No");
    EXPECT_EQ(MCAFieldName(6), "Group_Type");
    // MCA has no entity column and ends at position 6, whereas position 7 is still valid for COA
    // above.
    EXPECT_EQ(MCAFieldName(7), "");
    EXPECT_EQ(book.boxTexts(),
              QStringList({"invalid Index 0 for GRPFieldName$()", "invalid Index 7 for MCAFieldName$()"}));
    // The same text follows WHERE in the statements of the single reads; GRPSQLKey(3, 5) is the
    // condition of GRPSQLRead(5) under entity 3.
    EXPECT_EQ(GRPSQLKey(3, 5), "Entity_No = 3 AND Group_No = 5");
    EXPECT_EQ(GRPSQLCodeKey(3, 100), "Entity_No = 3 AND Account_Code = 100");
    EXPECT_EQ(MCASQLKey(12), "MCA_No = 12");
}

TEST_P(ChartGroups, MasterChartIsTheSameForEveryEntity) {
    const std::vector<Heading> expected{{10, 0, "ASSETS", 1, 0, 0}, {20, 100, "Cash", 2, 0, 0}, {30, 102, "Checking", 4, 2, 0}};
    EXPECT_EQ(walkMaster(), expected);
    // Entity 77 has no rows anywhere in this fixture. An entity filter would empty the second
    // walk, and it would also show in the statement text.
    GLOBAL.IEntityNo = 77;
    EXPECT_EQ(walkMaster(), expected);
    EXPECT_EQ(book.statements(), QStringList({"SELECT * FROM MCA ORDER BY MCA_No", "SELECT * FROM MCA ORDER BY MCA_No"}));
    Heading h;
    MCASQLRead(20, h.code, h.name, h.type, h.format, h.tax);
    EXPECT_EQ(h, (Heading{-1, 100, "Cash", 2, 0, 0}));
    MCASQLRead(21, h.code, h.name, h.type, h.format, h.tax);
    EXPECT_EQ(h, (Heading{-1, 0, "", 0, 0, 0}));
    EXPECT_TRUE(MCASQLExist(30));
    EXPECT_FALSE(MCASQLExist(31));
    EXPECT_EQ(MCARecordCount(), 3);
    EXPECT_EQ(book.statements(), QStringList({"SELECT * FROM MCA WHERE MCA_No = 20", "SELECT * FROM MCA WHERE MCA_No = 21",
                                              "SELECT MCA_No FROM MCA WHERE MCA_No = 30",
                                              "SELECT MCA_No FROM MCA WHERE MCA_No = 31", "SELECT COUNT(*) FROM MCA"}));
    EXPECT_FALSE(chart::master_chart::Module().rs);
    // An empty master chart.
    book.exec("DELETE FROM MCA");
    RecordSetPtr rs;
    // As with COA, found goes in as true, and an empty table must turn it off without a box.
    bool found = true;
    MCASQLRangeExist(rs, found);
    EXPECT_FALSE(found);
    MCASQLCloseRS(rs);
    EXPECT_EQ(MCARecordCount(), 0);
    EXPECT_TRUE(book.boxTexts().isEmpty());
}

TEST_P(ChartGroups, RangeErrorBoxHasNoContextLine) {
    // With the table gone the statement itself fails, unlike the empty table of the previous test.
    book.exec("DROP TABLE MCA");
    // Two answers are queued although a single box is expected, so a surplus box would show in the
    // count below.
    book.ui().addAnswers({"Ignore", "Abort"});
    RecordSetPtr rs;
    bool found = true;
    MCASQLRangeExist(rs, found);
    EXPECT_TRUE(found);  // left as by Abort: found as it was
    // The statement's box names the cause; the closed record set it left gives no box (3704) of its own.
    const QStringList boxes = book.boxTexts();
    // Must be an ASSERT: first() on an empty list is not allowed, so the test has to stop here
    // when no box came.
    ASSERT_EQ(boxes.size(), 1) << boxes.join("\n---\n").toStdString();
    EXPECT_TRUE(boxes.first().startsWith("SQL Query Error")) << boxes.first().toStdString();
    MCASQLCloseRS(rs);
}

// Runs every ChartGroups test once per back-end. BackendName supplies the suffix, so the Access
// run of a test ends in /Sqlite and the MySql run in /MariaDb.
INSTANTIATE_TEST_SUITE_P(Backends, ChartGroups, testing::Values(Backend::Access, Backend::MySql),
                         charttest::BackendName);

using SampleChartGroups = charttest::SampleBookTest;

TEST_P(SampleChartGroups, SampleHeadingsAndMasterChart) {
    // This fixture has no SetUp of its own, so the test body makes the check before it touches the
    // database. The book starts with entity 1 selected.
    CHART_REQUIRE_BOOK(book);
    RecordSetPtr rs;
    bool found = false;
    GRPSQLRangeExist(rs, found);
    std::vector<Heading> headings;
    while (found) {
        Heading h;
        GRPSQLReadNext(rs, h.number, h.code, h.name, h.type, h.format, h.tax, found);
        if (found) headings.push_back(h);
    }
    GRPSQLCloseRS(rs);
    // Hollis & Mae Tarrow: 55 headings (the family's one numbering of groups and categories), numbered 1..55 in
    // chart order.
    ASSERT_EQ(headings.size(), 55u);
    EXPECT_EQ(headings.front(), (Heading{1, 0, "ASSETS", 1, 0, 0}));
    EXPECT_EQ(headings[1].name, "Current Assets");
    // The vector counts from 0 and the headings from 1, so this is heading 5.
    EXPECT_EQ(headings[4].name, "Broker Cash");
    EXPECT_EQ(headings[4].type, 3);
    EXPECT_EQ(headings.back().name, "Bank & Brokerage Fees");
    EXPECT_EQ(headings.back().code, 31510);
    MCASQLRangeExist(rs, found);
    int lines = 0;
    // Declared outside the loop on purpose: the read that finds the end leaves the fields alone,
    // so h still holds the last line for the check below.
    Heading h;
    while (found) {
        MCASQLReadNext(rs, h.number, h.code, h.name, h.type, h.format, h.tax, found);
        // Adds 1 for a delivered row and 0 for the read that finds the end, so 79 lines take 80
        // reads.
        lines += found;
    }
    MCASQLCloseRS(rs);
    EXPECT_EQ(lines, 79);
    EXPECT_EQ(h, (Heading{79, 31510, "Bank & Brokerage Fees", 3, 0, 0}));
}

// TEST_P registers its tests under the alias name, so the sample suite needs an instantiation of
// its own.
INSTANTIATE_TEST_SUITE_P(Backends, SampleChartGroups, testing::Values(Backend::Access, Backend::MySql),
                         charttest::BackendName);

}  // namespace
