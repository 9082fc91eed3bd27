#include <gtest/gtest.h>

#include "app/CommonArea.h"
#include "app/IniFiles.h"
#include "app/MainSettingsFile.h"
#include "platform/GridToolkit.h"
#include "platform/ReportGrid.h"
#include "output/ColumnPicks.h"
#include "report/GridPreparation.h"
#include "report/ReportGridInterface.h"
#include "report/ReportSettingsFile.h"
#include "report/ReportTotals.h"
#include "report/TestEngine.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

using namespace report;

namespace {

class GridPreparation : public ::testing::Test {
protected:
    TempFolders folders;
    ScopedScriptedUi ui;
    void SetUp() override {
        GLOBAL.Rpt.optEntity = true;
        GLOBAL.Rpt.EntityBoxText = "Tarrow";
        GLOBAL.Rpt.ReportNameLabel = "Payees by Category";
    }
    void Run() {
        ClearReportGrid();
        testengine::TestEngine engine;
        engine.Run("Tarrow");
        FinishReportGrid();
    }
    void Write(const QString& key, const QString& value) {
        app::settings::WriteIniKey("Payees by Category", key, value, ReportSettingsFile());
    }
    QStringList Headings() {
        QStringList out;
        for (int c = 1; c < Grid().cols(); ++c) out << Grid().text(0, c);
        return out;
    }
    QStringList Column(int col) {
        QStringList out;
        for (int r = 1; r < Grid().rows(); ++r) out << Grid().displayText(r, col);
        return out;
    }
};

}  // namespace

TEST_F(GridPreparation, WithoutASectionTheEngineLayoutStaysAutoFitted) {
    Run();
    EXPECT_EQ(Headings(), (QStringList{"Payee", "Category", "Amount"}));
    EXPECT_EQ(Grid().text(0, 0), "   ");
    EXPECT_GT(Grid().colWidth(1), 0);
    EXPECT_EQ(Grid().rows(), 9);
    EXPECT_TRUE(ui->shown().isEmpty());
}

TEST_F(GridPreparation, LayoutWrittenAndAppliedToTheNextRun) {
    Run();
    // The user's changes, written as the report window writes them.
    int errorShown = 0;
    SetColumnWidth(3, 1440);
    WriteColWidths(3, 3, errorShown);
    WriteColName(2, "   ", errorShown);
    Grid().moveColumn(3, 1);
    WriteColOrder(errorShown);
    WriteColSortSetting("0A", errorShown);
    WriteShowTotalsSetting(1, errorShown);

    Run();
    EXPECT_EQ(Grid().column(1).key, "3");
    EXPECT_EQ(Grid().column(2).key, "1");
    EXPECT_EQ(Grid().column(3).key, "2");
    EXPECT_EQ(Grid().colWidth(1), 1440);
    EXPECT_EQ(Headings(), (QStringList{"Amount", "Payee", ""}));
    EXPECT_TRUE(GLOBAL.Rpt.ShowTotals);
    // Roles and sorts are saved by position of the fresh report: position 2 is the category column (key 2),
    // which now stands at position 3. Sorted by it, the spacer line (no category) came first and was removed
    // as blank; then Show Totals replaced the engine's lines.
    EXPECT_EQ(Grid().column(3).sort, platform::SortGenericAscending);
    EXPECT_EQ(Grid().column(1).sort, platform::SortNone);
    const QStringList payees = Column(2);
    EXPECT_EQ(payees.mid(0, 2), (QStringList{"Grocer", "Baker"}));
    EXPECT_FALSE(payees.contains(" "));
    EXPECT_FALSE(payees.contains("Total Food"));
    EXPECT_TRUE(Column(3).contains("Total Food"));
    EXPECT_TRUE(Column(1).contains("1,030.50"));
}

TEST_F(GridPreparation, ColumnOrderBeyondTheColumnCountIsReported) {
    Write("ColOrder", " 2 9");
    Run();
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text, "New column position ( 9) exceeds number of columns ( 3) for Column ( 2) Payee");
    EXPECT_EQ(Headings(), (QStringList{"Category", "Payee", "Amount"}));
}

