#include "app/ui/AccessKeysAtOnce.h"

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QWindow>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <xcb/xcb.h>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>
#include <QShortcutEvent>

namespace app {
namespace {

class AccessKeyClicks : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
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
};

// Keys typed ahead of a dialog that has just opened. The window system sends keys to the window that has the
// keyboard, and Qt's X11 platform gives every key to that window too, however the event is addressed: until the
// window manager has given the new dialog the keyboard (its FocusIn comes after every key already typed), the keys
// go to the window the dialog blocks, which drops them; only the access keys got through (the shortcut map looks
// at the active window), so Alt+U chose June while the digits and the Enter typed between were lost.
// A key for a window the open dialog blocks is therefore held back and sent again, addressed to the dialog, behind
// a FocusIn of the dialog: it comes back after the dialog holds the keyboard and goes to its focused control. Keys
// that come while sent keys are on their way are sent again behind them, so that every key keeps its place.
// (X11 events are 32 bytes whose places the protocol fixes: byte 0 the type, with 0x80 for an event sent by a
// client; a key event's window in bytes 12 to 15, a focus event's in bytes 4 to 7; byte 31 is unused by both and
// marks the events sent from here.)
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
        if (sentHere) {
            if (onTheWay_ > 0) --onTheWay_;
            return false;
        }
        std::uint32_t window = 0;
        std::memcpy(&window, bytes + 12, sizeof window);
        QWidget* modal = QApplication::activeModalWidget();
        const std::uint32_t dialog =
            modal != nullptr && modal->isVisible() && modal->windowHandle() != nullptr ? std::uint32_t(modal->winId()) : 0;
        const bool blocked = dialog != 0 && window != dialog && BlockedBy(window, modal);
        if (!blocked && onTheWay_ == 0) return false;
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 == nullptr || x11->connection() == nullptr) return false;
        xcb_connection_t* connection = x11->connection();
        if (blocked && focusGiven_ != dialog) {
            xcb_focus_in_event_t focus{};
            focus.response_type = XCB_FOCUS_IN;
            focus.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
            focus.event = dialog;
            focus.mode = XCB_NOTIFY_MODE_NORMAL;
            SendBack(connection, dialog, &focus, sizeof focus);
            focusGiven_ = dialog;
        }
        unsigned char key[32];
        std::memcpy(key, bytes, sizeof key);
        key[0] = static_cast<unsigned char>(type);
        if (blocked) std::memcpy(key + 12, &dialog, sizeof dialog);
        std::uint32_t to = 0;
        std::memcpy(&to, key + 12, sizeof to);
        SendBack(connection, to, key, sizeof key);
        ++onTheWay_;
        return true;  // the key comes back in its turn
    }

private:
    static constexpr int kKeyPress = XCB_KEY_PRESS, kKeyRelease = XCB_KEY_RELEASE, kFocusIn = XCB_FOCUS_IN,
                         kFocusOut = XCB_FOCUS_OUT;
    static constexpr unsigned char kMark = 0x4f;

    // A window the dialog blocks: a top-level window of the program that is neither the dialog nor a window of the
    // dialog's own (the help it opened, a menu, a tip).
    static bool BlockedBy(std::uint32_t window, QWidget* modal) {
        for (QWindow* w : QGuiApplication::topLevelWindows()) {
            if (w->handle() == nullptr || static_cast<std::uint32_t>(w->winId()) != window) continue;
            if (w->type() == Qt::Popup || w->type() == Qt::ToolTip) return false;
            for (QWindow* up = w; up != nullptr; up = up->transientParent())
                if (up == modal->windowHandle()) return false;
            return true;
        }
        return false;
    }

    // The event, 32 bytes, marked, to the program's own window (an empty mask sends it to the window's creator).
    static void SendBack(xcb_connection_t* connection, std::uint32_t window, void* event, size_t size) {
        char wire[32] = {};
        std::memcpy(wire, event, std::min(size, sizeof wire));
        wire[31] = static_cast<char>(kMark);
        xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, wire);
        xcb_flush(connection);
    }

    std::uint32_t focusGiven_ = 0;  // the dialog sent a FocusIn since the window manager last moved the keyboard
    int onTheWay_ = 0;              // keys sent back that have not come back yet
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
