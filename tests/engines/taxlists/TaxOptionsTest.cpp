// The tax options (settings word 30) and the account qualifier on the Form 1040 summary of TaxListBooks.h, as of
// December 2003.
#include <gtest/gtest.h>

#include "TaxListBooks.h"
#include "app/CommonArea.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"

using namespace taxtest;

namespace {

TEST(TaxOptions, SwitchesShapeTheTaxLines) {
    struct Case {
        const char* name;
        int word;
        const char* wagesRow;    // the row that carries the wages (column 2), or nullptr for none
        bool salaryRow;          // the account row "Salary"
        long amountCol;          // where the 52,000.00 stand
        bool budgetsOnly;
    } cases[] = {
        {"everything on", OptionWord(3, {}), "Total wages, salaries, tips etc.", true, 3, false},
        // Headings and account lines off, totals on: each code shows its total alone, labelled by the label.
        {"totals only", OptionWord(3, {{"TaxCodeHeadings", false}, {"Accounts", false}}), "Wages, salaries, tips etc.",
         false, 3, false},
        // Budgets only: the actual and total columns are hidden, the budget column carries the year's budget.
        {"budgets only", OptionWord(3, {{"BudgetsOnly"}}), "Total wages, salaries, tips etc.", true, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaxListBook book(platform::Backend::Access, c.word);
        TAX_REQUIRE_BOOK(book);
        ASSERT_TRUE(RunReport(3, 1));
        const long wages = FindRow(2, QString::fromLatin1(c.wagesRow));
        ASSERT_GT(wages, 0) << DumpGrid().toStdString();
        EXPECT_DOUBLE_EQ(Value(wages, c.amountCol), 52000);
        EXPECT_EQ(FindRow(2, QStringLiteral("Salary")) > 0, c.salaryRow);
        auto& grid = report::Grid();
        EXPECT_EQ(grid.column(3).hidden, c.budgetsOnly);
        EXPECT_EQ(grid.column(4).hidden, !c.budgetsOnly);
        EXPECT_TRUE(book.boxes().isEmpty()) << book.boxes().join(QStringLiteral(" | ")).toStdString();
    }
}

// A qualifier no account carries leaves every tax line without used accounts: nothing is printed, not even a
// heading, and the INCOME section has no total.
TEST(TaxOptions, AccountsFailingTheQualifierPrintNothing) {
    TaxListBook book(platform::Backend::Access);
    TAX_REQUIRE_BOOK(book);
    GLOBAL.sAcctQual = QStringLiteral("Nowhere");
    ASSERT_TRUE(RunReport(3, 1));
    GLOBAL.sAcctQual.clear();
    EXPECT_EQ(FindRow(2, QStringLiteral("Wages, salaries, tips etc.")), 0) << DumpGrid().toStdString();
    EXPECT_EQ(FindRow(2, QStringLiteral("Total wages, salaries, tips etc.")), 0);
    EXPECT_EQ(FindRow(2, QStringLiteral("Total IRA Distributions")), 0);
    EXPECT_GT(FindRow(1, QStringLiteral("CREDITS")), 0) << "the fixed CREDITS row stays";
}

}  // namespace
