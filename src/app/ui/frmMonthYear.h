#pragma once
// The Month & Year dialog: one fiscal month and a from-year and to-year box; O&K checks the years and their order.
#include <QDialog>
#include <array>

class QComboBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class YearBox;

class frmMonthYear : public QDialog {
    Q_OBJECT
public:
    explicit frmMonthYear(const QString& names, QWidget* parent = nullptr);
    int ChosenMonth() const;
    bool CheckYearBox(int i);
    void OkClicked();
    void Help();

    std::array<QLabel*, 3> lblYear{};
    std::array<QComboBox*, 3> cboYear{};
    std::array<QScrollBar*, 3> vsbYear{};
    std::array<YearBox*, 3> yearBox{};
    std::array<QRadioButton*, 14> optMth{};
    std::array<QPushButton*, 4> cmdMonthYear{};  // 1 O&K, 2 Cancel, 3 Help
    bool confirmed = false;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    bool DialogKey(QKeyEvent* event, QObject* from);
    bool saved_ = false;
};

namespace MonthYearBas {
bool ChooseMonthYear(int& month, int& fromYear, int& toYear, const QString& names);
}  // namespace MonthYearBas
