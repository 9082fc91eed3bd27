// Reports on unchanged books through the report runner beside a plain sqlite3 process over the rows they read: the
// income statement (1-4), the summary trial balance (6-9), the investment returns (10-1) and the register of one
// account (6-8, "Checking") of the year 2008, on generated books
// of one entity (LATER_RUNS_TRANSACTIONS transactions, 100,000 by default, over 2006 to 2008). "later" is a run after one that read the books (what the program remembers of the unchanged
// file in the program folder's records then holds); "first" is a run with those records removed, as the first run
// after the books change finds them. Each line gives the CPU time (best of --runs) and, with --instructions, the
// instructions callgrind counts for the whole process (steady on a loaded machine; slow), each with its ratio to its
// floor:
// - 1-4: sqlite3 summing every column of the year's Balances rows (the balances it reads);
// - 6-9: sqlite3 summing every column of the year's transactions with their lines (the postings it sums);
// - 10-1: the same (the flows it classifies);
// - 6-8: sqlite3 -csv of the year's transactions entered in Checking (account 2 of the generated books,
//   LATER_RUNS_CHECKING) with their lines.
// The first run checks the tables it reads (SQLite's check of each table with its indexes): 1-4 the small tables of
// the balances, 6-9 and 6-8 the transactions and their lines too.
//
//   build/bench/later_runs [--folder DIR] [--runs N] [--only 1-4|6-9|10-1|6-8] [--instructions] [--first] [--commands]
//   --folder DIR keeps the program folder with its books in DIR (made when DIR has none); --first adds the first
//   run's line; --commands prints the command lines and stops. LATER_RUNS_RUNNER=path measures another runner.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchBooks.h"
#include "BenchFolder.h"
#include "WholeProcess.h"
#include "db/BooksPagesCheck.h"
#include "generator/ProgramFolder.h"

namespace {

using namespace bench_process;

// "total(a.C1)+total(a.C2)+..." over every column of the table in the books.
QString EveryColumnSummed(const QString& books, const QString& table, const QString& alias) {
    QStringList columns;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("later_runs_columns"));
        db.setDatabaseName(books);
        if (db.open()) {
            const QSqlRecord record = db.record(table);
            for (int i = 0; i < record.count(); ++i)
                columns << QStringLiteral("total(%1.%2)").arg(alias, record.fieldName(i));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("later_runs_columns"));
    return columns.join(QLatin1Char('+'));
}

struct Case {
    const char* key;
    const char* label;
    QStringList report;  // the runner's arguments
    QStringList plain;   // sqlite3's options and statement
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString runner = qEnvironmentVariableIsSet("LATER_RUNS_RUNNER") ? qEnvironmentVariable("LATER_RUNS_RUNNER")
                                                                          : QStringLiteral(ORBISK_REPORT_RUNNER);
    const int transactions = bench::EnvInt("LATER_RUNS_TRANSACTIONS", 100000);
    const int runs = std::max(1, Argument(argc, argv, "--runs").toInt());
    const QString only = Argument(argc, argv, "--only");
    const bool instructions = Flag(argc, argv, "--instructions"), commands = Flag(argc, argv, "--commands"),
               first = Flag(argc, argv, "--first");
    const BenchFolder benchFolder = PrepareBenchFolder(argc, argv, transactions);
    const QString &folder = benchFolder.folder, &home = benchFolder.home, &books = benchFolder.books;

