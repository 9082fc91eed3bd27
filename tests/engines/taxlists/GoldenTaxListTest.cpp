// Every tax schedule, chart-of-accounts report, payee list and mailing label, run through the report runner program
// on the sample books for the household and for the family (tax reports as of December 2008, the others for the
// year 2008) with a fixed clock, compared with the reviewed CSV files in tests/engines/taxlists/golden/ (written by
// tools/golden/update-golden.sh; golden/README.md says what was checked in them by hand).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <vector>

#include "report/ReportLists.h"

#include "../GoldenRuns.h"

using namespace goldentest;

namespace {

struct Case {
    int group = 0;
    int report = 0;
    bool family = false;
    QString fileName() const {
        return QStringLiteral("%1-%2-%3.csv").arg(group).arg(report).arg(family ? QStringLiteral("family") : QStringLiteral("entity"));
    }
};

QString GoldenDir() { return QDir::cleanPath(QStringLiteral(ORBISK_GOLDEN_DIR "/../../taxlists/golden")); }

}  // namespace

TEST(GoldenReports, EveryTaxChartAndPayeeReportMatchesItsGoldenFile) {
    std::vector<Case> cases;
    for (int group : {3, 8, 9}) {
        std::vector<int> reports = report::ReportNumberList(group, false, true, true);
        if (group == 9)
            for (int label = 24; label <= 29; ++label) reports.push_back(label);
        for (int n : reports) {
            cases.push_back({group, n, false});
            cases.push_back({group, n, true});
        }
    }
    std::vector<QStringList> lists;
    for (const Case& c : cases) {
        QStringList arguments{c.family ? QStringLiteral("--family") : QStringLiteral("--entity"), c.family ? kFamily : kEntity,
                              QStringLiteral("--group"), QString::number(c.group), QStringLiteral("--report"),
                              QString::number(c.report), QStringLiteral("--heading")};
        if (c.group == 3) arguments << QStringLiteral("--month-year") << QStringLiteral("12,2008,2008");
        else arguments << QStringLiteral("--year-range") << QStringLiteral("2008,2008");
        lists.push_back(arguments);
    }
    const std::vector<RunResult> results = SampleProgramFolder().run(lists);
    if (UpdateMode()) QDir().mkpath(GoldenDir());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].fileName().toStdString());
        RunResult r = results[i];
        // The sample books carry no passive-activity codes: the report has no rows, so the run is no complete
        // report (exit 1), and its file holds the heading alone.
        if (cases[i].group == 3 && cases[i].report == 22) {
            EXPECT_EQ(r.exitCode, 1) << r.log.constData();
            r.exitCode = 0;
        }
        ExpectGolden(QDir(GoldenDir()).filePath(cases[i].fileName()), r);
    }
}
