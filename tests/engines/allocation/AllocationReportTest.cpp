// The allocation engine on the investment test books (InvestmentBooks.h, as of 30 June 2005) on SQLite and MariaDB,
// with reference files of its own: the holdings are joined to their securities by description (the user's row
// first), classified, and written; the figures are worked out by hand below.
//
// Reference rows: the master describes "ACME, Acme Corp" (Information Technology / Software, Large-Cap Growth, US)
// and "LTR, Later Co" (Information Technology / Software, Mid-Cap Value, Brazil); the user's file gives ACME the
// sector Financials and the industry Banks (and nothing else), and describes the bond "CTY, City of Alder 5%"
// (municipal, Aa2/AA, 5 % semi-annual from 1 September 2005, maturing 13 March 2008: 987 days after the valuation
// day, Intermediate). "OLD, Old Price Co" has no reference row.
// Equity at June: ACME lot 1 3,000 and lot 2 1,500 (Financials, Large-Cap Growth), Later Co 200 (sold the day after
// the valuation day; Information Technology, Mid-Cap Value), Old Price Co 120 ("(undefined)"); Sold Co, sold on the
// valuation day, is not listed. Total 4,820.
#include <gtest/gtest.h>

#include "../account_transactions/HandBooks.h"
#include "../investments/InvestmentBooks.h"
#include "app/CommonArea.h"
#include "app/RunNotices.h"
#include "app/SecurityTypes.h"
#include "db/SqlExecutor.h"
#include "engines/allocation/Allocation.h"
#include "engines/allocation/AllocationRun.h"
#include "engines/allocation/CashFlowProjection.h"
#include "output/ReportOptionWords.h"
#include "platform/Folders.h"
#include "platform/ReadCacheScope.h"
#include "platform/ReportGrid.h"
#include "platform/ScriptedUiService.h"
#include "report/ReportGridInterface.h"
#include "report/ReportRun.h"
#include "report/ReportTotals.h"
#include "report/RunContext.h"
#include "report/TotalsCheck.h"
#include "securities/ReferenceFixture.h"

using namespace invtest;

namespace {

// One step of a report run as the run loop makes it: the report number in the common area (the heading reads it)
// and the step's context, with the ownership of the month. Returns the step's status.
int RunStep(int jtitle, const QString& ownership = QString()) {
    GLOBAL.JTITLE = jtitle;
    report::RunContext ctx = report::RunContext::FromCommonArea(11, jtitle);
    ctx.args.ownershipText = ownership;
    allocation::RunStrandelReport(ctx);
    return ctx.status;
}

// An option of the allocation options dialog by its key: a check box on or off, or an option button chosen (on).
struct NamedOption {
    const char* key;
    bool on = true;
};
// Sets the named options in the common area's option words of the group, keeping the others as they are.
void SetOptions(std::initializer_list<NamedOption> options) {
    const output::OptionDialogSpec* dialog = output::OptionDialogOf(11);
    ASSERT_NE(dialog, nullptr);
    output::OptionValues values = output::DecodeOptionWords(*dialog, GLOBAL.ICommon);
    for (const NamedOption& o : options) {
        bool found = false;
        for (const output::OptionCheckSpec& c : dialog->checks)
            if (std::string_view(c.key) == o.key) {
                values.checks[size_t(c.index)] = o.on;
                found = true;
            }
        for (size_t g = 0; g < dialog->groups.size(); ++g)
            for (const output::OptionButtonSpec& b : dialog->groups[g].buttons)
                if (std::string_view(b.key) == o.key && o.on) {
                    values.choices[g] = b.index;
                    found = true;
                }
        EXPECT_TRUE(found) << "no option " << o.key;
    }
    output::EncodeOptionWords(*dialog, values, GLOBAL.ICommon);
}

class AllocationReport : public testing::TestWithParam<platform::Backend> {
protected:
    // The reference files in the program folder of the books (made after them).
    void WriteReference() {
        const QString master = platform::ProgramFile(QStringLiteral("master_securities.mdb"));
        const QString user = platform::ProgramFile(QStringLiteral("user_securities.mdb"));
        QFile::remove(master);
        QFile::remove(user);
        fixture::WriteMaster(master);
        fixture::RunSql(master, {QStringLiteral("INSERT INTO Securities (Ticker,Name,TypeCode,SectorCode,IndustryCode,Benchmark,"
                                                "Capitalization,CountryCode) VALUES ('ACME, Acme Corp','Acme','AC','TEC','SOFT',"
                                                "'G','L','US')"),
                                 QStringLiteral("INSERT INTO Securities (Ticker,Name,TypeCode,SectorCode,IndustryCode,Benchmark,"
                                                "Capitalization,CountryCode) VALUES ('LTR, Later Co','Later','AC','TEC','SOFT',"
                                                "'V','M','BR')")});
        fixture::WriteUser(user);
        fixture::RunSql(user, {QStringLiteral("INSERT INTO Securities (Ticker,SectorCode,IndustryCode) VALUES ('ACME, Acme Corp','FIN','BANK')"),
                               QStringLiteral("INSERT INTO Securities (Ticker,Name,TypeCode,BondRating,CouponRate,Frequency,"
                                              "FirstPayment,MaturityDate,CountryCode) VALUES ('CTY, City of Alder 5%','City',"
                                              "'MB','Aa2/AA',5,'2',"
                                              "'2005-09-01','2008-03-13','US')")});
        securities::ReloadReferenceLists();
        // The options as a new entity has them: every check box as its dialog starts, cash flow by month,
        // quarter and year, percentages with one decimal.
        GLOBAL.ICommon[118] = GLOBAL.ICommon[119] = 0;
        SetOptions({{"PercentageBars"}, {"Indexes"}, {"CashFlowMonthQtrYear"}});
        GLOBAL.ICommon[120] = 1;
    }
    void TearDown() override { securities::ReloadReferenceLists(); }

    int Run(int jtitle, const QString& ownership = QString()) {
        report::Grid().clear();
        report::SetUsedRowCount(0);
        return RunStep(jtitle, ownership);
    }
    // The first row whose column holds the text.
    static long Row(long col, const QString& text) { return FindRow(col, text); }
    static double Value(long row, long col) { return report::GetCellValue(row, col); }
};

INSTANTIATE_TEST_SUITE_P(Backends, AllocationReport, testing::Values(platform::Backend::Access, platform::Backend::MySql),
                         [](const testing::TestParamInfo<platform::Backend>& info) {
                             return info.param == platform::Backend::MySql ? "MariaDb" : "Sqlite";
                         });

}  // namespace

TEST_P(AllocationReport, SectorsComeFromTheUsersRowFirstAndTheMasterForTheRest) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    WriteReference();
    SetRunGlobals(1, 0, 0);
    GLOBAL.IReportMenu = 11;
    ASSERT_EQ(Run(4), 0);
    EXPECT_TRUE(book.boxes().isEmpty()) << book.boxes().join(QStringLiteral(" | ")).toStdString();
    SCOPED_TRACE(DumpGrid().toStdString());
    // Columns: Sector, Sym/Acct#, name, Cost Basis, Market Value, Total%, two index columns, Gain/Loss.
    EXPECT_EQ(Cell(0, 1), QStringLiteral("Sector"));
    EXPECT_EQ(Cell(0, 5), QStringLiteral("Market Value"));
    EXPECT_EQ(Cell(0, 7), QStringLiteral("Meridian 500"));
    const long lot1 = Row(3, QStringLiteral("Acme Corp Lot 1"));
    ASSERT_GT(lot1, 0);
    EXPECT_EQ(Cell(lot1, 1), QStringLiteral("Financials"));
    EXPECT_DOUBLE_EQ(Value(lot1, 5), 3000);
    EXPECT_NEAR(Value(lot1, 6), 3000.0 / 4820.0, 1e-9);
    EXPECT_DOUBLE_EQ(Value(lot1, 9), 1000);  // 3,000 - 2,000
    EXPECT_EQ(Cell(Row(3, QStringLiteral("Later Co")), 1), QStringLiteral("Information Technology"));
    EXPECT_DOUBLE_EQ(Value(Row(3, QStringLiteral("Later Co")), 5), 200);
    EXPECT_EQ(Cell(Row(3, QStringLiteral("Old Price Co")), 1), QStringLiteral("(undefined)"));
    EXPECT_EQ(Row(3, QStringLiteral("Sold Co")), 0);
    EXPECT_EQ(Row(3, QStringLiteral("City Bond")), 0);
    // One index row per sector of the master, with its weights.
    const long index = Row(3, QStringLiteral("Indexes"));
    ASSERT_GT(index, 0);
    EXPECT_EQ(Cell(index, 1), QStringLiteral("Financials"));
    EXPECT_NEAR(Value(index, 7), 0.20, 1e-9);
    // A member at 50 %: every amount halved.
    ASSERT_EQ(Run(4, QStringLiteral("50")), 0);
    EXPECT_DOUBLE_EQ(Value(Row(3, QStringLiteral("Acme Corp Lot 1")), 5), 1500);
    // A description typed in small letters still names its security.
    handbooks::ExecOnBook(book, QStringLiteral("UPDATE Accounts SET Account_Desc = LOWER(Account_Desc) "
                                               "WHERE Account_Name LIKE 'Later Co%'"));
    ASSERT_EQ(Run(4), 0);
    EXPECT_EQ(Cell(Row(3, QStringLiteral("Later Co")), 1), QStringLiteral("Information Technology")) << DumpGrid().toStdString();
    // A description padded with NULs, as a fixed-width field may be: the NUL shows as a blank in the data output.
    const bool maria = GetParam() == platform::Backend::MySql;
    handbooks::ExecOnBook(book, QStringLiteral("UPDATE Accounts SET Account_Desc = ") +
                                    (maria ? QStringLiteral("CONCAT('LTR', CHAR(0), ', Later Co')")
                                           : QStringLiteral("'LTR' || char(0) || ', Later Co'")) +
                                    QStringLiteral(" WHERE Account_Name LIKE 'Later Co%'"));
    ASSERT_EQ(Run(1), 0);
    long symbols = 0;
    for (long col = 1; col < report::Grid().cols() && symbols == 0; ++col)
        if (Cell(0, col) == QStringLiteral("Sym/Acct#")) symbols = col;
    ASSERT_GT(symbols, 0);
    bool found = false;
    for (long row = 1; row <= report::GetUsedRowCount(); ++row) {
        EXPECT_FALSE(Cell(row, symbols).contains(QChar(0))) << "row " << row;
        found = found || Cell(row, symbols) == QStringLiteral("LTR , LATER CO");
    }
    EXPECT_TRUE(found) << DumpGrid().toStdString();
}

