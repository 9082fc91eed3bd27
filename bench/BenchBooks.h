#pragma once
// The books a benchmark runs on: large generated books written into "books.mdb" (an SQLite file) of a folder,
// with the qxsql.ini that connects the program to them. Also what the report benchmarks share: the program state a
// report run needs, one report run the way the selection window's Screen button runs it, and the wall and CPU time
// of a timed loop.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchCosts.h"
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

namespace bench {

// Returns the path of the books file.
inline QString WriteBenchBooks(const QString& folder, const books::LargeBooksOptions& options) {
    const QString file = folder + QStringLiteral("/books.mdb");
    const QString connection = QStringLiteral("bench_fill");
    {
        books::BookTarget target;
        target.sqliteFile = file;
        QSqlDatabase db = books::CreateFreshDatabase(target, connection);
        books::BeginFastWrites(db);
        books::WriteLargeBooks(db, options);
        books::EndFastWrites(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    QFile ini(folder + QStringLiteral("/qxsql.ini"));
    ini.open(QIODevice::WriteOnly);
    ini.write("[SQL]\r\nConnect=Data Source=books.mdb\r\nDBType=ACCESS\r\n");
    return file;
}

// ---- report benchmarks

constexpr int kYear = 2008;
constexpr int kMonth = 12;
inline const QString kFamily = QStringLiteral("Benchmark Family");  // the first twenty entities

// The floor's read: every column of every row of the query once, through Qt's SQLite driver, summed into sum; the rows
// read are added to rows.
inline void ReadEveryValue(QSqlDatabase& db, const QString& sql, qint64& rows, double& sum) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.exec(sql);
    const int columns = q.record().count();
    while (q.next()) {
        for (int c = 0; c < columns; ++c) sum += q.value(c).toDouble();
        ++rows;
    }
}

inline int EnvInt(const char* name, int fallback) {
    bool ok = false;
    const int v = qEnvironmentVariable(name).toInt(&ok);
    return ok && v > 0 ? v : fallback;
}

// Generated books in a temporary folder of their own.
struct ReportBooks {
    QTemporaryDir dir;
    QString file;
    explicit ReportBooks(const books::LargeBooksOptions& options) {
        file = WriteBenchBooks(dir.path(), options);
        // Folder listings and settings files are trusted from memory only once their time is two seconds old
        // (platform/Folders); a report is not run within two seconds of writing the books, so the runs measured
        // here should not be either.
        QThread::msleep(2100);
    }
};

// The program state the report runner sets up, once per set of books (a switch starts it afresh, which closes
// the connection to the books before).
inline void Prepare(ReportBooks& b) {
    static ReportBooks* current = nullptr;
    if (current == &b) return;
    current = &b;
    qputenv("ORBISK_HOME", b.dir.path().toUtf8());
    qputenv("ORBISK_WINDIR", b.dir.path().toUtf8());
    platform::setUi(std::make_unique<platform::ScriptedUiService>());
    report::RegisterBuiltInEngines();
    ResetCommonArea();
    report::run::PrepareRunWithoutWindows();
    db::EnsureConnected();
    report::BuildReportLists(false, false);
}

inline double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

template <typename F>
void Timed(benchmark::State& state, const std::string& key, F&& body) {
    QElapsedTimer wall;
    double cpu0 = 0;
    bool started = false;
    for (auto _ : state) {
        if (!started) {
            wall.start();
            cpu0 = CpuSeconds();
            started = true;
        }
        body();
    }
    const double n = double(state.iterations());
    if (n > 0) Costs()[key] = {double(wall.nsecsElapsed()) / 1e6 / n, (CpuSeconds() - cpu0) * 1e3 / n};
}

inline bool RunOne(int group, int report, bool family) {
    report::run::RunChoice choice;
    choice.group = group;
    choice.familyChosen = family;
    choice.entityChosen = !family;
    choice.chosenName = family ? kFamily : QStringLiteral("Benchmark Books 0001");
    GLOBAL.Rpt.optFamily = family;
    GLOBAL.Rpt.optEntity = !family;
    (family ? GLOBAL.Rpt.FamilyBoxText : GLOBAL.Rpt.EntityBoxText) = choice.chosenName;
    GLOBAL.ICommon[107] = kMonth;
    GLOBAL.ICommon[108] = kYear;
    GLOBAL.ICommon[109] = kYear;
    choice.reportNo = report;
    const std::vector<int>& list = report::ReportList(group);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == report) choice.listPosition = int(i) + 1;
    return report::run::RunSelectedReport(report::run::kModeScreen, choice, report::run::RunHooks{});
}

// firstRun: the program's connection keeps no prepared statement from the run before (each run prepares every
// statement anew, as the first run after a start does).
inline void BM_Statement(benchmark::State& state, ReportBooks* b, int group, int report, bool family, bool firstRun,
                         std::string key) {
    Prepare(*b);
    bool complete = false;
    Timed(state, key, [&] {
        if (firstRun) platform::ForgetSqliteStatements();
        complete = RunOne(group, report, family);
    });
    state.counters["rows"] = double(report::Grid().rows());
    if (!complete) state.SetLabel("no complete report (not built yet?)");
}

}  // namespace bench
