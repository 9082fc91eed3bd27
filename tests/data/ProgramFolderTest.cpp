// Setting up a program folder: the sample books and a qxsql.ini pointing at them, the securities files, the
// benchmark index file and the starting settings; a folder that has its connection settings file is left alone.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "engines/returns/BenchmarkIndexFile.h"
#include "engines/returns/BlendedIndexFile.h"
#include "generator/BookCheck.h"
#include "generator/ProgramFolder.h"

namespace {

QString Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

int Count(const QString& file, const QString& sql) {
    int n = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("folder_test"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next()) n = q.value(0).toInt();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("folder_test"));
    return n;
}

}  // namespace

TEST(ProgramFolder, SetsUpAFolderWithoutConnectionSettings) {
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home")), win = dir.filePath(QStringLiteral("windows"));
    qputenv("ORBISK_HOME", home.toUtf8());
    qputenv("ORBISK_WINDIR", win.toUtf8());
    const QStringList written = books::SetUpProgramFolder(home, win);
    const QString books = QDir(home).absoluteFilePath(QStringLiteral("qx001.mdb"));
    EXPECT_TRUE(written.contains(books));
    EXPECT_EQ(Read(QDir(home).filePath(QStringLiteral("qxsql.ini"))),
              QStringLiteral("[SQL]\r\nConnect=Data Source=%1\r\nDBType=ACCESS\r\nSQLLogON=0\r\nSQLLogFile=qxsqltrace.log\r\n").arg(books));
    EXPECT_EQ(Count(books, QStringLiteral("SELECT COUNT(*) FROM Entity WHERE Entity_Name='Hollis & Mae Tarrow'")), 1);
    EXPECT_EQ(Count(QDir(home).filePath(QStringLiteral("master_securities.mdb")),
                    QStringLiteral("SELECT COUNT(*) FROM Securities WHERE Ticker IN ('NWLD','CRVX','PLMR','MBALX','MTMIX')")), 5);
    EXPECT_EQ(Count(QDir(home).filePath(QStringLiteral("user_securities.mdb")),
                    QStringLiteral("SELECT COUNT(*) FROM DBVersion WHERE VerNo='1.0.2'")), 1);
    const QString roi = Read(QDir(home).filePath(QStringLiteral("qxroi.ini")));
    EXPECT_TRUE(roi.contains(QStringLiteral("[M500]\r\nDesc=Meridian 500 Index\r\nStart=2006.1\r\n")));
    EXPECT_TRUE(roi.contains(QStringLiteral("\r\n2008.12=")));
    EXPECT_EQ(roi.count(QStringLiteral("\r\n2007.")), 5 * 12);
    // Read back as the return reports read them: the T-bill series, and the blended 60/40 of M500 and MAGG.
    QStringList indexes;
    int count = 0;
    returns::AllIndexList(indexes, count);
    EXPECT_EQ(indexes, QStringList({"M500", "MS2000", "MWXUS", "MAGG", "TBILL"}));
    EXPECT_EQ(returns::IndexDescription(QStringLiteral("TBILL")), QStringLiteral("US TBill"));
    EXPECT_TRUE(returns::IsBlendedIndex(QStringLiteral("Balanced 60/40")));
    const double m500 = returns::IndexMonthValue(QStringLiteral("M500"), 2007, 5).toDouble();
    const double magg = returns::IndexMonthValue(QStringLiteral("MAGG"), 2007, 5).toDouble();
    EXPECT_NE(m500, 0);
    EXPECT_NEAR(returns::IndexMonthValue(QStringLiteral("Balanced 60/40"), 2007, 5).toDouble(), 0.6 * m500 + 0.4 * magg,
                1e-9);
    EXPECT_TRUE(roi.contains(QStringLiteral("[Updated]\r\nLast Updated=2009/01/15")));
    EXPECT_TRUE(Read(QDir(home).filePath(QStringLiteral("QX.INI"))).contains(QStringLiteral("Section7=Taxes\r\n")));
    EXPECT_TRUE(QFile::exists(QDir(home).filePath(QStringLiteral("ob090.ini"))));
    EXPECT_TRUE(QFile::exists(QDir(home).filePath(QStringLiteral("userroi.ini"))));
    EXPECT_TRUE(QFile::exists(QDir(win).filePath(QStringLiteral("QXWIN.INI"))));
}

