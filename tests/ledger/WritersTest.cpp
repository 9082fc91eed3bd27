// The writers and maintenance members of the ledger tables, on the small book (SmallBook.h), on SQLite and MariaDB.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>
#include <functional>
#include <vector>

#include "LedgerFixture.h"
#include "SmallBook.h"
#include "chart/PayeeTable.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "ledger/AccountsTable.h"
#include "ledger/BalancesTable.h"
#include "ledger/DistributionsTable.h"
#include "ledger/LedgerWriteSupport.h"
#include "ledger/MemosTable.h"
#include "ledger/TransactionsTable.h"

using ledgertest::LedgerBook;
using platform::Backend;

namespace {

// Runs every writer test on both back-ends against a fresh small book. The tests check a writer
// from three sides: the SQL it sent, the rows it left and the boxes it showed. Waiting is replaced
// by a recorder, so a writer that would pause for a busy database only adds to the waits list.
class Writers : public testing::TestWithParam<Backend> {
protected:
    // The globals come first because many writers take entity and year from them: entity 3, year
    // 2004. The change flag starts at 0 so that a test can see a writer set it. The last two calls
    // throw away the statements and boxes of the set-up itself.
    void SetUp() override {
        LEDGER_REQUIRE_BOOK(book);
        book.exec(ledgertest::SmallBookStatements());
        GLOBAL.IEntityNo = 3;
        GLOBAL.IYear = 2004;
        GLOBAL.bDataChanged = 0;
        ledger::SetSleeper([this](int s) { waits.push_back(s); });
        book.statements();
        book.ui().clearShown();
    }
    // The recorder holds a pointer to this fixture, which is gone after the test, so it must be
    // taken out here.
    void TearDown() override { ledger::SetSleeper({}); }

    // Rows of a query, columns joined by "|", NULL as "NULL", numbers as the database gives them.
    QStringList rows(const QString& sql) {
        // A failed query is reported through the expectation and then gives an empty list, as the
        // loop needs an open set.
        platform::RecordSetPtr rs;
        long error = 0;
        db::ExecuteSQL(sql, rs, error, true);
        EXPECT_EQ(error, 0) << sql.toStdString();
        QStringList out;
        for (; rs && rs->isOpen() && !rs->eof(); rs->MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs->fieldCount(); ++i) {
                // Cells are put into one text form so that both back-ends can share an expected
                // value: a true date becomes yyyy-MM-dd, and other values are cut to ten
                // characters. The cut also shortens names, so "New O'Account" is expected as "New
                // O'Acco".
                const QVariant v = rs->Field(i);
                if (v.isNull()) cells << "NULL";
                else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
                    cells << db::GeneralNumberText(v.toDouble());
                else if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
                    cells << v.toDate().toString("yyyy-MM-dd");
                else cells << v.toString().left(10);
            }
            out << cells.join("|");
        }
        return out;
    }
    // Statements of the trace since the last call that begin with one of the words.
    QStringList sent(const QStringList& words = {"INSERT", "UPDATE", "DELETE"}) {
        // Reading the trace also empties it, including the statements that match none of the
        // words. A bare call to sent() therefore serves to forget what was sent so far, and two
        // calls in a row never report the same statement.
        QStringList out;
        for (const QString& s : book.statements())
            for (const QString& w : words)
                if (s.startsWith(w)) {
                    // Leaves the word loop at the first match, so a statement is listed once even
                    // if two of the words fit.
                    out << s;
                    break;
                }
        return out;
    }
    // Takes the boxes away as it returns them, so each check sees only those shown since the one
    // before.
    QStringList boxes() { return ledgertest::TakeBoxes(book.ui()); }

    // Made anew with the fixture for every test, so rows written by one test are not met by
    // another.
    LedgerBook book{GetParam()};
    std::vector<int> waits;
};

using ledger::accounts::AccountAmounts;
using ledger::accounts::CheckNumbers;
using ledger::accounts::DateWords;

// ---------------------------------------------------------------- Accounts