// A saved order with fewer fields than columns: the columns after the last field keep their places and show, and
// a hidden column the order moves stays hidden.
TEST_F(GridPreparation, ColumnOrderWithFewerFieldsShowsTheRest) {
    Write("ColOrder", " 2");
    ClearReportGrid();
    testengine::TestEngine engine;
    engine.Run("Tarrow");
    Grid().setColHidden(3, true);  // the amount column hidden by the engine
    FinishReportGrid();
    EXPECT_EQ(Headings(), (QStringList{"Category", "Payee", "Amount"}));
    EXPECT_FALSE(Grid().column(1).hidden);  // position 1 took the category column
    EXPECT_FALSE(Grid().column(2).hidden);  // no field for positions 2 and 3: shown
    EXPECT_FALSE(Grid().column(3).hidden);
    Write("ColOrder", " 1 2 3");
    ClearReportGrid();
    engine.Run("Tarrow");
    Grid().setColHidden(3, true);
    FinishReportGrid();
    EXPECT_TRUE(Grid().column(3).hidden);  // named by the order: its own state
}

TEST_F(GridPreparation, KeyZeroWidthAndShowTotalsOff) {
    Write("ColWidth0", "500");
    Write("ShowTotals", "0");
    GLOBAL.Rpt.ShowTotals = true;
    ClearReportGrid();
    testengine::TestEngine engine;
    engine.Run("Tarrow");
    GLOBAL.Rpt.ShowTotals = true;  // ticked while the saved value is "0"
    FinishReportGrid();
    EXPECT_EQ(Grid().colWidth(0), 500);  // Entity mode: the fixed column
    EXPECT_FALSE(GLOBAL.Rpt.ShowTotals);
    EXPECT_EQ(Column(1), (QStringList{"Grocer", "Baker", " ", "Landlord"}));
}

TEST_F(GridPreparation, BodyFontFromTheReportSetupAndTheSavedLayout) {
    app::settings::WriteSuiteIni("Report Setup", "FontName", "Courier New");
    app::settings::WriteSuiteIni("Report Setup", "FontSize", "11");
    Run();
    EXPECT_EQ(Grid().font().name, "Courier New");
    EXPECT_EQ(Grid().font().size, 11);
    EXPECT_FALSE(Grid().font().bold);
    Write("BodyFontName", "Arial");
    Write("BodyFontBold", "True");
    Write("BodyBackColor", "12632256");
    Run();
    EXPECT_EQ(Grid().font().name, "Arial");
    EXPECT_EQ(Grid().font().size, 11);
    EXPECT_TRUE(Grid().font().bold);
    EXPECT_EQ(Grid().font().backColor, 12632256);
    ResetBodyFont();
    Run();
    EXPECT_EQ(Grid().font().name, "Courier New");

    // A saved name and size are the whole report's: cells the engine gave their own font take the body font.
    Write("BodyFontName", "Arial");
    Write("BodyFontSize", "9");
    ClearReportGrid();
    testengine::TestEngine engine;
    engine.Run("Tarrow");
    Grid().setFontName(1, 1, "Courier New");
    Grid().setFontSize(2, 1, 14);
    FinishReportGrid();
    EXPECT_EQ(Grid().cellFontName(1, 1), "Arial");
    EXPECT_EQ(Grid().cellFontSize(2, 1), 9);
}

