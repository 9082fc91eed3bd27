// Start-up services that need no window: settings words, command line, remembered date ranges, report-setup flags,
// period names.
#include <gtest/gtest.h>

#include <QDate>

#include "app/CommonDefaults.h"
#include "app/LogFile.h"
#include "app/FiscalCalendar.h"
#include "app/Startup.h"
#include "app/TermsSetting.h"
#include "output/ReportSetup.h"
#include "support/FixedNow.h"
#include "support/ScriptedUi.h"
#include "update/UpdateReminder.h"
#include "support/TempFolders.h"

namespace {
const int kThisYear = QDate::currentDate().year();
}

TEST(CommonDefaults, StartValuesOfTheSettingsWords) {
    TempFolders folders;
    InitCommonArea();
    const auto& c = GLOBAL.ICommon;
    EXPECT_EQ(c[27], 47);
    EXPECT_EQ(c[26], -20480);
    EXPECT_EQ(c[85], 1542);
    EXPECT_EQ(c[88], 81);
    EXPECT_EQ(c[100], kThisYear);
    EXPECT_EQ(c[109], kThisYear);
    EXPECT_EQ(c[16], 0);
    EXPECT_EQ(c[58], 0);
    for (int cell = 121; cell <= 150; ++cell) EXPECT_EQ(c[cell], 0) << cell;
    EXPECT_EQ(GLOBAL.sCalendar, QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec2006"));
    EXPECT_EQ(GLOBAL.IYear, 2006);
    EXPECT_EQ(GLOBAL.sActName.size(), 255);
    EXPECT_EQ(LogFileName(), QStringLiteral("C:qxdata.log"));
    EXPECT_EQ(app::LogFilePath(), QStringLiteral("qxdata.log"));  // the log and the SQL trace: the current folder
    EXPECT_EQ(GLOBAL.sFileSpec[48], QStringLiteral("SYM2.PRN"));
    EXPECT_FALSE(IsTestMode());
    SetTestMode(true);
    EXPECT_TRUE(IsTestMode());
}

TEST(CommonDefaults, SizeClassLimitsAndUnrealGainAccount) {
    TempFolders folders;
    InitCommonArea();
    const struct { int16_t sizeClass; long maxAccount; long maxRecords; } cases[] = {
        {0, 1000, 9000}, {1, 3000, 9000}, {2, 20000, 9000}, {3, 30000, 32000}, {4, 999, 9999}, {-1, 999, 9999}};
    for (const auto& k : cases) {
        GLOBAL.ICommon[58] = k.sizeClass;
        EXPECT_EQ(MaxAccountNo(), k.maxAccount) << k.sizeClass;
        EXPECT_EQ(MaxRecordLimit(), k.maxRecords) << k.sizeClass;
    }
    GLOBAL.ICommon[44] = 500;
    EXPECT_TRUE(IsUnrealGainAcct(1));
    EXPECT_TRUE(IsUnrealGainAcct(500));
    EXPECT_FALSE(IsUnrealGainAcct(0));
    GLOBAL.ICommon[44] = 0;
    EXPECT_TRUE(IsUnrealGainAcct(0));
}

TEST(CommonDefaults, ProgramFolderPrefixNeverDoublesAndSkipsKindZero) {
    TempFolders folders;
    InitCommonArea();
    auto names = GLOBAL.sFileSpec;
    PrefixFileTableWithProgramFolder(names, GLOBAL.IFileSpecDir, QStringLiteral("/opt/qx"), QStringLiteral("/tmp"));
    EXPECT_EQ(names[1], QStringLiteral("C:ACT2.DAT"));
    EXPECT_EQ(names[12], QStringLiteral("/opt/qx/QX090EN.ENT"));
    PrefixFileTableWithProgramFolder(names, GLOBAL.IFileSpecDir, QStringLiteral("/opt/qx"), QStringLiteral("/tmp"));
    EXPECT_EQ(names[12], QStringLiteral("/opt/qx/QX090EN.ENT"));
    auto same = GLOBAL.sFileSpec;
    PrefixFileTableWithProgramFolder(same, GLOBAL.IFileSpecDir, QStringLiteral("/tmp"), QStringLiteral("/tmp"));
    EXPECT_EQ(same[12], QStringLiteral("QX090EN.ENT"));
}

TEST(FiscalCalendar, PeriodNamesFollowTheCalendar) {
    TempFolders folders;
    GLOBAL.sCalendar = QStringLiteral("AprMayJunJulAugSepOctNovDecJanFebMar2023");
    QString names;
    app::SetPeriodNames(names);
    ASSERT_EQ(names.size(), 144);
    EXPECT_EQ(names.mid(0, 12), QStringLiteral("April       "));
    EXPECT_EQ(names.mid(12 * 5, 12), QStringLiteral("September   "));
    EXPECT_EQ(names.mid(12 * 9, 12), QStringLiteral("January     "));
    EXPECT_EQ(names.mid(12 * 11, 12), QStringLiteral("March       "));
    std::array<int, 13> days{0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    app::RotateMonthDays(days, 9);  // January's days move to period 10 of an April year
    EXPECT_EQ(days[10], 31);
    EXPECT_EQ(days[11], 28);
    EXPECT_EQ(days[1], 30);
}

TEST(StartupDateRanges, StoredValuesAreCheckedOnLoadAndWrittenBackInOrder) {
    TempFolders folders;
    InitCommonArea();
    TempFolders::write(folders.inWindows(QStringLiteral("QXWIN.INI")),
                       "[orbisk]\r\nSMOB=13\r\nSYOB=1949\r\nEMOB=0\r\nEYOB=2050\r\nSYearRange=\r\n"
                       "EYearRange=2031\r\nMonthOB=7\r\nSYearOB=99999\r\n; comment kept\r\n");
    app::startup::LoadDateRangeSettings();
    const auto& c = GLOBAL.ICommon;
    EXPECT_EQ(c[99], 1);           // month 13 -> January
    EXPECT_EQ(c[100], kThisYear);  // 1949 -> this year
    EXPECT_EQ(c[101], 12);         // month 0 -> December
    EXPECT_EQ(c[102], kThisYear);  // 2050 -> this year
    EXPECT_EQ(c[105], kThisYear);  // empty -> this year
    EXPECT_EQ(c[106], 2031);
    EXPECT_EQ(c[107], 7);
    EXPECT_EQ(c[108], kThisYear);  // does not fit 16 bits -> this year, not an overflow
    EXPECT_EQ(c[109], kThisYear);  // missing -> this year

    GLOBAL.ICommon[99] = 3;
    EXPECT_NE(app::startup::SaveDateRangeSettings(), 0);
    const QByteArray y = QByteArray::number(kThisYear);
    EXPECT_EQ(TempFolders::read(folders.inWindows(QStringLiteral("QXWIN.INI"))).toStdString(),
              ("[orbisk]\r\nSMOB=3\r\nSYOB=" + y + "\r\nEMOB=12\r\nEYOB=" + y + "\r\nSYearRange=" + y +
                  "\r\nEYearRange=2031\r\nMonthOB=7\r\nSYearOB=" + y + "\r\nEYearOB=" + y + "\r\n; comment kept\r\n").toStdString());
}

// A remembered month that is no whole number is no month: it takes the default as one out of range does, where its
// reading rounded it to a month no one chose.
TEST(StartupDateRanges, AMonthThatIsNoWholeNumberTakesTheDefault) {
    TempFolders folders;
    InitCommonArea();
    TempFolders::write(folders.inWindows(QStringLiteral("QXWIN.INI")), "[orbisk]\r\nSMOB=1.5\r\nEMOB=6\r\nMonthOB=6.5\r\n");
    app::startup::LoadDateRangeSettings();
    EXPECT_EQ(GLOBAL.ICommon[99], 1);    // 1.5 -> January, the default
    EXPECT_EQ(GLOBAL.ICommon[101], 6);
    EXPECT_EQ(GLOBAL.ICommon[107], 12);  // 6.5 -> December, the default
}

// A remembered range that no date range can be is read as stated and named in one box with the file, each value with
// what is read in its place; one whose start lies after its end is read the other way round. A sound file (empty and
// missing keys included, and a value written with a leading blank) says nothing.
TEST(StartupDateRanges, ValuesNoRangeCanBeAreNamedWithWhatIsRead) {
    const QString y = QString::number(kThisYear);
    const struct {
        const char* name;
        const char* file;                 // the [Orbisk] lines
        std::vector<std::pair<int, int>> cells;  // cell, value read
        QStringList said;                 // the box's lines after its head, in order; none: no box
    } cases[] = {
        {"sound", "SMOB= 3\r\nSYOB=2007\r\nEMOB=9\r\nEYOB=2008\r\nSYearRange=\r\nMonthOB=12\r\n",
         {{99, 3}, {100, 2007}, {101, 9}, {102, 2008}, {105, kThisYear}, {107, 12}}, {}},
        {"months no month can be", "SMOB=1.5\r\nEMOB=abc\r\nMonthOB=6.5\r\n",
         {{99, 1}, {101, 12}, {107, 12}},
         {"SMOB=1.5 is no month (1 to 12): 1 is read, the default.",
          "EMOB=abc is no month (1 to 12): 12 is read, the default.",
          "MonthOB=6.5 is no month (1 to 12): 12 is read, the default."}},
        {"a month and a year out of range", "SMOB=13\r\nSYOB=1949\r\nEYOB=2049\r\n",
         {{99, 1}, {100, kThisYear}},
         {"SMOB=13 is no month (1 to 12): 1 is read, the default.",
          "SYOB=1949 is no year of the program (1950 to 2049): this year, " + y + ", is read."}},
        {"years reversed", "MonthOB=12\r\nSYearOB=2008\r\nEYearOB=2006\r\n", {{107, 12}, {108, 2006}, {109, 2008}},
         {"SYearOB=2008 is after EYearOB=2006: the range is read the other way round, 2006 to 2008."}},
        {"a year range reversed", "SYearRange=2008\r\nEYearRange=2007\r\n", {{105, 2007}, {106, 2008}},
         {"SYearRange=2008 is after EYearRange=2007: the range is read the other way round, 2007 to 2008."}},
        {"a period range reversed", "SMOB=6\r\nSYOB=2008\r\nEMOB=3\r\nEYOB=2008\r\n",
         {{99, 3}, {100, 2008}, {101, 6}, {102, 2008}},
         {"SMOB=6 of SYOB=2008 is after EMOB=3 of EYOB=2008: the range is read the other way round, month 3 of "
          "2008 to month 6 of 2008."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolders folders;
        InitCommonArea();
        const QString ini = folders.inWindows(QStringLiteral("QXWIN.INI"));
        TempFolders::write(ini, QByteArray("[Orbisk]\r\n") + c.file);
        ScopedScriptedUi ui;
        app::startup::LoadDateRangeSettings();
        for (const auto& [cell, value] : c.cells) EXPECT_EQ(GLOBAL.ICommon[cell], value) << cell;
        if (c.said.isEmpty()) {
            EXPECT_TRUE(ui->shown().isEmpty());
            continue;
        }
        ASSERT_EQ(ui->shown().size(), 1);
        EXPECT_EQ(ui->shown()[0].text, "The settings file\r\n" + ini +
                                           "\r\nremembers date ranges in its section [Orbisk] that no date range can "
                                           "be:\r\n" + c.said.join("\r\n"));
    }
}

TEST(StartupCommandLine, UserAndPasswordByPositionAndTheSettingsSwitch) {
    const struct {
        const char* line;
        const char* user;
        const char* password;
    } cases[] = {
        {"", "", ""},
        {"qxsqlini=other.ini", "", ""},
        {"HOLLIS c2VjcmV0", "HOLLIS", "secret"},
        {"HOLLIS", "HOLLIS", ""},
        {"HOLLIS c2VjcmV0 QXSQLINI=other.ini", "HOLLIS", "secret"},
        // The switch first: token 1 is the switch, so the user name is the switch text and no profile matches.
        {"qxsqlini=other.ini HOLLIS c2VjcmV0", "qxsqlini=other.ini", nullptr},
        {"\"Mae Tarrow\" c2VjcmV0", "Mae Tarrow", "secret"},
    };
    for (const auto& k : cases) {
        TempFolders folders;
        QString user, password;
        app::startup::ParseStartupCommandLine(QString::fromUtf8(k.line), user, password);
        EXPECT_EQ(user, QString::fromUtf8(k.user)) << k.line;
        if (k.password) {
            EXPECT_EQ(password, QString::fromUtf8(k.password)) << k.line;
        }
    }
}

TEST(ReportSetupFlags, ReadFromPageSetupIntoWord36) {
    TempFolders folders;
    InitCommonArea();
    output::ReportSetupWord = 0;
    GLOBAL.ICommon[36] = 2;  // a bit the setup word does not own stays as it is
    TempFolders::write(folders.inWindows(QStringLiteral("QXWIN.INI")),
                       "[Page Setup]\r\nTime= 1\r\nDate= 0\r\nPageNo=\r\nFormFeed=1.5\r\n");
    output::ReadPageSetupIni();
    std::array<int, 11> flags{};
    output::ReportSetupFlags(output::ReportSetupWord, flags);
    EXPECT_EQ(flags[1], 1);  // FormFeed 1.5 rounds to 2: on
    EXPECT_EQ(flags[2], 1);  // Time on
    EXPECT_EQ(flags[5], 0);  // Date off
    EXPECT_EQ(flags[9], 1);  // PageNo empty: stays on
    EXPECT_EQ(flags[3], 1);
    EXPECT_EQ(GLOBAL.ICommon[36], static_cast<int16_t>(2 | 16 | 1 | 512));
}

// The reminder asks the program's clock for today: LastUpdate 2025-11-02 and 90 days make it due from 2026-01-31.
TEST(UpdateReminder, TodayComesFromTheProgramsClock) {
    TempFolders folders;
    const QString ini = folders.inHome("reminder.ini");
    TempFolders::write(ini, "[Software Update]\r\nLastUpdate=2025-11-02\r\nDaysBetween=90\r\n");
    {
        ScopedFixedNow pinned("2026-01-30T23:59:00");
        EXPECT_FALSE(update::IsUpdateReminderDue(ini));
    }
    {
        ScopedFixedNow pinned("2026-01-31T00:00:00");
        EXPECT_TRUE(update::IsUpdateReminderDue(ini));
    }
}

TEST(TermsSetting, OnlyOneAndTwoAreKept) {
    const struct { const char* stored; int terms; } cases[] = {{"", 2}, {"1", 1}, {" 2", 2}, {"3", 2}, {"x", 2}};
    for (const auto& k : cases) {
        TempFolders folders;
        TempFolders::write(folders.inWindows(QStringLiteral("QXWIN.INI")),
                           QByteArray("[Quexal]\r\nTerms=") + k.stored + "\r\n");
        app::ReadTermsSetting();
        EXPECT_EQ(GLOBAL.ITerms, k.terms) << k.stored;
    }
}
