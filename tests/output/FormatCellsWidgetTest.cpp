// Format Cells on a report setup font: the chosen attributes go onto the setup dialog's sample label, an empty
// size keeps the font's size, and the header and footer fonts take no background colour.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSet>
#include <QTest>
#include <QLabel>
#include <QPushButton>
#include <QFontDatabase>
#include <QFontInfo>

#include "output/ui/FormatCellsDialog.h"
#include "output/ui/ReportFontSample.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"
#include "support/TempFolders.h"

TEST(FormatCellsSetupFont, EmptySizeKeepsTheSizeAndHeadingFontsTakeNoBackground) {
    TempFolders folders;
    QLabel body;
    output::ReportFont font;
    font.name = "Arial";
    font.size = 11;
    font.bold = true;
    ShowSetupFont(&body, font);
    FormatCellsDialog dialog(0, &body, "Body Font");
    EXPECT_EQ(dialog.windowTitle(), "Set Body Font");
    EXPECT_EQ(dialog.mode, output::TargetSetupFont);
    EXPECT_FALSE(dialog.cboAlignment->isEnabled());
    EXPECT_FALSE(dialog.cboUnderline->isEnabled());
    // Their labels with them.
    auto* form = qobject_cast<QFormLayout*>(dialog.layout());
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->labelForField(dialog.cboAlignment)->isEnabled());
    EXPECT_FALSE(form->labelForField(dialog.cboUnderline)->isEnabled());
    EXPECT_TRUE(form->labelForField(dialog.cboStyle)->isEnabled());
    EXPECT_TRUE(dialog.cmdBackColor->isEnabled());
    EXPECT_EQ(dialog.txtSize->currentText(), "11");
    EXPECT_EQ(dialog.cboStyle->currentText(), "Bold");
    QStringList styles;
    for (int i = 0; i < dialog.cboStyle->count(); ++i) styles << dialog.cboStyle->itemText(i);
    EXPECT_EQ(styles, QStringList({"Regular", "Italic", "Bold", "Bold Italic"}));  // spelt right
    // The controls carry the names the scripted UI clicks by.
    EXPECT_EQ(dialog.findChild<QPushButton*>("cmdFmtCells1"), dialog.cmdApply);
    EXPECT_EQ(dialog.findChild<QPushButton*>("cmdFmtCells2"), dialog.cmdOK);
    EXPECT_EQ(dialog.findChild<QPushButton*>("cmdFmtCells6"), dialog.cmdBackColor);
    EXPECT_EQ(dialog.findChild<QComboBox*>("lstFmtCells3"), dialog.txtSize);
    EXPECT_EQ(dialog.cboAlignment->objectName(), "lstFmtCells4");
    EXPECT_EQ(dialog.cboAlignment->toolTip(), "Set Alignment");  // spelt right, as the other tips are
    // The sample sits in its own "Sample" frame.
    auto* sampleFrame = qobject_cast<QGroupBox*>(dialog.lblSample->parentWidget());
    ASSERT_NE(sampleFrame, nullptr);
    EXPECT_EQ(sampleFrame->title(), "Sample");
    dialog.txtSize->setCurrentText("");  // the size box emptied
    dialog.cboStyle->setCurrentText("Italic");
    dialog.cmdApply->click();
    const output::ReportFont after = GetSetupFont(&body);
    EXPECT_EQ(after.size, 11);
    EXPECT_FALSE(after.bold);
    EXPECT_TRUE(after.italic);

    QLabel header;
    ShowSetupFont(&header, font);
    FormatCellsDialog headerDialog(1, &header, "Header Font");
    EXPECT_FALSE(headerDialog.cmdBackColor->isEnabled());
}

