#include "GoldenRuns.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>
#include <deque>
#include <memory>
#include <utility>

#include "generator/ProgramFolder.h"

namespace goldentest {

namespace {
const char* const kFixedNow = "2026-01-31T09:05:00";

// Golden reports whose totals are known not to add up yet, by file name. Each must still fail the check (so that
// the set is emptied as they are put right); every other golden report must pass it.
const QStringList kTotalsExpectedToFail = {};

QStringList TotalsFaults(const QByteArray& log) {
    QStringList faults;
    for (const QByteArray& line : log.split('\n'))
        if (line.startsWith("[totals] ")) faults << QString::fromUtf8(line);
    return faults;
}
}  // namespace

SampleProgramFolder::SampleProgramFolder() {
    home_ = QDir(dir_.path()).filePath(QStringLiteral("home"));
    windows_ = QDir(dir_.path()).filePath(QStringLiteral("windows"));
    books::SetUpProgramFolder(home_, windows_, true);
}

std::vector<RunResult> SampleProgramFolder::run(const std::vector<QStringList>& argumentLists) const {
    return RunRunner(home_, windows_, argumentLists);
}

std::vector<RunResult> RunRunner(const QString& home, const QString& windows,
                                 const std::vector<QStringList>& argumentLists) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORBISK_WINDIR"), windows);
    env.insert(QStringLiteral("ORBISK_FIXED_NOW"), QString::fromLatin1(kFixedNow));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Long dates and times in one form whatever the machine's language.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("ORBISK_UI_ACTIONS"));
    std::vector<RunResult> results(argumentLists.size());
    std::deque<std::pair<size_t, std::unique_ptr<QProcess>>> running;
    // A run that has not ended after two minutes is stopped and fails its case by name (a run waits on nothing,
    // so it hangs), rather than holding the whole test until the test's own time runs out. A slow run is named on
    // the test's output with its time, so that a slow machine can be told from a slow report.
    constexpr int kDeadlineMs = 120000, kSlowMs = 20000;
    auto finishFront = [&] {
        auto& [index, process] = running.front();
        QElapsedTimer waited;
        waited.start();
        const bool ended = process->waitForFinished(kDeadlineMs);
        const QString arguments = argumentLists[index].join(QLatin1Char(' '));
        if (!ended) {
            process->kill();
            process->waitForFinished(10000);
            results[index] = {-2, process->readAllStandardOutput(),
                              "[hung] the run did not end within " + QByteArray::number(kDeadlineMs / 1000) +
                                  " s: " + arguments.toUtf8() + '\n' + process->readAllStandardError()};
        } else {
            results[index] = {process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1,
                              process->readAllStandardOutput(), process->readAllStandardError()};
        }
        if (waited.elapsed() > kSlowMs)
            std::fprintf(stderr, "slow run: %lld ms waited for %s\n", static_cast<long long>(waited.elapsed()),
                         qPrintable(arguments));
        running.pop_front();
    };
    constexpr size_t kParallel = 4;
    for (size_t i = 0; i < argumentLists.size(); ++i) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        // Every golden run checks that its total rows add up (ExpectGolden reads the faults from the log).
        process->start(QStringLiteral(ORBISK_REPORT_RUNNER),
                       QStringList{QStringLiteral("--home"), home, QStringLiteral("--check-totals")} + argumentLists[i]);
        running.emplace_back(i, std::move(process));
        if (running.size() >= kParallel) finishFront();
    }
    while (!running.empty()) finishFront();
    return results;
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool UpdateMode() { return qEnvironmentVariableIntValue("ORBISK_UPDATE_GOLDEN") == 1; }

void ExpectGolden(const QString& path, const RunResult& r) {
    EXPECT_EQ(r.exitCode, 0) << r.log.constData();
    EXPECT_FALSE(r.log.contains("[box]")) << "boxes shown: " << r.log.constData();
    const QStringList faults = TotalsFaults(r.log);
    if (kTotalsExpectedToFail.contains(QFileInfo(path).fileName())) {
        EXPECT_FALSE(faults.isEmpty()) << QFileInfo(path).fileName().toStdString()
                                       << " adds up now: take it out of kTotalsExpectedToFail (GoldenRuns.cpp)";
    } else {
        EXPECT_TRUE(faults.isEmpty()) << "totals that do not add up:\n" << faults.join(QLatin1Char('\n')).toStdString();
    }
    if (UpdateMode()) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        f.write(r.csv);
        return;
    }
    ASSERT_TRUE(QFile::exists(path)) << "no golden file " << path.toStdString()
                                     << ": write it with tools/golden/update-golden.sh and review it";
    const QByteArray expected = ReadFile(path);
    if (expected != r.csv) {
        // Name the first line that differs; the whole text follows for the diff.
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

}  // namespace goldentest
