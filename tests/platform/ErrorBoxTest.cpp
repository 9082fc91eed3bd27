/*
 * Checks how a failure becomes the text of a box and how the answer to that box steers the steps
 * after it. A step throws a RuntimeError, the runner builds the text from the error and its
 * context, and a scripted interface gives the next prepared answer and records the box. Retry runs
 * the same step again, Ignore goes on to the next, and Abort skips the rest. The script has to be
 * in place before a step fails, and the tests then read the recorded boxes back.
 */
#include <gtest/gtest.h>

#include "app/CommonArea.h"
#include "platform/ErrorBox.h"
#include "support/ScriptedUi.h"

using namespace platform;

namespace {

// A statement that fails the first `failures` times it runs.
struct Flaky {
    int failures;
    // Second in order so that Flaky{1, -5} can set it, while Flaky{2} keeps 91.
    long number = 91;
    int runs = 0;
    void operator()() {
        // Counted before the throw, so failed runs are included: with failures = 2, runs 1 and 2
        // throw and run 3 returns.
        ++runs;
        if (runs <= failures) throw RuntimeError(number, "Object variable or With block variable not set");
    }
};

}  // namespace

TEST(ErrorText, SignedNumberForms) {
    // A number that is not negative has a blank where the minus would stand, which is why the full
    // texts read "Error: 91" but "Error:-5".
    EXPECT_EQ(SignedNumberText(91), " 91");
    EXPECT_EQ(SignedNumberText(0), " 0");
    EXPECT_EQ(SignedNumberText(-5), "-5");
    EXPECT_EQ(StandardErrorText(91, "Object variable not set", "While loading table Payee"),
              "Error: 91 Object variable not set\r\nWhile loading table Payee");
    EXPECT_EQ(StandardErrorText(-5, "Bad", "Starting Orbisk"), "Error:-5 Bad\r\nStarting Orbisk");
    // The short form has no context line; the description takes the second line instead.
    EXPECT_EQ(ShortErrorText(53, "File not found"), "Error: 53\r\nFile not found");
}

TEST(ErrorText, ForeignExceptionsBecomeInvalidProcedureCall) {
    // An exception of another type gets number 5, and its own text "x" is dropped. A RuntimeError,
    // below, keeps both number and description.
    const RuntimeError e = ToRuntimeError(std::make_exception_ptr(std::out_of_range("x")));
    EXPECT_EQ(e.number(), 5);
    EXPECT_EQ(e.description(), "Invalid procedure call");
    const RuntimeError same = ToRuntimeError(std::make_exception_ptr(RuntimeError(-5, "d")));
    EXPECT_EQ(same.number(), -5);
    EXPECT_EQ(same.description(), "d");
}

TEST(StepRunner, RetryRunsTheStepAgainAndAsksAgain) {
    ResetCommonArea();
    ScopedScriptedUi scripted({"Retry", "Retry"});
    StepRunner runner = StepRunner::withContext("While loading table Payee");
    Flaky flaky{2};
    int later = 0;
    // Passed by reference so that the runs are counted in this object, which is read below.
    EXPECT_TRUE(runner.step(std::ref(flaky)));
    EXPECT_TRUE(runner.step([&] { ++later; }));
    EXPECT_EQ(flaky.runs, 3);
    EXPECT_EQ(later, 1);
    ASSERT_EQ(scripted->shown().size(), 2);
    const ShownBox& box = scripted->shown()[1];
    EXPECT_EQ(box.text, "Error: 91 Object variable or With block variable not set\r\nWhile loading table Payee");
    EXPECT_EQ(box.title, GLOBAL.sTitle);
    EXPECT_EQ(box.buttons, (QStringList{"Abort", "Retry", "Ignore"}));
    EXPECT_EQ(box.icon, MB_ICONNONE);
    EXPECT_EQ(box.defaultButton, "Abort");
}

