// Transaction reports of large generated books run the way the selection window's Screen button runs them, each
// beside one plain SQLite pass over the rows the report needs (the library's prepared statement, every column of
// every row read as a number and summed): the register of one account for one year (5-1), the listing of every
// account (6-56) and the summary trial balance (6-9) of one entity-year. The table at the end gives wall and CPU
// time of both and their ratio, the figure that counts (target: within 2x).
//
// Then the memory a one-month register (5-1, December 2008) adds to the program: its peak resident size above the
// size before the run, on books of 200,000 and of 1,000,000 transactions of the same entity (target: equal within
// 10 %). Linux only (VmHWM, reset through /proc/self/clear_refs).
//
//   build/bench/transaction_reports [--benchmark_filter=...]
//   TRANSACTION_REPORTS_PER_ENTITY=200000 TRANSACTION_REPORTS_ENTITIES=5 change the books: the big books hold that
//   many entities of that many transactions, the small ones the first entity alone.
#include <benchmark/benchmark.h>

#include "BenchBooks.h"
#include "output/gui/GuiServices.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace bench;

// Entity 1 is the same in both books (the generator makes an entity from its number and size alone); the big books
// hold four more entities of the same size.
int PerEntity() { return EnvInt("TRANSACTION_REPORTS_PER_ENTITY", 200000); }
int BigEntities() { return EnvInt("TRANSACTION_REPORTS_ENTITIES", 5); }

ReportBooks& BigBooks() {
    static ReportBooks b({.entities = BigEntities(), .transactionsPerEntity = PerEntity()});
    return b;
}

ReportBooks& SmallBooks() {
    static ReportBooks b({.entities = 1, .transactionsPerEntity = PerEntity()});
    return b;
}

const QString kEntity = QStringLiteral("Benchmark Books 0001");

bool RunTransactionReport(int group, int report, int fromMonth, int toMonth) {
    report::run::RunChoice choice;
    choice.group = group;
    choice.entityChosen = true;
    choice.chosenName = kEntity;
    GLOBAL.Rpt.optFamily = false;
    GLOBAL.Rpt.optEntity = true;
    GLOBAL.Rpt.EntityBoxText = kEntity;
    GLOBAL.ICommon[99] = int16_t(fromMonth);
    GLOBAL.ICommon[100] = kYear;
    GLOBAL.ICommon[101] = int16_t(toMonth);
    GLOBAL.ICommon[102] = kYear;
    GLOBAL.ICommon[80] = 0;
    choice.reportNo = report;
    const std::vector<int>& list = report::ReportList(group);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == report) choice.listPosition = int(i) + 1;
    if (group == 5) {
        // Journal kind 1 (checking accounts), account 2 "Checking".
        choice.journalKindIndex = 0;
        choice.journalAccountNumbers = {2, 0};
        choice.journalAccountCount = 2;
        choice.journalAccountLine = 0;
    }
    return report::run::RunSelectedReport(report::run::kModeScreen, choice, report::run::RunHooks{});
}

void BM_Report(benchmark::State& state, int group, int report, const std::string& key) {
    Prepare(BigBooks());
    bool complete = false;
    Timed(state, key, [&] { complete = RunTransactionReport(group, report, 1, 12); });
    state.counters["rows"] = double(report::GetUsedRowCount());
    if (!complete) state.SkipWithError("no complete report");
}

// The floor: the transactions of the year with their lines (all of the entity, or those of one register).
void BM_Plain(benchmark::State& state, bool oneRegister, const std::string& key) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(BigBooks().file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the books");
        sqlite3_close(db);
        return;
    }
    const std::string sql = std::string(
                                "SELECT t.*, d.* FROM Transactions t LEFT JOIN Distributions d ON (t.Trans_No = "
                                "d.Trans_No AND d.Entity_No = 1 AND d.Yr = ?1 AND d.Line_No > 0) WHERE t.Entity_No = 1 "
                                "AND t.Yr = ?1") +
                            (oneRegister ? " AND t.Journal_No = 2" : "") + " ORDER BY t.Mth, t.Trans_No, d.Line_No";
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    qint64 rows = 0;
    double sum = 0;
    Timed(state, key, [&] {
        rows = 0;
        sqlite3_bind_int(statement, 1, kYear);
        const int columns = sqlite3_column_count(statement);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) sum += sqlite3_column_double(statement, c);
            ++rows;
        }
        sqlite3_reset(statement);
        benchmark::DoNotOptimize(sum);
    });
    state.counters["rows"] = double(rows);
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

