// Format Cells on a report setup font: the chosen attributes go onto the setup dialog's sample label, an empty
// size keeps the font's size, and the header and footer fonts take no background colour.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "output/ui/FormatCellsDialog.h"
#include "output/ui/ReportFontSample.h"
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
    EXPECT_TRUE(dialog.cmdBackColor->isEnabled());
    EXPECT_EQ(dialog.txtSize->value(), 11);
    EXPECT_EQ(dialog.cboStyle->currentText(), "Bold");
    dialog.txtSize->setValue(0);  // the size box emptied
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
