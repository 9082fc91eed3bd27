// Books whose accounts carry very large numbers (2,147,483,647, the largest a book holds, and 10,000,000) report
// exactly what the same books report with those accounts numbered small: the tables a run keeps by account follow
// the accounts the books hold, not their numbers (a table sized by the highest number aborted the run, overflowed or
// took gigabytes). Each report runs through the report runner program on the sample books, before and after the
// accounts are renumbered in every table that names them.
#include <gtest/gtest.h>

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <utility>
#include <vector>

#include "GoldenRuns.h"
#include "generator/ProgramFolder.h"
#include "support/AccountRenumbering.h"

using namespace goldentest;

namespace {

// Gives account `from` the number `to` in every entity and every table of the books that holds account numbers: the
// accounts, balances, transactions (journal and account), lines, payee entries, the account index and the chart
// index's account entries. Fails the test when a statement fails.
void Renumber(const QString& booksFile, const std::vector<std::pair<long, long>>& moves) {
    const QString connection = QStringLiteral("renumber");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(booksFile);
        ASSERT_TRUE(db.open());
        auto exec = [&](const QString& sql) {
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        };
        for (const auto& [from, to] : moves) {
            for (const QString& table : db.tables()) {
                const QSqlRecord record = db.record(table);
                for (const char* column : {"Account_No", "Journal_No"})
                    if (record.contains(QLatin1String(column)))
                        exec(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 = %4")
                                 .arg(table, QLatin1String(column))
                                 .arg(to)
                                 .arg(from));
            }
            exec(QStringLiteral("UPDATE COAIdx SET Group_No = %1 WHERE Group_No = %2 AND Group_Type > 3").arg(to).arg(from));
        }
        // Nothing still carries an old number.
        for (const auto& [from, to] : moves) {
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE Account_No = %1").arg(from)));
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.value(0).toInt(), 0);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

struct Report {
    int group, report;
    QStringList period;
};

// The three (the income statement, the balance sheet, the summary trial balance) and a report of each other
// engine that keeps tables by account: the 12-column balance sheet and the cash flows (statements), a holdings
// report (investments), a tax schedule (tax lists), an allocation report and a return report.
std::vector<Report> Reports() {
    const QStringList december = {QStringLiteral("--month-year"), QStringLiteral("12,2008,2008")};
    const QStringList year = {QStringLiteral("--period"), QStringLiteral("1,2008,12,2008")};
    return {{1, 4, december}, {2, 13, december}, {6, 9, year},     {2, 8, december}, {1, 25, december},
            {4, 1, december}, {3, 1, december},  {11, 3, december}, {10, 1, year}};
}

std::vector<RunResult> RunAll(const SampleProgramFolder& folder) {
    std::vector<QStringList> lists;
    for (const Report& r : Reports())
        lists.push_back(QStringList{QStringLiteral("--entity"), kEntity, QStringLiteral("--group"),
                                    QString::number(r.group), QStringLiteral("--report"), QString::number(r.report),
                                    QStringLiteral("--heading")} +
                        r.period);
    return folder.run(lists);
}

// The reports after the move are those before it, but for the numbers shown beside the accounts' names.
void ExpectSameReports(const std::vector<RunResult>& before, const std::vector<RunResult>& after,
                       const std::vector<std::pair<long, long>>& moves, const char* what) {
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        const Report r = Reports()[i];
        SCOPED_TRACE(std::string(what) + ": report " + std::to_string(r.group) + "-" + std::to_string(r.report));
        EXPECT_EQ(after[i].exitCode, 0) << after[i].log.constData();
        EXPECT_FALSE(after[i].log.contains("[box]")) << after[i].log.constData();
        EXPECT_FALSE(before[i].csv.isEmpty());
        EXPECT_EQ(testsupport::WithOldNumbers(QString::fromUtf8(after[i].csv), moves).toStdString(),
                  before[i].csv.toStdString());
    }
}

// The checking account (a cash account and the journal of most transactions), a stock lot and the groceries
// (an expense) renumbered to the top of the numbers, and then to ten million and up.
TEST(AccountNumbers, LargeNumbersReportAsSmallOnes) {
    SampleProgramFolder small;
    const std::vector<RunResult> before = RunAll(small);
    for (size_t i = 0; i < before.size(); ++i) ASSERT_EQ(before[i].exitCode, 0) << before[i].log.constData();

    const std::vector<std::pair<long, long>> top = {{2, 2147483647}, {40, 2147483646}, {20, 2147483645}};
    SampleProgramFolder topBooks;
    Renumber(QDir(topBooks.home()).filePath(books::kSampleBooksFile), top);
    ExpectSameReports(before, RunAll(topBooks), top, "2,147,483,647");

    const std::vector<std::pair<long, long>> tenMillion = {{2, 10000000}, {40, 10000001}, {20, 10000002}};
    SampleProgramFolder tenMillionBooks;
    Renumber(QDir(tenMillionBooks.home()).filePath(books::kSampleBooksFile), tenMillion);
    ExpectSameReports(before, RunAll(tenMillionBooks), tenMillion, "10,000,000");
}

}  // namespace
