/*
 * Asks for a search text in a modal dialog and runs the search with it. FindFlexDialog hands a
 * grid's search state to FindWithDialog, which calls AskFindText to show the dialog and then the
 * given search function. The caller's text, options and history change only when the dialog was
 * closed by Find, which answerTag records. Inside the dialog, keys typed in the find box pass
 * through eventFilter first and those of the other controls reach keyPressEvent and
 * keyReleaseEvent; F1 and F3 are remembered on press and act on release through the shared
 * pendingKey_.
 */
#include "output/ui/FindDialog.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>

#include "app/ui/AccessKeysAtOnce.h"
#include "app/ErrorTexts.h"
#include "app/Help.h"
#include "app/ProgramStarter.h"
#include "app/ui/CalendarDialog.h"
#include "app/ui/FocusCues.h"
#include "app/ui/FormPlacement.h"
#include "platform/DateValues.h"
#include "platform/ErrorBox.h"
#include "output/GridFind.h"
#include "platform/ReportGrid.h"

FindDialog::FindDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("Find"));
    auto* layout = new QGridLayout(this);
    auto* label = lblFind = new QLabel(QStringLiteral("Fi&nd what:"), this);
    label->setObjectName(QStringLiteral("lblFind"));
    label->installEventFilter(this);  // a click opens the calendar or the calculator
    cboFind = new QComboBox(this);
    cboFind->setObjectName(QStringLiteral("cboFind"));
    cboFind->setEditable(true);
    // Enter must not add the text to the list by itself; AskFindText keeps the history.
    cboFind->setInsertPolicy(QComboBox::NoInsert);
    cboFind->setMinimumWidth(240);
    label->setBuddy(cboFind);
    chkWholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    chkMatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    cmdFindNext = new QPushButton(QStringLiteral("&Find Next"), this);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdHelp = new QPushButton(QStringLiteral("&Help"), this);
    cmdFindNext->setDefault(true);
    chkWholeWord->setObjectName(QStringLiteral("chkFind1"));
    chkMatchCase->setObjectName(QStringLiteral("chkFind2"));
    cmdFindNext->setObjectName(QStringLiteral("cmdFind0"));
    cmdCancel->setObjectName(QStringLiteral("cmdFind1"));
    cmdHelp->setObjectName(QStringLiteral("cmdFind2"));
    layout->addWidget(label, 0, 0);
    layout->addWidget(cboFind, 0, 1);
    layout->addWidget(cmdFindNext, 0, 2);
    layout->addWidget(chkWholeWord, 1, 0, 1, 2);
    layout->addWidget(cmdCancel, 1, 2);
    layout->addWidget(chkMatchCase, 2, 0, 1, 2);
    layout->addWidget(cmdHelp, 2, 2);
    // The filter sits on both the combo box and its line edit, since the key handling accepts
    // either as the watched object.
    cboFind->installEventFilter(this);
    cboFind->lineEdit()->installEventFilter(this);
    // This signal also comes when code sets the text, so the text AskFindText fills in enables the
    // button as typing does.
    connect(cboFind, &QComboBox::editTextChanged, this, &FindDialog::enableFindNext);
    connect(cmdFindNext, &QPushButton::clicked, this, [this] {
        // The tag has to be set before the dialog closes: AskFindText tests it and ignores the
        // result of exec().
        answerTag = QStringLiteral("Find");
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        answerTag = QStringLiteral("Cancel");
        reject();
    });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { app::ShowFormHelp(windowTitle()); });
    // The dialog opens where it was last closed, whatever caption a caller gives it.
    connect(this, &QDialog::finished, this, [this] { SaveFormPlacement(QStringLiteral("Find"), this); });
    adjustSize();  // its designed size is what its controls need
    LoadFormSize(QStringLiteral("Find"), this, false, true);
    app::InstallFocusCues(this);
    app::InstallLabelAndFrameCues(this);  // the label of the box with the focus is bold
    // The signal reports changes alone, so the state for the still empty box is set once here.
    enableFindNext();
}

// The text is not trimmed, so a single blank counts as something to find.
void FindDialog::enableFindNext() { cmdFindNext->setEnabled(!cboFind->currentText().isEmpty()); }

namespace {
// Gives the upper-case letter after the first "&", "W" for "Match &whole word only". Without one,
// or with "&" at the very end, it gives a null character, which matches no typed letter; Cancel
// has no access key for that reason.
QChar AccessKeyOf(const QString& caption) {
    const qsizetype at = caption.indexOf(QLatin1Char('&'));
    return at >= 0 && at + 1 < caption.size() ? caption[at + 1].toUpper() : QChar();
}
}  // namespace

