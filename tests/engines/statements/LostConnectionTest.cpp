// The connection to the books lost in the middle of a family income statement: on MariaDB the test's own server is
// stopped as the second member starts, on SQLite the program's connection is closed. Abort ends the run at the first
// box; Ignore goes on but the run is never reported complete. The report runner exits with 3 when the server was
// lost (the books could not be had, one line says so) and with 1 for the closed connection, either way.
#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>

#include "ReportRunner.h"
#include "StatementBooks.h"
#include "app/CommonArea.h"
#include "platform/ReportGrid.h"
#include "report/RunContext.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"

using namespace stmttest;
using platform::Backend;

namespace {

int RowsOf(const QString& member) {
    const platform::ReportGrid& g = report::Grid();
    int n = 0;
    for (int r = 0; r < g.rows(); ++r)
        for (int c = 0; c < g.cols(); ++c)
            if (g.text(r, c).trimmed() == member) {
                ++n;
                break;
            }
    return n;
}

// The income statement engine, behind a step that cuts the connection before the second member's report.
void CutConnectionAtSecondMember(testsupport::OwnMariaDbServer* server) {
    report::RegisterBuiltInEngines();
    const report::EngineEntry real = report::Engine(1);
    auto calls = std::make_shared<int>(0);
    report::RegisterEngine(1, [real, calls, server](report::RunContext& run) {
        if (++*calls == 2) {
            if (server) server->stop();
            else GLOBAL.SQL.DBConnection.database().close();
        }
        real(run);
    });
}

struct Outcome {
    int exitCode = -1;
    QString log;
    int boxes = 0;
};

Outcome RunFamilyIncomeStatement(const QString& folder, const QString& answers) {
    Outcome outcome;
    runner::Options options;
    QString error;
    QStringList arguments = {"--home", folder, "--family", "Tarrow Family", "--group", "1", "--report", "4",
                             "--month-year", "12,2008,2008", "--output", folder + "/out.csv"};
    if (!answers.isEmpty()) {
        QFile file(folder + "/answers.txt");
        file.open(QIODevice::WriteOnly);
        file.write(answers.toUtf8());
        arguments << "--answers" << file.fileName();
    }
    EXPECT_TRUE(runner::ParseArguments(arguments, options, &error)) << error.toStdString();
    QTextStream log(&outcome.log);
    outcome.exitCode = runner::RunReport(options, log);
    log.flush();
    outcome.boxes = static_cast<int>(outcome.log.count(QStringLiteral("[box] ")));
    return outcome;
}

class LostConnection : public testing::TestWithParam<Backend> {};

TEST_P(LostConnection, AbortEndsTheRunAndIgnoreNeverCompletesIt) {
    for (const QString& answers : {QString(), QStringLiteral("Ignore\n").repeated(400)}) {
        SCOPED_TRACE(answers.isEmpty() ? "default answers (Abort)" : "Ignore to every box");
        std::unique_ptr<testsupport::OwnMariaDbServer> server;
        if (GetParam() == Backend::MySql) {
            server = std::make_unique<testsupport::OwnMariaDbServer>();
            if (!server->ok()) {
                if (testsupport::MariaDbRequired()) FAIL() << server->error().toStdString();
                GTEST_SKIP() << server->error().toStdString();
            }
        }
        StatementBook book(GetParam(), true);
        STMT_REQUIRE_BOOK(book);
        CutConnectionAtSecondMember(server.get());
        const Outcome outcome = RunFamilyIncomeStatement(book.folder(), answers);
        report::RegisterBuiltInEngines();

        if (GetParam() == Backend::MySql) {
            EXPECT_EQ(outcome.exitCode, 3) << outcome.log.toStdString();
            EXPECT_TRUE(outcome.log.contains("\norbisk-report-runner: Lost connection to the books' server ("))
                << outcome.log.toStdString();
        } else {
            EXPECT_EQ(outcome.exitCode, 1) << outcome.log.toStdString();
        }
        EXPECT_GE(outcome.boxes, 1) << outcome.log.toStdString();
        EXPECT_FALSE(GLOBAL.Rpt.ReportMenusEnabled);
        EXPECT_TRUE(GLOBAL.Rpt.ReportCaption.endsWith(QStringLiteral(" (incomplete)")))
            << GLOBAL.Rpt.ReportCaption.toStdString();
        // The household, read before the connection went, is there.
        EXPECT_GT(RowsOf(QStringLiteral("TARROW")), 10);
        if (answers.isEmpty()) {
            // Abort at the first box: one box, and the woodworks after the trust never ran.
            EXPECT_EQ(outcome.boxes, 1) << outcome.log.toStdString();
            EXPECT_EQ(RowsOf(QStringLiteral("WOOD")), 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, LostConnection, testing::Values(Backend::Access, Backend::MySql),
                         [](const testing::TestParamInfo<Backend>& info) {
                             return info.param == Backend::MySql ? "MariaDb" : "Sqlite";
                         });

}  // namespace
