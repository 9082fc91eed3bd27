/*
 * Checks the joined reads of transactions with their lines, payees and memos, and the readers that
 * take a single memo, on a small book in SQLite and MariaDB. Each test fills the book, calls the
 * readers and then looks at three things: the values returned, the SQL statements sent and the
 * boxes shown. Entity and year come from GLOBAL, and the flags that silence the memo-type warning
 * are global too, so the fixture sets them before each test. Answers to boxes must be queued
 * before the call that shows them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "LedgerFixture.h"
#include "SmallBook.h"
#include "db/SqlLiterals.h"
#include "ledger/MemosTable.h"
#include "ledger/TransactionsTable.h"

using namespace ledger::transactions;
using namespace ledger::memos;
using ledgertest::LedgerBook;
using platform::Backend;

namespace {

// Works as entity 3 in year 2004, which the readers that are not given an entity or year take from
// GLOBAL.
class Joins : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        LEDGER_REQUIRE_BOOK(book);
        book.exec(ledgertest::SmallBookStatements());
        GLOBAL.IEntityNo = 3;
        GLOBAL.IYear = 2004;
        // Answering No to a memo-type warning switches it off globally. Without this reset a test
        // would inherit that silence and miss a box it expects.
        bNoMemoTypeMessages = false;
        MEMTypeMsgOff.fill(false);
        // Reading the list of statements also empties it, so each test counts only the statements
        // sent after this point.
        book.statements();
        book.ui().clearShown();
    }
    LedgerBook book{GetParam()};
};

// The comparison covers the order as well as the names. The d_ prefix keeps the line's account,
// amount and memo text apart from the transaction's columns.
const QStringList kActJoinColumns = {
    "Trans_No", "Journal_No", "Trans_Date", "Check_No", "Pay_No", "Pay_Name", "Mth", "Status", "Dis_No", "Account_No",
    "Amount", "InvMemo_No", "Yr", "Pay_For", "PayeePayor", "How_Often", "How_OftenNo", "Due_Date", "Set_No", "MD",
    "Memo_Pay_Name", "Memos_Memos", "Memo_Type", "Inv_Date", "Tax_Basis", "Qty", "Memo_Ptr", "Symbol", "Line_No",
    "d_Memos", "Dis_Ptr", "d_Account_No", "d_Amount"};

TEST_P(Joins, AccountJoinRunsOnceThenFiltersPerAccount) {
    RecordSetPtr base, full, filtered;
    int found = 0;
    // With base still null this call runs the query; the later calls pass the same base and only
    // filter it for another account. A hit is reported as -1, no hit as 0.
    TRNSQLMonthRangeActJoinExist(filtered, full, base, 1, 12, 2004, 402, found);
    EXPECT_EQ(found, -1);
    EXPECT_EQ(base->fieldNames(), kActJoinColumns);
    EXPECT_EQ(base->RecordCount(), 6);
    EXPECT_EQ(filtered->RecordCount(), 1) << "the line of transaction 2 on 402";
    // Moves full off its first row, to show that the next call sets it back there.
    full->MoveNext();
    TRNSQLMonthRangeActJoinExist(filtered, full, base, 1, 12, 2004, 401, found);
    EXPECT_EQ(full->AbsolutePosition(), 1);
    EXPECT_EQ(filtered->RecordCount(), 1);
    TRNSQLMonthRangeActJoinExist(filtered, full, base, 1, 12, 2004, 9999, found);
    EXPECT_EQ(found, 0);
    // Three calls up to here, but one SELECT. Reading the list empties it, so the check at the end
    // of the test must find none at all.
    EXPECT_EQ(book.statements().filter("SELECT").size(), 1);
    // Names beside each row: a payee, a memo payee, the investment memo.
    TRNSQLMonthRangeActJoinExist(filtered, full, base, 1, 12, 2004, 1204, found);
    QStringList seen;
    for (; !filtered->eof(); filtered->MoveNext())
        seen << QString::number(db::GetFieldLong("Trans_No", filtered)) + ":" +
                    db::GetFieldText("Pay_Name", filtered) + "|" +
                    db::GetFieldText("Memo_Pay_Name", filtered) + "|" +
                    db::GetFieldText("Memos_Memos", filtered) + "|" +
                    QString::number(db::GetFieldDouble("d_Amount", filtered));
    EXPECT_EQ(seen, (QStringList{"1:Harbor Power|||0", "4:|||0", "2:|Corner Farm Stand||60",
                                 "2:|Corner Farm Stand||0", "2:|Corner Farm Stand||40", "3:Harbor Power||Sold lot|20"}));
    // The memo reader of the joined row.
    filtered->MoveLast();
    // The last row is transaction 3, which carries memo 31. Given the record set, the reader takes
    // the memo from the joined columns and sends no query.
    QDate date;
    long memoPtr = 0;
    int type = 0;
    QString text, symbol;
    double basis = 0, qty = 0;
    MEMInvTransSQLRead(31, date, memoPtr, type, text, basis, symbol, qty, filtered, -1);
    EXPECT_EQ(text, "Sold lot");
    EXPECT_EQ(type, 14);
    EXPECT_EQ(basis, 123456);
    EXPECT_EQ(qty, 10);
    EXPECT_EQ(symbol, "NWLD");
    EXPECT_EQ(date, QDate(2004, 4, 2));
    EXPECT_EQ(book.statements().filter("SELECT").size(), 0);
}

TEST_P(Joins, InvestmentMemoJoin) {
    // A 0 leaves out the condition it stands for, so only the fixed part of the WHERE remains. The
    // select list before the first " FROM " is not compared.
    EXPECT_EQ(TRNInvMemoJoinSQL(0, 0, 0, 0, 0).section(" FROM ", 1),
              "(Transactions t LEFT JOIN Memos m ON (t.Entity_No = m.Entity_No AND t.InvMemo_No=Memo_No ANd "
              "t.Yr=m.Yr)) LEFT JOIN Distributions d On (d.Entity_No=t.Entity_No AND t.Yr=d.Yr AND t.Trans_No = "
              "d.Trans_No) WHERE d.Line_No = 1 AND t.InvMemo_No > 0");
    EXPECT_TRUE(TRNInvMemoJoinSQL(3, 2004, 1, 6, 1204).endsWith(
        " AND t.Entity_No = 3 AND t.Yr = 2004 AND t.Mth >= 1 AND t.Mth <= 6 AND d.Account_No = 1204"));
    // Gives transaction 2 a memo of type 9, which this reader warns about. The row is still
    // delivered; the one No must keep the second pass quiet.
    book.exec({"UPDATE Transactions SET InvMemo_No = 33 WHERE Trans_No = 2 AND Yr = 2004"});
    book.ui().addAnswers({"No"});
    for (int pass = 0; pass < 2; ++pass) {
        RecordSetPtr rs;
        int found = 0;
        TRNSQLInvMemoJoinExist(3, 2004, 0, 0, 0, rs, found);
        QList<long> seen;
        while (found) {
            InvMemoJoinRow row;
            TRNSQLInvMemoJoinReadNext(rs, row, found);
            // The reader clears found when there is no further row, and the row is then not to be
            // used.
            if (!found) break;
            seen << row.trn.transNo;
            if (row.trn.transNo == 3) {
                EXPECT_EQ(row.trn.year, 2004);
                EXPECT_EQ(row.trn.disNo, 0);
                EXPECT_EQ(row.trn.amount, 2000);
                EXPECT_EQ(row.memoNo, 31);
                EXPECT_EQ(row.memoText, "Sold lot");
                EXPECT_EQ(row.taxBasis, 123456);
                EXPECT_EQ(row.qty, 10);
                EXPECT_EQ(row.lineAccountNo, 1204);
                // Amounts are read in hundredths: the line's 20 comes as 2000.
                EXPECT_EQ(row.lineAmount, 2000);
                EXPECT_EQ(row.lineNo, 1);
                EXPECT_EQ(row.lineTransNo, 3);
            }
        }
        // Sorted first, so the check does not depend on the order in which the database returns
        // the rows.
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, (QList<long>{2, 3}));
        TRNSQLCloseRS(rs);
    }
    const QStringList boxes = ledgertest::TakeBoxes(book.ui());
    ASSERT_EQ(boxes.size(), 1) << "after No the warning stays off";
    EXPECT_TRUE(boxes[0].startsWith("Invalid Memtype: 9 Memo No: 33"));
}

TEST_P(Joins, MemoReadersAndDisplayTexts) {
    int16_t date = 0;
    long ptr = 0;
    int type = 0;
    QString text;
    double amount = 0;
    MEMSQLRead(32, date, ptr, type, text, amount);
    EXPECT_EQ(type, 7);
    EXPECT_EQ(amount, 12) << "Qty 12.5, half to even";
    EXPECT_EQ(MemoDisplayText(type, text, 0), " lead blank");
    MEMSQLRead(34, date, ptr, type, text, amount);
    EXPECT_EQ(amount, 1001) << "10.005: the product is just above 1000.5";
    EXPECT_TRUE(book.statements().contains("SELECT *  FROM Memos WHERE Entity_No = 3 AND Yr = 2004 AND Memo_No = 34"));
    // Type 14 shows the amount instead of the text, in hundredths with a thousands separator:
    // 123456 becomes "1,234.56". MemoTaxBasisValue turns such a text back into the number and
    // gives 0 for a text without one.
    EXPECT_EQ(MemoDisplayText(14, "x", 1234), "Tax Basis 12.34");
    EXPECT_EQ(MemoDisplayText(14, "x", 123456), "Tax Basis 1,234.56");
    EXPECT_EQ(MemoDisplayText(9, "x", 1), "");
    EXPECT_EQ(MemoTaxBasisValue("Tax Basis 12.34"), 1234);
    EXPECT_EQ(MemoTaxBasisValue("Tax Basis 1,234.56"), 123456);
    EXPECT_EQ(MemoTaxBasisValue("none"), 0);
    // The memo-type warning: declining one reader's leaves the others.
    book.ui().addAnswers({"No", "Yes", "Yes"});
    MEMSQLRead(33, date, ptr, type, text, amount);
    MEMSQLRead(33, date, ptr, type, text, amount);
    QDate d;
    double basis = 0, qty = -1;
    QString symbol;
    MEMInvTransSQLRead(33, d, ptr, type, text, basis, symbol, qty);
    // Three reads, two boxes: No silences MEMSQLRead for its second call, while MEMInvTransSQLRead
    // has a flag of its own and still asks. Yes leaves its warning on for the missing memo below.
    EXPECT_EQ(ledgertest::TakeBoxes(book.ui()).size(), 2);
    // A missing memo reads empty, quantity 0, with the type warning and no read-error box.
    MEMInvTransSQLRead(99, d, ptr, type, text, basis, symbol, qty);
    EXPECT_EQ(qty, 0);
    EXPECT_EQ(type, 0);
    const QStringList boxes = ledgertest::TakeBoxes(book.ui());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("Invalid Memtype: 0 Memo No: 99"));
    // Year 0: the invalid-year message, and the read goes on.
    MEMInvTransSQLReadwithYear(0, 31, d, ptr, type, text, basis, symbol, qty);
    EXPECT_EQ(ledgertest::TakeBoxes(book.ui()).first(),
              "Invalid ITrnYear= 0 in MEMInvTransSQLReadwithYear for Memo# 31");
}

// A stored type beyond 16 bits is an Overflow in the reader's "SQL Read Error" box, never a type wrapped round
// (65543 would read as 7, a plain memo): Ignore leaves the type as it was and reads the rest of the memo on; Abort
// leaves the read.
TEST_P(Joins, MemoTypeBeyondSixteenBitsIsAnOverflow) {
    book.exec({"INSERT INTO Memos (Entity_No, Memo_No, Yr, Memos, Inv_Date, Qty, Memo_Type, Inv_Trans, Tax_Basis, "
               "Amt_Currency, Symbol, Memo_Ptr) VALUES (3, 35, 2004, 'wide', NULL, 3, 65543, 0, 5, '$', 'WIDE', 9)"});
    QDate d;
    long ptr = 0;
    // The start value 14 is what must still be there after Ignore.
    int type = 14;
    QString text, symbol;
    double basis = 0, qty = 0;
    book.ui().addAnswers({"Ignore"});
    MEMInvTransSQLRead(35, d, ptr, type, text, basis, symbol, qty);
    EXPECT_EQ(ledgertest::TakeBoxes(book.ui()),
              QStringList{"SQL Read Error 6\r\nOverflow\r\nfor investment transaction memo: 35"});
    EXPECT_EQ(type, 14);
    EXPECT_EQ(text, "wide");
    // The tax basis is read in hundredths, so the stored 5 gives 500, while the quantity stays 3.
    EXPECT_EQ(basis, 500);
    EXPECT_EQ(qty, 3);
    EXPECT_EQ(ptr, 9);
    EXPECT_EQ(symbol, "WIDE");

    int16_t date = 0;
    double amount = 0;
    // Set back so that a value left over from the first reader cannot pass for one read here.
    type = 7;
    ptr = 0;
    book.ui().addAnswers({"Ignore"});
    MEMSQLRead(35, date, ptr, type, text, amount);
    EXPECT_EQ(ledgertest::TakeBoxes(book.ui()), QStringList{"SQL Read Error 6\r\nOverflow\r\nfor memo: 35"});
    EXPECT_EQ(type, 7);
    EXPECT_EQ(amount, 3);  // a plain memo's amount is its quantity
    EXPECT_EQ(ptr, 9);

    ptr = 0;
    amount = -1;
    book.ui().addAnswers({"Abort"});
    MEMSQLRead(35, date, ptr, type, text, amount);
    EXPECT_EQ(ledgertest::TakeBoxes(book.ui()).size(), 1);
    // Both outputs keep their start values, since Abort ends the read before they are set.
    EXPECT_EQ(amount, -1);
    EXPECT_EQ(ptr, 0);

    // Within 16 bits the type reads as stored, the lowest included.
    book.exec({"UPDATE Memos SET Memo_Type = -32768 WHERE Memo_No = 35"});
    book.ui().addAnswers({"No"});
    MEMSQLRead(35, date, ptr, type, text, amount);
    EXPECT_EQ(type, -32768);
    EXPECT_EQ(ledgertest::TakeBoxes(book.ui()).size(), 1);  // the memo-type warning only
}

// A memo without a quantity reads 0 with no box; a stored quantity that is no number (SQLite keeps whatever text
// it is given) is damaged books: the read fails with Type mismatch in its box, never a quantity of 0 shown as real.
TEST_P(Joins, AQuantityThatIsNoNumberFailsItsRead) {
    book.exec({"INSERT INTO Memos (Entity_No, Memo_No, Yr, Memos, Inv_Date, Qty, Memo_Type, Inv_Trans, Tax_Basis, "
               "Amt_Currency, Symbol, Memo_Ptr) VALUES (3, 36, 2004, 'none', NULL, NULL, 14, 0, 5, '$', 'NONE', 0)"});
    QDate d;
    long ptr = 0;
    int type = 0;
    QString text, symbol;
    // Starts at 9, so the 0 below must come from the reader and not from the variable.
    double basis = 0, qty = 9;
    MEMInvTransSQLRead(36, d, ptr, type, text, basis, symbol, qty);
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
    EXPECT_EQ(qty, 0);
    if (GetParam() != Backend::Access) return;  // the server refuses a text in a number column
    // A text fails with Type mismatch, a quantity beyond what a figure can hold with Overflow (as the Balances'
    // quantities do, rather than showing 301 digits); Ignore leaves the quantity as it was and reads the rest on.
    const struct {
        // The value as an SQL literal, with the quotes a text needs; box is the complete message
        // expected for it.
        const char* stored;
        QString box;
    } cases[] = {{"'abc'", "SQL Read Error 13\r\nType mismatch: Qty holds \"abc\"\r\nfor investment transaction memo: 36"},
                 {"1e300", "SQL Read Error 6\r\nOverflow: Qty holds 1e+300\r\nfor investment transaction memo: 36"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        book.exec({QString("UPDATE Memos SET Qty = %1 WHERE Memo_No = 36").arg(c.stored)});
        // The 9 must survive the failed quantity, and the emptied symbol must be filled again,
        // which shows that the read went on after Ignore.
        qty = 9;
        symbol.clear();
        book.ui().addAnswers({"Ignore"});
        MEMInvTransSQLRead(36, d, ptr, type, text, basis, symbol, qty);
        EXPECT_EQ(ledgertest::TakeBoxes(book.ui()), QStringList{c.box});
        EXPECT_EQ(qty, 9);
        EXPECT_EQ(symbol, "NONE");
    }
}

TEST_P(Joins, MemoSchemaSteps) {
    // Starts from a table without a key and with a text Memo_Type, so that both schema steps have
    // something to change.
    book.exec({"DROP TABLE Memos", "CREATE TABLE Memos (Entity_No INTEGER NOT NULL, Memo_No INTEGER NOT NULL, Yr "
                                   "INTEGER NOT NULL, Memo_Type VARCHAR(10))"});
    book.statements();
    MEMSQLAddPrimaryKey();
    MEMSQLMemoTypeInteger();
    const QStringList statements = book.statements();
    // The key runs entity, year, memo number, which is not the order of the columns in the table.
    EXPECT_TRUE(statements.contains("ALTER TABLE Memos ADD CONSTRAINT PrimaryKey PRIMARY KEY (Entity_No, Yr, Memo_No )"));
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Backends, Joins, testing::Values(Backend::Access, Backend::MySql), ledgertest::BackendName);

}  // namespace
