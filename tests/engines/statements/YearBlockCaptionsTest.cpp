// An entity's income statements and tax reports over several years: each year's lines stand under a caption that
// names the year as the report's heading names a single year, latest first, with their own totals. A family's
// name member and year in their entity column, and a report that gives each year a column has no blocks. Through
// the report runner on the sample books.
#include <gtest/gtest.h>

#include <QStringList>

#include "../GoldenRuns.h"

using namespace goldentest;

namespace {

// The rows whose first non-blank cell names a year the way a heading does.
QStringList YearCaptions(const QByteArray& csv) {
    QStringList found;
    for (const QByteArray& line : csv.split('\n')) {
        const QString row = QString::fromUtf8(line).trimmed();
        for (const QString& cell : row.split(QLatin1Char(','))) {
            const QString text = cell.trimmed();
            if (text.isEmpty()) continue;
            if (text.startsWith(QLatin1String("For the Period Ending:")) || text.startsWith(QLatin1String("Year: ")) ||
                text.startsWith(QLatin1String("As of: ")))
                found << text;
            break;
        }
    }
    return found;
}

}  // namespace

TEST(YearBlockCaptions, AnEntitysYearsAreNamedAndTotalledApart) {
    const struct {
        bool family;
        int group, report;
        const char* range;
        QStringList captions;
    } cases[] = {
        {false, 1, 4, "12,2007,2008",
         {"For the Period Ending: 31 December 2008", "For the Period Ending: 31 December 2007"}},
        {false, 1, 6, "12,2007,2008",
         {"For the Period Ending: 31 December 2008", "For the Period Ending: 31 December 2007"}},
        {false, 1, 8, "12,2007,2008", {"Year: 2008", "Year: 2007"}},
        {false, 1, 27, "12,2006,2008", {"Year: 2008", "Year: 2007", "Year: 2006"}},
        {false, 3, 5, "12,2007,2008", {"As of: 31 December 2008", "As of: 31 December 2007"}},
        // One year, years as columns, or a family: no blocks.
        {false, 1, 4, "12,2008,2008", {}},
        {false, 1, 38, "12,2006,2008", {}},
        {true, 1, 4, "12,2007,2008", {}},
        {true, 3, 5, "12,2007,2008", {}},
    };
    std::vector<QStringList> argumentLists;
    for (const auto& c : cases)
        argumentLists.push_back({c.family ? QStringLiteral("--family") : QStringLiteral("--entity"),
                                 c.family ? kFamily : kEntity, QStringLiteral("--group"), QString::number(c.group),
                                 QStringLiteral("--report"), QString::number(c.report), QStringLiteral("--month-year"),
                                 QString::fromLatin1(c.range)});
    const SampleProgramFolder folder;
    const std::vector<RunResult> results = folder.run(argumentLists);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(argumentLists[i].join(QLatin1Char(' ')).toStdString());
        ASSERT_EQ(results[i].exitCode, 0) << results[i].log.constData();
        // The totals of every block add up within it (the runner checks them).
        EXPECT_FALSE(results[i].log.contains("[totals]")) << results[i].log.constData();
        EXPECT_EQ(YearCaptions(results[i].csv).join(QLatin1Char('|')).toStdString(),
                  c.captions.join(QLatin1Char('|')).toStdString());
    }
}
