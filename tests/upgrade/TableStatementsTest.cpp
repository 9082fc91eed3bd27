// The statements of the TCALink, AutoRpt, AutoRptSet and Check_Form modules and of the user tables, as the suite
// writes them, and that they run on both back-ends.
#include <gtest/gtest.h>

#include <QFile>

#include "app/CommonArea.h"
#include "db/AutoRptTables.h"
#include "db/CheckFormTable.h"
#include "db/SchemaAlter.h"
#include "db/SchemaUpgrade.h"
#include "db/SqlExecutor.h"
#include "db/TCALinkTable.h"
#include "OldBooks.h"
#include "platform/ErrorBox.h"
#include "users/UserTablesSchema.h"

using upgradetest::Layout;
using upgradetest::OldBooks;

namespace {

// Runs each TEST_P once per back-end, on books built anew at the middle layout, so rows and
// dropped tables never carry over from one test to the next.
class OnBackend : public testing::TestWithParam<platform::Backend> {
protected:
    // The server is checked before ok(), because a server that is not available also leaves ok()
    // false. A fatal failure here keeps the test body from running.
    void SetUp() override {
        books_ = std::make_unique<OldBooks>(GetParam(), Layout::Middle);
        if (books_->backend() == platform::Backend::MySql) ORBISK_REQUIRE_MARIADB(*books_->maria());
        ASSERT_TRUE(books_->ok()) << books_->error().toStdString();
        // The statement builders that take no entity argument read it from here, which is where
        // the '4' in the expected texts comes from. It is set for each test because the destructor
        // of the books resets the common area. The seeded rows belong to other entities, so entity
        // 4 starts empty.
        GLOBAL.IEntityNo = 4;
    }
    std::unique_ptr<OldBooks> books_;
};

// Checks the builders' text first, without touching the database, then runs the members and looks
// for the same text in the trace. The title goes in with outer spaces and must come out trimmed in
// both.
TEST_P(OnBackend, AutoRptSetStatementsAreTheSuites) {
    using namespace db::auto_rpt_set;
    EXPECT_EQ(AutoRptSetSQLWhereKey(4, 2), "Entity_No = 4 AND Report_Set = 2");
    EXPECT_EQ(AutoRptSetAddSql(2, " Year end ", 1, "yearend.txt"),
              "INSERT INTO AutoRptSet(Entity_No,Report_Set,Title,Print_To,File_Name) VALUES ('4', '2', 'Year end', '1', "
              "'yearend.txt')");
    EXPECT_EQ(AutoRptSetUpdateSql(2, " Year end ", 1, "yearend.txt"),
              "UPDATE AutoRptSet SET Entity_No='4', Report_Set='2', Title='Year end', Print_To='1', "
              "File_Name='yearend.txt' WHERE Entity_No = 4 AND Report_Set = 2");

    // Empties the log so that the statements found later can only come from the calls below.
    books_->clearTrace();
    // No row exists for this key yet, so the member's SELECT finds nothing and the trace must show
    // the INSERT, not the UPDATE.
    AutoRptSetSQLWrite(2, " Year end ", 1, "yearend.txt");
    // A stored Print_To too large for its 16-bit output is the caller's error (Overflow), never a wrapped number.
    {
        QString title, file;
        int16_t printTo = 0;
        AutoRptSetSQLRead(2, title, printTo, file);
        EXPECT_EQ(printTo, 1);
        EXPECT_EQ(title, "Year end");
        // 40000 is above the 16-bit limit of 32767 and would wrap to -25536. It is stored over the
        // test's own connection, as the member's int16_t argument could not carry it.
        ASSERT_TRUE(books_->exec("UPDATE AutoRptSet SET Print_To = 40000 WHERE Report_Set = 2"));
        try {
            AutoRptSetSQLRead(2, title, printTo, file);
            // Reached only when the read does not throw, so a silently converted value fails the
            // test and is printed.
            ADD_FAILURE() << "read " << printTo;
        } catch (const platform::RuntimeError& e) {
            EXPECT_EQ(e.number(), 6);
        }
        ASSERT_TRUE(books_->exec("UPDATE AutoRptSet SET Print_To = 1 WHERE Report_Set = 2"));
    }
    AutoRptSetSQLDelete(2);
    AutoRptSetSQLDeleteEntity(4, QString());
    // The table is made again without a key, so that the call below has one to add and the check
    // on HasPrimaryKey cannot pass on the key the books came with.
    ASSERT_TRUE(books_->exec("DROP TABLE AutoRptSet"));
    ASSERT_TRUE(books_->exec("CREATE TABLE AutoRptSet (Entity_No integer, Report_Set integer, Title varchar(255), "
                             "Print_To integer, File_Name varchar(255))"));
    AutoRptSetSQLAddPrimaryKey();
    // Read after the last member has run; the list below needs the statements of all of them.
    const QStringList trace = books_->trace();
    // The delete for a whole entity quotes its table name in the back-end's own way, while the
    // other expected statements use the bare name.
    const QString qualified = GetParam() == platform::Backend::MySql ? "`AutoRptSet`" : "[AutoRptSet]";
    for (const QString& expected :
         {QString("SELECT Report_Set FROM AutoRptSet WHERE Entity_No = 4 AND Report_Set = 2"),
          AutoRptSetAddSql(2, " Year end ", 1, "yearend.txt"),
          QString("DELETE FROM AutoRptSet WHERE Entity_No = 4 AND Report_Set = 2"),
          QString("DELETE FROM ") + qualified + " WHERE Entity_No = 4",
          QString("ALTER TABLE AutoRptSet ADD CONSTRAINT PrimaryKey PRIMARY KEY (Entity_No, Report_Set )")})
        EXPECT_TRUE(trace.contains(expected)) << expected.toStdString();
    // The traced text alone does not prove that the key exists, since SQLite has no ALTER TABLE
    // form that adds a primary key. The schema is therefore asked as well.
    EXPECT_TRUE(db::alter::HasPrimaryKey("AutoRptSet"));
    EXPECT_TRUE(books_->ui().shown().isEmpty());
}

TEST_P(OnBackend, AutoRptStatementsAreTheSuitesAndReadBackWithTheStatusFixUp) {
    using namespace db::auto_rpt;
    // The row is given no entity; the expected '4' is GLOBAL.IEntityNo. Fields not set here show
    // up as '0', and the empty qualifier as ''.
    AutoRptRow row;
    row.reportSet = 2;
    row.reportNo = 7;
    row.reportGroup = 1;
    row.reportMenu = 3;
    row.reportMonth = 12;
    row.monthFrom = 1;
    row.monthTo = 12;
    row.accountNo = 150;
    EXPECT_EQ(AutoRptSQLWhereKey(4, 2, 7), "Entity_No = 4 AND Report_Set = 2 AND Report_No = 7");
    EXPECT_EQ(AutoRptAddSql(row),
              "INSERT INTO AutoRpt(Entity_No,Report_Set,Report_No,Report_Group,Report_Menu,Report_Month,Month_From,"
              "Month_To,Pay_No,Account_No,Status,Qualifier,Exclude) VALUES ('4', '2', '7', '1', '3', '12', '1', '12', "
              "'0', '150', '0', '', '0')");
    // The two statements differ in more than form: the update lists Report_No before Report_Set
    // and writes an empty qualifier as NULL, where the insert writes ''.
    EXPECT_EQ(AutoRptUpdateSql(row),
              "UPDATE AutoRpt SET Entity_No='4', Report_No='7', Report_Set='2', Report_Group='1', Report_Menu='3', "
              "Report_Month='12', Month_From='1', Month_To='12', Pay_No='0', Account_No='150', Status='0', "
              "Qualifier=NULL, Exclude='0' WHERE Entity_No = 4 AND Report_Set = 2 AND Report_No = 7");

    AutoRptSQLWrite(row);
    // Needs no WHERE, as the row just written is the only one in the table. Status 16 is one past
    // the accepted range, so it must read back as 2.
    ASSERT_TRUE(books_->exec("UPDATE AutoRpt SET Status = 16, Exclude = 1"));
    AutoRptRow back;
    // Only the key fields are filled in before the read; the rest has to come from the stored row.
    // The same object serves the loop below, where its key stays in place.
    back.reportSet = 2;
    back.reportNo = 7;
    AutoRptSQLRead(back);
    EXPECT_EQ(back.status, 2);
    EXPECT_TRUE(back.exclude);
    EXPECT_EQ(back.accountNo, 150);
    EXPECT_EQ(back.qualifier, "");
    // A status outside 0 to 15 reads as 2; Exclude reads true for the yes words only.
    const struct {
        // Both strings are pieces of SQL pasted into the UPDATE, so a word brings its own quotes
        // and NULL stands bare.
        const char* status;
        const char* exclude;
        int16_t readStatus;
        bool readExclude;
    } cases[] = {{"-1", "'Y'", 2, true}, {"15", "'yes'", 15, true}, {"0", "'N'", 0, false},
                 {"16", "'0'", 2, false}, {"3", "NULL", 3, false}};
    // On MariaDB a quoted word is swapped for 1 or 0 according to the expected result, so 'yes' is
    // stored as 1 and 'N' as 0. NULL does not start with a quote and goes in unchanged on both
    // back-ends.
    for (const auto& c : cases) {
        // The server keeps Exclude as a small number: the stored words are the desktop books' form.
        const char* exclude = GetParam() == platform::Backend::MySql && c.exclude[0] == '\''
                                  ? (c.readExclude ? "1" : "0")
                                  : c.exclude;
        ASSERT_TRUE(books_->exec(QString("UPDATE AutoRpt SET Status = %1, Exclude = %2").arg(c.status, exclude)));
        AutoRptSQLRead(back);
        EXPECT_EQ(back.status, c.readStatus) << c.status;
        EXPECT_EQ(back.exclude, c.readExclude) << c.exclude;
    }
    // The key's constraint lists Report_No before Report_Set.
    books_->clearTrace();
    ASSERT_TRUE(books_->exec("DROP TABLE AutoRpt"));
    // Report_Set is declared before Report_No here, the reverse of the key. The last check can
    // therefore tell the key's order from the table's.
    ASSERT_TRUE(books_->exec("CREATE TABLE AutoRpt (Entity_No integer, Report_Set integer, Report_No integer)"));
    AutoRptSQLAddPrimaryKey();
    EXPECT_TRUE(books_->trace().contains(
        "ALTER TABLE AutoRpt ADD CONSTRAINT PrimaryKey PRIMARY KEY (Entity_No, Report_No, Report_Set )"));
    EXPECT_EQ(db::alter::PrimaryKeyColumns("AutoRpt").join(','), "Entity_No,Report_No,Report_Set");
}

TEST_P(OnBackend, CheckFormStatementsAreTheSuitesAndTheLayoutMapsToItsColumns) {
    using namespace db::check_form;
    // Zeroed, so each layout column other than the two set below is written as '0'. The first
    // index picks a group and the second a field within it.
    CheckLayout layout{};
    layout[1][0] = 40;   // No_Rows
    layout[2][11] = 7;   // Margin_Left
    // Mind the argument order: this takes entity, ChkInv, form number, while the calls below take
    // the form number first and ChkInv second. CHKAddSql(1, 0, ...) thus yields ChkInv '0' and
    // Form_No '1'.
    EXPECT_EQ(CHKSQLWhereKey(4, 0, 1), "Entity_No = 4 AND ChkInv = 0 AND Form_No = 1");
    const QString add = CHKAddSql(1, 0, "Standard", 0, 0, layout);
    EXPECT_TRUE(add.startsWith("INSERT INTO Check_Form (ChkInv,Form_No,Entity_No,Pay_No,Settings,Form_Desc,No_Rows,No_Cols,"
                               "Check_No_Row,"))
        << add.toStdString();
    EXPECT_TRUE(add.contains(") VALUES ('0', '1', '4', '0', '0', 'Standard', '40', '0',")) << add.toStdString();
    // Margin_Left closes the insert's column list, so its 7 must be the last value. In the update
    // the description comes last instead, right before the WHERE.
    EXPECT_TRUE(add.endsWith("'0', '7')")) << add.toStdString();
    const QString update = CHKUpdateSql(1, 0, "Standard", 0, 0, layout);
    EXPECT_TRUE(update.startsWith("UPDATE Check_Form SET Form_No='1', Entity_No='4', Pay_No='0', Settings='0', No_Rows="))
        << update.toStdString();
    EXPECT_TRUE(update.endsWith("Form_Desc='Standard' WHERE Entity_No = 4 AND ChkInv = 0 AND Form_No = 1"))
        << update.toStdString();

    CHKSQLWrite(1, 0, "Standard", 0, 0, layout);
    CHKSQLWrite(1, 1, "  ", 0, 0, layout);  // another ChkInv: a second row
    // Starts zeroed, so the 40 and the 7 expected below can only come from the stored row.
    CheckLayout read{};
    QString description = "x";
    int16_t settings = 9;
    int32_t payNo = 9;
    CHKSQLRead(1, 0, description, settings, payNo, read);
    EXPECT_EQ(description, "Standard");
    EXPECT_EQ(read[1][0], 40);
    EXPECT_EQ(read[2][11], 7);
    // The count takes in both ChkInv values of the entity, hence 2 for one form number; an entity
    // without forms counts 0.
    EXPECT_EQ(CHKSQLFormCount(4), 2);
    EXPECT_EQ(CHKSQLFormCount(5), 0);
    // Asks for the column by name. Reading back through CHKSQLRead alone would also succeed if
    // write and read swapped the same two columns.
    EXPECT_EQ(books_->value("SELECT Margin_Left FROM Check_Form WHERE ChkInv = 0").toInt(), 7);
}

TEST_P(OnBackend, TcaLinkIsCreatedAndItsLinksWork) {
    // The books are built without this table, so the member has to create it, key included.
    ASSERT_TRUE(db::TableExists("TCALink") == false);
    db::tca_link::TCALinkSQLCreateTable();
    ASSERT_TRUE(db::TableExists("TCALink"));
    EXPECT_EQ(db::alter::PrimaryKeyColumns("TCALink").join(','), "EntityNo,Yr,ToTransNo,FromTransNo");
    // The arguments are year, to, from, to line and from line. A line of -1 means the whole
    // transaction: its column is left out of the INSERT and stays NULL.
    EXPECT_EQ(db::tca_link::TCALinkAddLinkSql(2008, 15, 22, 3, -1),
              "INSERT INTO TCALink (EntityNo,Yr,ToTransNo,FromTransNo,ToLineNo) VALUES ('4','2008','15','22','3')");
    using namespace db::tca_link;
    TCALinkSQLAddLink(2008, 15, 100, 5, -1);  // own line 5, other X=100
    TCALinkSQLAddLink(2008, 15, 200, -1, -1);  // whole link, other Y=200
    TCALinkSQLAddLink(2008, 300, 15, -1, 2);  // own line 2 on the from side, other Z=300
    // Only a link with NULL in both line columns counts here, so 200 is answered and the line
    // links to 100 and 300 are passed over.
    EXPECT_EQ(TCALinkSQLReadLink(4, 2008, 15), 200);
    std::vector<int32_t> others;
    std::vector<int16_t> lines;
    int16_t count = 0;
    TCALinkSQLReadDistLinks(4, 2008, 15, others, lines, count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(others[0], 300);
    EXPECT_EQ(lines[0], 2);
    EXPECT_EQ(others[1], 100);
    EXPECT_EQ(lines[1], 5);
    // Moves the lines from 3 on by -1, so 5 becomes 4, while the NULL of the whole link stays
    // NULL.
    TCALinkSQLShiftLineNo(4, 2008, 15, 3, -1);
    EXPECT_EQ(books_->rows("SELECT ToLineNo, FromLineNo FROM TCALink WHERE ToTransNo = 15 ORDER BY FromTransNo"),
              QStringList({"4|NULL", "NULL|NULL"}));
    TCALinkSQLCopyEntity(4, 9);
    EXPECT_EQ(books_->value("SELECT COUNT(*) FROM TCALink WHERE EntityNo = 9 AND ToLineNo IS NULL AND FromLineNo IS NULL")
                  .toInt(),
              1);
    // The link was stored as 15 to 200 and is named here the other way round; it must go all the
    // same. Entity 9's copy stays, as the last read shows.
    TCALinkSQLDeleteLink(2008, 200, 15);
    EXPECT_EQ(TCALinkSQLReadLink(4, 2008, 15), 0);
    EXPECT_EQ(TCALinkSQLReadLink(9, 2008, 15), 200);
    EXPECT_TRUE(books_->ui().shown().isEmpty());
}

// The link members' statements as the suite writes them, and what each does to the rows of one entity and year.
TEST_P(OnBackend, TcaLinkMembersRunTheSuitesStatementsAndKeepToTheirEntityAndYear) {
    using namespace db::tca_link;
    TCALinkSQLCreateTable();
    TCALinkSQLAddLink(2008, 15, 22, 3, -1);     // line 3 of 15 to the whole of 22
    TCALinkSQLAddLink(2008, 40, 15, 7, -1);     // line 7 of 40 to the whole of 15
    TCALinkSQLAddLink(2008, 15, 50, 1, -1);     // line 1 of 15 to the whole of 50
    TCALinkSQLAddLink(2008, 15, 60, -1, -1);    // whole link 15 to 60
    TCALinkSQLAddLink(2009, 15, 22, 3, -1);     // another year
    // TCALinkAddLink members take the entity from the common area, so it is switched for one row
    // and put back at once. The statements below count on 4.
    GLOBAL.IEntityNo = 5;
    TCALinkSQLAddLink(2008, 22, 15, -1, -1);    // another entity
    GLOBAL.IEntityNo = 4;
    TCALinkSQLAddLink(2008, 22, 15, -1, -1);    // B to A in the same entity and year
    books_->clearTrace();

    // Starting values that no link holds, so that an output the member leaves alone can be told
    // from one it sets.
    int32_t other = -5;
    int16_t otherLine = -5;
    bool found = true;
    TCALinkSQLReadDistLink(4, 2008, 15, other, otherLine, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(other, 40);
    EXPECT_EQ(otherLine, 7);
    TCALinkSQLReadDistLink(4, 2008, 60, other, otherLine, found);  // only a whole link
    EXPECT_FALSE(found);
    EXPECT_EQ(other, 40);  // left as they were
    TCALinkSQLIncrementLineNo(4, 2008, 15);
    TCALinkSQLChangeLineNo(4, 2008, 15, 4, 9);
    TCALinkSQLShiftLineNo(4, 2008, 15, 3, -1);
    EXPECT_EQ(books_->rows("SELECT Yr, ToTransNo, ToLineNo, FromTransNo FROM TCALink WHERE EntityNo = 4 AND "
                           "ToLineNo IS NOT NULL ORDER BY Yr, ToTransNo, FromTransNo"),
              QStringList({"2008|15|8|22", "2008|15|2|50", "2008|40|7|15", "2009|15|3|22"}));
    // Removes both directions, 15 to 22 and 22 to 15, within entity 4 and 2008. It has to run
    // before the read below, since 22 to 15 is a whole link too and would be a second candidate
    // beside 60.
    TCALinkSQLDeleteLink(2008, 15, 22);
    EXPECT_EQ(books_->rows("SELECT EntityNo, Yr, ToTransNo, FromTransNo FROM TCALink WHERE (ToTransNo = 15 AND "
                           "FromTransNo = 22) OR (ToTransNo = 22 AND FromTransNo = 15) ORDER BY EntityNo, Yr"),
              QStringList({"4|2009|15|22", "5|2008|22|15"}));
    EXPECT_EQ(TCALinkSQLReadLink(4, 2008, 15), 60);

    const QStringList trace = books_->trace();
    for (const QString& expected : {
             QString("SELECT ToTransNo,ToLineNo,FromTransNo,FromLineNo FROM TCALink WHERE EntityNo = 4 AND Yr = 2008 "
                     "AND ((ToTransNo = 15 AND FromLineNo IS NOT NULL) OR (FromTransNo = 15 AND ToLineNo IS NOT NULL))"),
             QString("SELECT ToTransNo,ToLineNo,FromTransNo,FromLineNo FROM TCALink WHERE EntityNo = 4 AND Yr = 2008 "
                     "AND ((ToTransNo = 15 AND ToLineNo IS NOT NULL) OR (FromTransNo = 15 AND FromLineNo IS NOT NULL))"),
             QString("SELECT ToTransNo,ToLineNo,FromTransNo,FromLineNo FROM TCALink WHERE EntityNo=4 AND Yr=2008 AND "
                     "((ToTransNo=15 AND ToLineNo=4) OR (FromTransNo=15 AND FromLineNo=4))"),
             QString("SELECT ToTransNo,ToLineNo,FromTransNo,FromLineNo FROM TCALink WHERE EntityNo=4 AND Yr=2008 AND "
                     "((ToTransNo=15 AND ToLineNo IS NOT NULL) OR (FromTransNo=15 AND FromLineNo IS NOT NULL))"),
             QString("DELETE FROM TCALink WHERE EntityNo=4 AND Yr=2008 AND ((ToTransNo=15 AND FromTransNo=22) OR "
                     "(ToTransNo=22 AND FromTransNo=15))"),
             QString("SELECT ToTransNo,FromTransNo FROM TCALink WHERE EntityNo = 4 AND Yr = 2008 AND ToLineNo IS NULL "
                     "AND FromLineNo IS NULL AND (ToTransNo = 15 OR FromTransNo = 15)")})
        EXPECT_TRUE(trace.contains(expected)) << expected.toStdString();

    // A linked transaction above 32,767 is answered whole.
    TCALinkSQLAddLink(2010, 15, 40000, -1, -1);
    EXPECT_EQ(TCALinkSQLReadLink(4, 2010, 15), 40000);
    EXPECT_TRUE(books_->ui().shown().isEmpty());
}

// A stored line number past the 16-bit width (a damaged row) is reported as an overflow in the member's box and
// never handed back wrapped: 65539 would pass for line 3 of the transaction.
TEST_P(OnBackend, TcaLinkLinesPastSixteenBitsAreReportedNotWrapped) {
    using namespace db::tca_link;
    TCALinkSQLCreateTable();
    TCALinkSQLAddLink(2008, 15, 22, 3, -1);
    TCALinkSQLAddLink(2008, 40, 15, 7, -1);
    // This one row reaches both readers: seen from 15 it is the other side's line, seen from 40 it
    // is the transaction's own.
    ASSERT_TRUE(books_->exec("UPDATE TCALink SET ToLineNo = 65539 WHERE ToTransNo = 40"));
    // The member's title and the error number stand on the first line, the error's description on
    // the second. Both readers use the same title, so one text serves for both.
    const QString box = "SQL TCA Dist Link Read Error:  6\r\nOverflow";
    int32_t other = -5;
    int16_t otherLine = -5;
    bool found = true;
    // Unlike AutoRptSetSQLRead, which throws to its caller, this member handles the overflow
    // itself. It clears found and leaves the other two outputs as they were.
    TCALinkSQLReadDistLink(4, 2008, 15, other, otherLine, found);
    EXPECT_FALSE(found);
    EXPECT_EQ(other, -5);
    EXPECT_EQ(otherLine, -5);
    std::vector<int32_t> others;
    std::vector<int16_t> lines;
    // Starts at -1 so that the 0 expected after the failed read is known to have been written by
    // the member.
    int16_t count = -1;
    TCALinkSQLReadDistLinks(4, 2008, 40, others, lines, count);  // 40's own line is the damaged one
    EXPECT_EQ(count, 0);
    const auto shown = books_->ui().shown();
    // One box for each of the two failing calls; the size must hold before the texts are compared.
    ASSERT_EQ(shown.size(), 2);
    for (const auto& b : shown) EXPECT_EQ(b.text, box);
}

TEST_P(OnBackend, UserTablesAreCreatedWithTheDefaultSetting) {
    users::UserActivitySQLCreateTable();
    users::LoginUserSQLCreateTable();
    users::AccessFamilySettingsSQLCreateTable();
    users::AccessFamilySQLCreateTable();
    users::AccessFamilyEntitySQLCreateTable();
    users::AccessFamilyUserSQLCreateTable();
    // Creating the settings table also inserts its default row, so exactly one row is expected
    // without an INSERT from the test.
    EXPECT_EQ(books_->rows("SELECT SettingName, SettingValue, SettingType FROM AccessFamilySettings"),
              QStringList({"Enabled|false|0"}));
    // Only the name is given, so the ids 1 and 2 read back below must come from the database's own
    // counter.
    ASSERT_TRUE(books_->exec("INSERT INTO LoginUser (User_Name) VALUES ('ann')"));
    ASSERT_TRUE(books_->exec("INSERT INTO LoginUser (User_Name) VALUES ('bob')"));
    EXPECT_EQ(books_->rows("SELECT User_Id FROM LoginUser ORDER BY User_Id"), QStringList({"1", "2"}));
    ASSERT_TRUE(books_->exec("INSERT INTO AccessFamily (FamilyName) VALUES ('Office')"));
    // The INSERT names only FamilyName, so a LastModified that is not NULL shows that the column
    // fills itself.
    EXPECT_EQ(books_->value("SELECT COUNT(*) FROM AccessFamily WHERE LastModified IS NOT NULL").toInt(), 1);
    EXPECT_TRUE(db::AccessFamiliesExist());
    for (const char* t : {"UserActivity", "AccessFamilyEntity", "AccessFamilyUser"})
        EXPECT_TRUE(db::TableExists(t)) << t;
    EXPECT_TRUE(books_->ui().shown().isEmpty());
}

// The Access case runs on SQLite, which is why it is named so.
INSTANTIATE_TEST_SUITE_P(Books, OnBackend, testing::Values(platform::Backend::Access, platform::Backend::MySql),
                         [](const testing::TestParamInfo<platform::Backend>& info) {
                             // GoogleTest appends this name to the test's and accepts only
                             // letters, digits and underscores in it.
                             return std::string(info.param == platform::Backend::MySql ? "MariaDb" : "Sqlite");
                         });

// TCALink and the user tables are created as the schema files give them on each back-end (the Jet statements'
// "autoincrement" key, "text", "tinyint" and "long" are the schema's counter key, text(255), byte and long), so that
// the upgrade makes the tables of new books; the default setting row stays the suite's statement.
TEST(TableStatements, CreatedTablesAreTheSchemaFilesStatements) {
    // Compares text only and needs no database, so it can cover the MSSQL form too. The quote
    // characters are listed because they are part of the line searched for in each schema file.
    const struct {
        const char* dbType;
        const char* file;
        const char* open;
        const char* close;
    } backEnds[] = {{"ACCESS", "sqlite.sql", "\"", "\""}, {"MYSQL", "mariadb.sql", "`", "`"}, {"MSSQL", "mssql.sql", "[", "]"}};
    const struct {
        const char* table;
        // All the builders share this signature, taking the database type and returning the
        // statement, so one loop can check them.
        QString (*statement)(const QString&);
    } tables[] = {{"TCALink", db::tca_link::TCALinkCreateSql},
                  {"UserActivity", users::UserActivityCreateSql},
                  {"LoginUser", users::LoginUserCreateSql},
                  {"AccessFamilySettings", users::AccessFamilySettingsCreateSql},
                  {"AccessFamily", users::AccessFamilyCreateSql},
                  {"AccessFamilyEntity", users::AccessFamilyEntityCreateSql},
                  {"AccessFamilyUser", users::AccessFamilyUserCreateSql}};
    for (const auto& b : backEnds) {
        QFile file(QStringLiteral(ORBISK_SOURCE_DIR "/data/schema/") + b.file);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << b.file;
        // The split takes off the closing semicolon, which the builders' texts do not have either.
        // It relies on plain \n line ends in the schema files.
        const QStringList statements = QString::fromUtf8(file.readAll()).split(QStringLiteral(";\n"));
        for (const auto& t : tables) {
            // The closing quote and the bracket belong to the search text; without them
            // AccessFamily would also match AccessFamilySettings, AccessFamilyEntity and
            // AccessFamilyUser.
            const QString head = QStringLiteral("CREATE TABLE ") + b.open + t.table + b.close + QStringLiteral(" (");
            QString expected;
            for (const QString& s : statements)
                if (s.trimmed().startsWith(head)) expected = s.trimmed();
            // Stops with the file and table named when the schema file has no such statement,
            // rather than comparing against an empty text.
            ASSERT_FALSE(expected.isEmpty()) << b.file << " " << t.table;
            EXPECT_EQ(t.statement(b.dbType).toStdString(), expected.toStdString()) << b.dbType;
        }
    }
    EXPECT_EQ(users::AccessFamilySettingsDefaultRowSql(),
              "INSERT INTO AccessFamilySettings(SettingName, SettingValue, SettingType) VALUES('Enabled', 'false', 0)");
}

}  // namespace
