/*
 * Supplies the SQL fragments, statement calls, error boxes and scoped transaction that the family
 * table code is built on. The dialect of the current connection decides how the time and column
 * changes are spelled. Run lets a failure escape as an exception for a StepRunner to show, while
 * RunSilent reduces it to a bool. Transaction works on the one global connection and keeps
 * db::ConnectionTransactionDepth in step with its own active_ flag.
 */
#include "families/FamilySqlSupport.h"

#include <QStringList>

#include "app/CommonArea.h"
#include "platform/ReadCacheScope.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "db/WriteTransactions.h"
#include "platform/UiService.h"

namespace families {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

platform::Backend CurrentBackend() { return db::CurrentDialect().backend(); }

QString Now() {
    switch (CurrentBackend()) {
    case platform::Backend::MySql: return QStringLiteral("NOW()");
    case platform::Backend::MsSql: return QStringLiteral("GETDATE()");
    case platform::Backend::Access: break;
    }
    // The Access back-end value stands for an SQLite file, hence SQLite's function here.
    return QStringLiteral("datetime('now','localtime')");
}

QString AlterColumnSql(const QString& table, const QString& column, const QString& type) {
    if (CurrentBackend() == platform::Backend::MySql)
        return QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" MODIFY COLUMN ") + column + QLatin1Char(' ') +
               type;
    return QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ALTER COLUMN ") + column + QLatin1Char(' ') + type;
}

RecordSetPtr Run(const QString& statement) {
    RecordSetPtr rs;
    db::ExecuteSQLTrapped(statement, rs);
    return rs;
}

bool RunSilent(const QString& statement) {
    RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL(statement, rs, error, true);
    return error == 0;
}

platform::StepRunner Runner(const QString& title, const QString& context, bool singleBreak) {
    // The captures are copies because the runner outlives this call and its reference parameters.
    return platform::StepRunner([title, context, singleBreak](const platform::RuntimeError& e) {
        QString text = title + platform::SignedNumberText(e.number()) + kCrLf + e.description();
        if (!context.isEmpty()) text += (singleBreak ? kCrLf : kCrLf + kCrLf) + context;
        return text;
    });
}

void OkBox(const QString& text) {
    platform::MessageBoxRequest request;
    request.text = text;
    request.title = GLOBAL.sTitle;
    request.buttons = platform::MB_OK;
    platform::ui().messageBox(request);
}

Transaction::Transaction() {
    db::EnsureConnected();
    // When the driver refuses to begin, active_ stays false: Commit then returns false and
    // Rollback does nothing.
    active_ = GLOBAL.SQL.DBConnection.database().transaction();
    if (active_) ++db::ConnectionTransactionDepth();  // no lost connection is reopened under it
    if (GLOBAL.SQL.bSQLLog) db::WriteSqlLog(0, QStringLiteral("BeginTrans"));
}

Transaction::~Transaction() { Rollback(); }

bool Transaction::Commit() {
    if (!active_) return false;
    active_ = false;
    --db::ConnectionTransactionDepth();
    if (GLOBAL.SQL.bSQLLog) db::WriteSqlLog(0, QStringLiteral("CommitTrans"));
    return GLOBAL.SQL.DBConnection.database().commit();
}

void Transaction::Rollback() {
    if (!active_) return;
    // Clearing the flag first lets the destructor follow an explicit Rollback without lowering the
    // depth twice.
    active_ = false;
    --db::ConnectionTransactionDepth();
    if (GLOBAL.SQL.bSQLLog) db::WriteSqlLog(0, QStringLiteral("RollbackTrans"));
    GLOBAL.SQL.DBConnection.database().rollback();
    platform::ReadCacheScope::forget();  // rows read inside the transaction are gone with it
}

QString JoinNumbers(const std::vector<int>& numbers) {
    QStringList parts;
    // {3, 7, 12} gives "3,7,12"; an empty vector gives "", so callers building an IN list handle
    // that case beforehand.
    for (int n : numbers) parts << QString::number(n);
    return parts.join(QLatin1Char(','));
}

}  // namespace families
