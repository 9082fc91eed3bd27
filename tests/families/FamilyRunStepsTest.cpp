// The steps of a report run over a family or an entity, and a member's ownership texts, on real books.
#include <gtest/gtest.h>

#include "../ledger/LedgerFixture.h"
#include "app/CommonArea.h"
#include "app/RunNotices.h"
#include "platform/ReadCacheScope.h"
#include "support/SqlRows.h"
#include "families/FamilyRunSteps.h"
#include "families/RunCounts.h"

using ledgertest::LedgerBook;
using ledgertest::TakeBoxes;
using platform::Backend;

namespace {

// Family "Steps": 1 "First" (abbreviation "ONE", 2006|2005), 2 "Second" (no years), 3 "Third" (fiscal years
// 2005-2006|2004-2005), then 4 "Fourth", deleted, which the member rows leave out. Family "Yearless": only
// "Second". Ownership in "Steps": First 2005 Begin 40, March 60; Third 2005-2006 every month 10.
class FamilyRunSteps : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        LEDGER_REQUIRE_BOOK(book);
        QStringList rows = {
            "INSERT INTO Entity (Entity_No, Entity_Name, Entity_Abbr, Year_List, Deleted) VALUES "
            "(1, 'First', 'ONE', '2006|2005', 0)",
            "INSERT INTO Entity (Entity_No, Entity_Name, Entity_Abbr, Year_List, Deleted) VALUES "
            "(2, 'Second', '', '', 0)",
            "INSERT INTO Entity (Entity_No, Entity_Name, Entity_Abbr, Year_List, Deleted) VALUES "
            "(3, 'Third', '', '2005-2006|2004-2005', 0)",
            "INSERT INTO Entity (Entity_No, Entity_Name, Entity_Abbr, Year_List, Deleted) VALUES "
            "(4, 'Fourth', '', '2006', 1)",
            "INSERT INTO Family (Family_No, Family_Name) VALUES (5, 'Steps')",
            "INSERT INTO Family (Family_No, Family_Name) VALUES (6, 'Yearless')",
            "INSERT INTO EntityFamily (Family_No, Entity_No, Entity_Order) VALUES (5, 4, 1)",
            "INSERT INTO EntityFamily (Family_No, Entity_No, Entity_Order) VALUES (5, 1, 2)",
            "INSERT INTO EntityFamily (Family_No, Entity_No, Entity_Order) VALUES (5, 2, 3)",
            "INSERT INTO EntityFamily (Family_No, Entity_No, Entity_Order) VALUES (5, 3, 4)",
            "INSERT INTO EntityFamily (Family_No, Entity_No, Entity_Order) VALUES (6, 2, 1)",
            "INSERT INTO EntityAllocation (Family_No, Entity_No, Yr, Mth, Allocation) VALUES (5, 1, '2005', 0, 40)",
            "INSERT INTO EntityAllocation (Family_No, Entity_No, Yr, Mth, Allocation) VALUES (5, 1, '2005', 3, 60)",
        };
        for (int m = 0; m <= 12; ++m)
            rows << QString("INSERT INTO EntityAllocation (Family_No, Entity_No, Yr, Mth, Allocation) VALUES "
                            "(5, 3, '2005-2006', %1, 10)")
                        .arg(m);
        book.exec(rows);
    }
    void TearDown() override { EXPECT_EQ(TakeBoxes(book.ui()), QStringList()); }
    LedgerBook book{GetParam()};
};

