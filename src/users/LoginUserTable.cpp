/*
 * Reads and writes the login users and the entity access switch, and works out from both which
 * entities the current user may open. Queries on users and their groups go through readRows(),
 * which hands each row to a lambda; the writes and the settings functions open and close their
 * record sets themselves. CurrentEntityAccess() ties this together: EntityAccessLimited() decides
 * whether a limit applies, then the name leads to an id, the id to groups and the groups to entity
 * numbers. Group 0 stands for all entities.
 */
#include "users/LoginUserTable.h"

#include <algorithm>

#include "app/MessageBoxes.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "users/UserProfiles.h"
#include "users/UserSql.h"

namespace users::login_user {
namespace {
const QString kTable = QStringLiteral("LoginUser");
const QString kForTable = QStringLiteral("for table: LoginUser");

QString idList(const std::vector<qint64>& ids) {
    QStringList parts;
    for (qint64 id : ids) parts << QString::number(id);
    return parts.join(QLatin1Char(','));
}

// Runs a read of LoginUser (and the group tables) with the operation's box; fetch reads each row.
template <typename Fetch>
void readRows(const QString& caption, const QString& statement, Fetch fetch, const QString& tail = kForTable) {
    db::RecordSetPtr rs;
    auto run = sql::OperationRunner(caption, tail);
    run.step([&] { db::OpenTableRead(kTable, rs); });
    run.step([&] { sql::Run(statement, rs); });
    // Each row is a step of its own, and an aborted run ends the loop before the next row. A
    // return inside fetch skips just that row.
    for (; !run.aborted() && rs && rs->isOpen() && !rs->eof(); rs->MoveNext()) run.step([&] { fetch(rs); });
    db::CloseTableRead(kTable, rs);
}
}  // namespace

QString UserFieldName(int index) {
    if (index == 1) return QStringLiteral("User_Id");
    if (index == 2) return QStringLiteral("User_Name");
    app::PlainBox(QStringLiteral("invalid Index") + platform::SignedNumberText(index) + QStringLiteral(" for UserFieldName$()"));
    return QString();
}

// A user is known by the name the profiles hold, in whatever case it is typed (the profiles find a user so). The
// names are compared here, not by the back-end, whose comparison of texts heeds case on one and not on the other.
namespace {
// Case is the only difference overlooked: names are not trimmed, so "Anna " and "Anna" are two
// users.
bool SameUserName(const QString& stored, const QString& userName) {
    return stored.compare(userName, Qt::CaseInsensitive) == 0;
}
}  // namespace

qint64 LoginUserSQLGetId(const QString& userName) {
    // The row of the very spelling first, else the first by number whose name differs only in case.
    qint64 exact = -1, other = -1;
    readRows(QStringLiteral("SQL Get User Id Error"),
             QStringLiteral("SELECT User_Id, User_Name FROM LoginUser ORDER BY User_Id"),
             [&](const db::RecordSetPtr& rs) {
                 const QString name = sql::FieldText(rs, QStringLiteral("User_Name"));
                 if (!SameUserName(name, userName)) return;
                 // Rows come in ascending User_Id and an id once set is not replaced, so the
                 // lowest wins in each class. With 2 "Anna" and 5 "ANNA" stored, "ANNA" gives 5
                 // and "anna" gives 2.
                 qint64& id = name == userName ? exact : other;
                 if (id < 0) id = sql::FieldId(rs, QStringLiteral("User_Id"));
             });
    return exact >= 0 ? exact : other;
}

void LoginUserSQLAdd(const QString& userName) {
    db::RecordSetPtr rs;
    auto run = sql::OperationRunner(QStringLiteral("SQL Add User Error"), kForTable);
    run.step([&] { db::OpenTableUpdate(kTable, rs); });
    run.step([&] {
        sql::Transaction transaction;
        // The names are read and compared here rather than in a WHERE, so that the check agrees
        // with LoginUserSQLGetId whatever the back-end does with case. A match returns from the
        // lambda without a commit; the table is still closed below.
        sql::Run(QStringLiteral("SELECT User_Name FROM LoginUser"), rs);
        for (; rs && rs->isOpen() && !rs->eof(); rs->MoveNext())
            if (SameUserName(sql::FieldText(rs, QStringLiteral("User_Name")), userName)) return;
        sql::Run(QStringLiteral("INSERT INTO LoginUser (User_Name) VALUES(") + db::QuoteSqlText(userName) +
                     QLatin1Char(')'),
                 rs);
        transaction.Commit();
    });
    db::CloseTableUpdate(kTable, rs);
}

std::vector<LoginUserRow> LoginUserSQLReadAll(const std::vector<qint64>& leaveOut) {
    std::vector<LoginUserRow> out;
    QString statement = QStringLiteral("SELECT User_Name,User_Id FROM LoginUser");
    // The condition is added only when there are ids, since an empty NOT IN () is not standard
    // SQL; {1, 4} gives NOT IN (1,4).
    if (!leaveOut.empty()) statement += QStringLiteral(" WHERE User_Id NOT IN (") + idList(leaveOut) + QLatin1Char(')');
    statement += QStringLiteral(" ORDER BY User_Name");
    readRows(QStringLiteral("SQL Get Usernames Error"), statement, [&](const db::RecordSetPtr& rs) {
        out.push_back({sql::FieldId(rs, QStringLiteral("User_Id")), sql::FieldText(rs, QStringLiteral("User_Name"))});
    });
    return out;
}

// The ascending order is relied on: LoginUserSQLGetEntities and LoginUserSQLCanOpenEntity look
// only at front() to find group 0, as in {0, 3, 8}.
std::vector<qint64> LoginUserSQLGetAccessFamilies(qint64 userId) {
    std::vector<qint64> out;
    readRows(QStringLiteral("SQL Get Families under User Error"),
             QStringLiteral("SELECT DISTINCT AccessFamilyId FROM AccessFamilyUser WHERE UserId = ") +
                 QString::number(userId) + QStringLiteral(" ORDER BY AccessFamilyId"),
             [&](const db::RecordSetPtr& rs) { out.push_back(sql::FieldId(rs, QStringLiteral("AccessFamilyId"))); });
    return out;
}

std::vector<qint64> LoginUserSQLGetEntities(qint64 userId) {
    std::vector<qint64> out;
    const std::vector<qint64> groups = LoginUserSQLGetAccessFamilies(userId);
    if (groups.empty()) return out;
    const bool all = groups.front() == 0;
    // DISTINCT is needed because an entity may be in several of the user's groups. Neither
    // statement sorts, so the order of the result is open.
    const QString statement =
        all ? QStringLiteral("SELECT DISTINCT Entity_No FROM Entity")
            : QStringLiteral("SELECT DISTINCT EntityId FROM AccessFamilyEntity FE LEFT JOIN AccessFamilyUser FU ON "
                             "FE.AccessFamilyId=FU.AccessFamilyId WHERE UserId = ") +
                  QString::number(userId);
    // The column is Entity_No in one statement and EntityId in the other, so the row is read
    // without naming it.
    readRows(QStringLiteral("SQL Get Entities under User Error"), statement,
             [&](const db::RecordSetPtr& rs) { out.push_back(sql::FirstFieldId(rs)); });
    return out;
}

// Goes by the group rows alone, without asking EntityAccessLimited(), so the switch and the ADMIN
// exception play no part. Direct membership is tried first; failing that, group 0 admits any
// number, even one without an Entity row.
bool LoginUserSQLCanOpenEntity(const QString& userName, qint64 entityNo) {
    const qint64 id = LoginUserSQLGetId(userName);
    if (id < 0) return false;
    bool found = false;
    readRows(QStringLiteral("SQL User Entity Access Check Error"),
             QStringLiteral("SELECT EntityId FROM AccessFamilyEntity WHERE AccessFamilyId IN (SELECT FU.AccessFamilyId "
                            "FROM AccessFamilyUser FU WHERE FU.UserId=") +
                 QString::number(id) + QStringLiteral(") AND EntityId=") + QString::number(entityNo),
             [&](const db::RecordSetPtr&) { found = true; });
    if (found) return true;
    const std::vector<qint64> groups = LoginUserSQLGetAccessFamilies(id);
    return !groups.empty() && groups.front() == 0;
}

// A user without membership gets a NULL AccessFamilyId from the LEFT JOIN, which is what the two
// conditions test. DISTINCT lists a user with three groups once, and group 0 counts as a group.
std::vector<LoginUserRow> LoginUserSQLReadByMembership(bool withoutGroup) {
    std::vector<LoginUserRow> out;
    readRows(QStringLiteral("SQL Table Read Error "),
             QStringLiteral("SELECT DISTINCT User_Id,User_Name FROM LoginUser LEFT JOIN AccessFamilyUser ON "
                            "LoginUser.User_Id = AccessFamilyUser.UserId WHERE AccessFamilyId ") +
                 (withoutGroup ? QStringLiteral("IS NULL") : QStringLiteral("IS NOT NULL")) +
                 QStringLiteral(" ORDER BY User_Id"),
             [&](const db::RecordSetPtr& rs) {
                 out.push_back({sql::FieldId(rs, QStringLiteral("User_Id")),
                                sql::FieldText(rs, QStringLiteral("User_Name"))});
             },
             QStringLiteral(" for table: LoginUser"));
    return out;
}

}  // namespace users::login_user

