// A user's rights in a family run of the sample books ("Tarrow Family": household 1, trust 2, business 3, in that
// order), entity access on, a user allowed each non-empty set of the members: the family's report as that user is
// line for line the same report run by ADMIN for a family of those members alone (the members the user may not open
// taken out of the family for ADMIN's run), heading included, and the members left out are named after the run.
// Every run is in-process, as the report runner runs it.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <iostream>
#include <map>
#include <set>
#include <vector>

#include "ReportRunner.h"
#include "app/CommonArea.h"
#include "db/SqlExecutor.h"
#include "generator/ProgramFolder.h"
#include "report/ReportEngines.h"
#include "report/ReportLists.h"
#include "report/ReportRun.h"
#include "users/AccessFamilyTables.h"
#include "users/LoginUserTable.h"
#include "users/PasswordHash.h"
#include "users/UserProfileEditing.h"
#include "users/UserProfiles.h"

namespace {

const char* const kFamily = "Tarrow Family";
const char* const kMemberNames[] = {"", "Hollis & Mae Tarrow", "Tarrow Family Trust", "Tarrow Woodworks LLC"};

// The users, each allowed one set of the members (by entity number); NONE is in a group without entities.
struct RightsUser {
    const char* name;
    std::set<int> members;
};
const RightsUser kUsers[] = {{"HOUSE", {1}},     {"TRUST", {2}},     {"BIZ", {3}},  {"HT", {1, 2}},
                             {"HB", {1, 3}},     {"TB", {2, 3}},     {"NONE", {}}};

class FamilyRights : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dir() = new QTemporaryDir;
        books::SetUpProgramFolder(home(), windows());
        qputenv("ORBISK_WINDIR", windows().toUtf8());
        qputenv("ORBISK_FIXED_NOW", "2009-01-31T09:00:00");
        report::RegisterBuiltInEngines();
        // Connected once without profiles, then the profiles and the access groups are written.
        QString log;
        QTextStream stream(&log);
        runner::Options o;
        o.home = home();
        o.noReport = true;
        ASSERT_EQ(runner::RunReport(o, stream), 0) << log.toStdString();
        users::SetPasswordHashIterations(users::kMinPasswordHashIterations);
        QFile templ(users::PermissionTemplatePath());
        ASSERT_TRUE(templ.open(QIODevice::WriteOnly));
        templ.write("[Program]=10\r\nRun Orbisk=314\r\n{Reports}\r\n");
        for (int right = 301; right <= 313; ++right) templ.write(QStringLiteral("R%1=%1\r\n").arg(right).toLatin1());
        templ.close();
        users::DiscardUserProfiles();
        users::SetCurrentUser(QString(), 0);
        {
            users::ProfileGrid& g = users::ProfileStore();
            users::SetUserPassword(g, users::FindUserColumn("ADMIN"), "pw");
            for (const RightsUser& u : kUsers) {
                const int c = users::AddUserBlock(g);
                users::SetUserName(g, c, u.name);
                users::SetUserPassword(g, c, "pw");
            }
            users::SaveUserProfiles();
        }
        users::DiscardUserProfiles();
        ASSERT_TRUE(users::UserProfilesInstalled());
        users::login_user::LoginUserSQLAdd("ADMIN");
        for (const RightsUser& u : kUsers) {
            users::login_user::LoginUserSQLAdd(u.name);
            users::access_family::AccessFamilySQLAdd(QStringLiteral("G ") + u.name);
            qint64 group = 0;
            for (const auto& row : users::access_family::AccessFamilySQLReadList(QDateTime(QDate(1899, 12, 30), QTime())))
                if (row.name == QStringLiteral("G ") + u.name) group = row.id;
            ASSERT_GT(group, 0);
            for (int e : u.members) users::access_family_entity::AccessFamilyEntitySQLAdd(group, e);
            users::access_family_user::AccessFamilyUserSQLAddByName(group, u.name);
        }
        users::access_family_settings::SetEntityAccessEnabled(true);
        QFile pw(passwordFile());
        ASSERT_TRUE(pw.open(QIODevice::WriteOnly));
        pw.write("pw\n");
    }
    static void TearDownTestSuite() {
        users::DiscardUserProfiles();
        users::SetCurrentUser(QString(), 0);
        delete dir();
        dir() = nullptr;
    }
    static QTemporaryDir*& dir() {
        static QTemporaryDir* d = nullptr;
        return d;
    }
    static QString home() { return QDir(dir()->path()).filePath("home"); }
    static QString windows() { return QDir(dir()->path()).filePath("windows"); }
    static QString passwordFile() { return QDir(dir()->path()).filePath("pw.txt"); }

    struct Shown {
        int exitCode = -1;
        QString heading, grid, log;
    };
    // The family's report as `user`: its exit code, heading lines, grid and log (the boxes).
    static Shown Run(const QString& user, const QStringList& report) {
        runner::Options o;
        QString error;
        const QStringList arguments = QStringList{"--home", home(), "--family", kFamily, "--user", user,
                                                  "--password-file", passwordFile()} + report;
        EXPECT_TRUE(runner::ParseArguments(arguments, o, &error)) << error.toStdString();
        Shown shown;
        QTextStream stream(&shown.log);
        shown.exitCode = runner::RunReport(o, stream);
        shown.heading = runner::HeadingCsv();
        shown.grid = runner::GridCsv();
        return shown;
    }

    // The members outside `kept` taken out of the family while `body` runs (their membership rows moved to a family
    // number that names no family, and back).
    template <typename Body>
    static void WithFamilyOf(const std::set<int>& kept, Body body) {
        QStringList out;
        for (int e = 1; e <= 3; ++e)
            if (!kept.count(e)) out << QString::number(e);
        const QString family = QStringLiteral("(SELECT Family_No FROM Family WHERE Family_Name = '%1')").arg(kFamily);
        auto exec = [](const QString& sql) {
            db::RecordSetPtr rs;
            long error = 0;
            db::ExecuteSQL(sql, rs, error, true);
            db::CloseRecordset(rs);
            EXPECT_EQ(error, 0) << sql.toStdString();
        };
        exec(QStringLiteral("UPDATE EntityFamily SET Family_No = 0 - Family_No WHERE Family_No = %1 AND Entity_No IN (%2)")
                 .arg(family, out.join(',')));
        body();
        exec(QStringLiteral("UPDATE EntityFamily SET Family_No = 0 - Family_No WHERE Family_No = 0 - %1 AND "
                            "Entity_No IN (%2)")
                 .arg(family, out.join(',')));
    }

    // The notice that names a member left out for the user.
    static QString LeftOutNotice(const QString& user, int member) {
        return QStringLiteral("The family \"%1\" holds \"%2\", which user \"%3\" may not open: it is left out, and "
                              "the family's figures are those of the members shown.")
            .arg(kFamily, kMemberNames[member], user);
    }
};

