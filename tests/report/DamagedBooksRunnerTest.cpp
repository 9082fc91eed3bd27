// Damaged books through the report runner: copies of the sample books, each damaged by one SQL change (or replaced by
// bytes that are no database), run by the orbisk-report-runner program as a real process under a 2 GB address-space
// limit. Each run ends (one still going after the sweeps' limit counts as hung) with the right report and exit code 0, or with its box and exit code 1 (3 for
// books that cannot be opened), and the books file is the same byte for byte afterwards: a report run never writes.
//
// The right report is the one the sound sample books give: a membership row repeated or a year list ending in "|"
// changes nothing, so the damaged copy must give the sound copy's report exactly. Damage that is read right is named
// as well, and the report is still the sound one: a year list element that is no year or a year given again, an
// account index out of order or leaving accounts out, an account held by two rows, a transaction numbered 0. An
// ownership the families editor refuses, and an amount that is a text or beyond cents, stop the run with one box;
// what cannot be read right (an undated transaction, a year without balances, a chart without a line for an account,
// a member left out) is named once in the run's notice (one box after the run).
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "generator/ProgramFolder.h"
#include "support/DamageSweepBooks.h"

namespace {

constexpr int kWaitMs = testsupport::damage_sweep::kSweepRunLimitMs;  // a run still going then is hung
// ulimit -v: 2 GB. An AddressSanitizer build reserves terabytes of shadow memory at start: there the runs go without
// the limit (the plain build holds them to it).
#ifdef __SANITIZE_ADDRESS__
const QString kAddressSpaceKb = "unlimited";
#else
const QString kAddressSpaceKb = "2097152";
#endif

const QStringList kEntity = {"--entity", "Hollis & Mae Tarrow"};
const QStringList kFamily = {"--family", "Tarrow Family"};

// The reports each damage matters to (the remembered ranges are December 2008; the ranges are given all the same).
const QStringList kIncome = {"--group", "1", "--report", "4", "--month-year", "12,2008,2008"};
const QStringList kBalanceSheet = {"--group", "2", "--report", "11", "--month-year", "12,2008,2008"};
const QStringList kReturn = {"--group", "10", "--report", "1", "--period", "1,2008,12,2008"};
const QStringList kCashFlow = {"--group", "10", "--report", "19", "--period", "1,2008,12,2008"};
const QStringList kRegister = {"--group", "6", "--report", "50", "--period", "1,2008,12,2008"};
const QStringList kAccounts = {"--group", "12", "--report", "14", "--year-range", "2008,2008"};
const QStringList kTransactionRecords = {"--group", "12", "--report", "1", "--year-range", "2008,2008"};
const QStringList kTrialBalance = {"--group", "6", "--report", "9", "--period", "1,2008,12,2008"};
const QStringList kTen = {"--group", "1", "--report", "10", "--month-year", "12,2008,2008"};
const QStringList kConsolidatedIncome = {"--group", "1", "--report", "35", "--month-year", "12,2008,2008"};
const QStringList kMultiYearIncome = {"--group", "1", "--report", "37", "--month-year", "12,2006,2008"};
const QStringList kConsolidatedBalanceSheet = {"--group", "2", "--report", "31", "--month-year", "12,2008,2008"};
const QStringList kScheduleD = {"--group", "3", "--report", "5", "--month-year", "12,2008,2008"};
const QStringList kJournal = {"--group", "5", "--report", "1", "--journal-kind", "1", "--period", "1,2008,12,2008"};
const QStringList kAllocation = {"--group", "11", "--report", "3", "--month-year", "12,2008,2008"};
const QStringList kHoldings = {"--group", "4", "--report", "16", "--month-year", "12,2008,2008"};
const QStringList kAssetClasses = {"--group", "11", "--report", "7", "--month-year", "12,2008,2008"};
const QStringList kPositions = {"--group", "4", "--report", "4", "--month-year", "12,2008,2008"};
const QStringList kChartList = {"--group", "8", "--report", "5", "--year-range", "2008,2008"};
const QStringList kPayeeList = {"--group", "9", "--report", "11", "--year-range", "2008,2008"};
const QStringList kCashFlowStatement = {"--group", "1", "--report", "26", "--month-year", "12,2008,2008"};
const QStringList kGrocer = {"--group", "7", "--report", "3", "--period", "1,2008,12,2008", "--payee",
                             "Meadowlark Grocers"};
const QStringList kPayeeListOfPayees = {"--group", "9", "--report", "1", "--year-range", "2008,2008"};
const QStringList kTradeBlotter = {"--group", "5", "--report", "11", "--journal-kind", "11", "--period",
                                   "1,2008,12,2008"};
// The register of every journal (the grocer's payments are in a credit card's).
const QStringList kPayeeJournal = {"--group", "5", "--report", "1", "--journal-kind", "13", "--period", "1,2008,12,2008"};

struct Outcome {
    bool finished = false;  // within the time limit
    int exitCode = -1;
    QString out, err;
    QStringList boxes() const {
        QStringList lines;
        for (const QString& line : err.split('\n'))
            if (line.startsWith("[box] ")) lines << line.mid(6);
        return lines;
    }
};

QByteArray FileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
}

// The sample books set up once; each case works on a copy of the program folder with its own connection file.
class SampleCopy {
public:
    explicit SampleCopy(const QString& pristineHome, const QString& pristineWindows) {
        home_ = QDir(dir_.path()).filePath("home");
        windows_ = QDir(dir_.path()).filePath("windows");
        copyFolder(pristineHome, home_);
        copyFolder(pristineWindows, windows_);
        books::WriteConnectionFile(QDir(home_).filePath("qxsql.ini"), books());
    }
    QString home() const { return home_; }
    QString books() const { return QDir(home_).filePath(books::kSampleBooksFile); }

    // One change to the books, as a user of another program might have left it (statements separated by ";\n");
    // empty when it went in. Each UPDATE, DELETE and INSERT must change a row.
    QString damage(const QString& sql) const {
        const QString name = "damage_" + QUuid::createUuid().toString(QUuid::WithoutBraces);
        QString error;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
            db.setDatabaseName(books());
            if (!db.open()) {
                error = db.lastError().text();
            } else {
                for (const QString& statement : sql.split(";\n")) {
                    QSqlQuery q(db);
                    static const QRegularExpression changing("^\\s*(UPDATE|DELETE|INSERT)\\b");
                    const bool changesRows = changing.match(statement).hasMatch();
                    if (!q.exec(statement)) error = q.lastError().text() + " in " + statement;
                    else if (changesRows && q.numRowsAffected() < 1) error = "no row changed by " + statement;
                    if (!error.isEmpty()) break;
                }
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return error;
    }
    void replaceWithRandomBytes() const {
        QFile f(books());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QByteArray bytes(64 * 1024, '\0');
        QRandomGenerator generator(51);
        for (char& c : bytes) c = static_cast<char>(generator.bounded(256));
        f.write(bytes);
    }

    // Runs the runner on this copy, four at a time, each under the address-space limit.
    std::vector<Outcome> run(const std::vector<QStringList>& argumentLists) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ORBISK_HOME", home_);
        env.insert("ORBISK_WINDIR", windows_);
        env.insert("ORBISK_FIXED_NOW", "2009-01-31T09:00:00");
        env.insert("XDG_RUNTIME_DIR", dir_.path());  // private (0700): Qt has nothing to say about it on stderr
        std::vector<Outcome> results(argumentLists.size());
        struct Running {
            size_t index;
            std::unique_ptr<QProcess> process;
            QElapsedTimer started;
        };
        std::deque<Running> running;
        auto finishFront = [&] {
            auto& [index, process, started] = running.front();
            Outcome& o = results[index];
            // The limit from its start, however long the runs before it took to be waited for.
            const int remaining = std::max<int>(0, kWaitMs - static_cast<int>(started.elapsed()));
            o.finished = process->waitForFinished(remaining) || process->state() == QProcess::NotRunning;
            if (!o.finished) {
                process->kill();
                process->waitForFinished(5000);
            }
            o.exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
            o.out = QString::fromUtf8(process->readAllStandardOutput());
            o.err = QString::fromUtf8(process->readAllStandardError());
            running.pop_front();
        };
        for (size_t i = 0; i < argumentLists.size(); ++i) {
            auto process = std::make_unique<QProcess>();
            process->setProcessEnvironment(env);
            // bash sets the limit and becomes the runner.
            process->start("/bin/bash", QStringList{"-c", "ulimit -v " + kAddressSpaceKb + " && exec \"$0\" \"$@\"",
                                                    ORBISK_REPORT_RUNNER} +
                                            argumentLists[i]);
            QElapsedTimer started;
            started.start();
            running.push_back({i, std::move(process), started});
            if (running.size() >= 4) finishFront();
        }
        while (!running.empty()) finishFront();
        return results;
    }

private:
    static void copyFolder(const QString& from, const QString& to) {
        QDir().mkpath(to);
        for (const QFileInfo& f : QDir(from).entryInfoList(QDir::Files)) QFile::copy(f.filePath(), QDir(to).filePath(f.fileName()));
    }
    QTemporaryDir dir_;
    QString home_, windows_;
};

enum class Expect {
    SameReport,  // exit 0 and the sound books' report, no box
    StopsWithBox,  // exit 1, one box naming every mention, no figures
    Notice,      // exit 0 with figures, one box (the run's notice) naming every mention once
    NoticeSameReport,  // as Notice, and the sound books' report: the damage is read right and named
    StopsNamed,  // exit 1, one box naming every mention (the rows read before the box may stand)
    Report,      // exit 0 with figures, no box
    NoBooks,     // exit 3
};

