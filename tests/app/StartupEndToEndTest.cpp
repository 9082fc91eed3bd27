// The real program, started with a scripted UI in a fresh program folder: what it shows and what it leaves behind.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>

#include "db/SchemaDdl.h"
#include "generator/BookDatabase.h"
#include "generator/SampleBooks.h"
#include "generator/ProgramFolder.h"
#include "app/MainSettingsFile.h"
#include "platform/ScriptedUiService.h"
#include "support/MariaDb.h"
#include "support/TempFolders.h"

namespace {

struct Run {
    int exitCode = -1;
    QList<platform::ShownBox> shown;
};

class ProgramRun {
public:
    explicit ProgramRun(const TempFolders& folders, const QStringList& answers = {}) : folders_(folders) {
        script_ = folders.root() + QStringLiteral("/ui-script.txt");
        log_ = folders.root() + QStringLiteral("/ui-log.txt");
        TempFolders::write(script_, answers.join(QLatin1Char('\n')).toUtf8());
        QFile::remove(log_);
    }

    // Keys and clicks the program plays once it is up (see platform/ui/ScriptedActions.h).
    void setActions(const QStringList& actions) {
        actions_ = folders_.root() + QStringLiteral("/ui-actions.txt");
        TempFolders::write(actions_, actions.join(QLatin1Char('\n')).toUtf8());
    }

    void start(const QStringList& arguments) {
        // The update reminder stays quiet: the last update is today (as the sample set-up writes it), so no run
        // reaches for the update server.
        if (!QFile::exists(folders_.inHome(QStringLiteral("ob090.ini"))))
            TempFolders::write(folders_.inHome(QStringLiteral("ob090.ini")),
                               "[Software Update]\r\nLastUpdate=" +
                                   QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")).toUtf8() + "\r\n");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!actions_.isEmpty()) env.insert(QStringLiteral("ORBISK_UI_ACTIONS"), actions_);
        env.insert(QStringLiteral("ORBISK_HOME"), folders_.home());
        env.insert(QStringLiteral("ORBISK_WINDIR"), folders_.windows());
        env.insert(QStringLiteral("ORBISK_UI_SCRIPT"), script_);
        env.insert(QStringLiteral("ORBISK_UI_LOG"), log_);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        // A write past a file-size limit (limitFileSize) fails rather than ending the program.
        process_.setChildProcessModifier([] { std::signal(SIGXFSZ, SIG_IGN); });
        process_.start(QStringLiteral(ORBISK_BINARY), arguments);
        ASSERT_TRUE(process_.waitForStarted(10000));
    }

    // Waits until a window with the caption was shown (the program is then idle in its event loop).
    bool waitForWindow(const QString& caption, int ms = 30000) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            for (const auto& box : shown())
                if (box.kind == QLatin1String("window") && box.title == caption) return true;
            if (process_.state() == QProcess::NotRunning) return false;
            process_.waitForFinished(50);
        }
        return false;
    }

    int finish(int ms = 30000) {
        if (!process_.waitForFinished(ms)) {
            process_.kill();
            process_.waitForFinished();
            return -1000;
        }
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -2000;
    }

    void terminate() { ::kill(static_cast<pid_t>(process_.processId()), SIGTERM); }
    // From now on no file of the running program grows beyond the given bytes, as on a full disk: a write past them
    // fails (EFBIG, which the program takes for a full disk); SIGXFSZ is ignored in the program (see start).
    bool limitFileSize(rlim_t bytes) {
        rlimit limit{};
        if (::prlimit(static_cast<pid_t>(process_.processId()), RLIMIT_FSIZE, nullptr, &limit) != 0) return false;
        limit.rlim_cur = bytes;
        return ::prlimit(static_cast<pid_t>(process_.processId()), RLIMIT_FSIZE, &limit, nullptr) == 0;
    }

    QList<platform::ShownBox> shown() const {
        QList<platform::ShownBox> out;
        const QList<QByteArray> lines = TempFolders::read(log_).split('\n');
        for (const QByteArray& line : lines)
            if (auto box = platform::ScriptedUiService::parseLogLine(QString::fromUtf8(line))) out.append(*box);
        return out;
    }
    QByteArray output() { return process_.readAll(); }

private:
    const TempFolders& folders_;
    QString script_;
    QString log_;
    QString actions_;
    QProcess process_;
};

// An SQLite book file with the version table, as the suite creates it.
void makeBooks(const QString& path) {
    {
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("e2e-books"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // Current books: every table of the catalog and the version row.
        for (const QString& sql : db::ddl::CreateDatabaseStatements(QStringLiteral("books"), QStringLiteral("ACCESS")))
            ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("e2e-books"));
}

void writeSqlIni(const QString& iniPath, const QString& booksPath) {
    TempFolders::write(iniPath, ("[SQL]\r\nConnect=Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + booksPath +
                                 "\r\nDBType=ACCESS\r\n").toUtf8());
}

}  // namespace

TEST(StartupEndToEnd, WithoutConnectionSettingsTheProgramSaysSoAndEnds) {
    TempFolders folders;
    ProgramRun run(folders);
    run.start({});
    const int code = run.finish();
    EXPECT_NE(code, 0) << run.output().constData();
    const auto shown = run.shown();
    ASSERT_FALSE(shown.isEmpty()) << run.output().constData();
    const auto& box = shown.first();
    EXPECT_EQ(box.kind, QStringLiteral("box"));
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("Unable to find file "))) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QStringLiteral("qxsql.ini"), Qt::CaseInsensitive)) << box.text.toStdString();
    for (const auto& b : shown) EXPECT_NE(b.kind, QStringLiteral("window"));
}

