// The tax schedules run the way the selection dialog runs them, on the books of TaxListBooks.h whose figures were
// worked out by hand there.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>

#include "TaxListBooks.h"
#include "app/CommonArea.h"
#include "engines/taxlists/TaxLines.h"
#include "engines/taxlists/TaxListRun.h"
#include "generator/BookDatabase.h"
#include "output/ReportOutput.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"
#include "report/SavedReportFiles.h"

using namespace taxtest;

namespace {

class TaxReports : public testing::TestWithParam<platform::Backend> {};

INSTANTIATE_TEST_SUITE_P(Backends, TaxReports, testing::Values(platform::Backend::Access, platform::Backend::MySql),
                         [](const testing::TestParamInfo<platform::Backend>& info) {
                             return info.param == platform::Backend::MySql ? "MariaDb" : "Sqlite";
                         });

// Entity runs: column 1 the form line, 2 the text, 3 the actual amounts (actuals only: budget and total hidden).
double ActualOf(const QString& text) {
    const long row = FindRow(2, text);
    EXPECT_GT(row, 0) << "no row " << text.toStdString() << "\n" << DumpGrid().toStdString();
    return row > 0 ? Value(row, 3) : -999999;
}

TEST_P(TaxReports, SchedulesAddUpToTheFiguresWorkedByHand) {
    TaxListBook book(GetParam());
    TAX_REQUIRE_BOOK(book);
    struct Case {
        int report;
        const char* text;
        double amount;
    } cases[] = {
        {1, "Total wages, salaries, tips etc.", 52000},
        {1, "Total IRA Distributions", 4000},
        {1, "Less: IRA Non-Taxable Distrib", -1000},
        {1, "TOTAL INCOME", 55000},
        {2, "Total medicines and drugs", 800},
        {2, "Total itemized deductions", 6500},
        {3, "TOTAL INTEREST INCOME", 550},
        {3, "Interest income-exempt Fed only", -150},
        {3, "NET INTEREST INCOME", 400},
        {4, "Less: 50% reduction", -500},
        {4, "Net business income/loss(-)", 14500},
        {12, "Less: 50% reduction", -300},
        {12, "TOTAL RENT&ROYALTY INCOME/LOSS", 7700},
        {12, "Total income or loss(-)", 7700},
    };
    int ran = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("report %1: %2").arg(c.report).arg(QString::fromLatin1(c.text)).toStdString());
        if (c.report != ran) {
            ASSERT_TRUE(RunReport(3, c.report)) << book.boxes().join(QStringLiteral(" | ")).toStdString();
            ran = c.report;
        }
        EXPECT_DOUBLE_EQ(ActualOf(QString::fromLatin1(c.text)), c.amount);
    }
    EXPECT_TRUE(book.boxes().isEmpty()) << book.boxes().join(QStringLiteral(" | ")).toStdString();
}

