// The recent report list as a model of the File menu: the order a sequence of runs leaves, the nine-entry cap,
// the captions and the entries read back from them, and the keys in QXWIN.INI.
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <sys/inotify.h>
#include <unistd.h>

#include "app/CommonArea.h"
#include "app/DateTexts.h"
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

// The list goes to QXWIN.INI in one replacement of the file (each replacement writes a new file in the folder, counted
// by the system's file events): an interruption never leaves one item's caption with another item's run.
TEST(RecentReportList, TheListReplacesQxwinIniOnce) {
    TempFolders folders;
    const RecentMenu menu = after({"G: A", "G: B", "G: C"});
    const QString path = app::settings::SuiteIniPath();
    const int events = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(events, 0);
    ASSERT_GE(inotify_add_watch(events, QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                                IN_CLOSE_WRITE),
              0);
    SaveRecentReports(menu);
    int written = 0;
    alignas(inotify_event) char buffer[16384];
    for (ssize_t n; (n = ::read(events, buffer, sizeof buffer)) > 0;)
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->mask & IN_CLOSE_WRITE) ++written;
            at += ssize_t(sizeof(inotify_event)) + event->len;
        }
    ::close(events);
    EXPECT_EQ(written, 1);
    EXPECT_EQ(ini("RecentFile1"), "G: C");
    EXPECT_EQ(ini("RecentFile3"), "G: A");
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

// A run keeps the months of the year its fiscal months were chosen in, and moves them to another year's: a July
// year reads December as period 6 and January as period 7; the calendar years stay. An entry without the months
// (written before they were kept) is read, and moves nothing.
TEST(RecentReportList, ARunsMonthsMoveToTheYearOfAnotherCalendar) {
    const QString january = QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec");
    const QString july = QStringLiteral("JulAugSepOctNovDecJanFebMarAprMayJun");
    RecentRun run;
    run.group = 1;
    run.reportNo = 4;
    run.choice = 1;
    run.name = QStringLiteral("Tarrow Family");
    run.words = {0, 0, 1, 2008, 12, 2008, 2008, 2008, 12, 2008, 2008};
    run.calendar = january;
    RecentRun back;
    ASSERT_TRUE(ParseRecentRun(RecentRunText(run), back));
    EXPECT_EQ(back.calendar, january);
    MoveRecentRunMonths(back, july + QStringLiteral("2008"));
    EXPECT_EQ(back.words, (std::array<int, 11>{0, 0, 7, 2008, 6, 2008, 2008, 2008, 6, 2008, 2008}));
    EXPECT_EQ(back.calendar, july);
    MoveRecentRunMonths(back, january);
    EXPECT_EQ(back.words, run.words);

    RecentRun older;
    ASSERT_TRUE(ParseRecentRun("v2;1;4;0;1;0;0;1;2008;12;2008;2008;2008;12;2008;2008;0;0;Tarrow%20Family;;", older));
    EXPECT_EQ(older.calendar, QString());
    MoveRecentRunMonths(older, july);
    EXPECT_EQ(older.words, run.words);
}

namespace {
// A Transactions by Account run for an entity's account over a date range.
RecentRun AccountRun(const QString& name, const QString& account, QDate from, QDate to) {
    RecentRun run;
    run.group = 6;
    run.reportNo = 8;
    run.choice = name.contains("Family") ? 1 : 2;
    run.name = name;
    run.account = account;
    run.words = {app::DateToDateWord(from), app::DateToDateWord(to), 1, 2008, 12, 2008, 2008, 2008, 12, 2008, 2008};
    return run;
}
}  // namespace

