// The recent report list as a model of the File menu: the order a sequence of runs leaves, the nine-entry cap,
// the captions and the entries read back from them, and the keys in QXWIN.INI.
#include <gtest/gtest.h>

#include "app/MainSettingsFile.h"
#include "report/RecentReports.h"
#include "support/TempFolders.h"

using namespace report;

namespace {
RecentMenu after(const QStringList& runs) {
    RecentMenu menu;
    for (const QString& entry : runs) AddRecentReport(menu, entry);
    return menu;
}
QString ini(const QString& key) { return app::settings::ReadSuiteIni("Report Group:File Menu", key); }
}  // namespace

TEST(RecentReportList, OrderAfterASequenceOfRuns) {
    struct Case {
        QStringList runs;
        QStringList listed;  // most recent first
    };
    const Case cases[] = {
        {{"G: A"}, {"G: A"}},
        {{"G: A", "G: B"}, {"G: B", "G: A"}},
        {{"G: A", "G: B", "G: A"}, {"G: A", "G: B"}},
        {{"G: A", "G: B", "G: C", "G: A"}, {"G: A", "G: C", "G: B"}},
        {{"G: A", "G: B", "G: C", "G: B"}, {"G: B", "G: C", "G: A"}},
        // The comparison ignores case: an entry already first keeps its own letters, one further down moves up
        // with the new letters.
        {{"G: A", "g: a"}, {"G: A"}},
        {{"G: A", "G: B", "g: a"}, {"g: a", "G: B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runs.join(" | ").toStdString());
        EXPECT_EQ(after(c.runs).visibleEntries(), c.listed);
    }
}

TEST(RecentReportList, ATenthReportDropsTheOldestAndTheNumbersFollowThePositions) {
    QStringList runs;
    for (int i = 1; i <= 10; ++i) runs << QStringLiteral("G: R%1").arg(i);
    const RecentMenu menu = after(runs);
    QStringList expected;
    for (int i = 10; i >= 2; --i) expected << QStringLiteral("G: R%1").arg(i);
    EXPECT_EQ(menu.visibleEntries(), expected);
    for (int i = 1; i <= 9; ++i) {
        EXPECT_TRUE(menu.items[i].visible);
        EXPECT_EQ(menu.items[i].caption, QStringLiteral("&%1 G: R%2\tCtrl+%1").arg(i).arg(11 - i));
    }
    EXPECT_TRUE(menu.items[0].visible);  // the separator came with the first entry
}

TEST(RecentReportList, CaptionsShowAmpersandsAndEntriesComeBackWithSingleOnes) {
    EXPECT_EQ(RecentItemCaption(1, "Income & Cash Flow: Income Statement"),
              "&1 Income && Cash Flow: Income Statement\tCtrl+1");
    EXPECT_EQ(RecentItemEntry("&1 Income && Cash Flow: Income Statement\tCtrl+1"),
              "Income & Cash Flow: Income Statement");
    EXPECT_EQ(RecentItemCaption(3, "A: B&"), "&3 A: B&\tCtrl+3");  // a final "&" stays single
    EXPECT_EQ(RecentItemEntry(RecentItemCaption(3, "A: B&")), "A: B&");
    EXPECT_EQ(RecentItemEntry("&1 A\tCtrl"), "");  // shorter than 11 characters
    EXPECT_EQ(GroupNameFromCaption("&5 Transaction Entries"), "Transaction Entries");
    EXPECT_EQ(GroupNameFromCaption("&1 Income && Cash Flow"), "Income & Cash Flow");
}

TEST(RecentReportList, TheListGoesToQxwinIniAndComesBack) {
    TempFolders folders;
    RecentMenu menu = after({"Income & Cash Flow: Income Statement", "Trans by Account: Account Detail"});
    SaveRecentReports(menu);
    EXPECT_EQ(ini("RecentFile1"), "Trans by Account: Account Detail");
    EXPECT_EQ(ini("RecentFile2"), "Income & Cash Flow: Income Statement");
    EXPECT_EQ(ini("RecentFile3"), "");

    RecentMenu loaded;
    loaded.clearVisible = true;
    LoadRecentReports(loaded);
    EXPECT_EQ(loaded.visibleEntries(), menu.visibleEntries());
    EXPECT_EQ(loaded.items[2].caption, "&2 Income && Cash Flow: Income Statement\tCtrl+2");
    EXPECT_TRUE(loaded.items[0].visible);
    EXPECT_FALSE(loaded.items[3].visible);

    // Clear hides everything but keeps the captions; the next save empties every key.
    ClearRecentReports(loaded);
    EXPECT_TRUE(loaded.visibleEntries().isEmpty());
    EXPECT_FALSE(loaded.clearVisible);
    EXPECT_FALSE(loaded.items[0].visible);
    EXPECT_EQ(RecentItemEntry(loaded.items[2].caption), "Income & Cash Flow: Income Statement");
    SaveRecentReports(loaded);
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(ini(QStringLiteral("RecentFile%1").arg(i)), "") << i;

    // The next entry shows the separator and the Clear item again.
    AddRecentReport(loaded, "G: X");
    EXPECT_TRUE(loaded.items[0].visible);
    EXPECT_TRUE(loaded.clearVisible);
    EXPECT_EQ(loaded.visibleEntries(), QStringList({"G: X"}));
}

TEST(RecentReportList, AGapInTheStoredKeysHidesItsItem) {
    TempFolders folders;
    TempFolders::write(folders.inWindows("QXWIN.INI"),
                       "[Report Group:File Menu]\r\nRecentFile1=\r\nRecentFile2=G: B\r\n");
    RecentMenu menu;
    LoadRecentReports(menu);
    EXPECT_FALSE(menu.items[1].visible);
    EXPECT_TRUE(menu.items[2].visible);
    EXPECT_FALSE(menu.items[0].visible);  // the separator follows item 1 only
    // A new entry walks the visible items from item 1 and stops at the first hidden one.
    AddRecentReport(menu, "G: A");
    EXPECT_EQ(RecentItemEntry(menu.items[1].caption), "G: A");
    EXPECT_TRUE(menu.items[0].visible);
}
