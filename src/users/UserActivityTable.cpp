#include "users/UserActivityTable.h"

#include "app/CommonArea.h"
#include "app/MessageBoxes.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "platform/ErrorBox.h"
#include "users/UserSql.h"

namespace users::user_activity {
namespace {
const QString kTable = QStringLiteral("UserActivity");
QString col(int i) { return UserActivityFieldName(i); }
QString idLiteral(qint64 id) { return QString::number(id); }

// The session table's boxes: caption, signed number, a line break, the description, and a closing line break.
platform::StepRunner OperationRunner(const QString& caption) {
    return platform::StepRunner([caption](const platform::RuntimeError& e) {
        return caption + platform::SignedNumberText(e.number()) + QStringLiteral("\r\n") + e.description() +
               QStringLiteral("\r\n");
    });
}
}  // namespace

QString UserActivityFieldName(int index) {
    switch (index) {
    case 1: return QStringLiteral("Id");
    case 2: return QStringLiteral("UserName");
    case 3: return QStringLiteral("App");
    case 4: return QStringLiteral("LastHeartBeat");
    default:
        app::PlainBox(QStringLiteral("invalid Index") + platform::SignedNumberText(index) +
                      QStringLiteral(" for UserActivityFieldName$()"));
        return QString();
    }
}

qint64 UserActivitySQLAddSession(const QString& userName, int appCode) {
    qint64 result = 0;
    db::RecordSetPtr rs;
    auto run = OperationRunner(QStringLiteral("Write Session Error:"));
    run.onAbort([&] { db::CloseTableUpdate(kTable, rs); });
    run.step([&] { db::OpenTableUpdate(kTable, rs); });
    if (!run.aborted()) result = -1;  // an Abort while opening gives 0
    run.step([&] {
        sql::Run(QStringLiteral("INSERT INTO UserActivity (") + col(2) + QStringLiteral(", ") + col(3) +
                     QStringLiteral(", ") + col(4) + QStringLiteral(")   VALUES(") + db::QuoteSqlText(userName) +
                     QLatin1Char(',') + QString::number(appCode) + QStringLiteral(", ") + sql::Now() +
                     QLatin1Char(')'),
                 rs);
    });
    run.step([&] {
        sql::Run(sql::LastIdentity(), rs);
        result = sql::FirstFieldId(rs);
    });
    if (!run.aborted()) db::CloseTableUpdate(kTable, rs);
    return result;
}

void UserActivitySQLHeartbeat(qint64 id, int retries) {
    for (;;) {
        db::RecordSetPtr rs;
        try {
            db::OpenTableUpdate(kTable, rs);
            long error = 0;
            const QString statement = QStringLiteral("UPDATE UserActivity SET ") + col(4) + QStringLiteral(" = ") +
                                      sql::Now() + QStringLiteral(" WHERE ") + col(1) + QStringLiteral(" = ") +
                                      idLiteral(id);
            // Kept out of the trace (one line a minute would bury everything else) and without a box: the statement
            // runs from a timer every minute, over whatever the user is doing, and a failure that lasts (the table
            // or the server gone) would put up a box a minute, the next tick's over the last one's. A failed
            // statement is tried again as an error of the operation is, and then dropped; the Logged In Users list
            // is what it affects. The trace switch comes back however the statement ends.
            struct TraceOff {
                bool was = GLOBAL.SQL.bSQLLog;
                TraceOff() { GLOBAL.SQL.bSQLLog = false; }
                ~TraceOff() { GLOBAL.SQL.bSQLLog = was; }
            };
            {
                const TraceOff off;
                db::ExecuteSQL(statement, rs, error, true);
            }
            db::CloseTableUpdate(kTable, rs);
            if (error == 0) return;
        } catch (const std::exception&) {
            db::CloseRecordset(rs);
        }
        if (retries < 1) return;
        --retries;
        db::WaitSecondsWithEvents(0.1);
    }
}

void UserActivitySQLDeleteSession(qint64 id) {
    db::RecordSetPtr rs;
    auto run = OperationRunner(QStringLiteral("Write Delete Error:"));
    run.step([&] { db::OpenTableUpdate(kTable, rs); });
    run.step([&] {
        sql::Run(QStringLiteral("DELETE FROM UserActivity WHERE ") + col(1) + QStringLiteral(" = ") + idLiteral(id), rs);
    });
    db::CloseTableUpdate(kTable, rs);
}

void UserActivitySQLDeleteUser(const QString& userName) {
    db::RecordSetPtr rs;
    auto run = OperationRunner(QStringLiteral("Write Delete Error:"));
    run.step([&] { db::OpenTableUpdate(kTable, rs); });
    run.step([&] {
        sql::Run(QStringLiteral("DELETE FROM UserActivity WHERE ") + col(2) + QStringLiteral(" = ") +
                     db::QuoteSqlText(userName),
                 rs);
    });
    db::CloseTableUpdate(kTable, rs);
}

void UserActivitySQLPurgeIdle(const QDateTime& cutOff) {
    db::RecordSetPtr rs;
    auto run = OperationRunner(QStringLiteral("User Session Table clean up Error:"));
    run.step([&] { db::OpenTableUpdate(kTable, rs); });
    run.step([&] {
        sql::Run(QStringLiteral("DELETE FROM UserActivity WHERE ") + col(4) + QStringLiteral(" < ") +
                     db::SqlDateTimeLiteral(cutOff),
                 rs);
    });
    db::CloseTableUpdate(kTable, rs);
}

std::vector<Session> UserActivitySQLReadApp(int appCode) {
    std::vector<Session> out;
    db::RecordSetPtr rs;
    auto run = OperationRunner(QStringLiteral("User Session Update Error:"));
    run.step([&] { db::OpenTableRead(kTable, rs); });
    run.step([&] {
        sql::Run(QStringLiteral("SELECT  ") + col(1) + QLatin1Char(',') + col(2) + QLatin1Char(',') + col(4) +
                     QStringLiteral(" FROM UserActivity WHERE ") + col(3) + QStringLiteral(" = ") +
                     QString::number(appCode),
                 rs);
    });
    for (; !run.aborted() && rs && rs->isOpen() && !rs->eof(); rs->MoveNext()) {
        Session s;
        run.step([&] {
            s.id = sql::FieldId(rs, col(1));
            s.userName = sql::FieldText(rs, col(2));
            s.lastHeartBeat = sql::FieldDateTime(rs, col(4));
        });
        out.push_back(s);
    }
    db::CloseTableRead(kTable, rs);
    return out;
}

}  // namespace users::user_activity
