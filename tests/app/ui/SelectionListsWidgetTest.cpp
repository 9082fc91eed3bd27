/*
 * Exercises the type-ahead search, the list, option, range and selection dialogs, and the font
 * cues they share, through real widgets. Some tests call a blocking app function such as
 * ShowListBox and act from a callback queued beforehand with WhenModal. Others construct a dialog,
 * show it or send it events directly, and read its result afterwards. Confirmation questions are
 * answered from the list handed to ScopedScriptedUi, in order, and what was asked can be inspected
 * later. The focus cue tests switch the global FocusCueOn flag themselves, so each check depends
 * on the value set just before it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QRadioButton>
#include <QListWidget>
#include <QPushButton>

#include "app/CommonArea.h"
#include "app/SelectionLists.h"
#include "app/ui/MonthRangeDialog.h"
#include "app/ui/OptionBoxDialog.h"
#include "app/ui/YearRangeDialog.h"
#include <QComboBox>
#include "app/ui/SelectTypeDialog.h"
#include <QGroupBox>
#include "app/ui/Clipboard.h"
#include "app/ui/ListTypeAhead.h"
#include "app/ui/ListBoxDialog.h"
#include "app/ui/SelectionListsDialog.h"
#include "platform/ErrorBox.h"
#include "platform/ui/QtUiService.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

using namespace platform;

namespace {
// Runs the search on a hand-driven clock, so time passes only when a test changes now. The clock
// lambda captures this, so a fixture must stay where it was built. The list is declared before the
// search, so it is destroyed after the search that has it as client.
struct SearchFixture {
    QListWidget list;
    ListTypeAhead search;
    qint64 now = 1000;
    SearchFixture() {
        list.addItems({"Adams", "Baker", "Barnes", "Barton", "Brown", "Carter"});
        list.setCurrentRow(0);
        search.setClock([this] { return now; });
        search.setClient(&list);
    }
    // A result of 0 means the search consumed the key; a returned character is left for the list's
    // own handling.
    int type(char c) { return search.KeyPress(c); }
};

// Runs the modal list window over five items and returns the 1-based number of the chosen one, or
// 0 when it is cancelled. The act callback gets the live dialog and has to close it, since
// ShowListBox returns only then.
int16_t ShowNames(int32_t defaultItem, std::function<void(ListBoxDialog&)> act, bool deleteAll = false) {
    ScopedUi qt(std::make_unique<QtUiService>());
    // Queued before ShowListBox, because that call blocks while the dialog is up.
    WhenModal([act](QWidget* modal) {
        auto* d = qobject_cast<ListBoxDialog*>(modal);
        ASSERT_NE(d, nullptr);
        act(*d);
    });
    // Slot 0 holds the caption and the items start at slot 1, which is why the count passed below
    // is 5 although there are six texts.
    std::vector<QString> texts{"Select Payee - Books", "one", "two", "three", "four", "five"};
    std::vector<int32_t> index{0, 1, 2, 3, 4, 5};
    int16_t width = 0, top = 0, left = 0, bottom = 0;
    return app::ShowListBox(texts, index, 5, defaultItem, width, top, left, bottom, false, deleteAll);
}
}  // namespace

TEST(ListTypeAhead, PrefixBuildsUpWithinTheTimeLimit) {
    SearchFixture f;
    EXPECT_EQ(f.type('b'), 0);
    EXPECT_EQ(f.list.currentRow(), 1);
    // Each gap is 500 ms, so the prefix grows: "b" and "bA" stay on Baker, "bAr" reaches Barnes
    // and "bArt" reaches Barton. Case is ignored.
    f.now += 500;
    f.type('A');
    f.now += 500;
    f.type('r');
    f.now += 500;
    f.type('t');
    EXPECT_EQ(f.list.currentItem()->text(), "Barton");
    // After a pause the next key starts a new search after the current item.
    f.now += 2500;
    // Barton is row 3, so searching onward from it finds Brown in row 4; a search from the top
    // would have stopped at Baker.
    f.type('b');
    EXPECT_EQ(f.list.currentItem()->text(), "Brown");
}

TEST(ListTypeAhead, SameLetterPassesAndNoMatchBeeps) {
    SearchFixture f;
    EXPECT_EQ(f.type('c'), 0);
    // The key equals the whole prefix "c", so it is handed back instead of building "cc".
    EXPECT_EQ(f.type('c'), 'c');  // the list's own handling moves on
    ScopedScriptedUi ui;
    // No name begins with "cz", so the key is consumed, the selection stays, and the prefix
    // remains "c" for the keys that follow. The clock has not moved, so the time limit plays no
    // part here.
    EXPECT_EQ(f.type('z'), 0);
    EXPECT_EQ(f.list.currentItem()->text(), "Carter");
    // "C" is not exactly the text "c": it builds "cC", which no name begins with (ignoring case).
    EXPECT_EQ(f.type('C'), 0);
    EXPECT_EQ(f.list.currentItem()->text(), "Carter");
    f.now += 100;
    EXPECT_EQ(f.type('a'), 0);  // the prefix is still "c": "ca" matches
    EXPECT_EQ(f.list.currentItem()->text(), "Carter");
    // Backspace takes the prefix back to "c", then to nothing: the first item.
    const int beeps = ui->beeps();
    EXPECT_EQ(f.search.KeyPress(8), 0);
    EXPECT_EQ(f.list.currentItem()->text(), "Carter");
    EXPECT_EQ(f.search.KeyPress(8), 0);
    EXPECT_EQ(f.list.currentItem()->text(), "Adams");
    EXPECT_EQ(f.search.KeyPress(8), 8);  // nothing left to take back: the list's own handling
    // The count was taken before the three backspaces, so equality shows that none of them beeps,
    // not even the one handed back.
    EXPECT_EQ(ui->beeps(), beeps);
}

TEST(ListTypeAhead, TimeLimitAndClient) {
    ListTypeAhead search;
    // A negative limit is stored as 0.
    search.setTimeLimit(-5);
    EXPECT_EQ(search.TimeLimit(), 0);
    QLabel label;
    try {
        // A label is not a usable client, so this must throw; the FAIL after it is reached only if
        // it does not.
        search.setClient(&label);
        FAIL() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), -2147221503L);
    }
}

TEST(ListBoxSection, PayeeListsShareASection) {
    // The section is the caption up to " - ", so the name or year after it does not split the
    // section. Payor and payee captions are then mapped to one shared name.
    EXPECT_EQ(app::ListBoxSection("Select Payor - Smith"), "Select Payee/Payor");
    EXPECT_EQ(app::ListBoxSection("Select Payee"), "Select Payee/Payor");
    EXPECT_EQ(app::ListBoxSection("Reports - 2023"), "Reports");
}

TEST(ListBoxDialog, PreselectionAndChoice) {
    TempFolders folders;
    int row = -1;
    QString ok, print;
    bool deleteAllVisible = true;
    // A default of 99 is past the end and falls back to the last item: row 4 counted from 0,
    // returned as 5. The widgets are read inside the callback, while the dialog is still open.
    EXPECT_EQ(ShowNames(99, [&](ListBoxDialog& d) {
                  row = d.lstListBox->currentRow();
                  ok = d.cmdListBox[1]->text();
                  print = d.cmdListBox[4]->text();
                  deleteAllVisible = d.cmdListBox[5]->isVisible();
                  PressKey(&d, Qt::Key_Return);
              }),
              5);
    EXPECT_EQ(row, 4);
    EXPECT_EQ(ok, "O&K");
    EXPECT_EQ(print, "&Print");
    EXPECT_FALSE(deleteAllVisible);
    // "t" alone would stop at "two"; "th" moves on to "three", the third item.
    EXPECT_EQ(ShowNames(0, [](ListBoxDialog& d) {
                  PressKey(d.lstListBox, Qt::Key_T, "t");
                  PressKey(d.lstListBox, Qt::Key_H, "h");
                  d.cmdListBox[1]->click();
              }),
              3);
    // Escape gives 0 even though item 2 was preselected.
    EXPECT_EQ(ShowNames(2, [](ListBoxDialog& d) { PressKey(&d, Qt::Key_Escape); }), 0);
}

TEST(ListBoxDialog, DeleteAllAsksFirst) {
    TempFolders folders;
    // The first click on Delete All consumes "No", the second "Yes".
    ScopedScriptedUi answers({"No", "Yes"});
    ListBoxRequest request;
    request.caption = "Saved Reports";
    request.items = QStringList{"one", "two"};
    request.deleteAll = true;
    ListBoxDialog d(request);
    d.show();
    EXPECT_TRUE(d.cmdListBox[5]->isVisible());
    EXPECT_EQ(d.cmdListBox[5]->text(), "Delete &All");
    d.cmdListBox[5]->click();  // declined: the dialog stays
    EXPECT_TRUE(d.isVisible());
    d.cmdListBox[5]->click();
    EXPECT_FALSE(d.isVisible());
    // -1 stands for deleting everything, apart from 0 for cancel and the positive item numbers.
    EXPECT_EQ(d.result(), -1);
    // Stops the test before the indexing below if fewer questions were recorded.
    ASSERT_EQ(answers->shown().size(), 2);
    EXPECT_EQ(answers->shown()[0].text, "Delete All?");
    EXPECT_EQ(answers->shown()[0].defaultButton, "No");
}

TEST(ListBoxDialog, DeleteModeAsksForTheItem) {
    TempFolders folders;
    ScopedScriptedUi answers({"Yes"});
    ListBoxRequest request;
    request.caption = "Saved Reports";
    request.items = QStringList{"one", "two"};
    // Preselection counts from 1, so this is "two", the item the copy, the question and the result
    // below all refer to.
    request.preselect = 2;
    request.deleteMode = true;
    ListBoxDialog d(request);
    d.show();
    EXPECT_EQ(d.cmdListBox[1]->text(), "&Delete");
    // Ctrl+C in the list: the clipboard is cleared, then holds the current item as plain text.
    app::ClipboardSetText("earlier");
    PressKey(d.lstListBox, Qt::Key_C, "\x03", Qt::ControlModifier);
    EXPECT_EQ(app::ClipboardGetText(), "two");
    d.cmdListBox[1]->click();
    EXPECT_EQ(d.result(), 2);
    EXPECT_EQ(answers->shown()[0].text, "Delete:\r\n     two?");
}

TEST(SelectionListsDialog, LimitResetAndOrder) {
    TempFolders folders;
    ScopedUi qt(std::make_unique<QtUiService>());
    bool addEnabled = true, tooSmall = true;
    QString label, availableLabel, code, chosenCode;
    int shows = 0;
    QStringList offered;
    // Declared as a named std::function before it is assigned, so that the lambda can pass itself
    // to WhenModal again. It is captured by reference and must outlive the ShowSelectionLists
    // call.
    std::function<void(QWidget*)> act;
    act = [&](QWidget* modal) {
        auto* d = qobject_cast<SelectionListsDialog*>(modal);
        ASSERT_NE(d, nullptr);
        if (++shows == 1) {
            d->lstSelList[0]->setCurrentRow(0);
            d->cmdSelList[0]->click();  // Add the first available
            // Two were chosen at the start and the maximum is 3, so this one addition fills the
            // selection and Add must go disabled.
            addEnabled = d->cmdSelList[0]->isEnabled();
            d->resize(50, 50);  // the buttons' row and the middle column keep their room
            tooSmall = d->width() < d->cmdSelList[4]->width() * 3 || d->height() < d->cmdSelList[7]->y() + d->cmdSelList[7]->height();
            label = d->lblSelList[1]->text();
            availableLabel = d->lblSelList[0]->text();
            d->lstSelList[0]->setCurrentRow(0);
            code = d->lblSelList[2]->text();
            d->lstSelList[1]->setCurrentRow(1);  // "S&P 500", chosen when the dialog opened
            chosenCode = d->lblSelList[2]->text();
            d->cmdSelList[7]->click();  // Reset
            // Reset brings the dialog up a second time, and the callback has to be queued again to
            // drive it; shows ends at 2.
            WhenModal(act);
        } else {
            for (int i = 0; i < d->lstSelList[0]->count(); ++i) offered << d->lstSelList[0]->item(i)->text();
            // Reset left Nasdaq, Russell, Dow. Row 1 is Russell, and moving it up gives the
            // Russell, Nasdaq, Dow expected at the end.
            d->lstSelList[1]->setCurrentRow(1);
            d->cmdSelList[2]->click();  // Move Up
            PressKey(d->cmdSelList[4], Qt::Key_K, "k");
        }
    };
    WhenModal(act);
    // Slot 0 is unused and the blank slot 4 is not offered. With Dow and S&P 500 already current,
    // the first showing offers Nasdaq and Russell; adding Nasdaq leaves one, Russell. The codes
    // run parallel to these names.
    std::vector<QString> available{"", "Dow", "S&P 500", "Nasdaq", "", "Russell"};
    std::vector<QString> codes{"", "DJ", "SP", "NQ", "", "RU"};
    std::vector<QString> current{"", "Dow", "S&P 500"};
    std::vector<QString> defaults{"", "Nasdaq", "Russell", "Dow"};
    int16_t maximum = 3, cancelled = 0;
    app::ShowSelectionLists("Change Indexes", available, current, maximum, defaults, codes, cancelled);
    EXPECT_FALSE(addEnabled);
    EXPECT_FALSE(tooSmall);
    EXPECT_EQ(label, "Current &Selection (3 of 3)");
    EXPECT_EQ(availableLabel, "A&vailable (1)");
    EXPECT_EQ(code, "RU");
    EXPECT_EQ(chosenCode, "SP");
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(offered, QStringList{"S&P 500"});  // defaults are not offered again
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(current, (std::vector<QString>{"", "Russell", "Nasdaq", "Dow"}));
    // The codes can still be looked up by name after the dialog has closed.
    EXPECT_EQ(app::SelListCodeOf("Nasdaq"), "NQ");
    EXPECT_EQ(app::SelListCodeOf(""), "");
}

namespace {
// Delivers the event straight to the widget, so the handlers run without the window being shown or
// active. sendEvent returns after delivery and takes no ownership, so a stack event is fine.
void SendFocus(QWidget* w, bool in) {
    QFocusEvent e(in ? QEvent::FocusIn : QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
}
void SendEnter(QWidget* w) {
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(w, &e);
}
}  // namespace

// The option box, the list window, the selector and Select Type: the focused button or option, a list's label and
// the frame around the focused control turn bold only with the focus cue on; a list itself never does; hovering a
// button makes it the one bold button whatever the cue.
TEST(SelectionDialogs, FocusAndHoverCues) {
    TempFolders folders;
    OptionBoxRequest options;
    options.caption = "Status";
    options.options = QStringList{"&Open", "&Cleared"};
    OptionBoxDialog optionBox(options);
    ListBoxRequest items;
    items.caption = "Select";
    items.items = QStringList{"one", "two"};
    ListBoxDialog listBox(items);
    SelectionListsRequest lists;
    lists.caption = "Change Indexes";
    lists.available = QStringList{"Dow", "Nasdaq"};
    lists.codes = QStringList{"DJ", "NQ"};
    SelectionListsDialog selector(lists);
    SelectTypeDialog selectType("MB");
    struct Case {
        QWidget* focused;   // gets the focus
        QWidget* cued;      // shows the cue
        QPushButton* hovered;
        QPushButton* other;  // bold before the hover, plain after it
    } cases[] = {
        {optionBox.optButton[1], optionBox.optButton[1], optionBox.cmdOptionBox[2], optionBox.cmdOptionBox[1]},
        {optionBox.cmdOptionBox[3], optionBox.cmdOptionBox[3], optionBox.cmdOptionBox[1], optionBox.cmdOptionBox[3]},
        {listBox.cmdListBox[4], listBox.cmdListBox[4], listBox.cmdListBox[2], listBox.cmdListBox[4]},
        {selector.lstSelList[0], selector.lblSelList[0], selector.cmdSelList[7], selector.cmdSelList[0]},
        {selector.lstSelList[1], selector.lblSelList[1], selector.cmdSelList[2], selector.cmdSelList[6]},
        {selectType.opt2[3], selectType.fra2, selectType.cmdSelectType[3], selectType.cmdSelectType[1]},
        {selectType.lst3, selectType.fra3, selectType.cmdSelectType[1], selectType.cmdSelectType[2]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focused->objectName().toStdString());
        // The cue is tried off first, and the focus is taken away before the flag changes, so the
        // next focus event is a fresh one under the new setting.
        GLOBAL.FocusCueOn = false;
        SendFocus(c.focused, true);
        EXPECT_FALSE(c.cued->font().bold());
        SendFocus(c.focused, false);
        GLOBAL.FocusCueOn = true;
        SendFocus(c.focused, true);
        EXPECT_TRUE(c.cued->font().bold());
        if (c.focused == selector.lstSelList[0] || c.focused == selector.lstSelList[1] || c.focused == selectType.lst3) {
            EXPECT_FALSE(c.focused->font().bold());
        }
        SendFocus(c.focused, false);
        EXPECT_FALSE(c.cued->font().bold());
        GLOBAL.FocusCueOn = false;
        // With the cue off nothing else has made this button bold, so it is set by hand; only then
        // does a plain font after the hover show that hovering cleared it.
        QFont bold = c.other->font();
        bold.setBold(true);
        c.other->setFont(bold);
        SendEnter(c.hovered);
        EXPECT_TRUE(c.hovered->font().bold());
        EXPECT_FALSE(c.other->font().bold());
    }
    GLOBAL.FocusCueOn = true;
    SendFocus(listBox.lstListBox, true);
    EXPECT_FALSE(listBox.lstListBox->font().bold());

    // The range dialogs: a month list's frame and a year box's label carry the cue of the focused control.
    QString names;
    // The month dialog takes its names as one string of twelve 12-character cells, so each name is
    // padded with spaces: "May" gets nine.
    for (const char* m : {"January", "February", "March", "April", "May", "June", "July", "August", "September",
                          "October", "November", "December"})
        names += QString::fromLatin1(m).leftJustified(12);
    MonthRangeDialog months(names);
    YearRangeDialog years;
    const std::pair<QWidget*, QWidget*> owners[] = {{months.optMthTo[3], months.fraMthTo},
                                                   {years.cboYear[1], years.lblYear[1]}};
    for (const auto& [focused, cued] : owners) {
        SendFocus(focused, true);
        EXPECT_TRUE(cued->font().bold()) << cued->objectName().toStdString();
        SendFocus(focused, false);
        EXPECT_FALSE(cued->font().bold());
    }
    // Qt widgets inherit the font of their parent unless they set their own, so a bold frame could
    // turn its options bold too.
    SendFocus(months.optMthTo[3], true);
    EXPECT_FALSE(months.optMthTo[5]->font().bold());  // the frame's caption alone, not the options inside it
    SendFocus(months.optMthTo[3], false);
    EXPECT_FALSE(months.fraMthFrom->font().bold());
    EXPECT_FALSE(years.lblYear[2]->font().bold());
}

// The list window keeps room for its row of buttons; a double-click chooses the item after a short pause.
TEST(ListBoxDialog, KeepsItsButtonRowAndADoubleClickChooses) {
    TempFolders folders;
    ListBoxRequest request;
    request.caption = "Saved Reports";
    request.items = QStringList{"one", "two", "three"};
    // Makes the fifth button visible, so the room checked below is for the full row.
    request.deleteAll = true;
    ListBoxDialog d(request);
    d.show();
    d.resize(40, 40);
    int buttons = 0;
    for (int i = 1; i <= 5; ++i) buttons += d.cmdListBox[i]->width();
    // Five buttons have four gaps between them, 4 * 120 / 15 = 32 pixels in all; the least height
    // is 1680 / 15 = 112 pixels.
    EXPECT_GE(d.width(), buttons + 4 * 120 / 15);
    EXPECT_GE(d.height(), 1680 / 15);
    for (int i = 1; i <= 5; ++i) EXPECT_GE(d.cmdListBox[i]->x(), 0) << i;
    QElapsedTimer timer;
    timer.start();
    // The pause runs inside the signal's handler, so the emit itself does not return until it is
    // over and the timer can measure it.
    Q_EMIT d.lstListBox->itemDoubleClicked(d.lstListBox->item(1));
    EXPECT_GE(timer.elapsed(), 190);
    EXPECT_EQ(d.answerTag(), "False");
}
