/*
 * Gives the users' table code its SQL helpers: text that differs per back-end, statements that
 * throw on failure, field readers that turn NULL into a plain value, and a scoped transaction. The
 * dialect is asked anew at each call, so nothing here remembers the back-end. A caller opens a
 * Transaction, passes statements to Run, reads a new row's number through LastIdentity and
 * FirstFieldId, and ends with Commit.
 */
#include "users/UserSql.h"

#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "platform/Clock.h"
#include "platform/SqlDialect.h"

namespace users::sql {
namespace {
platform::Backend backend() { return db::CurrentDialect().backend(); }

void control(const QString& statement) {
    RecordSetPtr rs;
    db::ExecuteSQLTrapped(statement, rs);
    db::CloseRecordset(rs);
}
}  // namespace

QString Now() {
    // A pinned clock stamps the sessions and groups with its own moment, so that the Logged In Users window shows
    // the same "now" as every heading; otherwise the database's clock stamps them, as the suite's other programs do.
    if (platform::ClockIsFixed()) return db::SqlDateTimeLiteral(platform::CurrentDateTime());
    switch (backend()) {
    case platform::Backend::Access: return QStringLiteral("datetime('now','localtime')");
    case platform::Backend::MySql: return QStringLiteral("NOW()");
    case platform::Backend::MsSql: return QStringLiteral("GETDATE()");
    }
    return QStringLiteral("NOW()");
}

// Run it on the inserting connection before another INSERT there, which would replace the number.
QString LastIdentity() {
    switch (backend()) {
    case platform::Backend::Access: return QStringLiteral("SELECT last_insert_rowid()");
    case platform::Backend::MySql: return QStringLiteral("SELECT LAST_INSERT_ID()");
    case platform::Backend::MsSql: return QStringLiteral("SELECT @@Identity");
    }
    return QStringLiteral("SELECT @@Identity");
}

void Run(const QString& statement, RecordSetPtr& rs) { db::ExecuteSQLTrapped(statement, rs); }

qint64 FirstFieldId(const RecordSetPtr& rs) {
    if (!rs || !rs->isOpen() || rs->eof()) return -1;
    const QVariant v = rs->Field(0);
    if (v.isNull()) return -1;
    bool ok = false;
    const qint64 id = v.toLongLong(&ok);
    return ok ? id : -1;
}

// Unlike FirstFieldId, this gives 0 for NULL or non-numeric text and needs an open record set
// standing on a row.
qint64 FieldId(const RecordSetPtr& rs, const QString& column) {
    const QVariant v = rs->Field(column);
    bool ok = false;
    const qint64 id = v.toLongLong(&ok);
    return ok ? id : 0;
}

QString FieldText(const RecordSetPtr& rs, const QString& column) {
    const QVariant v = rs->Field(column);
    return v.isNull() ? QString() : v.toString();
}

QDateTime FieldDateTime(const RecordSetPtr& rs, const QString& column) {
    const QVariant v = rs->Field(column);
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    // Text such as "2024-03-05T14:07:09.250" is cut to "2024-03-05 14:07:09"; a bare "2024-03-05"
    // fails that pattern and becomes midnight of the day. Text matching neither gives an invalid
    // QDateTime.
    QString t = v.toString().trimmed();
    t.replace(QLatin1Char('T'), QLatin1Char(' '));
    QDateTime d = QDateTime::fromString(t.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!d.isValid()) d = QDateTime(QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return d;
}

platform::StepRunner OperationRunner(const QString& caption, const QString& tail) {
    // Caption and tail are captured by value because the runner outlives this call.
    return platform::StepRunner([caption, tail](const platform::RuntimeError& e) {
        QString text = caption + platform::SignedNumberText(e.number()) + QStringLiteral("\r\n") + e.description();
        if (!tail.isEmpty()) text += QStringLiteral("\r\n") + tail;
        return text;
    });
}

Transaction::Transaction() {
    switch (backend()) {
    // IMMEDIATE takes SQLite's write lock here instead of at the first write.
    case platform::Backend::Access: control(QStringLiteral("BEGIN IMMEDIATE")); break;
    case platform::Backend::MySql: control(QStringLiteral("START TRANSACTION")); break;
    case platform::Backend::MsSql: control(QStringLiteral("BEGIN TRANSACTION")); break;
    }
    active_ = true;
}

Transaction::~Transaction() {
    if (!active_) return;
    // An exception leaving a destructor would end the program, so a failed rollback stays inside.
    active_ = false;
    try {
        control(backend() == platform::Backend::MsSql ? QStringLiteral("ROLLBACK TRANSACTION")
                                                       : QStringLiteral("ROLLBACK"));
    } catch (...) {
        // The back-end ended the transaction itself.
    }
}

void Transaction::Commit() {
    if (!active_) return;
    control(backend() == platform::Backend::MsSql ? QStringLiteral("COMMIT TRANSACTION") : QStringLiteral("COMMIT"));
    // Cleared only after COMMIT succeeds: if it throws, the destructor still rolls back.
    active_ = false;
}

}  // namespace users::sql
