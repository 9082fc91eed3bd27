#pragma once
// The MariaDB test server: its address comes from ORBISK_TEST_MYSQL_HOST / ORBISK_TEST_MYSQL_PORT (user root, no
// password). Each MariaDbDatabase is a fresh, uniquely named database, dropped when the object goes.
// Without a server a test skips, unless ORBISK_TEST_MYSQL_REQUIRED=1 (CI), where it fails.
#include <QByteArray>
#include <QString>

namespace testsupport {

struct MariaDbServer {
    QString host;
    int port = 0;
};

// The configured server, or port 0 when none is configured.
MariaDbServer ConfiguredMariaDb();
// True when CI requires the server (a missing server is then a failure, not a skip).
bool MariaDbRequired();

class MariaDbDatabase {
public:
    MariaDbDatabase();   // creates the database; ok() tells whether that worked
    ~MariaDbDatabase();  // drops it
    MariaDbDatabase(const MariaDbDatabase&) = delete;
    MariaDbDatabase& operator=(const MariaDbDatabase&) = delete;
    bool ok() const { return ok_; }
    const QString& error() const { return error_; }
    const QString& name() const { return name_; }
    const MariaDbServer& server() const { return server_; }
    // "Server=...;Port=...;Database=...;Uid=root;Pwd=" for qxsql.ini.
    QString connectString() const;

private:
    MariaDbServer server_;
    QString name_;
    QString admin_;  // Qt SQL connection used to create and drop
    bool ok_ = false;
    QString error_;
};

// A MariaDB server of the test's own (scripts/mariadb-test-server.sh in a temporary folder, on a free loopback
// port), for a test that stops the server under the program. While it lives, ConfiguredMariaDb() names it (so that
// MariaDbDatabase and the books fixtures use it); it is stopped and removed when it goes. It starts only where a
// shared test server is configured (the MariaDB programs are then installed); ok() tells whether it runs.
class OwnMariaDbServer {
public:
    OwnMariaDbServer();
    ~OwnMariaDbServer();
    OwnMariaDbServer(const OwnMariaDbServer&) = delete;
    OwnMariaDbServer& operator=(const OwnMariaDbServer&) = delete;
    bool ok() const { return ok_; }
    const QString& error() const { return error_; }
    int port() const { return port_; }
    // Stops the server (waits until its process is gone).
    void stop();
    // Starts it again after stop(), on the same port with the same databases (a server restarted under the program).
    bool start();
    // Freezes the server's process (SIGSTOP): it keeps its port and its connections but answers nothing, as a server
    // whose machine hangs; resume() lets it go on (SIGCONT). stop() resumes it first.
    bool pause();
    void resume();

private:
    QString folder_;
    QByteArray oldPort_;
    int port_ = 0;
    bool ok_ = false;
    bool running_ = false;
    bool paused_ = false;
    QString error_;
};

}  // namespace testsupport

// In a test body: skips (or fails under CI) when no server is configured or the database cannot be made.
#define ORBISK_REQUIRE_MARIADB(db)                                                                     \
    do {                                                                                              \
        if (!(db).ok()) {                                                                             \
            if (testsupport::MariaDbRequired()) FAIL() << "MariaDB required: " << (db).error().toStdString(); \
            GTEST_SKIP() << "no MariaDB test server: " << (db).error().toStdString();                 \
        }                                                                                             \
    } while (0)
