// The return-on-investment reports "Security Performance Summary" (10-1) and "Security Growth vs. Indexes" (10-3) of
// one entity of large generated books with security lots (orbisk-books large --lots), and the "Consolidated
// Security Performance Summary" (10-5) of the family of twenty, over January to December, run the way the
// selection window's Screen button runs them, beside one plain SQLite pass over the rows the reports need: the
// Accounts, this year's Balances rows, and the year's Transactions and Distributions rows of the entity, or of the
// family's twenty entities (every column read into the value it becomes). At the end a table gives wall and CPU
// time and the ratio to the plain pass.
//
//   build/bench/returns [--benchmark_filter=...]
//   RETURNS_TRANSACTIONS=2000 RETURNS_LOTS=400 change the books.
#include <benchmark/benchmark.h>

#include "BenchBooks.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>

namespace {

using namespace bench;

ReportBooks& returnBooks() {
    static ReportBooks* b = new ReportBooks({.entities = 20,
                                             .transactionsPerEntity = EnvInt("RETURNS_TRANSACTIONS", 2000),
                                             .lots = EnvInt("RETURNS_LOTS", 400)});
    return *b;
}

bool RunReturn(int report, bool family) {
    GLOBAL.ICommon[99] = 1;
    GLOBAL.ICommon[100] = kYear;
    GLOBAL.ICommon[101] = 12;
    GLOBAL.ICommon[102] = kYear;
    return RunOne(10, report, family);
}

// entities: the rows of entity 1 alone (1), or of the family's twenty.
void BM_PlainRows(benchmark::State& state, const std::string& key, int entities) {
    ReportBooks& b = returnBooks();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_plain"));
        db.setDatabaseName(b.file);
        db.open();
        qint64 rows = 0;
        double sum = 0;
        auto read = [&](const QString& sql) { ReadEveryValue(db, sql, rows, sum); };
        Timed(state, key, [&] {
            rows = 0;
            for (int e = 1; e <= entities; ++e) {
                read(QStringLiteral("SELECT * FROM Accounts WHERE Entity_No = %1 ORDER BY Account_No").arg(e));
                read(QStringLiteral("SELECT * FROM Balances WHERE Entity_No = %1 AND Yr = %2 ORDER BY Account_No")
                         .arg(e)
                         .arg(kYear));
                read(QStringLiteral("SELECT * FROM Transactions WHERE Entity_No = %1 AND Yr = %2 ORDER BY Trans_No")
                         .arg(e)
                         .arg(kYear));
                read(QStringLiteral("SELECT * FROM Distributions WHERE Entity_No = %1 AND Yr = %2 ORDER BY Trans_No")
                         .arg(e)
                         .arg(kYear));
            }
            benchmark::DoNotOptimize(sum);
        });
        state.counters["rows"] = double(rows);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_plain"));
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    const struct {
        int report;
        bool family;
        std::string key, text;
    } runs[] = {{1, false, "BM_Report/10-1", "security performance summary (10-1), one entity"},
                {3, false, "BM_Report/10-3", "security growth vs. indexes (10-3), one entity"},
                {5, true, "BM_Report/10-5", "consolidated summary (10-5), family of 20"}};
    const std::string plain = "BM_PlainRows/entity", plainFamily = "BM_PlainRows/family";
    for (const auto& r : runs) {
        benchmark::RegisterBenchmark(r.key.c_str(), [=](benchmark::State& state) {
            ReportBooks& b = returnBooks();
            Prepare(b);
            bool complete = false;
            Timed(state, r.key, [&] { complete = RunReturn(r.report, r.family); });
            state.counters["rows"] = double(report::Grid().rows());
            if (!complete) state.SetLabel("no complete report");
        })->Unit(benchmark::kMillisecond)->MinTime(1.0);
    }
    benchmark::RegisterBenchmark(plain.c_str(), [=](benchmark::State& state) { BM_PlainRows(state, plain, 1); })
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
    benchmark::RegisterBenchmark(plainFamily.c_str(), [=](benchmark::State& state) {
        BM_PlainRows(state, plainFamily, 20);
    })->Unit(benchmark::kMillisecond)->MinTime(1.0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\n%-52s %10s %10s %10s %10s %7s %7s\n", "report", "wall ms", "cpu ms", "plain wall", "plain cpu",
                "wall x", "cpu x");
    for (const auto& r : runs) {
        const auto e = Costs().find(r.key);
        const auto p = Costs().find(r.family ? plainFamily : plain);
        if (e == Costs().end() || p == Costs().end()) continue;
        std::printf("%-52s %10.3f %10.3f %10.3f %10.3f %7.1f %7.1f\n", r.text.c_str(), e->second.wallMs,
                    e->second.cpuMs, p->second.wallMs, p->second.cpuMs, e->second.wallMs / p->second.wallMs,
                    e->second.cpuMs / p->second.cpuMs);
    }
    return 0;
}
