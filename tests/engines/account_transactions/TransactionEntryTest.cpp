// Groups 5, 7 and 12 on the hand-worked books of HandBooks.h, run the way the selection dialog runs them, on SQLite
// and MariaDB: the register of one account, journal runs, the payee summary and question, and the data-file
// listings (the statement they run, the masked entity password).
#include <gtest/gtest.h>

#include <QFile>
#include <memory>
#include <tuple>

#include "../GridRows.h"
#include "HandBooks.h"
#include "app/CommonArea.h"
#include "app/Progress.h"
#include "platform/ProgressWindow.h"
#include "platform/ScriptedUiService.h"
#include "db/EntityTable.h"
#include "engines/transaction_entries/TransactionEntries.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"
#include "report/RunContext.h"

using enginetest::DumpGrid;
using enginetest::FindLastRow;
using enginetest::FindRow;
using handbooks::ExecOnBook;
using handbooks::HandBook;
using handbooks::RunHandReport;

namespace {

class TransactionEntries : public testing::TestWithParam<platform::Backend> {};

INSTANTIATE_TEST_SUITE_P(Backends, TransactionEntries,
                         testing::Values(platform::Backend::Access, platform::Backend::MySql),
                         [](const testing::TestParamInfo<platform::Backend>& info) {
                             return info.param == platform::Backend::MySql ? "MariaDb" : "Sqlite";
                         });

#define REQUIRE_BOOK(book)                                                                         \
    do {                                                                                           \
        if ((book).backend() == platform::Backend::MySql) ORBISK_REQUIRE_MARIADB(*(book).maria()); \
        ASSERT_TRUE((book).ok()) << (book).error().toStdString();                                  \
    } while (0)

double At(long row, long col) { return report::GetCellValue(row, col); }
QString Text(long row, long col) { return report::GetCellText(row, col).trimmed(); }

// Register layout of report 1 (entity run): 1 number, 2 Date, 3 Payee/Payor, 4 Status, 5 deposit, 6 charge,
// 7 Balance.
TEST_P(TransactionEntries, RegisterOfOneAccount) {
    HandBook book(GetParam());
    REQUIRE_BOOK(book);
    GLOBAL.ITerms = 1;  // the Charge/Deposit words
    ASSERT_TRUE(RunHandReport(5, 1, QString(), 2)) << book.boxes().join('\n').toStdString();
    QString grid = DumpGrid();
    const long begin = FindRow(3, QStringLiteral("Beginning Balance"));
    ASSERT_GT(begin, 0) << grid.toStdString();
    EXPECT_EQ(report::GetCellText(begin, 3), QStringLiteral(" Beginning Balance"));
    EXPECT_DOUBLE_EQ(At(begin, 7), 1000.00);
    const long deposits = FindRow(3, QStringLiteral("Total Deposits: 1 Item"));
    ASSERT_GT(deposits, 0) << grid.toStdString();
    EXPECT_EQ(report::GetCellText(deposits, 3), QStringLiteral("   Total Deposits: 1 Item"));
    EXPECT_DOUBLE_EQ(At(deposits, 5), 3000.00);
    const long charges = FindRow(3, QStringLiteral("Total Charges: 2 Items"));
    ASSERT_GT(charges, 0) << grid.toStdString();
    EXPECT_DOUBLE_EQ(At(charges, 6), 1600.00);
    // The running balance after each line; the listing explains the whole change, so no change line. The ending
    // balance, dated the period's end, closes the register all the same, though the last line's running balance
    // already shows it: every register (a family's members, a journal's accounts) ends alike.
    const long rent = FindRow(1, QStringLiteral("102"));
    ASSERT_GT(rent, 0);
    EXPECT_DOUBLE_EQ(At(FindRow(1, QStringLiteral("Dep")), 7), 4000.00) << grid.toStdString();
    EXPECT_DOUBLE_EQ(At(rent, 7), 2400.00);
    EXPECT_EQ(FindRow(3, QStringLiteral("Changes in Account Balances/Transfers")), 0);
    const long closing = FindRow(3, QStringLiteral("Ending Balance"));
    ASSERT_GT(closing, 0) << grid.toStdString();
    EXPECT_EQ(closing, FindLastRow(3, QStringLiteral("Ending Balance")));
    EXPECT_DOUBLE_EQ(At(closing, 7), 2400.00);

    // Running Balance off: the ending balance closes the register.
    handbooks::SetHandOptions(book, 5, {{"RunningBalance", false}});
    ASSERT_TRUE(RunHandReport(5, 1, QString(), 2));
    grid = DumpGrid();
    const long ending = FindRow(3, QStringLiteral("Ending Balance"));
    ASSERT_GT(ending, 0) << grid.toStdString();
    EXPECT_DOUBLE_EQ(At(ending, 7), 2400.00);
    EXPECT_TRUE(Text(rent, 7).isEmpty());
}

// A transaction without payee whose one line goes to another balance-sheet account (the owner's draw, payee 0, to
// equity account 1) is a transfer: it names that account, "Transfer to Owner's Draws (1)", where it read "(0)" with no
// name; the Payee/Payor column is left-aligned text. A count of one is "1 Item". Checking with the draw: the deposit 3,000.00 (1 item); the charges 400.00 +
// 1,200.00 + 500.00 = 2,100.00 (3 items); 1,000.00 + 3,000.00 - 2,100.00 = 1,900.00 at the end.
TEST_P(TransactionEntries, ATransactionWithoutPayeeAndTheItemCountsReadAsText) {
    HandBook book(GetParam(), {}, true);
    REQUIRE_BOOK(book);
    GLOBAL.ITerms = 1;
    handbooks::SetHandOptions(book, 5, {{"RunningBalance", false}});
    ASSERT_TRUE(RunHandReport(5, 1, QString(), 2)) << book.boxes().join('\n').toStdString();
    const QString grid = DumpGrid();
    const long draw = FindRow(1, QStringLiteral("104"));
    ASSERT_GT(draw, 0) << grid.toStdString();
    EXPECT_EQ(Text(draw, 3), QStringLiteral("Transfer to Owner's Draws (1)"));
    EXPECT_DOUBLE_EQ(At(draw, 6), 500.00);
    const platform::ReportGrid& g = report::Grid();
    for (long row : {draw, FindRow(1, QStringLiteral("101")), FindRow(3, QStringLiteral("Beginning Balance"))})
        EXPECT_EQ(g.alignment(int(row), 3), platform::AlignLeftCenter) << row;
    const long deposits = FindRow(3, QStringLiteral("Total Deposits: 1 Item"));
    const long charges = FindRow(3, QStringLiteral("Total Charges: 3 Items"));
    ASSERT_GT(deposits, 0) << grid.toStdString();
    ASSERT_GT(charges, 0) << grid.toStdString();
    EXPECT_DOUBLE_EQ(At(deposits, 5), 3000.00);
    EXPECT_DOUBLE_EQ(At(charges, 6), 2100.00);
    EXPECT_DOUBLE_EQ(At(FindRow(3, QStringLiteral("Ending Balance")), 7), 1900.00);
    EXPECT_EQ(FindRow(3, QStringLiteral("Changes in Account Balances/Transfers")), 0) << grid.toStdString();
}

// Sorted by Chk#/ID: the deposit without number comes first, then the checks by number. A second sort chosen alone
// (the first sort None) sorts the same way: any sort word above 0 sorts.
TEST_P(TransactionEntries, ChkIdSortPutsDepositsFirst) {
    HandBook book(GetParam());
    REQUIRE_BOOK(book);
    // A second deposit without number in December, entered after the checks.
    ExecOnBook(book, QStringLiteral("INSERT INTO Transactions (Entity_No, Trans_No, Yr, Mth, Journal_No, Check_No, "
                                    "Pay_No, Trans_Date, Status, Amount, Account_No, Dis_No, InvMemo_No) VALUES (1, 4, "
                                    "2008, 12, 2, -2, 1, '2008-12-01', 2, 10, 10, 0, 0)"));
    for (const char* option : {"FirstSortCheckNumber", "SecondSortCheckNumber"}) {
        SCOPED_TRACE(option);
        handbooks::SetHandOptions(book, 5, {{option}});
        GLOBAL.ITerms = 1;
        ASSERT_TRUE(RunHandReport(5, 1, QString(), 2));
        const QString grid = DumpGrid();
        const long begin = FindRow(3, QStringLiteral("Beginning Balance"));
        ASSERT_GT(begin, 0) << grid.toStdString();
        EXPECT_EQ(Text(begin + 1, 1), QStringLiteral("Dep")) << grid.toStdString();
        EXPECT_EQ(Text(begin + 1, 2), QStringLiteral("Jan 15 08"));
        EXPECT_EQ(Text(begin + 2, 1), QStringLiteral("Dep"));
        EXPECT_EQ(Text(begin + 2, 2), QStringLiteral("Dec  1 08"));
        EXPECT_EQ(Text(begin + 3, 1), QStringLiteral("101"));
        EXPECT_EQ(Text(begin + 4, 1), QStringLiteral("102"));
    }
}

// A change of Checking's balance that its register does not explain (250.00 more at the year's end, as a transfer
// booked in another journal leaves it): the footer names it in the deposit column, then closes with the stored
// ending balance.
TEST_P(TransactionEntries, UnexplainedChangeClosesTheRegister) {
    HandBook book(GetParam());
    REQUIRE_BOOK(book);
    ExecOnBook(book, QStringLiteral("UPDATE Balances SET Balance12 = Balance12 + 250 WHERE Entity_No = 1 AND "
                                    "Account_No = 2 AND Yr = 2008"));
    GLOBAL.ITerms = 1;
    ASSERT_TRUE(RunHandReport(5, 1, QString(), 2)) << book.boxes().join('\n').toStdString();
    const QString grid = DumpGrid();
    const long change = FindRow(3, QStringLiteral("Changes in Account Balances/Transfers"));
    ASSERT_GT(change, 0) << grid.toStdString();
    EXPECT_DOUBLE_EQ(At(change, 5), 250.00);
    EXPECT_TRUE(Text(change, 6).isEmpty());
    const long ending = FindRow(3, QStringLiteral("Ending Balance"));
    ASSERT_EQ(ending, change + 1) << grid.toStdString();
    EXPECT_DOUBLE_EQ(At(ending, 7), 2650.00);
}

// Lines of equal sort keys keep the order of their numbers: 9 before 10, though 10 is read first (February) and its
// number's text sorts before 9's.
TEST_P(TransactionEntries, EqualSortKeysKeepNumberOrder) {
    HandBook book(GetParam());
    REQUIRE_BOOK(book);
    for (const auto& [no, month, day] : {std::tuple{9, 12, 5}, std::tuple{10, 2, 20}})
        ExecOnBook(book, QStringLiteral("INSERT INTO Transactions (Entity_No, Trans_No, Yr, Mth, Journal_No, Check_No, "
                                        "Pay_No, Trans_Date, Status, Amount, Account_No, Dis_No, InvMemo_No) VALUES (1, "
                                        "%1, 2008, %2, 2, 0, 2, '2008-%3-%4', 2, 10, 20, 0, 0)")
                             .arg(no)
                             .arg(month)
                             .arg(month, 2, 10, QLatin1Char('0'))
                             .arg(day, 2, 10, QLatin1Char('0')));
    handbooks::SetHandOptions(book, 5, {{"FirstSortStatus"}});
    ASSERT_TRUE(RunHandReport(5, 1, QString(), 2)) << book.boxes().join('\n').toStdString();
    const QString grid = DumpGrid();
    const long begin = FindRow(3, QStringLiteral("Beginning Balance"));
    ASSERT_GT(begin, 0) << grid.toStdString();
    QStringList dates;
    for (long row = begin + 1; row <= begin + 5; ++row) dates << Text(row, 2);
    EXPECT_EQ(dates, (QStringList{"Jan 15 08", "Feb  3 08", "Mar  1 08", "Dec  5 08", "Feb 20 08"}))
        << grid.toStdString();
}

// Receipts and Disbursements with Memos off lists its memo lines in every step of a run, not only in the first
// (which sets the columns up): the second step here is the entry called again on the filled grid.
TEST_P(TransactionEntries, ReceiptsAndDisbursementsKeepMemoLinesInLaterSteps) {
    HandBook book(GetParam());
    REQUIRE_BOOK(book);
    handbooks::SetHandOptions(book, 5, {{"Memos", false}});
    ASSERT_TRUE(RunHandReport(5, 13)) << book.boxes().join('\n').toStdString();
    auto memoRows = [] {
        long n = 0;
        for (long row = 1; row <= report::GetUsedRowCount(); ++row)
            if (Text(row, 1) == QStringLiteral("memo")) ++n;
        return n;
    };
    ASSERT_EQ(memoRows(), 1) << DumpGrid().toStdString();
    report::RunContext step = report::RunContext::FromCommonArea(5, 13);
    transaction_entries::RunTransactionEntryReport(step);
    EXPECT_EQ(step.status, 0);
    EXPECT_EQ(memoRows(), 2) << DumpGrid().toStdString();
}

// Report 13 over all accounts: each journal gets its heading; a second run starts with the same journal and still
// shows it (the account of the last heading belongs to one run only).
TEST_P(TransactionEntries, JournalRunsShowTheirFirstHeading) {
    HandBook book(GetParam());
    REQUIRE_BOOK(book);
    for (int run = 1; run <= 2; ++run) {
        ASSERT_TRUE(RunHandReport(5, 13)) << run << book.boxes().join('\n').toStdString();
        const QString grid = DumpGrid();
        const long heading = FindRow(3, QStringLiteral("Checking (2)"));
        EXPECT_GT(heading, 0) << "run " << run << "\n" << grid.toStdString();
        EXPECT_TRUE(report::IsSubtotalRow(heading));
    }
}

// Receipts and Disbursements runs over every account even when one account is chosen in the dialog.
TEST_P(TransactionEntries, ReceiptsAndDisbursementsListEveryAccount) {
    HandBook book(GetParam());
    REQUIRE_BOOK(book);
    ASSERT_TRUE(RunHandReport(5, 13, QString(), 2)) << book.boxes().join('\n').toStdString();
    EXPECT_EQ(GLOBAL.JPGM, 53);
    const long heading = FindRow(3, QStringLiteral("Checking (2)"));
    ASSERT_GT(heading, 0) << DumpGrid().toStdString();
    EXPECT_TRUE(report::IsSubtotalRow(heading));
}

// Report 18: deposits 3,000.00, charges 1,600.00, total -1,400.00.
TEST_P(TransactionEntries, PayeeSummaryTotals) {
    HandBook book(GetParam());
    REQUIRE_BOOK(book);
    ASSERT_TRUE(RunHandReport(7, 18)) << book.boxes().join('\n').toStdString();
    const QString grid = DumpGrid();
    // Payee-summary layout: 1 Type, 2 Payee/Payor, 3 deposit, 4 charge, 5 Total.
    const long total = FindRow(2, QStringLiteral("Total"));
    ASSERT_GT(total, 0) << grid.toStdString();
    EXPECT_DOUBLE_EQ(At(total, 3), 3000.00);
    EXPECT_DOUBLE_EQ(At(total, 4), 1600.00);
    EXPECT_DOUBLE_EQ(At(total, 5), -1400.00);
    const long market = FindRow(2, QStringLiteral("Corner Market/food (2)"));
    ASSERT_GT(market, 0) << grid.toStdString();
    EXPECT_EQ(Text(market, 1), QStringLiteral("Payee"));
    EXPECT_DOUBLE_EQ(At(market, 4), 400.00);
    EXPECT_GT(FindRow(2, QStringLiteral("Summary by Type")), 0);
}

// A payee summary with nothing to total says so, like the other payee reports: "No activity for:", the report's
// name, the entity and the period (here the books hold no transaction at all).
TEST_P(TransactionEntries, EmptyPayeeSummarySaysNoActivity) {
    HandBook book(GetParam());
    REQUIRE_BOOK(book);
    ExecOnBook(book, QStringLiteral("DELETE FROM Transactions WHERE Entity_No = 1"));
    EXPECT_FALSE(RunHandReport(7, 16));  // nothing to show
    const QStringList boxes = book.boxes();
    ASSERT_EQ(boxes.size(), 1) << boxes.join('\n').toStdString();
    EXPECT_TRUE(boxes.first().startsWith(
        QStringLiteral("No activity for:\r\n     Summary of Transactions for All Payees\r\nFor Entity:\r\n     ")))
        << boxes.first().toStdString();
    EXPECT_TRUE(boxes.first().endsWith(QStringLiteral("From: January 2008  To: December 2008")))
        << boxes.first().toStdString();
    EXPECT_LT(report::GetUsedRowCount(), 2) << DumpGrid().toStdString();
}

// Report 3 for a payor asks whether to run anyway; No ends the run without output, Yes runs it as report 4.
TEST_P(TransactionEntries, PayeeReportForAPayorAsks) {
    HandBook book(GetParam());
    REQUIRE_BOOK(book);
    book.ui().addAnswers({QStringLiteral("No")});
    EXPECT_FALSE(RunHandReport(7, 3, QStringLiteral("Acme Payroll")));
    QStringList boxes = book.boxes();
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_TRUE(boxes.first().contains(QStringLiteral("is not a Payee."))) << boxes.join('\n').toStdString();
    EXPECT_TRUE(boxes.first().endsWith(QStringLiteral("Run report anyway?")));
    book.ui().addAnswers({QStringLiteral("Yes")});
    ASSERT_TRUE(RunHandReport(7, 3, QStringLiteral("Acme Payroll"))) << book.boxes().join('\n').toStdString();
    const QString grid = DumpGrid();
    const long deposit = FindRow(2, QStringLiteral("Jan 15 08"));
    ASSERT_GT(deposit, 0) << grid.toStdString();
    EXPECT_DOUBLE_EQ(At(deposit, 5), 3000.00);
    EXPECT_EQ(report::GetCellText(0, 3), QStringLiteral("Payor"));  // the column of the report it runs as
}

// A custom report of payees run for a payor and answered Yes goes on as report 4 and is headed with that report's
// name, not with the custom title (the title names the report it was saved as).
TEST_P(TransactionEntries, PayorRunOfACustomPayeeReportTakesThePayorName) {
    HandBook book(GetParam());
    REQUIRE_BOOK(book);
    book.ui().addAnswers({QStringLiteral("No")});
    EXPECT_FALSE(RunHandReport(7, 3, QStringLiteral("Acme Payroll")));  // loads the entity the way a run does
    report::Grid().clear();
    report::SetUsedRowCount(0);
    GLOBAL.lPayNo = 1;
    GLOBAL.JPGM = 58;
    report::RunContext ctx = report::RunContext::FromCommonArea(7, 3);
    ctx.args.custom = true;
    ctx.args.title = QStringLiteral("Wren payments");
    ctx.args.accountSelector = 1;
    book.ui().addAnswers({QStringLiteral("Yes")});
    transaction_entries::RunTransactionEntryReport(ctx);
    EXPECT_EQ(ctx.JTITLE, 4);
    EXPECT_EQ(GLOBAL.Rpt.ReportNameLabel, QStringLiteral("Transactions by Payor"));
    EXPECT_GT(FindRow(2, QStringLiteral("Jan 15 08")), 0) << DumpGrid().toStdString();
}

// Report 10 lists the status chosen on its first step in every later step of the run (the next member of a family
// has its own stored choice, which loading it reads), and the choice is kept in the entity's row.
TEST_P(TransactionEntries, StatusChosenForReport10HoldsForTheWholeRun) {
    HandBook book(GetParam());
    REQUIRE_BOOK(book);
    ExecOnBook(book, QStringLiteral("INSERT INTO Transactions (Entity_No, Trans_No, Yr, Mth, Journal_No, Check_No, "
                                    "Pay_No, Trans_Date, Status, Amount, Account_No, Dis_No, InvMemo_No) VALUES (1, 4, "
                                    "2008, 6, 2, 107, 3, '2008-06-01', 4, 75, 21, 0, 0)"));
    book.ui().addAnswers({QStringLiteral("Outstanding")});
    ASSERT_TRUE(RunHandReport(5, 10, QString(), 2)) << book.boxes().join('\n').toStdString();
    const long first = FindRow(1, QStringLiteral("107"));
    ASSERT_GT(first, 0) << DumpGrid().toStdString();
    EXPECT_EQ(FindRow(1, QStringLiteral("101")), 0);
    int16_t stored = 0;
    db::entity::GetEntityOption(1, db::entity::kRptTransEntryStatus, stored);
    EXPECT_EQ(stored, 5);

    // The next step of the run: its entity's stored choice is Cleared.
    GLOBAL.ITransEntryStatus = 3;
    report::RunContext ctx = report::RunContext::FromCommonArea(5, 10);
    ctx.JPGM = 57;
    ctx.args.accountSelector = 2;
    ctx.args.journalKind = 1;
    transaction_entries::RunTransactionEntryReport(ctx);
    const QString grid = DumpGrid();
    EXPECT_GT(FindLastRow(1, QStringLiteral("107")), first) << grid.toStdString();
    EXPECT_EQ(FindRow(1, QStringLiteral("101")), 0) << grid.toStdString();
    EXPECT_EQ(GLOBAL.ITransEntryStatus, 5);
}

// The lines of a split transaction are those of its chain: Dis_No 1 makes line 1 an account line, whose pointer 0 ends
// the chain. A chain that ends before an amount line (line 2, to Rent, which nothing points at) would leave that
// amount out of every report that follows the chain: the run stops with one box naming the line, and lists nothing.
// Pointing line 1 at line 2 mends the chain: both lines are listed, without a box.
TEST_P(TransactionEntries, SplitLinesFollowTheirChain) {
    HandBook book(GetParam());
    REQUIRE_BOOK(book);
    ExecOnBook(book, QStringLiteral("INSERT INTO Transactions (Entity_No, Trans_No, Yr, Mth, Journal_No, Check_No, "
                                    "Pay_No, Trans_Date, Status, Amount, Account_No, Dis_No, InvMemo_No) VALUES (1, 9, "
                                    "2008, 3, 2, 109, 2, '2008-03-10', 2, 50, 20, 1, 0)"));
    const QString line = QStringLiteral(
        "INSERT INTO Distributions (Entity_No, Dis_No, Yr, Trans_No, Line_No, Account_No, Memos, Amount, Dis_Ptr) "
        "VALUES ");
    ExecOnBook(book, line + QStringLiteral("(1, 1, 2008, 9, 1, 20, '', 30, 0)"));
    ExecOnBook(book, line + QStringLiteral("(1, 2, 2008, 9, 2, 21, '', 20, 0)"));
    handbooks::SetHandOptions(book, 7, {{"TransactionDetail"}});
    EXPECT_FALSE(RunHandReport(7, 3, QStringLiteral("Corner Market")));
    EXPECT_TRUE(book.boxes().join('\n').contains(
        QStringLiteral("Line 2 of transaction 9 of 2008 in \"Wren Hollow\" holds an amount, but its lines end before it")))
        << book.boxes().join('\n').toStdString();

    ExecOnBook(book, QStringLiteral("UPDATE Distributions SET Dis_Ptr = 2 WHERE Trans_No = 9 AND Line_No = 1"));
    book.boxes();
    ASSERT_TRUE(RunHandReport(7, 3, QStringLiteral("Corner Market"))) << book.boxes().join('\n').toStdString();
    const QString grid = DumpGrid();
    const long check = FindRow(1, QStringLiteral("109"));
    ASSERT_GT(check, 0) << grid.toStdString();
    EXPECT_TRUE(grid.contains(QStringLiteral("Groceries"))) << grid.toStdString();
    EXPECT_TRUE(grid.contains(QStringLiteral("Rent"))) << grid.toStdString();
    EXPECT_TRUE(book.boxes().isEmpty()) << book.boxes().join('\n').toStdString();
}

// Report 11 on Checking: a purchase of 10 shares for 500.00 through a split check whose line goes to a stock account
// gives one blotter line (tax basis 500.00, 50.00 a share, amount -500.00); a memo without a line to a security
// account gives none.
TEST_P(TransactionEntries, TradeBlotterLine) {
    HandBook book(GetParam());
    REQUIRE_BOOK(book);
    const QStringList statements = {
        "INSERT INTO Accounts (Entity_No, Account_No, Account_Name, Account_Code, Format_Type, Account_Desc) VALUES "
        "(1, 30, 'Acme Stock', 210, 7, 'ACME, Acme Corp')",
        "INSERT INTO Memos (Entity_No, Memo_No, Yr, Memos, Inv_Date, Qty, Memo_Type, Tax_Basis, Symbol, Memo_Ptr) "
        "VALUES (1, 1, 2008, 'Buy 10 ACME', '2008-05-02', 10, 7, 0, 'ACME', 0)",
        "INSERT INTO Memos (Entity_No, Memo_No, Yr, Memos, Inv_Date, Qty, Memo_Type, Tax_Basis, Symbol, Memo_Ptr) "
        "VALUES (1, 2, 2008, 'Buy 5 GRCR', '2008-05-03', 5, 7, 0, 'GRCR', 0)",
        "INSERT INTO Transactions (Entity_No, Trans_No, Yr, Mth, Journal_No, Check_No, Pay_No, Trans_Date, Status, "
        "Amount, Account_No, Dis_No, InvMemo_No) VALUES (1, 4, 2008, 5, 2, 103, 0, '2008-05-02', 2, 500, 2, 1, 1)",
        "INSERT INTO Distributions (Entity_No, Dis_No, Yr, Trans_No, Line_No, Account_No, Amount, Dis_Ptr) VALUES "
        "(1, 1, 2008, 4, 1, 30, 500, 0)",
        "INSERT INTO Transactions (Entity_No, Trans_No, Yr, Mth, Journal_No, Check_No, Pay_No, Trans_Date, Status, "
        "Amount, Account_No, Dis_No, InvMemo_No) VALUES (1, 5, 2008, 5, 2, 104, 0, '2008-05-03', 2, 80, 2, 2, 2)",
        "INSERT INTO Distributions (Entity_No, Dis_No, Yr, Trans_No, Line_No, Account_No, Amount, Dis_Ptr) VALUES "
        "(1, 2, 2008, 5, 1, 20, 80, 0)",
        // A purchase of 2 shares for 100.00 whose first line (30.00 of fees to Groceries) goes elsewhere: the line to
        // the stock account still makes it a purchase (the memo's kind is not lost on the line before).
        "INSERT INTO Memos (Entity_No, Memo_No, Yr, Memos, Inv_Date, Qty, Memo_Type, Tax_Basis, Symbol, Memo_Ptr) "
        "VALUES (1, 3, 2008, 'Buy 2 ACME', '2008-05-04', 2, 7, 0, '', 0)",
        "INSERT INTO Transactions (Entity_No, Trans_No, Yr, Mth, Journal_No, Check_No, Pay_No, Trans_Date, Status, "
        "Amount, Account_No, Dis_No, InvMemo_No) VALUES (1, 6, 2008, 5, 2, 105, 0, '2008-05-04', 2, 130, 2, 3, 3)",
        "INSERT INTO Distributions (Entity_No, Dis_No, Yr, Trans_No, Line_No, Account_No, Amount, Dis_Ptr) VALUES "
        "(1, 3, 2008, 6, 1, 20, 30, 4)",
        "INSERT INTO Distributions (Entity_No, Dis_No, Yr, Trans_No, Line_No, Account_No, Amount, Dis_Ptr) VALUES "
        "(1, 4, 2008, 6, 2, 30, 100, 0)"};
    for (const QString& sql : statements) ExecOnBook(book, sql);
    ASSERT_TRUE(RunHandReport(5, 11, QString(), 2)) << book.boxes().join('\n').toStdString();
    const QString grid = DumpGrid();
    // Blotter layout: 1 Format Type, 2 Date, 3 Account, 4 Acct#, 5 Trans, 6 Security, 7 Symbol, 8 Quantity,
    // 9 Tax Basis, 10 Share Price, 11 Amount, 12 Gain/Loss.
    const long line = FindRow(6, QStringLiteral("Acme Stock (30)"));
    ASSERT_GT(line, 0) << grid.toStdString();
    EXPECT_EQ(Text(line, 3), QStringLiteral("Checking (2)"));
    EXPECT_EQ(Text(line, 5), QStringLiteral("Buy 10 ACME"));
    EXPECT_EQ(Text(line, 7), QStringLiteral("ACME"));  // the memo's symbol; its sentence stands under Trans
    EXPECT_EQ(Text(line, 8), QStringLiteral("10"));
    EXPECT_DOUBLE_EQ(At(line, 9), 500.00);
    EXPECT_EQ(Text(line, 10), QStringLiteral("50.00"));
    EXPECT_DOUBLE_EQ(At(line, 11), -500.00);
    EXPECT_TRUE(Text(line, 12).isEmpty());
    EXPECT_FALSE(grid.contains(QStringLiteral("GRCR"))) << grid.toStdString();
    // The split purchase: tax basis the stock line's 100.00, 50.00 a share, amount the check's -130.00; its memo
    // holds no symbol, so the Symbol cell takes the security's, from its description as a sale does.
    const long split = FindRow(5, QStringLiteral("Buy 2 ACME"));
    ASSERT_GT(split, 0) << grid.toStdString();
    EXPECT_EQ(Text(split, 6), QStringLiteral("Acme Stock (30)"));
    EXPECT_EQ(Text(split, 7), QStringLiteral("ACME"));
    EXPECT_DOUBLE_EQ(At(split, 9), 100.00);
    EXPECT_EQ(Text(split, 10), QStringLiteral("50.00"));
    EXPECT_DOUBLE_EQ(At(split, 11), -130.00);
}

// A sale out of an account of sold bonds: the unsold type's name, the symbol from the account's description, the
// quantity per 1,000 face value, the tax basis from the memo, 900.00 a unit (1,800.00 / 2) and a gain of 300.00.
TEST_P(TransactionEntries, TradeBlotterSaleLine) {
    HandBook book(GetParam());
    REQUIRE_BOOK(book);
    const QStringList statements = {
        "INSERT INTO Accounts (Entity_No, Account_No, Account_Name, Account_Code, Format_Type, Account_Desc) VALUES "
        "(1, 31, 'Old Bonds', 220, 45, '\"xyz\" , XYZ Corp 5% 2012')",
        // The account's place at the end of the account index and of the chart, as the suite's editors add one.
        "INSERT INTO AccountIdx (Entity_No, Account_No, Index_No) SELECT 1, 31, Account_No + 1 FROM AccountIdx WHERE "
        "Entity_No = 1 AND Index_No = 0",
        "UPDATE AccountIdx SET Account_No = Account_No + 1 WHERE Entity_No = 1 AND Index_No = 0",
        "INSERT INTO COAIdx (Entity_No, Index_No, Account_Code, Tax_Code, Group_Type, Pass, Group_No) SELECT 1, "
        "Account_Code + 1, 220, 0, 4, 0, 31 FROM COAIdx WHERE Entity_No = 1 AND Index_No = 0",
        "UPDATE COAIdx SET Account_Code = Account_Code + 1 WHERE Entity_No = 1 AND Index_No = 0",
        "INSERT INTO Memos (Entity_No, Memo_No, Yr, Memos, Inv_Date, Qty, Memo_Type, Tax_Basis, Symbol, Memo_Ptr) "
        "VALUES (1, 4, 2008, 'Sell 2 XYZ qty', '2008-07-01', 2, 14, 1500, 'XYZ', 0)",
        "INSERT INTO Transactions (Entity_No, Trans_No, Yr, Mth, Journal_No, Check_No, Pay_No, Trans_Date, Status, "
        "Amount, Account_No, Dis_No, InvMemo_No) VALUES (1, 7, 2008, 7, 2, -2, 0, '2008-07-01', 2, 1800, 2, 5, 4)",
        "INSERT INTO Distributions (Entity_No, Dis_No, Yr, Trans_No, Line_No, Account_No, Amount, Dis_Ptr) VALUES "
        "(1, 5, 2008, 7, 1, 31, -1800, 0)"};
    for (const QString& sql : statements) ExecOnBook(book, sql);
    ASSERT_TRUE(RunHandReport(5, 11, QString(), 2)) << book.boxes().join('\n').toStdString();
    const QString grid = DumpGrid();
    const long line = FindRow(6, QStringLiteral("Old Bonds (31)"));
    ASSERT_GT(line, 0) << grid.toStdString();
    EXPECT_EQ(Text(line, 1), QStringLiteral("Bonds"));
    EXPECT_EQ(Text(line, 5), QStringLiteral("Sell 2 XYZ"));
    EXPECT_EQ(Text(line, 7), QStringLiteral("XYZ"));
    EXPECT_EQ(Text(line, 8), QStringLiteral("2,000"));
    EXPECT_DOUBLE_EQ(At(line, 9), 1500.00);
    EXPECT_EQ(Text(line, 10), QStringLiteral("900.00"));
    EXPECT_DOUBLE_EQ(At(line, 11), 1800.00);
    EXPECT_DOUBLE_EQ(At(line, 12), 300.00);
    EXPECT_TRUE(book.boxes().isEmpty()) << book.boxes().join('\n').toStdString();
}

// Listing 2 runs exactly one statement for the entity and year; listing 36 never shows the entity password.
TEST_P(TransactionEntries, DataFileListings) {
    testsupport::BooksSettings settings;
    settings.trace = true;
    HandBook book(GetParam(), settings);
    REQUIRE_BOOK(book);
    ExecOnBook(book, QStringLiteral("UPDATE Entity SET Entity_Password = 'Hunter2Secret' WHERE Entity_No = 1"));
    ASSERT_TRUE(RunHandReport(12, 2)) << book.boxes().join('\n').toStdString();
    QFile trace(book.path(QStringLiteral("trace.log")));
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(trace.readAll());
    EXPECT_TRUE(log.contains(QStringLiteral("SELECT * FROM Transactions WHERE Entity_No= 1 AND YR= 2008")))
        << log.right(2000).toStdString();
    EXPECT_EQ(report::GetUsedRowCount(), 3) << DumpGrid().toStdString();
    EXPECT_EQ(report::GetCellText(0, 2), QStringLiteral("Trans_No"));

    ASSERT_TRUE(RunHandReport(12, 36));
    const QString grid = DumpGrid();
    EXPECT_FALSE(grid.contains(QStringLiteral("Hunter2Secret"))) << grid.toStdString();
    EXPECT_TRUE(grid.contains(QStringLiteral("Wren Hollow")));
}

// Listing 14: every data cell aligns by its text (numbers right, names left), and month 1's change is its balance
// less the beginning balance.
TEST_P(TransactionEntries, AccountBalancesListing) {
    HandBook book(GetParam());
    REQUIRE_BOOK(book);
    ASSERT_TRUE(RunHandReport(12, 14)) << book.boxes().join('\n').toStdString();
    const QString grid = DumpGrid();
    const platform::ReportGrid& g = report::Grid();
    ASSERT_EQ(g.cols(), 30) << grid.toStdString();
    for (int col = 1; col < g.cols(); ++col) {
        EXPECT_EQ(g.column(col).alignment, platform::AlignGeneral) << col;
        for (long row = 1; row <= report::GetUsedRowCount(); ++row)
            EXPECT_EQ(g.alignment(int(row), col), platform::AlignGeneral) << row << ", " << col;
    }
    const long checking = FindRow(2, QStringLiteral("Checking"));
    ASSERT_GT(checking, 0) << grid.toStdString();
    // 4 Code, 5..16 the changes of months 1 to 12, 17 Beg Bal, 18..29 the balances.
    EXPECT_EQ(Text(checking, 17), QStringLiteral("1,000.00"));
    EXPECT_EQ(Text(checking, 18), QStringLiteral("4,000.00"));
    EXPECT_EQ(Text(checking, 5), QStringLiteral("3,000.00"));
    EXPECT_EQ(Text(checking, 6), QStringLiteral("-400.00"));
    EXPECT_EQ(Text(checking, 29), QStringLiteral("2,400.00"));
    // Salary (income) is stored with the credit sign, -3,000.00 from January; the listing shows it in report sign,
    // as every report does.
    const long salary = FindRow(2, QStringLiteral("Salary"));
    ASSERT_GT(salary, 0) << grid.toStdString();
    EXPECT_EQ(Text(salary, 17), QStringLiteral(".00"));
    EXPECT_EQ(Text(salary, 5), QStringLiteral("3,000.00"));
    EXPECT_EQ(Text(salary, 6), QStringLiteral(".00"));
    EXPECT_EQ(Text(salary, 29), QStringLiteral("3,000.00"));

    // Listing 17, budgets stored the same way: 250.00 in January, 500.00 by February, the payment 10.00.
    ExecOnBook(book, QStringLiteral("UPDATE Balances SET Budget1 = -250, Budget2 = -500, Budget3 = -500, Payment = -10 "
                                    "WHERE Entity_No = 1 AND Account_No = 10 AND Yr = 2008"));
    ASSERT_TRUE(RunHandReport(12, 17)) << book.boxes().join('\n').toStdString();
    const QString budgets = DumpGrid();
    const long budget = FindRow(2, QStringLiteral("Salary"));
    ASSERT_GT(budget, 0) << budgets.toStdString();
    // 5..16 the changes of months 1 to 12, 17 Payment, 18..29 the budgets.
    EXPECT_EQ(Text(budget, 5), QStringLiteral("250.00")) << budgets.toStdString();
    EXPECT_EQ(Text(budget, 6), QStringLiteral("250.00"));
    EXPECT_EQ(Text(budget, 7), QStringLiteral(".00"));
    EXPECT_EQ(Text(budget, 17), QStringLiteral("10.00"));
    EXPECT_EQ(Text(budget, 18), QStringLiteral("250.00"));
    EXPECT_EQ(Text(budget, 20), QStringLiteral("500.00"));
}

// A listing stopped in its progress window still hands the report window its drill-down columns for the rows it
// wrote (report 1: account "Act Name" 10, payee "Payee Name" 8; report 14: account "Account" 2).
TEST_P(TransactionEntries, AStoppedListingKeepsItsDrillDownColumns) {
    HandBook book(GetParam());
    REQUIRE_BOOK(book);
    struct StopAtFirstRow : platform::RecordedProgressWindow {
        void setLine(int index, const QString& text) override {
            RecordedProgressWindow::setLine(index, text);
            if (index == 2 && text.contains(QStringLiteral(" of "))) cancel();
        }
    };
    struct StoppingUi : platform::ScriptedUiService {
        std::unique_ptr<platform::ProgressWindow> createProgressWindow() override {
            return std::make_unique<StopAtFirstRow>();
        }
    };
    platform::setUi(std::make_unique<StoppingUi>());
    const std::tuple<int, long, long> cases[] = {{1, 10, 8}, {14, 2, 0}, {29, 12, 0}};
    for (const auto& [reportNo, accountCol, payeeCol] : cases) {
        app::ResetProgressForTests();
        report::SetAccountColumn(5);
        report::SetPayeeColumn(7);
        RunHandReport(12, reportNo);
        EXPECT_LE(report::GetUsedRowCount(), 1) << reportNo << "\n" << DumpGrid().toStdString();
        EXPECT_EQ(report::GetAccountColumn(), accountCol) << reportNo;
        EXPECT_EQ(report::GetPayeeColumn(), payeeCol) << reportNo;
    }
    app::ResetProgressForTests();
}

// The run over every payee shows the i-th of n as i / n x 100 rounded as the runtime's CInt rounds, halves to the
// even number. Eight payees: the book's three and five that only transactions name (numbers 94 to 98, after the
// index's): 1 of 8 is 12.5 -> 12 %, 3 of 8 37.5 -> 38 %, 5 of 8 62.5 -> 62 %, 7 of 8 87.5 -> 88 % (halves up gave
// 13 % and 63 %).
TEST_P(TransactionEntries, ProgressOverEveryPayeeRoundsHalvesToEven) {
    HandBook book(GetParam());
    REQUIRE_BOOK(book);
    for (int n = 4; n <= 8; ++n)
        ExecOnBook(book, QStringLiteral("INSERT INTO Transactions (Entity_No, Trans_No, Yr, Mth, Journal_No, Check_No, "
                                        "Pay_No, Trans_Date, Status, Amount, Account_No, Dis_No, InvMemo_No) VALUES (1, "
                                        "%1, 2008, 4, 2, 0, %2, '2008-04-0%1', 2, 10, 20, 0, 0)")
                             .arg(n)
                             .arg(90 + n));
    static std::vector<QString> progress;
    progress.clear();
    struct Recording : platform::RecordedProgressWindow {
        QString item;
        void setLine(int index, const QString& text) override {
            RecordedProgressWindow::setLine(index, text);
            if (index == 2) item = text;
            if (index == 3 && item.contains(QStringLiteral(" Payees"))) progress.push_back(item + QLatin1Char('=') + text);
        }
    };
    struct RecordingUi : platform::ScriptedUiService {
        std::unique_ptr<platform::ProgressWindow> createProgressWindow() override { return std::make_unique<Recording>(); }
    };
    platform::setUi(std::make_unique<RecordingUi>());
    app::ResetProgressForTests();
    RunHandReport(7, 21);
    app::ResetProgressForTests();
    const std::vector<QString> expected = {QStringLiteral(" 1 of 8 Payees= 12%"), QStringLiteral(" 2 of 8 Payees= 25%"),
                                           QStringLiteral(" 3 of 8 Payees= 38%"), QStringLiteral(" 4 of 8 Payees= 50%"),
                                           QStringLiteral(" 5 of 8 Payees= 62%"), QStringLiteral(" 6 of 8 Payees= 75%"),
                                           QStringLiteral(" 7 of 8 Payees= 88%"), QStringLiteral(" 8 of 8 Payees= 100%")};
    EXPECT_EQ(progress, expected);
}

// Listing 40 on books without an Address table says so and lists nothing.
TEST_P(TransactionEntries, AddressListingWithoutTheTable) {
    HandBook book(GetParam());
    REQUIRE_BOOK(book);
    ExecOnBook(book, QStringLiteral("DROP TABLE Address"));
    RunHandReport(12, 40);
    EXPECT_EQ(book.boxes(), QStringList{QStringLiteral("Address table does not exist.")});
    EXPECT_EQ(report::GetUsedRowCount(), 0) << DumpGrid().toStdString();
}

// Listing 1: one row per transaction number up to the highest; a missing number shows its number only.
TEST_P(TransactionEntries, TransactionRecordsListing) {
    HandBook book(GetParam());
    REQUIRE_BOOK(book);
    ExecOnBook(book, QStringLiteral("DELETE FROM Transactions WHERE Entity_No = 1 AND Trans_No = 2"));
    ASSERT_TRUE(RunHandReport(12, 1)) << book.boxes().join('\n').toStdString();
    const QString grid = DumpGrid();
    ASSERT_EQ(report::GetUsedRowCount(), 3) << grid.toStdString();
    EXPECT_EQ(Text(2, 1), QStringLiteral("2"));
    for (long col = 2; col <= 14; ++col) EXPECT_TRUE(Text(2, col).isEmpty()) << col << "\n" << grid.toStdString();
    EXPECT_EQ(Text(3, 8), QStringLiteral("Landlord"));
    EXPECT_EQ(Text(3, 10), QStringLiteral("Rent"));
    EXPECT_EQ(Text(3, 13), QStringLiteral("C"));
}

}  // namespace

