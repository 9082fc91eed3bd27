// The users' tables on SQLite and MariaDB: the session rows with their 64-bit numbers, the idle purge, and the
// entity access rule with its groups.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "app/CommonArea.h"
#include "db/SqlLiterals.h"
#include "platform/Clock.h"
#include "support/BooksOnBackend.h"
#include "support/SqlRows.h"
#include "support/TempFolders.h"
#include "users/AccessFamilyTables.h"
#include "users/LoginUserTable.h"
#include "users/PasswordHash.h"
#include "users/PermissionTemplate.h"
#include "users/UserProfileEditing.h"
#include "users/SessionTracker.h"
#include "users/UserActivityTable.h"
#include "users/UserProfiles.h"

using platform::Backend;
using testsupport::ExecOk;
using testsupport::QueryRows;
using namespace users;

namespace {

class UserTables : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        books = std::make_unique<testsupport::BooksOnBackend>(GetParam(), [](QSqlDatabase) {});
        if (GetParam() == Backend::MySql) ORBISK_REQUIRE_MARIADB(*books->maria());
        ASSERT_TRUE(books->ok()) << books->error().toStdString();
        GLOBAL.sTitle = QStringLiteral("Orbisk");
        SetPasswordHashIterations(1000);
        DiscardUserProfiles();
        SetCurrentUser(QString(), 0);
    }
    void TearDown() override {
        DiscardUserProfiles();
        SetCurrentUser(QString(), 0);
        books.reset();
    }
    static QString stamp(const QDateTime& t) { return db::SqlDateTimeLiteral(t); }

    std::unique_ptr<testsupport::BooksOnBackend> books;
};

TEST_P(UserTables, ASessionRowIsReplacedByTheSameUsersNextCopyAndGoesAtTheEnd) {
    const QString name = QStringLiteral("O'Neil \\ the 2nd");
    SessionTracker first, second;
    first.UpdateLoginHeartbeat();
    first.DeregisterLogin();
    EXPECT_TRUE(QueryRows(QStringLiteral("SELECT * FROM UserActivity")).isEmpty());

    first.RegisterLogin(name, 2);
    ASSERT_GT(first.sessionId(), 0);
    const auto rows = user_activity::UserActivitySQLReadApp(2);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].userName, name);
    EXPECT_LT(std::abs(rows[0].lastHeartBeat.secsTo(QDateTime::currentDateTime())), 120);

    second.RegisterLogin(name, 2);  // a second copy under the same name
    EXPECT_NE(second.sessionId(), first.sessionId());
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Id, UserName, App FROM UserActivity")),
              QStringList{QString::number(second.sessionId()) + QLatin1Char('|') + name + QStringLiteral("|2")});
    first.UpdateLoginHeartbeat();  // its row is gone: nothing changes
    first.DeregisterLogin();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM UserActivity")), QStringList{QStringLiteral("1")});
    second.DeregisterLogin();
    EXPECT_TRUE(QueryRows(QStringLiteral("SELECT * FROM UserActivity")).isEmpty());
    EXPECT_TRUE(books->boxes().isEmpty());
}

// Switch User: the session's row follows the user now logged in, and the heartbeat stamps that row; a tracker that
// never registered writes nothing.
TEST_P(UserTables, SwitchUserMovesTheSessionRowToTheNewUser) {
    SessionTracker idle;
    idle.ChangeLoginUser(QStringLiteral("ADMIN"));
    EXPECT_TRUE(QueryRows(QStringLiteral("SELECT * FROM UserActivity")).isEmpty());

    SessionTracker tracker;
    tracker.RegisterLogin(QStringLiteral("CLERK"), 2);
    const qint64 clerkRow = tracker.sessionId();
    tracker.ChangeLoginUser(QStringLiteral("ADMIN"));
    EXPECT_NE(tracker.sessionId(), clerkRow);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Id, UserName, App FROM UserActivity")),
              QStringList{QString::number(tracker.sessionId()) + QStringLiteral("|ADMIN|2")});
    ExecOk(QStringLiteral("UPDATE UserActivity SET LastHeartBeat = ") +
           stamp(QDateTime::currentDateTime().addDays(-3)));
    tracker.UpdateLoginHeartbeat();
    const auto rows = user_activity::UserActivitySQLReadApp(2);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].userName, QStringLiteral("ADMIN"));
    EXPECT_LT(std::abs(rows[0].lastHeartBeat.secsTo(QDateTime::currentDateTime())), 120);
    tracker.DeregisterLogin();
    EXPECT_TRUE(QueryRows(QStringLiteral("SELECT * FROM UserActivity")).isEmpty());
    EXPECT_TRUE(books->boxes().isEmpty());
}

