// The rules that make a user's boxes follow an edited one, on a small outline of two users' blocks.
#include <gtest/gtest.h>

#include "users/PermissionRules.h"
#include "users/PermissionTemplate.h"

using namespace users;

namespace {

constexpr int U = 8;  // the edited user's View column; ADMIN is 3..7

// Rows: 4 root, 5 [Section], 6 {G1}, 7 f1, 8 f2, 9 {G2}, 10 f3, 11 f4 (f4 has no Change box). Every box checked.
ProfileGrid Outline() {
    ProfileGrid g;
    g.setCols(13);
    g.setRows(4);
    g.appendRow();
    g.setNode(4, true);
    for (const char* line : {"[Section]", "{G1}", "f1=1", "f2=2", "{G2}", "f3=3", "f4=4,1,1,-1,1"})
        AddPermissionTemplateLine(g, QLatin1String(line));
    SetNodeBoxes(g, 3, 7);
    for (int r = 4; r < g.rows(); ++r)
        for (int o = 0; o < 5; ++o) g.setCheck(r, U + o, g.check(r, 3 + o));
    return g;
}

// "C" checked, "U" unchecked, "*" partly granted, "-" no box: the five boxes of the user in the row.
QString Boxes(const ProfileGrid& g, int row, int first = U) {
    QString out;
    for (int c = first; c < first + 5; ++c) {
        const int k = g.check(row, c);
        out += k == NoBox ? QLatin1Char('-') : k == Checked ? QLatin1Char('C')
                                                            : (g.text(row, c) == QLatin1String("*") ? QLatin1Char('*')
                                                                                                    : QLatin1Char('U'));
    }
    return out;
}

// A click: the box takes the state (a partly granted mark goes), then the rules.
void Edit(ProfileGrid& g, int row, int column, int state) {
    g.setCheck(row, column, state);
    g.setText(row, column, QString());
    ApplyRowRule(g, row, column, state, U);
    ApplyOutlineRule(g, row, column, state, U);
}

TEST(PermissionRules, RowAndOutlineFollowAnEditedBox) {
    ProfileGrid g = Outline();
    const ProfileGrid start = g;
    ASSERT_EQ(Boxes(g, 11), QStringLiteral("CC-CC"));

    // Unchecking View of a function unchecks its row; its group, section and root become partly granted.
    Edit(g, 7, U, Unchecked);
    EXPECT_EQ(Boxes(g, 7), QStringLiteral("UUUUU"));
    EXPECT_EQ(Boxes(g, 6), QStringLiteral("*****"));
    EXPECT_EQ(Boxes(g, 5), QStringLiteral("*****"));
    EXPECT_EQ(Boxes(g, 4), QStringLiteral("*****"));

    // Checking Delete of that row checks View too; All shows the mixed row as partly granted.
    Edit(g, 7, U + 3, Checked);
    EXPECT_EQ(Boxes(g, 7), QStringLiteral("CUUC*"));
    // Checking All checks the other four.
    Edit(g, 7, U + 4, Checked);
    EXPECT_EQ(Boxes(g, 7), QStringLiteral("CCCCC"));
    EXPECT_EQ(Boxes(g, 6), QStringLiteral("CCCCC"));
    EXPECT_EQ(Boxes(g, 4), QStringLiteral("CCCCC"));

    // Unchecking a group's View clears every box of the group and the group's All; the section's View and All are
    // unchecked; the root is recomputed (partly granted).
    Edit(g, 6, U, Unchecked);
    for (int r : {6, 7, 8}) EXPECT_EQ(Boxes(g, r), QStringLiteral("UUUUU")) << r;
    EXPECT_EQ(Boxes(g, 5), QStringLiteral("UCCCU"));
    EXPECT_EQ(Boxes(g, 9), QStringLiteral("CCCCC"));
    EXPECT_EQ(Boxes(g, 11), QStringLiteral("CC-CC"));  // a cell without a box never changes
    EXPECT_EQ(Boxes(g, 4), QStringLiteral("*****"));

    // Checking the group's Change checks Change and View in every row of it; the section is partly granted.
    Edit(g, 6, U + 2, Checked);
    for (int r : {7, 8}) EXPECT_EQ(Boxes(g, r), QStringLiteral("CUCU*")) << r;
    EXPECT_EQ(Boxes(g, 5).left(3), QStringLiteral("C*C"));

    // ADMIN's block is never touched.
    for (int r = 4; r < g.rows(); ++r) EXPECT_EQ(Boxes(g, r, 3), Boxes(start, r, 3)) << r;
}

TEST(PermissionRules, OneFunctionCheckedLeavesItsGroupPartlyGranted) {
    ProfileGrid g = Outline();
    Edit(g, 9, U, Unchecked);  // G2 refused
    EXPECT_EQ(Boxes(g, 10), QStringLiteral("UUUUU"));
    Edit(g, 10, U, Checked);
    EXPECT_EQ(Boxes(g, 10), QStringLiteral("CUUU*"));
    EXPECT_EQ(Boxes(g, 9).left(1), QStringLiteral("*"));
    EXPECT_EQ(Boxes(g, 9).mid(1, 1), QStringLiteral("U"));
}

}  // namespace