namespace users::access_family_settings {
namespace {
const QString kTable = QStringLiteral("AccessFamilySettings");
}

QString AccessFamilySettingsFieldName(int index) {
    static const char* const kNames[] = {"Id", "SettingName", "SettingValue", "SettingType"};
    if (index >= 1 && index <= 4) return QLatin1String(kNames[index - 1]);
    app::PlainBox(QStringLiteral("invalid Index") + platform::SignedNumberText(index) +
                  QStringLiteral(" for AccessFamilySettingsFieldName$()"));
    return QString();
}

// The setting's name and value go into the statements as every other text does, a ' inside doubled, so that such a
// name or value is read and written rather than breaking the statement.
QString AccessFamilySettingsSQLGet(const QString& settingName) {
    // Stays when the query finds no row or a NULL. IsEntityAccessEnabled() then compares "1" with
    // "true" and takes the switch as off.
    QString result = QStringLiteral("1");
    db::RecordSetPtr rs;
    auto run = sql::OperationRunner(QStringLiteral("Enitiy Access Setting Fetch Error:"));
    run.step([&] { db::OpenTableRead(kTable, rs); });
    run.step([&] {
        sql::Run(QStringLiteral("SELECT SettingValue FROM AccessFamilySettings WHERE SettingName=") +
                     db::QuoteSqlText(settingName),
                 rs);
        if (rs && rs->isOpen() && !rs->eof() && !rs->Field(QStringLiteral("SettingValue")).isNull())
            result = rs->Field(QStringLiteral("SettingValue")).toString();
    });
    db::CloseTableRead(kTable, rs);
    return result;
}

// An UPDATE without a lookup before it: when no row has this name nothing changes, and the caller
// is not told.
void AccessFamilySettingsSQLSet(const QString& settingName, const QString& value) {
    db::RecordSetPtr rs;
    auto run = sql::OperationRunner(QStringLiteral("Enitiy Accessing Setting Fetch Error:"));
    run.step([&] { db::OpenTableUpdate(kTable, rs); });
    run.step([&] {
        sql::Run(QStringLiteral("UPDATE AccessFamilySettings SET SettingValue=") + db::QuoteSqlText(value) +
                     QStringLiteral(" WHERE SettingName=") + db::QuoteSqlText(settingName),
                 rs);
    });
    db::CloseTableUpdate(kTable, rs);
}

// The comparison is exact, so "True" or "1" count as off; SetEntityAccessEnabled() writes the
// spelling expected here.
bool IsEntityAccessEnabled() { return AccessFamilySettingsSQLGet(QStringLiteral("Enabled")) == QLatin1String("true"); }

void SetEntityAccessEnabled(bool on) {
    AccessFamilySettingsSQLSet(QStringLiteral("Enabled"), on ? QStringLiteral("true") : QStringLiteral("false"));
}

void AccessFamilySettingsSQLCopyTable(const QString& targetDatabase, const QString& sourceDatabase, bool append) {
    db::RecordSetPtr rs;
    auto run = sql::OperationRunner(QStringLiteral("SQL BACKUP"), QStringLiteral("for AccessFamilySettings"));
    run.step([&] { db::OpenTableUpdate(kTable, rs); });
    run.step([&] { sql::Run(db::CopyTableSql(kTable, targetDatabase, sourceDatabase, append), rs); });
    db::CloseTableUpdate(kTable, rs);
}

}  // namespace users::access_family_settings

