// Every income statement and balance sheet of the two catalogues, run through the report runner program on the
// sample books with a fixed clock, compared with the reviewed CSV files in tests/engines/statements/golden/. The files
// are written by tools/golden/update-golden.sh (this test with ORBISK_UPDATE_GOLDEN=1); golden/README.md says
// what was checked in them by hand.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <set>
#include <utility>
#include <vector>

#include "../GoldenRuns.h"
#include "app/IniFiles.h"
#include "platform/NumberFormat.h"
#include "support/Csv.h"
#include "StatementCatalogues.h"

using namespace goldentest;
using namespace stmttest;

namespace {

// Reports that no builder runs yet: the runner refuses them. Whoever builds one takes it out of this list and
// writes its golden files with tools/golden/update-golden.sh.
const std::set<std::pair<int, int>> kNotBuiltYet = {};

struct GoldenCase {
    int group = 0;
    int report = 0;
    bool family = false;
    int month = 12;
    QString fileName() const {
        return QStringLiteral("%1-%2-%3%4.csv")
            .arg(group)
            .arg(report)
            .arg(family ? QStringLiteral("family") : QStringLiteral("entity"))
            .arg(month == 12 ? QString() : QStringLiteral("-m%1").arg(month, 2, 10, QLatin1Char('0')));
    }
    bool built() const { return !kNotBuiltYet.count({group, report}); }
};

std::vector<GoldenCase> AllCases() {
    std::vector<GoldenCase> cases;
    for (const auto& [run, family] : EveryStatement()) {
        cases.push_back({run.first, run.second, family, 12});
        if (kTwelveMonth.count(run)) cases.push_back({run.first, run.second, family, 6});
    }
    return cases;
}

// The runner's arguments for each case.
std::vector<QStringList> RunnerArguments(const std::vector<GoldenCase>& cases) {
    std::vector<QStringList> lists;
    for (const GoldenCase& c : cases) {
        const bool multiYear = kMultiYear.count({c.group, c.report}) != 0;
        lists.push_back({c.family ? QStringLiteral("--family") : QStringLiteral("--entity"), c.family ? kFamily : kEntity,
                         QStringLiteral("--group"), QString::number(c.group), QStringLiteral("--report"),
                         QString::number(c.report), QStringLiteral("--month-year"),
                         QStringLiteral("%1,%2,2008").arg(c.month).arg(multiYear ? 2006 : 2008),
                         QStringLiteral("--heading")});
    }
    return lists;
}

QString GoldenPath(const QString& name) { return QDir(QStringLiteral(ORBISK_GOLDEN_DIR)).filePath(name); }

// The first line that holds `label` as a field, split into its fields (the golden files quote no label).
QStringList RowOf(const QByteArray& csv, const QString& label) {
    for (const QByteArray& line : csv.split('\n')) {
        QStringList fields;
        QString field;
        bool quoted = false;
        const QString text = QString::fromUtf8(line);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar ch = text[i];
            if (ch == u'"') {
                if (quoted && i + 1 < text.size() && text[i + 1] == u'"') field += text[++i];
                else quoted = !quoted;
            } else if (ch == u',' && !quoted) {
                fields << field;
                field.clear();
            } else {
                field += ch;
            }
        }
        fields << field;
        for (const QString& f : fields)
            if (f.trimmed() == label) return fields;
    }
    return {};
}

}  // namespace