TEST(StartupEndToEnd, StartsShowsItsWindowsAndSavesItsSettingsOnANormalExit) {
    TempFolders folders;
    makeBooks(folders.inHome(QStringLiteral("books.mdb")));
    writeSqlIni(folders.inHome(QStringLiteral("qxsql.ini")), folders.inHome(QStringLiteral("books.mdb")));
    TempFolders::write(folders.inWindows(QStringLiteral("QXWIN.INI")),
                       "; written on Windows\r\n[Orbisk]\r\nSMOB=13\r\nEMOB=4\r\nSYOB=1949\r\n");
    ProgramRun run(folders);
    run.start({});
    ASSERT_TRUE(run.waitForWindow(QStringLiteral("Orbisk"))) << run.output().constData();
    ASSERT_TRUE(run.waitForWindow(QStringLiteral("Orbisk Selection"))) << run.output().constData();
    run.terminate();  // closes the report window the normal way
    EXPECT_EQ(run.finish(), 0) << run.output().constData();

    // The remembered ranges no range can be are named once, as the start reads them; the rest are its windows.
    const QByteArray y = QByteArray::number(QDate::currentDate().year());
    int boxes = 0;
    for (const auto& b : run.shown()) {
        if (b.kind == QStringLiteral("window")) continue;
        ++boxes;
        EXPECT_EQ(b.text, QStringLiteral("The settings file\r\n") + folders.inWindows(QStringLiteral("QXWIN.INI")) +
                              QStringLiteral("\r\nremembers date ranges in its section [Orbisk] that no date range "
                                             "can be:\r\nSMOB=13 is no month (1 to 12): 1 is read, the default.\r\n"
                                             "SYOB=1949 is no year of the program (1950 to 2049): this year, ") +
                              QString::fromLatin1(y) + QStringLiteral(", is read."));
    }
    EXPECT_EQ(boxes, 1);
    const QByteArray ini = TempFolders::read(folders.inWindows(QStringLiteral("QXWIN.INI")));
    EXPECT_TRUE(ini.startsWith("; written on Windows\r\n[Orbisk]\r\nSMOB=1\r\nEMOB=4\r\nSYOB=" + y + "\r\n")) << ini.constData();
    for (const char* key : {"EYOB=", "SYearRange=", "EYearRange=", "MonthOB=12", "SYearOB=", "EYearOB="})
        EXPECT_TRUE(ini.contains(key)) << key;
    const qsizetype report = ini.indexOf("[Report]\r\n");
    ASSERT_GE(report, 0) << ini.constData();
    const QByteArray reportSection = ini.mid(report);
    EXPECT_TRUE(reportSection.contains("\r\nSoftwareUpdateReminder=1\r\n")) << ini.constData();
    EXPECT_TRUE(reportSection.contains("\r\nTop=")) << "report window placement";
}

TEST(StartupEndToEnd, TheSettingsSwitchNamesAnotherConnectionFile) {
    TempFolders folders;
    // The default settings file points at books that do not exist; the switch names the file that works.
    writeSqlIni(folders.inHome(QStringLiteral("qxsql.ini")), folders.inHome(QStringLiteral("missing.mdb")));
    makeBooks(folders.inHome(QStringLiteral("other.mdb")));
    writeSqlIni(folders.inHome(QStringLiteral("other.ini")), folders.inHome(QStringLiteral("other.mdb")));
    ProgramRun run(folders);
    run.start({QStringLiteral("qxsqlini=other.ini")});
    ASSERT_TRUE(run.waitForWindow(QStringLiteral("Orbisk Selection"))) << run.output().constData();
    run.terminate();
    EXPECT_EQ(run.finish(), 0);
    for (const auto& b : run.shown()) EXPECT_EQ(b.kind, QStringLiteral("window")) << b.text.toStdString();
}

// Books that are no database (a file of random bytes): one box says so and names them, and the program ends, with
// no box of the schema upgrade after it and no window; the books stay as they were.
TEST(StartupEndToEnd, BooksOfRandomBytesGiveOneBoxAndTheProgramEnds) {
    TempFolders folders;
    QByteArray noise(64 * 1024, '\0');
    QRandomGenerator random(8047);
    for (char& b : noise) b = static_cast<char>(random.bounded(256));
    const QString books = folders.inHome(QStringLiteral("books.mdb"));
    TempFolders::write(books, noise);
    writeSqlIni(folders.inHome(QStringLiteral("qxsql.ini")), books);
    ProgramRun run(folders);
    run.start({});
    EXPECT_EQ(run.finish(), 1) << run.output().constData();
    const auto shown = run.shown();
    QStringList texts;
    for (const auto& b : shown) texts << b.kind + QStringLiteral(": ") + b.text;
    ASSERT_EQ(shown.size(), 1) << texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(shown[0].kind, QStringLiteral("box"));
    EXPECT_EQ(shown[0].icon, platform::MB_ICONHAND);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("The books are not a database, or are damaged:\r\n     ") +
                                         books + QStringLiteral("\r\n")))
        << shown[0].text.toStdString();
    EXPECT_EQ(TempFolders::read(books), noise);
}

