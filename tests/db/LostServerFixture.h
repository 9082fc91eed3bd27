#pragma once
// Books on the test's own MariaDB server, which a test stops, freezes or empties under the program: a Payee table
// with one row and the sessions' UserActivity table, and the boxes the program showed.
#include <gtest/gtest.h>

#include "DbTestSupport.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "support/MariaDb.h"

#include <memory>

namespace dbtest {

class LostServerFixture : public testing::Test {
protected:
    void SetUp() override {
        if (!server.ok()) {
            if (testsupport::MariaDbRequired()) FAIL() << server.error().toStdString();
            GTEST_SKIP() << server.error().toStdString();
        }
        book = std::make_unique<Book>(env, platform::Backend::MySql);
        ASSERT_TRUE(book->ok()) << book->maria()->error().toStdString();
        db::EnsureConnected();
        run("CREATE TABLE Payee (Pay_No INTEGER NOT NULL PRIMARY KEY, Pay_Name VARCHAR(50))");
        run("INSERT INTO Payee (Pay_No, Pay_Name) VALUES (1, 'Alder')");
        run("CREATE TABLE UserActivity (Id INTEGER NOT NULL AUTO_INCREMENT PRIMARY KEY, UserName VARCHAR(255) NOT "
            "NULL, App TINYINT NOT NULL, LastHeartBeat DATETIME NOT NULL)");
    }
    void TearDown() override {
        if (server.ok()) server.start();  // the database is dropped on it
    }
    void run(const QString& sql) {
        db::RecordSetPtr rs;
        long error = 0;
        db::ExecuteSQL(sql, rs, error);
        ASSERT_EQ(error, 0) << sql.toStdString();
    }
    // The statement's one number, or -1 when it failed (its box then on the UI).
    long number(const QString& sql) {
        db::RecordSetPtr rs;
        long error = 0;
        db::ExecuteSQL(sql, rs, error);
        return error == 0 && rs && rs->isOpen() && !rs->eof() ? rs->Field(0).toLongLong() : -1;
    }
    QStringList takeBoxes() {
        QStringList texts;
        for (const auto& box : env.ui().shown()) texts << box.text;
        env.ui().clearShown();
        return texts;
    }

    testsupport::OwnMariaDbServer server;
    DbEnvironment env;
    std::unique_ptr<Book> book;
};

}  // namespace dbtest
