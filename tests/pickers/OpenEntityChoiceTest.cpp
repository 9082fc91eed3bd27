// The Open Entity choice on SQLite and MariaDB: an entity another session holds cannot be deleted until that session
// dies; a deleted entity opens after 90 days, before that only with the support code of the day; the access rule.
#include <gtest/gtest.h>

#include <QDate>
#include <memory>

#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "families/EntityServices.h"
#include "pickers/OpenEntityChoice.h"
#include "support/BooksOnBackend.h"
#include "support/SecondSession.h"
#include "support/SqlRows.h"
#include "support/TempFolders.h"
#include "users/AccessFamilyTables.h"
#include "users/LoginUserTable.h"
#include "users/PermissionTemplate.h"
#include "users/UserProfiles.h"

using pickers::OpenEntityDecision;
using platform::Backend;
using testsupport::ExecOk;
using testsupport::QueryRows;

namespace {

// Exercises the decision, clearing and listing functions for entities without any dialog, once per
// backend. Each test starts from the three rows SetUp inserts, calls the functions with an
// explicit date, and compares the result with the message boxes recorded by books and with the
// database rows. Reading boxes() also empties the record, so each check sees only the boxes shown
// since the previous read. Test mode, the current user and the loaded profiles are process-wide,
// so they are reset around every test.
class OpenEntityChoice : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        books = std::make_unique<testsupport::BooksOnBackend>(GetParam(), [](QSqlDatabase) {});
        if (GetParam() == Backend::MySql) ORBISK_REQUIRE_MARIADB(*books->maria());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on books
        // that failed to open.
        ASSERT_TRUE(books->ok()) << books->error().toStdString();
        GLOBAL.sTitle = QStringLiteral("Orbisk");
        users::DiscardUserProfiles();
        users::SetCurrentUser(QString(), 0);
        ExecOk("INSERT INTO Entity (Entity_No, Entity_Name, Year_List, Deleted) VALUES (1, 'Alder Trust', '2007', 0), "
               "(2, 'Birch Holdings', '2007', 0), (3, 'Cedar Old', '2007', 1)");
    }
    void TearDown() override {
        // The tests switch test mode on without switching it off, and a failed ASSERT leaves a
        // test early, so the reset belongs here.
        SetTestMode(false);
        users::DiscardUserProfiles();
        users::SetCurrentUser(QString(), 0);
        books.reset();
    }
    std::unique_ptr<testsupport::BooksOnBackend> books;
};

TEST_P(OpenEntityChoice, AnEntityHeldElsewhereCannotBeDeletedUntilThatSessionDies) {
    const QDate today(2026, 12, 13);
    familytest::SecondSession other({"2"});
    // The other process needs time to take entity 2; deciding before it reports "held" would be a
    // race.
    ASSERT_TRUE(other.waitFor("held")) << other.output().toStdString();
    // The fourth argument is the deletion date, empty for an entity that is not deleted; the fifth
    // is true when the entity is picked for deletion.
    EXPECT_EQ(pickers::DecideOpenEntity(2, "Birch Holdings", false, {}, true, today), OpenEntityDecision::Stay);
    EXPECT_EQ(books->boxes(), QStringList({"Entity:\r\nBirch Holdings\r\ncurrently in use.\r\n\r\nSelect another "
                                           "Entity to delete."}));
    // Opening it is no deletion; another entity may be deleted.
    EXPECT_EQ(pickers::DecideOpenEntity(2, "Birch Holdings", false, {}, false, today), OpenEntityDecision::Open);
    EXPECT_EQ(pickers::DecideOpenEntity(1, "Alder Trust", false, {}, true, today), OpenEntityDecision::Open);
    // Clear In Use leaves a held entity alone.
    SetTestMode(true);
    EXPECT_FALSE(pickers::ClearEntityInUse(2, "Birch Holdings"));
    // One box, not two: the refusal to delete was already taken out by the earlier boxes() call.
    ASSERT_EQ(books->boxes().size(), 1);

    other.kill();
    // Killing the process and the backend giving up its hold are separate events, so the test
    // waits until entity 2 is seen free.
    ASSERT_TRUE(familytest::WaitUntilEntityFree(2));
    EXPECT_EQ(pickers::DecideOpenEntity(2, "Birch Holdings", false, {}, true, today), OpenEntityDecision::Open);
    EXPECT_TRUE(books->boxes().isEmpty());
    // Both entities passed a delete decision above, and each now has a lock row with 129, the
    // value a cleared mark also gets below.
    EXPECT_EQ(QueryRows("SELECT Entity_No, Logon FROM EntityLock ORDER BY Entity_No"),
              QStringList({"1|129", "2|129"}));
    // A stale mark is cleared on Yes.
    ExecOk("UPDATE Entity SET Logon = 130 WHERE Entity_No = 2");
    // Answers are queued before the call because the question is asked and answered inside it.
    books->ui().addAnswers({"Yes"});
    EXPECT_TRUE(pickers::ClearEntityInUse(2, "Birch Holdings"));
    EXPECT_EQ(QueryRows("SELECT Logon FROM Entity WHERE Entity_No = 2"), QStringList({"129"}));
    books->boxes();
}

