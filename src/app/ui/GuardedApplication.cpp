#include "app/ui/GuardedApplication.h"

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

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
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
