#pragma once
// The Period Range dialog: a From and a To list of fiscal months, each with its year box. O&K checks the years,
// their order and, within one year, the months' order on the fiscal calendar.
#include "app/ui/RangeDialog.h"

class PeriodRangeDialog : public MonthListsDialog {
    Q_OBJECT
public:
    explicit PeriodRangeDialog(const QString& names, QWidget* parent = nullptr);

    void SetRange(int fromMonth, int fromYear, int toMonth, int toYear);
    // Keeps From before To within one year; with adjust the other list follows the active one, without it the
    // result says whether the order holds.
    bool SyncPeriodRange(bool adjust);
    void OkClicked() override;

    std::array<QPushButton*, 4> cmdPeriodRange{};  // 1 O&K, 2 Cancel, 3 Help
    // Under the lists: says which list followed the other when a choice put From after To within one year.
    QLabel* lblRangeNote = nullptr;

protected:
    void SyncLists() override { SyncPeriodRange(true); }
    bool DialogKey(QKeyEvent* event, QObject* from) override;
};

namespace app {
// Shows the dialog for the range; True with the chosen range when the user confirmed.
bool ShowPeriodRangeDialog(int& fromMonth, int& fromYear, int& toMonth, int& toYear, const QString& names);
}  // namespace app