TEST_F(GridPreparation, CurrentCellAroundTheColumnSetup) {
    Run();
    EXPECT_EQ(Grid().currentRow(), -1);  // the engine's column setup leaves no current cell
    EXPECT_FALSE(Grid().editable());
    SetFirstCellCurrent();
    EXPECT_EQ(std::make_pair(Grid().currentRow(), Grid().currentCol()), std::make_pair(1, 1));
    Grid().setCurrentCell(4, 2);
    FreezeColumns(2);
    EXPECT_EQ(Grid().fixedCols(), 3);
    EXPECT_EQ(std::make_pair(Grid().currentRow(), Grid().currentCol()), std::make_pair(4, 2));
    // Without a current cell the frozen-area changes come back to the first data cell at least.
    Grid().setCurrentCell(-1, -1);
    SetRowsFrozen(2);
    EXPECT_EQ(Grid().frozenRows(), 2);
    EXPECT_EQ(std::make_pair(Grid().currentRow(), Grid().currentCol()), std::make_pair(1, 1));
    Grid().setCurrentCell(0, 0);
    FreezeColumns(0);
    EXPECT_EQ(std::make_pair(Grid().currentRow(), Grid().currentCol()), std::make_pair(1, 1));
}

TEST_F(GridPreparation, TotalLinesBoldShadedAndTheGridCentred) {
    GLOBAL.Rpt.BoldTotals = true;
    GLOBAL.Rpt.ShadeTotals = true;
    GLOBAL.Rpt.ShadeTotalColor = 0xC0C0C0;
    long inner = 20000, left = -1;
    GLOBAL.Rpt.WindowInnerWidth = [&] { return inner; };
    GLOBAL.Rpt.SetGridLeft = [&](long l) { left = l; };
    Run();
    // Rows: 1 caption, 2 Grocer, 3 Baker, 4 Total Food, 5 spacer, 6 Landlord, 7 Total Rent, 8 Total.
    for (int r : {4, 7, 8}) {
        EXPECT_TRUE(Grid().cell(r, 1).bold() && Grid().cell(r, 3).bold()) << r;
        EXPECT_EQ(Grid().cell(r, 2).backColor, 0xC0C0C0) << r;
    }
    for (int r : {2, 6}) {
        EXPECT_FALSE(Grid().cell(r, 1).bold()) << r;
        EXPECT_EQ(Grid().cell(r, 2).backColor, -1) << r;
    }
    long widths = 0;
    for (int c = 0; c < Grid().cols(); ++c) widths += Grid().colWidth(c);
    EXPECT_EQ(left, (20000 - widths - 510) / 2);
    inner = widths + 511;  // (1) / 2 is below 1
    Run();
    EXPECT_EQ(left, 0);
    GLOBAL.Rpt.BoldTotals = GLOBAL.Rpt.ShadeTotals = false;
    Run();
    EXPECT_FALSE(Grid().cell(4, 1).bold());
    EXPECT_EQ(Grid().cell(4, 1).backColor, -1);
}

TEST_F(GridPreparation, SavedShowOnlyTotalLines) {
    auto visible = [] {
        QStringList out;
        for (int r = 1; r < Grid().rows(); ++r)
            if (!Grid().rowHidden(r)) out << Grid().text(r, 1);
        return out;
    };
    struct Case {
        const char* saved;
        bool tickedBefore;
        bool tickedAfter;
        QStringList shown;
    } cases[] = {
        {"1", false, true, {"Total Food", "Total Rent", "Total"}},
        {"0", true, false, {"Food", "Grocer", "Baker", "Total Food", " ", "Landlord", "Total Rent", "Total"}},
        {"", true, false, {"Food", "Grocer", "Baker", "Total Food", " ", "Landlord", "Total Rent", "Total"}},
        {"0", false, false, {"Food", "Grocer", "Baker", "Total Food", " ", "Landlord", "Total Rent", "Total"}},
    };
    for (const auto& c : cases) {
        Write("ShowOnlyTotalLines", c.saved);
        ClearReportGrid();
        testengine::TestEngine engine;
        engine.Run("Tarrow");
        GLOBAL.Rpt.ShowOnlyTotalLines = c.tickedBefore;
        if (c.tickedBefore) FlexShowOnlyTotalLines(Grid(), true);
        FinishReportGrid();
        EXPECT_EQ(GLOBAL.Rpt.ShowOnlyTotalLines, c.tickedAfter) << c.saved;
        if (QString(c.saved).isEmpty() && c.tickedBefore) continue;  // only the tick goes; the rows stay as they were
        EXPECT_EQ(visible(), c.shown) << c.saved << c.tickedBefore;
    }
}

