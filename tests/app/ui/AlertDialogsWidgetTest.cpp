/*
 * Exercises the three-button alert and the alert with a check box, both directly as shown widgets
 * and through the app functions that run them modally. A request structure supplies texts and the
 * initial tick; keys, clicks or a close then end the dialog, and its result is read afterwards.
 * Expected sizes are written as twips divided by 15, so the arithmetic of the layout stays
 * visible. For a modal run the handler must be given to WhenModal before the call that opens the
 * dialog, because that call returns only when the dialog has closed. The help and placement hooks
 * are static and so outlive a single dialog.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "app/AlertDialogs.h"
#include "app/CommonArea.h"
#include "app/ui/AlertThreeButtonDialog.h"
#include "app/ui/AlertCheckDialog.h"
#include "app/ui/DialogTestHelpers.h"
#include "app/MainSettingsFile.h"
#include "platform/ui/QtUiService.h"
#include "support/ScriptedUi.h"

using namespace platform;

namespace {

// The heading and the last text differ in one capital letter. The last one is the caption: it
// names the window title, the settings section and the help page.
AlertCheckRequest CheckRequest(bool checked = false) {
    return {"Delete report", "The report will be deleted.", "&Don't show in the future", checked, "Delete Report"};
}

// The event is sent straight to the widget and handled before the call returns. No leave event
// goes to the widget the mouse was over before.
void MoveMouse(QWidget* widget, QPoint pos) {
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

}  // namespace

TEST(AlertThreeButtonDialog, ThirdButtonClickAnswersThree) {
    ResetCommonArea();
    ScopedUi qt(std::make_unique<QtUiService>());
    int width = 0;
    QString title, third, label;
    // The values are copied out here because the dialog is open only during the handler. A failing
    // ASSERT in it leaves the handler, not the test.
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<AlertThreeButtonDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        width = dialog->width();
        title = dialog->windowTitle();
        third = dialog->cmdAlertB3[2]->text();
        label = dialog->lblAlertB3->text();
        dialog->cmdAlertB3[2]->click();
    });
    EXPECT_EQ(app::AlertB3Box("Replace the file?\r\nIt exists.", "&Replace"), 3);
    // That is 352 pixels. The buttons alone would need 274 with this caption, so the minimum
    // number of cells decides the width.
    EXPECT_EQ(width, (44 * 120) / 15);  // 42 cells + 2, 120 twips each, 15 twips a pixel
    EXPECT_EQ(title, GLOBAL.sTitle);
    EXPECT_EQ(third, "&Replace");
    // The label gets plain line feeds in place of the carriage return pairs of the message.
    EXPECT_EQ(label, "Replace the file?\nIt exists.");
}

// The result is the button's number counted from 1, with Escape answering 2 and a close without a
// button 0. Letters work whether the key arrives at the dialog or at one of its buttons. Each case
// takes a new dialog, since acting on it closes it.
TEST(AlertThreeButtonDialog, ButtonsLettersEscapeAndClose) {
    AlertThreeRequest request;
    request.message = "m";
    request.thirdCaption = "&Replace";
    request.firstCaption = "&Save";
    request.title = "T";
    struct Case {
        std::function<void(AlertThreeButtonDialog&)> act;
        int expected;
    };
    const Case cases[] = {
        {[](AlertThreeButtonDialog& d) { d.cmdAlertB3[0]->click(); }, 1},
        {[](AlertThreeButtonDialog& d) { PressKey(&d, Qt::Key_R, "r"); }, 3},
        {[](AlertThreeButtonDialog& d) { PressKey(d.cmdAlertB3[1], Qt::Key_S, "s"); }, 1},
        {[](AlertThreeButtonDialog& d) { PressKey(&d, Qt::Key_Escape); }, 2},
        {[](AlertThreeButtonDialog& d) { d.close(); }, 0},
    };
    for (const Case& c : cases) {
        AlertThreeButtonDialog dialog(request);
        dialog.show();
        c.act(dialog);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), c.expected);
    }
}

TEST(AlertThreeButtonDialog, ButtonRowLayout) {
    AlertThreeRequest request{"m", "&Replace", "O&K", "T"};
    AlertThreeButtonDialog dialog(request);
    dialog.resize(600, 300);
    dialog.show();
    // 300 - 33 = 267. From the right edge the second button stands 80 pixels in and the first 160,
    // at 520 and 440; the third keeps to the left margin of 8.
    const int row = 300 - (120 + 375) / 15;
    EXPECT_EQ(dialog.cmdAlertB3[1]->pos(), QPoint(600 - 80, row));
    EXPECT_EQ(dialog.cmdAlertB3[0]->pos(), QPoint(600 - 160, row));
    EXPECT_EQ(dialog.cmdAlertB3[2]->pos(), QPoint(8, row));
    // The 8 counts the characters of &Replace with its ampersand: (960 + 360) / 15 = 88 pixels.
    EXPECT_EQ(dialog.cmdAlertB3[2]->width(), (120 * 8 + 360) / 15);
    dialog.resize(10, 10);  // never smaller than the buttons need
    // The request for 10 by 10 ends at no less than 274 by 121 pixels.
    EXPECT_GE(dialog.width(), (120 + 2 * 1095 + 120 * 8 + 360 + 480) / 15);
    EXPECT_GE(dialog.height(), (375 + 1440) / 15);
}

// Each D flips the box, wherever in the dialog the focus is, and leaves the dialog open. N closes
// it even when the key arrives at the check box, and the tick goes into the result beside the
// answer.
TEST(AlertCheckDialog, CheckBoxLetterToggles) {
    AlertCheckDialog dialog(CheckRequest());
    dialog.show();
    PressKey(&dialog, Qt::Key_D, "d");
    EXPECT_TRUE(dialog.chkAlertchk->isChecked());
    PressKey(dialog.cmdAlertchk[0], Qt::Key_D, "D");  // from a button too
    EXPECT_FALSE(dialog.chkAlertchk->isChecked());
    PressKey(&dialog, Qt::Key_Z, "z");  // no access key: nothing
    PressKey(&dialog, Qt::Key_1, "1");
    EXPECT_FALSE(dialog.chkAlertchk->isChecked());
    EXPECT_TRUE(dialog.isVisible());
    // The third D ticks the box again, so the result below can show that answering No does not
    // lose the tick.
    PressKey(&dialog, Qt::Key_D, "d");
    PressKey(dialog.chkAlertchk, Qt::Key_N, "n");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result().answer, IDNO);
    EXPECT_TRUE(dialog.result().checked);
}

TEST(AlertCheckDialog, AnswersAndTitleBarClose) {
    struct Case {
        std::function<void(AlertCheckDialog&)> act;
        int answer;
        bool checked;
    };
    const Case cases[] = {
        {[](AlertCheckDialog& d) { d.cmdAlertchk[0]->click(); }, IDYES, true},
        {[](AlertCheckDialog& d) { PressKey(&d, Qt::Key_C, "c"); }, IDCANCEL, true},
        {[](AlertCheckDialog& d) { PressKey(d.cmdAlertchk[1], Qt::Key_Escape); }, IDCANCEL, true},
        {[](AlertCheckDialog& d) { d.close(); }, 0, false},  // closed from the title bar: cleared
    };
    for (const Case& c : cases) {
        // The box starts ticked, so a lost tick shows in any case: the three answers keep it, and
        // only the close without an answer drops it.
        AlertCheckDialog dialog(CheckRequest(true));
        dialog.show();
        c.act(dialog);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result().answer, c.answer);
        EXPECT_EQ(dialog.result().checked, c.checked);
    }
}

TEST(AlertCheckDialog, HelpAndPlacementHooks) {
    // The hooks write into one list, which fixes their order as well as their number: one load,
    // one help, one save.
    QStringList calls;
    AlertCheckDialog::setPlacementHooks([&](QWidget*, const QString& s) { calls << "load " + s; },
                                   [&](QWidget*, const QString& s) { calls << "save " + s; });
    AlertCheckDialog::setHelpHook([&](const QString& topic) { calls << "help " + topic; });
    {
        AlertCheckDialog dialog(CheckRequest());
        dialog.show();
        PressKey(&dialog, Qt::Key_H, "h");
        EXPECT_TRUE(dialog.isVisible());  // Help leaves the dialog open
        dialog.cmdAlertchk[1]->click();
    }
    // The hooks are static and capture a local list by reference, so they must be taken off before
    // the test ends. The dialog is already destroyed by then, and calls made while it went away
    // would be in the list.
    AlertCheckDialog::setPlacementHooks(nullptr, nullptr);
    AlertCheckDialog::setHelpHook(nullptr);
    EXPECT_EQ(calls, (QStringList{"load Delete Report", "help Delete Report", "save Delete Report"}));
}

// Without a test's hooks the dialog uses the program's services: the placement kept under the box caption in
// QXWIN.INI, saved again when it closes, and the help page of the caption.
TEST(AlertCheckDialog, PlacementAndHelpOfTheProgram) {
    TempFolders folders;
    // The page name is the caption in lower case without its space.
    RecordedHelp help(folders, {"deletereport.htm"});
    // Stored positions are in twips: top 1500 / 15 = 100 and left 3000 / 15 = 200 pixels.
    app::settings::WriteSuiteIni("Delete Report", "Top", "1500");
    app::settings::WriteSuiteIni("Delete Report", "Left", "3000");
    app::settings::WriteSuiteIni("Delete Report", "Width", "9000");
    app::settings::WriteSuiteIni("Delete Report", "Height", "7500");
    {
        AlertCheckDialog dialog(CheckRequest());
        dialog.show();
        EXPECT_EQ(dialog.pos(), QPoint(200, 100));
        // A fixed dialog: the saved size does not replace the one laid out for the message.
        EXPECT_EQ(dialog.size(), QSize((240 + 4 * 1095 + 480) / 15, 12 * 240 / 15));
        PressKey(&dialog, Qt::Key_H, "h");
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(help.opened(), QStringList{"deletereport.htm"});
        // Moved so that the saved values differ from the loaded ones: 60 x 15 = 900 twips for the
        // top, 150 x 15 = 2250 for the left.
        dialog.move(150, 60);
        dialog.cmdAlertchk[1]->click();
    }
    EXPECT_EQ(app::settings::ReadSuiteIni("Delete Report", "Top"), "900");
    EXPECT_EQ(app::settings::ReadSuiteIni("Delete Report", "Left"), "2250");
}

// The dialog is never shown, so its captions and layout must be complete once it is constructed.
TEST(AlertCheckDialog, LayoutAndCaptions) {
    AlertCheckDialog dialog(CheckRequest());
    EXPECT_EQ(dialog.windowTitle(), "Delete Report");
    EXPECT_EQ(dialog.lblAlertchk[0]->text(), "Delete report");
    EXPECT_EQ(dialog.lblAlertchk[1]->text(), "The report will be deleted.");
    EXPECT_EQ(dialog.cmdAlertchk[3]->text(), "&Help");
    EXPECT_TRUE(dialog.cmdAlertchk[0]->isDefault());
    // 39-cell minimum: width (39 + 2) x 120 twips, widened to what the buttons need (button 1's left edge, four
    // buttons and 480 twips); height (1 line + 1 + 10) x 240 twips
    EXPECT_EQ(dialog.width(), (240 + 4 * 1095 + 480) / 15);
    EXPECT_EQ(dialog.height(), 12 * 240 / 15);
    // With w = 340 and row = 192 - 33 = 159 the buttons start at 20, 100, 180 and 260, 80 pixels
    // apart.
    const int w = dialog.width(), row = dialog.height() - (120 + 375) / 15;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dialog.cmdAlertchk[i]->pos(), QPoint(w - 80 * (4 - i), row)) << i;
    EXPECT_EQ(dialog.chkAlertchk->y(), row - (240 + 375) / 15);
    // The check box caption has 25 characters with its ampersand, which gives 3360 / 15 = 224
    // pixels.
    EXPECT_EQ(dialog.chkAlertchk->width(), (120 * 25 + 360) / 15);
    EXPECT_EQ(dialog.lblAlertchk[0]->width(), w);
    EXPECT_EQ(dialog.lblAlertchk[1]->width(), w);
}

// One button at most is bold. As no leave event is sent, the move over the next button, or over
// the dialog itself, has to take the bold off the last one.
TEST(AlertCheckDialog, HoverMakesAButtonBold) {
    AlertCheckDialog dialog(CheckRequest());
    dialog.show();
    MoveMouse(dialog.cmdAlertchk[1], QPoint(5, 5));
    EXPECT_TRUE(dialog.cmdAlertchk[1]->font().bold());
    MoveMouse(dialog.cmdAlertchk[2], QPoint(5, 5));
    EXPECT_FALSE(dialog.cmdAlertchk[1]->font().bold());
    EXPECT_TRUE(dialog.cmdAlertchk[2]->font().bold());
    MoveMouse(&dialog, QPoint(2, 2));
    EXPECT_FALSE(dialog.cmdAlertchk[2]->font().bold());
}

TEST(AlertCheckDialog, ThroughTheQtService) {
    ScopedUi qt(std::make_unique<QtUiService>());
    WhenModal([](QWidget* modal) {
        PressKey(modal, Qt::Key_D, "d");
        PressKey(modal, Qt::Key_Y, "y");
    });
    // The tick goes in as false and comes back through the same variable. The answer starts at -1,
    // which is no button, so an answer that was never written would fail the check.
    bool check = false;
    int answer = -1;
    app::AlertChkBox("Heading", "Message", "&Don't show in the future", check, "Caption", answer);
    EXPECT_EQ(answer, IDYES);
    EXPECT_TRUE(check);
}
