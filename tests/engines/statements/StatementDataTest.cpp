// Loading the accounts of a statement: ownership weighting, the merge of accounts and Balances rows, report
// sections from the chart.
#include <gtest/gtest.h>

#include "app/AccountClasses.h"
#include "app/CommonArea.h"
#include "app/DateTexts.h"
#include "db/SqlExecutor.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"
#include "StatementBooks.h"
#include "engines/statements/StatementState.h"
#include "engines/statements/Statements.h"
#include "support/AccountRenumbering.h"

using namespace stmttest;
using stmttest::LastStep;
using statements::Memory;

namespace {

const QString kJanuary = QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec2005");

void Exec(const QString& sql) {
    platform::RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL(sql, rs, error, true);
    ASSERT_EQ(error, 0) << sql.toStdString();
}

int RunOwned(int jpgm, int jtitle, const QString& percent) {
    report::Grid().clear();
    report::SetUsedRowCount(0);
    std::array<QString, 13> ownership;
    ownership.fill(percent);
    return RunEntry(jpgm, jtitle, QStringLiteral("Owned"), true, ownership);
}

// A member owned 50 % shows half of every figure, and the net-worth section still foots: beginning 8,100.00 less
// the 2,000.00 of the years before, the years before, half of this year's 1,859.10.
TEST(StatementData, HalfOwnedMember) {
    StatementBook book(platform::Backend::Access);
    STMT_REQUIRE_BOOK(book);
    SetRunGlobals(1, 2005, 6, kJanuary, 61);
    GLOBAL.ICommon[27] = 512;  // cents
    ASSERT_EQ(RunOwned(61, 13, QStringLiteral("50%")), 0);
    const auto& c = Memory().c;
    EXPECT_DOUBLE_EQ(LastStep().tot.assets[6], 1192955);  // cents: 23,859.10 / 2
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("TOTAL ASSETS"), c.colBalance), 11929.55);
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("Net Worth-BEGINNING"), c.colBalance), 6100);
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("Net Income-PRIOR YEARS"), c.colBalance), 2000);
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("Net Income-CURRENT YEAR"), c.colBalance), 929.55);
    EXPECT_EQ(FindRow(c.colAccount, QStringLiteral("CHANGES IN ACCT BALANCES")), 0);
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("Total Net Worth (50%)"), c.colBalance), 9029.55);
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("Total LIABILITIES and Net Worth"), c.colBalance),
                     11929.55);
    // The opening sums are weighted like the rest: half of 22,000.00 of assets.
    EXPECT_DOUBLE_EQ(LastStep().tot.opening[0], 1100000);
    // Income statement: the cumulative income is weighted month by month.
    SetRunGlobals(1, 2005, 6, kJanuary, 60);
    ASSERT_EQ(RunOwned(60, 4, QStringLiteral("50%")), 0);
    EXPECT_DOUBLE_EQ(ValueOf(Memory().c.colAccount, QStringLiteral("NET INCOME (50%)"), Memory().c.colActualYtd), 930);
}

// Books without the special accounts -1 and 0 (and without account 1): the first real account, Checking, is still a
// line and in TOTAL ASSETS (23,859.10 at June, as in the full books; it was lost with the row the special names are
// read from, leaving 17,000).
TEST(StatementData, BooksWithoutTheSpecialAccountsKeepTheirFirstAccount) {
    StatementBook book(platform::Backend::Access);
    STMT_REQUIRE_BOOK(book);
    Exec(QStringLiteral("DELETE FROM Accounts WHERE Entity_No = 1 AND Account_No IN (-1, 0, 1)"));
    SetRunGlobals(1, 2005, 6, kJanuary, 61);
    ASSERT_EQ(RunStatement(61, 13), 0);
    const auto& c = Memory().c;
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("Checking"), c.colBalance), 6859);
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("TOTAL ASSETS"), c.colBalance), 23859);
}

// A Balances row without an account is skipped, an account without a Balances row reads zeros, and the accounts
// after them still get their own rows.
TEST(StatementData, MergeOfAccountsAndBalances) {
    StatementBook book(platform::Backend::Access);
    STMT_REQUIRE_BOOK(book);
    Exec(QStringLiteral("DELETE FROM Balances WHERE Entity_No = 1 AND Account_No = 3 AND Yr = 2005"));
    Exec(QStringLiteral("INSERT INTO Balances (Entity_No, Account_No, Yr, Balance0, Balance6) VALUES (1, 8, 2005, 1, 99)"));
    SetRunGlobals(1, 2005, 6, kJanuary, 61);
    ASSERT_EQ(RunStatement(61, 13), 0);
    const auto& c = Memory().c;
    EXPECT_EQ(FindRow(c.colAccount, QStringLiteral("Brokerage Cash")), 0);  // zero: no line
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("Stock Lot"), c.colBalance), 3000);
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("TOTAL ASSETS"), c.colBalance), 21859);
}

