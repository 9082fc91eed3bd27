// Every investment report, run through the report runner program on the sample books for the household and for
// the family as of December 2008 with a fixed clock, compared with the reviewed CSV files in
// tests/engines/investments/golden/ (written by tools/golden/update-golden.sh; golden/README.md says what was
// checked in them by hand). Reports the engine does not build yet must still be refused.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "engines/investments/Investments.h"
#include "report/ReportLists.h"
#include "generator/ProgramFolder.h"

namespace {

const QString kEntity = QStringLiteral("Hollis & Mae Tarrow");
const QString kFamily = QStringLiteral("Tarrow Family");
const char* const kFixedNow = "2026-01-31T09:05:00";

struct Case {
    int report = 0;
    bool family = false;
    QString symbol;  // report 7: the runner's --symbol (empty: none given)
    QString fileName() const {
        return QStringLiteral("4-%1-%2.csv").arg(report).arg(family ? QStringLiteral("family") : QStringLiteral("entity"));
    }
};

struct RunResult {
    int exitCode = -1;
    QByteArray csv, log;
};

QString GoldenDir() { return QDir::cleanPath(QStringLiteral(ORBISK_GOLDEN_DIR "/../../investments/golden")); }

std::vector<RunResult> RunAll(const std::vector<Case>& cases) {
    QTemporaryDir dir;
    const QString home = QDir(dir.path()).filePath(QStringLiteral("home"));
    const QString windows = QDir(dir.path()).filePath(QStringLiteral("windows"));
    books::SetUpProgramFolder(home, windows, true);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORBISK_WINDIR"), windows);
    env.insert(QStringLiteral("ORBISK_FIXED_NOW"), QString::fromLatin1(kFixedNow));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("ORBISK_UI_ACTIONS"));
    std::vector<RunResult> results(cases.size());
    std::deque<std::pair<size_t, std::unique_ptr<QProcess>>> running;
    auto finishFront = [&] {
        auto& [index, process] = running.front();
        process->waitForFinished(120000);
        results[index] = {process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1,
                          process->readAllStandardOutput(), process->readAllStandardError()};
        running.pop_front();
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        QStringList arguments{QStringLiteral("--home"), home, c.family ? QStringLiteral("--family") : QStringLiteral("--entity"),
                              c.family ? kFamily : kEntity, QStringLiteral("--group"), QStringLiteral("4"),
                              QStringLiteral("--report"), QString::number(c.report), QStringLiteral("--month-year"),
                              QStringLiteral("12,2008,2008"), QStringLiteral("--heading")};
        if (!c.symbol.isEmpty()) arguments << QStringLiteral("--symbol") << c.symbol;
        process->start(QStringLiteral(ORBISK_REPORT_RUNNER), arguments);
        running.emplace_back(i, std::move(process));
        if (running.size() >= 4) finishFront();
    }
    while (!running.empty()) finishFront();
    return results;
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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
    const bool update = qEnvironmentVariableIntValue("ORBISK_UPDATE_GOLDEN") == 1;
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
        EXPECT_EQ(r.exitCode, 0) << r.log.constData();
        EXPECT_FALSE(r.log.contains("[box]")) << "boxes shown: " << r.log.constData();
        if (update) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
            f.write(r.csv);
            continue;
        }
        ASSERT_TRUE(QFile::exists(path)) << "no golden file " << path.toStdString()
                                         << ": write it with tools/golden/update-golden.sh and review it";
        const QByteArray expected = ReadFile(path);
        if (expected != r.csv) {
            const QList<QByteArray> want = expected.split('\n'), got = r.csv.split('\n');
            qsizetype line = 0;
            while (line < want.size() && line < got.size() && want[line] == got[line]) ++line;
            ADD_FAILURE() << "line " << line + 1 << " differs:\n  golden: "
                          << (line < want.size() ? want[line].constData() : "(end)")
                          << "\n  now:    " << (line < got.size() ? got[line].constData() : "(end)")
                          << "\nwhole report now:\n"
                          << r.csv.constData();
        }
    }
}
