// The damage sweep on both back-ends: the same damage, made by the same statement, in the sample books kept in an
// SQLite file and in the same books written into a MariaDB database, run through the report runner on the reports
// that read it. Each run is judged against its own back-end's sound run (support/DamageSweepBooks.h): the sound
// figures, or figures with the run's notice naming the damage, or a box naming it and an exit code that is not 0;
// and the two back-ends must say the same: the same exit code and the same boxes, word for word.
//
// The table takes a share of every kind the SQLite sweeps hold (NULL in each table's columns that a report reads, a
// row gone, a key that leads nowhere, a value out of range), each with one or two of the reports that read it: the
// damages a server's typed column can hold as SQLite holds them (an empty text or 'abc' in a numeric column, or a
// fraction in a whole-number one, is refused or rounded by the server and is not the same damage there). The MariaDB
// books are written once; each damage goes in, its runs are judged, and the table it changed is put back.
//
// Without a MariaDB test server the case skips, or fails where one is required (ORBISK_TEST_MYSQL_REQUIRED=1).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <map>
#include <memory>
#include <set>

#include "generator/BookDatabase.h"
#include "generator/ProgramFolder.h"
#include "generator/SampleBooks.h"
#include "support/DamageSweepBooks.h"
#include "support/MariaDb.h"