TEST_P(FamilyRunSteps, FamilyStepsFromPositions) {
    struct Case {
        int member, year;                 // positions passed in
        QString label, number;            // the step
        int memberOut, yearOut, iYear;    // positions written back and IYear (when a step was found)
    };
    const Case cases[] = {
        {1, 1, "ONE", "1", 1, 1, 2006},
        {1, 2, "ONE", "1", 1, 2, 2005},
        {1, 3, "Third", "3", 3, 1, 2005},   // past First's years, Second has none: Third's first year
        {2, 0, "Third", "3", 3, 1, 2005},   // a year position below 1 moves on to the next member
        {3, 2, "Third", "3", 3, 2, 2004},
        {3, 3, "", "", 4, 1, 0},            // after the last member
        {0, 1, "", "", 0, 1, 0},            // a member position below 1 never matches
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1,%2").arg(c.member).arg(c.year).toStdString());
        int member = c.member, year = c.year;
        QString label, number;
        GLOBAL.IYear = 0;
        families::NextReportEntityYear("Steps", member, year, families::kFamilyKind, label, number);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(member, c.memberOut);
        EXPECT_EQ(year, c.yearOut);
        if (!c.number.isEmpty()) {
            EXPECT_EQ(label, c.label);
            EXPECT_EQ(GLOBAL.IYear, c.iYear);
        }
    }
    int member = 1, year = 1;
    QString label, number;
    families::NextReportEntityYear("Yearless", member, year, families::kFamilyKind, label, number);
    EXPECT_EQ(number, "");
    families::NextReportEntityYear("No Such Family", member = 1, year = 1, families::kFamilyKind, label,
                                      number);
    EXPECT_EQ(number, "");
}

TEST_P(FamilyRunSteps, EntityStepsAndBadKind) {
    int member = 1, year = 2;
    QString label, number;
    families::NextReportEntityYear("Third", member, year, families::kEntityKind, label, number);
    EXPECT_EQ(number, "3");
    EXPECT_EQ(label, "Third");
    EXPECT_EQ(GLOBAL.IYear, 2004);
    year = 3;
    families::NextReportEntityYear("Third", member, year, families::kEntityKind, label, number);
    EXPECT_EQ(number, "");
    EXPECT_EQ(families::NextEntityYear("Second", 1), "");

    label = "x";
    number = "9";
    families::NextReportEntityYear("Steps", member, year, 3, label, number);
    EXPECT_EQ(label, "");
    EXPECT_EQ(number, "");
    EXPECT_EQ(TakeBoxes(book.ui()), QStringList({"Invalid optFamilyor Entity 3\r\nName:Steps"}));
}

TEST_P(FamilyRunSteps, MemberOwnership) {
    families::OwnershipTexts texts;
    QString month;
    // Third first, with a value in every month; then First, which has only Begin and March.
    families::GetMemberOwnership("Steps", 3, "2005-2006", "07", month, texts);
    EXPECT_TRUE(month.startsWith("10")) << month.toStdString();
    EXPECT_TRUE(month.endsWith("%"));
    families::GetMemberOwnership("Steps", 1, "2005", "03", month, texts);
    EXPECT_TRUE(texts[0].startsWith("40"));
    EXPECT_TRUE(texts[3].startsWith("60"));
    EXPECT_EQ(month, texts[3]);
    for (int m : {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12}) EXPECT_EQ(texts[static_cast<size_t>(m)], "") << m;
    families::GetMemberOwnership("Steps", 1, "2005", "00", month, texts);
    EXPECT_EQ(month, "");  // Begin is stored, but never the month's text
    families::GetMemberOwnership("Not A Family", 1, "2005", "03", month, texts);
    EXPECT_EQ(month, "");
    for (const QString& t : texts) EXPECT_EQ(t, "");
    families::GetMemberOwnership("Steps", 9, "2005", "03", month, texts);  // no ninth member
    for (const QString& t : texts) EXPECT_EQ(t, "");
}

