/*
 * Pins down the exact SQL text that values, names and whole statements are turned into, and how
 * that text changes with the back end. The back end is a global setting that the builders consult
 * on each call, so a test switches it and calls again. Where a builder reports to the user instead
 * of failing, the test counts the boxes on the environment's UI. The rest covers small parsing and
 * search helpers, the year check that can end the program, and the rewriting and masking of
 * connect strings.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "DbTestSupport.h"
#include "db/SqlLiterals.h"
#include "platform/ProgramEnd.h"

using namespace db;

namespace {

class Literals : public testing::Test {
protected:
    // Must run before the builder under test; the setting stays in force until the next call, so
    // one test body can go through several back ends.
    void useDBType(const char* type) { GLOBAL.SQL.SqlSettings.sDBType = QString::fromLatin1(type); }
    dbtest::DbEnvironment env;
};

TEST_F(Literals, TextIsQuotedWithApostrophesDoubled) {
    // Two apostrophes become four, and the enclosing pair makes six. Backslash, semicolon and
    // dashes come through unchanged.
    const struct {
        QString in, out;
    } cases[] = {{"", "''"},
                 {"It's", "'It''s'"},
                 {"''", "''''''"},
                 {"O'Neil", "'O''Neil'"},
                 {"a\\b;c -- d", "'a\\b;c -- d'"},
                 {QString::fromUtf8("Zoë Ørsted"), QString::fromUtf8("'Zoë Ørsted'")}};
    for (const auto& c : cases) EXPECT_EQ(QuoteSqlText(c.in), c.out) << c.in.toStdString();
}

TEST_F(Literals, AssignmentWritesNullForEmptyText) {
    // Empty text becomes a bare NULL here, whereas QuoteSqlText turns it into a pair of
    // apostrophes.
    EXPECT_EQ(SqlAssign("Memo_Type", ""), "Memo_Type=NULL");
    EXPECT_EQ(SqlAssign("Memo_Type", "2"), "Memo_Type='2'");
    EXPECT_EQ(SqlAssign("Name", "O'Neil"), "Name='O''Neil'");
}

TEST_F(Literals, NumbersAreQuotedInTheCLocaleWhateverTheUsersLocale) {
    const QLocale saved;
    // German writes a decimal comma, so a conversion that followed the default locale would give
    // 1234,5 and break the statement.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(QuoteSqlInt(7), "'7'");
    EXPECT_EQ(QuoteSqlInt(-7), "'-7'");
    EXPECT_EQ(QuoteSqlLong(1234567), "'1234567'");
    EXPECT_EQ(QuoteSqlDouble(1234.5), "'1234.5'");
    EXPECT_EQ(QuoteSqlDouble(0.1), "'0.1'");
    EXPECT_EQ(QuoteSqlDouble(-12.34), "'-12.34'");
    EXPECT_EQ(QuoteSqlDouble(1e6), "'1000000'");
    // No exponent at either end: a plain decimal number with its 15 digits.
    for (const auto& [value, text] : {std::pair{0.00005, "0.00005"}, {-1.25e-7, "-0.000000125"},
                                      {1.5e20, "150000000000000000000"}, {0.000123456789012345, "0.000123456789012345"},
                                      {1e15, "1000000000000000"}, {0.0001, "0.0001"}})
        EXPECT_EQ(GeneralNumberText(value), text) << value;
    // The default locale belongs to the whole process, so later tests would inherit the German
    // one. The checks above are EXPECT, not ASSERT, so a failed one still reaches this line.
    QLocale::setDefault(saved);
}

TEST_F(Literals, BooleansAndDates) {
    // True comes in as -1 but is written as 1.
    EXPECT_EQ(SqlBool(-1), "1");
    EXPECT_EQ(SqlBool(0), "0");
    EXPECT_EQ(QuoteSqlBool(-1), "'1'");
    // Word 0 means no date and is written as 1801-01-01, the same text an invalid QDate gives
    // below.
    EXPECT_EQ(SqlPackedDate(0), "1801-01-01");
    EXPECT_EQ(QuoteSqlPackedDate(0), "'1801-01-01'");
    EXPECT_EQ(QuoteSqlDate(QDate(2009, 3, 31)), "'2009-03-31'");
    EXPECT_EQ(SqlDateText(QDate()), "1801-01-01");
    EXPECT_EQ(SqlDateTimeLiteral(QDateTime(QDate(2009, 3, 31), QTime(14, 5, 0))), "'2009-03-31 14:05:00'");
}

TEST_F(Literals, PackedDateWordsCoverTheirRange) {
    // Word = year code x 512 + month x 32 + day; 2009 has code 29, 1985 code 5, 1950 code -6.
    EXPECT_EQ(DateToPackedDate(QDate(2009, 3, 31)), 29 * 512 + 3 * 32 + 31);
    // The word is 14848 + 96 + 31 = 14975.
    EXPECT_EQ(SqlPackedDate(29 * 512 + 3 * 32 + 31), "2009-03-31");
    // Both ends of the range, both sides of the turn from 1979 to 1980, and a leap day. The last
    // date has year code 63 and word 32256 + 384 + 31 = 32671; code 64 would start at 32768,
    // beyond a signed 16-bit word.
    for (const QDate& d : {QDate(1945, 1, 1), QDate(1950, 6, 15), QDate(1979, 12, 31), QDate(1980, 1, 1),
                           QDate(1999, 12, 31), QDate(2000, 2, 29), QDate(2043, 12, 31)})
        EXPECT_EQ(PackedDateToDate(DateToPackedDate(d)), d) << d.toString().toStdString();
    EXPECT_EQ(SqlPackedDate(29 * 512 + 13 * 32 + 1), "1801-01-01");  // month 13: no date
    // Outside 1945..2043 no word holds the date: it is written as no date rather than a century away.
    EXPECT_EQ(DateToPackedDate(QDate(2050, 1, 1)), 0);
    EXPECT_EQ(DateToPackedDate(QDate(1944, 6, 1)), 0);
    EXPECT_EQ(SqlPackedDate(DateToPackedDate(QDate(1944, 6, 1))), "1801-01-01");
}

TEST_F(Literals, QualifiedNamesFollowTheBackEnd) {
    useDBType("MYSQL");
    EXPECT_EQ(SqlQualifiedName("", "AutoRpt"), "`AutoRpt`");
    EXPECT_EQ(SqlQualifiedName("qx001", "AutoRpt"), "`qx001`.`AutoRpt`");
    // A backtick inside the name is doubled, so it does not close the quoting.
    EXPECT_EQ(SqlQualifiedName("we`ird", "T"), "`we``ird`.`T`");
    useDBType("ACCESS");
    EXPECT_EQ(SqlQualifiedName("", "AutoRpt"), "[AutoRpt]");
    // The database is a file path here: a lower-case .mdb ending is dropped, while the upper-case
    // one below is kept.
    EXPECT_EQ(SqlQualifiedName("C:\\data\\backup.mdb", "Accounts"), "[C:\\data\\backup].[Accounts]");
    EXPECT_EQ(SqlQualifiedName("C:\\data\\backup.MDB", "Accounts"), "[C:\\data\\backup.MDB].[Accounts]");
    // A closing bracket in the name would end the bracket quoting early, so this name goes into
    // double quotes and stays one name.
    EXPECT_EQ(SqlQualifiedName("x]; DROP TABLE y", "T"), "\"x]; DROP TABLE y\".[T]");
    useDBType("MSSQL");
    EXPECT_EQ(SqlQualifiedName("qx001", "AutoRpt"), "[qx001].[AutoRpt]");
    EXPECT_EQ(SqlDBPath("C:\\data\\backup.mdb"), "C:/data/backup");
}

// SQL Server wants constraint names unique in the database and takes its row locks as table hints; the SQLite and
// MariaDB texts stay as they were.
TEST_F(Literals, KeyNamesAndNumberingLocksPerBackEnd) {
    const struct {
        const char* type;
        QString key, locked;
    } cases[] = {
        {"ACCESS", "PrimaryKey", "Accounts"},
        {"MYSQL", "PrimaryKey", "Accounts"},
        {"MSSQL", "PK_Accounts", "Accounts WITH (UPDLOCK, HOLDLOCK)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        useDBType(c.type);
        EXPECT_EQ(PrimaryKeyName("Accounts"), c.key);
        // On SQL Server these hints keep the locks until the transaction ends, so a second session
        // asking with the same hints waits instead of reading the same last number.
        EXPECT_EQ(LockedTableForNumbering("Accounts"), c.locked);
    }
}

TEST_F(Literals, CopyStatementsPerBackEnd) {
    useDBType("ACCESS");
    // The builder returns only the start of the statement, ending after FROM and a space; the
    // caller appends the source table and any condition.
    EXPECT_EQ(SelectIntoTableSql("tmptable") + "AutoRpt WHERE Entity_No = 2",
              "CREATE TABLE tmptable AS SELECT * FROM AutoRpt WHERE Entity_No = 2");
    // The last argument chooses between appending to an existing table (true) and creating the
    // copy (false). An empty source database leaves the source table unqualified.
    EXPECT_EQ(CopyTableSql("Accounts", "bk", "", true), "INSERT INTO [bk].[Accounts] SELECT * FROM [Accounts]");
    EXPECT_EQ(SqlConcat("a", "b"), "a || b");
    useDBType("MYSQL");
    EXPECT_EQ(SelectIntoTableSql("tmptable") + "AutoRpt WHERE Entity_No = 2",
              "CREATE TABLE tmptable SELECT * FROM AutoRpt WHERE Entity_No = 2");
    EXPECT_EQ(CopyTableSql("Accounts", "bk", "qx001", false),
              "CREATE TABLE IF NOT EXISTS `bk`.`Accounts` SELECT * FROM `qx001`.`Accounts`");
    // An append adds to the existing table: the CREATE form would leave it as it is and copy nothing.
    EXPECT_EQ(CopyTableSql("Accounts", "bk", "qx001", true), "INSERT INTO `bk`.`Accounts` SELECT * FROM `qx001`.`Accounts`");
    EXPECT_EQ(SqlConcat("a", "b"), " Concat(a , b)");
    useDBType("MSSQL");
    EXPECT_EQ(SelectIntoTableSql("tmptable") + "AutoRpt WHERE Entity_No = 2",
              "SELECT * INTO tmptable FROM AutoRpt WHERE Entity_No = 2");
    EXPECT_EQ(CopyTableSql("Accounts", "bk", "qx001", false), "SELECT * INTO [bk].[Accounts] FROM [qx001].[Accounts]");
    EXPECT_EQ(SqlConcat("a", "b"), "a + b");
    EXPECT_EQ(ExportTableSql("Accounts", "/tmp/a.csv"), "");
    // The count covers the whole test, so it also shows that the calls before the export put up no
    // box.
    ASSERT_EQ(env.ui().shown().size(), 1);
    EXPECT_TRUE(env.ui().shown()[0].text.startsWith("Your are using a MSSQL database."));
}

// No back-end gets a statement that writes a file: a server would write it on its own disk at the user's path.
TEST_F(Literals, ExportIsNeverAServerStatement) {
    for (const char* type : {"MYSQL", "ACCESS"}) {
        useDBType(type);
        EXPECT_EQ(ExportTableSql("Accounts", "C:\\x\\it's.csv"), "") << type;
    }
    EXPECT_TRUE(env.ui().shown().isEmpty());
}

TEST_F(Literals, UnknownBackEndIsReportedAndTakenAsAccess) {
    useDBType("ORACLE");
    EXPECT_EQ(CopyTableSql("Accounts", "bk", "", true), "INSERT INTO [bk].[Accounts] SELECT * FROM [Accounts]");
    EXPECT_EQ(SelectIntoTableSql("tmptable"), "CREATE TABLE tmptable AS SELECT * FROM ");
    EXPECT_EQ(SqlConcat("a", "b"), "a || b");  // "+" would add them as numbers on the SQLite file
    // Each of the three calls reports the unknown type anew; the fallback to Access is not
    // remembered.
    ASSERT_EQ(env.ui().shown().size(), 3);
    for (const auto& box : env.ui().shown()) EXPECT_EQ(box.text, "DBType:ORACLE not valid.\r\nAssume Access.");
}

TEST_F(Literals, SmallRoutines) {
    EXPECT_EQ(JoinLongList({3, -5, 9}, 3), "3,-5,9");
    // The second argument is how many leading elements to join, so 2 leaves out the 9 and 0 gives
    // empty text.
    EXPECT_EQ(JoinLongList({3, -5, 9}, 2), "3,-5");
    EXPECT_EQ(JoinLongList({3}, 0), "");
    for (const char* t : {"TRUE", "true", "1", "Y", "yes", "On"}) EXPECT_TRUE(ParseBoolText(t)) << t;
    // Only the listed words count as true: -1 is false here, although SqlBool takes it as true.
    for (const char* t : {"", "0", "-1", "N", "OFF", "T"}) EXPECT_FALSE(ParseBoolText(t)) << t;
    const std::vector<int16_t> a{3, 5, 9};
    // Both bounds are zero-based and inclusive, so 0 to 2 spans all three elements, which must be
    // sorted.
    EXPECT_TRUE(BinarySearchInt(a, 5, 0, 2));
    EXPECT_TRUE(BinarySearchInt(a, 9, 0, 2));
    EXPECT_TRUE(BinarySearchInt(a, 3, 0, 2));
    EXPECT_FALSE(BinarySearchInt(a, 4, 0, 2));
    // An upper bound below the lower one is an empty range.
    EXPECT_FALSE(BinarySearchInt(a, 5, 0, -1));
    // Index 3 lies past the end: the answer is false even though 5 is in the list.
    EXPECT_FALSE(BinarySearchInt(a, 5, 0, 3));
    EXPECT_TRUE(BinarySearchStr({"a", "b", "c"}, "c", 0, 2));
    EXPECT_FALSE(BinarySearchStr({"a", "b", "c"}, "C", 0, 2));
    EXPECT_EQ(StripMdbExtension("x.mdb"), "x");
    EXPECT_EQ(StripMdbExtension("x.MDB"), "x.MDB");
}

TEST_F(Literals, TrnYearFromText) {
    EXPECT_EQ(TrnYearFromText("JanFebMarAprMayJunJulAugSepOctNovDec2009"), 2009);
    // Year 0 is refused with a box and the program ends; RunUntilEnd hands back the exit code so
    // the test can go on.
    const int code = platform::RunUntilEnd([] { TrnYearFromText("JanFeb0000"); });
    EXPECT_EQ(code, platform::kFailureExitCode);
    ASSERT_EQ(env.ui().shown().size(), 1);
    EXPECT_EQ(env.ui().shown()[0].text, "Trn Year invalid: 0");
    // A damaged calendar whose last four characters read as a year beyond the 16-bit width is as invalid: wrapped,
    // "4E04" (40000) would pass for -25536.
    const std::vector<std::pair<QString, QString>> tooLarge = {{"JanFeb4E04", "Trn Year invalid: 40000"},
                                                              {"JanFeb1E10", "Trn Year invalid: 10000000000"},
                                                              {"JanFeb9E99", "Trn Year invalid: 9e+99"}};
    for (const auto& [text, box] : tooLarge) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(platform::RunUntilEnd([&] { TrnYearFromText(text); }), platform::kFailureExitCode);
        ASSERT_FALSE(env.ui().shown().empty());
        // Boxes pile up over the loop and from the year 0 case, so only the last one belongs to
        // this text.
        EXPECT_EQ(env.ui().shown().back().text, box);
    }
    // Exponent notation by itself is accepted: 30000 still fits in 16 bits, whose largest value is
    // 32767.
    EXPECT_EQ(TrnYearFromText("Dec3E04"), 30000);
}

TEST_F(Literals, MssqlOdbcConnectStringQuotesValues) {
    // The OLE DB keys are translated to their ODBC names, and since no driver is named, FreeTDS is
    // filled in.
    const platform::ConnectString cs(
        "Provider=SQLOLEDB;Data Source=srv1;Initial Catalog=qx001;User ID=sa;Password=p;w}d;Port=1433");
    // "p" then a stray "w}d" part: only the first value of Password is taken.
    EXPECT_EQ(platform::MssqlOdbcConnectString(cs), "DRIVER=FreeTDS;SERVER=srv1;PORT=1433;DATABASE=qx001;UID=sa;PWD=p");
    // Braces let a value hold a semicolon, and a doubled closing brace inside them stands for one.
    // Reading undoes this and writing puts it back, so the value survives the round trip.
    const platform::ConnectString braces("Driver={SQL Server};Server=s;Database=d;Uid=u;Pwd={a;b}}c}");
    EXPECT_EQ(braces.value({"Pwd"}), "a;b}c");
    EXPECT_EQ(platform::MssqlOdbcConnectString(braces), "DRIVER={SQL Server};SERVER=s;DATABASE=d;UID=u;PWD={a;b}}c}");
}

TEST_F(Literals, ConnectSecretsAreMasked) {
    EXPECT_EQ(platform::MaskConnectSecrets("Server=a;Uid=root;Pwd=secret;Database=x"),
              "Server=a;Uid=root;Pwd=***;Database=x");
    // A longer key that ends in Password is masked too, not just Pwd.
    EXPECT_EQ(platform::MaskConnectSecrets("Data Source=a.mdb;Jet OLEDB:Database Password=8Rkq#w]Zo"),
              "Data Source=a.mdb;Jet OLEDB:Database Password=***");
    // The key matches in any case, and a braced value is replaced up to its closing brace;
    // stopping at the semicolon would leave its tail readable.
    EXPECT_EQ(platform::MaskConnectSecrets("User ID=u;PASSWORD={x;y}"), "User ID=u;PASSWORD=***");
}

}  // namespace
