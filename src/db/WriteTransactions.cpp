/*
 * Keeps the two transaction depths and the two replaceable hooks as function-local statics, each
 * made at its first use and shared by all callers in the program.
 */
#include "db/WriteTransactions.h"

#include "app/SystemServices.h"
#include "platform/UiService.h"

namespace db {
namespace {

BusyWait& busyWait() {
    static BusyWait wait;
    return wait;
}

}  // namespace

int& WriteTransactionDepth() {
    static int value = 0;
    return value;
}

int& ConnectionTransactionDepth() {
    static int value = 0;
    return value;
}

void SetBusyWait(BusyWait wait) { busyWait() = std::move(wait); }

namespace {
StatementWatch& statementWatch() {
    static StatementWatch watch;
    return watch;
}
}  // namespace

void SetStatementWatch(StatementWatch watch) { statementWatch() = std::move(watch); }

void WatchStatement(const QString& statement) {
    if (statementWatch()) statementWatch()(statement);
}

void WaitBeforeBusyRetry(int seconds) {
    // An empty function tests false, so the real wait runs: waiting window events first, then the
    // seconds.
    if (busyWait()) busyWait()(seconds);
    else {
        platform::ui().processEvents();
        app::WaitSeconds(static_cast<float>(seconds));
    }
}

}  // namespace db
