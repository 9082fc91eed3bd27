// The report runner: in-process with a test engine, and as the orbisk-report-runner program.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QUrl>
#include <QCryptographicHash>
#include <QSqlError>

#include <deque>
#include <functional>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <memory>
#include <vector>

#include "ReportRunner.h"
#include "RunBooks.h"
#include "app/CommonArea.h"
#include "platform/ErrorBox.h"
#include "generator/ProgramFolder.h"
#include "report/RunContext.h"
#include "report/CustomReports.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"
#include "support/FileSizeLimit.h"
#include "users/AccessFamilyTables.h"
#include "users/LoginUserTable.h"
#include "users/UserProfileEditing.h"
#include "users/UserProfiles.h"

using ledgertest::LedgerBook;
using platform::Backend;

namespace {

// Writes one row per year: the entity number, the year, and a note with a comma and quotes.
void RegisterNoteEngine() {
    report::RegisterEngine(3, [](report::RunContext&) {
        using namespace report;
        if (IsGridEmpty()) {
            SetFixedRowAndColumn();
            SetColumnCount(3);
            SetColumnHeader(1, "Entity");
            SetColumnHeader(2, "Year");
            SetColumnHeader(3, "Note");
            SetReportCaption("Notes");
        }
        const long row = AddRowText(1, QString::number(GLOBAL.IEntityNo));
        SetCellText(2, row, QString::number(GLOBAL.IYear));
        SetCellText(3, row, "Say \"hi\", twice");
    });
}

TEST(ReportRunner, CsvOfATestEngineRun) {
    QString csv, log;
    {
        LedgerBook book(Backend::Access);
        ASSERT_TRUE(book.ok()) << book.error().toStdString();
        book.exec(runtest::RunBookRows());
        RegisterNoteEngine();
        runner::Options options;
        QString error;
        ASSERT_TRUE(runner::ParseArguments({"--home", book.path(""), "--entity", "Alder Farm", "--group", "3",
                                                  "--report", "1", "--month-year", "12,2002,2003", "--output",
                                                  book.path("out.csv")},
                                                 options, &error))
            << error.toStdString();
        QTextStream logStream(&log);
        EXPECT_EQ(runner::RunReport(options, logStream), 0) << log.toStdString();
        // The file holds what the grid shows.
        EXPECT_EQ(runner::GridCsv(), QString(
            "Entity,Year,Note\n"
            "As of: 31 December 2003,,\n"
            "1,2003,\"Say \"\"hi\"\", twice\"\n"
            "As of: 31 December 2002,,\n"
            "1,2002,\"Say \"\"hi\"\", twice\"\n"));
        QFile file(book.path("out.csv"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        csv = QString::fromUtf8(file.readAll());
        EXPECT_EQ(csv, runner::GridCsv());
        report::RegisterEngine(3, {});
    }
    EXPECT_EQ(log.toStdString(), "");
}

// Texts beyond ASCII go into the CSV as UTF-8 and are quoted by the rule of every other text: a comma, a double
// quote (doubled) or a line break quotes the field, a letter or a sign beyond ASCII alone does not.
TEST(ReportRunner, CsvFieldsBeyondAsciiAreQuotedByTheSameRule) {
    LedgerBook book(Backend::Access);
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    book.exec(runtest::RunBookRows());
    const QStringList texts = {QStringLiteral("Zo\u00eb"), QStringLiteral("Zo\u00eb, \"Bo\""),
                               QStringLiteral("\u00c5 \"x\""), QStringLiteral("a\r\nb\u00e9"),
                               QString::fromUtf8("\xf0\x9d\x84\x9e clef"), QStringLiteral("plain")};
    report::RegisterEngine(3, [&texts](report::RunContext&) {
        using namespace report;
        if (IsGridEmpty()) {
            SetFixedRowAndColumn();
            SetColumnCount(int(texts.size()));
            for (int c = 1; c <= int(texts.size()); ++c) SetColumnHeader(c, QStringLiteral("C%1").arg(c));
            SetReportCaption("Texts");
        }
        const long row = AddRowText(1, texts[0]);
        for (int c = 2; c <= int(texts.size()); ++c) SetCellText(c, row, texts[c - 1]);
    });
    runner::Options options;
    QString error, log;
    ASSERT_TRUE(runner::ParseArguments({"--home", book.path(""), "--entity", "Alder Farm", "--group", "3", "--report",
                                        "1", "--month-year", "12,2003,2003", "--output", book.path("out.csv")},
                                       options, &error))
        << error.toStdString();
    QTextStream logStream(&log);
    EXPECT_EQ(runner::RunReport(options, logStream), 0) << log.toStdString();
    QFile file(book.path("out.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray csv = file.readAll();
    EXPECT_TRUE(csv.contains("\nZo\xc3\xab,\"Zo\xc3\xab, \"\"Bo\"\"\",\"\xc3\x85 \"\"x\"\"\",\"a\r\nb\xc3\xa9\",\xf0\x9d\x84\x9e clef,plain\n"))
        << csv.toStdString();
    EXPECT_EQ(QString::fromUtf8(csv), runner::GridCsv());
    report::RegisterEngine(3, {});
}

TEST(ReportRunner, SaveWritesTheKindOfFileItsNameEndsIn) {
    QString log;
    {
        LedgerBook book(Backend::Access);
        ASSERT_TRUE(book.ok()) << book.error().toStdString();
        book.exec(runtest::RunBookRows());
        RegisterNoteEngine();
        for (const char* name : {"notes.qor", "notes.csv", "notes.htm"}) {
            runner::Options options;
            QString error;
            ASSERT_TRUE(runner::ParseArguments({"--home", book.path(""), "--entity", "Alder Farm", "--group", "3",
                                                "--report", "1", "--month-year", "12,2002,2003", "--output",
                                                book.path("out.csv"), "--save", book.path(name)},
                                               options, &error))
                << error.toStdString();
            EXPECT_EQ(options.save, book.path(name));
            QTextStream logStream(&log);
            EXPECT_EQ(runner::RunReport(options, logStream), 0) << name;
        }
        report::RegisterEngine(3, {});
        const auto read = [&](const char* name) {
            QFile file(book.path(name));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        EXPECT_TRUE(read("notes.qor").startsWith("ORBISK-GRID 3\n"));
        // A quote inside a cell is doubled in the comma-separated file.
        EXPECT_TRUE(read("notes.csv").contains("\"Say \"\"hi\"\", twice\"")) << read("notes.csv").constData();
        EXPECT_TRUE(read("notes.htm").startsWith("<html>"));
        EXPECT_TRUE(read("notes.htm").contains("Say \"hi\", twice</td>"));
    }
    EXPECT_EQ(log.toStdString(), "");
}

// A full disk (a file-size limit stands in for it) fails the run: --output and --save end with exit code 1, the
// files that were there stay as they were, and the log names the file.
TEST(ReportRunner, AFullDiskFailsTheRunAndKeepsTheOldFiles) {
    LedgerBook book(Backend::Access);
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    book.exec(runtest::RunBookRows());
    RegisterNoteEngine();
    const QByteArray old = "the old file";
    struct Case {
        const char* output;
        const char* save;
    };
    for (const Case& c : {Case{"out.csv", nullptr}, Case{nullptr, "notes.csv"}, Case{nullptr, "notes.qor"},
                          Case{nullptr, "notes.htm"}, Case{nullptr, "notes.pdf"}}) {
        const QString target = book.path(c.output ? c.output : c.save);
        {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(old);
        }
        QStringList arguments{"--home", book.path(""), "--entity", "Alder Farm", "--group", "3",
                              "--report", "1", "--month-year", "12,2002,2003"};
        // Without --output the CSV goes to standard output; a file of the same run written beside the save
        // would hit the limit first.
        if (c.output) arguments << "--output" << target;
        if (c.save) arguments << "--save" << target;
        runner::Options options;
        QString error;
        ASSERT_TRUE(runner::ParseArguments(arguments, options, &error)) << error.toStdString();
        QString log;
        QTextStream logStream(&log);
        int code = 0;
        {
            FileSizeLimit limit(old.size());
            code = runner::RunReport(options, logStream);
        }
        logStream.flush();
        EXPECT_EQ(code, 1) << target.toStdString() << "\n" << log.toStdString();
        EXPECT_TRUE(log.contains(target)) << log.toStdString();
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), old) << target.toStdString();
    }
    report::RegisterEngine(3, {});
}

// A run that fails (a step's box answered Abort, as --answers or the default answers it) leaves the files of
// --output and --save as they were, and says so; the next good run replaces them.
TEST(ReportRunner, AFailedRunKeepsTheOldFilesAndAGoodRunReplacesThem) {
    LedgerBook book(Backend::Access);
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    book.exec(runtest::RunBookRows());
    const QString output = book.path("out.csv"), save = book.path("notes.qor");
    const QByteArray old = "the old file";
    for (const QString& path : {output, save}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    auto read = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    auto run = [&](const QStringList& extra, QString& log) {
        runner::Options options;
        QString error;
        EXPECT_TRUE(runner::ParseArguments(QStringList{"--home", book.path(""), "--entity", "Alder Farm", "--group",
                                                       "3", "--report", "1", "--month-year", "12,2002,2003",
                                                       "--output", output, "--save", save} + extra,
                                           options, &error))
            << error.toStdString();
        QTextStream stream(&log);
        const int code = runner::RunReport(options, stream);
        stream.flush();
        return code;
    };
    // The engine writes its first year's row, then a step of the second year fails: Retry is the box's default
    // (retried twice unattended, then Abort), or the answers file says Abort at once.
    auto calls = std::make_shared<int>(0);
    report::RegisterEngine(3, [calls](report::RunContext&) {
        using namespace report;
        if (IsGridEmpty()) {
            SetFixedRowAndColumn();
            SetColumnCount(1);
            SetColumnHeader(1, "Year");
        }
        AddRowText(1, QString::number(GLOBAL.IYear));
        if (++*calls % 2 == 0)
            platform::StepRunner([](const platform::RuntimeError& e) { return e.description(); },
                                 platform::StepRunner::Default::Retry)
                .step([] { throw platform::RuntimeError(3021, QStringLiteral("the second year cannot be read")); });
    });
    QFile answers(book.path("answers.txt"));
    ASSERT_TRUE(answers.open(QIODevice::WriteOnly));
    answers.write("Abort\n");
    answers.close();
    for (const QStringList& extra : {QStringList{}, QStringList{"--answers", answers.fileName()}}) {
        SCOPED_TRACE(extra.join(' ').toStdString());
        *calls = 0;
        QString log;
        EXPECT_EQ(run(extra, log), 1) << log.toStdString();
        EXPECT_TRUE(log.contains("[box] the second year cannot be read")) << log.toStdString();
        EXPECT_TRUE(log.contains("Not written (the report is not complete): " + output)) << log.toStdString();
        EXPECT_TRUE(log.contains("Not written (the report is not complete): " + save)) << log.toStdString();
        EXPECT_EQ(read(output), old);
        EXPECT_EQ(read(save), old);
    }
    RegisterNoteEngine();
    QString log;
    EXPECT_EQ(run({}, log), 0) << log.toStdString();
    EXPECT_EQ(log, "");
    EXPECT_EQ(QString::fromUtf8(read(output)), runner::GridCsv());
    EXPECT_TRUE(read(save).startsWith("ORBISK-GRID 3\n"));
    report::RegisterEngine(3, {});
}

// --output and --save never take the place of a file the run reads, by whatever name they reach it: the books
// (through a symbolic link, a hard link, a path with ".."), the books' journal, the connection settings, a settings
// file (a new one whose name the program looks up in any case, an entity's .opt), a reference database that is not
// there yet, the answers and the password file. Each is refused with exit code 2 and one line, and stays as it was.
TEST(ReportRunner, NeverWritesOverAFileTheRunReads) {
    LedgerBook book(Backend::Access);
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    book.exec(runtest::RunBookRows());
    RegisterNoteEngine();
    const QString books = book.path("books.mdb");
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    };
    const auto read = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    write(book.path("QXWIN.INI"), "[Orbisk]\r\n");
    write(book.path("answers.txt"), "OK\n");
    write(book.path("password.txt"), "secret\n");
    write(book.path("Alder Farm.opt"), "[Report]\r\n");
    ASSERT_TRUE(QFile::link(books, book.path("link.csv")));
    ASSERT_EQ(::link(QFile::encodeName(books).constData(), QFile::encodeName(book.path("hard.csv")).constData()), 0);
    ASSERT_TRUE(QDir(book.path("")).mkdir("sub"));
    const QByteArray booksBefore = read(books);

    struct Case {
        const char* option;
        QString target;
        const char* role;
    };
    const Case cases[] = {
        {"--output", books, "the books"},
        {"--save", book.path("link.csv"), "the books"},
        {"--output", book.path("hard.csv"), "the books"},
        {"--output", book.path("sub/../books.mdb"), "the books"},
        {"--output", books + "-journal", "a file of the books"},
        {"--output", book.path("qxsql.ini"), "the connection settings"},
        {"--output", book.path("QXWIN.INI"), "a settings file"},
        {"--output", book.path("qx.ini"), "a settings file"},  // QX.INI, looked up in any case, is not there yet
        {"--output", book.path("Alder Farm.opt"), "a settings file"},
        {"--output", book.path("MASTER_SECURITIES.MDB"), "a securities reference database"},
        {"--output", book.path("books_facts.txt"), "the program's record of checked books"},
        {"--output", book.path("qxu2.dat"), "the user profiles"},
        {"--output", book.path("answers.txt"), "a file this run reads"},
        {"--save", book.path("password.txt"), "a file this run reads"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.target.toStdString());
        const bool existed = QFileInfo::exists(c.target);
        const QByteArray before = read(c.target);
        runner::Options options;
        QString error;
        ASSERT_TRUE(runner::ParseArguments({"--home", book.path(""), "--entity", "Alder Farm", "--group", "3",
                                            "--report", "1", "--month-year", "12,2002,2003", "--answers",
                                            book.path("answers.txt"), "--password-file", book.path("password.txt"),
                                            QLatin1String(c.option), c.target},
                                           options, &error))
            << error.toStdString();
        QString log;
        QTextStream stream(&log);
        EXPECT_EQ(runner::RunReport(options, stream), 2);
        stream.flush();
        EXPECT_EQ(log, QStringLiteral("orbisk-report-runner: %1 %2: the file is %3; a report is never written over a "
                                      "file the run reads\n")
                           .arg(QLatin1String(c.option), c.target, QLatin1String(c.role)));
        EXPECT_EQ(QFileInfo::exists(c.target), existed);
        EXPECT_EQ(read(c.target), before);
    }
    EXPECT_EQ(read(books), booksBefore);
    // A file beside them is written as always.
    runner::Options options;
    ASSERT_TRUE(runner::ParseArguments({"--home", book.path(""), "--entity", "Alder Farm", "--group", "3", "--report",
                                        "1", "--month-year", "12,2002,2003", "--output", book.path("out.csv")},
                                       options, nullptr));
    QString log;
    QTextStream stream(&log);
    EXPECT_EQ(runner::RunReport(options, stream), 0) << log.toStdString();
    EXPECT_EQ(QString::fromUtf8(read(book.path("out.csv"))), runner::GridCsv());
    report::RegisterEngine(3, {});
}

// What the command line alone tells: the one line each bad argument gives, and what good ones fill in.
TEST(ReportRunner, ArgumentErrors) {
    struct Case {
        QStringList arguments;
        QString error;
    };
    const Case cases[] = {
        {{"--entity", "A", "--family", "B", "--group", "1", "--report", "1"}, "Give --family or --entity, not both"},
        {{"--group", "1", "--report", "1"}, "Give --family NAME or --entity NAME"},
        {{"--entity", " ", "--group", "1", "--report", "1"}, "--entity needs a name"},
        {{"--entity", "A", "--report", "1"}, "Give --group N (1 to 12)"},
        {{"--entity", "A", "--group", "13", "--report", "1"}, "--group 13: the report groups are 1 to 12"},
        {{"--entity", "A", "--group", "0", "--report", "1"}, "--group 0: the report groups are 1 to 12"},
        {{"--entity", "A", "--group", "two", "--report", "1"}, "--group two: the report groups are 1 to 12"},
        {{"--entity", "A", "--group", "2"}, "Give --report N or --position P (--list shows them)"},
        {{"--entity", "A", "--group", "2", "--report", "4", "--position", "3"}, "Give --report or --position, not both"},
        {{"--entity", "A", "--group", "2", "--position"}, "Missing value after '--position'"},
        {{"--entity", "A", "--group", "2", "--position", "0"}, "--position 0: the lines of a report list count from 1"},
        {{"--entity", "A", "--group", "2", "--position", "-3"}, "--position -3: the lines of a report list count from 1"},
        {{"--entity", "A", "--group", "2", "--report", "4x"}, "--report 4x: a report number is a whole number from 1"},
        {{"--entity", "A", "--group", "2", "--report", "99999"},
         "--report 99999: a report number is a whole number from 1"},
        {{"--entity", "A", "--group", "4", "--report", "7", "--symbol", " "}, "--symbol needs a text"},
        {{"--entity", "A", "--colour", "red"}, "Unknown option 'colour'"},
        {{"--entity", "A", "--group", "1", "--report", "1", "stray"},
         "Unexpected argument \"stray\" (options begin with --)"},
        {{"--entity", "A", "--group", "1", "--report", "1", "--month-year", "12,2003"},
         "--month-year 12,2003: give M,FROM,TO, whole numbers"},
        {{"--entity", "A", "--group", "1", "--report", "1", "--month-year", "13,2008,2008"},
         "--month-year 13,2008,2008: the month must be 1 to 12"},
        {{"--entity", "A", "--group", "1", "--report", "1", "--month-year", "12,2008,2006"},
         "--month-year 12,2008,2006: the first year is after the last"},
        {{"--entity", "A", "--group", "1", "--report", "1", "--month-year", "12,1949,2008"},
         "--month-year 12,1949,2008: the years must be 1950 to 2049"},
        // A year beyond 16 bits is a whole number all the same: the range is what is wrong.
        {{"--entity", "A", "--group", "1", "--report", "1", "--month-year", "12,99999,99999"},
         "--month-year 12,99999,99999: the years must be 1950 to 2049"},
        {{"--entity", "A", "--group", "10", "--report", "1", "--qualifier", ";;;"},
         "--qualifier ;;;: the list holds no qualifier (give \"A;B\")"},
        {{"--entity", "A", "--group", "5", "--report", "1", "--period", "1,2009,12,2008"},
         "--period 1,2009,12,2008: the first month is after the last"},
        {{"--entity", "A", "--group", "5", "--report", "1", "--period", "0,2008,6,2008"},
         "--period 0,2008,6,2008: the months must be 1 to 12"},
        {{"--entity", "A", "--group", "8", "--report", "1", "--year-range", "2008"},
         "--year-range 2008: give FROM,TO, whole numbers"},
        {{"--entity", "A", "--group", "5", "--report", "1", "--journal-kind", "14"},
         "--journal-kind 14: the journal kinds are 1 to 13"},
        {{"--entity", "A", "--group", "9", "--report", "1", "--payee-set", "6,5"},
         "--payee-set 6,5: give FROM,TO, set numbers 1 to 9999"},
        // --save writes only the kinds its ending names; books or anything else would get a text export.
        {{"--entity", "A", "--group", "1", "--report", "1", "--save", "x.mdb"},
         "--save x.mdb: the runner saves files ending in .qor, .pdf, .csv, .txt, .prn, .htm, .html, .xls, .xlsx "
         "(and .tv5 for group 10)"},
        {{"--entity", "A", "--group", "1", "--report", "1", "--save-as", "/tmp/report"},
         "--save /tmp/report: the runner saves files ending in .qor, .pdf, .csv, .txt, .prn, .htm, .html, .xls, .xlsx "
         "(and .tv5 for group 10)"},
        {{"--entity", "A", "--group", "1", "--report", "1", "--save", "flows.tv5"},
         "--save flows.tv5: a .tv5 file holds the cash flows of a return-on-investment report (group 10)"},
        // An option given twice is refused whichever form it takes, never the last taken silently.
        {{"--entity", "A", "--group", "1", "--group", "2", "--report", "1"},
         "--group is given twice: give each option once"},
        {{"--entity", "A", "--group=1", "--report", "1", "--entity", "A"}, "--entity is given twice: give each option once"},
        {{"--entity", "A", "--group", "1", "--report", "1", "--heading", "--heading"},
         "--heading is given twice: give each option once"},
        {{"--entity", "A", "--group", "1", "--report", "1", "--save", "a.csv", "--save-as", "b.csv"},
         "Give --save or --save-as, not both"},
        {{"--family", " ", "--group", "1", "--report", "1"}, "--family needs a name"},
    };
    for (const Case& c : cases) {
        runner::Options options;
        QString error;
        EXPECT_FALSE(runner::ParseArguments(c.arguments, options, &error)) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(error, c.error) << c.arguments.join(' ').toStdString();
    }
    runner::Options options;
    EXPECT_TRUE(runner::ParseArguments({"--family", "F", "--group", "10", "--position", "3", "--period",
                                              "1,2001,12,2003", "--qualifier", "A;B", "--journal-account", "0"},
                                             options, nullptr));
    EXPECT_EQ(options.period, QList<int>({1, 2001, 12, 2003}));
    EXPECT_EQ(options.position, 3);
    EXPECT_EQ(options.qualifier, "A;B");
    EXPECT_FALSE(options.list);

    runner::Options sets;
    EXPECT_TRUE(runner::ParseArguments({"--entity", "A", "--group", "9", "--report", "26", "--payee-set", "5,5"}, sets,
                                       nullptr));
    EXPECT_EQ(sets.payeeSet, QList<int>({5, 5}));

    // The blanks around a family's name are no part of it, as those around an entity's.
    for (const char* option : {"--family", "--entity"}) {
        runner::Options trimmed;
        EXPECT_TRUE(runner::ParseArguments({option, " Tarrow Family ", "--group", "1", "--report", "1"}, trimmed,
                                           nullptr));
        EXPECT_EQ(trimmed.family + trimmed.entity, "Tarrow Family") << option;
    }

    runner::Options listing;
    EXPECT_TRUE(runner::ParseArguments({"--entity=A", "--group=2", "--list"}, listing, nullptr));
    EXPECT_TRUE(listing.list);
    EXPECT_EQ(listing.entity, "A");
    EXPECT_EQ(listing.group, 2);

    runner::Options help;
    EXPECT_TRUE(runner::ParseArguments({"--help"}, help, nullptr));
    EXPECT_TRUE(help.help);

    for (const char* save : {"Report.PDF", "a.b.html", "flows.TV5"}) {
        runner::Options saving;
        QString error;
        EXPECT_TRUE(runner::ParseArguments({"--entity", "A", "--group", "10", "--report", "1", "--save", save}, saving,
                                           &error))
            << save << ": " << error.toStdString();
    }
}

// The program itself: a group without an engine is refused with its message and exit code 1; a bad command line
// gives the usage and exit code 2.
TEST(ReportRunner, ProgramRunsGroupTenAndListsItsOptions) {
    LedgerBook book(Backend::Access);
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    book.exec(runtest::RunBookRows());
    QProcess runner;
    // Every report group has its engine now: the return reports of group 10, the last to come, run.
    runner.start(ORBISK_REPORT_RUNNER, {"--home", book.path(""), "--entity", "Alder Farm", "--group", "10",
                                        "--report", "3", "--period", "1,2003,12,2003"});
    ASSERT_TRUE(runner.waitForFinished(60000));
    EXPECT_EQ(runner.exitCode(), 0) << runner.readAllStandardError().constData();
    EXPECT_TRUE(runner.readAllStandardOutput().startsWith("Month Ending,Investment Return %"));

    // --save-as FILE.tv5 writes the run's cash flows as the README describes the file (the writer survives the
    // reset of the common area at the start of the run).
    const QString tv5 = book.path("alder.tv5");
    runner.start(ORBISK_REPORT_RUNNER, {"--home", book.path(""), "--entity", "Alder Farm", "--group", "10",
                                        "--report", "1", "--period", "1,2003,12,2003", "--save-as", tv5});
    ASSERT_TRUE(runner.waitForFinished(60000));
    EXPECT_EQ(runner.exitCode(), 0) << runner.readAllStandardError().constData();
    QFile saved(tv5);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = saved.readAll().split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], "ORBISK TVALUE 1");
    EXPECT_EQ(lines[1], "Name=Alder Farm");
    for (qsizetype i = 2; i < lines.size(); ++i)
        if (!lines[i].isEmpty()) { EXPECT_TRUE(lines[i].startsWith("Event=")) << lines[i].constData(); }
    // A .tv5 file that cannot be written: the writer's box on standard error, exit code 1.
    runner.start(ORBISK_REPORT_RUNNER, {"--home", book.path(""), "--entity", "Alder Farm", "--group", "10",
                                        "--report", "3", "--period", "1,2003,12,2003", "--save-as",
                                        book.path("no-such-folder/alder.tv5")});
    ASSERT_TRUE(runner.waitForFinished(60000));
    EXPECT_EQ(runner.exitCode(), 1);
    EXPECT_TRUE(runner.readAllStandardError().contains("while writing TValue file:"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", book.path(""));  // private (0700): Qt has nothing to say about it on stderr
    runner.setProcessEnvironment(env);
    runner.start(ORBISK_REPORT_RUNNER, {"--group", "1"});
    ASSERT_TRUE(runner.waitForFinished(60000));
    EXPECT_EQ(runner.exitCode(), 2);
    EXPECT_EQ(QString::fromUtf8(runner.readAllStandardError()),
              "orbisk-report-runner: Give --family NAME or --entity NAME (--help lists the options)\n");
    EXPECT_EQ(runner.readAllStandardOutput(), QByteArray());

    // --help lists every option with its meaning, and the exit codes.
    runner.start(ORBISK_REPORT_RUNNER, {"--help"});
    ASSERT_TRUE(runner.waitForFinished(60000));
    EXPECT_EQ(runner.exitCode(), 0);
    const QString help = QString::fromUtf8(runner.readAllStandardOutput());
    EXPECT_TRUE(help.startsWith("Usage: orbisk-report-runner [options]\n")) << help.toStdString();
    for (const char* option : {"--home <DIR>", "--family <NAME>", "--entity <NAME>", "--group <N>", "--report <N>",
                               "--position <P>", "--list", "--month-year <M,FROM,TO>", "--period <FM,FY,TM,TY>",
                               "--year-range <FROM,TO>", "--qualifier <TEXT>", "--journal-kind <K>",
                               "--journal-account <N>", "--account <NAME>", "--payee <NAME>", "--symbol <TEXT>", "--answers <FILE>",
                               "--payee-set <FROM,TO>",
                               "--output <FILE>", "--save <FILE>", "--save-as <FILE>", "--heading", "--help"})
        EXPECT_TRUE(help.contains(option)) << option;
    EXPECT_TRUE(help.contains("Exit codes: 0 a complete report")) << help.toStdString();
    EXPECT_TRUE(help.contains("2 bad arguments or a run the user's rights refuse, 3 no connection to the books"))
        << help.toStdString();
    EXPECT_TRUE(help.contains("--user <NAME>")) << help.toStdString();
    EXPECT_TRUE(help.contains("--password-file <FILE>")) << help.toStdString();
}

// With user profiles installed the runner is held to a user's rights as the program holds a logged-in user. CLERK
// may run the program and group 10 (function 313) but not group 1 (301), and the access groups let CLERK open only
// Alder Farm. The password comes from a file or the terminal, never from the command line; the runner here has no
// terminal (a session of its own), so without a file it is refused too.
TEST(ReportRunner, UserProfilesHoldTheRunToTheUsersRights) {
    LedgerBook book(Backend::Access);
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    book.exec(runtest::RunBookRows());
    QFile templ(users::PermissionTemplatePath());
    ASSERT_TRUE(templ.open(QIODevice::WriteOnly));
    templ.write("[Program]=10\r\nRun Orbisk=314\r\n{Reports}\r\nIncome=301\r\nReturns=313\r\n");
    templ.close();
    users::DiscardUserProfiles();
    users::SetCurrentUser(QString(), 0);
    {
        users::ProfileGrid& g = users::ProfileStore();
        const int c = users::AddUserBlock(g);
        users::SetUserName(g, c, "CLERK");
        users::SetUserPassword(g, c, "Ledger-7");
        g.setCheck(users::FunctionRow(g, 301), c, users::Unchecked);
        users::SaveUserProfiles();
    }
    users::DiscardUserProfiles();
    ASSERT_TRUE(users::UserProfilesInstalled());
    users::login_user::LoginUserSQLAdd("ADMIN");
    users::login_user::LoginUserSQLAdd("CLERK");
    users::access_family::AccessFamilySQLAdd("Farm");
    const qint64 farm = users::access_family::AccessFamilySQLReadList(QDateTime(QDate(1899, 12, 30), QTime()))[0].id;
    users::access_family_entity::AccessFamilyEntitySQLAdd(farm, 1);
    users::access_family_user::AccessFamilyUserSQLAddByName(farm, "CLERK");
    users::access_family_settings::SetEntityAccessEnabled(true);
    ASSERT_TRUE(users::access_family_settings::IsEntityAccessEnabled());

    const QString right = book.path("clerk.pw"), wrong = book.path("wrong.pw");
    for (const auto& [path, text] : {std::pair{right, "Ledger-7\n"}, std::pair{wrong, "ledger-8\n"}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    const QStringList run = {"--home", book.path(""), "--group", "10", "--report", "3", "--period", "1,2003,12,2003"};
    const struct {
        QStringList extra;
        int exitCode;
        const char* message;  // the one line on standard error; "" for a run
    } cases[] = {
        {{"--entity", "Alder Farm"}, 2, "User profiles are installed (qxu2.dat): give --user NAME, and the password "
                                        "in --password-file FILE or at the prompt"},
        {{"--entity", "Alder Farm", "--user", "CLERK"}, 2,
         "No terminal to ask the password of \"CLERK\" on: give --password-file FILE"},
        {{"--entity", "Alder Farm", "--user", "CLERK", "--password-file", wrong}, 2,
         "User \"CLERK\": unknown user or wrong password"},
        {{"--entity", "Alder Farm", "--user", "NOBODY", "--password-file", right}, 2,
         "User \"NOBODY\": unknown user or wrong password"},
        {{"--entity", "Alder Farm", "--user", "CLERK", "--password", "Ledger-7"}, 2,
         "--password: a password is never taken on the command line (others can read it there); give "
         "--password-file FILE or type it at the prompt (--help lists the options)"},
        {{"--entity", "Birch Shop", "--user", "CLERK", "--password-file", right}, 2,
         "User \"CLERK\" may not open the entity \"Birch Shop\""},
        {{"--entity", "Alder Farm", "--user", "clerk", "--password-file", right}, 0, ""},
    };
    for (const auto& c : cases) {
        QProcess runner;
        runner.setChildProcessModifier([] { ::setsid(); });  // no controlling terminal to ask on
        runner.start(ORBISK_REPORT_RUNNER, run + c.extra);
        ASSERT_TRUE(runner.waitForFinished(60000));
        const QString err = QString::fromUtf8(runner.readAllStandardError());
        EXPECT_EQ(runner.exitCode(), c.exitCode) << c.extra.join(' ').toStdString() << "\n" << err.toStdString();
        if (*c.message) { EXPECT_EQ(err, "orbisk-report-runner: " + QString::fromUtf8(c.message) + "\n"); }
        else EXPECT_TRUE(runner.readAllStandardOutput().startsWith("Month Ending,Investment Return %"));
    }
    // Group 1 is refused to CLERK before the books are opened.
    QProcess runner;
    runner.setChildProcessModifier([] { ::setsid(); });
    runner.start(ORBISK_REPORT_RUNNER, {"--home", book.path(""), "--entity", "Alder Farm", "--user", "CLERK",
                                        "--password-file", right, "--group", "1", "--report", "1"});
    ASSERT_TRUE(runner.waitForFinished(60000));
    EXPECT_EQ(runner.exitCode(), 2);
    EXPECT_EQ(QString::fromUtf8(runner.readAllStandardError()),
              "orbisk-report-runner: User \"CLERK\" may not run the reports of group 1\n");
    // A missing --answers file is refused as a missing password file is: the run would take every box's default.
    QProcess unanswered;
    unanswered.setChildProcessModifier([] { ::setsid(); });
    const QString none = book.path("no-answers.txt");
    unanswered.start(ORBISK_REPORT_RUNNER, run + QStringList{"--entity", "Alder Farm", "--user", "CLERK",
                                                             "--password-file", right, "--answers", none});
    ASSERT_TRUE(unanswered.waitForFinished(60000));
    const QString said = QString::fromUtf8(unanswered.readAllStandardError());
    EXPECT_EQ(unanswered.exitCode(), 2) << said.toStdString();
    EXPECT_TRUE(said.startsWith("orbisk-report-runner: --answers " + none + ": cannot read")) << said.toStdString();
    EXPECT_TRUE(unanswered.readAllStandardOutput().isEmpty());
    // Profiles that cannot be read are named as such, never as the user's fault, and no run is made without the
    // login they required: a file emptied (0 bytes, which the program never writes), damaged, of a newer format, or
    // without a user; asked with CLERK's right password or with no user at all.
    const QString profiles = users::UserProfilesPath();
    QByteArray sound;
    {
        QFile f(profiles);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        sound = f.readAll();
    }
    ASSERT_TRUE(sound.contains("\"formatVersion\": 1,"));
    QByteArray newer = sound;
    newer.replace("\"formatVersion\": 1,", "\"formatVersion\": 99,");
    const QString advice = ". Nobody is let in without the login they require: restore them from " +
                           users::UserProfilesBackupPath() + " or a backup.\n";
    const struct {
        const char* what;
        QByteArray bytes;
        QString said;
    } damaged[] = {
        {"emptied", QByteArray(), "are empty (0 bytes)"},
        {"random bytes", QByteArray("\x13\x9c\x01zq\xff\x00\x7f", 8), "are damaged: not a user profile file: "},
        {"UTF-16", QByteArray("\xff\xfe{\0\"\0", 6), "are damaged: not a user profile file: "},
        {"a newer format", newer, "were written by a newer version of Orbisk (format 99)"},
        {"no rows", R"({"format": "orbisk-user-profiles", "formatVersion": 1, "rows": 0, "cols": 0, "cells": []})",
         "hold no user"},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.what);
        {
            QFile f(profiles);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(d.bytes);
        }
        for (const QStringList& who : {QStringList{"--user", "CLERK", "--password-file", right}, QStringList{}}) {
            QProcess refused;
            refused.setChildProcessModifier([] { ::setsid(); });
            refused.start(ORBISK_REPORT_RUNNER, run + QStringList{"--entity", "Alder Farm"} + who);
            ASSERT_TRUE(refused.waitForFinished(60000));
            const QString err = QString::fromUtf8(refused.readAllStandardError());
            EXPECT_EQ(refused.exitCode(), 2) << err.toStdString();
            EXPECT_TRUE(err.startsWith("orbisk-report-runner: The user profiles " + profiles + " " + d.said))
                << err.toStdString();
            EXPECT_TRUE(err.endsWith(advice)) << err.toStdString();
            EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
            EXPECT_TRUE(refused.readAllStandardOutput().isEmpty());
        }
    }
    {
        QFile f(profiles);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(sound);
    }
    users::DiscardUserProfiles();
}

// A program folder set up with the sample books as `orbisk-books setup` leaves it (its remembered ranges at
// December 2008), and the runner program run on it, several at a time.
class SampleFolder {
public:
    SampleFolder() {
        home_ = QDir(dir_.path()).filePath("home");
        windows_ = QDir(dir_.path()).filePath("windows");
        books::SetUpProgramFolder(home_, windows_);
    }
    QString home() const { return home_; }
    QString windows() const { return windows_; }
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ORBISK_HOME", home_);
        env.insert("ORBISK_WINDIR", windows_);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", dir_.path());  // private (0700): Qt has nothing to say about it on stderr
        return env;
    }

    struct Result {
        int exitCode = -1;
        QString out, err;
    };
    std::vector<Result> run(const std::vector<QStringList>& argumentLists) const {
        const QProcessEnvironment env = environment();
        std::vector<Result> results(argumentLists.size());
        std::deque<std::pair<size_t, std::unique_ptr<QProcess>>> running;
        auto finishFront = [&] {
            auto& [index, process] = running.front();
            process->waitForFinished(120000);
            results[index] = {process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1,
                              QString::fromUtf8(process->readAllStandardOutput()),
                              QString::fromUtf8(process->readAllStandardError())};
            running.pop_front();
        };
        for (size_t i = 0; i < argumentLists.size(); ++i) {
            auto process = std::make_unique<QProcess>();
            process->setProcessEnvironment(env);
            process->start(ORBISK_REPORT_RUNNER, argumentLists[i]);
            running.emplace_back(i, std::move(process));
            if (running.size() >= 4) finishFront();
        }
        while (!running.empty()) finishFront();
        return results;
    }
    Result run(const QStringList& arguments) const { return run(std::vector<QStringList>{arguments}).front(); }

private:
    QTemporaryDir dir_;
    QString home_, windows_;
};

// The runner refuses what the books or the lists do not know with exit code 2 and one line that names it; nothing
// is run and nothing aborts.
TEST(ReportRunner, BadArgumentsEndWithExitCodeTwoAndOneLine) {
    SampleFolder folder;
    const QString home = folder.home();
    {
        // Two custom reports of the household's income list (lines 15 and 16 after the heading line 14); the
        // second names a report the list does not have.
        const QByteArray oldHome = qgetenv("ORBISK_HOME");
        qputenv("ORBISK_HOME", home.toUtf8());
        GLOBAL.Rpt.optEntity = true;
        GLOBAL.Rpt.EntityBoxText = "Hollis & Mae Tarrow";
        int errorShown = 0;
        report::WriteCustomReportEntry("Report Group:Income && Cash Flow", 1, "Our Year", 4, errorShown);
        report::WriteCustomReportEntry("Report Group:Income && Cash Flow", 2, "Broken", 999, errorShown);
        GLOBAL.Rpt = {};
        qputenv("ORBISK_HOME", oldHome);
    }
    struct Case {
        QStringList arguments;
        QString line;
    };
    const Case cases[] = {
        {{"--home", home, "--entity", "Nobody", "--group", "1", "--report", "4"},
         "Unknown entity \"Nobody\" (the books have: \"Hollis & Mae Tarrow\", \"Tarrow Family Trust\", "
         "\"Tarrow Woodworks LLC\")"},
        {{"--home", home, "--family", "Smith Family", "--group", "1", "--report", "4"},
         "Unknown family \"Smith Family\" (the books have: \"(All Entities)\", \"Tarrow Family\")"},
        {{"--home", home, "--entity", "Hollis & Mae Tarrow", "--group", "1", "--report", "999"},
         "--report 999: group 1's list for an entity has no report 999 (--list shows its reports)"},
        // Report 35 is on the family's list only.
        {{"--home", home, "--entity", "Hollis & Mae Tarrow", "--group", "1", "--report", "35"},
         "--report 35: group 1's list for an entity has no report 35 (--list shows its reports)"},
        {{"--home", home, "--family", "Tarrow Family", "--group", "1", "--position", "99"},
         "--position 99: group 1's list for a family has no report there (its reports are at 1 to 15)"},
        {{"--home", home, "--entity", "Hollis & Mae Tarrow", "--group", "1", "--position", "14"},
         "--position 14: group 1's list for an entity has no report there (its reports are at 1 to 13, 15 to 16)"},
        {{"--home", home, "--entity", "Hollis & Mae Tarrow", "--group", "1", "--position", "16"},
         "--position 16: the custom report \"Broken\" names report 999, which group 1's list for an entity does not "
         "have"},
        {{"--home", home, "--entity", "Hollis & Mae Tarrow", "--group", "2", "--position", "21"},
         "--position 21: group 2's list for an entity has no report there (its reports are at 1 to 20)"},
        // Group 10's heading lines are no reports.
        {{"--home", home, "--entity", "Hollis & Mae Tarrow", "--group", "10", "--position", "1"}, "--position 1: "},
        {{"--home", home, "--entity", "Hollis & Mae Tarrow", "--group", "1", "--position", "0"},
         "--position 0: the lines of a report list count from 1"},
        {{"--home", home, "--entity", "Hollis & Mae Tarrow", "--group", "13", "--report", "4"},
         "--group 13: the report groups are 1 to 12"},
        {{"--home", home, "--entity", "Hollis & Mae Tarrow", "--group", "1", "--report"},
         "Missing value after '--report'"},
        {{"--home", home, "--entity", "Hollis & Mae Tarrow", "--group", "1", "--report", "4", "--month-year"},
         "Missing value after '--month-year'"},
        // A report that needs an argument the command line does not give says which, instead of an empty report.
        {{"--home", home, "--entity", "Hollis & Mae Tarrow", "--group", "5", "--report", "1"},
         "Group 5 needs --journal-kind K (the journal kind, 1 to 13)"},
        {{"--home", home, "--family", "Tarrow Family", "--group", "10", "--report", "11"},
         "Report 11 of group 10 needs --qualifier TEXT (the account qualifier of its investment)"},
        {{"--home", home, "--entity", "Hollis & Mae Tarrow", "--group", "10", "--report", "16"},
         "Report 16 of group 10 needs --qualifier TEXT (the account qualifier of its investment)"},
        {{"--home", home, "--entity", "Hollis & Mae Tarrow", "--group", "6", "--report", "8"},
         "Report 8 of group 6 needs --account NAME (the account it lists, by its whole name or its number)"},
        {{"--home", home, "--family", "Tarrow Family", "--group", "6", "--position", "1", "--account", " "},
         "Report 8 of group 6 needs --account NAME (the account it lists, by its whole name or its number)"},
    };
    std::vector<QStringList> lists;
    for (const Case& c : cases) lists.push_back(c.arguments);
    const auto results = folder.run(lists);
    for (size_t i = 0; i < results.size(); ++i) {
        const auto& r = results[i];
        SCOPED_TRACE(cases[i].arguments.mid(2).join(' ').toStdString());
        EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.startsWith("orbisk-report-runner: " + cases[i].line)) << r.err.toStdString();
        EXPECT_EQ(r.out, "");
    }
}

// Every line --list gives for groups 1 and 2, for the entity and for the family, runs by its position with exit code
// 0 on the sample books, at the remembered ranges the set-up wrote (no date range given).
TEST(ReportRunner, EveryListedStatementRunsByItsPosition) {
    SampleFolder folder;
    std::vector<QStringList> runs;
    for (const QStringList& who : {QStringList{"--entity", "Hollis & Mae Tarrow"}, QStringList{"--family", "Tarrow Family"}}) {
        for (const char* group : {"1", "2"}) {
            const QStringList choice = QStringList{"--home", folder.home()} + who + QStringList{"--group", group};
            const auto listed = folder.run(choice + QStringList{"--list"});
            ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
            EXPECT_EQ(listed.err, "");
            const QStringList lines = listed.out.split('\n', Qt::SkipEmptyParts);
            EXPECT_GE(lines.size(), 13);
            for (int i = 0; i < lines.size(); ++i) {
                const QStringList fields = lines[i].split(',');
                ASSERT_GE(fields.size(), 3) << lines[i].toStdString();
                EXPECT_EQ(fields[0], QString::number(i + 1));  // no custom reports here: the positions run on
                runs.push_back(choice + QStringList{"--position", fields[0]});
            }
        }
    }
    EXPECT_EQ(runs.size(), 13u + 20u + 15u + 24u);  // groups 1 and 2 of the entity, then of the family
    const auto results = folder.run(runs);
    for (size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE(runs[i].mid(2).join(' ').toStdString());
        EXPECT_EQ(results[i].exitCode, 0) << results[i].err.toStdString();
        EXPECT_FALSE(results[i].err.contains("[box]")) << results[i].err.toStdString();
        EXPECT_TRUE(results[i].out.contains(QRegularExpression("[1-9]"))) << "no figures";
    }
}

// Runs one after the other in one program (the scripted UI's, the sweeps') are each the run of the runner program
// on its own: each starts from a fresh common area, and the entity's indexes, which the common area holds, are
// loaded again for it even when the run before was of the same entity. Without them the trial balances post no
// activity (their accounts beyond the highest account of an empty index) and end out of balance, and the
// transactions by payee lose the lines of their distributions.
TEST(ReportRunner, ARunAfterAnotherInTheSameProgramIsTheRunnerProgramsRun) {
    SampleFolder folder;
    qputenv("ORBISK_HOME", folder.home().toUtf8());
    qputenv("ORBISK_WINDIR", folder.windows().toUtf8());
    report::RegisterBuiltInEngines();
    const QString output = QDir(folder.home()).filePath("in-process.csv");
    const QStringList who = {"--home", folder.home(), "--entity", "Hollis & Mae Tarrow", "--period", "1,2008,12,2008"};
    for (const char* report : {"6-9", "6-10", "6-27", "7-20"}) {
        SCOPED_TRACE(report);
        const QString name = QString::fromLatin1(report);
        const QStringList choice = who + QStringList{"--group", name.section('-', 0, 0), "--report", name.section('-', 1)};
        const auto alone = folder.run(choice);
        ASSERT_EQ(alone.exitCode, 0) << alone.err.toStdString();
        ASSERT_TRUE(alone.out.contains("TOTAL") || alone.out.contains("Total of Distributions"));
        for (int time = 1; time <= 2; ++time) {
            SCOPED_TRACE(time);
            runner::Options options;
            QString error, log;
            ASSERT_TRUE(runner::ParseArguments(choice + QStringList{"--output", output}, options, &error))
                << error.toStdString();
            QTextStream stream(&log);
            ASSERT_EQ(runner::RunReport(options, stream), 0) << log.toStdString();
            EXPECT_EQ(runner::GridCsv().toStdString(), alone.out.toStdString());
        }
    }
}

// Settings files that are no plain file or are far larger than any, and answers that never end: the run ends with
// the report it makes without them, each such settings file named in a box. Every run's data is bounded (128 MB,
// eight times what the run needs): a reader that took any of them whole would fail there, and a hang would not end.
TEST(ReportRunner, SettingsFilesAndAnswersWithoutEndLeaveTheReportAsItIs) {
    // An AddressSanitizer build reserves terabytes of shadow memory as data at start: there the runs go without the
    // bound, and only the plain build holds them to it.
#ifdef __SANITIZE_ADDRESS__
    const QString dataBound = QStringLiteral("ulimit -d unlimited; ");
#else
    const QString dataBound = QStringLiteral("ulimit -d 131072; ");
#endif
    SampleFolder folder;
    const QStringList report{"--home", folder.home(), "--entity", "Hollis & Mae Tarrow", "--group", "1",
                             "--report", "4", "--month-year", "12,2008,2008"};
    struct Case {
        const char* name;
        QString file;               // a settings file made into something else ("" for none)
        std::function<void(const QString&)> make;
        const char* shell;          // what feeds the runner, "$0" "$@" being the runner and its arguments
        const char* told;           // what the box says of the file
    };
    const auto fifo = [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); };
    const auto zero = [](const QString& p) { ASSERT_TRUE(QFile::link("/dev/zero", p)); };
    const auto huge = [](const QString& p) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Page Setup]\r\n");
        f.write(QByteArray(2 * 1024 * 1024, ';'));
    };
    const QString qxwin = QDir(folder.windows()).filePath("QXWIN.INI");
    const QString qx = QDir(folder.home()).filePath("QX.INI");
    const Case cases[] = {
        {"clean", "", nullptr, "exec \"$0\" \"$@\"", nullptr},
        {"QXWIN.INI a pipe", qxwin, fifo, "exec \"$0\" \"$@\"", "is not a plain file"},
        {"QX.INI a link to /dev/zero", qx, zero, "exec \"$0\" \"$@\"", "is not a plain file"},
        {"QXWIN.INI of 2 MB", qxwin, huge, "exec \"$0\" \"$@\"", "is larger than 1 MB"},
        {"answers from /dev/zero", "", nullptr, "exec \"$0\" --answers /dev/stdin \"$@\" < /dev/zero", nullptr},
        {"answers from yes Retry", "", nullptr, "yes Retry | \"$0\" --answers /dev/stdin \"$@\"", nullptr},
    };
    QString clean;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString kept = c.file + ".kept";
        if (!c.file.isEmpty()) {
            ASSERT_TRUE(QFile::rename(c.file, kept));
            c.make(c.file);
        }
        QProcess runner;
        runner.setProcessEnvironment(folder.environment());
        runner.start("/bin/sh", QStringList{"-c", dataBound + c.shell,
                                            ORBISK_REPORT_RUNNER} + report);
        const bool ended = runner.waitForFinished(60000);
        if (!ended) runner.kill();
        ASSERT_TRUE(ended) << "the run did not end";
        const QString out = QString::fromUtf8(runner.readAllStandardOutput());
        const QString err = QString::fromUtf8(runner.readAllStandardError());
        EXPECT_EQ(runner.exitCode(), 0) << err.toStdString();
        if (clean.isEmpty()) clean = out;
        EXPECT_EQ(out, clean);
        EXPECT_TRUE(out.contains("192,660") || out.contains("TOTAL INCOME")) << out.toStdString();
        if (c.told) {
            EXPECT_TRUE(err.contains("[box] The settings file | " + c.file + " | " + c.told)) << err.toStdString();
            EXPECT_EQ(err.count("[box]"), 1) << err.toStdString();
        } else {
            EXPECT_FALSE(err.contains("[box]")) << err.toStdString();
        }
        if (!c.file.isEmpty()) {
            ASSERT_TRUE(QFile::remove(c.file));
            ASSERT_TRUE(QFile::rename(kept, c.file));
        }
    }
}