// The holdings are the accounts up to code 13,999: the Visa card made a stock account of ACME is listed at its own
// code 10101 and left out at 14001.
TEST_P(AllocationReport, AccountsBeyondCode13999AreNoHoldings) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    WriteReference();
    SetRunGlobals(1, 0, 0);
    GLOBAL.IReportMenu = 11;
    handbooks::ExecOnBook(book, QStringLiteral("UPDATE Accounts SET Format_Type = 7, Account_Desc = 'ACME, Acme Corp' "
                                               "WHERE Account_No = 10"));
    ASSERT_EQ(Run(4), 0);
    EXPECT_GT(Row(3, QStringLiteral("Visa")), 0) << DumpGrid().toStdString();
    handbooks::ExecOnBook(book, QStringLiteral("UPDATE Accounts SET Account_Code = 14001 WHERE Account_No = 10"));
    ASSERT_EQ(Run(4), 0);
    EXPECT_EQ(Row(3, QStringLiteral("Visa")), 0) << DumpGrid().toStdString();
}

TEST_P(AllocationReport, StyleBoxPutsTheUnclassifiedHoldingUnderUndefined) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    WriteReference();
    SetRunGlobals(1, 0, 0);
    GLOBAL.IReportMenu = 11;
    SetOptions({{"Indexes", false}});  // no index rows
    ASSERT_EQ(Run(11), 0);
    SCOPED_TRACE(DumpGrid().toStdString());
    const long large = Row(1, QStringLiteral("Large-Cap"));
    ASSERT_GT(large, 0);
    EXPECT_DOUBLE_EQ(Value(large, 6), 4500);   // Growth Amt
    EXPECT_DOUBLE_EQ(Value(Row(1, QStringLiteral("Mid-Cap")), 2), 200);  // Value Amt
    const long undefined = Row(1, QStringLiteral("(undefined)"));
    ASSERT_GT(undefined, 0);
    EXPECT_DOUBLE_EQ(Value(undefined, 8), 120);  // Total Amt
    const long grand = Row(1, QStringLiteral("Grand Total"));
    ASSERT_EQ(grand, undefined + 1);
    EXPECT_DOUBLE_EQ(Value(grand, 8), 4820);
    EXPECT_DOUBLE_EQ(Value(Row(1, QStringLiteral("Total")), 8), 4700);
}

// The style boxes are framed by the grid's frame lines over the three amount and percent pairs (columns name + 1 to
// name + 6), from the first row of the box to the row above "Total": a heavy frame (width 3) on its four sides and
// heavy lines left and right of the middle pair (name + 3 and name + 4). With index rows, the Mid-Cap row and its
// indexes stand between single lines (over the Mid-Cap row, under the row above Small-Cap); the fixed-income box
// has single lines between its issuers and between its columns. A line between two cells is kept on one of them
// (the left or upper one for the inner lines, the middle pair for its sides). Nothing else of a box has a line: not
// the name or total columns, not the Total row, and none of the lines under or over a total.
TEST_P(AllocationReport, StyleBoxesDrawTheirFrameAndInnerLines) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    WriteReference();
    SetRunGlobals(1, 0, 0);
    GLOBAL.IReportMenu = 11;
    struct Case {
        const char* name;
        int report;
        bool indexes;
    };
    const Case cases[] = {{"equity with index rows", 11, true}, {"equity", 11, false}, {"fixed income", 13, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetOptions({{"Indexes", c.indexes}});
        ASSERT_EQ(Run(c.report), 0);
        SCOPED_TRACE(DumpGrid().toStdString());
        const auto& g = report::Grid();
        const long name = allocation::Memory().boxName;
        const long total = Row(name, QStringLiteral("Total"));
        ASSERT_GT(total, 0);
        const bool fixed = c.report == 13;
        long first = 0, mid = 0, small = 0;
        if (!fixed) {
            first = Row(name, QStringLiteral("Large-Cap"));
            mid = Row(name, QStringLiteral("Mid-Cap"));
            small = Row(name, QStringLiteral("Small-Cap"));
            ASSERT_TRUE(first > 0 && mid > first && small > mid);
            EXPECT_EQ(small + 1 < total, c.indexes);  // index rows under Small-Cap, or none
        } else {
            first = Row(name, app::SecTypeCategoryName(QStringLiteral("G")));
            ASSERT_EQ(first, total - 6);
        }
        const long last = total - 1;
        for (long r = 1; r < g.rows(); ++r)
            for (long col = name; col <= name + 8; ++col) {
                const bool box = col > name && col <= name + 6 && r >= first && r <= last;
                int left = 0, top = 0, right = 0, bottom = 0;
                if (box) {
                    left = col == name + 1 || col == name + 3 ? 3 : 0;
                    right = col == name + 4 || col == name + 6 ? 3 : fixed && col != name + 2 ? 1 : 0;
                    top = r == first ? 3 : c.indexes && !fixed && r == mid ? 1 : 0;
                    bottom = r == last ? 3 : fixed || (c.indexes && r == small - 1) ? 1 : 0;
                }
                const platform::GridCell cell = g.cell(int(r), int(col));
                EXPECT_EQ(cell.edge(platform::EdgeLeft), left) << "left, row " << r << " column " << col;
                EXPECT_EQ(cell.edge(platform::EdgeTop), top) << "top, row " << r << " column " << col;
                EXPECT_EQ(cell.edge(platform::EdgeRight), right) << "right, row " << r << " column " << col;
                EXPECT_EQ(cell.edge(platform::EdgeBottom), bottom) << "bottom, row " << r << " column " << col;
                EXPECT_EQ(cell.topBorder, platform::BorderNone) << "over row " << r << " column " << col;
                EXPECT_EQ(cell.border, platform::BorderNone) << "under row " << r << " column " << col;
            }
    }
}

// The combined equity style box of a family run, whose second step fails while it writes the family's box (its
// "Large-Cap" row written, its "Mid-Cap" row being written), answered Retry: the step starts again with the box sums
// of the first member alone, so the finished grid is that of a run without the failure. By hand: Alder Books
// Large-Cap Growth 4,500, Mid-Cap Value 200, (undefined) 120, Grand Total 4,820; Birch Shop at 50 % adds 2,250,
// 100, 60 and 2,410: the family's box Large-Cap Growth 6,750, Mid-Cap Value 300, (undefined) 180, Grand Total 7,230
// (a retry that added Birch Shop's holdings a second time would show 9,640).
TEST_P(AllocationReport, RetriedFamilyStepAddsItsHoldingsOnce) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    WriteReference();
    GLOBAL.IReportMenu = 11;
    SetOptions({{"Indexes", false}});
    enginetest::ExpectRetryRestartsTheStep(
        book, QStringLiteral("Mid-Cap"),
        [] {
            SetRunGlobals(1, 0, 0, true);
            report::Grid().clear();
            report::SetUsedRowCount(0);
            EXPECT_EQ(RunStep(12), 0);
        },
        [] {
            SetRunGlobals(2, 0, 0, true);
            EXPECT_EQ(RunStep(12, QStringLiteral("50")), 0);
        });
    SCOPED_TRACE(DumpGrid().toStdString());
    const long name = allocation::Memory().boxName;
    ASSERT_GT(name, 0);
    EXPECT_DOUBLE_EQ(Value(Row(name, QStringLiteral("Large-Cap")), name + 5), 6750);  // Growth Amt
    EXPECT_DOUBLE_EQ(Value(Row(name, QStringLiteral("Mid-Cap")), name + 1), 300);     // Value Amt
    EXPECT_DOUBLE_EQ(Value(Row(name, QStringLiteral("(undefined)")), name + 7), 180);  // Total Amt
    EXPECT_DOUBLE_EQ(Value(Row(name, QStringLiteral("Grand Total")), name + 7), 7230);
    EXPECT_EQ(FindLastRow(name, QStringLiteral("Grand Total")), Row(name, QStringLiteral("Grand Total")));
}

