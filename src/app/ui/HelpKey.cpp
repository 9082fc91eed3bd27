#include "app/ui/HelpKey.h"

#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

#include "app/Help.h"

namespace app {

QShortcut* InstallHelpKey(QWidget* window, const QString& topic) {
    auto* key = new QShortcut(QKeySequence(Qt::Key_F1), window);
    key->setObjectName(QStringLiteral("helpKey"));
    key->setContext(Qt::WindowShortcut);
    QPointer<QWidget> owner(window);
    QObject::connect(key, &QShortcut::activated, window, [owner, topic] {
        if (owner) ShowHelp(topic.isEmpty() ? owner->windowTitle() : topic);
    });
    return key;
}

}  // namespace app
