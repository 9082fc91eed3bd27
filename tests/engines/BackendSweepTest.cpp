// The back-end sweep: every report of every group (each group's list as the selection dialog offers it to the
// household and to the family), run through the report runner on the sample books kept in an SQLite file and on the
// same books written into a MariaDB database, must give the same report on both: the same exit code, the same boxes
// and the same CSV, byte for byte (the page heading included). The books are written once for the whole suite; the
// groups are shared out over several test cases so that none runs long.
//
// The second family of the tests' fixtures (tests/support/SecondFamily.h: a member on a July year holding none of the
// first member's accounts, a year without ownership rows, months left blank) is put on both back-ends by the same
// statements in each one's dialect, and its reports are compared as well.
//
// Without a MariaDB test server every case skips, or fails where one is required (ORBISK_TEST_MYSQL_REQUIRED=1).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <memory>
#include <vector>

#include "generator/BookDatabase.h"
#include "generator/ProgramFolder.h"
#include "generator/SampleBooks.h"
#include "report/ReportLists.h"
#include "support/MariaDb.h"
#include "support/SecondFamily.h"

#include "GoldenRuns.h"

using namespace goldentest;

namespace {

// The arguments each report needs beyond who, group and report: the dates of its group and the account, payee,
// journal, symbol or qualifier it asks for (those of the golden runs; for the second family an account and payees
// its members hold).
QStringList ReportArguments(int group, int report, bool secondFamily) {
    QStringList a;
    switch (group) {
    case 1: case 2: case 3: case 4: case 11: a << "--month-year" << "12,2008,2008"; break;
    case 8: case 9: case 12: a << "--year-range" << "2008,2008"; break;
    default: a << "--period" << "1,2008,12,2008"; break;
    }
    if (group == 4 && report == 7) a << "--symbol" << "PLMR 1051*";
    if (group == 5) {
        if (report == 13) a << "--journal-kind" << "13";
        else if (report == 11) a << "--journal-kind" << "11" << "--journal-account" << "4";
        else a << "--journal-kind" << "1" << "--journal-account" << "2";
    }
    if (group == 6 && report == 8)
        a << "--account" << (secondFamily ? "Trust Checking - Ledgeport Bank" : "First Harbor Checking");
    if (group == 7 && report == 3) a << "--payee" << (secondFamily ? "Coastal Hardwoods" : "Meadowlark Grocers");
    if (group == 7 && report == 4)
        a << "--payee" << (secondFamily ? "Greywell Design Group" : "Crane & Hollow Engineering");
    if (group == 7 && report == 5) a << "--payee" << "Brenner Securities";
    if (group == 10 && report >= 11 && report <= 20 && report != 19) a << "--qualifier" << "IRA";
    return a;
}

struct Case {
    int group = 0;
    int report = 0;
    QString family;  // empty for the household
    std::string name() const {
        return QStringLiteral("%1-%2 %3").arg(group).arg(report).arg(family.isEmpty() ? kEntity : family).toStdString();
    }
    QStringList arguments() const {
        return QStringList{family.isEmpty() ? QStringLiteral("--entity") : QStringLiteral("--family"),
                           family.isEmpty() ? kEntity : family, QStringLiteral("--group"), QString::number(group),
                           QStringLiteral("--report"), QString::number(report), QStringLiteral("--heading")} +
               ReportArguments(group, report, family == test_support::kSecondFamily);
    }
};

// The boxes a run showed, as the runner logs them.
QByteArray Boxes(const QByteArray& log) {
    QByteArray boxes;
    for (const QByteArray& line : log.split('\n'))
        if (line.startsWith("[box]")) boxes += line + '\n';
    return boxes;
}

// The sample books twice: the program folder of the golden runs (an SQLite file) and a folder of its own whose
// qxsql.ini names a MariaDB database holding the same books (the settings files copied beside it); with
// `secondFamily` each holds the second family too.
class BothBackends {
public:
    explicit BothBackends(bool secondFamily = false) {
        if (!maria_.ok()) return;
        sqlite_ = std::make_unique<SampleProgramFolder>();
        if (secondFamily && !AddSecondFamilyToFile(QDir(sqlite_->home()).filePath(books::kSampleBooksFile))) return;
        const testsupport::MariaDbServer server = testsupport::ConfiguredMariaDb();
        books::BookTarget target;
        target.host = server.host;
        target.port = server.port;
        target.database = maria_.name();
        const QString connection = "backend_sweep_" + QUuid::createUuid().toString(QUuid::WithoutBraces);
        {
            QSqlDatabase db = books::CreateFreshDatabase(target, connection);
            books::WriteSampleBooks(db);
            if (secondFamily) test_support::AddSecondFamily(db, &error_);
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        if (!error_.isEmpty()) return;
        home_ = dir_.filePath("home");
        windows_ = dir_.filePath("windows");
        QDir().mkpath(home_);
        QDir().mkpath(windows_);
        for (const QFileInfo& f : QDir(sqlite_->home()).entryInfoList(QDir::Files))
            if (f.fileName() != "qxsql.ini" && f.fileName() != books::kSampleBooksFile)
                QFile::copy(f.filePath(), QDir(home_).filePath(f.fileName()));
        for (const QFileInfo& f : QDir(sqlite_->windows()).entryInfoList(QDir::Files))
            QFile::copy(f.filePath(), QDir(windows_).filePath(f.fileName()));
        QFile ini(QDir(home_).filePath("qxsql.ini"));
        ready_ = ini.open(QIODevice::WriteOnly) &&
                 ini.write("[SQL]\r\nConnect=" + maria_.connectString().toUtf8() + "\r\nDBType=MYSQL\r\n") > 0;
    }
    const testsupport::MariaDbDatabase& maria() const { return maria_; }
    bool ready() const { return ready_; }
    QString error() const { return error_; }

    // Each case run on both; the cases whose reports differ fail, each with the first line that differs.
    void expectSameReports(const std::vector<Case>& cases) const {
        std::vector<QStringList> lists;
        for (const Case& c : cases) lists.push_back(c.arguments());
        const std::vector<RunResult> onSqlite = sqlite_->run(lists);
        const std::vector<RunResult> onMariaDb = RunRunner(home_, windows_, lists);
        int complete = 0;
        for (size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(cases[i].name());
            const RunResult &s = onSqlite[i], &m = onMariaDb[i];
            if (s.exitCode == 0) ++complete;
            EXPECT_EQ(s.exitCode, m.exitCode) << "SQLite:\n" << s.log.constData() << "MariaDB:\n" << m.log.constData();
            EXPECT_EQ(Boxes(s.log).toStdString(), Boxes(m.log).toStdString());
            if (s.csv == m.csv) continue;
            const QList<QByteArray> a = s.csv.split('\n'), b = m.csv.split('\n');
            qsizetype line = 0;
            while (line < a.size() && line < b.size() && a[line] == b[line]) ++line;
            ADD_FAILURE() << "line " << line + 1 << " differs:\n  SQLite:  "
                          << (line < a.size() ? a[line].constData() : "(end)")
                          << "\n  MariaDB: " << (line < b.size() ? b[line].constData() : "(end)");
        }
        // The sweep compares reports, not failures: most of them must be complete reports.
        EXPECT_GT(complete, int(cases.size()) * 3 / 4) << "complete reports on SQLite";
    }

private:
    // The second family added to the SQLite books `file`.
    bool AddSecondFamilyToFile(const QString& file) {
        const QString connection = "backend_sweep_" + QUuid::createUuid().toString(QUuid::WithoutBraces);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(file);
            if (!db.open()) error_ = db.lastError().text();
            else test_support::AddSecondFamily(db, &error_);
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        return error_.isEmpty();
    }

    testsupport::MariaDbDatabase maria_;
    std::unique_ptr<SampleProgramFolder> sqlite_;  // made only beside a MariaDB database
    QTemporaryDir dir_;
    QString home_, windows_, error_;
    bool ready_ = false;
};

// Every built-in report of the groups, for the household and for the family (the separator lines of group 10 run
// nothing and are left out; group 9 also prints the mailing labels 24 to 29); with `onlyFamily`, that family's
// lists alone.
std::vector<Case> CasesOf(std::initializer_list<int> groups, const QString& onlyFamily = QString()) {
    std::vector<Case> cases;
    for (int group : groups)
        for (bool family : {false, true}) {
            if (!onlyFamily.isEmpty() && !family) continue;
            std::vector<int> reports = report::ReportNumberList(group, family, true, true);
            if (group == 12)
                for (int n = 1; n <= 40; ++n)
                    if (std::find(reports.begin(), reports.end(), n) == reports.end()) reports.push_back(n);
            if (group == 9)
                for (int label = 24; label <= 29; ++label) reports.push_back(label);
            // The qualifier reports ask for a qualifier, which no member of the second family holds.
            if (onlyFamily == test_support::kSecondFamily && group == 10)
                reports.erase(std::remove_if(reports.begin(), reports.end(),
                                             [](int n) { return n >= 11 && n <= 20 && n != 19; }),
                              reports.end());
            const QString who = !family ? QString() : onlyFamily.isEmpty() ? kFamily : onlyFamily;
            for (int n : reports)
                if (n > 0) cases.push_back({group, n, who});
        }
    return cases;
}

// Skips without a MariaDB test server (fails where one is required); fails when the books could not be written.
void ExpectBothReady(const BothBackends& books) {
    if (!books.maria().ok()) {
        if (testsupport::MariaDbRequired()) FAIL() << "MariaDB required: " << books.maria().error().toStdString();
        GTEST_SKIP() << "no MariaDB test server: " << books.maria().error().toStdString();
    }
    ASSERT_TRUE(books.ready()) << "the MariaDB program folder could not be written " << books.error().toStdString();
}

class BackendSweep : public ::testing::Test {
protected:
    static void SetUpTestSuite() { books_ = std::make_unique<BothBackends>(); }
    static void TearDownTestSuite() { books_.reset(); }
    void SetUp() override { ExpectBothReady(*books_); }
    static std::unique_ptr<BothBackends> books_;
};
std::unique_ptr<BothBackends> BackendSweep::books_;

// The second family's books, written once for its cases.
class BackendSweepSecondFamily : public ::testing::Test {
protected:
    static void SetUpTestSuite() { books_ = std::make_unique<BothBackends>(true); }
    static void TearDownTestSuite() { books_.reset(); }
    void SetUp() override { ExpectBothReady(*books_); }
    static std::unique_ptr<BothBackends> books_;
};
std::unique_ptr<BothBackends> BackendSweepSecondFamily::books_;

}  // namespace

TEST_F(BackendSweep, IncomeStatementsAndBalanceSheets) { books_->expectSameReports(CasesOf({1, 2})); }

TEST_F(BackendSweep, TaxAndInvestmentReports) { books_->expectSameReports(CasesOf({3, 4})); }

TEST_F(BackendSweep, JournalsRegistersAndPayeeReports) { books_->expectSameReports(CasesOf({5, 6, 7})); }

TEST_F(BackendSweep, TaxListsPayeeListsAndReturns) { books_->expectSameReports(CasesOf({8, 9, 10})); }

TEST_F(BackendSweep, AllocationReports) { books_->expectSameReports(CasesOf({11})); }

TEST_F(BackendSweep, DataFileReports) { books_->expectSameReports(CasesOf({12})); }

TEST_F(BackendSweepSecondFamily, StatementsBalanceSheetsAndHoldings) {
    books_->expectSameReports(CasesOf({1, 2, 3, 4}, test_support::kSecondFamily));
}

TEST_F(BackendSweepSecondFamily, JournalsRegistersReturnsAndAllocations) {
    books_->expectSameReports(CasesOf({5, 6, 7, 8, 9, 10, 11, 12}, test_support::kSecondFamily));
}
