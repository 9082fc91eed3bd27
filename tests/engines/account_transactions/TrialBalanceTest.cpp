// Group 6 on the hand-worked books of HandBooks.h, run the way the selection dialog runs it, on SQLite and MariaDB:
// the summary and detail trial balances with their closing lines, the export layout and the account listings.
#include <gtest/gtest.h>

#include <QThread>

#include <memory>
#include <utility>
#include <vector>

#include "../GridRows.h"
#include "HandBooks.h"
#include "app/CommonArea.h"
#include "app/Progress.h"
#include "db/BooksPagesCheck.h"
#include "db/WriteTransactions.h"
#include "generator/BookDatabase.h"
#include "platform/ReportGrid.h"
#include "platform/ScriptedUiService.h"
#include "report/ReportGridInterface.h"
#include "support/AccountRenumbering.h"

using enginetest::DumpGrid;
using enginetest::FindLastRow;
using enginetest::FindRow;
using handbooks::ExecOnBook;
using handbooks::HandBook;
using handbooks::RunHandReport;

namespace {

class TrialBalance : public testing::TestWithParam<platform::Backend> {};

INSTANTIATE_TEST_SUITE_P(Backends, TrialBalance, testing::Values(platform::Backend::Access, platform::Backend::MySql),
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

// Summary layout (entity run): 1 Account, 2 Beginning, 3 mark, 4 Change, 5 mark, 6 Activity, 7 mark, 8 Ending, 9 mark.
constexpr long kName = 1, kBegin = 2, kChange = 4, kActivity = 6, kEnd = 8;

bool AnyMark() {
    for (long r = 1; r <= report::GetUsedRowCount(); ++r)
        for (long col : {3, 5, 7, 9})
            if (Text(r, col) == QStringLiteral("*")) return true;
    return false;
}

// Checking 1,000.00 / activity 1,400.00 / 2,400.00, Salary -3,000.00; the account activities sum to 0.00; the
// closing checks are all zero, so the last TOTAL row is 0.00 four times and nothing is marked.
TEST_P(TrialBalance, SummaryTrialBalanceBalances) {
    HandBook book(GetParam());
    REQUIRE_BOOK(book);
    ASSERT_TRUE(RunHandReport(6, 9)) << book.boxes().join('\n').toStdString();
    const QString grid = DumpGrid();
    const long checking = FindRow(kName, QStringLiteral("Checking (2)"));
    ASSERT_GT(checking, 0) << grid.toStdString();
    EXPECT_DOUBLE_EQ(At(checking, kBegin), 1000.00);
    EXPECT_DOUBLE_EQ(At(checking, kActivity), 1400.00);
    EXPECT_DOUBLE_EQ(At(checking, kChange), 0.00);
    EXPECT_DOUBLE_EQ(At(checking, kEnd), 2400.00);
    const long salary = FindRow(kName, QStringLiteral("Salary (10)"));
    ASSERT_GT(salary, 0);
    EXPECT_DOUBLE_EQ(At(salary, kEnd), -3000.00);
    EXPECT_DOUBLE_EQ(At(salary, kActivity), -3000.00);
    double activity = 0;
    for (const char* name : {"Checking (2)", "Salary (10)", "Groceries (20)", "Rent (21)"})
        activity += At(FindRow(kName, QString::fromLatin1(name)), kActivity);
    EXPECT_NEAR(activity, 0.0, 1e-9);
    EXPECT_GT(FindRow(kName, QStringLiteral("ASSETS(+)")), 0) << grid.toStdString();
    EXPECT_GT(FindRow(kName, QStringLiteral("Net Worth-Beginning(-)")), 0);
    EXPECT_DOUBLE_EQ(At(FindRow(kName, QStringLiteral("Net Worth-Beginning(-)")), kBegin), -1000.00);
    EXPECT_DOUBLE_EQ(At(FindRow(kName, QStringLiteral("Net Income-Current Year(-)")), kEnd), -1400.00);
    const long total = FindLastRow(kName, QStringLiteral("TOTAL"));
    ASSERT_GT(total, 0) << grid.toStdString();
    for (long col : {kBegin, kChange, kActivity, kEnd}) {
        EXPECT_EQ(report::Grid().displayText(int(total), int(col)), QStringLiteral(".00")) << col;
        EXPECT_DOUBLE_EQ(At(total, col), 0.0);
    }
    EXPECT_FALSE(AnyMark()) << grid.toStdString();
    EXPECT_EQ(FindRow(kName, QStringLiteral("* Note: Accounts Are Out of Balance")), 0);
    EXPECT_TRUE(book.boxes().isEmpty());
}

// The period's activity per account, summed from the transactions and their lines in one pass: a transaction of
// status 0 moves nothing (check 105 of 70.00 to Rent); a split deposit of 100.00 into Checking (lines Salary -60.00
// and Groceries -40.00) adds the whole 100.00 to Checking once and each line to its own account; two checks of 5.00
// to account 999, which the Accounts table holds but the account index and the chart have lost: the trial balance
// walks the chart, so the account stays out of it, and the run's notice names both losses once.
// Checking 1,400.00 + 100.00 - 10.00 = 1,490.00; Salary -3,000.00 - 60.00; Groceries 400.00 - 40.00; Rent 1,200.00.
TEST_P(TrialBalance, ActivitySumsTheTransactionsAndTheirLines) {
    HandBook book(GetParam());
    REQUIRE_BOOK(book);
    const QString txn = QStringLiteral(
        "INSERT INTO Transactions (Entity_No, Trans_No, Yr, Mth, Journal_No, Check_No, Pay_No, Trans_Date, Status, "
        "Amount, Account_No, Dis_No, InvMemo_No) VALUES ");
    ExecOnBook(book, txn + QStringLiteral("(1, 11, 2008, 2, 2, 105, 3, '2008-02-10', 0, 70, 21, 0, 0)"));
    ExecOnBook(book, txn + QStringLiteral("(1, 12, 2008, 4, 2, -2, 1, '2008-04-15', 2, 100, 2, 51, 0)"));
    ExecOnBook(book, QStringLiteral("INSERT INTO Accounts (Entity_No, Account_No, Account_Name, Account_Code, "
                                    "Format_Type, Account_Desc) VALUES (1, 999, 'Lost', 500, 1, '')"));
    ExecOnBook(book, txn + QStringLiteral("(1, 13, 2008, 5, 2, 106, 3, '2008-05-02', 2, 5, 999, 0, 0)"));
    ExecOnBook(book, txn + QStringLiteral("(1, 14, 2008, 5, 2, 107, 3, '2008-05-03', 2, 5, 999, 0, 0)"));
    const QString line = QStringLiteral(
        "INSERT INTO Distributions (Entity_No, Dis_No, Yr, Trans_No, Line_No, Account_No, Memos, Amount, Dis_Ptr) "
        "VALUES ");
    ExecOnBook(book, line + QStringLiteral("(1, 51, 2008, 12, 1, 10, '', -60, 52)"));
    ExecOnBook(book, line + QStringLiteral("(1, 52, 2008, 12, 2, 20, '', -40, 0)"));
    ASSERT_TRUE(RunHandReport(6, 9)) << book.boxes().join('\n').toStdString();
    const QString grid = DumpGrid();
    const std::vector<std::pair<const char*, double>> expected = {
        {"Checking (2)", 1490.00}, {"Salary (10)", -3060.00}, {"Groceries (20)", 360.00}, {"Rent (21)", 1200.00}};
    for (const auto& [name, activity] : expected) {
        const long row = FindRow(kName, QString::fromLatin1(name));
        ASSERT_GT(row, 0) << name << "\n" << grid.toStdString();
        EXPECT_DOUBLE_EQ(At(row, kActivity), activity) << name;
    }
    EXPECT_EQ(FindRow(kName, QStringLiteral("Lost (999)")), 0) << grid.toStdString();
    const QStringList boxes = book.boxes();
    ASSERT_EQ(boxes.size(), 1) << boxes.join('\n').toStdString();
    EXPECT_EQ(boxes[0], QStringLiteral("The books are damaged where this report read them:\r\n"
                                       "The account index of \"Wren Hollow\" leaves out account 999 \"Lost\": read after "
                                       "the accounts it holds.\r\n"
                                       "The chart of accounts of \"Wren Hollow\" has no line for account 999 \"Lost\": "
                                       "the reports that walk the chart leave it out.\r\n"
                                       "Account 999 \"Lost\" of \"Wren Hollow\" has no Balances row for 2008, though it "
                                       "holds transactions of 2008: its 2008 balances read as .00."));
}

// Accounts numbered at the top of the numbers (Checking 2,147,483,647, the largest a book holds; Groceries
// 10,000,000) list as they do with small numbers: the activity is kept by the accounts posted to, not in a table as
// long as the highest number (which took gigabytes and a minute, and then failed).
TEST_P(TrialBalance, LargeAccountNumbersListAsSmallOnes) {
    HandBook book(GetParam());
    REQUIRE_BOOK(book);
    ASSERT_TRUE(RunHandReport(6, 9)) << book.boxes().join('\n').toStdString();
    const QString before = DumpGrid();
    ASSERT_GT(FindRow(kName, QStringLiteral("Checking (2)")), 0) << before.toStdString();
    const std::vector<std::pair<long, long>> moves = {{2, 2147483647}, {20, 10000000}};
    testsupport::RenumberAccounts([&](const QString& sql) { ExecOnBook(book, sql); }, moves);
    ASSERT_TRUE(RunHandReport(6, 9)) << book.boxes().join('\n').toStdString();
    const QString after = DumpGrid();
    EXPECT_GT(FindRow(kName, QStringLiteral("Checking (2147483647)")), 0) << after.toStdString();
    EXPECT_DOUBLE_EQ(At(FindRow(kName, QStringLiteral("Checking (2147483647)")), kActivity), 1400.00);
    EXPECT_EQ(testsupport::WithOldNumbers(after, moves).toStdString(), before.toStdString());
}

// An expense's year-end balance raised by 10.00 without a transaction: the net-income record no longer agrees
// with the income and expense accounts, so the ending checks are marked and the note rows follow.
TEST_P(TrialBalance, OutOfBalanceBooksAreMarked) {
    HandBook book(GetParam());
    REQUIRE_BOOK(book);
    handbooks::ExecOnBook(book, QStringLiteral("UPDATE Balances SET Balance12 = Balance12 + 10 WHERE Entity_No = 1 "
                                               "AND Account_No = 20 AND Yr = 2008"));
    ASSERT_TRUE(RunHandReport(6, 9));
    const QString grid = DumpGrid();
    EXPECT_TRUE(AnyMark()) << grid.toStdString();
    const long net = FindRow(kName, QStringLiteral("Net Income-Current Year(-)"));
    EXPECT_EQ(Text(net, kEnd + 1), QStringLiteral("*")) << grid.toStdString();
    EXPECT_GT(FindRow(kName, QStringLiteral("* Note: Accounts Are Out of Balance")), 0) << grid.toStdString();
    EXPECT_GT(FindRow(kName, QStringLiteral("Use Utilities for Test & Correct Files")), 0);
    const long total = FindLastRow(kName, QStringLiteral("TOTAL"));
    EXPECT_DOUBLE_EQ(At(total, kEnd), 10.00);
}

// Account 1 with activity: the closing lines carry it into the equity section, so it is no line of its class and the
// books still balance (counted in both, its activity would be counted twice).
TEST_P(TrialBalance, AccountOneBelongsToTheClosingLines) {
    HandBook book(GetParam(), {}, true);
    REQUIRE_BOOK(book);
    for (int report : {9, 10}) {
        ASSERT_TRUE(RunHandReport(6, report)) << report;
        const QString grid = DumpGrid();
        const long name = report == 9 ? kName : 3;
        const long draws = FindRow(name, report == 9 ? QStringLiteral("Owner's Draws") : QStringLiteral("Owner's Draws (1)"));
        ASSERT_GT(draws, 0) << grid.toStdString();
        EXPECT_GT(draws, FindRow(name, QStringLiteral("Net Income-Current Year(-)"))) << grid.toStdString();
        EXPECT_EQ(FindLastRow(name, report == 9 ? QStringLiteral("Owner's Draws") : QStringLiteral("Owner's Draws (1)")),
                  draws);
        const long total = FindLastRow(name, QStringLiteral("TOTAL"));
        ASSERT_GT(total, 0);
        const std::vector<long> cols = report == 9 ? std::vector<long>{kBegin, kChange, kActivity, kEnd}
                                                   : std::vector<long>{5, 6, 7, 8};
        for (long col : cols) EXPECT_DOUBLE_EQ(At(total, col), 0.0) << report << " " << col << "\n" << grid.toStdString();
        EXPECT_EQ(FindRow(name, QStringLiteral("* Note: Accounts Are Out of Balance")), 0) << grid.toStdString();
    }
    ASSERT_TRUE(RunHandReport(6, 9));
    EXPECT_DOUBLE_EQ(At(FindRow(kName, QStringLiteral("Owner's Draws")), kActivity), 500.00);
    EXPECT_DOUBLE_EQ(At(FindRow(kName, QStringLiteral("Checking (2)")), kEnd), 1900.00);
}

// An account qualifier limits the listings and makes the trial balance partial: no prior years' line, and the
// equity total names the qualifier.
TEST_P(TrialBalance, QualifierLimitsTheAccounts) {
    HandBook book(GetParam());
    REQUIRE_BOOK(book);
    handbooks::ExecOnBook(book, QStringLiteral("UPDATE Accounts SET Account_Name = 'Groceries/Home' WHERE Entity_No = 1 "
                                               "AND Account_No = 20"));
    GLOBAL.sAcctQual = QStringLiteral("Home");
    const bool listed = RunHandReport(6, 56);
    const QString listing = DumpGrid();
    const bool summed = RunHandReport(6, 9);
    const QString trial = DumpGrid();
    GLOBAL.sAcctQual.clear();
    ASSERT_TRUE(listed && summed) << book.boxes().join('\n').toStdString();
    EXPECT_TRUE(listing.contains(QStringLiteral("Groceries/Home (20)"))) << listing.toStdString();
    EXPECT_FALSE(listing.contains(QStringLiteral("Rent (21)"))) << listing.toStdString();
    EXPECT_FALSE(listing.contains(QStringLiteral("Beginning Balance |  | 1000"))) << listing.toStdString();
    EXPECT_FALSE(trial.contains(QStringLiteral("Salary (10)"))) << trial.toStdString();
    EXPECT_EQ(enginetest::FindRow(kName, QStringLiteral("Net Income-Prior Years(-)")), 0) << trial.toStdString();
    EXPECT_TRUE(trial.contains(QStringLiteral("TOTAL Net Worth(-)"))) << trial.toStdString();
}

// Report 10: Checking's transactions in the shared Activity column, credits negated, and its Total.
TEST_P(TrialBalance, DetailTrialBalanceListsActivity) {
    HandBook book(GetParam());
    REQUIRE_BOOK(book);
    ASSERT_TRUE(RunHandReport(6, 10)) << book.boxes().join('\n').toStdString();
    const QString grid = DumpGrid();
    // Detail layout: 1 ID, 2 Date, 3 Payee/Payor, 4 Status, 5 Begin, 6 Change, 7 Activity, 8 Ending.
    const long checking = FindRow(3, QStringLiteral("Checking (2)"));
    ASSERT_GT(checking, 0) << grid.toStdString();
    EXPECT_DOUBLE_EQ(At(checking, 5), 1000.00);
    EXPECT_DOUBLE_EQ(At(checking + 1, 7), 3000.00) << grid.toStdString();
    EXPECT_DOUBLE_EQ(At(checking + 2, 7), -400.00);
    EXPECT_EQ(Text(checking + 2, 1), QStringLiteral("101"));
    EXPECT_EQ(Text(checking + 3, 1), QStringLiteral("memo"));
    EXPECT_DOUBLE_EQ(At(checking + 4, 7), -1200.00);
    const long total = FindRow(3, QStringLiteral("Total"));
    ASSERT_EQ(total, checking + 5) << grid.toStdString();
    EXPECT_DOUBLE_EQ(At(total, 7), 1400.00);
    EXPECT_DOUBLE_EQ(At(total, 8), 2400.00);
    const long last = FindLastRow(3, QStringLiteral("TOTAL"));
    ASSERT_GT(last, 0);
    for (long col : {5, 6, 7, 8}) EXPECT_DOUBLE_EQ(At(last, col), 0.0) << col << "\n" << grid.toStdString();
}

// Report 12: one row per account, the key "0####-0####", the name and the ending balance; no captions.
// The group and category options of the summary walk leave the export as it is: none of their lines has a key.
TEST_P(TrialBalance, ExportLayoutKeys) {
    HandBook book(GetParam());
    REQUIRE_BOOK(book);
    handbooks::SetHandOptions(book, 6, {{"TrialGroupNames"}, {"TrialGroupTotals"}, {"TrialCategoryNames"},
                                        {"TrialCategorySubtotals"}});
    ASSERT_TRUE(RunHandReport(6, 12));
    const QString grid = DumpGrid();
    ASSERT_EQ(report::GetUsedRowCount(), 4) << grid.toStdString();
    EXPECT_EQ(Text(1, 1), QStringLiteral("00102-00002"));
    EXPECT_EQ(Text(1, 2), QStringLiteral("Checking (2)"));
    EXPECT_DOUBLE_EQ(At(1, 3), 2400.00);
    EXPECT_EQ(Text(2, 1), QStringLiteral("20110-00010"));
    EXPECT_DOUBLE_EQ(At(2, 3), -3000.00);
    EXPECT_EQ(Text(4, 1), QStringLiteral("30120-00021"));
    EXPECT_TRUE(report::Grid().rowHidden(0));
}

// Report 8: the 400.00 check is a debit of Groceries and a credit of Checking, under Checking's register; the
// section ends with the side totals, the ending balance and the summary by payee.
TEST_P(TrialBalance, OneAccountListingSides) {
    HandBook book(GetParam());
    REQUIRE_BOOK(book);
    // Listing layout: 1 number, 2 Date, 3 Payee/Payor, 4 Status, 5 *, 6 debit side, 7 credit side.
    ASSERT_TRUE(RunHandReport(6, 8, QStringLiteral("Groceries"))) << book.boxes().join('\n').toStdString();
    QString grid = DumpGrid();
    long check = FindRow(1, QStringLiteral("101"));
    ASSERT_GT(check, 0) << grid.toStdString();
    EXPECT_DOUBLE_EQ(At(check, 6), 400.00);
    EXPECT_TRUE(Text(check, 7).isEmpty());
    EXPECT_EQ(Text(check, 3), QStringLiteral("Corner Market/food  (2)"));
    EXPECT_EQ(Text(check - 1, 3), QStringLiteral("Checking (2)"));  // the register heading
    EXPECT_EQ(Text(check + 1, 1), QStringLiteral("memo"));
    EXPECT_EQ(Text(check + 1, 3), QStringLiteral("weekly shop"));
    const long ending = FindRow(3, QStringLiteral("Ending Balance"));
    ASSERT_GT(ending, 0) << grid.toStdString();
    EXPECT_DOUBLE_EQ(At(ending, 6), 400.00);
    EXPECT_GT(FindRow(3, QStringLiteral("Summary by Payee/Payor")), 0);

    ASSERT_TRUE(RunHandReport(6, 8, QStringLiteral("Checking")));
    grid = DumpGrid();
    check = FindRow(1, QStringLiteral("101"));
    ASSERT_GT(check, 0) << grid.toStdString();
    EXPECT_DOUBLE_EQ(At(check, 7), 400.00);
    EXPECT_TRUE(Text(check, 6).isEmpty());
    const long begin = FindRow(3, QStringLiteral("Beginning Balance"));
    EXPECT_DOUBLE_EQ(At(begin, 6), 1000.00);
    EXPECT_DOUBLE_EQ(At(FindRow(3, QStringLiteral("Ending Balance")), 6), 2400.00);
    EXPECT_EQ(FindRow(3, QStringLiteral("Changes in Account Balances")), 0) << grid.toStdString();
}

// Report 8 reads the Balances row of the account it lists (and of the accounts its lines name), not the year's rows
// of every account; what a read of every row named is named all the same: an account without its row of the year
// (Groceries, which holds transactions of 2008; its 2008 balances read as .00), or a year without a row at all
// (Checking's stored balances then read as .00, at the beginning and at the end).
TEST_P(TrialBalance, OneAccountListingReadsTheBalancesOfTheAccountsItShows) {
    const struct {
        const char* lost;   // the Balances rows deleted
        double begin, end;  // Checking's beginning and ending balance
        const char* named;  // in the box after the run
    } cases[] = {
        {"Account_No = 20", 1000.00, 2400.00,
         "Account 20 \"Groceries\" of \"Wren Hollow\" has no Balances row for 2008, though it holds transactions of "
         "2008: its 2008 balances read as .00."},
        {"Yr = 2008", 0.00, 0.00, "No balances are stored for 2008 in \"Wren Hollow\": the year's balances open at .00."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lost);
        HandBook book(GetParam());
        REQUIRE_BOOK(book);
        ExecOnBook(book, QStringLiteral("DELETE FROM Balances WHERE Entity_No = 1 AND Yr = 2008 AND ") +
                             QString::fromLatin1(c.lost));
        QStringList balanceReads;
        db::SetStatementWatch([&](const QString& statement) {
            if (statement.contains(QStringLiteral("FROM Balances"))) balanceReads << statement;
        });
        const bool ran = RunHandReport(6, 8, QStringLiteral("Checking"));
        db::SetStatementWatch({});
        ASSERT_TRUE(ran) << book.boxes().join('\n').toStdString();
        const QString grid = DumpGrid();
        EXPECT_DOUBLE_EQ(At(FindRow(3, QStringLiteral("Beginning Balance")), 6), c.begin) << grid.toStdString();
        EXPECT_DOUBLE_EQ(At(FindRow(3, QStringLiteral("Ending Balance")), 6), c.end) << grid.toStdString();
        for (const QString& read : balanceReads)
            EXPECT_FALSE(read.contains(QStringLiteral("Account_No > 0 AND Yr = 2008 ORDER BY"))) << read.toStdString();
        EXPECT_TRUE(book.boxes().join('\n').contains(QString::fromLatin1(c.named))) << book.boxes().join('\n').toStdString();
    }
}

// Report 8 reads the accounts its lines name, by number, not every account of the entity, and names each all the
// same. With the draws: the register of Owner's Draws (1) holds check 104 alone, 500.00 entered in Checking's register
// without payee, so its heading is the register "Checking (2)" and its payee text the transfer "Transfer from Checking
// (2)" (a debit of the equity account: 500.00 on the debit side).
TEST_P(TrialBalance, OneAccountListingNamesTheAccountsOfItsLinesWithoutReadingEveryAccount) {
    HandBook book(GetParam(), {}, true);
    REQUIRE_BOOK(book);
    QStringList everyAccount;
    db::SetStatementWatch([&](const QString& statement) {
        if (statement.contains(QStringLiteral("FROM Accounts WHERE Entity_No = 1 AND Account_No > 0 ORDER BY")))
            everyAccount << statement;
    });
    const bool ran = RunHandReport(6, 8, QStringLiteral("Owner's Draws"));
    db::SetStatementWatch({});
    ASSERT_TRUE(ran) << book.boxes().join('\n').toStdString();
    const QString grid = DumpGrid();
    const long check = FindRow(1, QStringLiteral("104"));
    ASSERT_GT(check, 0) << grid.toStdString();
    EXPECT_EQ(Text(check, 3), QStringLiteral("Transfer from Checking (2)")) << grid.toStdString();
    EXPECT_EQ(Text(check - 1, 3), QStringLiteral("Checking (2)")) << grid.toStdString();
    EXPECT_DOUBLE_EQ(At(check, 6), 500.00);
    EXPECT_TRUE(everyAccount.isEmpty()) << everyAccount.join('\n').toStdString();
}

// Which accounts hold no Balances row of the year is remembered for the books file as it is: a later run, in this
// process or a later one, reads neither the accounts' numbers nor the year's Balances rows' numbers, and names the
// account without its row (Groceries, whose row is deleted) as the first run does.
TEST_P(TrialBalance, OneAccountListingRemembersTheAccountsWithoutTheirRowForUnchangedBooks) {
    if (GetParam() != platform::Backend::Access) GTEST_SKIP() << "books on a server remember nothing";
    HandBook book(GetParam());
    REQUIRE_BOOK(book);
    ExecOnBook(book, QStringLiteral("DELETE FROM Balances WHERE Entity_No = 1 AND Yr = 2008 AND Account_No = 20"));
    QThread::msleep(2100);  // a file is remembered once a later change must move its times
    db::ForgetCheckedBooks();
    const QString named = QStringLiteral(
        "Account 20 \"Groceries\" of \"Wren Hollow\" has no Balances row for 2008, though it holds transactions of "
        "2008: its 2008 balances read as .00.");
    for (const char* when : {"first run", "later run", "later process"}) {
        const QString run = QString::fromLatin1(when);
        SCOPED_TRACE(run.toStdString());
        if (run == QStringLiteral("later process")) db::ForgetCheckedBooks();
        QStringList numberReads;
        db::SetStatementWatch([&](const QString& statement) {
            if (statement.endsWith(QStringLiteral("WHERE Entity_No = 1 AND Yr = 2008 AND Account_No > 0")) ||
                statement.endsWith(QStringLiteral("FROM Accounts WHERE Entity_No = 1 AND Account_No > 0")))
                numberReads << statement;
        });
        const bool ran = RunHandReport(6, 8, QStringLiteral("Checking"));
        db::SetStatementWatch({});
        const QString boxes = book.boxes().join('\n');
        ASSERT_TRUE(ran) << boxes.toStdString();
        EXPECT_TRUE(boxes.contains(named)) << boxes.toStdString();
        EXPECT_EQ(numberReads.isEmpty(), run != QStringLiteral("first run")) << numberReads.join('\n').toStdString();
        EXPECT_DOUBLE_EQ(At(FindRow(3, QStringLiteral("Ending Balance")), 6), 2400.00);
    }
}

// An account's lines come by month, then transaction number, whatever order the numbers were given in; a split
// transaction's memo goes with the line it follows in line order, even when the lines were stored the other way
// round. Added: check 109 to Groceries in January (numbered after the February check 101) and the March split check
// 108 with lines 1 Groceries 30.00, 2 memo "for groceries", 3 Rent 20.00, 4 memo "for rent", stored last line first.
TEST_P(TrialBalance, ListingTakesLinesByMonthThenNumberAndLineOrder) {
    HandBook book(GetParam());
    REQUIRE_BOOK(book);
    const QString txn = QStringLiteral(
        "INSERT INTO Transactions (Entity_No, Trans_No, Yr, Mth, Journal_No, Check_No, Pay_No, Trans_Date, Status, "
        "Amount, Account_No, Dis_No, InvMemo_No) VALUES ");
    ExecOnBook(book, txn + QStringLiteral("(1, 9, 2008, 1, 2, 109, 2, '2008-01-20', 2, 10, 20, 0, 0)"));
    ExecOnBook(book, txn + QStringLiteral("(1, 8, 2008, 3, 2, 108, 2, '2008-03-10', 2, 50, 2, 2, 0)"));
    const QString line = QStringLiteral(
        "INSERT INTO Distributions (Entity_No, Dis_No, Yr, Trans_No, Line_No, Account_No, Memos, Amount, Dis_Ptr) "
        "VALUES ");
    // Each line's Dis_Ptr names the next line of the chain by its Dis_No, its sign the next line's kind.
    ExecOnBook(book, line + QStringLiteral("(1, -2, 2008, 8, 4, 0, 'for rent', 0, 0)"));
    ExecOnBook(book, line + QStringLiteral("(1, 2, 2008, 8, 3, 21, '', 20, -2)"));
    ExecOnBook(book, line + QStringLiteral("(1, -1, 2008, 8, 2, 0, 'for groceries', 0, 2)"));
    ExecOnBook(book, line + QStringLiteral("(1, 1, 2008, 8, 1, 20, '', 30, -1)"));
    ASSERT_TRUE(RunHandReport(6, 8, QStringLiteral("Groceries"))) << book.boxes().join('\n').toStdString();
    const QString grid = DumpGrid();
    const long jan = FindRow(1, QStringLiteral("109")), feb = FindRow(1, QStringLiteral("101")),
               mar = FindRow(1, QStringLiteral("108"));
    ASSERT_GT(jan, 0) << grid.toStdString();
    EXPECT_LT(jan, feb) << grid.toStdString();
    EXPECT_LT(feb, mar) << grid.toStdString();
    EXPECT_DOUBLE_EQ(At(mar, 6), 30.00) << grid.toStdString();
    EXPECT_EQ(Text(mar + 1, 1), QStringLiteral("memo"));
    EXPECT_EQ(Text(mar + 1, 3), QStringLiteral("for groceries")) << grid.toStdString();
    EXPECT_EQ(FindRow(3, QStringLiteral("for rent")), 0) << grid.toStdString();
}

// The options by name: class names left justified rather than centred; the listing sorted by amount (Checking's
// lines: the 400.00 check 101 with its memo, the 1,200.00 check 102, then the 3,000.00 deposit of January, which
// comes first by month).
TEST_P(TrialBalance, ClassNamesAndSortByName) {
    HandBook book(GetParam());
    REQUIRE_BOOK(book);
    ASSERT_TRUE(RunHandReport(6, 9));
    long assets = FindRow(kName, QStringLiteral("ASSETS(+)"));
    ASSERT_GT(assets, 0) << DumpGrid().toStdString();
    EXPECT_EQ(report::Grid().alignment(int(assets), int(kName)), platform::AlignCenterTop);
    ASSERT_TRUE(RunHandReport(6, 8, QStringLiteral("Checking")));
    EXPECT_LT(FindRow(2, QStringLiteral("Jan 15 08")), FindRow(1, QStringLiteral("101"))) << DumpGrid().toStdString();

    handbooks::SetHandOptions(book, 6, {{"ClassNamesLeft"}, {"FirstSortAmount"}});
    ASSERT_TRUE(RunHandReport(6, 9));
    assets = FindRow(kName, QStringLiteral("ASSETS(+)"));
    ASSERT_GT(assets, 0) << DumpGrid().toStdString();
    EXPECT_NE(report::Grid().alignment(int(assets), int(kName)), platform::AlignCenterTop);
    ASSERT_TRUE(RunHandReport(6, 8, QStringLiteral("Checking")));
    const QString grid = DumpGrid();
    const long first = FindRow(1, QStringLiteral("101")), second = FindRow(1, QStringLiteral("102")),
               deposit = FindRow(2, QStringLiteral("Jan 15 08"));
    ASSERT_GT(first, 0) << grid.toStdString();
    EXPECT_LT(first, second) << grid.toStdString();
    EXPECT_LT(second, deposit) << grid.toStdString();

    // The second sort chosen alone sorts as well: 400.00, 1,200.00, then the deposit of 3,000.00.
    handbooks::SetHandOptions(book, 6, {{"SecondSortAmount"}});
    ASSERT_TRUE(RunHandReport(6, 8, QStringLiteral("Checking")));
    const QString secondGrid = DumpGrid();
    const long check101 = FindRow(1, QStringLiteral("101")), check102 = FindRow(1, QStringLiteral("102")),
               salary = FindRow(2, QStringLiteral("Jan 15 08"));
    ASSERT_GT(check101, 0) << secondGrid.toStdString();
    EXPECT_LT(check101, check102) << secondGrid.toStdString();
    EXPECT_LT(check102, salary) << secondGrid.toStdString();
}

// Report 56 lists every account with activity; report 53 only the expense accounts.
TEST_P(TrialBalance, MultiAccountListingRanges) {
    HandBook book(GetParam());
    REQUIRE_BOOK(book);
    ASSERT_TRUE(RunHandReport(6, 56));
    QString grid = DumpGrid();
    for (const char* title : {"Checking (2)", "Salary (10)", "Groceries (20)", "Rent (21)"})
        EXPECT_GT(FindRow(3, QString::fromLatin1(title)), 0) << title << "\n" << grid.toStdString();
    ASSERT_TRUE(RunHandReport(6, 53));
    grid = DumpGrid();
    EXPECT_EQ(FindRow(3, QStringLiteral("Salary (10)")), 0) << grid.toStdString();
    EXPECT_GT(FindRow(3, QStringLiteral("Rent (21)")), 0) << grid.toStdString();
}

// Report 8 takes the Cancel of the progress window between its account's transactions (the window shows no text
// there, only how far it has read): the listing stops after the first of Checking's three lines, without the
// section's totals, and the run ends as stopped.
class CancelAtTheListingsProgress : public platform::RecordedProgressWindow {
public:
    void setLine(int index, const QString& text) override {
        RecordedProgressWindow::setLine(index, text);
        if (index == 2 && text.isEmpty()) cancel();
    }
};

class CancellingListingUi : public platform::ScriptedUiService {
public:
    std::unique_ptr<platform::ProgressWindow> createProgressWindow() override {
        return std::make_unique<CancelAtTheListingsProgress>();
    }
};

TEST(OneAccountListing, CancelBetweenTransactionsStopsTheListing) {
    HandBook book(platform::Backend::Access);
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    platform::setUi(std::make_unique<CancellingListingUi>());
    app::ResetProgressForTests();
    EXPECT_FALSE(RunHandReport(6, 8, QStringLiteral("Checking")));
    const QString grid = DumpGrid();
    EXPECT_EQ(FindRow(1, QStringLiteral("102")), 0) << grid.toStdString();
    EXPECT_EQ(FindRow(3, QStringLiteral("Ending Balance")), 0) << grid.toStdString();
    app::ResetProgressForTests();
}

}  // namespace