// The "(undefined)" row comes only for an unclassified amount that shows: Old Price Co priced at 0.001 is worth
// 10 x 0.001 = 1 cent; owned 40 % that is 0.4 cent, which shows as nothing and makes no row; owned 60 % it is
// 0.6 cent, which shows as a cent: the row and the Grand Total under it come.
TEST_P(AllocationReport, StyleBoxUndefinedRowOnlyForAnAmountThatShows) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    WriteReference();
    QStringList prices;
    for (int m = 0; m <= 12; ++m) prices << QStringLiteral("Price%1 = 0.001").arg(m);
    handbooks::ExecOnBook(book, QStringLiteral("UPDATE Balances SET ") + prices.join(QStringLiteral(", ")) +
                                    QStringLiteral(" WHERE Entity_No = 1 AND Account_No = 8"));
    SetRunGlobals(1, 0, 0);
    GLOBAL.IReportMenu = 11;
    SetOptions({{"Indexes", false}});
    const struct {
        const char* owned;
        bool undefined;
    } cases[] = {{"40", false}, {"60", true}};
    for (const auto& c : cases) {
        ASSERT_EQ(Run(11, QString::fromLatin1(c.owned)), 0);
        SCOPED_TRACE(DumpGrid().toStdString());
        ASSERT_GT(Row(1, QStringLiteral("Total")), 0) << c.owned;
        const long undefined = Row(1, QStringLiteral("(undefined)"));
        EXPECT_EQ(undefined > 0, c.undefined) << c.owned;
        const long grand = Row(1, QStringLiteral("Grand Total"));
        EXPECT_EQ(grand, c.undefined ? undefined + 1 : 0) << c.owned;
    }
}

// The fixed-income style box files a bond under the issuer its type code's first letter names: City Bond ("MB")
// is Municipal. A code whose letter names no issuer (a lower-case "mb" is no code of the type table) stands under
// "(undefined)" with the Grand Total under it.
TEST_P(AllocationReport, FixedIncomeBoxFilesTheBondUnderTheIssuerItsTypeNames) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    WriteReference();
    SetRunGlobals(1, 0, 0);
    GLOBAL.IReportMenu = 11;
    ASSERT_EQ(Run(13), 0);
    {
        SCOPED_TRACE(DumpGrid().toStdString());
        const long municipal = Row(1, QStringLiteral("Municipal"));
        ASSERT_GT(municipal, 0);
        EXPECT_GT(Value(municipal, 8), 0);  // Total Amt
        EXPECT_EQ(Row(1, QStringLiteral("(undefined)")), 0);
    }
    fixture::RunSql(platform::ProgramFile(QStringLiteral("user_securities.mdb")),
                    {QStringLiteral("UPDATE Securities SET TypeCode='mb' WHERE TypeCode='MB'")});
    securities::ReloadReferenceLists();
    ASSERT_EQ(Run(13), 0);
    SCOPED_TRACE(DumpGrid().toStdString());
    const long municipal = Row(1, QStringLiteral("Municipal"));
    ASSERT_GT(municipal, 0);
    EXPECT_DOUBLE_EQ(Value(municipal, 8), 0);
    const long undefined = Row(1, QStringLiteral("(undefined)"));
    ASSERT_GT(undefined, 0);
    EXPECT_GT(Value(undefined, 8), 0);
    EXPECT_EQ(Row(1, QStringLiteral("Grand Total")), undefined + 1);
}

TEST_P(AllocationReport, BondsByMaturityAndTheirProjectedCashFlow) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    WriteReference();
    SetRunGlobals(1, 0, 0);
    GLOBAL.IReportMenu = 11;
    ASSERT_EQ(Run(16), 0);
    SCOPED_TRACE(DumpGrid().toStdString());
    const long bond = Row(5, QStringLiteral("City Bond"));
    ASSERT_GT(bond, 0);
    EXPECT_EQ(Cell(bond, 1), QStringLiteral("Intermediate"));  // 987 days
    EXPECT_EQ(Cell(bond, 2), QStringLiteral("2008"));
    EXPECT_DOUBLE_EQ(Value(bond, 6), 2500);  // face: 2.5 units of 1,000
    EXPECT_DOUBLE_EQ(Value(bond, 9), 2450);
    // Report 31, as of June 2005 by month, quarter and year: coupons of 5 % x 2,500 / 2 = 62.50 on 1 September and
    // 1 March; the principal and the coupon of 1 March 2008 in the bucket of 2008.
    ASSERT_EQ(Run(31), 0);
    const long row = Row(1, QStringLiteral("City Bond"));
    ASSERT_GT(row, 0);
    EXPECT_EQ(Cell(0, 2 + 4), QStringLiteral("Jul-Sep"));
    EXPECT_DOUBLE_EQ(Value(row, 2 + 4), 62.5);
    EXPECT_EQ(Cell(0, 2 + 6), QStringLiteral("Jan-Mar 2006"));
    EXPECT_DOUBLE_EQ(Value(row, 2 + 6), 62.5);
    EXPECT_EQ(Cell(0, 2 + 11), QStringLiteral("2008"));  // the year alone, no blank after it
    EXPECT_DOUBLE_EQ(Value(row, 2 + 11), 2562.5);
    EXPECT_DOUBLE_EQ(Value(row, 2 + 14), 2875);  // six coupons and the principal
}

// A later step of the run whose month lies elsewhere in its quarter (a year whose fiscal calendar shifted the month)
// fills buckets the first step hid: as of June the months after it in the quarter (buckets 2 and 3) are hidden; a
// step as of April titles them May and June, and they are shown for it.
TEST_P(AllocationReport, ALaterStepShowsTheBucketsItTitles) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    WriteReference();
    SetRunGlobals(1, 0, 0);
    GLOBAL.IReportMenu = 11;
    ASSERT_EQ(Run(31), 0);
    // Bucket b stands in column 1 + b.
    EXPECT_TRUE(report::Grid().column(1 + 2).hidden);
    EXPECT_TRUE(report::Grid().column(1 + 3).hidden);
    GLOBAL.IPeriod = 4;
    ASSERT_EQ(RunStep(31), 0);
    for (long col : {1 + 2, 1 + 3}) {
        EXPECT_FALSE(report::Grid().column(int(col)).hidden) << col;
        EXPECT_GT(report::Grid().colWidth(int(col)), 0) << col;
    }
    EXPECT_TRUE(report::Grid().column(1 + 4).hidden);  // April's quarter has no remaining quarter of its own
}

namespace {

int Flood(long row, long col) { return report::Grid().cell(int(row), int(col)).floodPercent; }
long Column(const QString& heading) {
    for (long c = 0; c < report::Grid().cols(); ++c)
        if (Cell(0, c) == heading) return c;
    return 0;
}
long BarCount() {
    long n = 0;
    for (int r = 0; r < report::Grid().rows(); ++r)
        for (int c = 0; c < report::Grid().cols(); ++c) n += report::Grid().cell(r, c).floodPercent > 0;
    return n;
}
// The run loop's finish of a classified report: sorted, its subtotal rows added, then the after-show step.
void FinishClassifiedReport() {
    report::Grid().setRows(int(report::GetUsedRowCount() + 1));
    report::ClearTotalRows();
    report::SortReportByColumns();
    GLOBAL.Rpt.ShowTotals = true;
    report::ApplyShowTotals();
    report::SyncUsedRowCount();
    allocation::RegisterAllocationEngine();
    report::run::Services().allocReportsAfterShow();
}

}  // namespace

