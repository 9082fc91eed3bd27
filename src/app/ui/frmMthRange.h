#pragma once
// The Month Range dialog: a From and a To list of fiscal months. The list the user did not touch last follows the
// other, so O&K always closes with From not after To.
#include <QDialog>
#include <array>

class QGroupBox;
class QKeyEvent;
class QPushButton;
class QRadioButton;

class frmMthRange : public QDialog {
    Q_OBJECT
public:
    explicit frmMthRange(const QString& names, QWidget* parent = nullptr);
    int ChosenMonth(int list) const;  // 1 From, 2 To
    void SyncMonthRange();
    void OkClicked();
    void Help();

    QGroupBox* fraMthFrom;
    QGroupBox* fraMthTo;
    std::array<QRadioButton*, 14> optMthFrom{};
    std::array<QRadioButton*, 14> optMthTo{};
    std::array<QPushButton*, 4> cmdMthRange{};  // 1 O&K, 2 Cancel, 3 Help
    int activeList = 0;
    bool confirmed = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    // The dialog's keys (the key table of the range dialogs); True when the key was used.
    bool DialogKey(QKeyEvent* event);
    void FocusActive(int month);
    const std::array<QRadioButton*, 14>& list(int which) const { return which == 2 ? optMthTo : optMthFrom; }
    bool saved_ = false;
};

namespace MthRgSelBas {
// A month outside 1..12 shows as 1. True with the chosen months when the user confirmed.
bool ChooseMonthRange(int& fromMonth, int& toMonth, const QString& names);
// "&Month Range (Jan-Dec)..."
QString MonthRangeCaption(const QString& names, int fromMonth, int toMonth);
}  // namespace MthRgSelBas
