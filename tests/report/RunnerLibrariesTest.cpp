// What the report runner program loads: the core library's libraries only (no Qt Gui, libxlsxwriter, libcurl or Qt
// Network) for a start without a report and for a report to CSV; a save to PDF, HTML or a workbook runs in the
// runner linked with the Gui library and the workbook writer, which it starts in its place. The dynamic loader's own
// list of the files it loads tells (LD_DEBUG).
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include "RunBooks.h"

using ledgertest::LedgerBook;
using platform::Backend;

namespace {

struct RunnerRun {
    int exitCode = -1;
    QByteArray out;
    QSet<QString> loaded;  // the names of the shared libraries the process (and a program it started) loaded
    QString log;           // standard error without the loader's lines
};

RunnerRun RunRunner(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(ORBISK_REPORT_RUNNER), arguments);
    RunnerRun run;
    if (!process.waitForFinished(120000)) return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    static const QRegularExpression file(QStringLiteral("^\\s*\\d+:\\s+file=(\\S+)\\s+\\["));
    static const QRegularExpression loaderLine(QStringLiteral("^\\s*\\d+:"));
    for (const QString& line : QString::fromLocal8Bit(process.readAllStandardError()).split(QLatin1Char('\n'))) {
        if (const QRegularExpressionMatch m = file.match(line); m.hasMatch())
            run.loaded.insert(m.captured(1).section(QLatin1Char('/'), -1));
        else if (!loaderLine.match(line).hasMatch() && !line.isEmpty())
            run.log += line + QLatin1Char('\n');
    }
    return run;
}

bool LoadedAny(const RunnerRun& run, const char* prefix) {
    for (const QString& name : run.loaded)
        if (name.startsWith(QLatin1String(prefix))) return true;
    return false;
}

}  // namespace

TEST(RunnerLibraries, CsvRunsLoadNeitherQtGuiNorTheNetwork) {
    LedgerBook book(Backend::Access);
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    book.exec(runtest::RunBookRows());
    const QStringList report{"--home", book.path(""), "--entity", "Alder Farm", "--group", "10", "--report", "3",
                             "--period", "1,2003,12,2003"};
    const struct {
        const char* what;
        QStringList arguments;
    } cases[] = {{"no report", {"--home", book.path(""), "--no-report"}},
                 {"a report to CSV", report},
                 {"a report saved as a spreadsheet", report + QStringList{"--save", book.path("r.xls")}}};
    for (const auto& c : cases) {
        const RunnerRun run = RunRunner(c.arguments);
        EXPECT_EQ(run.exitCode, 0) << c.what << ": " << run.log.toStdString();
        ASSERT_TRUE(LoadedAny(run, "libQt6Core.so")) << c.what << ": the loader's list is not there";
        EXPECT_TRUE(LoadedAny(run, "libQt6Sql.so")) << c.what;
        for (const char* library : {"libQt6Gui.so", "libQt6Network.so", "libcurl.so", "libxlsxwriter.so",
                                    "libcrypto.so", "libfontconfig.so", "libGL"})
            EXPECT_FALSE(LoadedAny(run, library)) << c.what << " loaded " << library;
    }
    EXPECT_TRUE(QFile::exists(book.path("r.xls")));
}

TEST(RunnerLibraries, PdfHtmlAndWorkbookSavesRunInTheFullRunner) {
    LedgerBook book(Backend::Access);
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    book.exec(runtest::RunBookRows());
    const QStringList report{"--home", book.path(""), "--entity", "Alder Farm", "--group", "10", "--report", "3",
                             "--period", "1,2003,12,2003"};
    const RunnerRun csv = RunRunner(report);
    ASSERT_EQ(csv.exitCode, 0) << csv.log.toStdString();
    for (const char* name : {"r.pdf", "r.htm", "r.HTML", "r.xlsx"}) {
        const RunnerRun run = RunRunner(report + QStringList{"--save", book.path(name)});
        EXPECT_EQ(run.exitCode, 0) << name << ": " << run.log.toStdString();
        EXPECT_TRUE(LoadedAny(run, "libxlsxwriter.so")) << name;
        EXPECT_TRUE(LoadedAny(run, "libQt6Gui.so")) << name;
        EXPECT_FALSE(LoadedAny(run, "libcurl.so")) << name;
        // The grid is the same whichever program wrote it.
        EXPECT_EQ(run.out, csv.out) << name;
        QFile file(book.path(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QByteArray bytes = file.readAll();
        if (QByteArray(name).endsWith(".pdf")) {
            EXPECT_TRUE(bytes.startsWith("%PDF-")) << name;
        } else if (QByteArray(name).endsWith(".xlsx")) {
            EXPECT_TRUE(bytes.startsWith("PK")) << name;  // a zip
        } else {
            EXPECT_TRUE(bytes.startsWith("<html>")) << name << ": " << bytes.left(40).constData();
        }
    }
}