struct Damage {
    const char* name;
    QString sql;                    // the one change; empty: the file is replaced by random bytes
    std::vector<QStringList> runs;  // who and which report, without --home
    Expect expect;
    QStringList mentions = {};      // texts the box must hold
    // Checks against the sound books' outcome of the same run beyond the expectation.
    std::function<void(const Outcome& damaged, const Outcome& sound)> alsoCheck = {};
    // The fix a case waits for; such cases run in the disabled test below until it is in.
    const char* waitsFor = nullptr;
};

// The transaction of the household that the undated cases damage: the first of 2008 that moves money into or out
// of the household's investments (the brokerage account, a cash flow of the return).
const char* const kInvestmentTransaction =
    "(SELECT MIN(t.Trans_No) FROM Transactions t JOIN Accounts a ON a.Entity_No = t.Entity_No AND a.Account_No = "
    "t.Account_No WHERE t.Entity_No = 1 AND t.Yr = 2008 AND t.Status <> 0 AND a.Account_Name = 'Brenner Brokerage Cash')";

QString UndateSql(const QString& value) {
    return "UPDATE Transactions SET Trans_Date = " + value + " WHERE Entity_No = 1 AND Yr = 2008 AND Trans_No = " +
           kInvestmentTransaction;
}

// The rows of a CSV report without those that hold a rate, and with the dates masked: the components, the amounts
// and the number of events stay what they were.
QString RowsWithoutRates(const QString& csv) {
    static const QRegularExpression date("\\d\\d/\\d\\d/\\d{4}");
    QStringList rows;
    for (QString line : csv.split('\n'))
        if (!line.contains("Return", Qt::CaseInsensitive)) rows << line.replace(date, "date");
    return rows.join('\n');
}

