// Find and replace over a grid: the matching rule, what a replacement changes, Replace All over every match and
// the dialogs' keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <functional>
#include <QFile>
#include <QFocusEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "app/CommonArea.h"
#include "output/GridFind.h"
#include "output/ui/FindDialog.h"
#include "output/ui/ReplaceDialog.h"
#include "platform/ReportGrid.h"
#include "app/ui/DialogTestHelpers.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

using namespace output;

namespace {
// Rows: a heading, "abc", "ABC abc", and a last row holding "abc" in both data columns.
void Fill(platform::ReportGrid& g) {
    g.clear(4, 3);
    g.setFixedCols(0);
    const char* texts[4][3] = {{"Key", "Text", "More"}, {"1", "abc", ""}, {"2", "ABC abc", ""}, {"3", "abc", "abc"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) g.setText(r, c, texts[r][c]);
    g.setCurrentCell(0, 0);  // one cell: the whole grid is searched
}

QString Cells(const platform::ReportGrid& g) {
    return g.text(1, 1) + "|" + g.text(2, 1) + "|" + g.text(3, 1) + "|" + g.text(3, 2);
}
}  // namespace

TEST(FindRule, WholeWordsPartAtBlanksAndCaseFolds) {
    const struct {
        const char* text;
        const char* find;
        bool whole, matchCase, found;
        const char* replaced;  // every match by "#"
    } cases[] = {
        {"ab-cd", "ab", true, false, false, "ab-cd"},
        {"x ab y", "ab", true, false, true, "x # y"},
        {"ab", "ab", true, false, true, "#"},
        {"xabcx", "ABC", false, false, true, "x#x"},
        {"ABC abc", "abc", false, true, true, "ABC #"},
        {"ABC abc", "abc", false, false, true, "# #"},
        {"abc abcd abc", "abc", true, true, true, "# abcd #"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatchesFindText(c.text, c.find, c.whole, c.matchCase), c.found) << c.text << " / " << c.find;
        EXPECT_EQ(ReplaceMatches(c.text, c.find, "#", c.whole, c.matchCase, true), QString(c.replaced)) << c.text;
    }
    EXPECT_EQ(ReplaceMatches("aaa", "aa", "a", false, true, true), QStringLiteral("aa"));
    EXPECT_EQ(ReplaceMatches("abc", "", "x", false, true, true), QStringLiteral("abc"));
}

TEST(ReplaceFlex, ReplaceAllChangesEveryMatchUnderMatchCase) {
    TempFolders folders;
    ScopedScriptedUi ui({"Yes"});
    platform::ReportGrid g;
    Fill(g);
    FindState state;
    FindFlexRange(g, state);
    QString replaceText;
    QStringList replaceHistory;
    WhenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<ReplaceDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->objectName(), "frmReplace");
        EXPECT_FALSE(dialog->cmdReplaceAll->isEnabled());  // nothing to find yet
        dialog->cboFind->setEditText("abc");
        dialog->cboReplace->setEditText("x");
        dialog->chkMatchCase->setChecked(true);
        EXPECT_TRUE(dialog->cmdReplaceAll->isEnabled());
        dialog->cmdReplaceAll->click();
    });
    EXPECT_TRUE(ReplaceFlexDialog(g, state, replaceText, replaceHistory, QString()));
    EXPECT_EQ(Cells(g), QStringLiteral("x|ABC x|x|x"));
    ASSERT_EQ(ui->shown().size(), 2);
    // The question asks with its question mark; the count is a message, with the information sign.
    EXPECT_EQ(ui->shown()[0].text, "Replace all occurrences of:\r\n     abc\r\nwith:\r\n     x");
    EXPECT_EQ(ui->shown()[0].title, "Replace All");
    EXPECT_EQ(ui->shown()[0].icon, platform::MB_ICONQUESTION);
    EXPECT_EQ(ui->shown()[1].text, " 4 replacements made.");
    EXPECT_EQ(ui->shown()[1].title, "Replace");
    EXPECT_EQ(ui->shown()[1].icon, platform::MB_ICONINFORMATION);
    EXPECT_EQ(replaceHistory, QStringList{"x"});
    EXPECT_EQ(state.history, QStringList{"abc"});
}

