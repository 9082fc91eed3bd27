#pragma once
// A damage sweep over the sample books: a copy of a sound program folder for each damage, changed by SQL as another
// program might have left it, and reports run on it by the report runner as a real process (several at a time, each
// within a time limit), judged against the sound books' run of the same report. Header only: a test program that
// uses it passes the runner's path and sets the sound folder up itself (books::SetUpProgramFolder).
//
// The rule a damaged run is held to: the sound books' figures with no box, or figures with one box, the run's notice
// ("The books are damaged where this report read them:") naming the damage, or a box naming it and an exit code that
// is not 0. Never other figures without a word, never a hang, never a box at every row.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

namespace testsupport::damage_sweep {

inline const QString kNoticeHead = QStringLiteral("The books are damaged where this report read them:");
// The heading of the same box's notices on a family's members and ownership (no damage), which a box without damage
// starts with.
inline const QString kFamilyNoticeHead = QStringLiteral("The family's members and ownership as this report counts them:");
inline bool IsNoticeBox(const QString& box) { return box.startsWith(kNoticeHead) || box.startsWith(kFamilyNoticeHead); }

struct RunOutcome {
    bool finished = false;  // within the time limit
    int exitCode = -1;
    QString out, err;
    QStringList boxes() const {
        QStringList lines;
        for (const QString& line : err.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("[box] "))) lines << line.mid(6);
        return lines;
    }
    bool hasFigures() const { return out.contains(QRegularExpression(QStringLiteral("[1-9]"))); }
};

// What a damaged run did, judged against the sound run of the same report.
enum class Verdict {
    SoundFigures,  // exit 0, no box, the sound report
    Notice,        // exit 0, the run's notice alone, naming the damage
    Stopped,       // exit code not 0, its box naming the damage
    Silent,        // exit 0 with other figures and no word: the fault the sweep is for
    Unnamed,       // a box or notice that does not name the damage, more than one box, or a stop without a box
    Hung,          // not finished within the time limit
};

inline const char* VerdictName(Verdict v) {
    switch (v) {
    case Verdict::SoundFigures: return "the sound figures";
    case Verdict::Notice: return "figures with a notice naming the damage";
    case Verdict::Stopped: return "a box naming the damage and exit code not 0";
    case Verdict::Silent: return "other figures with no word";
    case Verdict::Unnamed: return "boxes that do not name the damage";
    case Verdict::Hung: return "no end within the time limit";
    }
    return "?";
}

// mention: a text the notice or the stopping box must hold (the damaged entity or account as the program names it).
// Books whose sound run already has its notice (a family whose ownership is not set everywhere) give the sound
// figures with that notice unchanged, or a notice that names the damage too.
inline Verdict Judge(const RunOutcome& damaged, const RunOutcome& sound, const QString& mention) {
    if (!damaged.finished) return Verdict::Hung;
    const QStringList boxes = damaged.boxes();
    if (damaged.exitCode == 0) {
        if (boxes == sound.boxes()) return damaged.out == sound.out ? Verdict::SoundFigures : Verdict::Silent;
        if (boxes.size() == 1 && IsNoticeBox(boxes.front()) && boxes.front().contains(mention))
            return Verdict::Notice;
        return Verdict::Unnamed;
    }
    // A stop shows its box once (the run's notice may follow it).
    QStringList stops;
    for (const QString& box : boxes)
        if (!IsNoticeBox(box)) stops << box;
    if (stops.size() == 1 && stops.front().contains(mention)) return Verdict::Stopped;
    return Verdict::Unnamed;
}

