/*
 * Tests the helpers that prepare a report's range, titles, factors and rights. Clipping gets its
 * input as arguments and runs through a table of cases, while the title and period texts also read
 * GLOBAL, so their tests fill its slots before each call. Messages land in a scripted user
 * interface, and the running count of its boxes tells a quiet result from a refused one.
 */
#include <gtest/gtest.h>

#include "app/CommonArea.h"
#include "report/ReportServices.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

using namespace report;

namespace {
// Twelve three-letter month names in fiscal order, then a year. The position is the fiscal month:
// 3 is September here, but March in the January calendar below.
const QString kJulyJune = QStringLiteral("JulAugSepOctNovDecJanFebMarAprMayJun2006");
const QString kJanDec2007 = QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec2007");
}  // namespace

TEST(ReportServices, ClipRangeToYearFile) {
    // A range with one end outside the file's year loses that end only: 4/2007 to 6/2008 becomes
    // 4/2007 to 12/2007. One that misses the year altogether, like 4/2004 to 6/2005, comes back
    // unchanged, not empty.
    struct Case {
        QString calendar;
        MonthRange in, out;
    } cases[] = {
        // July-June, tail year 2006: fiscal 9 of 2007 to 3 of 2007 crosses the year end.
        {kJulyJune, {9, 2007, 3, 2007}, {9, 2007, 12, 2007}},
        {QStringLiteral("JulAugSepOctNovDecJanFebMarAprMayJun2007"), {9, 2007, 3, 2007}, {1, 2007, 3, 2007}},
        // January-December, 2007 file, 4/2006 .. 6/2008: the whole year file.
        {kJanDec2007, {4, 2006, 6, 2008}, {1, 2007, 12, 2007}},
        {kJanDec2007, {4, 2007, 6, 2008}, {4, 2007, 12, 2007}},
        {kJanDec2007, {4, 2006, 6, 2007}, {1, 2007, 6, 2007}},
        // No crossing within one calendar year: unchanged.
        {kJulyJune, {2, 2006, 5, 2006}, {2, 2006, 5, 2006}},
        {kJanDec2007, {1, 2006, 12, 2008}, {1, 2006, 12, 2008}},
        {kJanDec2007, {4, 2004, 6, 2005}, {4, 2004, 6, 2005}},
    };
    for (const auto& c : cases) {
        const MonthRange got = ClipRangeToYearFile(c.in, c.calendar);
        // All cases share this line, so the message has to tell which one failed.
        EXPECT_EQ(got, c.out) << c.calendar.toStdString() << " " << c.in.firstMonth << "/" << c.in.firstYear << ".."
                              << c.in.lastMonth << "/" << c.in.lastYear << " -> " << got.firstMonth << "/"
                              << got.firstYear << ".." << got.lastMonth << "/" << got.lastYear;
    }
}

TEST(ReportServices, TitlesFactorsAndRights) {
    TempFolders folders;
    ScopedScriptedUi ui;
    GLOBAL.ICommon[108] = 2007;
    GLOBAL.ICommon[109] = 2007;
    EXPECT_EQ(YearRangeTitle("Net Worth 2007"), "Net Worth 2007");
    GLOBAL.ICommon[108] = 2005;
    EXPECT_EQ(YearRangeTitle("Net Worth 2007"), "Net Worth 2005 - 2007");
    // Empty text means full ownership, not none.
    EXPECT_EQ(PercentTextToFactor(""), 1.0);
    EXPECT_EQ(PercentTextToFactor("50%"), 0.5);
    std::array<QString, 13> texts{};
    texts[3] = "25";
    std::array<double, 13> factors{};
    // Only slot 3 has a text. The factors start at 0.0, so the 1.0 in slot 0 shows that empty
    // slots are filled too.
    OwnershipFactors(texts, factors);
    EXPECT_EQ(factors[0], 1.0);
    EXPECT_EQ(factors[3], 0.25);
    // Group 12 gives 0 without a box, group 13 gives 0 with one, so the return value alone cannot
    // tell them apart. The numbers are no fixed offset either: 4 gives 304, but 11 gives 313.
    EXPECT_EQ(GroupRightNumber(12), 0);
    EXPECT_EQ(GroupRightNumber(11), 313);
    EXPECT_EQ(GroupRightNumber(4), 304);
    EXPECT_TRUE(ui->shown().isEmpty());
    EXPECT_EQ(GroupRightNumber(13), 0);
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text, "Invalid report group");
    // An ownership that is no number: plain text reads as 0 quietly, a number with text after it is refused.
    EXPECT_EQ(PercentTextToFactor("abc"), 0.0);
    EXPECT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(PercentTextToFactor("12abc"), 0.0);
    ASSERT_EQ(ui->shown().size(), 2);
    EXPECT_EQ(ui->shown()[1].text, "Invalid number\r\n12abc");
}

TEST(ReportServices, PeriodRangeTexts) {
    TempFolders folders;
    GLOBAL.sCalendar = kJulyJune;
    // Each name is padded to 12 characters, in the calendar's order, so fiscal month 3 starts at
    // offset 24.
    GLOBAL.sMonthNames = QStringLiteral("July        August      September   October     November    December    "
                                        "January     February    March       April       May         June        ");
    // Slot 0 is a filler that makes the index the fiscal month: slot 9 is March, whose 31 gives
    // the end date below.
    GLOBAL.IMonthDays = {0, 31, 31, 30, 31, 30, 31, 31, 28, 31, 30, 31, 30};
    QString range, first, last, firstName = "kept", lastName;
    PeriodRangeTexts(3, 2005, 9, 2006, range, first, last, firstName, lastName);
    EXPECT_EQ(firstName, "September");
    EXPECT_EQ(lastName, "March");
    EXPECT_EQ(first, "Sep  1 05");
    EXPECT_EQ(last, "Mar 31 06");
    EXPECT_EQ(range, "From: September 2005  To: March 2006");

    // Slots 99 and 100 hold the start's position and year, 101 and 102 the end's.
    GLOBAL.ICommon[99] = 0;
    GLOBAL.ICommon[100] = 2006;
    GLOBAL.ICommon[101] = 12;
    GLOBAL.ICommon[102] = 2007;
    QString y1, y2, n1 = "kept", n2;
    GetPeriodRangeTexts(y1, y2, n1, n2);
    EXPECT_EQ(y1, " 2006");
    EXPECT_EQ(y2, " 2007");
    EXPECT_EQ(n1, "kept");  // position 0 leaves the name as it was
    EXPECT_EQ(n2, "June");
}
