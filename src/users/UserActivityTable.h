#pragma once
// The UserActivity table: one row per running copy of the program (user name, application code, last heartbeat).
// Session numbers are 64-bit; names go into the statements through the literal builder.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace users::user_activity {

// 1 "Id", 2 "UserName", 3 "App", 4 "LastHeartBeat"; any other index shows "invalid Index" and gives "".
QString UserActivityFieldName(int index);
// Inserts a session row stamped with the database's time; its Id, or -1 when it cannot be read back.
qint64 UserActivitySQLAddSession(const QString& userName, int appCode);
// Stamps the row with the database's time, out of the SQL trace; an error is tried again `retries` times, 0.1 s
// apart, then dropped without a message.
void UserActivitySQLHeartbeat(qint64 id, int retries);
void UserActivitySQLDeleteSession(qint64 id);
void UserActivitySQLDeleteUser(const QString& userName);
// Deletes the rows of every application code whose last heartbeat lies before the cut-off.
void UserActivitySQLPurgeIdle(const QDateTime& cutOff);

struct Session {
    qint64 id = 0;     // the row's Id: a session is removed by it, whatever its name
    QString userName;  // NULL reads ""
    QDateTime lastHeartBeat;
};
// The rows of one application code, in the database's order.
std::vector<Session> UserActivitySQLReadApp(int appCode);

}  // namespace users::user_activity
