#pragma once
// Steps a tab control by whole tabs, wrapping at both ends (Page Down / Page Up in tabbed dialogs).
#include <cstdint>

class QTabWidget;

namespace app {
void StepTab(QTabWidget* tabs, int16_t step);
}  // namespace app
