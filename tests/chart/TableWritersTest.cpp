// The writers of the payee tables (Payee with its automatic-entry lines, memo payees, addresses) and of the chart
// headings and master chart: statement texts through the trace, the rows they leave, texts that would end a
// literal early, and writes of several statements that fail half way.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "ChartBook.h"
#include "app/CommonArea.h"
#include "chart/AddressTable.h"
#include "chart/ChartGroupsTable.h"
#include "chart/MasterChartTable.h"
#include "chart/MemoPayeeTable.h"
#include "chart/PayeeAutoEntryTable.h"
#include "chart/PayeeIndexTable.h"
#include "chart/PayeeTable.h"
#include "db/SqlConnection.h"
#include "db/SqlLiterals.h"
#include "generator/BookDatabase.h"

using charttest::ChartBook;
using platform::Backend;

namespace {

// Holds the input of the payee writers. The four arrays run in parallel, one index for each
// automatic-entry line, and SetUp clears them so that a test fills in only the lines it needs.
// Lines whose action stays 0 are not stored: with actions 0 and 1 set, exactly two PayeeAE rows
// are written.
class TableWriters : public charttest::EmptyBookTest {
protected:
    void SetUp() override {
        // The writers take the entity from GLOBAL and not as an argument; this is the 3 that
        // appears in the expected statements and rows below.
        GLOBAL.IEntityNo = 3;
        actions.fill(0);
        accounts.fill(0);
        amounts.fill(0);
        memos.fill(QString());
    }
    // A trigger that refuses inserts into the table when the condition (on NEW) holds.
    void refuseInsert(const QString& table, const QString& condition) {
        // MariaDB raises the error with SIGNAL inside the body, while SQLite puts the condition in
        // WHEN and calls RAISE(ABORT). ABORT undoes only the statement that failed, so rows
        // written earlier in the same transaction are left for the writer to roll back. Both forms
        // share the trigger name and the message, so a test can drop the trigger and check the box
        // the same way on either back-end.
        if (book.backend() == Backend::MySql)
            book.exec("CREATE TRIGGER refuse BEFORE INSERT ON " + table + " FOR EACH ROW BEGIN IF " + condition +
                      " THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'row refused'; END IF; END");
        else
            book.exec("CREATE TRIGGER refuse BEFORE INSERT ON " + table + " WHEN " + condition +
                      " BEGIN SELECT RAISE(ABORT, 'row refused'); END");
    }
    chart::payee_auto_entries::ActionLines actions;
    chart::payee_auto_entries::AccountLines accounts;
    // Amounts are held in cents and stored in whole units with decimals: 123456 becomes 1234.56.
    chart::payee_auto_entries::AmountLines amounts;
    chart::payee_auto_entries::MemoLines memos;
};

// Texts that end a literal early where quoting is incomplete: an apostrophe, a trailing backslash, both.
const QStringList kAwkwardTexts = {"O'Brien", "C:\\Payees\\", "Tom's \\", "'", "\\'", "50% off; -- not a comment"};

TEST_P(TableWriters, AwkwardTextsRoundTripThroughEveryWriter) {
    CHART_REQUIRE_BOOK(book);
    int32_t number = 10;
    for (const QString& text : kAwkwardTexts) {
        SCOPED_TRACE(text.toStdString());
        // Gives each text a number of its own, 11 for the first and 16 for the sixth, so that no
        // text overwrites the row of another.
        ++number;
        // Payee name and for-text, and a line memo.
        actions[0] = 16;
        memos[0] = text;
        ASSERT_TRUE(chart::payees::PAYSQLWrite(number, text, text + text, 1, 0, 0, 0, 0, 0, actions, accounts, amounts, memos));
        // PAYSQLRead has no parameters: the payee number and IPayReadAE are set in GLOBAL before
        // the call, and the name, the for-text and the line memos come back there.
        GLOBAL.lPayNo = number;
        GLOBAL.IPayReadAE = -1;
        chart::payees::PAYSQLRead();
        EXPECT_EQ(GLOBAL.sPayName, text);
        EXPECT_EQ(GLOBAL.sPayFor, text + text);
        EXPECT_EQ(GLOBAL.sPayAEMemo[0], text);
        // Memo payee.
        ASSERT_TRUE(chart::memo_payees::MemoPayeeSQLWrite(number, text, 2009));
        // Memo payees are looked up by the negated number: the one written as 11 is asked for as
        // -11.
        EXPECT_EQ(chart::memo_payees::MemoPayeeName(-number, 2009), text);
        // Address.
        std::vector<QString> texts(15);
        // Two of the fifteen slots carry the text, one near the front and the very last, so a
        // shift of the columns between writing and reading would show.
        texts[1] = text;
        texts[14] = text;
        ASSERT_TRUE(chart::addresses::ADRSQLWrite(number, texts));
        std::vector<QString> back;
        long count = 0;
        chart::addresses::ADRSQLRead(number, back, count);
        ASSERT_EQ(count, 1);
        EXPECT_EQ(back[1], text);
        EXPECT_EQ(back[14], text);
        // Chart heading and master chart line (names are trimmed, which leaves these as they are).
        ASSERT_TRUE(chart::chart_groups::GRPSQLWrite(number, 100 * number, text, 2, 1, 0));
        // The code 100 * number differs for every text (1100, 1200 and so on). A heading written
        // with a code already in use would rewrite that other heading instead of adding one.
        EXPECT_EQ(chart::chart_groups::GRPSQLReadName(number), text);
        ASSERT_TRUE(chart::master_chart::MCASQLWrite(number, 100 * number, text, 2, 1, 0));
        int32_t code = 0;
        QString name;
        int16_t t = 0, f = 0, x = 0;
        chart::master_chart::MCASQLRead(number, code, name, t, f, x);
        EXPECT_EQ(name, text);
        // The second write of each is an update.
        ASSERT_TRUE(chart::payees::PAYSQLWrite(number, text + "2", text, 1, 0, 0, 0, 0, 0, actions, accounts, amounts, memos));
        // GLOBAL.lPayNo still holds this payee's number from the first read.
        chart::payees::PAYSQLRead();
        EXPECT_EQ(GLOBAL.sPayName, text + "2");
        ASSERT_TRUE(chart::memo_payees::MemoPayeeSQLWrite(number, text + "2", 2009));
        EXPECT_EQ(chart::memo_payees::MemoPayeeName(-number, 2009), text + "2");
    }
    EXPECT_EQ(book.boxTexts(), QStringList());
    // One row per text, six in all, although each payee was written twice: the second write found
    // the row by its number.
    EXPECT_EQ(book.rows("SELECT COUNT(*) FROM Payee"), QStringList{QString::number(kAwkwardTexts.size())});
}

TEST_P(TableWriters, PayeeStatementsAsTheSuiteWritesThem) {
    CHART_REQUIRE_BOOK(book);
    actions[0] = 16;
    accounts[0] = 305;
    amounts[0] = 123456;  // cents
    memos[0] = "Rent";
    actions[1] = -33;
    accounts[1] = 2;
    // The due date is passed in packed form and must come out as the text '2009-03-31'; the packed
    // value 0 in the update below comes out as '1801-01-01'.
    const int16_t due = db::DateToPackedDate(QDate(2009, 3, 31));
    ASSERT_TRUE(chart::payees::PAYSQLWrite(7, "O'Neil", QString("Dues") + QChar(0) + "x", 1, 0, 2, 3, due, 12, actions,
                                       accounts, amounts, memos));
    // Keeps only the writing statements, in the order they were sent, so look-ups made on the way
    // do not matter to the comparison.
    QStringList written;
    for (const QString& s : book.statements())
        if (s.startsWith("INSERT") || s.startsWith("UPDATE") || s.startsWith("DELETE")) written << s;
    EXPECT_EQ(written,
              QStringList({"INSERT INTO Payee(Entity_No,Pay_No,Pay_Name,Pay_For,PayeePayor,How_Often,How_OftenNo,"
                           "Due_Date,Set_No,MD) VALUES('3', '7', 'O''Neil', 'Dues x', '1', '2', '3', '2009-03-31', "
                           "'12', '0')",
                           "INSERT INTO PayeeAE (Entity_No, Pay_No, Line_No, Account_No, Pay_Action, Pay_Memo, Amount) "
                           "VALUES (3, 7, 0, 305, 16, 'Rent', 1234.56)",
                           "INSERT INTO PayeeAE (Entity_No, Pay_No, Line_No, Account_No, Pay_Action, Pay_Memo, Amount) "
                           "VALUES (3, 7, 1, 2, -33, '', 0)"}));
    // A successful write also marks the books as changed.
    EXPECT_EQ(GLOBAL.bDataChanged, 1);
    // An update writes the ten columns, an empty text as NULL, and updates the stored lines.
    memos[0].clear();
    // The same number again, so this becomes an update. The for-text is now empty and the due date
    // 0, which covers the two values that get a special form in the statement.
    ASSERT_TRUE(chart::payees::PAYSQLWrite(7, "O'Neil", "", 1, 0, 2, 3, 0, 12, actions, accounts, amounts, memos));
    written.clear();
    for (const QString& s : book.statements())
        if (s.startsWith("UPDATE")) written << s;
    // value() gives an empty string when the list is too short, so a missing update fails the
    // comparison instead of stopping the test program.
    EXPECT_EQ(written.value(0), "UPDATE Payee SET Entity_No='3', Pay_No='7', Pay_Name='O''Neil', Pay_For=NULL, "
                                "PayeePayor='1', How_Often='2', How_OftenNo='3', Due_Date='1801-01-01', Set_No='12', "
                                "MD='0' WHERE Entity_No = 3 AND Pay_No = 7");
    EXPECT_EQ(written.value(1), "UPDATE PayeeAE SET Account_No='305', Pay_Action='16', Pay_Memo=NULL, "
                                "Amount='1234.56' WHERE Entity_No = 3 AND Pay_No = 7 AND Line_No = 0");
    // rows() joins the columns of a row with a bar and shows a null as the word NULL. Only the
    // first column is compared, so it does not matter how a back-end renders the date.
    EXPECT_EQ(book.rows("SELECT Pay_For, Due_Date FROM Payee WHERE Pay_No = 7").value(0).section('|', 0, 0), "NULL");
}

TEST_P(TableWriters, AutomaticEntryLinesFollowTheArrays) {
    CHART_REQUIRE_BOOK(book);
    // Stored lines 0..5 and 7; in memory lines 0..2.
    for (int line : {0, 1, 2, 3, 4, 5, 7})
        book.exec(QString("INSERT INTO PayeeAE (Entity_No, Pay_No, Line_No, Account_No, Pay_Action, Pay_Memo, Amount) "
                          "VALUES (3, 4, %1, 1, 16, 'old', 1)")
                      .arg(line));
    // The amounts are 250, 500 and 750 cents, read back below as 2.5, 5 and 7.5.
    for (int line = 0; line < 3; ++line) {
        actions[line] = 16;
        accounts[line] = 100 + line;
        amounts[line] = 250 * (line + 1);
    }
    ASSERT_TRUE(chart::payee_auto_entries::PAYAESQLWriteLines(4, actions, accounts, amounts, memos));
    // 0..2 rewritten, 3..5 deleted, the walk stops at the missing 6: line 7 stays.
    EXPECT_EQ(book.rows("SELECT Line_No, Account_No, Amount FROM PayeeAE WHERE Pay_No = 4 ORDER BY Line_No"),
              QStringList({"0|100|2.5", "1|101|5", "2|102|7.5", "7|1|1"}));
    // Deleting the lines of a payee without line 0 deletes nothing; with line 0, up to the first gap.
    book.exec("INSERT INTO PayeeAE (Entity_No, Pay_No, Line_No, Account_No, Pay_Action, Pay_Memo, Amount) VALUES (3, 6, 1, 1, 16, '', 0)");
    EXPECT_TRUE(chart::payee_auto_entries::PAYAESQLDeleteLines(6));
    EXPECT_EQ(book.rows("SELECT COUNT(*) FROM PayeeAE WHERE Pay_No = 6"), QStringList{"1"});
    EXPECT_TRUE(chart::payee_auto_entries::PAYAESQLDeleteLines(4));
    EXPECT_EQ(book.rows("SELECT Line_No FROM PayeeAE WHERE Pay_No = 4"), QStringList{"7"});
    // A replaced account, within the current entity only.
    book.exec("INSERT INTO PayeeAE (Entity_No, Pay_No, Line_No, Account_No, Pay_Action, Pay_Memo, Amount) VALUES (2, 4, 0, 1, 16, '', 0)");
    EXPECT_TRUE(chart::payee_auto_entries::PAYAESQLReplaceAccount(1, 9));
    EXPECT_EQ(book.rows("SELECT Entity_No, Pay_No, Account_No FROM PayeeAE ORDER BY Entity_No, Pay_No"),
              QStringList({"2|4|1", "3|4|9", "3|6|9"}));
}

TEST_P(TableWriters, APayeeWriteThatFailsHalfWayLeavesNothing) {
    CHART_REQUIRE_BOOK(book);
    for (int line = 0; line < 4; ++line) actions[line] = 16;
    refuseInsert("PayeeAE", "NEW.Line_No = 2");
    book.ui().addAnswers({"Abort"});
    EXPECT_FALSE(chart::payees::PAYSQLWrite(8, "Half", "", 1, 0, 0, 0, 0, 0, actions, accounts, amounts, memos));
    // Both counts must be 0. A payee left without its lines, or lines without their payee, would
    // mean that the statements did not share one transaction.
    EXPECT_EQ(book.rows("SELECT COUNT(*) FROM Payee"), QStringList{"0"});
    EXPECT_EQ(book.rows("SELECT COUNT(*) FROM PayeeAE"), QStringList{"0"});
    const QStringList boxes = book.boxTexts();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains("row refused")) << boxes[0].toStdString();
    // The same write succeeds once the cause is gone; a delete takes the lines with it.
    book.exec("DROP TRIGGER refuse");
    EXPECT_TRUE(chart::payees::PAYSQLWrite(8, "Half", "", 1, 0, 0, 0, 0, 0, actions, accounts, amounts, memos));
    EXPECT_EQ(book.rows("SELECT COUNT(*) FROM PayeeAE WHERE Pay_No = 8"), QStringList{"4"});
    // One call removes the four lines and the payee row together.
    EXPECT_TRUE(chart::payees::PAYSQLDelete(8));
    EXPECT_EQ(book.rows("SELECT COUNT(*) FROM PayeeAE"), QStringList{"0"});
    EXPECT_EQ(book.rows("SELECT COUNT(*) FROM Payee"), QStringList{"0"});
}

