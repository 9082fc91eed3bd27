// Enter in the Find and Replace dialogs: the default "&Find Next" every time, also when the dialog opens again with
// the last text filled in and selected (the box's list offers that text as it is typed, and once took the first
// Enter to accept it), with the key typed on the box as the keyboard sends it.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "output/GridFind.h"
#include "output/ui/FindDialog.h"
#include "output/ui/ReplaceDialog.h"
#include "platform/ReportGrid.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

namespace {

// Rows: a heading, "Salary - Hollis", "Rent", "Salary - Mae".
void Fill(platform::ReportGrid& g) {
    g.clear(4, 2);
    g.setFixedCols(0);
    const char* texts[4][2] = {{"No", "Account"}, {"1", "Salary - Hollis"}, {"2", "Rent"}, {"3", "Salary - Mae"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c) g.setText(r, c, texts[r][c]);
    g.setCurrentCell(0, 0);
}

// Gives the box the focus once the dialog is the active window: until the window system has activated it, the focus
// is only recorded and no widget would receive the keys. A window system too slow to activate it (a loaded machine)
// leaves the keys to be typed on the box itself.
QWidget* FocusTheBox(QWidget* modal, QComboBox* box) {
    modal->activateWindow();
    (void)QTest::qWaitForWindowActive(modal);
    box->setFocus();
    QApplication::processEvents();
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : box;
}

// Types Enter (or the keypad's Enter) on the control that has the focus in the dialog that is open.
void EnterInTheBox(QWidget* modal, QComboBox* box, int key) {
    QWidget* focus = FocusTheBox(modal, box);
    if (focus != box && focus != box->lineEdit()) {
        ADD_FAILURE() << "the focus is on " << focus->metaObject()->className();
        QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
        return;
    }
    QTest::keyClick(focus, static_cast<Qt::Key>(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QApplication::processEvents();
    if (modal->isVisible()) {  // Enter did nothing: leave the dialog so that the test goes on
        ADD_FAILURE() << "the dialog stayed open after Enter";
        QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
    }
}

}  // namespace

// Find opened with the last text and the history that holds it: the first Enter finds, for Return and the keypad's
// Enter alike; so does Enter after a new text typed over the selected one. With an empty box Enter does nothing.
TEST(FindEnter, TheFirstEnterInTheFindBoxFindsTheNextMatch) {
    TempFolders folders;
    ScopedScriptedUi ui;
    platform::ReportGrid g;
    const struct {
        const char* lastText;  // what the dialog opens with (and its history)
        const char* typed;     // typed over the selected text, or nothing
        int key;
        std::pair<long, long> found;
    } cases[] = {
        {"Salary", "", Qt::Key_Return, {1, 1}},
        {"Salary", "", Qt::Key_Enter, {1, 1}},
        {"Salary", "Rent", Qt::Key_Return, {2, 1}},
        {"Mae", "", Qt::Key_Return, {3, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lastText) + " / " + c.typed);
        Fill(g);
        output::FindState state;
        state.text = c.lastText;
        state.history = QStringList{QString::fromLatin1(c.lastText), QStringLiteral("Rent")};
        output::FindFlexRange(g, state);
        WhenModal([&c](QWidget* modal) {
            auto* dialog = qobject_cast<FindDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->cboFind->currentText(), c.lastText);
            if (*c.typed) {
                QTest::keyClicks(FocusTheBox(modal, dialog->cboFind), c.typed);
            }
            EnterInTheBox(modal, dialog->cboFind, c.key);
        });
        EXPECT_TRUE(output::FindFlexDialog(g, state, QStringLiteral("Find")));
        EXPECT_EQ(std::make_pair(long(g.currentRow()), long(g.currentCol())), c.found);
    }
    // An empty box: Enter leaves the dialog open (Find Next is off); Cancel ends it.
    Fill(g);
    output::FindState empty;
    WhenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<FindDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        QTest::keyClick(FocusTheBox(modal, dialog->cboFind), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(dialog->isVisible());
        dialog->cmdCancel->click();
    });
    EXPECT_FALSE(output::FindFlexDialog(g, empty, QStringLiteral("Find")));
}

// The Replace dialog opened with both last texts: Enter in either box is its default "&Find Next", shown at once.
TEST(FindEnter, EnterInEitherReplaceBoxIsFindNext) {
    TempFolders folders;
    ScopedScriptedUi ui;
    platform::ReportGrid g;
    for (const bool inReplaceBox : {false, true}) {
        SCOPED_TRACE(inReplaceBox ? "Replace with" : "Find what");
        Fill(g);
        output::FindState state;
        state.text = QStringLiteral("Salary");
        state.history = QStringList{QStringLiteral("Salary")};
        QString replaceText = QStringLiteral("Wages");
        QStringList replaceHistory{QStringLiteral("Wages")};
        output::FindFlexRange(g, state);
        QString found;
        int shown = 0;
        // The conversation shows the dialog again after the match: its Found line then names the cell; Cancel ends.
        std::function<void(QWidget*)> step;
        step = [&](QWidget* modal) {
            auto* dialog = qobject_cast<ReplaceDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            if (++shown == 1) {
                EnterInTheBox(modal, inReplaceBox ? dialog->cboReplace : dialog->cboFind, Qt::Key_Return);
                // Armed once this show is over: the wait for the window's activation would give it this one again.
                WhenModal(step);
                return;
            }
            found = dialog->lblFound->text();
            dialog->cmdCancel->click();
        };
        WhenModal(step);
        EXPECT_FALSE(output::ReplaceFlexDialog(g, state, replaceText, replaceHistory, QStringLiteral("Replace")));
        EXPECT_EQ(shown, 2);
        EXPECT_EQ(found, "Salary - Hollis");
        EXPECT_EQ(g.text(1, 1), "Salary - Hollis");  // found, not replaced
    }
}