TEST(ReplaceFlex, FindNextShowsTheCellAndReplaceChangesWhatMatched) {
    TempFolders folders;
    ScopedScriptedUi ui;
    platform::ReportGrid g;
    Fill(g);
    FindState state;
    FindFlexRange(g, state);
    state.text = "abc";
    state.matchCase = true;
    QString replaceText = "x";
    QStringList replaceHistory;
    // Find Next shows (1, 1); Replace changes it and shows (2, 1); Replace changes "abc" there, not "ABC"; Cancel.
    QStringList found;
    const std::function<void(QWidget*)> step = [&](QWidget* modal) {
        auto* dialog = qobject_cast<ReplaceDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        const auto caption = [dialog](const char* name) { return dialog->findChild<QLabel*>(name)->text() + " "; };
        found << (dialog->lblFound->isVisible() ? caption("lblReplace2") + dialog->lblFound->text() + " > " +
                                                      caption("lblReplace4") + dialog->lblChangeTo->text()
                                                : QString("-"));
        if (found.size() == 1) dialog->cmdFindNext->click();
        else if (found.size() <= 3) dialog->cmdReplace->click();
        else dialog->cmdCancel->click();
        if (found.size() < 4) WhenModal(step);
    };
    WhenModal(step);
    EXPECT_TRUE(ReplaceFlexDialog(g, state, replaceText, replaceHistory, "Replace Text"));
    EXPECT_EQ(found, QStringList({"-", "Found: abc > Change to: x", "Found: ABC abc > Change to: ABC x",
                                  "Found: abc > Change to: x"}));
    EXPECT_EQ(Cells(g), QStringLiteral("x|ABC x|abc|abc"));
    EXPECT_EQ(g.currentRow(), 3);
    EXPECT_EQ(g.currentCol(), 1);
    EXPECT_TRUE(ui->shown().isEmpty());
}

// When no match is left the report asks to go on: from the beginning when the range reaches the grid's last row,
// else to search the block again.
TEST(ReplaceFlex, TheReportAsksFromTheBeginningOnlyForARangeToTheLastRow) {
    TempFolders folders;
    const struct {
        bool block;          // rows 1 and 2 of the text column, else the whole grid
        const char* find;
        int clicks;          // Find Next, then Replace
        const char* report;
        const char* cells;
    } cases[] = {
        {true, "abc", 3, "Text:\r\n     abc\r\nnot found.\r\n\r\nContinue search?", "abc|ABC abc|abc|abc"},
        {false, "ABC", 2, " 1 replacements made.\r\n\r\nContinue search from beginning?", "abc|x abc|abc|abc"},
    };
    for (const auto& c : cases) {
        ScopedScriptedUi ui({"No"});
        platform::ReportGrid g;
        Fill(g);
        if (c.block) g.select(1, 1, 2, 1);
        FindState state;
        FindFlexRange(g, state);
        state.text = c.find;
        state.matchCase = true;
        QString replaceText = "x";
        QStringList replaceHistory;
        int shown = 0;
        const std::function<void(QWidget*)> step = [&](QWidget* modal) {
            auto* dialog = qobject_cast<ReplaceDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            ++shown;
            if (c.block || shown == 1) dialog->cmdFindNext->click();
            else dialog->cmdReplace->click();
            if (shown < c.clicks) WhenModal(step);
        };
        WhenModal(step);
        ReplaceFlexDialog(g, state, replaceText, replaceHistory, "Replace Text");
        EXPECT_EQ(shown, c.clicks) << c.find;
        ASSERT_EQ(ui->shown().size(), 1) << c.find;
        EXPECT_EQ(ui->shown()[0].text, c.report);
        EXPECT_EQ(ui->shown()[0].title, "Replace Text");
        EXPECT_EQ(Cells(g), c.cells);
    }
}