namespace {

using testsupport::damage_sweep::BooksCopy;
using testsupport::damage_sweep::Judge;
using testsupport::damage_sweep::RunOutcome;
using testsupport::damage_sweep::RunReports;
using testsupport::damage_sweep::RunSweep;
using testsupport::damage_sweep::SweepRun;
using testsupport::damage_sweep::Verdict;
using testsupport::damage_sweep::VerdictName;

const QStringList kHousehold = {"--entity", "Hollis & Mae Tarrow"};
const QStringList kFamily = {"--family", "Tarrow Family"};
const QStringList kAsOf = {"--month-year", "12,2008,2008"};
const QStringList kPeriod = {"--period", "1,2008,12,2008"};
const QStringList kYears = {"--year-range", "2008,2008"};

QStringList Report(const QStringList& who, int group, int report, const QStringList& range,
                   const QStringList& more = {}) {
    return who + QStringList{"--group", QString::number(group), "--report", QString::number(report)} + range + more;
}

const QStringList kIncome = Report(kHousehold, 1, 4, kAsOf);
const QStringList kBudgetIncome = Report(kHousehold, 1, 6, kAsOf);
const QStringList kCashFlow = Report(kHousehold, 1, 26, kAsOf);
const QStringList kBalanceSheet = Report(kHousehold, 2, 11, kAsOf);
const QStringList kFamilyBalanceSheet = Report(kFamily, 2, 31, kAsOf);
const QStringList kFamilyIncome = Report(kFamily, 1, 35, kAsOf);
const QStringList kHoldingPeriods = Report(kHousehold, 4, 4, kAsOf);
const QStringList kHoldings = Report(kHousehold, 4, 16, kAsOf);
const QStringList kJournal = Report(kHousehold, 5, 1, kPeriod, {"--journal-kind", "1"});
const QStringList kTradeBlotter = Report(kFamily, 5, 11, kPeriod, {"--journal-kind", "11"});
const QStringList kTrialBalance = Report(kHousehold, 6, 9, kPeriod);
const QStringList kRegister = Report(kHousehold, 6, 50, kPeriod);
const QStringList kGrocer = Report(kHousehold, 7, 3, kPeriod, {"--payee", "Meadowlark Grocers"});
const QStringList kVisa = Report(kHousehold, 6, 8, kPeriod, {"--account", "Harbor Visa"});
const QStringList kMemoPayees = Report(kHousehold, 7, 27, kPeriod);
const QStringList kPayeeList = Report(kHousehold, 9, 1, kYears);
const QStringList kReturn = Report(kHousehold, 10, 1, kPeriod);
const QStringList kAllocation = Report(kHousehold, 11, 3, kAsOf);
const QStringList kTransactionListing = Report(kHousehold, 12, 1, kYears);

// The rows the damages address (the household is entity 1).
const QString kChecking = "Entity_No = 1 AND Account_No = 2 AND Yr = 2008";  // First Harbor Checking
const QString kSalary = "Entity_No = 1 AND Account_No = 10 AND Yr = 2008";   // a budgeted income account
const QString kPalmer = "Entity_No = 1 AND Account_No = 42";                  // Palmer Foods, a stock held
const QString kSplit = "Entity_No = 1 AND Yr = 2008 AND Trans_No = 200";     // a mortgage payment of two lines
const QString kSaleMemo = "Entity_No = 1 AND Yr = 2008 AND Memo_No = 1";     // the sale of 150 CRVX
const QString kSale = "Entity_No = 1 AND Yr = 2008 AND InvMemo_No = 1";      // its transaction
const QString kGrocerIndex = "Entity_No = 1 AND Pay_No = 4";                  // Meadowlark Grocers' index row

struct Damage {
    QString name, sql, table;  // the statement, and the table it changes (put back on MariaDB)
    std::vector<QStringList> runs;
    QString mention;  // what the notice or the box must hold; "" for any notice or box
    std::set<Verdict> allowed = {Verdict::Notice, Verdict::Stopped};
    // A whole-number column the server's table holds as a text column (ALTER ... VARCHAR) before the statement, as
    // another program may have left it; made the column's own type again after the runs.
    QString textColumn = {};
};

std::vector<Damage> Damages() {
    const std::set<Verdict> namedOrSound = {Verdict::SoundFigures, Verdict::Notice, Verdict::Stopped};
    std::vector<Damage> list;
    const auto add = [&](const QString& table, const QString& set, const QString& where,
                         std::vector<QStringList> runs, const QString& mention,
                         std::set<Verdict> allowed = {Verdict::Notice, Verdict::Stopped}) {
        list.push_back({table + " " + set, "UPDATE " + table + " SET " + set + " WHERE " + where, table,
                        std::move(runs), mention, std::move(allowed)});
    };
    const auto gone = [&](const QString& table, const QString& where, std::vector<QStringList> runs,
                          const QString& mention) {
        list.push_back({table + " row gone (" + where + ")", "DELETE FROM " + table + " WHERE " + where, table,
                        std::move(runs), mention});
    };
    // Balances: a value a report reads, NULL; an account's row, the year's rows and every row of the entity gone.
    add("Balances", "Balance12 = NULL", kChecking, {kBalanceSheet, kFamilyBalanceSheet}, "Balance12");
    add("Balances", "Balance0 = NULL", kChecking, {kBalanceSheet, kTrialBalance}, "Balance0");
    add("Balances", "Budget12 = NULL", kSalary, {kBudgetIncome}, "Budget12");
    add("Balances", "Payment = NULL", kPalmer + " AND Yr = 2008", {kHoldings}, "Payment", namedOrSound);
    for (const char* column : {"Cost12", "Qty12", "Price12"})
        add("Balances", QString(column) + " = NULL", kPalmer + " AND Yr = 2008", {kHoldings}, column);
    gone("Balances", kChecking, {kBalanceSheet}, "has no Balances row for 2008");
    gone("Balances", "Entity_No = 1 AND Yr = 2008", {kIncome, kJournal},
         "No balances are stored for 2008 in \"Hollis & Mae Tarrow\"");
    gone("Balances", "Entity_No = 1", {kIncome, kBalanceSheet},
         "No balances are stored for 2008 in \"Hollis & Mae Tarrow\"");
    // Transactions and their lines.
    add("Transactions", "Amount = NULL", kSplit, {kJournal, kTrialBalance}, "holds no amount");
    add("Transactions", "Mth = NULL", kSplit, {kJournal}, "is posted in month");
    add("Transactions", "Mth = 13", kSplit, {kTrialBalance}, "is posted in month");
    add("Transactions", "Status = NULL", kSplit, {kJournal}, "the status");
    add("Transactions", "Account_No = NULL", kSplit, {kTrialBalance}, "no account of the entity");
    add("Transactions", "Journal_No = 9999", kSplit, {kJournal}, "no account of the entity");
    add("Transactions", "Yr = -1", kSplit, {kJournal}, "which is no year");
    // (A key column holds no NULL on the server.)
    for (const char* value : {"-1", "0"})
        add("Transactions", QString("Entity_No = %1").arg(value), kSplit, {kJournal, kGrocer},
            "which is no entity number");
    add("Transactions", "Entity_No = -1", "Entity_No = 1 AND Yr = 2008 AND Trans_No = 21", {kTradeBlotter},
        "which is no entity number");
    add("Distributions", "Amount = NULL", kSplit + " AND Line_No = 1", {kJournal, kTrialBalance}, "holds no amount");
    add("Distributions", "Amount = Amount + 100", kSplit + " AND Line_No = 1", {kCashFlow, kJournal},
        "but its amount lines add to");
    add("Distributions", "Dis_Ptr = NULL", kSplit + " AND Line_No = 1", {kJournal}, "200 of 2008");
    gone("Distributions", kSplit + " AND Line_No = 2", {kJournal, kTrialBalance}, "200 of 2008");
    add("Distributions", "Entity_No = -1", kSplit + " AND Line_No = 2", {kJournal}, "200 of 2008");
    // The investment memos of the trades.
    add("Memos", "Qty = NULL", kSaleMemo, {kTradeBlotter, kRegister}, "quantity", namedOrSound);
    add("Memos", "Tax_Basis = NULL", kSaleMemo, {kTradeBlotter}, "tax basis", namedOrSound);
    add("Memos", "Inv_Date = NULL", kSaleMemo, {kTradeBlotter}, "as its date", namedOrSound);
    add("Transactions", "InvMemo_No = -1", kSale, {kTradeBlotter}, "points to memo -1");
    // The payees: an index row that names no payee, a payee deleted under its transactions, a memo payee's name.
    for (const char* value : {"NULL", "-1", "0"})
        add("PayeeIdx", QString("Pay_No = %1").arg(value), kGrocerIndex, {kGrocer, kPayeeList},
            "The payee index of \"Hollis & Mae Tarrow\"");
    gone("Payee", "Entity_No = 1 AND Pay_No = 4", {kVisa, kTransactionListing}, "");
    add("MemoPayees", "Memo_Pay_Name = NULL", "Entity_No = 1 AND Yr = 2008 AND Memo_Pay_Name = 'Corner Farm Stand'",
        {kMemoPayees}, "memo payee");
    // The accounts, the entity, the chart and the families.
    add("Accounts", "Date_Acquired = NULL", kPalmer, {kHoldingPeriods}, "Date_Acquired");
    add("Accounts", "Format_Type = NULL", kPalmer, {kHoldings}, "format type");
    add("Accounts", "Start_Date = '9999-12-31'", "Entity_No = 1 AND Account_No = 2", {kJournal, kTrialBalance},
        "holds 9999-12-31 in Start_Date, which is after every year a report can be run for");
    add("Accounts", "Account_Code = NULL", "Entity_No = 1 AND Account_No = 10", {kFamilyIncome},
        "account 10 \"Salary - Hollis\" holds");
    add("Entity", "Calendar = NULL", "Entity_No = 1", {kReturn}, "The calendar of \"Hollis & Mae Tarrow\" holds");
    add("Entity", "Deleted = NULL", "Entity_No = 2", {kFamilyIncome},
        "\"Tarrow Family Trust\", whose Deleted mark holds");
    add("Entity", "Rpt_Opt_ROIPercentNo = NULL", "Entity_No = 1", {kReturn}, "Rpt_Opt_ROIPercentNo");
    add("COAIdx", "Group_No = NULL", "Entity_No = 1 AND Index_No = 3", {kIncome},
        "names group 0, which its groups do not hold");
    add("EntityAllocation", "Allocation = NULL", "Family_No = 2 AND Entity_No = 2 AND Yr = '2008' AND Mth = 3",
        {kFamilyIncome}, "\"Tarrow Family Trust\"");
    gone("EntityFamily", "Family_No = 2 AND Entity_No = 3", {kFamilyIncome}, "");
    // A whole-number column made a text column on the server, holding what SQLite's number column holds as a text:
    // no number on either back-end, named alike.
    const auto asText = [&](const QString& table, const QString& column, const QString& value, const QString& where,
                            std::vector<QStringList> runs, const QString& mention) {
        list.push_back({table + " " + column + " = " + value + " in a text column",
                        "UPDATE " + table + " SET " + column + " = " + value + " WHERE " + where, table,
                        std::move(runs), mention, {Verdict::Notice, Verdict::Stopped}, column});
    };
    for (const char* value : {"''", "'abc'"}) {
        asText("Transactions", "Journal_No", value, kSplit, {kJournal, kTrialBalance}, "was entered in account");
        asText("Distributions", "Account_No", value, kSplit + " AND Line_No = 2", {kJournal, kTrialBalance},
               "which is no account of the entity");
        asText("Transactions", "Status", value, kSplit, {kTrialBalance, kCashFlow}, "holds the status");
        asText("Transactions", "Check_No", value, kSplit, {kJournal}, "check number");
        asText("Transactions", "Pay_No", value, kSplit, {kJournal, kTrialBalance}, "payee number");
    }
    // An index row of no value: the payee it held is read after the others, and named.
    gone("PayeeIdx", kGrocerIndex, {kPayeeList}, "leaves out payee 4 \"Meadowlark Grocers\"");
    add("PayeeIdx", "Entity_No = -1", kGrocerIndex, {kPayeeList}, "leaves out payee 4 \"Meadowlark Grocers\"");
    add("EntityFamily", "Entity_No = NULL", "Family_No = 2 AND Entity_No = 3", {kFamilyIncome},
        "\"Tarrow Family\" holds a member under the number NULL (Entity_No of its EntityFamily row), which is no "
        "entity number: it is left out.");
    return list;
}

QString Key(const QStringList& run) { return run.join('\x1f'); }

// The MariaDB books: the sample books written once into a fresh database, and a program folder of their own (the
// SQLite folder's settings files beside a qxsql.ini for the server).
class MariaDbBooks {
public:
    MariaDbBooks(const QString& sqliteHome, const QString& sqliteWindows) {
        if (!maria_.ok()) return;
        const testsupport::MariaDbServer server = testsupport::ConfiguredMariaDb();
        books::BookTarget target;
        target.host = server.host;
        target.port = server.port;
        target.database = maria_.name();
        db_ = books::CreateFreshDatabase(target, connection_);
        books::WriteSampleBooks(db_);
        home_ = dir_.filePath("home");
        windows_ = dir_.filePath("windows");
        QDir().mkpath(home_);
        QDir().mkpath(windows_);
        for (const QFileInfo& f : QDir(sqliteHome).entryInfoList(QDir::Files))
            if (f.fileName() != "qxsql.ini" && f.fileName() != books::kSampleBooksFile)
                QFile::copy(f.filePath(), QDir(home_).filePath(f.fileName()));
        for (const QFileInfo& f : QDir(sqliteWindows).entryInfoList(QDir::Files))
            QFile::copy(f.filePath(), QDir(windows_).filePath(f.fileName()));
        QFile ini(QDir(home_).filePath("qxsql.ini"));
        ready_ = ini.open(QIODevice::WriteOnly) &&
                 ini.write("[SQL]\r\nConnect=" + maria_.connectString().toUtf8() + "\r\nDBType=MYSQL\r\n") > 0;
    }
    ~MariaDbBooks() {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection_);
    }
    const testsupport::MariaDbDatabase& maria() const { return maria_; }
    bool ready() const { return ready_; }
    QString home() const { return home_; }
    QString windows() const { return windows_; }

