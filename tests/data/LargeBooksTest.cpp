// Generated books for benchmarks: consistent like the sample books, and the same every time.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QSqlQuery>
#include <QSqlRecord>

#include "BookFixture.h"
#include "generator/BookCheck.h"
#include "generator/LargeBooks.h"

namespace {

books::LargeBooksOptions Small() {
    books::LargeBooksOptions o;
    o.entities = 3;
    o.transactionsPerEntity = 3000;
    return o;
}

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
    TempBooks t([](QSqlDatabase db) { EXPECT_EQ(books::WriteLargeBooks(db, Small()), 9000); });
    EXPECT_EQ(t.value(QStringLiteral("SELECT COUNT(*) FROM Transactions")).toInt(), 9000);
    EXPECT_EQ(t.value(QStringLiteral("SELECT COUNT(*) FROM Entity")).toInt(), 3);
    EXPECT_GT(t.value(QStringLiteral("SELECT COUNT(*) FROM Distributions")).toInt(), 1000);
    EXPECT_GT(t.value(QStringLiteral("SELECT COUNT(*) FROM MemoPayees")).toInt(), 0);
    const QStringList problems = books::CheckBooks(t.db());
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

TEST(LargeBooks, SameOptionsGiveTheSameBooks) {
    const QString trans = QStringLiteral("SELECT * FROM Transactions ORDER BY Entity_No, Yr, Trans_No");
    const QString bal = QStringLiteral("SELECT * FROM Balances ORDER BY Entity_No, Account_No, Yr");
    TempBooks a([](QSqlDatabase db) { books::WriteLargeBooks(db, Small()); });
    TempBooks b([](QSqlDatabase db) { books::WriteLargeBooks(db, Small()); });
    EXPECT_EQ(Digest(a.db(), trans), Digest(b.db(), trans));
    EXPECT_EQ(Digest(a.db(), bal), Digest(b.db(), bal));
}
