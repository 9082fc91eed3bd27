/*
 * Runs the SQL that changes, copies and restores ledger tables, and reads rows out of a backup
 * database. Two ways of meeting a failure sit side by side: the functions that take a TableModule
 * open it, run each statement as a step whose error shows in a box, and close it again, while Run
 * and BackupRows show nothing and throw to their caller. Backup, copy and restore wrap their steps
 * in one Transaction, whose destructor undoes whatever was not committed. RunTransactional instead
 * repeats a caller's whole attempt, with waits while the database is busy. The transaction
 * statements go through Run on the one connection held in GLOBAL.SQL.
 */
#include "ledger/LedgerWriteSupport.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <optional>

#include "app/CommonArea.h"
#include "db/EntityRowsCopy.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "db/WriteTransactions.h"
#include "platform/ErrorBox.h"
#include "platform/UiService.h"

namespace ledger {

using namespace db;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Builds the box text as title and error number, description, then context, each on its own line;
// an empty context leaves out the third line and its line break. Title and context are captured by
// value because the runner asks for the text after this function has returned.
platform::StepRunner boxRunner(const QString& title, const QString& context) {
    return platform::StepRunner([title, context](const platform::RuntimeError& e) {
        QString text = title + platform::SignedNumberText(e.number()) + kCrLf + e.description();
        if (!context.isEmpty()) text += kCrLf + context;
        return text;
    });
}

void trace(const QString& text) {
    if (GLOBAL.SQL.bSQLLog) WriteSqlLog(0, text);
}

platform::Backend backend() { return CurrentDialect().backend(); }

// The records of a statement on a connection of its own to the backup database.
std::vector<QSqlRecord> backupRecords(const QString& backupFile, const QString& sql) {
    // The rows are copied into memory, so the caller can go on after the backup connection is
    // closed. A failed statement is kept in failed and thrown only after close, so that the
    // connection is closed on that path too.
    DBConnectionHandle backup;
    const platform::SqlDialect& dialect = CurrentDialect();
    std::vector<QSqlRecord> rows;
    std::optional<platform::RuntimeError> failed;
    // The password, where the back-end has one, is the books' own setting (BuiltInDBPassword through the connect
    // string); nothing is built in here.
    OpenBackupDatabase(backup, backupFile);
    {
        QSqlDatabase db = backup.database();
        trace(sql);
        QSqlQuery q(db);
        if (!q.exec(sql)) {
            const auto f = dialect.statementFailure(q.lastError());
            failed.emplace(f.number, f.description);
        }
        while (!failed && q.next()) rows.push_back(q.record());
    }
    backup.close();
    if (failed) throw *failed;
    return rows;
}

// Runs body under the module's maintenance box inside one transaction; commits only when every step ran.
bool maintenance(db::TableModule& module, const QString& title,
                 const std::function<void(platform::StepRunner&)>& body) {
    platform::StepRunner runner = boxRunner(title, QStringLiteral("for ") + module.spec().shortName);
    bool ok = false;
    runner.step([&] { module.OpenUpdate(); });
    std::unique_ptr<Transaction> tx;
    // Without a begun transaction the body is not run at all and the result stays false. Ignore is
    // not offered, since going on would write the rows with nothing to roll them back.
    if (runner.step([&] { tx = std::make_unique<Transaction>(); }, platform::StepRunner::NoIgnore)) {
        body(runner);
        if (!runner.aborted()) ok = runner.step([&] { tx->Commit(); }, platform::StepRunner::NoIgnore);
        tx.reset();  // rolls back when not committed
    }
    module.CloseUpdate();
    return ok;
}

}  // namespace

bool RunStatements(db::TableModule& module, const QString& title, const QString& context,
                   const QStringList& statements) {
    platform::StepRunner runner = boxRunner(title, context);
    bool ok = runner.step([&] { module.OpenUpdate(); });
    // There is no transaction here: statements that ran before a failure keep their effect. A
    // failed step makes the result false, but the following statements still run unless the runner
    // was aborted.
    for (const QString& sql : statements) {
        if (runner.aborted()) break;
        if (!runner.step([&] { ExecuteSQLTrapped(sql, module.rs); })) ok = false;
    }
    module.CloseUpdate();
    return ok && !runner.aborted();
}

bool RunQuery(db::TableModule& module, const QString& title, const QString& context, const QString& statement,
              const std::function<void(const RecordSetPtr&)>& fetch) {
    platform::StepRunner runner = boxRunner(title, context);
    runner.step([&] { module.OpenRead(); });
    bool ok = runner.step([&] { ExecuteSQLTrapped(statement, module.rs); }, platform::StepRunner::NoIgnore);
    // The missing record set is raised inside the step so that it shows in the same box as a
    // failure of fetch. fetch works on the open module.rs and must take what it needs before it
    // returns, because CloseRead follows.
    if (ok) ok = runner.step([&] {
        if (!module.rs) throw platform::RuntimeError(91, QStringLiteral("Object variable or With block variable not set"));
        fetch(module.rs);
    });
    module.CloseRead();
    return ok && !runner.aborted();
}

