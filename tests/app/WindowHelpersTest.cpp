/*
 * Drives the window helpers on real Qt widgets and checks the state the widgets are left in. The
 * tests share nothing: each builds its own controls, and child controls go away with their window.
 * Two helpers hand results back through reference arguments, so their tests check the variables
 * after each call.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "app/ui/WindowHelpers.h"

using namespace app;

// The first call selects the whole text; a call with text selected drops the selection and leaves
// the caret at the end, position 4 for Cash.
TEST(WindowHelpers, ToggleTextSelection) {
    QLineEdit box(QStringLiteral("Cash"));
    ToggleTextSelection(&box);
    EXPECT_EQ(box.selectedText(), QStringLiteral("Cash"));
    ToggleTextSelection(&box);
    EXPECT_FALSE(box.hasSelectedText());
    EXPECT_EQ(box.cursorPosition(), 4);
}

// Parentheses make the amount negative and the comma is passed over. A percent sign does not scale
// the number: 12% reads as 12, not 0.12.
TEST(WindowHelpers, TextBoxNumberReadsTheTypedAmount) {
    QLineEdit box(QStringLiteral("(1,234.50)"));
    EXPECT_DOUBLE_EQ(TextBoxNumber(&box), -1234.5);
    box.setText(QStringLiteral("12%"));
    EXPECT_DOUBLE_EQ(TextBoxNumber(&box), 12.0);
}

TEST(WindowHelpers, FocusByAccessKeySkipsDisabledAndDoubledAmpersands) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* plain = new QPushButton(QStringLiteral("Save && &Close"), &window);  // access key C
    auto* disabled = new QPushButton(QStringLiteral("&Print"), &window);
    auto* print = new QPushButton(QStringLiteral("Pre&view or &Print"), &window);  // access key V
    auto* other = new QPushButton(QStringLiteral("&Print"), &window);
    disabled->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(plain), static_cast<QWidget*>(disabled), static_cast<QWidget*>(print),
                       static_cast<QWidget*>(other)})
        layout->addWidget(w);
    // The range and the returned index count positions in this list, both ends included. A failed
    // search leaves the index as it was.
    const QList<QWidget*> controls{plain, disabled, print, other};
    int index = -1;
    EXPECT_TRUE(FocusByAccessKey(controls, 0, 3, 'p', index));
    EXPECT_EQ(index, 3);
    EXPECT_TRUE(FocusByAccessKey(controls, 0, 3, 'C', index));
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(FocusByAccessKey(controls, 0, 3, 'S', index));  // "&&" is no access key
    EXPECT_EQ(index, 0);
    // Range 1 to 2 holds the disabled button and the one whose first single ampersand marks V;
    // control 3 would match but lies outside.
    EXPECT_FALSE(FocusByAccessKey(controls, 1, 2, 'P', index));
}

TEST(WindowHelpers, AltLDropDownClearsOnlyAltL) {
    int key = 76, shift = 0;
    AltLDropDown(key, shift);
    EXPECT_EQ(key, 76);
    EXPECT_EQ(shift, 0);
    shift = 4;
    AltLDropDown(key, shift);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(shift, 0);
}

TEST(WindowHelpers, KeystrokesReachTheFocusedControl) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new QLineEdit(QStringLiteral("abc"), &window);
    layout->addWidget(box);
    window.show();
    // The keys go to whatever has the focus, so the window must be active and its pending events
    // handled first.
    QApplication::setActiveWindow(&window);
    box->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), box);
    box->selectAll();
    // End drops the selection, then Shift+Home selects back to the start, which the next keys
    // replace.
    SendKeys(QStringLiteral("{END}+{HOME}"));
    EXPECT_EQ(box->selectedText(), QStringLiteral("abc"));
    SendKeys(QStringLiteral("{DEL}xy"));
    EXPECT_EQ(box->text(), QStringLiteral("xy"));
    SendUndoKeys();
    EXPECT_NE(box->text(), QStringLiteral("xy"));
}

TEST(WindowHelpers, TopmostKeepsThePlaceAndTheShownState) {
    QWidget window;
    window.setGeometry(120, 90, 300, 200);
    window.show();
    const QRect placed = window.geometry();
    // Changing window flags makes Qt hide a window, so the helper has to show it again at its old
    // place, but only if it was shown before.
    app::SetWindowTopmost(&window, -1);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), placed);
    app::SetWindowTopmost(&window, 1);  // to the top of the normal windows only
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    app::SetWindowTopmost(&window, 0);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), placed);

    QWidget hidden;
    app::SetWindowTopmost(&hidden, -1);
    EXPECT_FALSE(hidden.isVisible());
}
