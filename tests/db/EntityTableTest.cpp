/*
 * Checks the entity functions against a real book on each back-end: what they read, the exact SQL
 * they send, the year lists and what is remembered of them, the lock probe and the export. SetUp
 * makes the tables, stores entity 5 and empties the trace, so statements() and boxes() give a test
 * just what it caused since it last asked; both drain what they return. Much of the data travels
 * through GLOBAL, so the order of calls within a test matters. The plain TEST cases work on texts
 * alone and need no book.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QThread>
#include <functional>
#include <tuple>

#include "families/EntityLocks.h"
#include "DbTestSupport.h"
#include "app/CommonDefaults.h"
#include "app/FiscalCalendar.h"
#include "app/RunNotices.h"
#include "db/BooksPagesCheck.h"
#include "db/EntityBackup.h"
#include "db/EntityTable.h"
#include "db/SchemaCatalog.h"
#include "db/SchemaDdl.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "db/YearList.h"
#include "platform/ReadCacheScope.h"
#include "platform/Folders.h"
#include "platform/FileReplacement.h"
#include "families/EntityServices.h"

using namespace db::entity;
using platform::Backend;

namespace {

// ASSERT_EQ leaves only this helper, not the test that called it, so after a failed statement the
// test goes on and its later checks may fail as a consequence. Look at the first failure reported.
void exec(const QString& sql) {
    db::RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL(sql, rs, error, true);
    ASSERT_EQ(error, 0) << sql.toStdString();
}

// Entity 5, every option column holding its column number + 100 so that each cell shows where it came from.
QString fixtureInsert() {
    // cols and vals run in parallel: the value for a column stands at the same position in the
    // other list, so a column added to one needs its value at the same place in the other.
    QStringList cols = {"Entity_No", "Entity_Name", "Entity_Type", "Last_Accessed", "Last_Year_Accessed",
                        "Entity_Password", "First_Name", "Spouse", "Last_Name", "Calendar", "Active_Month",
                        "Start_Month", "End_Month", "Status", "Output_Mode", "Logon", "Time_Log", "Operator",
                        "Prepared_By", "MNT", "Data_Version", "Year_List", "Deleted", "Entity_Abbr",
                        "Last_Eval_Date", "Journal"};
    QStringList vals = {"5", "'O''Brien Holdings'", "73", "'2009-03-31'", "2008", "'Zq3#kL0m'", "'Ann'",
                        "'Bo'", "'O''Brien'", "'AprMayJunJulAugSepOctNovDecJanFebMar2008'", "4", "2", "11", "6",
                        "3", "129", "'x'", "'Op'", "'Prep'", "'ABCDEFGHIJKL'", "'8.9301'", "'2008|2007'", "0",
                        "' OB '", "'2008-12-31'", "250"};
    // The amounts are all different, so that a shifted index shows: User_Amt0 is -3.00, User_Amt1
    // is 7.50 and User_Amt10 is 102.00.
    for (int i = 0; i <= 10; ++i) {
        cols << QStringLiteral("User_Amt%1").arg(i);
        vals << QString::number(i * 10.5 - 3, 'f', 2);
    }
    const QStringList opt = {"Opt_Sys", "Opt_Trans_Entry", "Opt_Status", "Opt_Add_Symbol", "Opt_Closed_Months",
                             "Last_Trans_Cat", "", "Cap_Gain_Short_ActNo", "Cap_Gain_Mid_ActNo",
                             "Cap_Gain_Long_ActNo", "Transfer_Clr_ActNo", "Unreal_Gain_ActNo", "Opt_Print_Check",
                             "Opt_Act_Inv", "", "Last_Report_Group", "Last_Report_No", "Opt_New_Year",
                             "Opt_Act_Name", "Opt_Pay_Name", "Prev_Version", "Rpt_Opt_ISBS", "Rpt_Opt_ISBS2",
                             "Rpt_Opt_ISBS3", "Rpt_Opt_IS_PercentNo", "Rpt_Opt_BS_PercentNo", "Rpt_Opt_IS_Titles",
                             "Rpt_Opt_BS_Titles", "Rpt_Opt_Tax", "Rpt_Opt_Inv", "Rpt_Opt_Inv2",
                             "Rpt_Opt_Trans_Entry", "Rpt_Sort_Trans_Entry", "Rpt_Trans_Entry_Status",
                             "Rpt_Opt_Trans_Pay", "Rpt_Opt_Trans_Act", "Rpt_Sort_Trans_Act", "Rpt_Opt_Trial_Bal",
                             "Rpt_Opt_COA", "", "Bottom_Margin"};
    for (int i = 0; i < opt.size(); ++i) {
        // An empty name keeps the place of a column number that gets no option value here, so that
        // the numbers after it stay right. Position 6 stands for column 37, and position 7,
        // Cap_Gain_Short_ActNo, still becomes 38 and is stored as 138.
        if (opt[i].isEmpty()) continue;
        cols << opt[i];
        vals << QString::number(31 + i + 100);
    }
    // These columns lie beyond the unbroken run above, so their values are written out by the same
    // rule: column 77 holds 177, and column 83 holds 183.
    cols << "Opt_Closed_Year" << "Rpt_Opt_Alloc" << "Rpt_Opt_Alloc2" << "Rpt_Opt_AllocPercentNo" << "Rpt_Opt_ROI"
         << "Rpt_Opt_ROIPercentNo";
    vals << "177" << "179" << "180" << "181" << "182" << "183";
    return "INSERT INTO Entity (" + cols.join(",") + ") VALUES (" + vals.join(",") + ")";
}

class EntityTable : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        DB_REQUIRE_BOOK(book);
        // The connection must be open before the tables are made, because the DDL is written for
        // the type that GetDBType reports.
        db::EnsureConnected();
        const auto& catalog = db::SchemaCatalog::instance();
        // EntityLock is made empty beside Entity because the lock probe keeps its own row there.
        // Both come from the schema catalog, so the two back-ends get the columns the program
        // itself expects.
        for (const char* t : {"Entity", "EntityLock"})
            exec(db::ddl::CreateTableSql(*catalog.table(t), db::GetDBType()));
        exec(fixtureInsert());
        // YearInCurrentEntityList takes no entity number, so the fixture's entity is made the
        // current one here.
        GLOBAL.IEntityNo = 5;
        // Drops the statements of the set-up, so that the first call of statements() returns only
        // what the test sent.
        QFile::remove(env.path("trace.log"));
    }
    // The statements of the trace (the record-set bookkeeping lines left out).
    QStringList statements() {
        QStringList out;
        for (const QString& line : env.traceLines()) {
            // The statement is what follows the comma after the Locktype value. Searching from at
            // + 1 steps over the comma that opens ", Locktype=" itself: in "x, Locktype=3, SELECT
            // 1" the next ", " stands after the 3, and two characters on the statement begins.
            const int at = line.indexOf(", Locktype=");
            const QString event = line.mid(line.indexOf(", ", at + 1) + 2);
            if (!event.startsWith("OpenTable") && !event.startsWith("CloseTable")) out << event;
        }
        // Removing the file makes the next call start afresh. Tests therefore also call
        // statements() without using its result, just to throw away what they sent so far.
        QFile::remove(env.path("trace.log"));
        return out;
    }
    QStringList boxes() {
        QStringList out;
        for (const auto& b : env.ui().shown()) out << b.text;
        // Cleared on reading, so that each check names only the boxes shown since the one before;
        // a box left unread would turn up in a later check of the same test.
        env.ui().clearShown();
        return out;
    }
    EntityRow read(int16_t entity, bool full = true) {
        EntityRow row;
        // USRSQLRead takes the key from the row it fills, so the number must be set first. The
        // call also writes into GLOBAL, which is why tests often call read() without using the row
        // it returns.
        row.entityNo = entity;
        USRSQLRead(row, GLOBAL.ICommon, GLOBAL.dUserAmt, full);
        return row;
    }
    QVariant value(const QString& sql) {
        db::RecordSetPtr rs;
        long error = 0;
        db::ExecuteSQL(sql, rs, error, true);
        // A failed statement and one without rows both give an empty QVariant, which toInt() turns
        // into 0. A check that expects 0 could not tell the two from a stored 0.
        if (!rs || !rs->isOpen() || rs->RecordCount() == 0) return {};
        return rs->Field(0);
    }
    // env must be declared before book: Book's constructor writes the settings into the folder of
    // env and keeps a reference to it, and members are destroyed in reverse order.
    dbtest::DbEnvironment env;
    dbtest::Book book{env, GetParam()};
};

TEST_P(EntityTable, ColumnNamesAndKey) {
    EXPECT_EQ(USRFieldName(1), "Entity_No");
    EXPECT_EQ(USRFieldName(20), "User_Amt");
    EXPECT_EQ(USRFieldName(31), "Opt_Sys");
    EXPECT_EQ(USRFieldName(64), "Rpt_Trans_Entry_Status");
    EXPECT_EQ(USRFieldName(83), "Rpt_Opt_ROIPercentNo");
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_EQ(USRFieldName(25), "");
    EXPECT_EQ(USRFieldName(84), "");
    // Numbers 21 to 30 belong to the amounts, which are named through 20 alone, and 84 is past the
    // last column. Both give an empty name and one box each; the check above made sure that no
    // earlier name had shown one.
    EXPECT_EQ(boxes(), QStringList({"invalid Index 25 for USRFieldName$()", "invalid Index 84 for USRFieldName$()"}));
    EXPECT_EQ(USRSQLWhereKey(12), "Entity_No = 12");
    // Every named column is a column of the schema's Entity table.
    const db::SchemaTable* table = db::SchemaCatalog::instance().table("Entity");
    for (int n = 1; n <= 83; ++n) {
        // Number 20 gives the bare "User_Amt", which is no column by itself, as the table holds
        // User_Amt0 to User_Amt10. The last of them is checked after the loop instead.
        if (n >= 20 && n <= 30) continue;
        EXPECT_GE(table->columnIndex(USRFieldName(n)), 0) << n;
    }
    EXPECT_GE(table->columnIndex("User_Amt10"), 0);
}

TEST_P(EntityTable, FullReadFillsOutputsCellsAndGlobals) {
    // A value that no column holds, so that a cell the read leaves alone can be told from one it
    // set to zero.
    GLOBAL.ICommon.fill(-7);
    const EntityRow row = read(5);
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_EQ(statements(), QStringList({"SELECT *  FROM Entity WHERE Entity_No = 5"}));
    EXPECT_EQ(row.Entity_Name, "O'Brien Holdings");
    EXPECT_EQ(row.Entity_Type, 73);
    EXPECT_EQ(row.Calendar, "AprMayJunJulAugSepOctNovDecJanFebMar2008");
    EXPECT_EQ(row.MNT, "ABCDEFGHIJKL");
    EXPECT_EQ(db::PackedDateToDate(row.Last_Accessed), QDate(2009, 3, 31));
    EXPECT_EQ(row.Entity_Password, "Zq3#kL0m");
    EXPECT_EQ(row.First_Name, "Ann");
    EXPECT_EQ(row.Spouse, "Bo");
    EXPECT_EQ(row.Last_Name, "O'Brien");
    EXPECT_EQ(row.Active_Month, 4);
    EXPECT_EQ(row.Start_Month, 2);
    EXPECT_EQ(row.End_Month, 11);
    EXPECT_EQ(row.Status, 6);
    EXPECT_EQ(row.Output_Mode, 3);
    EXPECT_EQ(row.Logon, 129);
    // The read puts two blanks after the stored text, so 'x' comes back as three characters. A row
    // that does not exist gives the two blanks alone.
    EXPECT_EQ(row.Time_Log, "x  ");
    EXPECT_EQ(row.Operator, "Op");
    EXPECT_EQ(row.Prepared_By, "Prep");
    EXPECT_EQ(row.Data_Version, "8.9301");
    EXPECT_EQ(row.Last_Year_Accessed, 2008);
    for (int i = 0; i <= 10; ++i) EXPECT_DOUBLE_EQ(GLOBAL.dUserAmt[i], i * 10.5 - 3) << i;

    // cell <- column (stored as column + 100)
    const std::pair<int, int> cells[] = {
        {69, 31}, {40, 32}, {49, 33}, {98, 34}, {63, 38}, {93, 39}, {64, 40}, {41, 41}, {44, 42}, {46, 43},
        {31, 44}, {89, 46}, {90, 47}, {94, 48}, {96, 49}, {97, 50}, {88, 51}, {27, 52}, {51, 53}, {71, 54},
        {111, 55}, {110, 56}, {55, 57}, {56, 58}, {30, 59}, {37, 60}, {114, 61}, {38, 62}, {53, 63}, {39, 65},
        {54, 66}, {115, 67}, {95, 68}, {52, 69}, {85, 71}, {116, 77}, {118, 79}, {119, 80}, {120, 81},
        {103, 82}, {104, 83}};
    // Cell numbers and column numbers follow no common order, so each pair is given. Cell 69 takes
    // column 31 and must hold 131; cells 110 and 111 take columns 56 and 55, the other way round
    // from what their order suggests.
    for (const auto& [cell, column] : cells) EXPECT_EQ(GLOBAL.ICommon[cell], column + 100) << "cell " << cell;
    EXPECT_EQ(GLOBAL.ICommon[112], -1);  // 135 closed months: above 12
    EXPECT_EQ(GLOBAL.ICommon[0], -7);    // cells without a column stay
    EXPECT_EQ(GLOBAL.ILastTransCat, 136);
    EXPECT_EQ(GLOBAL.lJournal, 250);
    EXPECT_EQ(db::PackedDateToDate(GLOBAL.ILastEvalDate), QDate(2008, 12, 31));
    // Column 64 goes to a global of its own instead of a cell, as do the last transaction category
    // (136), the journal number and the last evaluation date checked above.
    EXPECT_EQ(GLOBAL.ITransEntryStatus, 164);
}

TEST_P(EntityTable, ReadNormalisesStoredValues) {
    struct Case {
        const char* column;
        const char* stored;
        // A function rather than a value, because the place has to be looked at after the case's
        // own read. The cases on Active_Month and End_Month read again inside it, since the months
        // come back in the row and not in GLOBAL.
        std::function<int()> place;
        int expected;
    };
    // The ranges behind the cases: closed months run from -12 to 12, with -1 for anything above
    // and 0 for anything below. A negative percent number becomes 1 while 0 stays. The journal
    // number runs from 1 to 1000 and a month from 1 to 12; outside its range each becomes 1.
    const std::vector<Case> cases = {
        {"Opt_Closed_Months", "255", [] { return GLOBAL.ICommon[112]; }, -1},
        {"Opt_Closed_Months", "13", [] { return GLOBAL.ICommon[112]; }, -1},
        {"Opt_Closed_Months", "-13", [] { return GLOBAL.ICommon[112]; }, 0},
        {"Opt_Closed_Months", "-12", [] { return GLOBAL.ICommon[112]; }, -12},
        {"Opt_Closed_Months", "12", [] { return GLOBAL.ICommon[112]; }, 12},
        {"Rpt_Opt_BS_PercentNo", "-1", [] { return GLOBAL.ICommon[110]; }, 1},
        {"Rpt_Opt_BS_PercentNo", "0", [] { return GLOBAL.ICommon[110]; }, 0},
        {"Rpt_Opt_IS_PercentNo", "-3", [] { return GLOBAL.ICommon[111]; }, 1},
        {"Rpt_Opt_Inv", "0", [] { return GLOBAL.ICommon[37]; }, 1},
        {"Rpt_Opt_Inv", "NULL", [] { return GLOBAL.ICommon[37]; }, 1},
        {"Journal", "0", [] { return int(GLOBAL.lJournal); }, 1},
        {"Journal", "1000", [] { return int(GLOBAL.lJournal); }, 1000},
        {"Journal", "1001", [] { return int(GLOBAL.lJournal); }, 1},
        {"Active_Month", "0", [this] { return int(read(5).Active_Month); }, 1},
        {"Active_Month", "13", [this] { return int(read(5).Active_Month); }, 1},
        {"End_Month", "12", [this] { return int(read(5).End_Month); }, 12},
    };
    for (const Case& c : cases) {
        exec(QStringLiteral("UPDATE Entity SET %1 = %2 WHERE Entity_No = 5").arg(c.column, c.stored));
        // Each case changes one column of the same row and the changes add up, so an expectation
        // may rest only on the column its own case has set.
        read(5);
        EXPECT_EQ(c.place(), c.expected) << c.column << " = " << c.stored;
    }
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(EntityTable, StoredPasswordsOfQuestionMarksMeanNoPassword) {
    // Eight underscores are the plain text that stands for no password. Its packed form is what
    // the read hands out whenever the stored value counts as none.
    const QString none = families::PackEntityPassword("________");
    EXPECT_EQ(none.size(), 8);
    EXPECT_EQ(families::UnpackEntityPassword(none), "________");
    // NULL and question marks alone mean no password, and the number of marks does not matter:
    // three count the same as eight.
    const QStringList noPassword = {"NULL", "'" + QString(8, '?') + "'", "'" + QString(3, '?') + "'"};
    for (const QString& stored : noPassword) {
        exec(QStringLiteral("UPDATE Entity SET Entity_Password = %1 WHERE Entity_No = 5").arg(stored));
        EXPECT_EQ(read(5).Entity_Password, none) << stored.toStdString();
        OpenEntityRow open;
        GetOpenEntityRow(5, open);
        EXPECT_EQ(open.passwordSet, 0) << stored.toStdString();
    }
    // The packed text can hold a quote, so it goes through QuoteSqlText instead of being set
    // between quotes by hand.
    const QString secret = families::PackEntityPassword("tulip42_");
    exec("UPDATE Entity SET Entity_Password = " + db::QuoteSqlText(secret) + " WHERE Entity_No = 5");
    EXPECT_EQ(read(5).Entity_Password, secret);
    OpenEntityRow open;
    GetOpenEntityRow(5, open);
    EXPECT_EQ(open.passwordSet, 1);
    EXPECT_EQ(families::UnpackEntityPassword(secret), "tulip42_");
    EXPECT_TRUE(boxes().isEmpty());

    // A malformed stored value counts as a password; the program goes on, and the value is never shown.
    for (const QString& bad : {QString("short"), QString("7chars!"), QString("abc\tdefg"), QString(9, 'x')}) {
        // The samples miss the form in two ways: five, seven and nine characters have the wrong
        // length, and the one with a tab has eight characters but one that is not printable. Each
        // unpacks to an empty text, and only the flag tells that from a real result.
        bool malformed = false;
        EXPECT_EQ(families::UnpackEntityPassword(bad, &malformed), "") << bad.toStdString();
        EXPECT_TRUE(malformed) << bad.toStdString();
    }
    // Seven characters, so the value cannot be unpacked. It still has to count as a password that
    // is set, or a damaged value would open the entity as if it had none.
    exec("UPDATE Entity SET Entity_Password = 'Hunter2' WHERE Entity_No = 5");
    OpenEntityRow malformedRow;
    GetOpenEntityRow(5, malformedRow);
    EXPECT_EQ(malformedRow.passwordSet, 1);
    EXPECT_TRUE(boxes().isEmpty());
}

// Packing must be undone exactly by unpacking, and the outcome must depend on where a character
// stands, so that a run of equal characters does not show as one in the table.
TEST(EntityPassword, ScrambleRoundTripsAndDependsOnThePosition) {
    // Every printable character at every position comes back; the stored form stays single-byte.
    for (int code = 32; code < 127; ++code) {
        const QString plain(8, QChar(code));
        const QString stored = families::PackEntityPassword(plain);
        ASSERT_EQ(stored.size(), 8);
        for (QChar c : stored) EXPECT_LT(c.unicode(), 256);
        EXPECT_EQ(families::UnpackEntityPassword(stored), plain) << code;
        EXPECT_NE(stored.at(0), stored.at(7)) << code;  // the same character, two stored characters
    }
    EXPECT_FALSE(families::EntityPasswordIsSet(families::PackEntityPassword("________")));
    EXPECT_TRUE(families::EntityPasswordIsSet(families::PackEntityPassword("ABC     ")));
    // A shorter password is filled up with blanks to eight characters before it is packed, so the
    // two forms are the same password and pack alike.
    EXPECT_EQ(families::PackEntityPassword("ABC"), families::PackEntityPassword("ABC     "));
}

TEST_P(EntityTable, ReadOfEntityZeroAndPartialRead) {
    GLOBAL.ICommon.fill(9);
    // Out of range on purpose, to show that the read brings the journal number back to 1 even when
    // it finds no row.
    GLOBAL.lJournal = 5000;
    const EntityRow row = read(0);
    // The zero number is reported first and the missing record after it: the read goes on after
    // the first box and still fills in the defaults checked below.
    EXPECT_EQ(boxes(), QStringList({"EntityNo = 0 on USRSQLRead", "No Entity Record for Entity#= 0"}));
    EXPECT_EQ(row.Entity_Name, "");
    EXPECT_EQ(row.Entity_Type, 0);
    EXPECT_EQ(row.Active_Month, 1);
    EXPECT_EQ(row.Start_Month, 1);
    EXPECT_EQ(row.End_Month, 1);
    EXPECT_EQ(row.Time_Log, "  ");
    EXPECT_EQ(GLOBAL.lJournal, 1);
    // The rules for stored values hold for a missing row too. Cell 37 becomes 1, as it does for a
    // stored 0 or NULL, while cells 69 and 112 become 0, and cell 0, which has no column, keeps
    // its 9.
    EXPECT_EQ(GLOBAL.ICommon[37], 1);
    EXPECT_EQ(GLOBAL.ICommon[69], 0);
    EXPECT_EQ(GLOBAL.ICommon[112], 0);
    EXPECT_EQ(GLOBAL.ICommon[0], 9);

    // Without the full flag: no cell or option global changes, amounts still read, lJournal still checked.
    GLOBAL.ICommon.fill(9);
    // Each global gets a value of its own that differs from the stored one, so that a partial read
    // that wrote to one of them would show.
    GLOBAL.ILastTransCat = 3;
    GLOBAL.ITransEntryStatus = 4;
    GLOBAL.ILastEvalDate = 77;
    GLOBAL.lJournal = -4;
    GLOBAL.dUserAmt.fill(0);
    read(5, false);
    for (int i = 0; i < kCommonCells; ++i) EXPECT_EQ(GLOBAL.ICommon[i], 9) << i;
    EXPECT_EQ(GLOBAL.ILastTransCat, 3);
    EXPECT_EQ(GLOBAL.ITransEntryStatus, 4);
    EXPECT_EQ(GLOBAL.ILastEvalDate, 77);
    // The row holds 250, yet the result is 1: a partial read does not fetch the journal number, it
    // only puts the -4 already in GLOBAL back into range.
    EXPECT_EQ(GLOBAL.lJournal, 1);
    EXPECT_DOUBLE_EQ(GLOBAL.dUserAmt[10], 102);
}

TEST_P(EntityTable, UpdateTextsAndRoundTrip) {
    EntityRow row = read(5);
    // Throws away the SELECT of the read, so that the update is the only statement in the next
    // list.
    statements();
    // Four kinds of text: outer blanks that must go, a quote that must be doubled, a Time_Log
    // whose blanks must stay, and an empty text that must be stored as NULL.
    row.Entity_Name = "  Mc'Kay Trust  ";
    row.First_Name = " Jo ";
    row.Time_Log = "  ";
    row.Spouse = "";
    GLOBAL.ICommon[110] = 4;
    GLOBAL.ICommon[111] = 2;
    GLOBAL.dUserAmt[3] = 1234.5;
    USRSQLUpdate(row, GLOBAL.ICommon, GLOBAL.dUserAmt);
    const QStringList sql = statements();
    ASSERT_EQ(sql.size(), 1);
    const QString& u = sql[0];
    // The trace shows *** in place of the password, so this text is what was logged and not word
    // for word what was sent. Numbers are written in quotes like texts, and a whole amount loses
    // its decimals: -3.00 appears as '-3'.
    EXPECT_TRUE(u.startsWith("UPDATE Entity SET Entity_Name='Mc''Kay Trust', Entity_Type='73', "
                             "Calendar='AprMayJunJulAugSepOctNovDecJanFebMar2008', MNT='ABCDEFGHIJKL', "
                             "Last_Accessed='2009-03-31', Active_Month='4', Entity_Password='***', "
                             "First_Name='Jo', Spouse=NULL, Last_Name='O''Brien', Start_Month='2', End_Month='11', "
                             "Output_Mode='3', Logon='129', Data_Version='8.9301', Time_Log='  ', Operator='Op', "
                             "Prepared_By='Prep', User_Amt0='-3', User_Amt1='7.5', User_Amt2='18', "
                             "User_Amt3='1234.5', "))
        << u.toStdString();
    EXPECT_TRUE(u.contains("User_Amt10='102', Status='6', Opt_Sys='131', Opt_Trans_Entry='132', Opt_Status='133', "
                           "Opt_Add_Symbol='134', Last_Trans_Cat='136', Journal='250', Cap_Gain_Short_ActNo='138'"))
        << u.toStdString();
    EXPECT_TRUE(u.contains("Opt_Act_Inv='144', Last_Eval_Date='2008-12-31', Last_Report_Group='146'"));
    EXPECT_TRUE(u.contains("Rpt_Opt_ISBS3='154', Rpt_Opt_BS_PercentNo='4', Rpt_Opt_IS_PercentNo='2', "
                           "Rpt_Opt_IS_Titles='157'"));
    EXPECT_TRUE(u.contains("Rpt_Sort_Trans_Entry='163', Rpt_Trans_Entry_Status='164', Rpt_Opt_Trans_Pay='165'"));
    EXPECT_TRUE(u.endsWith("Rpt_Opt_COA='169', Bottom_Margin='171', Last_Year_Accessed='2008' WHERE Entity_No = 5"))
        << u.toStdString();
    // These columns are not part of the full update and keep what is stored; the year list and the
    // ROI option have setters of their own. Writing the closed months back would replace the
    // stored 135 by the -1 that the read made of it.
    EXPECT_FALSE(u.contains("Opt_Closed_Months"));
    EXPECT_FALSE(u.contains("Year_List"));
    EXPECT_FALSE(u.contains("Rpt_Opt_ROI"));

    const CommonCells before = GLOBAL.ICommon;
    // Emptied so that the comparison below proves the second read filled the cells. Cells without
    // a column stay at 0 here, so the whole array matches only because they were 0 before as well.
    GLOBAL.ICommon.fill(0);
    const EntityRow again = read(5);
    EXPECT_EQ(again.Entity_Name, "Mc'Kay Trust");
    EXPECT_EQ(again.First_Name, "Jo");
    EXPECT_EQ(again.Spouse, "");
    EXPECT_EQ(GLOBAL.ICommon[110], 4);
    EXPECT_EQ(GLOBAL.ICommon[111], 2);
    EXPECT_DOUBLE_EQ(GLOBAL.dUserAmt[3], 1234.5);
    EXPECT_EQ(GLOBAL.ICommon, before);
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(EntityTable, WorkStateAddAndWrite) {
    // Different small numbers, one for each cell that the work state stores, so that each can be
    // found again in the statement: cell 69 goes to Opt_Sys, 89 and 90 to the last report, 88 to
    // Prev_Version and 85 to Bottom_Margin.
    GLOBAL.ICommon[69] = 1;
    GLOBAL.ICommon[89] = 2;
    GLOBAL.ICommon[90] = 3;
    GLOBAL.ICommon[88] = 4;
    GLOBAL.ICommon[85] = 5;
    GLOBAL.ILastTransCat = 6;
    GLOBAL.lJournal = 7;
    // A packed date of 0 means no date and is stored as 1801-01-01, not as NULL.
    GLOBAL.ILastEvalDate = 0;
    USRSQLUpdateWorkState(5, db::DateToPackedDate(QDate(2009, 4, 1)), 3, 1, 12, 2, 130, "8.9301", 2009,
                          GLOBAL.ICommon);
    EXPECT_EQ(statements(),
              QStringList({"UPDATE Entity SET Last_Accessed='2009-04-01', Active_Month='3', Start_Month='1', "
                           "End_Month='12', Output_Mode='2', Logon='130', Data_Version='8.9301', Opt_Sys='1', "
                           "Last_Trans_Cat='6', Journal='7', Last_Eval_Date='1801-01-01', Last_Report_Group='2', "
                           "Last_Report_No='3', Prev_Version='4', Bottom_Margin='5', Last_Year_Accessed='2009' "
                           "WHERE Entity_No = 5"}));

    EntityRow row;
    row.entityNo = 9;
    row.Entity_Name = " D'Arcy ";
    USRSQLWrite(row, GLOBAL.ICommon, GLOBAL.dUserAmt);
    const QStringList sql = statements();
    ASSERT_EQ(sql.size(), 3);
    // Row 9 is not there yet, so the write looks for it, inserts it with its number and name only,
    // and then fills in the other columns by the ordinary update. The empty calendar becomes NULL
    // on the way.
    EXPECT_EQ(sql[0], "SELECT Entity_No FROM Entity WHERE Entity_No = 9");
    EXPECT_EQ(sql[1], "INSERT INTO Entity (Entity_No,Entity_Name) VALUES ('9', 'D''Arcy')");
    EXPECT_TRUE(sql[2].startsWith("UPDATE Entity SET Entity_Name='D''Arcy', Entity_Type='0', Calendar=NULL"));
    EXPECT_EQ(GetEntityName(9), "D'Arcy");
    // The new row takes its options from the cells passed in, so Opt_Sys is the 1 put into cell 69
    // above.
    EXPECT_EQ(value("SELECT Opt_Sys FROM Entity WHERE Entity_No = 9").toInt(), 1);
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(EntityTable, OptionWordsAndSingleColumns) {
    SetEntityOption(5, kRptOptROI, 0);
    SetEntityText(5, kEntityAbbr, "");
    // Unlike the full update, the setter for a single text keeps outer blanks; an empty text
    // becomes NULL here too.
    SetEntityText(5, kFirstName, " it's ");
    SetEntityDate(5, kLastAccessed, 0);
    SetUserAmt(5, 2, -12.25);
    SetLastEvalDate(5, db::DateToPackedDate(QDate(2008, 6, 30)));
    int16_t v = -1;
    // A single option or text is read by selecting the whole row, which is why the last two
    // statements below are the same.
    GetEntityOption(5, kRptOptAlloc2, v);
    QString text;
    GetEntityText(5, kFirstName, text);
    EXPECT_EQ(statements(),
              QStringList({"UPDATE Entity SET Rpt_Opt_ROI='0' WHERE Entity_No = 5",
                           "UPDATE Entity SET Entity_Abbr=NULL WHERE Entity_No = 5",
                           "UPDATE Entity SET First_Name=' it''s ' WHERE Entity_No = 5",
                           "UPDATE Entity SET Last_Accessed='1801-01-01' WHERE Entity_No = 5",
                           "UPDATE Entity SET User_Amt2='-12.25' WHERE Entity_No = 5",
                           "UPDATE Entity SET Last_Eval_Date='2008-06-30' WHERE Entity_No = 5",
                           "SELECT *  FROM Entity WHERE Entity_No = 5", "SELECT *  FROM Entity WHERE Entity_No = 5"}));
    EXPECT_EQ(v, 180);
    EXPECT_EQ(text, " it's ");
    EXPECT_EQ(value("SELECT Rpt_Opt_ROI FROM Entity WHERE Entity_No = 5").toString(), "0");

    // A missing row gives 0 without a box. v held 180 from the call before, so the 0 shows that
    // the output is written even when nothing is found.
    GetEntityOption(77, kRptOptAlloc2, v);  // no row
    EXPECT_EQ(v, 0);
    exec("UPDATE Entity SET Rpt_Opt_Alloc = NULL WHERE Entity_No = 5");
    // Set to -1 again, since v is already 0 from the call before and would otherwise hide a getter
    // that leaves it alone for an empty column.
    v = -1;
    GetEntityOption(5, kRptOptAlloc, v);  // empty column
    EXPECT_EQ(v, 0);
    GetEntityText(77, kFirstName, text);
    EXPECT_EQ(text, "");
    EXPECT_TRUE(boxes().isEmpty());
    statements();
    // Amounts run from 0 to 10. Index 11 is refused with a box before a statement is sent, so no
    // column named User_Amt11 ever reaches the database.
    SetUserAmt(5, 11, 1.0);
    EXPECT_EQ(boxes(), QStringList({"Invalid UserAmt index: 11"}));
    EXPECT_TRUE(statements().isEmpty());

    int32_t account = -1;
    GetUnrealGainActNo(5, account);
    EXPECT_EQ(account, 142);
    // Entity 0 is reported by the same two boxes as a full read of entity 0, and the 142 of the
    // call before is replaced by 0.
    GetUnrealGainActNo(0, account);
    EXPECT_EQ(account, 0);
    EXPECT_EQ(boxes(), QStringList({"EntityNo = 0 on USRSQLRead", "No Entity Record for Entity#= 0"}));
}

TEST_P(EntityTable, LookUpsCountsAndLists) {
    // Entities 3 and 8 share a name and differ in the deleted mark and the abbreviation, so the
    // look-ups below can tell a match by name from one by number or abbreviation.
    exec("INSERT INTO Entity (Entity_No, Entity_Name, Entity_Abbr, Deleted, Year_List, Last_Year_Accessed) "
         "VALUES (3, 'Alder', 'ALD', 1, NULL, 2008)");
    exec("INSERT INTO Entity (Entity_No, Entity_Name, Deleted) VALUES (8, 'Alder', 0)");
    EXPECT_TRUE(USRSQLRecordExist(5));
    EXPECT_FALSE(USRSQLRecordExist(6));
    EXPECT_EQ(GetEntityName(6), "");
    EXPECT_EQ(GetEntityCalendar(5), "AprMayJunJulAugSepOctNovDecJanFebMar2008");
    EXPECT_EQ(GetEntityNo("  O'Brien Holdings "), 5);
    EXPECT_EQ(GetEntityNo("Nobody"), 0);
    EXPECT_TRUE(EntityNameExists("Alder"));
    EXPECT_EQ(GetEntityNoByAbbr(" ALD "), 3);
    QString abbr, name;
    GetEntityAbbrAndName(5, abbr, name);
    EXPECT_EQ(abbr, "OB");
    EXPECT_EQ(name, "O'Brien Holdings");
    // Only an empty abbreviation gives way to the name; a blank one counts as an abbreviation and
    // is handed back as it is.
    EXPECT_EQ(EntityAbbrOrName(" ", "Name"), " ");
    EXPECT_EQ(EntityAbbrOrName("", "Name"), "Name");
    bool deleted = false;
    QDate date;
    GetEntityDeletedInfo(3, deleted, date, name, abbr);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(GetEntityLogon(5, false), 129);
    EXPECT_EQ(GetEntityLogon(6, false), 0);

    // The entity marked as deleted is counted too: 3, 5 and 8 make three.
    EXPECT_EQ(GetEntityCount(), 3);
    EXPECT_EQ(GetNumberOfEntities(), 3);
    EXPECT_EQ(MAXNo(), 8);
    // The next number is the highest plus one, here 8 + 1. The gaps at 4, 6 and 7 are not filled.
    EXPECT_EQ(USRSQLNextNo(), 9);
    std::vector<int16_t> nos = GetEntityNos();
    // The statement has no ORDER BY, so the order is up to the database and the numbers are sorted
    // before they are compared.
    std::sort(nos.begin(), nos.end());
    EXPECT_EQ(nos, std::vector<int16_t>({3, 5, 8}));
    int32_t count = 0;
    nos = GetEntityNosMatching("", count, "", "");
    EXPECT_EQ(count, 3);
    // Both conditions have to hold: entity 8 matches the name but is not in the list, and 5 is in
    // the list but has another name, which leaves 3.
    nos = GetEntityNosMatching("Ald%", count, "", "3, 5");
    EXPECT_EQ(nos, std::vector<int16_t>({3}));
    // A list text is taken only for its whole numbers.
    statements();
    // The only element, "5) OR (1=1", is no whole number. A list without a usable number must find
    // nothing, not everything, and the check of the statements below shows that nothing was sent
    // for it.
    nos = GetEntityNosMatching("", count, "", "5) OR (1=1");
    EXPECT_EQ(count, 0);
    // Split at the commas this gives "8", "x" and a last element that begins with 0 but goes on.
    // Only the 8 is a whole number, and the list in the statement is written anew from it.
    nos = GetEntityNosMatching("", count, "", "8,x,0); DELETE FROM Entity; --");
    EXPECT_EQ(nos, std::vector<int16_t>({8}));
    EXPECT_EQ(statements(), QStringList({"SELECT Entity_No FROM Entity WHERE Entity_No IN (8)"}));

    std::vector<int16_t> missing;
    int missingCount = -1;
    // The second argument is the count of numbers to look up. The result comes as a list and a
    // count of its own, and this test reads no further into the list than the count allows.
    FindMissingEntityNos({3, 5, 9}, 3, missing, missingCount);
    EXPECT_EQ(missingCount, 1);
    EXPECT_EQ(missing[0], 9);
    // None of the three exists, so all come back, in the order in which they were given.
    FindMissingEntityNos({4, 6, 9}, 3, missing, missingCount);
    EXPECT_EQ(missingCount, 3);
    EXPECT_EQ(std::vector<int16_t>(missing.begin(), missing.begin() + 3), std::vector<int16_t>({4, 6, 9}));

    std::vector<int16_t> ids;
    QStringList names;
    std::vector<bool> flags;
    int n = 0;
    GetEntityNamesAndIds(ids, names, flags, n);
    ASSERT_EQ(n, 3);
    // Keyed by number because the rows come without a fixed order. ids, names and flags belong
    // together by position.
    std::map<int, std::pair<QString, bool>> got;
    for (int i = 0; i < n; ++i) got[ids[i]] = {names[i], flags[i]};
    EXPECT_EQ(got[3], std::make_pair(QString("Alder"), true));
    EXPECT_EQ(got[5], std::make_pair(QString("O'Brien Holdings"), false));
    EXPECT_TRUE(boxes().isEmpty());

    // MAX over no rows is NULL in SQL. It has to read as 0, so that the first entity of an empty
    // book gets number 1.
    exec("DELETE FROM Entity");
    EXPECT_EQ(MAXNo(), 0);
    EXPECT_EQ(USRSQLNextNo(), 1);
    EXPECT_EQ(GetNumberOfEntities(), 0);
    EXPECT_TRUE(GetEntityNos().empty());
    EXPECT_TRUE(boxes().isEmpty());
}

// A damaged year list reads as the sound one: an empty element and a repeated year are passed over.
TEST(YearListElements, EachYearOnceWithoutEmptyElements) {
    // Elements are trimmed and compared as whole texts, so "2005-2006" and "2004-2005" are two
    // elements and only the exact repeat goes. The first of equal elements keeps its place.
    const struct {
        const char* list;
        QStringList elements;
    } cases[] = {
        {"2008|2007|2006", {"2008", "2007", "2006"}},
        {"2008|2007|2006|2008", {"2008", "2007", "2006"}},
        {"2008|2007|2006|", {"2008", "2007", "2006"}},
        {"|2008||2007", {"2008", "2007"}},
        {" 2008 | 2007 ", {"2008", "2007"}},
        {"2005-2006|2004-2005|2005-2006", {"2005-2006", "2004-2005"}},
        {"", {}},
        {"|", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(YearListElements(c.list), c.elements) << c.list;
    // The second 2008 and the empty end are dropped first and the rest is turned round, so the
    // years come out rising from a list that is stored falling.
    EXPECT_EQ(YearListToArrayReversed("2008|2007|2006|2008|"), std::vector<int16_t>({2006, 2007, 2008}));
    // A list that holds no element at all is an error for the array form, while YearListElements
    // gives an empty list for it.
    EXPECT_THROW(YearListToArrayReversed("|"), platform::RuntimeError);
}

// The years a report run walks: an element is a year when its first four characters are the digits of a year from
// 1000 to 9999; anything else (a text, 0, a negative number) and a year given again are passed over and kept for the
// run's notice, each text once.
TEST(ReadYearList, YearsOnlyWithWhatWasPassedOver) {
    // Here two elements are the same year when their first four characters agree: "2005-2007"
    // repeats "2005-2006", is dropped although its text differs, and is reported by the year
    // alone, as "2005". "-2007" fails because its first four characters are "-200", and "0999"
    // because it is below 1000.
    const struct {
        const char* list;
        QStringList years, notYears, repeated;
    } cases[] = {
        {"2008|2007|2006", {"2008", "2007", "2006"}, {}, {}},
        {"abc|2008|2007|2006", {"2008", "2007", "2006"}, {"abc"}, {}},
        {"2008|2007|2006|0", {"2008", "2007", "2006"}, {"0"}, {}},
        {"2008|abc|-2007|2006|0999|0000", {"2008", "2006"}, {"abc", "-2007", "0999", "0000"}, {}},
        {"2008|2007|2008|2007|2008", {"2008", "2007"}, {}, {"2008", "2007"}},
        {"2005-2006|2004-2005|2005-2007", {"2005-2006", "2004-2005"}, {}, {"2005"}},
        {"2008|0|0|0||x|0", {"2008"}, {"0", "x"}, {}},
        {" 2008 | 200 |", {"2008"}, {"200"}, {}},
        {"", {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        const YearListReading r = ReadYearList(c.list);
        EXPECT_EQ(r.years, c.years);
        EXPECT_EQ(r.notYears, c.notYears);
        EXPECT_EQ(r.repeated, c.repeated);
    }
    // A list of 100,000 elements (each "0", then the years) is read once through, without a look back per element.
    QStringList many(100000, QStringLiteral("0"));
    // The repeated year comes at the very end, after 100,000 zeros, so it has to be recognised
    // from what is known by then; the zeros are reported once.
    many << "2008" << "2007" << "2008";
    const YearListReading r = ReadYearList(many.join('|'));
    EXPECT_EQ(r.years, QStringList({"2008", "2007"}));
    EXPECT_EQ(r.notYears, QStringList({"0"}));
    EXPECT_EQ(r.repeated, QStringList({"2008"}));
}

TEST_P(EntityTable, YearLists) {
    // The list is kept with the newest year first, so the year goes into the middle, to the end or
    // to the front, depending on its neighbours.
    EXPECT_EQ(InsertYearInList("2008|2006", "2007"), "2008|2007|2006");
    EXPECT_EQ(InsertYearInList("2008|2007", "2006"), "2008|2007|2006");
    EXPECT_EQ(InsertYearInList("2007", "2008"), "2008|2007");
    EXPECT_EQ(YearListToArrayReversed("2008|2007|2006"), std::vector<int16_t>({2006, 2007, 2008}));
    EXPECT_THROW(YearListToArrayReversed(""), platform::RuntimeError);
    EXPECT_THROW(YearListToArrayReversed("2008|x"), platform::RuntimeError);
    // A year beyond 16 bits in a damaged list is an Overflow, not a wrapped year (70000 would read as 4464).
    try {
        YearListToArrayReversed("2008|70000");
        ADD_FAILURE() << "no error";
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.number(), 6);
    }

    // The fixture's list is 2008|2007: 2009 goes to the front, and the 2007 of the next call must
    // leave the list as it is.
    AddYearToEntityYearList(5, 2009);
    AddYearToEntityYearList(5, 2007);  // already there
    QString list;
    GetEntityYearList(5, list);
    EXPECT_EQ(list, "2009|2008|2007");
    EXPECT_TRUE(EntityHasYear(5, "2008"));
    // Whole elements are compared. A plain search in the text would find "200" inside "2008".
    EXPECT_FALSE(EntityHasYear(5, "200"));
    EXPECT_TRUE(YearInCurrentEntityList("2009"));
    EXPECT_FALSE(YearInCurrentEntityList("200"));

    exec("INSERT INTO Entity (Entity_No, Entity_Name, Last_Year_Accessed, Year_List) VALUES (6, 'New', 2008, '  ')");
    QString name, years;
    int16_t last = 0;
    GetEntityYearInfo(6, name, last, years);
    // A blank list is answered with the last year accessed, which is 2008 for this row, both here
    // and in GetOpenEntityRow. EntityHasYear makes no such replacement.
    EXPECT_EQ(years, "2008");
    OpenEntityRow open;
    GetOpenEntityRow(6, open);
    EXPECT_EQ(open.yearList, "2008");
    EXPECT_FALSE(EntityHasYear(6, "2008"));  // the stored list itself is blank
    exec("UPDATE Entity SET Year_List = NULL WHERE Entity_No = 6");
    // Adding to a NULL list starts a new one with the year alone; the last year accessed, 2008, is
    // not brought in.
    AddYearToEntityYearList(6, 2010);
    GetEntityYearList(6, list);
    EXPECT_EQ(list, "2010");

    db::RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL("SELECT * FROM Entity WHERE Entity_No = 5", rs, error);
    // The years come in stored order, newest first, not turned round as YearListToArrayReversed
    // gives them.
    EXPECT_EQ(YearsOfEntityRow(rs), std::vector<int16_t>({2009, 2008, 2007}));
    exec("UPDATE Entity SET Year_List = NULL WHERE Entity_No = 5");
    db::ExecuteSQL("SELECT * FROM Entity WHERE Entity_No = 5", rs, error);
    // An empty list gives the single year 0. The row's last year accessed is 2008, but it is not
    // used here.
    EXPECT_EQ(YearsOfEntityRow(rs), std::vector<int16_t>({0}));
    EXPECT_TRUE(boxes().isEmpty());
}

// In a report run an entity's year list is read and checked once: later reads of the run take the first reading
// (the books do not change under a report), and what was passed over is named once in the run's notice. Outside a
// run every call reads the list again and adds no notice.
TEST_P(EntityTable, RunYearListReadsOncePerRunAndNamesThePassedOver) {
    exec("UPDATE Entity SET Year_List = 'abc|2008|0|2007|2008' WHERE Entity_No = 5");
    app::ClearRunNotices();
    {
        // The life of this object is the run: what RunYearList reads inside the braces is kept
        // until the closing one.
        platform::ReadCacheScope run;
        ASSERT_TRUE(app::InReportRun());
        for (int read = 0; read < 3; ++read) {
            // Three reads, so that notices added on every call would show as repeats in the list
            // compared below.
            const YearListReading& r = RunYearList(5);
            EXPECT_EQ(r.years, QStringList({"2008", "2007"}));
        }
        // Changed behind the run's back on purpose. The call after it must still give the first
        // reading, so that one report does not mix two states of the list.
        exec("UPDATE Entity SET Year_List = '2009' WHERE Entity_No = 5");
        EXPECT_EQ(RunYearList(5).years, QStringList({"2008", "2007"}));
        EXPECT_TRUE(RunYearList(99).years.isEmpty());  // no row
        EXPECT_EQ(app::RunNotices(),
                  QStringList({"The year list of \"O'Brien Holdings\" holds \"abc\" and \"0\", which are no years: they "
                               "are passed over.",
                               "The year list of \"O'Brien Holdings\" holds \"2008\" more than once: the year counts "
                               "once."}));
    }
    // Notices outlast the scope that caused them, so they are cleared by hand before the calls
    // outside a run are checked.
    app::ClearRunNotices();
    EXPECT_EQ(RunYearList(5).years, QStringList({"2009"}));
    exec("UPDATE Entity SET Year_List = 'x|2010' WHERE Entity_No = 5");
    EXPECT_EQ(RunYearList(5).years, QStringList({"2010"}));
    EXPECT_TRUE(app::RunNotices().isEmpty());
    {
        platform::ReadCacheScope nextRun;  // a new run reads the list again
        EXPECT_EQ(RunYearList(5).years, QStringList({"2010"}));
        EXPECT_EQ(app::RunNotices().size(), 1);
    }
    app::ClearRunNotices();
    EXPECT_TRUE(boxes().isEmpty());
}

// The years the entity's transactions and balances are stored for (read to name those its year list leaves out)
// pass over every row of the entity, which a report of one year never reads otherwise: one read a table, and on an
// SQLite file none at all while the file stays as it was when they were read (in this process and in the record of
// the program folder alike), the years it leaves out named all the same. A change of the books reads them again.
TEST_P(EntityTable, StoredYearsAreReadOnceForUnchangedBooks) {
    const auto& catalog = db::SchemaCatalog::instance();
    for (const char* t : {"Transactions", "Balances"})
        exec(db::ddl::CreateTableSql(*catalog.table(t), db::GetDBType()));
    // The list holds 2008 and 2007. The transactions add 2006 and the balances 2009, so each table
    // brings one year that the list leaves out and both have to be read for the notice to be
    // complete.
    exec("INSERT INTO Transactions (Entity_No, Trans_No, Yr) VALUES (5, 1, 2006)");
    exec("INSERT INTO Transactions (Entity_No, Trans_No, Yr) VALUES (5, 2, 2008)");
    exec("INSERT INTO Transactions (Entity_No, Trans_No, Yr) VALUES (5, 3, 2007)");
    exec("INSERT INTO Balances (Entity_No, Account_No, Yr) VALUES (5, 2, 2009)");
    const bool file = GetParam() == Backend::Access;
    // A file is remembered once a later change must move its times.
    if (file) QThread::msleep(2100);
    const auto runOnce = [&] {
        app::ClearRunNotices();
        // Throws away what was sent before the run, so that only the statements of the run itself
        // are counted.
        statements();
        {
            platform::ReadCacheScope run;
            RunYearList(5);
        }
        int reads = 0;
        for (const QString& statement : statements())
            if (statement.contains("FROM Transactions") || statement.contains("FROM Balances")) ++reads;
        // Taken after the scope has closed and then cleared, so that the next run starts without
        // the notices of this one.
        const QStringList notices = app::RunNotices();
        app::ClearRunNotices();
        return std::make_pair(reads, notices);
    };
    const QString leftOut = "The year list of \"O'Brien Holdings\" leaves out %1, though the books hold their "
                            "transactions or balances: the reports leave those years out.";
    auto [reads, notices] = runOnce();
    // One read of each table, Transactions and Balances.
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(notices, QStringList({leftOut.arg("2006 and 2009")}));
    std::tie(reads, notices) = runOnce();
    // Only a file has times that show whether it was changed. On MariaDB the years are read again
    // in every run, at the same two statements.
    EXPECT_EQ(reads, file ? 0 : 2);
    EXPECT_EQ(notices, QStringList({leftOut.arg("2006 and 2009")}));
    // A later process on the unchanged file: the record of the program folder.
    db::ForgetCheckedBooks();
    // ForgetCheckedBooks drops what this process remembers, so a count of 0 now has to come from
    // the record in the folder.
    std::tie(reads, notices) = runOnce();
    EXPECT_EQ(reads, file ? 0 : 2);
    EXPECT_EQ(notices, QStringList({leftOut.arg("2006 and 2009")}));
    // A transaction of another year written since: read again.
    exec("INSERT INTO Transactions (Entity_No, Trans_No, Yr) VALUES (5, 4, 2005)");
    // The insert has just moved the file's times, so the wait is needed again before its state can
    // be remembered.
    if (file) QThread::msleep(2100);
    std::tie(reads, notices) = runOnce();
    EXPECT_EQ(reads, 2);
    // The new 2005 appears beside the two years known before, in rising order, which shows that
    // the years were read anew and not added to the old notice.
    EXPECT_EQ(notices, QStringList({leftOut.arg("2005, 2006 and 2009")}));
    EXPECT_TRUE(boxes().isEmpty());
}

// The record of the program folder is taken only where it is what a read of the books wrote: a line edited or cut
// (a value that is no list of the books' years, or one that is but differs from what was written) is read again from
// the books, and the notice is the books' own; the record is then written sound again. A change of the books behind
// a sound record is seen all the same.
TEST_P(EntityTable, DamagedRecordOfStoredYearsIsReadAgainFromTheBooks) {
    const auto& catalog = db::SchemaCatalog::instance();
    for (const char* t : {"Transactions", "Balances"})
        exec(db::ddl::CreateTableSql(*catalog.table(t), db::GetDBType()));
    for (const char* year : {"2006", "2007", "2008"})
        exec(QStringLiteral("INSERT INTO Transactions (Entity_No, Trans_No, Yr) VALUES (5, 1, %1)").arg(year));
    // Leaves out 2007 only, so the notice speaks of one year and uses the singular forms filled in
    // below; the last step of the test adds a second year and gets the plural.
    exec("UPDATE Entity SET Year_List = '2008|2006' WHERE Entity_No = 5");
    QThread::msleep(2100);  // a file is remembered once a later change must move its times
    const auto runOnce = [&] {
        statements();
        {
            platform::ReadCacheScope run;
            RunYearList(5);
        }
        int reads = 0;
        for (const QString& statement : statements())
            if (statement.contains("FROM Transactions") || statement.contains("FROM Balances")) ++reads;
        const QStringList notices = app::RunNotices();
        app::ClearRunNotices();
        return std::make_pair(reads, notices);
    };
    const QString leftOut = "The year list of \"O'Brien Holdings\" leaves out %1, though the books hold %2 "
                            "transactions or balances: the reports leave %3 out.";
    const QStringList sound{leftOut.arg("2007", "its", "the year")};
    app::ClearRunNotices();
    db::ForgetCheckedBooks();
    // Starts without anything remembered, so both tables are read and the record is written. That
    // record is the sound text from which every damaged one below is made.
    ASSERT_EQ(runOnce(), std::make_pair(2, sound));
    const QString record = platform::ProgramFile(QLatin1String(db::kBooksFactsFileName));
    const auto readRecord = [&] {
        QFile file(record);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    const QString written = readRecord();
    ASSERT_TRUE(written.contains("\t2006 2007 2008")) << written.toStdString();
    // The line's fields after the file's stamp (three fields) and the key: the value, then what follows it.
    const auto damaged = [&](const std::function<QString(QStringList)>& edit) {
        // Trimmed first, so that the line end does not stick to the last field and is put back
        // only once.
        QStringList fields = written.trimmed().split('\t');
        return edit(fields) + '\n';
    };
    // Replaces the value alone and leaves the stamp, the key and the rest of the line as written,
    // so a refusal must come from the value not fitting the rest.
    const auto withValue = [](const QString& value) {
        return [value](QStringList fields) {
            fields[4] = value;
            return fields.join('\t');
        };
    };
    // Some of these values would pass as lists of years: "2006 2008" is well formed and in order,
    // and only its difference from what was written gives it away. The last two leave the value
    // alone and change the end of the line.
    const struct {
        const char* what;
        std::function<QString(QStringList)> edit;
    } damages[] = {
        {"a year cut short", withValue("2006 20")},
        {"no year", withValue("abc")},
        {"a year left out", withValue("2006 2008")},
        {"no years", withValue("")},
        {"years out of order", withValue("2008 2007 2006")},
        {"the line cut short", [](QStringList fields) { return fields.join('\t').chopped(3); }},
        {"a field added", [](QStringList fields) { return fields.join('\t') + "\tx"; }},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.what);
        // Every case starts again from the sound text, so the damages do not add up. The notice
        // must still name 2007, which shows that nothing of the damaged value was used.
        platform::WriteWholeFile(record, damaged(damage.edit).toUtf8());
        db::ForgetCheckedBooks();  // a later process, reading the record
        EXPECT_EQ(runOnce(), std::make_pair(2, sound));
        // Read again, the record holds the books' years again: the process after it reads nothing.
        db::ForgetCheckedBooks();
        EXPECT_EQ(runOnce(), std::make_pair(0, sound));
    }
    // A change behind the sound record (another year's transaction): seen.
    exec("INSERT INTO Transactions (Entity_No, Trans_No, Yr) VALUES (5, 1, 2005)");
    QThread::msleep(2100);
    db::ForgetCheckedBooks();
    // The line itself is undamaged here, but the file it was written for has changed since, so
    // both tables are read and 2005 joins the notice.
    EXPECT_EQ(runOnce(), std::make_pair(2, QStringList{leftOut.arg("2005 and 2007", "their", "those years")}));
    EXPECT_TRUE(boxes().isEmpty());
}

// The record of the program folder is read and written only as a regular file of its own: a symbolic link under its
// name, to the books, to a settings file or to a file not there yet, is neither read nor written through. Every file
// stays as it was (the books are not replaced by the record's text), the link stays, and the years are read from the
// books on every run. Once the link is gone the record is written again and read in place of the books.
TEST_P(EntityTable, RecordOfTheBooksIsNeverWrittenThroughALink) {
    if (GetParam() != Backend::Access) GTEST_SKIP() << "books on a server are no file to link to";
    const auto& catalog = db::SchemaCatalog::instance();
    for (const char* t : {"Transactions", "Balances"})
        exec(db::ddl::CreateTableSql(*catalog.table(t), db::GetDBType()));
    exec("INSERT INTO Transactions (Entity_No, Trans_No, Yr) VALUES (5, 1, 2008)");
    exec("UPDATE Entity SET Year_List = '2008' WHERE Entity_No = 5");
    const QString record = platform::ProgramFile(QLatin1String(db::kBooksFactsFileName));
    // Made absolute, because the link has to lead to the books whatever folder a relative name
    // would be taken from.
    const QString books = QFileInfo(GLOBAL.SQL.DBConnection.defaultDatabase()).absoluteFilePath();
    const QString settings = platform::WindowsFile("QXWIN.INI");
    const QString missing = platform::ProgramFile("not_there.txt");
    {
        // The braces close the file, so its text is written out before its bytes are compared in
        // the loop below.
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Orbisk]\r\nKey=1\r\n");
    }
    QThread::msleep(2100);  // a file is remembered once a later change must move its times
    // A file that cannot be opened gives an empty array, so for the missing target the comparison
    // before and after holds by itself. That the target was not created is checked by its
    // existence.
    const auto bytes = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const auto reads = [&] {
        db::ForgetCheckedBooks();  // each run as a later process, reading the record
        statements();
        {
            platform::ReadCacheScope run;
            RunYearList(5);
        }
        int count = 0;
        for (const QString& statement : statements())
            if (statement.contains("FROM Transactions") || statement.contains("FROM Balances")) ++count;
        app::ClearRunNotices();
        return count;
    };
    for (const QString& target : {books, settings, missing}) {
        SCOPED_TRACE(target.toStdString());
        // Removes the link of the round before and not the file it leads to, so the books and the
        // settings file are still there for the checks.
        QFile::remove(record);
        ASSERT_TRUE(QFile::link(target, record));
        const QByteArray before = bytes(target);
        // Each run forgets what the process knows, so a second run could save its two reads only
        // through a record, and none may have been written.
        EXPECT_EQ(reads(), 2);
        EXPECT_EQ(reads(), 2);  // nothing remembered through the link
        EXPECT_EQ(bytes(target), before);
        EXPECT_EQ(QFileInfo::exists(target), target != missing);
        EXPECT_TRUE(QFileInfo(record).isSymLink());
    }
    ASSERT_TRUE(QFile::remove(record));
    // The same steps without a link: the first run reads both tables and writes the record, and
    // the second reads nothing. This shows that the link alone kept the runs above from
    // remembering.
    EXPECT_EQ(reads(), 2);
    EXPECT_EQ(reads(), 0);
    EXPECT_TRUE(bytes(record).contains("\t2008\t"));
    EXPECT_TRUE(boxes().isEmpty());
}

// What is remembered of the books is bounded by the members they hold, not by a count: a family of 70 members is
// read once, and a later process on the unchanged books reads none of them again.
TEST_P(EntityTable, StoredYearsOfEveryMemberAreRemembered) {
    const auto& catalog = db::SchemaCatalog::instance();
    for (const char* t : {"Transactions", "Balances"})
        exec(db::ddl::CreateTableSql(*catalog.table(t), db::GetDBType()));
    constexpr int kMembers = 70;
    // The members are numbered 11 to 80, clear of the fixture's entity 5, and each has one
    // transaction in the only year of its list, so no notice is due.
    for (int member = 11; member < 11 + kMembers; ++member) {
        exec(QStringLiteral("INSERT INTO Entity (Entity_No, Entity_Name, Year_List) VALUES (%1, 'M%1', '2008')")
                 .arg(member));
        exec(QStringLiteral("INSERT INTO Transactions (Entity_No, Trans_No, Yr) VALUES (%1, 1, 2008)").arg(member));
    }
    QThread::msleep(2100);
    const auto reads = [&] {
        // Without this the second pass could be answered from memory, and the record in the folder
        // would not be tested.
        db::ForgetCheckedBooks();  // a new process
        statements();
        {
            platform::ReadCacheScope run;
            for (int member = 11; member < 11 + kMembers; ++member) RunYearList(static_cast<int16_t>(member));
        }
        int count = 0;
        for (const QString& statement : statements())
            if (statement.contains("FROM Transactions") || statement.contains("FROM Balances")) ++count;
        return count;
    };
    // Two tables for each of the 70 members make 140 reads. The second pass needs none, so no
    // member may have been pushed out by a later one.
    EXPECT_EQ(reads(), 2 * kMembers);
    EXPECT_EQ(reads(), 0);
    EXPECT_TRUE(app::RunNotices().isEmpty());
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(EntityTable, OpenEntityRowsDeletedMarkAndInUse) {
    exec("INSERT INTO Entity (Entity_No, Entity_Name, Logon, Deleted) VALUES (7, 'Seven', 130, 0)");
    statements();
    SetEntityDeleted(5, true, QDate(2009, 5, 1));
    SetEntityLogon(5, 129, false);
    EXPECT_EQ(statements(),
              QStringList({"UPDATE Entity SET Deleted='1', Deleted_Date='2009-05-01' WHERE Entity_No = 5",
                           "UPDATE Entity SET Logon='129', Logon_User= NULL WHERE Entity_No = 5"}));
    OpenEntityRow row;
    GetOpenEntityRow(5, row);
    EXPECT_EQ(row.name, "O'Brien Holdings");
    EXPECT_TRUE(row.deleted);
    EXPECT_EQ(row.deletedDate, QDate(2009, 5, 1));
    EXPECT_EQ(row.lastAccessed, QDate(2009, 3, 31));
    EXPECT_EQ(row.yearList, "2008|2007");
    EXPECT_EQ(row.logonUser, "");

    // Walk the rows a list read left in the module record set.
    USRSQLOpenRead();
    long error = 0;
    // USRSQLReadNextRow walks whatever record set stands in Module().rs, so the query must fill
    // that one. The ORDER BY makes sure that 5 comes before 7.
    db::ExecuteSQL("SELECT * FROM Entity ORDER BY Entity_No", Module().rs, error);
    int16_t entity = 0;
    USRSQLReadNextRow(entity, row);
    EXPECT_EQ(entity, 5);
    USRSQLReadNextRow(entity, row);
    EXPECT_EQ(entity, 7);
    EXPECT_EQ(row.logon, 130);
    // Reading past the last row is an error and not an empty row, so a caller has to know when to
    // stop.
    EXPECT_THROW(USRSQLReadNextRow(entity, row), platform::RuntimeError);
    USRSQLCloseRead();

    // The lock table: the probe makes the entity's row first (129); SetEntityLogon with the lock flag keeps it.
    EXPECT_EQ(GetEntityLogon(5, true), 129);
    EXPECT_EQ(value("SELECT COUNT(*) FROM EntityLock WHERE Entity_No = 5").toInt(), 1);
    SetEntityLogon(5, 129, true);
    EXPECT_EQ(value("SELECT Logon FROM EntityLock WHERE Entity_No = 5").toInt(), 129);
    EXPECT_EQ(GetEntityLogon(5, true), 129);
    EXPECT_FALSE(USRSQLIsInUse(5));
    EXPECT_EQ(value("SELECT Logon FROM EntityLock WHERE Entity_No = 5").toInt(), 129);  // the probe changed nothing

    // Another session holding the entity: in use (MariaDB: a pending edit of the row; SQLite has no row locks, so
    // the hold is the lock file's).
    QSqlDatabase other = book.secondConnection("entity_lock_holder");
    ASSERT_TRUE(other.isOpen());
    families::EntityLockHold hold;
    if (GetParam() == Backend::MySql) {
        // The update inside an open transaction keeps the row locked until the rollback below, as
        // an edit at another workstation would.
        QSqlQuery q(other);
        ASSERT_TRUE(q.exec("BEGIN"));
        ASSERT_TRUE(q.exec("UPDATE EntityLock SET Logon = 130 WHERE Entity_No = 5"));
    } else {
        ASSERT_TRUE(hold.hold(5));
    }
    EXPECT_TRUE(USRSQLIsInUse(5));
    // Both ways of holding are let go on either back-end, so no second case distinction is needed.
    // A ROLLBACK without an open transaction only fails, and its result is not looked at.
    QSqlQuery(other).exec("ROLLBACK");
    hold.release();
    other.close();
    // Qt wants no copy of a connection left when it is removed by name, so the variable is emptied
    // first.
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase("entity_lock_holder");
    EXPECT_FALSE(USRSQLIsInUse(5));
    EXPECT_TRUE(boxes().isEmpty());
}

// Fixes the exact text of each look-up on both back-ends: twelve calls, twelve statements in the
// order of the calls. The results are not looked at, so a change of wording fails here and a
// change of meaning in the tests above.
TEST_P(EntityTable, LookUpStatementTexts) {
    GetEntityName(5);
    GetEntityCalendar(5);
    GetEntityNo(" O'Brien Holdings ");
    GetEntityNoByAbbr("OB");
    GetEntityLogon(5, false);
    MAXNo();
    GetEntityNos();
    int32_t count = 0;
    // The list "5, 7" comes out as (5,7), as it is written anew from the numbers found in it and
    // not copied.
    GetEntityNosMatching("O'B%", count, "", "5, 7");
    std::vector<int16_t> missing;
    int missingCount = 0;
    FindMissingEntityNos({3, 5, 9}, 3, missing, missingCount);
    std::vector<int16_t> ids;
    QStringList names;
    std::vector<bool> flags;
    GetEntityNamesAndIds(ids, names, flags, count);
    QString list;
    GetEntityYearList(5, list);
    SetEntityYearList(5, " 2008|2007 ");
    EXPECT_EQ(statements(),
              QStringList({"SELECT Entity_Name FROM Entity WHERE Entity_No = 5",
                           "SELECT Calendar FROM Entity WHERE Entity_No = 5",
                           "SELECT Entity_No FROM Entity WHERE Entity_Name = 'O''Brien Holdings'",
                           "SELECT Entity_No FROM Entity WHERE Entity_Abbr = 'OB'",
                           "SELECT Logon FROM Entity WHERE Entity_No = 5", "SELECT MAX(Entity_No)  FROM Entity",
                           "SELECT Entity_No FROM Entity",
                           "SELECT Entity_No FROM Entity WHERE Entity_Name LIKE 'O''B%' AND Entity_No IN (5,7)",
                           "SELECT Entity_No FROM Entity WHERE Entity_No IN (3,5,9) ORDER BY Entity_No",
                           "SELECT Entity_No,Entity_Name,Deleted FROM Entity", "SELECT * FROM Entity WHERE Entity_No = 5",
                           "UPDATE Entity SET Year_List='2008|2007' WHERE Entity_No = 5"}));
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(EntityTable, MemberBoxesOfReadFailures) {
    // 70000 does not fit into 16 bits (the limit is 32767), so the option cannot be read as a
    // word. The 79 in the box is the column's number, the same that the fixture stores as 179.
    exec("UPDATE Entity SET Rpt_Opt_Alloc = 70000 WHERE Entity_No = 5");
    // The box waits for an answer, so the answer has to be queued before the call that shows it.
    // With Ignore the getter goes on and gives 0.
    env.ui().addAnswers({"Ignore"});
    int16_t v = -1;
    GetEntityOption(5, kRptOptAlloc, v);
    EXPECT_EQ(boxes(), QStringList({"SQL Record Read Error 6\r\nOverflow\r\nfor Entity No: 5 for field#: 79 for "
                                    "amount: 0"}));
    EXPECT_EQ(v, 0);
    // The deleted mark must be true or false. NULL is neither, so it ends in a type mismatch and
    // is not read as not deleted.
    exec("UPDATE Entity SET Deleted = NULL WHERE Entity_No = 5");
    std::vector<int16_t> ids;
    QStringList names;
    std::vector<bool> flags;
    int count = 0;
    env.ui().addAnswers({"Ignore"});
    GetEntityNamesAndIds(ids, names, flags, count);
    EXPECT_EQ(boxes(), QStringList({"SQL Record Get Entity Names and Ids Error 13\r\nType mismatch\r\n"}));
}

TEST_P(EntityTable, HostileNamesStayText) {
    // Holds letters outside ASCII, a backslash, which MariaDB by default takes as an escape inside
    // a text, and a quote that would end the text early. It has no outer blanks, so trimming
    // leaves it whole for the comparisons.
    const QString hostile = QString::fromUtf8("Ærø \\ x'); DELETE FROM Entity; -- \\'");
    EntityRow row;
    row.entityNo = 11;
    row.Entity_Name = hostile;
    row.Operator = hostile;
    USRSQLWrite(row, GLOBAL.ICommon, GLOBAL.dUserAmt);
    SetEntityText(11, kEntityAbbr, hostile);
    EXPECT_EQ(GetEntityName(11), hostile.trimmed());
    EXPECT_EQ(GetEntityNo(hostile), 11);
    EXPECT_EQ(GetEntityNoByAbbr(hostile), 11);
    EXPECT_EQ(read(11).Operator, hostile.trimmed());
    EXPECT_EQ(GetEntityCount(), 2);
    int32_t count = 0;
    // In a LIKE pattern the backslash may itself be an escape, depending on the back-end, so
    // finding the row or not are both accepted. What counts is that the table still has its two
    // rows afterwards.
    EXPECT_TRUE(GetEntityNosMatching(hostile, count, "", "").size() <= 1);
    EXPECT_EQ(GetEntityCount(), 2);
    EXPECT_TRUE(boxes().isEmpty());
}

// The export is written by the program on every back-end: a header line, one line per row, texts quoted with their
// quotes doubled, CR LF line ends, and a file only its owner may read.
TEST_P(EntityTable, ExportWritesTheTableAsCommaSeparatedText) {
    // A comma and quotes in one name: the comma must not split the field, and each quote must be
    // doubled, which gives "Smith, ""Jr""" in the file.
    USRSQLAdd(6, "Smith, \"Jr\"");
    const QString target = env.path("entity.csv");
    USRSQLExport(target);
    EXPECT_TRUE(boxes().isEmpty());
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.endsWith("\r\n"));
    QStringList lines = text.split("\r\n");
    // The text ends with CR LF, so the split leaves an empty piece at the end. Without it three
    // lines remain: the header and the entities 5 and 6.
    lines.removeLast();
    ASSERT_EQ(lines.size(), 3) << text.toStdString();
    EXPECT_TRUE(lines[0].startsWith("\"Entity_No\",\"Entity_Name\",")) << lines[0].toStdString();
    // The number of commas plus one is the number of columns, since the names in the header
    // contain no comma of their own.
    EXPECT_EQ(lines[0].count(',') + 1, static_cast<int>(db::SchemaCatalog::instance().table("Entity")->columns.size()));
    EXPECT_TRUE(lines.filter("6,\"Smith, \"\"Jr\"\"\",").size() == 1) << text.toStdString();
    EXPECT_FALSE(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
}

// Runs every TEST_P of this fixture once for each back-end. BackendName supplies the ending of the
// test name, Sqlite or MariaDb, so a failure shows where it happened.
INSTANTIATE_TEST_SUITE_P(Backends, EntityTable, testing::Values(Backend::Access, Backend::MySql),
                         dbtest::BackendName);

}  // namespace

// An April-year entity read from the books switches the fiscal calendar the way a report run does; a calendar-year
// entity switches it back.
TEST_P(EntityTable, TheEntitysCalendarDrivesPeriodsNamesAndDays) {
    exec("INSERT INTO Entity (Entity_No, Entity_Name, Calendar, Deleted) "
         "VALUES (6, 'Calendar Year', 'JanFebMarAprMayJunJulAugSepOctNovDec2008', 0)");
    InitCommonArea();
    GLOBAL.IYear = 0;  // take the year the entity stores
    app::SwitchFiscalCalendar(GetEntityCalendar(5));
    EXPECT_EQ(GLOBAL.IYear, 2008);
    EXPECT_EQ(app::FiscalYearText(GLOBAL.sCalendar), "2008-2009");
    EXPECT_EQ(app::FiscalMonthName(1).trimmed(), "April");
    // The year begins in April, so month 10 is nine months on: January, which is calendar month 1
    // and already lies in 2009 although the fiscal year is 2008.
    EXPECT_EQ(app::FiscalMonthName(10).trimmed(), "January");
    EXPECT_EQ(app::CalMonthFromFiscalMonth(10), 1);
    EXPECT_EQ(app::YrCalNormalFromMonth(10), 2009);
    // Element 0 is not a month, so the months stand at 1 to 12 in fiscal order: April with 30 days
    // comes first, and February 2009 with 28 is at 11. Together they make the 365 checked next.
    const std::array<int, 13> aprilDays{0, 30, 31, 30, 31, 31, 30, 31, 30, 31, 31, 28, 31};
    EXPECT_EQ(GLOBAL.IMonthDays, aprilDays);
    EXPECT_EQ(GLOBAL.IMonthDaysCum[12], 365);

    // The switch back must set the names and the days anew, as anything left from the April year
    // would put 30 days at month 1.
    app::SwitchFiscalCalendar(GetEntityCalendar(6));
    EXPECT_EQ(app::FiscalYearText(GLOBAL.sCalendar), "2008");
    EXPECT_EQ(app::FiscalMonthName(1).trimmed(), "January");
    const std::array<int, 13> januaryDays{0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    EXPECT_EQ(GLOBAL.IMonthDays, januaryDays);
}