// A copy of a program folder (the books, qxsql.ini pointing at the copy, the settings files) and of its Windows
// folder, removed when it goes.
class BooksCopy {
public:
    BooksCopy(const QString& home, const QString& windows, const QString& booksFile)
        : home_(QDir(dir_.path()).filePath(QStringLiteral("home"))),
          windows_(QDir(dir_.path()).filePath(QStringLiteral("windows"))),
          booksFile_(booksFile) {
        copyFolder(home, home_);
        copyFolder(windows, windows_);
        QFile ini(QDir(home_).filePath(QStringLiteral("qxsql.ini")));
        if (ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
            ini.write("[SQL]\r\nConnect=Data Source=" + books().toUtf8() + "\r\nDBType=ACCESS\r\n");
    }
    QString home() const { return home_; }
    QString windows() const { return windows_; }
    QString books() const { return QDir(home_).filePath(booksFile_); }

    // Statements separated by ";\n", run on the copy's books; "" when they went in. Each UPDATE, DELETE and INSERT
    // must change a row (else the damage is not there and the sweep would judge the sound books).
    QString damage(const QString& sql) const {
        const QString name = QStringLiteral("sweep_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        QString error;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(books());
            if (!db.open()) {
                error = db.lastError().text();
            } else {
                static const QRegularExpression changing(QStringLiteral("^\\s*(UPDATE|DELETE|INSERT)\\b"),
                                                         QRegularExpression::CaseInsensitiveOption);
                for (const QString& statement : sql.split(QStringLiteral(";\n"))) {
                    QSqlQuery q(db);
                    if (!q.exec(statement)) error = q.lastError().text() + QStringLiteral(" in ") + statement;
                    else if (changing.match(statement).hasMatch() && q.numRowsAffected() < 1)
                        error = QStringLiteral("no row changed by ") + statement;
                    if (!error.isEmpty()) break;
                }
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return error;
    }

private:
    static void copyFolder(const QString& from, const QString& to) {
        QDir().mkpath(to);
        for (const QFileInfo& f : QDir(from).entryInfoList(QDir::Files))
            QFile::copy(f.filePath(), QDir(to).filePath(f.fileName()));
    }
    QTemporaryDir dir_;
    QString home_, windows_, booksFile_;
};

// The time a sweep's run is given before it counts as hung. A run takes well under a second, but on a machine of
// two cores running other sweeps beside it (each with four runs at a time), and more so instrumented, one may wait
// long for its turn: the limit tells a hang from a slow machine, it measures no speed.
#ifdef __SANITIZE_ADDRESS__
constexpr int kSweepRunLimitMs = 180000;
#else
constexpr int kSweepRunLimitMs = 60000;
#endif

// One run of the runner: the program folder it reads and its arguments (--home is put first).
struct SweepRun {
    QString home, windows;
    QStringList arguments;
};

// Runs the runner once for each run, `parallel` at a time, each given `limitMs` from its own start; the fixed clock
// of the comparisons.
inline std::vector<RunOutcome> RunSweep(const QString& runner, const std::vector<SweepRun>& runs,
                                        int limitMs = kSweepRunLimitMs, size_t parallel = 4) {
    std::vector<RunOutcome> results(runs.size());
    struct Running {
        size_t index;
        std::unique_ptr<QProcess> process;
        QElapsedTimer started;
    };
    std::deque<Running> running;
    auto finishFront = [&] {
        Running& r = running.front();
        RunOutcome& o = results[r.index];
        const int remaining = std::max<int>(0, limitMs - static_cast<int>(r.started.elapsed()));
        o.finished = r.process->waitForFinished(remaining) || r.process->state() == QProcess::NotRunning;
        if (!o.finished) {
            r.process->kill();
            r.process->waitForFinished(5000);
        }
        o.exitCode = r.process->exitStatus() == QProcess::NormalExit ? r.process->exitCode() : -1;
        o.out = QString::fromUtf8(r.process->readAllStandardOutput());
        o.err = QString::fromUtf8(r.process->readAllStandardError());
        running.pop_front();
    };
    for (size_t i = 0; i < runs.size(); ++i) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORBISK_HOME"), runs[i].home);
        env.insert(QStringLiteral("ORBISK_WINDIR"), runs[i].windows);
        env.insert(QStringLiteral("ORBISK_FIXED_NOW"), QStringLiteral("2009-01-31T09:00:00"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QDir(runs[i].home).filePath(QStringLiteral("..")));
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->start(runner, QStringList{QStringLiteral("--home"), runs[i].home} + runs[i].arguments);
        QElapsedTimer started;
        started.start();
        running.push_back({i, std::move(process), started});
        if (running.size() >= parallel) finishFront();
    }
    while (!running.empty()) finishFront();
    return results;
}

// The same, every run on one program folder.
inline std::vector<RunOutcome> RunReports(const QString& runner, const QString& home, const QString& windows,
                                          const std::vector<QStringList>& argumentLists,
                                          int limitMs = kSweepRunLimitMs, size_t parallel = 4) {
    std::vector<SweepRun> runs;
    for (const QStringList& arguments : argumentLists) runs.push_back({home, windows, arguments});
    return RunSweep(runner, runs, limitMs, parallel);
}

}  // namespace testsupport::damage_sweep