// Percentage bars, on by default: each share fills its percent of the cell, rounded, in the shade of the total rows.
// By hand (total 4,820): Acme lot 1 3,000 is 62.2 %, Later Co 200 is 4.1 %, Old Price Co 120 is 2.5 % (a bar of 2);
// the Financials subtotal 4,500 is 93.4 %; the index weight of 20 % a bar of 20. The style box bars its capitalization
// and index rows, not its "Total" and "(undefined)" rows; the one bond is 100 % of the face value. Bit 2048 turns them off.
TEST_P(AllocationReport, PercentageBarsFillTheirShareOfTheCell) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    WriteReference();
    SetRunGlobals(1, 0, 0);
    GLOBAL.IReportMenu = 11;
    ASSERT_EQ(Run(4), 0);
    {
        SCOPED_TRACE(DumpGrid().toStdString());
        const long pct = Column(QStringLiteral("Total%"));
        ASSERT_GT(pct, 0);
        EXPECT_EQ(Flood(Row(3, QStringLiteral("Acme Corp Lot 1")), pct), 62);
        EXPECT_EQ(Flood(Row(3, QStringLiteral("Later Co")), pct), 4);
        EXPECT_EQ(Flood(Row(3, QStringLiteral("Old Price Co")), pct), 2);
        EXPECT_EQ(report::Grid().cell(int(Row(3, QStringLiteral("Later Co"))), int(pct)).floodColor,
                  int32_t(report::GetShadeTotalColor()));
        EXPECT_EQ(Flood(Row(3, QStringLiteral("Indexes")), 7), 20);
        FinishClassifiedReport();
        SCOPED_TRACE(DumpGrid().toStdString());
        long subtotals = 0;
        const long last = report::GetLastGridRow();
        EXPECT_EQ(Cell(last, 1), QStringLiteral("Total Equity"));  // report 4's whole, as its data output names it
        EXPECT_EQ(Flood(last, pct), 0);
        for (long row = 1; row < last; ++row) {
            if (!report::Grid().isSubtotal(int(row))) continue;
            ++subtotals;
            EXPECT_EQ(Flood(row, pct), int(std::nearbyint(report::GetCellValue(row, pct) * 100))) << "row " << row;
            if (std::fabs(report::GetCellValue(row, pct) - 4500.0 / 4820.0) < 1e-9) { EXPECT_EQ(Flood(row, pct), 93); }
        }
        EXPECT_GE(subtotals, 2);
    }
    ASSERT_EQ(Run(11), 0);
    {
        SCOPED_TRACE(DumpGrid().toStdString());
        const long large = Row(1, QStringLiteral("Large-Cap")), mid = Row(1, QStringLiteral("Mid-Cap"));
        EXPECT_EQ(Flood(large, 7), 93);  // Growth %
        EXPECT_EQ(Flood(large, 9), 93);  // Total %
        EXPECT_EQ(Flood(mid, 3), 4);     // Value %
        // The index rows under Large-Cap: the fixture's weights 1, 2 and 3 % of Value, Neutral and Growth.
        EXPECT_EQ(Cell(large + 1, 1), QStringLiteral("Meridian 500     "));
        EXPECT_EQ(Flood(large + 1, 3), 1);
        EXPECT_EQ(Flood(large + 1, 7), 3);
        EXPECT_EQ(Flood(Row(1, QStringLiteral("Total")), 9), 0);
        EXPECT_EQ(Flood(Row(1, QStringLiteral("(undefined)")), 9), 0);
    }
    ASSERT_EQ(Run(16), 0);
    {
        SCOPED_TRACE(DumpGrid().toStdString());
        const long face = Column(QStringLiteral("Face Value%"));
        ASSERT_GT(face, 0);
        EXPECT_EQ(Flood(Row(5, QStringLiteral("City Bond")), face), 100);
    }
    // The data output bars every holding and category subtotal by its Total%.
    ASSERT_EQ(Run(1), 0);
    {
        SCOPED_TRACE(DumpGrid().toStdString());
        const long pct = Column(QStringLiteral("Total%"));
        long bars = 0;
        for (long row = 1; row <= report::GetUsedRowCount(); ++row) {
            if (report::GetCellText(row, pct).trimmed().isEmpty() || report::IsTotalRow(row)) continue;
            EXPECT_EQ(Flood(row, pct), int(std::nearbyint(std::fabs(report::GetCellValue(row, pct)) * 100))) << "row " << row;
            bars += Flood(row, pct) > 0;
        }
        EXPECT_GE(bars, 3);
    }
    SetOptions({{"PercentageBars", false}});
    for (int n : {1, 4, 11, 16}) {
        ASSERT_EQ(Run(n), 0);
        if (n == 4) FinishClassifiedReport();
        EXPECT_EQ(BarCount(), 0) << "report " << n;
    }
}

// Combined by sector for the family (the second member at 50 %): after the show every share is of the family's
// grand total, and each holding's and subtotal's bar follows its new share.
TEST_P(AllocationReport, CombinedReportsBarTheFamilysShares) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    WriteReference();
    GLOBAL.IReportMenu = 11;
    SetRunGlobals(1, 0, 0, true);
    report::Grid().clear();
    report::SetUsedRowCount(0);
    ASSERT_EQ(RunStep(8), 0);
    SetRunGlobals(2, 0, 0, true);
    ASSERT_EQ(RunStep(8, QStringLiteral("50")), 0);
    FinishClassifiedReport();
    SCOPED_TRACE(DumpGrid().toStdString());
    const long pct = Column(QStringLiteral("Total%")), value = Column(QStringLiteral("Market Value"));
    const long last = report::GetLastGridRow();
    const double total = report::GetCellValue(last, value);
    ASSERT_GT(total, 0);
    long bars = 0;
    for (long row = 1; row < last; ++row) {
        if (report::GetCellText(row, value).trimmed().isEmpty()) continue;
        const double share = report::GetCellValue(row, value) / total;
        EXPECT_NEAR(report::GetCellValue(row, pct), share, 1e-9) << "row " << row;
        EXPECT_EQ(Flood(row, pct), int(std::nearbyint(share * 100))) << "row " << row;
        bars += Flood(row, pct) > 0;
    }
    EXPECT_GE(bars, 4);
    EXPECT_EQ(Flood(last, pct), 0);
}

namespace {

// The total rows of the finished grid: the subtotal rows the grid added, by their label in a column.
long TotalRow(long col, const QString& label) {
    for (long row = 1; row <= report::GetLastGridRow(); ++row)
        if (report::Grid().isSubtotal(int(row)) && report::GetCellText(row, col).trimmed() == label) return row;
    return 0;
}
QString Shown(long row, long col) { return report::Grid().displayText(int(row), int(col)).trimmed(); }

}  // namespace

// Totals never add percentages or index weights. By hand, for one entity (total 4,820; the fixture's sector weights:
// Financials 20 % of Meridian 500 and 22 % of Meridian Small Cap 2000, Information Technology 15 % and 14 %):
// Financials 4,500 is 93.4 % with the index's 20.0 % and 22.0 %; Information Technology 200 is 4.1 % with 15.0 %
// and 14.0 %; (undefined) 120 is 2.5 % without index weight; the Grand Total 100.0 % with the index's 35.0 % and
// 36.0 % (each sector once). For the family (the second member at 50 %: 2,410), each member's lines are shares of
// its own total: each member's total reads 100.0 % and 35.0 %, and so does the Grand Total of 7,230, where the old
// build added them into 200.0 % and 70.0 %.
TEST_P(AllocationReport, TotalsShowSharesAndIndexWeightsNeverTheirSum) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    WriteReference();
    GLOBAL.IReportMenu = 11;
    SetOptions({{"PercentageBars", false}});  // no bars
    SetRunGlobals(1, 0, 0);
    ASSERT_EQ(Run(4), 0);
    FinishClassifiedReport();
    {
        SCOPED_TRACE(DumpGrid().toStdString());
        const long pct = Column(QStringLiteral("Total%")), m500 = Column(QStringLiteral("Meridian 500")),
                   small = Column(QStringLiteral("Meridian Small Cap 2000"));
        const long fin = TotalRow(1, QStringLiteral("Total Financials")), it = TotalRow(1, QStringLiteral("Total Information Technology")),
                   undefined = TotalRow(1, QStringLiteral("Total (undefined)")), grand = TotalRow(1, QStringLiteral("Total Equity"));
        ASSERT_TRUE(fin > 0 && it > 0 && undefined > 0 && grand > 0);
        EXPECT_EQ(Shown(fin, pct), QStringLiteral("93.4%"));
        EXPECT_EQ(Shown(fin, m500), QStringLiteral("20.0%"));
        EXPECT_EQ(Shown(fin, small), QStringLiteral("22.0%"));
        EXPECT_EQ(Shown(it, pct), QStringLiteral("4.1%"));
        EXPECT_EQ(Shown(it, m500), QStringLiteral("15.0%"));
        EXPECT_EQ(Shown(undefined, pct), QStringLiteral("2.5%"));
        EXPECT_EQ(Shown(undefined, m500), QString());
        EXPECT_EQ(Shown(grand, pct), QStringLiteral("100.0%"));
        EXPECT_EQ(Shown(grand, m500), QStringLiteral("35.0%"));
        EXPECT_EQ(Shown(grand, small), QStringLiteral("36.0%"));
        EXPECT_TRUE(report::CheckReportTotals(report::Grid()).empty());
    }
    report::Grid().clear();
    report::SetUsedRowCount(0);
    SetRunGlobals(1, 0, 0, true);
    ASSERT_EQ(RunStep(4), 0);
    SetRunGlobals(2, 0, 0, true);
    ASSERT_EQ(RunStep(4, QStringLiteral("50")), 0);
    FinishClassifiedReport();
    SCOPED_TRACE(DumpGrid().toStdString());
    const long pct = Column(QStringLiteral("Total%")), m500 = Column(QStringLiteral("Meridian 500")),
               value = Column(QStringLiteral("Market Value"));
    const long grand = report::GetLastGridRow();
    ASSERT_EQ(Cell(grand, 1), QStringLiteral("Total Equity"));
    EXPECT_DOUBLE_EQ(report::GetCellValue(grand, value), 7230);
    EXPECT_EQ(Shown(grand, pct), QStringLiteral("100.0%"));
    EXPECT_EQ(Shown(grand, m500), QStringLiteral("35.0%"));
    long members = 0;
    for (long row = 1; row < grand; ++row) {
        if (!report::Grid().isSubtotal(int(row)) || report::Grid().row(int(row)).subtotalGroup != 1) continue;
        ++members;
        EXPECT_EQ(Shown(row, pct), QStringLiteral("100.0%")) << "row " << row;
        EXPECT_EQ(Shown(row, m500), QStringLiteral("35.0%")) << "row " << row;
    }
    EXPECT_EQ(members, 2);
    for (long row = 1; row < grand; ++row)
        if (report::Grid().isSubtotal(int(row)) && Cell(row, 2) == QStringLiteral("Total Financials")) {
            EXPECT_EQ(Shown(row, pct), QStringLiteral("93.4%")) << "row " << row;
        }
    EXPECT_TRUE(report::CheckReportTotals(report::Grid()).empty());
}