// Where the conversation ends: Replace in the last row ends the search there (the last row's second "abc" is left
// for a search from the beginning); coming back to the first cell found counts as not found; only a search standing
// in the grid's first row reports with OK alone, a block lower down asks to search again.
TEST(ReplaceFlex, TheSearchEndsInTheLastRowAndWhereItFirstFound) {
    TempFolders folders;
    const struct {
        const char* name;
        bool block;          // row 2's two data cells, else the whole grid
        long startRow;       // where the search stands when the dialog opens
        const char* find;
        const char* clicks;  // F Find Next, R Replace; any dialog after them is cancelled
        QStringList answers;
        QStringList reports;
        const char* cells;
    } cases[] = {
        {"replace in the last row", false, 0, "abc", "FFFR", {"No"},
         {" 1 replacements made.\r\n\r\nContinue search from beginning?"}, "abc|ABC abc|x|abc"},
        {"back at the first cell", false, 0, "abc", "FFFFF", {"Yes"},
         {"Text:\r\n     abc\r\nnot found.\r\n\r\nContinue search from beginning?",
          "Text:\r\n     abc\r\nnot found."},
         "abc|ABC abc|abc|abc"},
        {"standing in the first row", false, 1, "zzz", "F", {}, {"Text:\r\n     zzz\r\nnot found."},
         "abc|ABC abc|abc|abc"},
        {"a block below the first row", true, 0, "zzz", "F", {"No"},
         {"Text:\r\n     zzz\r\nnot found.\r\n\r\nContinue search?"}, "abc|ABC abc|abc|abc"},
    };
    for (const auto& c : cases) {
        ScopedScriptedUi ui(c.answers);
        platform::ReportGrid g;
        Fill(g);
        if (c.block) g.select(2, 1, 2, 2);
        FindState state;
        state.startRow = c.startRow;
        FindFlexRange(g, state);
        state.text = c.find;
        state.matchCase = true;
        QString replaceText = "x";
        QStringList replaceHistory;
        const QString clicks = c.clicks;
        int shown = 0;
        // Drives every Replace dialog that comes up, for as long as the conversation lasts.
        QTimer driver;
        driver.setInterval(10);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<ReplaceDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            const QChar click = shown < clicks.size() ? clicks[shown] : QChar('C');
            ++shown;
            (click == 'F' ? dialog->cmdFindNext : click == 'R' ? dialog->cmdReplace : dialog->cmdCancel)->click();
        });
        driver.start();
        ReplaceFlexDialog(g, state, replaceText, replaceHistory, "Replace Text");
        EXPECT_EQ(shown, clicks.size()) << c.name;
        QStringList reports;
        for (const auto& box : ui->shown()) reports << box.text;
        EXPECT_EQ(reports.join(" | ").toStdString(), c.reports.join(" | ").toStdString()) << c.name;
        EXPECT_EQ(Cells(g), c.cells) << c.name;
    }
}

