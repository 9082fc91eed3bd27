// The asset-allocation report "Marketable Security Allocation Data Output" (11-1) of one entity of large generated books with
// security lots (orbisk-books large --lots), run the way the selection window's Screen button runs it, beside one
// plain SQLite pass over the rows the report needs: the entity's Accounts and this year's Balances rows and the
// Securities rows of the two reference files (every column read into the value it becomes). The reference files
// describe every security description of the books, their sectors taken in turn. At the end a table gives wall and
// CPU time of both and their ratio, the figure that counts.
//
//   build/bench/allocation [--benchmark_filter=...]
//   ALLOCATION_TRANSACTIONS=2000 ALLOCATION_LOTS=400 change the books.
#include <benchmark/benchmark.h>

#include "BenchBooks.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>

#include "db/SchemaDdl.h"

namespace {

using namespace bench;

// Runs the statements one by one in the order given, then adds one Securities row per ticker.
// SQLite creates the file on opening when it does not exist, so the same function makes a
// reference file from nothing. With no tickers the insert loop does nothing and only the
// statements take effect.
void RunSql(const QString& file, const QStringList& statements, const QStringList& tickers = {}) {
    const QString name = QStringLiteral("bench_reference");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.open();
        QSqlQuery q(db);
        for (const QString& s : statements) q.exec(s);
        // One transaction around all the inserts: outside one, SQLite would commit each row by
        // itself, which takes far longer with hundreds of tickers.
        db.transaction();
        q.prepare(QStringLiteral("INSERT INTO Securities (Ticker, Name, TypeCode, SectorCode, IndustryCode, Benchmark, "
                                 "Capitalization, CountryCode) VALUES (?, ?, 'AC', ?, ?, 'N', 'L', 'US')"));
        static const char* sectors[] = {"TEC", "FIN", "IND", "CON"};
        static const char* industries[] = {"SOFT", "BANK", "MACH", "FOOD"};
        // Sector and industry are picked by the same index, so they stay paired. For i = 5 the row
        // is "Security 6" with i % 4 = 1, which gives FIN and BANK. The values are bound by
        // position, so their order must follow the question marks in the INSERT; the other columns
        // are literals there.
        for (int i = 0; i < tickers.size(); ++i) {
            q.addBindValue(tickers[i]);
            q.addBindValue(QStringLiteral("Security %1").arg(i + 1));
            q.addBindValue(QString::fromLatin1(sectors[i % 4]));
            q.addBindValue(QString::fromLatin1(industries[i % 4]));
            q.exec();
        }
        db.commit();
        db.close();
    }
    // Qt wants no QSqlDatabase or QSqlQuery left on a connection when it is removed. The inner
    // block ends the lives of db and q before this call.
    QSqlDatabase::removeDatabase(name);
}

// The books with their reference files: the master describes the securities, the user's file is empty.
ReportBooks& allocationBooks() {
    // The static's initializer runs once, on the first call from whichever benchmark comes first;
    // later calls return the same books. If the filter selects neither benchmark, nothing is
    // written.
    static ReportBooks* b = [] {
        auto* books = new ReportBooks({.entities = 2, .transactionsPerEntity = EnvInt("ALLOCATION_TRANSACTIONS", 2000),
                                       .lots = EnvInt("ALLOCATION_LOTS", 400)});
        QStringList tickers;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_descs"));
            db.setDatabaseName(books->file);
            db.open();
            // Each description becomes the Ticker of one Securities row. DISTINCT keeps a
            // description shared by several accounts from being inserted twice, and the condition
            // drops empty descriptions as well as NULL ones, since a comparison with NULL is not
            // true.
            QSqlQuery q(QStringLiteral("SELECT DISTINCT Account_Desc FROM Accounts WHERE Account_Desc <> ''"), db);
            while (q.next()) tickers << q.value(0).toString();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench_descs"));
        QStringList master = db::ddl::CreateDatabaseStatements(QStringLiteral("master_securities"), QStringLiteral("ACCESS"));
        // These rows are appended behind the statements that create the tables, and RunSql keeps
        // that order. The four sector codes are the ones RunSql deals out to the securities, so a
        // code changed in one place must be changed in the other.
        master << QStringLiteral("INSERT INTO Sector VALUES ('TEC','Information Technology',0.15,0.14,0.08)")
               << QStringLiteral("INSERT INTO Sector VALUES ('FIN','Financials',0.2,0.22,0.24)")
               << QStringLiteral("INSERT INTO Sector VALUES ('IND','Industrials',0.11,0.16,0.12)")
               << QStringLiteral("INSERT INTO Sector VALUES ('CON','Consumer Staples',0.08,0.05,0.1)")
               << QStringLiteral("INSERT INTO Indexes VALUES ('Meridian 500','M500Wt','Y')")
               << QStringLiteral("INSERT INTO Country VALUES ('US','United States','D','Americas','North America')");
        RunSql(books->dir.filePath(QStringLiteral("master_securities.mdb")), master, tickers);
        // No tickers are passed, but the file still has to be made with its tables: the plain pass
        // selects from Securities in both files.
        RunSql(books->dir.filePath(QStringLiteral("user_securities.mdb")),
               db::ddl::CreateDatabaseStatements(QStringLiteral("user_securities"), QStringLiteral("ACCESS")));
        // The wait in the ReportBooks constructor covers only the files written there. The two
        // reference files are newer, so they need a wait of their own before a run may rely on
        // remembered file times.
        QThread::msleep(2100);
        return books;
    }();
    return *b;
}

