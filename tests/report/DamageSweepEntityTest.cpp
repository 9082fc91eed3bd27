// The damage sweep of the entity's own columns and of what a family run reads about its members: copies of the sample
// books, each with one column damaged in one way (NULL, empty, a text, 1e300, a negative number, a number out of
// range, a row gone), run through the report runner on the reports that read the column, and judged against the
// sound books' run (support/DamageSweepBooks.h): the sound figures, or figures with the run's notice naming the
// damage, or a box naming it and an exit code that is not 0; never other figures without a word, never a hang.
//
// The columns: the entity's calendar (Entity.Calendar), the deleted mark of a family member (Entity.Deleted), an
// account's code (Accounts.Account_Code), a member's order in the family (EntityFamily.Entity_Order), a month of a
// member's ownership (EntityAllocation) and a year of the year list without balances (Balances), the entity's months
// and an option word, and a line of its chart index (COAIdx).
// The same damage is run on MariaDB too, where a damaged value comes back typed
// as the server's column holds it (a TINYINT mark, an INT code) and a year text with a trailing blank equals the
// year (PAD SPACE).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <map>
#include <set>

#include "generator/BookDatabase.h"
#include "generator/ProgramFolder.h"
#include "generator/SampleBooks.h"
#include "support/DamageSweepBooks.h"
#include "support/MariaDb.h"
#include "support/SecondFamily.h"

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
const QStringList kSummaryIncome = {"--group", "1", "--report", "10", "--month-year", "12,2008,2008"};
const QStringList kConsolidatedIncome = {"--group", "1", "--report", "35", "--month-year", "12,2008,2008"};
const QStringList kConsolidatedBalanceSheet = {"--group", "2", "--report", "31", "--month-year", "12,2008,2008"};
const QStringList kScheduleD = {"--group", "3", "--report", "5", "--month-year", "12,2008,2008"};
const QStringList kHoldings = {"--group", "4", "--report", "16", "--month-year", "12,2008,2008"};
const QStringList kJournal = {"--group", "5", "--report", "1", "--journal-kind", "1", "--period", "1,2008,12,2008"};
const QStringList kRegister = {"--group", "6", "--report", "50", "--period", "1,2008,12,2008"};
const QStringList kReturn = {"--group", "10", "--report", "1", "--period", "1,2008,12,2008"};
const QStringList kAllocation = {"--group", "11", "--report", "3", "--month-year", "12,2008,2008"};
const QStringList kAccounts = {"--group", "12", "--report", "14", "--year-range", "2008,2008"};

std::vector<QStringList> Runs(const QStringList& who, std::initializer_list<QStringList> reports) {
    std::vector<QStringList> runs;
    for (const QStringList& report : reports) runs.push_back(who + report);
    return runs;
}

// One column and the ways it is damaged: each value goes into the statement's %1 (a value as SQL writes it) or is
// a statement of its own (a row gone).
struct Column {
    const char* name;
    QString statement;             // with %1 for the damaged value
    QStringList values;            // SQL literals; a value that starts with "!" is a whole statement instead
    std::vector<QStringList> runs;  // who and which report
    std::set<Verdict> allowed;      // what each damaged run may do
    QString mention;                // the text the notice or the box must hold
    bool soundFiguresWithNotice = false;  // the damage is read right: the notice comes with the sound figures
    QStringList mariaDbValues = {};  // the values (or statements) run on MariaDB as well
    QString table = {};              // the table the damage changes (put back after each damage on MariaDB)
    // A stop at a row read after others (a later member, a later payee): the runner writes the incomplete report,
    // the rows read before the stop, and exits 1.
    bool stopsAfterRows = false;
};

const char* const kTrustMarch =
    " WHERE Family_No = 2 AND Entity_No = 2 AND Yr = '2008' AND Mth = 3";