TEST(FindKeys, LettersToggleCheckBoxesAndPressButtons) {
    FindDialog find;
    find.show();
    find.chkWholeWord->setFocus();
    PressKey(find.chkWholeWord, Qt::Key_C, "c");
    EXPECT_TRUE(find.chkMatchCase->isChecked());
    PressKey(find.chkMatchCase, Qt::Key_W, "w");
    EXPECT_TRUE(find.chkWholeWord->isChecked());
    PressKey(find.chkWholeWord, Qt::Key_Z, "z");  // no access key: nothing changes
    EXPECT_TRUE(find.chkWholeWord->isChecked());
    EXPECT_TRUE(find.chkMatchCase->isChecked());

    TempFolders folders;
    ReplaceDialog replace;
    replace.show();
    replace.cboFind->setEditText("abc");
    replace.chkWholeWord->setFocus();
    PressKey(replace.chkWholeWord, Qt::Key_A, "a");  // Replace &All
    EXPECT_EQ(replace.answerTag, "Replace All");

    // Esc in a box first puts back the text it had when it got the focus; then it goes to the dialog.
    ReplaceDialog boxes;
    boxes.show();
    boxes.cboReplace->setEditText("old");
    QFocusEvent focusIn(QEvent::FocusIn);
    QApplication::sendEvent(boxes.cboReplace, &focusIn);
    boxes.cboReplace->setEditText("new");
    PressKey(boxes.cboReplace->lineEdit(), Qt::Key_Escape);
    EXPECT_EQ(boxes.cboReplace->currentText(), "old");
    EXPECT_TRUE(boxes.isVisible());
    PressKey(boxes.cboReplace->lineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(boxes.isVisible());
}

// Up and Down in the find box go to "&Help" and to the first check box, as in the Replace dialog; the controls carry
// their numbered names.
TEST(FindKeys, UpAndDownLeaveTheFindBoxTheControlsAreNamedAndThePlacementIsKept) {
    TempFolders folders;
    FindDialog find;
    find.show();
    find.activateWindow();
    find.cboFind->setFocus();
    QApplication::processEvents();
    PressKey(find.cboFind->lineEdit(), Qt::Key_Down);
    EXPECT_TRUE(find.chkWholeWord->hasFocus());
    find.cboFind->setFocus();
    PressKey(find.cboFind->lineEdit(), Qt::Key_Up);
    EXPECT_TRUE(find.cmdHelp->hasFocus());
    EXPECT_EQ(find.findChild<QPushButton*>("cmdFind0"), find.cmdFindNext);
    EXPECT_EQ(find.findChild<QCheckBox*>("chkFind2"), find.chkMatchCase);
    // Its placement is kept under "Find": a second dialog opens where the first was closed.
    find.move(120, 90);
    find.cmdCancel->click();
    FindDialog again;
    EXPECT_EQ(again.pos(), QPoint(120, 90));
    ReplaceDialog replace;
    EXPECT_EQ(replace.findChild<QComboBox*>("cboReplace1"), replace.cboReplace);
    EXPECT_EQ(replace.findChild<QPushButton*>("cmdReplace4"), replace.cmdReplaceAll);
}

// Esc puts back the find box's text only while the box has the focus; from a check box it cancels at once, even
// with the box's text changed.
TEST(FindKeys, EscPutsTheTextBackOnlyInTheFindBox) {
    TempFolders folders;
    FindDialog find;
    find.cboFind->setEditText("old");
    find.show();
    find.activateWindow();
    find.cboFind->setFocus();
    QApplication::processEvents();
    find.cboFind->setEditText("new");
    PressKey(find.cboFind->lineEdit(), Qt::Key_Escape);
    EXPECT_EQ(find.cboFind->currentText(), "old");
    EXPECT_TRUE(find.isVisible());
    find.cboFind->setEditText("new");
    find.chkMatchCase->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(find.chkMatchCase->hasFocus());
    PressKey(find.chkMatchCase, Qt::Key_Escape);
    EXPECT_FALSE(find.isVisible());
    EXPECT_EQ(find.answerTag, "Cancel");
    EXPECT_EQ(find.cboFind->currentText(), "new");
}

// Ctrl+Alt+P on a check box or button prints the dialog's picture, in Find and in Replace.
TEST(FindKeys, CtrlAltPPrintsTheDialog) {
    TempFolders folders;
    ScopedScriptedUi ui;
    const QString pdf = folders.inHome("printed.pdf");
    ui->setPrintFile(pdf);
    FindDialog find;
    find.show();
    PressKey(find.chkWholeWord, Qt::Key_P, QString(), Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(TempFolders::read(pdf).startsWith("%PDF"));
    EXPECT_FALSE(find.chkWholeWord->isChecked());
    QFile::remove(pdf);
    ReplaceDialog replace;
    replace.show();
    PressKey(replace.cmdHelp, Qt::Key_P, QString(), Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(TempFolders::read(pdf).startsWith("%PDF"));
    EXPECT_TRUE(ui->shown().isEmpty());
}

TEST(FindKeys, F3AndF1ActWhenReleasedAfterAKeyDownHere) {
    TempFolders folders;
    ScopedScriptedUi ui;
    RecordedHelp help(folders, {});
    const auto press = [](QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
        QKeyEvent e(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(w, &e);
    };
    const auto release = [](QWidget* w, int key) {
        QKeyEvent e(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    // keys: what is sent to the focused control; acts: whether F3 ran Find Next, in a check box and in the find
    // box (a letter typed in the box is its own and does not forget the F3).
    const struct {
        const char* name;
        std::function<void(QWidget*)> keys;
        bool acts, actsInBox;
    } cases[] = {
        {"press and release", [&](QWidget* w) { press(w, Qt::Key_F3); release(w, Qt::Key_F3); }, true, true},
        {"only the release (pressed in another window)", [&](QWidget* w) { release(w, Qt::Key_F3); }, false, false},
        {"a letter typed between",
         [&](QWidget* w) { press(w, Qt::Key_F3); press(w, Qt::Key_Z, Qt::NoModifier, "z"); release(w, Qt::Key_F3); },
         false, true},
        {"with Shift", [&](QWidget* w) { press(w, Qt::Key_F3, Qt::ShiftModifier); release(w, Qt::Key_F3); }, false,
         false},
    };
    for (const auto& c : cases) {
        for (bool inBox : {false, true}) {
            const bool acts = inBox ? c.actsInBox : c.acts;
            FindDialog find;
            find.show();
            find.cboFind->setEditText("abc");
            find.answerTag.clear();
            c.keys(inBox ? static_cast<QWidget*>(find.cboFind->lineEdit()) : find.chkWholeWord);
            EXPECT_EQ(find.answerTag == "Find", acts) << "Find: " << c.name << " " << inBox;
            EXPECT_EQ(find.isVisible(), !acts) << "Find: " << c.name << " " << inBox;

            ReplaceDialog replace;
            replace.show();
            replace.cboFind->setEditText("abc");
            replace.answerTag.clear();
            c.keys(inBox ? static_cast<QWidget*>(replace.cboReplace->lineEdit()) : replace.chkMatchCase);
            EXPECT_EQ(replace.answerTag == "Find", acts) << "Replace: " << c.name << " " << inBox;
        }
    }
    // Nothing to find: F3 does nothing. F1 opens help only at the release.
    ReplaceDialog empty;
    empty.show();
    empty.answerTag.clear();
    press(empty.chkMatchCase, Qt::Key_F3);
    release(empty.chkMatchCase, Qt::Key_F3);
    EXPECT_TRUE(empty.answerTag.isEmpty());
    press(empty.chkMatchCase, Qt::Key_F1);
    EXPECT_TRUE(help.opened().isEmpty());
    release(empty.chkMatchCase, Qt::Key_F1);
    EXPECT_EQ(help.opened().size(), 1);
}

// The find and replace boxes select their whole text on taking the focus, by a click as by Tab, so that what is
// typed replaces it.
TEST(FindDialogs, ABoxSelectsItsTextOnTakingTheFocus) {
    FindDialog find;
    ReplaceDialog replace;
    for (QComboBox* box : {find.cboFind, replace.cboReplace}) {
        box->setEditText(QStringLiteral("abc"));
        box->lineEdit()->deselect();
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(box, &in);
        QApplication::processEvents();
        EXPECT_EQ(box->lineEdit()->selectedText(), QStringLiteral("abc")) << box->objectName().toStdString();
    }
}

// The label of the box with the focus is bold while the focus cue is on and stays plain while it is off; it turns
// plain again when the box loses the focus.
TEST(FindDialogs, TheFocusedBoxShowsItsLabelBold) {
    const bool saved = GLOBAL.FocusCueOn;
    for (const bool cue : {true, false}) {
        GLOBAL.FocusCueOn = cue;
        FindDialog find;
        ReplaceDialog replace;
        const std::pair<QComboBox*, QLabel*> boxes[] = {
            {find.cboFind, find.lblFind}, {replace.cboFind, replace.lblFind}, {replace.cboReplace, replace.lblReplace}};
        for (const auto& [box, label] : boxes) {
            const std::string name = box->window()->windowTitle().toStdString() + "/" + box->objectName().toStdString();
            QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
            QApplication::sendEvent(box, &in);
            EXPECT_EQ(label->font().bold(), cue) << name;
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(box, &out);
            EXPECT_FALSE(label->font().bold()) << name;
        }
    }
    GLOBAL.FocusCueOn = saved;
}