// The key must already be upper case, as AccessKeyOf returns it. Check boxes are tried before
// buttons and the first usable match wins; null and disabled entries are passed over. False means
// the key is still free for other handling.
bool ApplyAccessKey(QDialog* dialog, QChar key, std::initializer_list<QCheckBox*> checks,
                    std::initializer_list<QPushButton*> buttons) {
    Q_UNUSED(dialog);
    for (QCheckBox* box : checks)
        if (box && box->isEnabled() && AccessKeyOf(box->text()) == key) {
            box->toggle();
            box->setFocus();
            return true;
        }
    for (QPushButton* button : buttons)
        if (button && button->isVisible() && button->isEnabled() && AccessKeyOf(button->text()) == key) {
            button->click();
            return true;
        }
    return false;
}

// Answers whether Enter was used up, not whether the button was clicked: with a disabled button it
// still returns true, so the key goes no further.
bool PressDefaultOnEnter(const QComboBox* box, const QKeyEvent* event, QPushButton* button) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
    // Enter on the number pad carries the keypad modifier, which is masked out here; with Shift,
    // Ctrl or Alt held the key is left to others.
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    if (box->view() && box->view()->isVisible()) return false;  // Enter picks the line of the open list
    if (button->isEnabled() && button->isVisible()) button->click();
    return true;
}

// First half of the press and release pair completed by ReleasedFunctionKey. True means the key
// was taken and the caller should stop.
bool RememberFunctionKey(const QKeyEvent* event, QString& pending) {
    const bool modified = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if ((event->key() == Qt::Key_F1 || event->key() == Qt::Key_F3) && !modified) {
        pending = event->key() == Qt::Key_F1 ? QStringLiteral("F1") : QStringLiteral("F3");
        return true;
    }
    // A key that yields text cancels the waiting function key: F3 down, "a" down, F3 up does
    // nothing if all reach this function. Keys without text, such as arrows, leave it waiting.
    if (!event->text().isEmpty()) pending.clear();
    return false;
}

// Gives the key to act on, or an empty string. A release with nothing pending is ignored, such as
// that of an F3 pressed before the dialog had the focus, and so are the releases auto-repeat
// produces while the key is held.
QString ReleasedFunctionKey(const QKeyEvent* event, QString& pending) {
    if ((event->key() != Qt::Key_F1 && event->key() != Qt::Key_F3) || event->isAutoRepeat() || pending.isEmpty())
        return QString();
    const QString key = event->key() == Qt::Key_F1 ? QStringLiteral("F1") : QStringLiteral("F3");
    pending.clear();
    return key;
}

