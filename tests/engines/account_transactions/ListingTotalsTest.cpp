// Data | Totals over the transaction listings of the hand-worked books (HandBooks.h), chosen as the Totals dialog
// chooses them: a subtotal break on the payee column, the amount columns totalled. The listings write lines that are
// no transactions among their lines (a register's caption, the run's title, the beginning and ending balances, a
// transaction's memo and distribution lines): none of them makes a group of its own, a transaction's memo and
// distribution lines stay in its group, the grand totals are the transactions' sums worked out by hand, and the
// report run again with the totals kept shows the same lines.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "HandBooks.h"
#include "app/CommonArea.h"
#include "output/ColumnPicks.h"
#include "platform/GridToolkit.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"
#include "report/ReportTotals.h"

using handbooks::HandBook;
using handbooks::RunHandReport;

namespace {

struct Case {
    const char* name;
    int group, report;
    QString accountOrPayee;
    long journalAccount;
    const char* breakOn;                                // the heading of the break column
    std::map<QString, QString> grandTotals;             // heading of a totalled column -> its grand total
    QStringList subtotals;                              // the subtotal lines' labels, in order
    bool standing = false;                              // check the lines that stand (a balance, a summary)
};

// Every row of the grid as "kind|text|text|...", subtotal rows marked "S", for a failing check's message.
QString Rows() {
    const auto& g = report::Grid();
    QString out;
    for (int r = 0; r < g.rows(); ++r) {
        out += QString::number(g.rowData(r).toInt()) + (g.isSubtotal(r) ? "S" : "");
        for (int c = 1; c < g.cols(); ++c) out += '|' + g.displayText(r, c);
        out += '\n';
    }
    return out;
}

// The lines of the report that are no total lines of its own, as "text|text|...": what Data | Totals leaves.
QStringList StandingLines() {
    const auto& g = report::Grid();
    QStringList out;
    for (int r = 1; r < g.rows(); ++r) {
        if (g.isSubtotal(r)) continue;
        QString line;
        bool blank = true;
        for (int c = 1; c < g.cols(); ++c) {
            line += '|' + g.displayText(r, c).trimmed();
            blank = blank && g.displayText(r, c).trimmed().isEmpty();
        }
        if (!blank) out << line + '|';
    }
    return out;
}

// The first row holding the text (trimmed) in any column; 0 when none does.
long RowOf(const QString& text) {
    const auto& g = report::Grid();
    for (int r = 1; r < g.rows(); ++r)
        for (int c = 1; c < g.cols(); ++c)
            if (g.text(r, c).trimmed() == text) return r;
    return 0;
}

long ColumnOf(const QString& heading) {
    auto& g = report::Grid();
    for (int c = 1; c < g.cols(); ++c)
        if (g.text(0, c).trimmed() == heading) return c;
    return 0;
}

// The totals as the Totals dialog's Total button applies them.
void ApplyTotalsAsTheDialog(long breakCol, const std::map<QString, QString>& totals) {
    auto& g = report::Grid();
    std::vector<int> picks;
    for (int c = 1; c < g.cols(); ++c) {
        int pick = output::TotalsPickNone;
        if (c == breakCol) pick = output::TotalsPickBreak;
        else if (totals.count(g.text(0, c).trimmed())) pick = output::TotalsPickTotal;
        picks.push_back(pick);
    }
    ASSERT_TRUE(output::ApplyTotals(picks, true));
}

}  // namespace

