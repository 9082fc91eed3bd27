// The summary trial balance (6-9, 2008) on the same generated books (one entity, MARIADB_LATER_RUNS_TRANSACTIONS
// transactions over 2006 to 2008, 100,000 by default) in an SQLite file and in a MariaDB database: the first run (what
// the program remembers of the books forgotten: every check of the books made) and the later runs on unchanged books,
// in one process as the desktop runs several reports in a session (with the session registered, and a run after its
// heartbeat wrote the session row), and as whole processes through the report runner (a later process). Each line
// gives the wall and CPU time of the report (best and worst of --runs); the CPU time of the server's own process is
// not in it (the wall time is). Floors: the report's statement for the year's transactions with their lines read alone
// through Qt's driver of each back-end, every value taken, and on MariaDB through the client library alone (the rows
// buffered, every value taken, the numbers parsed). The runner's CSVs are compared: first and later run, SQLite and
// MariaDB.
//
//   build/bench/mariadb_later_runs [--folder DIR] [--server host:port] [--runs N]
//   --folder DIR keeps the program folders and the SQLite books in DIR (written when missing; the MariaDB books are
//   written into the database orbisk_bench_later_N when it has no transactions); --server names the MariaDB server
//   (by default ORBISK_TEST_MYSQL_HOST and ORBISK_TEST_MYSQL_PORT, user root without password).
//   MARIADB_LATER_RUNS_RUNNER=path measures another runner.
//   build/bench/mariadb_later_runs --client-read-alone [--server host:port] reads the statement once through the client
//   library and ends (for callgrind: the floor's instructions).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <mysql.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "BenchBooks.h"
#include "WholeProcess.h"
#include "app/Startup.h"
#include "db/BooksPagesCheck.h"
#include "generator/BookDatabase.h"
#include "generator/LargeBooks.h"
#include "generator/ProgramFolder.h"
#include "users/SessionTracker.h"