// Books whose Entity table reads but whose DBVersion table is damaged (its first page overwritten): the upgrade's
// box about it, answered Abort (its default), ends the program at once, with no box after it and no window.
TEST(StartupEndToEnd, AbortOnABoxOfTheUpgradeEndsTheProgram) {
    TempFolders folders;
    const QString books = folders.inHome(QStringLiteral("books.mdb"));
    makeBooks(books);
    qint64 page = 0, pageSize = 0;
    {
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("e2e-damage"));
        db.setDatabaseName(books);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA page_size")) && q.next());
        pageSize = q.value(0).toLongLong();
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'DBVersion'")) && q.next());
        page = q.value(0).toLongLong();
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("e2e-damage"));
    ASSERT_GT(page, 1);
    {
        QFile file(books);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek((page - 1) * pageSize));
        file.write(QByteArray(pageSize, '\xa5'));
    }
    writeSqlIni(folders.inHome(QStringLiteral("qxsql.ini")), books);
    ProgramRun run(folders);
    run.start({});
    EXPECT_EQ(run.finish(), 1) << run.output().constData();
    const auto shown = run.shown();
    QStringList texts;
    for (const auto& b : shown) texts << b.kind + QStringLiteral(": ") + b.text;
    ASSERT_EQ(shown.size(), 1) << texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(shown[0].answer, QStringLiteral("Abort"));
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("DBVersion"))) << shown[0].text.toStdString();
}

// A script that runs out answers the rest with the boxes' defaults, as an unattended run: the connection box of
// books that are not there takes the script's Retry, is retried twice more by default, and then Abort ends the
// program. Never Retry for ever.
TEST(StartupEndToEnd, AScriptThatRunsOutRetriesTwiceMoreAndThenEnds) {
    TempFolders folders;
    writeSqlIni(folders.inHome(QStringLiteral("qxsql.ini")), folders.inHome(QStringLiteral("missing.mdb")));
    ProgramRun run(folders, {QStringLiteral("Retry")});
    run.start({});
    EXPECT_EQ(run.finish(), 1) << run.output().constData();
    QStringList answers;
    for (const auto& b : run.shown()) {
        EXPECT_EQ(b.title, QStringLiteral("Connection Error")) << b.text.toStdString();
        answers << b.answer;
    }
    EXPECT_EQ(answers, QStringList({QStringLiteral("Retry"), QStringLiteral("Retry"), QStringLiteral("Retry"),
                                    QStringLiteral("Abort")}));
}

// SIGTERM while the disk is full (a file-size limit set on the running program stands in for it: QXWIN.INI, grown
// past it by a long comment, cannot be written again, the small files can): the settings the program writes as it
// closes fail, and one box at the end names QXWIN.INI with "Disk full"; standard error says so as well, and the file
// stays as it was.
TEST(StartupEndToEnd, SettingsThatCannotBeWrittenAsTheProgramEndsAreToldOf) {
    TempFolders folders;
    makeBooks(folders.inHome(QStringLiteral("books.mdb")));
    writeSqlIni(folders.inHome(QStringLiteral("qxsql.ini")), folders.inHome(QStringLiteral("books.mdb")));
    const QString qxwin = folders.inWindows(QStringLiteral("QXWIN.INI"));
    TempFolders::write(qxwin, "[Orbisk]\r\nSMOB=1\r\n" + QByteArray("; kept\r\n").repeated(24 * 1024));
    ProgramRun run(folders);
    run.start({});
    ASSERT_TRUE(run.waitForWindow(QStringLiteral("Orbisk Selection"))) << run.output().constData();
    const QByteArray before = TempFolders::read(qxwin);
    ASSERT_GT(before.size(), 128 * 1024);
    ASSERT_TRUE(run.limitFileSize(100 * 1024));
    run.terminate();
    EXPECT_EQ(run.finish(), 0) << run.output().constData();

    QStringList told;
    for (const auto& b : run.shown())
        if (b.kind == QLatin1String("box") && b.text.startsWith(QStringLiteral("The settings could not be saved")))
            told << b.text;
    ASSERT_EQ(told.size(), 1) << run.output().constData();
    EXPECT_TRUE(told[0].contains(QStringLiteral("Error writing file:\r\n     ") + qxwin + QStringLiteral("\r\nDisk full")))
        << told[0].toStdString();
    EXPECT_TRUE(run.output().contains(("Orbisk: the settings could not be saved: " + qxwin + ": Disk full\n").toUtf8()));
    EXPECT_EQ(TempFolders::read(qxwin), before);
}