// What the run cannot have is named, and the exit code says what it is: a back-end the settings do not know is named
// in a box and the books open as ACCESS books; a report the list holds only with a securities reference file that is
// missing names the file; a damaged page of a table the run reads is found by SQLite's check of the file (exit code 3).
TEST(ReportRunner, AnUnknownBackEndAMissingReferenceFileAndADamagedPageAreNamed) {
    SampleFolder folder;
    const QString books = QDir(folder.home()).filePath("qx001.mdb");
    const QString settings = QDir(folder.home()).filePath("qxsql.ini");
    const QString master = QDir(folder.home()).filePath("master_securities.mdb");
    const QStringList income{"--home", folder.home(), "--entity", "Hollis & Mae Tarrow", "--group", "1", "--report",
                             "4", "--month-year", "12,2008,2008"};
    const auto clean = folder.run(income);
    ASSERT_EQ(clean.exitCode, 0) << clean.err.toStdString();

    const auto replaceIn = [](const QString& path, const QByteArray& from, const QByteArray& to) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        f.close();
        ASSERT_TRUE(bytes.contains(from));
        bytes.replace(from, to);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    {
        SCOPED_TRACE("DBType=FOO");
        replaceIn(settings, "DBType=ACCESS", "DBType=FOO");
        const auto r = folder.run(income);
        replaceIn(settings, "DBType=FOO", "DBType=ACCESS");
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.err, "[box] DBType:FOO not valid. | Assume Access.\n");
        EXPECT_EQ(r.out, clean.out);
    }
    {
        SCOPED_TRACE("no master_securities.mdb");
        ASSERT_TRUE(QFile::rename(master, master + ".kept"));
        const auto byPosition = folder.run({"--home", folder.home(), "--entity", "Hollis & Mae Tarrow", "--group",
                                            "11", "--position", "8"});
        const auto byNumber = folder.run({"--home", folder.home(), "--entity", "Hollis & Mae Tarrow", "--group", "11",
                                          "--report", "29"});
        ASSERT_TRUE(QFile::rename(master + ".kept", master));
        for (const auto& r : {byPosition, byNumber}) {
            EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains("without the securities reference file " + master + ", which is missing"))
                << r.err.toStdString();
        }
    }
    // A family report on a copy of the books whose table `table` has its first page overwritten.
    const auto runWithDamagedPage = [&](const char* table) {
        EXPECT_TRUE(QFile::copy(books, books + ".kept"));
        int root = 0;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "damage");
            db.setDatabaseName(books);
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = '%1'").arg(table)) &&
                        q.next());
            root = q.value(0).toInt();
            db.close();
        }
        QSqlDatabase::removeDatabase("damage");
        EXPECT_GT(root, 1);
        QFile f(books);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        EXPECT_TRUE(f.seek(qint64(root - 1) * 4096));
        f.write(QByteArray(4096, '\xff'));
        f.close();
        const auto r = folder.run({"--home", folder.home(), "--family", "Tarrow Family", "--group", "1", "--report",
                                   "35", "--month-year", "12,2008,2008"});
        EXPECT_TRUE(QFile::remove(books));
        EXPECT_TRUE(QFile::rename(books + ".kept", books));
        return r;
    };
    // A damaged page of a table is found by SQLite's check of the file before the run reads a name or a figure:
    // one box names the books and what the check finds, exit code 3.
    for (const char* table : {"Family", "Accounts"}) {
        SCOPED_TRACE(QString("a damaged page of the %1 table").arg(table).toStdString());
        const auto r = runWithDamagedPage(table);
        EXPECT_EQ(r.exitCode, 3) << r.err.toStdString();
        EXPECT_EQ(r.err.count("[box] "), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.startsWith("[box] The books | " + books + " | are damaged: SQLite's check of the file finds"))
            << r.err.toStdString();
        EXPECT_TRUE(r.err.endsWith("orbisk-report-runner: The books are damaged: " + books +
                                   " fails SQLite's check of the file (the box above says what it finds)\n"))
            << r.err.toStdString();
        EXPECT_EQ(r.out, "");
    }
}