// Numbers past 16 bits (the MariaDB column is 32-bit; the SQLite one takes 64 bits) reach the right row.
TEST_P(UserTables, LargeSessionNumbersReachTheirRows) {
    const qint64 last = GetParam() == Backend::MySql ? 2147483000LL : 5000000000LL;
    ExecOk(QStringLiteral("INSERT INTO UserActivity (Id, UserName, App, LastHeartBeat) VALUES (%1, 'old', 2, ")
               .arg(last) +
           stamp(QDateTime::currentDateTime()) + QLatin1Char(')'));
    SessionTracker tracker;
    tracker.RegisterLogin(QStringLiteral("ADMIN"), 2);
    EXPECT_EQ(tracker.sessionId(), last + 1);
    ExecOk(QStringLiteral("UPDATE UserActivity SET LastHeartBeat = ") +
           stamp(QDateTime::currentDateTime().addDays(-3)) + QStringLiteral(" WHERE Id = %1").arg(last + 1));
    tracker.UpdateLoginHeartbeat();
    const auto rows = user_activity::UserActivitySQLReadApp(2);
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& row : rows)
        if (row.userName == QLatin1String("ADMIN")) {
            EXPECT_LT(std::abs(row.lastHeartBeat.secsTo(QDateTime::currentDateTime())), 120);
        }
    tracker.DeregisterLogin();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Id FROM UserActivity")), QStringList{QString::number(last)});
}

// A heartbeat that keeps failing is tried again and then dropped without a message.
TEST_P(UserTables, AFailingHeartbeatShowsNothing) {
    SessionTracker tracker;
    tracker.RegisterLogin(QStringLiteral("ADMIN"), 2);
    ExecOk(QStringLiteral("DROP TABLE UserActivity"));
    tracker.UpdateLoginHeartbeat();
    EXPECT_TRUE(books->boxes().isEmpty()) << books->boxes().join(QLatin1Char('\n')).toStdString();
}

// An operation on the session table that fails names itself in its box, and the text closes with a line break.
TEST_P(UserTables, ASessionTableErrorBoxClosesWithALineBreak) {
    ExecOk(QStringLiteral("DROP TABLE UserActivity"));
    user_activity::UserActivitySQLPurgeIdle(QDateTime::currentDateTime());
    const QStringList boxes = books->boxes();
    ASSERT_EQ(boxes.size(), 1) << boxes.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("User Session Table clean up Error:"))) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].endsWith(QStringLiteral("\r\n"))) << boxes[0].toStdString();
    EXPECT_FALSE(boxes[0].endsWith(QStringLiteral("\r\n\r\n"))) << boxes[0].toStdString();
}

// The heartbeat's statement stays out of the SQL trace, and the trace is on again after it, also when it failed.
TEST_P(UserTables, TheHeartbeatIsNotTracedAndLeavesTheTraceOn) {
    QTemporaryDir folder;
    const QString log = folder.filePath(QStringLiteral("sql.log"));
    const QString oldFile = GLOBAL.SQL.sSQLLogFile;
    GLOBAL.SQL.sSQLLogFile = log;
    GLOBAL.SQL.bSQLLog = true;
    SessionTracker tracker;
    tracker.RegisterLogin(QStringLiteral("ADMIN"), 2);
    tracker.UpdateLoginHeartbeat();
    EXPECT_TRUE(GLOBAL.SQL.bSQLLog);
    ExecOk(QStringLiteral("DROP TABLE UserActivity"));
    tracker.UpdateLoginHeartbeat();
    EXPECT_TRUE(GLOBAL.SQL.bSQLLog);
    GLOBAL.SQL.bSQLLog = false;
    GLOBAL.SQL.sSQLLogFile = oldFile;
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString lines = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(lines.contains(QStringLiteral("INSERT INTO UserActivity"))) << lines.toStdString();
    EXPECT_FALSE(lines.contains(QStringLiteral("UPDATE UserActivity"))) << lines.toStdString();
}

