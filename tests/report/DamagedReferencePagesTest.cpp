// The securities reference files beside the program, page-checked as the books are: a leaf page of the user's
// securities file that has lost its last row reads without an error (SQLite's quick reads find one security fewer,
// and a holding of it falls to "(undefined)"), and only SQLite's check of the file finds it. A report that reads the
// file stops with one box naming it and what the check finds; a sound file's check is remembered for the file as it
// is, in the program folder's record beside the books' own facts.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include "generator/ProgramFolder.h"
#include "support/DamageSweepBooks.h"

namespace {

using testsupport::damage_sweep::RunOutcome;
using testsupport::damage_sweep::RunReports;

// An SQLite file's page: its bytes from the file, its header after the file's own header on page 1.
struct Page {
    QByteArray bytes;
    int header = 0;
    int type() const { return static_cast<unsigned char>(bytes[header]); }
    quint32 word(int at, int size) const {
        quint32 value = 0;
        for (int i = 0; i < size; ++i) value = value << 8 | static_cast<unsigned char>(bytes[header + at + i]);
        return value;
    }
};

// The count of the table's rows and SQLite's full check of the file.
std::pair<int, QString> CountAndCheck(const QString& file, const QString& table) {
    std::pair<int, QString> result{-1, QString()};
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "reference_pages");
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec("SELECT COUNT(*) FROM " + table) && q.next()) result.first = q.value(0).toInt();
            if (q.exec("PRAGMA integrity_check") && q.next()) result.second = q.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase("reference_pages");
    return result;
}

// Takes the last row off the table's last leaf page (its cell count one less): what SQLite reads of the table
// without an error then lacks that row. The page number of the leaf, or 0.
int LoseLastRow(const QString& file, const QString& table) {
    int pageSize = 0, root = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "reference_pages");
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec("PRAGMA page_size") && q.next()) pageSize = q.value(0).toInt();
            if (q.exec("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = '" + table + "'") &&
                q.next())
                root = q.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase("reference_pages");
    QFile f(file);
    if (pageSize <= 0 || root <= 0 || !f.open(QIODevice::ReadWrite)) return 0;
    const auto read = [&](int number) {
        Page page;
        f.seek(qint64(number - 1) * pageSize);
        page.bytes = f.read(pageSize);
        page.header = number == 1 ? 100 : 0;
        return page;
    };
    int number = root;
    Page page = read(number);
    while (page.type() == 0x05) {  // an interior page of the table: its right-most child holds the last rows
        number = static_cast<int>(page.word(8, 4));
        page = read(number);
    }
    const quint32 cells = page.word(3, 2);
    if (page.type() != 0x0D || cells == 0) return 0;
    const char count[2] = {static_cast<char>((cells - 1) >> 8), static_cast<char>((cells - 1) & 0xff)};
    f.seek(qint64(number - 1) * pageSize + page.header + 3);
    f.write(count, 2);
    return number;
}

TEST(DamagedReferencePages, AUserSecuritiesLeafPageThatLostItsLastRowStopsTheReportThatReadsIt) {
    QTemporaryDir dir;
    const QString home = QDir(dir.path()).filePath("home"), windows = QDir(dir.path()).filePath("windows");
    books::SetUpProgramFolder(home, windows);
    const QString user = QDir(home).filePath("user_securities.mdb");
    const QStringList allocation = {"--family", "Tarrow Family", "--group", "11", "--report", "13", "--month-year",
                                    "12,2008,2008"};
    // Sound files whose times have settled: their checks are remembered for the files as they are.
    QThread::msleep(2100);
    const RunOutcome sound = RunReports(ORBISK_REPORT_RUNNER, home, windows, {allocation}).front();
    ASSERT_EQ(sound.exitCode, 0) << sound.err.toStdString();
    ASSERT_TRUE(sound.boxes().isEmpty()) << sound.err.toStdString();
    ASSERT_TRUE(sound.hasFigures());
    QFile record(QDir(home).filePath("books_facts.txt"));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    const QByteArray facts = record.readAll();
    record.close();
    EXPECT_EQ(facts.count("\tsound reference file "), 2) << facts.constData();

    const auto [rows, check] = CountAndCheck(user, "Securities");
    ASSERT_GT(rows, 1);
    ASSERT_EQ(check, "ok");
    ASSERT_GT(LoseLastRow(user, "Securities"), 0);
    const auto [rowsAfter, checkAfter] = CountAndCheck(user, "Securities");
    ASSERT_EQ(rowsAfter, rows - 1);  // read without an error, one row short
    ASSERT_NE(checkAfter, "ok");

    const RunOutcome damaged = RunReports(ORBISK_REPORT_RUNNER, home, windows, {allocation}).front();
    EXPECT_NE(damaged.exitCode, 0) << damaged.err.toStdString();
    ASSERT_EQ(damaged.boxes().size(), 1) << damaged.err.toStdString();
    EXPECT_TRUE(damaged.boxes().front().contains(user + " | is damaged: SQLite's check of the file finds \""))
        << damaged.err.toStdString();
    EXPECT_FALSE(damaged.hasFigures()) << damaged.out.toStdString();
}

}  // namespace
