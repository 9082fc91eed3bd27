// Every investment report, run through the report runner program on the sample books for the household and for
// the family as of December 2008 with a fixed clock, compared with the reviewed CSV files in
// tests/engines/investments/golden/ (written by tools/golden/update-golden.sh; golden/README.md says what was
// checked in them by hand). Reports the engine does not build yet must still be refused.
#include <gtest/gtest.h>
#include "support/Csv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

#include "engines/investments/Investments.h"
#include "report/ReportLists.h"

#include "../GoldenRuns.h"

using namespace goldentest;

namespace {

struct Case {
    int report = 0;
    bool family = false;
    QString symbol{};  // report 7: the runner's --symbol (empty: none given)
    QString fileName() const {
        return QStringLiteral("4-%1-%2.csv").arg(report).arg(family ? QStringLiteral("family") : QStringLiteral("entity"));
    }
};

QString GoldenDir() { return QDir::cleanPath(QStringLiteral(ORBISK_GOLDEN_DIR "/../../investments/golden")); }

std::vector<RunResult> RunAll(const std::vector<Case>& cases) {
    std::vector<QStringList> lists;
    for (const Case& c : cases) {
        QStringList arguments{c.family ? QStringLiteral("--family") : QStringLiteral("--entity"), c.family ? kFamily : kEntity,
                              QStringLiteral("--group"), QStringLiteral("4"), QStringLiteral("--report"),
                              QString::number(c.report), QStringLiteral("--month-year"), QStringLiteral("12,2008,2008"),
                              QStringLiteral("--heading")};
        if (!c.symbol.isEmpty()) arguments << QStringLiteral("--symbol") << c.symbol;
        lists.push_back(arguments);
    }
    return SampleProgramFolder().run(lists);
}

}  // namespace

