#pragma once
// Test helpers for the UI service: a scripted UI installed for one scope, and key presses / modal-dialog actions
// for widget tests on the offscreen platform.
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/ScriptedUiService.h"

// Installs a ScriptedUiService with the given answers for the life of the object; puts the previous service back.
class ScopedScriptedUi {
public:
    explicit ScopedScriptedUi(QStringList answers = {}) {
        auto service = std::make_unique<platform::ScriptedUiService>(std::move(answers));
        service_ = service.get();
        previous_ = platform::setUi(std::move(service));
    }
    ~ScopedScriptedUi() { platform::setUi(std::move(previous_)); }
    ScopedScriptedUi(const ScopedScriptedUi&) = delete;
    ScopedScriptedUi& operator=(const ScopedScriptedUi&) = delete;

    platform::ScriptedUiService* operator->() const { return service_; }
    platform::ScriptedUiService& operator*() const { return *service_; }

private:
    platform::ScriptedUiService* service_;
    std::unique_ptr<platform::UiService> previous_;
};

// Installs any service for one scope.
class ScopedUi {
public:
    explicit ScopedUi(std::unique_ptr<platform::UiService> service) : previous_(platform::setUi(std::move(service))) {}
    ~ScopedUi() { platform::setUi(std::move(previous_)); }

private:
    std::unique_ptr<platform::UiService> previous_;
};

// Presses and releases a key on a widget, as typing it would (text: the character the key types).
inline void PressKey(QWidget* widget, int key, const QString& text = QString(),
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

// Runs action once on the first visible top-level window with that object name (polls the event loop; call before
// the command that opens it).
inline void WhenWindow(const QString& name, std::function<void(QWidget*)> action) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, name, action = std::move(action)] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == name && w->isVisible()) {
                timer->stop();
                timer->deleteLater();
                action(w);
                return;
            }
        }
    });
    timer->start();
}

// Runs action on the next modal widget to appear (polls the event loop; call before the modal exec()).
inline void WhenModal(std::function<void(QWidget*)> action) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action = std::move(action)] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            action(modal);
        }
    });
    timer->start();
}