    const QString year = QString::number(bench::kYear);
    const QString entity = QStringLiteral("Benchmark Books 0001");
    const QString ofYear = QStringLiteral("Entity_No = 1 AND Yr = ") + year;
    const std::vector<Case> cases = {
        {"1-4", "income statement (1-4, December 2008)",
         {QStringLiteral("--group"), QStringLiteral("1"), QStringLiteral("--report"), QStringLiteral("4"),
          QStringLiteral("--month-year"), QStringLiteral("12,%1,%1").arg(year)},
         {QStringLiteral("SELECT ") + EveryColumnSummed(books, QStringLiteral("Balances"), QStringLiteral("b")) +
          QStringLiteral(" FROM Balances b WHERE b.Entity_No = 1 AND b.Yr = %1").arg(year)}},
        {"6-9", "summary trial balance (6-9, 2008)",
         {QStringLiteral("--group"), QStringLiteral("6"), QStringLiteral("--report"), QStringLiteral("9"),
          QStringLiteral("--period"), QStringLiteral("1,%1,12,%1").arg(year)},
         {QStringLiteral("SELECT ") + EveryColumnSummed(books, QStringLiteral("Transactions"), QStringLiteral("t")) +
          QLatin1Char('+') + EveryColumnSummed(books, QStringLiteral("Distributions"), QStringLiteral("d")) +
          QStringLiteral(" FROM Transactions t LEFT JOIN Distributions d ON (t.Trans_No = d.Trans_No AND d.Entity_No "
                         "= 1 AND d.Yr = %1 AND d.Line_No > 0) WHERE t.Entity_No = 1 AND t.Yr = %1")
              .arg(year)}},
        {"10-1", "investment returns (10-1, 2008)",
         {QStringLiteral("--group"), QStringLiteral("10"), QStringLiteral("--report"), QStringLiteral("1"),
          QStringLiteral("--period"), QStringLiteral("1,%1,12,%1").arg(year)},
         {QStringLiteral("SELECT ") + EveryColumnSummed(books, QStringLiteral("Transactions"), QStringLiteral("t")) +
          QLatin1Char('+') + EveryColumnSummed(books, QStringLiteral("Distributions"), QStringLiteral("d")) +
          QStringLiteral(" FROM Transactions t LEFT JOIN Distributions d ON (t.Trans_No = d.Trans_No AND d.Entity_No "
                         "= 1 AND d.Yr = %1 AND d.Line_No > 0) WHERE t.Entity_No = 1 AND t.Yr = %1")
              .arg(year)}},
        {"6-8", "register of Checking (6-8, 2008)",
         {QStringLiteral("--group"), QStringLiteral("6"), QStringLiteral("--report"), QStringLiteral("8"),
          QStringLiteral("--account"), QStringLiteral("Checking"), QStringLiteral("--period"),
          QStringLiteral("1,%1,12,%1").arg(year)},
         {QStringLiteral("-csv"),
          QStringLiteral("SELECT t.*, d.* FROM Transactions t LEFT JOIN Distributions d ON (t.Trans_No = d.Trans_No "
                         "AND d.Entity_No = 1 AND d.Yr = %1 AND d.Line_No > 0) WHERE t.Entity_No = 1 AND t.Yr = %1 AND "
                         "t.Journal_No = %2")
              .arg(year)
              .arg(bench::EnvInt("LATER_RUNS_CHECKING", 2))}},
    };
    // books_checked.txt: where a runner before the check of each table read remembered its check of the whole file
    // (LATER_RUNS_RUNNER measuring one).
    const QStringList records = {home + QStringLiteral("/books_checked.txt"),
                                 home + QLatin1Char('/') + QLatin1String(db::kBooksFactsFileName)};
    std::printf("runner: %s\nbooks: %s (%d transactions)\n", qPrintable(runner), qPrintable(books), transactions);
    std::printf("\n%-46s %9s %7s %14s %7s\n", "process (best of runs)", "cpu s", "cpu x", "instructions", "instr x");
    for (const Case& c : cases) {
        if (!only.isEmpty() && only != QLatin1String(c.key)) continue;
        const QString csv = folder + QStringLiteral("/out-%1.csv").arg(QLatin1String(c.key));
        const QStringList report = QStringList{runner, QStringLiteral("--entity"), entity} + c.report +
                                   QStringList{QStringLiteral("--output"), csv};
        QStringList plain = QStringList{QStringLiteral("sqlite3")} + c.plain;
        plain.insert(plain.size() - 1, books);  // the options, the books, the statement
        if (commands) {
            for (const QStringList& command : {report, plain}) std::printf("%s\n", qPrintable(command.join(u' ')));
            continue;
        }
        const auto forget = [&] {
            for (const QString& record : records) QFile::remove(record);
        };
        const auto measure = [&](const QStringList& command, bool firstRun, double& cpu, double& count) {
            cpu = -1;
            count = 0;
            for (int i = 0; i < runs; ++i) {
                if (firstRun) forget();
                const double s = CpuSeconds(command);
                if (s >= 0 && (cpu < 0 || s < cpu)) cpu = s;
            }
            if (!instructions) return;
            if (firstRun) forget();
            count = Instructions(command);
        };
        CpuSeconds(report);  // the run that reads the books (and leaves what it found in the records)
        double cpu[3] = {-1, -1, -1}, count[3] = {0, 0, 0};
        measure(plain, false, cpu[0], count[0]);
        measure(report, false, cpu[1], count[1]);
        if (first) measure(report, true, cpu[2], count[2]);
        if (cpu[1] < 0) {
            std::printf("%-46s the runner failed\n", c.label);
            continue;
        }
        const char* labels[3] = {"  sqlite3 (the floor)", c.label, "  the same, first run"};
        for (int p = 0; p < (first ? 3 : 2); ++p)
            std::printf("%-46s %9.3f %7.2f %14.0f %7.2f\n", p == 1 ? qPrintable(QStringLiteral("%1, later run").arg(QLatin1String(c.label))) : labels[p],
                        cpu[p], cpu[0] > 0 ? cpu[p] / cpu[0] : 0.0, count[p], count[0] > 0 ? count[p] / count[0] : 0.0);
        std::fflush(stdout);
        CpuSeconds(report);  // the records left as a later run finds them
        QFile::remove(csv);
    }
    return 0;
}
