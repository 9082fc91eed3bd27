#pragma once
// The session of this copy of the program in the UserActivity table: registered at start-up (any earlier row of
// the same user name goes), stamped by the report window's heartbeat, deleted at shutdown. Switch User registers
// the row anew under the user now logged in, so that Logged In Users and the heartbeat name the user at work.
#include <QString>

class SessionTracker {
public:
    static SessionTracker& GetSessionTracker();
    void RegisterLogin(const QString& userName, int applicationNo);
    void UpdateLoginHeartbeat();
    // The user now logged in (Switch User): a registered session's row goes and one of the new name takes its place
    // (as at start-up, an earlier row of that name goes too); an unregistered tracker stays unregistered.
    void ChangeLoginUser(const QString& userName);
    void DeregisterLogin();
    // DeregisterLogin as the program ends: a box of a lost connection says what becomes of the row left behind.
    void DeregisterAtEnd();
    bool registered() const { return bRegistered; }
    qint64 sessionId() const { return ISessionId; }

private:
    qint64 ISessionId = -1;  // the row's Id; -1 when it was not read back
    bool bRegistered = false;
    int IAppNo = 0;  // the application code of the registration
};
