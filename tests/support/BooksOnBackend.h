#pragma once
// Books for a test on either back-end: a fresh program folder (ORBISK_HOME and ORBISK_WINDIR), a fresh common area
// and scripted UI, and books on an SQLite file or on a fresh MariaDB database with every table of the catalog,
// filled on a connection of their own and then reached through the program's own connection (qxsql.ini). The
// environment, the common area and the UI are put back when it goes.
#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "platform/ScriptedUiService.h"
#include "platform/SqlDialect.h"
#include "support/MariaDb.h"

namespace testsupport {

struct BooksSettings {
    QString sqliteConnect = QStringLiteral("Data Source=books.mdb");  // Connect= of qxsql.ini on SQLite
    bool trace = false;  // the SQL trace on, into trace.log of the program folder
};

class BooksOnBackend {
public:
    // fill (may be empty) runs before the program connects.
    BooksOnBackend(platform::Backend backend, const std::function<void(QSqlDatabase)>& fill,
                   const BooksSettings& settings = {});
    ~BooksOnBackend();
    BooksOnBackend(const BooksOnBackend&) = delete;
    BooksOnBackend& operator=(const BooksOnBackend&) = delete;

    bool ok() const { return ok_; }
    QString error() const { return error_; }
    platform::Backend backend() const { return backend_; }
    MariaDbDatabase* maria() { return maria_.get(); }
    platform::ScriptedUiService& ui() { return *ui_; }
    // The program folder (qxsql.ini, and the SQLite books) and a file in it.
    QString folder() const { return dir_.path(); }
    QString path(const QString& name) const { return dir_.filePath(name); }
    // Texts of the boxes shown so far (and forgets them).
    QStringList boxes();

private:
    platform::Backend backend_;
    QTemporaryDir dir_;
    QByteArray oldHome_, oldWin_;
    std::unique_ptr<MariaDbDatabase> maria_;
    platform::ScriptedUiService* ui_ = nullptr;
    bool ok_ = false;
    QString error_;
};

}  // namespace testsupport
