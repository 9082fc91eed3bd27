// Summary, consolidated, consolidating and multi-year statements, run the way the selection dialog runs them (the
// report run loop over the family or entity, with the registered engines) on the family of two of FamilyBooks.h.
// Cents are on in the family books, so every figure is checked to the cent.
#include <gtest/gtest.h>
#include "../GoldenRuns.h"
#include <QUuid>
#include <QSqlQuery>
#include <QSqlDatabase>
#include <QDir>

#include <QProcess>
#include <map>

#include "FamilyBooks.h"
#include "StatementBooks.h"
#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/FiscalCalendar.h"
#include "platform/GridToolkit.h"
#include "platform/ReportGrid.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"
#include "report/ReportRun.h"
#include "report/TotalsCheck.h"
#include "engines/statements/StatementState.h"
#include "engines/statements/Statements.h"
#include "support/Csv.h"

using namespace stmttest;
using statements::Memory;

namespace {

const QString kFamily = QStringLiteral("Alder Family");
const QString kAlder = QStringLiteral("Alder Books");

void Prepare() {
    InitCommonArea();
    app::SetPeriodNames(GLOBAL.sMonthNames);
    report::RegisterBuiltInEngines();
    report::run::SetLastLoadedEntity(0);
}

// One run of the selection dialog: a family or an entity, the report, as-of month and the year range.
bool RunReport(bool family, const QString& name, int group, int report, int month, int fromYear, int toYear) {
    GLOBAL.ICommon[107] = int16_t(month);
    GLOBAL.ICommon[108] = int16_t(fromYear);
    GLOBAL.ICommon[109] = int16_t(toYear);
    report::run::RunChoice c;
    c.group = group;
    c.listPosition = 1;
    c.reportNo = report;
    c.familyChosen = family;
    c.entityChosen = !family;
    c.chosenName = name;
    const bool done = report::run::RunSelectedReport(report::run::kModeScreen, c, {});
    if (qEnvironmentVariableIsSet("STMT_DUMP")) printf("--- %d\n%s", report, qPrintable(DumpGrid()));
    return done;
}

// The value of the row with the caption in the name column (column 1 in every layout of these reports).
double At(const QString& caption, long col) {
    const long row = FindRow(1, caption);
    EXPECT_GT(row, 0) << "no row " << caption.toStdString() << "\n" << DumpGrid().toStdString();
    return row > 0 ? report::GetCellValue(row, col) : -999999;
}

// The text of a cell, for the percentages the engine writes as finished texts.
QString TextAt(const QString& caption, long col) {
    const long row = FindRow(1, caption);
    EXPECT_GT(row, 0) << "no row " << caption.toStdString();
    return row > 0 ? report::GetCellText(row, col) : QString();
}

QString Heading(long col) { return report::GetCellText(0, col); }

// Every captioned line with an amount: the amount of the first of the given columns that holds one.
std::map<QString, double> Lines(std::initializer_list<long> cols) {
    std::map<QString, double> out;
    for (long r = 1; r <= report::GetUsedRowCount(); ++r) {
        const QString caption = report::GetCellText(r, 1).trimmed();
        if (caption.isEmpty()) continue;
        for (long col : cols)
            if (!report::GetCellText(r, col).trimmed().isEmpty()) {
                out[caption] = report::GetCellValue(r, col);
                break;
            }
    }
    return out;
}

void ExpectSameLines(const std::map<QString, double>& expected, const std::map<QString, double>& actual,
                     const std::string& what) {
    EXPECT_EQ(expected.size(), actual.size()) << what;
    for (const auto& [caption, value] : expected) {
        const auto it = actual.find(caption);
        if (it == actual.end()) {
            ADD_FAILURE() << what << ": no line " << caption.toStdString();
            continue;
        }
        EXPECT_NEAR(it->second, value, 1e-6) << what << ": " << caption.toStdString();
    }
}

const QString kTotalAssets = QStringLiteral("TOTAL ASSETS");
const QString kTotalLiabNw = QStringLiteral("Total LIABILITIES and Net Worth");

class SummaryFamily : public testing::TestWithParam<platform::Backend> {};

INSTANTIATE_TEST_SUITE_P(Backends, SummaryFamily, testing::Values(platform::Backend::Access, platform::Backend::MySql),
                         [](const testing::TestParamInfo<platform::Backend>& info) {
                             return info.param == platform::Backend::MySql ? "MariaDb" : "Sqlite";
                         });

// Consolidated summary balance sheet at June 2005: Birch Shop counts half.
//   Bank        13,244.20 + 2,100.90 (4,201.80 / 2)         = 15,345.10
//   Receivables              750.00 (1,500.00 / 2; Birch only, inserted after Bank)
//   Total Cash  15,345.10 + 750.00                            = 16,095.10
//   Bonds                    500.00 (1,000.00 / 2; Birch only, inserted before Stocks, taking the "$")
//   Stocks       4,000.00 + 1,000.00                          =  5,000.00
//   Total Investments 500.00 + 5,000.00                       =  5,500.00
//   TOTAL ASSETS 17,244.20 + 4,350.90 (8,701.80 / 2)          = 21,595.10
//   Cards / TOTAL LIABILITIES 1,200.00 + 300.00               =  1,500.00
//   Net Worth-BEGINNING      10,000.00 + 3,000.00             = 13,000.00
//   Net Income-PRIOR YEARS    2,800.00 +   450.00             =  3,250.00
//   Net Income-CURRENT YEAR   3,244.20 +   600.90             =  3,845.10
//   Total Net Worth 13,000.00 + 3,250.00 + 3,845.10           = 20,095.10
//   Total LIABILITIES and Net Worth 1,500.00 + 20,095.10      = 21,595.10 = TOTAL ASSETS
TEST_P(SummaryFamily, ConsolidatedBalanceSheetCountsTheSecondMemberHalf) {
    StatementBook book(GetParam(), Books::Family);
    STMT_REQUIRE_BOOK(book);
    Prepare();
    ASSERT_TRUE(RunReport(true, kFamily, 2, 31, 6, 2005, 2005));
    EXPECT_TRUE(book.boxes().isEmpty());
    // Columns: name, currency, detail amounts, currency, totals, % Total, hidden key column.
    const long detail = 3, total = 5, pct = 6;
    EXPECT_EQ(report::Grid().cols(), 8);
    EXPECT_EQ(Heading(pct), QStringLiteral("% Total"));
    EXPECT_DOUBLE_EQ(At(QStringLiteral("Bank"), detail), 15345.10);
    EXPECT_DOUBLE_EQ(At(QStringLiteral("Receivables"), detail), 750.00);
    EXPECT_EQ(FindRow(1, QStringLiteral("Receivables")), FindRow(1, QStringLiteral("Bank")) + 1);
    EXPECT_DOUBLE_EQ(At(QStringLiteral("Total Cash"), total), 16095.10);
    EXPECT_DOUBLE_EQ(At(QStringLiteral("Stocks"), detail), 5000.00);
    EXPECT_DOUBLE_EQ(At(QStringLiteral("Bonds"), detail), 500.00);
    EXPECT_DOUBLE_EQ(At(QStringLiteral("Total Investments"), total), 5500.00);
    EXPECT_DOUBLE_EQ(At(kTotalAssets, total), 21595.10);
    // The line Birch adds at the top of a block takes the block's currency symbol from the line below it.
    const long bonds = FindRow(1, QStringLiteral("Bonds")), stocks = FindRow(1, QStringLiteral("Stocks"));
    EXPECT_EQ(stocks, bonds + 1);
    const QString symbol = report::GetCellText(FindRow(1, QStringLiteral("Bank")), 2);
    EXPECT_FALSE(symbol.trimmed().isEmpty());
    EXPECT_EQ(report::GetCellText(bonds, 2), symbol);
    EXPECT_TRUE(report::GetCellText(stocks, 2).trimmed().isEmpty());
    EXPECT_TRUE(report::GetCellText(FindRow(1, QStringLiteral("Receivables")), 2).trimmed().isEmpty());
    EXPECT_DOUBLE_EQ(At(QStringLiteral("Cards"), detail), 1500.00);
    EXPECT_DOUBLE_EQ(At(QStringLiteral("TOTAL LIABILITIES"), total), 1500.00);
    EXPECT_NEAR(At(QStringLiteral("Net Worth-BEGINNING"), detail), 13000.00, 1e-6);
    EXPECT_NEAR(At(QStringLiteral("Net Income-PRIOR YEARS"), detail), 3250.00, 1e-6);
    EXPECT_NEAR(At(QStringLiteral("Net Income-CURRENT YEAR"), detail), 3845.10, 1e-6);
    EXPECT_NEAR(At(QStringLiteral("Total Net Worth"), total), 20095.10, 1e-6);
    EXPECT_NEAR(At(kTotalLiabNw, total), At(kTotalAssets, total), 0.005);
    // Each line written once, in the first member's order; the second member added no second heading.
    EXPECT_EQ(FindLastRow(1, QStringLiteral("ASSETS")), FindRow(1, QStringLiteral("ASSETS")));
    EXPECT_EQ(FindLastRow(1, QStringLiteral("Bank")), FindRow(1, QStringLiteral("Bank")));
    // Account 1 holds 0: its category prints nothing, and its group neither caption nor total.
    EXPECT_EQ(FindRow(1, QStringLiteral("Capital")), 0);
    EXPECT_EQ(FindRow(1, QStringLiteral("Owner")), 0);
    EXPECT_EQ(FindRow(1, QStringLiteral("Total Owner")), 0);
    // Percent of the total: 15,345.10 / 21,595.10 = 71.1 %.
    EXPECT_EQ(TextAt(QStringLiteral("Bank"), pct), QStringLiteral("71.1%"));
    EXPECT_EQ(TextAt(kTotalAssets, pct), QStringLiteral("100.0%"));
}

// A member whose ownership changes within the year (DECISIONS 19): Birch Shop at 50 % in months 0 to 6 and 80 % from
// July, balance sheet 13 of the family at December 2005. Birch's part, worked by hand:
//   net worth at the start (7,500.00 - 600.00) x 50 %                          = 3,450.00
//   at December (9,903.60 - 600.00) x 80 %                                       = 7,442.88
//   Net Worth-BEGINNING  3,450.00 - 900.00 x 50 % (the first day's share)       = 3,000.00
//   Net Income-PRIOR YEARS  900.00 x 50 %                                        =   450.00
//   Net Income-CURRENT YEAR  200.30 x (6 x 50 % + 6 x 80 %)                      = 1,562.34
//   CHANGES IN ACCT BALANCES  7,442.88 - 3,450.00 - 1,562.34                      = 2,430.54
//   the four lines add up to Total Net Worth 7,442.88 (the grid holds the member's amounts in cents).
TEST_P(SummaryFamily, NetWorthLinesOfAMemberWhoseShareChangesAddUpToItsTotal) {
    StatementBook book(GetParam(), Books::FamilyOwnershipChange);
    STMT_REQUIRE_BOOK(book);
    Prepare();
    ASSERT_TRUE(RunReport(true, kFamily, 2, 13, 12, 2005, 2005));
    EXPECT_TRUE(book.boxes().isEmpty());
    const long name = Memory().c.colAccount, bal = Memory().c.colBalance;
    // Birch Shop is the second member: its lines are the last ones of each caption.
    auto last = [&](const char* caption) {
        const long row = FindLastRow(name, QString::fromLatin1(caption));
        EXPECT_GT(row, 0) << caption << "\n" << DumpGrid().toStdString();
        return row > 0 ? report::GetCellValue(row, bal) : -999999;
    };
    const double beginning = last("Net Worth-BEGINNING"), prior = last("Net Income-PRIOR YEARS"),
                 current = last("Net Income-CURRENT YEAR"), changes = last("CHANGES IN ACCT BALANCES");
    EXPECT_NEAR(beginning, 3000.00, 1e-6);
    EXPECT_NEAR(prior, 450.00, 1e-6);
    EXPECT_NEAR(current, 1562.34, 1e-6);
    EXPECT_NEAR(changes, 2430.54, 1e-6);
    const long totalRow = FindLastRow(name, QStringLiteral("Total Net Worth (80%)"));
    ASSERT_GT(totalRow, FindLastRow(name, QStringLiteral("CHANGES IN ACCT BALANCES")));
    EXPECT_NEAR(report::GetCellValue(totalRow, bal), 7442.88, 1e-6);
    EXPECT_NEAR(beginning + prior + current + changes, report::GetCellValue(totalRow, bal), 1e-6);
}

// The percentages of an income statement of a member whose share changes are of bases weighted month by month, as
// its lines are: Birch Shop at December 2005, 50 % to 80 % from July. Its income 1,000.30 a month: TOTAL INCOME
// 6,001.80 x 50 % + 6,001.80 x 80 % = 7,802.34 and 100.0 % of its base (the base was the year's 12,003.60 x 80 % =
// 9,602.88, making the total 81.2 % of itself); expenses 800.00 a month: 6,240.00, Rent 600.00 a month 4,680.00 =
// 75.0 % of them (60.9 % of the 7,680.00 base before); NET INCOME 1,562.34 = 20.0 % of the income.
TEST_P(SummaryFamily, IncomePercentagesOfAMemberWhoseShareChangesAreOfItsOwnTotals) {
    StatementBook book(GetParam(), Books::FamilyOwnershipChange);
    STMT_REQUIRE_BOOK(book);
    Prepare();
    ASSERT_TRUE(RunReport(true, kFamily, 1, 15, 12, 2005, 2005));
    EXPECT_TRUE(book.boxes().isEmpty());
    const auto& c = Memory().c;
    ASSERT_GT(c.colPctActual, 0);
    struct Line {
        const char* caption;
        double amount;
        const char* percent;
    };
    const Line lines[] = {{"TOTAL INCOME", 7802.34, "100.0%"},
                          {"Rent", 4680, "75.0%"},
                          {"TOTAL EXPENSES", 6240, "100.0%"},
                          {"NET INCOME (80%)", 1562.34, "20.0%"}};
    for (const Line& l : lines) {
        const long row = FindLastRow(c.colAccount, QString::fromLatin1(l.caption));
        ASSERT_GT(row, 0) << l.caption << DumpGrid().toStdString();
        EXPECT_NEAR(report::GetCellValue(row, c.colActual), l.amount, 1e-6) << l.caption;
        EXPECT_EQ(report::GetCellText(row, c.colPctActual), QString::fromLatin1(l.percent)) << l.caption;
    }
}

// The summary balance sheet of the same member, with the net worth in detail: the same lines as the balance sheet's
// (beginning 3,000.00, prior years 450.00, current year 1,562.34 month by month, CHANGES IN ACCT BALANCES 2,430.54,
// the share taken over in July) add up to Total Net Worth 7,442.88. Before, the current year took the as-of share
// (200.30 x 12 x 80 % = 1,922.88) and no line took up the change, so the lines added to 5,372.88.
TEST_P(SummaryFamily, SummaryNetWorthLinesOfAMemberWhoseShareChangesAddUpToItsTotal) {
    StatementBook book(GetParam(), Books::FamilyOwnershipChange);
    STMT_REQUIRE_BOOK(book);
    Prepare();
    ASSERT_TRUE(RunReport(true, kFamily, 2, 11, 12, 2005, 2005));
    EXPECT_TRUE(book.boxes().isEmpty());
    // Columns 1 to 7: entity, name, currency, line amount, currency, total amount, % Total; Birch Shop's lines come
    // last.
    auto last = [&](const char* caption, long col) {
        const long row = FindLastRow(2, QString::fromLatin1(caption));
        EXPECT_GT(row, 0) << caption << "\n" << DumpGrid().toStdString();
        return row > 0 ? report::GetCellValue(row, col) : -999999;
    };
    const double lines[] = {last("Net Worth-BEGINNING", 4), last("Net Income-PRIOR YEARS", 4),
                            last("Net Income-CURRENT YEAR", 4), last("CHANGES IN ACCT BALANCES", 4)};
    EXPECT_NEAR(lines[0], 3000.00, 1e-6);
    EXPECT_NEAR(lines[1], 450.00, 1e-6);
    EXPECT_NEAR(lines[2], 1562.34, 1e-6);
    EXPECT_NEAR(lines[3], 2430.54, 1e-6);
    const double total = last("Total Net Worth (80%)", 6);
    EXPECT_NEAR(total, 7442.88, 1e-6);
    EXPECT_NEAR(lines[0] + lines[1] + lines[2] + lines[3], total, 1e-6);
    // Alder Books, held whole all year, has no line of changes: its lines 10,000 + 2,800 + 6,488.40 = 19,288.40.
    EXPECT_EQ(FindRow(2, QStringLiteral("CHANGES IN ACCT BALANCES")), FindLastRow(2, QStringLiteral("CHANGES IN ACCT BALANCES")));
    EXPECT_NEAR(report::GetCellValue(FindRow(2, QStringLiteral("Total Net Worth")), 6), 19288.40, 1e-6);
}

// The charge and discharge statement of a member whose share changes foots: its ENDING BALANCE is the beginning
// plus every line above it, the CHANGES IN ACCT BALANCES line (the share taken over in July) included. Birch Shop at
// December 2005, 50 % to 80 % from July (as above; every account a cash account, whose basis is its balance;
// account 1 holds 0):
//   BEGINNING BALANCE (7,500.00 - 600.00) x 50 %                 3,450.00 in the three principal columns
//   NET INCOME (80%) 200.30 x (6 x 50 % + 6 x 80 %)              1,562.34 in the three principal columns
//   CHANGES IN ACCT BALANCES 7,442.88 - 3,450.00 - 1,562.34      2,430.54 in the three principal columns
//   ENDING BALANCE 3,450.00 + 1,562.34 + 2,430.54 = 7,442.88 (80 % of December's net worth 9,303.60) in the three
//                  principal columns, income 0: with cents on, to the cent as the lines above it (it was rounded
//                  to the dollar, 7,443, whatever the cents option said).
// Before, the ending left the change out: 3,450.00 + 1,562.34 = 5,012 (50 % of the start plus the income).
TEST_P(SummaryFamily, ChargeAndDischargeEndingBalanceTakesInTheChangeOfShare) {
    StatementBook book(GetParam(), Books::FamilyOwnershipChange);
    STMT_REQUIRE_BOOK(book);
    Prepare();
    ASSERT_TRUE(RunReport(true, kFamily, 2, 51, 12, 2005, 2005));
    EXPECT_TRUE(book.boxes().isEmpty());
    // Columns: entity, description, Principal FMV, Principal Cost, Principal Tax, Income.
    const QString birch = QStringLiteral("Birch Shop");
    long begin = 0, end = 0;
    for (long r = 1; r <= report::GetUsedRowCount(); ++r) {
        if (report::GetCellText(r, 1) != birch) continue;
        if (report::GetCellText(r, 2).trimmed() == QStringLiteral("BEGINNING BALANCE")) begin = r;
        if (report::GetCellText(r, 2).trimmed() == QStringLiteral("ENDING BALANCE")) end = r;
    }
    ASSERT_GT(begin, 0) << DumpGrid().toStdString();
    ASSERT_GT(end, begin);
    const long change = FindLastRow(2, QStringLiteral("CHANGES IN ACCT BALANCES"));
    ASSERT_GT(change, begin) << DumpGrid().toStdString();
    EXPECT_NEAR(report::GetCellValue(begin, 3), 3450.00, 1e-6);
    EXPECT_NEAR(report::GetCellValue(change, 3), 2430.54, 1e-6);
    const std::array<double, 4> ending = {7442.88, 7442.88, 7442.88, 0};
    for (long col = 3; col <= 6; ++col) {
        EXPECT_NEAR(report::GetCellValue(end, col), ending[size_t(col - 3)], 1e-6) << col << DumpGrid().toStdString();
        // Every line between the beginning and the ending balance, as shown, adds up to the ending (the lines of
        // the sections add into the NET INCOME line; the statement's own NET INCOME stands last before the change).
        const long net = FindLastRow(2, QStringLiteral("NET INCOME (80%)"));
        ASSERT_GT(net, begin);
        EXPECT_NEAR(report::GetCellValue(begin, col) + report::GetCellValue(net, col) + report::GetCellValue(change, col),
                    report::GetCellValue(end, col), 1e-6)
            << col;
    }
    // Under an account qualifier account 1's change is no line of its own: it is in the one line "& CHANGES IN ACCT
    // BALANCES" under account 1's caption, and the ending takes in that line (the same 2,430.54, as every account
    // passes the qualifier and account 1 holds 0) and nothing else.
    GLOBAL.sAcctQual = QStringLiteral("*/");
    ASSERT_TRUE(RunReport(true, kFamily, 2, 51, 12, 2005, 2005));
    GLOBAL.sAcctQual.clear();
    const long qualified = FindLastRow(2, QStringLiteral("& CHANGES IN ACCT BALANCES */"));
    ASSERT_GT(qualified, 0) << DumpGrid().toStdString();
    EXPECT_NEAR(report::GetCellValue(qualified, 3), 2430.54, 1e-6);
    EXPECT_NEAR(report::GetCellValue(FindLastRow(2, QStringLiteral("ENDING BALANCE")), 3), 7442.88, 1e-6)
        << DumpGrid().toStdString();
}

// Consolidating summary balance sheet: one column per member headed with its share, and the total column.
//   Alder Books: TOTAL ASSETS 17,244.20; Birch Shop (50%): 4,350.90; Total 21,595.10; each column balances.
TEST_P(SummaryFamily, ConsolidatingColumnsCarryTheMembersShare) {
    StatementBook book(GetParam(), Books::Family);
    STMT_REQUIRE_BOOK(book);
    Prepare();
    ASSERT_TRUE(RunReport(true, kFamily, 2, 32, 6, 2005, 2005));
    EXPECT_TRUE(book.boxes().isEmpty());
    // Columns: name, Alder, Birch, Total, % Total, hidden key column.
    EXPECT_EQ(Heading(2), kAlder);
    EXPECT_EQ(Heading(3), QStringLiteral("Birch Shop (50%)"));
    EXPECT_EQ(Heading(4), QStringLiteral("Total"));
    EXPECT_FALSE(report::Grid().column(2).hidden);
    EXPECT_FALSE(report::Grid().column(3).hidden);
    EXPECT_TRUE(report::Grid().column(6).hidden);
    EXPECT_DOUBLE_EQ(At(QStringLiteral("Bank"), 2), 13244.20);
    EXPECT_DOUBLE_EQ(At(QStringLiteral("Bank"), 3), 2100.90);
    EXPECT_DOUBLE_EQ(At(QStringLiteral("Bank"), 4), 15345.10);
    EXPECT_TRUE(report::GetCellText(FindRow(1, QStringLiteral("Receivables")), 2).isEmpty());
    EXPECT_DOUBLE_EQ(At(QStringLiteral("Receivables"), 3), 750.00);
    const std::array<double, 3> assets = {17244.20, 4350.90, 21595.10};
    for (long col = 2; col <= 4; ++col) {
        EXPECT_NEAR(At(kTotalAssets, col), assets[size_t(col - 2)], 1e-6) << col;
        EXPECT_NEAR(At(kTotalLiabNw, col), assets[size_t(col - 2)], 0.005) << col;
    }
    EXPECT_NEAR(At(QStringLiteral("Total Net Worth"), 3), 4050.90, 1e-6);  // 8,101.80 / 2
}

// Consolidated summary income statement at June 2005:
//   Wages 12,000.00 + 3,000.00 = 15,000.00; Interest 120.60 + 0.90 = 121.50; TOTAL INCOME 15,121.50
//   Housing 6,000.00 + 1,800.00 = 7,800.00; Food 2,876.40 + 600.00 = 3,476.40; TOTAL EXPENSES 11,276.40
//   NET INCOME 15,121.50 - 11,276.40 = 3,845.10 (= 3,244.20 + 1,201.80 / 2), the balance sheet's current year.
TEST_P(SummaryFamily, ConsolidatedIncomeStatement) {
    StatementBook book(GetParam(), Books::Family);
    STMT_REQUIRE_BOOK(book);
    Prepare();
    ASSERT_TRUE(RunReport(true, kFamily, 1, 35, 6, 2005, 2005));
    EXPECT_TRUE(book.boxes().isEmpty());
    const long detail = 3, total = 5, pct = 6;
    EXPECT_DOUBLE_EQ(At(QStringLiteral("Wages"), detail), 15000.00);
    EXPECT_DOUBLE_EQ(At(QStringLiteral("Interest"), detail), 121.50);
    EXPECT_DOUBLE_EQ(At(QStringLiteral("Total Earned"), total), 15121.50);
    EXPECT_NEAR(At(QStringLiteral("TOTAL INCOME"), total), 15121.50, 1e-6);
    EXPECT_DOUBLE_EQ(At(QStringLiteral("Housing"), detail), 7800.00);
    EXPECT_DOUBLE_EQ(At(QStringLiteral("Food"), detail), 3476.40);
    EXPECT_NEAR(At(QStringLiteral("TOTAL EXPENSES"), total), 11276.40, 1e-6);
    EXPECT_NEAR(At(QStringLiteral("NET INCOME"), total), 3845.10, 1e-6);
    // Expense percentages of total expenses (Expense as % of Income is off): 7,800.00 / 11,276.40 = 69.2 %;
    // income lines of total income: 121.50 / 15,121.50 = 0.8 %; net income of total income 25.4 %.
    EXPECT_EQ(TextAt(QStringLiteral("Housing"), pct), QStringLiteral("69.2%"));
    EXPECT_EQ(TextAt(QStringLiteral("Interest"), pct), QStringLiteral(".8%"));
    EXPECT_EQ(TextAt(QStringLiteral("NET INCOME"), pct), QStringLiteral("25.4%"));
}

// The totals check sees the consolidated statement's groups. With both members' charts alike every line stands
// under its own group's total and nothing is found. When Birch Shop numbers its one income group "Sales" (20102) into
// the middle of Alder Books' "Earned" (Wages 20101, Interest 20500), the rows found by key interleave (June 2005,
// without group names, as the old sample family's statement):
//   Wages 12,000.00 (Alder, Earned)              <- stands under Total Sales
//   Shop Sales 3,000.90 ((6,000.00 + 1.80) / 2, Birch, Sales)
//   Total Sales 3,000.90
//   Interest 120.60 (Alder, Earned)
//   Total Earned 12,120.60                       <- its one line below Total Sales adds up to 120.60
//   TOTAL INCOME 15,121.50
TEST_P(SummaryFamily, TotalsCheckFindsAMembersLineUnderAnotherMembersGroupTotal) {
    for (const Books books : {Books::Family, Books::FamilySalesInsideEarned}) {
        StatementBook book(GetParam(), books);
        STMT_REQUIRE_BOOK(book);
        Prepare();
        for (const int group : {1, 2}) {
            ASSERT_TRUE(RunReport(true, kFamily, group, group == 1 ? 35 : 31, 6, 2005, 2005));
            QStringList faults;
            for (const report::TotalsFault& f : report::CheckReportTotals(report::Grid())) faults << f.text;
            // The check has the groups to go by: every line and total of the statement carries its place.
            int placed = 0;
            for (int r = 1; r < report::Grid().rows(); ++r)
                placed += platform::FlexRowGroupPlaces(report::Grid(), r).empty() ? 0 : 1;
            EXPECT_GE(placed, group == 1 ? 10 : 11) << DumpGrid().toStdString();
            if (books == Books::Family || group == 2) {
                EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
                continue;
            }
            EXPECT_DOUBLE_EQ(At(QStringLiteral("Shop Sales"), 3), 3000.90);
            EXPECT_DOUBLE_EQ(At(QStringLiteral("Total Sales"), 5), 3000.90);
            EXPECT_DOUBLE_EQ(At(QStringLiteral("Total Earned"), 5), 12120.60);
            // The line's label carries its block's currency symbol.
            EXPECT_EQ(faults.filter(QStringLiteral("Wages $: a line of INCOME > Earned stands under Total Sales")).size(), 1)
                << faults.join(u'\n').toStdString();
            EXPECT_EQ(faults.filter(QStringLiteral("Wages $: a line of INCOME > Earned stands outside its total")).size(), 1)
                << faults.join(u'\n').toStdString();
            EXPECT_EQ(faults.filter(QStringLiteral("shows 12,120.60, its 1 lines add up to 120.60")).size(), 1)
                << faults.join(u'\n').toStdString();
            EXPECT_EQ(faults.size(), 3) << faults.join(u'\n').toStdString();
        }
    }
}

// A later member's first group of a class that lands below the first member's group total stands apart from it by a
// spacer row, as every group but the first of a class does. Birch Shop's "Sales" (20600) comes after Alder Books'
// "Earned" (June 2005): Total Earned 12,120.60, a spacer, Shop Sales $ 3,000.90 ((6,000.00 + 1.80) / 2), Total Sales
// 3,000.90, TOTAL INCOME 15,121.50.
TEST_P(SummaryFamily, ALaterMembersFirstGroupKeepsItsSpacerRow) {
    StatementBook book(GetParam(), Books::FamilySalesAfterEarned);
    STMT_REQUIRE_BOOK(book);
    Prepare();
    for (const int report : {35, 36}) {
        ASSERT_TRUE(RunReport(true, kFamily, 1, report, 6, 2005, 2005));
        const long earned = FindRow(1, QStringLiteral("Total Earned")), sales = FindRow(1, QStringLiteral("Shop Sales"));
        ASSERT_GT(earned, 0);
        EXPECT_EQ(sales, earned + 2) << DumpGrid().toStdString();
        EXPECT_TRUE(report::IsRowBlankExcept(earned + 1, 0)) << DumpGrid().toStdString();
        EXPECT_EQ(FindRow(1, QStringLiteral("Total Sales")), sales + 1);
        EXPECT_EQ(FindRow(1, QStringLiteral("TOTAL INCOME")), sales + 2);
        if (report == 35) {
            EXPECT_DOUBLE_EQ(At(QStringLiteral("Shop Sales"), 3), 3000.90);
            EXPECT_EQ(report::GetCellText(sales, 2), QStringLiteral("$"));
            EXPECT_NEAR(At(QStringLiteral("TOTAL INCOME"), 5), 15121.50, 1e-6);
        }
        for (const report::TotalsFault& f : report::CheckReportTotals(report::Grid())) ADD_FAILURE() << f.text.toStdString();
    }
}

// A consolidated statement sets its currency symbols as one member's statement does: in each class the first group
// total carries the symbol and no later one, whichever member brought the group. Birch Shop's only income group
// (Sales), after or inside Alder Books' Earned, was its own first group and took the symbol beside Total Earned's.
TEST_P(SummaryFamily, OnlyTheFirstGroupTotalOfAClassCarriesTheCurrencySymbol) {
    // Inside Earned, Birch's Sales total (key 20201) comes first, above Earned's (20199, its lines reach past it).
    const struct {
        Books books;
        QStringList totals;
    } cases[] = {
        {Books::FamilySalesAfterEarned, {"Total Earned:$", "Total Sales:", "Total Living:$"}},
        {Books::FamilySalesInsideEarned, {"Total Sales:$", "Total Earned:", "Total Living:$"}},
    };
    for (const auto& c : cases) {
        StatementBook book(GetParam(), c.books);
        STMT_REQUIRE_BOOK(book);
        Prepare();
        ASSERT_TRUE(RunReport(true, kFamily, 1, 35, 6, 2005, 2005));
        // Column 1 holds the captions, 4 the currency of the totals column.
        QStringList totals;
        for (long r = 1; r <= report::GetUsedRowCount(); ++r) {
            const QString caption = report::GetCellText(r, 1).trimmed();
            const QString currency = report::GetCellText(r, 4).trimmed();
            if (caption.startsWith(QStringLiteral("TOTAL ")) || caption == QStringLiteral("NET INCOME")) {
                EXPECT_EQ(currency, QStringLiteral("$")) << caption.toStdString();
            }
            if (caption.startsWith(QStringLiteral("Total "))) totals << caption + QStringLiteral(":") + currency;
        }
        EXPECT_EQ(totals, c.totals) << DumpGrid().toStdString();
    }
}

// With Underline Totals on, every single rule of a summary statement stands right above a total line, also where a
// later member's line comes in between a total and the line the first member ruled off: Birch Shop's Receivables
// (Birch only) lands between Alder's Bank and Total Cash, so the rule goes from Bank to Receivables; no rule is left
// in mid-column.
TEST_P(SummaryFamily, RulesStandRightAboveTheirTotals) {
    StatementBook book(GetParam(), Books::Family);
    STMT_REQUIRE_BOOK(book);
    Prepare();
    GLOBAL.Rpt.UnderlineTotals = true;
    const struct {
        int group, report;
    } cases[] = {{2, 31}, {2, 32}, {1, 35}, {1, 36}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        ASSERT_TRUE(RunReport(true, kFamily, c.group, c.report, 6, 2005, 2005));
        const platform::ReportGrid& g = report::Grid();
        int rules = 0;
        for (int r = 1; r < g.rows(); ++r)
            for (int col = 1; col < g.cols(); ++col) {
                if (g.cell(r, col).border != platform::BorderSingle) continue;
                ++rules;
                // The line below is a total: a subtotal or total row, or a grand total ("TOTAL ASSETS").
                const bool totalBelow = r + 1 < g.rows() &&
                                        (report::IsSubtotalRow(r + 1) || report::IsTotalRow(r + 1) ||
                                         g.text(r + 1, 1).trimmed().startsWith(QStringLiteral("total"), Qt::CaseInsensitive));
                EXPECT_TRUE(totalBelow) << "a rule under row " << r << " column " << col << "\n" << DumpGrid().toStdString();
            }
        EXPECT_GT(rules, 3) << DumpGrid().toStdString();
        if (c.group != 2) continue;
        const long bank = FindRow(1, QStringLiteral("Bank")), receivables = FindRow(1, QStringLiteral("Receivables"));
        ASSERT_EQ(receivables, bank + 1);
        ASSERT_EQ(FindRow(1, QStringLiteral("Total Cash")), receivables + 1);
        const int amount = c.report == 31 ? 3 : 4;  // the detail amounts; the consolidating report's Total column
        EXPECT_EQ(g.cell(int(bank), amount).border, platform::BorderNone);
        EXPECT_EQ(g.cell(int(receivables), amount).border, platform::BorderSingle);
    }
    GLOBAL.Rpt.UnderlineTotals = false;
}

// Consolidating summary income statement: the member columns add up to the total column.
TEST_P(SummaryFamily, ConsolidatingIncomeStatement) {
    StatementBook book(GetParam(), Books::Family);
    STMT_REQUIRE_BOOK(book);
    Prepare();
    ASSERT_TRUE(RunReport(true, kFamily, 1, 36, 6, 2005, 2005));
    EXPECT_TRUE(book.boxes().isEmpty());
    EXPECT_EQ(Heading(3), QStringLiteral("Birch Shop (50%)"));
    EXPECT_NEAR(At(QStringLiteral("NET INCOME"), 2), 3244.20, 1e-6);
    EXPECT_NEAR(At(QStringLiteral("NET INCOME"), 3), 600.90, 1e-6);
    EXPECT_NEAR(At(QStringLiteral("NET INCOME"), 4), 3845.10, 1e-6);
    EXPECT_DOUBLE_EQ(At(QStringLiteral("Interest"), 3), 0.90);
}

// Multi-year consolidated summary income statement, December 2004 to 2005: one column per year, latest first, and
// the total. 2005: 6,488.40 + 2,403.60 / 2 = 7,690.20; 2004 (Alder's loss year): -1,200.00 + 600.00 / 2 = -900.00;
// Total 6,790.20. Each year's column equals the consolidated statement of that year alone.
TEST_P(SummaryFamily, MultiYearColumnsEqualEachYearsStatement) {
    StatementBook book(GetParam(), Books::Family);
    STMT_REQUIRE_BOOK(book);
    Prepare();
    ASSERT_TRUE(RunReport(true, kFamily, 1, 37, 12, 2004, 2005));
    EXPECT_TRUE(book.boxes().isEmpty());
    EXPECT_EQ(Heading(2), QStringLiteral(" 2005 "));
    EXPECT_EQ(Heading(3), QStringLiteral(" 2004 "));
    EXPECT_EQ(Heading(4), QStringLiteral("Total"));
    EXPECT_NEAR(At(QStringLiteral("NET INCOME"), 2), 7690.20, 1e-6);
    EXPECT_NEAR(At(QStringLiteral("NET INCOME"), 3), -900.00, 1e-6);
    EXPECT_NEAR(At(QStringLiteral("NET INCOME"), 4), 6790.20, 1e-6);
    const auto y2005 = Lines({2}), y2004 = Lines({3});
    for (int year : {2005, 2004}) {
        ASSERT_TRUE(RunReport(true, kFamily, 1, 35, 12, year, year));
        ExpectSameLines(Lines({3, 5}), year == 2005 ? y2005 : y2004, "income " + std::to_string(year));
    }
    // The balance sheets likewise; every year's column balances.
    ASSERT_TRUE(RunReport(true, kFamily, 2, 33, 12, 2004, 2005));
    EXPECT_TRUE(book.boxes().isEmpty());
    const auto b2005 = Lines({2}), b2004 = Lines({3});
    for (long col : {2, 3}) EXPECT_NEAR(At(kTotalLiabNw, col), At(kTotalAssets, col), 0.005) << col;
    // December 2005: Alder 16,488.40 + 4,000.00, Birch (5,403.60 + 1,500.00 + 1,000.00 + 2,000.00) / 2 = 4,951.80.
    EXPECT_NEAR(b2005.at(kTotalAssets), 25440.20, 1e-6);
    for (int year : {2005, 2004}) {
        ASSERT_TRUE(RunReport(true, kFamily, 2, 31, 12, year, year));
        ExpectSameLines(Lines({3, 5}), year == 2005 ? b2005 : b2004, "balance " + std::to_string(year));
    }
}

// The summary statements of one entity foot to the full statements on the same books, and the entity's
// multi-year summary columns are its summary statements of each year (2004 a loss year).
TEST_P(SummaryFamily, SummaryTotalsEqualTheFullStatements) {
    StatementBook book(GetParam(), Books::Family);
    STMT_REQUIRE_BOOK(book);
    Prepare();
    ASSERT_TRUE(RunReport(false, kAlder, 1, 4, 6, 2005, 2005));
    const long ytd = Memory().c.colActualYtd, name = Memory().c.colAccount;
    std::map<QString, double> full;
    for (const QString caption : {"TOTAL INCOME", "TOTAL EXPENSES", "NET INCOME"}) full[caption] = ValueOf(name, caption, ytd);
    ASSERT_TRUE(RunReport(false, kAlder, 1, 10, 6, 2005, 2005));
    EXPECT_TRUE(book.boxes().isEmpty());
    for (const auto& [caption, value] : full) EXPECT_NEAR(At(caption, 5), value, 1e-6) << caption.toStdString();
    EXPECT_NEAR(full["NET INCOME"], 3244.20, 1e-6);

    ASSERT_TRUE(RunReport(false, kAlder, 2, 13, 6, 2005, 2005));
    const long bal = Memory().c.colBalance, bsName = Memory().c.colAccount;
    full.clear();
    for (const QString caption : {"TOTAL ASSETS", "TOTAL LIABILITIES", "Total Net Worth", "Total LIABILITIES and Net Worth",
                                  "Net Worth-BEGINNING", "Net Income-PRIOR YEARS", "Net Income-CURRENT YEAR"})
        full[caption] = ValueOf(bsName, caption, bal);
    ASSERT_TRUE(RunReport(false, kAlder, 2, 11, 6, 2005, 2005));
    EXPECT_TRUE(book.boxes().isEmpty());
    const auto summary = Lines({3, 5});
    for (const auto& [caption, value] : full) EXPECT_NEAR(summary.at(caption), value, 1e-6) << caption.toStdString();
    EXPECT_NEAR(full["TOTAL ASSETS"], 17244.20, 1e-6);

    // Multi-year summary income statement of the entity: 2005 6,488.40, 2004 -1,200.00, total 5,288.40.
    ASSERT_TRUE(RunReport(false, kAlder, 1, 38, 12, 2004, 2005));
    EXPECT_TRUE(book.boxes().isEmpty());
    EXPECT_NEAR(At(QStringLiteral("NET INCOME"), 2), 6488.40, 1e-6);
    EXPECT_NEAR(At(QStringLiteral("NET INCOME"), 3), -1200.00, 1e-6);
    EXPECT_NEAR(At(QStringLiteral("NET INCOME"), 4), 5288.40, 1e-6);
    const auto y2005 = Lines({2}), y2004 = Lines({3});
    for (int year : {2005, 2004}) {
        ASSERT_TRUE(RunReport(false, kAlder, 1, 10, 12, year, year));
        ExpectSameLines(Lines({3, 5}), year == 2005 ? y2005 : y2004, "entity " + std::to_string(year));
    }
}

// The starting-balance forms run at the beginning of the year (the caller's month comes back). Assets at the start:
//   2005: Alder 10,000.00 + 4,000.00 = 14,000.00; Birch (3,000.00 + 1,500.00 + 1,000.00 + 2,000.00) / 2 = 3,750.00:
//         17,750.00
//   2004: Alder 11,200.00 + 4,000.00 = 15,200.00; Birch (2,400.00 + 1,500.00 + 1,000.00 + 2,000.00) / 2 = 3,450.00:
//         18,650.00
// Each column balances.
TEST(SummaryStartingBalances, RunAtTheBeginningOfTheYearAndBalance) {
    StatementBook book(platform::Backend::Access, Books::Family);
    STMT_REQUIRE_BOOK(book);
    Prepare();
    struct Case {
        bool family;
        int report;
        std::vector<long> cols;
        std::vector<double> assets;
    };
    const Case cases[] = {
        {true, 47, {5}, {17750.00}},
        {true, 48, {2, 3, 4}, {14000.00, 3750.00, 17750.00}},
        {true, 49, {2, 3}, {17750.00, 18650.00}},
        {false, 50, {2, 3}, {14000.00, 15200.00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        ASSERT_TRUE(RunReport(c.family, c.family ? kFamily : kAlder, 2, c.report, 6, 2004, 2005));
        EXPECT_EQ(GLOBAL.IPeriod, 6);
        // The consolidated sheets show 2005 alone and say so; the multi-year ones show both years.
        const QStringList lastYearOnly = {
            QStringLiteral("This report shows the last year of the range only: 2005 of the chosen 2004 - 2005.")};
        EXPECT_EQ(book.boxes(), c.report == 47 || c.report == 48 ? lastYearOnly : QStringList());
        for (size_t i = 0; i < c.cols.size(); ++i) {
            EXPECT_NEAR(At(kTotalAssets, c.cols[i]), c.assets[i], 1e-6) << c.cols[i];
            EXPECT_NEAR(At(kTotalLiabNw, c.cols[i]), c.assets[i], 0.005) << c.cols[i];
        }
    }
}

// Options of the summary statements, run straight through the engine for Alder Books at June 2005 (cents on):
// the base of the expense percentages, and net worth under an account qualifier (no detail lines; net worth from
// the class totals: 17,244.20 - 1,200.00 = 16,044.20).
TEST(SummaryOptions, ExpensePercentBaseAndQualifiedNetWorth) {
    StatementBook book(platform::Backend::Access, Books::Family);
    STMT_REQUIRE_BOOK(book);
    const QString cal = QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec2005");
    struct Case {
        int optionWord27;
        const char* housingPct;  // Rent 6,000.00 of expenses 8,876.40 (67.6 %) or of income 12,120.60 (49.5 %)
    };
    for (const Case& c : {Case{780, "67.6%"}, Case{780 + 128, "49.5%"}}) {
        SetRunGlobals(1, 2005, 6, cal, 60);
        GLOBAL.ICommon[27] = int16_t(c.optionWord27);
        GLOBAL.ICommon[71] = 4288;
        GLOBAL.ICommon[111] = 1;
        ASSERT_EQ(RunStatement(60, 10), 0);
        EXPECT_EQ(TextAt(QStringLiteral("Housing"), 6), QString::fromLatin1(c.housingPct)) << c.optionWord27;
        EXPECT_NEAR(At(QStringLiteral("NET INCOME"), 5), 3244.20, 1e-6);
    }
    SetRunGlobals(1, 2005, 6, cal, 61);
    GLOBAL.ICommon[27] = 780;
    GLOBAL.ICommon[71] = 4288;
    GLOBAL.sAcctQual = QStringLiteral("*/");  // every account without a qualifier
    ASSERT_EQ(RunStatement(61, 11), 0);
    EXPECT_EQ(FindRow(1, QStringLiteral("Net Worth-BEGINNING")), 0);
    EXPECT_EQ(FindRow(1, QStringLiteral("Net Income-CURRENT YEAR")), 0);
    // The qualifier of the run stands after the net worth caption (" */": the expression holds a "/").
    EXPECT_NEAR(At(QStringLiteral("Total Net Worth */"), 5), 16044.20, 1e-6);
    EXPECT_NEAR(At(kTotalLiabNw, 5), 17244.20, 1e-6);
    GLOBAL.sAcctQual.clear();
    ASSERT_EQ(RunStatement(61, 11), 0);
    EXPECT_NEAR(At(QStringLiteral("Net Worth-BEGINNING"), 3), 10000.00, 1e-6);
    EXPECT_TRUE(book.boxes().isEmpty());
}

// A year file that finds no column of its year in a multi-year report is left out with a message instead of
// adding into the columns of another year.
TEST(SummaryOptions, YearFileWithoutColumnIsLeftOut) {
    StatementBook book(platform::Backend::Access, Books::Family);
    STMT_REQUIRE_BOOK(book);
    SetRunGlobals(1, 2005, 12, QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec2005"), 60);
    GLOBAL.ICommon[27] = 780;
    GLOBAL.ICommon[108] = 2004;
    GLOBAL.ICommon[109] = 2005;
    ASSERT_EQ(RunStatement(60, 38), 0);
    EXPECT_TRUE(book.boxes().isEmpty());
    const long rows = report::GetUsedRowCount();
    EXPECT_NEAR(At(QStringLiteral("NET INCOME"), 2), 6488.40, 1e-6);
    SetRunGlobals(1, 2004, 12, QStringLiteral("AprMayJunJulAugSepOctNovDecJanFebMar2004"), 60);
    RunEntry(60, 38, statements::IncomeReportName(38));
    EXPECT_EQ(book.boxes(), QStringList({QStringLiteral("No column for the year 2004-2005 in Multi-Year Summary "
                                                        "Income Statement")}));
    EXPECT_EQ(report::GetUsedRowCount(), rows);
    EXPECT_NEAR(At(QStringLiteral("NET INCOME"), 2), 6488.40, 1e-6);
    EXPECT_TRUE(report::GetCellText(FindRow(1, QStringLiteral("NET INCOME")), 3).isEmpty());
    // A fiscal calendar heads its year columns with both years, and the year file finds its column (one year: no
    // total column).
    GLOBAL.ICommon[108] = 2005;
    GLOBAL.ICommon[109] = 2005;
    ASSERT_EQ(RunStatement(60, 38), 0);
    EXPECT_TRUE(book.boxes().isEmpty());
    EXPECT_EQ(report::Grid().cols(), 4);  // fixed column, name, the year, hidden key column
    EXPECT_EQ(Heading(2), QStringLiteral(" 2004-2005 "));
    EXPECT_NEAR(At(QStringLiteral("NET INCOME"), 2), -1200.00, 1e-6);
    // Every year asked for has its column: March 2004 and March 2005 lie in 2003-2004 and 2004-2005. (Before, the
    // fiscal calendar's range of 2004 to 2005 had one column, and the run's step of 2003-2004 none.)
    GLOBAL.ICommon[108] = 2004;
    ASSERT_EQ(RunStatement(60, 38), 0);
    EXPECT_TRUE(book.boxes().isEmpty());
    EXPECT_EQ(report::Grid().cols(), 6);  // fixed column, name, the two years, their total, hidden key column
    EXPECT_EQ(Heading(2), QStringLiteral(" 2004-2005 "));
    EXPECT_EQ(Heading(3), QStringLiteral(" 2003-2004 "));
    EXPECT_NEAR(At(QStringLiteral("NET INCOME"), 2), -1200.00, 1e-6);
}

}  // namespace

namespace {

// The fields after the caption of every row that carries it (in any column); a caption ending in a blank is a
// prefix (the net-worth label is each entity's own).
std::vector<QStringList> RowsAfter(const QStringList& lines, const QString& caption) {
    std::vector<QStringList> out;
    for (const QString& line : lines) {
        const QStringList f = CsvFields(line);
        for (qsizetype i = 0; i < f.size(); ++i)
            if (caption.endsWith(u' ') ? f[i].startsWith(caption) : f[i].trimmed() == caption) {
                out.push_back(f.mid(i + 1));
                break;
            }
    }
    return out;
}

// Every summary statement runs through the report runner on the sample books, for the sample family (the members'
// ownership changes during 2008) or its first entity, without a message box; every balance sheet balances.
TEST(SummaryRunner, EveryReportOnTheSampleBooks) {
    StatementBook book(platform::Backend::Access, Books::Sample);
    STMT_REQUIRE_BOOK(book);
    struct Case {
        bool family;
        int group, report;
    };
    const Case cases[] = {{true, 1, 10},  {true, 1, 35},  {true, 1, 36},  {true, 1, 37},  {false, 1, 38},
                          {false, 1, 10}, {true, 2, 11},  {true, 2, 31},  {true, 2, 32},  {true, 2, 33},
                          {false, 2, 34}, {true, 2, 47},  {true, 2, 48},  {true, 2, 49},  {false, 2, 50},
                          {false, 2, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("group %1 report %2").arg(c.group).arg(c.report).toStdString());
        QProcess runner;
        runner.start(QStringLiteral(ORBISK_REPORT_RUNNER),
                     {"--home", book.folder(), c.family ? "--family" : "--entity",
                      c.family ? "Tarrow Family" : "Hollis & Mae Tarrow", "--group", QString::number(c.group),
                      "--report", QString::number(c.report), "--month-year", "12,2006,2008"});
        ASSERT_TRUE(runner.waitForFinished(120000));
        const QString err = QString::fromUtf8(runner.readAllStandardError());
        const QString out = QString::fromUtf8(runner.readAllStandardOutput());
        EXPECT_EQ(runner.exitCode(), 0) << err.toStdString();
        // The consolidated and consolidating reports show 2008 alone, and their one box says so.
        const bool lastYearOnly =
            (c.group == 1 && (c.report == 35 || c.report == 36)) ||
            (c.group == 2 && (c.report == 31 || c.report == 32 || c.report == 47 || c.report == 48));
        EXPECT_EQ(err.count(QStringLiteral("[box]")), lastYearOnly ? 1 : 0) << err.toStdString();
        if (lastYearOnly) {
            EXPECT_TRUE(err.contains(QStringLiteral(
                "[box] This report shows the last year of the range only: 2008 of the chosen 2006 - 2008.")))
                << err.toStdString();
        }
        const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
        EXPECT_GT(lines.size(), 10) << out.toStdString();
        // The members' charts differ in names and order: a report over the family still shows each line once.
        if (c.family && c.report != 10 && c.report != 11) {
            QStringList seen;
            for (const QString& line : lines) {
                const QString caption = CsvFields(line).value(0);
                if (!caption.startsWith(QStringLiteral("    "))) continue;
                EXPECT_FALSE(seen.contains(caption)) << caption.toStdString() << "\n" << out.toStdString();
                seen << caption;
            }
        }
        if (c.group != 2) continue;
        const auto assets = RowsAfter(lines, QStringLiteral("TOTAL ASSETS"));
        const auto both = RowsAfter(lines, QStringLiteral("Total LIABILITIES and "));
        ASSERT_FALSE(assets.empty()) << out.toStdString();
        ASSERT_EQ(assets.size(), both.size()) << out.toStdString();
        for (size_t i = 0; i < assets.size(); ++i) EXPECT_EQ(assets[i], both[i]) << out.toStdString();
    }
}

}  // namespace

// The sample family's books as a family that consolidates them keeps them: one numbering of groups and categories
// across its members, so that its consolidated statements put every member's line under that member's own group.
namespace {

using goldentest::RunResult;
using goldentest::SampleProgramFolder;

QStringList SampleLines(const RunResult& r) { return QString::fromUtf8(r.csv).split(u'\n', Qt::SkipEmptyParts); }

// Every member's chart: the caption of each category and account with the name of the group it stands in
// (captions right under a class have no group and are left out).
std::vector<std::map<QString, QString>> MemberGroups(const QString& home) {
    std::vector<std::map<QString, QString>> members;
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QDir(home).filePath(QStringLiteral("qx001.mdb")));
        EXPECT_TRUE(db.open());
        for (int entity = 1; entity <= 3; ++entity) {
            std::map<QString, QString> groups;
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT i.Group_Type, COALESCE(g.Group_Name, a.Account_Name) FROM COAIdx i "
                                  "LEFT JOIN COA g ON g.Entity_No = i.Entity_No AND g.Group_No = i.Group_No AND "
                                  "i.Group_Type < 4 LEFT JOIN Accounts a ON a.Entity_No = i.Entity_No AND "
                                  "a.Account_No = i.Group_No AND i.Group_Type = 4 WHERE i.Entity_No = %1 AND "
                                  "i.Index_No > 0 ORDER BY i.Index_No")
                       .arg(entity));
            QString group;
            while (q.next()) {
                const int type = q.value(0).toInt();
                const QString caption = q.value(1).toString().trimmed();
                if (type == 1) group.clear();
                else if (type == 2) group = caption;
                else if (!group.isEmpty()) groups[caption] = group;
            }
            EXPECT_FALSE(groups.empty()) << "entity " << entity;
            members.push_back(groups);
        }
    }
    QSqlDatabase::removeDatabase(name);
    return members;
}