// The fixed-income reports show a bond's face amount in Face Value and nothing for a fund; the data outputs carry
// the mark column's key as their footnote.
TEST_P(AllocationReport, FaceValueIsABondsAndTheDataOutputsHaveTheirFootnote) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    WriteReference();
    SetRunGlobals(1, 0, 0);
    GLOBAL.IReportMenu = 11;
    ASSERT_EQ(Run(15), 0);
    {
        SCOPED_TRACE(DumpGrid().toStdString());
        const long face = Column(QStringLiteral("Face Value"));
        ASSERT_GT(face, 0);
        long bonds = 0;
        for (long row = 1; row <= report::GetUsedRowCount(); ++row) {
            const QString name = Cell(row, Column(QStringLiteral("Fixed Income")));
            if (name.isEmpty()) continue;
            if (name == QStringLiteral("City Bond")) {
                ++bonds;
                EXPECT_DOUBLE_EQ(Value(row, face), 2500);
            } else {
                EXPECT_EQ(Cell(row, face), QString()) << name.toStdString();
            }
        }
        EXPECT_EQ(bonds, 1);
    }
    GLOBAL.ICommon[36] = 0;  // footnotes shown
    ASSERT_EQ(Run(1), 0);
    EXPECT_TRUE(GLOBAL.Rpt.FooterRtf.contains(QStringLiteral("Market Value: B=Balance, P=Price x Qty, S=Sold.")))
        << GLOBAL.Rpt.FooterRtf.toStdString();
    ASSERT_EQ(Run(4), 0);
    EXPECT_FALSE(GLOBAL.Rpt.FooterRtf.contains(QStringLiteral("Market Value:")));
    // The title lines are the investment reports' own, but for the note on values calculated from transactions.
    const QStringList& lines = GLOBAL.Rpt.HeadingParts;
    ASSERT_EQ(lines.size(), 55);
    EXPECT_EQ(lines[7], QString(79, u'-'));
    EXPECT_EQ(lines[11], QString(17, u' ') + QStringLiteral("WARNING : REPORT TERMINATED PREMATURELY !!"));
    EXPECT_EQ(lines[13], QString(76, u'*'));
    EXPECT_TRUE(lines[22].startsWith(QStringLiteral("Gain: *St=Short, *Mt=Mid, *Lt=Long"))) << lines[22].toStdString();
    EXPECT_EQ(lines[23], QString());
    EXPECT_EQ(lines[33], QStringLiteral("Market Value: B=Balance, P=Price x Qty, S=Sold."));
    // A report number outside the catalogue is refused with its number and the engine's name.
    (void)book.boxes();
    EXPECT_EQ(Run(32), 0);
    EXPECT_EQ(book.boxes(), QStringList{QStringLiteral("Invalid JTITLE 32 in MMAlloc")});
}

namespace {

// A progress window whose user presses Cancel when it shows the given item.
class CancelAtItem : public platform::RecordedProgressWindow {
public:
    explicit CancelAtItem(QString item) : item_(std::move(item)) {}
    void setLine(int index, const QString& text) override {
        RecordedProgressWindow::setLine(index, text);
        if (index == 2 && text == item_) cancel();
    }

private:
    QString item_;
};
class CancellingUi : public platform::ScriptedUiService {
public:
    explicit CancellingUi(QString item) : item_(std::move(item)) {}
    std::unique_ptr<platform::ProgressWindow> createProgressWindow() override {
        return std::make_unique<CancelAtItem>(item_);
    }

private:
    QString item_;
};

// The rows whose name column holds a text, index rows left out.
long NamedRows(long col) {
    long n = 0;
    for (long row = 1; row <= report::GetUsedRowCount(); ++row) {
        const QString name = Cell(row, col);
        n += !name.isEmpty() && name != QStringLiteral("Indexes");
    }
    return n;
}

}  // namespace

// The writing pass counts the holdings in the progress window (" 1 of 4 Accounts" once the second of report 4's
// four equity holdings is written: Acme lots 1 and 2, Later Co, Old Price Co); Cancel there ends the step at once:
// the two lines written stay, no index row follows, and the step reports -1.
TEST_P(AllocationReport, CancelWhileWritingKeepsTheLinesWrittenAndStops) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    WriteReference();
    SetRunGlobals(1, 0, 0);
    GLOBAL.IReportMenu = 11;
    std::unique_ptr<platform::UiService> kept =
        platform::setUi(std::make_unique<CancellingUi>(QStringLiteral(" 1 of 4 Accounts")));
    const int status = Run(4);
    platform::setUi(std::move(kept));
    SCOPED_TRACE(DumpGrid().toStdString());
    EXPECT_EQ(status, -1);
    EXPECT_EQ(NamedRows(3), 2);
    EXPECT_GT(Row(3, QStringLiteral("Acme Corp Lot 2")), 0);
    EXPECT_EQ(Row(3, QStringLiteral("Old Price Co")), 0);
    EXPECT_EQ(Row(3, QStringLiteral("Indexes")), 0);
    // Uncancelled, the same run lists all four and the index rows.
    ASSERT_EQ(Run(4), 0);
    EXPECT_EQ(NamedRows(3), 4);
    EXPECT_GT(Row(3, QStringLiteral("Indexes")), 0);
}

// The data outputs' name lines: where no holding line can follow (both symbol switches off) and the total line
// names the category, a blank line stands in for the category's name line; likewise for the group when only the
// group totals are on. Otherwise the group's name line carries the entity in the entity column. Report 2's
// holdings are all in group Brokerage: categories Broker Cash, Stocks and Bonds.
TEST_P(AllocationReport, DataOutputNameLinesGiveWayToBlankLinesWhereOnlyTotalsFollow) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    WriteReference();
    SetRunGlobals(1, 0, 0);
    GLOBAL.IReportMenu = 11;
    // The total lines: a category's or group's total that closes lines above it reads "Total " and the name in the
    // name column, is a subtotal line and underlines the amounts above it; one that stands alone reads the name.
    // Either way the Category column holds the category's (group's) name. The report's total is underlined above
    // where lines or totals stand above it, and always double-underlined below (a heading row under a total row).
    struct Case {
        std::initializer_list<NamedOption> options;
        bool categoryNameLines, groupNameLine, blankLines;
        // The total line of category Stocks, or of group Brokerage when only it is totalled: Category and name.
        const char* totalCategory;
        const char* totalLabel;
        bool totalClosesLines, grandUnderlinedAbove;
    };
    const Case cases[] = {
        // Holding lines follow: the name lines as asked.
        {{{"GroupNames"}, {"GroupTotals"}, {"CategoryNames"}, {"CategorySubtotals"}}, true, true, false, "Stocks",
         "Total Stocks", true, true},
        // No holding lines, category totals: blank lines for the categories, the group keeps its name line.
        {{{"SymbolSubtotals", false}, {"AccountsSameSymbol", false}, {"GroupNames"}, {"CategoryNames"}}, false, true, true,
         "Stocks", "Stocks", false, true},
        // Nothing but the group totals: a blank line for the group; the report's total still closes the report.
        {{{"SymbolSubtotals", false}, {"AccountsSameSymbol", false}, {"CategoryNames", false},
          {"CategorySubtotals", false}, {"GroupNames"}, {"GroupTotals"}}, false, false, true, "Brokerage", "Brokerage",
         false, true},
        // No lines and no totals: the report's total alone, nothing to underline above it.
        {{{"SymbolSubtotals", false}, {"AccountsSameSymbol", false}, {"CategoryNames", false},
          {"CategorySubtotals", false}, {"GroupNames", false}, {"GroupTotals", false}}, false, false, false, nullptr,
         nullptr, false, false},
    };
    for (const Case& c : cases) {
        WriteReference();
        SetOptions(c.options);
        GLOBAL.Rpt.UnderlineTotals = true;  // Format | Underline Totals
        const int status = Run(2);
        GLOBAL.Rpt.UnderlineTotals = false;
        ASSERT_EQ(status, 0);
        SCOPED_TRACE(DumpGrid().toStdString());
        const long group = Column(QStringLiteral("Group")), category = Column(QStringLiteral("Category"));
        ASSERT_GT(group, 0);
        ASSERT_GT(category, 0);
        const long stocks = Row(category, QStringLiteral("Stocks"));
        EXPECT_EQ(stocks > 0 && report::IsGroupCaptionRow(stocks), c.categoryNameLines);
        const long basis = Column(QStringLiteral("Cost Basis")), name = Column(QStringLiteral("Investment"));
        ASSERT_GT(basis, 0);
        ASSERT_GT(name, 0);
        if (c.totalCategory) {
            long total = 0;
            for (long row = 1; row <= report::GetUsedRowCount() && total == 0; ++row)
                if (Cell(row, name) == QLatin1String(c.totalLabel) && !Cell(row, basis).isEmpty()) total = row;
            ASSERT_GT(total, 0) << c.totalLabel;
            EXPECT_EQ(Cell(total, category), QLatin1String(c.totalCategory));
            EXPECT_EQ(report::IsSubtotalRow(total), c.totalClosesLines);
            EXPECT_EQ(report::Grid().cell(int(total - 1), int(basis)).border == platform::BorderSingle, c.totalClosesLines);
        }
        const long grand = Row(category, QStringLiteral("Total All Investments"));
        ASSERT_GT(grand, 0);
        EXPECT_EQ(Cell(grand, name), QString());
        EXPECT_EQ(report::Grid().cell(int(grand), int(basis)).border, platform::BorderDouble);
        EXPECT_TRUE(report::IsTotalRow(grand));
        EXPECT_EQ(report::Grid().rowData(int(grand + 1)).toInt(), int(report::RowHeading));
        EXPECT_EQ(report::Grid().cell(int(grand - 1), int(basis)).border == platform::BorderSingle, c.grandUnderlinedAbove);
        const long brokerage = Row(group, QStringLiteral("Brokerage"));
        EXPECT_EQ(brokerage > 0 && report::IsGroupCaptionRow(brokerage), c.groupNameLine);
        const long entity = Column(QStringLiteral("Entity"));
        if (c.groupNameLine && entity > 0) {
            const long total = Row(category, QStringLiteral("Total All Investments"));
            ASSERT_GT(total, 0);
            EXPECT_FALSE(Cell(total, entity).isEmpty());
            EXPECT_EQ(Cell(brokerage, entity), Cell(total, entity));
        }
        long blanks = 0;  // above the report's total (the row under it carries its double underline)
        for (long row = 1; row < grand; ++row) {
            bool blank = true;
            for (long col = 0; col < report::Grid().cols(); ++col)
                if (col != entity && !Cell(row, col).trimmed().isEmpty()) blank = false;
            blanks += blank;
        }
        EXPECT_EQ(blanks > 0, c.blankLines);
    }
}