// The main road on the sample books: choose the entity and a report with keys and clicks, press Screen, and exit.
TEST(StartupEndToEnd, TheSelectionDialogTakesAChoiceToScreenAndExitSavesTheWindowState) {
    TempFolders folders;
    books::SetUpProgramFolder(folders.home(), folders.windows(), true);
    const QString grid = folders.root() + QStringLiteral("/grid.txt");
    const QString items = folders.root() + QStringLiteral("/items.txt");
    // The sample books hold 2006 to 2008: the Month & Year range asks for December 2008.
    const QString startIni = folders.inWindows(QStringLiteral("QXWIN.INI"));
    app::settings::WriteIniFileKey(startIni, QStringLiteral("Orbisk"), QStringLiteral("MonthOB"), QStringLiteral("12"));
    app::settings::WriteIniFileKey(startIni, QStringLiteral("Orbisk"), QStringLiteral("SYearOB"), QStringLiteral("2008"));
    app::settings::WriteIniFileKey(startIni, QStringLiteral("Orbisk"), QStringLiteral("EYearOB"), QStringLiteral("2008"));
    ProgramRun run(folders);
    run.setActions({
        QStringLiteral("waitfor cmdRptSel12"),
        QStringLiteral("click optEntityFamily2"),
        QStringLiteral("focus optEntityFamily2"),
        QStringLiteral("choose cboEntityFamily2 Hollis & Mae Tarrow"),
        // The separator line heading the return reports' list runs nothing.
        QStringLiteral("focus optRptSel1"),
        QStringLiteral("key optRptSel1 0 0"),
        QStringLiteral("click optRptSel10"),
        QStringLiteral("key optRptSel10 Right"),    // to the report list: its first report, below the heading
        QStringLiteral("key lstRepSel Up"),         // the heading line "---- Time Weighted Returns ----"
        QStringLiteral("key lstRepSel F3"),         // no report chosen: nothing runs
        QStringLiteral("focus optRptSel10"),
        QStringLiteral("key optRptSel10 1 1"),      // the access key of "&1 Income && Cash Flow"
        QStringLiteral("click optRptSel1"),
        QStringLiteral("items lstRepSel ") + items,
        QStringLiteral("key optRptSel1 Right"),     // to the report list
        QStringLiteral("key lstRepSel Home"),       // its first line
        QStringLiteral("key lstRepSel Down"),
        QStringLiteral("key lstRepSel Down"),       // "Income Statement"
        QStringLiteral("click cmdRptSel12"),
        QStringLiteral("wait 200"),
        QStringLiteral("grid ") + grid,
        QStringLiteral("close frmReport"),
    });
    run.start({});
    const int code = run.finish(60000);
    EXPECT_EQ(code, 0) << run.output().constData();

    // The entity's list of group 1 with the statements' own names.
    const QStringList lines = QString::fromUtf8(TempFolders::read(items)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 13) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("Income Statement"));
    ASSERT_TRUE(QFile::exists(grid));
    const QString shownGrid = QString::fromUtf8(TempFolders::read(grid));
    // December 2008 of the household: the salaries of the sample's notes, December's budget (one month of the
    // year-to-date budgets) and the year's net income.
    EXPECT_TRUE(shownGrid.contains(QStringLiteral("Salary - Hollis\t8100\t8100\t97200"))) << shownGrid.toStdString();
    EXPECT_TRUE(shownGrid.contains(QStringLiteral("TOTAL INCOME\t13451\t12580\t155237"))) << shownGrid.toStdString();
    EXPECT_TRUE(shownGrid.contains(QStringLiteral("NET INCOME\t6519\t5921\t75878"))) << shownGrid.toStdString();

    // The report runner, given the same choices, writes the same texts: the window's grid without its fixed
    // column, as CSV.
    QProcess runner;
    runner.start(QStringLiteral(ORBISK_REPORT_RUNNER),
                 {QStringLiteral("--home"), folders.home(), QStringLiteral("--entity"),
                  QStringLiteral("Hollis & Mae Tarrow"), QStringLiteral("--group"), QStringLiteral("1"),
                  QStringLiteral("--position"), QStringLiteral("3"), QStringLiteral("--month-year"),
                  QStringLiteral("12,2008,2008")});
    ASSERT_TRUE(runner.waitForFinished(60000));
    EXPECT_EQ(runner.exitCode(), 0) << runner.readAllStandardError().constData();
    // The runner writes what the grid shows (amounts with their column's thousands separators); the window's
    // dump holds the cells' texts. Compared cell by cell with the separators taken out of the amounts.
    QList<QStringList> fromWindow;
    for (const QString& row : shownGrid.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        fromWindow << row.split(QLatin1Char('\t')).mid(1);
    const QRegularExpression amount(QStringLiteral("^-?[0-9]{1,3}(,[0-9]{3})+$"));
    QList<QStringList> fromRunner;
    for (QString line : QString::fromUtf8(runner.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        line.remove(QLatin1Char('\r'));
        if (line.isEmpty()) continue;
        QStringList cells{QString()};
        bool quoted = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar ch = line[i];
            if (ch == QLatin1Char('"')) {
                if (quoted && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) cells.last() += line[++i];
                else quoted = !quoted;
            } else if (ch == QLatin1Char(',') && !quoted) {
                cells << QString();
            } else {
                cells.last() += ch;
            }
        }
        for (QString& c : cells)
            if (amount.match(c).hasMatch()) c.remove(QLatin1Char(','));
        fromRunner << cells;
    }
    EXPECT_EQ(fromRunner, fromWindow);
    QStringList boxes;
    for (const auto& b : run.shown())
        if (b.kind != QLatin1String("window")) boxes << b.text;
    EXPECT_EQ(boxes, QStringList()) << run.output().constData();  // the separator ran nothing, not even a box

    const QString ini = folders.inWindows(QStringLiteral("QXWIN.INI"));
    auto key = [&](const char* section, const char* k) {
        return app::settings::ReadIniFileKey(ini, QString::fromLatin1(section), QString::fromLatin1(k));
    };
    for (const char* k : {"Top", "Left", "Height", "Width", "StatusBar", "GridVert", "GridHorz", "AltBackColor",
                          "SetAltBackColor", "Header", "Footer", "BoldTotals", "UnderlineTotals",
                          "SingleLineSubtotals", "ShadeTotals", "SetShadeTotalBackColor", "SoftwareUpdateReminder"})
        EXPECT_FALSE(key("Report", k).isEmpty()) << k;
    for (const char* k : {"Top", "Left"}) EXPECT_FALSE(key("Report Selection", k).isEmpty()) << k;
    for (const char* k : {"SMOB", "EMOB", "SYOB", "EYOB", "SYearRange", "EYearRange", "MonthOB", "SYearOB", "EYearOB"})
        EXPECT_FALSE(key("Orbisk", k).isEmpty()) << k;
}