// Accounts numbered at the top of the numbers (Checking 2,147,483,647, the largest a book holds; the stock lot just
// below it; Food 10,000,000) report as they do with small numbers: the run tables hold the accounts the books have,
// found by number, where a table as long as the highest number failed to allocate (and the account index's number
// plus one overflowed). The balance sheet, the income statement and the cash flows (Checking is the cash account).
TEST(StatementData, LargeAccountNumbersReportAsSmallOnes) {
    StatementBook book(platform::Backend::Access);
    STMT_REQUIRE_BOOK(book);
    const struct {
        int jpgm, jtitle;
    } reports[] = {{61, 13}, {60, 4}, {60, 25}};
    auto runAll = [&] {
        std::vector<QString> grids;
        for (const auto& r : reports) {
            SetRunGlobals(1, 2005, 6, kJanuary, r.jpgm);
            EXPECT_EQ(RunStatement(r.jpgm, r.jtitle), 0) << r.jtitle;
            grids.push_back(DumpGrid());
        }
        return grids;
    };
    const std::vector<QString> before = runAll();
    const std::vector<std::pair<long, long>> moves = {{2, 2147483647}, {4, 2147483646}, {21, 10000000}};
    testsupport::RenumberAccounts([](const QString& sql) { Exec(sql); }, moves);
    const std::vector<QString> after = runAll();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_TRUE(before[0].contains(QStringLiteral("Checking"))) << before[0].toStdString();
    EXPECT_TRUE(before[1].contains(QStringLiteral("Food"))) << before[1].toStdString();
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(testsupport::WithOldNumbers(after[i], moves).toStdString(), before[i].toStdString())
            << "report " << reports[i].jtitle;
    }
}

// The run tables hold what the Balances row of the as-of month says of an account: its payment, and the price and
// valuation month of that month (those of other months are not taken); an account without a row holds zeros.
TEST(StatementData, RunTablesHoldPaymentPriceAndValuationMonth) {
    StatementBook book(platform::Backend::Access);
    STMT_REQUIRE_BOOK(book);
    Exec(QStringLiteral("UPDATE Balances SET Payment = 12.5, Price6 = 3.25, Eval_Date6 = '2005-06-30', Price5 = 9, "
                        "Eval_Date5 = '2005-05-31' WHERE Entity_No = 1 AND Account_No = 4 AND Yr = 2005"));  // Stock Lot
    Exec(QStringLiteral("DELETE FROM Balances WHERE Entity_No = 1 AND Account_No = 3 AND Yr = 2005"));
    SetRunGlobals(1, 2005, 6, kJanuary, 61);
    ASSERT_EQ(RunStatement(61, 13), 0);
    const statements::RunTables& r = LastStep().run;
    ASSERT_TRUE(r.has(4));
    const auto k = size_t(r.slot(4));
    EXPECT_DOUBLE_EQ(r.payment[k], 1250);  // cents
    EXPECT_DOUBLE_EQ(r.info[k][2], 3.25);  // a price, not cents
    EXPECT_EQ(r.dates[k][1], app::PackDateWord(30, 6, 5));
    ASSERT_TRUE(r.has(3));
    const auto none = size_t(r.slot(3));
    EXPECT_DOUBLE_EQ(r.payment[none], 0);
    EXPECT_DOUBLE_EQ(r.info[none][2], 0);
    EXPECT_EQ(r.dates[none][1], 0);
}

// The load's progress is the share of the highest account number, rounded (2 of 3 shows 67 %, not 66 %).
TEST(StatementData, LoadProgressIsRounded) {
    const struct {
        long rows, highest;
        int percent;
    } cases[] = {{2, 3, 67}, {1, 3, 33}, {1, 200, 1}, {1, 201, 0}, {5, 0, 100}, {7, 5, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(statements::ProgressPercentOfLoad(c.rows, c.highest), c.percent) << c.rows << "/" << c.highest;
}

// A report section above 13 is reported once while the program runs and counts as the default section.
TEST(StatementData, BadSectionReportedOnce) {
    StatementBook book(platform::Backend::Access);
    STMT_REQUIRE_BOOK(book);
    Exec(QStringLiteral("UPDATE COAIdx SET Pass = 15 WHERE Entity_No = 1 AND Index_No = 18"));  // Salary
    SetRunGlobals(1, 2005, 6, kJanuary, 60);
    ASSERT_EQ(RunStatement(60, 4), 0);
    EXPECT_EQ(book.boxes(), QStringList({QStringLiteral("Section #:  15\r\n not valid.\r\n\r\nUsing default section.")}));
    EXPECT_DOUBLE_EQ(ValueOf(Memory().c.colAccount, QStringLiteral("NET INCOME"), Memory().c.colActualYtd), 1859);
    ASSERT_EQ(RunStatement(60, 4), 0);
    EXPECT_TRUE(book.boxes().isEmpty());
}

// Sections from the chart: each section prints its own net income, the statement its total.
TEST(StatementData, IncomeStatementBySections) {
    StatementBook book(platform::Backend::Access);
    STMT_REQUIRE_BOOK(book);
    Exec(QStringLiteral("UPDATE COAIdx SET Pass = 2 WHERE Entity_No = 1 AND Index_No IN (19, 23)"));  // Interest, Food
    SetRunGlobals(1, 2005, 6, kJanuary, 60);
    GLOBAL.ICommon[51] = 128;  // no cumulative subtotals
    ASSERT_EQ(RunStatement(60, 4), 0);
    const auto& c = Memory().c;
    // Section 0: salary 6,000.00 less rent 3,000.00; section 2: interest 61.50 less food 1,202.40.
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("NET INCOME"), c.colActualYtd), 3000);
    const QString section2 = QStringLiteral("Net Income for: ") + LastStep().sSectionNames[2];
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, section2, c.colActualYtd), -1141);
    EXPECT_DOUBLE_EQ(report::GetCellValue(FindLastRow(c.colAccount, QStringLiteral("NET INCOME")), c.colActualYtd), 1859);
}