TEST_P(Writers, AccountRowsByKind) {
    // The three arrays go to fixed columns: checks[0] to Last_Check_No, dates[1] to
    // Evaluation_Date, and the amounts to Tax_Basis, Proceeds, Price, Qty, Form_No and Cost_Basis
    // in that order. Money is held in cents and stored in units, so 123456 becomes 1234.56 and 12
    // becomes 0.12.
    CheckNumbers checks{};
    DateWords dates{};
    AccountAmounts amounts{};
    checks[0] = 2001;
    dates[1] = db::DateToPackedDate(QDate(2004, 6, 30));
    amounts[0] = 123456;  // tax basis in cents
    amounts[1] = 1;
    amounts[2] = 10.125;  // price unscaled
    amounts[3] = 7;
    amounts[4] = 40000;   // a form number beyond 32,767 is stored as 0
    amounts[5] = 12;

    // An income account: the seven columns only.
    EXPECT_TRUE(ledger::accounts::ACTSQLWrite(500, "  Consulting  ", 26000, 4, checks, dates, amounts, "ignored", 3, -1));
    // Set-up left this flag at 0, so the 1 comes from the write.
    EXPECT_EQ(GLOBAL.bDataChanged, 1);
    // The account code picks the kind: 26000 is an income account and leaves out the arrays, the
    // description and the format. The name is trimmed, and the cash-flow flag -1 is stored as 1.
    EXPECT_EQ(sent(), QStringList({"INSERT INTO Accounts (Entity_No,Account_No,Account_Name,Account_Code,"
                                   "Account_Class,Amt_Currency,Cash_Flow) VALUES ('3', '500', 'Consulting', '26000', "
                                   "'4', '$', '1')"}));
    // A balance-sheet account: the investment columns too.
    EXPECT_TRUE(ledger::accounts::ACTSQLWrite(1300, "Brokerage", 600, 1, checks, dates, amounts, "", 7, 0));
    // With code 600 the same arrays are written. The dates left at 0 become 1801-01-01, the stored
    // form of no date, and the form number 40000 becomes 0 because it is too large.
    EXPECT_EQ(sent(), QStringList({"INSERT INTO Accounts (Entity_No,Account_No,Account_Name,Account_Code,"
                                   "Account_Class,Amt_Currency,Cash_Flow,Evaluation_Date,Date_Acquired,Date_Sold,"
                                   "Last_Check_No,Tax_Basis,Proceeds,Price,Qty,Form_No,Cost_Basis,Format_Type,"
                                   "Account_Desc) VALUES ('3', '1300', 'Brokerage', '600', '1', '$', '0', "
                                   "'2004-06-30', '1801-01-01', '1801-01-01', '2001', '1234.56', '0.01', '10.125', "
                                   "'7', '0', '0.12', '7', '')"}));
    // Written again: the update, with Amt_Currency last and an empty description as NULL.
    EXPECT_TRUE(ledger::accounts::ACTSQLWrite(1300, "Brokerage", 600, 1, checks, dates, amounts, "", 7, 0));
    // The row for entity 3 and account 1300 now exists, so the same call sends an UPDATE in place
    // of an INSERT. The key columns are set again to their own values and also make up the WHERE.
    EXPECT_EQ(sent(), QStringList({"UPDATE Accounts SET Entity_No='3', Account_No='1300', Account_Name='Brokerage', "
                                       "Account_Code='600', Account_Class='1', Cash_Flow='0', "
                                       "Evaluation_Date='2004-06-30', Date_Acquired='1801-01-01', "
                                       "Date_Sold='1801-01-01', Last_Check_No='2001', Tax_Basis='1234.56', "
                                       "Proceeds='0.01', Price='10.125', Qty='7', Form_No='0', Cost_Basis='0.12', "
                                       "Account_Desc=NULL, Format_Type='7', Amt_Currency='$' WHERE Entity_No = 3 AND "
                                       "Account_No = 1300"}));
    // Shows that the update reached the table: the empty description, sent as '' by the insert, is
    // now NULL.
    EXPECT_EQ(rows("SELECT Form_No, Tax_Basis, Price, Account_Desc FROM Accounts WHERE Entity_No = 3 AND Account_No = 1300"),
              QStringList({"0|1234.56|10.125|NULL"}));
    // Read back through the readers.
    QString name, desc;
    long code = 0;
    CheckNumbers c2{};
    DateWords d2{};
    AccountAmounts a2{};
    int fmt = 0, cash = 0;
    // The way back turns units into cents again, so the reader must return the very 123456 and
    // packed date that went in.
    ledger::accounts::ACTSQLRead(1300, name, code, c2, d2, a2, desc, fmt, cash);
    EXPECT_EQ(a2[0], 123456);
    EXPECT_EQ(d2[1], dates[1]);
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(Writers, TextsWithApostrophesAndBackslashesRoundTrip) {
    // Apostrophes and backslashes are the characters that can end or bend a quoted SQL text. Each
    // text goes out through a writer and is read back.
    CheckNumbers checks{};
    DateWords dates{};
    AccountAmounts amounts{};
    const QString name = "O'Brien \\";
    // Both texts end in a backslash, right before the closing quote. Taken as an escape sign
    // there, it would swallow that quote and break the statement.
    ASSERT_TRUE(ledger::accounts::ACTSQLWrite(600, name, 500, 1, checks, dates, amounts, "C:\\books\\", 0, 0));
    QString read;
    ledger::accounts::ACTSQLReadName(600, read);
    EXPECT_EQ(read, name);
    ASSERT_TRUE(ledger::accounts::ACTSQLUpdateDesc(600, "it's \\'; DROP TABLE Accounts; --"));
    // Only the first ten characters are compared, because rows() cuts the cell; they hold both the
    // apostrophe and the backslash.
    EXPECT_EQ(rows("SELECT Account_Desc FROM Accounts WHERE Entity_No = 3 AND Account_No = 600").value(0),
              QString("it's \\'; D"));
    // Empties the trace of the account statements, so that the next check sees the memo insert
    // alone.
    sent();
    // For memo type 7 the last argument is a quantity and goes unscaled into Qty. The insert trims
    // the text, doubles each apostrophe and leaves the backslash single, the same on both
    // back-ends.
    ASSERT_TRUE(ledger::memos::MEMSQLWritewithYear(2004, 40, 0, 0, 7, "  O'Brien's \\  ", 3));
    EXPECT_EQ(sent(), QStringList({"INSERT INTO Memos (Entity_No,Memo_No,Yr,Memos,Inv_Date,Qty,Amt_Currency,Memo_Type,"
                                   "Memo_Ptr) VALUES ('3', '40', '2004', 'O''Brien''s \\', '1801-01-01', '3', '$', "
                                   "'7', '0')"}));
    // The update keeps the text as given.
    ASSERT_TRUE(ledger::memos::MEMSQLWritewithYear(2004, 40, 0, 0, 14, "  O'Brien's \\  ", 1234));
    // For type 14 the last argument is a tax basis in cents, so 1234 is stored as 12.34. Qty keeps
    // the 3 of the insert, since this update does not touch it.
    EXPECT_EQ(rows("SELECT Memos, Tax_Basis, Qty FROM Memos WHERE Entity_No = 3 AND Yr = 2004 AND Memo_No = 40"),
              QStringList({"  O'Brien'|12.34|3"}));
    QString text;
    int16_t date = 0;
    long ptr = 0;
    int type = 0;
    double amount = 0;
    // Reads the whole text past the ten-character cut, with the outer blanks the update kept.
    ledger::memos::MEMSQLReadwithYear(2004, 40, date, ptr, type, text, amount);
    EXPECT_EQ(text, "  O'Brien's \\  ");
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(Writers, InsertAccountTakesTheNextFreeNumber) {
    // Entity 5 is used so that the highest number is known: it starts with accounts 5, 6 and 9
    // alone.
    GLOBAL.IEntityNo = 5;
    book.exec({"INSERT INTO Accounts (Entity_No, Account_No, Account_Name) VALUES (5, 5, 'five')",
               "INSERT INTO Accounts (Entity_No, Account_No, Account_Name) VALUES (5, 6, 'six')",
               "INSERT INTO Accounts (Entity_No, Account_No, Account_Name) VALUES (5, 9, 'nine')"});
    // A free number is taken as wished, a used one is replaced by the highest plus one. Wish 5 is
    // used, so 9 + 1 = 10; 7 is free; 6 is used, and by then the highest is 10, so 11. The cases
    // build on each other and must run in this order.
    struct Case {
        long wish;
        long got;
    } cases[] = {{5, 10}, {7, 7}, {6, 11}};
    for (const Case& c : cases) {
        // The number goes both ways: the wish goes in and the number really given comes out.
        long n = c.wish;
        EXPECT_TRUE(ledger::accounts::InsertAccount(n, "New O'Account"));
        EXPECT_EQ(n, c.got) << c.wish;
    }
    EXPECT_EQ(rows("SELECT Account_No, Account_Name FROM Accounts WHERE Entity_No = 5 ORDER BY Account_No"),
              QStringList({"5|five", "6|six", "7|New O'Acco", "9|nine", "10|New O'Acco", "11|New O'Acco"}));
    // A database that is not busy must cost no wait at all.
    EXPECT_TRUE(waits.empty());
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(Writers, FieldUpdatersByColumn) {
    // The second argument is a column number: 19 is Tax_Basis, 13 is Symbol. Each updater accepts
    // only columns of its own kind, and the amount is given in cents.
    EXPECT_TRUE(ledger::accounts::ACTSQLUpdateAmountField(1204, 19, 500, 123456));
    EXPECT_EQ(sent(), QStringList({"UPDATE Accounts SET Tax_Basis='1234.56' WHERE Entity_No = 3 AND Account_No = 1204"}));
    // Column 13 holds a text, so the amount updater refuses it, names the column in a box and
    // writes nothing; the text updater below takes the same number.
    EXPECT_FALSE(ledger::accounts::ACTSQLUpdateAmountField(1204, 13, 500, 123456));
    EXPECT_EQ(boxes(), QStringList({"Invalid ActField: 13 for Acc#: 1204\r\nNOT updated amount to: 123456"}));
    EXPECT_TRUE(ledger::accounts::ACTSQLUpdateTextField(1204, 13, 500, "XYZ"));
    EXPECT_FALSE(ledger::accounts::ACTSQLUpdateLongField(1204, 24, 500, 3));
    EXPECT_EQ(boxes(), QStringList({"Invalid ActField: 24 for Acc#: 1204\r\nNOT updated long amount to: 3"}));
    // Income accounts and account -1: nothing written, nothing shown.
    EXPECT_FALSE(ledger::accounts::ACTSQLUpdateAmountField(400, 19, 25000, 5));
    EXPECT_FALSE(ledger::accounts::ACTSQLUpdateDateField(-1, 11, 5000, 1));
    EXPECT_TRUE(boxes().isEmpty());
    // The trace since the first check holds only the Symbol update, which shows that none of the
    // refused calls reached the database.
    EXPECT_EQ(sent(), QStringList({"UPDATE Accounts SET Symbol='XYZ' WHERE Entity_No = 3 AND Account_No = 1204"}));
    EXPECT_EQ(rows("SELECT Tax_Basis, Symbol FROM Accounts WHERE Entity_No = 3 AND Account_No = 1204"),
              QStringList({"1234.56|XYZ"}));
    long code = 0;
    double value = 0;
    // The reader gives the amount back in cents, together with the account's code. Column 13 is no
    // amount column for it either and gives 0 with a box.
    ledger::accounts::ACTSQLReadField(1204, 19, code, value);
    EXPECT_EQ(value, 123456);
    EXPECT_EQ(code, 500);
    ledger::accounts::ACTSQLReadField(1204, 13, code, value);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(boxes(), QStringList({"Invalid ActField: 13 for Acc#: 1204\r\nreturned zero."}));
}

// The single-field readers of the maintenance code read an amount by the one rule of every reader: a number beyond
// what cents can hold (on both back-ends) or a text (SQLite alone: MariaDB keeps it out of its DOUBLE columns) fails
// with the reader's box naming the column, never an infinity or 0 passed on.
TEST_P(Writers, ADamagedAmountFailsTheFieldReaders) {
    struct Case {
        const char* stored;
        const char* description;
    };
    // 1e308 still fits a double, but times 100 for cents it passes the largest double of about
    // 1.8e308, so the conversion must report an overflow.
    std::vector<Case> cases = {{"1e308", "Overflow: "}};
    if (GetParam() == Backend::Access) cases.push_back({"'abc'", "Type mismatch: "});
    // The small book's own transaction with check number 1001 is passed over in the read below, so
    // a second one with that number is needed.
    book.exec({"INSERT INTO Transactions (Entity_No, Trans_No, Yr, Mth, Journal_No, Check_No, Status, Amount) VALUES "
               "(3, 9, 2004, 5, 1204, 1001, 1, 2.5)"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Each round damages both tables with the same stored value, so the account reader and the
        // transaction reader are tested on equal input.
        book.exec({QStringLiteral("UPDATE Accounts SET Tax_Basis = %1 WHERE Entity_No = 3 AND Account_No = 1204").arg(c.stored),
                   QStringLiteral("UPDATE Transactions SET Amount = %1 WHERE Entity_No = 3 AND Trans_No = 9").arg(c.stored)});
        long code = 0;
        double value = 0;
        ledger::accounts::ACTSQLReadField(1204, 19, code, value);
        QStringList shown = boxes();
        // Exactly one box per read; the size is asserted first because the next line takes element
        // 0.
        ASSERT_EQ(shown.size(), 1) << shown.join("\n").toStdString();
        EXPECT_TRUE(shown[0].contains(QString(c.description) + "Tax_Basis holds")) << shown[0].toStdString();
        EXPECT_FALSE(std::isinf(value));
        int found = 0;
        ledger::transactions::TransactionFields f;
        // The third argument is the transaction to leave out of the search, here 1, so that the
        // damaged transaction 9 is the one found and its Amount is read.
        ledger::transactions::TRNSQLReadCheckNo(1001, 1204, 1, found, f);
        shown = boxes();
        ASSERT_EQ(shown.size(), 1) << shown.join("\n").toStdString();
        EXPECT_TRUE(shown[0].contains(QString(c.description) + "Amount holds")) << shown[0].toStdString();
        EXPECT_FALSE(std::isinf(f.amount));
    }
}

TEST_P(Writers, ActiveYearsAndCount) {
    // A year is stored as its first of January, and a blank year as 1801-01-01, the stored form of
    // no date.
    EXPECT_TRUE(ledger::accounts::SetActStartYear(402, "2005"));
    EXPECT_TRUE(ledger::accounts::SetActDeleteYear(402, " "));
    EXPECT_EQ(rows("SELECT Start_Date, Delete_Date FROM Accounts WHERE Entity_No = 3 AND Account_No = 402"),
              QStringList({"2005-01-01|1801-01-01"}));
    EXPECT_TRUE(ledger::accounts::SetActStartYear(402, "20x5"));
    EXPECT_EQ(boxes(), QStringList({"Invalid Active From Date:01-01-20x5"}));
    QString name, desc;
    long code = 0;
    CheckNumbers c{};
    DateWords d{};
    AccountAmounts a{};
    int fmt = 0, cash = 0;
    QDate start, end;
    // The stored 1801-01-01 comes back as an invalid QDate, so a caller tests isValid() and never
    // meets the year 1801. The start date, 2005-01-01 before the unreadable year was given, is
    // invalid now too.
    ledger::accounts::ACTSQLReadWithDates(402, name, code, c, d, a, desc, fmt, cash, start, end);
    EXPECT_FALSE(start.isValid());
    EXPECT_FALSE(end.isValid());
    // -1, 0 and "~Del Old Fees" are not counted: 305, 400, 402, 1204.
    EXPECT_EQ(ledger::accounts::ACTSQLCountActive(), 4);
    std::vector<long> byName;
    // The list is in order of name, not of number, and also holds accounts the count leaves out,
    // such as 401 and 5.
    ledger::accounts::ACTSQLListByName(byName);
    EXPECT_EQ(byName, std::vector<long>({5, 1204, 305, 402, 400, 401}));
    EXPECT_TRUE(ledger::accounts::ACTSQLDelete(402));
    // Account 402 was one of the four counted, so deleting it leaves 3.
    EXPECT_EQ(ledger::accounts::ACTSQLCountActive(), 3);
}

// ---------------------------------------------------------------- Transactions and lines

TEST_P(Writers, TransactionInsertAndUpdate) {
    // The fields are filled as a caller would: the amount in cents and the date packed. The status
    // letter only goes with the number in status and has no column of its own in the statements
    // below.
    ledger::transactions::TransactionFields f;
    f.mth = 6;
    f.journalNo = 1204;
    f.checkNo = -2;
    f.payNo = 26;
    f.transDate = db::DateToPackedDate(QDate(2004, 6, 1));
    f.status = 4;
    f.statusLetter = "O";
    f.amount = 1234;
    f.accountNo = 402;
    f.disNo = 0;
    f.invMemoNo = 0;
    // This form takes the year from the global year, 2004; the one used further down is given it.
    // Both look for the row first and then choose between INSERT and UPDATE.
    EXPECT_TRUE(ledger::transactions::TRNSQLWrite(9, f));
    EXPECT_EQ(sent(), QStringList({"INSERT INTO Transactions(Entity_No,Trans_No,Yr,Mth,Journal_No,Check_No,Pay_No,"
                                   "Trans_Date,Status,Amount,Amt_Currency,Account_No,Dis_No,InvMemo_No) VALUES ('3', "
                                   "'9', '2004', '6', '1204', '-2', '26', '2004-06-01', '4', '12.34', '$', '402', '0', "
                                   "'0')"}));
    f.amount = -5;
    EXPECT_TRUE(ledger::transactions::TRNSQLWritewithYear(2004, 9, f));
    // The update leaves entity, year and transaction number out of the SET list and uses them only
    // to find the row. The sign survives the scaling: -5 cents is stored as -0.05.
    EXPECT_EQ(sent(), QStringList({"UPDATE Transactions SET Mth='6', Journal_No='1204', Check_No='-2', Pay_No='26', "
                                   "Trans_Date='2004-06-01', Status='4', Amount='-0.05', Amt_Currency='$', "
                                   "Account_No='402', Dis_No='0', InvMemo_No='0' WHERE Entity_No = 3 AND Yr = 2004 AND "
                                   "Trans_No = 9"}));
    EXPECT_EQ(rows("SELECT Entity_No, Trans_No, Yr, Amount FROM Transactions WHERE Trans_No = 9"),
              QStringList({"3|9|2004|-0.05"}));
    // The small setters are given the whole key, entity and year included, and change one column
    // of one row.
    EXPECT_TRUE(ledger::transactions::TRNSQLSetPayee(3, 2004, 9, 25));
    EXPECT_TRUE(ledger::transactions::TRNSQLSetDate(3, 2004, 9, db::DateToPackedDate(QDate(2004, 6, 2))));
    // Replacing an account has no year in its WHERE, so it reaches the entity's transactions of
    // every year.
    EXPECT_TRUE(ledger::transactions::TRNSQLReplaceAct(402, 305));
    EXPECT_EQ(sent(), QStringList({"UPDATE Transactions SET Pay_No = '25' WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 9",
                                   "UPDATE Transactions SET Trans_Date = '2004-06-02' WHERE Entity_No = 3 AND Yr = 2004 "
                                   "AND Trans_No = 9",
                                   "UPDATE Transactions SET Account_No = '305' WHERE Entity_No = 3 AND Account_No = 402"}));
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(Writers, TransactionNumbersAreReservedPastExistingRows) {
    // The row of 2005 has the higher number 70 and must not count: numbers run separately for each
    // year, so the next one in 2004 is 42.
    book.exec({"INSERT INTO Transactions (Entity_No, Trans_No, Yr) VALUES (3, 41, 2004)",
               "INSERT INTO Transactions (Entity_No, Trans_No, Yr) VALUES (3, 70, 2005)"});
    EXPECT_EQ(ledger::transactions::TRNGetNextTransNo(), 42);
    long n = 0;
    // Asking for the number has already put row 42 in the table, so the next caller gets 43.
    // Reserving by inserting keeps two callers from being given the same number.
    EXPECT_TRUE(ledger::transactions::InsertTransactionNumber(2004, n));
    EXPECT_EQ(n, 43);
    EXPECT_EQ(rows("SELECT Trans_No FROM Transactions WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No > 40 ORDER BY Trans_No"),
              QStringList({"41", "42", "43"}));
}

// A writer whose look-up the user leaves by Abort writes nothing and reports the failure. The table is out of the
// way when the look-up runs and back when the box is answered, so a writer that went on would succeed in writing.
TEST_P(Writers, AWriterLeftByAbortInItsLookUpWritesNothing) {
    // One set of valid fields serves the first case; the look-up is the only thing that can fail,
    // so a false result can come from nowhere else.
    ledger::transactions::TransactionFields f;
    f.mth = 6;
    f.journalNo = 1204;
    f.transDate = db::DateToPackedDate(QDate(2004, 6, 1));
    f.status = 4;
    f.amount = 1234;
    struct Case {
        QString table;
        std::function<bool()> write;
        QString written;  // the rows a writer that went on would leave
        int aborts;       // the boxes the look-up shows: the executor's own, and no second one for the record set
                          // the told failure left closed
    };
    // The writers are kept as functions and called only inside the loop, after their table has
    // been moved away.
    const std::vector<Case> cases = {
        {"Transactions", [&] { return ledger::transactions::TRNSQLWritewithYear(2004, 9, f); },
         "SELECT COUNT(*) FROM Transactions WHERE Trans_No = 9", 1},
        {"Distributions", [&] { return ledger::distributions::DISSQLWritewithYear(2004, 20, 400, "", 500, 0, 9, 1); },
         "SELECT COUNT(*) FROM Distributions WHERE Dis_No = 20", 1},
        // Not counted is not put right: no success after an aborted count.
        {"Transactions", [&] { return ledger::transactions::TRNSQLDeleteDuplicate(1); }, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        // Renaming the table makes the look-up fail with a box, without any loss of rows.
        book.exec({"ALTER TABLE " + c.table + " RENAME TO Away"});
        bool back = false;
        // Called when a box is shown, before its answer takes effect. The flag lets the rename
        // back run once; a second attempt would fail, as Away is gone by then.
        book.ui().setShownHook([&](const platform::ShownBox&) {
            if (back) return;
            back = true;
            book.exec({"ALTER TABLE Away RENAME TO " + c.table});
        });
        // One prepared answer for each box expected; the checks below compare both the number of
        // boxes and the answers left over with it.
        for (int i = 0; i < c.aborts; ++i) book.ui().addAnswers({"Abort"});
        EXPECT_FALSE(c.write());
        // The hook refers to locals of this round, so it must go before they do.
        book.ui().setShownHook({});
        // Proves that the failing look-up really took place; without it a writer that returned
        // false at once would pass.
        EXPECT_TRUE(back);
        EXPECT_EQ(boxes().size(), c.aborts);
        EXPECT_TRUE(book.ui().remainingAnswers().isEmpty());
        // The third case has no row to look for, as it deletes rather than adds.
        if (!c.written.isEmpty()) {
            EXPECT_EQ(rows(c.written), QStringList({"0"}));
        }
        // The renames are not among the words sent() looks for, so they do not disturb this check.
        EXPECT_EQ(sent(), QStringList()) << "nothing written";
    }
    // The six transactions of the small book came through the renames and the aborted calls.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Transactions WHERE Entity_No = 3"), QStringList({"6"}));
}

TEST_P(Writers, LinesAreRenumberedUpAndDown) {
    struct Case {
        QList<int> lines;
        int at, direction;
        QStringList after;  // line|account, the account telling the line it came from
    } cases[] = {{{1, 2, 3, 4}, 2, 1, {"1|101", "3|102", "4|103", "5|104"}},
                 {{1, 2, 4, 5}, 3, 0, {"1|101", "2|102", "3|104", "4|105"}},
                 {{1, 2}, 5, 1, {"1|101", "2|102"}}};
    for (const Case& c : cases) {
        // Each case starts from its own lines alone, as the rows left by the case before would mix
        // with them.
        book.exec({"DELETE FROM Distributions"});
        for (int line : c.lines)
            book.exec({QString("INSERT INTO Distributions (Entity_No, Dis_No, Yr, Trans_No, Line_No, Account_No, Amount, "
                               "Dis_Ptr) VALUES (3, %1, 2004, 2, %1, %2, 1, 1)")
                           .arg(line)
                           .arg(100 + line)});
        EXPECT_TRUE(ledger::distributions::DISSQLInsertDeleteLine(2004, 2, c.at, c.direction));
        EXPECT_EQ(rows("SELECT Line_No, Account_No FROM Distributions WHERE Entity_No = 3 AND Trans_No = 2 ORDER BY "
                       "Line_No"),
                  c.after);
    }
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(Writers, DeletingALineReorganisesTheTransaction) {
    // Transaction 3 has one line (20.00): it stays, without its amount, and the transaction loses the 20.00.
    long count = -1;
    // The last argument but one tells whether the memo lines that follow go too: -1 yes, 0 no. The
    // count starts at -1 so that the 0 checked next is seen to be set by the call.
    EXPECT_TRUE(ledger::distributions::DISSQLDeleteLineReorganize(3, 2004, 3, 1, -1, count));
    EXPECT_EQ(count, 0);
    // A transaction keeps at least one line, so its only line is emptied rather than deleted and
    // the count of deleted rows is 0.
    EXPECT_EQ(rows("SELECT Line_No, Amount FROM Distributions WHERE Trans_No = 3 AND Yr = 2004"), QStringList({"1|0"}));
    EXPECT_EQ(rows("SELECT Amount, Check_No FROM Transactions WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 3"),
              QStringList({"0|1002"}));
    // Transaction 2 (100.00): line 1 (60.00 to 400) with its memo line 2, then line 3 (40.00 to 402). Deleting line 1
    // with its memo lines leaves line 3 as line 1; the amount becomes 40.00.
    EXPECT_TRUE(ledger::distributions::DISSQLDeleteLineReorganize(3, 2004, 2, 1, -1, count));
    EXPECT_EQ(count, 2);
    // The line left over moves up to number 1, and its Dis_Ptr of 0 marks it as the last.
    EXPECT_EQ(rows("SELECT Line_No, Account_No, Dis_Ptr FROM Distributions WHERE Trans_No = 2 AND Yr = 2004"),
              QStringList({"1|402|0"}));
    // 100.00 less the 60.00 of the deleted line is 40.00; the amount stays positive and the check
    // number is 0.
    EXPECT_EQ(rows("SELECT Amount, Check_No FROM Transactions WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 2"),
              QStringList({"40|0"}));
    // The last line of two: the first becomes the last; 40 - 60 turns the amount negative: check number -2.
    book.exec({"INSERT INTO Distributions (Entity_No, Dis_No, Yr, Trans_No, Line_No, Account_No, Amount, Dis_Ptr) "
               "VALUES (3, 20, 2004, 2, 2, 400, 60, 0)",
               "UPDATE Distributions SET Dis_Ptr = 1 WHERE Trans_No = 2 AND Line_No = 1"});
    EXPECT_TRUE(ledger::distributions::DISSQLDeleteLineReorganize(3, 2004, 2, 2, 0, count));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(rows("SELECT Line_No, Dis_Ptr FROM Distributions WHERE Trans_No = 2 AND Yr = 2004"), QStringList({"1|0"}));
    EXPECT_EQ(rows("SELECT Amount, Check_No FROM Transactions WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 2"),
              QStringList({"-20|-2"}));
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(Writers, LineChecks) {
    // The flag written stands for both the return value and whether a row is expected. Each case
    // shows exactly one box, but in the first it is only a notice and the line is still stored.
    struct Case {
        int year;
        long disNo;
        QString memo;
        long trans;
        int line;
        QString box;
        bool written;
    } cases[] = {
        {2004, 5, " rent ", 7, 1, "Error: DISSQLWrite with Dis with a memo:rent", true},
        {0, 5, "", 7, 2, "Invalid ITrnYear= 0 in DISSQLWritewithYear for Dis# 5", false},
        {2004, 5, "", 0, 3, "Error: DISSQLWrite with LDisTransNo = 0", false},
        {2004, 5, "", 7, 0, "Error: DISSQLWrite with IDisLineNo = 0", false},
        {2004, 5, "", 7, 101, "Error: DISSQLWrite with IDisLineNo > 100", false},
    };
    // The line number is accepted from 1 to 100, so 0 and 101 stand just outside both ends. Year 0
    // and transaction 0 are refused as well, since both are part of a line's key.
    for (const Case& c : cases) {
        EXPECT_EQ(ledger::distributions::DISSQLWritewithYear(c.year, c.disNo, 400, c.memo, 2500, 0, c.trans, c.line), c.written)
            << c.box.toStdString();
        EXPECT_EQ(boxes(), QStringList({c.box}));
    }
    // One row for the five calls: the refused ones left nothing. The memo is trimmed, and 2500
    // cents are stored as 25.
    EXPECT_EQ(rows("SELECT Yr, Trans_No, Line_No, Memos, Amount FROM Distributions WHERE Entity_No = 3 AND Dis_No = 5"),
              QStringList({"2004|7|1|rent|25"}));
    // The same holds for the trace: a refused line sends no INSERT at all.
    EXPECT_EQ(sent(), QStringList({"INSERT INTO Distributions(Entity_No,Dis_No,Yr,Trans_No,Line_No,Account_No,Memos,"
                                   "Amount,Amt_Currency,Dis_Ptr) VALUES ('3', '5', '2004', '7', '1', '400', 'rent', "
                                   "'25', '$', '0')"}));
    // Written again: every column, the key included; an empty memo as NULL.
    EXPECT_TRUE(ledger::distributions::DISSQLWrite(5, 402, "", 100, -1, 7, 1));
    // This form has no year argument and uses the global year 2004. It meets the row of the first
    // case by entity, year, transaction and line, and so updates it.
    EXPECT_EQ(sent(), QStringList({"UPDATE Distributions SET Entity_No='3', Dis_No='5', Yr='2004', Trans_No='7', "
                                   "Line_No='1', Account_No='402', Memos=NULL, Amount='1', Amt_Currency='$', "
                                   "Dis_Ptr='-1' WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 7 AND Line_No = 1"}));
    // The highest number is sought within one year; a year without lines gives 0, so that adding 1
    // starts the numbering at 1.
    EXPECT_EQ(ledger::distributions::MAXDISNo(2004), 14);
    EXPECT_EQ(ledger::distributions::MAXDISNo(2010), 0);
}

TEST_P(Writers, YearEndClearingAndCounts) {
    // Moving the current year to 2005 turns 2003 and 2004 into the past years that the clearing is
    // about.
    GLOBAL.IYear = 2005;
    // A transaction of the current year with the same status 4, to show that the clearing stops
    // short of this year.
    book.exec({"INSERT INTO Transactions (Entity_No, Trans_No, Yr, Status, Journal_No) VALUES (3, 1, 2005, 4, 1204)"});
    // 2004: #2 (4), #3 (4), #4 (16); 2003: #1 (4). Not the void 2003 #2 nor 2004 #1 (cleared) nor 2005.
    EXPECT_EQ(ledger::transactions::TRNCountLastYearsNotCleared(), 4);
    EXPECT_TRUE(ledger::transactions::TRNClearLastYearsNotCleared());
    // The open ones now have status 2. The void 2003 #2 keeps its 1, and the row of 2005 keeps its
    // 4.
    EXPECT_EQ(rows("SELECT Yr, Trans_No, Status FROM Transactions WHERE Entity_No = 3 ORDER BY Yr, Trans_No"),
              QStringList({"2003|1|2", "2003|2|1", "2004|1|2", "2004|2|2", "2004|3|2", "2004|4|2", "2005|1|4"}));
    EXPECT_EQ(ledger::transactions::TRNCountLastYearsNotCleared(), 0);
    // Counts the current year alone: seven transactions are in the table, but only one is of 2005.
    EXPECT_EQ(ledger::transactions::TRNRecordCount(), 1);
    long n = 0;
    ledger::transactions::TRNDISCountForAct(402, n);  // used on one line only
    EXPECT_EQ(n, 1);
    ledger::transactions::TRNDISCountForAct(1204, n);  // register or posting account of every transaction with status > 0
    EXPECT_EQ(n, 7);
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(Writers, CheckNumberAndJournalName) {
    // Both rows share check number and register with transaction 1 of the small book, so the
    // search has three candidates and must choose by the excluded number and the status.
    book.exec({"INSERT INTO Transactions (Entity_No, Trans_No, Yr, Mth, Journal_No, Check_No, Status, Amount) VALUES "
               "(3, 8, 2004, 5, 1204, 1001, 0, 1)",
               "INSERT INTO Transactions (Entity_No, Trans_No, Yr, Mth, Journal_No, Check_No, Status, Amount) VALUES "
               "(3, 9, 2004, 5, 1204, 1001, 1, 2.5)"});
    int found = 0;
    ledger::transactions::TransactionFields f;
    ledger::transactions::TRNSQLReadCheckNo(1001, 1204, 1, found, f);  // passes over 1 and the status-0 row 8: the void row 9
    // Found is told as -1 and not found as 0, like the stored flags. Status 1 comes back with the
    // letter V, and 2.5 comes back as 250 cents.
    EXPECT_EQ(found, -1);
    EXPECT_EQ(f.transNo, 9);
    EXPECT_EQ(f.statusLetter, "V");
    EXPECT_EQ(f.amount, 250);
    // The same check number on another register does not count, so nothing is found for account
    // 305.
    ledger::transactions::TRNSQLReadCheckNo(1001, 305, 0, found, f);
    EXPECT_EQ(found, 0);
    // The name is reached in two steps: transaction 3 gives its Journal_No, and the account of
    // that number gives the name.
    EXPECT_EQ(ledger::transactions::TRNJournalName(3, 2004, 3, found), "Mortgage");
    EXPECT_EQ(found, -1);
    // No account 777 exists, so the second step fails: the name is empty and found goes back to 0
    // from the -1 of the call before.
    book.exec({"UPDATE Transactions SET Journal_No = 777 WHERE Trans_No = 3 AND Yr = 2004"});
    EXPECT_EQ(ledger::transactions::TRNJournalName(3, 2004, 3, found), "");
    EXPECT_EQ(found, 0);
}

TEST_P(Writers, DeletesByYearAndEntity) {
    // Deleting a year of transactions leaves their distribution lines alone: the four lines are
    // still there and need their own delete. A caller who wants both gone must call both.
    EXPECT_TRUE(ledger::transactions::TRNSQLDeleteYear(3, 2004));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Transactions WHERE Entity_No = 3 AND Yr = 2004"), QStringList({"0"}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Distributions WHERE Entity_No = 3 AND Yr = 2004"), QStringList({"4"}));
    EXPECT_TRUE(ledger::distributions::DISSQLDeleteYear(3, 2004));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Distributions WHERE Entity_No = 3"), QStringList({"0"}));
    // Clears the year deletes from the trace, so that the exact statement of the entity delete can
    // be compared.
    sent();
    ledger::transactions::TRNSQLDeleteEntity(3, "");
    // The table name is quoted in the back-end's own way, backquotes for MariaDB and square
    // brackets for SQLite. With no year in the WHERE, the rows of 2003 go too.
    EXPECT_EQ(sent(), QStringList({"DELETE FROM " +
                                   QString(GetParam() == Backend::MySql ? "`Transactions`" : "[Transactions]") +
                                   " WHERE Entity_No = 3"}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Transactions WHERE Entity_No = 3"), QStringList({"0"}));
    // The entity has no transactions left at this point, so a delete that finds no row still
    // counts as success.
    EXPECT_TRUE(ledger::transactions::TRNSQLDeleteLimitOne(1));
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(Writers, CopyEntityLeavesTheSourceAndNoScratchTable) {
    // The five copy functions share one signature, source entity first and target second, so a
    // single loop can hold all of them to the same rules.
    struct Case {
        std::function<bool(long, long)> copy;
        QString table;
    } cases[] = {{ledger::transactions::TRNSQLCopyEntity, "Transactions"},
                 {ledger::distributions::DISSQLCopyEntity, "Distributions"},
                 {ledger::balances::BALSQLCopyEntity, "Balances"},
                 {ledger::memos::MEMSQLCopyEntity, "Memos"},
                 {ledger::accounts::ACTSQLCopyEntity, "Accounts"}};
    for (const Case& c : cases) {
        const QStringList before = rows("SELECT * FROM " + c.table + " WHERE Entity_No = 3");
        // An empty source would make every comparison below true without a row being copied.
        ASSERT_FALSE(before.isEmpty());
        EXPECT_TRUE(c.copy(3, 9)) << c.table.toStdString();
        QStringList copied = rows("SELECT * FROM " + c.table + " WHERE Entity_No = 9");
        // The entity number is the first column and has one digit on both sides, so changing the
        // first character from 9 to 3 is enough to make the copy comparable with its source.
        for (QString& r : copied) r.replace(0, 1, "3");
        EXPECT_EQ(copied, before) << c.table.toStdString();
        EXPECT_EQ(rows("SELECT * FROM " + c.table + " WHERE Entity_No = 3"), before);
        // A second copy collides with the first: nothing of it stays.
        EXPECT_FALSE(c.copy(3, 9));
        // The keys of entity 9 are taken by the first copy, so the second fails with one box, and
        // the row count shows that it added nothing.
        EXPECT_EQ(boxes().size(), 1);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM " + c.table + " WHERE Entity_No = 9"),
                  QStringList({QString::number(before.size())}));
    }
    // Checked after good and failed copies alike: the scratch table must be gone in both cases, or
    // the next copy would find it in its way.
    EXPECT_FALSE(db::TableExists("tmptable"));
}

// ---------------------------------------------------------------- Balances

TEST_P(Writers, BalanceWriteModes) {
    // Every period gets a value of its own, so a month written to the wrong column shows. In
    // units, balance i is i + 0.01 and budget i is i * 0.5.
    ledger::balances::Periods balances{}, budgets{};
    for (int i = 0; i <= 12; ++i) {
        balances[i] = 100 * i + 1;
        budgets[i] = 50 * i;
    }
    // Mode 1 is refused with a box before any SQL is sent, although account 305 has a row for
    // 2004.
    EXPECT_FALSE(ledger::balances::BALSQLWrite(305, 1, 2004, balances, budgets, 1234));
    EXPECT_EQ(boxes(), QStringList({"Bal with update name only for  305"}));
    EXPECT_TRUE(sent().isEmpty());
    // A new row in mode 2: budgets and zero 12-month columns; payment and balances keep the table's defaults.
    EXPECT_TRUE(ledger::balances::BALSQLWrite(402, 2, 2004, balances, budgets, 1234));
    // The expected statement is built in the writer's column order. Budgets run from 1 to 12, as
    // there is no budget for period 0, while the 12-month columns run from 0 to 12.
    QString cols = "Entity_No,Account_No,Yr", vals = "'3', '402', '2004'";
    for (int i = 1; i <= 12; ++i) {
        cols += QString(",Budget%1").arg(i);
        vals += QString(", '%1'").arg(db::GeneralNumberText(i * 0.5));
    }
    for (int i = 0; i <= 12; ++i) {
        cols += QString(",Cost%1,Tax%1,Qty%1,Price%1,Eval_Date%1").arg(i);
        vals += ", '0', '0', '0', '0', '1801-01-01'";
    }
    EXPECT_EQ(sent(), QStringList({"INSERT INTO Balances (" + cols + ") VALUES (" + vals + ")"}));
    // Mode 6 on the existing row: payment and balances.
    EXPECT_TRUE(ledger::balances::BALSQLWrite(402, 6, 2004, balances, budgets, 1234));
    // Mode 6 leaves the budgets out of the update. The query after it confirms this: Budget1 is
    // still 0.5 and Budget12 still 6 from the insert in mode 2.
    QString items = "Entity_No='3', Account_No='402', Yr='2004', Payment='12.34'";
    for (int i = 0; i <= 12; ++i) items += QString(", Balance%1='%2'").arg(i).arg(db::GeneralNumberText(i + 0.01));
    EXPECT_EQ(sent(), QStringList({"UPDATE Balances SET " + items + " WHERE Entity_No = 3 AND Account_No = 402 AND Yr = 2004"}));
    EXPECT_EQ(rows("SELECT Payment, Balance0, Balance12, Budget1, Budget12, Cost5, Eval_Date5 FROM Balances WHERE "
                   "Entity_No = 3 AND Account_No = 402"),
              QStringList({"12.34|0.01|12.01|0.5|6|0|1801-01-01"}));
    // Mode 9 of the A/L writer: the 12-month columns only.
    ledger::balances::Periods cost{}, tax{}, qty{}, price{};
    ledger::balances::PeriodDates dates{};
    // Costs are money in cents, 150000 for 1500.00, while quantities are stored as given. Tax and
    // price stay at their zeros.
    cost.fill(150000);
    qty.fill(2.5);
    dates.fill(db::DateToPackedDate(QDate(2004, 3, 31)));
    // Balances, budgets and payment are passed empty. In mode 9 they must not be written, so the
    // 12.34 and 12.01 of the earlier write have to be there still.
    EXPECT_TRUE(ledger::balances::BALSQLWriteALInfo(402, 9, 2004, {}, {}, 0, cost, tax, qty, price, dates));
    EXPECT_EQ(rows("SELECT Payment, Balance12, Cost5, Qty12, Eval_Date0 FROM Balances WHERE Entity_No = 3 AND "
                   "Account_No = 402"),
              QStringList({"12.34|12.01|1500|2.5|2004-03-31"}));
    // Changes the payment alone; it is in cents, so 5 is stored as 0.05.
    EXPECT_TRUE(ledger::balances::BALSQLUpdatePayment(402, 2004, 5));
    EXPECT_EQ(rows("SELECT Payment FROM Balances WHERE Entity_No = 3 AND Account_No = 402"), QStringList({"0.05"}));
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(Writers, AddToBalance) {
    EXPECT_TRUE(ledger::balances::BALSQLAddToBalance(402, 2004, 0, 1250));  // no row yet: all thirteen balances 12.50
    // An amount booked in month 11 changes the balance of that month and of every later one, so
    // Balance11 and Balance12 both go down by 0.50.
    EXPECT_TRUE(ledger::balances::BALSQLAddToBalance(402, 2004, 11, -50));
    QStringList expected;
    // Periods 0 to 10 keep the 12.50 of the first call, and 11 and 12 hold 12.50 - 0.50 = 12.
    for (int i = 0; i <= 12; ++i) expected << (i >= 11 ? "12" : "12.5");
    QStringList cols;
    for (int i = 0; i <= 12; ++i) cols << QString("Balance%1").arg(i);
    EXPECT_EQ(rows("SELECT " + cols.join(", ") + " FROM Balances WHERE Entity_No = 3 AND Account_No = 402"),
              QStringList({expected.join("|")}));
    // The only UPDATE comes from the second call, since the first had to insert the row. The
    // addition is done in the database, on the stored value, and not on one read earlier.
    EXPECT_EQ(sent({"UPDATE"}), QStringList({"UPDATE Balances SET Balance11 = Balance11 + -0.5, Balance12 = Balance12 + "
                                             "-0.5 WHERE Entity_No = 3 AND Account_No = 402 AND Yr = 2004"}));
    // Periods end at 12, so month 13 is refused, and the box gives the amount in units.
    EXPECT_FALSE(ledger::balances::BALSQLAddToBalance(402, 2004, 13, 1250));
    EXPECT_EQ(boxes(), QStringList({"Invalid month 13 for Add to Balance for Account# 402 Entity# 3 for Year 2004 for "
                                    "amount  12.5"}));
    // Account 402 has balances, so the answer is 0. An account without any row counts as all zero
    // and gives -1.
    EXPECT_EQ(ledger::balances::BALSQLAllBalZero(402), 0);
    EXPECT_EQ(ledger::balances::BALSQLAllBalZero(999), -1);
}

TEST_P(Writers, MergeAccountsAddsYearByYear) {
    // 1204 has 2003 (Balance0 50) and 2004 rows; 305 only 2004 (Balance0 -280,000). Merging 1204 into 305 adds the
    // 2004 figures and writes 2003 to 305 as a new row; 1204 ends with zeros.
    EXPECT_TRUE(ledger::balances::BALSQLMergeAccounts(1204, 305));
    // The payment is not carried over: 1204 keeps its 1234.56 and 305 stays NULL. For 2004,
    // Balance0 is -280,000 + 100 = -279,900.
    EXPECT_EQ(rows("SELECT Account_No, Yr, Balance0, Balance1, Budget3, Payment FROM Balances WHERE Entity_No = 3 AND "
                   "Account_No IN (305, 1204) ORDER BY Account_No, Yr"),
              QStringList({"305|2003|50|0|0|NULL", "305|2004|-279900|101|0.38|NULL", "1204|2003|0|0|0|NULL",
                           "1204|2004|0|0|0|1234.56"}));
    EXPECT_TRUE(boxes().isEmpty());
}

// ---------------------------------------------------------------- Memos

TEST_P(Writers, MemoKinds) {
    // The highest memo number is sought within one year, and a year without memos gives 0.
    EXPECT_EQ(ledger::memos::MAXMEMNo(2004), 34);
    EXPECT_EQ(ledger::memos::MAXMEMNo(1999), 0);
    // An unknown memo type shows its boxes, yet the memo is stored. As the type decides whether
    // the amount is a quantity or a basis, the 5 goes into neither column.
    EXPECT_TRUE(ledger::memos::MEMSQLWritewithYear(2004, 50, 0, 0, 9, "odd", 5));
    EXPECT_EQ(boxes(), QStringList({"Invalid Memtype: 9", "Invalid Memtype: 9"}));
    EXPECT_EQ(sent(), QStringList({"INSERT INTO Memos (Entity_No,Memo_No,Yr,Memos,Inv_Date,Amt_Currency,Memo_Type,"
                                   "Memo_Ptr) VALUES ('3', '50', '2004', 'odd', '1801-01-01', '$', '9', '0')"}));
    // An investment memo stores basis and quantity together: 123456 cents as 1234.56, and the
    // quantity unscaled. The first call inserts and trims the text; the second finds memo 51,
    // updates it and keeps the blanks.
    EXPECT_TRUE(ledger::memos::MEMInvTransSQLWrite(51, QDate(2004, 5, 6), 3, 14, " Sold ", 123456, "NWLD", 10));
    EXPECT_TRUE(ledger::memos::MEMInvTransSQLWrite(51, QDate(), 3, 14, " Sold ", 123456, "NWLD", 12));
    // The invalid date of the second call is stored as 1801-01-01, the form that stands for no
    // date.
    EXPECT_EQ(sent(), QStringList({"INSERT INTO Memos (Entity_No,Memo_No,Yr,Memos,Inv_Date,Tax_Basis,Amt_Currency,"
                                   "Memo_Type,Memo_Ptr,Symbol,Qty) VALUES ('3', '51', '2004', 'Sold', '2004-05-06', "
                                   "'1234.56', '$', '14', '3', 'NWLD', '10')",
                                   "UPDATE Memos SET Entity_No='3', Memo_No='51', Yr='2004', Memos=' Sold ', "
                                   "Inv_Date='1801-01-01', Tax_Basis='1234.56', Amt_Currency='$', Memo_Type='14', "
                                   "Memo_Ptr='3', Symbol='NWLD', Qty='12' WHERE Entity_No = 3 AND Yr = 2004 AND Memo_No = 51"}));
    EXPECT_TRUE(ledger::memos::MEMSQLDeletewithYear(2004, 51));
    EXPECT_TRUE(ledger::memos::MEMSQLDeleteYear(3, 2004));
    // The delete named only 2004, so the 0 also tells that the small book has no memos of entity 3
    // in other years.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Memos WHERE Entity_No = 3"), QStringList({"0"}));
}
// ---------------------------------------------------------------- Backup and restore

TEST_P(Writers, BackupAndRestoreOfAnEntity) {
    // The backup: an attached file on SQLite (restored from by its path), a database of the server on MariaDB.
    const bool maria = GetParam() == Backend::MySql;
    // Two names for one backup: target is the schema name the backup is written through, while
    // backup is what the restore is given. On SQLite these are the alias bk and the file path; on
    // MariaDB both are the database name.
    const QString backup = maria ? book.maria()->name() + "_bk" : book.path("backup.mdb");
    const QString target = maria ? backup : QString("bk");
    // MariaDB keeps databases on the server from run to run, so one left by an interrupted run is
    // dropped before it is made.
    if (maria) book.exec({"DROP DATABASE IF EXISTS `" + backup + "`", "CREATE DATABASE `" + backup + "`"});
    else book.exec({"ATTACH DATABASE '" + backup + "' AS bk"});
    // The fourth argument is the year to back up, with -1 for all years; the lines below are taken
    // for 2004 only.
    EXPECT_TRUE(ledger::transactions::TRNSQLBackup(3, target, "", -1, false));
    EXPECT_TRUE(ledger::distributions::DISSQLBackup(3, target, "", 2004, false));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM " + target + ".Transactions"), QStringList({"6"}));  // every year
    EXPECT_EQ(rows("SELECT COUNT(*) FROM " + target + ".Distributions"), QStringList({"4"}));
    // With the append flag the rows are added to the table the backup already has (MariaDB's CREATE TABLE IF NOT
    // EXISTS ... SELECT would add none, without an error).
    book.exec({"INSERT INTO Transactions (Entity_No, Trans_No, Yr) VALUES (8, 1, 2004)",
               "INSERT INTO Transactions (Entity_No, Trans_No, Yr) VALUES (8, 2, 2005)"});
    // Of the two rows of entity 8 only the one of 2005 fits the year given, so the six rows of the
    // backup become seven.
    EXPECT_TRUE(ledger::transactions::TRNSQLBackup(8, target, "", 2005, true));
    EXPECT_EQ(rows("SELECT Entity_No, Trans_No, Yr FROM " + target + ".Transactions WHERE Entity_No = 8"),
              QStringList({"8|2|2005"}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM " + target + ".Transactions"), QStringList({"7"}));
    // The alias is given up here because the restore opens the backup file by its path on its own.
    if (!maria) book.exec({"DETACH DATABASE bk"});

    // The new entity comes first and the entity to read from the backup last: the rows of 3 return
    // as entity 5, and the live rows of 3 are not touched.
    EXPECT_TRUE(ledger::transactions::TRNSQLRestore(5, backup, 3));
    EXPECT_EQ(rows("SELECT Trans_No, Yr, Amount, Status FROM Transactions WHERE Entity_No = 5 AND Trans_No = 1 ORDER BY Yr"),
              QStringList({"1|2003|5|4", "1|2004|-50.125|2"}));
    // Six rows, as entity 3 had: the backup's seventh row belongs to entity 8 and is not taken
    // along.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Transactions WHERE Entity_No = 5"), QStringList({"6"}));
    // A year restore has the year as an extra first argument and keeps the order of the others.
    EXPECT_TRUE(ledger::distributions::DISSQLRestoreYear(2004, 6, backup, 3));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Distributions WHERE Entity_No = 6"), QStringList({"4"}));
    EXPECT_TRUE(boxes().isEmpty());

    // A restore that fails half way (a later backup row meets a live row of the same key) leaves nothing behind.
    book.exec({"INSERT INTO Transactions (Entity_No, Trans_No, Yr) VALUES (7, 2, 2003)"});
    // The failure shows a box that must be answered; Abort ends the restore instead of trying
    // again.
    book.ui().addAnswers({"Abort"});
    EXPECT_FALSE(ledger::transactions::TRNSQLRestore(7, backup, 3));
    const QStringList shown = boxes();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith("SQL RESTORE")) << shown.first().toStdString();
    EXPECT_TRUE(shown.first().endsWith("\r\nfor TRN"));
    // The one row is the live row put in before the call. Any backup rows written ahead of the
    // collision have been taken back with the failed restore.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Transactions WHERE Entity_No = 7"), QStringList({"1"}));
    if (maria) book.exec({"DROP DATABASE `" + backup + "`"});
}

// Repeats every test of the fixture for SQLite and for MariaDB. Where the two differ, a test asks
// GetParam() for its back-end.
INSTANTIATE_TEST_SUITE_P(Backends, Writers, testing::Values(Backend::Access, Backend::MySql), ledgertest::BackendName);

// ---------------------------------------------------------------- SQLite only: busy database, backup and restore

class SqliteWriters : public testing::Test {
protected:
    // Same preparation as for the two back-ends, but the book is always the SQLite file, which
    // these tests copy, lock or rename settings for. An unusable book ends the test here.
    void SetUp() override {
        ASSERT_TRUE(book.ok()) << book.error().toStdString();
        book.exec(ledgertest::SmallBookStatements());
        GLOBAL.IEntityNo = 3;
        GLOBAL.IYear = 2004;
        ledger::SetSleeper([this](int s) { waits.push_back(s); });
        book.statements();
        book.ui().clearShown();
    }
    // The recorder, or the one a test puts in its place, refers to objects that end with the test.
    void TearDown() override { ledger::SetSleeper({}); }
    // Gives -1 when the query yields no row, so that a failed query cannot be taken for a count of
    // 0.
    long count(const QString& sql) {
        platform::RecordSetPtr rs;
        long error = 0;
        db::ExecuteSQL(sql, rs, error, true);
        return rs && rs->RecordCount() > 0 ? rs->Field(0).toLongLong() : -1;
    }
    LedgerBook book{Backend::Access};
    std::vector<int> waits;
};

// Another program holds the write lock on the book file for the length of the test.
struct OtherWriter {
    // A connection name of its own gives a second, separate connection, which SQLite treats like
    // another program. With a busy timeout of 0 it fails at once if it cannot get the lock.
    explicit OtherWriter(const QString& file) {
        db = QSqlDatabase::addDatabase("QSQLITE", "other_writer");
        db.setDatabaseName(file);
        db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=0");
        // BEGIN IMMEDIATE takes the write lock straight away; a plain BEGIN would take it only
        // with the first write and hold nobody up.
        ok = db.open() && QSqlQuery(db).exec("BEGIN IMMEDIATE");
    }
    // Ends the transaction and so frees the lock. The handle has to be emptied before
    // removeDatabase, as Qt warns about a connection still in use while a QSqlDatabase refers to
    // it.
    ~OtherWriter() {
        QSqlQuery(db).exec("ROLLBACK");
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("other_writer");
    }
    QSqlDatabase db;
    bool ok = false;
};

TEST_F(SqliteWriters, BusyAllocationWaitsThenAsks) {
    // Held by a pointer, so that the lock can be released in the middle of the test.
    auto other = std::make_unique<OtherWriter>(book.path("books.mdb"));
    ASSERT_TRUE(other->ok);
    book.ui().addAnswers({"No"});
    long n = 5;
    EXPECT_FALSE(ledger::accounts::InsertAccount(n, "Busy"));
    // A number that could not be reserved comes back as 0, not as the 5 that was wished for.
    EXPECT_EQ(n, 0);
    // Three retries with growing waits come before the user is asked.
    EXPECT_EQ(waits, std::vector<int>({1, 2, 3}));
    ASSERT_EQ(book.ui().shown().size(), 1);
    // Copied out of the list, because the list is cleared further down.
    const platform::ShownBox box = book.ui().shown().first();
    EXPECT_EQ(box.buttons, QStringList({"Yes", "No"}));
    EXPECT_TRUE(box.text.startsWith("Database is currently busy. Trying to save new account. (0)\r\n Error-2147467259\r\n"))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.endsWith("\r\n\r\nRetry saving account? "));
    const QStringList trace = book.statements();
    // The trace also records the retries and the answer given, so a busy spell can be followed
    // afterwards.
    EXPECT_TRUE(trace.contains(" Retry Insert 3"));
    EXPECT_TRUE(trace.contains("Retry? Add - No "));

    // Yes starts the count again; the other program lets go during the second round of waits. After a busy wait
    // the number is taken afresh: the highest (1204) + 1.
    waits.clear();
    book.ui().clearShown();
    book.ui().addAnswers({"Yes"});
    // Replaces the fixture's recorder. The fifth wait is the second one of the second round; there
    // the lock is let go, and the attempt after it succeeds.
    ledger::SetSleeper([&](int s) {
        waits.push_back(s);
        if (waits.size() == 5) other.reset();
    });
    n = 5;
    EXPECT_TRUE(ledger::accounts::InsertAccount(n, "Busy"));
    EXPECT_EQ(n, 1205);
    // 1, 2, 3, then the box answered with Yes, then 1, 2: the answer starts the series again from
    // 1.
    EXPECT_EQ(waits, std::vector<int>({1, 2, 3, 1, 2}));
    EXPECT_EQ(book.ui().shown().size(), 1);
    // None of the failed attempts left a row behind; the account exists once.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Accounts WHERE Account_Name = 'Busy'"), 1);
}

TEST_F(SqliteWriters, BusyRenumberingLeavesTheLinesAlone) {
    // Here the lock is kept until the end of the test, so each attempt of the renumbering meets
    // it.
    OtherWriter other(book.path("books.mdb"));
    ASSERT_TRUE(other.ok);
    book.ui().addAnswers({"No"});
    EXPECT_FALSE(ledger::distributions::DISSQLInsertDeleteLine(2004, 2, 1, 1));
    // The same three waits as for a new account, before a single box with its own wording; the 2
    // and 1 in it are the transaction and the line.
    EXPECT_EQ(waits, std::vector<int>({1, 2, 3}));
    ASSERT_EQ(book.ui().shown().size(), 1);
    EXPECT_TRUE(book.ui().shown().first().text.startsWith(
        "Database is currently busy. Trying to delete Distribution Line. ( 2 1)\r\n Error-2147467259\r\n"));
    EXPECT_TRUE(book.ui().shown().first().text.endsWith("Retry deleting Distribution Line? "));
}

TEST_F(SqliteWriters, BackupDiffersComparesAccountNamesInOrder) {
    // Added before the file is copied, so that the entity's row is in both books.
    book.exec({"INSERT INTO Entity (Entity_No, Entity_Name) VALUES (3, 'Smith Family')"});
    const QString backup = book.path("compare.mdb");
    // The backup is a plain copy of the book file, so at first both lists of accounts are equal
    // and the answer is 0.
    ASSERT_TRUE(QFile::copy(book.path("books.mdb"), backup));
    EXPECT_EQ(ledger::accounts::ACTSQLBackupDiffers(3, backup), 0);
    book.exec({"INSERT INTO Accounts (Entity_No, Account_No, Account_Name) VALUES (3, 5000, 'Only Live')"});
    EXPECT_EQ(ledger::accounts::ACTSQLBackupDiffers(3, backup), 0);  // the live list may be longer
    // A changed name within the part both lists share makes them differ, and the answer becomes
    // -1. The backup file itself is not altered in this test.
    book.exec({"UPDATE Accounts SET Account_Name = 'Home Loan' WHERE Entity_No = 3 AND Account_No = 305"});
    EXPECT_EQ(ledger::accounts::ACTSQLBackupDiffers(3, backup), -1);
    EXPECT_TRUE(book.ui().shown().isEmpty());
}

// A backup kept in a folder whose name holds ";" is read from that very file: the path is one value of the
// connect string, never a shorter path followed by an option.
TEST_F(SqliteWriters, RestoreFromAFolderWithASemicolonInItsName) {
    ASSERT_TRUE(QDir().mkpath(book.path("old;copies")));
    // The semicolon separates the options of a connect string, so a path put in without care would
    // end at "old".
    const QString backup = book.path("old;copies/books.mdb");
    ASSERT_TRUE(QFile::copy(book.path("books.mdb"), backup));
    EXPECT_TRUE(ledger::transactions::TRNSQLRestore(5, backup, 3));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Transactions WHERE Entity_No = 5"),
              count("SELECT COUNT(*) FROM Transactions WHERE Entity_No = 3"));
    // Two counts of 0 would also be equal, so the restore must be shown to have brought rows.
    EXPECT_GT(count("SELECT COUNT(*) FROM Transactions WHERE Entity_No = 5"), 0);
    // The payees' restore and the one backup connection read the same file.
    chart::payees::PAYSQLRestore(5, backup, 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Payee WHERE Entity_No = 5"),
              count("SELECT COUNT(*) FROM Payee WHERE Entity_No = 3"));
    // The shared backup connection is opened directly too, as the same path has to come through
    // there.
    EXPECT_TRUE(db::OpenBackupConnection(backup).isOpen());
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
}

// Books named by "DBQ=" rather than "Data Source=": the restores read the backup file, never the live books. The
// rows of entity 3 are taken out of the live books after the copy, so a restore that read the live books would
// bring back nothing; the year restores of 2004 leave the 2003 balance behind.
TEST_F(SqliteWriters, RestoreReadsTheBackupWhenTheBooksAreNamedByDbq) {
    // Copied while entity 3 still has its rows, so after the delete below they exist in the backup
    // alone.
    const QString backup = book.path("dbq-backup.mdb");
    ASSERT_TRUE(QFile::copy(book.path("books.mdb"), backup));
    struct Case {
        QString table, year;  // year: the filter of the rows a year restore brings back
        long newEntity;
        std::function<bool()> restore;
    };
    // Full restores go to entity 8 and year restores to entity 9, so that the two kinds do not
    // meet in one table.
    const std::vector<Case> cases = {
        {"Memos", "", 8, [&] { return ledger::memos::MEMSQLRestore(8, backup, 3); }},
        {"Memos", " AND Yr = 2004", 9, [&] { return ledger::memos::MEMSQLRestoreYear(2004, 9, backup, 3); }},
        {"Balances", "", 8, [&] { return ledger::balances::BALSQLRestore(8, backup, 3); }},
        {"Balances", " AND Yr = 2004", 9, [&] { return ledger::balances::BALSQLRestoreYear(2004, 9, backup, 3); }},
    };
    // Counted before the rows are deleted, since afterwards the live books could no longer tell
    // how many to expect.
    std::vector<long> expected;
    for (const Case& c : cases) expected.push_back(count("SELECT COUNT(*) FROM " + c.table + " WHERE Entity_No = 3" + c.year));
    book.exec({"DELETE FROM Memos WHERE Entity_No = 3", "DELETE FROM Balances WHERE Entity_No = 3"});
    QFile ini(book.path("qxsql.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString settings = QString::fromUtf8(ini.readAll());
    ini.close();
    // If the settings were worded differently, the replace below would change nothing and the test
    // would pass without trying DBQ at all.
    ASSERT_TRUE(settings.contains("Data Source=books.mdb"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Only the keyword changes; the file named is the same, so the books stay where they are.
    ini.write(QString(settings).replace("Data Source=books.mdb", "DBQ=books.mdb").toUtf8());
    ini.close();
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE((c.table + c.year).toStdString());
        // Guards against a count of 0, which a restore from the emptied live books would match as
        // well.
        EXPECT_GT(expected[i], 0);
        EXPECT_TRUE(c.restore());
        EXPECT_EQ(count("SELECT COUNT(*) FROM " + c.table + " WHERE Entity_No = " + QString::number(c.newEntity)),
                  expected[i]);
    }
    // The backup does hold a balance of 2003, so this shows that the year restore filtered by
    // year.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Balances WHERE Entity_No = 9 AND Yr = 2003"), 0);
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
}

// A backup whose table has a column the live table lacks, named to read as more SQL, restores nothing: the names
// written are the live table's own, and the unknown one stops the restore in its box.
TEST_F(SqliteWriters, RestoreWritesOnlyTheLiveTablesColumnNames) {
    const QString backup = book.path("damaged.mdb");
    ASSERT_TRUE(QFile::copy(book.path("books.mdb"), backup));
    // The backup is attached just long enough to add the column there; the live Memos table does
    // not get it.
    book.exec({"ATTACH DATABASE '" + backup + "' AS bk",
               "ALTER TABLE bk.Memos ADD COLUMN \"Qty) VALUES (1); DROP TABLE Accounts; --\" TEXT",
               "DETACH DATABASE bk"});
    book.ui().addAnswers({"Abort"});
    EXPECT_FALSE(ledger::memos::MEMSQLRestore(8, backup, 3));
    const QStringList shown = ledgertest::TakeBoxes(book.ui());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith("SQL RESTORE")) << shown.first().toStdString();
    // The box quotes the unknown column name, and the Accounts table checked at the end is still
    // there with its rows.
    EXPECT_TRUE(shown.first().contains("DROP TABLE Accounts")) << shown.first().toStdString();  // named, not run
    EXPECT_EQ(count("SELECT COUNT(*) FROM Memos WHERE Entity_No = 8"), 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM Accounts"), 0);
}

}  // namespace