bool FindDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblFind && event->type() == QEvent::MouseButtonPress) {
        OpenCalendarOrCalculator();
        return true;
    }
    const bool inBox = watched == cboFind || watched == cboFind->lineEdit();
    if (inBox && event->type() == QEvent::FocusIn && watched == cboFind) {
        // Taken only when the combo box itself gets the focus; keyPressEvent compares with it to
        // decide what Esc does.
        textOnEntry = cboFind->currentText();
        // The whole text selected on entry, by a click too, so that typing replaces it.
        app::SelectAllOnEntry(cboFind->lineEdit(), event);
    }
    // F1 and F3 in the find box go to the dialog; the box's typing does not forget them.
    if (inBox && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1 || key->key() == Qt::Key_F3) {
            // A release is always kept from the box, but a press with Shift, Ctrl or Alt is not
            // remembered and goes on to it.
            if (event->type() == QEvent::KeyRelease) keyReleaseEvent(key);
            else if (!RememberFunctionKey(key, pendingKey_)) return false;
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            // Returning true here also keeps QDialog from handling the same Enter and clicking its
            // default button again.
            if (PressDefaultOnEnter(cboFind, key, cmdFindNext)) return true;
            // Up goes to "&Help", Down to the first check box (Alt+Down opens the list), Alt+L opens the calendar
            // on a date or else the calculator.
            const bool alt = key->modifiers() & Qt::AltModifier;
            // Plain Up and Down are caught before the combo box can use them to step through its
            // history.
            if (key->key() == Qt::Key_Up && !alt) {
                cmdHelp->setFocus();
                return true;
            }
            if (key->key() == Qt::Key_Down && !alt) {
                chkWholeWord->setFocus();
                return true;
            }
            if (key->key() == Qt::Key_L && alt) {
                OpenCalendarOrCalculator();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FindDialog::OpenCalendarOrCalculator() {
    // Blanks around a date do not matter for this test, but the picker works on the line edit
    // itself.
    if (platform::IsDateText(cboFind->currentText().trimmed()))
        app::calendar_dialog::PickDateForTextBox(cboFind->lineEdit());
    else app::OpenCalculator();
}

// Reached directly from the check boxes and buttons and through eventFilter from the find box.
// Help is looked up by the window title, so a caption given to AskFindText decides the topic.
void FindDialog::keyReleaseEvent(QKeyEvent* event) {
    const QString key = ReleasedFunctionKey(event, pendingKey_);
    if (key == QLatin1String("F1")) app::ShowFormHelp(windowTitle());
    else if (key == QLatin1String("F3")) cmdFindNext->click();  // nothing while there is no text to find
    else QDialog::keyReleaseEvent(event);
}

void FindDialog::keyPressEvent(QKeyEvent* event) {
    if (RememberFunctionKey(event, pendingKey_)) return;
    if (app::KeyDownPrintForm(event, this)) return;  // Ctrl+Alt+P prints the dialog's picture
    // The check boxes and buttons hand their keys here; the find box keeps its own.
    const QString typed = event->text().toUpper();
    // With the focus on a check box or button a bare letter works as an access key, so "w" toggles
    // whole word. In the find box letters have to remain text.
    if (typed.size() == 1 && typed[0].isLetter() && !cboFind->hasFocus() && !cboFind->lineEdit()->hasFocus() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (ApplyAccessKey(this, typed[0], {chkWholeWord, chkMatchCase}, {cmdFindNext, cmdCancel, cmdHelp})) return;
        // "N" belongs to the label "Fi&nd what:", which is in neither list, so its box is focused
        // here.
        if (typed == QLatin1String("N")) {
            cboFind->setFocus();
            return;
        }
    }
    // Esc in the find box first puts back the text the box had when it got the focus; a second Esc cancels. From
    // the check boxes and buttons Esc cancels at once.
    const bool inFindBox = cboFind->hasFocus() || cboFind->lineEdit()->hasFocus();
    // If the box had "abc" on entry and now has "abd", the first Esc restores and selects "abc";
    // the texts then agree, so the next one falls through and cancels.
    if (event->key() == Qt::Key_Escape && inFindBox && cboFind->currentText() != textOnEntry) {
        cboFind->setEditText(textOnEntry);
        cboFind->lineEdit()->selectAll();
        return;
    }
    // QDialog rejects on Esc without clicking the Cancel button, so the tag is set here as well.
    if (event->key() == Qt::Key_Escape) answerTag = QStringLiteral("Cancel");
    QDialog::keyPressEvent(event);
}

namespace output {

namespace {
constexpr int kFindHistoryLength = 20;
}

bool AskFindText(QString& text, QStringList& history, bool& wholeWord, bool& matchCase, const QString& caption,
                 QWidget* parent, QString* shownCaption) {
    FindDialog dialog(parent);
    dialog.setWindowTitle(caption.isEmpty() ? QStringLiteral("Find") : caption);
    dialog.cboFind->addItems(history);
    // Filling an empty combo box selects its first entry, so the caller's text has to be set after
    // the history is added.
    dialog.cboFind->setEditText(text);
    dialog.cboFind->lineEdit()->selectAll();
    dialog.chkWholeWord->setChecked(wholeWord);
    dialog.chkMatchCase->setChecked(matchCase);
    dialog.textOnEntry = text;
    dialog.exec();
    // Written before the answer is tested, so the caller gets the caption after a cancel too.
    if (shownCaption) *shownCaption = dialog.windowTitle();
    if (dialog.answerTag != QLatin1String("Find")) return false;
    text = dialog.cboFind->currentText();
    // Removing before prepending moves a repeated text to the front without a duplicate: finding
    // "b" in a, b, c gives b, a, c. The comparison is case-sensitive, so "Ab" and "ab" are
    // separate entries.
    history.removeAll(text);
    history.prepend(text);
    while (history.size() > kFindHistoryLength) history.removeLast();
    wholeWord = dialog.chkWholeWord->isChecked();
    matchCase = dialog.chkMatchCase->isChecked();
    return true;
}

// Runs asking and searching as separate steps under one error text. Both flags start as false, so
// a step that fails before its assignment counts as cancelled or as not found.
bool FindWithDialog(QString& text, QStringList& history, bool& wholeWord, bool& matchCase, const QString& caption,
                    QWidget* parent, const std::function<bool(const QString& shownCaption)>& next) {
    auto run = platform::StepRunner([](const platform::RuntimeError& e) {
        return QStringLiteral("Error in Find ") + app::RunTimeErrorText(static_cast<int16_t>(e.number()));
    });
    QString shown;
    bool asked = false, found = false;
    run.step([&] { asked = AskFindText(text, history, wholeWord, matchCase, caption, parent, &shown); });
    if (!asked) return false;
    run.step([&] { found = next(shown); });
    return found;
}

// The state's members are passed by reference, so by the time FindFlexNext runs, state already
// holds the text and options just chosen.
bool FindFlexDialog(platform::ReportGrid& grid, FindState& state, const QString& caption, QWidget* parent) {
    return FindWithDialog(state.text, state.history, state.wholeWord, state.matchCase, caption, parent,
                          [&](const QString& shown) { return FindFlexNext(grid, state, shown); });
}

}  // namespace output
