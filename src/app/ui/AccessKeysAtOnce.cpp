#include "app/ui/AccessKeysAtOnce.h"

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QPointer>
#include <QWindow>
#include <cstdint>
#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <xcb/xcb.h>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QShortcutEvent>

namespace app {
namespace {

class AccessKeyClicks : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && !resending_ && TypesText(watched)) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (AltLetter(key)) {
                // Alt with a letter or digit that no access key took: the box and the window still hear the key
                // (their own Alt keys work), but without its character, so that it is never typed into the box.
                QKeyEvent bare(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                               key->nativeVirtualKey(), key->nativeModifiers(), QString(), key->isAutoRepeat(),
                               key->count());
                resending_ = true;
                QCoreApplication::sendEvent(watched, &bare);
                resending_ = false;
                key->setAccepted(bare.isAccepted());
                return true;
            }
        }
        if (event->type() != QEvent::Shortcut) return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        // An ambiguous key (two controls share it) keeps its meaning: the focus steps between them.
        if (button == nullptr || static_cast<QShortcutEvent*>(event)->isAmbiguous() || !button->isEnabled())
            return false;
        // What the button's own delayed click does, done now: an option or a check box takes the focus, then the
        // click checks, ticks or runs it before the next key is read.
        if (button->isCheckable() && (button->focusPolicy() & Qt::ClickFocus)) button->setFocus(Qt::ShortcutFocusReason);
        button->click();
        return true;
    }

private:
    // The controls that type a key's character.
    static bool TypesText(const QObject* o) {
        if (const auto* box = qobject_cast<const QComboBox*>(o)) return box->isEditable();
        return qobject_cast<const QLineEdit*>(o) || qobject_cast<const QAbstractSpinBox*>(o) ||
               qobject_cast<const QTextEdit*>(o) || qobject_cast<const QPlainTextEdit*>(o);
    }
    // Alt alone with a key that gives a character (the X server gives Alt+O the "o" that Windows does not).
    static bool AltLetter(const QKeyEvent* key) {
        const Qt::KeyboardModifiers m = key->modifiers();
        return (m & Qt::AltModifier) && !(m & (Qt::ControlModifier | Qt::MetaModifier)) && !key->text().isEmpty() &&
               key->text().at(0).isPrint();
    }
    bool resending_ = false;
};

// Keys typed ahead of a dialog that has just opened. Qt's X11 platform reads the window system's events in
// batches and hands each key to the window that has the keyboard as it reads it; the key reaches a control only
// after the whole batch is read. A key that opens a dialog is followed, in its batch, by the keys typed right after
// it: they were handed to the window the dialog now blocks, which drops them. Until the window manager gives the
// new dialog the keyboard (its FocusIn comes after every key already typed), the next keys go there too. Only the
// access keys got through (the shortcut map looks at the active window), so Alt+U chose June while the digits and
// the Enter typed between were lost.
// Therefore one key at a time goes on: a key that comes while the key before it has not reached its control yet
// is held back, in order, and sent again through the window system once that key was taken (and whatever it
// opened is open), one key at a time. A key for a window the open dialog blocks goes behind a FocusIn of the
// dialog, so that it comes back to the dialog's focused control. (X11 events are 32 bytes whose places the
// protocol fixes: byte 0 the type, with 0x80 for an event sent by a client; a key event's window in bytes 12 to
// 15, a focus event's in bytes 4 to 7; byte 31 is unused by both and marks the events sent from here.)
class KeysToTheOpenDialog : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t" || message == nullptr) return false;
        const auto* bytes = static_cast<const unsigned char*>(message);
        const int type = bytes[0] & 0x7f;
        const bool sentHere = (bytes[0] & 0x80) != 0 && bytes[31] == kMark;
        if (type == kFocusIn || type == kFocusOut) {
            // The window manager moved the keyboard: the dialog is given it again before the next key sent on.
            if (!sentHere) focusGiven_ = 0;
            return false;
        }
        if (type != kKeyPress && type != kKeyRelease) return false;
        Key key;
        std::memcpy(key.bytes.data(), bytes, key.bytes.size());
        if (sentHere) {
            inFlight_ = false;
            // Back from the window system: it goes on unless a key before it is still on its way, then it is the
            // first to go next.
            if (keyOnItsWay_ || Blocked(key)) {
                held_.push_front(key);
                SendNext();
                return true;
            }
        } else if (keyOnItsWay_ || inFlight_ || !held_.empty() || Blocked(key)) {
            held_.push_back(key);
            SendNext();
            return true;
        }
        keyOnItsWay_ = true;
        // Posted events are read once the batch of window-system events has reached the controls.
        QTimer::singleShot(0, qApp, [this] {
            keyOnItsWay_ = false;
            SendNext();
        });
        return false;
    }

