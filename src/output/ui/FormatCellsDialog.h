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
    QComboBox* txtSize = nullptr;           // txtFmtCells(3) over lstFmtCells(3): typed or picked; blank leaves it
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
    // What the dialog applies: the lists changed since they were shown (or last applied) and the colours picked.
    output::CellFormatChoice Choice() const;
    // The size in the size box: its number when it is 1 to 99, else 0 (no size chosen). Larger sizes are refused:
    // the sample keeps its size and Apply leaves the cells' sizes.
    int ChosenSize() const;
    // The font name of the font list's choice ("" when none): an entry shows the family the system draws a name
    // it lacks in ("Arial (Liberation Sans)") and keeps the name itself.
    QString ChosenFontName() const;
    // The sizes of the size list.
    static QStringList FontSizes();

private:
    void build();
    void ShowFormat(const output::SelectionFormat& format);
    void selectFont(const QString& name);
    void refreshSample();
    QLabel* setupSample_ = nullptr;
    // The five lists as they stand, and as they were shown or last applied.
    output::CellFormatChoice ListChoices() const;
    output::CellFormatChoice shown_;
};
