// Alt with a letter in the Account Qualifier dialog, typed on the qualifier box as the X server sends it (with the
// letter's character): a letter that names a control presses it, any other does nothing, and none is ever typed
// into the box. The same holds for the boxes of any window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include "app/CommonArea.h"
#include "pickers/ui/QualifierDialogs.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

namespace {

// Alt+key on the control that has the focus, with the character the key types (QTest sends it, as X11 does).
void AltKey(char key) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, Qt::AltModifier);
    QApplication::processEvents();
}

}  // namespace

TEST(AltKeys, AltLettersInTheQualifierBoxPressWhatTheyNameOrNothing) {
    TempFolders folders;
    ScopedScriptedUi ui;
    const struct {
        const char* keys;       // the letters typed with Alt, one after the other
        bool excluded;          // E&xclude ticked afterwards
        bool accepted;          // O&K pressed
    } cases[] = {
        {"OS", false, false},   // no control is named O or S
        {"19", false, false},   // nor a digit
        {"X", true, false},     // E&xclude
        {"K", false, true},     // O&K
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        GLOBAL.sAcctQual.clear();
        pickers::AccountQualifierDialog dialog;
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        dialog.setTableMode(false);
        dialog.cboQualifier->setEditText(QStringLiteral("IRA"));
        dialog.cboQualifier->lineEdit()->setCursorPosition(3);
        ASSERT_TRUE(dialog.cboQualifier->hasFocus());
        for (const char* k = c.keys; *k; ++k) AltKey(*k);
        EXPECT_EQ(dialog.cboQualifier->currentText(), "IRA");
        EXPECT_EQ(dialog.chkAcctQual->isChecked(), c.excluded);
        EXPECT_EQ(dialog.tag(), c.accepted ? "OK" : "Cancel");
        if (c.accepted) {
            EXPECT_EQ(GLOBAL.sAcctQual, "IRA");
        }
    }
    GLOBAL.sAcctQual.clear();
}

// Any box of the program: a line edit, an editable combo box and a number box take the letter typed alone, and
// nothing with Alt; a key the box handles itself with Alt still reaches it.
TEST(AltKeys, NoBoxTypesAnAltLetter) {
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* line = new QLineEdit(&dialog);
    auto* combo = new QComboBox(&dialog);
    combo->setEditable(true);
    auto* number = new QSpinBox(&dialog);
    number->setRange(0, 999);
    for (QWidget* w : {static_cast<QWidget*>(line), static_cast<QWidget*>(combo), static_cast<QWidget*>(number)})
        layout->addWidget(w);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    int altLSeen = 0;
    struct AltL : QObject {
        int* seen;
        explicit AltL(int* s) : seen(s) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_L &&
                (static_cast<QKeyEvent*>(e)->modifiers() & Qt::AltModifier))
                ++*seen;
            return false;
        }
    } filter(&altLSeen);
    const struct {
        QWidget* box;
        const char* name;
    } boxes[] = {{line, "line"}, {combo, "combo"}, {number, "number"}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.name);
        b.box->setFocus();
        if (auto* spin = qobject_cast<QSpinBox*>(b.box)) spin->clear();  // typing starts on an empty box
        QApplication::processEvents();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        focus->installEventFilter(&filter);
        QTest::keyClick(focus, Qt::Key_7);
        QTest::keyClick(focus, Qt::Key_8, Qt::AltModifier);
        QTest::keyClick(focus, Qt::Key_L, Qt::AltModifier);
        focus->removeEventFilter(&filter);
    }
    EXPECT_EQ(line->text(), "7");
    EXPECT_EQ(combo->currentText(), "7");
    EXPECT_EQ(number->value(), 7);
    EXPECT_EQ(altLSeen, 3);  // the box's own Alt keys (Alt+L opens the calendar in the find boxes) still come
}