// The family's consolidated statements as of December 2008 (the README's first report and its balance sheet): each
// line (indented) stands above the total of the group it belongs to in every member that has it, and no line is
// left that no member's chart knows.
TEST(SampleFamilyBooks, ConsolidatedStatementsPutEveryLineUnderItsOwnMembersGroupTotal) {
    SampleProgramFolder folder;
    const std::vector<std::map<QString, QString>> members = MemberGroups(folder.home());
    const std::vector<RunResult> runs = folder.run(
        {{QStringLiteral("--family"), goldentest::kFamily, QStringLiteral("--group"), QStringLiteral("1"), QStringLiteral("--report"),
          QStringLiteral("35"), QStringLiteral("--month-year"), QStringLiteral("12,2008,2008")},
         {QStringLiteral("--family"), goldentest::kFamily, QStringLiteral("--group"), QStringLiteral("2"), QStringLiteral("--report"),
          QStringLiteral("31"), QStringLiteral("--month-year"), QStringLiteral("12,2008,2008")}});
    for (const RunResult& r : runs) {
        ASSERT_EQ(r.exitCode, 0) << r.log.constData();
        const QStringList lines = SampleLines(r);
        int checked = 0;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString first = CsvFields(lines[i]).value(0);
            if (!first.startsWith(QStringLiteral("    "))) continue;
            const QString caption = first.trimmed();
            QString total;
            for (qsizetype k = i + 1; k < lines.size() && total.isEmpty(); ++k) {
                const QString t = CsvFields(lines[k]).value(0);
                if (t.startsWith(QStringLiteral("Total ")) || t.startsWith(QStringLiteral("TOTAL "))) total = t;
            }
            bool known = false;
            for (size_t m = 0; m < members.size(); ++m) {
                auto it = members[m].find(caption);
                if (it == members[m].end()) continue;
                known = true;
                EXPECT_EQ(total, QStringLiteral("Total ") + it->second)
                    << caption.toStdString() << " of entity " << m + 1 << "\n" << r.csv.constData();
            }
            if (!known) {
                // Only the equity accounts stand right under their class.
                EXPECT_TRUE(total.startsWith(QStringLiteral("Total Net Worth"))) << caption.toStdString();
                continue;
            }
            ++checked;
        }
        EXPECT_GT(checked, 10) << r.csv.constData();
    }
}

}  // namespace
