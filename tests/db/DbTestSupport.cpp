/*
 * Gives each database test its own temporary folder, its own settings file and a recording UI, and
 * puts the process back afterwards. DbEnvironment points both program folder variables at the
 * temporary folder, and Book writes into it the settings that choose SQLite or MariaDB, so an
 * environment must exist before its Book and outlive it. Statements then land in trace.log in that
 * folder, which traceLines hands back line by line.
 */
#include "DbTestSupport.h"

#include <QSqlQuery>

namespace dbtest {

DbEnvironment::DbEnvironment() {
    oldHome_ = qgetenv("ORBISK_HOME");
    oldWin_ = qgetenv("ORBISK_WINDIR");
    qputenv("ORBISK_HOME", dir_.path().toUtf8());
    qputenv("ORBISK_WINDIR", dir_.path().toUtf8());
    ResetCommonArea();
    // setUi takes ownership, so the raw pointer is taken before the move, and it is good only
    // until the destructor puts another TestUi in its place.
    auto ui = std::make_unique<TestUi>();
    ui_ = ui.get();
    platform::setUi(std::move(ui));
}

DbEnvironment::~DbEnvironment() {
    ResetCommonArea();  // closes the connection before the folder goes
    platform::setUi(std::make_unique<TestUi>());
    qputenv("ORBISK_HOME", oldHome_);
    qputenv("ORBISK_WINDIR", oldWin_);
}

void DbEnvironment::writeFile(const QString& name, const QByteArray& text) const {
    QFile file(path(name));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(text);
}

void DbEnvironment::writeSqlIni(const QString& connect, const QString& dbType, const QString& extra,
                                const QString& fileName) const {
    QString text = QStringLiteral("[SQL]\r\nConnect=") + connect + QStringLiteral("\r\nDBType=") + dbType +
                   QStringLiteral("\r\n") + extra;
    writeFile(fileName, text.toUtf8());
}

QStringList DbEnvironment::traceLines() const {
    QFile file(path(QStringLiteral("trace.log")));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    // The split leaves an empty piece after the last CR LF: "a\r\nb\r\n" gives a, b and "", of
    // which the last is dropped.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

Book::Book(DbEnvironment& env, platform::Backend backend) : env_(env), backend_(backend) {
    const QString trace = QStringLiteral("SQLLogON=1\r\nSQLLogFile=") + env.path(QStringLiteral("trace.log")) +
                          QStringLiteral("\r\n");
    if (backend == platform::Backend::MySql) {
        maria_ = std::make_unique<testsupport::MariaDbDatabase>();
        env.writeSqlIni(maria_->connectString(), QStringLiteral("MYSQL"), trace);
    } else {
        // A zero-length file is an empty database to SQLite, and secondConnection opens this same
        // file with the QSQLITE driver, whatever provider the Connect text names.
        env.writeFile(QStringLiteral("books.mdb"), QByteArray());
        env.writeSqlIni(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=books.mdb;Persist Security "
                                       "Info=False"),
                        QStringLiteral("ACCESS"), trace);
    }
}

QSqlDatabase Book::secondConnection(const QString& name) const {
    if (backend_ == platform::Backend::MySql) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
        db.setHostName(maria_->server().host);
        db.setPort(maria_->server().port);
        db.setDatabaseName(maria_->name());
        db.setUserName(QStringLiteral("root"));
        db.open();
        return db;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(env_.path(QStringLiteral("books.mdb")));
    // With no busy timeout a locked file fails at once instead of holding the test up.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    db.open();
    return db;
}

}  // namespace dbtest
