// The cents sweep: every report of every group with a Cents option (income and balance sheets, tax, investments,
// returns, allocation), run on the household's books with every balance, budget, cost and tax amount and every
// sale's proceeds and bases made to end in half a dollar, once with the group's Cents options off and once with them
// on. Each total line must show without cents the amount it shows with cents, rounded half away from zero: a total
// is the rounded sum of its lines' unrounded amounts, never a sum of rounded lines (which, over lines of half a
// dollar, runs a dollar away for every two of them). A fault names the report, the line, the column and both
// figures.
//
// Each report runs in-process as the report runner runs it, twice, one after the other over one program folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "output/ReportOptionWords.h"
#include "platform/GridToolkit.h"
#include "platform/NumberFormat.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"
#include "report/ReportLists.h"
#include "support/InProcessRun.h"
#include "support/SampleBooksCopy.h"

namespace {

const QString kEntity = QStringLiteral("Hollis & Mae Tarrow");
const QString kConnection = QStringLiteral("cents_sweep");

// Reports whose total lines are known to add rounded lines, with the first fault seen: each must still be found so
// (so that it is taken out once put right); every other report must pass. None is known now: a report found adding
// rounded lines is put right, or named here with its fault until it is.
const std::map<QString, const char*> kKnownToAddRoundedLines = {};

QStringList ReportArguments(int group, int report) {
    QStringList a;
    if (group == 10) {
        a << "--period" << "1,2008,12,2008";
        if (report >= 11 && report <= 20 && report != 19) a << "--qualifier" << "IRA";
    } else {
        a << "--month-year" << "12,2008,2008";
    }
    if (group == 4 && report == 7) a << "--symbol" << "PLMR 1051*";
    return a;
}

// An amount made to end in half a dollar, its sign kept (dollars in the books); 0 stays 0.
QString HalfDollar(const QString& column) {
    return QStringLiteral("%1 = CASE WHEN %1 IS NULL OR %1 = 0 THEN %1 WHEN %1 > 0 THEN CAST(%1 AS INTEGER) + 0.5 "
                          "ELSE -(CAST(-%1 AS INTEGER) + 0.5) END")
        .arg(column);
}

class HalfDollarFolder : public testsupport::SampleBooksCopy {
public:
    HalfDollarFolder() : SampleBooksCopy(kConnection) {
        EXPECT_TRUE(ok()) << "the sample books do not open";
        QStringList balances;
        for (int m = 0; m <= 12; ++m) {
            balances << HalfDollar(QStringLiteral("Balance%1").arg(m)) << HalfDollar(QStringLiteral("Cost%1").arg(m))
                     << HalfDollar(QStringLiteral("Tax%1").arg(m));
            if (m > 0) balances << HalfDollar(QStringLiteral("Budget%1").arg(m));
        }
        exec(QStringLiteral("UPDATE Balances SET ") + balances.join(QStringLiteral(", ")));
        exec(QStringLiteral("UPDATE Accounts SET ") + HalfDollar(QStringLiteral("Tax_Basis")) + u',' +
             HalfDollar(QStringLiteral("Cost_Basis")) + u',' + HalfDollar(QStringLiteral("Proceeds")));
    }

    // Sets or clears every Cents option of the group in the books' option words (every entity's).
    void setCents(int group, bool on) { setChecks(group, QStringLiteral("Cents"), on); }

    // Sets or clears every option of the group whose key begins with the prefix, in the same way.
    void setChecks(int group, const QString& prefix, bool on) {
        const output::OptionDialogSpec* dialog = output::OptionDialogOf(group);
        ASSERT_NE(dialog, nullptr) << group;
        bool any = false;
        for (const output::OptionCheckSpec& check : dialog->checks) {
            if (!QString::fromLatin1(check.key).startsWith(prefix)) continue;
            const auto word = std::find_if(dialog->words.begin(), dialog->words.end(),
                                           [&](const output::OptionWordSpec& w) { return w.cell == check.cell; });
            ASSERT_NE(word, dialog->words.end()) << check.key;
            const QString column = QString::fromLatin1(word->columnName);
            const bool set = on != check.inverted;
            exec(set ? QStringLiteral("UPDATE Entity SET %1 = COALESCE(%1, 0) | %2").arg(column).arg(check.bit)
                     : QStringLiteral("UPDATE Entity SET %1 = COALESCE(%1, 0) & ~%2").arg(column).arg(check.bit));
            any = true;
        }
        EXPECT_TRUE(any) << "group " << group << " has no option " << prefix.toStdString();
    }

