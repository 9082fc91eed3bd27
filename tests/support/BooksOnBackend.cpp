/*
 * Sets up a throwaway set of books and points the program at it, then undoes this when the object
 * goes. The constructor redirects the environment, installs a scripted UI, creates and fills the
 * database on a temporary connection, and only then writes qxsql.ini and connects. A failure on
 * the way to that point leaves its text in error_ and ok_ false, so a test checks ok() first.
 * During the test, boxes() hands over what the scripted UI has collected.
 */
#include "support/BooksOnBackend.h"

#include <QFile>
#include <QRegularExpression>
#include <QUuid>

#include "app/CommonArea.h"
#include "db/SqlConnection.h"
#include "generator/BookDatabase.h"
#include "platform/UiService.h"

namespace testsupport {

BooksOnBackend::BooksOnBackend(platform::Backend backend, const std::function<void(QSqlDatabase)>& fill,
                               const BooksSettings& settings)
    : backend_(backend) {
    oldHome_ = qgetenv("ORBISK_HOME");
    oldWin_ = qgetenv("ORBISK_WINDIR");
    qputenv("ORBISK_HOME", dir_.path().toUtf8());
    qputenv("ORBISK_WINDIR", dir_.path().toUtf8());
    ResetCommonArea();
    auto ui = std::make_unique<platform::ScriptedUiService>();
    // The plain pointer is taken before the move, because ownership passes to the platform layer
    // while boxes() still needs the object.
    ui_ = ui.get();
    platform::setUi(std::move(ui));

    books::BookTarget target;
    QString connect, dbType;
    if (backend == platform::Backend::MySql) {
        maria_ = std::make_unique<MariaDbDatabase>();
        if (!maria_->ok()) {
            error_ = maria_->error();
            return;
        }
        target.host = maria_->server().host;
        target.port = maria_->server().port;
        target.database = maria_->name();
        connect = maria_->connectString();
        dbType = QStringLiteral("MYSQL");
    } else {
        target.sqliteFile = dir_.filePath(QStringLiteral("books.mdb"));
        connect = settings.sqliteConnect;
        dbType = QStringLiteral("ACCESS");
    }
    // Qt keeps connections by name for the whole process, so a fresh name keeps this one from
    // replacing another.
    const QString name = QStringLiteral("books_fill_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    try {
        // The handle lives inside the try block so that it is gone, on an exception too, before
        // removeDatabase is called; Qt warns of a connection still in use otherwise.
        QSqlDatabase db = books::CreateFreshDatabase(target, name);
        if (fill) {
            if (!target.isMariaDb()) books::BeginFastWrites(db);
            fill(db);
            if (!target.isMariaDb()) books::EndFastWrites(db);
        }
        db.close();
    } catch (const std::exception& e) {
        error_ = QString::fromUtf8(e.what());
    }
    QSqlDatabase::removeDatabase(name);
    if (!error_.isEmpty()) return;
    QFile ini(dir_.filePath(QStringLiteral("qxsql.ini")));
    ini.open(QIODevice::WriteOnly);
    ini.write((QStringLiteral("[SQL]\r\nConnect=") + connect + QStringLiteral("\r\nDBType=") + dbType +
               QStringLiteral("\r\n") +
               (settings.trace ? QStringLiteral("SQLLogON=1\r\nSQLLogFile=") + path(QStringLiteral("trace.log")) +
                                     QStringLiteral("\r\n")
                               : QString()))
                  .toUtf8());
    // Closing flushes the text to disk, which has to happen before the program connects by it.
    ini.close();
    db::EnsureConnected();
    ok_ = true;
}

// The body runs before the members are destroyed, so the temporary folder and the MariaDB database
// still exist while the common area is reset.
BooksOnBackend::~BooksOnBackend() {
    ResetCommonArea();
    platform::setUi(std::make_unique<platform::ScriptedUiService>());
    qputenv("ORBISK_HOME", oldHome_);
    qputenv("ORBISK_WINDIR", oldWin_);
}

QStringList BooksOnBackend::boxes() {
    // A family's ownership not set for a month is named after every run over it (it counts at 100 %); the hand
    // books set their families' ownership only where a test weighs by it, so those lines are left out here and a box
    // that held nothing else is no box (the notice is checked where ownership is what a test is about).
    QStringList texts;
    for (const platform::ShownBox& box : ui_->shown()) {
        if (!box.text.contains(QLatin1String("holds no ownership of"))) {
            texts << box.text;
            continue;
        }
        // Only a box with the notice is taken apart: one holding a heading, the notice and a line
        // "X" comes back as "X", trimmed.
        QStringList others;
        for (const QString& line : box.text.split(QRegularExpression(QStringLiteral("[\\r\\n]+")), Qt::SkipEmptyParts)) {
            const QString t = line.trimmed();
            if (!t.isEmpty() && t != QLatin1String("The books are damaged where this report read them:") &&
                t != QLatin1String("The family's members and ownership as this report counts them:") &&
                !t.contains(QLatin1String("holds no ownership of")))
                others << t;
        }
        if (!others.isEmpty()) texts << others.join(QStringLiteral("\r\n"));
    }
    // Clearing makes the next call return only boxes shown after this one.
    ui_->clearShown();
    return texts;
}

}  // namespace testsupport
