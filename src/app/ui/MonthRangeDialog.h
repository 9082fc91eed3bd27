#pragma once
// The Month Range dialog: a From and a To list of fiscal months. The list the user did not touch last follows the
// other, so O&K always closes with From not after To.
#include "app/ui/RangeDialog.h"

class MonthRangeDialog : public MonthListsDialog {
    Q_OBJECT
public:
    explicit MonthRangeDialog(const QString& names, QWidget* parent = nullptr);
    void SyncMonthRange();
    void OkClicked() override;

    std::array<QPushButton*, 4> cmdMthRange{};  // 1 O&K, 2 Cancel, 3 Help

protected:
    void SyncLists() override { SyncMonthRange(); }
    bool DialogKey(QKeyEvent* event, QObject* from) override;
};

namespace app {
// A month outside 1..12 shows as 1. True with the chosen months when the user confirmed.
bool ChooseMonthRange(int& fromMonth, int& toMonth, const QString& names);
// "&Month Range (Jan-Dec)..."
QString MonthRangeCaption(const QString& names, int fromMonth, int toMonth);
}  // namespace app
