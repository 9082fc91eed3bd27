#include "LedgerFixture.h"

#include <QFile>
#include <QSqlQuery>
#include <QUuid>

#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "generator/BookDatabase.h"
#include "platform/UiService.h"

namespace ledgertest {

LedgerBook::LedgerBook(platform::Backend backend, const std::function<void(QSqlDatabase)>& fill)
    : backend_(backend) {
    oldHome_ = qgetenv("ORBISK_HOME");
    oldWin_ = qgetenv("ORBISK_WINDIR");
    qputenv("ORBISK_HOME", dir_.path().toUtf8());
    qputenv("ORBISK_WINDIR", dir_.path().toUtf8());
    ResetCommonArea();
    auto ui = std::make_unique<platform::ScriptedUiService>();
    ui_ = ui.get();
    platform::setUi(std::move(ui));

    books::BookTarget target;
    QString connect, dbType;
    if (backend == platform::Backend::MySql) {
        maria_ = std::make_unique<testsupport::MariaDbDatabase>();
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
        connect = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=books.mdb;Persist Security Info=False");
        dbType = QStringLiteral("ACCESS");
    }
    const QString name = QStringLiteral("ledger_fill_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    try {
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
               QStringLiteral("\r\nSQLLogON=1\r\nSQLLogFile=") + dir_.filePath(QStringLiteral("trace.log")) +
               QStringLiteral("\r\n"))
                  .toUtf8());
    ini.close();
    SubSQLbas::EnsureConnected();
    ok_ = true;
}

LedgerBook::~LedgerBook() {
    ResetCommonArea();
    platform::setUi(std::make_unique<platform::ScriptedUiService>());
    qputenv("ORBISK_HOME", oldHome_);
    qputenv("ORBISK_WINDIR", oldWin_);
}

void LedgerBook::exec(const QStringList& statements) {
    for (const QString& sql : statements) {
        platform::RecordSetPtr rs;
        long error = 0;
        SubSQLbas::ExecuteSQL(sql, rs, error, true);
        EXPECT_EQ(error, 0) << sql.toStdString();
    }
}

QStringList LedgerBook::statements() {
    QStringList out;
    QFile file(dir_.filePath(QStringLiteral("trace.log")));
    if (file.open(QIODevice::ReadOnly)) {
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        for (const QString& line : lines) {
            const int at = line.indexOf(QStringLiteral(", Locktype="));
            const QString event = line.mid(line.indexOf(QStringLiteral(", "), at + 1) + 2);
            if (!event.startsWith(QStringLiteral("OpenTable")) && !event.startsWith(QStringLiteral("CloseTable")))
                out << event;
        }
        file.close();
    }
    QFile::remove(dir_.filePath(QStringLiteral("trace.log")));
    return out;
}

QStringList TakeBoxes(platform::ScriptedUiService& ui) {
    QStringList texts;
    for (const platform::ShownBox& box : ui.shown()) texts << box.text;
    ui.clearShown();
    return texts;
}

}  // namespace ledgertest
