#pragma once
// F1 in a window: one key set-up every window with a help page shares. F1 anywhere in the window (whichever of its
// controls has the focus) opens the help on the window's topic: the given topic, or the window's caption at the
// moment of the press (for windows whose caption names what they show, "Report Setup" or "Report Layout").
#include <QString>

class QShortcut;
class QWidget;

namespace app {

QShortcut* InstallHelpKey(QWidget* window, const QString& topic = QString());
// The topic F1 opens in a window (the window of the widget): the topic its help key was given or, without one, its
// caption; a window that answers F1 itself names its topic in the property "HelpTopic". "" when it has none. A small
// box of the program (an input box whose title is no page of the help) opens the page of the window it serves.
QString HelpTopicOfWindow(const QWidget* widget);

}  // namespace app
