// A report's cost beside the rows it does not read: the statement of financial condition (2-11) of one entity for
// December 2008, run the way the selection window's Screen button runs it, on books of 10,000, 100,000 and 1,000,000
// transactions, beside one plain SQLite pass over the Balances rows it reads (the year's rows of the entity, every
// column read as a number and summed). The balance sheet reads no transaction, so its cost should not grow with them.
// "2-11" is a run on books already read once (the program's state as a later run finds it: in this process or, for
// a new process, in the program folder's records); "2-11 first" forgets what earlier runs found of the books (the
// years the entity's rows are stored for, which passes over all of its rows once) before every run.
//
//   build/bench/balance_sheet_rows [--benchmark_filter=...]
//   BALANCE_SHEET_ROWS_SIZES=10000,100000 changes the books' sizes (transactions of the one entity).
#include <benchmark/benchmark.h>

#include "BenchBooks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

#include "db/BooksPagesCheck.h"

namespace {

using namespace bench;

std::vector<qint64> Sizes() {
    std::vector<qint64> sizes;
    for (const QString& part : qEnvironmentVariable("BALANCE_SHEET_ROWS_SIZES").split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (const qint64 n = part.trimmed().toLongLong(); n > 0) sizes.push_back(n);
    if (sizes.empty()) sizes = {10000, 100000, 1000000};
    return sizes;
}

// The books of one size, written when one of their cases first runs.
ReportBooks& BooksOf(qint64 transactions) {
    static std::map<qint64, std::unique_ptr<ReportBooks>> books;
    auto& b = books[transactions];
    if (!b) b = std::make_unique<ReportBooks>(books::LargeBooksOptions{.entities = 1, .transactionsPerEntity = transactions});
    return *b;
}

void BM_PlainBalances(benchmark::State& state, qint64 transactions, std::string key) {
    ReportBooks& b = BooksOf(transactions);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(b.file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the books");
        sqlite3_close(db);
        return;
    }
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM Balances WHERE Entity_No = 1 AND Yr = ?1 ORDER BY Account_No", -1,
                       &statement, nullptr);
    double sum = 0;
    qint64 rows = 0;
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

void BM_BalanceSheet(benchmark::State& state, qint64 transactions, bool forget, std::string key) {
    ReportBooks& b = BooksOf(transactions);
    Prepare(b);
    RunOne(2, 11, false);  // the books' own check (its result remembered) is no part of what is measured
    bool complete = false;
    const QString facts = QDir(b.dir.path()).filePath(QLatin1String(db::kBooksFactsFileName));
    Timed(state, key, [&] {
        if (forget) {
            db::ForgetCheckedBooks();
            QFile::remove(facts);
        }
        complete = RunOne(2, 11, false);
    });
    state.counters["rows"] = double(report::Grid().rows());
    if (!complete) state.SetLabel("no complete report");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::vector<qint64> sizes = Sizes();
    for (const qint64 n : sizes) {
        const std::string size = std::to_string(n);
        const std::string report = "2-11/" + size, first = "2-11 first/" + size, plain = "plain/" + size;
        benchmark::RegisterBenchmark(report.c_str(), [=](benchmark::State& s) { BM_BalanceSheet(s, n, false, report); })
            ->Unit(benchmark::kMillisecond)->MinTime(1.0);
        benchmark::RegisterBenchmark(first.c_str(), [=](benchmark::State& s) { BM_BalanceSheet(s, n, true, first); })
            ->Unit(benchmark::kMillisecond)->MinTime(1.0);
        benchmark::RegisterBenchmark(plain.c_str(), [=](benchmark::State& s) { BM_PlainBalances(s, n, plain); })
            ->Unit(benchmark::kMillisecond)->MinTime(1.0);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%-14s %10s %10s %10s %10s %10s %7s %7s\n", "transactions", "2-11 cpu", "first cpu", "plain cpu",
                "2-11 wall", "first wall", "2-11 x", "first x");
    for (const qint64 n : sizes) {
        const std::string size = std::to_string(n);
        const auto r = Costs().find("2-11/" + size), f = Costs().find("2-11 first/" + size),
                   p = Costs().find("plain/" + size);
        if (r == Costs().end() || f == Costs().end() || p == Costs().end()) continue;
        std::printf("%-14s %10.3f %10.3f %10.3f %10.3f %10.3f %7.1f %7.1f\n", size.c_str(), r->second.cpuMs,
                    f->second.cpuMs, p->second.cpuMs, r->second.wallMs, f->second.wallMs,
                    r->second.cpuMs / p->second.cpuMs, f->second.cpuMs / p->second.cpuMs);
    }
    return 0;
}
