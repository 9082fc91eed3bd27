/*
 * Drives a real EditBoxDialog with key presses, clicks and focus events and checks how it closes,
 * what it asks and where the focus goes. Most tests build the same two-field box, act on it
 * through its public field and button arrays, then read answerTag() for the outcome. The questions
 * the box asks are answered from the list given to ScopedScriptedUi and recorded in shown(), so a
 * test can check both their number and their wording. That object has to exist before the box can
 * ask anything.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/ui/EditBoxDialog.h"
#include "app/ui/FormPlacement.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

namespace {
struct EditBox {
    EditBoxDialog box;
    EditBox() {
        box.setWindowTitle("Payee Sets - Range");
        box.addPair("&From Set#:", "Number", "1", 4);
        box.addPair("  &To Set#:", "Number", "20", 4);
        // Shown only after both pairs are in, so "1" and "20" are the texts the box starts from
        // and count as no change.
        box.show();
    }
};
}  // namespace

TEST(EditBoxDialog, EscapeRestoresThenCancelAsks) {
    TempFolders folders;
    ScopedScriptedUi ui({"No"});
    EditBox e;
    QLineEdit* field = e.box.txtEditField[0];
    QFocusEvent focusIn(QEvent::FocusIn);
    QApplication::sendEvent(field, &focusIn);  // the entry text is taken when the field gets the focus
    field->setText("77");
    PressKey(field, Qt::Key_Escape);
    EXPECT_EQ(field->text(), "1");  // the entry text is back and the dialog stays
    EXPECT_TRUE(e.box.isVisible());
    // The field already reads "1" again, yet the question still comes: having edited is what
    // counts, not a difference in the text.
    PressKey(field, Qt::Key_Escape);
    EXPECT_FALSE(e.box.isVisible());
    EXPECT_EQ(e.box.answerTag(), "Cancel");
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text, "Save changes before exiting?");
    EXPECT_EQ(ui->shown()[0].buttons, (QStringList{"Yes", "No", "Cancel"}));
}

TEST(EditBoxDialog, CancelAfterAnEditAnsweredYesIsOk) {
    TempFolders folders;
    ScopedScriptedUi ui({"Yes"});
    EditBox e;
    e.box.txtEditField[1]->setText("30");
    // Button 2 is Cancel and button 1 is OK. Answering Yes here makes the caller see "OK", just as
    // if OK had been pressed.
    e.box.cmdEditBox[2]->click();
    EXPECT_EQ(e.box.answerTag(), "OK");
}

// The box becomes active again after the question it asked on Cancel and after the user was in another window; an
// edit made before still counts, so a second Cancel asks again. Only the caller's showing it again (after putting
// a field right) starts afresh.
TEST(EditBoxDialog, AnEditStillCountsWhenTheBoxIsActiveAgain) {
    TempFolders folders;
    ScopedScriptedUi ui({"Cancel", "No"});
    EditBox e;
    auto activate = [](QWidget* w) {
        w->activateWindow();
        // Activation arrives asynchronously from the window system, so wait for it; a timeout
        // gives false and the ASSERT ends the test.
        return QTest::qWaitForWindowActive(w);
    };
    ASSERT_TRUE(activate(&e.box));
    e.box.txtEditField[1]->setText("30");
    e.box.cmdEditBox[2]->click();  // the question, answered Cancel
    ASSERT_TRUE(e.box.isVisible());
    QWidget other;
    other.show();
    ASSERT_TRUE(activate(&other));
    ASSERT_TRUE(activate(&e.box));
    EXPECT_TRUE(e.box.changed());
    e.box.cmdEditBox[2]->click();  // asked again, answered No
    ASSERT_EQ(ui->shown().size(), 2);
    EXPECT_EQ(ui->shown()[1].text, "Save changes before exiting?");
    EXPECT_FALSE(e.box.isVisible());
    EXPECT_EQ(e.box.answerTag(), "Cancel");

    // Set while the box is hidden, so the following show() takes "5" as the new starting text.
    e.box.txtEditField[0]->setText("5");
    e.box.show();
    ASSERT_TRUE(activate(&e.box));
    EXPECT_FALSE(e.box.changed());
    e.box.cmdEditBox[2]->click();
    EXPECT_EQ(ui->shown().size(), 2) << "the caller's text is no change";
    EXPECT_FALSE(e.box.isVisible());
}

TEST(EditBoxDialog, CancelWithoutChangesAsksNothing) {
    TempFolders folders;
    ScopedScriptedUi ui;
    EditBox e;
    EXPECT_EQ(e.box.cmdEditBox[1]->text(), "O&K");
    EXPECT_TRUE(e.box.cmdEditBox[1]->isDefault());
    e.box.cmdEditBox[2]->click();
    EXPECT_EQ(e.box.answerTag(), "Cancel");
    EXPECT_TRUE(ui->shown().isEmpty());
}

TEST(EditBoxDialog, FixedBorderKeepsTheCallersSize) {
    TempFolders folders;
    TempFolders::write(folders.windows() + "/QXWIN.INI", "[Payee Sets]\r\nWidth=9000\r\nHeight=7500\r\n");
    EditBoxDialog box;
    box.setWindowTitle("Payee Sets");
    box.addPair("&From Set#:", "Number", "1", 4);
    // Taken before LoadFormSize, as the reference that the stored Width and Height must not alter.
    const QSize designed = box.size();
    LoadFormSize("Payee Sets", &box, false, true);
    box.show();
    EXPECT_EQ(box.size(), designed);
    EXPECT_EQ(box.minimumSize(), box.maximumSize());  // the user cannot resize it
}

TEST(EditBoxDialog, UpAndDownWalkTheFieldsAndLeaveForOk) {
    TempFolders folders;
    ScopedScriptedUi ui;
    EditBox e;
    QLineEdit* first = e.box.txtEditField[0];
    QLineEdit* last = e.box.txtEditField[1];
    // The ends do not wrap: Down from the last field and Up from the first both lead to OK.
    const struct { QLineEdit* from; Qt::Key key; QWidget* to; } cases[] = {
        {first, Qt::Key_Down, last}, {last, Qt::Key_Down, e.box.cmdEditBox[1]},
        {last, Qt::Key_Up, first},   {first, Qt::Key_Up, e.box.cmdEditBox[1]}};
    for (const auto& c : cases) {
        c.from->setFocus();
        PressKey(c.from, c.key);
        // The dialog's own focusWidget() is compared because it names the focused child even when
        // the window is not active.
        EXPECT_EQ(e.box.focusWidget(), c.to) << c.from->objectName().toStdString() << " " << c.key;
    }
    EXPECT_TRUE(e.box.isVisible());
}

TEST(EditBoxDialog, NumberFieldsTakeOnlyDigits) {
    TempFolders folders;
    ScopedScriptedUi ui;
    EditBox e;
    QLineEdit* field = e.box.txtEditField[0];
    field->clear();
    // Typed as keys because setText() would bypass a validator or key filter.
    PressKey(field, Qt::Key_X, "x");
    PressKey(field, Qt::Key_5, "5");
    EXPECT_EQ(field->text(), "5");
}