// The data outputs' symbol runs: with every account of a symbol shown, the ACME lots (first in Stocks, category
// names and subtotals off) follow one blank line that carries the category's name; with the accounts of a symbol
// not shown one by one, the two lots give no lines of their own, only their symbol line.
TEST_P(AllocationReport, DataOutputSymbolRuns) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    SetRunGlobals(1, 0, 0);
    GLOBAL.IReportMenu = 11;
    WriteReference();
    SetOptions({{"CategoryNames", false}, {"CategorySubtotals", false}});
    ASSERT_EQ(Run(2), 0);
    {
        SCOPED_TRACE(DumpGrid().toStdString());
        const long name = Column(QStringLiteral("Investment")), category = Column(QStringLiteral("Category"));
        const long lot1 = Row(name, QStringLiteral("Acme Corp Lot 1"));
        ASSERT_GT(lot1, 2);
        EXPECT_EQ(Cell(lot1 - 1, category), QStringLiteral("Stocks"));
        EXPECT_TRUE(report::IsGroupCaptionRow(lot1 - 1));
        EXPECT_EQ(Cell(lot1 - 2, name), QStringLiteral("Broker Cash"));
        EXPECT_EQ(Cell(lot1 + 2, name), QStringLiteral("Acme Corp Lot"));
    }
    WriteReference();
    SetOptions({{"AccountsSameSymbol", false}});
    ASSERT_EQ(Run(2), 0);
    SCOPED_TRACE(DumpGrid().toStdString());
    const long name = Column(QStringLiteral("Investment"));
    EXPECT_EQ(Row(name, QStringLiteral("Acme Corp Lot 1")), 0);
    EXPECT_EQ(Row(name, QStringLiteral("Acme Corp Lot 2")), 0);
    const long acme = Row(name, QStringLiteral("Acme Corp Lot"));
    ASSERT_GT(acme, 0);
    EXPECT_DOUBLE_EQ(Value(acme, Column(QStringLiteral("Market Value"))), 4500);
    EXPECT_GT(Row(name, QStringLiteral("Later Co")), 0);
}

// A gain of half a dollar rounds away from zero from its own cents, as the investment reports round it, not as the
// rounded value less the rounded basis. Acme Corp Lot 2 cost 1,250.50 and is worth 1,500.00: basis 1,251, value
// 1,500, gain 249.50 -> 250 (it read 249). Lot 1 gains 3,000 - 2,000 = 1,000, so the ACME symbol line reads 1,250;
// the Stocks category adds the lines' gains: 1,000 + 250 + Later Co 200 - 100 = 100 + Old Price Co 120 - 80 = 40 =
// 1,390, and so does the report's total line (broker cash and the bond gain nothing).
TEST_P(AllocationReport, AGainRoundsItsOwnHalfDollarAsTheInvestmentReportsDo) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    SetRunGlobals(1, 0, 0);
    GLOBAL.IReportMenu = 11;
    WriteReference();
    ASSERT_EQ(Run(4), 0);  // by sector
    {
        SCOPED_TRACE(DumpGrid().toStdString());
        const long lot2 = Row(3, QStringLiteral("Acme Corp Lot 2"));
        ASSERT_GT(lot2, 0);
        EXPECT_EQ(Cell(0, 9), QStringLiteral("Gain/Loss"));
        // The cells hold the unrounded amounts (1,250.50, 1,500.00, 249.50), shown in whole dollars.
        EXPECT_EQ(Shown(lot2, 4), QStringLiteral("1,251"));
        EXPECT_EQ(Shown(lot2, 5), QStringLiteral("1,500"));
        EXPECT_EQ(Shown(lot2, 9), QStringLiteral("250"));
    }
    WriteReference();
    SetOptions({{"SymbolSubtotals"}, {"AccountsSameSymbol"}});
    ASSERT_EQ(Run(2), 0);  // the data output of all investments
    SCOPED_TRACE(DumpGrid().toStdString());
    const long name = Column(QStringLiteral("Investment")), category = Column(QStringLiteral("Category")),
               gain = Column(QStringLiteral("Gain/Loss"));
    ASSERT_GT(gain, 0);
    EXPECT_DOUBLE_EQ(Value(Row(name, QStringLiteral("Acme Corp Lot 2")), gain), 250);
    EXPECT_DOUBLE_EQ(Value(Row(name, QStringLiteral("Acme Corp Lot")), gain), 1250);
    EXPECT_DOUBLE_EQ(Value(Row(name, QStringLiteral("Total Stocks")), gain), 1390);
    EXPECT_DOUBLE_EQ(Value(Row(category, QStringLiteral("Total All Investments")), gain), 1390);
}

// A symbol held in two accounts (Acme Corp lots 1 and 2) gets one combined line. With every account of the symbol
// shown it closes their lines: their amounts and quantity are underlined and it is a subtotal line at outline
// level 1. With the symbol subtotals alone it is the symbol's one line: no subtotal, nothing underlined. The lots'
// costs made 2,000.40 and 1,250.40: the lines show 2,000 and 1,250 and the combined line, a total, the rounded sum
// of the unrounded costs, 3,250.80: 3,251 (as the category's total).
TEST_P(AllocationReport, ASymbolsCombinedLineClosesItsAccountsOnlyWhereTheyShow) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    for (const auto& [account, cost] : {std::pair{4, "2000.40"}, std::pair{5, "1250.40"}}) {
        QStringList sets;
        for (int m = 0; m <= 12; ++m) sets << QStringLiteral("Cost%1 = %2").arg(m).arg(QString::fromLatin1(cost));
        handbooks::ExecOnBook(book, QStringLiteral("UPDATE Balances SET ") + sets.join(QStringLiteral(", ")) +
                                        QStringLiteral(" WHERE Account_No = %1").arg(account));
    }
    SetRunGlobals(1, 0, 0);
    GLOBAL.IReportMenu = 11;
    QString firstPurchase;
    for (const bool same : {true, false}) {
        WriteReference();
        SetOptions({{"SymbolSubtotals"}, {"AccountsSameSymbol", same}});
        GLOBAL.Rpt.UnderlineTotals = true;
        const int status = Run(2);
        GLOBAL.Rpt.UnderlineTotals = false;
        ASSERT_EQ(status, 0);
        SCOPED_TRACE(DumpGrid().toStdString());
        const long name = Column(QStringLiteral("Investment")), basis = Column(QStringLiteral("Cost Basis")),
                   quantity = Column(QStringLiteral("Quantity"));
        ASSERT_GT(name, 0);
        const long combined = Row(name, QStringLiteral("Acme Corp Lot"));
        ASSERT_GT(combined, 1);
        EXPECT_DOUBLE_EQ(Value(combined, basis), 3251);
        // Lot 1 was bought on 15 Jan 2003, lot 2 on 10 Mar 2005: without the lots' own lines the symbol's line
        // carries the earliest purchase (the text lot 1's line showed).
        const long acquired = Column(QStringLiteral("Date Acquired"));
        ASSERT_GT(acquired, 0);
        if (same) {
            EXPECT_DOUBLE_EQ(Value(Row(name, QStringLiteral("Acme Corp Lot 1")), basis), 2000);
            EXPECT_DOUBLE_EQ(Value(Row(name, QStringLiteral("Acme Corp Lot 2")), basis), 1250);
            firstPurchase = report::GetCellText(Row(name, QStringLiteral("Acme Corp Lot 1")), acquired).trimmed();
            EXPECT_FALSE(firstPurchase.isEmpty());
        } else {
            EXPECT_EQ(report::GetCellText(combined, acquired).trimmed(), firstPurchase);
        }
        EXPECT_EQ(report::IsSubtotalRow(combined), same);
        EXPECT_EQ(report::Grid().rowOutlineLevel(int(combined)), same ? 1 : 0);
        EXPECT_EQ(report::Grid().cell(int(combined - 1), int(basis)).border == platform::BorderSingle, same);
        EXPECT_EQ(report::Grid().cell(int(combined - 1), int(quantity)).border == platform::BorderSingle, same);
        EXPECT_EQ(Row(name, QStringLiteral("Acme Corp Lot 1")) > 0, same);
    }
}

