// Group 10 on the sample books (data/generator/SampleBooks.cpp) with cents on and four decimals: report 1 of the
// household for 2008 against the figures data/sample/README.md works out by hand, report 7 over 2006-2008 against
// report 1 of each year, report 19 over 2006-2008 saved as workbooks that a spreadsheet program opens, and
// report 3's Sharpe ratio against the sample's T-bill series.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <map>

#include "../GridRows.h"
#include "ReturnBooks.h"
#include "generator/BookDatabase.h"
#include "generator/ProgramFolder.h"
#include "generator/SampleBooks.h"
#include "output/ReportOutput.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"
#include "report/SavedReportFiles.h"
#include "support/BooksOnBackend.h"

using enginetest::DumpGrid;
using enginetest::FindRow;
using returntest::OpenedXirr;
using returntest::SavedXirrAsOpened;
using returntest::SpreadsheetProgram;
using returntest::RunReturnReportFor;

namespace {

const QString kHousehold = QStringLiteral("Hollis & Mae Tarrow");

void FillSample(QSqlDatabase db) {
    books::WriteSampleBooks(db);
    books::Exec(db, returntest::ReturnOptionsUpdate() + QStringLiteral(" WHERE Entity_No = 1"));
}

class SampleBook : public testsupport::BooksOnBackend {
public:
    SampleBook() : BooksOnBackend(platform::Backend::Access, FillSample) {}
};

QString Text(long row, long col) { return report::GetCellText(row, col).trimmed(); }

// The components and returns of a summary column, by caption.
std::map<QString, QString> Column(long col) {
    std::map<QString, QString> out;
    for (long row = 1; row <= report::GetUsedRowCount(); ++row) {
        const QString caption = Text(row, 1);
        if (!caption.isEmpty() && !Text(row, col).isEmpty()) out[caption] = Text(row, col);
    }
    return out;
}

}  // namespace

// data/sample/README.md, "Report 1 of group 10 for 2008".
TEST(SampleReturns, HouseholdSummaryFor2008IsTheHandWorkedOne) {
    SampleBook book;
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    ASSERT_TRUE(RunReturnReportFor(kHousehold, 1, 1, 2008, 12, 2008)) << book.boxes().join('\n').toStdString();
    const std::string grid = DumpGrid().toStdString();
    const struct {
        const char* caption;
        const char* month;
        const char* qtd;
        const char* cumulative;
    } rows[] = {{"Beginning Value", "123,684.50", "119,684.50", "97,096.50"},
                {"Contributions", "2,000.00", "6,000.00", "28,000.00"},
                {"Interest", "250.00", "250.00", "500.00"},
                {"Dividends", "583.00", "583.00", "1,006.00"},
                {"Realized Gains", ".00", ".00", "2,990.00"},
                {"Unrealized Gains", "-2,928.00", "-2,928.00", "-2,928.00"},
                {"Withdrawals(-)", ".00", ".00", "-3,000.00"},
                {"General Exp(-)", ".00", ".00", ".00"},
                {"Mgmt Exp(-)", "-25.00", "-25.00", "-100.00"},
                {"Ending Value", "123,564.50", "123,564.50", "123,564.50"},
                {"Money Weighted Return", "-1.7007%", "-1.7286%", "1.3221%"}};
    for (const auto& e : rows) {
        const long row = FindRow(1, QString::fromLatin1(e.caption));
        ASSERT_GT(row, 0) << e.caption << "\n" << grid;
        EXPECT_EQ(Text(row, 2), QString::fromLatin1(e.month)) << e.caption << "\n" << grid;
        EXPECT_EQ(Text(row, 3), QString::fromLatin1(e.qtd)) << e.caption;
        EXPECT_EQ(Text(row, 4), QString::fromLatin1(e.cumulative)) << e.caption;
    }
    EXPECT_EQ(FindRow(1, QStringLiteral("Change in Account Balance")), 0) << grid;
    EXPECT_EQ(Text(FindRow(1, QStringLiteral("Annualized Money Weighted Return")), 4), QStringLiteral("1.3187%")) << grid;
}

