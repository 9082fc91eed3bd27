// A family's report with a hidden entity column, run again after the user moved its columns: the saved order puts
// every column back where the user left it, and the entity column, which the report keeps hidden, stays hidden.
// Through the report runner on the sample books.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "../GoldenRuns.h"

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
