// A family's report with a hidden entity column, run again after the user moved its columns: the saved order puts
// every column back where the user left it, and the entity column, which the report keeps hidden, stays hidden.
// Through the report runner on the sample books.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "../GoldenRuns.h"
#include "platform/ReportGrid.h"

using namespace goldentest;

TEST(SavedColumnOrder, AFamilysHiddenEntityColumnStaysHidden) {
    const SampleProgramFolder folder;
    const QStringList args = {QStringLiteral("--family"), kFamily, QStringLiteral("--group"), QStringLiteral("11"),
                              QStringLiteral("--report"), QStringLiteral("1"), QStringLiteral("--month-year"),
                              QStringLiteral("12,2008,2008")};
    const RunResult plain = folder.run({args}).front();
    ASSERT_EQ(plain.exitCode, 0) << plain.log.constData();
    // Marketable Security Allocation Data Output: the entity column (key 0) hidden, then Group (1), COA (2), ...
    const QStringList headings = QString::fromUtf8(plain.csv.left(plain.csv.indexOf('\n'))).split(QLatin1Char(','));
    ASSERT_GT(headings.size(), 3);
    ASSERT_EQ(headings.mid(0, 2), (QStringList{QStringLiteral("Group"), QStringLiteral("COA")}));
    // The order the report window writes after the user swapped Group and COA: every key, the entity column's 0 first.
    QString order = QStringLiteral(" 0 2 1");
    for (int key = 3; key <= headings.size(); ++key) order += QLatin1Char(' ') + QString::number(key);
    QFile opt(QDir(folder.home()).filePath(kFamily + QStringLiteral(".opt")));
    ASSERT_TRUE(opt.open(QIODevice::WriteOnly));
    opt.write("[Marketable Security Allocation Data Output]\r\nColOrder=" + order.toUtf8() + "\r\n");
    opt.close();

    const RunResult moved = folder.run({args}).front();
    ASSERT_EQ(moved.exitCode, 0) << moved.log.constData();
    QStringList expected = headings;
    expected.swapItemsAt(0, 1);
    EXPECT_EQ(QString::fromUtf8(moved.csv.left(moved.csv.indexOf('\n'))).toStdString(),
              expected.join(QLatin1Char(',')).toStdString());
}

namespace {

// The first line of a run's CSV: the visible columns' headings.
QString Headings(const RunResult& r) { return QString::fromUtf8(r.csv.left(r.csv.indexOf('\n'))); }

void WriteOpt(const SampleProgramFolder& folder, const QByteArray& lines) {
    QFile opt(QDir(folder.home()).filePath(kFamily + QStringLiteral(".opt")));
    ASSERT_TRUE(opt.open(QIODevice::WriteOnly | QIODevice::Truncate));
    opt.write("[Marketable Security Allocation Data Output]\r\n" + lines);
}

}  // namespace

// A damaged saved order (a column named again and again, negative column numbers) would show the entity column the
// report hides: it is named in the run's notice (the settings file, its section and key) and the report's own order,
// with its own hidden column, is kept.
TEST(SavedColumnOrder, ADamagedOrderIsNamedAndTheReportsOwnOrderKept) {
    const SampleProgramFolder folder;
    const QStringList args = {QStringLiteral("--family"), kFamily, QStringLiteral("--group"), QStringLiteral("11"),
                              QStringLiteral("--report"), QStringLiteral("1"), QStringLiteral("--month-year"),
                              QStringLiteral("12,2008,2008")};
    const RunResult plain = folder.run({args}).front();
    ASSERT_EQ(plain.exitCode, 0) << plain.log.constData();
    const struct {
        const char* order;
        const char* why;
    } cases[] = {{"3 3 3 3", "which names column 3 more than once"}, {"-1 -2", "where -1 is no column number"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        WriteOpt(folder, QByteArray("ColOrder=") + c.order + "\r\n");
        const RunResult damaged = folder.run({args}).front();
        EXPECT_EQ(damaged.exitCode, 0) << damaged.log.constData();
        EXPECT_EQ(Headings(damaged).toStdString(), Headings(plain).toStdString());
        EXPECT_EQ(damaged.csv, plain.csv);
        const QString log = QString::fromUtf8(damaged.log);
        EXPECT_TRUE(log.contains(QStringLiteral("The report settings file ") + kFamily + QStringLiteral(".opt")))
            << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("Its section [Marketable Security Allocation Data Output] gives "
                                                "ColOrder=%1, %2: the report's own column order is used.")
                                     .arg(QLatin1String(c.order), QLatin1String(c.why))))
            << log.toStdString();
    }
}

// A font size or row height no report can hold (the saved report's reader takes sizes of 1 to 1000 points and
// heights up to 100,000,000) is named and read as the report's own, so that the saved report reads back: --save .qor
// wrote a file whose font line its own reader refused. The grid read back has the report's own font size.
TEST(SavedColumnOrder, SizesOutOfRangeAreNamedAndTheSavedReportReadsBack) {
    const SampleProgramFolder folder;
    const QString saved = QDir(folder.home()).filePath(QStringLiteral("r.qor"));
    const QStringList args = {QStringLiteral("--family"), kFamily, QStringLiteral("--group"), QStringLiteral("11"),
                              QStringLiteral("--report"), QStringLiteral("1"), QStringLiteral("--month-year"),
                              QStringLiteral("12,2008,2008"), QStringLiteral("--save"), saved};
    const RunResult plain = folder.run({args}).front();
    ASSERT_EQ(plain.exitCode, 0) << plain.log.constData();
    platform::ReportGrid own;
    {
        QFile f(saved);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        own.deserialize(f.readAll());
    }
    const struct {
        const char* line;
        const char* named;
    } cases[] = {
        {"BodyFontSize=10000", "gives BodyFontSize=10000, which is no font size (1 to 1000 points)"},
        {"BodyFontSize=-3", "gives BodyFontSize=-3, which is no font size"},
        {"BodyFontSize=1e308", "gives BodyFontSize=1e308, which is no font size"},
        {"RowHeight=1000000000", "gives RowHeight=1000000000, beyond 100000000: the report's own is used"},
        {"ColWidth2=1e12", "gives ColWidth2=1e12, beyond 100000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        QFile::remove(saved);
        WriteOpt(folder, QByteArray(c.line) + "\r\n");
        const RunResult damaged = folder.run({args}).front();
        EXPECT_EQ(damaged.exitCode, 0) << damaged.log.constData();
        EXPECT_EQ(damaged.csv, plain.csv);
        EXPECT_TRUE(QString::fromUtf8(damaged.log).contains(QLatin1String(c.named))) << damaged.log.constData();
        QFile f(saved);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        platform::ReportGrid back;
        EXPECT_NO_THROW(back.deserialize(f.readAll()));
        EXPECT_EQ(back.font().size, own.font().size);
        EXPECT_EQ(back.rows(), own.rows());
    }
}
