// The benchmark index file (qxroi.ini) and the user's blended indexes (userroi.ini).
#include <gtest/gtest.h>

#include "app/RunNotices.h"
#include "engines/returns/BenchmarkIndexFile.h"
#include "engines/returns/BlendedIndexFile.h"
#include "platform/ReadCacheScope.h"
#include "report/RunNotices.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

using namespace returns;

namespace {

void writeIndexFile(const TempFolders& folders, const QByteArray& text) {
    TempFolders::write(folders.inHome(QStringLiteral("qxroi.ini")), text);
}
void writeBlendFile(const TempFolders& folders, const QByteArray& text) {
    TempFolders::write(folders.inHome(QStringLiteral("userroi.ini")), text);
}
QStringList allIndexes() {
    QStringList list;
    int count = -1;
    AllIndexList(list, count);
    EXPECT_EQ(count, list.size());
    return list;
}
QStringList blends() {
    QStringList list;
    int count = -1;
    BlendedIndexList(list, count);
    EXPECT_EQ(count, list.size());
    return list;
}

}  // namespace

TEST(BenchmarkIndexFile, NumberedListsSkipGapsUpTo300Only) {
    TempFolders folders;
    writeIndexFile(folders, "[Index]\r\nIndex1=M500\r\nIndex2=MAGG\r\nIndex5=USTB  \r\n[Default]\r\nIndex3=MAGG\r\n");
    EXPECT_EQ(allIndexes(), QStringList({"M500", "MAGG", "USTB"}));
    QStringList defaults;
    int count = 0;
    DefaultIndexList(defaults, count);
    EXPECT_EQ(defaults, QStringList({"MAGG"}));

    QByteArray text = "[Index]\n";
    for (int n = 1; n <= 300; ++n) text += "Index" + QByteArray::number(n) + "=S" + QByteArray::number(n) + "\n";
    text += "Index302=LATE\n";
    writeIndexFile(folders, text);
    const QStringList list = allIndexes();
    EXPECT_EQ(list.size(), 300);
    EXPECT_EQ(list.last(), QStringLiteral("S300"));
}

TEST(BenchmarkIndexFile, MonthValuesDescriptionsAndTheUpdateDate) {
    TempFolders folders;
    EXPECT_EQ(IndexMonthKey(2009, 12), QStringLiteral("2009.12"));
    EXPECT_EQ(IndexMonthKey(2009, 3), QStringLiteral("2009.3"));

    writeIndexFile(folders, "");
    EXPECT_FALSE(RoiIndexFileExists());  // a zero-length file counts as missing
    EXPECT_EQ(IndexesLastUpdated(), QDate());
    writeIndexFile(folders,
                   "[M500]\nDesc=Market 500\nStart=2009.1\n2009.3=5.25\n2009.12=-1.5\n"
                   "[Updated]\nLast Updated=2009/12/31\n");
    writeBlendFile(folders, "[Blended Indexes]\nMaxIndex=1\nBlendedIndex1=Mine\n[Mine]\nIndex1=M500\nPercent1=50\n");
    EXPECT_TRUE(RoiIndexFileExists());
    EXPECT_EQ(IndexMonthValue(QStringLiteral("M500"), 2009, 3), QStringLiteral("5.25"));
    EXPECT_EQ(IndexMonthValue(QStringLiteral("M500"), 2009, 4), QStringLiteral("0"));  // month missing
    EXPECT_EQ(IndexMonthValue(QStringLiteral("Mine"), 2009, 12), QStringLiteral("-0.75"));
    EXPECT_EQ(IndexDescription(QStringLiteral("M500")), QStringLiteral("Market 500"));
    EXPECT_EQ(IndexDescription(QStringLiteral("Mine")), QStringLiteral("Mine"));
    EXPECT_EQ(IndexDescription(QStringLiteral("NONE")), QString());
    EXPECT_EQ(IndexStartText(QStringLiteral("M500")), QStringLiteral("2009.1"));
    EXPECT_EQ(IndexesLastUpdated(), QDate(2009, 12, 31));
    writeIndexFile(folders, "[Updated]\nLast Updated=soon\n");
    EXPECT_EQ(IndexesLastUpdated(), QDate());
}