// A first start as a new user makes it: the program folder set up by `orbisk-books setup` (as scripts/run.sh does),
// the family chosen, Screen on the first line of its income list, nothing else typed. The remembered ranges the
// set-up wrote point at December 2008, so the report shows the sample's figures without a question.
TEST(StartupEndToEnd, AFirstStartShowsTheFamilysFirstIncomeReportWithFigures) {
    TempFolders folders;
    QProcess setup;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORBISK_HOME"), folders.home());
    env.insert(QStringLiteral("ORBISK_WINDIR"), folders.windows());
    setup.setProcessEnvironment(env);
    setup.start(QStringLiteral(ORBISK_BOOKS), {QStringLiteral("setup")});
    ASSERT_TRUE(setup.waitForFinished(60000));
    ASSERT_EQ(setup.exitCode(), 0) << setup.readAllStandardError().constData();

    const QString grid = folders.root() + QStringLiteral("/grid.txt");
    const QString items = folders.root() + QStringLiteral("/items.txt");
    ProgramRun run(folders);  // no answers: any box would take its default button and show in the log
    run.setActions({
        QStringLiteral("waitfor cmdRptSel12"),
        QStringLiteral("click optEntityFamily1"),
        QStringLiteral("focus optEntityFamily1"),
        QStringLiteral("choose cboEntityFamily1 Tarrow Family"),
        QStringLiteral("focus optRptSel1"),
        QStringLiteral("click optRptSel1"),
        QStringLiteral("items lstRepSel ") + items,
        QStringLiteral("key optRptSel1 Right"),  // to the report list: its first line
        QStringLiteral("click cmdRptSel12"),
        QStringLiteral("wait 500"),
        QStringLiteral("grid ") + grid,
        QStringLiteral("close frmReport"),
    });
    run.start({});
    EXPECT_EQ(run.finish(60000), 0) << run.output().constData();

    QStringList boxes;
    for (const auto& b : run.shown())
        if (b.kind != QLatin1String("window")) boxes << b.kind + QStringLiteral(": ") + b.text;
    EXPECT_EQ(boxes, QStringList()) << run.output().constData();
    const QStringList lines = QString::fromUtf8(TempFolders::read(items)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("Consolidated Summary Income Statement"));
    // 2008 of the family, member by member with the ownership (golden file 1-35-family): the household's salaries
    // (the first line of its category, so with the currency sign) and the year's total income of all three members.
    const QString shownGrid = QString::fromUtf8(TempFolders::read(grid));
    EXPECT_TRUE(shownGrid.contains(QStringLiteral("    Salary - Hollis\t$\t97200"))) << shownGrid.toStdString();
    EXPECT_TRUE(shownGrid.contains(QStringLiteral("TOTAL INCOME\t\t\t$\t192660"))) << shownGrid.toStdString();
}

TEST(StartupEndToEnd, TheSelectionDialogOpensTheFamiliesWindowOnTheSampleBooks) {
    TempFolders folders;
    QProcess setup;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORBISK_HOME"), folders.home());
    env.insert(QStringLiteral("ORBISK_WINDIR"), folders.windows());
    setup.setProcessEnvironment(env);
    setup.start(QStringLiteral(ORBISK_BOOKS), {QStringLiteral("setup")});
    ASSERT_TRUE(setup.waitForFinished(60000));
    ASSERT_EQ(setup.exitCode(), 0) << setup.readAllStandardError().constData();

    const QString items = folders.root() + QStringLiteral("/tree.txt");
    ProgramRun run(folders);
    run.setActions({
        QStringLiteral("waitfor cmdRptSel11"),
        QStringLiteral("click cmdRptSel11"),
        QStringLiteral("waitfor tvwFamily"),
        QStringLiteral("choose tvwFamily Tarrow Family"),
        QStringLiteral("items tvwFamily ") + items,
        QStringLiteral("close frmFamily"),
        QStringLiteral("wait 200"),
        QStringLiteral("close frmReport"),
    });
    run.start({});
    EXPECT_EQ(run.finish(60000), 0) << run.output().constData();
    QStringList boxes;
    for (const auto& b : run.shown())
        if (b.kind != QLatin1String("window")) boxes << b.kind + QStringLiteral(": ") + b.text;
    EXPECT_EQ(boxes, QStringList()) << run.output().constData();
    EXPECT_TRUE(run.waitForWindow(QStringLiteral("Edit Families & Entities"), 1000));
    const QStringList lines = QString::fromUtf8(TempFolders::read(items)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.mid(0, 3), QStringList({QStringLiteral("Edit Families"), QStringLiteral("  (All Entities)"),
                                            QStringLiteral("  Tarrow Family")}))
        << lines.join(QLatin1Char('|')).toStdString();
}

