// Big listings through the report runner, measured from outside on whole processes: the peak resident size, wall and
// CPU time of the register of one account (6-8, "Checking", one year) and of the table listings of every transaction
// of all years (12-3) and of all entities (12-4) on generated books of one entity with a million transactions
// (LISTING_MEMORY_TRANSACTIONS), each written as CSV, beside a plain sqlite3 process that reads the same rows and
// writes them as CSV (the floor of any process that lists them). Peak sizes come from wait4's resource use of each
// child (ru_maxrss; a child's peak counts at least the size of this process, about 20 MB, from which it is forked).
//
//   build/bench/listing_memory [--folder DIR] [--runs N] [--only 6-8|12-3|12-4|pages] [--keep]
//   (pages: the income statement with SQLite's check of the books file, once checked and once remembered, beside
//   sqlite3's own check of the file)
//   --folder DIR keeps the program folder with its books in DIR (made when DIR has none): the books of a million
//   transactions take a while to write, and a later run (another build's runner) measures on the same books.
//   LISTING_MEMORY_TRANSACTIONS=1000000 the transactions of the entity; LISTING_MEMORY_RUNNER=path another runner
//   (the figures before a change). --keep leaves each case's CSV and sqlite3's in DIR (out-<case>.csv,
//   plain-<case>.csv). The big cases run one after the other, never side by side.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "BenchBooks.h"
#include "generator/ProgramFolder.h"

