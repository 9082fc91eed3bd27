// The summary trial balance (6-9) of one entity for 2008 as the desktop runs it a minute after the last: the program's
// session is registered (its row in UserActivity) and its heartbeat has written the row with the real clock since
// the run before, as the report window's timer does every minute. Beside it the same report with no write between
// (the later run), the report after the books were changed by another connection or forgotten (the first run: every
// check of the tables and the year made again), and a plain SQLite pass over the year's transactions with their lines
// (every column read as a number and summed: the floor). Each line is the CPU time of the report alone; the waits
// that let the clock move (a second before each beat, two more for the file's times to settle in the "settled" case)
// are not counted.
//
//   build/bench/desktop_heartbeat [--benchmark_filter=...]
//   DESKTOP_HEARTBEAT_TRANSACTIONS=N changes the books' size (transactions of the one entity, 100,000 by default).
#include <benchmark/benchmark.h>

#include "BenchBooks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <cstdio>
#include <sqlite3.h>
#include <string>

#include "app/Startup.h"
#include "db/BooksPagesCheck.h"
#include "users/SessionTracker.h"

namespace {

using namespace bench;

ReportBooks& Books() {
    static ReportBooks books(books::LargeBooksOptions{
        .entities = 1, .transactionsPerEntity = EnvInt("DESKTOP_HEARTBEAT_TRANSACTIONS", 100000)});
    return books;
}

// 6-9 for January to December 2008, as the selection window's Screen button runs it.
bool RunTrialBalance() {
    report::run::RunChoice choice;
    choice.group = 6;
    choice.entityChosen = true;
    choice.chosenName = QStringLiteral("Benchmark Books 0001");
    GLOBAL.Rpt.optFamily = false;
    GLOBAL.Rpt.optEntity = true;
    GLOBAL.Rpt.EntityBoxText = choice.chosenName;
    GLOBAL.ICommon[99] = 1;
    GLOBAL.ICommon[100] = kYear;
    GLOBAL.ICommon[101] = 12;
    GLOBAL.ICommon[102] = kYear;
    GLOBAL.ICommon[80] = 0;
    choice.reportNo = 9;
    const std::vector<int>& list = report::ReportList(6);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == 9) choice.listPosition = int(i) + 1;
    return report::run::RunSelectedReport(report::run::kModeScreen, choice, report::run::RunHooks{});
}

enum class Between { Nothing, Beat, BeatSettled, Forgotten };

// Each iteration: what comes between two runs (not counted), then the report (counted).
void BM_Report(benchmark::State& state, Between between, std::string key) {
    ReportBooks& b = Books();
    Prepare(b);
    auto& session = SessionTracker::GetSessionTracker();
    if (!session.registered()) session.RegisterLogin(QStringLiteral("Benchmark"), app::startup::kApplicationNo);
    QThread::msleep(2100);
    RunTrialBalance();  // the run that reads the books first
    const QString facts = QDir(b.dir.path()).filePath(QLatin1String(db::kBooksFactsFileName));
    double wallMs = 0, cpuMs = 0;
    bool complete = true;
    for (auto _ : state) {
        state.PauseTiming();
        switch (between) {
        case Between::Nothing: break;
        case Between::Beat:
        case Between::BeatSettled:
            QThread::msleep(1100);  // the clock moves: the beat writes a new time
            session.UpdateLoginHeartbeat();
            if (between == Between::BeatSettled) QThread::msleep(2100);
            break;
        case Between::Forgotten:
            db::ForgetCheckedBooks();
            QFile::remove(facts);
            break;
        }
        state.ResumeTiming();
        QElapsedTimer wall;
        wall.start();
        const double cpu0 = CpuSeconds();
        complete = RunTrialBalance() && complete;
        cpuMs += (CpuSeconds() - cpu0) * 1e3;
        wallMs += double(wall.nsecsElapsed()) / 1e6;
    }
    const double n = double(state.iterations());
    if (n > 0) Costs()[key] = {wallMs / n, cpuMs / n};
    if (!complete) state.SetLabel("no complete report");
}

// The floor: the year's transactions with their lines, every column read and summed.
void BM_Plain(benchmark::State& state, std::string key) {
    ReportBooks& b = Books();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(b.file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the books");
        sqlite3_close(db);
        return;
    }
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT t.*, d.* FROM Transactions t JOIN Distributions d ON d.Entity_No = t.Entity_No AND "
                       "d.Trans_No = t.Trans_No WHERE t.Entity_No = 1 AND t.Yr = ?1",
                       -1, &statement, nullptr);
    double sum = 0;
    Timed(state, key, [&] {
        sqlite3_bind_int(statement, 1, kYear);
        const int columns = sqlite3_column_count(statement);
        while (sqlite3_step(statement) == SQLITE_ROW)
            for (int c = 0; c < columns; ++c) sum += sqlite3_column_double(statement, c);
        sqlite3_reset(statement);
        benchmark::DoNotOptimize(sum);
    });
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const struct {
        const char* key;
        Between between;
    } cases[] = {{"6-9 later", Between::Nothing},
                 {"6-9 after a beat", Between::Beat},
                 {"6-9 after a beat, settled", Between::BeatSettled},
                 {"6-9 first", Between::Forgotten}};
    for (const auto& c : cases) {
        const std::string key = c.key;
        const Between between = c.between;
        benchmark::RegisterBenchmark(key.c_str(), [=](benchmark::State& s) { BM_Report(s, between, key); })
            ->Unit(benchmark::kMillisecond)->Iterations(3);
    }
    benchmark::RegisterBenchmark("plain", [](benchmark::State& s) { BM_Plain(s, "plain"); })
        ->Unit(benchmark::kMillisecond)->MinTime(1.0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintRatioTable("6-9 (desktop, in process) beside the plain read",
                    {{"6-9 later", "6-9 later run"},
                     {"6-9 after a beat", "6-9 a second after a heartbeat"},
                     {"6-9 after a beat, settled", "6-9 after a heartbeat, times settled"},
                     {"6-9 first", "6-9 first run (books forgotten)"},
                     {"plain", "plain read (the floor)"}},
                    "plain");
    SessionTracker::GetSessionTracker().DeregisterLogin();
    return 0;
}
