#pragma once
// The session of this program in the UserActivity table: registered at start-up, refreshed by the report window's
// heartbeat, ended at shutdown. Until the users subsystem lands, a tracker records the registration state only.
#include <QString>

class SessionTracker {
public:
    static SessionTracker& GetSessionTracker();
    void RegisterLogin(const QString& userName, int applicationNo);
    void UpdateLoginHeartbeat();
    void DeregisterLogin();
    bool registered() const { return registered_; }
    int heartbeats() const { return heartbeats_; }

private:
    bool registered_ = false;
    int heartbeats_ = 0;
    QString user_;
    int app_ = 0;
};
