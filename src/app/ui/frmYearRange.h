#pragma once
// The Year Range dialog: a from-year and a to-year box; O&K checks both years and their order.
#include <QDialog>
#include <array>

class QComboBox;
class QLabel;
class QPushButton;

class frmYearRange : public QDialog {
    Q_OBJECT
public:
    explicit frmYearRange(QWidget* parent = nullptr);
    bool CheckYearBox(int i);
    bool CheckYearOrder();
    void OkClicked();

    std::array<QLabel*, 3> lblYear{};
    std::array<QComboBox*, 3> cboYear{};        // 1 from, 2 to
    std::array<QPushButton*, 4> cmdYearRange{};  // 1 O&K, 2 Cancel, 3 Help
    bool confirmed = false;

protected:
    void done(int result) override;

private:
    bool saved_ = false;
};

namespace YearRangeBas {
bool ChooseYearRange(int& fromYear, int& toYear);
// "&Year Range (99 - 00)..."
QString YearRangeCaption(int fromYear, int toYear);
}  // namespace YearRangeBas
