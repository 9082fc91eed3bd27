/*
 * Runs the message box functions against a scripted user interface that answers from a list and
 * records the boxes shown. The tests compare the recorded texts, buttons and titles with what was
 * asked for, and the returned number with the scripted answer. The box tests share a fixture that
 * sets the program title before a box is shown. The layout tests need no interface, as they only
 * compute screen positions.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/AlertDialogs.h"
#include "app/CommonArea.h"
#include "app/MessageBoxes.h"
#include "support/ScriptedUi.h"

using namespace platform;
using namespace app;

namespace {

// Resets the shared global area on both sides of a test, so the title set here doesn't reach other
// tests. The title is set after the reset so that it survives it.
class MessageBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCommonArea();
        GLOBAL.sTitle = "Orbisk Test";
    }
    void TearDown() override { ResetCommonArea(); }
};

}  // namespace

TEST_F(MessageBoxes, WrapperTable) {
    const QString app = "Orbisk Test";  // the application title and sTitle are both the program title
    const QString own = "Own";
    const QStringList ari{"Abort", "Retry", "Ignore"}, ok{"OK"}, okc{"OK", "Cancel"}, ync{"Yes", "No", "Cancel"},
        rc{"Retry", "Cancel"};
    struct Case {
        const char* name;
        std::function<int(const QString&)> call;
        QString answer;
        int icon;
        QStringList buttons;
        QString defaultButton;
        QString title;
        int result;  // -1: the wrapper returns nothing
    };
    // Turns a wrapper without a result into one that returns -1, so that it fits the table's call
    // type. The inner lambda copies the function pointer, because it runs after this one has
    // returned.
    auto none = [](void (*f)(const QString&)) { return [f](const QString& t) { f(t); return -1; }; };
    auto noneOwn = [own](void (*f)(const QString&, const QString&)) {
        return [f, own](const QString& t) { f(t, own); return -1; };
    };
    auto own2 = [own](int (*f)(const QString&, const QString&)) {
        return [f, own](const QString& t) { return f(t, own); };
    };
    // Result numbers depend on the wrapper, so two with the same buttons can't simply be
    // exchanged. YesNoCancelBox answers 1, 2 and 3 for Yes, No and Cancel, while
    // YesNoCancelBoxDefNo answers 6, 7 and 2, the Windows button numbers. Escape counts as Cancel
    // where there is one, and as OK in InfoBox.
    const Case cases[] = {
        {"ErrorBoxAbortRetryIgnore", ErrorBoxAbortRetryIgnore, "Retry", MB_ICONNONE, ari, "Ignore", app, 4},
        {"ErrorBoxAbortRetryIgnore", ErrorBoxAbortRetryIgnore, "default", MB_ICONNONE, ari, "Ignore", app, 5},
        {"ErrorBoxRetryDefault", ErrorBoxRetryDefault, "default", MB_ICONNONE, ari, "Retry", app, 4},
        {"ErrorBoxRetryDefault", ErrorBoxRetryDefault, "Abort", MB_ICONNONE, ari, "Retry", app, 3},
        {"StopBox", none(StopBox), "OK", MB_ICONHAND, ok, "OK", app, -1},
        {"WarnBox", none(WarnBox), "OK", MB_ICONEXCLAMATION, ok, "OK", app, -1},
        {"WarnBoxOwnTitle", noneOwn(WarnBoxOwnTitle), "OK", MB_ICONEXCLAMATION, ok, "OK", own, -1},
        {"InfoBoxPlain", none(InfoBoxPlain), "OK", MB_ICONINFORMATION, ok, "OK", app, -1},
        {"InfoBoxOwnTitle", noneOwn(InfoBoxOwnTitle), "OK", MB_ICONINFORMATION, ok, "OK", own, -1},
        {"InfoBox", InfoBox, "escape", MB_ICONINFORMATION, ok, "OK", app, 1},
        {"InfoBoxOwnTitleResult", own2(InfoBoxOwnTitleResult), "OK", MB_ICONINFORMATION, ok, "OK", own, 1},
        {"OKCancelBox", OKCancelBox, "Cancel", MB_ICONQUESTION, okc, "OK", app, 2},
        {"OKCancelBox", OKCancelBox, "OK", MB_ICONQUESTION, okc, "OK", app, 1},
        {"OKCancelBoxOwnTitle", own2(OKCancelBoxOwnTitle), "escape", MB_ICONQUESTION, okc, "OK", own, 2},
        {"YesNoCancelBox", YesNoCancelBox, "Yes", MB_ICONQUESTION, ync, "Yes", app, 1},
        {"YesNoCancelBox", YesNoCancelBox, "No", MB_ICONQUESTION, ync, "Yes", app, 2},
        {"YesNoCancelBox", YesNoCancelBox, "Cancel", MB_ICONQUESTION, ync, "Yes", app, 3},
        {"YesNoCancelBox", YesNoCancelBox, "escape", MB_ICONQUESTION, ync, "Yes", app, 3},
        {"YesNoCancelBoxOwnTitle", own2(YesNoCancelBoxOwnTitle), "No", MB_ICONQUESTION, ync, "Yes", own, 2},
        {"YesNoCancelBoxDefNo", YesNoCancelBoxDefNo, "default", MB_ICONQUESTION, ync, "No", app, 7},
        {"YesNoCancelBoxDefNo", YesNoCancelBoxDefNo, "Yes", MB_ICONQUESTION, ync, "No", app, 6},
        {"YesNoCancelBoxDefNo", YesNoCancelBoxDefNo, "escape", MB_ICONQUESTION, ync, "No", app, 2},
        {"YesNoCancelBoxDefNoOwnTitle", own2(YesNoCancelBoxDefNoOwnTitle), "Cancel", MB_ICONQUESTION, ync, "No",
         own, 2},
        {"RetryCancelBox", RetryCancelBox, "Retry", MB_ICONEXCLAMATION, rc, "Retry", app, 1},
        {"RetryCancelBox", RetryCancelBox, "escape", MB_ICONEXCLAMATION, rc, "Retry", app, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " answered " + c.answer.toStdString());
        // A new scripted interface for each case starts with one answer and an empty record, so
        // the box at index 0 belongs to this call.
        ScopedScriptedUi scripted({c.answer});
        EXPECT_EQ(c.call("Line 1\r\nLine 2"), c.result);
        ASSERT_EQ(scripted->shown().size(), 1);
        const ShownBox& box = scripted->shown()[0];
        EXPECT_EQ(box.text, "Line 1\r\nLine 2");
        EXPECT_EQ(box.icon, c.icon);
        EXPECT_EQ(box.buttons, c.buttons);
        EXPECT_EQ(box.defaultButton, c.defaultButton);
        EXPECT_EQ(box.title, c.title);
        EXPECT_TRUE(scripted->failures().isEmpty());
    }
}

TEST_F(MessageBoxes, ContinueMessagesBox) {
    // Two answers serve three calls: the third finds the flag already set and must not ask.
    ScopedScriptedUi scripted({"Yes", "No"});
    bool suppressed = false;
    ContinueMessagesBox("Invalid memo type", suppressed);
    EXPECT_FALSE(suppressed);  // Yes: shows again next time
    ContinueMessagesBox("Invalid memo type", suppressed);
    EXPECT_TRUE(suppressed);
    ContinueMessagesBox("Invalid memo type", suppressed);  // silent from now on
    ASSERT_EQ(scripted->shown().size(), 2);
    const ShownBox& box = scripted->shown()[0];
    EXPECT_EQ(box.text, "Invalid memo type\r\n\r\nContinue to receive messages?");
    EXPECT_EQ(box.buttons, (QStringList{"Yes", "No", "Cancel"}));
    EXPECT_EQ(box.icon, MB_ICONNONE);
    EXPECT_EQ(box.defaultButton, "Yes");
    EXPECT_EQ(box.title, "Orbisk Test");

    // Cancel and Escape silence the message just as No does.
    for (const QString answer : {"Cancel", "escape"}) {
        ScopedScriptedUi again({answer});
        bool flag = false;
        ContinueMessagesBox("x", flag);
        EXPECT_TRUE(flag) << answer.toStdString();
    }
    ScopedScriptedUi silent;
    bool flag = true;
    ContinueMessagesBox("x", flag);
    EXPECT_TRUE(silent->shown().isEmpty());
}

TEST(AlertBoxLayout, Table) {
    const QString crlf = "\r\n";
    struct Case {
        const char* name;
        QString message;
        int minWidth;
        int width, top, left, bottom, right;
    };
    // Width is the longest line, held between minWidth and 78. The expected figures fit left = (81
    // - width) / 2 rounded down, right = left + width + 1 and bottom = top + lines + 1: width 50
    // gives left 15 and right 66, and two lines from top 12 give bottom 15.
    const Case cases[] = {
        // third caption "&Replace": 8 + 34 = 42 cells
        {"short line, B3 minimum", "Replace all?", 8 + 34, 42, 12, 19, 14, 62},
        {"longest line wins", "ab" + crlf + QString(50, 'x'), 39, 50, 12, 15, 15, 66},
        // 120 characters: 78 wide, 120 / 78 = 1.54 -> 2 rows
        {"line longer than 78", QString(120, 'x'), 39, 78, 12, 1, 15, 80},
        // halves to even: 117 / 78 = 1.5 -> 2, 195 / 78 = 2.5 -> 2, 273 / 78 = 3.5 -> 4
        {"1.5 rounds to 2", QString(117, 'x'), 39, 78, 12, 1, 15, 80},
        {"2.5 rounds to 2", QString(195, 'x'), 39, 78, 12, 1, 15, 80},
        {"3.5 rounds to 4", QString(273, 'x'), 39, 78, 11, 1, 16, 80},
        {"final CR LF not doubled", "abc" + crlf, 39, 39, 12, 21, 14, 61},
        {"no final CR LF", "abc", 39, 39, 12, 21, 14, 61},
        {"two line breaks, two lines", "abc" + crlf + crlf, 39, 39, 12, 21, 15, 61},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int top = 0, left = 0, bottom = 0, right = 0;
        EXPECT_EQ(AlertBoxLayout(c.message, c.minWidth, top, left, bottom, right), c.width);
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(bottom, c.bottom);
        EXPECT_EQ(right, c.right);
    }
}

TEST(AlertBoxLayout, KeepsPlaceValuesPassedNonZero) {
    // A value other than 0 is kept, and 0 asks for a computed one, each by itself. Left is still
    // 21 although right is 70, while bottom follows the given top.
    int top = 3, left = 0, bottom = 0, right = 70;
    EXPECT_EQ(AlertBoxLayout("abc", 39, top, left, bottom, right), 39);
    EXPECT_EQ(top, 3);
    EXPECT_EQ(left, 21);
    EXPECT_EQ(bottom, 5);  // top + 1 line + 1
    EXPECT_EQ(right, 70);
}

TEST_F(MessageBoxes, AlertDialogsThroughTheService) {
    // The part after the comma ticks the check box, so one scripted answer sets both button and
    // tick.
    ScopedScriptedUi scripted({"No,checked", "&Replace"});
    bool check = false;
    int answer = -1;
    app::AlertChkBox("Heading", "Delete it?", "&Don't show in the future", check, "Delete Report", answer);
    // No comes back as 7, the Windows number, while AlertB3Box counts its buttons from 1.
    EXPECT_EQ(answer, 7);
    EXPECT_TRUE(check);
    EXPECT_EQ(app::AlertB3Box("Replace it?", "&Replace"), 3);
    ASSERT_EQ(scripted->shown().size(), 2);
    EXPECT_EQ(scripted->shown()[0].title, "Delete Report");
    EXPECT_EQ(scripted->shown()[0].heading, "Heading");
    EXPECT_EQ(scripted->shown()[1].title, "Orbisk Test");
    EXPECT_EQ(scripted->shown()[1].buttons, (QStringList{"O&K", "Cancel", "&Replace"}));
    ScopedScriptedUi again({"default"});
    // The third button's caption comes before the first's in the arguments, and a given first
    // caption replaces "O&K". The default answer gives 1, so the first button is the default.
    EXPECT_EQ(app::AlertB3Box("Save?", "&Discard", "&Save"), 1);
    EXPECT_EQ(again->shown()[0].buttons[0], "&Save");
}
