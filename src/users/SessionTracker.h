#pragma once
// The session of this copy of the program in the UserActivity table: registered at start-up (any earlier row of
// the same user name goes), stamped by the report window's heartbeat, deleted at shutdown.
#include <QString>

class SessionTracker {
public:
    static SessionTracker& GetSessionTracker();
    void RegisterLogin(const QString& userName, int applicationNo);
    void UpdateLoginHeartbeat();
    void DeregisterLogin();
    bool registered() const { return bRegistered; }
    qint64 sessionId() const { return ISessionId; }

private:
    qint64 ISessionId = -1;  // the row's Id; -1 when it was not read back
    bool bRegistered = false;
};