TEST_F(GridPreparation, SingleLineSubtotalsRemovedWhenTheMenuSaysSo) {
    GLOBAL.Rpt.RemoveSingleLineSubtotals = true;
    Run();
    // "Total Rent" repeats the one line of its group; the report's total line is never hidden.
    EXPECT_TRUE(Grid().rowHidden(7));
    EXPECT_FALSE(Grid().rowHidden(4));
    EXPECT_FALSE(Grid().rowHidden(8));
    FlexRemoveSingleLineSubtotals(Grid(), false);
    EXPECT_FALSE(Grid().rowHidden(7));
}

TEST(FlexTotals, RemoveSingleLineSubtotalsCases) {
    TempFolders folders;
    platform::ReportGrid g;
    // Row 2 (subtotal ".00") repeats row 1 ("--" counts as zero): hidden. Row 4 (subtotal 5) repeats detail row 3,
    // and row 5 (subtotal 5) repeats subtotal row 4: the upper one, row 4, is hidden, row 5 stays. Row 7 (8) does
    // not repeat row 6 (7).
    g.clear(8, 3);
    g.setColData(2, report::RoleTotal);
    const char* amounts[] = {"", "--", ".00", "5", "5", "5", "7", "8"};
    for (int r = 1; r < 8; ++r) g.setText(r, 2, amounts[r]);
    for (int r : {2, 4, 5, 7}) g.setIsSubtotal(r, true);
    report::FlexRemoveSingleLineSubtotals(g, true);
    QString marks;
    for (int r = 1; r < 8; ++r) marks += g.rowHidden(r) ? QLatin1Char('h') : QLatin1Char('.');
    EXPECT_EQ(marks, ".h.h...");
    report::FlexRemoveSingleLineSubtotals(g, false);
    EXPECT_FALSE(g.rowHidden(2) || g.rowHidden(4));
    // Only totals columns (role 1) are compared: without one, numeric or subtotal-only columns hide nothing.
    g.setColData(2, report::RoleNone);
    report::FlexRemoveSingleLineSubtotals(g, true);
    EXPECT_FALSE(g.rowHidden(2));
    g.setColDataType(2, platform::TypeDouble);
    report::FlexRemoveSingleLineSubtotals(g, true);
    EXPECT_FALSE(g.rowHidden(2));
    g.setColData(2, report::RoleSubtotalOnly);
    report::FlexRemoveSingleLineSubtotals(g, true);
    EXPECT_FALSE(g.rowHidden(2));
}

TEST_F(GridPreparation, BodyFontWrittenFromTheCurrentCell) {
    Run();
    // The grid's own font, a cell with bold and its own back colour but the grid's black text: the back colour
    // saved is the grid's.
    Grid().setBold(2, 1, true);
    Grid().setBackColor(2, 1, 0x00FFFF);
    Grid().setCurrentCell(2, 1);
    WriteBodyFont();
    EXPECT_EQ(ReadReportSetting("BodyFontName"), "Arial");
    EXPECT_EQ(ReadReportSetting("BodyFontSize"), "9");
    EXPECT_EQ(ReadReportSetting("BodyFontBold"), "True");
    EXPECT_EQ(ReadReportSetting("BodyFontItalic"), "False");
    EXPECT_EQ(ReadReportSetting("BodyForeColor"), "0");
    EXPECT_EQ(ReadReportSetting("BodyBackColor"), "16777215");
    // With a coloured text the cell's own back colour is saved, and the next run shows both.
    Grid().setForeColor(2, 1, 0x0000FF);
    WriteBodyFont();
    EXPECT_EQ(ReadReportSetting("BodyForeColor"), "255");
    EXPECT_EQ(ReadReportSetting("BodyBackColor"), "65535");
    Run();
    EXPECT_TRUE(Grid().font().bold);
    EXPECT_EQ(Grid().font().foreColor, 255);
    EXPECT_EQ(Grid().font().backColor, 65535);
    EXPECT_TRUE(ui->shown().isEmpty());
}