    // Keeps a copy of the table, makes the damage; "" when it went in and changed a row.
    QString damage(const Damage& d) {
        books::Exec(db_, "CREATE TABLE sweep_kept AS SELECT * FROM `" + d.table + "`");
        if (!d.textColumn.isEmpty()) {
            QSqlQuery type(db_);
            type.exec("SELECT CONCAT(COLUMN_TYPE, IF(IS_NULLABLE = 'NO', ' NOT NULL', ' NULL')) FROM "
                      "information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = '" +
                      d.table + "' AND COLUMN_NAME = '" + d.textColumn + "'");
            keptType_ = type.next() ? type.value(0).toString() : QString();
            if (keptType_.isEmpty()) return "no column " + d.textColumn;
            books::Exec(db_, "ALTER TABLE `" + d.table + "` MODIFY `" + d.textColumn + "` VARCHAR(40) NULL");
        }
        QSqlQuery q(db_);
        if (!q.exec(d.sql)) return q.lastError().text();
        if (q.numRowsAffected() < 1) return "no row changed by " + d.sql;
        return {};
    }
    void putBack(const Damage& d) {
        books::Exec(db_, "DELETE FROM `" + d.table + "`");
        if (!d.textColumn.isEmpty() && !keptType_.isEmpty())
            books::Exec(db_, "ALTER TABLE `" + d.table + "` MODIFY `" + d.textColumn + "` " + keptType_);
        books::Exec(db_, "INSERT INTO `" + d.table + "` SELECT * FROM sweep_kept");
        books::Exec(db_, "DROP TABLE sweep_kept");
    }

private:
    testsupport::MariaDbDatabase maria_;
    QString connection_ = "damage_backends_" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QSqlDatabase db_;
    QString keptType_;  // the type of the column a damage made a text column
    QTemporaryDir dir_;
    QString home_, windows_;
    bool ready_ = false;
};