std::vector<Damage> Damages() {
    auto both = [](std::initializer_list<QStringList> reports) {
        std::vector<QStringList> runs;
        for (const QStringList& who : {kEntity, kFamily})
            for (const QStringList& report : reports) runs.push_back(who + report);
        return runs;
    };
    auto plus = [](std::vector<QStringList> runs, const std::vector<QStringList>& more) {
        runs.insert(runs.end(), more.begin(), more.end());
        return runs;
    };
    auto family = [](std::initializer_list<QStringList> reports) {
        std::vector<QStringList> runs;
        for (const QStringList& report : reports) runs.push_back(kFamily + report);
        return runs;
    };
    // The undated transaction keeps its place in the return: the components and the cash-flow list keep every
    // line (the event dated on the last day of its month), only the money-weighted rate may move.
    const auto sameComponents = [](const Outcome& damaged, const Outcome& sound) {
        EXPECT_EQ(RowsWithoutRates(damaged.out).toStdString(), RowsWithoutRates(sound.out).toStdString());
        EXPECT_EQ(damaged.out.count('\n'), sound.out.count('\n'));
    };
    const QStringList undatedMention = {"has no valid date", "of 2008 in \"Hollis & Mae Tarrow\""};
    const QStringList ownershipMention = {"\"Tarrow Family\"", "\"Tarrow Family Trust\"", "2008", "March"};
    return {
        // A year list element that is no year (or a year given again) is passed over and named once in the notice,
        // however many steps the run makes: the sound report, not the family's salary of 97,200 counted twice.
        {"a year repeated in the year list",
         "UPDATE Entity SET Year_List = '2008|2007|2006|2008' WHERE Entity_No = 1",
         both({kIncome, kBalanceSheet, kReturn, kRegister}), Expect::NoticeSameReport,
         {"The year list of \"Hollis & Mae Tarrow\" holds \"2008\" more than once: the year counts once."}},
        {"a text before the years of the year list",
         "UPDATE Entity SET Year_List = 'abc|2008|2007|2006' WHERE Entity_No = 1",
         plus(both({kIncome, kBalanceSheet}), family({kConsolidatedIncome, kConsolidatedBalanceSheet})),
         Expect::NoticeSameReport,
         {"The year list of \"Hollis & Mae Tarrow\" holds \"abc\", which is no year: it is passed over."}},
        {"a year 0 after the years of the year list",
         "UPDATE Entity SET Year_List = '2008|2007|2006|0' WHERE Entity_No = 1",
         family({kConsolidatedIncome, kConsolidatedBalanceSheet, kRegister}), Expect::NoticeSameReport,
         {"holds \"0\", which is no year"}},
        {"a text and a negative year among the years of the year list",
         "UPDATE Entity SET Year_List = '2008|abc|-2007|2006' WHERE Entity_No = 1",
         std::vector<QStringList>{kFamily + kConsolidatedIncome, kEntity + kBalanceSheet}, Expect::NoticeSameReport,
         {"holds \"abc\" and \"-2007\", which are no years: they are passed over."}},
        // Costs follow the list: thousands of elements are read and checked once a run, not once a step.
        {"a year list of 9,999 elements, 9,996 of them no year",
         "UPDATE Entity SET Year_List = '2008|2007|2006|' || (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
         "FROM n WHERE i < 9996) SELECT group_concat('0', '|') FROM n) WHERE Entity_No = 1",
         std::vector<QStringList>{kEntity + kTen, kFamily + kConsolidatedIncome}, Expect::NoticeSameReport,
         {"The year list of \"Hollis & Mae Tarrow\" holds \"0\", which is no year: it is passed over."}},
        {"a year list of 4,010 years",
         "UPDATE Entity SET Year_List = (WITH RECURSIVE y(n) AS (SELECT 6015 UNION ALL SELECT n - 1 FROM y WHERE n > "
         "2006) SELECT group_concat(n, '|') FROM y) WHERE Entity_No = 1",
         std::vector<QStringList>{kEntity + kTen, kEntity + kRegister}, Expect::SameReport},
        // A year list of 9,000 years, 8,997 of them without books: the return walks every year of the list, and the
        // box after the run gave each year a line of its own (837 KB); the years now go in one line each for the
        // balances and the ownership.
        {"a year list of 9,000 years",
         "UPDATE Entity SET Year_List = (WITH RECURSIVE y(n) AS (SELECT 9999 UNION ALL SELECT n - 1 FROM y WHERE n > "
         "1000) SELECT group_concat(n, '|') FROM y) WHERE Entity_No = 1",
         both({kReturn}), Expect::NoticeSameReport,
         {"No balances are stored for 8,997 years in \"Hollis & Mae Tarrow\", from 1000 to 9999 (its year list names "
          "9,000 years): those years' balances open at .00."},
         [](const Outcome& damaged, const Outcome&) {
             EXPECT_LT(damaged.err.size(), 1000) << damaged.err.left(2000).toStdString();
             if (damaged.err.contains("The family")) {
                 EXPECT_TRUE(damaged.err.contains("The family \"Tarrow Family\" holds no ownership of \"Hollis & Mae "
                                                  "Tarrow\" for 8,997 years, from 1000 to 9999: it counts at 100 % in "
                                                  "every month of them."))
                     << damaged.err.toStdString();
             }
         }},
        {"a year list ending in |", "UPDATE Entity SET Year_List = '2008|2007|2006|' WHERE Entity_No = 1",
         both({kIncome, kReturn, kCashFlow, kRegister}), Expect::SameReport},
        {"a repeated membership row",
         "INSERT INTO EntityFamily (Family_No, Entity_No, Entity_Order) SELECT Family_No, Entity_No, 9 FROM "
         "EntityFamily WHERE Family_No = 2 AND Entity_No = 1",
         family({kIncome, kBalanceSheet, kReturn, kRegister}), Expect::SameReport},
        {"an ownership of 250 %",
         "UPDATE EntityAllocation SET Allocation = 250 WHERE Family_No = 2 AND Entity_No = 2 AND Yr = '2008' AND "
         "Mth = 3",
         family({kIncome, kReturn}), Expect::StopsWithBox, ownershipMention + QStringList{"250%"}},
        {"an ownership of -40 %",
         "UPDATE EntityAllocation SET Allocation = -40 WHERE Family_No = 2 AND Entity_No = 2 AND Yr = '2008' AND "
         "Mth = 3",
         family({kIncome, kBalanceSheet}), Expect::StopsWithBox, ownershipMention + QStringList{"-40%"}},
        {"an ownership stored as text",
         "UPDATE EntityAllocation SET Allocation = 'half' WHERE Family_No = 2 AND Entity_No = 2 AND Yr = '2008' AND "
         "Mth = 3",
         family({kIncome}), Expect::StopsWithBox, ownershipMention + QStringList{"half%"}},
        {"an infinite ownership",
         "UPDATE EntityAllocation SET Allocation = 1e999 WHERE Family_No = 2 AND Entity_No = 2 AND Yr = '2008' AND "
         "Mth = 3",
         family({kReturn}), Expect::StopsWithBox, ownershipMention + QStringList{"inf%"}},
        {"a transaction without a date", UndateSql("NULL"), both({kReturn, kCashFlow}), Expect::Notice,
         undatedMention, sameComponents},
        {"a transaction dated with a text", UndateSql("'someday'"), both({kReturn, kCashFlow}), Expect::Notice,
         undatedMention, sameComponents},
        {"a transaction dated 31 February", UndateSql("'2008-02-31'"), both({kReturn}), Expect::Notice,
         undatedMention, sameComponents},
        {"a year without balances", "DELETE FROM Balances WHERE Entity_No = 1 AND Yr = 2008",
         std::vector<QStringList>{kEntity + kRegister, kEntity + kAccounts}, Expect::Notice,
         {"No balances are stored for 2008 in \"Hollis & Mae Tarrow\""}},
        // A calendar damaged into another valid one: the household's January to December books read as February to
        // January put the balances under other months' labels. The year's transactions dated outside the fiscal year
        // the calendar gives name it, in the reports that read only balances too; a fiscal year whose transactions
        // all fall within it is not named.
        {"a January calendar turned into a February one",
         "UPDATE Entity SET Calendar = 'FebMarAprMayJunJulAugSepOctNovDecJan2008' WHERE Entity_No = 1",
         std::vector<QStringList>{kEntity + kTen, kEntity + kBalanceSheet}, Expect::Notice,
         {"The calendar of \"Hollis & Mae Tarrow\" makes the books' year 2007 run from February 2007 to January 2008, "
          "but 18 of the year's 231 dated transactions are dated outside it (from 01/01/2007 to 01/31/2007): the "
          "calendar may not be the one the books were kept by"}},
        {"a February calendar with the books kept by it",
         "UPDATE Entity SET Calendar = 'FebMarAprMayJunJulAugSepOctNovDecJan2008' WHERE Entity_No = 1;\n"
         "UPDATE Transactions SET Trans_Date = date(Trans_Date, '+1 month') WHERE Entity_No = 1",
         std::vector<QStringList>{kEntity + kTen, kEntity + kBalanceSheet}, Expect::Report},
        // A holding whose format type was lost reads as no format and drops out of the holdings: named, the figures
        // as read (the household's lot of Palmer Foods at a cost of 8,520 leaves the Grand Total, and the asset
        // classes' Total All Investments).
        {"a holding's format type NULL", "UPDATE Accounts SET Format_Type = NULL WHERE Entity_No = 1 AND Account_No = 42",
         std::vector<QStringList>{kEntity + kHoldings, kFamily + kAssetClasses}, Expect::Notice,
         {"Account 42 \"Palmer Foods\" of \"Hollis & Mae Tarrow\" has no format type, yet its 2008 balances hold a "
          "price or a quantity"},
         [](const Outcome& damaged, const Outcome&) {
             EXPECT_TRUE(damaged.out.contains("Grand Total,,,\"115,708\",\"115,495\",,-213") ||
                         damaged.out.contains("Total All Investments,\"262,823\",\"283,070\",100.0%,\"20,247\""))
                 << damaged.out.toStdString();
         }},
        // The same lot dropped out of the returns (family 10-5 Ending Value 177,910 for 185,980) and the Basis Balance
        // Sheet (basis 8,070 for 8,520) without a word: named there too.
        {"a holding's format type NULL, in the returns and the basis statement",
         "UPDATE Accounts SET Format_Type = NULL WHERE Entity_No = 1 AND Account_No = 42",
         std::vector<QStringList>{kEntity + kReturn, kFamily + QStringList{"--group", "10", "--report", "5", "--period",
                                                                          "1,2008,12,2008"},
                                  kEntity + QStringList{"--group", "2", "--report", "17", "--month-year", "12,2008,2008"}},
         Expect::Notice,
         {"Account 42 \"Palmer Foods\" of \"Hollis & Mae Tarrow\" has no format type, yet its 2008 balances hold a "
          "price or a quantity"}},
        // The statements size their tables by the accounts there are, not by the highest account number (an
        // account numbered at the top of the range asked for gigabytes).
        {"an account numbered 2147483647",
         "UPDATE Accounts SET Account_No = 2147483647 WHERE Entity_No = 1 AND Account_No = (SELECT MAX(Account_No) "
         "FROM Accounts WHERE Entity_No = 1)",
         // Only its Accounts row is renumbered: its index entries name no account and the account has neither an
         // index entry nor a chart line, which the run's notice names.
         std::vector<QStringList>{kEntity + kIncome, kEntity + kRegister}, Expect::Notice,
         {"The account index of \"Hollis & Mae Tarrow\" leaves out account 2147483647 \"Harbor Systems Options "
          "2008\"",
          "The chart of accounts of \"Hollis & Mae Tarrow\" has no line for account 2147483647"},
         {}, "the memory of an account numbered at the top of the range"},
        // The listing of the transaction records has a row for every number up to the highest; a run of numbers
        // without a transaction longer than a thousand is one row naming the run (a row each filled the grid to its
        // limit and ended the program).
        {"a transaction numbered 2,000,000,000",
         "UPDATE Transactions SET Trans_No = 2000000000 WHERE Entity_No = 1 AND Yr = 2008 AND Trans_No = (SELECT "
         "MAX(Trans_No) FROM Transactions WHERE Entity_No = 1 AND Yr = 2008)",
         std::vector<QStringList>{kEntity + kTransactionRecords, kEntity + kRegister}, Expect::Report, {},
         [](const Outcome& damaged, const Outcome& sound) {
             if (!damaged.out.contains("Itrnptr")) return;  // the listing, not the register
             const QStringList rows = damaged.out.split('\n'), soundRows = sound.out.split('\n');
             EXPECT_EQ(rows.size(), soundRows.size() + 1);
             EXPECT_EQ(rows.filter(QRegularExpression("^\"?\\d+ - 1999999999\\b")).size(), 1) << damaged.out.toStdString();
             EXPECT_EQ(rows.filter(QRegularExpression("^\"?2000000000\\b")).size(), 1);
         }},
        // Group names are kept by number, not in a table as long as the highest number. The chart's line still names
        // the group's old number, so its heading is empty: the run's notice names both.
        {"a chart group numbered 2,000,000,000",
         "UPDATE COA SET Group_No = 2000000000 WHERE Entity_No = 1 AND Group_No = (SELECT MAX(Group_No) FROM COA "
         "WHERE Entity_No = 1)",
         std::vector<QStringList>{kEntity + kIncome, kEntity + kBalanceSheet, kEntity + kTrialBalance},
         Expect::Notice,
         {"The chart of accounts of \"Hollis & Mae Tarrow\" names group 55, which its groups do not hold",
          "does not place group 2000000000 \"Bank & Brokerage Fees\""}},
        // Indexes. An index out of order is waited for once in a run (another program may be renumbering it), then
        // read in its stored order; the account index is read right (its entries, then the accounts it leaves out)
        // and each damage is named once: the sound figures, within the time of a sound run and a second.
        {"the first entry of every account index missing",
         "DELETE FROM AccountIdx WHERE Index_No = (SELECT min(Index_No) FROM AccountIdx a WHERE a.Entity_No = "
         "AccountIdx.Entity_No AND Index_No > 0)",
         std::vector<QStringList>{kFamily + kMultiYearIncome, kEntity + kBalanceSheet, kFamily + kBalanceSheet},
         Expect::NoticeSameReport,
         {"The account index of \"Hollis & Mae Tarrow\" is out of order: its accounts are read in their stored order.",
          "The account index of \"Hollis & Mae Tarrow\" leaves out account 7 \"Alder Lane Mortgage\": read after the "
          "accounts it holds."}},
        {"the last account index entry numbered -1",
         "UPDATE AccountIdx SET Index_No = -1 WHERE Entity_No = 1 AND Index_No = (SELECT max(Index_No) FROM AccountIdx "
         "WHERE Entity_No = 1)",
         std::vector<QStringList>{kEntity + kBalanceSheet, kEntity + kScheduleD}, Expect::NoticeSameReport,
         {"The account index of \"Hollis & Mae Tarrow\" is out of order"}},
        {"an entity without an account index", "DELETE FROM AccountIdx WHERE Entity_No = 1",
         std::vector<QStringList>{kEntity + kBalanceSheet, kEntity + kScheduleD}, Expect::Notice,
         {"The account index of \"Hollis & Mae Tarrow\" leaves out account 1 \"Unrealized Gains\""},
         [](const Outcome& damaged, const Outcome&) {
             // Worked by hand from the sound sheet and schedule: net worth 516,418, capital gains 2,990.00.
             if (damaged.out.contains("TOTAL ASSETS"))
                 EXPECT_TRUE(damaged.out.contains("Total Net Worth,,,$,\"516,418\"")) << damaged.out.toStdString();
             else
                 EXPECT_TRUE(damaged.out.contains("TOTAL CAPITAL GAINS,,,\"20,190.00\",\"17,200.00\",\"2,990.00\""))
                     << damaged.out.toStdString();
         }},
        {"an account index entry for no account",
         "UPDATE AccountIdx SET Account_No = 9999 WHERE Entity_No = 1 AND Account_No = 2",
         std::vector<QStringList>{kEntity + kBalanceSheet}, Expect::NoticeSameReport,
         {"The account index of \"Hollis & Mae Tarrow\" holds 9999, which no account of the books has: passed over.",
          "The account index of \"Hollis & Mae Tarrow\" leaves out account 2 \"First Harbor Checking\""}},
        // The chart cannot be guessed: a chart line for no account and an account no line holds are named.
        {"a chart line for no account",
         "UPDATE COAIdx SET Group_No = 9999 WHERE Entity_No = 1 AND Group_Type = 4 AND Group_No = 2",
         std::vector<QStringList>{kEntity + kBalanceSheet, kFamily + kConsolidatedBalanceSheet}, Expect::Notice,
         {"The chart of accounts of \"Hollis & Mae Tarrow\" has no line for account 2 \"First Harbor Checking\": the "
          "reports that walk the chart leave it out.",
          "The chart of accounts of \"Hollis & Mae Tarrow\" has a line for 9999, which no account of the books has"}},
        {"an entity without a chart index", "DELETE FROM COAIdx WHERE Entity_No = 1",
         std::vector<QStringList>{kEntity + kBalanceSheet}, Expect::Notice,
         {"The chart of accounts of \"Hollis & Mae Tarrow\" has no line for account 1 \"Unrealized Gains\"",
          "The chart of accounts of \"Hollis & Mae Tarrow\" does not place group 1"}},
        // An Accounts table that lost its key holds an account twice: the account counts once.
        {"an account held by two Accounts rows",
         "CREATE TABLE Accounts2 AS SELECT * FROM Accounts;\n"
         "INSERT INTO Accounts2 SELECT * FROM Accounts WHERE Entity_No = 1 AND Account_No = 2;\n"
         "DROP TABLE Accounts;\n"
         "ALTER TABLE Accounts2 RENAME TO Accounts",
         std::vector<QStringList>{kEntity + kBalanceSheet, kFamily + kConsolidatedBalanceSheet, kEntity + kJournal},
         Expect::NoticeSameReport,
         {"\"Hollis & Mae Tarrow\" holds account 2 \"First Harbor Checking\" in more than one row of its Accounts "
          "table: the first row is read."}},
        {"an account numbered -2 in every table",
         "UPDATE Accounts SET Account_No = -2 WHERE Entity_No = 1 AND Account_No = 3;\n"
         "UPDATE Balances SET Account_No = -2 WHERE Entity_No = 1 AND Account_No = 3;\n"
         "UPDATE AccountIdx SET Account_No = -2 WHERE Entity_No = 1 AND Account_No = 3;\n"
         "UPDATE COAIdx SET Group_No = -2 WHERE Entity_No = 1 AND Group_Type = 4 AND Group_No = 3",
         std::vector<QStringList>{kEntity + kBalanceSheet}, Expect::Notice,
         {"\"Hollis & Mae Tarrow\" holds account -2 \"Harbor Savings\", numbered below -1, where no account of the "
          "books can be: the reports leave it out."}},
        // Amounts: one rule in every group. A text, a blob or an amount beyond what cents can hold stops the run
        // with the reader's box naming the column and what it holds, never a figure read as 0 or as "Inf".
        {"a balance stored as the text NaN",
         "UPDATE Balances SET Balance12 = 'NaN' WHERE Entity_No = 1 AND Account_No = 2 AND Yr = 2008",
         std::vector<QStringList>{kEntity + kJournal, kEntity + kRegister, kEntity + kBalanceSheet,
                                  kFamily + kConsolidatedBalanceSheet},
         Expect::StopsNamed, {"Balance12 holds \"NaN\""}},
        {"a balance stored as a text",
         "UPDATE Balances SET Balance12 = 'abc' WHERE Entity_No = 1 AND Account_No = 2 AND Yr = 2008",
         std::vector<QStringList>{kEntity + kJournal, kEntity + kRegister, kEntity + kBalanceSheet},
         Expect::StopsNamed, {"Type mismatch: Balance12 holds \"abc\""}},
        {"a balance stored as a blob",
         "UPDATE Balances SET Balance12 = x'00ff' WHERE Entity_No = 1 AND Account_No = 2 AND Yr = 2008",
         std::vector<QStringList>{kEntity + kJournal, kEntity + kBalanceSheet}, Expect::StopsNamed,
         {"Type mismatch: Balance12 holds 2 bytes"}},
        {"a balance of 1e308 dollars",
         "UPDATE Balances SET Balance12 = 1e308 WHERE Entity_No = 1 AND Account_No = 2 AND Yr = 2008",
         std::vector<QStringList>{kEntity + kJournal, kEntity + kRegister, kEntity + kBalanceSheet,
                                  kFamily + kConsolidatedBalanceSheet},
         Expect::StopsNamed, {"Overflow: Balance12 holds 1e+308"}},
        // A transaction numbered 0 is read as stored and named once, not in a box at every line read.
        {"a transaction numbered 0",
         "UPDATE Transactions SET Trans_No = 0 WHERE Entity_No = 1 AND Yr = 2008 AND Trans_No = 1;\n"
         "UPDATE Distributions SET Trans_No = 0 WHERE Entity_No = 1 AND Yr = 2008 AND Trans_No = 1",
         std::vector<QStringList>{kEntity + kJournal}, Expect::NoticeSameReport,
         {"Transaction 0 of 2008 in \"Hollis & Mae Tarrow\" is numbered 0, where transaction numbers begin at 1: it "
          "is read as stored."}},
        {"a transaction numbered 0 in the register, which reads it by its rows",
         "UPDATE Transactions SET Trans_No = 0 WHERE Entity_No = 1 AND Yr = 2008 AND Trans_No = 1;\n"
         "UPDATE Distributions SET Trans_No = 0 WHERE Entity_No = 1 AND Yr = 2008 AND Trans_No = 1",
         std::vector<QStringList>{kEntity + kRegister}, Expect::SameReport},
        // A member the family run leaves out is named; an entity without accounts is named, not an empty report alone.
        {"a member with an empty year list", "UPDATE Entity SET Year_List = '' WHERE Entity_No = 2",
         family({kIncome, kConsolidatedIncome}), Expect::Notice,
         {"The family \"Tarrow Family\" holds \"Tarrow Family Trust\", whose year list holds no year: it is left out."}},
        {"a member without an Entity row", "DELETE FROM Entity WHERE Entity_No = 3",
         family({kIncome}), Expect::Notice,
         {"The family \"Tarrow Family\" holds entity 3, which has no row in the Entity table: it is left out."}},
        {"an entity without accounts", "DELETE FROM Accounts WHERE Entity_No = 1",
         std::vector<QStringList>{kEntity + kAllocation}, Expect::StopsNamed,
         {"\"Hollis & Mae Tarrow\" holds no accounts: its reports have nothing to show."}},
        // A value of the Balances row that a report reads, NULL, or the row of one account gone (deleted, or its
        // year or account damaged out of reach): every reader took it as .00, and the Summary Balance Sheet lost its
        // checking line (TOTAL ASSETS 722,106 for 786,300) and still balanced. The account holds transactions of
        // 2008 and a row of 2007, so its row of 2008 is no account's choice to leave out: named.
        {"a year-end balance of NULL",
         "UPDATE Balances SET Balance12 = NULL WHERE Entity_No = 1 AND Account_No = 2 AND Yr = 2008",
         std::vector<QStringList>{kEntity + kBalanceSheet, kFamily + kConsolidatedBalanceSheet}, Expect::Notice,
         {"Account 2 \"First Harbor Checking\" of \"Hollis & Mae Tarrow\" holds no value (NULL) in Balance12 of its "
          "2008 Balances row: it reads as 0."}},
        // A holding's cost basis: only a holding keeps one, so NULL there is damage (an account that is no holding
        // may hold NULL in the 12-month series).
        {"a holding's cost basis of NULL",
         "UPDATE Balances SET Cost12 = NULL WHERE Entity_No = 1 AND Account_No = 42 AND Yr = 2008",
         std::vector<QStringList>{kEntity + kHoldings}, Expect::Notice,
         {"Account 42 \"Palmer Foods\" of \"Hollis & Mae Tarrow\" holds no value (NULL) in Cost12 of its 2008 "
          "Balances row: it reads as 0."}},
        {"a cost basis of NULL where no holding keeps one",
         "UPDATE Balances SET Cost12 = NULL, Tax12 = NULL, Qty12 = NULL, Price12 = NULL WHERE Entity_No = 1 AND "
         "Account_No = 2 AND Yr = 2008",
         std::vector<QStringList>{kEntity + kHoldings, kEntity + kBalanceSheet}, Expect::SameReport},
        // A value that the statement does not show: a statement reads a row's cost and tax basis only where it shows
        // or adds a basis, so a damaged one leaves the income statement and the balance sheet whole, without a box
        // or a notice; the holdings report, which shows it, names it.
        {"a holding's cost basis that is no number, beside statements without a basis",
         "UPDATE Balances SET Cost12 = 'abc' WHERE Entity_No = 1 AND Account_No = 42 AND Yr = 2008",
         std::vector<QStringList>{kEntity + kIncome, kEntity + kBalanceSheet}, Expect::SameReport},
        {"a holding's cost and tax basis of NULL, beside statements without a basis",
         "UPDATE Balances SET Cost0 = NULL, Tax12 = NULL WHERE Entity_No = 1 AND Account_No = 42 AND Yr = 2008",
         std::vector<QStringList>{kEntity + kIncome, kEntity + kBalanceSheet, kFamily + kConsolidatedBalanceSheet},
         Expect::SameReport},
        // A split's row deleted with its lines left: the lines drop out of their accounts' activity.
        {"a split's transaction row deleted",
         "DELETE FROM Transactions WHERE Entity_No = 1 AND Yr = 2008 AND Trans_No = 200",
         std::vector<QStringList>{kEntity + kTrialBalance}, Expect::Notice,
         {"Lines 1 and 2 of transaction 200 of 2008 in \"Hollis & Mae Tarrow\" are held by the Distributions table, "
          "but the Transactions table holds no transaction 200 of 2008: the reports, which read a transaction's lines "
          "through it, leave them out."}},
        // The return's decimal places gone beside its option word, stored with it at once: the default 1 place, named
        // (the sample books hold 1). Both gone is a row the return options were never saved in (as the upgrade that
        // added the columns leaves it): read as the options dialog shows such a row, 0 places, without a word.
        {"the return's decimal places NULL", "UPDATE Entity SET Rpt_Opt_ROIPercentNo = NULL WHERE Entity_No = 1",
         std::vector<QStringList>{kEntity + kReturn}, Expect::NoticeSameReport,
         {"The report options of \"Hollis & Mae Tarrow\" in Rpt_Opt_ROIPercentNo hold no value (NULL), though "
          "Rpt_Opt_ROI, stored with it at once, holds one: 1 decimal place is used."}},
        {"the return's options never saved",
         "UPDATE Entity SET Rpt_Opt_ROI = NULL, Rpt_Opt_ROIPercentNo = NULL WHERE Entity_No = 1",
         std::vector<QStringList>{kEntity + kReturn}, Expect::Report},
        {"an account's Balances row deleted",
         "DELETE FROM Balances WHERE Entity_No = 1 AND Account_No = 2 AND Yr = 2008",
         std::vector<QStringList>{kEntity + kBalanceSheet, kEntity + kTen, kFamily + kConsolidatedBalanceSheet},
         Expect::Notice,
         {"Account 2 \"First Harbor Checking\" of \"Hollis & Mae Tarrow\" has no Balances row for 2008, though it "
          "holds transactions of 2008: its 2008 balances read as .00."}},
        {"a Balances row's year of -1",
         "UPDATE Balances SET Yr = -1 WHERE Entity_No = 1 AND Account_No = 2 AND Yr = 2008",
         std::vector<QStringList>{kEntity + kBalanceSheet}, Expect::Notice,
         {"Account 2 \"First Harbor Checking\" of \"Hollis & Mae Tarrow\" has no Balances row for 2008"}},
        {"a Balances row's year of 'abc'",
         "UPDATE Balances SET Yr = 'abc' WHERE Entity_No = 1 AND Account_No = 2 AND Yr = 2008",
         std::vector<QStringList>{kEntity + kBalanceSheet}, Expect::Notice, {"has no Balances row for 2008"}},
        {"a Balances row's account of 1e300",
         "UPDATE Balances SET Account_No = 1e300 WHERE Entity_No = 1 AND Account_No = 2 AND Yr = 2008",
         std::vector<QStringList>{kEntity + kBalanceSheet}, Expect::Notice, {"has no Balances row for 2008"}},
        // A transaction without an amount read as .00 (the register's Total Credits 86,290.86 for 87,969.60).
        {"a transaction's amount of NULL",
         "UPDATE Transactions SET Amount = NULL WHERE Entity_No = 1 AND Yr = 2008 AND Trans_No = 200",
         std::vector<QStringList>{kEntity + kJournal, kEntity + kTrialBalance}, Expect::Notice,
         {"Transaction 200 of 2008 in \"Hollis & Mae Tarrow\" holds no amount (NULL): the reports read it as .00."}},
        {"a line's amount of NULL",
         "UPDATE Distributions SET Amount = NULL WHERE Entity_No = 1 AND Yr = 2008 AND Trans_No = 200 AND Line_No = 1",
         std::vector<QStringList>{kEntity + kJournal, kEntity + kTrialBalance}, Expect::Notice,
         {"Line 1 of transaction 200 of 2008 in \"Hollis & Mae Tarrow\" holds no amount (NULL)"}},
        // A transaction stored for a year that is no year is in no year file: it left every report without a word.
        {"a transaction's year of 'abc'",
         "UPDATE Transactions SET Yr = 'abc' WHERE Entity_No = 1 AND Yr = 2008 AND Trans_No = 200",
         std::vector<QStringList>{kEntity + kJournal, kEntity + kTrialBalance}, Expect::Notice,
         {"Transaction 200 in \"Hollis & Mae Tarrow\" is stored for the year \"abc\", which is no year: the reports "
          "leave it out."}},
        {"a transaction's year of -1",
         "UPDATE Transactions SET Yr = -1 WHERE Entity_No = 1 AND Yr = 2008 AND Trans_No = 200",
         std::vector<QStringList>{kEntity + kJournal}, Expect::Notice,
         {"Transaction 200 in \"Hollis & Mae Tarrow\" is stored for the year -1, which is no year"}},
        {"a transaction's year of 1e300",
         "UPDATE Transactions SET Yr = 1e300 WHERE Entity_No = 1 AND Yr = 2008 AND Trans_No = 200",
         std::vector<QStringList>{kEntity + kJournal}, Expect::Notice,
         {"Transaction 200 in \"Hollis & Mae Tarrow\" is stored for the year 1e+300, which is no year"}},
        {"a transaction's year of 99999999999",
         "UPDATE Transactions SET Yr = 99999999999 WHERE Entity_No = 1 AND Yr = 2008 AND Trans_No = 200",
         std::vector<QStringList>{kEntity + kJournal}, Expect::Notice,
         {"Transaction 200 in \"Hollis & Mae Tarrow\" is stored for the year 99999999999, which is no year"}},
        // A transaction or line stored for an entity that is no entity number is read by no entity: it left the
        // grocer's 47 charges at 6,822.35 for 48 at 6,972.72 without a word. Named in every run that reads
        // transactions, as the row cannot say whose it was.
        {"a grocer's charge of entity -1",
         "UPDATE Transactions SET Entity_No = -1 WHERE Entity_No = 1 AND Yr = 2008 AND Trans_No = 2",
         std::vector<QStringList>{kEntity + kGrocer}, Expect::Notice,
         {"Transaction 2 of 2008 is stored for the entity -1, which is no entity number: the reports of its entity "
          "leave it out."},
         [](const Outcome& damaged, const Outcome&) { EXPECT_TRUE(damaged.out.contains("\"6,822.35\"")); }},
        {"a transaction of entity ''",
         "UPDATE Transactions SET Entity_No = '' WHERE Entity_No = 1 AND Yr = 2008 AND Trans_No = 200",
         std::vector<QStringList>{kEntity + kJournal}, Expect::Notice,
         {"Transaction 200 of 2008 is stored for the entity \"\", which is no entity number"}},
        {"a transaction of entity 'abc'",
         "UPDATE Transactions SET Entity_No = 'abc' WHERE Entity_No = 1 AND Yr = 2008 AND Trans_No = 200",
         std::vector<QStringList>{kEntity + kTrialBalance}, Expect::Notice,
         {"Transaction 200 of 2008 is stored for the entity \"abc\", which is no entity number"}},
        {"a transaction of entity 1e300",
         "UPDATE Transactions SET Entity_No = 1e300 WHERE Entity_No = 1 AND Yr = 2008 AND Trans_No = 200",
         std::vector<QStringList>{kEntity + kJournal}, Expect::Notice,
         {"Transaction 200 of 2008 is stored for the entity 1e+300, which is no entity number"}},
        {"a transaction of entity 0.5",
         "UPDATE Transactions SET Entity_No = 0.5 WHERE Entity_No = 1 AND Yr = 2008 AND Trans_No = 200",
         std::vector<QStringList>{kEntity + kJournal}, Expect::Notice,
         {"Transaction 200 of 2008 is stored for the entity 0.5, which is no entity number"}},
        // A fraction between two entities' numbers lies inside the range of sound numbers: the grocer's charge of
        // entity 2.5 left the 47 charges at 6,822.35 (the 48 of 6,972.72 less transaction 2's 150.37) without a
        // word, as -1 did.
        {"a grocer's charge of entity 2.5",
         "UPDATE Transactions SET Entity_No = 2.5 WHERE Entity_No = 1 AND Yr = 2008 AND Trans_No = 2",
         std::vector<QStringList>{kEntity + kGrocer}, Expect::Notice,
         {"Transaction 2 of 2008 is stored for the entity 2.5, which is no entity number: the reports of its entity "
          "leave it out."},
         [](const Outcome& damaged, const Outcome&) { EXPECT_TRUE(damaged.out.contains("\"6,822.35\"")); }},
        {"a split of entity 1.5, its lines with it",
         "UPDATE Transactions SET Entity_No = 1.5 WHERE Entity_No = 1 AND Yr = 2008 AND Trans_No = 200;\n"
         "UPDATE Distributions SET Entity_No = 1.5 WHERE Entity_No = 1 AND Yr = 2008 AND Trans_No = 200",
         std::vector<QStringList>{kEntity + kJournal}, Expect::Notice,
         {"Transaction 200 of 2008 is stored for the entity 1.5, which is no entity number",
          "Line 2 of transaction 200 of 2008 is stored for the entity 1.5, which is no entity number"}},
        // An account whose Start_Date lies after every year a report can be run for (or whose Delete_Date lies
        // before them) is inactive in every run: its journal answered "No entries" and its lines were left out. Read
        // as no date, as the sample books hold none, and named: the sound report.
        {"an account's Start_Date of 9999-12-31",
         "UPDATE Accounts SET Start_Date = '9999-12-31' WHERE Entity_No = 1 AND Account_No = 2",
         std::vector<QStringList>{kEntity + kJournal, kEntity + kTrialBalance}, Expect::NoticeSameReport,
         {"Account 2 \"First Harbor Checking\" of \"Hollis & Mae Tarrow\" holds 9999-12-31 in Start_Date, which is "
          "after every year a report can be run for (1950 to 2049), so that every report would leave the account "
          "out: the date is read as none, as the books' empty date is."}},
        {"an account's Delete_Date of 1949-12-31",
         "UPDATE Accounts SET Delete_Date = '1949-12-31' WHERE Entity_No = 1 AND Account_No = 2",
         std::vector<QStringList>{kEntity + kJournal}, Expect::NoticeSameReport,
         {"holds 1949-12-31 in Delete_Date, which is before every year a report can be run for (1950 to 2049)"}},
        // An account that is a fraction went to the account it rounds to, or nowhere, without a word: it stops the
        // run as an account that is no number does.
        {"a transaction posted to account 0.5",
         "UPDATE Transactions SET Account_No = 0.5 WHERE Entity_No = 1 AND Yr = 2008 AND Trans_No = 2",
         std::vector<QStringList>{kEntity + kTrialBalance, kEntity + kGrocer}, Expect::StopsWithBox,
         {"Transaction 2 of 2008 in \"Hollis & Mae Tarrow\" is posted to account 0.5, which is no account of the "
          "entity: every report would put its amount on the account it rounds to or leave it out."}},
        {"a line posted to account 0.5",
         "UPDATE Distributions SET Account_No = 0.5 WHERE Entity_No = 1 AND Yr = 2008 AND Trans_No = 200 AND "
         "Line_No = 1",
         std::vector<QStringList>{kEntity + kTrialBalance}, Expect::StopsWithBox,
         {"Line 1 of transaction 200 of 2008 in \"Hollis & Mae Tarrow\" is posted to account 0.5, which is no "
          "account of the entity"}},
        // A memo number below 0 names no memo: the sale of 150 CRVX left the trade blotter without a word.
        {"a sale's memo number of -1",
         "UPDATE Transactions SET InvMemo_No = -1 WHERE Entity_No = 1 AND Yr = 2008 AND InvMemo_No = 1",
         family({kTradeBlotter}), Expect::Notice,
         {"Transaction 21 of 2008 in \"Hollis & Mae Tarrow\" points to memo -1, which the Memos table of the year "
          "does not hold: the reports take it without a memo (no text, and for a purchase or a sale no quantity, "
          "symbol, date or tax basis)."}},
        // A split line 100.00 above its share: the cash flow's and the registers' lines against the transaction's
        // 1,678.74 and the balances. Named with both sums.
        {"a split's line 100.00 above its share",
         "UPDATE Distributions SET Amount = Amount + 100 WHERE Entity_No = 1 AND Yr = 2008 AND Trans_No = 200 AND "
         "Line_No = 1",
         std::vector<QStringList>{kEntity + kCashFlowStatement, kEntity + kJournal}, Expect::Notice,
         {"Transaction 200 of 2008 in \"Hollis & Mae Tarrow\" holds the amount 1,678.74, but its amount lines add "
          "to 1,778.74: the reports that read its lines show 1,778.74 on their accounts, those that read the "
          "transaction 1,678.74."}},
        // Every Balances row of the entity gone while it holds transactions: every statement read .00 without a word
        // (the household's own statements show no figure at all; the family's the other members').
        {"every Balances row of the entity deleted", "DELETE FROM Balances WHERE Entity_No = 1",
         std::vector<QStringList>{kFamily + kConsolidatedBalanceSheet, kFamily + kConsolidatedIncome},
         Expect::Notice,
         {"No balances are stored for 2008 in \"Hollis & Mae Tarrow\": the year's balances open at .00."}},
        // A payee index row that names no payee dropped the grocer from the payee lists, and a run for the grocer
        // answered "No data": the row is named and passed over, and the grocer read after the payees the index holds.
        {"the grocer's index row NULL", "UPDATE PayeeIdx SET Pay_No = NULL WHERE Entity_No = 1 AND Pay_No = 4",
         std::vector<QStringList>{kEntity + kGrocer, kEntity + kPayeeListOfPayees}, Expect::Notice,
         {"The payee index of \"Hollis & Mae Tarrow\" holds NULL at line 11 as a payee number (Pay_No), which is no "
          "payee number: passed over.",
          "The payee index of \"Hollis & Mae Tarrow\" leaves out payee 4 \"Meadowlark Grocers\": read after the "
          "payees it holds."},
         [](const Outcome& damaged, const Outcome& sound) {
             EXPECT_EQ(damaged.out.count("Meadowlark Grocers"), sound.out.count("Meadowlark Grocers"));
         }},
        {"the grocer's index row ''", "UPDATE PayeeIdx SET Pay_No = '' WHERE Entity_No = 1 AND Pay_No = 4",
         std::vector<QStringList>{kEntity + kGrocer}, Expect::Notice,
         {"holds \"\" at line 11 as a payee number", "leaves out payee 4 \"Meadowlark Grocers\""}},
        {"the grocer's index row 0.5", "UPDATE PayeeIdx SET Pay_No = 0.5 WHERE Entity_No = 1 AND Pay_No = 4",
         std::vector<QStringList>{kEntity + kPayeeListOfPayees}, Expect::Notice,
         {"holds 0.5 at line 11 as a payee number", "leaves out payee 4 \"Meadowlark Grocers\""}},
        {"the grocer's index row -1", "UPDATE PayeeIdx SET Pay_No = -1 WHERE Entity_No = 1 AND Pay_No = 4",
         std::vector<QStringList>{kEntity + kGrocer}, Expect::Notice,
         {"holds payee 1 \"Alder Lane Mortgage Co.\" more than once: read once.",
          "leaves out payee 4 \"Meadowlark Grocers\""}},
        // A year list that lost a year whose rows are stored showed the household's 2007 as nothing in the
        // three-year statement (NET INCOME 187,554 for 259,043): named, as a list whose years are joined by commas.
        {"a year list with an empty part", "UPDATE Entity SET Year_List = '2008||2006' WHERE Entity_No = 1",
         std::vector<QStringList>{kFamily + kMultiYearIncome}, Expect::Notice,
         {"The year list of \"Hollis & Mae Tarrow\" leaves out 2007, though the books hold its transactions or "
          "balances: the reports leave the year out."}},
        {"a year list without a year whose rows are stored",
         "UPDATE Entity SET Year_List = '2008|2006' WHERE Entity_No = 1",
         std::vector<QStringList>{kFamily + kMultiYearIncome, kEntity + kIncome}, Expect::Notice,
         {"leaves out 2007, though the books hold its transactions or balances"}},
        {"a year list joined by commas", "UPDATE Entity SET Year_List = '2008,2007,2006' WHERE Entity_No = 1",
         std::vector<QStringList>{kFamily + kMultiYearIncome}, Expect::Notice,
         {"The year list of \"Hollis & Mae Tarrow\" holds \"2008,2007,2006\", which is more than a year: it reads as "
          "2008 alone"}},
        // A membership row whose family number names no family, while the ownership table still gives the member
        // its 40 %: the member left the family's reports (2-31 Total Net Worth 588,676 for 607,133) without a word.
        {"a membership row of family 77",
         "UPDATE EntityFamily SET Family_No = 77 WHERE Family_No = 2 AND Entity_No = 3",
         family({kConsolidatedBalanceSheet, kConsolidatedIncome}), Expect::Notice,
         {"The family \"Tarrow Family\" gives \"Tarrow Woodworks LLC\" a share in the EntityAllocation table, but no "
          "membership row of the family holds it: it is left out."}},
        {"a membership row of family NULL",
         "UPDATE EntityFamily SET Family_No = NULL WHERE Family_No = 2 AND Entity_No = 3",
         family({kConsolidatedBalanceSheet}), Expect::Notice, {"a share in the EntityAllocation table"}},
        {"a membership row of family 'abc'",
         "UPDATE EntityFamily SET Family_No = 'abc' WHERE Family_No = 2 AND Entity_No = 3",
         family({kConsolidatedIncome}), Expect::Notice, {"a share in the EntityAllocation table"}},
        // A key held twice with other contents: one reader took one row, another the other (1-35 NET INCOME 91,523
        // for 92,668; Transactions by Account "Changes in Account Balances 1,000.00"). The run stops with one box.
        {"an ownership month held by two rows",
         "CREATE TABLE a2 AS SELECT * FROM EntityAllocation;\n"
         "INSERT INTO a2 (Family_No, Entity_No, Yr, Mth, Allocation) VALUES (2, 3, '2008', 12, 10);\n"
         "DROP TABLE EntityAllocation;\n"
         "ALTER TABLE a2 RENAME TO EntityAllocation",
         family({kConsolidatedIncome, kConsolidatedBalanceSheet}), Expect::StopsWithBox,
         {"The ownership of entity 3 \"Tarrow Woodworks LLC\" in family 2 for 2008, month 12, is held by two rows of "
          "the EntityAllocation table (40% and 10%)"}},
        {"an account's year held by two Balances rows",
         "CREATE TABLE b2 AS SELECT * FROM Balances;\n"
         "INSERT INTO b2 SELECT * FROM Balances WHERE Entity_No = 1 AND Account_No = 2 AND Yr = 2008;\n"
         "UPDATE b2 SET Balance12 = Balance12 + 1000 WHERE rowid = (SELECT MAX(rowid) FROM b2);\n"
         "DROP TABLE Balances;\n"
         "ALTER TABLE b2 RENAME TO Balances",
         std::vector<QStringList>{kEntity + kBalanceSheet, kEntity + kRegister, kFamily + kConsolidatedIncome},
         Expect::StopsWithBox,
         {"The 2008 balances of account 2 in \"Hollis & Mae Tarrow\" are held by 2 rows of the Balances table"}},
        // Report option words with bits no option of any dialog defines (a word of -1 turned the positions into a
        // three-line summary and reshaped the statements) are named and read as the defaults, which the sample
        // books hold: the sound report; so is a number of decimal places outside 0 to 9.
        {"the investment options word -1", "UPDATE Entity SET Rpt_Opt_Inv = -1 WHERE Entity_No = 1",
         std::vector<QStringList>{kEntity + kPositions}, Expect::NoticeSameReport,
         {"The report options of \"Hollis & Mae Tarrow\" in Rpt_Opt_Inv hold -1, which holds bits that no option "
          "defines: the options' defaults are used."}},
        {"the statement options words -1",
         "UPDATE Entity SET Rpt_Opt_ISBS = -1, Rpt_Opt_ISBS2 = -1, Rpt_Opt_ISBS3 = -1 WHERE Entity_No = 1",
         both({kIncome, kBalanceSheet}), Expect::NoticeSameReport,
         {"in Rpt_Opt_ISBS hold -1, which holds bits that no option defines", "in Rpt_Opt_ISBS2 hold -1",
          "in Rpt_Opt_ISBS3 hold -1"}},
        {"the statements' decimal places 12", "UPDATE Entity SET Rpt_Opt_IS_PercentNo = 12 WHERE Entity_No = 1",
         std::vector<QStringList>{kEntity + kIncome}, Expect::NoticeSameReport,
         {"The report options of \"Hollis & Mae Tarrow\" in Rpt_Opt_IS_PercentNo hold 12, which is no number of "
          "decimal places (0 to 9): 1 is used."}},
        // An account, chart group or payee without a name showed a line titled by its number alone (" (2)").
        {"an account without a name", "UPDATE Accounts SET Account_Name = NULL WHERE Entity_No = 1 AND Account_No = 2",
         std::vector<QStringList>{kEntity + kBalanceSheet}, Expect::Notice,
         {"\"Hollis & Mae Tarrow\" holds account 2 without a name in its Accounts table (Account_Name holds "
          "nothing): its lines show no name."}},
        {"a chart group and a payee named ''",
         "UPDATE COA SET Group_Name = '' WHERE Entity_No = 1 AND Group_No = (SELECT MIN(Group_No) FROM COA WHERE "
         "Entity_No = 1);\nUPDATE Payee SET Pay_Name = '' WHERE Entity_No = 1 AND Pay_No = 4",
         std::vector<QStringList>{kEntity + kIncome, kEntity + kChartList}, Expect::Notice,
         {"without a name in its COA table (Group_Name holds nothing)",
          "holds payee 4 without a name in its Payee table (Pay_Name holds nothing)"}},
        // A chart group's code that is no account code re-nested the chart list.
        {"a chart group's code NULL",
         "UPDATE COA SET Account_Code = NULL WHERE Entity_No = 1 AND Group_No = (SELECT MIN(Group_No) FROM COA WHERE "
         "Entity_No = 1)",
         std::vector<QStringList>{kEntity + kChartList}, Expect::Notice,
         {"nothing as its code in its COA table, which is no account code"}},
        {"a chart group's code 0.5",
         "UPDATE COA SET Account_Code = 0.5 WHERE Entity_No = 1 AND Group_No = (SELECT MIN(Group_No) FROM COA WHERE "
         "Entity_No = 1)",
         std::vector<QStringList>{kEntity + kChartList}, Expect::Notice,
         {"0.5 as its code in its COA table, which is no account code"}},
        // A payee's periodic fields that no reading takes read as none (0.5 was rounded, 'abc' read as 0), named; a
        // payee without its type was listed with the payees and the payors without a word.
        {"a payee's periodic fields that no reading takes",
         "UPDATE Payee SET Due_Date = 'abc', How_Often = 0.5, How_OftenNo = -1, PayeePayor = NULL WHERE Entity_No = 1 "
         "AND Pay_No = 1",
         std::vector<QStringList>{kEntity + kPayeeList}, Expect::Notice,
         {"holds \"abc\" in Due_Date, which is no date: it reads as none.",
          "holds 0.5 in How_Often, which is no how-often code (0 to 7): it reads as none.",
          "holds -1 in How_OftenNo, which is no count of cycles: it reads as none.",
          "holds NULL in PayeePayor, which is no payee type (1 payee, 2 payor, 3 both)"}},
        {"a payee's due date 9999-12-31", "UPDATE Payee SET Due_Date = '9999-12-31' WHERE Entity_No = 1 AND Pay_No = 1",
         std::vector<QStringList>{kEntity + kPayeeList}, Expect::Notice,
         {"holds \"9999-12-31\" in Due_Date, which is outside the years a date of the books can hold"}},
        // A payee held by two rows was listed twice without a word (the transaction reports stop on it).
        {"a payee held by two rows in the payee list",
         "CREATE TABLE p2 AS SELECT * FROM Payee;\n"
         "INSERT INTO p2 SELECT * FROM Payee WHERE Entity_No = 1 AND Pay_No = 4;\n"
         "DROP TABLE Payee;\n"
         "ALTER TABLE p2 RENAME TO Payee",
         std::vector<QStringList>{kEntity + kPayeeList}, Expect::Notice,
         {"of \"Hollis & Mae Tarrow\" is held by 2 rows of the Payee table"}},
        // A master chart line held by two rows was listed twice without a word.
        {"a master chart line held by two rows",
         "CREATE TABLE m2 AS SELECT * FROM MCA;\n"
         "INSERT INTO m2 SELECT * FROM MCA WHERE MCA_No = (SELECT MIN(MCA_No) FROM MCA);\n"
         "DROP TABLE MCA;\n"
         "ALTER TABLE m2 RENAME TO MCA",
         std::vector<QStringList>{kEntity + kChartList}, Expect::Notice,
         {"The master chart of accounts holds line", "in 2 rows of its MCA table"}},
        // A text in a numeric column of the entity row that no figure reads stopped every report with "Type mismatch
        // for field:User_Amt0", naming neither table nor entity.
        {"a text in the entity's User_Amt0 and Bottom_Margin",
         "UPDATE Entity SET User_Amt0 = 'abc', Bottom_Margin = 'wide' WHERE Entity_No = 1",
         std::vector<QStringList>{kEntity + kIncome}, Expect::NoticeSameReport,
         {"The Entity row of \"Hollis & Mae Tarrow\" holds \"abc\" in User_Amt0, which is no number: it reads as 0.",
          "holds \"wide\" in Bottom_Margin, which is no number: it reads as 0."}},
        // A number of decimal places that is no whole number was rounded to a number no one chose.
        {"the return reports' decimal places 0.5", "UPDATE Entity SET Rpt_Opt_ROIPercentNo = 0.5 WHERE Entity_No = 1",
         std::vector<QStringList>{kEntity + kReturn}, Expect::Notice,
         {"The report options of \"Hollis & Mae Tarrow\" in Rpt_Opt_ROIPercentNo hold 0.5, which is no number of "
          "decimal places (0 to 9): 1 is used."}},
        {"the allocation reports' decimal places 0.5", "UPDATE Entity SET Rpt_Opt_AllocPercentNo = 0.5 WHERE Entity_No = 1",
         std::vector<QStringList>{kEntity + kAllocation}, Expect::Notice,
         {"in Rpt_Opt_AllocPercentNo hold 0.5, which is no number of decimal places (0 to 9): 1 is used."}},
        // A transaction without a date shows a blank date in the register: named in the run's notice.
        {"a register transaction without a date",
         "UPDATE Transactions SET Trans_Date = NULL WHERE Entity_No = 1 AND Yr = 2008 AND Trans_No = 200",
         std::vector<QStringList>{kEntity + kJournal}, Expect::Notice,
         {"Transaction 200 in \"Hollis & Mae Tarrow\" (2008) holds no date (NULL): the reports show its date blank, "
          "and it counts in month 12, where it is posted."}},
        {"a register transaction dated with an empty text",
         "UPDATE Transactions SET Trans_Date = '' WHERE Entity_No = 1 AND Yr = 2008 AND Trans_No = 200",
         std::vector<QStringList>{kEntity + kJournal}, Expect::Notice,
         {"Transaction 200 in \"Hollis & Mae Tarrow\" (2008) holds no date (\"\")"}},
        {"a register transaction dated abc",
         "UPDATE Transactions SET Trans_Date = 'abc' WHERE Entity_No = 1 AND Yr = 2008 AND Trans_No = 200",
         std::vector<QStringList>{kEntity + kJournal}, Expect::Notice,
         {"Transaction 200 in \"Hollis & Mae Tarrow\" (2008) holds no date (\"abc\")"}},
        {"a register transaction dated 0001-01-01",
         "UPDATE Transactions SET Trans_Date = '0001-01-01' WHERE Entity_No = 1 AND Yr = 2008 AND Trans_No = 200",
         std::vector<QStringList>{kEntity + kJournal}, Expect::Notice,
         {"Transaction 200 in \"Hollis & Mae Tarrow\" (2008) holds no date (\"0001-01-01\")"}},
        // A payee deleted under its transactions: they show no payee, and the notice says why.
        {"a payee deleted under its transactions", "DELETE FROM Payee WHERE Entity_No = 1 AND Pay_No = 4",
         std::vector<QStringList>{kEntity + kPayeeJournal, kEntity + kTransactionRecords,
                                  kEntity + QStringList{"--group", "6", "--report", "8", "--account", "Harbor Visa",
                                                        "--period", "1,2008,12,2008"}},
         Expect::Notice,
         {"Payee 4, which transactions of 2008 in \"Hollis & Mae Tarrow\" name, is not among the entity's payees: "
          "those transactions show no payee."}},
        // A books file that is no database ends as no connection does (3).
        {"a books file of random bytes", QString(), std::vector<QStringList>{kEntity + kIncome}, Expect::NoBooks, {},
         {}, "the exit code of books that are no database"},
    };
}

