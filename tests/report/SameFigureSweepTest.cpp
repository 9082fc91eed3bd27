// The same-figure sweep: for each owner of the sample books (the three entities, and the family member by member) and
// each month of 2007 and 2008, a quantity that several reports print reads the same in each of them:
//   - group 1: every total and net line (TOTAL INCOME, TOTAL EXPENSES, a section's totals and "Net Income for:",
//     the "Net Income after ..." lines, NET INCOME) for the year to date in the Income Statement's "Ytd" columns,
//     the Year-to-Date Income Analysis and the 12 Month Income Analysis's "Total" (the statement's NET INCOME also
//     in the Summary Income Statement), and for the month in the Income Statement's month columns, the
//     Month-to-Date Income Analysis and the month's column of the Income Statement by Month;
//   - group 2: every total line (TOTAL ASSETS, TOTAL LIABILITIES, the net worth's total and the closing line) in the
//     balance of the Balance Sheet Analysis, the cost basis, basis, actual vs budget, financial condition and
//     deferred tax balance sheets, in the Summary Balance Sheet and in the month's column of the 12 Month Balance
//     Sheet;
//   - a holding: its cost basis, value and gain in the Gain and Loss Security Report (4-16) and the Investment
//     Allocation Data Output (11-2); its cost basis, balance and difference in the Cost Basis Balance Sheet (2-16), and
//     its balance and difference in the Deferred Tax Report (2-41), wherever they stand for the same quantity: a
//     holding the books value at its balance (no valuation mark in the holdings report), a tax basis that is the
//     cost basis.
// The owners include the second family of the tests' fixtures (tests/support/SecondFamily.h), whose trust keeps a
// fiscal year that begins in July. The family run reads it for the run's months (the calendar of its first member):
// the Income Statement's and Year-to-Date Analysis's "Ytd", the Summary Income Statement and the 12 Month Income
// Analysis's "Total" all add the run's months from January, the trust's as the business's, and are checked on every
// line as for the other owners. Every month's column, every balance and every holding is a
// calendar month's, the same quantity for every member, and is checked as for the other owners.
// Each report runs in-process as the report runner runs it. One test per owner and year, so that ctest runs the
// shares side by side.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <vector>

#include "platform/GridToolkit.h"
#include "platform/NumberFormat.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"
#include "support/InProcessRun.h"
#include "support/SampleBooksCopy.h"
#include "support/SecondFamily.h"

namespace {

struct Owner {
    const char* option;  // --entity or --family
    const char* name;
    // The second family's books (with the trust on a July year), and the label of its one member whose fiscal year
    // is the run's calendar year (see above).
    bool secondFamily = false;
    const char* onRunsYear = nullptr;
};

const Owner kOwners[] = {{"--entity", "Hollis & Mae Tarrow"},
                         {"--entity", "Tarrow Family Trust"},
                         {"--entity", "Tarrow Woodworks LLC"},
                         {"--family", "Tarrow Family"},
                         {"--family", "Tarrow Holdings", true}};

const char* const kMonthNames[] = {"", "January", "February", "March", "April", "May", "June", "July", "August",
                                   "September", "October", "November", "December"};

class SampleFolder : public testsupport::SampleBooksCopy {
public:
    explicit SampleFolder(bool secondFamily) : SampleBooksCopy(QStringLiteral("same_figure_sweep")) {
        if (!secondFamily) return;
        QString error;
        EXPECT_TRUE(ok() && test_support::AddSecondFamily(db(), &error)) << error.toStdString();
    }
};

// One finished report as the reader sees it: the shown columns' headings and the shown rows' texts.
struct Shown {
    QString name;  // "1-15", for the messages
    int exitCode = -1;
    std::vector<QString> headings;
    std::vector<std::vector<QString>> rows;