// The size box: a list of the usual sizes under a box of at most three digits; 1 to 99 size the sample, 100 and more
// leave the sample's size but are applied all the same.
TEST(FormatCellsSetupFont, TheSizeListAndTheSizesTheBoxTakes) {
    TempFolders folders;
    QLabel body;
    output::ReportFont font;
    font.name = "DejaVu Sans";
    font.size = 10;
    ShowSetupFont(&body, font);
    FormatCellsDialog dialog(0, &body, "Body Font");
    EXPECT_EQ(FormatCellsDialog::FontSizes(),
              QStringList({"6", "7", "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36",
                           "48", "60", "72"}));
    EXPECT_EQ(dialog.txtSize->count(), 19);
    const struct {
        const char* typed;
        int chosen;     // what Apply takes (0: the size is left)
        int samplePts;  // the sample's size after typing
    } cases[] = {{"1", 1, 1}, {"14", 14, 14}, {"99", 99, 99}, {"100", 100, 10}, {"120", 120, 10}, {"", 0, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        dialog.txtSize->setCurrentText("10");
        dialog.txtSize->setCurrentText(c.typed);
        EXPECT_EQ(dialog.ChosenSize(), c.chosen);
        EXPECT_EQ(dialog.lblSample->font().pointSize(), c.samplePts);
    }
    // At most three digits.
    dialog.txtSize->setCurrentText("");
    QTest::keyClicks(dialog.txtSize->lineEdit(), "12345");
    EXPECT_EQ(dialog.txtSize->currentText(), "123");
    dialog.txtSize->setCurrentText("120");
    dialog.cmdApply->click();
    EXPECT_EQ(GetSetupFont(&body).size, 120);  // applied, though the sample could not show it
}

// Typed keys stay as typed: 1, 2, 3 and 4 are not completed to the list's 10, 20, 36 and 48, and a typed 1 applies
// 1 point.
TEST(FormatCellsSetupFont, ATypedSizeIsNotCompletedFromTheList) {
    TempFolders folders;
    QLabel body;
    output::ReportFont font;
    font.name = "DejaVu Sans";
    font.size = 10;
    ShowSetupFont(&body, font);
    FormatCellsDialog dialog(0, &body, "Body Font");
    dialog.show();
    for (const QString typed : {"1", "2", "3", "4", "20"}) {
        SCOPED_TRACE(typed.toStdString());
        dialog.txtSize->setFocus();
        dialog.txtSize->lineEdit()->selectAll();
        QTest::keyClick(dialog.txtSize->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(dialog.txtSize->lineEdit(), typed);
        EXPECT_EQ(dialog.txtSize->currentText(), typed);
        EXPECT_EQ(dialog.ChosenSize(), typed.toInt());
    }
    dialog.txtSize->lineEdit()->selectAll();
    QTest::keyClick(dialog.txtSize->lineEdit(), Qt::Key_Delete);
    QTest::keyClicks(dialog.txtSize->lineEdit(), "1");
    dialog.cmdApply->click();
    EXPECT_EQ(GetSetupFont(&body).size, 1);
}

// The font list holds each family once, and a font the system lacks is shown with the family it is drawn in, while
// the cells keep the name they have.
TEST(FormatCellsCells, TheFontBoxTheFamiliesAndTheSampleInTheColumnsFormat) {
    TempFolders folders;
    auto& g = report::Grid();
    g.clear(3, 3);
    g.setText(0, 1, "Amount");
    g.setText(1, 1, "29040");
    g.setColFormat(1, "#,##0.00");
    g.setCurrentCell(1, 1);
    g.select(1, 1, 1, 1);
    FormatCellsDialog dialog("Cells");
    EXPECT_EQ(dialog.lblSample->text(), g.displayText(1, 1));
    EXPECT_EQ(dialog.lblSample->text(), "29,040.00");
    QStringList names;
    for (int i = 0; i < dialog.cboFont->count(); ++i) names << dialog.cboFont->itemText(i);
    EXPECT_EQ(names.size(), QSet<QString>(names.begin(), names.end()).size()) << names.join(", ").toStdString();
    for (const QString& n : names) EXPECT_FALSE(n.endsWith("]")) << n.toStdString();  // no foundry
    // The grid font (Arial) is chosen; where the system lacks it, its entry says what draws it.
    ASSERT_GE(dialog.cboFont->currentIndex(), 0);
    EXPECT_EQ(dialog.ChosenFontName(), g.cellFontName(1, 1));
    const QString used = QFontInfo(QFont(g.cellFontName(1, 1))).family();
    if (used != g.cellFontName(1, 1)) {
        EXPECT_EQ(dialog.cboFont->currentText(), g.cellFontName(1, 1) + " (" + used + ")");
    }
    // Applying without a font change keeps the cells' font name.
    dialog.cmdApply->click();
    EXPECT_EQ(g.cellFontName(1, 1), "Arial");

    // A coloured heading row: the sample shows its colour, and no background can be picked for it.
    g.setBackColor(0, 1, 0x00FFFF);
    g.setCurrentCell(0, 1);
    g.select(0, 1, 0, 2);
    FormatCellsDialog heading("Column Header");
    EXPECT_EQ(heading.windowTitle(), "Format Column Header");
    EXPECT_EQ(heading.lblSample->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0x00));
    EXPECT_FALSE(heading.cmdBackColor->isEnabled());  // the heading row takes the grid's heading colour
}

// A number aligned by the grid's general rule shows to the right, and Format Cells says "Right": OK with only the size
// changed (typed into the size box) leaves the cell's alignment as it was. A text under the general rule reads
// "Left"; a general number beside one aligned right is "Right" alike; a list the user changes is applied.
TEST(FormatCellsCells, TheCellsOwnAlignmentIsShownAndOnlyWhatChangedIsApplied) {
    TempFolders folders;
    auto& g = report::Grid();
    g.clear(3, 3);
    g.setText(0, 1, "Credit");
    g.setText(1, 1, "31,697.20");
    g.setText(1, 2, "Grand Total");
    g.setText(2, 1, "1,000.00");
    g.setAlignment(2, 1, platform::AlignRightCenter);
    ASSERT_EQ(g.alignment(1, 1), platform::AlignGeneral);
    struct Case {
        int row, col, rowSel, colSel;
        const char* shown;
    };
    for (const Case& c : {Case{1, 1, 1, 1, "Right"}, Case{1, 2, 1, 2, "Left"}, Case{1, 1, 2, 1, "Right"}}) {
        SCOPED_TRACE(c.shown);
        g.setCurrentCell(c.row, c.col);
        g.select(c.row, c.col, c.rowSel, c.colSel);
        FormatCellsDialog dialog("Cells");
        EXPECT_EQ(dialog.cboAlignment->currentText(), c.shown);
    }
    g.setCurrentCell(1, 1);
    g.select(1, 1, 1, 1);
    {
        FormatCellsDialog dialog("Cells");
        dialog.txtSize->setFocus();
        dialog.txtSize->lineEdit()->selectAll();
        QTest::keyClicks(dialog.txtSize, "14");
        dialog.cmdOK->click();
    }
    EXPECT_EQ(g.alignment(1, 1), platform::AlignGeneral);
    EXPECT_EQ(g.cellFontSize(1, 1), 14);
    {
        FormatCellsDialog dialog("Cells");
        dialog.cboAlignment->setCurrentIndex(output::AlignCenter);
        dialog.cmdOK->click();
    }
    EXPECT_EQ(g.alignment(1, 1), platform::AlignCenterTop);
    EXPECT_EQ(g.cellFontSize(1, 1), 14);
}