TEST_P(TableWriters, ANewPayeeTakesTheNextFreeNumber) {
    CHART_REQUIRE_BOOK(book);
    // Number 12 of entity 4 is there to show that numbers are counted within one entity: the next
    // number in entity 3 follows its own highest, 9.
    book.exec({"INSERT INTO Payee (Entity_No, Pay_No, Pay_Name) VALUES (3, 5, 'A')",
               "INSERT INTO Payee (Entity_No, Pay_No, Pay_Name) VALUES (3, 9, 'B')",
               "INSERT INTO Payee (Entity_No, Pay_No, Pay_Name) VALUES (4, 12, 'other entity')"});
    // The number is passed by reference: asked goes in, and used is what the call leaves in the
    // variable.
    struct Case {
        int32_t asked, used;
    };
    // The cases build on each other. 6 is free and is kept. 5 is taken, so the payee gets the
    // highest number plus one, 9 + 1 = 10. The second 6 now collides with the first case, and the
    // highest is 10, which gives 11.
    for (const Case& c : {Case{6, 6}, Case{5, 10}, Case{6, 11}}) {
        int32_t number = c.asked;
        EXPECT_TRUE(chart::payees::PAYSQLInsertNew(number, "N'" + QString::number(c.asked), "for\\"));
        EXPECT_EQ(number, c.used) << "asked " << c.asked;
    }
    EXPECT_EQ(book.rows("SELECT Pay_No, Pay_Name, Pay_For FROM Payee WHERE Entity_No = 3 ORDER BY Pay_No"),
              QStringList({"5|A|NULL", "6|N'6|for\\", "9|B|NULL", "10|N'5|for\\", "11|N'6|for\\"}));
    // A refused insert after a collision names the number it tried, and Abort saves nothing.
    if (book.backend() == Backend::MySql)
        book.exec("CREATE TRIGGER refuse BEFORE INSERT ON Payee FOR EACH ROW BEGIN IF NEW.Pay_Name = 'bad' THEN "
                  "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'payee refused'; END IF; END");
    else
        book.exec("CREATE TRIGGER refuse BEFORE INSERT ON Payee WHEN NEW.Pay_Name = 'bad' BEGIN "
                  "SELECT RAISE(ABORT, 'payee refused'); END");
    // Empties the list of boxes, so that the one counted below can only come from the refused
    // insert.
    book.boxTexts();
    book.ui().addAnswers({"Abort"});
    // 5 is taken and the highest number is now 11, so the insert that gets refused is the one for
    // 12, the number at the end of the box.
    int32_t number = 5;
    EXPECT_FALSE(chart::payees::PAYSQLInsertNew(number, "bad", ""));
    // A failed insert sets the number to 0, so a caller cannot go on with a number that was never
    // stored.
    EXPECT_EQ(number, 0);
    const QStringList boxes = book.boxTexts();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("SQL Insert Error")) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].endsWith("\r\nfor payee: 12")) << boxes[0].toStdString();
    book.exec("DROP TRIGGER refuse");
    EXPECT_EQ(book.rows("SELECT COUNT(*) FROM Payee WHERE Entity_No = 3"), QStringList{"5"});

    // A busy database: waits of 1, 2 and 3 seconds, then the question naming the number given up (0); No saves
    // nothing and gives back 0.
    QSqlDatabase other = QSqlDatabase::database(book.connectionName());
    // The lock is held on the connection named by the book, while the writer works through
    // GLOBAL.SQL.DBConnection. It has to be another connection, since a transaction does not block
    // itself.
    QSqlQuery hold(other);
    if (book.backend() == Backend::MySql) {
        // InnoDB waits 50 seconds for a row lock by default, which would hold up every attempt.
        // The setting belongs to a session, so it has to be made on the program's own connection.
        QSqlQuery(GLOBAL.SQL.DBConnection.database()).exec("SET SESSION innodb_lock_wait_timeout = 1");
        ASSERT_TRUE(hold.exec("START TRANSACTION"));
        // A plain SELECT would take no lock that stops a writer; FOR UPDATE locks what it reads
        // until the rollback.
        ASSERT_TRUE(hold.exec("SELECT * FROM Payee WHERE Entity_No = 3 FOR UPDATE"));
    } else {
        // BEGIN IMMEDIATE takes SQLite's write lock at once. A plain BEGIN would wait for the
        // first write and leave the other connection free to insert.
        ASSERT_TRUE(hold.exec("BEGIN IMMEDIATE"));
    }
    book.busyWaits.clear();
    book.ui().addAnswers({"No"});
    // 20 is not in use, so the only obstacle this time is the lock and not a collision of numbers.
    number = 20;
    EXPECT_FALSE(chart::payees::PAYSQLInsertNew(number, "busy", ""));
    // Ends the transaction and with it the lock, before the rows are counted below.
    QSqlQuery(other).exec("ROLLBACK");
    EXPECT_EQ(number, 0);
    EXPECT_EQ(book.busyWaits, (std::vector<int>{1, 2, 3}));
    const QStringList busy = book.boxTexts();
    ASSERT_EQ(busy.size(), 1);
    EXPECT_TRUE(busy[0].startsWith("Database is currently busy. Trying to save new payee. (0)\r\n Error"))
        << busy[0].toStdString();
    EXPECT_TRUE(busy[0].endsWith("\r\n\r\nRetry saving payee? ")) << busy[0].toStdString();
    // The trace carries the writer's own notes as well as SQL: the refused retry must leave its
    // line there.
    EXPECT_FALSE(book.statements().filter(QRegularExpression("^Retry\\? Add - No Payee")).isEmpty())
        << book.statements().join('\n').toStdString();
    EXPECT_EQ(book.rows("SELECT COUNT(*) FROM Payee WHERE Entity_No = 3"), QStringList{"5"});
}