TEST(ListingTotals, ABreakOnThePayeeGroupsOnlyTransactionsAndARunAgainIsTheSame) {
    HandBook book(platform::Backend::Access);
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    GLOBAL.ITerms = 1;  // the Deposit/Charge words
    // Hand-worked: deposits 3,000.00 (Acme Payroll, to Salary); charges 400.00 (Corner Market, to Groceries, with
    // its memo line) and 1,200.00 (Landlord, to Rent); the beginning balance 1,000.00 is no transaction.
    const QStringList payees = {"Total Acme Payroll  (1)", "Total Corner Market/food  (2)", "Total Landlord  (3)"};
    const std::vector<Case> cases = {
        {"Transactions by Account", 6, 8, QStringLiteral("Checking"), 0, "Payee/Payor",
         {{"Deposit", "3,000.00"}, {"Charge", "1,600.00"}}, payees, true},
        {"register", 5, 1, QString(), 2, "Payee/Payor", {{"Deposit", "3,000.00"}, {"Charge", "1,600.00"}}, payees},
        {"register with distributions", 5, 2, QString(), 2, "Payee/Payor",
         {{"Deposit", "3,000.00"}, {"Charge", "1,600.00"}, {"chg", "1,600.00"}, {"dep", "3,000.00"}}, payees},
        {"transactions of a payee", 7, 3, QStringLiteral("Corner Market"), 0, "Payee",
         {{"Deposit", ".00"}, {"Charge", "400.00"}, {"chg", "400.00"}}, {"Total Corner Market/food  (2)"}},
        // Every payee (a payor's deposit is not listed): each under its own caption.
        {"transactions of every payee", 7, 19, QString(), 0, "Payee/Payor",
         {{"Deposit", ".00"}, {"Charge", "1,600.00"}, {"chg", "1,600.00"}, {"dep", ".00"}},
         {"Total Corner Market/food  (2)", "Total Landlord  (3)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GLOBAL.Rpt.ShowTotals = false;
        ASSERT_TRUE(RunHandReport(c.group, c.report, c.accountOrPayee, c.journalAccount))
            << book.boxes().join('\n').toStdString();
        const long breakCol = ColumnOf(QString::fromLatin1(c.breakOn));
        ASSERT_GT(breakCol, 0) << Rows().toStdString();
        auto& g = report::Grid();
        // Nothing of the report but its own total lines goes: every other line stands, in its order (a balance,
        // a summary with its total, a caption), with the format set on a cell of it; Show Totals off and on again
        // leaves them standing too.
        QStringList standing;
        if (c.standing) {
            standing = StandingLines();
            for (const char* line : {"|Ending Balance|", "|Summary by Payee/Payor|", "|Total|"})
                EXPECT_EQ(standing.filter(QString::fromLatin1(line)).size(), 1) << line << "\n" << Rows().toStdString();
            const long ending = RowOf(QStringLiteral("Ending Balance"));
            ASSERT_GT(ending, 0) << Rows().toStdString();
            g.setBold(int(ending), int(breakCol), true);  // the user's format on the line
        }
        ApplyTotalsAsTheDialog(breakCol, c.grandTotals);
        const QString grid = Rows();
        if (c.standing) {
            EXPECT_EQ(StandingLines(), standing) << grid.toStdString();
            const long ending = RowOf(QStringLiteral("Ending Balance"));
            ASSERT_GT(ending, 0) << grid.toStdString();
            EXPECT_TRUE(g.cell(int(ending), int(breakCol)).bold());
            g.setBold(int(ending), int(breakCol), false);
            for (const bool on : {false, true}) {
                GLOBAL.Rpt.ShowTotals = on;
                report::ApplyShowTotals();
                EXPECT_EQ(StandingLines(), standing) << on << "\n" << Rows().toStdString();
            }
        }
        QStringList subtotals;
        long grand = 0;
        for (int r = 1; r < g.rows(); ++r) {
            if (!g.isSubtotal(r)) continue;
            if (g.text(r, 1) == QStringLiteral("Grand Total") || g.rowOutlineLevel(r) == 0) {
                grand = r;
                continue;
            }
            subtotals << g.text(r, int(breakCol)).trimmed();
            // A group holds a transaction: a line of kind 0 (a memo or distribution line only under one).
            bool transaction = false;
            for (int k = g.outlineGroupStart(r); k < r; ++k)
                transaction = transaction || (!g.isSubtotal(k) && g.rowData(k).toInt() == platform::GridRowDetail);
            EXPECT_TRUE(transaction) << g.text(r, int(breakCol)).toStdString() << "\n" << grid.toStdString();
        }
        EXPECT_EQ(subtotals, c.subtotals) << grid.toStdString();
        ASSERT_GT(grand, 0) << grid.toStdString();
        for (const auto& [heading, total] : c.grandTotals)
            EXPECT_EQ(g.text(int(grand), int(ColumnOf(heading))).trimmed(), total)
                << heading.toStdString() << "\n" << grid.toStdString();

        // The same report run again keeps the totals: the same lines.
        const QString first = g.dump();
        ASSERT_TRUE(RunHandReport(c.group, c.report, c.accountOrPayee, c.journalAccount));
        EXPECT_EQ(g.dump(), first);
    }
    GLOBAL.Rpt.ShowTotals = false;
}
