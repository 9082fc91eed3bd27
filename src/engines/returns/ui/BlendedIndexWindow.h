#pragma once
// The "Blended Indexes" window: add, change, test and delete the user's blended indexes, each a set of weights in
// percent (totalling exactly 100) on the indexes of the benchmark file, with an optional factor and additive per
// index. Opened modally from the return reports' options dialog.
#include <QDate>
#include <QDialog>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

class BlendedIndexWindow : public QDialog {
    Q_OBJECT
public:
    explicit BlendedIndexWindow(QWidget* parent = nullptr);
    static void ShowBlendedIndexes(QWidget* parent = nullptr);
    // A date inside the month before the date's month.
    static QDate PrevMonth(const QDate& date);

    // Grid columns.
    enum { colPercent = 0, colIndex = 1, colFactor = 2, colAdditive = 3, colIndexId = 4 };

    std::vector<QRadioButton*> optAddChg;  // 0 Add, 1 Change
    QLineEdit* txtName = nullptr;
    QComboBox* cboName = nullptr;
    QTableWidget* flexIndex = nullptr;
    std::vector<QLabel*> lblPercent;       // 1..6
    std::vector<QPushButton*> cmdIndex;    // 1..6: Save, Close, Help, Delete, Remaining, Test
    bool bDirty = false;

    void Form_Load();
    void cmdIndex_Click(int index);
    void optAddChg_Click(int index);
    // Loads the blended index of that name into the grid (a click on a combo entry).
    void LoadIndex(const QString& name);
    double PercentAllocated() const;
    // The tip over a grid cell: its text when wider than the column, else what the column takes.
    QString CellTip(int row, int col) const;
    // The check and the save of "Save"; false when a check failed or was cancelled.
    bool SaveIndex();

    // Closing: the placement saved, then unsaved edits asked about ("Save changes?"); false when the window stays.
    bool MayClose();
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setDirty(bool dirty);
    void clearValues();
    void updatePercentPanel();
    void fitGrid();
    bool changeMode() const;
    QString currentName() const;
    double cellNumber(int row, int col) const;
    bool checkAdd();
    bool checkTotal();
    bool writeComponents(const QString& name);
    void testIndex();
    void deleteIndex();
    void remaining();
    bool refuseBracket(const QString& text);
    void addName(const QString& name);
    bool closing_ = false;
    bool loading_ = false;
};
