#pragma once
// The Period Range dialog: a From and a To list of fiscal months, each with its year box. O&K checks the years,
// their order and, within one year, the months' order on the fiscal calendar.
#include <QDialog>
#include <array>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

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

    QGroupBox* fraMthFrom;
    QGroupBox* fraMthTo;
    std::array<QComboBox*, 3> cboYear{};          // 1 From, 2 To
    std::array<QRadioButton*, 14> optMthFrom{};  // 1..13
    std::array<QRadioButton*, 14> optMthTo{};
    std::array<QPushButton*, 4> cmdPeriodRange{};  // 1 O&K, 2 Cancel, 3 Help
    int activeList = 0;
    bool confirmed = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    bool saved_ = false;
};

namespace PeriodRangeBas {
// Shows the dialog for the range; True with the chosen range when the user confirmed.
bool ShowPeriodRangeDialog(int& fromMonth, int& fromYear, int& toMonth, int& toYear, const QString& names);
}  // namespace PeriodRangeBas