// Report 7 over 2006-2008: each year's column is report 1's Cumulative column of that year.
TEST(SampleReturns, HouseholdYearColumnsEqualEachYearsSummary) {
    SampleBook book;
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    std::map<int, std::map<QString, QString>> years;
    for (int year : {2006, 2007, 2008}) {
        ASSERT_TRUE(RunReturnReportFor(kHousehold, 1, 1, year, 12, year)) << book.boxes().join('\n').toStdString();
        years[year] = Column(4);
        years[year].erase(QStringLiteral("Number of Months in Period"));
    }
    ASSERT_TRUE(RunReturnReportFor(kHousehold, 7, 1, 2006, 12, 2008)) << book.boxes().join('\n').toStdString();
    const std::string grid = DumpGrid().toStdString();
    for (long col = 2; col <= 4; ++col) {
        const int year = report::GetCellText(0, col).trimmed().toInt();
        ASSERT_EQ(year, 2010 - col) << grid;  // the latest first
        std::map<QString, QString> shown = Column(col);
        shown.erase(QStringLiteral("Number of Months in Period"));
        EXPECT_EQ(shown, years[year]) << year << "\n" << grid;
    }
    EXPECT_EQ(years[2008][QStringLiteral("Money Weighted Return")], QStringLiteral("1.3221%"));
}

// The household's cash-flow list over three years saved as a workbook and opened by a spreadsheet program: the
// XIRR cell gives the printed annualized return, and the invest and return events between the first and the last
// day add up to the net flow of the components.
TEST(SampleReturns, HouseholdCashFlowWorkbookRecalculatesTheRate) {
    const QString office = SpreadsheetProgram();
    REQUIRE_SPREADSHEET_PROGRAM(office);
    SampleBook book;
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    ASSERT_TRUE(RunReturnReportFor(kHousehold, 1, 1, 2006, 12, 2008)) << book.boxes().join('\n').toStdString();
    auto amount = [](long row, long col) { return Text(row, col).remove(QLatin1Char(',')).toDouble(); };
    double netFlow = 0;
    for (const char* caption : {"Contributions", "Withdrawals(-)", "General Exp(-)"})
        netFlow += amount(FindRow(1, QString::fromLatin1(caption)), 4);

    ASSERT_TRUE(RunReturnReportFor(kHousehold, 19, 1, 2006, 12, 2008)) << book.boxes().join('\n').toStdString();
    const std::string grid = DumpGrid().toStdString();
    constexpr long kDate = 1, kEvent = 2, kAmount = 3, kPercent = 4;
    const long annual = FindRow(kEvent, QStringLiteral("Annualized Money Weighted Return"));
    ASSERT_GT(annual, 3) << grid;
    const QString printed = Text(annual, kPercent);
    // Rows 1 and annual - 1 are the beginning and ending values; the amounts are signed as the spreadsheet reads
    // them (money in negative).
    EXPECT_EQ(Text(1, kDate), QStringLiteral("12/31/2005")) << grid;
    EXPECT_EQ(Text(annual - 1, kDate), QStringLiteral("12/31/2008")) << grid;
    double between = 0;
    for (long row = 2; row < annual - 1; ++row) between -= amount(row, kAmount);
    EXPECT_NEAR(between, netFlow, 0.005) << grid;

    // Opened as installed (the stored values shown, nothing recalculated), the workbook (.xlsx, a live formula
    // with its value) and the legacy one (.xls, the value) both show the printed rate in the XIRR row.
    output::InstallReportWriters();
    ASSERT_TRUE(printed.endsWith(QLatin1Char('%'))) << grid;
    const QStringList names{QStringLiteral("household.xlsx"), QStringLiteral("household-legacy.xls")};
    std::map<QString, OpenedXirr> opened = SavedXirrAsOpened(office, book.folder(), {{names[0]}, {names[1]}});
    for (const QString& name : names) {
        const OpenedXirr& o = opened[name];
        bool number = false;
        EXPECT_NEAR(o.figure.toDouble(&number), printed.chopped(1).toDouble(), 0.00005)
            << name.toStdString() << "\n" << o.rows.join('\n').toStdString();
        EXPECT_TRUE(number) << name.toStdString() << ": " << o.figure.toStdString();
    }
}

// The sample's benchmark file keeps the T-bill as the index TBILL described "US TBill"; report 3 of the household
// for 2008 measures its Sharpe ratio against that series: its twelve months of 2008 (.33, .29, .26, .25, .28, .25,
// .27, .25, .21, .18, .17 and .21 %) add up to a risk-free rate of 2.95 % a year, never 0 %.
TEST(SampleReturns, HouseholdSharpeRatioIsMeasuredAgainstTheSamplesTBill) {
    SampleBook book;
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    books::WriteBenchmarkIndexFile(book.path(QStringLiteral("qxroi.ini")));
    ASSERT_TRUE(RunReturnReportFor(kHousehold, 3, 1, 2008, 12, 2008)) << book.boxes().join('\n').toStdString();
    const std::string grid = DumpGrid().toStdString();
    const long sharpe = FindRow(1, QStringLiteral("Sharpe Ratio (2.9500% risk-free rate)"));
    ASSERT_GT(sharpe, 0) << grid;
    EXPECT_NEAR(Text(sharpe, 2).toDouble(), -0.485, 0.0005) << grid;
}
