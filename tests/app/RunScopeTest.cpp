// Run scope: the position of a report run among entities, steps and years, and the counts it reads from the
// Entity, Family and EntityFamily tables (SQLite book and MariaDB).
#include <gtest/gtest.h>

#include <memory>

#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "app/RunScope.h"
#include "db/SchemaCatalog.h"
#include "db/SchemaDdl.h"
#include "db/SqlExecutor.h"
#include "support/MariaDb.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

namespace {
const QString kApril2023 = QStringLiteral("AprMayJunJulAugSepOctNovDecJanFebMar2023");
const QString kApril2022 = QStringLiteral("AprMayJunJulAugSepOctNovDecJanFebMar2022");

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
    EXPECT_EQ(app::EntityYearCount("Hollis"), 3);
    EXPECT_EQ(app::EntityYearCount(" Hollis "), 3);  // the name is trimmed
    EXPECT_EQ(app::EntityYearCount("Mae"), 1);
    EXPECT_EQ(app::EntityYearCount("O'Neil"), 2);
    EXPECT_EQ(app::EntityYearCount("Nobody"), 1);
    EXPECT_EQ(app::CountFamilyEntities("Tarrow"), 2);
    EXPECT_EQ(app::CountFamilyEntities("None"), 0);
    EXPECT_EQ(app::CountFamilyYears("Tarrow"), 4);
    EXPECT_EQ(app::CountFamilyYears("None"), 0);

    app::SetRunStepCount("Tarrow", app::kRunFamily);
    app::SetRunEntityCount("Tarrow", app::kRunFamily);
    EXPECT_EQ(app::GetRunStepCount(), 4);
    EXPECT_EQ(app::GetRunEntityCount(), 2);
    app::SetRunStepCount("O'Neil", app::kRunEntity);
    app::SetRunEntityCount("O'Neil", app::kRunEntity);
    EXPECT_EQ(app::GetRunStepCount(), 2);  // a single entity: its year count
    EXPECT_EQ(app::GetRunEntityCount(), 1);
    app::CountEntityYears("Hollis");
    EXPECT_EQ(app::GetEntityYearCount(), 3);
}

class RunScope : public ::testing::Test {
protected:
    TempFolders folders;
    ScopedScriptedUi ui;
};
}  // namespace

TEST_F(RunScope, CountsOnSqlite) {
    TempFolders::write(folders.inHome("books.mdb"), QByteArray());
    TempFolders::write(folders.inHome("qxsql.ini"), "[SQL]\r\nConnect=Data Source=books.mdb\r\nDBType=ACCESS\r\n");
    fillBook("ACCESS");
    expectCounts();
    EXPECT_TRUE(ui->shown().isEmpty());
}

TEST_F(RunScope, CountsOnMariaDb) {
    testsupport::MariaDbDatabase maria;
    ORBISK_REQUIRE_MARIADB(maria);
    TempFolders::write(folders.inHome("qxsql.ini"),
                       ("[SQL]\r\nConnect=" + maria.connectString() + "\r\nDBType=MYSQL\r\n").toUtf8());
    fillBook("MYSQL");
    expectCounts();
    EXPECT_TRUE(ui->shown().isEmpty());
    ResetCommonArea();  // closes the connection before the database goes
}

TEST_F(RunScope, AnUnknownRunModeIsTakenAsAFamily) {
    TempFolders::write(folders.inHome("books.mdb"), QByteArray());
    TempFolders::write(folders.inHome("qxsql.ini"), "[SQL]\r\nConnect=Data Source=books.mdb\r\nDBType=ACCESS\r\n");
    fillBook("ACCESS");
    app::SetRunEntityCount("Tarrow", 3);
    EXPECT_EQ(app::GetRunEntityCount(), 2);
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text, "Invalid optFamilyor Entity 3\r\nName:\r\nTarrow\r\nAssume Family");
}

TEST_F(RunScope, FirstAndLastStepsEntitiesAndYears) {
    GLOBAL.RunScope.runStepCount = 4;
    app::SetRunStepIdx(1);
    EXPECT_TRUE(app::IsFirstRunStep());
    EXPECT_FALSE(app::IsLastRunStep());
    app::SetRunStepIdx(4);
    EXPECT_FALSE(app::IsFirstRunStep());
    EXPECT_TRUE(app::IsLastRunStep());
    EXPECT_EQ(app::GetRunStepIdx(), 4);
    app::SetRunEntityIdx(2);
    EXPECT_EQ(app::GetRunEntityIdx(), 2);
    GLOBAL.RunScope.entityYearCount = 2;
    app::SetEntityYearIdx(1);
    EXPECT_TRUE(app::IsFirstEntityYear());
    EXPECT_FALSE(app::IsLastEntityYear());
    app::SetEntityYearIdx(2);
    EXPECT_TRUE(app::IsLastEntityYear());
    EXPECT_EQ(app::GetEntityYearIdx(), 2);
    app::SetFamiliesChanged(true);
    EXPECT_TRUE(app::FamiliesChanged());
    app::SetRunFamilyName("Tarrow");
    EXPECT_EQ(app::GetRunFamilyName(), "Tarrow");
}

TEST_F(RunScope, YearPositionInTheRequestedRange) {
    struct Case { const QString calendar; int fromMonth, fromYear, toMonth, toYear, index, count; };
    const QString january = QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec2023");
    const Case cases[] = {
        {kApril2023, 1, 2023, 12, 2024, 1, 1},  // April 2023 to March 2024
        {kApril2023, 1, 2022, 12, 2024, 1, 2},  // April 2022 to March 2024: the later year is 1
        {kApril2022, 1, 2022, 12, 2024, 2, 2},
        {kApril2023, 1, 2021, 12, 2023, 0, 0},  // April 2021 to March 2023: outside
        {january, 1, 2021, 12, 2023, 1, 3},
        {january, 1, 2024, 12, 2025, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calendar.toStdString() + " " + std::to_string(c.fromYear));
        app::SetYearRangePosition(c.fromMonth, c.fromYear, c.toMonth, c.toYear, c.calendar);
        EXPECT_EQ(app::GetYearInRangeIdx(), c.index);
        EXPECT_EQ(GLOBAL.RunScope.yearInRangeCount, c.count);
    }
    // Outside the range: not the first year, but "last" (0 equals 0).
    app::SetYearRangePosition(1, 2021, 12, 2023, kApril2023);
    EXPECT_FALSE(app::IsFirstYearInRange());
    EXPECT_TRUE(app::IsLastYearInRange());
}

TEST_F(RunScope, TitleAddsTheYearOnlyForSeveralYears) {
    GLOBAL.sCalendar = kApril2023;
    app::SetRunEntityName("Hollis");
    EXPECT_EQ(app::GetRunEntityName(), "Hollis");
    GLOBAL.RunScope.runStepCount = 1;
    app::SetYearRangePosition(1, 2023, 12, 2024, kApril2023);  // one year
    EXPECT_EQ(app::RunEntityTitle(), "Hollis");
    app::SetYearRangePosition(1, 2022, 12, 2024, kApril2023);  // two years
    EXPECT_EQ(app::RunEntityTitle(), "Hollis 23-24");
    GLOBAL.RunScope.runStepCount = 0;
    EXPECT_EQ(app::RunEntityTitle(), "Hollis");
}
