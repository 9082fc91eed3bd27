// Two kinds of the damage sweep (support/DamageSweepBooks.h) over the sample books, run by the orbisk-report-runner
// program: a mistyped name for every runner option that takes one, and year lists that leave out stored years.
//
// A mistyped name is refused alike whatever option took it: exit code 2, one line "Unknown <what> "<name>"" that
// offers the names held nearest to it, no box, no report; the name as the books hold it runs the report. A year list
// that leaves out a year the books hold transactions or balances for (its first, its last, one between, or all but
// one; a transaction moved to a year the list lacks) is named in the run's notice, wherever in the list the year
// would stand: never other figures without a word.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <set>

#include "generator/ProgramFolder.h"
#include "generator/SampleBooks.h"
#include "support/DamageSweepBooks.h"
#include "support/SampleFolderSuite.h"

namespace {

using testsupport::damage_sweep::BooksCopy;
using testsupport::damage_sweep::Judge;
using testsupport::damage_sweep::RunOutcome;
using testsupport::damage_sweep::RunReports;
using testsupport::damage_sweep::Verdict;
using testsupport::damage_sweep::VerdictName;

const QStringList kHousehold = {"--entity", "Hollis & Mae Tarrow"};
const QStringList kFamily = {"--family", "Tarrow Family"};

const QStringList kIncome = {"--group", "1", "--report", "4", "--month-year", "12,2008,2008"};
const QStringList kMultiYearIncome = {"--group", "1", "--report", "38", "--month-year", "12,2006,2008"};
const QStringList kFamilyMultiYearIncome = {"--group", "1", "--report", "37", "--month-year", "12,2006,2008"};
const QStringList kConsolidatedBalanceSheet = {"--group", "2", "--report", "31", "--month-year", "12,2008,2008"};
const QStringList kJournal = {"--group", "5", "--report", "1", "--journal-kind", "1", "--period", "1,2008,12,2008"};
const QStringList kReturn = {"--group", "10", "--report", "1", "--period", "1,2008,12,2008"};
const QStringList kReturn2007 = {"--group", "10", "--report", "1", "--period", "1,2007,12,2007"};
const QStringList kAccountRegister = {"--group", "6", "--position", "1", "--period", "1,2008,12,2008"};
const QStringList kPayeeReport = {"--group", "7", "--position", "1", "--period", "1,2008,12,2008"};
const QStringList kPayeeListing = {"--group", "7", "--position", "3", "--period", "1,2008,12,2008"};
const QStringList kAllPayees = {"--group", "7", "--report", "19", "--period", "1,2008,12,2008"};

class DamageSweepNamesYears : public testsupport::SampleFolderSuite {};

// Every option that takes a name, each with a name the books do not hold (a letter changed, missing or added; a For
// text that is not the payee's; a number no account has; one pass of a qualifier list) and with the names as the books
// hold them, in another case or by number.
TEST_F(DamageSweepNamesYears, AMistypedNameIsRefusedAlikeForEveryOption) {
    struct Case {
        QStringList run;
        QString line;  // the refusing line's beginning; empty: the run goes
    };
    const QStringList qualifier = kHousehold + kReturn + QStringList{"--qualifier"};
    const QStringList account = kHousehold + kAccountRegister + QStringList{"--account"};
    const QStringList payee = kFamily + kPayeeReport + QStringList{"--payee"};
    const QStringList journal = kHousehold + kJournal + QStringList{"--journal-account"};
    const QStringList symbol =
        kHousehold + QStringList{"--group", "4", "--report", "7", "--month-year", "12,2008,2008", "--symbol"};
    const Case cases[] = {
        {QStringList{"--entity", "Hollis & Mae Tarow"} + kIncome, "Unknown entity \"Hollis & Mae Tarow\" (the books "
                                                                  "have: \"Hollis & Mae Tarrow\""},
        {QStringList{"--family", "Tarrow Familly"} + kConsolidatedBalanceSheet,
         "Unknown family \"Tarrow Familly\" (the books have: \"(All Entities)\", \"Tarrow Family\")"},
        {qualifier + QStringList{"IRX"}, "Unknown qualifier \"IRX\" (the entity \"Hollis & Mae Tarrow\" has: \"IRA\")"},
        {qualifier + QStringList{"IRA;IRX"}, "Unknown qualifier \"IRX\" (the entity \"Hollis & Mae Tarrow\" has: \"IRA\")"},
        {qualifier + QStringList{"IRA"}, ""},
        {qualifier + QStringList{"ira"}, ""},
        {account + QStringList{"First Harbor Chequing"},
         "Unknown account \"First Harbor Chequing\" (the entity \"Hollis & Mae Tarrow\" has: \"First Harbor "
         "Checking\""},
        {account + QStringList{"99"}, "Unknown account \"99\" (the entity \"Hollis & Mae Tarrow\" has: "},
        {account + QStringList{"first harbor checking"}, ""},
        {account + QStringList{"2"}, ""},
        {payee + QStringList{"Meadowlark Grocer"},
         "Unknown payee \"Meadowlark Grocer\" (the members of the family \"Tarrow Family\" have: \"Meadowlark "
         "Grocers/Groceries\""},
        {payee + QStringList{"Meadowlark Grocers/Fuel"},
         "Unknown payee \"Meadowlark Grocers/Fuel\" (the members of the family \"Tarrow Family\" have: \"Meadowlark "
         "Grocers/Groceries\""},
        {kFamily + kPayeeListing + QStringList{"--payee", "Lighthouse Bistroo"},
         "Unknown payee \"Lighthouse Bistroo\" (the members of the family \"Tarrow Family\" have: \"Lighthouse "
         "Bistro/Dining\""},
        {payee + QStringList{"Meadowlark Grocers/Groceries"}, ""},
        {payee + QStringList{"meadowlark grocers"}, ""},
        {journal + QStringList{"999"},
         "Unknown journal account \"999\" (the entity \"Hollis & Mae Tarrow\" has: \"Unrealized Gains (1)\", \"First Harbor "
         "Checking (2)\""},
        {journal + QStringList{"2"}, ""},
        // The symbol report's patterns, each item of a list alike; wildcards and any case as the report matches them.
        {symbol + QStringList{"XYZQ"}, "Unknown symbol \"XYZQ\" (the entity \"Hollis & Mae Tarrow\" has: \""},
        {symbol + QStringList{"MBALX, MBALQ"},
         "Unknown symbol \"MBALQ\" (the entity \"Hollis & Mae Tarrow\" has: \"MBALX\", "},
        {symbol + QStringList{"mbal*"}, ""},
        {symbol + QStringList{"MBALX PLMR"}, ""},
    };
    std::vector<QStringList> runs;
    for (const Case& c : cases) runs.push_back(c.run);
    const std::vector<RunOutcome> outcomes = RunReports(ORBISK_REPORT_RUNNER, home(), windows(), runs);
    for (size_t i = 0; i < outcomes.size(); ++i) {
        const RunOutcome& o = outcomes[i];
        const Case& c = cases[i];
        SCOPED_TRACE(c.run.join(' ').toStdString());
        ASSERT_TRUE(o.finished);
        if (c.line.isEmpty()) {
            EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
            EXPECT_TRUE(o.hasFigures()) << o.out.toStdString();
            continue;
        }
        EXPECT_EQ(o.exitCode, 2) << o.err.toStdString();
        EXPECT_EQ(o.err.count('\n'), 1) << o.err.toStdString();
        EXPECT_TRUE(o.err.startsWith("orbisk-report-runner: " + c.line)) << o.err.toStdString();
        EXPECT_EQ(o.out, "");
    }
}

// Year lists that leave out stored years, each on a copy of the sample books (the household keeps 2006 to 2008,
// stored latest first), over reports of one year and of several, for the entity and for its family.
TEST_F(DamageSweepNamesYears, AYearListLeavingOutStoredYearsIsNamed) {
    struct Case {
        QString sql;
        std::vector<QStringList> runs;
        QString mention;
    };
    const QString list = "UPDATE Entity SET Year_List = '%1' WHERE Entity_No = 1";
    const Case cases[] = {
        {list.arg("2007|2006"),
         {kHousehold + kReturn, kHousehold + kIncome, kFamily + kConsolidatedBalanceSheet, kFamily + kReturn},
         "The year list of \"Hollis & Mae Tarrow\" leaves out 2008, though the books hold its transactions or "
         "balances"},
        {list.arg("2008|2007"), {kHousehold + kMultiYearIncome, kFamily + kFamilyMultiYearIncome}, "leaves out 2006,"},
        {list.arg("2008"), {kHousehold + kReturn, kHousehold + kMultiYearIncome, kFamily + kReturn2007},
         "leaves out 2006 and 2007, though the books hold their transactions or balances"},
        {list.arg("9999"), {kHousehold + kReturn, kFamily + kConsolidatedBalanceSheet},
         "leaves out 2006, 2007 and 2008"},
        {list.arg("2008|2006"), {kHousehold + kMultiYearIncome}, "leaves out 2007,"},
        {list.arg("2006|2007|9999"), {kHousehold + kReturn}, "leaves out 2008,"},
        // A transaction moved with its lines to a year the list lacks: no year file reads it any more.
        {"UPDATE Transactions SET Yr = 9999 WHERE Entity_No = 1 AND Yr = 2008 AND Trans_No = 200;\n"
         "UPDATE Distributions SET Yr = 9999 WHERE Entity_No = 1 AND Yr = 2008 AND Trans_No = 200",
         {kHousehold + kJournal, kHousehold + kAllPayees}, "leaves out 9999"},
    };
    std::vector<QStringList> soundRuns;
    for (const Case& c : cases)
        for (const QStringList& run : c.runs)
            if (std::find(soundRuns.begin(), soundRuns.end(), run) == soundRuns.end()) soundRuns.push_back(run);
    const std::vector<RunOutcome> soundOutcomes = RunReports(ORBISK_REPORT_RUNNER, home(), windows(), soundRuns);
    const auto sound = [&](const QStringList& run) -> const RunOutcome& {
        return soundOutcomes[size_t(std::find(soundRuns.begin(), soundRuns.end(), run) - soundRuns.begin())];
    };
    for (const QStringList& run : soundRuns) {
        ASSERT_EQ(sound(run).exitCode, 0) << run.join(' ').toStdString() << sound(run).err.toStdString();
        ASSERT_EQ(sound(run).boxes(), QStringList()) << run.join(' ').toStdString();
    }
    const std::set<Verdict> named = {Verdict::Notice, Verdict::Stopped};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        BooksCopy copy(home(), windows(), books::kSampleBooksFile);
        ASSERT_EQ(copy.damage(c.sql).toStdString(), "");
        const std::vector<RunOutcome> outcomes = RunReports(ORBISK_REPORT_RUNNER, copy.home(), copy.windows(), c.runs);
        for (size_t i = 0; i < outcomes.size(); ++i) {
            SCOPED_TRACE(c.runs[i].join(' ').toStdString());
            const RunOutcome& o = outcomes[i];
            const Verdict v = Judge(o, sound(c.runs[i]), c.mention);
            // A run left without a year in its range ends empty ("No data for ..."), its notice naming the list.
            const QStringList boxes = o.boxes();
            const bool emptyAndNamed = o.finished && o.exitCode == 1 &&
                                       std::any_of(boxes.begin(), boxes.end(), [&](const QString& box) {
                                           return box.startsWith(testsupport::damage_sweep::kNoticeHead) &&
                                                  box.contains(c.mention);
                                       });
            EXPECT_TRUE(named.count(v) || emptyAndNamed)
                << VerdictName(v) << "\nexit " << o.exitCode << "\n" << o.err.toStdString()
                << o.out.left(1500).toStdString();
        }
    }
}

}  // namespace
