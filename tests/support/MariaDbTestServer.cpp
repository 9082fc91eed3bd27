/*
 * Creates a throwaway database for a test and drops it again. The constructor takes the server's
 * address from the environment, checks port and driver, then creates a randomly named database; a
 * failure on the way is explained in m_whyNot. Creating and dropping each open their own short
 * connection through WithServer, so none stays open in between.
 */
#include "MariaDbTestServer.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace testsupport {

namespace {

// Runs fn on an administrative connection to the server (no database selected).
template <typename Fn>
bool WithServer(const QString& host, int port, QString* error, Fn fn) {
    const QString conn = QStringLiteral("mariadb_test_admin_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        // The inner block ends the life of db before removeDatabase, which warns when a connection
        // is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), conn);
        db.setHostName(host);
        db.setPort(port);
        db.setUserName(QStringLiteral("root"));
        db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=3"));
        if (!db.open()) {
            if (error) *error = db.lastError().text();
        } else {
            ok = fn(db, error);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(conn);
    return ok;
}

}  // namespace

bool MariaDbTestDatabase::required() { return qgetenv("ORBISK_TEST_MYSQL_REQUIRED") == "1"; }

MariaDbTestDatabase::MariaDbTestDatabase() {
    m_host = qEnvironmentVariable("ORBISK_TEST_MYSQL_HOST", QStringLiteral("127.0.0.1"));
    m_port = qEnvironmentVariableIntValue("ORBISK_TEST_MYSQL_PORT");
    // An unset or non-numeric port reads as 0 and stops here.
    if (m_port <= 0) {
        m_whyNot = QStringLiteral("ORBISK_TEST_MYSQL_PORT is not set");
        return;
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QMYSQL"))) {
        m_whyNot = QStringLiteral("the Qt MySQL driver is not installed");
        return;
    }
    // Nine characters of prefix and 20 hex digits make 29, within MariaDB's limit of 64.
    m_name = QStringLiteral("orbisk_t_") + QUuid::createUuid().toString(QUuid::Id128).left(20);
    QString error;
    // The lambda writes to err unchecked, so this call must pass a real pointer; the destructor's
    // lambda ignores it and can pass null.
    m_ready = WithServer(m_host, m_port, &error, [&](QSqlDatabase& db, QString* err) {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(m_name))) return true;
        *err = q.lastError().text();
        return false;
    });
    if (!m_ready)
        m_whyNot = QStringLiteral("no MariaDB server answers at %1:%2: %3").arg(m_host).arg(m_port).arg(error);
}

MariaDbTestDatabase::~MariaDbTestDatabase() {
    if (!m_ready) return;
    WithServer(m_host, m_port, nullptr, [&](QSqlDatabase& db, QString*) {
        QSqlQuery q(db);
        return q.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_name));
    });
}

}  // namespace testsupport