// A family's report numbers its columns from 0, its entity column first: a saved order places that column as every
// other, and a column the report hides (the entity column of a combined report) stays hidden wherever it stands.
TEST_F(GridPreparation, FamilyColumnOrderPlacesTheEntityColumnToo) {
    GLOBAL.Rpt.optEntity = false;
    GLOBAL.Rpt.optFamily = true;
    GLOBAL.Rpt.EntityBoxText = "Tarrow Family";
    // The user's moves on screen, saved as the report window saves them.
    Run();
    EXPECT_EQ(Headings(), (QStringList{"Entity", "Payee", "Category", "Amount"}));
    int errorShown = 0;
    Grid().moveColumn(1, 4);  // the entity column to the end
    Grid().moveColumn(3, 1);  // then the amount to the front
    WriteColOrder(errorShown);
    EXPECT_EQ(ReadReportSetting("ColOrder"), "3 1 2 0");
    Run();
    EXPECT_EQ(Headings(), (QStringList{"Amount", "Payee", "Category", "Entity"}));

    const struct {
        const char* order;
        bool entityHidden;  // the engine hides its entity column
        QStringList headings;
        const char* box;
    } cases[] = {
        {" 0 2 1 3", true, {"Entity", "Category", "Payee", "Amount"}, nullptr},
        {" 2 0 3 1", true, {"Category", "Entity", "Amount", "Payee"}, nullptr},
        {" 1 2 0 3", false, {"Payee", "Category", "Entity", "Amount"}, nullptr},
        // Fewer fields: the columns not named follow in their own order and show.
        {" 2", true, {"Category", "Entity", "Payee", "Amount"}, nullptr},
        // Key 4 would be the fifth column: the box names the key as saved; a blank field or a word names none.
        {" 0 1 2 4", false, {"Entity", "Payee", "Category", "Amount"},
         "New column position ( 4) exceeds number of columns ( 4) for Column ( 4) Amount"},
        {" 3 x", false, {"Amount", "Entity", "Payee", "Category"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        Write("ColOrder", c.order);
        ui->clearShown();
        ClearReportGrid();
        testengine::TestEngine engine;
        engine.Run("Tarrow");
        if (c.entityHidden) HideColumn(1);
        FinishReportGrid();
        EXPECT_EQ(Headings(), c.headings);
        const int entity = Grid().colIndex("0");
        // Named by the order, the entity column keeps the engine's state; not named, it shows.
        const bool named = QString::fromLatin1(c.order).split(' ').contains("0");
        EXPECT_EQ(platform::FlexIsColumnHidden(Grid(), entity), c.entityHidden && named);
        for (int col = 1; col < Grid().cols(); ++col) {
            if (col != entity) { EXPECT_FALSE(platform::FlexIsColumnHidden(Grid(), col)) << col; }
        }
        if (c.box) {
            ASSERT_EQ(ui->shown().size(), 1);
            EXPECT_EQ(ui->shown()[0].text, c.box);
        } else {
            EXPECT_TRUE(ui->shown().isEmpty());
        }
    }
}


// Totals chosen with Data | Totals (a break on the category, the amount totalled) and the same report run again with
// them: the second run shows the same lines as the dialog made, without a group of its own for the spacer line.
TEST_F(GridPreparation, TotalsChosenInTheDialogAreTheSameInTheNextRun) {
    Run();
    int errorShown = 0;
    SetBreakColumn(2);
    SetTotalColumn(3);
    WriteShowTotalsSetting(1, errorShown);
    WriteColTotalBrkSetting("010", errorShown);
    WriteColTotalAmtSetting("001", errorShown);
    GLOBAL.Rpt.ShowTotals = true;
    RemoveBlankRows(1, Grid().rows());  // as the dialog's Total does
    ApplyShowTotals();
    const QStringList categories = Column(2), amounts = Column(3);
    EXPECT_FALSE(categories.contains("Total ")) << categories.join('|').toStdString();
    Run();
    EXPECT_EQ(Column(2), categories);
    EXPECT_EQ(Column(3), amounts);
}

// Move Amounts on a grid of every kind of cell: a right-aligned text of a double column gets one blank after it,
// an amount written in the column's format (kept as written where the column has none), a text that is no number
// ("11.0%", "--", "N/A") as it is; blanks, left-aligned cells, other columns and the heading row are left alone.
TEST(MoveAmounts, FormatsAmountsAndKeepsEveryOtherText) {
    auto& g = Grid();
    g.clear(8, 4);
    g.setFixedRows(1);
    for (int c : {1, 2}) {
        g.setColDataType(c, platform::TypeDouble);
        g.setColAlignment(c, platform::AlignRightCenter);
    }
    g.setColFormat(1, "#,##0.00");
    g.setColAlignment(3, platform::AlignRightCenter);  // a text column
    const struct {
        const char* formatted;  // column 1, "#,##0.00"
        const char* plain;      // column 2, no format
        const char* wanted1;
        const char* wanted2;
    } rows[] = {
        {"Amount", "Amount", "Amount", "Amount"},  // the heading row
        {"1234.5", "1,234", "1,234.50 ", "1,234 "},
        {"(7.25)", "-7", "-7.25 ", "-7 "},
        {"11.0%", "-100.0%", "11.0% ", "-100.0% "},
        {"--", "N/A", "-- ", "N/A "},
        {"", "   ", "", "   "},
        {"0", ".00", "0.00 ", ".00 "},
        {"12", "12", "12", "12 "},  // row 7's first cell is left-aligned
    };
    for (int r = 0; r < 8; ++r) {
        g.setText(r, 1, rows[r].formatted);
        g.setText(r, 2, rows[r].plain);
        g.setText(r, 3, "5");
    }
    g.setAlignment(7, 1, platform::AlignLeftCenter);
    MoveAmountsLeft();
    for (int r = 0; r < 8; ++r) {
        EXPECT_EQ(g.text(r, 1), rows[r].wanted1) << r;
        EXPECT_EQ(g.text(r, 2), rows[r].wanted2) << r;
        EXPECT_EQ(g.text(r, 3), "5") << r;
    }
    g.clear(0, 0);
}

// A report that shows its totals without a saved choice (the investment reports), sorted with Sort Report by the
// amount, largest first, right after its run: the totals are taken out, the lines sorted and the totals made again,
// each group's total after its lines and the Grand Total last. The sort kept for the next run gives the same report,
// not a Grand Total sorted to the top by its amount (1,030.50, the largest).
TEST_F(GridPreparation, ASortKeptForTheNextRunKeepsTheTotalsARunShowsLast) {
    auto runWithTotals = [] {
        ClearReportGrid();
        testengine::TestEngine engine;
        engine.Run("Tarrow");
        GLOBAL.Rpt.ShowTotals = true;  // as the run's end does for a report that shows its totals
        ApplyShowTotals();
        FinishReportGrid();
        GLOBAL.Rpt.ShowTotals = true;
    };
    runWithTotals();
    // The lines that show something, as "payee|category|amount".
    auto lines = [] {
        QStringList out;
        for (int r = 1; r < Grid().rows(); ++r) {
            QStringList texts;
            for (int c = 1; c <= 3; ++c) texts << Grid().displayText(r, c).trimmed();
            if (!texts.join(QString()).isEmpty()) out << texts.join('|');
        }
        return out;
    };
    output::ApplySort({output::SortPickNone, output::SortPickNone, output::SortPickDescending});
    const QStringList sorted = lines();
    ASSERT_FALSE(sorted.isEmpty());
    EXPECT_EQ(sorted.last(), "Grand Total||1,030.50") << sorted.join('\n').toStdString();
    EXPECT_EQ(ReadReportSetting("ColSort"), "00D");

    runWithTotals();
    EXPECT_EQ(lines(), sorted);
}
