// The start-up upgrade on old books: one start brings them to the current layout, a second start changes nothing.
#include <gtest/gtest.h>

#include "app/CommonArea.h"
#include "db/SchemaAlter.h"
#include "db/SchemaCatalog.h"
#include "db/SchemaUpgrade.h"
#include "db/SchemaVersion.h"
#include "OldBooks.h"
#include "platform/ErrorBox.h"
#include "platform/ProgramEnd.h"

using upgradetest::Layout;
using upgradetest::OldBooks;

namespace {

// Runs db::UpgradeDatabase inside the test process on books built in an old layout, and checks the
// outcome through the schema, the rows, the statement trace and the boxes shown. UpgradeLadder
// crosses two back-ends with two starting layouts and takes the same books through two starts.
// UpgradeOnBackend varies the back-end alone, and its tests spoil or alter the books before the
// start under test. A test that upgrades the same books again calls restart() in between, and
// clearTrace() after that when only the later start's statements count.
struct Case {
    platform::Backend backend;
    Layout layout;
};

// GoogleTest accepts only letters, digits and underscores here and needs a distinct name for each
// case; Access with the oldest layout becomes "SqliteOldest".
std::string caseName(const testing::TestParamInfo<Case>& info) {
    return std::string(info.param.backend == platform::Backend::MySql ? "MariaDb" : "Sqlite") +
           (info.param.layout == Layout::Oldest ? "Oldest" : "Middle");
}

class UpgradeLadder : public testing::TestWithParam<Case> {};

// Every column and key of the catalog's books tables is there after the upgrade.
void expectCurrentLayout(OldBooks& books) {
    for (const db::SchemaTable& t : db::SchemaCatalog::instance().tables()) {
        for (const db::SchemaColumn& c : t.columns)
            EXPECT_TRUE(db::alter::ColumnExists(t.name, c.name)) << t.name.toStdString() << "." << c.name.toStdString();
        // EntityFamily's key is dropped at every start after the upgrade; the others must have theirs.
        if (!t.key.isEmpty() && t.name != QLatin1String("EntityFamily")) {
            // Joining the names makes their order count: Entity_No,Trans_No,Yr does not match a
            // key that lists the same columns in another order.
            EXPECT_EQ(db::alter::PrimaryKeyColumns(t.name).join(','), t.key.join(','))
                << t.name.toStdString();
        }
    }
    // The loop above compares column names only, so a column that kept its old type would pass it;
    // these lines check the types of selected columns.
    EXPECT_TRUE(db::alter::HasColumnType("Entity", "Entity_Abbr", "varchar(255)"));
    EXPECT_TRUE(db::alter::HasColumnType("Entity", "Opt_Closed_Months", "integer"));
    EXPECT_TRUE(db::alter::HasColumnType("Memos", "Memo_Type", "integer"));
    EXPECT_TRUE(db::alter::HasColumnType("EntityAllocation", "Allocation", "decimal(14,10)"));
    EXPECT_TRUE(db::alter::HasColumnType("Family", "Family_Name", "varchar(255)"));
    EXPECT_TRUE(db::alter::HasColumnType("EntityFamily", "Entity_Order", "integer"));
    EXPECT_TRUE(db::alter::IsCounter("Family", "Family_No"));
    (void)books;
}

TEST_P(UpgradeLadder, OneStartReachesTheCurrentVersionAndASecondChangesNothing) {
    OldBooks books(GetParam().backend, GetParam().layout);
    UPGRADE_REQUIRE_BOOKS(books);

    ASSERT_NO_THROW(db::UpgradeDatabase());
    EXPECT_EQ(db::VersionUnits(books.version()), 89301);
    expectCurrentLayout(books);

    // Every rung above the books' version is recorded, in ladder order, each once.
    QStringList writes, expectedWrites;
    const QStringList trace = books.trace();
    // The prefix is 27 characters long, so mid(27) leaves just the quoted number, such as '8.923'.
    for (const QString& line : trace)
        if (line.startsWith("UPDATE DBVersion SET VerNo=")) writes << line.mid(27);
    // The version each layout starts from, 8.8 or 8.9152, in ten-thousandths. The comparison below
    // is strict, so a rung equal to the books' own version is not expected to run.
    const int from = GetParam().layout == Layout::Oldest ? 88000 : 89152;
    // Format 'g' with six digits drops trailing zeros, as the recorded text does: 89230 units give
    // '8.923' and 89301 give '8.9301'.
    for (int units : db::UpgradeLadderVersions())
        if (units > from) expectedWrites << "'" + QString::number(units / 10000.0, 'g', 6) + "'";
    EXPECT_EQ(writes, expectedWrites);
    if (GetParam().layout == Layout::Oldest) {
        // The trace is searched for whole lines, so even the blank before the closing parenthesis
        // has to match.
        for (const char* statement : {"ALTER TABLE Transactions ADD CONSTRAINT PrimaryKey PRIMARY KEY (Entity_No, Trans_No, Yr )",
                                      "ALTER TABLE AutoRpt ADD CONSTRAINT PrimaryKey PRIMARY KEY (Entity_No, Report_No, Report_Set )",
                                      "ALTER TABLE Check_Form ADD CONSTRAINT PrimaryKey PRIMARY KEY (Entity_No, ChkInv, Form_No )",
                                      "UPDATE Entity SET Opt_Closed_Year='0'"})
            EXPECT_TRUE(trace.contains(statement)) << statement;
    }

    // Data carried through the conversions.
    EXPECT_EQ(books.rows("SELECT Entity_No, Entity_Abbr, Opt_Closed_Months, Opt_Closed_Year FROM Entity ORDER BY Entity_No"),
              QStringList({"1|HMT|3|0", "2|SB|0|0"}));
    EXPECT_EQ(books.value("SELECT Memo_Type FROM Memos").toInt(), 7);
    // Families renumbered 1, 2 in their old order, names trimmed; memberships follow, ordered within each family;
    // the membership of the vanished entity 9 is gone.
    EXPECT_EQ(books.rows("SELECT Family_No, Family_Name FROM Family ORDER BY Family_No"), QStringList({"1|Smiths", "2|Jones"}));
    // Entity_Order starts again in each family: family 1 holds entities 1 and 2 at places 1 and 2,
    // while entity 2 is at place 1 in family 2.
    EXPECT_EQ(books.rows("SELECT Family_No, Entity_No, Entity_Order FROM EntityFamily ORDER BY Family_No, Entity_Order"),
              QStringList({"1|1|1", "1|2|2", "2|2|1"}));
    // Rows that were there before the upgrade need a time stamp as well, not only those written
    // later.
    EXPECT_EQ(books.value("SELECT COUNT(*) FROM EntityFamily WHERE EntityFamily_Last_Updated IS NULL").toInt(), 0);
    EXPECT_EQ(books.value("SELECT COUNT(*) FROM Family WHERE Family_Last_Modified IS NULL").toInt(), 0);
    // Entity months from each entity's years and active month.
    EXPECT_EQ(books.rows("SELECT EntityMonth_EntityNo, EntityMonth_Year, EntityMonth_Month FROM EntityMonth ORDER BY 1, 2"),
              QStringList({"1|2008|5", "1|2009|5", "2|2009|3"}));
    // No access family exists here, so the limit comes switched off; the test with the family
    // 'Office' covers the other value.
    EXPECT_EQ(books.rows("SELECT SettingName, SettingValue FROM AccessFamilySettings"), QStringList({"Enabled|false"}));
    if (GetParam().layout == Layout::Oldest) {
        // The 12-month columns take the balance-sheet account's single values; other accounts 0.
        EXPECT_EQ(books.rows("SELECT Cost0, Cost12, Tax5, Qty12, Price1 FROM Balances WHERE Account_No = 100"),
                  QStringList({"250|250|200|10|25"}));
        EXPECT_EQ(books.rows("SELECT Cost0, Cost12, Tax5, Qty12, Price1 FROM Balances WHERE Account_No = 500"),
                  QStringList({"0|0|0|0|0"}));
    } else {
        // The allocation of the old family 7 now belongs to family 2.
        EXPECT_EQ(books.rows("SELECT Family_No, Entity_No FROM EntityAllocation"), QStringList({"2|2"}));
    }

    // A second start: the version read, the trace line and the clean-up; nothing else reaches the database.
    books.restart();
    // Cleared after the restart, so that the list below holds nothing from the first start or from
    // the restart itself.
    books.clearTrace();
    ASSERT_NO_THROW(db::UpgradeDatabase());
    QStringList statements;
    for (const QString& line : books.trace())
        if (!line.startsWith("OpenTable") && !line.startsWith("CloseTable") && !line.startsWith("OpenConnection"))
            statements << line;
    // The column test of 8.9229 is asked at every start; the family module may ask it through the executor.
    statements.removeAll("SELECT EntityFamily_Last_Updated FROM EntityFamily");
    // Must be an ASSERT: the lines below index the list and would run past its end if a statement
    // were absent.
    ASSERT_EQ(statements.size(), 3) << statements.join('\n').toStdString();
    EXPECT_EQ(statements[0], "SELECT *  FROM DBVersion");
    // Only the beginning is compared, because the rest of the line carries the running program's
    // version.
    EXPECT_TRUE(statements[1].startsWith("using DBVersion=8.9301 and running App Version=")) << statements[1].toStdString();
    EXPECT_EQ(statements[2], "DELETE FROM EntityFamily WHERE Entity_No NOT IN (SELECT Entity_No FROM Entity)");
    EXPECT_EQ(db::VersionUnits(books.version()), 89301);
    EXPECT_TRUE(books.ui().shown().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Books, UpgradeLadder,
                         testing::Values(Case{platform::Backend::Access, Layout::Oldest},
                                         Case{platform::Backend::Access, Layout::Middle},
                                         Case{platform::Backend::MySql, Layout::Oldest},
                                         Case{platform::Backend::MySql, Layout::Middle}),
                         caseName);

class UpgradeOnBackend : public testing::TestWithParam<platform::Backend> {};

std::string backendName(const testing::TestParamInfo<platform::Backend>& info) {
    return info.param == platform::Backend::MySql ? "MariaDb" : "Sqlite";
}

TEST_P(UpgradeOnBackend, AFailedRungStopsWithItsMessageIsNotRecordedAndTakesAtTheNextStart) {
    OldBooks books(GetParam(), Layout::Oldest);
    UPGRADE_REQUIRE_BOOKS(books);
    // Two transactions with the same key stand in the way of the key of 8.8318.
    ASSERT_TRUE(books.exec("INSERT INTO Transactions (Entity_No, Trans_No, Yr, Mth, Amount) VALUES (1, 1, 2009, 2, 5)"));

    try {
        db::UpgradeDatabase();
        FAIL() << "the upgrade went on past the failed rung";
    } catch (const platform::RuntimeError& e) {
        EXPECT_TRUE(e.description().startsWith("The database could not be upgraded to version 8.8318"))
            << e.description().toStdString();
    }
    // The rungs before it are recorded, it is not; the statement's own box told what the database refused.
    EXPECT_EQ(db::VersionUnits(books.version()), 88218);
    EXPECT_FALSE(db::alter::HasPrimaryKey("Transactions"));
    // The missing column shows that the ladder stopped at the failed rung instead of going on to
    // later work.
    EXPECT_FALSE(db::alter::ColumnExists("Entity", "Logon_User"));
    // Other boxes may have been shown too, so one that quotes the refused statement is enough.
    bool queryBox = false;
    for (const auto& box : books.ui().shown())
        queryBox = queryBox || box.text.contains("ALTER TABLE Transactions ADD CONSTRAINT PrimaryKey PRIMARY KEY");
    EXPECT_TRUE(queryBox);

    // The cause removed, the next start resumes at that rung and finishes.
    ASSERT_TRUE(books.exec("DELETE FROM Transactions WHERE Mth = 2"));
    books.restart();
    ASSERT_NO_THROW(db::UpgradeDatabase());
    EXPECT_EQ(db::VersionUnits(books.version()), 89301);
    EXPECT_TRUE(db::alter::HasPrimaryKey("Transactions"));
    for (const auto& box : books.ui().shown()) {
        EXPECT_FALSE(box.text.contains("could not be upgraded")) << box.text.toStdString();
        EXPECT_FALSE(box.text.contains("An Error occured")) << box.text.toStdString();  // the family renumbering
    }
}

TEST_P(UpgradeOnBackend, AtVersion89229WithTheColumnAlreadyThereTheRungIsSkippedUnrecorded) {
    OldBooks books(GetParam(), Layout::Middle);
    UPGRADE_REQUIRE_BOOKS(books);
    db::UpgradeDatabase();
    // After a full start EntityFamily_Last_Updated is present, so setting the number back gives
    // books whose columns are ahead of their version.
    ASSERT_TRUE(books.exec("UPDATE DBVersion SET VerNo = 8.9229"));
    books.restart();
    books.clearTrace();
    db::UpgradeDatabase();
    QStringList writes;
    for (const QString& line : books.trace())
        if (line.startsWith("UPDATE DBVersion")) writes << line;
    // Exactly the two rungs above 8.9229 write their numbers; a line with '8.9229' would mean that
    // rung had run again.
    EXPECT_EQ(writes, QStringList({"UPDATE DBVersion SET VerNo='8.923'", "UPDATE DBVersion SET VerNo='8.9301'"}));
}

TEST_P(UpgradeOnBackend, BooksWithoutFamiliesGetAllEntitiesAndConvertNothing) {
    OldBooks books(GetParam(), Layout::Middle);
    UPGRADE_REQUIRE_BOOKS(books);
    // With both tables gone there is no old family to renumber, so the upgrade has to create
    // family 1 itself and put entities 1 and 2 into it.
    ASSERT_TRUE(books.exec("DROP TABLE Family"));
    ASSERT_TRUE(books.exec("DROP TABLE EntityFamily"));
    db::UpgradeDatabase();
    EXPECT_EQ(db::VersionUnits(books.version()), 89301);
    EXPECT_EQ(books.rows("SELECT Family_No, Family_Name FROM Family"), QStringList({"1|(All Entities)"}));
    EXPECT_EQ(books.rows("SELECT Family_No, Entity_No FROM EntityFamily ORDER BY Entity_No"), QStringList({"1|1", "1|2"}));
}

TEST_P(UpgradeOnBackend, MissingAccessSettingsWithAccessFamiliesComeSwitchedOn) {
    OldBooks books(GetParam(), Layout::Middle);
    UPGRADE_REQUIRE_BOOKS(books);
    db::UpgradeDatabase();
    // The first start already brought the books to 8.9301, so the table has to come back although
    // no rung is outstanding.
    ASSERT_TRUE(books.exec("DROP TABLE AccessFamilySettings"));
    ASSERT_TRUE(books.exec("INSERT INTO AccessFamily (FamilyName) VALUES ('Office')"));
    books.restart();
    db::UpgradeDatabase();
    EXPECT_EQ(books.rows("SELECT SettingName, SettingValue FROM AccessFamilySettings"), QStringList({"Enabled|true"}));
}

TEST_P(UpgradeOnBackend, BooksWithoutAnEntityTableEndTheProgramWithTheMessage) {
    OldBooks books(GetParam(), Layout::Middle);
    UPGRADE_REQUIRE_BOOKS(books);
    ASSERT_TRUE(books.exec("DROP TABLE Entity"));
    // The upgrade asks for the program's end from inside the call; RunUntilEnd turns that into a
    // code, so the test process lives on to inspect the box. That the real program's code is
    // non-zero is checked by the end-to-end test.
    const int code = platform::RunUntilEnd([] { db::UpgradeDatabase(); });
    EXPECT_GE(code, 0);
    ASSERT_EQ(books.ui().shown().size(), 1);
    const QString text = books.ui().shown().first().text;
    EXPECT_TRUE(text.startsWith("Cannot locate Quexal entity database.\r\n\r\nEnsure Quexal database exists in program "
                                "data directory.\r\nVerify connection string:\r\n"))
        << text.toStdString();
    // The message quotes the connection string, and a password held in it must not reach the
    // screen.
    EXPECT_FALSE(text.contains("Pwd=secret"));
    // A finished upgrade leaves this column in Family, so its absence shows that the Entity table
    // is looked for before the first change.
    EXPECT_FALSE(db::alter::ColumnExists("Family", "Family_Last_Modified"));  // nothing was changed
}

INSTANTIATE_TEST_SUITE_P(Books, UpgradeOnBackend, testing::Values(platform::Backend::Access, platform::Backend::MySql),
                         backendName);

// Neighbouring floats near 8.9 lie about 0.000001 apart, which is roughly 0.01 of a unit after
// scaling by 10000. Rounding to whole units therefore gives the exact rung number, while comparing
// the raw values could put a version on the wrong side of its rung.
TEST(UpgradeVersions, CompareAsWholeTenThousandths) {
    EXPECT_EQ(db::VersionUnits(8.923f), 89230);
    EXPECT_EQ(db::VersionUnits(8.9301f), 89301);
    EXPECT_EQ(db::VersionUnits(8.9229f), 89229);
    const std::vector<int> ladder = db::UpgradeLadderVersions();
    // The first rung lies above 8.8, so books of the oldest layout climb all 21 rungs.
    EXPECT_EQ(ladder.front(), 88047);
    EXPECT_EQ(ladder.back(), 89301);
    EXPECT_EQ(ladder.size(), 21u);
    // The order matters because each rung records its version when done: a lower rung placed after
    // a higher one would be passed over by a start that resumes between them.
    EXPECT_TRUE(std::is_sorted(ladder.begin(), ladder.end()));
}

}  // namespace