TEST_P(TableWriters, MemoPayeesAndAddressesNumbers) {
    CHART_REQUIRE_BOOK(book);
    using namespace chart::memo_payees;
    EXPECT_EQ(NextMemoPayeeNo(2009), 1);
    ASSERT_TRUE(MemoPayeeSQLWrite(4, "Corner shop", 2009));
    ASSERT_TRUE(MemoPayeeSQLWrite(2, "Kiosk", 2009));
    ASSERT_TRUE(MemoPayeeSQLWrite(9, "Next year", 2010));
    // The highest number is taken within the year: the 9 of 2010 does not count for 2009.
    EXPECT_EQ(MAXMemoPayeeNo(2009), 4);
    EXPECT_EQ(book.boxTexts(), QStringList());
    // Year 0 is refused with a box and the result 0, so the next call to boxTexts() finds exactly
    // that one text.
    EXPECT_EQ(MAXMemoPayeeNo(0), 0);
    EXPECT_EQ(book.boxTexts(), QStringList{"Invalid ITrnYear= 0 in MAXMemoPayeeNo"});
    // The record set passes through three calls: MemoPayeeSQLRangeExist opens it and reports
    // whether there is a row, MemoPayeeSQLReadNext steps through it, and MemoPayeeSQLCloseRS ends
    // it. Each opened range is closed before the variable is used for the next one.
    platform::RecordSetPtr rs;
    bool found = false;
    MemoPayeeSQLRangeExist(0, 2009, rs, found);
    ASSERT_TRUE(found);
    MemoPayeeSQLCloseRS(rs);
    MemoPayeeSQLRangeExist(2, 2009, rs, found);
    QStringList walk;
    int32_t number = 0;
    QString name;
    // The read stands in both the start and the step of the loop, so found is tested before a row
    // is used, and the read that meets the end adds nothing. The start number 2 is itself
    // included, and the rows come in number order although 4 was written first.
    for (MemoPayeeSQLReadNext(rs, number, name, found); found; MemoPayeeSQLReadNext(rs, number, name, found))
        walk << QString::number(number) + " " + name;
    MemoPayeeSQLCloseRS(rs);
    EXPECT_EQ(walk, QStringList({"2 Kiosk", "4 Corner shop"}));
    // Only SQLite can hold this row: its INTEGER columns keep a text that does not look like a
    // number, whereas a MariaDB integer column cannot store 'x'.
    if (book.backend() == Backend::Access) {
        // A number that is no number stops the walk's read in its own box, naming the memo payee read so far.
        book.exec("INSERT INTO MemoPayees (Entity_No, Memo_Pay_No, Yr, Memo_Pay_Name) VALUES (3, 'x', 2011, 'Bad')");
        MemoPayeeSQLRangeExist(0, 2011, rs, found);
        ASSERT_TRUE(found);
        // Stands for the last memo payee read; the failing read must still find 7 here when it
        // builds its message.
        number = 7;
        MemoPayeeSQLReadNext(rs, number, name, found);
        MemoPayeeSQLCloseRS(rs);
        EXPECT_EQ(book.boxTexts(), QStringList{"SQL Read Error 13\r\nType mismatch\r\nfor Memo Payee: 7"});
        // The list of remaining rows below covers the whole table, so the bad row has to go first.
        book.exec("DELETE FROM MemoPayees WHERE Yr = 2011");
    }
    EXPECT_TRUE(MemoPayeeSQLDeleteEntityYear(3, 2009));
    EXPECT_EQ(book.rows("SELECT Memo_Pay_No FROM MemoPayees"), QStringList{"9"});

    using namespace chart::addresses;
    EXPECT_EQ(NextADRNo(), 1);
    std::vector<QString> texts(15);
    texts[1] = "Ann";
    ASSERT_TRUE(ADRSQLWrite(40, texts));
    EXPECT_EQ(MAXADRNo(), 40);
    EXPECT_EQ(ADRSQLCount(), 1);
    book.exec({"INSERT INTO Payee (Entity_No, Pay_No, Pay_Name, Address_No) VALUES (3, 1, 'A', 40)",
               "INSERT INTO Payee (Entity_No, Pay_No, Pay_Name, Address_No) VALUES (5, 2, 'B', 40)"});
    // Uses are counted over all entities: payee 1 of entity 3 and payee 2 of entity 5 share
    // address 40.
    EXPECT_EQ(chart::payees::PAYSQLAddressUseCount(40), 2);
    std::vector<int16_t> entities;
    std::vector<int32_t> payees;
    chart::payees::PAYSQLReadPayeesOfAddress(40, entities, payees);
    // Element 0 holds the number of payees and the entries follow from index 1, so two payees need
    // at least three elements.
    ASSERT_GE(entities.size(), 3u);
    EXPECT_EQ(entities[0], 2);
    EXPECT_TRUE(chart::payees::PAYSQLUpdateAddressNo(1, 41));
    int32_t address = 0;
    chart::payees::PAYSQLReadAddressNo(1, address);
    EXPECT_EQ(address, 41);
    EXPECT_TRUE(ADRSQLDelete(40));
    EXPECT_EQ(ADRSQLCount(), 0);
}