// The reports the issue met failing: group 10's set-up and finish on the run's first and last step (a crash when the
// user may not open the first member, an empty report when the last), the month of groups 1 to 4 and 11 taken from the
// first fiscal month when the first member is left out. Each against ADMIN's run of the user's members.
TEST_F(FamilyRights, AUsersFamilyRunIsTheRunOfTheMembersTheUserMayOpen) {
    const struct {
        const char* user;
        QStringList report;
    } cases[] = {
        {"BIZ", {"--group", "10", "--report", "8", "--period", "1,2008,7,2008"}},
        {"HB", {"--group", "10", "--report", "2", "--period", "1,2008,7,2008"}},
        {"TRUST", {"--group", "10", "--report", "6", "--period", "1,2008,7,2008"}},
        {"TB", {"--group", "10", "--report", "5", "--period", "1,2008,7,2008"}},
        {"HOUSE", {"--group", "10", "--report", "9", "--period", "1,2008,7,2008"}},
        {"HOUSE", {"--group", "10", "--report", "7", "--period", "1,2008,7,2008"}},
        {"TRUST", {"--group", "2", "--report", "32", "--month-year", "7,2008,2008"}},
        {"TRUST", {"--group", "1", "--report", "35", "--month-year", "7,2008,2008"}},
        {"TB", {"--group", "4", "--report", "16", "--month-year", "7,2008,2008"}},
    };
    for (const auto& c : cases) {
        const std::string name = std::string(c.user) + " " + c.report.join(' ').toStdString();
        const Shown user = Run(c.user, c.report);
        std::set<int> members;
        for (const RightsUser& u : kUsers)
            if (u.name == QLatin1String(c.user)) members = u.members;
        Shown admin;
        WithFamilyOf(members, [&] { admin = Run("ADMIN", c.report); });
        EXPECT_EQ(user.exitCode, 0) << name << "\n" << user.log.toStdString();
        EXPECT_EQ(admin.exitCode, 0) << name << "\n" << admin.log.toStdString();
        EXPECT_EQ(user.heading, admin.heading) << name;
        EXPECT_EQ(user.grid, admin.grid) << name;
        EXPECT_GT(user.grid.count('\n'), 1) << name;  // rows under the column line
        for (int e = 1; e <= 3; ++e)
            EXPECT_EQ(user.log.contains(LeftOutNotice(c.user, e)), !members.count(e)) << name << " member " << e;
    }
    // The trust alone as of July 2008: the heading's month is the chosen one, not the first fiscal month.
    const Shown trust = Run("TRUST", {"--group", "2", "--report", "32", "--month-year", "7,2008,2008"});
    EXPECT_TRUE(trust.heading.contains("31 July 2008")) << trust.heading.toStdString();
}

