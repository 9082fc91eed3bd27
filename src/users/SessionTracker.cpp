#include "users/SessionTracker.h"

#include "db/BooksPagesCheck.h"
#include "db/SqlExecutor.h"
#include "platform/ConnectionLoss.h"
#include "platform/WaitOnServer.h"
#include "users/UserActivityTable.h"

using namespace users::user_activity;

namespace {
constexpr int kSilenceAskedAgainSeconds = 60;  // the heartbeat's interval

// The session's writes touch only its own table: what is remembered of the books' other tables still holds.
db::OwnBooksWrite SessionWrite() { return db::OwnBooksWrite(QStringList{QStringLiteral("UserActivity")}); }
}  // namespace

SessionTracker& SessionTracker::GetSessionTracker() {
    static SessionTracker tracker;
    return tracker;
}

void SessionTracker::RegisterLogin(const QString& userName, int applicationNo) {
    if (bRegistered) DeregisterLogin();
    const auto write = SessionWrite();
    UserActivitySQLDeleteUser(userName);
    ISessionId = UserActivitySQLAddSession(userName, applicationNo);
    IAppNo = applicationNo;
    bRegistered = true;
}

void SessionTracker::ChangeLoginUser(const QString& userName) {
    if (bRegistered) RegisterLogin(userName, IAppNo);
}

void SessionTracker::UpdateLoginHeartbeat() {
    // A beat that falls while a statement waits on the server is left out: the connection is that statement's.
    if (!bRegistered || platform::WaitingOnServer()) return;
    // A server that stopped answering a beat ago or more is asked again: an idle program's session comes back once
    // the server answers, with no key pressed.
    platform::AskServerAgain(kSilenceAskedAgainSeconds);
    const auto write = SessionWrite();
    UserActivitySQLHeartbeat(ISessionId, 5);
}

void SessionTracker::DeregisterAtEnd() {
    // No command comes after the end: a loss met here says what becomes of the row.
    const platform::LossConsequence atEnd(QStringLiteral(
        "The session's row in UserActivity could not be removed. The next start of the program by the same user "
        "removes it, and Logged In Users purges it once it has been idle for 96 hours."));
    DeregisterLogin();
}

void SessionTracker::DeregisterLogin() {
    if (!bRegistered) return;
    db::RefreshConnection();  // a server that went away and is back: its row is deleted on a new connection
    UserActivitySQLDeleteSession(ISessionId);
    bRegistered = false;
}
