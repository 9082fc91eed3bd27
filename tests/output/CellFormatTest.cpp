// Format Cells on the grid: what a selection shares, what it does not, and an apply that writes only the chosen
// attributes into each cell.
#include <gtest/gtest.h>

#include "output/CellFormat.h"
#include "platform/ReportGrid.h"
#include "support/ScriptedUi.h"

using namespace output;

namespace {
// Rows 1..2, columns 1..2 of a 4 x 4 grid, all bold; italic only in (1, 1); sizes 9 and 12.
void Fill(platform::ReportGrid& g) {
    g.clear(4, 4);
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 2; ++c) {
            g.setText(r, c, QStringLiteral("x%1%2").arg(r).arg(c));
            g.setBold(r, c, true);
        }
    g.setItalic(1, 1, true);
    g.setFontSize(2, 2, 12);
    g.setAlignment(1, 1, platform::AlignCenterCenter);
    g.setAlignment(1, 2, platform::AlignCenterBottom);
    g.setAlignment(2, 1, platform::AlignCenterTop);
    g.setAlignment(2, 2, platform::AlignCenterTop);
    g.select(2, 2, 1, 1);  // selected upwards and to the left
}
}  // namespace

TEST(CellFormat, SharedValuesAndMixedOnes) {
    ScopedScriptedUi ui;
    platform::ReportGrid g;
    Fill(g);
    const SelectionFormat f = ReadSelectionFormat(g, TargetCells);
    EXPECT_EQ(ui->waitCursorCalls(), 2);  // the hourglass while the four cells are read, and off again
    EXPECT_FALSE(ui->waitCursorOn());
    EXPECT_EQ(f.style(), StyleNone);  // all bold, italic mixed: no style
    EXPECT_EQ(f.size, 0);             // 9 and 12
    EXPECT_EQ(f.fontName, QStringLiteral("Arial"));
    EXPECT_EQ(f.alignment, AlignCenter);  // codes 3, 4 and 5: every cell centred, as the list can say
    EXPECT_EQ(f.underline, UnderlineNone);
    EXPECT_EQ(f.sample, QStringLiteral("x22"));
    g.setUnderline(1, 2, true);
    g.setFontName(2, 1, "Courier New");
    g.setAlignment(1, 2, platform::AlignRightBottom);
    const SelectionFormat mixed = ReadSelectionFormat(g, TargetCells);
    EXPECT_EQ(mixed.alignment, AlignAsIs);  // centred and right
    EXPECT_EQ(mixed.underline, UnderlineAsIs);
    EXPECT_TRUE(mixed.fontName.isEmpty());
    g.setCurrentCell(1, 1);
    EXPECT_EQ(ReadSelectionFormat(g, TargetCells).style(), StyleBoldItalic);
    EXPECT_EQ(ReadSelectionFormat(g, TargetCells).alignment, AlignCenter);  // code 4 alone opens as centre
    g.setCurrentCell(3, 3);
    EXPECT_EQ(ReadSelectionFormat(g, TargetCells).sample, QStringLiteral("AaBbCcYyZz"));
}

TEST(CellFormat, ApplyWritesOnlyTheChosenAttributes) {
    platform::ReportGrid g;
    Fill(g);
    CellFormatChoice choice;  // nothing chosen but the centre alignment and a text colour
    choice.alignment = AlignCenter;
    choice.foreChosen = true;
    choice.foreColor = 0x0000FF;
    ScopedScriptedUi ui;
    EXPECT_FALSE(ApplyCellFormat(g, TargetCells, choice));  // a part of the grid: no body font
    EXPECT_EQ(ui->waitCursorCalls(), 2);
    EXPECT_FALSE(ui->waitCursorOn());
    EXPECT_TRUE(g.cell(1, 1).italic());
    EXPECT_FALSE(g.cell(1, 2).italic());
    EXPECT_TRUE(g.cell(2, 1).bold());
    EXPECT_EQ(g.cellFontSize(2, 2), 12);
    EXPECT_EQ(g.cellFontSize(1, 1), 9);
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 2; ++c) {
            EXPECT_EQ(g.alignment(r, c), platform::AlignCenterTop);
            EXPECT_EQ(g.cell(r, c).foreColor, 0x0000FF);
        }
    EXPECT_EQ(g.cell(3, 3).foreColor, -1);
    EXPECT_EQ(std::make_tuple(g.currentRow(), g.currentCol(), g.rowSel(), g.colSel()), std::make_tuple(2, 2, 1, 1));

    choice = {};
    choice.style = StyleItalic;
    choice.size = 10;
    choice.fontName = "Courier New";
    choice.backChosen = true;
    choice.backColor = 0x00FFFF;
    ApplyCellFormat(g, TargetHeadingRow, choice);  // the heading row keeps its own background
    EXPECT_FALSE(g.cell(2, 2).bold());
    EXPECT_TRUE(g.cell(2, 2).italic());
    EXPECT_EQ(g.cellFontSize(2, 2), 10);
    EXPECT_EQ(g.cell(2, 2).fontWidth, 0);
    EXPECT_EQ(g.cellFontName(1, 2), QStringLiteral("Courier New"));
    EXPECT_EQ(g.cell(1, 1).backColor, -1);
}

// A size equal to the grid font's follows the body font afterwards; one only equal to it rounded is kept as chosen.
TEST(CellFormat, ASizeEqualToTheGridFontsFollowsItAndARoundedEqualIsKept) {
    ScopedScriptedUi ui;
    const struct {
        double gridSize;
        int chosen;
        float stored;
        double afterBodyFontChange;
    } cases[] = {{9, 9, 0, 14}, {10.5, 11, 11, 11}, {11, 12, 12, 12}};
    for (const auto& c : cases) {
        platform::ReportGrid g;
        Fill(g);
        platform::GridFont font = g.font();
        font.size = c.gridSize;
        g.setFont(font);
        CellFormatChoice choice;
        choice.size = c.chosen;
        ApplyCellFormat(g, TargetCells, choice);
        EXPECT_EQ(g.cell(1, 1).fontSize, c.stored) << c.gridSize;
        EXPECT_EQ(g.cellFontSize(2, 2), c.chosen) << c.gridSize;  // 12 before
        font.size = 14;  // the body font changes
        g.setFont(font);
        EXPECT_EQ(g.cellFontSize(1, 1), c.afterBodyFontChange) << c.gridSize;
    }
}