class DamageSweepBackends : public testing::Test {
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

QTemporaryDir* DamageSweepBackends::pristine_ = nullptr;

TEST_F(DamageSweepBackends, EachDamageIsNamedAlikeOnSqliteAndMariaDb) {
    MariaDbBooks maria(home(), windows());
    if (!maria.maria().ok()) {
        if (testsupport::MariaDbRequired()) FAIL() << "MariaDB required: " << maria.maria().error().toStdString();
        GTEST_SKIP() << "no MariaDB test server: " << maria.maria().error().toStdString();
    }
    ASSERT_TRUE(maria.ready()) << "the MariaDB program folder could not be written";
    const std::vector<Damage> damages = Damages();

    // The sound runs on both back-ends.
    std::vector<QStringList> reports;
    for (const Damage& d : damages)
        for (const QStringList& r : d.runs)
            if (std::find(reports.begin(), reports.end(), r) == reports.end()) reports.push_back(r);
    const std::vector<RunOutcome> soundSqlite = RunReports(ORBISK_REPORT_RUNNER, home(), windows(), reports);
    const std::vector<RunOutcome> soundMaria = RunReports(ORBISK_REPORT_RUNNER, maria.home(), maria.windows(), reports);
    std::map<QString, RunOutcome> sound[2];
    for (size_t i = 0; i < reports.size(); ++i) {
        SCOPED_TRACE(reports[i].join(' ').toStdString());
        for (const RunOutcome* o : {&soundSqlite[i], &soundMaria[i]}) {
            ASSERT_TRUE(o->finished && o->exitCode == 0 && o->boxes().isEmpty() && o->hasFigures())
                << o->err.toStdString();
        }
        EXPECT_EQ(soundSqlite[i].out.toStdString(), soundMaria[i].out.toStdString());
        sound[0][Key(reports[i])] = soundSqlite[i];
        sound[1][Key(reports[i])] = soundMaria[i];
    }

    // SQLite: every damage on a copy of its own, all runs at once.
    std::vector<std::unique_ptr<BooksCopy>> copies;
    std::vector<SweepRun> runs;
    for (const Damage& d : damages) {
        copies.push_back(std::make_unique<BooksCopy>(home(), windows(), books::kSampleBooksFile));
        EXPECT_EQ(copies.back()->damage(d.sql).toStdString(), "") << d.name.toStdString();
        for (const QStringList& r : d.runs) runs.push_back({copies.back()->home(), copies.back()->windows(), r});
    }
    const std::vector<RunOutcome> onSqlite = RunSweep(ORBISK_REPORT_RUNNER, runs);

    // MariaDB: one damage at a time on the one database, put back after its runs.
    size_t at = 0;
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name.toStdString());
        const QString error = maria.damage(d);
        EXPECT_EQ(error.toStdString(), "") << d.sql.toStdString();
        const std::vector<RunOutcome> onMaria =
            error.isEmpty() ? RunReports(ORBISK_REPORT_RUNNER, maria.home(), maria.windows(), d.runs)
                            : std::vector<RunOutcome>();
        maria.putBack(d);
        for (size_t i = 0; i < d.runs.size(); ++i, ++at) {
            SCOPED_TRACE(d.runs[i].join(' ').toStdString());
            const RunOutcome& s = onSqlite[at];
            const Verdict vs = Judge(s, sound[0].at(Key(d.runs[i])), d.mention);
            EXPECT_TRUE(d.allowed.count(vs)) << "SQLite: " << VerdictName(vs) << "\nexit " << s.exitCode << "\n"
                                             << s.err.toStdString() << s.out.left(1500).toStdString();
            if (onMaria.empty()) continue;
            const RunOutcome& m = onMaria[i];
            const Verdict vm = Judge(m, sound[1].at(Key(d.runs[i])), d.mention);
            EXPECT_TRUE(d.allowed.count(vm)) << "MariaDB: " << VerdictName(vm) << "\nexit " << m.exitCode << "\n"
                                             << m.err.toStdString() << m.out.left(1500).toStdString();
            EXPECT_EQ(m.exitCode, s.exitCode);
            EXPECT_EQ(m.boxes().join('\n').toStdString(), s.boxes().join('\n').toStdString());
            if (vs == Verdict::Notice || vs == Verdict::SoundFigures) {
                EXPECT_EQ(m.out.toStdString(), s.out.toStdString());
            }
        }
    }
}

}  // namespace
