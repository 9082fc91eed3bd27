// Statements through the report runner, measured from outside on whole processes: the runner's balance sheet
// analysis (2-13) and income statement (1-4) of one entity of generated books with the small chart (22 accounts,
// 2000 transactions, December 2008) written as CSV, each beside a plain sqlite3 process reading the same Balances
// rows and summing every column of them: the floor of any process that reports them. At the end a table gives wall
// and CPU time (the child processes' user and system time) of each and its ratio to the plain read.
//
//   build/bench/runner_statements [--benchmark_filter=...] [--commands]
// Instruction counts, steadier than times on a loaded machine, come from valgrind --tool=callgrind on the command
// lines --commands prints.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <sys/resource.h>

#include "BenchBooks.h"
#include "BenchProcess.h"
#include "generator/ProgramFolder.h"

namespace {

using bench_process::Command;

struct Folder {
    QTemporaryDir dir;
    QString home, windows, books, sum;
    Folder() {
        home = dir.filePath(QStringLiteral("program"));
        windows = dir.filePath(QStringLiteral("windows"));
        books::SetUpProgramFolder(home, windows);
        books = bench::WriteBenchBooks(home, {.entities = 1, .transactionsPerEntity = 2000});
        // Every column of the Balances rows, summed.
        QStringList columns;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("columns"));
            db.setDatabaseName(books);
            db.open();
            const QSqlRecord record = db.record(QStringLiteral("Balances"));
            for (int i = 0; i < record.count(); ++i) columns << QStringLiteral("total(%1)").arg(record.fieldName(i));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("columns"));
        sum = QStringLiteral("SELECT %1 FROM Balances WHERE Entity_No = 1 AND Yr = %2")
                  .arg(columns.join(QLatin1Char('+')))
                  .arg(bench::kYear);
        // Folder listings and settings files are trusted from memory only once they are two seconds old.
        QThread::msleep(2100);
    }
};

Folder& folder() {
    static Folder f;
    return f;
}

Command Runner(int group, int report) {
    return {QStringLiteral(ORBISK_REPORT_RUNNER),
            {QStringLiteral("--entity"), QStringLiteral("Benchmark Books 0001"), QStringLiteral("--group"),
             QString::number(group), QStringLiteral("--report"), QString::number(report),
             QStringLiteral("--month-year"), QStringLiteral("%1,%2,%2").arg(bench::kMonth).arg(bench::kYear)}};
}
Command BalanceSheet() { return Runner(2, 13); }
Command IncomeStatement() { return Runner(1, 4); }
Command PlainSum() { return {QStringLiteral("sqlite3"), {folder().books, folder().sum}}; }

QProcessEnvironment Environment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORBISK_HOME"), folder().home);
    env.insert(QStringLiteral("ORBISK_WINDIR"), folder().windows);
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
            for (const Command& c : {BalanceSheet(), IncomeStatement(), PlainSum()})
                std::printf("%s '%s'\n", qPrintable(c.program), qPrintable(c.arguments.join(QStringLiteral("' '"))));
            std::printf("ORBISK_HOME=%s ORBISK_WINDIR=%s\n", qPrintable(folder().home), qPrintable(folder().windows));
            return 0;
        }
    }
    benchmark::RegisterBenchmark("BM_RunnerBalanceSheet",
                                 [](benchmark::State& s) { BM_Process(s, BalanceSheet, "balance"); })
        ->Unit(benchmark::kMillisecond)->MinTime(2.0);
    benchmark::RegisterBenchmark("BM_RunnerIncomeStatement",
                                 [](benchmark::State& s) { BM_Process(s, IncomeStatement, "income"); })
        ->Unit(benchmark::kMillisecond)->MinTime(2.0);
    benchmark::RegisterBenchmark("BM_PlainBalancesSum", [](benchmark::State& s) { BM_Process(s, PlainSum, "plain"); })
        ->Unit(benchmark::kMillisecond)->MinTime(2.0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::PrintRatioTable("process",
                           {{"balance", "runner, balance sheet analysis (2-13)"},
                            {"income", "runner, income statement (1-4)"},
                            {"plain", "sqlite3 reading and summing their Balances rows"}},
                           "plain");
    return 0;
}
