// The damage sweep of what a transaction leads to: every link of a split's chain of lines (the transaction's mark,
// each line's number, record number and pointer, a line deleted or moved to another year or entity), the memo payees
// (a row gone, a name missing, a second row), a second row of a payee or of a chart-of-accounts group (tables that
// lost their key), and the links no reader can follow (account -1 as a journal or an account, a payee or check number
// that is no whole number). Copies of the sample books, each with one damage, run through the report runner on the
// reports that read it, judged against the sound books' run (support/DamageSweepBooks.h): the sound figures, or
// figures with the run's notice naming the damage, or a box naming it and an exit code that is not 0; never other
// figures without a word.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <map>
#include <set>

#include "generator/ProgramFolder.h"
#include "generator/SampleBooks.h"
#include "support/DamageSweepBooks.h"

namespace {

using testsupport::damage_sweep::BooksCopy;
using testsupport::damage_sweep::Judge;
using testsupport::damage_sweep::RunOutcome;
using testsupport::damage_sweep::RunReports;
using testsupport::damage_sweep::Verdict;
using testsupport::damage_sweep::VerdictName;

const QStringList kHousehold = {"--entity", "Hollis & Mae Tarrow"};
const QStringList kFamily = {"--family", "Tarrow Family"};
const QStringList kPeriod = {"--period", "1,2008,12,2008"};
const QStringList kYears = {"--year-range", "2008,2008"};
const QStringList kAsOf = {"--month-year", "12,2008,2008"};

QStringList Report(const QStringList& who, int group, int report, const QStringList& range,
                   const QStringList& more = {}) {
    return who + QStringList{"--group", QString::number(group), "--report", QString::number(report)} + range + more;
}

// The reports of the sweep: the journal, the trial balance and the transactions by account of the household; the
// family's transactions by account and by payee; the grocer's and the memo payees' transactions, the payees' listing
// and the transactions' listing.
const QStringList kJournal = Report(kHousehold, 5, 1, kPeriod, {"--journal-kind", "1"});
const QStringList kTrialBalance = Report(kHousehold, 6, 9, kPeriod);
const QStringList kFamilyAccounts = Report(kFamily, 6, 27, kPeriod);
const QStringList kFamilyPayees = Report(kFamily, 7, 19, kPeriod);
const QStringList kGrocer = Report(kHousehold, 7, 3, kPeriod, {"--payee", "Meadowlark Grocers"});
const QStringList kMemoPayees = Report(kHousehold, 7, 27, kPeriod);
const QStringList kVisa = Report(kHousehold, 6, 8, kPeriod, {"--account", "Harbor Visa"});
const QStringList kPayeeList = Report(kHousehold, 9, 1, kYears);
const QStringList kTransactionListing = Report(kHousehold, 12, 1, kYears);

// The split of the sweep (a mortgage payment of two amount lines) and its lines.
const QString kSplit = "Entity_No = 1 AND Yr = 2008 AND Trans_No = 200";
const QString kLine1 = kSplit + " AND Line_No = 1";
const QString kLine2 = kSplit + " AND Line_No = 2";

// A table rebuilt without its key, then given a second copy of the rows `where` picks with `change` applied.
QString SecondRow(const QString& table, const QString& where, const QString& change) {
    return "CREATE TABLE sweep_copy AS SELECT * FROM " + table + ";\n"
           "INSERT INTO sweep_copy SELECT * FROM " + table + " WHERE " + where + ";\n"
           "UPDATE sweep_copy SET " + change + " WHERE rowid = (SELECT MAX(rowid) FROM sweep_copy);\n"
           "DROP TABLE " + table + ";\n"
           "ALTER TABLE sweep_copy RENAME TO " + table;
}

struct Damage {
    QString kind, sql;
    std::vector<QStringList> runs;
    QString mention;  // the text the notice or the stopping box must hold
    std::set<Verdict> allowed = {Verdict::Notice, Verdict::Stopped};
};

std::vector<Damage> Damages() {
    std::vector<Damage> list;
    const std::vector<QStringList> splitRuns = {kJournal, kTrialBalance, kFamilyAccounts, kFamilyPayees};
    const QString split = "200 of 2008";
    // Every link of the chain: the transaction's mark, line 1's record number and pointer, line 2's number, line 2
    // gone or moved.
    for (const QString& value : QStringList{"NULL", "''", "-1"}) {
        list.push_back({"chain", "UPDATE Transactions SET Dis_No = " + value + " WHERE " + kSplit, splitRuns, split});
        list.push_back({"chain", "UPDATE Distributions SET Dis_No = " + value + " WHERE " + kLine1, splitRuns, split});
        list.push_back({"chain", "UPDATE Distributions SET Dis_Ptr = " + value + " WHERE " + kLine1, splitRuns, split});
    }
    list.push_back({"chain", "UPDATE Distributions SET Dis_Ptr = 0 WHERE " + kLine1, splitRuns, split});
    for (const QString& value : QStringList{"-1", "''", "'abc'", "7"})
        list.push_back({"chain", "UPDATE Distributions SET Line_No = " + value + " WHERE " + kLine2, splitRuns, split});
    list.push_back({"chain", "DELETE FROM Distributions WHERE " + kLine2, splitRuns, split});
    // A chain of 101 lines (line 2 goes on to 99 lines of 0.00 more): more lines than a split holds.
    list.push_back({"chain",
                    "UPDATE Distributions SET Dis_Ptr = 1 WHERE " + kLine2 + ";\n"
                    "INSERT INTO Distributions (Entity_No, Dis_No, Yr, Trans_No, Line_No, Account_No, Memos, Amount, "
                    "Amt_Currency, Dis_Ptr) WITH RECURSIVE n(i) AS (SELECT 3 UNION ALL SELECT i + 1 FROM n WHERE i < "
                    "101) SELECT 1, 5000 + i, 2008, 200, i, 27, '', 0, '$', CASE WHEN i = 101 THEN 0 ELSE 1 END FROM n",
                    splitRuns, "holds 101 lines of it, where a split holds at most 100"});
    list.push_back({"chain", "UPDATE Distributions SET Yr = 2007 WHERE " + kLine2, splitRuns, split});
    list.push_back({"chain", "UPDATE Distributions SET Entity_No = 2 WHERE " + kLine2, splitRuns, split});
    // Links no reader can follow: account -1 (the net income) as the register or the account of a check to the
    // grocer, a payee or check number that is no whole number.
    const QString check = "Entity_No = 1 AND Yr = 2008 AND Trans_No = (SELECT MIN(Trans_No) FROM Transactions WHERE "
                          "Entity_No = 1 AND Yr = 2008 AND Pay_No = 4)";
    const std::vector<QStringList> checkRuns = {kJournal, kGrocer, kTransactionListing};
    list.push_back({"links", "UPDATE Transactions SET Journal_No = -1 WHERE " + check, checkRuns, "account -1"});
    list.push_back({"links", "UPDATE Transactions SET Account_No = -1 WHERE " + check, checkRuns, "account -1"});
    for (const QString& value : QStringList{"''", "'abc'", "1e300"})
        list.push_back({"links", "UPDATE Transactions SET Pay_No = " + value + " WHERE " + check, checkRuns,
                        "payee number"});
    list.push_back({"links", "UPDATE Transactions SET Check_No = '' WHERE " + check, checkRuns, "check number"});
    // The memo payees of 2008 (the raffle of May, the farm stand of August).
    const QString farmStand = "Entity_No = 1 AND Yr = 2008 AND Memo_Pay_Name = 'Corner Farm Stand'";
    const std::vector<QStringList> memoRuns = {kMemoPayees, kTransactionListing, kJournal};
    list.push_back({"memo payees", "DELETE FROM MemoPayees WHERE " + farmStand, memoRuns, "memo payee"});
    list.push_back({"memo payees", "UPDATE MemoPayees SET Memo_Pay_Name = NULL WHERE " + farmStand, memoRuns,
                    "memo payee"});
    list.push_back({"memo payees", "UPDATE MemoPayees SET Memo_Pay_Name = '' WHERE " + farmStand, memoRuns,
                    "memo payee"});
    list.push_back({"memo payees", "UPDATE MemoPayees SET Yr = 2030 WHERE " + farmStand, memoRuns, "memo payee"});
    list.push_back({"memo payees", SecondRow("MemoPayees", farmStand, "Memo_Pay_Name = 'Dup Stand'"), memoRuns,
                    "Memo payee"});
    // A second row of a payee (the grocer of the card's charges) and of a chart group ("Checking").
    list.push_back({"second rows", SecondRow("Payee", "Entity_No = 1 AND Pay_No = 4", "Pay_Name = 'Dup Grocers'"),
                    {kFamilyPayees, kVisa, kPayeeList}, "Payee 4",
                    {Verdict::SoundFigures, Verdict::Notice, Verdict::Stopped}});
    const std::vector<QStringList> chartRuns = {Report(kHousehold, 2, 11, kAsOf), Report(kFamily, 2, 31, kAsOf),
                                                Report(kHousehold, 8, 1, kYears), Report(kHousehold, 8, 3, kYears)};
    list.push_back({"second rows", SecondRow("COA", "Entity_No = 1 AND Group_Name = 'Checking'", "Group_Name = 'Dup'"),
                    chartRuns, "rows of its COA table"});
    // A payee deleted or renumbered under its transactions, in the payees' list as in the transactions by payee.
    for (const QString& damage : QStringList{"DELETE FROM Payee WHERE Entity_No = 1 AND Pay_No = 4",
                                  "UPDATE Payee SET Pay_No = 9999 WHERE Entity_No = 1 AND Pay_No = 4"})
        list.push_back({"second rows", damage, {kPayeeList, kFamilyPayees}, "Payee 4"});
    // The grocer asked for by name while its row's number is no payee number (the run stops with a box naming the
    // row), or while its index row is gone or damaged (its transactions are found all the same, the index named).
    const QString grocer = " WHERE Entity_No = 1 AND Pay_No = 4";
    for (const QString& value : QStringList{"''", "-1", "0.5"})
        list.push_back({"payee by name", "UPDATE Payee SET Pay_No = " + value + grocer, {kGrocer},
                        "The payee \"Meadowlark Grocers\" of \"Hollis & Mae Tarrow\" holds", {Verdict::Stopped}});
    for (const QString& damage : QStringList{"DELETE FROM PayeeIdx" + grocer, "UPDATE PayeeIdx SET Entity_No = 9" + grocer})
        list.push_back({"payee by name", damage, {kGrocer}, "The payee index of \"Hollis & Mae Tarrow\"",
                        {Verdict::Notice}});
    list.push_back({"payee by name", "UPDATE PayeeIdx SET Index_No = 'abc'" + grocer, {kGrocer},
                    "PayeeIdx, the row of Entity_No 1, Pay_No 4: Index_No holds \"abc\"", {Verdict::Stopped}});
    return list;
}

class DamageSweepLinks : public testing::Test {
protected:
    static void SetUpTestSuite() {
        pristine_ = new QTemporaryDir;
        books::SetUpProgramFolder(home(), windows());
    }
    static void TearDownTestSuite() {
        delete pristine_;
        pristine_ = nullptr;
    }
    static QString home() { return QDir(pristine_->path()).filePath("home"); }
    static QString windows() { return QDir(pristine_->path()).filePath("windows"); }
    static QTemporaryDir* pristine_;
};

QTemporaryDir* DamageSweepLinks::pristine_ = nullptr;

TEST_F(DamageSweepLinks, EveryBrokenLinkGivesTheSoundFiguresOrIsNamed) {
    const std::vector<Damage> damages = Damages();
    std::vector<QStringList> reports;
    for (const Damage& d : damages)
        for (const QStringList& run : d.runs)
            if (std::find(reports.begin(), reports.end(), run) == reports.end()) reports.push_back(run);
    const std::vector<RunOutcome> soundRuns = RunReports(ORBISK_REPORT_RUNNER, home(), windows(), reports);
    std::map<QStringList, RunOutcome> sound;
    for (size_t i = 0; i < reports.size(); ++i) {
        SCOPED_TRACE(reports[i].join(' ').toStdString());
        ASSERT_TRUE(soundRuns[i].finished);
        ASSERT_EQ(soundRuns[i].exitCode, 0) << soundRuns[i].err.toStdString();
        ASSERT_EQ(soundRuns[i].boxes(), QStringList()) << soundRuns[i].err.toStdString();
        ASSERT_TRUE(soundRuns[i].hasFigures());
        sound[reports[i]] = soundRuns[i];
    }
    std::map<QString, int> caught;  // the damages of each kind that were named
    for (const Damage& d : damages) {
        SCOPED_TRACE((d.kind + ": " + d.sql).toStdString());
        BooksCopy copy(home(), windows(), books::kSampleBooksFile);
        const QString error = copy.damage(d.sql);
        ASSERT_EQ(error.toStdString(), "");
        const std::vector<RunOutcome> outcomes = RunReports(ORBISK_REPORT_RUNNER, copy.home(), copy.windows(), d.runs);
        for (size_t i = 0; i < outcomes.size(); ++i) {
            SCOPED_TRACE(d.runs[i].join(' ').toStdString());
            const Verdict v = Judge(outcomes[i], sound.at(d.runs[i]), d.mention);
            EXPECT_TRUE(d.allowed.count(v)) << VerdictName(v) << "\nexit " << outcomes[i].exitCode << "\n"
                                            << outcomes[i].err.toStdString() << outcomes[i].out.left(1500).toStdString();
            if (v == Verdict::Stopped) {
                EXPECT_FALSE(outcomes[i].hasFigures()) << outcomes[i].out.left(1500).toStdString();
            }
            if (v == Verdict::Notice || v == Verdict::Stopped) ++caught[d.kind];
        }
    }
    for (const auto& [kind, count] : caught) RecordProperty(kind.toStdString(), count);
}

}  // namespace
