// Every asset-allocation report of the selection lists, run through the report runner program on the sample books
// (with their securities reference files) for the household and for the family as of December 2008 with a fixed
// clock, compared with the reviewed CSV files in tests/engines/allocation/golden/ (golden/README.md says what was
// checked in them by hand). Reports the engine does not build yet must still be refused.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <vector>

#include "engines/allocation/Allocation.h"
#include "report/ReportLists.h"

#include "../GoldenRuns.h"

using namespace goldentest;

namespace {

struct Case {
    int report = 0;
    bool family = false;
    QString fileName() const {
        return QStringLiteral("11-%1-%2.csv").arg(report).arg(family ? QStringLiteral("family") : QStringLiteral("entity"));
    }
};

QString GoldenDir() { return QDir::cleanPath(QStringLiteral(ORBISK_GOLDEN_DIR "/../../allocation/golden")); }

}  // namespace

TEST(GoldenReports, EveryAllocationReportMatchesItsGoldenFile) {
    std::vector<Case> cases;
    for (bool family : {false, true})
        for (int n : report::ReportNumberList(11, family, true, true)) cases.push_back({n, family});
    ASSERT_EQ(cases.size(), 18u + 31u);  // every report with both reference files: 18 for an entity, all 31 for a family
    std::vector<QStringList> lists;
    for (const Case& c : cases)
        lists.push_back({c.family ? QStringLiteral("--family") : QStringLiteral("--entity"), c.family ? kFamily : kEntity,
                         QStringLiteral("--group"), QStringLiteral("11"), QStringLiteral("--report"), QString::number(c.report),
                         QStringLiteral("--month-year"), QStringLiteral("12,2008,2008"), QStringLiteral("--heading")});
    const std::vector<RunResult> results = SampleProgramFolder().run(lists);
    if (UpdateMode()) QDir().mkpath(GoldenDir());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const RunResult& r = results[i];
        SCOPED_TRACE(c.fileName().toStdString());
        const QString path = QDir(GoldenDir()).filePath(c.fileName());
        if (!allocation::IsBuiltAllocationReport(c.report)) {
            EXPECT_NE(r.exitCode, 0) << "report " << c.report << " runs now: take it into the built list";
            EXPECT_TRUE(r.log.contains("is not available yet.")) << r.log.constData();
            EXPECT_FALSE(QFile::exists(path));
            continue;
        }
        ExpectGolden(path, r);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// A classified report (sorted and totalled by the grid) ends with the line the report names its whole by, as the
// data outputs of the same classes print it: "Total All Investments" (3 and the family's 7), "Total Equity" (4),
// "Total Fixed Income" (15 and the projected cash flow 31); no "Grand Total".
TEST(SampleFamilyBooks, ClassifiedReportsNameTheirWholeAsTheirDataOutputs) {
    const struct {
        int report;
        bool family;
        const char* caption;
    } cases[] = {{3, false, "Total All Investments"},
                 {7, true, "Total All Investments"},
                 {4, false, "Total Equity"},
                 {15, false, "Total Fixed Income"},
                 {31, false, "Total Fixed Income"}};
    std::vector<QStringList> lists;
    for (const auto& c : cases)
        lists.push_back({c.family ? QStringLiteral("--family") : QStringLiteral("--entity"), c.family ? kFamily : kEntity,
                         QStringLiteral("--group"), QStringLiteral("11"), QStringLiteral("--report"),
                         QString::number(c.report), QStringLiteral("--month-year"), QStringLiteral("12,2008,2008")});
    const std::vector<RunResult> runs = SampleProgramFolder().run(lists);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(QStringLiteral("11-%1").arg(cases[i].report).toStdString());
        const RunResult& r = runs[i];
        ASSERT_EQ(r.exitCode, 0) << r.log.constData();
        const QStringList lines = QString::fromUtf8(r.csv).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.last().startsWith(QString::fromLatin1(cases[i].caption) + u',')) << r.csv.constData();
        EXPECT_FALSE(r.csv.contains("Grand Total")) << r.csv.constData();
    }
}
