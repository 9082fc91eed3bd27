// The report runner: in-process with a test engine, and as the orbisk-report-runner program.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTextStream>

#include "ReportRunner.h"
#include "RunBooks.h"
#include "app/CommonArea.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"

using ledgertest::LedgerBook;
using platform::Backend;

namespace {

// Writes one row per year: the entity number, the year, and a note with a comma and quotes.
void RegisterNoteEngine() {
    report::RegisterEngine(3, [](int&, int&, report::EngineArgs&) {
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
        EXPECT_EQ(runner::RunReport(options, logStream), 0);
        // The file holds what the grid shows.
        EXPECT_EQ(runner::GridCsv(), QString(
            "Entity,Year,Note\n"
            "1,2003,\"Say \"\"hi\"\", twice\"\n"
            "1,2002,\"Say \"\"hi\"\", twice\"\n"));
        QFile file(book.path("out.csv"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        csv = QString::fromUtf8(file.readAll());
        EXPECT_EQ(csv, runner::GridCsv());
        report::RegisterEngine(3, {});
    }
    EXPECT_EQ(log, "");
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
        EXPECT_TRUE(read("notes.qor").startsWith("ORBISK-GRID 2\n"));
        // A quote inside a cell is doubled in the comma-separated file.
        EXPECT_TRUE(read("notes.csv").contains("\"Say \"\"hi\"\", twice\"")) << read("notes.csv").constData();
        EXPECT_TRUE(read("notes.htm").startsWith("<html>"));
        EXPECT_TRUE(read("notes.htm").contains("Say \"hi\", twice</td>"));
    }
    EXPECT_EQ(log, "");
}

TEST(ReportRunner, ArgumentErrors) {
    struct Case {
        QStringList arguments;
        QString error;
    };
    const Case cases[] = {
        {{"--entity", "A", "--family", "B", "--group", "1", "--report", "1"}, "Give either --family or --entity."},
        {{"--entity", "A", "--group", "1", "--month-year", "12,2003"}, "Bad value for --month-year: 12,2003"},
        {{"--entity", "A", "--group", "13", "--report", "1"}, "--group must be 1 to 12."},
        {{"--entity", "A", "--group", "2"}, "Give either --report or --position."},
        {{"--entity", "A", "--group", "2", "--position"}, "Missing value after --position"},
        {{"--entity", "A", "--colour", "red"}, "Unknown argument --colour"},
    };
    for (const Case& c : cases) {
        runner::Options options;
        QString error;
        EXPECT_FALSE(runner::ParseArguments(c.arguments, options, &error));
        EXPECT_EQ(error, c.error);
    }
    runner::Options options;
    EXPECT_TRUE(runner::ParseArguments({"--family", "F", "--group", "10", "--position", "3", "--period",
                                              "1,2001,12,2003", "--qualifier", "A;B"},
                                             options, nullptr));
    EXPECT_EQ(options.period, QList<int>({1, 2001, 12, 2003}));
    EXPECT_EQ(options.position, 3);
}

// The program itself: a group without an engine is refused with its message and exit code 1; a bad command line
// gives the usage and exit code 2.
TEST(ReportRunner, ProgramRefusesAGroupWithoutEngine) {
    LedgerBook book(Backend::Access);
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    book.exec(runtest::RunBookRows());
    QProcess runner;
    runner.start(ORBISK_REPORT_RUNNER, {"--home", book.path(""), "--entity", "Alder Farm", "--group", "9",
                                        "--report", "1", "--year-range", "2001,2003"});
    ASSERT_TRUE(runner.waitForFinished(60000));
    EXPECT_EQ(runner.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(runner.readAllStandardError())
                    .contains("[box] The Payee or Payor Names reports are not available in this version.\n"));
    EXPECT_EQ(runner.readAllStandardOutput(), QByteArray());

    runner.start(ORBISK_REPORT_RUNNER, {"--group", "1"});
    ASSERT_TRUE(runner.waitForFinished(60000));
    EXPECT_EQ(runner.exitCode(), 2);
    EXPECT_TRUE(QString::fromUtf8(runner.readAllStandardError()).contains("Usage: orbisk-report-runner"));
}

}  // namespace
