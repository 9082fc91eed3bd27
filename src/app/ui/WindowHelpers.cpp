/*
 * Acts on a widget handed in, or on whichever widget has the focus, to size, place, show, select
 * or send keys; nothing is remembered between calls. Widget pointers may be null, and then nothing
 * is done for them. Keystroke strings take one path: SendKeys parses the string and gathers the
 * modifiers, keyOfName turns each name into a Qt key, and sendKey delivers the press and release
 * to the focused widget before it returns. The paste, copy, cut, undo and Alt+Down helpers are
 * fixed strings put through that path, while ToggleComboDropDown works on the combo box itself.
 */
#include "app/ui/WindowHelpers.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <algorithm>

#include "app/NumberHelpers.h"
#include "app/SystemServices.h"

namespace app {
namespace {

// Scans for the first single "&" with a character after it: "A&&B&c" gives "C". A caption without
// one, or with "&" only as its last character, gives a null QChar.
QChar accessKeyOf(const QString& caption) {
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i;  // "&&" is a plain ampersand
            continue;
        }
        return caption[i + 1].toUpper();
    }
    return QChar();
}

// Names are matched without regard to case, first in the table, then as function keys, then as one
// character. An empty or unlisted longer name gives Key_unknown, which sendKey drops.
Qt::Key keyOfName(const QString& name) {
    static const QHash<QString, Qt::Key> named = {
        {QStringLiteral("DOWN"), Qt::Key_Down},     {QStringLiteral("UP"), Qt::Key_Up},
        {QStringLiteral("LEFT"), Qt::Key_Left},     {QStringLiteral("RIGHT"), Qt::Key_Right},
        {QStringLiteral("ENTER"), Qt::Key_Return},  {QStringLiteral("ESC"), Qt::Key_Escape},
        {QStringLiteral("TAB"), Qt::Key_Tab},       {QStringLiteral("HOME"), Qt::Key_Home},
        {QStringLiteral("END"), Qt::Key_End},       {QStringLiteral("DEL"), Qt::Key_Delete},
        {QStringLiteral("DELETE"), Qt::Key_Delete}, {QStringLiteral("BS"), Qt::Key_Backspace},
        {QStringLiteral("BACKSPACE"), Qt::Key_Backspace}, {QStringLiteral("PGUP"), Qt::Key_PageUp},
        {QStringLiteral("PGDN"), Qt::Key_PageDown}, {QStringLiteral("INSERT"), Qt::Key_Insert},
    };
    const QString upper = name.toUpper();
    if (named.contains(upper)) return named.value(upper);
    if (upper.size() >= 2 && upper[0] == QLatin1Char('F')) {
        bool ok = false;
        const int n = upper.mid(1).toInt(&ok);
        // Qt numbers its function keys in sequence, so "F5" becomes Key_F1 + 4; "F25" falls
        // through to unknown.
        if (ok && n >= 1 && n <= 24) return Qt::Key(Qt::Key_F1 + n - 1);
    }
    // Qt's codes for letters are those of the capitals, which is why the upper-case form is used:
    // "v" gives Key_V.
    if (upper.size() == 1) return Qt::Key(upper[0].unicode());
    return Qt::Key_unknown;
}

void sendKey(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
    // The focus is read once, so the release goes to the widget that got the press even if the
    // press moved the focus.
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr || key == Qt::Key_unknown) return;
    // With Ctrl or Alt held the event carries no text, so that "^{v}" is a command and not a typed
    // "v".
    const QString typed = modifiers & (Qt::ControlModifier | Qt::AltModifier) ? QString() : text;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, typed);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, typed);
    QApplication::sendEvent(target, &release);
}

}  // namespace