// The data outputs' column kinds. Quantity is a number column the grid subtotals at its breaks but never in its
// grand total; the unit, market price and price change columns are two-decimal amounts, right-aligned and never
// totalled; in the fixed-income output Face Value is a total column and Face Value% (a share) is not. By hand at
// June, whole dollars: Acme Corp Lot 1 cost 2,000 for 100 shares, a unit cost of 20.00, price 30.00, change
// 10.00; the City Bond cost 2,450 for 2.5 units of 1,000, a unit cost of 98.00 at the price 98.00, change .00,
// face 2,500. With the grid's totals broken at each member of the family run (the 50 % member counting half),
// every member's quantity subtotal would add cash, shares and bond units: it stays empty, as the grand total's
// does, while the market values add up: 2,500 + 3,000 + 1,500 + 200 + 120 + 2,450 = 9,770 and 1,250 + 1,500 + 750
// + 100 + 60 + 1,225 = 4,885, together 14,655.
TEST_P(AllocationReport, DataOutputQuantitiesPricesAndFaceValues) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    GLOBAL.IReportMenu = 11;
    WriteReference();
    SetRunGlobals(1, 0, 0);
    ASSERT_EQ(Run(1), 0);
    {
        SCOPED_TRACE(DumpGrid().toStdString());
        auto& g = report::Grid();
        const long quantity = Column(QStringLiteral("Quantity")), name = Column(QStringLiteral("Security"));
        ASSERT_GT(quantity, 0);
        EXPECT_EQ(g.column(int(quantity)).dataType, platform::TypeDouble);
        EXPECT_EQ(g.column(int(quantity)).data.toLongLong(), report::RoleSubtotalOnly);
        const long lot1 = Row(name, QStringLiteral("Acme Corp Lot 1")), bond = Row(name, QStringLiteral("City Bond"));
        ASSERT_GT(lot1, 0);
        ASSERT_GT(bond, 0);
        EXPECT_EQ(Shown(lot1, quantity), QStringLiteral("100"));
        struct Price {
            const char* heading;
            const char* lot1;
            const char* bond;
        };
        for (const Price& p : {Price{"Unit Cost", "20.00", "98.00"}, Price{"Market Price", "30.00", "98.00"},
                               Price{"Price Change", "10.00", ".00"}}) {
            const long col = Column(QString::fromLatin1(p.heading));
            ASSERT_GT(col, 0) << p.heading;
            EXPECT_EQ(g.column(int(col)).format, QStringLiteral("#,###.00")) << p.heading;
            EXPECT_NE(g.column(int(col)).data.toLongLong(), report::RoleTotal) << p.heading;
            EXPECT_EQ(Shown(lot1, col), QLatin1String(p.lot1)) << p.heading;
            EXPECT_EQ(Shown(bond, col), QLatin1String(p.bond)) << p.heading;
            EXPECT_EQ(g.alignment(int(lot1), int(col)), platform::AlignRightCenter) << p.heading;
        }
    }
    WriteReference();
    ASSERT_EQ(Run(30), 0);
    {
        SCOPED_TRACE(DumpGrid().toStdString());
        auto& g = report::Grid();
        const long face = Column(QStringLiteral("Face Value")), share = Column(QStringLiteral("Face Value%"));
        ASSERT_GT(face, 0);
        ASSERT_GT(share, 0);
        EXPECT_EQ(g.column(int(face)).data.toLongLong(), report::RoleTotal);
        EXPECT_NE(g.column(int(share)).data.toLongLong(), report::RoleTotal);
        const long bond = Row(Column(QStringLiteral("Fixed Income")), QStringLiteral("City Bond"));
        ASSERT_GT(bond, 0);
        EXPECT_DOUBLE_EQ(Value(bond, face), 2500);
    }
    WriteReference();
    report::Grid().clear();
    report::SetUsedRowCount(0);
    SetRunGlobals(1, 0, 0, true);
    ASSERT_EQ(RunStep(1), 0);
    SetRunGlobals(2, 0, 0, true);
    ASSERT_EQ(RunStep(1, QStringLiteral("50")), 0);
    report::Grid().setRows(int(report::GetUsedRowCount() + 1));
    GLOBAL.Rpt.ShowTotals = true;
    report::ApplyShowTotals();
    report::SyncUsedRowCount();
    SCOPED_TRACE(DumpGrid().toStdString());
    auto& g = report::Grid();
    const long quantity = Column(QStringLiteral("Quantity")), value = Column(QStringLiteral("Market Value"));
    ASSERT_GT(quantity, 0);
    long members = 0, grand = 0;
    std::vector<double> memberValues;
    for (long row = 1; row < g.rows(); ++row) {
        if (!g.isSubtotal(int(row))) continue;
        EXPECT_EQ(Cell(row, quantity), QString()) << "row " << row;
        if (g.row(int(row)).subtotalGroup == -1) grand = row;
        else if (g.row(int(row)).subtotalGroup >= 0) {
            ++members;
            memberValues.push_back(Value(row, value));
        }
    }
    EXPECT_EQ(members, 2);
    EXPECT_EQ(memberValues, (std::vector<double>{9770, 4885}));
    ASSERT_GT(grand, 0);
    EXPECT_DOUBLE_EQ(Value(grand, value), 14655);
}

// The holding line's term and maturity length (report 1 as of 30 June 2005). The term runs from the acquisition to
// the valuation day when the account's one evaluation date lies outside the valuation month, before it or after
// it: Old Price Co, bought 1 May 2004 and evaluated 31 March 2005, is long-term by 30 June 2005; Acme lot 1, bought
// 1 December 2004 and evaluated 30 June 2006, is short-term on 30 June 2005 whatever a later evaluation says. Acme
// lot 2 (bought 10 March 2005, evaluated 15 June) and the City Bond (1 September 2004, 30 June) are short-term;
// Later Co, with no acquisition date, has no term. The bond, maturing 1 June 2005, already past, has its date but
// no length class.
TEST_P(AllocationReport, DataOutputTermsRunToTheValuationDayAndAPastMaturityHasNoLength) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    GLOBAL.IReportMenu = 11;
    WriteReference();
    fixture::RunSql(platform::ProgramFile(QStringLiteral("user_securities.mdb")),
                    {QStringLiteral("UPDATE Securities SET MaturityDate = '2005-06-01' WHERE Ticker LIKE 'CTY%'")});
    securities::ReloadReferenceLists();
    platform::RecordSetPtr rs;
    long error = 0;
    for (const char* sql : {"UPDATE Accounts SET Date_Acquired = '2004-12-01', Evaluation_Date = '2006-06-30' "
                            "WHERE Account_No = 4",
                            "UPDATE Accounts SET Date_Acquired = '2004-05-01', Evaluation_Date = '2005-03-31' "
                            "WHERE Account_No = 8",
                            "UPDATE Accounts SET Date_Acquired = '1801-01-01' WHERE Account_No = 7"}) {
        db::ExecuteSQL(QString::fromLatin1(sql), rs, error, true);
        ASSERT_EQ(error, 0) << sql;
    }
    SetRunGlobals(1, 0, 0);
    ASSERT_EQ(Run(1), 0);
    SCOPED_TRACE(DumpGrid().toStdString());
    const long name = Column(QStringLiteral("Security")), term = Column(QStringLiteral("St/Lt")),
               maturity = Column(QStringLiteral("Maturity Date")), length = Column(QStringLiteral("Maturity Length"));
    ASSERT_GT(term, 0);
    ASSERT_GT(length, 0);
    const struct {
        const char* security;
        const char* term;
    } cases[] = {{"Acme Corp Lot 1", "*St"}, {"Acme Corp Lot 2", "*St"}, {"Old Price Co", "*Lt"},
                 {"Later Co", ""},           {"City Bond", "*St"}};
    for (const auto& c : cases) {
        const long row = Row(name, QString::fromLatin1(c.security));
        ASSERT_GT(row, 0) << c.security;
        EXPECT_EQ(Shown(row, term), QString::fromLatin1(c.term)) << c.security;
    }
    const long bond = Row(name, QStringLiteral("City Bond"));
    EXPECT_EQ(Shown(bond, maturity), QStringLiteral("2005-06-01"));
    EXPECT_EQ(Shown(bond, length), QString());
    // The first coupon (1 September 2005) reads in the form of the acquisition date beside it (1 September 2004).
    EXPECT_EQ(Shown(bond, Column(QStringLiteral("Date Acquired"))), QStringLiteral("Sep  1 04"));
    EXPECT_EQ(Shown(bond, Column(QStringLiteral("First Payment"))), QStringLiteral("Sep  1 05"));
}

