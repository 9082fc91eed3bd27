// Investment reports of large generated books with security lots (orbisk-books large --lots), run the way the
// selection window's Screen button runs them, each beside one plain SQLite pass over the rows the report needs: the
// Accounts and this year's Balances rows of the entities of the run, and for the portfolio activity also the year's
// transactions with their lines and investment memos (every column read into the value it becomes). At the end a
// table gives wall and CPU time of both and their ratio, the figure that counts.
//
//   build/bench/investments [--benchmark_filter=...]
//   INVESTMENTS_ENTITIES=20 INVESTMENTS_TRANSACTIONS=2000 (per entity) INVESTMENTS_LOTS=200 change the books.
#include <benchmark/benchmark.h>

#include "BenchBooks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>
#include <QVariant>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>

#include "app/CommonArea.h"
#include "db/SqlConnection.h"
#include "generator/BookDatabase.h"
#include "generator/LargeBooks.h"
#include "platform/ReportGrid.h"
#include "platform/ScriptedUiService.h"
#include "platform/SqliteRows.h"
#include "platform/UiService.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"
#include "report/ReportLists.h"
#include "report/ReportRun.h"

namespace {

using namespace bench;

ReportBooks& lotBooks() {
    static ReportBooks b({.entities = EnvInt("INVESTMENTS_ENTITIES", 20),
                          .transactionsPerEntity = EnvInt("INVESTMENTS_TRANSACTIONS", 2000),
                          .lots = EnvInt("INVESTMENTS_LOTS", 200)});
    return b;
}

// The floor: the Accounts and this year's Balances rows of the entities of the run and, with transactions, the
// year's transactions of the months up to the as-of month joined with their lines and memos, every column read once.
void BM_PlainRows(benchmark::State& state, ReportBooks* b, int entities, bool withTransactions, std::string key) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_plain"));
        db.setDatabaseName(b->file);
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
                if (withTransactions)
                    read(QStringLiteral("SELECT * FROM (Transactions t INNER JOIN Memos m ON t.Entity_No = m.Entity_No "
                                        "AND t.InvMemo_No = m.Memo_No AND t.Yr = m.Yr) INNER JOIN Distributions d ON "
                                        "d.Entity_No = t.Entity_No AND d.Yr = t.Yr AND d.Trans_No = t.Trans_No WHERE "
                                        "t.Entity_No = %1 AND t.Yr = %2 AND t.Mth <= %3 AND d.Account_No > 0")
                             .arg(e)
                             .arg(kYear)
                             .arg(kMonth));
            }
            benchmark::DoNotOptimize(sum);
        });
        state.counters["rows"] = double(rows);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_plain"));
}

struct Pair {
    const char* name;
    int group, report;
    bool family;
    int entities;
    bool transactions;
    std::string key() const { return std::to_string(group) + "-" + std::to_string(report); }
};

const Pair kPairs[] = {
    {"all marketable security positions (4-4), one entity", 4, 4, false, 1, false},
    {"portfolio activity (4-19), one entity", 4, 19, false, 1, true},
    {"combined investment portfolio summary (4-25), family of 20", 4, 25, true, 20, false},
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    for (const Pair& p : kPairs) {
        const std::string engine = "BM_Report/" + p.key(), plain = "BM_PlainRows/" + p.key();
        benchmark::RegisterBenchmark(engine.c_str(), [=, &p](benchmark::State& state) {
            BM_Statement(state, &lotBooks(), p.group, p.report, p.family, false, engine);
        })->Unit(benchmark::kMillisecond)->MinTime(1.0);
        benchmark::RegisterBenchmark(plain.c_str(), [=, &p](benchmark::State& state) {
            BM_PlainRows(state, &lotBooks(), p.entities, p.transactions, plain);
        })->Unit(benchmark::kMillisecond)->MinTime(1.0);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%-64s %10s %10s %10s %10s %7s %7s\n", "report", "wall ms", "cpu ms", "plain wall", "plain cpu",
                "wall x", "cpu x");
    for (const Pair& p : kPairs) {
        const auto e = Costs().find("BM_Report/" + p.key()), b = Costs().find("BM_PlainRows/" + p.key());
        if (e == Costs().end() || b == Costs().end()) continue;
        std::printf("%-64s %10.3f %10.3f %10.3f %10.3f %7.1f %7.1f\n", p.name, e->second.wallMs, e->second.cpuMs,
                    b->second.wallMs, b->second.cpuMs, e->second.wallMs / b->second.wallMs,
                    e->second.cpuMs / b->second.cpuMs);
    }
    return 0;
}