// Damage SQLite reads without an error: one byte of a leaf page of the Transactions key's index (SQLite's quick check
// finds nothing, its full check finds the file malformed; the register read by that index stopped at April, 63 of
// 227 transactions), and eight bytes of the Balances key's page (a family report lost a member's expenses). Each run
// stops before any figure with a box naming the books and what SQLite's check finds, exit code 3, and the books
// unchanged. The check of sound tables is remembered for the file as it is (in the program folder's own record,
// once the file's times are settled), never that of a damaged one, and a file changed since is checked again.
TEST(ReportRunner, BooksThatFailSqlitesOwnCheckStopBeforeAnyFigure) {
    SampleFolder folder;
    const QString books = QDir(folder.home()).filePath("qx001.mdb");
    const QString record = QDir(folder.home()).filePath("books_facts.txt");
    // The tables the record says passed SQLite's check: lines "path<TAB>file<TAB>write-ahead file<TAB>sound pages of
    // TABLE<TAB>ok<TAB>seal".
    const auto soundTables = [&] {
        QStringList tables;
        QFile f(record);
        if (!f.open(QIODevice::ReadOnly)) return tables;
        for (const QByteArray& line : f.readAll().split('\n')) {
            const QList<QByteArray> parts = line.split('\t');
            if (parts.size() == 6 && parts[3].startsWith("sound pages of ") && parts[4] == "ok") {
                EXPECT_EQ(parts[0], QUrl::toPercentEncoding(QFileInfo(books).canonicalFilePath()));
                tables << QString::fromUtf8(parts[3].mid(15));
            }
        }
        return tables;
    };
    const QStringList journal{"--home", folder.home(), "--entity", "Hollis & Mae Tarrow", "--group", "5", "--report",
                              "1", "--journal-kind", "1", "--period", "1,2008,12,2008"};
    const QStringList family{"--home", folder.home(), "--family", "Tarrow Family", "--group", "1", "--report", "35",
                             "--month-year", "12,2008,2008"};
    const auto check = [&](const char* pragma) {
        QString result;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check");
            db.setDatabaseName(books);
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            if (!q.exec(pragma)) result = q.lastError().text();
            else if (q.next()) result = q.value(0).toString();
        }
        QSqlDatabase::removeDatabase("check");
        return result;
    };
    const auto hash = [&] {
        QFile f(books);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                           : QByteArray();
    };
    ASSERT_EQ(folder.run(journal).exitCode, 0);
    ASSERT_TRUE(QFile::copy(books, books + ".kept"));
    // On a busy machine the sound books' times may have settled before that run, which then remembered its check:
    // the damaged runs below must not leave a record of their own.
    QFile::remove(record);
    const struct {
        const char* name;
        qint64 offset;
        QByteArray bytes;
        bool quickCheckFinds;
        QStringList run;
        const char* table;
    } cases[] = {{"one byte of the Transactions key's index", 264197, QByteArray(1, '\xff'), false, journal,
                  "Transactions"},
                 {"eight bytes of the Balances key's page", 26624, QByteArray(8, '\xff'), true, family, "Balances"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QFile::remove(books) && QFile::copy(books + ".kept", books));
        {
            QFile f(books);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.seek(c.offset));
            f.write(c.bytes);
        }
        ASSERT_EQ(check("PRAGMA quick_check") != "ok", c.quickCheckFinds);
        ASSERT_NE(check("PRAGMA integrity_check"), "ok");
        const QByteArray before = hash();
        const auto r = folder.run(c.run);
        EXPECT_EQ(r.exitCode, 3) << r.err.toStdString();
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.startsWith("[box] The books | " + books + " | are damaged: SQLite's check of the file finds"))
            << r.err.toStdString();
        EXPECT_TRUE(r.err.endsWith("orbisk-report-runner: The books are damaged: " + books +
                                   " fails SQLite's check of the file (the box above says what it finds)\n"))
            << r.err.toStdString();
        EXPECT_EQ(hash(), before);
        EXPECT_FALSE(soundTables().contains(c.table));
    }
    // Sound books whose times have settled: the check is remembered for the file as it is; once the file changes,
    // the record no longer holds it and its damage is found.
    ASSERT_TRUE(QFile::remove(books) && QFile::copy(books + ".kept", books));
    QThread::msleep(2100);
    const auto sound = folder.run(journal);
    EXPECT_EQ(sound.exitCode, 0) << sound.err.toStdString();
    const QStringList passed = soundTables();
    for (const char* table : {"sqlite_master", "Entity", "Accounts", "Transactions"})
        EXPECT_TRUE(passed.contains(table)) << table << ": " << passed.join(' ').toStdString();
    {
        QFile f(books);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.seek(264197));
        f.write(QByteArray(1, '\xff'));
    }
    const auto changed = folder.run(journal);
    EXPECT_EQ(changed.exitCode, 3) << changed.err.toStdString();
    EXPECT_EQ(changed.out, "");
}

