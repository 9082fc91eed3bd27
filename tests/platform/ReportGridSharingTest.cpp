// A copy of a grid (the print document's) shares the rows with the grid it was copied from until either changes
// them: reads leave them shared, and whichever grid changes a row, inserts, removes, sorts or totals rows, is
// cleared or loaded, changes its own rows only, the other's contents, looks and cell data staying as they were.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "platform/ReportGrid.h"

using platform::ReportGrid;

namespace {

// A small register: a heading row, lines of a name, a group and an amount, with cell data, looks of their own, a
// hidden line, a line of its own height, a row data word and an amount format.
void Fill(ReportGrid& g) {
    g.clear(1, 4);
    g.setText(0, 1, "Name");
    g.setText(0, 2, "Group");
    g.setText(0, 3, "Amount");
    const char* lines[][3] = {{"Ann", "Smith", "10"}, {"Bob", "Smith", "20.5"}, {"Cid", "Jones", "5"},
                              {"Dee", "Jones", "-1"}, {"Eve", "Young", "100"}, {"Fay", "Young", "7.25"}};
    for (auto& l : lines) g.addItem(QStringLiteral("\t%1\t%2\t%3").arg(l[0], l[1], l[2]));
    g.setCellData(2, 3, 20.5);
    g.setBold(1, 1, true);
    g.setFontSize(3, 2, 7.5);
    g.setBackColor(4, 3, 0xFFEE00);
    g.setRowHidden(5, true);
    g.setRowHeight(6, 400);
    g.setRowData(6, 3);
    g.setColFormat(3, "#,##0.00");
    g.setColSort(1, platform::SortStringAscending);
}

QString State(const ReportGrid& g) { return g.dump() + QString::fromUtf8(g.serialize()); }

}  // namespace

TEST(ReportGridSharing, AChangeToEitherGridLeavesTheOtherAsItWas) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString saved = folder.filePath("other.grid");
    {
        ReportGrid other;
        other.clear(3, 2);
        other.setText(2, 1, "Loaded");
        other.setItalic(1, 1, true);
        other.saveGrid(saved);
    }
    const std::vector<std::pair<const char*, std::function<void(ReportGrid&)>>> changes = {
        {"text", [](ReportGrid& g) { g.setText(2, 1, "Zed"); }},
        {"cell data", [](ReportGrid& g) { g.setCellData(2, 3, 99); }},
        {"cell data removed", [](ReportGrid& g) { g.setCellData(2, 3, QVariant()); }},
        {"bold", [](ReportGrid& g) { g.setBold(2, 2, true); }},
        {"bold off", [](ReportGrid& g) { g.setBold(1, 1, false); }},
        {"font size", [](ReportGrid& g) { g.setFontSize(1, 3, 11); }},
        {"flood", [](ReportGrid& g) { g.setCellFlood(3, 3, 40, 0xFF); }},
        {"range", [](ReportGrid& g) { g.forRange(1, 1, 6, 3, [](platform::GridCell& c) { c.flags |= 4; }); }},
        {"range looks",
         [](ReportGrid& g) { g.forRangeLooks(1, 1, 6, 3, [](platform::GridCellLook& c) { c.flags |= 4; }); }},
        {"range text", [](ReportGrid& g) { g.forRange(2, 3, 3, 3, [](platform::GridCell& c) { c.text += "0"; }); }},
        {"row height", [](ReportGrid& g) { g.setRowHeight(2, 600); }},
        {"row hidden", [](ReportGrid& g) { g.setRowHidden(5, false); }},
        {"row data", [](ReportGrid& g) { g.setRowData(1, 7); }},
        {"insert", [](ReportGrid& g) { g.addItem("\tGus\tSmith\t3", 2); }},
        {"insert rows", [](ReportGrid& g) {
             std::vector<platform::GridRow> rows(2);
             rows[0].texts = {QString(), "Hal", "Jones", "4"};
             g.insertPlainRows(1, std::move(rows));
         }},
        {"remove", [](ReportGrid& g) { g.removeRows(2, 3); }},
        {"fewer rows", [](ReportGrid& g) { g.setRows(3); }},
        {"more rows", [](ReportGrid& g) { g.setRows(9); }},
        {"fewer columns", [](ReportGrid& g) { g.setCols(3); }},
        {"column moved", [](ReportGrid& g) { g.moveColumn(3, 1); }},
        {"sort", [](ReportGrid& g) { g.sortByColumn(1, 6, 1, platform::SortStringDescending); }},
        {"reorder", [](ReportGrid& g) { g.reorderRows(1, {6, 5, 4, 3, 2, 1}); }},
        {"subtotal", [](ReportGrid& g) { g.subtotal(platform::SubtotalSum, 2, 3, QString(), 0xFF, -1, true); }},
        {"subtotal cleared", [](ReportGrid& g) {
             // (The subtotal rows are made before the copy is taken: see below.)
             g.subtotal(platform::SubtotalClear);
         }},
        {"clear", [](ReportGrid& g) { g.clear(2, 2); }},
        {"load", [&saved](ReportGrid& g) { g.loadGrid(saved); }},
    };
    for (const auto& [name, change] : changes) {
        for (const bool changeCopy : {false, true}) {
            SCOPED_TRACE(std::string(name) + (changeCopy ? ": the copy changed" : ": the grid changed"));
            ReportGrid grid;
            Fill(grid);
            if (std::string(name) == "subtotal cleared") grid.subtotal(platform::SubtotalSum, 2, 3);
            // What the change makes of a grid that shares nothing.
            ReportGrid alone;
            Fill(alone);
            if (std::string(name) == "subtotal cleared") alone.subtotal(platform::SubtotalSum, 2, 3);
            change(alone);

            ReportGrid copy;
            copy.clear(2, 2);
            copy.setText(1, 1, "what the copy held before");
            copy.copyFrom(grid);
            const QString before = State(grid);
            ASSERT_EQ(State(copy), before);
            // Reads copy nothing: the two grids hold the very same rows.
            EXPECT_EQ(&copy.row(1), &grid.row(1));
            ReportGrid& changed = changeCopy ? copy : grid;
            const ReportGrid& kept = changeCopy ? grid : copy;
            change(changed);
            EXPECT_EQ(State(kept), before);
            EXPECT_EQ(State(changed), State(alone));
            EXPECT_NE(&changed.row(0), &kept.row(0));
            // A look new to the grid that kept the rows goes into its own table: the changed grid's looks are
            // untouched by it, and the other way round.
            ReportGrid& keptGrid = changeCopy ? grid : copy;
            keptGrid.setUnderline(1, 2, true);
            keptGrid.setForeColor(2, 1, 0xAA);
            EXPECT_EQ(State(changed), State(alone));
            changed.setBackColor(1, 1, 0x1234);
            alone.setBackColor(1, 1, 0x1234);
            EXPECT_EQ(State(changed), State(alone));
            EXPECT_TRUE(keptGrid.look(1, 2).underline());
            EXPECT_EQ(keptGrid.look(1, 1).backColor, -1);
        }
    }
}

