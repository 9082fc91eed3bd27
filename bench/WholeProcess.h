#pragma once
// What the whole-process benchmarks without Google Benchmark's loop share (table_listing, later_runs): the CPU time
// of a process run to its end, the instructions callgrind counts for it, and their command-line arguments.
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace bench_process {

// The CPU seconds of one whole process run to its end with its standard output thrown away; negative when it
// failed.
inline double CpuSeconds(const QStringList& command) {
    std::vector<std::string> args;
    for (const QString& a : command) args.push_back(a.toStdString());
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        if (!std::freopen("/dev/null", "w", stdout)) _exit(127);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    if (child < 0) return -1;
    int status = 0;
    rusage r{};
    if (wait4(child, &status, 0, &r) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// The instructions the process executes (callgrind's "Collected"), 0 when it could not be counted.
inline double Instructions(const QStringList& command) {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral("valgrind"), QStringList{QStringLiteral("--tool=callgrind"),
                                                    QStringLiteral("--callgrind-out-file=/dev/null")} +
                                            command);
    if (!p.waitForFinished(-1) || p.exitCode() != 0) return 0;
    static const QRegularExpression collected(QStringLiteral("Collected : (\\d+)"));
    const auto m = collected.match(QString::fromLocal8Bit(p.readAllStandardError()));
    return m.hasMatch() ? m.captured(1).toDouble() : 0;
}

inline QString Argument(int argc, char** argv, const char* name) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return QString::fromLocal8Bit(argv[i + 1]);
    return {};
}

inline bool Flag(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return true;
    return false;
}

}  // namespace bench_process