namespace {

using namespace bench_process;

struct Span {
    double wallMin = -1, wallMax = 0, cpuMin = -1, cpuMax = 0;
    void add(double wall, double cpu) {
        wallMin = wallMin < 0 ? wall : std::min(wallMin, wall);
        cpuMin = cpuMin < 0 ? cpu : std::min(cpuMin, cpu);
        wallMax = std::max(wallMax, wall);
        cpuMax = std::max(cpuMax, cpu);
    }
};

void PrintSpan(const char* label, const Span& s) {
    if (s.wallMin < 0) {
        std::printf("%-58s failed\n", label);
        return;
    }
    std::printf("%-58s %7.0f to %7.0f %7.0f to %7.0f\n", label, s.wallMin, s.wallMax, s.cpuMin, s.cpuMax);
    std::fflush(stdout);
}

// One whole process to its end (standard output thrown away): wall and CPU milliseconds, false when it failed.
bool RunProcess(const QStringList& command, double& wallMs, double& cpuMs) {
    std::vector<std::string> args;
    for (const QString& a : command) args.push_back(a.toStdString());
    std::fflush(stdout);
    QElapsedTimer wall;
    wall.start();
    const pid_t child = fork();
    if (child == 0) {
        if (!std::freopen("/dev/null", "w", stdout)) _exit(127);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    if (child < 0) return false;
    int status = 0;
    rusage r{};
    if (wait4(child, &status, 0, &r) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    wallMs = double(wall.nsecsElapsed()) / 1e6;
    cpuMs = (double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6) *
            1e3;
    return true;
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
    GLOBAL.ICommon[100] = bench::kYear;
    GLOBAL.ICommon[101] = 12;
    GLOBAL.ICommon[102] = bench::kYear;
    GLOBAL.ICommon[80] = 0;
    choice.reportNo = 9;
    const std::vector<int>& list = report::ReportList(6);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == 9) choice.listPosition = int(i) + 1;
    return report::run::RunSelectedReport(report::run::kModeScreen, choice, report::run::RunHooks{});
}

// The in-process part, in a child process of its own for each set of books (the program's state is for one set):
// the first run, later runs, and runs each a second after a heartbeat.
int InProcess(const QString& home, int runs) {
    qputenv("ORBISK_HOME", home.toUtf8());
    qputenv("ORBISK_WINDIR", (home + QStringLiteral("/../windows")).toUtf8());
    qunsetenv("ORBISK_FIXED_NOW");  // the heartbeat writes the real clock
    platform::setUi(std::make_unique<platform::ScriptedUiService>());
    report::RegisterBuiltInEngines();
    ResetCommonArea();
    report::run::PrepareRunWithoutWindows();
    db::EnsureConnected();
    report::BuildReportLists(false, false);
    auto& session = SessionTracker::GetSessionTracker();
    session.RegisterLogin(QStringLiteral("Benchmark"), app::startup::kApplicationNo);
    QThread::msleep(2100);  // what is remembered of a file or a table is trusted once its time is settled
    const QString facts = QDir(home).filePath(QLatin1String(db::kBooksFactsFileName));
    const auto timed = [](Span& span) {
        QElapsedTimer wall;
        wall.start();
        const double cpu0 = bench::CpuSeconds();
        const bool ok = RunTrialBalance();
        span.add(double(wall.nsecsElapsed()) / 1e6, (bench::CpuSeconds() - cpu0) * 1e3);
        return ok;
    };
    Span first, later, beat;
    bool ok = true;
    for (int i = 0; i < runs; ++i) {
        db::ForgetCheckedBooks();
        QFile::remove(facts);
        ok = timed(first) && ok;
    }
    for (int i = 0; i < runs; ++i) ok = timed(later) && ok;
    for (int i = 0; i < runs; ++i) {
        QThread::msleep(1100);  // the clock moves: the beat writes a new time
        session.UpdateLoginHeartbeat();
        ok = timed(beat) && ok;
    }
    session.DeregisterLogin();
    std::printf("%.3f %.3f %.3f %.3f\n%.3f %.3f %.3f %.3f\n%.3f %.3f %.3f %.3f\n%d\n", first.wallMin, first.wallMax,
                first.cpuMin, first.cpuMax, later.wallMin, later.wallMax, later.cpuMin, later.cpuMax, beat.wallMin,
                beat.wallMax, beat.cpuMin, beat.cpuMax, ok ? 1 : 0);
    return 0;
}

// The in-process figures of one set of books, from a child process of this program.
bool InProcessSpans(const QString& self, const QString& home, int runs, Span spans[3]) {
    QProcess p;
    p.start(self, QStringList{QStringLiteral("--in-process"), home, QStringLiteral("--runs"), QString::number(runs)});
    if (!p.waitForFinished(-1) || p.exitCode() != 0) return false;
    const QStringList lines = QString::fromLocal8Bit(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.size() < 4) return false;
    for (int i = 0; i < 3; ++i) {
        const QStringList v = lines[lines.size() - 4 + i].split(QLatin1Char(' '));
        if (v.size() != 4) return false;
        spans[i].wallMin = v[0].toDouble();
        spans[i].wallMax = v[1].toDouble();
        spans[i].cpuMin = v[2].toDouble();
        spans[i].cpuMax = v[3].toDouble();
    }
    return lines.last() == QLatin1String("1");
}

// The statement by which 6-9 reads the year's transactions with their lines (as the SQL trace shows it).
const char* const kPeriodStatement =
    "SELECT t.Trans_No AS t_Trans_No,t.Mth AS t_Mth,t.Journal_No AS t_Journal_No,t.Check_No AS t_Check_No,"
    "t.Pay_No AS t_Pay_No,t.Trans_Date AS t_Trans_Date,t.Status AS t_Status,t.Amount AS t_Amount,"
    "t.Account_No AS t_Account_No,t.Dis_No AS t_Dis_No,t.InvMemo_No AS t_InvMemo_No,d.Dis_No AS d_Dis_No,"
    "d.Account_No AS d_Account_No,d.Amount AS d_Amount,d.Memos AS d_Memos,d.Line_No AS d_Line_No FROM Transactions t "
    "LEFT JOIN Distributions d ON ( t.Trans_No=d.Trans_No AND d.Entity_No = 1 AND d.Yr = 2008 AND d.Line_No > 0 ) "
    "WHERE t.Entity_No = 1 AND t.Mth >= 1 AND t.Mth <= 12 AND t.Yr = 2008";

// The floor: that statement alone through Qt's driver of the back-end, every value taken and summed.
Span PlainRead(QSqlDatabase db, int runs) {
    Span span;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer wall;
        wall.start();
        const double cpu0 = bench::CpuSeconds();
        qint64 rows = 0;
        double sum = 0;
        bench::ReadEveryValue(db, QLatin1String(kPeriodStatement), rows, sum);
        if (rows == 0) return {};
        span.add(double(wall.nsecsElapsed()) / 1e6, (bench::CpuSeconds() - cpu0) * 1e3);
    }
    return span;
}

volatile double g_valuesTaken = 0;  // what the floor read took, so that its reading is not left out

// The floor below Qt's driver: the statement read through the client library alone on a connection of its own, the
// rows buffered as the program buffers them, every value taken (numbers parsed, texts' bytes counted).
Span ClientLibraryRead(const books::BookTarget& target, int runs) {
    MYSQL* connection = mysql_init(nullptr);
    const QByteArray host = target.host.toUtf8(), database = target.database.toUtf8();
    if (!mysql_real_connect(connection, host.constData(), "root", "", database.constData(),
                            static_cast<unsigned int>(target.port), nullptr, 0)) {
        std::printf("cannot connect: %s\n", mysql_error(connection));
        mysql_close(connection);
        return {};
    }
    mysql_set_character_set(connection, "utf8mb4");
    Span span;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer wall;
        wall.start();
        const double cpu0 = bench::CpuSeconds();
        if (mysql_query(connection, kPeriodStatement) != 0) return {};
        MYSQL_RES* result = mysql_store_result(connection);
        if (!result) return {};
        const unsigned int columns = mysql_num_fields(result);
        qint64 rows = 0, bytes = 0;
        double sum = 0;
        while (const MYSQL_ROW row = mysql_fetch_row(result)) {
            const unsigned long* lengths = mysql_fetch_lengths(result);
            for (unsigned int c = 0; c < columns; ++c) {
                if (!row[c]) continue;
                double value = 0;
                if (std::from_chars(row[c], row[c] + lengths[c], value).ec == std::errc())
                    sum += value;
                else
                    bytes += qint64(lengths[c]);
            }
            ++rows;
        }
        mysql_free_result(result);
        if (rows == 0) return {};
        span.add(double(wall.nsecsElapsed()) / 1e6, (bench::CpuSeconds() - cpu0) * 1e3);
        g_valuesTaken = sum + double(bytes);
    }
    mysql_close(connection);
    return span;
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = std::max(1, Argument(argc, argv, "--runs").toInt());
    if (const QString home = Argument(argc, argv, "--in-process"); !home.isEmpty()) return InProcess(home, runs);

