// The chart-of-accounts reports and the payee lists and labels, run the way the selection dialog runs them on the
// books of TaxListBooks.h.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include "../GoldenRuns.h"

#include "TaxListBooks.h"
#include "app/CommonArea.h"
#include "app/SettingsWords.h"
#include "engines/taxlists/TaxLists.h"
#include "platform/ReportGrid.h"
#include "report/GridPreparation.h"
#include "report/ReportGridInterface.h"
#include "report/RunContext.h"

using namespace taxtest;

namespace {

class ChartReports : public testing::TestWithParam<platform::Backend> {};

INSTANTIATE_TEST_SUITE_P(Backends, ChartReports, testing::Values(platform::Backend::Access, platform::Backend::MySql),
                         [](const testing::TestParamInfo<platform::Backend>& info) {
                             return info.param == platform::Backend::MySql ? "MariaDb" : "Sqlite";
                         });

// Column 1 holds the class, group, category and account rows of reports 1 and 4 in an entity run.
TEST_P(ChartReports, UsedLevelsOnlyInReport1EveryLevelInReport4) {
    TaxListBook book(GetParam());
    TAX_REQUIRE_BOOK(book);
    ASSERT_TRUE(RunReport(8, 1));
    for (const char* cls : {"ASSETS", "LIABILITIES", "EQUITY", "INCOME", "EXPENSES"})
        EXPECT_GT(FindRow(1, QString::fromLatin1(cls)), 0) << cls << "\n" << DumpGrid().toStdString();
    EXPECT_GT(FindRow(1, QStringLiteral("Capital Assets")), 0);
    EXPECT_GT(FindRow(1, QStringLiteral("Lots")), 0);
    EXPECT_EQ(FindRow(1, QStringLiteral("Idle")), 0) << "a group without used accounts";
    EXPECT_EQ(FindRow(1, QStringLiteral("Nothing Here")), 0);
    EXPECT_GT(FindRow(1, QStringLiteral("Salary (10)")), 0) << "account numbers are on";
    // The tax code and schedule columns of an account row.
    const long salary = FindRow(1, QStringLiteral("Salary (10)"));
    EXPECT_EQ(Cell(salary, 2).trimmed(), QStringLiteral("Wages, Salaries, Tips"));
    EXPECT_EQ(Cell(salary, 3), QStringLiteral("Form 1040"));
    ASSERT_TRUE(RunReport(8, 4));
    EXPECT_GT(FindRow(1, QStringLiteral("Idle")), 0);
    EXPECT_GT(FindRow(1, QStringLiteral("Nothing Here")), 0);
}

// Report 3 shows its No column even with account numbers switched off.
TEST(ChartLists, NumericalListKeepsItsNumberColumn) {
    TaxListBook book(platform::Backend::Access, 0, OptionWord(8, {{"AccountNumbers", false}}));
    TAX_REQUIRE_BOOK(book);
    ASSERT_TRUE(RunReport(8, 3));
    auto& grid = report::Grid();
    EXPECT_EQ(report::GetCellText(0, 1), QStringLiteral("No"));
    EXPECT_FALSE(grid.column(1).hidden);
    // Account 1 carries no class, group or category; account 10 does.
    const long one = FindRow(2, QStringLiteral("Unrealized Gains"));
    ASSERT_GT(one, 0) << DumpGrid().toStdString();
    EXPECT_EQ(Cell(one, 1), QStringLiteral("1"));
    EXPECT_TRUE(Cell(one, 3).isEmpty());
    const long salary = FindRow(2, QStringLiteral("Salary"));
    EXPECT_EQ(Cell(salary, 3), QStringLiteral("INCOME"));
    EXPECT_EQ(Cell(salary, 4), QStringLiteral("Wages"));
    EXPECT_EQ(Cell(salary, 5), QStringLiteral("*** Invalid Category ***"));
    ASSERT_TRUE(RunReport(8, 2));
    EXPECT_TRUE(grid.column(1).hidden);
}

// The consolidating master chart of a family whose second member renamed one group: the first member matches the
// master chart, the second differs from the first in one group.
TEST_P(ChartReports, ConsolidatingMasterCountsEachMembersDifferences) {
    TaxListBook book(GetParam());
    TAX_REQUIRE_BOOK(book);
    ASSERT_TRUE(RunReport(8, 5, true)) << book.boxes().join(QStringLiteral(" | ")).toStdString();
    // Columns: 1 code, 2 master chart, 3 the first member, 4 the second.
    const long differences = FindRow(3, QStringLiteral("Number of differences"));
    ASSERT_GT(differences, 0) << DumpGrid().toStdString();
    EXPECT_EQ(Cell(differences, 2), QStringLiteral("0"));
    EXPECT_EQ(Cell(differences, 4), QStringLiteral("1"));
    const long renamed = FindRow(4, QStringLiteral("Shop Costs"));
    ASSERT_GT(renamed, 0);
    EXPECT_EQ(Cell(renamed, 3), QStringLiteral("Business Costs"));
    EXPECT_EQ(report::GetCellText(0, 3), kEntity);
}

// Payee lists: column 1 the type, 2 the number, 3 the name, 4 For, 5 Set#, 6 due date, 7 cycles, 8 how often.
QStringList NamesInColumn(long col) {
    QStringList names;
    for (long r = 1; r <= report::GetUsedRowCount(); ++r)
        if (!Cell(r, col).trimmed().isEmpty()) names << Cell(r, col).trimmed();
    return names;
}

TEST(PayeeLists, OrdersFiltersAndFormulas) {
    TaxListBook book(platform::Backend::Access);
    TAX_REQUIRE_BOOK(book);
    // Date order: earliest due date first; payees without a due date left out.
    ASSERT_TRUE(RunReport(9, 5));
    EXPECT_EQ(NamesInColumn(3), (QStringList{"Birch Bank", "Elm Supply", "Acme Power"})) << DumpGrid().toStdString();
    // The numerical list skips the deleted payee; the payor list keeps the payee that is both.
    ASSERT_TRUE(RunReport(9, 12));
    EXPECT_EQ(NamesInColumn(3), (QStringList{"Acme Power", "Birch Bank", "Cedar Club", "Elm Supply"}));
    ASSERT_TRUE(RunReport(9, 3));
    EXPECT_EQ(NamesInColumn(2), (QStringList{"Birch Bank", "Cedar Club"}));
    // A payee set range of 5 to 5 lists only set 5.
    GLOBAL.ICommon[app::kWordFirstPayeeSet] = GLOBAL.ICommon[app::kWordLastPayeeSet] = 5;
    ASSERT_TRUE(RunReport(9, 11));
    EXPECT_EQ(NamesInColumn(3), (QStringList{"Acme Power", "Cedar Club"}));
    GLOBAL.ICommon[app::kWordFirstPayeeSet] = GLOBAL.ICommon[app::kWordLastPayeeSet] = 0;
    // Automatic entries: formula B (balance x rate / cycle) with a divisor of 0 shows the overflow text.
    ASSERT_TRUE(RunReport(9, 9));
    const long entry = FindRow(4, QStringLiteral("Balance x (Rate/Cycle)"));
    ASSERT_GT(entry, 0) << DumpGrid().toStdString();
    EXPECT_EQ(Cell(entry, 8), QStringLiteral("**********.**"));
    EXPECT_EQ(Cell(entry, 3).trimmed(), QStringLiteral("Checking (2)"));
    EXPECT_TRUE(book.boxes().isEmpty()) << book.boxes().join(QStringLiteral(" | ")).toStdString();
}

// An automatic entry's own amount is stored as typed and read into cents. Shown as a constant (M) 12.34 reads
// 12.34; as the factor of a formula (J) 2.5 makes the balance times the factor two and a half times the balance the
// plain balance method (N) shows; a rate (U) or a count (V) reads 7.25% for 7.25 and 1.5 for 1.5.
TEST(PayeeLists, AutomaticEntryAmountsAreReadInCents) {
    TaxListBook book(platform::Backend::Access, 0, 0, 0, [](QSqlDatabase db) {
        QSqlQuery q(db);
        const struct {
            int line, action;
            const char* amount;
        } lines[] = {{1, 33, "0"}, {2, 65, "2.5"}, {3, 104, "12.34"}, {4, 96, "7.25"}, {5, 80, "1.5"}};
        for (const auto& l : lines)
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO PayeeAE (Entity_No, Pay_No, Line_No, Account_No, Pay_Action, "
                                              "Pay_Memo, Amount) VALUES (1, 3, %1, 2, %2, '', %3)")
                                   .arg(l.line)
                                   .arg(l.action)
                                   .arg(QLatin1String(l.amount))));
    });
    TAX_REQUIRE_BOOK(book);
    ASSERT_TRUE(RunReport(9, 9));
    auto amountOf = [](const QString& method) {
        const long row = FindRow(4, method);
        EXPECT_GT(row, 0) << method.toStdString() << "\n" << DumpGrid().toStdString();
        return row > 0 ? Cell(row, 8).trimmed() : QString();
    };
    const double balance = amountOf(QStringLiteral("Account Balance")).remove(u',').toDouble();
    ASSERT_NE(balance, 0.0);
    EXPECT_NEAR(amountOf(QStringLiteral("Account Balance x Factor")).remove(u',').toDouble(), balance * 2.5, 0.005);
    EXPECT_EQ(amountOf(QStringLiteral("Constant Amount")), QStringLiteral("12.34"));
    EXPECT_EQ(amountOf(QStringLiteral("Sales Tax")), QStringLiteral("7.25%"));
    EXPECT_EQ(amountOf(QStringLiteral("Enter Amount x Factor")), QStringLiteral("1.5"));
    EXPECT_TRUE(book.boxes().isEmpty()) << book.boxes().join(QStringLiteral(" | ")).toStdString();
}

