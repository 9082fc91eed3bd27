// The damage sweep of the columns that holdings, allocation, return and transaction reports read: copies of the sample
// books, each with one stored value damaged (NULL, an empty text, a text, 1e300, a negative number, a value out of
// range, or a row given twice), each run through the orbisk-report-runner program as the selection window runs a
// report, for a report or two that read the column. Every run must end (not hang) with
//   - the sound books' figures (exit 0, no box), or
//   - figures and one box after the run, the run's notice, naming the damage (exit 0), or
//   - a box naming the damage and an exit code that is not 0 (no complete report);
// never with other figures and no word. Figures are compared as the numbers of the report (a valuation mark or a
// heading's text may differ where a value is read as the valuation rules read a missing one).
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <map>
#include <memory>
#include <vector>

#include "generator/ProgramFolder.h"
#include "support/DamageSweepBooks.h"

namespace {

constexpr int kWaitMs = testsupport::damage_sweep::kSweepRunLimitMs;
constexpr size_t kParallel = 4;

const QStringList kEntity = {"--entity", "Hollis & Mae Tarrow"};
const QStringList kFamily = {"--family", "Tarrow Family"};

// The reports of the sweep (December 2008, as the remembered ranges are; given all the same).
const QStringList kHoldings = kEntity + QStringList{"--group", "4", "--report", "16", "--month-year", "12,2008,2008"};
const QStringList kAllocation = kFamily + QStringList{"--group", "11", "--report", "7", "--month-year", "12,2008,2008"};
const QStringList kCashFlowReturn =
    kEntity + QStringList{"--group", "10", "--report", "19", "--period", "1,2008,12,2008"};
const QStringList kTrialBalance = kEntity + QStringList{"--group", "6", "--report", "9", "--period", "1,2008,12,2008"};
const QStringList kJournal =
    kEntity + QStringList{"--group", "5", "--report", "1", "--journal-kind", "1", "--period", "1,2008,12,2008"};

const char* const kNotice = "The books are damaged where this report read them:";

struct Outcome : testsupport::damage_sweep::RunOutcome {
    // The numbers of the report, in order: what a reader adds up.
    QStringList figures() const {
        static const QRegularExpression number("-?\\(?[0-9][0-9,]*(\\.[0-9]+)?\\)?%?|-?\\.[0-9]+%?");
        QStringList found;
        for (auto it = number.globalMatch(out); it.hasNext();) found << it.next().captured();
        return found;
    }
};

// One program folder with a copy of the sample books.
class BooksCopy {
public:
    BooksCopy(const QString& pristineHome, const QString& pristineWindows) {
        home_ = QDir(dir_.path()).filePath("home");
        windows_ = QDir(dir_.path()).filePath("windows");
        copyFolder(pristineHome, home_);
        copyFolder(pristineWindows, windows_);
        books::WriteConnectionFile(QDir(home_).filePath("qxsql.ini"), books());
    }
    QString home() const { return home_; }
    QString windows() const { return windows_; }
    QString books() const { return QDir(home_).filePath(books::kSampleBooksFile); }