RecordSetPtr Run(const QString& statement) {
    EnsureConnected();
    auto rs = std::make_shared<platform::RecordSet>();
    rs->LockType = platform::adLockPessimistic;
    // Logged before the statement is opened, so a failing one stands in the log just ahead of its
    // error line.
    if (GLOBAL.SQL.bSQLLog) WriteSqlLog(rs->LockType, statement);
    const auto failure = rs->Open(statement, GLOBAL.SQL.DBConnection.database(), GLOBAL.SQL.DBConnection.dialect());
    if (failure) {
        trace(QStringLiteral("Error: ") + QString::number(failure->number) + QLatin1Char(' ') + failure->description);
        throw platform::RuntimeError(failure->number, failure->description);
    }
    return rs;
}

Transaction::Transaction(bool locked) {
    EnsureConnected();
    // Inside a transaction of the chart writers this one joins it: the outer one commits or rolls back.
    if (db::InWriteTransaction()) return;
    switch (backend()) {
    // Only this back-end looks at locked: BEGIN IMMEDIATE takes SQLite's write lock at once, where
    // a plain BEGIN waits until the first write to ask for it.
    case platform::Backend::Access: Run(locked ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN")); break;
    case platform::Backend::MySql: Run(QStringLiteral("START TRANSACTION")); break;
    case platform::Backend::MsSql: Run(QStringLiteral("BEGIN TRANSACTION")); break;
    }
    // Set only after the BEGIN succeeded. A transaction that joined an outer one stays inactive,
    // so its Commit and Rollback do nothing and the outer one decides whether the rows stay.
    active_ = true;
}

Transaction::~Transaction() { Rollback(); }

void Transaction::Commit() {
    if (!active_) return;  // never begun (joined an outer transaction) or already ended
    try {
        Run(backend() == platform::Backend::MsSql ? QStringLiteral("COMMIT TRANSACTION") : QStringLiteral("COMMIT"));
    } catch (...) {
        // active_ is still true here, so the rollback really runs before the commit's error goes
        // on to the caller.
        Rollback();
        throw;
    }
    active_ = false;
}

void Transaction::Rollback() {
    if (!active_) return;
    // Cleared before the statement runs, so a rollback that fails is not tried again by the
    // destructor.
    active_ = false;
    try {
        Run(backend() == platform::Backend::MsSql ? QStringLiteral("ROLLBACK TRANSACTION")
                                                  : QStringLiteral("ROLLBACK"));
    } catch (const platform::RuntimeError&) {
        // Nothing left to undo: the back-end ended the transaction itself (a deadlock on MariaDB).
    }
}

// Goes at the end of a SELECT whose rows are to be locked until the transaction ends; the other
// back-ends get an empty text, so callers can append it without asking which one is in use.
QString LockSuffix() { return backend() == platform::Backend::MySql ? QStringLiteral(" FOR UPDATE") : QString(); }

// The chart writers' wait is the one of every transactional writer: one replacement serves both in tests.
void SetSleeper(Sleeper s) { db::SetBusyWait(std::move(s)); }

void Wait(int seconds) { db::WaitBeforeBusyRetry(seconds); }

// Error numbers that RunTransactional answers by waiting. This list and LineBusyNumbers share
// three numbers and differ in the fourth, so a caller must pass the one that belongs to its kind
// of write.
const std::vector<long>& InsertBusyNumbers() {
    static const std::vector<long> numbers = {3021, -2147467259, -2147418113, -2147217887};
    return numbers;
}

const std::vector<long>& LineBusyNumbers() {
    static const std::vector<long> numbers = {3021, -2147467259, -2147217887, -2147217885};
    return numbers;
}

// Each round calls attempt from its beginning, so attempt must begin its own Transaction inside
// itself: the exception then destroys it and rolls back the half-done work before the next round.
// Returns true once an attempt runs through, false when the user gives up.
bool RunTransactional(const std::function<void()>& attempt, const std::vector<long>& busyNumbers,
                      const TransactionalTexts& texts, const std::function<void()>& beforeRestart) {
    int count = 0;
    for (;;) {
        try {
            attempt();
            return true;
        } catch (...) {
            // An exception that the platform uses for unwinding must pass through untouched; it is
            // no database error to be asked about.
            if (platform::IsUnwinding(std::current_exception())) throw;
            const platform::RuntimeError e = platform::ToRuntimeError(std::current_exception());
            const bool busy = std::find(busyNumbers.begin(), busyNumbers.end(), e.number()) != busyNumbers.end();
            if (busy) {
                ++count;
                // The first three busy failures wait 1, 2 and 3 seconds and start again without
                // asking; the fourth brings the question. Yes sets count back to 0, which allows
                // three more silent waits.
                if (count <= 3) {
                    trace(texts.traceRetry + QString::number(count));
                    Wait(count);
                    if (beforeRestart) beforeRestart();
                    continue;
                }
                trace(texts.traceAbort);
                platform::MessageBoxRequest request;
                request.text = texts.busyQuestion(e);
                request.title = GLOBAL.sTitle;
                request.buttons = platform::MB_YESNO;
                if (platform::ui().messageBox(request) == platform::IDYES) {
                    trace(texts.traceYes);
                    count = 0;
                    if (beforeRestart) beforeRestart();
                    continue;
                }
                trace(texts.traceNo);
                return false;
            }
            if (platform::AskAbortRetryIgnore(texts.errorBox(e)) == platform::BoxAnswer::Retry) continue;
            // Ignore would carry a half-done change on as a success: it leaves like Abort, rolled back.
            return false;
        }
    }
}

bool BackupEntity(db::TableModule& module, long entity, const QString& targetDatabase,
                  const QString& sourceDatabase, bool append, int year) {
    QString sql = db::BackupSql(module, entity, targetDatabase, sourceDatabase, append);
    // A year of -1 means every year. Otherwise the condition is added to the end, for 2020 as "
    // AND Yr = 2020", which relies on BackupSql's text ending in a condition.
    if (year != -1) sql += QStringLiteral(" AND Yr = ") + QString::number(year);
    return maintenance(module, QStringLiteral("SQL BACKUP"), [&](platform::StepRunner& r) {
        r.step([&] { ExecuteSQLTrapped(sql, module.rs); }, platform::StepRunner::NoIgnore);
    });
}

bool CopyEntity(db::TableModule& module, long fromEntity, long toEntity) {
    return maintenance(module, QStringLiteral("SQL COPY"), [&](platform::StepRunner& r) {
        r.step([&] {
            ExecuteSQLTrapped(db::CopyEntityRowsSql(module, QString(), QString(), fromEntity, toEntity),
                              module.rs);
        }, platform::StepRunner::NoIgnore);
    });
}

// Reads all backup rows first, then inserts them one at a time into the live table within one
// transaction. It only inserts: rows that newEntity already has are not removed here.
bool RestoreEntity(db::TableModule& module, long newEntity, const QString& backupFile, long backupEntity,
                   int year) {
    const QString title = year == -1 ? QStringLiteral("SQL RESTORE") : QStringLiteral("SQL RESTORE Year");
    return maintenance(module, title, [&](platform::StepRunner& r) {
        std::vector<QSqlRecord> rows;
        QString sql = QStringLiteral("SELECT * FROM ") + module.table() + QStringLiteral(" WHERE  ") +
                      module.entityColumn() + QStringLiteral(" = ") + QString::number(backupEntity);
        // The suite's year restores differ by a blank here (the memos and distributions one, the others two); the
        // trace shows each as it always has.
        const bool oneBlank = module.table() == QLatin1String("Memos") || module.table() == QLatin1String("Distributions");
        if (year != -1)
            sql += (oneBlank ? QStringLiteral(" AND Yr = ") : QStringLiteral(" AND  Yr = ")) + QString::number(year);
        if (!r.step([&] { rows = backupRecords(backupFile, sql); }, platform::StepRunner::NoIgnore)) return;
        // Each backup field is set on the live field of the same name: the names written into the statement are
        // the live table's own, quoted, never a text read from the backup file.
        QStringList live;
        // With no backup rows the column names are not needed; the loop is then skipped and an
        // empty transaction is committed.
        if (!rows.empty() &&
            !r.step([&] { live = db::TableColumns(QString(), module.table()); }, platform::StepRunner::NoIgnore))
            return;
        for (const QSqlRecord& row : rows) {
            QStringList names, values;
            const bool built = r.step([&] {
                for (int i = 0; i < row.count(); ++i) {
                    const QString field = row.fieldName(i);
                    names << db::LiveColumnOf(live, field);
                    // The entity column takes the new number in place of the stored one: entity 3
                    // restored as 12 is selected with 3 and inserted with 12. The comparison
                    // ignores case because the backup may spell the column differently. Names and
                    // values grow together, so their positions match in the INSERT.
                    values << (field.compare(module.entityColumn(), Qt::CaseInsensitive) == 0
                                   ? QString::number(newEntity)
                                   : db::VariantLiteral(row.value(i)));
                }
            }, platform::StepRunner::NoIgnore);
            if (!built) break;
            const QString insert = QStringLiteral("INSERT INTO ") + module.table() + QStringLiteral(" (") +
                                   names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                                   values.join(QLatin1Char(',')) + QLatin1Char(')');
            if (!r.step([&] { ExecuteSQLTrapped(insert, module.rs); }, platform::StepRunner::NoIgnore)) break;
        }
    });
}

// Gives the rows as plain values in the column order of the statement, so the caller must know
// that order. A failure comes out as the RuntimeError of backupRecords, without a box.
std::vector<std::vector<QVariant>> BackupRows(const QString& backupFile, const QString& statement) {
    std::vector<std::vector<QVariant>> out;
    for (const QSqlRecord& record : backupRecords(backupFile, statement)) {
        std::vector<QVariant> row;
        for (int i = 0; i < record.count(); ++i) row.push_back(record.value(i));
        out.push_back(std::move(row));
    }
    return out;
}

}  // namespace ledger