// A user who may open no member is told so in one box, not asked to change years, and the run is refused as one for
// an entity the user may not open (exit 2); a listing of all entities that holds only the user's says so.
TEST_F(FamilyRights, NothingToOpenAndListingsOfAllEntitiesAreSaid) {
    const Shown none = Run("NONE", {"--group", "1", "--report", "35", "--month-year", "7,2008,2008"});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_EQ(none.log.count("[box]"), 1) << none.log.toStdString();
    EXPECT_TRUE(none.log.contains("[box] User \"NONE\" may open no member of the family \"Tarrow Family\" that holds "
                                  "years: there is nothing to report."))
        << none.log.toStdString();
    EXPECT_FALSE(none.log.contains("Change years?")) << none.log.toStdString();
    const Shown balances = Run("HOUSE", {"--group", "12", "--report", "21", "--year-range", "2008,2008"});
    EXPECT_EQ(balances.exitCode, 0) << balances.log.toStdString();
    EXPECT_TRUE(balances.log.contains("\"Balances Table - All Entities\" lists the rows of the entities user \"HOUSE\" "
                                      "may open only: the rows of the other entities are left out."))
        << balances.log.toStdString();
    const Shown admin = Run("ADMIN", {"--group", "12", "--report", "21", "--year-range", "2008,2008"});
    EXPECT_FALSE(admin.log.contains("lists the rows of the entities")) << admin.log.toStdString();
    EXPECT_GT(admin.grid.count('\n'), balances.grid.count('\n'));
}

