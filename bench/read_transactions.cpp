// Reading all transactions with their lines of one entity-year of large generated books through the ledger
// modules (the month-range query with lines, the transaction and line readers, amounts into cents), beside one
// plain SQLite pass over the same statement reading the same columns. The ratio modules / plain is the figure that
// counts.
#include <benchmark/benchmark.h>

#include "BenchBooks.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <cmath>

#include "app/CommonArea.h"
#include "db/SqlConnection.h"
#include "generator/BookDatabase.h"
#include "generator/LargeBooks.h"
#include "ledger/DistributionsTable.h"
#include "ledger/TransactionsTable.h"
#include "platform/ScriptedUiService.h"
#include "platform/UiService.h"

namespace {

constexpr int kEntities = 4;
constexpr qint64 kPerEntity = 300000;  // over three years: about 100,000 transactions in one entity-year
// Both passes take entity and year from these two constants, one through GLOBAL and the other
// through the SQL text, so they stay on the same rows when a value changes.
constexpr int kEntity = 2;
constexpr int kYear = 2007;

// The constructor also sets the two environment variables for the whole process, so it has to run
// before any code that reads them. The folder lasts as long as this object.
struct Books {
    QTemporaryDir dir;
    QString file;
    Books() {
        books::LargeBooksOptions o;
        o.entities = kEntities;
        o.transactionsPerEntity = kPerEntity;
        file = bench::WriteBenchBooks(dir.path(), o);
        qputenv("ORBISK_HOME", dir.path().toUtf8());
        qputenv("ORBISK_WINDIR", dir.path().toUtf8());
    }
};

// Built on the first call and then shared, so either benchmark can run alone under a filter and
// the books are generated once.
Books& books() {
    static Books b;
    return b;
}

// Amounts are sums of whole cents, which a double holds exactly up to 2^53.
struct Totals {
    qint64 rows = 0, transactions = 0, lines = 0;
    double cents = 0, lineCents = 0;
};

// Entity and year are not arguments of the query call, so GLOBAL must be set before it.
Totals readThroughModules() {
    Totals totals;
    GLOBAL.IEntityNo = kEntity;
    GLOBAL.IYear = kYear;
    platform::RecordSetPtr rs;
    int found = 0;
    ledger::transactions::TRNSQLMonthRangeExistWithDis(1, 12, 0, 0, rs, found);
    long current = -1;
    int line = 0;
    while (found && !rs->eof()) {
        ledger::transactions::TransactionFields t;
        ledger::transactions::TRNSQLReadFromRS(rs, t, found, -1);
        // The join repeats a transaction on each of its lines: one with three lines gives three
        // rows but adds its amount once. This relies on the rows of a transaction being adjacent.
        if (t.transNo != current) {
            current = t.transNo;
            line = 0;
            ++totals.transactions;
            totals.cents += t.amount;
        }
        if (t.disNo != 0) {
            long account = 0, disPtr = 0;
            QString memo;
            double amount = 0;
            // The line number passed is counted here from 1 within each transaction, not taken
            // from the row.
            ledger::distributions::DISSQLReadFromJoinRS(rs, 0, account, memo, amount, disPtr, t.transNo, ++line, -1);
            ++totals.lines;
            totals.lineCents += amount;
        }
        ++totals.rows;
        rs->MoveNext();
    }
    ledger::transactions::TRNSQLCloseRS(rs);
    return totals;
}

// The conditions on d stand in the ON clause, so a transaction without lines still gives one row;
// in the WHERE clause they would drop it. Both arg calls apply to the last literal alone, not to
// the column lists.
QString withLinesStatement() {
    return QStringLiteral("SELECT ") + ledger::transactions::TRNAliasedColumns() + QStringLiteral(",") +
           ledger::distributions::DISAliasedColumns() +
           QStringLiteral(" FROM Transactions t LEFT JOIN Distributions d ON ( t.Trans_No=d.Trans_No AND d.Entity_No = "
                          "%1 AND d.Yr = %2 AND d.Line_No > 0 ) WHERE t.Entity_No = %1 AND t.Mth >= 1 AND t.Mth <= 12 "
                          "AND t.Yr = %2 ORDER BY t.Mth, t.Trans_No, d.Line_No")
               .arg(kEntity)
               .arg(kYear);
}

// The floor: the same statement on a plain connection, each column read once into the value it becomes.
Totals readPlain(QSqlDatabase& db) {
    Totals totals;
    QSqlQuery q(db);
    // Has to precede exec to take effect; it lets the driver skip caching rows already passed.
    q.setForwardOnly(true);
    q.exec(withLinesStatement());
    long current = -1;
    while (q.next()) {
        // Columns are read by position, so a change to either aliased column list shifts the
        // indexes used below.
        const long transNo = q.value(1).toInt();
        // A store to a volatile must be carried out, so the converted values are not discarded as
        // unused.
        volatile int year = q.value(2).toInt();
        volatile int mth = q.value(3).toInt();
        volatile long journal = q.value(4).toInt();
        volatile long check = q.value(5).toInt();
        volatile long payee = q.value(6).toInt();
        // Only the date part is parsed: "2007-03-05 00:00:00" becomes "2007-03-05".
        const QDate date = QDate::fromString(q.value(7).toString().left(10), QStringLiteral("yyyy-MM-dd"));
        volatile int status = q.value(8).toInt();
        // Rounding is needed because 0.29 * 100 gives 28.999999999999996, which must count as 29
        // cents.
        const double amount = std::nearbyint(q.value(9).toDouble() * 100);
        volatile long account = q.value(11).toInt();
        const long disNo = q.value(12).toInt();
        volatile long memoNo = q.value(13).toInt();
        (void)year, (void)mth, (void)journal, (void)check, (void)payee, (void)status, (void)account, (void)memoNo;
        benchmark::DoNotOptimize(date);
        if (transNo != current) {
            current = transNo;
            ++totals.transactions;
            totals.cents += amount;
        }
        // A transaction without lines has NULL here, which toInt turns into 0: the row counts, but
        // no line does.
        if (disNo != 0) {
            volatile long lineTrans = q.value(17).toInt();
            volatile long lineYear = q.value(16).toInt();
            volatile long lineNo = q.value(18).toInt();
            volatile long lineAccount = q.value(19).toInt();
            const QString memo = q.value(20).toString().trimmed();
            const double lineAmount = std::nearbyint(q.value(21).toDouble() * 100);
            volatile long disPtr = q.value(23).toInt();
            (void)lineTrans, (void)lineYear, (void)lineNo, (void)lineAccount, (void)disPtr;
            benchmark::DoNotOptimize(memo);
            ++totals.lines;
            totals.lineCents += lineAmount;
        }
        ++totals.rows;
    }
    return totals;
}

void BM_ReadTransactionsThroughModules(benchmark::State& state) {
    // Setup stays ahead of the state loop, so generating the books and connecting are not timed.
    books();
    platform::setUi(std::make_unique<platform::ScriptedUiService>());
    db::EnsureConnected();
    Totals totals;
    for (auto _ : state) totals = readThroughModules();
    state.counters["rows"] = double(totals.rows);
    state.counters["transactions"] = double(totals.transactions);
    state.counters["lines"] = double(totals.lines);
    state.counters["cents"] = totals.cents;
    // A rate counter is divided by the measured time of all iterations, so the rows of one pass
    // are multiplied by their number: 1,000 rows in 20 passes over 2 seconds give 10,000 rows/s.
    state.counters["rows/s"] = benchmark::Counter(double(totals.rows) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_PlainSqlitePass(benchmark::State& state) {
    {
        // The inner block ends the life of this handle before removeDatabase, which requires that
        // no handle to the connection remains in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_plain"));
        db.setDatabaseName(books().file);
        db.open();
        Totals totals;
        for (auto _ : state) totals = readPlain(db);
        state.counters["rows"] = double(totals.rows);
        state.counters["transactions"] = double(totals.transactions);
        state.counters["lines"] = double(totals.lines);
        state.counters["cents"] = totals.cents;
        state.counters["rows/s"] =
            benchmark::Counter(double(totals.rows) * state.iterations(), benchmark::Counter::kIsRate);
        db.close();
    }
    // The library may call this function several times while it settles the iteration count, and
    // each call adds the connection name afresh.
    QSqlDatabase::removeDatabase(QStringLiteral("bench_plain"));
}

}  // namespace

BENCHMARK(BM_ReadTransactionsThroughModules)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlainSqlitePass)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
    // Qt needs the application object before it loads the SQL driver plugin.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
