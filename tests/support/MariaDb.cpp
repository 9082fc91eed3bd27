#include "MariaDb.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace testsupport {

MariaDbServer ConfiguredMariaDb() {
    MariaDbServer server;
    server.host = qEnvironmentVariable("ORBISK_TEST_MYSQL_HOST", QStringLiteral("127.0.0.1"));
    server.port = qEnvironmentVariableIntValue("ORBISK_TEST_MYSQL_PORT");
    return server;
}

bool MariaDbRequired() { return qEnvironmentVariable("ORBISK_TEST_MYSQL_REQUIRED") == QLatin1String("1"); }

MariaDbDatabase::MariaDbDatabase() : server_(ConfiguredMariaDb()) {
    if (server_.port == 0) {
        error_ = QStringLiteral("ORBISK_TEST_MYSQL_PORT is not set");
        return;
    }
    const QString id = QUuid::createUuid().toString(QUuid::Id128).left(16);
    name_ = QStringLiteral("orbisk_t_") + id;
    admin_ = QStringLiteral("mariadb-admin-") + id;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), admin_);
    db.setHostName(server_.host);
    db.setPort(server_.port);
    db.setUserName(QStringLiteral("root"));
    if (!db.open()) {
        error_ = db.lastError().text();
        return;
    }
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_bin").arg(name_))) {
        error_ = query.lastError().text();
        return;
    }
    ok_ = true;
}

MariaDbDatabase::~MariaDbDatabase() {
    if (admin_.isEmpty()) return;
    {
        QSqlDatabase db = QSqlDatabase::database(admin_, false);
        if (ok_ && db.isOpen()) QSqlQuery(db).exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name_));
        db.close();
    }
    QSqlDatabase::removeDatabase(admin_);
}

QString MariaDbDatabase::connectString() const {
    return QStringLiteral("Server=%1;Port=%2;Database=%3;Uid=root;Pwd=").arg(server_.host).arg(server_.port).arg(name_);
}

}  // namespace testsupport