std::vector<Column> Columns() {
    const std::set<Verdict> stops = {Verdict::Stopped};
    const std::set<Verdict> named = {Verdict::Notice};
    const std::set<Verdict> namedOrStops = {Verdict::Notice, Verdict::Stopped};
    return {
        // A calendar that is no calendar read the year before under the chosen heading, or gave a box at every
        // date it formatted: the run stops with one box that names it.
        {"Entity.Calendar", "UPDATE Entity SET Calendar = %1 WHERE Entity_No = 1",
         {"NULL", "''", "'xyz'", "'janfebmaraprmayjunjulaugsepoctnovdec2008'",
          "'JanJanJanJanJanJanJanJanJanJanJanJan2008'", "'DecNovOctSepAugJulJunMayAprMarFebJan2008'",
          "'JanFebMarAprMayJunJulAugSepOctNovDec2008 and more'", "1e300"},
         Runs(kHousehold, {kSummaryIncome, kReturn}), stops, "The calendar of \"Hollis & Mae Tarrow\" holds",
         false, {"NULL"}, "Entity"},
        // A deleted mark that is no flag left the member out of every family report: it is read as the member
        // lists and the entity's own reading read it (not deleted) and named.
        {"Entity.Deleted", "UPDATE Entity SET Deleted = %1 WHERE Entity_No = 2",
         {"NULL", "''", "'abc'", "2", "-1", "1e300", "0.5"},
         Runs(kFamily, {kConsolidatedIncome}), named, "\"Tarrow Family Trust\", whose Deleted mark holds", true,
         {"NULL", "2"}, "Entity"},
        // A member order that is no place in the family made that member the family's first (NULL, -1 and 0.5 sort
        // before 1), and with it the layout and titles: the members in order keep their places, the damaged one
        // follows them, named.
        {"EntityFamily.Entity_Order", "UPDATE EntityFamily SET Entity_Order = %1 WHERE Family_No = 2 AND Entity_No = 3",
         {"NULL", "''", "'abc'", "1e300", "-1", "0.5"}, Runs(kFamily, {kConsolidatedBalanceSheet}), named,
         "\"Tarrow Woodworks LLC\"", true, {"NULL", "-1"}, "EntityFamily"},
        // The code is the account's class: a damaged one turned the salary into an expense.
        {"Accounts.Account_Code", "UPDATE Accounts SET Account_Code = %1 WHERE Entity_No = 1 AND Account_No = 10",
         {"NULL", "''", "'abc'", "1e300", "-1", "99999999", "40000", "20110.5"},
         Runs(kFamily, {kConsolidatedIncome}), stops,
         "account 10 \"Salary - Hollis\" holds", false, {"NULL", "99999999"}, "Accounts"},
        // A month of the ownership table that is gone counts the member at 100 %, as the families' reading of a
        // month without a share has it: named. A share the editor refuses stops the run.
        {"EntityAllocation (the trust's March of 2008)",
         "UPDATE EntityAllocation SET Allocation = %1" + QString(kTrustMarch),
         {"NULL", "''", "!DELETE FROM EntityAllocation" + QString(kTrustMarch),
          "!UPDATE EntityAllocation SET Yr = '2008 '" + QString(kTrustMarch),
          "!UPDATE EntityAllocation SET Mth = 13" + QString(kTrustMarch),
          "!UPDATE EntityAllocation SET Mth = -1" + QString(kTrustMarch),
          "'abc'", "1e300", "-5"},
         Runs(kFamily, {kConsolidatedIncome}), namedOrStops, "\"Tarrow Family Trust\"", false,
         {"NULL", "!UPDATE EntityAllocation SET Mth = 13" + QString(kTrustMarch)}, "EntityAllocation"},
        // The entity's months and option words, and a line of its chart index: a text stops the run with the
        // reader's box naming the column; a number out of range is read as the readers read it, to the sound figures.
        {"Entity.End_Month", "UPDATE Entity SET End_Month = %1 WHERE Entity_No = 1", {"NULL", "'abc'", "13"},
         Runs(kHousehold, {kSummaryIncome}), {Verdict::SoundFigures, Verdict::Stopped}, "End_Month"},
        {"Entity.Active_Month", "UPDATE Entity SET Active_Month = %1 WHERE Entity_No = 1", {"NULL", "'abc'", "13"},
         Runs(kHousehold, {kSummaryIncome}), {Verdict::SoundFigures, Verdict::Stopped}, "Active_Month"},
        // NULL beside the words stored with it at once is named and read as the default.
        {"Entity.Rpt_Opt_ISBS", "UPDATE Entity SET Rpt_Opt_ISBS = %1 WHERE Entity_No = 1", {"NULL", "'abc'"},
         Runs(kHousehold, {kSummaryIncome}), {Verdict::SoundFigures, Verdict::Notice, Verdict::Stopped},
         "Rpt_Opt_ISBS"},
        {"COAIdx.Tax_Code", "UPDATE COAIdx SET Tax_Code = %1 WHERE Entity_No = 1 AND Index_No = 3", {"NULL", "'abc'"},
         Runs(kHousehold, {kSummaryIncome}), {Verdict::SoundFigures, Verdict::Stopped}, "Tax_Code"},
        {"COAIdx.Group_No", "UPDATE COAIdx SET Group_No = %1 WHERE Entity_No = 1 AND Index_No = 3", {"NULL"},
         Runs(kHousehold, {kSummaryIncome}), named, "names group 0, which its groups do not hold"},
        // An account's Start_Date after every year a report can be run for, or its Delete_Date before them, made it
        // inactive in every run (its journal "No entries"): read as no date and named, the sound figures.
        {"Accounts.Start_Date", "UPDATE Accounts SET Start_Date = %1 WHERE Entity_No = 1 AND Account_No = 2",
         {"'9999-12-31'", "'2050-01-01'"}, Runs(kHousehold, {kJournal, kRegister}), named,
         "Account 2 \"First Harbor Checking\" of \"Hollis & Mae Tarrow\" holds", true, {"'9999-12-31'"}, "Accounts"},
        {"Accounts.Delete_Date", "UPDATE Accounts SET Delete_Date = %1 WHERE Entity_No = 1 AND Account_No = 2",
         {"'1949-12-31'", "'1901-06-30'"}, Runs(kHousehold, {kJournal}), named, "in Delete_Date, which is before", true,
         {"'1949-12-31'"}, "Accounts"},
        // A member's number in its membership row, or an ownership row's, that is no entity number (a fraction a
        // reader rounds to another entity's number, NULL, a text): named as stored, never as the entity it rounds to.
        // (A server's integer column holds no fraction: MariaDB rounds 0.5 to 1 on writing.)
        {"EntityFamily.Entity_No", "UPDATE EntityFamily SET Entity_No = %1 WHERE Family_No = 2 AND Entity_No = 2",
         {"0.5", "2.5", "NULL", "'abc'"}, Runs(kFamily, {kConsolidatedIncome}), named,
         "\"Tarrow Family\" holds a member under the number", false, {"NULL"}, "EntityFamily"},
        {"EntityAllocation.Entity_No",
         "UPDATE EntityAllocation SET Entity_No = %1 WHERE Family_No = 2 AND Entity_No = 2",
         {"0.5", "2.5"}, Runs(kFamily, {kConsolidatedIncome}), named,
         "holds shares in the EntityAllocation table under the number"},
        // A whole-number column that holds a text or a number beyond a whole number stops the run with the reader's
        // box, which names the table, the row (its key numbers and name), the column and the value.
        {"Entity.Start_Month (the trust)", "UPDATE Entity SET Start_Month = %1 WHERE Entity_No = 2", {"'abc'", "1e300"},
         Runs(kFamily, {kConsolidatedIncome}), stops,
         "Entity, the row of Entity_No 2 \"Tarrow Family Trust\": Start_Month holds", false, {}, {}, true},
        {"Entity.Entity_Type (the trust)", "UPDATE Entity SET Entity_Type = %1 WHERE Entity_No = 2", {"'abc'", "1e300"},
         Runs(kFamily, {kConsolidatedIncome}), stops,
         "Entity, the row of Entity_No 2 \"Tarrow Family Trust\": Entity_Type holds", false, {}, {}, true},
        {"EntityAllocation.Mth (the trust's March of 2008)", "UPDATE EntityAllocation SET Mth = %1" + QString(kTrustMarch),
         {"'abc'", "1e300"}, Runs(kFamily, {kConsolidatedIncome}), stops,
         "EntityAllocation, the row of Family_No 2, Entity_No 2, Yr \"2008\": Mth holds", false, {}, {}, true},
        {"AccountIdx.Account_No", "UPDATE AccountIdx SET Account_No = %1 WHERE Entity_No = 1 AND Account_No = 2",
         {"'abc'", "1e300"}, Runs(kHousehold, {kSummaryIncome}), stops,
         "AccountIdx, the row of Entity_No 1, Index_No 16: Account_No holds"},
        {"COA.Account_Code", "UPDATE COA SET Account_Code = %1 WHERE Entity_No = 1 AND Group_Name = 'Checking'",
         {"'abc'", "1e300"}, Runs(kHousehold, {kSummaryIncome}), stops,
         "COA, the row of Group_No 3, Entity_No 1 \"Checking\": Account_Code holds"},
        {"Payee.Set_No", "UPDATE Payee SET Set_No = %1 WHERE Entity_No = 1 AND Pay_No = 4", {"'abc'", "1e300"},
         Runs(kHousehold, {{"--group", "9", "--report", "1", "--year-range", "2008,2008"}}), stops,
         "Payee, the row of Pay_No 4, Entity_No 1 \"Meadowlark Grocers\": Set_No holds", false, {}, {}, true},
        // A year of the year list whose Balances rows are all gone opened every account at .00: every group that
        // reads balances names it, through the one check of a run's year.
        {"Balances (the household's 2008)", "%1",
         {"!DELETE FROM Balances WHERE Entity_No = 1 AND Yr = 2008"},
         std::vector<QStringList>{kFamily + kConsolidatedBalanceSheet, kHousehold + kIncome,
                                  kHousehold + kScheduleD, kHousehold + kHoldings, kHousehold + kJournal,
                                  kHousehold + kRegister, kHousehold + kReturn, kHousehold + kAllocation,
                                  kHousehold + kAccounts},
         named, "No balances are stored for 2008 in \"Hollis & Mae Tarrow\"", false,
         {"!DELETE FROM Balances WHERE Entity_No = 1 AND Yr = 2008"}, "Balances"},
    };
}

