// A table listing of group 12 through the report runner beside a plain read of the same rows: the Transactions table
// of all years of one entity (12-3, run over 2006 to 2008) and of all entities (12-4), written as CSV, on generated
// books of one entity (TABLE_LISTING_TRANSACTIONS transactions, 100,000 by default, over 2006 to 2008). The floor is
// sqlite3 -csv writing the same rows: the table's rows as stored, and (the "keyed" line) in the key order the listing
// reads them in. Each line gives the CPU time of whole processes (the child's user and system time, best of --runs)
// and its ratio to the floor; with --instructions also the instructions each process executes, counted by
// valgrind --tool=callgrind (steady on a loaded machine, where times are not; slow: about a minute a case).
//
//   build/bench/table_listing [--folder DIR] [--runs N] [--only 12-3|12-4] [--instructions] [--commands]
//   --folder DIR keeps the program folder with its books in DIR (made when DIR has none), for another build's
//   runner on the same books (TABLE_LISTING_RUNNER=path). --commands prints the command lines and stops.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchBooks.h"
#include "BenchFolder.h"
#include "WholeProcess.h"
#include "generator/ProgramFolder.h"

namespace {

using namespace bench_process;

struct Case {
    const char* key;
    const char* label;
    QString report;
    QString plainSql, keyedSql;  // the rows as stored, and in the listing's order
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString runner = qEnvironmentVariableIsSet("TABLE_LISTING_RUNNER") ? qEnvironmentVariable("TABLE_LISTING_RUNNER")
                                                                             : QStringLiteral(ORBISK_REPORT_RUNNER);
    const int transactions = bench::EnvInt("TABLE_LISTING_TRANSACTIONS", 100000);
    const int runs = std::max(1, Argument(argc, argv, "--runs").toInt());
    const QString only = Argument(argc, argv, "--only");
    const bool instructions = Flag(argc, argv, "--instructions"), commands = Flag(argc, argv, "--commands");
    const BenchFolder benchFolder = PrepareBenchFolder(argc, argv, transactions);
    const QString &folder = benchFolder.folder, &books = benchFolder.books;

    const QString key = QStringLiteral(" ORDER BY Entity_No, Trans_No, Yr");
    const std::vector<Case> cases = {
        {"12-3", "transactions table, all years (12-3, 2006-2008)", QStringLiteral("3"),
         QStringLiteral("SELECT * FROM Transactions WHERE Entity_No = 1"),
         QStringLiteral("SELECT * FROM Transactions WHERE Entity_No = 1") + key},
        {"12-4", "transactions table, all entities (12-4, 2006-2008)", QStringLiteral("4"),
         QStringLiteral("SELECT * FROM Transactions"), QStringLiteral("SELECT * FROM Transactions") + key},
    };
    std::printf("runner: %s\nbooks: %s (%d transactions)\n", qPrintable(runner), qPrintable(books), transactions);
    std::printf("\n%-52s %9s %7s %14s %7s\n", "process (best of runs)", "cpu s", "cpu x", "instructions", "instr x");
    for (const Case& c : cases) {
        if (!only.isEmpty() && only != QLatin1String(c.key)) continue;
        const QStringList report = {runner,
                                    QStringLiteral("--entity"),
                                    QStringLiteral("Benchmark Books 0001"),
                                    QStringLiteral("--group"),
                                    QStringLiteral("12"),
                                    QStringLiteral("--report"),
                                    c.report,
                                    QStringLiteral("--year-range"),
                                    QStringLiteral("2006,2008"),
                                    QStringLiteral("--output"),
                                    folder + QStringLiteral("/out-%1.csv").arg(QLatin1String(c.key))};
        const QStringList plain = {QStringLiteral("sqlite3"), QStringLiteral("-csv"), books, c.plainSql};
        const QStringList keyed = {QStringLiteral("sqlite3"), QStringLiteral("-csv"), books, c.keyedSql};
        if (commands) {
            for (const QStringList& command : {report, plain, keyed}) std::printf("%s\n", qPrintable(command.join(u' ')));
            continue;
        }
        double cpu[3] = {-1, -1, -1}, count[3] = {0, 0, 0};
        const QStringList* processes[3] = {&report, &plain, &keyed};
        for (int p = 0; p < 3; ++p) {
            for (int i = 0; i < runs; ++i) {
                const double s = CpuSeconds(*processes[p]);
                if (s >= 0 && (cpu[p] < 0 || s < cpu[p])) cpu[p] = s;
            }
            if (instructions) count[p] = Instructions(*processes[p]);
        }
        if (cpu[0] < 0) {
            std::printf("%-52s the runner failed\n", c.label);
            continue;
        }
        const char* labels[3] = {c.label, "  sqlite3 -csv, the rows as stored (the floor)", "  sqlite3 -csv, in key order"};
        for (int p = 0; p < 3; ++p)
            std::printf("%-52s %9.3f %7.2f %14.0f %7.2f\n", labels[p], cpu[p], cpu[1] > 0 ? cpu[p] / cpu[1] : 0.0,
                        count[p], count[1] > 0 ? count[p] / count[1] : 0.0);
        std::fflush(stdout);
        QFile::remove(folder + QStringLiteral("/out-%1.csv").arg(QLatin1String(c.key)));
    }
    return 0;
}
