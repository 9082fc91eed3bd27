#pragma once
// SIGTERM, SIGINT and SIGHUP (session end, kill, Ctrl+C in a terminal) close the program the normal way, through
// the main window's close, so settings are saved and the session is ended as on File | Exit.
#include <functional>

namespace platform {

// Installs the handlers; onSignal runs in the event loop (never inside the signal handler).
void CloseOnTerminationSignal(std::function<void()> onSignal);

}  // namespace platform
