#pragma once
// "Format Cells": font, style, size, alignment, underline and colours for the selected cells of the report grid
// (mode 1) or for the heading cells of the selected columns (mode 2, caption "Format Column Header"). The font name
// and size belong to the whole grid: they are applied when the whole grid is selected, which also stores the
// report's body font.
#include <QDialog>

class QComboBox;
class QFontComboBox;
class QListWidget;
class QPushButton;
class QSpinBox;

class FormatCellsDialog : public QDialog {
    Q_OBJECT
public:
    // tag: the Format menu's tag, "Cells" or "Column Header"
    explicit FormatCellsDialog(const QString& tag, QWidget* parent = nullptr);
    int mode = 1;
    QFontComboBox* cboFont = nullptr;       // txtFmtCells(1) / lstFmtCells(1)
    QComboBox* cboStyle = nullptr;          // lstFmtCells(2)
    QSpinBox* txtSize = nullptr;            // txtFmtCells(3)
    QComboBox* cboAlignment = nullptr;      // lstFmtCells(4)
    QComboBox* cboUnderline = nullptr;      // lstFmtCells(5)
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
    // The choices applied to the report grid's selection.
    void ApplyToGrid();
};
