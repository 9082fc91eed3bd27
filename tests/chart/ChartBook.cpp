/*
 * Builds an isolated program environment for one test and takes it down again. The constructor
 * points two environment variables at a temporary folder, installs a scripted UI and recording
 * wait hooks, creates the database on a connection of its own, then writes qxsql.ini so that the
 * program can connect to the same database. A setup failure leaves its text in error_ and ok_
 * false, so a test checks ok() before it uses the book. The trace log and the list of shown boxes
 * are consumed as they are read, which lets a test compare exactly what happened since its last
 * look.
 */
#include "ChartBook.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include "app/CommonArea.h"
#include "chart/AccountIndexTable.h"
#include "chart/ChartIndexTable.h"
#include "chart/ChartTableSupport.h"
#include "chart/IndexTransaction.h"
#include "chart/PayeeIndexTable.h"
#include "db/SqlConnection.h"
#include "generator/BookDatabase.h"
#include "generator/SampleBooks.h"

namespace charttest {

ChartBook::ChartBook(platform::Backend backend, Content content) : backend_(backend) {
    oldHome_ = qgetenv("ORBISK_HOME");
    oldWin_ = qgetenv("ORBISK_WINDIR");
    qputenv("ORBISK_HOME", dir_.path().toUtf8());
    qputenv("ORBISK_WINDIR", dir_.path().toUtf8());
    ResetCommonArea();
    auto ui = std::make_unique<BoxUi>();
    // Ownership moves to the platform on the next line; this raw pointer stays valid until the
    // destructor puts the previous UI back.
    ui_ = ui.get();
    previousUi_ = platform::setUi(std::move(ui));
    // These flags are globals that outlive a book. A test that answers "No" to a message box sets
    // one, and without this reset later tests would see no boxes.
    chart::chart_index::COAIdxMsgOff = {false, false};
    chart::account_index::bActIdxMessagesOff = false;
    chart::payee_index::bPayIdxMessagesOff = false;
    chart::SetReloadWait([this](int seconds) {
        waits.push_back(seconds);
        if (onWait) onWait(seconds);
    });

    chart::SetBusyWait([this](int seconds) {
        busyWaits.push_back(seconds);
        if (onBusyWait) onBusyWait(seconds);
    });

    books::BookTarget target;
    QString connect, dbType;
    if (backend == platform::Backend::MySql) {
        maria_ = std::make_unique<testsupport::MariaDbDatabase>();
        if (!maria_->ok()) {
            // connection_ is still empty on this path, which tells the destructor that there is no
            // connection to remove.
            error_ = maria_->error();
            return;
        }
        target.host = maria_->server().host;
        target.port = maria_->server().port;
        target.database = maria_->name();
        connect = maria_->connectString();
        dbType = QStringLiteral("MYSQL");
    } else {
        // The Access back-end runs on a SQLite file here, while the Connect string keeps the Jet
        // form and names the same file without its folder.
        target.sqliteFile = dir_.filePath(QStringLiteral("books.mdb"));
        connect = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=books.mdb;Persist Security Info=False");
        dbType = QStringLiteral("ACCESS");
    }
    // Qt replaces a connection when its name is registered again, so a random suffix keeps the
    // books apart.
    connection_ = QStringLiteral("chart_fixture_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    try {
        QSqlDatabase db = books::CreateFreshDatabase(target, connection_);
        if (content == Content::Sample) books::WriteSampleBooks(db);
    } catch (const std::exception& e) {
        error_ = QString::fromUtf8(e.what());
        return;
    }
    QFile ini(dir_.filePath(QStringLiteral("qxsql.ini")));
    ini.open(QIODevice::WriteOnly);
    ini.write((QStringLiteral("[SQL]\r\nConnect=") + connect + QStringLiteral("\r\nDBType=") + dbType +
               QStringLiteral("\r\nSQLLogON=1\r\nSQLLogFile=") + dir_.filePath(QStringLiteral("trace.log")) +
               QStringLiteral("\r\n"))
                  .toUtf8());
    ini.close();
    db::EnsureConnected();
    GLOBAL.IEntityNo = 1;
    // Connecting may already have been traced; dropping the log lets the first statements() call
    // start empty.
    QFile::remove(dir_.filePath(QStringLiteral("trace.log")));
    ok_ = true;
}

ChartBook::~ChartBook() {
    // Both hooks capture this, so they are cleared before any member goes.
    chart::SetReloadWait({});
    chart::SetBusyWait({});
    ResetCommonArea();  // closes the program's connection before the folder and database go
    if (!connection_.isEmpty()) {
        {
            // The handle must leave this inner scope before removeDatabase, or Qt reports the
            // connection as still in use. The false argument avoids opening a closed connection.
            QSqlDatabase db = QSqlDatabase::database(connection_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connection_);
    }
    platform::setUi(std::move(previousUi_));
    qputenv("ORBISK_HOME", oldHome_);
    qputenv("ORBISK_WINDIR", oldWin_);
}

void ChartBook::exec(const QString& sql) {
    QSqlDatabase db = QSqlDatabase::database(connection_);
    books::Exec(db, sql);
}

void ChartBook::exec(const QStringList& statements) {
    for (const QString& sql : statements) exec(sql);
}

QStringList ChartBook::rows(const QString& sql) {
    QSqlQuery query(QSqlDatabase::database(connection_));
    QStringList out;
    if (!query.exec(sql)) {
        // Marks the test as failed without ending it; the caller gets an empty list.
        ADD_FAILURE() << "query failed: " << sql.toStdString() << ": " << query.lastError().text().toStdString();
        return out;
    }
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < query.record().count(); ++i)
            values << (query.value(i).isNull() ? QStringLiteral("NULL") : query.value(i).toString());
        out << values.join(QLatin1Char('|'));
    }
    return out;
}

QStringList ChartBook::traceTexts() {
    const QString path = dir_.filePath(QStringLiteral("trace.log"));
    QFile file(path);
    QStringList out;
    if (file.open(QIODevice::ReadOnly)) {
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"))) {
            // The text starts after the first ", " that follows the Locktype value: "...,
            // Locktype=1, SELECT a, b" gives "SELECT a, b". Searching from at + 1 steps over the
            // comma that opens the Locktype part.
            const int at = line.indexOf(QStringLiteral(", Locktype="));
            if (at < 0) continue;
            out << line.mid(line.indexOf(QStringLiteral(", "), at + 1) + 2);
        }
        file.close();
    }
    QFile::remove(path);
    return out;
}

QStringList ChartBook::statements() {
    QStringList out;
    // Reads through traceTexts(), so a call to either method uses up the lines for both.
    for (const QString& text : traceTexts())
        if (!text.startsWith(QStringLiteral("OpenTable")) && !text.startsWith(QStringLiteral("CloseTable"))) out << text;
    return out;
}

QStringList ChartBook::boxTexts() {
    QStringList out;
    const auto& shown = ui_->shown();
    for (int i = boxesSeen_; i < shown.size(); ++i) out << shown.at(i).text;
    // Only this mark moves on; the boxes stay in the UI, where a test can still inspect their
    // buttons.
    boxesSeen_ = static_cast<int>(shown.size());
    return out;
}

}  // namespace charttest