// SQLite checks the schema and the tables a report reads, not the whole file: with a page of the Transactions
// table's tree overwritten, the balance sheet and the income statement, which read the balances, run as on the sound
// books, without a box; the register of First Harbor Checking and the journal, which read the transactions, stop
// before any figure with one box naming the books and the damaged page (exit code 3), as the whole file's check did.
TEST(ReportRunner, DamageInATableStopsOnlyTheReportsThatReadIt) {
    SampleFolder folder;
    const QString books = QDir(folder.home()).filePath("qx001.mdb");
    const QStringList entity{"--home", folder.home(), "--entity", "Hollis & Mae Tarrow"};
    const QStringList balances[] = {entity + QStringList{"--group", "2", "--report", "11", "--month-year",
                                                         "12,2008,2008"},
                                    entity + QStringList{"--group", "1", "--report", "4", "--month-year",
                                                         "12,2008,2008"}};
    const QStringList transactions[] = {entity + QStringList{"--group", "6", "--report", "8", "--account",
                                                             "First Harbor Checking", "--period", "1,2008,12,2008"},
                                        entity + QStringList{"--group", "5", "--report", "1", "--journal-kind", "1",
                                                             "--period", "1,2008,12,2008"}};
    QStringList sound;
    for (const QStringList& run : balances) {
        const auto r = folder.run(run);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        ASSERT_FALSE(r.out.isEmpty());
        sound << r.out;
    }
    int root = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "root");
        db.setDatabaseName(books);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("SELECT rootpage FROM sqlite_master WHERE name = 'Transactions'") && q.next());
        root = q.value(0).toInt();
        // The root of a table of a few hundred rows leads to the pages of its rows: none of them can be reached.
        ASSERT_TRUE(q.exec("SELECT count(*) FROM Transactions") && q.next());
        ASSERT_GT(q.value(0).toInt(), 100);
    }
    QSqlDatabase::removeDatabase("root");
    ASSERT_GT(root, 1);
    {
        QFile f(books);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.seek(qint64(root - 1) * 4096));
        f.write(QByteArray(4096, '\x5a'));
    }
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(balances[i].join(' ').toStdString());
        const auto r = folder.run(balances[i]);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, sound[i]);
    }
    for (const QStringList& run : transactions) {
        SCOPED_TRACE(run.join(' ').toStdString());
        const auto r = folder.run(run);
        EXPECT_EQ(r.exitCode, 3) << r.err.toStdString();
        EXPECT_EQ(r.err.count("[box] "), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.startsWith("[box] The books | " + books + " | are damaged: SQLite's check of the file finds"))
            << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString("Page %1: btreeInitPage() returns error code 11").arg(root)))
            << r.err.toStdString();
        EXPECT_TRUE(r.err.endsWith("orbisk-report-runner: The books are damaged: " + books +
                                   " fails SQLite's check of the file (the box above says what it finds)\n"))
            << r.err.toStdString();
        EXPECT_EQ(r.out, "");
    }
}

