/*
 * Binds F1 to the help and records the window's topic in the property "HelpTopic", which
 * HelpTopicOfWindow reads back from the window around a given widget.
 */
#include "app/ui/HelpKey.h"

#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QVariant>
#include <QWidget>

#include "app/Help.h"

namespace app {

QShortcut* InstallHelpKey(QWidget* window, const QString& topic) {
    auto* key = new QShortcut(QKeySequence(Qt::Key_F1), window);
    key->setObjectName(QStringLiteral("helpKey"));
    key->setContext(Qt::WindowShortcut);
    window->setProperty("HelpTopic", topic);
    QPointer<QWidget> owner(window);
    QObject::connect(key, &QShortcut::activated, window, [owner, topic] {
        if (owner) ShowHelp(topic.isEmpty() ? owner->windowTitle() : topic);
    });
    return key;
}

QString HelpTopicOfWindow(const QWidget* widget) {
    const QWidget* window = widget != nullptr ? widget->window() : nullptr;
    if (window == nullptr) return QString();
    const QVariant topic = window->property("HelpTopic");
    // A property never set gives "", while one set to an empty text stands for the caption as it
    // reads at this moment.
    if (!topic.isValid()) return QString();
    return topic.toString().isEmpty() ? window->windowTitle() : topic.toString();
}

}  // namespace app
