#include "app/ui/GuardedApplication.h"

#include <QDialog>
#include <QMessageBox>
#include <QTimer>

#include "app/CommonArea.h"
#include "platform/ErrorBox.h"
#include "platform/UiService.h"

namespace app {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

QString UntrappedErrorText(const std::exception_ptr& error) {
    long number = 5;
    QString description = QStringLiteral("Invalid procedure call");
    try {
        std::rethrow_exception(error);
    } catch (const platform::RuntimeError& e) {
        number = e.number();
        description = e.description();
    } catch (const std::exception& e) {
        description = QString::fromLocal8Bit(e.what());
    } catch (...) {
    }
    return platform::ShortErrorText(number, description) + QStringLiteral("\r\n\r\nThe command was not finished.");
}

namespace {
int g_eventDepth = 0;
// How often a close at a termination signal looks again whether the commands under way have returned.
constexpr int kCloseRetryMs = 50;
}  // namespace

int EventDepth() { return g_eventDepth; }

void CloseOnceCommandsEnd(const std::function<void()>& close) {
    bool open = false;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->windowModality() == Qt::NonModal) continue;
        open = true;
        auto* dialog = qobject_cast<QDialog*>(w);
        if (dialog && !qobject_cast<QMessageBox*>(dialog)) dialog->reject();  // as its Cancel
    }
    if (open || g_eventDepth > 1) {
        QTimer::singleShot(kCloseRetryMs, [close] { CloseOnceCommandsEnd(close); });
        return;
    }
    close();
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    struct Depth {
        Depth() { ++g_eventDepth; }
        ~Depth() { --g_eventDepth; }
    } depth;
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (platform::IsUnwinding(error)) throw;
        platform::ui().setWaitCursor(false);
        platform::MessageBoxRequest box;
        box.text = UntrappedErrorText(error);
        box.title = GLOBAL.sTitle;
        box.icon = platform::MB_ICONEXCLAMATION;
        platform::ui().messageBox(box);
        return true;
    }
}

}  // namespace app
