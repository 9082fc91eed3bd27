/*
 * Builds small SQLite files and reads single values back from them, so a test can check what was
 * stored and not just what the program reports. ReferenceFolder ties the parts together: it writes
 * the master, then the user file, both through RunSql, and then has the cached lists reloaded so
 * that none from an earlier test is used. Each call of RunSql or Scalar opens its own connection
 * under a fresh name and gives it up before returning.
 */
#pragma once
// Small securities reference files in a temporary program folder: a master file at a chosen version with two
// sectors, two industries, two countries, the nine style boxes and two indexes, and a user file at layout 1.0.2 or
// at the older 1.0.1 (no State, FirstPayment or DBVersion).
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>
#include <gtest/gtest.h>

#include "db/SchemaDdl.h"
#include "securities/ReferenceFiles.h"
#include "support/TempFolders.h"

namespace fixture {

// The ASSERT macros need a void function and leave only this one: a failed statement fails the
// test and skips the statements after it, yet the caller goes on.
inline void RunSql(const QString& path, const QStringList& statements) {
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        for (const auto& s : statements) {
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(s)) << s.toStdString() << ": " << q.lastError().text().toStdString();
        }
        db.close();
    }
    // The block above ends first so that db and its queries are gone; Qt warns of a connection
    // still in use if it is removed while they exist.
    QSqlDatabase::removeDatabase(name);
}

// Gives the first column of the first row. A failed statement, such as one on a missing column, or
// a result without rows gives an invalid QVariant, while a NULL cell gives a valid one whose
// isNull() is true.
inline QVariant Scalar(const QString& path, const QString& sql) {
    const QString name = QUuid::createUuid().toString();
    QVariant v;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        if (q.exec(sql) && q.next()) v = q.value(0);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return v;
}

inline void WriteMaster(const QString& path, const QString& version = QStringLiteral("1.0.2")) {
    QStringList s = db::ddl::CreateDatabaseStatements(QStringLiteral("master_securities"), QStringLiteral("ACCESS"));
    // The DELETE comes first so that DBVersion holds just the chosen version, whatever rows the
    // creating statements put there.
    s << QStringLiteral("DELETE FROM DBVersion") << QStringLiteral("INSERT INTO DBVersion(VerNo) VALUES ('%1')").arg(version)
      << QStringLiteral("INSERT INTO Sector VALUES ('TEC','Information Technology',0.15,0.14,NULL)")
      << QStringLiteral("INSERT INTO Sector VALUES ('FIN','Financials',0.2,0.22,0.24)")
      << QStringLiteral("INSERT INTO Industry VALUES ('SOFT','Software','TEC',0.05,0.04,0.02)")
      << QStringLiteral("INSERT INTO Industry VALUES ('BANK','Banks','FIN',0.03,NULL,0.01)")
      << QStringLiteral("INSERT INTO Country VALUES ('US','United States','D','Americas','North America')")
      << QStringLiteral("INSERT INTO Country VALUES ('BR','Brazil','E','Americas','South America')")
      << QStringLiteral("INSERT INTO Indexes VALUES ('Meridian 500','M500Wt','Y')")
      << QStringLiteral("INSERT INTO Indexes VALUES ('Meridian Small Cap 2000','MS2000Wt','Y')")
      << QStringLiteral("INSERT INTO Indexes VALUES ('Meridian World ex-US','MWXUSWt','N')")
      << QStringLiteral("INSERT INTO Securities (Ticker,Name,TypeCode,SectorCode,IndustryCode,Benchmark,Capitalization,"
                        "CountryCode) VALUES ('CRVX','Corvex Systems','AC','TEC','SOFT','G','M','US')");
    // i / 3 picks the capitalization and i % 3 the style: i = 5 gives M and G with weights 0.06
    // and 0.12, i = 8 gives S and G with 0.09 and 0.18.
    const char caps[3] = {'L', 'M', 'S'}, styles[3] = {'V', 'N', 'G'};
    for (int i = 0; i < 9; ++i)
        s << QStringLiteral("INSERT INTO Style VALUES ('%1','%2',%3,%4,0)").arg(QChar(caps[i / 3])).arg(QChar(styles[i % 3]))
                 .arg(0.01 * (i + 1)).arg(0.02 * (i + 1));
    RunSql(path, s);
}

// A user file of layout 1.0.2 with the given rows, or (old = true) of 1.0.1.
inline void WriteUser(const QString& path, bool old = false) {
    if (!old) {
        RunSql(path, db::ddl::CreateDatabaseStatements(QStringLiteral("user_securities"), QStringLiteral("ACCESS")));
        return;
    }
    // Having no DBVersion table, this file reads as version 1.0.1. Its one row lets a test see
    // that an upgrade keeps what was stored.
    RunSql(path, {QStringLiteral("CREATE TABLE Securities (SecuritiesId INTEGER PRIMARY KEY AUTOINCREMENT, Ticker varchar(50), "
                                 "Name varchar(255), TypeCode varchar(3), SectorCode varchar(10), IndustryCode varchar(10), "
                                 "Benchmark varchar(1), Capitalization varchar(1), CountryCode varchar(10), MaturityDate date, "
                                 "BondRating varchar(20), CouponRate double, Frequency varchar(2), YieldtoMaturity double)"),
                  QStringLiteral("INSERT INTO Securities (Ticker, Name) VALUES ('OLD1', 'Old One')")});
}

// A program folder with both files; lists reloaded.
struct ReferenceFolder {
    TempFolders folders;
    explicit ReferenceFolder(bool oldUser = false, const QString& masterVersion = QStringLiteral("1.0.2")) {
        WriteMaster(master(), masterVersion);
        WriteUser(user(), oldUser);
        securities::ReloadReferenceLists();
    }
    // This body runs before the member folders is destroyed, and keeps the next test from seeing
    // this master's lists.
    ~ReferenceFolder() { securities::ReloadReferenceLists(); }
    QString master() const { return folders.inHome(QStringLiteral("master_securities.mdb")); }
    QString user() const { return folders.inHome(QStringLiteral("user_securities.mdb")); }
};

}  // namespace fixture