class DamagedBooksRunner : public testing::Test {
protected:
    static void SetUpTestSuite() {
        pristine_ = new QTemporaryDir;
        books::SetUpProgramFolder(home(), windows());
    }
    static void TearDownTestSuite() {
        delete pristine_;
        pristine_ = nullptr;
        sound_.clear();
    }
    static QString home() { return QDir(pristine_->path()).filePath("home"); }
    static QString windows() { return QDir(pristine_->path()).filePath("windows"); }

    // The sound books' outcome of a run: all of them are run at once, before the damaged copies.
    static QString key(const QStringList& run) { return run.join('\x1f'); }
    static const Outcome& sound(const QStringList& run) { return sound_.at(key(run)); }
    static void runSound(const std::vector<Damage>& damages) {
        SampleCopy copy(home(), windows());
        std::vector<QStringList> runs, lists;
        for (const Damage& d : damages)
            for (const QStringList& run : d.runs)
                if (!sound_.count(key(run)) && std::find(runs.begin(), runs.end(), run) == runs.end()) {
                    runs.push_back(run);
                    lists.push_back(QStringList{"--home", copy.home()} + run);
                }
        const std::vector<Outcome> outcomes = copy.run(lists);
        for (size_t i = 0; i < runs.size(); ++i) sound_[key(runs[i])] = outcomes[i];
    }