TEST(GoldenReports, EveryInvestmentReportMatchesItsGoldenFile) {
    std::vector<Case> cases;
    for (int n = 1; n <= 28; ++n) {
        if (n == 13) continue;
        cases.push_back({n, false});
        cases.push_back({n, true});
    }
    // Report 7 answered by --symbol: Palmer Foods and every symbol beginning 1051 (the Brandt Rail bond).
    cases.push_back({7, false, QStringLiteral("PLMR 1051*")});
    cases.push_back({7, true, QStringLiteral("PLMR 1051*")});
    const std::vector<RunResult> results = RunAll(cases);
    const bool update = UpdateMode();
    if (update) QDir().mkpath(GoldenDir());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const RunResult& r = results[i];
        SCOPED_TRACE(c.fileName().toStdString());
        const QString path = QDir(GoldenDir()).filePath(c.fileName());
        if (c.report == 7 && c.symbol.isEmpty()) {
            // Without an answer to its symbol question the run stops: the runner says so by its exit code.
            EXPECT_EQ(r.exitCode, 1) << r.log.constData();
            continue;
        }
        const std::vector<int> listed = report::ReportNumberList(4, c.family, true, true);
        if (std::find(listed.begin(), listed.end(), c.report) == listed.end()) {
            // Not a line of group 4's report list (report 14): the runner refuses it as a bad argument.
            EXPECT_EQ(r.exitCode, 2) << r.log.constData();
            EXPECT_FALSE(QFile::exists(path));
            continue;
        }
        if (!investments::IsBuiltInvestmentReport(c.report)) {
            EXPECT_NE(r.exitCode, 0) << "report " << c.report << " runs now: take it into the built list";
            EXPECT_FALSE(QFile::exists(path));
            continue;
        }
        ExpectGolden(path, r);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

namespace {

QStringList SampleLines(const RunResult& r) { return QString::fromUtf8(r.csv).split(u'\n', Qt::SkipEmptyParts); }

// Portfolio activity (4-19) of the household for 2008: the IRA held 770 shares at the start of the year (420 of
// 2006 + 320 bought and 30 reinvested in 2007); 2008 buys 320 on 15 April and reinvests 40 on 31 December, so it
// ends with 770 + 320 + 40 = 1,130.
TEST(SampleFamilyBooks, PortfolioActivityCountsTheIrasReinvestedShares) {
    SampleProgramFolder folder;
    const std::vector<RunResult> runs =
        folder.run({{QStringLiteral("--entity"), kEntity, QStringLiteral("--group"), QStringLiteral("4"),
                     QStringLiteral("--report"), QStringLiteral("19"), QStringLiteral("--month-year"),
                     QStringLiteral("12,2008,2008")}});
    ASSERT_EQ(runs[0].exitCode, 0) << runs[0].log.constData();
    const QStringList lines = SampleLines(runs[0]);
    qsizetype header = -1;
    for (qsizetype i = 0; i < lines.size() && header < 0; ++i)
        if (lines[i].startsWith(QStringLiteral("Security,Beg Qty"))) header = i;
    ASSERT_GE(header, 0) << runs[0].csv.constData();
    const QStringList columns = CsvFields(lines[header]);
    const qsizetype begQty = columns.indexOf(QStringLiteral("Beg Qty"));
    const qsizetype endQty = columns.indexOf(QStringLiteral("End Qty"));
    // The account's lines: one per purchase (15 April, 31 December), then its totals under its name once more.
    QStringList totals, purchases;
    for (qsizetype i = header + 1; i < lines.size(); ++i) {
        const QStringList f = CsvFields(lines[i]);
        if (f.value(0).startsWith(QStringLiteral("Meridian Income Fund - IRA"))) totals = f;
        if (f.value(3) == QStringLiteral("Dec 31 08")) purchases = f;
    }
    ASSERT_FALSE(totals.isEmpty()) << runs[0].csv.constData();
    EXPECT_EQ(totals.value(begQty), QStringLiteral("770")) << runs[0].csv.constData();
    EXPECT_EQ(totals.value(endQty), QStringLiteral("1,130")) << runs[0].csv.constData();
    EXPECT_EQ(purchases.value(4), QStringLiteral("40")) << runs[0].csv.constData();
    // The reinvestment is a deposit on the IRA's own register (memo line first): its cost is what it put into the
    // account, 40 x 11.80.
    EXPECT_EQ(purchases.value(5), QStringLiteral("472")) << runs[0].csv.constData();
}

// 12 Month A/L Info Activity (4-28) of the household for 2008: the IRA's stored cost and quantity agree with those
// rebuilt from its purchases, the 15 April purchase on the checking register (the lot's line first) and the
// reinvested dividend booked straight on its own register: 8,588.00 / 770 at the start, 12,588.00 / 1,090 from
// April, 13,060.00 / 1,130 in December; no "Calculated" or "Difference" rows.
TEST(SampleFamilyBooks, TwelveMonthActivityRebuildsTheIrasPurchases) {
    SampleProgramFolder folder;
    const std::vector<RunResult> runs =
        folder.run({{QStringLiteral("--entity"), kEntity, QStringLiteral("--group"), QStringLiteral("4"),
                     QStringLiteral("--report"), QStringLiteral("28"), QStringLiteral("--month-year"),
                     QStringLiteral("12,2008,2008")}});
    ASSERT_EQ(runs[0].exitCode, 0) << runs[0].log.constData();
    const QStringList lines = SampleLines(runs[0]);
    qsizetype ira = -1;
    for (qsizetype i = 0; i < lines.size() && ira < 0; ++i)
        if (lines[i].startsWith(QStringLiteral("Meridian Income Fund - IRA"))) ira = i;
    ASSERT_GE(ira, 0) << runs[0].csv.constData();
    ASSERT_LT(ira + 3, lines.size());
    const QStringList cost = CsvFields(lines[ira + 1]), qty = CsvFields(lines[ira + 3]);
    EXPECT_EQ(cost.value(0), QStringLiteral("    Cost*")) << runs[0].csv.constData();
    EXPECT_EQ(cost.value(4), QStringLiteral("8,588"));
    EXPECT_EQ(cost.value(5), QStringLiteral("12,588"));
    EXPECT_EQ(cost.value(13), QStringLiteral("13,060"));
    EXPECT_EQ(qty.value(0), QStringLiteral("    Qty*")) << runs[0].csv.constData();
    EXPECT_EQ(qty.value(1), QStringLiteral("770"));
    EXPECT_EQ(qty.value(13), QStringLiteral("1,130"));
    // Each account's three rows are of different measures (cost, tax basis, quantity): no grid total adds them
    // together (it read "Grand Total 181,047" for January: 89,358 of cost + 89,358 of tax basis + 2,331 shares,
    // bonds and units). The report's own totals add each measure apart, and its TOTAL holds no quantity of
    // different securities; by hand, December: 8,520 + 9,850 + 5,400 + 12,000 + 13,060 + 0 + 45,000 = 93,830.
    qsizetype total = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        EXPECT_FALSE(lines[i].startsWith(QStringLiteral("Grand Total"))) << lines[i].toStdString();
        if (lines[i].startsWith(QStringLiteral("TOTAL,"))) total = i;
    }
    ASSERT_GE(total, 0) << runs[0].csv.constData();
    ASSERT_LT(total + 2, lines.size());
    EXPECT_EQ(CsvFields(lines[total + 1]).value(0), QStringLiteral("    Cost*"));
    EXPECT_EQ(CsvFields(lines[total + 1]).value(13), QStringLiteral("93,830"));
    EXPECT_EQ(CsvFields(lines[total + 2]).value(0), QStringLiteral("    Tax*"));
    for (qsizetype i = total + 1; i < lines.size(); ++i)
        EXPECT_FALSE(lines[i].trimmed().startsWith(QStringLiteral("Qty"))) << lines[i].toStdString();
}

// The sample family over December 2006 to 2008 (the range a multi-year statement leaves behind): the Long-Term
// Investment Report shows each year's partnership (45,000) under its own date with its own Grand Total, never
// 135,000; the Combined Security Portfolio Summary is the 2008 report exactly (Grand Total 186,643, "As of: 31
// December 2008"), not a merge of three years (426,115 headed 2006).
TEST(SampleFamilyBooks, ARangeOfYearsNeverAddsHoldingsTogether) {
    SampleProgramFolder folder;
    auto arguments = [](bool family, int report, const QString& range) {
        return QStringList{family ? QStringLiteral("--family") : QStringLiteral("--entity"), family ? kFamily : kEntity,
                           QStringLiteral("--group"), QStringLiteral("4"), QStringLiteral("--report"),
                           QString::number(report), QStringLiteral("--month-year"), range, QStringLiteral("--heading")};
    };
    const std::vector<RunResult> runs = folder.run({arguments(false, 1, QStringLiteral("12,2006,2008")),
                                                    arguments(true, 23, QStringLiteral("12,2006,2008"))});
    ASSERT_EQ(runs[0].exitCode, 0) << runs[0].log.constData();
    const QStringList longTerm = SampleLines(runs[0]);
    QStringList captions, totals;
    for (const QString& line : longTerm) {
        const QStringList f = CsvFields(line);
        if (f.value(0).startsWith(QStringLiteral("As of: 31 December 20"))) captions << f.value(0);
        if (f.value(0) == QStringLiteral("Grand Total")) totals << f.value(2);
    }
    EXPECT_EQ(captions, QStringList({QStringLiteral("As of: 31 December 2006 - 2008"),  // the heading
                                     QStringLiteral("As of: 31 December 2008"), QStringLiteral("As of: 31 December 2007"),
                                     QStringLiteral("As of: 31 December 2006")}))
        << runs[0].csv.constData();
    EXPECT_EQ(totals, QStringList({QStringLiteral("45,000"), QStringLiteral("45,000"), QStringLiteral("45,000")}))
        << runs[0].csv.constData();
    ASSERT_EQ(runs[1].exitCode, 0) << runs[1].log.constData();
    EXPECT_EQ(runs[1].csv, ReadFile(QDir(GoldenDir()).filePath(QStringLiteral("4-23-family.csv"))));
}

}  // namespace

