#pragma once
// The Year Range dialog: a from-year and a to-year box; O&K checks both years and their order.
#include <QDialog>
#include <array>

class QComboBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QScrollBar;
class YearBox;

class frmYearRange : public QDialog {
    Q_OBJECT
public:
    explicit frmYearRange(QWidget* parent = nullptr);
    bool CheckYearBox(int i);
    bool CheckYearOrder();
    void OkClicked();
    void Help();

    std::array<QLabel*, 3> lblYear{};
    std::array<QComboBox*, 3> cboYear{};        // 1 from, 2 to
    std::array<QScrollBar*, 3> vsbYear{};
    std::array<YearBox*, 3> yearBox{};
    std::array<QPushButton*, 4> cmdYearRange{};  // 1 O&K, 2 Cancel, 3 Help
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

namespace YearRangeBas {
bool ChooseYearRange(int& fromYear, int& toYear);
// "&Year Range (99 - 00)..."
QString YearRangeCaption(int fromYear, int toYear);
}  // namespace YearRangeBas
