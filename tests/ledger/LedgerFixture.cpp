/*
 * Opens a test book with tracing switched on, runs SQL on the program's own connection, and turns
 * the trace log and the boxes of the scripted UI into string lists a test can compare. Both
 * readers use up what they return: the log file is deleted and the box list cleared, so a later
 * call reports what happened after the earlier one.
 */
#include "LedgerFixture.h"

#include <QFile>
#include <QSqlQuery>
#include <QUuid>

#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "generator/BookDatabase.h"
#include "platform/UiService.h"

namespace ledgertest {

namespace {
testsupport::BooksSettings ledgerSettings() {
    testsupport::BooksSettings settings;
    settings.sqliteConnect =
        QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=books.mdb;Persist Security Info=False");
    settings.trace = true;
    return settings;
}
}  // namespace

LedgerBook::LedgerBook(platform::Backend backend, const std::function<void(QSqlDatabase)>& fill)
    : BooksOnBackend(backend, fill, ledgerSettings()) {}

void LedgerBook::exec(const QStringList& statements) {
    for (const QString& sql : statements) {
        platform::RecordSetPtr rs;
        long error = 0;
        db::ExecuteSQL(sql, rs, error, true);
        EXPECT_EQ(error, 0) << sql.toStdString();
    }
}

QStringList LedgerBook::statements() {
    QStringList out;
    QFile file(path(QStringLiteral("trace.log")));
    if (file.open(QIODevice::ReadOnly)) {
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        for (const QString& line : lines) {
            // The event starts after the first ", " that follows ", Locktype="; searching from at
            // + 1 steps past the comma that opens the marker itself. Without a marker at is -1 and
            // the search starts at 0.
            const int at = line.indexOf(QStringLiteral(", Locktype="));
            const QString event = line.mid(line.indexOf(QStringLiteral(", "), at + 1) + 2);
            if (!event.startsWith(QStringLiteral("OpenTable")) && !event.startsWith(QStringLiteral("CloseTable")))
                out << event;
        }
        file.close();
    }
    QFile::remove(path(QStringLiteral("trace.log")));
    return out;
}

QStringList TakeBoxes(platform::ScriptedUiService& ui) {
    QStringList texts;
    for (const platform::ShownBox& box : ui.shown()) texts << box.text;
    ui.clearShown();
    return texts;
}

}  // namespace ledgertest
