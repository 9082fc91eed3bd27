/*
 * Drives one shared progress window for long loops, created on first use and destroyed on close or
 * cancel. A loop calls ShowProgress, then UpdateProgress or AbortProgress for its items; both let
 * events run, read the window's cancel mark and, when it is set, close the window before reporting
 * the abort. The last percent and the two off switches outlive the window, so they carry over from
 * one loop to the next. The window calls run as steps under an error box that names the routine.
 * Small helpers for counts and the status-bar setting stand beside this.
 */
#include "app/Progress.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "app/Hourglass.h"
#include "app/MainSettingsFile.h"
#include "app/StringHelpers.h"
#include "app/SystemServices.h"
#include "platform/ErrorBox.h"
#include "platform/UiService.h"

namespace app {
namespace {

std::unique_ptr<platform::ProgressWindow> g_window;
ProgressState g_state;

// Creates the window on demand, so steps that write to it also work after a close. Code that must
// not reopen it tests g_window instead.
platform::ProgressWindow& window() {
    if (!g_window) g_window = platform::ui().createProgressWindow();
    return *g_window;
}

QString phaseContext(const char* routine, const QString& phase) {
    return QStringLiteral("In ") + QLatin1String(routine) + QStringLiteral(" during phase ") + phase;
}

// Runs the routine's steps under its error box; the box names the phase letter of the failing step.
class PhasedSteps {
public:
    // The error text is built when a step fails, so it reads the phase_ of that moment. The lambda
    // keeps this and the bare routine pointer: the object must stay where it is, and the name must
    // outlive it, as a literal does.
    explicit PhasedSteps(const char* routine)
        : run_([this, routine](const platform::RuntimeError& e) {
              return platform::StandardErrorText(e.number(), e.description(), phaseContext(routine, phase_));
          }) {}
    void step(const char* letter, const std::function<void()>& body) {
        phase_ = QLatin1String(letter);
        run_.step(body);
    }
    void setPhase(const char* letter) { phase_ = QLatin1String(letter); }
    platform::StepRunner& runner() { return run_; }

private:
    QString phase_;
    platform::StepRunner run_;
};

}  // namespace

ProgressState& State() { return g_state; }

platform::ProgressWindow* CurrentProgressWindow() { return g_window.get(); }

void ShowProgress(const QString& caption, const QString& line1, const QString& line2) {
    PhasedSteps steps("Show Progress");
    steps.step("A", [&] { window().setCaption(caption); });
    steps.step("B", [&] { window().setLine(0, app::EscapeAmpersands(line1)); });
    steps.step("C", [&] { window().setLine(1, app::EscapeAmpersands(line2)); });
    steps.step("D", [&] {
        // Without this, a cancel left over from an earlier use of the same window would end the
        // new loop at its first check.
        window().clearCancelMark();
        window().showModeless();
    });
    steps.step("E", [&] { window().repaintNow(); });
}

void ShowReportProgress(const QString& line1, const QString& line2) {
    ShowProgress(QStringLiteral("Creating Report"), line1, line2);
}

void UpdateProgress(const QString& itemText, int16_t& percent, bool& abort) {
    abort = false;
    if (g_state.UpdatesOff) return;
    // LastPercent starts at 0, so a first call with 0 does nothing, and ten items that all give 37
    // cost one update.
    if (percent == g_state.LastPercent) return;  // nothing changed: no repaint, no events, no cancel check
    PhasedSteps steps("Update Progress");
    steps.runner().onAbort([] { g_state.UpdatesOff = true; });
    steps.step("A", [&] { window().setLine(2, app::EscapeAmpersands(itemText)); });
    steps.step("B", [&] { window().repaintNow(); });
    steps.step("C", [&] { window().setLine(3, platform::SignedNumberText(percent) + QLatin1Char('%')); });
    steps.step("D", [&] { window().repaintNow(); });
    // Writes the clamped value back to the caller: 104 becomes 100 here, after the text line was
    // set from the unclamped number.
    steps.step("E", [&] { percent = static_cast<int16_t>(std::clamp<int>(percent, 0, 100)); });
    steps.step("F", [&] { window().setBar(percent); });
    // A press of Cancel has to be processed here before the next step can see its mark.
    steps.step("G", [&] { app::DoEventsIfInput(); });
    steps.step("H", [&] {
        if (g_window && g_window->cancelMark()) {
            // From here on, a failure is reported under the letter I, apart from the test of the
            // mark.
            steps.setPhase("I");
            CloseProgress();
            abort = true;
        }
    });
    // After Abort, LastPercent keeps its old value; UpdatesOff makes later calls return at the
    // top.
    if (steps.runner().aborted()) return;
    g_state.LastPercent = percent;
}

void AbortProgress(bool& abort) {
    abort = false;
    if (g_state.AbortChecksOff) return;
    platform::StepRunner run([](const platform::RuntimeError& e) {
        return platform::StandardErrorText(e.number(), e.description(), QStringLiteral("In Abort Progress."));
    });
    run.onAbort([] { g_state.AbortChecksOff = true; });
    run.step([] { platform::ui().processEvents(); });
    run.step([&] {
        // The window is tested again because the events just processed may have closed it.
        if (g_window && g_window->cancelMark()) {
            CloseProgress();
            abort = true;
        }
    });
}

void CloseProgress() {
    platform::StepRunner run([](const platform::RuntimeError& e) {
        return platform::StandardErrorText(e.number(), e.description(), QStringLiteral("In Update Progress."));
    });
    run.step([] { g_window.reset(); });
    run.step([] { app::PleaseWaitOff(); });
}

QString CountText(int32_t count) { return count == 0 ? QStringLiteral("No") : QString::number(count); }

void SaveStatusBarSetting(const QString& section, bool shown) {
    app::settings::WriteSuiteIni(section, QStringLiteral("StatusBar"), app::settings::BoolToIniText(shown));
}

bool ReadStatusBarSetting(const QString& section, const QString& defaultText) {
    return app::settings::IniTextToBool(app::settings::ReadSuiteIniDefault(section, QStringLiteral("StatusBar"), defaultText));
}

void ResetProgressForTests() {
    g_window.reset();
    g_state = ProgressState{};
}

}  // namespace app