// The reports whose columns the grid cannot total keep their own totals under Show Totals, which a new report has
// on: the analyses (a holding in two rows: basis and value above, income and gain below), the stock options (a
// summary by state) and the 12-month activity (cost, tax basis and quantity of an account in one column each).
// Marketable Securities Analysis (4-2) of the household as of December 2008, by hand from its lines:
//   basis  75,398 + 8,520 + 9,850 + 5,400 + 12,000 + 13,060 = 124,228
//   value  75,398 + 8,070 + 10,025 + 4,938 + 11,800 + 13,334 = 123,565
//   gain   123,565 - 124,228 = -663 (the lines' gains of 0, -450, 175, -462.50, -200 and 274.50 add so;
//          shown rounded one by one they read -463 and 275, but a total adds the unrounded amounts)
TEST(SampleFamilyBooks, ReportsWithoutTotalsColumnsKeepTheirOwnTotalsUnderShowTotals) {
    SampleProgramFolder folder;
    std::vector<QStringList> lists;
    for (int report : {2, 10, 18, 28})
        lists.push_back({QStringLiteral("--entity"), kEntity, QStringLiteral("--group"), QStringLiteral("4"),
                         QStringLiteral("--report"), QString::number(report), QStringLiteral("--month-year"),
                         QStringLiteral("12,2008,2008")});
    const std::vector<RunResult> runs = folder.run(lists);
    for (const RunResult& r : runs) ASSERT_EQ(r.exitCode, 0) << r.log.constData();
    auto lineOf = [](const RunResult& r, const QString& label) {
        for (const QString& line : SampleLines(r)) {
            const QStringList f = CsvFields(line);
            if (f.contains(label)) return f;
        }
        return QStringList();
    };
    const QStringList all = lineOf(runs[0], QStringLiteral("TOTAL ALL SECURITIES"));
    EXPECT_TRUE(all.contains(QStringLiteral("124,228")) && all.contains(QStringLiteral("123,565")))
        << runs[0].csv.constData();
    EXPECT_TRUE(lineOf(runs[0], QStringLiteral("TOTAL GAIN/LOSS(-)")).contains(QStringLiteral("-663")))
        << runs[0].csv.constData();
    EXPECT_FALSE(lineOf(runs[1], QStringLiteral("TOTAL OTHER INVESTMENTS")).isEmpty()) << runs[1].csv.constData();
    // The options: a total line, the summary by state and the final total; no grand total of the grid in their place.
    EXPECT_FALSE(lineOf(runs[2], QStringLiteral("SUMMARY")).isEmpty()) << runs[2].csv.constData();
    EXPECT_FALSE(lineOf(runs[2], QStringLiteral("Exercisable")).isEmpty()) << runs[2].csv.constData();
    EXPECT_TRUE(lineOf(runs[2], QStringLiteral("Grand Total")).isEmpty()) << runs[2].csv.constData();
    EXPECT_FALSE(lineOf(runs[3], QStringLiteral("TOTAL")).isEmpty()) << runs[3].csv.constData();
}

