// Group 10 on the hand-worked books of ReturnBooks.h, run the way the selection dialog runs it, on SQLite and
// MariaDB: the components and money-weighted returns of the summaries, the analysis row and the cash-flow list.
#include <gtest/gtest.h>

#include "../GridRows.h"
#include "../account_transactions/HandBooks.h"
#include "ReturnBooks.h"
#include "app/CommonArea.h"
#include "platform/ProgressWindow.h"
#include "platform/ReportGrid.h"
#include "platform/ScriptedUiService.h"
#include "engines/returns/CashFlowCalculations.h"
#include "engines/returns/ReturnEngine.h"
#include "engines/returns/Returns.h"
#include "engines/returns/TValueFile.h"
#include "report/ReportGridInterface.h"
#include "report/RunContext.h"
#include "report/SavedReportFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <functional>
#include <map>
#include <vector>

#include "output/GridTools.h"
#include "output/ReportOutput.h"
#include "output/xlsx/GridXlsxExport.h"

using enginetest::DumpGrid;
using enginetest::FindLastRow;
using enginetest::FindRow;
using returntest::OpenedXirr;
using returntest::SavedXirrAsOpened;
using returntest::SavedFile;
using returntest::SpreadsheetProgram;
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

// The benchmark index file of the program folder: one stock index gaining 1 % and the T-bill 0.25 % every month
// of 2007.
void WriteIndexFile(const ReturnBook& book) {
    QByteArray text = "[Index]\r\nIndex1=SPX\r\nIndex2=US TBill\r\n[Default]\r\nIndex1=SPX\r\n"
                      "[SPX]\r\nDesc=Stock Index\r\n";
    for (int m = 1; m <= 12; ++m) text += "2007." + QByteArray::number(m) + "=1\r\n";
    text += "[US TBill]\r\nDesc=Treasury Bills\r\n";
    for (int m = 1; m <= 12; ++m) text += "2007." + QByteArray::number(m) + "=0.25\r\n";
    text += "[Updated]\r\nLast Updated=2008/01/15\r\n";
    QFile file(book.path(QStringLiteral("qxroi.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Report 3: the investment's monthly returns are 0 but for June (200 / 15,000) and December (1,000 / 12,200):
// growth of 1,000 to 1,096.39, compounded 9.6393 %; the population deviation of the monthly returns x root 12 is
// 7.8355 %, the Sharpe ratio against 3 % a year (9.5301 - 3) / 7.8355 = .8334. The index compounds 1 % a month to
// 12.6825 % with no deviation; the T-bill has no column. The distribution captions carry flood bars.
TEST_P(ReturnReports, GrowthVsIndexesWithRiskAnalysis) {
    ReturnBook book(GetParam());
    REQUIRE_BOOK(book);
    WriteIndexFile(book);
    ASSERT_TRUE(RunReturnReport(3, 1, 2007, 12, 2007)) << book.boxes().join('\n').toStdString();
    const std::string grid = DumpGrid().toStdString();
    constexpr long kMonthCol = 1, kReturn = 2, kGrowth = 3, kIndex = 4;
    ASSERT_EQ(report::Grid().cols(), 5) << grid;
    EXPECT_EQ(report::GetCellText(0, kIndex), QStringLiteral("Stock Index"));
    const long start = FindRow(kMonthCol, QStringLiteral("December 2006"));
    ASSERT_GT(start, 0) << grid;
    EXPECT_EQ(Text(start, kGrowth), QStringLiteral("1,000.00"));
    const long june = FindRow(kMonthCol, QStringLiteral("June 2007"));
    EXPECT_EQ(Text(june, kReturn), QStringLiteral("1.3333%"));
    const long december = FindRow(kMonthCol, QStringLiteral("December 2007"));
    EXPECT_EQ(Text(december, kReturn), QStringLiteral("8.1967%"));
    EXPECT_EQ(Text(december, kGrowth), QStringLiteral("1,096.39"));
    EXPECT_EQ(Text(december, kIndex), QStringLiteral("1,126.83"));
    const long compounded = FindRow(kMonthCol, QStringLiteral("Compounded Time Weighted Return"));
    ASSERT_GT(compounded, 0) << grid;
    EXPECT_EQ(Text(compounded, kReturn), QStringLiteral("9.6393%"));
    EXPECT_EQ(Text(compounded, kIndex), QStringLiteral("12.6825%"));
    const long annual = FindRow(kMonthCol, QStringLiteral("Annualized Time Weighted Return"));
    EXPECT_EQ(Text(annual, kReturn), QStringLiteral("9.6393%"));
    const long sd = FindRow(kMonthCol, QStringLiteral("Standard Deviation (Annual Return)"));
    ASSERT_GT(sd, 0) << grid;
    EXPECT_EQ(Text(sd, kReturn), QStringLiteral("7.8355%"));
    EXPECT_EQ(Text(sd, kIndex), QStringLiteral(".0000%"));
    const long sharpe = FindRow(kMonthCol, QStringLiteral("Sharpe Ratio (3.0000% risk-free rate)"));
    ASSERT_GT(sharpe, 0) << grid;
    EXPECT_EQ(Text(sharpe, kReturn), QStringLiteral(".8334"));
    const struct {
        const char* caption;
        int flood;
    } bands[] = {{"+ 2 x Standard Deviation", 5},
                 {"+ 1 x Standard Deviation", 20},
                 {"Annualized Average Return", 50},
                 {"- 1 x Standard Deviation", 20},
                 {"- 2 x Standard Deviation", 5}};
    for (const auto& b : bands) {
        const long row = FindRow(kMonthCol, QString::fromLatin1(b.caption));
        ASSERT_GT(row, 0) << b.caption;
        EXPECT_EQ(report::Grid().cell(int(row), int(kMonthCol)).floodPercent, b.flood) << b.caption;
        EXPECT_EQ(Text(row, kIndex), QStringLiteral("12.0000%"));
    }
    EXPECT_EQ(Text(FindRow(kMonthCol, QStringLiteral("Annualized Average Return")), kReturn), QStringLiteral("9.5301%"));
}

// Report 19 lists the money-weighted events of the year in date order, invest negative: the beginning value,
// the contribution, the withdrawal, the ending value; its rate is report 1's annualized return, and its XIRR row
// names the amount and date cells of those rows. Save As of a ".tv5" name writes the same four events.
TEST_P(ReturnReports, CashFlowListAndTValueFile) {
    ReturnBook book(GetParam());
    REQUIRE_BOOK(book);
    ASSERT_TRUE(RunReturnReport(19, 1, 2007, 12, 2007)) << book.boxes().join('\n').toStdString();
    const std::string grid = DumpGrid().toStdString();
    constexpr long kDate = 1, kEvent = 2, kAmount = 3, kPercent = 4;
    const struct {
        const char* date;
        const char* event;
        const char* amount;
    } events[] = {{"12/31/2006", "invest", "-10,000.00"},
                  {"03/01/2007", "invest", "-5,000.00"},
                  {"09/15/2007", "return", "3,000.00"},
                  {"12/31/2007", "return", "13,200.00"}};
    for (long i = 0; i < 4; ++i) {
        EXPECT_EQ(Text(i + 1, kDate), QString::fromLatin1(events[i].date)) << grid;
        EXPECT_EQ(Text(i + 1, kEvent), QString::fromLatin1(events[i].event)) << grid;
        EXPECT_EQ(Text(i + 1, kAmount), QString::fromLatin1(events[i].amount)) << grid;
    }
    const long annual = FindRow(kEvent, QStringLiteral("Annualized Money Weighted Return"));
    ASSERT_EQ(annual, 5) << grid;
    EXPECT_EQ(Text(annual, kPercent), QStringLiteral("9.0257%"));
    EXPECT_EQ(Text(6, kEvent), QStringLiteral("XIRR"));
    EXPECT_EQ(Text(6, kPercent), QStringLiteral("=XIRR(C2:C5,A2:A5,)*100"));

    const QString path = book.path(QStringLiteral("fenwick.tv5"));
    report::SaveReportAs(path);
    returns::CashFlowCalculation saved;
    ASSERT_TRUE(returns::ReadTValueFile(path, saved));
    ASSERT_EQ(saved.events().size(), 4u);
    qint64 invested = 0, returned = 0;
    for (const returns::CashFlowEvent& e : saved.events())
        (e.type == returns::kInvestEvent ? invested : returned) += e.amount;
    EXPECT_EQ(invested, 1500000 * 100);
    EXPECT_EQ(returned, 1620000 * 100);
}

// The growth and return vs. indexes reports weigh no money: Save As of a ".tv5" name writes a file named for the
// entity of the run, with no events, for the security reports and the investment reports of a qualifier alike.
TEST_P(ReturnReports, IndexReportsNameTheirTValueFile) {
    ReturnBook book(GetParam());
    REQUIRE_BOOK(book);
    const struct {
        int report;
        const char* qualifier;
    } runs[] = {{3, ""}, {4, ""}, {15, "IRA"}, {16, "IRA"}};
    for (const auto& run : runs) {
        ASSERT_TRUE(RunReturnReport(run.report, 1, 2007, 12, 2007, QString::fromLatin1(run.qualifier)))
            << run.report << book.boxes().join('\n').toStdString();
        const QString path = book.path(QStringLiteral("indexes-%1.tv5").arg(run.report));
        report::SaveReportAs(path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << run.report;
        const QList<QByteArray> lines = file.readAll().split('\n');
        ASSERT_GE(lines.size(), 2) << run.report;
        EXPECT_EQ(lines[1], "Name=Fenwick Trust") << run.report;
        returns::CashFlowCalculation saved;
        ASSERT_TRUE(returns::ReadTValueFile(path, saved)) << run.report;
        EXPECT_TRUE(saved.events().empty()) << run.report;
    }
}

// The cash-flow list saved as a workbook (.xlsx, .xls) and opened by a spreadsheet program as installed (stored
// values shown, nothing recalculated): the XIRR row gives the printed annualized return.
TEST_P(ReturnReports, CashFlowWorkbookRecalculatesTheRate) {
    const QString office = SpreadsheetProgram();
    REQUIRE_SPREADSHEET_PROGRAM(office);
    ReturnBook book(GetParam());
    REQUIRE_BOOK(book);
    ASSERT_TRUE(RunReturnReport(19, 1, 2007, 12, 2007)) << book.boxes().join('\n').toStdString();
    output::InstallReportWriters();
    const QStringList names{QStringLiteral("flows.xlsx"), QStringLiteral("flows-legacy.xls")};
    std::map<QString, OpenedXirr> opened = SavedXirrAsOpened(office, book.folder(), {{names[0]}, {names[1]}});
    for (const QString& name : names) {
        const OpenedXirr& o = opened[name];
        bool number = false;
        EXPECT_NEAR(o.figure.toDouble(&number), 9.0257, 0.00005) << name.toStdString() << "\n" << o.rows.join('\n').toStdString();
        EXPECT_TRUE(number) << name.toStdString() << ": " << o.figure.toStdString();
    }
}

// The cash-flow list in every text kind that carries its XIRR row, each opened by a spreadsheet program the way it
// takes that kind with its settings as installed (a fresh profile):
// - the text files (.csv, .txt, .prn) by the text import its open dialog offers: "," ";" and TAB separate, quotes
//   enclose, dates and other special numbers stay texts, formulas stay texts;
// - the HTML page by its HTML import, which evaluates a formula but finds no dates in the page's date texts;
// - the text Export to Excel puts on the clipboard (below the heading's lines) and the text Copy puts there for the
//   rows of the list without the heading row, by the text import of a paste at the sheet's first cell: TAB
//   separates, dates are found and formulas evaluated.
// Each shows the printed annualized return on the XIRR row. The text files, the page and a copy hold the formula's
// value: a formula there would show as its text, give Err:502 over dates read as texts, or, pasted, name other
// cells than the list's. Export to Excel's text keeps the live formula over the cells where its rows land.
TEST(ReturnTextKinds, CashFlowTextKindsShowTheRate) {
    const QString office = SpreadsheetProgram();
    REQUIRE_SPREADSHEET_PROGRAM(office);
    ReturnBook book(platform::Backend::Access);
    REQUIRE_BOOK(book);
    ASSERT_TRUE(RunReturnReport(19, 1, 2007, 12, 2007)) << book.boxes().join('\n').toStdString();
    ASSERT_EQ(Text(6, 4), QStringLiteral("=XIRR(C2:C5,A2:A5,)*100"));
    output::InstallReportWriters();
    const QString textImport =
        QStringLiteral("Text - txt - csv (StarCalc):44/59/9,34,1,1,,0,false,false,,,false,,false");
    const QString htmlImport = QStringLiteral("HTML (StarCalc)");
    const QString pasteImport = QStringLiteral("Text - txt - csv (StarCalc):9,34,76,1,,0,false,true,,,false,,true");
    // The clipboard's texts as files, for the paste's text import.
    const auto clipboard = [](const std::function<QString()>& text) {
        return [text](const QString& path) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
            file.write(text().toUtf8());
        };
    };
    const auto exportToExcel = [] { return output::GridAsExcelText(report::Grid(), output::ReportHeadingLead()); };
    const auto copy = [] {
        output::FlexSetSelection(report::Grid(), 1, 1, 6, 4);  // the events to the XIRR row
        return output::ReportCopyText(report::Grid());
    };
    const std::vector<SavedFile> kinds{{QStringLiteral("flows-comma.csv"), textImport},
                                       {QStringLiteral("flows-tab.txt"), textImport},
                                       {QStringLiteral("flows-blank.prn"), textImport},
                                       {QStringLiteral("flows.htm"), htmlImport},
                                       {QStringLiteral("export-to-excel.txt"), pasteImport, clipboard(exportToExcel)},
                                       {QStringLiteral("copy.txt"), pasteImport, clipboard(copy)}};
    std::map<QString, OpenedXirr> opened = SavedXirrAsOpened(office, book.folder(), kinds);
    for (const SavedFile& k : kinds) {
        const OpenedXirr& o = opened[k.name];
        bool number = false;
        EXPECT_NEAR(o.figure.toDouble(&number), 9.0257, 0.00005)
            << k.name.toStdString() << "\n" << o.rows.join('\n').toStdString();
        EXPECT_TRUE(number) << k.name.toStdString() << ": " << o.figure.toStdString();
    }
}

// The qualifier reports over 24 months: report 11's components, cash-flow block and returns; report 18's analysis
// row shows the same money-weighted rate as its Annualized IRR (the rate is annual already).
TEST_P(ReturnReports, QualifierSummaryAndAnalysisAgree) {
    ReturnBook book(GetParam());
    REQUIRE_BOOK(book);
    ASSERT_TRUE(RunReturnReport(11, 1, 2006, 12, 2007, QStringLiteral("IRA"))) << book.boxes().join('\n').toStdString();
    const std::string grid = DumpGrid().toStdString();
    // Investment, captions, Month, Qtr-to-Date, Cumulative.
    constexpr long kCaption = 2, kTotal = 5;
    const struct {
        const char* caption;
        const char* amount;
    } rows[] = {{"Beginning Value", "20,000.00"},        {"Contributions", "2,000.00"},
                {"Reinvested Income", "100.00"},         {"Reinvested Gains", ".00"},
                {"Unrealized Gains", "500.00"},          {"Capital Withdrawals(-)", ".00"},
                {"Ending Value", "22,600.00"},           {"All Earned Income", "150.00"},
                {"All Realized Gains", ".00"},           {"Net Cash Flow", "150.00"}};
    for (const auto& e : rows) {
        const long row = FindRow(kCaption, QString::fromLatin1(e.caption));
        ASSERT_GT(row, 0) << e.caption << "\n" << grid;
        EXPECT_EQ(Text(row, kTotal), QString::fromLatin1(e.amount)) << e.caption;
    }
    EXPECT_EQ(Text(FindRow(kCaption, QStringLiteral("Changes in Net Asset Value")), 1), QStringLiteral("Growth Fund/IRA"));
    const long mwr = FindRow(kCaption, QStringLiteral("Money Weighted Return"));
    EXPECT_EQ(Text(mwr, kTotal), QStringLiteral("2.9893%")) << grid;
    const QString annual = Text(FindRow(kCaption, QStringLiteral("Annualized Money Weighted Return")), kTotal);
    EXPECT_FALSE(annual.isEmpty()) << grid;

    ASSERT_TRUE(RunReturnReport(18, 1, 2006, 12, 2007, QStringLiteral("IRA"))) << book.boxes().join('\n').toStdString();
    const std::string analysis = DumpGrid().toStdString();
    const long row = FindRow(1, QStringLiteral("Growth Fund/IRA"));
    ASSERT_GT(row, 0) << analysis;
    EXPECT_EQ(Text(row, 2), QStringLiteral("20,000.00"));    // Beginning Value
    EXPECT_EQ(Text(row, 11), QStringLiteral("22,600.00"));   // Ending Value, after the balance check
    EXPECT_EQ(Text(row, 12), QStringLiteral("150.00"));      // All Earned Income
    EXPECT_EQ(Text(row, 18), QStringLiteral("2.9893%"));     // Cumulative MWR
    EXPECT_EQ(Text(row, 19), annual);                       // Annualized IRR
    EXPECT_TRUE(report::Grid().column(10).hidden);              // the components balance
}

// The qualifier reports over half a year (January to June 2007: 22,000.00 grows by 100.00 of reinvested income,
// no outside flow: .4545 % in every period). Report 13 heads its return rows with the investment's name, bold,
// prints no components section and, under a year, no annualized row; report 18 hides its Annualized IRR column.
TEST_P(ReturnReports, QualifierReportsUnderAYear) {
    ReturnBook book(GetParam());
    REQUIRE_BOOK(book);
    ASSERT_TRUE(RunReturnReport(13, 1, 2007, 6, 2007, QStringLiteral("IRA"))) << book.boxes().join('\n').toStdString();
    const std::string grid = DumpGrid().toStdString();
    const long name = FindRow(1, QStringLiteral("Growth Fund/IRA"));
    ASSERT_GT(name, 0) << grid;
    EXPECT_TRUE(report::Grid().cell(int(name), 1).bold()) << grid;
    EXPECT_EQ(Text(name + 1, 1), QStringLiteral("Money Weighted Return")) << grid;
    for (long col : {2L, 3L, 4L}) EXPECT_EQ(Text(name + 1, col), QStringLiteral(".4545%")) << col << grid;
    for (const char* absent : {"Changes in Net Asset Value", "Beginning Value", "Cash Flow from Investment",
                               "Annualized Money Weighted Return", "Return on Investment"})
        EXPECT_EQ(FindRow(1, QString::fromLatin1(absent)), 0) << absent << grid;

    ASSERT_TRUE(RunReturnReport(18, 1, 2007, 6, 2007, QStringLiteral("IRA"))) << book.boxes().join('\n').toStdString();
    const std::string analysis = DumpGrid().toStdString();
    const long row = FindRow(1, QStringLiteral("Growth Fund/IRA"));
    ASSERT_GT(row, 0) << analysis;
    EXPECT_EQ(Text(row, 18), QStringLiteral(".4545%")) << analysis;
    EXPECT_TRUE(report::Grid().column(19).hidden) << analysis;
}

// Report 7 over 2006-2007: each year's column equals report 1 of that year, the latest first.
TEST_P(ReturnReports, MultiYearColumnsEqualEachYearsSummary) {
    ReturnBook book(GetParam());
    REQUIRE_BOOK(book);
    ASSERT_TRUE(RunReturnReport(7, 1, 2006, 12, 2007)) << book.boxes().join('\n').toStdString();
    const std::string grid = DumpGrid().toStdString();
    EXPECT_EQ(report::GetCellText(0, 2), QStringLiteral("2007"));
    EXPECT_EQ(report::GetCellText(0, 3), QStringLiteral("2006"));
    const long mwr = FindRow(1, QStringLiteral("Money Weighted Return"));
    const long annual = FindRow(1, QStringLiteral("Annualized Money Weighted Return"));
    ASSERT_GT(annual, 0) << grid;
    EXPECT_EQ(Text(mwr, 2), QStringLiteral("9.0235%"));
    EXPECT_EQ(Text(annual, 2), QStringLiteral("9.0257%"));
    EXPECT_EQ(Text(mwr, 3), QStringLiteral(".0000%"));
    EXPECT_EQ(Text(annual, 3), QStringLiteral(".0000%")) << grid;
    EXPECT_EQ(Text(FindRow(1, QStringLiteral("Ending Value")), 3), QStringLiteral("10,000.00"));
    EXPECT_EQ(Text(FindRow(1, QStringLiteral("Number of Months in Period")), 4), QStringLiteral("24"));
}

// Report 7 over 2005-2007 (columns 2007, 2006, 2005, then the whole range) on books whose investment holds 10,000.00
// throughout, but whose 2005 year-end balance reads 10,010.00 (a price change booked nowhere): 2005 alone does not
// balance. Its column gets the "Change in Account Balance" of 10.00 and the "***", though it is neither of the
// first two columns nor the total (2006 begins from its own opening balance, so the range balances).
TEST(ReturnComponents, EveryPeriodOfAMultiYearReportIsChecked) {
    testsupport::BooksOnBackend book(platform::Backend::Access, returntest::FillThreeYearBooks);
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    handbooks::ExecOnBook(book, QStringLiteral("UPDATE Balances SET Balance12 = Balance12 + 10 WHERE Entity_No = 1 "
                                               "AND Yr = 2005 AND Account_No = 3"));
    ASSERT_TRUE(RunReturnReport(7, 1, 2005, 12, 2007)) << book.boxes().join('\n').toStdString();
    const std::string grid = DumpGrid().toStdString();
    ASSERT_EQ(report::GetCellText(0, 4), QStringLiteral("2005")) << grid;
    const long change = FindRow(1, QStringLiteral("Change in Account Balance"));
    ASSERT_GT(change, 0) << grid;
    const struct {
        long col;
        const char* change;
        const char* mark;
    } columns[] = {{2, ".00", ""}, {3, ".00", ""}, {4, "10.00", "***"}, {5, ".00", ""}};
    const long note = FindRow(1, QStringLiteral("Change in Acct Bal indicates the"));
    ASSERT_GT(note, change) << grid;
    for (const auto& c : columns) {
        EXPECT_EQ(Text(change, c.col), QString::fromLatin1(c.change)) << c.col << grid;
        EXPECT_EQ(Text(note, c.col), QString::fromLatin1(c.mark)) << c.col << grid;
    }
    EXPECT_EQ(Text(FindRow(1, QStringLiteral("Ending Value")), 4), QStringLiteral("10,010.00"));
    EXPECT_EQ(FindRow(1, QStringLiteral("components do not balance!")), note + 1);
}

// The components section lists a component only when it is one of the kind's; a number outside them is a slip of
// the caller, told in a box, and lists nothing. The All amount of the cash-flow block is a cash-flow component's
// own plus its twin's; another component is told and counts alone.
TEST(ReturnComponents, NumbersOutsideTheKindAreTold) {
    ReturnBook book(platform::Backend::Access);
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    report::RunContext ctx = report::RunContext::FromCommonArea(10, 1);
    returns::ReportMemory memory;
    returns::RoiRun r(ctx, memory);
    const struct {
        int kind;
        int component;
        bool listed;
        const char* box;
    } cases[] = {
        {1, 1, true, nullptr},   {1, 10, true, nullptr},  {1, 0, false, "Invalid component for PrintSub 0"},
        {1, 11, false, "Invalid component for PrintSub 11"}, {2, 9, true, nullptr}, {2, 10, false, nullptr},
        {2, 13, false, nullptr}, {2, 14, false, "Invalid component for PrintSub 14"},
        {0, 3, true, "Invalid report for Print Summary 18"},
    };
    r.J = 18;
    for (const auto& c : cases) {
        r.kind = c.kind;
        EXPECT_EQ(returns::PrintSub(r, c.component), c.listed) << c.kind << '/' << c.component;
        const QStringList shown = book.boxes();
        if (c.box == nullptr) EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
        else EXPECT_EQ(shown, QStringList{QString::fromLatin1(c.box)}) << c.kind << '/' << c.component;
    }
    returns::Components amounts{};
    for (int k = 1; k < returns::kComponentRoom; ++k) amounts[size_t(k)] = 100.0 * k;
    EXPECT_DOUBLE_EQ(returns::AllComponentSum(amounts, returns::inv::kEarnedIncome), 1000 + 300);
    EXPECT_DOUBLE_EQ(returns::AllComponentSum(amounts, returns::inv::kMgmtExp), 1300 + 800);
    EXPECT_TRUE(book.boxes().isEmpty());
    EXPECT_DOUBLE_EQ(returns::AllComponentSum(amounts, returns::inv::kEnd), 900);
    EXPECT_DOUBLE_EQ(returns::AllComponentSum(amounts, 99), 0);
    EXPECT_EQ(book.boxes(), (QStringList{QStringLiteral("Invalid subscript for accumulating All sum for Cash Flow "
                                                        "from Investment 9"),
                                         QStringLiteral("Invalid subscript for accumulating All sum for Cash Flow "
                                                        "from Investment 99")}));
}

// Report 2 lists every classified flow under its component and closes the year with a total row.
TEST_P(ReturnReports, DetailListsEveryFlow) {
    ReturnBook book(GetParam());
    REQUIRE_BOOK(book);
    ASSERT_TRUE(RunReturnReport(2, 1, 2007, 12, 2007)) << book.boxes().join('\n').toStdString();
    const std::string grid = DumpGrid().toStdString();
    // Journal, #, mm, ID, Date, Payee, #, Account, #, then Contributions (10) .. Ending Value (18).
    constexpr long kAccount = 8, kContributions = 10, kDividends = 12, kUnrealized = 14, kWithdrawals = 15;
    const long contribution = FindRow(kAccount, QStringLiteral("Checking"));
    ASSERT_GT(contribution, 0) << grid;
    EXPECT_EQ(report::GetCellValue(contribution, kContributions), 5000);
    EXPECT_EQ(report::GetCellValue(FindLastRow(kAccount, QStringLiteral("Checking")), kWithdrawals), -3000);
    EXPECT_EQ(report::GetCellValue(FindRow(kAccount, QStringLiteral("Dividends")), kDividends), 200);
    EXPECT_EQ(report::GetCellValue(FindRow(kAccount, QStringLiteral("Unrealized Gains")), kUnrealized), 1000);
    EXPECT_EQ(FindRow(kAccount, QStringLiteral("Growth Lot")), 0) << "the purchase is inside the investment";
    const long total = FindRow(6, QStringLiteral("Total"));
    ASSERT_EQ(total, 5) << grid;
    EXPECT_TRUE(report::IsTotalRow(total));
    EXPECT_EQ(report::GetCellValue(total, 18), 13200);
}

// The separators of the list run nothing.
TEST_P(ReturnReports, SeparatorsRunNothing) {
    ReturnBook book(GetParam());
    REQUIRE_BOOK(book);
    for (int separator : {-1, -2}) {
        EXPECT_FALSE(RunReturnReport(separator, 1, 2007, 12, 2007));
        EXPECT_EQ(report::GetUsedRowCount(), 0);
    }
    // Handed to the engine itself, a separator runs nothing quietly; a number that is no report of the group says so.
    book.boxes();
    const struct {
        int reportNo;
        const char* box;
    } numbers[] = {{-1, nullptr}, {-2, nullptr}, {10, "Invalid ZIV Report 10"}, {-3, "Invalid ZIV Report-3"}};
    for (const auto& n : numbers) {
        report::RunContext ctx = report::RunContext::FromCommonArea(10, n.reportNo);
        returns::RunRoiReport(ctx);
        const QStringList shown = book.boxes();
        EXPECT_EQ(ctx.status, 0) << n.reportNo;
        EXPECT_EQ(report::GetUsedRowCount(), 0) << n.reportNo;
        if (n.box == nullptr) EXPECT_TRUE(shown.isEmpty()) << n.reportNo << shown.join('|').toStdString();
        else EXPECT_EQ(shown, QStringList{QString::fromLatin1(n.box)}) << n.reportNo;
    }
}

// The progress window names what is read: the accounts of the year file, then its transactions as the fiscal year
// "for" the range caption without its access key. The reading of the accounts runs to 100 % over the rows read,
// also when an account number far above the others leaves a gap.
TEST(ReturnProgress, ItemsNameTheYearAndTheRange) {
    ReturnBook book(platform::Backend::Access);
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    handbooks::ExecOnBook(book, QStringLiteral("INSERT INTO Accounts (Entity_No, Account_No, Account_Name, "
                                               "Account_Code, Format_Type) VALUES (1, 9000, 'Far Away', 30900, 0)"));
    static QStringList items;
    static int readingBar;
    items.clear();
    readingBar = -1;
    struct Window : platform::RecordedProgressWindow {
        void setLine(int index, const QString& text) override {
            RecordedProgressWindow::setLine(index, text);
            if (index == 2 && !text.isEmpty() && !items.contains(text)) items << text;
        }
        void setBar(int percent) override {
            RecordedProgressWindow::setBar(percent);
            if (line(2).startsWith(QStringLiteral("Reading accounts for"))) readingBar = std::max(readingBar, percent);
        }
    };
    struct Ui : platform::ScriptedUiService {
        std::unique_ptr<platform::ProgressWindow> createProgressWindow() override { return std::make_unique<Window>(); }
    };
    auto previous = platform::setUi(std::make_unique<Ui>());
    const bool ran = RunReturnReport(1, 1, 2007, 12, 2007);
    platform::setUi(std::move(previous));
    ASSERT_TRUE(ran);
    EXPECT_TRUE(items.contains(QStringLiteral("Reading accounts for 2007"))) << items.join('|').toStdString();
    EXPECT_TRUE(items.contains(QStringLiteral("Year: 2007 for Period Range (Jan 07 - Dec 07)..."))) << items.join('|').toStdString();
    EXPECT_EQ(readingBar, 100);
}

// Cancel in the progress window while the accounts are read stops the run there: the transactions are never
// walked, no report comes out and the progress window shows nothing more.
TEST(ReturnProgress, CancelWhileReadingAccountsStopsTheRun) {
    ReturnBook book(platform::Backend::Access);
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    static QStringList after;
    static bool cancelled;
    after.clear();
    cancelled = false;
    struct Window : platform::RecordedProgressWindow {
        void setLine(int index, const QString& text) override {
            RecordedProgressWindow::setLine(index, text);
            if (index != 2 || text.isEmpty()) return;
            if (cancelled) after << text;
            if (text.startsWith(QStringLiteral("Reading accounts for")) && !cancelled) {
                cancelled = true;
                cancel();
            }
        }
    };
    struct Ui : platform::ScriptedUiService {
        std::unique_ptr<platform::ProgressWindow> createProgressWindow() override { return std::make_unique<Window>(); }
    };
    auto previous = platform::setUi(std::make_unique<Ui>());
    const bool ran = RunReturnReport(1, 1, 2007, 12, 2007);
    platform::setUi(std::move(previous));
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(after.isEmpty()) << after.join('|').toStdString();
    EXPECT_EQ(FindRow(kLabel, QStringLiteral("Money Weighted Return")), 0) << DumpGrid().toStdString();
}

// Index values missing after the index file's last update (15 January 2008, a month long past): the notice comes
// once, without a question, and not again on a later run while the program runs.
TEST(ReturnIndexNotice, MissingIndexValuesAreToldOnce) {
    ReturnBook book(platform::Backend::Access);
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    WriteIndexFile(book);
    ASSERT_TRUE(RunReturnReport(4, 1, 2007, 2, 2008)) << book.boxes().join('\n').toStdString();
    const QStringList boxes = book.boxes();
    ASSERT_EQ(boxes.size(), 1) << boxes.join('\n').toStdString();
    EXPECT_EQ(boxes[0], QStringLiteral("No Indexes available for:\r\n\tJanuary 2008\r\nIndexes last updated:\r\n"
                                       "\tJanuary 15 2008"));
    ASSERT_TRUE(RunReturnReport(4, 1, 2007, 2, 2008));
    EXPECT_TRUE(book.boxes().isEmpty());
    // The months of the range without books count 0; the index's months without values too.
    EXPECT_EQ(Text(FindRow(1, QStringLiteral("February 2008")), 3), QStringLiteral(".0000%"));
}

// The index column of a blend eight levels deep, each level six components of the level below, the lowest six of
// SPX (weights 10, 10, 20, 20, 20, 20 each time): the same figures as SPX itself (growth to 1,126.83 in December),
// and the run values each level's month once: at most 10 x 13 months (December 2006 to December 2007) for the eight
// blends, and SPX and the T-bill where the file has no value of theirs, where path by path it would be 6^7
// valuations of the lowest level a month.
TEST(ReturnIndexes, BlendsOfBlendsAreValuedOnceARun) {
    ReturnBook book(platform::Backend::Access);
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    WriteIndexFile(book);
    QByteArray index;
    {
        QFile file(book.path(QStringLiteral("qxroi.ini")));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        index = file.readAll().replace("[Default]\r\nIndex1=SPX", "[Default]\r\nIndex1=B8");
        file.resize(0);
        file.write(index);
    }
    QByteArray text = "[Blended Indexes]\nMaxIndex=8\n";
    for (int n = 1; n <= 8; ++n) text += "BlendedIndex" + QByteArray::number(n) + "=B" + QByteArray::number(n) + "\n";
    const int weights[] = {10, 10, 20, 20, 20, 20};
    for (int n = 1; n <= 8; ++n) {
        text += "[B" + QByteArray::number(n) + "]\n";
        for (int k = 1; k <= 6; ++k)
            text += "Index" + QByteArray::number(k) + "=" +
                    (n == 1 ? QByteArray("SPX") : "B" + QByteArray::number(n - 1)) + "\nPercent" +
                    QByteArray::number(k) + "=" + QByteArray::number(weights[k - 1]) + "\n";
    }
    QFile blends(book.path(QStringLiteral("userroi.ini")));
    ASSERT_TRUE(blends.open(QIODevice::WriteOnly));
    blends.write(text);
    blends.close();

    ASSERT_TRUE(RunReturnReport(3, 1, 2007, 12, 2007)) << book.boxes().join('\n').toStdString();
    const std::string grid = DumpGrid().toStdString();
    constexpr long kMonthCol = 1, kIndex = 4;
    EXPECT_EQ(report::GetCellText(0, kIndex), QStringLiteral("B8")) << grid;
    EXPECT_EQ(Text(FindRow(kMonthCol, QStringLiteral("December 2007")), kIndex), QStringLiteral("1,126.83")) << grid;
    EXPECT_GT(returns::LastReportMemory().indexValues.blendValuations(), 0);
    EXPECT_LE(returns::LastReportMemory().indexValues.blendValuations(), 10 * 13);
}

// A (fiscal period, year) pair names the calendar month of the period in that year: on an April calendar periods
// 1 of 2006 to 12 of 2007 are April 2006 to March 2007, 12 months and 365 days; January to March of one year are
// 90 days (91 in a leap year).
TEST(ReturnPeriods, FiscalPeriodsMapToCalendarMonths) {
    const QString kept = GLOBAL.sCalendar;
    GLOBAL.sCalendar = QStringLiteral("AprMayJunJulAugSepOctNovDecJanFebMar2006");
    returns::Period p;
    returns::FillPeriod(p, returns::MonthNumber(1, 2006), returns::MonthNumber(12, 2007));
    EXPECT_EQ(p.start, QDate(2006, 3, 31));
    EXPECT_EQ(p.end, QDate(2007, 3, 31));
    EXPECT_EQ(p.months, 12);
    EXPECT_EQ(p.days, 365);
    GLOBAL.sCalendar = QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec2008");
    returns::FillPeriod(p, returns::MonthNumber(1, 2007), returns::MonthNumber(3, 2007));
    EXPECT_EQ(p.days, 90);
    returns::FillPeriod(p, returns::MonthNumber(1, 2008), returns::MonthNumber(3, 2008));
    EXPECT_EQ(p.days, 91);
    EXPECT_EQ(p.start, QDate(2007, 12, 31));
    GLOBAL.sCalendar = kept;
}

}  // namespace

// The sign of a component in the net external cash flow: the kinds' own components as the table gives them, and a
// number outside the kind told in a box ("Invalid Component for ISignforCashFlow" and the number), counting 0.
TEST(ReturnComponents, TheCashFlowSignOfANumberOutsideTheKindIsTold) {
    ReturnBook book(platform::Backend::Access);
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    report::RunContext ctx = report::RunContext::FromCommonArea(10, 1);
    returns::ReportMemory memory;
    returns::RoiRun r(ctx, memory);
    const struct {
        int kind;
        int component;
        int sign;
        const char* box;
    } cases[] = {
        {1, returns::sec::kContributions, 1, nullptr},  {1, returns::sec::kGeneralExp, 1, nullptr},
        {1, returns::sec::kDividends, 0, nullptr},      {1, returns::sec::kEnd, 0, nullptr},
        {1, 11, 0, "Invalid Component for ISignforCashFlow 11"},
        {1, 0, 0, "Invalid Component for ISignforCashFlow 0"},
        {2, returns::inv::kGeneralExp, -1, nullptr},    {2, returns::inv::kEarnedIncome, -1, nullptr},
        {2, returns::inv::kPseudo, 1, nullptr},         {2, 15, 0, "Invalid Component for ISignforCashFlow 15"},
    };
    for (const auto& c : cases) {
        r.kind = c.kind;
        EXPECT_EQ(returns::CashFlowSign(r, c.component), c.sign) << c.kind << '/' << c.component;
        const QStringList shown = book.boxes();
        if (c.box == nullptr) EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
        else EXPECT_EQ(shown, QStringList{QString::fromLatin1(c.box)}) << c.kind << '/' << c.component;
    }
}
