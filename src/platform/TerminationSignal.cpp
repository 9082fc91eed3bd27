/*
 * Carries a termination signal into the event loop over a socket pair: the handler writes a byte
 * to one end, and a notifier on the other end reads it and runs the stored callback. Two
 * process-wide flags record an ending with nobody there. UnattendedAnswer reads neither flag; it
 * works from the request alone.
 */
#include "platform/TerminationSignal.h"

#include "platform/UiService.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

int g_pipe[2] = {-1, -1};
bool g_unattended = false;
bool g_displayGone = false;
std::function<void()> g_onSignal;

void handler(int) {
    const char byte = 1;
    // Only async-signal-safe work here: wake the event loop.
    [[maybe_unused]] const auto written = ::write(g_pipe[0], &byte, 1);
}

}  // namespace

void CloseOnTerminationSignal(std::function<void()> onSignal) {
    g_onSignal = std::move(onSignal);
    // A later call only replaces the callback; the sockets and handlers stay as first set up.
    if (g_pipe[0] >= 0) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_pipe) != 0) return;
    auto* notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char byte = 0;
        // One byte is taken per activation, so a byte left by another signal activates the
        // notifier again.
        [[maybe_unused]] const auto got = ::read(g_pipe[1], &byte, 1);
        if (g_onSignal) g_onSignal();
    });
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
}

int UnattendedAnswer(const MessageBoxRequest& request) {
    const QStringList names = ButtonNames(request.buttons);
    if (names.size() == 1) return AnswerCode(names.first());
    if (names.contains(QStringLiteral("Cancel"))) return IDCANCEL;
    // Yes/No with MB_DEFBUTTON2 gives index 1, so IDNO; an index past the last button falls back
    // to the first.
    const qsizetype index = request.defaultButton == MB_DEFBUTTON3   ? 2
                            : request.defaultButton == MB_DEFBUTTON2 ? 1
                                                                     : 0;
    const int answer = AnswerCode(names.value(index, names.first()));
    if (answer != IDRETRY) return answer;
    return names.contains(QStringLiteral("Abort")) ? IDABORT : IDCANCEL;
}

void NoteEndingUnattended() { g_unattended = true; }
bool EndingUnattended() { return g_unattended; }
void ForgetEndingUnattended() { g_unattended = g_displayGone = false; }
void NoteDisplayGone() {
    g_displayGone = true;
    g_unattended = true;
}
bool DisplayGone() { return g_displayGone; }

}  // namespace platform
