#pragma once
// A fresh, uniquely named database on the MariaDB test server, for one test.
//
// The server is the one scripts/test.sh (or scripts/mariadb-test-server.sh) started on loopback:
// ORBISK_TEST_MYSQL_HOST (default 127.0.0.1) and ORBISK_TEST_MYSQL_PORT, user root without a password.
// Without a configured or answering server the test is skipped, except when ORBISK_TEST_MYSQL_REQUIRED=1 (CI):
// then it fails. Use it as
//     MariaDbTestDatabase mdb;
//     ORBISK_REQUIRE_MARIADB(mdb);   // skips or fails, and returns, when there is no server
//     ... mdb.host(), mdb.port(), mdb.name() ...
// The database is dropped when the object goes.
#include <gtest/gtest.h>

#include <QString>

namespace testsupport {

class MariaDbTestDatabase {
public:
    MariaDbTestDatabase();
    ~MariaDbTestDatabase();
    MariaDbTestDatabase(const MariaDbTestDatabase&) = delete;
    MariaDbTestDatabase& operator=(const MariaDbTestDatabase&) = delete;

    bool ready() const { return m_ready; }
    QString whyNot() const { return m_whyNot; }  // when not ready
    static bool required();                       // ORBISK_TEST_MYSQL_REQUIRED=1
    QString host() const { return m_host; }
    int port() const { return m_port; }
    QString name() const { return m_name; }       // the database, created empty

private:
    bool m_ready = false;
    QString m_whyNot, m_host, m_name;
    int m_port = 0;
};

}  // namespace testsupport

#define ORBISK_REQUIRE_MARIADB(mdb)                                                           \
    do {                                                                                    \
        if (!(mdb).ready()) {                                                               \
            if (::testsupport::MariaDbTestDatabase::required())                             \
                FAIL() << "MariaDB test server required: " << (mdb).whyNot().toStdString(); \
            GTEST_SKIP() << (mdb).whyNot().toStdString();                                   \
        }                                                                                   \
    } while (0)
