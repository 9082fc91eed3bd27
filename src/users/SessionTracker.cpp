#include "users/SessionTracker.h"

SessionTracker& SessionTracker::GetSessionTracker() {
    static SessionTracker tracker;
    return tracker;
}

void SessionTracker::RegisterLogin(const QString& userName, int applicationNo) {
    if (registered_) DeregisterLogin();
    user_ = userName;
    app_ = applicationNo;
    registered_ = true;
    heartbeats_ = 0;
}

void SessionTracker::UpdateLoginHeartbeat() {
    if (registered_) ++heartbeats_;
}

void SessionTracker::DeregisterLogin() {
    registered_ = false;
    user_.clear();
}
