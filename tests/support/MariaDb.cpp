#include "MariaDb.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QThread>
#include <QUuid>

#include <csignal>
#include <sys/types.h>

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

namespace {

QString serverScript() { return QStringLiteral(ORBISK_SOURCE_DIR "/scripts/mariadb-test-server.sh"); }

// A loopback port nothing listens on now.
int freePort() {
    for (int attempt = 0; attempt < 50; ++attempt) {
        const int port = 20000 + static_cast<int>(QRandomGenerator::global()->bounded(20000));
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, static_cast<quint16>(port))) return port;
    }
    return 0;
}

}  // namespace

OwnMariaDbServer::OwnMariaDbServer() : oldPort_(qgetenv("ORBISK_TEST_MYSQL_PORT")) {
    if (ConfiguredMariaDb().port == 0) {
        error_ = QStringLiteral("ORBISK_TEST_MYSQL_PORT is not set");
        return;
    }
    folder_ = QDir::temp().filePath(QStringLiteral("orbisk-own-mariadb-") +
                                    QUuid::createUuid().toString(QUuid::Id128).left(12));
    port_ = freePort();
    if (!start()) return;
    ok_ = true;
    qputenv("ORBISK_TEST_MYSQL_PORT", QByteArray::number(port_));
}

bool OwnMariaDbServer::start() {
    if (running_) return true;
    // A busy machine may fail a start (the data folder's set-up, a port taken meanwhile): two more tries, on a fresh
    // port when the server has never run.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        QProcess start;
        start.setProcessChannelMode(QProcess::MergedChannels);
        start.start(QStringLiteral("bash"), {serverScript(), QStringLiteral("start"), folder_, QString::number(port_)});
        running_ = true;  // whatever started is stopped
        if (start.waitForFinished(120000) && start.exitStatus() == QProcess::NormalExit && start.exitCode() == 0)
            return true;
        error_ = QStringLiteral("the test's own MariaDB server did not start: ") +
                 QString::fromUtf8(start.readAll()).trimmed();
        // The set-up's own log goes with the folder: its end is kept with the error.
        QFile log(QDir(folder_).filePath(QStringLiteral("install.log")));
        if (log.open(QIODevice::ReadOnly))
            error_ += QStringLiteral("\ninstall.log ends: ") + QString::fromUtf8(log.readAll().right(2000));
        stop();
        if (!ok_) port_ = freePort();
    }
    return false;
}

namespace {
// The server's process, as its pid file names it (0 when there is none).
pid_t serverPid(const QString& folder) {
    QFile file(QDir(folder).filePath(QStringLiteral("pid")));
    if (!file.open(QIODevice::ReadOnly)) return 0;
    return static_cast<pid_t>(file.readAll().trimmed().toLong());
}

// Whether every thread of the process has stopped: a stop signal reaches the threads one by one, and a thread
// still running may answer a statement that came after the signal was sent.
bool allThreadsStopped(pid_t pid) {
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    const QStringList threads = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (threads.isEmpty()) return false;
    for (const QString& thread : threads) {
        QFile stat(tasks.filePath(thread + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly)) return false;
        // "tid (name) S ...": the state follows the last ')'.
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        if (close < 0 || close + 2 >= line.size() || (line[close + 2] != 'T' && line[close + 2] != 't')) return false;
    }
    return true;
}
}  // namespace

bool OwnMariaDbServer::pause() {
    const pid_t pid = serverPid(folder_);
    if (!running_ || pid <= 0 || ::kill(pid, SIGSTOP) != 0) return false;
    paused_ = true;
    // Returns once the server can answer nothing more (a stop that never completes fails the test, not hangs it).
    for (int check = 0; check < 3000; ++check) {
        if (allThreadsStopped(pid)) return true;
        QThread::msleep(10);
    }
    return false;
}

void OwnMariaDbServer::resume() {
    if (!paused_) return;
    if (const pid_t pid = serverPid(folder_); pid > 0) ::kill(pid, SIGCONT);
    paused_ = false;
}

void OwnMariaDbServer::stop() {
    resume();
    if (!running_) return;
    QProcess::execute(QStringLiteral("bash"), {serverScript(), QStringLiteral("stop"), folder_});
    running_ = false;
}

OwnMariaDbServer::~OwnMariaDbServer() {
    stop();
    if (!folder_.isEmpty()) QDir(folder_).removeRecursively();
    if (ok_) qputenv("ORBISK_TEST_MYSQL_PORT", oldPort_);
}

}  // namespace testsupport
