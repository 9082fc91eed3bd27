#pragma once
// The program's application object. Every event, and so every command a menu item, a button or a key runs, passes
// through its notify: an error that a command raises and none of its routines trapped ends in a box that names it,
// and the program goes on. No error leaves a window or ends the program. (Ending the program and leaving a run are
// no errors: they go on to their owners.)
#include <QApplication>
#include <QString>
#include <exception>

namespace app {

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The box's text for an error no routine trapped: the error's number and description, then that the command did
// not finish.
QString UntrappedErrorText(const std::exception_ptr& error);

}  // namespace app
