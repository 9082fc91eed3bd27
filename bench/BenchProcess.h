#pragma once
// Whole-process benchmarks: a command run to its end over and over, with its wall time and its CPU time (the child
// processes' user and system time) per run kept under a key (bench::Costs) for the table printed at the end.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <string>
#include <sys/resource.h>

#include "BenchCosts.h"

namespace bench_process {

struct Command {
    QString program;
    QStringList arguments;
};

inline double ChildCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Runs the command once per iteration (its output thrown away); a run that fails or ends with a code other than 0
// ends the benchmark with an error.
inline void TimeProcess(benchmark::State& state, const Command& c, const QProcessEnvironment& env,
                        const std::string& key) {
    QElapsedTimer wall;
    double cpu0 = 0;
    bool started = false;
    for (auto _ : state) {
        if (!started) {
            wall.start();
            cpu0 = ChildCpuSeconds();
            started = true;
        }
        QProcess p;
        p.setProcessEnvironment(env);
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(c.program, c.arguments);
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            state.SkipWithError("the process failed");
            break;
        }
    }
    const double n = double(state.iterations());
    if (n > 0 && started)
        bench::Costs()[key] = {double(wall.nsecsElapsed()) / 1e6 / n, (ChildCpuSeconds() - cpu0) * 1e3 / n};
}

}  // namespace bench_process