// Sections from the chart on a balance sheet: each section closes with its net equity, the statement with the net
// equity of all sections, in the one-period and in the 12-column layout. Section 2 holds the car (12,000.00) and the
// loan (5,000.00); section 0 the rest: 11,859.10 of assets less the 800.00 of the card.
TEST(StatementData, BalanceSheetBySections) {
    StatementBook book(platform::Backend::Access);
    STMT_REQUIRE_BOOK(book);
    Exec(QStringLiteral("UPDATE COAIdx SET Pass = 2 WHERE Entity_No = 1 AND Index_No IN (8, 13)"));  // Car, Loan
    SetRunGlobals(1, 2005, 6, kJanuary, 61);
    GLOBAL.ICommon[71] = 512;  // sections from the chart
    // The default section is named " (default)".
    const QString section0 = QStringLiteral("Net Equity for:  (default)");
    const QString section2 = statements::JoinCaption(QStringLiteral("Net Equity for: "), app::SectionCaption(2), {});
    ASSERT_EQ(RunStatement(61, 13), 0);
    const auto& c = Memory().c;
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, section0, c.colBalance), 11059);
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, section2, c.colBalance), 7000);
    EXPECT_DOUBLE_EQ(ValueOf(c.colAccount, QStringLiteral("TOTAL NET EQUITY"), c.colBalance), 18059);
    ASSERT_EQ(RunStatement(61, 8), 0);
    const auto& c12 = Memory().c;
    const long june = c12.colFirstMonth + 6;
    EXPECT_DOUBLE_EQ(ValueOf(c12.colAccount, section0, june), 11059);
    EXPECT_DOUBLE_EQ(ValueOf(c12.colAccount, section2, june), 7000);
    EXPECT_DOUBLE_EQ(ValueOf(c12.colAccount, QStringLiteral("TOTAL NET EQUITY"), june), 18059);
    EXPECT_DOUBLE_EQ(ValueOf(c12.colAccount, QStringLiteral("TOTAL NET EQUITY"), c12.colFirstMonth), 16200);
}

// An investment sold during the year: the basis balance sheet keeps it (it had a starting balance) with "-" as its
// bases; the cost basis balance sheet passes it over.
TEST(StatementData, SoldDuringTheYear) {
    StatementBook book(platform::Backend::Access);
    STMT_REQUIRE_BOOK(book);
    QStringList zero;
    for (int m = 1; m <= 12; ++m) zero << QStringLiteral("Balance%1 = 0").arg(m);
    Exec(QStringLiteral("UPDATE Balances SET ") + zero.join(u',') +
         QStringLiteral(" WHERE Entity_No = 1 AND Account_No = 4 AND Yr = 2005"));
    Exec(QStringLiteral("UPDATE Accounts SET Date_Acquired = '2003-02-10', Date_Sold = '2005-03-15' "
                        "WHERE Entity_No = 1 AND Account_No = 4"));
    SetRunGlobals(1, 2005, 6, kJanuary, 61);
    ASSERT_EQ(RunStatement(61, 17), 0);
    const auto& c = Memory().c;
    const long row = FindRow(c.colAccount, QStringLiteral("Stock Lot"));
    ASSERT_GT(row, 0);
    EXPECT_EQ(report::GetCellText(row, c.colBasisOrBudget), QStringLiteral("-"));
    EXPECT_EQ(report::GetCellText(row, c.colTaxBasis), QStringLiteral("-"));
    EXPECT_DOUBLE_EQ(report::GetCellValue(row, c.colMarketValue), 3000);  // the value at the start of the year
    ASSERT_EQ(RunStatement(61, 16), 0);
    EXPECT_EQ(FindRow(Memory().c.colAccount, QStringLiteral("Stock Lot")), 0);
}

}  // namespace
