// The family and entity lists of the selection dialog and the entity settings of a run step, on real books.
#include <gtest/gtest.h>

#include "RunBooks.h"
#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/FiscalCalendar.h"
#include "report/RunEntitySettings.h"

using ledgertest::LedgerBook;
using ledgertest::TakeBoxes;
using platform::Backend;

namespace {

class RunEntitySettings : public testing::Test {
protected:
    void SetUp() override {
        LEDGER_REQUIRE_BOOK(book);
        InitCommonArea();
        app::SetPeriodNames(GLOBAL.sMonthNames);
        book.exec(runtest::RunBookRows());
        book.exec({"INSERT INTO Entity (Entity_No, Entity_Name, Year_List, Deleted) VALUES (4, 'Gone', '2003', 1)"});
    }
    void TearDown() override {
        report::SetEntityAccessCheck({});
        EXPECT_EQ(TakeBoxes(book.ui()), QStringList());
    }
    LedgerBook book{Backend::Access};
};

// Families in the Family table's order; entities in the order "(All Entities)" holds them after the sync, the
// deleted one left out. Without user profiles nobody is denied an entity, whatever check is set.
TEST_F(RunEntitySettings, FamilyAndEntityLists) {
    book.exec({"INSERT INTO Family (Family_No, Family_Name) VALUES (1, '(All Entities)')"});
    QStringList names;
    report::LoadFamilyList(names);
    EXPECT_EQ(names, QStringList({"(All Entities)", "Two Members", "Empty", "With Yearless"}));
    report::SetEntityAccessCheck([](int16_t entityNo) { return entityNo != 2; });
    report::LoadEntityList(names);
    EXPECT_EQ(names, QStringList({"Alder Farm", "Birch Shop", "Cedar Trust"}));
    EXPECT_TRUE(report::EntityAccessAllowed(2));
}

// A step's settings: the entity's name, its calendar with the run's year, IPeriod following its month when the
// fiscal start moves (December is month 12 of a January year and month 9 of an April year), and the indexes.
TEST_F(RunEntitySettings, LoadEntitySettingsSwitchesCalendarAndIndexes) {
    book.exec({"UPDATE Entity SET Calendar = 'AprMayJunJulAugSepOctNovDecJanFebMar2003', Entity_Type = 3 WHERE "
               "Entity_No = 2"});
    GLOBAL.IPeriod = 12;
    GLOBAL.IEntityNo = 1;
    GLOBAL.IYear = 2001;
    report::LoadEntitySettings(true, true);
    EXPECT_EQ(GLOBAL.sEntityOrFamilyName, "Alder Farm");
    EXPECT_EQ(GLOBAL.sCalendar, "JanFebMarAprMayJunJulAugSepOctNovDec2001");
    EXPECT_EQ(GLOBAL.IPeriod, 12);
    ASSERT_GE(GLOBAL.lActIdx.size(), 2u);
    EXPECT_EQ(GLOBAL.lActIdx[0], 1);
    EXPECT_EQ(GLOBAL.lActIdx[1], 1010);

    GLOBAL.IEntityNo = 2;
    GLOBAL.IYear = 2002;
    report::LoadEntitySettings(true, true);
    EXPECT_EQ(GLOBAL.sEntityOrFamilyName, "Birch Shop");
    EXPECT_EQ(GLOBAL.sCalendar, "AprMayJunJulAugSepOctNovDecJanFebMar2002");
    EXPECT_EQ(GLOBAL.IPeriod, 9);
    EXPECT_EQ(GLOBAL.IMonthDays[9], 31);   // December
    EXPECT_EQ(GLOBAL.IMonthDays[11], 28);  // February
    EXPECT_EQ(GLOBAL.lActIdx[0], 0);
    EXPECT_EQ(GLOBAL.ICommon[50], 3);  // the entity's type, as its header read gives it
}

}  // namespace
