// A split whose lines run both ways, on the hand-worked books of HandBooks.h (SQLite and MariaDB): the journals, the
// payee runs and the data output read every line on its transaction's side, so that the lines of a transaction add up
// to its amount, and the summary by account adds the lines as the books post them.
//
// Added to the books, on the Checking register (journal 2):
//   9  Mar 25 2008  deposit (-2) of 850.00 from payor 1 "Acme Payroll", split: Salary -1,000.00 (a credit, with the
//                   deposit) and Rent +150.00 (a debit standing for a withholding, against the deposit);
//                   -1,000.00 + 150.00 = -850.00, the deposit posted to its lines.
//  10  Apr  2 2008  check 0 of 50.00 to Groceries without a payee (money out with no payee line).
// The distribution lines of the year by account, as posted: Salary -3,000.00 (transaction 1) - 1,000.00 = -4,000.00
// (a credit); Groceries +400.00 (transaction 2; transaction 10 has no payee and writes no line); Rent +1,200.00
// (transaction 3) + 150.00 = +1,350.00 (a debit). Total -4,000.00 + 400.00 + 1,350.00 = -2,250.00, a credit of
// 2,250.00: the register's deposits less its charges, 3,000.00 + 850.00 - 400.00 - 1,200.00.
// Payor 1 alone: Salary -4,000.00 and Rent +150.00, total -3,850.00: its two deposits, 3,000.00 + 850.00.
#include <gtest/gtest.h>

#include "../GridRows.h"
#include "HandBooks.h"
#include "report/ReportGridInterface.h"

using enginetest::DumpGrid;
using enginetest::FindRow;
using handbooks::ExecOnBook;
using handbooks::HandBook;
using handbooks::RunHandReport;