// Marketable Security Analysis by Format Type (4-6) of the household: the row of shares under the grand total is
// named in the column that names the grand total, a column every export writes, so that the runner's CSV and a saved
// text file read as the screen: "% of Total", then the shares (Stocks 8,070 of 123,565 = 6.5 %).
TEST(SampleFamilyBooks, TheRowOfSharesIsNamedInEveryExport) {
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("shares.txt"));
    SampleProgramFolder folder;
    const std::vector<RunResult> runs =
        folder.run({{QStringLiteral("--entity"), kEntity, QStringLiteral("--group"), QStringLiteral("4"),
                     QStringLiteral("--report"), QStringLiteral("6"), QStringLiteral("--month-year"),
                     QStringLiteral("12,2008,2008"), QStringLiteral("--save"), text}});
    ASSERT_EQ(runs[0].exitCode, 0) << runs[0].log.constData();
    const QStringList lines = SampleLines(runs[0]);
    ASSERT_GE(lines.size(), 2);
    const QStringList last = CsvFields(lines.last()), total = CsvFields(lines[lines.size() - 2]);
    const qsizetype label = total.indexOf(QStringLiteral("Grand Total"));
    ASSERT_GE(label, 0) << runs[0].csv.constData();
    EXPECT_EQ(last.value(label), QStringLiteral("% of Total")) << runs[0].csv.constData();
    EXPECT_TRUE(last.contains(QStringLiteral("6.5 %"))) << runs[0].csv.constData();
    const QStringList saved = QString::fromUtf8(ReadFile(text)).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_TRUE(saved.last().contains(QStringLiteral("% of Total"))) << saved.join(u'\n').toStdString();
}