// The heading copy per back-end: SQL Server updates through the alias named in its FROM clause (no
// "UPDATE COA AS a, COA AS b"); the SQLite and MariaDB forms run in HeadingTextsCopyBetweenEntitiesByCode.
TEST(HeadingCopyStatement, FollowsTheBackEnd) {
    // The type is part of GLOBAL and outlives this test, so it is put back at the end; otherwise
    // later tests in the same process would build SQL for the wrong back-end.
    const QString saved = GLOBAL.SQL.SqlSettings.sDBType;
    // With the arguments 1 and 3, alias a is the target, entity 3, and b is the source, entity 1.
    // The condition is the same for every back-end; only the way the two aliases are named
    // differs.
    const QString where = " WHERE a.Entity_No = 3 AND b.Entity_No = 1 AND a.Account_Code = b.Account_Code";
    const std::pair<const char*, QString> cases[] = {
        {"ACCESS", "UPDATE COA AS a SET Group_Name = b.Group_Name, Format_Type = b.Format_Type, Tax_Code = b.Tax_Code "
                   "FROM COA AS b" + where},
        {"MYSQL", "UPDATE COA AS a, COA AS b  SET  a.Group_Name = b.Group_Name, a.Format_Type = b.Format_Type, "
                  "a.Tax_Code = b.Tax_Code" + where},
        {"MSSQL", "UPDATE a SET a.Group_Name = b.Group_Name, a.Format_Type = b.Format_Type, a.Tax_Code = b.Tax_Code "
                  "FROM COA AS a, COA AS b" + where},
    };
    for (const auto& [type, sql] : cases) {
        GLOBAL.SQL.SqlSettings.sDBType = type;
        // Only the text is built and nothing is sent, which is why the SQL Server form can be
        // checked without a server.
        EXPECT_EQ(chart::chart_groups::GRPSQLCopyFromToSql(1, 3), sql) << type;
    }
    GLOBAL.SQL.SqlSettings.sDBType = saved;
}