    int run(int group, int report) const {
        return testsupport::RunInProcess(*this, QStringList{"--entity", kEntity, "--group", QString::number(group),
                                                            "--report", QString::number(report)} +
                                                    ReportArguments(group, report));
    }
};

// The finished report's shown lines: each line's texts in the shown columns, whether it is a total line, and which
// shown columns are amount columns.
struct Snapshot {
    std::vector<QString> headings;
    std::vector<bool> amount;
    std::vector<std::vector<QString>> rows;
    std::vector<bool> total;
};

// A total line: marked so (the grid's totals, an engine's total rows), or named so ("TOTAL CAPITAL GAINS", "Total
// All Securities").
Snapshot Take(const platform::ReportGrid& g) {
    Snapshot s;
    std::vector<int> cols;
    for (int c = 1; c < g.cols(); ++c) {
        if (platform::FlexIsColumnHidden(g, c)) continue;
        cols.push_back(c);
        s.headings.push_back(g.text(0, c).simplified());
        s.amount.push_back(g.column(c).dataType == platform::TypeDouble);
    }
    for (int r = g.fixedRows(); r < g.rows(); ++r) {
        if (platform::FlexIsRowHidden(g, r)) continue;
        std::vector<QString> texts;
        bool named = false;
        for (int c : cols) {
            texts.push_back(g.displayText(r, c).trimmed());
            named = named || g.text(r, c).trimmed().startsWith(QStringLiteral("total"), Qt::CaseInsensitive);
        }
        const int kind = g.rowData(r).toInt();
        s.total.push_back(named || g.isSubtotal(r) || kind == report::RowSubtotal || kind == report::RowTotal);
        s.rows.push_back(std::move(texts));
    }
    return s;
}

// A shown amount and its number of decimals; nothing for a text, a percentage or an empty cell.
struct Amount {
    double value = 0;
    int decimals = 0;
};
std::optional<Amount> ParseAmount(QString t) {
    if (t.isEmpty() || t.endsWith(u'%')) return std::nullopt;
    t.remove(u'$');
    bool negative = false;
    if (t.size() > 2 && t.startsWith(u'(') && t.endsWith(u')')) {
        negative = true;
        t = t.mid(1, t.size() - 2);
    }
    const std::optional<double> v = platform::ParseRegionalNumber(t.trimmed());
    if (!v) return std::nullopt;
    const qsizetype at = t.lastIndexOf(platform::numberSettings().decimal);
    return Amount{negative ? -*v : *v, at < 0 ? 0 : int(t.size() - at - 1)};
}

double RoundHalfAway(double v) { return std::copysign(std::floor(std::fabs(v) + 0.5 + 1e-9), v); }

// The faults of one report: its total lines whose amount without cents is not the amount with cents, rounded.
QStringList Compare(const Snapshot& off, const Snapshot& on) {
    QStringList faults;
    if (off.rows.size() != on.rows.size() || off.headings != on.headings)
        return {QStringLiteral("the Cents option changes the report's lines (%1 lines without, %2 with)")
                    .arg(off.rows.size())
                    .arg(on.rows.size())};
    for (size_t r = 0; r < off.rows.size(); ++r) {
        if (!off.total[r]) continue;
        QString label;
        for (const QString& t : off.rows[r])
            if (!t.isEmpty() && !ParseAmount(t)) {
                label = t;
                break;
            }
        for (size_t c = 0; c < off.headings.size(); ++c) {
            if (!off.amount[c]) continue;
            const std::optional<Amount> a = ParseAmount(off.rows[r][c]), b = ParseAmount(on.rows[r][c]);
            // Only the amounts the option rounds: whole dollars without it, cents with it.
            if (!a || !b || a->decimals != 0 || b->decimals != 2) continue;
            if (std::fabs(a->value - RoundHalfAway(b->value)) > 1e-6)
                faults << QStringLiteral("line %1 \"%2\", %3: %4 without cents, %5 with cents")
                              .arg(r + 1)
                              .arg(label, off.headings[c], off.rows[r][c], on.rows[r][c]);
        }
    }
    return faults;
}

QStringList Sweep(HalfDollarFolder& folder, std::initializer_list<int> groups, int& compared) {
    QStringList faults;
    for (int group : groups) {
        std::map<int, Snapshot> without;
        const std::vector<int> reports = report::ReportNumberList(group, false, true, true);
        folder.setCents(group, false);
        for (int n : reports)
            if (n > 0 && folder.run(group, n) == 0) without[n] = Take(report::Grid());
        folder.setCents(group, true);
        for (int n : reports) {
            if (n <= 0) continue;
            const QString name = QStringLiteral("%1-%2").arg(group).arg(n);
            const int exit = folder.run(group, n);
            const auto off = without.find(n);
            if ((exit == 0) != (off != without.end())) {
                faults << name + QStringLiteral(": runs with cents or without them only");
                continue;
            }
            if (exit != 0) continue;
            ++compared;
            const QStringList found = Compare(off->second, Take(report::Grid()));
            const bool known = kKnownToAddRoundedLines.count(name) != 0;
            if (known && found.isEmpty())
                faults << name + QStringLiteral(" adds up now: take it out of kKnownToAddRoundedLines (CentsRoundingSweepTest.cpp)");
            if (!known && !found.isEmpty())
                faults << name + QStringLiteral(": ") + found.mid(0, 5).join(QStringLiteral("; ")) +
                              (found.size() > 5 ? QStringLiteral("; and %1 more").arg(found.size() - 5) : QString());
        }
    }
    return faults;
}

}  // namespace

TEST(CentsRoundingSweep, StatementAndTaxTotalsAreRoundedSums) {
    HalfDollarFolder folder;
    int compared = 0;
    const QStringList faults = Sweep(folder, {1, 2, 3}, compared);
    EXPECT_GT(compared, 40);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " of " << compared << " reports:\n"
                                  << faults.join(u'\n').toStdString();
}

TEST(CentsRoundingSweep, InvestmentReturnAndAllocationTotalsAreRoundedSums) {
    HalfDollarFolder folder;
    int compared = 0;
    const QStringList faults = Sweep(folder, {4, 10, 11}, compared);
    EXPECT_GT(compared, 40);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " of " << compared << " reports:\n"
                                  << faults.join(u'\n').toStdString();
}

// The income statements, analyses and cash flows with their group totals and category subtotals switched on: each
// subtotal is the rounded sum of its lines' unrounded amounts too.
TEST(CentsRoundingSweep, StatementSubtotalsAreRoundedSums) {
    HalfDollarFolder folder;
    folder.setChecks(1, QStringLiteral("GroupTotals"), true);
    folder.setChecks(1, QStringLiteral("CategorySubtotals"), true);
    int compared = 0;
    const QStringList faults = Sweep(folder, {1}, compared);
    EXPECT_GT(compared, 10);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " of " << compared << " reports:\n"
                                  << faults.join(u'\n').toStdString();
}