void SetComboDropHeight(QComboBox* combo, int heightPixels) {
    if (combo == nullptr || qobject_cast<QGroupBox*>(combo->parentWidget()) != nullptr) return;
    // An empty list has no first row to measure and gives -1; the font height plus 2 then stands
    // in, which also keeps the division below from dividing by zero.
    int rowHeight = combo->view() != nullptr ? combo->view()->sizeHintForRow(0) : -1;
    if (rowHeight <= 0) rowHeight = combo->fontMetrics().height() + 2;
    // The edit part is taken off first: 200 pixels with a 24 pixel box and 16 pixel rows leaves
    // 176 / 16 = 11 rows. A height too small for one row still shows one.
    combo->setMaxVisibleItems(std::max(1, (heightPixels - combo->sizeHint().height()) / rowHeight));
}

void CenterForm(QWidget* form) {
    if (form == nullptr) return;
    const QScreen* screen = form->screen() != nullptr ? form->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->geometry();
    // The frame is included because move() places a top-level window by its frame, not by its
    // contents.
    const QSize size = form->frameGeometry().size();
    // At 96 dots per inch this is 16 pixels, so on a screen 1080 high a window of 1064 or more
    // goes to the top.
    const int margin = int(240.0 * screen->logicalDotsPerInchY() / 1440.0);  // 240 twips
    const int left = area.left() + (area.width() - size.width()) / 2;
    const int top = size.height() + margin >= area.height() ? area.top()
                                                            : area.top() + (area.height() - size.height()) / 2;
    form->move(left, top);
}

void SetWindowTopmost(QWidget* window, int flag) {
    if (window == nullptr) return;
    // Raising is a single act and leaves the stay-on-top hint as it is.
    if (flag != 0 && flag != -1) {
        window->raise();
        return;
    }
    const bool onTop = flag == -1;
    // Leaves early when the hint is already right, which spares the window being hidden and shown
    // again.
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) return;
    // Changing a window's flags hides it: it is shown again where it stood, at its size.
    const bool shown = window->isVisible();
    // Must be read before the flag changes, since it is what the window is put back to.
    const QRect placed = window->geometry();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    window->setGeometry(placed);
    if (shown) window->show();
}

void SetTextMaxLength(QLineEdit* textBox, int length) {
    if (textBox != nullptr) textBox->setMaxLength(length);
}

double TextBoxNumber(const QLineEdit* textBox) {
    return textBox != nullptr ? app::ParseTypedNumber(textBox->text()) : 0.0;
}

void ToggleTextSelection(QLineEdit* textBox) {
    if (textBox == nullptr) return;
    if (textBox->hasSelectedText()) {
        textBox->deselect();
        textBox->setCursorPosition(textBox->text().size());
    } else {
        textBox->selectAll();
    }
}

void ToggleComboSelection(QComboBox* combo) {
    // A combo box that is not editable has no line edit; the null is passed on and nothing
    // happens.
    if (combo != nullptr) ToggleTextSelection(combo->lineEdit());
}

void SetAllVisible(const QList<QWidget*>& controls, bool visible) {
    for (QWidget* control : controls)
        if (control != nullptr) control->setVisible(visible);
}

void NarrowButtonToCaption(QAbstractButton* button) {
    if (button == nullptr) return;
    // The caption as shown: "&&" is one ampersand, a single "&" marks the access key.
    QString shown = button->text();
    // The pairs are parked as a control character before single marks are removed, otherwise
    // "A&&B" would lose both ampersands. Here it ends as "A&B", and "&50%" as "50%".
    shown.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    shown.remove(QLatin1Char('&'));
    shown.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    QFont bold = button->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const QStyle* style = button->style();
    const int margins = 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                        2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button) + metrics.averageCharWidth();
    // The button is never narrower than its hinted height, so a one-character caption stays at
    // least square. The width is fixed from the present text and font; after a change to either,
    // call this again.
    button->setFixedWidth(std::max(metrics.horizontalAdvance(shown) + margins, button->sizeHint().height()));
    button->setProperty(kFitsBoldCaption, true);  // the focus cue finds room for its bold caption already
}