long StatusKb(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(qsizetype(strlen(field))).trimmed().split(' ').first().toLong();
    return -1;
}

// The peak resident size a one-month register adds, measured in a child process that starts from the program
// state alone (no earlier run has grown its heap): the peak is reset to the present size, then the report runs.
long RegisterMemoryKb(ReportBooks& books) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        Prepare(books);
        long delta = -1;
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly) && clear.write("5") == 1) {
            clear.close();
            const long before = StatusKb("VmRSS:");
            RunTransactionReport(5, 1, 12, 12);
            delta = StatusKb("VmHWM:") - before;
        }
        if (write(fds[1], &delta, sizeof delta) != sizeof delta) _exit(1);
        _exit(0);
    }
    close(fds[1]);
    long delta = -1;
    if (child < 0 || read(fds[0], &delta, sizeof delta) != sizeof delta) delta = -1;
    close(fds[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return delta;
}

struct Case {
    const char* name;
    int group, report;
    bool oneRegister;
};

const Case kCases[] = {
    {"register of one account, one year (5-1)", 5, 1, true},
    {"transactions for all accounts, one entity-year (6-56)", 6, 56, false},
    {"summary trial balance, one entity-year (6-9)", 6, 9, false},
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    output::InstallGuiServices();
    long small = -1, big = -1;
    if (!qEnvironmentVariableIsSet("TRANSACTION_REPORTS_NO_MEMORY")) {
        // Both books are written before the children start, so that each child only runs the report.
        SmallBooks();
        BigBooks();
        small = RegisterMemoryKb(SmallBooks());
        big = RegisterMemoryKb(BigBooks());
        std::printf("peak memory a one-month register (5-1) adds: %ld kB on %d transactions, %ld kB on %d "
                    "transactions (%.1f %%)\n",
                    small, PerEntity(), big, PerEntity() * BigEntities(),
                    small > 0 ? (double(big) - double(small)) / double(small) * 100.0 : 0.0);
    }
    for (const Case& c : kCases) {
        const std::string key = std::to_string(c.group) + "-" + std::to_string(c.report);
        const std::string engine = "BM_TransactionReport/" + key, plain = "BM_PlainTransactions/" + key;
        benchmark::RegisterBenchmark(engine.c_str(), [=](benchmark::State& state) {
            BM_Report(state, c.group, c.report, engine);
        })->Unit(benchmark::kMillisecond)->MinTime(1.0);
        benchmark::RegisterBenchmark(plain.c_str(), [=](benchmark::State& state) {
            BM_Plain(state, c.oneRegister, plain);
        })->Unit(benchmark::kMillisecond)->MinTime(1.0);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%-58s %10s %10s %10s %10s %7s %7s\n", "report", "wall ms", "cpu ms", "plain wall", "plain cpu",
                "wall x", "cpu x");
    for (const Case& c : kCases) {
        const std::string key = std::to_string(c.group) + "-" + std::to_string(c.report);
        const auto e = Costs().find("BM_TransactionReport/" + key), b = Costs().find("BM_PlainTransactions/" + key);
        if (e == Costs().end() || b == Costs().end()) continue;
        std::printf("%-58s %10.3f %10.3f %10.3f %10.3f %7.1f %7.1f\n", c.name, e->second.wallMs, e->second.cpuMs,
                    b->second.wallMs, b->second.cpuMs, e->second.wallMs / b->second.wallMs,
                    e->second.cpuMs / b->second.cpuMs);
    }
    return 0;
}
