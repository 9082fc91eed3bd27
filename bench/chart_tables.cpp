// Reading the payee side of large books through the table modules, beside one plain SQLite pass over the same
// statement (the floor any reader pays): the transactions of a year grouped by payee, and the payee list with every
// payee's automatic-entry lines taken from one joined record set. The ratio module / plain is the figure that counts.
#include <benchmark/benchmark.h>

#include "BenchBooks.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include "app/CommonArea.h"
#include "chart/ChartIndexTable.h"
#include "chart/PayeeIndexTable.h"
#include "chart/PayeeTable.h"
#include "db/SqlConnection.h"
#include "generator/BookDatabase.h"
#include "generator/LargeBooks.h"

namespace {

constexpr qint64 kTransactions = 200000;

// The order in the constructor matters. The folder is named in the environment and the books are
// written before the program connects, and the entity is set after ResetCommonArea, which starts
// the program state afresh.
struct Books {
    QTemporaryDir dir;
    QString file;
    Books() {
        qputenv("ORBISK_HOME", dir.path().toUtf8());
        qputenv("ORBISK_WINDIR", dir.path().toUtf8());
        books::LargeBooksOptions o;
        o.entities = 1;
        o.transactionsPerEntity = kTransactions;
        file = bench::WriteBenchBooks(dir.path(), o);
        ResetCommonArea();
        db::EnsureConnected();
        GLOBAL.IEntityNo = 1;
    }
};

// Built on the first call. Every benchmark calls this before its loop, so writing the books never
// falls into a measured time.
Books& books() {
    static Books b;
    return b;
}

// Reads every field of every row, as a report engine would.
double walk(const platform::RecordSetPtr& rs) {
    double sum = 0;
    for (rs->MoveFirst(); !rs->eof(); rs->MoveNext())
        for (int i = 0; i < rs->fieldCount(); ++i) sum += rs->Field(i).toDouble();
    return sum;
}

// Uses the program's own connection, so the floor and the table modules read through the same one.
// The statement is prepared anew in every pass, and that is counted. Text that is no number adds 0
// to the sum.
double plainPass(const QString& sql) {
    QSqlDatabase db = GLOBAL.SQL.DBConnection.database();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.exec(sql);
    double sum = 0;
    const int columns = q.record().count();
    while (q.next())
        for (int i = 0; i < columns; ++i) sum += q.value(i).toDouble();
    return sum;
}

void BM_PayeeTransactionsOfAYear(benchmark::State& state) {
    books();
    long rows = 0;
    for (auto _ : state) {
        platform::RecordSetPtr rs;
        // The year and months must match those given to PayeeTransactionsSql in the plain pass
        // below, whose first argument is the entity set in Books; otherwise the two would read
        // different rows.
        chart::payee_index::OpenPayeeTransactions(rs, 2007, 1, 12);
        benchmark::DoNotOptimize(walk(rs));
        rows = rs->RecordCount();
        rs->Close();
    }
    state.counters["rows"] = double(rows);
}

void BM_PlainPayeeTransactionsPass(benchmark::State& state) {
    books();
    const QString sql = chart::payee_index::PayeeTransactionsSql(1, 2007, 1, 12);
    for (auto _ : state) benchmark::DoNotOptimize(plainPass(sql));
}

void BM_PayeeListWithAutomaticEntries(benchmark::State& state) {
    books();
    long payees = 0;
    for (auto _ : state) {
        platform::RecordSetPtr join;
        chart::payees::OpenPayeesWithAutomaticEntries(join);
        chart::payee_index::LoadPayeeIndex();
        // Slot 0 of the index holds the count and the payee numbers start at slot 1, so with three
        // payees the loop reads slots 1 to 3.
        payees = GLOBAL.lPayIdx[0];
        GLOBAL.IPayReadAE = 1;
        for (long i = 1; i <= payees; ++i) {
            // The payee's number goes into the shared state before each read, while the one joined
            // record set stays open for the whole loop.
            GLOBAL.lPayNo = GLOBAL.lPayIdx[size_t(i)];
            chart::payees::PAYSQLRead(join, 0);
        }
        join->Close();
    }
    state.counters["payees"] = double(payees);
}

void BM_PlainPayeeListPass(benchmark::State& state) {
    books();
    const QString sql = chart::payees::PayeesWithAutomaticEntriesSql(1);
    for (auto _ : state) benchmark::DoNotOptimize(plainPass(sql));
}

// This case has no plain pass beside it. The counter is taken from slot 0 after the last load.
void BM_ChartIndexLoad(benchmark::State& state) {
    books();
    for (auto _ : state) chart::chart_index::LoadCOAIndex();
    state.counters["entries"] = double(GLOBAL.lCOAIdxCode[0]);
}

}  // namespace

// Each module case is followed by its floor in the same unit, so the ratio can be read from
// neighbouring lines. The index load alone is given in microseconds.
BENCHMARK(BM_PayeeTransactionsOfAYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPayeeTransactionsPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PayeeListWithAutomaticEntries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPayeeListPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartIndexLoad)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Done while the application object still exists and before the static Books, destroyed after
    // main returns, removes its folder.
    ResetCommonArea();
    return 0;
}