// The report on the window is the new user's to see after a switch of users only when every entity whose steps made
// it is open to the new user.
TEST_F(FamilyRights, TheReportOnTheWindowIsOpenToTheNextUserOnlyWhenItsEntitiesAre) {
    const QStringList report{"--group", "2", "--report", "32", "--month-year", "7,2008,2008"};
    ASSERT_EQ(Run("ADMIN", report).exitCode, 0);
    const struct {
        const char* user;
        bool open;
    } afterAdmin[] = {{"TRUST", false}, {"TB", false}, {"ADMIN", true}}, afterTrust[] = {
        {"HOUSE", false}, {"HT", true}, {"TRUST", true}};
    for (const auto& c : afterAdmin) {
        users::LogInProfileUser(c.user);
        EXPECT_EQ(report::run::ShownReportOpenToUser(), c.open) << "after ADMIN's report: " << c.user;
    }
    ASSERT_EQ(Run("TRUST", report).exitCode, 0);
    for (const auto& c : afterTrust) {
        users::LogInProfileUser(c.user);
        EXPECT_EQ(report::run::ShownReportOpenToUser(), c.open) << "after TRUST's report: " << c.user;
    }
}

// The sweep: every report of each group's list for the family, each as one of the users allowed a proper part of the
// members (the reports of the list dealt to the six users in turn, so that each user meets every group), against
// ADMIN's run of the same report for a family of that user's members. A listing of all entities is no family's
// report: it says that it holds the user's entities only (checked above) and is not compared.
class FamilyRightsSweep : public FamilyRights, public testing::WithParamInterface<int> {};

QStringList GroupArguments(int group) {
    QStringList a{"--group", QString::number(group)};
    switch (group) {
        case 5: return a << "--journal-kind" << "1" << "--period" << "1,2008,12,2008";
        case 6: return a << "--account" << "Checking" << "--period" << "1,2008,12,2008";
        case 7:
        case 10: return a << "--period" << "1,2008,12,2008";
        case 8:
        case 9:
        case 12: return a << "--year-range" << "2008,2008";
        default: return a << "--month-year" << "7,2008,2008";
    }
}

TEST_P(FamilyRightsSweep, EachReportAsAUserIsAdminsReportOfTheUsersMembers) {
    const int group = GetParam();
    const QStringList arguments = GroupArguments(group);
    Run("ADMIN", arguments + QStringList{"--report", "1"});  // the group's lists built for the family
    std::vector<int> reports;
    for (int n : report::ReportList(group))
        if (n > 0) reports.push_back(n);
    ASSERT_FALSE(reports.empty());
    QElapsedTimer timer;
    timer.start();
    int compared = 0;
    for (size_t u = 0; u < 6; ++u) {
        const RightsUser& user = kUsers[u];
        std::map<int, Shown> byUser;
        for (size_t i = u; i < reports.size(); i += 6)
            byUser[reports[i]] = Run(user.name, arguments + QStringList{"--report", QString::number(reports[i])});
        WithFamilyOf(user.members, [&] {
            for (const auto& [n, shown] : byUser) {
                const std::string name = QStringLiteral("%1 %2-%3").arg(user.name).arg(group).arg(n).toStdString();
                if (shown.log.contains("lists the rows of the entities user")) continue;
                const Shown admin = Run("ADMIN", arguments + QStringList{"--report", QString::number(n)});
                EXPECT_EQ(shown.exitCode, admin.exitCode) << name << "\n" << shown.log.toStdString() << "\n"
                                                          << admin.log.toStdString();
                EXPECT_EQ(shown.heading, admin.heading) << name;
                EXPECT_EQ(shown.grid, admin.grid) << name;
                for (int e = 1; e <= 3 && shown.exitCode != runner::kExitBadArguments; ++e) {
                    if (!user.members.count(e)) {
                        EXPECT_TRUE(shown.log.contains(LeftOutNotice(user.name, e))) << name << " member " << e;
                    }
                }
                ++compared;
            }
        });
    }
    std::cout << "group " << group << ": " << compared << " reports compared in " << timer.elapsed() << " ms\n";
}

INSTANTIATE_TEST_SUITE_P(Groups, FamilyRightsSweep, testing::Range(1, 13),
                         [](const testing::TestParamInfo<int>& info) { return "Group" + std::to_string(info.param); });

}  // namespace