// The three kinds the sweep above leaves out, over the tables a report reads: NULL in every column a report reads
// (beside texts and numbers out of range), a row deleted, and a second copy of a row under the same key with other
// contents (a table that lost its key). Each judged as above; the text a notice or box must hold is not fixed here
// (a generic sweep: any notice or stopping box that comes with other figures is taken; silence never is).
const QStringList kSummaryBalanceSheet = {"--group", "2", "--report", "11", "--month-year", "12,2008,2008"};
const QStringList kTrialBalance = {"--group", "6", "--report", "9", "--period", "1,2008,12,2008"};

// A table rebuilt without its key, then given a second copy of the rows `where` picks with `change` applied.
QString SecondCopy(const QString& table, const QString& where, const QString& change) {
    return "CREATE TABLE sweep_copy AS SELECT * FROM " + table + ";\n"
           "INSERT INTO sweep_copy SELECT * FROM " + table + " WHERE " + where + ";\n"
           "UPDATE sweep_copy SET " + change + " WHERE rowid = (SELECT MAX(rowid) FROM sweep_copy);\n"
           "DROP TABLE " + table + ";\n"
           "ALTER TABLE sweep_copy RENAME TO " + table;
}

std::vector<Column> KindsColumns() {
    const std::set<Verdict> any = {Verdict::SoundFigures, Verdict::Notice, Verdict::Stopped};
    const QString checking = " WHERE Entity_No = 1 AND Account_No = 2 AND Yr = 2008";
    const QString holding = " WHERE Entity_No = 1 AND Account_No = 42 AND Yr = 2008";
    const QString transaction = " WHERE Entity_No = 1 AND Yr = 2008 AND Trans_No = 200";
    const QString line = transaction + " AND Line_No = 1";
    const std::vector<QStringList> balanceRuns{kHousehold + kSummaryBalanceSheet, kHousehold + kIncome,
                                               kHousehold + kRegister, kFamily + kConsolidatedBalanceSheet};
    const std::vector<QStringList> transactionRuns{kHousehold + kJournal, kHousehold + kTrialBalance};
    std::vector<Column> list;
    const auto nulls = [&](const QString& table, const QString& where, std::initializer_list<const char*> columns,
                           const std::vector<QStringList>& runs) {
        for (const char* column : columns)
            list.push_back({"NULL", "UPDATE " + table + " SET " + QString(column) + " = %1" + where, {"NULL"}, runs,
                            any, "", false, {}, table});
    };
    nulls("Balances", checking,
          {"Payment", "Balance0", "Balance6", "Balance11", "Balance12", "Budget6", "Budget12"},
          balanceRuns);
    nulls("Transactions", transaction,
          {"Amount", "Mth", "Status", "Account_No", "Journal_No", "Dis_No", "Pay_No", "Check_No"},
          transactionRuns);
    nulls("Distributions", line, {"Amount", "Account_No", "Dis_Ptr"}, transactionRuns);
    nulls("Accounts", " WHERE Entity_No = 1 AND Account_No = 2",
          {"Account_Name", "Account_Class", "Cash_Flow", "Format_Type"},
          {kHousehold + kSummaryBalanceSheet, kHousehold + kIncome});
    nulls("Accounts", " WHERE Entity_No = 1 AND Account_No = 42", {"Format_Type", "Price", "Qty"},
          {kHousehold + kHoldings, kHousehold + kReturn});
    // A holding's 12-month series (Palmer Foods, a stock): only a holding keeps them, and the holdings reports and
    // the basis balance sheet read them (an account that is no holding may hold NULL there).
    nulls("Balances", holding, {"Cost12", "Tax12", "Qty12", "Price12"},
          {kHousehold + kHoldings,
           kHousehold + QStringList{"--group", "2", "--report", "17", "--month-year", "12,2008,2008"}});
    // The decimal places of percentages, each beside the option words stored with it at once.
    nulls("Entity", " WHERE Entity_No = 1", {"Rpt_Opt_ROIPercentNo"}, {kHousehold + kReturn});
    nulls("Entity", " WHERE Entity_No = 1", {"Rpt_Opt_IS_PercentNo"},
          {kHousehold + QStringList{"--group", "1", "--report", "6", "--month-year", "12,2008,2008"}});
    nulls("Entity", " WHERE Entity_No = 1", {"Rpt_Opt_AllocPercentNo"}, {kHousehold + kAllocation});
    nulls("Entity", " WHERE Entity_No = 1", {"Year_List", "Start_Month"}, {kHousehold + kSummaryBalanceSheet});
    nulls("EntityFamily", " WHERE Family_No = 2 AND Entity_No = 3", {"Family_No", "Entity_No"},
          {kFamily + kConsolidatedIncome});
    const auto gone = [&](const QString& table, const QString& where, const std::vector<QStringList>& runs) {
        list.push_back({"a row deleted", "%1", {"!DELETE FROM " + table + where}, runs, any, "", false, {}, table});
    };
    gone("Balances", checking, balanceRuns);
    // A split's row (transaction 200, a mortgage payment of two lines) deleted with its lines left.
    gone("Transactions", transaction, transactionRuns);
    gone("Distributions", line, transactionRuns);
    // A payee deleted under its transactions, in the reports that show payee names: the grocer of the credit card's
    // charges (Transactions by Account, the payees' listing and summary, the transactions' listing) and the broker of
    // the brokerage account's flows (the return's detail).
    gone("Payee", " WHERE Entity_No = 1 AND Pay_No = 4",
         {kHousehold + QStringList{"--group", "6", "--report", "8", "--account", "Harbor Visa", "--period",
                                   "1,2008,12,2008"},
          kHousehold + QStringList{"--group", "7", "--report", "18", "--period", "1,2008,12,2008"},
          kHousehold + QStringList{"--group", "12", "--report", "1", "--year-range", "2008,2008"}});
    gone("Payee", " WHERE Entity_No = 1 AND Pay_No = 11",
         {kHousehold + QStringList{"--group", "10", "--report", "2", "--period", "1,2008,12,2008"}});
    gone("Accounts", " WHERE Entity_No = 1 AND Account_No = 2", {kHousehold + kSummaryBalanceSheet});
    gone("EntityFamily", " WHERE Family_No = 2 AND Entity_No = 3", {kFamily + kConsolidatedIncome});
    gone("COA", " WHERE Entity_No = 1 AND Group_No = (SELECT MIN(Group_No) FROM COA WHERE Entity_No = 1)",
         {kHousehold + kSummaryBalanceSheet});
    const auto twice = [&](const QString& table, const QString& where, const QString& change,
                           const std::vector<QStringList>& runs) {
        list.push_back({"a second copy", "%1", {"!" + SecondCopy(table, where.mid(7), change)}, runs, any, "", false,
                        {}, table});
    };
    twice("Balances", checking, "Balance12 = Balance12 + 1000", balanceRuns);
    twice("Transactions", transaction, "Amount = Amount + 1000", transactionRuns);
    twice("Distributions", line, "Amount = Amount + 1000", transactionRuns);
    twice("Accounts", " WHERE Entity_No = 1 AND Account_No = 2", "Account_Name = 'Other Checking'",
          {kHousehold + kSummaryBalanceSheet});
    twice("EntityAllocation", " WHERE Family_No = 2 AND Entity_No = 3 AND Yr = '2008' AND Mth = 12",
          "Allocation = 10", {kFamily + kConsolidatedIncome});
    return list;
}

