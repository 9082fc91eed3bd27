// Start-up, measured from outside on whole processes: the program from its start until the report selection window
// is ready (scripted actions wait for it and close the program), and the report runner from its start to its exit
// with no report (--no-report: it connects to the books and ends), each beside a plain sqlite3 process reading the
// entity's row of the same books, the floor of any start that opens them. The books are the sample books of a new
// program folder. At the end a table gives wall and CPU time (the child processes' user and system time) of each
// and its ratio to the plain read.
//
//   build/bench/startup [--benchmark_filter=...]
// Instruction counts, steadier than times on a loaded machine, come from valgrind --tool=callgrind on the same
// command lines (printed with --commands).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <sys/resource.h>

#include "BenchProcess.h"
#include "generator/ProgramFolder.h"

namespace {

using bench_process::Command;

struct Folder {
    QTemporaryDir dir;
    QString home, windows, script, actions, log;
    Folder() {
        home = dir.filePath(QStringLiteral("program"));
        windows = dir.filePath(QStringLiteral("windows"));
        books::SetUpProgramFolder(home, windows);
        script = dir.filePath(QStringLiteral("answers.txt"));
        log = dir.filePath(QStringLiteral("boxes.log"));
        actions = dir.filePath(QStringLiteral("actions.txt"));
        QFile(script).open(QIODevice::WriteOnly);
        QFile a(actions);
        a.open(QIODevice::WriteOnly);
        a.write("waitfor frmRepSel\nclose frmReport\n");
        // Folder listings and settings files are trusted from memory only once they are two seconds old.
        QThread::msleep(2100);
    }
    QString booksFile() const { return home + QStringLiteral("/qx001.mdb"); }
};

Folder& folder() {
    static Folder f;
    return f;
}

Command ProgramStart() { return {QStringLiteral(ORBISK_BINARY), {}}; }
Command RunnerStart() { return {QStringLiteral(ORBISK_REPORT_RUNNER), {QStringLiteral("--no-report")}}; }
Command PlainRead() {
    return {QStringLiteral("sqlite3"),
            {folder().booksFile(), QStringLiteral("SELECT * FROM Entity WHERE Entity_No = 1")}};
}

QProcessEnvironment Environment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORBISK_HOME"), folder().home);
    env.insert(QStringLiteral("ORBISK_WINDIR"), folder().windows);
    env.insert(QStringLiteral("ORBISK_UI_SCRIPT"), folder().script);
    env.insert(QStringLiteral("ORBISK_UI_LOG"), folder().log);
    env.insert(QStringLiteral("ORBISK_UI_ACTIONS"), folder().actions);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

void BM_Process(benchmark::State& state, Command (*command)(), const std::string& key) {
    bench_process::TimeProcess(state, command(), Environment(), key);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--commands") == 0) {
            for (const Command& c : {ProgramStart(), RunnerStart(), PlainRead()})
                std::printf("%s %s\n", qPrintable(c.program), qPrintable(c.arguments.join(QLatin1Char(' '))));
            std::printf("ORBISK_HOME=%s ORBISK_WINDIR=%s ORBISK_UI_SCRIPT=%s ORBISK_UI_ACTIONS=%s\n",
                        qPrintable(folder().home), qPrintable(folder().windows), qPrintable(folder().script),
                        qPrintable(folder().actions));
            return 0;
        }
    }
    benchmark::RegisterBenchmark("BM_ProgramStart", [](benchmark::State& s) { BM_Process(s, ProgramStart, "program"); })
        ->Unit(benchmark::kMillisecond)->MinTime(2.0);
    benchmark::RegisterBenchmark("BM_RunnerStart", [](benchmark::State& s) { BM_Process(s, RunnerStart, "runner"); })
        ->Unit(benchmark::kMillisecond)->MinTime(2.0);
    benchmark::RegisterBenchmark("BM_PlainEntityRead", [](benchmark::State& s) { BM_Process(s, PlainRead, "plain"); })
        ->Unit(benchmark::kMillisecond)->MinTime(2.0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::PrintRatioTable("start",
                           {{"program", "program to the selection window"},
                            {"runner", "runner, no report"},
                            {"plain", "sqlite3 reading the entity row"}},
                           "plain");
    return 0;
}