// A page of the Family table that reads without an error and holds no row (its cell count cleared): the desktop's
// lists, read before any run, meet SQLite's check of the table as a run does. One box names the books and what the
// check finds, where the damaged books seemed to hold no family ("No entity or families setup."); Screen and the
// families editor read the books again and name the damage again, and the editor is not opened on them.
TEST(StartupEndToEnd, TheDesktopsListsAndTheFamiliesEditorNameADamagedPageOfTheFamilyTable) {
    TempFolders folders;
    books::SetUpProgramFolder(folders.home(), folders.windows(), true);
    const QString books = folders.inHome(books::kSampleBooksFile);
    int root = 0, pageSize = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("family_page"));
        db.setDatabaseName(books);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA page_size")) && q.next());
        pageSize = q.value(0).toInt();
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Family'")) && q.next());
        root = q.value(0).toInt();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("family_page"));
    ASSERT_GT(root, 1);
    {
        QFile f(books);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.seek(qint64(root - 1) * pageSize));
        ASSERT_EQ(static_cast<unsigned char>(f.read(1)[0]), 0x0D);  // a leaf page: the table's rows are on it
        ASSERT_TRUE(f.seek(qint64(root - 1) * pageSize + 3));
        f.write(QByteArray(2, '\0'));
    }
    ProgramRun run(folders);
    run.setActions({
        QStringLiteral("waitfor cmdRptSel12"),
        QStringLiteral("click cmdRptSel12"),
        QStringLiteral("wait 200"),
        QStringLiteral("click cmdRptSel11"),
        QStringLiteral("wait 300"),
        QStringLiteral("close frmReport"),
    });
    run.start({});
    run.finish(60000);
    QStringList boxes, windows;
    for (const auto& b : run.shown()) {
        if (b.kind == QLatin1String("window")) windows << b.title;
        else boxes << b.text;
    }
    const QString damaged = QStringLiteral("The books\r\n") + books +
                            QStringLiteral("\r\nare damaged: SQLite's check of the file finds");
    EXPECT_FALSE(boxes.isEmpty());
    for (const QString& box : boxes) EXPECT_TRUE(box.startsWith(damaged)) << box.toStdString();
    EXPECT_FALSE(windows.contains(QStringLiteral("Edit Families & Entities"))) << windows.join('|').toStdString();
}

