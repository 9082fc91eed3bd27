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

// A run beside its entry comes back whole through QXWIN.INI: texts with ";", "%", "&" and letters beyond ASCII,
// the journal, account and payee boxes, negative date words. A list written before the boxes were kept still reads
// (its name last, ";" and all); anything else is no run.
TEST(RecentReportList, ARunComesBackWholeAndAnOlderOrDamagedOneIsToldApart) {
    TempFolders folders;
    RecentRun drill;
    drill.group = 6;
    drill.reportNo = 8;
    drill.choice = 2;
    drill.name = QStringLiteral("Hollis & Mae Tarrow; 100% Søn");
    drill.account = QStringLiteral("Groceries;Food 5%");
    drill.words = {-3, 17000, 3, 2008, 3, 2008, 2008, 2008, 12, 2008, 2008};
    RecentRun journal;
    journal.group = 5;
    journal.reportNo = 1;
    journal.choice = 1;
    journal.name = QStringLiteral("Tarrow Family");
    journal.journalKind = 1;
    journal.journalAccount = 2;
    RecentRun payee;
    payee.group = 7;
    payee.reportNo = 5;
    payee.custom = true;
    payee.choice = 2;
    payee.name = QStringLiteral("Hollis & Mae Tarrow");
    payee.payee = QStringLiteral("Meadowlark Grocers/Weekly");
    RecentMenu menu;
    AddRecentReport(menu, "Trans by Payee/Payor: Transactions by Payee & Payor", payee);
    AddRecentReport(menu, "Transaction Entries: Transactions Register", journal);
    AddRecentReport(menu, "Trans by Account: Transactions by Account", drill);
    SaveRecentReports(menu);

    RecentMenu loaded;
    LoadRecentReports(loaded);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const RecentRun& a = menu.items[size_t(i)].run;
        const RecentRun& b = loaded.items[size_t(i)].run;
        EXPECT_EQ(b.group, a.group);
        EXPECT_EQ(b.reportNo, a.reportNo);
        EXPECT_EQ(b.custom, a.custom);
        EXPECT_EQ(b.choice, a.choice);
        EXPECT_EQ(b.name, a.name);
        EXPECT_EQ(b.words, a.words);
        EXPECT_EQ(b.journalKind, a.journalKind);
        EXPECT_EQ(b.journalAccount, a.journalAccount);
        EXPECT_EQ(b.account, a.account);
        EXPECT_EQ(b.payee, a.payee);
    }

    struct Case {
        const char* text;
        bool parsed;
        int group;
        const char* name;
    };
    const Case cases[] = {
        {"1;4;0;2;0;0;1;2008;12;2008;2008;2008;12;2008;2008;Hollis & Mae Tarrow", true, 1, "Hollis & Mae Tarrow"},
        {"2;11;0;1;0;0;1;2008;9;2007;2007;2007;9;2007;2007;A;B;C", true, 2, "A;B;C"},  // older form, name with ";"
        {"", false, 0, ""},
        {"v2;1;4;0;2;0;0;1;2008;12;2008;2008;2008;12;2008;2008;0;0;X", false, 0, ""},  // texts missing
        {"13;4;0;2;0;0;1;2008;12;2008;2008;2008;12;2008;2008;X", false, 0, ""},        // no group 13
        {"1;4;0;3;0;0;1;2008;12;2008;2008;2008;12;2008;2008;X", false, 0, ""},         // no choice 3
        {"v2;5;1;0;1;0;0;1;2008;12;2008;2008;2008;12;2008;2008;14;0;X;;", false, 0, ""},  // no journal kind 14
        {"1;four;0;2;0;0;1;2008;12;2008;2008;2008;12;2008;2008;X", false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RecentRun run;
        run.group = 9;
        EXPECT_EQ(ParseRecentRun(c.text, run), c.parsed);
        EXPECT_EQ(run.group, c.group);
        EXPECT_EQ(run.name, c.name);
    }
}
