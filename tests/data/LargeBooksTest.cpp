// Generated books for benchmarks: consistent like the sample books, and the same every time.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cmath>
#include <map>

#include "BookFixture.h"
#include "support/Csv.h"
#include "generator/BookCheck.h"
#include "generator/LargeBooks.h"

namespace {

// Writes generated books into temporary databases and inspects them with SQL counts, the
// consistency checker and, for the balance sheet, the report runner in a process of its own. The
// option functions give both sides of a comparison the same settings, so a difference comes from
// the generator or from the one option a test changes. The filling happens inside the TempBooks
// constructor, so the books are complete once the object exists.
books::LargeBooksOptions Small() {
    books::LargeBooksOptions o;
    o.entities = 3;
    o.transactionsPerEntity = 3000;
    return o;
}

// Hashes each field as text followed by a bar, so that "ab", "c" and "a", "bc" give different
// input. Row order counts, so the query has to sort its rows. NULL and an empty text hash alike. A
// query that fails marks the test as failed, though a digest of no rows is still returned.
QByteArray Digest(QSqlDatabase& db, const QString& sql) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    EXPECT_TRUE(q.exec(sql));
    while (q.next())
        for (int i = 0; i < q.record().count(); ++i) h.addData(q.value(i).toString().toUtf8() + '|');
    return h.result();
}

}  // namespace

