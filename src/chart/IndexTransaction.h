#pragma once
// The transaction frame of the ordered-index writers (COAIdx, AccountIdx, PayeeIdx) and of the new-payee insert,
// and the scoped transaction of the other multi-statement writers of the chart and payee tables.
//
// A frame runs one operation in one transaction on the program's connection, its rows read with a lock (the
// back-end's form of a pessimistic record set: the write lock taken at BEGIN on SQLite, FOR UPDATE on MariaDB).
// A busy database rolls the attempt back and starts the whole operation again after 1, 2 and 3 seconds; then a
// Yes/No box asks whether to go on trying. Any other failure asks Abort/Retry/Ignore; Abort rolls the attempt back,
// so an operation either happens whole or not at all. Every step also goes to the SQL trace when it is on.
#include <QString>
#include <functional>
#include <vector>

#include "db/WriteTransactions.h"
#include "platform/ErrorBox.h"
#include "platform/RecordSet.h"

namespace chart {

using platform::RecordSetPtr;

// The wait before a busy retry: the one of every writer of the books (db/WriteTransactions.h).
using db::BusyWait;
using db::SetBusyWait;
using db::WaitBeforeBusyRetry;

// A statement failure as the frame sees it: the error number and description, and whether the back-end called it
// busy (another connection holds a lock).
class StatementError : public platform::RuntimeError {
public:
    StatementError(long number, const QString& description, bool busy)
        : platform::RuntimeError(number, description), busy_(busy) {}
    bool busy() const { return busy_; }

private:
    bool busy_;
};

// Runs one statement on the program's connection, without the executor's own retry or box. A failure is thrown as
// a StatementError. Statements that return no rows give a closed record set.
RecordSetPtr RunStatement(const QString& sql, int lockType = platform::adLockReadOnly);

// The texts of one transactional operation.
struct TransTexts {
    QString table;                 // in the trace lines: "COAIdx"
    QString verb;                  // "Add", "Delete", "Move" (trace retry lines)
    QString askedVerb;             // the verb of the "Retry? ..." lines when it differs (empty: verb)
    QString busyText;              // "Database is currently busy. Trying to Add COA index. ("
    QString retryQuestion;         // "Retry adding COA index? "
    QString errorTitle;            // "SQL Add Record Error"
    QString errorContext;          // "for GRPIDX"
    std::vector<long> busyNumbers;  // the error numbers that count as busy besides the back-end's own
    long subject = 0;              // the account or payee number of the boxes and retry lines
    bool plainSubject = false;     // the busy box writes the number as plain digits ("(0)"), not signed ("( 9)")
};

class IndexTransaction {
public:
    enum class Outcome { Committed, RolledBack, GaveUp, Aborted };

    explicit IndexTransaction(TransTexts texts);
    // Runs body in a transaction until it commits, the user gives up (No) or aborts. body returns false when the
    // attempt is to be rolled back without an error (nothing to do, or a stale position); it may be run again
    // after a busy failure, so it must start from scratch. restart runs before every new attempt.
    Outcome run(const std::function<bool()>& body, const std::function<void()>& restart = {});

    // Inside body:
    // SELECT with the rows locked for the transaction (".Open " and the statement in the trace).
    RecordSetPtr open(const QString& sql);
    // Runs an edit statement (no trace line of its own; the caller traces the edit as a step).
    void exec(const QString& sql);
    void trace(const QString& text);
    // The context line of the error box from now on (a routine whose subject changes on the way).
    void setErrorContext(const QString& context) { texts_.errorContext = context; }
    // One step under the error handling of the frame: a busy failure ends the attempt, any other asks
    // Abort/Retry/Ignore (Retry runs the step again; Abort, and Ignore as well, end the operation and roll it back).
    // True when the step ran to its end.
    bool step(const std::function<void()>& fn);

private:
    bool isBusy(const platform::RuntimeError& e) const;
    QString askedVerb() const { return texts_.askedVerb.isEmpty() ? texts_.verb : texts_.askedVerb; }
    platform::BoxAnswer askBox(const platform::RuntimeError& e) const;
    void begin();
    void commit();
    void rollback();
    TransTexts texts_;
};

// A transaction around a writer of several statements on the program's connection. Inside another chart
// transaction it joins that one (the outer one decides). Rolled back when it goes without Commit.
class ScopedWrite {
public:
    // Begins the transaction; when the back-end refuses, the Abort/Retry/Ignore box "SQL BeginTrans Error" asks,
    // Retry begins again, and otherwise the write is not begun and the writer must write nothing.
    ScopedWrite();
    ~ScopedWrite();
    ScopedWrite(const ScopedWrite&) = delete;
    ScopedWrite& operator=(const ScopedWrite&) = delete;
    // Commits (an outer transaction commits later); false when the commit failed.
    bool Commit();
    void Rollback();
    // False when the transaction could not begin: nothing may be written then.
    bool Begun() const { return open_; }
    // The back-end's error number of the refused begin (0 when it began).
    long BeginError() const { return beginError_; }

private:
    bool owner_ = false;
    bool open_ = false;
    long beginError_ = 0;
};

// True while a chart transaction (frame or ScopedWrite) is open on the program's connection.
bool InChartTransaction();

}  // namespace chart
