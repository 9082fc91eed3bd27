/*
 * Exercises bold formatting and clipboard copying on a QTableWidget through calls that count rows
 * and columns from 1, while the widget's own calls count from 0. Both tests start from the same
 * small filled grid. The copy test answers its confirmation boxes from a scripted queue, and its
 * steps share that queue, the record of shown boxes and the application clipboard, so their order
 * matters.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTableWidget>

#include "platform/ui/SpreadGrid.h"
#include "support/ScriptedUi.h"

using namespace platform;

namespace {
// Three rows of three columns, "r1c1" .. "r3c3", under headings "A", "B", "C".
void Fill(QTableWidget& grid) {
    grid.setRowCount(3);
    grid.setColumnCount(3);
    grid.setHorizontalHeaderLabels({"A", "B", "C"});
    // The grid takes ownership of each item; item (0, 0) reads "r1c1".
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) grid.setItem(r, c, new QTableWidgetItem(QStringLiteral("r%1c%2").arg(r + 1).arg(c + 1)));
}

// Counts body cells only, so a bold heading adds nothing: column 2, row 0 gives 0.
int BoldCount(const QTableWidget& grid) {
    int n = 0;
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) n += IsSpreadCellBold(&grid, c, r) ? 1 : 0;
    return n;
}
}  // namespace

// -1 addresses every row or column, 0 the heading, anything below -1 nothing.
TEST(SpreadGrid, BoldAddressesCellsColumnsRowsAndHeadings) {
    struct Case {
        int col, row, boldCells;
        bool heading;
    };
    // Column -1 with row -1 expects 9 bold cells but a plain heading: -1 does not reach row 0.
    for (const Case& k : {Case{2, 3, 1, false}, Case{2, -1, 3, false}, Case{-1, 2, 3, false}, Case{-1, -1, 9, false},
                          Case{2, -2, 0, false}, Case{-2, 2, 0, false}, Case{2, 0, 0, true}}) {
        // A fresh grid per case keeps earlier bold cells out of the count.
        QTableWidget grid;
        Fill(grid);
        SetSpreadCellBold(&grid, k.col, k.row, true);
        EXPECT_EQ(BoldCount(grid), k.boldCells) << k.col << "," << k.row;
        EXPECT_EQ(IsSpreadCellBold(&grid, 2, 0), k.heading) << k.col << "," << k.row;
    }
}

// Without a block the whole sheet is copied and nothing stays selected; a block is copied alone and stays selected;
// Cancel leaves the clipboard as it was. Hidden columns are left out.
TEST(SpreadGrid, CopyAsksThenCopiesTheBlockOrTheWholeSheet) {
    ScopedScriptedUi ui;
    QTableWidget grid;
    Fill(grid);
    // Index 1 is column "B", hence the expected texts go from r1c1 straight to r1c3.
    grid.setColumnHidden(1, true);
    // A current cell alone must not count as a block.
    grid.setCurrentCell(0, 0);
    EXPECT_FALSE(IsSpreadBlockSelected(&grid));

    QApplication::clipboard()->setText(QStringLiteral("before"));
    ui->addAnswers({QStringLiteral("Cancel")});
    EXPECT_FALSE(CopySpreadToClipboard(&grid, QStringLiteral("Orbisk")));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));

    ui->addAnswers({QStringLiteral("OK")});
    EXPECT_TRUE(CopySpreadToClipboard(&grid, QStringLiteral("Orbisk")));
    // The cancelled box is recorded too, so back() is needed to read the latest.
    ASSERT_EQ(ui->shown().size(), 2);
    EXPECT_EQ(ui->shown().back().text, QStringLiteral("Copy to Clipboard?"));
    EXPECT_EQ(ui->shown().back().title, QStringLiteral("Orbisk"));
    EXPECT_EQ(ui->shown().back().buttons, QStringList({"OK", "Cancel"}));
    EXPECT_EQ(ui->shown().back().icon, MB_ICONQUESTION);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("r1c1\tr1c3\r\nr2c1\tr2c3\r\nr3c1\tr3c3\r\n"));
    EXPECT_TRUE(grid.selectedRanges().isEmpty());

    // Top, left, bottom, right from 0: rows 2 and 3, across the hidden column.
    grid.setRangeSelected(QTableWidgetSelectionRange(1, 0, 2, 2), true);
    ASSERT_TRUE(IsSpreadBlockSelected(&grid));
    ui->addAnswers({QStringLiteral("OK")});
    EXPECT_TRUE(CopySpreadToClipboard(&grid, QStringLiteral("Orbisk")));
    EXPECT_EQ(ui->shown().back().text, QStringLiteral("Copy selected text to Clipboard?"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("r2c1\tr2c3\r\nr3c1\tr3c3\r\n"));
    EXPECT_EQ(grid.selectedRanges().size(), 1);
}