    int column(const std::function<bool(const QString&)>& heading) const {
        for (size_t c = 0; c < headings.size(); ++c)
            if (heading(headings[c])) return int(c);
        return -1;
    }
    int column(const QString& heading) const {
        return column([&](const QString& h) { return h == heading; });
    }
};

Shown Run(const SampleFolder& folder, const Owner& owner, int group, int reportNo, int month, int year) {
    Shown shown;
    shown.name = QStringLiteral("%1-%2").arg(group).arg(reportNo);
    shown.exitCode = testsupport::RunInProcess(
        folder, {QString::fromLatin1(owner.option), QString::fromUtf8(owner.name), "--group", QString::number(group),
                 "--report", QString::number(reportNo), "--month-year", QStringLiteral("%1,%2,%2").arg(month).arg(year)});
    const platform::ReportGrid& g = report::Grid();
    std::vector<int> cols;
    for (int c = 1; c < g.cols(); ++c) {
        if (platform::FlexIsColumnHidden(g, c)) continue;
        cols.push_back(c);
        shown.headings.push_back(g.text(0, c).simplified());
    }
    for (int r = g.fixedRows(); r < g.rows(); ++r) {
        if (platform::FlexIsRowHidden(g, r)) continue;
        std::vector<QString> texts;
        for (int c : cols) texts.push_back(g.displayText(r, c));
        shown.rows.push_back(std::move(texts));
    }
    return shown;
}

std::optional<double> Amount(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    return platform::ParseRegionalNumber(t);
}

// The figures of one column of a report by line: the member (entity column, "" without one or when not asked
// for), the line's name and its repeat. `takes` picks the lines by their name.
using Figures = std::map<QString, QString>;

Figures FiguresOf(const Shown& s, int nameCol, int valueCol, const std::function<bool(const QString&)>& takes,
                  bool byMember = true) {
    Figures out;
    if (nameCol < 0 || valueCol < 0) return out;
    const int entityCol = byMember ? s.column(QStringLiteral("Entity")) : -1;
    std::map<QString, int> seen;
    for (const auto& row : s.rows) {
        const QString name = row[size_t(nameCol)];
        if (!takes(name)) continue;
        QString key = (entityCol >= 0 ? row[size_t(entityCol)].trimmed() : QString()) + u'|' + name.trimmed();
        key += u'#' + QString::number(seen[key]++);
        out[key] = row[size_t(valueCol)].trimmed();
    }
    return out;
}

// Compares the figures two reports print for the same quantities: every line both print, where both print a
// figure ("--" stands for none). When the first report prints any line, the second must print one of them too.
// The differences go to `faults`.
void Compare(const QString& what, const Shown& a, const Figures& fa, const Shown& b, const Figures& fb,
             QStringList& faults) {
    if (fa.empty() && a.exitCode == 0) return;
    if (a.exitCode != 0 || b.exitCode != 0) {
        faults << QStringLiteral("%1: %2 ends with %3, %4 with %5").arg(what, a.name).arg(a.exitCode).arg(b.name).arg(b.exitCode);
        return;
    }
    bool common = false;
    for (const auto& [key, text] : fa) {
        const auto other = fb.find(key);
        if (other == fb.end()) continue;
        common = true;
        const std::optional<double> x = Amount(text), y = Amount(other->second);
        if (x && y && *x != *y)
            faults << QStringLiteral("%1, \"%2\": %3 prints %4, %5 prints %6")
                          .arg(what, key.left(key.lastIndexOf(u'#')), a.name, text, b.name, other->second);
    }
    if (!common) faults << QStringLiteral("%1: %2 and %3 print no line in common").arg(what, a.name, b.name);
}

// A total or net line of a statement: not indented, named as a total.
bool IsStatementTotal(const QString& name) {
    if (name.isEmpty() || name.front().isSpace()) return false;
    const QString upper = name.toUpper();
    return upper.startsWith(QStringLiteral("TOTAL ")) || upper.startsWith(QStringLiteral("NET INCOME"));
}

bool IsHolding(const QString& name) {
    const QString t = name.trimmed();
    return !t.isEmpty() && !t.startsWith(QStringLiteral("Total"), Qt::CaseInsensitive) &&
           !t.startsWith(QStringLiteral("Grand Total"));
}

int NameColumn(const Shown& s) { return s.column(QString()); }

// The summary statements print a total in their last column.
int LastColumn(const Shown& s) { return int(s.headings.size()) - 1; }

// The last line of each name (a statement's own NET INCOME comes after those of its sections), the names `takes`
// picks.
Figures LastOfEachName(const Figures& figures, const std::function<bool(const QString&)>& takes) {
    std::map<QString, std::pair<int, QString>> last;
    for (const auto& [key, text] : figures) {
        const qsizetype hash = key.lastIndexOf(u'#');
        const QString name = key.left(hash);
        const int repeat = key.mid(hash + 1).toInt();
        if (!takes(name.section(u'|', 1))) continue;
        const auto kept = last.find(name);
        if (kept == last.end() || repeat >= kept->second.first) last[name] = {repeat, text};
    }
    Figures out;
    for (const auto& [name, kept] : last) out[name + QStringLiteral("#last")] = kept.second;
    return out;
}

// The lines of the member on the run's year (all of them for an owner without a member on another year).
Figures OnRunsYear(const Owner& owner, const Figures& figures) {
    if (!owner.onRunsYear) return figures;
    Figures out;
    for (const auto& [key, text] : figures)
        if (key.startsWith(QString::fromLatin1(owner.onRunsYear) + u'|')) out[key] = text;
    return out;
}

QString When(const Owner& owner, int month, int year) {
    return QStringLiteral("%1 %2/%3").arg(QString::fromUtf8(owner.name)).arg(month).arg(year);
}

// ---- group 1

void IncomeStatements(const SampleFolder& folder, const Owner& owner, int month, int year, QStringList& faults) {
    const QString when = When(owner, month, year);
    const Shown is4 = Run(folder, owner, 1, 4, month, year);
    const Shown mtd6 = Run(folder, owner, 1, 6, month, year);
    const Shown ytd15 = Run(folder, owner, 1, 15, month, year);
    const Shown by8 = Run(folder, owner, 1, 8, month, year);
    const Shown an19 = Run(folder, owner, 1, 19, month, year);
    const QString shortMonth = QString::fromLatin1(kMonthNames[month]).left(3);
    // The month's columns: "Mar Actual", "Mar Budget" (a quarter's would read "Jan-Mar ...": not the month's).
    const auto monthly = [&](const QString& suffix) {
        return [=](const QString& h) { return h == shortMonth + u' ' + suffix; };
    };
    const auto fig = [&](const Shown& s, int col) { return FiguresOf(s, NameColumn(s), col, IsStatementTotal); };
    const Figures isYtd = fig(is4, is4.column(QStringLiteral("Ytd Actual")));
    if (isYtd.empty()) faults << when + ": the Income Statement prints no total";
    const Figures isYtdBudget = fig(is4, is4.column(QStringLiteral("Ytd Budget")));
    const Figures isMonth = fig(is4, is4.column(monthly(QStringLiteral("Actual"))));
    const Figures isMonthBudget = fig(is4, is4.column(monthly(QStringLiteral("Budget"))));
    Compare(when + " year to date", is4, isYtd, ytd15, fig(ytd15, ytd15.column(QStringLiteral("Actual"))), faults);
    Compare(when + " year to date, budget", is4, isYtdBudget, ytd15, fig(ytd15, ytd15.column(QStringLiteral("Budget"))),
            faults);
    Compare(when + " year to date", is4, OnRunsYear(owner, isYtd), an19,
            fig(an19, an19.column(QStringLiteral("Total"))), faults);
    // As of December both 12 month reports total the calendar year's actual months.
    if (month == 12)
        Compare(when + " calendar year", by8, fig(by8, by8.column(QStringLiteral("Total"))), an19,
                fig(an19, an19.column(QStringLiteral("Total"))), faults);
    // The Summary Income Statement prints the statement's net income once, without its sections'.
    const Shown summary10 = Run(folder, owner, 1, 10, month, year);
    const auto netIncome = [](const QString& name) { return name.startsWith(QStringLiteral("NET INCOME")); };
    Compare(when + " year to date", is4, LastOfEachName(isYtd, netIncome), summary10,
            LastOfEachName(fig(summary10, LastColumn(summary10)), netIncome), faults);
    Compare(when + " month", is4, isMonth, mtd6, fig(mtd6, mtd6.column(monthly(QStringLiteral("Actual")))), faults);
    Compare(when + " month, budget", is4, isMonthBudget, mtd6,
            fig(mtd6, mtd6.column(monthly(QStringLiteral("Budget")))), faults);
    Compare(when + " month", is4, isMonth, by8, fig(by8, by8.column(shortMonth)), faults);
}

// ---- group 2

void BalanceSheets(const SampleFolder& folder, const Owner& owner, int month, int year, QStringList& faults) {
    const QString when = When(owner, month, year);
    const Shown analysis = Run(folder, owner, 2, 13, month, year);
    const Figures reference =
        FiguresOf(analysis, NameColumn(analysis), analysis.column(QStringLiteral("Balance")), IsStatementTotal);
    if (reference.empty()) faults << when + ": the Balance Sheet Analysis prints no total";
    for (int reportNo : {16, 17, 18, 41}) {
        const Shown s = Run(folder, owner, 2, reportNo, month, year);
        Compare(when, analysis, reference, s,
                FiguresOf(s, NameColumn(s), s.column(QStringLiteral("Balance")), IsStatementTotal), faults);
    }
    // The financial condition's first amount column is the balance at the month's end.
    const Shown condition = Run(folder, owner, 2, 40, month, year);
    const int nameCol = NameColumn(condition);
    Compare(when, analysis, reference, condition, FiguresOf(condition, nameCol, nameCol + 1, IsStatementTotal), faults);
    const Shown summary = Run(folder, owner, 2, 11, month, year);
    Compare(when, analysis, reference, summary,
            FiguresOf(summary, NameColumn(summary), LastColumn(summary), IsStatementTotal), faults);
    const Shown twelve = Run(folder, owner, 2, 8, month, year);
    Compare(when, analysis, reference, twelve,
            FiguresOf(twelve, NameColumn(twelve), twelve.column(QString::fromLatin1(kMonthNames[month])),
                      IsStatementTotal),
            faults);
}

// ---- holdings

void Holdings(const SampleFolder& folder, const Owner& owner, int month, int year, QStringList& faults) {
    const QString when = When(owner, month, year);
    const Shown positions = Run(folder, owner, 4, 16, month, year);
    const Shown allocation = Run(folder, owner, 11, 2, month, year);
    const Shown costBasis = Run(folder, owner, 2, 16, month, year);
    const Shown deferred = Run(folder, owner, 2, 41, month, year);
    struct Holding {
        const Shown& s;
        int name, basis, value, mark, gain;
    };
    const auto holding = [](const Shown& s, const QString& nameHeading) {
        const int value = s.column(QStringLiteral("Market Value"));
        return Holding{s, s.column(nameHeading), s.column(QStringLiteral("Cost Basis")), value,
                       value >= 0 && value + 1 < int(s.headings.size()) && s.headings[size_t(value + 1)].isEmpty()
                           ? value + 1
                           : -1,
                       s.column(QStringLiteral("Gain/Loss"))};
    };
    const Holding four = holding(positions, QStringLiteral("Security"));
    const Holding eleven = holding(allocation, QStringLiteral("Investment"));
    // Groups 4 and 11: the three figures of every holding both list.
    // (The allocation report names no member: a family's holdings are matched in the order the members come.)
    Compare(when + " cost basis", positions, FiguresOf(positions, four.name, four.basis, IsHolding, false), allocation,
            FiguresOf(allocation, eleven.name, eleven.basis, IsHolding, false), faults);
    Compare(when + " value", positions, FiguresOf(positions, four.name, four.value, IsHolding, false), allocation,
            FiguresOf(allocation, eleven.name, eleven.value, IsHolding, false), faults);
    Compare(when + " gain", positions, FiguresOf(positions, four.name, four.gain, IsHolding, false), allocation,
            FiguresOf(allocation, eleven.name, eleven.gain, IsHolding, false), faults);
    // Group 2 against group 4 where the holdings report values a holding at the books' balance (no mark): its
    // balance is the value and its difference from the cost basis the gain; the deferred tax report's difference
    // is from the tax basis, the gain where that basis is the cost basis.
    Figures bookValued, basisOf;
    {
        const Figures marks = FiguresOf(positions, four.name, four.mark, IsHolding);
        const Figures values = FiguresOf(positions, four.name, four.value, IsHolding);
        const Figures bases = FiguresOf(positions, four.name, four.basis, IsHolding);
        for (const auto& [key, mark] : marks)
            if (mark.isEmpty()) {
                bookValued[key] = values.at(key);
                basisOf[key] = bases.at(key);
            }
    }
    Figures bookGain;
    const Figures gains = FiguresOf(positions, four.name, four.gain, IsHolding);
    for (const auto& [key, value] : bookValued) bookGain[key] = gains.at(key);
    const int csName = NameColumn(costBasis);
    Compare(when + " cost basis", positions, FiguresOf(positions, four.name, four.basis, IsHolding), costBasis,
            FiguresOf(costBasis, csName, costBasis.column(QStringLiteral("Cost Basis")), IsHolding), faults);
    Compare(when + " value", positions, bookValued, costBasis,
            FiguresOf(costBasis, csName, costBasis.column(QStringLiteral("Balance")), IsHolding), faults);
    Compare(when + " gain", positions, bookGain, costBasis,
            FiguresOf(costBasis, csName, costBasis.column(QStringLiteral("Difference")), IsHolding), faults);
    const int dtName = NameColumn(deferred);
    const Figures taxBasis = FiguresOf(deferred, dtName, deferred.column(QStringLiteral("Tax Basis")), IsHolding);
    Figures sameBasisGain;
    for (const auto& [key, gain] : bookGain) {
        const auto tax = taxBasis.find(key);
        if (tax != taxBasis.end() && Amount(tax->second) == Amount(basisOf.at(key))) sameBasisGain[key] = gain;
    }
    Compare(when + " value", positions, bookValued, deferred,
            FiguresOf(deferred, dtName, deferred.column(QStringLiteral("Balance")), IsHolding), faults);
    if (!sameBasisGain.empty())
        Compare(when + " gain", positions, sameBasisGain, deferred,
                FiguresOf(deferred, dtName, deferred.column(QStringLiteral("Difference")), IsHolding), faults);
}

struct Share {
    int owner;
    int year;
};

void PrintTo(const Share& share, std::ostream* os) { *os << kOwners[share.owner].name << ' ' << share.year; }

class SameFigureSweep : public testing::TestWithParam<Share> {};

const Share kShares[] = {{0, 2007}, {0, 2008}, {1, 2007}, {1, 2008}, {2, 2007},
                         {2, 2008}, {3, 2007}, {3, 2008}, {4, 2007}, {4, 2008}};

std::string ShareName(const testing::TestParamInfo<Share>& info) {
    static const char* const names[] = {"Household", "Trust", "Business", "Family", "SecondFamily"};
    return std::string(names[info.param.owner]) + std::to_string(info.param.year);
}

INSTANTIATE_TEST_SUITE_P(Owners, SameFigureSweep, testing::ValuesIn(kShares), ShareName);

TEST_P(SameFigureSweep, EachQuantityReadsTheSameInEveryReport) {
    const Owner& owner = kOwners[GetParam().owner];
    SampleFolder folder(owner.secondFamily);
    QStringList faults;
    for (int month = 1; month <= 12; ++month) {
        IncomeStatements(folder, owner, month, GetParam().year, faults);
        BalanceSheets(folder, owner, month, GetParam().year, faults);
        Holdings(folder, owner, month, GetParam().year, faults);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " differences:\n  "
                                  << faults.mid(0, 40).join(QStringLiteral("\n  ")).toStdString();
}

}  // namespace
