// A month's end is its real last day: February 2008 of the sample books ends on the 29th in every report that
// names the end of the month. Harbor Savings (account 3) holds a charge of 136.53 dated 29 February 2008; its
// February runs from 54,613.05 (1 February) with a transfer in of 1,500.00 (15 February) to
// 54,613.05 + 1,500.00 + 136.53 = 56,249.58 at the end of the month.
#include <gtest/gtest.h>

#include "GoldenRuns.h"

using goldentest::kEntity;

TEST(LeapDay, FebruaryOfALeapYearEndsOnThe29thInEveryReport) {
    goldentest::SampleProgramFolder folder;
    const QStringList entity = {QStringLiteral("--entity"), kEntity};
    const QStringList february = {QStringLiteral("--period"), QStringLiteral("2,2008,2,2008")};
    const QStringList asOfFebruary = {QStringLiteral("--month-year"), QStringLiteral("2,2008,2008"),
                                      QStringLiteral("--heading")};
    const struct {
        const char* what;
        QStringList arguments;
        const char* expected;
    } cases[] = {
        {"6-8", entity + QStringList{"--group", "6", "--report", "8", "--account", "Harbor Savings"} + february,
         ",Feb 29 08,Ending Balance,,,\"56,249.58\","},
        {"5-1", entity + QStringList{"--group", "5", "--report", "1", "--journal-kind", "1", "--journal-account", "3"} +
                    february,
         ",Feb 29 08,Ending Balance,,,,\"56,249.58\""},
        {"3-1", entity + QStringList{"--group", "3", "--report", "1"} + asOfFebruary, "\nAs of: 29 February 2008\n"},
        {"1-4", entity + QStringList{"--group", "1", "--report", "4"} + asOfFebruary,
         "\nFor the Period Ending: 29 February 2008\n"},
        {"4-1", entity + QStringList{"--group", "4", "--report", "1"} + asOfFebruary, "\nAs of: 29 February 2008\n"},
    };
    std::vector<QStringList> runs;
    for (const auto& c : cases) runs.push_back(c.arguments);
    const std::vector<goldentest::RunResult> results = folder.run(runs);
    for (size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const QString csv = QString::fromUtf8(results[i].csv);
        EXPECT_EQ(results[i].exitCode, 0) << results[i].log.constData();
        EXPECT_TRUE(csv.contains(QString::fromUtf8(cases[i].expected))) << csv.toStdString();
        EXPECT_FALSE(csv.contains(QStringLiteral("Feb 28 08"))) << csv.toStdString();
        EXPECT_FALSE(csv.contains(QStringLiteral("28 February 2008"))) << csv.toStdString();
    }
}