// Damaged family data runs and counts as the sound data would: First's year list repeats 2006 and ends in "|"
// ("2006|2005|2006|"), and a second membership row names First again after Third. The walk takes each member once,
// in the place of its first row, and each of its years once; the counts agree with the walk (First 2, Second 1 as
// an entity without years counts, Third 2), and the member positions of the ownership reads stay the walk's.
TEST_P(FamilyRunSteps, ARepeatedYearOrMemberAndAnEmptyYearCountOnce) {
    book.exec(QStringList{
        "UPDATE Entity SET Year_List = '2006|2005|2006|' WHERE Entity_No = 1",
        "INSERT INTO EntityFamily (Family_No, Entity_No, Entity_Order) VALUES (5, 1, 5)",
    });
    QStringList steps;
    int member = 1, year = 1;
    for (int guard = 0; guard < 20; ++guard) {
        QString label, number;
        families::NextReportEntityYear("Steps", member, year, families::kFamilyKind, label, number);
        if (number.isEmpty()) break;
        steps << QString("%1:%2").arg(number).arg(GLOBAL.IYear);
        ++year;
    }
    EXPECT_EQ(steps, QStringList({"1:2006", "1:2005", "3:2005", "3:2004"}));
    EXPECT_EQ(families::EntityYearCount("First"), 2);
    EXPECT_EQ(families::CountFamilyEntities("Steps"), 3);
    EXPECT_EQ(families::CountFamilyYears("Steps"), 5);
    EXPECT_EQ(families::NextEntityYear("First", 3), "");  // no third year

    families::OwnershipTexts texts;
    QString month;
    families::GetMemberOwnership("Steps", 3, "2005-2006", "07", month, texts);
    EXPECT_TRUE(month.startsWith("10")) << month.toStdString();
    families::GetMemberOwnership("Steps", 4, "2005", "03", month, texts);  // the repeated row is no fourth member
    EXPECT_EQ(month, "");
    EXPECT_EQ(families::DamagedOwnershipIndex(texts), -1);

    // An ownership the families editor refuses is found at its month, whatever the back-end stores of it.
    book.exec(QStringList{"UPDATE EntityAllocation SET Allocation = 250 WHERE Family_No = 5 AND Entity_No = 3 AND "
                          "Mth = 7",
                          "UPDATE EntityAllocation SET Allocation = -40 WHERE Family_No = 5 AND Entity_No = 1 AND "
                          "Mth = 0"});
    families::GetMemberOwnership("Steps", 3, "2005-2006", "07", month, texts);
    EXPECT_EQ(families::DamagedOwnershipIndex(texts), 7);
    families::GetMemberOwnership("Steps", 1, "2005", "03", month, texts);
    EXPECT_EQ(families::DamagedOwnershipIndex(texts), 0);
}