TEST(LargeBooks, GeneratedBooksAreConsistent) {
    // The writer returns the transactions of all entities together: 3 entities of 3000 make 9000.
    TempBooks t([](QSqlDatabase db) { EXPECT_EQ(books::WriteLargeBooks(db, Small()), 9000); });
    EXPECT_EQ(t.value(QStringLiteral("SELECT COUNT(*) FROM Transactions")).toInt(), 9000);
    EXPECT_EQ(t.value(QStringLiteral("SELECT COUNT(*) FROM Entity")).toInt(), 3);
    // These two are lower bounds, so the exact numbers may shift with the generator without
    // breaking the test.
    EXPECT_GT(t.value(QStringLiteral("SELECT COUNT(*) FROM Distributions")).toInt(), 1000);
    EXPECT_GT(t.value(QStringLiteral("SELECT COUNT(*) FROM MemoPayees")).toInt(), 0);
    const QStringList problems = books::CheckBooks(t.db());
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

TEST(LargeBooks, SameOptionsGiveTheSameBooks) {
    // SELECT * brings every column into the digest, so a change in a single field shows up.
    const QString trans = QStringLiteral("SELECT * FROM Transactions ORDER BY Entity_No, Yr, Trans_No");
    const QString bal = QStringLiteral("SELECT * FROM Balances ORDER BY Entity_No, Account_No, Yr");
    TempBooks a([](QSqlDatabase db) { books::WriteLargeBooks(db, Small()); });
    TempBooks b([](QSqlDatabase db) { books::WriteLargeBooks(db, Small()); });
    EXPECT_EQ(Digest(a.db(), trans), Digest(b.db(), trans));
    EXPECT_EQ(Digest(a.db(), bal), Digest(b.db(), bal));
}

namespace {

books::LargeBooksOptions BigChart() {
    books::LargeBooksOptions o;
    o.entities = 2;
    o.transactionsPerEntity = 600;
    o.extraAccounts = 60;
    return o;
}

// A shown amount ("1,234.56", "(1,234.56)" or "-1,234.56") in cents.
qint64 ShownCents(const QString& text, bool* ok) {
    QString t = text.trimmed();
    // The sign has to be read before the next line strips its marks: "(1,234.56)" is noted as
    // negative, becomes 1234.56 and ends as -123456 cents.
    const bool negative = t.startsWith(u'(') || t.startsWith(u'-');
    t.remove(u'(').remove(u')').remove(u'-').remove(u',').remove(u'$');
    const double v = t.toDouble(ok);
    // Rounding is needed because a decimal amount times 100 can land just beside the whole number
    // in binary. Text that is no number gives 0 with ok set to false.
    return (negative ? -1 : 1) * std::llround(v * 100.0);
}

}  // namespace

TEST(LargeBooks, BiggerChartIsConsistentAndActive) {
    // The same books without extra accounts serve as the baseline, so the size of the standard
    // chart is not written into the test.
    TempBooks plain([](QSqlDatabase db) {
        auto o = BigChart();
        o.extraAccounts = 0;
        books::WriteLargeBooks(db, o);
    });
    TempBooks big([](QSqlDatabase db) { books::WriteLargeBooks(db, BigChart()); });
    const QStringList problems = books::CheckBooks(big.db());
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();

    const QString perEntity = QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE Entity_No = 2");
    EXPECT_EQ(big.value(perEntity).toInt(), plain.value(perEntity).toInt() + 60);
    // 18 assets, 6 liabilities, 9 income and 27 expense accounts: a group heading opens every twenty of a class.
    struct ClassCase {
        long low, high;
        int accounts, groups;
    };
    // The accounts add up to the 60 asked for: 18 + 6 + 9 + 27. With a heading for every twenty,
    // 27 expense accounts need two and the other classes one each.
    for (const ClassCase& c : {ClassCase{1000, 9999, 18, 1}, ClassCase{11000, 12999, 6, 1},
                               ClassCase{21000, 29999, 9, 1}, ClassCase{32000, 99999, 27, 2}}) {
        SCOPED_TRACE(c.low);
        const QString range = QStringLiteral("Account_Code BETWEEN %1 AND %2 AND Entity_No = 2").arg(c.low).arg(c.high);
        // Account numbers from 100 up pick out the extra accounts and leave the standard chart
        // aside.
        EXPECT_EQ(big.value(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE Account_No >= 100 AND ") + range).toInt(),
                  c.accounts);
        EXPECT_EQ(big.value(QStringLiteral("SELECT COUNT(*) FROM COA WHERE Group_Type = 2 AND ") + range).toInt(), c.groups);
    }
    // Every extra account is in the chart index, after its heading, and most of them moved in the last year.
    EXPECT_EQ(big.value(QStringLiteral("SELECT COUNT(*) FROM AccountIdx WHERE Entity_No = 2 AND Index_No > 0 "
                                       "AND Account_No >= 100")).toInt(), 60);
    const int moved = big.value(QStringLiteral("SELECT COUNT(*) FROM Balances WHERE Entity_No = 2 AND Yr = 2008 "
                                               "AND Account_No >= 100 AND Balance12 <> 0")).toInt();
    // Up to six of the 60 may end the year at exactly zero.
    EXPECT_GE(moved, 54) << "of 60 extra accounts, " << moved << " end the year at a balance";
    // The 9 income and 27 expense accounts make 36; the other 24 extra accounts must have a zero
    // budget in this column.
    const int budgeted = big.value(QStringLiteral("SELECT COUNT(*) FROM Balances WHERE Entity_No = 2 AND Yr = 2008 "
                                                  "AND Account_No >= 100 AND Budget12 <> 0")).toInt();
    EXPECT_EQ(budgeted, 36);  // the income and expense accounts
}

// The balance sheet of an entity of the bigger chart, run by the report runner with cents shown, balances to the
// cent, and its total assets are the assets of the books.
TEST(LargeBooks, BiggerChartBalanceSheetBalances) {
    TempBooks big([](QSqlDatabase db) {
        books::WriteLargeBooks(db, BigChart());
        // Balance sheets show cents, besides the group names and totals the books ask for.
        books::Exec(db, QStringLiteral("UPDATE Entity SET Rpt_Opt_ISBS = Rpt_Opt_ISBS + 512"));
    });
    QTemporaryDir windows;
    {
        // The settings file lies beside the books and names them by a relative path; the runner
        // gets that folder as --home. The enclosing block closes the file, and so writes it out,
        // before the runner starts.
        QFile ini(QFileInfo(big.path()).dir().filePath(QStringLiteral("qxsql.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[SQL]\r\nConnect=Data Source=books.mdb\r\nDBType=ACCESS\r\n");
    }
    for (int month : {6, 12}) {
        SCOPED_TRACE(month);
        qint64 assets = 0, liabilities = 0;
        {
            QSqlQuery q(big.db());
            // The month is part of the column name: Balance6 or Balance12.
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT a.Account_Code, b.Balance%1 FROM Balances b JOIN Accounts a ON "
                                              "a.Entity_No = b.Entity_No AND a.Account_No = b.Account_No WHERE "
                                              "b.Entity_No = 1 AND b.Yr = 2008 AND b.Account_No > 0")
                                   .arg(month)));
            while (q.next()) {
                const long code = long(q.value(0).toLongLong());
                // Each balance is rounded to whole cents before summing, so the later comparisons
                // with the report can be exact.
                const qint64 cents = std::llround(q.value(1).toDouble() * 100.0);
                // Codes below 10000 count as assets and 10000 to 12999 as liabilities; higher
                // codes are left out. Liabilities are subtracted because the report shows them
                // with the opposite sign: a stored -250.00 adds 25000 cents.
                if (code < 10000) assets += cents;
                else if (code < 13000) liabilities -= cents;
            }
        }
        QProcess runner;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORBISK_WINDIR"), windows.path());
        // The offscreen platform lets a Qt program run on a machine without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        runner.setProcessEnvironment(env);
        runner.start(QStringLiteral(ORBISK_REPORT_RUNNER),
                     {"--home", QFileInfo(big.path()).absolutePath(), "--entity", "Benchmark Books 0001", "--group", "2",
                      "--report", "13", "--month-year", QStringLiteral("%1,2008,2008").arg(month)});
        ASSERT_TRUE(runner.waitForFinished(120000));
        const QString err = QString::fromUtf8(runner.readAllStandardError());
        const QString out = QString::fromUtf8(runner.readAllStandardOutput());
        ASSERT_EQ(runner.exitCode(), 0) << err.toStdString();
        // Exit code 0 is not enough: this mark on standard error fails the test as well.
        EXPECT_FALSE(err.contains(QStringLiteral("[box]"))) << err.toStdString();
        // The class totals, and the sum of the group totals of each class (every account of the class is in a group).
        std::map<QString, qint64> totals;
        qint64 groupSum = 0;
        int groups = 0;
        std::map<QString, qint64> groupSums;
        for (const QStringList& row : ParseCsv(out)) {
            // value() gives an empty text for a column a short row lacks, where indexing would be
            // out of range.
            const QString caption = row.value(0).trimmed();
            bool ok = false;
            const qint64 amount = ShownCents(row.value(1), &ok);
            // A class total follows the totals of its groups, so it closes the running sum and
            // resets it for the next class. The comparison heeds case: "TOTAL ASSETS" does not
            // start with "Total " and is never taken for a group. The net worth rows do start that
            // way, hence their exclusion below.
            if (caption == QStringLiteral("TOTAL ASSETS") || caption == QStringLiteral("TOTAL LIABILITIES")) {
                groupSums[caption] = groupSum;
                groupSum = 0;
            } else if (caption.startsWith(QStringLiteral("Total ")) && !caption.contains(QStringLiteral("Net Worth"))) {
                EXPECT_TRUE(ok) << row.join(u'|').toStdString();
                groupSum += amount;
                ++groups;
            }
            if (caption == QStringLiteral("TOTAL ASSETS") || caption == QStringLiteral("TOTAL LIABILITIES") ||
                caption == QStringLiteral("Total Net Worth") || caption == QStringLiteral("Total LIABILITIES and Net Worth")) {
                totals[caption] = amount;
                EXPECT_TRUE(ok) << row.join(u'|').toStdString();
            }
        }
        // Checked first, because reading a missing caption from the map below would quietly insert
        // a zero.
        ASSERT_EQ(totals.size(), 4u) << out.toStdString();
        EXPECT_EQ(totals["TOTAL ASSETS"], assets) << out.toStdString();
        EXPECT_EQ(totals["TOTAL LIABILITIES"], liabilities) << out.toStdString();
        // Net worth is not computed from the books; it is tested only through the report's own
        // sums.
        EXPECT_EQ(totals["TOTAL ASSETS"], totals["TOTAL LIABILITIES"] + totals["Total Net Worth"]) << out.toStdString();
        EXPECT_EQ(totals["TOTAL ASSETS"], totals["Total LIABILITIES and Net Worth"]) << out.toStdString();
        // Cash and Bank Accounts, Other Assets 1; Current Liabilities, Other Liabilities 1.
        EXPECT_EQ(groups, 4) << out.toStdString();
        // An account left out of its group would make this sum differ from the class total.
        EXPECT_EQ(groupSums["TOTAL ASSETS"], assets) << out.toStdString();
        EXPECT_EQ(groupSums["TOTAL LIABILITIES"], liabilities) << out.toStdString();
    }
}

// Books with security lots: consistent, every lot bought with its purchase memo on the broker cash register, some
// sold with their sale memo, a category a symbol; without lots nothing of them is written.
TEST(LargeBooks, LotsAreConsistentAndTraded) {
    auto withLots = [] {
        books::LargeBooksOptions o;
        o.entities = 2;
        o.transactionsPerEntity = 300;
        o.lots = 40;
        return o;
    };
    // Capturing by reference is fine here, since the constructor calls the function before it
    // returns.
    TempBooks lots([&](QSqlDatabase db) { books::WriteLargeBooks(db, withLots()); });
    const QStringList problems = books::CheckBooks(lots.db());
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    // Each lot is an account of its own, numbered from 9000.
    EXPECT_EQ(lots.value(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE Entity_No = 2 AND Account_No >= 9000"))
                  .toInt(), 40);
    EXPECT_EQ(lots.value(QStringLiteral("SELECT COUNT(*) FROM Memos WHERE Entity_No = 2 AND Memo_Type = 7")).toInt(), 40);
    const int sold = lots.value(QStringLiteral("SELECT COUNT(*) FROM Memos WHERE Entity_No = 2 AND Memo_Type = 14")).toInt();
    EXPECT_GT(sold, 0);
    // The number of sales is not fixed beforehand, so two records of it must agree: the sale memos
    // and the accounts with a sale date. A date of 1801-01-01 or earlier counts as unsold.
    EXPECT_EQ(lots.value(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE Entity_No = 2 AND Date_Sold > '1801-01-01'"))
                  .toInt(), sold);
    // The 40 lots share 8 categories, five lots to a symbol on average.
    EXPECT_EQ(lots.value(QStringLiteral("SELECT COUNT(*) FROM COA WHERE Entity_No = 2 AND Group_Type = 3")).toInt(), 8);
    const QString trans = QStringLiteral("SELECT * FROM Transactions ORDER BY Entity_No, Yr, Trans_No");
    // One side leaves the lots option untouched and the other sets it to 0; equal digests show
    // that the default writes the same transactions as no lots.
    TempBooks none([](QSqlDatabase db) { books::WriteLargeBooks(db, Small()); });
    TempBooks zero([](QSqlDatabase db) {
        auto o = Small();
        o.lots = 0;
        books::WriteLargeBooks(db, o);
    });
    EXPECT_EQ(Digest(none.db(), trans), Digest(zero.db(), trans));
}