TEST(PayeeLinesTest, CompleteAutomaticEntries) {
    struct Case {
        std::array<int16_t, 3> first;
        int expected;
    };
    // No lines at all count as complete, a lone 16 does not. The pair 17, 16 needs a third line to
    // become complete. After a 16, the second actions 113 and 127 leave the entry incomplete while
    // -16 and 128 complete it, so the limit lies between 127 and 128.
    for (const Case& c : {Case{{0, 0, 0}, 1}, Case{{17, 16, 0}, 0}, Case{{17, 16, 16}, 1}, Case{{16, 0, 0}, 0},
                          Case{{16, 113, 0}, 0}, Case{{16, 127, 0}, 0}, Case{{16, -16, 0}, 1}, Case{{16, 128, 0}, 1}}) {
        // The braces set every action to 0, so the lines after the three copied ones are empty.
        chart::payee_auto_entries::ActionLines actions{};
        std::copy(c.first.begin(), c.first.end(), actions.begin());
        EXPECT_EQ(chart::payees::PAYAELinesTest(actions), c.expected) << c.first[0] << " " << c.first[1] << " " << c.first[2];
    }
}

TEST_P(TableWriters, HeadingWritesFindTheirRow) {
    CHART_REQUIRE_BOOK(book);
    using namespace chart::chart_groups;
    ASSERT_TRUE(GRPSQLWrite(5, 1000, " Assets ", 1, 0, 0));  // new number, new code: added, name trimmed
    ASSERT_TRUE(GRPSQLWrite(5, 1000, "Assets", 1, 2, 0));    // same number and code: rewritten
    ASSERT_TRUE(GRPSQLWrite(5, 1100, "Current assets", 2, 2, 0));  // same number, new code: rewritten by number
    ASSERT_TRUE(GRPSQLWrite(6, 1100, "Other", 2, 3, 7));     // new number, a code in use: that heading rewritten
    // One row is left after four writes. The last one asked for number 6, but code 1100 already
    // belonged to heading 5, so that row took the new name, format 3 and tax code 7, kept its
    // number, and no heading 6 was made.
    EXPECT_EQ(book.rows("SELECT Group_No, Account_Code, Group_Name, Format_Type, Tax_Code FROM COA ORDER BY Group_No"),
              QStringList{"5|1100|Other|3|7"});
    // Of the four writes only the first inserts; its name has lost the blanks on both sides.
    EXPECT_EQ(book.statements().filter("INSERT INTO COA"),
              QStringList{"INSERT INTO COA (Group_No,Format_Type,Account_Code,Tax_Code,Group_Type,Group_Name,Entity_No) "
                          "VALUES ('5', '0', '1000', '0', '1', 'Assets', '3')"});
    // Renumbering from 5 up in a keyed table.
    for (int g : {1, 6, 7}) ASSERT_TRUE(GRPSQLAdd(g, 2000 + g, "H", 2, 0, 0));
    // The numbers are now 1, 5, 6 and 7, and those from 5 up move by one. Where the key includes
    // the number, moving 5 to 6 first would run into the old 6, so the order of the moves matters.
    ASSERT_TRUE(GRPSQLShiftGroupNo(5, true));
    EXPECT_EQ(book.rows("SELECT Group_No FROM COA WHERE Entity_No = 3 ORDER BY Group_No"),
              QStringList({"1", "6", "7", "8"}));
    // The other direction: from 6 up, each number drops by one into the 5 that the first shift
    // left free.
    ASSERT_TRUE(GRPSQLShiftGroupNo(6, false));
    EXPECT_EQ(book.rows("SELECT Group_No FROM COA WHERE Entity_No = 3 ORDER BY Group_No"),
              QStringList({"1", "5", "6", "7"}));
}

