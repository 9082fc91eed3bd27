// The counts of a run's scope from the Entity, Family and EntityFamily tables (SQLite book and MariaDB), and the
// run's step and entity counts they set.
#include <gtest/gtest.h>

#include <memory>

#include "app/CommonArea.h"
#include "app/RunScope.h"
#include "db/SchemaCatalog.h"
#include "db/SchemaDdl.h"
#include "db/SqlExecutor.h"
#include "families/RunCounts.h"
#include "support/MariaDb.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

namespace {
void run(const QString& sql) {
    db::RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL(sql, rs, error);
    ASSERT_EQ(error, 0) << sql.toStdString();
}

// The family "Tarrow" holds entities 1 (three years) and 2 (no year list: one year); entity 3 "O'Neil" (two years)
// belongs to no family. So the family has 2 entities and 4 years.
void fillBook(const QString& dbType) {
    for (const char* name : {"Entity", "Family", "EntityFamily"})
        run(db::ddl::CreateTableSql(*db::SchemaCatalog::instance().table(QLatin1String(name)), dbType));
    run("INSERT INTO Entity (Entity_No, Entity_Name, Year_List, Deleted) VALUES ('1', 'Hollis', '2023|2022|2021', '0')");
    run("INSERT INTO Entity (Entity_No, Entity_Name, Deleted) VALUES ('2', 'Mae', '0')");
    run("INSERT INTO Entity (Entity_No, Entity_Name, Year_List, Deleted) VALUES ('3', 'O''Neil', '2023|2022', '0')");
    run("INSERT INTO Family (Family_No, Family_Name) VALUES ('4', 'Tarrow')");
    run("INSERT INTO EntityFamily (Family_No, Entity_No, Entity_Order) VALUES ('4', '2', '2')");
    run("INSERT INTO EntityFamily (Family_No, Entity_No, Entity_Order) VALUES ('4', '1', '1')");
}

void expectCounts() {
    EXPECT_EQ(families::EntityYearCount("Hollis"), 3);
    EXPECT_EQ(families::EntityYearCount(" Hollis "), 3);  // the name is trimmed
    EXPECT_EQ(families::EntityYearCount("Mae"), 1);
    EXPECT_EQ(families::EntityYearCount("O'Neil"), 2);
    EXPECT_EQ(families::EntityYearCount("Nobody"), 1);
    EXPECT_EQ(families::CountFamilyEntities("Tarrow"), 2);
    EXPECT_EQ(families::CountFamilyEntities("None"), 0);
    EXPECT_EQ(families::CountFamilyYears("Tarrow"), 4);
    EXPECT_EQ(families::CountFamilyYears("None"), 0);

    families::SetRunStepCount("Tarrow", app::kRunFamily);
    families::SetRunEntityCount("Tarrow", app::kRunFamily);
    EXPECT_EQ(app::GetRunStepCount(), 4);
    EXPECT_EQ(app::GetRunEntityCount(), 2);
    families::SetRunStepCount("O'Neil", app::kRunEntity);
    families::SetRunEntityCount("O'Neil", app::kRunEntity);
    EXPECT_EQ(app::GetRunStepCount(), 2);  // a single entity: its year count
    EXPECT_EQ(app::GetRunEntityCount(), 1);
    families::CountEntityYears("Hollis");
    EXPECT_EQ(app::GetEntityYearCount(), 3);
}

class RunCounts : public ::testing::Test {
protected:
    TempFolders folders;
    ScopedScriptedUi ui;
};
}  // namespace

TEST_F(RunCounts, CountsOnSqlite) {
    TempFolders::write(folders.inHome("books.mdb"), QByteArray());
    TempFolders::write(folders.inHome("qxsql.ini"), "[SQL]\r\nConnect=Data Source=books.mdb\r\nDBType=ACCESS\r\n");
    fillBook("ACCESS");
    expectCounts();
    EXPECT_TRUE(ui->shown().isEmpty());
}

TEST_F(RunCounts, CountsOnMariaDb) {
    testsupport::MariaDbDatabase maria;
    ORBISK_REQUIRE_MARIADB(maria);
    TempFolders::write(folders.inHome("qxsql.ini"),
                       ("[SQL]\r\nConnect=" + maria.connectString() + "\r\nDBType=MYSQL\r\n").toUtf8());
    fillBook("MYSQL");
    expectCounts();
    EXPECT_TRUE(ui->shown().isEmpty());
    ResetCommonArea();  // closes the connection before the database goes
}

TEST_F(RunCounts, AnUnknownRunModeIsTakenAsAFamily) {
    TempFolders::write(folders.inHome("books.mdb"), QByteArray());
    TempFolders::write(folders.inHome("qxsql.ini"), "[SQL]\r\nConnect=Data Source=books.mdb\r\nDBType=ACCESS\r\n");
    fillBook("ACCESS");
    families::SetRunEntityCount("Tarrow", 3);
    EXPECT_EQ(app::GetRunEntityCount(), 2);
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text, "Invalid optFamilyor Entity 3\r\nName:\r\nTarrow\r\nAssume Family");
}