// No payee with a due date: the date order is one row naming the report in the name column.
TEST(PayeeLists, DateOrderWithoutDueDatesSaysSo) {
    TaxListBook book(platform::Backend::Access, 0, 0, 0, [](QSqlDatabase db) {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE Payee SET Due_Date = '1801-01-01'")));
    });
    TAX_REQUIRE_BOOK(book);
    ASSERT_TRUE(RunReport(9, 5));
    ASSERT_EQ(report::GetUsedRowCount(), 1) << DumpGrid().toStdString();
    EXPECT_EQ(Cell(1, 3), QStringLiteral("No Date Order of Periodic Transactions"));
    EXPECT_TRUE(Cell(1, 2).trimmed().isEmpty());
}

TEST(PayeeLists, UnknownReportNumberGivesOneBoxAndNoRows) {
    TaxListBook book(platform::Backend::Access);
    TAX_REQUIRE_BOOK(book);
    EXPECT_FALSE(RunReport(9, 23, true));
    EXPECT_EQ(book.boxes(), QStringList{QStringLiteral("Invalid JTITLE 23")});
    EXPECT_EQ(report::GetUsedRowCount(), 0) << DumpGrid().toStdString();
}

// Labels of the payors: six rows high, three abreast, the closing label in the third column.
TEST(PayeeLabels, SixRowLabelsThreeAbreastWithTheCount) {
    TaxListBook book(platform::Backend::Access);
    TAX_REQUIRE_BOOK(book);
    ASSERT_TRUE(RunReport(9, 26));
    EXPECT_EQ(report::Grid().cols(), 4);
    EXPECT_EQ(Cell(1, 1), QStringLiteral("Birch Bank  2003"));
    EXPECT_EQ(Cell(2, 1), QStringLiteral("Loan"));
    EXPECT_EQ(Cell(1, 2), QStringLiteral("Cedar Club  2003"));
    EXPECT_TRUE(Cell(2, 2).isEmpty()) << "no For text";
    EXPECT_TRUE(Cell(1, 3).isEmpty());
    EXPECT_EQ(Cell(2, 3), QStringLiteral("Mailing Labels 26"));
    EXPECT_EQ(Cell(4, 3), QStringLiteral("Count =  2"));
    // Column 1 pads its label to six rows; the two labels to its right each took one row more.
    EXPECT_EQ(report::GetUsedRowCount(), 8);
    // Every payee: the fourth label starts the next row of labels, the closing label stands beside it.
    ASSERT_TRUE(RunReport(9, 24));
    EXPECT_EQ(Cell(9, 1), QStringLiteral("Elm Supply  2003")) << DumpGrid().toStdString();
    EXPECT_EQ(Cell(12, 2), QStringLiteral("Count =  4"));
}

