// Every return-on-investment report of the selection lists, run through the report runner program on the sample
// books for the household and for the family over 2008 with a fixed clock, compared with the reviewed CSV files in
// tests/engines/returns/golden/ (golden/README.md says what was checked in them by hand). The qualifier reports run
// with --qualifier IRA and show the household's IRA; the separators of the lists run nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <vector>

#include "report/ReportLists.h"

#include "../GoldenRuns.h"

using namespace goldentest;

namespace {

struct Case {
    int report = 0;
    bool family = false;
    QString fileName() const {
        return QStringLiteral("10-%1-%2.csv").arg(report).arg(family ? QStringLiteral("family") : QStringLiteral("entity"));
    }
};

QString GoldenDir() { return QDir::cleanPath(QStringLiteral(ORBISK_GOLDEN_DIR "/../../returns/golden")); }

bool IsQualifierReport(int n) { return n >= 11 && n <= 20 && n != 19; }

}  // namespace

TEST(GoldenReports, EveryReturnReportMatchesItsGoldenFile) {
    std::vector<Case> cases;
    for (bool family : {false, true})
        for (int n : report::ReportNumberList(10, family, true, true)) cases.push_back({n, family});
    ASSERT_EQ(cases.size(), 17u + 21u);  // 15 reports and 2 separators for an entity, 19 and 2 for a family
    std::vector<QStringList> lists;
    for (const Case& c : cases) {
        QStringList a = {c.family ? QStringLiteral("--family") : QStringLiteral("--entity"), c.family ? kFamily : kEntity,
                         QStringLiteral("--group"), QStringLiteral("10"), QStringLiteral("--report"),
                         QString::number(c.report), QStringLiteral("--period"), QStringLiteral("1,2008,12,2008"),
                         QStringLiteral("--heading")};
        if (IsQualifierReport(c.report)) a << QStringLiteral("--qualifier") << QStringLiteral("IRA");
        lists.push_back(a);
    }
    const std::vector<RunResult> results = SampleProgramFolder().run(lists);
    if (UpdateMode()) QDir().mkpath(GoldenDir());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const RunResult& r = results[i];
        SCOPED_TRACE(c.fileName().toStdString());
        const QString path = QDir(GoldenDir()).filePath(c.fileName());
        if (c.report < 0) {
            EXPECT_NE(r.exitCode, 0) << "a separator ran";
            EXPECT_FALSE(QFile::exists(path));
            continue;
        }
        ExpectGolden(path, r);
        if (::testing::Test::HasFatalFailure()) return;
        // The household's IRA fills the qualifier reports: its lot by name, report 20 its events to the ending value.
        if (IsQualifierReport(c.report)) {
            EXPECT_TRUE(c.report == 20 ? r.csv.contains("return,\"13,334.00\"")
                                       : r.csv.contains("Meridian Income Fund - IRA/IRA"))
                << r.csv.constData();
        }
    }
}
