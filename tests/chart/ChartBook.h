#pragma once
// A book for the chart-of-accounts and payee table tests: a fresh program folder, a fresh common area, a scripted
// UI, the program's connection to a new SQLite file or MariaDB database with every table of the schema (empty, or
// holding the sample books), the SQL trace on, and the index loaders' waits recorded instead of slept.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ScriptedUiService.h"
#include "platform/SqlDialect.h"
#include "support/MariaDb.h"

namespace charttest {

enum class Content { Empty, Sample };

// The scripted UI with a hook that runs while a box is open.
class BoxUi : public platform::ScriptedUiService {
public:
    std::function<void(const platform::MessageBoxRequest&)> onBox;
    int messageBox(const platform::MessageBoxRequest& request) override {
        if (onBox) onBox(request);
        return ScriptedUiService::messageBox(request);
    }
};

class ChartBook {
public:
    ChartBook(platform::Backend backend, Content content);
    ~ChartBook();
    ChartBook(const ChartBook&) = delete;
    ChartBook& operator=(const ChartBook&) = delete;

    bool ok() const { return ok_; }
    const QString& error() const { return error_; }
    platform::Backend backend() const { return backend_; }
    testsupport::MariaDbDatabase* maria() { return maria_.get(); }
    BoxUi& ui() { return *ui_; }

    // Runs statements on a connection of the test's own (fixture rows, table changes).
    void exec(const QString& sql);
    void exec(const QStringList& statements);
    // The statements the program ran since the last call (record-set bookkeeping lines left out).
    QStringList statements();
    // Every trace line's text since the last call (bookkeeping included).
    QStringList traceTexts();
    // The texts of the boxes shown since the last call.
    QStringList boxTexts();

    // The waits of the index loaders (seconds), and a hook that runs in each wait (another program renumbering).
    std::vector<int> waits;
    std::function<void(int)> onWait;
    // The waits before a busy retry of the writers (seconds), and a hook that runs in each.
    std::vector<int> busyWaits;
    std::function<void(int)> onBusyWait;

    // The rows of a query on the test's own connection, each as its values joined by "|" (NULL as "NULL").
    QStringList rows(const QString& sql);
    QString connectionName() const { return connection_; }

private:
    QTemporaryDir dir_;
    QByteArray oldHome_, oldWin_;
    platform::Backend backend_;
    std::unique_ptr<testsupport::MariaDbDatabase> maria_;
    std::unique_ptr<platform::UiService> previousUi_;
    BoxUi* ui_ = nullptr;
    QString connection_;
    bool ok_ = false;
    QString error_;
    int boxesSeen_ = 0;
};

// Test fixtures over both back-ends: a book with the schema only, and one with the sample books.
class EmptyBookTest : public testing::TestWithParam<platform::Backend> {
protected:
    ChartBook book{GetParam(), Content::Empty};
};
class SampleBookTest : public testing::TestWithParam<platform::Backend> {
protected:
    ChartBook book{GetParam(), Content::Sample};
};

inline std::string BackendName(const testing::TestParamInfo<platform::Backend>& info) {
    return info.param == platform::Backend::MySql ? "MariaDb" : "Sqlite";
}

}  // namespace charttest

// In a test body: a MariaDB book without a server skips, or fails when the server is required.
#define CHART_REQUIRE_BOOK(book)                                                                          \
    do {                                                                                                 \
        if ((book).backend() == platform::Backend::MySql && (book).maria()) ORBISK_REQUIRE_MARIADB(*(book).maria()); \
        ASSERT_TRUE((book).ok()) << (book).error().toStdString();                                         \
    } while (0)
