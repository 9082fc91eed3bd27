#pragma once
// F1 in a window: one key set-up every window with a help page shares. F1 anywhere in the window (whichever of its
// controls has the focus) opens the help on the window's topic: the given topic, or the window's caption at the
// moment of the press (for windows whose caption names what they show, "Report Setup" or "Report Layout").
#include <QString>

class QShortcut;
class QWidget;

namespace app {

QShortcut* InstallHelpKey(QWidget* window, const QString& topic = QString());

}  // namespace app
