// The abbreviation saves, the closed period and the sample-data questions of the Entity module.
#include <gtest/gtest.h>

#include "app/CommonArea.h"
#include "db/EntityAbbreviation.h"
#include "db/SchemaUpgrade.h"
#include "OldBooks.h"

using upgradetest::Layout;
using upgradetest::OldBooks;

namespace {

// Gives each test its own upgraded books on the back-end named by the parameter, with all family
// stamps set to an old date. A test then changes an entity and reads from stamps() which families
// were touched.
class EntityAbbreviation : public testing::TestWithParam<platform::Backend> {
protected:
    // The order matters. The upgrade may write to the family tables, so the old dates are set
    // after it, and the boxes are cleared last so that a test counts only its own.
    void SetUp() override {
        books_ = std::make_unique<OldBooks>(GetParam(), Layout::Middle);
        // Only the MariaDB run needs a server, and this is asked before ok() so that a missing
        // server is not reported as broken books.
        if (books_->backend() == platform::Backend::MySql) ORBISK_REQUIRE_MARIADB(*books_->maria());
        ASSERT_TRUE(books_->ok()) << books_->error().toStdString();
        db::UpgradeDatabase();  // current books: families renumbered 1 (entities 1, 2) and 2 (entity 2)
        ASSERT_TRUE(books_->exec("UPDATE EntityFamily SET EntityFamily_Last_Updated = '2001-01-01 00:00:00'"));
        ASSERT_TRUE(books_->exec("UPDATE Family SET Family_Last_Modified = '2001-01-01 00:00:00'"));
        books_->ui().clearShown();
    }
    // Gives one row for each family link, "family|entity|stamped", then one for each family,
    // "family|stamped". "1|2|0" means entity 2's link in family 1 still has its old date. The
    // limit lies one day after the date set in SetUp, so any stamp of today gives 1.
    QStringList stamps() const {
        return books_->rows("SELECT Family_No, Entity_No, EntityFamily_Last_Updated > '2001-01-02' FROM EntityFamily "
                            "ORDER BY Family_No, Entity_No") +
               books_->rows("SELECT Family_No, Family_Last_Modified > '2001-01-02' FROM Family ORDER BY Family_No");
    }
    std::unique_ptr<OldBooks> books_;
};

// Entity 1 belongs to family 1 only, so its own link and family 1 are stamped. Entity 2's link in
// that family stays 0, as does family 2. The blanks around "TAR" are trimmed before saving, and 0
// means saved.
TEST_P(EntityAbbreviation, AUniqueAbbreviationIsSavedAndStampsTheEntitysFamilies) {
    EXPECT_EQ(db::entity::UpdateEntityAbbrChecked(1, "  TAR "), 0);
    EXPECT_EQ(books_->value("SELECT Entity_Abbr FROM Entity WHERE Entity_No = 1").toString(), "TAR");
    EXPECT_EQ(stamps(), QStringList({"1|1|1", "1|2|0", "2|2|0", "1|1", "2|0"}));
}

// Result 1 means refused as a duplicate. It is reported by the result alone: no box is shown, and
// neither the abbreviation nor a stamp changes.
TEST_P(EntityAbbreviation, AnAbbreviationAnotherEntityHasIsRefusedAndChangesNothing) {
    EXPECT_EQ(db::entity::UpdateEntityAbbrChecked(1, "SB"), 1);
    EXPECT_EQ(books_->value("SELECT Entity_Abbr FROM Entity WHERE Entity_No = 1").toString(), "HMT");
    EXPECT_EQ(stamps(), QStringList({"1|1|0", "1|2|0", "2|2|0", "1|0", "2|0"}));
    EXPECT_TRUE(books_->ui().shown().isEmpty());
}

TEST_P(EntityAbbreviation, AnEmptyAbbreviationIsStoredAsNullAndNeverRefused) {
    // With entity 2 already without an abbreviation, entity 1 becomes the second one. Two nulls
    // must not count as duplicates.
    ASSERT_TRUE(books_->exec("UPDATE Entity SET Entity_Abbr = NULL WHERE Entity_No = 2"));
    EXPECT_EQ(db::entity::UpdateEntityAbbrChecked(1, "   "), 0);
    EXPECT_EQ(books_->value("SELECT COUNT(*) FROM Entity WHERE Entity_Abbr IS NULL").toInt(), 2);
}

// Books without the family tables must still save, with no stamping, and must still find
// duplicates: entity 2 takes "NEW", then entity 1 is refused and keeps "HMT".
TEST_P(EntityAbbreviation, WithoutFamilyTablesOnlyTheAbbreviationIsSavedAndChecked) {
    ASSERT_TRUE(books_->exec("DROP TABLE EntityFamily"));
    ASSERT_TRUE(books_->exec("DROP TABLE Family"));
    EXPECT_EQ(db::entity::UpdateEntityAbbrChecked(2, "NEW"), 0);
    EXPECT_EQ(db::entity::UpdateEntityAbbrChecked(1, "NEW"), 1);
    EXPECT_EQ(books_->rows("SELECT Entity_Abbr FROM Entity ORDER BY Entity_No"), QStringList({"HMT", "NEW"}));
}

// A failing step answered Ignore leaves the save there (one box, not one a later step), fails it and changes
// nothing: no family is stamped.
TEST_P(EntityAbbreviation, IgnoreInTheSavesBoxEndsItAndChangesNothing) {
    // Renaming the table makes the statements on Entity fail on either back-end.
    ASSERT_TRUE(books_->exec("ALTER TABLE Entity RENAME TO EntityGone"));
    // More answers than the one box expected, so that a later step that also asked would be
    // answered and counted below.
    books_->ui().addAnswers({QStringLiteral("Ignore"), QStringLiteral("Ignore"), QStringLiteral("Ignore"),
                             QStringLiteral("Ignore")});
    // 2 means the save failed, as distinct from 1 for a duplicate.
    EXPECT_EQ(db::entity::UpdateEntityAbbrChecked(1, "TAR"), 2);
    int abbrBoxes = 0;
    for (const auto& box : books_->ui().shown())
        if (box.text.startsWith(QStringLiteral("SQL Update Entity Abbr Error"))) ++abbrBoxes;
    EXPECT_EQ(abbrBoxes, 1);
    ASSERT_TRUE(books_->exec("ALTER TABLE EntityGone RENAME TO Entity"));
    EXPECT_EQ(stamps(), QStringList({"1|1|0", "1|2|0", "2|2|0", "1|0", "2|0"}));
}

TEST_P(EntityAbbreviation, ClosedPeriodRoundTripsAndOutOfRangeMonthsNormalise) {
    db::entity::SetClosedMonthYear(2, 4, 2008);
    int16_t months = 0, year = 0;
    db::entity::GetClosedMonthYear(2, months, year);
    EXPECT_EQ(months, 4);
    EXPECT_EQ(year, 2008);
    // 255 comes back as -1, the value the same eight bits have as a signed byte: 255 - 256 = -1.
    ASSERT_TRUE(books_->exec("UPDATE Entity SET Opt_Closed_Months = 255 WHERE Entity_No = 2"));
    db::entity::GetClosedMonthYear(2, months, year);
    EXPECT_EQ(months, -1);
    ASSERT_TRUE(books_->exec("UPDATE Entity SET Opt_Closed_Months = NULL WHERE Entity_No = 2"));
    db::entity::GetClosedMonthYear(2, months, year);
    EXPECT_EQ(months, 0);
    // There is no entity 77. The year was last seen as 2008, so reading 0 here shows that the call
    // sets its outputs even when it finds no row.
    db::entity::GetClosedMonthYear(77, months, year);
    EXPECT_EQ(months, 0);
    EXPECT_EQ(year, 0);
    EXPECT_TRUE(books_->ui().shown().isEmpty());
}

// Entity 1 holds the sample data and entity 2 the user's books. The welcome is due while no entity
// besides the sample is both named and not deleted. The steps build on each other, so their order
// must stay.
TEST_P(EntityAbbreviation, SampleDataQuestions) {
    EXPECT_TRUE(db::entity::isSampleDataExist());
    EXPECT_FALSE(db::entity::isShowWelcome());  // "Second Books" is neither deleted nor nameless
    EXPECT_EQ(db::entity::GetSampleDataYear(), "2009");
    // A name of blanks only counts as nameless.
    ASSERT_TRUE(books_->exec("UPDATE Entity SET Entity_Name = '   ' WHERE Entity_No = 2"));
    EXPECT_TRUE(db::entity::isShowWelcome());
    // A nameless entity read first does not hide a named one after it.
    ASSERT_TRUE(books_->exec("INSERT INTO Entity (Entity_No, Entity_Name) VALUES (3, 'Third')"));
    EXPECT_FALSE(db::entity::isShowWelcome());
    ASSERT_TRUE(books_->exec("DELETE FROM Entity WHERE Entity_No = 3"));
    // The name is given back together with the deleted mark, so it is the mark alone that brings
    // the welcome back.
    ASSERT_TRUE(books_->exec("UPDATE Entity SET Entity_Name = 'Second', Deleted = 1 WHERE Entity_No = 2"));
    EXPECT_TRUE(db::entity::isShowWelcome());
    ASSERT_TRUE(books_->exec("UPDATE Entity SET Deleted = 1 WHERE Entity_No = 1"));
    EXPECT_FALSE(db::entity::isSampleDataExist());
    EXPECT_TRUE(books_->ui().shown().isEmpty());
    // Until now the sample was only marked as deleted. With its row gone there is no year to read,
    // so GetSampleDataYear falls back to 2008 and says so in a box.
    ASSERT_TRUE(books_->exec("DELETE FROM Entity WHERE Entity_No = 1"));
    EXPECT_FALSE(db::entity::isSampleDataExist());
    EXPECT_EQ(db::entity::GetSampleDataYear(), "2008");
    ASSERT_EQ(books_->ui().shown().size(), 1);
    EXPECT_EQ(books_->ui().shown().first().text, "Year for Sample data:\r\nis invalid.\r\nAssume 2008");
}

// Runs every test of the fixture once on each back-end. The Access value is the one that runs on
// SQLite, hence the name given to it below.
INSTANTIATE_TEST_SUITE_P(Books, EntityAbbreviation, testing::Values(platform::Backend::Access, platform::Backend::MySql),
                         [](const testing::TestParamInfo<platform::Backend>& info) {
                             return std::string(info.param == platform::Backend::MySql ? "MariaDb" : "Sqlite");
                         });

}  // namespace
