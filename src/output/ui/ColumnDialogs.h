#pragma once
// The column picker dialogs of the Data menu: "Sort Report" (SortColumnsDialog), "Totals" (SubtotalDialog) and
// "Show/Hide Columns" (ShowColumnsDialog), and the report setup's "Set Merged Columns" (MergeColumnsDialog). Each holds a picker table with one column per report column and check boxes
// in its rows; the Sort and Totals rows are exclusive per column.
#include <QDialog>
#include <vector>

class QCheckBox;
class QPushButton;
class QTableWidget;

class ColumnPickerDialog : public QDialog {
    Q_OBJECT
public:
    // rowCaptions: the captions of the check-box rows; exclusive: at most one checked row per column.
    ColumnPickerDialog(const QString& caption, const QStringList& rowCaptions, bool exclusive, QWidget* parent);
    QTableWidget* picker = nullptr;
    bool isChecked(int row, int col) const;  // row 1.., col 1..
    void setChecked(int row, int col, bool on);
    int pickerColumns() const;

protected:
    QPushButton* addButton(const QString& caption);
    void fitToPicker();
    bool exclusive_ = false;

private:
    bool filling_ = false;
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