// The program's files that are there but no plain file, and books damaged where SQLite reads their tables: the
// connection settings as a named pipe or a link to /dev/zero are named as such (not "Unable to find file"), and a
// damaged page of the books' schema stops the run with the box the program shows for damaged books (exit code 3).
TEST(ReportRunner, ConnectionSettingsThatAreNoPlainFileAndADamagedSchemaAreNamed) {
    SampleFolder folder;
    const QString settings = QDir(folder.home()).filePath("qxsql.ini");
    const QString books = QDir(folder.home()).filePath("qx001.mdb");
    const QStringList income{"--home", folder.home(), "--entity", "Hollis & Mae Tarrow", "--group", "1", "--report",
                             "4", "--month-year", "12,2008,2008"};
    ASSERT_TRUE(QFile::rename(settings, settings + ".kept"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(settings).constData(), 0600), 0);
    const auto pipe = folder.run(income);
    ASSERT_TRUE(QFile::remove(settings));
    ASSERT_TRUE(QFile::link("/dev/zero", settings));
    const auto zero = folder.run(income);
    ASSERT_TRUE(QFile::remove(settings));
    ASSERT_TRUE(QFile::rename(settings + ".kept", settings));
    for (const auto& [r, kind] : {std::pair{pipe, "a named pipe"}, std::pair{zero, "a device"}}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(r.exitCode, 3) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("[box] The connection settings file " + settings + " is " + kind +
                                   ", not a plain file: its settings cannot be read."))
            << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("Unable to find file")) << r.err.toStdString();
    }
    // A page of the schema (the table of the books' tables; in the sample books its pages are 1, 8, 9, 20, 39 and
    // 58) overwritten: SQLite cannot read the books' tables.
    {
        QFile f(books);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.seek(7 * 4096));
        f.write(QByteArray(4096, '\xff'));
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "schema");
        db.setDatabaseName(books);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_FALSE(q.exec("SELECT COUNT(*) FROM Entity"));
        EXPECT_TRUE(q.lastError().text().contains("malformed")) << q.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase("schema");
    const auto damaged = folder.run(income);
    EXPECT_EQ(damaged.exitCode, 3) << damaged.err.toStdString();
    EXPECT_TRUE(damaged.err.startsWith("[box] The books are not a database, or are damaged: |      " + books))
        << damaged.err.toStdString();
    EXPECT_EQ(damaged.out, "");
}

