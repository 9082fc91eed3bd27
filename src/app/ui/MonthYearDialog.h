#pragma once
// The Month & Year dialog: one fiscal month and a from-year and to-year box; O&K checks the years and their order.
#include "app/ui/RangeDialog.h"

class MonthYearDialog : public RangeDialog {
    Q_OBJECT
public:
    explicit MonthYearDialog(const QString& names, QWidget* parent = nullptr);
    int ChosenMonth() const;
    void OkClicked() override;

    std::array<QRadioButton*, 14> optMth{};
    std::array<QPushButton*, 4> cmdMonthYear{};  // 1 O&K, 2 Cancel, 3 Help

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool DialogKey(QKeyEvent* event, QObject* from) override;
};

namespace app {
bool ChooseMonthYear(int& month, int& fromYear, int& toYear, const QString& names);
}  // namespace app
