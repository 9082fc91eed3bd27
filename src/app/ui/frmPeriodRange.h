#pragma once
// The Period Range dialog: a From and a To list of fiscal months, each with its year box. O&K checks the years,
// their order and, within one year, the months' order on the fiscal calendar.
#include <QDialog>
#include <array>

class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class YearBox;

class frmPeriodRange : public QDialog {
    Q_OBJECT
public:
    explicit frmPeriodRange(const QString& names, QWidget* parent = nullptr);

    void SetRange(int fromMonth, int fromYear, int toMonth, int toYear);
    int ChosenMonth(int list) const;  // list 1 From, 2 To; 0 when none chosen
    // The year box rule on leaving and on O&K; an invalid year shows "Invalid year:" and keeps the focus.
    bool CheckYearBox(int i);
    bool CheckYearOrder();
    // Keeps From before To within one year; with adjust the other list follows the active one, without it the
    // result says whether the order holds.
    bool SyncPeriodRange(bool adjust);
    void OkClicked();
    void Help();

    QGroupBox* fraMthFrom;
    QGroupBox* fraMthTo;
    std::array<QLabel*, 3> lblYear{};
    std::array<QComboBox*, 3> cboYear{};          // 1 From, 2 To
    std::array<QScrollBar*, 3> vsbYear{};
    std::array<YearBox*, 3> yearBox{};
    std::array<QRadioButton*, 14> optMthFrom{};  // 1..13
    std::array<QRadioButton*, 14> optMthTo{};
    std::array<QPushButton*, 4> cmdPeriodRange{};  // 1 O&K, 2 Cancel, 3 Help
    int activeList = 0;
    bool confirmed = false;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    // The dialog's keys (the key table of the range dialogs); True when the key was used.
    bool DialogKey(QKeyEvent* event, QObject* from);
    void FocusActive(int month);
    const std::array<QRadioButton*, 14>& list(int which) const { return which == 2 ? optMthTo : optMthFrom; }
    bool saved_ = false;
};

namespace PeriodRangeBas {
// Shows the dialog for the range; True with the chosen range when the user confirmed.
bool ShowPeriodRangeDialog(int& fromMonth, int& fromYear, int& toMonth, int& toYear, const QString& names);
}  // namespace PeriodRangeBas