namespace {

struct Usage {
    bool ok = false;
    double wallS = 0, cpuS = 0;
    long peakKb = 0;
};

// Runs the program to its end with its standard output into outFile; the child's own figures.
Usage RunChild(const QStringList& command, const QString& outFile) {
    std::vector<std::string> args;
    for (const QString& a : command) args.push_back(a.toStdString());
    const std::string out = outFile.toStdString();
    QElapsedTimer wall;
    std::fflush(stdout);  // the child must not write what this process has not yet written
    wall.start();
    const pid_t child = fork();
    if (child == 0) {
        FILE* f = std::freopen(out.c_str(), "w", stdout);
        if (!f) _exit(127);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    Usage u;
    if (child < 0) return u;
    int status = 0;
    rusage r{};
    if (wait4(child, &status, 0, &r) != child) return u;
    u.wallS = double(wall.nsecsElapsed()) / 1e9;
    u.cpuS = double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
    u.peakKb = r.ru_maxrss;
    u.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return u;
}

struct Case {
    const char* key;
    const char* label;
    QStringList runner;  // the runner's arguments
    QString plainSql;    // what sqlite3 reads and writes as CSV
};

QString FolderArgument(int argc, char** argv, const char* name) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return QString::fromLocal8Bit(argv[i + 1]);
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString runner = qEnvironmentVariableIsSet("LISTING_MEMORY_RUNNER")
                               ? qEnvironmentVariable("LISTING_MEMORY_RUNNER")
                               : QStringLiteral(ORBISK_REPORT_RUNNER);
    const int transactions = bench::EnvInt("LISTING_MEMORY_TRANSACTIONS", 1000000);
    const int runs = std::max(1, FolderArgument(argc, argv, "--runs").toInt());
    const QString only = FolderArgument(argc, argv, "--only");
    // --keep: the CSV files stay in the folder (out-<case>.csv, plain-<case>.csv) to be compared with another run's.
    bool keep = false;
    for (int i = 1; i < argc; ++i) keep = keep || std::strcmp(argv[i], "--keep") == 0;
    std::unique_ptr<QTemporaryDir> temporary;
    QString folder = FolderArgument(argc, argv, "--folder");
    if (folder.isEmpty()) {
        temporary = std::make_unique<QTemporaryDir>();
        folder = temporary->path();
    }
    const QString home = folder + QStringLiteral("/program"), windows = folder + QStringLiteral("/windows");
    const QString books = home + QStringLiteral("/books.mdb");
    if (!QFile::exists(books)) {
        std::printf("writing books of %d transactions into %s\n", transactions, qPrintable(books));
        std::fflush(stdout);
        // Written by a child process: what the writing leaves on this process's heap would otherwise count in the
        // peak of every process started from it (a child's peak starts from the size of the process it forks from).
        std::fflush(stdout);
        const pid_t writer = fork();
        if (writer == 0) {
            QDir().mkpath(home);
            QDir().mkpath(windows);
            books::SetUpProgramFolder(home, windows);
            QFile::remove(books);
            bench::WriteBenchBooks(home, {.entities = 1, .transactionsPerEntity = transactions});
            std::fflush(stdout);
            _exit(0);
        }
        int status = 0;
        if (writer < 0 || waitpid(writer, &status, 0) != writer || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::printf("the books could not be written\n");
            return 1;
        }
        // Folder listings and settings files are trusted from memory only once they are two seconds old.
        QThread::msleep(2100);
    }
    qputenv("ORBISK_HOME", home.toUtf8());
    qputenv("ORBISK_WINDIR", windows.toUtf8());
    qputenv("ORBISK_FIXED_NOW", "2026-01-31T09:00:00");

    const QString entity = QStringLiteral("Benchmark Books 0001");
    const QString year = QString::number(bench::kYear);
    const std::vector<Case> cases = {
        {"6-8", "register of one account, one year (6-8, Checking)",
         {QStringLiteral("--entity"), entity, QStringLiteral("--group"), QStringLiteral("6"), QStringLiteral("--report"),
          QStringLiteral("8"), QStringLiteral("--account"), QStringLiteral("Checking"), QStringLiteral("--period"),
          QStringLiteral("1,%1,12,%1").arg(year)},
         // The transactions of the year with their lines, as the listing reads them.
         QStringLiteral("SELECT t.*, d.* FROM Transactions t LEFT JOIN Distributions d ON (t.Trans_No = d.Trans_No AND "
                        "d.Entity_No = 1 AND d.Yr = %1 AND d.Line_No > 0) WHERE t.Entity_No = 1 AND t.Yr = %1")
             .arg(year)},
        {"12-3", "transactions table, all years (12-3)",
         {QStringLiteral("--entity"), entity, QStringLiteral("--group"), QStringLiteral("12"), QStringLiteral("--report"),
          QStringLiteral("3"), QStringLiteral("--year-range"), QStringLiteral("%1,%1").arg(year)},
         QStringLiteral("SELECT * FROM Transactions WHERE Entity_No = 1")},
        {"12-4", "transactions table, all entities (12-4)",
         {QStringLiteral("--entity"), entity, QStringLiteral("--group"), QStringLiteral("12"), QStringLiteral("--report"),
          QStringLiteral("4"), QStringLiteral("--year-range"), QStringLiteral("%1,%1").arg(year)},
         QStringLiteral("SELECT * FROM Transactions")},
    };

    std::printf("runner: %s\nbooks: %s (%d transactions)\n", qPrintable(runner), qPrintable(books), transactions);
    std::printf("\n%-52s %9s %9s %10s | %9s %9s %10s | %7s %7s\n", "report (best of runs)", "wall s", "cpu s",
                "peak MB", "plain s", "plain cpu", "plain MB", "wall x", "peak x");
    for (const Case& c : cases) {
        if (!only.isEmpty() && only != QLatin1String(c.key)) continue;
        const QString csv = folder + QStringLiteral("/out-%1.csv").arg(QLatin1String(c.key));
        Usage best, plainBest;
        for (int i = 0; i < runs; ++i) {
            QStringList command = QStringList{runner} + c.runner;
            command << QStringLiteral("--output") << csv;
            const Usage u = RunChild(command, QStringLiteral("/dev/null"));
            if (!u.ok) {
                std::printf("%-52s the runner failed\n", c.label);
                break;
            }
            if (!best.ok || u.wallS < best.wallS) best = u;
            const Usage p = RunChild({QStringLiteral("sqlite3"), QStringLiteral("-csv"), books, c.plainSql},
                                     folder + QStringLiteral("/plain-%1.csv").arg(QLatin1String(c.key)));
            if (p.ok && (!plainBest.ok || p.wallS < plainBest.wallS)) plainBest = p;
        }
        if (!best.ok) continue;
        std::printf("%-52s %9.2f %9.2f %10.1f | %9.2f %9.2f %10.1f | %7.1f %7.1f\n", c.label, best.wallS, best.cpuS,
                    double(best.peakKb) / 1024.0, plainBest.wallS, plainBest.cpuS, double(plainBest.peakKb) / 1024.0,
                    plainBest.wallS > 0 ? best.wallS / plainBest.wallS : 0.0,
                    plainBest.peakKb > 0 ? double(best.peakKb) / double(plainBest.peakKb) : 0.0);
        std::printf("%-52s CSV %lld bytes, plain CSV %lld bytes\n", "", QFile(csv).size(),
                    QFile(folder + QStringLiteral("/plain-%1.csv").arg(QLatin1String(c.key))).size());
        std::fflush(stdout);
        if (keep) continue;
        QFile::remove(csv);
        QFile::remove(folder + QStringLiteral("/plain-%1.csv").arg(QLatin1String(c.key)));
    }
    // SQLite's check of the books before a report's figures: the income statement (1-4, which reads the balances
    // only) run first without the program's record of what it found in the books (the schema and the tables the run
    // reads are checked), then with it (the checks remembered for the unchanged file), beside sqlite3 checking the
    // whole file.
    if (only.isEmpty() || only == QLatin1String("pages")) {
        const QString record = home + QStringLiteral("/books_facts.txt");
        const QStringList income = {runner, QStringLiteral("--entity"), entity, QStringLiteral("--group"),
                                    QStringLiteral("1"), QStringLiteral("--report"), QStringLiteral("4"),
                                    QStringLiteral("--month-year"), QStringLiteral("12,%1,%1").arg(year),
                                    QStringLiteral("--output"), folder + QStringLiteral("/out-pages.csv")};
        Usage first, remembered, plain;
        const auto keepBest = [](Usage& best, const Usage& u) {
            if (u.ok && (!best.ok || u.wallS < best.wallS)) best = u;
        };
        for (int i = 0; i < runs; ++i) {
            QFile::remove(record);
            keepBest(first, RunChild(income, QStringLiteral("/dev/null")));
            keepBest(remembered, RunChild(income, QStringLiteral("/dev/null")));
            keepBest(plain, RunChild({QStringLiteral("sqlite3"), books, QStringLiteral("PRAGMA integrity_check")},
                                     QStringLiteral("/dev/null")));
        }
        const auto line = [&](const char* label, const Usage& u) {
            std::printf("%-52s %9.2f %9.2f %10.1f | %9.2f %9.2f %10.1f | %7.1f %7.1f\n", label, u.wallS, u.cpuS,
                        double(u.peakKb) / 1024.0, plain.wallS, plain.cpuS, double(plain.peakKb) / 1024.0,
                        plain.wallS > 0 ? u.wallS / plain.wallS : 0.0,
                        plain.peakKb > 0 ? double(u.peakKb) / double(plain.peakKb) : 0.0);
        };
        if (!first.ok || !remembered.ok || !QFile::exists(record)) {
            std::printf("%-52s the runner failed, or did not remember the check\n", "income statement (1-4) checked");
        } else {
            std::printf("\nplain: sqlite3 PRAGMA integrity_check on the same file\n");
            line("income statement (1-4), the file checked", first);
            line("income statement (1-4), the check remembered", remembered);
        }
        QFile::remove(folder + QStringLiteral("/out-pages.csv"));
    }
    return 0;
}
