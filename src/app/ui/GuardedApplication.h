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
// Closes the program (`close`, as File | Exit) once no command is under way: the dialogs that are open are
// cancelled, and `close` runs from the main loop once the commands that opened them, or that wait, have returned,
// never from inside them (a window they still use would be gone under them). A box still open waits for its
// answer. Used by the termination signals.
void CloseOnceCommandsEnd(const std::function<void()>& close);

// The box's text for an error no routine trapped: the error's number and description, then that the command did
// not finish.
QString UntrappedErrorText(const std::exception_ptr& error);

}  // namespace app