// In a family run the data outputs' grid totals break at each member (the Entity column) where lines or category
// totals stand in the report; with none of them the members are not broken apart.
TEST_P(AllocationReport, DataOutputsBreakTheGridTotalsAtEachMember) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    GLOBAL.IReportMenu = 11;
    for (const bool lines : {true, false}) {
        WriteReference();
        SetOptions({{"SymbolSubtotals", lines}, {"AccountsSameSymbol", lines}, {"CategorySubtotals", lines}});
        SetRunGlobals(1, 0, 0, true);
        report::Grid().clear();
        report::SetUsedRowCount(0);
        ASSERT_EQ(RunStep(2), 0);
        const long entity = Column(QStringLiteral("Entity"));
        ASSERT_GT(entity, 0);
        EXPECT_EQ(report::Grid().column(int(entity)).data.toLongLong() == report::RoleBreak, lines);
    }
}

TEST(AllocationCatalogue, NamesAndTheBuiltReports) {
    EXPECT_EQ(allocation::StrandelReportName(31), QStringLiteral("Fixed Income Projected Cash Flow"));
    EXPECT_EQ(allocation::StrandelReportName(32), QStringLiteral(" 32"));
    for (int n = 1; n <= 31; ++n) EXPECT_TRUE(allocation::IsBuiltAllocationReport(n)) << n;
    EXPECT_FALSE(allocation::IsBuiltAllocationReport(32));
}

// Report 31 lists the bonds in the chart's order, not by name: Old Price Co (code 215), made a bond, comes before
// City Bond (221) once the run loop has sorted the report.
TEST_P(AllocationReport, ProjectedCashFlowKeepsTheChartOrder) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    WriteReference();
    SetRunGlobals(1, 0, 0);
    GLOBAL.IReportMenu = 11;
    handbooks::ExecOnBook(book, QStringLiteral("UPDATE Accounts SET Format_Type = 8 WHERE Account_No = 8"));
    ASSERT_EQ(Run(31), 0);
    FinishClassifiedReport();
    SCOPED_TRACE(DumpGrid().toStdString());
    const long old = Row(1, QStringLiteral("Old Price Co")), city = Row(1, QStringLiteral("City Bond"));
    ASSERT_GT(old, 0);
    EXPECT_LT(old, city);
}

// A value of the user's securities file that places no payment of the bond City Bond (CTY, 2.5 units, 5 % semi-annual
// from 1 September 2005, maturing 13 March 2008) reads as none and is named under the file's heading, and so is a
// bond without a row: never a projection of thousands of years nor an empty line without a word. By hand: the sound
// total is six coupons of 62.50 and the principal, 2,875; without a first payment date or a frequency only the
// principal, 2,500; without a maturity date (none stored, or one no date can be) nothing.
TEST_P(AllocationReport, AValueThatPlacesNoPaymentOfABondIsNamedUnderTheFilesHeading) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    struct Case {
        const char* sql;
        double total;
        std::vector<const char*> mentions;
    };
    const std::vector<Case> cases = {
        {"UPDATE Securities SET MaturityDate = '9999-12-31'", 0,
         {"holds \"9999-12-31\" in MaturityDate, which is outside the years a security's dates can hold",
          "has no maturity date"}},
        {"UPDATE Securities SET MaturityDate = 'abc'", 0, {"holds \"abc\" in MaturityDate, which is no date", "has no maturity date"}},
        {"UPDATE Securities SET MaturityDate = 0.5", 0, {"holds 0.5 in MaturityDate, which is no date", "has no maturity date"}},
        {"UPDATE Securities SET MaturityDate = NULL", 0, {"has no maturity date"}},
        {"UPDATE Securities SET MaturityDate = '1801-01-01'", 0, {"in MaturityDate, which is outside the years", "has no maturity date"}},
        {"UPDATE Securities SET FirstPayment = -1", 2500,
         {"holds -1 in FirstPayment, which is no date", "has no first payment date"}},
        {"UPDATE Securities SET FirstPayment = ''", 2500, {"has no first payment date"}},
        {"UPDATE Securities SET Frequency = 'abc'", 2500,
         {"holds \"abc\" in Frequency, which is no frequency of payments", "has no frequency of payments"}},
        {"UPDATE Securities SET Frequency = NULL", 2500, {"has no frequency of payments"}},
        {"DELETE FROM Securities", 0, {"has no row in the securities files"}},
        {"UPDATE Securities SET Frequency = '2'", 2875, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        WriteReference();
        fixture::RunSql(platform::ProgramFile(QStringLiteral("user_securities.mdb")),
                        {QString::fromUtf8(c.sql) + QStringLiteral(" WHERE Ticker LIKE 'CTY%'")});
        SetRunGlobals(1, 0, 0);
        GLOBAL.IReportMenu = 11;
        app::ClearRunNotices();
        {
            platform::ReadCacheScope run;
            ASSERT_EQ(Run(31), 0);
        }
        const long row = Row(1, QStringLiteral("City Bond"));
        ASSERT_GT(row, 0);
        EXPECT_DOUBLE_EQ(Value(row, 2 + 14), c.total);
        const QString heading = QStringLiteral("The securities file user_securities.mdb");
        const QStringList notices = app::FileRunNotices(heading);
        EXPECT_EQ(app::RunNoticeFiles(), c.mentions.empty() ? QStringList() : QStringList{heading});
        EXPECT_EQ(notices.size(), qsizetype(c.mentions.size())) << notices.join(u'\n').toStdString();
        for (const char* mention : c.mentions)
            EXPECT_TRUE(notices.join(u'\n').contains(QString::fromUtf8(mention))) << mention << "\n"
                                                                                  << notices.join(u'\n').toStdString();
    }
    app::ClearRunNotices();
}

// An index weight of the master file that no index can have (its share of the index is 0 to 1) reads as none, named
// under the master's heading where a shown index reads it: the Financials row of the sector report shows no Meridian
// 500 weight (not "-100.0%" nor a percent of 300 digits); the unshown Meridian World ex-US is not read, not named.
TEST_P(AllocationReport, AnIndexWeightOutOfRangeReadsAsNoneAndIsNamed) {
    InvestmentBook book(GetParam());
    INV_REQUIRE_BOOK(book);
    for (const char* value : {"1e300", "-1", "'abc'", "1.5"}) {
        SCOPED_TRACE(value);
        WriteReference();
        fixture::RunSql(platform::ProgramFile(QStringLiteral("master_securities.mdb")),
                        {QStringLiteral("UPDATE Sector SET M500Wt = %1, MWXUSWt = %1 WHERE SectorCode = 'FIN'").arg(value),
                         QStringLiteral("UPDATE Style SET M500Wt = %1 WHERE Capitalization = 'L' AND Benchmark = 'G'")
                             .arg(value)});
        securities::ReloadReferenceLists();
        GLOBAL.IReportMenu = 11;
        SetRunGlobals(1, 0, 0);
        app::ClearRunNotices();
        {
            platform::ReadCacheScope run;
            ASSERT_EQ(Run(4), 0);
        }
        const long m500 = Column(QStringLiteral("Meridian 500"));
        long indexRow = 0;
        for (long r = 1; r <= report::GetUsedRowCount(); ++r)
            if (Cell(r, 1) == QStringLiteral("Financials") && Cell(r, 2) == QStringLiteral("Indexes")) indexRow = r;
        SCOPED_TRACE(DumpGrid().toStdString());
        ASSERT_GT(indexRow, 0);
        EXPECT_EQ(Shown(indexRow, m500), QString());
        EXPECT_EQ(Shown(indexRow, Column(QStringLiteral("Meridian Small Cap 2000"))), QStringLiteral("22.0%"));
        const QStringList notices = app::FileRunNotices(QStringLiteral("The securities file master_securities.mdb"));
        ASSERT_EQ(notices.size(), 1) << notices.join(u'\n').toStdString();
        EXPECT_TRUE(notices[0].startsWith(QStringLiteral("The Sector row \"FIN\" holds ")));
        EXPECT_TRUE(notices[0].contains(QStringLiteral("in M500Wt, which is no weight of an index (0 to 1): it reads as none.")));
        // The style box reads the style weights.
        app::ClearRunNotices();
        {
            platform::ReadCacheScope run;
            ASSERT_EQ(Run(11), 0);
        }
        const QStringList style = app::FileRunNotices(QStringLiteral("The securities file master_securities.mdb"));
        ASSERT_EQ(style.size(), 1) << style.join(u'\n').toStdString();
        EXPECT_TRUE(style[0].startsWith(QStringLiteral("The Style row \"L\" \"G\" holds ")));
    }
    app::ClearRunNotices();
}
