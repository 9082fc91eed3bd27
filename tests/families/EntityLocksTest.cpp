// Entity in-use locks on SQLite and MariaDB, with a second process holding them.
#include <gtest/gtest.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "../db/DbTestSupport.h"
#include "support/SecondSession.h"
#include "db/SqlConnection.h"
#include "families/EntityLocks.h"
#include "families/EntityServices.h"
#include "support/SqlRows.h"

using platform::Backend;

namespace {

using familytest::SecondSession;

class EntityLocks : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        DB_REQUIRE_BOOK(book);
        db::EnsureConnected();
        ASSERT_TRUE(GLOBAL.SQL.bDBConnected);
        QFile::remove(env.path("trace.log"));
    }
    void TearDown() override {
        for (const auto& box : env.ui().shown()) ADD_FAILURE() << "unexpected box: " << box.text.toStdString();
    }
    QStringList lockRows() { return testsupport::QueryRows("SELECT Entity_No, Logon FROM EntityLock ORDER BY Entity_No"); }
    // Whether a connection of the test's own can take the entity's row exclusively at once (MariaDB).
    bool rowFreeForOthers(int entity) {
        QSqlDatabase other = book.secondConnection("entity_lock_check");
        bool free = false;
        {
            QSqlQuery q(other);
            q.exec("START TRANSACTION");
            free = q.exec(QString("SELECT Logon FROM EntityLock WHERE Entity_No = %1 FOR UPDATE NOWAIT").arg(entity));
            q.exec("ROLLBACK");
        }
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("entity_lock_check");
        return free;
    }
    dbtest::DbEnvironment env;
    dbtest::Book book{env, GetParam()};
};

TEST_P(EntityLocks, ProbeMakesTheTableAndOneRowAndStaysOutOfTheTrace) {
    EXPECT_EQ(families::ProbeEntityInUse(2), 129);  // no table yet: made, row inserted with 129
    EXPECT_EQ(families::ProbeEntityInUse(2), 129);
    EXPECT_TRUE(families::IsEntityLockFree(2));
    for (const QString& line : env.traceLines()) EXPECT_FALSE(line.contains("EntityLock")) << line.toStdString();
    EXPECT_EQ(lockRows(), QStringList({"2|129"}));
    if (GetParam() == Backend::MySql) { EXPECT_TRUE(rowFreeForOthers(2)); }  // the probe kept no lock

    families::EntityLockDeleteRow(2);
    EXPECT_TRUE(lockRows().isEmpty());
    EXPECT_EQ(families::EntityLockFieldName(2), "Logon");
}

TEST_P(EntityLocks, AnotherProcessHoldsAnEntityUntilItIsKilled) {
    SecondSession holder({"2"});
    ASSERT_TRUE(holder.waitFor("held")) << holder.output().toStdString();
    EXPECT_EQ(families::ProbeEntityInUse(2), 130);
    EXPECT_EQ(families::ProbeEntityInUse(3), 129);  // only the held entity
    EXPECT_FALSE(families::IsEntityLockFree(2));

    // A writer elsewhere does not make an entity look in use.
    QSqlDatabase writer = book.secondConnection("entity_lock_writer");
    {
        QSqlQuery q(writer);
        ASSERT_TRUE(q.exec(GetParam() == Backend::MySql ? "START TRANSACTION" : "BEGIN IMMEDIATE"));
        ASSERT_TRUE(q.exec("CREATE TABLE Scratch (N INTEGER)"));
        EXPECT_EQ(families::ProbeEntityInUse(3), 129);
        q.exec("ROLLBACK");
    }
    writer.close();
    writer = QSqlDatabase();
    QSqlDatabase::removeDatabase("entity_lock_writer");

    // Holders share: this session may hold the entity the other holds.
    {
        families::EntityLockHold mine;
        EXPECT_TRUE(mine.hold(2));
        holder.kill();
        EXPECT_EQ(families::ProbeEntityInUse(2), 130);  // still mine
    }
    // The killed holder left nothing behind (a server notices the lost connection a moment later).
    EXPECT_TRUE(familytest::WaitUntilEntityFree(2));
    EXPECT_EQ(families::ProbeEntityInUse(2), 129);
    EXPECT_EQ(lockRows(), QStringList({"2|129", "3|129"}));
    if (GetParam() == Backend::MySql) { EXPECT_TRUE(rowFreeForOthers(2)); }
}

TEST_P(EntityLocks, BadColumnIndexIsReported) {
    EXPECT_EQ(families::EntityLockFieldName(3), "");
    ASSERT_EQ(env.ui().shown().size(), 1);
    EXPECT_EQ(env.ui().shown().front().text, "invalid Index 3 for EntityLockFieldName$()");
    env.ui().clearShown();
}

INSTANTIATE_TEST_SUITE_P(Backends, EntityLocks, testing::Values(Backend::Access, Backend::MySql),
                         dbtest::BackendName);

}  // namespace