TEST_P(UserTables, TheIdlePurgeTakesRowsOlderThanTheCutOffOfEveryProgram) {
    const QDateTime now = platform::CurrentDateTime();
    const QDateTime cutOff = now.addSecs(-96 * 3600);
    struct Row { const char* name; int app; QDateTime at; };
    const Row rows[] = {{"OLD", 2, now.addSecs(-97 * 3600)}, {"EDGE", 2, cutOff}, {"OTHER", 7, now.addSecs(-100 * 3600)},
                        {"NEW", 7, now.addSecs(-95 * 3600)}};
    for (const Row& r : rows)
        ExecOk(QStringLiteral("INSERT INTO UserActivity (UserName, App, LastHeartBeat) VALUES ('%1', %2, %3)")
                   .arg(QLatin1String(r.name)).arg(r.app).arg(stamp(r.at)));
    user_activity::UserActivitySQLPurgeIdle(cutOff);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT UserName FROM UserActivity ORDER BY UserName")),
              (QStringList{QStringLiteral("EDGE"), QStringLiteral("NEW")}));
}

// Entity access: entities 1..3; ANN in group 0 (all) and group G1; BOB in G1 holding entity 2; CAROL in a group
// without entities; DAN has a LoginUser row and no group; EVE has none.
TEST_P(UserTables, EntityAccessRuleWithGroups) {
    for (int e = 1; e <= 3; ++e)
        ExecOk(QStringLiteral("INSERT INTO Entity (Entity_No, Entity_Name) VALUES (%1, 'Books %1')").arg(e));
    for (const char* name : {"ADMIN", "ANN", "BOB", "CAROL", "DAN", "Mc'Key"}) login_user::LoginUserSQLAdd(QLatin1String(name));
    login_user::LoginUserSQLAdd(QStringLiteral("ANN"));  // once only
    EXPECT_EQ(login_user::LoginUserSQLReadAll().size(), 6u);
    EXPECT_GT(login_user::LoginUserSQLGetId(QStringLiteral("Mc'Key")), 0);
    access_family::AccessFamilySQLAdd(QStringLiteral(" G1 "));
    access_family::AccessFamilySQLAdd(QStringLiteral("G1"));  // the trimmed name exists: nothing added
    access_family::AccessFamilySQLAdd(QStringLiteral("Empty"));
    const auto groups = access_family::AccessFamilySQLReadList(QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    ASSERT_EQ(groups.size(), 2u);
    const qint64 g1 = groups[1].id, empty = groups[0].id;  // highest number first
    EXPECT_EQ(groups[1].name, QStringLiteral("G1"));
    access_family_entity::AccessFamilyEntitySQLAdd(g1, 2);
    access_family_user::AccessFamilyUserSQLAddByName(0, QStringLiteral("ANN"));
    access_family_user::AccessFamilyUserSQLAddByName(g1, QStringLiteral("ANN"));
    access_family_user::AccessFamilyUserSQLAddByName(g1, QStringLiteral("BOB"));
    access_family_user::AccessFamilyUserSQLAddByName(empty, QStringLiteral("CAROL"));
    access_family_user::AccessFamilyUserSQLAddByName(g1, QStringLiteral("ADMIN"));  // User_Id 1: never added
    EXPECT_EQ(access_family_user::AccessFamilyUserSQLReadGroup(g1).size(), 2u);

    // Profiles installed, so that the rule can apply.
    TempFolders::write(PermissionTemplatePath(), "[P]\r\nRun=314\r\n");
    ProfileStore();
    auto entities = [](const QString& user) {
        SetCurrentUser(user, 3);
        const EntityAccess a = CurrentEntityAccess();
        if (a.all) return QStringLiteral("all");
        QStringList out;
        for (int e = 1; e <= 3; ++e)
            if (a.allows(e)) out << QString::number(e);
        return out.isEmpty() ? QStringLiteral("none") : out.join(QLatin1Char(','));
    };
    struct Case { const char* user; const char* off; const char* on; };
    const Case cases[] = {{"ANN", "all", "1,2,3"}, {"BOB", "all", "2"},   {"CAROL", "all", "none"},
                          {"DAN", "all", "none"},  {"EVE", "all", "none"}, {"admin", "all", "all"}};
    for (const Case& c : cases) EXPECT_EQ(entities(QLatin1String(c.user)), QLatin1String(c.off)) << c.user;
    // 'True' leaves the limit off; only 'true' turns it on.
    ExecOk(QStringLiteral("UPDATE AccessFamilySettings SET SettingValue = 'True' WHERE SettingName = 'Enabled'"));
    EXPECT_FALSE(access_family_settings::IsEntityAccessEnabled());
    EXPECT_EQ(entities(QStringLiteral("BOB")), QStringLiteral("all"));
    access_family_settings::SetEntityAccessEnabled(true);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT SettingValue FROM AccessFamilySettings")), QStringList{QStringLiteral("true")});
    for (const Case& c : cases) EXPECT_EQ(entities(QLatin1String(c.user)), QLatin1String(c.on)) << c.user;
    EXPECT_TRUE(login_user::LoginUserSQLCanOpenEntity(QStringLiteral("BOB"), 2));
    EXPECT_FALSE(login_user::LoginUserSQLCanOpenEntity(QStringLiteral("BOB"), 3));
    EXPECT_TRUE(login_user::LoginUserSQLCanOpenEntity(QStringLiteral("ANN"), 3));
    // Nobody logged in, or no profiles: no limit.
    SetCurrentUser(QString(), 0);
    EXPECT_TRUE(CurrentEntityAccess().all);
    // A setting name holding an apostrophe is plain text to the statement.
    access_family_settings::AccessFamilySettingsSQLSet(QStringLiteral("Enabled' OR 'x'='x"), QStringLiteral("false"));
    EXPECT_TRUE(access_family_settings::IsEntityAccessEnabled());
    EXPECT_EQ(access_family_settings::AccessFamilySettingsSQLGet(QStringLiteral("Missing")), QStringLiteral("1"));
    // Without its row the switch is off, and switching it on creates no row.
    ExecOk(QStringLiteral("DELETE FROM AccessFamilySettings"));
    EXPECT_FALSE(access_family_settings::IsEntityAccessEnabled());
    access_family_settings::SetEntityAccessEnabled(true);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM AccessFamilySettings")), QStringList{QStringLiteral("0")});
    // The users in some group and those in none, by number; the list by name without some numbers.
    auto names = [](const std::vector<login_user::LoginUserRow>& rows) {
        QStringList out;
        for (const auto& r : rows) out << r.name;
        return out;
    };
    EXPECT_EQ(names(login_user::LoginUserSQLReadByMembership(false)),
              (QStringList{QStringLiteral("ANN"), QStringLiteral("BOB"), QStringLiteral("CAROL")}));
    EXPECT_EQ(names(login_user::LoginUserSQLReadByMembership(true)),
              (QStringList{QStringLiteral("ADMIN"), QStringLiteral("DAN"), QStringLiteral("Mc'Key")}));
    EXPECT_EQ(names(login_user::LoginUserSQLReadAll({login_user::LoginUserSQLGetId(QStringLiteral("ANN")),
                                                     login_user::LoginUserSQLGetId(QStringLiteral("DAN"))})),
              (QStringList{QStringLiteral("ADMIN"), QStringLiteral("BOB"), QStringLiteral("CAROL"), QStringLiteral("Mc'Key")}));
    EXPECT_TRUE(books->boxes().isEmpty()) << books->boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(login_user::UserFieldName(2), QStringLiteral("User_Name"));
    EXPECT_EQ(login_user::UserFieldName(-3), QString());
    EXPECT_EQ(books->boxes(), QStringList{QStringLiteral("invalid Index-3 for UserFieldName$()")});
}

TEST_P(UserTables, GroupOperationsAndFilters) {
    access_family::AccessFamilySQLAdd(QStringLiteral("G"));
    const qint64 g = access_family::AccessFamilySQLReadList(QDateTime(QDate(1899, 12, 30), QTime(0, 0)))[0].id;
    ExecOk(QStringLiteral("INSERT INTO Entity (Entity_No, Entity_Name) VALUES (4, 'Four')"));
    access_family_entity::AccessFamilyEntitySQLAdd(g, 4);
    access_family_entity::AccessFamilyEntitySQLAdd(g, 9);  // an entity that is not there: read with an empty name
    ExecOk(QStringLiteral("UPDATE AccessFamily SET LastModified = ") + stamp(QDateTime(QDate(2001, 1, 1), QTime(0, 0))));
    access_family_entity::AccessFamilyEntitySQLAdd(g, 4);  // present: nothing inserted, the group stamped
    EXPECT_EQ(access_family::AccessFamilySQLReadList(QDateTime::currentDateTime().addSecs(-3600)).size(), 1u);
    EXPECT_TRUE(access_family::AccessFamilySQLReadList(QDateTime::currentDateTime().addDays(2)).empty());
    const auto held = access_family_entity::AccessFamilyEntitySQLReadGroup(g);
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0].name, QStringLiteral("Four"));
    EXPECT_EQ(held[1].name, QString());
    using V = std::vector<qint64>;
    EXPECT_EQ(access_family_entity::AccessFamilyEntitySQLNotInGroup(g, {}), V{});
    EXPECT_EQ(access_family_entity::AccessFamilyEntitySQLNotInGroup(g, {7, 5}), (V{7, 5}));
    EXPECT_EQ(access_family_entity::AccessFamilyEntitySQLNotInGroup(g, {9, 4}), V{});
    EXPECT_EQ(access_family_entity::AccessFamilyEntitySQLNotInGroup(g, {8, 9, 1, 4}), (V{8, 1}));
    EXPECT_EQ(access_family::AccessFamilySQLMissingIds({g + 5, g, g + 1}), (V{g + 5, g + 1}));
    access_family_entity::AccessFamilyEntitySQLPurgeDeleted();
    EXPECT_EQ(access_family_entity::AccessFamilyEntitySQLReadGroup(g).size(), 1u);
    access_family_user::AccessFamilyUserSQLAdd(g, 7);
    access_family_user::AccessFamilyUserSQLAdd(g, 7);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM AccessFamilyUser")), QStringList{QStringLiteral("1")});
    access_family::AccessFamilySQLDelete(g);
    for (const char* table : {"AccessFamily", "AccessFamilyEntity", "AccessFamilyUser"})
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))),
                  QStringList{QStringLiteral("0")})
            << table;

    // Renaming a group to another group's name gives two groups of that name.
    const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
    access_family::AccessFamilySQLAdd(QStringLiteral("H"));
    access_family::AccessFamilySQLAdd(QStringLiteral("K"));
    const auto hk = access_family::AccessFamilySQLReadList(zero);  // K, then H
    ASSERT_EQ(hk.size(), 2u);
    EXPECT_EQ(access_family::AccessFamilySQLRename(hk[0].id, QStringLiteral(" H ")), 1);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM AccessFamily WHERE FamilyName = 'H'")),
              QStringList{QStringLiteral("2")});
    // A new entity goes into every group of its user, group 0 (which has no group row to stamp) included; never
    // into the groups of User_Id 1 or of a name without a LoginUser row. A group lists only users with a row.
    login_user::LoginUserSQLAdd(QStringLiteral("ADMIN"));
    login_user::LoginUserSQLAdd(QStringLiteral("ANN"));
    const qint64 admin = login_user::LoginUserSQLGetId(QStringLiteral("ADMIN"));
    const qint64 ann = login_user::LoginUserSQLGetId(QStringLiteral("ANN"));
    ASSERT_EQ(admin, 1);
    const qint64 h = hk[1].id;
    access_family_user::AccessFamilyUserSQLAdd(0, ann);
    access_family_user::AccessFamilyUserSQLAdd(h, ann);
    access_family_user::AccessFamilyUserSQLAdd(h, admin);
    access_family_user::AccessFamilyUserSQLAdd(h, 99);
    access_family_user::AddEntityToUserAccessFamilies(QStringLiteral("ANN"), 6);
    access_family_user::AddEntityToUserAccessFamilies(QStringLiteral("ADMIN"), 8);
    access_family_user::AddEntityToUserAccessFamilies(QStringLiteral("NOBODY"), 8);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AccessFamilyId, EntityId FROM AccessFamilyEntity ORDER BY AccessFamilyId")),
              (QStringList{QStringLiteral("0|6"), QString::number(h) + QStringLiteral("|6")}));
    QStringList listed;
    for (const auto& u : access_family_user::AccessFamilyUserSQLReadGroup(h)) listed << u.name;
    EXPECT_EQ(listed, (QStringList{QStringLiteral("ADMIN"), QStringLiteral("ANN")}));
    EXPECT_TRUE(books->boxes().isEmpty()) << books->boxes().join(QLatin1Char('\n')).toStdString();
}

