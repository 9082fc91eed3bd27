#include "app/ui/AccessKeysAtOnce.h"

#include <QAbstractButton>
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

}  // namespace

void TakeAccessKeysAtOnce() {
    QCoreApplication* application = QCoreApplication::instance();
    const QString name = QStringLiteral("AccessKeyClicks");
    if (application == nullptr || application->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) return;
    auto* clicks = new AccessKeyClicks(application);
    clicks->setObjectName(name);
    application->installEventFilter(clicks);
}

void SelectAllOnEntry(QLineEdit* field, const QEvent* focusIn) {
    if (field == nullptr) return;
    field->selectAll();
    if (focusIn != nullptr && focusIn->type() == QEvent::FocusIn &&
        static_cast<const QFocusEvent*>(focusIn)->reason() == Qt::MouseFocusReason)
        QTimer::singleShot(0, field, &QLineEdit::selectAll);
}

}  // namespace app