// Runs of one title for another entity, account or dates keep their own entries, each shown with what it ran for;
// a rerun of the same run moves its entry up; dates the report does not read make no entry of their own.
TEST(RecentReportList, RunsOfOneTitleForOtherSubjectsKeepTheirEntries) {
    const QString title = "Trans by Account: Transactions by Account";
    const RecentRun woodworks = AccountRun("Tarrow Woodworks LLC", "Business Checking", {2007, 3, 1}, {2007, 9, 30});
    const RecentRun family = AccountRun("Tarrow Family", "Salary - Hollis", {2007, 1, 1}, {2007, 6, 30});
    RecentRun otherAccount = woodworks;
    otherAccount.account = "Line of Credit";
    RecentRun otherDates = woodworks;
    otherDates.words[1] = app::DateToDateWord(QDate(2007, 12, 31));
    RecentRun otherMonth = woodworks;  // the month-and-year words, which this report does not read
    otherMonth.words[8] = 6;

    RecentMenu menu;
    AddRecentReport(menu, title, woodworks);
    AddRecentReport(menu, title, family);
    ASSERT_EQ(menu.visibleEntries(), QStringList({title, title}));
    EXPECT_EQ(menu.items[1].run.name, "Tarrow Family");
    EXPECT_EQ(menu.items[2].run.name, "Tarrow Woodworks LLC");
    EXPECT_EQ(RecentItemShownText(menu, 2),
              "&2 Trans by Account: Transactions by Account (Tarrow Woodworks LLC, Business Checking, Mar 1 07 - "
              "Sep 30 07)\tCtrl+2");
    EXPECT_EQ(RecentItemShownText(menu, 1),
              "&1 Trans by Account: Transactions by Account (Tarrow Family, Salary - Hollis, Jan 1 07 - Jun 30 07)"
              "\tCtrl+1");

    AddRecentReport(menu, title, otherAccount);
    AddRecentReport(menu, title, otherDates);
    EXPECT_EQ(menu.visibleEntries().size(), 4);
    AddRecentReport(menu, title, otherMonth);  // the Woodworks run again: it moves up
    ASSERT_EQ(menu.visibleEntries().size(), 4);
    EXPECT_EQ(menu.items[1].run.account, "Business Checking");
    EXPECT_EQ(menu.items[1].run.words[1], woodworks.words[1]);
    EXPECT_EQ(menu.items[2].run.words[1], otherDates.words[1]);

    // Two drill-downs of one account (no typed dates: the period range of the clicked line) from other months
    // keep an entry each, shown with their months; the same months again move their entry up.
    RecentRun june = AccountRun("Hollis & Mae Tarrow", "Salary - Hollis", {}, {});
    june.words[0] = june.words[1] = 0;
    june.words[2] = 1, june.words[3] = 2007, june.words[4] = 6, june.words[5] = 2007;
    RecentRun december = june;
    december.words[3] = 2008, december.words[4] = 12, december.words[5] = 2008;
    const QString names = GLOBAL.sMonthNames;
    GLOBAL.sMonthNames.clear();
    for (const char* month : {"January", "February", "March", "April", "May", "June", "July", "August",
                              "September", "October", "November", "December"})
        GLOBAL.sMonthNames += QString::fromLatin1(month).leftJustified(12);
    RecentMenu drills;
    AddRecentReport(drills, title, june);
    AddRecentReport(drills, title, december);
    ASSERT_EQ(drills.visibleEntries().size(), 2);
    EXPECT_EQ(RecentItemShownText(drills, 2),
              "&2 Trans by Account: Transactions by Account (Hollis && Mae Tarrow, Salary - Hollis, Jan 07 - Jun 07)"
              "\tCtrl+2");
    EXPECT_EQ(RecentItemShownText(drills, 1),
              "&1 Trans by Account: Transactions by Account (Hollis && Mae Tarrow, Salary - Hollis, Jan 08 - Dec 08)"
              "\tCtrl+1");
    AddRecentReport(drills, title, june);
    ASSERT_EQ(drills.visibleEntries().size(), 2);
    EXPECT_EQ(drills.items[1].run.words[5], 2007);
    GLOBAL.sMonthNames = names;

    // An entry alone under its title shows its caption as it stands; so does an older entry without its run.
    RecentMenu single;
    AddRecentReport(single, title, woodworks);
    AddRecentReport(single, "G: A");
    AddRecentReport(single, "G: A");
    EXPECT_EQ(RecentItemShownText(single, 2), RecentItemCaption(2, title));
    EXPECT_EQ(RecentItemShownText(single, 1), RecentItemCaption(1, "G: A"));
    EXPECT_EQ(single.visibleEntries().size(), 2);

    // Saved and read back, the entries keep their runs apart.
    TempFolders folders;
    SaveRecentReports(menu);
    RecentMenu loaded;
    LoadRecentReports(loaded);
    EXPECT_EQ(loaded.visibleEntries().size(), 4);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(RecentItemShownText(loaded, i), RecentItemShownText(menu, i)) << i;
}

// A deleted custom report leaves the list, its runs and an older entry naming it by its group; a built-in report of
// the same title, and the same title in another group, stay.
TEST(RecentReportList, ADeletedCustomReportLeavesTheList) {
    RecentRun custom;
    custom.group = 1;
    custom.reportNo = 3;
    custom.custom = true;
    custom.choice = 2;
    custom.name = "Hollis & Mae Tarrow";
    RecentRun builtIn = custom;
    builtIn.custom = false;
    RecentRun otherGroup = custom;
    otherGroup.group = 2;
    RecentMenu menu;
    AddRecentReport(menu, "Income & Cash Flow: My Statement", custom);
    AddRecentReport(menu, "Balance Sheet: My Statement", otherGroup);
    AddRecentReport(menu, "Income & Cash Flow: Cash Flow", builtIn);
    ASSERT_EQ(menu.visibleEntries().size(), 3);
    EXPECT_EQ(RemoveRecentCustomReport(menu, 1, "Income & Cash Flow", "My Statement"), 1);
    EXPECT_EQ(menu.visibleEntries(),
              QStringList({"Income & Cash Flow: Cash Flow", "Balance Sheet: My Statement"}));
    EXPECT_EQ(menu.items[1].caption, "&1 Income && Cash Flow: Cash Flow\tCtrl+1");
    EXPECT_EQ(menu.items[2].run.group, 2);
    EXPECT_FALSE(menu.items[3].visible);
    EXPECT_TRUE(menu.items[0].visible);
    EXPECT_EQ(RemoveRecentCustomReport(menu, 1, "Income & Cash Flow", "Nothing"), 0);
    EXPECT_EQ(RemoveRecentCustomReport(menu, 1, "Income & Cash Flow", "Cash Flow"), 0);  // built in: stays
    EXPECT_EQ(RemoveRecentCustomReport(menu, 2, "Balance Sheet", "My Statement"), 1);
    EXPECT_EQ(menu.visibleEntries(), QStringList({"Income & Cash Flow: Cash Flow"}));

    // Older entries, without their runs, by the group's name; the last one gone hides the separator.
    RecentMenu older;
    AddRecentReport(older, "Income & Cash Flow: My Statement");
    AddRecentReport(older, "Balance Sheet: My Statement");
    EXPECT_EQ(RemoveRecentCustomReport(older, 1, "Income & Cash Flow", "my statement"), 1);
    EXPECT_EQ(older.visibleEntries(), QStringList({"Balance Sheet: My Statement"}));
    EXPECT_EQ(RemoveRecentCustomReport(older, 2, "Balance Sheet", "My Statement"), 1);
    EXPECT_TRUE(older.visibleEntries().isEmpty());
    EXPECT_FALSE(older.items[0].visible);
}
