// Statements of large generated books run the way the selection window's Screen button runs them (the report run
// loop, the entity's settings, the chart index, the accounts and their periods, the builder, the grid), each
// beside one plain SQLite pass over the Balances rows the report needs (the library's prepared statement, every
// column read as a number and summed): the floor of what the report must cost. The program runs as a GUI
// application on the offscreen platform, as the report runner does, so text widths are measured as they are there.
// At the end a table gives wall and CPU time of both and their ratio, the figure that counts.
// The "first" columns give the same run with no prepared statement kept from the run before (the program keeps
// them between runs; a first run after a start prepares each one).
//
//   build/bench/statements [--benchmark_filter=...]
//   STATEMENTS_ENTITIES=20 STATEMENTS_TRANSACTIONS=2000 (per entity) change the books.
// The cases marked "one entity of 400+ accounts" run on books of their own: 5 entities of 2000 transactions, each
// with 400 more accounts (STATEMENTS_EXTRA_ACCOUNTS changes that number), as real books of a household have.
#include <benchmark/benchmark.h>

#include "BenchBooks.h"

#include <QGuiApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QThread>
#include <QVariant>
#include <cstdio>
#include <sqlite3.h>
#include <ctime>
#include <map>
#include <string>

#include "app/CommonArea.h"
#include "db/SqlConnection.h"
#include "generator/BookDatabase.h"
#include "generator/LargeBooks.h"
#include "output/gui/GuiServices.h"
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

struct Books : ReportBooks {
    int extraAccounts;
    Books(int entityCount, qint64 transactions, int extra)
        : ReportBooks({.entities = entityCount, .transactionsPerEntity = transactions, .extraAccounts = extra}),
          extraAccounts(extra) {}
};

Books& books() {
    static Books b(EnvInt("STATEMENTS_ENTITIES", 20), EnvInt("STATEMENTS_TRANSACTIONS", 2000), 0);
    return b;
}

// Books whose entities have a chart of real size: a few hundred accounts, most of them with activity.
Books& bigChartBooks() {
    static Books b(5, 2000, EnvInt("STATEMENTS_EXTRA_ACCOUNTS", 400));
    return b;
}

Books* DefaultBooksOf() { return &books(); }
Books* BigChartBooksOf() { return &bigChartBooks(); }

// The floor: the Balances rows of the entities of the run for the year (and the year before, which the
// statements' loading reads for the opening figures of the 12-month layouts), read through the SQLite library
// itself: one prepared statement, every column of every row read as a number and summed.
void BM_PlainBalances(benchmark::State& state, Books* b, int entities, bool withLastYear, std::string key) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(b->file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the books");
        sqlite3_close(db);
        return;
    }
    const char* sql = withLastYear
                          ? "SELECT * FROM Balances WHERE Entity_No = ?1 AND Yr >= ?2 - 1 ORDER BY Account_No"
                          : "SELECT * FROM Balances WHERE Entity_No = ?1 AND Yr = ?2 ORDER BY Account_No";
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    qint64 rows = 0;
    double sum = 0;
    Timed(state, key, [&] {
        rows = 0;
        for (int e = 1; e <= entities; ++e) {
            sqlite3_bind_int(statement, 1, e);
            sqlite3_bind_int(statement, 2, kYear);
            const int columns = sqlite3_column_count(statement);
            while (sqlite3_step(statement) == SQLITE_ROW) {
                for (int c = 0; c < columns; ++c) sum += sqlite3_column_double(statement, c);
                ++rows;
            }
            sqlite3_reset(statement);
        }
        benchmark::DoNotOptimize(sum);
    });
    state.counters["rows"] = double(rows);
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

struct Pair {
    const char* name;
    int group, report;
    bool family;
    int entities;
    bool lastYear;
    bool bigChart = false;
    std::string label() const {
        return bigChart ? std::string(name) + ", one entity of " + std::to_string(bigChartBooks().extraAccounts) +
                              "+ accounts"
                        : std::string(name);
    }
    std::string key() const {
        return std::to_string(group) + "-" + std::to_string(report) + (bigChart ? "/big-chart" : "");
    }
};

const Pair kPairs[] = {
    {"balance sheet analysis (2-13), one entity", 2, 13, false, 1, false},
    {"income statement (1-4), one entity", 1, 4, false, 1, false},
    {"12 month income statement (1-8), one entity", 1, 8, false, 1, true},
    {"consolidated summary balance sheet (2-31), family of 20", 2, 31, true, 20, false},
    {"balance sheet analysis (2-13)", 2, 13, false, 1, false, true},
    {"income statement (1-4)", 1, 4, false, 1, false, true},
    {"12 month income statement (1-8)", 1, 8, false, 1, true, true},
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program as it runs: a GUI application (fonts, text widths) on the offscreen platform.
    QGuiApplication app(argc, argv);
    output::InstallGuiServices();
    for (const Pair& p : kPairs) {
        // The big-chart books are written only when one of their cases runs.
        Books* (*which)() = p.bigChart ? BigChartBooksOf : DefaultBooksOf;
        const std::string engine = "BM_Statement/" + p.key(), plain = "BM_PlainBalances/" + p.key();
        const std::string first = "BM_StatementFirstRun/" + p.key();
        benchmark::RegisterBenchmark(engine.c_str(), [=, &p](benchmark::State& state) {
            BM_Statement(state, which(), p.group, p.report, p.family, false, engine);
        })->Unit(benchmark::kMillisecond)->MinTime(1.0);
        benchmark::RegisterBenchmark(first.c_str(), [=, &p](benchmark::State& state) {
            BM_Statement(state, which(), p.group, p.report, p.family, true, first);
        })->Unit(benchmark::kMillisecond)->MinTime(1.0);
        benchmark::RegisterBenchmark(plain.c_str(), [=, &p](benchmark::State& state) {
            BM_PlainBalances(state, which(), p.entities, p.lastYear, plain);
        })->Unit(benchmark::kMillisecond)->MinTime(1.0);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // "first run" columns: the same report with no statement kept from the run before.
    std::printf("\n%-64s %10s %10s %10s %10s %7s %7s %10s %7s\n", "report", "wall ms", "cpu ms", "plain wall",
                "plain cpu", "wall x", "cpu x", "first cpu", "first x");
    for (const Pair& p : kPairs) {
        const std::string key = p.key();
        const auto e = Costs().find("BM_Statement/" + key), b = Costs().find("BM_PlainBalances/" + key);
        if (e == Costs().end() || b == Costs().end()) continue;
        const auto f = Costs().find("BM_StatementFirstRun/" + key);
        const double firstCpu = f == Costs().end() ? 0 : f->second.cpuMs;
        std::printf("%-64s %10.3f %10.3f %10.3f %10.3f %7.1f %7.1f %10.3f %7.1f\n", p.label().c_str(), e->second.wallMs,
                    e->second.cpuMs, b->second.wallMs, b->second.cpuMs, e->second.wallMs / b->second.wallMs,
                    e->second.cpuMs / b->second.cpuMs, firstCpu, firstCpu / b->second.cpuMs);
    }
    return 0;
}
