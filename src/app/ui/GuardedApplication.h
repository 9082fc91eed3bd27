#pragma once
// The program's application object. Every event, and so every command a menu item, a button or a key runs, passes
// through its notify: an error that a command raises and none of its routines trapped ends in a box that names it,
// and the program goes on. No error leaves a window or ends the program. (Ending the program and leaving a run are
// no errors: they go on to their owners.)
#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

namespace app {

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// How many events are being handled one inside another: 1 while an event of the main loop is handled, more while an
// event is handled inside a command that runs events (a box, a dialog, a wait on the books).
int EventDepth();
// Start-up has ended and the main loop runs the events (a close waits for it).
void NoteMainLoopRuns();
// Closes the program (`close`, as File | Exit) once no command is under way and start-up has ended: the dialogs that are open are
// cancelled, a box open takes its unattended answer (platform::UnattendedAnswer) and so does every box shown from
// now on, and `close` runs from the main loop once the commands that opened them, or that wait, have returned,
// never from inside them (a window they still use would be gone under them). Used by the termination signals.
void CloseOnceCommandsEnd(const std::function<void()>& close);

// The display went away (the user logged out of the desktop, the X server stopped): Qt says so and ends the program
// with exit(1) at once. endWithoutDisplay runs in its place, before anything is destroyed: it ends the program as a
// termination signal would (platform::DisplayGone: nothing drawn, no event taken, every box answered unattended) and
// does not return.
void EndWhenDisplayGoes(std::function<void()> endWithoutDisplay);

// The box's text for an error no routine trapped: the error's number and description, then that the command did
// not finish.
QString UntrappedErrorText(const std::exception_ptr& error);

}  // namespace app