    void runCases(bool waiting) {
        std::vector<Damage> damages;
        for (const Damage& d : Damages())
            if ((d.waitsFor != nullptr) == waiting) damages.push_back(d);
        runSound(damages);
        for (const Damage& d : damages) {
            SCOPED_TRACE(d.name);
            SampleCopy copy(home(), windows());
            if (d.sql.isEmpty()) {
                copy.replaceWithRandomBytes();
            } else {
                const QString error = copy.damage(d.sql);
                ASSERT_EQ(error, "") << d.sql.toStdString();
            }
            const QByteArray before = FileHash(copy.books());
            std::vector<QStringList> lists;
            for (const QStringList& run : d.runs) lists.push_back(QStringList{"--home", copy.home()} + run);
            const std::vector<Outcome> outcomes = copy.run(lists);
            EXPECT_EQ(FileHash(copy.books()), before) << "the run wrote to the books";
            for (size_t i = 0; i < outcomes.size(); ++i) {
                const Outcome& o = outcomes[i];
                SCOPED_TRACE(d.runs[i].join(' ').toStdString());
                ASSERT_TRUE(o.finished) << "not finished within " << kWaitMs / 1000 << " s";
                check(d, o, d.runs[i]);
            }
        }
    }

    void check(const Damage& d, const Outcome& o, const QStringList& run) {
        const QStringList boxes = o.boxes();
        const bool figures = o.out.contains(QRegularExpression("[1-9]"));
        switch (d.expect) {
        case Expect::SameReport: {
            const Outcome& s = sound(run);
            ASSERT_EQ(s.exitCode, 0) << s.err.toStdString();
            EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
            EXPECT_EQ(boxes, QStringList());
            EXPECT_TRUE(figures);
            EXPECT_EQ(o.out.toStdString(), s.out.toStdString());
            break;
        }
        case Expect::StopsWithBox:
            EXPECT_EQ(o.exitCode, 1) << o.err.toStdString();
            ASSERT_EQ(boxes.size(), 1) << o.err.toStdString();
            for (const QString& m : d.mentions) EXPECT_TRUE(boxes[0].contains(m)) << m.toStdString() << "\n" << boxes[0].toStdString();
            EXPECT_FALSE(figures) << o.out.toStdString();
            break;
        case Expect::Report:
            EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
            EXPECT_TRUE(figures);
            EXPECT_EQ(boxes, QStringList());
            if (d.alsoCheck) d.alsoCheck(o, sound(run));
            break;
        case Expect::Notice:
            EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
            EXPECT_TRUE(figures);
            ASSERT_EQ(boxes.size(), 1) << o.err.toStdString();
            for (const QString& m : d.mentions) EXPECT_EQ(boxes[0].count(m), 1) << m.toStdString() << "\n" << boxes[0].toStdString();
            if (d.alsoCheck) d.alsoCheck(o, sound(run));
            break;
        case Expect::NoticeSameReport: {
            const Outcome& s = sound(run);
            ASSERT_EQ(s.exitCode, 0) << s.err.toStdString();
            EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
            ASSERT_EQ(boxes.size(), 1) << o.err.toStdString();
            for (const QString& m : d.mentions) EXPECT_EQ(boxes[0].count(m), 1) << m.toStdString() << "\n" << boxes[0].toStdString();
            EXPECT_TRUE(figures);
            EXPECT_EQ(o.out.toStdString(), s.out.toStdString());
            if (d.alsoCheck) d.alsoCheck(o, s);
            break;
        }
        case Expect::StopsNamed:
            EXPECT_EQ(o.exitCode, 1) << o.err.toStdString();
            ASSERT_EQ(boxes.size(), 1) << o.err.toStdString();
            for (const QString& m : d.mentions) EXPECT_TRUE(boxes[0].contains(m)) << m.toStdString() << "\n" << boxes[0].toStdString();
            break;
        case Expect::NoBooks:
            EXPECT_EQ(o.exitCode, 3) << o.err.toStdString();
            EXPECT_EQ(o.out, "");
            break;
        }
    }

