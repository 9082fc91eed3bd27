#include "app/ui/AccessKeysAtOnce.h"

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QWindow>
#include <cstdint>
#include <cstring>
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

// Keys typed while a dialog just opened is not yet given the keyboard by the window manager still reach the window
// that had it, which the dialog now blocks; the window system's key events are taken as the dialog's, so that keys
// typed right after the key that opened it land in it (X11: the event window of a KeyPress or KeyRelease, whose
// place in the event is fixed by the protocol: byte 0 the type, bytes 12 to 15 the window).
class KeysToTheOpenDialog : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t" || message == nullptr) return false;
        auto* bytes = static_cast<unsigned char*>(message);
        const int type = bytes[0] & 0x7f;
        if (type != 2 && type != 3) return false;  // KeyPress, KeyRelease
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal->windowHandle() == nullptr || !modal->isVisible()) return false;
        std::uint32_t target = 0;
        std::memcpy(&target, bytes + 12, sizeof target);
        const auto dialog = static_cast<std::uint32_t>(modal->winId());
        if (target == dialog) return false;
        // Only a window the dialog blocks: a window of the dialog's own (the help it opened, a menu) keeps its keys.
        for (QWindow* w : QGuiApplication::topLevelWindows()) {
            if (w->handle() == nullptr || static_cast<std::uint32_t>(w->winId()) != target) continue;
            if (w->transientParent() == modal->windowHandle() || w->type() == Qt::Popup ||
                w->type() == Qt::ToolTip)
                return false;
            std::memcpy(bytes + 12, &dialog, sizeof dialog);
            // The dialog is the active window from this key on (its access keys work), as it is once the window
            // manager gives it the keyboard.
            if (QApplication::activeWindow() != modal) QApplication::setActiveWindow(modal);
            return false;
        }
        return false;
    }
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
