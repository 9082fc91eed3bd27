#pragma once
// What the multi-statement writers of the books (the chart's index frames and scoped writes, the ledger's
// transactions) share on the program's connection: whether one of them has a transaction open, so that an inner
// writer joins it instead of beginning its own, and the one wait before a busy retry.
#include <functional>

namespace db {

// The depth of the writers' open transactions on the program's connection: a writer that begins one adds 1 and
// takes it off when it commits or rolls back.
int& WriteTransactionDepth();
inline bool InWriteTransaction() { return WriteTransactionDepth() > 0; }

// Transactions begun through Qt's own calls on the program's connection (QSqlDatabase::transaction), whose
// statements run through the executor: a begin that succeeded adds 1, its commit or rollback takes it off. The
// executor reopens a lost connection only while none is open.
int& ConnectionTransactionDepth();

// The wait before a busy retry (seconds, window events running meanwhile). Tests put a recorder in its place; an
// empty function puts the real wait back.
using BusyWait = std::function<void(int seconds)>;
void SetBusyWait(BusyWait wait);
void WaitBeforeBusyRetry(int seconds);

// Called with each statement the executor is about to send (tests stop a save at a chosen statement: a frozen
// server, a killed process); none by default.
using StatementWatch = std::function<void(const QString& statement)>;
void SetStatementWatch(StatementWatch watch);
void WatchStatement(const QString& statement);

}  // namespace db
