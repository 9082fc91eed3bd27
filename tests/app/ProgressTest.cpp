// The progress window driven by a loop: updates only on a changed percent, clamping, cancel, and the error boxes.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "app/Progress.h"
#include "app/ui/ProgressDialog.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

using platform::RecordedProgressWindow;

namespace {
// Gives null when no window is open or when it is not a recording one. It asks anew on each call,
// because a cancel can remove the window between two checks.
RecordedProgressWindow* recorded() {
    return dynamic_cast<RecordedProgressWindow*>(app::CurrentProgressWindow());
}
}  // namespace

TEST(Progress, UpdatesOnlyWhenThePercentChangesAndClampsIt) {
    ScopedScriptedUi ui;
    // The last percent is kept outside the window, so it has to be reset for the test to start
    // from 0.
    app::ResetProgressForTests();
    app::ShowReportProgress(QStringLiteral("Smith & Jones"), QStringLiteral("Balance Sheet"));
    ASSERT_NE(recorded(), nullptr);
    EXPECT_EQ(recorded()->caption(), QStringLiteral("Creating Report"));
    EXPECT_EQ(recorded()->line(0), QStringLiteral("Smith && Jones"));  // shown literally
    EXPECT_TRUE(recorded()->shown());

    // Starts as true, so the false below proves that UpdateProgress writes abort even when the
    // percent has not changed.
    bool abort = true;
    int16_t percent = 0;  // equals LastPercent at start: nothing happens
    app::UpdateProgress(QStringLiteral("1 of 3 Accounts"), percent, abort);
    EXPECT_FALSE(abort);
    EXPECT_EQ(recorded()->line(2), QString());

    // The percent is clamped and written back to the caller, while the label keeps the number
    // passed in: 120 gives 100 and a bar of 100, but the label " 120%". The blank in front stands
    // where a minus sign would be.
    const struct { int16_t in; int16_t out; const char* label; int bar; } cases[] = {
        {42, 42, " 42%", 42}, {120, 100, " 120%", 100}, {-5, 0, "-5%", 0}};
    for (const auto& k : cases) {
        percent = k.in;
        app::UpdateProgress(QStringLiteral("item"), percent, abort);
        EXPECT_EQ(percent, k.out);
        EXPECT_EQ(recorded()->line(3), QString::fromLatin1(k.label));
        EXPECT_EQ(recorded()->bar(), k.bar);
    }
    // The same percent again: no label changes and a cancel is not noticed yet.
    recorded()->cancel();
    // The last case, -5, was clamped to 0, so 0 now counts as unchanged.
    percent = 0;
    app::UpdateProgress(QStringLiteral("other item"), percent, abort);
    EXPECT_FALSE(abort);
    EXPECT_EQ(recorded()->line(2), QStringLiteral("item"));
    // A new percent notices the cancel: abort, and the window is gone.
    percent = 50;
    app::UpdateProgress(QStringLiteral("next"), percent, abort);
    EXPECT_TRUE(abort);
    EXPECT_EQ(app::CurrentProgressWindow(), nullptr);
}

TEST(Progress, AbortProgressReportsACancelWithoutAPercent) {
    ScopedScriptedUi ui;
    app::ResetProgressForTests();
    app::ShowProgress(QStringLiteral("Deleting"), QStringLiteral("a"), QStringLiteral("b"));
    bool abort = true;
    // Needs no percent, so a loop that cannot tell its progress can still notice a cancel.
    app::AbortProgress(abort);
    EXPECT_FALSE(abort);
    recorded()->cancel();
    app::AbortProgress(abort);
    EXPECT_TRUE(abort);
    EXPECT_EQ(app::CurrentProgressWindow(), nullptr);
    // A new window starts without the mark.
    app::ShowProgress(QStringLiteral("Deleting"), QStringLiteral("a"), QStringLiteral("b"));
    app::AbortProgress(abort);
    EXPECT_FALSE(abort);
    // No cancel closed this window, so the test does it, leaving none open for the next one.
    app::CloseProgress();
}

TEST(Progress, CountTextAndStatusBarSetting) {
    TempFolders folders;
    EXPECT_EQ(app::CountText(0), QStringLiteral("No"));
    EXPECT_EQ(app::CountText(12), QStringLiteral("12"));
    // Nothing is saved yet, so the default "1" decides.
    EXPECT_TRUE(app::ReadStatusBarSetting(QStringLiteral("Report"), QStringLiteral("1")));
    app::SaveStatusBarSetting(QStringLiteral("Report"), false);
    // The default passed is still "1", so false can come only from the saved setting.
    EXPECT_FALSE(app::ReadStatusBarSetting(QStringLiteral("Report"), QStringLiteral("1")));
    EXPECT_TRUE(TempFolders::read(folders.inWindows(QStringLiteral("QXWIN.INI"))).contains("StatusBar=0"));
}

TEST(ProgressWindowOnScreen, EscapeActsAsCancelAndAmpersandsShowOnce) {
    ProgressDialog window;
    window.setLine(0, QStringLiteral("Smith && Jones"));
    window.showModeless();
    EXPECT_EQ(window.lblProgress[0]->text(), QStringLiteral("Smith & Jones"));
    EXPECT_FALSE(window.cancelMark());
    PressKey(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.cancelMark());
    // The button goes disabled together with the mark, and clearCancelMark enables it again.
    EXPECT_FALSE(window.cmdCancel->isEnabled());  // a second press does nothing
    window.clearCancelMark();
    EXPECT_TRUE(window.cmdCancel->isEnabled());
    window.setBar(130);
    EXPECT_EQ(window.barProgress->value(), 100);
    // The mark was cleared above, so finding it set afterwards shows that closing the window
    // counts as a cancel too.
    window.close();
    EXPECT_TRUE(window.cancelMark());
}