// A member order that is no place in the family (what another program or a hand edit may leave) never makes another
// member the family's first: the members with an order keep it, the others follow, and the run names each of them.
// "Ordered": First at 1, Third at 2; Third's order is damaged (before, NULL, -1 and 0.5 put it first), then First's.
TEST_P(FamilyRunSteps, AnOrderThatIsNoPlaceKeepsTheOthersInTheirOrderAndIsNamed) {
    book.exec(QStringList{"INSERT INTO Family (Family_No, Family_Name) VALUES (7, 'Ordered')",
                          "INSERT INTO EntityFamily (Family_No, Entity_No, Entity_Order) VALUES (7, 1, 1)",
                          "INSERT INTO EntityFamily (Family_No, Entity_No, Entity_Order) VALUES (7, 3, 2)"});
    auto members = [] {
        QStringList steps;
        int member = 1, year = 1;
        for (int guard = 0; guard < 10; ++guard) {
            QString label, number;
            families::NextReportEntityYear("Ordered", member, year, families::kFamilyKind, label, number);
            if (number.isEmpty()) break;
            if (steps.isEmpty() || steps.last() != number) steps << number;
            ++year;
        }
        return steps;
    };
    // A server's INT column holds no text or fraction (0.5 would be stored as 1, a sound place).
    const QStringList values = GetParam() == Backend::MySql
                                   ? QStringList{"NULL", "-1", "0"}
                                   : QStringList{"NULL", "-1", "0", "0.5", "''", "'abc'", "1e300"};
    for (const QString& value : values) {
        SCOPED_TRACE(value.toStdString());
        book.exec(QStringList{"UPDATE EntityFamily SET Entity_Order = 2 WHERE Family_No = 7 AND Entity_No = 3",
                              "UPDATE EntityFamily SET Entity_Order = " + value +
                                  " WHERE Family_No = 7 AND Entity_No = 3"});
        app::ClearRunNotices();
        {
            platform::ReadCacheScope run;
            EXPECT_EQ(members(), QStringList({"1", "3"}));
        }
        const QStringList notices = app::RunNotices();
        ASSERT_EQ(notices.size(), 1) << notices.join("\n").toStdString();
        EXPECT_TRUE(notices[0].startsWith("The family \"Ordered\" holds \"Third\"")) << notices[0].toStdString();
        EXPECT_TRUE(notices[0].endsWith("it is reported after the members in their stored order."))
            << notices[0].toStdString();
        EXPECT_EQ(families::CountFamilyEntities("Ordered"), 2);
    }
    // The first member's order damaged: the member with an order comes first; the stored orders are not rewritten.
    book.exec(QStringList{"UPDATE EntityFamily SET Entity_Order = 2 WHERE Family_No = 7 AND Entity_No = 3",
                          "UPDATE EntityFamily SET Entity_Order = -1 WHERE Family_No = 7 AND Entity_No = 1"});
    app::ClearRunNotices();
    {
        platform::ReadCacheScope run;
        EXPECT_EQ(members(), QStringList({"3", "1"}));
    }
    ASSERT_EQ(app::RunNotices().size(), 1);
    EXPECT_TRUE(app::RunNotices()[0].contains("\"First\" at the order \"-1\" (Entity_Order)"))
        << app::RunNotices()[0].toStdString();
    EXPECT_EQ(testsupport::QueryRows("SELECT Entity_No, Entity_Order FROM EntityFamily WHERE Family_No = 7 ORDER BY "
                                     "Entity_No"),
              QStringList({"1|-1", "3|2"}));
    // Outside a run nothing is told.
    app::ClearRunNotices();
    EXPECT_EQ(members(), QStringList({"3", "1"}));
    EXPECT_TRUE(app::RunNotices().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Books, FamilyRunSteps, testing::Values(Backend::Access, Backend::MySql),
                         ledgertest::BackendName);

// What a report cannot weigh by: a text, a value outside 0 to 100 %, one a number cannot hold. The box names the
// family, the member, the year and the month (or the beginning of the year).
TEST(FamilyRunStepTexts, DamagedOwnership) {
    const auto at = [](int index, const QString& text) {
        families::OwnershipTexts texts;
        texts.fill("50%");
        texts[size_t(index)] = text;
        return families::DamagedOwnershipIndex(texts);
    };
    for (const char* good : {"", "0%", "100%", "25.5%", "0.0000000001%"}) EXPECT_EQ(at(4, good), -1) << good;
    for (const char* bad : {"250%", "100.0001%", "-40%", "-0.5%", "abc%", "inf%", "nan%", "1e999%"})
        EXPECT_EQ(at(4, bad), 4) << bad;
    EXPECT_EQ(at(0, "-40%"), 0);
    const QString names = QString("January").leftJustified(12) + QString("February").leftJustified(12) +
                          QString("March").leftJustified(12);
    EXPECT_EQ(families::DamagedOwnershipMessage("Tarrow Family", "Tarrow Family Trust", "2008", 3, "250%", names),
              "The family \"Tarrow Family\" holds an ownership of 250% for its member \"Tarrow Family Trust\" in 2008, "
              "March.\r\nAn ownership must be a number from 0 to 100%: correct it in Edit Families & Entities.\r\n"
              "The report was not run.");
    EXPECT_TRUE(families::DamagedOwnershipMessage("F", "M", "2005-2006", 0, "-40%", names)
                    .contains("of -40% for its member \"M\" in 2005-2006, the beginning of the year."));
    // A value as long as 1e300 written out is named in its short form, a long text by its beginning.
    EXPECT_TRUE(families::DamagedOwnershipMessage("F", "M", "2008", 5, "1" + QString(300, '0') + "%", names)
                    .startsWith("The family \"F\" holds an ownership of 1e+300% for its member \"M\" in 2008,"));
    EXPECT_TRUE(families::DamagedOwnershipMessage("F", "M", "2008", 5, QString(5000, 'x'), names)
                    .startsWith("The family \"F\" holds an ownership of xxxxxxxxxxxxxxxxxxxxxxxx... for its member"));
    // A share stored as the text '40%' reads as "40%%" (the reader adds its "%"): it stops the run, named as stored.
    EXPECT_EQ(at(4, "40%%"), 4);
    EXPECT_TRUE(families::DamagedOwnershipMessage("F", "M", "2008", 2, "40%%", names)
                    .startsWith("The family \"F\" holds an ownership of 40% for its member \"M\" in 2008, February."));
}

TEST(FamilyRunStepTexts, TwoDigitMonth) {
    EXPECT_EQ(families::TwoDigitMonth(0), "00");
    EXPECT_EQ(families::TwoDigitMonth(7), "07");
    EXPECT_EQ(families::TwoDigitMonth(12), "12");
    EXPECT_EQ(families::EntityKeyPrefix(), "Entity");
}

}  // namespace