// A --home that is no folder is named, and nothing is made there: not the folder, nor a settings file in it. A
// file in its place is named as such.
TEST(ReportRunner, AProgramFolderThatIsNotThereIsNamedAndNotMade) {
    SampleFolder folder;
    const QString missing = QDir(folder.home()).filePath("no such/home");
    const QString file = QDir(folder.home()).filePath("qxsql.ini");
    const QStringList income{"--entity", "Hollis & Mae Tarrow", "--group", "1", "--report", "4", "--month-year",
                             "12,2008,2008"};
    const auto none = folder.run(QStringList{"--home", missing} + income);
    EXPECT_EQ(none.exitCode, 3) << none.err.toStdString();
    EXPECT_EQ(none.err, "orbisk-report-runner: --home " + missing +
                            ": no such folder (the program folder that holds qxsql.ini)\n");
    EXPECT_FALSE(QFileInfo::exists(QDir(folder.home()).filePath("no such")));
    EXPECT_EQ(none.out, "");
    const auto notFolder = folder.run(QStringList{"--home", file} + income);
    EXPECT_EQ(notFolder.exitCode, 3) << notFolder.err.toStdString();
    EXPECT_EQ(notFolder.err, "orbisk-report-runner: --home " + file +
                                 ": not a folder (the program folder that holds qxsql.ini)\n");
}