TEST(ReportGridSharing, WhatChangesNothingCopiesNothing) {
    ReportGrid grid;
    Fill(grid);
    ReportGrid copy;
    copy.copyFrom(grid);
    // Every read, a block already as asked, a hidden row hidden again, subtotals cleared where there are none, the
    // grid-wide settings and the columns' own: the rows stay shared.
    EXPECT_EQ(copy.cell(2, 3).data.toDouble(), 20.5);
    EXPECT_TRUE(copy.look(1, 1).bold());
    (void)copy.displayText(2, 3);
    (void)copy.mergedBlock(2, 1);
    copy.forRange(1, 1, 6, 3, [](platform::GridCell&) {});
    copy.forRangeLooks(1, 1, 6, 3, [](platform::GridCellLook&) {});
    grid.forRange(1, 2, 6, 2, [](platform::GridCell& c) { c.text = QString(c.text); });
    copy.setRowHidden(5, true);
    grid.subtotal(platform::SubtotalClear);
    grid.setColWidth(2, 2000);
    grid.setColFormat(3, "0.0");
    copy.setMergeCells(1);
    copy.setFont(platform::GridFont{QStringLiteral("Courier New"), 10});
    copy.setCurrentCell(2, 2);
    EXPECT_EQ(&copy.row(1), &grid.row(1));
    // A copy of the copy shares them too; the grid dropping its own leaves the others theirs.
    ReportGrid third;
    third.copyFrom(copy);
    EXPECT_EQ(&third.row(6), &grid.row(6));
    grid.clear(0, 0);
    EXPECT_EQ(&third.row(6), &copy.row(6));
    EXPECT_EQ(third.text(2, 1), "Bob");
    copy.setText(2, 1, "Bea");
    EXPECT_EQ(third.text(2, 1), "Bob");
    EXPECT_NE(&third.row(6), &copy.row(6));
    EXPECT_EQ(copy.text(2, 1), "Bea");
    EXPECT_EQ(State(third).replace("Bob", "Bea"), State(copy).replace("Bob", "Bea"));
}
