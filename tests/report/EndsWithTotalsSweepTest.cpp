// The totals sweep: every report of groups 1 to 11 that the selection dialog offers the household, run on the
// sample books with the options they hold and Show Totals as a new report has it (on where the report asks for it),
// ends each of its blocks (a year of a report over several year-ends, or the whole report) with a total line
// wherever its lines show amounts: the grid's grand total or subtotal, or the report's own total line. A report
// whose lines show amounts and end without one has lost its totals to an option (Show Totals taking the report's
// own total lines away where it has nothing to put in their place). The data-file listings of group 12 show the
// stored rows of a table and total nothing.
//
// Each report runs in-process as the report runner runs it (the run of the selection window's Screen button), one
// after the other over one program folder: a few hundred short runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/GridToolkit.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"
#include "report/ReportLists.h"
#include "support/InProcessRun.h"
#include "support/SampleBooksCopy.h"

namespace {

const QString kEntity = QStringLiteral("Hollis & Mae Tarrow");

// The reports whose lines show amounts that no total adds, by design, with the reason.
const std::map<QString, const char*> kNoTotalByDesign = {
    {"3-7", "the import grid of Schedule D: one row a sale, as the tax program takes them"},
    {"6-12", "the trial balance export: one row an account, as the engagement program takes them"},
    {"7-5", "a payee's summary: after the total of each side, the net of each account found on both sides"},
    {"7-24", "a data output: one row a line, as a spreadsheet takes them"},
    {"10-18", "the analysis of the qualifier's one investment: its line is its whole"},
    {"10-19", "a cash flow: the dated flows, closed by their rate of return"},
    {"10-20", "a cash flow: the dated flows, closed by their rate of return"},
    {"11-11", "the equity style box: its total, then the weights of the benchmark indexes"},
};

// Reports found ending without their totals for a fault not looked into yet, with what was seen: each must still
// be found so (so that it is taken out of this list once the fault is gone); every other report must end with its
// totals. None at present.
const std::map<QString, const char*> kNotLookedIntoYet = {};

// The arguments each report needs beyond who, group and report: the dates of its group and the account, payee,
// journal, symbol or qualifier it asks for (those of the golden runs).
QStringList ReportArguments(int group, int report) {
    QStringList a;
    switch (group) {
    case 1: case 2: case 3: case 4: case 11: a << "--month-year" << "12,2008,2008"; break;
    case 8: case 9: a << "--year-range" << "2008,2008"; break;
    default: a << "--period" << "1,2008,12,2008"; break;
    }
    if (group == 4 && report == 7) a << "--symbol" << "PLMR 1051*";
    if (group == 5) {
        if (report == 13) a << "--journal-kind" << "13";
        else if (report == 11) a << "--journal-kind" << "11" << "--journal-account" << "4";
        else a << "--journal-kind" << "1" << "--journal-account" << "2";
    }
    if (group == 6 && report == 8) a << "--account" << "First Harbor Checking";
    if (group == 7 && report == 3) a << "--payee" << "Meadowlark Grocers";
    if (group == 7 && report == 4) a << "--payee" << "Crane & Hollow Engineering";
    if (group == 7 && report == 5) a << "--payee" << "Brenner Securities";
    if (group == 10 && report >= 11 && report <= 20 && report != 19) a << "--qualifier" << "IRA";
    return a;
}

class SampleFolder : public testsupport::SampleBooksCopy {
public:
    SampleFolder() : SampleBooksCopy(QStringLiteral("ends_with_totals_sweep")) {}
    // Runs the report; its exit code (the finished grid is report::Grid()).
    int run(int group, int report) const {
        return testsupport::RunInProcess(*this, QStringList{"--entity", kEntity, "--group", QString::number(group),
                                                            "--report", QString::number(report)} +
                                                    ReportArguments(group, report));
    }
};

// A total line: marked so (the grid's totals, an engine's total rows), or named so ("TOTAL", "Total of
// Distributions", "Total All Investments").
bool IsTotalRow(const platform::ReportGrid& g, int r, const std::vector<int>& shownColumns) {
    const int kind = g.rowData(r).toInt();
    if (g.isSubtotal(r) || kind == report::RowSubtotal || kind == report::RowTotal) return true;
    return std::any_of(shownColumns.begin(), shownColumns.end(), [&](int c) {
        return g.text(r, c).trimmed().startsWith(QStringLiteral("total"), Qt::CaseInsensitive);
    });
}

// A line that belongs to the line above it: marked so, or named in brackets ("(Budget)", "(Variance%)" under an
// account or a total of a statement with its budget).
bool IsPartOfAbove(const platform::ReportGrid& g, int r, const std::vector<int>& shownColumns) {
    if (g.rowData(r).toInt() == report::RowPartOfAbove) return true;
    for (int c : shownColumns) {
        const QString t = g.text(r, c).trimmed();
        if (t.isEmpty()) continue;
        return t.startsWith(u'(') && t.endsWith(u')') &&
               std::any_of(t.begin(), t.end(), [](QChar ch) { return ch.isLetter(); });  // not "(1,234)"
    }
    return false;
}

// The blocks of the finished grid whose shown lines hold an amount and whose last shown line with a text is no total
// line, one line each ("" when every block ends with its totals).
QStringList BlocksEndingWithoutTotals(const platform::ReportGrid& g) {
    std::vector<int> amountColumns, shownColumns;
    // Every column after the grid's own fixed column 0: a column frozen in view (the name column of a 12-month
    // statement) is a fixed column of the grid and names the lines as any other text column does.
    for (int c = 1; c < g.cols(); ++c) {
        if (platform::FlexIsColumnHidden(g, c)) continue;
        shownColumns.push_back(c);
        if (g.column(c).dataType == platform::TypeDouble) amountColumns.push_back(c);
    }
    QStringList faults;
    bool amounts = false;
    int last = -1;
    auto closeBlock = [&](int end) {
        if (amounts && last >= 0 && !IsTotalRow(g, last, shownColumns))
        {
            QStringList texts;
            for (int c : shownColumns) texts << g.displayText(last, c).trimmed();
            faults << QStringLiteral("the block ending at row %1 ends with \"%2\", no total line")
                          .arg(end)
                          .arg(texts.join(u'|'));
        }
        amounts = false;
        last = -1;
    };
    for (int r = g.fixedRows(); r < g.rows(); ++r) {
        if (g.isBlockCaption(r)) {
            closeBlock(r - 1);
            continue;
        }
        if (platform::FlexIsRowHidden(g, r) || g.isBlockHeading(r)) continue;
        const bool texts = std::any_of(shownColumns.begin(), shownColumns.end(),
                                       [&](int c) { return !g.displayText(r, c).trimmed().isEmpty(); });
        if (!texts || IsPartOfAbove(g, r, shownColumns)) continue;
        last = r;
        if (!IsTotalRow(g, r, shownColumns))
            for (int c : amountColumns)
                if (!g.text(r, c).trimmed().isEmpty() && g.value(r, c) != 0) amounts = true;
    }
    closeBlock(g.rows() - 1);
    return faults;
}

// Every report of the groups; the faults of those that end without their totals.
QStringList Sweep(const SampleFolder& folder, std::initializer_list<int> groups, int& runs) {
    QStringList faults;
    for (int group : groups)
        for (int n : report::ReportNumberList(group, false, true, true)) {
            if (n <= 0) continue;
            const QString name = QStringLiteral("%1-%2").arg(group).arg(n);
            if (folder.run(group, n) != 0) continue;  // a report that cannot run on these books has nothing to end
            ++runs;
            const QStringList found = BlocksEndingWithoutTotals(report::Grid());
            const bool byDesign = kNoTotalByDesign.count(name) != 0 || kNotLookedIntoYet.count(name) != 0;
            if (byDesign && found.isEmpty())
                faults << name + QStringLiteral(" ends with its totals now: take it out of its list (EndsWithTotalsSweepTest.cpp)");
            if (!byDesign && !found.isEmpty()) faults << name + QStringLiteral(": ") + found.join(QStringLiteral("; "));
        }
    return faults;
}

}  // namespace

TEST(EndsWithTotalsSweep, StatementsTaxAndHoldingsReports) {
    SampleFolder folder;
    int runs = 0;
    const QStringList faults = Sweep(folder, {1, 2, 3, 4}, runs);
    EXPECT_GT(runs, 60);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " of " << runs << " reports:\n"
                                  << faults.join(u'\n').toStdString();
}

TEST(EndsWithTotalsSweep, TransactionReturnAndAllocationReports) {
    SampleFolder folder;
    int runs = 0;
    const QStringList faults = Sweep(folder, {5, 6, 7, 8, 9, 10, 11}, runs);
    EXPECT_GT(runs, 70);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " of " << runs << " reports:\n"
                                  << faults.join(u'\n').toStdString();
}
