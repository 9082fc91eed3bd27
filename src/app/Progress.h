#pragma once
// The progress window of long loops (report engines, whole-database operations, upgrade steps). The loop shows it,
// reports each item with a percent, and leaves at once when the user cancelled; the window then is already closed.
#include <QString>
#include <cstdint>

#include "platform/ProgressWindow.h"

namespace app {

// Module state that outlives every window: never reset while the program runs.
struct ProgressState {
    int16_t LastPercent = 0;
    bool UpdatesOff = false;      // Abort chosen in UpdateProgress's error box
    bool AbortChecksOff = false;  // Abort chosen in AbortProgress's error box
};
ProgressState& State();

void ShowProgress(const QString& caption, const QString& line1, const QString& line2);
void ShowReportProgress(const QString& line1, const QString& line2);  // caption "Creating Report"
// percent comes back clamped to 0..100 when the window was updated; abort is True when the user cancelled.
void UpdateProgress(const QString& itemText, int16_t& percent, bool& abort);
// For loops without a percentage: lets events run and reports a cancel.
void AbortProgress(bool& abort);
void CloseProgress();
// The window while it is open (nullptr otherwise): callers may hide its Cancel button, tests press it.
platform::ProgressWindow* CurrentProgressWindow();

// "No" for 0, else the number in plain form.
QString CountText(int32_t count);

// The remembered status-bar setting of a main window (key "StatusBar" of its QXWIN.INI section).
void SaveStatusBarSetting(const QString& section, bool shown);
bool ReadStatusBarSetting(const QString& section, const QString& defaultText);

// Tests: forget the window and the state.
void ResetProgressForTests();

}  // namespace app
