// The entity read over the sample books: the household "Hollis & Mae Tarrow" (entity 1) on SQLite and MariaDB.
#include <gtest/gtest.h>

#include "DbTestSupport.h"
#include "db/EntityTable.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "families/EntityServices.h"
#include "generator/BookDatabase.h"
#include "generator/SampleBooks.h"

using namespace db::entity;
using platform::Backend;

namespace {

// Builds the sample books afresh for each backend through a connection of its own; the test then
// reads them through the program's entity functions.
class SampleEntity : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        DB_REQUIRE_BOOK(book);
        books::BookTarget target;
        if (GetParam() == Backend::MySql) {
            target.host = book.maria()->server().host;
            target.port = book.maria()->server().port;
            target.database = book.maria()->name();
        } else {
            target.sqliteFile = env.path("books.mdb");
        }
        {
            // The block ends the handle's life before removeDatabase, which Qt requires; the books
            // are closed by then.
            QSqlDatabase db = books::CreateFreshDatabase(target, "sample_entity_books");
            books::WriteSampleBooks(db);
            db.close();
        }
        QSqlDatabase::removeDatabase("sample_entity_books");
        // Drops whatever trace the setup left.
        QFile::remove(env.path("trace.log"));
    }
    dbtest::DbEnvironment env;
    // Declared after env because it is built from it.
    dbtest::Book book{env, GetParam()};
};

TEST_P(SampleEntity, HouseholdReadsIntoTheCommonArea) {
    // Filled with -1 so that the elements expected to be 0 below prove that the read wrote them.
    GLOBAL.ICommon.fill(-1);
    EntityRow row;
    row.entityNo = 1;
    USRSQLRead(row, GLOBAL.ICommon, GLOBAL.dUserAmt, true);
    EXPECT_TRUE(env.ui().shown().isEmpty());
    EXPECT_EQ(row.Entity_Name, "Hollis & Mae Tarrow");
    EXPECT_EQ(row.Entity_Type, 'I');
    EXPECT_EQ(row.First_Name, "Hollis");
    EXPECT_EQ(row.Spouse, "Mae");
    EXPECT_EQ(row.Last_Name, "Tarrow");
    EXPECT_EQ(row.Calendar, "JanFebMarAprMayJunJulAugSepOctNovDec2008");
    EXPECT_EQ(row.Active_Month, 12);
    EXPECT_EQ(row.Start_Month, 1);
    EXPECT_EQ(row.End_Month, 12);
    EXPECT_EQ(row.Logon, 129);
    EXPECT_EQ(row.Last_Year_Accessed, 2008);
    EXPECT_EQ(row.MNT.size(), 12);
    // MNT holds numbers as character codes, not digits: the second of its twelve characters has
    // the code 28.
    EXPECT_EQ(row.MNT.at(1).unicode(), 28);
    EXPECT_EQ(db::PackedDateToDate(row.Last_Accessed), QDate(2009, 1, 15));
    EXPECT_EQ(row.Entity_Password, families::PackEntityPassword("________"));
    EXPECT_EQ(GLOBAL.lJournal, 2);
    EXPECT_EQ(GLOBAL.ICommon[63], 14);  // short-term gains
    EXPECT_EQ(GLOBAL.ICommon[64], 15);  // long-term gains
    EXPECT_EQ(GLOBAL.ICommon[44], 1);   // unrealized gains
    EXPECT_EQ(GLOBAL.ICommon[110], 1);
    EXPECT_EQ(GLOBAL.ICommon[111], 1);
    EXPECT_EQ(GLOBAL.ICommon[37], 1);
    EXPECT_EQ(GLOBAL.ICommon[69], 0);
    EXPECT_EQ(GLOBAL.ICommon[112], 0);
    EXPECT_EQ(GLOBAL.ICommon[120], 1);
    EXPECT_EQ(GLOBAL.ICommon[104], 1);
    EXPECT_EQ(db::PackedDateToDate(GLOBAL.ILastEvalDate), QDate(2008, 12, 31));

    QString years;
    GetEntityYearList(1, years);
    // The list runs from the newest year to the oldest with bars between; the array made from it
    // on the next line runs the other way.
    EXPECT_EQ(years, "2008|2007|2006");
    EXPECT_EQ(YearListToArrayReversed(years), std::vector<int16_t>({2006, 2007, 2008}));
    std::vector<int16_t> nos = GetEntityNos();
    // Sorted first, so that the check does not depend on the order in which the numbers are
    // returned.
    std::sort(nos.begin(), nos.end());
    EXPECT_EQ(nos, std::vector<int16_t>({1, 2, 3}));
    EXPECT_EQ(GetEntityNoByAbbr("TARROW"), 1);
    EXPECT_EQ(GetEntityNo("Hollis & Mae Tarrow"), 1);
    OpenEntityRow open;
    GetOpenEntityRow(1, open);
    // These sample books set no password for entity 1, although Entity_Password above holds a
    // packed filler text rather than an empty one.
    EXPECT_EQ(open.passwordSet, 0);
    EXPECT_FALSE(open.deleted);
    EXPECT_EQ(GetEntityLogon(1, true), 129);
    EXPECT_TRUE(env.ui().shown().isEmpty());
}

// Runs the test once on SQLite (Backend::Access) and once on MariaDB.
INSTANTIATE_TEST_SUITE_P(Backends, SampleEntity, testing::Values(Backend::Access, Backend::MySql),
                         dbtest::BackendName);

}  // namespace