    const QString runner = qEnvironmentVariableIsSet("MARIADB_LATER_RUNS_RUNNER")
                               ? qEnvironmentVariable("MARIADB_LATER_RUNS_RUNNER")
                               : QStringLiteral(ORBISK_REPORT_RUNNER);
    const int transactions = bench::EnvInt("MARIADB_LATER_RUNS_TRANSACTIONS", 100000);
    QString server = Argument(argc, argv, "--server");
    if (server.isEmpty())
        server = qEnvironmentVariable("ORBISK_TEST_MYSQL_HOST", QStringLiteral("127.0.0.1")) + QLatin1Char(':') +
                 qEnvironmentVariable("ORBISK_TEST_MYSQL_PORT", QStringLiteral("3306"));
    if (std::find_if(argv + 1, argv + argc, [](const char* a) { return qstrcmp(a, "--client-read-alone") == 0; }) !=
        argv + argc) {
        const books::BookTarget target =
            books::BookTarget::parseMariaDb(server + QStringLiteral("/orbisk_bench_later_%1").arg(transactions));
        PrintSpan("MariaDB, the year's read alone (client library)", ClientLibraryRead(target, 1));
        return 0;
    }
    std::unique_ptr<QTemporaryDir> temporary;
    QString folder = Argument(argc, argv, "--folder");
    if (folder.isEmpty()) {
        temporary = std::make_unique<QTemporaryDir>();
        folder = temporary->path();
    }
    const books::LargeBooksOptions options{.entities = 1, .transactionsPerEntity = transactions};
    const QString windows = folder + QStringLiteral("/windows");
    const QString sqliteHome = folder + QStringLiteral("/sqlite"), mariaHome = folder + QStringLiteral("/mariadb");
    QDir().mkpath(windows);