// A login typed in another case than the profile's is the profile's user: the access groups know the user by the
// profile's name, whichever back-end compares the texts, and a second spelling adds no second LoginUser row. A row
// of the very spelling is taken before one that differs in case only.
TEST_P(UserTables, ALoginTypedInAnotherCaseIsTheProfilesUser) {
    for (int e = 1; e <= 2; ++e)
        ExecOk(QStringLiteral("INSERT INTO Entity (Entity_No, Entity_Name) VALUES (%1, 'Books %1')").arg(e));
    for (const char* name : {"ADMIN", "HOUSE", "house", "J\u00dcRGEN"}) login_user::LoginUserSQLAdd(QString::fromUtf8(name));
    login_user::LoginUserSQLAdd(QStringLiteral("House"));
    ExecOk(QStringLiteral("INSERT INTO LoginUser (User_Name) VALUES ('Hollis')"));
    const auto id = [](const char* name) { return login_user::LoginUserSQLGetId(QString::fromUtf8(name)); };
    // ADMIN 1 and HOUSE 2; "house" and "House" are HOUSE's spellings, no rows of their own; Jürgen 3, Hollis 4.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM LoginUser")), QStringList{QStringLiteral("4")});
    EXPECT_EQ(id("HOUSE"), 2);
    EXPECT_EQ(id("hOuSe"), 2);
    EXPECT_EQ(id("j\u00fcrgen"), 3);
    EXPECT_EQ(id("hollis"), 4);
    EXPECT_EQ(id("HOUS"), -1);
    ExecOk(QStringLiteral("INSERT INTO LoginUser (User_Name) VALUES ('house')"));  // 5: another program's row
    EXPECT_EQ(id("house"), 5);
    EXPECT_EQ(id("HOUSE"), 2);
    EXPECT_EQ(id("House"), 2);  // no row of this spelling: the first by number
    EXPECT_FALSE(login_user::LoginUserSQLCanOpenEntity(QStringLiteral("hOUSE"), 1));  // no group yet

    access_family::AccessFamilySQLAdd(QStringLiteral("Household"));
    const qint64 g = access_family::AccessFamilySQLReadList(QDateTime(QDate(1899, 12, 30), QTime(0, 0)))[0].id;
    access_family_entity::AccessFamilyEntitySQLAdd(g, 1);
    access_family_user::AccessFamilyUserSQLAddByName(g, QStringLiteral("HOUSE"));
    access_family_settings::SetEntityAccessEnabled(true);
    EXPECT_TRUE(login_user::LoginUserSQLCanOpenEntity(QStringLiteral("hOUSE"), 1));
    TempFolders::write(PermissionTemplatePath(), "[P]\r\nRun=314\r\n");
    {
        ProfileGrid& grid = ProfileStore();
        SetUserName(grid, AddUserBlock(grid), QStringLiteral("HOUSE"));
    }
    for (const char* typed : {"HOUSE", "house", "House"}) {
        EXPECT_GT(LogInProfileUser(QLatin1String(typed)), 0) << typed;
        EXPECT_EQ(CurrentUserName(), QStringLiteral("HOUSE")) << typed;
        EXPECT_TRUE(CurrentUserMayOpenEntity(1)) << typed;
        EXPECT_FALSE(CurrentUserMayOpenEntity(2)) << typed;
        EXPECT_TRUE(login_user::LoginUserSQLCanOpenEntity(CurrentUserName(), 1)) << typed;
    }
    EXPECT_EQ(LogInProfileUser(QStringLiteral("nobody")), 0);
    EXPECT_EQ(CurrentUserName(), QStringLiteral("nobody"));
    EXPECT_FALSE(CurrentUserMayOpenEntity(1));
    EXPECT_TRUE(books->boxes().isEmpty()) << books->boxes().join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, UserTables, testing::Values(Backend::Access, Backend::MySql),
                         [](const testing::TestParamInfo<Backend>& info) {
                             return std::string(info.param == Backend::MySql ? "MariaDb" : "Sqlite");
                         });

}  // namespace
