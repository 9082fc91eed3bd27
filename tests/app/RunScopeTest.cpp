// Run scope: the position of a report run among entities, steps and years (the counts it is given come from the
// books: tests/families/RunCountsTest.cpp).
#include <gtest/gtest.h>

#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "app/RunScope.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

namespace {
// Twelve three-letter months in fiscal order, then the year in which the first month falls: this
// one runs from April 2023 to March 2024.
const QString kApril2023 = QStringLiteral("AprMayJunJulAugSepOctNovDecJanFebMar2023");
const QString kApril2022 = QStringLiteral("AprMayJunJulAugSepOctNovDecJanFebMar2022");

// Each test gets its own folders and scripted user interface. The fixture does not reset GLOBAL,
// so a test sets the counts it depends on.
class RunScope : public ::testing::Test {
protected:
    TempFolders folders;
    ScopedScriptedUi ui;
};
}  // namespace

TEST_F(RunScope, FirstAndLastStepsEntitiesAndYears) {
    // Positions count from 1, so with four steps the last one is 4, not 3.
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
    // Only whole fiscal years inside the requested months count, and the latest has index 1.
    // January 2022 to December 2024 holds the April years 2022 and 2023; April 2024 would end in
    // March 2025, too late. If the calendar's own year falls outside, index and count are both 0,
    // even when other years would fit.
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
    // Two years fit now, so the title needs the fiscal year to tell the reports apart: April 2023
    // to March 2024 gives 23-24.
    app::SetYearRangePosition(1, 2022, 12, 2024, kApril2023);  // two years
    EXPECT_EQ(app::RunEntityTitle(), "Hollis 23-24");
    // The two-year position still stands, but with no run steps the title falls back to the bare
    // name.
    GLOBAL.RunScope.runStepCount = 0;
    EXPECT_EQ(app::RunEntityTitle(), "Hollis");
}