// The walk through the program: every window and dialog the selection window and the report window reach is opened
// and left with OK, Cancel or Close, a report of every group runs, and the program ends while a modal dialog of the
// selection window (Report Setup) is still open, as a user closing the program from the window manager does. The
// run must end cleanly: exit code 0, no abort, every scripted step found its control (a step that finds none is
// reported as skipped), and, in the sanitizer build, no sanitizer report. No network: the update server and the
// index download point at a loopback port where nothing listens.
TEST(ProgramWalk, EveryWindowOpensAndClosesEveryGroupRunsAndTheProgramEndsCleanly) {
    TempFolders folders;
    books::SetUpProgramFolder(folders.home(), folders.windows(), true);
    // The sample books hold 2006 to 2008: every date range asks for 2008.
    const QString ini = folders.inWindows(QStringLiteral("QXWIN.INI"));
    for (const auto& [key, value] : {std::pair{"MonthOB", "12"}, {"SYearOB", "2008"}, {"EYearOB", "2008"},
                                     {"SMOB", "1"}, {"EMOB", "12"}, {"SYOB", "2008"}, {"EYOB", "2008"},
                                     {"SYearRange", "2008"}, {"EYearRange", "2008"}})
        app::settings::WriteIniFileKey(ini, QStringLiteral("Orbisk"), QString::fromLatin1(key), QString::fromLatin1(value));
    // Port 1 of this machine: nothing listens there, so every connection is refused at once.
    TempFolders::write(folders.inHome(QStringLiteral("ob090.ini")),
                       "[Software Update]\r\nLastUpdate=" +
                           QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")).toUtf8() +
                           "\r\nUpdateServer=http://127.0.0.1:1/\r\nFtpHost=127.0.0.1\r\nFtpPort=1\r\n");
    const QString grids = folders.root() + QStringLiteral("/grid");
    QStringList walk = {
        QStringLiteral("waitfor cmdRptSel12"),
        QStringLiteral("click optEntityFamily2"),
        QStringLiteral("focus optEntityFamily2"),
        QStringLiteral("choose cboEntityFamily2 Hollis & Mae Tarrow"),
    };
    auto add = [&](const QString& lines) {
        for (const QString& line : lines.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) walk << line.trimmed();
    };
    // Each group's options (Cancel), with the blended indexes, the index download and Edit Securities they reach.
    const std::pair<int, const char*> options[] = {
        {1, "frmRptIncOptions"}, {2, "frmRptBalOptions"}, {3, "frmRptTaxOptions"}, {4, "frmRptInvOptions"},
        {5, "frmRptTransEntryOptions"}, {6, "frmRptTransByAcctOptions"}, {7, "frmRptTransByPayeeOptions"},
        {8, "frmRptCOAOptions"}, {10, "frmRptROIOptions"}, {11, "frmRptAllocOptions"}};
    for (const auto& [group, form] : options) {
        add(QStringLiteral("click optRptSel%1\nclick cmdRptSel4\nwaitfor %2").arg(group).arg(QString::fromLatin1(form)));
        if (group == 10)
            add(QStringLiteral("click cmdRptROIOpt5\nwaitfor frmBlendIndex\nclose frmBlendIndex\n"
                               "click cmdRptROIOpt6\nwait 300"));
        if (group == 11) add(QStringLiteral("click cmdRptAllocOpt4\nwaitfor frmUpdateUserSec\nclose frmUpdateUserSec"));
        add(QStringLiteral("close %1").arg(QString::fromLatin1(form)));
    }
    add(QStringLiteral(R"(
        click cmdRptSel5
        waitfor tabPageSetup
        click cmdPrint3
        click optRptSel1
        click cmdRptSel7
        waitfor frmAcctQual
        click cmdAcctQual4
        waitfor frmActList
        close frmActList
        click optAcctQual2
        click cmdAcctQual5
        waitfor frmEditQualTable
        close frmEditQualTable
        click optAcctQual1
        close frmAcctQual
        click chkRptSel1
        click cmdRptSel13
        waitfor frmCOASel
        close frmCOASel
        click chkRptSel1
        click cmdRptSel15
        waitfor frmMonthYear
        close frmMonthYear
        click optRptSel5
        click cmdRptSel14
        waitfor frmPeriodRange
        close frmPeriodRange
        click optRptSel8
        click cmdRptSel16
        waitfor frmYearRange
        close frmYearRange
        click cmdRptSel11
        waitfor tvwFamily
        choose tvwFamily Tarrow Family
        key tvwFamily Right
        choose tvwFamily TARROW
        trigger frmFamily Find in Properties...
        waitfor frmFind
        close frmFind
        trigger frmFamily Replace in Ownership %...
        waitfor frmReplace
        close frmReplace
        choose tvwFamily Tarrow Family
        trigger frmFamily Add Entity...
        waitfor frmAddFamily
        click cmdAdd1
        waitfor frmOpenEntity
        close frmOpenEntity
        close frmAddFamily
        close frmFamily
        wait 200
    )"));
    // A report of every group the selection window offers (the data listings of group 12 only in test mode, which
    // the About window sets, which the scripted UI answers without showing it); the report window's own dialogs on
    // the first and the last.
    for (int group = 1; group <= 11; ++group) {
        add(QStringLiteral("click optRptSel%1").arg(group));
        if (group == 5) add(QStringLiteral("choose cboRptSel1 Checking"));
        // The first report of the group's list (in group 10 the one below the heading line).
        add(QStringLiteral("key optRptSel%1 Right").arg(group));
        // Group 6's line is carried over from group 5's: its first report, for one account, is chosen by name.
        if (group == 6) add(QStringLiteral("choose lstRepSel Transactions by Account"));
        add(QStringLiteral("click cmdRptSel12"));
        if (group == 6) add(QStringLiteral("waitfor frmActList\nclick cmdListBox1"));
        if (group == 7) add(QStringLiteral("waitfor frmPayList\nclick cmdListBox1"));
        add(QStringLiteral("waitfor faReport\nwait 100\ngrid %1%2.txt").arg(grids).arg(group));
        if (group == 1)
            add(QStringLiteral(R"(
                trigger frmReport Cells...
                waitfor frmFmtCells
                close frmFmtCells
                trigger frmReport Find...
                waitfor frmFind
                close frmFind
                trigger frmReport Totals...
                waitfor frmSubtotal
                close frmSubtotal
                trigger frmReport Show/Hide Columns
                waitfor frmShowCols
                close frmShowCols
                trigger frmReport Sort Report...
                waitfor frmSortRept
                close frmSortRept
                trigger frmReport Report Layout...
                waitfor frmRepSetup
                click cmdPrint6
                waitfor frmMerge
                close frmMerge
                click cmdPrint3
                trigger frmReport Print...
                waitfor frmReportPrint
                close frmReportPrint
                trigger frmReport Print Preview...
                waitfor frmPreview
                close frmPreview
                trigger frmReport View Logged In Users...
                waitfor frmUserLoginDisplay
                close frmUserLoginDisplay
                trigger frmReport About Orbisk...
            )"));
        if (group == 11)
            add(QStringLiteral(R"(
                trigger frmReport Software Update...
                wait 500
                trigger frmReport Manage User Profiles...
                waitfor frmManageUser
                close frmManageUser
                trigger frmReport Switch User...
                waitfor frmLogin
                close frmLogin
            )"));
        add(QStringLiteral("trigger frmReport New...\nwaitfor cmdRptSel12"));
    }
    // The end under an open modal dialog of the selection window.
    add(QStringLiteral("click cmdRptSel5\nwaitfor tabPageSetup\nclose frmReport"));

    ProgramRun run(folders);  // every box takes its default button
    run.setActions(walk);
    run.start({});
    const int code = run.finish(240000);
    const QString output = QString::fromUtf8(run.output());
    EXPECT_EQ(code, 0) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("scripted action skipped"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("Sanitizer"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("runtime error:"))) << output.toStdString();
    QStringList windows;
    for (const auto& b : run.shown())
        if (b.kind == QLatin1String("window")) windows << b.title;
    for (const char* title : {"Blended Indexes", "Edit Securities", "Edit Families & Entities", "Open",
                              "Print Preview", "Logged In Users", "Select Account", "Select Payee",
                              "Software Update", "Manage User Profiles", "Switch User"})
        EXPECT_TRUE(windows.contains(QString::fromLatin1(title))) << title << "\n" << windows.join('|').toStdString();
    // Every group made its report: a grid with rows, each other than the one before.
    std::string previous;
    for (int group = 1; group <= 11; ++group) {
        const std::string grid = TempFolders::read(grids + QString::number(group) + ".txt").toStdString();
        EXPECT_GT(std::count(grid.begin(), grid.end(), '\n'), 3) << group;
        EXPECT_NE(grid, previous) << group;
        previous = grid;
    }
    bool about = false;
    for (const auto& b : run.shown()) about = about || b.kind == QLatin1String("about");
    EXPECT_TRUE(about);
}

// SIGTERM while a modal dialog of the families window is open (Update Ownership %): the dialog is cancelled and the
// program closes as File | Exit once the command that opened it has returned, exit code 0 (before, the close ran
// inside the dialog, the families window was destroyed under the dialog that still lived on its stack, and the
// program aborted).
TEST(StartupEndToEnd, SigtermWithADialogOfTheFamiliesWindowOpenClosesTheProgramCleanly) {
    TempFolders folders;
    books::SetUpProgramFolder(folders.home(), folders.windows(), true);
    ProgramRun run(folders);
    run.setActions({QStringLiteral("waitfor cmdRptSel12"), QStringLiteral("click cmdRptSel11"),
                    QStringLiteral("waitfor tvwFamily"), QStringLiteral("choose tvwFamily Tarrow Family"),
                    QStringLiteral("trigger frmFamily Update Ownership %"),
                    QStringLiteral("waitfor frmUpdateOwnership")});
    run.start({});
    ASSERT_TRUE(run.waitForWindow(QStringLiteral("Update Ownership %"))) << run.output().toStdString();
    QThread::msleep(200);
    run.terminate();
    const int code = run.finish();
    const QString output = QString::fromUtf8(run.output());
    EXPECT_EQ(code, 0) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("scripted action skipped"))) << output.toStdString();
}

// SIGTERM while the families window's Save waits for another program's save lock (the books on MariaDB, another
// connection holding the named lock, ServerTimeout 10: the save waits 8 s for it). The lock let go meanwhile, the
// save goes on and the program ends with exit code 0. The lock still held, the save is told as held up by another
// save (never as a lost server: before, its wait of 30 s outlasted the connection's 10 and read as one), the
// question at the end saves once more, and its failure is told as lost, in a box and on standard error, with exit
// code 1 (before, the program ended with 0 and told the end's failure as "your changes stay here").
TEST(StartupEndToEnd, SigtermDuringAFamiliesSaveThatWaitsForAnotherProgramsLockSavesOrTellsTheLoss) {
    for (const bool letGo : {true, false}) {
        SCOPED_TRACE(letGo ? "the lock let go" : "the lock held");
        testsupport::MariaDbDatabase maria;
        ORBISK_REQUIRE_MARIADB(maria);
        TempFolders folders;
        books::SetUpProgramFolder(folders.home(), folders.windows(), true);
        books::BookTarget target;
        target.host = maria.server().host;
        target.port = maria.server().port;
        target.database = maria.name();
        const QString holderName = QStringLiteral("e2e-families-lock");
        {
            QSqlDatabase db = books::CreateFreshDatabase(target, holderName);
            books::WriteSampleBooks(db);
        }
        TempFolders::write(folders.inHome(QStringLiteral("qxsql.ini")),
                           ("[SQL]\r\nConnect=" + maria.connectString() + "\r\nDBType=MYSQL\r\nServerTimeout=10\r\n")
                               .toUtf8());
        QSqlDatabase holder = QSqlDatabase::database(holderName);
        const auto one = [&holder](const QString& sql) {
            QSqlQuery q(holder);
            return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
        };
        // The members of the Tarrow Family in their order.
        const auto order = [&holder] {
            QSqlQuery q(holder);
            q.exec(QStringLiteral("SELECT Entity_No FROM EntityFamily WHERE Family_No = 2 ORDER BY Entity_Order"));
            QStringList out;
            while (q.next()) out << q.value(0).toString();
            return out;
        };
        const QStringList before = order();
        ASSERT_EQ(before.size(), 3);
        ASSERT_EQ(one(QStringLiteral("SELECT GET_LOCK('orbisk.families.save', 0)")), 1);

        // The first member moved down, and Save.
        ProgramRun run(folders);
        run.setActions({QStringLiteral("waitfor cmdRptSel12"), QStringLiteral("click cmdRptSel11"),
                        QStringLiteral("waitfor tvwFamily"), QStringLiteral("choose tvwFamily Tarrow Family"),
                        QStringLiteral("key tvwFamily Right"), QStringLiteral("choose tvwFamily TARROW"),
                        QStringLiteral("trigger frmFamily Move Down"), QStringLiteral("trigger frmFamily Save")});
        run.start({});
        QElapsedTimer waited;
        waited.start();
        bool waiting = false;
        while (!waiting && waited.elapsed() < 60000) {
            waiting = one(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE INFO LIKE "
                                         "'SELECT GET_LOCK(%'")) > 0;
            if (!waiting) QThread::msleep(50);
        }
        ASSERT_TRUE(waiting) << run.output().toStdString();
        run.terminate();
        if (letGo) {
            ASSERT_EQ(one(QStringLiteral("SELECT RELEASE_LOCK('orbisk.families.save')")), 1);
        }
        const int code = run.finish(120000);
        const QString output = QString::fromUtf8(run.output());

        QStringList boxes;
        for (const auto& b : run.shown())
            if (b.kind == QLatin1String("box")) boxes << b.text;
        const QString told = boxes.join(QStringLiteral("\n---\n"));
        EXPECT_FALSE(told.contains(QStringLiteral("Lost connection"))) << told.toStdString();
        if (letGo) {
            EXPECT_EQ(code, 0) << output.toStdString();
            EXPECT_EQ(order(), QStringList({before[1], before[0], before[2]}));
            EXPECT_TRUE(boxes.isEmpty()) << told.toStdString();
        } else {
            EXPECT_EQ(code, 1) << output.toStdString();
            EXPECT_EQ(order(), before);
            EXPECT_TRUE(told.contains(QStringLiteral("Another user is saving the families."))) << told.toStdString();
            ASSERT_FALSE(boxes.isEmpty());
            EXPECT_EQ(boxes.last(), QStringLiteral("The families were not saved. The program is ending: the changes "
                                                   "made in this window are lost."));
            EXPECT_EQ(boxes.count(QStringLiteral("Save changes to the families?")), 1) << told.toStdString();
            EXPECT_TRUE(output.contains(QStringLiteral("the families were not saved"))) << output.toStdString();
        }
        holder.close();
        holder = QSqlDatabase();
        QSqlDatabase::removeDatabase(holderName);
    }
}