namespace {

// The payee index names a payee by the absolute value of its entry: Corner Market entered as -2 keeps its place and
// its 400.00, with no warning. A damaged index that has lost Corner Market (its entry made -1, Acme Payroll a second
// time): the payee keeps its line with its 400.00 in the summary and Acme Payroll's 3,000.00 is not counted twice
// (deposits 3,000.00, charges 1,600.00 as in the whole books), the run's notice names the damaged index, and the
// listing of every payee still lists Corner Market's check, after the index's own payees.
TEST_P(TransactionEntries, PayeeMissingFromTheIndexKeepsItsMoney) {
    HandBook book(GetParam());
    REQUIRE_BOOK(book);
    for (const int entry : {-2, -1}) {
        SCOPED_TRACE(entry);
        ExecOnBook(book, QStringLiteral("UPDATE PayeeIdx SET Pay_No = %1 WHERE Entity_No = 1 AND Index_No = 2").arg(entry));
        const qsizetype before = book.boxes().size();
        ASSERT_TRUE(RunHandReport(7, 18));
        QString grid = DumpGrid();
        const long market = FindRow(2, QStringLiteral("Corner Market/food (2)"));
        ASSERT_GT(market, 0) << grid.toStdString();
        EXPECT_DOUBLE_EQ(At(market, 4), 400.00);
        EXPECT_EQ(market < FindRow(2, QStringLiteral("Landlord (3)")), entry == -2) << grid.toStdString();
        const long total = FindRow(2, QStringLiteral("Total"));
        ASSERT_GT(total, 0) << grid.toStdString();
        EXPECT_DOUBLE_EQ(At(total, 3), 3000.00);
        EXPECT_DOUBLE_EQ(At(total, 4), 1600.00);
        EXPECT_EQ(FindRow(2, QStringLiteral("Memo:")), 0) << grid.toStdString();
        const QStringList boxes = book.boxes().mid(before);
        if (entry == -2) {
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
            continue;
        }
        ASSERT_EQ(boxes.size(), 1) << boxes.join('\n').toStdString();
        EXPECT_TRUE(boxes.first().startsWith(QStringLiteral("The books are damaged where this report read them:")))
            << boxes.first().toStdString();
        EXPECT_TRUE(boxes.first().contains(QStringLiteral("leaves out payee 2 \"Corner Market\": read after the "
                                                          "payees it holds.")))
            << boxes.first().toStdString();

        ASSERT_TRUE(RunHandReport(7, 21)) << book.boxes().join('\n').toStdString();
        grid = DumpGrid();
        const long heading = FindRow(3, QStringLiteral("Corner Market/food  (2)"));
        ASSERT_GT(heading, FindRow(3, QStringLiteral("Landlord  (3)"))) << grid.toStdString();
        const long check = FindRow(1, QStringLiteral("101"));
        ASSERT_GT(check, heading) << grid.toStdString();
        EXPECT_DOUBLE_EQ(At(check, 6), 400.00);

        // The payee summary under an account's transactions (Groceries) keeps it too.
        ASSERT_TRUE(RunHandReport(6, 8, QStringLiteral("Groceries")));
        grid = DumpGrid();
        const long summary = FindRow(3, QStringLiteral("Summary by Payee/Payor"));
        ASSERT_GT(summary, 0) << grid.toStdString();
        const long line = FindLastRow(3, QStringLiteral("Corner Market/food (2)"));
        ASSERT_GT(line, summary) << grid.toStdString();
        EXPECT_DOUBLE_EQ(At(line, 6), 400.00);
    }
}

// A payee number above the payee index: one warning, and its amounts keep a line of their own in the payee summaries
// (they are not booked under "Memo:"); the Payee table does not hold it either, which the run's notice names.
TEST_P(TransactionEntries, PayeeOutsideTheIndexKeepsItsOwnLine) {
    HandBook book(GetParam());
    REQUIRE_BOOK(book);
    for (int n : {4, 5})
        ExecOnBook(book, QStringLiteral("INSERT INTO Transactions (Entity_No, Trans_No, Yr, Mth, Journal_No, Check_No, "
                                        "Pay_No, Trans_Date, Status, Amount, Account_No, Dis_No, InvMemo_No) VALUES (1, "
                                        "%1, 2008, 4, 2, 0, 99, '2008-04-0%1', 2, 10, 20, 0, 0)")
                             .arg(n));
    ASSERT_TRUE(RunHandReport(7, 18));
    QString grid = DumpGrid();
    const long line = FindRow(2, QStringLiteral("Payee 99 (not in index)"));
    ASSERT_GT(line, 0) << grid.toStdString();
    EXPECT_DOUBLE_EQ(At(line, 4), 20.00);
    EXPECT_EQ(FindRow(2, QStringLiteral("Memo:")), 0) << grid.toStdString();
    // The summary by type counts it with the payees: 400.00 + 1,200.00 + 20.00 of charges, and no memo payees.
    EXPECT_EQ(FindRow(1, QStringLiteral("Memo:")), 0) << grid.toStdString();
    const long byType = FindRow(2, QStringLiteral("Summary by Type"));
    ASSERT_GT(byType, 0);
    const long payees = FindLastRow(1, QStringLiteral("Payee"));
    ASSERT_GT(payees, byType) << grid.toStdString();
    EXPECT_DOUBLE_EQ(At(payees, 4), 1620.00);
    QStringList boxes = book.boxes();
    ASSERT_EQ(boxes.size(), 2) << boxes.join('\n').toStdString();
    EXPECT_EQ(boxes.first(), QStringLiteral("Payee ( 99) not in index.\r\nRun Rebuild Payee Index"));
    EXPECT_EQ(boxes.last(), QStringLiteral("The books are damaged where this report read them:\r\nPayee 99, which "
                                           "transactions of 2008 in \"Wren Hollow\" name, is not among the entity's "
                                           "payees: those transactions show no payee."));

    ASSERT_TRUE(RunHandReport(6, 8, QStringLiteral("Groceries")));
    grid = DumpGrid();
    const long summary = FindRow(3, QStringLiteral("Payee 99 (not in index)"));
    ASSERT_GT(summary, 0) << grid.toStdString();
    EXPECT_DOUBLE_EQ(At(summary, 6), 20.00);
    EXPECT_EQ(FindRow(3, QStringLiteral("Memo:")), 0);
}

}  // namespace
