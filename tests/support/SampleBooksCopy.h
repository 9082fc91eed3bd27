#pragma once
// A test's own copy of the sample books: a program folder of its own (books::SetUpProgramFolder), the process's
// Windows folder and clock pointed at it, the report engines registered, and an SQLite connection of the test's own
// name on the books for the statements that shape them. Header only.
#include <gtest/gtest.h>

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QTemporaryDir>

#include "generator/ProgramFolder.h"
#include "report/ReportEngines.h"

namespace testsupport {

class SampleBooksCopy {
public:
    explicit SampleBooksCopy(const QString& connection) : connection_(connection) {
        home_ = QDir(dir_.path()).filePath(QStringLiteral("home"));
        const QString windows = QDir(dir_.path()).filePath(QStringLiteral("windows"));
        books::SetUpProgramFolder(home_, windows);
        qputenv("ORBISK_WINDIR", windows.toUtf8());
        qputenv("ORBISK_FIXED_NOW", "2009-01-31T09:00:00");
        report::RegisterBuiltInEngines();
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
        db_.setDatabaseName(QDir(home_).filePath(books::kSampleBooksFile));
        ok_ = db_.open();
    }
    ~SampleBooksCopy() {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection_);
    }
    SampleBooksCopy(const SampleBooksCopy&) = delete;
    SampleBooksCopy& operator=(const SampleBooksCopy&) = delete;

    bool ok() const { return ok_; }
    QString home() const { return home_; }
    // Where a test's run writes its report.
    QString output() const { return QDir(dir_.path()).filePath(QStringLiteral("report.csv")); }
    QSqlDatabase& db() { return db_; }
    void exec(const QString& sql) {
        QSqlQuery q(db_);
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << "\n" << sql.toStdString();
    }

private:
    QString connection_;
    QTemporaryDir dir_;
    QString home_;
    QSqlDatabase db_;
    bool ok_ = false;
};

}  // namespace testsupport