bool IsActiveForm(const QWidget* form) {
    const QWidget* active = QApplication::activeWindow();
    // Captions are compared, not pointers, so two windows with the same caption both count as
    // active.
    return form != nullptr && active != nullptr && form->windowTitle() == active->windowTitle();
}

// The range is clipped to the list, and null or disabled controls are passed over. The index
// counts from the start of the list, not from first. Since 0 is also a valid index, only the
// return value tells whether a control was found.
bool FocusByAccessKey(const QList<QWidget*>& controls, int first, int last, int keyCode, int& index) {
    const QChar wanted = QChar(keyCode).toUpper();
    for (int i = std::max(0, first); i <= last && i < controls.size(); ++i) {
        QWidget* control = controls[i];
        if (control == nullptr || !control->isEnabled()) continue;
        if (accessKeyOf(control->property("text").toString()) != wanted) continue;
        control->setFocus(Qt::ShortcutFocusReason);
        index = i;
        return true;
    }
    index = 0;
    return false;
}

// Modifiers add up until a key is sent and are then cleared, so "^+a" is Ctrl+Shift+A while in
// "^ab" only the "a" has Ctrl. In "%{DOWN}" the name is cut from between the braces and the loop
// jumps to the closing one.
void SendKeys(const QString& keys) {
    Qt::KeyboardModifiers modifiers;
    for (int i = 0; i < keys.size(); ++i) {
        const QChar c = keys[i];
        if (c == QLatin1Char('^')) {
            modifiers |= Qt::ControlModifier;
        } else if (c == QLatin1Char('+')) {
            modifiers |= Qt::ShiftModifier;
        } else if (c == QLatin1Char('%')) {
            modifiers |= Qt::AltModifier;
        } else {
            QString name(c);
            if (c == QLatin1Char('{')) {
                const int close = keys.indexOf(QLatin1Char('}'), i + 2);  // "{}}" names the brace itself
                // An unclosed brace ends the string here; keys before it have already been sent.
                if (close < 0) return;
                name = keys.mid(i + 1, close - i - 1);
                i = close;
            }
            // Only one-character names carry text, so "{+}" types a plus sign while "{DOWN}" types
            // nothing.
            sendKey(keyOfName(name), modifiers, name.size() == 1 ? name : QString());
            modifiers = {};
        }
    }
}

void SendPasteKeys() { SendKeys(QStringLiteral("^{v}")); }
void SendCopyKeys() { SendKeys(QStringLiteral("^{c}")); }
void SendCutKeys() { SendKeys(QStringLiteral("^{x}")); }
void SendUndoKeys() { SendKeys(QStringLiteral("^{z}")); }

void ToggleComboDropDown() {
    // The effect of Shift+F4 on the focused combo box's list.
    auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
    if (combo == nullptr && QApplication::focusWidget() != nullptr)
        combo = qobject_cast<QComboBox*>(QApplication::focusWidget()->parentWidget());  // its edit part
    // Neither the focused widget nor its parent is a combo box.
    if (combo == nullptr) return;
    if (combo->view() != nullptr && combo->view()->isVisible())
        combo->hidePopup();
    else
        combo->showPopup();
}

void SendAltDownKeys() { SendKeys(QStringLiteral("%{DOWN}")); }

void CloseDropDownWin9x() {
    if (!app::IsWindowsNT()) ToggleComboDropDown();
}

void AltLDropDown(int& keyCode, int& shift) {
    if (keyCode != 76 || shift != 4) return;
    ToggleComboDropDown();
    keyCode = 0;
    shift = 0;
}

// Differs from AltLDropDown in sending Alt+Down to the focused control, which decides for itself
// what to do with it.
void AltLDropDownAlt(int& keyCode, int& shift) {
    if (keyCode != 76 || shift != 4) return;
    SendAltDownKeys();
    // Zeroed arguments tell the caller's key handling that the key is used up.
    keyCode = 0;
    shift = 0;
}

}  // namespace app
