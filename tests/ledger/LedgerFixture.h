#pragma once
// Books for the ledger module tests: a fresh program folder, common area and scripted UI, and a book on SQLite or
// on a fresh MariaDB database with every table of the catalog, reached through the program's own connection
// (qxsql.ini, trace on).
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "app/CommonArea.h"
#include "platform/ScriptedUiService.h"
#include "platform/SqlDialect.h"
#include "support/BooksOnBackend.h"
#include "support/MariaDb.h"

namespace ledgertest {

class LedgerBook : public testsupport::BooksOnBackend {
public:
    // fill runs on a connection of its own before the program connects (sample books, large books).
    explicit LedgerBook(platform::Backend backend, const std::function<void(QSqlDatabase)>& fill = {});
    // Runs statements on the program connection; fails the test on an error.
    void exec(const QStringList& statements);
    // Statements of the trace since the last call (record-set bookkeeping lines left out).
    QStringList statements();
};

inline std::string BackendName(const testing::TestParamInfo<platform::Backend>& info) {
    return info.param == platform::Backend::MySql ? "MariaDb" : "Sqlite";
}

// Texts of the boxes shown so far (and forgets them).
QStringList TakeBoxes(platform::ScriptedUiService& ui);

}  // namespace ledgertest

#define LEDGER_REQUIRE_BOOK(book)                                                                          \
    do {                                                                                                   \
        if ((book).backend() == platform::Backend::MySql) ORBISK_REQUIRE_MARIADB(*(book).maria());         \
        ASSERT_TRUE((book).ok()) << (book).error().toStdString();                                          \
    } while (0)