// The floor. It is timed by the same Timed loop as the report, so the two costs can be divided.
// The books' connection is opened once, outside the loop.
void BM_PlainRows(benchmark::State& state, ReportBooks* b, std::string key) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_plain"));
        db.setDatabaseName(b->file);
        db.open();
        qint64 rows = 0;
        double sum = 0;
        auto read = [&](QSqlDatabase& on, const QString& sql) { ReadEveryValue(on, sql, rows, sum); };
        Timed(state, key, [&] {
            // Reset in each iteration, so the counter shows the rows of one pass and not of all
            // passes together. The sum runs on, as only its being used matters.
            rows = 0;
            read(db, QStringLiteral("SELECT * FROM Accounts WHERE Entity_No = 1 ORDER BY Account_No"));
            read(db, QStringLiteral("SELECT * FROM Balances WHERE Entity_No = 1 AND Yr = %1 ORDER BY Account_No").arg(kYear));
            for (const char* file : {"master_securities.mdb", "user_securities.mdb"}) {
                // The reference files are opened and closed within the timed body, so the floor
                // includes that cost in every pass.
                QSqlDatabase ref = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_ref"));
                ref.setDatabaseName(b->dir.filePath(QString::fromLatin1(file)));
                ref.open();
                read(ref, QStringLiteral("SELECT * FROM Securities ORDER BY SecuritiesId"));
                ref.close();
                // Assigning an empty QSqlDatabase gives up the last handle, so that the connection
                // can be removed and its name used again for the second file.
                ref = QSqlDatabase();
                QSqlDatabase::removeDatabase(QStringLiteral("bench_ref"));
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
    // Each string is both the benchmark's name and its key in Costs; the table at the end finds
    // the figures by the same two strings.
    const std::string engine = "BM_Report/11-1", plain = "BM_PlainRows/11-1";
    benchmark::RegisterBenchmark(engine.c_str(), [=](benchmark::State& state) {
        ReportBooks& b = allocationBooks();
        Prepare(b);
        // Prepare builds the lists with both arguments false, and only when the books change, so
        // this call must come after it. All of this setup stands outside Timed and is not counted.
        report::BuildReportLists(true, true);
        bool complete = false;
        // Google Benchmark may call this function several times with more iterations until the
        // minimum time is reached. Each call overwrites the entry under the key, so the table
        // shows the averages of the last call.
        Timed(state, engine, [&] { complete = RunOne(11, 1, false); });
        state.counters["rows"] = double(report::Grid().rows());
        if (!complete) state.SetLabel("no complete report");
    })->Unit(benchmark::kMillisecond)->MinTime(1.0);
    benchmark::RegisterBenchmark(plain.c_str(), [=](benchmark::State& state) {
        BM_PlainRows(state, &allocationBooks(), plain);
    })->Unit(benchmark::kMillisecond)->MinTime(1.0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto e = Costs().find(engine), b = Costs().find(plain);
    // A ratio needs both figures, so a filter that leaves out either benchmark also leaves out the
    // table. A report of 30 ms beside a plain pass of 10 ms prints as 3.0.
    if (e != Costs().end() && b != Costs().end())
        std::printf("\n%-48s %10s %10s %10s %10s %7s %7s\n%-48s %10.3f %10.3f %10.3f %10.3f %7.1f %7.1f\n", "report",
                    "wall ms", "cpu ms", "plain wall", "plain cpu", "wall x", "cpu x",
                    "security allocation data output (11-1), one entity", e->second.wallMs, e->second.cpuMs, b->second.wallMs,
                    b->second.cpuMs, e->second.wallMs / b->second.wallMs, e->second.cpuMs / b->second.cpuMs);
    return 0;
}