TEST(BlendedIndexes, WeightsFactorsAndAdditives) {
    TempFolders folders;
    writeIndexFile(folders, "[X]\n2010.1=2.0\n[Y]\n2010.1=1.0\n");
    const QByteArray head = "[Blended Indexes]\nMaxIndex=1\nBlendedIndex1=B\n[B]\nIndex1=X\nPercent1=60\nIndex2=Y\nPercent2=40\n";
    struct Case {
        QByteArray extra;
        double value;
    } cases[] = {{"", 1.6}, {"Factor2=2\n", 2.0}, {"Additive1=0.5\n", 1.9}};
    for (const Case& c : cases) {
        writeBlendFile(folders, head + c.extra);
        EXPECT_DOUBLE_EQ(BlendedIndexValue(QStringLiteral("B"), 2010, 1).toDouble(), c.value) << c.extra.constData();
    }
    // A missing month contributes only the weighted additive.
    writeBlendFile(folders, head + "Additive1=0.5\n");
    EXPECT_DOUBLE_EQ(BlendedIndexValue(QStringLiteral("B"), 2010, 2).toDouble(), 0.3);
    EXPECT_EQ(BlendedIndexValue(QStringLiteral("NotABlend"), 2010, 1), QStringLiteral("0"));
}

TEST(BlendedIndexes, BlendsHoldingEachOtherReadZeroAndNestingIsBounded) {
    TempFolders folders;
    writeIndexFile(folders, "[X]\n2010.1=3.0\n");
    writeBlendFile(folders,
                   "[Blended Indexes]\nMaxIndex=2\nBlendedIndex1=P\nBlendedIndex2=Q\n"
                   "[P]\nIndex1=Q\nPercent1=100\n[Q]\nIndex1=P\nPercent1=100\n");
    EXPECT_EQ(IndexMonthValue(QStringLiteral("P"), 2010, 1), QStringLiteral("0"));

    // A chain of blends, each 100 % of the next, ending in X: followed up to eight deep.
    QByteArray text = "[Blended Indexes]\nMaxIndex=10\n";
    for (int n = 1; n <= 10; ++n) {
        text += "BlendedIndex" + QByteArray::number(n) + "=L" + QByteArray::number(n) + "\n";
    }
    for (int n = 1; n <= 10; ++n)
        text += "[L" + QByteArray::number(n) + "]\nIndex1=" + (n == 10 ? QByteArray("X") : "L" + QByteArray::number(n + 1)) +
                "\nPercent1=100\n";
    writeBlendFile(folders, text);
    EXPECT_EQ(IndexMonthValue(QStringLiteral("L3"), 2010, 1), QStringLiteral("3"));  // L3..L10: eight blends
    EXPECT_EQ(IndexMonthValue(QStringLiteral("L2"), 2010, 1), QStringLiteral("0"));  // nine: too deep
}

// Blends of blends, each of six components that are all the blend one level down (weights 10, 10, 20, 20, 20, 20),
// level 1 six times X: followed path by path that is 6 to the power of the depth valuations a month. Remembered for
// the run, each level's month is valued once; the values are those of the uncounted reader.
TEST(BlendedIndexes, BlendsOfBlendsAreValuedOnceAMonthInARun) {
    TempFolders folders;
    writeIndexFile(folders, "[X]\n2010.1=3.0\n2010.2=1.5\n");
    QByteArray text = "[Blended Indexes]\nMaxIndex=9\n";
    for (int n = 1; n <= 9; ++n) text += "BlendedIndex" + QByteArray::number(n) + "=B" + QByteArray::number(n) + "\n";
    const int weights[] = {10, 10, 20, 20, 20, 20};
    for (int n = 1; n <= 9; ++n) {
        text += "[B" + QByteArray::number(n) + "]\n";
        for (int k = 1; k <= 6; ++k)
            text += "Index" + QByteArray::number(k) + "=" + (n == 1 ? QByteArray("X") : "B" + QByteArray::number(n - 1)) +
                    "\nPercent" + QByteArray::number(k) + "=" + QByteArray::number(weights[k - 1]) + "\n";
    }
    writeBlendFile(folders, text);
    ASSERT_LT(text.size(), 2000);

    IndexMonthValues values;
    EXPECT_EQ(values.Value(QStringLiteral("B8"), 2010, 1).toDouble(), 3.0);  // eight blends deep: X's value
    EXPECT_EQ(values.blendValuations(), 8);
    EXPECT_EQ(values.Value(QStringLiteral("B8"), 2010, 2).toDouble(), 1.5);
    EXPECT_EQ(values.blendValuations(), 16);
    EXPECT_EQ(values.Value(QStringLiteral("B8"), 2010, 1).toDouble(), 3.0);  // remembered
    EXPECT_EQ(values.blendValuations(), 16);
    // Nine levels: B1 lies past the bound and reads 0 (as path by path); B9 to B2 once each, and B1 once at the
    // depth where it is cut.
    values.Clear();
    for (int month = 1; month <= 12; ++month) EXPECT_EQ(values.Value(QStringLiteral("B9"), 2010, month), "0");
    EXPECT_EQ(values.blendValuations(), 9 * 12);
    // Three levels, path by path (6^3 valuations): the same value.
    EXPECT_EQ(IndexMonthValue(QStringLiteral("B3"), 2010, 2).toDouble(), 1.5);
    EXPECT_EQ(values.Value(QStringLiteral("B3"), 2010, 2).toDouble(), 1.5);

    // Blends that hold each other still read 0 where they come round again.
    writeBlendFile(folders,
                   "[Blended Indexes]\nMaxIndex=2\nBlendedIndex1=P\nBlendedIndex2=Q\n"
                   "[P]\nIndex1=Q\nPercent1=100\nIndex2=X\nPercent2=100\n[Q]\nIndex1=P\nPercent1=100\n");
    values.Clear();
    EXPECT_EQ(values.Value(QStringLiteral("P"), 2010, 1), IndexMonthValue(QStringLiteral("P"), 2010, 1));
    EXPECT_EQ(values.Value(QStringLiteral("Q"), 2010, 1), IndexMonthValue(QStringLiteral("Q"), 2010, 1));
}

