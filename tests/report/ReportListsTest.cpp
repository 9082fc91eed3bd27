/*
 * Checks which report numbers each group offers and in what order. ReportNumberList computes a
 * list directly from its arguments, whereas BuildReportLists and RebuildChoiceDependentLists fill
 * the lists that ReportList returns, taking the family or entity choice from GLOBAL.Rpt.
 */
#include <gtest/gtest.h>

#include "app/CommonArea.h"
#include "report/ReportLists.h"

using namespace report;

TEST(ReportLists, LinesPerGroupAndChoice) {
    struct Case {
        int group;
        bool family, master, user;
        size_t lines;
    } cases[] = {
        {1, true, true, true, 15},   {1, false, true, true, 13},  {2, true, true, true, 24},
        {2, false, true, true, 20},  {3, true, true, true, 13},   {4, true, true, true, 26},
        {5, true, true, true, 7},    {6, true, true, true, 20},   {7, true, true, true, 11},
        {8, true, true, true, 5},    {9, true, true, true, 20},   {10, true, true, true, 21},
        {10, false, true, true, 17}, {11, true, true, true, 31},  {11, false, true, true, 18},
        {12, true, true, true, 40},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReportNumberList(c.group, c.family, c.master, c.user).size(), c.lines) << c.group << c.family;
    // Without the master and user flags a family keeps 7, 3 and 2; an entity has no 7, and the
    // master flag puts eight more reports between 3 and 2.
    EXPECT_EQ(ReportNumberList(11, true, false, false), (std::vector<int>{7, 3, 2}));
    EXPECT_EQ(ReportNumberList(11, false, false, true), (std::vector<int>{3, 2}));
    EXPECT_EQ(ReportNumberList(11, false, true, false), (std::vector<int>{3, 11, 6, 4, 5, 25, 21, 29, 1, 2}));
    EXPECT_EQ(ReportNumberList(1, false, true, true).front(), 38);
    // The negative entries are heading lines and count towards the size: 15 reports and 2 headings
    // make 17.
    EXPECT_EQ(ReportNumberList(10, false, true, true),
              (std::vector<int>{-1, 3, 4, 15, 16, -2, 7, 1, 19, 2, 17, 11, 14, 13, 18, 20, 12}));
}

TEST(ReportLists, ChoiceDependentListsFollowTheFamilyOption) {
    ResetCommonArea();
    GLOBAL.Rpt.optEntity = true;
    BuildReportLists(true, true);
    EXPECT_EQ(ReportList(1).size(), 13u);
    EXPECT_EQ(ReportList(3).size(), 13u);
    GLOBAL.Rpt.optEntity = false;
    GLOBAL.Rpt.optFamily = true;
    // The arguments are the same as before, so the new sizes come from the changed options alone:
    // group 1 grows from 13 to 15.
    RebuildChoiceDependentLists(true, true);
    EXPECT_EQ(ReportList(1).size(), 15u);
    EXPECT_EQ(ReportList(2).size(), 24u);
    EXPECT_EQ(ReportList(10).size(), 21u);
    EXPECT_EQ(ReportList(11).size(), 31u);
    // A group number past the twelve groups yields an empty list.
    EXPECT_TRUE(ReportList(13).empty());
    ResetCommonArea();
}