    static QTemporaryDir* pristine_;
    static std::map<QString, Outcome> sound_;
};

QTemporaryDir* DamagedBooksRunner::pristine_ = nullptr;
std::map<QString, Outcome> DamagedBooksRunner::sound_;

TEST_F(DamagedBooksRunner, EachDamageGivesTheRightReportOrItsBox) { runCases(false); }

// The page battery: every page of the sample books file damaged, one at a time, on a copy: the first eight bytes of
// its b-tree header (the page's kind, its first free block, its cells' count and the start of their content; on
// page 1 those after the file's header) and eight bytes in the middle of its cells. Each run of a family's income
// statement (the families, ownership, accounts, chart and balances) and of an entity's register (transactions, lines
// and payees) ends with exit code 3 (books that cannot be read, named) or with the sound books' report
// exactly. The one exception is bytes that land inside a stored value and leave a value there: SQLite keeps no
// checksum, so no check can tell them from an edit; the pages where that happens are listed. The books are the same
// byte for byte afterwards. (All 99 pages, two damages each, two runs each: about 400 short runs, in four shares of
// the pages, page by page in turn, so that each share is a test of its own that ends well within a test's time on a
// busy machine.)
class DamagedBooksPages : public DamagedBooksRunner, public testing::WithParamInterface<int> {};
constexpr int kPageShares = 4;