// A fiscal year from July 2003 to June 2004: the name labels carry the year it ends in, with its leading blank.
TEST(PayeeLabels, FiscalYearFromJulyShowsTheYearItEnds) {
    TaxListBook book(platform::Backend::Access, 0, 0, 0, [](QSqlDatabase db) {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE Entity SET Calendar = 'JulAugSepOctNovDecJanFebMarAprMayJun2003'")));
    });
    TAX_REQUIRE_BOOK(book);
    ASSERT_TRUE(RunReport(9, 26));
    EXPECT_EQ(Cell(1, 1), QStringLiteral("Birch Bank   2004")) << DumpGrid().toStdString();
}

// A deleted payee ("~Gone") that keeps a due date, a set number, an address and its place in the payee index is in
// no list and gets no label, whatever the order. The payees with an address are Acme Power (payee), Birch Bank
// (both) and ~Gone (payee); due dates Birch Jan 10, Elm Feb 1, Acme Mar 15 and ~Gone Jan 5; sets Acme 5, Birch 7,
// Cedar 5 and ~Gone 5.
TEST(PayeeLists, ADeletedPayeeIsInNoListAndGetsNoLabel) {
    TaxListBook book(platform::Backend::Access, 0, 0, 0, [](QSqlDatabase db) {
        QSqlQuery q(db);
        for (const char* sql :
             {"UPDATE Payee SET Due_Date = '2003-01-05', Set_No = 5, Address_No = 4 WHERE Pay_No = 4",
              "UPDATE Payee SET Address_No = Pay_No WHERE Pay_No IN (1, 2)",
              // The index's row 0 holds its count: ~Gone joins the index as its fifth payee.
              "UPDATE PayeeIdx SET Pay_No = 5 WHERE Index_No = 0",
              "INSERT INTO PayeeIdx (Entity_No, Pay_No, Index_No) VALUES (1, 4, 5)",
              "INSERT INTO Address (Address_No, Name, Street, City, State, Zip) VALUES (1, 'Acme Office', '1 Main', 'Troy', 'NY', '12180')",
              "INSERT INTO Address (Address_No, Name, Street, City, State, Zip) VALUES (2, 'Birch Desk', '2 Main', 'Troy', 'NY', '12180')",
              "INSERT INTO Address (Address_No, Name, Street, City, State, Zip) VALUES (4, 'Gone Office', '4 Main', 'Troy', 'NY', '12180')"})
            ASSERT_TRUE(q.exec(QLatin1String(sql))) << sql;
    });
    TAX_REQUIRE_BOOK(book);
    const auto gridHolds = [](const QString& text) {
        const auto& g = report::Grid();
        for (int r = 0; r < g.rows(); ++r)
            for (int c = 0; c < g.cols(); ++c)
                if (g.text(r, c).contains(text)) return true;
        return false;
    };
    for (int J : {1, 2, 5, 8, 10, 11, 12, 13, 15, 17, 20, 24, 25, 27, 28}) {
        ASSERT_TRUE(RunReport(9, J)) << J;
        EXPECT_FALSE(gridHolds(QStringLiteral("Gone"))) << J << "\n" << DumpGrid().toStdString();
        EXPECT_TRUE(gridHolds(QStringLiteral("Acme"))) << J << "\n" << DumpGrid().toStdString();
    }
    ASSERT_TRUE(RunReport(9, 5));
    EXPECT_EQ(NamesInColumn(3), (QStringList{"Birch Bank", "Elm Supply", "Acme Power"})) << DumpGrid().toStdString();
    ASSERT_TRUE(RunReport(9, 8));
    EXPECT_EQ(NamesInColumn(3), (QStringList{"Acme Power", "Cedar Club", "Birch Bank"})) << DumpGrid().toStdString();
    // The address labels of the payees: Acme and Birch, two.
    ASSERT_TRUE(RunReport(9, 28));
    EXPECT_TRUE(gridHolds(QStringLiteral("Count =  2"))) << DumpGrid().toStdString();
    // With the payee set 5 to 5 the set order lists Acme and Cedar, as the index order does.
    GLOBAL.ICommon[app::kWordFirstPayeeSet] = GLOBAL.ICommon[app::kWordLastPayeeSet] = 5;
    for (int J : {8, 11}) {
        ASSERT_TRUE(RunReport(9, J));
        EXPECT_EQ(NamesInColumn(3), (QStringList{"Acme Power", "Cedar Club"})) << J << "\n" << DumpGrid().toStdString();
    }
    GLOBAL.ICommon[app::kWordFirstPayeeSet] = GLOBAL.ICommon[app::kWordLastPayeeSet] = 0;
    EXPECT_TRUE(book.boxes().isEmpty()) << book.boxes().join(QStringLiteral(" | ")).toStdString();
}

}  // namespace