QString Statement(const Column& c, const QString& value) {
    return value.startsWith('!') ? value.mid(1) : QString(c.statement).arg(value);
}

QString Key(const QStringList& run) { return run.join('\x1f'); }

// The runs of every column on one set of books: `books` makes a damaged copy and gives its program folder (empty
// with the error when the damage did not go in), `valuesOf` the values a column is damaged with there.
// A sound run shows no box, or with `soundNotice` one notice that holds that text.
class Sweep {
public:
    Sweep(QString home, QString windows, QString soundNotice = {})
        : home_(std::move(home)), windows_(std::move(windows)), soundNotice_(std::move(soundNotice)) {}

    void runSound(const std::vector<Column>& columns) {
        std::vector<QStringList> runs;
        for (const Column& c : columns)
            for (const QStringList& run : c.runs)
                if (std::find(runs.begin(), runs.end(), run) == runs.end()) runs.push_back(run);
        const std::vector<RunOutcome> outcomes = RunReports(ORBISK_REPORT_RUNNER, home_, windows_, runs);
        for (size_t i = 0; i < runs.size(); ++i) {
            SCOPED_TRACE(runs[i].join(' ').toStdString());
            ASSERT_TRUE(outcomes[i].finished);
            ASSERT_EQ(outcomes[i].exitCode, 0) << outcomes[i].err.toStdString();
            if (soundNotice_.isEmpty()) {
                ASSERT_EQ(outcomes[i].boxes(), QStringList()) << outcomes[i].err.toStdString();
            } else {
                ASSERT_EQ(outcomes[i].boxes().size(), 1) << outcomes[i].err.toStdString();
                ASSERT_TRUE(testsupport::damage_sweep::IsNoticeBox(outcomes[i].boxes().front()) &&
                            outcomes[i].boxes().front().contains(soundNotice_))
                    << outcomes[i].err.toStdString();
            }
            ASSERT_TRUE(outcomes[i].hasFigures());
            sound_[Key(runs[i])] = outcomes[i];
        }
    }