TEST(ProgramFolder, LeavesAFolderThatHasConnectionSettings) {
    QTemporaryDir dir;
    qputenv("ORBISK_HOME", dir.path().toUtf8());
    // Found without regard to case, as files made on Windows may differ.
    QFile ini(dir.filePath(QStringLiteral("QXSQL.INI")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[SQL]\r\nConnect=Data Source=/elsewhere/books.mdb\r\n");
    ini.close();
    EXPECT_TRUE(books::SetUpProgramFolder(dir.path(), QString()).isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("qx001.mdb"))));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("QXSQL.INI")});
}

TEST(ProgramFolder, KeepsSettingsFilesThatExist) {
    QTemporaryDir dir;
    qputenv("ORBISK_HOME", dir.path().toUtf8());
    QFile qx(dir.filePath(QStringLiteral("qx.ini")));
    ASSERT_TRUE(qx.open(QIODevice::WriteOnly));
    qx.write("[Section]\r\nSection7=My taxes\r\n");
    qx.close();
    books::WriteStartingSettings(dir.path(), QString());
    EXPECT_EQ(Read(dir.filePath(QStringLiteral("qx.ini"))), QStringLiteral("[Section]\r\nSection7=My taxes\r\n"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("QX.INI"))));
}

// The date buttons' remembered ranges start at the sample's latest year, December 2008, so that the first report
// has figures; a QXWIN.INI that is there already, with the user's own ranges, is never touched, also not by a
// second set-up or a forced one.
TEST(ProgramFolder, RememberedRangesStartAtTheBooksLatestYearOnlyInANewWindowsFolder) {
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home")), win = dir.filePath(QStringLiteral("windows"));
    qputenv("ORBISK_HOME", home.toUtf8());
    qputenv("ORBISK_WINDIR", win.toUtf8());
    ASSERT_FALSE(books::SetUpProgramFolder(home, win).isEmpty());
    const QString qxwin = QDir(win).filePath(QStringLiteral("QXWIN.INI"));
    EXPECT_TRUE(Read(qxwin).endsWith(QStringLiteral(
        "\r\n\r\n[Orbisk]\r\nSMOB=1\r\nSYOB=2008\r\nEMOB=12\r\nEYOB=2008\r\nSYearRange=2008\r\nEYearRange=2008\r\n"
        "MonthOB=12\r\nSYearOB=2008\r\nEYearOB=2008\r\n")))
        << Read(qxwin).toStdString();

    const QByteArray own = "[Orbisk]\r\nSMOB=3\r\nSYOB=2007\r\nMonthOB=6\r\nSYearOB=2006\r\nEYearOB=2007\r\n";
    auto writeOwn = [&](const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(own);
    };
    writeOwn(qxwin);
    EXPECT_TRUE(books::SetUpProgramFolder(home, win).isEmpty());  // set up before: nothing written
    EXPECT_FALSE(books::SetUpProgramFolder(home, win, true).contains(qxwin));
    EXPECT_EQ(Read(qxwin).toUtf8(), own);

    // A new program folder beside a Windows folder that holds the user's settings (in any case of the name).
    const QString home2 = dir.filePath(QStringLiteral("home2")), win2 = dir.filePath(QStringLiteral("windows2"));
    QDir().mkpath(win2);
    writeOwn(QDir(win2).filePath(QStringLiteral("qxwin.ini")));
    const QStringList written = books::SetUpProgramFolder(home2, win2);
    EXPECT_TRUE(written.contains(QDir(home2).absoluteFilePath(QStringLiteral("qx001.mdb"))));
    EXPECT_EQ(QDir(win2).entryList(QDir::Files), QStringList{QStringLiteral("qxwin.ini")});
    EXPECT_EQ(Read(QDir(win2).filePath(QStringLiteral("qxwin.ini"))).toUtf8(), own);
}