TEST_P(DamagedBooksPages, EveryPageDamagedGivesExitThreeOrTheSoundReport) {
    const int share = GetParam();
    const std::vector<QStringList> runs = {kFamily + kConsolidatedIncome, kEntity + kRegister};
    std::vector<Damage> sounds;
    sounds.push_back({"sound", "SELECT 1", runs, Expect::SameReport});
    runSound(sounds);
    SampleCopy probe(home(), windows());
    const qint64 pageSize = 4096;
    const qint64 pages = QFileInfo(probe.books()).size() / pageSize;
    ASSERT_GT(pages, 50);
    int unreadable = 0, same = 0;
    std::set<int> valueChanged;  // pages whose middle bytes changed a stored value the reports read
    for (qint64 page = share; page < pages; page += kPageShares) {
        for (const qint64 within : {page == 0 ? qint64(100) : qint64(0), pageSize / 2}) {
            SCOPED_TRACE(QString("page %1, bytes %2 to %3").arg(page + 1).arg(within).arg(within + 7).toStdString());
            SampleCopy copy(home(), windows());
            {
                QFile f(copy.books());
                ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.seek(page * pageSize + within));
                f.write(QByteArray(8, '\xff'));
            }
            const QByteArray before = FileHash(copy.books());
            std::vector<QStringList> lists;
            for (const QStringList& run : runs) lists.push_back(QStringList{"--home", copy.home()} + run);
            const std::vector<Outcome> outcomes = copy.run(lists);
            EXPECT_EQ(FileHash(copy.books()), before) << "the run wrote to the books";
            for (size_t i = 0; i < outcomes.size(); ++i) {
                const Outcome& o = outcomes[i];
                SCOPED_TRACE(runs[i].join(' ').toStdString());
                ASSERT_TRUE(o.finished) << "not finished within " << kWaitMs / 1000 << " s";
                if (o.exitCode == 3) {
                    ++unreadable;
                    EXPECT_EQ(o.out, "");
                    EXPECT_TRUE(o.err.contains("[box] ")) << o.err.toStdString();
                } else if (within == pageSize / 2 && o.out != sound(runs[i]).out) {
                    // Bytes that fall inside a stored value which still reads as a value: no check of SQLite's can
                    // tell them from an edit (the file has no checksums). Listed below.
                    valueChanged.insert(int(page + 1));
                } else {
                    ++same;
                    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
                    EXPECT_EQ(o.out.toStdString(), sound(runs[i]).out.toStdString());
                }
            }
        }
    }
    std::printf("page battery, pages %d, %d, ... of %lld: %d runs of unreadable books, %d runs with the sound report\n",
                share + 1, share + 1 + kPageShares, pages, unreadable, same);
    // The middle bytes of page 18 (a row of the chart, COA) and of page 68 (a row of Transactions) are stored values
    // that still read as values: the reports show what the file now holds. Every other page's damage is refused.
    std::set<int> expected;
    for (const int page : {18, 68})
        if ((page - 1) % kPageShares == share) expected.insert(page);
    EXPECT_EQ(valueChanged, expected);
}

INSTANTIATE_TEST_SUITE_P(PageShares, DamagedBooksPages, testing::Range(0, kPageShares));

// The cases whose fix came with the account slots and the runner's probe of the books (marked waitsFor).
TEST_F(DamagedBooksRunner, TheHighestAccountNumberAndABooksFileThatIsNoDatabase) { runCases(true); }

}  // namespace
