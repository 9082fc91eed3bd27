// Group 10 on the hand-worked books of ReturnBooks.h, run the way the selection dialog runs it, on SQLite and
// MariaDB: the components and money-weighted returns of the summaries, the analysis row and the cash-flow list.
#include <gtest/gtest.h>

#include "../GridRows.h"
#include "../account_transactions/HandBooks.h"
#include "ReturnBooks.h"
#include "app/CommonArea.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"

using enginetest::DumpGrid;
using enginetest::FindLastRow;
using enginetest::FindRow;
using returntest::ReturnBook;
using returntest::RunReturnReport;

namespace {

class ReturnReports : public testing::TestWithParam<platform::Backend> {};

INSTANTIATE_TEST_SUITE_P(Backends, ReturnReports, testing::Values(platform::Backend::Access, platform::Backend::MySql),
                         [](const testing::TestParamInfo<platform::Backend>& info) {
                             return info.param == platform::Backend::MySql ? "MariaDb" : "Sqlite";
                         });

#define REQUIRE_BOOK(book)                                                                         \
    do {                                                                                           \
        if ((book).backend() == platform::Backend::MySql) ORBISK_REQUIRE_MARIADB(*(book).maria()); \
        ASSERT_TRUE((book).ok()) << (book).error().toStdString();                                  \
    } while (0)

QString Text(long row, long col) { return report::GetCellText(row, col).trimmed(); }

// Report 1 (entity run): 1 captions, 2 Month, 3 Qtr-to-Date, 4 Cumulative.
constexpr long kLabel = 1, kMonth = 2, kQtd = 3, kCumulative = 4;

TEST_P(ReturnReports, SummaryComponentsAndMoneyWeightedReturns) {
    ReturnBook book(GetParam());
    REQUIRE_BOOK(book);
    ASSERT_TRUE(RunReturnReport(1, 1, 2007, 12, 2007)) << book.boxes().join('\n').toStdString();
    const std::string grid = DumpGrid().toStdString();
    struct Expect {
        const char* caption;
        const char* month;
        const char* cumulative;
    };
    const Expect rows[] = {{"Beginning Value", "12,200.00", "10,000.00"},
                           {"Contributions", ".00", "5,000.00"},
                           {"Interest", ".00", ".00"},
                           {"Dividends", ".00", "200.00"},
                           {"Realized Gains", ".00", ".00"},
                           {"Unrealized Gains", "1,000.00", "1,000.00"},
                           {"Withdrawals(-)", ".00", "-3,000.00"},
                           {"General Exp(-)", ".00", ".00"},
                           {"Mgmt Exp(-)", ".00", ".00"},
                           {"Ending Value", "13,200.00", "13,200.00"}};
    for (const Expect& e : rows) {
        const long row = FindRow(kLabel, QString::fromLatin1(e.caption));
        ASSERT_GT(row, 0) << e.caption << "\n" << grid;
        EXPECT_EQ(Text(row, kMonth), QString::fromLatin1(e.month)) << e.caption << "\n" << grid;
        EXPECT_EQ(Text(row, kQtd), QString::fromLatin1(e.month)) << e.caption;
        EXPECT_EQ(Text(row, kCumulative), QString::fromLatin1(e.cumulative)) << e.caption;
    }
    EXPECT_EQ(FindRow(kLabel, QStringLiteral("Change in Account Balance")), 0) << grid;
    const long mwr = FindRow(kLabel, QStringLiteral("Money Weighted Return"));
    ASSERT_GT(mwr, 0) << grid;
    EXPECT_EQ(Text(mwr, kMonth), QStringLiteral("8.1967%"));
    EXPECT_EQ(Text(mwr, kQtd), QStringLiteral("8.1967%"));
    EXPECT_EQ(Text(mwr, kCumulative), QStringLiteral("9.0235%"));
    const long annual = FindRow(kLabel, QStringLiteral("Annualized Money Weighted Return"));
    ASSERT_GT(annual, 0) << grid;
    EXPECT_EQ(Text(annual, kMonth), QString());
    EXPECT_EQ(Text(annual, kCumulative), QStringLiteral("9.0257%"));
    const long months = FindRow(kLabel, QStringLiteral("Number of Months in Period"));
    ASSERT_GT(months, 0);
    EXPECT_EQ(Text(months, kMonth), QStringLiteral("1"));
    EXPECT_EQ(Text(months, kQtd), QStringLiteral("3"));
    EXPECT_EQ(Text(months, kCumulative), QStringLiteral("12"));
}

}  // namespace