namespace {

// The entry runs the report of its run context's group: a program number left from another run (the tax reports')
// does not turn a chart report into a tax schedule.
TEST(ChartLists, TheEntryRunsTheGroupOfItsRunContext) {
    TaxListBook book(platform::Backend::Access);
    TAX_REQUIRE_BOOK(book);
    ASSERT_TRUE(RunReport(8, 3));  // the entity and its settings are current
    report::ClearReportGrid();
    GLOBAL.JPGM = 35;
    report::RunContext run = report::RunContext::FromCommonArea(8, 3);
    taxlists::MMS2RunReport(run);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(report::GetCellText(0, 1), QStringLiteral("No")) << DumpGrid().toStdString();
    EXPECT_GT(FindRow(2, QStringLiteral("Salary")), 0) << DumpGrid().toStdString();
}

// Group names off; show only differences.
TEST(ChartOptions, GroupNamesOffAndOnlyDifferences) {
    {
        TaxListBook book(platform::Backend::Access, 0, OptionWord(8, {{"GroupNames", false}}));
        TAX_REQUIRE_BOOK(book);
        ASSERT_TRUE(RunReport(8, 1));
        EXPECT_EQ(FindRow(1, QStringLiteral("Wages")), 0) << DumpGrid().toStdString();
        // No spacer either: the first category of a group follows the last account of the group before.
        const long lots = FindRow(1, QStringLiteral("Lots"));
        ASSERT_GT(lots, 1);
        EXPECT_FALSE(Cell(lots - 1, 1).trimmed().isEmpty()) << DumpGrid().toStdString();
    }
    TaxListBook book(platform::Backend::Access, 0, OptionWord(8, {{"OnlyDifferences"}}));
    TAX_REQUIRE_BOOK(book);
    ASSERT_TRUE(RunReport(8, 5, true));
    const auto& grid = report::Grid();
    QStringList visible;
    const long differences = FindRow(3, QStringLiteral("Number of differences"));
    ASSERT_GT(differences, 0);
    for (long r = 1; r < differences; ++r)
        if (!grid.rowHidden(int(r))) visible << Cell(r, 2);
    EXPECT_EQ(visible, QStringList{QStringLiteral("Business Costs")}) << DumpGrid().toStdString();
}

}  // namespace