namespace users {

// The tests on profiles and name come before the switch, since reading that one queries the
// database. An empty name, or ADMIN in any case such as "admin", is not limited.
bool EntityAccessLimited() {
    if (!UserProfilesInstalled()) return false;
    const QString name = CurrentUserName();
    if (name.isEmpty() || name.toUpper() == QLatin1String("ADMIN")) return false;
    return access_family_settings::IsEntityAccessEnabled();
}

// With all false and an empty list, nothing is allowed.
bool EntityAccess::allows(qint64 entityNo) const {
    return all || std::find(entities.begin(), entities.end(), entityNo) != entities.end();
}

EntityAccess CurrentEntityAccess() {
    EntityAccess access;
    if (!EntityAccessLimited()) return access;
    // Set before the lookup, so that a user without a LoginUser row leaves with an empty list
    // instead of the default access to everything.
    access.all = false;
    const qint64 id = login_user::LoginUserSQLGetId(CurrentUserName());
    // For a member of group 0 `all` stays false and the list holds the numbers in Entity at this
    // moment; an entity created later is not in an EntityAccess that was kept.
    if (id >= 0) access.entities = login_user::LoginUserSQLGetEntities(id);
    return access;
}

// Works out the whole access anew on each call, queries included; to check many entities, take one
// CurrentEntityAccess() and ask its allows().
bool CurrentUserMayOpenEntity(qint64 entityNo) { return CurrentEntityAccess().allows(entityNo); }

}  // namespace users