    // The SQLite books.
    if (!QFile::exists(sqliteHome + QStringLiteral("/books.mdb"))) {
        std::printf("writing books of %d transactions into %s\n", transactions, qPrintable(sqliteHome));
        std::fflush(stdout);
        QDir().mkpath(sqliteHome);
        books::SetUpProgramFolder(sqliteHome, windows);
        QFile::remove(sqliteHome + QStringLiteral("/books.mdb"));
        bench::WriteBenchBooks(sqliteHome, options);
    }
    // The same books on the server.
    books::BookTarget target = books::BookTarget::parseMariaDb(server + QStringLiteral("/orbisk_bench_later_%1").arg(transactions));
    {
        bool written = false;
        {
            try {
                QSqlDatabase db = books::OpenDatabase(target, QStringLiteral("bench_check"));
                QSqlQuery q(db);
                written = q.exec(QStringLiteral("SELECT COUNT(*) FROM Transactions")) && q.next() &&
                          q.value(0).toLongLong() == transactions;
                db.close();
            } catch (const std::exception&) {
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench_check"));
        if (!written) {
            std::printf("writing books of %d transactions into %s/%s\n", transactions, qPrintable(server),
                        qPrintable(target.database));
            std::fflush(stdout);
            try {
                QSqlDatabase db = books::CreateFreshDatabase(target, QStringLiteral("bench_fill"));
                books::WriteLargeBooks(db, options);
                db.close();
            } catch (const std::exception& e) {
                std::printf("cannot write the MariaDB books: %s\n", e.what());
                return 1;
            }
            QSqlDatabase::removeDatabase(QStringLiteral("bench_fill"));
        }
    }
    {
        QDir().mkpath(mariaHome);
        books::SetUpProgramFolder(mariaHome, windows);
        QFile ini(mariaHome + QStringLiteral("/qxsql.ini"));
        ini.open(QIODevice::WriteOnly | QIODevice::Truncate);
        ini.write(QStringLiteral("[SQL]\r\nConnect=Server=%1;Port=%2;Database=%3;Uid=root;Pwd=\r\nDBType=MYSQL\r\n")
                      .arg(target.host)
                      .arg(target.port)
                      .arg(target.database)
                      .toUtf8());
    }
    QThread::msleep(2100);

    std::printf("runner: %s\nbooks: %d transactions, SQLite %s, MariaDB %s/%s\n\n", qPrintable(runner), transactions,
                qPrintable(sqliteHome), qPrintable(server), qPrintable(target.database));
    std::printf("%-58s %18s %18s\n", "6-9, 2008 (ms, best to worst)", "wall", "cpu");

    // Whole processes through the runner.
    qputenv("ORBISK_WINDIR", windows.toUtf8());
    qputenv("ORBISK_FIXED_NOW", "2026-01-31T09:00:00");
    QStringList csvs;
    const auto processes = [&](const QString& home, const char* name, bool first) {
        qputenv("ORBISK_HOME", home.toUtf8());
        const QString csv = folder + QStringLiteral("/%1-%2.csv").arg(QLatin1String(name), first ? "first" : "later");
        const QStringList command = {runner, QStringLiteral("--entity"), QStringLiteral("Benchmark Books 0001"),
                                     QStringLiteral("--group"), QStringLiteral("6"), QStringLiteral("--report"),
                                     QStringLiteral("9"), QStringLiteral("--period"),
                                     QStringLiteral("1,%1,12,%1").arg(bench::kYear), QStringLiteral("--output"), csv};
        const QString facts = home + QLatin1Char('/') + QLatin1String(db::kBooksFactsFileName);
        Span span;
        double wall = 0, cpu = 0;
        if (!first) RunProcess(command, wall, cpu);  // the run that reads the books
        for (int i = 0; i < runs; ++i) {
            if (first) QFile::remove(facts);
            if (RunProcess(command, wall, cpu)) span.add(wall, cpu);
        }
        csvs << csv;
        return span;
    };
    PrintSpan("SQLite, runner, first run", processes(sqliteHome, "sqlite", true));
    PrintSpan("SQLite, runner, later run", processes(sqliteHome, "sqlite", false));
    PrintSpan("MariaDB, runner, first run", processes(mariaHome, "mariadb", true));
    PrintSpan("MariaDB, runner, later run (a later process)", processes(mariaHome, "mariadb", false));

    // The floors.
    {
        QSqlDatabase lite = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_plain_sqlite"));
        lite.setDatabaseName(sqliteHome + QStringLiteral("/books.mdb"));
        PrintSpan("SQLite, the year's read alone (Qt's driver; the floor)", lite.open() ? PlainRead(lite, runs) : Span{});
        lite.close();
        QSqlDatabase maria = books::OpenDatabase(target, QStringLiteral("bench_plain_mariadb"));
        PrintSpan("MariaDB, the year's read alone (Qt's driver; the floor)", PlainRead(maria, runs));
        maria.close();
        PrintSpan("MariaDB, the year's read alone (client library)", ClientLibraryRead(target, runs));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_plain_sqlite"));
    QSqlDatabase::removeDatabase(QStringLiteral("bench_plain_mariadb"));

    // In process, as the desktop runs reports.
    const QString self = QCoreApplication::applicationFilePath();
    const char* labels[3] = {"first run", "later run", "a second after a heartbeat"};
    for (const auto& [home, name] : {std::pair{sqliteHome, "SQLite"}, std::pair{mariaHome, "MariaDB"}}) {
        Span spans[3];
        const bool ok = InProcessSpans(self, home, runs, spans);
        for (int i = 0; i < 3; ++i)
            PrintSpan(qPrintable(QStringLiteral("%1, in process, %2%3")
                                     .arg(QLatin1String(name), QLatin1String(labels[i]),
                                          ok ? QString() : QStringLiteral(" (a run failed)"))),
                      spans[i]);
    }

    const QByteArray reference = ReadAll(csvs.value(0));
    bool same = !reference.isEmpty();
    for (const QString& csv : csvs) same = same && ReadAll(csv) == reference;
    std::printf("\nthe runner's CSVs (SQLite and MariaDB, first and later run): %s\n",
                same ? "byte-identical" : "DIFFERENT");
    return 0;
}
