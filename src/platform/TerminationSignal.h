#pragma once
// SIGTERM, SIGINT and SIGHUP (session end, kill, Ctrl+C in a terminal) close the program the normal way, through
// the main window's close, so settings are saved and the session is ended as on File | Exit.
#include <functional>

namespace platform {

struct MessageBoxRequest;

// Installs the handlers; onSignal runs in the event loop (never inside the signal handler).
void CloseOnTerminationSignal(std::function<void()> onSignal);

// The program ends with nobody to answer it: a termination signal came (a logout, a service stop), or the display
// went away. From then on every box takes its unattended answer (UnattendedAnswer, UiService.h) at once, its text on
// standard error, so that the close goes on to its end.
void NoteEndingUnattended();
bool EndingUnattended();
// Tests start over.
void ForgetEndingUnattended();
// The answer a box takes when nobody is there to give one: its escape answer (Cancel, or OK alone), else its
// default button, but never Retry, which would only ask again (Abort in its place, or else Cancel).
int UnattendedAnswer(const MessageBoxRequest& request);
// The display went away: no window can be drawn and no event of the window system taken any more (Qt would end the
// program at the next one), so nothing runs events while the program ends; implies EndingUnattended.
void NoteDisplayGone();
bool DisplayGone();

}  // namespace platform
