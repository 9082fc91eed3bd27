// Generating large books: N entities x M transactions into a fresh SQLite file, beside the cost of one plain
// SQLite insert pass over the same number of transaction and distribution rows (the floor any generator pays).
// The ratio generate / plain is the figure that counts.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include "generator/BookDatabase.h"
#include "generator/LargeBooks.h"

namespace {

constexpr int kEntities = 10;

struct Counts {
    qint64 transactions = 0, distributions = 0;
};

Counts Generate(const QString& file, qint64 perEntity) {
    Counts c;
    {
        books::BookTarget t;
        t.sqliteFile = file;
        QSqlDatabase db = books::CreateFreshDatabase(t, QStringLiteral("bench_generate"));
        books::BeginFastWrites(db);
        books::LargeBooksOptions o;
        o.entities = kEntities;
        o.transactionsPerEntity = perEntity;
        c.transactions = books::WriteLargeBooks(db, o);
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT COUNT(*) FROM Distributions"));
        q.next();
        c.distributions = q.value(0).toLongLong();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_generate"));
    return c;
}

void BM_GenerateBooks(benchmark::State& state) {
    const qint64 perEntity = state.range(0) / kEntities;
    Counts c;
    for (auto _ : state) {
        QTemporaryDir dir;
        c = Generate(dir.filePath(QStringLiteral("big.mdb")), perEntity);
    }
    state.counters["transactions"] = double(c.transactions);
    state.counters["rows/s"] = benchmark::Counter(double(c.transactions + c.distributions) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
}

// The same number of Transactions and Distributions rows, inserted with one prepared statement each, in one
// transaction, with the generator's pragmas: no computation, no balances, no other tables.
void BM_PlainSqliteInsertPass(benchmark::State& state) {
    const qint64 transactions = state.range(0);
    const qint64 distributions = transactions * 64 / 100;  // the generator writes about 0.64 lines a transaction
    for (auto _ : state) {
        QTemporaryDir dir;
        {
            books::BookTarget t;
            t.sqliteFile = dir.filePath(QStringLiteral("plain.mdb"));
            QSqlDatabase db = books::CreateFreshDatabase(t, QStringLiteral("bench_plain"));
            books::BeginFastWrites(db);
            db.transaction();
            QSqlQuery tq(db), dq(db);
            tq.prepare(QStringLiteral("INSERT INTO Transactions VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
            dq.prepare(QStringLiteral("INSERT INTO Distributions VALUES (?,?,?,?,?,?,?,?,?,?)"));
            for (qint64 i = 0; i < transactions; ++i) {
                const QVariant values[14] = {1, i + 1, 2006, 1, 2, 0, 0, QStringLiteral("2006-01-01"), 2, 12.34,
                                             QStringLiteral("$"), 20, 0, 0};
                for (int c = 0; c < 14; ++c) tq.bindValue(c, values[c]);
                tq.exec();
            }
            for (qint64 i = 0; i < distributions; ++i) {
                const QVariant values[10] = {1, i + 1, 2006, i + 1, 1, 20, QVariant(), 12.34, QStringLiteral("$"), 0};
                for (int c = 0; c < 10; ++c) dq.bindValue(c, values[c]);
                dq.exec();
            }
            db.commit();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench_plain"));
    }
    state.counters["rows/s"] = benchmark::Counter(double(transactions + distributions) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_GenerateBooks)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlainSqliteInsertPass)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