TEST(BlendedIndexes, SlotsNamesAndWrites) {
    TempFolders folders;
    ScopedScriptedUi ui;
    writeBlendFile(folders, "[Blended Indexes]\nMaxIndex=3\nBlendedIndex1=A\nBlendedIndex2=\nBlendedIndex3=C\n");
    EXPECT_EQ(blends(), QStringList({"A", "C"}));
    int error = 0;
    AddBlendedIndexName(QStringLiteral("D"), error);
    EXPECT_EQ(blends(), QStringList({"A", "D", "C"}));
    EXPECT_EQ(BlendedMaxIndex(), 3);

    writeBlendFile(folders, "[Blended Indexes]\nMaxIndex=2\nBlendedIndex1=A\nBlendedIndex2=ABC\n[ABC]\nIndex1=X\n");
    AddBlendedIndexName(QStringLiteral("E"), error);
    EXPECT_EQ(BlendedMaxIndex(), 3);
    EXPECT_EQ(blends(), QStringList({"A", "ABC", "E"}));

    EXPECT_FALSE(IsBlendedIndex(QStringLiteral("abc")));
    EXPECT_TRUE(IsBlendedIndex(QStringLiteral("ABC")));
    DeleteBlendedIndex(QStringLiteral("abc"), error);
    EXPECT_EQ(blends(), QStringList({"A", "E"}));
    QString symbol;
    double percent = 1, factor = 1, additive = 1;
    ReadBlendedComponent(QStringLiteral("ABC"), 1, symbol, percent, factor, additive);
    EXPECT_TRUE(symbol.isEmpty());

    WriteBlendedComponent(QStringLiteral("E"), 1, QStringLiteral("M500"), 33.333, 0, 0.25, error);
    EXPECT_EQ(error, 0);
    const QByteArray file = TempFolders::read(folders.inHome(QStringLiteral("userroi.ini")));
    EXPECT_TRUE(file.contains("Percent1=33.33")) << file.constData();
    EXPECT_FALSE(file.contains("Factor1"));
    EXPECT_TRUE(file.contains("Additive1=.25") || file.contains("Additive1=0.25")) << file.constData();
    ReadBlendedComponent(QStringLiteral("E"), 1, symbol, percent, factor, additive);
    EXPECT_EQ(symbol, QStringLiteral("M500"));
    EXPECT_DOUBLE_EQ(percent, 33.33);
    EXPECT_TRUE(ui->shown().isEmpty());
}