// A save killed outright (kill -9) leaves its scratch folder, with the part of a workbook made, in the temporary
// folder: the next run removes what such an earlier process left (its own kind of name, the process gone, older than
// the run), and nothing else.
TEST(ReportRunner, ARunRemovesTheScratchFoldersAKilledRunLeft) {
    SampleFolder folder;
    QTemporaryDir temp;
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    const QString left = temp.filePath(QString("orbisk-workbook-%1-Ab12Cd").arg(gone));
    const QString leftRows = temp.filePath(QString("orbisk-rows-%1-Zz98Yx").arg(gone));
    const QString running = temp.filePath(QString("orbisk-workbook-%1-Ef34Gh").arg(::getpid()));
    const QString other = temp.filePath("orbisk-notes");
    for (const QString& dir : {left, running, other}) {
        ASSERT_TRUE(QDir().mkpath(dir));
        QFile f(dir + "/book.xlsx");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PK part of a workbook");
    }
    {
        QFile f(leftRows);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("rows");
    }
    // Older than the run: made an hour ago.
    const timespec hourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    for (const QString& path : {left, leftRows, running, other})
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), hourAgo, 0), 0);
    QProcess runner;
    QProcessEnvironment env = folder.environment();
    env.insert("TMPDIR", temp.path());
    runner.setProcessEnvironment(env);
    runner.start(ORBISK_REPORT_RUNNER, {"--home", folder.home(), "--entity", "Hollis & Mae Tarrow", "--group", "1",
                                        "--report", "4", "--month-year", "12,2008,2008"});
    ASSERT_TRUE(runner.waitForFinished(60000));
    EXPECT_EQ(runner.exitCode(), 0) << runner.readAllStandardError().constData();
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_FALSE(QFileInfo::exists(leftRows));
    EXPECT_TRUE(QFileInfo::exists(running + "/book.xlsx"));  // a process still running
    EXPECT_TRUE(QFileInfo::exists(other + "/book.xlsx"));    // no name of the program's scratch
}

