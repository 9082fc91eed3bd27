#pragma once
// Books at an older schema version, built from the schema catalog minus what the later rungs add, on SQLite or on
// a fresh MariaDB database, with the connection settings file (trace log on) in a fresh program folder.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/ScriptedUiService.h"
#include "platform/SqlDialect.h"
#include "support/MariaDb.h"
#include "support/TempFolders.h"

namespace upgradetest {

// The oldest layout (before 8.8047) and one in the middle (8.9152: keys and 12-month columns there, the family and
// later changes not yet).
enum class Layout { Oldest, Middle };

class OldBooks {
public:
    OldBooks(platform::Backend backend, Layout layout);
    ~OldBooks();
    bool ok() const { return ok_; }
    const QString& error() const { return error_; }
    platform::Backend backend() const { return backend_; }
    testsupport::MariaDbDatabase* maria() { return maria_.get(); }
    QString dbType() const { return backend_ == platform::Backend::MySql ? QStringLiteral("MYSQL") : QStringLiteral("ACCESS"); }

    // A connection of the test's own, apart from the program's.
    QSqlDatabase direct() const;
    bool exec(const QString& sql) const;
    QVariant value(const QString& sql) const;   // first column of the first row
    QStringList rows(const QString& sql) const;  // each row as its values joined by "|"
    double version() const { return value(QStringLiteral("SELECT VerNo FROM DBVersion")).toDouble(); }

    // A program start's view of the books: a fresh common area and connection (the settings file stays).
    void restart();
    QStringList trace() const;  // the SQL trace lines written so far
    void clearTrace() const;
    platform::ScriptedUiService& ui() { return *ui_; }
    // The program folder (qxsql.ini, the SQLite books) and the Windows folder of the books.
    QString home() const { return folders_.home(); }
    QString windows() const { return folders_.windows(); }

private:
    void build(Layout layout);
    TempFolders folders_;
    platform::Backend backend_;
    std::unique_ptr<testsupport::MariaDbDatabase> maria_;
    QString connectionName_;
    platform::ScriptedUiService* ui_ = nullptr;
    std::unique_ptr<platform::UiService> previousUi_;
    bool ok_ = false;
    QString error_;
};

}  // namespace upgradetest

#define UPGRADE_REQUIRE_BOOKS(books)                                                                  \
    do {                                                                                              \
        if ((books).backend() == platform::Backend::MySql) ORBISK_REQUIRE_MARIADB(*(books).maria()); \
        ASSERT_TRUE((books).ok()) << (books).error().toStdString();                                   \
    } while (0)