TEST_P(OpenEntityChoice, ADeletedEntityOpensAfterNinetyDaysOrWithTheCodeOfTheDay) {
    // A fixed day keeps the limit independent of the clock: 90 days back is 14 September 2026,
    // which opens, and 89 days back is 15 September, which does not.
    const QDate today(2026, 12, 13);
    struct Case {
        int daysAgo;
        OpenEntityDecision decision;
    };
    for (const Case& c : {Case{90, OpenEntityDecision::Open}, Case{400, OpenEntityDecision::Open},
                          Case{89, OpenEntityDecision::Stay}, Case{0, OpenEntityDecision::Stay}}) {
        EXPECT_EQ(pickers::DecideOpenEntity(3, "Cedar Old", true, today.addDays(-c.daysAgo), false, today), c.decision)
            << c.daysAgo;
    }
    // Two copies of the text, one for each Stay case (89 and 0 days); the two that open show no
    // box.
    EXPECT_EQ(books->boxes(), QStringList(2, "A deleted entity cannot be opened. Contact Quexal, Inc. if you would "
                                             "like to restore this entity."));
    // Picked for deletion, an entity deleted this very day gets OpenDeleted, so the 90-day wait
    // does not apply.
    EXPECT_EQ(pickers::DecideOpenEntity(3, "Cedar Old", true, today, true, today), OpenEntityDecision::OpenDeleted);

    // Test mode: the code of the day restores it; without a key no code is right.
    SetTestMode(true);
    books->ui().addAnswers({"text:ANYTHING"});
    EXPECT_EQ(pickers::DecideOpenEntity(3, "Cedar Old", true, today.addDays(-89), false, today),
              OpenEntityDecision::Stay);
    // The key has to be in the settings file before the code is computed.
    TempFolders::write(books->path("QXWIN.INI"), "[Support]\r\nRestoreKey=k3y-of-ours\r\n");
    const QString code = pickers::SupportCodeOfDay(today);
    ASSERT_EQ(code.size(), 8);
    EXPECT_NE(code, pickers::SupportCodeOfDay(today.addDays(1)));
    // Yesterday's code is refused, so a code is good for its own day only.
    books->ui().addAnswers({"text:" + pickers::SupportCodeOfDay(today.addDays(-1))});
    EXPECT_EQ(pickers::DecideOpenEntity(3, "Cedar Old", true, today.addDays(-89), false, today),
              OpenEntityDecision::Stay);
    // The code is accepted in lower case too.
    books->ui().addAnswers({"text:" + code.toLower()});
    EXPECT_EQ(pickers::DecideOpenEntity(3, "Cedar Old", true, today.addDays(-89), false, today),
              OpenEntityDecision::Open);
    EXPECT_EQ(QueryRows("SELECT Deleted FROM Entity WHERE Entity_No = 3"), QStringList({"0"}));
    const QStringList shown = books->boxes();
    // The two refusals are the attempt without a key and the one with yesterday's code; counting
    // the text lets other boxes be present.
    EXPECT_EQ(shown.count("Invalid code entered. Contact Quexal, Inc. to obtain a valid code."), 2) << shown.join('\n').toStdString();
}

TEST_P(OpenEntityChoice, TheListFollowsTheAccessRule) {
    // Lists afresh on every call, so it reflects the user and access setting of that moment.
    auto names = [] {
        QStringList out;
        for (const auto& r : pickers::OpenEntityRows()) out << r.row.name;
        return out;
    };
    EXPECT_EQ(names(), QStringList({"Alder Trust", "Birch Holdings", "Cedar Old"}));
    EXPECT_EQ(pickers::OpenEntityRows("bi").size(), 1);
    // Profiles installed and the limit on: a user without grants sees none, ADMIN all; restore needs ADMIN.
    users::login_user::LoginUserSQLAdd("NOGRANTS");
    TempFolders::write(users::PermissionTemplatePath(), "[P]\r\nRun=314\r\n");
    // Called for its effect alone, after the template file is written and before the limit is
    // switched on.
    users::ProfileStore();
    users::access_family_settings::SetEntityAccessEnabled(true);
    SetTestMode(true);
    users::SetCurrentUser("NOGRANTS", 3);
    EXPECT_TRUE(names().isEmpty());
    EXPECT_FALSE(pickers::MayRestoreOrClearInUse());
    // In test mode a user other than ADMIN gets the plain refusal for a recent deletion, never the code prompt.
    books->boxes();
    const QDate today(2026, 12, 13);
    EXPECT_EQ(pickers::DecideOpenEntity(3, "Cedar Old", true, today.addDays(-10), false, today),
              OpenEntityDecision::Stay);
    EXPECT_EQ(books->boxes(), QStringList({"A deleted entity cannot be opened. Contact Quexal, Inc. if you would "
                                           "like to restore this entity."}));
    users::SetCurrentUser("ADMIN", 1);
    EXPECT_EQ(names().size(), 3);
    EXPECT_TRUE(pickers::MayRestoreOrClearInUse());
    // The typed beginning is plain text: "%" and "_" match only themselves.
    ExecOk("INSERT INTO Entity (Entity_No, Entity_Name, Year_List, Deleted) VALUES (4, '50% Trust', '2007', 0)");
    // As wildcards, "%" would match all four names, "_lder" would find Alder Trust and "5_" would
    // find 50% Trust.
    EXPECT_EQ(pickers::OpenEntityRows("50%").size(), 1);
    EXPECT_TRUE(pickers::OpenEntityRows("%").isEmpty());
    EXPECT_TRUE(pickers::OpenEntityRows("_lder").isEmpty());
    EXPECT_TRUE(pickers::OpenEntityRows("5_").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Backends, OpenEntityChoice, testing::Values(Backend::Access, Backend::MySql),
                         [](const testing::TestParamInfo<Backend>& info) {
                             return info.param == Backend::MySql ? "MariaDb" : "Sqlite";
                         });

}  // namespace