// Answers without end that retry a box for ever (yes Retry on a read that fails each time) retry the one box twice in
// a row at most, as the --help says, then Abort: the run ends incomplete at once, however fast or slowly the answers
// come (a slow stream never reached the ten thousand answers an answers source is bounded to).
TEST(ReportRunner, AnswersWithoutEndRetryABoxWithinTheirBound) {
    SampleFolder folder;
    const QString books = QDir(folder.home()).filePath("qx001.mdb");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "damage");
        db.setDatabaseName(books);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("UPDATE Balances SET Qty12 = 'abc' WHERE Entity_No = 1 AND Account_No = 42 AND Yr = 2008"));
        db.close();
    }
    QSqlDatabase::removeDatabase("damage");
    QProcess runner;
    runner.setProcessEnvironment(folder.environment());
    runner.start("/bin/sh", QStringList{"-c", "yes Retry | \"$0\" --answers /dev/stdin \"$@\"", ORBISK_REPORT_RUNNER,
                                        "--home", folder.home(), "--entity", "Hollis & Mae Tarrow", "--group", "4",
                                        "--report", "16", "--month-year", "12,2008,2008"});
    const bool ended = runner.waitForFinished(60000);
    if (!ended) runner.kill();
    ASSERT_TRUE(ended) << "the run did not end";
    const QString err = QString::fromUtf8(runner.readAllStandardError());
    EXPECT_EQ(runner.exitCode(), 1);
    const QString box = QStringLiteral("[box] SQL Read Error 13 | Type mismatch: Qty12 holds \"abc\" | for account: 42\n");
    EXPECT_EQ(err.count(box), 1 + 2) << err.right(600).toStdString();
    EXPECT_FALSE(err.contains("the answers of /dev/stdin end")) << err.right(600).toStdString();
}

}  // namespace