    // Statements separated by ";\n"; the error, or "" when they went in and each UPDATE changed a row.
    QString damage(const QString& sql) const {
        const QString name = "sweep_" + QUuid::createUuid().toString(QUuid::WithoutBraces);
        QString error;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
            db.setDatabaseName(books());
            if (!db.open()) error = db.lastError().text();
            for (const QString& statement : sql.split(";\n")) {
                if (!error.isEmpty()) break;
                QSqlQuery q(db);
                if (!q.exec(statement)) error = q.lastError().text() + " in " + statement;
                else if (statement.trimmed().startsWith("UPDATE") && q.numRowsAffected() < 1)
                    error = "no row changed by " + statement;
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return error;
    }

private:
    static void copyFolder(const QString& from, const QString& to) {
        QDir().mkpath(to);
        for (const QFileInfo& f : QDir(from).entryInfoList(QDir::Files))
            QFile::copy(f.filePath(), QDir(to).filePath(f.fileName()));
    }
    QTemporaryDir dir_;
    QString home_, windows_;
};

struct Job {
    const BooksCopy* copy;
    QStringList report;
};

// Runs the jobs, kParallel at a time, each allowed kWaitMs from its start.
std::vector<Outcome> RunAll(const std::vector<Job>& jobs) {
    std::vector<testsupport::damage_sweep::SweepRun> runs;
    for (const Job& job : jobs) runs.push_back({job.copy->home(), job.copy->windows(), job.report});
    std::vector<Outcome> results;
    for (auto& outcome : testsupport::damage_sweep::RunSweep(ORBISK_REPORT_RUNNER, runs, kWaitMs, kParallel))
        results.push_back(Outcome{std::move(outcome)});
    return results;
}

// One damaged value: the statement that stores it, the reports that read it, and the words a notice or a box names
// it by (one of them: the reader's box names the column, the notice the account or the transaction).
struct Damage {
    QString name;
    QString sql;
    std::vector<QStringList> reports;
    QStringList named;
};

// The rows the damages address, by name, so that a change of the sample's numbering does not move them.
const QString kHousehold = "Entity_No = (SELECT Entity_No FROM Entity WHERE Entity_Name = 'Hollis & Mae Tarrow')";
QString AccountOf(const QString& name) {
    return "Account_No = (SELECT Account_No FROM Accounts WHERE " + kHousehold + " AND Account_Name = '" + name + "')";
}

// The holding whose price and quantity are damaged, and the lot whose format and acquisition date are.
const QString kPricedHolding = "Palmer Foods";
const QString kLot = "Palmer Foods";
// The first 2008 transaction of the household that moves money into its brokerage account (a flow of the returns),
// and the split whose lines are given twice.
const QString kFlowTransaction =
    "Trans_No = (SELECT MIN(t.Trans_No) FROM Transactions t JOIN Accounts a ON a.Entity_No = t.Entity_No AND "
    "a.Account_No = t.Account_No WHERE t." + kHousehold + " AND t.Yr = 2008 AND t.Status <> 0 AND a.Account_Name = "
    "'Brenner Brokerage Cash')";

// The first 2008 split of the household with a line to Mortgage Interest (a check of the mortgage payment).
const QString kSplitTransaction =
    "Trans_No = (SELECT MIN(d.Trans_No) FROM Distributions d JOIN Accounts a ON a.Entity_No = d.Entity_No AND "
    "a.Account_No = d.Account_No WHERE d." + kHousehold + " AND d.Yr = 2008 AND a.Account_Name = 'Mortgage Interest')";

std::vector<Damage> Damages() {
    std::vector<Damage> list;
    const auto add = [&](const QString& name, const QString& sql, std::vector<QStringList> reports,
                         QStringList named) { list.push_back({name, sql, std::move(reports), std::move(named)}); };
    // The ways a stored number can be damaged, each as the SQL value stored.
    struct Way {
        const char* name;
        QString value;
    };
    const std::vector<Way> numberWays = {
        {"NULL", "NULL"}, {"empty", "''"}, {"a text", "'abc'"}, {"1e300", "1e300"}, {"negative", "-%1"}};
    const QString holding = kHousehold + " AND " + AccountOf(kPricedHolding) + " AND Yr = 2008";
    for (const char* column : {"Price12", "Qty12"})
        for (const Way& w : numberWays) {
            const QString value = w.value.contains("%1") ? w.value.arg(column) : w.value;
            add(QString("Balances.%1 %2").arg(column, w.name),
                QString("UPDATE Balances SET %1 = %2 WHERE %3").arg(column, value, holding),
                {kHoldings, kAllocation}, {column, kPricedHolding});
        }
    for (const char* column : {"Balance12", "Cost12", "Tax12", "Payment"})
        for (const Way& w : {numberWays[2], numberWays[3]})
            add(QString("Balances.%1 %2").arg(column, w.name),
                QString("UPDATE Balances SET %1 = %2 WHERE %3").arg(column, w.value, holding), {kHoldings},
                {column});
    for (const Way& w : {Way{"a text", "'abc'"}, Way{"a date in 2031", "'2031-01-16'"}})
        add(QString("Balances.Eval_Date12 %1").arg(w.name),
            QString("UPDATE Balances SET Eval_Date12 = %1 WHERE %2").arg(w.value, holding), {kHoldings},
            {kPricedHolding});
    // The lot's own row. (A NULL format type is no damage: it is how the books keep an account of no format.)
    const QString lot = kHousehold + " AND " + AccountOf(kLot);
    for (const Way& w : {Way{"empty", "''"}, Way{"a text", "'abc'"}, Way{"999", "999"}, Way{"-1", "-1"},
                         Way{"2.5", "2.5"}})
        add(QString("Accounts.Format_Type %1").arg(w.name),
            QString("UPDATE Accounts SET Format_Type = %1 WHERE %2").arg(w.value, lot), {kHoldings, kAllocation},
            {"format type"});
    for (const Way& w : {Way{"a date in 2031", "'2031-01-16'"}, Way{"a text", "'abc'"}, Way{"a number", "39463"}})
        add(QString("Accounts.Date_Acquired %1").arg(w.name),
            QString("UPDATE Accounts SET Date_Acquired = %1 WHERE %2").arg(w.value, lot), {kHoldings, kAllocation},
            {kLot});
    for (const Way& w : {Way{"a text", "'abc'"}, Way{"a date in 2031", "'2031-01-16'"}})
        add(QString("Accounts.Date_Sold %1").arg(w.name),
            QString("UPDATE Accounts SET Date_Sold = %1 WHERE %2").arg(w.value, lot), {kHoldings}, {kLot});
    // Numbers of the row that no holdings report shows or adds (the last check number, the check form): any reading
    // of them must leave the figures as they are.
    for (const char* column : {"Last_Check_No", "Form_No"})
        for (const Way& w : {numberWays[2], numberWays[3]})
            add(QString("Accounts.%1 %2").arg(column, w.name),
                QString("UPDATE Accounts SET %1 = %2 WHERE %3").arg(column, w.value, lot), {kHoldings}, {column});
    for (const char* column : {"Price", "Qty", "Cost_Basis", "Tax_Basis"})
        for (const Way& w : {numberWays[2], numberWays[3]})
            add(QString("Accounts.%1 %2").arg(column, w.name),
                QString("UPDATE Accounts SET %1 = %2 WHERE %3").arg(column, w.value, lot), {kHoldings},
                {column});
    // Transactions.
    const QString flow = kHousehold + " AND Yr = 2008 AND " + kFlowTransaction;
    const QString split = kHousehold + " AND Yr = 2008 AND " + kSplitTransaction;
    for (const Way& w : {Way{"in 2031", "'2031-01-16'"}, Way{"in 2007", "'2007-01-16'"}})
        add(QString("Transactions.Trans_Date %1").arg(w.name),
            QString("UPDATE Transactions SET Trans_Date = %1 WHERE %2").arg(w.value, flow),
            {kCashFlowReturn, kJournal}, {"outside the year it is posted in"});
    for (const Way& w : {Way{"13", "13"}, Way{"0", "0"}, Way{"NULL", "NULL"}, Way{"a text", "'abc'"}})
        add(QString("Transactions.Mth %1").arg(w.name),
            QString("UPDATE Transactions SET Mth = %1 WHERE %2").arg(w.value, flow), {kCashFlowReturn, kJournal},
            {"is posted in month"});
    for (const Way& w : {numberWays[2], numberWays[3]})
        add(QString("Transactions.Amount %1").arg(w.name),
            QString("UPDATE Transactions SET Amount = %1 WHERE %2").arg(w.value, flow), {kCashFlowReturn, kJournal},
            {"Amount"});
    for (const Way& w : {numberWays[2], numberWays[3]})
        add(QString("Distributions.Amount %1").arg(w.name),
            QString("UPDATE Distributions SET Amount = %1 WHERE %2 AND Line_No = 1").arg(w.value, split),
            {kCashFlowReturn, kTrialBalance}, {"Amount"});
    // A status the program does not know: no status (NULL, empty) reads as 0, which the reports leave out; a number
    // outside 0 to 15 as 2; a fraction as its nearest whole number; a text stops the readers with their box.
    for (const Way& w : {numberWays[0], numberWays[1], numberWays[2], numberWays[3], Way{"16", "16"}, Way{"-1", "-1"},
                         Way{"2.5", "2.5"}})
        add(QString("Transactions.Status %1").arg(w.name),
            QString("UPDATE Transactions SET Status = %1 WHERE %2").arg(w.value, flow),
            w.value == "NULL" ? std::vector<QStringList>{kCashFlowReturn, kJournal} : std::vector<QStringList>{kJournal},
            {"the status", "Status"});
    // What a transaction leads to: its account, the account it was entered in (its journal), the head of its lines.
    // NULL reads as account 0, Net Worth, an account every entity has. (A number of no account as a transaction's or
    // a line's account is told by the readers' own box, "not in index", which this sweep does not take for a name.)
    const std::vector<Way> accountWays = {numberWays[0], numberWays[1], numberWays[2]};
    for (const char* column : {"Account_No", "Journal_No"})
        for (const Way& w : QString(column) == "Journal_No" ? std::vector<Way>{numberWays[0], Way{"-5", "-5"},
                                                                             Way{"99999", "99999"}}
                                                            : accountWays)
            add(QString("Transactions.%1 %2").arg(column, w.name),
                QString("UPDATE Transactions SET %1 = %2 WHERE %3").arg(column, w.value, flow),
                {QString(column) == "Account_No" ? kTrialBalance : kJournal}, {"no account of the entity", column});
    for (const Way& w : {Way{"-5", "-5"}, Way{"99999", "99999"}})
        add(QString("Transactions.Dis_No %1 (no lines)").arg(w.name),
            QString("UPDATE Transactions SET Dis_No = %1 WHERE %2").arg(w.value, flow), {kCashFlowReturn},
            {"holds no line 1"});
    // The readers take a split's lines by its number, whatever its mark says: the sound figures.
    add("Transactions.Dis_No NULL (a split)",
        QString("UPDATE Transactions SET Dis_No = NULL WHERE %1").arg(split), {kTrialBalance, kJournal}, {"Dis_No"});
    // A line's account, its number and the mark of the line after it (which the readers of lines by number pass over).
    for (const Way& w : accountWays)
        add(QString("Distributions.Account_No %1").arg(w.name),
            QString("UPDATE Distributions SET Account_No = %1 WHERE %2 AND Line_No = 1").arg(w.value, split),
            {kTrialBalance}, {"no account of the entity", "Account_No"});
    for (const Way& w : {numberWays[2], Way{"-5", "-5"}, Way{"99999", "99999"}, Way{"1.5", "1.5"}})
        add(QString("Distributions.Line_No %1").arg(w.name),
            QString("UPDATE Distributions SET Line_No = %1 WHERE %2 AND Line_No = 1").arg(w.value, split),
            {w.value == "-5" ? kTrialBalance : kJournal}, {"holds no line 1"});
    add("Distributions.Dis_Ptr of the last line 99999",
        QString("UPDATE Distributions SET Dis_Ptr = 99999 WHERE %1 AND Line_No = (SELECT MAX(Line_No) FROM "
                "Distributions WHERE %1)").arg(split),
        {kTrialBalance, kJournal}, {"Dis_Ptr"});
    // The other months of the Balances row are read by the one reader of a stored amount or number.
    for (const char* column : {"Balance0", "Balance6", "Budget6", "Cost0", "Qty0", "Price0"})
        for (const Way& w : {QString(column).endsWith('0') ? numberWays[2] : numberWays[3]})
            add(QString("Balances.%1 %2").arg(column, w.name),
                QString("UPDATE Balances SET %1 = %2 WHERE %3").arg(column, w.value, holding), {kHoldings},
                {column});
    // Tables that lost their key hold a transaction, or its lines, twice.
    add("Transactions and Distributions rows given twice",
        "CREATE TABLE t2 AS SELECT * FROM Transactions;\n"
        "INSERT INTO t2 SELECT * FROM Transactions WHERE " + split + ";\n"
        "DROP TABLE Transactions;\n"
        "ALTER TABLE t2 RENAME TO Transactions;\n"
        "CREATE TABLE d2 AS SELECT * FROM Distributions;\n"
        "INSERT INTO d2 SELECT * FROM Distributions WHERE " + kHousehold + " AND Yr = 2008 AND Trans_No IN (SELECT "
        "Trans_No FROM Transactions WHERE " + split + ");\n"
        "DROP TABLE Distributions;\n"
        "ALTER TABLE d2 RENAME TO Distributions",
        {kTrialBalance, kJournal, kCashFlowReturn}, {"rows of the"});
    return list;
}

class DamageSweepHoldings : public testing::Test {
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

QTemporaryDir* DamageSweepHoldings::pristine_ = nullptr;

TEST_F(DamageSweepHoldings, EveryDamagedValueGivesTheSoundFiguresOrIsNamed) {
    QElapsedTimer clock;
    clock.start();
    const std::vector<Damage> damages = Damages();
    // The sound runs first, on a copy of their own.
    BooksCopy sound(home(), windows());
    std::vector<QStringList> reports;
    for (const Damage& d : damages)
        for (const QStringList& r : d.reports)
            if (std::find(reports.begin(), reports.end(), r) == reports.end()) reports.push_back(r);
    std::vector<Job> jobs;
    for (const QStringList& r : reports) jobs.push_back({&sound, r});
    const std::vector<Outcome> soundOutcomes = RunAll(jobs);
    std::map<QString, Outcome> soundOf;
    for (size_t i = 0; i < reports.size(); ++i) {
        const Outcome& o = soundOutcomes[i];
        ASSERT_TRUE(o.finished && o.exitCode == 0 && o.boxes().isEmpty())
            << reports[i].join(' ').toStdString() << "\n" << o.err.toStdString();
        soundOf[reports[i].join(' ')] = o;
    }
    // Every damaged copy, then all their runs at once.
    std::vector<std::unique_ptr<BooksCopy>> copies;
    jobs.clear();
    std::vector<const Damage*> jobDamage;
    for (const Damage& d : damages) {
        copies.push_back(std::make_unique<BooksCopy>(home(), windows()));
        const QString error = copies.back()->damage(d.sql);
        ASSERT_EQ(error.toStdString(), "") << d.name.toStdString();
        for (const QStringList& r : d.reports) {
            jobs.push_back({copies.back().get(), r});
            jobDamage.push_back(&d);
        }
    }
    const std::vector<Outcome> outcomes = RunAll(jobs);
    for (size_t i = 0; i < jobs.size(); ++i) {
        const Damage& d = *jobDamage[i];
        const Outcome& o = outcomes[i];
        const QString report = jobs[i].report.join(' ');
        SCOPED_TRACE((d.name + " / " + report).toStdString());
        // Each run is judged on its own: one that fails does not hide the verdicts of the others.
        if (!o.finished) {
            ADD_FAILURE() << "no end within the time limit";
            continue;
        }
        const QStringList boxes = o.boxes();
        const Outcome& s = soundOf.at(report);
        auto names = [&](const QString& box) {
            for (const QString& word : d.named)
                if (box.contains(word)) return true;
            return false;
        };
        if (o.exitCode == 0 && boxes.isEmpty()) {
            EXPECT_EQ(o.figures(), s.figures()) << "other figures and no word\n" << o.out.toStdString();
        } else if (o.exitCode == 0) {
            if (boxes.size() != 1) {
                ADD_FAILURE() << boxes.size() << " boxes where one, the run's notice, names the damage\n"
                              << o.err.toStdString();
                continue;
            }
            EXPECT_TRUE(boxes[0].startsWith(kNotice)) << boxes[0].toStdString();
            EXPECT_TRUE(names(boxes[0])) << "the notice does not name the damage: " << boxes[0].toStdString();
        } else {
            EXPECT_NE(o.exitCode, 0);
            if (boxes.isEmpty()) {
                ADD_FAILURE() << "exit " << o.exitCode << " without a box\n" << o.err.toStdString();
                continue;
            }
            EXPECT_TRUE(names(boxes[0])) << "the box does not name the damage: " << boxes[0].toStdString();
        }
    }
    RecordProperty("seconds", QString::number(clock.elapsed() / 1000.0).toStdString());
}

}  // namespace
