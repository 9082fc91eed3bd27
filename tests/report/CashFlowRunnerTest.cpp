// The cash-flow report through the report runner program on the sample books, member by member of the
// "Tarrow Family" at December 2006. The ending balance is each member's bank and broker cash at the year end
// (data/sample/README.md) times its ownership: 22,042.21 + 33,705.81 + 33,060.00 = 88,808.02 (100 %);
// (12,400.00 + 8,420.00) x 50 % = 10,410.00; 6,627.50 x 60 % = 3,976.50. The year-to-date comparison is the opening
// cash: 6,500 + 15,000 + 40,000 = 61,500; (12,000 + 80,000) x 50 % = 46,000; 8,000 x 60 % = 4,800.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "generator/ProgramFolder.h"
#include "support/Csv.h"

namespace {

TEST(CashFlowRunner, FamilyMembersEndWithTheirCash) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString home = dir.filePath(QStringLiteral("home")), win = dir.filePath(QStringLiteral("win"));
    // The folder must be filled before the runner starts, since the runner is pointed at it by the
    // two variables and by --home below.
    ASSERT_FALSE(books::SetUpProgramFolder(home, win).isEmpty());
    QProcess runner;
    // setProcessEnvironment replaces the whole environment of the child, so the three settings are
    // added to a copy of this process's own.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORBISK_WINDIR"), win);
    env.insert(QStringLiteral("ORBISK_HOME"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    runner.setProcessEnvironment(env);
    runner.start(ORBISK_REPORT_RUNNER, {"--home", home, "--family", "Tarrow Family", "--group", "1", "--report", "26",
                                        "--month-year", "12,2006,2006"});
    // The limit is 120 seconds; a runner that never starts fails here too.
    ASSERT_TRUE(runner.waitForFinished(120000));
    const QString err = QString::fromUtf8(runner.readAllStandardError());
    EXPECT_EQ(runner.exitCode(), 0) << err.toStdString();
    // A "[box]" in the error output fails the test even when the exit code is 0.
    EXPECT_FALSE(err.contains(QStringLiteral("[box]"))) << err.toStdString();
    const QStringList lines = QString::fromUtf8(runner.readAllStandardOutput()).split(u'\n');
    ASSERT_FALSE(lines.isEmpty());
    const QStringList heading = CsvFields(lines[0]);
    const int ytd = int(heading.indexOf(QStringLiteral("Ytd Activity")));
    const int ytdCompare = int(heading.indexOf(QStringLiteral("Ytd Budget")));
    // indexOf gives -1 for a missing heading. Asking for more than 1 rejects that and keeps
    // columns 0 and 1 for the member and the line's label, as read below.
    ASSERT_GT(ytd, 1) << lines[0].toStdString();
    ASSERT_GT(ytdCompare, 1);
    struct Case {
        const char* member;
        const char* ending;
        const char* opening;
    };
    // Whole dollars are expected, the half rounded up: 3,976.50 shows as 3,977, and 88,808.02 as
    // 88,808.
    const Case cases[] = {{"TARROW", "88,808", "61,500"}, {"TFT", "10,410", "46,000"}, {"WOOD", "3,977", "4,800"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        QStringList ending, bank;
        for (const QString& line : lines) {
            const QStringList f = CsvFields(line);
            // The size is tested first, so a short or empty line is skipped before its fields are
            // read.
            if (f.size() <= ytdCompare || f[0] != QLatin1String(c.member)) continue;
            // Labels are compared without surrounding blanks; if one comes twice for a member, the
            // last line counts.
            if (f[1].trimmed() == QLatin1String("ENDING BALANCE")) ending = f;
            if (f[1].trimmed() == QLatin1String("TOTAL BANK ACCOUNTS")) bank = f;
        }
        ASSERT_FALSE(ending.isEmpty());
        EXPECT_EQ(ending[ytd], QLatin1String(c.ending));
        EXPECT_EQ(ending[ytdCompare], QLatin1String(c.opening));
        ASSERT_FALSE(bank.isEmpty());
        EXPECT_EQ(bank[ytd], QLatin1String(c.ending));
    }
}

}  // namespace