// The one box for routines that decide Abort and Ignore themselves: its answer, its default button, title and icon.
TEST(AskAbortRetryIgnore, AnswersAndBoxForms) {
    ResetCommonArea();
    // The first three rows pair each answer with a different default button, so a result taken
    // from the default would show. The answer "default" takes the default button, here Retry.
    struct Case {
        const char* answer;
        StepRunner::Default defaultButton;
        BoxAnswer expected;
        const char* shownDefault;
    } cases[] = {
        {"Retry", StepRunner::Default::Abort, BoxAnswer::Retry, "Abort"},
        {"Ignore", StepRunner::Default::Retry, BoxAnswer::Ignore, "Retry"},
        {"Abort", StepRunner::Default::Ignore, BoxAnswer::Abort, "Ignore"},
        {"default", StepRunner::Default::Retry, BoxAnswer::Retry, "Retry"},
        {"escape", StepRunner::Default::Abort, BoxAnswer::Abort, "Abort"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        ScopedScriptedUi scripted({c.answer});
        EXPECT_EQ(AskAbortRetryIgnore("The database appears to be busy.", c.defaultButton), c.expected);
        ASSERT_EQ(scripted->shown().size(), 1);
        const ShownBox& box = scripted->shown()[0];
        EXPECT_EQ(box.text, "The database appears to be busy.");
        EXPECT_EQ(box.title, GLOBAL.sTitle);
        EXPECT_EQ(box.buttons, (QStringList{"Abort", "Retry", "Ignore"}));
        EXPECT_EQ(box.icon, MB_ICONNONE);
        EXPECT_EQ(box.defaultButton, c.shownDefault);
    }
    ScopedScriptedUi scripted({"Ignore"});
    // The last two arguments replace the title and the icon, which are otherwise GLOBAL.sTitle and
    // MB_ICONNONE.
    EXPECT_EQ(AskAbortRetryIgnore("x", StepRunner::Default::Retry, "Connection Error", MB_ICONHAND), BoxAnswer::Ignore);
    EXPECT_EQ(scripted->shown()[0].title, "Connection Error");
    EXPECT_EQ(scripted->shown()[0].icon, MB_ICONHAND);
}

TEST(StepRunner, IgnoreGoesOnWithTheNextStep) {
    ScopedScriptedUi scripted({"Ignore"});
    StepRunner runner = StepRunner::withContext("ctx", StepRunner::Default::Ignore, "Own title");
    Flaky flaky{1, -5};
    int later = 0;
    // An ignored step still returns false, so only aborted() tells whether the following steps
    // will run.
    EXPECT_FALSE(runner.step(std::ref(flaky)));
    EXPECT_TRUE(runner.step([&] { ++later; }));
    EXPECT_FALSE(runner.aborted());
    EXPECT_EQ(flaky.runs, 1);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(scripted->shown()[0].text, "Error:-5 Object variable or With block variable not set\r\nctx");
    EXPECT_EQ(scripted->shown()[0].title, "Own title");
    EXPECT_EQ(scripted->shown()[0].defaultButton, "Ignore");
}

TEST(StepRunner, AbortSkipsTheRestAndRunsTheCleanup) {
    // With NoIgnore the answer Ignore ends the run just as Abort does, so both passes expect the
    // same results.
    for (const auto& [answer, flag] : {std::pair{QString("Abort"), StepRunner::Normal},
                                       std::pair{QString("Ignore"), StepRunner::NoIgnore}}) {
        ScopedScriptedUi scripted({answer});
        StepRunner runner = StepRunner::withContext("ctx", StepRunner::Default::Retry);
        int cleanups = 0, later = 0;
        runner.onAbort([&] { ++cleanups; });
        Flaky flaky{5};
        EXPECT_FALSE(runner.step(std::ref(flaky), flag));
        // After the abort a step returns false without being called: no second box appears and the
        // cleanup is not repeated.
        EXPECT_FALSE(runner.step([&] { ++later; }));
        EXPECT_TRUE(runner.aborted());
        EXPECT_EQ(cleanups, 1);
        EXPECT_EQ(later, 0);
        EXPECT_EQ(flaky.runs, 1);
        EXPECT_EQ(scripted->shown().size(), 1);
        EXPECT_EQ(scripted->shown()[0].defaultButton, "Retry");
    }
}

TEST(StepRunner, PhaseLetterAndBeforeBoxHook) {
    ScopedScriptedUi scripted({"Ignore"});
    // The text function needs the runner's phase but is made before the runner exists. It
    // therefore holds this pointer by reference, and the pointer must be set before a step can
    // fail.
    StepRunner* self = nullptr;
    StepRunner runner([&](const RuntimeError& e) {
        return StandardErrorText(e.number(), e.description(), "In Show Progress during phase " + self->phase());
    });
    self = &runner;
    ui().setWaitCursor(true);
    runner.onFailure([] { ui().setWaitCursor(false); });
    runner.setPhase("A");
    runner.step([] {});
    runner.setPhase("B");
    // The text is built at the moment of failure, so it names phase B and not A, whose step
    // succeeded.
    runner.step([] { throw RuntimeError(11, "Division by zero"); });
    EXPECT_FALSE(scripted->waitCursorOn());
    EXPECT_EQ(scripted->shown()[0].text, "Error: 11 Division by zero\r\nIn Show Progress during phase B");
}