// Damage in the index files never changes a return without a word: in a report run a stored month that is no
// monthly return, a month missing within a series, a blend that holds itself and a blend's number that is no number
// or out of range are each named in the run's notice, and read as a month without a value (0) or a number 0.
TEST(BenchmarkIndexFile, DamagedValuesAreNamedInTheRunsNotice) {
    TempFolders folders;
    writeIndexFile(folders, "[M500]\r\nStart=2008.1\r\n2008.1=1.5\r\n2008.2=abc\r\n2008.3=NaN\r\n2008.4=-150\r\n"
                            "2008.5=1e308\r\n2008.7=2\r\n[Updated]\r\nLast Updated=2008/07/31\r\n");
    writeBlendFile(folders, "[Blended Indexes]\r\nMaxIndex=3\r\nBlendedIndex1=Loop A\r\nBlendedIndex2=Loop B\r\n"
                            "BlendedIndex3=Odd\r\n[Loop A]\r\nIndex1=Loop B\r\nPercent1=100\r\n[Loop B]\r\n"
                            "Index1=Loop A\r\nPercent1=100\r\n[Odd]\r\nIndex1=M500\r\nPercent1=abc\r\nIndex2=M500\r\n"
                            "Percent2=1e308\r\nIndex3=M500\r\nPercent3=50\r\n");
    const struct {
        const char* symbol;
        int month;
        const char* value;
        const char* notice;  // a part of the run's notice, or nullptr for none
    } cases[] = {
        {"M500", 1, "1.5", nullptr},
        {"M500", 2, "0", "qxroi.ini holds \"abc\" for M500 in February 2008, which is no monthly return"},
        {"M500", 3, "0", "holds \"NaN\" for M500 in March 2008"},
        {"M500", 4, "0", "holds \"-150\" for M500 in April 2008"},
        {"M500", 5, "0", "holds \"1e308\" for M500 in May 2008"},
        {"M500", 6, "0", "qxroi.ini has no value for M500 in June 2008, within its series"},
        {"M500", 8, "0", nullptr},  // after the file's last update: not in it yet
        {"Odd", 1, "0.75", "userroi.ini: \"Odd\" holds Percent1=abc, which is no number"},
        {"Odd", 1, "0.75", "\"Odd\" holds Percent2=1e308"},
        {"Loop A", 1, "0", "\"Loop A\" holds itself (through \"Loop B\")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.symbol) + " " + std::to_string(c.month));
        app::ClearRunNotices();
        {
            platform::ReadCacheScope run;
            EXPECT_EQ(IndexMonthValue(QString::fromLatin1(c.symbol), 2008, c.month), QString::fromLatin1(c.value));
            IndexMonthValues memo;  // as the reports read them
            EXPECT_EQ(memo.Value(QString::fromLatin1(c.symbol), 2008, c.month), QString::fromLatin1(c.value));
        }
        const QString notices = app::RunNotices().join(QLatin1Char('\n'));
        if (c.notice) EXPECT_TRUE(notices.contains(QString::fromLatin1(c.notice))) << notices.toStdString();
        else EXPECT_TRUE(notices.isEmpty()) << notices.toStdString();
    }
    // Outside a report run the files are read as they stand, without a notice.
    app::ClearRunNotices();
    EXPECT_EQ(IndexMonthValue(QStringLiteral("M500"), 2008, 2), QStringLiteral("0"));
    EXPECT_TRUE(app::RunNotices().isEmpty());
}

// The index files are no part of the books: the box after a run heads their damage with the file's own name, apart
// from damage of the books, each heading over its own lines, the books first.
TEST(BenchmarkIndexFile, TheRunsNoticeHeadsIndexFileDamageApartFromTheBooks) {
    TempFolders folders;
    writeIndexFile(folders, "[M500]\r\nStart=2008.1\r\n2008.1=abc\r\n[Updated]\r\nLast Updated=2008/07/31\r\n");
    writeBlendFile(folders, "[Blended Indexes]\r\nMaxIndex=1\r\nBlendedIndex1=Odd\r\n[Odd]\r\nIndex1=M500\r\n"
                            "Percent1=abc\r\n");
    const QString books = QStringLiteral("The books are damaged where this report read them:");
    const QString indexFile = QStringLiteral("The benchmark index file qxroi.ini is damaged where this report read it:");
    const QString blendFile = QStringLiteral("The blended index file userroi.ini is damaged where this report read it:");
    const QString month = QStringLiteral("The benchmark index file qxroi.ini holds \"abc\" for M500 in January 2008, "
                                         "which is no monthly return in percent (-100 to 1,000): the month is read "
                                         "without an index value (0 %).");
    const QString percent = QStringLiteral("The blended index file userroi.ini: \"Odd\" holds Percent1=abc, which is "
                                           "no number from -1000 to 1000: it is read as 0.");
    const QString undated = QStringLiteral("Transaction 7 of 2008 has no valid date.");
    const struct {
        const char* name;
        bool booksDamage;
        const char* symbol;
        QString text;
    } cases[] = {
        {"the index file alone", false, "M500", indexFile + "\r\n" + month},
        // the blend's weight is read before its component's month: the file met first is told first
        {"both index files", false, "Odd", blendFile + "\r\n" + percent + "\r\n\r\n" + indexFile + "\r\n" + month},
        {"the books and the index file", true, "M500", books + "\r\n" + undated + "\r\n\r\n" + indexFile + "\r\n" + month},
        {"the books alone", true, "", books + "\r\n" + undated},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        report::ClearRunNotices();
        {
            platform::ReadCacheScope run;
            if (*c.symbol) IndexMonthValues().Value(QString::fromLatin1(c.symbol), 2008, 1);
            if (c.booksDamage) report::AddRunNotice(undated);
        }
        EXPECT_EQ(report::RunNoticeText(), c.text);
    }
    // What the report shows instead of the user's choice still comes first.
    report::SetShownChoiceNotice(report::LastYearOnlyNotice(2007, 2008));
    EXPECT_EQ(report::RunNoticeText(), report::LastYearOnlyNotice(2007, 2008) + "\r\n\r\n" + books + "\r\n" + undated);
    report::ClearRunNotices();
    EXPECT_EQ(report::RunNoticeText(), QString());
}