// The sample family's chart lists (data/sample/README.md: one numbering, every account in the category of its code).
namespace {

using goldentest::RunResult;
using goldentest::SampleProgramFolder;

QStringList SampleLines(const RunResult& r) { return QString::fromUtf8(r.csv).split(u'\n', Qt::SkipEmptyParts); }

// "Accounts in Alphabetical Order" and "Accounts in Numerical Order" find every account's class, group and category
// in its chart, for every member.
TEST(SampleFamilyBooks, ChartListsFindEveryAccountsCategory) {
    SampleProgramFolder folder;
    std::vector<QStringList> lists;
    for (const char* report : {"2", "3"})
        lists.push_back({QStringLiteral("--family"), goldentest::kFamily, QStringLiteral("--group"), QStringLiteral("8"),
                         QStringLiteral("--report"), QString::fromLatin1(report), QStringLiteral("--year-range"),
                         QStringLiteral("2008,2008")});
    for (const RunResult& r : folder.run(lists)) {
        ASSERT_EQ(r.exitCode, 0) << r.log.constData();
        const QString csv = QString::fromUtf8(r.csv);
        EXPECT_FALSE(csv.contains(QStringLiteral("*** Invalid"))) << csv.toStdString();
        EXPECT_TRUE(csv.contains(QStringLiteral("Salary - Hollis"))) << csv.toStdString();
        EXPECT_GT(SampleLines(r).size(), 60) << csv.toStdString();
    }
}

}  // namespace