TEST(GoldenReports, EveryStatementMatchesItsGoldenFile) {
    const std::vector<GoldenCase> cases = AllCases();
    SampleProgramFolder folder;
    const std::vector<RunResult> results = folder.run(RunnerArguments(cases));
    if (UpdateMode()) QDir().mkpath(QStringLiteral(ORBISK_GOLDEN_DIR));
    for (size_t i = 0; i < cases.size(); ++i) {
        const GoldenCase& c = cases[i];
        const RunResult& r = results[i];
        const QString path = GoldenPath(c.fileName());
        SCOPED_TRACE(c.fileName().toStdString());
        if (!c.built()) {
            // The run loop refuses a report without a builder; once it runs, the list above is out of date.
            EXPECT_NE(r.exitCode, 0) << "report " << c.group << "-" << c.report
                                     << " runs now: take it out of kNotBuiltYet and write its golden files with "
                                        "tools/golden/update-golden.sh";
            continue;
        }
        ExpectGolden(path, r);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// The reviewed files hold the sample's hand-worked figures (data/sample/README.md), in whole dollars.
TEST(GoldenReports, GoldenFilesHoldTheHandWorkedFigures) {
    struct Case {
        const char* file;
        const char* label;
        int field;  // counted from the label's field
        const char* amount;
    } cases[] = {
        {"1-4-entity.csv", "TOTAL INCOME", 3, "155,237"},             // 155,237.02
        {"1-4-entity.csv", "TOTAL INCOME", 4, "150,960"},             // the year's income budget
        {"1-4-entity.csv", "Total EXPENSES for: Taxes", 3, "41,143"},  // 22,320 + 11,383.20 + 7,440
        {"1-4-entity.csv", "Utilities", 2, "230"},                    // December's budget: one month
        {"1-4-entity.csv", "Utilities", 4, "2,760"},                  // twelve months
        {"2-13-entity.csv", "TOTAL ASSETS", 1, "786,300"},            // 680,599.77 + 48,000 land + 57,700 fund
        {"2-13-entity.csv", "TOTAL LIABILITIES", 1, "269,882"},       // 269,882.27
        {"2-13-entity.csv", "Total Net Worth", 1, "516,418"},  // 410,717.50 + 105,700
        {"2-13-entity.csv", "Total LIABILITIES and Net Worth", 1, "786,300"},
        {"2-13-entity.csv", "Net Income-PRIOR YEARS", 1, "135,243"},  // 135,242.64
        {"2-14-entity.csv", "TOTAL ASSETS", 1, "717,204"},            // the 2007 year end, 717,203.55
        {"2-13-family.csv", "Total LIABILITIES and Trust Principal", 1, "72,259"},  // 75 % of 96,345.00
        {"2-13-family.csv", "Total LIABILITIES and Owner's Equity", 1, "18,457"},   // 40 % of 46,142.05
        {"2-31-family.csv", "TOTAL ASSETS", 4, "877,015"},  // 786,299.77 + 72,258.75 + 18,456.82, the members as weighted
        {"2-31-family.csv", "Total Net Worth", 4, "607,133"},
        {"2-34-entity.csv", "TOTAL ASSETS", 3, "647,478"},  // the 2006 year end, 647,478.02
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.label);
        const QStringList row = RowOf(ReadFile(GoldenPath(QString::fromLatin1(c.file))), QString::fromLatin1(c.label));
        ASSERT_FALSE(row.isEmpty());
        // Family files carry the member's abbreviation first.
        const int at = int(row.indexOf(row.filter(QString::fromLatin1(c.label)).value(0)));
        ASSERT_LT(at + c.field, row.size());
        EXPECT_EQ(row[at + c.field].toStdString(), std::string(c.amount));
    }
}

// Move Amounts (Report Setup, [PageSetup] MoveAmt=1) puts one blank after every text of an amount column, so that
// the amount stands one character left of the column's edge on paper. It changes no text: an amount keeps its
// figures and a text that is no number keeps its words. Report 1-19 holds variance percents ("11.0%", "-100.0%"),
// 2-41 "--" in its amount columns, the family's 1-19 the members' percents; each is run with and without the option
// and compared cell by cell.
TEST(GoldenReports, MoveAmountsPutsABlankAfterAmountsAndKeepsEveryText) {
    const std::vector<GoldenCase> cases = {{1, 19, false, 12}, {2, 41, false, 12}, {1, 19, true, 12}};
    const std::vector<QStringList> lists = RunnerArguments(cases);
    const SampleProgramFolder plain;
    const SampleProgramFolder moved;
    QDir windows(moved.windows());
    QString ini;
    for (const QString& name : windows.entryList(QDir::Files))
        if (name.compare(QStringLiteral("QXWIN.INI"), Qt::CaseInsensitive) == 0) ini = windows.filePath(name);
    ASSERT_FALSE(ini.isEmpty());
    ASSERT_EQ(app::settings::WriteIniKey(QStringLiteral("PageSetup"), QStringLiteral("MoveAmt"), QStringLiteral("1"), ini), 1);
    const std::vector<RunResult> before = plain.run(lists);
    const std::vector<RunResult> after = moved.run(lists);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].fileName().toStdString());
        ASSERT_EQ(before[i].exitCode, 0) << before[i].log.constData();
        ASSERT_EQ(after[i].exitCode, 0) << after[i].log.constData();
        const QStringList a = QString::fromUtf8(before[i].csv).split(u'\n');
        const QStringList b = QString::fromUtf8(after[i].csv).split(u'\n');
        ASSERT_EQ(a.size(), b.size());
        int moves = 0, texts = 0;
        for (qsizetype l = 0; l < a.size(); ++l) {
            const QStringList x = CsvFields(a[l]);
            const QStringList y = CsvFields(b[l]);
            ASSERT_EQ(x.size(), y.size()) << a[l].toStdString() << "\n" << b[l].toStdString();
            for (qsizetype f = 0; f < x.size(); ++f) {
                if (x[f] == y[f]) continue;
                // The only change: one blank after the text.
                EXPECT_EQ(y[f], x[f] + u' ') << a[l].toStdString() << "\n" << b[l].toStdString();
                ++moves;
                if (!platform::ParseRegionalNumber(x[f])) ++texts;
            }
        }
        EXPECT_GT(moves, 0);
        EXPECT_GT(texts, 0) << "no percent or \"--\" in an amount column";
    }
}
