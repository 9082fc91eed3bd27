#pragma once
// Shared set-up of the database tests: a fresh program folder, a fresh common area, a recording UI, and a
// qxsql.ini for the back-end under test (an SQLite book file, or a fresh MariaDB database).
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "app/CommonArea.h"
#include "support/MariaDb.h"
#include "TestUi.h"
#include "platform/SqlDialect.h"

namespace dbtest {

class DbEnvironment {
public:
    DbEnvironment();
    ~DbEnvironment();
    QString path(const QString& name) const { return dir_.filePath(name); }
    void writeFile(const QString& name, const QByteArray& text) const;
    // Writes qxsql.ini (or another settings file) with the given [SQL] lines.
    void writeSqlIni(const QString& connect, const QString& dbType, const QString& extra = QString(),
                     const QString& fileName = QStringLiteral("qxsql.ini")) const;
    QStringList traceLines() const;  // lines of the SQL trace file (trace.log)
    TestUi& ui() { return *ui_; }

private:
    QTemporaryDir dir_;
    QByteArray oldHome_, oldWin_;
    TestUi* ui_;
};

// A book on one back-end: SQLite file or MariaDB database, with the trace log on (trace.log in the program folder).
class Book {
public:
    Book(DbEnvironment& env, platform::Backend backend);
    bool ok() const { return backend_ == platform::Backend::Access || maria_->ok(); }
    testsupport::MariaDbDatabase* maria() { return maria_.get(); }
    platform::Backend backend() const { return backend_; }
    // A second, independent connection to the same database (for holding locks).
    QSqlDatabase secondConnection(const QString& name) const;

private:
    DbEnvironment& env_;
    platform::Backend backend_;
    std::unique_ptr<testsupport::MariaDbDatabase> maria_;
};

inline std::string BackendName(const testing::TestParamInfo<platform::Backend>& info) {
    return info.param == platform::Backend::MySql ? "MariaDb" : "Sqlite";
}

}  // namespace dbtest

#define DB_REQUIRE_BOOK(book)                                                     \
    do {                                                                          \
        if ((book).backend() == platform::Backend::MySql) ORBISK_REQUIRE_MARIADB(*(book).maria()); \
    } while (0)
