#pragma once
// Shared pieces of the ledger writers and maintenance members: statements under a module's own box with a status
// for the caller, transactions on the program's connection (a locking one for number allocation and
// renumbering), the busy retry of the transactional writers with a sleeper that tests replace, and the
// all-or-nothing entity maintenance members (backup, copy, restore).
//
// A writer's status: true when its statements ran; false after a failure the user left with Abort or Ignore, so
// a failed write is never taken for a written row.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

#include "db/TableModule.h"
#include "platform/ErrorBox.h"
#include "platform/RecordSet.h"

namespace ledger {

using platform::RecordSetPtr;

// Opens the module record set for writing, runs the statements in order through the executor under the box
// "title + number / description / context" (Abort, Retry, Ignore), closes on every path.
bool RunStatements(db::TableModule& module, const QString& title, const QString& context,
                   const QStringList& statements);
// The same for a statement whose rows the caller reads (into the module record set).
bool RunQuery(db::TableModule& module, const QString& title, const QString& context, const QString& statement,
              const std::function<void(const RecordSetPtr&)>& fetch);

// One statement on the program's connection, traced, without the executor's own busy retry or box: a failure is
// thrown as a RuntimeError (a busy database as -2147467259), for the caller's transaction to roll back.
RecordSetPtr Run(const QString& statement);

// A transaction on the program's connection, rolled back when it goes without Commit. A locked one takes the
// back-end's write lock at once (SQLite BEGIN IMMEDIATE), so that a busy database shows at the start.
class Transaction {
public:
    explicit Transaction(bool locked = false);  // throws RuntimeError when it cannot begin
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();  // throws RuntimeError when the commit fails (the transaction is then rolled back)
    void Rollback();

private:
    bool active_ = false;
};

// " FOR UPDATE" on MariaDB (rows and gaps read are locked until the end of the transaction); "" elsewhere.
QString LockSuffix();

// ---- busy retry of the transactional writers
using Sleeper = std::function<void(int seconds)>;
// Replaces the wait between busy retries of every transactional writer, the chart writers' too (empty: the wait
// with window events). Tests record the seconds.
void SetSleeper(Sleeper sleeper);
void Wait(int seconds);

// Error numbers that count as a busy database.
const std::vector<long>& InsertBusyNumbers();  // 3021, -2147467259, -2147418113, -2147217887
const std::vector<long>& LineBusyNumbers();    // 3021, -2147467259, -2147217887, -2147217885

struct TransactionalTexts {
    // The Yes/No question after the fourth busy failure in a row.
    std::function<QString(const platform::RuntimeError&)> busyQuestion;
    // The Abort/Retry/Ignore box of any other failure.
    std::function<QString(const platform::RuntimeError&)> errorBox;
    // Trace lines: " Retry Insert " (+ the count), "Abort Retry Insert ", "Retry? Add - Yes ", "Retry? Add - No ".
    QString traceRetry, traceAbort, traceYes, traceNo;
};

// Runs attempt, which does all its work inside its own Transaction, until it returns. A busy failure (the
// transaction rolled back by then) waits 1, 2 and 3 seconds and starts again; the fourth asks the Yes/No
// question (Yes: the count starts again; No: false). Any other failure shows the box: Retry starts the whole
// attempt again, Abort and Ignore give false. beforeRestart runs before each new start after a busy failure.
bool RunTransactional(const std::function<void()>& attempt, const std::vector<long>& busyNumbers,
                      const TransactionalTexts& texts, const std::function<void()>& beforeRestart = {});

// ---- entity maintenance members, each all-or-nothing (one transaction, rolled back on a failure), with the boxes
// "SQL BACKUP" / "SQL COPY" / "SQL RESTORE" (or restoreTitle) and "for <short name>".
// The whole-table copy of the entity's rows into the target database; year -1 for every year.
bool BackupEntity(db::TableModule& module, long entity, const QString& targetDatabase,
                  const QString& sourceDatabase, bool append, int year = -1);
// INSERT INTO t (columns) SELECT columns FROM t WHERE entity = from, with the entity column written as to: one
// statement in place of a scratch table, so no table is left behind and nothing collides with another copy.
bool CopyEntity(db::TableModule& module, long fromEntity, long toEntity);
// Every row of the backup entity (of one year when year is not -1) from the backup database, added to the live
// table with the entity column set to the new entity.
bool RestoreEntity(db::TableModule& module, long newEntity, const QString& backupFile, long backupEntity,
                   int year = -1);

// The rows of a statement run on a connection of its own to a backup database (reached like the books, with the
// data source replaced). A failure is thrown as a RuntimeError.
std::vector<std::vector<QVariant>> BackupRows(const QString& backupFile, const QString& statement);

}  // namespace ledger
