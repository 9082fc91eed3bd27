// Every report of groups 5, 6, 7 and 12, run through the report runner program on the sample books for the
// household and for the family over 2008 with a fixed clock, compared with the reviewed CSV files in
// tests/engines/account_transactions/golden/ (written by tools/golden/update-golden.sh; golden/README.md says what
// was checked in them by hand). Reports that are not built yet must be refused.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <vector>

#include "../GoldenRuns.h"

using namespace goldentest;

namespace {

struct Case {
    int group = 0;
    int report = 0;
    bool family = false;
    QStringList extra;  // account, payee or journal arguments
    QString tag;        // distinguishes runs of one report
    bool built = true;
    QString box;  // a box the run shows: an empty report ("No activity", no file) or a question (the file is kept)
    QString fileName() const {
        return QStringLiteral("%1-%2-%3%4.csv")
            .arg(group)
            .arg(report)
            .arg(family ? QStringLiteral("family") : QStringLiteral("entity"))
            .arg(tag.isEmpty() ? QString() : QLatin1Char('-') + tag);
    }
};

QString GoldenDir() { return QDir::cleanPath(QStringLiteral(ORBISK_GOLDEN_DIR "/../../account_transactions/golden")); }

QStringList Arguments(const Case& c) {
    QStringList a{c.family ? QStringLiteral("--family") : QStringLiteral("--entity"), c.family ? kFamily : kEntity,
                  QStringLiteral("--group"), QString::number(c.group), QStringLiteral("--report"),
                  QString::number(c.report), QStringLiteral("--heading")};
    if (c.group == 12)
        a << QStringLiteral("--year-range") << QStringLiteral("2008,2008");
    else
        a << QStringLiteral("--period") << QStringLiteral("1,2008,12,2008");
    return a + c.extra;
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    auto both = [&](int group, int report, const QStringList& extra = {}, const QString& tag = {}, bool built = true) {
        cases.push_back({group, report, false, extra, tag, built});
        cases.push_back({group, report, true, extra, tag, built});
    };
    const QStringList checking = {QStringLiteral("--journal-kind"), QStringLiteral("1"),
                                  QStringLiteral("--journal-account"), QStringLiteral("2")};
    for (int n : {1, 2, 8, 10, 12}) both(5, n, checking);
    both(5, 1, {QStringLiteral("--journal-kind"), QStringLiteral("1")}, QStringLiteral("journal"));
    both(5, 13, {QStringLiteral("--journal-kind"), QStringLiteral("13")});
    // The trade blotter on the broker cash account (journal kind 11, asset accounts).
    both(5, 11, {QStringLiteral("--journal-kind"), QStringLiteral("11"), QStringLiteral("--journal-account"),
                 QStringLiteral("4")});
    both(6, 8, {QStringLiteral("--account"), QStringLiteral("First Harbor Checking")});
    for (int n : {9, 11, 12, 10, 27, 50, 51, 52, 53, 54, 55, 56, 40, 41, 42, 43, 44, 45, 46}) both(6, n);
    both(7, 3, {QStringLiteral("--payee"), QStringLiteral("Meadowlark Grocers")});
    both(7, 4, {QStringLiteral("--payee"), QStringLiteral("Crane & Hollow Engineering")});
    both(7, 5, {QStringLiteral("--payee"), QStringLiteral("Brenner Securities")});
    for (int n : {19, 20, 21, 27, 16, 17, 18, 24}) both(7, n);
    for (int n = 1; n <= 40; ++n) both(12, n);
    for (Case& c : cases) {
        // Report 10 asks for the status (the option box takes its default, Cleared); the books have no liability
        // account with a tax code, so report 41 has nothing to list.
        if (c.group == 5 && c.report == 10) c.box = QStringLiteral("[box] Select Status");
        if (c.group == 6 && c.report == 41) c.box = QStringLiteral("No activity for:");
    }
    return cases;
}

}  // namespace

TEST(GoldenReports, EveryTransactionReportMatchesItsGoldenFile) {
    const std::vector<Case> cases = Cases();
    std::vector<QStringList> lists;
    for (const Case& c : cases) lists.push_back(Arguments(c));
    const std::vector<RunResult> results = SampleProgramFolder().run(lists);
    if (UpdateMode()) QDir().mkpath(GoldenDir());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const RunResult& r = results[i];
        SCOPED_TRACE(c.fileName().toStdString());
        const QString path = QDir(GoldenDir()).filePath(c.fileName());
        if (c.box.startsWith(QStringLiteral("No "))) {
            // Nothing to list: the run says so and the runner reports an empty report.
            EXPECT_EQ(r.exitCode, 1) << r.log.constData();
            EXPECT_TRUE(r.log.contains(c.box.toUtf8())) << r.log.constData();
            EXPECT_FALSE(QFile::exists(path));
            continue;
        }
        if (!c.box.isEmpty()) {
            EXPECT_TRUE(r.log.contains(c.box.toUtf8())) << r.log.constData();
            RunResult quiet = r;  // the expected box aside; the totals check's lines stay
            quiet.log.clear();
            for (const QByteArray& line : r.log.split('\n'))
                if (line.startsWith("[totals] ")) quiet.log += line + '\n';
            ExpectGolden(path, quiet);
            continue;
        }
        if (!c.built) {
            EXPECT_NE(r.exitCode, 0) << "report " << c.group << "-" << c.report << " runs now: give it a golden file";
            EXPECT_FALSE(QFile::exists(path));
            continue;
        }
        ExpectGolden(path, r);
    }
}