    // Judges the damaged runs; home and windows are the damaged copy's folders.
    void judge(const Column& c, const QString& value, const QString& home, const QString& windows) {
        SCOPED_TRACE(std::string(c.name) + " = " + value.toStdString());
        const std::vector<RunOutcome> outcomes = RunReports(ORBISK_REPORT_RUNNER, home, windows, c.runs);
        for (size_t i = 0; i < outcomes.size(); ++i) {
            const RunOutcome& o = outcomes[i];
            SCOPED_TRACE(c.runs[i].join(' ').toStdString());
            const RunOutcome& sound = sound_.at(Key(c.runs[i]));
            const Verdict v = Judge(o, sound, c.mention);
            EXPECT_TRUE(c.allowed.count(v)) << VerdictName(v) << "\nexit " << o.exitCode << "\n"
                                            << o.err.toStdString() << o.out.left(2000).toStdString();
            if (v == Verdict::Notice && c.soundFiguresWithNotice) {
                EXPECT_EQ(o.out.toStdString(), sound.out.toStdString());
            }
            if (v == Verdict::Stopped && !c.stopsAfterRows) {
                EXPECT_FALSE(o.hasFigures()) << o.out.toStdString();
            }
        }
    }

private:
    QString home_, windows_, soundNotice_;
    std::map<QString, RunOutcome> sound_;
};

