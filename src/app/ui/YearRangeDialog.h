#pragma once
// The Year Range dialog: a from-year and a to-year box; O&K checks both years and their order.
#include "app/ui/RangeDialog.h"

class YearRangeDialog : public RangeDialog {
    Q_OBJECT
public:
    explicit YearRangeDialog(QWidget* parent = nullptr);
    void OkClicked() override;

    std::array<QPushButton*, 4> cmdYearRange{};  // 1 O&K, 2 Cancel, 3 Help

protected:
    bool DialogKey(QKeyEvent* event, QObject* from) override;
};

namespace app {
bool ChooseYearRange(int& fromYear, int& toYear);
// "&Year Range (99 - 00)..."
QString YearRangeCaption(int fromYear, int toYear);
}  // namespace app
