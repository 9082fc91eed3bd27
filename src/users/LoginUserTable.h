#pragma once
// Login users (LoginUser), the entity access switch (AccessFamilySettings, row "Enabled") and the rule of which
// entities a user may open. Ids are 64-bit; names and setting texts go in through the literal builder.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace users::login_user {

QString UserFieldName(int index);  // 1 "User_Id", 2 "User_Name"
qint64 LoginUserSQLGetId(const QString& userName);  // -1 when there is none
void LoginUserSQLAdd(const QString& userName);      // unless the name is there
struct LoginUserRow {
    qint64 id = 0;
    QString name;
};
// Every user by name, without the ids to leave out.
std::vector<LoginUserRow> LoginUserSQLReadAll(const std::vector<qint64>& leaveOut = {});
std::vector<qint64> LoginUserSQLGetAccessFamilies(qint64 userId);  // lowest first
std::vector<qint64> LoginUserSQLGetEntities(qint64 userId);
bool LoginUserSQLCanOpenEntity(const QString& userName, qint64 entityNo);
// The users that are (withoutGroup false) or are not in some group, by id.
std::vector<LoginUserRow> LoginUserSQLReadByMembership(bool withoutGroup);

}  // namespace users::login_user

namespace users::access_family_settings {

QString AccessFamilySettingsFieldName(int index);  // 1 "Id", 2 "SettingName", 3 "SettingValue", 4 "SettingType"
// The value, "1" when there is no row or it is NULL.
QString AccessFamilySettingsSQLGet(const QString& settingName);
// Changes an existing row (a missing one is not created).
void AccessFamilySettingsSQLSet(const QString& settingName, const QString& value);
// True when "Enabled" is exactly "true".
bool IsEntityAccessEnabled();
void SetEntityAccessEnabled(bool on);
void AccessFamilySettingsSQLCopyTable(const QString& targetDatabase, const QString& sourceDatabase, bool append);

}  // namespace users::access_family_settings

namespace users {

// The entity access rule: whether the limit applies now (profiles installed, switch on, a user other than ADMIN
// logged in).
bool EntityAccessLimited();
// The entities the current user may open: `all` when the limit does not apply; otherwise the numbers (none at all
// for a user without a LoginUser row or without groups).
struct EntityAccess {
    bool all = true;
    std::vector<qint64> entities;
    bool allows(qint64 entityNo) const;
};
EntityAccess CurrentEntityAccess();
// The rule for one entity (start-up hands it to the report run and the entity lists).
bool CurrentUserMayOpenEntity(qint64 entityNo);

}  // namespace users
