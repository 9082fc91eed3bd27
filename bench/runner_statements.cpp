// Statements through the report runner, measured from outside on whole processes: the runner's balance sheet
// analysis (2-13) and income statement (1-4) of one entity of generated books with the small chart (22 accounts,
// 2000 transactions, December 2008) written as CSV, each beside a plain sqlite3 process reading the same Balances
// rows and summing every column of them: the floor of any process that reports them. The same three, and the
// statement of financial condition (2-11), run again on books of one entity with 5,000 more accounts
// (RUNNER_STATEMENTS_EXTRA_ACCOUNTS changes that number; 0 leaves them out): there the run's check of the entity's
// accounts and indexes reads thousands of rows. At the end a table for each book gives wall and CPU time (the child processes' user and system time) of each
// and its ratio to the plain read. On the books of 5,000 more accounts also the register of Checking (6-8, 2008) by its
// name and by its number, beside sqlite3 -csv of the year's transactions entered in it with their lines.
//
//   build/bench/runner_statements [--benchmark_filter=...] [--commands]
// Instruction counts, steadier than times on a loaded machine, come from valgrind --tool=callgrind on the command
// lines --commands prints (with RUNNER_STATEMENTS_KEEP=1, which keeps the books they read).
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
    explicit Folder(int extraAccounts) {
        // RUNNER_STATEMENTS_KEEP=1 keeps the books for profiling the printed commands.
        dir.setAutoRemove(qEnvironmentVariableIntValue("RUNNER_STATEMENTS_KEEP") != 1);
        home = dir.filePath(QStringLiteral("program"));
        windows = dir.filePath(QStringLiteral("windows"));
        books::SetUpProgramFolder(home, windows);
        books = bench::WriteBenchBooks(home, {.entities = 1, .transactionsPerEntity = 2000,
                                              .extraAccounts = extraAccounts});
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

int ExtraAccounts() {
    bool ok = false;
    const int n = qEnvironmentVariable("RUNNER_STATEMENTS_EXTRA_ACCOUNTS").toInt(&ok);
    return ok && n >= 0 ? n : 5000;
}

// The books of the small chart, and those with the extra accounts (written when one of their cases runs).
Folder& folder(bool big = false) {
    static Folder small(0);
    if (!big) return small;
    static Folder large(ExtraAccounts());
    return large;
}

Command Runner(int group, int report) {
    return {QStringLiteral(ORBISK_REPORT_RUNNER),
            {QStringLiteral("--entity"), QStringLiteral("Benchmark Books 0001"), QStringLiteral("--group"),
             QString::number(group), QStringLiteral("--report"), QString::number(report),
             QStringLiteral("--month-year"), QStringLiteral("%1,%2,%2").arg(bench::kMonth).arg(bench::kYear)}};
}
Command BalanceSheet(bool) { return Runner(2, 13); }
Command FinancialCondition(bool) { return Runner(2, 11); }
Command IncomeStatement(bool) { return Runner(1, 4); }
Command Register(const QString& account) {
    return {QStringLiteral(ORBISK_REPORT_RUNNER),
            {QStringLiteral("--entity"), QStringLiteral("Benchmark Books 0001"), QStringLiteral("--group"),
             QStringLiteral("6"), QStringLiteral("--report"), QStringLiteral("8"), QStringLiteral("--period"),
             QStringLiteral("1,%1,12,%1").arg(bench::kYear), QStringLiteral("--account"), account}};
}
Command RegisterByName(bool) { return Register(QStringLiteral("Checking")); }
Command RegisterByNumber(bool) { return Register(QStringLiteral("2")); }
Command PlainRegister(bool big) {
    return {QStringLiteral("sqlite3"),
            {QStringLiteral("-csv"), folder(big).books,
             QStringLiteral("SELECT t.*, d.* FROM Transactions t LEFT JOIN Distributions d ON (t.Trans_No = d.Trans_No "
                            "AND d.Entity_No = 1 AND d.Yr = %1 AND d.Line_No > 0) WHERE t.Entity_No = 1 AND t.Yr = %1 "
                            "AND t.Journal_No = 2")
                 .arg(bench::kYear)}};
}
Command PlainSum(bool big) { return {QStringLiteral("sqlite3"), {folder(big).books, folder(big).sum}}; }

QProcessEnvironment Environment(bool big) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORBISK_HOME"), folder(big).home);
    env.insert(QStringLiteral("ORBISK_WINDIR"), folder(big).windows);
    return env;
}

void BM_Process(benchmark::State& state, Command (*command)(bool), bool big, const std::string& key) {
    bench_process::TimeProcess(state, command(big), Environment(big), key);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--commands") == 0) {
            for (const bool big : {false, true}) {
                for (const Command& c : {BalanceSheet(big), FinancialCondition(big), IncomeStatement(big), PlainSum(big),
                                         RegisterByName(big), RegisterByNumber(big), PlainRegister(big)})
                    std::printf("%s '%s'\n", qPrintable(c.program), qPrintable(c.arguments.join(QStringLiteral("' '"))));
                std::printf("ORBISK_HOME=%s ORBISK_WINDIR=%s\n", qPrintable(folder(big).home),
                            qPrintable(folder(big).windows));
            }
            return 0;
        }
    }
    struct Case {
        const char* name;
        Command (*command)(bool);
        bool big;
        const char* key;
    };
    static const Case cases[] = {
        {"BM_RunnerBalanceSheet", BalanceSheet, false, "balance"},
        {"BM_RunnerIncomeStatement", IncomeStatement, false, "income"},
        {"BM_PlainBalancesSum", PlainSum, false, "plain"},
        {"BM_RunnerBalanceSheet/5000-accounts", BalanceSheet, true, "balance-big"},
        {"BM_RunnerReport2-11/5000-accounts", FinancialCondition, true, "2-11-big"},
        {"BM_RunnerIncomeStatement/5000-accounts", IncomeStatement, true, "income-big"},
        {"BM_PlainBalancesSum/5000-accounts", PlainSum, true, "plain-big"},
        {"BM_RunnerRegisterByName/5000-accounts", RegisterByName, true, "6-8-name-big"},
        {"BM_RunnerRegisterByNumber/5000-accounts", RegisterByNumber, true, "6-8-number-big"},
        {"BM_PlainRegister/5000-accounts", PlainRegister, true, "plain-register-big"},
    };
    for (const Case& c : cases)
        benchmark::RegisterBenchmark(c.name, [&c](benchmark::State& s) { BM_Process(s, c.command, c.big, c.key); })
            ->Unit(benchmark::kMillisecond)->MinTime(2.0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::PrintRatioTable("process, small chart",
                           {{"balance", "runner, balance sheet analysis (2-13)"},
                            {"income", "runner, income statement (1-4)"},
                            {"plain", "sqlite3 reading and summing their Balances rows"}},
                           "plain");
    bench::PrintRatioTable("process, 5,000 more accounts",
                           {{"balance-big", "runner, balance sheet analysis (2-13)"},
                            {"2-11-big", "runner, statement of financial condition (2-11)"},
                            {"income-big", "runner, income statement (1-4)"},
                            {"plain-big", "sqlite3 reading and summing their Balances rows"}},
                           "plain-big");
    bench::PrintRatioTable("process, 5,000 more accounts, register of Checking",
                           {{"6-8-name-big", "runner, register (6-8) by name"},
                            {"6-8-number-big", "runner, register (6-8) by number"},
                            {"plain-register-big", "sqlite3 -csv of its transactions with their lines"}},
                           "plain-register-big");
    return 0;
}
