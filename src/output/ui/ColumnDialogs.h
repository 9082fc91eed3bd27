#pragma once
// The column picker dialogs of the Data menu: "Sort Report" (SortColumnsDialog), "Totals" (SubtotalDialog) and
// "Show/Hide Columns" (ShowColumnsDialog), and the report setup's "Set Merged Columns" (MergeColumnsDialog). Each
// holds a picker table with one column per report column and check boxes in its rows; a checked cell shows its
// row's caption (not in Show/Hide Columns, whose one row says it). The Sort and Totals rows are exclusive per column.
// Each column is as wide as the widest text it can show (its heading, the widest row caption).
//
// Layout: the window opens as wide as the picker's columns plus 510 twips, within the screen's work area with its
// frame (the picker then scrolls across); the buttons stand
// in a row at the bottom right, 10 pixels from the right edge and apart, 5 pixels above the bottom; a check box
// stands at their top; the picker fills the width (or its columns plus 510 twips when less) and ends a quarter of
// a button's height above them. The window keeps a minimum size that holds the buttons (and the check box).
#include <QDialog>
#include <QStringList>
#include <vector>

class QCheckBox;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

class ColumnPickerDialog : public QDialog {
    Q_OBJECT
public:
    // rowCaptions: the captions of the check-box rows; exclusive: at most one checked row per column.
    ColumnPickerDialog(const QString& caption, const QStringList& rowCaptions, bool exclusive, QWidget* parent);
    QTableWidget* picker = nullptr;
    bool isChecked(int row, int col) const;  // row 1.., col 1..
    void setChecked(int row, int col, bool on);
    int pickerColumns() const;
    // The caption in the picker's corner, over the row captions ("Sort" in the sort dialog).
    QString cornerCaption() const { return corner_; }
    // The smallest size the window keeps.
    QSize minimumLayoutSize() const;

protected:
    QPushButton* addButton(const QString& caption);
    // Names the buttons in the order they were added: stem1, stem2, ...
    void nameButtons(const QString& stem);
    // The check box beside the buttons, and the pixels added to the minimum width.
    void setCheckBox(QCheckBox* check) { check_ = check; }
    void setLayoutRules(int extraWidth, int headingRows) {
        extraWidth_ = extraWidth;
        headingRows_ = headingRows;
    }
    void setCornerCaption(const QString& caption);
    // Whether a checked cell shows its row's caption (on unless turned off before the cells are checked).
    void setCaptionsInCells(bool on) { captionsInCells_ = on; }
    // Leaves out the report's hidden columns (they keep their picks) and names a blank-headed column by its place
    // among the columns the report shows ("Column 6" for the sixth the user sees).
    void showReportColumnsOnly();
    void fitToPicker();
    void layOut();
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool exclusive_ = false;

private:
    int columnsWidth() const;
    void showCaption(QTableWidgetItem* item);
    bool filling_ = false;
    bool captionsInCells_ = true;
    QStringList rowCaptions_;
    std::vector<QPushButton*> buttons_;
    QCheckBox* check_ = nullptr;
    int extraWidth_ = 40;
    int headingRows_ = 4;
    QString corner_;
};

class SortColumnsDialog : public ColumnPickerDialog {
    Q_OBJECT
public:
    explicit SortColumnsDialog(QWidget* parent = nullptr);
    QPushButton* cmdSort = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;
};

class SubtotalDialog : public ColumnPickerDialog {
    Q_OBJECT
public:
    explicit SubtotalDialog(QWidget* parent = nullptr);
    QPushButton* cmdTotal = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;
    QCheckBox* chkShowTotals = nullptr;
};

class ShowColumnsDialog : public ColumnPickerDialog {
    Q_OBJECT
public:
    explicit ShowColumnsDialog(QWidget* parent = nullptr);
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdApply = nullptr;
    QPushButton* cmdHelp = nullptr;
    QCheckBox* chkShowAll = nullptr;
    void UpdateShowAll();

private:
    std::vector<bool> choice() const;
};

class MergeColumnsDialog : public ColumnPickerDialog {
    Q_OBJECT
public:
    explicit MergeColumnsDialog(QWidget* parent = nullptr);
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;
};
