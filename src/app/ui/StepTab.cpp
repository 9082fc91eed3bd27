/*
 * Adds a signed step to the current tab's index; past either end it lands on the opposite end tab,
 * whatever the overshoot.
 */
#include "app/ui/StepTab.h"

#include <QTabWidget>

namespace app {

void StepTab(QTabWidget* tabs, int16_t step) {
    if (!tabs || tabs->count() == 0) return;
    int index = tabs->currentIndex() + step;
    if (index < 0) index = tabs->count() - 1;
    else if (index >= tabs->count()) index = 0;
    tabs->setCurrentIndex(index);
}

}  // namespace app