TEST_P(TableWriters, HeadingTextsCopyBetweenEntitiesByCode) {
    CHART_REQUIRE_BOOK(book);
    book.exec({"INSERT INTO COA (Entity_No, Group_No, Account_Code, Group_Name, Format_Type, Tax_Code, Group_Type) VALUES (1, 1, 100, 'Cash', 4, 9, 2)",
               "INSERT INTO COA (Entity_No, Group_No, Account_Code, Group_Name, Format_Type, Tax_Code, Group_Type) VALUES (1, 2, 200, 'Bank', 5, 8, 2)",
               "INSERT INTO COA (Entity_No, Group_No, Account_Code, Group_Name, Format_Type, Tax_Code, Group_Type) VALUES (3, 7, 100, 'old', 0, 0, 2)",
               "INSERT INTO COA (Entity_No, Group_No, Account_Code, Group_Name, Format_Type, Tax_Code, Group_Type) VALUES (3, 8, 300, 'keep', 0, 0, 2)",
               "INSERT INTO COA (Entity_No, Group_No, Account_Code, Group_Name, Format_Type, Tax_Code, Group_Type) VALUES (4, 7, 200, 'other', 0, 0, 2)"});
    // Rows are matched by code and not by number: code 100 is heading 1 in the source and 7 in the
    // target. Heading 8 keeps its texts because the source has no code 300, code 200 is not added
    // to entity 3, and the heading of entity 4 with that code is not touched.
    ASSERT_TRUE(chart::chart_groups::GRPSQLCopyFromTo(1, 3));
    EXPECT_EQ(book.rows("SELECT Entity_No, Group_No, Group_Name, Format_Type, Tax_Code FROM COA ORDER BY Entity_No, Group_No"),
              QStringList({"1|1|Cash|4|9", "1|2|Bank|5|8", "3|7|Cash|4|9", "3|8|keep|0|0", "4|7|other|0|0"}));
}

TEST_P(TableWriters, TheHeadingKeyBecomesEntityAndCode) {
    CHART_REQUIRE_BOOK(book);
    // The change has to work in both states: an existing key must be dropped before the new one is
    // added, and a table without a key must not fail on that drop.
    for (bool keyed : {true, false}) {
        SCOPED_TRACE(keyed ? "with a key" : "without a key");
        book.exec("DROP TABLE COA");
        // The code is NOT NULL because it is about to become part of the primary key.
        book.exec(QString("CREATE TABLE COA (Group_No INTEGER NOT NULL, Group_Name VARCHAR(255), Account_Code INTEGER NOT "
                          "NULL, Format_Type INTEGER, Tax_Code INTEGER, Group_Type INTEGER, Entity_No INTEGER NOT NULL") +
                  (keyed ? ", CONSTRAINT PrimaryKey PRIMARY KEY (Entity_No, Group_No))" : ")"));
        book.exec("INSERT INTO COA (Entity_No, Group_No, Account_Code, Group_Name) VALUES (3, 1, 100, 'A')");
        ASSERT_TRUE(chart::chart_groups::GRPSQLChangePrimaryKey());
        EXPECT_EQ(book.boxTexts(), QStringList());
        // The same number with another code is now allowed; the same code twice is not.
        book.exec("INSERT INTO COA (Entity_No, Group_No, Account_Code, Group_Name) VALUES (3, 1, 200, 'B')");
        EXPECT_ANY_THROW(book.exec("INSERT INTO COA (Entity_No, Group_No, Account_Code, Group_Name) VALUES (3, 2, 100, 'C')"));
        // Row A was stored before the change and must come through it; C was refused, as its code
        // 100 is taken in entity 3.
        EXPECT_EQ(book.rows("SELECT Account_Code, Group_Name FROM COA ORDER BY Account_Code"), QStringList({"100|A", "200|B"}));
    }
}

TEST_P(TableWriters, MasterChartLines) {
    CHART_REQUIRE_BOOK(book);
    using namespace chart::master_chart;
    ASSERT_TRUE(MCASQLWrite(10, 100, "Cash ", 2, 1, 0));
    ASSERT_TRUE(MCASQLWrite(10, 110, "Cash and bank", 2, 1, 5));
    ASSERT_TRUE(MCASQLWrite(20, 200, "Bank", 2, 1, 0));
    ASSERT_TRUE(MCASQLDelete(20));
    EXPECT_EQ(book.statements().filter(QRegularExpression("^(INSERT|UPDATE|DELETE)")),
              QStringList({"INSERT INTO MCA (MCA_No,Format_Type,Account_Code,Tax_Code,Group_Type,Group_Name) VALUES "
                           "('10', '1', '100', '0', '2', 'Cash')",
                           "UPDATE MCA SET Format_Type='1', Account_Code='110', Tax_Code='5', Group_Type='2', "
                           "Group_Name='Cash and bank' WHERE MCA_No = 10",
                           "INSERT INTO MCA (MCA_No,Format_Type,Account_Code,Tax_Code,Group_Type,Group_Name) VALUES "
                           "('20', '1', '200', '0', '2', 'Bank')",
                           "DELETE FROM MCA WHERE MCA_No = 20"}));
    EXPECT_EQ(book.rows("SELECT MCA_No, Account_Code, Group_Name, Tax_Code FROM MCA"), QStringList{"10|110|Cash and bank|5"});
}

