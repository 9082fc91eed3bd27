/*
 * Runs each event under a catch that turns an untrapped error into a message box, and counts how
 * deeply events are nested. CloseOnceCommandsEnd reads that count and the start-up flag to tell
 * whether it may close yet, and otherwise tries again by timer. Apart from this, a Qt message
 * handler watches for the loss of the X11 connection and runs the callback stored by
 * EndWhenDisplayGoes.
 */
#include "app/ui/GuardedApplication.h"

#include <QDialog>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <utility>

#include "app/CommonArea.h"
#include "platform/ErrorBox.h"
#include "platform/TerminationSignal.h"
#include "platform/UiService.h"

namespace app {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

QString UntrappedErrorText(const std::exception_ptr& error) {
    // An exception other than a RuntimeError keeps number 5; a std::exception replaces only the
    // description, and anything else keeps both defaults.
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
bool g_mainLoopRuns = false;  // start-up has ended: the main loop runs the events
// How often a close at a termination signal looks again whether the commands under way have returned.
constexpr int kCloseRetryMs = 50;
}  // namespace

int EventDepth() { return g_eventDepth; }

void NoteMainLoopRuns() { g_mainLoopRuns = true; }

void CloseOnceCommandsEnd(const std::function<void()>& close) {
    platform::NoteEndingUnattended();
    bool open = false;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->windowModality() == Qt::NonModal) continue;
        open = true;
        // A dialog as its Cancel; a box takes its unattended answer as it closes (platform/ui/QtUiService.cpp).
        if (auto* dialog = qobject_cast<QDialog*>(w)) dialog->reject();
    }
    // A retry's own timer event counts as depth 1, so more than 1 means a command is still waiting
    // further down the stack. After a reject() it also looks again, since the dialog's caller can
    // go on only once this has returned.
    if (open || g_eventDepth > 1 || !g_mainLoopRuns) {
        QTimer::singleShot(kCloseRetryMs, [close] { CloseOnceCommandsEnd(close); });
        return;
    }
    close();
}

namespace {
QtMessageHandler g_previousMessages = nullptr;
std::function<void()> g_endWithoutDisplay;

void watchDisplayMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (g_previousMessages) {
        g_previousMessages(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, message)));
        std::fflush(stderr);
    }
    // Said by the window system's plugin just before it calls exit(1), on the application's thread.
    if (!message.startsWith(QLatin1String("The X11 connection broke")) || platform::DisplayGone()) return;
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread()) return;
    platform::NoteDisplayGone();
    if (g_endWithoutDisplay) g_endWithoutDisplay();
}
}  // namespace

void EndWhenDisplayGoes(std::function<void()> endWithoutDisplay) {
    static bool watching = false;
    g_endWithoutDisplay = std::move(endWithoutDisplay);
    // Installed once: a second installation would hand the handler back as its own predecessor,
    // and every message would then recurse without end. Later calls replace only the callback.
    if (!std::exchange(watching, true)) g_previousMessages = qInstallMessageHandler(watchDisplayMessages);
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    // The destructor also runs when the catch below rethrows, so the count stays balanced. It
    // still includes this event while the error box is open.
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