private:
    static constexpr int kKeyPress = XCB_KEY_PRESS, kKeyRelease = XCB_KEY_RELEASE, kFocusIn = XCB_FOCUS_IN,
                         kFocusOut = XCB_FOCUS_OUT;
    static constexpr unsigned char kMark = 0x4f;

    struct Key {
        std::array<unsigned char, 32> bytes{};
        std::uint32_t window() const {
            std::uint32_t w = 0;
            std::memcpy(&w, bytes.data() + 12, sizeof w);
            return w;
        }
    };

    // The open dialog's window, 0 when none is open.
    static std::uint32_t DialogWindow() {
        QWidget* modal = QApplication::activeModalWidget();
        return modal != nullptr && modal->isVisible() && modal->windowHandle() != nullptr ? std::uint32_t(modal->winId())
                                                                                           : 0;
    }

    // A key for a window the open dialog blocks, while the dialog is not given the keyboard: a top-level window of
    // the program that is neither the dialog nor a window of the dialog's own (the help it opened, a menu, a tip).
    bool Blocked(const Key& key) const {
        const std::uint32_t dialog = DialogWindow();
        if (dialog == 0 || key.window() == dialog || focusGiven_ == dialog) return false;
        QWidget* modal = QApplication::activeModalWidget();
        for (QWindow* w : QGuiApplication::topLevelWindows()) {
            if (w->handle() == nullptr || static_cast<std::uint32_t>(w->winId()) != key.window()) continue;
            if (w->type() == Qt::Popup || w->type() == Qt::ToolTip) return false;
            for (QWindow* up = w; up != nullptr; up = up->transientParent())
                if (up == modal->windowHandle()) return false;
            return true;
        }
        return false;
    }

    // The first key held goes back through the window system (behind a FocusIn of the open dialog when the dialog
    // blocks its window) once the key before it has been taken; one key at a time is on its way.
    void SendNext() {
        if (keyOnItsWay_ || inFlight_ || held_.empty()) return;
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 == nullptr || x11->connection() == nullptr) {
            held_.clear();
            return;
        }
        xcb_connection_t* connection = x11->connection();
        Key key = held_.front();
        held_.pop_front();
        if (Blocked(key)) {
            const std::uint32_t dialog = DialogWindow();
            xcb_focus_in_event_t focus{};
            focus.response_type = XCB_FOCUS_IN;
            focus.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
            focus.event = dialog;
            focus.mode = XCB_NOTIFY_MODE_NORMAL;
            Send(connection, &focus, sizeof focus);
            focusGiven_ = dialog;
        }
        // A key for a window closed meanwhile goes to the open dialog, or to the window with the keyboard.
        if (!Alive(key.window())) {
            QWindow* focus = QGuiApplication::focusWindow();
            const std::uint32_t to = DialogWindow() != 0 ? DialogWindow() : focus != nullptr ? std::uint32_t(focus->winId()) : 0;
            std::memcpy(key.bytes.data() + 12, &to, sizeof to);
        }
        Send(connection, key.bytes.data(), key.bytes.size());
        inFlight_ = true;
    }

    static bool Alive(std::uint32_t window) {
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (w->handle() != nullptr && static_cast<std::uint32_t>(w->winId()) == window) return true;
        return false;
    }

    // The event, 32 bytes, marked, back to the program. It goes by a window of the program's own that is never
    // shown and lives as long as the program (an empty mask sends an event to the creator of the window it goes
    // to): were it sent to the window it names, and that window closed before the event came back, it would never
    // come back, and every key after it would wait.
    void Send(xcb_connection_t* connection, const void* event, size_t size) {
        if (post_ == nullptr) {
            post_ = new QWindow;
            static_cast<QObject*>(post_)->setParent(qApp);
            post_->create();
        }
        char wire[32] = {};
        std::memcpy(wire, event, std::min(size, sizeof wire));
        wire[0] = static_cast<char>(wire[0] & 0x7f);
        wire[31] = static_cast<char>(kMark);
        xcb_send_event(connection, 0, xcb_window_t(post_->winId()), XCB_EVENT_MASK_NO_EVENT, wire);
        xcb_flush(connection);
    }

    QPointer<QWindow> post_;        // the window the held keys go back by
    std::deque<Key> held_;          // keys held back, in the order typed
    bool inFlight_ = false;         // a held key was sent back and has not come back yet
    bool keyOnItsWay_ = false;      // a key went on and has not reached its control yet
    std::uint32_t focusGiven_ = 0;  // the dialog sent a FocusIn since the window manager last moved the keyboard
};

}  // namespace

void TakeAccessKeysAtOnce() {
    QCoreApplication* application = QCoreApplication::instance();
    const QString name = QStringLiteral("AccessKeyClicks");
    if (application == nullptr || application->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) return;
    auto* clicks = new AccessKeyClicks(application);
    clicks->setObjectName(name);
    application->installEventFilter(clicks);
    static KeysToTheOpenDialog keysToTheDialog;
    application->installNativeEventFilter(&keysToTheDialog);
}

void SelectAllOnEntry(QLineEdit* field, const QEvent* focusIn) {
    if (field == nullptr) return;
    field->selectAll();
    if (focusIn != nullptr && focusIn->type() == QEvent::FocusIn &&
        static_cast<const QFocusEvent*>(focusIn)->reason() == Qt::MouseFocusReason)
        QTimer::singleShot(0, field, &QLineEdit::selectAll);
}

}  // namespace app
