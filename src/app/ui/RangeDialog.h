#pragma once
// What the four range dialogs (Period Range, Month Range, Month & Year, Year Range) share: the fixed-dialog frame,
// the O&K / Cancel / &Help buttons, the from and to year boxes, the two month lists, help, placement saved once on
// closing, and the routing of keys to the dialog's own key table. Layouts place the controls, in the grouping and
// order of the designed windows (year row, month list, command buttons below), instead of fixed twip positions, so
// that the dialogs still fit under other fonts and screen scales.
#include <QDialog>
#include <array>

class QBoxLayout;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class YearBox;

class RangeDialog : public QDialog {
    Q_OBJECT
public:
    virtual void OkClicked() = 0;
    // Shows the dialog's help page, then gives O&K the focus.
    void Help();
    // The year box rule; an invalid year shows "Invalid year:" and the box keeps the focus.
    bool CheckYearBox(int i);
    bool CheckYearOrder();
    // The year typed in box i (1 from, 2 to).
    int ChosenYear(int i) const;

    // The year boxes 1 from, 2 to (none in the Month Range dialog).
    std::array<QLabel*, 3> lblYear{};
    std::array<QComboBox*, 3> cboYear{};
    std::array<QScrollBar*, 3> vsbYear{};
    std::array<YearBox*, 3> yearBox{};
    bool confirmed = false;

protected:
    RangeDialog(const QString& title, const QString& name, QWidget* parent);

    // Makes O&K, Cancel and &Help (object names <name>_1 to _3) into cmd, wired to OkClicked, reject and Help.
    void AddCommandButtons(std::array<QPushButton*, 4>& cmd, const QString& name, QBoxLayout* into);
    // Makes year box i with its label and spinner into the row; the label's click focuses the box.
    void AddYearBox(int i, const QString& caption, QWidget* parent, QBoxLayout* row);
    // Makes the 13 month options (the 13th only with 13 name fields) into the column; each is watched by the dialog.
    void AddMonthOptions(std::array<QRadioButton*, 14>& options, const QString& names, const QString& name,
                         QWidget* parent, QBoxLayout* column);
    // Placement, bold buttons and focus cues, once the controls stand. The designed size (twips) is the dialog's
    // size, or its layout's least size where the controls need more; a fixed dialog border keeps it at that size.
    void FinishSetup(int widthTwips, int heightTwips);

    // The dialog's key table; True when the key was used. from is the control that had the key.
    virtual bool DialogKey(QKeyEvent* event, QObject* from) = 0;

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool saved_ = false;
};

// A range dialog with a From and a To list of months; the list the user did not touch last follows the other.
class MonthListsDialog : public RangeDialog {
    Q_OBJECT
public:
    int ChosenMonth(int list) const;  // 1 From, 2 To; 0 when none chosen

    QGroupBox* fraMthFrom = nullptr;
    QGroupBox* fraMthTo = nullptr;
    std::array<QRadioButton*, 14> optMthFrom{};  // 1..13
    std::array<QRadioButton*, 14> optMthTo{};
    int activeList = 0;

protected:
    using RangeDialog::RangeDialog;
    // Makes the From or To frame with its month options into the column (a year row goes in before, if any).
    QGroupBox* AddMonthList(int which, QBoxLayout*& column);
    // Keeps From before To after a change in the active list.
    virtual void SyncLists() = 0;
    // Focuses a month of the active list (From while none is active), then keeps From before To.
    void FocusActive(int month);
    // The keys the two lists share (Home, End, month letters, R and T); True when the key was used.
    bool MonthListKey(QKeyEvent* event);
    bool eventFilter(QObject* watched, QEvent* event) override;
    const std::array<QRadioButton*, 14>& list(int which) const { return which == 2 ? optMthTo : optMthFrom; }
};