class DamageSweepEntity : public testing::Test {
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

QTemporaryDir* DamageSweepEntity::pristine_ = nullptr;

TEST_F(DamageSweepEntity, EachDamagedValueGivesTheSoundFiguresOrIsNamed) {
    const std::vector<Column> columns = Columns();
    Sweep sweep(home(), windows());
    sweep.runSound(columns);
    if (HasFatalFailure()) return;
    for (const Column& c : columns)
        for (const QString& value : c.values) {
            BooksCopy copy(home(), windows(), books::kSampleBooksFile);
            const QString error = copy.damage(Statement(c, value));
            ASSERT_EQ(error.toStdString(), "") << c.name;
            sweep.judge(c, value, copy.home(), copy.windows());
        }
}

TEST_F(DamageSweepEntity, NullsRowsGoneAndSecondCopiesGiveTheSoundFiguresOrAreNamed) {
    const std::vector<Column> columns = KindsColumns();
    Sweep sweep(home(), windows());
    sweep.runSound(columns);
    if (HasFatalFailure()) return;
    for (const Column& c : columns)
        for (const QString& value : c.values) {
            BooksCopy copy(home(), windows(), books::kSampleBooksFile);
            const QString error = copy.damage(Statement(c, value));
            ASSERT_EQ(error.toStdString(), "") << c.name << " " << Statement(c, value).toStdString();
            sweep.judge(c, Statement(c, value), copy.home(), copy.windows());
        }
}

// The second family of the tests' fixtures (tests/support/SecondFamily.h), whose sound runs name its ownership not
// set: the trust's calendar (a July year), a month of the trust's ownership in the year the run's months reach back
// into (its 2007-2008, whose month 9 is March 2008), and the order of the family's first member, in the family's
// statements with a column for each month. A calendar without its year is read as the year list's (the sound figures).
TEST_F(DamageSweepEntity, TheSecondFamilysCalendarOwnershipAndOrderGiveTheSoundFiguresOrAreNamed) {
    QTemporaryDir pristine;
    const QString home = QDir(pristine.path()).filePath("home"), windowsFolder = QDir(pristine.path()).filePath("windows");
    books::SetUpProgramFolder(home, windowsFolder);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "second_family_sweep");
        db.setDatabaseName(QDir(home).filePath(books::kSampleBooksFile));
        QString error;
        ASSERT_TRUE(db.open() && test_support::AddSecondFamily(db, &error)) << error.toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase("second_family_sweep");
    const QStringList family = {"--family", test_support::kSecondFamily};
    const QStringList monthly = {"--group", "1", "--report", "8", "--month-year", "12,2008,2008"};
    const QStringList balances = {"--group", "2", "--report", "8", "--month-year", "12,2008,2008"};
    const std::vector<QStringList> runs = {family + monthly, family + balances};
    const QString trustMarch = " WHERE Family_No = 3 AND Yr = '2007-2008' AND Mth = 9 AND Entity_No = (SELECT "
                               "Entity_No FROM Entity WHERE Entity_Name = 'Tarrow Family Trust')";
    const std::set<Verdict> namedOrStops = {Verdict::Notice, Verdict::Stopped};
    const std::vector<Column> columns = {
        {"Entity.Calendar (the trust's)",
         "UPDATE Entity SET Calendar = %1 WHERE Entity_Name = 'Tarrow Family Trust'",
         {"NULL", "'xyz'", "'JulAugSepOctNovDecJanFebMarAprMayJun'", "'JulJulJulJulJulJulJulJulJulJulJulJul2008'"},
         runs, {Verdict::Stopped, Verdict::SoundFigures}, "The calendar of \"Tarrow Family Trust\" holds"},
        {"EntityAllocation (the trust's March of 2008)", "UPDATE EntityAllocation SET Allocation = %1" + trustMarch,
         {"NULL", "''", "'abc'", "-5", "1e300", "!DELETE FROM EntityAllocation" + trustMarch,
          "!UPDATE EntityAllocation SET Mth = 13" + trustMarch},
         runs, namedOrStops, "2007-2008, March"},
        {"EntityFamily.Entity_Order (the business's)",
         "UPDATE EntityFamily SET Entity_Order = %1 WHERE Family_No = 3 AND Entity_Order = 1",
         {"NULL", "'abc'", "0.5"}, runs, {Verdict::Notice}, "it is reported after the members in their stored order"},
    };
    Sweep sweep(home, windowsFolder, "holds no ownership of \"Tarrow Family Trust\" for 2008-2009");
    sweep.runSound(columns);
    if (HasFatalFailure()) return;
    for (const Column& c : columns)
        for (const QString& value : c.values) {
            BooksCopy copy(home, windowsFolder, books::kSampleBooksFile);
            const QString error = copy.damage(Statement(c, value));
            ASSERT_EQ(error.toStdString(), "") << c.name;
            sweep.judge(c, value, copy.home(), copy.windows());
        }
}