// A backup file is a second book file on SQLite.
TEST(PayeeBackupTest, MissingPayeesOfABackup) {
    ChartBook book(Backend::Access, charttest::Content::Empty);
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    // The same name is given to entity 8 in the backup. It is what links the two, since the
    // numbers 3 and 8 differ.
    book.exec("INSERT INTO Entity (Entity_No, Entity_Name) VALUES (3, 'Tarrow Woodworks')");
    const QString backupFile = QDir(qEnvironmentVariable("ORBISK_HOME")).filePath("backup.mdb");
    {
        books::BookTarget target;
        target.sqliteFile = backupFile;
        QSqlDatabase db = books::CreateFreshDatabase(target, "payee_backup");
        // The entity has another number in the backup.
        books::Exec(db, "INSERT INTO Entity (Entity_No, Entity_Name) VALUES (8, 'Tarrow Woodworks')");
        int no = 0;
        for (const char* name : {"A", "B", "C"})
            books::Exec(db, QString("INSERT INTO Payee (Entity_No, Pay_No, Pay_Name) VALUES (8, %1, '%2')").arg(++no).arg(name));
        db.close();
    }
    // Qt warns and leaves queries unusable when a connection is removed while a QSqlDatabase still
    // refers to it. The block above ends the life of db first.
    QSqlDatabase::removeDatabase("payee_backup");
    struct Case {
        QStringList current;
        int expected;
    };
    // The result is -1 when the backup has a payee that the books lack, and 0 otherwise. A and B
    // lack C. An extra D loses nothing. With A, X and C the count is the same as in the backup,
    // yet B is gone, so comparing counts would not be enough.
    for (const Case& c : {Case{{"A", "B"}, -1}, Case{{"A", "B", "C", "D"}, 0}, Case{{"A", "X", "C"}, -1},
                          Case{{"A", "B", "C"}, 0}}) {
        book.exec("DELETE FROM Payee");
        for (int i = 0; i < c.current.size(); ++i)
            book.exec(QString("INSERT INTO Payee (Entity_No, Pay_No, Pay_Name) VALUES (3, %1, '%2')").arg(i + 1).arg(c.current[i]));
        EXPECT_EQ(chart::payees::PAYSQLBackupMissingPayees(3, backupFile), c.expected) << c.current.join(",").toStdString();
    }
    EXPECT_EQ(book.boxTexts(), QStringList());
}

TEST(PayeeBackupTest, OneYearOfMemoPayeesComesBackUnderTheNewEntity) {
    ChartBook book(Backend::Access, charttest::Content::Empty);
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    const QString backupFile = QDir(qEnvironmentVariable("ORBISK_HOME")).filePath("memo-backup.mdb");
    {
        books::BookTarget target;
        target.sqliteFile = backupFile;
        QSqlDatabase db = books::CreateFreshDatabase(target, "memo_backup");
        // SQLite takes a backslash as an ordinary character, so the second name is stored as
        // O'Hara with a blank and a backslash. Restoring it means quoting both signs again. The
        // last two rows differ in year or entity and must stay behind.
        for (const char* row : {"8, 1, 2009, 'Kiosk'", "8, 2, 2009, 'O''Hara \\'", "8, 3, 2010, 'Later'",
                                   "9, 1, 2009, 'Other entity'"})
            books::Exec(db, "INSERT INTO MemoPayees (Entity_No, Memo_Pay_No, Yr, Memo_Pay_Name) VALUES (" + QString::fromLatin1(row) + ")");
        db.close();
    }
    QSqlDatabase::removeDatabase("memo_backup");
    GLOBAL.IEntityNo = 3;
    // The arguments are the entity to restore into, the backup, the entity's number in the backup,
    // and the year. The memo payees keep their numbers 1 and 2 and change only the entity, from 8
    // to 3.
    chart::memo_payees::MemoPayeeSQLRestoreYear(3, backupFile, 8, 2009);
    EXPECT_EQ(book.rows("SELECT Entity_No, Memo_Pay_No, Yr, Memo_Pay_Name FROM MemoPayees ORDER BY Memo_Pay_No"),
              QStringList({"3|1|2009|Kiosk", "3|2|2009|O'Hara \\"}));
    EXPECT_EQ(book.boxTexts(), QStringList());
}