TEST_P(TaxReports, ScheduleDSplitsTheYearAtMay6And2003) {
    TaxListBook book(GetParam());
    TAX_REQUIRE_BOOK(book);
    ASSERT_TRUE(RunReport(3, 5));
    // Columns: 1 quantity, 2 asset, 3 acquired, 4 sold, 5 proceeds, 6 tax basis, 7 gain.
    struct Case {
        const char* text;
        double proceeds, basis, gain;
    } cases[] = {
        {"Short Lot", 5000, 4000, 1000},
        {"Total before May 6, 2003", 5000, 4000, 1000},
        {"Total Short-term", 5000, 4000, 1000},
        {"Long Lot", 10000, 7000, 3000},
        {"Total after May 5, 2003", 10000, 7000, 3000},
        {"Total Long-term", 10000, 7000, 3000},
        {"TOTAL CAPITAL GAINS", 15000, 11000, 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const long row = FindRow(2, QString::fromLatin1(c.text));
        ASSERT_GT(row, 0) << DumpGrid().toStdString();
        EXPECT_DOUBLE_EQ(Value(row, 5), c.proceeds);
        EXPECT_DOUBLE_EQ(Value(row, 6), c.basis);
        EXPECT_DOUBLE_EQ(Value(row, 7), c.gain);
    }
    // Each term has one period that sold something; the other period gets no total row of its own.
    EXPECT_EQ(FindRow(2, QStringLiteral("Total before May 6, 2003")), FindLastRow(2, QStringLiteral("Total before May 6, 2003")));
    EXPECT_EQ(Cell(FindRow(2, QStringLiteral("Short Lot")), 4), QStringLiteral("Apr 15 03"));
    EXPECT_EQ(FindRow(2, QStringLiteral("Total Mid-term")), 0) << "no mid term after 1997";
    // As of April the sale of September lies ahead and the term is no longer divided.
    ASSERT_TRUE(RunReport(3, 5, false, 4));
    EXPECT_EQ(FindRow(2, QStringLiteral("Long Lot")), 0);
    EXPECT_EQ(FindRow(2, QStringLiteral("Total before May 6, 2003")), 0);
    EXPECT_DOUBLE_EQ(Value(FindRow(2, QStringLiteral("TOTAL CAPITAL GAINS")), 7), 1000);
}

// The year's Balances row holds the lot as the year knows it: its tax basis and quantity as of the report's month
// stand on Schedule D, not the Accounts row's (7,000.00 and 200 shares). Long Lot here: Balances basis 6,500.00 and
// 190 shares in every month; proceeds 10,000.00, so the gain is 10,000.00 - 6,500.00 = 3,500.00, and Schedule D adds
// up to 15,000.00 / 4,000.00 + 6,500.00 = 10,500.00 / 1,000.00 + 3,500.00 = 4,500.00.
TEST_P(TaxReports, ScheduleDTakesTheYearsBasisAndQuantityFromTheBalancesRow) {
    TaxListBook book(GetParam(), 0, 0, 0, [](QSqlDatabase db) {
        QStringList sets;
        for (int m = 0; m <= 12; ++m) sets << QStringLiteral("Tax%1 = 6500, Qty%1 = 190").arg(m);
        books::Exec(db, QStringLiteral("UPDATE Balances SET ") + sets.join(QStringLiteral(", ")) +
                            QStringLiteral(" WHERE Entity_No = 1 AND Account_No = 31"));
    });
    TAX_REQUIRE_BOOK(book);
    ASSERT_TRUE(RunReport(3, 5));
    const long lot = FindRow(2, QStringLiteral("Long Lot"));
    ASSERT_GT(lot, 0) << DumpGrid().toStdString();
    EXPECT_EQ(Cell(lot, 1).trimmed(), QStringLiteral("190"));
    EXPECT_DOUBLE_EQ(Value(lot, 5), 10000);
    EXPECT_DOUBLE_EQ(Value(lot, 6), 6500);
    EXPECT_DOUBLE_EQ(Value(lot, 7), 3500);
    const long total = FindRow(2, QStringLiteral("TOTAL CAPITAL GAINS"));
    ASSERT_GT(total, 0);
    EXPECT_DOUBLE_EQ(Value(total, 5), 15000);
    EXPECT_DOUBLE_EQ(Value(total, 6), 10500);
    EXPECT_DOUBLE_EQ(Value(total, 7), 4500);
}

// A sale on 29 February of a leap year belongs to Schedule D as of February: the as-of day is the month's real last
// day. The books moved to 2008; Short Lot bought 10 January 2008 and sold 29 February 2008 for 5,000.00 (basis
// 4,000.00, gain 1,000.00); Long Lot's sale of 2003 lies before the year.
TEST(TaxScheduleD, ASaleOnTheLeapDayIsInFebruary) {
    TaxListBook book(platform::Backend::Access, 0, 0, 0, [](QSqlDatabase db) {
        books::Exec(db, QStringLiteral("UPDATE Entity SET Year_List = '2008', "
                                       "Calendar = 'JanFebMarAprMayJunJulAugSepOctNovDec2008'"));
        books::Exec(db, QStringLiteral("UPDATE Balances SET Yr = 2008"));
        books::Exec(db, QStringLiteral("UPDATE Accounts SET Date_Acquired = '2008-01-10', Date_Sold = '2008-02-29' "
                                       "WHERE Account_No = 30"));
    });
    TAX_REQUIRE_BOOK(book);
    ASSERT_TRUE(RunReport(3, 5, false, 2, 2008)) << book.boxes().join(QStringLiteral(" | ")).toStdString();
    const long lot = FindRow(2, QStringLiteral("Short Lot"));
    ASSERT_GT(lot, 0) << DumpGrid().toStdString();
    EXPECT_EQ(Cell(lot, 4), QStringLiteral("Feb 29 08"));
    EXPECT_EQ(FindRow(2, QStringLiteral("Long Lot")), 0);
    const long total = FindRow(2, QStringLiteral("TOTAL CAPITAL GAINS"));
    ASSERT_GT(total, 0);
    EXPECT_DOUBLE_EQ(Value(total, 5), 5000);
    EXPECT_DOUBLE_EQ(Value(total, 7), 1000);
    // As of January the sale lies ahead.
    ASSERT_TRUE(RunReport(3, 5, false, 1, 2008));
    EXPECT_EQ(FindRow(2, QStringLiteral("Short Lot")), 0) << DumpGrid().toStdString();
}

// Form 1040's rents line (code 19) has its heading whenever headings are on, also when no chart entry carries the
// code; its total reads the heading's lower-cased label. With Rent Received (12,000.00) on code 19 the INCOME total
// is wages 52,000.00 + IRA taxable 3,000.00 + rents 12,000.00 = 67,000.00.
TEST(TaxForm1040, TheRentsHeadingShowsWithHeadingsOnAndItsTotalIsLowerCased) {
    const QString heading = QStringLiteral("Rents, royalties, partnerships (see Schedule E)");
    const QString total = QStringLiteral("Total rents, royalties, partnerships (see Schedule E)");
    {
        TaxListBook book(platform::Backend::Access);
        TAX_REQUIRE_BOOK(book);
        ASSERT_TRUE(RunReport(3, 1));
        EXPECT_GT(FindRow(2, heading), 0) << DumpGrid().toStdString();
        EXPECT_EQ(FindRow(2, total), 0);
        EXPECT_DOUBLE_EQ(ActualOf(QStringLiteral("TOTAL INCOME")), 55000);
    }
    {
        TaxListBook book(platform::Backend::Access, 0, 0, 0, [](QSqlDatabase db) {
            books::Exec(db, QStringLiteral("UPDATE COAIdx SET Tax_Code = 19 WHERE Account_Code = 20510"));
        });
        TAX_REQUIRE_BOOK(book);
        ASSERT_TRUE(RunReport(3, 1));
        const long head = FindRow(2, heading);
        ASSERT_GT(head, 0) << DumpGrid().toStdString();
        EXPECT_EQ(FindLastRow(2, heading), head) << "one heading";
        EXPECT_EQ(Cell(head + 1, 2), QStringLiteral("Rent Received"));
        EXPECT_DOUBLE_EQ(ActualOf(total), 12000);
        EXPECT_EQ(FindRow(2, QStringLiteral("Total Rents, royalties, partnerships (See Schedule E)")), 0);
        EXPECT_DOUBLE_EQ(ActualOf(QStringLiteral("TOTAL INCOME")), 67000);
    }
    // With headings off the line keeps its label as the layout writes it.
    {
        auto rents = [](QSqlDatabase db) {
            books::Exec(db, QStringLiteral("UPDATE COAIdx SET Tax_Code = 19 WHERE Account_Code = 20510"));
        };
        TaxListBook book(platform::Backend::Access, OptionWord(3, {{"TaxCodeHeadings", false}}), 0, 0, rents);
        TAX_REQUIRE_BOOK(book);
        ASSERT_TRUE(RunReport(3, 1));
        EXPECT_EQ(FindRow(2, heading), 0) << DumpGrid().toStdString();
        EXPECT_DOUBLE_EQ(ActualOf(QStringLiteral("Total Rents, royalties, partnerships (See Schedule E)")), 12000);
    }
}

// The actuals-and-projected basis spreads the year to date over the months left; as of the starting balances there
// is nothing to spread, and the run still completes.
TEST(TaxProjection, ProjectsTheYearAndCompletesAsOfPeriodZero) {
    TaxListBook book(platform::Backend::Access, OptionWord(3, {{"ActualsAndProjected"}}));
    TAX_REQUIRE_BOOK(book);
    ASSERT_TRUE(RunReport(3, 1, false, 3));
    // March: wages 13,000.00 to date, 9 x 13,000.00 / 3 = 39,000.00 projected, 52,000.00 in all.
    const long wages = FindRow(2, QStringLiteral("Total wages, salaries, tips etc."));
    ASSERT_GT(wages, 0) << DumpGrid().toStdString();
    EXPECT_DOUBLE_EQ(Value(wages, 3), 13000);
    EXPECT_DOUBLE_EQ(Value(wages, 4), 39000);
    EXPECT_DOUBLE_EQ(Value(wages, 5), 52000);
    EXPECT_EQ(report::GetCellText(0, 4), QStringLiteral("Projected"));
    ASSERT_TRUE(RunReport(3, 1, false, 0)) << book.boxes().join(QStringLiteral(" | ")).toStdString();
    const long atStart = FindRow(2, QStringLiteral("Total wages, salaries, tips etc."));
    ASSERT_GT(atStart, 0) << DumpGrid().toStdString();
    EXPECT_DOUBLE_EQ(Value(atStart, 3), 0);
    EXPECT_DOUBLE_EQ(Value(atStart, 4), 0);
}

// Report 7 is the Schedule D import layout: saved as CSV it is the reviewed file; in a family run its caption rows
// come once, at the top.
TEST(TaxExport, ScheduleDExportSavedAsCsvEqualsTheGoldenFile) {
    TaxListBook book(platform::Backend::Access);
    TAX_REQUIRE_BOOK(book);
    ASSERT_TRUE(RunReport(3, 7));
    // The 14 captions are heading cells: centred at the top, underlined and bold.
    auto& grid = report::Grid();
    const long captionRow = FindRow(4, QStringLiteral("Cost or Other Basis"));
    ASSERT_GT(captionRow, 0) << DumpGrid().toStdString();
    for (int c = 1; c <= 14; ++c) {
        EXPECT_EQ(grid.alignment(int(captionRow), c), platform::AlignCenterTop) << c;
        EXPECT_TRUE(grid.cell(int(captionRow), c).underline()) << c;
        EXPECT_TRUE(grid.cell(int(captionRow), c).bold()) << c;
    }
    output::InstallReportWriters();
    const QString path = book.path(QStringLiteral("export.csv"));
    report::SaveReportAs(path);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    const QString goldenPath = QStringLiteral(ORBISK_SOURCE_DIR "/tests/engines/taxlists/golden/fixture-3-7.csv");
    if (qEnvironmentVariableIsSet("ORBISK_UPDATE_GOLDEN")) {
        QDir().mkpath(QFileInfo(goldenPath).path());
        QFile out(goldenPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text);
    }
    QFile golden(goldenPath);
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << goldenPath.toStdString();
    EXPECT_EQ(QString::fromUtf8(text).toStdString(), QString::fromUtf8(golden.readAll()).toStdString());

    ASSERT_TRUE(RunReport(3, 7, true));
    int captions = 0, sales = 0;
    for (long r = 1; r <= report::GetUsedRowCount(); ++r) {
        if (Cell(r, 2).startsWith(QStringLiteral("ID:"))) ++captions;
        if (Cell(r, 13) == QStringLiteral("1")) ++sales;  // AMT Code: column 12 after the entity column
    }
    EXPECT_EQ(captions, 1) << DumpGrid().toStdString();
    EXPECT_EQ(sales, 4) << "both members' two sales";
    EXPECT_EQ(FindRow(3, QStringLiteral("TOTAL CAPITAL GAINS")), 0);

    // The layout itself turns the grid's word wrap on for its captions, also for an entity, which has no entity
    // column whose heading would do it (the finished report then wraps as the print option says).
    grid.setWordWrap(false);
    report::RunContext ctx = report::RunContext::FromCommonArea(3, 7);
    taxlists::ReportMemory memory;
    taxlists::Step step(ctx, memory);
    step.JTITLE = 7;
    taxlists::SetPropTaxSchD_CCH(step, 0);
    EXPECT_TRUE(grid.wordWrap());
    EXPECT_TRUE(book.boxes().isEmpty()) << book.boxes().join(QStringLiteral(" | ")).toStdString();
}

// A code of an expired provision ("General Sales Taxes '86", code 56, here on Property Tax) has a note under its
// total when the report's year lies after the provision's and the total holds anything.
TEST(TaxNotes, AnExpiredCodesTotalIsFollowedByItsNote) {
    struct Case { const char* name; int year; const char* note; } cases[] = {
        {"General Sales Taxes '86", 2003, "Note: Not valid after 1986"},
        {"Political Contrb-Cred '86 ", 1987, "Note: Not valid after 1986"},
        {"Political Contrb-Cred '86", 1986, ""},  // the provision's own last year
        {"Personal Interest Exp '90", 1989, ""},
        {"Wages, Salaries, Tips", 2003, ""},
        {"Odd Name 86", 2003, ""},
        {"Odd Name '8", 2003, ""},
        {"'", 2003, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(taxlists::ExpiredTaxCodeNote(QString::fromLatin1(c.name), c.year), QString::fromLatin1(c.note)) << c.name;

    auto salesTax = [](QSqlDatabase db) {
        books::Exec(db, QStringLiteral("UPDATE COAIdx SET Tax_Code = 56 WHERE Account_Code = 30120"));
    };
    const QString note = QStringLiteral("Note: Not valid after 1986");
    {
        TaxListBook book(platform::Backend::Access, 0, 0, 0, salesTax);
        TAX_REQUIRE_BOOK(book);
        ASSERT_TRUE(RunReport(3, 2));
        const long total = FindRow(2, QStringLiteral("Total general sales taxes"));
        ASSERT_GT(total, 0) << DumpGrid().toStdString();
        EXPECT_DOUBLE_EQ(Value(total, 3), 4200);
        EXPECT_EQ(FindRow(2, note), total + 1) << DumpGrid().toStdString();
        EXPECT_EQ(FindLastRow(2, note), total + 1) << "one note";
        EXPECT_EQ(Cell(total + 1, 3), QString());
        EXPECT_DOUBLE_EQ(Value(FindRow(2, QStringLiteral("Total itemized deductions")), 3), 6500);
        // As of the starting balances the total holds nothing: no note.
        ASSERT_TRUE(RunReport(3, 2, false, 0));
        EXPECT_EQ(FindRow(2, note), 0) << DumpGrid().toStdString();
    }
    {
        // With tax totals off there is no total for the note to follow.
        TaxListBook book(platform::Backend::Access, OptionWord(3, {{"TaxTotals", false}}), 0, 0, salesTax);
        TAX_REQUIRE_BOOK(book);
        ASSERT_TRUE(RunReport(3, 2));
        EXPECT_GT(FindRow(2, QStringLiteral("Property Tax")), 0) << DumpGrid().toStdString();
        EXPECT_EQ(FindRow(2, note), 0);
    }
}

// 501 working-interest properties: the first 500 keep their own rows and amounts, the 501st alone goes into an added
// "All Others" row.
TEST(WorkingInterest, PropertiesBeyond500GoToAnAddedAllOthersRow) {
    TaxListBook book(platform::Backend::Access, 0, 0, 501);
    TAX_REQUIRE_BOOK(book);
    ASSERT_TRUE(RunReport(3, 34));
    // Columns: 1 property, 2 gross income ... 8 net income.
    const long first = FindRow(1, QStringLiteral("P001"));
    const long last = FindRow(1, QStringLiteral("P500"));
    const long others = FindRow(1, QStringLiteral("All Others"));
    ASSERT_GT(first, 0);
    ASSERT_GT(last, 0);
    ASSERT_GT(others, 0);
    EXPECT_DOUBLE_EQ(Value(first, 2), 101);
    EXPECT_DOUBLE_EQ(Value(last, 2), 600);
    EXPECT_DOUBLE_EQ(Value(others, 2), 601);
    EXPECT_EQ(FindRow(1, QStringLiteral("P501")), 0);
    // 100 x 501 + (1 + ... + 501) = 50,100 + 125,751.
    EXPECT_DOUBLE_EQ(Value(FindRow(1, QStringLiteral("Total")), 2), 175851);
    EXPECT_DOUBLE_EQ(Value(FindRow(1, QStringLiteral("Total")), 8), 175851);
}

}  // namespace
