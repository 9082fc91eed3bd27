#pragma once
// "Format Cells": font, style, size, alignment, underline and colours, for one of three targets: the selected cells
// of the report grid (the Format menu tagged "Cells"), the heading row of the selected columns ("Column Header",
// caption "Format Column Header") or one of the report setup's three fonts (its sample label in the Report Setup
// dialog). What the selected cells do not share opens without a choice, and Apply writes only what was chosen, so
// each cell keeps the rest. Applying to the whole grid stores the report's body font.
#include <QDialog>

#include "output/CellFormat.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

class FormatCellsDialog : public QDialog {
    Q_OBJECT
public:
    // tag: the Format menu's tag, "Cells" or "Column Header" (another tag says so in a box and takes the cells)
    explicit FormatCellsDialog(const QString& tag, QWidget* parent = nullptr);
    // A setup font (part 0 body, 1 header, 2 footer) shown on the setup dialog's sample label; frameCaption is the
    // caption of the label's frame ("Body Font", ...).
    FormatCellsDialog(int setupPart, QLabel* sample, const QString& frameCaption, QWidget* parent = nullptr);
    output::FormatTarget mode = output::TargetCells;
    int setupPart = 0;
    QComboBox* cboFont = nullptr;           // txtFmtCells(1) / lstFmtCells(1)
    QComboBox* cboStyle = nullptr;          // lstFmtCells(2)
    QSpinBox* txtSize = nullptr;            // txtFmtCells(3); blank (0) leaves the size
    QComboBox* cboAlignment = nullptr;      // lstFmtCells(4)
    QComboBox* cboUnderline = nullptr;      // lstFmtCells(5)
    QLabel* lblSample = nullptr;
    QPushButton* cmdTextColor = nullptr;
    QPushButton* cmdBackColor = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdApply = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;
    bool textColorPicked = false;
    bool backColorPicked = false;
    int32_t textColor = 0;
    int32_t backColor = 0xFFFFFF;
    // The chosen attributes applied to the target (Apply; OK applies and closes).
    void ApplyToGrid();
    // The dialog's choices as they stand.
    output::CellFormatChoice Choice() const;

private:
    void build();
    void ShowFormat(const output::SelectionFormat& format);
    void refreshSample();
    QLabel* setupSample_ = nullptr;
};