// The payee readers of a backup open the backup on the books' own back-end: the backup database of the same server
// on MariaDB, the backup file on SQLite, here with the books named by "DBQ=" (the "Data Source=" form is read
// above). The live books hold payees A and B and a memo payee of entity 8 that the backup lacks, so a reader that
// opened the live books would find nothing lost and bring back the live memo payee.
TEST_P(TableWriters, PayeeReadersOpenTheBackupNotTheBooks) {
    CHART_REQUIRE_BOOK(book);
    const bool maria = book.backend() == Backend::MySql;
    const QDir home(qEnvironmentVariable("ORBISK_HOME"));
    books::BookTarget target;
    // What the readers are given as the backup: a database name on MariaDB, a file path on SQLite.
    QString backup;
    if (maria) {
        target.host = book.maria()->server().host;
        target.port = book.maria()->server().port;
        target.database = backup = book.maria()->name() + "_pbk";
    } else {
        target.sqliteFile = backup = home.filePath("payee-backup.mdb");
        QFile ini(home.filePath("qxsql.ini"));
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        const QString settings = QString::fromUtf8(ini.readAll());
        ini.close();
        // replace() does nothing when the text is not found, and the test would then run with the
        // old form unnoticed.
        ASSERT_TRUE(settings.contains("Data Source=books.mdb"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(QString(settings).replace("Data Source=books.mdb", "DBQ=books.mdb").toUtf8());
        ini.close();
    }
    {
        // db lives only inside this block, so that the connection can be removed right after it.
        QSqlDatabase db = books::CreateFreshDatabase(target, "payee_readers_backup");
        books::Exec(db, "INSERT INTO Entity (Entity_No, Entity_Name) VALUES (8, 'Tarrow Woodworks')");
        for (const char* row : {"8, 1, 'A'", "8, 2, 'B'", "8, 3, 'C'"})
            books::Exec(db, "INSERT INTO Payee (Entity_No, Pay_No, Pay_Name) VALUES (" + QString::fromLatin1(row) + ")");
        books::Exec(db, "INSERT INTO MemoPayees (Entity_No, Memo_Pay_No, Yr, Memo_Pay_Name) VALUES (8, 1, 2009, 'Kiosk')");
        db.close();
    }
    QSqlDatabase::removeDatabase("payee_readers_backup");
    book.exec({"INSERT INTO Entity (Entity_No, Entity_Name) VALUES (3, 'Tarrow Woodworks')",
               "INSERT INTO MemoPayees (Entity_No, Memo_Pay_No, Yr, Memo_Pay_Name) VALUES (8, 5, 2009, 'Live only')"});
    struct Case {
        QStringList current;
        int expected;
    };
    // The first case tells the two sources apart: compared with themselves, the live books would
    // miss nothing and give 0, while the backup still has C and gives -1.
    for (const Case& c : {Case{{"A", "B"}, -1}, Case{{"A", "B", "C", "D"}, 0}}) {
        book.exec("DELETE FROM Payee");
        for (int i = 0; i < c.current.size(); ++i)
            book.exec(QString("INSERT INTO Payee (Entity_No, Pay_No, Pay_Name) VALUES (3, %1, '%2')").arg(i + 1).arg(c.current[i]));
        EXPECT_EQ(chart::payees::PAYSQLBackupMissingPayees(3, backup), c.expected) << c.current.join(",").toStdString();
    }
    GLOBAL.IEntityNo = 3;
    chart::memo_payees::MemoPayeeSQLRestoreYear(3, backup, 8, 2009);
    // Kiosk can only come from the backup; a reader of the live books would have brought number 5,
    // 'Live only', into entity 3.
    EXPECT_EQ(book.rows("SELECT Entity_No, Memo_Pay_No, Yr, Memo_Pay_Name FROM MemoPayees WHERE Entity_No = 3"),
              QStringList({"3|1|2009|Kiosk"}));
    EXPECT_EQ(book.boxTexts(), QStringList());
    // A database on the server would outlive the test, so it is dropped here.
    if (maria) book.exec("DROP DATABASE IF EXISTS `" + backup + "`");
}

TEST_P(TableWriters, EntityMaintenanceCopiesAndDeletesOneEntity) {
    CHART_REQUIRE_BOOK(book);
    book.exec({"INSERT INTO PayeeIdx (Entity_No, Pay_No, Index_No) VALUES (3, 2, 0)",
               "INSERT INTO PayeeIdx (Entity_No, Pay_No, Index_No) VALUES (3, 7, 1)",
               "INSERT INTO PayeeIdx (Entity_No, Pay_No, Index_No) VALUES (3, 4, 2)",
               "INSERT INTO PayeeIdx (Entity_No, Pay_No, Index_No) VALUES (5, 1, 0)"});
    // Copies the index rows of entity 3 to entity 4 with their positions, so the payees keep the
    // order 2, 7, 4, which is not the order of their numbers.
    chart::payee_index::PAYIDXSQLCopy(3, 4);
    EXPECT_EQ(book.rows("SELECT Entity_No, Index_No, Pay_No FROM PayeeIdx WHERE Entity_No = 4 ORDER BY Index_No"),
              QStringList({"4|0|2", "4|1|7", "4|2|4"}));
    chart::payee_index::PAYIDXSQLDeleteEntity(3, QString());
    // The copy in 4 and the unrelated row of 5 must survive the removal of entity 3.
    EXPECT_EQ(book.rows("SELECT DISTINCT Entity_No FROM PayeeIdx ORDER BY Entity_No"), QStringList({"4", "5"}));
    EXPECT_EQ(book.boxTexts(), QStringList());
    EXPECT_FALSE(book.rows("SELECT COUNT(*) FROM PayeeIdx").isEmpty());
}

// The addresses of one entity's payees go into a backup database without their numbers; a second copy appends.
TEST_P(TableWriters, AddressesOfAnEntitysPayeesGoIntoABackup) {
    CHART_REQUIRE_BOOK(book);
    const bool maria = book.backend() == Backend::MySql;
    QTemporaryDir folder;
    // The name is used as a prefix to the table, as in bk.Address: a database on MariaDB, the
    // alias of an attached file on SQLite.
    const QString target = maria ? book.maria()->name() + "_adr" : QString("bk");
    // An attached database is known only to the connection that attached it, so ATTACH has to run
    // on the connection that the address writer uses.
    QSqlQuery program(GLOBAL.SQL.DBConnection.database());
    if (maria) book.exec({"DROP DATABASE IF EXISTS `" + target + "`", "CREATE DATABASE `" + target + "`"});
    else ASSERT_TRUE(program.exec("ATTACH DATABASE '" + folder.filePath("backup.mdb") + "' AS bk"));
    // Address 41 belongs to a payee of entity 4 and must not be copied, although it lies in the
    // same Address table.
    book.exec({"INSERT INTO Address (Address_No, Name, City, Tax_ID) VALUES (40, 'Ann', 'Oslo', '12-3')",
               "INSERT INTO Address (Address_No, Name, City) VALUES (41, 'Other', 'Rome')",
               "INSERT INTO Payee (Entity_No, Pay_No, Pay_Name, Address_No) VALUES (3, 1, 'A', 40)",
               "INSERT INTO Payee (Entity_No, Pay_No, Pay_Name, Address_No) VALUES (4, 2, 'B', 41)"});
    book.boxTexts();
    // The target is empty at this point, so the first copy has to provide the table too; the
    // second call passes true and meets a table that already has a row.
    chart::addresses::ADRSQLBackupEntity(3, target, "", false);
    chart::addresses::ADRSQLBackupEntity(3, target, "", true);
    EXPECT_EQ(book.boxTexts(), QStringList());
    QStringList copied;
    // Reads through the program's connection as well, because the alias bk does not exist on any
    // other.
    QSqlQuery read(GLOBAL.SQL.DBConnection.database());
    EXPECT_TRUE(read.exec("SELECT Name, City, Tax_ID FROM " + target + ".Address"));
    while (read.next()) copied << read.value(0).toString() + "|" + read.value(1).toString() + "|" + read.value(2).toString();
    // The second copy appends on every back-end (on the server too, where the table is there after the first).
    EXPECT_EQ(copied, QStringList({"Ann|Oslo|12-3", "Ann|Oslo|12-3"}));
    if (maria) book.exec("DROP DATABASE IF EXISTS `" + target + "`");
    else program.exec("DETACH DATABASE bk");
}

// Covers the TEST_P cases of this fixture. The plain TEST cases run once: they need no book at
// all, or open one on SQLite themselves.
INSTANTIATE_TEST_SUITE_P(Backends, TableWriters, testing::Values(Backend::Access, Backend::MySql), charttest::BackendName);

}  // namespace