namespace {

class SplitLines : public testing::TestWithParam<platform::Backend> {};

INSTANTIATE_TEST_SUITE_P(Backends, SplitLines, testing::Values(platform::Backend::Access, platform::Backend::MySql),
                         [](const testing::TestParamInfo<platform::Backend>& info) {
                             return info.param == platform::Backend::MySql ? "MariaDb" : "Sqlite";
                         });

#define REQUIRE_BOOK(book)                                                                         \
    do {                                                                                           \
        if ((book).backend() == platform::Backend::MySql) ORBISK_REQUIRE_MARIADB(*(book).maria()); \
        ASSERT_TRUE((book).ok()) << (book).error().toStdString();                                  \
    } while (0)

QString Text(long row, long col) { return report::GetCellText(row, col).trimmed(); }
// An amount cell; a sentinel where the cell is empty, so that an amount in the wrong column fails.
double Amount(long row, long col) {
    return Text(row, col).isEmpty() ? -999999 : report::GetCellValue(row, col);
}

void AddSplitDepositAndCheckWithoutPayee(HandBook& book) {
    ExecOnBook(book, QStringLiteral("INSERT INTO Transactions (Entity_No, Trans_No, Yr, Mth, Journal_No, Check_No, "
                                    "Pay_No, Trans_Date, Status, Amount, Account_No, Dis_No, InvMemo_No) VALUES (1, 9, "
                                    "2008, 3, 2, -2, 1, '2008-03-25', 2, 850, 2, 1, 0)"));
    const QString line = QStringLiteral(
        "INSERT INTO Distributions (Entity_No, Dis_No, Yr, Trans_No, Line_No, Account_No, Memos, Amount, Dis_Ptr) "
        "VALUES ");
    ExecOnBook(book, line + QStringLiteral("(1, 1, 2008, 9, 1, 10, '', -1000, 2)"));
    ExecOnBook(book, line + QStringLiteral("(1, 2, 2008, 9, 2, 21, '', 150, 0)"));
    ExecOnBook(book, QStringLiteral("INSERT INTO Transactions (Entity_No, Trans_No, Yr, Mth, Journal_No, Check_No, "
                                    "Pay_No, Trans_Date, Status, Amount, Account_No, Dis_No, InvMemo_No) VALUES (1, 10, "
                                    "2008, 4, 2, 0, 0, '2008-04-02', 2, 50, 20, 0, 0)"));
}

// The first row at or below `from` whose column 3 (trimmed) starts with the text; 0 when none.
long RowBelow(long from, const QString& text) {
    for (long r = from; r <= report::GetUsedRowCount(); ++r)
        if (Text(r, 3).startsWith(text)) return r;
    return 0;
}

// Report 2 (Transactions with Distributions) of Checking, and the payor's run of group 7 (report 4): columns 1 number,
// 2 Date, 3 Payee/Payor and the lines' accounts, 4 Status, 5 deposits, 6 charges, 7 distribution charges,
// 8 distribution deposits.
TEST_P(SplitLines, JournalAndPayeeRunsKeepEachLineOnItsTransactionsSide) {
    HandBook book(GetParam());
    REQUIRE_BOOK(book);
    AddSplitDepositAndCheckWithoutPayee(book);
    handbooks::SetHandOptions(book, 5, {{"TransactionDetail"}, {"Summary"}});
    ASSERT_TRUE(RunHandReport(5, 2, QString(), 2)) << book.boxes().join('\n').toStdString();
    QString grid = DumpGrid();
    const long deposit = FindRow(2, QStringLiteral("Mar 25 08"));
    ASSERT_GT(deposit, 0) << grid.toStdString();
    const long salary = RowBelow(deposit + 1, QStringLiteral("Salary")), rent = RowBelow(deposit + 1, QStringLiteral("Rent"));
    ASSERT_GT(salary, 0) << grid.toStdString();
    ASSERT_GT(rent, 0) << grid.toStdString();
    // Both lines on the deposit's side: the withholding negative, the two adding up to the deposit's 850.00.
    EXPECT_DOUBLE_EQ(Amount(salary, 8), 1000.00) << grid.toStdString();
    EXPECT_DOUBLE_EQ(Amount(rent, 8), -150.00) << grid.toStdString();
    EXPECT_TRUE(Text(rent, 7).isEmpty()) << grid.toStdString();
    // The summary adds the postings: Rent a debit of 1,350.00, Salary a credit of 4,000.00, the total a credit of
    // 2,250.00, the register's net deposits.
    const long summary = FindRow(3, QStringLiteral("Summary of Distributions"));
    ASSERT_GT(summary, 0) << grid.toStdString();
    const long rentSum = RowBelow(summary, QStringLiteral("Rent")), salarySum = RowBelow(summary, QStringLiteral("Salary"));
    ASSERT_GT(rentSum, 0) << grid.toStdString();
    ASSERT_GT(salarySum, 0) << grid.toStdString();
    EXPECT_DOUBLE_EQ(Amount(rentSum, 7), 1350.00) << grid.toStdString();
    EXPECT_DOUBLE_EQ(Amount(salarySum, 8), 4000.00) << grid.toStdString();
    const long total = FindRow(3, QStringLiteral("Total of Distributions"));
    ASSERT_GT(total, 0) << grid.toStdString();
    EXPECT_DOUBLE_EQ(Amount(total, 8), 2250.00) << grid.toStdString();
    EXPECT_TRUE(Text(total, 7).isEmpty()) << grid.toStdString();

    handbooks::SetHandOptions(book, 7, {{"TransactionDetail"}, {"Summary"}});
    ASSERT_TRUE(RunHandReport(7, 4, QStringLiteral("Acme Payroll"))) << book.boxes().join('\n').toStdString();
    grid = DumpGrid();
    const long payorDeposit = FindRow(2, QStringLiteral("Mar 25 08"));
    ASSERT_GT(payorDeposit, 0) << grid.toStdString();
    const long payorRent = RowBelow(payorDeposit + 1, QStringLiteral("Rent"));
    ASSERT_GT(payorRent, 0) << grid.toStdString();
    EXPECT_DOUBLE_EQ(Amount(payorRent, 8), -150.00) << grid.toStdString();
    const long payorTotal = FindRow(3, QStringLiteral("Total of Distributions"));
    ASSERT_GT(payorTotal, 0) << grid.toStdString();
    EXPECT_DOUBLE_EQ(Amount(payorTotal, 8), 3850.00) << grid.toStdString();
}

// Report 12 (Transaction Data Output) of Checking, one row a line: 1 number, 2 Date, 3 Payee, 4 Account,
// 5 Qualifier, 6 Memo, 7 Status, 8 Amount, 9 Journal. Amounts read from Checking's side: the deposit's lines
// +1,000.00 and -150.00 (its 850.00), the rent check's line -1,200.00, the check without payee -50.00.
TEST_P(SplitLines, DataOutputReadsEveryLineFromTheListedAccountsSide) {
    HandBook book(GetParam());
    REQUIRE_BOOK(book);
    AddSplitDepositAndCheckWithoutPayee(book);
    handbooks::SetHandOptions(book, 5, {{"TransactionDetail"}});
    ASSERT_TRUE(RunHandReport(5, 12, QString(), 2)) << book.boxes().join('\n').toStdString();
    const QString grid = DumpGrid();
    auto amountOf = [&](const QString& date, const QString& account) {
        for (long r = 1; r <= report::GetUsedRowCount(); ++r)
            if (Text(r, 2) == date && Text(r, 4).startsWith(account)) return Amount(r, 8);
        return -999999.0;
    };
    EXPECT_DOUBLE_EQ(amountOf(QStringLiteral("Mar 25 08"), QStringLiteral("Salary")), 1000.00) << grid.toStdString();
    EXPECT_DOUBLE_EQ(amountOf(QStringLiteral("Mar 25 08"), QStringLiteral("Rent")), -150.00) << grid.toStdString();
    EXPECT_DOUBLE_EQ(amountOf(QStringLiteral("Mar  1 08"), QStringLiteral("Rent")), -1200.00) << grid.toStdString();
    EXPECT_DOUBLE_EQ(amountOf(QStringLiteral("Jan 15 08"), QStringLiteral("Salary")), 3000.00) << grid.toStdString();
    const long noPayee = FindRow(2, QStringLiteral("Apr  2 08"));
    ASSERT_GT(noPayee, 0) << grid.toStdString();
    EXPECT_DOUBLE_EQ(Amount(noPayee, 8), -50.00) << grid.toStdString();
}

}  // namespace