// The same damage on the sample books in a MariaDB database, filled once: each damage goes in, its runs are judged,
// and the table it changed is put back from a copy kept on the server.
TEST_F(DamageSweepEntity, OnMariaDb) {
    const testsupport::MariaDbServer server = testsupport::ConfiguredMariaDb();
    if (server.port == 0) {
        if (testsupport::MariaDbRequired()) FAIL() << "MariaDB required";
        GTEST_SKIP() << "no MariaDB test server";
    }
    testsupport::MariaDbDatabase maria;
    ASSERT_TRUE(maria.ok()) << maria.error().toStdString();
    books::BookTarget target;
    target.host = server.host;
    target.port = server.port;
    target.database = maria.name();
    const QString name = "sweep_" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = books::CreateFreshDatabase(target, name);
        books::WriteSampleBooks(db);
        // A folder of its own (private, as a runtime folder must be): the program folder's settings files beside a
        // qxsql.ini for the server, and a copy of the Windows folder.
        QTemporaryDir dir;
        const QString home = dir.filePath("home"), windowsCopy = dir.filePath("windows");
        QDir().mkpath(home);
        QDir().mkpath(windowsCopy);
        for (const QFileInfo& f : QDir(DamageSweepEntity::home()).entryInfoList(QDir::Files))
            if (f.fileName() != "qxsql.ini" && f.fileName() != books::kSampleBooksFile)
                QFile::copy(f.filePath(), QDir(home).filePath(f.fileName()));
        for (const QFileInfo& f : QDir(windows()).entryInfoList(QDir::Files))
            QFile::copy(f.filePath(), QDir(windowsCopy).filePath(f.fileName()));
        QFile ini(QDir(home).filePath("qxsql.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[SQL]\r\nConnect=" + maria.connectString().toUtf8() + "\r\nDBType=MYSQL\r\n");
        ini.close();
        std::vector<Column> columns = Columns();
        for (Column& c : columns) c.runs.resize(1);  // one report a column is enough to see the typed reading
        Sweep sweep(home, windowsCopy);
        sweep.runSound(columns);
        if (HasFatalFailure()) return;
        for (const Column& c : columns)
            for (const QString& value : c.mariaDbValues) {
                books::Exec(db, "CREATE TABLE sweep_kept AS SELECT * FROM `" + c.table + "`");
                QSqlQuery q(db);
                ASSERT_TRUE(q.exec(Statement(c, value))) << q.lastError().text().toStdString();
                ASSERT_GT(q.numRowsAffected(), 0) << Statement(c, value).toStdString();
                sweep.judge(c, value, home, windowsCopy);
                books::Exec(db, "DELETE FROM `" + c.table + "`");
                books::Exec(db, "INSERT INTO `" + c.table + "` SELECT * FROM sweep_kept");
                books::Exec(db, "DROP TABLE sweep_kept");
            }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

}  // namespace
